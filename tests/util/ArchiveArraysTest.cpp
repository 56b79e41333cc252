/*
 * Tests the array helpers over fw::Archive. Each array is written as a two-byte little-endian
 * count followed by its items. Readers return the count stored in the archive, keep only as many
 * items as fit, and still consume the rest.
 */
#include "util/ArchiveArrays.h"

#include <gtest/gtest.h>

#include <array>

using namespace fw;
using namespace util;

namespace {

// Each int is truncated to one byte, so only values 0 to 255 mean what they say.
std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

TEST(ArchiveArraysTest, WritesCountThenItems)
{
    fw::Archive ar;
    const uint32_t words[] = {0x12345678, 0xFFFF0001};
    const uint8_t bytes[] = {9};
    const std::string texts[] = {"ab", ""};
    EXPECT_EQ(WriteWordArray(ar, words, 2), 1);
    EXPECT_EQ(WriteByteArray(ar, bytes, 1), 1);
    EXPECT_EQ(WriteStringArray(ar, texts, 2), 1);
    EXPECT_EQ(WriteWordArray(ar, nullptr, 0), 1);
    // Traced: count 2 is written as 2,0. The word 0x12345678 is stored as only its low half,
    // 0x78,0x56, and 0xFFFF0001 as 1,0. Each string is a length byte and its characters
    // (2,'a','b', then 0 for ""). The empty word array leaves just 0,0.
    EXPECT_EQ(ar.Bytes(), Bytes({2, 0, 0x78, 0x56, 1, 0, /**/ 1, 0, 9, /**/ 2, 0, 2, 'a', 'b', 0, /**/ 0, 0}));
}

TEST(ArchiveArraysTest, ReadsKeepWhatFitsAndStayInStep)
{
    // Six words for a capacity of four, then a marker that must still be read in place.
    fw::Archive ar(Bytes({6, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0xEE}));
    std::array<uint32_t, 4> words = {0xAAAA0000, 0xBBBB0000, 0, 0};
    // Returns 6, the stored count, although only four words fit.
    EXPECT_EQ(ReadWordArray(ar, words.data(), 4), 6);
    // Only the low 16 bits are replaced: 0xAAAA0000 reading 1 becomes 0xAAAA0001.
    EXPECT_EQ(words, (std::array<uint32_t, 4>{0xAAAA0001, 0xBBBB0002, 3, 4}));
    // Reading the 0xEE marker shows the two surplus words were skipped, not left unread.
    EXPECT_EQ(ar.ReadByte(), 0xEE);

    fw::Archive bytesAr(Bytes({3, 0, 7, 8, 9, 0xEE}));
    std::array<uint8_t, 2> bytes = {};
    EXPECT_EQ(ReadByteArray(bytesAr, bytes.data(), 2), 3);
    EXPECT_EQ(bytes, (std::array<uint8_t, 2>{7, 8}));
    EXPECT_EQ(bytesAr.ReadByte(), 0xEE);

    fw::Archive textAr(Bytes({3, 0, 1, 'x', 1, 'y', 1, 'z', 0xEE}));
    std::array<std::string, 1> texts;
    EXPECT_EQ(ReadStringArray(textAr, texts.data(), 1), 3);
    EXPECT_EQ(texts[0], "x");
    EXPECT_EQ(textAr.ReadByte(), 0xEE);

    // No room at all still reads everything.
    fw::Archive none(Bytes({2, 0, 1, 0, 2, 0}));
    EXPECT_EQ(ReadWordArray(none, nullptr, 0), 2);
    EXPECT_TRUE(none.AtEnd());
}

TEST(ArchiveArraysTest, RoundTripAndTruncatedInput)
{
    fw::Archive out;
    // A 300-character string checks lengths over 255.
    const std::string texts[] = {"one", std::string(300, 'l')};
    WriteStringArray(out, texts, 2);
    fw::Archive in(out.TakeBytes());
    std::array<std::string, 2> back;
    EXPECT_EQ(ReadStringArray(in, back.data(), 2), 2);
    EXPECT_EQ(back[1], texts[1]);

    // A count that promises more than the data holds ends in the archive's end-of-file error.
    fw::Archive cut(Bytes({0xFF, 0xFF, 1, 0}));
    uint32_t words[2] = {};
    try {
        ReadWordArray(cut, words, 2);
        FAIL() << "no error";
    } catch (const fw::ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), fw::ArchiveError::Kind::EndOfFile);
    }
}

TEST(ArchiveArraysTest, CountBeyondTheWordPrefixWritesOnlyWhatTheCountSays)
{
    std::vector<uint8_t> many(0x10005, 1);
    fw::Archive out;
    WriteByteArray(out, many.data(), static_cast<int>(many.size()));
    // 0x10005 items cannot fit the two-byte count, so 0xFFFF is written and only 65535 bytes
    // follow it: 2 + 65535 in all.
    EXPECT_EQ(out.Bytes().size(), 2u + 0xFFFF);
    fw::Archive in(out.TakeBytes());
    std::vector<uint8_t> back(0x10005);
    EXPECT_EQ(ReadByteArray(in, back.data(), static_cast<int>(back.size())), 0xFFFF);
    EXPECT_TRUE(in.AtEnd());
}

} // namespace
