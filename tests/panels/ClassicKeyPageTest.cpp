/*
 * Tests the classic key page, CTamselPanel, together with RemapPanelKeys and the panel sheet that
 * picks the page. The fixture builds a document with levels, names and source LCD legends plus one
 * panel at 0x20, then opens the page as the sheet does. Tests drive the page through OnKeyPressed
 * shortcut letters and the value, menu and combo handlers, then read keyButtons, workingPanel or
 * the stored CPanel. Edits reach the CPanel only through SaveToPanel, and the tests call
 * OnKillActive first. The scripted prompter must expect each message the page raises.
 */
#include "panels/TamselPanel.h"

#include "PanelsTestSupport.h"
#include "panels/KeyTypes.h"
#include "panels/PanelSheet.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

// Key type of a source key; the 'S' shortcut and the KeyUse field "10" both store this value.
constexpr int kSourceRow = 10;
// Type code written into menu slots by FillMenus and the legend-overflow test.
constexpr int kEnableCode = 22;

// Members are destroyed in reverse order, so page, which holds &doc, goes before doc.
struct TamselPageTest : ::testing::Test
{
    // levelMask is handed to AddLevels; sources get LCD legends "S0", "S1" and so on, which
    // numbered source keys later show as legends.
    void MakeDoc(float generation, int sources = 10, int destinations = 10, int levelMask = 0xFF)
    {
        doc.SetRouterVersion(generation);
        AddLevels(doc, levelMask);
        AddNames(doc, sources, destinations);
        for (int i = 0; i < sources; ++i)
            doc.Sources()[static_cast<size_t>(i)]->m_lcdLegend = "S" + std::to_string(i);
        // The copy test expects typeCode 14 in the copy buffer, and the address test puts a second
        // panel at 0x21 beside this one.
        panel = AddPanel(doc, "Tamsel", 0x20, "Desk");
        panel->typeCode = 14;
    }
    // Opens the page as the sheet does: the panel's own address is free while the sheet runs.
    CTamselPanel& Open(int eVariant = 0)
    {
        // Each call frees the address again and replaces page, so a reference from an earlier Open
        // dangles once Open is called again.
        doc.ReleaseDeviceAddress(panel->address);
        page = std::make_unique<CTamselPanel>(&doc, eVariant);
        page->SetPanel(panel);
        page->Open();
        return *page;
    }
    // The letter picks the shortcut, e.g. 'S' source, 'D' destination, 'K' lock, 'M' open menu,
    // 'E' the enable type.
    void Press(int key, char code) { page->OnKeyPressed(key, code); }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CPanel* panel = nullptr;
    std::unique_ptr<CTamselPanel> page;
};

TEST_F(TamselPageTest, NewLcdPanelWithoutKeyUseLinesGetsMenuKeysAndColours)
{
    // frameUse 26 selects the LCD layout whose menu keys and colours InitNewPanel fills in.
    MakeDoc(8.0f);
    panel->frameUse = 26;
    CTamselPanel fresh(&doc);
    fresh.SetPanel(panel);
    // The slot count depends on the page's mode: 2400 before init here, but 512 once the page is
    // opened.
    EXPECT_EQ(fresh.keySlotCount, 2400);
    fresh.InitNewPanel("Tamsel");

    EXPECT_EQ(panel->keyCount, 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(panel->keyType[static_cast<size_t>(k)], 0) << k;
        EXPECT_EQ(panel->keyValue2[static_cast<size_t>(k)], 1) << k;
    }
    // Beyond the 16 keys, each 16-slot menu row ends in a type 14 key; e.g. slot 31 is the last of
    // row one and carries the "Menu" legend checked below.
    for (int s = 16; s < 2400; ++s) {
        const bool menuKey = s % 16 == 15;
        ASSERT_EQ(panel->keyType[static_cast<size_t>(s)], menuKey ? 14 : 0) << s;
        ASSERT_EQ(panel->keyValue[static_cast<size_t>(s)], 0) << s;
    }
    // InitNewPanel also fills keyValue2 past the key marks; three sample slots are checked.
    EXPECT_EQ(panel->keyValue2[200], 51);
    EXPECT_EQ(panel->keyValue2[201], 255);
    EXPECT_EQ(panel->keyValue2[205], 63);
    EXPECT_EQ(panel->keyLegend[31], "Menu\r\n  1 ");

    CTamselPanel& opened = Open();
    EXPECT_EQ(opened.keySlotCount, 512);
    EXPECT_EQ(opened.menuKeyCount, 16);
    ASSERT_EQ(opened.configureMenuItems.size(), 32u);
    EXPECT_FALSE(opened.autoLegend);
    // The configure item shows the number and the menu legend, its line break shown as a space.
    EXPECT_EQ(opened.configureMenuItems[0], "01: Menu   1 ");
    EXPECT_EQ(opened.menuItems[1], "Menu 02");
}

TEST_F(TamselPageTest, KeyUseLinesAreReadTwoCharactersAFieldAndStopAtTheFirstMismatch)
{
    struct Case
    {
        const char* line;
        std::vector<int> types; // slots 0, 1, 2
        std::vector<int> values;
    };
    // Fields are two characters each: "100,11" reads "10", then the next field fails to match, so
    // slot 1 stays 0; "22,x,10" stops at "x". Repeating a type numbers on: the second 10 in
    // "10,10,12" gets value 1.
    const Case cases[] = {
        {"10,11", {10, 11, 0}, {0, 0, 0}},
        {"100,11", {10, 0, 0}, {0, 0, 0}},
        {"10,10,12", {10, 10, 12}, {0, 1, 0}},
        {"22,x,10", {22, 0, 0}, {0, 0, 0}},
    };
    MakeDoc(7.0f);
    for (const Case& c : cases) {
        sandbox.WriteProfile(std::string("[Tamsel]\nKeyUse=") + c.line + "\n");
        CPanel fresh;
        fresh.model = "Tamsel";
        CTamselPanel init(&doc);
        init.SetPanel(&fresh);
        init.InitNewPanel("Tamsel");
        for (size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(fresh.keyType[s], c.types[s]) << c.line << " slot " << s;
            EXPECT_EQ(fresh.keyValue[s], c.values[s]) << c.line << " slot " << s;
        }
        // A line has at most three fields here, so slot 3 is never written.
        EXPECT_EQ(fresh.keyType[3], 0) << c.line;
    }
    // Numbered keys take the third name form; other keys their auto legend.
    sandbox.WriteProfile("[Tamsel]\nKeyUse=10,10,1\n");
    CPanel fresh;
    CTamselPanel init(&doc);
    init.SetPanel(&fresh);
    init.InitNewPanel("Tamsel");
    EXPECT_EQ(fresh.keyLegend[1], "S1");
    EXPECT_EQ(fresh.keyLegend[2], "LOCK");
    // Under router version 7.0 without a frame use the page sizes itself to 256 slots.
    EXPECT_EQ(init.keySlotCount, 256);
}

TEST_F(TamselPageTest, ShortcutsNumberKeysFromTheLastValueGiven)
{
    MakeDoc(8.0f);
    CTamselPanel& p = Open();
    for (int k = 0; k < 4; ++k)
        Press(k, 'S');
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.keyButtons[static_cast<size_t>(k)].keyValue, k);
    // Captions count from one: value 2 shows as "SRC3".
    EXPECT_EQ(p.keyButtons[2].caption, "SRC3");
    EXPECT_EQ(p.keyButtons[2].background, (KeyColour{0, 128, 128}));

    Press(4, 'S');
    // Setting key 4 to 7 makes the next source key continue at 8.
    p.OnKeyValueChanged(ValueControl::Source, 7);
    Press(5, 'S');
    EXPECT_EQ(p.keyButtons[5].keyValue, 8);
    // The last source is taken: the next source key keeps 0.
    Press(6, 'S');
    Press(7, 'S');
    EXPECT_EQ(p.keyButtons[6].keyValue, 9);
    EXPECT_EQ(p.keyButtons[7].keyValue, 0);

    // Levels skip the ones not in use.
    Press(8, 'L');
    EXPECT_EQ(p.keyButtons[8].keyValue, 0);
    Press(9, 'K');
    EXPECT_EQ(p.keyButtons[9].caption, "Lock");
    EXPECT_EQ(p.keyButtons[9].keyLegend, "LOCK");
    // A lock key has no value, so no value control is shown.
    EXPECT_EQ(p.shownControl, ValueControl::None);
}

TEST_F(TamselPageTest, LoadingResetsValuesTheDocumentNoLongerHas)
{
    // Three sources and three destinations, so a value of 3 is already out of range.
    MakeDoc(8.0f, 3, 3);
    panel->keyType[0] = 10;
    panel->keyValue[0] = 3; // == source count
    // 141 is not a type the page keeps, so loading turns the key into type 0.
    panel->keyType[1] = 141;
    panel->keyValue[1] = 5;
    panel->keyType[2] = 12;
    panel->keyValue[2] = 9;
    panel->keyType[3] = 11;
    panel->keyValue[3] = 2;
    CTamselPanel& p = Open();
    EXPECT_EQ(p.keyButtons[0].keyValue, 0);
    EXPECT_EQ(p.keyButtons[0].caption, "");
    EXPECT_EQ(p.keyButtons[1].keyType, 0);
    EXPECT_EQ(p.keyButtons[2].keyValue, 0);
    // A destination value 2 is in range and kept, shown one-based as "DST3".
    EXPECT_EQ(p.keyButtons[3].caption, "DST3");
    ASSERT_TRUE(p.OnKillActive());
    // The resets made on load reach the CPanel only through this save.
    p.SaveToPanel();
    EXPECT_EQ(panel->keyValue[0], 0);
    EXPECT_EQ(panel->keyType[1], 0);
}

TEST_F(TamselPageTest, MovedCombosFollowOnlyTheCurrentKey)
{
    MakeDoc(8.0f);
    CTamselPanel& p = Open();
    Press(1, 'S');
    // Key 1 is current after the press, so a middle press on key 2 drops nothing.
    p.OnMiddlePressed(2);
    EXPECT_FALSE(p.typeDropped);
    p.OnMiddlePressed(1);
    p.OnMiddlePressed(1);
    EXPECT_TRUE(p.typeDropped);
    EXPECT_EQ(p.droppedUnderKey, 1);
    // A right press closes the type combo and drops the value combo for the key's type, Source
    // here.
    p.OnRightPressed(1);
    EXPECT_FALSE(p.typeDropped);
    EXPECT_EQ(p.droppedValue, ValueControl::Source);
    p.RestoreDroppedCombo();
    EXPECT_EQ(p.droppedValue, ValueControl::None);
}

TEST_F(TamselPageTest, RemapRenumbersSourceKeysAndLeavesUnknownValuesAlone)
{
    MakeDoc(8.0f);
    panel->keyType[0] = 10;
    panel->keyValue[0] = 5;
    panel->keyType[1] = 10;
    panel->keyValue[1] = 2;
    panel->keyType[2] = 11; // a destination key: not a source reference
    panel->keyValue[2] = 5;
    panel->keyType[3] = 10;
    panel->keyValue[3] = 40; // beyond the map
    panel->keyType[2000] = 72;
    panel->keyValue[2000] = 2;
    // The map reverses the ten sources (i to 9 - i) and marks source 5 with -1.
    std::vector<int> map(10);
    for (int i = 0; i < 10; ++i)
        map[static_cast<size_t>(i)] = 9 - i;
    map[5] = -1;

    // Key 0's source 5 maps to -1 and takes the last argument, 7; key 1's 2 becomes 9 - 2 = 7;
    // slot 2000 of type 72 is renumbered too, 2 to 7.
    RemapPanelKeys(*panel, true, map, 10, 9, false, 7);
    EXPECT_EQ(panel->keyType[0], 10);
    EXPECT_EQ(panel->keyValue[0], 7);
    EXPECT_EQ(panel->keyValue[1], 7);
    EXPECT_EQ(panel->keyValue[2], 5);
    EXPECT_EQ(panel->keyValue[3], 40);
    EXPECT_EQ(panel->keyValue[2000], 7);

    panel->keyValue[0] = 5;
    // With the flag set, a key whose source maps to -1 is cleared to type 0 instead.
    RemapPanelKeys(*panel, true, map, 10, 9, true, 0);
    EXPECT_EQ(panel->keyType[0], 0);
}

// Slot contents of a menu layout: type Enable, value = a tag telling which old slot it came from.
void FillMenus(CPanel& panel, int columns)
{
    for (int s = 16; s < 512; ++s) {
        panel.keyType[static_cast<size_t>(s)] = kEnableCode;
        panel.keyValue[static_cast<size_t>(s)] = 1000 + (s - 16) / columns * 100 + (s - 16) % columns;
    }
}

TEST_F(TamselPageTest, UnmarkingAKeyOnAnLcdPanelPacksEveryMenu)
{
    MakeDoc(8.0f);
    panel->frameUse = 26;
    for (int k = 0; k < 16; ++k)
        panel->keyValue2[static_cast<size_t>(k)] = 1;
    FillMenus(*panel, 16);
    CTamselPanel& p = Open();
    p.OnKeySetFocus(5);
    // Unmarking key 5 drops column 5 from every menu, so each menu shrinks from 16 to 15 slots and
    // the later columns shift left.
    p.OnKeyChangedByMenu(false);
    EXPECT_EQ(p.menuKeyCount, 15);
    EXPECT_EQ(p.configureMenuItems.size(), 34u);
    // Menu m (from 0 here), new column c took old column c (c < 5) or c + 1.
    for (int m : {0, 1, 20}) {
        for (int c = 0; c < 15; ++c)
            EXPECT_EQ(p.workingPanel.keyValue[static_cast<size_t>(16 + m * 15 + c)],
                      1000 + m * 100 + (c < 5 ? c : c + 1))
                << "menu " << m << " column " << c;
    }

    // Marking it again puts its own definition back into the sixth column.
    Press(5, 'E');
    // Re-marking widens menus back to 16 columns; key 5's slot takes the enable definition just
    // given, value 0, and old column 6 returns to slot 22.
    p.OnKeyChangedByMenu(true);
    EXPECT_EQ(p.menuKeyCount, 16);
    EXPECT_EQ(p.workingPanel.keyValue[16 + 5], 0);
    EXPECT_EQ(p.workingPanel.keyValue[16 + 6], 1006);
    EXPECT_EQ(p.workingPanel.keyValue[16 + 16 + 4], 1104);
}

TEST_F(TamselPageTest, TheLastMarkedKeyStaysMarked)
{
    MakeDoc(7.0f);
    panel->keyValue2[3] = 1;
    CTamselPanel& p = Open();
    p.OnKeySetFocus(3);
    // Key 3 is the only marked key, so unmarking is refused and the check box stays set.
    p.OnKeyChangedByMenu(false);
    EXPECT_EQ(p.keyButtons[3].keyValue2, 1);
    EXPECT_TRUE(p.keyChangedByMenuChecked);
    EXPECT_EQ(p.menuKeyCount, 1);
}

TEST_F(TamselPageTest, MarkingOutsideLcdRulesNeverWritesIntoAnotherMenu)
{
    MakeDoc(7.0f);
    panel->frameUse = 0;
    for (int k = 0; k < 4; ++k)
        panel->keyValue2[static_cast<size_t>(k)] = 1;
    // Four marked keys give four-column menus, so menu tags start at slot 16 with 1000.
    FillMenus(*panel, 4);
    CTamselPanel& p = Open();
    p.OnKeySetFocus(6);
    p.OnKeyChangedByMenu(true); // five marked keys now
    // Show menu 1 and store it: exactly slots 16 to 20 belong to it.
    p.OnShownMenuChanged(1);
    Press(6, 'E');
    p.OnShownMenuChanged(0);
    // The neighbours keep their tags: slot 21 still holds menu 1's first column, 1100.
    EXPECT_EQ(p.workingPanel.keyValue[16 + 4], 0); // key 6 is the fifth marked key
    EXPECT_EQ(p.workingPanel.keyValue[16 + 5], 1100);
    EXPECT_EQ(p.workingPanel.keyValue[16 + 3], 1003);
}

TEST_F(TamselPageTest, MenuKeysOpenTheirMenuAndLegendsRenameIt)
{
    MakeDoc(8.0f);
    for (int k = 0; k < 16; ++k)
        panel->keyValue2[static_cast<size_t>(k)] = 1;
    panel->keyType[0] = 14;
    panel->keyValue[0] = 2;
    CTamselPanel& p = Open();
    // The menu value counts from 0, so value 2 shows as menu "03".
    EXPECT_EQ(p.keyButtons[0].caption, "Menu \r\n03");

    p.OnKeySetFocus(0);
    // The legend renames menu 3 in both lists and replaces the key caption.
    p.OnLegendChanged("NEWS");
    EXPECT_EQ(p.configureMenuItems[2], "03: NEWS");
    EXPECT_EQ(p.menuItems[2], "Menu 03: NEWS");
    EXPECT_EQ(p.keyButtons[0].caption, "NEWS");

    Press(0, 'M');
    EXPECT_EQ(p.shownMenu, 2);
    // While a menu is shown, key marking is disabled.
    EXPECT_FALSE(p.keyChangedByMenuEnabled);
    Press(1, 'T');
    EXPECT_EQ(p.keyButtons[1].keyValue2, 1);
    Press(1, 'S');
    p.OnShownMenuChanged(0);
    // Menu 2 of 16 columns: key 1 sits in slot 16 + 16 + 1.
    EXPECT_EQ(p.workingPanel.keyType[33], 10);
    EXPECT_EQ(p.workingPanel.keyType[1], 0);

    // A menu that does not exist is not shown.
    p.OnKeySetFocus(0);
    p.OnKeyValueChanged(ValueControl::Menu, 5);
    // 99 is past the last menu, so the 'M' press leaves menu 0 shown.
    p.keyButtons[0].keyValue = 99;
    Press(0, 'M');
    EXPECT_EQ(p.shownMenu, 0);
}

TEST_F(TamselPageTest, ParkedKeyNumbersConsecutiveKeys)
{
    MakeDoc(8.0f, 4, 4);
    CTamselPanel& p = Open();
    Press(0, 'S');
    p.OnKeyValueChanged(ValueControl::Source, 2);
    // Parking key 0 at source 2 sets the start for the following 'U' presses.
    Press(0, 'P');
    for (int k = 1; k <= 3; ++k)
        Press(k, 'U');
    // The first key after the parked one takes the parked value, 2, and each further key adds one
    // until the last source, 3.
    EXPECT_EQ(p.keyButtons[1].keyValue, 2);
    EXPECT_EQ(p.keyButtons[2].keyValue, 3);
    EXPECT_EQ(p.keyButtons[3].keyValue, 3); // the last source does not advance
    EXPECT_EQ(p.keyButtons[3].keyType, kSourceRow);
}

TEST_F(TamselPageTest, PasteTakesOnlyMenuKeypadsOfTheKeyTypeList)
{
    MakeDoc(8.0f);
    CTamselPanel& p = Open();
    Press(0, 'S');
    Press(1, 'D');
    p.OnCopyKeypad();
    // The copy records the panel's type code and its 16 keys.
    EXPECT_EQ(doc.m_keypadCopyBuffer.typeCode, 14);
    EXPECT_EQ(doc.m_keypadCopyBuffer.keyCount, 16);

    struct Case
    {
        int kind;
        bool pasted;
    };
    // Only kinds 14, 17 and 19 are accepted; each Open builds a fresh page that reads the buffer
    // again.
    for (Case c : {Case{1, false}, Case{4, false}, Case{24, false}, Case{14, true}, Case{17, true}, Case{19, true}}) {
        doc.m_keypadCopyBuffer.typeCode = c.kind;
        CTamselPanel& other = Open();
        EXPECT_EQ(other.pasteEnabled, c.pasted) << c.kind;
        other.OnPasteKeypad();
        EXPECT_EQ(other.keyButtons[1].keyType, c.pasted ? 11 : 0) << c.kind;
        if (c.pasted) {
            EXPECT_EQ(other.keyButtons[1].caption, "DST1");
        }
    }
    // An empty copy buffer disables paste whatever its type code.
    doc.m_keypadCopyBuffer.keyCount = 0;
    EXPECT_FALSE(Open().pasteEnabled);
}

TEST_F(TamselPageTest, TheAddressMustBeFreeForOtherDevices)
{
    MakeDoc(8.0f);
    AddPanel(doc, "Tamsel", 0x21);
    CTamselPanel& p = Open();
    EXPECT_TRUE(p.OnKillActive());
    // The text is read as hex: "21" collides with the panel at 0x21, and an empty text is refused
    // too.
    for (const char* text : {"21", ""}) {
        prompts.Expect("Hemlin Address already in use please choose another");
        p.OnAddressChanged(text);
        EXPECT_FALSE(p.OnKillActive()) << text;
    }
    // "2A" is free and is stored as 0x2A on save.
    p.OnAddressChanged("2A");
    EXPECT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->address, 0x2A);
}

TEST_F(TamselPageTest, EthernetVariantRefusesAMissingOrBroadcastAddress)
{
    MakeDoc(8.0f);
    // Variant 1 turns on Ethernet, so the IP text is checked instead.
    CTamselPanel& p = Open(1);
    EXPECT_TRUE(p.useEthernet);
    // An empty text, the broadcast address and an octet above 255 are all refused.
    for (const char* text : {"", "255.255.255.255", "10.0.0.300"}) {
        prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
        p.ipText = text;
        EXPECT_FALSE(p.OnKillActive()) << text;
    }
    p.ipText = "10.1.2.3";
    EXPECT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->ipAddress, "10.1.2.3");
    EXPECT_EQ(panel->useEthernet, 1);
}

TEST_F(TamselPageTest, TooManyLcdLegendsKeepThePageOpenWhenTheUserRectifies)
{
    MakeDoc(7.0f);
    panel->frameUse = 26;
    for (int k = 0; k < 16; ++k)
        panel->keyValue2[static_cast<size_t>(k)] = 1;
    // 84 enable slots with LCD legends exceed what the LCD panel can hold.
    for (int s = 16; s < 100; ++s) {
        panel->keyType[static_cast<size_t>(s)] = kEnableCode;
        panel->keyLegend[static_cast<size_t>(s)] = "ENAB";
    }
    CTamselPanel& p = Open();
    prompts.ExpectContaining("LCD panel out of resources", fw::Answer::Yes);
    // Answering Yes keeps the page open so the legends can be cut; No lets it close.
    EXPECT_FALSE(p.OnKillActive());
    prompts.ExpectContaining("LCD panel out of resources", fw::Answer::No);
    EXPECT_TRUE(p.OnKillActive());
}

TEST_F(TamselPageTest, SavingCopiesTheWorkingRecordOnlyWhenThePageWasShown)
{
    MakeDoc(8.0f);
    panel->optionLines = {"A=1"};
    CTamselPanel unopened(&doc);
    unopened.SetPanel(panel);
    // The page was never shown, so the save leaves the record alone.
    unopened.SaveToPanel();
    EXPECT_EQ(panel->name, "Desk");

    CTamselPanel& p = Open();
    p.name = "Studio";
    Press(0, 'D');
    // The destination selection and level mask are stored for the sub-panel chosen here, 2.
    p.OnSubPanelChanged(2);
    p.destinationSelection = 4;
    p.levelMask = 3;
    EXPECT_EQ(panel->keyType[0], 0); // nothing reaches the record before the save
    p.SaveToPanel();
    EXPECT_EQ(panel->name, "Studio");
    EXPECT_EQ(panel->keyType[0], 11);
    EXPECT_EQ(panel->subpanelDestination[2], 4);
    EXPECT_EQ(panel->subpanelLevels[2], 3);
    // Option lines not edited by the page survive the save.
    EXPECT_EQ(panel->optionLines, std::vector<std::string>{"A=1"});
}

TEST_F(TamselPageTest, OnlyTheClassicModelGetsThisPageAndItsRenumbering)
{
    MakeDoc(8.0f);
    CPanelSheet sheet(&doc, "", panel->address, false);
    ASSERT_TRUE(sheet.Build(*panel, true));
    // The classic model gets this page as its key page.
    EXPECT_NE(dynamic_cast<CTamselPanel*>(sheet.Page(PageKind::Key)), nullptr);

    // The E-series form keeps packed value words: the classic walk must not touch them.
    panel->model = "TamselE";
    panel->typeCode = 24;
    ASSERT_TRUE(sheet.Build(*panel, true));
    EXPECT_EQ(dynamic_cast<CTamselPanel*>(sheet.Page(PageKind::Key)), nullptr);
    panel->keyType[0] = 10;
    panel->keyValue[0] = 0x2001; // sub-panel 2, number 1
    panel->keyType[1] = 10;
    panel->keyValue[1] = 1;
    // Every source would map to 5, yet both packed E-series values come back unchanged.
    RemapPanelKeys(*panel, true, std::vector<int>(0x3000, 5), 0x3000, 0x3000, false, 0);
    EXPECT_EQ(panel->keyValue[0], 0x2001);
    EXPECT_EQ(panel->keyValue[1], 1);
}

} // namespace
