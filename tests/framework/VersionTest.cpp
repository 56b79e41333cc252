#include "framework/Version.h"

#include <gtest/gtest.h>

#include <string>

using namespace fw;

TEST(VersionTable, KnownAndMissingValues)
{
    EXPECT_FALSE(GetProgramFileVersion().empty());
    EXPECT_NE(GetProgramFileVersion(), "1.00"); // the table holds one
    EXPECT_EQ(GetVersionInfoString("NoSuchValue", "fallback"), "fallback");
    EXPECT_FALSE(GetVersionInfoString("LegalCopyright", "").empty());
}

TEST(VersionTable, FollowsTheBuildNumber)
{
    // The build number is the last part of the version, both written from the one project version.
    const std::string version = GetProgramFileVersion();
    EXPECT_EQ(version.substr(version.rfind('.') + 1), kBuildNumber);
    EXPECT_EQ(GetVersionInfoString("ProductVersion", ""), version);
}
