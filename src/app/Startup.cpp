/*
 * Reads the start-up settings from the profile: the clamped KLW format version, the font
 * descriptions, the document to open first and the recent-file list. The two printing sections are
 * completed first, by writing a default for each key that still reads as its marker value, and the
 * font is then read back from them. RecentFileList holds at most kSize distinct non-empty paths,
 * newest first. Load, Add and Remove keep that rule, and Save mirrors the list into File1..File4.
 */
#include "app/Startup.h"

#include "framework/Profile.h"

#include <algorithm>

using namespace fw;

namespace app {

int ClampKlwVersion(int version)
{
    // For example, 0, -3 and 54 all become 53, while 12 and 53 stay as they are.
    return (version > kMaxKlwVersion || version < 1) ? kMaxKlwVersion : version;
}

int ReadKlwVersion(const fw::Profile& profile)
{
    return ClampKlwVersion(profile.GetInt("Default", "KLW Version", kMaxKlwVersion));
}

FontSpec ReadButtonFontSpec(const fw::Profile& profile)
{
    FontSpec spec;
    spec.face = profile.GetString("Default", "Button Font", "Arial");
    spec.height = profile.GetInt("Default", "Button Height", 14);
    // The weight is fixed here and not read from the profile.
    spec.weight = 500;
    return spec;
}

namespace {

// A key counts as missing when it reads as its marker default; only then is the real default written, so a
// value the user set (even to the default's twin, such as an "Inter Row Spacing" of 0) is kept.
void CompleteString(fw::Profile& profile, const char* section, const char* key, const char* value)
{
    // A value actually stored as the text "NULL" also counts as missing and is overwritten.
    if (profile.GetString(section, key, "NULL") == "NULL") profile.WriteString(section, key, value);
}

void CompleteInt(fw::Profile& profile, const char* section, const char* key, int marker, int value)
{
    // A stored value equal to the marker is replaced. For example, a "Weight" of 0 becomes 500,
    // and an "Inter Row Spacing" of -1 becomes 0.
    if (profile.GetInt(section, key, marker) == marker) profile.WriteInt(section, key, value);
}

} // namespace

FontSpec CompletePanelPrintoutSection(fw::Profile& profile)
{
    const char* section = "Panel Printout";
    CompleteString(profile, section, "Font", "Arial");
    CompleteInt(profile, section, "Weight", 0, 500);
    CompleteInt(profile, section, "Height", 0, -13);
    CompleteInt(profile, section, "Size", 0, 100);
    // This key uses -1 as its marker because 0 is its real default, which the 0 marker used for
    // the other keys could not tell apart from a missing key.
    CompleteInt(profile, section, "Inter Row Spacing", -1, 0);

    FontSpec spec;
    // These reads come after completion, so on a fresh profile the height is -13, not the 14
    // fallback.
    spec.height = profile.GetInt(section, "Height", 14);
    spec.weight = profile.GetInt(section, "Weight", 500);
    spec.face = profile.GetString(section, "Font", "Arial");
    return spec;
}

FontSpec CompletePrintingOptionsSection(fw::Profile& profile)
{
    const char* section = "Options";
    CompleteString(profile, section, "Font", "Courier");
    CompleteInt(profile, section, "Weight", 0, 500);
    CompleteInt(profile, section, "Height", 0, -12);
    CompleteInt(profile, section, "Size", 0, 100);

    FontSpec spec;
    spec.height = profile.GetInt(section, "Height", 12);
    spec.weight = profile.GetInt(section, "Weight", 500);
    spec.face = profile.GetString(section, "Font", "Courier");
    return spec;
}

std::optional<std::string> StartupDocumentPath(const std::vector<std::string>& arguments, const fw::Profile& profile)
{
    // Only the first argument names the file: taking the whole command line as one path breaks quoted paths and
    // lets any later argument change which file is opened.
    if (!arguments.empty() && !arguments.front().empty()) return arguments.front();
    // An empty first argument falls through to here, just like no argument at all.
    if (profile.GetInt("Default", "Open Last File", 0) != 0) {
        // File1 is read straight from the profile, not through RecentFileList.
        std::string last = profile.GetString("Recent File List", "File1", "");
        if (!last.empty()) return last;
    }
    return std::nullopt;
}

std::string FolderOfPath(const std::string& path)
{
    // Either slash counts as a separator. "C:\a\b.klw" gives "C:\a", "b.klw" gives "b.klw", and
    // "/x" gives an empty string.
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(0, cut);
}

void RecentFileList::Load(const fw::Profile& profile)
{
    m_entries.clear();
    for (int i = 1; i <= kSize; ++i) {
        std::string entry = profile.GetString("Recent File List", "File" + std::to_string(i), "");
        // Blank keys and repeated paths are skipped, so a gap closes up. With File1 empty and
        // File2 "a", the list is ["a"], and the next Save writes "a" to File1.
        if (!entry.empty() && std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end())
            m_entries.push_back(entry);
    }
}

void RecentFileList::Save(fw::Profile& profile) const
{
    for (int i = 1; i <= kSize; ++i) {
        std::string key = "File" + std::to_string(i);
        // Key slots past the list's end are deleted only if they exist, so shrinking the list
        // leaves no stale File keys behind.
        if (i <= static_cast<int>(m_entries.size()))
            profile.WriteString("Recent File List", key, m_entries[i - 1]);
        else if (profile.HasKey("Recent File List", key))
            profile.Delete("Recent File List", key);
    }
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty()) return;
    // The earlier copy is removed first, so re-adding an existing path moves it to the front
    // instead of repeating it. resize then drops the oldest entries at the back.
    Remove(path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<size_t>(kSize)) m_entries.resize(kSize);
}

void RecentFileList::Remove(const std::string& path)
{
    // Paths match only when they are exactly equal. A difference in letter case or in slash
    // direction counts as a different path.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
}

} // namespace app
