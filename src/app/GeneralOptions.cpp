/*
 * Reads the general options from the profile into a GeneralOptions value and writes them back, key
 * by key, under the "Default" and "File Paths" sections. Flags are stored as integers 0 or 1. Each
 * read falls back to the same value as the struct's own initialiser, so a missing key gives the
 * same option as a default-constructed GeneralOptions. Load and Save use the same section and key
 * for each field, so saving and then loading gives back the fields as they were, except that flags
 * come back as plain true or false.
 */
#include "app/GeneralOptions.h"

#include "framework/Profile.h"

using namespace fw;

namespace app {

GeneralOptions LoadGeneralOptions(const fw::Profile& profile)
{
    GeneralOptions o;
    // Any nonzero stored integer counts as set. Save writes 1, so a stored 5 reads as true and is
    // saved back as 1.
    o.openLastFile = profile.GetInt("Default", "Open Last File", 0) != 0;
    o.openFolder = profile.GetString("File Paths", "Open File", "");
    o.saveFolder = profile.GetString("File Paths", "Save File", "");
    o.asmFolder = profile.GetString("File Paths", "Save ASM File", "");
    o.csvFolder = profile.GetString("File Paths", "Save CSV File", "");
    o.binFolder = profile.GetString("File Paths", "Save BIN File", "");
    o.hexFolder = profile.GetString("File Paths", "Save HEX File", "");
    o.diagnosticsLog = profile.GetString("File Paths", "Save Diagnostics Log", "");
    o.ludrinFolder = profile.GetString("File Paths", "BrintelE Folder", "");
    o.checkDuplicateOutputs = profile.GetInt("Default", "Check Duplicate Outputs", 1) != 0;
    o.lockNameChanges = profile.GetInt("Default", "Lock Name Changes", 1) != 0;
    o.allowPanelRemap = profile.GetInt("Default", "Allow Panel Remap", 0) != 0;
    // No range check is made here. A stored 7 stays 7 in the struct and is written back as 7 by
    // SaveGeneralOptions.
    o.routeStatus = profile.GetInt("Default", "Route Status", 0);
    return o;
}

void SaveGeneralOptions(fw::Profile& profile, const GeneralOptions& o)
{
    profile.WriteInt("Default", "Open Last File", o.openLastFile ? 1 : 0);
    profile.WriteString("File Paths", "Open File", o.openFolder);
    profile.WriteString("File Paths", "Save File", o.saveFolder);
    profile.WriteString("File Paths", "Save ASM File", o.asmFolder);
    profile.WriteString("File Paths", "Save CSV File", o.csvFolder);
    profile.WriteString("File Paths", "Save BIN File", o.binFolder);
    profile.WriteString("File Paths", "Save HEX File", o.hexFolder);
    profile.WriteString("File Paths", "BrintelE Folder", o.ludrinFolder);
    // This writes the same pair that LoadGeneralOptions reads into diagnosticsLog. Only the order
    // of the writes differs from the order of the reads.
    profile.WriteString("File Paths", "Save Diagnostics Log", o.diagnosticsLog);
    profile.WriteInt("Default", "Check Duplicate Outputs", o.checkDuplicateOutputs ? 1 : 0);
    profile.WriteInt("Default", "Lock Name Changes", o.lockNameChanges ? 1 : 0);
    profile.WriteInt("Default", "Allow Panel Remap", o.allowPanelRemap ? 1 : 0);
    profile.WriteInt("Default", "Route Status", o.routeStatus);
}

} // namespace app
