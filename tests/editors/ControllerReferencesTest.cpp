// What the document keeps for the controller (the users' bars, the scheduler's events, tie-lines, crosspoint
// mappings, the ports' settings lines, destination groups and route bars) goes with its records through the source
// and destination table editors, whatever is answered about the panels; what loses its record is named in the
// question and made sound on OK.
#include "editors/ControllerHolders.h"
#include "editors/RoutingTableEditor.h"

#include "controller/ServerFile.h"
#include "controller/UsersFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace editors;
using namespace model;

namespace {

// The row that holds the record of that name, from 1.
int Number(const std::vector<std::unique_ptr<CSource>>& rows, const std::string& name)
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r]->m_name == name) return static_cast<int>(r) + 1;
    return 0;
}
int Number(const std::vector<std::unique_ptr<CDestination>>& rows, const std::string& name)
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r]->m_name == name) return static_cast<int>(r) + 1;
    return 0;
}

// A change of the table made of deletions, insertions above a row and moves by one row.
struct Change
{
    enum Kind
    {
        Delete,
        Insert,
        Up,
        Down
    };
    const char* what;
    std::vector<std::pair<Kind, int>> steps;
};

template <class Editor> int Apply(CDaventorDoc& doc, const Change& change)
{
    Editor editor(doc);
    editor.Open();
    int inserted = 0;
    for (const auto& [kind, row] : change.steps) {
        if (kind == Change::Delete) editor.Delete(row);
        if (kind == Change::Insert)
            editor.AddRows({"NEW" + std::to_string(++inserted), 1, Numbering::FirstFree, {1}}, row, nullptr);
        if (kind == Change::Up) editor.MoveUp(row);
        if (kind == Change::Down) editor.MoveDown(row);
    }
    const int ok = editor.RemapAfterReorder();
    if (ok) editor.Commit();
    return ok;
}

const Change kFollowing[] = {
    {"a row above deleted", {{Change::Delete, 0}}},
    {"a row inserted above", {{Change::Insert, 0}}},
    {"the row moved to the top", {{Change::Up, 2}, {Change::Up, 1}}},
    {"the row moved to the end", {{Change::Down, 2}, {Change::Down, 3}}},
    {"a row moved down and back", {{Change::Down, 1}, {Change::Up, 2}}},
};

} // namespace

// Whatever happens to the rows around it, each holder names the same record after OK, with no question; a change put
// back asks and stores nothing.
TEST(ControllerSideReferences, FollowTheirRecordsThroughTheTableEditors)
{
    for (const bool sources : {true, false}) {
        for (const Change& change : kFollowing) {
            SCOPED_TRACE(std::string(sources ? "sources: " : "destinations: ") + change.what);
            daventor_test::ProfileSandbox profile;
            CDaventorDoc doc;
            controller_holders::Make(doc, 2);
            const auto before = controller_holders::Named(doc);
            const std::vector<std::string> lines = doc.ScPorts()[0]->m_settingsLines;
            daventor_test::ScriptedPrompter prompts;
            ASSERT_EQ(sources ? Apply<SourceTableEditor>(doc, change) : Apply<DestinationTableEditor>(doc, change), 1);
            EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
            EXPECT_EQ(controller_holders::Named(doc), before);
            if (std::string(change.what) == "a row moved down and back") {
                EXPECT_EQ(doc.ScPorts()[0]->m_settingsLines, lines);
            }
        }
    }
}

// The files the controller gets name the records they named before the change.
TEST(ControllerSideReferences, SetupFilesNameTheSameRecords)
{
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
    controller_holders::Make(doc, 2);
    ASSERT_EQ(Apply<SourceTableEditor>(doc, kFollowing[0]), 1);
    ASSERT_EQ(
        Apply<DestinationTableEditor>(doc, {"two rows inserted above", {{Change::Insert, 0}, {Change::Insert, 0}}}), 1);
    const int camera = Number(doc.Sources(), "CAM-3"), monitor = Number(doc.Destinations(), "MON-3");
    ASSERT_EQ(camera, 2);
    ASSERT_EQ(monitor, 5);
    daventor_test::TempDir folder;
    ASSERT_TRUE(controller::WriteUsersIni(doc, folder.Path().string()));
    ASSERT_TRUE(controller::WriteScheduleIni(doc, folder.Path().string()));
    ASSERT_TRUE(controller::WriteServerIni(doc, folder.File("server.ini").string(), "1.00", true, true));
    const std::string users = folder.Read("users.ini"), schedule = folder.Read("schedule.ini"),
                      server = folder.Read("server.ini");
    // One bit a row, eight rows a number: CAM-3 on row 2 is bit 1, MON-3 on row 5 bit 4.
    EXPECT_NE(users.find("Source Bar=2,0,"), std::string::npos) << users;
    EXPECT_NE(users.find("Destination Bar=16,0,"), std::string::npos) << users;
    EXPECT_NE(schedule.find(",[V5,2]"), std::string::npos) << schedule;
    EXPECT_NE(server.find("[TieLines]\r\n1=1,2,0,2,"), std::string::npos) << server;
    EXPECT_NE(server.find("UMD5=3,88,[1,0,5,1],[4,0, 2,1],<1,5,0,5,7>"), std::string::npos) << server;
    EXPECT_NE(server.find("RefreshStart=4\r\n"), std::string::npos) << server;
    EXPECT_NE(server.find("RefreshEnd=4\r\n"), std::string::npos) << server;
}

// The row itself goes: each holder is named in the question by what it loses and what OK does, Cancel changes
// nothing, and OK leaves nothing naming a row that is gone or past its table. A group's idle source that goes takes
// the last source of the new table, a row added at the end included.
TEST(ControllerSideReferences, WhatLosesItsRecordIsToldAndMadeSound)
{
    struct Case
    {
        bool sources;
        Change change;
        std::string question;
        std::map<std::string, std::string> changed; // what the holders name after OK, where it is not what it was
        std::string umdLine;
    };
    const Case cases[] = {
        {true,
         {"the row deleted, a row added at the end", {{Change::Delete, 2}, {Change::Insert, -1}}},
         "These refer to sources that are no longer in the table:\n"
         "  Route bars of MON-5 lose 1 barred source (of 1)\n"
         "  Tie-line 1 goes with its idle source\n"
         "  Crosspoint mapping 1 goes with its trigger source\n"
         "  User group OPS loses 1 barred source (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take) goes with its source\n"
         "  Port UMDS loses 1 UMD display (of 1 UMD display): the display shows nothing\n"
         "  Destination group of MON-2 takes the last source as its idle source\n"
         "\nOK removes those references or moves them as each line says; Cancel goes back to the editor with nothing "
         "changed.",
         {{"route bars", ""},
          {"tie-line idle source", "-"},
          {"crosspoint mapping", "-"},
          {"barred source", ""},
          {"event", "-"},
          {"UMD right display", "none"},
          {"group", "MON-2 idles to NEW1, members MON-3"}},
         "UMD5=3,88,[1,0,3,1],[0,0, 1,1],<1,3,0,3,5>"},
        {false,
         {"the row deleted", {{Change::Delete, 2}}},
         "These refer to destinations that are no longer in the table:\n"
         "  Crosspoint mapping 1 goes with its trigger destination\n"
         "  User group OPS loses 1 barred destination (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take) goes with its destination\n"
         "  Port UMDS loses 1 UMD display, 1 tally (of 1 UMD display, 1 tally): the display shows nothing, the tally "
         "goes\n"
         "  Refresh range of port UMDS will cover the whole table in place of MON-3\n"
         "  Destination group of MON-2 goes with its members\n"
         "\nOK removes those references or moves them as each line says; Cancel goes back to the editor with nothing "
         "changed.",
         {{"crosspoint mapping", "-"},
          {"barred destination", ""},
          {"event", "-"},
          {"UMD left display", "none"},
          {"tally", "-"},
          {"refresh range", "MON-1 to last"},
          {"group", "-"}},
         "UMD5=3,88,[0,0,1,1],[4,0, 3,1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources ? "sources" : "destinations");
        daventor_test::ProfileSandbox profile;
        CDaventorDoc doc;
        controller_holders::Make(doc, 2);
        const auto before = controller_holders::Named(doc);
        auto apply = [&] {
            return c.sources ? Apply<SourceTableEditor>(doc, c.change) : Apply<DestinationTableEditor>(doc, c.change);
        };
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(c.question, fw::Answer::Cancel);
        ASSERT_EQ(apply(), 0);
        EXPECT_EQ(controller_holders::Named(doc), before);

        prompts.Expect(c.question, fw::Answer::Ok);
        ASSERT_EQ(apply(), 1);
        auto expected = before;
        for (const auto& [holder, named] : c.changed)
            expected[holder] = named;
        EXPECT_EQ(controller_holders::Named(doc), expected);
        EXPECT_EQ(doc.ScPorts()[0]->m_settingsLines[0], c.umdLine);
    }
}
