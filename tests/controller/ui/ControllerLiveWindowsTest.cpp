// The controller's live windows against the simulated controller: engineering settings and crosspoint status.

#include "controller/ui/EngineeringSettingsDlg.h"
#include "controller/ui/ScXptDlg.h"

#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace links;

using namespace controller;

namespace {

// Looks a child widget up by type and object name; a missing one records a failure naming it, but
// null is still returned, so the caller's next use of it is unguarded.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Each test gets a simulated controller that reports an active setup name and a single 16 x 8
// crosspoint table, and it is already listening before any window connects.
class LiveWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sim.Configure([](sim::SimState& s) {
            s.activeSetup = "SITE";
            s.xptLines = {".&XPTSET,3,1,16,1,8,0,5,0,0,0,0,0,0,2\r"};
        });
        ASSERT_TRUE(m_sim.Listen());
    }
    // Each window opens its own link through this factory, so every window under test talks to the
    // same simulator. A failed connection yields an empty pointer, the same thing the
    // no-controller test gets from its always-empty factory.
    CSCComms::Connector Connector()
    {
        return [this] {
            auto link = std::make_unique<CScInterface>();
            if (!link->ConnectToTargets(false, "127.0.0.1", "", m_sim.Port())) link.reset();
            return link;
        };
    }
    // The lines received since the last call, waiting a little for the last one.
    std::vector<std::string> Received(size_t count)
    {
        // A timeout is not reported here. Whatever has arrived is returned and the equality check
        // that follows is what fails. Clearing afterwards means each call sees only the lines sent
        // since the previous call.
        m_sim.WaitForLines(count, 2000);
        auto lines = m_sim.Lines();
        m_sim.ClearLines();
        return lines;
    }
    sim::SimPeer m_sim{sim::Role::Controller};
};

} // namespace

TEST_F(LiveWindowsTest, EngineeringButtonsSendTheirCommands)
{
    daventor_test::ScriptedPrompter prompter;
    CSCComms window(nullptr, Connector());
    ASSERT_TRUE(window.IsConnected());
    EXPECT_EQ(Find<QLineEdit>(window, "localEdit")->text(), "192.0.2.10");
    EXPECT_EQ(Find<QLineEdit>(window, "trapEdit")->text(), "192.0.2.12");
    EXPECT_EQ(Find<QLineEdit>(window, "setupNameEdit")->text(), "SITE");
    EXPECT_TRUE(Find<QCheckBox>(window, "routersCheck")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, "updatesCheck")->isChecked());
    EXPECT_EQ(window.Threads(), (std::vector<std::string>{"MAIN", "PANELS"}));
    // Opening the window sends nine lines of its own. Draining them here keeps them out of the
    // first case's single-line comparison.
    Received(9);

    struct Case
    {
        const char* control;
        std::string command;
    };
    // Each control is clicked once in order and must send exactly its one line. The routers box
    // starts ticked and the updates box starts clear, so their clicks send OFF and ON. The second
    // dosCheck click sends a different line from the first.
    const Case cases[] = {
        {"acknowledgeButton", ".#01\r"},
        {"routersCheck", ".$ROUTERS,OFF\r"},
        {"updatesCheck", ".$UPDATES,ON\r"},
        {"dosCheck", ".$DOS\r"},
        {"dosCheck", "X\r"},
        {"logToPortCheck", ".$LOGHERE,ON\r"},
        {"clearLogButton", ".$CLEARLOG\r"},
        {"getLogButton", ".$GETLOG\r"},
        {"visualAckButton", ".$VISUALACK\r"},
        {"localButton", ".$LOCALTCPIP,192.0.2.10\r"},
        {"remoteButton", ".$REMOTETCPIP,192.0.2.11\r"},
        {"trapButton", ".$TRAPTCPIP,192.0.2.12\r"},
        {"removeLocksButton", ".$UNLOCKALL\r"},
        {"setupNameButton", ".&SETUPIS\r"},
    };
    // Only the unlock question is expected to be shown during the loop. Answering it Ok lets
    // removeLocksButton send its line. The invalid-address expectation is consumed later, by the
    // bad address typed after the loop.
    prompter.Expect(controller::eng::kUnlockQuestion, fw::Answer::Ok).Expect(controller::eng::kInvalidAddress);
    for (const Case& c : cases) {
        Find<QAbstractButton>(window, c.control)->click();
        EXPECT_EQ(Received(1), std::vector<std::string>{c.command}) << c.control;
    }
    ASSERT_EQ(prompter.Texts().size(), 1u);

    // An invalid address is refused with a message and nothing is sent.
    Find<QLineEdit>(window, "localEdit")->setText("10.0.0.300");
    Find<QPushButton>(window, "localButton")->click();
    // No expectation left pending means the invalid-address message was shown. The acknowledge
    // click then produces the only received line, which shows that localButton sent nothing.
    EXPECT_EQ(prompter.PendingCount(), 0u);
    Find<QPushButton>(window, "acknowledgeButton")->click();
    EXPECT_EQ(Received(1), std::vector<std::string>{".#01\r"});

    // The choosers' results.
    window.ApplyThreadLogging("PANELS");
    EXPECT_EQ(Received(1), std::vector<std::string>{".$LOGOR,PANELS\r"});
    // An empty thread choice sends nothing; the single line received comes from the MAIN call.
    window.ApplyThreadInfo("");
    window.ApplyThreadInfo("MAIN");
    EXPECT_EQ(Received(1), std::vector<std::string>{".$DUMP,MAIN,99\r"});
    Find<QCheckBox>(window, "logToPortCheck")->setChecked(false);
    // Each bit of the first mask sends one line with its bit number, ending 1 when the second mask
    // also has that bit: bit 9 gives 0 and bit 30 gives 1. The log-to-port box, cleared just
    // before, ends up ticked again.
    window.ApplyLogTypes((1u << 9) | (1u << 30), 1u << 30);
    EXPECT_EQ(Received(2), (std::vector<std::string>{".$LOGPORT,9,0\r", ".$LOGPORT,30,1\r"}));
    EXPECT_TRUE(Find<QCheckBox>(window, "logToPortCheck")->isChecked());

    // What the controller sends shows in the terminal.
    m_sim.SendRaw(".&HELLO\r");
    QElapsedTimer clock;
    clock.start();
    // No event loop runs in this test, so OnTimer is pumped by hand for up to two seconds. The
    // terminal also shows the window's own outgoing lines, as the DUMP check after it shows.
    while (window.Terminal().Text().find(".&HELLO") == std::string::npos && clock.elapsed() < 2000)
        window.OnTimer();
    EXPECT_NE(window.Terminal().Text().find(".&HELLO"), std::string::npos);
    EXPECT_NE(window.Terminal().Text().find(".$DUMP,MAIN,99\r"), std::string::npos);
}

TEST_F(LiveWindowsTest, ChoosersGiveTheirSelection)
{
    CScLogTypes types;
    // Selecting rows 1 and 9 yields bits 9 and 30, so list row and bit number differ. The listed
    // mask holds bits 8 through 16 plus bit 30, which is ten bits for the ten rows.
    ASSERT_EQ(types.List()->count(), 10);
    types.List()->item(1)->setSelected(true);
    types.List()->item(9)->setSelected(true);
    EXPECT_EQ(types.SelectedMask(), (1u << 9) | (1u << 30));
    EXPECT_EQ(types.ListedMask(), 0x1FF00u | (1u << 30));

    CPerThreadLogging threads({"MAIN", "PANELS"});
    // With no row selected, the chosen thread is an empty string.
    EXPECT_EQ(threads.Chosen(), "");
    threads.List()->item(1)->setSelected(true);
    EXPECT_EQ(threads.Chosen(), "PANELS");
}

TEST_F(LiveWindowsTest, CrosspointWindowShowsTheGridAndFollowsThePointer)
{
    // The window reads the crosspoint tables through its own link while it is being built, so the
    // router combo is filled before the test looks at it.
    CScXptDlg window(nullptr, Connector());
    window.show();
    auto* combo = Find<QComboBox>(window, "routerCombo");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), "Router at Address 0x03");
    QWidget* grid = window.GridArea();
    // At 386 x 240 the layout is 23-pixel cells over 16 columns and 8 rows, as worked out in
    // XptStatusTest.
    grid->resize(386, 240);
    const auto g = window.Status().Layout(grid->width(), grid->height());
    ASSERT_TRUE(g.valid);
    // Column 9, row 7 lies over output 8, which input 2 feeds. The point 0,0 lies outside the grid
    // and clears the label.
    window.ShowPointer(g.left + 9 * g.cell + 2, g.top + 7 * g.cell + 2);
    EXPECT_EQ(Find<QLabel>(window, "statusText")->text(), "Input 2 to Output 8");
    window.ShowPointer(0, 0);
    EXPECT_EQ(Find<QLabel>(window, "statusText")->text(), "");
    // Forces a synchronous paint so the drawing code runs with a real grid at this size.
    grid->repaint();

    // A refresh that finds a second router keeps the selection.
    m_sim.Configure([](sim::SimState& s) { s.xptLines.push_back(".&XPTSET,17,1,2,1,2,0,1,1\r"); });
    // The refresh now finds a second router, and the combo keeps index 0 rather than resetting.
    Find<QPushButton>(window, "refreshButton")->click();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    window.accept();
}

TEST_F(LiveWindowsTest, EngineeringWindowWithoutController)
{
    // Silent on the acknowledge line, with a factory that always returns null, the window opens
    // without a link. The acknowledge click can then only be echoed into the terminal.
    m_sim.SetFault(sim::Fault::Silent, ".#01");
    daventor_test::ScriptedPrompter prompter;
    CSCComms window(nullptr, [] { return std::unique_ptr<CScInterface>(); });
    EXPECT_FALSE(window.IsConnected());
    Find<QPushButton>(window, "acknowledgeButton")->click(); // only echoed
    EXPECT_EQ(window.Terminal().Text(), ".#01\r");
    window.show();
    window.accept();
}
