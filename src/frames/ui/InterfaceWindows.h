#include "framework/ui/RecordListDialog.h"

#pragma once
// The special interface list window, the property sheet of one interface and the windows of its pages, with
// the entry points the main window calls.

#include "frames/ui/FramePageWidgets.h"

#include <QDialog>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace fw {
class Serializable;
}
namespace model {
class CDaventorDoc;
}
namespace frames {
class CInterfaceDlg;
class CInterfaceSheet;
class CSIPanel;
class CDestStatus;
class CStatusDisplay;
class CExpander;
class CSIData;
class CSIPortConfig;
class CBrintel;
} // namespace frames

namespace frames {

// The window of a page: the interface pages', the panel editor's, or the frame pages'; null for none.
FramePageWidget* CreateInterfacePageWidget(CFramePage& page, QWidget* parent);

// The sheet of one special interface: its pages, with the interface pages' windows.
class InterfaceSheetDialog : public PageSheetDialog
{
    Q_OBJECT
public:
    InterfaceSheetDialog(CInterfaceSheet& sheet, QWidget* parent);
};

class SIPanelPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    SIPanelPageWidget(CSIPanel& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CSIPanel& m_page;
    QLineEdit *m_name, *m_address, *m_description;
};

class DestStatusPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    DestStatusPageWidget(CDestStatus& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CDestStatus& m_page;
    QLineEdit *m_name, *m_address, *m_description;
    QComboBox *m_window, *m_destination, *m_level;
};

class StatusDisplayPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    StatusDisplayPageWidget(CStatusDisplay& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CStatusDisplay& m_page;
    QLineEdit *m_address, *m_hexAddress, *m_name;
    QRadioButton *m_625, *m_525;
    QComboBox* m_option;
};

class ExpanderPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    ExpanderPageWidget(CExpander& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CExpander& m_page;
    QLineEdit *m_address, *m_name, *m_description;
    QRadioButton *m_hemlin, *m_rsMode, *m_rs232, *m_rs422;
    QButtonGroup* m_rsGroup;
};

class SIDataPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    SIDataPageWidget(CSIData& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct PanelControls
    {
        QComboBox* key;
        QComboBox* source;
        QComboBox* destination;
        QListWidget* levels;
    };
    CSIData& m_page;
    std::vector<PanelControls> m_panels;
};

class PortConfigPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    PortConfigPageWidget(CSIPortConfig& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CSIPortConfig& m_page;
    QLineEdit *m_address, *m_name, *m_description;
    std::vector<QComboBox*> m_ports;
    std::vector<QLabel*> m_info;
};

class BrintelPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    BrintelPageWidget(CBrintel& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CBrintel& m_page;
    QLineEdit *m_address, *m_name, *m_description;
};

class InterfaceListDialog : public fw::RecordListDialog
{
    Q_OBJECT
public:
    InterfaceListDialog(model::CDaventorDoc& doc, QWidget* parent);
    ~InterfaceListDialog() override;
    void accept() override;
    CInterfaceDlg& Model() { return *m_model; }
    void Refresh() override;

private:
    void TakeSelection() override;

    CInterfaceDlg* m_model;
    QListWidget* m_available;
    QListWidget* m_defined;
    QLabel* m_count;
};

// The special interfaces command: runs the list; true when the document changed.
bool RunSpecialInterfaceDialog(model::CDaventorDoc& doc, QWidget* parent);
// The form's double-click on a special interface. The caller releases the record's address before the sheet
// and claims the record's address afterwards; what the pages wrote is undone on Cancel. True for OK.
bool HasSpecialInterfaceSheet(const fw::Serializable& record, const model::CDaventorDoc& doc);
bool EditSpecialInterfaceWithSheet(fw::Serializable& record, model::CDaventorDoc& doc, QWidget* parent);

} // namespace frames
