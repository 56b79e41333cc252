// What a download sends depends on the document alone: a names export before it changes nothing that goes out.
#include "controller/NamesExport.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace controller;
using namespace frames;
using namespace fw;
using namespace model;

namespace fs = std::filesystem;

TEST(ExportThenDownload, TheLudrinSetIsTheSameWithOrWithoutAnEarlierNamesExport)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    doc.SetRouterVersion(10.0f);
    CLevel* video = doc.AddLevel();
    video->m_name = "Video";
    video->m_enabled = 1;
    doc.AddSource()->m_name = "Cam";
    doc.AddDestination()->m_name = "Mon";

    // The set carries a copy of the document.
    auto writeSet = [&](const char* name) {
        const fs::path folder = sandbox.Dir().Path() / name;
        fs::create_directories(folder);
        CLudrinTransfer transfer(doc);
        EXPECT_TRUE(transfer.CreateFiles(folder.string()));
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(fw::ReadBinaryFile(entry.path(), files[entry.path().filename().string()]));
        return files;
    };
    const auto plain = writeSet("Plain");
    ASSERT_EQ(plain.count("config.klw"), 1u);

    daventor_test::ScriptedFileChooser files;
    // The chooser is scripted to pick this file, so the export writes into the sandbox.
    files.ExpectFile(sandbox.Dir().File("Pellorn.ini"));
    ExportNamesToHalvicon(doc);
    ASSERT_TRUE(fs::exists(sandbox.Dir().File("Pellorn.ini")));
    // Equal maps show that the export changed nothing that goes out.
    EXPECT_EQ(writeSet("AfterExport"), plain);
    // The export leaves the document unmodified as well.
    EXPECT_FALSE(doc.IsModified());
}
