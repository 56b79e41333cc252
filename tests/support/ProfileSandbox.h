#pragma once
// Points the program's profile file and settings store at files in a temporary folder for the life of a test
// (DAVENTOR_PROFILE, DAVENTOR_SETTINGS, and XDG_CONFIG_HOME so nothing reaches the real per-user folder), gives
// the test a home folder of its own (HOME, an empty folder that exists), and puts the previous environment back
// afterwards. Neither file exists until the test or the code writes it.

#include "support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace daventor_test {

class ProfileSandbox
{
public:
    ProfileSandbox();
    ~ProfileSandbox();
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    const std::filesystem::path& ProfilePath() const { return m_profile; }
    const std::filesystem::path& SettingsPath() const { return m_settings; }
    const TempDir& Dir() const { return m_dir; }
    const std::filesystem::path& Home() const { return m_home; }

    // Replaces the profile file with this text; each LF is stored as CR LF, as the program stores its lines.
    void WriteProfile(std::string_view text) const;
    // The profile file's bytes as stored ("" when it does not exist).
    std::string ReadProfile() const;

private:
    TempDir m_dir;
    std::filesystem::path m_profile;
    std::filesystem::path m_settings;
    std::filesystem::path m_home;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace daventor_test
