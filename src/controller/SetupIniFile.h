#pragma once
// One text file of a controller setup folder, read once and then looked up the way the profile reads a file:
// section and key names compare without regard to case, the first section and the first key of a name win, a
// text read gives the default only when the key is missing, and an integer read takes the signed number at the
// start of the value (the default when there is none).
//
// Setup files read back from a controller are untrusted: a file larger than kMaxFileSize is refused, and values
// are kept whole (no buffer cuts a long salvo or source line).

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace controller {

class CSetupIniFile
{
public:
    static constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;

    // False (with the reason in `error`) when the file cannot be read or is too large.
    bool Load(const std::filesystem::path& path, std::string& error);
    // The text of a file held in memory.
    void Parse(const std::string& text);

    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
    int GetInt(const std::string& section, const std::string& key, int def) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    // The keys of a section with their values, in file order (empty when the section is missing).
    const std::vector<std::pair<std::string, std::string>>& Keys(const std::string& section) const;

private:
    struct Section
    {
        std::vector<std::pair<std::string, std::string>> keys;
        std::unordered_map<std::string, std::size_t> index; // lower-case key -> position in keys
    };
    const std::string* Find(const std::string& section, const std::string& key) const;

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index; // lower-case section name -> position in m_sections
};

} // namespace controller
