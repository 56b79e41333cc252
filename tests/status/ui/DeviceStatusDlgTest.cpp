// The device link status window offscreen, against the simulated controller.
#include "../StatusFixture.h"

#include "model/Frame.h"
#include "model/Panel.h"
#include "status/ui/DeviceStatusDlg.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempDir.h"
#include "util/ui/TreeCtrls.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

// Fixture for the device status dialog. It builds a document with one frame at link address 2 and
// one panel at 0x10, and scripts the simulated router so that the dialog's scan finds both
// devices.
class DeviceStatusDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetRouterVersion(7.0f);
        // The frame's part number, name and address make up the tree label "Kestrin-A : Main
        // (0x02)" and the details title checked below.
        CFrame* frame = doc.AddFrame();
        frame->m_linkAddress = 2;
        frame->m_partNumber = "Kestrin-A";
        frame->m_name = "Main";
        frame->m_masterFrame = 1;
        CPanel* panel = doc.AddPanel();
        panel->address = 0x10;
        panel->model = "Brenik";
        panel->name = "Desk";
        // Fixed answers for the query lines the dialog sends to the two devices during its scan.
        router.peer.SetReply(".#50,02", {".A2,T12,V3.07\r"});
        router.peer.SetReply(".#51,02", {".A2,T12,V3.07\r"});
        router.peer.SetReply(".#45,2\r", {".A2,3\r"});
        router.peer.SetReply(".#45,10", {".A10,2\r"});
        // The handler reads `errors` on each call. Its answer therefore changes once the clear
        // command below has run, and that change is what lets the dialog log that the device
        // stopped reporting its error.
        router.peer.SetHandler(".#46,02", [this](const std::string&, sim::SimState&) {
            return sim::Replies{errors ? ".A02,RGE000010\r" : ".A02,RGE000000\r"};
        });
        router.peer.SetReply(".#47,02,05", {".A2,RSE5=0003\r"});
        // Receiving this command flips `errors` to false. ScanShowsDevicesDetailsAndClearsErrors
        // counts that it arrives exactly once after Clear Selected.
        router.peer.SetHandler(".#48,2", [this](const std::string&, sim::SimState&) {
            errors = false;
            return sim::Replies{".A\r"};
        });
    }
    // Forwards to the dialog's own lookup, which the tests key by device address or by a fixed
    // entry such as kSystemItem.
    QTreeWidgetItem* Item(CDeviceStatus& dlg, int data) { return dlg.Item(data); }
    QStringList Lines(QListWidget* list)
    {
        QStringList out;
        // Stops at the first empty row, so only the leading run of filled rows is compared. A list
        // whose first row is empty yields an empty result.
        for (int k = 0; k < list->count() && !list->item(k)->text().isEmpty(); ++k)
            out << list->item(k)->text();
        return out;
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
    // Shared by the two handlers above. It starts true, so the first status query reports an error
    // until the clear command arrives.
    std::atomic<bool> errors{true};
};

TEST_F(DeviceStatusDlgTest, ScanShowsDevicesDetailsAndClearsErrors)
{
    CDeviceStatus dlg(doc);
    // Set before OnInitDialog, because the devices are already in the tree when that call returns,
    // so the scan runs inside it.
    dlg.SetExchangeWait(2000);
    ASSERT_TRUE(dlg.OnInitDialog());
    auto* log = dlg.findChild<QListWidget*>("errorLog");
    auto* details = dlg.findChild<QListWidget*>("detailsList");
    EXPECT_EQ(log->count(), 0) << "nothing is logged while the window opens";
    ASSERT_NE(Item(dlg, 2), nullptr);
    EXPECT_EQ(Item(dlg, 2)->text(0), "Kestrin-A : Main (0x02)");
    EXPECT_EQ(Item(dlg, 2)->parent()->text(0), "Routers");
    // The core's record and the tree item must carry the same image, so both are checked here and
    // again after clearing.
    EXPECT_EQ(dlg.Core().ItemImage(2), 9);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(Item(dlg, 2)), 9) << "the tree shows the state image";
    EXPECT_EQ(dlg.Core().ItemImage(0x10), 37) << "a panel reporting off-line";

    // Selecting a device fills the details box from the dialog's record of it.
    dlg.Select(2);
    EXPECT_EQ(dlg.findChild<QGroupBox*>("detailsBox")->title(), "Details for Main at 0x02");
    EXPECT_EQ(Lines(details), (QStringList{"Status: MASTER", "Setup Type: Kestrin-A", "PCB Type: PCB12",
                                           "Version: v3.07", "Error: Hemlin Errors (3)"}));

    // Other lines may be logged between the request and its completion. For that reason only the
    // first two entries, the last entry and a minimum count of three are pinned.
    dlg.findChild<QPushButton*>("clearSelected")->click();
    ASSERT_GE(log->count(), 3);
    EXPECT_EQ(log->item(0)->text(), "USER >> Clear Errors for Main (0x02)");
    EXPECT_EQ(log->item(1)->text(), "<< Main (0x02) stopped reporting Error: Hemlin Errors (3)");
    EXPECT_EQ(log->item(log->count() - 1)->text(), "USER << Cleared Errors for Main (0x02)");
    // After the clear, the image changes from the one it had before, in both the core and the
    // tree.
    EXPECT_EQ(dlg.Core().ItemImage(2), 5);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(Item(dlg, 2)), 5);
    // The `.#48,` prefix matches the clear command handled in SetUp. A single line shows that the
    // clear was sent once and not repeated.
    EXPECT_EQ(router.Lines(".#48,").size(), 1u);

    // The timer polls the configured devices in turn and shows which one it checks.
    doc.SetStatusPollPosition(0x05);
    // Starting from poll position 0x05, the first tick checks 0x10, the next configured address
    // above it. The second tick comes back round to 0x02.
    dlg.OnTimer();
    EXPECT_EQ(dlg.findChild<QGroupBox*>("deviceBox")->title(), "Device Status (Checking 0x10)");
    dlg.OnTimer();
    EXPECT_EQ(dlg.findChild<QGroupBox*>("deviceBox")->title(), "Device Status (Checking 0x02)");

    dlg.Select(DeviceStatus::kSystemItem);
    // Only the first two detail lines of the system entry are compared, through mid(0, 2).
    EXPECT_EQ(Lines(details).mid(0, 2), (QStringList{"Master Address: 0x02", "Master Version: 3"}));
    dlg.accept();
    // Accepting the window also drops the link to the router.
    EXPECT_FALSE(dlg.IsConnected());
}

TEST_F(DeviceStatusDlgTest, ReportModesAskAndNoKeepsTheMode)
{
    CDeviceStatus dlg(doc);
    dlg.SetExchangeWait(2000);
    ASSERT_TRUE(dlg.OnInitDialog());
    prompts.Expect("Are you sure you do not want errors with this device to be shown as system errors?",
                   fw::Answer::No);
    // This asks for mode 3 on device 2, which raises the single-device prompt. Answered No, the
    // record keeps kInclude.
    dlg.ChooseReportMode(2, 3);
    EXPECT_EQ(dlg.Core().Record(2).reportMode, DeviceStatus::kInclude);
    prompts.Expect("Are you sure you do NOT want to be notified of errors with these devices?", fw::Answer::Yes);
    // Choosing a mode on the system entry applies it to every device, so both 2 and 0x10 become
    // kIgnore after the Yes.
    dlg.ChooseReportMode(DeviceStatus::kSystemItem, 2);
    EXPECT_EQ(dlg.Core().Record(2).reportMode, DeviceStatus::kIgnore);
    EXPECT_EQ(dlg.Core().Record(0x10).reportMode, DeviceStatus::kIgnore);
    EXPECT_EQ(dlg.Core().ItemImage(DeviceStatus::kSystemItem), 0);
}

TEST_F(DeviceStatusDlgTest, DoubleClickOpensDiagnosticsForFramesOnly)
{
    std::vector<int> opened;
    CDeviceStatus dlg(doc);
    // The injected opener records the address instead of opening a window. Only the frame's double
    // click reaches it; the panel and the Routers group are ignored.
    dlg.SetDiagnosticsOpener([&](CDaventorDoc&, int address, QWidget*) { opened.push_back(address); });
    dlg.SetExchangeWait(2000);
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.OnTreeDoubleClick(dlg.Item(0x10));
    dlg.OnTreeDoubleClick(dlg.Item(DeviceStatus::kRoutersItem));
    dlg.OnTreeDoubleClick(dlg.Item(2));
    EXPECT_EQ(opened, std::vector<int>{2});
}

TEST_F(DeviceStatusDlgTest, ReportFileHoldsEveryItem)
{
    daventor_test::TempDir dir;
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("report.log"));
    CDeviceStatus dlg(doc);
    dlg.SetExchangeWait(2000);
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.OnSaveReport();
    std::ifstream in(dir.File("report.log"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    // rfind with a start position of 0 can only match at index 0, so this checks that the report
    // begins with the separator and the SYSTEM heading.
    EXPECT_EQ(report.rfind("\n------------------------\nSYSTEM\n", 0), 0u) << report;
    EXPECT_NE(report.find("\n\nROUTERS\nRouters: -Errors-\nDevice 'Main' at 0x02\nStatus: MASTER"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Device 'Desk' at 0x10\nStatus: OFF-LINE"), std::string::npos) << report;
}

TEST_F(DeviceStatusDlgTest, AControllerThatDoesNotAnswerClosesTheWindow)
{
    // An empty reply list leaves this query unanswered. OnInitDialog then shows the prompt,
    // returns false and leaves no link connected.
    router.peer.SetReply(".#01", {});
    prompts.Expect("Router did not respond");
    CDeviceStatus dlg(doc);
    EXPECT_FALSE(dlg.OnInitDialog());
    EXPECT_FALSE(dlg.IsConnected());
}

TEST_F(DeviceStatusDlgTest, ADocumentWithoutDevicesClosesTheWindow)
{
    // The document has a router version but no frames or panels. Init fails with a prompt before
    // any scan.
    CDaventorDoc empty;
    empty.SetRouterVersion(7.0f);
    prompts.Expect("No devices found in system configuration. Unable to monitor system");
    CDeviceStatus dlg(empty);
    EXPECT_FALSE(dlg.OnInitDialog());
}

} // namespace
