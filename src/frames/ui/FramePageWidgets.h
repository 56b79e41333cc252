#include "framework/ui/LazySheet.h"

#pragma once
// The windows of the frame pages: each widget shows one page object and hands the user's input back to it.
// Load() writes the page's values into the controls, Store() reads them back.

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace frames {
class CFramePage;
class CHelmorRouter;
class CLudrinRouter;
class CLudrinPortsDlg;
class CLudrinDevicesDlg;
class CLudrinPortSetupDlg;
class CLudrinDeviceBindDlg;
} // namespace frames

namespace frames {

class FramePageWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Load() = 0;
    virtual void Store() = 0;

protected:
    // A control's change that the page object answers: the controls go into the page, the page reworks it and the
    // controls show the result. A change while Load fills the controls is not the user's and passes.
    void Rework(const std::function<void()>& change = {})
    {
        if (m_loading) return;
        Store();
        if (change) change();
        Load();
    }

    // Set by Load while it fills the controls.
    bool m_loading = false;
};

// Makes the widget of a page object (null for a page kind without one).
FramePageWidget* CreateFramePageWidget(CFramePage& page, QWidget* parent);

// The sheet of a frame's pages (or a special interface's), with the pages' windows from `makeWidget`.
class PageSheetDialog : public fw::LazySheet
{
    Q_OBJECT
public:
    using WidgetMaker = std::function<FramePageWidget*(CFramePage&, QWidget*)>;
    PageSheetDialog(const std::vector<CFramePage*>& pages, const QString& caption, const QString& objectName,
                    WidgetMaker makeWidget, QWidget* parent);

private:
    QWidget* MakePage(int index, QWidget* tabs) override;
    void EnterPage(int index, QWidget* widget) override;
    bool LeavePage(int index, QWidget* widget) override;

    std::vector<CFramePage*> m_pages;
    WidgetMaker m_makeWidget;
};

class RouterPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    RouterPageWidget(CLudrinRouter& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct RowControls
    {
        QComboBox* frameLevel;
        QLineEdit* name;
        std::array<QLineEdit*, 10>
            numbers; // in size, out size, in min, in max, out min, out max, src min/max, dst min/max
        QComboBox* controlLevel;
    };
    CLudrinRouter& m_page;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_address;
    QLineEdit* m_partNumber;
    QLineEdit* m_typeCode;
    QComboBox* m_splitCount;
    QCheckBox* m_automatic;
    std::vector<RowControls> m_rows;
};

class HelmorRouterPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    HelmorRouterPageWidget(CHelmorRouter& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CHelmorRouter& m_page;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_address;
    QLineEdit* m_partNumber;
    QLineEdit* m_typeCode;
};

class PortSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PortSetupDialog(CLudrinPortSetupDlg& dlg, QWidget* parent);
    void accept() override;

private:
    void Push();
    void Pull();

    CLudrinPortSetupDlg& m_dlg;
    QComboBox *m_interface, *m_protocol, *m_baud, *m_parity, *m_dataBits, *m_stopBits;
    QRadioButton *m_rs232, *m_rs422;
    QLineEdit *m_port, *m_address, *m_sourceOffset, *m_destOffset, *m_validStart, *m_validStop, *m_validLevels,
        *m_controllingLevels, *m_pollInterval, *m_interrogateInterval;
    QCheckBox *m_client, *m_controlling, *m_updates, *m_poll, *m_interrogate, *m_interrogateOnConnection;
    QLabel* m_addressLabel;
    QPushButton* m_default;
    QWidget* m_serialBox;
    QWidget* m_portBox;
    bool m_pushing = false;
};

class PortsPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    PortsPageWidget(CLudrinPortsDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CLudrinPortsDlg& m_page;
    QGroupBox* m_group;
    QListWidget* m_list;
    QPushButton *m_add, *m_edit, *m_remove;
};

class DeviceBindDialog : public QDialog
{
    Q_OBJECT
public:
    DeviceBindDialog(CLudrinDeviceBindDlg& dlg, QWidget* parent);
    void accept() override;

private:
    void Update();

    CLudrinDeviceBindDlg& m_dlg;
    QListWidget* m_devices;
    QRadioButton *m_toInterface, *m_toProtocol;
    QComboBox *m_interfaces, *m_protocols;
};

class DevicesPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    DevicesPageWidget(CLudrinDevicesDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CLudrinDevicesDlg& m_page;
    QGroupBox* m_group;
    QListWidget* m_list;
    QPushButton *m_add, *m_remove;
};

} // namespace frames
