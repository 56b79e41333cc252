#pragma once
// The program's profile file (Daventor.ini) with the semantics the program was written against: section and key
// names compare without regard to case, the first occurrence of a section or key wins, a string read gives the
// default only when the key is missing (an empty value is a value), an integer read takes the signed decimal
// number at the start of the value, writes create the section and key in place and keep everything else, and
// nothing is cached: every read reads the file again. Lines are stored with CR LF.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// One section of profile text: its name, its lines as written (comments and blank lines included, no line ends)
// and its keys with their values (first occurrence of each key).
struct ProfileSection
{
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> keys;
};

class Profile
{
public:
    explicit Profile(std::filesystem::path path);

    // The program's own profile: $DAVENTOR_PROFILE when set; else the one DefaultPathIn finds for the per-user
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config) and the program's folder.
    static Profile& Default();
    static std::filesystem::path DefaultPath();
    // The first of these that exists: Daventor/Daventor.ini in the user's folder (beside the settings store),
    // Daventor.ini directly in it (where earlier versions kept it), Daventor.ini beside the program (a site-wide
    // set-up); when none does, Daventor/Daventor.ini in the user's folder, where a new profile is written. Without
    // a user's folder, beside the program.
    static std::filesystem::path DefaultPathIn(const std::filesystem::path& userFolder,
                                               const std::filesystem::path& programFolder);

    const std::filesystem::path& Path() const { return m_path; }

    // A section or key name as the profile reads it back: the blanks and tabs around it are not part of it.
    static std::string TrimName(std::string_view name);
    // A value as an integer read takes it: the signed decimal number at its start, `def` when there is none.
    static int ParseInt(std::string_view value, int def);

    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    int GetInt(const std::string& section, const std::string& key, int def) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool HasKey(const std::string& section, const std::string& key) const;
    // Removes one key, or (empty key) the whole section.
    bool Delete(const std::string& section, const std::string& key = {});

    // The keys of a section with their values, in file order (first occurrence of each key).
    std::vector<std::pair<std::string, std::string>> GetSection(const std::string& section) const;
    std::vector<std::string> GetSectionNames() const;

    // Profile text read the way the file is read; lines before the first section header belong to no section.
    static std::vector<ProfileSection> ParseSections(std::string_view text);
    // Appends, in one write, each of these sections whose name the file does not hold yet; a section already there
    // is left exactly as it is. False when the write failed (the file is then unchanged).
    bool AddMissingSections(const std::vector<const ProfileSection*>& sections);
    // A line telling the user which section of which file is missing, for messages about an empty list.
    std::string MissingSectionText(const std::string& section) const;

private:
    std::filesystem::path m_path;
};

} // namespace fw
