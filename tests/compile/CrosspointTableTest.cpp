// The crosspoint table's three phases on small hand-worked documents.

#include "ImageTestSupport.h"

#include "model/Frame.h"

#include <gtest/gtest.h>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

CFrame& AddFrame(DocFixture& f, int address, int inputs, int outputs)
{
    CFrame& frame = *f.doc->AddFrame();
    frame.m_linkAddress = address;
    frame.m_typeCode = 20;
    frame.m_inputCount = inputs;
    frame.m_outputCount = outputs;
    frame.m_partNumber = "XFRAME";
    return frame;
}

void SetDivision(CFrame& frame, int j, int level, int first, int last)
{
    FrameDivision& d = frame.m_divisions[size_t(j)];
    d.m_level = level;
    d.m_firstSource = d.m_firstDestination = d.m_firstInput = d.m_firstOutput = first;
    d.m_lastSource = d.m_lastDestination = d.m_lastInput = d.m_lastOutput = last;
}

Bytes Xtab(CDaventorDoc& doc, int count)
{
    const Bytes image = Compile(doc);
    EXPECT_FALSE(image.empty());
    WalkImage(image, doc.GetRouterVersion());
    return Slice(image, Word(image, 4), count);
}

void Map(DocFixture& f, int level, int d, int s, std::vector<uint32_t> words)
{
    CXpt* m = f.doc->AddCrosspointMapping();
    m->m_level = level;
    m->m_destination = d;
    m->m_source = s;
    m->m_crosspoints = std::move(words);
}

} // namespace

// One frame, two divisions on levels 0 and 1: the later division's level is compiled in phase 2; a mapping
// there replaces its entry; a mapping on level 0 is placed by phase 3, around computed entries.
TEST(CrosspointTable, OneFramePerLevelAndLeftOverMappings)
{
    DocFixture f(6.0f);
    f.Level(0).m_enabled = f.Level(1).m_enabled = 1;
    CFrame& frame = AddFrame(f, 3, 16, 16);
    frame.m_divisionCount = 2;
    SetDivision(frame, 0, 0, 1, 2);
    SetDivision(frame, 1, 1, 1, 2);
    f.doc->RebuildLevelFrameRefs();
    for (int i = 0; i < 2; ++i) {
        CSource& s = f.AddSource("S");
        s.m_levelEnable = {1, 1};
        s.m_divisionInputs[0][0] = s.m_divisionInputs[1][0] = i + 1;
        CDestination& d = f.AddDestination("D");
        d.m_levelEnable = {1, 1};
        d.m_divisionOutputs[0][0] = d.m_divisionOutputs[1][0] = i + 1;
    }
    Map(f, 1, 0, 1, {});                       // phase 2: not routed instead of the computed entry
    Map(f, 0, 1, 0, {0x00FE0201, 0x000203FE}); // phase 3; 0xFE bytes pass unchanged
    Map(f, 1, 40, 0, {1});                     // no such destination: left out
    const Bytes expected = {0xF1, 1,           // phase 2, division 1's level
                            0xF2, 0,    0xF3, 3,    0,    0,    0xF3, 0x90, 0, 0, // destination 0: source 1 mapped
                            0xF2, 1,    0xF3, 3,    1,    0,    0xF3, 3,    1, 1, // destination 1
                            0xF1, 0,    0xF2, 1,                                  // phase 3
                            0xF3, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0x02,             // source 0: the mapping
                            0xF3, 3,    1,    1,                                  // source 1: first division's numbers
                            0xFF};
    EXPECT_EQ(Xtab(*f.doc, int(expected.size())), expected);
}

// A complex level over two frames: a destination that a source reaches with different numbers gets one triple
// per division.
TEST(CrosspointTable, LevelSpreadOverFrames)
{
    DocFixture f(6.0f);
    f.Level(2).m_enabled = 1;
    f.Level(2).m_complex = 1;
    SetDivision(AddFrame(f, 5, 8, 8), 0, 2, 1, 4);
    SetDivision(AddFrame(f, 6, 8, 8), 0, 2, 1, 4);
    f.doc->RebuildLevelFrameRefs();
    ASSERT_EQ(f.Level(2).m_refCount, 2);
    CSource& s0 = f.AddSource("S0");
    s0.m_levelEnable[2] = 1;
    s0.m_divisionInputs[2] = {1, 3};
    CSource& s1 = f.AddSource("S1");
    s1.m_levelEnable[2] = 1;
    s1.m_divisionInputs[2] = {2, 2};
    CDestination& same = f.AddDestination("SAME"); // every source reaches it with one pair: no entry
    same.m_levelEnable[2] = 1;
    same.m_divisionOutputs[2] = {1, 0};
    CDestination& d = f.AddDestination("SPLIT");
    d.m_levelEnable[2] = 1;
    d.m_divisionOutputs[2] = {1, 4};
    CDestination& uniform = f.AddDestination("UNIFORM"); // one output number: only source 0 differs in input
    uniform.m_levelEnable[2] = 1;
    uniform.m_divisionOutputs[2] = {2, 2};
    const Bytes expected = {
        0xF1, 2, 0xF2, 1, 0xF3, 5, 0, 0, 6, 3,    2, // source 0: frame 5 output 0 input 0, frame 6 output 3 input 2
        0xF3, 5, 0,    1, 6,    3, 1,                // source 1
        0xF2, 2, 0xF3, 5, 1,    0, 6, 1, 2, 0xF3, 5, 1, 1, 6, 1, 1, 0xFF};
    EXPECT_EQ(Xtab(*f.doc, int(expected.size())), expected);

    // The same level, not complex and without a frame that splits it over divisions: skipped.
    f.Level(2).m_complex = 0;
    EXPECT_EQ(Xtab(*f.doc, 1), Bytes{0xFF});
}

// A two-address frame serves outputs above M at its second address.
TEST(CrosspointTable, TwoAddressFrameSplitsAtMaxOutputs)
{
    DocFixture f(6.0f);
    f.Level(1).m_enabled = 1;
    CFrame& frame = AddFrame(f, 8, 64, 64);
    frame.m_secondLinkAddress = 9; // 64 inputs and no profile value: M = 32
    frame.m_divisionCount = 2;
    SetDivision(frame, 0, 0, 1, 32);
    SetDivision(frame, 1, 1, 1, 64);
    f.doc->RebuildLevelFrameRefs();
    CSource& s = f.AddSource("S");
    s.m_levelEnable[1] = 1;
    s.m_divisionInputs[1][0] = 5;
    CDestination& low = f.AddDestination("LOW");
    low.m_levelEnable[1] = 1;
    low.m_divisionOutputs[1][0] = 32;
    CDestination& high = f.AddDestination("HIGH");
    high.m_levelEnable[1] = 1;
    high.m_divisionOutputs[1][0] = 40;
    const Bytes expected = {0xF1, 1, 0xF2, 0, 0xF3, 8, 31, 4, 0xF2, 1, 0xF3, 9, 7, 4, 0xFF};
    EXPECT_EQ(Xtab(*f.doc, int(expected.size())), expected);
}

// A source reaching a destination through one division only meets it with a single pair: no entry.
TEST(CrosspointTable, SingleDivisionSourcesNeedNoEntries)
{
    DocFixture f(6.0f);
    f.Level(2).m_enabled = 1;
    f.Level(2).m_complex = 1;
    SetDivision(AddFrame(f, 5, 8, 8), 0, 2, 1, 4);
    SetDivision(AddFrame(f, 6, 8, 8), 0, 2, 1, 4);
    f.doc->RebuildLevelFrameRefs();
    for (int i = 0; i < 2; ++i) {
        CSource& s = f.AddSource("S");
        s.m_levelEnable[2] = 1;
        s.m_divisionInputs[2][size_t(i)] = 3;
    }
    CDestination& d = f.AddDestination("SPLIT");
    d.m_levelEnable[2] = 1;
    d.m_divisionOutputs[2] = {1, 4};
    EXPECT_EQ(Xtab(*f.doc, 1), Bytes{0xFF});

    // One source on both divisions is enough.
    f.doc->Sources()[0]->m_divisionInputs[2] = {3, 3};
    const Bytes expected = {0xF1, 2, 0xF2, 0, 0xF3, 5, 0, 2, 6, 3, 2, 0xF3, 6, 3, 2, 0xFF};
    EXPECT_EQ(Xtab(*f.doc, int(expected.size())), expected);
}
