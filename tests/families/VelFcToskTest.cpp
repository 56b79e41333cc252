/*
 * Checks WriteVelFcTosk together with AssignVelFcChannelNumbers, the destination maps, exception
 * numbering, refusal of out-of-table storage and the name lookups. Tests fill a
 * CVelFcConfigStorage, alone or inside a CFrame, with SetSlot. They then read either the number
 * tables that AssignVelFcChannelNumbers returns or the text that Written produces through Flat.
 * The destination-map tests restate the numbering rules by hand and compare them with the pairs
 * that DestinationMap parses from the written text.
 */
#include <gtest/gtest.h>

#include "families/VelFcTosk.h"
#include "model/Frame.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <sstream>
#include <utility>
#include <vector>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// The tree under the root as Tosk text without indentation (the nesting shows in the obj/} lines).
std::string Flat(const CToskObject& root)
{
    CToskTextBuffer buffer;
    for (const CToskObject* child = root.GetFirstChild(); child; child = child->GetNextSibling())
        child->Write(buffer, 0);
    std::istringstream in(buffer.GetText());
    std::string line, out;
    std::getline(in, line); // the buffer's marker line
    while (std::getline(in, line)) {
        line.erase(0, line.find_first_not_of('\t'));
        out += line + "\n";
    }
    return out;
}

// The writer gets a null text buffer; a refused write records a failure, but the root is still
// flattened and returned.
std::string Written(CFrame& frame)
{
    CToskObject root;
    root.SetName("Configsettings()");
    EXPECT_TRUE(WriteVelFcTosk(&root, nullptr, &frame));
    return Flat(root);
}

// Sets only the card type code and the channel count; the other slot fields keep their defaults.
void SetSlot(VelFcSlot& slot, int type, int count)
{
    slot.m_cardType = type;
    slot.m_count = count;
}

TEST(VelFcTosk, FreshStorageGolden)
{
    CFrame frame;
    // Only the type code is set, so the golden text pins every default of the storage, including
    // FrameType "4u". It is compared whole, so any added, dropped or reordered line fails.
    frame.m_typeCode = 58;
    const std::string expected = R"(obj KnownVeltoConfig() {
obj GeneralConfig() {
FrameType = "4u"
 } 
obj KnownReferences() {
DefaultRef = 0
obj Reference(1) {
ReferenceStd = "auto"
ReferenceOffset = 350
 } 
obj Reference(2) {
ReferenceStd = "auto"
ReferenceOffset = 350
 } 
 } 
obj KnownTimingPlanes() {
timingPlanes = 2
DefTimingPlane = 0
obj TimingPlane(1) {
ref = 0
format = 0
switchPoint = 0
switchPointOffset = 1
ManualOffset = 0
 } 
obj TimingPlane(2) {
ref = 1
format = 1
switchPoint = 0
switchPointOffset = 2
ManualOffset = 0
 } 
 } 
obj KnownTPExceptions() {
obj TPException(1) {
TPexceptionType = "TimingPlaneException"
TPexceptionValue = 2
 } 
 } 
obj KnownSlotConfig() {
obj InputSlot(1) {
CardType = "ip-none"
CardInputs = 0
 } 
obj InputSlot(2) {
CardType = "ip-none"
CardInputs = 0
 } 
obj InputSlot(3) {
CardType = "ip-none"
CardInputs = 0
 } 
obj InputSlot(4) {
CardType = "ip-none"
CardInputs = 0
 } 
obj OutputSlot(1) {
CardType = "op-none"
CardOutputs = 0
 } 
obj OutputSlot(2) {
CardType = "op-none"
CardOutputs = 0
 } 
obj OutputSlot(3) {
CardType = "op-none"
CardOutputs = 0
 } 
obj OutputSlot(4) {
CardType = "op-none"
CardOutputs = 0
 } 
 } 
obj KnownDestinationMaps() {
 } 
obj KnownAudioConfig() {
IpPriMode = 0
IpPriAutoSwap = 0
IpPriUseGain = 0
IpSecMode = 0
IpSecAutoSwap = 0
IpSecUseGain = 0
IpAutoMute = 1
IpLeftGain = 1024
IpRightGain = 1024
OpSoftSwitchRate = 10
OpLeftGain = 1024
OpRightGain = 1024
ClockRate = 0
obj KnownExceptions() {
 } 
 } 
 } 
)";
    EXPECT_EQ(Written(frame), expected);
}

// The audio offset needs SV and audio cards on both sides; any one kind missing leaves it at 0.
TEST(VelFcTosk, AudioOffsetNeedsAllFourKinds)
{
    struct Case
    {
        int in1, in2, out1, out2, offset;
    };
    // Each case puts an SV input (1), an audio input (3 or 6), an SV output (9 or 10) and an audio
    // output (11 or 14) in the first two slots. Replacing any one of them with 0 or 8 drops the
    // offset from 512 to 0.
    const Case cases[] = {{1, 3, 9, 11, 512}, {1, 6, 10, 14, 512}, {0, 3, 9, 11, 0},
                          {1, 0, 9, 11, 0},   {1, 3, 8, 11, 0},    {1, 3, 9, 8, 0}};
    for (const Case& c : cases) {
        CVelFcConfigStorage s;
        SetSlot(s.m_inputSlots[0], c.in1, 32);
        SetSlot(s.m_inputSlots[1], c.in2, 64);
        SetSlot(s.m_outputSlots[0], c.out1, 32);
        SetSlot(s.m_outputSlots[1], c.out2, 64);
        const VelFcChannelNumbers n = AssignVelFcChannelNumbers(s);
        EXPECT_EQ(n.m_audioOffset, c.offset) << c.in1 << " " << c.in2 << " " << c.out1 << " " << c.out2;
        // With a plain audio input card in the second slot, its first channel takes the offset
        // itself, so audio numbering starts there.
        if (c.in2 == 3) {
            EXPECT_EQ(n.m_inputs[1][0], c.offset);
        }
    }
}

TEST(VelFcTosk, NumberingOfMadiAndCroltCards)
{
    CVelFcConfigStorage s;
    SetSlot(s.m_inputSlots[0], 1, 32);    // SV
    SetSlot(s.m_inputSlots[1], 4, 128);   // DA + MADI
    SetSlot(s.m_inputSlots[2], 6, 128);   // AA + MADI
    SetSlot(s.m_outputSlots[0], 9, 32);   // SV
    SetSlot(s.m_outputSlots[1], 10, 128); // SV + Crolt
    SetSlot(s.m_outputSlots[2], 11, 64);  // DA
    const VelFcChannelNumbers n = AssignVelFcChannelNumbers(s);
    const int a = 512;
    ASSERT_EQ(n.m_audioOffset, a);
    struct Row
    {
        bool output;
        int slot, channel, number;
    };
    // Read the rows with a = 512. Input slot index 1 runs channels 64-127 from 256 + a to 319 + a,
    // so channel k is 192 + k + a. Slot index 2 continues at a + 64 for its first half and at 320
    // + a for its second. On the output side the Crolt card's first 32 channels follow the SV card
    // at 32-63, and its channel k from 32 on is 192 + k (224 to 319). Channels at or past a slot's
    // count, and empty slots, read -1.
    const Row rows[] = {
        {false, 0, 0, 0},        {false, 0, 31, 31},      {false, 0, 32, -1},       {false, 1, 0, a},
        {false, 1, 63, a + 63},  {false, 1, 64, 256 + a}, {false, 1, 127, 319 + a}, {false, 2, 0, a + 64},
        {false, 2, 64, 320 + a}, {false, 3, 0, -1},       {true, 0, 31, 31},        {true, 1, 0, 32},
        {true, 1, 31, 63},       {true, 1, 32, 224},      {true, 1, 127, 319},      {true, 2, 0, a},
        {true, 2, 63, a + 63},   {true, 2, 64, -1},
    };
    for (const Row& r : rows) {
        const auto& list = r.output ? n.m_outputs : n.m_inputs;
        EXPECT_EQ(list[static_cast<size_t>(r.slot)][static_cast<size_t>(r.channel)], r.number)
            << (r.output ? "output" : "input") << " slot " << r.slot + 1 << " channel " << r.channel;
    }
}

// Overlapping matches are counted too, since each search resumes one character after the last hit.
int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(VelFcTosk, DestinationMapsUseCroltTable)
{
    CFrame frame;
    CVelFcConfigStorage& s = frame.m_veltoStorage;
    SetSlot(s.m_outputSlots[0], 10, 128); // video 0-31, then 128-223
    SetSlot(s.m_outputSlots[1], 11, 64);  // audio from 0: shares indexes with the video numbers
    frame.m_frameSettings[4] = 1;         // first block of 32 from 129 is remapped
    // The index written for destination 129 is expected to come from MapPortNumber under this
    // setting, not from the number itself.
    const int mapped = frame.MapPortNumber(129, 129, 4);
    ASSERT_NE(mapped, 129);
    // A copy of the frame taken before writing; the last check compares the first output slot's
    // m_numbers with it.
    const CFrame before = [&] {
        CFrame copy;
        copy.CopyFrom(frame);
        return copy;
    }();
    const std::string text = Written(frame);
    EXPECT_NE(text.find("obj DestIndexNumber(" + std::to_string(mapped) + ") {\nDestinationNumber = 129\n"),
              std::string::npos);
    // Video channel 1 and audio channel 1 both land on index 1, and both are written.
    EXPECT_EQ(CountOf(text, "obj DestIndexNumber(1) {\nDestinationNumber = 1\n"), 2);
    // Exporting leaves the frame alone.
    EXPECT_EQ(frame.m_veltoStorage.m_outputSlots[0].m_numbers, before.m_veltoStorage.m_outputSlots[0].m_numbers);
}

// The (index, destination number) pairs of "KnownDestinationMaps", in the order written.
std::vector<std::pair<int, int>> DestinationMap(const std::string& text)
{
    std::vector<std::pair<int, int>> out;
    const std::string head = "obj DestIndexNumber(";
    const size_t begin = text.find("obj KnownDestinationMaps() {");
    const size_t end = text.find("obj KnownAudioConfig() {");
    // Only entries between the KnownDestinationMaps head and the KnownAudioConfig head are read;
    // stoi stops at the closing parenthesis and at the line end.
    for (size_t at = text.find(head, begin); at != std::string::npos && at < end; at = text.find(head, at + 1)) {
        const int index = std::stoi(text.substr(at + head.size()));
        const size_t value = text.find("DestinationNumber = ", at);
        // 20 is the length of "DestinationNumber = ".
        out.emplace_back(index, std::stoi(text.substr(value + 20)));
    }
    return out;
}

// SV and DA output cards with no SV input card: the audio offset is 0, so 128 audio destinations share their
// index with a video one. Every output channel of every slot is written, slot by slot, channel by channel.
TEST(VelFcTosk, DestinationMapsHoldEveryOutputChannelInOrder)
{
    CFrame frame;
    CVelFcConfigStorage& s = frame.m_veltoStorage;
    SetSlot(s.m_inputSlots[0], 3, 32);    // DA in; no SV in, so no audio offset
    SetSlot(s.m_outputSlots[0], 9, 128);  // SV
    SetSlot(s.m_outputSlots[1], 12, 128); // DA + MADI
    SetSlot(s.m_outputSlots[2], 11, 64);  // DA

    // The numbering rules, written out: video counts from 0; audio counts from the offset 0; a MADI card takes
    // 64 audio numbers, then its channels k from 64 on are 192 + k.
    std::vector<std::pair<int, int>> expected;
    // With no remapping set, both the index and the destination number are one above the channel
    // number.
    auto add = [&](int number) { expected.emplace_back(number + 1, number + 1); };
    // The SV card gives video numbers 0-127. The DA + MADI card gives 0-63 for its first 64
    // channels and 256-319 for channels 64-127. The DA card gives 64-127. That makes 128 + 128 +
    // 64 = 320 entries.
    for (int k = 0; k < 128; ++k)
        add(k);
    for (int k = 0; k < 64; ++k)
        add(k);
    for (int k = 64; k < 128; ++k)
        add(192 + k);
    for (int k = 0; k < 64; ++k)
        add(64 + k);
    ASSERT_EQ(expected.size(), 320u);

    const std::vector<std::pair<int, int>> written = DestinationMap(Written(frame));
    EXPECT_EQ(written, expected);
    int shared = 0;
    // Entries from position 128 on are audio; those with an index of at most 128 are the 64
    // MADI-card entries at 1-64 and the 64 DA entries at 65-128.
    for (size_t i = 128; i < written.size(); ++i)
        shared += written[i].first <= 128 ? 1 : 0;
    EXPECT_EQ(shared, 128) << "audio entries on an index a video entry holds";
}

TEST(VelFcTosk, ExceptionsAreNumberedAndDefaultsStayAttributes)
{
    CFrame frame;
    CVelFcConfigStorage& s = frame.m_veltoStorage;
    CAddaConfig gain;
    gain.m_name = "Exception";
    gain.m_type = 7;
    gain.m_value = 2048;
    // The gain entry carries two input ranges, and only the first is checked in Exception(1).
    gain.m_inputRanges = {{3, 9, ""}, {20, 30, ""}};
    s.m_audioExceptions.push_back(gain);
    CAddaConfig defaultRate;
    defaultRate.m_name = "Defaults";
    defaultRate.m_type = 15;
    defaultRate.m_value = 3;
    // An entry named "Defaults" is expected as a plain TimingPlaneException attribute rather than
    // a numbered Exception, so the rate entry after it is still Exception(2).
    s.m_audioExceptions.push_back(defaultRate);
    CAddaConfig rate = gain;
    rate.m_type = 9;
    rate.m_value = 4;
    rate.m_inputRanges.clear();
    rate.m_outputRanges = {{5, 6, ""}};
    s.m_audioExceptions.push_back(rate);
    CAddaConfig tp;
    tp.m_name = "Exception";
    tp.m_type = 0;
    tp.m_value = 1;
    tp.m_outputRanges = {{7, 8, ""}};
    CAddaConfig other = tp;
    other.m_type = 3;
    s.m_tpExceptions.push_back(other); // not a timing-plane entry: skipped, uses no number
    // The default storage already holds TPException(1), the one in the golden text, so this entry
    // is expected as TPException(2).
    s.m_tpExceptions.push_back(tp);

    const std::string text = Written(frame);
    EXPECT_NE(text.find("obj Exception(1) {\nexceptionType = \"IpLeftGain\"\nexceptionValue = 2048\n"
                        "exceptionInputStart = 3\nexceptionInputStop = 9\n } "),
              std::string::npos);
    EXPECT_NE(text.find("obj Exception(2) {\nexceptionType = \"OpSoftSwitchRate\"\nexceptionValue = 4\n"
                        "exceptionOutputStart = 5\nexceptionOutputStop = 6\n } "),
              std::string::npos);
    EXPECT_NE(text.find("TimingPlaneException = 3\n"), std::string::npos);
    EXPECT_NE(text.find("obj TPException(2) {\nTPexceptionType = \"TimingPlaneException\"\nTPexceptionValue = 1\n"
                        "TPexceptionOutputStart = 7\nTPexceptionOutputStop = 8\n } "),
              std::string::npos);
    EXPECT_EQ(text.find("TPException(3)"), std::string::npos);
}

// Data a document may bring that the tables cannot hold is refused, and nothing is added to the tree.
TEST(VelFcTosk, OutOfTableDataIsRefused)
{
    // Each pass sets one fault on a fresh frame: 129 channels in a slot, a negative count, audio
    // exception type 16 or TP exception type 40. Entries 3 and 0 of the two exception lists exist
    // in the default storage.
    for (int fault = 0; fault < 4; ++fault) {
        CFrame frame;
        CVelFcConfigStorage& s = frame.m_veltoStorage;
        if (fault == 0) SetSlot(s.m_inputSlots[2], 4, 129);
        if (fault == 1) SetSlot(s.m_outputSlots[0], 9, -1);
        if (fault == 2) s.m_audioExceptions[3].m_type = 16;
        if (fault == 3) s.m_tpExceptions[0].m_type = 40;
        EXPECT_FALSE(VelFcStorageProblem(s).empty()) << fault;
        CToskObject root;
        EXPECT_FALSE(WriteVelFcTosk(&root, nullptr, &frame)) << fault;
        EXPECT_EQ(root.GetFirstChild(), nullptr) << fault;
    }
}

TEST(VelFcTosk, TableNames)
{
    // Codes 7 and 15 fall in gaps of the card table and read "unknown", while the frame size
    // lookup gives an empty string rather than "unknown" for a code it lacks.
    EXPECT_STREQ(VelFcCardTypeName(10), "op-sv-crolt-96");
    EXPECT_STREQ(VelFcCardTypeName(7), "unknown");
    EXPECT_STREQ(VelFcCardTypeName(15), "unknown");
    EXPECT_STREQ(VelFcReferenceStdName(16), "user");
    EXPECT_STREQ(VelFcReferenceStdName(17), "unknown");
    EXPECT_STREQ(VelFcFrameSizeName(1), "8u");
    EXPECT_STREQ(VelFcFrameSizeName(2), "");
}

} // namespace
