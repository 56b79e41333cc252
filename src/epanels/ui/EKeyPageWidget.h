#pragma once
// The window of every E-series "Key Definition" page: the template's key buttons and the parked key, the panel's
// identity and networking, the controls of the current key, the default parameters, the preview bus, and the
// class's own groups (buddy panels, display windows, LCD menus). The page object holds all state; this widget
// shows it and hands every event to it. Controls carry the template's control ids in their object names.

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace util {
class CColorButton;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace epanels {

class CEKeyPage;

class EKeyPageWidget : public QWidget
{
    Q_OBJECT
public:
    EKeyPageWidget(CEKeyPage& page, QWidget* parent);
    // Shows the page's state; writes the controls' state into the page.
    void Load();
    void Store();

    // The button of a key (kParkedKey: the parked key); null when the key has none.
    util::CColorButton* KeyButton(int key) const;

private:
    void Handle(const std::function<void()>& action);
    int KeyOf(const util::CColorButton* button) const;
    void ShowButton(util::CColorButton* button, int key);
    void OnEditScroll();
    void OnMenuNames();
    void BuildKeys(QWidget* box);
    QWidget* BuildKeyGroup();
    QWidget* BuildPanelInfo();
    QWidget* BuildDefaults();
    QWidget* BuildDisplays();
    QWidget* BuildMenus();

    CEKeyPage& m_page;
    bool m_loading = false;
    bool m_shown = false;                    // Load ran once
    std::vector<util::CColorButton*> m_keys; // by key index
    std::vector<util::CColorButton*> m_templateButtons;
    util::CColorButton* m_parked = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_useEthernet = nullptr;
    QLineEdit* m_ip = nullptr;
    std::vector<QLineEdit*> m_buddies;
    QCheckBox* m_showBreakaway = nullptr;
    QComboBox* m_function = nullptr;
    QComboBox* m_list2511 = nullptr;
    QComboBox* m_list2512 = nullptr;
    QComboBox* m_list2513 = nullptr;
    QComboBox* m_list1945 = nullptr;
    QLabel* m_limitLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QCheckBox* m_check2514 = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_characterLabel = nullptr;
    QLineEdit* m_character = nullptr;
    QPushButton* m_editScroll = nullptr;
    QPlainTextEdit* m_legend = nullptr;
    QCheckBox* m_custom = nullptr;
    QComboBox* m_subPanel = nullptr;
    QComboBox* m_subDestination = nullptr;
    QListWidget* m_subLevels = nullptr;
    QComboBox* m_previewType = nullptr;
    QComboBox* m_previewValue = nullptr;
    QComboBox* m_display = nullptr;
    QComboBox* m_displayDestination = nullptr;
    QComboBox* m_displayMode = nullptr;
    QListWidget* m_displayLevels = nullptr;
    std::vector<QLabel*> m_displayLabels;
    QComboBox* m_menuMode = nullptr;
    QComboBox* m_primaryMenu = nullptr;
    QComboBox* m_secondaryMenu = nullptr;
    QPushButton* m_menuNames = nullptr;
};

} // namespace epanels
