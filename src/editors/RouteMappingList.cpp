/*
 * Holds two editors for special route mappings. RouteMappingList supplies MappingList with the
 * document's mappings, rows only for triggers whose first ends lie inside the tables, row text,
 * stepped copies and an overlap-checked commit. RouteMappingEntry keeps one entry's crosspoint
 * words as its rows and writes the trigger and the words into the entry on Commit. The trigger's
 * name and last ends travel in the description text through ParseRouteMappingDescription and
 * MakeRouteMappingDescription. Route words are packed and unpacked by CCrosspoint at the
 * document's router version.
 */
#include "editors/RouteMappingList.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RouteMappingOverlaps.h"
#include "util/NumberText.h"
#include "util/StringEx.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

namespace {

// Letter index k stands for level bit k.
constexpr const char* kLevelLetters = "VABCDEFG";

// Only the low 16 bits of the trigger's first destination and first source name a row.
int Low16(int32_t value)
{
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
}

} // namespace

RouteMappingDescription ParseRouteMappingDescription(const std::string& description)
{
    RouteMappingDescription d;
    ParseNameWithNumberPair(description, d.name, d.lastSource, d.lastDestination);
    // Without the marker the whole text is the name, so that opening such an entry and pressing OK keeps it.
    if (description.find(",,,,") == std::string::npos) d.name = description;
    return d;
}

std::string MakeRouteMappingDescription(const std::string& name, int lastSource, int lastDestination)
{
    // For example, ("Cam", 3, 7) gives "Cam,,,,3,7".
    return name + ",,,," + std::to_string(lastSource) + "," + std::to_string(lastDestination);
}

std::string RouteLevelLetters(int mask)
{
    std::string letters;
    for (int l = 0; l < 8; ++l)
        letters += (mask >> l & 1) ? kLevelLetters[l] : '-';
    return letters;
}

// --- the list --------------------------------------------------------------------------------------------------

RouteMappingList::RouteMappingList(CDaventorDoc& doc) : MappingList(doc) {}

RouteMappingList::~RouteMappingList() = default;

const std::vector<std::unique_ptr<CXpt>>& RouteMappingList::DocumentEntries() const
{
    return m_doc.RouteMappings();
}

std::string RouteMappingList::NameOf(bool source, int index) const
{
    const int count = static_cast<int>(source ? m_doc.Sources().size() : m_doc.Destinations().size());
    // An index outside the table is shown as its 1-based number, so index 9 reads "#10".
    if (index < 0 || index >= count) return "#" + std::to_string(index + 1); // an end left behind when the table shrank
    return source ? m_doc.Sources()[static_cast<size_t>(index)]->m_name
                  : m_doc.Destinations()[static_cast<size_t>(index)]->m_name;
}

std::string RouteMappingList::RowText(int row) const
{
    const CXpt* entry = RowEntry(row);
    if (!entry) return {};
    const RouteTrigger t = ResolveRouteTrigger(*entry);
    std::string text = util::PadRight(RouteLevelLetters(t.levelMask), 8);
    // The columns are first destination, last destination, first source and last source.
    for (auto [source, index] : {std::pair{false, t.firstDestination}, std::pair{false, t.lastDestination},
                                 std::pair{true, t.firstSource}, std::pair{true, t.lastSource}})
        text += "\t" + util::PadRight(NameOf(source, index), 8);
    return text;
}

int RouteMappingList::AddMappingRow(CXpt* entry, int position)
{
    // Only the low 16 bits are compared, so 0x00010002 counts as destination 2, while -1 becomes
    // 65535 and gets no row.
    if (!entry || Low16(entry->m_destination) >= static_cast<int>(m_doc.Destinations().size()) ||
        Low16(entry->m_source) >= static_cast<int>(m_doc.Sources().size()))
        return -1;
    // A position out of range appends the row.
    if (position < 0 || position > RowCount()) position = RowCount();
    m_rows.insert(m_rows.begin() + position, entry);
    return position;
}

int RouteMappingList::Copy(int row, bool incrementSource, bool incrementDestination)
{
    auto copy = SteppedCopy(row, incrementSource, incrementDestination);
    // SteppedCopy marks the list changed even when KeepCopy then drops the copy.
    return copy ? KeepCopy(std::move(copy)) : -1;
}

std::optional<std::pair<int, int>> RouteMappingList::FindOverlap() const
{
    const auto pair = FindRouteMappingOverlap(m_copies);
    if (!pair) return std::nullopt;
    return std::pair{static_cast<int>(pair->first), static_cast<int>(pair->second)};
}

bool RouteMappingList::Commit()
{
    // The overlap test covers every working copy, including those without a row.
    if (FindOverlap()) {
        fw::MessageBox(kOverlapMessage);
        return false;
    }
    // When nothing changed, the document is left untouched.
    if (m_changed) WriteBack(&CDaventorDoc::RemoveAllRouteMappings, &CDaventorDoc::AddRouteMapping);
    return true;
}

// --- one entry -------------------------------------------------------------------------------------------------

RouteMappingEntry::RouteMappingEntry(CDaventorDoc& doc, CXpt& entry) : m_doc(doc), m_entry(entry)
{
    // A word whose destination or source lies outside the tables gets no row and is not kept in
    // m_words.
    for (uint32_t word : entry.m_crosspoints)
        AddRouteRow(word, -1);
}

int RouteMappingEntry::LevelsInUse() const
{
    int n = 0;
    // Counts the enabled levels in a row from level 0, stopping at the first disabled one: with
    // levels 0 and 1 enabled, 2 disabled and 3 enabled, the result is 2.
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        if (level && level->m_enabled)
            n = l + 1;
        else
            break;
    }
    return n;
}

std::vector<std::string> RouteMappingEntry::LevelNamesInUse() const
{
    std::vector<std::string> names;
    // GetLevel is non-null here because LevelsInUse checked these levels.
    for (int l = 0; l < LevelsInUse(); ++l)
        names.push_back(m_doc.GetLevel(l)->m_name);
    return names;
}

std::vector<std::string> RouteMappingEntry::DestinationNames() const
{
    std::vector<std::string> names;
    for (const auto& d : m_doc.Destinations())
        names.push_back(d->m_name);
    return names;
}

std::vector<std::string> RouteMappingEntry::SourceNames() const
{
    std::vector<std::string> names;
    for (const auto& s : m_doc.Sources())
        names.push_back(s->m_name);
    return names;
}

RouteTriggerValues RouteMappingEntry::Initial() const
{
    const RouteMappingDescription d = ParseRouteMappingDescription(m_entry.m_description);
    RouteTriggerValues v;
    v.name = d.name;
    v.firstDestination = m_entry.m_destination;
    v.firstSource = m_entry.m_source;
    // A last end is never before its first; an absent end (-1) becomes the first.
    v.lastDestination = std::max(d.lastDestination, v.firstDestination);
    v.lastSource = std::max(d.lastSource, v.firstSource);
    // Only bits of levels in use become selected rows.
    for (int k = 0; k < LevelsInUse(); ++k)
        if (m_entry.m_level >> k & 1) v.levelRows.push_back(k);
    return v;
}

std::string RouteMappingEntry::RowText(int row) const
{
    const CCrosspoint route(RowWord(row));
    const float generation = m_doc.GetRouterVersion();
    std::string text = m_doc.Destinations()[static_cast<size_t>(route.GetDestination(generation))]->m_name + "\t" +
                       m_doc.Sources()[static_cast<size_t>(route.GetSource(generation))]->m_name + "\t";
    for (int l = 0; l < 8; ++l) {
        if (route.GetLevels() >> l & 1) text += kLevelLetters[l];
        text += '\t';
    }
    return text;
}

std::optional<uint32_t> RouteMappingEntry::MakeRoute(uint32_t base, int levelMask, int destination, int source) const
{
    const float generation = m_doc.GetRouterVersion();
    if (destination < 0 || destination >= static_cast<int>(m_doc.Destinations().size()) || source < 0 ||
        source >= static_cast<int>(m_doc.Sources().size()))
        return std::nullopt;
    CCrosspoint route(base);
    route.SetLevels(static_cast<uint8_t>(levelMask));
    route.SetSource(source, generation);
    route.SetDestination(destination, generation);
    // A row number the word cannot hold would come back as another row.
    if (route.GetSource(generation) != source || route.GetDestination(generation) != destination) return std::nullopt;
    return route.GetValue();
}

int RouteMappingEntry::AddRouteRow(uint32_t word, int position)
{
    const CCrosspoint route(word);
    const float generation = m_doc.GetRouterVersion();
    if (route.GetDestination(generation) >= static_cast<int>(m_doc.Destinations().size()) ||
        route.GetSource(generation) >= static_cast<int>(m_doc.Sources().size()))
        return -1;
    if (position < 0 || position > RowCount()) position = RowCount();
    m_words.insert(m_words.begin() + position, word);
    return position;
}

int RouteMappingEntry::Add(uint32_t word)
{
    // A refused word (-1 from AddRouteRow) leaves the entry unchanged.
    if (Full()) return -1;
    const int row = AddRouteRow(word, -1);
    if (row >= 0) m_changed = true;
    return row;
}

int RouteMappingEntry::Insert(int selected, uint32_t word)
{
    if (selected < 0 || selected >= RowCount()) return Add(word);
    if (Full()) return -1;
    const int row = AddRouteRow(word, selected + 1);
    if (row >= 0) m_changed = true;
    return row;
}

int RouteMappingEntry::Apply(int selected, uint32_t word)
{
    if (selected < 0 || selected >= RowCount()) return Add(word);
    // The old word is erased before the new one is placed, and Full is not checked. A refused word
    // therefore leaves the row removed and returns -1.
    m_changed = true;
    m_words.erase(m_words.begin() + selected);
    return AddRouteRow(word, selected);
}

int RouteMappingEntry::Delete(int selected)
{
    if (selected < 0 || selected >= RowCount()) return -1;
    m_changed = true;
    m_words.erase(m_words.begin() + selected);
    if (m_words.empty()) return -1;
    // With three rows, deleting row 2 selects row 1.
    return std::min(selected, RowCount() - 1);
}

void RouteMappingEntry::Commit(const RouteTriggerValues& values)
{
    int mask = 0;
    // Rows outside 0 to 7 are ignored; rows {0, 2} give mask 5.
    for (int row : values.levelRows)
        if (row >= 0 && row < 8) mask |= 1 << row;
    // A combo without a selection (an empty table) leaves the entry's value.
    const int firstDestination = values.firstDestination >= 0 ? values.firstDestination : m_entry.m_destination;
    const int firstSource = values.firstSource >= 0 ? values.firstSource : m_entry.m_source;
    const int lastDestination = std::max(values.lastDestination, firstDestination);
    const int lastSource = std::max(values.lastSource, firstSource);
    // Marks the entry changed only when the value really differs.
    auto set = [this](int32_t& field, int value) {
        if (field != value) {
            field = value;
            m_changed = true;
        }
    };
    set(m_entry.m_level, mask);
    set(m_entry.m_destination, firstDestination);
    set(m_entry.m_source, firstSource);
    const RouteMappingDescription old = ParseRouteMappingDescription(m_entry.m_description);
    // The description is rewritten only when the name or the clamped ends differ from what it
    // already holds.
    if (old.name != values.name || old.lastSource != lastSource || old.lastDestination != lastDestination) {
        m_entry.m_description = MakeRouteMappingDescription(values.name, lastSource, lastDestination);
        m_changed = true;
    }
    // The words are copied without setting the flag, because Add, Insert, Apply and Delete already
    // set it.
    m_entry.m_crosspoints = m_words;
}

} // namespace editors
