#pragma once
// "System Hemlin Device Status": every device of the document on the device link, live, in a tree with state
// images; the details of the selected device or group; an error log (optionally also a daily log file);
// clearing device errors, report modes per device or group, and a report file. The state and the device
// commands live in status/DeviceStatus.h; this window draws them and polls one device per 500 ms tick.

#include "status/DeviceStatus.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;
namespace util {
class CTreeCtrlEx;
}

namespace status {

class CDeviceStatus : public QDialog
{
    Q_OBJECT
public:
    CDeviceStatus(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CDeviceStatus() override;

    // Connects, checks the controller's type, builds the tree and scans every configured device; false when
    // the window cannot monitor (it then closes, or stays empty after a failed connection). exec() runs it.
    bool OnInitDialog();
    int exec() override;

    DeviceStatus& Core() { return m_core; }
    // Waits of one exchange try in milliseconds (150 normally).
    void SetExchangeWait(int ms) { m_core.SetExchangeWait(ms); }
    bool IsConnected() const { return m_link != nullptr; }

    // The tree item of an item data value (system 0xFFFE, categories 0xFFFD..0xFFFB, or a device address).
    QTreeWidgetItem* Item(int itemData) const;
    void Select(int itemData);
    // The report mode menu's choice for an item: 1 include, 2 ignore, 3 downgrade (asks as the menu does).
    void ChooseReportMode(int itemData, int choice);

    // Opens the diagnostics monitoring window of a frame at an address (RunDiagnosticsForFrame); tests replace it.
    using DiagnosticsOpener = std::function<void(model::CDaventorDoc&, int address, QWidget* parent)>;
    void SetDiagnosticsOpener(DiagnosticsOpener opener) { m_openDiagnostics = std::move(opener); }

public slots:
    void OnTimer();
    void OnTreeSelChanged();
    void OnTreeRightClick(const QPoint& at);
    void OnTreeDoubleClick(QTreeWidgetItem* item);
    void OnClearSelected();
    void OnClearAll();
    void OnClearLog();
    void OnAutoScroll();
    void OnSaveReport();

protected:
    void done(int result) override;

private:
    void BuildTree();
    void RefreshImages();
    void ShowItem(int itemData);
    void ShowDetailLines();
    void AddLogLine(const std::string& text);
    int SelectedData() const;
    void OnDestroy();

    model::CDaventorDoc& m_doc;
    DiagnosticsOpener m_openDiagnostics;
    DeviceStatus m_core;
    std::unique_ptr<links::CScInterface> m_link;
    bool m_initialised = false;
    bool m_inQuestion = false;
    QTimer m_timer;
    util::CTreeCtrlEx* m_tree = nullptr;
    QListWidget* m_details = nullptr;
    QListWidget* m_log = nullptr;
    QGroupBox* m_deviceBox = nullptr;
    QGroupBox* m_detailsBox = nullptr;
    QCheckBox* m_logToFile = nullptr;
    QCheckBox* m_autoScroll = nullptr;
    bool m_autoScrollOn = false;
};

} // namespace status
