// The classic key pages of the Brenik, Ivrel, Jastel and Kemrow keypads, driven without a window.

#include "PanelsTestSupport.h"
#include "panels/BrenikPanel.h"
#include "panels/ClassicKeyPage.h"
#include "panels/IvrelPanel.h"
#include "panels/JastelPanel.h"
#include "panels/KemrowPanel.h"
#include "panels/OlbrinPanel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

// Fixture for driving the classic key pages without a window: a sandboxed profile that
// InitNewPanel reads its KeyUse lines from, a prompter that must be told each expected message in
// advance, the document, and every page opened through Open.
struct ClassicPagesTest : ::testing::Test
{
    // Builds the document the pages read names and levels from: by default ten sources, ten
    // destinations and all eight low level bits set. Call it before adding panels so new-panel
    // defaults and captions find the names they number from.
    void MakeDoc(int sources = 10, int destinations = 10, int levelMask = 0xFF, float generation = 8.0f)
    {
        doc.SetRouterVersion(generation);
        AddLevels(doc, levelMask);
        AddNames(doc, sources, destinations);
    }
    // Adds the panel and then releases its address in the document. Loops that reuse one address
    // claim and release it again at the end of each pass before adding the next panel there.
    CPanel* Panel(const std::string& model, int address = 0x20)
    {
        CPanel* panel = AddPanel(doc, model, address, "Desk");
        doc.ReleaseDeviceAddress(address);
        return panel;
    }
    // A new panel of the model filled from the profile's lines.
    template <typename Page, typename... Args> CPanel* NewPanel(const std::string& model, Args... args)
    {
        // Each new panel gets a distinct address, 0x30 plus the number of panels already in the
        // document. The page is a temporary: only what InitNewPanel writes into the panel outlives
        // the call, and SetPanel has to come before it.
        CPanel* panel = Panel(model, 0x30 + static_cast<int>(doc.Panels().size()));
        panel->model = model;
        Page page(&doc, args...);
        page.SetPanel(panel);
        page.InitNewPanel(model);
        return panel;
    }
    // Extra arguments go to the page constructor (the Jastel and Kemrow pages take their model
    // name). The page is kept in pages so the returned reference stays valid for the rest of the
    // test, even after later calls to Open.
    template <typename Page, typename... Args> Page& Open(CPanel* panel, Args... args)
    {
        auto page = std::make_unique<Page>(&doc, args...);
        page->SetPanel(panel);
        page->Open();
        Page& result = *page;
        pages.push_back(std::move(page));
        return result;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    // Owns every page opened through Open; the Page type has to derive from CClassicKeyPage to be
    // stored here.
    std::vector<std::unique_ptr<CClassicKeyPage>> pages;
};

// --- every family ------------------------------------------------------------------------------------------------

TEST_F(ClassicPagesTest, RemapBoundsTheMapAndFollowsEachModelsClearRule)
{
    MakeDoc();
    // One row per model family: the key type that means a source on that model, whether the source
    // number sits in keyValue2 rather than keyValue, and whether a removed source also loses its
    // key type.
    struct Case
    {
        const char* model;
        int sourceCode;
        bool valueInValue2;
        bool removedClearsType; // with clearType = 0
    };
    const Case cases[] = {
        {"BrenikA", 4, false, false}, {"Ivrel", 20, true, false}, {"Kemrow", 10, false, false},
        {"JastelA", 36, true, false}, {"Jastel", 36, true, true},
    };
    // Worked trace with map {1, 0, -1} (old source 0 becomes 1, 1 becomes 0, 2 is deleted): key 0
    // holds source 1 and becomes 0; key 1 holds deleted source 2; key 2 holds 40, which is past
    // the three-entry map, so it is not touched.
    for (const Case& c : cases) {
        CPanel panel;
        panel.model = c.model;
        panel.keyCount = 3;
        std::vector<int>& values = c.valueInValue2 ? panel.keyValue2 : panel.keyValue;
        for (int k = 0; k < 3; ++k)
            panel.keyType[static_cast<size_t>(k)] = c.sourceCode;
        values[0] = 1;  // moves
        values[1] = 2;  // removed
        values[2] = 40; // past the map: left alone
        const std::vector<int> map = {1, 0, -1};
        // Arguments: sources (true), the map, old count 3, new count 2, the clear flag false, and
        // 7 as the value a removed reference takes. With the flag false, Jastel still clears the
        // removed key's type and value to 0, while the other models keep the type and store 7.
        ASSERT_TRUE(RemapClassicPanelKeys(panel, true, map, 3, 2, false, 7)) << c.model;
        EXPECT_EQ(values[0], 0) << c.model;
        EXPECT_EQ(values[2], 40) << c.model;
        EXPECT_EQ(panel.keyType[1], c.removedClearsType ? 0 : c.sourceCode) << c.model;
        EXPECT_EQ(values[1], c.removedClearsType ? 0 : 7) << c.model;
    }
    // The Brenik model keeps its numbers; E-series and unknown models have no classic page.
    CPanel brenik;
    brenik.model = "Brenik";
    brenik.keyCount = 22;
    brenik.keyType[1] = 3;
    brenik.keyValue[1] = 0;
    EXPECT_TRUE(RemapClassicPanelKeys(brenik, true, {5}, 1, 6, true, 0));
    EXPECT_EQ(brenik.keyValue[1], 0);
    // An E-series model has no classic page, so the call returns false and the caller has to fall
    // back to another path.
    CPanel e;
    e.model = "TamselE";
    EXPECT_FALSE(RemapClassicPanelKeys(e, true, {5}, 1, 6, true, 0));
}

// A step range follows its rows as a range of records, the same on every model that keeps one: it covers the longest
// run of its records that stay together (on a tie the run that holds the record nearest its start), with the rows
// inserted between them, never another record, so it never ends above its start; when none of its rows stays it
// takes the first row of the table.
TEST_F(ClassicPagesTest, StepRangesKeepToTheRowsTheyCovered)
{
    // Each case maps DST1..DST5 (rows 0 to 4) while the range covers rows 1 to 3, that is DST2 to
    // DST4. For example, in "DST2 goes" DST3 and DST4 land on rows 1 and 2, so the range becomes
    // {1, 2}.
    struct Case
    {
        const char* what;
        std::vector<int> map; // DST1..DST5: the row each takes, -1 when deleted
        std::pair<int, int> after;
    };
    const Case cases[] = {
        {"DST2 goes: DST3 to DST4", {0, -1, 1, 2, 3}, {1, 2}},
        {"DST4 goes: DST2 to DST3", {0, 1, 2, -1, 3}, {1, 2}},
        {"both ends go: DST3 alone", {0, -1, 1, -1, 2}, {1, 1}},
        {"DST2 goes and DST5 comes between DST4 and DST3: DST3 alone, the record nearest its start",
         {0, -1, 3, 1, 2},
         {3, 3}},
        {"every row of it goes: the first row", {0, -1, -1, -1, 1}, {0, 0}},
        {"a row inserted above it: it moves whole", {1, 2, 3, 4, 5}, {2, 4}},
        {"DST2 moved to the last row: DST3 to DST4, never ending above its start", {0, 4, 1, 2, 3}, {1, 2}},
        {"a row inserted between its records: it covers it", {0, 1, 3, 4, 5}, {1, 4}},
        {"DST3 moved to the top: DST2 and DST4 stay together", {1, 2, 0, 3, 4}, {2, 3}},
    };
    // The same cases run on four models, so every model that keeps a destination range has to
    // share one rule.
    for (const char* model : {"Ivrel", "Pelwin", "JastelA", "Tremmet"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + ": " + c.what);
            CPanel panel;
            panel.model = model;
            panel.destinationScrollMin = 1; // DST2 to DST4
            panel.destinationScrollMax = 3;
            panel.sourceScrollMin = 1;
            panel.sourceScrollMax = 3;
            // The new row count is one past the highest target row; for example {1, 2, 3, 4, 5}
            // gives 6 rows, since one row was inserted at the top.
            const int newCount = *std::max_element(c.map.begin(), c.map.end()) + 1;
            // Goes through the general RemapPanelKeys entry point with false, so only the
            // destination table changes. The source range set above checks that the other table is
            // left alone.
            RemapPanelKeys(panel, false, c.map, 5, newCount, true, 0);
            EXPECT_EQ(std::make_pair(panel.destinationScrollMin, panel.destinationScrollMax), c.after);
            // The other table's range is left as it was.
            EXPECT_EQ(std::make_pair(panel.sourceScrollMin, panel.sourceScrollMax), std::make_pair(1, 3));
        }
}

// A step end past the table stays past it only while no other record comes after the range's last record, and is
// moved past the new end when the changed table would reach it (the map's entries past the old table say where); a
// range wholly past the table stays past it.
TEST_F(ClassicPagesTest, StepEndsPastTheTableNameNoRowAfterAChange)
{
    // The map lists rows for DST1..DST5 and can carry more entries for numbers past the old table.
    // With {1, 2, 3, 4, 5, 6} and range {1, 5}, start 1 goes to 2 and the end 5, one past the
    // table, goes to map[5] = 6.
    struct Case
    {
        const char* what;
        std::vector<int> map; // DST1..DST5, then where a number past them goes
        int newCount;
        std::pair<int, int> range, after;
    };
    // Third case traced: DST1 moves to row 4, so a record now follows the range's last record. The
    // end 8 can no longer stay past the table, so it drops to DST5's new row 3, and the start DST2
    // becomes 0.
    const Case cases[] = {
        {"a row inserted above: the end moves past the new end", {1, 2, 3, 4, 5, 6}, 6, {1, 5}, {2, 6}},
        {"a row inserted above, the end out of reach: it stays", {1, 2, 3, 4, 5, 6}, 6, {1, 8}, {2, 8}},
        {"DST1 moved to the end: the range ends on DST5", {4, 0, 1, 2, 3}, 5, {1, 8}, {0, 3}},
        {"DST5 moved to the top: no record after, the end stays", {1, 2, 3, 4, 0}, 5, {1, 8}, {2, 8}},
        {"a range past the table: both ends move", {1, 2, 3, 4, 5, 7, 8}, 7, {5, 6}, {7, 8}},
    };
    for (const char* model : {"Ivrel", "Pelwin", "JastelA", "Tremmet"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + ": " + c.what);
            CPanel panel;
            panel.model = model;
            panel.destinationScrollMin = c.range.first;
            panel.destinationScrollMax = c.range.second;
            // The old count is 5 in every case; map entries past index 4 only say where
            // out-of-table numbers go and do not add records.
            RemapPanelKeys(panel, false, c.map, 5, c.newCount, true, 0);
            EXPECT_EQ(std::make_pair(panel.destinationScrollMin, panel.destinationScrollMax), c.after);
        }
}

// A reorder renumbers the record's own references, and the keys only of the models that renumber through their page.
TEST_F(ClassicPagesTest, ReorderRenumbersKeysOnlyOfModelsWithARenumberingPage)
{
    // Old row 0 goes to 2, row 1 is deleted, and rows 2 and 3 go to 0 and 1. The keys hold values
    // 0 to 3, so the expected results differ from an unchanged panel.
    const std::vector<int> map = {2, -1, 0, 1};
    for (const char* model : {"Tevrin", "Brenik", "MorvelE"}) {
        CPanel panel;
        panel.model = model;
        panel.keyCount = 16;
        for (int k = 0; k < 4; ++k) {
            panel.keyType[static_cast<size_t>(k)] = 10;
            panel.keyValue[static_cast<size_t>(k)] = k;
        }
        panel.subpanelDestination = {0, 1, 2, 3, 0, 0, 0, 0};
        // The expected panel is built from a copy using the record's own RemapKeys. Only for
        // Tevrin is the classic key remap applied on top, so Brenik and MorvelE keys must come out
        // exactly as RemapKeys alone leaves them.
        CPanel expected;
        expected.CopyFrom(panel);
        expected.RemapKeys(false, map, 4, 3, true, 9);
        if (std::string(model) == "Tevrin") RemapClassicPanelKeys(expected, false, map, 4, 3, true, 9);
        RemapPanelKeys(panel, false, map, 4, 3, true, 9);
        EXPECT_EQ(panel.subpanelDestination, expected.subpanelDestination) << model;
        EXPECT_EQ(panel.keyValue, expected.keyValue) << model;
        EXPECT_EQ(panel.keyType, expected.keyType) << model;
    }
}

// An empty address is accepted only on BrenikA and Ivrel. The other models give the "already in
// use" prompt, which has to be queued before OnKillActive so the scripted prompter can answer it.
TEST_F(ClassicPagesTest, AddressNoneIsAcceptedOnlyWhereAFramesLocalPanelLives)
{
    MakeDoc();
    for (const char* model : {"BrenikA", "Ivrel", "Kemrow", "Jastel"}) {
        CPanel* panel = Panel(model, 0x40);
        std::unique_ptr<CClassicKeyPage> page = MakeClassicKeyPage(&doc, model);
        ASSERT_TRUE(page) << model;
        page->SetPanel(panel);
        page->Open();
        page->OnAddressChanged("");
        const bool local = std::string(model) == "BrenikA" || std::string(model) == "Ivrel";
        if (!local) prompts.Expect("Hemlin Address already in use please choose another");
        EXPECT_EQ(page->OnKillActive(), local) << model;
        // The panel's own address passes.
        page->OnAddressChanged("40");
        EXPECT_TRUE(page->OnKillActive()) << model;
    }
    // Every queued prompt must have been shown, which proves the non-local models really prompted.
    EXPECT_EQ(prompts.PendingCount(), 0u);
}

TEST_F(ClassicPagesTest, OpeningAndCancellingLeaveTheRecordAlone)
{
    // Three sources and three destinations, so value 9 below lies outside every table, and
    // showBreakaway is set to a value the pages would not write themselves.
    MakeDoc(3, 3);
    for (const char* model : {"Brenik", "BrenikA", "Ivrel", "Jastel", "JastelA", "Kemrow", "Dorrin", "CalvitA"}) {
        CPanel* panel = Panel(model, 0x50);
        panel->keyType[0] = 7;
        panel->keyValue[0] = 9; // out of every table
        panel->keyValue2[0] = 9;
        panel->showBreakaway = 33;
        CPanel before;
        before.CopyFrom(*panel);
        std::unique_ptr<CClassicKeyPage> page = MakeClassicKeyPage(&doc, model);
        page->SetPanel(panel);
        page->Open();
        // Presses key 1 and then leaves the page; the checks that follow show that only
        // SaveToPanel writes back into the record, whatever the page did to its own copy.
        page->OnKeyPressed(1, 'S');
        ASSERT_TRUE(page->OnKillActive()) << model;
        // No SaveToPanel: the sheet was cancelled.
        EXPECT_EQ(panel->keyType, before.keyType) << model;
        EXPECT_EQ(panel->keyValue, before.keyValue) << model;
        EXPECT_EQ(panel->keyValue2, before.keyValue2) << model;
        EXPECT_EQ(panel->showBreakaway, 33) << model;
        EXPECT_EQ(panel->systemDataBytes, before.systemDataBytes) << model;
        // Claims and releases 0x50 again so the next model's panel can be added at the same
        // address.
        doc.ClaimDeviceAddress(0x50);
        doc.ReleaseDeviceAddress(0x50);
    }
}

// --- Brenik and BrenikA -----------------------------------------------------------------------------------------

TEST_F(ClassicPagesTest, NewBrenikPanelPairsEnableTheSidesTheDocumentHas)
{
    // Four sources against sixteen destinations, with the fifth destination renamed, so keys past
    // the fourth pair have a destination but no source.
    MakeDoc(4, 16);
    doc.Destinations()[4]->m_name = "MON5";
    CPanel* panel = NewPanel<CBrenikPanel>("Brenik");
    EXPECT_EQ(panel->keyCount, 22);
    EXPECT_EQ(panel->keyType[0], 2);
    EXPECT_EQ(panel->keyLegend[0], "DEST");
    // Key k (from 1) pairs source and destination k-1: key 1 has 0 | 32 | 16 and key 4 has 3 | 32
    // | 16. Key 5 has no fifth source, so it gets 4 | 16 without 32, and its legend holds only the
    // destination name MON5.
    EXPECT_EQ(panel->keyValue[1], 0 | 32 | 16);
    EXPECT_EQ(panel->keyValue[4], 3 | 32 | 16);
    EXPECT_EQ(panel->keyValue[5], 4 | 16);
    EXPECT_EQ(panel->keyLegend[5], "\r\nMON5");
    EXPECT_EQ(panel->keyLegend[1], "SRC1\r\nDST1");
    EXPECT_EQ(panel->keyType[17], 0);
    EXPECT_EQ(panel->keyValue[17], 1);
    EXPECT_EQ(panel->keyLegend[17], "L1");
    EXPECT_EQ(panel->keyType[21], 1);
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(panel->subpanelDestination[static_cast<size_t>(s)], s);

    // Unticking "Source Enabled" takes the source out of caption and legend.
    CBrenikPanel& page = Open<CBrenikPanel>(panel);
    EXPECT_EQ(page.keyButtons[3].caption, "SC3\nDT3");
    EXPECT_EQ(page.keyButtons[3].background, (KeyColour{128, 0, 128}));
    page.OnKeySetFocus(3);
    // Acts on the focused key 3. After unticking, its value loses 32, as the save below shows: 2 |
    // 32 | 16 becomes 2 | 16.
    page.OnExtra(CBrenikPanel::kSourceEnabled, -1, false, {});
    EXPECT_EQ(page.keyButtons[3].caption, "\nDT3");
    EXPECT_EQ(page.keyButtons[3].keyLegend, "\r\nDST3");
    EXPECT_TRUE(page.keyButtons[3].background.IsSystem());
    // The layout is fixed; "Protected Lock" stores nothing.
    page.OnKeyTypeChanged(2);
    EXPECT_EQ(page.keyButtons[3].keyType, 3);
    page.OnKeySetFocus(21);
    // Lock choice 2 stores 5 with caption "Sys"; choice 3 then leaves the stored 5 in place.
    page.OnKeyValueChanged(ValueControl::Lock, 2);
    EXPECT_EQ(page.keyButtons[21].keyValue, 5);
    EXPECT_EQ(page.keyButtons[21].caption, "Sys");
    page.OnKeyValueChanged(ValueControl::Lock, 3);
    EXPECT_EQ(page.keyButtons[21].keyValue, 5);
    page.SaveToPanel();
    EXPECT_EQ(panel->keyValue[3], 2 | 16);
    EXPECT_EQ(panel->keyValue[21], 5);
}

// Each row gives a name, its abbreviation and its two-line caption. Short names such as "VT" pass
// through unchanged, while longer ones shrink to three characters, for example "CAM12" becomes
// "C12" and "CAM\r\n12".
TEST_F(ClassicPagesTest, ShortNameForms)
{
    struct Case
    {
        const char* name;
        const char* abbreviated;
        const char* shortCaption;
    };
    const Case cases[] = {
        {"CAM12", "C12", "CAM\r\n12"},       {"VT", "VT", "VT"},
        {"CAM-1", "C-1", "CAM\r\n1"},        {"AB-CD", "ACD", "AB\r\nCD"},
        {"STUDIO-A", "S-A", "STU\r\nO-A"},   {"STUDIO_B2", "SB2", "STU\r\nB2"},
        {"Panel Lock", "Pck", "Pan\r\nock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbbreviateName(c.name), c.abbreviated) << c.name;
        EXPECT_EQ(FormatShortCaption(c.name), c.shortCaption) << c.name;
    }
}

TEST_F(ClassicPagesTest, BrenikADestSourceKeysNumberParkCopyAndSave)
{
    MakeDoc(3, 4);
    // KeyUse sets the types of keys 0 to 6, and KeyUse20 sets the types of keys 20 and 21. On this
    // model the second value of key k is stored in keyValue[k + 22].
    sandbox.WriteProfile("[BrenikA]\nKeyUse= 7, 4, 7, 3, 7, 7, 1,\nKeyUse20= 5, 6\n");
    CPanel* panel = NewPanel<CBrenikAPanel>("BrenikA");
    // Sources and destinations are shared between the key kinds in key order.
    EXPECT_EQ(panel->keyValue[0], 0);
    EXPECT_EQ(panel->keyValue[22], 0);
    EXPECT_EQ(panel->keyLegend[0], "SRC1\r\nDST1");
    EXPECT_EQ(panel->keyValue[1], 1);
    EXPECT_EQ(panel->keyValue[2], 2);
    EXPECT_EQ(panel->keyValue[24], 1);
    EXPECT_EQ(panel->keyValue[3], 2);
    // No source is left: the type goes, the destination is still given.
    EXPECT_EQ(panel->keyType[4], 0);
    EXPECT_EQ(panel->keyValue[26], 3);
    EXPECT_EQ(panel->keyLegend[6], "LOCK");
    EXPECT_EQ(panel->keyType[20], 5);
    EXPECT_EQ(panel->keyType[21], 6);

    CBrenikAPanel& page = Open<CBrenikAPanel>(panel);
    EXPECT_EQ(page.keyButtons[0].caption, "SC1\nDT1");
    EXPECT_EQ(page.keyButtons[2].keyValue2, 1);
    // Parked pair 0/0 unparked three times gives 0/0, 1/1, 2/2 and leaves 3/3 (sources stop at the last).
    page.OnKeyPressed(0, 'P');
    for (int k = 10; k < 13; ++k)
        page.OnKeyPressed(k, 'U');
    EXPECT_EQ(page.keyButtons[12].keyValue, 2);
    EXPECT_EQ(page.keyButtons[12].keyValue2, 2);
    EXPECT_EQ(page.parkedKey.keyValue, 2);
    EXPECT_EQ(page.parkedKey.keyValue2, 3);

    // A copy on the BrenikA page pastes with its second values, and never into a Brenik page.
    page.OnCopyKeypad();
    CPanel* other = Panel("BrenikA", 0x60);
    CBrenikAPanel& second = Open<CBrenikAPanel>(other);
    EXPECT_TRUE(second.pasteEnabled);
    second.OnPasteKeypad();
    EXPECT_EQ(second.keyButtons[12].keyValue2, 2);
    CBrenikPanel& brenik = Open<CBrenikPanel>(Panel("Brenik", 0x61));
    EXPECT_FALSE(brenik.pasteEnabled);
    // After a copy on the Brenik page, a newly opened BrenikA page has paste disabled.
    brenik.OnCopyKeypad();
    EXPECT_FALSE(Open<CBrenikAPanel>(Panel("BrenikA", 0x62)).pasteEnabled);

    // Saving keeps every second value and clears the type and legend of their slots.
    panel->keyType[43] = 9;
    panel->keyLegend[43] = "X";
    page.OnKeySetFocus(21);
    page.OnKeyTypeChanged(7);
    page.OnKeyValueChanged(ValueControl::Destination, 3);
    page.SaveToPanel();
    EXPECT_EQ(panel->keyType[21], 7);
    EXPECT_EQ(panel->keyValue[43], 3);
    EXPECT_EQ(panel->keyType[43], 0);
    EXPECT_EQ(panel->keyLegend[43], "");
    // keyValue[34] is key 12's second value (12 + 22), the 2 it got when it was unparked.
    EXPECT_EQ(panel->keyValue[34], 2);
}

// --- Ivrel ------------------------------------------------------------------------------------------------------

TEST_F(ClassicPagesTest, NewIvrelPanelCountsEachCodeAndFillsTheWindowsFromKeyUse20)
{
    // Level mask 0b1110 leaves level 0 undefined, so the document has three sources and five
    // destinations.
    MakeDoc(3, 5, 0b1110);
    sandbox.WriteProfile("[Ivrel]\nKeyUse=20,20,20,20,60,21,22, 9\n"
                         "KeyUse20=0,0,0,0,0,0,0,0,0,3,2\n[Default]\nCompany=Helmor\n");
    // Each key code has its own counter. The four code-20 keys take sources 0 to 2 in keyValue2,
    // and the fourth finds none and loses its type. Code 60 on key 4 and code 21 on key 5 each
    // start again at 0.
    CPanel* panel = NewPanel<CIvrelPanel>("Ivrel");
    EXPECT_EQ(panel->keyCount, 29);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(panel->keyValue2[static_cast<size_t>(k)], k);
    EXPECT_EQ(panel->keyType[3], 0);
    EXPECT_EQ(panel->keyType[4], 60);
    EXPECT_EQ(panel->keyValue2[4], 0);
    EXPECT_EQ(panel->keyValue2[5], 0);
    // Level 0 is not defined: the level key goes.
    EXPECT_EQ(panel->keyType[6], 0);
    EXPECT_EQ(panel->keyLegend[7], "TAKE");
    // KeyUse20 entries 9 and 10 land on slots 29 and 30, which are the two display windows.
    EXPECT_EQ(panel->keyType[29], 3);
    EXPECT_EQ(panel->keyType[30], 2);
    EXPECT_EQ(panel->keyText[15], "SRC-");
    EXPECT_EQ(panel->keyText[23], "DST-");
    // The scroll maxima are the last row of each table: five destinations give 4, and three
    // sources give 2.
    EXPECT_EQ(panel->destinationScrollMax, 4);
    EXPECT_EQ(panel->sourceScrollMax, 2);
    EXPECT_EQ(panel->showBreakaway, 1);
}

TEST_F(ClassicPagesTest, IvrelSubPanelSelectorsFollowTheKeys)
{
    MakeDoc();
    CPanel* panel = Panel("Ivrel");
    panel->keyCount = 29;
    // Slot 29 is window 1; its type stores the window's sub-panel.
    panel->keyType[29] = 4; // window 1 on sub-panel 5
    CIvrelPanel& page = Open<CIvrelPanel>(panel);
    // The selector is hidden on opening because no key serves sub-panel 2 or higher.
    EXPECT_FALSE(page.subPanelVisible);
    page.OnKeySetFocus(2);
    // 45 is the position in the type list, not the stored code. Once no such key is left (choice 0
    // below), both windows' sub-panels and the shown index reset to 0.
    page.OnKeyTypeChanged(45); // "Sub-Panel 2 Source", code 60
    EXPECT_TRUE(page.subPanelVisible);
    page.OnWindowSubPanelChanged(0, 3);
    EXPECT_EQ(page.subPanelIndex, 3);
    page.OnKeyTypeChanged(0);
    EXPECT_FALSE(page.subPanelVisible);
    EXPECT_EQ(page.windowSubPanel[0], 0);
    EXPECT_EQ(page.windowSubPanel[1], 0);
    EXPECT_EQ(page.subPanelIndex, 0);

    // Sources number on from the last one chosen; the parked key advances one a press.
    page.OnKeySetFocus(3);
    page.OnKeyTypeChanged(13);
    // Source 5 on key 3 makes the next code-13 key start at 6, continuing from the last one
    // chosen.
    page.OnKeyValueChanged(ValueControl::Source, 5);
    page.OnKeySetFocus(4);
    page.OnKeyTypeChanged(13);
    EXPECT_EQ(page.keyButtons[4].keyValue, 6);
    page.OnKeyValueChanged(ValueControl::Source, 2);
    // Parked at source 2, the three unparks give keys 5 to 7 sources 2, 3 and 4. Saving writes 4
    // into keyValue2[7] under the stored code 20, and slot 29 is 0 because the windows were reset.
    page.OnKeyPressed(4, 'P');
    for (int k = 5; k < 8; ++k)
        page.OnKeyPressed(k, 'U');
    EXPECT_EQ(page.keyButtons[5].keyValue, 2);
    EXPECT_EQ(page.keyButtons[7].keyValue, 4);
    page.SaveToPanel();
    EXPECT_EQ(panel->keyValue2[7], 4);
    EXPECT_EQ(panel->keyType[7], 20);
    EXPECT_EQ(panel->keyType[29], 0);
}

// Each display window has its own sub-panel and mode boxes, shown for the chosen window only (the sub-panel box
// only while a key serves sub-panel 2 or higher), and each pair reaches its own slot.
TEST_F(ClassicPagesTest, IvrelWindowsKeepTheirOwnSubPanelAndMode)
{
    MakeDoc();
    CPanel* panel = Panel("Ivrel");
    panel->keyCount = 29;
    // Key 2 carries code 60 so that the sub-panel boxes can be shown. Slots 29 and 30 hold each
    // window's sub-panel in the type and its mode in keyValue2.
    panel->keyType[2] = 60; // a sub-panel 2 key
    panel->keyType[29] = 4;
    panel->keyValue2[29] = 2;
    panel->keyType[30] = 6;
    panel->keyValue2[30] = 3;
    struct Shown
    {
        int selection;
        bool visible;
    };
    // Gathers each extra control's selection and visibility by id, so the boxes of both windows
    // can be compared after each change.
    auto shown = [](const CIvrelPanel& page) {
        std::vector<PageExtra> extras;
        page.Extras(extras);
        std::map<int, Shown> result;
        for (const PageExtra& extra : extras)
            result[extra.id] = {extra.selection, extra.visible};
        return result;
    };
    CIvrelPanel& page = Open<CIvrelPanel>(panel);
    auto boxes = shown(page);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow1SubPanel].selection, 4);
    EXPECT_TRUE(boxes[CIvrelPanel::kWindow1SubPanel].visible);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow2SubPanel].selection, 6);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow2SubPanel].visible);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow1Mode].selection, 2);
    EXPECT_TRUE(boxes[CIvrelPanel::kWindow1Mode].visible);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow2Mode].selection, 3);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow2Mode].visible);

    // Choosing window 2 swaps which pair is visible and loads that window's sub-panel 6 into
    // subPanelIndex. The edits that follow reach only slot 30, as the save shows.
    page.OnExtra(CIvrelPanel::kWindow, 1, false, {});
    boxes = shown(page);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow1SubPanel].visible);
    EXPECT_TRUE(boxes[CIvrelPanel::kWindow2SubPanel].visible);
    EXPECT_TRUE(boxes[CIvrelPanel::kWindow2Mode].visible);
    EXPECT_EQ(page.subPanelIndex, 6);
    page.OnExtra(CIvrelPanel::kWindow2SubPanel, 7, false, {});
    page.OnExtra(CIvrelPanel::kWindow2Mode, 1, false, {});
    EXPECT_EQ(page.subPanelIndex, 7);
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel->keyType[29], 4);
    EXPECT_EQ(panel->keyValue2[29], 2);
    EXPECT_EQ(panel->keyType[30], 7);
    EXPECT_EQ(panel->keyValue2[30], 1);

    // Without sub-panel keys only the chosen window's mode box shows, and both windows show sub-panel 1.
    panel->keyType[2] = 0;
    CIvrelPanel& plain = Open<CIvrelPanel>(panel);
    boxes = shown(plain);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow1SubPanel].visible);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow2SubPanel].visible);
    EXPECT_TRUE(boxes[CIvrelPanel::kWindow1Mode].visible);
    EXPECT_FALSE(boxes[CIvrelPanel::kWindow2Mode].visible);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow2Mode].selection, 1);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow1SubPanel].selection, 0);
    EXPECT_EQ(boxes[CIvrelPanel::kWindow2SubPanel].selection, 0);
    plain.OnExtra(CIvrelPanel::kWindow, 1, false, {});
    EXPECT_TRUE(shown(plain)[CIvrelPanel::kWindow2Mode].visible);
    plain.SaveToPanel();
    EXPECT_EQ(panel->keyType[29], 0);
    EXPECT_EQ(panel->keyType[30], 0);
    EXPECT_EQ(panel->keyValue2[30], 1);
}

TEST_F(ClassicPagesTest, IvrelRemapRenumbersKeysScrollListsAndTheRange)
{
    MakeDoc();
    CPanel panel;
    panel.model = "Ivrel";
    panel.keyCount = 29;
    panel.keyType[0] = 20;
    panel.keyValue2[0] = 2;
    // The text holds three-digit entries; with map {2, -1, 0} entry 001 (row 0) goes to row 2 and
    // reads 003, and entry 003 (row 2) goes to row 0 and reads 001.
    panel.keyType[1] = 40; // source scroll list: entries 1 and 3
    panel.keyText[1] = "001003FFF";
    panel.keyType[2] = 41; // a destination list stays
    panel.keyText[2] = "001";
    // The range covers rows 1 to 2. Row 1 is deleted, so the start takes row 2's new place 0, and
    // the end, which follows row 2, is also 0.
    panel.sourceScrollMin = 1;
    panel.sourceScrollMax = 2;
    const std::vector<int> map = {2, -1, 0};
    RemapClassicPanelKeys(panel, true, map, 3, 3, true, 0);
    EXPECT_EQ(panel.keyValue2[0], 0);
    EXPECT_EQ(panel.keyText[1], "003001FFF");
    EXPECT_EQ(panel.keyText[2], "001");
    // The removed start takes the range's first row that stays, where the end follows its row: row 0.
    EXPECT_EQ(panel.sourceScrollMin, 0);
    EXPECT_EQ(panel.sourceScrollMax, 0);
}

// --- Jastel and JastelA -----------------------------------------------------------------------------------------

TEST_F(ClassicPagesTest, NewJastelPanelsGetTextsAndKeypadCharacters)
{
    // Only level bit 0 is set, so level 2 is not defined and that key is cleared on both models.
    MakeDoc(4, 4, 0b0001);
    struct Case
    {
        const char* model;
        int keys;
        const char* text;
        // Key indexes that get the digits in keypad order; the two models place them differently
        // because they have 32 and 36 keys.
        std::vector<int> keypad; // '7' '8' '9' '4' '5' '6' '1' '2' '3' '0'
    };
    const Case cases[] = {
        {"Jastel", 32, "------", {14, 15, 16, 19, 20, 21, 24, 25, 26, 30}},
        {"JastelA", 36, "--------", {15, 16, 17, 21, 22, 23, 27, 28, 29, 34}},
    };
    sandbox.WriteProfile("[Jastel]\nKeyUse=2,3,13\n[JastelA]\nKeyUse=2,3,13\n");
    for (const Case& c : cases) {
        // The Jastel page takes the model name, so one page class builds both layouts.
        CPanel* panel = NewPanel<CJastelPanel>(c.model, std::string(c.model));
        EXPECT_EQ(panel->keyCount, c.keys) << c.model;
        EXPECT_EQ(panel->keyText[0], c.text) << c.model;
        EXPECT_EQ(panel->keyValue2[0], '-') << c.model;
        for (size_t i = 0; i < c.keypad.size(); ++i)
            EXPECT_EQ(panel->keyValue2[static_cast<size_t>(c.keypad[i])], "7894561230"[i]) << c.model;
        EXPECT_EQ(panel->keyLegend[0], "L1") << c.model;
        EXPECT_EQ(panel->keyType[1], 0) << c.model; // level 2 is not defined
        EXPECT_EQ(panel->keyLegend[2], "TAKE") << c.model;
        EXPECT_EQ(panel->showBreakaway, 60) << c.model;
    }
    // Panels are listed in the order they were added: the Jastel panel stores its value 2 in
    // systemDataBytes[0], while the JastelA panel stores it in keyValue[0].
    EXPECT_EQ(doc.Panels()[0]->systemDataBytes[0], 2);
    EXPECT_EQ(doc.Panels()[1]->keyValue[0], 2);
}

TEST_F(ClassicPagesTest, JastelStringKeysPreviewBusAndValuesWrittenOnlyAtSave)
{
    MakeDoc(4, 4);
    CPanel* panel = Panel("JastelA");
    panel->keyCount = 36;
    // 255 is shown as list position 5, "Current", with four destinations in the table.
    panel->previewBus = 255;
    panel->showBreakaway = 30;
    panel->keyValue[0] = 1;
    CJastelPanel& page = Open<CJastelPanel>(panel, std::string("JastelA"));
    EXPECT_EQ(page.previewBusIndex, 5); // "Current"
    page.OnKeySetFocus(6);
    page.OnKeyTypeChanged(11);
    // Type 11 shows both the text and the character. Type 10 drops a trailing '-' from the legend,
    // while the stored text, as the save shows, keeps "AB-".
    page.OnKeyTextChanged("NEWS");
    page.OnCharacterChanged("7");
    EXPECT_EQ(page.keyButtons[6].caption, "NEWS\n7");
    EXPECT_EQ(page.keyButtons[6].keyLegend, "NEWS\r\n7");
    page.OnKeyTypeChanged(10);
    page.OnKeyTextChanged("AB-");
    EXPECT_EQ(page.keyButtons[6].keyLegend, "AB");
    // "T" on a key that is already "Take Preset" changes nothing.
    page.OnKeyPressed(7, 'T');
    page.keyButtons[7].keyLegend = "MINE";
    page.OnKeyPressed(7, 'T');
    EXPECT_EQ(page.keyButtons[7].keyLegend, "MINE");

    // The sleep timer and brightness stay on the page through OnKillActive and reach showBreakaway
    // and keyValue[0] only at SaveToPanel.
    page.OnExtra(CJastelPanel::kSleepTimer, -1, false, "12");
    page.OnExtra(CJastelPanel::kBrightness, 3, false, {});
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(panel->showBreakaway, 30);
    EXPECT_EQ(panel->keyValue[0], 1);
    page.SaveToPanel();
    EXPECT_EQ(panel->showBreakaway, 12);
    EXPECT_EQ(panel->keyValue[0], 3);
    EXPECT_EQ(panel->previewBus, 255);
    EXPECT_EQ(panel->keyType[6], 10);
    EXPECT_EQ(panel->keyText[6], "AB-");

    // An empty sleep timer fails validation with the 0 to 99 prompt, which is queued first.
    page.OnExtra(CJastelPanel::kSleepTimer, -1, false, "");
    prompts.Expect("Please enter an integer between 0 and 99.");
    EXPECT_FALSE(page.OnKillActive());

    // A stored bus on the position "Current" takes in a smaller table keeps its own meaning.
    CPanel* other = Panel("Jastel", 0x21);
    // A stored 5 on a four-destination table matches no list entry, so the page shows -1 rather
    // than "Current", and saving keeps 5.
    other->previewBus = 5; // destination 5 of a table that now has 4
    CJastelPanel& second = Open<CJastelPanel>(other, std::string("Jastel"));
    EXPECT_EQ(second.previewBusIndex, -1);
    second.SaveToPanel();
    EXPECT_EQ(other->previewBus, 5);
}

TEST_F(ClassicPagesTest, LurrinTakePresetWindowKeysSwitchTheWindow)
{
    MakeDoc(4, 4);
    for (const char* model : {"Lurrin", "Jastel"}) {
        CPanel* panel = Panel(model, 0x70);
        panel->keyCount = 32;
        panel->keyType[2] = 13;
        // Key 2's window names destination 3. Only on Lurrin does focusing this key move
        // subPanelIndex, to 2. The labels come out the same on both models: the named destination
        // "DST4" for a set window, and "Window 2" for index 1.
        panel->subpanelDestination[2] = 3;
        CJastelPanel& page = Open<CJastelPanel>(panel, std::string(model));
        page.OnKeySetFocus(2);
        const bool lurrin = std::string(model) == "Lurrin";
        EXPECT_EQ(page.subPanelIndex, lurrin ? 2 : 0) << model;
        EXPECT_EQ(page.WindowLabel(2), "DST4") << model;
        EXPECT_EQ(page.WindowLabel(1), "Window 2") << model;
        doc.ClaimDeviceAddress(0x70);
        doc.ReleaseDeviceAddress(0x70);
    }
}

TEST_F(ClassicPagesTest, JastelRemapMovesThePreviewBusAndRange)
{
    CPanel panel;
    panel.model = "JastelA";
    panel.keyCount = 36;
    panel.previewBus = 2; // destination 1
    panel.destinationScrollMin = 0;
    panel.destinationScrollMax = 2;
    // Key 0 refers to destination 1, which the map deletes. With the clear flag true its type goes
    // to 0, and the range 0 to 2 keeps rows 0 and 1.
    panel.keyType[0] = 37;
    panel.keyValue2[0] = 1;
    RemapClassicPanelKeys(panel, false, {0, -1, 1}, 3, 2, true, 0);
    EXPECT_EQ(panel.previewBus, 1);
    EXPECT_EQ(panel.keyType[0], 0);
    EXPECT_EQ(panel.destinationScrollMax, 1);
    // 255 is left alone by a swap map.
    panel.previewBus = 255;
    RemapClassicPanelKeys(panel, false, {1, 0}, 2, 2, true, 0);
    EXPECT_EQ(panel.previewBus, 255);
}

// --- Kemrow, Dorrin, CalvitA ------------------------------------------------------------------------------------

TEST_F(ClassicPagesTest, KemrowModelsKeyCountsLegendsAndCounters)
{
    MakeDoc(2, 3);
    // One KeyUse line for all three models. CalvitA has no KeyUse20 line. Dorrin has one, but with
    // only 20 keys its slot 20 stays 0.
    const char* line = "10,10,10,40,11,16, 4, 6,12";
    sandbox.WriteProfile(std::string("[Kemrow]\nKeyUse=") + line + "\nKeyUse20= 4\n[Dorrin]\nKeyUse=" + line +
                         "\nKeyUse20= 4\n[CalvitA]\nKeyUse=" + line + "\n");
    struct Case
    {
        const char* model;
        int keys;
        int slot20;
    };
    for (const Case& c : {Case{"Kemrow", 40, 4}, Case{"Dorrin", 20, 0}, Case{"CalvitA", 17, 0}}) {
        CPanel* panel = NewPanel<CKemrowPanel>(c.model, std::string(c.model));
        EXPECT_EQ(panel->keyCount, c.keys) << c.model;
        // With two sources, the third code-10 key is cleared. Code 40 on key 3 starts its own
        // counter at 0.
        EXPECT_EQ(panel->keyValue[1], 1) << c.model;
        EXPECT_EQ(panel->keyType[2], 0) << c.model; // two sources only
        EXPECT_EQ(panel->keyType[3], 40) << c.model;
        EXPECT_EQ(panel->keyValue[3], 0) << c.model; // its own counter
        EXPECT_EQ(panel->keyLegend[5], "DST\r\nSHFT") << c.model;
        EXPECT_EQ(panel->keyLegend[6], "TAKE") << c.model;
        EXPECT_EQ(panel->keyValue[8], 1) << c.model; // levels share one counter
        EXPECT_EQ(panel->keyType[20], c.slot20) << c.model;
    }
}

// On the Kemrow and Olbrin pages "Auto Legend" stays disabled after opening until a key takes the focus; other
// pages leave it enabled.
TEST_F(ClassicPagesTest, AutoLegendWaitsForAKeyOnTheKemrowAndOlbrinPages)
{
    MakeDoc();
    CPanel* kemrow = Panel("Kemrow", 0x20);
    CPanel* olbrin = Panel("Olbrin", 0x21);
    CPanel* ivrel = Panel("Ivrel", 0x22);
    struct Case
    {
        CClassicKeyPage* page;
        bool enabledOnOpening;
    };
    // The Kemrow panel is opened a second time under the CalvitA page, so both page variants are
    // checked on one record.
    const Case cases[] = {{&Open<CKemrowPanel>(kemrow, std::string("Kemrow")), false},
                          {&Open<CKemrowPanel>(kemrow, std::string("CalvitA")), false},
                          {&Open<COlbrinPanel>(olbrin), false},
                          {&Open<CIvrelPanel>(ivrel), true}};
    for (const Case& c : cases) {
        const std::string family = c.page->Descriptor().family;
        EXPECT_EQ(c.page->autoLegendEnabled, c.enabledOnOpening) << family;
        EXPECT_TRUE(c.page->autoLegend) << family;
        EXPECT_EQ(c.page->currentKey, 0) << family;
        // Focusing any key enables "Auto Legend" on every page, whatever its state on opening.
        c.page->OnKeySetFocus(3);
        EXPECT_TRUE(c.page->autoLegendEnabled) << family;
    }
}

TEST_F(ClassicPagesTest, KemrowPasteIntoDorrinTakesItsKeysAndSaveClearsTheRest)
{
    MakeDoc();
    CPanel* kemrow = Panel("Kemrow");
    // Gives all 40 Kemrow keys sources 0 to 9 repeating, so key 19 holds 9.
    for (int k = 0; k < 40; ++k) {
        kemrow->keyType[static_cast<size_t>(k)] = 10;
        kemrow->keyValue[static_cast<size_t>(k)] = k % 10;
    }
    CKemrowPanel& source = Open<CKemrowPanel>(kemrow, std::string("Kemrow"));
    EXPECT_TRUE(source.subPanelVisible == false);
    source.OnCopyKeypad();
    CPanel* dorrin = Panel("Dorrin", 0x21);
    // Key 25 lies past Dorrin's 20 keys and is filled beforehand so the save can be seen clearing
    // it.
    dorrin->keyType[25] = 10;
    dorrin->keyLegend[25] = "OLD";
    CKemrowPanel& target = Open<CKemrowPanel>(dorrin, std::string("Dorrin"));
    ASSERT_EQ(target.KeyCount(), 20);
    // The paste takes only as many keys as the target has, so the Dorrin page's 20 keys receive
    // Kemrow keys 0 to 19.
    target.OnPasteKeypad();
    EXPECT_EQ(target.keyButtons[19].keyValue, 9);
    // Choosing a source leaves the legend; a lock kind gives it.
    target.OnKeySetFocus(0);
    target.keyButtons[0].keyLegend = "KEEP";
    target.OnKeyValueChanged(ValueControl::Source, 3);
    EXPECT_EQ(target.keyButtons[0].keyLegend, "KEEP");
    // Code 12 with lock choice 1 writes the legend "Dest\r\nLock", replacing the one that choosing
    // a source left in place.
    target.OnKeyTypeChanged(12);
    target.OnKeyValueChanged(ValueControl::Lock, 1);
    EXPECT_EQ(target.keyButtons[0].keyLegend, "Dest\r\nLock");
    // A sub-panel 2 key shows the selector.
    target.OnKeyTypeChanged(30);
    EXPECT_TRUE(target.subPanelVisible);
    // Saving writes the 20 pasted keys and clears the type and legend of every slot past the
    // model's key count.
    target.SaveToPanel();
    EXPECT_EQ(dorrin->keyType[19], 10);
    EXPECT_EQ(dorrin->keyType[25], 0);
    EXPECT_EQ(dorrin->keyLegend[25], "");
}

} // namespace
