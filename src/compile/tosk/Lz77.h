#pragma once
// The LZ77 stage of the compressed Tosk codec. Tokens, 16-bit fields big-endian:
//   literal run: count n (1..32767), then the n bytes;
//   match: minus the distance d (1..32766) in two's complement, then the length L (1..65535), standing for the
//   L bytes that begin d bytes back (they may overlap the bytes being produced).
// The encoder's choices (longest match at any distance, ties to the nearest, a match of any length, literal runs
// that end where a four-byte repeat begins) are what the devices' decoders and earlier files expect, so the token
// stream must not change; the search below finds the same tokens much faster than trying every distance.

#include "compile/tosk/StreamBuf.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace compile {

// The encoder's search tables. Big enough tables cost more to clear than a small text costs to code, so one
// set lives with the compressor and is lent to each stage it builds.
struct Lz77Search
{
    std::vector<uint8_t> work; // the history tail, then the gathered text
    int workEnd = 0;
    int inserted = 0;
    int hashBits = 8;
    std::vector<int32_t> head4, prev4, head3, prev3, head2, prev2;
    int32_t last1[256] = {};
};

class Lz77State
{
public:
    enum Mode
    {
        kEncoding = 0,
        kDecoding = 1
    };
    static constexpr int kHeaderSize = 28; // what the history leaves of its state block
    static constexpr int kMaxDistance = 32766;
    static constexpr int kMaxLiteralRun = 32767;
    static constexpr int kMaxMatchLength = 65535;

    // Binds the state block (the history ring is what follows the header) and clears the history. False when the
    // block is too small to hold a history.
    bool Prepare(uint8_t* block, int size, Mode mode);
    // Tables to search with; without them the state makes its own.
    void SetSearch(Lz77Search* search) { m_search = search; }

    // 0, or -1 when not prepared, -2 in the other mode; -3 for an invalid token (decoding).
    int EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount);
    int DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount);
    bool DecodePending() const { return m_pendingLiteral > 0 || m_pendingMatch > 0; }

    int HistorySize() const { return m_fill; }

private:
    void Append(const uint8_t* data, int count);
    void AppendByte(uint8_t byte);
    uint8_t HistoryByte(int k) const; // k = 0 is the oldest byte held

    // Match search over one contiguous work area (the history tail, then the gathered text).
    void ResetTables(int size);
    void InsertUpTo(int limit);
    uint32_t Key4(int p) const;
    uint32_t Hash(uint32_t key) const;
    void FindMatch(int i, int end, int& length, int& distance) const;
    bool RepeatEndsAt(int p) const;

    uint8_t* m_window = nullptr;
    int m_windowSize = 0; // W
    int m_start = 0;      // S
    int m_fill = 0;       // F
    int m_mode = -1;
    // Decoder: what is left of a literal run or a match interrupted by a full output block.
    int m_pendingLiteral = 0;
    int m_pendingMatch = 0;
    int m_pendingDistance = 0;

    Lz77Search* m_search = nullptr;
    std::unique_ptr<Lz77Search> m_ownSearch;
};

class ELZ77Buf : public ECompBuf
{
public:
    // The stage over its state block, put area and get area.
    ELZ77Buf(uint8_t* stateBlock, int stateSize, uint8_t* putArea, int putSize, uint8_t* getArea, int getSize,
             Lz77Search* search = nullptr);
    // Writes nothing.
    virtual int Finish() { return 0; }

protected:
    void InitEncode() override;
    void InitDecode() override;
    int EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) override;
    int DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) override;
    bool DecodePending() const override { return m_state.DecodePending(); }

private:
    uint8_t* m_stateBlock;
    int m_stateSize;
    Lz77State m_state;
};

} // namespace compile
