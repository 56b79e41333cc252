/*
 * Turns the text values of setup files into the numbers the import stores: case-blind name
 * comparison, hexadecimal and decimal field lists, 40-byte port records and schedule dates. Each
 * reader walks a C-string cursor through the value with the field reader helpers, so a missing or
 * empty field takes the default it is given instead of failing the read.
 */
#include "controller/SetupImportFields.h"

#include "util/FieldReader.h"

#include <ctime>
#include <strings.h>

using namespace fw;
using namespace model;
using namespace util;

namespace controller::setupimport {

bool SameText(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

void ReadSystemData(const std::string& value, std::array<int, 12>& words)
{
    const char* cursor = value.c_str();
    // For example "x,1A,,FF" gives 0x1A, 255 and 0xFF, and then 255 for each of the nine remaining
    // words.
    SkipNextField(cursor, ',');
    for (int& word : words)
        word = GetNextHexField(cursor, 255, ',');
}

void ReadIntList(const CSetupIniFile& file, const std::string& section, const std::string& key, int32_t* target,
                 int count, int def, int offset)
{
    // A missing key reads as an empty text, so every one of the `count` entries becomes `def` plus
    // `offset`.
    const std::string text = file.GetString(section, key, "");
    const char* cursor = text.c_str();
    // `count` alone sets how many entries are written, so `target` must hold that many; fields
    // past it are not read.
    for (int i = 0; i < count; ++i)
        target[i] = GetNextIntField(cursor, def, ',') + offset;
}

namespace {

// "a.b.c.d" into four bytes; nothing changes for an empty text.
void ReadAddress(const std::string& text, PortSetting& record, size_t first)
{
    // Each octet is cut to its low byte, so "300" stores 44.
    if (text.empty()) return;
    const char* cursor = text.c_str();
    for (size_t i = 0; i < 4; ++i)
        record[first + i] = static_cast<uint8_t>(GetNextIntField(cursor, 0, '.'));
}

} // namespace

bool ReadPortConfig(const CSetupIniFile& file, const std::string& section, bool network, PortSetting& record)
{
    const int protocol = file.GetInt(section, "Protocol", -1);
    // Returning before any write is what keeps the record unchanged when the block has no
    // protocol.
    if (protocol == -1) return false;
    auto byte = [](int value) { return static_cast<uint8_t>(value); };
    // Bytes this function never names keep whatever the record already held.
    record[0] = byte(protocol);
    if (!network) {
        record[1] = byte(file.GetInt(section, "BaudRate", 7));
        record[2] = byte(file.GetInt(section, "DataBits", 1));
        record[3] = byte(file.GetInt(section, "StopBits", 0));
        record[4] = byte(file.GetInt(section, "Parity", 0));
    } else {
        const int port = file.GetInt(section, "PortNumber", 23);
        // The port number goes in low byte first: 8080 (0x1F90) stores 0x90 at byte 2 and 0x1F at
        // byte 3.
        record[2] = byte(port);
        record[3] = byte(port >> 8);
        record[4] = byte(file.GetInt(section, "PortMode", 1));
        ReadAddress(file.GetString(section, "IPAddress1", ""), record, 8);
        ReadAddress(file.GetString(section, "IPAddress2", ""), record, 12);
        record[16] = byte(file.GetInt(section, "NumInstances", 1));
    }
    const std::string extras = file.GetString(section, "Extras", "");
    if (!extras.empty()) {
        const char* cursor = extras.c_str();
        // All 16 extras bytes are written once the key is present; fields the text lacks give 0.
        for (size_t i = 20; i < 36; ++i)
            record[i] = byte(GetNextIntField(cursor, 0, ','));
    }
    record[36] = byte(file.GetInt(section, "InControl", 1));
    return true;
}

std::optional<int64_t> ReadNoonDate(const std::string& text)
{
    const char* cursor = text.c_str();
    const int day = GetNextIntField(cursor, 1, '/');
    const int month = GetNextIntField(cursor, 1, '/');
    const int year = GetNextIntField(cursor, 2003, '/');
    // The schedule file holds whatever dates the events carry, "no end" years such as 9999 among them, so only
    // fields no calendar has are refused; a day past its month's end rolls over into the next month.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // Noon keeps the stored time inside the intended day, and tm_isdst of -1 lets mktime decide
    // daylight saving itself.
    std::tm local{};
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime reports a date that time_t cannot hold as -1, which becomes no date.
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t);
}

} // namespace controller::setupimport
