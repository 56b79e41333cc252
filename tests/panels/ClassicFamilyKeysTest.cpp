/*
 * Tests the Morvel, Nestra, Olbrin and Tevrin key helpers as free functions. It covers new panels
 * built from the profile's KeyUse lists, renumbering of keys, previews and scroll lists when
 * sources or destinations are reordered, and each family's window and restriction rules. A test
 * writes its profile text into the sandbox before calling InitNewPanel, which reads the KeyUse
 * lines from it. The maps passed to RemapKeys are indexed by old number and give the new one, with
 * -1 for a removed entry; values outside a map are left alone.
 */
#include "panels/MorvelKeys.h"
#include "panels/NestraKeys.h"
#include "panels/OlbrinKeys.h"
#include "panels/TevrinKeys.h"

#include "PanelsTestSupport.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace panels;
using namespace panels_test;

namespace {

// The expectations below rely on the document having three sources and four destinations, plus
// levels 1 and 3.
struct FamilyKeysTest : ::testing::Test
{
    FamilyKeysTest()
    {
        AddLevels(doc, 0x05); // levels 1 and 3
        AddNames(doc, 3, 4);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CPanel panel;
};

TEST_F(FamilyKeysTest, MorvelNumbersSourcesUntilTheyRunOut)
{
    // KeyUse gives the codes of the first keys in order. Keys past the list keep the panel's
    // default.
    sandbox.WriteProfile("[Morvel]\nKeyUse=10,11,1,20,19,28,3,7\n");
    morvel::InitNewPanel(panel, &doc, "Morvel");
    // The key count comes from the family, not from the length of KeyUse.
    EXPECT_EQ(panel.keyCount, 40);
    const int types[] = {10, 11, 1, 20, 0, 28, 3, 7};
    // Source codes are numbered in turn (0, 1, 2). The fifth code would need a fourth source, so
    // it becomes "Not used".
    const int values[] = {0, 1, 0, 2, 0, 0, 0, 0};
    const char* legends[] = {"", "", "TAKE", "", "", "SALVO", "LOCK", ""};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(panel.keyType[k], types[k]) << k;
        EXPECT_EQ(panel.keyValue[k], values[k]) << k;
        EXPECT_EQ(panel.keyLegend[k], legends[k]) << k;
    }
    // The stored code 7 corresponds to item 0 of the type list.
    EXPECT_EQ(morvel::ItemOfStoredCode(7), 0);
    // Windows follow the destinations; previews are not limited by them.
    EXPECT_EQ(panel.subpanelDestination[5], 0);
    // Windows past the four destinations get 0, while preview destinations keep their own index.
    EXPECT_EQ(panel.subpanelDestination[3], 3);
    EXPECT_EQ(panel.previewDestination[5], 5);
    EXPECT_EQ(panel.previewLevels[7], 0x05);
}

TEST_F(FamilyKeysTest, MorvelRemapSplitsPreviewsAndKeys)
{
    panel.keyCount = 40;
    panel.keyType[0] = 10;
    panel.keyValue[0] = 2;
    panel.keyType[1] = 12;
    panel.keyValue[1] = 9; // outside the map: left alone
    panel.previewDestination = {0, 1, 2, 3, 4, 5, 6, 7};
    // Old 0 becomes 1, old 1 becomes 0, and old 2 is removed.
    const std::vector<int> map = {1, 0, -1};

    // A destination remap touches only previews: 0 becomes 1, 2 is removed and ends up 0, and 3
    // lies outside the map and stays.
    morvel::RemapKeys(panel, false, map, true, 0);
    EXPECT_EQ(panel.keyValue[0], 2);
    EXPECT_EQ(panel.previewDestination[0], 1);
    EXPECT_EQ(panel.previewDestination[2], 0);
    EXPECT_EQ(panel.previewDestination[3], 3);

    // A source remap with the clear flag set turns key 0 (value 2, removed) into "Not used" and
    // leaves the previews as they were.
    morvel::RemapKeys(panel, true, map, true, 0);
    EXPECT_EQ(panel.keyType[0], 0);
    EXPECT_EQ(panel.keyValue[0], 0);
    EXPECT_EQ(panel.keyValue[1], 9);
    EXPECT_EQ(panel.previewDestination[0], 1);
}

TEST_F(FamilyKeysTest, NestraNewPanelCarriesKeypadCharactersAndMakerTexts)
{
    sandbox.WriteProfile(
        "[Default]\nCompany=Helmor\n[Nestra]\nKeyUse=2,3,4,10,11,37,35\nKeyUse40=12,13,14,15,16,17,18,19\n");
    nestra::InitNewPanel(panel, &doc, "Nestra");
    EXPECT_EQ(panel.keyCount, 47);
    EXPECT_EQ(panel.keyText[15], "SRC-");
    EXPECT_EQ(panel.keyText[23], "DST-");
    EXPECT_EQ(panel.keyText[16], "--------");
    const std::string keypad = "7894561230";
    // The keypad characters are laid out in rows of 7 8 9, 4 5 6, 1 2 3 and then 0, across keys 20
    // to 45.
    const int keypadKeys[] = {20, 21, 22, 28, 29, 30, 36, 37, 38, 45};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(panel.keyValue2[static_cast<size_t>(keypadKeys[i])], keypad[i]);
    EXPECT_EQ(panel.keyValue2[19], '-');
    // Level 1 is defined, level 2 is not, level 3 is.
    EXPECT_EQ(panel.keyType[0], 2);
    EXPECT_EQ(panel.keyLegend[0], "L1");
    EXPECT_EQ(panel.keyType[1], 0);
    EXPECT_EQ(panel.keyLegend[2], "L3");
    EXPECT_EQ(panel.keyLegend[3], "-------");
    EXPECT_EQ(panel.keyLegend[4], "-------\r\n-");
    EXPECT_EQ(panel.keyLegend[5], "SALVO");
    EXPECT_EQ(panel.keyLegend[6], "");
    for (size_t k = 40; k < 47; ++k)
        EXPECT_EQ(panel.keyType[k], static_cast<int>(k) - 28);
    EXPECT_EQ(panel.previewBus, 0);
    // The scroll maxima are last indices: four destinations give 3, three sources give 2.
    EXPECT_EQ(panel.destinationScrollMax, 3);
    EXPECT_EQ(panel.sourceScrollMax, 2);
}

TEST(StringKeyTest, CaptionAndLegendOfAStringKey)
{
    // Without a keypad character the caption is the text as is. The legend drops a leading '-'
    // unless that '-' is all there is.
    EXPECT_EQ(StringKeyCaption("-ABC", 0), "-ABC");
    EXPECT_EQ(StringKeyLegend("-ABC", 0), "ABC");
    EXPECT_EQ(StringKeyLegend("-", 0), "-");
    // With a character, the caption keeps four letters and adds a line break and the character;
    // the legend keeps the full text and adds CR LF and the character.
    EXPECT_EQ(StringKeyCaption("CAMERA", '5'), "CAME\n5");
    EXPECT_EQ(StringKeyLegend("CAMERA", '5'), "CAMERA\r\n5");
}

TEST_F(FamilyKeysTest, NestraRemapRenumbersLimitsPreviewAndKeys)
{
    panel.keyCount = 47;
    panel.sourceScrollMin = 1;
    panel.sourceScrollMax = 3;
    panel.keyType[0] = 35; // source key
    panel.keyValue2[0] = 3;
    panel.keyType[1] = 34; // source scroll
    panel.keyText[1] = "001004002FFFFFFFFFFFFFFF";
    panel.keyType[2] = 35;
    panel.keyValue2[2] = 40; // outside the map
    const std::vector<int> sources = {0, 2, 1, -1};
    // Key 0's value 3 maps to -1, so the key is cleared. Key 2's value 40 is outside the map and
    // is kept.
    nestra::RemapKeys(panel, true, sources, 3, false, 0);
    EXPECT_EQ(panel.sourceScrollMin, 2);
    EXPECT_EQ(panel.sourceScrollMax, 2); // mapped away: minimum plus the span, then the last source
    EXPECT_EQ(panel.keyType[0], 0);
    EXPECT_EQ(panel.keyValue2[0], 0);
    // The entry 002 is old index 1, which moves to 2 and is written as 003.
    EXPECT_EQ(panel.keyText[1], "001001003FFFFFFFFFFFFFFF");
    EXPECT_EQ(panel.keyValue2[2], 40);

    const std::vector<int> destinations = {3, 2, 1, 0};
    panel.destinationScrollMax = 3;
    for (int bus : {0, 2, kPreviewBusCurrent, 9}) {
        panel.previewBus = bus;
        nestra::RemapKeys(panel, false, destinations, 4, false, 0);
        // Only bus 2 changes, to 3. Buses 0 and 9 and kPreviewBusCurrent are kept.
        EXPECT_EQ(panel.previewBus, bus == 2 ? 3 : bus) << bus;
    }
}

TEST_F(FamilyKeysTest, OlbrinCountsPerCodeAndStopsLevelsAtAGap)
{
    // Each code is counted on its own: the second 10 and the second 41 both take value 1. Codes 6
    // and 42 end up "Not used".
    sandbox.WriteProfile("[Olbrin]\nKeyUse=10,10,40,12,6,42,11,41,41,7,1,5\n");
    olbrin::InitNewPanel(panel, &doc, "Olbrin");
    EXPECT_EQ(panel.keyCount, 80);
    EXPECT_EQ(panel.showBreakaway, 1);
    const int types[] = {10, 10, 40, 12, 0, 0, 11, 41, 41, 7, 1, 5};
    const int values[] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(panel.keyType[k], types[k]) << k;
        EXPECT_EQ(panel.keyValue[k], values[k]) << k;
    }
    EXPECT_EQ(panel.keyLegend[10], "LOCK");
    EXPECT_EQ(panel.keyLegend[11], "SALV");
    // This key layout needs the sub-panel selector.
    EXPECT_TRUE(olbrin::NeedsSubPanelSelector(panel));
    // Code 58 has no item in the type list, yet it still classes as a source key.
    EXPECT_EQ(olbrin::ItemOfStoredCode(58), -1);
    EXPECT_EQ(olbrin::ItemOfStoredCode(9), 0);
    EXPECT_EQ(olbrin::ClassOfCode(58), olbrin::KeyClass::Source);
}

TEST_F(FamilyKeysTest, OlbrinRemapHonoursTheClearFlag)
{
    panel.keyCount = 80;
    panel.keyType[0] = 3; // panel destination
    panel.keyValue[0] = 1;
    panel.keyType[1] = 10;
    panel.keyValue[1] = 1;
    // With the clear flag off, the removed destination keeps its type and takes the last argument,
    // 5, as its value. The source key is untouched.
    olbrin::RemapKeys(panel, false, {0, -1}, false, 5);
    EXPECT_EQ(panel.keyType[0], 3);
    EXPECT_EQ(panel.keyValue[0], 5);
    EXPECT_EQ(panel.keyValue[1], 1);
}

TEST_F(FamilyKeysTest, TevrinWindowsAndRestrictedKeys)
{
    const std::pair<const char*, int> models[] = {{"Pelwin", 2}, {"Rendal", 4}, {"Sorvin", 6}, {"Tevrin", 8}};
    for (auto [model, windows] : models)
        EXPECT_EQ(tevrin::WindowCount(model), windows) << model;
    // Window 5 is led by key 4, and key 6 leads window 2. Key 2 leads no window.
    EXPECT_EQ(tevrin::KeyOfWindow(5), 4);
    EXPECT_EQ(tevrin::WindowOfKey(6), 2);
    EXPECT_EQ(tevrin::WindowOfKey(2), -1);

    struct Case
    {
        int typeCode, key, code;
        bool allowed;
    };
    // On type code 11, code 10 is refused on key 5 but allowed on key 25. Type code 10 allows it
    // on key 5.
    const Case cases[] = {{11, 5, 10, false}, {11, 25, 10, true}, {11, 12, 35, false}, {11, 19, 34, false},
                          {11, 3, 40, false}, {11, 3, 13, true},  {10, 5, 10, true}};
    for (const Case& c : cases)
        EXPECT_EQ(tevrin::IsCodeAllowed(c.typeCode, c.key, c.code), c.allowed) << c.key << " " << c.code;
}

TEST_F(FamilyKeysTest, TevrinNewPanelAndSixEntryScrollListsOfTypeEleven)
{
    sandbox.WriteProfile("[Default]\nCompany=Helmor\n[Tevrin]\nKeyUse40=13,39,36,12,14\n");
    tevrin::InitNewPanel(panel, &doc, "Tevrin");
    // KeyUse40 starts at key 40, and its fourth code, 12, lands on key 43, which gets the CLEAR
    // legend.
    EXPECT_EQ(panel.keyCount, 44);
    EXPECT_EQ(panel.keyText[20], "SRC-");
    EXPECT_EQ(panel.keyText[26], "DST-");
    EXPECT_EQ(panel.keyText[0], "------");
    EXPECT_EQ(panel.keyValue2[42], '0');
    EXPECT_EQ(panel.keyValue2[23], '7');
    EXPECT_EQ(panel.keyLegend[40], "TAKE");
    EXPECT_EQ(panel.keyLegend[41], "ENBLE");
    EXPECT_EQ(panel.keyLegend[43], "CLEAR");
    EXPECT_EQ(panel.keyType[39], 0);

    CPanel restricted;
    restricted.keyCount = 44;
    restricted.typeCode = 11;
    restricted.keyType[30] = 38; // source scroll
    const std::string list = "001002003004005006007008";
    restricted.keyText[30] = list;
    // The copy differs only in type code, so the two results show the type-code rule alone.
    CPanel plain = restricted;
    plain.typeCode = 9;
    const std::vector<int> map = {7, 6, 5, 4, 3, 2, 1, 0};
    tevrin::RemapKeys(restricted, true, map, 8, false, 0);
    tevrin::RemapKeys(plain, true, map, 8, false, 0);
    // Type code 11 keeps six scroll entries (18 characters); type code 9 keeps all eight.
    EXPECT_EQ(restricted.keyText[30], "008007006005004003");
    EXPECT_EQ(plain.keyText[30], "008007006005004003002001");
}

} // namespace
