/*
 * Exercises the parallel interface and tally router edit dialogs as a user would, through named
 * child widgets, key presses and focus signals, then checks the records they write back. The edit
 * functions run their dialogs modally, so each test queues its actions with OnNextModal before the
 * call and asserts on the record after the call returns. The version 8 tally router test instead
 * builds the dialog over its logic object directly. The fixture gives every level slot a name,
 * enables only the first three levels, and adds 10 sources and 20 destinations, which the key
 * legends and combos are drawn from.
 */
#include "frames/ui/ParallelInterfaceWindows.h"
#include "frames/ParallelInterface.h"
#include "frames/TallyRouter.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/ParallelPort.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Records a failure naming the widget when it is absent, and returns whatever findChild gave.
template <typename T> T* Find(QWidget* root, const QString& name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

CColorButton* Key(QWidget* root, int k)
{
    // In the tally router tests keys 16 and up belong to the output side, after the 16 input keys.
    return Find<CColorButton>(root, QString("key%1").arg(k));
}

// A key as the user presses it: the button reports it once the event loop runs.
void Press(CColorButton* key, Qt::Key code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(key, &press);
    QApplication::processEvents();
}

void Focus(CColorButton* key)
{
    // Emitting the button's focus signal directly makes the dialog select that key and load its
    // value into the matching combo.
    emit key->keySetFocus(key);
}

void OnNextModal(std::function<void(QDialog&)> act)
{
    // A zero-delay timer fires only once the modal dialog's own event loop runs, after exec has
    // made it the active modal widget; acting before the blocking call would find no dialog.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

struct ParallelInterfaceWindowsTest : ::testing::Test
{
    void SetUp() override
    {
        // Every level slot is filled but only L1..L3 are enabled, which is why a level mask of 15
        // selects three list items.
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 3;
        }
        for (int i = 0; i < 10; ++i)
            doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
        for (int i = 0; i < 20; ++i)
            doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(ParallelInterfaceWindowsTest, NewCorvaneIsEditedKeyByKeyAndStoredOnOk)
{
    // PortUse sets each port's starting use for this model: port 0 as sources and port 1 as
    // destinations, as the use combo shows.
    sandbox.WriteProfile("[Corvane]\nPortUse=0,1\n");
    CParallelPort port;
    port.m_model = "Corvane";
    port.m_linkAddress = 0x10;
    // Claiming 0x10 makes the first OK refuse the port's own address, so the sheet stays open
    // until a free address is typed.
    doc.ClaimDeviceAddress(0x10);

    OnNextModal([](QDialog& sheet) {
        EXPECT_EQ(Find<QComboBox>(&sheet, "portCombo")->count(), 8);
        EXPECT_EQ(Find<QComboBox>(&sheet, "checkCombo")->count(), 9);
        EXPECT_EQ(Find<QComboBox>(&sheet, "useCombo")->currentText(), "16 Sources");
        EXPECT_EQ(Find<QListWidget>(&sheet, "levelList")->selectedItems().size(), 3); // mask 15, 3 levels
        // A new port's key k starts on source index k, shown 1-based on a second line, in white on
        // teal.
        EXPECT_EQ(Key(&sheet, 2)->text(), "SRC\r\n3");
        EXPECT_EQ(Key(&sheet, 2)->GetBkColor(), QColor(0, 128, 128));
        EXPECT_EQ(Key(&sheet, 2)->GetTextColor(), QColor(Qt::white));
        auto* sources = Find<QComboBox>(&sheet, "sourceCombo");
        EXPECT_TRUE(sources->isVisible());
        EXPECT_FALSE(Find<QComboBox>(&sheet, "destinationCombo")->isVisible());

        // Focus puts key 2's source in the combo and marks the key pushed; changing the combo then
        // rewrites that key's legend and pin.
        Focus(Key(&sheet, 2));
        EXPECT_EQ(sources->currentIndex(), 2);
        EXPECT_EQ(Key(&sheet, 2)->GetPushedState(), 1);
        sources->setCurrentIndex(7);
        EXPECT_EQ(Key(&sheet, 2)->text(), "SRC\r\n8");
        Press(Key(&sheet, 3), Qt::Key_S); // the source after the last one chosen
        EXPECT_EQ(Key(&sheet, 3)->text(), "SRC\r\n9");
        // S on key 3 took source index 8, the one after the 7 just chosen, and moved the combo
        // with it.
        EXPECT_EQ(sources->currentIndex(), 8);
        Press(Key(&sheet, 4), Qt::Key_N);
        // N clears the key: it shows -0- and is stored as -1.
        EXPECT_EQ(Key(&sheet, 4)->text(), "-0-");

        auto* portCombo = Find<QComboBox>(&sheet, "portCombo");
        // Switching port reloads the keys from that port's use: destinations, on green, starting
        // at D1.
        portCombo->setCurrentIndex(1);
        EXPECT_EQ(Find<QComboBox>(&sheet, "useCombo")->currentText(), "16 Destinations");
        EXPECT_TRUE(Find<QComboBox>(&sheet, "destinationCombo")->isVisible());
        EXPECT_EQ(Key(&sheet, 0)->text(), "D1");
        EXPECT_EQ(Key(&sheet, 0)->GetBkColor(), QColor(0, 128, 0));
        Find<QComboBox>(&sheet, "useCombo")->setCurrentIndex(11); // "VTR Control"
        EXPECT_TRUE(Find<QLineEdit>(&sheet, "numberEdit")->isVisible());
        // Under VTR Control a key shows a plain number edited through numberEdit; the use combo's
        // item 11 comes back as key type 12.
        EXPECT_EQ(Key(&sheet, 5)->text(), "5");
        Focus(Key(&sheet, 5));
        Find<QLineEdit>(&sheet, "numberEdit")->setText("321");
        EXPECT_EQ(Key(&sheet, 5)->text(), "321");
        // Port 0 still shows the earlier edit, so each port's keys are held in the sheet until OK.
        portCombo->setCurrentIndex(0);
        EXPECT_EQ(Key(&sheet, 2)->text(), "SRC\r\n8");

        Find<QComboBox>(&sheet, "checkCombo")->setCurrentIndex(8);
        Find<QLineEdit>(&sheet, "nameEdit")->setText("Parallel");
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Hemlin Address already in use please choose another");
        Find<QPushButton>(&sheet, "okButton")->click();
        EXPECT_TRUE(sheet.isVisible());
        // The address is read as hex, so 1f is stored as 0x1F.
        Find<QLineEdit>(&sheet, "addressEdit")->setText("1f");
        Find<QPushButton>(&sheet, "okButton")->click();
    });
    ASSERT_TRUE(EditParallelInterface(doc, port, true, nullptr));
    EXPECT_EQ(port.m_name, "Parallel");
    EXPECT_EQ(port.m_linkAddress, 0x1F);
    // Pins hold 0-based source indexes, -1 for a cleared key, and the typed number for a VTR key.
    EXPECT_EQ(port.m_portKeyType[0], 0);
    EXPECT_EQ(port.m_portKeyType[1], 12);
    EXPECT_EQ(port.m_pinMap[0][2], 7);
    EXPECT_EQ(port.m_pinMap[0][3], 8);
    EXPECT_EQ(port.m_pinMap[0][4], -1);
    EXPECT_EQ(port.m_pinMap[1][5], 321);
    EXPECT_EQ(port.m_destinationCheck[0], 8);
    EXPECT_EQ(port.m_defaultDestination[1], 1);
}

TEST_F(ParallelInterfaceWindowsTest, CancelLeavesTheRecord)
{
    CParallelPort port;
    port.m_model = "Harnick";
    port.m_name = "Before";
    port.m_pinMap[0][0] = 3;
    OnNextModal([](QDialog& sheet) {
        // A Harnick offers 4 ports and 5 check choices, against the Corvane's 8 and 9.
        EXPECT_EQ(Find<QComboBox>(&sheet, "portCombo")->count(), 4);
        EXPECT_EQ(Find<QComboBox>(&sheet, "checkCombo")->count(), 5);
        Find<QLineEdit>(&sheet, "nameEdit")->setText("After");
        Press(Key(&sheet, 0), Qt::Key_N);
        Find<QPushButton>(&sheet, "cancelButton")->click();
    });
    // Cancel makes the call return false and leaves the name and pins as they were, although a key
    // was cleared.
    EXPECT_FALSE(EditParallelInterface(doc, port, false, nullptr));
    EXPECT_EQ(port.m_name, "Before");
    EXPECT_EQ(port.m_pinMap[0][0], 3);
}

// A key on no row as the document's file gives it back (65535) shows "-0-", as when it was set; an unchanged OK keeps
// what the record holds.
TEST_F(ParallelInterfaceWindowsTest, AKeyOnNoRowReadBackFromAFileShowsNone)
{
    CParallelPort port;
    port.m_model = "Harnick";
    port.m_linkAddress = 0x12;
    port.m_portKeyType = {1, 0, 0, 0, 0, 0, 0, 0};
    // Key 1 holds destination index 2, shown 1-based as D3; every other pin on port 0 stays
    // 0xFFFF.
    port.m_pinMap[0].fill(0xFFFF);
    port.m_pinMap[0][1] = 2; // D3
    const CParallelPort before = port;
    OnNextModal([](QDialog& sheet) {
        EXPECT_EQ(Key(&sheet, 0)->text(), "-0-");
        EXPECT_EQ(Key(&sheet, 1)->text(), "D3");
        EXPECT_EQ(Key(&sheet, 4)->text(), "-0-");
        Focus(Key(&sheet, 4));
        // A cleared key also shows -0- as the destination combo's entry.
        EXPECT_EQ(Find<QComboBox>(&sheet, "destinationCombo")->currentText(), "-0-");
        Find<QPushButton>(&sheet, "okButton")->click();
    });
    ASSERT_TRUE(EditParallelInterface(doc, port, false, nullptr));
    // The pins must still read 0xFFFF rather than being rewritten to -1 merely because the dialog
    // showed them.
    EXPECT_EQ(port.m_pinMap, before.m_pinMap);
}

TEST_F(ParallelInterfaceWindowsTest, NewTallyRouterShowsItsTalliesAndStoresTypes)
{
    CFrame frame;
    frame.m_partNumber = "Galdren";
    // One option line goes in; by OK the router has written four.
    frame.m_optionLines.count = 1;
    frame.m_optionLines.lines[0] = "AutoOnline=1";
    // At version 7 the title keeps a trailing space, cell0 is locked and the advanced per-port
    // level controls stay hidden; the version 8 test differs on each.
    doc.SetRouterVersion(7.0f);
    OnNextModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Galdren Tally Router, 64x32 ");
        EXPECT_EQ(Find<QLineEdit>(&dialog, "addressEdit")->text(), "00");
        EXPECT_FALSE(Find<QLineEdit>(&dialog, "cell0")->isEnabled());
        EXPECT_TRUE(Find<QLineEdit>(&dialog, "cell4")->isEnabled());
        EXPECT_FALSE(Find<QCheckBox>(&dialog, "advancedCheck")->isVisible());
        EXPECT_FALSE(Find<QComboBox>(&dialog, "inputLevelCombo")->isVisible());
        EXPECT_EQ(Key(&dialog, 15)->text(), "D16");
        EXPECT_EQ(Key(&dialog, 16)->text(), "SRC\r\n1");
        EXPECT_TRUE(Find<QComboBox>(&dialog, "outputSourceCombo")->isVisible());

        auto* inputPort = Find<QComboBox>(&dialog, "inputPortCombo");
        inputPort->setCurrentIndex(1);
        EXPECT_EQ(Key(&dialog, 3)->text(), "D20");
        // The tally router marks an empty key -O- with a letter O, unlike the parallel sheet's
        // -0-.
        EXPECT_EQ(Key(&dialog, 4)->text(), "-O-");
        Focus(Key(&dialog, 4));
        auto* destinations = Find<QComboBox>(&dialog, "inputDestinationCombo");
        // Focus on an empty key puts the destination combo on its first, empty entry; item 2 then
        // becomes D2.
        EXPECT_EQ(destinations->currentIndex(), 0);
        destinations->setCurrentIndex(2);
        EXPECT_EQ(Key(&dialog, 4)->text(), "D2");

        Find<QComboBox>(&dialog, "outputTypeCombo")->setCurrentIndex(0); // "Unused"
        EXPECT_EQ(Key(&dialog, 16)->text(), "-O-");
        // An Unused output key drops its colour and falls back to the palette's button colour.
        EXPECT_EQ(Key(&dialog, 16)->GetBkColor(), Key(&dialog, 16)->palette().color(QPalette::Button));
        EXPECT_FALSE(Find<QComboBox>(&dialog, "outputSourceCombo")->isVisible());
        Find<QComboBox>(&dialog, "outputPortCombo")->setCurrentIndex(1);
        // Output port 1 was not set to Unused, so key 16 there still shows a source.
        EXPECT_EQ(Key(&dialog, 16)->text(), "SRC\r\n9");
        Find<QComboBox>(&dialog, "outputTypeCombo")->setCurrentIndex(1); // "Forward"
        EXPECT_TRUE(Find<QComboBox>(&dialog, "outputDestinationCombo")->isVisible());
        Press(Key(&dialog, 17), Qt::Key_D);
        EXPECT_EQ(Key(&dialog, 17)->text(), "D3"); // after the last destination chosen
        // cell5 is read as hex, so 7F is stored as frameSettings[1] = 0x7F.
        Find<QLineEdit>(&dialog, "cell5")->setText("7F");
        Find<QLineEdit>(&dialog, "nameEdit")->setText("Tally");
        Find<QPushButton>(&dialog, "okButton")->click();
    });
    ASSERT_TRUE(EditTallyRouter(doc, frame, true, nullptr));
    // keyValue is indexed as port × 24 + key: words[16] is key 16 on port 0 (0 after Unused),
    // words[28] is key 4 on port 1 (D2 = 2), and words[41] is key 17 on port 1 (D3 = 3).
    const auto& words = frame.m_localPanel.keyValue;
    EXPECT_EQ(frame.m_name, "Tally");
    EXPECT_EQ(frame.m_linkAddress, 0);
    // subpanelLevels holds each output port's type index: Unused (0) on port 0 and Forward (1) on
    // port 1.
    EXPECT_EQ(frame.m_localPanel.subpanelLevels[0], 0);
    EXPECT_EQ(frame.m_localPanel.subpanelLevels[1], 1);
    EXPECT_EQ(words[16], 0);
    EXPECT_EQ(words[24 + 4], 2);
    EXPECT_EQ(words[24 + 17], 3);
    EXPECT_EQ(frame.m_frameSettings[1], 0x7F);
    ASSERT_EQ(frame.m_optionLines.count, 4);
    // With hopping left off, the fourth line stores Level Jump=0.
    EXPECT_EQ(frame.m_optionLines.lines[3], "Level Jump=0");
}

TEST_F(ParallelInterfaceWindowsTest, AdvancedShowsPerPortLevelsFromVersionEight)
{
    CFrame frame;
    frame.m_partNumber = "GaldrenA";
    frame.m_linkAddress = 4;
    doc.SetRouterVersion(8.0f);
    // Built without the modal helper: OnInitDialog loads the frame into the logic before the
    // dialog reads it.
    CTallyRouter logic(&doc);
    logic.SetFrame(&frame);
    logic.OnInitDialog();
    TallyRouterDialog dialog(logic, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "GaldrenA Tally Router, 64x32");
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "cell0")->isEnabled());
    auto* advanced = Find<QCheckBox>(&dialog, "advancedCheck");
    auto* inputLevel = Find<QComboBox>(&dialog, "inputLevelCombo");
    // The dialog is never shown, so isHidden, which reflects explicit hiding, is checked instead
    // of isVisible.
    EXPECT_FALSE(advanced->isHidden());
    EXPECT_TRUE(inputLevel->isHidden());
    // Advanced reveals the per-port input level and hopping controls and disables the single level
    // combo.
    advanced->click();
    EXPECT_FALSE(inputLevel->isHidden());
    EXPECT_FALSE(Find<QCheckBox>(&dialog, "hoppingCheck")->isHidden());
    EXPECT_FALSE(Find<QComboBox>(&dialog, "levelCombo")->isEnabled());
    inputLevel->setCurrentIndex(2);
    Find<QCheckBox>(&dialog, "hoppingCheck")->setChecked(true);
    Find<QLineEdit>(&dialog, "depthEdit")->setText("2");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The chosen input level goes both to the first division and to the IP Level Index line for
    // port 0; TallyDepth and Level Jump take the depth and the hopping check.
    EXPECT_EQ(frame.m_divisions[0].m_level, 2);
    EXPECT_EQ(frame.m_optionLines.lines[0], "TallyDepth=2");
    EXPECT_EQ(frame.m_optionLines.lines[2], "IP Level Index=2,0,0,0");
    EXPECT_EQ(frame.m_optionLines.lines[3], "Level Jump=1");
}

} // namespace
