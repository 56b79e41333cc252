/*
 * Codes bytes as the LZ77 tokens described for Lz77State and decodes them again, keeping a ring of
 * recent bytes in the caller's state block as the history that distances point into. Encoding
 * copies the history tail and the offered text into one flat work area. It chains each position by
 * its two-, three- and four-byte hashes as the scan passes it, and emits either the match
 * FindMatch picks or a literal run that RepeatEndsAt cuts short. Decoding replays tokens into the
 * same ring and carries a run or match cut off by the output room over to the next call.
 */
#include "compile/tosk/Lz77.h"

#include <algorithm>
#include <cstring>

namespace compile {

namespace {

// Marks an empty head or a chain's end; being below every position, it also stops the chain walks,
// which end once q falls under the nearest allowed position.
constexpr int32_t kNone = -1;

} // namespace

bool Lz77State::Prepare(uint8_t* block, int size, Mode mode)
{
    // A block no larger than the header leaves m_window null, so EncodeBlock and DecodeBlock then
    // return -1.
    if (block == nullptr || size <= kHeaderSize) {
        m_window = nullptr;
        return false;
    }
    m_window = block + kHeaderSize;
    m_windowSize = size - kHeaderSize;
    m_start = 0;
    m_fill = 0;
    m_mode = mode;
    m_pendingLiteral = m_pendingMatch = m_pendingDistance = 0;
    return true;
}

uint8_t Lz77State::HistoryByte(int k) const
{
    // The ring holds m_fill bytes from m_start onwards, wrapping at W; the sum is taken in 64
    // bits.
    return m_window[(static_cast<int64_t>(m_start) + k) % m_windowSize];
}

void Lz77State::AppendByte(uint8_t byte)
{
    // Writes to the slot after the newest byte; once the ring is full that slot holds the oldest,
    // so the start moves on and that byte is dropped.
    m_window[(static_cast<int64_t>(m_start) + m_fill) % m_windowSize] = byte;
    if (m_fill < m_windowSize)
        ++m_fill;
    else
        m_start = (m_start + 1) % m_windowSize;
}

void Lz77State::Append(const uint8_t* data, int count)
{
    // Bytes older than the last W could never be reached again, so the copy is trimmed to them.
    if (count >= m_windowSize) {
        // Only the last W bytes stay.
        data += count - m_windowSize;
        count = m_windowSize;
    }
    int at = static_cast<int>((static_cast<int64_t>(m_start) + m_fill) % m_windowSize);
    int left = count;
    // At most two copies: up to the physical end of the ring, then from its beginning.
    while (left > 0) {
        const int n = std::min(left, m_windowSize - at);
        std::memcpy(m_window + at, data, static_cast<std::size_t>(n));
        data += n;
        left -= n;
        at = (at + n) % m_windowSize;
    }
    // Example: W = 8, start 0, fill 6, four bytes go to slots 6, 7, 0 and 1; as 6 + 4 exceeds 8
    // the start becomes (0 + 6 + 4) % 8 = 2 and the ring is full.
    if (m_fill + count > m_windowSize) {
        m_start = static_cast<int>((static_cast<int64_t>(m_start) + m_fill + count) % m_windowSize);
        m_fill = m_windowSize;
    } else {
        m_fill += count;
    }
}

// --- encoder -------------------------------------------------------------------------------------------------

uint32_t Lz77State::Key4(int p) const
{
    // p + 3 must lie inside the work area; each caller checks this first.
    const uint8_t* w = m_search->work.data() + p;
    return (uint32_t{w[0]} << 24) | (uint32_t{w[1]} << 16) | (uint32_t{w[2]} << 8) | w[3];
}

uint32_t Lz77State::Hash(uint32_t key) const
{
    // Multiplicative hash keeping the top hashBits bits, so the result always indexes one of the
    // first 2^hashBits heads.
    return (key * 2654435761u) >> (32 - m_search->hashBits);
}

void Lz77State::ResetTables(int size)
{
    Lz77Search& t = *m_search;
    // Tables in proportion to the text: a short text must not pay for clearing large ones.
    int bits = 8;
    // The smallest power of two from 256 to 65536 not below the work size: 1000 bytes give 10
    // bits, 1024 heads.
    while (bits < 16 && (1 << bits) < size)
        ++bits;
    t.hashBits = bits;
    const std::size_t heads = std::size_t{1} << bits;
    // The vectors only grow, and only the heads in use are cleared.
    if (t.head4.size() < heads) {
        t.head4.resize(heads);
        t.head3.resize(heads);
        t.head2.resize(heads);
    }
    std::fill_n(t.head4.begin(), heads, kNone);
    std::fill_n(t.head3.begin(), heads, kNone);
    std::fill_n(t.head2.begin(), heads, kNone);
    std::fill(std::begin(t.last1), std::end(t.last1), kNone);
    // The prev arrays need no clearing: InsertUpTo writes prev[q] before any head can point at q.
    if (t.prev4.size() < static_cast<std::size_t>(size)) {
        t.prev4.resize(static_cast<std::size_t>(size));
        t.prev3.resize(static_cast<std::size_t>(size));
        t.prev2.resize(static_cast<std::size_t>(size));
    }
    t.inserted = 0;
}

void Lz77State::InsertUpTo(int limit)
{
    Lz77Search& t = *m_search;
    const uint8_t* w = t.work.data();
    const int end = t.workEnd;
    // Positions are chained newest first, so each chain lists candidates by rising distance; a key
    // is hashed only when all its bytes lie in the work area.
    for (int q = t.inserted; q < limit; ++q) {
        t.last1[w[q]] = q;
        if (q + 1 < end) {
            const uint32_t h = Hash((uint32_t{w[q]} << 8) | w[q + 1]);
            t.prev2[q] = t.head2[h];
            t.head2[h] = q;
        }
        if (q + 2 < end) {
            const uint32_t h = Hash((uint32_t{w[q]} << 16) | (uint32_t{w[q + 1]} << 8) | w[q + 2]);
            t.prev3[q] = t.head3[h];
            t.head3[h] = q;
        }
        if (q + 3 < end) {
            const uint32_t h = Hash(Key4(q));
            t.prev4[q] = t.head4[h];
            t.head4[h] = q;
        }
    }
    // A limit below what is already inserted, as the literal scan can ask for, changes nothing.
    if (limit > t.inserted) t.inserted = limit;
}

// The longest run of bytes from i that repeats the bytes d back (1 <= d <= 32766, within the work area), the
// run ending at the end of the text or at 65535 bytes; ties go to the smallest d. Every d that gives four or more
// bytes has the four-byte key of i, so the four-byte chain (nearest first) finds the best of those; when there is
// none, the best is the nearest three-, two- or one-byte repeat.
void Lz77State::FindMatch(int i, int end, int& length, int& distance) const
{
    const Lz77Search& t = *m_search;
    const uint8_t* w = t.work.data();
    const int maxLength = std::min(kMaxMatchLength, end - i);
    const int nearest = std::max(0, i - kMaxDistance);
    length = 0;
    distance = 0;
    if (maxLength >= 4) {
        const uint32_t key = Key4(i);
        // A candidate beyond reach ends the walk, since every later one in the chain is farther
        // still.
        for (int32_t q = t.head4[Hash(key)]; q >= nearest; q = t.prev4[q]) {
            // Only a candidate that also matches at index length could give a longer run, so
            // others are skipped before the full key rejects hash collisions.
            if (length >= 4 && w[q + length] != w[i + length]) continue;
            if (Key4(q) != key) continue;
            int n = 4;
            // q + n may run into the bytes from i onwards; the decoder reproduces that overlap by
            // copying byte by byte.
            while (n < maxLength && w[q + n] == w[i + n])
                ++n;
            // Only a strictly longer run replaces, so of equal lengths the nearer, found first,
            // stays.
            if (n > length) {
                length = n;
                distance = i - q;
                if (n == maxLength) break;
            }
        }
        if (length > 0) return;
    }
    if (maxLength >= 3) {
        const uint32_t key = (uint32_t{w[i]} << 16) | (uint32_t{w[i + 1]} << 8) | w[i + 2];
        // Below four bytes the first true hit on the chain, the nearest, is taken.
        for (int32_t q = t.head3[Hash(key)]; q >= nearest; q = t.prev3[q]) {
            if (w[q] == w[i] && w[q + 1] == w[i + 1] && w[q + 2] == w[i + 2]) {
                length = 3;
                distance = i - q;
                return;
            }
        }
    }
    if (maxLength >= 2) {
        const uint32_t key = (uint32_t{w[i]} << 8) | w[i + 1];
        for (int32_t q = t.head2[Hash(key)]; q >= nearest; q = t.prev2[q]) {
            if (w[q] == w[i] && w[q + 1] == w[i + 1]) {
                length = 2;
                distance = i - q;
                return;
            }
        }
    }
    // last1 holds the latest position before i with this byte.
    const int32_t q = t.last1[w[i]];
    if (q >= nearest) {
        length = 1;
        distance = i - q;
    }
}

// Whether the four bytes ending at p appeared before, 1 to 32766 bytes earlier, all within the work area.
bool Lz77State::RepeatEndsAt(int p) const
{
    const Lz77Search& t = *m_search;
    const int s = p - 3;
    if (s < 1) return false;
    const uint32_t key = Key4(s);
    // Distances are reckoned from s, so the search reaches 32769 bytes before p, which is why
    // EncodeBlock keeps kMaxDistance + 3 bytes of history.
    const int nearest = std::max(0, s - kMaxDistance);
    for (int32_t q = t.head4[Hash(key)]; q >= nearest; q = t.prev4[q]) {
        if (q < s && Key4(q) == key) return true;
    }
    return false;
}

int Lz77State::EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    // The counts come in as bytes offered and room, and go out as bytes consumed and produced;
    // both are zero on every error.
    const int offered = inCount;
    const int room = outCount;
    inCount = outCount = 0;
    if (m_window == nullptr) return -1;
    if (m_mode != kEncoding) return -2;
    if (offered <= 0) return 0;
    // Without lent tables the state builds its own once and keeps them for later blocks.
    if (m_search == nullptr) {
        if (!m_ownSearch) m_ownSearch = std::make_unique<Lz77Search>();
        m_search = m_ownSearch.get();
    }
    Lz77Search& t = *m_search;

    // Work area: as much history as a distance or a four-byte repeat can reach, then the gathered text.
    const int history = std::min(m_fill, kMaxDistance + 3);
    t.workEnd = history + offered;
    if (t.work.size() < static_cast<std::size_t>(t.workEnd)) t.work.resize(static_cast<std::size_t>(t.workEnd));
    // The history is copied oldest first, so work[history - 1] is the newest byte held.
    for (int k = 0; k < history; ++k)
        t.work[static_cast<std::size_t>(k)] = HistoryByte(m_fill - history + k);
    std::memcpy(t.work.data() + history, in, static_cast<std::size_t>(offered));
    ResetTables(t.workEnd);

    const uint8_t* w = t.work.data();
    const int end = t.workEnd;
    int i = history;
    int produced = 0;
    while (i < end) {
        int length = 0;
        int distance = 0;
        // Every position before i is chained before the search, so matches only point backwards.
        InsertUpTo(i);
        FindMatch(i, end, length, distance);
        if (length > 0) {
            // Without room for a four-byte match token the block stops; the rest of the input
            // stays unconsumed for the caller.
            if (room - produced < 4) break;
            // Example: distance 5 becomes 0xFFFB, coded FF FB, then the length high byte first.
            const uint16_t field = static_cast<uint16_t>(-distance);
            out[produced++] = static_cast<uint8_t>(field >> 8);
            out[produced++] = static_cast<uint8_t>(field);
            out[produced++] = static_cast<uint8_t>(length >> 8);
            out[produced++] = static_cast<uint8_t>(length);
            i += length;
            continue;
        }
        // FindMatch found no earlier copy of this byte within reach, so RepeatEndsAt(i) is false
        // and the run takes at least one byte; it grows until a four-byte repeat ends at its next
        // byte or it reaches 32767.
        int run = 0;
        while (i + run < end && run < kMaxLiteralRun) {
            InsertUpTo(i + run - 3);
            if (RepeatEndsAt(i + run)) break;
            ++run;
        }
        // A first token that does not fit is shortened to fill the room (room 10 and a 50-byte run
        // code 8 bytes), so the call never consumes and produces nothing, which ECompBuf::Overflow
        // treats as a fault.
        if (room - produced < 2 + run) {
            if (produced == 0 && room >= 3)
                run = room - 2;
            else
                break;
        }
        out[produced++] = static_cast<uint8_t>(run >> 8);
        out[produced++] = static_cast<uint8_t>(run);
        std::memcpy(out + produced, w + i, static_cast<std::size_t>(run));
        produced += run;
        i += run;
    }
    // Only the coded bytes join the history, so the next call's history ends right before the
    // first byte not consumed.
    const int consumed = i - history;
    Append(in, consumed);
    inCount = consumed;
    outCount = produced;
    return 0;
}

// --- decoder -------------------------------------------------------------------------------------------------

int Lz77State::DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    // Pending parts of a token are finished before a new header is read.
    const int offered = inCount;
    const int room = outCount;
    inCount = outCount = 0;
    if (m_window == nullptr) return -1;
    if (m_mode != kDecoding) return -2;
    int consumed = 0;
    int produced = 0;
    int result = 0;
    for (;;) {
        if (m_pendingMatch > 0) {
            while (m_pendingMatch > 0 && produced < room) {
                // One byte at a time, d back from the newest and appended at once, so an
                // overlapping match repeats: distance 1, length 5 writes the last byte five times.
                const uint8_t byte = HistoryByte(m_fill - m_pendingDistance);
                out[produced++] = byte;
                AppendByte(byte);
                --m_pendingMatch;
            }
            if (m_pendingMatch > 0) break;
            continue;
        }
        if (m_pendingLiteral > 0) {
            // A literal run stops at whichever runs out first: its bytes, the input or the room.
            const int n = std::min({m_pendingLiteral, offered - consumed, room - produced});
            std::memcpy(out + produced, in + consumed, static_cast<std::size_t>(n));
            Append(in + consumed, n);
            produced += n;
            consumed += n;
            m_pendingLiteral -= n;
            if (m_pendingLiteral > 0) break;
            continue;
        }
        // A literal run's header is two bytes, so a stream may end with a short run; a match needs four.
        if (offered - consumed < 2) break;
        // Read as signed 16 bits: positive is a literal count, negative minus a distance (FF FB is
        // -5), zero is invalid.
        const int first = static_cast<int16_t>((in[consumed] << 8) | in[consumed + 1]);
        if (first > 0) {
            consumed += 2;
            m_pendingLiteral = first;
            continue;
        }
        if (first == 0) {
            result = -3;
            break;
        }
        // An incomplete match header stays unconsumed, for the caller to offer again with more
        // input.
        if (offered - consumed < 4) break;
        const int length = (in[consumed + 2] << 8) | in[consumed + 3];
        // A distance beyond the history held, or length zero, cannot be decoded.
        if (-first > m_fill || length == 0) {
            result = -3;
            break;
        }
        consumed += 4;
        m_pendingMatch = length;
        m_pendingDistance = -first;
    }
    // Running out of input or room is no error: the result stays 0 and the counts tell how far the
    // call got.
    inCount = consumed;
    outCount = produced;
    return result;
}

// --- stage ---------------------------------------------------------------------------------------------------

ELZ77Buf::ELZ77Buf(uint8_t* stateBlock, int stateSize, uint8_t* putArea, int putSize, uint8_t* getArea, int getSize,
                   Lz77Search* search)
    : ECompBuf(putArea, putSize, getArea, getSize), m_stateBlock(stateBlock), m_stateSize(stateSize)
{
    m_state.SetSearch(search);
}

void ELZ77Buf::InitEncode()
{
    // Each Open prepares the block afresh, so a reused stage starts from an empty history.
    m_state.Prepare(m_stateBlock, m_stateSize, Lz77State::kEncoding);
}

void ELZ77Buf::InitDecode()
{
    m_state.Prepare(m_stateBlock, m_stateSize, Lz77State::kDecoding);
}

int ELZ77Buf::EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    return m_state.EncodeBlock(in, inCount, out, outCount);
}

int ELZ77Buf::DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount)
{
    return m_state.DecodeBlock(in, inCount, out, outCount);
}

} // namespace compile
