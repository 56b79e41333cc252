// The destination status grid window offscreen, against the simulated router.
#include "../StatusFixture.h"

#include "status/ui/RouteStatus.h"
#include "util/Registry.h"
#include "util/ui/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

// Fixture with three sources on both levels, three destinations on VIDEO only, and two salvos.
class RouteStatusDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO"});
        for (const char* name : {"S1", "S2", "S3"})
            AddSource(doc, name, 0b11);
        for (const char* name : {"D1", "D2", "D3"})
            AddDestination(doc, name, 0b01);
        doc.AddSalvo()->m_name = "FIRST";
        doc.AddSalvo()->m_name = "SECOND";
        // Only destination 2 is answered, with source 3, so its cell reads S3.
        router.Answer(".IV2\r", ".AV0002,0003\r");
    }
    template <typename W> W* Find(QWidget& dlg, const QString& name) { return dlg.findChild<W*>(name); }
    // Lines the router received that begin with prefix, once `count` of them arrived (or time ran out).
    std::vector<std::string> Wait(const std::string& prefix, size_t count)
    {
        for (int i = 0; i < 100 && router.Lines(prefix).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return router.Lines(prefix);
    }
    void Open(CRouteStatus& dlg)
    {
        dlg.SetWaits(kPatient);
        ASSERT_TRUE(dlg.OnInitDialog());
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

// The take layout builds 140 cells. Cells past the document's three destinations are labelled
// DST-n.
TEST_F(RouteStatusDlgTest, TakeLayoutCellsAndNotices)
{
    CRouteStatus dlg(doc, CRouteStatus::kTakeTemplate);
    Open(dlg);
    EXPECT_EQ(Find<QPushButton>(dlg, "cellButton1")->text(), "D1");
    EXPECT_EQ(Find<QPushButton>(dlg, "cellButton4")->text(), "DST-4");
    EXPECT_EQ(Find<QPushButton>(dlg, "cellButton140")->text(), "DST-140");
    EXPECT_EQ(Find<QPushButton>(dlg, "cellButton141"), nullptr);
    EXPECT_EQ(Find<CColEdit>(dlg, "cellSource2")->text(), "S3");
    // Two notices arrive in one write: destination 1 now shows S2, and source 0 on destination 2
    // shows "----".
    router.peer.SendRaw(".UV1,2\r.UV2,0\r");
    for (int i = 0; i < 100 && Find<CColEdit>(dlg, "cellSource2")->text() != "----"; ++i) {
        dlg.OnTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Find<CColEdit>(dlg, "cellSource1")->text(), "S2");
    EXPECT_EQ(Find<CColEdit>(dlg, "cellSource2")->text(), "----");
}

TEST_F(RouteStatusDlgTest, TakeAutoIncrementAndAutoTake)
{
    CRouteStatus dlg(doc, CRouteStatus::kTakeTemplate);
    Open(dlg);
    auto* sources = Find<QComboBox>(dlg, "presetSourceChooser");
    auto* destinations = Find<QComboBox>(dlg, "destinationChooser");
    Find<QCheckBox>(dlg, "sourceAutoIncrement")->setChecked(true);
    Find<QCheckBox>(dlg, "destinationAutoIncrement")->setChecked(true);
    sources->setCurrentIndex(2);
    dlg.OnTake();
    // Source 2 is the last one, so auto-increment moves past the end to -1 while the destination
    // advances to 1.
    EXPECT_EQ(sources->currentIndex(), -1) << "past the last source nothing is selected";
    EXPECT_EQ(destinations->currentIndex(), 1);
    dlg.OnTake(); // no source: nothing sent, nothing moves
    EXPECT_EQ(destinations->currentIndex(), 1);

    Find<QCheckBox>(dlg, "autoTakeCheck")->setChecked(true);
    sources->setCurrentIndex(0);
    // With auto-take on, choosing a source takes at once and advances the destination to 2.
    dlg.OnSourceChanged(0);
    EXPECT_EQ(destinations->currentIndex(), 2);
    dlg.OnFirstCellClicked();
    // The three lines are: the first OnTake (S3 to destination 1), the auto-take (S1 to
    // destination 2) and the first-cell click (S1 to destination 1).
    EXPECT_EQ(Wait(".S", 3), (std::vector<std::string>{".SV1,3\r", ".SV2,1\r", ".SV1,1\r"}));

    dlg.OnPrevious();
    EXPECT_EQ(destinations->currentIndex(), 1);
    dlg.OnNext();
    // There are only three destinations, so the second OnNext stays on the last one at index 2.
    dlg.OnNext();
    EXPECT_EQ(destinations->currentIndex(), 2);
}

TEST_F(RouteStatusDlgTest, FireAndTheProtectFlag)
{
    // Builds a fresh dialog under the given flag, tries every action and returns FIRE's state
    // afterwards.
    auto run = [&](bool protect) {
        WriteRegistryDword("", "ProtectRouteStatus", protect ? 1 : 0);
        CRouteStatus dlg(doc, CRouteStatus::kTakeTemplate);
        Open(dlg);
        auto* fire = Find<QPushButton>(dlg, "fireButton");
        EXPECT_FALSE(fire->isEnabled());
        Find<QComboBox>(dlg, "salvoChooser")->setCurrentIndex(1);
        dlg.OnSalvoChanged(1);
        EXPECT_EQ(fire->isEnabled(), !protect);
        EXPECT_EQ(fire->toolTip().contains("ProtectRouteStatus"), protect) << "a protected FIRE says why it is off";
        EXPECT_EQ(Find<QPushButton>(dlg, "takeButton")->isEnabled(), !protect);
        dlg.OnFire();
        Find<QCheckBox>(dlg, "autoTakeCheck")->setChecked(true);
        dlg.OnSourceChanged(1);
        dlg.OnTake();
        return fire->isEnabled();
    };
    // Under protection FIRE never turns on, and nothing reaches the router.
    EXPECT_FALSE(run(true)) << "a protected FIRE stays disabled";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(router.Lines(".S").empty());
    EXPECT_TRUE(router.Lines(".F").empty());
    // Unprotected, FIRE is enabled by the salvo choice and turned off again by firing.
    EXPECT_FALSE(run(false));
    // Salvo index 1 is sent as number 2. The two ".S" lines come from the auto-take and from
    // OnTake.
    EXPECT_EQ(Wait(".F", 1), std::vector<std::string>{".F2\r"});
    EXPECT_EQ(Wait(".S", 2).size(), 2u);
}

TEST_F(RouteStatusDlgTest, DisplayLayoutHasCellsOnly)
{
    // The display layout builds 256 cells and no take controls, so none of the actions below sends
    // anything.
    CRouteStatus dlg(doc, CRouteStatus::kDisplayTemplate);
    Open(dlg);
    EXPECT_NE(Find<QPushButton>(dlg, "cellButton256"), nullptr);
    EXPECT_EQ(Find<QPushButton>(dlg, "takeButton"), nullptr);
    dlg.OnFirstCellClicked();
    dlg.OnTake();
    dlg.OnFire();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(router.Lines(".S").empty());
    EXPECT_TRUE(router.Lines(".F").empty());

    // Larger than its window, the grid scrolls; OK scrolls it back before closing.
    dlg.show();
    dlg.resize(400, 300);
    ASSERT_GT(dlg.VerticalMaximum(), 0);
    dlg.VerticalBar()->setValue(10);
    auto* first = Find<QPushButton>(dlg, "cellButton1");
    const QPoint scrolled = first->pos();
    dlg.OnOK();
    // Before closing, OK scrolls back by the 10 units moved, each kUnitY pixels high.
    EXPECT_EQ(first->pos(), scrolled + QPoint(0, 10 * CScrollDialog::kUnitY));
}

} // namespace
