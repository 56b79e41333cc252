/*
 * Streams salvos, route mapping entries and tie-lines, and packs a crosspoint word. Salvos and
 * mapping entries keep their crosspoints as raw double-word arrays, which CCrosspoint reads
 * according to the router generation. A tie-line holds up to 50 output/input pairs, and loading
 * checks their count against the bytes left.
 */
#include "model/RouteRecords.h"

#include "framework/Profile.h"
#include "model/RecordHelpers.h"
#include "model/RoutingRecords.h"

#include <algorithm>

using namespace fw;

namespace model {

namespace {
using model::records::Long;
using model::records::Text;
using model::records::Word;
} // namespace

int CSalvo::ListLimit(float generation)
{
    if (generation >= 8.0f) return 250;
    // Below generation 8 the profile key decides, with 32 when the profile gives no value.
    return Profile::Default().GetInt("Default", "Maximum Salvos", 32);
}

int CSalvo::CrosspointLimit(float generation)
{
    return generation >= 8.0f ? 1728 : 256;
}

int CCrosspoint::GetDestination(float generation) const
{
    int d = static_cast<int>((m_value >> 8) & 0xFF);
    // Above generation 6, byte 3 bits 4-6 become destination bits 8-10: for example, value
    // 0x30001200 gives 0x12 + (0x30 << 4) = 0x312.
    if (generation > 6.0f) d += static_cast<int>(((m_value >> 24) & 0x70) << 4);
    return d;
}

void CCrosspoint::SetDestination(int destination, float generation)
{
    // Only the destination bits of byte 3 are cleared, and the rest of that byte is kept; at
    // generation 6 or below they stay clear, so only the low 8 bits of the destination are stored.
    uint32_t byte3 = (m_value >> 24) & ~0x70u;
    if (generation > 6.0f) byte3 |= (static_cast<uint32_t>(destination) >> 4) & 0x70u;
    m_value = (m_value & 0x00FF00FFu) | ((static_cast<uint32_t>(destination) & 0xFF) << 8) | ((byte3 & 0xFF) << 24);
}

int CCrosspoint::GetSource(float generation) const
{
    int s = static_cast<int>((m_value >> 16) & 0xFF);
    if (generation > 6.0f) s += static_cast<int>(((m_value >> 24) & 0x07) << 8);
    return s;
}

void CCrosspoint::SetSource(int source, float generation)
{
    uint32_t byte3 = (m_value >> 24) & ~0x07u;
    if (generation > 6.0f) byte3 |= (static_cast<uint32_t>(source) >> 8) & 0x07u;
    m_value = (m_value & 0x0000FFFFu) | ((static_cast<uint32_t>(source) & 0xFF) << 16) | ((byte3 & 0xFF) << 24);
}

void CSalvo::Serialize(fw::Archive& ar)
{
    Text(ar, m_name);
    Text(ar, m_description);
    if (ar.IsStoring())
        WriteDwordArray(ar, m_crosspoints);
    else
        m_crosspoints = ReadDwordArray(ar);
    // The trigger count exists from format version 19; older files load it as 0.
    if (ar.Context().formatVersion >= 19)
        Long(ar, m_firstTriggers);
    else if (ar.IsLoading())
        m_firstTriggers = 0;
}

void CXpt::Serialize(fw::Archive& ar)
{
    // Level, destination and source travel as 16 bits, so a value above 0xFFFF loses its upper
    // half in the file.
    Word(ar, m_level);
    Word(ar, m_destination);
    Word(ar, m_source);
    Text(ar, m_description);
    if (ar.IsStoring())
        WriteDwordArray(ar, m_crosspoints);
    else
        m_crosspoints = ReadDwordArray(ar);
}

void CTieLine::CopyFrom(const CTieLine& other)
{
    m_sourceLevel = other.m_sourceLevel;
    m_destinationLevel = other.m_destinationLevel;
    m_autoIdle = other.m_autoIdle;
    m_idleSource = other.m_idleSource;
    m_checkSourceLevelRoute = other.m_checkSourceLevelRoute;
    m_spare = other.m_spare;
    m_name = other.m_name;
    // The count is clamped so the copy never reads or writes past the 50-pair array, even when the
    // other record holds a bad count.
    m_pairCount = std::clamp(other.m_pairCount, 0, static_cast<int32_t>(kMaxPairs));
    std::copy_n(other.m_pairs.begin(), m_pairCount, m_pairs.begin());
}

int CTieLine::FindPair(int output, int input) const
{
    const int n = std::clamp(m_pairCount, 0, static_cast<int32_t>(kMaxPairs));
    for (int i = 0; i < n; ++i)
        if (m_pairs[static_cast<size_t>(i)].output == output && m_pairs[static_cast<size_t>(i)].input == input)
            return i;
    return -1;
}

void CTieLine::Serialize(fw::Archive& ar)
{
    for (int32_t* f : {&m_sourceLevel, &m_destinationLevel, &m_autoIdle, &m_idleSource, &m_checkSourceLevelRoute})
        Long(ar, *f);
    Text(ar, m_name);
    Long(ar, m_spare);
    if (ar.IsStoring()) {
        // Storing clamps the count too, so the written count always matches the pairs that follow
        // it.
        const int32_t n = std::clamp(m_pairCount, 0, static_cast<int32_t>(kMaxPairs));
        ar.WriteLong(n);
        for (int i = 0; i < n; ++i) {
            ar.WriteLong(m_pairs[static_cast<size_t>(i)].output);
            ar.WriteLong(m_pairs[static_cast<size_t>(i)].input);
        }
        return;
    }
    // The record has room for 50 pairs: a larger count is read through and the surplus dropped, so the rest of
    // the file stays in step.
    const uint32_t count = ar.ReadDword();
    // Each pair takes 8 bytes; a count that the remaining bytes cannot hold throws before any pair
    // is read.
    if (count > ar.Remaining() / 8)
        throw fw::ArchiveError(fw::ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
    m_pairCount = static_cast<int32_t>(std::min<uint32_t>(count, kMaxPairs));
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t output = ar.ReadLong();
        const int32_t input = ar.ReadLong();
        if (i < kMaxPairs) m_pairs[i] = Pair{output, input};
    }
}

} // namespace model
