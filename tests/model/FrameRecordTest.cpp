/*
 * Round-trips frames through the binary record stream at many format versions and checks the rules
 * each version applies, then tests several CFrame helpers. BusyFrame fills the frame. Store writes
 * it at a format version, and where given a generation. Load reads the bytes back into a frame and
 * must return 0. FirstDifference compares two byte streams, with -1 meaning equal. Storing the
 * reloaded frame again and comparing bytes catches a field read out of step even when the
 * single-field checks pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RecordStreams.h"
#include "framework/Profile.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

namespace {

// A frame with something other than its default in every part the stream carries.
std::unique_ptr<CFrame> BusyFrame(int type)
{
    auto f = std::make_unique<CFrame>();
    f->m_linkAddress = 12;
    f->m_name = "Main";
    f->m_description = "Studio router";
    f->m_partNumber = "PART-1";
    f->m_typeCode = type;
    f->m_inputCount = 64;
    f->m_outputCount = 32;
    f->m_divisionCount = 2;
    for (int i = 0; i < CFrame::kDivisions; ++i) {
        FrameDivision& d = f->m_divisions[static_cast<size_t>(i)];
        // Each division gets values that depend on its index (i % 8, and a label alternating
        // between 'A' and -3), so divisions that are swapped or shifted in the stream do not
        // compare equal.
        d = {1 + i, 32 + i, 1, 16, i % 8, i % 2 ? 'A' : -3, 1, 32, 1, 16, 1, 4, 5};
    }
    f->m_baudRate = 5;
    f->m_frameSettings[4] = 0x0A;
    f->m_localPanelType = 4;
    f->m_localPanel.model = "BrenikA";
    f->m_localPanel.keyType[3] = 10;
    f->m_bindToPort = 1;
    f->m_boundPort = "Port 2";
    f->m_optionLines.count = 2;
    f->m_optionLines.lines[0] = "AutoOnline=1";
    f->m_optionLines.lines[1] = "DefaultStandard=3";
    f->m_connection = "10.1.2.3";
    f->m_monitoringCard = 1;
    f->m_fieldSwitching = 1;
    f->m_monitorOutputCount = 4;
    f->m_monitorOutput = 60;
    f->m_redundantPsu = 1;
    f->m_largeFrame = 0;
    f->m_useEthernet = 1;
    CAddaConfig e;
    e.m_type = 7;
    e.m_value = 512;
    e.m_name = "Mic";
    e.m_levelText = "-6.0";
    e.m_inputRanges = {{1, 8, "a"}};
    e.m_outputRanges = {{3, 4, ""}, {5, 6, "b"}};
    // A second, default entry puts the empty name, the empty level text and the empty range lists
    // into the round trip too.
    f->m_audioExceptions = {e, CAddaConfig{}};
    f->m_portSettings[1][36] = 9;
    f->m_portSettings[12][9] = 77;
    f->m_portSettings[19][35] = 5;
    f->m_ludrinStorage.m_ports[2].m_protocol = 8;
    f->m_veltoStorage.m_frameType = 1;
    f->m_ombStorage.m_ipEq = 0;
    f->m_snmpStorage.m_frameCount = 1;
    f->m_snmpStorage.m_slotCount = 1;
    f->m_snmpStorage.Slot(0, 0).m_cardType = "X";
    f->m_krySlots[0][5] = {1, 2, 3};
    f->m_krySlots[3][31] = {4, 5, 6};
    f->m_kryMapMode = 7;
    f->m_subFrameAddresses = {1, 2, 3, 4};
    f->m_nodeAddresses[3][73] = {10, 20, 30, 40};
    f->m_outputPriorities[1727] = 3;
    f->m_nullSource = 17;
    return f;
}

} // namespace

// One frame of each storage-carrying kind at the versions the format changed most, stored and read back: the
// stream must be read to its end and store again to the same bytes.
TEST(FrameRecord, RoundTripOfEveryStorageKindAcrossVersions)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Types 48, 55, 57, 58, 59 and 60 cover the storage kinds checked below. The versions fall on
    // the gates those checks use.
    for (int type : {48, 55, 57, 58, 59, 60}) {
        for (int v : {12, 16, 20, 36, 38, 53}) {
            SCOPED_TRACE("type " + std::to_string(type) + " version " + std::to_string(v));
            auto a = BusyFrame(type);
            const auto bytes = Store(*a, v);
            auto b = std::make_unique<CFrame>();
            ASSERT_EQ(Load(*b, bytes, v), 0u);
            // Types 57 and 58 of older versions come back with one whole-frame division.
            if ((type == 57 || type == 58) && v <= 39) {
                EXPECT_EQ(b->m_divisionCount, 1);
                // Copying the divisions back from the stored frame lets the re-store compare the
                // rest of the bytes, since the division block is exactly what the repair changed.
                b->m_divisionCount = a->m_divisionCount;
                b->m_divisions = a->m_divisions;
            }
            // Storing the reloaded frame at the same version must give identical bytes; any field
            // read out of step would move everything after it.
            EXPECT_EQ(FirstDifference(Store(*b, v), bytes), -1);
            EXPECT_EQ(b->m_name, "Main");
            // These expectations mark the version at which each part joined the stream: panel
            // model from 9, option lines from 16, audio exceptions from 19, and the null source
            // from 52. Before 52 the null source reads back as -1.
            EXPECT_EQ(b->m_localPanel.model, v >= 9 ? "BrenikA" : "");
            EXPECT_EQ(b->m_optionLines.count, v >= 16 ? 2 : 0);
            EXPECT_EQ(b->m_audioExceptions.size(), v >= 19 ? 2u : 0u);
            EXPECT_EQ(b->m_nullSource, v >= 52 ? 17 : -1);
            // m_ludrinStorage is carried by types 55, 57, 58 and 60 at every version here, and by
            // type 48 from version 34. m_veltoStorage is carried only by 58 from 38. m_ombStorage
            // is carried only by type 60; the others keep ipEq at 1.
            const bool ludrin = type == 55 || type == 57 || type == 58 || type == 60 || (type == 48 && v >= 34);
            EXPECT_EQ(b->m_ludrinStorage.m_ports[2].m_protocol, ludrin ? 8 : 0);
            EXPECT_EQ(b->m_veltoStorage.m_frameType, type == 58 && v >= 38 ? 1 : 0);
            EXPECT_EQ(b->m_ombStorage.m_ipEq, type == 60 ? 0 : 1);
            // The SNMP storage joins types 48 and 60 at version 49, and output priorities join
            // type 48 at 53.
            EXPECT_EQ(b->m_snmpStorage.m_frameCount, (type == 48 || type == 60) && v >= 49 ? 1 : 0);
            EXPECT_EQ(b->m_outputPriorities[1727], type == 48 && v >= 53 ? 3 : 0);
            // From version 36 a type-48 frame carries its Kry slots, sub-frame addresses and node
            // addresses.
            if (type == 48 && v >= 36) {
                EXPECT_EQ(b->m_krySlots[0][5], (KrySlot{1, 2, 3}));
                EXPECT_EQ(b->m_subFrameAddresses[1], 2);
                EXPECT_EQ(b->m_nodeAddresses[1][0], a->m_nodeAddresses[1][0]);
            }
        }
    }
}

TEST(FrameRecord, KryFrameAtVersion53KeepsEverythingOnlyAtGeneration10)
{
    daventor_test::ScriptedPrompter prompts;
    auto a = BusyFrame(48);
    auto b = std::make_unique<CFrame>();
    // Store and Load take a generation after the version. Both sides use 10.0 here, so every
    // storage of this type-48 frame comes back.
    ASSERT_EQ(Load(*b, Store(*a, 53, 10.0), 53, 10.0), 0u);
    EXPECT_EQ(b->m_ludrinStorage.m_ports[2].m_protocol, 8);
    EXPECT_EQ(b->m_snmpStorage.Slot(0, 0).m_cardType, "X");
    EXPECT_EQ(b->m_outputPriorities[1727], 3);
    EXPECT_EQ(b->m_krySlots[3][31], (KrySlot{4, 5, 6}));
    EXPECT_EQ(b->m_nodeAddresses[3][73], (std::array<uint8_t, 4>{10, 20, 30, 40}));

    auto c = std::make_unique<CFrame>();
    c->m_ludrinStorage.m_ports[2].m_protocol = 9; // reset on load when the stream has no storage
    // At generation 8.0 the m_ludrinStorage and SNMP storages are left out of the stream, yet the
    // output priorities still come back.
    ASSERT_EQ(Load(*c, Store(*a, 53, 8.0), 53, 8.0), 0u);
    EXPECT_EQ(c->m_ludrinStorage.m_ports[2].m_protocol, 0);
    EXPECT_EQ(c->m_snmpStorage.m_frameCount, 0);
    EXPECT_EQ(c->m_outputPriorities[1727], 3);
}

TEST(FrameRecord, Version12DerivesPhysicalRanges)
{
    daventor_test::ScriptedPrompter prompts;
    auto a = std::make_unique<CFrame>();
    a->m_inputCount = 32;
    a->m_outputCount = 16;
    a->m_divisions[0] = {9, 40, 3, 10, 2, 'V', 0, 0, 0, 0, 0, 0, 0};
    a->m_divisions[1] = {20, 30, 5, 20, 1, 'A', 0, 0, 0, 0, 7, 7, 7};
    auto b = std::make_unique<CFrame>();
    ASSERT_EQ(Load(*b, Store(*a, 12), 12), 0u);
    // Each range that fits the frame survives: outputs 3..10 of 16, and inputs 20..30 of 32. Each
    // range that runs past the frame comes back as the whole frame: inputs 9..40 become 1..32, and
    // outputs 5..20 become 1..16.
    const FrameDivision& d0 = b->m_divisions[0];
    EXPECT_EQ(d0.m_firstInput, 1);
    EXPECT_EQ(d0.m_lastInput, 32);
    EXPECT_EQ(d0.m_firstOutput, 3);
    EXPECT_EQ(d0.m_lastOutput, 10);
    EXPECT_EQ(d0.m_label, 'V');
    const FrameDivision& d1 = b->m_divisions[1];
    EXPECT_EQ(d1.m_firstInput, 20);
    EXPECT_EQ(d1.m_lastInput, 30);
    EXPECT_EQ(d1.m_firstOutput, 1);
    EXPECT_EQ(d1.m_lastOutput, 16);
    // Version 12 does not carry the last words of a division, so the 7s stored there come back as
    // 0.
    EXPECT_EQ(d1.m_kind, 0);
    EXPECT_EQ(d1.m_upstreamOutputs, 0);
}

TEST(FrameRecord, OldStreamsTakeTheirDefaultsAndRepairs)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Type 8 below version 5: the frame settings are defaulted by type.
    auto a = std::make_unique<CFrame>();
    a->m_typeCode = 8;
    a->m_frameSettings.fill(1);
    a->m_secondLinkAddress = -1;
    a->m_baudRate = 9;
    auto b = std::make_unique<CFrame>();
    // Below version 5 a type-8 frame takes default frame settings whatever was stored. The stored
    // baud rate of 9 comes back as 7, while a second link address of -1 is kept.
    ASSERT_EQ(Load(*b, Store(*a, 4), 4), 0u);
    EXPECT_EQ(b->m_frameSettings, (std::array<int, 12>{255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b->m_secondLinkAddress, -1);
    EXPECT_EQ(b->m_baudRate, 7);

    // Types 57 and 58 of version 39 or older get one division over the whole frame.
    auto c = BusyFrame(57);
    auto d = std::make_unique<CFrame>();
    ASSERT_EQ(Load(*d, Store(*c, 39), 39), 0u);
    EXPECT_EQ(d->m_divisionCount, 1);
    // The single division spans the frame's 64 inputs and 32 outputs. Division 1 is cleared except
    // for its last three words, where kind keeps its 1.
    EXPECT_EQ(d->m_divisions[0].m_lastSource, 64);
    EXPECT_EQ(d->m_divisions[0].m_lastOutput, 32);
    EXPECT_EQ(d->m_divisions[1].m_lastSource, 0);
    EXPECT_EQ(d->m_divisions[1].m_kind, 1); // the last three words stay

    // A Kry frame of version 46 takes its monitor words from the frame.
    auto k = BusyFrame(48);
    k->m_secondLinkAddress = -1;
    auto l = std::make_unique<CFrame>();
    ASSERT_EQ(Load(*l, Store(*k, 46), 46), 0u);
    // The monitor words come from the frame, not from the stored 4 and 60: a count of 2 and an
    // output derived from the frame's 32 outputs.
    EXPECT_EQ(l->m_monitorOutputCount, 2);
    EXPECT_EQ(l->m_monitorOutput, 32 - 4);
}

TEST(FrameRecord, OptionLinesBeyond300ReplaceTheLastLine)
{
    daventor_test::ScriptedPrompter prompts;
    auto a = std::make_unique<CFrame>();
    // The list is filled to exactly 300 lines, so the count in the stream can be patched past
    // that.
    a->m_optionLines.count = 300;
    for (int i = 0; i < 300; ++i)
        a->m_optionLines.lines[static_cast<size_t>(i)] = "L" + std::to_string(i);
    std::vector<uint8_t> bytes = Store(*a, 16);
    // Patch the count to 305 and add five lines after the 300th.
    const std::vector<uint8_t> countThenFirst = {0x2C, 0x01, 0x00, 0x00, 0x02, 'L', '0'};
    auto at = std::search(bytes.begin(), bytes.end(), countThenFirst.begin(), countThenFirst.end());
    ASSERT_NE(at, bytes.end());
    at[0] = 0x31;
    const std::vector<uint8_t> last = {0x04, 'L', '2', '9', '9'};
    // The five extra lines go right after "L299", each with a length byte of 4, so the stream
    // stays well formed for the extra count.
    auto end = std::search(bytes.begin(), bytes.end(), last.begin(), last.end()) + 5;
    std::vector<uint8_t> extra;
    for (int i = 300; i < 305; ++i)
        extra.insert(extra.end(), {0x04, 'X', '3', '0', static_cast<uint8_t>('0' + i - 300)});
    bytes.insert(end, extra.begin(), extra.end());

    auto b = std::make_unique<CFrame>();
    ASSERT_EQ(Load(*b, bytes, 16), 0u);
    // The count stays at 300 and each surplus line overwrites the last slot. So lines[299] ends as
    // X304 while lines[298] keeps its own text.
    EXPECT_EQ(b->m_optionLines.count, 300);
    EXPECT_EQ(b->m_optionLines.lines[298], "L298");
    EXPECT_EQ(b->m_optionLines.lines[299], "X304");
}

TEST(FrameRecord, BoundedCountsStayInStep)
{
    daventor_test::ScriptedPrompter prompts;
    auto a = BusyFrame(60);
    // The audio list is three entries over its limit, and the division count of 11 is above
    // kDivisions. Both surpluses are still read from the stream, so the fields after them stay
    // aligned.
    a->m_audioExceptions.assign(kMaxAddaEntries + 3, CAddaConfig{});
    a->m_audioExceptions.back().m_name = "dropped";
    a->m_divisionCount = 11;
    auto b = std::make_unique<CFrame>();
    ASSERT_EQ(Load(*b, Store(*a, 53), 53), 0u);
    EXPECT_EQ(b->m_audioExceptions.size(), kMaxAddaEntries);
    EXPECT_EQ(b->m_divisionCount, CFrame::kDivisions);
    EXPECT_EQ(b->m_ombStorage.m_ipEq, 0); // read after the surplus, still in step
}

TEST(FrameRecord, CopyFromRestoresTheWholeFrame)
{
    auto original = BusyFrame(48);
    original->m_redundantReferences = 1;
    auto edited = std::make_unique<CFrame>();
    edited->m_audioExceptions.resize(5);
    edited->m_veltoStorage.m_audioExceptions.resize(20);
    edited->m_ombStorage.m_ipEq = 4;
    edited->m_snmpStorage.m_frameCount = 3;
    // CopyFrom replaces each list and storage instead of keeping what the edited frame held. The 5
    // audio exceptions become the source frame's 2, and the m_veltoStorage list of 20 shrinks to
    // 13.
    edited->CopyFrom(*original);
    EXPECT_EQ(edited->m_audioExceptions, original->m_audioExceptions);
    EXPECT_EQ(edited->m_veltoStorage.m_audioExceptions.size(), 13u);
    EXPECT_EQ(edited->m_ombStorage.m_ipEq, 0);
    EXPECT_EQ(edited->m_snmpStorage.m_frameCount, 1);
    EXPECT_EQ(edited->m_krySlots, original->m_krySlots);
    EXPECT_EQ(edited->m_nodeAddresses, original->m_nodeAddresses);
    EXPECT_EQ(edited->m_outputPriorities, original->m_outputPriorities);
    EXPECT_EQ(edited->m_nullSource, 17);
    EXPECT_EQ(edited->m_redundantReferences, 1);
    EXPECT_EQ(edited->m_localPanel.keyType[3], 10);
    // Equal bytes at version 53 show that no stored field differs, beyond the ones checked one by
    // one above.
    EXPECT_EQ(FirstDifference(Store(*edited, 53), Store(*original, 53)), -1);
}

TEST(FrameRecord, MapPortNumber)
{
    CFrame f;
    f.m_frameSettings[4] = 1 | (2 << 3); // block 0 code 1, block 1 code 2
    f.m_frameSettings[5] = 1;            // block 5 code 1
    struct Case
    {
        int port, base, index, expected;
    };
    // Ports run in blocks of 32 from the base. Codes 1 and 2 move a port within its block: 129
    // goes to 137 and 145 to 129, block 1's 161 goes to 178, and block 5's second port goes to its
    // 25th. Block 2, with code 0, and a port below the base pass through. Index 12, one past the
    // twelve settings, leaves the port alone.
    for (const Case c : {Case{129, 129, 4, 137}, Case{145, 129, 4, 129}, Case{161, 129, 4, 178},
                         Case{129 + 5 * 32 + 1, 129, 4, 129 + 5 * 32 + 24}, Case{129 + 64, 129, 4, 129 + 64},
                         Case{100, 129, 4, 100}, Case{129, 129, 11 + 1, 129}}) {
        EXPECT_EQ(f.MapPortNumber(c.port, c.base, c.index), c.expected) << c.port << " " << c.index;
    }
}

TEST(FrameRecord, CardIpAddress)
{
    struct Case
    {
        const char* connection;
        int card, flag;
        const char* expected;
        const char* connectionAfter;
    };
    // For an address, the last octet moves by twice the card, plus one when the flag is 0: 250 + 2
    // + 1 = 253, and 250 + 6 = 256 wraps to 0. COM3 passes through. Text that is not an address,
    // and an empty connection, are replaced in m_connection by a default address, which the card
    // then offsets.
    for (const Case c :
         {Case{"10.1.2.250", 1, 0, "10.1.2.253", "10.1.2.250"}, Case{"10.1.2.250", 3, 1, "10.1.2.0", "10.1.2.250"},
          Case{"COM3", 2, 0, "COM3", "COM3"}, Case{"not an address", 0, 1, "192.0.2.200", "192.0.2.200"},
          Case{"", 0, 0, "192.0.2.201", "192.0.2.200"}}) {
        CFrame f;
        f.m_connection = c.connection;
        EXPECT_EQ(f.GetCardIpAddress(c.card, c.flag), c.expected) << c.connection;
        EXPECT_EQ(f.m_connection, c.connectionAfter);
    }
}

TEST(FrameRecord, MaxOutputsWritesTheDefaultBack)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame f;
    f.m_partNumber = "Big";
    f.m_inputCount = 64;
    f.m_outputCount = 40;
    // Before a second link address is set, the frame's own 40 outputs are the maximum.
    EXPECT_EQ(f.GetMaxOutputs(), 40);
    f.m_secondLinkAddress = 3;
    // With a second link address, the maximum comes from the profile entry under the part number.
    // When the entry is missing, its default (32 for these 64 inputs) is written there. Afterwards
    // the entry is read, so the 24 written next wins.
    EXPECT_EQ(f.GetMaxOutputs(), 32);
    EXPECT_EQ(fw::Profile::Default().GetInt("Big", "Max Outputs", -1), 32);
    fw::Profile::Default().WriteInt("Big", "Max Outputs", 24);
    EXPECT_EQ(f.GetMaxOutputs(), 24);
    f.m_partNumber = "Small";
    f.m_inputCount = 32;
    // A part with no profile entry gets its own default: 16 for 32 inputs.
    EXPECT_EQ(f.GetMaxOutputs(), 16);
}

TEST(FrameRecord, MapModeFrameCountFollowsTheKryModes)
{
    CFrame f;
    f.m_kryMapFlag = 0x12;
    // Mode 3 counts one frame and also clears m_kryMapFlag.
    EXPECT_EQ(f.GetMapModeFrameCount(3), 1);
    EXPECT_EQ(f.m_kryMapFlag, 0);
    EXPECT_EQ(f.GetMapModeFrameCount(5), 2);
    EXPECT_EQ(f.GetMapModeFrameCount(19), 4);
    EXPECT_EQ(f.GetMapModeFrameCount(-1), 2); // an unknown mode counts as mode 5
}

TEST(FrameRecord, ShortText)
{
    EXPECT_EQ(CFrame::FormatShortText("%02X", 0xAB), "AB");
    // The text is cut to four characters, so 1234567 formats as 1234.
    EXPECT_EQ(CFrame::FormatShortText("%d", 1234567), "1234");
}
