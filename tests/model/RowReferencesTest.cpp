#include "model/RowReferences.h"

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

// A reference that keeps its number changes meaning when its row will hold another record and is lost past the
// table's end; one that follows its record is lost only when the record is gone or no longer fits its holder.
TEST(RowReferences, FateOfKeptAndFollowingNumbers)
{
    TableChange change;
    change.to = {-1, 0, 1, 3}; // row 0 deleted, a row inserted before the old row 3
    change.newCount = 4;
    const RowFate kept[] = {RowFate::Changed, RowFate::Changed, RowFate::Changed, RowFate::Kept, RowFate::Lost};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(KeepRow(change, n).fate, kept[n]) << n;
    EXPECT_EQ(FollowRow(change, 0, 0xFF).fate, RowFate::Lost);
    EXPECT_EQ(FollowRow(change, 3, 0xFF).number, 3);
    EXPECT_EQ(FollowRow(change, 2, 0xFF).number, 1);
    EXPECT_EQ(FollowRow(change, 3, 2).fate, RowFate::Lost) << "beyond what the holder can store";
    EXPECT_EQ(FollowRow(change, 7, 0xFF).number, 7) << "a number the table never had is left alone";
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
