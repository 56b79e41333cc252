#pragma once
// The Kry router map model: turns a router mode into numbers (card kinds per slot, the source and destination
// numbers each card carries, the crosspoint paths between them, the Crolt expansion-link paths, the route map and
// the shared-path partner destinations). One concrete class per router mode supplies the numbering rules and the
// mode's data tables (KryModes.h). A model is rebuilt in place before every use.
//
// Path numbers are unsigned 16-bit with 65535 meaning "unset"; destinations and sources count from 0, crosspoint
// paths from 1.

#include <array>
#include <cstdint>

#include "model/Frame.h"

namespace families {
struct KryHardwareData;
}

namespace families {

using KryPath = uint16_t;
inline constexpr KryPath kKryUnset = 65535;

enum KryCardKind : int32_t
{
    KryCardNone = 0,
    KryCardInput = 1,
    KryCardOutput = 2,
    KryCardCrosspoint = 3,
};

// The card codes of the 72 slots of a frame, the same in every mode: the top three bits give the kind (0x20
// output, 0x40 input, 0x60 crosspoint, 0x80 monitor), the low five bits the card's ordinal within its kind.
extern const std::array<uint8_t, 72> KryCardCodes;

// One frame slot's card: its kind, sizes, double-density state and path numbers.
class KryCardRecord
{
public:
    static constexpr int kMaxPaths = 576;

    int GetKind() const { return m_kind; }
    int GetInputCount() const { return m_inputCount; }
    int GetOutputCount() const { return m_outputCount; }
    // On output cards: 1 the second outputs lie in a DD block of this frame, 2 in another block, 5 in none.
    int GetDdState() const { return m_ddState; }
    KryPath GetInput(int i) const { return i >= 0 && i < kMaxPaths ? m_inputs[static_cast<size_t>(i)] : kKryUnset; }
    KryPath GetOutput(int i) const { return i >= 0 && i < kMaxPaths ? m_outputs[static_cast<size_t>(i)] : kKryUnset; }

    void SetKind(int kind) { m_kind = kind; }
    void SetInputCount(int n) { m_inputCount = Clamp(n); }
    void SetOutputCount(int n) { m_outputCount = Clamp(n); }
    void SetDdState(int state) { m_ddState = state; }
    // −1 for an index outside the card, else 0.
    int SetInput(int i, KryPath p);
    int SetOutput(int i, KryPath p);

    void Clear();

private:
    static int Clamp(int n) { return n > kMaxPaths ? kMaxPaths : (n < 0 ? 0 : n); }

    int m_kind = KryCardNone;
    int m_inputCount = 0;
    int m_outputCount = 0;
    int m_ddState = 5;
    // 16-bit storage keeps each model near 0.7 MB; the values are 16-bit anyway.
    std::array<KryPath, kMaxPaths> m_inputs{};
    std::array<KryPath, kMaxPaths> m_outputs{};
};

struct KryRange
{
    uint16_t id = 0;
    uint16_t first = 0;
    uint16_t last = 0;
};

struct KryPathPair
{
    KryPath first = kKryUnset;
    KryPath second = kKryUnset;
    bool operator==(const KryPathPair&) const = default;
};

struct KryCroltLink
{
    KryPath start = kKryUnset;
    KryPath destBase = kKryUnset;
    int32_t variant = 2; // 0 forward, 1 mirrored
    int32_t kind = 4;    // 0 to 3; 4 none
    int32_t table = 0;   // wiring table 1 to 6; 0 none
    bool operator==(const KryCroltLink&) const = default;
};

struct KrySharedBlocks
{
    uint16_t a = 0xFFFF;
    uint16_t b = 0xFFFF;
    uint16_t spare = 0;
};

struct KryDestBlockSetup
{
    uint16_t block = 0;
    uint16_t frame = 0;
    uint16_t secondFrame = 0;
    uint16_t side = 0;
    uint16_t state = 0; // 1 DD block, 5 not in use, others plain
};

// The DD flags of a frame record's output cards: [frame][output card], third word of each record.
using KryOutputCardRecords =
    std::array<std::array<model::KrySlot, model::CFrame::kKrySlots>, model::CFrame::kKrySubFrames>;

class CKryMap
{
public:
    static constexpr int kFrames = 4;
    static constexpr int kSlots = 72;
    static constexpr int kOutputCards = 32;
    static constexpr int kInputCards = 32;
    static constexpr int kDests = 1728;
    static constexpr int kSources = 2304;
    static constexpr int kDestBlocks = 6;
    static constexpr int kSourceBlocks = 8;
    static constexpr int kInputGroups = 4;
    static constexpr int kBlockSize = 288;
    static constexpr int kCroltLinks = 6;
    static constexpr int kLevels = 2;

    CKryMap();
    virtual ~CKryMap() = default;
    CKryMap(const CKryMap&) = delete;
    CKryMap& operator=(const CKryMap&) = delete;

    virtual void Reset();
    // 0 with the crosspoint input and output paths of (source, destination, level), −1 otherwise.
    virtual int GetRoutePaths(int source, int dest, int level, KryPathPair& out) const;
    // 0 when both values of the route-map entry are set, −1 otherwise.
    virtual int GetRouteEntry(int sourceBlock, int destBlock, int level, KryPathPair& out) const;
    virtual KryPath GetOutputCardInputPath(int cardCode, int index, int dest, int level) const;
    virtual KryPath GetInputCardOutputPath(int source, int crosspoint) const;
    virtual KryPath GetDestPathNumber(int frame, int card, int index) const;
    virtual KryPath GetPartnerPath(int dest) const;
    virtual uint16_t GetPartnerCount() const;
    virtual const KryCardRecord* GetCardRecord(int frame, int slot) const;
    virtual bool GetCroltLink(int link, int level, KryCroltLink& out) const;
    virtual void NumberDdOutputsReversed(int frame, int base, int firstCard);
    virtual void NumberDdOutputs(int frame, int base, int firstCard);
    virtual void NumberDdInputs(int frame, int base, int firstCard);
    virtual void LoadBlockRanges();
    virtual void BuildCardRecords();
    virtual void BuildCroltMap();
    virtual bool HasDdCardOption() const;
    virtual bool ChecksDdCardPlacement() const;
    virtual bool ValidateDdCards(const KryOutputCardRecords& records) const;
    virtual int GetFrameCount() const;
    virtual void SetFrameCount(int count);
    virtual KryPath GetCroltPath(int dest, int level) const;
    virtual void SetSourceRange(int frame, KryPathPair range);
    virtual KryPathPair GetSourceRange(int frame) const;
    virtual void NumberDestPaths();
    virtual void NumberSourcePaths();
    virtual void BuildPartners();
    virtual void PairDestBlocks();
    virtual void Build() = 0;
    virtual void BuildForFrame(const model::CFrame& frame) = 0;

    // The hardware data (route map rows, Crolt wiring tables) the next builds read; null means none. The caller
    // keeps it alive while it builds.
    void SetHardwareData(const KryHardwareData* data) { m_data = data; }
    const KryHardwareData* GetHardwareData() const { return m_data; }

    // The mode data (read by the mode classes and by tests).
    KryPath GetSourcePathNumber(int frame, int card, int index) const;
    const KryDestBlockSetup& GetDestBlockSetup(int block) const { return m_destBlockSetup[static_cast<size_t>(block)]; }

protected:
    // The index of the block holding the number, or −1.
    int FindDestBlock(int dest) const;
    int FindSourceBlock(int source) const;
    int FindInputGroup(int index) const;
    void SetPartner(int dest, KryPath partner);
    void SetDestPathNumber(int frame, int card, int index, int value);
    void SetSourcePathNumber(int frame, int card, int index, int value);
    void SetCroltPath(int dest, int level, int value);
    // Writes the entries a Crolt link record fills.
    void FillCroltLink(int link, int level, const KryCroltLink& rec);

    std::array<KryRange, kSourceBlocks> m_sourceBlocks{};
    std::array<KryRange, kDestBlocks> m_destBlocks{};
    std::array<KryRange, kInputGroups> m_inputGroups{};
    std::array<KryPathPair, kFrames> m_sourceRanges{};
    std::array<std::array<std::array<KryPath, 36>, kOutputCards>, kFrames> m_destPathNumbers{};
    std::array<std::array<std::array<KryPath, 36>, kInputCards>, kFrames> m_sourcePathNumbers{};
    std::array<std::array<KryPath, 3>, kSourceBlocks> m_xptInputBases{};
    std::array<std::array<std::array<KryPath, kInputGroups>, 2>, kFrames> m_xptOutputBases{};
    std::array<std::array<std::array<KryPathPair, kDestBlocks>, kLevels>, kSourceBlocks> m_routeMap{};
    std::array<std::array<KryCroltLink, kLevels>, kCroltLinks> m_croltLinks{};
    std::array<std::array<KryPath, kLevels>, kDests> m_croltMap{};
    std::array<KryPath, kDests> m_partnerPaths{};
    int32_t m_partnerCount = 0;
    std::array<KrySharedBlocks, kDestBlocks> m_sharedDestBlocks{};
    std::array<KryDestBlockSetup, kDestBlocks> m_destBlockSetup{};
    uint16_t m_frameCount = 1;
    std::array<std::array<KryCardRecord, kSlots>, kFrames> m_cards{};
    const KryHardwareData* m_data = nullptr;
};

// The wiring table a link's table number selects in the hardware data (KryData.h): a permutation of the link's 288
// positions, entries 1 to 288. Null for a number that selects none and for a table the data does not hold.
const std::array<uint16_t, 288>* KryCroltTable(const KryHardwareData* data, int number);

} // namespace families
