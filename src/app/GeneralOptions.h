#pragma once
// The program-wide preferences of the "Daventor General Options" dialog, as kept in the profile.

#include <string>

namespace fw {
class Profile;
}

namespace app {

struct GeneralOptions
{
    bool openLastFile = false;
    bool checkDuplicateOutputs = true;
    bool lockNameChanges = true;
    bool allowPanelRemap = false;
    // 0 classic, 1 destination grid of 256, 2 destination grid of 140 with controls; other values are kept as
    // read (the dialog shows no selection for them).
    int routeStatus = 0;

    std::string openFolder;     // "Open File"
    std::string saveFolder;     // "Save File"
    std::string asmFolder;      // "Save ASM File"
    std::string csvFolder;      // "Save CSV File"
    std::string binFolder;      // "Save BIN File"
    std::string hexFolder;      // "Save HEX File"
    std::string ludrinFolder;   // "BrintelE Folder"
    std::string diagnosticsLog; // "Save Diagnostics Log"
};

GeneralOptions LoadGeneralOptions(const fw::Profile& profile);
// Writes every value, in the order the program has always written them.
void SaveGeneralOptions(fw::Profile& profile, const GeneralOptions& options);

} // namespace app
