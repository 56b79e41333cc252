// The names and users written for the control program: a golden file, and the file dialog it is chosen through.
#include "controller/NamesExport.h"

#include "controller/SetupFileWriter.h"
#include "model/DaventorDoc.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempDir.h"

#include "framework/Profile.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

using namespace controller;
using namespace fw;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

class NamesExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.SetRouterVersion(8.0f);
        CLevel* video = m_doc.AddLevel();
        video->m_name = "Video";
        video->m_enabled = 1;
        CSource* cam = m_doc.AddSource();
        cam->m_name = "Cam 1";
        cam->m_levelEnable[0] = 1;
        cam->m_divisionInputs[0][0] = 1;
        CDestination* mon = m_doc.AddDestination();
        mon->m_name = "Mon 1";
        mon->m_levelEnable[0] = 1;
        mon->m_divisionOutputs[0][0] = 1;
        mon->m_controllerDefinition = "4,5,6";
        m_doc.AddScPort()->SetLine("Desk,SANDAR,3,422,,38400,O,7,1,0");
        CScUser* group = m_doc.AddScUser();
        group->m_name = "Ops";
        group->m_flags = CScUser::kFlagGroup;
        CScUser* ann = m_doc.AddScUser();
        ann->m_name = "Ann";
        ann->m_group = "Ops";
        ann->m_id = 5;
    }
    daventor_test::ProfileSandbox m_sandbox;
    daventor_test::TempDir m_dir;
    CDaventorDoc m_doc;
    const controller::setupfiles::StampSource m_stamps = [] {
        return std::string("12:00:00 - Monday, December 14, 2026");
    };
};

TEST_F(NamesExportTest, WritesNamesAndUsersWithoutPorts)
{
    fw::Profile::Default().WriteString("File Paths", "INI File", m_dir.Path().string());
    m_dir.Write("Pellorn.ini", "[Halvicon]\r\nOwn=1\r\n");
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(m_dir.File("Pellorn.ini"));
    controller::ExportNamesToHalvicon(m_doc, m_stamps);

    const fw::FileRequest request = files.Requests().at(0);
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.initialName, "Pellorn.ini");
    EXPECT_EQ(request.defaultExtension, "ini");
    EXPECT_EQ(request.filter, "Initialisation Files (*.ini)|*.ini||");
    EXPECT_EQ(request.initialFolder, m_dir.Path().string());

    // The file is made anew: what the control program kept there is gone.
    const fs::path golden = fs::path(DAVENTOR_TEST_DATA) / "controller" / "names_export" / "Pellorn.ini";
    std::string expected;
    ASSERT_TRUE(fw::ReadBinaryFile(golden, expected));
    EXPECT_EQ(m_dir.Read("Pellorn.ini"), expected);
}

TEST_F(NamesExportTest, TheFileHasTheBuiltInUsersAndTheDocumentStaysAsItWas)
{
    // Exporting is no edit: a later save and a later download must not depend on whether it ran.
    // Storing sets the generation, which the export reads: it is put back after each look.
    auto savedBytes = [this] {
        const float generation = m_doc.GetRouterVersion();
        const std::vector<uint8_t> bytes = m_doc.StoreToBytes();
        m_doc.SetRouterVersion(generation);
        return bytes;
    };
    const std::vector<uint8_t> before = savedBytes();
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(m_dir.File("Pellorn.ini"));
    controller::ExportNamesToHalvicon(m_doc, m_stamps);

    const std::string written = m_dir.Read("Pellorn.ini");
    EXPECT_NE(written.find("\r\n3=Internal Control,,2,21,100\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\n11=Protocol: 'Desk'  (Sandar Prosan),Protocol Default,193,8,1\r\n"), std::string::npos);
    EXPECT_EQ(m_doc.ScUsers().size(), 2u);
    EXPECT_EQ(savedBytes(), before);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(NamesExportTest, AFolderOfAnotherSystemIsNeverWhereTheDialogStarts)
{
    // The folder the program proposes out of the box is a Windows one: the dialog starts in the home folder, and
    // once the document has a file, in the document's folder. The setting is not rewritten.
    daventor_test::ScriptedFileChooser files;
    files.ExpectCancel().ExpectCancel().ExpectCancel();
    controller::ExportNamesToHalvicon(m_doc, m_stamps);
    EXPECT_EQ(files.Requests().at(0).initialFolder, m_sandbox.Home().string());
    m_doc.SetPathName(m_dir.File("Site.klw").string());
    controller::ExportNamesToHalvicon(m_doc, m_stamps);
    EXPECT_EQ(files.Requests().at(1).initialFolder, m_dir.Path().string());
    fw::Profile::Default().WriteString("File Paths", "INI File", "C:\\Helmor\\Halvicon");
    controller::ExportNamesToHalvicon(m_doc, m_stamps);
    EXPECT_EQ(files.Requests().at(2).initialFolder, m_dir.Path().string());
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "INI File", ""), "C:\\Helmor\\Halvicon");
    EXPECT_TRUE(fs::is_empty(m_dir.Path()));
}

} // namespace
