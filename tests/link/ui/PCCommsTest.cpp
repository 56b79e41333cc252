// The PC communications terminal on a loopback peer: display, logging with stamps, presets and list advance.
#include "link/ui/PCComms.h"
#include "framework/Profile.h"
#include "link/ui/DialogDriver.h"
#include "model/DaventorDoc.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include <fstream>
#include <iterator>

using namespace fw;
using namespace links;
using namespace model;

using linkui::Child;

namespace {

// Pins the terminal's clock so the stamps written to the log are the same on every run. ToLocal
// converts with gmtime_r, so the stamp a test expects does not depend on the machine's time zone.
class FixedClock : public links::terminal::IClock
{
public:
    // Every call returns the same instant, so two stamps taken at different moments of a test come
    // out identical, as the log checks below expect.
    int64_t NowMs() override { return 1797170587999LL; } // 2026-12-13 14:03:07.999 UTC
    std::tm ToLocal(int64_t seconds) override
    {
        std::tm t{};
        const std::time_t value = static_cast<std::time_t>(seconds);
        // gmtime_r is the reentrant POSIX form: it fills the caller's t rather than a shared
        // static buffer.
        gmtime_r(&value, &t);
        return t;
    }
};

// Each test gets its own profile sandbox, scripted prompter, listening loopback peer and empty
// document. The peer must be listening before the profile is written, because its port number goes
// into the TCPIP Port key.
class PCCommsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT stops SetUp when no port could be bound, so no test then runs against a peer that
        // isn't there.
        ASSERT_TRUE(peer.Listen());
        // The profile points the terminal at the peer on the loopback address and stores protocol
        // 0 as the last choice. The second protocol, XY, is the one the preset test selects to
        // hide the protocol buttons.
        sandbox.WriteProfile(
            "[Communications]\nUse TCPIP=1\nTCPIP Master=127.0.0.1\nTCPIP Port=" + std::to_string(peer.Port()) +
            "\nTimeStampDelta=1\n[Default]\nPCComms Protocol=0\nEngineering Level=5\n"
            "[Protocols]\n0=HS\n1=XY\n[HS]\nName=Helmor standard\n[XY]\nName=Unknown kind\n");
    }
    // Lets the terminal's timer drain what the peer sent.
    void Drain(CPCComms& terminal, const std::function<bool()>& done)
    {
        // The wait is bounded at 500 rounds of roughly 15 ms each. Each round runs queued Qt
        // events and then calls OnTimer directly, so draining does not depend on the terminal's
        // own timer firing.
        for (int i = 0; i < 500 && !done(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            terminal.OnTimer();
            QThread::msleep(5);
        }
    }

    // Members are built in declaration order, so the sandbox is in place before the document
    // exists and is destroyed after everything else.
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    sim::SimPeer peer{sim::Role::Target};
    CDaventorDoc doc;
    FixedClock clock;
};

} // namespace

TEST_F(PCCommsTest, ShowsLogsAndClearsWhatArrives)
{
    // The fixed clock is passed in here so that the logged stamps are predictable.
    CPCComms terminal(doc, nullptr, &clock);
    ASSERT_TRUE(terminal.IsLinkOpen());
    EXPECT_TRUE(terminal.windowTitle().startsWith(QStringLiteral("PC Communications - ")));
    EXPECT_EQ(terminal.TimerInterval(), 50);
    EXPECT_EQ(Child<QComboBox>(terminal, "protocolList")->currentText(), QStringLiteral("-1  Helmor standard"));
    Child<QPushButton>(terminal, "hexButton")->click();
    // After one click the button offers ASCII, so the terminal is now showing hexadecimal.
    EXPECT_EQ(Child<QPushButton>(terminal, "hexButton")->text(), QStringLiteral("ASCII"));
    EXPECT_EQ(Child<QComboBox>(terminal, "sourceList")->count(), CPCComms::kSources);
    // Destinations are labelled from 1, so index 4 reads DST-5.
    EXPECT_EQ(Child<QComboBox>(terminal, "destinationList")->itemText(4), QStringLiteral("DST-5"));

    daventor_test::ScriptedFileChooser files;
    const auto logPath = sandbox.Dir().File("terminal.txt");
    // The scripted chooser answers the next file request with this path instead of opening a
    // dialog.
    files.ExpectFile(logPath);
    Child<QPushButton>(terminal, "logButton")->click();
    EXPECT_EQ(Child<QPushButton>(terminal, "logButton")->text(), QStringLiteral("Logging On"));
    EXPECT_EQ(files.Requests().at(0).defaultExtension, "hex");

    auto* edit = Child<QPlainTextEdit>(terminal, "terminalEdit");
    // The peer takes the connection on its own thread; what it sends before that reaches nobody.
    for (int i = 0; i < 200 && peer.Connections() == 0; ++i)
        QThread::msleep(10);
    QThread::msleep(50);
    // In hexadecimal mode this shows as 1B 5B 32 4A 0D. Each byte appears as two upper-case digits
    // followed by a space, and the clear sequence is only displayed, not obeyed.
    peer.SendRaw("\x1b[2J\r");
    Drain(terminal, [&] { return edit->toPlainText() == QStringLiteral("1B 5B 32 4A 0D "); });
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("1B 5B 32 4A 0D ")); // hexadecimal mode never clears

    // The view goes back to ASCII and is emptied, so the checks that follow start from nothing.
    Child<QPushButton>(terminal, "hexButton")->click();
    Child<QPushButton>(terminal, "clearButton")->click();
    peer.SendRaw("abc\r");
    Drain(terminal, [&] { return edit->toPlainText().contains(QStringLiteral("abc")); });
    // In ASCII mode the clear sequence wipes the view, taking both the earlier abc and this x with
    // it. Only def is left, with the CR shown as a newline.
    peer.SendRaw("x\x1b[2Jdef\r");
    Drain(terminal, [&] { return edit->toPlainText() == QStringLiteral("def\n"); });
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("def\n")); // cleared at the "J"

    // Logging is turned off before the file is read back.
    Child<QPushButton>(terminal, "logButton")->click();
    EXPECT_EQ(Child<QPushButton>(terminal, "logButton")->text(), QStringLiteral("Logging Off"));
    std::ifstream in(logPath, std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The log keeps the raw bytes, not the hex text shown on screen. Each chunk is preceded by a
    // stamp in angle brackets.
    EXPECT_NE(logged.find("<14:03:07:24>\x1b[2J\r"), std::string::npos) << logged;
    EXPECT_NE(logged.find("<14:03:07:24>abc\r"), std::string::npos) << logged;
    // Only the bytes are required for this chunk; the stamp before it is not checked.
    EXPECT_NE(logged.find("x\x1b[2Jdef\r"), std::string::npos) << logged;
}

TEST_F(PCCommsTest, PresetButtonsSendAndAdvanceTheLists)
{
    CPCComms terminal(doc, nullptr, &clock);
    ASSERT_TRUE(terminal.IsLinkOpen());
    Child<QComboBox>(terminal, "protocolList")->setCurrentIndex(1); // no preset: no protocol buttons
    // Changing the selection writes the new index straight back to the profile.
    EXPECT_EQ(fw::Profile::Default().GetInt("Default", "PCComms Protocol", -1), 1);
    // isVisibleTo checks visibility relative to the terminal, which works even though the terminal
    // itself is never shown.
    EXPECT_FALSE(Child<QPushButton>(terminal, "setXptButton")->isVisibleTo(&terminal));
    Child<QComboBox>(terminal, "protocolList")->setCurrentIndex(0);
    EXPECT_TRUE(Child<QPushButton>(terminal, "setXptButton")->isVisibleTo(&terminal));
    EXPECT_FALSE(Child<QPushButton>(terminal, "escapeButton")->isVisibleTo(&terminal));

    auto* sources = Child<QComboBox>(terminal, "sourceList");
    auto* destinations = Child<QComboBox>(terminal, "destinationList");
    sources->setCurrentIndex(11);
    destinations->setCurrentIndex(CPCComms::kDestinations - 1);
    // With both increment boxes ticked, each preset send may move the lists on.
    Child<QCheckBox>(terminal, "sourceIncCheck")->setChecked(true);
    Child<QCheckBox>(terminal, "destinationIncCheck")->setChecked(true);

    Child<QPushButton>(terminal, "setXptButton")->click();
    ASSERT_TRUE(peer.WaitForLines(1, 2000));
    EXPECT_EQ(peer.Lines().at(0), ".SVB2048,012\r");
    // With increment on, the source moves to the next entry after sending.
    EXPECT_EQ(sources->currentIndex(), 12);
    EXPECT_EQ(destinations->currentIndex(), CPCComms::kDestinations - 1); // the last entry stays
    Child<QPushButton>(terminal, "acknowledgeButton")->click();           // no advance after the poll
    ASSERT_TRUE(peer.WaitForLines(2, 2000));
    EXPECT_EQ(peer.Lines().at(1), ".#01\r");
    EXPECT_EQ(sources->currentIndex(), 12);
}

TEST_F(PCCommsTest, AStoredProtocolBeyondTheListSelectsTheFirst)
{
    // 40 is past the two protocols in the profile, so the terminal falls back to index 0 instead
    // of leaving nothing selected.
    fw::Profile::Default().WriteInt("Default", "PCComms Protocol", 40);
    CPCComms terminal(doc, nullptr, &clock);
    EXPECT_EQ(Child<QComboBox>(terminal, "protocolList")->currentIndex(), 0);
    // With index 0 selected, the preset buttons carry HS's labels.
    EXPECT_EQ(Child<QPushButton>(terminal, "setXptButton")->text(), QStringLiteral("Set Xpt"));
}
