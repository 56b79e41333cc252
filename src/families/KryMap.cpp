/*
 * Implements the shared part of the Kry map model: fixed block ranges, per-card path numbering,
 * card records, Crolt link expansion, route lookups and destination partners. The constructor sets
 * block ranges, source numbers and block setup once, and Reset clears the tables a build writes.
 * Each builder derives one table from others filled beforehand: BuildCroltMap from link records
 * and wiring tables, BuildCardRecords from path numbers, block setup and the Crolt map,
 * BuildPartners from frame 0's destination numbers, and PairDestBlocks from the shared-block list.
 * GetRoutePaths and GetOutputCardInputPath read the Crolt map, so BuildCroltMap must run before
 * them. Wiring tables come through the pointer given to SetHardwareData.
 */
#include "families/KryMap.h"

#include "families/KryData.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace families {

// Built once from runs: run(slot, count, code) gives count consecutive slots consecutive codes, so
// slot 24 gets 0x28, kind bits 0x20 and ordinal 8. The runs cover all 72 slots, 32 with kind 0x20,
// 32 with 0x40, 6 with 0x60 and 2 with 0x80.
const std::array<uint8_t, 72> KryCardCodes = [] {
    std::array<uint8_t, 72> c{};
    auto run = [&](int slot, int count, int code) {
        for (int i = 0; i < count; ++i)
            c[static_cast<size_t>(slot + i)] = static_cast<uint8_t>(code + i);
    };
    run(0, 8, 0x20);
    run(8, 16, 0x40);
    run(24, 8, 0x28);
    run(32, 8, 0x30);
    run(40, 16, 0x50);
    run(56, 8, 0x38);
    run(64, 6, 0x60);
    run(70, 2, 0x80);
    return c;
}();

namespace {

// Checks the index against the array's size N, so callers need not repeat the length.
template <typename T, size_t N> bool InRange(int i, const std::array<T, N>&)
{
    return i >= 0 && static_cast<size_t>(i) < N;
}

size_t U(int i)
{
    return static_cast<size_t>(i);
}

} // namespace

// Null for a null data pointer, for a number KryCroltTableSlot does not map, or for a slot whose
// table was absent or rejected on load. Numbers 4 and 5 give the same table.
const std::array<uint16_t, 288>* KryCroltTable(const KryHardwareData* data, int number)
{
    const int slot = KryCroltTableSlot(number);
    if (!data || slot < 0 || !data->croltTables[U(slot)]) return nullptr;
    return &*data->croltTables[U(slot)];
}

int KryCardRecord::SetInput(int i, KryPath p)
{
    // Only the fixed capacity is checked, not the input count, so writing past GetInputCount still
    // succeeds.
    if (i < 0 || i >= kMaxPaths) return -1;
    m_inputs[U(i)] = p;
    return 0;
}

int KryCardRecord::SetOutput(int i, KryPath p)
{
    if (i < 0 || i >= kMaxPaths) return -1;
    m_outputs[U(i)] = p;
    return 0;
}

void KryCardRecord::Clear()
{
    m_kind = KryCardNone;
    m_inputCount = 0;
    m_outputCount = 0;
    // 5 is the same state BuildCardRecords sets when an output card's second-half outputs lie in
    // no destination block.
    m_ddState = 5;
    m_inputs.fill(kKryUnset);
    m_outputs.fill(kKryUnset);
}

CKryMap::CKryMap()
{
    // Block ranges, source path numbers and destination block setup are set only here. Reset does
    // not clear them, so a rebuild keeps them unless a builder overwrites them.
    LoadBlockRanges();
    for (auto& frame : m_sourcePathNumbers)
        for (auto& card : frame)
            card.fill(kKryUnset);
    for (int b = 0; b < kDestBlocks; ++b) {
        m_destBlockSetup[U(b)].block = static_cast<uint16_t>(b);
        // Every block starts in state 5, for which GetOutputCardInputPath returns unset.
        m_destBlockSetup[U(b)].state = 5;
    }
    // This runs CKryMap::Reset even for a derived model, since virtual calls made in a constructor
    // do not reach derived overrides.
    Reset();
}

void CKryMap::Reset()
{
    // The route map and Crolt tables go back to unset, so entries a build does not fill read as
    // missing rather than keeping the previous mode's values.
    for (auto& row : m_xptInputBases)
        row.fill(kKryUnset);
    for (auto& frame : m_xptOutputBases)
        for (auto& side : frame)
            side.fill(kKryUnset);
    for (auto& block : m_routeMap)
        for (auto& level : block)
            level.fill(KryPathPair{});
    for (auto& dest : m_croltMap)
        dest.fill(kKryUnset);
    m_partnerPaths.fill(kKryUnset);
    m_sourceRanges.fill(KryPathPair{});
    for (auto& frame : m_destPathNumbers)
        for (auto& card : frame)
            card.fill(kKryUnset);
    for (auto& link : m_croltLinks)
        link.fill(KryCroltLink{});
    for (auto& frame : m_cards)
        for (auto& card : frame)
            card.Clear();
}

void CKryMap::LoadBlockRanges()
{
    // Blocks are 288 numbers wide: source block i covers 288*i to 288*i+287, so the 8 source
    // blocks span 0 to 2303 and the 6 destination blocks 0 to 1727. Input groups are 18 wide and
    // cover card indexes 0 to 71.
    for (int i = 0; i < kSourceBlocks; ++i)
        m_sourceBlocks[U(i)] = {static_cast<uint16_t>(i), static_cast<uint16_t>(kBlockSize * i),
                                static_cast<uint16_t>(kBlockSize * i + kBlockSize - 1)};
    for (int i = 0; i < kDestBlocks; ++i)
        m_destBlocks[U(i)] = {static_cast<uint16_t>(i), static_cast<uint16_t>(kBlockSize * i),
                              static_cast<uint16_t>(kBlockSize * i + kBlockSize - 1)};
    for (int i = 0; i < kInputGroups; ++i)
        m_inputGroups[U(i)] = {static_cast<uint16_t>(i), static_cast<uint16_t>(18 * i),
                               static_cast<uint16_t>(18 * i + 17)};
}

int CKryMap::FindDestBlock(int dest) const
{
    // Linear search over the ranges. A number outside every block, such as the unset value 65535,
    // gives -1.
    for (int i = 0; i < kDestBlocks; ++i)
        if (dest >= m_destBlocks[U(i)].first && dest <= m_destBlocks[U(i)].last) return i;
    return -1;
}

int CKryMap::FindSourceBlock(int source) const
{
    for (int i = 0; i < kSourceBlocks; ++i)
        if (source >= m_sourceBlocks[U(i)].first && source <= m_sourceBlocks[U(i)].last) return i;
    return -1;
}

int CKryMap::FindInputGroup(int index) const
{
    for (int i = 0; i < kInputGroups; ++i)
        if (index >= m_inputGroups[U(i)].first && index <= m_inputGroups[U(i)].last) return i;
    return -1;
}

int CKryMap::GetRoutePaths(int source, int dest, int level, KryPathPair& out) const
{
    out = KryPathPair{};
    // Sources above 1151 are refused here, so only source blocks 0 to 3 take part in route
    // lookups.
    if (source < 0 || source >= 1152 || level < 0 || level >= kLevels || dest < 0 || dest >= kDests) return -1;
    const int a = FindSourceBlock(source);
    const int b = FindDestBlock(dest);
    if (a < 0 || b < 0) return -1;
    // The entry holds the paths for the first source and destination of the block pair, and each
    // is moved by the offset within its block. Example: source 300 lies in block 1 (288 to 575) at
    // offset 12, so an entry first of 577 gives 589.
    const KryPathPair& e = m_routeMap[m_sourceBlocks[U(a)].id][U(level)][m_destBlocks[U(b)].id];
    if (e.first == kKryUnset) return -1;
    out.first = static_cast<KryPath>(e.first + source - m_sourceBlocks[U(a)].first);
    // out.first is already written when a missing second path makes the call return -1.
    if (e.second == kKryUnset) return -1;
    int second = e.second + dest - m_destBlocks[U(b)].first;
    // Crolt links are indexed by destination block. When the output path falls inside the link's
    // 288-path window starting at start, the Crolt map value for this destination replaces it.
    const KryCroltLink& link = m_croltLinks[U(b)][U(level)];
    if (link.start != kKryUnset && second >= link.start && second < link.start + kBlockSize)
        second = m_croltMap[U(dest)][U(level)];
    out.second = static_cast<KryPath>(second);
    return 0;
}

int CKryMap::GetRouteEntry(int sourceBlock, int destBlock, int level, KryPathPair& out) const
{
    if (sourceBlock < 0 || sourceBlock >= kSourceBlocks || destBlock < 0 || destBlock >= kDestBlocks || level < 0 ||
        level >= kLevels) {
        out = KryPathPair{};
        return -1;
    }
    out = m_routeMap[U(sourceBlock)][U(level)][U(destBlock)];
    return out.first != kKryUnset && out.second != kKryUnset ? 0 : -1;
}

KryPath CKryMap::GetOutputCardInputPath(int cardCode, int index, int dest, int level) const
{
    if (index < 0 || index >= 72 || level < 0 || level >= kLevels || cardCode < 0) return kKryUnset;
    const int b = FindDestBlock(dest);
    if (b < 0) return kKryUnset;
    const KryDestBlockSetup& setup = m_destBlockSetup[U(b)];
    // The destination's block setup picks which frame and side of crosspoint bases apply; a block
    // in state 5 gives no path.
    if (setup.state == 5 || setup.frame >= kFrames || setup.side >= 2) return kKryUnset;
    const int g = FindInputGroup(index);
    const KryPath p0 = m_xptOutputBases[setup.frame][setup.side][m_inputGroups[U(g)].id];
    if (p0 == kKryUnset) return kKryUnset;
    // Only cardCode % 16 counts, so output ordinals 0 and 16 share an offset, and the index adds
    // its position within its group of 18. Example: card code 33 with index 20 gives group 1 and
    // p0 + 18 + 2.
    int p = p0 + 18 * (cardCode % 16) + (index - m_inputGroups[U(g)].first);
    // The Crolt substitution is tried only for paths below 3457. A result above 65535 is clamped
    // to 65535, which reads as unset.
    if (p < 3457) {
        const KryCroltLink& link = m_croltLinks[U(b)][U(level)];
        if (link.start != kKryUnset && p >= link.start && p < link.start + kBlockSize)
            p = m_croltMap[U(dest)][U(level)];
    }
    return static_cast<KryPath>(std::min(p, 65535));
}

KryPath CKryMap::GetInputCardOutputPath(int source, int crosspoint) const
{
    if (crosspoint < 0 || crosspoint > 2) return kKryUnset;
    const int a = FindSourceBlock(source);
    if (a < 0) return kKryUnset;
    // Each source block has one base per crosspoint 0 to 2. The source's offset in its block is
    // added, and results past 65535 become the unset value.
    const KryPath v = m_xptInputBases[m_sourceBlocks[U(a)].id][U(crosspoint)];
    if (v == kKryUnset) return kKryUnset;
    return static_cast<KryPath>(std::min(v + source - m_sourceBlocks[U(a)].first, 65535));
}

KryPath CKryMap::GetDestPathNumber(int frame, int card, int index) const
{
    if (frame < 0 || frame >= kFrames || card < 0 || card >= kOutputCards || index < 0 || index >= 36) return kKryUnset;
    return m_destPathNumbers[U(frame)][U(card)][U(index)];
}

KryPath CKryMap::GetSourcePathNumber(int frame, int card, int index) const
{
    if (frame < 0 || frame >= kFrames || card < 0 || card >= kInputCards || index < 0 || index >= 36) return kKryUnset;
    return m_sourcePathNumbers[U(frame)][U(card)][U(index)];
}

// No bounds checks here: callers must keep frame, card and index within the 4 by 32 by 36 arrays.
void CKryMap::SetDestPathNumber(int frame, int card, int index, int value)
{
    m_destPathNumbers[U(frame)][U(card)][U(index)] = static_cast<KryPath>(value);
}

void CKryMap::SetSourcePathNumber(int frame, int card, int index, int value)
{
    m_sourcePathNumbers[U(frame)][U(card)][U(index)] = static_cast<KryPath>(value);
}

KryPath CKryMap::GetPartnerPath(int dest) const
{
    return InRange(dest, m_partnerPaths) ? m_partnerPaths[U(dest)] : kKryUnset;
}

// Partner pairs are keyed by destination; an unset or out-of-range destination has no entry to write.
void CKryMap::SetPartner(int dest, KryPath partner)
{
    if (InRange(dest, m_partnerPaths)) m_partnerPaths[U(dest)] = partner;
}

uint16_t CKryMap::GetPartnerCount() const
{
    // Returns the low 16 bits of the total PairDestBlocks accumulated.
    return static_cast<uint16_t>(m_partnerCount & 0xFFFF);
}

const KryCardRecord* CKryMap::GetCardRecord(int frame, int slot) const
{
    if (frame < 0 || frame >= kFrames || slot < 0 || slot >= kSlots) return nullptr;
    return &m_cards[U(frame)][U(slot)];
}

bool CKryMap::GetCroltLink(int link, int level, KryCroltLink& out) const
{
    if (link < 0 || link >= kCroltLinks || level < 0 || level >= kLevels) return false;
    const KryCroltLink& rec = m_croltLinks[U(link)][U(level)];
    // A link level whose start is unset counts as absent and leaves out untouched.
    if (rec.start == kKryUnset) return false;
    out = rec;
    return true;
}

void CKryMap::NumberDdOutputsReversed(int frame, int base, int firstCard)
{
    if (frame < 0 || frame >= kFrames || firstCard < 0 || firstCard + 16 > kOutputCards) return;
    // Fills indexes 18 to 35 of 16 cards from firstCard, in two groups of 8 cards whose order is
    // reversed. With g 0, card firstCard gets base + 125 to base + 142 and card firstCard + 7 gets
    // base - 1 to base + 16.
    for (int g = 0; g < 2; ++g)
        for (int d = 0; d < 8; ++d)
            for (int k = 0; k < 18; ++k)
                SetDestPathNumber(frame, firstCard + 8 * g + d, 18 + k, base - 1 + 18 * (8 * g + 7 - d) + k);
}

void CKryMap::NumberDdOutputs(int frame, int base, int firstCard)
{
    if (frame < 0 || frame >= kFrames || firstCard < 0 || firstCard + 16 > kOutputCards) return;
    // Fills the same halves in card order. Odd frames start 576 higher, so frame 1's firstCard
    // begins at base + 575, and frames 0 and 2 get the same numbers.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 18; ++k)
            SetDestPathNumber(frame, firstCard + i, 18 + k, base - 1 + 18 * (32 * (frame % 2) + i) + k);
}

void CKryMap::NumberDdInputs(int frame, int base, int firstCard)
{
    if (frame < 0 || frame >= kFrames || firstCard < 0 || firstCard + 16 > kInputCards) return;
    // Source numbers grow by 576 per frame, so frame 2 starts at base + 1151.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 18; ++k)
            SetSourcePathNumber(frame, firstCard + i, 18 + k, base - 1 + 18 * (32 * frame + i) + k);
}

void CKryMap::BuildCardRecords()
{
    // Only the first m_frameCount frames are built. The kind comes from the slot's code and the
    // card ordinal from its low five bits. Input and output counts must already be set, since the
    // loops stop at them.
    for (int f = 0; f < m_frameCount; ++f) {
        for (int s = 0; s < kSlots; ++s) {
            const int code = KryCardCodes[U(s)];
            const int o = code & 0x1F;
            KryCardRecord& card = m_cards[U(f)][U(s)];
            switch (code & 0xE0) {
            case 0x20: {
                card.SetKind(KryCardOutput);
                for (int k = 0; k < card.GetOutputCount() && k < 36; ++k)
                    card.SetOutput(k, m_destPathNumbers[U(f)][U(o)][U(k)]);
                // The DD state follows output 18, the card's first second-half destination. It is
                // 5 when that lies in no destination block, and 1 when its block has state 1 and
                // names this frame as frame or secondFrame. Otherwise it is 2.
                const int b = FindDestBlock(card.GetOutput(18));
                if (b < 0)
                    card.SetDdState(5);
                else {
                    const KryDestBlockSetup& setup = m_destBlockSetup[U(b)];
                    card.SetDdState(setup.state == 1 && (setup.frame == f || setup.secondFrame == f) ? 1 : 2);
                }
                for (int k = 0; k < card.GetInputCount(); ++k) {
                    // Inputs 18 to 35 of every 36 use level 1 and the rest level 0. Each input
                    // looks up the destination of output k % 18, so only first-half outputs choose
                    // the paths.
                    const int level = (k % 36) >= 18 ? 1 : 0;
                    card.SetInput(k, GetOutputCardInputPath(32 * f + o, k, card.GetOutput(k % 18), level));
                }
                break;
            }
            case 0x40:
                card.SetKind(KryCardInput);
                for (int k = 0; k < card.GetInputCount() && k < 36; ++k)
                    card.SetInput(k, m_sourcePathNumbers[U(f)][U(o)][U(k)]);
                // Input cards feed three crosspoints: outputs 0 to 17, 18 to 35 and 36 to 53 carry
                // inputs 0 to 17 through crosspoints 0, 1 and 2.
                for (int x = 0; x < 3; ++x)
                    for (int l = 0; l < 18; ++l)
                        card.SetOutput(18 * x + l, GetInputCardOutputPath(card.GetInput(l), x));
                break;
            case 0x60: {
                card.SetKind(KryCardCrosspoint);
                // Ordinals pair up onto t 1 to 3, and odd frames add 3 to the table index.
                // Example: frame 1, ordinal 4 gives t 3 and base (3 + 2) * 576 + 1 = 2881, so
                // inputs and outputs are paths 2881 to 3456, the same for both cards of the pair.
                const int t = o / 2 + 1;
                const int base = (3 * (f % 2) + t - 1) * 576 + 1;
                for (int k = 0; k < KryCardRecord::kMaxPaths; ++k) {
                    card.SetInput(k, static_cast<KryPath>(base + k));
                    card.SetOutput(k, static_cast<KryPath>(base + k));
                }
                break;
            }
            // Other kinds, such as code 0x80, leave the record unchanged.
            default:
                break;
            }
        }
    }
}

void CKryMap::SetCroltPath(int dest, int level, int value)
{
    // Fills near the end of the destination range would reach past it; those entries have no destination.
    if (dest < 0 || dest >= kDests || level < 0 || level >= kLevels) return;
    m_croltMap[U(dest)][U(level)] = static_cast<KryPath>(value);
}

void CKryMap::FillCroltLink(int c, int v, const KryCroltLink& rec)
{
    const int s = rec.start;
    const int d = rec.destBase;
    // An unset start or a table number outside 0 to 6 writes nothing. So does a nonzero number
    // whose table the hardware data lacks, and those destinations keep their previous Crolt
    // values.
    if (rec.start == kKryUnset || rec.table < 0 || rec.table > 6) return;
    const std::array<uint16_t, 288>* table = KryCroltTable(m_data, rec.table);
    if (rec.table != 0 && table == nullptr) return;
    // Wiring entries are 1-based positions; the modulus is taken on the non-negative residue.
    auto value = [&](int x, int i) {
        if (rec.table == 0) return s + x;
        const int entry = (*table)[U(i % kBlockSize)];
        return s + ((entry - 1) % kBlockSize + kBlockSize) % kBlockSize;
    };
    // Kind 4 means no link. Kind 2 maps the 288 destinations of block c one to one, with position
    // p getting value(p, p).
    if (rec.kind == 4) return;
    if (rec.kind == 2) {
        const int first = m_destBlocks[U(c)].first;
        for (int p = 0; p < kBlockSize; ++p)
            SetCroltPath(first + p, v, value(p, p));
        return;
    }
    // Kind 1 uses no wiring table. Each half h of 144 destinations takes 128 paths in rows of 18
    // placed in reverse row order: n 0 to 17 go to d + 126 to d + 143, and n 126 and 127 go to d
    // and d + 1. The remaining 16 paths of each half fill d + 2 to d + 17 and d + 146 to d + 161,
    // so d to d + 287 are each written once.
    if (rec.kind == 1) {
        for (int h = 0; h < 2; ++h)
            for (int n = 0; n < 128; ++n)
                SetCroltPath(d + 144 * h + 126 - 18 * (n / 18) + n % 18, v, s + 144 * h + n);
        for (int l = 0; l < 16; ++l) {
            SetCroltPath(d + 2 + l, v, s + 128 + l);
            SetCroltPath(d + 146 + l, v, s + 272 + l);
        }
        return;
    }
    // Forward variant: half h writes destinations d + 144h + n from link positions 160h + n and
    // skips positions 128 to 159. Kind 0 interleaves those 32 positions, even l to d + 128 onward
    // and odd l to d + 272 onward, reading the table at the destination offset; for example l 1
    // gives d + 272 with value(129, 272). Kind 3 puts the first 16 at d + 128 to d + 143 and the
    // rest at d + 272 to d + 287. Other kinds write only the 256 row entries.
    if (rec.variant == 0) {
        for (int h = 0; h < 2; ++h)
            for (int n = 0; n < 128; ++n)
                SetCroltPath(d + 144 * h + n, v, value(160 * h + n, 160 * h + n));
        if (rec.kind == 0)
            for (int l = 0; l < 32; ++l) {
                const int dest = d + (l % 2 == 0 ? 128 : 272) + l / 2;
                SetCroltPath(dest, v, value(128 + l, dest - d));
            }
        else if (rec.kind == 3)
            for (int l = 0; l < 32; ++l)
                SetCroltPath(d + (l < 16 ? 128 : 256) + l, v, value(128 + l, 128 + l));
    } else if (rec.variant == 1) {
        // Mirrored variant: the rows go in reverse row order as in kind 1, and the kind 0 and kind
        // 3 extras go to d + 2 to d + 17 and d + 146 to d + 161. Any other variant, the default 2
        // included, writes nothing.
        for (int h = 0; h < 2; ++h)
            for (int n = 0; n < 128; ++n)
                SetCroltPath(d + 144 * h + 126 - 18 * (n / 18) + n % 18, v, value(160 * h + n, 160 * h + n));
        if (rec.kind == 0)
            for (int l = 0; l < 32; ++l) {
                const int dest = d + (l % 2 == 0 ? 2 : 146) + l / 2;
                SetCroltPath(dest, v, value(128 + l, dest - d));
            }
        else if (rec.kind == 3)
            for (int l = 0; l < 32; ++l)
                SetCroltPath(d + (l < 16 ? 2 : 130) + l, v, value(128 + l, 128 + l));
    }
}

void CKryMap::BuildCroltMap()
{
    // Links fill in order 0 to 5, with level 0 before level 1. A destination written twice keeps
    // the later value, and entries no link writes keep their previous value.
    for (int c = 0; c < kCroltLinks; ++c)
        for (int v = 0; v < kLevels; ++v)
            FillCroltLink(c, v, m_croltLinks[U(c)][U(v)]);
}

// Base defaults: no DD card option, no placement check, and every record set accepted.
bool CKryMap::HasDdCardOption() const
{
    return false;
}
bool CKryMap::ChecksDdCardPlacement() const
{
    return false;
}
bool CKryMap::ValidateDdCards(const KryOutputCardRecords&) const
{
    return true;
}

int CKryMap::GetFrameCount() const
{
    return m_frameCount;
}

void CKryMap::SetFrameCount(int count)
{
    // Counts outside 0 to 4 are clamped, so BuildCardRecords never walks past the frame arrays.
    m_frameCount = static_cast<uint16_t>(std::clamp(count, 0, kFrames));
}

KryPath CKryMap::GetCroltPath(int dest, int level) const
{
    if (dest < 0 || dest >= kDests || level < 0 || level >= kLevels) return kKryUnset;
    return m_croltMap[U(dest)][U(level)];
}

void CKryMap::SetSourceRange(int frame, KryPathPair range)
{
    if (frame >= 0 && frame < kFrames) m_sourceRanges[U(frame)] = range;
}

KryPathPair CKryMap::GetSourceRange(int frame) const
{
    // An out-of-range frame reads frame 0's range instead of failing.
    return m_sourceRanges[frame >= 0 && frame < kFrames ? U(frame) : 0];
}

void CKryMap::NumberDestPaths()
{
    for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < kOutputCards; ++c)
            for (int k = 0; k < 18; ++k) {
                // Odd frames are offset by 576, and each card's second half by 1152 more: frame 1,
                // card 2, k 3 gives 615 and 1767. Frames 0 and 2 get the same numbers.
                const int x = 576 * (f % 2) + 18 * c + k;
                SetDestPathNumber(f, c, k, x);
                SetDestPathNumber(f, c, 18 + k, x + 1152);
            }
}

void CKryMap::NumberSourcePaths()
{
    // Only indexes 0 to 17 are numbered; 18 to 35 keep what the constructor or NumberDdInputs set.
    for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < kInputCards; ++c)
            for (int k = 0; k < 18; ++k)
                SetSourcePathNumber(f, c, k, 576 * f + 18 * c + k);
}

void CKryMap::BuildPartners()
{
    // Only frame 0's cards are paired, each first-half destination with the second-half one at the
    // same index, both ways. A pair with either number at or above 1728, the unset value included,
    // is skipped. With NumberDestPaths numbering, card 0 index 0 pairs 0 with 1152.
    for (int c = 0; c < kOutputCards; ++c)
        for (int k = 0; k < 18; ++k) {
            const KryPath x = m_destPathNumbers[0][U(c)][U(k)];
            const KryPath y = m_destPathNumbers[0][U(c)][U(18 + k)];
            if (x >= kDests || y >= kDests) continue;
            SetPartner(x, y);
            SetPartner(y, x);
        }
}

void CKryMap::PairDestBlocks()
{
    // The count restarts here, and each shared-block entry whose two indexes name destination
    // blocks adds its block length, 288; any other entry, such as the default 0xFFFF, is skipped.
    // Blocks 0 and 3 would pair 0 with 864, 1 with 865 and so on, replacing partners that
    // BuildPartners set for those destinations.
    m_partnerCount = 0;
    for (const KrySharedBlocks& e : m_sharedDestBlocks) {
        if (e.a >= kDestBlocks || e.b >= kDestBlocks) continue;
        const KryRange& a = m_destBlocks[e.a];
        const KryRange& b = m_destBlocks[e.b];
        const int n = a.last - a.first + 1;
        m_partnerCount += n;
        for (int i = 0; i < n; ++i) {
            SetPartner(a.first + i, static_cast<KryPath>(b.first + i));
            SetPartner(b.first + i, static_cast<KryPath>(a.first + i));
        }
    }
}

} // namespace families
