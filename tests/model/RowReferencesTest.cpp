#include "model/RowReferences.h"

#include "model/DaventorDoc.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

ReferenceHolder Salvo(int number, int lost, int changed, bool sources = true)
{
    return {"Salvo " + std::to_string(number), sources, "crosspoint", false, lost, changed, lost + changed};
}

} // namespace

// The question stays within the screen: twelve lines, then how many more. Holders that lose and change nothing
// are not named, and a question over both tables says so.
TEST(RowReferences, QuestionShowsTwelveLinesThenHowManyMore)
{
    ReferenceHolders holders;
    for (int i = 1; i <= 14; ++i)
        holders.push_back(Salvo(i, 1, 0));
    holders.insert(holders.begin() + 1, Salvo(99, 0, 0));
    const std::string text = ReferenceQuestion(holders, "goes back");
    EXPECT_EQ(text.find("Salvo 99"), std::string::npos);
    EXPECT_NE(text.find("  Salvo 12 loses 1 crosspoint (of 1)\n  and 2 more\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Salvo 13"), std::string::npos);

    const std::string both = ReferenceQuestion({Salvo(1, 2, 0), Salvo(2, 0, 3, false)}, "goes back");
    EXPECT_EQ(both, "These refer to sources and destinations by their row, and those rows will hold other sources and "
                    "destinations or none:\n"
                    "  Salvo 1 loses 2 crosspoints (of 2)\n"
                    "  Salvo 2: 3 crosspoints now name other destinations (of 3)\n"
                    "\nOK removes the references to rows that are gone and leaves the others naming the sources and "
                    "destinations their rows will hold; Cancel goes back.");
}

// A holder of several kinds names each kind it loses, changes and holds; one that holds a single kind keeps the
// short count of what it holds, and a holder without kinds reads as before.
TEST(RowReferences, LinesNameTheKindsTheyCount)
{
    ReferenceHolder panel{"Panel DESK", false, "reference"};
    panel.kinds = {{"key"}, {"joystick"}, {"preview bus"}};
    const std::pair<size_t, RowFate> counted[] = {{0, RowFate::Lost},    {0, RowFate::Changed}, {0, RowFate::Kept},
                                                  {2, RowFate::Changed}, {2, RowFate::Lost},    {2, RowFate::Kept}};
    for (const auto& [kind, fate] : counted)
        panel.Count(kind, fate);
    EXPECT_EQ(panel.held, 6);
    EXPECT_EQ(panel.lost, 2);
    EXPECT_EQ(panel.changed, 2);
    ReferenceHolder joysticks{"Panel EMPTY3", true, "reference"};
    joysticks.kinds = {{"key"}, {"joystick"}};
    for (int j = 0; j < 8; ++j)
        joysticks.Count(1, RowFate::Changed);

    ReferenceHolder tallies{"Tally router TALLY", false, "reference"};
    tallies.kinds = {{"input tally"}, {"output tally"}};
    for (const size_t kind : {0, 0, 1})
        tallies.Count(kind, RowFate::Lost);

    const std::string text = ReferenceQuestion({panel, joysticks, Salvo(1, 1, 1), tallies}, "goes back");
    EXPECT_NE(
        text.find("  Panel DESK loses 1 key, 1 preview bus; 1 key, 1 preview bus now name other destinations "
                  "(of 3 keys, 3 preview buses)\n"
                  "  Panel EMPTY3: 8 joysticks now name other sources (of 8)\n"
                  "  Salvo 1 loses 1 crosspoint; 1 crosspoint now names another source (of 2)\n"
                  "  Tally router TALLY loses 2 input tallies, 1 output tally (of 2 input tallies, 1 output tally)\n"),
        std::string::npos)
        << text;
}

// A reference that keeps its number changes meaning when its row will hold another record and is lost when the
// change takes its row away; one that follows its record is lost only when the record is gone or no longer fits its
// holder. A number that named no row before the change (none, or past the old table) is left alone either way.
TEST(RowReferences, FateOfKeptAndFollowingNumbers)
{
    TableChange change;
    change.to = {-1, 0, 1, 3}; // row 0 deleted, a row inserted before the old row 3
    change.newCount = 4;
    const RowFate kept[] = {RowFate::Changed, RowFate::Changed, RowFate::Changed, RowFate::Kept, RowFate::NoRow};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(KeepRow(change, n).fate, kept[n]) << n;
    EXPECT_EQ(FollowRow(change, 0, 0xFF).fate, RowFate::Lost);
    EXPECT_EQ(FollowRow(change, 3, 0xFF).number, 3);
    EXPECT_EQ(FollowRow(change, 2, 0xFF).number, 1);
    EXPECT_EQ(FollowRow(change, 3, 2).fate, RowFate::Lost) << "beyond what the holder can store";

    TableChange shorter;
    shorter.to = {0, 1, -1}; // the last of three rows deleted
    shorter.newCount = 2;
    EXPECT_EQ(KeepRow(shorter, 2).fate, RowFate::Lost) << "it named a row the change takes away";
    for (const int none : {-1, 3, 300, 65535}) {
        for (const RowOutcome outcome :
             {KeepRow(shorter, none), FollowRow(shorter, none, 0xFFFF), ControllerRow(shorter, none, 0xFFFF, true)}) {
            EXPECT_EQ(outcome.fate, RowFate::NoRow) << none;
            EXPECT_EQ(outcome.number, none);
        }
    }
    // It is not counted either.
    ReferenceHolder h{"Salvo S", true, "crosspoint"};
    h.kinds = {{"crosspoint"}};
    h.Count(0, RowFate::NoRow);
    h.Count(0, RowFate::Lost);
    EXPECT_EQ(h.held, 1);
}

// A number that named no row names none after a change that grows the table over it, in the editors and the names
// import alike, and is not counted: a salvo's and a special route mapping's crosspoint, a trigger and a route bar.
TEST(RowReferences, WhatNamedNoRowNamesNoneWhenTheTableGrows)
{
    TableChange grown;
    grown.to = {3, 4, 5, 6, 7}; // three rows inserted above five
    grown.newCount = 8;
    EXPECT_EQ(NoRowNumber(grown, 5), 8);
    EXPECT_EQ(NoRowNumber(grown, 7), 10);
    EXPECT_EQ(NoRowNumber(grown, 8), 8) << "the changed table does not reach it";
    EXPECT_EQ(NoRowNumber(grown, -1), -1);
    EXPECT_EQ(NoRowStored(grown, 6, 9), 9) << "the largest the holder stores names no row either";
    EXPECT_EQ(NoRowStored(grown, 6, 7), -1) << "nothing the holder stores names no row";
    for (const bool sources : {true, false}) {
        for (const bool follow : {true, false}) {
            SCOPED_TRACE(std::string(sources ? "sources" : "destinations") + (follow ? ", following" : ", keeping"));
            CDaventorDoc doc;
            for (int i = 0; i < 5; ++i) {
                doc.AddSource()->m_name = "S" + std::to_string(i + 1);
                doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
            }
            const float generation = doc.GetRouterVersion();
            CCrosspoint x(1);
            x.SetDestination(6, generation);
            x.SetSource(6, generation);
            doc.AddSalvo()->m_crosspoints = {x.GetValue()};
            CXpt& mapping = *doc.AddRouteMapping();
            mapping.m_level = 1;
            mapping.m_destination = mapping.m_source = 5;
            mapping.m_description = "A,,,,6,7";
            mapping.m_crosspoints = {x.GetValue()};
            doc.Destinations()[0]->m_routeBars[0] = {7}; // source 6, from 1
            TableChange change = grown;
            change.sources = sources;
            ReferenceHolders holders = SalvoReferences(doc, change, follow, true);
            for (auto more :
                 {RouteBarReferences(doc, change, follow, true), RouteMappingReferences(doc, change, follow, true)})
                holders.insert(holders.end(), more.begin(), more.end());
            // (Kept, D1's row holds another destination, which takes its route bars.)
            EXPECT_TRUE(std::none_of(holders.begin(), holders.end(), [](const auto& h) {
                return h.Affected() && h.subject != "Destination D1";
            })) << ReferenceQuestion(holders, "goes back");
            const CCrosspoint salvo(doc.Salvos()[0]->m_crosspoints.at(0));
            const CCrosspoint routed(mapping.m_crosspoints.at(0));
            for (const CCrosspoint& word : {salvo, routed}) {
                EXPECT_EQ(word.GetSource(generation), sources ? 9 : 6);
                EXPECT_EQ(word.GetDestination(generation), sources ? 6 : 9);
            }
            EXPECT_EQ(mapping.m_source, sources ? 8 : 5);
            EXPECT_EQ(mapping.m_destination, sources ? 5 : 8);
            EXPECT_EQ(mapping.m_description, sources ? "A,,,,9,7" : "A,,,,6,10");
            EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0],
                      (std::vector<uint16_t>{sources ? uint16_t{10} : uint16_t{7}}));
        }
    }
}

// Holders of salvo numbers are named under a heading of their own, after the rows' part when a change holds both (a
// names file with a salvo block and a table): one question, whose Cancel is said once.
TEST(RowReferences, SalvoNumbersHaveTheirOwnPartOfTheQuestion)
{
    ReferenceHolder key{"Panel DESK", true, "salvo key", false, 1, 1, 3};
    key.salvos = true;
    ReferenceHolder event{"Schedule event 2 (00:00:00:00, FIVE)", true, "salvo", false, 1, 0, 1};
    event.salvos = true;
    event.outcome = "goes with its salvo";
    EXPECT_EQ(ReferenceQuestion({event}, "goes back"), "These refer to salvos that are no longer in the salvo list:\n"
                                                       "  Schedule event 2 (00:00:00:00, FIVE) goes with its salvo\n"
                                                       "\nOK removes those references; Cancel goes back.");
    EXPECT_EQ(ReferenceQuestion({key, Salvo(1, 2, 0), event}, "goes back"),
              "These refer to sources that are no longer in the table:\n"
              "  Salvo 1 loses 2 crosspoints (of 2)\n"
              "\nOK removes those references.\n\n"
              "These refer to salvos by their number in the salvo list, and those numbers will name other salvos or "
              "none:\n"
              "  Panel DESK loses 1 salvo key; 1 salvo key now names another salvo (of 3)\n"
              "  Schedule event 2 (00:00:00:00, FIVE) goes with its salvo\n"
              "\nOK removes the references to salvos that are gone and leaves the others naming the salvos their "
              "numbers will name; Cancel goes back.");
}

// A trigger range follows its records as a range of its own records: the longest run of them that stay next to each
// other (on a tie the run with its start record), with the rows inserted between them, which belong to no other
// mapping. It never ends above its start and never takes in another record; when its records or its ends change, its
// line says what it will cover, and a mapping goes only when none of its trigger records stays. Rows that keep their
// place change nothing.
TEST(RowReferences, TriggerRangesStayRangesOfTheirOwnRecords)
{
    struct Case
    {
        const char* what;
        std::vector<int> to; // D1..D5: the row each record takes, -1 when deleted
        int newCount;
        int start, end;       // the trigger's destinations before (end -1: the description holds none)
        int newStart, newEnd; // after OK; newStart -1: the mapping goes
        const char* line;     // its line in the question; empty: not asked about
    };
    const Case cases[] = {
        {"move the range's end to the bottom: a tie keeps the run with its start record",
         {0, 1, 4, 2, 3},
         5,
         1,
         2,
         1,
         1,
         "Special route mapping A: trigger D2 to D3 becomes D2"},
        {"move the range's end to the top",
         {1, 2, 3, 0, 4},
         5,
         1,
         3,
         2,
         3,
         "Special route mapping A: trigger D2 to D4 becomes D2 to D3"},
        {"move the range's start to the bottom: the longer run stays",
         {0, 4, 1, 2, 3},
         5,
         1,
         3,
         1,
         2,
         "Special route mapping A: trigger D2 to D4 becomes D3 to D4"},
        {"move the range's start inside it: it keeps every record",
         {0, 2, 1, 3, 4},
         5,
         1,
         3,
         1,
         3,
         "Special route mapping A: trigger D2 to D4 keeps all its destinations, now D3 to D4"},
        {"delete the first trigger row",
         {0, -1, 1, 2, 3},
         4,
         1,
         3,
         1,
         2,
         "Special route mapping A: trigger D2 to D4 becomes D3 to D4"},
        {"delete a row inside the range",
         {0, 1, -1, 2, 3},
         4,
         1,
         3,
         1,
         2,
         "Special route mapping A: trigger D2 to D4 no longer covers D3"},
        {"insert a row inside the range: it stays inside",
         {0, 1, 3, 4, 5},
         6,
         1,
         3,
         1,
         4,
         "Special route mapping A: trigger D2 to D4 now also covers the inserted row"},
        {"insert two rows inside the range and delete its end",
         {0, 1, 4, -1, 5},
         6,
         1,
         3,
         1,
         4,
         "Special route mapping A: trigger D2 to D4 becomes D2 to D3, and also covers 2 inserted rows"},
        {"insert rows above and below the range: they stay outside", {1, 2, 3, 4, 6}, 7, 1, 3, 2, 4, ""},
        {"the longest run counts records, not inserted rows",
         {2, 0, 1, 3, 5},
         6,
         1,
         4,
         0,
         1,
         "Special route mapping A: trigger D2 to D5 becomes D2 to D3"},
        {"delete every trigger row",
         {0, -1, -1, 1, 2},
         3,
         1,
         2,
         -1,
         -1,
         "Special route mapping A goes with its trigger destinations"},
        {"delete a trigger of one record",
         {0, 1, -1, 2, 3},
         4,
         2,
         -1,
         -1,
         -1,
         "Special route mapping A goes with its trigger destination"},
        {"delete the crosspoint's row above the range: the range moves whole",
         {-1, 0, 1, 2, 3},
         4,
         1,
         3,
         0,
         2,
         "Special route mapping A loses 1 crosspoint (of 1)"},
        {"delete the crosspoint's row and one inside",
         {-1, 0, -1, 1, 2},
         3,
         1,
         3,
         0,
         1,
         "Special route mapping A: trigger D2 to D4 no longer covers D3; loses 1 crosspoint (of 1)"},
        {"a trigger of one record moves, its description holding no end", {1, 2, 0, 3, 4}, 5, 2, -1, 0, -1, ""},
        {"an end stored above its start is the start alone", {1, 2, 0, 3, 4}, 5, 2, 0, 0, 0, ""},
        {"rows that keep their place", {0, 1, 2, 3, -1}, 4, 1, 3, 1, 3, ""},
        {"an end past the table named no row and stays as it is",
         {-1, 0, 1, 2, 3},
         4,
         1,
         9,
         0,
         9,
         "Special route mapping A loses 1 crosspoint (of 1)"},
        {"an end past the table stays when the range's records move",
         {0, 4, 1, 2, 3},
         5,
         1,
         9,
         1,
         9,
         "Special route mapping A: trigger D2 to the last destination keeps all its destinations, now D3 to D2"},
        {"an open range whose last record moves to the top ends at it",
         {1, 2, 3, 4, 0},
         5,
         4,
         9,
         0,
         0,
         "Special route mapping A: trigger D5 to the last destination becomes D5"},
        {"an open range whose last record moves up one ends at it",
         {0, 1, 2, 4, 3},
         5,
         4,
         9,
         3,
         3,
         "Special route mapping A: trigger D5 to the last destination becomes D5"},
        {"an open range before which the first record moves to the end ends at its last record",
         {4, 0, 1, 2, 3},
         5,
         4,
         9,
         3,
         3,
         "Special route mapping A: trigger D5 to the last destination becomes D5"},
        {"rows added after an open range: it stays open, moved past the new end", {0, 1, 2, 3, 4}, 7, 3, 5, 3, 7, ""},
        {"a start past the table moves past the new end", {0, 1, 2, 3, 4}, 7, 5, 6, 7, 8, ""},
        {"a range past the table moves as a whole when the grown table reaches only its start",
         {0, 1, 2, 3, 4},
         7,
         6,
         7,
         8,
         9,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        for (int i = 1; i <= 5; ++i)
            doc.AddDestination()->m_name = "D" + std::to_string(i);
        CXpt& mapping = *doc.AddRouteMapping();
        mapping.m_level = 1;
        mapping.m_destination = 0x10000 | c.start; // only the low 16 bits name the row
        mapping.m_description = c.end < 0 ? "A" : "A,,,,0," + std::to_string(c.end);
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(0, doc.GetRouterVersion()); // routes D1
        mapping.m_crosspoints = {x.GetValue()};
        const std::string description = mapping.m_description;
        TableChange change;
        change.sources = false;
        change.to = c.to;
        change.newCount = c.newCount;

        const ReferenceHolders holders = RouteMappingReferences(doc, change, true, false);
        const std::string question = ReferenceQuestion(holders, "goes back");
        if (*c.line == 0)
            EXPECT_TRUE(holders.empty()) << question;
        else
            EXPECT_NE(question.find(std::string("\n  ") + c.line + "\n"), std::string::npos) << question;
        EXPECT_EQ(mapping.m_description, description) << "counting changes nothing";

        RouteMappingReferences(doc, change, true, true);
        if (c.newStart < 0) {
            EXPECT_TRUE(doc.RouteMappings().empty());
            continue;
        }
        ASSERT_EQ(doc.RouteMappings().size(), 1u);
        EXPECT_EQ(mapping.m_destination, 0x10000 | c.newStart);
        EXPECT_EQ(mapping.m_description, c.newEnd < 0 ? "A" : "A,,,,0," + std::to_string(c.newEnd));
    }
}

// A range that only covers fewer records asks in words of its own; over both tables a holder's lines stand
// together and say which table each is about, while a holder of one table keeps its plain line.
TEST(RowReferences, QuestionSaysWhatChangesAndWhichTable)
{
    ReferenceHolder shrunk{"Special route mapping A", false, "reference"};
    shrunk.remark = "trigger D2 to D3 becomes D2";
    EXPECT_EQ(ReferenceQuestion({shrunk}, "goes back"), "These change with the destination table:\n"
                                                        "  Special route mapping A: trigger D2 to D3 becomes D2\n"
                                                        "\nOK makes those changes; Cancel goes back.");

    EXPECT_EQ(ReferenceQuestion({Salvo(1, 1, 0), Salvo(2, 1, 0), Salvo(1, 0, 2, false)}, "goes back"),
              "These refer to sources and destinations by their row, and those rows will hold other sources and "
              "destinations or none:\n"
              "  Salvo 1 (sources) loses 1 crosspoint (of 1)\n"
              "  Salvo 1 (destinations): 2 crosspoints now name other destinations (of 2)\n"
              "  Salvo 2 loses 1 crosspoint (of 1)\n"
              "\nOK removes the references to rows that are gone and leaves the others naming the sources and "
              "destinations their rows will hold; Cancel goes back.");
}
