/*
 * Tests which download road RunDownloadCommand and RunDownloadButton take for a router generation
 * and kry flag. RecordingRoads appends a name for each road call, so every test compares the order
 * of calls made. ScriptedPrompter supplies the answers to the questions each road asks, and the
 * settings live in a ProfileSandbox so that ProtectConfiguration can be read and set per test.
 */
#include "app/DownloadRoad.h"

#include "framework/Settings.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;
using namespace fw;

using daventor_test::ProfileSandbox;
using daventor_test::ScriptedPrompter;

namespace {

class RecordingRoads final : public app::DownloadRoads
{
public:
    // What the master poll returns: 1 leads to the router download, 2 to the controller manager,
    // and 0 ends the road after the poll.
    int master = 1;
    bool passwordOk = true;
    std::vector<std::string> calls;

    void DownloadLudrinSetup() override { calls.push_back("ludrin"); }
    void DownloadKryConfig() override { calls.push_back("kry"); }
    bool CheckPassword() override
    {
        calls.push_back("password");
        return passwordOk;
    }
    int FindMasterRoutingDevice() override
    {
        calls.push_back("poll");
        return master;
    }
    void DownloadToRouter() override { calls.push_back("router"); }
    void RunControllerManager() override { calls.push_back("manager"); }
};

using Calls = std::vector<std::string>;

} // namespace

// At generation ten the command and the button both ask the target question first; No makes no
// calls and Yes downloads the Ludrin setup.
TEST(DownloadRoad, GenerationTenAsksAndNoStopsBeforeAnythingElse)
{
    ProfileSandbox sandbox;
    fw::Settings settings(sandbox.SettingsPath());
    RecordingRoads roads;
    {
        ScriptedPrompter prompts;
        prompts.Expect("Download configuration to target?", fw::Answer::No);
        app::RunDownloadCommand({10.0f, false}, roads, settings);
    }
    EXPECT_TRUE(roads.calls.empty());
    // No settings read or written on that road.
    EXPECT_FALSE(std::filesystem::exists(sandbox.SettingsPath()));
    {
        ScriptedPrompter prompts;
        prompts.Expect("Download configuration to target?", fw::Answer::Yes);
        app::RunDownloadButton({10.0f, false}, roads, settings);
    }
    EXPECT_EQ(roads.calls, Calls{"ludrin"});
}

TEST(DownloadRoad, KrySystemGoesStraightToItsRoad)
{
    ProfileSandbox sandbox;
    fw::Settings settings(sandbox.SettingsPath());
    RecordingRoads roads;
    ScriptedPrompter prompts; // no question expected
    // A kry system gets the kry download from the command and from the button, with no question,
    // password or poll.
    app::RunDownloadCommand({9.0f, true}, roads, settings);
    app::RunDownloadButton({9.0f, true}, roads, settings);
    EXPECT_EQ(roads.calls, (Calls{"kry", "kry"}));
}

TEST(DownloadRoad, CommandChecksPasswordOnlyWhenProtected)
{
    ProfileSandbox sandbox;
    fw::Settings settings(sandbox.SettingsPath());
    ScriptedPrompter prompts;

    RecordingRoads open;
    app::RunDownloadCommand({8.0f, false}, open, settings);
    EXPECT_EQ(open.calls, (Calls{"poll", "router"}));
    // The missing value is written back as unprotected.
    EXPECT_EQ(settings.ReadNumber("", "ProtectConfiguration"), 0u);

    settings.WriteNumber("", "ProtectConfiguration", 1);
    RecordingRoads refused;
    refused.passwordOk = false;
    // A refused password ends the road before the poll; generation 7 takes the same road as 8.
    app::RunDownloadCommand({7.0f, false}, refused, settings);
    EXPECT_EQ(refused.calls, Calls{"password"});

    RecordingRoads controller;
    controller.master = 2;
    app::RunDownloadCommand({8.0f, false}, controller, settings);
    EXPECT_EQ(controller.calls, (Calls{"password", "poll", "manager"}));

    RecordingRoads noMaster;
    noMaster.master = 0;
    app::RunDownloadCommand({8.0f, false}, noMaster, settings);
    EXPECT_EQ(noMaster.calls, (Calls{"password", "poll"}));
}

// For a router master, the button polls, asks the router question, and on Yes runs the whole
// command, which checks the password and polls again before the router download.
TEST(DownloadRoad, ButtonConfirmsRouterThenRunsTheWholeCommand)
{
    ProfileSandbox sandbox;
    fw::Settings settings(sandbox.SettingsPath());
    settings.WriteNumber("", "ProtectConfiguration", 1);

    RecordingRoads yes;
    {
        ScriptedPrompter prompts;
        prompts.Expect("Download configuration to router?", fw::Answer::Yes);
        app::RunDownloadButton({8.0f, false}, yes, settings);
    }
    // The password is asked only after the question, and the master is polled twice.
    EXPECT_EQ(yes.calls, (Calls{"poll", "password", "poll", "router"}));

    RecordingRoads no;
    {
        ScriptedPrompter prompts;
        prompts.Expect("Download configuration to router?", fw::Answer::No);
        app::RunDownloadButton({8.0f, false}, no, settings);
    }
    // On No only the button's own poll has happened.
    EXPECT_EQ(no.calls, Calls{"poll"});
}

TEST(DownloadRoad, ButtonSendsControllerMasterToManagerAfterPassword)
{
    ProfileSandbox sandbox;
    fw::Settings settings(sandbox.SettingsPath());
    ScriptedPrompter prompts;

    RecordingRoads unprotected;
    unprotected.master = 2;
    // A controller master skips the router question: the button goes to the password check, when
    // protected, and then to the manager, with no second poll.
    app::RunDownloadButton({8.0f, false}, unprotected, settings);
    EXPECT_EQ(unprotected.calls, (Calls{"poll", "manager"}));

    settings.WriteNumber("", "ProtectConfiguration", 1);
    RecordingRoads cancelled;
    cancelled.master = 2;
    cancelled.passwordOk = false;
    app::RunDownloadButton({8.0f, false}, cancelled, settings);
    EXPECT_EQ(cancelled.calls, (Calls{"poll", "password"}));
}
