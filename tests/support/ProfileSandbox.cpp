/*
 * Points four environment variables (the profile, the settings store, XDG_CONFIG_HOME and HOME) at
 * paths in a fresh temporary folder for the sandbox's lifetime. The constructor creates only the
 * home folder and remembers each variable's old value, or its absence. The destructor puts those
 * values back. WriteProfile and ReadProfile work on the profile path alone.
 */
#include "support/ProfileSandbox.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fw;

namespace daventor_test {

namespace {
// An empty optional unsets the variable; a value always overwrites.
void SetVariable(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}
} // namespace

ProfileSandbox::ProfileSandbox()
    : m_profile(m_dir.File("Daventor.ini")), m_settings(m_dir.File("settings.ini")), m_home(m_dir.File("home"))
{
    std::filesystem::create_directory(m_home);
    const std::pair<const char*, std::filesystem::path> variables[] = {
        {"DAVENTOR_PROFILE", m_profile},
        {"DAVENTOR_SETTINGS", m_settings},
        {"XDG_CONFIG_HOME", m_dir.File("config")},
        {"HOME", m_home},
    };
    for (const auto& [name, value] : variables) {
        const char* old = std::getenv(name);
        // An unset variable is saved as nullopt, so the destructor unsets it instead of leaving it
        // set to an empty string.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        SetVariable(name, value.string());
    }
}

ProfileSandbox::~ProfileSandbox()
{
    // Restores in reverse order of setting.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        SetVariable(it->first, it->second);
}

void ProfileSandbox::WriteProfile(std::string_view text) const
{
    if (!fw::WriteTextFile(m_profile, text)) ADD_FAILURE() << "cannot write " << m_profile;
}

std::string ProfileSandbox::ReadProfile() const
{
    std::string bytes;
    // A missing or unreadable profile reads as "".
    if (!fw::ReadBinaryFile(m_profile, bytes)) return {};
    return bytes;
}

} // namespace daventor_test
