// Panel files of an upload back into panels and special interfaces: the key table forms, the special interface
// kinds, and the positions a file may claim.
#include "controller/SetupImport.h"

#include "controller/LcdKeySections.h"
#include "controller/PanelIniFile.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RecordHelpers.h"
#include "panels/TamselPanel.h"
#include "support/ProfileSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

using namespace controller;
using namespace fw;
using namespace model;
using namespace util;

namespace {

class PanelFileImportTest : public ::testing::Test
{
protected:
    int Import(const std::string& text, int address = 0x31)
    {
        return controller::ImportPanelFile(m_doc, m_dir.Write("Panel31.ini", text).string(), address);
    }

    daventor_test::ProfileSandbox m_sandbox;
    daventor_test::TempDir m_dir;
    CDaventorDoc m_doc;
};

std::vector<int> Head(const std::vector<int>& table, size_t n)
{
    return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST_F(PanelFileImportTest, KeyTablesTakeRunsAndStopAtTheirEnd)
{
    ASSERT_EQ(Import("[PanelDefinition]\nframe type=6\npanel type=8\nbuttons=20\nbreak away=1\n"
                     "key use1=5,+1+3+2,7\nkey use2=+9+5000+0\n"
                     "key number1=3,+2+2+1,,\n"
                     "key char1=A,&66,\nkey string1=ab,,cd\nkey legend1=LONGNAME\n"),
              1);
    ASSERT_EQ(m_doc.Panels().size(), 1u);
    const CPanel& panel = *m_doc.Panels()[0];
    EXPECT_EQ(panel.keyCount, 20);
    EXPECT_EQ(panel.showBreakaway, 1);
    EXPECT_EQ(Head(panel.keyType, 6), (std::vector<int>{5, 1, 3, 5, 7, 9}));
    EXPECT_EQ(panel.keyType.size(), static_cast<size_t>(CPanel::kKeySlots));
    EXPECT_EQ(panel.keyType.back(), 9) << "a run fills the table up to its end and no further";
    EXPECT_EQ(Head(panel.keyValue, 4), (std::vector<int>{2, 1, 2, 0}));
    EXPECT_EQ(Head(panel.keyValue2, 3), (std::vector<int>{65, 66, 0}));
    EXPECT_EQ(panel.keyText[0], "ab");
    EXPECT_EQ(panel.keyText[2], "cd");
    EXPECT_EQ(panel.keyLegend[0], "LONGN\r\nAME");
    EXPECT_EQ(panel.name, "name");
    EXPECT_EQ(panel.description, "defdescr");
    EXPECT_EQ(panel.subpanelDestination[0], 0) << "a missing default destination is 1, less 1";
    EXPECT_FALSE(m_doc.IsDeviceAddressFree(0x31));
}

TEST_F(PanelFileImportTest, SpecialInterfacesComeBackAsTheirKinds)
{
    struct Case
    {
        const char* definition;
        const char* kind;
    };
    const Case cases[] = {
        {"frame type=0\npanel type=7\npanel name=\nport key map1=2,3\n", "Harnick"},
        {"frame type=0\npanel type=2\n", "Corvane"},
        {"frame type=18\npanel type=0\nmode=RS\nports=4,5,6,7\n", "Cosselor"},
        {"frame type=50\npanel type=50\npanel name=P\n[PortConfig11]\nProtocol=4\nPortNumber=5000\n", "frame 50"},
        {"frame type=35\npanel type=1\n", "Drevis-MCS"},
        {"frame type=0\npanel type=10\n", ""},
        {"frame type=35\npanel type=4\n", ""},
    };
    for (const Case& c : cases) {
        CDaventorDoc doc;
        const std::string path = m_dir.Write("Panel40.ini", std::string("[PanelDefinition]\n") + c.definition).string();
        EXPECT_EQ(controller::ImportPanelFile(doc, path, 0x40), 0) << c.kind;
        EXPECT_TRUE(doc.Panels().empty()) << c.kind;
        ASSERT_EQ(doc.SpecialInterfaceList().size(), *c.kind ? 1u : 0u) << c.kind;
        if (!*c.kind) continue;
        const fw::Serializable* made = doc.SpecialInterfaceList()[0].get();
        if (const auto* port = dynamic_cast<const CParallelPort*>(made)) {
            EXPECT_EQ(port->m_model, c.kind);
            EXPECT_EQ(port->m_linkAddress, 0x40);
            if (port->m_model == "Harnick") {
                EXPECT_EQ(port->m_name, "Harnick");
                EXPECT_EQ(port->m_pinMap[0][0], 1);
                EXPECT_EQ(port->m_pinMap[0][1], 2);
            }
        } else if (const auto* frame = dynamic_cast<const CFrame*>(made)) {
            EXPECT_EQ(frame->m_linkAddress, 0x40);
            if (frame->m_typeCode == 18) {
                EXPECT_EQ(frame->m_partNumber, c.kind);
                EXPECT_EQ(frame->m_name, "name");
                EXPECT_EQ(frame->m_inputCount, 4);
                EXPECT_EQ(frame->m_stopBits, 7);
            } else {
                EXPECT_EQ(frame->m_typeCode, 50);
                EXPECT_EQ(frame->m_name, "P");
                EXPECT_EQ(frame->m_portSettings[10][0], 4);
                EXPECT_EQ(frame->m_portSettings[10][2] | (frame->m_portSettings[10][3] << 8), 5000);
            }
        } else {
            const auto* panel = dynamic_cast<const CPanel*>(made);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->model, c.kind);
            EXPECT_EQ(panel->name, "name") << "the panel file's default name";
        }
        EXPECT_FALSE(doc.IsDeviceAddressFree(0x40)) << c.kind;
    }
}

TEST_F(PanelFileImportTest, MenuKeysStayInsideTheTables)
{
    // An LCD panel without a single menu key, and positions far outside the 2400 legends.
    ASSERT_EQ(Import("[PanelDefinition]\nframe type=17\npanel type=14\nbuttons=4\nvirtual max=99999\n"
                     "key use1=14,9,14,9\nkey number1=1,99999,-5,1\n"
                     "key legend1=L0,L1,L2\nlegend key1=1,3,99999,-7\n"
                     "legmap1=1,2,99999,X,5000,1,X,0,-3,X\n"
                     "menu keys1=0,0,2\nkey colours=1,2,3,4,5,6,7,8,9\n"),
              1);
    const CPanel& panel = *m_doc.Panels()[0];
    EXPECT_EQ(panel.keyValue2[2], 2);
    EXPECT_EQ(Head(std::vector<int>(panel.keyValue2.begin() + 200, panel.keyValue2.end()), 9),
              (std::vector<int>{3, 12, 15, 51, 63, 204, 207, 255, 0}));
    EXPECT_EQ(panel.keyLegend.size(), static_cast<size_t>(CPanel::kKeySlots));
    EXPECT_EQ(panel.keyType.size(), static_cast<size_t>(CPanel::kKeySlots));
}

TEST_F(PanelFileImportTest, MenuKeyLegendsFollowTheirPages)
{
    // Two keys, key 0 a menu key (character 1) opening page 0 and key 1 opening sub-menu page 0, whose name
    // follows page 0's; legmap names work entry 1 for legend 0 and work entry 2 for legend 1.
    ASSERT_EQ(Import("[PanelDefinition]\nframe type=17\npanel type=14\nbuttons=2\nvirtual max=2\n"
                     "key use1=14,9\nkey number1=1,1\nkey legend1=MENU,PAGE\n"
                     "legmap1=1,0,X,2,1,X\nmenu keys1=1,0\n"),
              1);
    const CPanel& panel = *m_doc.Panels()[0];
    EXPECT_EQ(panel.keyLegend[0], "XXMENU") << "work entry 0 after the map prefixed it";
    EXPECT_EQ(panel.keyLegend[1], "XXPAGE");
}

// LCD panels written as the controller reads them and read back, in the packed form of "1.16" on and the plain
// form of older software: every key keeps its use, its number and its legend (as the display shows it: the file
// holds each legend on one line). The packed form gives a page's name to the first key that opens the page and
// no legend to the others, so the few keys it cannot carry say what they come back with.
//
// Each model has named primary and sub-menu pages, keys in both areas (the sub-menu area grown well past its first
// 100 slots, up to its last slot) and, on most models, a kind-1 menu key count that does not divide the primary
// area, so the area the page count asks for is cut to fit. A Tamsel made by New has a return key in every 16 slots, one
// named; with six kind-2 menu keys it also gets named sub-menu pages.
TEST_F(PanelFileImportTest, LcdKeysComeBackFromBothFormsOfThePanelFile)
{
    struct Key
    {
        int slot, use, number;
        const char* legend;
        const char* packed = nullptr; // what the packed form gives back, where it cannot carry the legend
    };
    struct Fixture
    {
        std::string name;
        CPanel panel;
        std::vector<Key> keys;
    };
    auto lcdPanel = [](const char* model, int type, int frameUse, int kindOne, int kindTwo) {
        CPanel panel;
        panel.model = model;
        panel.typeCode = type;
        panel.frameUse = frameUse;
        panel.keyCount = LcdMenuKeyCount(type);
        for (int k = 0; k < kindOne + kindTwo; ++k)
            panel.keyValue2[static_cast<size_t>(k)] = k < kindOne ? 1 : 2;
        return panel;
    };
    std::vector<Fixture> fixtures;

    struct Model
    {
        const char* model;
        int type, frameUse, kindOne;
    };
    // Primary areas of 1192 (Tamsel), 1184 (32 menu keys) and 1176 slots (48): only the Elbric-32's kind-1 menu
    // keys divide theirs.
    const Model models[] = {{"Tamsel", 14, 26, 5},
                            {"Elbric-32", 17, 29, 4},
                            {"Elbric-24", 17, 29, 3},
                            {"Fennow", 18, 29, 5},
                            {"Elbric-48", 19, 29, 5}};
    for (const Model& m : models) {
        const int K = LcdMenuKeyCount(m.type);
        const int half = (CPanel::kKeySlots - K) / 2;
        fixtures.push_back({m.model,
                            lcdPanel(m.model, m.type, m.frameUse, m.kindOne, 2),
                            {
                                {0, 14, 1, "CAMS"},               // opens primary page 1
                                {1, 14, 2, "VTRS"},               // primary page 2
                                {2, 14, 3, "MON", "XXMON"},       // page 3, named as key K + 10 is
                                {5, 9, 1, "SUB1"},                // sub-menu page 1
                                {K + 4, 9, 2, "SUB2"},            // in the primary area: sub-menu 2
                                {K + 9, 10, 3, "MIC"},            // a source with a legend of its own
                                {K + 10, 10, 4, "MON"},           // the same legend as page 3's name
                                {K + 12, 14, 2, ""},              // a second key of page 2
                                {K + 13, 14, 2, "VTRS", ""},      // and a third, with its name
                                {K + 20, 14, 4, "", "&MENU& 05"}, // opens page 4, which has no name
                                {K + half + 2, 14, 0, "HOME"},    // in the sub-menu area: page 0
                                {K + half + 4, 10, 5, ""},
                                {K + half + 6, 9, 1, ""},     // a second key of sub-menu page 1
                                {K + half + 9, 9, 3, "SUB3"}, // sub-menu page 3
                                {K + half + 120, 14, 0, ""},  // a return key
                                {K + half + 150, 10, 7, "VT 7"},
                                {CPanel::kKeySlots - 1, 10, 9, "END"}, // the last sub-menu slot
                            }});
    }

    CDaventorDoc newDoc;
    newDoc.SetRouterVersion(10.0f);
    auto newTamsel = [&](int kindTwo) {
        CPanel panel = lcdPanel("Tamsel", 14, panels::CTamselPanel::kFrameUseLcd, 0, 0);
        panels::CTamselPanel page(&newDoc);
        page.SetPanel(&panel);
        page.InitNewPanel("Tamsel");
        for (int k = 16 - kindTwo; k < 16; ++k)
            panel.keyValue2[static_cast<size_t>(k)] = 2;
        return panel;
    };
    fixtures.push_back({"Tamsel made by New", newTamsel(0), {}});
    fixtures.push_back({"Tamsel made by New, six kind-2 menu keys",
                        newTamsel(6),
                        {{0, 14, 1, "CAMS"}, {1, 9, 1, "SUB1"}, {2, 9, 2, "SUB2"}, {3, 9, 3, "SUB3"}}});

    int address = 0x40;
    for (const char* version : {"1.20", "1.15"})
        for (Fixture& f : fixtures) {
            SCOPED_TRACE(f.name + " " + version);
            const bool packed = UsesPackedLcdKeySections(version);
            CPanel& panel = f.panel;
            panel.address = ++address;
            std::vector<std::string> expected = panel.keyLegend;
            for (const Key& key : f.keys) {
                const auto s = static_cast<size_t>(key.slot);
                panel.keyType[s] = key.use;
                panel.keyValue[s] = key.number;
                panel.keyLegend[s] = key.legend;
                expected[s] = packed && key.packed ? key.packed : key.legend;
            }
            ASSERT_EQ(WritePanelFiles(m_dir.Path().string(), panel, version, [] { return std::string("stamp"); }), 1);
            char name[16];
            std::snprintf(name, sizeof name, "Panel%02X.ini", panel.address);
            ASSERT_EQ(ImportPanelFile(m_doc, (m_dir.Path() / name).string(), panel.address), 1);
            const CPanel& read = *m_doc.Panels().back();
            int wrong = 0;
            for (size_t s = 0; s < static_cast<size_t>(CPanel::kKeySlots) && wrong < 10; ++s) {
                const bool same =
                    read.keyType[s] == panel.keyType[s] && read.keyValue[s] == panel.keyValue[s] &&
                    records::FlattenButtonText(read.keyLegend[s]) == records::FlattenButtonText(expected[s]);
                if (same) continue;
                ++wrong;
                ADD_FAILURE() << "slot " << s << ": " << read.keyType[s] << "/" << read.keyValue[s] << " \""
                              << read.keyLegend[s] << "\", written " << panel.keyType[s] << "/" << panel.keyValue[s]
                              << " \"" << expected[s] << "\"";
            }
        }
}

// The plain list keeps a place for each menu page a kind-1 menu key could open before the keys' own legends, and
// ends at 2400 entries: with one kind-1 menu key and none of kind 2, 2369 places for pages leave 31 for legends in
// slot order. Every legend up to the list's last entry comes back on its key, those past it are not in the file.
TEST_F(PanelFileImportTest, PlainLcdLegendsComeBackUpToTheListsEnd)
{
    CPanel panel;
    panel.model = "Elbric-32";
    panel.typeCode = 17;
    panel.frameUse = 29;
    panel.keyCount = 32;
    panel.address = 0x52;
    panel.keyValue2[0] = 1;
    panel.keyType[0] = 14;
    panel.keyValue[0] = 1;
    panel.keyLegend[0] = "PG 1";
    for (int k = 100; k < 140; ++k) {
        panel.keyType[static_cast<size_t>(k)] = 10;
        panel.keyValue[static_cast<size_t>(k)] = k;
        panel.keyLegend[static_cast<size_t>(k)] = "S" + std::to_string(k);
    }
    ASSERT_EQ(WritePanelFiles(m_dir.Path().string(), panel, "1.15", [] { return std::string("stamp"); }), 1);
    ASSERT_EQ(ImportPanelFile(m_doc, (m_dir.Path() / "Panel52.ini").string(), panel.address), 1);
    const CPanel& read = *m_doc.Panels().back();
    EXPECT_EQ(read.keyLegend[0], "PG 1");
    for (int k = 100; k < 140; ++k) {
        EXPECT_EQ(read.keyType[static_cast<size_t>(k)], 10) << "slot " << k;
        // The page's key takes the list's first place for legends, so slots 100 to 129 fill the other 30.
        EXPECT_EQ(read.keyLegend[static_cast<size_t>(k)], k < 130 ? "S" + std::to_string(k) : "") << "slot " << k;
    }
}

TEST_F(PanelFileImportTest, OtherFilesKeepTheirCommonSettings)
{
    EXPECT_EQ(Import("[General]\nPollDelay=1\nSystemData=0,A,B\nUsePhysical=1\n\n[PanelDefinition]\n"
                     "frame type=99\npanel type=1\npanel name=Odd\n"),
              0);
    ASSERT_EQ(m_doc.Panels().size(), 1u);
    const CPanel& panel = *m_doc.Panels()[0];
    EXPECT_EQ(panel.name, "Odd");
    EXPECT_EQ(panel.systemDataBytes[0], 10);
    EXPECT_EQ(panel.systemDataBytes[1], 11);
    EXPECT_EQ(panel.systemDataBytes[2], 255);
    EXPECT_EQ(panel.optionLines, (std::vector<std::string>{"UsePhysical=1"}));
}

} // namespace

namespace {

// Models that share their family's type come back as the model the file tells apart: the key count separates a
// CalvitA from a Dorrin; nothing separates an Elbric-24 from an Elbric-32 or a Pelwin, Rendal or Sorvin from a
// Tevrin, so those come back as the family's own model. A site's catalogue that still gives a model a type of
// its own keeps finding it.
TEST_F(PanelFileImportTest, FamilyModelsAreToldApartByWhatTheFileCarries)
{
    const std::string shipped = "[Panels]\n0=Dorrin\n1=Rendal\n2=Tevrin\n3=CalvitA\n4=Elbric-32\n5=Elbric-24\n"
                                "6=Pelwin\n7=Sorvin\n\n";
    std::string sections;
    for (const auto& [model, use, type] : std::vector<std::tuple<std::string, int, int>>{{"Dorrin", 0, 6},
                                                                                         {"Rendal", 0, 11},
                                                                                         {"Tevrin", 0, 11},
                                                                                         {"CalvitA", 0, 6},
                                                                                         {"Elbric-32", 29, 17},
                                                                                         {"Elbric-24", 29, 17},
                                                                                         {"Pelwin", 0, 11},
                                                                                         {"Sorvin", 0, 11}})
        sections += "[" + model + "]\nType=" + std::to_string(type) + "\nFrame Use=" + std::to_string(use) +
                    "\nPart Number=" + model + "\n\n";
    struct Case
    {
        const char* definition;
        const char* model;
    } cases[] = {
        {"frame type=0\npanel type=6\nbuttons=17\n", "CalvitA"},
        {"frame type=0\npanel type=6\nbuttons=20\n", "Dorrin"},
        {"frame type=0\npanel type=11\nbuttons=44\n", "Tevrin"},
        {"frame type=29\npanel type=17\nbuttons=32\n", "Elbric-32"},
    };
    m_sandbox.WriteProfile(shipped + sections);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_EQ(Import(std::string("[PanelDefinition]\n") + c.definition + "key use1=1\n"), 1);
        EXPECT_EQ(m_doc.Panels().back()->model, c.model);
    }
    m_sandbox.WriteProfile("[Panels]\n0=Elbric-24\n\n[Elbric-24]\nType=18\nFrame Use=29\nPart Number=Elbric-24\n");
    ASSERT_EQ(Import("[PanelDefinition]\nframe type=29\npanel type=18\nbuttons=32\nkey use1=1\n"), 1);
    EXPECT_EQ(m_doc.Panels().back()->model, "Elbric-24");
}

} // namespace
