// The controller manager window, offscreen, against the simulated controller: the tree with its marks, and the
// buttons a selection enables.
#include "controller/ui/OrdelManager.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include "framework/Profile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace {

// Looks up a child widget by object name. A missing name is reported as a non-fatal failure that
// names the widget, and the null pointer is still returned to the caller.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The stored setups live in the sandbox; the link reaches the simulated controller over loopback TCP.
void UseController(const daventor_test::ProfileSandbox& sandbox, const sim::SimPeer& peer)
{
    // Writes into the process-wide default profile. Both tests call this after peer.Listen() has
    // succeeded and before the dialog is constructed.
    fw::Profile& profile = fw::Profile::Default();
    profile.WriteString("File Paths", "Ordel File", (sandbox.Dir().Path() / "Ordel").string());
    profile.WriteInt("Communications", "Use TCPIP", 1);
    profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
    profile.WriteInt("Communications", "TCPIP Port", peer.Port());
}

QTreeWidgetItem* Item(QTreeWidget* tree, const QString& text)
{
    // MatchRecursive also finds setups nested under a folder item. The first match is returned, or
    // null when no item has exactly this text, so callers can ASSERT_NE on the result.
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

TEST(OrdelManagerDlg, ASelectedSetupEnablesItsCommandsAndAFolderDoesNot)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    sim::SimPeer peer{sim::Role::Controller};
    // The setup simulator is bound to the peer before it starts listening.
    sim::SetupSim setups{peer};
    ASSERT_TRUE(peer.Listen());
    // Two stored setups, each holding an empty server.ini, filed under the tree folder SETUPS.
    setups.Change([](sim::SetupStore& s) {
        s.setups["ONE"] = {{"server.ini", ""}};
        s.setups["TWO"] = {{"server.ini", ""}};
        s.treeFolder = "SETUPS";
    });
    // The controller reports TWO as its active setup, and the tree shows that item in bold.
    peer.Configure([](sim::SimState& s) { s.activeSetup = "TWO"; });
    UseController(sandbox, peer);

    // A document with nothing to download still manages the stored setups.
    CDaventorDoc doc;
    doc.SetTitle("Site.klw");
    // Queued before the dialog is built, so that construction or Initialise finds an answer
    // waiting for the prompt about the empty document.
    prompts.ExpectContaining("There is no setup defined.", fw::Answer::Yes);
    COrdelManager dialog(doc);
    ASSERT_TRUE(dialog.Initialise());

    // The setup name is derived from the document title: "Site.klw" is shown as "SITE".
    EXPECT_EQ(Find<QLabel>(dialog, "setupNameText")->text(), "SITE");
    EXPECT_EQ(Find<QLabel>(dialog, "versionText")->text(), "vV2.10");
    EXPECT_EQ(Find<QLabel>(dialog, "treeStatusText")->text(), "50% disk free");
    // Nothing in the document can be downloaded, so download, live update and activate all stay
    // disabled.
    EXPECT_FALSE(Find<QPushButton>(dialog, "downloadButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, "liveUpdateButton")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "activateCheck")->isEnabled());

    auto* tree = Find<QTreeWidget>(dialog, "setupTree");
    auto* makeActive = Find<QPushButton>(dialog, "makeActiveButton");
    auto* remove = Find<QPushButton>(dialog, "deleteButton");
    auto* upload = Find<QPushButton>(dialog, "uploadButton");
    ASSERT_NE(Item(tree, "SETUPS"), nullptr);
    ASSERT_NE(Item(tree, "ONE"), nullptr);
    EXPECT_TRUE(Item(tree, "TWO")->font(0).bold());
    EXPECT_FALSE(Item(tree, "ONE")->font(0).bold());

    // A folder item disables every per-setup command. A setup item that is not active enables all
    // three.
    tree->setCurrentItem(Item(tree, "SETUPS"));
    EXPECT_FALSE(makeActive->isEnabled() || remove->isEnabled() || upload->isEnabled());
    tree->setCurrentItem(Item(tree, "ONE"));
    EXPECT_TRUE(makeActive->isEnabled() && remove->isEnabled() && upload->isEnabled());

    // Activating ONE is recorded by the simulated store. The bold mark moves to ONE, and Make
    // Active turns off because the selection is now the active setup.
    makeActive->click();
    EXPECT_EQ(setups.Store().activated, "ONE");
    EXPECT_EQ(Find<QLabel>(dialog, "statusText")->text(), "Setup ONE is active");
    EXPECT_TRUE(Item(tree, "ONE")->font(0).bold());
    EXPECT_FALSE(makeActive->isEnabled());
}

TEST(OrdelManagerDlg, LiveUpdateButtonSendsTheMarkedChangesAndTellsWhatNeedsAFullDownload)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    sim::SimPeer peer{sim::Role::Controller};
    sim::SetupSim setups{peer};
    ASSERT_TRUE(peer.Listen());
    UseController(sandbox, peer);

    CDaventorDoc doc;
    doc.SetTitle("Site.klw");
    doc.SetRouterVersion(8.0f);
    // One enabled level, one source and one destination on it, a controller port, one frame and
    // one tie-line give the download something to send.
    CLevel* level = doc.AddLevel();
    level->m_name = "Video";
    level->m_enabled = 1;
    CSource* cam = doc.AddSource();
    cam->m_name = "Cam 1";
    cam->m_levelEnable = {1};
    CDestination* mon = doc.AddDestination();
    mon->m_name = "Mon 1";
    mon->m_levelEnable = {1};
    doc.AddScPort()->SetLine("Desk,SANDAR,3,422F,,38400,O,7,1,NONE");
    CFrame* frame = doc.AddFrame();
    frame->m_linkAddress = 3;
    frame->m_inputCount = frame->m_outputCount = 8;
    CTieLine* tie = doc.AddTieLine();
    tie->m_name = "Link A";

    COrdelManager dialog(doc);
    // The settle time is set to zero before Initialise runs.
    dialog.Core().SetSettleTime(0);
    ASSERT_TRUE(dialog.Initialise());
    auto* liveUpdate = Find<QPushButton>(dialog, "liveUpdateButton");
    EXPECT_FALSE(liveUpdate->isEnabled());
    // The download activates the setup it sends, and only then is live update offered.
    Find<QPushButton>(dialog, "downloadButton")->click();
    ASSERT_TRUE(liveUpdate->isEnabled()) << "the downloaded setup is active";

    // Only the source change is marked. The tie-line rename is left unmarked and must be reported
    // as needing a full download.
    cam->m_name = "Cam 2";
    doc.MarkSourcesChanged(1);
    tie->m_name = "Link B";
    // Clearing the peer's received lines first means the count below covers only what the live
    // update itself sent.
    peer.ClearLines();
    liveUpdate->click();
    EXPECT_EQ(peer.CountLines(".&KEY,"), 1);
    // The new source name reaches the panels' name table only with a full download.
    EXPECT_EQ(Find<QLabel>(dialog, "statusText")->text(),
              "Live Update Complete. These changes need a full download: tie-lines, the name table");
}
