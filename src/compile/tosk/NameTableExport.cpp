/*
 * Turns a document's levels, destinations, sources and inputs into their names and per-level
 * numbers, in two forms. WriteTosk adds attributes and child objects numbered from 1 under a
 * caller's Tosk node. WriteBinary writes up to four blocks, each a type byte and a 16-bit
 * big-endian body length followed by the body, with names as fixed 10-byte blank-padded fields and
 * numbers as 16-bit big-endian values.
 */
#include "compile/tosk/NameTableExport.h"

#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// Level enables and numbers are arrays of eight, so at most eight levels are read.
constexpr int kMaxLevels = 8;
// A block's length field has 16 bits.
constexpr int kMaxBlockBody = 0xFFFF;

std::string Flattened(const std::string& legend)
{
    std::string text = legend;
    FlattenButtonText(text);
    return text;
}

// The first 10 characters of the flattened text, blank-padded.
void PutName(uint8_t* at, const std::string& legend)
{
    // Longer text is cut at 10 bytes with no terminator; Camera becomes its six letters and four
    // blanks.
    const std::string text = Flattened(legend);
    std::memset(at, ' ', CNameTableExport::kNameWidth);
    std::memcpy(at, text.data(), std::min<std::size_t>(text.size(), CNameTableExport::kNameWidth));
}

void Put16(uint8_t* at, int value)
{
    // Big-endian low 16 bits: 300 gives 01 2C; a negative value keeps only its low bits.
    at[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<uint8_t>(value & 0xFF);
}

void PutBlockHead(uint8_t* block, uint8_t type, int length)
{
    // The length field counts the body only, without the 3-byte head: a 36-byte block stores 33.
    block[0] = type;
    Put16(block + 1, length - 3);
}

// The names of one destination or source as Tosk: name, legend when it says something else, numbers per level.
template <class Record>
void AddRecord(CToskObject* entry, const Record& record, const char* nameKey, const char* legendKey,
               const char* levelsKey, const std::array<std::array<int32_t, 8>, 8>& numbers, int levelCount)
{
    // The name is always written, the legend only when flattening leaves it different from the
    // name.
    entry->AddTextAttribute(nameKey, record.m_name);
    const std::string legend = Flattened(record.m_lcdLegend);
    if (legend != record.m_name) entry->AddTextAttribute(legendKey, legend);
    CToskObject* levels = entry->AddObject(levelsKey);
    // Keys run i1 to iN with the level's first division number; disabled levels and zero numbers
    // get no key, so the levels object may stay empty.
    for (int j = 1; j <= levelCount; ++j) {
        const int number = numbers[static_cast<std::size_t>(j - 1)][0];
        if (record.m_levelEnable[static_cast<std::size_t>(j - 1)] != 0 && number != 0) {
            std::string key = "i";
            key += std::to_string(j);
            levels->AddIntAttribute(std::move(key), number);
        }
    }
}

} // namespace

int CNameTableExport::LevelCount() const
{
    if (m_doc == nullptr) return 0;
    return std::min<int>(static_cast<int>(m_doc->Levels().size()), kMaxLevels);
}

bool CNameTableExport::WriteTosk(CToskObject* node, CToskTextBuffer* buffer) const
{
    if (node == nullptr || buffer == nullptr || m_doc == nullptr) return false;
    const auto& levels = m_doc->Levels();
    const auto& destinations = m_doc->Destinations();
    const auto& sources = m_doc->Sources();
    const int levelCount = LevelCount();

    // The counts include null records, which still get entries below.
    node->AddIntAttribute("numDestinations", static_cast<int>(destinations.size()));
    node->AddIntAttribute("numSources", static_cast<int>(sources.size()));
    node->AddIntAttribute("numLevels", levelCount);
    node->AddIntAttribute("defLevelInputNumbersZero", 1);

    CToskObject* knownLevels = node->AddObject("KnownLevels");
    for (int i = 1; i <= levelCount; ++i) {
        CToskObject* entry = knownLevels->AddIndexedObject("Level", i);
        // A null level still gets its numbered entry, empty, so later levels keep their index; the
        // same holds for destinations and sources.
        if (const CLevel* level = levels[static_cast<std::size_t>(i - 1)].get()) {
            entry->AddTextAttribute("lN", level->m_name);
            const std::string legend = Flattened(level->m_lcdLegend);
            if (legend != level->m_name) entry->AddTextAttribute("lLeg", legend);
        }
    }

    CToskObject* knownDestinations = node->AddObject("KnownDestinations");
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        CToskObject* entry = knownDestinations->AddIndexedObject("Dst", static_cast<int>(i + 1));
        if (const CDestination* d = destinations[i].get())
            AddRecord(entry, *d, "dN", "dLeg", "dLev", d->m_divisionOutputs, levelCount);
    }

    CToskObject* knownSources = node->AddObject("KnownSources");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        CToskObject* entry = knownSources->AddIndexedObject("Src", static_cast<int>(i + 1));
        if (const CSource* s = sources[i].get())
            AddRecord(entry, *s, "sN", "sLeg", "sLev", s->m_divisionInputs, levelCount);
    }
    return true;
}

int CNameTableExport::WriteBinary(uint8_t* block, int room) const
{
    if (m_doc == nullptr || block == nullptr || room < 0) return 0;
    // Each block follows those written before it and gets only the room left; the level and record
    // blocks write nothing when they do not fit, the input block cuts its entries short.
    int written = WriteLevelBlock(block, room);
    written += WriteRecordBlock(block + written, room - written, false);
    written += WriteRecordBlock(block + written, room - written, true);
    written += WriteInputBlock(block + written, room - written);
    return written;
}

int CNameTableExport::WriteLevelBlock(uint8_t* block, int room) const
{
    const int n = LevelCount();
    // Head, 16-bit level count, name width, then one name per level: three levels make 3 + 2 + 1 +
    // 30 = 36 bytes.
    const int length = kNameWidth * n + 6;
    if (room < length) return 0;
    Put16(block + 3, n);
    block[5] = kNameWidth;
    for (int i = 0; i < n; ++i) {
        const CLevel* level = m_doc->Levels()[static_cast<std::size_t>(i)].get();
        // The binary table carries the legend, not the name.
        PutName(block + 6 + kNameWidth * i, level != nullptr ? level->m_lcdLegend : std::string());
    }
    PutBlockHead(block, kLevelBlock, length);
    return length;
}

int CNameTableExport::WriteRecordBlock(uint8_t* block, int room, bool sources) const
{
    const int n = LevelCount();
    const int m = static_cast<int>(sources ? m_doc->Sources().size() : m_doc->Destinations().size());
    // Each entry is a name and one 16-bit number per level; the length is computed in 64 bits so
    // many records cannot overflow it.
    const int entry = kNameWidth + 2 * n;
    const long long length = static_cast<long long>(entry) * m + 7;
    // The 16-bit length field could not describe a longer block, so it is left out like one that does not fit.
    if (room < length || length - 3 > kMaxBlockBody) return 0;
    // After the head come a 16-bit record count, the name width and a one-byte level count; with
    // eight levels an entry is 26 bytes and at most 2520 records fit the length field (26 × 2520 +
    // 7 − 3 = 65524).
    block[3] = static_cast<uint8_t>((m >> 8) & 0xFF);
    block[4] = static_cast<uint8_t>(m & 0xFF);
    block[5] = kNameWidth;
    block[6] = static_cast<uint8_t>(n);
    uint8_t* at = block + 7;
    for (int r = 0; r < m; ++r, at += entry) {
        // The entry is zeroed first, so a null record leaves a blank name and zero numbers.
        std::memset(at, 0, static_cast<std::size_t>(entry));
        const std::string* legend = nullptr;
        const std::array<int32_t, 8>* enable = nullptr;
        const std::array<std::array<int32_t, 8>, 8>* numbers = nullptr;
        if (sources) {
            if (const CSource* s = m_doc->Sources()[static_cast<std::size_t>(r)].get()) {
                legend = &s->m_lcdLegend;
                enable = &s->m_levelEnable;
                numbers = &s->m_divisionInputs;
            }
        } else if (const CDestination* d = m_doc->Destinations()[static_cast<std::size_t>(r)].get()) {
            legend = &d->m_lcdLegend;
            enable = &d->m_levelEnable;
            numbers = &d->m_divisionOutputs;
        }
        PutName(at, legend != nullptr ? *legend : std::string());
        if (numbers == nullptr) continue;
        for (int j = 0; j < n; ++j) {
            const auto level = static_cast<std::size_t>(j);
            // A disabled level writes 0 rather than its number.
            Put16(at + kNameWidth + 2 * j, (*enable)[level] != 0 ? (*numbers)[level][0] : 0);
        }
    }
    PutBlockHead(block, sources ? kSourceBlock : kDestinationBlock, static_cast<int>(length));
    return static_cast<int>(length);
}

int CNameTableExport::WriteInputBlock(uint8_t* block, int room) const
{
    // The head and width byte need four bytes; with less room nothing is written.
    if (room <= 3) return 0;
    const int n = LevelCount();
    // Each entry: the input's 16-bit number, the level index counted from 0, and the name.
    constexpr int kEntry = 2 + 1 + kNameWidth;
    // Entries stop at the room, and at what the 16-bit length field can describe.
    const int limit = std::min(room, kMaxBlockBody + 3);
    block[3] = kNameWidth;
    // Even with no named inputs a four-byte block, head and width, is written.
    int length = 4;
    for (const auto& slot : m_doc->Inputs()) {
        const CInput* input = slot.get();
        if (input == nullptr) continue;
        for (int j = 0; j < n; ++j) {
            const std::string& name = input->m_levelNames[static_cast<std::size_t>(j)];
            if (name.empty()) continue;
            // The block closes where the next entry would pass the limit, keeping the entries
            // written so far.
            if (length + kEntry > limit) {
                PutBlockHead(block, kInputBlock, length);
                return length;
            }
            Put16(block + length, input->m_number);
            block[length + 2] = static_cast<uint8_t>(j);
            PutName(block + length + 3, name);
            length += kEntry;
        }
    }
    PutBlockHead(block, kInputBlock, length);
    return length;
}

} // namespace compile
