#pragma once
// The window of every classic keypad's "Key Definition" page: the key buttons and the parked key, the controls of
// the current key, the default parameters and the model's own controls (menus, windows, ranges). The page object
// holds all state; this widget shows it and hands every event to it. What it shows follows the page's descriptor.

#include "panels/ui/PanelWindows.h"

#include <functional>
#include <vector>

namespace util {
class CColorButton;
}
class QGridLayout;
class QPlainTextEdit;
class QWidget;

namespace panels {

class CClassicKeyPage;
struct PageExtra;
enum class ValueControl;

class ClassicKeyPageWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    ClassicKeyPageWidget(CClassicKeyPage& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Handle(const std::function<void()>& action);
    void OpenRequested();
    int KeyOf(util::CColorButton* button) const;
    QComboBox* ValueCombo(ValueControl control) const;
    void ShowButton(util::CColorButton* button, int key);
    // The key-type list's rows follow the page's type indexes unless the list orders them by colour.
    int TypeOfRow(int row) const;
    void SelectType(int index);
    void MakeExtras(const std::vector<PageExtra>& extras);
    void ShowExtras(const std::vector<PageExtra>& extras);
    QWidget* ExtraWidget(int id) const;

    CClassicKeyPage& m_page;
    bool m_loading = false;
    std::vector<util::CColorButton*> m_keys;
    util::CColorButton* m_parked = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_addressLabel = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_sources = nullptr;
    QComboBox* m_destinations = nullptr;
    QComboBox* m_levels = nullptr;
    QComboBox* m_locks = nullptr;
    QComboBox* m_menus = nullptr;
    QComboBox* m_salvos = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLineEdit* m_keyText = nullptr;
    QLineEdit* m_character = nullptr;
    QLabel* m_characterLabel = nullptr;
    QPushButton* m_editScroll = nullptr;
    QPlainTextEdit* m_legend = nullptr;
    QCheckBox* m_autoLegend = nullptr;
    QComboBox* m_subPanel = nullptr;
    QLabel* m_subPanelLabel = nullptr;
    QComboBox* m_defaultDestination = nullptr;
    QListWidget* m_defaultLevels = nullptr;
    QCheckBox* m_showBreakaway = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
    QGridLayout* m_panelExtras = nullptr;
    QGridLayout* m_keyExtras = nullptr;
    QGridLayout* m_defaultExtras = nullptr;
    // One widget per extra, in the order the page lists them, and the label before it (null when none).
    std::vector<QWidget*> m_extraWidgets;
    std::vector<QLabel*> m_extraLabels;
    std::vector<int> m_extraIds;
    bool m_extrasMade = false;
};

} // namespace panels
