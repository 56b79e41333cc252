// The diagnostics monitoring window offscreen: demo, refusal and a live frame on the simulated controller.
#include "status/ui/KestrinMon.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/TreeCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;

namespace {

// Fixture that holds a document and a prompter, and helpers for adding Kestrin frames and for
// waiting on the Qt event loop.
struct DiagnosticsWindowTest : ::testing::Test
{
    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;

    CFrame* AddFrame(int address, const std::string& connection, bool ethernet)
    {
        auto frame = std::make_unique<CFrame>();
        // Each added frame has 64 inputs and 64 outputs in its first division.
        frame->m_typeCode = 38;
        frame->m_linkAddress = address;
        frame->m_partNumber = "KESTRIN";
        frame->m_connection = connection;
        frame->m_divisions[0].m_lastInput = 64;
        frame->m_divisions[0].m_lastOutput = 64;
        if (ethernet)
            frame->m_optionLines.lines[static_cast<size_t>(frame->m_optionLines.count++)] =
                "Kestrin:Ethernet Diagnostics=1\n";
        doc.Frames().push_back(std::move(frame));
        // The document keeps ownership. The pointer stays valid while the frame remains in the
        // document's list.
        return doc.Frames().back().get();
    }

    template <typename Pred> static bool WaitFor(Pred pred, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        // Events keep being processed while waiting, so queued signals and worker results reach
        // the window. The predicate is checked once more at the end, so a success right at the
        // deadline still counts.
        while (!pred() && timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return pred();
    }

    static QTreeWidgetItem* FindItem(QTreeWidget& tree, const QString& label)
    {
        // The search is exact and covers all levels. The first match is returned, or null when
        // nothing matches.
        const auto found = tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

} // namespace

TEST_F(DiagnosticsWindowTest, DemoShowsValuesAndClosesAtOnce)
{
    // With no frame defined, accepting this prompt opens the window in demo mode.
    prompts.ExpectContaining("No Kestrin router is defined", fw::Answer::Yes);
    KestrinMon dlg(doc);
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_TRUE(dlg.IsDemo());
    EXPECT_EQ(dlg.windowTitle(), "Diagnostics Monitoring");
    dlg.show();

    auto* tree = dlg.findChild<QTreeWidget*>("diagTree");
    auto* list = dlg.findChild<QTreeWidget*>("diagList");
    auto* help = dlg.findChild<QPlainTextEdit*>("helpText");
    ASSERT_TRUE(tree && list && help);
    QTreeWidgetItem* ctrl = FindItem(*tree, "Ctrl Cards");
    ASSERT_NE(ctrl, nullptr);
    // Selecting a tree record refills the list with that record's columns and rows, and the help
    // text with its status.
    tree->setCurrentItem(ctrl);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Ctrl");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "OK");
    EXPECT_TRUE(help->toPlainText().contains("Current Status: OK"));
    // The tree shows each record's status image from the window's image list.
    EXPECT_EQ(util::CTreeCtrlEx::GetItemImage(dlg.TreeItemOf(dlg.Root())), dlg.Root()->m_image);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromStdString(dlg.Root()->m_label));
    // A refresh that changes nothing leaves the rows as they are.
    ASSERT_NE(dlg.findChild<util::CListCtrlEx*>("diagList"), nullptr);
    const QTreeWidgetItem* firstRow = list->topLevelItem(0);
    dlg.Refresh();
    // Comparing pointers shows that the row object was kept, not rebuilt.
    EXPECT_EQ(list->topLevelItem(0), firstRow);

    tree->setCurrentItem(FindItem(*tree, "Reference"));
    EXPECT_EQ(list->headerItem()->text(0), "Audio Input");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Locked");

    // In demo mode OnOK closes at once, accepts the dialog and drops the tree root.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Root(), nullptr);
}

TEST_F(DiagnosticsWindowTest, MixedPortsAreRefused)
{
    AddFrame(1, "COM1", false);
    // The two frames use different serial ports, so the window refuses to open.
    AddFrame(2, "COM2", false);
    prompts.ExpectContaining("All Kestrin routers must use the same comms method");
    KestrinMon dlg(doc);
    EXPECT_FALSE(dlg.OnInitDialog());
}

TEST_F(DiagnosticsWindowTest, LiveFrameIsPolledAndCloseWaitsForTheWorker)
{
    sim::SimPeer peer;
    ASSERT_TRUE(peer.Listen());
    AddFrame(1, "127.0.0.1", true);
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    peer.SetReply(".#01\r", {".A\r"});
    peer.SetReply(".$CIP\r", {".$CIP,OK\r"});

    KestrinMon dlg(doc);
    // The hook runs once the record tree is built and before polling starts. It points every
    // record that uses port 5001 at the simulator's port.
    dlg.m_onTreeBuilt = [&](status::diag::CInfo& root) {
        root.ForEach([&](status::diag::CInfo& info) {
            if (info.m_port == 5001) info.m_port = peer.Port();
        });
    };
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.windowTitle(), "Diagnostics Monitoring - Ethernet");
    dlg.show();
    auto* tree = dlg.findChild<QTreeWidget*>("diagTree");
    auto* list = dlg.findChild<QTreeWidget*>("diagList");
    tree->setCurrentItem(FindItem(*tree, "Ctrl Cards"));
    ASSERT_TRUE(
        WaitFor([&] { return list->topLevelItemCount() == 1 && list->topLevelItem(0)->text(1) == "OK"; }, 30000));

    dlg.OnOK();
    // On a live link OnOK does not close at once; it first shows this title while the worker shuts
    // down.
    EXPECT_TRUE(dlg.windowTitle().startsWith("Diagnostics Monitoring - Closing Comms"));
    // The root is cleared only after the worker has finished, and only then is the result
    // Accepted.
    ASSERT_TRUE(WaitFor([&] { return dlg.Root() == nullptr; }, 30000));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
