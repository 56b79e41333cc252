/*
 * Compresses a byte block through an LZ77 stage that feeds the adaptive Huffman stage into a
 * memory buffer, and expands such streams back through the same two stages. The constructor
 * allocates the work areas and the search structure once, and each call lends them to the stage
 * buffers it builds. CompressVerified accepts a stream only after expanding it again and matching
 * both length and checksum. The file form writes through a temporary file that is renamed over the
 * target.
 */
#include "compile/tosk/ECompressor.h"

#include "compile/tosk/Ahuf.h"
#include "compile/tosk/Lz77.h"
#include "framework/Text.h"
#include "util/tosk/ToskTextBuffer.h"

#include <new>
#include <system_error>

using namespace fw;
using namespace util;

namespace compile {

ECompressor::ECompressor()
    : m_huffmanPut(new uint8_t[kHuffmanAreaSize]), m_huffmanGet(new uint8_t[kHuffmanAreaSize]),
      m_lzState(new uint8_t[kLz77BlockSize]), m_lzPut(new uint8_t[kLz77BlockSize]),
      m_lzGet(new uint8_t[kLz77BlockSize]), m_search(std::make_unique<Lz77Search>())
{
}

ECompressor::~ECompressor() = default;

uint32_t ECompressor::Checksum(const uint8_t* data, std::size_t length)
{
    // The djb2 hash, wrapping modulo 2^32; for the single byte 97 it gives 5381*33+97 = 177670.
    uint32_t hash = 5381;
    for (std::size_t i = 0; i < length; ++i)
        hash = hash * 33 + data[i];
    return hash;
}

int ECompressor::Compress(uint8_t* out, int room, const uint8_t* data, int length)
{
    EMemBuf sink;
    if (sink.SetBuffer(out, room) == nullptr) return 0;
    sink.SetMode('w');
    EAhufBuf huffman(m_huffmanPut.get(), kHuffmanAreaSize, m_huffmanGet.get(), kHuffmanAreaSize);
    ELZ77Buf lz77(m_lzState.get(), kLz77BlockSize, m_lzPut.get(), kLz77BlockSize, m_lzGet.get(), kLz77BlockSize,
                  m_search.get());
    // LZ77 writes into the Huffman stage, which writes into the sink.
    lz77.Open(&huffman, 'w');
    huffman.Open(&sink, 'w');
    if (length > 0) lz77.WriteBlock(data, length);
    // LZ77 must hand on everything it holds before Finish writes the Huffman end code; bytes
    // placed after that code would not be decoded.
    lz77.Sync();
    huffman.Finish();
    lz77.Close();
    huffman.Close();
    return sink.Written();
}

int ECompressor::Decompress(uint8_t* out, int room, const uint8_t* in, int inLength)
{
    EMemBuf source;
    // The memory buffer only reads from its block.
    if (source.SetBuffer(const_cast<uint8_t*>(in), inLength) == nullptr) return -1;
    source.SetMode('r');
    EAhufBuf huffman(m_huffmanPut.get(), kHuffmanAreaSize, m_huffmanGet.get(), kHuffmanAreaSize);
    // Decoding is given no search structure.
    ELZ77Buf lz77(m_lzState.get(), kLz77BlockSize, m_lzPut.get(), kLz77BlockSize, m_lzGet.get(), kLz77BlockSize);
    huffman.Open(&source, 'r');
    lz77.Open(&huffman, 'r');
    if (!lz77.IsGood()) return -1;
    int produced = 0;
    for (;;) {
        const int byte = lz77.GetChar();
        if (byte < 0) break;
        // Output beyond room is a failure, not a truncation.
        if (produced >= room) return -1;
        out[produced++] = static_cast<uint8_t>(byte);
    }
    if (lz77.HasError() || huffman.HasError()) return -1;
    lz77.Close();
    huffman.Close();
    return produced;
}

int ECompressor::CompressVerified(const CToskTextBuffer* text, uint8_t* out, int room)
{
    if (text == nullptr) return -1;
    const std::string& body = text->GetText();
    // Lengths are int here, so a text longer than INT32_MAX bytes is refused.
    if (body.size() > static_cast<std::size_t>(INT32_MAX)) return -1;
    return CompressVerified(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()), out, room);
}

int ECompressor::CompressVerified(const uint8_t* data, int length, uint8_t* out, int room)
{
    // Empty input is refused, so an empty text never compresses.
    if (data == nullptr || out == nullptr || room <= 0 || length <= 0) return -1;
    const uint32_t checksum = Checksum(data, static_cast<std::size_t>(length));
    const int compressed = Compress(out, room, data, length);
    if (compressed <= 0) return -1;
    // An unchecked stream is never handed out: without room for the check the compression fails.
    std::unique_ptr<uint8_t[]> check(new (std::nothrow) uint8_t[static_cast<std::size_t>(length)]);
    if (!check) return -1;
    // The check block holds exactly length bytes, so a stream that expands to more fails inside
    // Decompress.
    const int expanded = Decompress(check.get(), length, out, compressed);
    if (expanded != length || Checksum(check.get(), static_cast<std::size_t>(length)) != checksum) return -1;
    return compressed;
}

std::vector<uint8_t> ECompressor::CompressToBuffer(const CToskTextBuffer& text)
{
    std::vector<uint8_t> block(kOutputRoom);
    const int length = CompressVerified(&text, block.data(), kOutputRoom);
    if (length <= 0) return {};
    // Shrinks the block to the stream's size; on failure the vector is empty, which CompressToFile
    // treats as failure.
    block.resize(static_cast<std::size_t>(length));
    return block;
}

bool ECompressor::CompressToFile(const CToskTextBuffer& text, const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = CompressToBuffer(text);
    if (bytes.empty()) return false;
    return ReplaceFileWith(path, bytes.data(), bytes.size());
}

bool ReplaceFileWith(const std::filesystem::path& path, const uint8_t* data, std::size_t size)
{
    std::filesystem::path temporary = path;
    // For example, setup.bin is first written as setup.bin.partial, so a failed write leaves the
    // old file in place.
    temporary += ".partial";
    std::error_code error;
    if (fw::WriteBinaryFile(temporary, std::string_view(reinterpret_cast<const char*>(data), size))) {
        std::filesystem::rename(temporary, path, error);
        if (!error) return true;
    }
    // Reached when the write or the rename fails; the temporary is removed and any error from that
    // is ignored.
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace compile
