/*
 * Exercises CTallyRouter, the dialog that edits a tally router frame, against a document with ten
 * sources, twenty destinations and four enabled levels. Each test builds a fresh dialog and binds
 * it to the fixture's frame with SetFrame. It then loads the dialog with OnInitDialog, edits its
 * public fields or drives its selection handlers, and checks what OnOK writes back into the frame:
 * the tally table in m_localPanel, the per-port types in subpanelLevels, and exactly four option
 * lines. Tallies are read and planted through Tally, which treats keyValue as rows of 24 words,
 * one row per port. The last test covers RemapTallies, which renumbers stored tallies after a
 * source or destination table changes.
 */
#include "frames/TallyRouter.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Row r starts at word 24·r, so words 0–15 of a row hold the input keys and words 16–23 the output
// keys; for example, row 1, word 16 is keyValue[40]. It returns a reference, so tests also use it
// to plant values before opening a dialog.
int& Tally(CFrame& frame, int row, int word)
{
    return frame.m_localPanel.keyValue[static_cast<size_t>(24 * row + word)];
}

struct TallyRouterTest : ::testing::Test
{
    // Twenty destinations and ten sources are what give the new-router numbering its shape: 16 + 4
    // destinations and 8 + 2 sources. Router version 8.0 keeps per-port levels available, and one
    // opening case lowers it to 7.0 to turn them off.
    void SetUp() override
    {
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 4;
        }
        for (int i = 0; i < 10; ++i)
            doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
        for (int i = 0; i < 20; ++i)
            doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
        doc.SetRouterVersion(8.0f);
        frame.m_partNumber = "Galdren";
        frame.m_linkAddress = 5;
    }
    // A throwaway dialog fills the frame as a brand-new router, and only the frame keeps its
    // result.
    void NewRouter()
    {
        CTallyRouter init(&doc);
        init.SetFrame(&frame);
        init.InitNewFrame();
    }
    // Copies only the first count entries, so stale lines past the count are never compared.
    std::vector<std::string> Lines() const
    {
        return {frame.m_optionLines.lines.begin(), frame.m_optionLines.lines.begin() + frame.m_optionLines.count};
    }
    CDaventorDoc doc;
    CFrame frame;
};

TEST_F(TallyRouterTest, NewRouterNumbersTalliesWhileTheTablesLast)
{
    NewRouter();
    // Twenty destinations fill port 0's sixteen input keys with 1–16 and port 1's first four with
    // 17–20. From key 4 of port 1 onward the value is 0, meaning none.
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(Tally(frame, 0, j), j + 1);
        EXPECT_EQ(Tally(frame, 1, j), j < 4 ? 17 + j : 0) << j;
        EXPECT_EQ(Tally(frame, 3, j), 0);
    }
    // Ten sources give port 0's eight output keys 1–8, and port 1's first two get 9 and 10.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Tally(frame, 0, 16 + k), k + 1);
        EXPECT_EQ(Tally(frame, 1, 16 + k), k < 2 ? 9 + k : 0) << k;
    }
    for (size_t r = 0; r < 4; ++r)
        EXPECT_EQ(frame.m_localPanel.subpanelLevels[r], 2); // "Reverse"
    EXPECT_EQ(frame.m_divisions[0].m_level, 0);
}

TEST_F(TallyRouterTest, OpeningReadsTheFourOptionKeys)
{
    // With no option lines, every port level falls back to the first division's level, 2.
    frame.m_divisions[0].m_level = 2;
    CTallyRouter plain(&doc);
    plain.SetFrame(&frame);
    plain.OnInitDialog();
    EXPECT_EQ(plain.m_depth, 0);
    EXPECT_FALSE(plain.m_levelHopping);
    EXPECT_FALSE(plain.m_advanced);
    EXPECT_EQ(plain.m_ip, (std::array<int, 4>{2, 2, 2, 2}));
    EXPECT_EQ(plain.m_op, (std::array<int, 4>{2, 2, 2, 2}));
    // The plain Galdren title ends with a space, while the GaldrenA title in a later test does
    // not.
    EXPECT_EQ(plain.Title(), "Galdren Tally Router, 64x32 ");

    // The OP line carries a trailing newline, yet m_op still reads 1,2,3,0. m_outputLevel and
    // m_inputLevel take the first entry of each list, 1 and 2.
    frame.m_optionLines.count = 4;
    frame.m_optionLines.lines[0] = "TallyDepth=40";
    frame.m_optionLines.lines[1] = "OP Level Index=1,2,3,0\n";
    frame.m_optionLines.lines[2] = "IP Level Index=2,2,1,2";
    frame.m_optionLines.lines[3] = "Level Jump=1";
    CTallyRouter advanced(&doc);
    advanced.SetFrame(&frame);
    advanced.OnInitDialog();
    EXPECT_EQ(advanced.m_depth, 0); // beyond 32
    EXPECT_TRUE(advanced.m_advanced);
    EXPECT_TRUE(advanced.m_levelHopping);
    EXPECT_EQ(advanced.m_op, (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(advanced.m_outputLevel, 1);
    EXPECT_EQ(advanced.m_inputLevel, 2);

    // At router version 7.0 the depth of 2 is accepted, but per-port levels are unavailable.
    // Advanced mode and level hopping therefore stay off despite Level Jump=1, and OnOK writes
    // every port level as the division's 2 and Level Jump=0.
    frame.m_optionLines.lines[0] = "TallyDepth=2";
    doc.SetRouterVersion(7.0f);
    CTallyRouter old(&doc);
    old.SetFrame(&frame);
    old.OnInitDialog();
    EXPECT_EQ(old.m_depth, 2);
    EXPECT_FALSE(old.PerPortLevelsAvailable());
    EXPECT_FALSE(old.m_advanced);
    EXPECT_FALSE(old.m_levelHopping);
    EXPECT_TRUE(old.OnOK());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"TallyDepth=2", "OP Level Index=2,2,2,2", "IP Level Index=2,2,2,2",
                                                 "Level Jump=0"}));
}

TEST_F(TallyRouterTest, OkWritesTheCopyBackWithExactlyFourOptionLines)
{
    NewRouter();
    frame.m_secondLinkAddress = 9;
    // Two unrelated option lines are planted so the test can show that OnOK replaces them with its
    // own four lines rather than appending.
    frame.m_optionLines.count = 2;
    frame.m_optionLines.lines[0] = "AutoOnline=1";
    frame.m_optionLines.lines[1] = "Somebody's note";
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    dialog.m_name = "TALLY";
    // Cell n lands in m_frameSettings[n − 4], so cell 4 goes to index 0 and cell 15 to index 11.
    dialog.m_cells[4] = 0x12;
    dialog.m_cells[15] = 0xAB;
    dialog.m_cells[0] = 3; // not editable on a Galdren: dropped
    // Choosing source 7 for output key 16 edits only the dialog's copy; after OK the record holds
    // 7 both in the tally and in m_divisions[0].m_firstSource.
    dialog.SelectKey(16);
    dialog.ChooseLine(TallyList::OutputSources, 7);
    EXPECT_EQ(Tally(frame, 0, 16), 1); // nothing reaches the record before OK
    // In advanced mode m_level is not what reaches the division: the first division takes
    // m_inputLevel, 1. The OP and IP lines lead with 2 and 1 and pad the other three ports with 0.
    dialog.m_advanced = true;
    dialog.m_level = 3;
    dialog.m_inputLevel = 1;
    dialog.m_outputLevel = 2;
    dialog.m_levelHopping = true;
    dialog.m_depth = 1;
    ASSERT_TRUE(dialog.OnOK());

    EXPECT_EQ(frame.m_name, "TALLY");
    // OnOK resets the second link address to -1 regardless of the 9 planted before opening.
    EXPECT_EQ(frame.m_secondLinkAddress, -1);
    EXPECT_EQ(frame.m_frameSettings[0], 0x12);
    EXPECT_EQ(frame.m_frameSettings[11], 0xAB);
    EXPECT_EQ(frame.m_baudRate, 7);
    EXPECT_EQ(Tally(frame, 0, 16), 7);
    EXPECT_EQ(frame.m_divisions[0].m_firstSource, 7);
    EXPECT_EQ(frame.m_divisions[0].m_level, 1); // with "Advanced" the level is input port 1's
    EXPECT_EQ(Lines(), (std::vector<std::string>{"TallyDepth=1", "OP Level Index=2,0,0,0", "IP Level Index=1,0,0,0",
                                                 "Level Jump=1"}));
    EXPECT_EQ(frame.m_optionLines.lines[4], "");
    // OK also claims link address 5 in the document, so that address is no longer free.
    EXPECT_FALSE(doc.IsDeviceAddressFree(5));
}

TEST_F(TallyRouterTest, EditableSystemCellsOfTheAModelAreKept)
{
    // The A model enables cells 0–3, so cell 0's 4 reaches the baud rate. Cell 1 is loaded as 1
    // from data bits 1 and stop bits 0; storing 2 in it comes back as data bits 0 and stop bits 1.
    frame.m_partNumber = "GaldrenA";
    frame.m_dataBits = 1;
    frame.m_stopBits = 0;
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.CellsZeroToThreeEnabled());
    EXPECT_EQ(dialog.Title(), "GaldrenA Tally Router, 64x32");
    EXPECT_EQ(dialog.m_cells[1], 1);
    dialog.m_cells[0] = 4;
    dialog.m_cells[1] = 2;
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(frame.m_baudRate, 4);
    EXPECT_EQ(frame.m_dataBits, 0);
    EXPECT_EQ(frame.m_stopBits, 1);
    EXPECT_EQ(frame.m_parity, 0);
    EXPECT_EQ(frame.m_bootSource, 1);
}

TEST_F(TallyRouterTest, PortsAndTypesKeepTheirOwnRows)
{
    NewRouter();
    // 99 exceeds the twenty destinations, so the dialog shows key 3 of port 2 as none and OnOK
    // writes 0 there.
    Tally(frame, 2, 3) = 99; // beyond the destinations: shown and stored as none
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.FaceOfKey(0).text, "D1");
    EXPECT_EQ(dialog.FaceOfKey(0).colour, KeyColour::Destination);
    // Port 0 is "Reverse" after NewRouter, so its output keys name sources, and the face splits
    // the name and the number over two lines.
    EXPECT_EQ(dialog.FaceOfKey(16).text, "SRC\r\n1");
    EXPECT_EQ(dialog.FaceOfKey(16).colour, KeyColour::Source);

    // After OK, port 0's output row is all 0 because of this choice.
    dialog.SelectOutputType(0); // "Unused" clears the shown tallies
    EXPECT_EQ(dialog.FaceOfKey(17).text, "-O-");
    EXPECT_EQ(dialog.FaceOfKey(17).colour, KeyColour::Plain);
    // Each output port keeps its own type and level. Port 1 opens as type 2 with its own tally 9
    // on key 16, and going back to port 0 restores type 0 and the level 3 set before leaving.
    dialog.m_outputLevel = 3;
    dialog.SelectOutputPort(1);
    EXPECT_EQ(dialog.m_outputType, 2);
    EXPECT_EQ(dialog.m_keys[16], 9);
    dialog.SelectOutputType(1); // "Forward": the same numbers now name destinations
    EXPECT_EQ(dialog.FaceOfKey(16).text, "D9");
    dialog.SelectOutputPort(0);
    EXPECT_EQ(dialog.m_outputType, 0);
    EXPECT_EQ(dialog.m_outputLevel, 3);

    dialog.SelectInputPort(2);
    EXPECT_EQ(dialog.m_keys[3], 0);
    dialog.SelectKey(0);
    // ChooseLine only takes the list that matches the selected key, so the OutputSources choice
    // for input key 0 is ignored and 20 stays.
    dialog.ChooseLine(TallyList::InputDestinations, 20);
    dialog.ChooseLine(TallyList::OutputSources, 3); // not the list of an input key
    EXPECT_EQ(dialog.m_keys[0], 20);
    ASSERT_TRUE(dialog.OnOK());
    // Port 0, made "Unused", stores 0 in all eight output words. Port 1 keeps type 1 from its
    // "Forward" choice and its tally 9.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Tally(frame, 0, 16 + k), 0);
    EXPECT_EQ(frame.m_localPanel.subpanelLevels[0], 0);
    EXPECT_EQ(frame.m_localPanel.subpanelLevels[1], 1);
    EXPECT_EQ(Tally(frame, 1, 16), 9);
    EXPECT_EQ(Tally(frame, 2, 0), 20);
    EXPECT_EQ(Tally(frame, 2, 3), 0);
}

TEST_F(TallyRouterTest, KeyShortcuts)
{
    NewRouter();
    // Type 3 on port 1 is the "Mirror I/P" type used further down.
    frame.m_localPanel.subpanelLevels[1] = 3;
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    // An input key names a destination, so 'S' does nothing there. 'D' sets destination 1, 'N'
    // clears the key to none, and a digit asks for the list.
    EXPECT_EQ(dialog.OnKeyPressed(0, 'S'), CTallyRouter::Shortcut::None);
    EXPECT_EQ(dialog.OnKeyPressed(0, 'D'), CTallyRouter::Shortcut::Changed);
    EXPECT_EQ(dialog.m_keys[0], 1);
    EXPECT_EQ(dialog.OnKeyPressed(0, 'N'), CTallyRouter::Shortcut::Changed);
    EXPECT_EQ(dialog.m_keys[0], 0);
    EXPECT_EQ(dialog.OnKeyPressed(0, '1'), CTallyRouter::Shortcut::OpenList);
    EXPECT_EQ(dialog.OnKeyPressed(16, 'D'), CTallyRouter::Shortcut::None); // a "Reverse" port names sources
    dialog.SelectKey(17);
    // With output key 17 set to source 9, 'S' on key 18 gives 10, one past it. On key 19 the next
    // would be 11, past the ten sources, so nothing changes, but the key is still selected.
    dialog.ChooseLine(TallyList::OutputSources, 9);
    EXPECT_EQ(dialog.OnKeyPressed(18, 'S'), CTallyRouter::Shortcut::Changed);
    EXPECT_EQ(dialog.m_keys[18], 10);
    EXPECT_EQ(dialog.OnKeyPressed(19, 'S'), CTallyRouter::Shortcut::None); // past the last source
    EXPECT_EQ(dialog.m_selectedKey, 19);

    // On a "Mirror I/P" port the output key accepts 'D' and gets destination 2. Once the type is
    // "Unused", neither a digit nor 'D' does anything.
    dialog.SelectOutputPort(1); // "Mirror I/P"
    EXPECT_EQ(dialog.OnKeyPressed(16, 'D'), CTallyRouter::Shortcut::Changed);
    EXPECT_EQ(dialog.m_keys[16], 2);
    dialog.SelectOutputType(0);
    EXPECT_EQ(dialog.OnKeyPressed(16, '1'), CTallyRouter::Shortcut::None);
    EXPECT_EQ(dialog.OnKeyPressed(16, 'D'), CTallyRouter::Shortcut::None);
}

TEST_F(TallyRouterTest, OkRefusesBadFieldsAndLeavesTheRecord)
{
    NewRouter();
    CFrame before;
    // A copy taken before opening lets the test prove that refused OKs change nothing in the
    // frame.
    before.CopyFrom(frame);
    doc.ClaimDeviceAddress(7);
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    dialog.m_name = "CHANGED";
    // Each Expect queues the message the next refusal must show, in order: a claimed address, a
    // depth above 2, then a 33-character description against a 32-character limit.
    daventor_test::ScriptedPrompter prompts;
    dialog.m_address = 7;
    prompts.Expect("Hemlin Address already in use please choose another");
    EXPECT_FALSE(dialog.OnOK());
    dialog.m_address = 8;
    dialog.m_depth = 3;
    prompts.Expect("Please enter an integer between 0 and 2.");
    EXPECT_FALSE(dialog.OnOK());
    dialog.m_depth = 0;
    dialog.m_description = std::string(33, 'x');
    prompts.Expect("Enter no more than 32 characters.");
    EXPECT_FALSE(dialog.OnOK());
    // The name edit, the tallies and the address claim all stay out of the record and the document
    // after the refusals.
    EXPECT_EQ(frame.m_name, before.m_name);
    EXPECT_EQ(frame.m_localPanel.keyValue, before.m_localPanel.keyValue);
    EXPECT_TRUE(doc.IsDeviceAddressFree(8));
}

TEST_F(TallyRouterTest, OpeningWithoutAnAddressProposesTheFirstFree)
{
    // With no link address the dialog proposes the lowest free one; 0 and 1 are claimed, so it
    // proposes 2.
    frame.m_linkAddress = -1;
    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(1);
    CTallyRouter dialog(&doc);
    dialog.SetFrame(&frame);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.m_address, 2);
}

TEST_F(TallyRouterTest, RemapFollowsEachPortsKind)
{
    NewRouter();
    frame.m_localPanel.subpanelLevels[1] = 1; // "Forward"
    frame.m_localPanel.subpanelLevels[2] = 0; // "Unused"
    Tally(frame, 0, 2) = 0;
    Tally(frame, 0, 3) = 30; // beyond the old table
    Tally(frame, 1, 16) = 2;
    Tally(frame, 2, 16) = 1;
    // The map swaps entries 0 and 1, removes entry 4 with -1 and keeps the rest. It maps
    // zero-based indices, while tallies are stored one-based.
    std::vector<int> map(20);
    for (int i = 0; i < 20; ++i)
        map[static_cast<size_t>(i)] = i;
    map[0] = 1;
    map[1] = 0;
    map[4] = -1;

    CTallyRouter remap(&doc);
    remap.SetFrame(&frame);
    // This is a destination remap of a 20-entry table down to 19, with default row 11. Tally 1 is
    // index 0, maps to 1 and is stored as 2. Tally 5 is index 4, which is removed, so it takes 11
    // + 1 = 12. A 0 stays none, and 30 lies beyond the old table and is left.
    remap.RemapTallies(0, map.data(), 20, 19, 1, 11);
    EXPECT_EQ(Tally(frame, 0, 0), 2);
    EXPECT_EQ(Tally(frame, 0, 1), 1);
    EXPECT_EQ(Tally(frame, 0, 2), 0);
    EXPECT_EQ(Tally(frame, 0, 3), 30);
    EXPECT_EQ(Tally(frame, 0, 4), 12); // removed: the default row, one-based
    EXPECT_EQ(Tally(frame, 0, 16), 1); // "Reverse" outputs are sources
    EXPECT_EQ(Tally(frame, 1, 16), 1); // "Forward" outputs are destinations
    EXPECT_EQ(Tally(frame, 2, 16), 1); // "Unused" ports are left

    // The free function does a source remap over the first ten map entries. Input keys keep their
    // destinations, port 0's "Reverse" output 1 becomes 2, and output word 20, source 5, is
    // removed and takes default 0 + 1 = 1.
    RemapTallies(frame, 1, std::vector<int>(map.begin(), map.begin() + 10), 10, 9, 1, 0);
    EXPECT_EQ(Tally(frame, 0, 0), 2);  // inputs stay on a source re-order
    EXPECT_EQ(Tally(frame, 0, 16), 2); // "Reverse" outputs follow
    EXPECT_EQ(Tally(frame, 0, 20), 1); // source 5 removed: default 0, one-based
    // Port 1 is "Forward", so its output holds a destination, and a source remap leaves it alone.
    EXPECT_EQ(Tally(frame, 1, 16), 1);
    // A map shorter than the old table leaves the numbers it cannot map.
    RemapTallies(frame, 1, {1, 0}, 10, 10, 1, 0);
    // Word 18 holds 3, which is index 2 and lies past the two-entry map, so it stays 3.
    EXPECT_EQ(Tally(frame, 0, 18), 3);
}

} // namespace
