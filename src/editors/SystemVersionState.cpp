/*
 * Maps the controller choice to a generation number, a limits text and the Advanced Frame flag,
 * and can store that generation as the profile's default. Open resets the choice to BrintelE at
 * generation 10 and runs Update, which is run again after each control change. ChangeDefault
 * writes the integer that DefaultGeneration works out, which matches the float that Update stores.
 */
#include "editors/SystemVersionState.h"

#include "framework/Profile.h"

using namespace fw;

namespace editors {

namespace {
// Indexed by routerVersionIndex in the combo's order, so entry 0 goes with "7.00" and entry 4 with
// "3.00".
const char* const kRouterLimits[] = {
    "480 Sources,\n480 Destinations,\n8 Control Levels", "240 Sources,\n240 Destinations,\n8 Control Levels",
    "160 Sources,\n160 Destinations,\n8 Control Levels", "80 Sources,\n80 Destinations,\n8 Control Levels",
    "32 Sources,\n32 Destinations\n4 Control Levels"};
const char* const kControllerLimits = "2048 Sources,\n2048 Destinations,\n16 Control Levels";
} // namespace

void SystemVersionState::Open()
{
    generation = 10.0f;
    choice = SystemChoice::BrintelE;
    Update();
}

void SystemVersionState::Update()
{
    switch (choice) {
    case SystemChoice::Router:
        // An index outside 0..4 (-1 when nothing is picked) leaves generation and limits as they
        // were. Example: index 2 ("5.00") gives 7 - 2 = 5.
        if (routerVersionIndex >= 0 && routerVersionIndex < 5) {
            generation = static_cast<float>(7 - routerVersionIndex);
            limits = kRouterLimits[routerVersionIndex];
        }
        break;
    case SystemChoice::Ordel:
        generation = 8.0f;
        limits = kControllerLimits;
        // Each controller choice forces Advanced Frame on; the router choice leaves the flag as
        // the user set it.
        advancedFrame = 1;
        break;
    case SystemChoice::KryFcSc:
        generation = 9.0f;
        limits = kControllerLimits;
        advancedFrame = 1;
        break;
    case SystemChoice::BrintelE:
        generation = 10.0f;
        limits = kControllerLimits;
        advancedFrame = 1;
        break;
    }
}

int SystemVersionState::DefaultGeneration() const
{
    switch (choice) {
    case SystemChoice::Router:
        return routerVersionIndex >= 0 && routerVersionIndex < 5 ? 7 - routerVersionIndex : -1;
    case SystemChoice::Ordel:
        return 8;
    case SystemChoice::KryFcSc:
        return 9;
    case SystemChoice::BrintelE:
        return 10;
    }
    return -1;
}

bool SystemVersionState::ChangeDefault() const
{
    const int g = DefaultGeneration();
    // A router choice with no version selected leaves the profile untouched.
    if (g < 0) return false;
    fw::Profile& profile = fw::Profile::Default();
    profile.WriteInt("Default", "HVersion", g);
    profile.WriteInt("Default", "Advanced Frame", advancedFrame);
    return true;
}

} // namespace editors
