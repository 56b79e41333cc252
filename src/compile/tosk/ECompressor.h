#pragma once
// Compressed Tosk: the text of a Tosk export coded by the LZ77 stage and then the adaptive Huffman stage. The
// stream is four zero bytes, the Huffman codes of the LZ77 token bytes, the end code and a final byte (a zero
// byte when the end code finished on a byte boundary); nothing else, no length and no checksum. Compression is
// always checked by decompressing the result again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace util {
class CToskTextBuffer;
}
namespace compile {
struct Lz77Search;
}

namespace compile {

class ECompressor
{
public:
    static constexpr int kHuffmanAreaSize = 10;
    static constexpr int kLz77BlockSize = 524288; // state block, put area and get area alike
    static constexpr int kOutputRoom = 524288;    // what CompressToBuffer gives the compressed stream

    // The work areas (about 1.5 MB) are allocated once here, not per byte or token.
    ECompressor();
    ~ECompressor();
    ECompressor(const ECompressor&) = delete;
    ECompressor& operator=(const ECompressor&) = delete;

    // The compressed, verified text; empty on failure.
    std::vector<uint8_t> CompressToBuffer(const util::CToskTextBuffer& text);
    // Writes the compressed text to the file (replacing it). False when compression failed (no file touched) or
    // the file could not be written (nothing left behind).
    bool CompressToFile(const util::CToskTextBuffer& text, const std::filesystem::path& path);

    // The compressed length in out, or -1: missing text or block, no room, an empty text, or a result that does
    // not decompress to the same text (too little room included).
    int CompressVerified(const util::CToskTextBuffer* text, uint8_t* out, int room);
    int CompressVerified(const uint8_t* data, int length, uint8_t* out, int room);

    // The bytes written into out; when the room runs out the stream is cut short.
    int Compress(uint8_t* out, int room, const uint8_t* data, int length);
    // The bytes produced, or -1 for a stream that is invalid, cut short, or decodes to more than the room.
    int Decompress(uint8_t* out, int room, const uint8_t* in, int inLength);

    // djb2 over the bytes.
    static uint32_t Checksum(const uint8_t* data, std::size_t length);

private:
    std::unique_ptr<uint8_t[]> m_huffmanPut;
    std::unique_ptr<uint8_t[]> m_huffmanGet;
    std::unique_ptr<uint8_t[]> m_lzState;
    std::unique_ptr<uint8_t[]> m_lzPut;
    std::unique_ptr<uint8_t[]> m_lzGet;
    std::unique_ptr<Lz77Search> m_search;
};

// Writes the bytes beside the target and renames the result over it: a failed write never leaves a cut file
// or destroys the one that was there. False when the file could not be written.
bool ReplaceFileWith(const std::filesystem::path& path, const uint8_t* data, std::size_t size);

} // namespace compile
