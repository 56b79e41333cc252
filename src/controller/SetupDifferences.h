#pragma once
// A live update changes a running system controller without a full download: a fresh copy of the setup files is
// written beside the copy stored at the last download, the parts the editors marked as changed are compared key
// by key, and only the changed keys are sent, followed by a commit.
//
// What travels as keys: in server.ini "Salvos", "RouteBarring" and "Port1" to "Port10" always, "ControlLevels",
// "SourceDefinitions" and "DestinationDefinitions" when their change flag is set, "PhysicalInputs" when the
// physical inputs or the sources are marked; in settings.ini "General"; for every device address marked as
// changed, "RouterSplit5" to "RouterSplit1" and "General" of its router file (an address of a frame) and
// "PanelDefinition" and "General" of its panel file.
//
// Everything else in those files (tie-lines, trigger salvos, special route mappings, user definitions, router
// splits from the sixth on, port configuration), users.ini, the E-series panel images and the name table cannot
// go live, and a live section whose change flag is not set is not sent. Such a change is reported as needing a
// full download, and the stored copy keeps what it had (it holds what the controller holds), so the next live
// update still finds it.
//
// Differences file (text, CR LF on disk): one line ".&KEY,<tag>,<section>,<key>=<value>" per changed key, an
// emptied or removed key once with an empty value, then ".&COMMIT" and ".&DATABASE". Tags: "server",
// "settings", "Router%02X" and "Panel%02X". Values are compared and sent whole: a long salvo line must not reach
// the controller cut short.

#include "framework/Profile.h"

#include <string>
#include <string_view>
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
    static SetupIniText FromText(std::string_view text);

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

// Writes the differences file for what the document's change flags mark and gives the number of key lines, or
// -1 .. -3 from the file-set check (nothing written), or -4 when the file cannot be written. The number of
// server.ini lines becomes the document's change count. `fullDownload`, when given, receives the changes that
// are not sent, each described once.
int WriteSetupDifferences(model::CDaventorDoc& doc, const std::string& storedFolder, const std::string& newFolder,
                          const std::string& differencesFile, links::IProgressBar* bar,
                          std::vector<std::string>* fullDownload = nullptr);

// The changes between the stored and the new setup files that a live update with the document's change flags
// does not send, each described once ("tie-lines", "port configuration", "users", "the name table", ...).
std::vector<std::string> ChangesNeedingFullDownload(const model::CDaventorDoc& doc, const std::string& storedFolder,
                                                    const std::string& newFolder);

// What the user is told about such changes.
std::string FullDownloadText(const std::vector<std::string>& changes);

// After the controller took the differences: every file of the new folder replaces its stored copy (one rename
// each), except that what was not sent stays as the stored copy had it (a binary file that differs is not taken
// at all); stored files the new set no longer has stay, and the new folder goes when it is empty. A change flag is
// cleared when the stored copy now holds what it marked: the section flags with server.ini, an address flag with
// all of that address's files. Gives the number of files moved.
int ReplaceSetupFiles(model::CDaventorDoc& doc, const std::string& newFolder, const std::string& storedFolder);

} // namespace controller
