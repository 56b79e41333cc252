// A document's setup written, packed and downloaded to the simulated controller through the adapter that the
// options window's Download uses.
#include "controller/DocumentSetup.h"
#include "controller/NamesExport.h"
#include "controller/SetupFileWriter.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include "framework/Profile.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

// Downloads through a link to a simulated controller peer; the test expects the set to be stored
// under "MYSITE", the document title "My Site.klw" given to the link with its space and extension
// gone.
TEST(DocumentSetup, DownloadCarriesTheWrittenSetFolder)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Points the "Ordel File" profile path into the sandbox folder, so the path the profile names
    // lies inside it.
    fw::Profile::Default().WriteString("File Paths", "Ordel File", (sandbox.Dir().Path() / "Ordel").string());
    // A fixed stamp text makes the written files independent of when the test runs.
    const controller::setupfiles::StampSource stamps = [] {
        return std::string("10:00:00 - Friday, January 01, 2027");
    };

    sim::SimPeer peer{sim::Role::Controller};
    sim::SetupSim setups{peer};
    // The peer must be listening before the link connects to its port.
    ASSERT_TRUE(peer.Listen());
    CScInterface link(PortNotify{}, CScDocumentInfo{"My Site.klw", 8});
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", peer.Port()));

    CDaventorDoc doc;
    doc.SetRouterVersion(8.0f);
    doc.AddSource()->m_name = "Cam";
    CFrame* frame = doc.AddFrame();
    frame->m_linkAddress = 3;
    frame->m_outputCount = 4;

    std::string error;
    // On failure, error holds the reason, which the assertion prints.
    ASSERT_TRUE(DownloadDocumentSetup(link, doc, error, stamps)) << error;
    const sim::SetupStore store = setups.Store();
    const auto& files = store.setups.at("MYSITE");
    // Each of these six files must appear exactly once in the set.
    for (const char* name : {"server.ini", "settings.ini", "Router03.ini", "users.ini", "schedule.ini", "ntable.bin"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // The document's single source, named Cam, shows in server.ini as entry 1.
    EXPECT_NE(files.at("server.ini").find("1=Cam,"), std::string::npos);
    // The downloaded set is also the one the simulated controller made active.
    EXPECT_EQ(store.activated, "MYSITE");
}

namespace {

// The bytes a save would write; storing sets the generation, which the setup writer reads, so it is put back.
std::vector<uint8_t> SavedBytes(CDaventorDoc& doc)
{
    const float generation = doc.GetRouterVersion();
    std::vector<uint8_t> bytes = doc.StoreToBytes();
    doc.SetRouterVersion(generation);
    return bytes;
}

} // namespace

// Writes the controller files twice, before and after a names export; both sets must match, and
// the document's saved bytes and modified flag must stay as they were.
TEST(DocumentSetup, TheSetupCarriesTheBuiltInUsersWithoutChangingTheDocumentOrDependingOnAnExport)
{
    daventor_test::ProfileSandbox sandbox;
    const controller::setupfiles::StampSource stamps = [] {
        return std::string("10:00:00 - Friday, January 01, 2027");
    };
    CDaventorDoc doc;
    doc.SetRouterVersion(8.0f);
    doc.AddSource()->m_name = "Cam";
    CPanel* panel = doc.AddPanel();
    panel->address = 0x21;
    panel->name = "Desk";
    doc.AddScPort()->SetLine("Desk,SANDAR,3,422,,38400,O,7,1,0");
    CScUser* crew = doc.AddScUser();
    crew->m_name = "Crew";
    crew->m_flags = 7;
    // A frame's built-in panel is written at the frame's device address; the document keeps its own.
    CFrame* frame = doc.AddFrame();
    frame->m_linkAddress = 0x12;
    frame->m_localPanelType = panel_type::kBrenikA;
    // Taken after every edit, so a later difference can only come from the write or the export.
    const std::vector<uint8_t> before = SavedBytes(doc);

    // Each set goes into its own sandbox folder and is read back as a map from file name to bytes.
    auto writeSet = [&](const char* name) {
        const std::filesystem::path folder = sandbox.Dir().Path() / name;
        std::filesystem::create_directories(folder);
        std::map<std::string, std::string> files;
        EXPECT_TRUE(WriteControllerFiles(doc, folder.string(), "1.20", nullptr, {stamps, {}}));
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(fw::ReadBinaryFile(entry.path(), files[entry.path().filename().string()]));
        return files;
    };
    const auto plain = writeSet("Plain");
    const std::string& users = plain.at("users.ini");
    // The document holds only the user Crew, so the count of four and the Internal Control group
    // come from the writer, not the document.
    EXPECT_NE(users.find("Group Count=4\r\n"), std::string::npos);
    EXPECT_NE(users.find("[Group2]\r\nName=Internal Control\r\nPriority=100\r\n"), std::string::npos);
    // The frame's link address 0x12 gives the name Panel12.ini, its hex digits.
    EXPECT_EQ(plain.count("Panel12.ini"), 1u);
    EXPECT_EQ(SavedBytes(doc), before);
    // Writing the files must not mark the document modified.
    EXPECT_FALSE(doc.IsModified());

    // The export asks for a file; the scripted chooser answers with Pellorn.ini in the sandbox.
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(sandbox.Dir().File("Pellorn.ini"));
    ExportNamesToHalvicon(doc, stamps);
    // An export must leave nothing behind that would change a later write.
    EXPECT_EQ(writeSet("AfterExport"), plain);
    EXPECT_EQ(SavedBytes(doc), before);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentSetup, ImportPutsTheReadSetupInPlaceOfTheDocument)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    const std::filesystem::path folder = sandbox.Dir().Path() / "Upload";
    std::filesystem::create_directories(folder);
    {
        CDaventorDoc site;
        site.SetRouterVersion(8.0f);
        site.AddSource()->m_name = "Cam";
        site.AddFrame()->m_linkAddress = 3;
        // A separate document writes a setup set into the folder, and that set then serves as the
        // uploaded setup.
        ASSERT_TRUE(WriteControllerFiles(site, folder.string(), "1.20"));
    }

    CDaventorDoc doc;
    doc.SetPathName("/sites/Old.klw");
    doc.AddSource()->m_name = "Old";
    doc.SetModifiedFlag(true);
    CDocumentSetup setup(doc);
    std::string message;
    // The user agrees to data recovery but cancels the save of the modified document; the import
    // stops with "Aborted" and the old source stays.
    prompts.ExpectContaining("data recovery", fw::Answer::Yes)
        .Expect("Save changes to /sites/Old.klw?", fw::Answer::Cancel);
    EXPECT_FALSE(setup.ImportUploadedSetup(folder.string(), message));
    EXPECT_EQ(message, "Aborted");
    ASSERT_EQ(doc.Sources().size(), 1u);
    EXPECT_EQ(doc.Sources()[0]->m_name, "Old") << "a cancelled save keeps the document";

    // Declining the save lets the import replace the document's contents with the set read from
    // the folder.
    prompts.ExpectContaining("data recovery", fw::Answer::Yes)
        .Expect("Save changes to /sites/Old.klw?", fw::Answer::No);
    EXPECT_TRUE(setup.ImportUploadedSetup(folder.string(), message)) << message;
    ASSERT_EQ(doc.Sources().size(), 1u);
    EXPECT_EQ(doc.Sources()[0]->m_name, "Cam");
    EXPECT_EQ(doc.Frames().size(), 1u);
    EXPECT_EQ(doc.GetRouterVersion(), 8.0f);
    // The replaced document has no path, the title Untitled and the modified flag set.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsModified());
}
