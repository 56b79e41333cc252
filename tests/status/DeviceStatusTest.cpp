// The device link status: reply decoding, texts, temperatures, image aggregation, polling order and the log.
#include "status/DeviceStatus.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace fw;
using namespace model;
using namespace util;

using namespace status;

namespace {

// Router version 7.0 plus one frame at 0x02 (no second address, -1) and one panel at 0x10 make the
// smallest configured set the tests poll.
class DeviceStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetRouterVersion(7.0f);
        AddFrame(0x02, -1, "Kestrin-A", "Main");
        AddPanel(0x10, "Brenik", "Desk");
    }
    CFrame* AddFrame(int address, int second, const char* part, const char* name)
    {
        CFrame* f = doc.AddFrame();
        f->m_linkAddress = address;
        f->m_secondLinkAddress = second;
        f->m_partNumber = part;
        f->m_name = name;
        return f;
    }
    void AddPanel(int address, const char* model, const char* name)
    {
        CPanel* p = doc.AddPanel();
        p->address = address;
        p->model = model;
        p->name = name;
    }
    // Answers from a table keyed by the exact command; silence for anything else.
    std::unique_ptr<DeviceStatus> Open()
    {
        // The transport records every command in `sent` and answers only an exact key in
        // `replies`; anything else gets an empty string, which the status treats as silence. Its
        // int argument is ignored.
        auto s = std::make_unique<DeviceStatus>(doc);
        s->SetTransport([this](const std::string& command, int) {
            sent.push_back(command);
            auto it = replies.find(command);
            return it == replies.end() ? std::string() : it->second;
        });
        // Each retry question is counted and answered "retry", so a silent exchange goes on until
        // a test replaces this answer.
        s->SetRetryQuestion([this] {
            ++retryQuestions;
            return true;
        });
        s->BuildConfigured();
        s->BuildTree();
        // Opening is switched off last, because while it is on, Log drops its lines (see the log
        // test).
        s->SetOpening(false);
        return s;
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    std::map<std::string, std::string> replies;
    std::vector<std::string> sent;
    int retryQuestions = 0;
};

TEST_F(DeviceStatusTest, RepliesAreDecodedOnlyWhenTheyMatchAndNameTheAddress)
{
    auto s = Open();
    replies[".#45,2\r"] = ".A2,1\r";
    replies[".#50,02\r"] = ".A2,T12,V10.05\r"; // major 10 is refused
    replies[".#46,02\r"] = ".A02,RGE02FFFF\r"; // bit 17 never stays
    // ".A2,1" names address 2 and a valid state, so it is accepted. Version replies with major 10
    // or minor 100 are refused and leave versionMajor at 0. Only "V3.07" fills the type byte and
    // the minor version.
    EXPECT_TRUE(s->ReadDeviceState(2));
    s->ReadDeviceVersion(2, false);
    EXPECT_EQ(s->Record(2).versionMajor, 0);
    replies[".#50,02\r"] = ".A2,T12,V3.100\r";
    s->ReadDeviceVersion(2, false);
    EXPECT_EQ(s->Record(2).versionMajor, 0);
    replies[".#50,02\r"] = ".A2,T12,V3.07\r";
    s->ReadDeviceVersion(2, false);
    EXPECT_EQ(s->Record(2).typeByte, 12);
    EXPECT_EQ(s->Record(2).versionMinor, 7);
    s->ReadErrorMask(2);
    EXPECT_EQ(s->Record(2).errorMask, 0x0FFFFu);

    // Another address, a bad state value or a bad letter change nothing.
    const std::pair<const char*, const char*> ignored[] = {
        {".#45,2\r", ".A3,3\r"}, {".#45,2\r", ".A2,4\r"}, {".#45,2\r", ".E\r"}, {".#45,2\r", ".A2,\r"}};
    // Each of these replies is rejected, so stateByte keeps the 1 set by the first accepted reply.
    for (const auto& [command, reply] : ignored) {
        replies[command] = reply;
        s->ReadDeviceState(2);
        EXPECT_EQ(s->Record(2).stateByte, 1) << reply;
    }
    // With mask bit 4 set, ReadErrorRegister(2, 1) asks ".#47,02,05" and stores register 5 in
    // registers[4]. A wrong letter or a wrong register number leaves it at 0.
    replies[".#46,02\r"] = ".A02,RGE000010\r";
    s->ReadErrorMask(2);
    replies[".#47,02,05\r"] = ".A2,XSE5=0007\r";
    s->ReadErrorRegister(2, 1);
    EXPECT_EQ(s->Record(2).registers[4], 0) << "letter X";
    replies[".#47,02,05\r"] = ".A2,LSE6=0007\r";
    s->ReadErrorRegister(2, 1);
    EXPECT_EQ(s->Record(2).registers[4], 0) << "another register";
    replies[".#47,02,05\r"] = ".A102,LSE105=0007\r"; // low bytes match
    s->ReadErrorRegister(2, 1);
    EXPECT_EQ(s->Record(2).registers[4], 7);
    // Unconfigured addresses are never asked.
    sent.clear();
    // Address 0x30 is not configured, and 256 is out of range, so neither is asked; `sent` stays
    // empty.
    EXPECT_FALSE(s->ReadDeviceState(0x30));
    EXPECT_FALSE(s->IsConfigured(256));
    EXPECT_TRUE(sent.empty());
}

TEST_F(DeviceStatusTest, ErrorTextsLabelsAndPanelNames)
{
    doc.SetRouterVersion(8.0f);
    auto s = Open();
    // Each case is address, register, value and expected text. Register 11 reads as a General
    // Alarm with details only for the controller at 0xFF. For register 25 with value 0x1FFFF the
    // text shows only FFFF.
    const std::tuple<int, int, int, const char*> cases[] = {
        {2, 1, 0, "Error: Code Assertion (0x0000)"},     {2, 2, 3, "Error: Wrong Panel Type (3)"},
        {2, 5, 0, "Information: No Hemlin Errors (0)"},  {2, 5, 12, "Error: Hemlin Errors (12)"},
        {2, 9, 0xAB, "Error: Fin Status (0x00ab)"},      {2, 11, 5, "Error Type 11 : 0x0005"},
        {0xFF, 11, 5, "General Alarm : DCLOW,PSU2VOLT"}, {0xFF, 11, 0, "General Alarm : no details"},
        {2, 18, 0, "Information: Device Responsive"},    {2, 20, 0, "Brought Online (0)"},
        {2, 25, 0x1FFFF, "Error Number 25 = FFFF"},
    };
    for (const auto& [address, reg, value, text] : cases)
        EXPECT_EQ(s->ErrorText(address, reg, value), text) << reg;
    // A configured frame is labelled by its name, 0xFF is always the System Controller, and any
    // other address is an unknown device.
    EXPECT_EQ(s->DeviceLabel(2), "Main (0x02)");
    EXPECT_EQ(s->DeviceLabel(0xFF), "System Controller (0xFF)");
    EXPECT_EQ(s->DeviceLabel(0x31), "Unknown Device 0x31");
    EXPECT_EQ(DeviceStatus::StatusName(3), "MASTER");
    EXPECT_EQ(DeviceStatus::StatusName(9), "BAD");
    EXPECT_EQ(DeviceStatus::PanelTypeName(0x91), "Elbric-32");
    EXPECT_EQ(DeviceStatus::PanelTypeName(0x8D), "DUMB");
    EXPECT_EQ(DeviceStatus::PanelTypeName(0xFF), "") << "a code past the table has no name";
    EXPECT_EQ(DeviceStatus::DeviceTypeTag(120), "");
}

TEST_F(DeviceStatusTest, TemperatureLinesTakeOnlyValidValues)
{
    auto s = Open();
    // The device's state byte is set to 1 before the temperature registers are read.
    s->Record(2).stateByte = 1;
    // Register 19 holds a value below range, so no line is written for it, and each call reports
    // two lines written from detail row 4. The same registers give XPT labels for the first pair
    // of values and PSU labels for the second.
    replies[".#47,02,19\r"] = ".A2,RSE19=0002\r"; // 2 is below range
    replies[".#47,02,1A\r"] = ".A2,RSE1A=8C02\r";
    replies[".#47,02,1B\r"] = ".A2,RSE1B=0F52\r";
    EXPECT_EQ(s->ShowTemperatures(2, 4), 2);
    EXPECT_EQ(s->DetailLines()[4], "XPT 1 Temperature (Celcius): 20");
    EXPECT_EQ(s->DetailLines()[5], "XPT 2 Temperature (Celcius): 50");
    replies[".#47,02,1A\r"] = ".A2,RSE1A=4B1E\r";
    replies[".#47,02,1B\r"] = ".A2,RSE1B=0000\r";
    EXPECT_EQ(s->ShowTemperatures(2, 4), 2);
    EXPECT_EQ(s->DetailLines()[4], "PSU 1 Temperature (Celcius): 30");
    EXPECT_EQ(s->DetailLines()[5], "PSU 2 Temperature (Celcius): 75");
    s->Record(0x10).stateByte = 1;
    EXPECT_EQ(s->ShowTemperatures(0x10, 4), 0) << "panels have no temperatures";
}

TEST_F(DeviceStatusTest, ErrorBitChangesAreLoggedWithTheirValues)
{
    auto s = Open();
    replies[".#45,2\r"] = ".A2,1\r";
    replies[".#50,02\r"] = ".A2,T12,V3.07\r";
    replies[".#46,02\r"] = ".A02,RGE000010\r";
    replies[".#47,02,05\r"] = ".A2,RSE5=0009\r";
    // The panel is polled first and stays silent, so it counts as off-line and the system item
    // keeps a different image from the routers item.
    s->PollDevice(0x10, false);
    s->PollDevice(2, false);
    ASSERT_FALSE(s->LogLines().empty());
    EXPECT_EQ(s->LogLines().back(), ">> Main (0x02) reports Error: Hemlin Errors (9)");
    EXPECT_EQ(s->ItemImage(2), 9);
    EXPECT_EQ(s->ItemImage(DeviceStatus::kRoutersItem), 9);
    EXPECT_EQ(s->ItemImage(DeviceStatus::kSystemItem), 1) << "the silent panel is off-line";

    // Clearing the mask logs the "<<" line with the value the bit last had, not the new one.
    replies[".#46,02\r"] = ".A02,RGE000000\r";
    s->PollDevice(2, false);
    EXPECT_EQ(s->LogLines().back(), "<< Main (0x02) stopped reporting Error: Hemlin Errors (9)");
    EXPECT_EQ(s->ItemImage(2), 5);

    // An ignored panel no longer turns the system red.
    s->ApplyReportMode(DeviceStatus::kPanelsItem, DeviceStatus::kIgnore);
    EXPECT_EQ(s->ItemImage(0x10), 39);
    EXPECT_EQ(s->ItemImage(DeviceStatus::kSystemItem), 0);
}

TEST_F(DeviceStatusTest, ThreeSilentTriesAskToRetryAndCancelCloses)
{
    auto s = Open();
    std::vector<std::string> captions;
    s->SetCaptionSink([&](const std::string& c) { captions.push_back(c); });
    // One Exchange sends the command three times before it asks once whether to retry. The caption
    // shows the timeout while it retries and returns to the plain title afterwards.
    EXPECT_EQ(s->Exchange(".#45,2\r"), "");
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(retryQuestions, 1);
    EXPECT_TRUE(s->CommunicationOn());
    EXPECT_EQ(captions.front(), "System Hemlin Device Status - Comms Timeout: Retrying. Please Wait...");
    EXPECT_EQ(captions.back(), "System Hemlin Device Status");
    // Answering "no" switches communication off and asks for the window to close; after that,
    // Exchange returns "" without sending anything.
    s->SetRetryQuestion([] { return false; });
    s->Exchange(".#45,2\r");
    EXPECT_FALSE(s->CommunicationOn());
    EXPECT_TRUE(s->CloseRequested());
    sent.clear();
    EXPECT_EQ(s->Exchange(".#45,2\r"), "");
    EXPECT_TRUE(sent.empty()) << "nothing is sent while communication is off";
}

TEST_F(DeviceStatusTest, PollingCyclesOverConfiguredDevicesAndJumpsToTheController)
{
    doc.SetRouterVersion(8.0f);
    AddFrame(239, 0x20, "VEL-9", "Edge");
    auto s = Open();
    replies[".#45,EF\r"] = ".AEF,1\r";
    // 0xFFFF marks a document that has not polled yet.
    EXPECT_EQ(doc.GetStatusPollPosition(), 0xFFFF) << "a new document polls from the start";
    std::vector<int> order;
    for (int k = 0; k < 7; ++k)
        order.push_back(s->PollNext());
    // The silent devices are polled too (a device switched on later is seen); after 239 comes the controller.
    EXPECT_EQ(order, (std::vector<int>{0x02, 0x10, 0x20, 239, 0xFF, 0x02, 0x10}));

    // A second window continues the cycle where the first stopped; another document starts its own cycle.
    auto second = Open();
    // The poll position is kept in the document, so a second status on the same document carries
    // on at 0x20, while a fresh document still reports 0xFFFF.
    EXPECT_EQ(second->PollNext(), 0x20);
    CDaventorDoc other;
    EXPECT_EQ(other.GetStatusPollPosition(), 0xFFFF);
}

TEST_F(DeviceStatusTest, TreeHoldsEachConfiguredAddressOnceAndNoDevicesMeansNoTree)
{
    AddFrame(0x05, 0x06, "Kestrin-B", "Pair");
    AddFrame(0x300, -1, "Far", "Out of range");
    auto s = Open();
    EXPECT_EQ(s->Children(DeviceStatus::kSystemItem),
              (std::vector<int>{DeviceStatus::kRoutersItem, DeviceStatus::kPanelsItem}));
    // A frame with a second address adds both addresses once each. The frame at 0x300 is out of
    // range and gets no item.
    EXPECT_EQ(s->Children(DeviceStatus::kRoutersItem), (std::vector<int>{0x02, 0x05, 0x06}));
    EXPECT_EQ(s->ItemText(0x06), "Kestrin-B : Pair (0x06)");

    CDaventorDoc empty;
    empty.SetRouterVersion(7.0f);
    DeviceStatus none(empty);
    none.BuildConfigured();
    // A document with no frames or panels builds no tree.
    EXPECT_FALSE(none.BuildTree());
}

TEST_F(DeviceStatusTest, LogKeepsTheNewestLinesAndWritesTheDailyFile)
{
    daventor_test::TempDir dir;
    const std::string folder = (dir.Path() / "diag").string();
    fw::Profile::Default().WriteString("File Paths", "Save Diagnostics Log", folder);
    auto s = Open();
    ASSERT_TRUE(s->PrepareLogFolder());
    s->SetLogToFile(true);
    for (int k = 0; k <= DeviceStatus::kMaxLogLines; ++k)
        s->Log("line " + std::to_string(k) + " %s%n");
    EXPECT_EQ(s->LogLines().size(), static_cast<size_t>(DeviceStatus::kMaxLogLines));
    EXPECT_EQ(s->LogLines().front(), "line 1 %s%n");
    std::ifstream file(s->LogFilePath());
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first.substr(8), "\tline 0 %s%n") << "text is written as it stands, never as a format";

    // While opening, logged text is not added to the lines.
    s->SetOpening(true);
    s->Log("hidden");
    EXPECT_NE(s->LogLines().back(), "hidden");
}

TEST_F(DeviceStatusTest, AnUnusableLogFolderCanBeChangedAndIsRemembered)
{
    daventor_test::TempDir dir;
    // "plain" is a file, so the configured folder under it cannot be made, and the user is
    // prompted to choose another.
    std::ofstream(dir.File("plain")) << "x";
    const std::string bad = (dir.Path() / "plain" / "diag").string();
    fw::Profile::Default().WriteString("File Paths", "Save Diagnostics Log", bad);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("chosen.log"));
    prompts.Expect("Failed to find path for Diagnostics Log\n" + bad + "\nDo you wish to change the path?",
                   fw::Answer::Yes);
    auto s = Open();
    EXPECT_TRUE(s->PrepareLogFolder());
    // The chosen file's folder is used with a trailing "/" but is stored in the profile without
    // it.
    EXPECT_EQ(s->LogFolder(), dir.Path().string() + "/");
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save Diagnostics Log", ""), dir.Path().string());

    fw::Profile::Default().WriteString("File Paths", "Save Diagnostics Log", "");
    EXPECT_FALSE(s->PrepareLogFolder()) << "no folder: no log file";
}

} // namespace
