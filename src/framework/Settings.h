#pragma once
// The per-user settings store that stands in for the registry key "Software\Helmor\Daventor\": named values,
// each a 32-bit number or a text, kept in a small file in the per-user configuration folder
// ($DAVENTOR_SETTINGS overrides its path). Values keep the names and kinds the program has always used.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fw {

class Settings
{
public:
    explicit Settings(std::filesystem::path path);
    // $DAVENTOR_SETTINGS when set; else Daventor/settings.ini in the per-user configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config). The file is created readable by its owner only.
    static Settings& Default();
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return m_path; }

    // Nothing when the store cannot be read, the value is missing or has the other kind.
    std::optional<uint32_t> ReadNumber(const std::string& section, const std::string& name) const;
    std::optional<std::string> ReadText(const std::string& section, const std::string& name) const;
    // False when the store cannot be written.
    bool WriteNumber(const std::string& section, const std::string& name, uint32_t value);
    bool WriteText(const std::string& section, const std::string& name, const std::string& value);
    bool Remove(const std::string& section, const std::string& name);

private:
    std::filesystem::path m_path;
};

} // namespace fw
