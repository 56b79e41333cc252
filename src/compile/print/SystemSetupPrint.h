#pragma once
// The system setup printout: header, notes, frames, panels, special interfaces, sources and destinations, as
// composed pages on a print device or as plain text lines.

#include "compile/print/PrintDevice.h"

#include <ctime>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace fw {
class Profile;
}

namespace compile::print {

// The sections and fonts of profile "Options" and the legend colours of "Panel Printout".
struct CPrintOptions
{
    bool frames = true, panels = true, interfaces = true, sources = false, destinations = false, connections = false,
         notes = false;
    std::string fontName = "Courier";
    int fontHeight = 12, fontWeight = 500, fontSize = 15;
    // Default, Source, Destination, Level, Lock; R, G, B each.
    int colours[5][3] = {};

    static constexpr const char* kColourGroups[5] = {"Default", "Source", "Destination", "Level", "Lock"};

    static CPrintOptions Load(const fw::Profile& profile);
    // The seven flags to "Options" and the fifteen colour values to "Panel Printout" (the font is written by the
    // font dialog on its own).
    void Save(fw::Profile& profile) const;
    void SaveFont(fw::Profile& profile) const;
};

// Everything of the run that does not come from the document.
struct SetupPrintJob
{
    CPrintOptions options;
    std::string programVersion = "1.00";
    std::time_t printedAt = 0;
    const fw::Profile* profile = nullptr; // protocol sections; null: the program's profile
};

// Prints on the device when it is given (only the lines of info.currentPage are drawn; the counting page sets
// info.lastPage), else appends the text lines (LF ends) to text.
void PrintSystemSetup(const model::CDaventorDoc& doc, const SetupPrintJob& job, PrintDevice* device, PrintInfo* info,
                      std::string* text);

// A local time in the 24-character form of the C library's time text, always with English names.
std::string StandardTimeText(std::time_t when);

// The EPROM version number of a generation.
int EpromVersion(float generation);

} // namespace compile::print

namespace compile::print {
// "&Save System Setup": asks for a text file and writes the printout into it (the job's options and clock).
bool SaveSystemSetupCommand(const model::CDaventorDoc& doc, const SetupPrintJob& job);
// The job of a run now: options from the program's profile, the program's version given by the caller.
SetupPrintJob MakeCurrentJob(const std::string& programVersion);
} // namespace compile::print
