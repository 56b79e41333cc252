// The configuration password in the settings store: one-way, salted, and empty meaning none.
#include "link/options/ConfigPassword.h"

#include "framework/Settings.h"
#include "support/ProfileSandbox.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace fw;
using namespace links;
using namespace util;

using daventor_test::ProfileSandbox;

namespace {
std::string StoreBytes(const ProfileSandbox& sandbox)
{
    std::ifstream in(sandbox.SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ConfigPassword, WithoutAStoredValueEverythingPasses)
{
    ProfileSandbox sandbox;
    EXPECT_FALSE(links::password::IsSet());
    EXPECT_TRUE(links::password::Check(""));
    EXPECT_TRUE(links::password::Check("anything"));
}

TEST(ConfigPassword, StoredOneWayAndCheckedExactly)
{
    ProfileSandbox sandbox;
    ASSERT_TRUE(links::password::Store("Sesame42"));
    EXPECT_TRUE(links::password::IsSet());

    const std::string stored = ReadRegistryString("", "Password", "");
    EXPECT_EQ(stored.rfind("$argon2", 0), 0u) << stored;
    EXPECT_EQ(StoreBytes(sandbox).find("Sesame42"), std::string::npos);
    EXPECT_EQ(StoreBytes(sandbox).find("sesame42"), std::string::npos);

    EXPECT_TRUE(links::password::Check("Sesame42"));
    EXPECT_FALSE(links::password::Check("sesame42")); // letters keep their case
    EXPECT_FALSE(links::password::Check("Sesame4"));
    EXPECT_FALSE(links::password::Check(""));

    // The same password stored again gets a new salt.
    ASSERT_TRUE(links::password::Store("Sesame42"));
    EXPECT_NE(ReadRegistryString("", "Password", ""), stored);
    EXPECT_TRUE(links::password::Check("Sesame42"));
}

TEST(ConfigPassword, EmptyPasswordIsAPasswordAndForeignValuesNeverMatch)
{
    ProfileSandbox sandbox;
    ASSERT_TRUE(links::password::Store(""));
    EXPECT_TRUE(links::password::IsSet());
    EXPECT_TRUE(links::password::Check(""));
    EXPECT_FALSE(links::password::Check("x"));

    // A value that is not a hash of ours (hand-edited, or of another form) locks rather than opens.
    WriteRegistryString("", "Password", "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(links::password::Check("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(links::password::Check(""));
}
