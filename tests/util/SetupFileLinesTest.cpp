/*
 * Exercises the setup-file writers: printf-style lines, key=value lines of number lists, the
 * version-control stamp section with its read-back check, and FileExists. Written opens setup.txt
 * in a temporary folder through a text-mode TextFileWriter, runs the given writes, closes the file
 * and returns the bytes on disk. Each expectation therefore shows every '\n' reaching the disk as
 * CRLF. Because each call reopens the same file and expects only its own bytes, opening the file
 * starts it empty.
 */
#include "util/SetupFileLines.h"

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>

using namespace fw;
using namespace util;

namespace {

// Writes through a text-mode file and gives the bytes that reached the disk.
std::string Written(const daventor_test::TempDir& dir, const std::function<void(fw::TextFileWriter&)>& write)
{
    fw::TextFileWriter file(dir.File("setup.txt"));
    EXPECT_TRUE(file.IsOpen());
    write(file);
    EXPECT_TRUE(file.Close());
    return dir.Read("setup.txt");
}

TEST(SetupFileLinesTest, PrintfLines)
{
    daventor_test::TempDir dir;
    EXPECT_EQ(Written(dir,
                      [](fw::TextFileWriter& f) {
                          FilePrintf(f, "[%s]\n", "Panel");
                          // An indented line starts with a line break, then one tab per level,
                          // then the text, with no break after it; that is why "[Panel]\n" is
                          // followed by a second CRLF and "End" gets a break before it.
                          FilePrintfIndented(f, 2, "Key=%d", 5);
                          FilePrintfIndented(f, 0, "End");
                      }),
              "[Panel]\r\n\r\n\t\tKey=5\r\nEnd");

    // A 5000-character argument comes out whole, so FilePrintf does not cut at a fixed buffer
    // size.
    const std::string longText(5000, 'x');
    EXPECT_EQ(Written(dir, [&](fw::TextFileWriter& f) { FilePrintf(f, "<%s>", longText.c_str()); }),
              "<" + longText + ">");
}

TEST(SetupFileLinesTest, KeyValueLines)
{
    struct Case
    {
        std::vector<int32_t> values;
        // When plusOne is set, each value is raised by one before formatting: -1 and 254 become 0
        // and 255, and INT_MAX wraps to INT_MIN.
        bool plusOne;
        // Base 16 writes uppercase digits padded to at least two (1+1 gives "02"), a negative
        // value as its 32-bit pattern ("FFFFFFFF"), and longer values unpadded ("1234").
        int base;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 2}, true, 16, "Port=02,03\r\n"},
        {{1, 2}, false, 10, "Port=1,2\r\n"},
        {{-1, 254}, true, 10, "Port=0,255\r\n"},
        {{255, 0x1234}, false, 16, "Port=FF,1234\r\n"},
        {{-1}, false, 16, "Port=FFFFFFFF\r\n"},
        {{INT_MAX}, true, 10, "Port=-2147483648\r\n"},
        {{}, false, 10, "Port=\r\n"},
    };
    daventor_test::TempDir dir;
    for (const auto& c : cases)
        EXPECT_EQ(Written(dir,
                          [&](fw::TextFileWriter& f) {
                              WriteKeyValueLine(f, "Port", c.values.data(), static_cast<int>(c.values.size()),
                                                c.plusOne, c.base);
                          }),
                  c.expected);
}

TEST(SetupFileLinesTest, StampIsWrittenAndVerified)
{
    daventor_test::TempDir dir;
    const std::string stamp = "14:03:59 - Tuesday, March 10, 2009";
    EXPECT_EQ(Written(dir,
                      [&](fw::TextFileWriter& f) {
                          f.WriteString("[Setup]\nName=Main\n");
                          // The stamp is written as a blank line, a "[VersionControl]" header, a
                          // "TimeStamp=" line and another blank line.
                          WriteVersionControlStamp(f, stamp);
                      }),
              "[Setup]\r\nName=Main\r\n\r\n[VersionControl]\r\nTimeStamp=" + stamp + "\r\n\r\n");

    daventor_test::ScriptedPrompter prompts; // fails the test on any message
    // The check reads the file back and is true only for an exact stamp match, here with no
    // message shown.
    EXPECT_TRUE(VerifyVersionControlStamp(dir.File("setup.txt"), stamp));
}

TEST(SetupFileLinesTest, StampNeverFoundTellsTheUserAfterAHundredReads)
{
    daventor_test::TempDir dir;
    const std::string stamp = "14:03:59 - Tuesday, March 10, 2009";
    // A stamp that differs, one that only starts the same, and no file at all.
    const std::pair<const char*, std::string> files[] = {
        {"other.txt", "[VersionControl]\r\nTimeStamp=14:04:00 - Tuesday, March 10, 2009\r\n"},
        {"prefix.txt", "[VersionControl]\r\nTimeStamp=14:03:59\r\n"},
    };
    for (const auto& [name, bytes] : files)
        dir.Write(name, bytes);
    for (const char* name : {"other.txt", "prefix.txt", "missing.txt"}) {
        daventor_test::ScriptedPrompter prompts;
        // The single message names the full path of the file it could not confirm.
        prompts.Expect("While preparing to download a setup, an error occured while writing the file;\n\n'" +
                       dir.File(name).string() + "'\n\nPlease contact Helmor about this message. (Error Id: 0)");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(VerifyVersionControlStamp(dir.File(name), stamp)) << name;
        // A failed check takes at least 100 ms before it gives up.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << name;
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].buttons, fw::Buttons::Ok);
    }
}

TEST(SetupFileLinesTest, FileExists)
{
    daventor_test::TempDir dir;
    dir.Write("a.txt", "");
    EXPECT_TRUE(FileExists(dir.File("a.txt")));
    // A folder counts as existing too, while an empty path does not.
    EXPECT_TRUE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("b.txt")));
    EXPECT_FALSE(FileExists(""));
}

} // namespace
