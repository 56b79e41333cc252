/*
 * Checks where the per-mode map file is placed, how EnsureKryMapFile asks before writing a default
 * when the file is absent, what that default holds, and how ReadKryMapFileSummary reads the frame
 * count and Crolt flag from the General section. Each test runs in a ProfileSandbox, so map files
 * land beside a temporary profile. A ScriptedPrompter supplies the answers to the missing-file
 * question, and once the file exists a prompter with no expected question is set up.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "families/KryMapFile.h"
#include "framework/Profile.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

const char* const kMissing = "Map file for the selected router mode is missing. Do you want to use default one?";

TEST(KryMapFile, PathUsesTheModeInHexBesideTheProfile)
{
    daventor_test::ProfileSandbox sandbox;
    // The mode is written as two lowercase hex digits: 15 gives "0f" and 26 gives "1a".
    EXPECT_EQ(KryMapFilePath(15), sandbox.ProfilePath().parent_path() / "Map0f.ini");
    EXPECT_EQ(KryMapFilePath(26).filename(), "Map1a.ini");
}

TEST(KryMapFile, MissingFileIsWrittenOnlyWhenTheUserAcceptsTheDefault)
{
    daventor_test::ProfileSandbox sandbox;
    // One path serves all three blocks below, so each block sees the file state the block before
    // it left.
    const auto path = KryMapFilePath(3);
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kMissing, fw::Answer::No);
        // Answering No makes the call fail and leaves no file behind.
        EXPECT_FALSE(EnsureKryMapFile(path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kMissing, fw::Answer::Yes);
        EXPECT_TRUE(EnsureKryMapFile(path));
    }
    // Present now: no question.
    daventor_test::ScriptedPrompter prompts;
    EXPECT_TRUE(EnsureKryMapFile(path));

    // The written default is read back through the same Profile reader the program uses.
    const fw::Profile map(path);
    EXPECT_EQ(map.GetString("General", "CroltTop", ""), "None");
    EXPECT_EQ(map.GetString("General", "DDCardPosition", ""), "topORbottom");
    EXPECT_EQ(map.GetInt("XPT03", "Outputs", 0), 288);
    const auto sections = map.GetSectionNames();
    // Four leading sections plus one D section for each destination 1 to 1728, with D1728 last.
    EXPECT_EQ(sections.size(), 4u + 1728u);
    EXPECT_EQ(sections.back(), "D1728");
    struct Case
    {
        int dest;
        const char* key;
        int value;
    };
    // GetInt is given -1 as its fallback, so the zero values expected for 1153 M and 1728 RF2
    // prove those keys are present.
    for (Case c : {Case{1, "M", 1},
                   {1, "R", 2},
                   {288, "RF0", 288},
                   {300, "M", 3},
                   {300, "MF0", 300},
                   {300, "MF1", 300},
                   {300, "RF0", 12},
                   {577, "M", 2},
                   {577, "MF0", 0},
                   {577, "MF1", 1},
                   {1152, "MF1", 288},
                   {1153, "M", 0},
                   {1728, "RF2", 0}})
        EXPECT_EQ(map.GetInt("D" + std::to_string(c.dest), c.key, -1), c.value) << c.dest << " " << c.key;
    // The file is opened in binary mode so the "\r" before the newline survives, showing the
    // default is written with CRLF line ends.
    std::ifstream raw(path, std::ios::binary);
    std::string first;
    std::getline(raw, first);
    EXPECT_EQ(first, "[General]\r");
}

TEST(KryMapFile, DefaultThatCannotBeCreatedFails)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kMissing, fw::Answer::Yes);
    // The parent folder does not exist, so the default cannot be written even after Yes, and the
    // call reports failure.
    EXPECT_FALSE(EnsureKryMapFile(sandbox.Dir().Path() / "no-such-folder" / "Map00.ini"));
}

TEST(KryMapFile, Summary)
{
    daventor_test::ProfileSandbox sandbox;
    struct Case
    {
        const char* general;
        int frames;
        bool crolt;
    };
    // Only the exact text "Used" counts: CroltTop or CroltBottom set it, while lowercase "used"
    // and CroltMiddle do not. An empty SubFrameCount value gives one frame.
    for (Case c : {Case{"", 1, false},
                   {"SubFrameCount=\r\n", 1, false},
                   {"SubFrameCount=2\r\nCroltTop=Used\r\n", 2, true},
                   {"CroltBottom=Used\r\n", 1, true},
                   {"CroltTop=used\r\nCroltMiddle=Used\r\n", 1, false}}) {
        // The temporary stream is closed at the end of the statement, so each case rewrites the
        // file before it is read.
        std::ofstream(KryMapFilePath(16), std::ios::binary) << "[General]\r\n" << c.general;
        int frames = -1;
        // The flag starts at the opposite of the expected result, so a call that does not write it
        // fails the check.
        bool crolt = !c.crolt;
        ReadKryMapFileSummary(16, frames, crolt);
        EXPECT_EQ(frames, c.frames) << c.general;
        EXPECT_EQ(crolt, c.crolt) << c.general;
    }
    int frames = -1;
    bool crolt = true;
    ReadKryMapFileSummary(17, frames, crolt); // no file
    // A missing file resets both outputs, even though crolt started out true.
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(crolt);
}

} // namespace
