/*
 * Checks that several configuration storages write and read their records through fw::Archive:
 * round trips through the Store and Load helpers at schema 53, hand-built streams of older schemas
 * that must leave defaults in place for fields those schemas lack, and oversized counts that must
 * not throw the stream out of step. Each hand-built stream ends with a sentinel Dword that is read
 * after Serialize, so a storage that reads too few or too many bytes fails the check. The helpers
 * write port records and Omb streams field by field in the order the storages read them. Text
 * helpers for level letters, interface names and protocols, and profile-driven settings read
 * through a ProfileSandbox, are checked too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordStreams.h"
#include "model/storages/LudrinConfigStorage.h"
#include "model/storages/OmbFcConfigStorage.h"
#include "model/storages/SnmpConfigStorage.h"
#include "model/storages/VelFcConfigStorage.h"
#include "support/ProfileSandbox.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

namespace {

// Writes one Ludrin port record. The schema gates extra fields, one long from schema 3, three from
// 4 and two from 5, so the record is exactly as long as that schema's reader expects.
void WriteLudrinPort(fw::Archive& ar, int schema, int iface)
{
    ar.WriteLong(iface); // interface
    ar.WriteLong(4);     // protocol
    ar.WriteLong(9600);
    // The test expects to read this parity byte back as m_parity 'E' on port 0.
    ar.WriteByte('E');
    ar.WriteLong(7);
    ar.WriteLong(2);
    // Read back as m_rs422 1; streams older than schema 3 leave it at 0.
    if (schema >= 3) ar.WriteLong(1);
    ar.WriteLong(5000);
    ar.WriteLong(0);
    // These four longs, 10 to 13, come back as m_serverIp {10, 11, 12, 13}.
    for (int i = 0; i < 4; ++i)
        ar.WriteLong(10 + i);
    ar.WriteLong(3);
    ar.WriteLong(4);
    ar.WriteLong(7); // controlling protocol: any non-zero is 1
    ar.WriteWord(0x0003);
    ar.WriteWord(2);
    ar.WriteWord(100);
    ar.WriteWord(0x0005);
    ar.WriteLong(0);
    // From schema 4 the test expects m_periodicPoll 1 and m_pollPeriod 500; older schemas keep 0
    // and 1000.
    if (schema >= 4) {
        ar.WriteLong(9);
        ar.WriteLong(500);
        ar.WriteLong(0);
    }
    // The 250 comes back as m_refreshPeriod; before schema 5 it stays 1000.
    if (schema >= 5) {
        ar.WriteLong(1);
        ar.WriteLong(250);
    }
}

} // namespace

// Sets values at port 79 and device 254, the highest indexes the tests use, and at port 0, so that
// both ends of each table must survive the trip. Load is expected to return 0u.
TEST(StorageLudrin, RoundTripKeepsEveryPortAndDevice)
{
    auto a = std::make_unique<CLudrinConfigStorage>();
    a->m_ports[79].m_interface = 17;
    a->m_ports[79].m_serverIp = {192, 168, 1, 9};
    a->m_ports[0].m_parity = 'O';
    a->m_ports[3].m_refreshPeriod = 77;
    a->m_devices[254].m_deviceAddress = 12;
    a->m_devices[254].m_deviceIp = {10, 0, 0, 1};
    a->m_devices[254].m_interfaceId = 4001;
    a->m_platform = 3;
    const auto bytes = Store(*a, 53);
    auto b = std::make_unique<CLudrinConfigStorage>();
    EXPECT_EQ(Load(*b, bytes, 53), 0u);
    EXPECT_EQ(b->m_ports, a->m_ports);
    EXPECT_EQ(b->m_devices, a->m_devices);
    EXPECT_EQ(b->m_platform, 3);
}

TEST(StorageLudrin, OldSchemasAndOversizedTablesStayInStep)
{
    struct Case
    {
        int schema;
        int ports;
        int devices;
    };
    // Schema 1 has no device section. Schema 2 writes 81 ports, one past port index 79, and the
    // extra port's interface of 99 must be skipped. Schema 5 writes 256 devices, the last with
    // address 999. Schema 8 writes every field.
    for (const Case c : {Case{1, 2, 0}, Case{2, 81, 1}, Case{5, 1, 256}, Case{8, 80, 255}}) {
        SCOPED_TRACE(c.schema);
        fw::Archive out;
        out.WriteWord(static_cast<uint16_t>(c.schema));
        out.WriteWord(static_cast<uint16_t>(c.ports));
        for (int i = 0; i < c.ports; ++i)
            WriteLudrinPort(out, c.schema, i == 80 ? 99 : 17);
        // The device section, and the fields added to it at schemas 6 and 8, are written only for
        // schemas that hold them.
        if (c.schema >= 2) {
            out.WriteWord(static_cast<uint16_t>(c.devices));
            for (int i = 0; i < c.devices; ++i) {
                out.WriteLong(i == 255 ? 999 : i);
                out.WriteLong(17);
                out.WriteLong(4);
                if (c.schema >= 6) out.WriteLong(4005);
                if (c.schema >= 8)
                    for (int k = 0; k < 4; ++k)
                        out.WriteByte(static_cast<uint8_t>(k + 1));
            }
        }
        // Schema 7 adds a platform long, read back as m_platform 42; older schemas leave -1.
        if (c.schema >= 7) out.WriteLong(42);
        out.WriteDword(0xCAFEF00D); // what follows the storage must still be there to read

        auto s = std::make_unique<CLudrinConfigStorage>();
        s->m_devices[0].m_deviceAddress = 5; // loading starts from the defaults
        fw::Archive in(out.TakeBytes());
        s->Serialize(in);
        // The sentinel must follow at once, even when surplus ports or devices were in the stream.
        EXPECT_EQ(in.ReadDword(), 0xCAFEF00Du);

        const LudrinPort& p = s->m_ports[0];
        EXPECT_EQ(p.m_interface, 17);
        EXPECT_EQ(p.m_parity, 'E');
        EXPECT_EQ(p.m_rs422, c.schema >= 3 ? 1 : 0);
        EXPECT_EQ(p.m_controllingProtocol, 1);
        EXPECT_EQ(p.m_serverIp, (std::array<uint8_t, 4>{10, 11, 12, 13}));
        EXPECT_EQ(p.m_periodicPoll, c.schema >= 4 ? 1 : 0);
        EXPECT_EQ(p.m_pollPeriod, c.schema >= 4 ? 500 : 1000);
        EXPECT_EQ(p.m_refreshPeriod, c.schema >= 5 ? 250 : 1000);
        // Port 79 is filled only when the stream held at least 80 ports; otherwise it keeps
        // interface 0.
        EXPECT_EQ(s->m_ports[79].m_interface, c.ports >= 80 ? 17 : 0);
        // Schema 1 writes no device, yet the preset address 5 must read -1, so loading puts the
        // devices back to their defaults before reading.
        if (c.schema == 1) {
            EXPECT_EQ(s->m_devices[0].m_deviceAddress, -1);
        }
        if (c.devices > 0) {
            EXPECT_EQ(s->m_devices[0].m_deviceAddress, 0);
            // The interface id 4005 exists only from schema 6; older records leave -1. The IP
            // bytes 1 to 4, with last byte 4, exist only from schema 8.
            EXPECT_EQ(s->m_devices[0].m_interfaceId, c.schema >= 6 ? 4005 : -1);
            EXPECT_EQ(s->m_devices[0].m_deviceIp[3], c.schema >= 8 ? 4 : 0);
        }
        EXPECT_EQ(s->m_platform, c.schema >= 7 ? 42 : -1);
    }
}

TEST(StorageLudrin, LevelLetters)
{
    struct Case
    {
        const char* text;
        uint16_t mask;
    };
    // Worked cases: "VAB" sets bits 0 to 2 for 0x0007. In "VXA" the X adds nothing but A still
    // adds bit 1, giving 0x0003. In "V1A" only V counts, giving 0x0001, and the empty text gives
    // 0.
    for (const Case c : {Case{"VAB", 0x0007}, Case{"VXA", 0x0003}, Case{"V1A", 0x0001}, Case{"", 0},
                         Case{"VABCDEFG", 0x00FF}, Case{"O", 0x8000}}) {
        EXPECT_EQ(ParseLevelLettersToMask(c.text), c.mask) << c.text;
    }
    // 0x0005 has bits 0 and 2, so it formats as "VB"; a bit above the low 16 formats as "P".
    EXPECT_EQ(FormatLudrinLevelLetters(0x0005), "VB");
    EXPECT_EQ(FormatLudrinLevelLetters(0x10000), "P");
}

TEST(StorageLudrin, NamesAndOfferedProtocols)
{
    EXPECT_EQ(FormatLudrinInterfaceName(3), "Serial 3");
    EXPECT_EQ(FormatLudrinInterfaceName(13), "HEMLIN2");
    EXPECT_EQ(FormatLudrinInterfaceName(11), "NONE");
    EXPECT_EQ(GetLudrinProtocolName(2), "Unknown Protocol");
    EXPECT_TRUE(IsLudrinListedProtocol(6));
    EXPECT_FALSE(IsLudrinListedProtocol(5));

    daventor_test::ProfileSandbox sandbox;
    std::vector<int> codes;
    // With an empty Additional Protocols entry, each interface offers only its built-in codes. The
    // return value is their count.
    sandbox.WriteProfile("[HARROW16X16]\nAdditional Protocols=\n");
    EXPECT_EQ(GetLudrinInterfaceProtocols(1, codes), 2);
    EXPECT_EQ(codes, (std::vector<int>{4, 10}));
    GetLudrinInterfaceProtocols(17, codes);
    EXPECT_EQ(codes, (std::vector<int>{4, 10}));
    // Interface 18 yields {5} right after a call that yielded {4, 10}, so each call replaces the
    // vector's contents instead of appending to them.
    GetLudrinInterfaceProtocols(18, codes);
    EXPECT_EQ(codes, (std::vector<int>{5}));

    // Protocols listed in a profile section are added after an interface's built-in codes. The
    // total is returned, and 0 for interface 16.
    sandbox.WriteProfile("[HARROW16X16]\nAdditional Protocols=PROTOCOL_TSL_UMD PROTOCOL_LAWO\n"
                         "[BrintelE]\nAdditional Protocols=PROTOCOL_ROUTERLINK_CLIENT\n");
    GetLudrinInterfaceProtocols(17, codes);
    EXPECT_EQ(codes, (std::vector<int>{4, 10, 15}));
    GetLudrinInterfaceProtocols(18, codes);
    EXPECT_EQ(codes, (std::vector<int>{5, 14, 6}));
    EXPECT_EQ(GetLudrinInterfaceProtocols(14, codes), 3);
    EXPECT_EQ(GetLudrinInterfaceProtocols(16, codes), 0);
}

// With 2 frames and 3 slots counted, only those slots are stored. Slot(2, 0) lies outside the
// count, so it reads back as "NONE". The preset Slot(5, 99) in the target is reset on load to
// "NONE" and to the default read community.
TEST(StorageSnmp, StoresOnlyTheCountedSlotsAndResetsTheRestOnLoad)
{
    daventor_test::ProfileSandbox sandbox;
    auto a = std::make_unique<CSnmpConfigStorage>();
    a->m_frameCount = 2;
    a->m_slotCount = 3;
    a->Slot(1, 2).m_cardType = "IO-CARD";
    a->Slot(1, 2).m_cardNumber = 7;
    a->Slot(2, 0).m_cardType = "NOT-STORED";
    a->m_devices[31].m_wCommunity = "w31";
    const auto bytes = Store(*a, 53);

    auto b = std::make_unique<CSnmpConfigStorage>();
    b->Slot(5, 99).m_cardType = "OLD";
    EXPECT_EQ(Load(*b, bytes, 53), 0u);
    EXPECT_EQ(b->m_frameCount, 2);
    EXPECT_EQ(b->m_slotCount, 3);
    EXPECT_EQ(b->Slot(1, 2).m_cardType, "IO-CARD");
    EXPECT_EQ(b->Slot(1, 2).m_cardNumber, 7);
    EXPECT_EQ(b->Slot(2, 0).m_cardType, "NONE");
    EXPECT_EQ(b->Slot(5, 99).m_cardType, "NONE");
    EXPECT_EQ(b->Slot(5, 99).m_rCommunity, CSnmpConfigStorage().Slot(0, 0).m_rCommunity);
    EXPECT_EQ(b->m_devices[31].m_wCommunity, "w31");

    // 6 slot records of 2 + 4 + 3 * 8 ... bytes: just check the counts as stored and the schema.
    fw::Archive in(bytes);
    // The stream starts with the schema word 2, then the frame and slot counts as longs.
    EXPECT_EQ(in.ReadWord(), 2);
    EXPECT_EQ(in.ReadLong(), 2);
    EXPECT_EQ(in.ReadLong(), 3);
}

TEST(StorageSnmp, OversizedCountsAreHeldButOnlyRecordsWithinTheTablesAreStreamed)
{
    daventor_test::ProfileSandbox sandbox;
    auto a = std::make_unique<CSnmpConfigStorage>();
    a->m_frameCount = 9;
    a->m_slotCount = 250;
    // Counts of 9 frames and 250 slots are written to the stream as 6 and 100, yet a load keeps
    // the count of 9 it read.
    const auto bytes = Store(*a, 53);
    fw::Archive in(bytes);
    in.ReadWord();
    EXPECT_EQ(in.ReadLong(), 6);
    EXPECT_EQ(in.ReadLong(), 100);

    auto b = std::make_unique<CSnmpConfigStorage>();
    // This hand-built schema 1 stream has 9 frames and 0 slots and no device entries, so the
    // preset device card type must remain.
    fw::Archive hand;
    hand.WriteWord(1);
    hand.WriteLong(9);
    hand.WriteLong(0);
    hand.WriteDword(0xABCD0123);
    fw::Archive load(hand.TakeBytes());
    b->m_devices[0].m_cardType = "kept";
    b->Serialize(load);
    EXPECT_EQ(b->m_frameCount, 9);
    EXPECT_EQ(b->m_devices[0].m_cardType, "kept"); // schema 1 has no device entries
    EXPECT_EQ(load.ReadDword(), 0xABCD0123u);
}

TEST(StorageSnmp, WriteToskGivesFramesSlotsAndAllDeviceEntries)
{
    daventor_test::ProfileSandbox sandbox;
    auto s = std::make_unique<CSnmpConfigStorage>();
    s->m_frameCount = 1;
    s->m_slotCount = 1;
    CToskObject root;
    root.SetName("Configsettings()");
    EXPECT_TRUE(CSnmpConfigStorage::WriteTosk(&root, nullptr, *s));
    CToskObject* config = Child(Child(&root, "KnownFrames()"), "SnmpConfig()");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Attr(config, "FrameCount")->GetValue(), 1);
    EXPECT_EQ(Attr(config, "SlotCount")->GetValue(), 1);
    CToskObject* slot = Child(Child(config, "SubFrame(0)"), "Slot(0)");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Attr(slot, "CardType")->GetText(), "NONE");
    EXPECT_EQ(Attr(slot, "CardNumber")->GetValue(), 0);
    EXPECT_EQ(Attr(slot, "CardIPAddM")->GetText(), "0.0.0.0");
    // Beside the one sub-frame, the config object holds 32 SnmpEntry children, from 0 to 31,
    // whatever the frame and slot counts are.
    EXPECT_EQ(ChildCount(config), 1 + 32);
    ASSERT_NE(Child(config, "SnmpEntry(31)"), nullptr);
    EXPECT_EQ(Attr(Child(config, "SnmpEntry(0)"), "CardType")->GetText(), "");
}

TEST(StorageSnmp, UnsetCommunityIsASetting)
{
    daventor_test::ProfileSandbox sandbox;
    // The profile's Unset Community value becomes the write community of a slot that was never
    // set.
    sandbox.WriteProfile("[SNMP]\nUnset Community=ZZZZ\n");
    EXPECT_EQ(CSnmpConfigStorage().Slot(3, 4).m_wCommunity, "ZZZZ");
}

TEST(StorageVelto, DefaultsAndRoundTrip)
{
    CVelFcConfigStorage a;
    // A default storage holds 13 audio exceptions and 1 timing-plane exception.
    ASSERT_EQ(a.m_audioExceptions.size(), 13u);
    EXPECT_EQ(a.m_audioExceptions[7].m_value, 1024);
    EXPECT_EQ(a.m_audioExceptions[9].m_value, 10);
    ASSERT_EQ(a.m_tpExceptions.size(), 1u);
    EXPECT_EQ(a.m_tpExceptions[0].m_value, 2);
    EXPECT_EQ(a.m_outputSlots[2].m_cardType, 8);
    EXPECT_EQ(a.m_timingPlanes[1], (VelFcTimingPlane{1, 1, 0, 2, 0}));

    a.m_frameType = 1;
    a.m_references[1].m_referenceOffset = 12;
    a.m_inputSlots[3] = {5, 64, {}};
    a.m_audioExceptions[2].m_inputRanges.push_back({1, 2, "in"});
    // Copies an audio exception that has an added input range into the tp list, so the round trip
    // must keep nested ranges and a grown list.
    a.m_tpExceptions.push_back(a.m_audioExceptions[2]);
    a.m_defTimingPlane = 1;
    CVelFcConfigStorage b;
    EXPECT_EQ(Load(b, Store(a, 53), 53), 0u);
    EXPECT_EQ(b.m_frameType, 1);
    EXPECT_EQ(b.m_references[1].m_referenceOffset, 12);
    EXPECT_EQ(b.m_inputSlots[3].m_count, 64);
    EXPECT_EQ(b.m_audioExceptions, a.m_audioExceptions);
    EXPECT_EQ(b.m_tpExceptions, a.m_tpExceptions);
    EXPECT_EQ(b.m_defTimingPlane, 1);
}

TEST(StorageVelto, OldAndShortStreamsKeepDefaultsAndSurplusPairsAreDropped)
{
    // Schema 0, three reference pairs, five audio exceptions.
    fw::Archive out;
    out.WriteWord(0);
    // Three reference pairs are written but only the first two are expected back; the third must
    // be read and dropped to keep the stream in step.
    out.WriteWord(3);
    for (int i = 0; i < 3; ++i) {
        out.WriteLong(i + 1);
        out.WriteLong(100 + i);
    }
    out.WriteLong(1); // DefaultRef
    for (int i = 0; i < 8; ++i) {
        out.WriteLong(i);
        out.WriteLong(2 * i);
    }
    out.WriteLong(1); // FrameType
    // Five exceptions replace entries 0 to 4. Entries 5 to 12 keep their defaults, type 5 and name
    // "Defaults".
    out.WriteLong(5);
    for (int i = 0; i < 5; ++i) {
        CAddaConfig e;
        e.m_type = 40 + i;
        e.m_name = "x";
        e.Serialize(out);
    }
    out.WriteDword(0x12345678);

    CVelFcConfigStorage s;
    // The tp list is emptied before loading. A schema 0 stream holds no tp exceptions, yet the one
    // default entry with value 2 must come back.
    s.m_tpExceptions.clear();
    fw::Archive in(out.TakeBytes());
    s.Serialize(in);
    EXPECT_EQ(in.ReadDword(), 0x12345678u);
    EXPECT_EQ(s.m_references[0], (VelFcReference{1, 100}));
    EXPECT_EQ(s.m_references[1], (VelFcReference{2, 101}));
    EXPECT_EQ(s.m_defaultRef, 1);
    EXPECT_EQ(s.m_outputSlots[0].m_cardType, 4);
    ASSERT_EQ(s.m_audioExceptions.size(), 13u);
    EXPECT_EQ(s.m_audioExceptions[4].m_type, 44);
    EXPECT_EQ(s.m_audioExceptions[5].m_type, 5);
    EXPECT_EQ(s.m_audioExceptions[5].m_name, "Defaults");
    ASSERT_EQ(s.m_tpExceptions.size(), 1u);
    EXPECT_EQ(s.m_tpExceptions[0].m_value, 2);
    EXPECT_EQ(s.m_timingPlanes[0], (VelFcTimingPlane{0, 0, 0, 1, 0}));
    EXPECT_EQ(s.m_defTimingPlane, 0);
}

// Entry i of each exception list takes the other's entry i; the target's surplus entries stay.
TEST(StorageVelto, CopyKeepsTheSurplusEntriesOfTheTarget)
{
    CVelFcConfigStorage from;
    from.m_audioExceptions.resize(2);
    from.m_audioExceptions[1].m_name = "Mic";
    from.m_tpExceptions.resize(3);
    from.m_tpExceptions[2].m_value = 7;
    from.m_frameType = 1;
    from.m_inputSlots[0].m_numbers[0] = 9;
    CVelFcConfigStorage to;
    to.Copy(from);
    // The source holds only 2 audio entries, so the target keeps its 13 and overwrites only
    // entries 0 and 1.
    ASSERT_EQ(to.m_audioExceptions.size(), 13u);
    EXPECT_EQ(to.m_audioExceptions[1].m_name, "Mic");
    EXPECT_EQ(to.m_audioExceptions[7].m_value, 1024) << "a default entry beyond the copied ones";
    EXPECT_EQ(to.m_audioExceptions[7].m_name, "Defaults");
    ASSERT_EQ(to.m_tpExceptions.size(), 3u) << "the list grows as needed";
    EXPECT_EQ(to.m_tpExceptions[2].m_value, 7);
    EXPECT_EQ(to.m_frameType, 1);
    EXPECT_EQ(to.m_inputSlots[0].m_numbers[0], 0); // number lists are not part of a copy
}

namespace {

// An Omb stream of an older schema, every stored value made recognisable.
std::vector<uint8_t> OmbStream(int s)
{
    fw::Archive out;
    out.WriteWord(static_cast<uint16_t>(s));
    // k sub-frames (3 up to schema 3, else 5) and m slots per sub-frame (15 up to schema 4, else
    // 17), matching what each schema held.
    const int k = s <= 3 ? 3 : 5;
    const int m = s <= 4 ? 15 : 17;
    out.WriteLong(4);
    for (int i = 0; i < k; ++i)
        out.WriteLong(100 + i);
    for (int i = 0; i < 5; ++i)
        out.WriteLong(7);
    // Each slot record gets card type 3, so the last slot the schema holds can be checked against
    // the default 0 of slots it lacks.
    for (int f = 0; f < k; ++f)
        for (int j = 0; j < m; ++j) {
            out.WriteLong(3);
            out.WriteLong(f);
            out.WriteLong(j);
            out.WriteString("1.1.1.1");
            out.WriteString("2.2.2.2");
        }
    // From schema 2 the card numbers run 0, 1, 2 in slot order, so Slot(0, 1) reads 1.
    if (s >= 2)
        for (int i = 0; i < k * m; ++i)
            out.WriteLong(i);
    // From schema 3, sixteen timing-plane offsets of 9 and then one long of 3. Older schemas leave
    // offset 145.
    if (s >= 3) {
        for (int i = 0; i < 16; ++i)
            out.WriteLong(9);
        out.WriteLong(3);
    }
    // Only schema 6 writes two controllers' network addresses and a system controller count of 1.
    if (s == 6) {
        for (const char* t : {"10.0.0.1", "10.0.0.2", "10.0.1.1", "10.0.1.2"})
            out.WriteString(t);
        out.WriteLong(1);
    }
    out.WriteDword(0x0BADCAFE);
    return out.TakeBytes();
}

} // namespace

TEST(StorageOmb, OlderSchemasFillWhatTheyHeld)
{
    struct Case
    {
        int schema;
        int subFrames;
        int slots;
    };
    for (const Case c : {Case{1, 3, 15}, Case{3, 3, 15}, Case{4, 5, 15}, Case{6, 5, 17}}) {
        SCOPED_TRACE(c.schema);
        auto s = std::make_unique<COmbFcConfigStorage>();
        fw::Archive in(OmbStream(c.schema));
        s->Serialize(in);
        EXPECT_EQ(in.ReadDword(), 0x0BADCAFEu);
        EXPECT_EQ(s->m_subFrameCount, 4);
        EXPECT_EQ(s->m_subFrameWords[2], 102);
        // Sub-frame word 4 is 104 only when the schema held five sub-frames; otherwise it stays 0.
        EXPECT_EQ(s->m_subFrameWords[4], c.subFrames == 5 ? 104 : 0);
        EXPECT_EQ(s->Slot(c.subFrames - 1, c.slots - 1).m_cardType, 3);
        // Slot 16 exists only in the 17-slot schema.
        EXPECT_EQ(s->Slot(2, 16).m_cardType, c.slots == 17 ? 3 : 0);
        if (c.subFrames == 3) {
            EXPECT_EQ(s->Slot(3, 0).m_cardIpAddM, "0.0.0.0");
        }
        EXPECT_EQ(s->Slot(0, 1).m_cardNumber, c.schema >= 2 ? 1 : 0);
        EXPECT_EQ(s->m_timingPlanes[3].m_offset, c.schema >= 3 ? 9 : 145);
        EXPECT_EQ(s->m_outputTimingPlanes[511], 5);
        if (c.schema == 6) {
            EXPECT_EQ(s->m_controllers[0].m_network1, "10.0.0.1");
            EXPECT_EQ(s->m_controllers[0].m_network2, "10.0.0.2");
            EXPECT_EQ(s->m_controllers[1].m_network2, "10.0.1.2");
            // Network A is not in the stream, so it keeps its default text.
            EXPECT_EQ(s->m_controllers[0].m_networkA, "000.000.000.000");
            EXPECT_EQ(s->m_sysConCount, 1);
        }
    }
}

TEST(StorageOmb, RoundTripOfTheCurrentSchema)
{
    auto a = std::make_unique<COmbFcConfigStorage>();
    a->m_controllers[1].m_multicastIoMain = "239.1.1.1";
    a->m_controllers[0].m_multicastControlRed = "239.0.0.9";
    // Values sit at the last timing-plane index, 511, and at Slot(4, 16), so the ends of the
    // current tables must survive the trip.
    a->m_inputTimingPlanes[511] = 3;
    a->Slot(4, 16).m_cardIpAddR = "9.9.9.9";
    a->m_controllerOption = 6;
    auto b = std::make_unique<COmbFcConfigStorage>();
    EXPECT_EQ(Load(*b, Store(*a, 53), 53), 0u);
    EXPECT_EQ(b->m_controllers, a->m_controllers);
    EXPECT_EQ(b->m_slots, a->m_slots);
    EXPECT_EQ(b->m_inputTimingPlanes, a->m_inputTimingPlanes);
    EXPECT_EQ(b->m_controllerOption, 6);
}
