// The destination status list window offscreen, against the simulated router.
#include "../StatusFixture.h"

#include "editors/ui/TieLineStatusDlg.h"
#include "framework/ui/QtText.h"
#include "status/ui/DisplayStatus.h"
#include "util/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <set>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

// Fixture for the destination list dialog, with three levels, three sources and two destinations.
class DestinationStatusDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The masks select levels in the order given to UseLevels, lowest bit first. D2 (0b110) is
        // therefore on AUDIO and KEY, which is why its row has an empty VIDEO column.
        UseLevels(doc, {"VIDEO", "AUDIO", "KEY"});
        AddSource(doc, "CAM1", 0b011);
        AddSource(doc, "CAM2", 0b001);
        AddSource(doc, "VTR", 0b010);
        AddDestination(doc, "MON1", 0b011);
        AddDestination(doc, "D2", 0b110);
        // These answer the opening queries for destination 1 on VIDEO and AUDIO, and they produce
        // MON1's first row. The AUDIO field of that row carries the green marker.
        router.Answer(".IV1\r", ".AV0001,0001\r");
        router.Answer(".IA1\r", ".AA0001,4099\r");
    }
    template <typename W> W* Find(QWidget& dlg, const char* name)
    {
        return dlg.findChild<W*>(QString::fromLatin1(name));
    }
    // Runs the timer's work until the router's line was read.
    void PumpUntil(CDisplayStatus& dlg, const std::function<bool()>& done)
    {
        // Tries up to 100 ticks, 20 ms apart. It returns quietly on timeout, so each caller checks
        // the outcome with its own EXPECT.
        for (int i = 0; i < 100 && !done(); ++i) {
            dlg.OnTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Counts the take lines the router received, which all begin with ".S".
    size_t SentTakes() const { return router.Lines(".S").size(); }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

TEST_F(DestinationStatusDlgTest, OpensFilledAndFollowsNotices)
{
    CDisplayStatus dlg(doc, false);
    dlg.SetWaits(kPatient);
    ASSERT_TRUE(dlg.OnInitDialog());
    // OnInitDialog starts the polling timer itself.
    EXPECT_TRUE(dlg.IsTimerRunning());
    auto* list = Find<COwnerDrawListBox>(dlg, "destinationList");
    ASSERT_EQ(list->count(), 2);
    // A row is the destination name padded to eight characters, followed by tab-separated fields
    // per level. A marker character sits directly before the field it colours.
    EXPECT_EQ(fw::FromQString(list->item(0)->text()),
              std::string("MON1    \tCAM1\t") + kGreenMarker + "VTR\t\t\t\t\t\t\t");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Find<QLabel>(dlg, "levelHeading2")->text(), "AUDIO");
    EXPECT_EQ(list->ColumnOffset(0), 0);
    EXPECT_EQ(list->ColumnOffset(8), 533);
    EXPECT_EQ(list->ColumnOffset(9), 180);

    // An unsolicited notice from the router. It only reaches the list when OnTimer runs, hence
    // PumpUntil.
    router.peer.SendRaw(".UA2,1\r");
    PumpUntil(dlg, [&] { return list->item(1)->text().contains("CAM1"); });
    EXPECT_EQ(fw::FromQString(list->item(1)->text()), "D2      \t\tCAM1\t---\t\t\t\t\t\t") << "KEY was refused";
    // The last-change box repeats the changed row, but with the refused KEY field left blank
    // rather than showing "---".
    EXPECT_EQ(Find<QPlainTextEdit>(dlg, "lastChangeEdit")->toPlainText(), "D2      \t\tCAM1\t\t\t\t\t\t\t");
    EXPECT_EQ(list->currentRow(), 0) << "without highlighting the selection stays";

    // With highlighting switched on, a change moves the selection to the changed row, which is row
    // 1 for D2.
    Find<QCheckBox>(dlg, "highlightCheck")->click();
    router.peer.SendRaw(".UV2,3\r");
    PumpUntil(dlg, [&] { return list->currentRow() == 1; });
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(DestinationStatusDlgTest, ChooserOffersSharedSourcesAndTakes)
{
    CDisplayStatus dlg(doc, false);
    dlg.SetWaits(kPatient);
    ASSERT_TRUE(dlg.OnInitDialog());
    auto* list = Find<COwnerDrawListBox>(dlg, "destinationList");
    auto* chooser = Find<QComboBox>(dlg, "sourceChooser");
    list->setCurrentRow(1);
    dlg.OnDestinationDoubleClick();
    EXPECT_TRUE(chooser->isVisibleTo(&dlg));
    // D2 is on AUDIO and KEY. Only CAM1 and VTR share a level with it, and CAM2 (VIDEO only) is
    // left out, so the chooser holds two entries with VTR at index 1.
    ASSERT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->itemText(1), "VTR");
    chooser->setCurrentIndex(1);
    // Picking an entry hides the chooser and queues a take. The take is sent in the background, so
    // the test pumps until it arrives.
    dlg.OnSourceChosen(1);
    EXPECT_FALSE(chooser->isVisibleTo(&dlg));
    PumpUntil(dlg, [&] { return SentTakes() == 1; });
    EXPECT_EQ(router.Lines(".S"), std::vector<std::string>{".SA2,3\r"});

    // The remembered source is offered again when it fits the next row.
    list->setCurrentRow(0);
    // MON1 also has AUDIO, which VTR shares, so the remembered VTR is preselected.
    dlg.OnDestinationDoubleClick();
    EXPECT_EQ(chooser->currentText(), "VTR");
}

TEST_F(DestinationStatusDlgTest, ProtectedWindowSendsNoTake)
{
    // With this registry flag set, choosing a source must not send a take.
    WriteRegistryDword("", "ProtectRouteStatus", 1);
    CDisplayStatus dlg(doc, false);
    dlg.SetWaits(kPatient);
    ASSERT_TRUE(dlg.OnInitDialog());
    auto* chooser = Find<QComboBox>(dlg, "sourceChooser");
    dlg.OnDestinationDoubleClick();
    dlg.OnSourceChosen(0);
    EXPECT_TRUE(chooser->isVisibleTo(&dlg)) << "the chooser stays until it loses the focus";
    // The wait gives any take time to reach the router before the count of zero is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(SentTakes(), 0u);
}

TEST_F(DestinationStatusDlgTest, SilentRouterGivesNamesOnly)
{
    router.peer.SetFault(sim::Fault::Silent, ".#01");
    prompts.Expect("Router did not respond");
    CDisplayStatus dlg(doc, false);
    // Short waits keep the unanswered connection attempt from holding up the test.
    dlg.SetWaits({50, 50, 1});
    ASSERT_TRUE(dlg.OnInitDialog());
    auto* list = Find<COwnerDrawListBox>(dlg, "destinationList");
    ASSERT_EQ(list->count(), 2);
    // Without answers, a row holds only the padded name and one tab.
    EXPECT_EQ(list->item(1)->text(), "D2      \t");
    EXPECT_FALSE(Find<QPushButton>(dlg, "tieLineButton")->isEnabled());
    dlg.OnTieLineStatus(); // does nothing without a link
}

TEST_F(DestinationStatusDlgTest, TieLineWindowIsFedFromThisWindowsLink)
{
    CTieLine* tie = doc.AddTieLine();
    // The tie line runs from level 0 to level 1 and has one pair, 5 to 7.
    tie->m_sourceLevel = 0;
    tie->m_destinationLevel = 1;
    tie->m_pairCount = 1;
    tie->m_pairs[0] = {5, 7};
    router.peer.SetReply(".&TS,", {".&TS,[0,1,5,7],[2,1,1]\r"});
    CDisplayStatus dlg(doc, false);
    dlg.SetWaits(kPatient);
    ASSERT_TRUE(dlg.OnInitDialog());

    size_t rows = 0;
    int queries = 0;
    // OnTieLineStatus returns only once the tie-line window is closed. The checks are therefore
    // queued to run inside that window's event loop, and they end by rejecting the window.
    QTimer::singleShot(0, [&] {
        editors::CTieLineStatusDlg* tieLines = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<editors::CTieLineStatusDlg*>(w); found && found->isVisible())
                tieLines = found;
        // A failing ASSERT here leaves only this lambda, and the outer EXPECTs then see the
        // untouched counters.
        ASSERT_NE(tieLines, nullptr);
        PumpUntil(dlg, [&] { return !tieLines->Table().Rows().empty(); });
        rows = tieLines->Table().Rows().size();
        // A route change on the tie-line's destination level asks for its pairs again.
        const int before = router.peer.CountLines(".&TS,");
        router.peer.SendRaw(".UA1,1\r");
        PumpUntil(dlg, [&] { return router.peer.CountLines(".&TS,") > before; });
        queries = router.peer.CountLines(".&TS,") - before;
        tieLines->reject();
    });
    dlg.OnTieLineStatus();
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(queries, 1);
    // Closing the tie-line window detaches it from this window's feed.
    EXPECT_EQ(dlg.Core().GetTieLineFeed(), nullptr);
}

TEST_F(DestinationStatusDlgTest, CompactLayoutHasNoTieLineButton)
{
    // The second constructor argument selects the compact layout, which builds no tie-line button
    // at all.
    CDisplayStatus dlg(doc, true);
    EXPECT_EQ(Find<QPushButton>(dlg, "tieLineButton"), nullptr);
}

TEST_F(DestinationStatusDlgTest, MarkedFieldsDrawInTheirColours)
{
    COwnerDrawListBox list;
    QImage image(300, 20, QImage::Format_RGB32);
    auto colours = [&](const std::string& text, bool selected) {
        // The image is refilled grey on each call, so each colour set comes from one drawing only.
        image.fill(Qt::gray);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        list.DrawItem(painter, image.rect(), selected, fw::ToQString(text));
        painter.end();
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    // A green marker on an unselected row yields the green and white pixels. A red marker after a
    // tab on a selected row yields the pink and black pixels and no white.
    const auto green = colours(std::string(1, kGreenMarker) + "WWWW", false);
    EXPECT_TRUE(green.count(qRgb(0, 136, 0)));
    EXPECT_TRUE(green.count(qRgb(255, 255, 255)));
    const auto red = colours(std::string("\t") + kRedMarker + "WWWW", true);
    EXPECT_TRUE(red.count(qRgb(255, 187, 187)));
    EXPECT_TRUE(red.count(qRgb(0, 0, 0)));
    EXPECT_FALSE(red.count(qRgb(255, 255, 255)));
}

} // namespace
