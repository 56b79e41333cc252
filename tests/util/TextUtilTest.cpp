// Text, number and legend helpers: the cursor readers, number literals and bases, level letters and bits, the
// small text helpers, display-name formatting and hex-triplet lists.

#include "util/FieldReader.h"
#include "util/Legends.h"
#include "util/NumberText.h"
#include "util/StringEx.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace util;

namespace {

// ---------------------------------------------------------------------------------------------- cursor readers

TEST(FieldReaders, IntFieldsWithEmptyFieldsAndEndOfText)
{
    const std::string text = "12,,7";
    const char* cursor = text.c_str();
    EXPECT_EQ(GetNextIntField(cursor, -9, ','), 12);
    // An empty field between two separators gives the default, not 0.
    EXPECT_EQ(GetNextIntField(cursor, -9, ','), -9);
    EXPECT_EQ(GetNextIntField(cursor, -9, ','), 7);
    // Past the end of the text every read gives the default and the cursor stays on the
    // terminator.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetNextIntField(cursor, -9, ','), -9);
    EXPECT_EQ(*cursor, '\0');
}

TEST(FieldReaders, StarEndsTheValueAndTheRestOfTheFieldIsSkipped)
{
    const std::string text = "45*junk,9";
    const char* cursor = text.c_str();
    // The star ends the number, and the rest of the field up to the separator is skipped, so the
    // next read starts at "9".
    EXPECT_EQ(GetNextIntField(cursor, 0, ','), 45);
    EXPECT_EQ(GetNextIntField(cursor, 0, ','), 9);
}

TEST(FieldReaders, LongFieldsAreCutAndTheNextFieldStillLinesUp)
{
    const std::string text = "12345678901234567890,5;" + std::string(1030, 'x') + ";end";
    const char* cursor = text.c_str();
    // Only the first 15 characters are copied, but the cursor moves past the whole 20-digit field,
    // so the next read still finds 5.
    EXPECT_EQ(CopyNextField(cursor, kNumberFieldChars, ','), "123456789012345");
    EXPECT_EQ(GetNextIntField(cursor, 0, ';'), 5);
    // The 1030-character field is cut to 1024 copied characters, yet the cursor lands on "end".
    EXPECT_EQ(CopyNextField(cursor, kCommaFieldChars, ';'), std::string(1024, 'x'));
    EXPECT_EQ(CopyNextField(cursor, kCommaFieldChars, ';'), "end");
}

TEST(FieldReaders, NullCursorReadsAsEmptyAndStaysNull)
{
    const char* cursor = nullptr;
    // Every reader returns its default or empty text on a null cursor, SkipToNextNumber returns
    // false, and the cursor is left null.
    EXPECT_EQ(GetNextIntField(cursor, 3, ','), 3);
    EXPECT_EQ(GetNextHexField(cursor, 4, ','), 4);
    EXPECT_FLOAT_EQ(GetNextFloatField(cursor, 1.5f, ','), 1.5f);
    EXPECT_EQ(GetNextCommaField(cursor), "");
    SkipNextField(cursor, ',');
    EXPECT_FALSE(SkipToNextNumber(cursor, 5));
    EXPECT_EQ(cursor, nullptr);
}

TEST(FieldReaders, NumberFormsOfTheFieldReaders)
{
    const std::string ints = "  -42abc; +7 ;x;99999999999";
    const char* cursor = ints.c_str();
    // Leading spaces and a sign are accepted, and trailing letters end the number: "-42abc" gives
    // -42.
    EXPECT_EQ(GetNextIntField(cursor, 0, ';'), -42);
    EXPECT_EQ(GetNextIntField(cursor, 0, ';'), 7);
    EXPECT_EQ(GetNextIntField(cursor, 5, ';'), 0); // a field that is not empty but holds no digits
    // A value too large for an int is clamped to INT_MAX.
    EXPECT_EQ(GetNextIntField(cursor, 0, ';'), INT_MAX);

    const std::string hex = "1f,FF,zz,,";
    cursor = hex.c_str();
    // Hex digits are read in either case; "zz" gives 0, while the empty field gives the default.
    EXPECT_EQ(GetNextHexField(cursor, -1, ','), 0x1F);
    EXPECT_EQ(GetNextHexField(cursor, -1, ','), 0xFF);
    EXPECT_EQ(GetNextHexField(cursor, -1, ','), 0);
    EXPECT_EQ(GetNextHexField(cursor, -1, ','), -1);

    const std::string floats = "2.5, -1e2,+0.25,1e999,,";
    cursor = floats.c_str();
    EXPECT_FLOAT_EQ(GetNextFloatField(cursor, 9.f, ','), 2.5f);
    EXPECT_FLOAT_EQ(GetNextFloatField(cursor, 9.f, ','), -100.f);
    EXPECT_FLOAT_EQ(GetNextFloatField(cursor, 9.f, ','), 0.25f);
    // "1e999" is too large for a float and reads as infinity.
    EXPECT_TRUE(std::isinf(GetNextFloatField(cursor, 9.f, ',')));
    // The empty field between the last two commas gives the default 9.
    EXPECT_FLOAT_EQ(GetNextFloatField(cursor, 9.f, ','), 9.f);
}

TEST(FieldReaders, SkipNextFieldStopsAtAStar)
{
    const std::string text = "ab,cd*x,ef";
    const char* cursor = text.c_str();
    // A normal field is passed along with its separator, but at a star the cursor stops on the
    // star itself.
    SkipNextField(cursor, ',');
    EXPECT_STREQ(cursor, "cd*x,ef");
    SkipNextField(cursor, ',');
    EXPECT_STREQ(cursor, "*x,ef");
}

TEST(FieldReaders, SkipToNextNumber)
{
    struct Case
    {
        const char* text;
        int count;
        bool result;
        int moved;
    };
    // moved is how far the cursor went. The call is true when it stops on a digit or a star, or
    // when the count runs out first, and false only when it reaches the end of the text.
    const Case cases[] = {
        {"ab12", 10, true, 2},  // found within the count
        {"12", 10, true, 0},    // already on a digit
        {"ab*", 10, true, 2},   // a star stops it too
        {"abc", 10, false, 3},  // end of text
        {"abcdef", 2, true, 2}, // count ran out while still skipping
        {"", 5, false, 0},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(SkipToNextNumber(cursor, c.count), c.result) << c.text;
        EXPECT_EQ(cursor - c.text, c.moved) << c.text;
    }
}

TEST(FieldReaders, HexTextToInt)
{
    EXPECT_EQ(HexTextToInt("1aF"), 0x1AF);
    // Reading stops at the first character that is not a hex digit; eight F's wrap to -1.
    EXPECT_EQ(HexTextToInt("12g4"), 0x12);
    EXPECT_EQ(HexTextToInt("xyz"), 0);
    EXPECT_EQ(HexTextToInt(""), 0);
    EXPECT_EQ(HexTextToInt(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(HexTextToInt("FFFFFFFF"), -1);
}

// ------------------------------------------------------------------------------------------------ number text

TEST(NumberParsing, LiteralsInBaseTen)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // Prefixes pick the base: "0x", "%X" and "%h" for 16, "%b" for 2, "%o" for 8, "%d" for 10,
    // "%u" counting one per character, and "%BASEn:" for base n. The n is itself parsed as a
    // literal, so "%BASE0x10:ff" is 255. Signs, inner spaces, lowercase "%base", a missing colon,
    // base 0 or 40, more than 32 bits, decimal overflow and non-ASCII bytes all fail.
    const Case cases[] = {
        {"0x1F", true, 31},
        {"%b101", true, 5},
        {"%o17", true, 15},
        {"%d42", true, 42},
        {"%u###", true, 3},
        {"%BASE7:12", true, 9},
        {"  7 ", true, 7},
        {"%X1f", true, 31},
        {"%h10", true, 16},
        {"  %D42\t", true, 42},
        {"%BASE0x10:ff", true, 255},
        {"%BASE1:abc", true, 3},
        {"0xFFFFFFFF", true, -1}, // a full 32-bit pattern is kept
        {"", false, 0},
        {"   ", false, 0},
        {"%q1", false, 0},
        {"1 2", false, 0},
        {"0x", false, 0},
        {"-5", false, 0},
        {"%BASE40:1", false, 0},
        {"%BASE0:1", false, 0},
        {"%BASEx:1", false, 0},
        {"%BASE7:", false, 0},
        {"%base7:12", false, 0},
        {"%BASE712", false, 0},
        {"0x100000000", false, 0},
        {"99999999999", false, 0},
        {"\xE9", false, 0},
        {"%5", false, 0},
    };
    for (const Case& c : cases) {
        // The 77 seed shows that a failure writes 0 into out rather than leaving it alone.
        int out = 77;
        EXPECT_EQ(ParseNumber(c.text, out, 10), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(NumberParsing, DefaultBase)
{
    int out = 0;
    // The last argument is the base for text with no prefix: "12" fails in base 2, base 1 counts
    // characters, and base 0 fails.
    EXPECT_FALSE(ParseNumber("12", out, 2));
    EXPECT_TRUE(ParseNumber("ff", out, 16));
    EXPECT_EQ(out, 255);
    EXPECT_TRUE(ParseNumber("abc", out, 1));
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(ParseNumber("1", out, 0));
    EXPECT_TRUE(ParseNumberLiteral("z", out, 36));
    EXPECT_EQ(out, 35);
}

TEST(NumberParsing, OrFormsAndDecimal)
{
    // The Or forms return the fallback instead of a failure flag; the Decimal forms use base 10
    // for text with no prefix.
    EXPECT_EQ(ParseNumberOr("zz", 99, 10), 99);
    EXPECT_EQ(ParseNumberOr("0x10", 99, 10), 16);
    EXPECT_EQ(ParseDecimalOr("%d15", 0), 15);
    EXPECT_EQ(ParseDecimalOr("bad", -1), -1);
    int out = 5;
    EXPECT_TRUE(ParseDecimal("%d%d7", out)); // one "%d" is dropped, the second is the prefix
    EXPECT_EQ(out, 7);
    // A prefix with no digits after it fails and sets out to 0.
    EXPECT_FALSE(ParseDecimal("%d", out));
    EXPECT_EQ(out, 0);
}

TEST(NumberParsing, UnsignedText)
{
    struct Case
    {
        const char* text;
        bool hex;
        int value;
    };
    // No "0x" prefix, sign, empty text or overflow is accepted here, and -1 marks failure. The
    // flag alone picks base 16, and trailing non-digits fail ("1F" in decimal), unlike the field
    // readers.
    const Case cases[] = {
        {" 1F ", true, 31},         {"1F", false, -1},           {"42", false, 42},  {"", false, -1},
        {"  ", true, -1},           {"-5", false, -1},           {"0x1F", true, -1}, {"+5", false, -1},
        {"99999999999", false, -1}, {"7fffffff", true, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUnsignedText(c.text, c.hex), c.value) << c.text;
}

TEST(NumberFormatting, Bases)
{
    struct Case
    {
        int value;
        int base;
        const char* text;
    };
    // A negative value gets a '-' before its digits. Base 1 writes one '1' per unit of the
    // magnitude, so 0 gives empty text; a base of 0 or 40 gives "Error"; and INT_MIN formats in
    // full.
    const Case cases[] = {
        {-255, 16, "-FF"},
        {3, 1, "111"},
        {-3, 1, "111"},
        {0, 1, ""},
        {5, 40, "Error"},
        {5, 0, "Error"},
        {0, 10, "0"},
        {35, 36, "Z"},
        {8, 2, "1000"},
        {INT_MIN, 16, "-80000000"},
        {INT_MAX, 10, "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatInBase(c.value, c.base), c.text) << c.value << " base " << c.base;

    // Zeros fill the digits up to the width with the sign kept in front, so -5 gives "-005"; a
    // longer number is not cut.
    EXPECT_EQ(FormatInBasePadded(-5, 10, 3), "-005");
    EXPECT_EQ(FormatInBasePadded(255, 16, 4), "00FF");
    EXPECT_EQ(FormatInBasePadded(12345, 10, 3), "12345");
    EXPECT_EQ(FormatInBasePadded(5, 40, 3), "Error");
    EXPECT_EQ(FormatInDefaultBase(-12), "-12");
}

TEST(NumberFormatting, FormatToStringIsNeverCut)
{
    // "%03d" gives "007", and a 700-character argument comes back whole.
    EXPECT_EQ(FormatToString("%s-%03d", "SRC", 7), "SRC-007");
    const std::string longText(700, 'x');
    EXPECT_EQ(FormatToString("[%s]", longText.c_str()), "[" + longText + "]");
}

TEST(NumberFormatting, TodayDateShape)
{
    const std::string date = FormatTodayDate();
    // The date is ten characters with '/' in the third and sixth places; the first pair is checked
    // as the day and the second as the month.
    ASSERT_EQ(date.size(), 10u) << date;
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        EXPECT_TRUE(date[i] >= '0' && date[i] <= '9') << date;
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    const int day = std::stoi(date.substr(0, 2));
    const int month = std::stoi(date.substr(3, 2));
    EXPECT_TRUE(day >= 1 && day <= 31) << date;
    EXPECT_TRUE(month >= 1 && month <= 12) << date;
}

TEST(LevelsAndBits, Letters)
{
    // Bit 0 is 'V' and bit n from 1 up is the letter n places into the alphabet, so 5 (bits 0 and
    // 2) gives "VB"; bits from 17 up give nothing.
    EXPECT_EQ(FormatLevelLetters(5), "VB");
    EXPECT_EQ(FormatLevelLetters(0x1FFFF), "VABCDEFGHIJKLMNOP");
    EXPECT_EQ(FormatLevelLetters(0xFFFE0000u), "");

    struct Case
    {
        std::uint32_t mask;
        const char* letters;
        int scanned;
    };
    // Only bits 0 to 15 are turned into letters, and any previous text in out is replaced. The
    // count returned is one past the highest set bit, up to 16: 3 gives 2, and 0x8000 or 0x10000
    // gives 16.
    const Case cases[] = {
        {3, "VA", 2}, {0, "", 0}, {0x8000, "O", 16}, {0x10000, "", 16}, {0xFFFF, "VABCDEFGHIJKLMNO", 16},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(LevelMaskToLetters(out, c.mask), c.scanned) << c.mask;
        EXPECT_EQ(out, c.letters) << c.mask;
    }
}

TEST(LevelsAndBits, Counting)
{
    // Only bits 0 to 30 are counted: 22 (binary 10110) gives 3, all ones give 31, and the top bit
    // alone gives 0.
    EXPECT_EQ(CountSetBits(22), 3);
    EXPECT_EQ(CountSetBits(0xFFFFFFFFu), 31);
    EXPECT_EQ(CountSetBits(0x80000000u), 0);

    // The set bits of 22 are at 1, 2 and 4, so the first, second and third give 1, 2 and 4; 258
    // taken as a byte is 2 and gives the same answer as the second.
    EXPECT_EQ(NthSetBitIndex(22, 2), 2);
    EXPECT_EQ(NthSetBitIndex(22, 1), 1);
    EXPECT_EQ(NthSetBitIndex(22, 3), 4);
    EXPECT_EQ(NthSetBitIndex(1, 3), 1);
    EXPECT_EQ(NthSetBitIndex(0, 1), 0);
    EXPECT_EQ(NthSetBitIndex(22, 258), 2); // compared as a byte
}

TEST(SmallHelpers, ClampInt)
{
    struct Case
    {
        int value, low, high, result;
    };
    // When low is above high the value ends at high, as {5, 10, 0} gives 0; the value is changed
    // in place and also returned.
    const Case cases[] = {{5, 1, 10, 5}, {-3, 0, 10, 0}, {20, 0, 10, 10}, {5, 10, 0, 0}};
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_EQ(ClampInt(value, c.low, c.high), c.result);
        EXPECT_EQ(value, c.result);
    }
}

TEST(SmallHelpers, PrefixesAndCharacterSets)
{
    EXPECT_TRUE(TextStartsWith("abc", "ab"));
    // An empty prefix never matches, not even on empty text.
    EXPECT_FALSE(TextStartsWith("abc", ""));
    EXPECT_FALSE(TextStartsWith("", ""));
    EXPECT_FALSE(TextStartsWith("abc", "bc"));

    // Both split at the first character from the set; with no such character, the left part is
    // empty and the right part is the whole text.
    EXPECT_EQ(LeftOfAny("key=value:x", ":="), "key");
    EXPECT_EQ(RightOfAny("key=value:x", ":="), "value:x");
    EXPECT_EQ(LeftOfAny("novalue", "="), "");
    EXPECT_EQ(RightOfAny("novalue", "="), "novalue");
    EXPECT_EQ(MakeEmptyText("anything"), "");
}

TEST(SmallHelpers, TextToIpBytes)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::array<std::uint8_t, 4> bytes;
    };
    const Case cases[] = {
        {"192.168.0.5", true, {192, 168, 0, 5}},  {"10.0.0.255", true, {10, 0, 0, 255}},
        {"255.255.255.255", false, {0, 0, 0, 0}}, {"", false, {0, 0, 0, 0}},
        {"300.1.1.1", false, {0, 0, 0, 0}},       {"host", false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> out{0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(TextToIpBytes(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.bytes) << c.text;
    }
    // Text holding a NUL inside its stated length is rejected, for both the pointer and the array
    // output.
    EXPECT_FALSE(TextToIpBytes(std::string_view("1.2.3.4\0"
                                                "5",
                                                9),
                               static_cast<std::uint8_t*>(nullptr)));
    std::array<std::uint8_t, 4> out{};
    EXPECT_FALSE(TextToIpBytes(std::string_view("1.2.3.4\0"
                                                "5",
                                                9),
                               out));
}

TEST(SmallHelpers, NameWithNumberPair)
{
    struct Case
    {
        const char* text;
        const char* name;
        int first, second;
    };
    // The name is the text before the first comma, and the pair is the fifth and sixth comma
    // fields. Unless both are present, both come back -1, and text with no comma gives an empty
    // name.
    const Case cases[] = {
        {"MIXER,,,,3,4", "MIXER", 3, 4}, {"MIXER", "", -1, -1},     {"MIXER,,,,3,", "MIXER", -1, -1},
        {"MIXER,,,,3", "MIXER", -1, -1}, {",,,,12,-2", "", 12, -2},
    };
    for (const Case& c : cases) {
        std::string name = "stale";
        int first = 0, second = 0;
        ParseNameWithNumberPair(c.text, name, first, second);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

// --------------------------------------------------------------------------------------------------- CStringEx

TEST(StringEx, SubstringsAndSearch)
{
    const CStringEx text("abcabc");
    // A negative start is treated as 0, and a start at or past the end gives empty text.
    EXPECT_EQ(text.MidFrom(4), "bc");
    EXPECT_EQ(text.MidFrom(6), "");
    EXPECT_EQ(text.MidFrom(-2), "abcabc");
    EXPECT_EQ(text.MidRange(1, 2), "bc");
    // MidRange takes a start and a count and stops at the end of the text; a start past the end or
    // a negative count gives empty text.
    EXPECT_EQ(text.MidRange(4, 10), "bc");
    EXPECT_EQ(text.MidRange(9, 1), "");
    EXPECT_EQ(text.MidRange(0, -1), "");

    EXPECT_EQ(text.FindLast("bc"), 4);
    // Matches may overlap, so the last "aa" in "aaa" starts at 1; an empty search text gives -1.
    EXPECT_EQ(CStringEx("aaa").FindLast("aa"), 1);
    EXPECT_EQ(text.FindLast("x"), -1);
    EXPECT_EQ(text.FindLast(""), -1);
    EXPECT_EQ(CStringEx().FindLast("a"), -1);

    EXPECT_TRUE(text.StartsWith("abc"));
    EXPECT_FALSE(text.StartsWith("bc"));
    EXPECT_FALSE(text.StartsWith(""));
    EXPECT_FALSE(CStringEx(static_cast<const char*>(nullptr)).StartsWith("a"));
}

TEST(StringEx, TrimSpaces)
{
    // Spaces, tabs, CR, LF, vertical tab and form feed are all trimmed from both ends, and inner
    // spaces stay.
    CStringEx text(" \t\r\n ab c \v\f");
    text.TrimSpaces();
    EXPECT_EQ(text, "ab c");
    CStringEx blanks("   ");
    blanks.TrimSpaces();
    EXPECT_EQ(blanks, "");
}

TEST(StringEx, SplitSkipsEmptyPartsAndAppends)
{
    std::vector<std::string> parts{"x"};
    // Parts are appended after what the vector already holds, and empty parts are skipped.
    CStringEx(",a,,b,").Split(",", parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"x", "a", "b"}));

    parts.clear();
    CStringEx("one::two::").Split("::", parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"one", "two"}));

    parts.clear();
    // An empty separator or empty text adds nothing.
    CStringEx("a,b").Split("", parts);
    CStringEx().Split(",", parts);
    EXPECT_TRUE(parts.empty());
}

TEST(StringEx, ReplaceAll)
{
    struct Case
    {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "\r", "", "a\nb\n"},
        {"aabb", "ab", "", ""}, // a removal that forms a new occurrence removes that too
        {"a,b", ",", ".", "a.b"},
        {"x-x", "x", "xx", "xx-xx"}, // a replacement holding the search text ends
        {"abc", "b", "b", "abc"},
        {"abc", "", "z", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringEx(c.text).ReplaceAll(c.search, c.replacement), c.result) << c.text;
}

// --------------------------------------------------------------------------------------- names and key legends

TEST(Legends, CentreNameOnTwoLines)
{
    struct Case
    {
        const char* name;
        const char* result;
    };
    // A name splits at '-' or '_', with the separator dropped, only when both sides fit in five
    // characters; each side then gets a leading space. Otherwise a name longer than five breaks
    // after its fifth character, so "ABCDEF-1" gives "ABCDE" and "F-1".
    const Case cases[] = {
        {"CAM-12", " CAM\r\n 12"}, {"CAMERA12", "CAMER\r\nA12"}, {"VTR", "VTR"},
        {"VTR_", " VTR\r\n"},      {"ABCDEF-1", "ABCDE\r\nF-1"}, {"A-BCDEFG", "A-BCD\r\nEFG"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CentreNameOnTwoLines(name);
        EXPECT_EQ(name, c.result) << c.name;
    }
}

TEST(Legends, WrapNameToWidth)
{
    struct Case
    {
        const char* name;
        int width;
        const char* result;
    };
    // A line shorter than the width gets a leading space ("CAM-1" at 5), while a full-width line
    // gets none ("ABCD" at 4). A name with no separator and longer than the width breaks at the
    // width; past twice the width, only the first and last width characters stay.
    const Case cases[] = {
        {"STUDIO_A", 8, " STUDIO\r\n A"},    {"ABCDEFGHIJKLMNOPQRST", 8, "ABCDEFGH\r\nMNOPQRST"}, // the middle is lost
        {"ABCDEFGHIJ", 8, "ABCDEFGH\r\nIJ"}, {"SHORT", 8, "SHORT"},
        {"CAM-1", 5, " CAM\r\n 1"},          {"ABCD-EFGH", 4, "ABCD\r\nEFGH"},
        {"AB\r\nCD", 8, " AB\r\n CD"}, // a typed line break stays one break
        {"AB\nCD", 8, " AB\r\n CD"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        WrapNameToWidth(name, static_cast<std::uint8_t>(c.width));
        EXPECT_EQ(name, c.result) << c.name;
    }
}

TEST(Legends, SplitNameAtBreak)
{
    struct Case
    {
        const char* name;
        const char* result;
    };
    // The break goes at the first space, '-' or '_', with the separator dropped. An
    // eight-character name with none is cut into two halves of four, while a six-character one
    // stays whole.
    const Case cases[] = {
        {"ABCDEFGH", "ABCD\r\nEFGH"}, {"ABC DEF", "ABC\r\nDEF"}, {"ABCDEF", "ABCDEF"},
        {"ABC-", "ABC\r\n"},          {"A_B-C", "A\r\nB-C"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        SplitNameAtBreak(name);
        EXPECT_EQ(name, c.result) << c.name;
    }
}

TEST(Legends, BreakAfterFiveChars)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // Any CR leaves the text as it is. Otherwise a break goes after the fifth character only when
    // a sixth follows that is not a line feed.
    const Case cases[] = {
        {"SOURCE", "SOURC\r\nE"}, {"ABCDE", "ABCDE"},       {"AB\rCD", "AB\rCD"},
        {"AB\rCDEF", "AB\rCDEF"}, {"ABCDE\nF", "ABCDE\nF"}, {"ABCDEF\n", "ABCDE\r\nF\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        BreakAfterFiveChars(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(Legends, FlattenButtonText)
{
    struct Case
    {
        const char* legend;
        const char* result;
    };
    // A CR pads the text so far to five characters with spaces and LF is dropped, so "CAM\r\n"
    // becomes "CAM" plus two spaces. Text already past five gets no padding at a CR. Commas become
    // dots, double quotes become single, and tabs and bytes above 0x7F are removed.
    const Case cases[] = {
        {"CAM\r\n1,2", "CAM  1.2"},
        {"say \"hi\"", "say 'hi'"},
        {"AB\tC\xE9\x80", "ABC"},
        {"LONGER\rX", "LONGERX"},
        {"\r", "     "},
        {"A\rB\rC", "A    BC"},
    };
    for (const Case& c : cases) {
        std::string legend = c.legend;
        FlattenButtonText(legend);
        EXPECT_EQ(legend, c.result) << c.legend;
    }
    EXPECT_EQ(ReplaceCommasWithDots("a,b,,"), "a.b..");
}

// ----------------------------------------------------------------------------------------------- hex triplets

TEST(HexTriplets, ReadIntoBytes)
{
    std::array<std::uint8_t, 8> bytes{};
    int index = 2;
    // Each group of three hex digits fills one byte from index on, and index ends after the last
    // byte written. "FFF" keeps only its low byte, 0xFF, and "0a0" gives 0xA0.
    EXPECT_TRUE(ReadHexTriplets("001FFF0a0", bytes, index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 0xA0);

    index = 0;
    EXPECT_TRUE(ReadHexTriplets("00102", bytes, index)); // a short last group is not used
    EXPECT_EQ(index, 1);

    std::array<std::uint8_t, 2> small{};
    index = 0;
    // When the array fills before the text ends, the call returns false with index at the array
    // size and the bytes that fit already written.
    EXPECT_FALSE(ReadHexTriplets("001002003", small, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(small[1], 2);
}

TEST(HexTriplets, Remap)
{
    // Row 0 moved to row 3, row 1 removed; entry e names row e - 1.
    const std::vector<int> map{3, -1};
    struct Case
    {
        const char* list;
        int limit;
        bool drop;
        int def;
        const char* result;
    };
    // An entry e becomes map[e - 1] + 1, and "FFF" means an empty slot. A removed row becomes
    // "FFF" when drop is set, otherwise row def written as def + 1, so def 6 gives "007". limit is
    // the length in characters the list is cut to.
    const Case cases[] = {
        {"001002FFF", 18, false, 0, "004001FFF"},
        {"001002FFF", 18, true, 0, "004FFFFFF"},
        {"002001", 18, false, 6, "007004"},
        // What names no row of the old table stays in its place: a row past the map, "000", a number above the
        // highest entry.
        {"00500000a002", 18, true, 0, "00500000aFFF"},
        {"00500000a002", 18, false, 1, "00500000a002"},
        {"FFF6C1001", 18, false, 0, "FFF6C1004"},
        {"001001001001001001001001", 18, false, 0, "004004004004004004"},
        {"00100a", 6, false, 0, "00400a"}, // an entry it keeps keeps its text
        {"", 24, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string list = c.list;
        RemapHexTriplets(list, map, c.limit, c.drop, c.def);
        EXPECT_EQ(list, c.result) << c.list << " drop " << c.drop;
    }
}

TEST(HexTriplets, RemapAFullEightEntryListKeepsItsLength)
{
    const std::vector<int> swap{1, 0, 2};
    // A full eight-entry list is swapped in place, and the "FFF" slots stay at the end.
    std::string list = "002001003FFFFFFFFFFFFFFF";
    RemapHexTriplets(list, swap, 24, false, 0);
    EXPECT_EQ(list, "001002003FFFFFFFFFFFFFFF");
}

// The map may go on past the old table, saying where a number that named no row goes when the table grows; an entry
// the list cannot hold (above its highest entry, such as such a number moved far) leaves the list, which keeps its
// length.
TEST(HexTriplets, RemapMovesNumbersPastTheOldTableAndDropsWhatItCannotHold)
{
    const std::vector<int> grown{3, -1, 5}; // two rows, then row 2 (no row before) moved past the grown table
    std::string list = "003001000FFF004";
    // "003" names row 2, which the map sends to 5, so it becomes "006"; "004" names a row past the
    // map and stays.
    RemapHexTriplets(list, grown, 15, false, 0);
    EXPECT_EQ(list, "006004000FFF004");

    const std::vector<int> far{0, kMaxHexTripletEntry};
    list = "002001FFF";
    // "002" moves to the highest entry, which the list cannot hold, so it leaves. "001" moves up
    // to the front, and "FFF" fills the end so the list keeps its nine characters.
    RemapHexTriplets(list, far, 9, false, 0);
    EXPECT_EQ(list, "001FFFFFF");
}

} // namespace
