// A setup written by the setup writer and read back as a new document: every field the files carry comes back;
// hand-made files show the readings of single lines, the bounds on what a file may claim, and the failures that
// must leave nothing behind.
#include "controller/SetupImport.h"

#include "controller/DocumentSetup.h"
#include "controller/SetupFileWriter.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "panels/PanelSheet.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <tuple>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

// The question ImportUploadedSetup asks before reading anything. It is scripted word for word, the
// double space included, and answered Yes or No per test.
constexpr const char* kQuestion = "Upload configuration is for  data recovery purposes only.\n"
                                  "The original KLW file should be used if possible.\n"
                                  "Some data such as descriptions are not recoverable.\n\n"
                                  "Do you wish to continue?";

// A small device catalogue: one router type in two sizes and two panel models.
constexpr const char* kCatalogue = "[Routers]\n0=AV-16\n1=AV-32\n2=AV-64\n\n"
                                   "[AV-16]\nType=2\nName=AV Small\nDescription=Small router\nInputs=16\nOutputs=16\n\n"
                                   "[AV-32]\nType=2\nName=AV Router\nDescription=Router\nInputs=32\nOutputs=32\n\n"
                                   "[AV-64]\nType=2\nName=AV Large\nDescription=Large router\nInputs=64\nOutputs=64\n\n"
                                   "[Panels]\n0=Jastel\n\n"
                                   "[Jastel]\nType=3\nFrame Use=0\nDescription=32-key panel\nPart Number=Jastel\n\n"
                                   "[Special Interfaces]\n0=Brintel\n\n[Brintel]\nType=0\nFrame Use=49\n";

// Returns the time_t for noon local time on a date. tm_isdst = -1 lets mktime settle daylight
// saving, and noon keeps a change of offset from moving the value to another day. mktime also
// normalizes fields out of range, so (2009, 4, 31) gives 1 May.
int64_t LocalNoon(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// Before each test SetUp writes the small catalogue into a sandboxed profile. m_dir is the upload
// folder that every import reads.
class SetupImportTest : public ::testing::Test
{
protected:
    void SetUp() override { m_sandbox.WriteProfile(kCatalogue); }

    // Scripts a Yes to the recovery question, then imports m_dir. On failure it returns null with
    // the reason in error. The prompter lives only for the call.
    std::unique_ptr<CDaventorDoc> Import(std::string& error)
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kQuestion, fw::Answer::Yes);
        return controller::ImportUploadedSetup(m_dir.Path().string(), error);
    }
    // Imports and records a test failure carrying the error text if no document comes back. The
    // document or null is still returned, so callers can use ASSERT_TRUE.
    std::unique_ptr<CDaventorDoc> ImportOk()
    {
        std::string error;
        auto doc = Import(error);
        EXPECT_TRUE(doc) << error;
        return doc;
    }
    // A server file of hand-made sections (plus whatever the test writes beside it).
    void WriteServer(const std::string& sections) { m_dir.Write("SERVER.INI", sections); }

    // Keeps the catalogue in place for the test's whole lifetime; tests may replace it with
    // WriteProfile.
    daventor_test::ProfileSandbox m_sandbox;
    daventor_test::TempDir m_dir;
    // One fixed clock for every write, so that a setup written twice compares byte for byte.
    const SetupWriteOptions m_options{[] { return std::string("12:00:00 - Monday, December 14, 2026"); }, {}};
};

// The written site: every field the setup files carry.
void BuildSite(CDaventorDoc& doc)
{
    // OnNewDocument gives the default levels. The first two are then renamed and enabled, and the
    // import test expects the rest to come back disabled.
    doc.OnNewDocument();
    doc.SetRouterVersion(8.0f);
    CLevel& video = *doc.Levels()[0];
    video.m_name = "Video";
    video.m_lcdLegend = "VID";
    video.m_enabled = 1;
    CLevel& audio = *doc.Levels()[1];
    audio.m_name = "Audio";
    audio.m_lcdLegend = "AUD";
    audio.m_enabled = 1;

    // Each device's address is claimed after it is set up. The import test checks that every
    // claimed address is taken again in the document read back.
    CFrame& router = *doc.AddFrame();
    router.m_linkAddress = 0x0A;
    router.m_typeCode = 2;
    // No catalogue entry is 24 x 20. The import picks AV-32, the first entry that covers both
    // counts.
    router.m_inputCount = 24;
    router.m_outputCount = 20;
    router.m_name = "Main";
    router.m_description = "Main router";
    router.m_frameSettings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xAB};
    router.m_divisionCount = 2;
    // Each division holds 13 values. Its m_label is not written to the files, so the import test
    // clears it before comparing.
    router.m_divisions[0] = {1, 16, 1, 16, 0, 0, 33, 48, 1, 16, 0, 0, 0};
    router.m_divisions[1] = {1, 8, 1, 4, 1, 0, 17, 24, 17, 20, 1, 2, 3};
    router.m_optionLines.count = 1;
    router.m_optionLines.lines[0] = "Gain=3";
    doc.ClaimDeviceAddress(0x0A);

    CFrame& audioFrame = *doc.AddFrame();
    audioFrame.m_linkAddress = 0x20;
    audioFrame.m_typeCode = 47;
    audioFrame.m_inputCount = 8;
    audioFrame.m_outputCount = 8;
    audioFrame.m_name = "Audio";
    audioFrame.m_divisions[0] = {1, 8, 1, 8, 1, 0, 1, 8, 1, 8, 0, 0, 0};
    // Values scattered through port settings 0 and 10, not just the leading slots, show that each
    // whole array travels.
    audioFrame.m_portSettings[0] = {3, 5, 8, 1, 2};
    audioFrame.m_portSettings[0][20] = 4;
    audioFrame.m_portSettings[0][36] = 1;
    PortSetting& network = audioFrame.m_portSettings[10];
    network[0] = 7;
    network[2] = 0x88;
    network[3] = 0x13;
    network[4] = 1;
    network[8] = 10;
    network[11] = 5;
    network[12] = 192;
    network[16] = 2;
    network[35] = 9;
    network[36] = 1;
    doc.ClaimDeviceAddress(0x20);

    // Three sources. The first legend holds CR LF, so a two-line legend must survive. Only the
    // third uses the second level, with input 7.
    for (int s = 0; s < 3; ++s) {
        CSource& source = *doc.AddSource();
        source.m_name = "Cam " + std::to_string(s + 1);
        source.m_description = "Camera";
        source.m_lcdLegend = s == 0 ? "CAM 1\r\nHD" : "CAM";
        source.m_levelEnable = {1, s == 2 ? 1 : 0};
        source.m_divisionInputs[0][0] = s + 1;
        source.m_divisionInputs[1][0] = s == 2 ? 7 : 0;
    }
    for (int d = 0; d < 2; ++d) {
        CDestination& destination = *doc.AddDestination();
        destination.m_name = "Mon " + std::to_string(d + 1);
        destination.m_lcdLegend = "MON";
        destination.m_levelEnable = {1, 1};
        destination.m_divisionOutputs[0][0] = d + 1;
        destination.m_divisionOutputs[1][0] = d + 5;
    }
    // Route bars are set only on the second destination, so an empty bar list on the first must
    // also come back empty.
    doc.Destinations()[1]->m_routeBars[0] = {2, 3};
    doc.Destinations()[1]->m_routeBars[1] = {1};

    // Three port lines: a full serial line, a short one and a network one. Each must read back as
    // the same text.
    doc.AddScPort()->SetLine("Desk,SANDAR,3,422F,Helmor,9600,O,7,1,0");
    doc.AddScPort()->SetLine("Link,HEMLIN,2");
    doc.AddScPort()->SetLine("Net,TCPIP:SANDAR,SERVER,10.0.0.1,5001");

    // "Plain" has no crosspoints. "All" has two, packed by CCrosspoint at router version 8.0 and
    // stored as raw values. Source 300 and level mask 0x80 test wide values.
    CSalvo& plain = *doc.AddSalvo();
    plain.m_name = "Plain";
    CSalvo& all = *doc.AddSalvo();
    all.m_name = "All";
    all.m_firstTriggers = 1;
    // Each tuple is a level mask, a destination and a source.
    for (const auto& [levels, destination, source] : {std::tuple{0x03, 0, 300}, std::tuple{0x80, 1, 2}}) {
        CCrosspoint xpt;
        xpt.SetLevels(static_cast<uint8_t>(levels));
        xpt.SetDestination(destination, 8.0f);
        xpt.SetSource(source, 8.0f);
        all.m_crosspoints.push_back(xpt.GetValue());
    }

    CScheduleEvent& take = *doc.AddScheduleEvent();
    take.m_eventType = 1;
    take.m_levels = 0x05;
    take.m_destination = 1;
    take.m_source = 2;
    take.m_hours = 10;
    take.m_minutes = 20;
    take.m_seconds = 30;
    take.m_frames = 4;
    take.m_startDate = LocalNoon(2009, 2, 1);
    take.m_endDate = LocalNoon(9999, 12, 31); // an event that never ends
    take.m_dayMask = 127;
    CScheduleEvent& fire = *doc.AddScheduleEvent();
    fire.m_eventType = 0;
    fire.m_salvo = 1;
    // Type 0 fires salvo 1 on a single day. The take event above is type 1 with its own levels,
    // destination and source.
    fire.m_startDate = fire.m_endDate = LocalNoon(2027, 3, 9);
    fire.m_dayMask = 1;

    CTieLine& tie = *doc.AddTieLine();
    tie.m_name = "TL 1";
    tie.m_sourceLevel = 0;
    tie.m_destinationLevel = 1;
    // The spare field is set to 7 so that its round trip is tested too.
    tie.m_spare = 7;
    tie.m_idleSource = 2;
    tie.m_autoIdle = 1;
    tie.m_checkSourceLevelRoute = 1;
    tie.m_pairCount = 2;
    tie.m_pairs[0] = {5, 6};
    tie.m_pairs[1] = {7, 8};

    CPanel& panel = *doc.AddPanel();
    panel.address = 0x31;
    panel.typeCode = 3;
    panel.frameUse = 0;
    panel.name = "Desk";
    panel.description = "Desk panel";
    panel.keyCount = 16;
    panel.subpanelLevels = {1, 2, 0, 0, 0, 0, 0, 3};
    panel.subpanelDestination = {4, 0, 0, 0, 0, 0, 0, 1};
    panel.joystickMode = 1;
    panel.joystickLevels = 3;
    panel.joystickDestination = 5;
    panel.joystickSources = {1, 2, 3, 4, 5, 6, 7, 8};
    panel.destinationScrollMin = 2;
    panel.destinationScrollMax = 9;
    panel.sourceScrollMin = 1;
    panel.sourceScrollMax = 7;
    panel.previewBus = 2;
    // Sets 18 slots although keyCount is 16: types cycle 1 to 3 and values run 0, 2, ..., 34. The
    // import must bring back every slot, not only the first keyCount.
    for (int k = 0; k < 18; ++k) {
        panel.keyType[static_cast<size_t>(k)] = k % 3 + 1;
        panel.keyValue[static_cast<size_t>(k)] = k * 2;
    }
    panel.optionLines = {"Tally=1"};
    doc.ClaimDeviceAddress(0x31);

    // Three special interfaces of three classes: a parallel port, a panel and a frame. The import
    // must return each as its own class, which Interface<T> checks with dynamic_cast.
    auto harnick = std::make_unique<CParallelPort>();
    harnick->m_linkAddress = 0x40;
    harnick->m_typeCode = 7;
    harnick->m_name = "Contacts";
    harnick->m_description = "GPI";
    harnick->m_systemData[0] = 0x12;
    harnick->m_portPanel = {1, 2, 3, 4, 5, 6, 7, 8};
    harnick->m_portKeyType[2] = 5;
    harnick->m_destinationCheck[1] = 1;
    harnick->m_defaultLevel[0] = 3;
    harnick->m_defaultDestination = {0, 1, 2, 3, 4, 5, 6, 7};
    harnick->m_pinMap[3][15] = 9;
    doc.ClaimDeviceAddress(0x40);
    doc.AddSpecialInterface(std::move(harnick));

    auto drevis = std::make_unique<CPanel>();
    drevis->address = 0x41;
    drevis->frameUse = 35;
    drevis->typeCode = 1;
    drevis->name = "MCS";
    drevis->description = "Control system";
    doc.ClaimDeviceAddress(0x41);
    doc.AddSpecialInterface(std::move(drevis));

    auto brintel = std::make_unique<CFrame>();
    brintel->m_linkAddress = 0x42;
    brintel->m_typeCode = 49;
    brintel->m_name = "Ports";
    brintel->m_description = "Port router";
    brintel->m_portSettings[1] = {6, 7, 8, 0, 1};
    brintel->m_portSettings[15][0] = 11;
    brintel->m_portSettings[15][8] = 172;
    doc.ClaimDeviceAddress(0x42);
    doc.AddSpecialInterface(std::move(brintel));
    // Rebuilt after all frames are in. The imported document is expected to rebuild the level
    // references from its splits the same way.
    doc.RebuildLevelFrameRefs();
}

// Returns the special interface at index cast to T. It returns null when the index is past the
// list or the object is of another class.
template <typename T> T* Interface(CDaventorDoc& doc, size_t index)
{
    return index < doc.SpecialInterfaceList().size() ? dynamic_cast<T*>(doc.SpecialInterfaceList()[index].get())
                                                     : nullptr;
}

// Writes a full site with WriteControllerFiles, imports it as a new document, and compares every
// field the files carry. It then writes the imported document again and requires an identical
// server file.
TEST_F(SetupImportTest, WrittenSiteComesBackAsNewDocument)
{
    CDaventorDoc site;
    BuildSite(site);
    {
        daventor_test::ScriptedPrompter quiet;
        std::string error;
        // The version string "1.20" selects the form of the files written. The LCD panel test also
        // writes "1.15".
        ASSERT_TRUE(WriteControllerFiles(site, m_dir.Path().string(), "1.20", &error, m_options)) << error;
    }
    auto doc = ImportOk();
    ASSERT_TRUE(doc);

    EXPECT_EQ(doc->GetRouterVersion(), 8.0f);
    // The import marks the document modified, sets a fixed note and leaves the system name empty.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_notes, "Uploaded for data recovery");
    EXPECT_TRUE(doc->m_systemName.empty());
    ASSERT_EQ(doc->Levels().size(), 8u);
    EXPECT_EQ(doc->DataTables().size(), 3u);
    for (size_t l = 0; l < 2; ++l) {
        EXPECT_EQ(doc->Levels()[l]->m_name, site.Levels()[l]->m_name);
        EXPECT_EQ(doc->Levels()[l]->m_lcdLegend, site.Levels()[l]->m_lcdLegend);
        EXPECT_EQ(doc->Levels()[l]->m_enabled, 1);
    }
    EXPECT_EQ(doc->Levels()[2]->m_enabled, 0);

    ASSERT_EQ(doc->Frames().size(), 2u);
    const CFrame& router = *doc->Frames()[0];
    const CFrame& original = *site.Frames()[0];
    EXPECT_EQ(router.m_linkAddress, 0x0A);
    // The router had no second link address, and -1 marks that none is set.
    EXPECT_EQ(router.m_secondLinkAddress, -1);
    EXPECT_EQ(router.m_typeCode, 2);
    EXPECT_EQ(router.m_name, "Main");
    EXPECT_EQ(router.m_description, "Main router");
    EXPECT_EQ(router.m_partNumber, "AV-32") << "no entry of 24 x 20: the first that covers it";
    EXPECT_EQ(router.m_inputCount, 24);
    EXPECT_EQ(router.m_outputCount, 20);
    EXPECT_EQ(router.m_frameSettings, original.m_frameSettings);
    ASSERT_EQ(router.m_divisionCount, 2);
    for (size_t s = 0; s < 2; ++s) {
        FrameDivision expected = original.m_divisions[s];
        expected.m_label = 0; // not in the files
        EXPECT_EQ(router.m_divisions[s], expected) << "split " << s;
    }
    EXPECT_NE(router.m_optionLines.Find("Gain=3"), -1);
    // BuildSite gave the router no local panel, so the BrenikA model with 22 keys comes from the
    // import itself.
    EXPECT_EQ(router.m_localPanel.model, "BrenikA");
    EXPECT_EQ(router.m_localPanel.keyCount, 22);
    const CFrame& audioFrame = *doc->Frames()[1];
    EXPECT_EQ(audioFrame.m_typeCode, 47);
    EXPECT_EQ(audioFrame.m_portSettings[0], site.Frames()[1]->m_portSettings[0]);
    EXPECT_EQ(audioFrame.m_portSettings[10], site.Frames()[1]->m_portSettings[10]);
    EXPECT_EQ(doc->Levels()[0]->m_refCount, 1) << "the levels' frame references are made from the splits";

    ASSERT_EQ(doc->Sources().size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        const CSource& a = *doc->Sources()[s];
        const CSource& b = *site.Sources()[s];
        EXPECT_EQ(a.m_name, b.m_name);
        EXPECT_EQ(a.m_lcdLegend, b.m_lcdLegend);
        EXPECT_EQ(a.m_levelEnable, b.m_levelEnable);
        EXPECT_EQ(a.m_divisionInputs, b.m_divisionInputs);
    }
    ASSERT_EQ(doc->Destinations().size(), 2u);
    for (size_t d = 0; d < 2; ++d) {
        const CDestination& a = *doc->Destinations()[d];
        const CDestination& b = *site.Destinations()[d];
        EXPECT_EQ(a.m_name, b.m_name);
        EXPECT_EQ(a.m_lcdLegend, b.m_lcdLegend);
        EXPECT_EQ(a.m_divisionOutputs, b.m_divisionOutputs);
        EXPECT_EQ(a.m_routeBars, b.m_routeBars);
    }

    ASSERT_EQ(doc->ScPorts().size(), 3u);
    EXPECT_EQ(doc->ScPorts()[0]->GetLine(), "Desk,SANDAR,3,422F,Helmor,9600,O,7,1,0");
    EXPECT_EQ(doc->ScPorts()[1]->GetLine(), "Link,HEMLIN,2");
    EXPECT_EQ(doc->ScPorts()[2]->GetLine(), "Net,TCPIP:SANDAR,SERVER,10.0.0.1,5001");

    ASSERT_EQ(doc->Salvos().size(), 2u);
    EXPECT_EQ(doc->Salvos()[0]->m_firstTriggers, 0);
    EXPECT_EQ(doc->Salvos()[1]->m_name, "All");
    EXPECT_EQ(doc->Salvos()[1]->m_firstTriggers, 1);
    EXPECT_EQ(doc->Salvos()[1]->m_crosspoints, site.Salvos()[1]->m_crosspoints);

    ASSERT_EQ(doc->ScheduleEvents().size(), 2u);
    for (size_t e = 0; e < 2; ++e) {
        const CScheduleEvent& a = *doc->ScheduleEvents()[e];
        const CScheduleEvent& b = *site.ScheduleEvents()[e];
        // Only whether the type is zero is compared, so any two non-zero types count as the same.
        EXPECT_EQ(a.m_eventType != 0, b.m_eventType != 0) << e;
        EXPECT_EQ(a.m_startDate, b.m_startDate) << e;
        EXPECT_EQ(a.m_endDate, b.m_endDate) << e;
        EXPECT_EQ(a.m_dayMask, b.m_dayMask) << e;
        EXPECT_EQ(std::tie(a.m_hours, a.m_minutes, a.m_seconds, a.m_frames),
                  std::tie(b.m_hours, b.m_minutes, b.m_seconds, b.m_frames));
    }
    EXPECT_EQ(doc->ScheduleEvents()[1]->m_salvo, 1) << "a salvo event names its salvo";
    const CScheduleEvent& take = *doc->ScheduleEvents()[0];
    EXPECT_EQ(std::tie(take.m_levels, take.m_destination, take.m_source), std::make_tuple(0x05, 1, 2));

    ASSERT_EQ(doc->TieLines().size(), 1u);
    const CTieLine& tie = *doc->TieLines()[0];
    const CTieLine& tieWritten = *site.TieLines()[0];
    EXPECT_EQ(tie.m_name, tieWritten.m_name);
    EXPECT_EQ(std::tie(tie.m_sourceLevel, tie.m_destinationLevel, tie.m_spare, tie.m_idleSource, tie.m_autoIdle,
                       tie.m_checkSourceLevelRoute, tie.m_pairCount),
              std::tie(tieWritten.m_sourceLevel, tieWritten.m_destinationLevel, tieWritten.m_spare,
                       tieWritten.m_idleSource, tieWritten.m_autoIdle, tieWritten.m_checkSourceLevelRoute,
                       tieWritten.m_pairCount));
    EXPECT_EQ(tie.m_pairs[1].output, 7);
    EXPECT_EQ(tie.m_pairs[1].input, 8);

    ASSERT_EQ(doc->Panels().size(), 1u);
    const CPanel& panel = *doc->Panels()[0];
    const CPanel& written = *site.Panels()[0];
    EXPECT_EQ(panel.address, 0x31);
    EXPECT_EQ(std::tie(panel.frameUse, panel.typeCode, panel.keyCount), std::make_tuple(0, 3, 16));
    EXPECT_EQ(panel.name, "Desk");
    EXPECT_EQ(panel.description, "Desk panel");
    EXPECT_EQ(panel.model, "Jastel");
    EXPECT_EQ(panel.subpanelLevels, written.subpanelLevels);
    EXPECT_EQ(panel.subpanelDestination, written.subpanelDestination);
    EXPECT_EQ(panel.joystickSources, written.joystickSources);
    EXPECT_EQ(std::tie(panel.joystickMode, panel.joystickLevels, panel.joystickDestination),
              std::tie(written.joystickMode, written.joystickLevels, written.joystickDestination));
    EXPECT_EQ(std::tie(panel.destinationScrollMin, panel.destinationScrollMax, panel.sourceScrollMin,
                       panel.sourceScrollMax, panel.previewBus),
              std::tie(written.destinationScrollMin, written.destinationScrollMax, written.sourceScrollMin,
                       written.sourceScrollMax, written.previewBus));
    EXPECT_EQ(panel.keyType, written.keyType);
    EXPECT_EQ(panel.keyValue, written.keyValue);
    EXPECT_NE(std::find(panel.optionLines.begin(), panel.optionLines.end(), "Tally=1"), panel.optionLines.end());

    ASSERT_EQ(doc->SpecialInterfaceList().size(), 3u);
    const auto* harnick = Interface<CParallelPort>(*doc, 0);
    const auto* harnickWritten = Interface<CParallelPort>(site, 0);
    ASSERT_TRUE(harnick);
    EXPECT_EQ(harnick->m_linkAddress, 0x40);
    EXPECT_EQ(harnick->m_model, "Harnick");
    EXPECT_EQ(harnick->m_name, "Contacts");
    EXPECT_EQ(harnick->m_description, "GPI");
    EXPECT_EQ(harnick->m_systemData, harnickWritten->m_systemData);
    EXPECT_EQ(harnick->m_portPanel, harnickWritten->m_portPanel);
    EXPECT_EQ(harnick->m_portKeyType, harnickWritten->m_portKeyType);
    EXPECT_EQ(harnick->m_destinationCheck, harnickWritten->m_destinationCheck);
    EXPECT_EQ(harnick->m_defaultLevel, harnickWritten->m_defaultLevel);
    EXPECT_EQ(harnick->m_defaultDestination, harnickWritten->m_defaultDestination);
    EXPECT_EQ(harnick->m_pinMap, harnickWritten->m_pinMap);
    const auto* drevis = Interface<CPanel>(*doc, 1);
    ASSERT_TRUE(drevis);
    EXPECT_EQ(std::tie(drevis->address, drevis->frameUse, drevis->typeCode), std::make_tuple(0x41, 35, 1));
    EXPECT_EQ(drevis->model, "Drevis-MCS");
    EXPECT_EQ(drevis->name, "MCS");
    const auto* brintel = Interface<CFrame>(*doc, 2);
    ASSERT_TRUE(brintel) << "a port router's panel file comes back as its own kind";
    EXPECT_EQ(std::tie(brintel->m_linkAddress, brintel->m_typeCode), std::make_tuple(0x42, 49));
    EXPECT_EQ(brintel->m_partNumber, "Brintel");
    EXPECT_EQ(brintel->m_name, "Ports");
    EXPECT_EQ(brintel->m_portSettings, Interface<CFrame>(site, 2)->m_portSettings);

    // Every address claimed in BuildSite is claimed again in the imported document.
    for (int address : {0x0A, 0x20, 0x31, 0x40, 0x41, 0x42})
        EXPECT_FALSE(doc->IsDeviceAddressFree(address)) << address;

    // What came back writes the same server file again.
    daventor_test::TempDir again;
    {
        daventor_test::ScriptedPrompter quiet;
        std::string error;
        ASSERT_TRUE(WriteControllerFiles(*doc, again.Path().string(), "1.20", &error, m_options)) << error;
    }
    // A byte-for-byte match is possible only because m_options pins the clock text of both writes.
    EXPECT_EQ(again.Read("server.ini"), m_dir.Read("server.ini"));
}

TEST_F(SetupImportTest, AnEmptySalvoKeepsEverySalvoAfterItAtItsPlace)
{
    // Empty salvos (no name, no crosspoints) first, between others and last: each is written "N=".
    CDaventorDoc site;
    BuildSite(site);
    // Clearing the name leaves the first salvo with neither name nor crosspoints.
    site.Salvos()[0]->m_name.clear();
    site.AddSalvo();
    CSalvo& last = *site.AddSalvo();
    last.m_name = "Last";
    last.m_firstTriggers = 1;
    last.m_crosspoints = site.Salvos()[1]->m_crosspoints;
    // The list is now five salvos: empty, All, empty, Last, empty.
    site.AddSalvo();
    {
        daventor_test::ScriptedPrompter quiet;
        std::string error;
        ASSERT_TRUE(WriteControllerFiles(site, m_dir.Path().string(), "1.20", &error, m_options)) << error;
    }
    auto doc = ImportOk();
    ASSERT_TRUE(doc);
    // Dropping an empty salvo would shift every later one. The schedule's reference to salvo 1
    // would then point at the wrong salvo.
    ASSERT_EQ(doc->Salvos().size(), site.Salvos().size());
    for (size_t s = 0; s < site.Salvos().size(); ++s) {
        SCOPED_TRACE(s);
        const CSalvo& a = *doc->Salvos()[s];
        const CSalvo& b = *site.Salvos()[s];
        EXPECT_EQ(a.m_name, b.m_name);
        EXPECT_EQ(a.m_crosspoints, b.m_crosspoints);
        EXPECT_EQ(a.m_firstTriggers, b.m_firstTriggers);
    }
    EXPECT_EQ(doc->ScheduleEvents()[1]->m_salvo, 1) << "a salvo event names its salvo";
}

TEST_F(SetupImportTest, RefusalsLeaveNoDocument)
{
    std::string error;
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(kQuestion, fw::Answer::No);
        // Answering No returns null with the text "Aborted".
        EXPECT_FALSE(controller::ImportUploadedSetup(m_dir.Path().string(), error));
        EXPECT_EQ(error, "Aborted");
    }
    // An empty upload folder yields nothing to read.
    EXPECT_FALSE(Import(error));
    EXPECT_EQ(error, "No files were readable after upload");

    // A router file on its own is readable, but the upload still has no server file.
    m_dir.Write("Router01.ini", "[General]\nInputSize=4\n");
    EXPECT_FALSE(Import(error));
    EXPECT_EQ(error, "No server file was found in the upload");

    // A link named like the server file is not a file of the upload.
    daventor_test::TempDir outside;
    outside.Write("server.ini", "[ControlLevels]\n1=Secret,0,1,,,,\n");
    // SERVER.INI here is a link to a server file in another folder. The import does not take the
    // link as the server file, even though its target holds a readable level.
    fs::create_symlink(outside.File("server.ini"), m_dir.File("SERVER.INI"));
    EXPECT_FALSE(Import(error));
    EXPECT_EQ(error, "No server file was found in the upload");
}

TEST_F(SetupImportTest, BadDateFailsTheWholeImport)
{
    // A minimal server file, so that only the schedule decides whether the import succeeds.
    WriteServer("[ControlLevels]\n1=Video,0,1,,VID,,\n");
    // Dates are day/month/year. Event 2 has month 13, and the error names both the event number
    // and the date text as written.
    m_dir.Write("schedule.ini", "[Events]\n1=01/02/2009,01/02/2009,1,10:00:00:00,[SALVO1]\n"
                                "2=31/13/2009,01/01/2010,1,10:00:00:00,[V1,1]\n");
    std::string error;
    EXPECT_FALSE(Import(error));
    EXPECT_EQ(error, "Event 2 of the schedule file has a date that is not a real date: 31/13/2009");

    // Only fields that no calendar has are refused.
    const std::pair<const char*, bool> dates[] = {
        {"1/1/1899", false},  {"1/0/2009", false}, {"1/13/2009", false}, {"0/1/2009", false},
        {"32/1/2009", false}, {"1/1/1900", true},  {"31/12/9999", true}, {"1/1/30000", true},
    };
    // Each date is the end date of a one-event schedule. Day 0 or 32, month 0 or 13, and year 1899
    // are refused. 1/1/1900, 31/12/9999 and a year of 30000 pass.
    for (auto [date, accepted] : dates) {
        m_dir.Write("schedule.ini", std::string("[Events]\n1=01/02/2009,") + date + ",1,10:00:00:00,[V1,1]\n");
        EXPECT_EQ(Import(error) != nullptr, accepted) << date;
    }
    // 31 April is not refused, although April has 30 days.
    m_dir.Write("schedule.ini", "[Events]\n1=31/4/2009,31/12/9999,1,10:00:00:00,[V1,1]\n");
    auto ends = ImportOk();
    ASSERT_TRUE(ends);
    ASSERT_EQ(ends->ScheduleEvents().size(), 1u);
    EXPECT_EQ(ends->ScheduleEvents()[0]->m_startDate, LocalNoon(2009, 5, 1)) << "the day past April's end is 1 May";
    EXPECT_EQ(ends->ScheduleEvents()[0]->m_endDate, LocalNoon(9999, 12, 31));

    // Empty end date and empty time fields. The crosspoint [VA2,3] reads as levels V and A (mask
    // 3), destination 2 and source 3, which become 1 and 2 counted from zero.
    m_dir.Write("schedule.ini", "[Events]\n1=1/2/2009,,0,,[VA2,3]\n");
    auto doc = ImportOk();
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->ScheduleEvents().size(), 1u);
    const CScheduleEvent& event = *doc->ScheduleEvents()[0];
    EXPECT_EQ(event.m_startDate, LocalNoon(2009, 2, 1));
    EXPECT_EQ(event.m_endDate, LocalNoon(2003, 1, 1)) << "an empty date is 1/1/2003";
    EXPECT_EQ(std::tie(event.m_eventType, event.m_levels, event.m_destination, event.m_source),
              std::make_tuple(1, 3, 1, 2));
}

TEST_F(SetupImportTest, ServerLinesReadAsWritten)
{
    // File numbers count from 1 and the document's from 0. For example, the tie line "1,2,...,3,1"
    // gives source level 0, destination level 1 and idle source 2. The salvo crosspoint [3,VA,5,6]
    // gives mask 3, destination 2 and sources 4 and 5.
    WriteServer("[TieLines]\n1=1,2,0,3,1,0,Tie,[1,2],[3,4]\n\n"
                "[Salvos]\n1=Main,[3,VA,5,6]\n2=Two\n3=Three,[0,V,1],[2,,4],[9999,V,1]\n\n"
                "[TriggerSalvos]\nSalvos=2,1,3,7\n\n"
                "[ControlLevels]\n1=Video,0,1,,VID,,\n2=Audio,0,1,,AUD,,\n4=Gap,0,1,,,,\n\n"
                "[SourceDefinitions]\n1=Cam,,1,,,,,,,,,,,,,,,,LONGNAME\n\n"
                "[DestinationDefinitions]\n1=Mon,,1,2,,,,,,,,,,,,,,,\n2=Mon2,,1,,,,,,,,,,,,,,,,\n\n"
                "[RouteBarring]\n2=[0,4,0,5],[8,1],[1,70000,2],\n\n"
                "[Port3]\nProtocol=HEMLIN\nCOMPort=2\n");
    // Port sections start at 1: a file whose first is Port3 holds no ports that are read.
    auto doc = ImportOk();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->ScPorts().size(), 0u);

    // ControlLevels holds 1, 2 and 4. Reading stops at the missing 3, so the fourth level keeps no
    // name and the third stays disabled.
    EXPECT_EQ(doc->Levels()[1]->m_name, "Audio");
    EXPECT_EQ(doc->Levels()[2]->m_enabled, 0) << "the levels end at the gap";
    EXPECT_EQ(doc->Levels()[3]->m_name, "");
    // The last source field LONGNAME becomes a two-line legend, split after its fifth character.
    EXPECT_EQ(doc->Sources()[0]->m_lcdLegend, "LONGN\r\nAME");

    ASSERT_EQ(doc->Salvos().size(), 3u);
    const auto& main = doc->Salvos()[0]->m_crosspoints;
    ASSERT_EQ(main.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CCrosspoint xpt(main[i]);
        EXPECT_EQ(xpt.GetLevels(), 0x03);
        EXPECT_EQ(xpt.GetDestination(8.0f), 2);
        EXPECT_EQ(xpt.GetSource(8.0f), static_cast<int>(i) + 4);
    }
    EXPECT_TRUE(doc->Salvos()[2]->m_crosspoints.empty()) << "no destination, no levels, out of range";
    EXPECT_EQ(doc->Salvos()[0]->m_firstTriggers, 1);
    EXPECT_EQ(doc->Salvos()[1]->m_firstTriggers, 0);
    EXPECT_EQ(doc->Salvos()[2]->m_firstTriggers, 1);

    const auto& bars = doc->Destinations()[1]->m_routeBars;
    EXPECT_EQ(bars[0], (std::vector<uint16_t>{4, 5}));
    // 70000 does not fit the uint16_t entries of a bar list.
    EXPECT_EQ(bars[1], (std::vector<uint16_t>{2})) << "a number too large for the list is dropped";
    EXPECT_TRUE(doc->Destinations()[0]->m_routeBars[0].empty());

    ASSERT_EQ(doc->TieLines().size(), 1u);
    const CTieLine& tie = *doc->TieLines()[0];
    EXPECT_EQ(std::tie(tie.m_sourceLevel, tie.m_destinationLevel, tie.m_idleSource, tie.m_autoIdle),
              std::make_tuple(0, 1, 2, 1));
    EXPECT_EQ(tie.m_pairCount, 2);
}

TEST_F(SetupImportTest, PortLinesAndTieLineBound)
{
    std::string pairs;
    // Sixty pairs [0,1] to [59,1], more than a tie line holds.
    for (int i = 0; i < 60; ++i)
        pairs += ",[" + std::to_string(i) + ",1]";
    WriteServer("[TieLines]\n1=1,1,0,1,0,0,Long" + pairs +
                "\n\n[Port1]\nProtocol=HEMLIN\nCOMPort=2\n\n[Port2]\nProtocol=SANDAR\nParity=\n\n"
                "[Port3]\nDescription=Net\nProtocol=TCPIP:X\nMode=CLIENT\nAddress=1.2.3.4\nPort=99\n");
    auto doc = ImportOk();
    ASSERT_TRUE(doc);
    // The extra pairs are dropped at kMaxPairs. Pair numbers are kept as written: slot 49 holds
    // [49,1].
    EXPECT_EQ(doc->TieLines()[0]->m_pairCount, CTieLine::kMaxPairs);
    EXPECT_EQ(doc->TieLines()[0]->m_pairs[49].output, 49);
    ASSERT_EQ(doc->ScPorts().size(), 3u);
    // Without a Description the port takes its section name. Port2's missing fields, and its empty
    // Parity, take the defaults shown in the expected line.
    EXPECT_EQ(doc->ScPorts()[0]->GetLine(), "Port1,HEMLIN,2");
    EXPECT_EQ(doc->ScPorts()[1]->GetLine(), "Port2,SANDAR,0,232,Helmor,38400,N,8,1,0");
    EXPECT_EQ(doc->ScPorts()[2]->GetLine(), "Net,TCPIP:X,CLIENT,1.2.3.4,99");
}

TEST_F(SetupImportTest, RouterFilesReadEachOnItsOwn)
{
    WriteServer("[ControlLevels]\n1=Video,0,1,,,,\n");
    // Router01.ini's General section is empty.
    m_dir.Write("Router01.ini", "[General]\n\n[RouterSplit1]\nInternalRouterLevel=1\n");
    // The address comes from the hex digits of the file name: 0A is 10, and ROUTER0B.INI gives 11
    // whatever the case of its name. RouterSplit2 has no level, so RouterSplit3 is never read.
    // FirstInputXpt 33 over inputs 1 to 16 gives a last input of 33 + 15 = 48.
    m_dir.Write("Router0A.ini", "[General]\nInputSize=16\nOutputSize=16\nSystemData=0,1,2\nMode=3\n\n"
                                "[RouterSplit1]\nrouter name=\nframe type=2\nInternalRouterLevel=1\n"
                                "FirstInput=1\nLastInput=16\nFirstInputXpt=33\n\n"
                                "[RouterSplit2]\nFirstInput=1\n\n"
                                "[RouterSplit3]\nInternalRouterLevel=1\n");
    m_dir.Write("ROUTER0B.INI", "[General]\nInputSize=40\nOutputSize=2\n\n[RouterSplit1]\nframe type=2\n"
                                "InternalRouterLevel=9\n");
    auto doc = ImportOk();
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Frames().size(), 2u) << "an empty general section passes over its file only";
    const CFrame& frame = *doc->Frames()[0];
    EXPECT_EQ(frame.m_linkAddress, 10);
    EXPECT_EQ(frame.m_divisionCount, 1) << "splits end at the first without a level";
    EXPECT_EQ(frame.m_divisions[0].m_lastInput, 48);
    EXPECT_EQ(frame.m_frameSettings[0], 1);
    EXPECT_EQ(frame.m_frameSettings[1], 2);
    EXPECT_EQ(frame.m_frameSettings[2], 255);
    EXPECT_EQ(frame.m_name, "AV Small") << "an empty name takes the catalogue's";
    EXPECT_EQ(frame.m_partNumber, "AV-16");
    EXPECT_EQ(frame.m_optionLines.count, 1);
    // Mode is not a known key, so it is kept as an option line.
    EXPECT_EQ(frame.m_optionLines.lines[0], "Mode=3");

    // 40 x 2 is covered first by AV-64.
    const CFrame& large = *doc->Frames()[1];
    EXPECT_EQ(large.m_linkAddress, 11);
    EXPECT_EQ(large.m_divisionCount, 0) << "a split of a level the system does not have is not kept";
    EXPECT_EQ(large.m_name, "Router");
    EXPECT_EQ(large.m_partNumber, "AV-64");
}

// A panel made as the panel list's New makes one: the catalogue entry's codes, then the key page's defaults.
CPanel& NewPanel(CDaventorDoc& doc, const std::string& model, int address)
{
    // Copies the catalogue entry's Frame Use, Type, Description and Part Number. It then builds
    // the panel sheet, which fills in the key page's defaults, and saves them back into the panel.
    CPanel& panel = *doc.AddPanel();
    fw::Profile& profile = fw::Profile::Default();
    panel.frameUse = profile.GetInt(model, "Frame Use", 0);
    panel.typeCode = profile.GetInt(model, "Type", 0);
    panel.description = profile.GetString(model, "Description", "");
    panel.model = profile.GetString(model, "Part Number", "");
    panel.name = model;
    panel.address = address;
    panels::CPanelSheet sheet(&doc, model, address, false);
    EXPECT_TRUE(sheet.Build(panel, false, model)) << model;
    sheet.SaveToPanel();
    // The address is claimed as for any new panel, so the written files carry it.
    doc.ClaimDeviceAddress(address);
    return panel;
}

// LCD panels through their panel files in both forms: every key slot a panel holds comes back with its type and
// number. A new Tamsel holds a return key on every menu page (slots 31, 47 ... 2399) though no key opens those
// pages yet; the Elbric-48 here also holds a key on a page no key opens and keys of its sub-menu pages.
TEST_F(SetupImportTest, LcdPanelsKeepEveryKeyThroughTheirPanelFiles)
{
    // This catalogue holds only the three LCD models, replacing the one SetUp wrote.
    m_sandbox.WriteProfile("[Panels]\n0=Tamsel\n1=Elbric-32\n2=Elbric-48\n\n"
                           "[Tamsel]\nType=14\nFrame Use=26\nPart Number=Tamsel\n\n"
                           "[Elbric-32]\nType=17\nFrame Use=29\nPart Number=Elbric-32\n\n"
                           "[Elbric-48]\nType=19\nFrame Use=29\nPart Number=Elbric-48\n");
    // The same site is built, written and imported once for each setup version, into the same
    // upload folder.
    for (const char* version : {"1.20", "1.15"}) {
        SCOPED_TRACE(version);
        CDaventorDoc site;
        site.OnNewDocument();
        site.SetRouterVersion(8.0f);
        CPanel& tamsel = NewPanel(site, "Tamsel", 0x31);
        // The defaults the sheet applies run through the very last of the key slots.
        ASSERT_EQ(tamsel.keyType[2399], 14) << "the new panel's defaults reach the last slot";
        NewPanel(site, "Elbric-32", 0x32);
        CPanel& hollin = NewPanel(site, "Elbric-48", 0x33);
        for (size_t k = 40; k < 48; ++k)
            hollin.keyValue2[k] = 2; // eight sub-menu keys
        // Slot 48 + 5 * 40 + 3 = 251 gets type 10 and value 4.
        hollin.keyType[48 + 5 * 40 + 3] = 10;
        hollin.keyValue[48 + 5 * 40 + 3] = 4;
        // Slots 1248 to 1255 get type 11, with values k % 5 running 3, 4, 0, 1, 2, 3, 4, 0.
        for (size_t k = 1224 + 3 * 8; k < 1224 + 4 * 8; ++k) {
            hollin.keyType[k] = 11;
            hollin.keyValue[k] = static_cast<int>(k % 5);
        }
        {
            daventor_test::ScriptedPrompter quiet;
            std::string error;
            ASSERT_TRUE(WriteControllerFiles(site, m_dir.Path().string(), version, &error, m_options)) << error;
        }
        auto doc = ImportOk();
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->Panels().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const CPanel& written = *site.Panels()[i];
            const CPanel& read = *doc->Panels()[i];
            SCOPED_TRACE(written.model);
            EXPECT_EQ(read.model, written.model);
            EXPECT_EQ(read.keyCount, written.keyCount);
            // Every key slot is checked. Values are compared only in slots that hold a type.
            for (size_t k = 0; k < static_cast<size_t>(CPanel::kKeySlots); ++k) {
                ASSERT_EQ(read.keyType[k], written.keyType[k]) << "slot " << k;
                if (written.keyType[k] != 0) {
                    ASSERT_EQ(read.keyValue[k], written.keyValue[k]) << "slot " << k;
                }
            }
        }
    }
}

// The codes of an earlier catalogue (13, 18, 20, 27) are the type of no model the catalogue now has. The panel
// type table names a model for some of them: a panel takes that model where the catalogue has it (TevrinA here);
// the others are left out, the user is told their addresses and codes, and the rest of the upload comes in.
TEST_F(SetupImportTest, PanelsOfATypeWithoutACatalogueModelAreLeftOutAndNamed)
{
    // Jastel has type 3 and TevrinA type 11. Neither has type 13, 18, 20 or 27.
    m_sandbox.WriteProfile("[Panels]\n0=Jastel\n1=TevrinA\n\n"
                           "[Jastel]\nType=3\nFrame Use=0\nPart Number=Jastel\n\n"
                           "[TevrinA]\nType=11\nFrame Use=0\nPart Number=TevrinA\n");
    WriteServer("[ControlLevels]\n1=Video,0,1,,VID,,\n");
    // The address comes from the hex digits of the name, and each entry gives the frame type and
    // panel type written into that file.
    const std::tuple<const char*, int, int> files[] = {
        {"PANEL31.INI", 0, 13}, {"PANEL32.INI", 29, 18}, {"PANEL33.INI", 0, 20},
        {"PANEL34.INI", 0, 27}, {"PANEL35.INI", 0, 3},
    };
    for (const auto& [name, frameType, panelType] : files)
        m_dir.Write(name, "[PanelDefinition]\nframe type=" + std::to_string(frameType) +
                              "\npanel type=" + std::to_string(panelType) + "\nbuttons=16\nkey use1=1,2\n");
    std::unique_ptr<CDaventorDoc> doc;
    {
        daventor_test::ScriptedPrompter prompts;
        // Type 20 resolves to TevrinA, and 35 is a Jastel. Only 31, 32 and 34 are left out, named
        // in the message with their addresses as the file names give them.
        prompts.Expect(kQuestion, fw::Answer::Yes)
            .Expect("The device catalogue has no model for the panel type of these panels; they were left out:\n"
                    "Hemlin Address 31, panel type 13\n"
                    "Hemlin Address 32, panel type 18\n"
                    "Hemlin Address 34, panel type 27");
        std::string error;
        doc = controller::ImportUploadedSetup(m_dir.Path().string(), error);
        ASSERT_TRUE(doc) << error;
    }
    // The two kept panels come back in file order.
    ASSERT_EQ(doc->Panels().size(), 2u);
    EXPECT_EQ(std::tie(doc->Panels()[0]->address, doc->Panels()[0]->typeCode, doc->Panels()[0]->model),
              std::make_tuple(0x33, 20, std::string("TevrinA")));
    EXPECT_EQ(std::tie(doc->Panels()[1]->address, doc->Panels()[1]->model),
              std::make_tuple(0x35, std::string("Jastel")));
    // The key line is still read for the kept Jastel panel.
    EXPECT_EQ(doc->Panels()[1]->keyType[1], 2);
    // The addresses of the left-out panels are never claimed.
    for (int address : {0x31, 0x32, 0x34})
        EXPECT_TRUE(doc->IsDeviceAddressFree(address)) << address;
    // The left-out panels do not stop the rest of the upload from being read.
    EXPECT_EQ(doc->Levels()[0]->m_name, "Video");
}

} // namespace
