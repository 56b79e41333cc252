/*
 * Loads the optional Kry hardware data file. It checks which route map and Crolt table sections
 * are present, parses each one with the comma-number parser, and keeps a valid section as a filled
 * optional. An invalid section becomes an empty optional plus a problem text. The section-name
 * helpers and the mapping from link number to slot are also used by KryCroltTable in the map code.
 */
#include "families/KryData.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "framework/Profile.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// Converts an index already known to be non-negative to the unsigned type that std::array indexing
// takes.
size_t U(int i)
{
    return static_cast<size_t>(i);
}

// Splits "a,b,c" into numbers; false when a part is not a plain decimal number in 0..65535.
bool ParseNumbers(const std::string& text, std::vector<int>& out)
{
    out.clear();
    size_t pos = 0;
    // Parts are taken between commas up to the end of the text. An empty part fails, so an empty
    // text or a trailing comma as in "1," fails too, and out then keeps the numbers parsed before
    // the failure.
    while (pos <= text.size()) {
        const size_t comma = text.find(',', pos);
        const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Only spaces and tabs are trimmed, so " 12\t" gives 12.
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        if (b == std::string::npos) return false;
        const std::string digits = part.substr(b, e - b + 1);
        // The five-digit limit keeps stoi from overflowing; 65536 to 99999 then fail the check
        // below.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int value = std::stoi(digits);
        if (value > 65535) return false;
        out.push_back(value);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

std::optional<KryRouteRows> ReadRouteMap(const fw::Profile& file, const std::string& section, std::string& problem)
{
    // Every pair starts as KryPathPair{}, both halves 65535, so any triple the section omits reads
    // back as missing in GetRouteEntry and GetRoutePaths.
    KryRouteRows rows;
    for (auto& block : rows)
        for (auto& level : block)
            level.fill(KryPathPair{});
    std::vector<int> key;
    std::vector<int> value;
    for (const auto& [name, text] : file.GetSection(section)) {
        // A key must be three numbers within the block and level counts, and a value exactly two.
        // For example "1,0,5=577,865" sets rows[1][0][5]. One bad entry rejects the whole section,
        // so a mode never gets partly read rows.
        if (!ParseNumbers(name, key) || key.size() != 3 || key[0] >= CKryMap::kSourceBlocks ||
            key[1] >= CKryMap::kLevels || key[2] >= CKryMap::kDestBlocks || !ParseNumbers(text, value) ||
            value.size() != 2) {
            problem = "entry \"" + name + "\" of [" + section + "] is not valid";
            return std::nullopt;
        }
        // A value of 65535 is stored as it is and reads back as the unset marker.
        rows[U(key[0])][U(key[1])][U(key[2])] = {static_cast<KryPath>(value[0]), static_cast<KryPath>(value[1])};
    }
    return rows;
}

std::optional<KryCroltWiring> ReadCroltTable(const fw::Profile& file, const std::string& section, std::string& problem)
{
    std::vector<int> entries;
    // seen marks the positions already used, so a repeated entry fails even when the count is
    // right.
    std::array<bool, CKryMap::kBlockSize> seen{};
    // An absent Entries key reads as empty text, which the parser rejects, so it reports the same
    // problem as a wrong count.
    if (!ParseNumbers(file.GetString(section, "Entries", ""), entries) ||
        entries.size() != static_cast<size_t>(CKryMap::kBlockSize)) {
        problem = "[" + section + "] does not hold 288 entries";
        return std::nullopt;
    }
    KryCroltWiring table{};
    for (size_t i = 0; i < entries.size(); ++i) {
        const int e = entries[i];
        if (e < 1 || e > CKryMap::kBlockSize || seen[U(e - 1)]) {
            problem = "[" + section + "] is not a permutation of 1 to 288";
            return std::nullopt;
        }
        seen[U(e - 1)] = true;
        // Entries stay 1-based; FillCroltLink subtracts one when it uses them.
        table[i] = static_cast<uint16_t>(e);
    }
    return table;
}

} // namespace

std::filesystem::path KryHardwareDataPath()
{
    return fw::Profile::DefaultPath().parent_path() / "KryData.ini";
}

std::string KryRouteMapSection(int mode)
{
    char name[32];
    // Only the low byte of mode is formatted, as two lower-case hex digits: mode 15 gives
    // "RouteMap0f", mode 27 "RouteMap1b".
    std::snprintf(name, sizeof name, "RouteMap%02x", static_cast<unsigned>(mode) & 0xFFu);
    return name;
}

std::string KryCroltTableSection(int slot)
{
    // The order matches the slots KryCroltTableSlot returns. Slot 3 is named "CroltTable4" because
    // numbers 4 and 5 share it, so no "CroltTable5" exists. A slot out of range gives an empty
    // name.
    static const char* const kNames[kKryCroltTableSlots] = {"CroltTable1", "CroltTable2", "CroltTable3", "CroltTable4",
                                                            "CroltTable6"};
    return slot >= 0 && slot < kKryCroltTableSlots ? kNames[slot] : "";
}

int KryCroltTableSlot(int number)
{
    switch (number) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return -1;
    }
}

KryHardwareData LoadKryHardwareData(const std::filesystem::path& path)
{
    KryHardwareData data;
    std::error_code ec;
    // A missing file, or an error while checking for it, returns data with every optional empty
    // and every problem text empty.
    if (!std::filesystem::exists(path, ec)) return data;
    const fw::Profile file(path);
    const std::vector<std::string> sections = file.GetSectionNames();
    // Section names are compared after fw::Profile::TrimName and without regard to case.
    auto present = [&](const std::string& name) {
        for (const std::string& s : sections)
            if (strcasecmp(fw::Profile::TrimName(s).c_str(), name.c_str()) == 0) return true;
        return false;
    };
    // Mode 0 is never read from the file. An absent section leaves its optional empty with no
    // problem text, while a present but invalid one leaves it empty and sets the text, which is
    // how the two cases are told apart.
    for (int mode = 1; mode < kKryRouteModes; ++mode) {
        const std::string section = KryRouteMapSection(mode);
        if (present(section)) data.routeMaps[U(mode)] = ReadRouteMap(file, section, data.routeMapProblems[U(mode)]);
    }
    for (int slot = 0; slot < kKryCroltTableSlots; ++slot) {
        const std::string section = KryCroltTableSection(slot);
        if (present(section))
            data.croltTables[U(slot)] = ReadCroltTable(file, section, data.croltTableProblems[U(slot)]);
    }
    return data;
}

} // namespace families
