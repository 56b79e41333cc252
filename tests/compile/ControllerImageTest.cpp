// The controller image as a whole: header, table order and the tables the compiler writes itself.

#include "ImageTestSupport.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageWriter.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

Bytes Repeat(uint8_t value, int count)
{
    return Bytes(static_cast<size_t>(count), value);
}

// System strings of DocFixture: "SYS" CR "1.00" CR CR "Site" CR CR 0.
constexpr int kStringsLength = 17;

struct EmptyCase
{
    float generation;
    int names;
    int width;
    int levelNames;
    int levelBytes;
    int length;
};

} // namespace

TEST(ControllerImage, EmptyDocumentIsACompleteImage)
{
    // Lengths worked out from the layout: 178 header + 17 strings + level names + 0xFF + two name lists of N
    // entries with their 0xFF, one 0xFF of route map, one 0xFF of crosspoint table, padded to 8.
    const EmptyCase cases[] = {
        {3.0f, 32, 6, 4, 5, 1000},
        {5.0f, 160, 8, 8, 8, 5712},
        {7.0f, 480, 8, 8, 8, 16592},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.generation);
        DocFixture f(c.generation);
        int result = 0;
        const Bytes image = Compile(*f.doc, &result);
        ASSERT_EQ(result, c.length);
        CheckGolden("empty_gen" + std::to_string(int(c.generation)) + "/image.bin", image);
        WalkImage(image, c.generation);

        EXPECT_EQ(Slice(image, 0, 2), (Bytes{0x55, 0xAA}));
        EXPECT_EQ(Word(image, 2), 178);
        EXPECT_EQ(Slice(image, 178, kStringsLength), Text(std::string("SYS\r1.00\r\rSite\r\r") + '\0'));
        const int ntab = 178 + kStringsLength;
        EXPECT_EQ(Word(image, 6), ntab);
        const int entry = c.width + 1 + c.levelBytes;
        const int destinations = ntab + c.levelNames * (c.width + 1) + 1;
        const int sources = destinations + c.names * entry + 1;
        const int srm = sources + c.names * entry + 1;
        EXPECT_EQ(Slice(image, ntab, c.width + 1), Concat({Repeat(' ', c.width), {0}}));
        EXPECT_EQ(image[size_t(destinations - 1)], 0xFF);
        const std::string dst1 = c.width == 6 ? "DST001" : "DST001  ";
        EXPECT_EQ(Slice(image, destinations, entry), Concat({Text(dst1), {0}, Repeat(0, c.levelBytes)}));
        const std::string src1 = c.width == 6 ? "SRC001" : "SRC001  ";
        EXPECT_EQ(Slice(image, sources, entry), Concat({Text(src1), {0}, Repeat(1, c.levelBytes)}));
        const std::string idle = c.width == 6 ? "-IDLE-" : "--IDLE--";
        EXPECT_EQ(Slice(image, sources + (c.names - 1) * entry, entry + 1),
                  Concat({Text(idle), {0}, Repeat(0xFE, c.levelBytes), {0xFF}}));
        EXPECT_EQ(Word(image, 28), srm);
        EXPECT_EQ(image[size_t(srm)], 0xFF);
        EXPECT_EQ(Word(image, 4), srm + 1);
        for (int i = srm + 1; i < c.length; ++i)
            EXPECT_EQ(image[size_t(i)], 0xFF);
        // No barring tables, data tables, salvos, mnemonics or device blocks.
        for (int offset = 8; offset < 178; offset += 2)
            if (offset != 28) {
                EXPECT_EQ(Word(image, offset), 0) << offset;
            }
    }
}

TEST(ControllerImage, NameEntriesTakeTheFirstOutputOfTheLevelsDivisions)
{
    DocFixture f(5.0f);
    f.Level(0).m_refCount = 2;
    f.Level(1).m_refCount = 1;
    CDestination& d = f.AddDestination("CAMERA-ONE"); // cut to 8
    d.m_levelEnable = {1, 1, 0, 0, 0, 0, 0, 0};
    d.m_divisionOutputs[0] = {0, 0x107, 9, 0, 0, 0, 0, 0}; // first non-zero within the 2 references: low 8 bits
    d.m_divisionOutputs[1] = {0, 5, 0, 0, 0, 0, 0, 0};     // beyond level 1's single reference
    d.m_divisionOutputs[2] = {3, 0, 0, 0, 0, 0, 0, 0};     // level 2 not enabled for it
    const Bytes image = Compile(*f.doc);
    const int destinations = Word(image, 6) + 8 * 9 + 1;
    EXPECT_EQ(Slice(image, destinations, 17), Concat({Text("CAMERA-O"), {0}, {0x07, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(Slice(image, destinations + 17, 9), Concat({Text("DST002  "), {0}}));
    WalkImage(image, 5.0f);
}

TEST(ControllerImage, NameTableLimitsAndFillIns)
{
    {
        // Generation 3: six-character names and five level bytes, though only four levels are named.
        DocFixture f(3.0f);
        f.Level(4).m_refCount = 1;
        CDestination& d = f.AddDestination("MONITOR");
        d.m_levelEnable[4] = 1;
        d.m_divisionOutputs[4][0] = 6;
        const Bytes image = Compile(*f.doc);
        const int destinations = Word(image, 6) + 4 * 7 + 1;
        EXPECT_EQ(Slice(image, destinations, 12), Concat({Text("MONITO"), {0}, {0, 0, 0, 0, 6}}));
    }
    {
        // More destinations than N: only N written. Exactly N sources: no idle entry.
        DocFixture f(4.0f);
        for (int i = 0; i < 81; ++i)
            f.AddDestination("D" + std::to_string(i));
        for (int i = 0; i < 80; ++i)
            f.AddSource("S" + std::to_string(i));
        const Bytes image = Compile(*f.doc);
        WalkImage(image, 4.0f);
        const int sources = Word(image, 6) + 73 + 80 * 17 + 1;
        EXPECT_EQ(Slice(image, sources + 79 * 17, 9), Concat({Text("S79     "), {0}}));
    }
    {
        // Fill-in source entry i carries (i + 1) modulo 256: SRC256 carries 0.
        DocFixture f(7.0f);
        const Bytes image = Compile(*f.doc);
        const int sources = Word(image, 6) + 73 + 480 * 17 + 1;
        EXPECT_EQ(Slice(image, sources + 255 * 17, 17), Concat({Text("SRC256  "), {0}, Repeat(0, 8)}));
        EXPECT_EQ(Slice(image, sources + 999, 1), Bytes{0x3b}); // entry 58 carries 59
    }
}

TEST(ControllerImage, BarringTablesOnlyForLevelsWithAFirstRouteBar)
{
    DocFixture f(5.0f);
    f.Level(1).m_enabled = 1;
    f.Level(2).m_enabled = 1;
    f.Level(3).m_enabled = 0;
    CDestination& a = f.AddDestination("A");
    a.m_levelEnable = {1, 1, 1, 1, 0, 0, 0, 0};
    a.m_routeBars[1] = {0x103, 7};
    a.m_routeBars[2] = {0}; // a first value of 0 asks for no table
    a.m_routeBars[3] = {4}; // level 3 is not enabled
    CDestination& b = f.AddDestination("B");
    b.m_routeBars[1] = {9}; // B is not on level 1: 0 in the table
    const Bytes image = Compile(*f.doc);
    const int ntab = Word(image, 6);
    const int bar = ntab + 73 + 2 * (160 * 17 + 1);
    EXPECT_EQ(Word(image, 8), 0);
    EXPECT_EQ(Word(image, 10), bar);
    EXPECT_EQ(Word(image, 12), 0);
    EXPECT_EQ(Word(image, 14), 0);
    EXPECT_EQ(Slice(image, bar, 3), (Bytes{0x03, 0, 0}));
    EXPECT_EQ(Word(image, 28), bar + 160);
    WalkImage(image, 5.0f);
}

TEST(ControllerImage, SpecialRouteMap)
{
    DocFixture f(7.0f);
    for (int i = 0; i < 3; ++i) {
        f.AddDestination("D" + std::to_string(i));
        f.AddSource("S" + std::to_string(i));
    }
    auto add = [&](int mask, int d, int s, std::string description, std::vector<uint32_t> words) {
        CXpt* m = f.doc->AddRouteMapping();
        m->m_level = mask;
        m->m_destination = d;
        m->m_source = s;
        m->m_description = std::move(description);
        m->m_crosspoints = std::move(words);
    };
    add(0x02, 2, 1, "first", {0x00010101});                   // replaced by the next one
    add(0x02, 2, 1, "pair,,,,7,9", {0x03020105, 0x00000002}); // level bits 5, dst 1, src 2; then dst 0, src 0
    add(0x02, 2, 0, "no numbers", {});                        // empty list
    add(0x01, 1, 2, "", {0x21050302u});                       // 11-bit numbers at generation 7
    add(0x01, 7, 0, "", {1});                                 // destination outside the table: left out
    add(0x01, 0, 2400, "", {1});                              // source outside the table: left out
    const Bytes image = Compile(*f.doc);
    const int srm = Word(image, 28);
    const Bytes expected = {
        0xF4, 0,                                     // level 0
        0xF2, 1,    1,                               // destination 1; no number pair: p2 = d
        0xF3, 2,    2, 0x02, 0x03, 0x05,             // s, p1 = s; word: levels 2, dst 0x203 & 0xFF, src 0x105 & 0xFF
        0xF4, 1,                                     // level 1
        0xF2, 2,    2,                               // destination 2; its first source (0) has no pair
        0xF3, 0xA0, 0, 0,    0,                      // source 0: empty list
        0xF3, 1,    7, 0x05, 0x01, 0x02, 0x02, 0, 0, // source 1: s, p1 = 7, two words
        0xFF};
    EXPECT_EQ(Slice(image, srm, int(expected.size())), expected);
    WalkImage(image, 7.0f);
}

TEST(ControllerImage, DataTablesAndSalvos)
{
    for (int salvoCount : {7, 9}) {
        SCOPED_TRACE(salvoCount);
        DocFixture f(6.0f);
        f.doc->DataTables()[0]->m_bytes = {1, 2, 3};
        f.doc->DataTables()[2]->m_bytes = {9};
        for (int i = 0; i < salvoCount; ++i) {
            CSalvo* s = f.doc->AddSalvo();
            s->m_crosspoints = {0x00020301u + static_cast<uint32_t>(i)}; // levels 1+i, dst 3, src 2
        }
        const Bytes image = Compile(*f.doc);
        WalkImage(image, 6.0f);
        const int data1 = Word(image, 28) + 1;
        EXPECT_EQ(Word(image, 30), data1);
        EXPECT_EQ(Word(image, 32), 0);
        EXPECT_EQ(Word(image, 34), data1 + 3);
        EXPECT_EQ(Slice(image, data1, 4), (Bytes{1, 2, 3, 9}));
        const int salvo1 = data1 + 4;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Word(image, 36 + 2 * i), salvo1 + 4 * i);
        EXPECT_EQ(Slice(image, salvo1, 4), (Bytes{0x01, 4, 3, 0}));
        if (salvoCount == 7) {
            EXPECT_EQ(Word(image, 26), 0);
        } else {
            EXPECT_EQ(Word(image, 26), salvo1 + 28);
            EXPECT_EQ(Slice(image, salvo1 + 28, 9), (Bytes{2, 0x08, 4, 3, 0, 0x09, 4, 3, 0}));
        }
    }
}

TEST(ControllerImage, MnemonicTableOnlyFromGeneration5WithAnLcdPanel)
{
    for (float generation : {4.5f, 5.0f}) {
        DocFixture f(generation);
        f.Level(0).m_lcdLegend = "CAM\r\nONE,X";
        f.AddDestination("D").m_lcdLegend = "MON";
        CPanel* p = f.doc->AddPanel();
        p->frameUse = 29;
        p->address = -1;
        const Bytes image = Compile(*f.doc);
        const int mtab = Word(image, 24);
        if (generation < 5.0f) {
            EXPECT_EQ(mtab, 0);
            continue;
        }
        ASSERT_NE(mtab, 0);
        WalkImage(image, generation);
        EXPECT_EQ(Slice(image, mtab, 10), Text("CAM  ONE.X"));
        EXPECT_EQ(Slice(image, mtab + 81, 20), Text("MON        DST  002 "));
        EXPECT_EQ(Slice(image, mtab + 81 + 1601, 10), Text(" SRC  001 "));
    }
}

TEST(ControllerImage, DeviceBlockPrecedenceFrameThenPanelThenInterface)
{
    DocFixture f(6.0f);
    CFrame* frame = f.doc->AddFrame();
    frame->m_linkAddress = 4;
    frame->m_typeCode = 18;
    frame->m_name = "FRAME";
    CPanel* panel = f.doc->AddPanel();
    panel->address = 4;
    panel->model = "Brenik";
    CPanel* second = f.doc->AddPanel();
    second->address = 5;
    second->model = "Nope";
    second->name = "LOSER";
    CPanel* later = f.doc->AddPanel();
    later->address = 5;
    later->model = "Nope";
    later->name = "WINNER";
    auto special = std::make_unique<CParallelPort>();
    special->m_linkAddress = 5;
    f.doc->AddSpecialInterface(std::move(special));
    auto port = std::make_unique<CParallelPort>();
    port->m_linkAddress = 6;
    f.doc->AddSpecialInterface(std::move(port));
    const Bytes image = Compile(*f.doc);
    WalkImage(image, 6.0f);
    const int frm = Word(image, 50 + 8), pan = Word(image, 50 + 10), intf = Word(image, 50 + 12);
    EXPECT_EQ(image[size_t(frm)], 18);
    EXPECT_EQ(pan, frm + 229); // the type 18 block is 229 bytes
    EXPECT_EQ(Slice(image, pan + 20, 6), Text("WINNER"));
    EXPECT_EQ(intf, pan + 20 + 20 + 7); // "Nope" matches no family: trailer only
    EXPECT_EQ(Word(image, 50), 0);
}

// A recording sink rebuilds the image from the notes alone and sees the tables in their order.
TEST(ControllerImage, SinkSeesEveryByteAndTable)
{
    struct Recorder : ImageSink
    {
        Bytes bytes;
        std::vector<std::string> tables;
        std::map<int, int> words;
        void OnTable(int, std::string_view label) override { tables.emplace_back(label); }
        void OnHeaderWord(int offset, std::string_view, int value) override { words[offset] = value; }
        void OnBytes(int position, const uint8_t* data, int count) override
        {
            ASSERT_EQ(position, int(bytes.size()));
            bytes.insert(bytes.end(), data, data + count);
        }
    } recorder;
    DocFixture f(6.0f);
    f.doc->AddSalvo()->m_crosspoints = {0x010101};
    CFrame* frame = f.doc->AddFrame();
    frame->m_linkAddress = 2;
    frame->m_typeCode = 18;
    Bytes buffer(kImageBufferSize);
    const int n = BuildImage(*f.doc, buffer.data(), int(buffer.size()), PanelToskWriters{}, &recorder);
    ASSERT_GT(n, 0);
    buffer.resize(size_t(n));
    for (const auto& [offset, value] : recorder.words)
        if (offset >= 2) {
            EXPECT_EQ(Word(buffer, offset), value) << offset;
        }
    // The header's pointer words are set after their bytes were first written as zeros.
    for (const auto& [offset, value] : recorder.words) {
        recorder.bytes[size_t(offset)] = uint8_t(value);
        recorder.bytes[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    EXPECT_EQ(recorder.bytes, buffer);
    EXPECT_EQ(recorder.tables,
              (std::vector<std::string>{"header", "TTYPE", "NTAB", "SRM", "SALVO01", "FRM02", "XTAB", "end"}));
}

TEST(ControllerImage, ImagePastTheLimitIsRefusedNeverWrittenPastTheBuffer)
{
    {
        // Tables before the device blocks that alone pass the buffer.
        DocFixture f(7.0f);
        f.doc->DataTables()[0]->m_bytes.assign(130000, 0x11);
        Bytes buffer(kImageBufferSize); // exact size: a write past it fails under the address sanitizer
        EXPECT_EQ(BuildImage(*f.doc, buffer.data(), int(buffer.size()), PanelToskWriters{}), -1);
    }
    {
        // A device block begun below the limit that would run past the end of the buffer.
        DocFixture f(7.0f);
        const int before = int(Compile(*f.doc).size()) - 1; // where the device blocks start
        f.doc->DataTables()[0]->m_bytes.assign(size_t(125990 - before), 0x11);
        CFrame* frame = f.doc->AddFrame();
        frame->m_linkAddress = 0;
        frame->m_typeCode = 47; // ports and audio exceptions: well over 1,000 bytes
        CAddaConfig defaults;
        defaults.m_type = 8;
        defaults.m_name = "Defaults";
        frame->m_audioExceptions.push_back(defaults);
        Bytes buffer(kImageBufferSize);
        EXPECT_EQ(BuildImage(*f.doc, buffer.data(), int(buffer.size()), PanelToskWriters{}), -1);
    }
    {
        // An image that ends at or past 126,000 is refused; one that ends below it is not.
        for (int extra : {0, 1}) {
            DocFixture f(7.0f);
            const int base = int(Compile(*f.doc).size());
            const int empty = base - 1; // the crosspoint table's single 0xFF starts here
            f.doc->DataTables()[0]->m_bytes.assign(size_t(125999 - empty + extra), 0x22);
            int result = 0;
            Compile(*f.doc, &result);
            EXPECT_EQ(result, extra == 0 ? kImageWorkingLimit : -1) << extra;
        }
    }
}

TEST(ControllerImage, LargestDocumentCompilesWithinItsTables)
{
    DocFixture f(8.0f);
    f.Level(0).m_enabled = 1;
    for (int i = 0; i < CDaventorDoc::kMaxNames; ++i) {
        f.AddDestination("D").m_levelEnable[0] = 1;
        f.AddSource("S").m_levelEnable[0] = 1;
    }
    auto map = [&](CXpt* m, int level, int d, int s) {
        m->m_level = level;
        m->m_destination = d;
        m->m_source = s;
        m->m_crosspoints = {0x00020301};
    };
    map(f.doc->AddCrosspointMapping(), 0, 2309, 2309);
    map(f.doc->AddCrosspointMapping(), 0, 2310, 0);  // outside: left out
    map(f.doc->AddCrosspointMapping(), 0, 0, 40000); // outside: left out
    map(f.doc->AddCrosspointMapping(), 9, 0, 0);     // no such level: left out
    map(f.doc->AddRouteMapping(), 0x81, 2309, 2309);
    int result = 0;
    const Bytes image = Compile(*f.doc, &result);
    ASSERT_GT(result, 0);
    WalkImage(image, 8.0f);
    // Past 64K the header keeps its 16-bit pointers.
    const int srm = Word(image, 28) + 0x10000;
    const Bytes route = {0xF4, 0,    0xF2, 0x05, 0x05, 0xF3, 0x05, 0x05, 0x01, 0x03, 0x02, 0xF4,
                         7,    0xF2, 0x05, 0x05, 0xF3, 0x05, 0x05, 0x01, 0x03, 0x02, 0xFF};
    EXPECT_EQ(Slice(image, srm, int(route.size())), route);
    // Only the mapping inside the tables is placed (phase 3): destination 2309 by its low byte, every source
    // before it not routed (no divisions), then the mapping.
    const int xtab = Word(image, 4) + 0x10000;
    EXPECT_EQ(Slice(image, xtab, 8), (Bytes{0xF1, 0, 0xF2, 0x05, 0xF3, 0x90, 0, 0}));
    EXPECT_EQ(Slice(image, xtab + 4 + 2309 * 4, 5), (Bytes{0xF3, 0x01, 0x01, 0x02, 0xFF}));
}
