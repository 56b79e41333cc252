#pragma once
// A live update changes a running system controller without a full download: a fresh copy of the setup files is
// written beside the copy stored at the last download, the two are compared key by key, and only the changed keys
// are sent, followed by a commit.
//
// What is compared is exactly what the stored copy takes over afterwards: every section (the version stamp
// aside) of server.ini, settings.ini and every router and panel file, with whole key lists and whole values. The
// other files (users, schedule, binary panel images, name table, LCD mode lists) cannot travel as keys; their
// stored copies stay as they were, so the stored copy always describes what the controller holds.
//
// Differences file (text, CR LF on disk): one line ".&KEY,<tag>,<section>,<key>=<value>" per changed key, an
// emptied or removed key once with an empty value, then ".&COMMIT" and ".&DATABASE". Tags: "server",
// "settings", "Router%02X" and "Panel%02X".

#include "framework/Profile.h"

#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class IProgressBar;
}

namespace controller {

// One setup text file read as the controller reads it; a missing file reads as empty.
class SetupIniText
{
public:
    SetupIniText() = default;
    explicit SetupIniText(const std::string& path);

    // The first section of that name (names compare without regard to case), or null.
    const fw::ProfileSection* Find(const std::string& section) const;
    const std::vector<fw::ProfileSection>& Sections() const { return m_sections; }

private:
    std::vector<fw::ProfileSection> m_sections;
};

// Appends to `out` the key lines of one section that differ between the stored and the new file; gives their
// number.
int CompareIniSection(std::string& out, const std::string& tag, const SetupIniText& stored, const SetupIniText& fresh,
                      const std::string& section);

// 0 when both folders hold router and panel files of the same numbers; -1 a router file more or fewer, -2 a
// panel file more or fewer, -3 the same counts under other numbers.
int CheckSetupFileSets(const std::string& storedFolder, const std::string& newFolder);

// Writes the differences file and gives the number of key lines, or -1 .. -3 from the file-set check (nothing
// written), or -4 when the file cannot be written.
int WriteSetupDifferences(const std::string& storedFolder, const std::string& newFolder,
                          const std::string& differencesFile, links::IProgressBar* bar);

// After the controller took the differences: the compared files of the new folder replace their stored copies
// and the new folder goes. The document's change flags are cleared only when every file moved. Gives the number
// of files moved.
int ReplaceSetupFiles(model::CDaventorDoc& doc, const std::string& newFolder, const std::string& storedFolder);

} // namespace controller
