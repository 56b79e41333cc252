/*
 * Chooses a download road from the target's generation and Kry flag and from the master device
 * that the roads report. RunTargetRoads takes generation 10 and Kry systems first and ends the
 * choice there. Otherwise the optional password, set through IsConfigurationProtected, guards the
 * router download and the controller manager.
 */
#include "app/DownloadRoad.h"

#include "framework/Prompt.h"
#include "framework/Settings.h"

using namespace fw;

namespace app {

namespace {

// The codes FindMasterRoutingDevice returns; any other value is a failure it has already reported.
constexpr int kMasterRouter = 1;
constexpr int kMasterController = 2;

// Generation-10 and Kry systems have their own roads; true when one of them took the command.
bool RunTargetRoads(const DownloadTarget& target, DownloadRoads& roads)
{
    // Generation 10 returns true even when the answer is No, so no other road runs. The Kry flag
    // is only looked at below generation 10.
    if (target.generation == 10.0f) {
        if (fw::MessageBox("Download configuration to target?", fw::Buttons::YesNo, fw::Icon::Question) ==
            fw::Answer::Yes)
            roads.DownloadLudrinSetup();
        return true;
    }
    if (target.krySystem) {
        roads.DownloadKryConfig();
        return true;
    }
    return false;
}

bool PasswordPassed(DownloadRoads& roads, fw::Settings& settings)
{
    return !IsConfigurationProtected(settings) || roads.CheckPassword();
}

} // namespace

bool IsConfigurationProtected(fw::Settings& settings)
{
    // A missing setting is written as 0, so it exists afterwards; only exactly 1 protects, and a
    // value such as 2 reads as unprotected.
    auto value = settings.ReadNumber("", "ProtectConfiguration");
    if (!value) {
        settings.WriteNumber("", "ProtectConfiguration", 0);
        return false;
    }
    return *value == 1;
}

void RunDownloadCommand(const DownloadTarget& target, DownloadRoads& roads, fw::Settings& settings)
{
    if (RunTargetRoads(target, roads)) return;
    // The password is checked before the master is polled, so a refused password never polls the
    // device.
    if (!PasswordPassed(roads, settings)) return;
    switch (roads.FindMasterRoutingDevice()) {
    case kMasterRouter:
        roads.DownloadToRouter();
        break;
    case kMasterController:
        roads.RunControllerManager();
        break;
    default:
        break;
    }
}

void RunDownloadButton(const DownloadTarget& target, DownloadRoads& roads, fw::Settings& settings)
{
    if (RunTargetRoads(target, roads)) return;
    switch (roads.FindMasterRoutingDevice()) {
    case kMasterRouter:
        // A Yes reruns RunDownloadCommand from the start, so the target roads and the master poll
        // run a second time, and the password is checked there.
        if (fw::MessageBox("Download configuration to router?", fw::Buttons::YesNo, fw::Icon::Question) ==
            fw::Answer::Yes)
            RunDownloadCommand(target, roads, settings);
        break;
    case kMasterController:
        if (PasswordPassed(roads, settings)) roads.RunControllerManager();
        break;
    default:
        break;
    }
}

} // namespace app
