#pragma once
// The window of the menu keypads' "Key Definition" page: the sixteen key buttons and the parked key, the controls
// of the current key, the menus, the default parameters and the Ethernet address. The page object holds all
// state; this widget shows it and hands every event to it.

#include "panels/ui/PanelWindows.h"

#include <array>
#include <functional>

class CColorButton;
class QPlainTextEdit;

namespace panels {

class CTamselPanel;
enum class ValueControl;

class ClassicKeyPageWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    ClassicKeyPageWidget(CTamselPanel& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Handle(const std::function<void()>& action);
    void OpenRequestedList();
    int KeyOf(CColorButton* button) const;
    QComboBox* ValueCombo(ValueControl control) const;
    void ShowButton(CColorButton* button, int key);

    CTamselPanel& m_page;
    bool m_loading = false;
    std::array<CColorButton*, 16> m_keys{};
    CColorButton* m_parked = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_useEthernet = nullptr;
    QLineEdit* m_ip = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_sources = nullptr;
    QComboBox* m_destinations = nullptr;
    QComboBox* m_levels = nullptr;
    QComboBox* m_locks = nullptr;
    QComboBox* m_menus = nullptr;
    QComboBox* m_salvos = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_decimal = nullptr;
    QPlainTextEdit* m_legend = nullptr;
    QCheckBox* m_changedByMenu = nullptr;
    QCheckBox* m_autoLegend = nullptr;
    QComboBox* m_configureMenu = nullptr;
    QComboBox* m_subPanel = nullptr;
    QComboBox* m_defaultDestination = nullptr;
    QListWidget* m_defaultLevels = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_paste = nullptr;
};

} // namespace panels
