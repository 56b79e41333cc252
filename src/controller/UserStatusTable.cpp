/*
 * Keeps one entry per destination filled from the controller's INF reply lines and builds route
 * tables from those entries. ReadDestination sends the S, U and L queries for a destination, and
 * ParseReply stores each reply's fields into that destination's entry. RebuildTables then regroups
 * the stored sources and users into per-source and per-destination CPack lists. SetToSource and
 * CopyFromDestination turn chosen routes into 1-based requests, which SendRequests writes out as
 * UCPY commands. A change notice beginning with U names a destination that the caller can pass to
 * Requery.
 */
#include "controller/UserStatusTable.h"

#include "link/controller/ScInterface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace links;

namespace controller {

namespace {

// Indexed by level, so level 0 is V and level n is the nth letter from A.
const char kLevelLetters[] = "VABCDEFGHIJKLMNO";

// Empty fields are kept: "a,,b" gives three fields, a trailing comma adds an empty last field, and
// empty text gives one empty field.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// True when strtoul consumed at least one digit; trailing text is ignored, so "12x" gives 12 and
// true, while an empty field gives false.
bool Number(const std::string& field, int base, unsigned long& value)
{
    const char* text = field.c_str();
    char* end = nullptr;
    value = std::strtoul(text, &end, base);
    return end != text;
}

} // namespace

// Bits above 15 are ignored; for example, mask 0x5 gives "VB".
std::string LevelLetters(uint32_t mask)
{
    std::string letters;
    for (int level = 0; level < 16; ++level)
        if (mask & (1u << level)) letters += kLevelLetters[level];
    return letters;
}

// For example, levelMask 3, destination 12 and source 40 give "VA12,40".
std::string FormatRequest(const CBitmapRoute& request)
{
    return LevelLetters(request.levelMask) + std::to_string(request.destination) + "," + std::to_string(request.source);
}

// A linear search keeps the first position of each destination and source pair, so repeated pairs
// collapse into one request with their levels OR-ed.
void MergeRequest(std::vector<CBitmapRoute>& requests, const CBitmapRoute& request)
{
    for (auto& existing : requests) {
        if (existing.destination == request.destination && existing.source == request.source) {
            existing.levelMask |= request.levelMask;
            return;
        }
    }
    requests.push_back(request);
}

// Entries are always sized for every destination; the clamped count only limits how many of them
// RebuildTables reads.
UserStatusTable::UserStatusTable(int destinationCount)
    : m_destinationCount(std::clamp(destinationCount, 0, kDestinations)), m_entries(kDestinations),
      m_bySource(kSources), m_byDestination(kDestinations)
{
    Clear();
}

void UserStatusTable::Clear()
{
    for (auto& entry : m_entries) {
        entry = UserStatusEntry{};
        // 255 marks an empty user field; sources and extra words stay zero, meaning no source.
        entry.users.fill(255);
    }
}

UserStatusTable::ParseResult UserStatusTable::ParseReply(const std::string& received)
{
    ParseResult result;
    std::string line = received;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    // Trailing CR/LF and one leading dot, the same prefix the queries are sent with, are dropped
    // before the prefix test.
    if (!line.empty() && line[0] == '.') line.erase(0, 1);
    if (line.size() > 4 && (line[0] == '$' || line[0] == '&') && line.compare(1, 4, "INF,") == 0) {
        const auto fields = Split(line.substr(5));
        if (fields.size() < 2 || fields[0].size() != 1) return result;
        unsigned long destination = 0;
        // Entries exist for destinations 1 to 1728 only; other numbers are not stored anywhere.
        if (!Number(fields[1], 10, destination) || destination < 1 || destination > kDestinations) return result;
        // Destinations are 1-based on the line, while entries are indexed from 0.
        UserStatusEntry& entry = m_entries[destination - 1];
        const char kind = fields[0][0];
        if (kind != 'S' && kind != 'U' && kind != 'L') return result;
        // All eight level fields are rewritten: a reply with fewer fields resets the rest to 255
        // for users or 0 otherwise; user ids are hex and truncated to a byte, the other words
        // decimal.
        for (size_t i = 0; i < 8; ++i) {
            const std::string field = i + 2 < fields.size() ? fields[i + 2] : std::string();
            unsigned long value = 0;
            if (kind == 'U')
                entry.users[i] = Number(field, 16, value) ? static_cast<uint8_t>(value & 0xFF) : 255;
            else if (kind == 'S')
                entry.sources[i] = Number(field, 10, value) ? static_cast<uint32_t>(value) : 0;
            else
                entry.extra[i] = Number(field, 10, value) ? static_cast<uint32_t>(value) : 0;
        }
        result.inf = true;
        return result;
    }
    // A notice is U, any level letters, then a destination, so "UVA12" gives 12; numbers up to
    // 100000 pass.
    if (line.size() > 1 && line[0] == 'U') {
        size_t pos = 1;
        // strchr finds the string's terminator when given '\0', so the extra test stops the scan
        // there.
        while (pos < line.size() && std::strchr(kLevelLetters, line[pos]) && line[pos] != '\0')
            ++pos;
        unsigned long destination = 0;
        if (Number(line.substr(pos), 10, destination) && destination > 0 && destination <= 100000)
            result.changedDestination = static_cast<int>(destination);
    }
    // "BA<number>" and anything else: nothing to do.
    return result;
}

// Both tables are emptied first, so a rebuild reflects only the current entries.
void UserStatusTable::RebuildTables()
{
    for (auto& list : m_bySource)
        list.clear();
    for (auto& list : m_byDestination)
        list.clear();
    for (int destination = 0; destination < m_destinationCount; ++destination) {
        const UserStatusEntry& entry = m_entries[static_cast<size_t>(destination)];
        for (int level = 0; level < 8; ++level) {
            const uint32_t word = entry.sources[static_cast<size_t>(level)];
            // For example, word 0x3005 gives source 5 (stored as index 4) and tag 3, which sets
            // tag bit 4; tag 0 adds no bit.
            const int source = static_cast<int>(word & 0xFFF);
            if (source < 1 || source > kSources) continue;
            const int tag = static_cast<int>((word >> 12) & 0xF);
            const uint32_t tagBit = tag > 0 ? 1u << (tag - 1) : 0;
            const int user = entry.users[static_cast<size_t>(level)];
            // Packs are keyed by source, destination and user, so one user's route on several
            // levels becomes one pack with those level bits, while different users give separate
            // packs.
            auto merge = [&](std::vector<CPack>& list) {
                for (auto& pack : list) {
                    if (pack.source == source - 1 && pack.destination == destination && pack.user == user) {
                        pack.levelMask |= 1u << level;
                        pack.tagMask |= tagBit;
                        return;
                    }
                }
                list.push_back(CPack{source - 1, destination, user, 1u << level, tagBit});
            };
            merge(m_bySource[static_cast<size_t>(source - 1)]);
            merge(m_byDestination[static_cast<size_t>(destination)]);
        }
    }
}

bool UserStatusTable::ReadDestination(CScInterface& link, int destination)
{
    for (const char* kind : {"S", "U", "L"}) {
        // Input is flushed before each query so stale lines are not read as its answer.
        link.FlushInput();
        link.SendString(".$INF," + std::string(kind) + "," + std::to_string(destination) + "\r");
        // Only the line naming this kind and destination answers the query; a late line for another one is
        // still taken in, but does not count.
        bool answered = false;
        // Up to four lines are read per query; a read that returns nothing within 100 ms fails the
        // whole destination.
        for (int lines = 0; lines < 4 && !answered; ++lines) {
            std::string reply;
            if (link.ReadReply(reply, 100) <= 0) return false;
            answered = ParseReply(reply).inf && AnswersQuery(reply, kind[0], destination);
        }
        if (!answered) return false;
    }
    return true;
}

// The kind letter and comma must follow "INF,", then the decimal destination followed by the end,
// a comma, CR or LF, so "$INF,S,123" does not answer S for destination 12.
bool UserStatusTable::AnswersQuery(const std::string& reply, char kind, int destination)
{
    size_t at = reply.find("INF,");
    if (at == std::string::npos || at + 6 > reply.size() || reply[at + 4] != kind || reply[at + 5] != ',') return false;
    const std::string number = std::to_string(destination);
    return reply.compare(at + 6, number.size(), number) == 0 &&
           (at + 6 + number.size() == reply.size() || std::strchr(",\r\n", reply[at + 6 + number.size()]));
}

// Replies are not read here; they reach ParseReply when they arrive, and the L line is not asked
// for again.
void UserStatusTable::Requery(CScInterface& link, int destination)
{
    link.SendString(".$INF,S," + std::to_string(destination) + "\r");
    link.SendString(".$INF,U," + std::to_string(destination) + "\r");
}

// The 0-based source and route destination are raised to 1-based; routes to the same destination
// merge their levels.
std::vector<CBitmapRoute> UserStatusTable::SetToSource(const std::vector<CPack>& routes, int source)
{
    std::vector<CBitmapRoute> requests;
    for (const CPack& route : routes)
        MergeRequest(requests, CBitmapRoute{source + 1, route.destination + 1, route.levelMask});
    return requests;
}

std::vector<CBitmapRoute> UserStatusTable::CopyFromDestination(const std::vector<CPack>& routes, int destination) const
{
    std::vector<CBitmapRoute> requests;
    // An out-of-range destination yields no requests.
    if (destination < 0 || destination >= kDestinations) return requests;
    const UserStatusEntry& from = m_entries[static_cast<size_t>(destination)];
    for (const CPack& route : routes) {
        for (int level = 0; level < 8; ++level) {
            if (!(route.levelMask & (1u << level))) continue;
            // Entry source words are already 1-based; 0 means that level has no source and is
            // skipped.
            const int source = static_cast<int>(from.sources[static_cast<size_t>(level)] & 0xFFF);
            if (source > 0) MergeRequest(requests, CBitmapRoute{source, route.destination + 1, 1u << level});
        }
    }
    return requests;
}

void UserStatusTable::SendRequests(CScInterface& link, const std::vector<CBitmapRoute>& requests)
{
    // Each request goes out as ".$UCPY," plus its text and CR, for example ".$UCPY,VA12,40\r".
    for (const CBitmapRoute& request : requests)
        link.SendString(".$UCPY," + FormatRequest(request) + "\r");
}

} // namespace controller
