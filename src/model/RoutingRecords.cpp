/*
 * Streams levels, sources, destinations and inputs; the format version decides which fields exist
 * and how many division entries each level or row carries. Sources and destinations share the
 * name-and-legend block and the division table helper, which zeroes on load any number that their
 * KeepsNumber rejects. Word and double-word arrays carry a count and then the elements, and
 * reading checks that count against the bytes left before it allocates.
 */
#include "model/RoutingRecords.h"

#include "model/RecordHelpers.h"
#include "util/Legends.h"

#include <algorithm>

using namespace fw;
using namespace util;

namespace model {

namespace {
using model::records::Text;
using model::records::Word;

// Name, the two legends (derived from the name below version 11), and for sources and destinations the
// description.
void SerializeNames(fw::Archive& ar, std::string& name, std::string& printed, std::string& lcd,
                    std::string* description)
{
    const int v = ar.Context().formatVersion;
    Text(ar, name);
    if (v >= 11) {
        Text(ar, printed);
        Text(ar, lcd);
    } else if (ar.IsLoading()) {
        // Files older than version 11 hold only the name; the legends are derived from it.
        printed = name;
        SplitNameAtBreak(printed);
        lcd = name;
        CentreNameOnTwoLines(lcd);
    }
    if (description) Text(ar, *description);
}

template <class Keep>
void SerializeDivisionTable(fw::Archive& ar, std::array<int32_t, 8>& enable,
                            std::array<std::array<int32_t, 8>, 8>& table, Keep keep)
{
    for (auto& e : enable)
        Word(ar, e);
    // The 8 enable words are always streamed, but only the first n division entries of each level
    // are; for example, version 42 reads 5 per level and leaves entries 5-7 as they were.
    const int n = DivisionEntryCount(ar.Context().formatVersion);
    for (auto& level : table) {
        for (int d = 0; d < n; ++d) {
            Word(ar, level[static_cast<size_t>(d)]);
            // The filter runs after the read, so the stream stays aligned even when a value is
            // zeroed.
            if (ar.IsLoading() && !keep(level[static_cast<size_t>(d)])) level[static_cast<size_t>(d)] = 0;
        }
    }
}

} // namespace

int DivisionEntryCount(int formatVersion)
{
    if (formatVersion <= 42) return 5;
    if (formatVersion <= 45) return 7;
    return 8;
}

void WriteWordArray(fw::Archive& ar, const std::vector<uint16_t>& values)
{
    ar.WriteCount(static_cast<uint32_t>(values.size()));
    for (uint16_t w : values)
        ar.WriteWord(w);
}

std::vector<uint16_t> ReadWordArray(fw::Archive& ar)
{
    const uint32_t count = ar.ReadCount();
    // A count that the remaining bytes cannot hold throws before the vector is sized from it.
    if (count > ar.Remaining() / 2)
        throw fw::ArchiveError(fw::ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
    std::vector<uint16_t> values(count);
    for (auto& w : values)
        w = ar.ReadWord();
    return values;
}

void WriteDwordArray(fw::Archive& ar, const std::vector<uint32_t>& values)
{
    ar.WriteCount(static_cast<uint32_t>(values.size()));
    for (uint32_t w : values)
        ar.WriteDword(w);
}

std::vector<uint32_t> ReadDwordArray(fw::Archive& ar)
{
    const uint32_t count = ar.ReadCount();
    if (count > ar.Remaining() / 4)
        throw fw::ArchiveError(fw::ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
    std::vector<uint32_t> values(count);
    for (auto& w : values)
        w = ar.ReadDword();
    return values;
}

void CLevel::ClearDivisionRefs()
{
    for (int i = 0; i < kMaxRefs; ++i) {
        CLevelDivisionRef& r = m_refs[static_cast<size_t>(i)];
        r.firstSource = r.lastSource = r.firstDestination = r.lastDestination = 0;
        r.label = 0;
        int32_t& unused = m_unusedFrameIndex[static_cast<size_t>(i)];
        // Entries in use, below the count, take back their saved unused index; the others record
        // their current index as the one to restore later.
        if (i < m_refCount)
            r.frameIndex = unused;
        else
            unused = r.frameIndex;
    }
    m_refCount = 0;
}

void CLevel::Serialize(fw::Archive& ar)
{
    const int v = ar.Context().formatVersion;
    SerializeNames(ar, m_name, m_printedLegend, m_lcdLegend, nullptr);
    if (ar.IsLoading()) {
        // Clearing first zeroes the ranges and labels of entries that the file does not reach,
        // such as entries 5-7 under version 42.
        ClearDivisionRefs();
        m_unusedFrameIndex.fill(0); // what this object held before says nothing about the file's entries
    }
    Word(ar, m_enabled);
    Word(ar, m_refCount);
    // The count is capped at 8, but the number of entries read depends on the version, not on this
    // count.
    if (ar.IsLoading()) m_refCount = std::min(m_refCount, static_cast<int32_t>(kMaxRefs));
    const int n = DivisionEntryCount(v);
    for (int i = 0; i < n; ++i) {
        CLevelDivisionRef& r = m_refs[static_cast<size_t>(i)];
        Word(ar, r.firstSource);
        Word(ar, r.lastSource);
        Word(ar, r.firstDestination);
        Word(ar, r.lastDestination);
        if (ar.IsStoring())
            ar.WriteByte(r.label);
        else
            r.label = ar.ReadByte();
        Word(ar, r.frameIndex);
    }
    // Before version 3 there is no complex word: an enabled level loads as complex, and a disabled
    // one keeps what the object held.
    if (v >= 3)
        Word(ar, m_complex);
    else if (ar.IsLoading() && m_enabled)
        m_complex = 1;
}

void CSource::Serialize(fw::Archive& ar)
{
    SerializeNames(ar, m_name, m_printedLegend, m_lcdLegend, &m_description);
    SerializeDivisionTable(ar, m_levelEnable, m_divisionInputs, &CSource::KeepsNumber);
}

void CDestination::Serialize(fw::Archive& ar)
{
    const int v = ar.Context().formatVersion;
    SerializeNames(ar, m_name, m_printedLegend, m_lcdLegend, &m_description);
    SerializeDivisionTable(ar, m_levelEnable, m_divisionOutputs, &CDestination::KeepsNumber);
    // Route bars exist from version 4, as one word array per level; older files leave them as they
    // were.
    if (v >= 4) {
        for (auto& bar : m_routeBars) {
            if (ar.IsStoring())
                WriteWordArray(ar, bar);
            else
                bar = ReadWordArray(ar);
        }
    }
    if (v >= 21) Text(ar, m_controllerDefinition);
}

void CInput::Serialize(fw::Archive& ar)
{
    Word(ar, m_number);
    for (auto& name : m_levelNames)
        Text(ar, name);
}

} // namespace model
