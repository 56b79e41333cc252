/*
 * Tests the panel windows: PanelSheetDialog pages (properties, joystick, other settings, LCD and
 * the key type section), PanelListDialog's new, copy, edit, delete and file buttons,
 * NewPanelDialog, and CPanel::Edit. Most sheet tests add a panel record and free its address as
 * the panel list does. They then build a CPanelSheet, wrap it in a dialog and switch tabs. They
 * drive controls found by object name, then accept and call SaveToPanel before checking the
 * record. The fixture writes the catalogue profile and sets levels 0b1011 (bits 0, 1 and 3) with
 * names.
 */
#include "panels/ui/PanelWindows.h"
#include "epanels/ui/LcdButtonView.h"

#include "../PanelsTestSupport.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "panels/EJoystick.h"
#include "panels/PanelFiles.h"
#include "panels/PanelProperty.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

using namespace panels;
using namespace panels_test;

namespace {

// Returns the named descendant of that type. A miss is reported but the pointer is still returned,
// so an unchecked null would crash the test.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct PanelWindowsTest : ::testing::Test
{
    PanelWindowsTest()
    {
        sandbox.WriteProfile(kCatalogue);
        AddLevels(doc, 0b1011);
        AddNames(doc, 3, 3);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(PanelWindowsTest, PropertiesPageShowsOverrideAndClearingItBringsBackTheProtocolDefaults)
{
    // Router version 7, interface 1 and baud index 2 make this Nestra show its override on the
    // Properties page. The second Nestra at 0x21 is why Next is enabled and Previous is not.
    doc.SetRouterVersion(7.0f);
    CPanel* panel = AddPanel(doc, "Nestra", 0x20);
    panel->typeCode = 12;
    panel->computerInterface = 1;
    panel->baudRate = 2;
    AddPanel(doc, "Nestra", 0x21);
    // As CPanel::Edit runs the sheet: the panel's own address is free meanwhile.
    doc.ReleaseDeviceAddress(panel->address);
    CPanelSheet sheet(&doc, SheetCaption(*panel), panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->count(), 2);
    EXPECT_EQ(dialog.Tabs()->tabText(1), "Properties");
    dialog.Tabs()->setCurrentIndex(1);

    auto* override = Find<QCheckBox>(&dialog, "overrideDefaultCheck");
    auto* baud = Find<QComboBox>(&dialog, "baudRateCombo");
    EXPECT_TRUE(override->isChecked());
    EXPECT_TRUE(baud->isEnabled());
    EXPECT_EQ(baud->currentText(), "1200");
    EXPECT_EQ(Find<QComboBox>(&dialog, "protocolCombo")->currentText(), "-1  Alpha");
    EXPECT_EQ(Find<QLabel>(&dialog, "byteLabel3")->text(), "Protocol");
    EXPECT_FALSE(Find<QPushButton>(&dialog, "prevPanelButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(&dialog, "nextPanelButton")->isEnabled());

    // Unchecking the override disables the baud combo and loads the protocol defaults: 9600 baud
    // and 5 in the first byte.
    override->click();
    EXPECT_FALSE(baud->isEnabled());
    EXPECT_EQ(baud->currentText(), "9600");
    EXPECT_EQ(Find<QLineEdit>(&dialog, "byteEdit0")->text(), "5");

    // An empty byte field is stored as 255, here in systemDataBytes[11]. Next closes the dialog as
    // accepted with end code 9.
    Find<QLineEdit>(&dialog, "byteEdit15")->setText("");
    Find<QPushButton>(&dialog, "nextPanelButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.endCode, 9);
    sheet.SaveToPanel();
    EXPECT_EQ(panel->baudRate, 5);
    EXPECT_EQ(panel->systemDataBytes[11], 255);
}

TEST_F(PanelWindowsTest, WalkRefusedByAPageLeavesTheSheetOpenAsAPlainOk)
{
    CPanel* panel = AddPanel(doc, "Jastel", 0x20);
    doc.ReleaseDeviceAddress(panel->address); // as the panel list does while the sheet runs
    AddPanel(doc, "Jastel", 0x10);
    // Advanced User in the profile makes the panel type editable. It is written before Build so
    // the sheet reads it.
    sandbox.WriteProfile(std::string(kCatalogue) + "[Default]\nAdvanced User=1\n");
    CPanelSheet sheet(&doc, "x", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    dialog.Tabs()->setCurrentIndex(1); // Properties, after the key page
    auto* type = Find<QLineEdit>(&dialog, "panelTypeEdit");
    EXPECT_FALSE(type->isReadOnly());
    // "abc" fails the integer check with a scripted prompt. The Previous walk is refused, and the
    // dialog is not accepted and ends with code 7.
    type->setText("abc");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Please enter an integer.");
    Find<QPushButton>(&dialog, "prevPanelButton")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.endCode, 7);
}

TEST_F(PanelWindowsTest, JoystickPageListsInUseLevelsAndKeepsAnUnknownSource)
{
    CPanel* panel = AddPanel(doc, "JastelE", 0x30);
    panel->typeCode = 34;
    // A source of 7 matches no combo entry, so the combo shows -1 and the saved value stays 7.
    panel->jsSrc[0] = 7; // beyond the three sources
    panel->jsLevel[1] = 0b1000;
    doc.ReleaseDeviceAddress(panel->address); // as CPanel::Edit does while the sheet runs
    CPanelSheet sheet(&doc, "x", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->tabText(0), "Key Definition");
    dialog.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(dialog.Tabs()->tabText(1), "Joystick");
    // With in-use levels at bits 0, 1 and 3, the list has three rows and row 2 is L4. jsLevel
    // 0b1000 selects it, and also selecting row 0 saves 0b1001.
    auto* levels = Find<QListWidget>(&dialog, "levelList2");
    ASSERT_EQ(levels->count(), 3);
    EXPECT_EQ(levels->item(2)->text(), "L4");
    EXPECT_TRUE(levels->item(2)->isSelected());
    EXPECT_EQ(Find<QComboBox>(&dialog, "sourceCombo1")->currentIndex(), -1);
    levels->item(0)->setSelected(true);
    // Combos are numbered from 1 and the arrays from 0, so modeCombo3 writes jsMode[2].
    Find<QComboBox>(&dialog, "modeCombo3")->setCurrentIndex(2);
    dialog.accept();
    sheet.SaveToPanel();
    EXPECT_EQ(panel->jsLevel[1], 0b1001);
    EXPECT_EQ(panel->jsSrc[0], 7);
    EXPECT_EQ(panel->jsMode[2], 2);
}

TEST_F(PanelWindowsTest, ListWindowRunsNewCopyEditAndDelete)
{
    doc.SetRouterVersion(8.0f);
    AddPanel(doc, "Jastel", 0x12, "Desk");
    PanelListDialog dialog(doc, nullptr);
    // The three hooks replace the modal runs. The chooser picks type 1, and the sheet is accepted
    // only if its caption matches the new Brenik panel.
    dialog.runChooser = [](CNewPanel& chooser) {
        chooser.OnInitDialog();
        chooser.OnSelChangeType(1); // Brenik
        return true;
    };
    int sheets = 0;
    dialog.runSheet = [&sheets](CPanelSheet& sheet) {
        ++sheets;
        return sheet.Caption() == "Brenik Brenik panel";
    };
    std::vector<std::string> edited;
    dialog.editPanel = [&edited](CPanel& panel) {
        edited.push_back(panel.name);
        // The edit hook just records the panel name; the returned 7 is not checked here.
        return 7;
    };
    auto* list = Find<QListWidget>(&dialog, "panelList");
    auto* count = Find<QLabel>(&dialog, "countLabel");
    ASSERT_EQ(list->count(), 1);
    // Columns are padded and tab-separated, with the address in hex.
    EXPECT_EQ(list->item(0)->text(), "Jastel         \tDesk                \t0x12");

    Find<QPushButton>(&dialog, "newButton")->click();
    EXPECT_EQ(sheets, 1);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(list->currentRow(), 0) << "the new panel took 0x10, the first free address from 16";
    EXPECT_TRUE(list->item(0)->text().startsWith("Brenik"));

    // The copy takes 0x11, the next free address, and sorts into row 1 ahead of Desk at 0x12.
    Find<QPushButton>(&dialog, "copyButton")->click();
    EXPECT_EQ(count->text(), "3");
    EXPECT_TRUE(list->item(1)->text().endsWith("0x11"));

    list->setCurrentRow(2);
    Find<QPushButton>(&dialog, "editButton")->click();
    EXPECT_EQ(edited, std::vector<std::string>{"Desk"});

    // Deleting row 0 removes the new panel at 0x10 and frees its address.
    list->setCurrentRow(0);
    Find<QPushButton>(&dialog, "deleteButton")->click();
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(doc.Panels().size(), 2u);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x10));
}

TEST_F(PanelWindowsTest, NewPanelDialogListsTheModels)
{
    // At router version 8 the chooser offers seven models. Picking a row sets chooser.modelIndex
    // straight away.
    doc.SetRouterVersion(8.0f);
    CNewPanel chooser(doc);
    NewPanelDialog dialog(chooser, nullptr);
    auto* types = Find<QComboBox>(&dialog, "panelTypeCombo");
    ASSERT_EQ(types->count(), 7);
    EXPECT_EQ(types->itemText(3), "NESTRA-SECTION Nestra panel");
    types->setCurrentIndex(3);
    EXPECT_EQ(chooser.modelIndex, 3);
}

TEST_F(PanelWindowsTest, SheetWindowOpensNothingForAModelWithoutASheet)
{
    CPanel panel;
    panel.model = "Drevis-MCS";
    // Edit returns 0 when the model has no sheet.
    EXPECT_EQ(panel.Edit(&doc, EditPanelInSheetWindow), 0) << "a model without a sheet opens nothing";
}

} // namespace

namespace {

TEST_F(PanelWindowsTest, OtherSettingsPageShowsTheOptionsAndTheirRules)
{
    doc.SetRouterVersion(8.0f);
    CPanel* panel = AddPanel(doc, "Jastel", 0x20);
    doc.ReleaseDeviceAddress(panel->address);
    panel->frameUse = 12;
    // The known TallySalvos line sets its check box. The unknown Foo line goes to the
    // extra-settings edit, one per line with a trailing newline.
    panel->optionLines = {"TallySalvos=1", "Foo=2"};
    CPanelSheet sheet(&doc, "x", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->tabText(2), "Other Settings");
    dialog.Tabs()->setCurrentIndex(2);
    auto* status = Find<QComboBox>(&dialog, "statusDisplayCombo");
    // With frameUse 12 the status display combo is disabled with no selection, and the copy box is
    // disabled.
    EXPECT_FALSE(status->isEnabled());
    EXPECT_EQ(status->currentIndex(), -1);
    EXPECT_FALSE(Find<QCheckBox>(&dialog, "destCopyCheck")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(&dialog, "tallySalvosCheck")->isChecked());
    auto* extra = Find<QPlainTextEdit>(&dialog, "extraSettingsEdit");
    EXPECT_EQ(extra->toPlainText(), "Foo=2\n");
    extra->setPlainText("Foo=3\nBar=4");
    dialog.accept();
    sheet.SaveToPanel();
    // On save the known option line comes first, followed by the edited extra lines in their
    // order.
    EXPECT_EQ(panel->optionLines, (std::vector<std::string>{"TallySalvos=1", "Foo=3", "Bar=4"}));
}

} // namespace

namespace {

TEST_F(PanelWindowsTest, LcdPageRefusesOrangeForAnOffState)
{
    CPanel* panel = AddPanel(doc, "TamselE", 0x20);
    panel->typeCode = 24;
    panel->frameUse = 26;
    // Clears all LCD colours, then sets only entry 1 before the sheet reads the record.
    panel->lcdColours = {};
    panel->lcdColours[1] = 204;
    doc.ReleaseDeviceAddress(panel->address);
    CPanelSheet sheet(&doc, "x", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->tabText(0), "Key Definition");
    dialog.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(dialog.Tabs()->tabText(1), "LCD Properties");
    auto* keyTypes = Find<QComboBox>(&dialog, "keyTypeCombo");
    auto* colours = Find<QComboBox>(&dialog, "colourCombo");
    EXPECT_EQ(colours->count(), 9);
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "rgbValueEdit")->isVisibleTo(&dialog));
    daventor_test::ScriptedPrompter prompts;
    // Choosing Orange (entry 8) for key type 0 brings up the scripted prompt and puts the combo
    // back to entry 0.
    prompts.Expect("Orange is not valid as Off state colour");
    colours->setCurrentIndex(8);
    emit colours->activated(8);
    EXPECT_EQ(colours->currentIndex(), 0);
    // For key type 1 the combo shows Red, and Orange is accepted, renaming colourName1. The save
    // stores 255 in lcdColours[1].
    keyTypes->setCurrentIndex(1);
    EXPECT_EQ(colours->currentText(), "Red");
    colours->setCurrentIndex(8);
    emit colours->activated(8);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "colourName1")->text(), "Orange");
    dialog.accept();
    sheet.SaveToPanel();
    EXPECT_EQ(panel->lcdColours[1], 255);
}

} // namespace

namespace {

TEST_F(PanelWindowsTest, KeyTypeSectionOfAnLcdPanelCustomisesTheChosenType)
{
    doc.SetRouterVersion(8.0f);
    CPanel* panel = AddPanel(doc, "Tamsel", 0x20);
    // Type 14 with frameUse 29 on router version 8 adds the key type group to the Other Settings
    // page, here tab 3.
    panel->typeCode = 14;
    panel->frameUse = 29;
    doc.ReleaseDeviceAddress(panel->address); // as the panel list does while the sheet runs
    CPanelSheet sheet(&doc, "x", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    // The key page comes first; its controls share some names, so the search starts at the page.
    ASSERT_EQ(dialog.Tabs()->tabText(3), "Other Settings");
    dialog.Tabs()->setCurrentIndex(3);
    QWidget* page = dialog.Tabs()->widget(3);
    EXPECT_TRUE(Find<QGroupBox>(page, "keyTypeGroup")->isVisibleTo(&dialog));
    auto* keyTypes = Find<QComboBox>(page, "keyTypeCombo");
    auto* position = Find<QComboBox>(page, "positionCombo");
    // Type 20 disables the legend. Position 2 checks invert and draws the text on the label line
    // of the preview.
    keyTypes->setCurrentIndex(20);
    emit keyTypes->activated(20);
    EXPECT_FALSE(Find<QLineEdit>(page, "legendEdit")->isEnabled());
    position->setCurrentIndex(2);
    emit position->activated(2);
    EXPECT_TRUE(Find<QCheckBox>(page, "invertCheck")->isChecked());
    EXPECT_EQ(keyTypes->itemText(20), "> System Salvo");
    const auto& preview = Find<CLcdButtonView>(page, "lcdPreview")->Grid();
    EXPECT_EQ(preview.DrawnLabel(), "LABEL");
    EXPECT_EQ(preview.Text().substr(0, 5), "SALVO");
    EXPECT_EQ(preview.GetMode() & 3, 2); // text at the bottom: the label line
    dialog.accept();
    sheet.SaveToPanel();
    // The key type choice is saved in lcdModeText.
    EXPECT_EQ(panel->lcdModeText, "[20,46]");

    // A plain Jastel with frameUse 12 has Other Settings at tab 2, and there the key type group
    // stays hidden.
    CPanel* plain = AddPanel(doc, "Jastel", 0x22);
    plain->frameUse = 12;
    doc.ReleaseDeviceAddress(plain->address);
    CPanelSheet other(&doc, "x", plain->address, true);
    ASSERT_TRUE(other.Build(*plain, true));
    PanelSheetDialog second(other, nullptr);
    second.Tabs()->setCurrentIndex(2);
    EXPECT_FALSE(Find<QGroupBox>(second.Tabs()->widget(2), "keyTypeGroup")->isVisibleTo(&second));
}

} // namespace

namespace {

// The document's host stands for the main window: it counts the wait cursor's turns.
struct WaitCountingHost : DocumentHost
{
    void UpdateMenuStates(const MenuState&) override {}
    void UpdateButtonStates() override {}
    void AddToRecentFileList(const std::string&) override {}
    void BeginWaitCursor() override { ++begun; }
    void EndWaitCursor() override { ++ended; }
    // Incremented by each begin and end call, so a test can check that they pair up.
    int begun = 0;
    int ended = 0;
};

// Same round trip as the file window test, with the wait cursor counted through the host. Export
// makes one begin and one end, and import must leave the counts equal.
TEST_F(PanelWindowsTest, ExportedPanelComesBackThroughTheImportButton)
{
    daventor_test::TempDir dir;
    WaitCountingHost host;
    doc.SetHost(&host);
    CPanel* panel = AddPanel(doc, "JastelE", 0x20, "Desk");
    panel->typeCode = 34;
    panel->frameUse = 40;
    panel->description = "Studio";
    panel->keyValue[3] = 7;
    const std::string stored = WritePanelFileBytes(doc, *panel);
    PanelListDialog dialog(doc, nullptr);
    for (const char* name : {"exportButton", "importButton", "ftpExportButton"})
        EXPECT_TRUE(Find<QPushButton>(&dialog, name)->isEnabled()) << name;

    auto* list = Find<QListWidget>(&dialog, "panelList");
    list->setCurrentRow(0);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("desk.pan")).ExpectFile(dir.File("desk.pan"));
    Find<QPushButton>(&dialog, "exportButton")->click();
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1); // the wait cursor is gone again
    Find<QPushButton>(&dialog, "importButton")->click();
    EXPECT_EQ(host.ended, host.begun);
    // The host is a local and the document outlives it, so the pointer is cleared first.
    doc.SetHost(nullptr);

    ASSERT_EQ(doc.Panels().size(), 2u);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(Find<QLabel>(&dialog, "countLabel")->text(), "2");
    CPanel& imported = *doc.Panels().back();
    EXPECT_EQ(imported.name, "Desk");
    // The original keeps 0x20, so the import takes 16. The address is set to 0x20 only to compare
    // bytes, then restored.
    EXPECT_EQ(imported.address, 16);
    imported.address = 0x20;
    EXPECT_EQ(WritePanelFileBytes(doc, imported), stored);
    imported.address = 16;
    EXPECT_EQ(list->currentRow(), 0); // the new line, at address 16, is selected
}

} // namespace
