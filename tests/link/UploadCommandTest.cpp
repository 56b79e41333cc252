// The upload command: the fetched configuration replaces the document only when it arrived and opens; every
// failure leaves the document, its modified flag and the chosen file as they were.
#include "link/transfer/UploadCommand.h"
#include "LinkTestSupport.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace fw;
using namespace links;
using namespace model;

namespace fs = std::filesystem;

namespace {

// The exact question the scripted prompter must receive before the document is replaced; each test
// scripts its Yes or No against it.
const char* const kQuestion = "Current configuration will be lost, are you sure?";

// Builds real configuration bytes by storing a fresh document whose system name differs from the
// fixture's "Edited system", so a successful load shows up in m_systemName.
std::string TargetConfig()
{
    CDaventorDoc target;
    target.m_systemName = "Uploaded system";
    const std::vector<uint8_t> bytes = target.StoreToBytes();
    return {bytes.begin(), bytes.end()};
}

// Returns a fetcher that truncates the path it is handed, writes the given bytes there and reports
// success; when calls is given it counts the runs, so a test can prove the fetch never started.
ConfigFetcher WriteFetched(const std::string& bytes, int* calls = nullptr)
{
    return [bytes, calls](const std::string& path) {
        if (calls) ++*calls;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return true;
    };
}

// Counts every entry in the folder, so a temporary file left beside the chosen one raises the
// count above 1.
size_t EntriesIn(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

class UploadCommandTest : public ::testing::Test
{
protected:
    // Gives the document a saved file with known text, a different system name and a set modified
    // flag, so a change to any of them after an upload can be seen.
    void SetUp() override
    {
        m_path = m_dir.Write("Site.klw", "the saved file");
        m_doc.SetPathName(m_path.string());
        m_doc.m_systemName = "Edited system";
        m_doc.SetModifiedFlag(true);
    }

    void ExpectUntouched()
    {
        EXPECT_EQ(m_doc.m_systemName, "Edited system");
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.GetPathName(), m_path.string());
        EXPECT_EQ(m_dir.Read("Site.klw"), "the saved file");
        EXPECT_EQ(EntriesIn(m_dir.Path()), 1u) << "no temporary file is left behind";
    }

    linktest::TempProfile m_profile;
    daventor_test::TempDir m_dir;
    daventor_test::ScriptedPrompter m_prompts;
    daventor_test::ScriptedFileChooser m_files;
    fs::path m_path;
    CDaventorDoc m_doc;
};

TEST_F(UploadCommandTest, ReplacesTheChosenFileAndOpensIt)
{
    const std::string config = TargetConfig();
    m_prompts.Expect(kQuestion, fw::Answer::Yes);
    m_files.ExpectFile(m_path);
    // The fetch runs under the document's transfer guard, so the windows cannot replace the document meanwhile.
    bool guarded = false;
    const ConfigFetcher fetch = WriteFetched(config);
    // The wrapper records the guard's state while the fetch is running, then hands over to the
    // plain writer.
    ASSERT_TRUE(UploadConfiguration(m_doc, [&](const std::string& path) {
        guarded = m_doc.IsTransferRunning();
        return fetch(path);
    }));
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(m_doc.IsTransferRunning());

    EXPECT_EQ(m_doc.m_systemName, "Uploaded system");
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), m_path.string());
    // The chosen file now holds exactly the fetched bytes; the single entry below shows that
    // nothing else stays in the folder, whichever path the fetch was handed.
    EXPECT_EQ(m_dir.Read("Site.klw"), config);
    EXPECT_EQ(EntriesIn(m_dir.Path()), 1u);

    const auto requests = m_files.Requests();
    // The chooser was asked once: a save dialog that prompts before overwriting, starting at the
    // document's current path, with the .klw filter.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_TRUE(requests[0].overwritePrompt);
    EXPECT_EQ(requests[0].initialName, m_path.string());
    EXPECT_EQ(requests[0].filter, "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||");
    // A successful upload stores the chosen file's folder, not the file itself, under File Paths /
    // Save File.
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save File", ""), m_dir.Path().string());
}

TEST_F(UploadCommandTest, FailuresLeaveTheDocumentAndItsFileAlone)
{
    {
        SCOPED_TRACE("the user says no");
        int calls = 0;
        m_prompts.Expect(kQuestion, fw::Answer::No);
        // Answering No stops before the fetcher, so calls stays 0.
        EXPECT_FALSE(UploadConfiguration(m_doc, WriteFetched(TargetConfig(), &calls)));
        EXPECT_EQ(calls, 0);
        ExpectUntouched();
    }
    {
        SCOPED_TRACE("the user cancels the file dialog");
        m_prompts.Expect(kQuestion, fw::Answer::Yes);
        m_files.ExpectCancel();
        EXPECT_FALSE(UploadConfiguration(m_doc, WriteFetched(TargetConfig())));
        ExpectUntouched();
    }
    {
        SCOPED_TRACE("the transfer fails after writing part of the file");
        m_prompts.Expect(kQuestion, fw::Answer::Yes);
        m_files.ExpectFile(m_path);
        // The chosen file must still read its old text afterwards, so the path handed to the
        // fetcher cannot be that file, and the half-written data must be gone from the folder.
        EXPECT_FALSE(UploadConfiguration(m_doc, [](const std::string& path) {
            std::ofstream(path, std::ios::binary) << "half";
            return false;
        }));
        ExpectUntouched();
    }
    {
        SCOPED_TRACE("the fetched file is not a configuration");
        m_prompts.Expect(kQuestion, fw::Answer::Yes);
        m_prompts.ExpectAny(); // the loader says why
        m_files.ExpectFile(m_path);
        // Here the fetch itself succeeds; only loading the bytes as a configuration fails.
        EXPECT_FALSE(UploadConfiguration(m_doc, WriteFetched("not a configuration at all")));
        ExpectUntouched();
    }
}

TEST(UploadProposalTest, TitleIsCutToEightAndAtTheFirstSeparator)
{
    // "My Studio 1" stops at the blank, "Studio12345" is cut to eight characters, "AB#CD" stops at
    // '#', and "ABCDEFGH;X" is both eight long and ends at ';'; each then gets ".klw".
    const std::pair<const char*, const char*> cases[] = {
        {"My Studio 1", "My.klw"}, {"Untitled", "Untitled.klw"},   {"Studio12345", "Studio12.klw"},
        {"AB#CD", "AB.klw"},       {"ABCDEFGH;X", "ABCDEFGH.klw"},
    };
    for (const auto& [title, proposal] : cases) {
        CDaventorDoc doc;
        doc.SetTitle(title);
        EXPECT_EQ(ProposeUploadFileName(doc), proposal) << title;
    }
}
