// The assembler listing: golden listings of an empty and a rich document, the listing's DB values assembled
// back into bytes against the image, and the save command.

#include "ImageTestSupport.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageWriter.h"
#include "compile/listing/AsmListing.h"
#include "framework/Profile.h"
#include "framework/Text.h"
#include "framework/Version.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

#define EXPECT_CONTAINS(text, part)                                                                                    \
    do {                                                                                                               \
        const std::string expectedPart = part;                                                                         \
        EXPECT_NE((text).find(expectedPart), std::string::npos) << "missing:\n" << expectedPart;                       \
    } while (0)

namespace {

// 2026-03-05 14:07:09 UTC, a Thursday.
constexpr std::time_t kCreated = 1772719629;

std::string Listing(CDaventorDoc& doc)
{
    setenv("TZ", "UTC", 1);
    tzset();
    std::string text;
    AsmListingOptions options;
    options.createdAt = kCreated;
    EXPECT_TRUE(BuildAsmListing(doc, text, PanelToskWriters{}, options));
    return text;
}

void SetDivision(CFrame& frame, int j, int level, int first, int last)
{
    FrameDivision& d = frame.m_divisions[size_t(j)];
    d.m_level = level;
    d.m_firstSource = d.m_firstDestination = d.m_firstInput = d.m_firstOutput = first;
    d.m_lastSource = d.m_lastDestination = d.m_lastInput = d.m_lastOutput = last;
}

// Something of every table: two-line notes, two levels with barring, a frame with two link addresses whose
// second division's level is compiled in the crosspoint table's phase 2, a left-over crosspoint mapping, route
// mappings, a 17-byte data table, nine salvos (one of seven words), an LCD panel (mnemonic table) and a
// parallel special interface.
void BuildRich(DocFixture& f)
{
    CDaventorDoc& doc = *f.doc;
    doc.m_author = "Ann";
    doc.m_notes = "First line\r\nSecond line";
    f.Level(0).m_name = "VIDEO";
    f.Level(0).m_lcdLegend = "VID";
    f.Level(1).m_name = "AUDIO";
    f.Level(0).m_enabled = f.Level(1).m_enabled = 1;

    CFrame& frame = *doc.AddFrame();
    frame.m_linkAddress = 3;
    frame.m_secondLinkAddress = 9;
    frame.m_typeCode = 20;
    frame.m_inputCount = frame.m_outputCount = 16;
    frame.m_partNumber = "XFRAME-A";
    frame.m_name = "MAIN";
    frame.m_description = "Main frame";
    frame.m_divisionCount = 2;
    SetDivision(frame, 0, 0, 1, 4);
    SetDivision(frame, 1, 1, 1, 4);
    doc.RebuildLevelFrameRefs();

    for (int i = 0; i < 3; ++i) {
        CSource& s = f.AddSource("SRC" + std::to_string(i));
        s.m_description = "source " + std::to_string(i);
        s.m_levelEnable = {1, 1};
        s.m_divisionInputs[0][0] = s.m_divisionInputs[1][0] = i + 1;
        CDestination& d = f.AddDestination("DST" + std::to_string(i));
        d.m_description = "dest " + std::to_string(i);
        d.m_levelEnable = {1, 1};
        d.m_divisionOutputs[0][0] = d.m_divisionOutputs[1][0] = i + 1;
        d.m_lcdLegend = "MON " + std::to_string(i);
    }
    f.Level(0).m_name = "VIDEO";
    doc.Destinations()[1]->m_routeBars[0] = {7, 1};
    doc.Destinations()[2]->m_routeBars[1] = {300};

    auto mapping = [&](bool route, int level, int d, int s, std::string description, std::vector<uint32_t> words) {
        CXpt* m = route ? doc.AddRouteMapping() : doc.AddCrosspointMapping();
        m->m_level = level;
        m->m_destination = d;
        m->m_source = s;
        m->m_description = std::move(description);
        m->m_crosspoints = std::move(words);
    };
    mapping(false, 1, 0, 1, "cut", {});                       // phase 2: not routed
    mapping(false, 0, 1, 0, "tie", {0x00FE0201, 0x00020301}); // placed in phase 3
    mapping(true, 0x03, 2, 1, "pair", {0x00010201});
    mapping(true, 0x01, 1, 0, "empty", {});

    doc.DataTables()[1]->m_description = "GPI";
    for (int k = 0; k < 17; ++k)
        doc.DataTables()[1]->m_bytes.push_back(static_cast<uint8_t>(k * 15));

    for (int i = 0; i < 9; ++i) {
        CSalvo* s = doc.AddSalvo();
        s->m_name = "SALVO " + std::to_string(i + 1);
        s->m_description = "fires " + std::to_string(i + 1);
        const int words = i == 0 ? 7 : 1;
        for (int w = 0; w < words; ++w)
            s->m_crosspoints.push_back(0x00000001u | (uint32_t(w % 3) << 8) | (uint32_t(i % 3) << 16));
    }

    CPanel* panel = doc.AddPanel();
    panel->address = 5;
    panel->model = "Kemrow";
    panel->name = "DESK";
    panel->description = "Desk panel";
    panel->frameUse = 29;
    panel->typeCode = 8;

    auto port = std::make_unique<CParallelPort>();
    port->m_linkAddress = 6;
    port->m_model = "GPIO-8";
    port->m_name = "GPIO";
    port->m_description = "Tally outputs";
    port->m_typeCode = 13;
    port->m_portPanel = {0, 3, 1, 1, 2, 2, 0, 0};
    port->m_portKeyType = {0, 1, 2, 3, 4, 5, 14, 20};
    port->m_pinMap[0][0] = -1;
    port->m_pinMap[0][1] = 0;
    port->m_pinMap[1][0] = 2;
    doc.AddSpecialInterface(std::move(port));

    // Devices in the listing forms of their own. They take no part in routing, so the tables above stay as they
    // are.
    f.sandbox.WriteProfile("[T10KEYS]\r\nVersion=3.10\r\n");
    auto device = [&](int type, int address, const char* part) -> CFrame& {
        CFrame& fr = *doc.AddFrame();
        fr.m_typeCode = type;
        fr.m_linkAddress = address;
        fr.m_partNumber = part;
        fr.m_name = part;
        fr.m_description = std::string("type ") + std::to_string(type);
        fr.m_divisionCount = 0;
        fr.m_bootSource = 3;
        return fr;
    };
    // Audio exceptions: a default gain for every channel, a delay pair, a clock rate, two cards, a mute on input 2.
    CFrame& audio = device(47, 10, "VELTO");
    auto adda = [](int type, int value, std::string name, int first = 0, int second = 0) {
        CAddaConfig e;
        e.m_type = type;
        e.m_value = value;
        e.m_name = std::move(name);
        if (first) e.m_inputRanges.push_back({first, second, ""});
        return e;
    };
    audio.m_audioExceptions = {adda(8, 0x400, "Defaults"),
                               adda(12, 0x1F4, ""),
                               adda(13, 0x20, ""),
                               adda(14, 3, ""),
                               adda(15, 1, ""),
                               adda(22, 0, ""),
                               adda(1, 1, "mute", 2, 2)};
    // An Ivrel local panel: three keys, a scroll range.
    CFrame& local = device(52, 11, "IVFRAME");
    local.m_localPanelType = 23;
    CPanel& lp = local.m_localPanel;
    lp.subpanelLevels[0] = 3;
    lp.keyType[0] = 20;
    lp.keyType[14] = 21;
    lp.keyType[28] = 9;
    lp.keyValue2[0] = 2;
    lp.keyValue2[14] = 1;
    lp.destinationScrollMax = 2;
    lp.sourceScrollMax = 2;
    // Tally keys in rows of 24 (the profile's version is not "4.00").
    CFrame& tally = device(10, 12, "T10KEYS");
    tally.m_localPanel.keyValue[0] = 5;
    tally.m_localPanel.keyValue[16] = 7;
    tally.m_localPanel.keyValue[24 + 23] = 9;
    tally.m_localPanel.subpanelLevels = {1, 2, 3, 4};

    auto classic = [&](const char* model, int type, int address) -> CPanel& {
        CPanel& p = *doc.AddPanel();
        p.model = model;
        p.typeCode = type;
        p.address = address;
        p.name = model;
        p.description = std::string(model) + " panel";
        p.subpanelLevels = {1, 2, 3, 4, 5, 6, 7, 8};
        p.subpanelDestination = {0, 1, 2, 0, 1, 2, 0, 1};
        return p;
    };
    // Jastel: key 7 keeps its legend as hex triplets (two bytes), key 8 a text and a second-press character.
    CPanel& jastel = classic("Jastel", 3, 20);
    jastel.keyType[6] = 34;
    jastel.keyText[6] = "0FF010";
    jastel.keyType[7] = 2;
    jastel.keyText[7] = "CAM 1";
    jastel.keyValue2[7] = 'A';
    // Tevrin of type code 20: all 44 keys, key 1 a hex-triplet key.
    CPanel& tevrin = classic("Tevrin", 20, 21);
    tevrin.keyType[0] = 37;
    tevrin.keyText[0] = "001002003";
    tevrin.keyType[13] = 5;
    tevrin.keyText[13] = "VTR";
    tevrin.keyValue2[13] = '7';
    // Ivrel: 29 keys listed, key numbers one up.
    CPanel& ivrel = classic("Ivrel", 23, 22);
    ivrel.keyType[0] = 20;
    ivrel.keyValue2[0] = 4;
    ivrel.keyType[28] = 21;
    ivrel.keyValue2[28] = 1;
    // JastelA: sleep and brightness after the scroll range; Nestra: only half its system data bytes listed.
    CPanel& jastelA = classic("JastelA", 21, 25);
    jastelA.keyType[0] = 35;
    jastelA.keyText[0] = "00A00B";
    jastelA.keyValue[0] = 4; // brightness
    jastelA.showBreakaway = 30;
    CPanel& nestra = classic("Nestra", 12, 26);
    nestra.keyType[46] = 33;
    nestra.keyText[46] = "005";
    // Tamsel with LCD legends (frame use 26): eight levels, the first four from the levels, the rest from the
    // block's trailer.
    CPanel& tamsel = classic("Tamsel", 14, 24);
    tamsel.frameUse = 26;
    tamsel.keyType[0] = 14;
    tamsel.keyLegend[0] = "CAM";
    tamsel.keyValue2[0] = 1;
}

// The listing's DB values under each label, assembled: numbers (decimal, or hexadecimal ending in H) as their
// low byte, quoted texts as their characters. In the name table a quoted name stands for its name field (the
// table's width; fill-in names from 1000 on are listed longer) and its 0.
std::map<std::string, Bytes> Assemble(const std::string& listing, size_t nameWidth)
{
    std::map<std::string, Bytes> sections;
    std::string label;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        const bool directive = line.rfind("DB", 0) == 0 || line.rfind("DW", 0) == 0;
        if (!line.empty() && line[0] != ';' && !directive && colon != std::string::npos) {
            label = line.substr(0, colon);
            line = line.substr(colon + 1);
        }
        const size_t db = line.find("DB");
        if (label.empty() || db == std::string::npos || line.find_first_not_of(' ') != db) continue;
        Bytes& out = sections[label];
        std::string body = line.substr(db + 2);
        for (size_t i = 0; i < body.size();) {
            const char c = body[i];
            if (c == ';') break;
            if (c == '"' || c == '\'') {
                const size_t end = body.find(c, i + 1);
                const size_t stop = label == "NTAB" ? std::min(end, i + 1 + nameWidth) : end;
                for (size_t k = i + 1; k < stop; ++k)
                    out.push_back(static_cast<uint8_t>(body[k]));
                if (label == "NTAB") out.push_back(0);
                i = end + 1;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                size_t end = i;
                while (end < body.size() && std::isxdigit(static_cast<unsigned char>(body[end])))
                    ++end;
                const bool hex = end < body.size() && body[end] == 'H';
                out.push_back(
                    static_cast<uint8_t>(std::strtol(body.substr(i, end - i).c_str(), nullptr, hex ? 16 : 10)));
                i = end + (hex ? 1 : 0);
            } else {
                ++i;
            }
        }
    }
    return sections;
}

struct Golden
{
    const char* name;
    float generation;
    bool rich;
};

const Golden kGoldens[] = {{"asm_empty", 10.0f, false}, {"asm_rich", 5.0f, true}};

} // namespace

TEST(AsmListing, GoldenListingsStoredWithCrLf)
{
    for (const Golden& g : kGoldens) {
        SCOPED_TRACE(g.name);
        DocFixture f(g.generation);
        if (g.rich) BuildRich(f);
        std::string text = Listing(*f.doc);
        // The golden files hold a placeholder where the listing names the program version.
        const std::string version = "programme V" + GetProgramFileVersion();
        if (const size_t at = text.find(version); at != std::string::npos)
            text.replace(at, version.size(), "programme V@PROGRAM_VERSION@");
        const std::string stored = fw::ToCrLf(text);
        CheckGolden(std::string(g.name) + "/listing.asm", Bytes(stored.begin(), stored.end()));
    }
}

// Every table the listing shows in the image's own byte form holds exactly the image's bytes (up to the
// listing's documented differences: barring rows only whole rows of 16, fill-in source columns 0 from the
// 255th source on).
TEST(AsmListing, ListedValuesAssembleToTheImage)
{
    struct Tables : ImageSink
    {
        std::map<std::string, int> at;
        void OnTable(int position, std::string_view label) override { at.emplace(std::string(label), position); }
    };
    for (const Golden& g : kGoldens) {
        SCOPED_TRACE(g.name);
        DocFixture f(g.generation);
        if (g.rich) BuildRich(f);
        const int names = f.doc->GetNameTableSize();
        const std::map<std::string, Bytes> sections = Assemble(Listing(*f.doc), g.generation < 4.0f ? 6 : 8);
        Tables tables;
        Bytes image;
        ASSERT_GT(BuildImage(*f.doc, image, PanelToskWriters{}, &tables), 0);
        int compared = 0;
        for (const auto& [label, listed] : sections) {
            if (label == "TTYPE" || label == "Special Route Map" || label.rfind("FRM", 0) == 0 ||
                label.rfind("PAN", 0) == 0 || label.rfind("INT", 0) == 0)
                continue;
            SCOPED_TRACE(label);
            const auto it = tables.at.find(label);
            ASSERT_NE(it, tables.at.end());
            size_t count = listed.size();
            if (label == "NTAB" && names > 254) count = std::min(count, size_t(8 * 9 + 1 + 17 * names + 1 + 17 * 254));
            ASSERT_LE(size_t(it->second) + count, image.size());
            EXPECT_EQ(Bytes(listed.begin(), listed.begin() + long(count)), Slice(image, it->second, int(count)));
            ++compared;
        }
        // Names, crosspoint table; in the rich case also two barring tables, the data table, eight salvo lists
        // and the mnemonic table.
        EXPECT_EQ(compared, g.rich ? 14 : 2);
    }
}

TEST(AsmListing, EdgeCasesOfTheRichDocument)
{
    DocFixture f(5.0f);
    BuildRich(f);
    const std::string text = Listing(*f.doc);
    // Every notes line stays a comment line.
    EXPECT_CONTAINS(text, ("; SYSTEM NOTES :\n; First line\n; Second line\n; ROUTER VERSION:5.00\n\n"));
    EXPECT_CONTAINS(text, ("; File created on Thu Mar  5 14:07:09 2026\n\n"));
    // Nine salvos: the header names 08-09, the eighth is preceded by the count of the extended salvos.
    EXPECT_CONTAINS(text, ("DW    E-SALVOS  ;SALVO 08-09\n"));
    EXPECT_CONTAINS(text, (";                fires 8\nE-SALVOS:\nDB  2\nDB 001,001,002, \nDB 000\n"));
    // Seven words: a row of five, a row of two, then the end.
    EXPECT_CONTAINS(text, ("SALVO01:\nDB 001,001,001, 001,002,001, 001,003,001, 001,001,001, 001,002,001, \n"
                           "DB 001,003,001, 001,001,001, \nDB 000\n\n"));
    // 17 data bytes: one row of 16, one of 1.
    EXPECT_CONTAINS(text, ("DATA02: ;GPI Mapping table\nDB 000,015,030,045,060,075,090,105,120,135,150,165,"
                           "180,195,210,225 ; 1-16\nDB 240 ;17-17\n\n"));
    // The two-address frame stands in two header lines and is listed twice.
    EXPECT_CONTAINS(text, ("DW    FRM03     ;03 MAIN Main frame\n"));
    EXPECT_CONTAINS(text, ("DW    FRM09     ;09 MAIN Main frame\n"));
    EXPECT_CONTAINS(text, ("; LOCATION    :03\n; DESCRIPTION :Main frame\nFRM03:\n"));
    EXPECT_CONTAINS(text, ("; LOCATION    :09\n; DESCRIPTION :Main frame\nFRM09:\n"));
    // Barring values in full; only whole rows of 16.
    EXPECT_CONTAINS(text, ("LEV2BAR: ;LEVEL 2 BARRING TABLE\nDB 00,00,300,00,"));
    // The parallel interface: port 2's panel (3 + 1) before port 1's; -1 and 0 in a pin map.
    EXPECT_CONTAINS(text, ("DB  04,01,02,02,03,03,01,01,  ;PANEL NUMBERS FOR EACH PORT\n"));
    EXPECT_CONTAINS(text, ("DB  DST16,SRC16,*****,TALLY,  ;KEY TYPE FOR EACH PORT\n"
                           "DB  SRC8 ,JOYS1,20   ,DLOOK,\n"));
    EXPECT_CONTAINS(text, ("DB  00,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-1 PIN MAP\n"));
    // Crosspoint table: phase 2 with a mapped source not routed, phase 3 with the mapping and named levels.
    EXPECT_CONTAINS(text, ("DB  0F3H, 090H,  0,  0 ;  SRCE  2 : SRC1\n"));
    EXPECT_CONTAINS(text, ("DB  0F1H, 00           ;LEVEL 1 : VIDEO\n"));
    EXPECT_CONTAINS(text, ("DB  0F3H, 001H,254,  1 ;  SRCE 1 tie\nDB        001H,  1,  2\n"));
    // Special route map in its listing form.
    EXPECT_CONTAINS(text, ("DB  0F3H, 1, :\t\t\t;SRCE 2:SRC1 Title:pair\nDB\t  1,  2,  1 \n"));
    EXPECT_CONTAINS(text, ("DB  0F3H, 090H,  0,  0 ;  SRCE  1 : SRC0\n"));
}

TEST(AsmListing, EmptyDocument)
{
    DocFixture f(10.0f);
    const std::string text = Listing(*f.doc);
    EXPECT_CONTAINS(text, ("XTAB:                  ;XTAB START\nDB  0FFH               ;XTAB END\n"));
    EXPECT_CONTAINS(text, ("Special Route Map:                  ;START\n"
                           "DB  0FFH               ;SPECIAL ROUTE MAP END\n\n"));
    EXPECT_CONTAINS(text, ("DB \"DST2310  \",   0,  0,  0,  0,  0,  0,  0,  0 ;\nDB  0FFH\n"));
    // Fill-in source columns show 0 from the 255th on.
    EXPECT_CONTAINS(text, ("DB \"SRC254  \", 254,254,254,254,254,254,254,254 ;\n"
                           "DB \"SRC255  \",   0,  0,  0,  0,  0,  0,  0,  0 ;\n"));
    EXPECT_CONTAINS(text, ("DB \"--IDLE--\", 254,254,254,254,254,254,254,254 ;\nDB  0FFH\n"));
    EXPECT_EQ(text.find("BAR:"), std::string::npos);
    EXPECT_EQ(text.find("SALVO01:"), std::string::npos);
    EXPECT_EQ(text.find("MTAB:"), std::string::npos);
    EXPECT_EQ(text.find("DATA0"), std::string::npos);
}

TEST(AsmListing, SaveCommand)
{
    DocFixture f(6.0f);
    f.doc->SetTitle("North.Site");
    const std::filesystem::path folder = f.sandbox.Dir().Path() / "out";
    std::filesystem::create_directories(folder);
    {
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(folder / "North.asm");
        ASSERT_TRUE(SaveAsmFileCommand(*f.doc, PanelToskWriters{}));
        const fw::FileRequest r = files.Requests().at(0);
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.initialName, "North");
        EXPECT_EQ(r.defaultExtension, "asm");
        EXPECT_EQ(r.filter, "Helmor Files (*.asm)|*.asm||");
        EXPECT_TRUE(r.overwritePrompt);
        std::string stored;
        ASSERT_TRUE(fw::ReadBinaryFile(folder / "North.asm", stored));
        EXPECT_EQ(stored.rfind("; ASM file created by Helmor Daventor programme V", 0), 0u);
        EXPECT_CONTAINS(stored, ("XTAB:                  ;XTAB START\r\nDB  0FFH"));
        EXPECT_EQ(stored.find("\n\n"), std::string::npos);
        EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save ASM File", "?"), folder.string());
    }
    {
        // The first folder stays remembered; a file that cannot be created is told; a cancel writes nothing.
        daventor_test::ScriptedFileChooser files;
        daventor_test::ScriptedPrompter prompts;
        files.ExpectFile(folder / "missing" / "x.asm").ExpectCancel();
        prompts.Expect("Failed to open asm file");
        EXPECT_FALSE(SaveAsmFileCommand(*f.doc, PanelToskWriters{}));
        EXPECT_FALSE(SaveAsmFileCommand(*f.doc, PanelToskWriters{}));
        EXPECT_EQ(files.Requests()[0].initialFolder, folder.string());
    }
}

TEST(AsmListing, ImagePastItsLimitIsSaidInTheCrosspointTable)
{
    DocFixture f(6.0f);
    f.doc->DataTables()[0]->m_bytes.assign(130000, 1);
    const std::string text = Listing(*f.doc);
    EXPECT_CONTAINS(text, ("XTAB:                  ;XTAB START\n"
                           "; IMAGE PAST ITS WORKING LIMIT: CROSSPOINT TABLE NOT COMPLETE\n"
                           "DB  0FFH               ;XTAB END\n"));
    EXPECT_CONTAINS(text, ("DB 001,001,001,001,001,001,001,001,001,001,001,001,001,001,001,001 ;129985-130000\n"));
}
