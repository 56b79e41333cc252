#pragma once
// The adaptive Huffman stage of the compressed Tosk codec. Encoder and decoder keep the same model and update it
// after every byte, so the code of a byte depends on everything before it; the exact update rules below are part
// of the stream format that the devices decode.

#include "compile/tosk/StreamBuf.h"

#include <cstdint>

namespace compile {

struct AhufNode
{
    int32_t weight = 0;
    int32_t symbol = 0;
    AhufNode* child[2] = {nullptr, nullptr};
    AhufNode* parent = nullptr;
    AhufNode* above = nullptr; // in the order list (towards the root)
    AhufNode* below = nullptr;
};

class AhufModel
{
public:
    static constexpr int kEscape = 256;
    static constexpr int kEnd = 257;
    static constexpr int kInternal = 258;
    static constexpr int kSymbols = 258;
    static constexpr int kMaxNodes = 516;

    AhufModel() { Init(); }
    AhufModel(const AhufModel&) = delete;
    AhufModel& operator=(const AhufModel&) = delete;

    void Init();
    void Update(int symbol);

    // Codes the offered bytes (the stream's four leading zero bytes first). Stops when the output block is full;
    // the bit stream is the same however the work is cut into calls.
    int EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount);
    // Writes the end code and the final byte; 1 once all of it has been handed out, 0 when called again for the
    // rest.
    int FinishBlock(uint8_t* out, int& outCount);
    // Decodes into the output block; 1 when the end code was read, -1 on a fault (a non-zero leading byte).
    int DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount);
    // Inside a code: running out of input now means the stream was cut.
    bool DecodePending() const { return !m_endReached; }

private:
    AhufNode* NewNode(int weight, int symbol);
    AhufNode* BlockLeader(AhufNode* node) const;
    void Increment(AhufNode* node);
    void SwapInTree(AhufNode* a, AhufNode* b);
    void SwapInOrder(AhufNode* a, AhufNode* b);
    void EmitPath(const AhufNode* leaf);
    void EmitBit(int bit);
    int FlushPending(uint8_t* out, int room);

    AhufNode* m_leaf[kSymbols] = {};
    AhufNode m_nodes[kMaxNodes];
    int m_nodesUsed = 0;
    AhufNode* m_root = nullptr;
    AhufNode* m_escape = nullptr;

    // Encoder: bits gather in m_bitBuffer; complete bytes wait in m_pending until the output has room.
    // Decoder: m_bitBuffer holds the unread bits of the current input byte.
    uint8_t m_bitBuffer = 0;
    int m_bitCount = 0;
    int m_leadingZeros = 4;
    bool m_endReached = false;
    bool m_endWritten = false;
    uint8_t m_pending[48] = {};
    int m_pendingStart = 0;
    int m_pendingCount = 0;
    // Decoder resume state: the node a walk stopped at, and the raw bits of an escaped byte.
    AhufNode* m_resume = nullptr;
    int m_rawBits = -1;
    int m_rawValue = 0;
};

class EAhufBuf : public ECompBuf
{
public:
    using ECompBuf::ECompBuf;
    // Codes everything still gathered, then hands on the end code and the final byte.
    virtual int Finish();

protected:
    void InitEncode() override { m_model.Init(); }
    void InitDecode() override { m_model.Init(); }
    int EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) override
    {
        return m_model.EncodeBlock(in, inCount, out, outCount);
    }
    int DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) override
    {
        return m_model.DecodeBlock(in, inCount, out, outCount);
    }
    bool DecodePending() const override { return m_model.DecodePending(); }

private:
    AhufModel m_model;
};

} // namespace compile
