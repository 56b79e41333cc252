// The communication options, the password dialog and the download target list, offscreen.
#include "framework/Profile.h"
#include "link/options/CommsProfile.h"
#include "link/options/ConfigPassword.h"
#include "link/ui/CommsParameters.h"
#include "link/ui/DialogDriver.h"
#include "link/ui/DownloadListDlg.h"
#include "link/ui/Password.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <fcntl.h>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

using namespace fw;
using namespace links;
using namespace util;

using daventor_test::ProfileSandbox;
using daventor_test::ScriptedPrompter;
using linkui::Cancel;
using linkui::Child;
using linkui::ModalAnswers;
using linkui::TypeAndAccept;

// --- password ---------------------------------------------------------------------------------------------

TEST(PasswordDialog, AskingChangingAndRefusing)
{
    ProfileSandbox sandbox;
    ScriptedPrompter prompts;

    { // No password yet: any entry passes, and the verification edit is hidden while asking.
        CPassword dialog;
        ModalAnswers answers({[](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Password Protected Feature"));
            EXPECT_FALSE(Child<QLineEdit>(d, "verifyEdit")->isVisible());
            // Calls the returned answer directly, so the checks and the typing share one poll.
            TypeAndAccept({{"passwordEdit", "whatever"}})(d);
        }});
        // exec() blocks in its own event loop; the answers' timer fires inside that loop and
        // closes the dialog.
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
    { // Changing: a verification that differs is refused and nothing is stored; then a match stores.
        // Scripted before exec(), because the mismatch message is shown while the first accept
        // runs.
        prompts.Expect("Verification did not match new password, Please try again");
        CPassword dialog;
        dialog.SetMode(CPassword::kChanging);
        ModalAnswers answers({[](QDialog& d) {
                                  EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Password"));
                                  EXPECT_TRUE(Child<QLineEdit>(d, "verifyEdit")->isVisible());
                                  TypeAndAccept({{"passwordEdit", "Gate7"}, {"verifyEdit", "Gate8"}})(d);
                              },
                              TypeAndAccept({{"verifyEdit", "Gate7"}})});
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        // The match stored Gate7 as the password.
        EXPECT_TRUE(links::password::Check("Gate7"));
    }
    { // Asking with a stored password: a wrong one is refused and the dialog stays open with its text.
        prompts.Expect("Password Incorrect, Please try again");
        CPassword dialog;
        // "gate7" differs from "Gate7" only in case and is still refused; the second answer sees
        // the typed text kept and cancels, so exec() returns Rejected.
        ModalAnswers answers({TypeAndAccept({{"passwordEdit", "gate7"}}), [](QDialog& d) {
                                  EXPECT_EQ(Child<QLineEdit>(d, "passwordEdit")->text(), QStringLiteral("gate7"));
                                  Cancel()(d);
                              }});
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    // The refused attempt left the stored password as it was.
    EXPECT_TRUE(links::password::Check("Gate7"));
}

// --- communication options --------------------------------------------------------------------------------

namespace {

// This profile is opened on the sandbox's file and handed to each dialog, instead of the default
// profile.
struct CommsFixture : ::testing::Test
{
    ProfileSandbox sandbox;
    ScriptedPrompter prompts;
    fw::Profile profile{sandbox.ProfilePath()};
};

} // namespace

TEST_F(CommsFixture, FreshProfileShowsTheDialogsDefaults)
{
    CCommsParameters dialog(profile);
    // With nothing in the profile, the dialog shows Comm 2, 9600 baud out of 13 rates, 8 data
    // bits, no parity, 1 stop bit, TCP port 23, and serial selected.
    EXPECT_EQ(Child<QComboBox>(dialog, "portCombo")->currentText(), QStringLiteral("Comm 2"));
    EXPECT_EQ(Child<QComboBox>(dialog, "baudRateCombo")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(Child<QComboBox>(dialog, "baudRateCombo")->count(), 13);
    EXPECT_EQ(Child<QComboBox>(dialog, "dataBitsCombo")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Child<QComboBox>(dialog, "parityCombo")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(Child<QComboBox>(dialog, "stopBitsCombo")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "tcpipPortEdit")->text(), QStringLiteral("23"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "serialRadio")->isChecked());
    // Only the group of the selected link type is enabled.
    EXPECT_TRUE(Child<QGroupBox>(dialog, "serialGroup")->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(dialog, "tcpipGroup")->isEnabled());
    EXPECT_EQ(Child<QLabel>(dialog, "target1Label")->text(), QStringLiteral("Target 1"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "protectConfigurationCheck")->isChecked());
    // The protection values are written back as 0 when missing.
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 7), 0u);

    // Switching to Ethernet swaps which group is enabled; the change-password button is enabled
    // here as well.
    Child<QRadioButton>(dialog, "ethernetRadio")->click();
    EXPECT_FALSE(Child<QGroupBox>(dialog, "serialGroup")->isEnabled());
    EXPECT_TRUE(Child<QGroupBox>(dialog, "tcpipGroup")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "changePasswordButton")->isEnabled());
}

TEST_F(CommsFixture, EveryKeyRoundTripsAndOutOfRangeIndexesFallBack)
{
    // Port=70 lies past the end of the port list, and Baud Rate=12 is the last of the 13 rates,
    // which shows as 256000; TimeStampDelta is not a key the dialog writes.
    sandbox.WriteProfile("[Communications]\nPort=70\nBaud Rate=12\nData Bits=0\nParity=3\nStop Bits=1\n"
                         "Save Download=1\nSend Differences=1\nAllow Online Changes=1\nExtended Address=1\n"
                         "TCPIP Master=127.0.0.1\nTCPIP Slave=10.1.1.2\nTCPIP Target 3=10.1.1.3\n"
                         "TCPIP Target 4=10.1.1.4\nTCPIP Port=3737\nUse TCPIP=1\nTimeStampDelta=5\n");
    // Only the route-status protection is set, so the configuration protection is missing and must
    // come back as 0.
    WriteRegistryDword("", "ProtectRouteStatus", 1);
    {
        CCommsParameters dialog(profile);
        EXPECT_EQ(Child<QComboBox>(dialog, "portCombo")->currentIndex(), -1); // 70 is no port of the list
        EXPECT_EQ(Child<QComboBox>(dialog, "baudRateCombo")->currentText(), QStringLiteral("256000"));
        EXPECT_TRUE(Child<QRadioButton>(dialog, "ethernetRadio")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "protectRouteStatusCheck")->isChecked());
        // Accepting writes the shown values back to the profile and the settings store.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Each key below must read back as it was written before the dialog opened, except Port.
    const char* s = links::comms::kSection;
    EXPECT_EQ(profile.GetInt(s, "Port", -5), 1); // the list had no selection: the dialog's default
    EXPECT_EQ(profile.GetInt(s, "Baud Rate", -5), 12);
    EXPECT_EQ(profile.GetInt(s, "Data Bits", -5), 0);
    EXPECT_EQ(profile.GetInt(s, "Parity", -5), 3);
    EXPECT_EQ(profile.GetInt(s, "Stop Bits", -5), 1);
    for (const char* key :
         {"Save Download", "Send Differences", "Allow Online Changes", "Extended Address", "Use TCPIP"})
        EXPECT_EQ(profile.GetInt(s, key, -5), 1) << key;
    EXPECT_EQ(profile.GetString(s, "TCPIP Master", ""), "127.0.0.1");
    EXPECT_EQ(profile.GetString(s, "TCPIP Slave", ""), "10.1.1.2");
    EXPECT_EQ(profile.GetString(s, "TCPIP Target 3", ""), "10.1.1.3");
    EXPECT_EQ(profile.GetString(s, "TCPIP Target 4", ""), "10.1.1.4");
    EXPECT_EQ(profile.GetInt(s, "TCPIP Port", -5), 3737);
    EXPECT_EQ(profile.GetInt(s, "TimeStampDelta", -5), 5); // the terminal's keys are not the dialog's
    EXPECT_EQ(ReadRegistryDword("", "ProtectRouteStatus", 0), 1u);
    // The missing configuration protection was written as 0, so the default of 9 is not returned.
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 9), 0u);
}

TEST_F(CommsFixture, AcceptingChecksPortAndMasterAddress)
{
    sandbox.WriteProfile("[Communications]\nUse TCPIP=1\n");
    CCommsParameters dialog(profile);
    auto* portEdit = Child<QLineEdit>(dialog, "tcpipPortEdit");
    auto* master = Child<QLineEdit>(dialog, "masterEdit");

    // One attempt at accepting: the texts to type, the refusal expected (none means accepted), and
    // whether TCPIP Master exists afterwards.
    struct Step
    {
        QString port;
        QString master;
        const char* message; // nullptr: accepted
        bool written;
    };
    const Step steps[] = {
        {"0", "10.0.0.1", "Please enter an integer between 1 and 99999.", false},
        {"", "10.0.0.1", "Please enter an integer between 1 and 99999.", false},
        {"100000", "10.0.0.1", "Please enter an integer between 1 and 99999.", false},
        {"99999", "0.0.0.0", "You must provide a valid Master TCP/IP address", true},
        {"99999", "255.255.255.255", "You must provide a valid Master TCP/IP address", true},
        {"99999", "", "You must provide a valid Master TCP/IP address", true},
        {"4000", "10.0.0.1", nullptr, true},
    };
    for (const Step& step : steps) {
        // The key is removed before each step, so written reflects that step alone.
        profile.Delete(links::comms::kSection, "TCPIP Master");
        portEdit->setText(step.port);
        master->setText(step.master);
        if (step.message) prompts.Expect(step.message);
        // Resetting the result stops an earlier Accepted from hiding a refusal, because a refused
        // accept is expected to leave the result as it is set here.
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_EQ(dialog.result(), step.message ? QDialog::Rejected : QDialog::Accepted) << step.port.toStdString();
        // The profile is written before the address check, so a refused address is already stored.
        EXPECT_EQ(profile.HasKey(links::comms::kSection, "TCPIP Master"), step.written) << step.master.toStdString();
    }
    // The last step, the only accepted one, stored its port, 4000.
    EXPECT_EQ(profile.GetInt(links::comms::kSection, "TCPIP Port", 0), 4000);
}

TEST_F(CommsFixture, FtpLoginOfTheFrameControllersIsSetBesideTheTargets)
{
    // A password an older profile kept in clear is still the one in use, but it is never shown.
    sandbox.WriteProfile("[Communications]\nUse TCPIP=1\nTCPIP Master=10.0.0.1\nLudrin FTP User=admin\n"
                         "Ludrin FTP Password=oldword\nLudrin FTP Port=2121\n");
    // Before the dialog runs, the login read from the profile still uses the password kept in
    // clear.
    EXPECT_EQ(links::comms::ReadLudrinFtpLogin(profile).password, "oldword");
    {
        CCommsParameters dialog(profile);
        EXPECT_EQ(Child<QLineEdit>(dialog, "ftpUserEdit")->text(), QStringLiteral("admin"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "ftpPortEdit")->text(), QStringLiteral("2121"));
        auto* password = Child<QLineEdit>(dialog, "ftpPasswordEdit");
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);

        // Left empty, the password stays as it is.
        Child<QLineEdit>(dialog, "ftpUserEdit")->setText(QStringLiteral("root"));
        // Only the user changed, and accepting with the password field empty keeps the stored
        // password.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(links::comms::ReadLudrinFtpLogin(profile).user, "root");
    EXPECT_EQ(links::comms::ReadLudrinFtpLogin(profile).password, "oldword");
    {
        CCommsParameters dialog(profile);
        Child<QLineEdit>(dialog, "ftpPasswordEdit")->setText(QStringLiteral("n3w-word"));
        // Port 70000 is above 65535 and refused; the same dialog then accepts 21 together with the
        // new password typed above.
        Child<QLineEdit>(dialog, "ftpPortEdit")->setText(QStringLiteral("70000"));
        prompts.Expect("Please enter an integer between 1 and 65535.");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        Child<QLineEdit>(dialog, "ftpPortEdit")->setText(QStringLiteral("21"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const links::comms::FtpLogin login = links::comms::ReadLudrinFtpLogin(profile);
    // The typed password and port are what the login now reads back.
    EXPECT_EQ(login.password, "n3w-word");
    EXPECT_EQ(login.port, 21);
    // The new password lives in the owner-only settings store; the profile keeps no copy in clear.
    EXPECT_FALSE(profile.HasKey(links::comms::kSection, "Ludrin FTP Password"));
    std::ifstream profileFile(sandbox.ProfilePath());
    const std::string profileText((std::istreambuf_iterator<char>(profileFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(profileText.find("n3w-word"), std::string::npos);
    // The old clear-text password is gone from the profile file as well.
    EXPECT_EQ(profileText.find("oldword"), std::string::npos);
    // The settings store holds the new password under the key the profile used.
    EXPECT_EQ(ReadRegistryString("", "Ludrin FTP Password", ""), "n3w-word");
    // Shown again, the field is empty.
    CCommsParameters again(profile);
    // The field stays empty even though a password is stored.
    EXPECT_TRUE(Child<QLineEdit>(again, "ftpPasswordEdit")->text().isEmpty());
}

TEST_F(CommsFixture, SerialSelectionTestOpensThePort)
{
    // A pseudo-terminal stands for COM3.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // grantpt and unlockpt must succeed before the slave side can be opened; ptsname gives the
    // slave's path.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    // Port index n stands for COM n+1 throughout: Port=2 selects COM3, which maps to the
    // pseudo-terminal, while COM4 maps to a path that does not exist.
    sandbox.WriteProfile("[Communications]\nPort=2\nDevice COM3=" + slave +
                         "\nDevice COM4=" + (sandbox.Dir().Path() / "no-such-device").string() + "\n");
    {
        // Accepting with COM3 selected test-opens the pseudo-terminal, and the open succeeds.
        CCommsParameters dialog(profile);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const std::string missing = (sandbox.Dir().Path() / "no-such-device").string();
    {
        CCommsParameters dialog(profile);
        // Index 3 is COM4, so the device combo shows the missing path.
        Child<QComboBox>(dialog, "portCombo")->setCurrentIndex(3);
        EXPECT_EQ(Child<QComboBox>(dialog, "deviceCombo")->currentText().toStdString(), missing);
        // The refusal names the port number, the device path and the open error, and the dialog is
        // not accepted.
        prompts.Expect("Could not initialise Comms. port 4\n" + missing +
                       ": No such file or directory\nPlease use another port");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(profile.GetInt(links::comms::kSection, "Port", -1), 3); // written before the test
    }
    {
        // Port 5 has no mapping: it shows the default device; the user points it at the pseudo-terminal, the
        // test-open passes and the choice is stored for the port alone.
        CCommsParameters dialog(profile);
        auto* device = Child<QComboBox>(dialog, "deviceCombo");
        Child<QComboBox>(dialog, "portCombo")->setCurrentIndex(4);
        // COM5 has no mapping, so it shows /dev/ttyS4, the default device for index 4.
        EXPECT_EQ(device->currentText(), QStringLiteral("/dev/ttyS4"));
        device->setEditText(QString::fromStdString(slave));
        Child<QComboBox>(dialog, "portCombo")->setCurrentIndex(3); // the other port keeps its own device
        EXPECT_EQ(device->currentText().toStdString(), missing);
        Child<QComboBox>(dialog, "portCombo")->setCurrentIndex(4);
        // Back on COM5, the edited text was kept for that port.
        EXPECT_EQ(device->currentText().toStdString(), slave);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Only COM5 received the new mapping; COM4 keeps its earlier path, and COM6 was never
        // written.
        EXPECT_EQ(profile.GetString(links::comms::kSection, "Device COM5", ""), slave);
        EXPECT_EQ(profile.GetString(links::comms::kSection, "Device COM4", ""), missing);
        EXPECT_EQ(profile.GetString(links::comms::kSection, "Device COM6", "unset"), "unset");
    }
    ::close(master);
}

TEST_F(CommsFixture, ProtectionBoxesNeedThePasswordAndRevertOtherwise)
{
    // With a password stored, each protection box asks for it before it changes.
    ASSERT_TRUE(links::password::Store("Gate7"));
    CCommsParameters dialog(profile);
    auto* box = Child<QCheckBox>(dialog, "protectConfigurationCheck");
    auto* route = Child<QCheckBox>(dialog, "protectRouteStatusCheck");

    { // Wrong password, then Cancel: the box reverts.
        prompts.Expect("Password Incorrect, Please try again");
        // The wrong entry is refused and the dialog stays open, so the second answer cancels it;
        // both answers are used and the box ends up unchecked again.
        ModalAnswers answers({TypeAndAccept({{"passwordEdit", "nope"}}), Cancel()});
        box->click();
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(answers.Used(), 2);
    }
    { // The right password: the box changes.
        // The right password lets the click stand.
        ModalAnswers answers({TypeAndAccept({{"passwordEdit", "Gate7"}})});
        box->click();
        EXPECT_TRUE(box->isChecked());
    }
    { // Unchecking asks as well.
        ModalAnswers answers({Cancel()});
        box->click();
        EXPECT_TRUE(box->isChecked());
    }
    {
        // The route-status box asks too, and cancelling leaves it unchecked.
        ModalAnswers answers({Cancel()});
        route->click();
        EXPECT_FALSE(route->isChecked());
    }
    // Nothing is stored before OK.
    EXPECT_EQ(ReadRegistryDword("", "ProtectConfiguration", 0), 0u);
}

TEST_F(CommsFixture, ChangePasswordAsksFirstThenStores)
{
    // Stores "old", the password the change must ask for first.
    ASSERT_TRUE(links::password::Store("old"));
    CCommsParameters dialog(profile);
    auto* change = Child<QPushButton>(dialog, "changePasswordButton");
    { // Cancel in the asking step: the second step never shows.
        // Cancelling the first dialog uses only one answer, and the stored password stays "old".
        ModalAnswers answers({Cancel()});
        change->click();
        EXPECT_EQ(answers.Used(), 1);
        EXPECT_TRUE(links::password::Check("old"));
    }
    {
        // The current password is asked first and accepted; a second dialog then takes the new
        // password and its verification.
        ModalAnswers answers({TypeAndAccept({{"passwordEdit", "old"}}), [](QDialog& d) {
                                  // The second showing starts with the typed text and an empty verification.
                                  EXPECT_EQ(Child<QLineEdit>(d, "passwordEdit")->text(), QStringLiteral("old"));
                                  EXPECT_TRUE(Child<QLineEdit>(d, "verifyEdit")->text().isEmpty());
                                  TypeAndAccept({{"passwordEdit", "new"}, {"verifyEdit", "new"}})(d);
                              }});
        change->click();
        EXPECT_EQ(answers.Used(), 2);
    }
    // The new password replaced the old one.
    EXPECT_TRUE(links::password::Check("new"));
    EXPECT_FALSE(links::password::Check("old"));
}

// --- download target list ---------------------------------------------------------------------------------

TEST(DownloadList, SelectedEmptyLinesAreNoTargets)
{
    // The list holds four rows, so rows 2 and 3 stay empty.
    CDownloadListDlg dialog;
    dialog.SetTarget("10.0.0.1", 0);
    dialog.SetTarget("10.0.0.2", 1);
    dialog.SetTarget("10.0.0.9", 4); // no such slot

    {
        ModalAnswers answers({[](QDialog& d) {
            auto* list = Child<QListWidget>(d, "targetList");
            EXPECT_EQ(list->count(), 4);
            EXPECT_TRUE(list->item(3)->text().isEmpty());
            EXPECT_FALSE(Child<QCheckBox>(d, "activateCheck")->isChecked());
            list->item(1)->setSelected(true);
            list->item(2)->setSelected(true);
            Child<QCheckBox>(d, "activateCheck")->setChecked(true);
            d.accept();
        }});
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    }
    // Starts at -1 so that the call can be seen to set it.
    int count = -1;
    std::array<std::string, 4> targets;
    dialog.GetSelectedTargets(count, targets);
    // The empty selected row is dropped, and the one real target is placed first.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(targets[0], "10.0.0.2");
    EXPECT_TRUE(dialog.IsActivateChecked());

    // Shown again: "Activate" starts unchecked; no selection gives no target.
    CDownloadListDlg second;
    ModalAnswers again({[](QDialog& d) {
        EXPECT_FALSE(Child<QCheckBox>(d, "activateCheck")->isChecked());
        d.accept();
    }});
    ASSERT_EQ(second.exec(), QDialog::Accepted);
    second.GetSelectedTargets(count, targets);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(second.IsActivateChecked());
}
