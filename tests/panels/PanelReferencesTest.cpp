// The panels' share of a change of the source or destination table: what the question says of a panel and what OK
// makes of it.

#include "panels/PanelReferences.h"
#include "framework/Archive.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "model/RowReferences.h"
#include "panels/PanelSalvoReferences.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace model;

namespace {

// The change that inserts `rows` rows above row `at` of a table of `count` rows.
TableChange Inserted(int count, int at, int rows, bool sources)
{
    TableChange change;
    change.sources = sources;
    for (int r = 0; r < count; ++r)
        change.to.push_back(r < at ? r : r + rows);
    change.newCount = count + rows;
    return change;
}

std::string Question(const ReferenceHolders& holders)
{
    return holders.empty() ? std::string() : ReferenceQuestion(holders, "goes back");
}

// Fifteen destinations MON-1..MON-15 and an Ivrel panel IVR whose destination step runs from row first to row last.
CPanel& IvrelWithDestinationStep(CDaventorDoc& doc, int first, int last)
{
    for (int i = 0; i < 15; ++i)
        doc.AddDestination()->m_name = "MON-" + std::to_string(i + 1);
    CPanel& panel = *doc.AddPanel();
    panel.name = "IVR";
    panel.model = "Ivrel";
    panel.subpanelDestination.fill(-1);
    panel.destinationScrollMin = first;
    panel.destinationScrollMax = last;
    return panel;
}

// A change of the fifteen destinations and what it makes of the step range, asked and then applied.
struct StepCase
{
    const char* what;
    bool follows;
    std::vector<int> to; // MON-1..MON-15: the row each takes, -1 when deleted
    int newCount;
    std::pair<int, int> after;
    const char* line; // the panel's line of the question, empty when it is not named
};

template <size_t N> void CheckStepCases(const StepCase (&cases)[N], int first, int last)
{
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        CPanel& panel = IvrelWithDestinationStep(doc, first, last);
        TableChange change;
        change.sources = false;
        change.to = c.to;
        change.newCount = c.newCount;

        const std::string question = Question(panels::PanelReferences(doc, change, c.follows, false));
        if (*c.line == '\0')
            EXPECT_EQ(question, "");
        else
            EXPECT_NE(question.find("\n" + std::string(c.line)), std::string::npos) << question;
        EXPECT_EQ(std::make_pair(panel.destinationScrollMin, panel.destinationScrollMax), std::make_pair(first, last));

        panels::PanelReferences(doc, change, c.follows, true);
        EXPECT_EQ(std::make_pair(panel.destinationScrollMin, panel.destinationScrollMax), c.after);
    }
}

// A panel's step range follows its rows as a trigger range does: the longest run of the rows it covered, with rows
// inserted between them, never ending above its start; the question says what it will cover when its rows change.
// Keeping numbers (No), the range keeps them and the question counts the ends whose rows will hold other records.
TEST(PanelReferences, AStepRangeFollowsItsRowsAsARangeAndTheQuestionNamesIt)
{
    std::vector<int> toLast = {0, 14};
    for (int r = 2; r < 15; ++r)
        toLast.push_back(r - 1);
    std::vector<int> above, between, gone, swapped, outside;
    for (int r = 0; r < 15; ++r) {
        above.push_back(r + 1);
        between.push_back(r < 2 ? r : r + 1);
        gone.push_back(r == 0 ? 0 : r <= 3 ? -1 : r - 3);
        swapped.push_back(r == 2 ? 5 : r == 5 ? 2 : r);
        outside.push_back(r == 5 ? 6 : r == 6 ? 5 : r);
    }
    const StepCase cases[] = {
        {"MON-2 moved to the last row",
         true,
         toLast,
         15,
         {1, 2},
         "  Panel IVR: destination step MON-2 to MON-4 becomes MON-3 to MON-4\n"},
        {"a row inserted above the first: it moves whole", true, above, 16, {2, 4}, ""},
        {"a row inserted between MON-2 and MON-3",
         true,
         between,
         16,
         {1, 4},
         "  Panel IVR: destination step MON-2 to MON-4 now also covers the inserted row\n"},
        {"its rows deleted: the first row",
         true,
         gone,
         12,
         {0, 0},
         "  Panel IVR: 2 step limits take the first remaining destination (of 2)\n"},
        {"MON-2 moved to the last row, numbers kept",
         false,
         toLast,
         15,
         {1, 3},
         "  Panel IVR: 2 step limits now name other destinations (of 2)\n"},
        {"MON-3 swapped with MON-6, numbers kept: the ends stay, the row between them changes",
         false,
         swapped,
         15,
         {1, 3},
         "  Panel IVR: 1 step limit now names another destination (of 2)\n"},
        {"MON-6 swapped with MON-7, numbers kept: nothing of the range changes", false, outside, 15, {1, 3}, ""},
    };
    CheckStepCases(cases, 1, 3); // MON-2 to MON-4
}

// A step range from a row to past the table's end runs to the table's end. Following its rows (Yes), the question
// names it when another record comes after its last one and cuts its end there, and when its records change; keeping
// numbers (No, or "Allow Panel Remap" off), it is counted when its rows come to cover another record: a row inserted
// between its records, its last record gone. Rows added after every record are the table's new end, and ask nothing.
TEST(PanelReferences, AStepRangeRunningPastTheTableIsNamedWhenItsRowsChange)
{
    std::vector<int> firstToLast, insertedAboveFirstToLast, lastGone, lastThreeGone, fiveGone, swapped;
    for (int r = 0; r < 15; ++r) {
        firstToLast.push_back(r == 0 ? 14 : r - 1);
        insertedAboveFirstToLast.push_back(r == 0 ? 15 : r);
        lastGone.push_back(r == 14 ? -1 : r);
        lastThreeGone.push_back(r >= 12 ? -1 : r);
        fiveGone.push_back(r >= 10 ? -1 : r);
        swapped.push_back(r == 2 ? 3 : r == 3 ? 2 : r);
    }
    const StepCase cases[] = {
        {"MON-1 moved to the last row: the end is cut to MON-15",
         true,
         firstToLast,
         15,
         {11, 13},
         "  Panel IVR: destination step MON-13 to the last destination becomes MON-13 to MON-15\n"},
        {"the same with none of its records moving",
         true,
         insertedAboveFirstToLast,
         16,
         {12, 14},
         "  Panel IVR: destination step MON-13 to the last destination becomes MON-13 to MON-15\n"},
        {"rows added after the last: it runs to the new end", true, Inserted(15, 15, 6, false).to, 21, {12, 26}, ""},
        {"its records deleted: both ends take the first row",
         true,
         lastThreeGone,
         12,
         {0, 0},
         "  Panel IVR: 2 step limits take the first remaining destination (of 2)\n"},
        {"numbers kept: a row inserted between its records",
         false,
         Inserted(15, 13, 1, false).to,
         16,
         {12, 20},
         "  Panel IVR: 1 step limit now names another destination (of 1)\n"},
        {"numbers kept: its last record gone",
         false,
         lastGone,
         14,
         {12, 20},
         "  Panel IVR: 1 step limit now names another destination (of 1)\n"},
        {"numbers kept: its first row taken away, both ends take the first row",
         false,
         fiveGone,
         10,
         {0, 0},
         "  Panel IVR: 2 step limits take the first remaining destination (of 2)\n"},
        {"numbers kept: rows added after the last", false, Inserted(15, 15, 6, false).to, 21, {12, 26}, ""},
        {"numbers kept: a swap above it", false, swapped, 15, {12, 20}, ""},
    };
    CheckStepCases(cases, 12, 20); // MON-13 to past the table

    // A question that only says what a range will cover heads no loss.
    CDaventorDoc doc;
    IvrelWithDestinationStep(doc, 12, 20);
    TableChange change;
    change.sources = false;
    change.to = firstToLast;
    change.newCount = 15;
    EXPECT_EQ(Question(panels::PanelReferences(doc, change, true, false)),
              "These change with the destination table:\n"
              "  Panel IVR: destination step MON-13 to the last destination becomes MON-13 to MON-15\n"
              "\nOK makes those changes; Cancel goes back.");
}

// A step range both of whose ends lie past the table names no row: through any change, followed or kept, it stays past
// the table and in order (its ends move together past the new end of a grown table), and it is saved and read back as
// it is held.
TEST(PanelReferences, AStepRangePastTheTableStaysHeldThroughAChangeAndASave)
{
    struct Case
    {
        const char* what;
        TableChange change;
        std::pair<int, int> after;
    };
    TableChange shrunk;
    shrunk.sources = true;
    shrunk.to = {0, -1, 1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    shrunk.newCount = 22;
    const Case cases[] = {
        {"a row added above", Inserted(24, 0, 1, true), {25, 26}},
        {"two rows added: the first end is reached, the last is not", Inserted(24, 0, 2, true), {27, 28}},
        {"three rows added", Inserted(24, 24, 3, true), {28, 29}},
        {"two rows deleted", shrunk, {25, 26}},
    };
    for (const bool follows : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (follows ? ", Yes" : ", No"));
            CDaventorDoc doc;
            for (int i = 0; i < 24; ++i)
                doc.AddSource()->m_name = "CAM-" + std::to_string(i + 1);
            CPanel& panel = *doc.AddPanel();
            panel.name = "IVR";
            panel.model = "Ivrel";
            panel.sourceScrollMin = 25; // 26..27 of 24 sources
            panel.sourceScrollMax = 26;
            EXPECT_EQ(Question(panels::PanelReferences(doc, c.change, follows, false)), "");
            panels::PanelReferences(doc, c.change, follows, true);
            EXPECT_EQ(std::make_pair(panel.sourceScrollMin, panel.sourceScrollMax), c.after);

            // The table as the change leaves it, and the panel saved over it and read back.
            while (static_cast<int>(doc.Sources().size()) < c.change.newCount)
                doc.AddSource();
            doc.Sources().resize(static_cast<size_t>(c.change.newCount));
            fw::ArchiveContext context;
            context.formatVersion = 53;
            context.generation = 10.0;
            context.owner = &doc;
            fw::Archive out(context);
            panel.Serialize(out);
            CPanel back;
            context.owner = nullptr;
            fw::Archive in(out.TakeBytes(), context);
            back.Serialize(in);
            EXPECT_EQ(std::make_pair(back.sourceScrollMin, back.sourceScrollMax), c.after);
        }
    }
}

// A number past the old table that the grown table would reach moves past its new end by the rows the table gained,
// followed (Yes) or kept (No): a key holding 7 on a table of 7 sources that gains a row above its first holds 8, and
// no question counts it. A number the table does not reach, and a none value, stay as they are.
TEST(PanelReferences, NumbersPastTheTableNameNoRowWhenTheTableGrows)
{
    constexpr int kSourceKey = 7, kSourceScroll = 40; // an Ivrel's, the key's row in its second value
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "Yes" : "No");
        CDaventorDoc doc;
        for (int i = 0; i < 7; ++i)
            doc.AddSource()->m_name = "S" + std::to_string(i + 1);
        CPanel& panel = *doc.AddPanel();
        panel.name = "IVR";
        panel.model = "Ivrel";
        panel.keyType[0] = panel.keyType[1] = panel.keyType[2] = kSourceKey;
        panel.keyValue2[0] = 7; // no source
        panel.keyValue2[1] = 6; // S7
        panel.keyValue2[2] = 9; // out of the grown table's reach
        panel.keyType[3] = kSourceScroll;
        panel.keyText[3] = "008007FFF000"; // no source, S7, and the list's two none values
        panel.sourceScrollMin = 2;         // S3 to past the table
        panel.sourceScrollMax = 7;
        const TableChange change = Inserted(7, 0, 1, true);

        const std::string question = Question(panels::PanelReferences(doc, change, follows, false));
        EXPECT_EQ(question, follows ? std::string()
                                    : "These refer to sources by their row, and those rows will hold other sources "
                                      "or none:\n"
                                      "  Panel IVR: 2 keys, 1 step limit now name other sources (of 2 keys, 1 step "
                                      "limit)\n\nOK leaves them naming the sources their rows will hold; Cancel goes "
                                      "back.");
        panels::PanelReferences(doc, change, follows, true);
        EXPECT_EQ(panel.keyValue2[0], 8);
        EXPECT_EQ(panel.keyValue2[1], follows ? 7 : 6);
        EXPECT_EQ(panel.keyValue2[2], 9);
        EXPECT_EQ(panel.keyText[3], follows ? "009008FFF000" : "009007FFF000");
        EXPECT_EQ(std::make_pair(panel.sourceScrollMin, panel.sourceScrollMax),
                  follows ? std::make_pair(3, 8) : std::make_pair(2, 8));
    }
}

// Where a holder cannot store the moved number, it takes its none value: a preview bus kept in a byte whose 255 is
// the current destination previews nothing, and an E-series salvo key (its salvo in the low byte) is cleared. Its
// none values stay.
TEST(PanelReferences, ANumberAHolderCannotStoreTakesItsNoneValue)
{
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "Yes" : "No");
        CDaventorDoc doc;
        for (int i = 0; i < 200; ++i)
            doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
        std::vector<CPanel*> panels;
        for (const int bus : {250, 255, 0, 120}) {
            CPanel& panel = *doc.AddPanel();
            panel.model = "Tevrin";
            panel.previewBus = bus; // destination bus - 1, 255 the current one, 0 none
            panels.push_back(&panel);
        }
        const TableChange change = Inserted(200, 0, 60, false);
        panels::PanelReferences(doc, change, follows, true);
        EXPECT_EQ(panels[0]->previewBus, 0);
        EXPECT_EQ(panels[1]->previewBus, 255);
        EXPECT_EQ(panels[2]->previewBus, 0);
        EXPECT_EQ(panels[3]->previewBus, follows ? 180 : 120);
    }

    // Salvos are named by their place in the list, and the key pages offer numbers past it on purpose: a names import
    // that grows the list leaves such a key on its number, to name the salvo the file puts there.
    constexpr int kIvrelSalvoKey = 5, kESalvoKey = 20;
    CDaventorDoc doc;
    CPanel& classic = *doc.AddPanel();
    classic.model = "Ivrel";
    classic.keyType[0] = classic.keyType[1] = kIvrelSalvoKey;
    classic.keyValue2[0] = 12; // past a list of 10
    classic.keyValue2[1] = 3;
    CPanel& eSeries = *doc.AddPanel();
    eSeries.model = "TamselE";
    eSeries.typeCode = 24;
    eSeries.keyType[0] = eSeries.keyType[1] = kESalvoKey;
    eSeries.keyValue[0] = 0x0300 | 200; // past the list; the high byte is the key's own
    eSeries.keyValue[1] = 0x0300 | 5;
    const TableChange salvos = Inserted(10, 10, 290, true);
    EXPECT_TRUE(panels::PanelSalvoReferences(doc, salvos, false, false).empty());
    panels::PanelSalvoReferences(doc, salvos, false, true);
    EXPECT_EQ(classic.keyValue2[0], 12);
    EXPECT_EQ(classic.keyValue2[1], 3);
    EXPECT_EQ(eSeries.keyType[0], kESalvoKey);
    EXPECT_EQ(eSeries.keyValue[0], 0x0300 | 200);
    EXPECT_EQ(eSeries.keyType[1], kESalvoKey);
    EXPECT_EQ(eSeries.keyValue[1], 0x0300 | 5);
}

} // namespace
