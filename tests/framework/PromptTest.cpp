/*
 * Tests the prompting seam and the choice of a starting folder for file dialogs. SetPrompter
 * installs a global prompter and returns the one it replaced; MessageBox goes to whichever is
 * installed, and with none it prints the text to stderr and takes the most cautious answer the
 * buttons allow. An Archive asks the prompter in its ArchiveContext if one was given, else the
 * global one. StartFolder picks a folder from a setting, then the document's folder, then home.
 */
#include "framework/Prompt.h"
#include "framework/Archive.h"

#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace fw;

TEST(Prompt, WithoutAPrompterTheMostCautiousAnswerIsGiven)
{
    // The returned prompter is put back at the end; that call also proves nothing else was
    // installed meanwhile.
    fw::Prompter* installed = fw::SetPrompter(nullptr);
    const std::pair<fw::Buttons, fw::Answer> cases[] = {
        {fw::Buttons::Ok, fw::Answer::Ok},
        {fw::Buttons::OkCancel, fw::Answer::Cancel},
        {fw::Buttons::YesNo, fw::Answer::No},
        {fw::Buttons::YesNoCancel, fw::Answer::Cancel},
        {fw::Buttons::RetryCancel, fw::Answer::Cancel},
        {fw::Buttons::AbortRetryIgnore, fw::Answer::Abort},
    };
    testing::internal::CaptureStderr();
    for (const auto& [buttons, answer] : cases)
        EXPECT_EQ(fw::MessageBox("Overwrite %s?", buttons), answer); // the text is never a format
    std::string expected;
    for (int i = 0; i < 6; ++i)
        expected += "Overwrite %s?\n";
    // Each of the six calls prints its text once with a newline, and "%s" appears as written.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(fw::SetPrompter(installed), nullptr);
}

TEST(Prompt, AnArchiveAsksItsOwnPrompterOrTheInstalledOne)
{
    daventor_test::ScriptedPrompter installed;
    installed.Expect("installed");
    fw::Archive plain;
    // An Archive built without a context hands out the installed prompter itself.
    EXPECT_EQ(&plain.GetPrompter(), &installed);
    plain.GetPrompter().Ask("installed", fw::Buttons::Ok, fw::Icon::None);

    struct Own : fw::Prompter
    {
        int asked = 0;
        fw::Answer Ask(const std::string&, fw::Buttons, fw::Icon) override
        {
            ++asked;
            return fw::Answer::Yes;
        }
    } own;
    fw::ArchiveContext ctx;
    ctx.prompter = &own;
    // A prompter in the context takes precedence over the installed ScriptedPrompter.
    fw::Archive withOwn(std::vector<uint8_t>{}, ctx);
    EXPECT_EQ(withOwn.GetPrompter().Ask("?", fw::Buttons::YesNo, fw::Icon::Question), fw::Answer::Yes);
    EXPECT_EQ(own.asked, 1);
}

TEST(Prompt, FileDialogsStartInTheSettingsFolderElseTheDocumentsElseHome)
{
    daventor_test::ProfileSandbox sandbox;
    const daventor_test::TempDir dir;
    std::filesystem::create_directory(dir.File("exports"));
    dir.Write("notes.txt", "");
    const std::string document = dir.File("Site.klw").string();
    const std::string home = sandbox.Home().string();
    struct Case
    {
        std::string setting;
        std::string document;
        std::string expected;
    };
    // The setting is used, as written and with any trailing slash, only when it is an absolute
    // path to an existing folder; else the document's folder if it exists; else home.
    const Case cases[] = {
        {dir.File("exports").string(), document, dir.File("exports").string()},
        {dir.File("exports").string() + "/", "", dir.File("exports").string() + "/"},
        {"C:\\Helmor\\Halvicon", document, dir.Path().string()}, // another system's path names no folder here
        {"c:\\temp", "", home},
        {"exports", document, dir.Path().string()}, // a relative path depends on where the program was started
        {dir.File("missing").string(), document, dir.Path().string()},
        {dir.File("notes.txt").string(), "", home}, // a file is no folder
        {"", dir.File("gone/Site.klw").string(), home},
        {"", "Site.klw", home},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::StartFolder(c.setting, c.document), c.expected) << c.setting << " / " << c.document;

    // Without a usable home folder the account's own is taken, and nothing at all leaves the choice to the toolkit.
    ::setenv("HOME", dir.File("missing").c_str(), 1);
    // A home folder that does not exist is not returned.
    EXPECT_NE(fw::StartFolder(""), dir.File("missing").string());
}
