#include "compile/csv/NamesCsv.h"

#include "model/DaventorDoc.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace compile;
using namespace fw;
using namespace model;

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

const compile::csv::ExportSelection kAll{true, true, true, true, true};

} // namespace

TEST(NamesCsv, ExportThenImportGivesTheSameRecords)
{
    CDaventorDoc doc;
    Fill(doc);
    const std::string text = compile::csv::ExportNamesText(doc, kAll);
    EXPECT_NE(text.find("SRC,CAM1,1,2,12,CAM  0,TOP,LOW,,desc 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SRC,CAM2,2,,,"), std::string::npos) << text;                // disabled level: empty
    EXPECT_NE(text.find("SRC,VTR,3,4,14,CAM  2,A,B,C,desc 2\n"), std::string::npos); // fourth line dropped
    EXPECT_NE(text.find("SRM,3,0,1,1,2,1,1,2,Swap\nSRM,,,,,,1,1,2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SALVO,1,2,2,1,1,Morning,daily\nSALVO,,1,2,3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("I/P,5,a,b,,d,e,f,g,h\n"), std::string::npos);

    CDaventorDoc back;
    AddLevels(back);
    back.AddSource()->m_name = "OLD";
    const compile::csv::ImportResult r = compile::csv::ImportNamesText(back, text);
    ASSERT_EQ(r.errors, 0) << r.log;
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

TEST(NamesCsv, EveryErrorIsLoggedWithItsLine)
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
        {"SALVO,x", "Line 2 contained an invalid salvo number\n"},
        {"SALVO,x,1,1,1,0,n,d", "Line 2 contained an invalid salvo number\n"},
        {"SALVO,0,1,1,1,0,n,d", "Line 2 contained an invalid salvo number\n"},
        {"SALVO,251,1,1,1,0,n,d", "Line 2 contained an invalid salvo number\n"},
        {"SALVO,251,,,,0,n,d", "Line 2 contained an invalid salvo number\n"},
        {"SALVO,1,,1,1,0,n,d", "Line 2 could not read a Level,Source and Destination\n"},
        {"SALVO,1,,,,,n,d", "Line 2 could not read a Level,Source and Destination\n"},
        {"SALVO,1,1,3,1,0,n,d", "Line 2 contained an invalid destination number\n"},
        {"SALVO,1,1,1,0,0,n,d", "Line 2 contained an invalid source number\n"},
        {"SALVO,1,1,1,1,2,n,d", "contained an invalid trigger\n"},
        {"I/P,1024,a", "Line 2 contained an invalid input number 1024\n"},
        {"I/P,3,a,b", "Line 2 premature EOL encountered before input name\n"},
    };
    for (const Case& c : cases) {
        CDaventorDoc doc;
        Fill(doc);
        const compile::csv::ImportResult r =
            compile::csv::ImportNamesText(doc, std::string("; comment\n") + c.line + "\n");
        EXPECT_EQ(r.errors, 1) << c.line << "\n" << r.log;
        EXPECT_EQ(r.log.rfind("ERROR 1:\n", 0), 0u) << c.line;
        EXPECT_NE(r.log.find(c.entry), std::string::npos) << c.line << "\n" << r.log;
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
    const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
    EXPECT_EQ(r.errors, 2);
    EXPECT_NE(r.log.find("ERROR 1:\nLine 33 contained a source name \n32 sources have already been defined, this "
                         "line exceeds system maximum\n"),
              std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("ERROR 2:\nLine 34 contained a source name"), std::string::npos);
    EXPECT_EQ(r.sources, 32);
    EXPECT_EQ(doc.Sources().size(), 32u);
}

// A refused record line keeps the document's record it would have replaced at its row; the rest of the file is
// imported.
TEST(NamesCsv, ARefusedRecordKeepsItsRowAndTheRestIsImported)
{
    CDaventorDoc doc;
    Fill(doc);
    doc.AddSource()->m_name = "GONE"; // every kind the file holds is replaced, whatever its lines give
    const std::string text = "; names\n"
                             "SRC,CAM1,25,3,12\n"     // 2: VIDEO out of range: dropped, the rest kept
                             "SRC,A B,1\n"            // 3: refused, CAM2 stays at its row
                             "SRC,VTR,4,,\n"          // 4
                             "DST,MONITOR123,1\n"     // 5: refused, MON0 stays at its row
                             "DST,MON,2,\n"           // 6
                             "SALVO,1,1,1,2,0,Go,x\n" // 7
                             "SALVO,,1,3,1\n"         // 8: no destination 3
                             "SALVO,,1,1,2\n"         // 9
                             "I/P,2000,a\n"           // 10: refused
                             "I/P,x\n";               // 11: counted, changes nothing
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining(
        "  Special route mapping Swap: 1 trigger row, 2 crosspoints now name other destinations (of "
        "2 trigger rows, 2 crosspoints)\n",
        fw::Answer::Ok);
    const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
    EXPECT_EQ(r.errors, 5);
    const char* const entries[] = {
        "ERROR 1:\nLine 2 contained an invalid input number \nThe level 'VIDEO' division '1' input number '25' was "
        "outside the range 1-20\n",
        "ERROR 2:\nLine 3 contained an invalid source name \nThe name 'A B' contains an invalid character\n",
        "ERROR 3:\nLine 5 contained an invalid destination name \nThe name 'MONITOR12' is too long",
        "ERROR 4:\nLine 8 contained an invalid destination number\n",
        "ERROR 5:\nLine 10 contained an invalid input number 2000\n",
    };
    size_t at = 0;
    for (const char* entry : entries) {
        const size_t found = r.log.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry << "\n" << r.log;
        at = found;
    }
    EXPECT_EQ(r.sources, 2);
    EXPECT_EQ(r.destinations, 1);
    EXPECT_EQ(r.salvos, 1);
    EXPECT_EQ(r.inputs, 1);
    ASSERT_EQ(doc.Sources().size(), 3u);
    const CSource& cam = *doc.Sources()[0];
    EXPECT_EQ(cam.m_name, "CAM1");
    EXPECT_EQ(cam.m_levelEnable[0], 1); // enabled; the number is dropped and the record keeps its own
    EXPECT_EQ(cam.m_divisionInputs[0][0], 1);
    EXPECT_EQ(cam.m_divisionInputs[1][0], 3);
    EXPECT_EQ(cam.m_divisionInputs[1][1], 12);
    EXPECT_EQ(doc.Sources()[1]->m_name, "CAM2");
    EXPECT_EQ(doc.Sources()[1]->m_description, "desc 1");
    EXPECT_EQ(doc.Sources()[2]->m_name, "VTR");
    ASSERT_EQ(doc.Destinations().size(), 2u);
    EXPECT_EQ(doc.Destinations()[0]->m_name, "MON0");
    EXPECT_EQ(doc.Destinations()[1]->m_name, "MON");
    ASSERT_EQ(doc.Salvos().size(), 1u);
    EXPECT_EQ(doc.Salvos()[0]->m_crosspoints.size(), 2u); // the refused crosspoint only is missing
    ASSERT_EQ(doc.RouteMappings().size(), 1u);            // not in the file: kept with its numbers
    EXPECT_EQ(doc.RouteMappings()[0]->m_crosspoints.size(), 2u);
    EXPECT_EQ(doc.RouteMappings()[0]->m_description, "Swap,,,,2,1");
    ASSERT_NE(doc.Inputs()[4], nullptr); // not in the file: kept
}

TEST(NamesCsv, RoutesAreCheckedAgainstTheListsTheImportLeaves)
{
    // The route and salvo blocks come before the lists that replace the document's.
    const std::string names = "DST,A,1,\nDST,B,2,\n"
                              "SRC,S1,1,\nSRC,S2,2,\nSRC,S3,3,\nSRC,S4,4,\n";
    struct Case
    {
        std::string routes;
        std::string log;
        std::vector<std::string> descriptions; // of the mappings the document ends with
    };
    const Case cases[] = {
        {"SRM,1,0,0,0,3,1,0,3,ok\n", // source 3 will exist
         "ERROR 1:\nLine 3 contained an invalid destination number\n",
         {"ok,,,,3,0"}},
        // Destination 8 will not: the file's mappings are not taken, and the document has none to keep.
        {"SRM,1,0,0,0,3,1,0,3,ok\nSRM,1,8,8,0,0,1,8,0,late\n",
         "ERROR 1:\nLine 2 contained an invalid destination start number\n"
         "The file's special route mappings were not imported: the document keeps its own.\n"
         "ERROR 2:\nLine 4 contained an invalid destination number\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routes);
        CDaventorDoc doc;
        Fill(doc); // 3 sources, 2 destinations
        doc.RemoveAllRouteMappings();
        while (doc.Destinations().size() < 10)
            doc.AddDestination()->m_name = "D" + std::to_string(doc.Destinations().size());
        const std::string text = c.routes +
                                 "SALVO,1,1,1,4,0,Near,x\n" // source 4 (1-based) will exist
                                 "SALVO,2,1,9,1,0,Far,x\n"  // destination 9 (1-based) will not
                                 + names;
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
        EXPECT_EQ(r.log, c.log);
        ASSERT_EQ(doc.Destinations().size(), 2u);
        ASSERT_EQ(doc.Sources().size(), 4u);
        const float g = doc.GetRouterVersion();
        std::vector<std::string> descriptions;
        for (const auto& route : doc.RouteMappings())
            descriptions.push_back(route->m_description);
        EXPECT_EQ(descriptions, c.descriptions);
        // The refused salvo line past the document's list adds no salvo.
        ASSERT_EQ(doc.Salvos().size(), 1u);
        EXPECT_EQ(doc.Salvos()[0]->m_name, "Near");
        // Nothing the document ends with refers to a row it does not have.
        for (const auto& route : doc.RouteMappings())
            for (uint32_t word : route->m_crosspoints) {
                EXPECT_LT(CCrosspoint(word).GetDestination(g), 2);
                EXPECT_LT(CCrosspoint(word).GetSource(g), 4);
            }
        for (const auto& salvo : doc.Salvos())
            for (uint32_t word : salvo->m_crosspoints) {
                EXPECT_LT(CCrosspoint(word).GetDestination(g), 2);
                EXPECT_LT(CCrosspoint(word).GetSource(g), 4);
            }
    }
}

TEST(NamesCsv, MappingWithoutCrosspointKeepsItsTriggerEndsAndEndsTheBlock)
{
    CDaventorDoc doc;
    Fill(doc);
    const compile::csv::ImportResult r =
        compile::csv::ImportNamesText(doc, "SRM,4,0,1,1,2,\nSRM,,,,,,1,0,0\nSRM,1,0,0,0,0,1,1,1,x\n");
    // The continuation line has no mapping to join; the next mapping line starts a block of its own.
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.log.find("ERROR 1:\nLine 2 could not read a Level,Source and Destination\n"), std::string::npos)
        << r.log;
    EXPECT_EQ(r.specialRoutes, 2);
    ASSERT_EQ(doc.RouteMappings().size(), 2u);
    EXPECT_TRUE(doc.RouteMappings()[0]->m_crosspoints.empty());
    EXPECT_EQ(doc.RouteMappings()[1]->m_crosspoints.size(), 1u);
    const compile::csv::ExportSelection routes{false, false, true, false, false};
    EXPECT_NE(compile::csv::ExportNamesText(doc, routes).find("\nSRM,4,0,1,1,2,\n"), std::string::npos);
}

// A refused mapping line takes its crosspoint lines along, each logged, and the file's other mappings with it: the
// document keeps its own mapping as it was.
TEST(NamesCsv, ARefusedMappingLineTakesItsCrosspointsAndTheFilesMappingsAlong)
{
    for (const char* line : {"SRM,1,5,5,0,0,1,0,0,bad", "SRM,1,x"}) {
        SCOPED_TRACE(line);
        CDaventorDoc doc;
        Fill(doc); // 3 sources, 2 destinations
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(
            doc, std::string("SRM,1,0,0,0,0,1,0,0,one\nSRM,,,,,,1,1,1\n") + line + "\nSRM,,,,,,1,1,2\n");
        EXPECT_EQ(r.errors, 2) << r.log;
        EXPECT_NE(r.log.find("ERROR 2:\nLine 4 was refused with its special route mapping\n"
                             "The file's special route mappings were not imported: the document keeps its own.\n"),
                  std::string::npos)
            << r.log;
        EXPECT_EQ(r.specialRoutes, 0);
        ASSERT_EQ(doc.RouteMappings().size(), 1u);
        EXPECT_EQ(doc.RouteMappings()[0]->m_description, "Swap,,,,2,1");
        EXPECT_EQ(doc.RouteMappings()[0]->m_crosspoints.size(), 2u);
    }
}

// A trigger end the mapping does not hold is written as an empty field; files of earlier versions wrote it as -1,
// and both read back as an open end. The export of what was read writes the empty field and reads back the same.
TEST(NamesCsv, AnOpenTriggerEndReadsFromAnEmptyFieldOrMinusOne)
{
    CDaventorDoc doc;
    Fill(doc);
    // Each on a level of its own: their triggers overlap.
    const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, "SRM,1,0,-1,1,-1,1,0,0,Open\n"
                                                                            "SRM,2,0,1,1,-1,1,0,0,Dest\n"
                                                                            "SRM,4,1,-1,1,2,1,0,0,Source\n"
                                                                            "SRM,8,0,,1,,1,0,0,Empty\n");
    EXPECT_EQ(r.errors, 0) << r.log;
    const std::vector<std::string> descriptions = {"Open", "Dest,,,,-1,1", "Source,,,,2,-1", "Empty"};
    auto described = [](const CDaventorDoc& d) {
        std::vector<std::string> out;
        for (const auto& mapping : d.RouteMappings())
            out.push_back(mapping->m_description);
        return out;
    };
    EXPECT_EQ(described(doc), descriptions);

    const compile::csv::ExportSelection routes{false, false, true, false, false};
    const std::string text = compile::csv::ExportNamesText(doc, routes);
    EXPECT_NE(text.find("SRM,1,0,,1,,1,0,0,Open\nSRM,2,0,1,1,,1,0,0,Dest\nSRM,4,1,,1,2,1,0,0,Source\n"),
              std::string::npos)
        << text;
    CDaventorDoc back;
    Fill(back);
    EXPECT_EQ(compile::csv::ImportNamesText(back, text).errors, 0);
    EXPECT_EQ(described(back), descriptions);
}

TEST(NamesCsv, RouteBlockLongerThan1001LinesIsRefused)
{
    CDaventorDoc doc;
    Fill(doc);
    std::string text = "SRM,1,0,0,0,0,1,0,0,x\n";
    for (int i = 0; i < 1001; ++i)
        text += "SRM,,,,,,1,0,0\n";
    const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.log.find("Line 1002 is past the 1001 lines a special route block can hold\n"), std::string::npos)
        << r.log;
}

namespace {

// Fill's document with the salvos SV01..SV05 of two crosspoints each in place of its own.
void FillSalvos(CDaventorDoc& doc)
{
    Fill(doc);
    doc.RemoveAllSalvos();
    const float g = doc.GetRouterVersion();
    for (int n = 1; n <= 5; ++n) {
        CSalvo& salvo = *doc.AddSalvo();
        salvo.m_name = "SV0" + std::to_string(n);
        for (int k = 0; k < 2; ++k) {
            CCrosspoint x;
            x.SetLevels(1);
            x.SetDestination(k, g);
            x.SetSource((n + k) % 3, g);
            salvo.m_crosspoints.push_back(x.GetValue());
        }
    }
}

// A record's heading text followed by its crosspoints ("destination<-source").
std::string WithCrosspoints(std::string text, const std::vector<uint32_t>& words, float g)
{
    for (const uint32_t word : words)
        text += " " + std::to_string(CCrosspoint(word).GetDestination(g)) + "<-" +
                std::to_string(CCrosspoint(word).GetSource(g));
    return text;
}

// Each salvo as its name and crosspoints.
std::vector<std::string> SalvoList(const CDaventorDoc& doc)
{
    std::vector<std::string> out;
    for (const auto& salvo : doc.Salvos())
        out.push_back(WithCrosspoints(salvo->m_name, salvo->m_crosspoints, doc.GetRouterVersion()));
    return out;
}

// The text with the line that starts with `start` replaced.
std::string WithLine(std::string text, const std::string& start, const std::string& line)
{
    const size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    if (at == std::string::npos) return text;
    return text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
}

const compile::csv::ExportSelection kSalvos{false, false, false, false, true};

} // namespace

// A refused salvo line refuses the crosspoint lines that follow it, each logged, and the salvo it would have replaced
// stays as the document has it: no salvo changes place, none takes another's crosspoints. The other salvos are the
// file's (SV04 renamed there).
TEST(NamesCsv, ARefusedSalvoLineTakesItsCrosspointsAlongAndMovesNoSalvo)
{
    struct Case
    {
        const char* line; // in place of SV03's first line, "SALVO,3,1,1,1,0,SV03,"
        const char* entry;
    };
    const Case cases[] = {
        {"SALVO,251,1,1,1,0,SV03,", "contained an invalid salvo number\n"},
        {"SALVO,0,1,1,1,0,SV03,", "contained an invalid salvo number\n"},
        {"SALVO,3,1,3,1,0,SV03,", "contained an invalid destination number\n"},
        {"SALVO,3,1,1,1,2,SV03,", "contained an invalid trigger\n"},
        {"SALVO,3,x", "could not read a Level,Source and Destination\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CDaventorDoc doc;
        FillSalvos(doc);
        const std::string exported = compile::csv::ExportNamesText(doc, kSalvos);
        ASSERT_NE(exported.find("\nSALVO,3,1,1,1,0,SV03,\nSALVO,,1,2,2\nSALVO,4,1,1,2,0,SV04,\n"), std::string::npos)
            << exported;
        const std::string file = WithLine(WithLine(exported, "SALVO,3,", c.line), "SALVO,4,", "SALVO,4,1,1,2,0,NEW4,");
        std::vector<std::string> expected = SalvoList(doc);
        expected[3] = "NEW4 0<-1 1<-2";
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, file);
        EXPECT_EQ(r.errors, 2) << r.log;
        EXPECT_EQ(r.log, std::string("ERROR 1:\nLine 7 ") + c.entry + "ERROR 2:\nLine 8 was refused with its salvo\n");
        EXPECT_EQ(r.salvos, 4);
        EXPECT_EQ(SalvoList(doc), expected);
    }
}

// A salvo kept at its place keeps its rows' numbers, as whatever the file does not replace: the question names it
// when the file's tables change them, and OK drops a crosspoint past the new table.
TEST(NamesCsv, ASalvoKeptAtItsPlaceIsAskedAboutLikeWhatTheFileDoesNotReplace)
{
    CDaventorDoc doc;
    FillSalvos(doc); // SV02 routes 0<-2 and 1<-0
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("\n  Salvo SV02 loses 1 crosspoint (of 2)\n", fw::Answer::Ok);
    const compile::csv::ImportResult r =
        compile::csv::ImportNamesText(doc, "DST,MON0,0,\nSALVO,1,1,1,1,0,ONE,\nSALVO,2,1,1,1,2,X,\nSALVO,,1,1,2\n");
    EXPECT_EQ(r.errors, 2) << r.log;
    EXPECT_EQ(SalvoList(doc), (std::vector<std::string>{"ONE 0<-0", "SV02 0<-2"}));
}

// The document's mappings, kept when the file's are not taken, keep their rows' numbers, as whatever the file does not
// replace: the question names them when the file's tables change them, and OK drops what lies past the new table, the
// mapping itself when its trigger start does.
TEST(NamesCsv, MappingsKeptForARefusedBlockAreAskedAboutLikeWhatTheFileDoesNotReplace)
{
    struct Case
    {
        int start; // Swap's trigger destination; it ends on row 1 and routes to row 1
        std::string question;
        size_t mappings; // after OK
    };
    const Case cases[] = {
        {0, "  Special route mapping Swap loses 1 trigger row, 2 crosspoints (of 2 trigger rows, 2 crosspoints)\n", 1},
        {1, "  Special route mapping Swap goes with its trigger destination\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CDaventorDoc doc;
        Fill(doc);
        doc.RouteMappings()[0]->m_destination = c.start;
        const std::string file = "DST,MON0,0,\nSRM,300,0,0,0,0,1,0,0,x\nSRM,,,,,,1,0,0\n";
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining(c.question, fw::Answer::Cancel);
        EXPECT_TRUE(compile::csv::ImportNamesText(doc, file).cancelled);
        ASSERT_EQ(doc.RouteMappings().size(), 1u);
        EXPECT_EQ(doc.RouteMappings()[0]->m_crosspoints.size(), 2u);
        prompts.ExpectContaining(c.question, fw::Answer::Ok);
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, file);
        EXPECT_EQ(r.errors, 2) << r.log;
        ASSERT_EQ(doc.RouteMappings().size(), c.mappings);
        if (c.mappings == 1) {
            EXPECT_EQ(doc.RouteMappings()[0]->m_description, "Swap,,,,2,0");
            EXPECT_TRUE(doc.RouteMappings()[0]->m_crosspoints.empty());
        }
    }
}

// A salvo number that more than one first line gives names no salvo of the file: every such line is refused with its
// crosspoint lines, and the place keeps the document's salvo, whether one salvo's first line, its lines or the whole
// SALVO block come twice. Nothing is added past the document's list.
TEST(NamesCsv, ASalvoNumberGivenTwiceKeepsTheDocumentsSalvo)
{
    const std::string twice = "contained the salvo number 2, which the file gives more than once\n";
    const std::string dropped = "was refused with its salvo\n";
    struct Case
    {
        std::string what;
        std::function<std::string(const std::string&)> edit; // of the export
        std::string log;                                     // empty: not looked at
        int errors;
    };
    const std::string sv02 = "SALVO,2,1,1,3,0,SV02,\n";
    const Case cases[] = {
        {"SV02's first line doubled, its crosspoint line after the second",
         [&](std::string file) { return file.insert(file.find(sv02), "SALVO,2,1,1,3,0,NEW,\n"); },
         "ERROR 1:\nLine 5 " + twice + "ERROR 2:\nLine 6 " + twice + "ERROR 3:\nLine 7 " + dropped, 3},
        {"SV02's lines doubled",
         [&](std::string file) {
             const size_t at = file.find(sv02);
             return file.insert(at, file.substr(at, sv02.size() + 13));
         },
         "ERROR 1:\nLine 5 " + twice + "ERROR 2:\nLine 6 " + dropped + "ERROR 3:\nLine 7 " + twice +
             "ERROR 4:\nLine 8 " + dropped,
         4},
        {"a line refused for its trigger claims SV02's number",
         [&](std::string file) { return file.insert(file.find("SALVO,1,"), "SALVO,2,1,1,1,7,NEW,\n"); },
         "ERROR 1:\nLine 3 " + twice + "ERROR 2:\nLine 6 " + twice + "ERROR 3:\nLine 7 " + dropped, 3},
        {"the block pasted twice",
         [](std::string file) {
             const size_t at = file.find("SALVO,1,"), end = file.rfind("\n\n\n") + 1;
             return file.insert(end, file.substr(at, end - at));
         },
         "", 20},
        {"the block given twice apart", [](const std::string& file) { return file + "; again\n" + file; }, "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        FillSalvos(doc);
        const std::string exported = compile::csv::ExportNamesText(doc, kSalvos);
        ASSERT_NE(exported.find(sv02 + "SALVO,,1,2,1\n"), std::string::npos) << exported;
        const std::vector<std::string> expected = SalvoList(doc);
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, c.edit(exported));
        EXPECT_EQ(r.errors, c.errors) << r.log;
        if (!c.log.empty()) {
            EXPECT_EQ(r.log, c.log);
        }
        EXPECT_EQ(SalvoList(doc), expected);
    }
}

// The file takes no more salvos than the salvo list holds at the document's generation, nor more crosspoints than a
// salvo holds: what lies past them is refused and logged, the salvo past the list with its crosspoint lines.
TEST(NamesCsv, ASalvoPastTheListsLimitAndACrosspointPastASalvosAreRefused)
{
    daventor_test::ProfileSandbox sandbox;
    struct Case
    {
        float generation;
        int salvos;      // the salvo list's limit
        int crosspoints; // a salvo's
    };
    for (const Case& c : {Case{10.0f, 250, 1728}, Case{7.0f, 32, 256}}) {
        SCOPED_TRACE(c.generation);
        CDaventorDoc doc;
        Fill(doc);
        doc.SetRouterVersion(c.generation);
        std::string text;
        for (int n = 1; n <= c.salvos + 1; ++n)
            text += "SALVO," + std::to_string(n) + ",1,1,1,0,S" + std::to_string(n) + ",\nSALVO,,1,2,1\n";
        compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
        const int last = 2 * c.salvos + 1;
        EXPECT_EQ(r.log, "ERROR 1:\nLine " + std::to_string(last) + " contained an invalid salvo number\n" +
                             "ERROR 2:\nLine " + std::to_string(last + 1) + " was refused with its salvo\n");
        ASSERT_EQ(static_cast<int>(doc.Salvos().size()), c.salvos);
        EXPECT_EQ(doc.Salvos().back()->m_crosspoints.size(), 2u);

        text = "SALVO,1,1,1,1,0,BIG,\n";
        for (int k = 1; k <= c.crosspoints; ++k)
            text += "SALVO,,1,1,1\n";
        r = compile::csv::ImportNamesText(doc, text);
        EXPECT_EQ(r.log, "ERROR 1:\nLine " + std::to_string(c.crosspoints + 1) + " contained an invalid format\n");
        ASSERT_EQ(doc.Salvos().size(), 1u);
        EXPECT_EQ(static_cast<int>(doc.Salvos()[0]->m_crosspoints.size()), c.crosspoints);
    }
}

namespace {

// The salvo lines of a names file, each salvo's lines together.
std::vector<std::string> SalvoBlocks(const std::string& file)
{
    std::vector<std::string> blocks;
    for (size_t at = 0; at < file.size();) {
        const size_t end = file.find('\n', at) + 1;
        const std::string line = file.substr(at, end - at);
        if (line.rfind("SALVO,,", 0) == 0)
            blocks.back() += line;
        else if (line.rfind("SALVO,", 0) == 0)
            blocks.push_back(line);
        at = end;
    }
    return blocks;
}

std::string Joined(const std::vector<std::string>& blocks)
{
    std::string out;
    for (const std::string& block : blocks)
        out += block;
    return out;
}

} // namespace

// A salvo's number is its place in the list. A refused line fills no place, and every place up to the highest number
// of an accepted line, or up to the number of salvo lines the block gives as far as the document's list reaches, that
// no accepted line fills keeps the document's salvo, an empty one past the document's list: no salvo moves, the last
// one included, a refused line adds none, and what names a salvo is not asked about. The document's salvos past the
// list's end go, as the list the file gives ends there.
TEST(NamesCsv, ASalvoNumberIsItsPlaceAndNoSalvoMoves)
{
    struct Case
    {
        std::string what;
        std::function<void(std::vector<std::string>&)> edit; // of the export's salvos SV01..SV05, one block each
        int errors;
        std::vector<int> places;   // the document's salvo at each place (from 1), 0 for an empty one
        std::string question = {}; // empty: nothing is asked
    };
    const Case cases[] = {
        {"SV03 given SV02's number: both refused",
         [](auto& b) { b[2].replace(0, b[2].find(",SV03,"), "SALVO,2,1,1,1,0"); },
         4,
         {1, 2, 3, 4, 5}},
        {"SV03 left out", [](auto& b) { b.erase(b.begin() + 2); }, 0, {1, 2, 3, 4, 5}},
        {"back to front", [](auto& b) { std::reverse(b.begin(), b.end()); }, 0, {1, 2, 3, 4, 5}},
        {"SV04 and SV05 left out: the list ends at SV03",
         [](auto& b) { b.resize(3); },
         0,
         {1, 2, 3},
         "Salvo to fire after download (SV05) is switched off"},
        {"a salvo past the document's list, after a refused one past it that adds none",
         [](auto& b) {
             b.push_back("SALVO,7,1,1,1,2,BAD,\n");
             b.push_back("SALVO,6," + b[0].substr(8)); // SV01 again
         },
         1,
         {1, 2, 3, 4, 5, 1}},
        {"a salvo past the document's list leaves the places before it empty",
         [](auto& b) { b.push_back("SALVO,7," + b[0].substr(8)); },
         0,
         {1, 2, 3, 4, 5, 0, 1}},
        {"a refused salvo line before the block adds none",
         [](auto& b) { b.insert(b.begin(), "SALVO,x,1,1,1,0,NEW,\n"); },
         1,
         {1, 2, 3, 4, 5}},
    };
    // The last salvo's number refused, whatever the reason: the document's last salvo stays with its crosspoints.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const char* number : {"4", "0", "99999", "x"})
        all.push_back({std::string("SV05 numbered ") + number,
                       [number](auto& b) { b[4].replace(0, b[4].find(',', 6), std::string("SALVO,") + number); },
                       number == std::string("4") ? 4 : 2, // SV04's lines too
                       {1, 2, 3, 4, 5}});
    all.push_back({"SV05 left out, SV04's number refused: the list ends at SV04",
                   [](auto& b) {
                       b.resize(4);
                       b[3].replace(0, b[3].find(',', 6), "SALVO,x");
                   },
                   2,
                   {1, 2, 3, 4},
                   "Salvo to fire after download (SV05) is switched off"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        FillSalvos(doc);
        doc.SetSalvoToFire(5); // the last salvo: kept in place, it is not asked about
        const std::vector<std::string> before = SalvoList(doc);
        std::vector<std::string> blocks = SalvoBlocks(compile::csv::ExportNamesText(doc, kSalvos));
        ASSERT_EQ(blocks.size(), 5u);
        c.edit(blocks);
        std::vector<std::string> expected;
        for (const int place : c.places)
            expected.push_back(place > 0 ? before[static_cast<size_t>(place - 1)] : std::string());
        daventor_test::ScriptedPrompter prompts;
        if (!c.question.empty()) prompts.ExpectContaining(c.question, fw::Answer::Ok);
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, Joined(blocks));
        EXPECT_EQ(r.errors, c.errors) << r.log;
        EXPECT_EQ(SalvoList(doc), expected);
        EXPECT_EQ(doc.GetSalvoToFire(), c.question.empty() ? 5 : 0);
    }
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
        compile::csv::ExportNamesCsv(doc);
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
        compile::csv::ImportNamesCsv(back);
        EXPECT_EQ(back.Sources().size(), 3u);
        EXPECT_TRUE(back.IsModified());
    }

    dir.Write("bad.csv", "SRC,TOOLONGNAME,1\r\n");
    {
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("bad.csv"));
        // The refused line keeps CAM1 at its row; every other source goes, and with them what the salvo routes from
        // them and the special route mapping as a whole.
        prompts
            .Expect("These refer to sources that are no longer in the table:\n"
                    "  Salvo Morning loses 1 crosspoint (of 2)\n"
                    "  Special route mapping Swap goes with its trigger sources\n"
                    "\nOK removes those references; Cancel leaves the document as it was.",
                    fw::Answer::Ok)
            .Expect("1 Errors occured during the import of the file\ndo you wish to view the log file\n",
                    fw::Answer::Yes);
        std::string viewed;
        compile::csv::ImportNamesCsv(doc, [&](const std::string& path) {
            viewed = path;
            return std::string();
        });
        EXPECT_EQ(viewed, dir.File("import.log").string());
        EXPECT_NE(dir.Read("import.log").find("ERROR 1:\r\nLine 1 contained an invalid source name \r\n"),
                  std::string::npos);
        // The refused line still replaced the sources, and the document says so.
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(doc.Sources().size(), 1u);
        EXPECT_EQ(doc.Sources()[0]->m_name, "CAM1");
        EXPECT_EQ(doc.Destinations().size(), 2u);
    }

    // A file that cannot be read changes nothing.
    {
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("missing.csv"));
        prompts.Expect("Failed to open csv file");
        CDaventorDoc untouched;
        Fill(untouched);
        const std::string before = compile::csv::ExportNamesText(untouched, kAll);
        compile::csv::ImportNamesCsv(untouched);
        EXPECT_EQ(compile::csv::ExportNamesText(untouched, kAll), before);
        EXPECT_FALSE(untouched.IsModified());
    }
    {
        // A viewer that cannot be started: the user learns which file and why, to open it by hand.
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(dir.File("bad.csv"));
        prompts.ExpectContaining("do you wish to view the log file", fw::Answer::Yes)
            .Expect("Opening the file " + dir.File("import.log").string() +
                    "\n with the desktop's viewer failed:\nno application to open it was found");
        compile::csv::ImportNamesCsv(
            doc, [](const std::string&) { return std::string("no application to open it was found"); });
    }
}

// A names import replaces the tables but renumbers nothing. Before a salvo, route bar, special route mapping or
// panel key that the file does not replace would name another row or none, one question names them: Cancel keeps
// the document byte for byte, OK drops what would lie past the new table.
TEST(NamesCsv, ImportAsksBeforeTheReferencesItKeepsChangeMeaning)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    CDaventorDoc doc;
    AddLevels(doc);
    for (int i = 0; i < 16; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = "CAM-" + std::to_string(i + 1);
        s->m_levelEnable[0] = 1;
        s->m_divisionInputs[0][0] = i + 1;
    }
    CDestination* monitor = doc.AddDestination();
    monitor->m_name = "MON-1";
    monitor->m_levelEnable = {1, 1, 0, 0, 0, 0, 0, 0};
    monitor->m_routeBars[0] = {16};
    monitor->m_routeBars[1] = {16}; // CAM-16 barred on both levels
    const float g = doc.GetRouterVersion();
    auto crosspoint = [g](int source) {
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(0, g);
        x.SetSource(source, g);
        return x.GetValue();
    };
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "BARS2MON";
    salvo->m_crosspoints = {crosspoint(0), crosspoint(15)}; // CAM-1 and CAM-16 to MON-1
    CXpt* mapping = doc.AddRouteMapping();
    mapping->m_level = 1;
    mapping->m_description = "ALL,,,,15,0"; // triggered by CAM-1 to CAM-16 on MON-1
    mapping->m_crosspoints = {crosspoint(15)};

    std::string file = compile::csv::ExportNamesText(doc, {true, false, false, false, false});
    const size_t cam1 = file.find("SRC,CAM-1,");
    ASSERT_NE(cam1, std::string::npos);
    file.erase(cam1, file.find('\n', cam1) + 1 - cam1);

    // What the panels folder counts, handed down by the caller: asked first, made sound only after OK.
    std::vector<bool> othersApplied;
    const ReferenceCounter others = [&](CDaventorDoc&, const TableChange& change, bool apply) {
        othersApplied.push_back(apply);
        ReferenceHolders found;
        // A key on row 0.
        if (KeepRow(change, 0).fate == RowFate::Changed)
            found.push_back({"Panel DESK", true, "reference", false, 0, 1, 4});
        return found;
    };
    const std::string question =
        "These refer to sources by their row, and those rows will hold other sources or none:\n"
        "  Salvo BARS2MON loses 1 crosspoint; 1 crosspoint now names another source (of 2)\n"
        "  Route bars of MON-1 lose 1 barred source (of 1)\n"
        "  Special route mapping ALL loses 1 trigger row, 1 crosspoint; 1 trigger row now names another source (of 2 "
        "trigger rows, 1 crosspoint)\n"
        "  Panel DESK: 1 reference now names another source (of 4)\n"
        "\nOK removes the references to rows that are gone and leaves the others naming the sources their rows "
        "will hold; Cancel leaves the document as it was.";
    auto saved = [&] {
        EXPECT_TRUE(doc.SaveToPath(dir.File("doc.klw").string()));
        return dir.Read("doc.klw");
    };
    const std::string before = saved();

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(question, fw::Answer::Cancel);
    EXPECT_TRUE(compile::csv::ImportNamesText(doc, file, others).cancelled);
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(othersApplied, std::vector<bool>{false});

    prompts.Expect(question, fw::Answer::Ok);
    EXPECT_FALSE(compile::csv::ImportNamesText(doc, file, others).cancelled);
    EXPECT_EQ(othersApplied, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(doc.Sources().size(), 15u);
    EXPECT_EQ(doc.Sources()[0]->m_name, "CAM-2");
    // Row 0 stays in the salvo and the trigger, naming CAM-2 as the question said; CAM-16's row is gone.
    EXPECT_EQ(salvo->m_crosspoints, std::vector<uint32_t>{crosspoint(0)});
    EXPECT_EQ(monitor->m_routeBars[0], std::vector<uint16_t>{0});
    EXPECT_EQ(monitor->m_routeBars[1], std::vector<uint16_t>{0});
    ASSERT_EQ(doc.RouteMappings().size(), 1u);
    EXPECT_EQ(mapping->m_source, 0);
    EXPECT_EQ(mapping->m_description, "ALL,,,,14,0");
    EXPECT_TRUE(mapping->m_crosspoints.empty());

    // The same names again change no row's meaning: nothing is asked.
    EXPECT_FALSE(compile::csv::ImportNamesText(doc, file, others).cancelled);
    EXPECT_EQ(prompts.Texts().size(), 2u);
}

// Route bars hang on the destination records the import replaces. An unchanged export read back keeps every one
// and changes no byte; a destination row that goes or takes another record is asked about like any other reference
// the file does not replace: its route bars go with the row, or pass to the record that takes it, and the question
// names that record.
TEST(NamesCsv, RouteBarsStayWithTheirDestinationRow)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    auto load = [&] {
        auto doc = std::make_unique<CDaventorDoc>();
        AddLevels(*doc);
        std::string text = "SRC,CAM-1,1,,,\nSRC,CAM-2,2,,,\nSRC,CAM-3,3,,,\n";
        for (int d = 1; d <= 3; ++d)
            text += "DST,MON-" + std::to_string(d) + "," + std::to_string(d) + ",,\n";
        EXPECT_EQ(compile::csv::ImportNamesText(*doc, text).errors, 0);
        // Once more, so that the LCD legends are in the form the file gives back.
        EXPECT_EQ(compile::csv::ImportNamesText(*doc, compile::csv::ExportNamesText(*doc, {})).errors, 0);
        for (size_t d = 0; d < 3; ++d) {
            // MON-n bars CAM-n on VIDEO, and from its second route bar CAM-3 as well.
            doc->Destinations()[d]->m_routeBars[0] = {static_cast<uint16_t>(d + 1), 3};
            doc->Destinations()[d]->m_routeBars[1] = {0, 0};
        }
        return doc;
    };
    auto saved = [&](CDaventorDoc& doc) {
        EXPECT_TRUE(doc.SaveToPath(dir.File("doc.klw").string()));
        return dir.Read("doc.klw");
    };
    struct Case
    {
        const char* what;
        std::function<std::string(std::string)> edit; // the spreadsheet's change to the default export
        std::string question;                         // empty: nothing is asked
        std::vector<std::string> names;               // after OK
        std::vector<std::vector<uint16_t>> videoBars;
    };
    auto replace = [](const std::string& from, const std::string& to) {
        return [from, to](std::string file) { return file.replace(file.find(from), from.size(), to); };
    };
    auto drop = [](const std::string& start) {
        return [start](std::string file) {
            const size_t at = file.find(start);
            return file.erase(at, file.find('\n', at) + 1 - at);
        };
    };
    const Case cases[] = {
        {"unchanged", [](std::string f) { return f; }, "", {"MON-1", "MON-2", "MON-3"}, {{1, 3}, {2, 3}, {3, 3}}},
        {"last row deleted",
         drop("DST,MON-3,"),
         "These refer to destinations that are no longer in the table:\n"
         "  Destination MON-3 loses 2 route bars (of 2)\n"
         "\nOK removes those references; Cancel leaves the document as it was.",
         {"MON-1", "MON-2"},
         {{1, 3}, {2, 3}}},
        {"renamed",
         replace("DST,MON-2", "DST,MON-X"),
         "These refer to destinations by their row, and those rows will hold other destinations or none:\n"
         "  Route bars of MON-2 pass to MON-X\n"
         "\nOK leaves them naming the destinations their rows will hold; Cancel leaves the document as it was.",
         {"MON-1", "MON-X", "MON-3"},
         {{1, 3}, {2, 3}, {3, 3}}},
        {"first row deleted",
         drop("DST,MON-1,"),
         "These refer to destinations by their row, and those rows will hold other destinations or none:\n"
         "  Route bars of MON-1 pass to MON-2\n"
         "  Route bars of MON-2 pass to MON-3\n"
         "  Destination MON-3 loses 2 route bars (of 2)\n"
         "\nOK removes the references to rows that are gone and leaves the others naming the destinations their rows "
         "will hold; Cancel leaves the document as it was.",
         {"MON-2", "MON-3"},
         {{1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CDaventorDoc> doc = load();
        const std::string before = saved(*doc);
        const std::string file = c.edit(compile::csv::ExportNamesText(*doc, compile::csv::ReadExportSelection()));
        daventor_test::ScriptedPrompter prompts;
        if (!c.question.empty()) {
            prompts.Expect(c.question, fw::Answer::Cancel);
            EXPECT_TRUE(compile::csv::ImportNamesText(*doc, file).cancelled);
            EXPECT_EQ(saved(*doc), before);
            prompts.Expect(c.question, fw::Answer::Ok);
        }
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(*doc, file);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.errors, 0) << r.log;
        if (c.question.empty()) {
            EXPECT_EQ(saved(*doc), before);
        }
        ASSERT_EQ(doc->Destinations().size(), c.names.size());
        for (size_t d = 0; d < c.names.size(); ++d) {
            EXPECT_EQ(doc->Destinations()[d]->m_name, c.names[d]);
            EXPECT_EQ(doc->Destinations()[d]->m_routeBars[0], c.videoBars[d]);
            EXPECT_EQ(doc->Destinations()[d]->m_routeBars[1], (std::vector<uint16_t>{0, 0}));
        }
    }
}

namespace {

// The document as a save writes it.
std::string Saved(CDaventorDoc& doc, const daventor_test::TempDir& dir)
{
    EXPECT_TRUE(doc.SaveToPath(dir.File("doc.klw").string()));
    return dir.Read("doc.klw");
}

// Records as the editors and a setup import leave them, with what the file carries in a form it cannot rebuild
// and what it does not carry set: "VIDEO" is not complex and spans two divisions (a record's number is stored in
// both), "AUDIO" is complex with three, "SPARE" is not enabled and has no column, "TC" has one division.
void FillAsEditorsLeaveIt(CDaventorDoc& doc)
{
    doc.RemoveAllLevels();
    auto level = [&](const char* name, int enabled, int complex, std::vector<CLevelDivisionRef> refs) {
        CLevel* l = doc.AddLevel();
        l->m_name = name;
        l->m_enabled = enabled;
        l->m_complex = complex;
        l->m_refCount = static_cast<int>(refs.size());
        for (size_t k = 0; k < refs.size(); ++k)
            l->m_refs[k] = refs[k];
    };
    level("VIDEO", 1, 0, {{1, 10, 1, 10, 'A', 0}, {11, 20, 11, 20, 'B', 0}});
    level("AUDIO", 1, 1, {{1, 10, 1, 10, 'A', 0}, {11, 20, 11, 20, 'B', 0}, {21, 30, 21, 30, 'C', 0}});
    level("SPARE", 0, 0, {{1, 20, 1, 20, 'A', 0}});
    level("TC", 1, 0, {{1, 20, 1, 20, 'A', 0}});

    CSource* cam1 = doc.AddSource();
    cam1->m_name = "CAM-1";
    cam1->m_lcdLegend = " CAM\r\n  1"; // centred: flattened it reads " CAM   1"
    cam1->m_printedLegend = "CAM\r\n1";
    cam1->m_description = "Studio 1, left";
    cam1->m_levelEnable = {1, 1, 1, 0, 0, 0, 0, 0};
    cam1->m_divisionInputs[0] = {3, 3, 3, 3, 3, 0, 0, 0};
    cam1->m_divisionInputs[1] = {3, 13, 23, 0, 0, 0, 0, 0};
    cam1->m_divisionInputs[2][0] = 7; // on a level that is not enabled
    cam1->m_divisionInputs[3][0] = 4; // kept while the source is off on TC
    CSource* cam2 = doc.AddSource();
    cam2->m_name = "CAM-2";
    cam2->m_printedLegend = "A\r\nB\r\nC\r\nD"; // the file carries three lines; the LCD legend stays empty
    cam2->m_levelEnable = {1, 0, 0, 1, 0, 0, 0, 0};
    cam2->m_divisionInputs[0] = {14, 14, 14, 14, 14, 0, 0, 0};
    cam2->m_divisionInputs[1] = {5, 15, 25, 0, 0, 0, 0, 0};
    cam2->m_divisionInputs[3][0] = 2;
    CSource* vtr = doc.AddSource();
    vtr->m_name = "VTR 1"; // from a setup import: a blank the checks refuse in a new name
    vtr->m_lcdLegend = "LONGVTR";
    vtr->m_levelEnable = {1, 0, 0, 1, 0, 0, 0, 0};
    vtr->m_divisionInputs[3][0] = 20;

    CDestination* mon1 = doc.AddDestination();
    mon1->m_name = "MON-1";
    mon1->m_lcdLegend = "MON  \r\n1";
    mon1->m_printedLegend = "MON\r\n1";
    mon1->m_levelEnable = {1, 1, 0, 0, 0, 0, 0, 0};
    mon1->m_divisionOutputs[0] = {1, 1, 1, 1, 1, 0, 0, 0};
    mon1->m_divisionOutputs[1] = {1, 11, 21, 0, 0, 0, 0, 0};
    mon1->m_routeBars[0] = {2}; // CAM-2
    mon1->m_controllerDefinition = "GROUP1";
    CDestination* mon2 = doc.AddDestination();
    mon2->m_name = "MONITOR-2"; // longer than a new name may be
    mon2->m_lcdLegend = "MON  \r\n2";
    mon2->m_printedLegend = "MON\r\n2\r\n"; // an empty last line
    mon2->m_description = "wall";
    mon2->m_levelEnable = {0, 0, 0, 1, 0, 0, 0, 0};
    mon2->m_divisionOutputs[0] = {2, 2, 2, 2, 2, 0, 0, 0}; // off on VIDEO, its numbers kept
    mon2->m_divisionOutputs[3][0] = 2;

    const float g = doc.GetRouterVersion();
    auto crosspoint = [g](int levels, int destination, int source) {
        CCrosspoint x;
        x.SetLevels(static_cast<uint8_t>(levels));
        x.SetDestination(destination, g);
        x.SetSource(source, g);
        return x.GetValue();
    };
    CXpt* mapping = doc.AddRouteMapping();
    mapping->m_level = 1;
    mapping->m_source = 1;
    mapping->m_description = "Swap,,,,2,1";
    mapping->m_crosspoints = {crosspoint(2, 1, 2), crosspoint(8, 0, 0)};
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "Morning";
    salvo->m_description = "daily";
    salvo->m_firstTriggers = 1;
    salvo->m_crosspoints = {crosspoint(1, 1, 0), crosspoint(3, 0, 2)};
    while (doc.Inputs().size() < 8)
        doc.AppendEmptyInputSlot();
    CInput* input = doc.CreateInputAt(4);
    input->m_number = 5;
    input->m_levelNames = {"a", "b", "", "d", "e", "f", "g", "h"};
    CTieLine* tie = doc.AddTieLine();
    tie->m_name = "TIE1";
    tie->m_destinationLevel = 1;
    tie->m_pairCount = 1;
    tie->m_pairs[0] = {12, 9};
}

// Special route mappings in every form the file carries: without crosspoints (one with a comma in its name), with
// trigger ends their description does not hold (no marker: none at all; "-1": no source end; both -1 after the
// marker), and with ends past both tables, as an older file or an uploaded setup holds them. All share one trigger, so
// they overlap: given back as the document holds them, they are still taken.
void AddMappingsInEveryForm(CDaventorDoc& doc)
{
    const float g = doc.GetRouterVersion();
    CCrosspoint x;
    x.SetLevels(4);
    x.SetDestination(1, g);
    x.SetSource(2, g);
    for (const auto& [description, crosspoints] : {std::pair{"Lone, spare,,,,2,1", false},
                                                   {"", false},
                                                   {"Plain", true},
                                                   {"Half,,,,-1,1", true},
                                                   {"X,,,,-1,-1", true},
                                                   {"Far,,,,5,40", true}}) {
        CXpt* mapping = doc.AddRouteMapping();
        mapping->m_level = 2;
        mapping->m_destination = 0;
        mapping->m_source = 1;
        mapping->m_description = description;
        if (crosspoints) mapping->m_crosspoints = {x.GetValue()};
    }
}

} // namespace

// Reading back an unchanged export changes no byte: neither what the file carries in another form (a flattened
// LCD legend, a printed legend of four lines or an empty last line, an empty LCD legend, a description holding a
// comma, a name the checks would refuse as a new one) nor what it does not carry (a level that is not enabled,
// the numbers of a level a record is off on, the further divisions of a level that is not complex, route bars,
// group links, tie-lines).
TEST(NamesCsv, AnUnchangedExportReadBackKeepsEveryByte)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    for (const compile::csv::ExportSelection& selection : {compile::csv::ReadExportSelection(), kAll}) {
        CDaventorDoc doc;
        FillAsEditorsLeaveIt(doc);
        AddMappingsInEveryForm(doc);
        const float g = doc.GetRouterVersion();
        CCrosspoint x;
        x.SetLevels(4);
        x.SetDestination(1, g);
        x.SetSource(2, g);
        // Salvos past the 33rd, one without crosspoints (its trigger flag set) amid them, one with more crosspoints
        // than a thousand lines, and the salvo to fire naming the last: a salvo that did not come back in its place
        // would move the later ones up and be asked about.
        for (int n = 2; n <= 40; ++n) {
            CSalvo* salvo = doc.AddSalvo();
            salvo->m_name = "S" + std::to_string(n);
            salvo->m_description = n % 2 ? "odd" : "";
            salvo->m_firstTriggers = n == 20 || n % 3 == 0;
            if (n != 20) salvo->m_crosspoints.assign(n == 30 ? 1100 : static_cast<size_t>(n % 4 + 1), x.GetValue());
        }
        doc.SetSalvoToFire(40);
        const std::string before = Saved(doc, dir);
        const std::string file = compile::csv::ExportNamesText(doc, selection);
        if (selection.salvos) {
            EXPECT_NE(file.find("\nSALVO,20,,,,1,S20,\nSALVO,21,"), std::string::npos) << file;
        }
        daventor_test::ScriptedPrompter prompts; // nothing is asked
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, file);
        EXPECT_EQ(r.errors, 0) << r.log;
        EXPECT_EQ(r.sources, 3);
        EXPECT_EQ(r.destinations, 2);
        EXPECT_EQ(r.salvos, selection.salvos ? 40 : 0);
        EXPECT_TRUE(prompts.Texts().empty());
        EXPECT_EQ(Saved(doc, dir), before);
    }
}

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string WithField(const std::string& line, size_t index, const std::string& value)
{
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (fields.size() <= index) fields.resize(index + 1);
    fields[index] = value;
    std::string out;
    for (size_t k = 0; k < fields.size(); ++k)
        out += (k > 0 ? "," : "") + fields[k];
    return out;
}

// 12 sources and 24 destinations on Fill's levels, and six special route mappings, none overlapping another, each
// with two crosspoints: AA triggered by DST2 to DST4, BB, CC by DST24 with its end at 40 as an older file or an
// uploaded setup holds it, DD, EE and FF (on another level).
void FillRoutes(CDaventorDoc& doc)
{
    AddLevels(doc);
    for (int n = 1; n <= 12; ++n)
        doc.AddSource()->m_name = "SRC" + std::to_string(n);
    for (int n = 1; n <= 24; ++n)
        doc.AddDestination()->m_name = "DST" + std::to_string(n);
    const float g = doc.GetRouterVersion();
    struct Mapping
    {
        int level, destination, source;
        const char* description;
    };
    for (const Mapping& m :
         {Mapping{1, 1, 2, "AA,,,,-1,3"}, Mapping{1, 5, 2, "BB,,,,4,6"}, Mapping{1, 23, 2, "CC,,,,-1,40"},
          Mapping{1, 8, 2, "DD"}, Mapping{1, 10, 0, "EE,,,,1,12"}, Mapping{2, 14, 5, "FF"}}) {
        CXpt* mapping = doc.AddRouteMapping();
        mapping->m_level = m.level;
        mapping->m_destination = m.destination;
        mapping->m_source = m.source;
        mapping->m_description = m.description;
        for (int k = 0; k < 2; ++k) {
            CCrosspoint x;
            x.SetLevels(2);
            x.SetDestination(std::min(m.destination + k, 23) - (m.destination == 23 ? 1 - k : 0), g);
            x.SetSource(k + 5, g);
            mapping->m_crosspoints.push_back(x.GetValue());
        }
    }
}

// Each mapping as its description and crosspoints.
std::vector<std::string> MappingTexts(const CDaventorDoc& doc)
{
    std::vector<std::string> out;
    for (const auto& mapping : doc.RouteMappings())
        out.push_back(WithCrosspoints(mapping->m_description, mapping->m_crosspoints, doc.GetRouterVersion()));
    return out;
}

const compile::csv::ExportSelection kNamesAndRoutes{true, true, true, false, false};

// The mapping's trigger destination and its first crosspoint's destination moved to `row`.
void PastTheTable(CDaventorDoc& doc, size_t mapping, int row)
{
    CXpt& m = *doc.RouteMappings()[mapping];
    m.m_destination = row;
    CCrosspoint x(m.m_crosspoints[0]);
    x.SetDestination(row, doc.GetRouterVersion());
    m.m_crosspoints[0] = x.GetValue();
}

// Puts a mapping's further crosspoint on the destination row `row`.
void FurtherPastTheTable(CDaventorDoc& doc, size_t mapping, int row)
{
    CXpt& m = *doc.RouteMappings()[mapping];
    CCrosspoint x(m.m_crosspoints.at(1));
    x.SetDestination(row, doc.GetRouterVersion());
    m.m_crosspoints[1] = x.GetValue();
}

} // namespace

// The file's special route mapping lines have no number of their own and are taken as one block: they replace the
// document's mappings only when every mapping line and first crosspoint is accepted and no two mappings overlap as the
// Special Route Mapping list's OK would refuse them, unless both are the document's own. Otherwise the document keeps
// its mappings byte for byte, and the log names each refused line and says the file's mappings were not imported. A
// mapping line that gives back one of the document's mappings whole is taken as it is, whatever it holds; a trigger
// end past the table is taken when the document holds a mapping of that trigger with that end, wherever it stands.
// Given back with a table the file grows to reach them, such rows stay past the table; so does a further crosspoint
// given back as the mapping holds it. A refused further crosspoint is dropped alone.
TEST(NamesCsv, TheFilesSpecialRouteMappingsAreTakenWholeOrNotAtAll)
{
    const std::string kept = "The file's special route mappings were not imported: the document keeps its own.\n";
    using LineList = std::vector<std::string>;
    // The mapping lines of the export are 42 (AA) to 53, each mapping's first line and its one crosspoint line.
    auto at = [](auto& lines, const std::string& start) {
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        EXPECT_NE(found, lines.end()) << start;
        return found;
    };
    auto mapping = [&](auto& lines, char name) { return at(lines, "SRM,") + 2 * (name - 'A'); };
    std::string grown;
    for (int n = 25; n <= 50; ++n)
        grown += "DST,DST" + std::to_string(n) + ",,\n";
    struct Case
    {
        std::string what;
        std::function<void(LineList&)> edit;
        std::string log;
        // What the import makes of the document's mappings (as MappingTexts gives them); none: the document keeps its
        // mappings, and every other byte.
        std::function<void(LineList&)> expected;
        std::function<void(CDaventorDoc&)> prepare = {};
    };
    const Case cases[] = {
        {"unchanged", [](LineList&) {}, "", {}},
        {"a new mapping line refused before the document's",
         [&](LineList& l) { l.insert(at(l, "SRM,"), "SRM,1,99999,,2,,2,1,5,NEW"); },
         "ERROR 1:\nLine 42 contained an invalid destination start number\n" + kept,
         {}},
        {"a new mapping refused for its first crosspoint",
         [&](LineList& l) { l.insert(mapping(l, 'G'), "SRM,1,1,1,10,10,1,x,6,OND2"); },
         "ERROR 1:\nLine 54 contained an invalid Special Route destination number\n" + kept,
         {}},
        {"CC's first crosspoint refused: not taken without it",
         [&](LineList& l) { *mapping(l, 'C') = "SRM,1,23,40,2,,2,x,5,CC"; },
         "ERROR 1:\nLine 46 contained an invalid Special Route destination number\n"
         "ERROR 2:\nLine 47 was refused with its special route mapping\n" +
             kept,
         {}},
        {"CC's level refused",
         [&](LineList& l) { *mapping(l, 'C') = "SRM,300,23,40,2,,2,22,5,CC"; },
         "ERROR 1:\nLine 46 contained an invalid level number\n"
         "ERROR 2:\nLine 47 was refused with its special route mapping\n" +
             kept,
         {}},
        {"CC's end past the table, not the document's",
         [&](LineList& l) { *mapping(l, 'C') = "SRM,1,23,41,2,,2,22,5,CC"; },
         "ERROR 1:\nLine 46 contained an invalid destination end number\n"
         "ERROR 2:\nLine 47 was refused with its special route mapping\n" +
             kept,
         {}},
        {"AA deleted: CC's end past the table is still the document's",
         [&](LineList& l) { l.erase(mapping(l, 'A'), mapping(l, 'B')); }, "", [](LineList& m) { m.erase(m.begin()); }},
        {"AA doubled: it overlaps itself",
         [&](LineList& l) {
             const LineList aa(mapping(l, 'A'), mapping(l, 'B'));
             l.insert(mapping(l, 'B'), aa.begin(), aa.end());
         },
         "ERROR 1:\nLine 44 contained a special route mapping that overlaps the one on line 42\n" + kept,
         {}},
        {"CC doubled",
         [&](LineList& l) {
             const LineList cc(mapping(l, 'C'), mapping(l, 'D'));
             l.insert(mapping(l, 'D'), cc.begin(), cc.end());
         },
         "ERROR 1:\nLine 48 contained a special route mapping that overlaps the one on line 46\n" + kept,
         {}},
        {"back to front",
         [&](LineList& l) {
             LineList reversed;
             for (char name = 'F'; name >= 'A'; --name)
                 reversed.insert(reversed.end(), mapping(l, name), mapping(l, name) + 2);
             std::copy(reversed.begin(), reversed.end(), mapping(l, 'A'));
         },
         "", [](LineList& m) { std::reverse(m.begin(), m.end()); }},
        {"a new mapping", [&](LineList& l) { l.insert(mapping(l, 'G'), "SRM,4,0,,0,,4,0,0,NEW"); }, "",
         [](LineList& m) { m.push_back("NEW 0<-0"); }},
        {"BB moved onto AA's trigger",
         [&](LineList& l) { *mapping(l, 'B') = "SRM,1,2,6,2,4,2,5,5,BB"; },
         "ERROR 1:\nLine 44 contained a special route mapping that overlaps the one on line 42\n" + kept,
         {}},
        {"AA's further crosspoint refused: dropped alone",
         [&](LineList& l) { *(mapping(l, 'A') + 1) = "SRM,,,,,,2,99,6"; },
         "ERROR 1:\nLine 43 contained an invalid Special Route destination number\n",
         [](LineList& m) { m[0] = "AA,,,,-1,3 1<-5"; }},
        {"a crosspoint line before the mappings: dropped alone",
         [&](LineList& l) { l.insert(at(l, "SRM,"), "SRM,,,,,,2,1,1"); },
         "ERROR 1:\nLine 42 could not read a Level,Source and Destination\n",
         {}},
        {"the table grown to 50 destinations", [&](LineList& l) { l.insert(at(l, ";SRM, Trigger"), grown); }, "",
         [](LineList& m) { m[2].replace(0, m[2].find(' '), "CC,,,,-1,66"); }},
        {"the document's own overlapping mappings given back",
         [](LineList&) {},
         "",
         {},
         [](CDaventorDoc& d) { d.RouteMappings()[1]->m_destination = 2; }},
        {"the document's own overlapping mappings, another renamed", [&](LineList& l) { *mapping(l, 'F') += "2"; }, "",
         [](LineList& m) { m[5].insert(2, "2"); }, [](CDaventorDoc& d) { d.RouteMappings()[1]->m_destination = 2; }},
        {"the document's own overlapping mappings, a new one overlapping them",
         [&](LineList& l) { l.insert(mapping(l, 'G'), "SRM,1,2,,2,,2,1,5,NEW"); },
         "ERROR 1:\nLine 54 contained a special route mapping that overlaps the one on line 42\n" + kept,
         {},
         [](CDaventorDoc& d) { d.RouteMappings()[1]->m_destination = 2; }},
        {"DD's trigger and first crosspoint past the table, EE renamed", [&](LineList& l) { *mapping(l, 'E') += "2"; },
         "", [](LineList& m) { m[4].insert(2, "2"); }, [](CDaventorDoc& d) { PastTheTable(d, 3, 30); }},
        {"DD's trigger and first crosspoint past the table, which the file grows to reach",
         [&](LineList& l) { l.insert(at(l, ";SRM, Trigger"), grown); }, "",
         [](LineList& m) {
             m[2].replace(0, m[2].find(' '), "CC,,,,-1,66");
             m[3] = "DD 56<-5 9<-6";
         },
         [](CDaventorDoc& d) { PastTheTable(d, 3, 30); }},
        {"DD's further crosspoint past the table too, EE renamed", [&](LineList& l) { *mapping(l, 'E') += "2"; }, "",
         [](LineList& m) { m[4].insert(2, "2"); },
         [](CDaventorDoc& d) {
             PastTheTable(d, 3, 30);
             FurtherPastTheTable(d, 3, 31);
         }},
        {"DD's further crosspoint past the table too, which the file grows to reach",
         [&](LineList& l) { l.insert(at(l, ";SRM, Trigger"), grown); }, "",
         [](LineList& m) {
             m[2].replace(0, m[2].find(' '), "CC,,,,-1,66");
             m[3] = "DD 56<-5 57<-6";
         },
         [](CDaventorDoc& d) {
             PastTheTable(d, 3, 30);
             FurtherPastTheTable(d, 3, 31);
         }},
    };
    daventor_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        FillRoutes(doc);
        if (c.prepare) c.prepare(doc);
        const std::string before = Saved(doc, dir);
        LineList expected = MappingTexts(doc);
        LineList lines = Lines(compile::csv::ExportNamesText(doc, kNamesAndRoutes));
        ASSERT_EQ(*mapping(lines, 'A'), "SRM,1,1,3,2,,2,1,5,AA");
        ASSERT_EQ(*mapping(lines, 'C'), "SRM,1,23,40,2,,2,22,5,CC");
        c.edit(lines);
        std::string file;
        for (const std::string& line : lines)
            file += line + "\n";
        daventor_test::ScriptedPrompter prompts; // nothing is asked
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, file);
        EXPECT_EQ(r.log, c.log);
        if (!c.expected) {
            EXPECT_EQ(Saved(doc, dir), before);
            continue;
        }
        c.expected(expected);
        EXPECT_EQ(MappingTexts(doc), expected);
        EXPECT_EQ(r.specialRoutes, static_cast<int>(expected.size()));
    }
}

// A number no record can keep through a save (a destination's beyond 2048, other than 4000 and 4001; a source's
// from 4000) is refused and logged like any other number out of range, and the record keeps its own.
TEST(NamesCsv, ANumberNoRecordCanKeepIsRefusedAndLogged)
{
    const std::pair<const char*, const char*> cases[][2] = {
        {{"SRC,CAM-1,3,", "SRC,CAM-1,99999,"},
         {"contained an invalid input number \n", "The level 'VIDEO' division '1' input number '99999' was outside "
                                                  "the range 1-10\n"}},
        {{"DST,MON-1,1,", "DST,MON-1,3000,"},
         {"contained an invalid output number \n", "The level 'VIDEO' division '1' output number '3000' was outside "
                                                   "the range 1-10\n"}},
    };
    daventor_test::TempDir dir;
    for (const auto& [edit, log] : cases) {
        SCOPED_TRACE(edit.second);
        CDaventorDoc doc;
        FillAsEditorsLeaveIt(doc);
        const std::string before = Saved(doc, dir);
        std::string file = compile::csv::ExportNamesText(doc, compile::csv::ReadExportSelection());
        const size_t at = file.find(edit.first);
        ASSERT_NE(at, std::string::npos) << file;
        file.replace(at, std::string(edit.first).size(), edit.second);
        daventor_test::ScriptedPrompter prompts;
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, file);
        EXPECT_EQ(r.errors, 1);
        EXPECT_NE(r.log.find(std::string(log.first) + log.second), std::string::npos) << r.log;
        EXPECT_EQ(Saved(doc, dir), before);
    }
}

// When the file changes both tables, a holder that loses references of both is named on a line for each table,
// the two lines together.
TEST(NamesCsv, AQuestionOverBothTablesSaysWhichTableEachLineIsAbout)
{
    CDaventorDoc doc;
    Fill(doc);
    std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
    for (const char* line : {"SRC,VTR,", "DST,MON1,"}) {
        const size_t at = file.find(line);
        ASSERT_NE(at, std::string::npos) << file;
        file.erase(at, file.find('\n', at) + 1 - at);
    }
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("These refer to sources and destinations that are no longer in their tables:\n"
                   "  Salvo Morning (sources) loses 1 crosspoint (of 2)\n"
                   "  Salvo Morning (destinations) loses 2 crosspoints (of 2)\n"
                   "  Special route mapping Swap (sources) loses 1 trigger row, 2 crosspoints (of 2 trigger rows, 2 "
                   "crosspoints)\n"
                   "  Special route mapping Swap (destinations) loses 1 trigger row, 2 crosspoints (of 2 trigger "
                   "rows, 2 crosspoints)\n"
                   "\nOK removes those references; Cancel leaves the document as it was.",
                   fw::Answer::Cancel);
    EXPECT_TRUE(compile::csv::ImportNamesText(doc, file).cancelled);
    EXPECT_EQ(doc.Sources().size(), 3u);
}

// What the spreadsheet changes reaches the record; the record keeps the rest, and the export it was changed from,
// read back, gives the document back byte for byte (as far as that file carries what was changed).
TEST(NamesCsv, AChangeInTheFileReachesItsRecordAndTheOriginalFileUndoesIt)
{
    struct Case
    {
        const char* what;
        std::string from, to; // in the export's text
        int errors;
        std::function<void(const CDaventorDoc&)> check;
        bool undone = true; // false: the original file cannot carry what the record had before
    };
    const Case cases[] = {
        {"renamed: the record keeps what the file does not carry", "SRC,CAM-1,", "SRC,CAM-9,", 0,
         [](const CDaventorDoc& d) {
             const CSource& s = *d.Sources()[0];
             EXPECT_EQ(s.m_name, "CAM-9");
             EXPECT_EQ(s.m_lcdLegend, " CAM\r\n  1");
             EXPECT_EQ(s.m_divisionInputs[2][0], 7);
             EXPECT_EQ(s.m_levelEnable[2], 1);
             EXPECT_EQ(s.m_divisionInputs[3][0], 4);
         }},
        {"LCD legend", "MON  1,", "DESKMONITOR,", 0,
         [](const CDaventorDoc& d) { EXPECT_EQ(d.Destinations()[0]->m_lcdLegend, "DESKM\r\nONITO"); }},
        {"printed legend", "CAM   1,CAM,1,,", "CAM   1,CAM,ONE,,", 0,
         [](const CDaventorDoc& d) { EXPECT_EQ(d.Sources()[0]->m_printedLegend, "CAM\r\nONE"); }},
        {"description", ",wall\n", ",floor\n", 0,
         [](const CDaventorDoc& d) { EXPECT_EQ(d.Destinations()[1]->m_description, "floor"); }},
        {"number on a level that is not complex: every division it spans", "SRC,CAM-1,3,", "SRC,CAM-1,5,", 0,
         [](const CDaventorDoc& d) {
             EXPECT_EQ(d.Sources()[0]->m_divisionInputs[0], (std::array<int32_t, 8>{5, 5, 3, 3, 3, 0, 0, 0}));
         }},
        {"number of a complex level's further division", "SRC,CAM-1,3,3,13,23,", "SRC,CAM-1,3,3,14,23,", 0,
         [](const CDaventorDoc& d) {
             EXPECT_EQ(d.Sources()[0]->m_divisionInputs[1], (std::array<int32_t, 8>{3, 14, 23, 0, 0, 0, 0, 0}));
         }},
        {"level emptied: off, its numbers kept", "SRC,CAM-1,3,", "SRC,CAM-1,,", 0,
         [](const CDaventorDoc& d) {
             EXPECT_EQ(d.Sources()[0]->m_levelEnable[0], 0);
             EXPECT_EQ(d.Sources()[0]->m_divisionInputs[0][0], 3);
         }},
        {"level filled in: on with the number", "DST,MONITOR-2,,", "DST,MONITOR-2,12,", 0,
         [](const CDaventorDoc& d) {
             EXPECT_EQ(d.Destinations()[1]->m_levelEnable[0], 1);
             EXPECT_EQ(d.Destinations()[1]->m_divisionOutputs[0][0], 12);
             EXPECT_EQ(d.Destinations()[1]->m_divisionOutputs[0][1], 12);
         },
         false}, // emptied again it is off, its numbers those it was given
        {"number out of range: dropped, the record keeps its own", "SRC,CAM-1,3,", "SRC,CAM-1,25,", 1,
         [](const CDaventorDoc& d) { EXPECT_EQ(d.Sources()[0]->m_divisionInputs[0][0], 3); }},
    };
    daventor_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc doc;
        FillAsEditorsLeaveIt(doc);
        const std::string before = Saved(doc, dir);
        const std::string file = compile::csv::ExportNamesText(doc, kAll);
        const size_t at = file.find(c.from);
        ASSERT_NE(at, std::string::npos) << file;
        const std::string changed = std::string(file).replace(at, c.from.size(), c.to);
        daventor_test::ScriptedPrompter prompts;
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, changed);
        EXPECT_EQ(r.errors, c.errors) << r.log;
        ASSERT_EQ(doc.Sources().size(), 3u);
        ASSERT_EQ(doc.Destinations().size(), 2u);
        c.check(doc);
        EXPECT_EQ(compile::csv::ImportNamesText(doc, file).errors, 0);
        if (c.undone) {
            EXPECT_EQ(Saved(doc, dir), before);
        }
    }
}

// Refusing a source, destination or salvo line is the same as the file carrying the document's own record there; a
// salvo line refused for its number, the last one included, keeps the document's salvo at its place, and a salvo
// number given twice keeps the document's salvo of that number, whichever lines give it. The special route mapping
// lines are one block: refusing any mapping line or first crosspoint, doubling a mapping line or putting a refused
// mapping line before them keeps the document's mappings as they are; deleting a mapping line takes the file's other
// mappings, and a refused further crosspoint line drops that crosspoint alone. A refused line put before each block
// keeps nothing of its own and adds nothing. Each is checked on a full export whose every record is changed, against
// the document imported from that file with the refused record's lines as the document exports them, or with what the
// rule says. The document's own mappings refuse no change: neither their overlapping one another nor a crosspoint past
// the table.
TEST(NamesCsv, ARefusedLineIsTheDocumentsOwnRecord)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    auto fill = [](CDaventorDoc& doc) {
        FillAsEditorsLeaveIt(doc);
        AddMappingsInEveryForm(doc);
        // Each mapping on a level of its own, so that the file's mappings, each changed, overlap only when doubled.
        for (size_t k = 0; k < doc.RouteMappings().size(); ++k)
            doc.RouteMappings()[k]->m_level = 1 << k;
        const float g = doc.GetRouterVersion();
        for (int n = 2; n <= 4; ++n) {
            CSalvo* salvo = doc.AddSalvo();
            salvo->m_name = "S" + std::to_string(n);
            salvo->m_firstTriggers = n == 3;
            if (n == 3) continue; // one without crosspoints
            for (int k = 0; k < n; ++k) {
                CCrosspoint x;
                x.SetLevels(1);
                x.SetDestination(k % 2, g);
                x.SetSource(k % 3, g);
                salvo->m_crosspoints.push_back(x.GetValue());
            }
        }
    };
    CDaventorDoc original;
    fill(original);
    const std::vector<std::string> exported = Lines(compile::csv::ExportNamesText(original, kAll));
    auto isContinuation = [](const std::string& line) {
        return line.rfind("SRM,,,,,,", 0) == 0 || line.rfind("SALVO,,", 0) == 0;
    };
    auto kindOf = [&](const std::string& line) -> std::string {
        for (const char* kind : {"SRC,", "DST,", "SRM,", "SALVO,"})
            if (line.rfind(kind, 0) == 0 && !isContinuation(line)) return kind;
        return {};
    };
    // Each record: its kind, its lines [first, end) and its place among the records of its kind.
    struct Record
    {
        std::string kind;
        size_t first, end, place;
    };
    std::vector<Record> records;
    std::map<std::string, size_t> places;
    for (size_t i = 0; i < exported.size(); ++i) {
        const std::string kind = kindOf(exported[i]);
        if (kind.empty()) continue;
        size_t end = i + 1;
        while (end < exported.size() && isContinuation(exported[end]))
            ++end;
        records.push_back({kind, i, end, places[kind]++});
    }
    EXPECT_EQ(places, (std::map<std::string, size_t>{{"SRC,", 3}, {"DST,", 2}, {"SRM,", 7}, {"SALVO,", 4}}));
    // Each record changed in its last field (a description, a mapping's name); a mapping line that ends before its
    // name keeps its form.
    std::vector<std::string> changed = exported;
    for (std::string& line : changed)
        if (!kindOf(line).empty() && (kindOf(line) != "SRM," || std::count(line.begin(), line.end(), ',') >= 9))
            line += "+";
    // The changed file with the lines of the records that `pick` picks as the document exports them.
    auto restored = [&](const std::function<bool(const Record&)>& pick) {
        std::vector<std::string> lines = changed;
        for (const Record& record : records)
            if (pick(record))
                std::copy(exported.begin() + record.first, exported.begin() + record.end, lines.begin() + record.first);
        return lines;
    };
    auto imported = [&](const std::vector<std::string>& lines, bool refused,
                        const std::function<void(CDaventorDoc&)>& then = {}) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        CDaventorDoc doc;
        fill(doc);
        daventor_test::ScriptedPrompter prompts; // nothing is asked
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
        EXPECT_EQ(r.errors > 0, refused) << r.log;
        if (then) then(doc);
        return Saved(doc, dir);
    };
    auto without = [](std::vector<std::string> lines, size_t first, size_t end) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        return lines;
    };
    using Refusal = std::function<std::string(const std::string&)>;
    auto field = [](size_t index, std::string value) -> Refusal {
        return [index, value](const std::string& l) { return WithField(l, index, value); };
    };
    const std::map<std::string, std::vector<Refusal>> refusals = {
        {"SRC,", {field(1, "BAD NAME"), [](const std::string& l) { return l.substr(0, l.find(',', 4)); }}},
        // Level, destination start, a destination end past the table, the first crosspoint's destination.
        {"SRM,", {field(1, "300"), field(2, "99999"), field(3, "99"), field(7, "x")}},
        // Trigger, destination, and the number: none, past the list's limit, not a number.
        {"SALVO,", {field(5, "2"), field(3, "0"), field(1, "0"), field(1, "99999"), field(1, "x")}},
        {"DST,", {field(1, "BAD NAME"), [](const std::string& l) { return l.substr(0, l.find(',', 4)); }}},
    };
    // The document's mappings, kept whole.
    const std::string mappingsKept = imported(restored([](const Record& r) { return r.kind == "SRM,"; }), false);
    for (const Record& record : records) {
        SCOPED_TRACE(exported[record.first]);
        std::vector<std::string> file;
        if (record.kind == "SRM,") {
            for (const Refusal& refuse : refusals.at(record.kind)) {
                file = changed;
                file[record.first] = refuse(changed[record.first]);
                SCOPED_TRACE(file[record.first]);
                EXPECT_EQ(imported(file, true), mappingsKept);
            }
            // Doubled, the mapping overlaps itself.
            file = changed;
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(record.end),
                        changed.begin() + static_cast<std::ptrdiff_t>(record.first),
                        changed.begin() + static_cast<std::ptrdiff_t>(record.end));
            EXPECT_EQ(imported(file, true), mappingsKept);
            // Deleted, the file's other mappings are taken.
            EXPECT_EQ(imported(without(changed, record.first, record.end), false),
                      imported(changed, false, [&](CDaventorDoc& doc) {
                          doc.RouteMappings().erase(doc.RouteMappings().begin() +
                                                    static_cast<std::ptrdiff_t>(record.place));
                      }));
            for (size_t k = record.first + 1; k < record.end; ++k) {
                file = changed;
                file[k] = WithField(changed[k], 7, "x");
                SCOPED_TRACE(file[k]);
                EXPECT_EQ(imported(file, true), imported(without(changed, k, k + 1), false));
            }
            continue;
        }
        const std::string expected =
            imported(restored([&](const Record& r) { return r.first == record.first; }), false);
        for (const Refusal& refuse : refusals.at(record.kind)) {
            file = changed;
            file[record.first] = refuse(changed[record.first]);
            SCOPED_TRACE(file[record.first]);
            EXPECT_EQ(imported(file, true), expected);
        }
        if (record.kind != "SALVO,") continue;
        // Its first line doubled: the second is no further salvo, nor does it take the crosspoint lines.
        file = changed;
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(record.first) + 1, changed[record.first]);
        EXPECT_EQ(imported(file, true), expected);
        // The number of the salvo before it: that one is the document's too.
        if (record.place > 0) {
            file = changed;
            file[record.first] = WithField(changed[record.first], 1, std::to_string(record.place));
            SCOPED_TRACE(file[record.first]);
            EXPECT_EQ(imported(file, true), imported(restored([&](const Record& r) {
                                                         return r.first == record.first ||
                                                                (r.kind == "SALVO," && r.place + 1 == record.place);
                                                     }),
                                                     false));
        }
    }
    // A refused line before each block.
    const std::string changedImport = imported(changed, false);
    struct Before
    {
        const char* line;
        std::string expected;
    };
    const std::vector<std::pair<std::string, Before>> before = {
        {"SRC,", {"SRC,BAD NAME,1", changedImport}},
        {"DST,", {"DST,BAD NAME,1", changedImport}},
        {"SRM,", {"SRM,1,99999,,0,,1,0,0,NEW", mappingsKept}},
        {"SALVO,", {"SALVO,x,1,1,1,0,NEW,", changedImport}},
        // Its number is the first salvo's, which is then the document's.
        {"SALVO,",
         {"SALVO,1,x,1,1,0,NEW,",
          imported(restored([](const Record& r) { return r.kind == "SALVO," && r.place == 0; }), false)}},
    };
    auto firstOf = [&](const std::string& kind) {
        return *std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.kind == kind; });
    };
    for (const auto& [kind, refused] : before) {
        SCOPED_TRACE(refused.line);
        std::vector<std::string> file = changed;
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(firstOf(kind).first), refused.line);
        EXPECT_EQ(imported(file, true), refused.expected);
    }
    {
        SCOPED_TRACE("the salvo block pasted twice");
        const auto first = static_cast<std::ptrdiff_t>(firstOf("SALVO,").first);
        const auto end = static_cast<std::ptrdiff_t>(records.back().end);
        std::vector<std::string> file = changed;
        file.insert(file.begin() + end, changed.begin() + first, changed.begin() + end);
        EXPECT_EQ(imported(file, true), imported(restored([](const Record& r) { return r.kind == "SALVO,"; }), false));
    }

    // The document's mappings as it holds them, changed by `prepare`, and the export of that document read back with
    // `edit` made to its lines, against the document with `change` made to it.
    using Change = std::function<void(CDaventorDoc&)>;
    auto readBack = [&](const Change& prepare, const std::function<void(std::vector<std::string>&)>& edit) {
        CDaventorDoc doc;
        fill(doc);
        prepare(doc);
        std::vector<std::string> lines = Lines(compile::csv::ExportNamesText(doc, kAll));
        edit(lines);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        daventor_test::ScriptedPrompter prompts; // nothing is asked
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(doc, text);
        EXPECT_EQ(r.errors, 0) << r.log;
        return Saved(doc, dir);
    };
    auto made = [&](const Change& prepare, const Change& change) {
        CDaventorDoc doc;
        fill(doc);
        prepare(doc);
        change(doc);
        return Saved(doc, dir);
    };
    {
        SCOPED_TRACE("a new mapping beside the document's own, which overlap one another");
        const Change overlapping = [](CDaventorDoc& doc) {
            for (const auto& mapping : doc.RouteMappings())
                mapping->m_level = 2;
        };
        EXPECT_EQ(readBack(overlapping,
                           [](std::vector<std::string>& lines) {
                               const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
                                   return l.rfind("SRM,", 0) == 0;
                               });
                               lines.insert(last.base(), "SRM,1,0,,0,,1,0,0,NEW");
                           }),
                  made(overlapping, [](CDaventorDoc& doc) {
                      CXpt* mapping = doc.AddRouteMapping();
                      mapping->m_level = 1;
                      mapping->m_description = "NEW";
                      CCrosspoint x;
                      x.SetLevels(1);
                      mapping->m_crosspoints = {x.GetValue()};
                  }));
    }
    {
        SCOPED_TRACE("a mapping changed beside the document's own with a crosspoint past the table");
        const Change pastTheTable = [](CDaventorDoc& doc) {
            CCrosspoint x(doc.RouteMappings()[0]->m_crosspoints[0]);
            x.SetDestination(50, doc.GetRouterVersion());
            doc.RouteMappings()[0]->m_crosspoints[0] = x.GetValue();
        };
        EXPECT_EQ(readBack(pastTheTable,
                           [](std::vector<std::string>& lines) {
                               for (std::string& line : lines)
                                   if (line.rfind("SRM,", 0) == 0 && line.size() > 6 &&
                                       line.compare(line.size() - 6, 6, ",Plain") == 0)
                                       line += "+";
                           }),
                  made(pastTheTable, [](CDaventorDoc& doc) {
                      for (const auto& mapping : doc.RouteMappings())
                          if (mapping->m_description == "Plain") mapping->m_description = "Plain+";
                  }));
    }
}
