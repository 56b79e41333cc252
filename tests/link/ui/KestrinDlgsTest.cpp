// The Kestrin windows against a simulated control card on loopback.
#include "link/ui/KestrinDlgs.h"
#include "framework/Profile.h"
#include "link/ui/DialogDriver.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "sim/KestrinCardSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QListWidget>
#include <QPushButton>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using linkui::Child;
using linkui::ModalAnswers;

namespace {

// Each test runs against a simulated Kestrin card behind a listening peer; SetUp points the
// default profile's TCP/IP settings at that peer, so the dialogs reach the simulator over
// loopback.
class KestrinDlgs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Listening has to succeed first, because the port written below is only known afterwards.
        ASSERT_TRUE(peer.Listen());
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteInt("Communications", "Use TCPIP", 1);
        profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
        profile.WriteInt("Communications", "TCPIP Port", peer.Port());
    }
    // Adds a frame with the given type code and link address, whose first division has 256 inputs
    // and 128 outputs.
    CFrame* AddFrame(int type, int address)
    {
        CFrame* frame = doc.AddFrame();
        frame->m_typeCode = type;
        frame->m_linkAddress = address;
        frame->m_largeFrame = 0;
        frame->m_divisions[0].m_lastInput = 256;
        frame->m_divisions[0].m_lastOutput = 128;
        return frame;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Members are built in declaration order and card is given peer, so peer must stay declared
    // above card.
    sim::SimPeer peer{sim::Role::RouterCard};
    sim::KestrinCardSim card{peer};
    CDaventorDoc doc;
};

} // namespace

TEST_F(KestrinDlgs, FrameSelection)
{
    CKestrinIPAddress none(doc);
    // With no frames there is nothing to choose, so selection fails.
    EXPECT_FALSE(none.SelectRouterFrame());

    // Type 12 is not offered: with it and a single type 38 frame, the 38 frame is picked without
    // any dialog.
    AddFrame(12, 1);
    CFrame* first = AddFrame(38, 0x21);
    CKestrinIPAddress one(doc);
    ASSERT_TRUE(one.SelectRouterFrame());
    EXPECT_EQ(one.GetSelectedFrame(), first);

    CFrame* second = AddFrame(43, 0x2A);
    CKestrinIPAddress two(doc);
    // Two candidates open a chooser. The answers are armed before SelectRouterFrame blocks in it,
    // and the list shows each link address in lower-case hex, so 0x2A reads "0x2a".
    ModalAnswers answers({[](QDialog& d) {
        auto* list = Child<QListWidget>(d, "choiceList");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("0x21"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("0x2a"));
        list->setCurrentRow(1);
        d.accept();
    }});
    ASSERT_TRUE(two.SelectRouterFrame());
    EXPECT_EQ(two.GetSelectedFrame(), second);
}

TEST_F(KestrinDlgs, OpensWithTheCardsSettingsAndAppliesSafeChanges)
{
    AddFrame(38, 0x21);
    CKestrinIPAddress dialog(doc);
    ASSERT_TRUE(dialog.SelectRouterFrame());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configure Kestrin at Hemlin Address 0x21"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "routerAddressEdit")->text(), QStringLiteral("10.1.1.20"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "versionEdit")->text(), QStringLiteral("1.42"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "applyChangesButton")->isEnabled());
    EXPECT_EQ(dialog.GetRackMask()[0] + dialog.GetRackMask()[1], 2);

    // A blank in the user name would be read back as another field: refused, nothing sent.
    Child<QLineEdit>(dialog, "ftpUserEdit")->setText(QStringLiteral("boot pw=x"));
    // Each message is scripted before the click that raises it, because the prompt comes up while
    // click() runs.
    prompts.Expect("The FTP username and password cannot contain blanks, ':' or '='.");
    Child<QPushButton>(dialog, "applyChangesButton")->click();
    // An address followed by more text converts, but is no address.
    Child<QLineEdit>(dialog, "ftpUserEdit")->setText(QStringLiteral("boot"));
    Child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("10.1.1.6 u=root"));
    prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
    Child<QPushButton>(dialog, "applyChangesButton")->click();
    // Neither refused attempt sent a $SETBOOT line to the card.
    EXPECT_EQ(peer.CountLines(".$SETBOOT"), 0);

    Child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("10.1.1.6"));
    prompts.Expect("Ethernet configuration changed.");
    Child<QPushButton>(dialog, "applyChangesButton")->click();
    EXPECT_EQ(card.State().bootLine, "fei(0,0)10.1.1.6: e=10.1.1.20 u=boot pw=card");
    EXPECT_TRUE(dialog.isVisible()); // stays open

    // Two racks: the rack chooser offers them, and the chosen rack is configured.
    prompts.Expect("Router configuration complete.");
    // Answers the rack chooser with its second row; the first configuration command the card
    // receives starts with the frame's type code 38, followed by 1.
    ModalAnswers answers({[](QDialog& d) {
        auto* list = Child<QListWidget>(d, "choiceList");
        ASSERT_EQ(list->count(), 2);
        list->setCurrentRow(1);
        d.accept();
    }});
    Child<QPushButton>(dialog, "setDefaultButton")->click();
    ASSERT_FALSE(card.State().configCommands.empty());
    EXPECT_EQ(card.State().configCommands.front().rfind("$SETCONFIG,38,1,", 0), 0u);
}

TEST_F(KestrinDlgs, OldSoftwareLeavesEverythingDisabled)
{
    // The card reports version 1.37 before the dialog reads it, so every control checked below is
    // disabled.
    card.Configure([](sim::KestrinCardState& s) { s.version = "1.37"; });
    AddFrame(42, 3);
    CKestrinIPAddress dialog(doc);
    ASSERT_TRUE(dialog.SelectRouterFrame());
    dialog.show();
    EXPECT_EQ(Child<QLineEdit>(dialog, "versionEdit")->text(), QStringLiteral("1.37"));
    EXPECT_FALSE(Child<QPushButton>(dialog, "applyChangesButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "setDefaultButton")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "routerAddressEdit")->isEnabled());
}

TEST_F(KestrinDlgs, IpConfigQueryAndUpdate)
{
    // Built without a label, the dialog keeps the plain title; the query fills the mask from the
    // card.
    CIPConfig dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("IP Config"));
    Child<QPushButton>(dialog, "queryButton")->click();
    EXPECT_EQ(Child<QLineEdit>(dialog, "maskEdit")->text(), QStringLiteral("255.255.255.0"));

    Child<QLineEdit>(dialog, "maskEdit")->setText(QStringLiteral("255.255.255.255"));
    prompts.Expect("The Subnet Mask you have entered is not valid. Please enter a valid Subnet Mask");
    // An all-ones mask is refused, so accept() leaves the result short of Accepted.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    Child<QLineEdit>(dialog, "maskEdit")->setText(QStringLiteral("255.255.0.0"));
    prompts.Expect("Update Success\r\nRestart router for new settings to take effect.");
    // A valid mask is accepted and reaches the simulated card.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(card.State().mask, "255.255.0.0");

    // A label is appended after "Router IP Address: " in the title.
    CIPConfig labelled("Frame 3");
    EXPECT_EQ(labelled.windowTitle(), QStringLiteral("Router IP Address: Frame 3"));
}
