#include "compile/tosk/Ahuf.h"
#include "compile/tosk/ECompressor.h"
#include "compile/tosk/Lz77.h"
#include "util/tosk/ToskTextBuffer.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace compile;
using namespace fw;
using namespace util;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The encoder's rules taken literally: every distance tried for every token, every earlier four-byte window
// compared for every literal byte. Slow, and the yardstick the fast search must match token for token.
Bytes ReferenceTokens(const Bytes& t)
{
    Bytes out;
    const int n = static_cast<int>(t.size());
    auto put16 = [&](int v) {
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    int i = 0;
    while (i < n) {
        const int history = i;
        const int maxK = std::min(65535, n - i);
        int best = 0, bestD = 0;
        for (int d = 1; d <= std::min(history, 32766); ++d) {
            int k = 0;
            while (k < maxK && t[i + k] == t[i + k - d])
                ++k;
            if (k > best) {
                best = k;
                bestD = d;
                if (best == maxK) break; // nothing later can be strictly longer
            }
        }
        if (best >= 1) {
            put16(-bestD);
            put16(best);
            i += best;
            continue;
        }
        int r = 0;
        while (i + r < n && r < 32767) {
            const int p = i + r;
            bool repeat = false;
            for (int j = 1; j <= std::min(32766, r + history) && !repeat; ++j) {
                if (p - 3 - j < 0) break;
                repeat = std::equal(t.begin() + (p - 3), t.begin() + p + 1, t.begin() + (p - 3 - j));
            }
            if (repeat) break;
            ++r;
        }
        put16(r);
        out.insert(out.end(), t.begin() + i, t.begin() + i + r);
        i += r;
    }
    return out;
}

// The token stream of the real LZ77 stage.
Bytes StageTokens(const Bytes& data)
{
    static std::vector<uint8_t> state(ECompressor::kLz77BlockSize), put(ECompressor::kLz77BlockSize),
        get(ECompressor::kLz77BlockSize);
    Bytes out(data.size() * 4 + 16);
    EMemBuf sink;
    sink.SetBuffer(out.data(), static_cast<int>(out.size()));
    ELZ77Buf lz77(state.data(), static_cast<int>(state.size()), put.data(), static_cast<int>(put.size()), get.data(),
                  static_cast<int>(get.size()));
    lz77.Open(&sink, 'w');
    EXPECT_EQ(lz77.WriteBlock(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
    EXPECT_EQ(lz77.Close(), 0);
    out.resize(static_cast<std::size_t>(sink.Written()));
    return out;
}

Bytes Compressed(ECompressor& compressor, const Bytes& data)
{
    Bytes out(data.size() * 5 + 64);
    const int length =
        compressor.Compress(out.data(), static_cast<int>(out.size()), data.data(), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

TEST(ToskCodec, AbcGivesTheKnownStream)
{
    EXPECT_EQ(StageTokens(ToBytes("abc")), (Bytes{0x00, 0x03, 'a', 'b', 'c'}));
    ECompressor compressor;
    const Bytes expected{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x71, 0x84, 0x31, 0x63, 0x1E, 0x00};
    EXPECT_EQ(Compressed(compressor, ToBytes("abc")), expected);

    uint8_t out[64];
    EXPECT_EQ(compressor.CompressVerified(reinterpret_cast<const uint8_t*>("abc"), 3, out, sizeof out), 12);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out));
}

TEST(ToskCodec, LiteralAndMatchBoundaries)
{
    struct Case
    {
        std::string text;
        Bytes tokens;
    };
    const Case cases[] = {
        // A literal run stops where a four-byte repeat begins; the rest is one match, ties to the nearest.
        {"abcabcabc", {0x00, 0x06, 'a', 'b', 'c', 'a', 'b', 'c', 0xFF, 0xFD, 0x00, 0x03}},
        // Repeated single bytes stay literal until four of them repeat; a one-byte match is a full token.
        {"aaaa", {0x00, 0x04, 'a', 'a', 'a', 'a'}},
        {"aaaaa", {0x00, 0x04, 'a', 'a', 'a', 'a', 0xFF, 0xFF, 0x00, 0x01}},
        // A byte never seen before right after a match, at the very end: a one-byte literal run.
        {"abcabcabcZ", {0x00, 0x06, 'a', 'b', 'c', 'a', 'b', 'c', 0xFF, 0xFD, 0x00, 0x03, 0x00, 0x01, 'Z'}},
        // Known bytes are always matched, however short.
        {"abcdabcdb", {0x00, 0x07, 'a', 'b', 'c', 'd', 'a', 'b', 'c', 0xFF, 0xFC, 0x00, 0x01, 0xFF, 0xFD, 0x00, 0x01}},
        // Once a literal run has begun, known bytes do not end it; only a four-byte repeat does.
        {"xyzxqy", {0x00, 0x06, 'x', 'y', 'z', 'x', 'q', 'y'}},
        {"wxyz#wxyz", {0x00, 0x08, 'w', 'x', 'y', 'z', '#', 'w', 'x', 'y', 0xFF, 0xFB, 0x00, 0x01}},
    };
    ECompressor compressor;
    for (const Case& c : cases) {
        const Bytes data = ToBytes(c.text);
        EXPECT_EQ(StageTokens(data), c.tokens) << c.text;
        EXPECT_EQ(ReferenceTokens(data), c.tokens) << c.text;
        // Every one of them, the short literal ending included, goes through the verifying round trip.
        uint8_t out[256];
        EXPECT_GT(compressor.CompressVerified(data.data(), static_cast<int>(data.size()), out, sizeof out), 0)
            << c.text;
    }
}

TEST(ToskCodec, MatchesAreCutAtTheMaximumLengthAndDistance)
{
    // 70000 equal bytes: a literal of four, a match of 65535 and the rest.
    const Bytes run(70000, 'q');
    const Bytes tokens = StageTokens(run);
    EXPECT_EQ(tokens, (Bytes{0x00, 0x04, 'q', 'q', 'q', 'q', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x6D}));

    // A block repeated after 40000 bytes of other text is out of reach and comes back as literals and short
    // matches only; the reference and the stage agree.
    std::mt19937 random(7);
    Bytes far(200);
    for (auto& b : far)
        b = static_cast<uint8_t>(random());
    Bytes text = far;
    for (int k = 0; text.size() < 40200; ++k)
        text.push_back(static_cast<uint8_t>("0123456789"[k % 10]));
    text.insert(text.end(), far.begin(), far.end());
    EXPECT_EQ(StageTokens(text), ReferenceTokens(text));
}

// Inputs of many shapes: small alphabets, name-table-like lines, binary noise, runs, and mixtures.
Bytes RandomInput(std::mt19937& random, int maxLength)
{
    std::uniform_int_distribution<int> lengthOf(1, maxLength);
    const int length = lengthOf(random);
    Bytes data;
    data.reserve(static_cast<std::size_t>(length));
    switch (random() % 5) {
    case 0: { // binary noise
        while (static_cast<int>(data.size()) < length)
            data.push_back(static_cast<uint8_t>(random()));
        break;
    }
    case 1: { // tiny alphabet
        const int alphabet = 1 + static_cast<int>(random() % 4);
        while (static_cast<int>(data.size()) < length)
            data.push_back(static_cast<uint8_t>('a' + random() % alphabet));
        break;
    }
    case 2: { // Tosk-like lines with counters and names
        int n = static_cast<int>(random() % 50);
        while (static_cast<int>(data.size()) < length) {
            const std::string line = "\t\tobj Dst(" + std::to_string(++n) + ") {\n\t\t\tdN = \"CAM " +
                                     std::to_string(random() % 300) + "\"\n\t\t } \n";
            data.insert(data.end(), line.begin(), line.end());
        }
        data.resize(static_cast<std::size_t>(length));
        break;
    }
    case 3: { // runs of random bytes
        while (static_cast<int>(data.size()) < length)
            data.insert(data.end(), 1 + random() % 40, static_cast<uint8_t>(random()));
        data.resize(static_cast<std::size_t>(length));
        break;
    }
    default: { // copies of earlier pieces with noise
        while (static_cast<int>(data.size()) < length) {
            if (data.size() > 8 && random() % 3 != 0) {
                const std::size_t from = random() % data.size();
                const std::size_t count = std::min<std::size_t>(1 + random() % 30, data.size() - from);
                for (std::size_t k = 0; k < count; ++k)
                    data.push_back(data[from + k]);
            } else {
                data.push_back(static_cast<uint8_t>(random() % 256));
            }
        }
        data.resize(static_cast<std::size_t>(length));
        break;
    }
    }
    return data;
}

TEST(ToskCodec, FastSearchGivesTheSameTokensAsTheExhaustiveOne)
{
    std::mt19937 random(2024);
    for (int n = 0; n < 400; ++n) {
        const Bytes data = RandomInput(random, n < 380 ? 600 : 6000);
        ASSERT_EQ(StageTokens(data), ReferenceTokens(data)) << "input " << n << " of " << data.size() << " bytes";
    }
}

TEST(ToskCodec, TenThousandRandomRoundTrips)
{
    std::mt19937 random(99);
    ECompressor compressor;
    Bytes out(8192);
    Bytes back(8192);
    for (int n = 0; n < 10000; ++n) {
        const Bytes data = RandomInput(random, 300);
        const int length = compressor.CompressVerified(data.data(), static_cast<int>(data.size()), out.data(),
                                                       static_cast<int>(out.size()));
        ASSERT_GT(length, 4) << "input " << n;
        // The stream ends in the end code's byte; one that ended on a byte boundary is followed by a zero byte.
        ASSERT_EQ(compressor.Decompress(back.data(), static_cast<int>(back.size()), out.data(), length),
                  static_cast<int>(data.size()));
        ASSERT_TRUE(std::equal(data.begin(), data.end(), back.begin())) << "input " << n;
    }
}

TEST(ToskCodec, HuffmanBitsDoNotDependOnHowTheWorkIsCut)
{
    std::mt19937 random(5);
    Bytes input;
    for (int k = 0; k < 3000; ++k)
        input.push_back(static_cast<uint8_t>(random() % (k < 1500 ? 300 : 40)));
    Bytes first;
    for (int area : {1, 10, 4096}) {
        Bytes put(static_cast<std::size_t>(area)), get(static_cast<std::size_t>(area)), out(8192);
        EMemBuf sink;
        sink.SetBuffer(out.data(), static_cast<int>(out.size()));
        EAhufBuf huffman(put.data(), area, get.data(), area);
        huffman.Open(&sink, 'w');
        ASSERT_EQ(huffman.WriteBlock(input.data(), static_cast<int>(input.size())), static_cast<int>(input.size()));
        ASSERT_EQ(huffman.Finish(), 0);
        ASSERT_EQ(huffman.Close(), 0);
        out.resize(static_cast<std::size_t>(sink.Written()));
        if (first.empty()) first = out;
        EXPECT_EQ(out, first) << "areas of " << area;
    }
}

TEST(ToskCodec, DamagedStreamsAreRefused)
{
    ECompressor compressor;
    const Bytes text = ToBytes("obj KnownLevels() {\n\tlN = \"VIDEO\"\n } \n");
    const Bytes good = Compressed(compressor, text);
    Bytes back(1024);
    ASSERT_EQ(compressor.Decompress(back.data(), 1024, good.data(), static_cast<int>(good.size())),
              static_cast<int>(text.size()));

    for (int k = 0; k < 4; ++k) {
        Bytes bad = good;
        bad[static_cast<std::size_t>(k)] = 0x01;
        EXPECT_EQ(compressor.Decompress(back.data(), 1024, bad.data(), static_cast<int>(bad.size())), -1) << k;
    }
    // Cut anywhere before the end code: never a result that looks whole.
    for (std::size_t cut = 1; cut + 1 < good.size(); ++cut)
        EXPECT_EQ(compressor.Decompress(back.data(), 1024, good.data(), static_cast<int>(cut)), -1) << cut;
    // Too little room for what it expands to.
    EXPECT_EQ(compressor.Decompress(back.data(), static_cast<int>(text.size()) - 1, good.data(),
                                    static_cast<int>(good.size())),
              -1);
}

TEST(ToskCodec, InvalidTokensAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes tokens;
    };
    const Case cases[] = {
        {"zero first field", {0x00, 0x00, 0x00, 0x01}},
        {"match with nothing before it", {0xFF, 0xFF, 0x00, 0x01}},
        {"match longer back than the history", {0x00, 0x01, 'a', 0xFF, 0xFE, 0x00, 0x01}},
        {"match of length zero", {0x00, 0x01, 'a', 0xFF, 0xFF, 0x00, 0x00}},
        {"cut literal run", {0x00, 0x05, 'a', 'b'}},
        {"cut match", {0x00, 0x01, 'a', 0xFF}},
    };
    for (const Case& c : cases) {
        // Code the bad tokens with the Huffman stage alone, so only the token layer is wrong.
        Bytes put(10), get(10), out(256), back(256);
        EMemBuf sink;
        sink.SetBuffer(out.data(), static_cast<int>(out.size()));
        EAhufBuf huffman(put.data(), 10, get.data(), 10);
        huffman.Open(&sink, 'w');
        huffman.WriteBlock(c.tokens.data(), static_cast<int>(c.tokens.size()));
        huffman.Finish();
        huffman.Close();
        ECompressor compressor;
        EXPECT_EQ(compressor.Decompress(back.data(), 256, out.data(), sink.Written()), -1) << c.what;
    }
}

TEST(ToskCodec, CompressVerifiedRefusesWhatItCannotCheck)
{
    ECompressor compressor;
    uint8_t out[64];
    const uint8_t text[] = "obj A() {\n } \n";
    EXPECT_EQ(compressor.CompressVerified(static_cast<const CToskTextBuffer*>(nullptr), out, 64), -1);
    EXPECT_EQ(compressor.CompressVerified(text, 0, out, 64), -1);      // empty text
    EXPECT_EQ(compressor.CompressVerified(text, 14, nullptr, 64), -1); // no block
    EXPECT_EQ(compressor.CompressVerified(text, 14, out, 0), -1);      // no room
    EXPECT_EQ(compressor.CompressVerified(text, 14, out, 8), -1);      // cut stream fails the check
    EXPECT_GT(compressor.CompressVerified(text, 14, out, 64), 0);
}

TEST(ToskCodec, LargeTextsCrossTheGatheringAreaAndRoundTrip)
{
    // More than one put area of text: gathered and coded in two pieces.
    std::string text;
    for (int n = 1; text.size() < 700000; ++n)
        text +=
            "\t\tobj Src(" + std::to_string(n) + ") {\n\t\t\tsN = \"SRC " + std::to_string(n % 977) + "\"\n\t\t } \n";
    const Bytes data = ToBytes(text);
    ECompressor compressor;
    Bytes out(data.size());
    const int length = compressor.CompressVerified(data.data(), static_cast<int>(data.size()), out.data(),
                                                   static_cast<int>(out.size()));
    ASSERT_GT(length, 0);
    EXPECT_LT(length, static_cast<int>(data.size()) / 4);
}

TEST(ToskCodec, StreamBufferBindingAndClosing)
{
    uint8_t block[8];
    EMemBuf memory;
    EXPECT_FALSE(memory.IsGood());
    EXPECT_EQ(memory.SetBuffer(nullptr, 8), nullptr);
    EXPECT_EQ(memory.SetBuffer(block, 0), nullptr);
    ASSERT_EQ(memory.SetBuffer(block, 8), &memory);
    EXPECT_EQ(memory.SetBuffer(block, 8), nullptr) << "a block is bound once";
    EXPECT_EQ(memory.SetMode('x'), nullptr);
    EXPECT_EQ(memory.WriteBlock(reinterpret_cast<const uint8_t*>("0123456789"), 10), 8) << "full: the rest refused";
    EXPECT_EQ(memory.GetChar(), '0');
    uint8_t back[16];
    EXPECT_EQ(memory.ReadBlock(back, 16), 7);
    EXPECT_EQ(memory.GetChar(), -1);

    uint8_t put[10], get[10];
    EAhufBuf stage(put, 10, get, 10);
    EXPECT_EQ(stage.Close(), -1) << "never opened";
    uint8_t out[64];
    EMemBuf sink;
    sink.SetBuffer(out, 64);
    stage.Open(&sink, 'w');
    EXPECT_TRUE(stage.IsGood());
    EXPECT_EQ(stage.Close(), 0);
    EXPECT_EQ(stage.Close(), -1);
    EXPECT_FALSE(stage.IsGood());
}

TEST(ToskCodec, FileHoldsExactlyTheCompressedText)
{
    CToskTextBuffer text;
    text.WriteLine("obj Configsettings() {");
    text.WriteLine(" } ");
    const auto folder = std::filesystem::temp_directory_path() / ("tosk_codec_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "panel.ctsk";

    ECompressor compressor;
    ASSERT_TRUE(compressor.CompressToFile(text, path));
    std::string bytes;
    ASSERT_TRUE(fw::ReadBinaryFile(path, bytes));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), compressor.CompressToBuffer(text));
    Bytes back(256);
    ASSERT_EQ(compressor.Decompress(back.data(), 256, reinterpret_cast<const uint8_t*>(bytes.data()),
                                    static_cast<int>(bytes.size())),
              static_cast<int>(text.GetText().size()));
    EXPECT_EQ(std::string(back.begin(), back.begin() + static_cast<long>(text.GetText().size())), text.GetText());

    // A folder that does not exist: no file, and no leftovers.
    EXPECT_FALSE(compressor.CompressToFile(text, folder / "missing" / "panel.ctsk"));
    std::filesystem::remove_all(folder);
}

} // namespace
