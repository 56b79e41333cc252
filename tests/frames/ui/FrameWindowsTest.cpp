/*
 * Drives the frame-editing windows through their widgets and checks what reaches the document
 * model. Each test builds a CDaventorDoc on the catalogue profile the fixture writes, wraps a
 * sheet or chooser in its dialog, and then works combos, edits, tabs and buttons by object name
 * through Find. A sheet is Built before its dialog is made, and page values reach the frame only
 * when CommitPages runs after OK. Prompts raised along the way are met by a ScriptedPrompter that
 * expects their text.
 */
#include "frames/ui/FrameWindows.h"
#include "frames/FrameDlg.h"
#include "frames/ui/FramePageWidgets.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColumnList.h"
#include "util/ui/WidgetEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Catalogue profile listing two router part numbers in this order, each with a type code, name and
// input and output counts, so the chooser's row 1 is DAX-SV-CTRL. The 64 inputs and 32 outputs of
// HR-SV-64 drive the split arithmetic in the first test.
const char* kCatalogue = "[Routers]\n0=HR-SV-64\n1=DAX-SV-CTRL\n"
                         "[HR-SV-64]\nType=59\nName=Router\nInputs=64\nOutputs=32\n"
                         "[DAX-SV-CTRL]\nType=57\nName=Harrow\nInputs=256\nOutputs=256\n"
                         "[HARROW16X16]\nAdditional Protocols=PROTOCOL_TSL_UMD\n";

// Looks a widget up by type and object name; a miss is recorded as a non-fatal failure naming the
// widget, and null is still returned.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct FrameWindowsTest : ::testing::Test
{
    // The catalogue is written before any sheet or chooser reads it. Levels are named L1, L2 and
    // so on, and only the first two are enabled, which is why the control-level combo holds two
    // entries.
    void SetUp() override
    {
        sandbox.WriteProfile(kCatalogue);
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 2;
        }
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(FrameWindowsTest, SheetMakesPagesWhenShownAndRouterPageDividesTheFrame)
{
    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "HR-SV-64";
    frame->m_typeCode = 59;
    CFrameSheet sheet(&doc, "New Frame");
    // Building with true yields a single-tab sheet whose router page is initialised here rather
    // than when its tab is first shown.
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "New Frame");
    ASSERT_EQ(dialog.Tabs()->count(), 1);
    EXPECT_TRUE(sheet.m_physicalRouter.IsInitialised());

    auto* split = Find<QComboBox>(&dialog, "splitCountCombo");
    split->setCurrentIndex(2); // "Three parts", automatic settings on
    // The expected bounds fit each part taking the floored share and the last part the rest: 64 /
    // 3 = 21, so part 2 starts at 22 and part 3 ends at 64; 32 / 3 = 10, so part 2's outputs end
    // at 20.
    EXPECT_EQ(Find<QLineEdit>(&dialog, "inputMinEdit2")->text(), "22");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "inputMaxEdit3")->text(), "64");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "outputMaxEdit2")->text(), "20");
    // The frame-level combo has at least eight entries even though only two levels are enabled,
    // while the control-level combo holds just those two.
    EXPECT_EQ(Find<QComboBox>(&dialog, "frameLevelCombo1")->itemText(7), "Level G");
    EXPECT_EQ(Find<QComboBox>(&dialog, "controlLevelCombo1")->count(), 2);

    auto* size = Find<QLineEdit>(&dialog, "inputSizeEdit1");
    size->setText("100");
    // setText does not emit editingFinished, so the test emits it to run the page's check; 100 is
    // above the frame's 64 inputs and is clamped to 64, with part 1 still starting at input 1.
    emit size->editingFinished();
    EXPECT_EQ(size->text(), "64");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "inputMinEdit1")->text(), "1");

    Find<QPushButton>(&dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK only accepts the dialog; CommitPages writes the pages into the frame, giving three
    // divisions with part 1 now ending at input 64.
    sheet.CommitPages();
    EXPECT_EQ(frame->m_divisionCount, 3);
    EXPECT_EQ(frame->m_divisions[0].m_lastInput, 64);
}

TEST_F(FrameWindowsTest, LeavingAPageWithATakenAddressStaysAndProposesAFreeOne)
{
    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "DAX-SV-CTRL";
    frame->m_typeCode = 57;
    frame->m_linkAddress = 4;
    // Address 0 is claimed as well, so the first free address the page can propose is 1, shown as
    // "01".
    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(4); // still held by another device while the sheet runs
    CFrameSheet sheet(&doc, "Edit Frame");
    sheet.Build(frame, false);
    FrameSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    // Pages of an edit sheet other than the first are built lazily and stay uninitialised until
    // their tab is first shown.
    EXPECT_FALSE(sheet.m_ports.IsInitialised());

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Hemlin Address already in use please choose another");
    // Leaving the main page checks the address; 4 is taken, so the prompt is raised, the tab
    // change is undone and the edit is reset to a free address.
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "addressEdit")->text(), "01");
    // With 1 now in the edit the check passes, the tab moves and the ports page initialises with
    // none of its 80 ports defined and Edit disabled.
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 1);
    EXPECT_TRUE(sheet.m_ports.IsInitialised());
    EXPECT_EQ(Find<QGroupBox>(&dialog, "portsGroup")->title(), "DAX-HARROW Ports    ( 0 / 80 Ports Defined )");
    EXPECT_FALSE(Find<QPushButton>(&dialog, "editButton")->isEnabled());
}

TEST_F(FrameWindowsTest, PortSettingsDialogFollowsInterfaceAndProtocol)
{
    // Interfaces 1 and 18 become the two entries of interfaceCombo, in this order.
    CLudrinPortSetupDlg dlg;
    dlg.AddInterface(1);
    dlg.AddInterface(18);
    PortSetupDialog dialog(dlg, nullptr);
    // Shown because isVisible is false for every child of a hidden window.
    dialog.show();
    EXPECT_TRUE(Find<QComboBox>(&dialog, "baudRateCombo")->isVisible());
    EXPECT_EQ(Find<QComboBox>(&dialog, "baudRateCombo")->currentText(), "38400");
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "portEdit")->isVisible());

    // Choosing the second interface swaps the baud-rate combo for a port edit; protocol index 2
    // then relabels the address field and the poll box.
    Find<QComboBox>(&dialog, "interfaceCombo")->setCurrentIndex(1);
    EXPECT_FALSE(Find<QComboBox>(&dialog, "baudRateCombo")->isVisible());
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "portEdit")->isVisible());
    auto* protocol = Find<QComboBox>(&dialog, "protocolCombo");
    ASSERT_EQ(protocol->count(), 3); // None, Router-Link, TSL UMD
    protocol->setCurrentIndex(2);
    EXPECT_EQ(Find<QLabel>(&dialog, "addressLabel")->text(), "UMD IP Addr");
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "addressEdit")->isVisible());
    EXPECT_EQ(Find<QCheckBox>(&dialog, "pollCheck")->text(), "Periodic Update");
    Find<QLineEdit>(&dialog, "addressEdit")->setText("10.1.2.3");
    Find<QLineEdit>(&dialog, "portEdit")->setText("5000");
    // OK parses the dotted address into four bytes and stores the chosen interface, protocol code
    // and port into m_record.
    Find<QPushButton>(&dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_record.m_interface, 18);
    EXPECT_EQ(dlg.m_record.m_protocol, 14);
    EXPECT_EQ(dlg.m_record.m_ipPort, 5000);
    EXPECT_EQ(dlg.m_record.m_serverIp, (std::array<uint8_t, 4>{10, 1, 2, 3}));
}

// The form's double-click on a Dax Harrow frame opens the router page with its splits, levels and sizes, then the
// port setup and device binding pages.
TEST_F(FrameWindowsTest, FormEditOfDaxHarrowShowsTheWholeRouterPage)
{
    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "DAX-SV-CTRL";
    frame->m_typeCode = 57;
    frame->m_linkAddress = 4;
    frame->m_name = "Harrow";
    std::vector<QString> tabs;
    bool splits = false;
    // The timer fires only once the modal loop inside EditFrameWithSheet is running, so the active
    // modal widget is the sheet; rejecting it makes that call return false.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<PageSheetDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->Tabs()->count(); ++i)
            tabs.push_back(sheet->Tabs()->tabText(i));
        splits = sheet->findChild<QComboBox*>("splitCountCombo") != nullptr &&
                 sheet->findChild<QLineEdit*>("inputSizeEdit1") != nullptr;
        sheet->reject();
    });
    EXPECT_FALSE(EditFrameWithSheet(doc, *frame, nullptr));
    EXPECT_EQ(tabs, (std::vector<QString>{"Main", "Port Setup", "Device Binding"}));
    EXPECT_TRUE(splits);
}

TEST_F(FrameWindowsTest, PortSetupHeadsSitOverTheirFieldsWhichShowWhole)
{
    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "DAX-SV-CTRL";
    frame->m_typeCode = 57;
    frame->m_linkAddress = 4;
    // Port 0 is a serial port and port 1 a TCP port with address, port and controlling flag; the
    // settings strings expected below render exactly these values.
    LudrinPort& serial = frame->m_ludrinStorage.m_ports[0];
    serial.m_interface = 1;
    serial.m_protocol = 10;
    LudrinPort& tcp = frame->m_ludrinStorage.m_ports[1];
    tcp.m_interface = 17;
    tcp.m_protocol = 9;
    tcp.m_ipPort = 65000;
    tcp.m_serverIp = {192, 168, 100, 200};
    tcp.m_controllingProtocol = 1;
    frame->m_name = "Harrow";
    // Device 0 takes the frame's own link address and is bound to interface 1, which the device
    // list shows as "Serial 1".
    LudrinDevice& device = frame->m_ludrinStorage.m_devices[0];
    device.m_deviceAddress = 4; // the frame itself
    device.m_boundInterface = 1;
    CFrameSheet sheet(&doc, "Edit Frame");
    sheet.Build(frame, false);
    FrameSheetDialog dialog(sheet, nullptr);
    // Sized, shown and given processEvents so the header has real section widths to measure.
    dialog.resize(1280, 700);
    dialog.show();
    dialog.Tabs()->setCurrentIndex(1);
    auto* list = Find<CColumnList>(&dialog, "portList");
    ASSERT_TRUE(list);
    QApplication::processEvents();
    QHeaderView* header = list->Header();

    // Each head names what its column shows, and sits over the cells it heads.
    const struct
    {
        const char* head;
        const char* serial;
        const char* tcp;
    } columns[] = {{"Port", "Serial 1", "TCP"},
                   {"Protocol", "Helmor Router Control", "Hemlin (Drevis Router Protocol)"},
                   {"Settings", "(38400,8,N,1)", "(192.168.100.200, Port 65000) Controlling"}};
    ASSERT_EQ(list->ColumnCount(), 3);
    ASSERT_EQ(list->count(), 2);
    // The header's left edge lines up with the viewport's, and its bottom sits directly above the
    // viewport's top, with no gap or overlap.
    EXPECT_EQ(header->mapToGlobal(QPoint(0, 0)).x(), list->viewport()->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(header->geometry().bottom() + 1, list->viewport()->geometry().top());
    const QFontMetrics metrics = list->fontMetrics();
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(columns[c].head);
        EXPECT_EQ(header->model()->headerData(c, Qt::Horizontal).toString(), columns[c].head);
        int row = 0;
        for (const char* field : {columns[c].serial, columns[c].tcp}) {
            // Field picks column c out of a row's text split into three columns; 8 pixels of
            // margin are allowed beside each field.
            EXPECT_EQ(CColumnList::Field(list->item(row++)->text(), c, 3), field);
            // The list has room: no field is cut short.
            EXPECT_LE(metrics.horizontalAdvance(field) + 8, header->sectionSize(c)) << field;
        }
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "the head shows whole";
    }
    EXPECT_LE(header->length(), list->viewport()->width()) << "no sideways scrolling where the list has room";

    // The device list's description is a type and a name: each under its own head.
    dialog.Tabs()->setCurrentIndex(2);
    auto* devices = Find<CColumnList>(&dialog, "deviceList");
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->count(), 1);
    // Each pair is a head and the field expected under it for the single device.
    const char* deviceColumns[][2] = {{"Id", "04"}, {"Type", "Router"}, {"Name", "Harrow"}, {"Bound to", "Serial 1"}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(devices->Header()->model()->headerData(c, Qt::Horizontal).toString(), deviceColumns[c][0]);
        EXPECT_EQ(CColumnList::Field(devices->item(0)->text(), c, 4), deviceColumns[c][1]);
    }
    dialog.Tabs()->setCurrentIndex(1);

    // A narrow list still keeps the heads over their fields and shares what room it has.
    dialog.resize(500, 500);
    QApplication::processEvents();
    // Column 1 starts exactly where column 0 ends and keeps room for at least 24 average
    // characters even at 500 pixels wide.
    EXPECT_EQ(header->sectionPosition(1), header->sectionSize(0));
    EXPECT_GE(header->sectionSize(1), list->fontMetrics().averageCharWidth() * 24);
}

TEST_F(FrameWindowsTest, CurrentPartNumberLooksReadOnlyAndIgnoresTyping)
{
    CFrameList chooser;
    FrameTypeChooserDialog dialog(chooser, nullptr);
    dialog.show();
    Find<QListWidget>(&dialog, "typeList")->setCurrentRow(1);
    auto* current = Find<QLineEdit>(&dialog, "currentPartEdit");
    ASSERT_TRUE(current);
    current->setFocus();
    // Simulated key presses must leave the read-only edit's text as it was.
    TypeText(current, "HR");
    EXPECT_EQ(current->text(), "DAX-SV-CTRL");
    // Drawn on the dialog's own colour, not the white of a field that takes typing.
    QApplication::processEvents();
    const QImage shot = current->grab().toImage();
    // The colour is sampled 8 pixels in from the right edge at mid-height.
    const QColor inside = shot.pixelColor(shot.width() - 8, shot.height() / 2);
    EXPECT_EQ(inside, dialog.palette().color(QPalette::Window));
    EXPECT_NE(inside, dialog.palette().color(QPalette::Base));
}

TEST_F(FrameWindowsTest, ChooserFiltersAndFrameListShowsTheDocument)
{
    CFrameList chooser;
    FrameTypeChooserDialog dialog(chooser, nullptr);
    auto* list = Find<QListWidget>(&dialog, "typeList");
    EXPECT_EQ(list->count(), 2);
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "allRadio")->isChecked());
    // Both routers stay listed under the serial video filter.
    Find<QRadioButton>(&dialog, "serialVideoRadio")->click();
    EXPECT_EQ(list->count(), 2) << "the physical router stays under its range";
    list->setCurrentRow(1);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "currentPartEdit")->text(), "DAX-SV-CTRL");

    // A filter that no longer lists the current type: nothing is current, and OK takes nothing.
    {
        // Shown so isVisible can tell whether OK closed the dialog.
        dialog.show();
        Find<QRadioButton>(&dialog, "relayRadio")->click();
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_EQ(Find<QLineEdit>(&dialog, "currentPartEdit")->text(), "");
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("No router type is listed under this filter.");
        Find<QPushButton>(&dialog, "okButton")->click();
        EXPECT_TRUE(dialog.isVisible());
        Find<QRadioButton>(&dialog, "serialVideoRadio")->click();
        EXPECT_EQ(Find<QLineEdit>(&dialog, "currentPartEdit")->text(), "DAX-SV-CTRL") << "listed again, current again";
        Find<QPushButton>(&dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(chooser.m_selectedPartNumber, "DAX-SV-CTRL");
    }

    // OK with nothing to choose says so and keeps the chooser open.
    sandbox.WriteProfile("[Options]\n");
    // The profile was rewritten without router sections, so a chooser built now has nothing to
    // list; the catalogue is restored before the frame list below.
    CFrameList none;
    FrameTypeChooserDialog empty(none, nullptr);
    empty.show();
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("The device catalogue lists no router types.");
    Find<QPushButton>(&empty, "okButton")->click();
    EXPECT_TRUE(empty.isVisible());
    sandbox.WriteProfile(kCatalogue);

    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "HR-SV-64";
    frame->m_name = "Main";
    frame->m_typeCode = 59;
    frame->m_linkAddress = 3;
    // The address is claimed so that deleting the frame can be seen to free 3 again.
    doc.ClaimDeviceAddress(3);
    FrameListDialog frames(doc, nullptr);
    EXPECT_EQ(Find<QListWidget>(&frames, "frameList")->count(), 1);
    EXPECT_EQ(Find<QLabel>(&frames, "countLabel")->text(), "1");
    Find<QListWidget>(&frames, "frameList")->setCurrentRow(0);
    // Delete removes the selected frame from the list and the document, updates the count and
    // releases its address.
    Find<QPushButton>(&frames, "deleteButton")->click();
    EXPECT_EQ(Find<QListWidget>(&frames, "frameList")->count(), 0);
    EXPECT_EQ(Find<QLabel>(&frames, "countLabel")->text(), "0");
    EXPECT_TRUE(doc.Frames().empty());
    EXPECT_TRUE(doc.IsDeviceAddressFree(3));
}

} // namespace
