// Classic panel blocks, the compressed Tosk block and the parallel-port block.

#include "ImageTestSupport.h"

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "compile/tosk/ECompressor.h"
#include "framework/Version.h"
#include "model/Panel.h"
#include "support/ScriptedPrompter.h"
#include "util/tosk/ToskObject.h"

#include <gtest/gtest.h>

#include <utility>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

Bytes Block(CDaventorDoc& doc, CPanel& panel)
{
    // Writes one panel's block into a 16384-byte scratch buffer, expects the writer not to
    // overflow, then trims the buffer to the writer's position. The returned bytes are therefore
    // exactly the block, and the tests can compare its length directly.
    Bytes buffer(16384);
    ImageWriter out(buffer.data(), int(buffer.size()));
    AppendImageBlock(doc, panel, out);
    EXPECT_FALSE(out.Overflowed());
    buffer.resize(size_t(out.Position()));
    return buffer;
}

// Gives every field the block tests read a distinct value, so each one can be picked out in the
// bytes. Frame use 3 and type 2 open most family blocks, levels are 1 to 8, and destinations 10 to
// 17 appear as 11 to 18.
CPanel MakePanel(const std::string& model, int type = 2)
{
    CPanel p;
    p.model = model;
    p.typeCode = type;
    p.frameUse = 3;
    p.address = 0x21;
    p.name = "DESK";
    p.statusText = "HDR";
    p.baudRate = 5;
    p.dataBits = 1;
    p.joystickMode = 2;
    p.joystickLevels = 1;
    p.joystickDestination = 0x104;
    p.subpanelLevels = {1, 2, 3, 4, 5, 6, 7, 8};
    p.subpanelDestination = {10, 11, 12, 13, 14, 15, 16, 17};
    // Keys 0, 3, 6 and so on get type 0 and the rest type 4, and each key's value is its own
    // index; for example, key 1 is type 4 with value 1.
    for (int k = 0; k < 48; ++k) {
        p.keyType[size_t(k)] = k % 3 == 0 ? 0 : 4;
        p.keyValue[size_t(k)] = k;
    }
    return p;
}

// The trailer of a model that keeps its status header there.
Bytes Trailer(const std::string& model)
{
    // The header "HDR" is padded with 16 spaces and the name "DESK" with 12. The address 0x21 is
    // written as "@21". With model "Tamsel" the trailer is 3+16+1+4+12+3+1+2+6+1 = 49 bytes.
    return Concat({Text("HDR"),
                   Bytes(16, ' '),
                   {0},
                   Text("DESK"),
                   Bytes(12, ' '),
                   Text("@21"),
                   {0},
                   Text("PN"),
                   Text(model),
                   {0}});
}

} // namespace

// Every family's block against its golden bytes, its length and its fixed start and end.
TEST(PanelBlock, Families)
{
    struct Case
    {
        std::string model;
        int length; // at generation 6
        Bytes start;
    };
    // The last term of each length is the trailer, which grows with the model name. Six-letter
    // names give 49, "BrenikA" and "LurrinA" give 50, and "Ivrel" gives 48. For example, Tamsel's
    // block is 2+2+256+256+2048+11+16+49 = 2640 bytes.
    const Case cases[] = {
        // use, type, level 1, destination 1 + 1, key types ...
        {"Tamsel", 2 + 2 + 256 + 256 + 2048 + 11 + 16 + 49, {3, 2, 1, 11, 0, 4, 4}},
        {"BrenikA", 2 + 2 + 22 + 44 + 11 + 16 + 50, {3, 2, 1, 11, 0, 4}},
        {"Brenik", 9 + 8 + 128 + 11 + 16 + 49, {3, 0, 0, 0, 0, 0, 2, 1, 22}},
        {"Kemrow", 2 + 16 + 80 + 11 + 16 + 49, {3, 2, 1, 2, 3, 4, 5, 6, 7, 8, 11}},
        {"Olbrin", 2 + 16 + 160 + 11 + 16 + 49, {3, 2, 1}},
        {"Jastel", 2 + 10 + 32 + 156 + 26 + 5 + 10 + 16 + 49, {3, 2, 1, 2, 3, 4, 5, 11, 12}},
        {"LurrinA", 2 + 10 + 36 + 288 + 36 + 7 + 11 + 16 + 50, {3, 2, 1, 2, 3, 4, 5, 11}},
        {"Morvel", 2 + 16 + 40 + 40 + 16 + 11 + 16 + 49, {3, 2, 1, 2}},
        {"Tevrin", 2 + 16 + 44 + 144 + 24 + 5 + 11 + 49, {3, 2, 1, 2}},
        {"Nestra", 2 + 2 + 47 + 376 + 47 + 5 + 11 + 16 + 49, {3, 2, 1, 11, 0, 4}},
        {"Garrik", 2 + 8 + 512 + 512 + 20 + 48 + 1200 + 120 + 11 + 16 + 49, {3, 2, 1, 2, 3, 4, 11}},
        {"Ivrel", 2 + 16 + 31 + 248 + 31 + 5 + 11 + 16 + 48, {3, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Each family gets a fresh document at generation 6, so no setting carries over from one
        // case to the next.
        DocFixture f(6.0f);
        // Gives Garrik a profile version of "X.11", which is below "X.12", the version the LCD
        // test names for two-byte key references.
        f.sandbox.WriteProfile("[Garrik]\nVersion=X.11\n");
        CPanel p = MakePanel(c.model);
        const Bytes block = Block(*f.doc, p);
        // Compares the whole block with the stored golden file for the family; the length, start
        // and end checks that follow give readable failures.
        CheckGolden("panel_" + c.model + "/block.bin", block);
        EXPECT_EQ(int(block.size()), c.length);
        EXPECT_EQ(Slice(block, 0, int(c.start.size())), c.start);
        const Bytes end = Concat({Text("PN"), Text(c.model), {0}});
        EXPECT_EQ(Slice(block, int(block.size() - end.size()), int(end.size())), end);
    }
}

TEST(PanelBlock, FamilyDetails)
{
    // One document serves every block below, so the router version and profile changed inside a
    // block are set back before the next block runs.
    DocFixture f(6.0f);
    {
        // Keys 18 to 21 switch the default destination and level on; keys 2 to 17 carry the flag bits.
        CPanel p = MakePanel("Brenik");
        p.keyValue[17] = 1;
        p.keyValue[18] = 0;
        p.keyValue[1] = 0x30;
        const Bytes on = Block(*f.doc, p);
        EXPECT_EQ(Slice(on, 9, 8), (Bytes{11, 0, 0, 0, 1, 0, 0, 0}));
        EXPECT_EQ(on[17], 1);
        EXPECT_EQ(on[17 + 16], 0);
        EXPECT_EQ(on[81], 1);
        // Clearing key 17's value zeroes all eight bytes at offset 9, so key 17 alone enables them
        // in this panel.
        p.keyValue[17] = 0;
        EXPECT_EQ(Slice(Block(*f.doc, p), 9, 8), Bytes(8, 0));
    }
    {
        // A Dorrin's key 40 is 255 whatever its use; from generation 7 keys are two bytes.
        CPanel p = MakePanel("Dorrin");
        p.keyType[39] = 0;
        // At generation 6 each key is one byte, so key index 39 lies 39 bytes into the key area
        // that follows 2+16+40 bytes.
        EXPECT_EQ(Block(*f.doc, p)[2 + 16 + 40 + 39], 255);
        f.doc->SetRouterVersion(7.0f);
        const Bytes wide = Block(*f.doc, p);
        // At generation 7 there are eight more header bytes and each key takes two bytes, so key
        // index 39 starts 78 bytes into the key area.
        EXPECT_EQ(Slice(wide, 2 + 8 + 16 + 40, 4), (Bytes{0, 0, 0, 2}));
        EXPECT_EQ(Slice(wide, 2 + 8 + 16 + 40 + 78, 2), (Bytes{0, 255}));
        // Restores generation 6 so the blocks that follow in this test use the one-byte layout.
        f.doc->SetRouterVersion(6.0f);
    }
    {
        // A Kemrow below "1.06": five levels and destinations, joystick without its mode byte.
        f.sandbox.WriteProfile("[Kemrow]\nVersion=1.05\n");
        CPanel p = MakePanel("Kemrow");
        const Bytes block = Block(*f.doc, p);
        // Compared with the generation-6 Kemrow block, the 16-byte level and destination area
        // shrinks to 10 (five levels, then five destinations + 1), and the 11-byte joystick area
        // shrinks to 10.
        EXPECT_EQ(int(block.size()), 2 + 10 + 80 + 10 + 16 + 49);
        EXPECT_EQ(Slice(block, 2, 10), (Bytes{1, 2, 3, 4, 5, 11, 12, 13, 14, 15}));
        EXPECT_EQ(Slice(block, 92, 3), (Bytes{1, 5, 1})); // level, destination + 1, first source + 1
        // Clears the profile so later blocks on this document no longer see version 1.05.
        f.sandbox.WriteProfile("");
    }
    {
        // Hex-data keys write the bytes of their legend, three digits a byte; a short group is dropped.
        CPanel p = MakePanel("Jastel");
        // The legend "0FF010A" splits into "0FF" (0xFF), "010" (0x10) and the one-digit "A", which
        // is dropped.
        p.keyType[6] = 34;
        p.keyText[6] = "0FF010A";
        p.keyType[7] = 1;
        p.keyText[7] = "CAMERA1";
        const Bytes block = Block(*f.doc, p);
        EXPECT_EQ(Slice(block, 2 + 10 + 32, 8), Concat({{0xFF, 0x10}, Text("CAMERA")}));
        // A normal Jastel key area is 26 entries of 6 bytes, or 156 bytes. The hex key writes its
        // 2 bytes in place of one entry, giving 2 + 25×6 = 152, and the legend "CAMERA1" is cut to
        // six characters.
        EXPECT_EQ(int(block.size()), 2 + 10 + 32 + 2 + 25 * 6 + 26 + 5 + 10 + 16 + 49);
    }
    {
        // Models are compared exactly.
        for (const char* model : {"Brenik ", "brenik", ""}) {
            CPanel p = MakePanel(model);
            // A name with a trailing space, a lower-case name or an empty name matches no family,
            // so the block is only the trailer.
            EXPECT_EQ(Block(*f.doc, p), Trailer(model)) << model;
        }
    }
    {
        // The scroll group lowers scroll lasts past the counts, in the record too.
        for (int i = 0; i < 3; ++i) {
            f.AddDestination("D");
            f.AddSource("S");
        }
        CPanel p = MakePanel("Nestra");
        p.destinationScrollMin = 0;
        p.destinationScrollMax = 7;
        p.sourceScrollMin = 1;
        p.sourceScrollMax = 2;
        p.previewBus = 255;
        const Bytes block = Block(*f.doc, p);
        // Each bound is written + 1: destination 0..7 is lowered to 0..2 and becomes 1, 3, and
        // source 1..2 becomes 2, 3. The preview bus follows as 255.
        EXPECT_EQ(Slice(block, 2 + 2 + 47 + 376 + 47, 5), (Bytes{1, 3, 2, 3, 255}));
        // The lowered maximum is stored back into the panel, not only into the block.
        EXPECT_EQ(p.destinationScrollMax, 2);

        // A range both of whose ends lie past the table names no row: it goes as it is held, never inverted.
        p.destinationScrollMin = 3;
        p.destinationScrollMax = 3;
        p.sourceScrollMin = 4;
        p.sourceScrollMax = 5;
        // Destination 3..3 and source 4..5 are written + 1 unchanged as 4, 4, 5, 6; no bound is
        // pulled down to row 2 or swapped.
        EXPECT_EQ(Slice(Block(*f.doc, p), 2 + 2 + 47 + 376 + 47, 4), (Bytes{4, 4, 5, 6}));
        EXPECT_EQ(std::make_pair(p.sourceScrollMin, p.sourceScrollMax), std::make_pair(4, 5));
    }
}

TEST(PanelBlock, LcdLegendTable)
{
    DocFixture f(6.0f);
    // Gives salvo 0 a name, so the key of type 20 with value 0 shows "SALVO-ONE" in the legend
    // table.
    f.doc->AddSalvo()->m_name = "SALVO-ONE";
    CPanel p = MakePanel("Tamsel");
    p.frameUse = 26;
    for (int k = 0; k < 48; ++k)
        p.keyType[size_t(k)] = p.keyValue[size_t(k)] = 0;
    p.keyValue2[211] = 5; // colour 12; colour 13 is 0
    p.keyType[4] = 14, p.keyValue[4] = 2, p.keyLegend[4] = "GRP2";
    p.keyType[6] = 1, p.keyLegend[6] = "SRC A";
    p.keyType[8] = 14, p.keyValue[8] = 2, p.keyLegend[8] = "OTHER";
    p.keyType[10] = 20, p.keyValue[10] = 0;
    p.keyType[12] = 14, p.keyValue[12] = 3; // no LCD legend: never used
    const Bytes block = Block(*f.doc, p);
    CheckGolden("panel_Tamsel_lcd/block.bin", block);
    // Writing the block copies keyValue2[211] into the zero keyValue2[212] in the panel itself,
    // and byte 12 of the 20-byte area after 2+8+512 holds it.
    EXPECT_EQ(p.keyValue2[212], 5);
    EXPECT_EQ(block[2 + 8 + 512 + 12], 5);
    // The legend entries are 10 characters each and follow the 20-byte and 16-byte areas.
    const int entries = 2 + 8 + 512 + 20 + 16;
    // No key value is 1: 16 group entries, the group-2 key's legend in entry 2.
    EXPECT_EQ(Slice(block, entries, 30), Concat({Bytes(20, ' '), Text("GRP2      ")}));
    // After the 16 group entries (160 bytes), other legends follow in key order: key 6's "SRC A",
    // key 8's "OTHER" (its group already named by key 4) and the salvo name.
    EXPECT_EQ(Slice(block, entries + 160, 30), Text("SRC A     OTHER     SALVO-ONE "));
    // Entries used are 160 + 30 = 190 bytes, and 410 more blanks bring the table to 60 entries, or
    // 600 bytes.
    EXPECT_EQ(Slice(block, entries + 190, 410), Bytes(410, ' '));
    Bytes refs(60, 0);
    // Each used entry refers to its key index + 1: entry 2 gives key 4 as 5, and entries 16 to 18
    // give keys 6, 8 and 10 as 7, 9 and 11. Key 12 has no legend and gets no entry.
    refs[2] = 5, refs[16] = 7, refs[17] = 9, refs[18] = 11;
    EXPECT_EQ(Slice(block, entries + 600, 60), refs);

    // The six LCD models: 120 entries; key references are two bytes from profile version "X.12".
    CPanel g = MakePanel("Garrik");
    for (int k = 0; k < 48; ++k)
        g.keyType[size_t(k)] = g.keyValue[size_t(k)] = 0;
    g.keyValue2[0] = 1; // one kind-1 page: (512 - 32) / 1 + 1 groups, more than the table holds
    g.keyType[300] = 14, g.keyValue[300] = 1, g.keyLegend[300] = "P1";
    const Bytes lcd = Block(*f.doc, g);
    const int table = 2 + 8 + 512 + 512 + 20 + 48;
    EXPECT_EQ(Slice(lcd, table + 10, 10), Text("P1        "));
    // Entry 1 holds key 300's legend. After the 120×10 bytes of entries, its reference is 301 =
    // 0x012D, stored low byte first.
    EXPECT_EQ(Slice(lcd, table + 1200, 4), (Bytes{0, 0, 0x2D, 0x01}));
}

namespace {

PanelToskWriters FakeToskWriters()
{
    // Each writer adds one marked object to the root and reports success, so the inflated text
    // shows which writers ran. The panel object carries the type code and the keys object carries
    // the known count.
    PanelToskWriters s;
    s.writeLcdConfig = [](CPanel& p, CToskObject& root) {
        root.AddObject("Panel")->AddIntAttribute("type", p.typeCode);
        return true;
    };
    s.writeKeyPanelConfig = [](CPanel&, CToskObject& root, int known) {
        root.AddObject("Keys")->AddIntAttribute("known", known);
        return true;
    };
    s.writeNameTable = [](const CDaventorDoc&, CToskObject& root) {
        root.AddObject("KnownLevels");
        return true;
    };
    return s;
}

std::string Inflate(const Bytes& block)
{
    ECompressor codec;
    std::vector<uint8_t> text(1 << 20);
    // Skips the block's 12-byte header and inflates the rest into a 1 MiB buffer. A count that is
    // not positive fails the expectation and yields an empty string.
    const int n = codec.Decompress(text.data(), int(text.size()), block.data() + 12, int(block.size()) - 12);
    EXPECT_GT(n, 0);
    return std::string(text.begin(), text.begin() + std::max(n, 0));
}

} // namespace

TEST(PanelBlock, ToskBlock)
{
    PanelToskWriters writers = FakeToskWriters();
    DocFixture f(8.0f);
    CPanel p = MakePanel("TamselE", 24);
    p.frameUse = 26;
    p.ipAddress = "10.1.2.3";
    p.useEthernet = 1;
    Bytes buffer(4096);
    ImageWriter out(buffer.data(), int(buffer.size()));
    // A leading 0xEE byte makes the block start at offset 1, which shows it is appended at the
    // writer's current position.
    out.Byte(0xEE);
    ASSERT_EQ(AppendToskImage(*f.doc, p, out, writers), 1);
    const Bytes block(buffer.begin() + 1, buffer.begin() + out.Position());
    const size_t n = block.size();
    EXPECT_EQ(Slice(block, 0, 12),
              (Bytes{26, 24, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 10, 1, 2, 3, 7, 0}));
    const std::string text = Inflate(block);
    EXPECT_TRUE(text.starts_with("################# DUMMY ###################\n")) << text;
    const std::string version = "fromDaventor = \"" + GetProgramFileVersion() + "\"";
    for (const std::string& part : {std::string("obj Configsettings() {"), version, std::string("obj Panel() {"),
                                    std::string("type = 24"), std::string("obj KnownLevels() {")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

    // Without a name-table writer the export's own form is used.
    writers.writeNameTable = nullptr;
    // Starts a new writer at the start of the same buffer, so the earlier block is overwritten.
    ImageWriter named(buffer.data(), int(buffer.size()));
    ASSERT_EQ(AppendToskImage(*f.doc, p, named, writers), 1);
    EXPECT_NE(Inflate(Bytes(buffer.begin(), buffer.begin() + named.Position())).find("numLevels = "),
              std::string::npos);

    p.typeCode = 30; // Brenik family E: no known displays
    ImageWriter keys(buffer.data(), int(buffer.size()));
    ASSERT_EQ(AppendToskImage(*f.doc, p, keys, writers), 1);
    EXPECT_NE(Inflate(Bytes(buffer.begin(), buffer.begin() + keys.Position())).find("known = 0"), std::string::npos);

    // No room left for the block: nothing written, and the image is marked too big.
    ImageWriter tight(buffer.data(), 20);
    EXPECT_EQ(AppendToskImage(*f.doc, p, tight, writers), 0);
    EXPECT_EQ(tight.Position(), 0);
    EXPECT_TRUE(tight.Overflowed());
}

TEST(PanelBlock, ToskBlockFailuresWriteNothing)
{
    PanelToskWriters writers = FakeToskWriters();
    DocFixture f(8.0f);
    daventor_test::ScriptedPrompter prompts;
    // The prompts are expected in this order: first for type 27, which has no writer, then for the
    // failing name table.
    prompts.Expect("TOSK output not supported for panel yet.").Expect("Error creating export name table");
    Bytes buffer(4096);
    ImageWriter out(buffer.data(), int(buffer.size()));
    CPanel p = MakePanel("X", 27);
    EXPECT_EQ(AppendToskImage(*f.doc, p, out, writers), 0);
    writers.writeNameTable = [](const CDaventorDoc&, CToskObject&) { return false; };
    p.typeCode = 32;
    EXPECT_EQ(AppendToskImage(*f.doc, p, out, writers), 0);
    EXPECT_EQ(out.Position(), 0);
    // Unlike the size failure, these failures leave the writer unmarked, so the image is not
    // reported as too big.
    EXPECT_FALSE(out.Overflowed());
}

TEST(ParallelPortBlock, NarrowAndWideForms)
{
    CParallelPort port;
    port.m_linkAddress = 0x2F;
    port.m_frameUse = 7;
    port.m_typeCode = 8;
    port.m_name = "PARALLEL-INTERFACE"; // cut to 16
    port.m_statusHeader = "A STATUS HEADER LONGER THAN 19";
    port.m_model = "PI-8";
    for (int i = 0; i < 8; ++i) {
        port.m_portPanel[size_t(i)] = i;
        port.m_portKeyType[size_t(i)] = 10 + i;
        port.m_destinationCheck[size_t(i)] = 20 + i;
        port.m_defaultLevel[size_t(i)] = 30 + i;
        port.m_defaultDestination[size_t(i)] = 0x100 + i;
        for (int k = 0; k < 16; ++k)
            port.m_pinMap[size_t(i)][size_t(k)] = k == 0 ? -1 : k == 1 ? 0 : i;
    }
    // The trailer is 16 0xFF bytes, the header cut to 19 characters and a NUL, then the name cut
    // to 16 characters plus the lower-case hex address "@2f" and a NUL, then "PN", the model and a
    // NUL.
    const Bytes trailer = Concat(
        {Bytes(16, 0xFF), Text("A STATUS HEADER LON"), {0}, Text("PARALLEL-INTERFA@2f"), {0}, Text("PNPI-8"), {0}});
    for (float generation : {6.0f, 7.0f}) {
        SCOPED_TRACE(generation);
        DocFixture f(generation);
        Bytes buffer(1024);
        ImageWriter out(buffer.data(), int(buffer.size()));
        AppendImageBlock(*f.doc, port, out);
        buffer.resize(size_t(out.Position()));
        const bool wide = generation >= 7.0f;
        CheckGolden(std::string("parallel_gen") + (wide ? "7" : "6") + "/block.bin", buffer);
        ASSERT_EQ(int(buffer.size()), (wide ? 365 : 229) + 4);
        // After frame use 7 and type 8, panels and key types are written + 1 with each pair of
        // ports swapped, for example port 1's 2 before port 0's 1. Destination checks 20–27 and
        // levels 30–37 follow in order.
        EXPECT_EQ(Slice(buffer, 0, 34), (Bytes{7,  8,  2,  1,  4,  3,  6,  5,  8,  7,  11, 10, 13, 12, 15, 14, 17,
                                               16, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37}));
        if (wide) {
            // Default destination 0x100 + i is written + 1 as two big-endian bytes in port order:
            // 0x0101, then 0x0102.
            EXPECT_EQ(Slice(buffer, 34, 4), (Bytes{0x01, 0x01, 0x01, 0x02}));
            // Port 2's row first: -1 becomes 0x0000, 0 becomes 0x0001, then the row's own entries + 1.
            EXPECT_EQ(Slice(buffer, 50, 6), (Bytes{0, 0, 0, 1, 0, 2}));
        } else {
            // The narrow form keeps only the low byte of each destination + 1, so the pin rows
            // start at 34 + 8 = 42.
            EXPECT_EQ(Slice(buffer, 34, 2), (Bytes{0x01, 0x02}));
            EXPECT_EQ(Slice(buffer, 42, 3), (Bytes{0, 1, 2}));
            // Port 0's row is second: -1 → 0, 0 → 1, then its own index 0 + 1 = 1.
            EXPECT_EQ(Slice(buffer, 42 + 16, 3), (Bytes{0, 1, 1}));
        }
        EXPECT_EQ(Slice(buffer, int(buffer.size() - trailer.size()), int(trailer.size())), trailer);
    }
}

// An E-series panel whose block cannot be made fails the whole image: its header word would otherwise point at the
// next device's block. The user hears why, then which panel and address.
TEST(PanelBlock, FailedToskBlockFailsTheImage)
{
    struct Case
    {
        const char* why;
        void (*spoil)(PanelToskWriters&);
        const char* said;
    } cases[] = {
        {"panel writer", [](PanelToskWriters& w) { w.writeKeyPanelConfig = nullptr; },
         "TOSK output not supported for panel yet."},
        {"name table",
         [](PanelToskWriters& w) { w.writeNameTable = [](const CDaventorDoc&, CToskObject&) { return false; }; },
         "Error creating export name table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DocFixture f(8.0f);
        // The E-series panel, of type 32, comes first in the document, so its block is followed by
        // the Brenik panel's block.
        CPanel* e = f.doc->AddPanel();
        *e = MakePanel("MorvelE", 32);
        e->address = 0x05;
        e->name = "Desk";
        CPanel* next = f.doc->AddPanel();
        *next = MakePanel("Brenik", 1);
        next->address = 0x06;
        // Starts from -9 so the test can see that Compile sets the result to 0 when it fails.
        int result = -9;
        EXPECT_FALSE(Compile(*f.doc, &result, FakeToskWriters()).empty()) << "the sound image compiles";

        PanelToskWriters writers = FakeToskWriters();
        c.spoil(writers);
        daventor_test::ScriptedPrompter prompts;
        // The writer's own message comes first, then the line naming the model, the panel name and
        // the address as two hex digits.
        prompts.Expect(c.said).ExpectContaining("MorvelE panel \"Desk\" at Hemlin Address 05 could not be compiled");
        EXPECT_TRUE(Compile(*f.doc, &result, writers).empty());
        EXPECT_EQ(result, 0);
        // The last prompt, which names the panel, is shown with the error icon.
        EXPECT_EQ(prompts.Prompts().back().icon, fw::Icon::Error);
    }
}
