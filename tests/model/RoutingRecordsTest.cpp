// Streams of the level, source, destination, input, interface, salvo, mapping, tie-line, controller and data
// table records, through the archive at chosen format versions.

#include "model/RoutingRecords.h"
#include "model/ControllerRecords.h"
#include "model/DataTable.h"
#include "model/KlwClasses.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

namespace {

// Every stream here uses the KlwClasses registry as the archive's class table, together with the
// chosen format version.
fw::ArchiveContext At(int v)
{
    fw::ArchiveContext c;
    c.formatVersion = v;
    c.classes = &KlwClasses();
    return c;
}

// Uses the same context as Load, so a round trip reads with the settings it was written with.
template <class T> std::vector<uint8_t> Store(T& record, int v)
{
    fw::Archive ar(At(v));
    record.Serialize(ar);
    return ar.TakeBytes();
}

// Loads the bytes into a record and checks that exactly all of them were read.
template <class T> void Load(T& record, std::vector<uint8_t> bytes, int v)
{
    fw::Archive ar(std::move(bytes), At(v));
    record.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd()) << ar.Remaining() << " bytes left unread";
}

// Loads into a default-constructed T, so a field the version does not carry shows whatever the
// constructor or the load leaves there.
template <class T> T RoundTrip(T& record, int v)
{
    T copy;
    Load(copy, Store(record, v), v);
    return copy;
}

TEST(LevelRecord, OldFilesDeriveLegendsAndComplex)
{
    CLevel level;
    level.m_name = "CAM-12";
    level.m_printedLegend = "stored";
    level.m_enabled = 1;
    // Version 2: no legends, no complex word; an enabled level loads as complex.
    CLevel old = RoundTrip(level, 2);
    EXPECT_EQ(old.m_printedLegend, "CAM\r\n12");
    EXPECT_EQ(old.m_lcdLegend, " CAM\r\n 12");
    EXPECT_EQ(old.m_complex, 1);

    // From version 11, the stored legend and the complex word are read back as written.
    CLevel current = RoundTrip(level, 11);
    EXPECT_EQ(current.m_printedLegend, "stored");
    EXPECT_EQ(current.m_complex, 0);
}

TEST(LevelRecord, DivisionEntriesFollowTheVersion)
{
    for (auto [v, n] : {std::pair{42, 5}, {43, 7}, {45, 7}, {46, 8}, {53, 8}}) {
        // Each level has 5 division entries up to version 42, 7 from 43 to 45, and 8 from 46.
        EXPECT_EQ(DivisionEntryCount(v), n);
        CLevel level;
        const size_t empty = Store(level, v).size();
        level.m_refs[7].frameIndex = 99;
        CLevel loaded;
        loaded.m_refs[7].frameIndex = 5; // loading clears the first five values of each entry, not this one
        Load(loaded, Store(level, v), v);
        EXPECT_EQ(loaded.m_refs[7].frameIndex, n == 8 ? 99 : 5) << "v" << v;
        // name, two legends, two words, entries of 11 bytes, complex
        EXPECT_EQ(empty, 3u + 4u + 11u * static_cast<size_t>(n) + 2u) << "v" << v;
    }
}

TEST(SourceDestinationRecords, DivisionValuesAreClampedOnLoad)
{
    struct Case
    {
        int value;
        int source;
        int destination;
    };
    // Sources keep values up to 3999 and load 4000 and above as 0. Destinations keep values up to
    // 2048 plus 4000 and 4001, and load the rest as 0.
    const Case cases[] = {{0, 0, 0},       {2048, 2048, 2048}, {2049, 2049, 0}, {3999, 3999, 0},
                          {4000, 0, 4000}, {4001, 0, 4001},    {4002, 0, 0}};
    for (const Case& c : cases) {
        CSource s;
        s.m_divisionInputs[3][2] = c.value;
        CDestination d;
        d.m_divisionOutputs[3][2] = c.value;
        EXPECT_EQ(RoundTrip(s, 53).m_divisionInputs[3][2], c.source) << c.value;
        EXPECT_EQ(RoundTrip(d, 53).m_divisionOutputs[3][2], c.destination) << c.value;
    }
}

TEST(SourceDestinationRecords, VersionGates)
{
    CDestination d;
    d.m_name = "ABCDEFGH";
    d.m_routeBars[2] = {1, 2, 3};
    d.m_controllerDefinition = "1,2";
    d.m_levelEnable[7] = 1;
    d.m_divisionOutputs[1][7] = 17;

    CDestination at42 = RoundTrip(d, 42);
    EXPECT_EQ(at42.m_controllerDefinition, "1,2");
    EXPECT_EQ(at42.m_routeBars[2], (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(at42.m_divisionOutputs[1][7], 0); // only 5 entries per level at 42

    CDestination at20 = RoundTrip(d, 20);
    // Version 20 drops the controller definition but keeps route bars. Version 3 has no route bars
    // at all.
    EXPECT_EQ(at20.m_controllerDefinition, "");
    EXPECT_EQ(at20.m_routeBars[2].size(), 3u);

    CDestination at3 = RoundTrip(d, 3);
    EXPECT_TRUE(at3.m_routeBars[2].empty());

    CDestination at10 = RoundTrip(d, 10);
    // At version 10, the legends are derived from the eight-character name: split 4 and 4 for
    // printing, 5 and 3 for the LCD.
    EXPECT_EQ(at10.m_printedLegend, "ABCD\r\nEFGH");
    EXPECT_EQ(at10.m_lcdLegend, "ABCDE\r\nFGH");
    EXPECT_EQ(at10.m_levelEnable[7], 1);

    CInput input;
    input.m_number = 70000; // carried as 16 bits
    input.m_levelNames[7] = "IN";
    CInput back = RoundTrip(input, 53);
    EXPECT_EQ(back.m_number, 70000 & 0xFFFF);
    EXPECT_EQ(back.m_levelNames[7], "IN");
}

TEST(ParallelPortRecord, StreamAndRemap)
{
    CParallelPort p;
    p.m_pinMap[0][0] = -1;
    p.m_pinMap[1][3] = 4;
    p.m_defaultDestination = {0, 1, 2, 3, 4, 5, 6, 7};
    p.m_statusHeader = "hdr";
    // The stream is 2 + 3 + 4 bytes and then 188 16-bit words, with the pin map among the words,
    // which is why -1 comes back as 65535.
    EXPECT_EQ(Store(p, 53).size(), 2u + 3u + 4u + 2u * (8 + 12 + 40 + 128));
    CParallelPort back = RoundTrip(p, 53);
    EXPECT_EQ(back.m_pinMap[0][0], 65535);
    EXPECT_EQ(back.m_linkAddress, -1) << "no address stays no address";
    EXPECT_EQ(back.m_statusHeader, "hdr");

    // Destinations 0..3 reordered: 0->2, 1 removed, 2->0, 3->1.
    const int map[] = {2, -1, 0, 1};
    struct Kinds : PortKindClassifier
    {
        bool IsSourceKind(int use) const override { return use == 1; }
        bool IsDestinationKind(int use) const override { return use == 2; }
    } kinds;
    p.m_portKeyType[1] = 2;
    p.m_portKeyType[2] = 1;
    p.m_pinMap[2][3] = 1;
    // Only destination-kind ports are remapped. Port 1 has key type 2, which Kinds classes as a
    // destination, so its pin 0 moves from 0 to 2, while source port 2 keeps its 1. Default
    // destination 1 was removed by the map and takes the replacement 99.
    p.RemapIndices(0, map, 4, 3, 1, 99, &kinds);
    EXPECT_EQ(p.m_defaultDestination[0], 2);
    EXPECT_EQ(p.m_defaultDestination[1], 99);
    EXPECT_EQ(p.m_defaultDestination[4], 4) << "outside the map";
    EXPECT_EQ(p.m_pinMap[1][3], 4) << "outside the map";
    EXPECT_EQ(p.m_pinMap[1][0], 2);
    EXPECT_EQ(p.m_pinMap[2][3], 1) << "a source port is untouched by a destination remap";
    EXPECT_EQ(p.m_pinMap[0][0], -1);
}

TEST(CrosspointWord, GenerationSelectsTheIndexWidth)
{
    CCrosspoint x(0x0F000001);
    x.SetDestination(0x5A3, 10.0f);
    EXPECT_EQ(x.GetDestination(10.0f), 0x5A3);
    // Under generation 10, 0x5A3 is split: the low byte A3 goes to bits 8 to 15 and the high part
    // 5 to bits 28 to 30.
    EXPECT_EQ((x.GetValue() >> 8) & 0xFF, 0xA3u);
    EXPECT_EQ((x.GetValue() >> 24) & 0x70, 0x50u);
    EXPECT_EQ((x.GetValue() >> 24) & 0x0F, 0x0Fu) << "source bits and bit 3 kept";
    EXPECT_EQ(x.GetLevels(), 1);

    // Generation 6 carries only the 8-bit destination, so the high bits are cleared and 0x5A3
    // reads back as 0xA3.
    x.SetDestination(0x5A3, 6.0f);
    EXPECT_EQ((x.GetValue() >> 24) & 0x70, 0u);
    EXPECT_EQ(x.GetDestination(6.0f), 0xA3);

    CCrosspoint y(0x70000000);
    y.SetSource(0x7FF, 10.0f);
    // The source takes 11 bits under generation 10, so 0xFFF is cut to 0x7FF.
    EXPECT_EQ(y.GetSource(10.0f), 0x7FF);
    EXPECT_EQ((y.GetValue() >> 24) & 0x70, 0x70u) << "destination bits kept";
    y.SetSource(0xFFF, 10.0f);
    EXPECT_EQ(y.GetSource(10.0f), 0x7FF) << "low 11 bits kept";

    CCrosspoint z;
    z.SetDestination(2047, 10.0f);
    EXPECT_EQ(z.GetDestination(10.0f), 2047);
}

TEST(SalvoAndMappings, VersionGatesAndLists)
{
    CSalvo s;
    s.m_name = "S";
    s.m_crosspoints = {1, 0xFFFFFFFF};
    s.m_firstTriggers = 1;
    // The first-triggers field exists from version 19, so at 18 it loads as 0.
    EXPECT_EQ(RoundTrip(s, 18).m_firstTriggers, 0);
    CSalvo back = RoundTrip(s, 19);
    EXPECT_EQ(back.m_firstTriggers, 1);
    EXPECT_EQ(back.m_crosspoints, s.m_crosspoints);

    CXpt x;
    x.m_level = 0x18000; // 16 bits stored
    x.m_crosspoints = {7};
    CXpt xb = RoundTrip(x, 53);
    EXPECT_EQ(xb.m_level, 0x8000);
    EXPECT_EQ(xb.m_crosspoints, x.m_crosspoints);

    // A list count that promises more than the data holds is an end-of-file error, not a huge allocation.
    fw::Archive ar(std::vector<uint8_t>{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, At(53));
    CSalvo bad;
    EXPECT_THROW(bad.Serialize(ar), fw::ArchiveError);
}

TEST(TieLineRecord, PairsAreBoundedAndStayInStep)
{
    CTieLine t;
    t.m_name = "T";
    EXPECT_EQ(Store(t, 53).size(), 5u * 4 + 2 + 4 + 4) << "no pairs for a count of 0";

    // A hand-built tie-line with 60 pairs: 50 kept, the rest read through, then a sentinel word still in step.
    fw::Archive out(At(53));
    for (int i = 0; i < 5; ++i)
        out.WriteLong(i);
    out.WriteString("big");
    out.WriteLong(0);
    out.WriteLong(60);
    for (int i = 0; i < 60; ++i) {
        out.WriteLong(i);
        out.WriteLong(1000 + i);
    }
    out.WriteWord(0xBEEF);
    fw::Archive in(out.TakeBytes(), At(53));
    CTieLine loaded;
    loaded.Serialize(in);
    // Of the 60 pairs, the load keeps 50 but reads all 60, so the 0xBEEF after them is the next
    // word read.
    EXPECT_EQ(loaded.m_pairCount, 50);
    EXPECT_EQ(loaded.m_pairs[49].input, 1049);
    EXPECT_EQ(in.ReadWord(), 0xBEEF);

    CTieLine copy;
    copy.CopyFrom(loaded);
    // FindPair returns the index of the pair with that output and input, or -1. Pair 50 was not
    // kept, so it is not found.
    EXPECT_EQ(copy.FindPair(49, 1049), 49);
    EXPECT_EQ(copy.FindPair(50, 1050), -1);
}

TEST(ControllerPortRecord, DefinitionLineFields)
{
    struct Case
    {
        const char* line;
        const char* name;
        const char* protocol;
        int index;
    };
    // The line is split at commas into name, protocol and index. With no comma the name stays
    // empty. A protocol is taken only when a third field exists, otherwise it reads "UNKNOWN". The
    // index is read leniently, so " -12x" gives -12 and an empty field gives 0.
    const Case cases[] = {{"P1,HEMLIN,3,9600", "P1", "HEMLIN", 3},
                          {"NOCOMMAS", "", "UNKNOWN", 0},
                          {"A,B", "A", "UNKNOWN", 0},
                          {"A,B,,", "A", "B", 0},
                          {"A,B, -12x", "A", "B", -12}};
    for (const Case& c : cases) {
        CScPort p;
        p.SetLine(c.line);
        EXPECT_EQ(p.m_name, c.name) << c.line;
        EXPECT_EQ(p.GetProtocol(), c.protocol) << c.line;
        EXPECT_EQ(p.GetPortIndex(), c.index) << c.line;
    }
}

TEST(ControllerPortRecord, LinesBeyond300ReplaceTheLast)
{
    fw::Archive out(At(53));
    out.WriteString("P2,X,1");
    out.WriteLong(305);
    for (int i = 0; i < 305; ++i)
        out.WriteString("k" + std::to_string(i));
    CScPort p;
    // The 305 lines exceed 300. Each line past the limit overwrites the last slot, so slot 299
    // ends as k304 and the stream is still read to its end.
    Load(p, out.TakeBytes(), 53);
    ASSERT_EQ(p.m_settingsLines.size(), 300u);
    EXPECT_EQ(p.m_settingsLines[298], "k298");
    EXPECT_EQ(p.m_settingsLines[299], "k304");
    EXPECT_EQ(p.m_name, "P2");
}

TEST(ControllerUserRecord, BarsRoundTripWithinTheirStoredRange)
{
    CScUser u;
    u.m_group = "G";
    u.m_name = "U";
    u.m_flags = 0x40;
    u.m_id = 9;
    u.m_priority = -3;
    // Source bars keep index 2309 and destination bars keep 1727, but destination index 2000 lies
    // past the stored range and loads as 0.
    u.m_sourceBar[2309] = 1;
    u.m_sourceBar[0] = 1;
    u.m_destinationBar[1727] = 1;
    u.m_destinationBar[2000] = 1;
    CScUser back = RoundTrip(u, 53);
    EXPECT_EQ(back.m_sourceBar[0], 1);
    EXPECT_EQ(back.m_sourceBar[2309], 1);
    EXPECT_EQ(back.m_destinationBar[1727], 1);
    EXPECT_EQ(back.m_destinationBar[2000], 0);
    EXPECT_EQ(back.m_priority, -3);
    EXPECT_EQ(back.m_id, 9);
}

TEST(ScheduleEventRecord, TimesInBothForms)
{
    CScheduleEvent e;
    // A negative start and an end past 32 bits both survive the round trip.
    e.m_startDate = -86400;
    e.m_endDate = 4102444800; // beyond 32 bits
    e.m_spare = 5;
    CScheduleEvent back = RoundTrip(e, 53);
    EXPECT_EQ(back.m_startDate, -86400);
    EXPECT_EQ(back.m_endDate, 4102444800);
    EXPECT_EQ(back.m_spare, 5);

    // An older writer's bare 32-bit time loads as the same instant.
    fw::Archive out(At(53));
    // The stream is nine zero longs, then start and end as bare 32-bit values, then the day mask
    // and a final 0. The load still consumes exactly all of it.
    for (int i = 0; i < 9; ++i)
        out.WriteLong(0);
    out.WriteLong(-100);
    out.WriteLong(1700000000);
    out.WriteLong(0x7F);
    out.WriteLong(0);
    CScheduleEvent legacy;
    Load(legacy, out.TakeBytes(), 53);
    EXPECT_EQ(legacy.m_startDate, -100);
    EXPECT_EQ(legacy.m_endDate, 1700000000);
    EXPECT_EQ(legacy.m_dayMask, 0x7F);
}

TEST(DataTableRecord, ExactBytes)
{
    CDataTable t;
    t.m_description = "ab";
    t.m_bytes = {1, 2, 255};
    // The description is a length byte and its characters, followed by a 16-bit count low byte
    // first and then the bytes.
    EXPECT_EQ(Store(t, 53), (std::vector<uint8_t>{2, 'a', 'b', 3, 0, 1, 2, 255}));
    CDataTable back = RoundTrip(t, 53);
    EXPECT_EQ(back.m_bytes, t.m_bytes);

    t.m_bytes.assign(70000, 7);
    // A count of 70000 is beyond 16 bits, yet all the bytes come back.
    EXPECT_EQ(RoundTrip(t, 53).m_bytes.size(), 70000u);

    // The stream promises 5 bytes but holds only 2. The load throws and leaves the description
    // unchanged.
    fw::Archive short_(std::vector<uint8_t>{0, 5, 0, 1, 2}, At(53));
    CDataTable bad;
    bad.m_description = "kept";
    EXPECT_THROW(bad.Serialize(short_), fw::ArchiveError);
    EXPECT_EQ(bad.m_description, "kept");
    EXPECT_STREQ(DataTableTitle(3), "Route Mapping Table");
    EXPECT_STREQ(DataTableTitle(4), "Data Mapping Table");
}

} // namespace
