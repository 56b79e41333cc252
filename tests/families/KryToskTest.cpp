/*
 * Checks WriteKryRouterTosk and LoadKryHardwareData. Fixture frames for a router mode are written
 * under a "Configsettings()" root and rendered to text. The text is then compared with golden
 * files under DAVENTOR_TEST_DATA or searched for single attribute lines. A mode whose route map or
 * Crolt wiring tables are absent or malformed must be refused with a problem text naming them, and
 * the root must be left without children.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KryFixture.h"
#include "families/KryData.h"
#include "families/KryModes.h"
#include "families/KryTosk.h"
#include "support/TempDir.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the stored line ends as they are, so the golden comparison sees exactly
    // the bytes the writer produced.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A refused write records a failure that carries the problem text, but whatever the root holds is
// still rendered and returned.
std::string Written(const CFrame& frame, const KryHardwareData& data)
{
    CToskObject root;
    root.SetName("Configsettings()");
    std::string problem;
    EXPECT_TRUE(WriteKryRouterTosk(root, frame, data, problem)) << problem;
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    return buffer.GetText();
}

// Compares with the golden file; DAVENTOR_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const std::string& text, const std::string& name)
{
    const fs::path path = fs::path(DAVENTOR_TEST_DATA) / "families" / name / "FrameConfig.tosk";
    // Only the variable's presence is tested, so any value triggers the rewrite, and because the
    // file is written and then read back, the comparison below passes in this mode.
    if (std::getenv("DAVENTOR_UPDATE_GOLDEN")) {
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, before ReadFile opens the
        // file.
        std::ofstream(path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadFile(path)) << name;
}

KryHardwareData Mode15Data()
{
    // The temporary directory lasts until the return, after the data has been loaded from it.
    daventor_test::TempDir dir;
    const fs::path path = dir.Write("KryData.ini", kry_test::kMode15TestData);
    return LoadKryHardwareData(path);
}

TEST(KryTosk, Mode0Golden)
{
    CFrame frame;
    kry_test::BuildKryFrame(frame, 0);
    ExpectGolden(Written(frame, KryHardwareData{}), "kry_mode00");
}

TEST(KryTosk, Mode15Golden)
{
    CFrame frame;
    kry_test::BuildKryFrame(frame, 15);
    const KryHardwareData data = Mode15Data();
    // Stops the test if the fixture text gave no mode 15 route map, rather than comparing a
    // refused write with the golden file.
    ASSERT_TRUE(data.routeMaps[15].has_value());
    const std::string text = Written(frame, data);
    ExpectGolden(text, "kry_mode0f");
    // The DD card (output card 3) has its second outputs in the DD block of this frame.
    EXPECT_NE(text.find("FirstDDDest = \"630,1\""), std::string::npos);
}

TEST(KryTosk, NetworkValuesCarryNoLineEnds)
{
    CFrame frame;
    kry_test::BuildKryFrame(frame, 0);
    const std::string text = Written(frame, KryHardwareData{});
    // The trailing newline in each pattern shows that the value ends at its closing quote, with no
    // carriage return before the line end.
    EXPECT_NE(text.find("baseCardIp = \"10.0.0.5\"\n"), std::string::npos);
    EXPECT_NE(text.find("cardGateway = \"10.0.0.254\"\n"), std::string::npos);
    EXPECT_NE(text.find("forceIpViaGorse = 1"), std::string::npos);
    EXPECT_EQ(text.find("Custom"), std::string::npos);
}

TEST(KryTosk, ModesWithoutTheirDataAreRefusedNamingWhatIsMissing)
{
    struct Case
    {
        int mode;
        std::vector<std::string> named;
    };
    // Mode 40 is expected to be reported through the route map of mode 5, and mode 4 also by the
    // name of its missing INI section.
    for (const Case& c : {Case{15, {"route map of router mode 15", "[RouteMap0f]"}},
                          Case{2, {"route map of router mode 2", "Crolt wiring table 1", "Crolt wiring table 2"}},
                          Case{4, {"Crolt wiring table 3", "Crolt wiring table 4", "[CroltTable4]"}},
                          Case{40, {"route map of router mode 5"}}}) {
        CFrame frame;
        kry_test::BuildKryFrame(frame, c.mode);
        CToskObject root;
        std::string problem;
        EXPECT_FALSE(WriteKryRouterTosk(root, frame, KryHardwareData{}, problem)) << c.mode;
        EXPECT_EQ(root.GetFirstChild(), nullptr);
        for (const std::string& part : c.named)
            EXPECT_NE(problem.find(part), std::string::npos) << c.mode << ": " << problem;
    }
    // Mode 5 needs no wiring table: its route map alone is missing.
    EXPECT_EQ(KryModeMissingData(5, KryHardwareData{}).find("Crolt"), std::string::npos);
}

TEST(KryTosk, BrokenDataIsReportedNotUsed)
{
    daventor_test::TempDir dir;
    // A route map key of 9 and a Crolt table with three entries instead of 288 both make the
    // loader drop the table, and the problem text then quotes the bad entry or the count.
    const fs::path path = dir.Write("KryData.ini", "[RouteMap0f]\r\n9,0,0=1,1\r\n[CroltTable1]\r\nEntries=1,2,3\r\n");
    const KryHardwareData data = LoadKryHardwareData(path);
    EXPECT_FALSE(data.routeMaps[15].has_value());
    EXPECT_FALSE(data.croltTables[0].has_value());
    EXPECT_NE(KryModeMissingData(15, data).find("entry \"9,0,0\""), std::string::npos);
    EXPECT_NE(KryModeMissingData(2, data).find("does not hold 288 entries"), std::string::npos);
}

} // namespace
