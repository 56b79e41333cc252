// A document's setup written, packed and downloaded to the simulated controller through the adapter that the
// options window's Download uses.
#include "controller/SetupFileWriter.h"
#include "controller/SetupWriter.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include "framework/Profile.h"

#include <gtest/gtest.h>

TEST(DocumentSetup, DownloadCarriesTheWrittenSetFolder)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    fw::Profile::Default().WriteString("File Paths", "Ordel File", (sandbox.Dir().Path() / "Ordel").string());
    setupfiles::SetStampSource([] { return std::string("10:00:00 - Friday, January 01, 2027"); });

    sim::SimPeer peer{sim::Role::Controller};
    sim::SetupSim setups{peer};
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
    ASSERT_TRUE(DownloadDocumentSetup(link, doc, error)) << error;
    const sim::SetupStore store = setups.Store();
    const auto& files = store.setups.at("MYSITE");
    for (const char* name : {"server.ini", "settings.ini", "Router03.ini", "users.ini", "schedule.ini", "ntable.bin"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_NE(files.at("server.ini").find("1=Cam,"), std::string::npos);
    EXPECT_EQ(store.activated, "MYSITE");

    // What the adapter cannot do yet says so instead of pretending.
    CDocumentSetup setup(doc);
    std::string message;
    EXPECT_FALSE(setup.ImportUploadedSetup(sandbox.Dir().Path().string(), message));
    EXPECT_FALSE(message.empty());
    setupfiles::SetStampSource({});
}
