/*
 * Tests fw::Profile, a reader and writer for sectioned key=value files. Each test puts raw bytes
 * into a temporary Daventor.ini through the fixture, builds a Profile on that path, and checks
 * both the values returned and the exact bytes a write leaves. Reads go back to the file on every
 * call, so a test may rewrite the file between calls on one object. Writes turn line ends into
 * CRLF, keep every other line, and go through a temporary file beside the target. The default-path
 * tests change environment variables only inside a ProfileSandbox, which puts them back.
 */
#include "framework/Profile.h"

#include "support/ProfileSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace fw;

namespace {

namespace fs = std::filesystem;

// m_dir and m_path are built from m_tmp in their initialisers; this works only because m_tmp is
// declared first and members are initialised in declaration order.
class ProfileTest : public ::testing::Test
{
protected:
    void Put(const std::string& bytes) { m_tmp.Write("Daventor.ini", bytes); }
    std::string Get() const { return m_tmp.Read("Daventor.ini"); }

    daventor_test::TempDir m_tmp;
    const fs::path m_dir = m_tmp.Path();
    const fs::path m_path = m_tmp.File("Daventor.ini");
};

TEST_F(ProfileTest, StringReadsTellMissingKeyFromEmptyValue)
{
    // Spaces around the key and the value are trimmed, so "Name =  Main Desk  " reads as "Main
    // Desk"; a line starting with ';' is a comment and a line without '=' holds no key.
    Put("[Default]\r\nEmpty=\r\nName =  Main Desk  \r\n; Hidden=1\r\nNoEquals\r\n");
    fw::Profile p(m_path);
    EXPECT_EQ(p.GetString("Default", "Empty", "dflt"), "");
    EXPECT_EQ(p.GetString("Default", "Name", "dflt"), "Main Desk");
    EXPECT_EQ(p.GetString("Default", "Missing", "dflt"), "dflt");
    EXPECT_EQ(p.GetString("Default", "; Hidden", "dflt"), "dflt");
    EXPECT_EQ(p.GetString("Default", "NoEquals", "dflt"), "dflt");
    EXPECT_EQ(p.GetString("Other", "Name", "dflt"), "dflt");
    // An empty value still counts as present, unlike a key that is missing.
    EXPECT_TRUE(p.HasKey("Default", "Empty"));
    EXPECT_FALSE(p.HasKey("Default", "Missing"));
}

TEST_F(ProfileTest, IntegerReadsTakeTheLeadingSignedNumber)
{
    struct Case
    {
        const char* value;
        int expected;
    };
    // Only an optional sign followed by digits is read: "12abc" gives 12, "- 5" and "-" give the
    // default 99, "0x10" stops after the 0, and values beyond the int range clamp to INT_MAX or
    // INT_MIN.
    const Case cases[] = {
        {"42", 42},
        {"-13", -13},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 99},
        {"", 99},
        {"-", 99},
        {"- 5", 99},
        {"0x10", 0},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        // Each case rewrites the file and builds a fresh Profile; the streamed text names the
        // failing value.
        Put(std::string("[S]\r\nK=") + c.value + "\r\n");
        EXPECT_EQ(fw::Profile(m_path).GetInt("S", "K", 99), c.expected) << "value \"" << c.value << "\"";
    }
    EXPECT_EQ(fw::Profile(m_path).GetInt("S", "Missing", -1), -1);
}

TEST_F(ProfileTest, NamesCompareWithoutCaseAndFirstOccurrenceWins)
{
    Put("[Comm]\r\nPort=1\r\nPORT=2\r\n[comm]\r\nPort=3\r\nBaud=5\r\n");
    fw::Profile p(m_path);
    // Trace: "COMM" matches the first section [Comm], and "port" matches its first key Port=1;
    // PORT=2 and the later [comm] are not read.
    EXPECT_EQ(p.GetInt("COMM", "port", 0), 1);
    // Only the first section of a name counts, even for keys it does not hold.
    EXPECT_EQ(p.GetInt("Comm", "Baud", 0), 0);
    // The section holds one pair because the duplicate PORT key is dropped and the later [comm]
    // section is ignored.
    auto section = p.GetSection("comm");
    ASSERT_EQ(section.size(), 1u);
    EXPECT_EQ(section[0], (std::pair<std::string, std::string>{"Port", "1"}));
    EXPECT_EQ(p.GetSectionNames(), std::vector<std::string>{"Comm"});

    // A write replaces the first occurrence and leaves the later duplicates alone.
    ASSERT_TRUE(p.WriteInt("comm", "PORT", 4));
    // The whole first line is replaced, so the key takes the spelling used in the write call.
    EXPECT_EQ(Get(), "[Comm]\r\nPORT=4\r\nPORT=2\r\n[comm]\r\nPort=3\r\nBaud=5\r\n");
}

TEST_F(ProfileTest, WritesKeepEveryOtherLineInPlace)
{
    Put("; settings\n[First]\nA=1\n\n[Second]\nB=2\n");
    fw::Profile p(m_path);
    ASSERT_TRUE(p.WriteString("First", "New", "x y"));
    ASSERT_TRUE(p.WriteString("Second", "B", "3"));
    ASSERT_TRUE(p.WriteInt("Third", "C", -12));
    // Trace: New goes after the last key of [First] and before the blank line, B is changed in
    // place, [Third] is added at the end, and every LF becomes CRLF.
    EXPECT_EQ(Get(), "; settings\r\n[First]\r\nA=1\r\nNew=x y\r\n\r\n[Second]\r\nB=3\r\n[Third]\r\nC=-12\r\n");
    EXPECT_EQ(p.GetInt("Third", "C", 0), -12);
    EXPECT_EQ(p.GetString("First", "New", ""), "x y");
}

TEST_F(ProfileTest, FileIsReadAgainOnEveryCall)
{
    // The Profile exists before its file, so nothing can have been read at construction.
    fw::Profile p(m_path);
    Put("[S]\r\nK=1\r\n");
    EXPECT_EQ(p.GetInt("S", "K", 0), 1);
    Put("[S]\r\nK=2\r\n");
    EXPECT_EQ(p.GetInt("S", "K", 0), 2);
}

TEST_F(ProfileTest, MissingFileReadsEmptyAndFirstWriteCreatesItWithItsFolder)
{
    fw::Profile p(m_dir / "sub" / "deeper" / "new.ini");
    EXPECT_EQ(p.GetString("S", "K", "d"), "d");
    EXPECT_TRUE(p.GetSectionNames().empty());
    ASSERT_TRUE(p.WriteString("S", "K", "v"));
    EXPECT_EQ(p.GetString("S", "K", "d"), "v");
    // Nothing of the temporary file stays behind.
    int entries = 0;
    // One entry means only new.ini remains in the folder.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir / "sub" / "deeper"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, RefusesNamesAndValuesThatWouldNotReadBack)
{
    Put("[S]\r\nK=1\r\n");
    fw::Profile p(m_path);
    // Each call is refused: a value with line breaks, a key with '=', a section with ']', and an
    // empty section or key; the file stays as it was.
    EXPECT_FALSE(p.WriteString("S", "K", "1\r\n[Injected]\r\nX=1"));
    EXPECT_FALSE(p.WriteString("S", "A=B", "1"));
    EXPECT_FALSE(p.WriteString("S]", "K", "1"));
    EXPECT_FALSE(p.WriteString("", "K", "1"));
    EXPECT_FALSE(p.WriteString("S", "", "1"));
    EXPECT_EQ(Get(), "[S]\r\nK=1\r\n");
}

TEST_F(ProfileTest, FailedWriteReportsFalseAndKeepsTheOldFile)
{
    Put("[S]\r\nK=1\r\n");
    // A folder where the temporary file must go makes the write fail, whatever rights the test runs with.
    fs::path temp = m_path;
    // The temporary file is named after the target plus ".tmp" and the process id; a folder of
    // that name blocks it.
    temp += ".tmp" + std::to_string(static_cast<long>(::getpid()));
    fs::create_directories(temp);
    fw::Profile p(m_path);
    EXPECT_FALSE(p.WriteString("S", "K", "2"));
    EXPECT_EQ(Get(), "[S]\r\nK=1\r\n");

    // A file where its folder should be fails the same way.
    Put("x");
    // m_path is now a plain file, so no folder can be made for m_path/sub.ini.
    EXPECT_FALSE(fw::Profile(m_path / "sub.ini").WriteString("S", "K", "1"));
}

TEST_F(ProfileTest, RewriteKeepsPermissionsAndLinks)
{
    Put("[S]\r\nK=1\r\n");
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(m_path, m_dir / "link.ini");
    fw::Profile linked(m_dir / "link.ini");
    // Writing through the link leaves the link a link, puts the new text in its target and keeps
    // the target's 0600 mode.
    ASSERT_TRUE(linked.WriteInt("S", "K", 2));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
    EXPECT_EQ(Get(), "[S]\r\nK=2\r\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileTest, DeleteRemovesKeyOrSection)
{
    Put("[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n");
    fw::Profile p(m_path);
    ASSERT_TRUE(p.Delete("a", "x"));
    // Delete with only a section name removes the section header and every key in it.
    ASSERT_TRUE(p.Delete("B"));
    EXPECT_EQ(Get(), "[A]\r\nY=2\r\n");
}

TEST_F(ProfileTest, DefaultPathFollowsTheEnvironment)
{
    daventor_test::ProfileSandbox sandbox; // puts the environment back afterwards
    ::setenv("DAVENTOR_PROFILE", m_path.c_str(), 1);
    EXPECT_EQ(fw::Profile::DefaultPath(), m_path);
    ASSERT_TRUE(fw::Profile::Default().WriteInt("S", "K", 5));
    EXPECT_EQ(fw::Profile(m_path).GetInt("S", "K", 0), 5);

    // Without the override, the configuration folder's file is used once it exists.
    ::unsetenv("DAVENTOR_PROFILE");
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    // Here m_path is m_dir/Daventor.ini and exists after the earlier write, so the file directly
    // in the configuration folder is chosen.
    EXPECT_EQ(fw::Profile::DefaultPath(), m_path);
    fs::remove(m_path);
    EXPECT_NE(fw::Profile::DefaultPath(), m_path);
    EXPECT_EQ(fw::Profile::DefaultPath().filename(), "Daventor.ini");
}

TEST_F(ProfileTest, ANewProfileIsTheUsersOwnAndASiteWideOneIsStillRead)
{
    const fs::path user = m_tmp.File("config");
    const fs::path program = m_tmp.File("program");
    fs::create_directories(user);
    fs::create_directories(program);
    const fs::path own = user / "Daventor" / "Daventor.ini";

    // Nothing yet: the new profile goes to the user's folder, never beside an installed program, and a write
    // makes the folder.
    EXPECT_EQ(fw::Profile::DefaultPathIn(user, program), own);
    ASSERT_TRUE(fw::Profile(fw::Profile::DefaultPathIn(user, program)).WriteInt("Default", "Seen", 1));
    EXPECT_TRUE(fs::exists(own));
    fs::remove(own);

    // A site-wide profile beside the program is read as before, until the user has one of their own; so is the
    // profile earlier versions kept directly in the user's folder.
    m_tmp.Write("program/Daventor.ini", "[Default]\r\n");
    EXPECT_EQ(fw::Profile::DefaultPathIn(user, program), program / "Daventor.ini");
    m_tmp.Write("config/Daventor.ini", "[Default]\r\n");
    EXPECT_EQ(fw::Profile::DefaultPathIn(user, program), user / "Daventor.ini");
    m_tmp.Write("config/Daventor/Daventor.ini", "[Default]\r\n");
    EXPECT_EQ(fw::Profile::DefaultPathIn(user, program), own);

    // Without any user's folder there is only the program's.
    EXPECT_EQ(fw::Profile::DefaultPathIn({}, program), program / "Daventor.ini");

    // The environment's folder is the user's folder.
    daventor_test::ProfileSandbox sandbox;
    ::unsetenv("DAVENTOR_PROFILE");
    ::setenv("XDG_CONFIG_HOME", m_tmp.File("fresh").c_str(), 1);
    // The check runs only when no Daventor.ini sits beside the running test binary, since
    // DefaultPath would then pick that file.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "Daventor.ini";
    if (!fs::exists(beside)) {
        EXPECT_EQ(fw::Profile::DefaultPath(), m_tmp.File("fresh") / "Daventor" / "Daventor.ini");
    }
}

} // namespace
