/*
 * Builds the controller's tie-line status commands, parses their replies, and keeps a table with
 * one row per tie-line pair the controller has reported. Queries go out through m_link: all at
 * once, by destination level, or after a Clear or a Lock. Each reply goes to ParseStatusReply,
 * which asks the document for the pair's key and then updates or appends the row for that key.
 * Source and destination names are checked against the counts that TakeDocumentCounts copied, so
 * it must run before replies are shown.
 */
#include "editors/TieLineStatusTable.h"

#include "link/controller/ScCommandText.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "util/FieldReader.h"

#include <algorithm>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace editors {

// Example: code 'S', levels 0 and 2, output 5 and input 7 give "TS,[0,2,5,7]", then the tail, all
// wrapped by ServerCommand.
std::string TieLineStatusCommand(char code, int sourceLevel, int destinationLevel, int output, int input,
                                 std::string_view tail)
{
    std::string text = "T";
    text += code;
    text += ",[" + std::to_string(sourceLevel) + "," + std::to_string(destinationLevel) + "," + std::to_string(output) +
            "," + std::to_string(input) + "]";
    text += tail;
    return ServerCommand(text);
}

namespace {
std::string PairCommand(char code, const CTieLine& t, int pair, std::string_view tail)
{
    const CTieLine::Pair& p = t.m_pairs.at(static_cast<size_t>(pair));
    return TieLineStatusCommand(code, t.m_sourceLevel, t.m_destinationLevel, p.output, p.input, tail);
}
} // namespace

std::string TieLineQueryCommand(const CTieLine& tieLine, int pair)
{
    return PairCommand('S', tieLine, pair, {});
}

std::string TieLineClearCommand(const CTieLine& tieLine, int pair)
{
    return PairCommand('C', tieLine, pair, {});
}

std::string TieLineLockCommand(const CTieLine& tieLine, int pair, bool lock)
{
    // The tail ",2" asks for a lock and ",0" for a release.
    return PairCommand('L', tieLine, pair, lock ? ",2" : ",0");
}

std::optional<TieLineStatusReply> ParseTieLineStatusReply(std::string_view text)
{
    // The "TS" prefix is accepted in either case; any other reply is not a status reply.
    if (text.size() < 2 || (text[0] != 'T' && text[0] != 't') || (text[1] != 'S' && text[1] != 's'))
        return std::nullopt;
    // The field readers walk a NUL-terminated text; a NUL inside the reply ends it there.
    const std::string holder(text);
    const char* cursor = holder.c_str();
    SkipNextField(cursor, '[');
    // No key without a '[': the cursor must have moved and must stand just past that bracket.
    if (cursor == holder.c_str() || cursor[-1] != '[') return std::nullopt;
    TieLineStatusReply reply;
    // The key comes in the order the commands send it: both levels first, then the pair's output and input
    // (not each level beside its own number).
    reply.sourceLevel = GetNextIntField(cursor, 0, ',');
    reply.destinationLevel = GetNextIntField(cursor, 0, ',');
    reply.output = GetNextIntField(cursor, 0, ',');
    reply.input = GetNextIntField(cursor, 0, ',');
    const char* before = cursor;
    // The second bracket opens the status: the source, the lock value, then the list of
    // destinations.
    SkipNextField(cursor, '[');
    if (cursor == before || cursor[-1] != '[') return std::nullopt;
    reply.source = GetNextIntField(cursor, 0, ',');
    reply.lock = GetNextIntField(cursor, 0, ',');
    // Destinations are read to the end of the text; any past kMaxDestinations are read and
    // dropped.
    while (*cursor != '\0') {
        const int destination = GetNextIntField(cursor, 0, ',');
        if (reply.destinations.size() < TieLineStatusReply::kMaxDestinations) reply.destinations.push_back(destination);
    }
    return reply;
}

TieLineStatusTable::TieLineStatusTable(const CDaventorDoc& doc) : m_doc(doc) {}

void TieLineStatusTable::TakeDocumentCounts()
{
    m_sourceCount = static_cast<int>(m_doc.Sources().size());
    m_destinationCount = static_cast<int>(m_doc.Destinations().size());
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
        if (const CLevel* level = m_doc.GetLevel(i)) m_levelNames[static_cast<size_t>(i)] = level->m_name;
}

bool TieLineStatusTable::HasTieLines() const
{
    return !m_doc.TieLines().empty();
}

bool TieLineStatusTable::Send(const std::string& command)
{
    // False when there is no link.
    return m_link && m_link->SendString(command);
}

bool TieLineStatusTable::QueryTieLineStatus(int tieLine, int pair)
{
    const auto& tieLines = m_doc.TieLines();
    // The pair must lie below the record's count, which is capped at kMaxPairs.
    if (tieLine < 0 || static_cast<size_t>(tieLine) >= tieLines.size() || pair < 0 ||
        pair >= std::min<int>(tieLines[static_cast<size_t>(tieLine)]->m_pairCount, CTieLine::kMaxPairs))
        return false;
    return Send(TieLineQueryCommand(*tieLines[static_cast<size_t>(tieLine)], pair));
}

int TieLineStatusTable::QueryAllTieLines()
{
    // Polls first; with no link or a failed poll nothing is sent. Returns the number of queries
    // that the link accepted.
    if (!m_link || !m_link->PollController()) return 0;
    int sent = 0;
    const int count = static_cast<int>(m_doc.TieLines().size());
    for (int t = 0; t < count; ++t) {
        const int pairs =
            std::clamp<int>(m_doc.TieLines()[static_cast<size_t>(t)]->m_pairCount, 0, CTieLine::kMaxPairs);
        for (int p = 0; p < pairs; ++p)
            sent += QueryTieLineStatus(t, p) ? 1 : 0;
    }
    return sent;
}

void TieLineStatusTable::RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination)
{
    (void)flagIndex;
    (void)source;
    (void)destination;
    const auto mask = static_cast<unsigned>(levelMask);
    const int count = static_cast<int>(m_doc.TieLines().size());
    for (int t = 0; t < count; ++t) {
        const CTieLine& tieLine = *m_doc.TieLines()[static_cast<size_t>(t)];
        const int level = tieLine.m_destinationLevel;
        // Levels outside 0..31 are skipped to keep the shift defined. Example: mask 0b101
        // requeries the tie-lines whose destination level is 0 or 2.
        if (level < 0 || level > 31 || !(mask >> level & 1u)) continue;
        const int pairs = std::clamp<int>(tieLine.m_pairCount, 0, CTieLine::kMaxPairs);
        for (int p = 0; p < pairs; ++p)
            QueryTieLineStatus(t, p);
    }
}

const CTieLine* TieLineStatusTable::PairOf(int key, int& pair) const
{
    // The key carries the record index in its low 16 bits and the pair in its high 16: key
    // 0x00030002 is record 2, pair 3.
    const int index = key & 0xFFFF;
    pair = (key >> 16) & 0xFFFF;
    const auto& tieLines = m_doc.TieLines();
    if (static_cast<size_t>(index) >= tieLines.size()) return nullptr;
    const CTieLine* t = tieLines[static_cast<size_t>(index)].get();
    if (pair >= std::min<int>(t->m_pairCount, CTieLine::kMaxPairs)) return nullptr;
    return t;
}

bool TieLineStatusTable::Clear(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return false;
    int pair = 0;
    const CTieLine* t = PairOf(m_rows[static_cast<size_t>(row)].key, pair);
    // Clear then query, so that the row is refreshed when the reply arrives; false when the key
    // names no pair or either send fails.
    if (!t || !Send(TieLineClearCommand(*t, pair))) return false;
    return Send(TieLineQueryCommand(*t, pair));
}

bool TieLineStatusTable::Lock(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return false;
    int pair = 0;
    const CTieLine* t = PairOf(m_rows[static_cast<size_t>(row)].key, pair);
    // Toggles against the last reported lock: a nonzero value sends a release.
    const bool locked = m_rows[static_cast<size_t>(row)].lock != 0;
    if (!t || !Send(TieLineLockCommand(*t, pair, !locked))) return false;
    return Send(TieLineQueryCommand(*t, pair));
}

std::string TieLineStatusTable::LevelName(int level) const
{
    if (level < 0 || level >= kLevelNames) return {};
    return m_levelNames[static_cast<size_t>(level)];
}

std::string TieLineStatusTable::SourceText(int source) const
{
    // Source numbers are 1-based and are also checked against the document's current list, which
    // may have shrunk since TakeDocumentCounts. Otherwise -1 reads "<IDLE>" and any other number
    // "IDLE".
    if (source >= 1 && source <= m_sourceCount && static_cast<size_t>(source) <= m_doc.Sources().size())
        return m_doc.Sources()[static_cast<size_t>(source - 1)]->m_name;
    return source == -1 ? "<IDLE>" : "IDLE";
}

std::string TieLineStatusTable::DestinationText(std::vector<int> destinations) const
{
    // Names follow the numbers' order, and numbers outside the list are skipped: {3,1,9} with 5
    // destinations gives the names of 1 and 3.
    std::sort(destinations.begin(), destinations.end());
    std::string text;
    for (int d : destinations) {
        if (d < 1 || d > m_destinationCount || static_cast<size_t>(d) > m_doc.Destinations().size()) continue;
        if (!text.empty()) text += ", ";
        text += m_doc.Destinations()[static_cast<size_t>(d - 1)]->m_name;
    }
    return text;
}

int TieLineStatusTable::FindRow(int key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key) return static_cast<int>(i);
    return -1;
}

int TieLineStatusTable::ParseStatusReply(const std::string& text)
{
    const std::optional<TieLineStatusReply> reply = ParseTieLineStatusReply(text);
    if (!reply) return -1;
    int key = -1;
    // A reply that names no tie-line of the document changes no row.
    if (!m_doc.FindTieLine(reply->sourceLevel, reply->destinationLevel, reply->output, reply->input, key)) return -1;
    int row = FindRow(key);
    // The first reply for a key appends a row with a fixed description; later replies update only
    // its source, destinations and lock.
    if (row < 0) {
        TieLineStatusRow added;
        added.key = key;
        added.description = LevelName(reply->sourceLevel) + " : " + std::to_string(reply->output) + "  ->  " +
                            LevelName(reply->destinationLevel) + " : " + std::to_string(reply->input);
        m_rows.push_back(std::move(added));
        row = static_cast<int>(m_rows.size()) - 1;
    }
    TieLineStatusRow& r = m_rows[static_cast<size_t>(row)];
    r.source = SourceText(reply->source);
    r.destinations = DestinationText(reply->destinations);
    r.lock = reply->lock;
    return row;
}

} // namespace editors
