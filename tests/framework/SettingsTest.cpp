/*
 * Tests fw::Settings, a store of typed values in one file. Numbers are written as "dword:" with
 * eight upper-case hex digits and text in quotes with escapes, all under a fixed bracketed header
 * for the root section. Names compare without case, and reading a value as the other kind or
 * reading a damaged line gives an empty optional. The file is kept at mode 0600, and DefaultPath
 * comes from DAVENTOR_SETTINGS or else XDG_CONFIG_HOME.
 */
#include "framework/Settings.h"

#include "support/ProfileSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace fw;

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test
{
protected:
    std::string Get() const { return m_tmp.Read("settings.ini"); }

    daventor_test::TempDir m_tmp;
    const fs::path m_dir = m_tmp.Path();
    const fs::path m_path = m_tmp.File("settings.ini");
};

TEST_F(SettingsTest, ValuesKeepNameAndKind)
{
    fw::Settings s(m_path);
    EXPECT_FALSE(s.ReadNumber("", "ProtectConfiguration"));
    ASSERT_TRUE(s.WriteNumber("", "ProtectConfiguration", 1));
    // 0xFFFFFFFF shows the full unsigned 32-bit range is kept.
    ASSERT_TRUE(s.WriteNumber("", "Big", 0xFFFFFFFFu));
    ASSERT_TRUE(s.WriteText("", "Password", "secret"));

    EXPECT_EQ(s.ReadNumber("", "protectconfiguration"), 1u);
    EXPECT_EQ(s.ReadNumber("", "Big"), 0xFFFFFFFFu);
    EXPECT_EQ(s.ReadText("", "PASSWORD"), "secret");
    // The other kind reads as nothing.
    EXPECT_FALSE(s.ReadText("", "ProtectConfiguration"));
    EXPECT_FALSE(s.ReadNumber("", "Password"));
    // Sections are separate keys.
    EXPECT_FALSE(s.ReadNumber("Sub", "ProtectConfiguration"));

    // Values appear in write order, and 1 is padded to 00000001.
    EXPECT_EQ(Get(), "[Software\\Helmor\\Daventor\\]\r\nProtectConfiguration=dword:00000001\r\n"
                     "Big=dword:FFFFFFFF\r\nPassword=\"secret\"\r\n");

    ASSERT_TRUE(s.Remove("", "Password"));
    EXPECT_FALSE(s.ReadText("", "Password"));
}

TEST_F(SettingsTest, StoreIsPrivateToItsOwner)
{
    fw::Settings s(m_path);
    ASSERT_TRUE(s.WriteText("", "Password", "hash"));
    ASSERT_TRUE(s.WriteNumber("", "ProtectConfiguration", 0));
    // The mode is exactly owner read and write after each write.
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsTest, AnyTextReadsBackUnchanged)
{
    fw::Settings s(m_path);
    // The texts cover quotes, backslashes, CR, LF, tab, bytes below 0x20 and above 0x7F, and a
    // literal backslash-x; each must read back unchanged.
    const std::string texts[] = {"",
                                 "  padded  ",
                                 "a\"b\\c",
                                 "line\r\nbreak\t",
                                 std::string("\x01\x7F\xE9", 3),
                                 "\\x4",
                                 "$argon2id$v=19$m=65536,t=2,p=1$abc"};
    for (const auto& t : texts) {
        ASSERT_TRUE(s.WriteText("", "V", t));
        EXPECT_EQ(s.ReadText("", "V"), t);
    }
}

TEST_F(SettingsTest, DamagedValuesReadAsMissing)
{
    // N has only two hex digits, M has no kind marker, T has no closing quote, U has an unknown
    // escape and W an escape cut short; each reads as missing.
    m_tmp.Write("settings.ini", "[Software\\Helmor\\Daventor\\]\r\nN=dword:12\r\nM=7\r\n"
                                "T=\"open\r\nU=\"bad\\q\"\r\nW=\"cut\\x4\"\r\n");
    fw::Settings s(m_path);
    for (const char* name : {"N", "M"})
        EXPECT_FALSE(s.ReadNumber("", name)) << name;
    for (const char* name : {"T", "U", "W", "M"})
        EXPECT_FALSE(s.ReadText("", name)) << name;
}

TEST_F(SettingsTest, EnvironmentChoosesThePath)
{
    daventor_test::ProfileSandbox sandbox; // puts the environment back afterwards
    ::setenv("DAVENTOR_SETTINGS", m_path.c_str(), 1);
    EXPECT_EQ(fw::Settings::DefaultPath(), m_path);
    ASSERT_TRUE(fw::Settings::Default().WriteNumber("", "ProtectRouteStatus", 3));
    EXPECT_EQ(fw::Settings(m_path).ReadNumber("", "ProtectRouteStatus"), 3u);

    ::unsetenv("DAVENTOR_SETTINGS");
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    // Without the override the file lives in XDG_CONFIG_HOME/Daventor.
    EXPECT_EQ(fw::Settings::DefaultPath(), m_dir / "Daventor" / "settings.ini");
}

} // namespace
