/*
 * Checks the registry helpers against a settings file kept in a per-test profile sandbox. Reading
 * a missing number stores the default back, reading text never stores anything, and a value stored
 * as text reads as a missing number.
 */
#include "util/Registry.h"

#include "framework/Settings.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace util;

namespace {

TEST(RegistryTest, MissingNumberIsWrittenBackAsTheDefault)
{
    daventor_test::ProfileSandbox sandbox;
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 0), 0u);
    // Reading the settings file directly shows the default 0 was stored by the read itself.
    EXPECT_EQ(fw::Settings(sandbox.SettingsPath()).ReadNumber("", "ProtectConfiguration"), 0u);

    EXPECT_EQ(WriteRegistryDword("", "ProtectRouteStatus", 1), 1u);
    EXPECT_EQ(ReadRegistryDword("", "ProtectRouteStatus", 0), 1u);
    // A stored value wins over another default, and nothing is written over it.
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 7), 0u);
}

TEST(RegistryTest, TextIsNeverWrittenBackAndReadsWhole)
{
    daventor_test::ProfileSandbox sandbox;
    EXPECT_EQ(ReadRegistryString("", "Password", "none"), "none");
    EXPECT_FALSE(fw::Settings(sandbox.SettingsPath()).ReadText("", "Password"));

    // A 120-character value shows text comes back whole, not cut to a short buffer.
    const std::string hash(120, 'h');
    EXPECT_EQ(WriteRegistryString("", "Password", hash), hash);
    EXPECT_EQ(ReadRegistryString("", "Password", ""), hash);
    // An empty string is stored as a value, so the later read returns "" instead of the default
    // "none".
    EXPECT_EQ(WriteRegistryString("", "Password", ""), "");
    EXPECT_EQ(ReadRegistryString("", "Password", "none"), "");
}

TEST(RegistryTest, ValueOfTheOtherKindCountsAsMissing)
{
    daventor_test::ProfileSandbox sandbox;
    WriteRegistryString("", "ProtectConfiguration", "1");
    // "1" stored as text does not count as a number, so the number read gives its default 0.
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 0), 0u);
    EXPECT_EQ(fw::Settings(sandbox.SettingsPath()).ReadNumber("", "ProtectConfiguration"), 0u);
}

} // namespace
