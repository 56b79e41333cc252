// One document with every table: two-address frame, Velto frame, local-panel frame, every classic panel family,
// an E-series panel's Tosk block, a parallel port, more than seven salvos, mappings, data and barring tables.

#include "ImageTestSupport.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "util/tosk/ToskObject.h"

#include <gtest/gtest.h>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

// Builds one document that touches every image table, with a stub Tosk writer for LCD panels.
struct RichDocument
{
    RichDocument() : f(7.0f)
    {
        // Adds an Lcd object carrying the panel name and reports success, so the LCD panel gets a
        // Tosk block.
        writers.writeLcdConfig = [](CPanel& p, CToskObject& root) {
            root.AddObject("Lcd")->AddTextAttribute("name", p.name);
            return true;
        };
        writers.writeNameTable = nullptr; // the export's own
        Build();
    }

    void Build()
    {
        CDaventorDoc& doc = *f.doc;
        doc.m_author = "Author";
        doc.m_job = "Job 7";
        const char* levelNames[3] = {"VIDEO", "AUDIO", "TIMECODE"};
        for (int l = 0; l < 3; ++l) {
            f.Level(l).m_name = levelNames[l];
            f.Level(l).m_lcdLegend = levelNames[l];
            f.Level(l).m_enabled = 1;
        }
        f.Level(1).m_complex = 1;

        CFrame& big = *doc.AddFrame();
        big.m_linkAddress = 1;
        big.m_secondLinkAddress = 2;
        big.m_typeCode = 20;
        big.m_name = "MAIN";
        big.m_partNumber = "MAIN-64";
        big.m_inputCount = big.m_outputCount = 64;
        big.m_divisionCount = 2;
        // The fifth value and the label character follow the level: 0 and 'V' here, 1 and 'A'
        // below, and 2 and 'T' on the local frame.
        big.m_divisions[0] = {1, 12, 1, 10, 0, 'V', 1, 12, 1, 10, 0, 0, 0};
        big.m_divisions[1] = {1, 12, 1, 10, 1, 'A', 1, 12, 33, 42, 0, 0, 0};
        CFrame& velto = *doc.AddFrame();
        velto.m_linkAddress = 3;
        velto.m_typeCode = 46;
        velto.m_name = "VELTO";
        velto.m_inputCount = velto.m_outputCount = 16;
        velto.m_divisions[0] = {1, 12, 1, 10, 1, 'A', 1, 12, 1, 10, 0, 0, 0};
        CFrame& local = *doc.AddFrame();
        local.m_linkAddress = 4;
        local.m_typeCode = 18;
        local.m_name = "LOCAL";
        local.m_divisions[0] = {1, 12, 1, 10, 2, 'T', 1, 12, 1, 10, 0, 0, 0};
        doc.RebuildLevelFrameRefs();

        for (int i = 0; i < 12; ++i) {
            CSource& s = f.AddSource("SRC" + std::to_string(i + 1));
            s.m_lcdLegend = "S" + std::to_string(i + 1);
            s.m_levelEnable = {1, 1, 1};
            s.m_divisionInputs[0][0] = i + 1;
            // On AUDIO each source feeds both divisions, in opposite orders.
            s.m_divisionInputs[1] = {i + 1, 12 - i};
            s.m_divisionInputs[2][0] = i + 1;
        }
        for (int i = 0; i < 10; ++i) {
            CDestination& d = f.AddDestination("DST" + std::to_string(i + 1));
            d.m_lcdLegend = "D" + std::to_string(i + 1);
            // TIMECODE is enabled only for odd i.
            d.m_levelEnable = {1, 1, i % 2};
            d.m_divisionOutputs[0][0] = i + 1;
            // DST1 gets outputs 33 and 1 on AUDIO; the image keeps 33, the first non-zero one.
            d.m_divisionOutputs[1] = {i + 33, i + 1};
            d.m_divisionOutputs[2][0] = i + 1;
            // Bars 0, 1, 2 repeating give the bytes checked at the barring table.
            d.m_routeBars[0] = {uint16_t(i % 3)};
        }
        for (int t = 0; t < 3; ++t)
            doc.DataTables()[size_t(t)]->m_bytes = {uint8_t(t), 0x0D, 0x0A};
        for (int i = 0; i < 9; ++i) {
            CSalvo* s = doc.AddSalvo();
            s->m_name = "SALVO" + std::to_string(i + 1);
            // Nine salvos, more than seven; the salvo index is packed at bits 8 and 16 of its
            // crosspoint word.
            s->m_crosspoints = {0x00000001u | uint32_t(i) << 8 | uint32_t(i) << 16};
        }
        CXpt* route = doc.AddRouteMapping();
        route->m_level = 0x03;
        route->m_destination = 2;
        route->m_source = 5;
        route->m_description = "BACKUP,,,,4,6";
        route->m_crosspoints = {0x00050201};
        CXpt* xpt = doc.AddCrosspointMapping();
        xpt->m_level = 2;
        xpt->m_destination = 0;
        xpt->m_source = 3;
        xpt->m_crosspoints = {0x00070404};

        const char* models[] = {"Tamsel",  "BrenikA", "Brenik", "Kemrow", "Dorrin", "Olbrin",    "Jastel",
                                "JastelA", "Morvel",  "Tevrin", "Nestra", "Garrik", "Elbric-48", "Ivrel"};
        // Addresses 8 to 21 in list order; the test expects a table entry at each of them.
        int address = 8;
        for (const char* model : models) {
            CPanel* p = doc.AddPanel();
            p->model = model;
            p->name = model;
            p->address = address++;
            p->typeCode = 2;
            // Tamsel gets frame use 26 and every other model 3.
            p->frameUse = model == std::string("Tamsel") ? 26 : 3;
            for (int k = 0; k < 40; ++k) {
                // Every fourth key is type 14 and the rest type 4, with values cycling from 0 to
                // 6.
                p->keyType[size_t(k)] = k % 4 ? 4 : 14;
                p->keyValue[size_t(k)] = k % 7;
                p->keyLegend[size_t(k)] = "K" + std::to_string(k);
            }
        }
        CPanel* shadowed = doc.AddPanel(); // shares the Velto frame's address
        shadowed->model = "Brenik";
        shadowed->address = 3;
        CPanel* lcd = doc.AddPanel();
        lcd->model = "TamselE";
        lcd->name = "LCD-E";
        lcd->typeCode = 24;
        lcd->frameUse = 26;
        lcd->address = 30;
        // Its four octets appear in the Tosk block at offset 6.
        lcd->ipAddress = "192.0.2.7";
        auto port = std::make_unique<CParallelPort>();
        port->m_linkAddress = 40;
        port->m_name = "GPI";
        port->m_model = "PI-8";
        doc.AddSpecialInterface(std::move(port));
        auto desk = std::make_unique<CPanel>();
        desk->model = "Morvel";
        desk->name = "SPECIAL";
        // A panel among the special interfaces, at address 41.
        desk->address = 41;
        doc.AddSpecialInterface(std::move(desk));
    }

    DocFixture f;
    PanelToskWriters writers;
};

} // namespace

TEST(RichImage, EveryTableInOneImage)
{
    RichDocument rich;
    int result = 0;
    // Compile must report a positive result before the image is compared with the golden file and
    // walked.
    const Bytes image = Compile(*rich.f.doc, &result, rich.writers);
    ASSERT_GT(result, 0);
    CheckGolden("rich_gen7/image.bin", image);
    WalkImage(image, 7.0f);

    // The system text starts at offset 178: fields separated by CR and ended by a zero byte, 28
    // bytes in all.
    EXPECT_EQ(Slice(image, 178, 28), Concat({Text("SYS\r1.00\rAuthor\rSite\rJob 7\r"), {0}}));
    const int ntab = Word(image, 6);
    // Header words hold table offsets; the name table follows the system text directly.
    EXPECT_EQ(ntab, 178 + 28);
    EXPECT_EQ(Slice(image, ntab, 9), Concat({Text("VIDEO   "), {0}}));
    // Destination 1: VIDEO output 1, AUDIO the first non-zero of its two divisions (33).
    EXPECT_EQ(Slice(image, ntab + 73, 17), Concat({Text("DST1    "), {0}, {1, 33, 0, 0, 0, 0, 0, 0}}));
    const int bar = Word(image, 8);
    // From ntab + 73, two blocks of 480 records of 17 bytes plus one byte each come before the
    // barring table, which is 480 bytes long.
    EXPECT_EQ(bar, ntab + 73 + 2 * (480 * 17 + 1));
    EXPECT_EQ(Slice(image, bar, 4), (Bytes{0, 1, 2, 0}));
    EXPECT_EQ(Word(image, 10), 0);
    const int srm = Word(image, 28);
    EXPECT_EQ(srm, bar + 480);
    EXPECT_EQ(Slice(image, srm, 11), (Bytes{0xF4, 0, 0xF2, 2, 6, 0xF3, 5, 4, 0x01, 0x02, 0x05}));
    // The following tables chain on from srm at fixed sizes of 23, 9 and 28 bytes.
    EXPECT_EQ(Word(image, 30), srm + 23);
    EXPECT_EQ(Word(image, 36), srm + 23 + 9);
    EXPECT_EQ(Word(image, 26), srm + 23 + 9 + 28);
    EXPECT_EQ(image[size_t(Word(image, 26))], 2);
    const int mtab = Word(image, 24);
    EXPECT_EQ(mtab, srm + 23 + 9 + 28 + 1 + 8);
    EXPECT_EQ(Slice(image, mtab, 10), Text("VIDEO     "));
    // Frame-table entries start at header offset 50, one word per link address, at 50 + 2 ×
    // address.
    EXPECT_EQ(Word(image, 50 + 2), mtab + 81 + 2 * 4801);

    // Both addresses of the two-address frame, the Velto frame over the panel at its address.
    EXPECT_EQ(image[size_t(Word(image, 50 + 2))], 20);
    EXPECT_EQ(image[size_t(Word(image, 50 + 4))], 20);
    EXPECT_EQ(Slice(image, Word(image, 50 + 6), 2), (Bytes{46, 2})); // one division: advanced off again
    EXPECT_EQ(image[size_t(Word(image, 50 + 8))], 18);
    for (int a = 8; a < 22; ++a)
        EXPECT_NE(Word(image, 50 + 2 * a), 0) << a;
    // Address 30's entry is the LCD panel's Tosk block, which begins with frame use 26 and type
    // code 24.
    const int tosk = Word(image, 50 + 60);
    EXPECT_EQ(Slice(image, tosk, 2), (Bytes{26, 24}));
    EXPECT_EQ(Slice(image, tosk + 6, 6), (Bytes{192, 0, 2, 7, 6, 0}));
    EXPECT_EQ(Slice(image, Word(image, 50 + 80), 2), (Bytes{0, 0})); // parallel port
    EXPECT_EQ(Slice(image, Word(image, 50 + 82), 2), (Bytes{0, 0})); // panel among the interfaces
    // The last frame compiled (type 18, one division) leaves advanced frames off for the crosspoint table.
    EXPECT_EQ(rich.f.doc->GetAdvancedFrameWord(), 0u);
    EXPECT_EQ(image[size_t(Word(image, 4))], 0xF1);
}
