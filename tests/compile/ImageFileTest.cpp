// The image file and its save command.

#include "ImageTestSupport.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageFile.h"
#include "framework/Profile.h"
#include "model/Panel.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

// Exact prompt texts. The scripted prompter matches them against what the save shows.
const char* kQuestion = "Setup file larger than 15K bytes\nSave anyway ?";
const char* kTooBig = "This configuration has too many devices defined. It will overrun the 128K NVRAM limit.\n"
                      "Please remove a device and try again.";

// A generation-4 document whose image is `length` bytes long (a multiple of 8), by its first data table.
void SizeImage(DocFixture& f, int length)
{
    // Clearing the table first makes the measured compile the image's length with no data.
    f.doc->DataTables()[0]->m_bytes.clear();
    const int empty = int(Compile(*f.doc).size()); // no data: the crosspoint table's 0xFF ends the image at once
    // Fills the table so the image comes to exactly length bytes. For example, 15368 takes 15368
    // minus the empty length.
    f.doc->DataTables()[0]->m_bytes.assign(size_t(length - empty), 0x0A);
}

// Opens the path for binary writing before the save, so a refused save still leaves an empty file
// whose size the tests check.
bool SaveTo(CDaventorDoc& doc, const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = SaveImageFile(doc, file, PanelToskWriters{});
    std::fclose(file);
    return written;
}

} // namespace

// 15360 is exactly 15K and saves without a prompt. 15368, the next multiple of 8, asks a Yes/No
// question: No writes nothing and returns false, while Yes writes every byte.
TEST(ImageFile, SizeQuestionBelowGeneration5)
{
    daventor_test::TempDir dir;
    DocFixture f(4.0f);
    {
        daventor_test::ScriptedPrompter prompts; // none expected at exactly 15K
        SizeImage(f, 15360);
        ASSERT_TRUE(SaveTo(*f.doc, dir.File("a.hex")));
        EXPECT_EQ(std::filesystem::file_size(dir.File("a.hex")), 15360u);
    }
    SizeImage(f, 15368);
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kQuestion, fw::Answer::No);
        EXPECT_FALSE(SaveTo(*f.doc, dir.File("b.hex")));
        EXPECT_EQ(std::filesystem::file_size(dir.File("b.hex")), 0u);
        EXPECT_EQ(prompts.Prompts()[0].buttons, fw::Buttons::YesNo);
        EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Question);
    }
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kQuestion, fw::Answer::Yes);
        EXPECT_TRUE(SaveTo(*f.doc, dir.File("c.hex")));
        EXPECT_EQ(std::filesystem::file_size(dir.File("c.hex")), 15368u);
    }
    {
        // From generation 5 no question at any length.
        daventor_test::ScriptedPrompter prompts;
        f.doc->SetRouterVersion(5.0f);
        EXPECT_TRUE(SaveTo(*f.doc, dir.File("d.hex")));
    }
}

// Carriage returns, line feeds, 0x1A and zero bytes must reach the file unchanged, which the
// binary open in SaveTo allows.
TEST(ImageFile, BytesReachTheFileUnchanged)
{
    daventor_test::TempDir dir;
    DocFixture f(6.0f);
    f.doc->DataTables()[1]->m_bytes = {0x0D, 0x0A, 0x0A, 0x0D, 0x1A, 0x00};
    const Bytes image = Compile(*f.doc);
    ASSERT_TRUE(SaveTo(*f.doc, dir.File("x.hex")));
    const std::string stored = dir.Read("x.hex");
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), image);
    EXPECT_EQ(stored.size() % 8, 0u);
}

// An oversized image gets a warning with no choice, and nothing is written to the opened file.
TEST(ImageFile, TooManyDevicesIsToldNotAsked)
{
    daventor_test::TempDir dir;
    DocFixture f(4.0f);
    f.doc->DataTables()[0]->m_bytes.assign(130000, 1);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kTooBig);
    EXPECT_FALSE(SaveTo(*f.doc, dir.File("big.hex")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("big.hex")), 0u);
    EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Warning);
}

// The title "North.Site" offers "North". The first dialog opens in the sandbox home, and the
// chosen folder is stored under "File Paths" / "Save HEX File".
TEST(ImageFile, SaveCommand)
{
    DocFixture f(6.0f);
    f.doc->SetTitle("North.Site");
    const std::filesystem::path folder = f.sandbox.Dir().Path() / "out";
    std::filesystem::create_directories(folder);
    {
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(folder / "North.hex");
        ASSERT_TRUE(SaveImageFileCommand(*f.doc, PanelToskWriters{}));
        const fw::FileRequest r = files.Requests().at(0);
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.initialName, "North");
        EXPECT_EQ(r.defaultExtension, "hex");
        EXPECT_EQ(r.filter, "Intel-Hex Files (*.hex)|*.hex||");
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_EQ(r.initialFolder, f.sandbox.Home().string());
        EXPECT_EQ(std::filesystem::file_size(folder / "North.hex"), Compile(*f.doc).size());
        EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save HEX File", "?"), folder.string());
    }
    {
        // The first folder stays remembered; a file that cannot be created is told.
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        // The first choice names a folder that does not exist, so opening fails with the message.
        // The cancel returns false with no prompt, and neither call moves the remembered folder.
        files.ExpectFile(folder / "missing" / "x.hex").ExpectCancel();
        prompts.Expect("Failed to open hex file");
        EXPECT_FALSE(SaveImageFileCommand(*f.doc, PanelToskWriters{}));
        EXPECT_FALSE(SaveImageFileCommand(*f.doc, PanelToskWriters{}));
        EXPECT_EQ(files.Requests()[0].initialFolder, folder.string());
        EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save HEX File", "?"), folder.string());
    }
}

// A compile that fails on a panel's block writes nothing: a file already at the chosen path keeps what it held.
TEST(ImageFile, FailedPanelBlockLeavesTheChosenFileAsItWas)
{
    // A generation-8 document with a panel the given writers do not handle, so compiling its block
    // fails with two prompts.
    DocFixture f(8.0f);
    CPanel* panel = f.doc->AddPanel();
    panel->model = "JastelE";
    panel->name = "Desk";
    panel->typeCode = 34;
    panel->address = 0x21;
    const std::filesystem::path path = f.sandbox.Dir().Path() / "Site.hex";
    std::FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("earlier image", old);
    std::fclose(old);

    daventor_test::ScriptedFileChooser files;
    daventor_test::ScriptedPrompter prompts;
    files.ExpectFile(path);
    prompts.Expect("TOSK output not supported for panel yet.")
        .ExpectContaining("\"Desk\" at Hemlin Address 21 could not be compiled");
    EXPECT_FALSE(SaveImageFileCommand(*f.doc, PanelToskWriters{}));
    std::FILE* back = std::fopen(path.c_str(), "rb");
    ASSERT_NE(back, nullptr);
    char text[32] = {};
    // Thirteen bytes, "earlier image" unchanged: the failed compile never opened the chosen file
    // for writing.
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, back), 13u);
    std::fclose(back);
    EXPECT_STREQ(text, "earlier image");
}
