// A Velto frame's "Port Protocol Settings": what the user sets for Serial1, Serial2 and Ethernet1 is the port
// record the saved file, the controller image and the router file carry, so it is stored, shown again after the
// file is reopened and sent; and an Edit that leaves the ports as they were shown keeps the frame's bytes.
#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "controller/DocumentSetup.h"
#include "frames/DeviceCatalogue.h"
#include "frames/FrameDlg.h"
#include "frames/FrameSheet.h"
#include "frames/ui/FrameWindows.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/SheetTestKit.h"
#include "util/ui/WidgetEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace frames;
using namespace fw;
using namespace model;

namespace {

using SheetEdit = std::function<void(fw::LazySheet&)>;

// The port page of a shown sheet, brought to the front as the user does.
QWidget& PortPage(fw::LazySheet& sheet)
{
    QTabWidget* tabs = sheet.Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Port Protocol Settings") tabs->setCurrentIndex(i);
    QApplication::processEvents();
    auto* page = sheet.findChild<QWidget*>("portProtocolPage");
    EXPECT_NE(page, nullptr);
    return *page;
}

// Leaves the port page for the next tab and comes back.
void LeaveAndReturn(fw::LazySheet& sheet)
{
    QTabWidget* tabs = sheet.Tabs();
    const int page = tabs->currentIndex();
    tabs->setCurrentIndex((page + 1) % tabs->count());
    QApplication::processEvents();
    tabs->setCurrentIndex(page);
    QApplication::processEvents();
}

void PressKey(QWidget& control, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        SendKey(&control, key);
}

// Picks a port in "Port Index" with the arrow keys.
void ShowPort(QWidget& page, int index)
{
    auto* ports = page.findChild<QComboBox*>("portIndexCombo");
    ASSERT_NE(ports, nullptr);
    const int from = ports->currentIndex();
    PressKey(*ports, index > from ? Qt::Key_Down : Qt::Key_Up, std::abs(index - from));
    ASSERT_EQ(ports->currentIndex(), index);
}

// Types a number into an edit and confirms it with Return.
void TypeNumber(QWidget& page, const char* edit, int value)
{
    auto* line = page.findChild<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->setFocus();
    SendKey(line, Qt::Key_A, QString(), Qt::ControlModifier);
    TypeText(line, QString::number(value));
    SendKey(line, Qt::Key_Return);
}

// What a combo or a number edit of the page shows.
int Shown(QWidget& page, const char* control)
{
    if (auto* combo = page.findChild<QComboBox*>(control)) return combo->currentIndex();
    if (auto* line = page.findChild<QLineEdit*>(control)) return line->text().toInt();
    ADD_FAILURE() << control;
    return -1;
}

// The value that a key of a "[PortConfig%d]" block of a router file holds; -1 when the block or key is missing.
int SetupValue(const std::string& file, int block, const std::string& key)
{
    std::istringstream in(file);
    std::string line;
    const std::string header = "[PortConfig" + std::to_string(block) + "]";
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') inBlock = line == header;
        if (inBlock && line.rfind(key + "=", 0) == 0) return std::stoi(line.substr(key.size() + 1));
    }
    return -1;
}

// Where the port settings start in a frame's image block.
class PortBlockFinder : public compile::ImageSink
{
public:
    void OnField(int position, std::string_view name) override
    {
        if (name == "port settings") at = position;
    }
    int at = -1;
};

std::vector<uint8_t> ImageBlock(CDaventorDoc& doc, CFrame& frame, int& portBlock)
{
    std::vector<uint8_t> image(65536);
    PortBlockFinder finder;
    compile::ImageWriter out(image.data(), static_cast<int>(image.size()), &finder);
    compile::AppendImageBlock(doc, frame, out, frame.m_linkAddress);
    portBlock = finder.at;
    image.resize(static_cast<size_t>(out.Position()));
    return image;
}

class VeltoPortRecords : public ::testing::Test
{
protected:
    VeltoPortRecords()
    {
        fw::Profile profile(sandbox.ProfilePath());
        catalogue::Seed(profile);
    }

    // Runs `act` on the frame list of the document; New makes a VEL-XV-47 and every sheet runs `edit` before
    // its OK.
    static void WithList(CDaventorDoc& doc, const SheetEdit& edit, const std::function<void(CFrameDlg&)>& act)
    {
        CFrameDlg list(
            doc,
            [](CFrameList& chooser) {
                chooser.m_selectedPartNumber = "VEL-XV-47";
                return true;
            },
            [edit](CFrameSheet& sheet) {
                FrameSheetDialog dialog(sheet, nullptr);
                dialog.show();
                QApplication::processEvents();
                if (edit) edit(dialog);
                Click(dialog.findChild<QPushButton*>("okButton"));
                return dialog.result() == QDialog::Accepted;
            });
        list.OnInitDialog();
        act(list);
    }

    // A document with one new Velto frame, made with `edit` on its sheet.
    std::unique_ptr<CDaventorDoc> NewFrame(const SheetEdit& edit)
    {
        auto doc = daventor_test::MakeTourDocument();
        WithList(*doc, edit, [](CFrameDlg& list) { list.OnNew(); });
        EXPECT_EQ(doc->Frames().size(), 1u) << prompts.Asked();
        return doc;
    }

    static void Edit(CDaventorDoc& doc, const SheetEdit& edit)
    {
        WithList(doc, edit, [](CFrameDlg& list) {
            list.Select(0);
            list.OnEdit();
        });
    }

    // The document saved to a file and opened again.
    std::unique_ptr<CDaventorDoc> Reopened(CDaventorDoc& doc, const std::string& name)
    {
        const std::string path = sandbox.Dir().File(name).string();
        EXPECT_TRUE(doc.SaveToPath(path));
        auto reopened = std::make_unique<CDaventorDoc>();
        EXPECT_TRUE(reopened->OnOpenDocument(path));
        EXPECT_EQ(reopened->Frames().size(), 1u);
        return reopened;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::CautiousPrompter prompts;
};

} // namespace

TEST_F(VeltoPortRecords, WhatThePageSetsIsStoredShownAndSent)
{
    struct Case
    {
        const char* port;
        int index; // in "Port Index"
        const char* control;
        int value; // what the user picks or types
        std::function<void(QWidget& page)> change;
        int record; // the frame's port record
        std::function<int(const PortSetting&)> stored;
        int imageOffset; // of the value in the image's port settings
        int imageBytes;  // 2: a 16-bit number, high byte first
        int setupBlock;  // "[PortConfig%d]"
        const char* setupKey;
    };
    const std::vector<Case> cases = {
        {"Serial1", 0, "baudCombo", 5,
         [](QWidget& page) { PressKey(*page.findChild<QComboBox*>("baudCombo"), Qt::Key_Up, 2); }, 0,
         [](const PortSetting& s) { return int{s[1]}; }, 1, 1, 1, "BaudRate"},
        {"Serial2", 1, "parityCombo", 2,
         [](QWidget& page) { PressKey(*page.findChild<QComboBox*>("parityCombo"), Qt::Key_Down, 2); }, 1,
         [](const PortSetting& s) { return int{s[4]}; }, 30 + 4, 1, 2, "Parity"},
        {"Ethernet1", 2, "portNumberEdit", 5000, [](QWidget& page) { TypeNumber(page, "portNumberEdit", 5000); }, 10,
         [](const PortSetting& s) { return s[2] | (s[3] << 8); }, 60 + 1, 2, 3, "PortNumber"},
    };
    for (const Case& c : cases)
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(c.port) + (existing ? ", existing frame" : ", new frame"));
            const SheetEdit change = [&c](fw::LazySheet& sheet) {
                QWidget& page = PortPage(sheet);
                ShowPort(page, c.index);
                c.change(page);
                ASSERT_EQ(Shown(page, c.control), c.value);
            };
            std::unique_ptr<CDaventorDoc> doc = NewFrame(existing ? SheetEdit{} : change);
            if (existing) {
                doc = Reopened(*doc, "existing.klw");
                Edit(*doc, change);
            }
            ASSERT_EQ(prompts.Asked(), "");
            const std::unique_ptr<CDaventorDoc> reopened = Reopened(*doc, "changed.klw");
            CFrame& frame = *reopened->Frames().front();
            EXPECT_EQ(c.stored(frame.m_portSettings[static_cast<size_t>(c.record)]), c.value) << "stored";

            int portBlock = -1;
            const std::vector<uint8_t> image = ImageBlock(*reopened, frame, portBlock);
            ASSERT_GE(portBlock, 0);
            const size_t at = static_cast<size_t>(portBlock + c.imageOffset);
            ASSERT_LE(at + static_cast<size_t>(c.imageBytes), image.size());
            EXPECT_EQ(c.imageBytes == 2 ? image[at] << 8 | image[at + 1] : image[at], c.value) << "in the image";

            const std::string folder = sandbox.Dir().Path().string();
            ASSERT_TRUE(controller::WriteRouterFile(*reopened, frame, false, folder, "stamp"));
            char name[32];
            std::snprintf(name, sizeof name, "Router%02X.ini", frame.m_linkAddress & 0xFF);
            std::ifstream in(sandbox.Dir().File(name), std::ios::binary);
            const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(SetupValue(file, c.setupBlock, c.setupKey), c.value) << "in the router file";

            // Shown again; looking at it and OK changes nothing.
            const std::vector<uint8_t> saved = reopened->StoreToBytes();
            Edit(*reopened, [&c](fw::LazySheet& sheet) {
                QWidget& page = PortPage(sheet);
                ShowPort(page, c.index);
                EXPECT_EQ(Shown(page, c.control), c.value) << "shown after reopening";
            });
            EXPECT_TRUE(reopened->StoreToBytes() == saved) << "an unchanged OK changed the document";
        }
}

// A frame whose port records hold what an uploaded setup leaves there: a controlling flag the catalogue does not
// give, extra bytes its protocol has no labels for, no protocol on a port that always shows one.
TEST_F(VeltoPortRecords, AnEditKeepsTheRecordsTheUserLeftAsShown)
{
    std::unique_ptr<CDaventorDoc> made = NewFrame({});
    {
        auto& ports = made->Frames().front()->m_portSettings;
        ports[0][1] = 5; // 9600
        ports[0][20] = 9;
        ports[0][36] = 1;
        ports[1][0] = 0;
        ports[10][36] = 1;
    }
    const std::unique_ptr<CDaventorDoc> earlier = Reopened(*made, "uploaded.klw");
    const std::vector<uint8_t> before = earlier->StoreToBytes();
    const std::string path = sandbox.Dir().File("uploaded.klw").string();

    struct Case
    {
        const char* what;
        SheetEdit edit;
        bool changes;
    };
    auto baud = [](fw::LazySheet& sheet, int index) {
        QWidget& page = PortPage(sheet);
        ShowPort(page, 0);
        auto* combo = page.findChild<QComboBox*>("baudCombo");
        PressKey(*combo, index > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up,
                 std::abs(index - combo->currentIndex()));
    };
    const std::vector<Case> cases = {
        {"every port looked at",
         [](fw::LazySheet& sheet) {
             QWidget& page = PortPage(sheet);
             for (int port = 1; port < 12; ++port)
                 ShowPort(page, port);
             LeaveAndReturn(sheet);
         },
         false},
        {"Serial1 changed, the page left, put back",
         [&](fw::LazySheet& sheet) {
             baud(sheet, 8);
             LeaveAndReturn(sheet);
             baud(sheet, 5);
         },
         false},
        {"Serial1 changed", [&](fw::LazySheet& sheet) { baud(sheet, 8); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const CFrame was = *doc.Frames().front();
        Edit(doc, c.edit);
        EXPECT_EQ(prompts.Asked(), "");
        if (!c.changes) {
            EXPECT_TRUE(doc.StoreToBytes() == before) << "the document changed";
            continue;
        }
        const CFrame& is = *doc.Frames().front();
        PortSetting serial1 = was.m_portSettings[0];
        serial1[1] = 8;  // 56000
        serial1[20] = 0; // the protocol has no extra bytes
        serial1[36] = 0; // nor does it control
        EXPECT_EQ(is.m_portSettings[0], serial1);
        for (size_t record = 1; record < is.m_portSettings.size(); ++record)
            EXPECT_EQ(is.m_portSettings[record], was.m_portSettings[record]) << "record " << record;
    }
}
