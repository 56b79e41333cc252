#include "panels/ElbricPanel.h"
#include "panels/MorvelPanel.h"
#include "panels/NestraPanel.h"
#include "panels/OlbrinPanel.h"
#include "panels/TevrinPanel.h"

#include "PanelsTestSupport.h"
#include "panels/KeyTypes.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <set>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

struct FamilyPageTest : ::testing::Test
{
    FamilyPageTest()
    {
        AddLevels(doc, 0x05); // levels 1 and 3
        AddNames(doc, 3, 4);
    }
    CPanel& NewPanel(const std::string& model, int typeCode = 0)
    {
        panel = AddPanel(doc, model, 0x20);
        panel->typeCode = typeCode;
        return *panel;
    }
    // Opens the page as the sheet does: the panel's own address is free while the sheet runs.
    template <class Page, class... Args> Page& Open(Args... args)
    {
        doc.ReleaseDeviceAddress(panel->address);
        auto made = std::make_unique<Page>(&doc, args...);
        Page& page = *made;
        page.SetPanel(panel);
        page.Open();
        opened = std::move(made);
        return page;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CPanel* panel = nullptr;
    std::unique_ptr<CClassicKeyPage> opened;
};

// ---------------------------------------------------------------------------------------------------------------
// New panels

TEST_F(FamilyPageTest, OlbrinCountsPerCodeAndStopsLevelsAtAGap)
{
    sandbox.WriteProfile("[Olbrin]\nKeyUse=10,10,40,12,6,42,11,41,41,7,1,5\n");
    NewPanel("Olbrin", 16);
    COlbrinPanel page(&doc);
    page.SetPanel(panel);
    page.InitNewPanel("Olbrin");
    EXPECT_EQ(panel->keyCount, 80);
    EXPECT_EQ(panel->showBreakaway, 1);
    const int types[] = {10, 10, 40, 12, 0, 0, 11, 41, 41, 7, 1, 5};
    const int values[] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(panel->keyType[k], types[k]) << k;
        EXPECT_EQ(panel->keyValue[k], values[k]) << k;
    }
    EXPECT_EQ(panel->keyLegend[10], "LOCK");
    EXPECT_EQ(panel->keyLegend[11], "SALV");
}

TEST_F(FamilyPageTest, MorvelNumbersSourcesUntilTheyRunOut)
{
    sandbox.WriteProfile("[Morvel]\nKeyUse=10,11,1,20,19,28,3,7\n");
    NewPanel("Morvel", 9);
    CMorvelPanel page(&doc);
    page.SetPanel(panel);
    page.InitNewPanel("Morvel");
    EXPECT_EQ(panel->keyCount, 40);
    const int types[] = {10, 11, 1, 20, 0, 28, 3, 7};
    const int values[] = {0, 1, 0, 2, 0, 0, 0, 0};
    const char* legends[] = {"", "", "TAKE", "", "", "SALVO", "LOCK", ""};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(panel->keyType[k], types[k]) << k;
        EXPECT_EQ(panel->keyValue[k], values[k]) << k;
        EXPECT_EQ(panel->keyLegend[k], legends[k]) << k;
    }
    // Windows follow the destinations; previews are not limited by them.
    EXPECT_EQ(panel->subpanelDestination[5], 0);
    EXPECT_EQ(panel->subpanelDestination[3], 3);
    EXPECT_EQ(panel->previewDestination[5], 5);
    EXPECT_EQ(panel->previewLevels[7], 0x05);
}

TEST_F(FamilyPageTest, NestraNewPanelCarriesKeypadCharactersAndMakerTexts)
{
    sandbox.WriteProfile("[Default]\nCompany=Helmor\n[Nestra]\nKeyUse=2,3,4,10,11,37,35\n"
                         "KeyUse40=12,13,14,15,16,17,18,19\n");
    NewPanel("Nestra", 12);
    CNestraPanel page(&doc);
    page.SetPanel(panel);
    page.InitNewPanel("Nestra");
    EXPECT_EQ(panel->keyCount, 47);
    EXPECT_EQ(panel->keyText[15], "SRC-");
    EXPECT_EQ(panel->keyText[23], "DST-");
    EXPECT_EQ(panel->keyText[16], "--------");
    const std::string keypad = "7894561230";
    const int keypadKeys[] = {20, 21, 22, 28, 29, 30, 36, 37, 38, 45};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(panel->keyValue2[static_cast<size_t>(keypadKeys[i])], keypad[i]);
    EXPECT_EQ(panel->keyValue2[19], '-');
    // Level 1 is defined, level 2 is not, level 3 is.
    EXPECT_EQ(panel->keyLegend[0], "L1");
    EXPECT_EQ(panel->keyType[1], 0);
    EXPECT_EQ(panel->keyLegend[2], "L3");
    EXPECT_EQ(panel->keyLegend[3], "-------");
    EXPECT_EQ(panel->keyLegend[4], "-------\r\n-");
    EXPECT_EQ(panel->keyLegend[5], "SALVO");
    EXPECT_EQ(panel->keyLegend[6], "");
    for (size_t k = 40; k < 47; ++k)
        EXPECT_EQ(panel->keyType[k], static_cast<int>(k) - 28);
    EXPECT_EQ(panel->destinationScrollMax, 3);
    EXPECT_EQ(panel->sourceScrollMax, 2);
}

TEST_F(FamilyPageTest, TevrinNewPanelTextsAndLegends)
{
    sandbox.WriteProfile("[Default]\nCompany=Helmor\n[Tevrin]\nKeyUse40=13,39,36,12,14\n");
    NewPanel("Tevrin", 10);
    CTevrinPanel page(&doc);
    page.SetPanel(panel);
    page.InitNewPanel("Tevrin");
    EXPECT_EQ(panel->keyCount, 44);
    EXPECT_EQ(panel->keyText[20], "SRC-");
    EXPECT_EQ(panel->keyText[26], "DST-");
    EXPECT_EQ(panel->keyText[0], "------");
    EXPECT_EQ(panel->keyValue2[42], '0');
    EXPECT_EQ(panel->keyValue2[23], '7');
    EXPECT_EQ(panel->keyLegend[40], "TAKE");
    EXPECT_EQ(panel->keyLegend[41], "ENBLE");
    EXPECT_EQ(panel->keyLegend[43], "CLEAR");
    EXPECT_EQ(panel->keyType[39], 0);
}

TEST_F(FamilyPageTest, ElbricAndHollinNewPanelsOpenWithTheirMenuCounts)
{
    sandbox.WriteProfile("[Elbric-32]\nKeyUse32=14\n[Elbric-48]\nKeyUse48=14,14,14,14,14,14,14,14,14,14,14,14\n");
    struct Case
    {
        const char* model;
        int entries;
    };
    for (const Case& c : {Case{"Elbric-32", 75}, Case{"Elbric-24", 99}, Case{"Elbric-48", 50}}) {
        NewPanel(c.model);
        std::unique_ptr<CElbricPanel> fresh = CElbricPanel::ForModel(&doc, c.model);
        fresh->SetPanel(panel);
        fresh->InitNewPanel(c.model);
        doc.ReleaseDeviceAddress(panel->address);
        std::unique_ptr<CElbricPanel> page = CElbricPanel::ForModel(&doc, c.model);
        page->SetPanel(panel);
        page->Open();
        EXPECT_EQ(page->configureMenuItems.size(), static_cast<size_t>(c.entries)) << c.model;
    }
    // Elbric-48: menu keys of the pattern take the values 0 to 9 only, and the slots after it are "Not used".
    EXPECT_EQ(panel->keyValue[49], 2);
    EXPECT_EQ(panel->keyType[57], 0);
    EXPECT_EQ(panel->keyType[480], 0);
}

// ---------------------------------------------------------------------------------------------------------------
// LCD menus

struct ElbricPageTest : FamilyPageTest
{
    CElbricPanel& OpenElbric(int primary)
    {
        NewPanel("Elbric-32");
        panel->keyCount = 32;
        panel->frameUse = 1;
        for (int k = 0; k < 32; ++k)
            panel->keyValue2[static_cast<size_t>(k)] = k < primary ? 1 : 0;
        // Every menu slot tells its menu and column apart.
        for (int s = 32; s < 2400; ++s) {
            panel->keyType[static_cast<size_t>(s)] = 10;
            panel->keyValue[static_cast<size_t>(s)] = s % 3;
        }
        return Open<CElbricPanel>(32, 32);
    }
};

TEST_F(ElbricPageTest, ModesChangeTheListsAndTOnlyActsOnTheOwnKeys)
{
    CElbricPanel& page = OpenElbric(32);
    EXPECT_EQ(page.configureMenuItems.size(), 75u);
    page.OnKeySetFocus(31);
    page.OnMenuModeChanged(kLcdSecondaryMode);
    EXPECT_EQ(page.configureMenuItems.size(), 39u);
    EXPECT_EQ(page.secondaryMenuItems.size(), 1185u);

    // T makes a key in mode 2 static, and does nothing while a menu is shown.
    page.OnKeyPressed(31, 'T');
    EXPECT_EQ(page.keyButtons[31].keyValue2, kLcdStaticMode);
    EXPECT_EQ(page.configureMenuItems.size(), 77u); // (2400 - 32) / 31 + 1
    page.OnShownMenuChanged(2, 0);
    page.OnKeyPressed(4, 'T');
    EXPECT_EQ(page.keyButtons[4].keyValue2, kLcdPrimaryMode);
}

TEST_F(ElbricPageTest, AModeChangeKeepsTheKeysShownInAMenu)
{
    CElbricPanel& page = OpenElbric(4);
    page.OnShownMenuChanged(3, 0);
    page.OnKeySetFocus(2);
    page.OnKeyPressed(2, 'N');
    page.OnShownMenuChanged(0, 0);
    // Key 2 of menu 3 is "Not used"; moving key 0 to mode 2 closes the primary columns up around it.
    page.OnKeySetFocus(0);
    page.OnMenuModeChanged(kLcdSecondaryMode);
    page.OnShownMenuChanged(3, 0);
    EXPECT_EQ(page.keyButtons[2].keyType, 0);
    EXPECT_EQ(page.keyButtons[1].keyType, KeyTypeRowOfCode(10));
}

TEST_F(ElbricPageTest, PasteAcceptsTheMenuKindsOnly)
{
    // A Brenik copy leaves the paste disabled.
    doc.m_keypadCopyBuffer.typeCode = 1;
    doc.m_keypadCopyBuffer.keyCount = 22;
    EXPECT_FALSE(OpenElbric(10).pasteEnabled);

    // A 48-key copy pastes into the first 32 keys; while menu 5 is shown only the keys that change with it take
    // their entries.
    KeypadCopyBuffer& buffer = doc.m_keypadCopyBuffer;
    buffer.typeCode = 19;
    buffer.keyCount = 48;
    for (size_t k = 0; k < 48; ++k)
        buffer.keyType[k] = KeyTypeRowOfCode(22);
    CElbricPanel& elbric = Open<CElbricPanel>(32, 32);
    EXPECT_TRUE(elbric.pasteEnabled);
    elbric.OnShownMenuChanged(5, 0);
    elbric.OnPasteKeypad();
    EXPECT_EQ(elbric.keyButtons[9].keyType, KeyTypeRowOfCode(22));
    EXPECT_NE(elbric.keyButtons[10].keyType, KeyTypeRowOfCode(22));
}

TEST_F(ElbricPageTest, ShortcutsAndClicksOpenTheSecondaryMenuAndEndStopLists)
{
    CElbricPanel& page = OpenElbric(4);
    page.OnKeySetFocus(5);
    page.OnMenuModeChanged(kLcdSecondaryMode); // gives the secondary value list its entries
    constexpr int kRightClick = -1;
    struct Case
    {
        int code;
        int action; // a shortcut, or kRightClick
        int opened, dropped;
        size_t endStops; // items of the end-stop list after the action, 0 when not filled
    };
    const Case cases[] = {
        {9, '1', CElbricPanel::kSecondaryMenuValue, 0, 0},
        {9, kRightClick, 0, CElbricPanel::kSecondaryMenuValue, 0},
        {47, '1', CElbricPanel::kEndStop, 0, 1 + 4},         // "No End Stop" and the destinations
        {50, kRightClick, 0, CElbricPanel::kEndStop, 1 + 3}, // and the sources
        {10, '1', 0, 0, 0},                                  // a source key opens the common list
    };
    for (const Case& c : cases) {
        page.RestoreDroppedCombo();
        page.openedExtra = 0;
        page.OnKeySetFocus(6);
        page.OnKeyTypeChanged(KeyTypeRowOfCode(c.code));
        page.endStopItems.clear();
        if (c.action == kRightClick)
            page.OnRightPressed(6);
        else
            page.OnKeyPressed(6, c.action);
        EXPECT_EQ(page.openedExtra, c.opened) << c.code;
        EXPECT_EQ(page.droppedExtra, c.dropped) << c.code;
        EXPECT_EQ(page.droppedUnderKey, c.dropped ? 6 : -1) << c.code;
        EXPECT_EQ(page.endStopItems.size(), c.endStops) << c.code;
    }
    EXPECT_EQ(page.openedList, ValueControl::Source);

    // A right click acts on the current key only; a middle click or a choice from the list puts the list back.
    page.OnKeyTypeChanged(KeyTypeRowOfCode(9));
    page.RestoreDroppedCombo();
    page.OnRightPressed(7);
    EXPECT_EQ(page.droppedExtra, 0);
    page.OnRightPressed(6);
    page.OnMiddlePressed(6);
    EXPECT_EQ(page.droppedExtra, 0);
    EXPECT_TRUE(page.typeDropped);
    page.OnRightPressed(6);
    page.OnSecondaryMenuValueChanged(2);
    EXPECT_EQ(page.droppedExtra, 0);
    EXPECT_EQ(page.keyButtons[6].keyValue, 2);

    // M and a double click on a secondary menu key show its menu.
    page.OnKeyPressed(6, 'M');
    EXPECT_EQ(page.shownSecondaryMenu, 2);
    page.OnShownMenuChanged(0, 0);
    page.OnKeyPressed(6, CClassicKeyPage::kDoubleClick);
    EXPECT_EQ(page.shownSecondaryMenu, 2);
}

TEST_F(ElbricPageTest, TheElbric24KeepsItsOwnKeyLayout)
{
    struct Position
    {
        int key, row, column;
    };
    const Position positions[] = {{0, 0, 0},  {7, 0, 7},  {8, 0, 9},  {9, 0, 10},  {10, 1, 0}, {17, 1, 7},
                                  {18, 2, 0}, {25, 2, 7}, {26, 2, 9}, {30, 2, 13}, {31, 2, 14}};
    const std::unique_ptr<CElbricPanel> elbric24 = CElbricPanel::ForModel(&doc, "Elbric-24");
    const std::vector<std::pair<int, int>>& layout = elbric24->Descriptor().keyPositions;
    ASSERT_EQ(layout.size(), 32u);
    for (const Position& p : positions)
        EXPECT_EQ(layout[static_cast<size_t>(p.key)], std::make_pair(p.row, p.column)) << p.key;
    const std::set<std::pair<int, int>> distinct(layout.begin(), layout.end());
    EXPECT_EQ(distinct.size(), 32u);
    // The other models keep rows of 16 in key order.
    for (const char* model : {"Elbric-32", "Elbric-48"}) {
        EXPECT_TRUE(CElbricPanel::ForModel(&doc, model)->Descriptor().keyPositions.empty()) << model;
        EXPECT_EQ(CElbricPanel::ForModel(&doc, model)->Descriptor().columns, 16) << model;
    }
}

TEST_F(FamilyPageTest, HollinEthernetVariantChecksStoresAndReloadsItsAddress)
{
    NewPanel("Elbric-48");
    panel->keyCount = 48;
    panel->ipAddress = "10.0.0.7";
    panel->useEthernet = 0;
    auto extra = [](const CElbricPanel& page, const std::string& name) {
        std::vector<PageExtra> extras;
        page.Extras(extras);
        for (const PageExtra& e : extras)
            if (e.objectName == name) return e;
        ADD_FAILURE() << name;
        return PageExtra{};
    };
    CElbricPanel& page = Open<CElbricPanel>(48, 48, 1);
    const PageExtra check = extra(page, "useEthernetCheck");
    EXPECT_TRUE(check.visible && check.checked && !check.enabled);
    const PageExtra ip = extra(page, "ipAddressEdit");
    EXPECT_TRUE(ip.visible && ip.enabled);
    EXPECT_EQ(ip.text, "10.0.0.7");

    for (const char* text : {"", "255.255.255.255", "10.0.0.300", "panel"}) {
        prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
        page.OnExtra(CMenuKeyPage::kIpAddress, -1, false, text);
        EXPECT_FALSE(page.OnKillActive()) << text;
        EXPECT_TRUE(page.ipFocused) << text;
    }
    page.OnExtra(CMenuKeyPage::kIpAddress, -1, false, "192.168.1.20");
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->ipAddress, "192.168.1.20");
    EXPECT_EQ(panel->useEthernet, 1);
    EXPECT_EQ(Open<CElbricPanel>(48, 48, 1).ipText, "192.168.1.20");

    // Without the variant the controls stay hidden, nothing is checked, and the panel keeps no address.
    CElbricPanel& plain = Open<CElbricPanel>(48, 48, 0);
    EXPECT_FALSE(extra(plain, "useEthernetCheck").visible);
    EXPECT_FALSE(extra(plain, "ipAddressEdit").visible);
    ASSERT_TRUE(plain.OnKillActive());
    plain.SaveToPanel();
    EXPECT_EQ(panel->ipAddress, "");
    EXPECT_EQ(panel->useEthernet, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Selectors and windows

TEST_F(FamilyPageTest, OlbrinSelectorFollowsTheSubPanelKeys)
{
    NewPanel("Olbrin", 16);
    panel->keyCount = 80;
    COlbrinPanel& page = Open<COlbrinPanel>();
    EXPECT_FALSE(page.subPanelVisible);
    page.OnKeySetFocus(3);
    page.OnKeyTypeChanged(36); // "Sub-Panel 3 Source"
    EXPECT_TRUE(page.subPanelVisible);
    page.OnKeyTypeChanged(9);
    EXPECT_FALSE(page.subPanelVisible);
    page.OnKeyPressed(3, 'K');
    EXPECT_EQ(page.keyButtons[3].caption, "Lock");
    EXPECT_EQ(page.shownControl, ValueControl::Number);
}

TEST_F(FamilyPageTest, MorvelTakeKeysLeadTheWindows)
{
    NewPanel("Morvel", 9);
    panel->keyCount = 40;
    panel->keyType[5] = 2;
    panel->subpanelDestination[5] = 2;
    panel->keyType[7] = 7; // a code without an item
    CMorvelPanel& page = Open<CMorvelPanel>();
    EXPECT_EQ(page.WindowLabel(5), "DST3");
    EXPECT_EQ(page.WindowLabel(4), "Window 5");
    page.OnKeySetFocus(5);
    EXPECT_EQ(page.subPanelIndex, 5);
    EXPECT_EQ(page.destinationSelection, 2);
    EXPECT_EQ(page.keyButtons[7].keyType, 0);
    // Opening changed nothing; OK stores the code without an item as "Not used".
    EXPECT_EQ(panel->keyType[7], 7);
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->keyType[7], 0);
}

// Code 58 is a source key the type list has no item for: it loads as a source key with nothing chosen in the
// list, travels through parking, and is stored back as 58.
TEST_F(FamilyPageTest, OlbrinSourceCodeWithoutAnItemIsKept)
{
    NewPanel("Olbrin", 16);
    panel->keyCount = 80;
    panel->keyType[2] = 58;
    panel->keyValue[2] = 1;
    panel->keyType[3] = 58;
    panel->keyValue[3] = 9; // past the sources
    COlbrinPanel& page = Open<COlbrinPanel>();
    const KeyButton& key = page.keyButtons[2];
    EXPECT_EQ(page.ClassOf(key.keyType), KeyClass::Source);
    EXPECT_EQ(page.ListItemOf(key.keyType), -1);
    EXPECT_EQ(key.caption, "SRC2");
    EXPECT_EQ(key.background, (KeyColour{0, 128, 128}));
    EXPECT_EQ(page.keyButtons[3].keyValue, 0);
    page.OnKeySetFocus(2);
    EXPECT_EQ(page.shownControl, ValueControl::Source);
    EXPECT_EQ(page.valueSelection, 1);
    page.OnKeyPressed(2, 'P');
    page.OnKeyPressed(5, 'U');
    EXPECT_EQ(page.keyButtons[5].keyValue, 1);
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->keyType[2], 58);
    EXPECT_EQ(panel->keyValue[2], 1);
    EXPECT_EQ(panel->keyType[3], 58);
    EXPECT_EQ(panel->keyValue[3], 0);
    EXPECT_EQ(panel->keyType[5], 58);
}

// The preview levels are a multiple-selection list of the levels in use; a level the list cannot show keeps its
// bit, and each sub-panel keeps its own selection through a switch, a save and a reopening.
TEST_F(FamilyPageTest, MorvelPreviewLevelsListStoresAndReloads)
{
    NewPanel("Morvel", 9);
    panel->keyCount = 40;
    panel->previewLevels[0] = 0x05 | 0x10; // levels 1 and 3, and level 5 which is not in use
    panel->previewLevels[1] = 0x04;
    auto levelsList = [](const CMorvelPanel& page) {
        std::vector<PageExtra> extras;
        page.Extras(extras);
        for (const PageExtra& extra : extras)
            if (extra.id == CMorvelPanel::kPreviewLevels) return extra;
        ADD_FAILURE() << "no preview levels list";
        return PageExtra{};
    };
    {
        CMorvelPanel& page = Open<CMorvelPanel>();
        const PageExtra list = levelsList(page);
        EXPECT_EQ(list.kind, PageExtra::Kind::List);
        EXPECT_EQ(list.items, (std::vector<std::string>{"L1", "L3"}));
        EXPECT_EQ(list.rows, 0b11);
        page.OnExtra(CMorvelPanel::kPreviewLevels, 0b10, false, {});
        EXPECT_EQ(page.previewLevelMask, 0x04 | 0x10);
        page.OnExtra(CMorvelPanel::kPreviewSubPanel, 1, false, {});
        EXPECT_EQ(levelsList(page).rows, 0b10);
        page.OnExtra(CMorvelPanel::kPreviewLevels, 0b01, false, {});
        page.OnExtra(CMorvelPanel::kPreviewSubPanel, 0, false, {});
        EXPECT_EQ(levelsList(page).rows, 0b10);
        ASSERT_TRUE(page.OnKillActive());
        page.SaveToPanel();
    }
    EXPECT_EQ(panel->previewLevels[0], 0x14);
    EXPECT_EQ(panel->previewLevels[1], 0x01);
    CMorvelPanel& reopened = Open<CMorvelPanel>();
    EXPECT_EQ(levelsList(reopened).rows, 0b10);
}

TEST_F(FamilyPageTest, TevrinWindowsAndRestrictedKeys)
{
    const std::pair<const char*, int> models[] = {{"Pelwin", 2}, {"Rendal", 4}, {"Sorvin", 6}, {"Tevrin", 8}};
    for (auto [model, windows] : models)
        EXPECT_EQ(CTevrinPanel::WindowCount(model), windows) << model;

    NewPanel("Tevrin", 11);
    panel->keyCount = 44;
    panel->keyType[4] = 13; // window 6's take key
    panel->subpanelDestination[5] = 3;
    panel->keyType[12] = 10; // restricted on this panel
    panel->keyType[30] = 35;
    panel->keyType[31] = 38; // source scroll
    CTevrinPanel& page = Open<CTevrinPanel>();
    page.OnKeySetFocus(31);
    page.OnEditScroll();
    EXPECT_EQ(page.scrollRequest.entries, 6);
    EXPECT_EQ(page.keyButtons[12].keyType, 0);
    EXPECT_EQ(page.WindowLabel(5), "DST4");
    page.OnKeySetFocus(4);
    EXPECT_EQ(page.subPanelIndex, 5);

    page.OnKeyPressed(5, 'S');
    EXPECT_EQ(page.CodeOf(page.keyButtons[5].keyType), 0);
    page.OnKeyPressed(25, 'S');
    EXPECT_EQ(page.CodeOf(page.keyButtons[25].keyType), 10);
    page.OnKeySetFocus(30);
    page.ParkKey();
    page.OnKeySetFocus(12);
    page.PasteParkedKey();
    EXPECT_EQ(page.CodeOf(page.keyButtons[12].keyType), 0);

    // A pasted keypad leaves the window keys alone and obeys the restrictions.
    KeypadCopyBuffer& buffer = doc.m_keypadCopyBuffer;
    buffer.typeCode = CTevrinPanel::kKind;
    buffer.keyCount = 44;
    for (size_t k = 0; k < 44; ++k)
        buffer.keyType[k] = 10; // "Preset clear+add string"
    page.OnPasteKeypad();
    EXPECT_EQ(page.CodeOf(page.keyButtons[4].keyType), 13);
    EXPECT_EQ(page.CodeOf(page.keyButtons[2].keyType), 0);
    EXPECT_EQ(page.CodeOf(page.keyButtons[21].keyType), 10);
}

// ---------------------------------------------------------------------------------------------------------------
// Preview bus and renumbering

TEST_F(FamilyPageTest, PreviewBusCurrentKeepsItsMeaning)
{
    for (const char* model : {"Nestra", "Tevrin"}) {
        NewPanel(model);
        panel->keyCount = 10;
        panel->previewBus = kPreviewBusCurrent;
        CTextKeyPage& page =
            std::string(model) == "Nestra" ? static_cast<CTextKeyPage&>(Open<CNestraPanel>()) : Open<CTevrinPanel>();
        ASSERT_TRUE(page.OnKillActive());
        page.SaveToPanel();
        EXPECT_EQ(panel->previewBus, kPreviewBusCurrent) << model;
        page.OnExtra(CTextKeyPage::kPreviewBus, 3, false, {});
        page.SaveToPanel();
        EXPECT_EQ(panel->previewBus, 3) << model;
    }
    // A bus one past the destinations names no entry: the list shows nothing and the value is kept, never turned
    // into "Current".
    NewPanel("Nestra");
    panel->keyCount = 10;
    panel->previewBus = 5; // four destinations
    CNestraPanel& page = Open<CNestraPanel>();
    EXPECT_EQ(page.previewBusSelection, -1);
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->previewBus, 5);
}

TEST_F(FamilyPageTest, RenumberingFollowsEachFamilysRules)
{
    // Morvel: destinations renumber the previews, sources the keys.
    NewPanel("Morvel");
    panel->keyCount = 40;
    panel->keyType[0] = 10;
    panel->keyValue[0] = 2;
    panel->keyType[1] = 12;
    panel->keyValue[1] = 9; // outside the map: left alone
    panel->previewDestination = {0, 1, 2, 3, 4, 5, 6, 7};
    CMorvelPanel morvel(nullptr);
    morvel.SetPanel(panel);
    morvel.RemapKeys(false, {1, 0, -1}, 3, 3, true, 0);
    EXPECT_EQ(panel->keyValue[0], 2);
    EXPECT_EQ((std::array<int, 4>{panel->previewDestination[0], panel->previewDestination[1],
                                  panel->previewDestination[2], panel->previewDestination[3]}),
              (std::array<int, 4>{1, 0, 0, 3}));
    morvel.RemapKeys(true, {1, 0, -1}, 3, 3, true, 0);
    EXPECT_EQ(panel->keyType[0], 0);
    EXPECT_EQ(panel->keyValue[1], 9);

    // Nestra: limits, preview bus, keys (a removed row clears the key) and scroll lists.
    NewPanel("Nestra");
    panel->keyCount = 47;
    panel->sourceScrollMin = 1;
    panel->sourceScrollMax = 3;
    panel->keyType[0] = 35;
    panel->keyValue2[0] = 3;
    panel->keyType[1] = 34;
    panel->keyText[1] = "001004002FFFFFFFFFFFFFFF";
    CNestraPanel nestra(nullptr);
    nestra.SetPanel(panel);
    nestra.RemapKeys(true, {0, 2, 1, -1}, 4, 3, false, 0);
    // The range's two rows that stay, swapped, are still together: it covers them both.
    EXPECT_EQ(panel->sourceScrollMin, 1);
    EXPECT_EQ(panel->sourceScrollMax, 2);
    EXPECT_EQ(panel->keyType[0], 0);
    EXPECT_EQ(panel->keyText[1], "001001003FFFFFFFFFFFFFFF");
    for (int bus : {0, 2, kPreviewBusCurrent, 9}) {
        panel->previewBus = bus;
        nestra.RemapKeys(false, {3, 2, 1, 0}, 4, 4, false, 0);
        EXPECT_EQ(panel->previewBus, bus == 2 ? 3 : bus) << bus;
    }

    // Tevrin: six scroll entries on a panel of type code 11, eight on others.
    for (int typeCode : {11, 9}) {
        NewPanel("Tevrin", typeCode);
        panel->keyCount = 44;
        panel->keyType[30] = 38;
        panel->keyText[30] = "001002003004005006007008";
        CTevrinPanel tevrin(nullptr);
        tevrin.SetPanel(panel);
        tevrin.RemapKeys(true, {7, 6, 5, 4, 3, 2, 1, 0}, 8, 8, false, 0);
        EXPECT_EQ(panel->keyText[30], typeCode == 11 ? "008007006005004003" : "008007006005004003002001");
    }

    // Olbrin: the clear flag decides.
    NewPanel("Olbrin");
    panel->keyCount = 80;
    panel->keyType[0] = 3;
    panel->keyValue[0] = 1;
    COlbrinPanel olbrin(nullptr);
    olbrin.SetPanel(panel);
    olbrin.RemapKeys(false, {0, -1}, 2, 1, false, 5);
    EXPECT_EQ(panel->keyType[0], 3);
    EXPECT_EQ(panel->keyValue[0], 5);
}

TEST(StringKeyTest, CaptionAndLegendOfAStringKey)
{
    EXPECT_EQ(StringKeyCaption("-ABC", 0), "-ABC");
    EXPECT_EQ(StringKeyLegend("-ABC", 0), "ABC");
    EXPECT_EQ(StringKeyLegend("-", 0), "-");
    EXPECT_EQ(StringKeyCaption("CAMERA", '5'), "CAME\n5");
    EXPECT_EQ(StringKeyLegend("CAMERA", '5'), "CAMERA\r\n5");
}

} // namespace
