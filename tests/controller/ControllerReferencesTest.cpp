// The rows a port's settings lines name through a change of the destination or source table: the refresh range and
// the UMD definitions, each number rewritten in place and every other byte of the line kept.
#include "controller/ControllerReferences.h"

#include "model/DaventorDoc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace controller;
using namespace model;

namespace {

// MON-1..MON-6 and CAM-1..CAM-6.
void AddRows(CDaventorDoc& doc)
{
    for (int i = 0; i < 6; ++i) {
        doc.Destinations().push_back(std::make_unique<CDestination>());
        doc.Destinations().back()->m_name = "MON-" + std::to_string(i + 1);
        doc.Sources().push_back(std::make_unique<CSource>());
        doc.Sources().back()->m_name = "CAM-" + std::to_string(i + 1);
    }
}

TableChange Change(std::vector<int> to, int newCount, bool sources = false)
{
    TableChange change;
    change.sources = sources;
    change.to = std::move(to);
    change.newCount = newCount;
    return change;
}

// The change with the names its rows will hold: those of the records that stay, "NEW-1", "NEW-2" ... for the others.
TableChange Named(TableChange change)
{
    change.names.assign(static_cast<size_t>(change.newCount), "");
    for (size_t r = 0; r < change.to.size(); ++r)
        if (change.to[r] >= 0) change.names[static_cast<size_t>(change.to[r])] = "MON-" + std::to_string(r + 1);
    int added = 0;
    for (std::string& name : change.names)
        if (name.empty()) name = "NEW-" + std::to_string(++added);
    return change;
}

} // namespace

// A refresh range covers only records it covered before: the run of them that stays together from its first
// remaining one. When it covers fewer than stay, or its ends' records are gone, the question says what it will
// cover; with none of them left it takes the whole table. Kept numbers past the table end on the last destination,
// as the port's page shows them.
TEST(PortSettingsReferences, RefreshRangeKeepsToItsRecords)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        TableChange change;
        bool follow;
        std::vector<std::string> after;
        std::string line; // the question's line, empty for none
    };
    const std::vector<int> moveThirdToEnd{0, 1, 5, 2, 3, 4}, moveFourthToTop{1, 2, 3, 0, 4, 5};
    const Case cases[] = {
        {"a row above deleted",
         {"RefreshStart= 2", "RefreshEnd=3"},
         Change({-1, 0, 1, 2, 3, 4}, 5),
         true,
         {"RefreshStart= 1", "RefreshEnd=2"},
         ""},
        {"a record in the middle moved out",
         {"RefreshStart=1", "RefreshEnd=4"},
         Change(moveThirdToEnd, 6),
         true,
         {"RefreshStart=1", "RefreshEnd=3"},
         "  Refresh range of port P1 will no longer cover MON-3\n"},
        {"its end moved above its start",
         {"RefreshStart=1", "RefreshEnd=3"},
         Change(moveFourthToTop, 6),
         true,
         {"RefreshStart=2", "RefreshEnd=3"},
         "  Refresh range of port P1 will cover MON-2 to MON-3 in place of MON-2 to MON-4\n"},
        {"its first record deleted, running to the last destination",
         {"RefreshStart=1", "RefreshEnd=9999"},
         Change({0, -1, 1, 2, 3, 4}, 5),
         true,
         {"RefreshStart=1", "RefreshEnd=9999"},
         "  Refresh range of port P1 will cover MON-3 to the last destination in place of MON-2 to the last "
         "destination\n"},
        {"all its records deleted",
         {"RefreshStart=2", "RefreshEnd=3"},
         Change({0, 1, -1, -1, 2, 3}, 4),
         true,
         {"RefreshStart=0", "RefreshEnd=9999"},
         "  Refresh range of port P1 will cover the whole table in place of MON-3 to MON-4\n"},
        {"no start of its own: from the first destination",
         {"RefreshEnd=2"},
         Change({-1, 0, 1, 2, 3, 4}, 5),
         true,
         {"RefreshEnd=1"},
         "  Refresh range of port P1 will cover MON-2 to MON-3 in place of MON-1 to MON-3\n"},
        {"the whole table by default names no row",
         {"RefreshRate=5", "RefreshEnd=9999"},
         Change({-1, 0, 1, 2, 3, 4}, 5),
         true,
         {"RefreshRate=5", "RefreshEnd=9999"},
         ""},
        {"kept numbers: an end past the table ends on the last destination",
         {"RefreshStart=1", "RefreshEnd=5"},
         Change({0, 1, 2, 3, -1, -1}, 4),
         false,
         {"RefreshStart=1", "RefreshEnd=3"},
         "  Refresh range of port P1 will cover MON-2 to MON-4 in place of MON-2 to MON-6\n"},
        {"kept numbers: a start past the table leaves the whole table",
         {"RefreshStart=4", "RefreshEnd=5"},
         Change({0, 1, 2, 3, -1, -1}, 4),
         false,
         {"RefreshStart=0", "RefreshEnd=9999"},
         "  Refresh range of port P1 will cover the whole table in place of MON-5 to MON-6\n"},
        {"an end past the table, its first record moved below its start: it ends at its last record",
         {"RefreshStart=3", "RefreshEnd=9"},
         Change({4, 0, 1, 2, 3, 5}, 6),
         true,
         {"RefreshStart=2", "RefreshEnd=3"},
         "  Refresh range of port P1 will cover MON-4 to MON-5 in place of MON-4 to the last destination\n"},
        {"the same with the range running to the last destination",
         {"RefreshStart=3", "RefreshEnd=9999"},
         Change({4, 0, 1, 2, 3, 5}, 6),
         true,
         {"RefreshStart=2", "RefreshEnd=3"},
         "  Refresh range of port P1 will cover MON-4 to MON-5 in place of MON-4 to the last destination\n"},
        {"rows inserted above: an end past the table moves past the new end",
         {"RefreshStart=1", "RefreshEnd=7"},
         Change({3, 4, 5, 6, 7, 8}, 9),
         true,
         {"RefreshStart=4", "RefreshEnd=10"},
         ""},
        {"rows added: a start past the table moves past the new end",
         {"RefreshStart=7", "RefreshEnd=8"},
         Change({0, 1, 2, 3, 4, 5}, 9),
         true,
         {"RefreshStart=10", "RefreshEnd=11"},
         ""},
        {"past the table, the grown table reaching only its start: it moves as a whole",
         {"RefreshStart=7", "RefreshEnd=9"},
         Change({0, 1, 2, 3, 4, 5}, 9),
         true,
         {"RefreshStart=10", "RefreshEnd=12"},
         ""},
        {"kept numbers: rows added, an end past the table moves past the new end",
         {"RefreshStart=1", "RefreshEnd=7"},
         Change({0, 1, 2, 3, 4, 5}, 9),
         false,
         {"RefreshStart=1", "RefreshEnd=10"},
         ""},
        {"a row inserted inside: it is said",
         {"RefreshStart=1", "RefreshEnd=2"},
         Change({0, 1, 3, 4, 5, 6}, 7),
         true,
         {"RefreshStart=1", "RefreshEnd=3"},
         "  Refresh range of port P1 will cover MON-2 to MON-3, and also the inserted row\n"},
        {"a move back to where it was",
         {"RefreshStart=1", "RefreshEnd=4", "RefreshEnd"},
         Change({0, 1, 2, 3, 4, 5}, 6),
         true,
         {"RefreshStart=1", "RefreshEnd=4", "RefreshEnd"},
         ""},
        {"kept numbers: none of its records stays on its rows",
         {"RefreshStart=3", "RefreshEnd=4"},
         Named(Change({0, 1, 2, -1, -1, 3}, 6)),
         false,
         {"RefreshStart=3", "RefreshEnd=4"},
         "  Refresh range of port P1 will cover MON-6 to NEW-1 in place of MON-4 to MON-5\n"},
        {"kept numbers: none stays of a range running to the last destination",
         {"RefreshStart=3", "RefreshEnd=9999"},
         Named(Change({0, 1, 2, -1, -1, -1}, 5)),
         false,
         {"RefreshStart=3", "RefreshEnd=9999"},
         "  Refresh range of port P1 will cover NEW-1 to the last destination in place of MON-4 to the last "
         "destination\n"},
        {"kept numbers: one of its records stays, the rows are counted",
         {"RefreshStart=3", "RefreshEnd=4"},
         Named(Change({0, 1, 2, -1, 3, 4}, 6)),
         false,
         {"RefreshStart=3", "RefreshEnd=4"},
         "  Refresh range of port P1: 1 start, 1 end now name other destinations (of 1 start, 1 end)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        AddRows(doc);
        ReferenceHolders holders;
        EXPECT_EQ(PortLinesAfter(c.lines, "HELMOR", "P1", doc, c.change, c.follow, holders), c.after);
        const std::string question = holders.empty() ? "" : ReferenceQuestion(holders, "goes back");
        if (c.line.empty())
            EXPECT_TRUE(std::none_of(holders.begin(), holders.end(), [](const auto& h) { return h.Affected(); }))
                << question;
        else
            EXPECT_NE(question.find(c.line), std::string::npos) << question;
    }
}

// The question's heading and closing sentence say what happens to a refresh range: a range whose records only move
// heads no loss and OK makes the change; one a record of which left the table is moved, as its line says, not removed.
TEST(PortSettingsReferences, TheQuestionSaysWhetherARefreshRangeLostARow)
{
    struct Case
    {
        const char* what;
        TableChange change;
        std::string question;
    };
    const Case cases[] = {
        {"its end moved above its start", Change({1, 2, 3, 0, 4, 5}, 6),
         "These change with the destination table:\n"
         "  Refresh range of port P1 will cover MON-2 to MON-3 in place of MON-2 to MON-4\n"
         "\nOK makes those changes; Cancel goes back."},
        {"a record in the middle deleted", Change({0, 1, -1, 2, 3, 4}, 5),
         "These refer to destinations that are no longer in the table:\n"
         "  Refresh range of port P1 will no longer cover MON-3\n"
         "\nOK moves those references as each line says; Cancel goes back."},
        {"a swap outside it", Change({0, 1, 2, 3, 5, 4}, 6), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        AddRows(doc);
        ReferenceHolders holders;
        PortLinesAfter({"RefreshStart=1", "RefreshEnd=3"}, "HELMOR", "P1", doc, c.change, true, holders);
        EXPECT_EQ(holders.empty() ? "" : ReferenceQuestion(holders, "goes back"), c.question);
    }
}

// A UMD definition's displays, tallies and check lists follow their rows; only UMD ports have them, a static text
// and a second display of a single display are not rows, and every byte the rows do not need stays.
TEST(PortSettingsReferences, UmdDefinitionsRewriteOnlyTheirRows)
{
    struct Case
    {
        const char* what;
        std::string tag;
        std::string line;
        TableChange change;
        std::string after;
    };
    const TableChange deleteMon4 = Change({0, 1, 2, -1, 3, 4}, 5);
    const Case cases[] = {
        {"a destination display, a tally and its check list", "TSLUMD",
         "UMD5=3,88,[1,0,5,1],[2,1, 6 ,2],<1,5,0,2, 4,6>,<4,4,0,5>", deleteMon4,
         "UMD5=3,88,[1,0,4,1],[2,1, 5 ,2],<1,4,0,2,5>"},
        {"the display of a gone destination shows nothing", "PROBEL-P04", "UMD2=3,8,[2,3,4,1],[1,0,4,1]", deleteMon4,
         "UMD2=3,8,[0,3,1,1],[1,0,4,1]"},
        {"frame, slot and channel; a static text", "ENSUMD", "UMD1:2:3=3,88,[5,MON 6],[1,0,6,1]", deleteMon4,
         "UMD1:2:3=3,88,[5,MON 6],[1,0,5,1]"},
        {"a source display in the source table", "MIRROW", "UMD7=3,88,[4,5,2,1],[1,0,2,1],<1,2,0,2>",
         Change({1, 0, 2, 3, 4, 5}, 6, true), "UMD7=3,88,[4,5,1,1],[1,0,2,1],<1,2,0,2>"},
        {"not a UMD port", "HELMOR", "UMD5=3,8,[1,0,5,1]", deleteMon4, "UMD5=3,8,[1,0,5,1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        AddRows(doc);
        ReferenceHolders holders;
        EXPECT_EQ(PortLinesAfter({c.line}, c.tag, "P1", doc, c.change, true, holders),
                  std::vector<std::string>{c.after});
    }
}

// A user's barring table is one byte a row; a byte past the table bars no row, and one a grown table reaches moves
// past its new end, in the editors and the names import alike, so that the rows the table gains are barred by nobody.
TEST(PortSettingsReferences, BarsPastTheTableBarNoRowTheTableGains)
{
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "following" : "keeping");
        CDaventorDoc doc;
        AddRows(doc);
        CScUser& user = *doc.AddScUser();
        user.m_name = "UPLOADED";
        user.m_sourceBar[1] = 1;  // CAM-2
        user.m_sourceBar[6] = 1;  // past the table of six
        user.m_sourceBar[10] = 1; // past the grown table too
        // Two rows inserted above: CAM-2 goes to row 3 (or keeps row 1), 6 moves past the new end of 8.
        const TableChange change = Change({2, 3, 4, 5, 6, 7}, 8, true);
        const ReferenceHolders holders = ControllerRowReferences(doc, change, follow, true);
        std::vector<int> barred;
        for (size_t r = 0; r < user.m_sourceBar.size(); ++r)
            if (user.m_sourceBar[r]) barred.push_back(static_cast<int>(r));
        EXPECT_EQ(barred, (std::vector<int>{follow ? 3 : 1, 8, 10}));
        // Kept, CAM-2's bar now bars the record the row holds, and the question says so.
        EXPECT_EQ(std::count_if(holders.begin(), holders.end(), [](const auto& h) { return h.Affected(); }),
                  follow ? 0 : 1);
    }
}
