#include "compile/csv/NamesCsv.h"

#include "model/DaventorDoc.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Two levels: "VIDEO" with one division 1-20 / 1-20, "AUDIO" complex with two divisions.
void AddLevels(CDaventorDoc& doc)
{
    doc.RemoveAllLevels();
    CLevel* v = doc.AddLevel();
    v->m_name = "VIDEO";
    v->m_enabled = 1;
    v->m_refCount = 1;
    v->m_refs[0] = {1, 20, 1, 20, 'A', 0};
    CLevel* a = doc.AddLevel();
    a->m_name = "AUDIO";
    a->m_enabled = 1;
    a->m_complex = 1;
    a->m_refCount = 2;
    a->m_refs[0] = {1, 10, 1, 10, 'A', 0};
    a->m_refs[1] = {11, 20, 11, 20, 'B', 0};
}

void Fill(CDaventorDoc& doc)
{
    AddLevels(doc);
    const char* names[] = {"CAM1", "CAM2", "VTR"};
    for (int i = 0; i < 3; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = names[i];
        s->m_lcdLegend = "CAM  \r\n" + std::to_string(i);
        s->m_printedLegend = i == 2 ? "A\r\nB\r\nC\r\nD" : "TOP\r\nLOW";
        s->m_description = "desc " + std::to_string(i);
        s->m_levelEnable = {1, i != 1, 0, 0, 0, 0, 0, 0};
        s->m_divisionInputs[0][0] = i + 1;
        s->m_divisionInputs[1][0] = i + 2;
        s->m_divisionInputs[1][1] = 12 + i;
    }
    for (int i = 0; i < 2; ++i) {
        CDestination* d = doc.AddDestination();
        d->m_name = "MON" + std::to_string(i);
        d->m_levelEnable = {1, 0, 0, 0, 0, 0, 0, 0};
        d->m_divisionOutputs[0][0] = 0; // enabled with number 0
    }
    const float g = doc.GetRouterVersion();
    CXpt* route = doc.AddRouteMapping();
    route->m_level = 3;
    route->m_destination = 0;
    route->m_source = 1;
    CCrosspoint x;
    x.SetLevels(1);
    x.SetDestination(1, g);
    x.SetSource(2, g);
    route->m_crosspoints = {x.GetValue(), x.GetValue()};
    route->m_description = "Swap,,,,2,1";
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "Morning";
    salvo->m_description = "daily";
    salvo->m_firstTriggers = 1;
    CCrosspoint last;
    last.SetLevels(2);
    last.SetDestination(1, g); // the last destination: written as the count
    last.SetSource(0, g);
    salvo->m_crosspoints = {last.GetValue(), x.GetValue()};
    while (doc.Inputs().size() < 8)
        doc.AppendEmptyInputSlot();
    CInput* in = doc.CreateInputAt(4);
    in->m_number = 5;
    in->m_levelNames = {"a", "b", "", "d", "e", "f", "g", "h"};
}

const csv::ExportSelection kAll{true, true, true, true, true};

} // namespace

TEST(NamesCsv, ExportThenImportGivesTheSameRecords)
{
    CDaventorDoc doc;
    Fill(doc);
    const std::string text = csv::ExportNamesText(doc, kAll);
    EXPECT_NE(text.find("SRC,CAM1,1,2,12,CAM  0,TOP,LOW,,desc 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SRC,CAM2,2,,,"), std::string::npos) << text;          // disabled level: empty
    EXPECT_NE(text.find("SRC,VTR,3,4,14,CAM  2,A,B,C,desc 2\n"), std::string::npos); // fourth line dropped
    EXPECT_NE(text.find("SRM,3,0,1,1,2,1,1,2,Swap\nSRM,,,,,,1,1,2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SALVO,1,2,2,1,1,Morning,daily\nSALVO,,1,2,3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("I/P,5,a,b,,d,e,f,g,h\n"), std::string::npos);

    CDaventorDoc back;
    AddLevels(back);
    back.AddSource()->m_name = "OLD";
    const csv::ImportResult r = csv::ImportNamesText(back, text);
    ASSERT_EQ(r.errors, 0) << r.log;
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.sources, 3);
    EXPECT_EQ(r.destinations, 2);
    EXPECT_EQ(r.specialRoutes, 1);
    EXPECT_EQ(r.salvos, 1);
    EXPECT_EQ(r.inputs, 1);
    ASSERT_EQ(back.Sources().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CSource& a = *doc.Sources()[i];
        const CSource& b = *back.Sources()[i];
        EXPECT_EQ(a.m_name, b.m_name);
        EXPECT_EQ(a.m_levelEnable, b.m_levelEnable);
        EXPECT_EQ(a.m_divisionInputs[0][0], b.m_divisionInputs[0][0]);
        if (a.m_levelEnable[1]) {
            EXPECT_EQ(a.m_divisionInputs[1], b.m_divisionInputs[1]);
        }
        EXPECT_EQ(a.m_description, b.m_description);
    }
    EXPECT_EQ(back.Sources()[0]->m_printedLegend, "TOP\r\nLOW");
    EXPECT_EQ(back.Sources()[2]->m_printedLegend, "A\r\nB\r\nC");
    ASSERT_EQ(back.Destinations().size(), 2u);
    EXPECT_EQ(back.Destinations()[1]->m_levelEnable[0], 1);
    EXPECT_EQ(back.Destinations()[1]->m_divisionOutputs[0][0], 0);
    ASSERT_EQ(back.RouteMappings().size(), 1u);
    EXPECT_EQ(back.RouteMappings()[0]->m_description, "Swap,,,,2,1");
    EXPECT_EQ(back.RouteMappings()[0]->m_crosspoints, doc.RouteMappings()[0]->m_crosspoints);
    ASSERT_EQ(back.Salvos().size(), 1u);
    EXPECT_EQ(back.Salvos()[0]->m_crosspoints, doc.Salvos()[0]->m_crosspoints);
    EXPECT_EQ(back.Salvos()[0]->m_firstTriggers, 1);
    ASSERT_NE(back.Inputs()[4], nullptr);
    EXPECT_EQ(back.Inputs()[4]->m_levelNames, doc.Inputs()[4]->m_levelNames);
}

TEST(NamesCsv, EveryErrorIsLoggedWithItsLineAndTheDocumentStaysUnchanged)
{
    struct Case
    {
        const char* line;
        const char* entry;
    };
    const Case cases[] = {
        {"SRC,CAM1", "Line 2 premature EOL encountered before source name\n"},
        {"SRC,LONGNAME12,1", "Line 2 contained an invalid source name \nThe name 'LONGNAME12' is too long"},
        {"SRC,,1", "The name '' field was empty\n"},
        {"SRC,A B,1", "contains an invalid character\n"},
        {"SRC,CAM1,25", "The level 'VIDEO' division '1' input number '25' was outside the range 1-20\n"},
        {"SRC,CAM1,1,2,5", "The level 'AUDIO' division '2' input number '5' was outside the range 11-20\n"},
        {"DST,MON", "Line 2 premature EOL encountered\n"},
        {"DST,MONITOR123,1", "contained an invalid destination name \nThe name 'MONITOR12' is too long"},
        {"DST,M,30", "The level 'VIDEO' division '1' output number '30' was outside the range 1-20\n"},
        {"SRM,300,0,0,0,0,1,0,0,x", "Line 2 contained an invalid level number\n"},
        {"SRM,1,5,5,0,0,1,0,0,x", "contained an invalid destination start number\n"},
        {"SRM,1,1,0,0,0,1,0,0,x", "contained an invalid destination end number\n"},
        {"SRM,1,0,0,9,9,1,0,0,x", "contained an invalid source start number\n"},
        {"SRM,1,0,0,1,0,1,0,0,x", "contained an invalid source end number\n"},
        {"SRM,1,0,0,0,0,256,0,0,x", "contained an invalid Special Route level number\n"},
        {"SRM,1,0,0,0,0,1,2,0,x", "contained an invalid Special Route destination number\n"},
        {"SRM,1,0,0,0,0,1,0,5,x", "contained an invalid Special Route source number\n"},
        {"SRM,,,,,,1,0,0", "Line 2 could not read a Level,Source and Destination\n"},
        {"SALVO,,1,1,1", "Line 2 could not read a Level,Source and Destination\n"},
        {"SALVO,x", "Line 2 could not read a Level,Source and Destination\n"},
        {"SALVO,34,1,1,1,0,n,d", "contained an invalid salvo number\n"},
        {"SALVO,1,1,3,1,0,n,d", "Line 2 contained an invalid destination number\n"},
        {"SALVO,1,1,1,0,0,n,d", "Line 2 contained an invalid source number\n"},
        {"SALVO,1,1,1,1,2,n,d", "contained an invalid trigger\n"},
        {"I/P,1024,a", "Line 2 contained an invalid input number 1024\n"},
        {"I/P,3,a,b", "Line 2 premature EOL encountered before input name\n"},
    };
    for (const Case& c : cases) {
        CDaventorDoc doc;
        Fill(doc);
        const std::string before = csv::ExportNamesText(doc, kAll);
        const csv::ImportResult r = csv::ImportNamesText(doc, std::string("; comment\n") + c.line + "\n");
        EXPECT_EQ(r.errors, 1) << c.line << "\n" << r.log;
        EXPECT_EQ(r.log.rfind("ERROR 1:\n", 0), 0u) << c.line;
        EXPECT_NE(r.log.find(c.entry), std::string::npos) << c.line << "\n" << r.log;
        EXPECT_FALSE(r.applied);
        // A refused file leaves every record where it was.
        EXPECT_EQ(csv::ExportNamesText(doc, kAll), before) << c.line;
    }
}

TEST(NamesCsv, SystemFullAndErrorsNumberedAcrossLines)
{
    CDaventorDoc doc;
    AddLevels(doc);
    doc.SetRouterVersion(3.0f); // 32 names
    std::string text;
    for (int i = 0; i < 33; ++i)
        text += "SRC,S" + std::to_string(i) + ",1\n";
    text += "SRC,X,99\n";
    const csv::ImportResult r = csv::ImportNamesText(doc, text);
    EXPECT_EQ(r.errors, 2);
    EXPECT_NE(r.log.find("ERROR 1:\nLine 33 contained a source name \n32 sources have already been defined, this "
                         "line exceeds system maximum\n"),
              std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("ERROR 2:\nLine 34 contained a source name"), std::string::npos);
    EXPECT_TRUE(doc.Sources().empty());
}

TEST(NamesCsv, MappingWithoutCrosspointKeepsItsTriggerEnds)
{
    CDaventorDoc doc;
    Fill(doc);
    const csv::ImportResult r = csv::ImportNamesText(doc, "SRM,4,0,1,1,2,\n");
    ASSERT_EQ(r.errors, 0) << r.log;
    ASSERT_EQ(doc.RouteMappings().size(), 1u);
    EXPECT_TRUE(doc.RouteMappings()[0]->m_crosspoints.empty());
    const csv::ExportSelection routes{false, false, true, false, false};
    EXPECT_NE(csv::ExportNamesText(doc, routes).find("\nSRM,4,0,1,1,2,\n"), std::string::npos);
}

TEST(NamesCsv, RouteBlockLongerThan1001LinesIsRefused)
{
    CDaventorDoc doc;
    Fill(doc);
    std::string text = "SRM,1,0,0,0,0,1,0,0,x\n";
    for (int i = 0; i < 1001; ++i)
        text += "SRM,,,,,,1,0,0\n";
    const csv::ImportResult r = csv::ImportNamesText(doc, text);
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.log.find("Line 1002 contained an invalid format\n"), std::string::npos) << r.log;
}

TEST(NamesCsv, CommandsWriteTheFileAndTheLogBesideIt)
{
    daventor_test::ProfileSandbox sandbox; // the default export selection
    daventor_test::TempDir dir;
    CDaventorDoc doc;
    Fill(doc);
    {
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(dir.File("names.csv"));
        csv::ExportNamesCsv(doc);
        EXPECT_EQ(files.Requests()[0].filter, "Comma Sep. Files (*.csv)|*.csv||");
    }
    const std::string onDisk = dir.Read("names.csv");
    EXPECT_NE(onDisk.find("SRC,CAM1,1,2,12,CAM  0,TOP,LOW,,desc 0\r\n"), std::string::npos);

    {
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("names.csv"));
        prompts.Expect("3 Sources, 2 Destinations \n0 Salvos\n0 Physical Inputs imported\n0 Special Routes "
                       "Mappings\n");
        CDaventorDoc back;
        AddLevels(back);
        csv::ImportNamesCsv(back);
        EXPECT_EQ(back.Sources().size(), 3u);
        EXPECT_TRUE(back.IsModified());
    }

    dir.Write("bad.csv", "SRC,TOOLONGNAME,1\r\n");
    {
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("bad.csv"));
        prompts.Expect("1 Errors occured during the import of the file\ndo you wish to view the log file\n",
                       fw::Answer::Yes);
        std::string viewed;
        csv::ImportNamesCsv(doc, [&](const std::string& path) {
            viewed = path;
            return std::string();
        });
        EXPECT_EQ(viewed, dir.File("import.log").string());
        EXPECT_NE(dir.Read("import.log").find("ERROR 1:\r\nLine 1 contained an invalid source name \r\n"),
                  std::string::npos);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.Sources().size(), 3u);
    }
    {
        // A viewer that cannot be started: the user learns which file and why, to open it by hand.
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("bad.csv"));
        prompts.ExpectContaining("do you wish to view the log file", fw::Answer::Yes)
            .Expect("Opening the file " + dir.File("import.log").string() +
                    "\n with the desktop's viewer failed:\nno application to open it was found");
        csv::ImportNamesCsv(doc, [](const std::string&) { return std::string("no application to open it was found"); });
    }
}
