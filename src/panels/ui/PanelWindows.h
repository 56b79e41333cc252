#include "framework/ui/LazySheet.h"
#include "framework/ui/RecordListDialog.h"

#pragma once
// The "System Panels" window, the "New Panel" model choice, the panel property sheet window with its walk
// buttons, and the windows of the Properties and Joystick pages; with the entry points the main window calls.
//
// The key definition pages of the panel models bring their own widgets: register a maker that returns the widget
// of a page it knows (null for any other page).

#include "panels/PanelDlg.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
namespace epanels {
class CLcdButtonView;
}
class QLabel;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTabWidget;
namespace util {
class CHexEdit;
}
class QLineEdit;
class QPlainTextEdit;

namespace epanels {
class CEKeyPage;
class EKeyPageWidget;
} // namespace epanels

namespace panels {

class CAdvPanProps;
class CLCDProperty;
class CEJoystick;
class CPanelProperty;

class PanelPageWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Shows the page's state; writes the controls' state into the page.
    virtual void Load() = 0;
    virtual void Store() = 0;
};

// The widget of a page of this folder; null for a page without one.
PanelPageWidget* CreatePanelPageWidget(CPanelPage& page, QWidget* parent);

// The panel property sheet, with its walk buttons to the previous and next panel.
class PanelSheetDialog : public fw::LazySheet
{
    Q_OBJECT
public:
    PanelSheetDialog(CPanelSheet& sheet, QWidget* parent);

private:
    QWidget* MakePage(int index, QWidget* tabs) override;
    void EnterPage(int index, QWidget* widget) override;
    bool LeavePage(int index, QWidget* widget) override;
    void Walk(int endCode);

    CPanelSheet& m_sheet;
};

class NewPanelDialog : public QDialog
{
    Q_OBJECT
public:
    NewPanelDialog(CNewPanel& chooser, QWidget* parent);
    void accept() override;

private:
    CNewPanel& m_chooser;
    QComboBox* m_types;
};

class PanelListDialog : public fw::RecordListDialog
{
    Q_OBJECT
public:
    PanelListDialog(model::CDaventorDoc& doc, QWidget* parent);
    CPanelDlg& Model() { return m_model; }
    void Refresh() override;

    // What the list opens; the modal windows by default (tests put their own in).
    std::function<bool(CNewPanel&)> runChooser;
    SheetRunner runSheet;
    std::function<int(model::CPanel&)> editPanel;

private:
    void TakeSelection() override;

    model::CDaventorDoc& m_doc;
    CPanelDlg m_model;
    QListWidget* m_list;
    QLabel* m_count;
    QCheckBox* m_increment;
};

// The sheet's tab of an E-series key page: the page's own window inside.
class EKeyPageHost : public PanelPageWidget
{
    Q_OBJECT
public:
    EKeyPageHost(epanels::CEKeyPage& page, QWidget* parent);
    void Load() override;
    void Store() override;
    epanels::EKeyPageWidget* Inner() const { return m_inner; }

private:
    epanels::EKeyPageWidget* m_inner;
};

class PropertyPageWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    PropertyPageWidget(CPanelProperty& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Handle(void (CPanelProperty::*handler)());

    CPanelProperty& m_page;
    bool m_loading = false;
    QComboBox* m_mode;
    QListWidget* m_levels;
    QComboBox* m_destination;
    std::array<QComboBox*, 8> m_sources{};
    QCheckBox* m_computerInterface;
    QLabel* m_protocolLabel;
    QComboBox* m_protocols;
    QCheckBox* m_listAll;
    QCheckBox* m_override;
    QComboBox* m_baud;
    QComboBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
    std::vector<QWidget*> m_commsLabels;
    QLineEdit* m_deviceType;
    QLineEdit* m_panelType;
    std::array<util::CHexEdit*, 16> m_bytes{};
    std::array<QLabel*, 16> m_byteLabels{};
};

class JoystickPageWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    JoystickPageWidget(CEJoystick& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CEJoystick& m_page;
    std::array<QComboBox*, 8> m_modes{};
    std::array<QComboBox*, 8> m_sources{};
    std::array<QComboBox*, 8> m_destinations{};
    std::array<QListWidget*, 8> m_levels{};
};

class OtherSettingsPageWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    OtherSettingsPageWidget(CAdvPanProps& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Handle(void (CAdvPanProps::*handler)());

    CAdvPanProps& m_page;
    bool m_loading = false;
    QGroupBox* m_lcdGroup;
    QComboBox* m_keyTypes;
    QComboBox* m_position;
    QLineEdit* m_legend;
    QLabel* m_legendLabel;
    QComboBox* m_legendSource;
    QLabel* m_autoLabel;
    QCheckBox* m_invert;
    QCheckBox* m_autoCentre;
    std::array<QComboBox*, 6> m_colours{};
    epanels::CLcdButtonView* m_preview;
    QPushButton* m_copyMode;
    QPushButton* m_copyColours;
    QComboBox* m_statusDisplay;
    QComboBox* m_levelDisplay;
    QCheckBox* m_showBreakaway;
    QCheckBox* m_showTieLines;
    QCheckBox* m_destCopy;
    QCheckBox* m_srceLevels;
    QCheckBox* m_tallySalvos;
    QPlainTextEdit* m_extra;
};

class LcdPropertyWidget : public PanelPageWidget
{
    Q_OBJECT
public:
    LcdPropertyWidget(CLCDProperty& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Handle(const std::function<void()>& action);

    CLCDProperty& m_page;
    bool m_loading = false;
    QComboBox* m_keyTypes;
    QComboBox* m_colours;
    QCheckBox* m_rgbKeys;
    QLineEdit* m_rgbValue;
    std::array<QLineEdit*, 20> m_names{};
};

// The "&Panels" command: the panel list of the document.
void RunPanelListDialog(model::CDaventorDoc& doc, QWidget* parent);
// The edit of an existing panel in its property sheet, shown modal over the active window: the editor
// CPanel::Edit takes. The sheet's end code (7, 8 or 9), 0 after Cancel or for a model without a sheet.
int EditPanelInSheetWindow(model::CPanel& panel, model::CDaventorDoc* doc);

} // namespace panels
