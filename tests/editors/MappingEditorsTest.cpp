/*
 * Tests for the route mapping list and entry editors, the crosspoint mapping list and entry
 * editors, the data mapping table editor and the checks on typed byte numbers. Each test works on
 * the fixture's document of eight levels, ten destinations and ten sources. It opens an editor
 * that works on copies, edits rows through the editor's calls, and then checks both the returned
 * row numbers and what reaches the document. The document changes only when Commit is called and
 * accepts, and the modified flag is set only then.
 */
#include "editors/DataMapEditor.h"
#include "editors/RouteMappingList.h"
#include "editors/XptMappingList.h"

#include "editors/EditorFixture.h"
#include "model/Frame.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;
using namespace util;

using namespace editors;

namespace {

// Eight levels (VIDEO in use, AUDIO complex with three divisions), ten destinations and ten sources.
class MappingEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only VIDEO and AUDIO are enabled, so the level indexes the tests name past 1 are not in
        // use.
        editors_test::MakeLevels(doc);
        for (int i = 0; i < 10; ++i) {
            // Row i gets i + 1 as its level-0 number, so D1 and S1 sit at index 0.
            editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), i + 1);
            editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i + 1), i + 1);
        }
    }

    // A route mapping entry: mask, destination range, source range (0-based, ends -1 for none written).
    static CXpt Trigger(int mask, int firstDst, int lastDst, int firstSrc, int lastSrc)
    {
        CXpt e;
        e.m_level = mask;
        e.m_destination = firstDst;
        e.m_source = firstSrc;
        // The description carries the last ends only when at least one is given; without it an
        // entry's last ends read back as its first ends (see the Initial checks below).
        if (lastDst >= 0 || lastSrc >= 0) e.m_description = MakeRouteMappingDescription("srm", lastSrc, lastDst);
        return e;
    }

    CXpt* AddDocRouteMapping(const CXpt& from)
    {
        // The entry is copied into the document so that the list finds it on Open, as a saved
        // mapping would be.
        CXpt* e = doc.AddRouteMapping();
        e->CopyFrom(from);
        return e;
    }

    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

// --- special route mapping -------------------------------------------------------------------------------------

TEST_F(MappingEditors, RouteListOkRefusesOverlapsOnACommonLevelOnly)
{
    AddDocRouteMapping(Trigger(0b01, 0, 9, 4, 5));
    // The masks 0b01 and 0b10 share no bit, so the crossing ranges are allowed.
    AddDocRouteMapping(Trigger(0b10, 4, 5, 0, 9)); // crosses the first, but on another level
    RouteMappingList list(doc);
    list.Open();
    ASSERT_EQ(list.RowCount(), 2);
    list.RowEntry(1)->m_level = 0b11; // now they share level V
    // Edited marks the row as changed; without it Commit would not see the new mask.
    list.Edited(1, true);

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kOverlapMessage);
    EXPECT_FALSE(list.Commit());
    // A refused Commit writes no entry, so the document keeps the old mask and stays unmodified.
    EXPECT_EQ(doc.RouteMappings()[1]->m_level, 0b10) << "nothing written";
    EXPECT_FALSE(doc.IsModified());

    // Giving the row back its own level removes the overlap, so the same list now commits.
    list.RowEntry(1)->m_level = 0b10;
    EXPECT_TRUE(list.Commit());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.RouteMappings().size(), 2u);
}

TEST_F(MappingEditors, RouteListRowsCopiesAndDeletes)
{
    AddDocRouteMapping(Trigger(0b101, 2, 4, 9, 1));      // last source below the first
    AddDocRouteMapping(Trigger(1, 0, 14, 0, 0));         // last destination beyond the table
    // Source 30 lies past the ten-row table, so this entry gets no row but is still held by the
    // list.
    AddDocRouteMapping(Trigger(1, 0x10003, -1, 30, -1)); // source outside the table: no row
    RouteMappingList list(doc);
    list.Open();
    ASSERT_EQ(list.RowCount(), 2);
    // The last source 1 is below the first source 9, so both columns show S10. The last
    // destination 14 is past the table, so it is shown by number as #15.
    EXPECT_EQ(list.RowText(0), "V-B-----\tD3      \tD5      \tS10     \tS10     ");
    EXPECT_EQ(list.RowText(1), "V-------\tD1      \t#15     \tS1      \tS1      ");

    // Copy with Source raises the first source unless it is the table's last.
    EXPECT_EQ(list.Copy(1, true, false), 2);
    // Copy steps the first source from 0 to 1 and keeps the description, so the last ends travel
    // unchanged.
    EXPECT_EQ(list.RowEntry(2)->m_source, 1);
    EXPECT_EQ(list.RowEntry(2)->m_description, list.RowEntry(1)->m_description);
    EXPECT_EQ(list.Copy(0, true, true), 3);
    // Source 9 is already the table's last row, so it stays at 9, while the stepped destination
    // goes from 2 to 3.
    EXPECT_EQ(list.RowEntry(3)->m_source, 9);
    EXPECT_EQ(list.RowEntry(3)->m_destination, 3);

    // Delete returns the row selected afterwards: the new last row, or the row that took the
    // deleted one's place.
    EXPECT_EQ(list.Delete(3), 2) << "the new last row";
    EXPECT_EQ(list.Delete(0), 0) << "the row now at the same position";
    EXPECT_EQ(list.Copies().size(), 3u) << "the entry without a row is kept";

    // A new entry without a row is kept and written back.
    EXPECT_EQ(list.AddNew(std::make_unique<CXpt>(Trigger(2, 20, -1, 0, -1))), -1);
    EXPECT_TRUE(list.Commit());
    // The document gets the two remaining rows, the rowless entry kept from Open and the new
    // rowless entry, four in all.
    EXPECT_EQ(doc.RouteMappings().size(), 4u);
}

TEST_F(MappingEditors, RouteEntryKeepsAnOldDescriptionAsItsName)
{
    CXpt entry = Trigger(0b10, 3, -1, 2, -1);
    entry.m_description = "Studio feed";
    RouteMappingEntry editor(doc, entry);
    RouteTriggerValues v = editor.Initial();
    EXPECT_EQ(v.name, "Studio feed");
    EXPECT_EQ(v.lastDestination, 3);
    // With no ends written into the description, Initial takes the first ends as the last ones:
    // destination 3 and source 2.
    EXPECT_EQ(v.lastSource, 2);
    EXPECT_EQ(v.levelRows, std::vector<int>{1});

    editor.Commit(v);
    EXPECT_TRUE(editor.Changed());
    // Commit writes the name and then the last source and the last destination into the
    // description.
    EXPECT_EQ(entry.m_description, "Studio feed,,,,2,3");

    RouteMappingEntry again(doc, entry);
    again.Commit(again.Initial());
    EXPECT_FALSE(again.Changed()) << "the same values leave the entry alone";

    RouteMappingEntry levels(doc, entry);
    v = levels.Initial();
    v.levelRows = {0};
    levels.Commit(v);
    EXPECT_TRUE(levels.Changed());
    // Level row 0 becomes mask bit 0.
    EXPECT_EQ(entry.m_level, 1);
}

TEST_F(MappingEditors, RouteEntryStepsAndTheLimit)
{
    CXpt entry;
    RouteMappingEntry editor(doc, entry);
    const uint32_t a = *editor.MakeRoute(0, 0b1, 0, 1);
    // Mask 0b11 with destination index 2 and source index 3 reads back as D3, S4 and levels V and
    // A in RowText.
    const uint32_t b = *editor.MakeRoute(0, 0b11, 2, 3);
    EXPECT_EQ(editor.Apply(-1, a), 0) << "Apply without a selection adds";
    EXPECT_EQ(editor.Add(a), 1);
    EXPECT_EQ(editor.Insert(0, b), 1) << "after the selected row";
    EXPECT_EQ(editor.RowText(1), "D3\tS4\tV\tA\t\t\t\t\t\t\t");
    EXPECT_EQ(editor.Apply(2, b), 2);
    // Rows run a, b, a; Apply replaces row 2 with b, and deleting row 2 leaves a, b and selects
    // row 1.
    EXPECT_EQ(editor.Delete(2), 1);
    EXPECT_EQ(editor.RowCount(), 2);
    EXPECT_FALSE(editor.MakeRoute(0, 1, 10, 0)) << "no such destination";

    while (!editor.Full())
        ASSERT_GE(editor.Add(a), 0);
    EXPECT_EQ(editor.RowCount(), kMaxActionedRoutes);
    EXPECT_EQ(editor.Add(a), -1);
    EXPECT_EQ(editor.Insert(0, a), -1);
    // At the limit only growth is refused; Apply swaps an existing word and keeps the count.
    EXPECT_EQ(editor.Apply(0, b), 0) << "replacing stays allowed";
    editor.Commit(editor.Initial());
    EXPECT_EQ(entry.m_crosspoints.size(), static_cast<size_t>(kMaxActionedRoutes));

    // An entry that already holds more keeps them all.
    entry.m_crosspoints.push_back(a);
    // The limit is checked only when adding, so an entry loaded over it shows and commits every
    // word.
    RouteMappingEntry over(doc, entry);
    EXPECT_EQ(over.RowCount(), kMaxActionedRoutes + 1);
    over.Commit(over.Initial());
    EXPECT_EQ(entry.m_crosspoints.size(), static_cast<size_t>(kMaxActionedRoutes + 1));
}

TEST_F(MappingEditors, RouteEntryRefusesRowsTheWordCannotHold)
{
    // At this router version a destination number is held in eight bits.
    doc.SetRouterVersion(6.0f); // eight-bit numbers
    for (int i = 10; i < 300; ++i)
        editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), 1);
    CXpt entry;
    RouteMappingEntry editor(doc, entry);
    EXPECT_TRUE(editor.MakeRoute(0, 1, 255, 0));
    EXPECT_FALSE(editor.MakeRoute(0, 1, 256, 0)) << "would come back as destination 0";
    doc.SetRouterVersion(10.0f);
    // Raising the version again lets the same editor accept index 299.
    EXPECT_TRUE(editor.MakeRoute(0, 1, 299, 0));
}

// --- special crosspoint mapping --------------------------------------------------------------------------------

TEST_F(MappingEditors, CrosspointListKeepsLevelDestinationSourceOrder)
{
    XptMappingList list(doc);
    list.Open();
    auto entry = [](int level, int dst, int src, const char* tag) {
        auto e = std::make_unique<CXpt>();
        e->m_level = level;
        e->m_destination = dst;
        e->m_source = src;
        e->m_description = tag;
        return e;
    };
    list.AddNew(entry(1, 0, 0, "a"));
    list.AddNew(entry(0, 5, 1, "b"));
    list.AddNew(entry(0, 5, 0, "c"));
    list.AddNew(entry(0, 5, 1, "d"));
    // Destination 10 is past the table, so the entry gets no row and AddNew returns -1; Commit
    // still writes it back.
    EXPECT_EQ(list.AddNew(entry(0, 10, 0, "none")), -1);
    std::string order;
    for (int r = 0; r < list.RowCount(); ++r)
        order += list.RowEntry(r)->m_description;
    // The sort key is level, then destination, then source: c (0,5,0), then b and d (0,5,1) in the
    // order they came, then a on level 1.
    EXPECT_EQ(order, "cbda") << "equal keys keep their arrival order";
    EXPECT_EQ(list.RowText(0), "VIDEO   \tD6      \tS1      ");

    // Editing moves the row to its new place.
    list.RowEntry(3)->m_level = 0;
    // Row 3 is a; with level 0 its key (0,0,0) sorts first, so Edited returns its new row 0.
    EXPECT_EQ(list.Edited(3, true), 0);
    EXPECT_TRUE(list.Commit());
    EXPECT_EQ(doc.CrosspointMappings().size(), 5u);
}

TEST_F(MappingEditors, CrosspointCopyStepsSourceAndInput)
{
    CXpt* e = doc.AddCrosspointMapping();
    e->m_source = 2;
    e->m_crosspoints = {MakeCrosspointWord(0x12, 255, 7), MakeCrosspointWord(0x13, 4, 255)};
    XptMappingList list(doc);
    list.Open();
    // The default steps raise the source and each word's middle field, so 4 becomes 5 and an empty
    // 255 wraps to 0.
    const int row = list.Copy(0, XptMappingList::CopySteps{});
    ASSERT_EQ(row, 1);
    const CXpt& copy = *list.RowEntry(row);
    EXPECT_EQ(copy.m_source, 3);
    EXPECT_EQ(copy.m_destination, 0);
    EXPECT_EQ(copy.m_crosspoints,
              (std::vector<uint32_t>{MakeCrosspointWord(0x12, 0, 7), MakeCrosspointWord(0x13, 5, 255)}));

    XptMappingList::CopySteps outputs{false, false, true, true};
    const CXpt& second = *list.RowEntry(list.Copy(0, outputs));
    EXPECT_EQ(second.m_destination, 1);
    // These steps raise the destination from 0 to 1 and the third field instead, so 255 wraps to 0
    // and the 4 stays.
    EXPECT_EQ(second.m_crosspoints[1], MakeCrosspointWord(0x13, 4, 0));
    // Traced: -1 gives 0xFF in the low byte, 256 gives 0x00 in the next byte and 300 gives 0x2C in
    // the third.
    EXPECT_EQ(MakeCrosspointWord(-1, 256, 300), 0x2C00FFu) << "fields are taken modulo 256, empty is 255";
}

TEST_F(MappingEditors, CrosspointEntryRowSteps)
{
    CXpt entry;
    XptMappingEntry editor(doc, entry);
    EXPECT_EQ(editor.Insert(-1, MakeCrosspointWord(1, 1, 1)), 0) << "Insert without a selection appends";
    editor.Add(MakeCrosspointWord(2, 2, 2));
    EXPECT_EQ(editor.Insert(1, MakeCrosspointWord(3, 3, 3)), 1) << "before the selected row";
    EXPECT_EQ(XptMappingEntry::RowText(editor.RowWord(1)), "3 \t3\t3");
    EXPECT_EQ(editor.Delete(1), 1);
    // Rows were (1,1,1), (3,3,3), (2,2,2); deleting row 1 moves (2,2,2) up into row 1.
    EXPECT_EQ(editor.RowWord(1), MakeCrosspointWord(2, 2, 2)) << "the third is now selected";
    EXPECT_EQ(editor.MoveUp(1), 0);
    EXPECT_EQ(editor.MoveUp(0), 0);
    // Moving the top row up or the bottom row down leaves it in place and returns the same row.
    EXPECT_EQ(editor.MoveDown(1), 1);
    EXPECT_TRUE(editor.SetByte(0, 2, 0x1AB));
    // Only the low byte of 0x1AB is kept, which is 171.
    EXPECT_EQ(XptMappingEntry::RowText(editor.RowWord(0)), "2 \t171\t2");
    EXPECT_EQ(editor.Delete(1), 0);
    // Deleting the only row returns -1, as no row is left to select.
    EXPECT_EQ(editor.Delete(0), -1);

    editor.Commit(3, -1, 4, "desc");
    EXPECT_EQ(entry.m_level, 3);
    EXPECT_EQ(entry.m_destination, 0) << "no selection keeps the value";
    EXPECT_EQ(entry.m_source, 4);
    // Every row was deleted before Commit, so the entry's word list is written empty.
    EXPECT_TRUE(entry.m_crosspoints.empty());
}

TEST_F(MappingEditors, CrosspointDefaultFollowsTheLevelsDivisions)
{
    // Level VIDEO: not complex, three divisions on three frames; only slot 0's numbers count.
    CLevel& level = *doc.GetLevel(0);
    level.m_refCount = 3;
    // Each row holds first input, last input, first output and last output; only slot 2's inputs
    // leave out input 5.
    const int ranges[3][4] = {{1, 16, 1, 16}, {1, 16, 1, 32}, {17, 32, 1, 16}}; // inputs, outputs
    for (int i = 0; i < 3; ++i) {
        CLevelDivisionRef& ref = level.m_refs[static_cast<size_t>(i)];
        ref.firstSource = ranges[i][0];
        ref.lastSource = ranges[i][1];
        ref.firstDestination = ranges[i][2];
        ref.lastDestination = ranges[i][3];
        ref.frameIndex = i;
        CFrame* frame = doc.AddFrame();
        frame->m_linkAddress = 0x10 + i;
        frame->m_inputCount = 32;
        frame->m_partNumber = "XB-32";
    }
    // Frame 1 has 32 inputs and a second link address, which is used for its outputs past the
    // first 16.
    doc.Frames()[1]->m_secondLinkAddress = 0x31; // 16 outputs for its first address
    doc.Sources()[4]->m_divisionInputs[0] = {5, 99, 99};
    doc.Destinations()[6]->m_divisionOutputs[0] = {12, 99, 99};

    CXpt entry;
    XptMappingEntry editor(doc, entry);
    // Level 0, destination index 6 and source index 4 give input 5 and output 12 in slots 0 and 1,
    // one word per frame by its link address.
    EXPECT_EQ(editor.Default(0, 6, 4), 1);
    ASSERT_EQ(editor.RowCount(), 2) << "slot 2's inputs do not hold 5";
    EXPECT_EQ(editor.RowWord(0), MakeCrosspointWord(0x10, 5, 12));
    EXPECT_EQ(editor.RowWord(1), MakeCrosspointWord(0x11, 5, 12));

    doc.Destinations()[6]->m_divisionOutputs[0][0] = 20; // 19 past slot 1's first output
    XptMappingEntry second(doc, entry);
    second.Default(0, 6, 4);
    ASSERT_EQ(second.RowCount(), 1);
    // Output 20 falls outside slot 0's outputs 1 to 16 and past frame 1's first 16 outputs, so
    // only the second address 0x31 gets a word.
    EXPECT_EQ(second.RowWord(0), MakeCrosspointWord(0x31, 5, 20));

    doc.Sources()[4]->m_levelEnable[0] = 0;
    EXPECT_EQ(XptMappingEntry(doc, entry).Default(0, 6, 4), -1) << "source not on the level";
    EXPECT_EQ(XptMappingEntry(doc, entry).Default(2, 6, 4), -1) << "level not in use";
}

// --- data mapping tables ---------------------------------------------------------------------------------------

TEST_F(MappingEditors, ByteRunsAndRows)
{
    CDataTable& table = *doc.AddDataTable();
    DataMapEditor editor(doc, table, 1);
    EXPECT_EQ(editor.Title(), "Destination Mapping Table");
    EXPECT_EQ(editor.RowCount(), 0);
    // Twelve bytes from 250 in steps of 3 wrap past 255 to 0, 3 and up to 27; AddRun returns 11,
    // the index of the last byte added.
    EXPECT_EQ(editor.AddRun(MakeByteRun({12, 250, true, 3})), 11);
    EXPECT_EQ(editor.RowCount(), 2);
    // Each row shows ten bytes, numbered from 1.
    EXPECT_EQ(editor.RowText(0), "  1- 10\t250\t253\t0 \t3 \t6 \t9 \t12\t15\t18\t21\t");
    EXPECT_EQ(editor.RowText(1), " 11- 20\t24\t27\t");
    // The run fields are count, first value, whether to step, and step; without stepping every
    // byte repeats the first value.
    EXPECT_EQ(MakeByteRun({3, 7, false, 3}), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_TRUE(MakeByteRun({0, 7, true, 1}).empty());

    DataMapEditor ten(doc, table, 7);
    EXPECT_EQ(ten.Title(), "Data Mapping Table");
    ten.DeleteRun(0, 100);
    EXPECT_EQ(ten.ByteCount(), 0) << "stops once none is left";
    ten.AddRun(MakeByteRun({10, 1, true, 1}));
    // The three inserted bytes land at indexes 4 to 6, and InsertRun returns 6, the last of them.
    EXPECT_EQ(ten.InsertRun(ten.ClampPosition(5), MakeByteRun({3, 100, true, 1})), 6);
    EXPECT_EQ(ten.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 100, 101, 102, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ten.RowCount(), 2);
    EXPECT_EQ(ten.ClampPosition(0), 0);
    // ClampPosition never goes past the byte count, here 13, so inserting at the clamped position
    // appends.
    EXPECT_EQ(ten.ClampPosition(500), 13);
    EXPECT_EQ(ten.InsertRun(ten.ClampPosition(500), {9}), 13) << "past the end appends";
}

TEST_F(MappingEditors, DataTableWritesOnlyAtOk)
{
    CDataTable& table = *doc.AddDataTable();
    table.m_bytes = {1, 2};
    {
        DataMapEditor editor(doc, table, 0);
        // Position 2 is the second byte, and 0x1FF keeps only its low byte, 255.
        EXPECT_TRUE(editor.SetValue(2, 0x1FF));
        EXPECT_EQ(table.m_bytes[1], 2) << "a working copy";
    } // Cancel
    EXPECT_FALSE(doc.IsModified());

    DataMapEditor same(doc, table, 0);
    // Commit with neither the bytes nor the description changed returns false and does not mark
    // the document.
    EXPECT_FALSE(same.Commit(""));
    EXPECT_FALSE(doc.IsModified());

    DataMapEditor described(doc, table, 0);
    EXPECT_TRUE(described.Commit("levels"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(table.m_description, "levels");

    DataMapEditor valued(doc, table, 0);
    valued.SetValue(2, 0x1FF);
    valued.Commit("levels");
    EXPECT_EQ(table.m_bytes, (std::vector<uint8_t>{1, 255}));
}

TEST_F(MappingEditors, NewByteNumberChecks)
{
    const std::string notANumber = "Please enter an integer.";
    const std::string countRange = "Please enter an integer between 0 and 1000000.";
    struct Case
    {
        const char* text;
        std::string countMessage; // empty: accepted
        bool byteOk;
    };
    const Case cases[] = {{"12", "", true},
                          {" 7 ", "", true},
                          {"-3", countRange, false},
                          {"255", "", true},
                          {"256", "", false},
                          {"", notANumber, false},
                          {"1x", notANumber, false},
                          {"1000000", "", false},
                          {"1000001", countRange, false},
                          {"99999999999", notANumber, false}};
    for (const Case& c : cases) {
        int n = 0;
        // Both checks return a message only when they refuse the text, and each writes the parsed
        // number to n.
        const auto count = CheckNewByteCount(c.text, n);
        // " 7 " passes with its spaces. "99999999999" is too large to read as an integer, so it
        // gets the not-a-number message rather than the range message.
        EXPECT_EQ(count.value_or(""), c.countMessage) << c.text;
        const auto byte = CheckByteValue(c.text, n);
        // The count range reaches 1000000 and the byte range only 255, so "256" and "1000000" pass
        // as counts but fail as bytes.
        EXPECT_EQ(!byte, c.byteOk) << c.text;
        if (byte) {
            EXPECT_EQ(*byte, "Please enter an integer between 0 and 255.");
        }
    }
}

} // namespace
