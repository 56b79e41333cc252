// The download road end to end: the file set goes by FTP to real servers on distinct loopback addresses and is
// compared byte for byte, the simulated targets answer the type, version and poll questions and record the
// reconfigure command; and the upload brings the document copy back.

#include "frames/ludrin/LudrinTransfer.h"
#include "LudrinTestDoc.h"
#include "frames/ludrin/LudrinTarget.h"
#include "framework/Profile.h"
#include "framework/Services.h"
#include "link/controller/ScProgress.h"
#include "sim/LudrinTargetSim.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace compile;
using namespace epanels;
using namespace frames;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;
using namespace frames_test;

namespace {

// The folder each target's FTP server stores into, relative to that target's temporary root. The
// missing-folder error names it as an absolute path with a leading slash.
const char* const kDirectory = "mnt/flash/home/quorvin/config.d/live";
// First line of the closing message; tests append a newline and each address that got files but
// was not reconfigured.
const std::string kUnactivated =
    "These targets hold the new configuration files but were not activated; reset them to activate:";
// Each target has its own loopback address, so all targets share one FTP port and one control
// port. Index order matches the profile keys in StartTargets, which limits it to three targets.
const char* const kAddresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};

// Binary mode keeps the comparison byte for byte. A missing file reads as an empty string, not an
// exception.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One simulated controller: a temporary root served by an FTP server, and a control peer that
// answers queries and records the lines it receives. The servers sit behind unique_ptr, so moving
// a Target into the vector does not move them.
struct Target
{
    std::unique_ptr<daventor_test::TempDir> root;
    std::unique_ptr<sim::LoopbackFtpServer> ftp;
    std::unique_ptr<sim::SimPeer> control;

    fs::path Stored(const std::string& name) const { return root->Path() / kDirectory / name; }
};

class LudrinRoad : public ::testing::Test
{
protected:
    // Targets 0..count-1 on their own loopback addresses; setups[i] says how target i answers.
    void StartTargets(int count, std::vector<sim::LudrinTargetSetup> setups = {})
    {
        // Missing entries become default setups, so tests list only the targets they change and
        // StartTargets(n) alone gives n defaults.
        setups.resize(static_cast<size_t>(count));
        std::vector<std::string> addresses(kAddresses, kAddresses + count);
        // With no targets a port must still be found. The profile then names ports but no target
        // address, which gives the "No Ip Address entered" error.
        if (addresses.empty()) addresses.push_back("127.0.0.2");
        // FreePortOnAll gives a port that is free on every listed address.
        ftpPort = sim::FreePortOnAll(addresses);
        const int controlPort = sim::FreePortOnAll(addresses);
        ASSERT_GT(ftpPort, 0);
        ASSERT_GT(controlPort, 0);
        // The password matches the "root"/"s3cret" login of each FTP server. Tests that change it
        // overwrite this entry after StartTargets.
        std::string profile = "[Communications]\nUse TCPIP=1\nTCPIP Port=" + std::to_string(controlPort) +
                              "\nLudrin FTP Port=" + std::to_string(ftpPort) + "\nLudrin FTP Password=s3cret\n";
        // Target i's address goes under keys[i]. The first, "TCPIP Master", is the only address
        // upload reads.
        const char* keys[] = {"TCPIP Master", "TCPIP Slave", "TCPIP Target 3"};
        for (int i = 0; i < count; ++i) {
            Target t;
            t.root = std::make_unique<daventor_test::TempDir>();
            fs::create_directories(t.root->Path() / kDirectory);
            t.ftp = std::make_unique<sim::LoopbackFtpServer>(kAddresses[i], ftpPort, t.root->Path(), "root", "s3cret");
            ASSERT_TRUE(t.ftp->Ok()) << "packaged FTP server on " << kAddresses[i];
            t.control = std::make_unique<sim::SimPeer>(sim::Role::Target);
            // The control peer is given its answers before it starts listening on the shared
            // control port.
            sim::InstallLudrinTarget(*t.control, setups[static_cast<size_t>(i)]);
            ASSERT_TRUE(t.control->Listen(controlPort, kAddresses[i]));
            profile += std::string(keys[i]) + "=" + kAddresses[i] + "\n";
            targets.push_back(std::move(t));
        }
        // Download writes its file set here before sending, and ExpectSetStoredOn compares each
        // target's copy with these files.
        profile += "[File Paths]\nBrintelE Folder=" + out.Path().string() + "\n";
        sandbox.WriteProfile(profile);
        BuildLudrinDoc(doc);
    }

    // Every file of the set arrived unchanged.
    void ExpectSetStoredOn(const Target& t)
    {
        // The nine files the built document produces. ASSERT stops at the first missing file, so a
        // later file is never compared against an absent one.
        for (const char* name : {"sysnames.tosk", "disnames.tosk", "system10.tosk", "router10.tosk", "router11.tosk",
                                 "panel20.tosk", "panel21.bin", "system30.tosk", "config.klw"}) {
            ASSERT_TRUE(fs::exists(t.Stored(name))) << name;
            EXPECT_EQ(ReadFile(t.Stored(name)), ReadFile(out.File(name))) << name;
        }
    }

    // True only when the last line the peer received is the reconfigure command with its carriage
    // return. A target that was never contacted has no lines and yields false.
    static bool Reconfigured(const Target& t)
    {
        const auto lines = t.control->Lines();
        return !lines.empty() && lines.back() == ".&RECONFIGURE\r";
    }

    // fs::is_empty throws if the folder is missing, so only use this while the folder is still
    // there.
    static bool Empty(const Target& t) { return fs::is_empty(t.root->Path() / kDirectory); }

    // Gives each test its own profile, so settings written here do not leak into other tests.
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir out;
    PanelToskWriters writers = StubPanelWriters();
    CDaventorDoc doc;
    std::vector<Target> targets;
    // Kept for the expected error text, which quotes the FTP port.
    int ftpPort = 0;
};

TEST_F(LudrinRoad, ThreeTargetsReceiveTheWholeSetAndReconfigure)
{
    StartTargets(3);
    daventor_test::ScriptedPrompter prompts;
    // Expectations are consumed in order. With three targets the user is asked once about the
    // others, then told setup is complete.
    prompts.Expect("Download to additional controllers as well?", fw::Answer::Yes).Expect("System setup complete.");
    CLudrinTransfer(doc, writers).DownloadSetup();
    for (const Target& t : targets) {
        ExpectSetStoredOn(t);
        EXPECT_TRUE(Reconfigured(t));
        // Four polls always, even when the first was answered at once.
        EXPECT_EQ(t.control->CountLines(".#01"), 4);
    }
    // The closing message uses the information icon, not an error icon.
    EXPECT_EQ(prompts.Prompts().back().icon, fw::Icon::Information);
}

TEST_F(LudrinRoad, AnEmptyFileIsLeftOutOfTheSendNotStoredOverTheTargets)
{
    StartTargets(1);
    // The target already holds its own blank.tosk, so an empty local file sent over it would show
    // up as lost content.
    targets[0].root->Write(std::string(kDirectory) + "/blank.tosk", "the target's own");
    const auto kept = out.Write("kept.tosk", "Configsettings()\n");
    const auto blank = out.Write("blank.tosk", "");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("The file blank.tosk is empty; it was left out.");
    CLudrinTarget target;
    target.SetAddress(kAddresses[0]);
    // FindTargetType returns null for an unknown name; asserting first guards the dereference on
    // the next line.
    ASSERT_NE(CLudrinTarget::FindTargetType("DAXHRW"), nullptr);
    // The empty file comes first, so skipping it must not stop the file after it. The call still
    // reports success.
    EXPECT_TRUE(target.SendFiles(*CLudrinTarget::FindTargetType("DAXHRW"), {blank.string(), kept.string()}));
    EXPECT_EQ(ReadFile(targets[0].Stored("kept.tosk")), "Configsettings()\n");
    EXPECT_EQ(ReadFile(targets[0].Stored("blank.tosk")), "the target's own");
}

TEST_F(LudrinRoad, NoToAdditionalControllersSendsToTheFirstButActivatesAll)
{
    StartTargets(3);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Download to additional controllers as well?", fw::Answer::No).Expect("System setup complete.");
    CLudrinTransfer(doc, writers).DownloadSetup();
    ExpectSetStoredOn(targets[0]);
    // Files go only to the first target, yet every target gets the reconfigure command.
    EXPECT_TRUE(Empty(targets[1]));
    EXPECT_TRUE(Empty(targets[2]));
    for (const Target& t : targets)
        EXPECT_TRUE(Reconfigured(t));
}

TEST_F(LudrinRoad, OneTargetIsNotAskedAboutOthers)
{
    StartTargets(1);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("System setup complete.");
    CLudrinTransfer(doc, writers).DownloadSetup();
    ExpectSetStoredOn(targets[0]);
}

TEST_F(LudrinRoad, NoTargetIsAnErrorAfterTheFilesAreWritten)
{
    StartTargets(0);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: No Ip Address entered");
    CLudrinTransfer(doc, writers).DownloadSetup();
    // The file set is written to the output folder before the missing address is reported.
    EXPECT_TRUE(fs::exists(out.File("config.klw")));
}

TEST_F(LudrinRoad, FailedTypeQueryWithYesUsesTheHarrowRow)
{
    // Setup fields are type, version and fault. The type answer lacks its comma, so the type query
    // fails.
    StartTargets(1, {{"DAXHRW", "2,7,13", sim::LudrinFault::TypeWithoutComma}});
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: Could not retrieve target type\nTarget: 127.0.0.2")
        .Expect("Target details not known - use defaults?\nTarget: 127.0.0.2", fw::Answer::Yes)
        .Expect("System setup complete.");
    CLudrinTransfer(doc, writers).DownloadSetup();
    ExpectSetStoredOn(targets[0]);
    // The type question was sent four times before giving up.
    EXPECT_EQ(targets[0].control->CountLines(".&SYSTEMTYPE"), 4);
}

TEST_F(LudrinRoad, FailedTypeQueryWithNoEndsEverything)
{
    // A short version answer fails the version query. Answering No stops before any file is sent
    // or any reconfigure.
    StartTargets(1, {{"DAXHRW", "2,7,13", sim::LudrinFault::ShortVersion}});
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: Could not retrieve target version\nTarget: 127.0.0.2")
        .Expect("Target details not known - use defaults?\nTarget: 127.0.0.2", fw::Answer::No);
    CLudrinTransfer(doc, writers).DownloadSetup();
    EXPECT_TRUE(Empty(targets[0]));
    EXPECT_FALSE(Reconfigured(targets[0]));
}

TEST_F(LudrinRoad, UnknownTypeEndsWithItsMessage)
{
    // Type lookup is case-sensitive, so "daxhrw" is unsupported. The run stops at the first
    // target, and the second never sees a connection.
    StartTargets(2, {{"daxhrw"}, {}}); // differs from the table only in case
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: Target device not supported\nTarget: 127.0.0.2");
    CLudrinTransfer(doc, writers).DownloadSetup();
    EXPECT_TRUE(Empty(targets[0]));
    EXPECT_EQ(targets[1].control->Connections(), 0);
}

TEST_F(LudrinRoad, ActivationFailureGoesOnWithoutClaimingSuccess)
{
    // The first target never answers polls, so its reconfigure request fails. The run goes on to
    // the second target and lists only the first as unactivated.
    StartTargets(2, {{"DAXHRW", "2,7,13", sim::LudrinFault::NoPollAnswer}, {}});
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Download to additional controllers as well?", fw::Answer::Yes)
        .Expect("Error: Could not contact target to request reconfigure\nTarget: 127.0.0.2")
        .Expect("Config activation failed, reset FC to activate.\nTarget: 127.0.0.2")
        .Expect(kUnactivated + "\n127.0.0.2");
    CLudrinTransfer(doc, writers).DownloadSetup();
    ExpectSetStoredOn(targets[0]);
    EXPECT_FALSE(Reconfigured(targets[0]));
    EXPECT_TRUE(Reconfigured(targets[1]));
}

TEST_F(LudrinRoad, RefusedLoginIsToldApartAndStopsBeforeActivation)
{
    StartTargets(1);
    // Overwrites the password StartTargets wrote, so the server rejects the login. The message
    // quotes the server's 530 reply.
    fw::Profile::Default().WriteString("Communications", "Ludrin FTP Password", "wrong");
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("Error: Could not connect to target (FTP)\nTarget: 127.0.0.2\n"
                             "The target refused the FTP login: 530");
    CLudrinTransfer(doc, writers).DownloadSetup();
    EXPECT_FALSE(Reconfigured(targets[0]));
    for (const auto& p : prompts.Texts())
        EXPECT_EQ(p.find("wrong"), std::string::npos); // the password is never shown
}

TEST_F(LudrinRoad, ATargetThatCannotBeReachedIsNamedAndSoAreThoseLeftUnactivated)
{
    StartTargets(2);
    // The first target already stored its files, but the run stops before any activation, so it is
    // listed as unactivated.
    targets[1].ftp.reset(); // its control port answers, its FTP server is gone
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Download to additional controllers as well?", fw::Answer::Yes)
        .Expect("Error: Could not connect to target (FTP)\nTarget: 127.0.0.3\nFTP Port: " + std::to_string(ftpPort) +
                " (set in Options > Communications)")
        .Expect(kUnactivated + "\n127.0.0.2");
    CLudrinTransfer(doc, writers).DownloadSetup();
    ExpectSetStoredOn(targets[0]);
    EXPECT_FALSE(Reconfigured(targets[0]));
}

TEST_F(LudrinRoad, AMissingTargetFolderIsNamed)
{
    StartTargets(1);
    // Removing the top of the chain removes the whole target folder, so changing into it over FTP
    // fails.
    fs::remove_all(targets[0].root->Path() / "mnt");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: Could not access target directory (FTP)\nTarget: 127.0.0.2\n"
                   "Directory: /mnt/flash/home/quorvin/config.d/live");
    CLudrinTransfer(doc, writers).DownloadSetup();
    EXPECT_FALSE(Reconfigured(targets[0]));
}

TEST_F(LudrinRoad, AnUnusableTransferFolderSaysWhereItIsSet)
{
    StartTargets(0);
    // A Windows-style folder that is not usable here. The document path gives the chooser a
    // starting folder.
    fw::Profile::Default().WriteString("File Paths", "BrintelE Folder", "C:\\Helmor\\Ludrin");
    doc.SetPathName(out.File("Site.klw").string());
    daventor_test::ScriptedPrompter prompts;
    prompts
        .Expect("No valid temporary output path set!\nChoose a folder now, or set it in Options > General, "
                "\"Save Ludrin Download Files To...\".")
        .Expect("Invalid path selected!");
    daventor_test::ScriptedFileChooser files;
    // The chooser returns no folder, as when the user cancels, which gives "Invalid path
    // selected!".
    files.ExpectFolder(std::nullopt);
    CLudrinTransfer(doc, writers).DownloadSetup();
    // The chooser starts in the document's folder; the setting stays as the user wrote it, and no folder of
    // that name appears wherever the program was started.
    ASSERT_EQ(files.FolderRequests().size(), 1u);
    EXPECT_EQ(files.FolderRequests()[0].initialFolder, out.Path().string());
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "BrintelE Folder", ""), "C:\\Helmor\\Ludrin");
    // The rejected setting must not be created as a folder relative to the working directory.
    EXPECT_FALSE(fs::exists("C:\\Helmor\\Ludrin\\"));
    // Nothing, not even the document's own file, was written to the document's folder.
    EXPECT_TRUE(fs::is_empty(out.Path()));
}

// Aborts as soon as aborting is allowed.
class AbortAtOnce final : public CScProgressModel
{
public:
    // Aborts at the first poll where aborting is allowed. Before that it only reports the base
    // state, so steps that forbid abort run as usual.
    bool IsAborted() override
    {
        if (IsAbortAllowed()) OnAbort();
        return CScProgressModel::IsAborted();
    }
};

TEST_F(LudrinRoad, AbortEndsTheWaitForAConnection)
{
    StartTargets(1);
    // A listener that never accepts, its one-place queue taken: a connection to it waits out its time.
    const int port = sim::FreePortOnAll({"127.0.0.2"});
    ASSERT_GT(port, 0);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Points only the control port at the stuck listener. The FTP port and the target's own peer
    // stay as StartTargets set them.
    fw::Profile::Default().WriteInt("Communications", "TCPIP Port", port);

    fw::ProgressWindows windows;
    windows.controller = [] { return std::make_unique<AbortAtOnce>(); };
    // The previous windows are put back right after the run, before any expectation is checked.
    const fw::ProgressWindows* previous = fw::ExchangeProgressWindows(&windows);
    daventor_test::ScriptedPrompter prompts; // the user asked for the end: nothing more is said
    const auto start = std::chrono::steady_clock::now();
    CLudrinTransfer(doc, writers).DownloadSetup();
    const auto spent = std::chrono::steady_clock::now() - start;
    fw::ExchangeProgressWindows(previous);
    ::close(filler);
    ::close(listener);
    // Finishing well under the connect wait proves the abort reached the pending connection.
    EXPECT_LT(spent, std::chrono::seconds(3)) << "a connection waits 6 s when it cannot be aborted";
    EXPECT_TRUE(Empty(targets[0]));
}

// The send window with its Abort pressed.
class AbortedSend final : public ILudrinProgress
{
public:
    void Open(const std::string&, const std::string&) override {}
    void SetPercent(int) override {}
    int GetPercent() const override { return 0; }
    void Close() override {}
    // Reports aborted once the send allows it, so the send starts and is then cancelled at its
    // first chance.
    void AllowAbort() override { m_allowed = true; }
    bool IsAborted() override { return m_allowed; }

private:
    bool m_allowed = false;
};

TEST_F(LudrinRoad, AbortInTheSendWindowStoresNothingAndSaysNothing)
{
    StartTargets(1);
    fw::ProgressWindows windows;
    // Only the transfer window is replaced; the other progress windows stay as they were.
    windows.transfer = [] { return std::make_unique<AbortedSend>(); };
    const fw::ProgressWindows* previous = fw::ExchangeProgressWindows(&windows);
    daventor_test::ScriptedPrompter prompts;
    CLudrinTransfer(doc, writers).DownloadSetup();
    fw::ExchangeProgressWindows(previous);
    // Nothing is stored, and the target is never told to reconfigure.
    EXPECT_TRUE(Empty(targets[0]));
    EXPECT_FALSE(Reconfigured(targets[0]));
}

TEST_F(LudrinRoad, UploadBringsBackAnIdenticalDocument)
{
    StartTargets(1);
    // A classic panel would be offered for conversion when the copy is opened at this generation.
    doc.RemovePanel(doc.Panels()[2].get());
    // What every open remakes (division references, data tables and input slots), made here as the editors and
    // a new document leave it, so the copy must come back as this very document.
    doc.RebuildLevelFrameRefs();
    while (doc.DataTables().size() < CDaventorDoc::kMinDataTables)
        doc.AddDataTable();
    doc.ResetInputs();
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("System setup complete.");
        // The prompter is scoped so the download's expectations are used up before the upload
        // starts.
        CLudrinTransfer(doc, writers).DownloadSetup();
    }
    const fs::path local = out.File("fetched.klw");
    // Upload fetches the configuration from the master target, which holds the config.klw the
    // download just sent.
    ASSERT_TRUE(CLudrinTransfer(doc, writers).UploadConfig(local.string()));
    CDaventorDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(local.string()));
    // The fetched file must equal the local file byte for byte, and the reopened document must
    // serialise to the same bytes as the original.
    EXPECT_EQ(ReadFile(local), ReadFile(out.File("config.klw")));
    EXPECT_EQ(reopened.StoreToBytes(), doc.StoreToBytes());
    EXPECT_EQ(reopened.m_systemName, doc.m_systemName);
    EXPECT_EQ(reopened.Frames().size(), doc.Frames().size());
    EXPECT_EQ(reopened.Panels().size(), doc.Panels().size());
}

TEST_F(LudrinRoad, UploadNeedsTheMasterAddress)
{
    // Only a slave address is set and no target is started, so upload fails on the missing master
    // address without trying a connection.
    sandbox.WriteProfile("[Communications]\nUse TCPIP=1\nTCPIP Slave=127.0.0.3\n");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: No Ip Address entered");
    EXPECT_FALSE(CLudrinTransfer(doc, writers).UploadConfig(out.File("x.klw").string()));
}

} // namespace
