#pragma once
// Which user made each route on the running controller: the per-destination source, user and extra words read
// from the controller, the route tables by source and by destination built from them, and the re-route requests
// the user status window sends.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace links {
class CScInterface;
}

namespace controller {

struct UserStatusEntry
{
    std::array<uint8_t, 8> users{};    // user id per level; 255 when the field is empty
    std::array<uint32_t, 8> sources{}; // bits 0-11 the 1-based source (0 none), bits 12-15 a tag
    std::array<uint32_t, 8> extra{};
};

// One route of a table: source and destination (0-based), user id, levels and tags seen.
struct CPack
{
    int source = 0;
    int destination = 0;
    int user = 0;
    uint32_t levelMask = 0;
    uint32_t tagMask = 0;
};

// One re-route request (1-based numbers).
struct CBitmapRoute
{
    int source = 0;
    int destination = 0;
    uint32_t levelMask = 0;
};

// The letters of a level mask: V for level 0, then A to O.
std::string LevelLetters(uint32_t mask);
// "%s%d,%d": letters, destination, source.
std::string FormatRequest(const CBitmapRoute& request);
// Adds a request, OR-ing the levels into one of the same destination and source.
void MergeRequest(std::vector<CBitmapRoute>& requests, const CBitmapRoute& request);

class UserStatusTable
{
public:
    static constexpr int kDestinations = 1728;
    static constexpr int kSources = 2310;

    explicit UserStatusTable(int destinationCount);

    // What a received line asked for: a route change notice names a destination (1-based), else 0.
    struct ParseResult
    {
        bool inf = false;
        int changedDestination = 0;
    };
    ParseResult ParseReply(const std::string& line);

    void Clear();
    void RebuildTables();

    const UserStatusEntry& Entry(int destination) const { return m_entries[static_cast<size_t>(destination)]; }
    UserStatusEntry& Entry(int destination) { return m_entries[static_cast<size_t>(destination)]; }
    const std::vector<CPack>& BySource(int source) const { return m_bySource[static_cast<size_t>(source)]; }
    const std::vector<CPack>& ByDestination(int destination) const
    {
        return m_byDestination[static_cast<size_t>(destination)];
    }
    int DestinationCount() const { return m_destinationCount; }

    // Sends the three INF queries of one destination and reads their replies (100 ms each); false when one
    // did not come.
    bool ReadDestination(links::CScInterface& link, int destination);
    // Whether an INF line is the answer of that kind (S, U or L) for that destination (1-based).
    static bool AnswersQuery(const std::string& reply, char kind, int destination);
    // Asks for the source and user of a destination again; the replies arrive later.
    static void Requery(links::CScInterface& link, int destination);

    // Set To Source: each route's destination with the chosen source (0-based), on the route's levels.
    static std::vector<CBitmapRoute> SetToSource(const std::vector<CPack>& routes, int source);
    // Copy From Dest.: for each route and level, the source the chosen destination (0-based) has there.
    std::vector<CBitmapRoute> CopyFromDestination(const std::vector<CPack>& routes, int destination) const;
    static void SendRequests(links::CScInterface& link, const std::vector<CBitmapRoute>& requests);

private:
    int m_destinationCount = 0;
    std::vector<UserStatusEntry> m_entries;
    std::vector<std::vector<CPack>> m_bySource;
    std::vector<std::vector<CPack>> m_byDestination;
};

} // namespace controller
