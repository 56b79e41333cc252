// Setup transfers with the simulated system controller: the package on the wire unpacks there into the same
// files, a stored setup comes back, live updates and the schedule go through, and broken replies fail cleanly.
#include "controller/SetupTransfer.h"
#include "framework/Services.h"
#include "link/controller/ScInterface.h"
#include "link/options/CommsProfile.h"
#include "link/transfer/SetupLink.h"
#include "sim/PacedLine.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "framework/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace controller;
using namespace frames;
using namespace fw;
using namespace links;

namespace fs = std::filesystem;

namespace {

class FakeSetupDocument : public ISetupDocument
{
public:
    sim::SetupFolder files = {{"Settings.ini", "[General]\nName=Site\n"}, {"Panel01.bin", std::string("\0\1\2", 3)}};
    int differences = 0;
    std::vector<std::string> imported;
    int replaced = 0;
    bool failWriting = false; // every file is written, then the set is said to be incomplete

    bool WriteControllerFiles(const std::string& folder, const std::string&) override
    {
        for (const auto& [name, bytes] : files)
            std::ofstream(fs::path(folder) / name, std::ios::binary) << bytes;
        return !failWriting;
    }
    bool ImportUploadedSetup(const std::string& folder, std::string&) override
    {
        imported.push_back(folder);
        return true;
    }
    int WriteSetupDifferences(const std::string&, const std::string&, const std::string& file, IProgressBar*,
                              std::vector<std::string>& fullDownload) override
    {
        fullDownload = {"tie-lines"};
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < differences; ++i)
            out << ".&KEY,Line" << i << "\r\n";
        return differences;
    }
    void ReplaceSetupFiles(const std::string&, const std::string&) override { ++replaced; }
    bool WriteScheduleIni(const std::string& folder) override
    {
        std::ofstream(fs::path(folder) / "schedule.ini", std::ios::binary) << "[Schedule]\n";
        return true;
    }
};

} // namespace

class SetupTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousProfile = std::getenv("DAVENTOR_PROFILE") ? std::getenv("DAVENTOR_PROFILE") : "";
        setenv("DAVENTOR_PROFILE", m_dir.File("Daventor.ini").c_str(), 1);
        fw::Profile::Default().WriteString("File Paths", "Ordel File", (m_dir.Path() / "Ordel").string());
        ASSERT_TRUE(m_sim.Listen());
        m_link = std::make_unique<CScInterface>(PortNotify{}, CScDocumentInfo{"My Site.klw", 8});
        ASSERT_TRUE(m_link->ConnectToTargets(false, "127.0.0.1", "", m_sim.Port()));
        m_transfer = std::make_unique<CSetupTransfer>(*m_link, m_document);
        m_transfer->SetSettleTime(0);
        m_sim.ClearLines();
    }
    void TearDown() override
    {
        m_transfer.reset();
        m_link.reset();
        if (m_previousProfile.empty())
            unsetenv("DAVENTOR_PROFILE");
        else
            setenv("DAVENTOR_PROFILE", m_previousProfile.c_str(), 1);
    }

    int Count(const std::string& prefix) const { return m_sim.CountLines(prefix); }
    // The profile's COM1 at 38400 becomes the paced line, with `peer` at its far end.
    static void ServeOverCom1(sim::PacedLine& line, sim::SimPeer& peer)
    {
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteString(comms::kSection, comms::DeviceKeyForPort(1), line.DevicePath());
        profile.WriteInt(comms::kSection, comms::kPort, 0);
        profile.WriteInt(comms::kSection, comms::kBaudRate, 7);
        ASSERT_TRUE(peer.ServeFd(line.PeerFd()));
    }

    std::string m_previousProfile;
    daventor_test::TempDir m_dir;
    daventor_test::ScriptedPrompter m_prompts;
    sim::SimPeer m_sim{sim::Role::Controller};
    sim::SetupSim m_setups{m_sim};
    FakeSetupDocument m_document;
    std::unique_ptr<CScInterface> m_link;
    std::unique_ptr<CSetupTransfer> m_transfer;
};

TEST_F(SetupTransferTest, DownloadedSetupUnpacksInTheControllerAsTheSameFiles)
{
    // Big enough for several lines: 1000 bytes a line after a TCP connect.
    std::string noise;
    for (int i = 0; i < 5000; ++i)
        noise.push_back(static_cast<char>((i * 7919) >> 3));
    m_document.files["Noise.bin"] = noise;

    ASSERT_TRUE(m_transfer->DownloadSetup(true)) << m_transfer->GetErrorText();
    const sim::SetupStore store = m_setups.Store();
    EXPECT_EQ(store.setups.at("MYSITE"), m_document.files);
    EXPECT_FALSE(store.lastKeptFiles);
    EXPECT_EQ(store.activated, "MYSITE");
    EXPECT_EQ(store.badSumLines, 0);

    const int size = m_transfer->GetSetupFiles().GetBufferSize();
    EXPECT_EQ(Count(".&MEMRES," + std::to_string(size) + "\r"), 1);
    EXPECT_EQ(store.writeLines, (size + 999) / 1000);
    // Route updates go off before and on again after.
    const auto lines = m_sim.Lines();
    ASSERT_FALSE(lines.empty());
    auto firstUpdates = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.rfind(".&UPDATES,", 0) == 0; });
    ASSERT_NE(firstUpdates, lines.end());
    EXPECT_EQ(*firstUpdates, ".&UPDATES,OFF\r");
    EXPECT_LT(firstUpdates - lines.begin(),
              std::find(lines.begin(), lines.end(), ".&MEMRES," + std::to_string(size) + "\r") - lines.begin());
    EXPECT_EQ(lines.back(), ".&UPDATES,ON\r");
    EXPECT_TRUE(fs::exists(m_dir.Path() / "Ordel/MYSITE/Settings.ini"));
}

TEST_F(SetupTransferTest, ADownloadWhoseRouteUpdatesAreAnsweredLateStillActivates)
{
    // Both OFF lines, at the start and in the activation, are answered 100 ms after their wait of 1500 ms.
    m_sim.SetDelay(".&UPDATES,OFF", 1600, 2);
    ASSERT_TRUE(m_transfer->DownloadSetup(true)) << m_transfer->GetErrorText();
    EXPECT_EQ(m_transfer->GetErrorText(), "");
    EXPECT_EQ(m_setups.Store().activated, "MYSITE");
    EXPECT_EQ(m_link->GetActiveSetupName(), "MYSITE");
}

TEST_F(SetupTransferTest, OnlyADownloadThatWentThroughReplacesTheStoredSetup)
{
    ASSERT_TRUE(m_transfer->DownloadSetup(false)) << m_transfer->GetErrorText();
    const sim::SetupFolder first = m_document.files;
    auto stored = [this] {
        sim::SetupFolder files;
        for (const auto& entry : fs::directory_iterator(m_dir.Path() / "Ordel/MYSITE")) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            files[name] = m_dir.Read("Ordel/MYSITE/" + name);
        }
        return files;
    };
    ASSERT_EQ(stored(), first);

    m_document.files = {{"Settings.ini", "[General]\nName=Changed\n"}, {"New.ini", "[New]\n"}};
    struct Case
    {
        const char* name;
        std::function<void()> fault;
        std::string text;
    };
    const Case cases[] = {
        {"files not written", [this] { m_document.failWriting = true; }, "Failed to create setup files"},
        {"memory refused", [this] { m_sim.SetFault(sim::Fault::AnswerError, ".&MEMRES,"); },
         "Failed to Reserve Memory"},
        {"decompression failed",
         [this] {
             m_sim.SetReply(".&MEM2DIR\r", {".&WAIT\r", ".E\r"});
         },
         "ERROR : Decompression Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        EXPECT_FALSE(m_transfer->DownloadSetup(false));
        EXPECT_EQ(m_transfer->GetErrorText(), c.text);
        EXPECT_EQ(stored(), first);
        EXPECT_FALSE(fs::exists(m_dir.Path() / "Ordel/.download"));
        m_document.failWriting = false;
        m_sim.ClearFaults();
        m_sim.RemoveHandler(".&MEM2DIR\r");
    }
    // The set that went through is the stored one, a file it no longer has included.
    ASSERT_TRUE(m_transfer->DownloadSetup(false)) << m_transfer->GetErrorText();
    EXPECT_EQ(stored(), m_document.files);
    EXPECT_EQ(m_setups.Store().setups.at("MYSITE"), m_document.files);
}

TEST_F(SetupTransferTest, MemoryWriteLinesSplitAtThePayloadAndCarryTheirSums)
{
    EXPECT_EQ(EncodeSetupLetters(std::vector<uint8_t>{0x00, 0xFF}.data(), 2), "AAPPPP");

    CSetupLink link(*m_link);
    std::vector<uint8_t> bytes(2001);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31);
    // Not a package: the controller takes every line, then cannot unpack it.
    EXPECT_FALSE(link.MemoryDownload(bytes.data(), 2001, 4000, true));
    EXPECT_EQ(link.GetErrorText(), "ERROR : Decompression Failed");
    std::vector<size_t> lengths;
    for (const auto& line : m_sim.Lines())
        if (line.rfind(".&MEMWRITE,", 0) == 0) lengths.push_back(line.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{11 + 2000 + 3, 11 + 2000 + 3, 11 + 2 + 3}));
    EXPECT_EQ(Count(".&MEMRES,2001\r"), 1);

    m_sim.ClearLines();
    EXPECT_FALSE(link.MemoryDownload(nullptr, 0, 0, false));
    EXPECT_EQ(Count(".&MEMRES,0\r"), 1);
    EXPECT_EQ(Count(".&MEMWRITE"), 0);
    EXPECT_EQ(Count(".&MEM2DIR,KEEPFILES\r"), 1);

    m_sim.SetReply(".&MEMWRITE,", {".E\r"});
    EXPECT_FALSE(link.MemoryDownload(bytes.data(), 2001, 4000, true));
    EXPECT_EQ(link.GetErrorText(), "ERROR : Packet 0 Failed");
    m_sim.SetReply(".&MEMRES,", {".E\r"});
    EXPECT_FALSE(link.MemoryDownload(bytes.data(), 2001, 4000, true));
    EXPECT_EQ(link.GetErrorText(), "Failed to Reserve Memory");
}

TEST_F(SetupTransferTest, StoredSetupComesBackIntoTheUploadFolder)
{
    std::string big(3500, 'x');
    m_setups.Change([&](sim::SetupStore& s) {
        s.setups["SITE"] = {{"Settings.ini", "[General]\n"}, {"Big.ini", big}};
    });
    ASSERT_TRUE(m_transfer->UploadSetup("SITE")) << m_transfer->GetErrorText();
    EXPECT_EQ(m_dir.Read("Ordel/Upload/SITE/Big.ini"), big);
    EXPECT_EQ(m_dir.Read("Ordel/Upload/SITE/Settings.ini"), "[General]\n");
    ASSERT_EQ(m_document.imported.size(), 1u);
    EXPECT_EQ(m_document.imported[0], (m_dir.Path() / "Ordel/Upload/SITE").string());
    // The blocks of the announced image and not one more.
    const sim::SetupStore store = m_setups.Store();
    EXPECT_EQ(store.readRequests, static_cast<int>((store.uploadImage.size() + 999) / 1000));
    EXPECT_EQ(m_sim.Lines().back(), ".&UPDATES,ON\r");
}

TEST_F(SetupTransferTest, BrokenOrHostileUploadsAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(sim::SetupStore&)> change;
        std::string text;
    };
    const auto hostile = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("..", {{"evil.ini", "x"}}));
    const Case cases[] = {
        {"bad block sum", [](sim::SetupStore& s) { s.badUploadSums = true; },
         "Error when uploading - Checksum did not match"},
        {"more data than announced",
         [](sim::SetupStore& s) {
             s.announcedSize = 5;
             s.readBlock = 8;
         },
         "Error when uploading - Checksum did not match"},
        {"traversal name", [&](sim::SetupStore& s) { s.uploadOverride = hostile; },
         "Error when uploading - " + CSetupFiles::GetErrorText(CSetupFiles::kUnsafeName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_setups.Change([&](sim::SetupStore& s) {
            s = sim::SetupStore{};
            s.setups["SITE"] = {{"Settings.ini", "[General]\n"}};
            c.change(s);
        });
        m_sim.ClearLines();
        EXPECT_FALSE(m_transfer->UploadSetup("SITE"));
        EXPECT_EQ(m_transfer->GetErrorText(), c.text);
        EXPECT_EQ(m_sim.Lines().back(), ".&UPDATES,ON\r");
        EXPECT_TRUE(m_document.imported.empty());
        EXPECT_FALSE(fs::exists(m_dir.Path() / "evil.ini"));
        EXPECT_FALSE(fs::exists(m_dir.Path() / "Ordel/evil.ini"));
    }
    // A name that is a path never goes to the controller.
    m_sim.ClearLines();
    EXPECT_FALSE(m_transfer->UploadSetup("../SITE"));
    EXPECT_EQ(Count(".$DIR2MEM"), 0);
}

TEST_F(SetupTransferTest, LiveUpdateSendsUpToTheLimitOfDifferences)
{
    m_sim.SetReply(".&KEY,", {".A\r"});
    // Downloaded first, so the stored setup exists beside the differences.
    ASSERT_TRUE(m_transfer->DownloadSetup(false));

    struct Case
    {
        int differences;
        int sent;
        std::string text;
        bool result;
    };
    const Case cases[] = {
        {199, 199, "", true},
        {200, 0, "Too Many Differences For Live Update (200)", false},
        {-3, 0, "Can't update when device addresses have been changed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.differences);
        m_document.differences = c.differences;
        m_document.replaced = 0;
        m_sim.ClearLines();
        EXPECT_EQ(m_transfer->SendLiveUpdate(), c.result);
        EXPECT_EQ(m_transfer->GetErrorText(), c.text);
        EXPECT_EQ(Count(".&KEY,"), c.sent);
        EXPECT_EQ(Count(".&COMMIT"), c.sent > 0 ? 1 : 0);
        EXPECT_EQ(m_document.replaced, c.sent > 0 ? 1 : 0);
        EXPECT_EQ(m_sim.Lines().back(), ".&UPDATES,ON\r");
        EXPECT_EQ(m_transfer->GetFullDownloadChanges(), (std::vector<std::string>{"tie-lines"}));
    }
    // A controller that does not answer has taken nothing: a failure, with its reason.
    m_document.differences = 1;
    m_sim.SetFault(sim::Fault::Silent, ".#01");
    EXPECT_FALSE(m_transfer->SendLiveUpdate());
    EXPECT_FALSE(m_transfer->GetErrorText().empty());
    EXPECT_EQ(Count(".&KEY,"), 0);
    m_sim.ClearFaults();
    // After the differences the schedule went alone, keeping the controller's other files.
    m_document.differences = 0;
    m_sim.ClearLines();
    EXPECT_TRUE(m_transfer->SendLiveUpdate());
    EXPECT_EQ(Count(".&MEM2DIR,KEEPFILES\r"), 1);
    EXPECT_EQ(Count(".&RELOADSCHED"), 1);
    EXPECT_EQ(m_setups.Store().setups.at("DEFSETUP").at("schedule.ini"), "[Schedule]\n");
}

TEST_F(SetupTransferTest, DifferencesFilesWithNothingToSend)
{
    CSetupLink link(*m_link);
    daventor_test::TempDir dir;
    const auto shortLines = dir.Write("short.kdf", "ab\r\n\r\nx\n");
    EXPECT_TRUE(link.SendDifferences(shortLines.string()));
    EXPECT_EQ(m_sim.Lines().size(), 0u);
    EXPECT_FALSE(link.SendDifferences((dir.Path() / "missing.kdf").string()));
    EXPECT_EQ(link.GetErrorText(), "No Differences To Download");
    const auto refused = dir.Write("one.kdf", ".&KEY,1\n");
    m_sim.SetFault(sim::Fault::AnswerError, ".&KEY");
    EXPECT_FALSE(link.SendDifferences(refused.string()));
    EXPECT_EQ(link.GetErrorText(), "ERROR: Failed to send difference line");
}

TEST(SetupLinkCodecTest, MemoryReadRepliesNeedTheirSum)
{
    struct Case
    {
        std::string reply;
        bool ok;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {".&BIN," + sim::SimPeer::EncodeLetters({0x00, 0xFF, 0x10}) + "\r", true, {0x00, 0xFF, 0x10}},
        {"BIN," + sim::SimPeer::EncodeLetters({0x41}), true, {0x41}},
        {".BIN," + sim::SimPeer::EncodeLetters({1, 2}) + "\r", true, {1, 2}},
        {".&BIN," + sim::SimPeer::EncodeLetters({1, 2}, true) + "\r", false, {}},
        {".&BIN,\r", false, {}},
        {".&BIN,ABA\r", false, {}},
        {".&TXT," + sim::SimPeer::EncodeLetters({1}) + "\r", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(DecodeMemoryReadReply(c.reply, bytes), c.ok) << c.reply;
        EXPECT_EQ(bytes, c.bytes) << c.reply;
    }
}

TEST(SetupLinkAbortTest, AbortAfterAPacketResynchronisesAndFailsWithoutText)
{
    // A progress window whose Abort button is pressed as soon as the transfer allows it.
    class AbortingProgress : public CScProgressModel
    {
    public:
        bool IsAborted() override { return IsAbortAllowed() || CScProgressModel::IsAborted(); }
    };
    fw::ProgressWindows windows;
    windows.controller = [] { return std::make_unique<AbortingProgress>(); };
    const fw::ProgressWindows* previous = fw::ExchangeProgressWindows(&windows);

    sim::SimPeer peer(sim::Role::Controller);
    sim::SetupSim setups(peer);
    ASSERT_TRUE(peer.Listen());
    {
        CScInterface link(PortNotify{}, CScDocumentInfo{"Site.klw", 10});
        ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", peer.Port()));
        peer.ClearLines();
        CSetupLink transfer(link);
        std::vector<uint8_t> bytes(3000, 0x5A);
        EXPECT_FALSE(transfer.MemoryDownload(bytes.data(), 3000, 3000, true));
        EXPECT_EQ(transfer.GetErrorText(), "");
        EXPECT_EQ(peer.CountLines(".&MEMWRITE,"), 1);
        EXPECT_EQ(peer.CountLines(".&MEM2DIR"), 0);
        const auto lines = peer.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), ".#01\r"), 1) << "the controller is polled after the abort";
        EXPECT_FALSE(link.GetProgress().IsAborted()) << "aborting is forbidden again once the transfer ended";
    }
    fw::ExchangeProgressWindows(previous);
}

TEST_F(SetupTransferTest, ScheduleGoesAloneAndOnlyIntoASafeFolder)
{
    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "SITE"; });
    ASSERT_TRUE(m_link->GetActiveSetup());
    // A schedule the controller refused leaves the stored one as it was; one it took replaces it, and only it.
    m_dir.Write("Ordel/SITE/schedule.ini", "[Old]\n");
    m_dir.Write("Ordel/SITE/server.ini", "[Server]\n");
    m_sim.SetFault(sim::Fault::AnswerError, ".&MEMWRITE,");
    EXPECT_FALSE(m_transfer->DownloadSchedule());
    EXPECT_EQ(m_dir.Read("Ordel/SITE/schedule.ini"), "[Old]\n");
    m_sim.ClearFaults();
    ASSERT_TRUE(m_transfer->DownloadSchedule()) << m_transfer->GetErrorText();
    EXPECT_EQ(m_setups.Store().setups.at("SITE"), (sim::SetupFolder{{"schedule.ini", "[Schedule]\n"}}));
    EXPECT_TRUE(m_setups.Store().lastKeptFiles);
    EXPECT_EQ(m_dir.Read("Ordel/SITE/schedule.ini"), "[Schedule]\n");
    EXPECT_EQ(m_dir.Read("Ordel/SITE/server.ini"), "[Server]\n");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "Ordel/.download/SITE"));

    // The controller names the folder; a name that climbs out is not used.
    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "../EVIL"; });
    m_link->GetActiveSetup();
    m_sim.ClearLines();
    EXPECT_FALSE(m_transfer->DownloadSchedule());
    EXPECT_EQ(m_transfer->GetErrorText(), "Unable to create schedule.ini file");
    EXPECT_FALSE(m_link->GetProgress().IsShown()) << "a failed download leaves no progress window";
    EXPECT_EQ(m_sim.CountLines(".&MEMRES"), 0);
    EXPECT_FALSE(fs::exists(m_dir.Path() / "EVIL"));

    m_sim.Configure([](sim::SimState& s) { s.scheduleState = "OFF"; });
    EXPECT_FALSE(m_transfer->DownloadSchedule());
    EXPECT_EQ(m_transfer->GetErrorText(), "");
}

namespace {

// A controller on the profile's COM1 over a line paced at 38400, and a link connected to it from the profile.
struct PacedCom1
{
    // `salvoToFire`: the salvo (of 3) the document asks to fire after a download, 0 none.
    explicit PacedCom1(int salvoToFire = 0) : link{PortNotify{}, CScDocumentInfo{"My Site.klw", 8, salvoToFire, 3}} {}
    sim::PacedLine line{38400};
    sim::SimPeer peer{sim::Role::Controller};
    sim::SetupSim setups{peer};
    CScInterface link;
    ~PacedCom1()
    {
        link.ClosePort();
        peer.Stop();
    }
};

// Random bytes: the package does not compress, so on a serial link (200 bytes a line) it needs a few lines.
std::string Noise(size_t size)
{
    std::string noise;
    for (unsigned i = 0, seed = 5; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(seed >> 24));
    }
    return noise;
}

const char* const kStallBox =
    "WARNING:  WriteFile():1 Failed with the following error: \nConnection timed out\nPort: 1\n";

} // namespace

class SetupStallTest : public SetupTransferTest
{
protected:
    // A command of the controller manager as the user starts it, and its message.
    struct Command
    {
        const char* name;
        std::function<bool(SetupStallTest&, CScInterface&, std::string&)> run;
    };
    static bool Download(SetupStallTest& test, CScInterface& link, std::string& message)
    {
        CSetupTransfer transfer(link, test.m_document);
        transfer.SetSettleTime(0);
        const bool ok = transfer.DownloadSetup(true);
        message = transfer.GetErrorText();
        EXPECT_FALSE(link.GetProgress().IsShown());
        return ok;
    }
    static bool MakeActive(SetupStallTest&, CScInterface& link, std::string& message)
    {
        const bool ok = link.ActivateSetup("OLD");
        message = link.GetErrorText();
        return ok;
    }
    static bool Delete(SetupStallTest&, CScInterface& link, std::string& message)
    {
        const bool ok = link.DeleteSetup("OLD");
        message = link.GetErrorText();
        return ok;
    }

    void Open(PacedCom1& c)
    {
        ASSERT_TRUE(c.line.Ok());
        ASSERT_NO_FATAL_FAILURE(ServeOverCom1(c.line, c.peer));
        ASSERT_TRUE(c.link.ConnectFromProfile(false)) << c.link.GetErrorText();
        c.setups.Change([](sim::SetupStore& s) { s.setups["OLD"] = {{"server.ini", ""}}; });
        m_document.files["Noise.bin"] = Noise(1000);
    }
    static std::string Stalled(const PacedCom1& c)
    {
        return "Sending failed: " + c.line.DevicePath() + ": the line took no data for 1000 ms";
    }
    static long long ElapsedMs(const std::function<void()>& body)
    {
        const auto start = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }
};

TEST_F(SetupStallTest, ALineThatStopsTakingDataMidDownloadIsToldOnceAndStillGetsItsCleanUp)
{
    // The line stops taking data while the third memory line arrives: the fourth cannot go out, and neither can
    // switching route updates on again, which is still tried.
    PacedCom1 c;
    ASSERT_NO_FATAL_FAILURE(Open(c));
    int lines = 0;
    c.peer.SetHandler(".&MEMWRITE,", [&](const std::string&, sim::SimState&) {
        if (++lines == 3) c.line.Stall();
        return sim::Replies{".A\r"};
    });
    m_prompts.Expect(kStallBox);
    std::string message;
    EXPECT_FALSE(Download(*this, c.link, message));
    EXPECT_EQ(message,
              "ERROR : Packet 3 Failed\n" + Stalled(c) + "\nRoute updates may still be off on the controller.");
    EXPECT_EQ(m_prompts.Texts().size(), 1u);
    EXPECT_TRUE(c.link.RouteUpdatesLeftOff());
}

TEST_F(SetupStallTest, RouteUpdatesGoOnAgainAfterALineThatStalledForAMoment)
{
    // The line stops taking data for 1.3 s, longer than a write waits (1 s): the step that meets the stall fails,
    // and switching route updates on again, tried after it, reaches the controller once the line takes data.
    struct Case
    {
        Command command;
        std::string stallAt; // the command whose arrival stalls the line
        int stallAtCount;    // ... at its n-th arrival
        std::string failure; // the message before the port's reason
    };
    const Case cases[] = {
        {{"download", &SetupStallTest::Download}, ".&MEMWRITE,", 3, "ERROR : Packet 3 Failed\n"},
        {{"make active", &SetupStallTest::MakeActive}, ".&UPDATES,OFF", 1, ""},
        {{"delete", &SetupStallTest::Delete}, ".&UPDATES,OFF", 1, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command.name);
        PacedCom1 c;
        ASSERT_NO_FATAL_FAILURE(Open(c));
        int seen = 0;
        c.peer.SetHandler(k.stallAt, [&](const std::string&, sim::SimState&) {
            if (++seen == k.stallAtCount) c.line.StallFor(1300);
            return sim::Replies{".A\r"};
        });
        const size_t boxes = m_prompts.Texts().size();
        m_prompts.Expect(kStallBox);
        std::string message;
        EXPECT_FALSE(k.command.run(*this, c.link, message));
        EXPECT_EQ(message, k.failure + Stalled(c));
        EXPECT_EQ(m_prompts.Texts().size(), boxes + 1);
        EXPECT_FALSE(c.link.RouteUpdatesLeftOff());
        const auto lines = c.peer.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), ".&UPDATES,ON\r");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), ".&UPDATES,ON\r"), 1);
    }
}

TEST_F(SetupStallTest, AStalledLineIsOneBoxWhateverStepItStallsAt)
{
    enum class Stall
    {
        BeforeTheClick,
        AtUpdatesOff,    // the poll goes through; switching route updates off cannot go out
        AfterUpdatesOff, // the command itself cannot go out
    };
    struct Case
    {
        Command command;
        Stall stall;
    };
    const Command download{"download", &SetupStallTest::Download};
    const Command makeActive{"make active", &SetupStallTest::MakeActive};
    const Command remove{"delete", &SetupStallTest::Delete};
    const Case cases[] = {
        {download, Stall::BeforeTheClick}, {download, Stall::AtUpdatesOff},      {makeActive, Stall::BeforeTheClick},
        {makeActive, Stall::AtUpdatesOff}, {makeActive, Stall::AfterUpdatesOff}, {remove, Stall::BeforeTheClick},
        {remove, Stall::AtUpdatesOff},     {remove, Stall::AfterUpdatesOff},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.command.name) + " stalled " +
                     (k.stall == Stall::BeforeTheClick ? "before the click"
                      : k.stall == Stall::AtUpdatesOff ? "at updates off"
                                                       : "after updates off"));
        PacedCom1 c;
        ASSERT_NO_FATAL_FAILURE(Open(c));
        if (k.stall == Stall::BeforeTheClick)
            c.line.Stall();
        else if (k.stall == Stall::AtUpdatesOff)
            c.peer.SetHandler(".&SETUP\r", [&](const std::string&, sim::SimState&) {
                c.line.Stall();
                return sim::Replies{".&SETUPIS,DEFSETUP\r"};
            });
        else
            c.peer.SetHandler(".&UPDATES,OFF", [&](const std::string&, sim::SimState&) {
                c.line.Stall();
                return sim::Replies{".A\r"};
            });
        const size_t boxes = m_prompts.Texts().size();
        m_prompts.Expect(kStallBox);
        std::string message;
        // One write meets the stall and ends the command; past the poll, switching route updates on again is
        // tried as well. Nothing waits for an answer to a command that did not go out. Route updates may be left
        // off only when the line that switched them off went out.
        const bool pastThePoll = k.stall != Stall::BeforeTheClick;
        const bool switchedOff = k.stall == Stall::AfterUpdatesOff;
        const long long ms = ElapsedMs([&] { EXPECT_FALSE(k.command.run(*this, c.link, message)); });
        EXPECT_LT(ms, (pastThePoll ? 2000 : 1000) + 700);
        EXPECT_EQ(m_prompts.Texts().size(), boxes + 1);
        EXPECT_EQ(message, Stalled(c) + (switchedOff ? "\nRoute updates may still be off on the controller." : ""));
        EXPECT_EQ(c.link.RouteUpdatesLeftOff(), switchedOff);
    }
}

TEST_F(SetupStallTest, TheSalvoFollowsAnActivationThatWentOutWhateverItsCleanUpMeets)
{
    // A download that activates its setup, with salvo 2 to fire after it. The line stops taking data for 1.3 s
    // when a line arrives at the controller: the write after it fails (once boxed), and the line takes data again
    // by the time the salvo is offered.
    struct Case
    {
        const char* name;
        std::string stallAt; // the command whose arrival stalls the line
        int stallAtCount;    // ... at its n-th arrival
        bool activated;      // the activation went out and was acknowledged
    };
    const Case cases[] = {
        // The activation is acknowledged; switching route updates on again after it cannot go out.
        {"stall at the clean-up after the activation", ".&SETUP,", 1, true},
        // The activation itself cannot go out: no salvo follows it.
        {"stall before the activation", ".&UPDATES,OFF", 2, false},
    };
    const std::string question = "Salvo 2 has been requested to be fired following download. Fire Salvo now?";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PacedCom1 c(2);
        ASSERT_NO_FATAL_FAILURE(Open(c));
        int seen = 0;
        c.peer.SetHandler(k.stallAt, [&](const std::string&, sim::SimState&) {
            if (++seen == k.stallAtCount) c.line.StallFor(1300);
            return k.stallAt == ".&SETUP," ? sim::Replies{".&WAIT\r", ".A\r"} : sim::Replies{".A\r"};
        });
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kStallBox);
        if (k.activated) prompts.Expect(question, fw::Answer::Yes);
        std::string message;
        EXPECT_EQ(Download(*this, c.link, message), k.activated);
        EXPECT_EQ(message, k.activated ? "" : Stalled(c));
        EXPECT_EQ(prompts.PendingCount(), 0u);
        EXPECT_EQ(prompts.Texts().size(), k.activated ? 2u : 1u);
        EXPECT_EQ(c.peer.State().firedSalvo, k.activated ? 2 : 0);
        EXPECT_FALSE(c.link.RouteUpdatesLeftOff());
        const auto lines = c.peer.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), ".&UPDATES,ON\r");
    }
}

TEST_F(SetupStallTest, ASalvoThatWasNotFiredIsSaidBelowTheDownloadOnce)
{
    // A download that activates its setup, with salvo 3 to fire after it, and what the line meets when a command
    // of the activation arrives: the activation's route updates on again (".&UPDATES,ON") or the activation itself
    // (".&SETUP,", so that switching route updates on again cannot go out).
    enum class Line
    {
        Takes,
        HangsUp, // nothing is offered
        Stalls,  // the salvo is offered and cannot go
    };
    struct Case
    {
        const char* name;
        int salvo;
        std::string at;
        Line line;
        bool activationAcknowledged;
        bool fireRefused; // the controller answers every fire ".E"
        bool asked;
        bool done;
        std::string message; // "%s": the lost line's text, "%t": the stalled line's
        bool leftOff;
    };
    const std::string updatesOn = ".&UPDATES,ON", activation = ".&SETUP,";
    const Case cases[] = {
        {"the salvo fires", 3, updatesOn, Line::Takes, true, false, true, true, "", false},
        // Route updates on again went out and was never answered: they may still be off.
        {"hung up", 3, updatesOn, Line::HangsUp, true, false, false, true,
         "Salvo 3 was not fired: %s\nRoute updates may still be off on the controller.", true},
        {"hung up, no salvo to fire", 0, updatesOn, Line::HangsUp, true, false, false, true,
         "%s\nRoute updates may still be off on the controller.", true},
        {"stalled", 3, updatesOn, Line::Stalls, true, false, true, true, "Salvo 3 was not fired: %t", false},
        {"the fire refused", 3, updatesOn, Line::Takes, true, true, true, true,
         "Salvo 3 was not fired: the router did not respond.", false},
        {"stalled, route updates left off", 3, activation, Line::Stalls, true, false, true, true,
         "Salvo 3 was not fired: %t\nRoute updates may still be off on the controller.", true},
        {"stalled after an activation not acknowledged", 3, updatesOn, Line::Stalls, false, false, true, false,
         "Activate Setup Failed on Acknowledge\nSalvo 3 was not fired: %t", false},
        // The activation fails and the line is lost or stalls for good: each fault is said once, the route line
        // last.
        {"hung up at the activation", 3, activation, Line::HangsUp, true, false, false, false,
         "Activate Setup Failed on Acknowledge\nSalvo 3 was not fired: %s\n"
         "Route updates may still be off on the controller.",
         true},
        {"hung up after an activation not acknowledged", 3, updatesOn, Line::HangsUp, false, false, false, false,
         "Activate Setup Failed on Acknowledge\nSalvo 3 was not fired: %s\n"
         "Route updates may still be off on the controller.",
         true},
        {"stalled at an activation not acknowledged", 3, activation, Line::Stalls, false, false, true, false,
         "Activate Setup Failed on Acknowledge\nSalvo 3 was not fired: %t\n"
         "Route updates may still be off on the controller.",
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PacedCom1 c(k.salvo);
        ASSERT_NO_FATAL_FAILURE(Open(c));
        c.peer.SetHandler(k.at, [&](const std::string&, sim::SimState&) {
            if (k.line == Line::HangsUp) c.line.HangUp();
            if (k.line == Line::Stalls) c.line.Stall();
            if (k.at != activation) return sim::Replies{".A\r"};
            return sim::Replies{".&WAIT\r", k.activationAcknowledged ? ".A\r" : ".E\r"};
        });
        if (!k.activationAcknowledged && k.at != activation) c.peer.SetReply(activation, {".&WAIT\r", ".E\r"});
        if (k.fireRefused) c.peer.SetFault(sim::Fault::AnswerError, ".F");
        daventor_test::ScriptedPrompter prompts;
        // The one box of a stalled line is the port's; the message says what it cost.
        if (k.line == Line::Stalls && k.at == activation) prompts.Expect(kStallBox);
        if (k.asked)
            prompts.Expect("Salvo 3 has been requested to be fired following download. Fire Salvo now?",
                           fw::Answer::Yes);
        if (k.line == Line::Stalls && k.at == updatesOn) prompts.Expect(kStallBox);
        std::string message;
        EXPECT_EQ(Download(*this, c.link, message), k.done);
        std::string expected = k.message;
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, "The connection was lost: the serial line " + c.line.DevicePath() + " hung up.");
        if (auto at = expected.find("%t"); at != std::string::npos) expected.replace(at, 2, Stalled(c));
        EXPECT_EQ(message, expected);
        EXPECT_EQ(prompts.PendingCount(), 0u);
        EXPECT_EQ(prompts.Texts().size(), (k.asked ? 1u : 0u) + (k.line == Line::Stalls ? 1u : 0u));
        EXPECT_EQ(c.peer.State().firedSalvo, k.line == Line::Takes && !k.fireRefused ? 3 : 0);
        EXPECT_EQ(c.link.RouteUpdatesLeftOff(), k.leftOff);
    }
}
