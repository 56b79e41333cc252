// The external controller's file set: which files, in which order, and what the system, router and names
// files say about the fixture document. Golden files hold the whole texts; the key lines are checked here
// against what each record of the fixture must give, so a golden file never just repeats the writer.

#include "LudrinTestDoc.h"
#include "frames/ludrin/LudrinTarget.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "framework/Services.h"
#include "framework/Version.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace compile;
using namespace epanels;
using namespace frames;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;
using namespace frames_test;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kGolden = fs::path(DAVENTOR_TEST_DATA) / "frames" / "ludrin_set";

// The golden files hold a placeholder where the written files stamp the program version.
constexpr std::string_view kVersionMark = "@PROGRAM_VERSION@";

std::string Swap(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Names(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const auto& p : paths)
        names.push_back(fs::path(p).filename().string());
    return names;
}

bool Has(const std::string& text, const std::string& line)
{
    return text.find(line) != std::string::npos;
}

class LudrinFiles : public ::testing::Test
{
protected:
    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir out;
    PanelToskWriters writers = StubPanelWriters();
    CDaventorDoc doc;
};

TEST_F(LudrinFiles, FixtureSetMatchesGoldenFilesInOrder)
{
    BuildLudrinDoc(doc);
    doc.SetModifiedFlag(true);
    CLudrinTransfer transfer(doc, writers);
    daventor_test::ScriptedPrompter prompts; // the LCD panel's image is never asked for; nothing is said
    ASSERT_TRUE(transfer.CreateFiles(out.Path().string()));

    EXPECT_EQ(Names(transfer.GetFiles()), (std::vector<std::string>{"sysnames.tosk", "disnames.tosk", "system10.tosk",
                                                                    "router10.tosk", "router11.tosk", "panel20.tosk",
                                                                    "panel21.bin", "system30.tosk", "config.klw"}));
    // The copy leaves the document's own identity alone.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_TRUE(doc.IsModified());

    const bool update = std::getenv("DAVENTOR_UPDATE_GOLDEN") != nullptr;
    for (const std::string& name : Names(transfer.GetFiles())) {
        if (name == "config.klw" || name == "panel21.bin") continue;
        const std::string written = ReadFile(out.File(name));
        if (update) {
            std::ofstream(kGolden / name, std::ios::binary)
                << Swap(written, "fromDaventor = \"" + GetProgramFileVersion() + "\"",
                        "fromDaventor = \"" + std::string(kVersionMark) + "\"");
            continue;
        }
        EXPECT_EQ(written, Swap(ReadFile(kGolden / name), kVersionMark, GetProgramFileVersion())) << name;
    }
}

TEST_F(LudrinFiles, SystemFileKeyLines)
{
    BuildLudrinDoc(doc);
    CLudrinTransfer transfer(doc, writers);
    CToskObject root;
    root.SetName("ConfigSettings()");
    ASSERT_TRUE(transfer.BuildSystemTree(*doc.Frames()[0], &root, nullptr));
    const std::string text = TreeText(root);

    EXPECT_FALSE(Has(text, "configName")); // never saved
    EXPECT_TRUE(Has(text, "\tsystemMode = \"bridge\"\n"));
    EXPECT_TRUE(Has(text, "\t\tProcessDelay = 200\n"));
    EXPECT_TRUE(Has(text, "\t\tEarlyTime = 30\n"));
    // Ports 3 and 7 of the table are written as Port 1 and 2; the TCP client names its server.
    EXPECT_TRUE(Has(text, "obj Port(1) {\n\t\t\tInterface = \"TCP\"\n\t\t\tProtocol = \"HELMOR\"\n"
                          "\t\t\tTcpPort = 5000\n\t\t\tClientIp = \"10.0.0.9\"\n"));
    // TSL UMD over UDP: the remote address, and always controlling, also in the document.
    EXPECT_TRUE(Has(text, "UdpPort = 6000\n\t\t\tRemoteIp = \"10.0.0.7\"\n\t\t\tControllingProtocol = 1\n"
                          "\t\t\tControllingLevels = \"VB\"\n"));
    EXPECT_EQ(doc.Frames()[0]->m_ludrinStorage.m_ports[6].m_controllingProtocol, 1);
    // Destination 2 bars source 2 on level 1 and source 4 on level 3; the zero entry is skipped.
    EXPECT_TRUE(Has(text, "obj BarredDest(2) {\n\t\t\tBarredLevel = 1\n\t\t\tBarredSrce = 2\n"));
    EXPECT_TRUE(Has(text, "obj BarredDest(2) {\n\t\t\tBarredLevel = 3\n\t\t\tBarredSrce = 4\n"));
    // Start destination 4 and source 9 without end numbers; the mask-0 entry is left out and numbering goes on.
    EXPECT_TRUE(Has(text, "SRMTrigLevs = \"VB\"\n\t\t\tSRMStartDst = 5\n\t\t\tSRMEndDst = 5\n"
                          "\t\t\tSRMStartSrc = 10\n\t\t\tSRMEndSrc = 10\n"));
    EXPECT_TRUE(Has(text, "obj SpecialRouteMap(2) {\n\t\t\tSRMTrigLevs = \"A\"\n\t\t\tSRMStartDst = 1\n"
                          "\t\t\tSRMEndDst = 8\n\t\t\tSRMStartSrc = 2\n\t\t\tSRMEndSrc = 4\n"));
    EXPECT_TRUE(Has(text, "obj SRMRoute(2) {\n\t\t\t } \n")); // level byte 0: empty
    // Mask 0 holds V and B; level V is updated by masks 0 (bit 0) only, level A by mask 1, level B by mask 0.
    EXPECT_TRUE(Has(text, "obj ExtScLev(1) {\n\t\t\tTrigLev = \"VB\"\n\t\t\tUpdateLev = \"V\"\n"));
    EXPECT_TRUE(Has(text, "obj ExtScLev(3) {\n\t\t\tTrigLev = \"\"\n\t\t\tUpdateLev = \"V\"\n"));
    EXPECT_TRUE(Has(text, "obj ExtScLev(8) {\n\t\t\tTrigLev = \"\"\n\t\t\tUpdateLev = \"\"\n"));
    EXPECT_TRUE(Has(text, "obj SalvoXpt(2) {\n\t\t\t\tsalvoXptSrc = 1\n\t\t\t\tsalvoXptDest = 3\n"
                          "\t\t\t\tsalvoXptLevels = \"AB\"\n"));
    EXPECT_TRUE(Has(text, "obj Salvo(2) {\n\t\t } \n"));
    // The bound router is reached by Router-Link at its address; the unbound controller has no interface.
    EXPECT_TRUE(Has(text, "deviceHemlin = 17\n\t\t\tdeviceConfig = \"router11.tosk\"\n"
                          "\t\t\tdeviceProtocol = \"ROUTERLINK\"\n\t\t\tdeviceInterface = \"TCP\"\n"
                          "\t\t\tdeviceInterfaceId = 3\n\t\t\tdeviceIp = \"10.1.1.1\"\n"));
    EXPECT_TRUE(Has(text, "deviceHemlin = 16\n\t\t\tdeviceConfig = \"router10.tosk\"\n"
                          "\t\t\tdeviceProtocol = \"NONE\"\n\t\t\tdeviceLevels = \"VABCDEFGHIJKLMNO\"\n"));
    // Panels: the IP panel by Router-Link with its .bin, the other by its .tosk, the classic panel by .bin.
    EXPECT_TRUE(Has(text, "deviceCode = 29\n\t\t\tdeviceConfig = \"panel21.bin\"\n"
                          "\t\t\tdeviceProtocol = \"ROUTERLINK\"\n\t\t\tdeviceIp = \"10.0.0.5\"\n"));
    EXPECT_TRUE(Has(text, "deviceCode = 24\n\t\t\tdeviceConfig = \"panel20.tosk\"\n\t\t\tdeviceProtocol = \"NONE\"\n"));
    EXPECT_TRUE(Has(text, "deviceType = \"Controller\"\n\t\t\tdeviceHemlin = 48\n"));
    EXPECT_TRUE(Has(text, "deviceType = \"Drevis\"\n\t\t\tdeviceHemlin = 49\n"));
    // A level index of 2 is the level of bit 2: B.
    EXPECT_TRUE(Has(text, "routeXptSrc = 7\n\t\t\trouteXptDest = 6\n\t\t\trouteXptLevels = \"B\"\n"));
}

TEST_F(LudrinFiles, TwoControllersDifferOnlyInTheirPortsAndBindings)
{
    BuildLudrinDoc(doc);
    CLudrinTransfer transfer(doc, writers);
    CToskObject a;
    CToskObject b;
    transfer.BuildSystemTree(*doc.Frames()[0], &a, nullptr);
    CFrame& brintel = dynamic_cast<CFrame&>(*doc.SpecialInterfaceList()[0]);
    transfer.BuildSystemTree(brintel, &b, nullptr);
    const std::string ta = TreeText(a);
    const std::string tb = TreeText(b);
    EXPECT_TRUE(Has(tb, "Interface = \"HEMLIN2\"\n\t\t\tProtocol = \"HEMLIN_DUMB\"\n\t\t\tControllingProtocol"));
    EXPECT_FALSE(Has(tb, "deviceInterfaceId = 3"));
    auto segment = [](const std::string& t, const char* from, const char* to) {
        const size_t at = t.find(from);
        return t.substr(at, t.find(to) - at);
    };
    EXPECT_EQ(ta.substr(0, ta.find("\tobj KnownPorts")), tb.substr(0, tb.find("\tobj KnownPorts")));
    EXPECT_EQ(segment(ta, "\tobj KnownBarredRoutes", "\tobj KnownDevices"),
              segment(tb, "\tobj KnownBarredRoutes", "\tobj KnownDevices"));
    EXPECT_EQ(ta.substr(ta.find("\tobj KnownXptRoutes")), tb.substr(tb.find("\tobj KnownXptRoutes")));
}

TEST_F(LudrinFiles, RouterFileKeyLines)
{
    BuildLudrinDoc(doc);
    CToskRouterIoWriter writer(doc);
    CToskObject root;
    writer.WriteDestOutputs(&root, *doc.Frames()[0]);
    writer.WriteSourceInputs(&root, *doc.Frames()[0]);
    const std::string text = TreeText(root);
    // Output 40 on level 3 lies in the split 33..64 starting at output 1: output 8 on frame level A (audio).
    EXPECT_TRUE(Has(text, "obj LevelOutput(3) {\n\t\t\t\tOutputNumber = 8\n\t\t\t\tOutputLevel = \"A\"\n"));
    EXPECT_TRUE(Has(text, "AudioOffsetLevels = \"B\"\n"));
    EXPECT_TRUE(Has(text, "obj LevelOutput(1) {\n\t\t\t\tOutputNumber = 5\n\t\t\t\tOutputLevel = \"V\"\n"));
    // Destination 2 sits on level 2, which no split of this frame controls.
    EXPECT_FALSE(Has(text, "obj Dst(2)"));
    // One null-source object per split.
    size_t count = 0;
    for (size_t at = text.find("KnownNullSource"); at != std::string::npos; at = text.find("KnownNullSource", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(Has(text, "obj Src(12) {\n\t\t\tobj LevelInput(3) {\n\t\t\t\tInputNumber = 12\n"
                          "\t\t\t\tInputLevel = \"A\"\n"));

    // Overlapping splits on one level: the first decides.
    CFrame overlap;
    overlap.m_typeCode = 59;
    overlap.m_divisionCount = 2;
    overlap.m_divisions[0] = FrameDivision{0, 0, 1, 10, 0, 0, 0, 0, 101, 110, 0, 0, 0};
    overlap.m_divisions[1] = FrameDivision{0, 0, 1, 10, 0, 0, 0, 0, 201, 210, 2, 0, 0};
    int output = 0;
    int level = -1;
    ASSERT_TRUE(writer.FindDestOutput(overlap, 0, 0, output, level));
    EXPECT_EQ(output, 105);
    EXPECT_EQ(level, 0);
}

TEST_F(LudrinFiles, NamesFilesUseDisplayNamesWhenPresent)
{
    BuildLudrinDoc(doc);
    CLudrinTransfer transfer(doc, writers);
    daventor_test::ScriptedPrompter prompts;
    ASSERT_TRUE(transfer.WriteNamesFile(out.Path().string(), "sysnames.tosk", false));
    ASSERT_TRUE(transfer.WriteNamesFile(out.Path().string(), "disnames.tosk", true));
    const std::string sys = ReadFile(out.File("sysnames.tosk"));
    const std::string dis = ReadFile(out.File("disnames.tosk"));
    EXPECT_TRUE(Has(sys, "dN = \"MON1\"\r\n\t\t\tdLevels = \"VB\"\r\n"));
    EXPECT_TRUE(Has(dis, "dN = \"MON  1\"\r\n")); // two typed lines become one, the first padded to five
    EXPECT_TRUE(Has(sys, "dN = \"SPARE\"\r\n\t\t\tdLevels = \"\"\r\n"));
    EXPECT_TRUE(Has(dis, "dN = \"SPARE\"\r\n")); // no display name: the first name
    EXPECT_TRUE(Has(sys, "sN = \"CAM1\"\r\n\t\t\tsLevels = \"VA\"\r\n"));
    EXPECT_TRUE(Has(sys, "\tnumLevels = 8\r\n"));

    CDaventorDoc empty;
    AddLevels(empty, 1);
    CLudrinTransfer none(empty);
    ASSERT_TRUE(none.WriteNamesFile(out.Path().string(), "empty.tosk", false));
    const std::string text = ReadFile(out.File("empty.tosk"));
    EXPECT_TRUE(Has(text, "\tnumDestinations = 0\r\n"));
    EXPECT_TRUE(Has(text, "\tobj KnownDestinations() {\r\n\t } \r\n"));
}

// Records every percentage the file set shows.
class RecordingProgress final : public ILudrinProgress
{
public:
    explicit RecordingProgress(std::vector<int>* seen) : m_seen(seen) {}
    void Open(const std::string&, const std::string&) override { m_percent = 0; }
    void SetPercent(int percent) override
    {
        m_percent = percent > 100 ? 100 : percent;
        m_seen->push_back(m_percent);
    }
    int GetPercent() const override { return m_percent; }
    void Close() override {}

private:
    std::vector<int>* m_seen;
    int m_percent = 0;
};

TEST_F(LudrinFiles, EmptyDocumentGivesNamesAndCopyInQuarterSteps)
{
    AddLevels(doc, 1);
    std::vector<int> seen;
    fw::ProgressWindows windows;
    windows.transfer = [&seen] { return std::make_unique<RecordingProgress>(&seen); };
    const fw::ProgressWindows* previous = fw::ExchangeProgressWindows(&windows);
    CLudrinTransfer transfer(doc, writers);
    const bool created = transfer.CreateFiles(out.Path().string());
    fw::ExchangeProgressWindows(previous);
    ASSERT_TRUE(created);
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 100}));
    EXPECT_EQ(Names(transfer.GetFiles()), (std::vector<std::string>{"sysnames.tosk", "disnames.tosk", "config.klw"}));
    CDaventorDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(out.File("config.klw").string()));
}

TEST_F(LudrinFiles, UnwritableFileStopsWithItsName)
{
    BuildLudrinDoc(doc);
    // A folder where the router file should go makes that one file impossible to create.
    fs::create_directory(out.File("router11.tosk"));
    CLudrinTransfer transfer(doc, writers);
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("router11.tosk");
    EXPECT_FALSE(transfer.CreateFiles(out.Path().string()));
    EXPECT_EQ(Names(transfer.GetFailedFiles()), std::vector<std::string>{"router11.tosk"});
}

TEST_F(LudrinFiles, PanelWithoutImageGetsNoEmptyBin)
{
    writers.writeKeyPanelConfig = nullptr; // the image cannot be made
    AddLevels(doc, 1);
    CPanel* panel = doc.AddPanel();
    panel->address = 0x21;
    panel->typeCode = 29;
    panel->useEthernet = 1;
    CLudrinTransfer transfer(doc, writers);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("TOSK output not supported for panel yet.")
        .ExpectContaining("panel21.bin")
        .ExpectContaining("panel21.bin");
    EXPECT_FALSE(transfer.CreateFiles(out.Path().string()));
    EXPECT_FALSE(fs::exists(out.File("panel21.bin")));
}

TEST_F(LudrinFiles, PortAndDeviceEdgeCases)
{
    CToskObject root;
    CLudrinToskWriter writer(doc, &root, nullptr);
    LudrinPort server;
    server.m_interface = 17;
    server.m_isClient = 1;
    server.m_ipPort = 7000;
    writer.WritePort(server);
    LudrinPort lawo;
    lawo.m_interface = 18;
    lawo.m_protocol = 15;
    writer.WritePort(lawo);
    CFrame other;
    other.m_typeCode = 47;
    other.m_linkAddress = 5;
    writer.WriteFrameDevice(other, nullptr);
    CPanel panel;
    panel.address = 3;
    panel.typeCode = 4;
    writer.WritePanelDevice(panel, nullptr);
    CFrame unknown;
    unknown.m_typeCode = 12;
    EXPECT_FALSE(writer.WriteInterfaceDevice(unknown));
    const std::string text = TreeText(root);
    EXPECT_TRUE(Has(text, "TcpPort = 7000\n\t\t\tControllingProtocol = 0\n")); // a server names no peer
    EXPECT_TRUE(Has(text, "Protocol = \"LAWO\"\n\t\t\tUdpPort = -1\n\t\t\tControllingProtocol = 1\n"));
    EXPECT_TRUE(Has(text, "deviceHemlin = 5\n\t\t\tdeviceConfig = \"\"\n"));
    EXPECT_TRUE(Has(text, "deviceCode = 4\n\t\t\tdeviceConfig = \"panel03.bin\"\n\t\t\tdeviceProtocol = \"NONE\"\n"
                          "\t\t } \n"));
    EXPECT_FALSE(Has(text, "Device(3)"));
}

TEST_F(LudrinFiles, SystemExportWritesTheChosenFile)
{
    BuildLudrinDoc(doc);
    CLudrinTransfer transfer(doc, writers);
    daventor_test::ScriptedFileChooser files;
    daventor_test::ScriptedPrompter prompts;
    files.ExpectFile(out.File("brintel.tosk"));
    prompts.Expect("System export complete.");
    CFrame& brintel = dynamic_cast<CFrame&>(*doc.SpecialInterfaceList()[0]);
    transfer.ExportSystemTosk(brintel);
    EXPECT_EQ(files.Requests()[0].filter, "TOSK Config (*.tosk)|*.tosk||");
    ASSERT_TRUE(transfer.CreateFiles(out.Path().string()));
    EXPECT_EQ(ReadFile(out.File("brintel.tosk")), ReadFile(out.File("system30.tosk")));
}

} // namespace
