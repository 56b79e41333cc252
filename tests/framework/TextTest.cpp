#include "framework/Text.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Text, EveryWindows1252ByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(fw::Utf8ToCp1252(fw::Cp1252ToUtf8(all)), all);
    EXPECT_EQ(fw::Cp1252ToUtf8("\x80\x9F\xE9"), "\u20AC\u0178\u00E9");
    EXPECT_EQ(fw::Cp1252ToUtf8("\x81"), "\u0081"); // undefined bytes pass as the control of the same value
}

TEST(Text, Utf8ToCp1252)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\u20AC \u00E9 \u0153", "\x80 \xE9 \x9C"},
        {"\u4E00|\U0001F600|\u0080", "?|?|?"}, // no place in the code page (U+0080 is a defined byte's twin)
        {"\xE2"
         "A",
         "?A"},                 // a sequence cut short keeps what follows it
        {"ab\xE2\x82", "ab??"}, // and at the end
        {"\xC0\xAF", "?"},      // overlong slash
        {"\xE0\x80\xA2", "?"},  // overlong double quote
        {"\xFF\xFE", "??"},
        {"\x80"
         "b",
         "?b"}, // stray continuation byte
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(fw::Utf8ToCp1252(in), out) << in;
}

TEST(Text, Utf16ToCp1252)
{
    EXPECT_EQ(fw::Utf16ToCp1252(u"A\u20ACz"), "A\x80z");
    EXPECT_EQ(fw::Utf16ToCp1252(u"\U0001F600x"), "?x");
    // A lone high surrogate must not swallow the character after it.
    const char16_t lone[] = {0xD800, u'B', 0xDC00, u'C'};
    EXPECT_EQ(fw::Utf16ToCp1252(std::u16string_view(lone, 4)), "?B?C");
}

TEST(Text, LineEnds)
{
    EXPECT_EQ(fw::ToCrLf("a\nb\r\nc"), "a\r\nb\r\r\nc"); // text mode expands every LF, even after a CR
    EXPECT_EQ(fw::FromCrLf("a\r\nb\rc\r"), "a\nb\rc\r");
}

TEST(Text, TextFilesStoreCrLf)
{
    daventor_test::TempDir dir;
    EXPECT_TRUE(fw::WriteTextFile(dir.File("t.txt"), "one\ntwo\n"));
    EXPECT_EQ(dir.Read("t.txt"), "one\r\ntwo\r\n");
    std::string back;
    EXPECT_TRUE(fw::ReadTextFile(dir.File("t.txt"), back));
    EXPECT_EQ(back, "one\ntwo\n");
    EXPECT_FALSE(fw::ReadTextFile(dir.File("missing.txt"), back));
    EXPECT_FALSE(fw::ReadBinaryFile(dir.Path(), back)); // a folder is no file

    {
        fw::TextFileWriter w(dir.File("w.txt"));
        ASSERT_TRUE(w.IsOpen());
        EXPECT_TRUE(w.WriteString("[VersionControl]\n"));
        EXPECT_TRUE(w.WriteString("TimeStamp=x\n"));
        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.IsOpen());
    }
    {
        fw::TextFileWriter w;
        ASSERT_TRUE(w.Open(dir.File("w.txt"), true));
        w.WriteString("\n");
    } // the destructor closes
    EXPECT_EQ(dir.Read("w.txt"), "[VersionControl]\r\nTimeStamp=x\r\n\r\n");

    fw::TextFileWriter bad;
    EXPECT_FALSE(bad.Open(dir.File("no/such/folder/x.txt")));
    EXPECT_FALSE(bad.WriteString("x"));
    EXPECT_FALSE(bad.Close());
}

TEST(Text, WriterReportsAFullDevice)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fw::TextFileWriter w("/dev/full");
    ASSERT_TRUE(w.IsOpen());
    w.WriteString(std::string(100000, 'x'));
    EXPECT_FALSE(w.Close());
    EXPECT_TRUE(w.Failed());
}
