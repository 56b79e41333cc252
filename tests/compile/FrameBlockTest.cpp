// Frame blocks, variant by variant.

#include "ImageTestSupport.h"

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "model/Frame.h"

#include <gtest/gtest.h>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

// Compiles one frame into an 8192-byte scratch buffer and trims it to the writer's final position,
// so the size assertions see exactly the bytes written. A block that outgrows the buffer fails the
// overflow expectation.
Bytes Block(CDaventorDoc& doc, CFrame& frame, int address)
{
    Bytes buffer(8192);
    ImageWriter out(buffer.data(), int(buffer.size()));
    AppendImageBlock(doc, frame, out, address);
    EXPECT_FALSE(out.Overflowed());
    buffer.resize(size_t(out.Position()));
    return buffer;
}

// Adds a frame to the fixture's document and fills every field the tests read. Division 0 covers
// sources 1-16 and destinations 3-18 on level 2. The returned reference points into the document,
// so the tests' later edits reach the next compile.
CFrame& NewFrame(DocFixture& f, int type)
{
    CFrame& frame = *f.doc->AddFrame();
    frame.m_typeCode = type;
    frame.m_linkAddress = 0x1A;
    frame.m_name = "ROUTER";
    frame.m_statusHeader = "STATUS";
    frame.m_partNumber = "PART";
    frame.m_inputCount = frame.m_outputCount = 16;
    frame.m_baudRate = 6;
    frame.m_stopBits = 1;
    frame.m_dataBits = 1;
    frame.m_parity = 2;
    frame.m_protocol = 4;
    frame.m_bootSource = 9;
    // Twelve distinct setting values, 0x40 to 0x4B, so each setting byte can be found by value in
    // the expected system data.
    for (int i = 0; i < 12; ++i)
        frame.m_frameSettings[size_t(i)] = 0x40 + i;
    FrameDivision& d0 = frame.m_divisions[0];
    d0.m_level = 2;
    d0.m_firstSource = 1;
    d0.m_lastSource = 16;
    d0.m_firstDestination = 3;
    d0.m_lastDestination = 18;
    d0.m_firstInput = d0.m_firstOutput = 1;
    d0.m_lastInput = d0.m_lastOutput = 16;
    return frame;
}

// Two zero-terminated 20-byte fields, the padded status header and the padded name ending in the
// link address as "@1a", 40 bytes in all: the 40 in every size sum.
const Bytes kIdent = Concat({Text("STATUS             "), {0}, Text("ROUTER          @1a"), {0}});
// Seven bytes, "PN", the part number and a terminator: the trailing 7 in every size sum.
const Bytes kPartNumber = Concat({Text("PNPART"), {0}});

// The first n bytes after the level header of a generic block.
Bytes AfterHeader(const Bytes& block, int n)
{
    // Generic blocks open with six header bytes (type, level, first and last destination and two
    // more, as the Brenik case shows), so offset 6 skips them.
    return Slice(block, 6, n);
}

} // namespace

// Size sum: 1 type byte, 1, 4 levels, 4 destinations, 160 one-byte keys, 16 system bytes, 40 ident
// and 7 part number, 233 in all. The keys run from index 10 to 169, which puts the system data at
// 170, the ident at 186 and the part number at 226.
TEST(FrameBlock, Type18)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 18);
    frame.m_localPanelType = 37;
    // Only the first four levels are written, and the destinations come out one higher than
    // stored: 10 to 13 appear as 11 to 14.
    frame.m_localPanel.subpanelLevels = {1, 2, 3, 4, 5, 6, 7, 8};
    frame.m_localPanel.subpanelDestination = {10, 11, 12, 13};
    frame.m_localPanel.keyValue[0] = 7;
    frame.m_localPanel.keyValue[159] = 0x105;
    frame.m_localPanel.keyValue[160] = 99; // beyond the 160 keys
    const Bytes block = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type18/block.bin", block);
    ASSERT_EQ(block.size(), 1u + 1 + 4 + 4 + 160 + 16 + 40 + 7);
    EXPECT_EQ(Slice(block, 0, 11), (Bytes{18, 1, 1, 2, 3, 4, 11, 12, 13, 14, 7}));
    // Index 169 is 10 + 159, the last key, and it keeps only the low byte 0x05 of 0x105.
    EXPECT_EQ(block[169], 0x05);
    EXPECT_EQ(Slice(block, 170, 6), (Bytes{6, 3, 2, 9, 0x40, 0x41})); // byte 3: the boot source
    EXPECT_EQ(Slice(block, 186, 40), kIdent);
    EXPECT_EQ(Slice(block, 226, 7), kPartNumber);
    EXPECT_EQ(frame.m_localPanelType, 37); // compiled as a Brenik panel, kept as none
}

// Without a profile entry the block takes the fixed 20-byte form. With one, it takes a key form
// whose width depends on the router generation.
TEST(FrameBlock, Type10ShortAndKeyForms)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 10);
    frame.m_localPanel.keyValue[1] = 0x123;
    frame.m_localPanel.keyValue[24 + 16] = 0x201; // row 1, key 17
    frame.m_localPanel.subpanelLevels = {5, 6, 7, 8};
    {
        const Bytes block = Block(*f.doc, frame, 0x1A);
        CheckGolden("frame_type10_400/block.bin", block);
        // "4.00" (the default): 20 bytes with the type byte, then the trailers.
        EXPECT_EQ(Slice(block, 0, 20), (Bytes{10,   0,    0x04, 2,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B}));
        // Only the 40-byte ident and the 7-byte part number follow the 20 bytes, so this form
        // carries no key data.
        EXPECT_EQ(Slice(block, 20, 47), Concat({kIdent, kPartNumber}));
    }
    // A Version entry under the frame's part number switches the next compiles to the key form.
    f.sandbox.WriteProfile("[PART]\nVersion=3.10\n");
    for (float generation : {6.0f, 7.0f}) {
        SCOPED_TRACE(generation);
        f.doc->SetRouterVersion(generation);
        const Bytes block = Block(*f.doc, frame, 0x1A);
        // Bytes per key value: one below generation 7 and two from generation 7 on, stored high
        // byte first, as the 0x01, 0x23 case shows.
        const int w = generation >= 7.0f ? 2 : 1;
        CheckGolden(std::string("frame_type10_keys_gen") + (w == 2 ? "7" : "6") + "/block.bin", block);
        // Worked sizes: generation 6 gives 3+64+4+32+16+40+7 = 166 and generation 7 gives
        // 3+128+4+64+16+40+7 = 262. The offsets imply rows of 24 keys: keys 1-16 of four rows fill
        // the 64-entry table and keys 17-24 fill the 32-entry table.
        ASSERT_EQ(int(block.size()), 3 + 64 * w + 4 + 32 * w + 16 + 40 + 7);
        if (w == 1) {
            // Keys 0 and 1: key 0 is unset, and key 1's 0x123 shrinks to its low byte 0x23.
            EXPECT_EQ(Slice(block, 3, 2), (Bytes{0, 0x23}));
            EXPECT_EQ(Slice(block, 3 + 64, 4), (Bytes{5, 6, 7, 8}));
            EXPECT_EQ(block[3 + 64 + 4 + 8], 0x01); // row 1's first key beyond 16
        } else {
            EXPECT_EQ(Slice(block, 3, 4), (Bytes{0, 0, 0x01, 0x23}));
            // 3 + 128 + 4 + 16 is row 1's first slot in the wider second table, where row 1 starts
            // at 8 entries of 2 bytes, and it holds 0x201 high byte first.
            EXPECT_EQ(Slice(block, 3 + 128 + 4 + 16, 2), (Bytes{0x02, 0x01}));
        }
    }
}

TEST(FrameBlock, GenericLocalPanelForms)
{
    {
        // Brenik local panel without advanced frames.
        DocFixture f(6.0f);
        // Levels 0, 2 and 5 give the mask 0x25, and the expected header byte is that mask cut to
        // 0x05.
        f.Level(0).m_enabled = f.Level(2).m_enabled = f.Level(5).m_enabled = 1;
        f.AddDestination("D");
        f.AddSource("S1");
        f.AddSource("S2");
        CFrame& frame = NewFrame(f, 20);
        const Bytes block = Block(*f.doc, frame, 0x1A);
        CheckGolden("frame_generic_brenik/block.bin", block);
        // The division's level 2 is written as 3, followed by destinations 3 and 18.
        EXPECT_EQ(Slice(block, 0, 6), (Bytes{20, 3, 3, 18, 1, 16}));
        // mask 0x25 & 0x0F; three defined levels.
        EXPECT_EQ(AfterHeader(block, 13), (Bytes{1, 0x05, 2, 1, 1, 1, 1, 0x05, 0x05, 0x05, 0, 1, 0}));
        EXPECT_EQ(Slice(block, 6 + 11 + 64, 3), (Bytes{1, 1, 0}));
        EXPECT_EQ(Slice(block, 6 + 11 + 128, 10), (Bytes{9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // 6 + 11 + 128 + 10 = 155, the same system-data offset as the type-5 block's 6 + 149.
        const int sys = 6 + 11 + 128 + 10;
        // Byte 3 here is 5, while in the type-18 block the same position carries the boot source
        // 9.
        EXPECT_EQ(Slice(block, sys, 16),
                  (Bytes{6, 3, 2, 5, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B}));
        // Unlike type 18, this form puts a 0xFF byte between the ident and the part number.
        EXPECT_EQ(Slice(block, sys + 16, 48), Concat({kIdent, {0xFF}, kPartNumber}));
    }
    {
        // Generation 7 with two divisions: the frame turns advanced frames on for the document.
        DocFixture f(7.0f);
        CFrame& frame = NewFrame(f, 20);
        frame.m_divisionCount = 2;
        frame.m_divisions[1] = frame.m_divisions[0];
        frame.m_divisions[1].m_kind = 3;
        const Bytes block = Block(*f.doc, frame, 0x1A);
        CheckGolden("frame_generic_advanced/block.bin", block);
        // Compiling the block changes the document as well: the advanced frame word stays set for
        // later compiles.
        EXPECT_EQ(f.doc->GetAdvancedFrameWord(), 1u);
        // With advanced frames the level byte is 0xFF and the header grows by three bytes.
        EXPECT_EQ(Slice(block, 0, 9), (Bytes{20, 0xFF, 3, 18, 1, 16, 0, 1, 1}));
        // The division list starts at offset 142. It has eight 14-byte entries (28 used + 84 zero
        // = 112), so the block ends at 142 + 112 + 7 = 261.
        const int list = 6 + 3 + 66 + 1 + 10 + 16 + 40;
        EXPECT_EQ(Slice(block, list, 28),
                  (Bytes{3, 0, 3, 18, 1, 1, 16, 1, 0, 0, 0, 0, 0, 0, 3, 3, 3, 18, 1, 1, 16, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Slice(block, list + 28, 84), Bytes(84, 0));
        EXPECT_EQ(int(block.size()), list + 112 + 7);
    }
    {
        // Another local panel type: its keys.
        DocFixture f(6.0f);
        CFrame& frame = NewFrame(f, 20);
        frame.m_localPanelType = 4;
        frame.m_localPanel.subpanelLevels[0] = 2;
        frame.m_localPanel.subpanelDestination[0] = 6;
        frame.m_localPanel.keyType[1] = 5;
        frame.m_localPanel.keyValue[1] = 10;
        frame.m_localPanel.keyValue[23] = 20; // key 24 uses key 2's type
        frame.m_localPanel.keyValue[2] = 30;  // key 3 has no type: 0
        const Bytes block = Block(*f.doc, frame, 0x1A);
        CheckGolden("frame_generic_panel4/block.bin", block);
        // Panel type 4 and subpanel level 2 are written as stored, and subpanel destination 6 is
        // written as 7.
        EXPECT_EQ(AfterHeader(block, 5), (Bytes{4, 2, 7, 0, 5}));
        // Where a key has a type, its value is written one higher (key 1's 10 becomes 11). Key 2
        // has type 0, so its 30 is written as 0.
        EXPECT_EQ(Slice(block, 6 + 3 + 22, 3), (Bytes{0, 11, 0}));
        // The second 22-key table starts 22 bytes later. Key 23's value 20 shows as 21 because it
        // borrows the typed slot's type.
        EXPECT_EQ(Slice(block, 6 + 3 + 22 + 22, 2), (Bytes{0, 21}));
    }
}

TEST(FrameBlock, Type5SystemData)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 5);
    frame.m_inputCount = 1;
    frame.m_outputCount = 0x110;
    const Bytes block = Block(*f.doc, frame, 0x1A);
    // System data sits at the same offset 155 as in the generic Brenik block.
    const int sys = 6 + 149;
    EXPECT_EQ(Slice(block, sys, 16),
              (Bytes{6, 3, 2, 5, 0x40, 0x41, 0x42, 0x43, 0x10, 0xFF, 0xFF, 0xFF, 0xD9, 0x20, 0x7F, 0x67}));
    frame.m_inputCount = 2;
    frame.m_outputCount = 0;
    // The frame is edited after the first compile. Only byte 12 is checked, and it follows the
    // counts: inputs 1 with outputs 0x110 give 0xD9, inputs 2 with outputs 0 give 0x18.
    EXPECT_EQ(Block(*f.doc, frame, 0x1A)[size_t(sys + 12)], 0x18);
}

TEST(FrameBlock, VeltoFramesStandardsPortsAndAudioExceptions)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 46);
    frame.m_divisions[1].m_lastOutput = 40; // unused division still counts for the monitors
    frame.m_fieldSwitching = 1;
    frame.m_redundantPsu = 1;
    frame.m_largeFrame = 1;
    // Three option lines. The 300 is outside 1..256 and marks nothing. The trailing comma after
    // DefaultStandard=3 still yields 3.
    frame.m_optionLines.count = 3;
    frame.m_optionLines.lines[0] = "DefaultStandard=3,";
    frame.m_optionLines.lines[1] = "OutputStandard2=1,2,3,300";
    frame.m_optionLines.lines[2] = "AudioDefaultStandard=7";
    for (int p = 0; p < 20; ++p)
        for (int b = 0; b < 40; ++b)
            frame.m_portSettings[size_t(p)][size_t(b)] = uint8_t(p * 40 + b);
    const Bytes block = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type46/block.bin", block);
    // Bytes 7 to 10 are ReadStandards' four values (3, 2, 7, 0), and byte 11 opens its 64-byte
    // output map. Two bits per output, highest bits first, so code 1 on outputs 1-3 gives 01 01 01
    // 00 = 0x54.
    EXPECT_EQ(Slice(block, 6, 6), (Bytes{0x25, 3, 2, 7, 0, 0x54})); // outputs 1-3 carry code 1
    EXPECT_EQ(Slice(block, 11 + 64 + 70, 11), (Bytes{9, 4, 38, 39, 1, 0, 1, 0, 1, 0, 6}));
    // Ports start at offset 212. Each written port takes 30 bytes (1 + 4 + 8 + 16 + 1), and 12 of
    // the 20 ports are written.
    const int ports = 6 + 1 + 68 + 70 + 10 + 16 + 40 + 1;
    // Port 0: byte 0, bytes 1-4, 8 zeros, bytes 20-35, byte 36.
    EXPECT_EQ(Slice(block, ports, 14), (Bytes{0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
    EXPECT_EQ(block[size_t(ports + 29)], 36);
    // Ports 2 to 9 are left out: port 10 follows port 1 with bytes 3 and 2 swapped.
    EXPECT_EQ(Slice(block, ports + 60, 5), (Bytes{144, 147, 146, 148, 152}));
    EXPECT_EQ(int(block.size()), ports + 12 * 30 + 7);

    frame.m_typeCode = 47;
    const int withoutAdda = int(Block(*f.doc, frame, 0x1A).size());
    EXPECT_EQ(withoutAdda, int(block.size())); // an empty exception list writes no audio section
    // Builds one audio exception entry, with a single input range only when first is non-zero.
    auto entry = [](int type, int value, std::string name, int first = 0, int second = 0) {
        CAddaConfig e;
        e.m_type = type;
        e.m_value = value;
        e.m_name = std::move(name);
        if (first) e.m_inputRanges.push_back({first, second, ""});
        return e;
    };
    frame.m_audioExceptions = {entry(8, 0x1ABC, "Defaults"),
                               entry(0, 2, "x", 2, 3),
                               entry(12, 0x1234, ""),
                               entry(15, 1, ""),
                               entry(16, 2, ""),
                               entry(22, 0, ""),
                               entry(3, 1, "y", 128, 200)};
    const Bytes adda = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type47_adda/block.bin", adda);
    // The audio section goes in where the 7-byte part number began, so it starts at withoutAdda -
    // 7.
    const int section = withoutAdda - 7;
    EXPECT_EQ(Slice(adda, section, 4), (Bytes{0x12, 0x34, 0x81, 0x01})); // M1 bits 0 and 7, M2 bit 0
    const int a = section + 4;
    // Channel words are four bytes, low byte first. The default entry's 0x1ABC appears as BC 0A,
    // without its 0x1000 bit.
    EXPECT_EQ(Slice(adda, a, 4), (Bytes{0xBC, 0x0A, 0, 0}));
    EXPECT_EQ(Slice(adda, a + 4, 4), (Bytes{0xBC, 0x0A, 0, 0x80}));       // channel 1: bits 31-30 = 2
    EXPECT_EQ(Slice(adda, a + 127 * 4, 4), (Bytes{0xBC, 0x0A, 0, 0x08})); // channel 127: kind 3 sets bit 27
    // The second half, channels 128 to 255, stays zero even though the last entry's range runs to
    // input 200.
    EXPECT_EQ(Slice(adda, a + 512, 512), Bytes(512, 0));
    // The section adds 4 header bytes and 256 four-byte channel words.
    EXPECT_EQ(int(adda.size()), withoutAdda + 4 + 1024);
}

TEST(FrameBlock, PortFramesAndKry)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 49);
    const Bytes ports = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type49/block.bin", ports);
    // 6 + 149 + 16 + 40 = 211: these blocks place their extra data after the system data and the
    // ident.
    const int after = 6 + 149 + 16 + 40;
    EXPECT_EQ(Slice(ports, after, 2), (Bytes{0xFF, 0x0A}));
    // Two bytes, then all 20 ports at 30 bytes each, then the part number.
    EXPECT_EQ(int(ports.size()), after + 2 + 20 * 30 + 7);

    frame.m_typeCode = 48;
    for (int g = 0; g < 4; ++g) {
        frame.m_subFrameAddresses[size_t(g)] = 0x30 + g;
        frame.m_krySlots[size_t(g)][0] = {g + 1, 7, 8};
    }
    frame.m_kryMapMode = 12;
    const Bytes kry = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type48/block.bin", kry);
    // Type 48 adds 1 + 389 bytes. Group 0's first slot triplet opens the data, the sub-frame
    // addresses follow 96 bytes later, and the map mode fills the last byte.
    EXPECT_EQ(int(kry.size()), after + 1 + 389 + 7);
    EXPECT_EQ(Slice(kry, after + 1, 3), (Bytes{1, 7, 8}));
    EXPECT_EQ(kry[size_t(after + 1 + 96)], 0x30);
    EXPECT_EQ(kry[size_t(after + 1 + 388)], 12);
}

TEST(FrameBlock, Types51To54WithAnIvrelLocalPanel)
{
    DocFixture f(6.0f);
    for (int i = 0; i < 5; ++i) {
        f.AddDestination("D");
        f.AddSource("S");
    }
    CFrame& frame = NewFrame(f, 52);
    frame.m_localPanelType = 23;
    CPanel& p = frame.m_localPanel;
    // Legends are cut to eight characters, as the "LEGEND-T" check shows.
    p.keyText[0] = "LEGEND-TOO-LONG";
    p.keyType[30] = 9;
    p.destinationScrollMin = 1;
    p.destinationScrollMax = 40;
    p.sourceScrollMax = 4;
    const Bytes block = Block(*f.doc, frame, 0x1A);
    CheckGolden("frame_type52_ivrel/block.bin", block);
    EXPECT_EQ(AfterHeader(block, 2), (Bytes{23, 9}));
    // The panel section starts at 6 + 2 + 16 + 40 + 26 = 90 and runs 330 bytes, so the block is 90
    // + 330 + 1 + 7 = 428 bytes.
    const int ivrel = 6 + 2 + 16 + 40 + 26;
    EXPECT_EQ(Slice(block, ivrel + 16 + 30, 1), (Bytes{9}));
    EXPECT_EQ(Slice(block, ivrel + 47, 8), Text("LEGEND-T"));
    // With five destinations, the destination maximum of 40 is lowered to 4. All four bounds are
    // then written one higher: 1, 4, 0, 4 become 2, 5, 1, 5.
    EXPECT_EQ(Slice(block, ivrel + 326, 4), (Bytes{2, 5, 1, 5}));
    EXPECT_EQ(p.destinationScrollMax, 4); // lowered in the record
    EXPECT_EQ(int(block.size()), ivrel + 330 + 1 + 7);

    // Another panel type leaves the whole 330-byte section zero.
    frame.m_localPanelType = 1;
    const Bytes plain = Block(*f.doc, frame, 0x1A);
    EXPECT_EQ(Slice(plain, ivrel, 330), Bytes(330, 0));
}

// A two-address frame: each address gets the level header and division entries of the outputs it serves.
TEST(FrameBlock, TwoAddressFrame)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 20);
    frame.m_inputCount = 64; // no "Max Outputs": M = 32
    frame.m_secondLinkAddress = 0x1B;
    frame.m_divisions[0].m_firstDestination = 1;
    frame.m_divisions[0].m_lastDestination = 40;
    // Destinations 1-40 are split at 32: the first address gets 1-32 and the second 33-40.
    EXPECT_EQ(Slice(Block(*f.doc, frame, 0x1A), 0, 6), (Bytes{20, 3, 1, 32, 1, 16}));
    EXPECT_EQ(Slice(Block(*f.doc, frame, 0x1B), 0, 6), (Bytes{20, 3, 33, 40, 1, 16}));

    // Division 0 fits: the second address takes the first later division beyond M, or 0 1 1 1 1.
    frame.m_divisions[0].m_lastDestination = 32;
    frame.m_divisionCount = 3;
    frame.m_divisions[1] = {1, 8, 10, 20, 4, 0, 1, 8, 1, 11, 0, 0, 0};
    frame.m_divisions[2] = {1, 8, 33, 50, 5, 0, 1, 8, 33, 50, 0, 0, 0};
    EXPECT_EQ(Slice(Block(*f.doc, frame, 0x1A), 0, 6), (Bytes{20, 3, 1, 32, 1, 16}));
    // The second address takes division 2, whose level 5 is written as 6, with destinations 33-50.
    EXPECT_EQ(Slice(Block(*f.doc, frame, 0x1B), 0, 6), (Bytes{20, 6, 33, 50, 1, 8}));
    const Bytes second = Block(*f.doc, frame, 0x1B);
    // The 0xFF separator before the part number puts the name field 28 bytes from the end.
    EXPECT_EQ(Slice(second, int(second.size()) - 28, 7), Text("ROUTER ")); // ident names the second address
    EXPECT_EQ(Slice(second, int(second.size()) - 12, 3), Text("@1b"));
    frame.m_divisionCount = 1;
    // No later division reaches beyond 32, so the second address gets the fallback entry.
    EXPECT_EQ(Slice(Block(*f.doc, frame, 0x1B), 0, 6), (Bytes{20, 0, 1, 1, 1, 1}));

    // With advanced frames the division list is split by output at M.
    f.doc->SetAdvancedFrameWord(1);
    frame.m_divisionCount = 3;
    frame.m_divisions[0] = {1, 16, 1, 20, 2, 0, 1, 16, 1, 20, 0, 0, 0};   // outputs 1-20: first address
    frame.m_divisions[1] = {1, 16, 21, 40, 3, 0, 1, 16, 21, 40, 0, 0, 0}; // outputs 21-40: split
    frame.m_divisions[2] = {1, 16, 41, 50, 4, 0, 1, 16, 41, 50, 0, 0, 0}; // outputs 41-50: second address
    const Bytes first = Block(*f.doc, frame, 0x1A);
    const Bytes other = Block(*f.doc, frame, 0x1B);
    const int list = 6 + 3 + 66 + 1 + 10 + 16 + 40;
    EXPECT_EQ(Slice(first, list, 28),
              (Bytes{3, 0, 1, 20, 1, 1, 16, 1, 0, 0, 0, 0, 0, 0, 4, 0, 21, 32, 21, 1, 16, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(first, list + 28, 84), Bytes(84, 0));
    EXPECT_EQ(Slice(other, list, 28),
              (Bytes{4, 0, 33, 40, 1, 1, 16, 1, 0, 0, 0, 0, 0, 0, 5, 0, 41, 50, 9, 1, 16, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(FrameBlock, ReadStandards)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::array<uint8_t, 4> standards;
        std::vector<std::pair<int, uint8_t>> mapBytes; // (index, value); all others 0
    };
    // standards holds, in order, the DefaultStandard value, the OutputStandard key number, the
    // AudioDefaultStandard value and the AudioOutputStandard key number. The map gives each output
    // 1-256 two bits, four outputs per byte, output 1 in the top bits.
    const Case cases[] = {
        {{"OutputStandard2=1,2,3"}, {0, 2, 0, 0}, {{0, 0x54}}},
        {{"OutputStandard5=0,257,-1"}, {0, 5, 0, 0}, {}}, // no output in 1..256
        {{"AudioOutputStandard1=256", "OutputStandard3=5"}, {0, 3, 0, 1}, {{63, 0x03}, {1, 0x40}}},
        {{"DefaultStandard=4", "DefaultStandard=6"}, {6, 0, 0, 0}, {}},      // the last line gives the byte
        {{"DefaultStandard=", "DefaultStandard=6"}, {0, 0, 0, 0}, {}},       // no number: the key's scan ends
        {{"AudioDefaultStandard=2", "DefaultStandard=1"}, {1, 0, 2, 0}, {}}, // an audio line is not the video key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // Each case starts from a fresh frame, so no earlier case's lines leak in.
        CFrame frame;
        frame.m_optionLines.count = int(c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            frame.m_optionLines.lines[i] = c.lines[i];
        std::array<uint8_t, 4> standards{};
        std::array<uint8_t, 64> map{};
        ReadStandards(frame, standards, map);
        EXPECT_EQ(standards, c.standards);
        std::array<uint8_t, 64> expected{};
        for (const auto& [index, value] : c.mapBytes)
            expected[size_t(index)] = value;
        EXPECT_EQ(map, expected);
    }
}
