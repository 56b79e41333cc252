/*
 * Checks the OMB frame-controller writers WriteOmbFcTosk and WriteOmbFcSystemTosk. Each test
 * prepares a CFrame with FreshOmb, runs a writer into a root named "Configsettings()" and flattens
 * the children with Flat, so expectations are plain obj and attribute lines. The tests cover the
 * default tree, how timing-plane exception runs are numbered, the route map of map types 0 to 2,
 * per-slot card paths and the controller block. They also check that storage flagged by
 * OmbStorageProblem is refused, with nothing added to the root.
 */
#include <gtest/gtest.h>

#include "families/OmbFcTosk.h"
#include "model/Frame.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <sstream>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Renders each child at depth 0, drops the first line of the text and strips the leading tabs of
// the rest, so nesting shows only through the obj and " } " lines; a line of tabs alone becomes
// empty.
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

using Writer = bool (*)(CToskObject*, CToskTextBuffer*, CFrame*);

std::string Written(CFrame& frame, Writer writer)
{
    CToskObject root;
    root.SetName("Configsettings()");
    // Both writers are given a null text buffer; the tree is built under root and rendered
    // afterwards by Flat.
    EXPECT_TRUE(writer(&root, nullptr, &frame));
    return Flat(root);
}

// Builds a minimal OMB frame with 288 inputs, 288 outputs in division 0 and one subframe, which
// the golden text echoes as InputSize, OutputSize and SubFrameCount. It returns the frame so a
// test can set one more field in the same statement.
CFrame& FreshOmb(CFrame& frame)
{
    frame.m_typeCode = 60;
    frame.m_inputCount = 288;
    frame.m_divisions[0].m_lastOutput = 288;
    frame.m_ombStorage.m_subFrameCount = 1;
    return frame;
}

// Expected text of one card path: the start index, then 32 comma-terminated ports counting up from
// first, or 65535 for each when first is negative; Path(32, 289) gives "32,289,290,...,320,".
std::string Path(int start, int first)
{
    std::string text = std::to_string(start) + ",";
    for (int k = 0; k < 32; ++k)
        text += first < 0 ? "65535," : std::to_string(first + k) + ",";
    return text;
}

TEST(OmbFcTosk, FreshStorageGolden)
{
    CFrame frame;
    FreshOmb(frame);
    const std::string text = Written(frame, &WriteOmbFcTosk);
    const std::string head = R"(obj KnownFrames() {
obj OMB() {
obj RouterConfig() {
OutputSize = 288
InputSize = 288
SubFrameCount = 1
XptRedundancy = 2
IpEq = 1
OpReclocker = 0
OpAutoBypass = 1
OpSlewRate = 2
DefTimingPlane = 0
 } 
obj NetworkSettings() {
 } 
obj KnownTimingPlanes() {
timingPlanes = 4
obj TimingPlane(1) {
ref = 0
format = 0
switchPoint = 0
offset = 352
 } 
obj TimingPlane(2) {
ref = 0
format = 1
switchPoint = 0
offset = 172
 } 
obj TimingPlane(3) {
ref = 1
format = 0
switchPoint = 0
offset = 413
 } 
obj TimingPlane(4) {
ref = 1
format = 1
switchPoint = 0
offset = 145
 } 
 } 
obj KnownExceptions() {
obj Exception(1) {
exceptionType = "Timing Plane"
exceptionValue = 0
exceptionInputStart = 1
exceptionInputStop = 512
 } 
 } 
obj SubFrame(0) {
obj Slot(0) {
CardType = "OMB-CARD-NONE"
CardNumber = 0
CardInputs = 0
CardOutputs = 0
CardIPAddM = "0.0.0.0"
CardIPAddR = "0.0.0.0"
 } 
obj Slot(1) {
)";
    // Only the head is compared exactly; the rest is checked by presence: Slot(0) to Slot(16), so
    // 17 slots per subframe, and no SubFrame(1) because the count is one.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("obj Slot(16) {"), std::string::npos);
    EXPECT_EQ(text.find("obj Slot(17) {"), std::string::npos);
    EXPECT_EQ(text.find("SubFrame(1)"), std::string::npos);
}

TEST(OmbFcTosk, OutputRunsComeFirstAndInputsContinueTheNumbering)
{
    CFrame frame;
    FreshOmb(frame);
    auto& s = frame.m_ombStorage;
    // Outputs 1-2 are on plane 1, output 3 on plane 2 and the rest on plane 5; inputs 1-511 are on
    // plane 1 and input 512 on plane 4.
    s.m_outputTimingPlanes.fill(5);
    s.m_outputTimingPlanes[0] = s.m_outputTimingPlanes[1] = 1;
    s.m_outputTimingPlanes[2] = 2;
    s.m_inputTimingPlanes.fill(1);
    s.m_inputTimingPlanes[511] = 4;
    const std::string text = Written(frame, &WriteOmbFcTosk);
    // The expected text writes each value as the stored plane minus one (1 to 0, 2 to 1, 4 to 3).
    // It has no entry for the outputs left on plane 5, and it numbers the input runs 3 and 4,
    // after the two output runs.
    EXPECT_NE(text.find("obj Exception(1) {\nexceptionType = \"Timing Plane\"\nexceptionValue = 0\n"
                        "exceptionOutputStart = 1\nexceptionOutputStop = 2\n } \n"
                        "obj Exception(2) {\nexceptionType = \"Timing Plane\"\nexceptionValue = 1\n"
                        "exceptionOutputStart = 3\nexceptionOutputStop = 3\n } \n"
                        "obj Exception(3) {\nexceptionType = \"Timing Plane\"\nexceptionValue = 0\n"
                        "exceptionInputStart = 1\nexceptionInputStop = 511\n } \n"
                        "obj Exception(4) {\nexceptionType = \"Timing Plane\"\nexceptionValue = 3\n"
                        "exceptionInputStart = 512\nexceptionInputStop = 512\n } \n } "),
              std::string::npos)
        << text.substr(0, 3000);
}

TEST(OmbFcTosk, RouteMapsOfTheThreeMapTypes)
{
    struct Case
    {
        int mapType;
        std::vector<std::string> routes;
    };
    // Map type 0 is expected to give two entries, type 2 three and type 1 four, each entry's ports
    // 288 above the one before (1, 289, 577, 865).
    const Case cases[] = {
        {0, {"0,0,0,1,1,", "0,0,1,289,289,"}},
        {1, {"0,0,0,1,1,", "0,1,0,289,289,", "1,0,0,577,577,", "1,1,0,865,865,"}},
        {2, {"0,0,0,1,1,", "0,0,1,289,289,", "0,1,0,577,577,"}},
    };
    for (const Case& c : cases) {
        CFrame frame;
        FreshOmb(frame).m_kryMapMode = c.mapType;
        const std::string text = Written(frame, &WriteOmbFcSystemTosk);
        // The whole block is matched as one string, so an extra or reordered entry also fails.
        std::string expected = "obj KnownRouteMap() {\n";
        for (size_t n = 0; n < c.routes.size(); ++n)
            expected += "obj RouteEntry(" + std::to_string(n + 1) + ") {\nRoute = \"" + c.routes[n] + "\"\n } \n";
        expected += " } \n";
        EXPECT_NE(text.find(expected), std::string::npos) << c.mapType;
        EXPECT_NE(text.find("mapType = " + std::to_string(c.mapType) + "\n"), std::string::npos);
    }
    // Map types outside 0 to 2 are refused by both the writer and BuildOmbFcSystemTosk, and the
    // root stays empty.
    for (int mapType : {-1, 3, 27}) {
        CFrame frame;
        FreshOmb(frame).m_kryMapMode = mapType;
        CToskObject root;
        EXPECT_FALSE(WriteOmbFcSystemTosk(&root, nullptr, &frame)) << mapType;
        EXPECT_FALSE(BuildOmbFcSystemTosk(&root, nullptr, &frame)) << mapType;
        EXPECT_EQ(root.GetFirstChild(), nullptr);
    }
}

TEST(OmbFcTosk, SystemTreeControllersAndCardPaths)
{
    struct Case
    {
        int mapType, cardType, cardNumber;
        std::string expected; // the slot's attributes after the two addresses
    };
    const Case cases[] = {
        // An input card numbered 1: one path text per side.
        {0, 1, 1,
         "CardInputs = 32\nCardOutputs = 64\nPathOutputNumbers = \"" + Path(0, 1) + "\"\nPathOutputNumbers = \"" +
             Path(32, 289) + "\"\n } "},
        {2, 1, 1,
         "CardInputs = 32\nCardOutputs = 96\nPathOutputNumbers = \"" + Path(0, 1) + "\"\nPathOutputNumbers = \"" +
             Path(32, 289) + "\"\nPathOutputNumbers = \"" + Path(64, 577) + "\"\n } "},
        // An output card outside every output group has no paths and no redundancy.
        {0, 2, 10,
         "CardInputs = 64\nCardOutputs = 32\nHasRedundantInputs = 0\nPathInputNumbers = \"" + Path(0, -1) +
             "\"\nPathInputNumbers = \"" + Path(32, -1) + "\"\n } "},
        {0, 2, 1,
         "CardInputs = 64\nCardOutputs = 32\nHasRedundantInputs = 1\nPathInputNumbers = \"" + Path(0, 1) +
             "\"\nPathInputNumbers = \"" + Path(32, 289) + "\"\n } "},
        // Card number 0 gives no negative ports: every path is none.
        {0, 1, 0,
         "CardInputs = 32\nCardOutputs = 64\nPathOutputNumbers = \"" + Path(0, -1) + "\"\nPathOutputNumbers = \"" +
             Path(32, -1) + "\"\n } "},
        {1, 3, 2, "CardInputs = 256\nCardOutputs = 256\nPathInputNumbers = \"" + Path(0, 289) + "\"\n"},
        {1, 3, 0, "CardInputs = 256\nCardOutputs = 256\nPathInputNumbers = \"" + Path(0, -1) + "\"\n"},
        {0, 6, 1, "CardIPAddR = \"0.0.0.0\"\n } "},
    };
    for (const Case& c : cases) {
        CFrame frame;
        FreshOmb(frame).m_kryMapMode = c.mapType;
        // Slot 3 of subframe 0 gets the card. The stored counts are 32 or 288, while the expected
        // CardInputs and CardOutputs (32 and 64, 64 and 32, 256 and 256) differ from them, so the
        // written counts do not echo these fields.
        OmbSlot& slot = frame.m_ombStorage.Slot(0, 3);
        slot.m_cardType = c.cardType;
        slot.m_cardNumber = c.cardNumber;
        slot.m_cardInputs = c.cardType == 3 ? 288 : 32;
        slot.m_cardOutputs = c.cardType == 3 ? 288 : 32;
        const std::string text = Written(frame, &WriteOmbFcSystemTosk);
        // In the system tree the two addresses follow CardNumber directly, before the counts,
        // unlike the slot order in the WriteOmbFcTosk golden text.
        const std::string slotHead = "obj Slot(3) {\nCardType = \"" + std::string(OmbCardTypeName(c.cardType)) +
                                     "\"\nCardNumber = " + std::to_string(c.cardNumber) +
                                     "\nCardIPAddM = \"0.0.0.0\"\n";
        const size_t at = text.find(slotHead);
        ASSERT_NE(at, std::string::npos) << c.cardType;
        // Card type 6 expects only the closing line after CardIPAddR, so its expected text begins
        // with that address line itself.
        const std::string tail = c.cardType == 6 ? c.expected : "CardIPAddR = \"0.0.0.0\"\n" + c.expected;
        // The tail must start right after the head, so the attributes must follow in exactly this
        // order; for card type 3 the expected text ends after the first path, and the rest of that
        // slot goes unchecked.
        EXPECT_EQ(text.compare(at + slotHead.size(), tail.size(), tail), 0)
            << c.mapType << " " << c.cardType << " " << c.cardNumber << "\n"
            << text.substr(at, 900);
    }

    // Both controllers are written, whatever the controller count.
    CFrame frame;
    FreshOmb(frame).m_ombStorage.m_sysConCount = 1;
    // A stored address is written as it stands, leading zeros included, and unset addresses read
    // 000.000.000.000.
    frame.m_ombStorage.m_controllers[0].m_network1 = "010.001.002.003";
    const std::string text = Written(frame, &WriteOmbFcSystemTosk);
    EXPECT_NE(text.find("obj SysControllers() {\nSysConCount = 1\nobj Vanmor(0) {\nNetworkA = \"000.000.000.000\"\n"
                        "NetworkB = \"000.000.000.000\"\nNetwork1 = \"010.001.002.003\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("obj Vanmor(1) {\nNetworkA = \"000.000.000.000\""), std::string::npos);
}

TEST(OmbFcTosk, UnknownCardTypesAndChassisCountsAreRefused)
{
    for (int fault = 0; fault < 3; ++fault) {
        CFrame frame;
        FreshOmb(frame);
        // The first fault sits in subframe 4 while the subframe count is one, so OmbStorageProblem
        // inspects slots beyond those written.
        if (fault == 0) frame.m_ombStorage.Slot(4, 16).m_cardType = 7;
        if (fault == 1) frame.m_ombStorage.Slot(0, 0).m_cardType = -1;
        if (fault == 2) frame.m_ombStorage.m_subFrameCount = 6;
        EXPECT_FALSE(OmbStorageProblem(frame.m_ombStorage).empty());
        // Each fault must be refused by both writers, with the root left without children.
        for (Writer writer : {&WriteOmbFcTosk, &WriteOmbFcSystemTosk}) {
            CToskObject root;
            EXPECT_FALSE(writer(&root, nullptr, &frame)) << fault;
            EXPECT_EQ(root.GetFirstChild(), nullptr);
        }
    }
}

} // namespace
