/*
 * Checks how UmdDefinitionList reads UMD definition lines into UmdDefinition records, writes them
 * back, renders a row of display text, adds new definitions and presets tallies. It also checks
 * how ExplainTallies and ReadCheckList turn tally choices into sentences. Each test parses literal
 * lines and then compares the parsed fields, or the re-formatted or explained text, with exact
 * expected strings. That pins the line format, the clamping limits and the wording.
 */
#include "controller/UmdDefinitions.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace model;

namespace {

// Builds name tables for display text: destinations DST1..DSTn, four sources SRC1..SRC4, and one
// level name "L<n>" for each entry in levels, with the same number kept in levelIndexes, so a test
// can pass level numbers other than 0,1,2 and see which one the code uses.
UmdNames Names(int destinations, std::vector<int> levels = {0, 1, 2})
{
    UmdNames names;
    for (int i = 1; i <= destinations; ++i)
        names.destinations.push_back("DST" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        names.sources.push_back("SRC" + std::to_string(i));
    for (int level : levels) {
        names.levels.push_back("L" + std::to_string(level));
        names.levelIndexes.push_back(level);
    }
    return names;
}

} // namespace

TEST(UmdDefinitionsTest, AddressLineReadsDisplaysAndTalliesAndWritesBackUnchanged)
{
    UmdDefinitionList list(false);
    // Address 5, brightness code 3 (Full), hardware code 88 (Dual 8), a left display group, a
    // right static-text group and one tally group; the line carries one-based numbers where the
    // fields are zero-based, so the 3 in [1,0,3,1] gives left.index 2 and the 4 in the tally gives
    // mainDestination 3.
    const std::string line = "UMD5=3,88,[1,0,3,1],[5,Hello],<1,4,0,2,6>";
    ASSERT_TRUE(list.ParseLine(line));
    ASSERT_EQ(list.Definitions().size(), 1u);
    const UmdDefinition& d = list.Definitions()[0];
    EXPECT_EQ(d.address, 5);
    EXPECT_EQ(d.brightness, UmdDefinition::Full);
    EXPECT_EQ(d.hardware, UmdDefinition::Dual8);
    EXPECT_EQ(d.left.type, UmdDisplay::DestStatus);
    EXPECT_EQ(d.left.index, 2);
    EXPECT_EQ(d.right.type, UmdDisplay::StaticText);
    EXPECT_EQ(d.right.text, "Hello");
    EXPECT_TRUE(d.tallies[0].used);
    EXPECT_EQ(d.tallies[0].lights, 1);
    EXPECT_EQ(d.tallies[0].mainDestination, 3);
    EXPECT_EQ(d.tallies[0].level, 0);
    EXPECT_EQ(d.tallies[0].checkList, "2,6");
    EXPECT_FALSE(d.tallies[1].used);
    // Formatting the parsed definition must give back the exact input line, so the fields read
    // above round-trip in the same form.
    EXPECT_EQ(list.FormatLines(), std::vector<std::string>{line});
    // The row is tab-separated: address label, hardware name, left display (index 2 resolves to
    // DST3 through Names), right display text and a closing tally column.
    EXPECT_EQ(list.RowText(d, Names(4)), "UMD-5\tDual 8\tStatus: DST3\tText: \"Hello\"\tT ");
}

TEST(UmdDefinitionsTest, FrameSlotChannelModeReadsAddressFormAndWritesCombination)
{
    // Passing true selects frame:slot:channel mode, where a MaxSlots setting line is accepted and
    // an unknown setting such as RefreshRate returns false.
    UmdDefinitionList list(true);
    EXPECT_TRUE(list.ParseLine("MaxSlots=3"));
    EXPECT_TRUE(list.ParseLine("UMD7=3,8"));
    EXPECT_FALSE(list.ParseLine("RefreshRate=5"));
    const UmdDefinition& d = list.Definitions().at(0);
    // The plain address 7 is still read and is turned into frame 1, slot 2, channel 3 under
    // MaxSlots=3; AddressOf below maps it back.
    EXPECT_EQ(d.frame, 1);
    EXPECT_EQ(d.slot, 2);
    EXPECT_EQ(d.channel, 3);
    EXPECT_EQ(d.left.type, UmdDisplay::DestStatus);
    EXPECT_EQ(d.left.index, 0);
    EXPECT_EQ(d.left.level, 1);
    // A definition with no display groups gets a default left display of destination status for
    // index 0 on level 1, written as [1,0,1,1], and the line uses the combination form after the
    // MaxSlots setting.
    EXPECT_EQ(list.FormatLines(), (std::vector<std::string>{"MaxSlots=3", "UMD1:2:3=3,8,[1,0,1,1]"}));
    // The combination form gives the same address back.
    EXPECT_EQ(list.AddressOf(1, 2, 3), 7);
    // With no right display and no used tally, the right column is empty and the row ends in a
    // blank tally column.
    EXPECT_EQ(list.RowText(d, Names(4)), "UMD-1:2:3\tSingle 8\tStatus: DST1\t\t ");
}

TEST(UmdDefinitionsTest, ReadingRulesAndLimits)
{
    UmdDefinitionList list(false);
    // Codes: brightness 1 Low, 2 Medium; hardware 16 Single 16; address beyond 127 becomes 0.
    ASSERT_TRUE(list.ParseLine("UMD200=1,16,[5,ABCDEFGHIJKLMNOPQRS],<2,3,1,4>,<1,5,0,6>,<1,7,0,8>,<4,2,0,1>"));
    const UmdDefinition& d = list.Definitions()[0];
    // Address 200 lies outside 0..127, so it is stored as 0; code 16 is Single 16, which cuts the
    // 19-character static text to 16.
    EXPECT_EQ(d.address, 0);
    EXPECT_EQ(d.brightness, UmdDefinition::Low);
    EXPECT_EQ(d.hardware, UmdDefinition::Single16);
    EXPECT_EQ(d.left.text, "ABCDEFGHIJKLMNOP");
    // Two left-display groups at most; the right display's group is kept but not written without Dual 8.
    EXPECT_EQ(d.tallies[0].checkList, "4");
    EXPECT_EQ(d.tallies[1].checkList, "6");
    // The third tally group is kept as used even though this hardware is not Dual 8.
    EXPECT_TRUE(d.tallies[2].used);
    // Only the two left tally groups are written; the third is left out of the output because the
    // hardware is not Dual 8.
    EXPECT_EQ(list.FormatLine(d), "UMD0=1,16,[5,ABCDEFGHIJKLMNOP],<2,3,1,4>,<1,5,0,6>");

    // A left static text is cut to 8 characters on Single 8 hardware.
    UmdDefinitionList single(false);
    ASSERT_TRUE(single.ParseLine("UMD3=2,8,[5,TwelveChars!]"));
    // Single 8 hardware holds eight characters, so "TwelveChars!" is written as its first eight.
    EXPECT_EQ(single.FormatLine(single.Definitions()[0]), "UMD3=2,8,[5,TwelveCh]");

    // A full list leaves further lines to the next page instead of dropping them.
    UmdDefinitionList full(false);
    // Duplicate addresses are still accepted, one line at a time, until kMaxDefinitions entries
    // exist; the next line returns false so the caller can carry it to the next page.
    for (int i = 0; i < UmdDefinitionList::kMaxDefinitions; ++i)
        ASSERT_TRUE(full.ParseLine("UMD1=3,8"));
    EXPECT_FALSE(full.ParseLine("UMD1=3,8"));
}

TEST(UmdDefinitionsTest, AddFindsFreeAddressOrCombinationAndKeepsOrder)
{
    UmdDefinitionList list(false);
    list.ParseLine("UMD1=3,8");
    list.ParseLine("UMD0=3,8");
    // With 0 and 1 taken, Add(-1) picks the lowest free address, 2, and places it at index 2; the
    // list is kept in address order, so UMD0, read second, sits at index 0.
    EXPECT_EQ(list.Add(-1), 2);
    EXPECT_EQ(list.Definitions()[2].address, 2);
    EXPECT_EQ(list.Definitions()[0].address, 0);

    UmdDefinitionList fsc(true);
    fsc.ParseLine("MaxSlots=3");
    fsc.ParseLine("UMD1:1:5=3,8");
    fsc.ParseLine("UMD1:1:4=3,8");
    // From the selected 1:1:5 the next free combination is the first channel of the next slot.
    const int at = fsc.Add(1);
    // Add(1) starts from index 1, which after ordering is 1:1:5 because 1:1:4 sorts before it.
    ASSERT_GE(at, 0);
    const UmdDefinition& added = fsc.Definitions()[static_cast<size_t>(at)];
    EXPECT_EQ(added.frame, 1);
    EXPECT_EQ(added.slot, 2);
    EXPECT_EQ(added.channel, 1);

    UmdDefinitionList full(false);
    // An empty list accepts one Add per address 0..127; the 129th call finds nothing free and
    // returns -1.
    for (int i = 0; i < 128; ++i)
        ASSERT_GE(full.Add(-1), 0);
    EXPECT_EQ(full.Add(-1), -1);
}

TEST(UmdDefinitionsTest, PresetTalliesTakesDisplaysAndLeavesUsedOnes)
{
    UmdDefinition d;
    d.left.index = 4;
    d.left.level = 1;
    d.right.index = 6;
    d.right.level = 2;
    d.tallies[3].used = true;
    d.tallies[3].lights = 2;
    // An unused tally takes the left display's index and level, here index 4 on level 1 into
    // tallies[2] with lights 4, while the used tallies[3] keeps its lights of 2.
    UmdDefinitionList::PresetTallies(d, true);
    EXPECT_EQ(d.tallies[2].lights, 4);
    EXPECT_EQ(d.tallies[2].mainDestination, 4);
    EXPECT_EQ(d.tallies[2].level, 1);
    EXPECT_EQ(d.tallies[3].lights, 2);
}

TEST(TallyExplanationTest, Sentences)
{
    const UmdNames names = Names(10);
    // Main destination 2 shows as DST3, and the check list names destination 3, the same one, so
    // the left light is always on.
    TallyChoice a{true, true, false, 2, 0, "3"};
    TallyChoice b;
    EXPECT_EQ(ExplainTallies(a, b, names),
              "Left Tally Light is ALWAYS ON as it specifies the same destination\r\nin the check list as is "
              "specified for the Main Destination.\r\nRight Tally Light is always OFF.\r\n");

    // The list is read against 10 destinations: the duplicate 7 and the out-of-range 999 are
    // dropped and the rest are sorted, giving "2 or 7".
    a.checkList = "7,2,7,999";
    EXPECT_EQ(ExplainTallies(a, b, names),
              "Left Tally Light is ON if...\r\nThe source routed to 'DST3' on 'V' is also routed to\r\n"
              "destinations 2 or 7\r\nRight Tally Light is always OFF.\r\n");

    // Same main destination and level: one sentence over both lists.
    a.checkList = "2";
    b = TallyChoice{true, true, false, 2, 0, "5"};
    EXPECT_EQ(ExplainTallies(a, b, names),
              "Left Tally Light is ON if...\r\nThe source routed to 'DST3' on 'V' is also routed to\r\n"
              "destinations 2 or 5\r\nRight Tally Light is always OFF.\r\n");

    // Different main destinations: two sentences joined by OR; the level letter is that of the level in use.
    b = TallyChoice{true, true, true, 0, 1, "4,x,11"};
    // Names(10,{0,3}) makes level 1 stand for level number 3, written 'C', while level 0 stays
    // 'V'; b's clause is joined to the left sentence by OR and also stands alone for the right
    // light.
    EXPECT_EQ(ExplainTallies(a, b, Names(10, {0, 3})),
              "Left Tally Light is ON if...\r\nThe source routed to 'DST3' on 'V' is also routed to\r\n"
              "destination 2\r\nOR The source routed to 'DST1' on 'C' is also routed to\r\ndestination 4\r\n"
              "Right Tally Light is ON if...\r\nThe source routed to 'DST1' on 'C' is also routed to\r\n"
              "destination 4\r\n");
    // An always-on definition decides the light alone.
    b.checkList = "4,1";
    // Check list "4,1" now names b's own main destination DST1, so its always-on result replaces
    // the whole left sentence.
    EXPECT_EQ(ExplainTallies(a, b, names).substr(0, 38), "Left Tally Light is ALWAYS ON as it sp");

    // B takes no part without A; a list with nothing valid.
    a = TallyChoice{false, true, true, 0, 0, "2"};
    EXPECT_EQ(ExplainTallies(a, b, names), "Left Tally Light is always OFF.\r\nRight Tally Light is always OFF.\r\n");
    // 0 and 11 both fall outside 1..10, so the list has no valid destination and that light is
    // always off, with the reason given.
    a = TallyChoice{true, false, true, 0, 0, "0,11"};
    EXPECT_EQ(ExplainTallies(a, TallyChoice{}, names),
              "Left Tally Light is always OFF.\r\nRight Tally Light is ALWAYS OFF as...\r\nNo valid destinations "
              "have been specified.\r\n");
}

TEST(TallyExplanationTest, CheckListReading)
{
    // Returns sorted, distinct destination numbers from 1 to the given count.
    EXPECT_EQ(ReadCheckList("7,2,7,999", 10), (std::vector<int>{2, 7}));
    EXPECT_EQ(ReadCheckList("", 10), std::vector<int>{});
    // Spaces around numbers are skipped, negative and non-numeric items are dropped, and 10 is
    // kept because the upper bound is inclusive.
    EXPECT_EQ(ReadCheckList(" 3, -1,abc,10", 10), (std::vector<int>{3, 10}));
}
