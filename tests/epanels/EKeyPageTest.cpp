/*
 * Tests CEKeyPage, the page that edits a panel's keys: their functions, values and legends, plus
 * the panel's displays, LCD menus, sub-panels and addresses. The fixture builds a document with
 * named levels, sources and destinations, and sandboxed profiles supply the KeyUse lines for each
 * model. A new panel is set up the way the panel list does it: a throwaway page runs InitNewPanel,
 * and then a fresh page is opened on the panel. Edits land in the page's keyButtons and
 * workingPanel. Only OnKillActive followed by SaveToPanel writes them back to the CPanel, so the
 * stored checks come after that pair.
 */
#include "epanels/EKeyPage.h"

#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace epanels;
using namespace fw;
using namespace model;

using namespace epanels;

namespace {

constexpr int kSource = 10;
constexpr int kDestination = 11;
constexpr int kLevel = 12;
constexpr int kTake = 29;

struct EKeyPageTest : ::testing::Test
{
    // Levels "L1".."L8" in use by the mask, sources "SRC1".., destinations "DST1"..
    void MakeDoc(int sources = 6, int destinations = 5, int levelMask = 0xFF)
    {
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = (levelMask >> i) & 1;
        }
        for (int i = 0; i < sources; ++i)
            doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
        for (int i = 0; i < destinations; ++i)
            doc.AddDestination()->m_name = "DST" + std::to_string(i + 1);
    }
    // A new panel of the model, made as the panel list does, then opened as the sheet does.
    CEKeyPage& NewPanel(int type, const std::string& model = "Model")
    {
        panel = doc.AddPanel();
        panel->model = model;
        panel->typeCode = type;
        panel->address = 0x21;
        CEKeyPage maker(&doc, type);
        maker.SetPanel(panel);
        maker.InitNewPanel(model);
        return Reopen();
    }
    // Replacing the unique_ptr destroys the previous page. A reference returned by an earlier
    // NewPanel or Reopen must not be used after the next call.
    CEKeyPage& Reopen()
    {
        page = std::make_unique<CEKeyPage>(&doc, panel->typeCode);
        page->SetPanel(panel);
        page->Open();
        return *page;
    }
    // Maps a data value to its position in the choice list, giving -1 when the list does not offer
    // it.
    int Item(const KeyChoiceList& list, int data)
    {
        for (int i = 0; i < list.Count(); ++i)
            if (list.data[static_cast<size_t>(i)] == data) return i;
        return -1;
    }
    // Focuses the key and then picks the function by its list position, the same order of events
    // the user's clicks produce.
    void Choose(int key, int function)
    {
        page->OnKeySetFocus(key);
        page->OnKeyFunctionChanged(Item(page->functionCombo, function));
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CPanel* panel = nullptr;
    std::unique_ptr<CEKeyPage> page;
};

// Checks how many key controls each type binds and the controls at the ends of each list. Type 27
// binds none, and the Fennow type hides 16 of its 48.
TEST(EKeyBindings, EachTypeBindsItsKeysToTheTemplateButtons)
{
    const KeyBinding dorrin = KeyBindingOfType(29);
    EXPECT_EQ(dorrin.templateControls.size(), 80u);
    ASSERT_EQ(dorrin.keyControl.size(), 20u);
    EXPECT_EQ(dorrin.keyControl[0], 1153);
    EXPECT_EQ(dorrin.keyControl[1], 1155);
    EXPECT_EQ(dorrin.keyControl[19], 1173);
    const KeyBinding olbrin = KeyBindingOfType(31);
    ASSERT_EQ(olbrin.keyControl.size(), 80u);
    EXPECT_EQ(olbrin.keyControl[42], 1194);
    EXPECT_EQ(olbrin.keyControl[79], 1233);
    const KeyBinding garrik = KeyBindingOfType(25);
    ASSERT_EQ(garrik.keyControl.size(), 32u);
    EXPECT_EQ(garrik.keyControl[16], 1186);
    EXPECT_EQ(garrik.keyControl[31], 1196);
    const KeyBinding fennow = KeyBindingOfType(35);
    EXPECT_EQ(fennow.keyControl.size(), 48u);
    EXPECT_EQ(fennow.hiddenControls.size(), 16u); // 32 of its 48 keys are shown
    const KeyBinding tevrin = KeyBindingOfType(33);
    ASSERT_EQ(tevrin.keyControl.size(), 44u);
    EXPECT_EQ(tevrin.keyControl[42], 1194);
    EXPECT_EQ(tevrin.keyControl[43], 1223);
    EXPECT_TRUE(KeyBindingOfType(27).keyControl.empty());
}

// The 'S' shortcut hands out sources in turn, so the third key gets value 2 and caption "SRC3":
// values count from zero and names from one.
TEST_F(EKeyPageTest, ABrenikSessionEditsKeysNumbersThemAndSavesWithClearing)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(29, "DorrinE");
    EXPECT_EQ(p.workingPanel.keyCount, 20);
    EXPECT_EQ(p.shownValueControls, 0u);
    EXPECT_FALSE(p.legendEnabled);
    EXPECT_FALSE(p.customEnabled);
    EXPECT_TRUE(p.showBreakaway);
    EXPECT_EQ(p.functionCombo.Count(), 18);

    for (int k = 0; k < 3; ++k)
        p.OnKeyPressed(k, 'S');
    EXPECT_EQ(p.keyButtons[2].function, kSource);
    EXPECT_EQ(p.keyButtons[2].value, 2);
    EXPECT_EQ(p.keyButtons[2].caption, "SRC3");

    // Choosing the same function keeps the value; another resets it.
    Choose(2, kSource);
    EXPECT_EQ(p.keyButtons[2].value, 2);
    EXPECT_EQ(p.shownValueControls, kList2512 | kList2513);
    EXPECT_EQ(p.list2512.selection, 2);
    // A different function resets the value to 0.
    Choose(2, kDestination);
    EXPECT_EQ(p.keyButtons[2].value, 0);

    // A value picked in the list.
    p.list2512.selection = 4;
    p.list2513.selection = 1;
    p.OnKeyValueChanged();
    // The two list choices combine into one value: 4 | (1 << 13) = 8196. The low part, 4, alone
    // picks the caption DST5.
    EXPECT_EQ(p.keyButtons[2].value, 4 | (1 << 13));
    EXPECT_EQ(p.keyButtons[2].caption, "DST5");

    // A custom legend; unticking the check brings back the default at the next save.
    p.OnKeySetFocus(0);
    // Ticking the custom box alone does not mark the key. Only an edit of the legend text does.
    p.OnCustomPrintLegend(true);
    EXPECT_FALSE(p.keyButtons[0].custom);
    p.OnPrintLegendChanged("CAM\r\nONE");
    EXPECT_TRUE(p.keyButtons[0].custom);
    p.OnKeySetFocus(1);
    p.OnPrintLegendChanged("X");
    p.OnCustomPrintLegend(false);

    // The buddy address is read as hex, so "2A" stores 42. Buddy slots left unset save as -1.
    p.OnBuddyAddressChanged(1, "2A");
    p.showBreakaway = false;
    p.keyButtons[5].function = kSource;
    // Sources run from 0 to 5, so value 6 names no source. The save clears this key's type but
    // keeps its value.
    p.keyButtons[5].value = 6; // the source count
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyLegend[0], "CAM\r\nONE");
    EXPECT_EQ(panel->keyLegendCustom[0], 1);
    EXPECT_EQ(panel->keyLegendCustom[1], 0);
    EXPECT_EQ(panel->keyLegend[1], "SRC2");
    EXPECT_EQ(panel->keyType[5], 0);
    EXPECT_EQ(panel->keyValue[5], 6);
    EXPECT_EQ(panel->buddyPanelAddress[1], 0x2A);
    EXPECT_EQ(panel->buddyPanelAddress[2], -1);
    EXPECT_EQ(panel->showBreakaway, 0);
}

// The 'S' counter carries on from one page to the next for the same panel type. With four sources
// it stops at 3 and repeats it. Type 32 keeps its own counter, and OnNewDocument resets them all.
TEST_F(EKeyPageTest, ShortcutCountersGoOnAcrossPagesOfAClassAndStartAfreshForEachDocument)
{
    MakeDoc(4);
    CEKeyPage& first = NewPanel(30, "KemrowE");
    first.OnKeyPressed(0, 'S');
    first.OnKeyPressed(1, 'S');
    CEKeyPage& second = Reopen();
    second.OnKeyPressed(5, 'S');
    EXPECT_EQ(second.keyButtons[5].value, 2);
    second.OnKeyPressed(6, 'S');
    second.OnKeyPressed(7, 'S');
    EXPECT_EQ(second.keyButtons[7].value, 3); // the last source, and there it stays
    second.OnKeyPressed(8, 'S');
    EXPECT_EQ(second.keyButtons[8].value, 3);
    // Another class counts on its own.
    panel->typeCode = 32;
    CEKeyPage& morvel = Reopen();
    morvel.OnKeyPressed(9, 'D');
    EXPECT_EQ(morvel.keyButtons[9].value, 0);

    doc.OnNewDocument();
    MakeDoc(4);
    CEKeyPage& fresh = NewPanel(30, "KemrowE");
    fresh.OnKeyPressed(0, 'S');
    EXPECT_EQ(fresh.keyButtons[0].value, 0);
}

TEST_F(EKeyPageTest, ParkedKeysPasteTheNextNumbers)
{
    MakeDoc(6, 5);
    CEKeyPage& p = NewPanel(29);
    p.OnKeySetFocus(0);
    Choose(0, kSource);
    p.list2512.selection = 3;
    p.OnKeyValueChanged();
    // 'P' parks key 0's function and value, and each 'U' pastes the next number. After source 3
    // come 4 and 5, and then 5 again, because 5 is the last of six sources.
    p.OnKeyPressed(0, 'P');
    for (int k = 1; k <= 3; ++k)
        p.OnKeyPressed(k, 'U');
    EXPECT_EQ(p.keyButtons[1].value, 4);
    EXPECT_EQ(p.keyButtons[2].value, 5);
    EXPECT_EQ(p.keyButtons[3].value, 5); // past the last source the same again
    Choose(4, kDestination);
    p.list2512.selection = 4;
    p.OnKeyValueChanged();
    // A parked destination passes on its function too. Destination 4 is already the last of five,
    // so the pasted value stays 4.
    p.OnKeyPressed(4, 'P');
    p.OnKeyPressed(5, 'U');
    EXPECT_EQ(p.keyButtons[5].function, kDestination);
    EXPECT_EQ(p.keyButtons[5].value, 4);
}

TEST_F(EKeyPageTest, LevelKeysHoldLevelNumbersAndSubPanelsKeepLevelBits)
{
    // A level key's value is the level's number (as the controller reads it), on a new panel's profile keys and on
    // the page alike.
    sandbox.WriteProfile("[OlbrinE]\nKeyUse=12=2,12=1,12=0\n");
    MakeDoc(4, 4, 0b00101); // levels 1 and 3 only
    CEKeyPage& p = NewPanel(31, "OlbrinE");
    EXPECT_EQ(panel->keyType[0], kLevel) << "level 3 is in use";
    EXPECT_EQ(panel->keyType[1], 0) << "level 2 is not";
    EXPECT_EQ(p.keyButtons[0].caption, "L3");
    EXPECT_EQ(p.keyButtons[2].caption, "L1");
    EXPECT_EQ(p.subLevelItems, (std::vector<std::string>{"L1", "L3"}));
    EXPECT_EQ(p.subLevelMask, 0b11);
    // subLevelMask counts positions in subLevelItems, so bit 1 means L3. Changing sub-panel stores
    // the shown mask converted to level bits (0b100) into sub-panel 0, then shows sub-panel 3,
    // whose mask reads 0b11.
    p.subLevelMask = 0b10; // L3 only
    p.OnSubPanelChanged(3);
    EXPECT_EQ(p.workingPanel.subpanelLevels[0], 0b100);
    EXPECT_EQ(p.subLevelMask, 0b11);

    p.OnKeySetFocus(0);
    EXPECT_EQ(p.list2512.texts, (std::vector<std::string>{"L1", "L3"}));
    EXPECT_EQ(p.list2512.selection, 1) << "the stored level is shown chosen";
    Choose(3, kLevel);
    p.list2512.selection = 1;
    p.OnKeyValueChanged();
    EXPECT_EQ(p.keyButtons[3].caption, "L3");
    // The value list shows only levels in use, so selection 1 is L3 and the value's low byte holds
    // level number 2.
    EXPECT_EQ(p.keyButtons[3].value & 0xFF, 2);
    p.keyButtons[4].function = kLevel;
    // Level 2 is not in use, so the save clears this key's type.
    p.keyButtons[4].value = 1; // a level not in use
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyType[0], kLevel);
    EXPECT_EQ(panel->keyValue[0], 2);
    EXPECT_EQ(panel->keyType[2], kLevel);
    EXPECT_EQ(panel->keyValue[2], 0);
    EXPECT_EQ(panel->keyType[3], kLevel);
    EXPECT_EQ(panel->keyValue[3] & 0xFF, 2);
    EXPECT_EQ(panel->keyType[4], 0);

    // A JastelE level key's display shows the same level.
    sandbox.WriteProfile("[JastelE]\nKeyUse=12=2,12=2\n");
    CEKeyPage& jastel = NewPanel(34, "JastelE");
    EXPECT_EQ(jastel.keyButtons[1].caption, "L3");
    EXPECT_EQ(panel->displays[1].level, 2);
    ASSERT_TRUE(jastel.OnKillActive());
    jastel.SaveToPanel();
    EXPECT_EQ(panel->keyType[1], kLevel);
}

TEST_F(EKeyPageTest, LeavingThePageChecksTheAddressAndTheIpAddress)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(28);
    // The address text is read as hex, so "30" hits the claimed 0x30 and leaving the page is
    // refused.
    doc.ClaimDeviceAddress(0x30);
    p.OnAddressChanged("30");
    prompts.Expect("Hemlin Address already in use please choose another");
    EXPECT_FALSE(p.OnKillActive());
    p.OnAddressChanged("31");
    p.OnUseEthernet(true);
    EXPECT_TRUE(p.ipEnabled);
    // An empty address, the broadcast address and an octet above 255 are all refused, and each
    // refusal moves the focus to the IP edit. Unticking Ethernet empties the address, and leaving
    // is then allowed.
    for (const char* ip : {"", "255.255.255.255", "300.1.1.1"}) {
        p.ipText = ip;
        prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
        EXPECT_FALSE(p.OnKillActive()) << ip;
        EXPECT_TRUE(p.ipFocused);
    }
    p.ipText = "10.0.0.5";
    EXPECT_TRUE(p.OnKillActive());
    p.OnUseEthernet(false);
    EXPECT_TRUE(p.ipText.empty());
    EXPECT_TRUE(p.OnKillActive());
}

TEST_F(EKeyPageTest, PreviewAndSubPanelDefaultsShowWhatTheListsHold)
{
    MakeDoc(6, 5);
    NewPanel(29);
    // Preview bus 9 is beyond the five destinations, so the list shows no selection, but the
    // stored 9 is kept through the save.
    panel->previewBusType = 2;
    panel->previewBus = 9; // a destination removed since
    panel->subpanelDestination[1] = 7;
    CEKeyPage& p = Reopen();
    EXPECT_TRUE(p.previewTypeVisible);
    EXPECT_TRUE(p.previewValueVisible);
    EXPECT_EQ(p.previewValues.selection, -1);
    p.OnPreviewTypeChanged(1);
    EXPECT_FALSE(p.previewValueVisible);
    p.OnSubPanelChanged(1);
    // The stored sub-panel destination 7 is beyond the list, so the first destination is shown
    // instead.
    EXPECT_EQ(p.subDestinations.selection, 0); // beyond the list: the first destination
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->previewBusType, 1);
    EXPECT_EQ(panel->previewBus, 9);
}

TEST_F(EKeyPageTest, ValueControlsFollowTheKindAndTheStringListIsLockedOnlyForStrings)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(36, "NestraE");
    // Each case is a function, the value controls it shows, and whether list 2513 stays enabled.
    // The list is disabled only for the text kinds 33 and 34 and is enabled again by the next
    // kind.
    struct Case
    {
        int function;
        unsigned shown;
        bool listEnabled;
    } cases[] = {
        {0, 0, true},
        {20, kList2511, true},
        {33, kTextEdit | kList2513, false},
        {kSource, kList2512 | kList2513, true}, // enabled again after a string key
        {34, kTextEdit | kCharacterLabel | kCharacterEdit | kList2513, false},
        {71, kList2512 | kList2513 | kEditScroll, true},
        {47, kLimitLabel | kList2511 | kList1945, true},
    };
    for (const Case& c : cases) {
        Choose(3, c.function);
        EXPECT_EQ(p.shownValueControls, c.shown) << c.function;
        EXPECT_EQ(p.list2513Enabled, c.listEnabled) << c.function;
    }
    bool destinations = false;
    EXPECT_TRUE(p.EditScrollTarget(destinations));
    Choose(3, 71);
    EXPECT_TRUE(p.EditScrollTarget(destinations));
    EXPECT_TRUE(destinations);
    // The scroll list is set while key 3, with function 71, is focused, so the save stores it as
    // key 3's text even though key 4 is chosen afterwards.
    p.SetScrollList("001002FFFFFFFFFFFFFFFFFF");
    Choose(4, 72);
    EXPECT_TRUE(p.EditScrollTarget(destinations));
    EXPECT_FALSE(destinations);
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyText[3], "001002FFFFFFFFFFFFFFFFFF");
}

TEST_F(EKeyPageTest, TextKeysShowTheirTextAndCharacterAndResetOnANewFunction)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(28, "IvrelE");
    // A new text function starts with text "....". The caption is the text, a newline and the
    // character.
    Choose(2, 61);
    EXPECT_EQ(p.keyButtons[2].text, "....");
    p.keyText = "NEWS";
    p.keyCharacter = "7";
    p.OnKeyValueChanged();
    EXPECT_EQ(p.keyButtons[2].caption, "NEWS\n7");
    EXPECT_EQ(p.legendText, "NEWS\r\n 7"); // the print legend edit shows it wrapped to 4 columns
    // The text is cut to 4 columns, so "SPORTS" shows as "SPOR", and an empty character is stored
    // as a space.
    p.keyText = "SPORTS";
    p.keyCharacter = "";
    p.OnKeyValueChanged();
    EXPECT_EQ(p.keyButtons[2].character, ' ');
    EXPECT_EQ(p.keyButtons[2].caption, "SPOR\n ");
    // Another text function resets both the text and the character to dots, and the save writes
    // the text as the legend too.
    Choose(2, 60);
    EXPECT_EQ(p.keyButtons[2].text, "....");
    EXPECT_EQ(p.keyButtons[2].character, '.');
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyText[2], "....");
    EXPECT_EQ(panel->keyValue2[2], '.');
    EXPECT_EQ(panel->keyLegend[2], "....");
}

TEST_F(EKeyPageTest, IvrelDisplaysStoreTheShownDisplayWhenAnotherIsChosen)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(28, "IvrelE");
    EXPECT_EQ(p.displayCombo.texts, (std::vector<std::string>{"Display 1", "Display 2"}));
    EXPECT_EQ(p.displayLabels[0], "");
    // Choosing another display first stores the shown mode and destination into display 0, then
    // switches, and display 0's label follows the new mode.
    p.displayModes.selection = Item(p.displayModes, 3); // "Source Only"
    p.displayDestinations.selection = 4;
    p.displayCombo.selection = 1;
    p.OnDisplayChanged();
    EXPECT_EQ(p.workingPanel.displays[0].mode, 3);
    EXPECT_EQ(p.workingPanel.displays[0].destination, 4);
    EXPECT_EQ(p.displayIndex, 1);
    // A stored mode the panel does not offer shows no mode and is kept when another display is chosen.
    p.workingPanel.displays[1].mode = 7;
    p.ShowDisplay(1);
    EXPECT_EQ(p.displayModes.selection, -1);
    p.displayCombo.selection = 0;
    p.OnDisplayChanged();
    EXPECT_EQ(p.workingPanel.displays[1].mode, 7);
    EXPECT_EQ(p.displayLabels[0], "Srce");
}

TEST_F(EKeyPageTest, JastelLevelKeysOnTheFirstFiveKeysSetTheirDisplays)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(34, "JastelE");
    // On the first five keys, a level key's list choices (2 and 1) set its display to {7, 1, 2},
    // and changing the function to Take leaves the display mode at 7.
    Choose(3, kLevel);
    p.list2512.selection = 2;
    p.list2513.selection = 1;
    p.OnKeyValueChanged();
    EXPECT_EQ(p.workingPanel.displays[3], (EPanelDisplay{7, 1, 2}));
    Choose(3, kTake);
    EXPECT_EQ(p.workingPanel.displays[3].mode, 7);
    Choose(0, 59);
    EXPECT_EQ(p.workingPanel.displays[0], (EPanelDisplay{1, 0, 0}));
    Choose(6, kLevel);
    // Key 6 is past the first five keys, so its display keeps the new panel's default mode 4.
    EXPECT_EQ(p.workingPanel.displays[6].mode, 4); // a new panel's seventh display
}

TEST_F(EKeyPageTest, MorvelDisplaysFollowTheTakeKeysUnderThem)
{
    MakeDoc(6, 5);
    CEKeyPage& p = NewPanel(32, "MorvelE");
    EXPECT_EQ(p.functionCombo.Count(), 6);
    EXPECT_EQ(p.displayLabels[3], "NONE");
    // A Take key sets its display to mode 6 and labels it with the destination of the same index:
    // key 3 gives DST4.
    Choose(3, kTake);
    EXPECT_EQ(p.workingPanel.displays[3].mode, 6);
    EXPECT_EQ(p.displayLabels[3], "DST4");
    EXPECT_EQ(p.displayIndex, 3);
    p.displayDestinations.selection = 1;
    p.displayLevelMask = 0b101;
    p.OnDisplayChanged();
    EXPECT_EQ(p.workingPanel.displays[3].destination, 1);
    EXPECT_EQ(p.workingPanel.displays[3].level, 0b101);
    EXPECT_EQ(p.displayLabels[3], "DST2");
    Choose(3, 0);
    EXPECT_EQ(p.workingPanel.displays[3].mode, 0);
    EXPECT_EQ(p.displayLabels[3], "NONE");
    // Key 12 shows display 3 as well.
    Choose(12, kTake);
    EXPECT_EQ(p.displayIndex, 3);

    // The save clears this stored function.
    p.keyButtons[20].function = 26;
    p.keyButtons[20].value = 6;
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyType[20], 0);
    EXPECT_EQ(panel->displays[3].level, 0b101);
}

TEST_F(EKeyPageTest, FixedDisplaysSurviveEverySave)
{
    MakeDoc(3, 3);
    // Type 36 keeps every display through a save. Type 33 offers 8 displays in its combo, and
    // display 8, beyond them, keeps {4, 0, 0}.
    for (int type : {36, 33}) {
        CEKeyPage& p = NewPanel(type);
        const auto displays = panel->displays;
        if (type == 33) {
            EXPECT_EQ(p.displayCombo.Count(), 8);
        }
        Choose(0, kTake);
        Choose(1, 0);
        ASSERT_TRUE(p.OnKillActive());
        p.SaveToPanel();
        EXPECT_EQ(panel->displays[type == 36 ? 0 : 8], displays[type == 36 ? 0 : 8]) << type;
        if (type == 36) {
            EXPECT_EQ(panel->displays, displays);
        } else {
            EXPECT_EQ(panel->displays[8], (EPanelDisplay{4, 0, 0}));
        }
    }
}

TEST_F(EKeyPageTest, AJastelPanelStoringFewerKeysShowsAndSavesOnlyThose)
{
    MakeDoc();
    NewPanel(34);
    // A stored key count of 20 limits the page to 20 keys. Button 25 gets no key index, so an edit
    // to it is not saved. A count of 5000 is capped at the page's 36 buttons.
    panel->keyCount = 20;
    panel->keyType[25] = kTake;
    CEKeyPage& p = Reopen();
    EXPECT_EQ(p.KeyLimit(), 20);
    EXPECT_EQ(p.keyButtons[25].keyIndex, -1);
    p.keyButtons[25].function = kSource;
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyType[25], kTake);
    panel->keyCount = 5000; // never beyond the page's buttons
    EXPECT_EQ(Reopen().KeyLimit(), 36);
}

TEST_F(EKeyPageTest, LcdKeysShowOverridesAndMenuNames)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(24, "TamselE");
    // This LCD type has 16 keys, 34 primary menus and 5 secondary menus, and its key legends can
    // be overridden.
    EXPECT_EQ(p.KeyLimit(), 16);
    EXPECT_EQ(p.primaryMenuCount, 34);
    EXPECT_EQ(p.secondaryMenuCount, 5);
    EXPECT_EQ(p.keyButtons[0].character, 1);
    EXPECT_TRUE(p.customEnabled);

    Choose(0, 14);
    // Selection 2 is the third menu, so until it has a name the caption is "Menu 3". Once named,
    // it shows the name.
    p.list2511.selection = 2;
    p.OnKeyValueChanged();
    EXPECT_EQ(p.keyButtons[0].caption, "Menu 3");
    p.workingPanel.menuNames[2] = "NEWS";
    p.OnKeyValueChanged();
    EXPECT_EQ(p.keyButtons[0].caption, "NEWS");

    // "Override default" marks the key at once; an empty text shows an empty display.
    p.OnCustomPrintLegend(true);
    EXPECT_TRUE(p.keyButtons[0].custom);
    EXPECT_EQ(p.keyButtons[0].caption, "");
    p.OnPrintLegendChanged("OWN");
    EXPECT_EQ(p.keyButtons[0].caption, "OWN");
    p.OnCustomPrintLegend(false);
    EXPECT_EQ(p.keyButtons[0].caption, "NEWS");

    // A key that is not custom keeps its stored legend text.
    p.workingPanel.keyLegend[5] = "KEEP";
    Choose(5, kSource);
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyLegend[5], "KEEP");
    EXPECT_EQ(panel->keyLegendCustom[5], 0);
    EXPECT_EQ(panel->keyType[0], 14);
    EXPECT_EQ(panel->keyValue[0], 2);
}

TEST_F(EKeyPageTest, TheMenuShortcutBeyondTheMenusDoesNothingAndClearKeepsUnstoredEdits)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(24, "TamselE");
    Choose(0, 14);
    // 'M' ignores a menu beyond the 34 primary menus. A double-click on value 4 shows that menu,
    // listed one-based with two digits as "05".
    p.keyButtons[0].value = 40; // beyond the 34 primary menus
    p.OnKeyPressed(0, 'M');
    EXPECT_EQ(p.shownPrimaryMenu, 0);
    p.keyButtons[0].value = 4;
    p.OnKeyPressed(0, CEKeyPage::kDoubleClick);
    EXPECT_EQ(p.shownPrimaryMenu, 4);
    EXPECT_EQ(p.primaryMenus.selection, 4);
    EXPECT_EQ(p.primaryMenus.texts[4], "05: Menu 5");

    // Menu 5's keys: clearing it empties them, not the edit of the menu key shown before.
    Choose(1, kSource);
    p.OnMenuClear();
    EXPECT_EQ(p.keyButtons[1].function, 0);
    p.OnMenuTop();
    EXPECT_EQ(p.keyButtons[0].function, 14);
    EXPECT_EQ(p.keyButtons[0].value, 4);
}

TEST_F(EKeyPageTest, LcdKeysChangeGroupOnlyOnTheFirstMenusAndNamedMenusReachTheKeys)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(24, "TamselE");
    p.OnKeySetFocus(1);
    // Mode 0 on key 1 sets its character to 0 and primaryMenuKeys to 15. After OnMenuChanged(2,
    // 0), the mode control is disabled.
    p.OnMenuModeChanged(0);
    EXPECT_EQ(p.keyButtons[1].character, 0);
    EXPECT_EQ(p.primaryMenuKeys, 15);
    EXPECT_EQ(p.menuModeSelection, 0);
    p.OnMenuChanged(2, 0);
    EXPECT_FALSE(p.menuModeEnabled);
    p.OnKeySetFocus(2);
    p.OnMenuModeChanged(2);
    EXPECT_EQ(p.keyButtons[2].character, 1);

    Choose(3, 14);
    p.list2511.selection = 1;
    p.OnKeyValueChanged();
    // A menu name keeps its line break in the key caption, but the list entries show it as a
    // space.
    p.workingPanel.menuNames[1] = "MAIN\r\nMENU";
    p.OnMenuNamesChanged();
    EXPECT_EQ(p.keyButtons[3].caption, "MAIN\r\nMENU");
    EXPECT_EQ(p.list2511.texts[1], "02: MAIN MENU");
    EXPECT_EQ(p.primaryMenus.texts[1], "02: MAIN MENU");
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyValue2[1], 0);
    EXPECT_EQ(panel->menuNames[1], "MAIN\r\nMENU");
}

TEST_F(EKeyPageTest, FennowKeepsItsHiddenKeysAndANonLcdTypeIsLeftAlone)
{
    MakeDoc();
    CEKeyPage& p = NewPanel(35, "FennowE");
    EXPECT_EQ(p.KeyLimit(), 48);
    // The save keeps all 48 keys, the hidden ones included.
    p.workingPanel.keyType[8] = 20;
    ASSERT_TRUE(p.OnKillActive());
    p.SaveToPanel();
    EXPECT_EQ(panel->keyCount, 48);

    // InitNewPanel on a panel of the non-LCD type 27 leaves its key count of 3 as it was.
    CPanel classic;
    classic.typeCode = 27;
    classic.keyCount = 3;
    CEKeyPage lcd(&doc, 24);
    lcd.SetPanel(&classic);
    lcd.InitNewPanel("Other");
    EXPECT_EQ(classic.keyCount, 3);
}

TEST_F(EKeyPageTest, KeyUseLinesFillNewPanels)
{
    MakeDoc(6, 6);
    // The number after KeyUse is the first key to fill. Bare entries take the next counter value,
    // so Tamsel's third 14 gets 2 and its second 10 gets 1. The Olbrin line starts at slot 144,
    // and its 2300 entries would reach slot 2443.
    sandbox.WriteProfile("[DorrinE]\nKeyUse16=10=0,10=1,11=5,29\n"
                         "[TamselE]\nKeyUse=14,14,14,10,10\n"
                         "[OlbrinE]\nKeyUse144=" +
                         [] {
                             std::string line;
                             for (int i = 0; i < 2300; ++i)
                                 line += "29,";
                             return line;
                         }() +
                         "\n");
    struct Case
    {
        int type;
        const char* model;
        int key, function, value;
    } cases[] = {
        {29, "DorrinE", 16, kSource, 0}, {29, "DorrinE", 17, kSource, 1}, {29, "DorrinE", 18, kDestination, 5},
        {29, "DorrinE", 19, kTake, 0},   {24, "TamselE", 2, 14, 2},       {24, "TamselE", 4, kSource, 1},
        {31, "OlbrinE", 79, 0, 0},       {31, "OlbrinE", 0, 0, 0},
    };
    for (const Case& c : cases) {
        NewPanel(c.type, c.model);
        EXPECT_EQ(panel->keyType[static_cast<size_t>(c.key)], c.function) << c.model << " " << c.key;
        EXPECT_EQ(panel->keyValue[static_cast<size_t>(c.key)], c.value) << c.model << " " << c.key;
    }
    // Writing stops at slot 2399, the last of the 2400, so slot 2399 holds Take while Olbrin keys
    // 0 and 79 stay empty.
    EXPECT_EQ(panel->keyType[2399], kTake); // the long line stops at the last slot
    EXPECT_EQ(panel->keyType.size(), 2400u);
}

} // namespace
