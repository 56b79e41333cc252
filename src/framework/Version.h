#pragma once
// The program's own version table. Outputs and printouts stamp "FileVersion" into their headers. The version is
// the build's project version, written into the table when the build is configured.

#include <string>

namespace fw {

// Text of one value of the version table; def when the table holds no such value.
std::string GetVersionInfoString(const std::string& key, const std::string& def);
// "FileVersion", "1.00" when missing.
std::string GetProgramFileVersion();

// The build number shown by the about box and the splash window: the last part of the project version.
extern const char* const kBuildNumber;
// Shown when the table has no "LegalCopyright".
inline constexpr const char* kDefaultLegalNotice = "Copyright (C) Helmor. All rights reserved.";

} // namespace fw
