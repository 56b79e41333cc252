// The Kry download end to end: the configuration goes by FTP to real servers on distinct loopback addresses and is
// compared byte for byte with the local copy; simulated frame controllers answer (or ignore) the poll and record
// the reconfigure request; a target that cannot be reached is named in the summary while the others complete.

#include "frames/KryDownload.h"

#include "families/KryFixture.h"
#include "framework/Profile.h"
#include "framework/Settings.h"
#include "model/DaventorDoc.h"
#include "sim/LudrinTargetSim.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

// Each target gets its own loopback address, so one FTP port and one control port can be bound on
// all of them at once. Start never serves more than two targets in these tests, which leaves the
// third address with nothing listening.
const char* const kAddresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};

// Reading in binary mode keeps line endings as they are, so the stored and local copies can be
// compared byte for byte. A missing file gives an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One simulated frame controller: a temporary directory served over FTP, plus a peer on the
// control port. Members are destroyed in reverse order, so the peer and then the server stop
// before the directory is removed.
struct Target
{
    std::unique_ptr<daventor_test::TempDir> root;
    std::unique_ptr<sim::LoopbackFtpServer> ftp;
    std::unique_ptr<sim::SimPeer> control;
};

class KryDownload : public ::testing::Test
{
protected:
    // FTP servers and control ports on the first `served` addresses; `answering` of them answer the poll.
    void Start(int served, int answering)
    {
        // A port free on every address lets a single "Kry FTP Port" setting and a single control
        // port reach each target.
        std::vector<std::string> addresses(kAddresses, kAddresses + 3);
        const int ftpPort = sim::FreePortOnAll(addresses);
        controlPort = sim::FreePortOnAll(addresses);
        ASSERT_GT(ftpPort, 0);
        ASSERT_GT(controlPort, 0);
        // The profile turns on TCP/IP and names the FTP user and port. The password goes through
        // Settings instead, and the servers accept only this user and password.
        sandbox.WriteProfile(
            "[Communications]\nUse TCPIP=1\nKry FTP User=kry\nKry FTP Port=" + std::to_string(ftpPort) + "\n");
        ASSERT_TRUE(fw::Settings::Default().WriteText("", "Kry FTP Password", "s3cret"));
        for (int i = 0; i < served; ++i) {
            Target t;
            t.root = std::make_unique<daventor_test::TempDir>();
            t.ftp = std::make_unique<sim::LoopbackFtpServer>(kAddresses[i], ftpPort, t.root->Path(), "kry", "s3cret");
            ASSERT_TRUE(t.ftp->Ok()) << "packaged FTP server on " << kAddresses[i];
            t.control = std::make_unique<sim::SimPeer>(sim::Role::Target);
            // The reconfigure request ".#12" gets no reply; the peer only records the line so the
            // test can count it.
            t.control->SetHandler(".#12", [](const std::string&, sim::SimState&) { return sim::Replies{}; });
            // Targets from index `answering` onwards ignore the ".#01" poll, so the download
            // reaches them but the reconfigure fails.
            if (i >= answering) t.control->SetFault(sim::Fault::Silent, ".#01");
            ASSERT_TRUE(t.control->Listen(controlPort, kAddresses[i]));
            targets.push_back(std::move(t));
        }
        // The quotes in the system name check how the configuration text escapes a value.
        kry_test::BuildKryFrame(*doc.AddFrame(), 0);
        doc.m_systemName = "Studio \"A\"";
    }

    KryDownloadResult Run(std::vector<std::string> chosen, bool activate)
    {
        KryDownloadOptions options;
        options.controlPort = controlPort;
        // Targets are tried in the order given in `chosen`. The "3.1" comes back as the file's
        // fromDaventor value.
        return RunKryDownload(doc, *FindKryFrame(doc), chosen, activate, "3.1", nullptr, options);
    }

    // The local copy is written beside the profile, so it can be compared with what each server
    // stored.
    std::string Local() const { return ReadFile(sandbox.ProfilePath().parent_path() / "FrameConfig.tosk"); }
    static std::string Stored(const Target& t) { return ReadFile(t.root->Path() / "FrameConfig.tosk"); }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    std::vector<Target> targets;
    int controlPort = 0;
};

TEST_F(KryDownload, EveryTargetGetsTheExactFileAndIsAskedToReconfigure)
{
    Start(2, 2);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Successfully downloaded config and sent request to reconfigure");
    const KryDownloadResult result = Run({kAddresses[0], kAddresses[1]}, true);
    EXPECT_TRUE(result.reachedSummary);
    const std::string local = Local();
    EXPECT_EQ(local.rfind("################# DUMMY ###################\nobj Configsettings() {\n", 0), 0u);
    EXPECT_NE(local.find("\tfromDaventor = \"3.1\"\n"), std::string::npos);
    EXPECT_NE(local.find("\tobj KnownFrames() {\n"), std::string::npos);
    // A quote in the system name cannot end the value early.
    EXPECT_EQ(local.find("systemName = \"Studio \"A\"\"\n"), std::string::npos);
    for (const Target& t : targets) {
        EXPECT_EQ(Stored(t), local);
        // The link's own connect line comes first; then the poll once and the request.
        ASSERT_TRUE(t.control->WaitForLines(3, 2000));
        const std::vector<std::string> lines = t.control->Lines();
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{".#01\r", ".#12\r"}));
        EXPECT_EQ(t.control->CountLines(".#01"), 1);
    }
}

TEST_F(KryDownload, OneUnreachableTargetIsNamedWhileTheOthersComplete)
{
    // Address .2 answers the poll, .3 is served but silent, and .4 has no server. Results follow
    // the chosen order, so index 1 is .4 and index 2 is .3. The silent target still stores the
    // file but is never sent ".#12".
    Start(2, 1);
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectAny();
    const KryDownloadResult result = Run({kAddresses[0], kAddresses[2], kAddresses[1]}, true);
    ASSERT_EQ(result.targets.size(), 3u);
    EXPECT_TRUE(result.targets[0].reconfigured);
    EXPECT_FALSE(result.targets[1].sent);
    EXPECT_TRUE(result.targets[2].sent);
    EXPECT_FALSE(result.targets[2].reconfigured);
    EXPECT_EQ(Stored(targets[1]), Local());
    EXPECT_EQ(targets[1].control->CountLines(".#12"), 0);
    const std::string summary = prompts.Prompts().back().text;
    EXPECT_NE(summary.find("127.0.0.2: downloaded, reconfigure requested"), std::string::npos) << summary;
    EXPECT_NE(summary.find("127.0.0.4: not downloaded"), std::string::npos) << summary;
    EXPECT_NE(summary.find("127.0.0.3: downloaded, reconfigure request failed"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("s3cret"), std::string::npos);
}

TEST_F(KryDownload, SummariesWhenEveryFileArrived)
{
    // No target answers the poll. Without Activate the summary reports only the download; with it,
    // both addresses are named in one failure line.
    Start(2, 0);
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Successfully downloaded.\n");
        Run({kAddresses[0], kAddresses[1]}, false);
        // Without Activate no control connection is opened.
        EXPECT_EQ(targets[0].control->Connections(), 0);
    }
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Successfully downloaded.\n Error: Request reconfigure to 127.0.0.2,127.0.0.3 failed");
    Run({kAddresses[0], kAddresses[1]}, true);
}

TEST_F(KryDownload, NothingIsSentWhenTheModeLacksItsData)
{
    Start(1, 1);
    // Mode 15 has no route map data, so the download stops before the summary and no file reaches
    // the server.
    FindKryFrame(doc)->m_kryMapMode = 15;
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("route map of router mode 15");
    EXPECT_FALSE(Run({kAddresses[0]}, true).reachedSummary);
    EXPECT_FALSE(fs::exists(targets[0].root->Path() / "FrameConfig.tosk"));
}

TEST(KryDownloadTargets, FrameControllerAddressesAndTheFirstKryFrame)
{
    CDaventorDoc doc;
    // FindKryFrame returns null when there is no frame. Otherwise it returns the first frame with
    // type code 48, skipping other types and later frames of that type.
    EXPECT_EQ(FindKryFrame(doc), nullptr);
    doc.AddFrame()->m_typeCode = 1;
    CFrame* first = doc.AddFrame();
    first->m_typeCode = 48;
    doc.AddFrame()->m_typeCode = 48;
    EXPECT_EQ(FindKryFrame(doc), first);
}

} // namespace
