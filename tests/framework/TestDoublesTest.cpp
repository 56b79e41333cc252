// The doubles every window and loader test leans on must themselves catch what they promise to catch.
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace fw;

using daventor_test::ScriptedFileChooser;
using daventor_test::ScriptedPrompter;

TEST(ScriptedPrompter, AnswersInOrderRecordsAndRestoresTheSeam)
{
    // The prompter in place before is kept to check that the scripted one puts it back.
    fw::Prompter* before = &fw::GetPrompter();
    {
        ScriptedPrompter prompts;
        EXPECT_EQ(&fw::GetPrompter(), &prompts);
        // Expectations are consumed in order: exact text answering No, text containing "not found"
        // with its default answer, then any text answering Retry.
        prompts.Expect("Save changes?", fw::Answer::No).ExpectContaining("not found").ExpectAny(fw::Answer::Retry);
        EXPECT_EQ(fw::MessageBox("Save changes?", fw::Buttons::YesNoCancel, fw::Icon::Question), fw::Answer::No);
        // A MessageBox with no buttons given gets Ok from the default answer of ExpectContaining.
        EXPECT_EQ(fw::MessageBox("File a.klw not found."), fw::Answer::Ok);
        EXPECT_EQ(fw::MessageBox("whatever", fw::Buttons::RetryCancel), fw::Answer::Retry);
        // Every prompt is recorded with its buttons and icon; a PendingCount of 0 means every
        // expectation was used.
        ASSERT_EQ(prompts.Prompts().size(), 3u);
        EXPECT_EQ(prompts.Prompts()[0].buttons, fw::Buttons::YesNoCancel);
        EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Question);
        EXPECT_EQ(prompts.Texts()[1], "File a.klw not found.");
        EXPECT_EQ(prompts.PendingCount(), 0u);
    }
    // Leaving the scope puts the earlier prompter back.
    EXPECT_EQ(&fw::GetPrompter(), before);
}

TEST(ScriptedPrompter, NestedPrompterPutsTheOuterOneBack)
{
    ScriptedPrompter outer;
    {
        ScriptedPrompter inner;
        EXPECT_EQ(&fw::GetPrompter(), &inner);
    }
    // Prompters are restored last in, first out, so the outer one is active again.
    EXPECT_EQ(&fw::GetPrompter(), &outer);
}

TEST(ScriptedPrompter, FailsTheTestOnWhatItWasNotToldOf)
{
    // Unexpected prompt: fails, and answers as cautiously as the buttons allow.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            EXPECT_EQ(fw::MessageBox("Delete?", fw::Buttons::YesNo), fw::Answer::No);
        },
        "Unexpected prompt");
    // Text that differs from an exact expectation fails with "mismatch".
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.Expect("Delete all?", fw::Answer::Yes);
            fw::MessageBox("Delete?", fw::Buttons::YesNo);
        },
        "mismatch");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.ExpectContaining("port", fw::Answer::Ok);
            fw::MessageBox("Delete?");
        },
        "does not contain");
    // Yes is not a button of OkCancel, so the test fails and Cancel is returned.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.Expect("Delete?", fw::Answer::Yes);
            EXPECT_EQ(fw::MessageBox("Delete?", fw::Buttons::OkCancel), fw::Answer::Cancel);
        },
        "not a button");
    // An expectation still pending when the prompter is destroyed fails the test.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.Expect("Never asked");
        },
        "never asked");
}

TEST(ScriptedFileChooser, AnswersRecordsAndRestores)
{
    daventor_test::TempDir dir;
    {
        ScriptedFileChooser files;
        // Answers are queued in order; file and multi-file requests go to Requests, folder
        // requests to FolderRequests.
        files.ExpectFile(dir.File("a.klw"))
            .ExpectCancel()
            .ExpectFolder(dir.Path())
            .ExpectFiles({dir.File("x.pnl"), dir.File("y.pnl")});
        fw::FileRequest save;
        save.save = true;
        save.filter = "Config Files (*.klw)|*.klw||";
        EXPECT_EQ(fw::GetFileChooser().ChooseFile(save), dir.File("a.klw").string());
        // ExpectCancel answers with no file.
        EXPECT_EQ(fw::GetFileChooser().ChooseFile({}), std::nullopt);
        EXPECT_EQ(fw::GetFileChooser().ChooseFolder("Pick", "/tmp"), dir.Path().string());
        EXPECT_EQ(fw::GetFileChooser().ChooseFiles({}).size(), 2u);
        ASSERT_EQ(files.Requests().size(), 3u);
        EXPECT_TRUE(files.Requests()[0].save);
        EXPECT_EQ(files.Requests()[0].filter, "Config Files (*.klw)|*.klw||");
        ASSERT_EQ(files.FolderRequests().size(), 1u);
        EXPECT_EQ(files.FolderRequests()[0].initialFolder, "/tmp");
    }
    // Back to the fallback, which cancels everything.
    EXPECT_EQ(fw::GetFileChooser().ChooseFile({}), std::nullopt);
}

TEST(ScriptedFileChooser, FailsOnUnexpectedOrMismatchedRequests)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileChooser f;
            EXPECT_EQ(f.ChooseFile({}), std::nullopt);
        },
        "Unexpected file request");
    // A file request where a folder request was expected fails.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileChooser f;
            f.ExpectFolder(std::nullopt);
            EXPECT_EQ(f.ChooseFile({}), std::nullopt);
        },
        "Expected a folder request");
    // A file answer never asked for fails the test when the chooser is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileChooser f;
            f.ExpectFile("/tmp/a");
        },
        "never made");
}

TEST(TempDirAndSandbox, FilesLiveInAFolderThatGoesAway)
{
    std::filesystem::path where;
    {
        daventor_test::TempDir dir;
        where = dir.Path();
        // The length 6 keeps the NUL byte, and CR LF must come back unchanged.
        dir.Write("sub/a.bin", std::string("a\r\nb\0c", 6));
        EXPECT_EQ(dir.Read("sub/a.bin"), std::string("a\r\nb\0c", 6));
    }
    // The destructor removes the folder and its contents.
    EXPECT_FALSE(std::filesystem::exists(where));
}

TEST(TempDirAndSandbox, SandboxPointsTheEnvironmentAtItsFilesAndRestoresIt)
{
    ::setenv("DAVENTOR_PROFILE", "/outer/Daventor.ini", 1);
    ::unsetenv("DAVENTOR_SETTINGS");
    {
        daventor_test::ProfileSandbox sandbox;
        // The sandbox points both variables at its own files, whatever they held before.
        EXPECT_EQ(std::getenv("DAVENTOR_PROFILE"), sandbox.ProfilePath().string());
        EXPECT_EQ(std::getenv("DAVENTOR_SETTINGS"), sandbox.SettingsPath().string());
        EXPECT_EQ(sandbox.ReadProfile(), "");
        sandbox.WriteProfile("[General]\nKey=1\n");
        // The profile reads back with CRLF line ends.
        EXPECT_EQ(sandbox.ReadProfile(), "[General]\r\nKey=1\r\n");
    }
    // The set value and the unset state are both restored.
    EXPECT_STREQ(std::getenv("DAVENTOR_PROFILE"), "/outer/Daventor.ini");
    EXPECT_EQ(std::getenv("DAVENTOR_SETTINGS"), nullptr);
    ::unsetenv("DAVENTOR_PROFILE");
}
