// A names import renumbers nothing: what the document keeps for the controller keeps its numbers. The question counts
// what would name another record or a row past a table, and OK leaves nothing past a table.
#include "app/NamesImportReferences.h"

#include "compile/csv/NamesCsv.h"
#include "editors/ControllerHolders.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// The document's exported names without the line of that record.
std::string NamesFileWithout(const CDaventorDoc& doc, const std::string& line)
{
    std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
    const size_t first = file.find(line);
    EXPECT_NE(first, std::string::npos) << line;
    if (first == std::string::npos) return file;
    return file.erase(first, file.find('\n', first) + 1 - first);
}

} // namespace

TEST(NamesImportReferences, ControllerSideReferencesKeepTheirNumbersAndNothingIsLeftPastATable)
{
    struct Case
    {
        bool sources;
        int row; // where the holders are; CAM-3 or MON-3 leaves the file
        std::string question;
        std::map<std::string, std::string> changed; // what the holders name after OK, where it is not what it was
    };
    const Case cases[] = {
        // On the row that goes: they keep their number and name the next record.
        {true,
         2,
         "These refer to sources by their row, and those rows will hold other sources or none:\n"
         "  Route bars of MON-5: 1 barred source now names another source (of 1)\n"
         "  Destination group of MON-2: 1 idle source now names another source (of 1)\n"
         "  Tie-line 1: 1 idle source now names another source (of 1)\n"
         "  Crosspoint mapping 1: 1 trigger source now names another source (of 1)\n"
         "  User group OPS: 1 barred source now names another source (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take): 1 source now names another source (of 1)\n"
         "  Port UMDS: 1 UMD display now names another source (of 1)\n"
         "\nOK leaves them naming the sources their rows will hold; Cancel leaves the document as it was.",
         {{"route bars", "CAM-4,CAM-4"},
          {"group", "MON-2 idles to CAM-4, members MON-3"},
          {"tie-line idle source", "CAM-4"},
          {"crosspoint mapping", "MON-3<-CAM-4"},
          {"barred source", "CAM-4"},
          {"event", "MON-3<-CAM-4"},
          {"UMD right display", "CAM-4"}}},
        // On the last row: past the table afterwards, so each is made sound.
        {true,
         4,
         "These refer to sources that are no longer in the table:\n"
         "  Route bars of MON-5 lose 1 barred source (of 1)\n"
         "  Destination group of MON-4 loses 1 idle source (of 1)\n"
         "  Tie-line 1 goes with its idle source\n"
         "  Crosspoint mapping 1 goes with its trigger source\n"
         "  User group OPS loses 1 barred source (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take) goes with its source\n"
         "  Port UMDS loses 1 UMD display (of 1 UMD display): the display shows nothing\n"
         "\nOK removes those references; Cancel leaves the document as it was.",
         {{"route bars", ""},
          {"group", "MON-4 idles to CAM-5, members MON-5"},
          {"tie-line idle source", "-"},
          {"crosspoint mapping", "-"},
          {"barred source", ""},
          {"event", "-"},
          {"UMD right display", "none"}}},
        {false,
         2,
         "These refer to destinations by their row, and those rows will hold other destinations or none:\n"
         "  Destination MON-5 loses 2 route bars (of 2)\n"
         "  Destination group of MON-2: 1 member now names another destination (of 1 head, 1 member)\n"
         "  Crosspoint mapping 1: 1 trigger destination now names another destination (of 1)\n"
         "  User group OPS: 1 barred destination now names another destination (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take): 1 destination now names another destination (of 1)\n"
         "  Port UMDS loses 1 tally check destination; 1 UMD display, 1 tally, 1 tally check destination now name "
         "other destinations (of 1 UMD display, 1 tally, 2 tally check destinations): check lists leave out the rows "
         "that go\n"
         "  Refresh range of port UMDS: 1 start, 1 end now name other destinations (of 1 start, 1 end)\n"
         "\nOK removes the references to rows that are gone and leaves the others naming the destinations their rows "
         "will hold; Cancel leaves the document as it was.",
         {{"route bars", ""},
          {"group", "MON-2 idles to CAM-3, members MON-4"},
          {"crosspoint mapping", "MON-4<-CAM-3"},
          {"barred destination", "MON-4"},
          {"event", "MON-4<-CAM-3"},
          {"UMD left display", "MON-4"},
          {"tally", "MON-4 checks MON-4"},
          {"refresh range", "MON-4 to MON-4"}}},
        {false,
         4,
         "These refer to destinations by their row, and those rows will hold other destinations or none:\n"
         "  Destination MON-5 loses 2 route bars (of 2)\n"
         "  Destination group of MON-4 loses 1 member; 1 head now names another destination (of 1 head, 1 member)\n"
         "  Crosspoint mapping 1 goes with its trigger destination\n"
         "  User group OPS loses 1 barred destination (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take) goes with its destination\n"
         "  Port UMDS loses 1 UMD display, 1 tally (of 1 UMD display, 1 tally): the display shows nothing, the tally "
         "goes\n"
         "  Refresh range of port UMDS will cover the whole table in place of MON-5\n"
         "\nOK removes the references to rows that are gone and leaves the others naming the destinations their rows "
         "will hold; Cancel leaves the document as it was.",
         {{"route bars", ""},
          {"group", "-"},
          {"crosspoint mapping", "-"},
          {"barred destination", ""},
          {"event", "-"},
          {"UMD left display", "none"},
          {"tally", "-"},
          {"refresh range", "MON-1 to last"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + " row " + std::to_string(c.row));
        daventor_test::ProfileSandbox profile;
        CDaventorDoc doc;
        controller_holders::Make(doc, c.row);
        const std::string file = NamesFileWithout(doc, c.sources ? "SRC,CAM-3," : "DST,MON-3,");
        const auto before = controller_holders::Named(doc);
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(c.question, fw::Answer::Cancel);
        EXPECT_TRUE(compile::csv::ImportNamesText(doc, file, app::NamesImportReferences).cancelled);
        EXPECT_EQ(controller_holders::Named(doc), before);

        prompts.Expect(c.question, fw::Answer::Ok);
        EXPECT_FALSE(compile::csv::ImportNamesText(doc, file, app::NamesImportReferences).cancelled);
        auto expected = before;
        for (const auto& [holder, named] : c.changed)
            expected[holder] = named;
        const auto after = controller_holders::Named(doc);
        EXPECT_EQ(after, expected);
        for (const auto& [holder, named] : after)
            EXPECT_EQ(named.find('?'), std::string::npos) << holder << " names a row past its table";
    }
}
