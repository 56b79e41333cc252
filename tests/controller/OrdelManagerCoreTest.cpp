// The controller manager against the simulated system controller over TCP: opening, download and activation,
// live update after an edit, make active, delete, upload and the read-back's faults.
#include "controller/OrdelManagerCore.h"
#include "controller/DocumentSetup.h"
#include "controller/SetupFileWriter.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RouteRecords.h"
#include "sim/PacedLine.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "framework/Profile.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

// Each test starts with a simulated controller listening on a local TCP port, a profile that
// points the manager at it, the controller holding only the setup OTHER (active), and a document
// with one level, source, destination, port and frame. The tests below expect MYSITE as the
// document's setup name.
class OrdelManagerTest : public ::testing::Test
{
protected:
    // The order matters: the peer must be listening before its port is written to the profile, and
    // the setup store must be filled before the manager opens and reads the tree.
    void SetUp() override
    {
        // An ASSERT inside SetUp ends SetUp, and gtest then skips the test body. Port() is only
        // meaningful once Listen has succeeded.
        ASSERT_TRUE(m_peer.Listen());
        fw::Profile& profile = fw::Profile::Default();
        // The setup folder lives inside the sandbox. Every stored copy the manager writes
        // therefore lands under Ordel(), which FilesOutsideOrdel leaves out.
        profile.WriteString("File Paths", "Ordel File", Ordel().string());
        profile.WriteInt("Communications", "Use TCPIP", 1);
        profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
        profile.WriteInt("Communications", "TCPIP Port", m_peer.Port());
        // MYSITE is absent at the start. The first Download creates it, and until then live update
        // stays off because the active setup is not the document's.
        m_setups.Change([](sim::SetupStore& s) { s.setups["OTHER"] = {{"server.ini", "[Salvos]\r\n"}}; });
        m_peer.Configure([](sim::SimState& s) { s.activeSetup = "OTHER"; });

        m_doc.SetTitle("My Site.klw");
        m_doc.SetRouterVersion(8.0f);
        CLevel* level = m_doc.AddLevel();
        level->m_name = "Video";
        level->m_enabled = 1;
        CSource* cam = m_doc.AddSource();
        cam->m_name = "Cam 1";
        // Only the first level flag is set, matching the document's single level. The division
        // input and output below place the source and the destination on that level.
        cam->m_levelEnable = {1};
        cam->m_divisionInputs[0][0] = 1;
        CDestination* mon = m_doc.AddDestination();
        mon->m_name = "Mon 1";
        mon->m_levelEnable = {1};
        mon->m_divisionOutputs[0][0] = 1;
        m_doc.AddScPort()->SetLine("Desk,SANDAR,3,422F,,38400,O,7,1,NONE");
        CFrame* frame = m_doc.AddFrame();
        // The frame's link address 3 is checked again after an upload, to prove the frame came
        // back from the read-back.
        frame->m_linkAddress = 3;
        frame->m_name = "Main";
        frame->m_inputCount = 8;
        frame->m_outputCount = 8;
        frame->m_divisionCount = 1;
        frame->m_divisions[0] = {1, 8, 1, 8, 0, 0, 1, 8, 1, 8, 0, 0, 0};
        // The settle time is zero for every test in this fixture.
        m_manager.SetSettleTime(0);
    }

    // This is the manager's setup folder as written to the profile above. Stored copies go in
    // per-setup subfolders, uploads in Upload, and downloads are staged under .download.
    fs::path Ordel() const { return m_sandbox.Dir().Path() / "Ordel"; }

    // From now on the manager reaches the controller `peer` over `line`, as the profile's COM1 at 9600 baud, with
    // the stored setups MYSITE (active) and OTHER.
    static void ServeOverSerial(sim::PacedLine& line, sim::SimPeer& peer, sim::SetupSim& setups)
    {
        // An ASSERT here only returns from this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE
        // so that the test stops as well.
        ASSERT_TRUE(line.Ok());
        // This serial peer has its own store, separate from the fixture's. Because MYSITE is
        // already stored and active there, live update is on as soon as the manager opens, with no
        // download over the line.
        setups.Change([](sim::SetupStore& s) {
            s.setups["MYSITE"] = {{"server.ini", "[Salvos]\r\n"}};
            s.setups["OTHER"] = {{"server.ini", ""}};
        });
        peer.Configure([](sim::SimState& s) { s.activeSetup = "MYSITE"; });
        // The peer answers on the far end of the paced line. The manager opens the device path
        // written below as COM1.
        ASSERT_TRUE(peer.ServeFd(line.PeerFd()));
        fw::Profile& profile = fw::Profile::Default();
        // Turning Use TCPIP off makes the next Open use the serial settings that follow rather
        // than the fixture's TCP peer.
        profile.WriteInt("Communications", "Use TCPIP", 0);
        profile.WriteInt("Communications", "Port", 0);
        profile.WriteInt("Communications", "Baud Rate", 5); // 9600
        profile.WriteString("Communications", "Device COM1", line.DevicePath());
    }

    bool Open()
    {
        // The lambda stands for the port configuration dialog, and returning false means it was
        // cancelled. Tests that need to see the dialog call m_manager.Open themselves.
        return m_manager.Open([] { return false; });
    }

    int Find(const std::string& name) const
    {
        // This is a linear search by node name, returning the first match or -1. Callers cast the
        // result to size_t to index the tree, or pass it to Select.
        const auto& tree = m_manager.Tree();
        for (size_t i = 0; i < tree.size(); ++i)
            if (tree[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Every file under the sandbox, outside the setup folder.
    std::set<std::string> FilesOutsideOrdel() const
    {
        // Directories are collected too, because the recursive iterator yields them. A stray
        // folder created outside the setup folder therefore also changes the set.
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_sandbox.Dir().Path())) {
            const std::string path = entry.path().string();
            // rfind with position 0 is a prefix test: paths that start with the setup folder's
            // path are skipped.
            if (path.rfind(Ordel().string(), 0) != 0) files.insert(path);
        }
        return files;
    }

    // The members are built in this order. The sandbox comes first so profile writes go into it,
    // the peer before the SetupSim that wraps it, and the document before the manager that is
    // bound to it.
    daventor_test::ProfileSandbox m_sandbox;
    daventor_test::ScriptedPrompter m_prompts;
    sim::SimPeer m_peer{sim::Role::Controller};
    sim::SetupSim m_setups{m_peer};
    CDaventorDoc m_doc;
    // The fixed stamp makes the manager's files byte-comparable with WriteControllerFiles run
    // later with the same stamp.
    COrdelManagerCore m_manager{m_doc, [] { return std::string("10:00:00 - Friday, January 01, 2027"); }};
};

TEST_F(OrdelManagerTest, OpensWithTheStoredSetupsAndTheActiveOneMarked)
{
    // MYSITE is stored but the controller names its active setup in lower case. The manager must
    // still mark MYSITE as active and offer live update.
    m_setups.Change([](sim::SetupStore& s) { s.setups["MYSITE"] = {{"server.ini", ""}}; });
    m_peer.Configure([](sim::SimState& s) {
        s.activeSetup = "mysite";
        s.driveFree = "400";
    });
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_manager.SetupName(), "MYSITE");
    EXPECT_EQ(m_manager.VersionText(), "vV2.10");
    EXPECT_EQ(m_manager.TreeStatusText(), "40% disk free");
    ASSERT_EQ(m_manager.Tree().size(), 2u);
    // Image 1 marks the active setup in the tree and 0 marks the others.
    EXPECT_EQ(m_manager.Tree()[static_cast<size_t>(Find("MYSITE"))].image, 1);
    EXPECT_EQ(m_manager.Tree()[static_cast<size_t>(Find("OTHER"))].image, 0);
    const auto& controls = m_manager.GetControls();
    // Download needs no selection. Make active, delete and upload act on a selected stored setup,
    // and nothing is selected right after Open.
    EXPECT_TRUE(controls.download);
    EXPECT_FALSE(controls.makeActive || controls.remove || controls.upload);
    // The controller's answer is read in upper case, as the document's setup name is made.
    EXPECT_TRUE(controls.liveUpdate);
}

TEST_F(OrdelManagerTest, DownloadActivatesAndEnablesLiveUpdate)
{
    ASSERT_TRUE(Open());
    // Before the download the controller's active setup is OTHER, so live update is off.
    EXPECT_FALSE(m_manager.GetControls().liveUpdate);
    m_manager.Download();
    EXPECT_EQ(m_manager.StatusText(), "Download Complete");
    const sim::SetupStore store = m_setups.Store();
    ASSERT_EQ(store.setups.count("MYSITE"), 1u);
    // Each of these files must be in the stored folder. The << name tells which one is missing.
    for (const char* name : {"server.ini", "settings.ini", "Router03.ini", "users.ini", "schedule.ini"})
        EXPECT_EQ(store.setups.at("MYSITE").count(name), 1u) << name;
    EXPECT_EQ(store.activated, "MYSITE");
    ASSERT_GE(Find("MYSITE"), 0);
    EXPECT_EQ(m_manager.Tree()[static_cast<size_t>(Find("MYSITE"))].image, 1);
    EXPECT_TRUE(m_manager.GetControls().liveUpdate);
}

TEST_F(OrdelManagerTest, LiveUpdateSendsTheEditedKeysAndTheStoredCopyBecomesTheNewSet)
{
    ASSERT_TRUE(Open());
    m_manager.Download();
    ASSERT_TRUE(m_manager.GetControls().liveUpdate);
    // The name table as downloaded is kept here. A live update never resends it, so the stored
    // copy of it must still equal this afterwards.
    const std::string downloadedNames = m_setups.Store().setups.at("MYSITE").at("ntable.bin");

    m_doc.Sources()[0]->m_name = "Cam 9";
    // Only a source marked as changed is sent. The 1 matches the key "1=Cam 9", the document's
    // first source.
    m_doc.MarkSourcesChanged(1);
    // The line log is cleared so that the counts below cover only this live update.
    m_peer.ClearLines();
    m_manager.LiveUpdate();
    // The panels' name table carries the new name too, but only a full download takes it there.
    EXPECT_EQ(m_manager.StatusText(), "Live Update Complete. These changes need a full download: the name table");
    sim::SetupStore store = m_setups.Store();
    EXPECT_EQ(store.committedKeys,
              (std::vector<std::string>{".&KEY,server,SourceDefinitions,1=Cam 9,,1,,,,,,,,,,,,,,,,"}));
    EXPECT_EQ(m_peer.CountLines(".&KEY,"), 1);
    EXPECT_GE(m_peer.CountLines(".&COMMIT\r"), 1);
    EXPECT_EQ(m_peer.CountLines(".&DATABASE\r"), 1);
    // A successful live update clears the change flags, and it leaves no Differences folder behind
    // in the stored setup.
    EXPECT_FALSE(m_doc.DownloadChanges().AnyChanged());
    EXPECT_FALSE(fs::exists(Ordel() / "MYSITE" / "Differences"));

    // The stored copy is now the set the document writes, file for file, but for the name table.
    daventor_test::TempDir fresh;
    // The document's files are regenerated with the same stamp and version text. The stored copy
    // is then compared file by file with them.
    ASSERT_TRUE(WriteControllerFiles(m_doc, fresh.Path().string(), "V2.10", nullptr,
                                     {[] { return std::string("10:00:00 - Friday, January 01, 2027"); }, {}}));
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(fresh.Path())) {
        const std::string name = entry.path().filename().string();
        written.insert(name);
        std::string want;
        std::string have;
        fw::ReadBinaryFile(entry.path(), want);
        EXPECT_TRUE(fw::ReadBinaryFile(Ordel() / "MYSITE" / name, have)) << name;
        // The name table is the one file allowed to differ, since only a full download sends it.
        if (name == "ntable.bin")
            EXPECT_EQ(have, downloadedNames);
        else
            EXPECT_EQ(have, want) << name;
    }
    std::set<std::string> stored;
    for (const auto& entry : fs::directory_iterator(Ordel() / "MYSITE"))
        stored.insert(entry.path().filename().string());
    // The stored copy also has exactly the same file names: nothing extra and nothing missing.
    EXPECT_EQ(stored, written);

    // Nothing marked since: no key travels.
    m_manager.LiveUpdate();
    store = m_setups.Store();
    EXPECT_EQ(store.committedKeys.size(), 1u);
}

TEST_F(OrdelManagerTest, ATieLineRenameNeedsAFullDownloadAndStaysPending)
{
    CTieLine* tie = m_doc.AddTieLine();
    tie->m_name = "Link A";
    ASSERT_TRUE(Open());
    m_manager.Download();
    ASSERT_TRUE(m_manager.GetControls().liveUpdate);
    auto storedServer = [this] {
        std::string text;
        fw::ReadBinaryFile(Ordel() / "MYSITE" / "server.ini", text);
        return text;
    };

    tie->m_name = "Link B";
    m_peer.ClearLines();
    m_manager.LiveUpdate();
    // No key line goes for a tie-line rename, not even one for other sections.
    EXPECT_EQ(m_peer.CountLines(".&KEY,"), 0);
    EXPECT_EQ(m_manager.StatusText(), "Live Update Complete. These changes need a full download: tie-lines");

    // A live change sent later leaves the tie-line as the controller has it, so it is still told about.
    m_doc.Sources()[0]->m_name = "Cam 9";
    m_doc.MarkSourcesChanged(1);
    m_manager.LiveUpdate();
    EXPECT_EQ(m_setups.Store().committedKeys,
              (std::vector<std::string>{".&KEY,server,SourceDefinitions,1=Cam 9,,1,,,,,,,,,,,,,,,,"}));
    EXPECT_EQ(m_manager.StatusText(),
              "Live Update Complete. These changes need a full download: tie-lines, the name table");
    // The stored copy mirrors the controller: it has the sent source name and the tie-line name
    // the controller holds, not the edited one.
    EXPECT_NE(storedServer().find("Cam 9"), std::string::npos);
    EXPECT_NE(storedServer().find("Link A"), std::string::npos);
    EXPECT_EQ(storedServer().find("Link B"), std::string::npos);
    // A live update with no new edits still reports both pending items, because they are found by
    // comparing the stored copy with the document.
    m_manager.LiveUpdate();
    EXPECT_EQ(m_manager.StatusText(),
              "Live Update Complete. These changes need a full download: tie-lines, the name table");

    // The full download carries it.
    m_manager.Download();
    EXPECT_NE(storedServer().find("Link B"), std::string::npos);
    m_manager.LiveUpdate();
    EXPECT_EQ(m_manager.StatusText(), "Live Update Complete");
}

// What a live update does not send stays in the stored copy as the controller has it, keeps its change flag, is
// named, and goes with the next full download: an E-series panel image, the name table, the LCD modes of a panel
// whose address is not marked, a destination rename whose change flag is not set.
TEST_F(OrdelManagerTest, ALiveUpdateKeepsWhatItDidNotSendUntilAFullDownload)
{
    // Two panels are set up. One is an E-series image panel, and the other has LCD modes but no
    // address marked as changed. These feed the first and third cases.
    CPanel* image = m_doc.AddPanel();
    image->address = 0x20;
    image->typeCode = panel_type::kTamselE;
    image->name = "Desk";
    CPanel* lcd = m_doc.AddPanel();
    lcd->address = 0x30;
    lcd->typeCode = panel_type::kTamsel;
    lcd->frameUse = 26;
    lcd->keyCount = 16;
    lcd->name = "Studio";
    lcd->hasLcdModes = 1;
    lcd->lcdModeText = "[1,45]";

    // named is a phrase the status must contain. sent is the exact key expected to be committed,
    // or null when none may be.
    struct Case
    {
        const char* name;
        const char* file; // the file of the stored copy that holds the change
        std::function<void(CDaventorDoc&)> edit;
        const char* named;
        const char* sent; // the one key line that goes, or null
    };
    // In the destination case only the sources are marked. The source key goes, while the
    // destination rename stays behind in the stored server.ini.
    const Case cases[] = {
        {"E-series panel image", "Panel20.bin",
         [image](CDaventorDoc& d) {
             image->menuNames[0] = "NEWS";
             d.MarkAddressChanged(image->address, 1);
         },
         "E-series panel images", nullptr},
        {"name table", "ntable.bin",
         [](CDaventorDoc& d) {
             d.Sources()[0]->m_name = "Cam 9";
             d.MarkSourcesChanged(1);
         },
         "the name table", ".&KEY,server,SourceDefinitions,1=Cam 9,,1,,,,,,,,,,,,,,,,"},
        {"LCD modes of an unmarked panel", "Panel30.ini", [lcd](CDaventorDoc&) { lcd->lcdModeText = "[1,46]"; },
         "LCD modes", nullptr},
        {"unmarked destination rename", "server.ini",
         [](CDaventorDoc& d) {
             d.Destinations()[0]->m_name = "Mon 9";
             d.Sources()[0]->m_name = "Cam 5";
             d.MarkSourcesChanged(1);
         },
         "destination definitions", ".&KEY,server,SourceDefinitions,1=Cam 5,,1,,,,,,,,,,,,,,,,"},
    };
    auto stored = [this](const std::string& name) {
        std::string bytes;
        fw::ReadBinaryFile(Ordel() / "MYSITE" / name, bytes);
        return bytes;
    };
    // The manager opens once, and each case starts with its own full download. Pending items from
    // the previous case are therefore gone before its edit.
    ASSERT_TRUE(Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.Download();
        ASSERT_EQ(m_manager.StatusText(), "Download Complete");
        // The flags are cleared so that flagsBefore records only the change this case's edit
        // makes.
        m_doc.DownloadChanges().Clear();
        const std::string before = stored(c.file);
        // A non-empty stored file keeps the later equality check from passing on two missing
        // files.
        ASSERT_FALSE(before.empty());
        c.edit(m_doc);
        const DownloadChangeFlags flagsBefore = m_doc.DownloadChanges();

        // Keys committed earlier are dropped, so sent below holds only this live update's lines.
        m_setups.Change([](sim::SetupStore& s) { s.committedKeys.clear(); });
        m_manager.LiveUpdate();
        const std::string status = m_manager.StatusText();
        EXPECT_EQ(status.rfind("Live Update Complete. These changes need a full download: ", 0), 0u) << status;
        EXPECT_NE(status.find(c.named), std::string::npos) << status;
        const std::vector<std::string> sent = m_setups.Store().committedKeys;
        EXPECT_EQ(sent, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});

        // The stored copy holds what the controller holds; the flag that marked the change stays as it was.
        const std::string after = stored(c.file);
        // In the server.ini case the file does change, because the source key went. So its content
        // is checked, not compared whole with before.
        if (std::string(c.file) == "server.ini") {
            EXPECT_NE(after.find("Cam 5"), std::string::npos) << "the source went";
            EXPECT_NE(after.find("Mon 1"), std::string::npos);
            EXPECT_EQ(after.find("Mon 9"), std::string::npos);
        } else {
            EXPECT_EQ(after, before);
        }
        const DownloadChangeFlags& flags = m_doc.DownloadChanges();
        // Address flags stay as the edit left them. The destinations flag stays 0, since no case
        // sets it.
        EXPECT_EQ(flags.addresses, flagsBefore.addresses);
        EXPECT_EQ(flags.destinations, 0u);

        // The next live update still finds it; the full download carries it.
        m_manager.LiveUpdate();
        EXPECT_NE(m_manager.StatusText().find(c.named), std::string::npos) << m_manager.StatusText();
        // The full download must both change the file on the controller and leave the stored copy
        // equal to what the controller now holds.
        m_manager.Download();
        const std::string downloaded = m_setups.Store().setups.at("MYSITE").at(c.file);
        EXPECT_NE(downloaded, before);
        EXPECT_EQ(downloaded, stored(c.file));
        m_manager.LiveUpdate();
        EXPECT_EQ(m_manager.StatusText(), "Live Update Complete");
    }
}

TEST_F(OrdelManagerTest, ALiveUpdateTheControllerDoesNotAnswerIsAFailure)
{
    ASSERT_TRUE(Open());
    m_manager.Download();
    m_doc.Sources()[0]->m_name = "Cam 9";
    m_doc.MarkSourcesChanged(1);
    // The simulator stays silent to the line given here, and the manager reports that as no
    // response to poll before any key is sent.
    m_peer.SetFault(sim::Fault::Silent, ".#01");
    m_manager.LiveUpdate();
    EXPECT_EQ(m_manager.StatusText(), "No response to poll.");
    // The sources flag stays set, so the change is still pending for the next live update.
    EXPECT_TRUE(m_doc.DownloadChanges().sources) << "nothing was sent";
    m_peer.ClearFaults();
}

namespace {

// The plain files of a folder with their bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // The error_code overload makes a missing folder yield an empty map instead of throwing. A
    // failed download that removed the folder would show up as a mismatch.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // Only regular files are read, so subfolders do not appear as empty entries. This keeps
        // the map comparable with the simulator's SetupFolder.
        if (!entry.is_regular_file()) continue;
        fw::ReadBinaryFile(entry.path(), files[entry.path().filename().string()]);
    }
    return files;
}

} // namespace

TEST_F(OrdelManagerTest, AFailedDownloadLeavesTheStoredSetupAndTheNextLiveUpdateSendsTheChange)
{
    // Names that do not compress well, so that a serial download (200 bytes a line) takes several lines.
    for (unsigned i = 0, seed = 7; i < 40; ++i) {
        std::string name;
        for (int c = 0; c < 8; ++c) {
            seed = seed * 1103515245u + 12345u;
            name.push_back(static_cast<char>('A' + (seed >> 16) % 26));
        }
        CSource* source = m_doc.AddSource();
        source->m_name = name;
        source->m_levelEnable = {1};
    }
    // LineLost on serial hangs up on the third memory line, so the first two went and the message
    // names Packet 2. Over TCP the first memory line is dropped, giving Packet 0.
    enum class Fault
    {
        LineLost,       // on a memory line: the third one on the serial line, the first one over TCP
        PackageRefused, // the controller cannot unpack it
        MemoryLineRefused,
    };
    struct Case
    {
        bool manager; // the manager's Download, else the options window's
        bool serial;
        Fault fault;
        std::string failure; // how the message begins
    };
    // There are twelve cases in all: both roads, both transports and three faults.
    std::vector<Case> cases;
    for (const bool manager : {true, false})
        for (const bool serial : {false, true}) {
            cases.push_back(
                {manager, serial, Fault::LineLost, serial ? "ERROR : Packet 2 Failed" : "ERROR : Packet 0 Failed"});
            cases.push_back({manager, serial, Fault::PackageRefused, "ERROR : Decompression Failed to Start"});
            cases.push_back({manager, serial, Fault::MemoryLineRefused, "ERROR : Packet 0 Failed"});
        }
    // ServeOverSerial switched the profile to serial, so each case switches back before its good
    // download and before the live update that follows.
    auto useTcp = [this] {
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteInt("Communications", "Use TCPIP", 1);
        profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
        profile.WriteInt("Communications", "TCPIP Port", m_peer.Port());
    };
    const fs::path stored = Ordel() / "MYSITE";
    // The counter gives each case a new source name. The last committed key can then only match
    // this case's change.
    int run = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.manager ? "manager" : "options") + (k.serial ? ", serial" : ", TCP") + ", fault " +
                     std::to_string(static_cast<int>(k.fault)));
        // A download that goes through stores what the controller unpacked, file for file.
        useTcp();
        // Each case first makes the stored copy match the controller through a good TCP download.
        // before is that state.
        ASSERT_TRUE(Open());
        m_manager.Download();
        ASSERT_EQ(m_manager.StatusText(), "Download Complete");
        const auto before = FolderFiles(stored);
        EXPECT_EQ(before, m_setups.Store().setups.at("MYSITE"));

        const std::string name = "Renamed " + std::to_string(++run);
        m_doc.Sources()[0]->m_name = name;
        m_doc.MarkSourcesChanged(1);

        // The download that fails, on its road and its line.
        int memoryLines = 0;
        // The serial objects are built in every case but used only when k.serial. They are
        // destroyed at the end of the iteration, after Stop.
        sim::PacedLine line(115200);
        sim::SimPeer serial{sim::Role::Controller};
        sim::SetupSim serialSetups{serial};
        sim::SimPeer& peer = k.serial ? serial : m_peer;
        if (k.serial) {
            ASSERT_NO_FATAL_FAILURE(ServeOverSerial(line, serial, serialSetups));
            // This overrides the 9600 written by ServeOverSerial. The faster line keeps the
            // multi-line download short.
            fw::Profile::Default().WriteInt("Communications", "Baud Rate", 10); // 115200
        }
        if (k.fault == Fault::LineLost && k.serial) {
            // The first two memory lines are answered with .A. The third hangs up the line before
            // its reply can arrive.
            serial.SetHandler(".&MEMWRITE,", [&](const std::string&, sim::SimState&) {
                if (++memoryLines == 3) line.HangUp();
                return sim::Replies{".A\r"};
            });
        } else if (k.fault == Fault::LineLost)
            m_peer.SetFault(sim::Fault::Drop, ".&MEMWRITE,");
        else
            peer.SetFault(sim::Fault::AnswerError, k.fault == Fault::PackageRefused ? ".&MEM2DIR" : ".&MEMWRITE,");
        std::string message;
        if (k.manager) {
            ASSERT_TRUE(Open());
            m_manager.Download();
            message = m_manager.StatusText();
            // The port is closed so that the next Open makes a fresh connection, over TCP, to the
            // fixture's peer.
            m_manager.Link()->ClosePort();
        } else {
            // This is the options window's road: its own link built from the profile, with the
            // download run directly rather than through the manager.
            CScInterface link(PortNotify{}, LinkDocumentInfo(m_doc));
            ASSERT_TRUE(link.ConnectFromProfile(false));
            EXPECT_FALSE(DownloadDocumentSetup(link, m_doc, message));
            link.ClosePort();
        }
        // rfind at 0 checks that the message begins with the expected failure and allows further
        // text after it.
        EXPECT_EQ(message.rfind(k.failure, 0), 0u) << message;
        serial.Stop();
        m_peer.ClearFaults();
        // A failed download must not touch the stored copy or leave its staging folder. Otherwise
        // the next live update would compare against files the controller never got.
        EXPECT_EQ(FolderFiles(stored), before) << "the stored setup is the one the controller holds";
        EXPECT_FALSE(fs::exists(Ordel() / ".download" / "MYSITE"));

        // The next live update sends what the controller did not get.
        useTcp();
        ASSERT_TRUE(Open());
        ASSERT_TRUE(m_manager.GetControls().liveUpdate);
        m_manager.LiveUpdate();
        const auto keys = m_setups.Store().committedKeys;
        ASSERT_FALSE(keys.empty()) << m_manager.StatusText();
        // The source is still marked as changed after the failure, so the live update sends it. It
        // is the last key committed.
        EXPECT_EQ(keys.back(), ".&KEY,server,SourceDefinitions,1=" + name + ",,1,,,,,,,,,,,,,,,,");
    }
    // Every prompt any case expected was shown and used up.
    EXPECT_EQ(m_prompts.PendingCount(), 0u);
}

TEST_F(OrdelManagerTest, MakeActiveAndDeleteWorkOnStoredSetupsOnly)
{
    m_setups.Change([](sim::SetupStore& s) {
        s.setups["MYSITE"] = {{"server.ini", ""}};
        // The tree gets an extra folder node, SETUPS, above the stored setups.
        s.treeFolder = "SETUPS";
    });
    m_peer.Configure([](sim::SimState& s) { s.activeSetup = "MYSITE"; });
    ASSERT_TRUE(Open());
    EXPECT_TRUE(m_manager.GetControls().liveUpdate);

    // The folder above the setups is not a setup.
    m_manager.Select(Find("SETUPS"));
    // With the folder selected, the commands that act on a stored setup are off. Calling Upload
    // anyway sends no read request.
    EXPECT_FALSE(m_manager.GetControls().makeActive || m_manager.GetControls().remove ||
                 m_manager.GetControls().upload);
    m_peer.ClearLines();
    m_manager.Upload();
    EXPECT_EQ(m_manager.StatusText(), "No setup selected");
    EXPECT_EQ(m_peer.CountLines(".$DIR2MEM"), 0);

    m_manager.Select(Find("OTHER"));
    ASSERT_TRUE(m_manager.GetControls().makeActive);
    // Making OTHER active turns live update off, because the document's setup is no longer the
    // active one.
    m_manager.MakeActive();
    EXPECT_EQ(m_setups.Store().activated, "OTHER");
    EXPECT_FALSE(m_manager.GetControls().liveUpdate);
    EXPECT_EQ(m_manager.Tree()[static_cast<size_t>(Find("OTHER"))].image, 1);

    m_manager.Select(Find("MYSITE"));
    // Deleting MYSITE removes its node from the tree and turns the remove control off.
    m_manager.Delete();
    EXPECT_EQ(m_setups.Store().deleted, std::vector<std::string>{"MYSITE"});
    EXPECT_EQ(Find("MYSITE"), -1);
    EXPECT_FALSE(m_manager.GetControls().remove);
}

TEST_F(OrdelManagerTest, UploadReadsTheStoredSetupBackIntoTheDocument)
{
    ASSERT_TRUE(Open());
    m_manager.Download();
    m_manager.Select(Find("MYSITE"));
    m_peer.ClearLines();
    // The read-back becomes the document: the edit made since the download is gone again.
    m_doc.Sources()[0]->m_name = "Cam 9";
    // The prompt mentioning data recovery is answered Yes. The upload goes ahead and replaces the
    // document.
    m_prompts.ExpectContaining("data recovery", fw::Answer::Yes);
    m_manager.Upload();
    EXPECT_EQ(m_manager.StatusText(), "Upload complete");
    ASSERT_EQ(m_doc.Sources().size(), 1u);
    EXPECT_EQ(m_doc.Sources()[0]->m_name, "Cam 1");
    ASSERT_EQ(m_doc.Frames().size(), 1u);
    EXPECT_EQ(m_doc.Frames()[0]->m_linkAddress, 3);
    const sim::SetupFolder held = m_setups.Store().setups.at("MYSITE");
    // Each file the controller holds is also written unchanged under the Upload folder for that
    // setup.
    for (const auto& [name, bytes] : held) {
        std::string read;
        ASSERT_TRUE(fw::ReadBinaryFile(Ordel() / "Upload" / "MYSITE" / name, read)) << name;
        EXPECT_EQ(read, bytes) << name;
    }
    // The image is read up to its announced size and no further.
    const sim::SetupStore store = m_setups.Store();
    // The manager stops reading at the announced image size, and it issues exactly as many read
    // requests as the simulator counted.
    EXPECT_EQ(store.readPosition, store.uploadImage.size());
    EXPECT_EQ(m_peer.CountLines(".&MEMREAD"), store.readRequests);
}

TEST_F(OrdelManagerTest, ReadBackFaultsEndWithAMessageAndWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(sim::SimPeer&, sim::SetupStore&)> fault;
    };
    // This builds an upload image the way the simulator does: the folder is packed under a
    // setup-name header, then deflated.
    auto image = [](const std::string& header, const sim::SetupFolder& files) {
        return sim::SetupSim::Deflate(sim::SetupSim::PackFolder(header, files));
    };
    const Case cases[] = {
        {"no reply", [](sim::SimPeer& p, sim::SetupStore&) { p.SetFault(sim::Fault::Silent, ".$DIR2MEM"); }},
        {"error reply", [](sim::SimPeer& p, sim::SetupStore&) { p.SetFault(sim::Fault::AnswerError, ".$DIR2MEM"); }},
        {"wrong sum", [](sim::SimPeer&, sim::SetupStore& s) { s.badUploadSums = true; }},
        {"truncated package",
         [&](sim::SimPeer&, sim::SetupStore& s) {
             // Half of a deflated package is kept, so decompression runs out of data partway
             // through a file.
             s.uploadOverride = image("OTHER", {{"server.ini", std::string(3000, 'x')}});
             s.uploadOverride.resize(s.uploadOverride.size() / 2);
         }},
        {"hostile setup name",
         [&](sim::SimPeer&, sim::SetupStore& s) {
             // These two cases carry a setup name or a file name with ../ parts. The check after
             // the loop proves nothing was written outside the setup folder.
             s.uploadOverride = image("../../ESCAPED", {{"a.ini", "x"}});
         }},
        {"hostile file name",
         [&](sim::SimPeer&, sim::SetupStore& s) {
             s.uploadOverride = image("OTHER", {{"../../escaped.ini", "x"}});
         }},
        {"oversized buffer size", [](sim::SimPeer&, sim::SetupStore& s) { s.announcedSize = 1LL << 40; }},
        {"undersized buffer size", [](sim::SimPeer&, sim::SetupStore& s) { s.announcedSize = 0; }},
    };
    ASSERT_TRUE(Open());
    // This is the snapshot every case is compared against. It is taken after Open, so the files
    // Open itself wrote are not counted.
    const std::set<std::string> before = FilesOutsideOrdel();
    const size_t sources = m_doc.Sources().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is applied inside Change, with m_peer captured by reference, so silence and
        // error replies set on the peer take effect as well.
        m_setups.Change([&](sim::SetupStore& s) { c.fault(m_peer, s); });
        m_manager.Select(Find("OTHER"));
        m_manager.Upload();
        EXPECT_FALSE(m_manager.StatusText().empty());
        EXPECT_NE(m_manager.StatusText(), "Upload complete");
        // The document must be untouched on each failure: the same number of sources, with the
        // first still named Cam 1.
        EXPECT_EQ(m_doc.Sources().size(), sources);
        EXPECT_EQ(m_doc.Sources()[0]->m_name, "Cam 1");
        EXPECT_FALSE(fs::exists(Ordel() / "Upload" / "OTHER" / "server.ini"));
        EXPECT_EQ(FilesOutsideOrdel(), before);
        m_peer.ClearFaults();
        // Each fault is undone before the next case, so every case fails only on its own fault.
        m_setups.Change([](sim::SetupStore& s) {
            s.badUploadSums = false;
            s.uploadOverride.clear();
            s.announcedSize = -1;
        });
    }
}

TEST_F(OrdelManagerTest, OpeningQuestionsComeBeforeAnyConnection)
{
    // No destinations: the manager may open for the stored setups only.
    m_doc.Destinations().clear();
    m_prompts.Expect("There is no setup defined. Would you like\nto open the Ordel download dialog anyway?",
                     fw::Answer::No);
    // Answering No ends Open with no connection made.
    EXPECT_FALSE(Open());
    EXPECT_EQ(m_peer.Connections(), 0);

    m_prompts.Expect("There is no setup defined. Would you like\nto open the Ordel download dialog anyway?",
                     fw::Answer::Yes);
    ASSERT_TRUE(Open());
    // controls is a reference, so it shows the state after the Select below. With OTHER selected,
    // the stored-setup commands come on, while download and live update stay off.
    const auto& controls = m_manager.GetControls();
    EXPECT_FALSE(controls.download || controls.liveUpdate || controls.activateCheck);
    m_manager.Select(Find("OTHER"));
    EXPECT_TRUE(controls.makeActive && controls.remove && controls.upload);
}

TEST_F(OrdelManagerTest, PortsAreAskedForBeforeConnecting)
{
    // With no ports configured, the question comes first. Yes opens the configuration dialog, and
    // the dialog is shown before any connection.
    m_doc.ScPorts().clear();
    const char* question = "You have not configured the Ordel ports.\nThe ports must be configured before you can "
                           "download.\nDo you want to configure them now?";
    m_prompts.Expect(question, fw::Answer::Yes);
    int shown = 0;
    EXPECT_FALSE(m_manager.Open([&] {
        ++shown;
        EXPECT_EQ(m_peer.Connections(), 0);
        return false; // cancelled
    }));
    EXPECT_EQ(shown, 1);
    // Left unconfigured, the manager still connects before it closes.
    EXPECT_EQ(m_peer.Connections(), 1);

    m_prompts.Expect(question, fw::Answer::No);
    EXPECT_FALSE(Open());
    EXPECT_EQ(m_peer.Connections(), 2);
}

TEST_F(OrdelManagerTest, AFailedTreeReadClosesTheManager)
{
    // An error reply to the tree request shows the message and makes Open fail.
    m_peer.SetFault(sim::Fault::AnswerError, ".&GETTREE");
    m_prompts.Expect("Error: Failed to get setup tree");
    EXPECT_FALSE(Open());
}

TEST_F(OrdelManagerTest, ALiveUpdateLineLongerThanTheSerialBufferGoesOutWhole)
{
    // A salvo whose server line is some 740 characters, well over the serial port's 512-byte write buffer.
    CSalvo* salvo = m_doc.AddSalvo();
    salvo->m_name = "Long";
    // Ninety crosspoints on one salvo make its server line long, well over the serial port's
    // 512-byte write buffer.
    for (int i = 0; i < 90; ++i) {
        CCrosspoint xpt;
        xpt.SetLevels(1);
        xpt.SetDestination(0, 8.0f);
        xpt.SetSource(0, 8.0f);
        salvo->m_crosspoints.push_back(xpt.GetValue());
    }
    ASSERT_TRUE(Open());
    m_manager.Download();
    ASSERT_EQ(m_manager.StatusText(), "Download Complete");

    // The same controller, now reached over a serial line at 9600 baud.
    sim::PacedLine line(9600);
    sim::SimPeer serial{sim::Role::Controller};
    sim::SetupSim serialSetups{serial};
    // The serial store already has MYSITE active, so live update is on right after this Open,
    // without a download over the line.
    ASSERT_NO_FATAL_FAILURE(ServeOverSerial(line, serial, serialSetups));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(m_manager.GetControls().liveUpdate);

    // The rename is not marked as changed. The test checks that the full salvo line is still
    // committed over the slow line.
    salvo->m_name = "Renamed";
    m_manager.LiveUpdate();
    EXPECT_EQ(m_manager.StatusText(), "Live Update Complete");
    daventor_test::TempDir fresh;
    // The document's server.ini is regenerated to get the exact salvo line, which the committed
    // key must equal.
    ASSERT_TRUE(WriteControllerFiles(m_doc, fresh.Path().string(), "V2.10", nullptr,
                                     {[] { return std::string("10:00:00 - Friday, January 01, 2027"); }, {}}));
    std::string server;
    ASSERT_TRUE(fw::ReadBinaryFile(fresh.Path() / "server.ini", server));
    const size_t at = server.find("\n1=Renamed,");
    ASSERT_NE(at, std::string::npos);
    // The line runs from just after the newline before "1=Renamed," up to the next CR or LF.
    const std::string salvoLine = server.substr(at + 1, server.find_first_of("\r\n", at + 1) - at - 1);
    // This guards the test itself: a short line would not exercise the buffer limit.
    ASSERT_GT(salvoLine.size(), 600u);
    EXPECT_EQ(serialSetups.Store().committedKeys, (std::vector<std::string>{".&KEY,server,Salvos," + salvoLine}));
    m_manager.Link()->ClosePort();
    serial.Stop();
}

TEST_F(OrdelManagerTest, OnAStalledLineEachCommandIsOneBoxAndItsMessageSaysWhatHappened)
{
    sim::PacedLine line(9600);
    sim::SimPeer serial{sim::Role::Controller};
    sim::SetupSim serialSetups{serial};
    ASSERT_NO_FATAL_FAILURE(ServeOverSerial(line, serial, serialSetups));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(m_manager.GetControls().download && m_manager.GetControls().liveUpdate);
    // From here on the line takes no data. The manager's first write, the poll, stalls for the
    // 1000 ms timeout.
    line.Stall();

    struct Case
    {
        const char* name;
        // A pointer to a member command, so each case runs the same check on a different command.
        void (COrdelManagerCore::*command)();
    };
    const Case cases[] = {
        {"download", &COrdelManagerCore::Download},
        {"live update", &COrdelManagerCore::LiveUpdate},
        {"make active", &COrdelManagerCore::MakeActive},
        {"delete", &COrdelManagerCore::Delete},
    };
    const std::string stalled = "Sending failed: " + line.DevicePath() + ": the line took no data for 1000 ms";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.Select(Find("OTHER"));
        const size_t boxes = m_prompts.Texts().size();
        m_prompts.Expect("WARNING:  WriteFile():1 Failed with the following error: \nConnection timed out\nPort: 1\n");
        const auto start = std::chrono::steady_clock::now();
        (m_manager.*c.command)();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // The poll is the one write: it is neither tried again nor followed by anything, the tree's refresh
        // included, and nothing waits for an answer to it.
        EXPECT_EQ(m_prompts.Texts().size(), boxes + 1);
        EXPECT_EQ(m_manager.StatusText(), stalled);
        // Under 1700 ms allows one 1000 ms stall plus margin. A retry or a second write would wait
        // a second time and go over.
        EXPECT_LT(ms, 1700);
    }

    // The line takes data again, and stops while the controller activates a setup: the activation is done, but
    // route updates cannot be switched on again, and the message says so below the success.
    line.Resume();
    // The SETUP line is answered with WAIT and then .A, after which the line stalls. The
    // activation is done, but the write that follows it fails.
    serial.SetHandler(".&SETUP,", [&](const std::string&, sim::SimState&) {
        line.Stall();
        return sim::Replies{".&WAIT\r", ".A\r"};
    });
    m_manager.Select(Find("OTHER"));
    m_prompts.Expect("WARNING:  WriteFile():1 Failed with the following error: \nConnection timed out\nPort: 1\n");
    m_manager.MakeActive();
    EXPECT_EQ(m_manager.StatusText(), "Setup OTHER is active\nRoute updates may still be off on the controller.");
    EXPECT_EQ(m_prompts.PendingCount(), 0u);
    m_manager.Link()->ClosePort();
    serial.Stop();
}

TEST_F(OrdelManagerTest, ALineLostAfterTheActivationIsNamedBelowTheDoneDownloadOnBothRoads)
{
    // Salvo 3 is to be fired after a download. The line hangs up once the activation has switched route updates
    // on again, or stays: the download is done either way, and on both roads (the manager's Download and the
    // options window's) its outcome says what the lost line cost.
    for (int i = 1; i <= 3; ++i)
        m_doc.AddSalvo()->m_name = "S" + std::to_string(i);
    m_doc.SetSalvoToFire(3);
    for (const bool manager : {true, false})
        for (const bool hangUp : {false, true}) {
            SCOPED_TRACE(std::string(manager ? "manager" : "options") + (hangUp ? ", hung up" : ""));
            sim::PacedLine line(115200);
            sim::SimPeer serial{sim::Role::Controller};
            sim::SetupSim serialSetups{serial};
            ASSERT_NO_FATAL_FAILURE(ServeOverSerial(line, serial, serialSetups));
            fw::Profile::Default().WriteInt("Communications", "Baud Rate", 10); // 115200
            // The route updates on line is answered .A. When hangUp is set, the line has gone
            // before that answer can be read.
            serial.SetHandler(".&UPDATES,ON", [&](const std::string&, sim::SimState&) {
                if (hangUp) line.HangUp();
                return sim::Replies{".A\r"};
            });
            // Nothing is offered on a line that has gone.
            if (!hangUp)
                m_prompts.Expect("Salvo 3 has been requested to be fired following download. Fire Salvo now?",
                                 fw::Answer::Yes);
            // The activation's route updates on again went out but was never answered: they may still be off.
            const std::string said = hangUp ? "Salvo 3 was not fired: The connection was lost: the serial line " +
                                                  line.DevicePath() +
                                                  " hung up.\nRoute updates may still be off on the controller."
                                            : "";
            if (manager) {
                ASSERT_TRUE(Open());
                m_manager.Download();
                // The manager puts the lost-line text on a line of its own below Download
                // Complete. The options road returns true with the same text in its error string.
                EXPECT_EQ(m_manager.StatusText(), "Download Complete" + (said.empty() ? "" : "\n" + said));
                m_manager.Link()->ClosePort();
            } else {
                CScInterface link(PortNotify{}, LinkDocumentInfo(m_doc));
                ASSERT_TRUE(link.ConnectFromProfile(false));
                std::string error;
                EXPECT_TRUE(DownloadDocumentSetup(link, m_doc, error));
                EXPECT_EQ(error, said);
                link.ClosePort();
            }
            EXPECT_EQ(m_prompts.PendingCount(), 0u);
            EXPECT_EQ(serial.State().firedSalvo, hangUp ? 0 : 3);
            EXPECT_EQ(serialSetups.Store().activated, "MYSITE");
            serial.Stop();
        }
}

TEST_F(OrdelManagerTest, RouteUpdatesCountAsOnOnlyOnceTheControllerAnsweredOn)
{
    // The connection drops when the activation's route updates on again arrives, right after the activation was
    // answered: the controller never answered it, on either road.
    const std::string routeLine = CScInterface::kRouteUpdatesLeftOffText;
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "manager" : "options");
        m_peer.ClearLines();
        // The peer drops the connection when route updates on arrives. The activation before it
        // was answered, and this line was sent once but never answered.
        m_peer.SetFault(sim::Fault::Drop, ".&UPDATES,ON");
        std::string message;
        if (manager) {
            ASSERT_TRUE(Open());
            m_manager.Download();
            message = m_manager.StatusText();
            EXPECT_TRUE(m_manager.Link()->RouteUpdatesLeftOff());
        } else {
            CScInterface link(PortNotify{}, LinkDocumentInfo(m_doc));
            ASSERT_TRUE(link.ConnectFromProfile(false));
            EXPECT_TRUE(DownloadDocumentSetup(link, m_doc, message));
            EXPECT_TRUE(link.RouteUpdatesLeftOff());
            // The options road returns only the lost-line text. It is prefixed here so both roads
            // are checked against the same full message.
            message = "Download Complete\n" + message;
        }
        m_peer.ClearFaults();
        EXPECT_EQ(m_setups.Store().activated, "MYSITE");
        EXPECT_EQ(m_peer.CountLines(".&UPDATES,ON"), 1);
        EXPECT_EQ(message.rfind("Download Complete\nThe connection was lost", 0), 0u) << message;
        ASSERT_GE(message.size(), routeLine.size());
        // The route updates text must end the message and appear in it once. find returning the
        // last position proves no earlier copy.
        EXPECT_EQ(message.substr(message.size() - routeLine.size()), routeLine) << message;
        EXPECT_EQ(message.find(routeLine), message.size() - routeLine.size()) << "said once";
    }
}

TEST_F(OrdelManagerTest, ATakeNoticeBeforeTheAnswerToRouteUpdatesRaisesNoAlarm)
{
    // On a busy system a panel's take notice comes before the ".A" that answers a route-update line: the controller
    // reports routes until it has acted on OFF, and again as soon as it has acted on ON. Every command that switches
    // route updates off and on again says only what happened.
    m_peer.SetFault(sim::Fault::TakeNotice, ".&UPDATES,");
    ASSERT_TRUE(Open());
    struct Case
    {
        const char* name;
        std::function<void()> run;
        std::string said;
    };
    // These cases share one controller state. Upload reads MYSITE back before delete removes it,
    // so delete must stay last.
    const Case cases[] = {
        {"download", [&] { m_manager.Download(); }, "Download Complete"},
        {"live update",
         [&] {
             m_doc.Sources()[0]->m_name = "Cam 9";
             m_doc.MarkSourcesChanged(1);
             m_manager.LiveUpdate();
         },
         "Live Update Complete. These changes need a full download: the name table"},
        {"make active",
         [&] {
             m_manager.Select(Find("OTHER"));
             m_manager.MakeActive();
         },
         "Setup OTHER is active"},
        {"upload",
         [&] {
             m_manager.Select(Find("MYSITE"));
             m_prompts.ExpectContaining("data recovery", fw::Answer::Yes);
             m_manager.Upload();
         },
         "Upload complete"},
        {"delete",
         [&] {
             m_manager.Select(Find("MYSITE"));
             m_manager.Delete();
         },
         "Setup MYSITE deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_peer.ClearLines();
        c.run();
        EXPECT_EQ(m_manager.StatusText(), c.said);
        // The .A after the take notice counts as the answer to ON, so route updates are not marked
        // as left off.
        EXPECT_FALSE(m_manager.Link()->RouteUpdatesLeftOff());
        EXPECT_GE(m_peer.CountLines(".&UPDATES,ON"), 1);
        EXPECT_EQ(m_prompts.PendingCount(), 0u);
    }
    EXPECT_EQ(m_setups.Store().deleted, std::vector<std::string>{"MYSITE"});

    // ON that only a take notice follows, within its whole wait, or that the controller refuses after one, was not
    // answered: route updates may still be off, said once and last.
    const std::pair<const char*, sim::Replies> unanswered[] = {
        {"a take notice and silence", {sim::kTakeNotice}},
        {"a take notice and a refusal", {sim::kTakeNotice, ".E\r"}},
    };
    for (const auto& [name, replies] : unanswered) {
        SCOPED_TRACE(name);
        // SetReply replaces the take notice fault's replies for the route updates on line only, so
        // the activation itself still succeeds.
        m_peer.SetReply(".&UPDATES,ON", replies);
        m_manager.Select(Find("OTHER"));
        m_manager.MakeActive();
        EXPECT_EQ(m_manager.StatusText(),
                  "Setup OTHER is active\n" + std::string(CScInterface::kRouteUpdatesLeftOffText));
        EXPECT_TRUE(m_manager.Link()->RouteUpdatesLeftOff());
    }
}
