/*
 * Tests ClassicKeyPageWidget by finding its child controls by object name, emitting their signals
 * directly and checking where the edits land. The fixture builds a CDaventorDoc with two in-use
 * levels and one Tamsel panel at 0x20. The first two tests create a CTamselPanel page, call
 * SetPanel and Open, build the widget and Load it, then read the page's fields. Edits reach the
 * panel record only after OnKillActive accepts and SaveToPanel runs. The last two tests reach the
 * same widget as the first tab of a PanelSheetDialog built from CPanelSheet::Build.
 */
#include "panels/ui/ClassicKeyPageWidget.h"

#include "../PanelsTestSupport.h"
#include "panels/PanelSheet.h"
#include "panels/TamselPanel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

using namespace panels;
using namespace panels_test;

namespace {

// Returns the first descendant of that type and name. A miss adds a non-fatal failure naming the
// object but still returns null, so callers that dereference the result check it with an ASSERT
// first.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct ClassicKeyPageWidgetTest : ::testing::Test
{
    ClassicKeyPageWidgetTest()
    {
        doc.SetRouterVersion(8.0f);
        // Mask 0b0101 puts levels in bits 0 and 2, so the level lists below show two entries.
        AddLevels(doc, 0b0101);
        AddNames(doc, 4, 3);
        panel = AddPanel(doc, "Tamsel", 0x20, "Desk");
        // Gives each of the 16 keys a second value of 1 before the page reads the record.
        for (int k = 0; k < 16; ++k)
            panel->keyValue2[static_cast<size_t>(k)] = 1;
        // Frees the panel's own address while its page is edited, as the panel list does while the
        // sheet runs.
        doc.ReleaseDeviceAddress(0x20);
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Declared after the sandbox and prompter, so the document is destroyed before them.
    CDaventorDoc doc;
    CPanel* panel = nullptr;
};

TEST_F(ClassicKeyPageWidgetTest, KeysControlsAndDefaultsReachTheRecordOnSave)
{
    CTamselPanel page(&doc);
    page.SetPanel(panel);
    page.Open();
    ClassicKeyPageWidget widget(page, nullptr);
    widget.Load();

    auto* key0 = Find<CColorButton>(&widget, "key0");
    auto* key1 = Find<CColorButton>(&widget, "key1");
    auto* sources = Find<QComboBox>(&widget, "sourceCombo");
    ASSERT_TRUE(key0 && key1 && sources);
    // Pressing 'S' on key0 and then key1 leaves only key1 pushed and teal, so the key-specific
    // controls now follow key1.
    emit key0->keyPressed(key0, 'S');
    emit key1->keyPressed(key1, 'S');
    EXPECT_EQ(key1->GetBkColor(), QColor(0, 128, 128));
    EXPECT_EQ(key1->GetPushedState(), 1);
    EXPECT_EQ(key0->GetPushedState(), 0);
    EXPECT_TRUE(sources->isVisibleTo(&widget));
    EXPECT_EQ(sources->currentIndex(), 1);
    // The choice goes to the pushed key, key1, as keyValue 3.
    emit sources->activated(3);
    EXPECT_EQ(page.keyButtons[1].keyValue, 3);

    auto* type = Find<QComboBox>(&widget, "keyTypeCombo");
    ASSERT_EQ(type->count(), 90);
    // Focusing key0 retargets the type combo. Type 12 swaps the source combo for a two-entry level
    // combo.
    emit key0->keySetFocus(key0);
    type->setCurrentIndex(12);
    emit type->activated(12);
    auto* levels = Find<QComboBox>(&widget, "levelCombo");
    EXPECT_TRUE(levels->isVisibleTo(&widget));
    EXPECT_EQ(levels->count(), 2);
    EXPECT_FALSE(sources->isVisibleTo(&widget));

    // Levels not in use keep their bits in the default mask.
    auto* defaultLevels = Find<QListWidget>(&widget, "defaultLevelsList");
    ASSERT_EQ(defaultLevels->count(), 2);
    // Worked case: mask 0b1010 holds bits 1 and 3, neither of them an in-use level. Selecting item
    // 1 (level bit 2) and storing gives 0b1010 | 0b0100 = 0b1110.
    page.levelMask = 0b1010;
    widget.Load();
    defaultLevels->item(1)->setSelected(true);
    Find<QLineEdit>(&widget, "nameEdit")->setText("Studio");
    widget.Store();
    EXPECT_EQ(page.levelMask, 0b1110);

    // OnKillActive must accept before SaveToPanel copies the page's name, key type, key value and
    // level mask into the record.
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->name, "Studio");
    EXPECT_EQ(panel->keyType[0], 12);
    EXPECT_EQ(panel->keyValue[1], 3);
    EXPECT_EQ(panel->subpanelLevels[0], 0b1110);
}

TEST_F(ClassicKeyPageWidgetTest, MenuLegendAndMenuChoiceGoThroughThePage)
{
    // Key 0 is set to type 14 with value 1 before the page opens, so it starts as a menu key and
    // the legend edit drives the menu names.
    panel->keyType[0] = 14;
    panel->keyValue[0] = 1;
    CTamselPanel page(&doc);
    page.SetPanel(panel);
    page.Open();
    ClassicKeyPageWidget widget(page, nullptr);
    widget.Load();

    auto* legend = Find<QPlainTextEdit>(&widget, "legendEdit");
    auto* configure = Find<QComboBox>(&widget, "configureMenuCombo");
    ASSERT_TRUE(legend && configure);
    // Typing a legend renames entry 1 in both menu combos, shown as menu number 02.
    legend->setPlainText("NEWS");
    EXPECT_EQ(configure->itemText(1), "02: NEWS");
    EXPECT_EQ(Find<QComboBox>(&widget, "menuCombo")->itemText(1), "Menu 02: NEWS");

    // Choosing configure entry 1 shows that menu on the page. The by-menu check and paste stay
    // disabled until Copy fills the clipboard.
    emit configure->activated(1);
    EXPECT_EQ(page.shownMenu, 1);
    EXPECT_FALSE(Find<QCheckBox>(&widget, "keyChangedByMenuCheck")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(&widget, "pasteMenuButton")->isEnabled());
    Find<QPushButton>(&widget, "copyMenuButton")->click();
    EXPECT_TRUE(Find<QPushButton>(&widget, "pasteMenuButton")->isEnabled());
}

TEST_F(ClassicKeyPageWidgetTest, TheSheetWindowShowsThePage)
{
    CPanelSheet sheet(&doc, "Tamsel", panel->address, true);
    ASSERT_TRUE(sheet.Build(*panel, true));
    PanelSheetDialog dialog(sheet, nullptr);
    QWidget* page = dialog.Tabs()->widget(0);
    EXPECT_NE(dynamic_cast<ClassicKeyPageWidget*>(page), nullptr);
    EXPECT_EQ(dialog.Tabs()->tabText(0), "Key Definition");
}

TEST_F(ClassicKeyPageWidgetTest, EveryClassicModelOpensItsKeyPageFromThePanelSheet)
{
    // Pre-increment gives the ten models addresses 0x41 to 0x4A.
    int address = 0x40;
    for (const char* model :
         {"Brenik", "BrenikA", "Ivrel", "Jastel", "Lurrin", "JastelA", "LurrinA", "Kemrow", "Dorrin", "CalvitA"}) {
        CPanel* record = AddPanel(doc, model, ++address, "Desk");
        doc.ReleaseDeviceAddress(address); // as the panel list does while the sheet runs
        // Cancel runs first, so the record still reads "Desk" then. Only the accepted pass
        // followed by SaveToPanel writes "Studio".
        for (bool ok : {false, true}) {
            CPanelSheet sheet(&doc, model, record->address, true);
            ASSERT_TRUE(sheet.Build(*record, true)) << model;
            PanelSheetDialog dialog(sheet, nullptr);
            auto* page = dynamic_cast<ClassicKeyPageWidget*>(dialog.Tabs()->widget(0));
            ASSERT_NE(page, nullptr) << model;
            // Every model's page fits the smallest screen the program supports.
            EXPECT_LE(page->minimumSizeHint().width(), 1366) << model;
            EXPECT_LE(page->minimumSizeHint().height(), 700) << model;
            auto* type = Find<QComboBox>(page, "keyTypeCombo");
            ASSERT_GT(type->count(), 3) << model;
            auto* key1 = Find<CColorButton>(page, "key1");
            // Focuses a key before the name edit, so both are edited when the dialog closes.
            emit key1->keySetFocus(key1);
            Find<QLineEdit>(page, "nameEdit")->setText("Studio");
            if (ok) {
                dialog.accept();
                ASSERT_EQ(dialog.result(), QDialog::Accepted) << model;
                sheet.SaveToPanel();
            } else {
                dialog.reject();
            }
            EXPECT_EQ(record->name, ok ? "Studio" : "Desk") << model;
        }
    }
}

} // namespace
