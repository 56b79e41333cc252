/*
 * Answers version-information queries from a fixed table of key and value pairs compiled into the
 * program. Each lookup scans the table for an exact key match and returns the caller's default
 * when no key matches. GetProgramFileVersion asks for "FileVersion", so its "1.00" default appears
 * only if that key is absent from the table.
 */
#include "app/Version.h"

#include <string_view>

namespace {

struct VersionValue
{
    std::string_view key;
    std::string_view value;
};

// Kept in step with the project version of the build.
constexpr VersionValue kVersionTable[] = {
    {"CompanyName", "Helmor"},
    {"FileDescription", "Helmor System Configuration Editor"},
    {"FileVersion", "1.0.35"},
    {"InternalName", "Daventor"},
    {"LegalCopyright", "Copyright (C) Helmor"},
    {"OriginalFilename", "daventor"},
    {"ProductName", "Daventor"},
    {"ProductVersion", "1.0.35"},
};

} // namespace

std::string GetVersionInfoString(const std::string& key, const std::string& def)
{
    for (const auto& entry : kVersionTable)
        if (entry.key == key) return std::string(entry.value);
    return def;
}

std::string GetProgramFileVersion()
{
    return GetVersionInfoString("FileVersion", "1.00");
}
