#pragma once
// The special route mapping editors without their windows.
//
// An entry (CXpt) holds a trigger: a level mask, a first destination and a first source in its three words, and
// "name,,,,lastSource,lastDestination" in its description; its word list holds the actioned routes, one
// crosspoint word each (byte 0 levels, destination and source as CCrosspoint packs them).
//
// RouteMappingList is the list window's working copy of every entry, written back on OK when no two triggers on
// a common level overlap. RouteMappingEntry is the entry window's working copy of one entry's actioned routes.

#include "editors/MappingList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CXpt;
} // namespace model

namespace editors {

// The name part of an entry's description and the two ends it names (-1 when absent). A description written
// before it carried the ends is all name.
struct RouteMappingDescription
{
    std::string name;
    int lastSource = -1;
    int lastDestination = -1;
};
RouteMappingDescription ParseRouteMappingDescription(const std::string& description);
std::string MakeRouteMappingDescription(const std::string& name, int lastSource, int lastDestination);

// Letters "VABCDEFG" of the mask's levels 0 to 7, '-' for a level not in it.
std::string RouteLevelLetters(int mask);

inline constexpr const char* kOverlapMessage = "SRM Error: Overlaps detected, please review Special Route Mappings.";
// Actioned routes one entry may hold.
inline constexpr int kMaxActionedRoutes = 256;

class RouteMappingList : public MappingList
{
public:
    explicit RouteMappingList(model::CDaventorDoc& doc);
    ~RouteMappingList() override;

    std::string RowText(int row) const override;

    // Gives an entry of the working copies its row (position -1: at the end); -1 when its first destination or
    // first source is outside the tables.
    int AddMappingRow(model::CXpt* entry, int position);

    // A copy of the row's entry with its first source and/or destination one further (not past the last of the
    // table), appended; it is dropped again when it gets no row. The new row, or -1.
    int Copy(int row, bool incrementSource, bool incrementDestination);

    // Overlap test (model::FindRouteMappingOverlap, as the names import refuses a file's mappings), then the
    // write-back when something changed. False (after the message) when two triggers on a common level overlap;
    // nothing is written then.
    bool Commit();
    // The first overlapping pair as indexes into the working copies, or nothing.
    std::optional<std::pair<int, int>> FindOverlap() const;

private:
    const std::vector<std::unique_ptr<model::CXpt>>& DocumentEntries() const override;
    int PlaceRow(model::CXpt* entry, int position) override { return AddMappingRow(entry, position); }
    std::string NameOf(bool source, int index) const;
};

// The controls' values of the entry window's trigger.
struct RouteTriggerValues
{
    std::vector<int> levelRows; // selected rows of the trigger level list (row k = level k)
    int firstDestination = 0;
    int lastDestination = 0;
    int firstSource = 0;
    int lastSource = 0;
    std::string name;
};

class RouteMappingEntry
{
public:
    RouteMappingEntry(model::CDaventorDoc& doc, model::CXpt& entry);

    // What the window shows when it opens.
    RouteTriggerValues Initial() const;
    int LevelsInUse() const;
    std::vector<std::string> LevelNamesInUse() const;
    std::vector<std::string> DestinationNames() const;
    std::vector<std::string> SourceNames() const;

    // Where "Last ..." must move when "First ..." becomes first (last before it: to it); and back the other way.
    static int LastAfterFirstChange(int first, int last) { return last < first ? first : last; }

    int RowCount() const { return static_cast<int>(m_words.size()); }
    uint32_t RowWord(int row) const { return m_words.at(static_cast<size_t>(row)); }
    std::string RowText(int row) const;
    bool Changed() const { return m_changed; }
    bool Full() const { return RowCount() >= kMaxActionedRoutes; }

    // The route from the controls, starting from base: null when the destination or source is not in the
    // tables or does not fit the crosspoint word at this generation.
    std::optional<uint32_t> MakeRoute(uint32_t base, int levelMask, int destination, int source) const;
    // A route's row (position -1 or past the end: at the end); -1 when its destination or source is outside the
    // tables.
    int AddRouteRow(uint32_t word, int position);

    // The controls' steps; each returns the row to select (-1: none, and nothing changed). Add and Insert refuse
    // a route beyond the limit; routes an entry already held past it are kept.
    int Add(uint32_t word);
    int Insert(int selected, uint32_t word); // after the selected row; Add without one
    int Apply(int selected, uint32_t word);  // replaces the selected row; Add without one
    int Delete(int selected);

    // Writes the trigger and the routes into the entry; sets the changed flag for what differs.
    void Commit(const RouteTriggerValues& values);

private:
    model::CDaventorDoc& m_doc;
    model::CXpt& m_entry;
    std::vector<uint32_t> m_words;
    bool m_changed = false;
};

} // namespace editors
