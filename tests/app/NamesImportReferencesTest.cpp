// A names import renumbers nothing: what the document keeps for the controller keeps its numbers. The question counts
// what would name another record or a row past a table, and OK leaves nothing past a table.
#include "app/NamesImportReferences.h"

#include "compile/csv/NamesCsv.h"
#include "editors/ControllerHolders.h"
#include "editors/SalvoFixture.h"
#include "editors/Salvos.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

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
         "  Destination group of MON-4: 1 idle source takes the last source (of 1)\n"
         "  Tie-line 1 goes with its idle source\n"
         "  Crosspoint mapping 1 goes with its trigger source\n"
         "  User group OPS loses 1 barred source (of 1)\n"
         "  Schedule event 2 (12:00:00:00 Route Take) goes with its source\n"
         "  Port UMDS loses 1 UMD display (of 1 UMD display): the display shows nothing\n"
         "\nOK removes those references or moves them as each line says; Cancel leaves the document as it was.",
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
         "  Refresh range of port UMDS will cover MON-4 in place of MON-3\n"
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
         "\nOK removes the references to rows that are gone or moves them as each line says, and leaves the others "
         "naming the destinations their rows will hold; Cancel leaves the document as it was.",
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

namespace {

// A document as the user opens it from its file: CAM-1..CAM-3 and MON-1..MON-3, the salvos SV01..SV05 of two
// crosspoints each, SV04 fired after a download, a schedule event firing SV03, and a parallel interface with three
// "16 Salvos" keys (on SV01, SV03 and SV05) and its other 13 keys on no salvo (the -1 the file gives back as 65535).
class SalvoNumbersImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDaventorDoc made;
        editors_test::MakeLevels(made);
        // Without frames the levels have no divisions: the rows' numbers are 0, which any level takes.
        for (int i = 0; i < 3; ++i) {
            editors_test::AddRow(made, made.Sources(), "CAM-" + std::to_string(i + 1), 0);
            editors_test::AddRow(made, made.Destinations(), "MON-" + std::to_string(i + 1), 0);
        }
        for (int n = 1; n <= 5; ++n) {
            CSalvo& salvo = *made.AddSalvo();
            salvo.m_name = "SV0" + std::to_string(n);
            salvo.m_crosspoints = {salvo_test::Word(n % 3, 0, 1), salvo_test::Word((n + 1) % 3, 1, 1)};
        }
        made.SetSalvoToFire(4);
        made.AddScheduleEvent()->m_salvo = 2;
        auto port = std::make_unique<CParallelPort>();
        port->m_name = "HARN-1";
        port->m_model = "Harnick";
        port->m_portKeyType.fill(13); // "Lock": no rows
        port->m_portKeyType[0] = 19;  // "16 Salvos"
        for (auto& pins : port->m_pinMap)
            pins.fill(-1);
        port->m_pinMap[0][0] = 0;
        port->m_pinMap[0][1] = 2;
        port->m_pinMap[0][2] = 4;
        made.AddSpecialInterface(std::move(port));
        ASSERT_TRUE(made.SaveToPath(dir.File("salvos.klw").string()));
        ASSERT_TRUE(doc.OnOpenDocument(dir.File("salvos.klw").string()));
        ASSERT_EQ(dynamic_cast<const CParallelPort&>(*doc.SpecialInterfaceList()[0]).m_pinMap[0][3], 0xFFFF);
        stored = Saved();
    }

    // The document as a save writes it.
    std::string Saved()
    {
        EXPECT_TRUE(doc.SaveToPath(dir.File("saved.klw").string()));
        return dir.Read("saved.klw");
    }

    // The import as its command makes it, with what the folders above count.
    compile::csv::ImportResult Import(const std::string& text)
    {
        return compile::csv::ImportNamesText(doc, text, app::NamesImportReferences, app::NamesImportSalvoReferences);
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::TempDir dir;
    daventor_test::ScriptedPrompter prompts; // fails the test on any question
    CDaventorDoc doc;
    std::string stored;
    const compile::csv::ExportSelection all{true, true, true, true, true};
};

} // namespace

// Reading back an unchanged export of everything asks nothing: a key on no salvo is no salvo key, neither when it
// is -1 nor when the file gave it back as 65535.
TEST_F(SalvoNumbersImport, AnUnchangedExportReadBackAsksNothingAndKeepsEveryByte)
{
    const compile::csv::ImportResult r = Import(compile::csv::ExportNamesText(doc, all));
    EXPECT_EQ(r.errors, 0) << r.log;
    EXPECT_EQ(r.salvos, 5);
    EXPECT_EQ(Saved(), stored);
}

// A refused salvo line leaves the salvo at its place as the document has it, and its crosspoint lines are refused
// with it: no salvo changes place, so whatever names a salvo by its number names the same salvo and nothing is asked.
TEST_F(SalvoNumbersImport, ARefusedSalvoLineMovesNoSalvoAndAsksNothing)
{
    std::string file = compile::csv::ExportNamesText(doc, all);
    const std::string sv03 = "SALVO,3,1,1,1,0,SV03,\nSALVO,,1,2,2\n";
    const size_t at = file.find(sv03);
    ASSERT_NE(at, std::string::npos) << file;
    const int line = static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n')) + 1;
    for (const char* number : {"251", "0"}) {
        SCOPED_TRACE(number);
        std::string refused = file;
        refused.replace(at + 6, 1, number);
        const compile::csv::ImportResult r = Import(refused);
        EXPECT_EQ(r.log, "ERROR 1:\nLine " + std::to_string(line) +
                             " contained an invalid salvo number\nERROR 2:\nLine " + std::to_string(line + 1) +
                             " was refused with its salvo\n");
        EXPECT_EQ(r.salvos, 4);
        EXPECT_EQ(Saved(), stored);
    }
}

// A file that grows the list to its limit (salvos 6 to 256 beside the five) leaves the salvo to fire and the panels'
// salvo keys that were set past the list on their numbers, now naming the file's salvos there, and asks nothing; a
// "16 Salvos" pin past the list, which means none, moves past the new end. The salvo list's unchanged OK then stores
// nothing.
TEST_F(SalvoNumbersImport, AGrownListLeavesWhatWasSetPastItOnItsNumber)
{
    doc.SetSalvoToFire(7);
    CPanel& desk = *doc.AddPanel();
    desk.name = "DESK";
    desk.model = "Kemrow";
    desk.typeCode = panel_type::kKemrow;
    desk.keyCount = 20;
    desk.keyType[0] = 5; // "System Salvo"
    desk.keyValue[0] = 7;
    CPanel& edesk = *doc.AddPanel();
    edesk.name = "EDESK";
    edesk.model = "TamselE";
    edesk.typeCode = panel_type::kTamselE;
    edesk.keyType[0] = 20; // "System Salvo", the salvo in the low byte
    edesk.keyValue[0] = 0x0300 | 6;
    auto& port = dynamic_cast<CParallelPort&>(*doc.SpecialInterfaceList()[0]);
    port.m_pinMap[0][3] = 5;
    std::string file = compile::csv::ExportNamesText(doc, all);
    for (int n = 6; n <= 256; ++n)
        file += "SALVO," + std::to_string(n) + ",1,1,1,0,N" + std::to_string(n) + ",\n";
    const compile::csv::ImportResult r = Import(file);
    ASSERT_EQ(doc.Salvos().size(), 250u) << r.log;
    EXPECT_EQ(doc.GetSalvoToFire(), 7);
    EXPECT_EQ(desk.keyType[0], 5);
    EXPECT_EQ(desk.keyValue[0], 7);
    EXPECT_EQ(edesk.keyType[0], 20);
    EXPECT_EQ(edesk.keyValue[0], 0x0300 | 6);
    EXPECT_EQ(doc.Salvos()[6]->m_name, "N7");
    EXPECT_EQ(port.m_pinMap[0][3], 250) << "a pin past the list still names no salvo";

    const std::vector<uint8_t> bytes = doc.StoreToBytes();
    editors::SalvoListEditor list(doc);
    EXPECT_EQ(list.FireValue(), 7);
    ASSERT_TRUE(list.Commit());
    EXPECT_EQ(doc.StoreToBytes(), bytes);
}
