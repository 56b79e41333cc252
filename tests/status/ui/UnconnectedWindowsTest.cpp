// The live status windows opened when no connection to the router can be made: each still shows the document's
// names, and every control that would talk to the router is disabled with its reason as the tool tip.
#include "../StatusFixture.h"

#include "framework/ui/QtText.h"
#include "status/ui/DisplayStatus.h"
#include "status/ui/EngPanel.h"
#include "status/ui/RouteStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace model;

using namespace status;
using namespace status_test;

namespace {

// Each test gets its own sandboxed profile, a prompter with one prompt scripted, and a document
// with two levels, one source, two destinations and one salvo.
class UnconnectedWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No serial line behind the port: connecting fails at once, and the link says so.
        profile.WriteProfile("[Communications]\nUse TCPIP=0\nDevice COM1=/nonexistent/tty\n");
        UseLevels(doc, {"VIDEO", "AUDIO"});
        AddSource(doc, "CAM1", 0b11);
        AddDestination(doc, "MON1", 0b11);
        AddDestination(doc, "MON2", 0b01);
        doc.AddSalvo()->m_name = "OPENING";
        // Exactly one prompt of any text must be asked in each test. If it is never asked, the
        // prompter's destructor fails the test, and a second prompt fails as unexpected.
        prompts.ExpectAny();
    }
    // Uses EXPECT rather than ASSERT because a gtest ASSERT only compiles in a void function; a
    // missing child still reports its object name.
    template <typename W> W* Find(QWidget& window, const char* name)
    {
        W* found = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Disabled, and its tool tip says that the router is not connected.
    static void ExpectOffForNoRouter(QWidget* control, const char* name)
    {
        // ASSERT in this void helper returns only from the helper, so the calling test goes on to
        // its later checks.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isEnabled()) << name;
        // startsWith lets the tool tip add detail after the reason.
        EXPECT_TRUE(control->toolTip().startsWith("Not connected to the router")) << name;
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
};

} // namespace

TEST_F(UnconnectedWindows, DestinationListShowsLevelAndDestinationNames)
{
    CDisplayStatus dlg(doc, false);
    EXPECT_FALSE(dlg.OnInitDialog());
    // Without a connection no status timer is started.
    EXPECT_FALSE(dlg.IsTimerRunning());
    EXPECT_EQ(Find<QLabel>(dlg, "levelHeading1")->text(), "VIDEO");
    EXPECT_EQ(Find<QLabel>(dlg, "levelHeading2")->text(), "AUDIO");
    auto* list = Find<COwnerDrawListBox>(dlg, "destinationList");
    ASSERT_EQ(list->count(), 2);
    // The second row is the destination name padded to eight characters ("MON2" plus four spaces),
    // then a tab, with nothing after it.
    EXPECT_EQ(list->item(1)->text(), "MON2    \t");
    ExpectOffForNoRouter(Find<QPushButton>(dlg, "tieLineButton"), "tieLineButton");
    EXPECT_FALSE(list->toolTip().isEmpty()) << "a double-click takes nothing, and the list says why";
    // The double-click must leave the source chooser hidden.
    dlg.OnDestinationDoubleClick();
    EXPECT_FALSE(Find<QComboBox>(dlg, "sourceChooser")->isVisibleTo(&dlg));
}

TEST_F(UnconnectedWindows, DestinationGridNamesItsCellsAndOffersNoTake)
{
    CRouteStatus dlg(doc, CRouteStatus::kTakeTemplate);
    EXPECT_FALSE(dlg.OnInitDialog());
    EXPECT_EQ(Find<QPushButton>(dlg, "cellButton2")->text(), "MON2");
    // Both destinations are offered, and the only source is the preset.
    EXPECT_EQ(Find<QComboBox>(dlg, "destinationChooser")->count(), 2);
    EXPECT_EQ(Find<QComboBox>(dlg, "presetSourceChooser")->currentText(), "CAM1");
    ExpectOffForNoRouter(Find<QPushButton>(dlg, "takeButton"), "takeButton");
    ExpectOffForNoRouter(Find<QCheckBox>(dlg, "autoTakeCheck"), "autoTakeCheck");
    // Choosing the first salvo must not enable firing it.
    dlg.OnSalvoChanged(0);
    ExpectOffForNoRouter(Find<QPushButton>(dlg, "fireButton"), "fireButton");
}

TEST_F(UnconnectedWindows, EngineeringPanelShowsTheDocumentAndItsTakeSaysWhyItCannot)
{
    CEngPanel dlg(doc, false);
    EXPECT_FALSE(dlg.OnInitDialog());
    EXPECT_EQ(Find<QCheckBox>(dlg, "levelBox1")->text(), "VIDEO");
    // Only two levels are in use, so the third level's box stays hidden.
    EXPECT_FALSE(Find<QCheckBox>(dlg, "levelBox3")->isVisibleTo(&dlg));
    auto* destinations = Find<QComboBox>(dlg, "destinationChooser");
    ASSERT_EQ(destinations->count(), 2);
    EXPECT_EQ(destinations->currentText(), "MON1");
    EXPECT_EQ(Find<QComboBox>(dlg, "presetSourceChooser")->currentText(), "CAM1");
    EXPECT_EQ(Find<QComboBox>(dlg, "salvoChooser")->itemText(0), "OPENING");
    ExpectOffForNoRouter(Find<QPushButton>(dlg, "takeButton"), "takeButton");
    ExpectOffForNoRouter(Find<QCheckBox>(dlg, "autoTakeCheck"), "autoTakeCheck");
    dlg.OnSalvoChanged(0);
    ExpectOffForNoRouter(Find<QPushButton>(dlg, "fireButton"), "fireButton");
}
