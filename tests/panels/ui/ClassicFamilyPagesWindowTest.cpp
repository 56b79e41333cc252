/*
 * Window tests for the classic-family key pages shown through ClassicKeyPageWidget. A page is made
 * for a model, given a panel and opened, and then the widget loads it; controls are found by
 * object name. Signals emitted on the key buttons stand in for focus and clicks, and SaveToPanel
 * writes the page back to the record. Each test holds its own sandboxed profile and scripted
 * prompter. AddPanel claims each panel's address, and it is released before a page opens, as the
 * record's own edit road does.
 */
#include "panels/ui/ClassicKeyPageWidget.h"

#include "../PanelsTestSupport.h"
#include "panels/ElbricPanel.h"
#include "panels/IvrelPanel.h"
#include "panels/KemrowPanel.h"
#include "panels/KeyTypes.h"
#include "panels/MorvelPanel.h"
#include "panels/OlbrinPanel.h"
#include "panels/PanelSheet.h"
#include "panels/TevrinPanel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"
#include "util/ui/KeyTypeCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>

#include <gtest/gtest.h>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

using namespace panels;
using namespace panels_test;

namespace {

// Each model of these families opens its key page from the panel sheet; Cancel leaves the record as it was and
// OK writes what was typed.
TEST(ClassicFamilyPagesWindowTest, EachModelOpensItsKeyPageFromTheSheet)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    AddLevels(doc, 0b0101);
    AddNames(doc, 4, 3);
    const char* models[] = {"Elbric-32", "Elbric-24", "Elbric-48", "Morvel", "Nestra",
                            "Olbrin",    "Tevrin",    "Pelwin",    "Rendal", "Sorvin"};
    int address = 0x20;
    for (const char* model : models) {
        // Each model gets the next address, so no two panels claim the same one.
        CPanel* panel = AddPanel(doc, model, address++, "Before");
        panel->keyCount = 40;
        panel->keyType[1] = 13;
        for (bool ok : {false, true}) {
            // The record's own edit road: its address is free while the sheet runs.
            const PanelEditor editor = [&](CPanel& edited, CDaventorDoc* editedDoc) {
                return EditPanelWithSheet(edited, editedDoc, [&](CPanelSheet& sheet) {
                    PanelSheetDialog dialog(sheet, nullptr);
                    // The first tab of the sheet dialog must be the classic key page, captioned
                    // "Key Definition".
                    auto* keys = dynamic_cast<ClassicKeyPageWidget*>(dialog.Tabs()->widget(0));
                    EXPECT_NE(keys, nullptr) << model;
                    EXPECT_EQ(dialog.Tabs()->tabText(0), "Key Definition") << model;
                    if (!keys) return false;
                    // The whole dialog must fit a 1366 by 768 screen.
                    const QSize size = dialog.sizeHint();
                    EXPECT_LE(size.width(), 1366) << model;
                    EXPECT_LE(size.height(), 768) << model;
                    auto* name = keys->findChild<QLineEdit*>("nameEdit");
                    EXPECT_NE(name, nullptr) << model;
                    if (name) name->setText("After");
                    auto* key0 = keys->findChild<CColorButton*>("key0");
                    // A key press on the first key goes through the page as well; only the name is
                    // checked afterwards.
                    if (key0) emit key0->keyPressed(key0, 'N');
                    if (ok)
                        dialog.accept();
                    else
                        dialog.reject();
                    // The callback's result tells the sheet whether to save, so reject leaves the
                    // record as it was.
                    return dialog.result() == QDialog::Accepted;
                });
            };
            const int end = panel->Edit(&doc, editor);
            // OK ends with kEndOk and Cancel with 0.
            EXPECT_EQ(end, ok ? CPanelSheet::kEndOk : 0) << model;
            EXPECT_EQ(panel->name, ok ? "After" : "Before") << model;
            // On both roads the panel's address is claimed again once the edit ends.
            EXPECT_FALSE(doc.IsDeviceAddressFree(panel->address)) << model;
        }
    }
}

// A page of one model opened on a panel of the document, and its window.
struct FamilyWindowTest : ::testing::Test
{
    FamilyWindowTest()
    {
        AddLevels(doc, 0b0101);
        AddNames(doc, 4, 3);
    }
    // The widget is built over *page, so it is destroyed before page is replaced.
    template <class Page, class... Args> ClassicKeyPageWidget& Show(const std::string& model, Args... args)
    {
        widget.reset();
        // Each call adds a new panel at 0x20 plus the panel count (0x20, then 0x21), so its
        // address never clashes with one already claimed.
        panel = AddPanel(doc, model, 0x20 + static_cast<int>(doc.Panels().size()));
        // Stored codes go in before the page opens, so the page loads them.
        for (const auto& [slot, code] : codes)
            panel->keyType[static_cast<size_t>(slot)] = code;
        doc.ReleaseDeviceAddress(panel->address);
        page = std::make_unique<Page>(&doc, args...);
        // keyCount comes from the page's descriptor, so the record has as many keys as the window
        // shows.
        panel->keyCount = page->Descriptor().keys;
        page->SetPanel(panel);
        page->Open();
        widget = std::make_unique<ClassicKeyPageWidget>(*page, nullptr);
        widget->Load();
        return *widget;
    }
    template <class T> T* Find(const char* name)
    {
        // A missing control fails the test but returns null, so callers still assert before using
        // it.
        T* found = widget->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    CColorButton* Key(int k) { return Find<CColorButton>(("key" + std::to_string(k)).c_str()); }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CPanel* panel = nullptr;
    // Set before Show; each pair gives a key slot and the code stored there.
    std::vector<std::pair<int, int>> codes; // slot, stored code
    std::unique_ptr<CClassicKeyPage> page;
    std::unique_ptr<ClassicKeyPageWidget> widget;
};

// With "ComboSort" 1 and "ComboColours" on, the Tevrin key-type list puts "Not used" first, then its colour
// groups in table order, each by name; a row chosen gives its own type whatever its place.
TEST_F(FamilyWindowTest, TevrinTypeListIsGroupedByColour)
{
    // The profile is written before Show so that the combo reads these settings when it fills.
    sandbox.WriteProfile("[Default]\nComboSort=1\nComboColours=1\n");
    codes = {{0, 13}, {2, 17}};
    Show<CTevrinPanel>("Tevrin");
    auto* type = Find<QComboBox>("keyTypeCombo");
    ASSERT_TRUE(type);
    ASSERT_EQ(type->count(), 39);
    const char* order[] = {
        "Not used ",
        // group 4
        "Chop Source", "Current Source/Preset toggle mode", "Next source", "Previous source", "Source Key",
        "Source Scroll",
        // group 3
        "Destination Key", "Destination Scroll", "Destination Shift Key", "Next Destination", "Previous Destination",
        // group 1
        "Level 1 enable", "Level 2 enable", "Level 3 enable", "Level 4 enable", "Level 5 enable", "Level 6 enable",
        "Level 7 enable", "Level 8 enable",
        // group 2
        "Clear Preset", "Destination Take", "Preset append string", "Preset clear+add string",
        "Preset delete last character", "Preset, clear+add string 1 or add string 2       (Ordel Only)",
        "Preset, clear+add string or add character", "Source Preset Key", "Take Preset",
        // group 5, then group 0
        "Destination Lock", "Panel Lock", "System Destination Lock", "Destination Mode"};
    // Only the first 33 of the 39 rows are checked here; the last row is "Salvo Key".
    for (int row = 0; row < static_cast<int>(std::size(order)); ++row)
        EXPECT_EQ(type->itemText(row), order[row]) << row;
    EXPECT_EQ(type->itemText(type->count() - 1), "Salvo Key");
    // Key 0 holds code 13, which shows as "Take Preset".
    EXPECT_EQ(type->currentText(), "Take Preset"); // key 0
    auto* coloured = qobject_cast<CKeyTypeCombo*>(type);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->ItemColour(1), CKeyTypeCombo::TableColour(0));
    EXPECT_EQ(coloured->ItemColour(type->findText("Panel Lock")), CKeyTypeCombo::TableColour(4));

    CColorButton* key5 = Key(5);
    emit key5->keySetFocus(key5);
    const int row = type->findText("Source Key");
    // Choosing the "Source Key" row for key 5 stores code 32, so a row maps to its type whatever
    // its sorted place.
    emit type->activated(row);
    EXPECT_EQ(page->CodeOf(page->keyButtons[5].keyType), 32);
    EXPECT_EQ(type->currentIndex(), row);
    CColorButton* key2 = Key(2);
    emit key2->keySetFocus(key2);
    // Key 2 holds code 17, which shows as "Panel Lock".
    EXPECT_EQ(type->currentText(), "Panel Lock");
}

// A stored Olbrin code 58 shows no item in the key-type list; the Kemrow and Olbrin "Auto Legend" check waits for a
// key to take the focus.
TEST_F(FamilyWindowTest, OlbrinUnlistedCodeAndAutoLegendWaitingForAKey)
{
    codes = {{1, 58}};
    Show<COlbrinPanel>("Olbrin");
    auto* type = Find<QComboBox>("keyTypeCombo");
    auto* autoLegend = Find<QCheckBox>("autoLegendCheck");
    ASSERT_TRUE(type && autoLegend);
    // Code 58 is stored on key 1 but is not among the 44 rows.
    EXPECT_EQ(type->count(), 44);
    EXPECT_FALSE(autoLegend->isEnabled());
    EXPECT_TRUE(autoLegend->isChecked());
    CColorButton* key1 = Key(1);
    emit key1->keySetFocus(key1);
    // When key 1 takes the focus no row is selected (index -1), while the source list stays
    // visible and the check becomes enabled.
    EXPECT_EQ(type->currentIndex(), -1);
    EXPECT_TRUE(Find<QComboBox>("sourceCombo")->isVisibleTo(widget.get()));
    EXPECT_TRUE(autoLegend->isEnabled());

    // Show replaces the widget and page, and adds a second panel for the Kemrow page, which takes
    // its model name.
    Show<CKemrowPanel>("Kemrow", std::string("Kemrow"));
    auto* kemrowCheck = Find<QCheckBox>("autoLegendCheck");
    EXPECT_FALSE(kemrowCheck->isEnabled());
    CColorButton* key0 = Key(0);
    emit key0->keySetFocus(key0);
    EXPECT_TRUE(kemrowCheck->isEnabled());
}

// The Morvel preview levels are a multiple-selection list that reaches the page.
TEST_F(FamilyWindowTest, MorvelPreviewLevelsAreAMultipleSelectionList)
{
    Show<CMorvelPanel>("Morvel");
    auto* list = Find<QListWidget>("previewLevelsList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    // Levels 0b0101 put L1 and L3 in use, so the list holds two items and item 1 is L3.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "L3");
    list->item(0)->setSelected(false);
    list->item(1)->setSelected(true);
    auto& morvel = static_cast<CMorvelPanel&>(*page);
    // Selecting only L3 sets bit 2 (0x04) and clears bit 0 in the page's mask before anything is
    // saved.
    EXPECT_EQ(morvel.previewLevelMask & 0x05, 0x04);
    page->SaveToPanel();
    EXPECT_EQ(panel->previewLevels[0] & 0x05, 0x04);
}

// The Ivrel window boxes: each window's mode box shows while that window is chosen.
TEST_F(FamilyWindowTest, IvrelShowsTheChosenWindowsBoxes)
{
    codes = {{3, 60}};
    Show<CIvrelPanel>("Ivrel");
    auto* window = Find<QComboBox>("windowCombo");
    auto* mode1 = Find<QComboBox>("window1ModeCombo");
    auto* mode2 = Find<QComboBox>("window2ModeCombo");
    auto* sub2 = Find<QComboBox>("window2SubPanelCombo");
    ASSERT_TRUE(window && mode1 && mode2 && sub2);
    EXPECT_TRUE(mode1->isVisibleTo(widget.get()));
    EXPECT_FALSE(mode2->isVisibleTo(widget.get()));
    // Choosing window index 1 hides the first window's mode box and shows the second's mode and
    // sub-panel boxes.
    emit window->activated(1);
    EXPECT_FALSE(mode1->isVisibleTo(widget.get()));
    EXPECT_TRUE(mode2->isVisibleTo(widget.get()));
    EXPECT_TRUE(sub2->isVisibleTo(widget.get()));
    emit mode2->activated(4);
    emit sub2->activated(5);
    page->SaveToPanel();
    // The second window's mode goes to keyValue2[30] and its sub-panel to keyType[30], while
    // keyValue2[29] stays 0.
    EXPECT_EQ(panel->keyValue2[30], 4);
    EXPECT_EQ(panel->keyType[30], 5);
    EXPECT_EQ(panel->keyValue2[29], 0);
}

// A middle click on the current key drops the key-type list down under it, a right click the key's value list.
TEST_F(FamilyWindowTest, ListsDropDownUnderTheClickedKey)
{
    codes = {{1, 10}};
    ClassicKeyPageWidget& shown = Show<CKemrowPanel>("Kemrow", std::string("Kemrow"));
    shown.resize(shown.sizeHint());
    shown.move(0, 0);
    // The widget is shown at 0,0 so that popup positions are real screen positions.
    shown.show();
    auto* type = Find<QComboBox>("keyTypeCombo");
    auto* sources = Find<QComboBox>("sourceCombo");
    CColorButton* key1 = Key(1);
    ASSERT_TRUE(type && sources && key1);
    emit key1->keySetFocus(key1);
    // The expected popup corner is 20 pixels in from the key and one pixel below it.
    const QPoint under = key1->mapToGlobal(QPoint(20, key1->height() + 1));
    const QRect screen = key1->screen()->availableGeometry();

    // Right: the source list, short enough to open exactly there.
    emit key1->rightPressed(key1);
    QWidget* popup = sources->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The short source list opens exactly at that point.
    EXPECT_EQ(popup->pos(), under);
    sources->hidePopup();

    // Middle: the key-type list; a list taller than the room below the key moves up to stay on the screen.
    emit key1->middlePressed(key1);
    popup = type->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->x(), under.x());
    // A tall list rises to fit on the screen: with the screen bottom at 767, a popup 300 high and
    // under.y 600, y is min(600, 468) = 468.
    EXPECT_EQ(popup->y(), std::min(under.y(), screen.bottom() + 1 - popup->height()));
    EXPECT_TRUE(screen.contains(popup->geometry()));
    type->hidePopup();

    // The preset-string keypads drop their lists where they stand.
    ClassicKeyPageWidget& tevrin = Show<CTevrinPanel>("Tevrin");
    tevrin.resize(tevrin.sizeHint());
    tevrin.move(0, 0);
    tevrin.show();
    type = Find<QComboBox>("keyTypeCombo");
    key1 = Key(1);
    emit key1->keySetFocus(key1);
    emit key1->middlePressed(key1);
    popup = type->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // On the Tevrin keypad the list does not move under the key, so its x differs from the key's.
    EXPECT_NE(popup->x(), key1->mapToGlobal(QPoint(20, 0)).x());
    type->hidePopup();
}

// The Elbric-24 window lays its keys out in its own rows, and a key's shortcut or right click drops the
// secondary menu and end-stop lists.
TEST(ClassicFamilyPagesWindowTest, Elbric24KeysAndTheirOwnValueLists)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    AddLevels(doc, 0b0101);
    AddNames(doc, 4, 3);
    CPanel* panel = AddPanel(doc, "Elbric-24", 0x20, "Desk");
    panel->keyCount = 32;
    // Key 0's second value holds kLcdSecondaryMode, and keys 1 and 2 get codes 9 and 47, which
    // give them their own value lists.
    panel->keyValue2[0] = kLcdSecondaryMode;
    panel->keyType[1] = 9;
    panel->keyType[2] = 47;
    // The address is released as it would be while the sheet runs, before the page opens over the
    // panel.
    doc.ReleaseDeviceAddress(0x20);
    std::unique_ptr<CElbricPanel> page = CElbricPanel::ForModel(&doc, "Elbric-24");
    page->SetPanel(panel);
    page->Open();
    ClassicKeyPageWidget widget(*page, nullptr);
    widget.Load();
    widget.show();

    // Gives the button's row and column in its parent's grid layout, or -1,-1 when the button or
    // the grid is not found.
    auto cell = [&](int key) {
        auto* button = widget.findChild<CColorButton*>(QString("key%1").arg(key));
        auto* grid = button ? qobject_cast<QGridLayout*>(button->parentWidget()->layout()) : nullptr;
        int row = -1, column = -1, rows = 0, columns = 0;
        if (grid) grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        return std::make_pair(row, column);
    };
    // Key 8 ends row 0 at column 9 and key 10 starts row 1, while key 31 sits at row 2, column 14,
    // so the rows differ in length.
    EXPECT_EQ(cell(8), std::make_pair(0, 9));
    EXPECT_EQ(cell(10), std::make_pair(1, 0));
    EXPECT_EQ(cell(31), std::make_pair(2, 14));

    struct Case
    {
        int key;
        bool rightClick;
        const char* list;
    };
    // Typing '1' on key 1 drops the secondary menu values, and a right click on key 2 drops the
    // end-stop list.
    for (const Case& c : {Case{1, false, "secondaryMenuValueCombo"}, Case{2, true, "endStopCombo"}}) {
        auto* key = widget.findChild<CColorButton*>(QString("key%1").arg(c.key));
        auto* list = widget.findChild<QComboBox*>(c.list);
        ASSERT_TRUE(key && list) << c.list;
        emit key->keySetFocus(key);
        if (c.rightClick)
            emit key->rightPressed(key);
        else
            emit key->keyPressed(key, '1');
        EXPECT_TRUE(list->view()->isVisible()) << c.list;
        list->hidePopup();
    }
    // The end-stop list starts with its "No End Stop" entry.
    EXPECT_EQ(widget.findChild<QComboBox*>("endStopCombo")->itemText(0), "No End Stop");
}

} // namespace
