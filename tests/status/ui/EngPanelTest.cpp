// The engineering panel window offscreen, against the simulated router.
#include "../StatusFixture.h"

#include "status/ui/EngPanel.h"
#include "util/Registry.h"
#include "util/ui/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

// Fixture for the engineering panel, with two levels, three destinations and one salvo. The third
// destination, O/P-MON, is used by the monitor test.
class EngPanelDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO"});
        AddSource(doc, "CAM1", 0b11);
        AddSource(doc, "CAM2", 0b01);
        AddDestination(doc, "MON1", 0b11);
        AddDestination(doc, "MON2", 0b01);
        AddDestination(doc, "O/P-MON", 0b01);
        doc.AddSalvo()->m_name = "SAL";
        // These answer destination 1 with source 2 on VIDEO and source 1 on AUDIO, which is why
        // the fields are expected to read CAM2 and CAM1.
        router.Answer(".IV1\r", ".AV1,2\r");
        router.Answer(".IA1\r", ".AA1,1\r");
    }
    template <typename W> W* Find(QWidget& dlg, const QString& name) { return dlg.findChild<W*>(name); }
    std::vector<std::string> Wait(const std::string& prefix, size_t count)
    {
        // Polls only the router's received lines, for about two seconds at most, without running
        // the dialog's timer. It returns whatever has arrived by then.
        for (int i = 0; i < 100 && router.Lines(prefix).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return router.Lines(prefix);
    }
    void Pump(CEngPanel& dlg, const std::function<bool()>& done)
    {
        // Like Wait, but it drives OnTimer on each try so that the dialog reads the router's
        // answers.
        for (int i = 0; i < 100 && !done(); ++i) {
            dlg.OnTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void Open(CEngPanel& dlg)
    {
        dlg.SetWaits({2000, 0, 2000, 1});
        // A failing ASSERT returns only from this helper, and the calling test carries on.
        ASSERT_TRUE(dlg.OnInitDialog());
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

TEST_F(EngPanelDlgTest, OpensOnTheStoredDestinationAndShowsItsLevels)
{
    // The stored mask 0b10 checks only the second level box, AUDIO.
    fw::Profile::Default().WriteInt("Default", "Engineering Level", 0b10);
    CEngPanel dlg(doc, false);
    Open(dlg);
    EXPECT_EQ(Find<QCheckBox>(dlg, "levelBox1")->text(), "VIDEO");
    EXPECT_FALSE(Find<QCheckBox>(dlg, "levelBox1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dlg, "levelBox2")->isChecked());
    // There are only two levels, so the third box stays hidden.
    EXPECT_FALSE(Find<QCheckBox>(dlg, "levelBox3")->isVisibleTo(&dlg));
    EXPECT_TRUE(Find<QCheckBox>(dlg, "takeToAllCheck")->isVisibleTo(&dlg));
    // The test button only appears when the "Show Tembry test" profile value is set, as the next
    // test does.
    EXPECT_FALSE(Find<QPushButton>(dlg, "testButton")->isVisibleTo(&dlg));
    EXPECT_EQ(Find<QLabel>(dlg, "ioLabel1")->text(), "");
    auto* field1 = Find<CColEdit>(dlg, "levelField1");
    auto* field2 = Find<CColEdit>(dlg, "levelField2");
    Pump(dlg, [&] { return field1->text() == "CAM2" && field2->text() == "CAM1"; });
    EXPECT_EQ(field1->text(), "CAM2");
    EXPECT_EQ(field2->text(), "CAM1");

    // TAKE on the checked level only, with both auto-increments.
    Find<QCheckBox>(dlg, "destinationAutoIncrement")->setChecked(true);
    Find<QCheckBox>(dlg, "sourceAutoIncrement")->setChecked(true);
    // The take goes out only on the checked AUDIO level. Destination auto-increment then moves the
    // chooser to index 1 and queries that destination.
    dlg.OnTake();
    EXPECT_EQ(Wait(".S", 1), std::vector<std::string>{".SA1,1\r"});
    EXPECT_EQ(Find<QComboBox>(dlg, "destinationChooser")->currentIndex(), 1);
    EXPECT_EQ(Wait(".IV2", 1).size(), 1u) << "the next destination is shown";

    // Default Dest/Level stores the selection and the checked boxes.
    Find<QCheckBox>(dlg, "levelBox1")->setChecked(true);
    // This stores the chooser index 1 and the mask 0b11, now that both boxes are checked.
    dlg.OnSaveDefaults();
    EXPECT_EQ(fw::Profile::Default().GetInt("Default", "Engineering Destination", -9), 1);
    EXPECT_EQ(fw::Profile::Default().GetInt("Default", "Engineering Level", -9), 0b11);
}

TEST_F(EngPanelDlgTest, StoredDestinationBeyondTheListQueriesNothing)
{
    // Index 7 lies past the three destinations, so nothing is selected and no status query is
    // sent.
    fw::Profile::Default().WriteInt("Default", "Engineering Destination", 7);
    fw::Profile::Default().WriteInt("Default", "Show Tembry test", 1);
    CEngPanel dlg(doc, false);
    Open(dlg);
    EXPECT_EQ(Find<QComboBox>(dlg, "destinationChooser")->currentIndex(), -1);
    EXPECT_TRUE(Find<QPushButton>(dlg, "testButton")->isVisibleTo(&dlg));
    // The pause leaves time for a stray query to reach the router before the list is checked for
    // being empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(router.Lines(".I").empty());
}

TEST_F(EngPanelDlgTest, TakeToAllLocksTakeForOneSecondOfTicks)
{
    CEngPanel dlg(doc, false);
    Open(dlg);
    Find<QCheckBox>(dlg, "takeToAllCheck")->setChecked(true);
    auto* take = Find<QPushButton>(dlg, "takeButton");
    dlg.OnTake();
    // Take-to-all sends one ".M" line that spans destinations 1 to 3 instead of separate takes.
    EXPECT_EQ(Wait(".M", 1), std::vector<std::string>{".MVA1-3,1\r"});
    EXPECT_FALSE(take->isEnabled());
    // TAKE stays disabled through 39 ticks and comes back on the 40th.
    for (int i = 0; i < 39; ++i)
        dlg.OnTimer();
    EXPECT_FALSE(take->isEnabled());
    dlg.OnTimer();
    EXPECT_TRUE(take->isEnabled());
}

TEST_F(EngPanelDlgTest, MonitorDestinationOffersEarlierDestinations)
{
    CEngPanel dlg(doc, false);
    Open(dlg);
    auto* destinations = Find<QComboBox>(dlg, "destinationChooser");
    // Index 2 is O/P-MON. Showing it swaps the preset source chooser for a chooser of the two
    // destinations before it.
    destinations->setCurrentIndex(2);
    dlg.ShowDestination();
    auto* monitors = Find<QComboBox>(dlg, "monitorChooser");
    EXPECT_TRUE(monitors->isVisibleTo(&dlg));
    EXPECT_FALSE(Find<QComboBox>(dlg, "presetSourceChooser")->isVisibleTo(&dlg));
    ASSERT_EQ(monitors->count(), 2);
    monitors->setCurrentIndex(1);
    dlg.OnTake();
    EXPECT_EQ(Wait(".S", 1), std::vector<std::string>{".SV3,2\r"});
    dlg.OnPrevious();
    // Moving to the previous destination hides the monitor chooser again.
    EXPECT_FALSE(monitors->isVisibleTo(&dlg));
}

TEST_F(EngPanelDlgTest, ProtectedPanelTakesNothingButFiresTheSalvoCommand)
{
    WriteRegistryDword("", "ProtectRouteStatus", 1);
    CEngPanel dlg(doc, false);
    Open(dlg);
    auto* fire = Find<QPushButton>(dlg, "fireButton");
    Find<QComboBox>(dlg, "salvoChooser")->setCurrentIndex(0);
    // Choosing a salvo is needed before FIRE does anything.
    dlg.OnSalvoChanged(0);
    Find<QCheckBox>(dlg, "fireAsTakesCheck")->setChecked(true);
    dlg.OnFire();
    EXPECT_TRUE(fire->isEnabled()) << "a salvo sent as takes is refused";
    Find<QCheckBox>(dlg, "fireAsTakesCheck")->setChecked(false);
    dlg.OnFire();
    // Without "fire as takes", the salvo command goes out even under protection, and FIRE is
    // disabled.
    EXPECT_FALSE(fire->isEnabled());
    dlg.OnTake();
    // The single ".F1" line comes from the second OnFire. The protected OnTake adds no ".S" line.
    EXPECT_EQ(Wait(".F", 1), std::vector<std::string>{".F1\r"});
    EXPECT_TRUE(router.Lines(".S").empty());
}

} // namespace
