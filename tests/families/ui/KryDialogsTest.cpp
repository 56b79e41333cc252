/*
 * Checks the Kry dialogs and pages: the card IP address grid, the SNMP device and output priority
 * dialogs, the configuration page, route settings and the Crolt/Lumo page. Each test runs inside a
 * ProfileSandbox and builds its frame with KryFrame. It finds child widgets by object name through
 * Find and drives them as a user would. It then checks what reaches the frame or the page model
 * after accept or Store. Prompts and file requests are scripted, with each expected message
 * declared before the action that raises it.
 */
#include "families/ui/KryDialogs.h"

#include "families/KryFixture.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/TreeCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// A missing widget records a failure naming the object, and the null pointer is still returned.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root ? root->findChild<T*>(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Type code 48 with division 0 ending at output 576, then the page model's frame defaults on top.
CFrame KryFrame()
{
    CFrame frame;
    frame.m_typeCode = 48;
    frame.m_divisions[0].m_lastOutput = 576;
    CKryPageModel::FillFrameDefaults(frame);
    return frame;
}

TEST(KryDialogs, CardAddressesFillStoreAndRefuseABadAddress)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame = KryFrame();
    CKRYIpAddrSetting dialog(frame);
    QTableWidget* grid = dialog.Grid();
    // The grid starts as 74 rows by four columns with every address at zero.
    ASSERT_EQ(grid->columnCount(), 4);
    ASSERT_EQ(grid->rowCount(), 74);
    EXPECT_EQ(grid->item(0, 0)->text(), "0.0.0.0");
    EXPECT_EQ(grid->verticalHeaderItem(73)->text(), "(74) FC");
    Find<QLineEdit>(&dialog, "frameEdit")->setText("2");
    Find<QLineEdit>(&dialog, "fromEdit")->setText("73");
    Find<QLineEdit>(&dialog, "toEdit")->setText("74");
    Find<QLineEdit>(&dialog, "baseIpEdit")->setText("10.0.0.1");
    Find<QPushButton>(&dialog, "setButton")->click();
    EXPECT_EQ(grid->item(73, 1)->text(), "10.0.0.2");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
    // An address with three parts raises the scripted prompt, and the cell goes back to its
    // previous text.
    grid->item(0, 0)->setText("1.2.3");
    EXPECT_EQ(grid->item(0, 0)->text(), "0.0.0.0");
    dialog.accept();
    // Accept stores the grid, so frame 2, row 73 lands at m_nodeAddresses[1][72] as the four bytes
    // of 10.0.0.1.
    EXPECT_EQ(frame.m_nodeAddresses[1][72], (std::array<uint8_t, 4>{10, 0, 0, 1}));
    // The layout is the frame's at once.
    CKRYIpAddrSetting again(frame);
    // The frame type combo writes the frame without accept and reshapes the grid to 25 rows in one
    // column.
    Find<QComboBox>(&again, "frameTypeCombo")->setCurrentIndex(2);
    EXPECT_EQ(frame.m_kryIpFrameType, 2);
    EXPECT_EQ(again.Grid()->rowCount(), 25);
    EXPECT_EQ(again.Grid()->columnCount(), 1);
}

TEST(KryDialogs, SnmpDevicesAndPriorities)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame = KryFrame();
    {
        CKRYSnmpDevice dialog(frame);
        // Row labels count from 1 with two digits.
        EXPECT_EQ(dialog.Grid()->item(6, 0)->text(), "SNMP Device (07)");
        Find<QComboBox>(&dialog, "networkCombo")->setCurrentIndex(1);
        Find<QLineEdit>(&dialog, "fromEdit")->setText("1");
        Find<QLineEdit>(&dialog, "toEdit")->setText("2");
        Find<QLineEdit>(&dialog, "baseIpEdit")->setText("10.2.0.1");
        // With network index 1, the set button fills the R addresses of devices 1 and 2, counting
        // up from 10.2.0.1.
        Find<QPushButton>(&dialog, "setButton")->click();
        dialog.Grid()->item(0, 0)->setText("Fan tray");
        dialog.accept();
    }
    EXPECT_EQ(frame.m_snmpStorage.m_devices[0].m_cardType, "Fan tray");
    EXPECT_EQ(frame.m_snmpStorage.m_devices[1].m_cardIpAddR, "10.2.0.2");
    EXPECT_EQ(frame.m_snmpStorage.m_devices[1].m_rCommunity, "tarnow/a2");
    {
        CKryOpPriSetting dialog(frame);
        Find<QLineEdit>(&dialog, "startEdit")->setText("1");
        Find<QLineEdit>(&dialog, "endEdit")->setText("1728");
        Find<QComboBox>(&dialog, "priorityCombo")->setCurrentIndex(1);
        Find<QPushButton>(&dialog, "setButton")->click();
        // The cell at row 0, column 1 holds the priority of output index 1. The later edit sets it
        // back to 0, while indexes 0 and 1727 keep the 1 from the range.
        dialog.Grid()->item(0, 1)->setText("0");
        dialog.accept();
    }
    EXPECT_EQ(frame.m_outputPriorities[0], 1);
    EXPECT_EQ(frame.m_outputPriorities[1], 0);
    EXPECT_EQ(frame.m_outputPriorities[1727], 1);
}

TEST(KryDialogs, ConfigurationPageEditsItsModel)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame = KryFrame();
    CKryPageModel model;
    model.Load(frame);
    KryConfigWidget page(model, frame);
    page.Load();
    auto* advanced = Find<QGroupBox>(&page, "advancedGroup");
    EXPECT_TRUE(advanced->isHidden());
    EXPECT_FALSE(Find<QComboBox>(&page, "monitorTypeCombo")->isEnabled() &&
                 Find<QComboBox>(&page, "monitorCardCombo")->currentIndex() == 0);
    Find<QComboBox>(&page, "monitorTypeCombo")->setCurrentIndex(1);
    // Monitor type index 1 puts 16 in the outputs edit immediately.
    EXPECT_EQ(Find<QLineEdit>(&page, "monitorOutputsEdit")->text(), "16");
    EXPECT_EQ(frame.m_monitorOutputCount, 2) << "the frame takes the count when the page is stored";

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kKry60HzWarning);
    // Offset choice 7 raises the 60 Hz warning and fills the manual offset edit with 144.
    Find<QComboBox>(&page, "offsetChoiceCombo")->setCurrentIndex(7);
    EXPECT_EQ(Find<QLineEdit>(&page, "manualOffsetEdit")->text(), "144");

    Find<QCheckBox>(&page, "advancedCheck")->setChecked(true);
    EXPECT_FALSE(advanced->isHidden());
    Find<QPushButton>(&page, "newExceptionButton")->click();
    Find<QComboBox>(&page, "exceptionTypeCombo")->setCurrentIndex(5); // Force Output Standard
    Find<QComboBox>(&page, "exceptionValueCombo")->setCurrentIndex(2);
    Find<QLineEdit>(&page, "inputFromEdit")->setText("9");
    Find<QLineEdit>(&page, "inputToEdit")->setText("3");
    // A range from 9 down to 3 is refused with the scripted message; once the upper bound becomes
    // 12, the same button adds the row.
    prompts.Expect("The lower input range value must be less than upper.");
    Find<QPushButton>(&page, "exceptionOkButton")->click();
    Find<QLineEdit>(&page, "inputToEdit")->setText("12");
    Find<QPushButton>(&page, "exceptionOkButton")->click();
    auto* list = Find<QTableWidget>(&page, "exceptionList");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), "177");
    EXPECT_EQ(list->item(0, 2)->text(), "9-12");
    // With exceptions in the list the advanced settings stay shown.
    Find<QCheckBox>(&page, "advancedCheck")->setChecked(false);
    EXPECT_TRUE(Find<QCheckBox>(&page, "advancedCheck")->isChecked());
    // The page stores into the model and the model into the frame, in that order; the new
    // exception, type 25, ends the frame's list.
    page.Store();
    model.Store(frame);
    EXPECT_EQ(frame.m_audioExceptions.size(), 30u);
    EXPECT_EQ(frame.m_audioExceptions.back().m_type, 25);
}

// The older generation's router modes 0 to 15, so that mode 15 (the one with DD cards) is offered.
std::string KryV4Modes()
{
    std::string text = "[KRYV4Modes]\n";
    for (int mode = 0; mode <= 15; ++mode)
        text += std::to_string(mode) + "=Mode " + std::to_string(mode) + "\n";
    return text;
}

TEST(KryDialogs, RouteSettingsAndCroltLumoPages)
{
    daventor_test::ProfileSandbox sandbox;
    // The mode list is written to the profile before the page loads, so the router mode combo can
    // offer modes 0 to 15.
    sandbox.WriteProfile(KryV4Modes());
    CFrame frame = KryFrame();
    frame.m_kryMapMode = 15; // its DD cards have output slots to set up
    // The two slots start with different modes, so selecting both shows the -1 entry for values
    // that disagree.
    frame.m_krySlots[0][0].m_mode = 18;
    frame.m_krySlots[0][1].m_mode = 36;
    CKryRouteSettingsModel model;
    model.Load(frame);
    KryRouteSettingsWidget page(model, frame);
    page.Load();
    util::CTreeCtrlMultiSel* tree = page.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* frameItem = tree->topLevelItem(0);
    EXPECT_EQ(frameItem->child(31)->text(0), "OP Slot 32");
    EXPECT_TRUE(Find<QGroupBox>(&page, "outputGroup")->isHidden());
    tree->expandItem(frameItem);
    tree->ApplyClick(frameItem->child(0), Qt::NoModifier);
    tree->ApplyClick(frameItem->child(1), Qt::ControlModifier);
    EXPECT_FALSE(Find<QGroupBox>(&page, "outputGroup")->isHidden());
    auto* outputs = Find<QComboBox>(&page, "numberOfOutputsCombo");
    EXPECT_EQ(outputs->currentData().toInt(), -1);
    outputs->setCurrentIndex(outputs->findData(16));
    // setCurrentIndex alone does not emit activated, which the page acts on, so the test emits it.
    emit outputs->activated(outputs->currentIndex());
    EXPECT_EQ(model.outputSlots[0][0].m_mode, 16);
    EXPECT_EQ(model.outputSlots[0][1].m_mode, 16);
    EXPECT_EQ(outputs->findData(-1), -1); // they agree now
    // A Shift-click reaches the slots between; collapsing the frame leaves none selected and hides the controls.
    tree->ApplyClick(frameItem->child(4), Qt::ShiftModifier);
    // Five slots are selected and not all of them hold 16, so the -1 entry returns.
    EXPECT_EQ(tree->GetSelectedCount(), 5);
    EXPECT_EQ(outputs->currentData().toInt(), -1);
    tree->collapseItem(frameItem);
    EXPECT_EQ(tree->selectedItems().size(), 0);
    EXPECT_TRUE(Find<QGroupBox>(&page, "outputGroup")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(&page, "frameAddress2Edit")->isHidden());
    daventor_test::ScriptedFileChooser files;
    // The file chooser is scripted to cancel; only the request it received, with its initial name,
    // is checked.
    files.ExpectCancel();
    Find<QPushButton>(&page, "exportMapFileButton")->click();
    EXPECT_EQ(files.Requests().back().initialName, "FrameConfig");

    CKryCroltLumoModel lumo;
    lumo.Load(frame, 0);
    KryCroltLumoWidget lumoPage(lumo);
    lumoPage.Load();
    // The Crolt/Lumo page loaded from the same frame shows its first top label as unused and
    // disables bottom combo 9.
    EXPECT_EQ(Find<QLabel>(&lumoPage, "topLabel1")->text(), "Not Used");
    EXPECT_FALSE(Find<QComboBox>(&lumoPage, "bottomCombo9")->isEnabled());
}

TEST(KryDialogs, RouteSettingsShowTheSlotControlsOnlyWhereTheyApply)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile(KryV4Modes());
    CFrame frame = KryFrame();
    frame.m_kryMapMode = 15;
    CKryRouteSettingsModel model;
    model.Load(frame);
    KryRouteSettingsWidget page(model, frame);
    page.Load();
    // Shown so that isVisible, which also needs every parent visible, can be checked, unlike
    // isHidden in the test above.
    page.show();
    util::CTreeCtrlMultiSel* tree = page.Tree();
    auto* group = Find<QGroupBox>(&page, "outputGroup");
    auto* finLabel = Find<QLabel>(&page, "finTypeLabel");
    auto* finType = Find<QComboBox>(&page, "finTypeCombo");
    ASSERT_TRUE(group && finLabel && finType);
    ASSERT_TRUE(tree->isVisible());
    QTreeWidgetItem* frameItem = tree->topLevelItem(0);
    tree->expandItem(frameItem);
    tree->ApplyClick(frameItem->child(0), Qt::NoModifier);
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(finLabel->isVisible());
    EXPECT_TRUE(finType->isVisible());
    // A frame together with slots hides the slot controls, whichever was clicked first.
    tree->ApplyClick(frameItem, Qt::ControlModifier);
    EXPECT_FALSE(group->isVisible());
    tree->ApplyClick(frameItem, Qt::NoModifier);
    // The Shift range from the frame item to child 2 covers the frame and children 0 to 2, four
    // items in all.
    tree->ApplyClick(frameItem->child(2), Qt::ShiftModifier);
    EXPECT_EQ(tree->GetSelectedCount(), 4);
    EXPECT_FALSE(group->isVisible());
    tree->ApplyClick(frameItem->child(2), Qt::NoModifier);
    EXPECT_TRUE(group->isVisible());

    // An older-generation mode without DD cards has no slots to set up: the tree and the FIN type go, label too.
    auto* mode = Find<QComboBox>(&page, "routerModeCombo");
    // The mode is picked by its item data, and the model takes it at once.
    mode->setCurrentIndex(mode->findData(0));
    EXPECT_EQ(model.mode, 0);
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(finLabel->isVisible());
    EXPECT_FALSE(finType->isVisible());
    EXPECT_FALSE(group->isVisible());
    mode->setCurrentIndex(mode->findData(15));
    EXPECT_TRUE(tree->isVisible());
}

} // namespace
