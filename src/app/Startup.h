#pragma once
// Start-up decisions that need no window: the format version that saving writes, the three fonts' descriptions
// (completing the printing sections of the profile on the way), the file opened at start-up and the recent-file
// list.

#include <optional>
#include <string>
#include <vector>

namespace fw {
class Profile;
}

namespace app {

// The highest KLW format version this program reads and writes.
inline constexpr int kMaxKlwVersion = 53;

// A profile value outside 1..53 is taken as 53.
int ClampKlwVersion(int version);
// "Default"/"KLW Version", clamped.
int ReadKlwVersion(const fw::Profile& profile);

// What a font is made from; height follows the usual sign rule (negative: character height, positive: cell).
struct FontSpec
{
    std::string face;
    int height = 0;
    int weight = 500;
};

// "Default"/"Button Font", "Button Height".
FontSpec ReadButtonFontSpec(const fw::Profile& profile);
// Writes the missing "Panel Printout" keys with their defaults, then reads the panel printing font.
FontSpec CompletePanelPrintoutSection(fw::Profile& profile);
// Writes the missing "Options" keys with their defaults, then reads the printing font.
FontSpec CompletePrintingOptionsSection(fw::Profile& profile);

// The document opened at start-up: the first command-line argument when there is one, else the first recent
// file when "Default"/"Open Last File" is set; nothing otherwise.
std::optional<std::string> StartupDocumentPath(const std::vector<std::string>& arguments, const fw::Profile& profile);

// The folder of a path as the remembered-folder keys store it: the path cut before its last separator, the whole
// path when it has none.
std::string FolderOfPath(const std::string& path);

// The most recently used files, newest first, kept in "Recent File List"/"File1".."File4".
class RecentFileList
{
public:
    static constexpr int kSize = 4;

    void Load(const fw::Profile& profile);
    void Save(fw::Profile& profile) const;
    // Moves the path to the front (an equal entry is not repeated); the oldest drops off.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

} // namespace app
