// The compressed Tosk codec. The first input byte chooses what the rest is: 0, a compressed stream for the
// decompressor; 1, a text that must come back whole from compression and decompression; 2, an LZ77 token stream
// for that stage's decoder alone, fed in pieces of the sizes the next byte gives.
#include "FuzzSupport.h"

#include "compile/tosk/ECompressor.h"
#include "compile/tosk/Lz77.h"

#include <memory>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace {

constexpr int kRoom = 1 << 20;

ECompressor& Codec()
{
    static ECompressor codec; // its work areas are large: made once
    return codec;
}

uint8_t* Output()
{
    static std::unique_ptr<uint8_t[]> out(new uint8_t[kRoom]);
    return out.get();
}

void DecodeTokens(const uint8_t* data, int size)
{
    if (size < 1) return;
    const int piece = 4 + data[0]; // a match token is four bytes: every piece can hold one
    ++data;
    --size;
    static std::unique_ptr<uint8_t[]> block(new uint8_t[ECompressor::kLz77BlockSize]);
    Lz77State state;
    if (!state.Prepare(block.get(), ECompressor::kLz77BlockSize, Lz77State::kDecoding)) fuzz::Fail("no history");
    uint8_t out[4096];
    int produced = 0;
    int at = 0;
    while (at < size && produced < kRoom) {
        int inCount = std::min(piece, size - at);
        int outCount = static_cast<int>(sizeof out);
        const int result = state.DecodeBlock(data + at, inCount, out, outCount);
        if (result != 0) return;
        if (inCount < 0 || inCount > std::min(piece, size - at)) fuzz::Fail("the decoder took bytes it was not given");
        if (outCount < 0 || outCount > static_cast<int>(sizeof out)) fuzz::Fail("the decoder overran its output");
        if (inCount == 0 && outCount == 0) return;
        at += inCount;
        produced += outCount;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    if (size < 1 || size > static_cast<size_t>(ECompressor::kOutputRoom) / 2) return 0;
    const int mode = data[0] % 3;
    const uint8_t* body = data + 1;
    const int length = static_cast<int>(size - 1);
    if (mode == 0) {
        const int produced = Codec().Decompress(Output(), kRoom, body, length);
        if (produced > kRoom) fuzz::Fail("the decompressor reports more than its room");
    } else if (mode == 1) {
        std::vector<uint8_t> compressed(ECompressor::kOutputRoom);
        const int packed =
            Codec().CompressVerified(body, length, compressed.data(), static_cast<int>(compressed.size()));
        if (packed < 0) {
            if (length > 0) fuzz::Fail("a text did not compress");
            return 0;
        }
        const int produced = Codec().Decompress(Output(), kRoom, compressed.data(), packed);
        if (produced != length || !std::equal(body, body + length, Output()))
            fuzz::Fail("a text came back changed from compression");
    } else
        DecodeTokens(body, length);
    return 0;
}
