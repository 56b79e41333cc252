// Live-update differences: the change flags choose what is compared (golden files), what cannot go live is
// reported and stays pending, the file-set check, and the stored copy taking over the new files.
#include "controller/SetupDifferences.h"
#include "link/ports/PortNotify.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/TempDir.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(DAVENTOR_TEST_DATA) / "controller";

std::string Read(const fs::path& path)
{
    std::string text;
    fw::ReadBinaryFile(path, text);
    return text;
}

// gtest's ASSERT in a void helper returns only from the helper; the calling test goes on and is
// marked failed.
void Write(const fs::path& path, const std::string& text)
{
    ASSERT_TRUE(fw::WriteBinaryFile(path, text)) << path;
}

// A copy of a fixture's two folders that a test may change.
struct Folders
{
    // The new folder is the Differences folder inside the stored one, so the stored copy must be
    // made first.
    explicit Folders(const std::string& fixture)
    {
        fs::copy(kData / fixture / "stored", stored);
        fs::copy(kData / fixture / "new", fresh);
    }
    // Returns WriteSetupDifferences' result: the number of differences written, or a negative
    // file-set code.
    int Write(CDaventorDoc& doc, std::vector<std::string>* fullDownload = nullptr, IProgressBar* bar = nullptr) const
    {
        return WriteSetupDifferences(doc, stored.string(), fresh.string(), kdf.string(), bar, fullDownload);
    }
    // dir is declared first so it is constructed before the paths built from it, as members are
    // initialised in declaration order.
    daventor_test::TempDir dir;
    fs::path stored = dir.Path() / "SITE";
    fs::path fresh = dir.Path() / "SITE" / "Differences";
    fs::path kdf = fresh / "Differences.kdf";
};

struct CountingBar : IProgressBar
{
    // Records the last position and whether any position went lower than the one before, so a test
    // can check progress only rises and ends at 100.
    void SetPos(int position) override
    {
        if (position < last) backwards = true;
        last = position;
    }
    int last = -1;
    bool backwards = false;
};

// The document the device fixture belongs to: a frame on address 1, panels on 5 and 7 (an E-series image).
void AddDevices(CDaventorDoc& doc)
{
    doc.AddFrame()->m_linkAddress = 1;
    doc.AddPanel()->address = 5;
    doc.AddPanel()->address = 7;
}

// Counts every occurrence of prefix anywhere in the text, not only at line starts; stepping one
// character on also counts overlapping matches.
int Lines(const std::string& text, const std::string& prefix)
{
    int n = 0;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(SetupDifferences, MarkedGroupsAreComparedKeyByKey)
{
    {
        SCOPED_TRACE("servers");
        Folders folders("differences_servers");
        CDaventorDoc doc;
        // Clear drops every change flag, so only the marks that follow choose what is compared.
        doc.DownloadChanges().Clear();
        doc.MarkSourcesChanged(1);
        CountingBar bar;
        std::vector<std::string> fullDownload;
        // Seven differences are written while changeCount takes only the six server.ini lines.
        EXPECT_EQ(folders.Write(doc, &fullDownload, &bar), 7);
        EXPECT_EQ(Read(folders.kdf), Read(kData / "differences_servers" / "Differences.kdf"));
        EXPECT_EQ(doc.DownloadChanges().changeCount, 6) << "the server.ini lines";
        EXPECT_EQ(bar.last, 100);
        EXPECT_FALSE(bar.backwards);
        // Changes that cannot go live are named in this order for the full-download prompt.
        EXPECT_EQ(fullDownload,
                  (std::vector<std::string>{"tie-lines", "trigger salvos", "[OldSection] of server", "users"}));
    }
    {
        SCOPED_TRACE("devices");
        Folders folders("differences_devices");
        CDaventorDoc doc;
        AddDevices(doc);
        doc.DownloadChanges().Clear();
        // The router at address 1 and the panel at 5 are marked; the panel at 7 is not.
        doc.MarkAddressChanged(1, 1);
        doc.MarkAddressChanged(5, 1);
        std::vector<std::string> fullDownload;
        EXPECT_EQ(folders.Write(doc, &fullDownload), 2);
        EXPECT_EQ(Read(folders.kdf), Read(kData / "differences_devices" / "Differences.kdf"));
        // The device differences add nothing to changeCount.
        EXPECT_EQ(doc.DownloadChanges().changeCount, 0);
        EXPECT_EQ(fullDownload, (std::vector<std::string>{"router splits 6 and above", "port configuration",
                                                          "E-series panel images"}));
    }
}

TEST(SetupDifferences, UnmarkedGroupsAreNotCompared)
{
    Folders folders("differences_servers");
    CDaventorDoc doc;
    doc.DownloadChanges().Clear();
    // Salvos, route barring, ports and settings go always; the source definitions only when marked.
    EXPECT_EQ(folders.Write(doc), 6);
    // Without its flag the server's SourceDefinitions section is not compared at all.
    EXPECT_EQ(Lines(Read(folders.kdf), ".&KEY,server,SourceDefinitions,"), 0);

    struct Case
    {
        const char* name;
        void (*mark)(CDaventorDoc&);
        const char* section;
        bool compared;
    };
    const Case cases[] = {
        {"sources", [](CDaventorDoc& d) { d.MarkSourcesChanged(1); }, "[PhysicalInputs]", true},
        {"sources", [](CDaventorDoc& d) { d.MarkSourcesChanged(1); }, "[DestinationDefinitions]", false},
        {"physical inputs", [](CDaventorDoc& d) { d.MarkPhysicalInputsChanged(1); }, "[PhysicalInputs]", true},
        {"destinations", [](CDaventorDoc& d) { d.MarkDestinationsChanged(1); }, "[DestinationDefinitions]", true},
        {"destinations", [](CDaventorDoc& d) { d.MarkDestinationsChanged(1); }, "[ControlLevels]", false},
        {"control levels", [](CDaventorDoc& d) { d.MarkControlLevelsChanged(1); }, "[ControlLevels]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.section);
        Folders changed("differences_servers");
        // Strips the brackets, so "[PhysicalInputs]" becomes "PhysicalInputs", the form used in
        // .&KEY lines.
        const std::string name = std::string(c.section).substr(1, std::string(c.section).size() - 2);
        // Appends a section with key 1=NEW to the new server.ini; a compared section gives exactly
        // one .&KEY line for that key.
        Write(changed.fresh / "server.ini", Read(changed.fresh / "server.ini") + c.section + "\r\n1=NEW\r\n");
        CDaventorDoc marked;
        marked.DownloadChanges().Clear();
        c.mark(marked);
        changed.Write(marked);
        // The cases show that marking sources also compares PhysicalInputs but not
        // DestinationDefinitions, and marking destinations leaves ControlLevels out.
        EXPECT_EQ(Lines(Read(changed.kdf), ".&KEY,server," + name + ",1=NEW"), c.compared ? 1 : 0);
    }
}

TEST(SetupDifferences, AnUnmarkedDeviceIsNotCompared)
{
    Folders folders("differences_devices");
    CDaventorDoc doc;
    AddDevices(doc);
    doc.DownloadChanges().Clear();
    doc.MarkAddressChanged(1, 1);
    // With panel 5 unmarked, both differences of the devices case vanish and the file holds only
    // .&COMMIT and .&DATABASE.
    EXPECT_EQ(folders.Write(doc), 0);
    EXPECT_EQ(Read(folders.kdf), ".&COMMIT\r\n.&DATABASE\r\n");
}

TEST(SetupDifferences, ChangedFileSetsAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        void (*change)(const fs::path& fresh);
        int result;
    };
    // Codes: -1 for a text file added, -2 for one removed, -3 for one moved to another address; an
    // added .bin file returns 0, so images are outside the check.
    const Case cases[] = {
        {"router added", [](const fs::path& f) { Write(f / "Router02.ini", "[General]\r\n"); }, -1},
        {"panel removed", [](const fs::path& f) { fs::remove(f / "Panel05.ini"); }, -2},
        {"router moved", [](const fs::path& f) { fs::rename(f / "Router01.ini", f / "Router04.ini"); }, -3},
        {"panel moved", [](const fs::path& f) { fs::rename(f / "Panel05.ini", f / "Panel06.ini"); }, -3},
        {"binary panel added", [](const fs::path& f) { Write(f / "Panel09.bin", "x"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders("differences_devices");
        c.change(folders.fresh);
        EXPECT_EQ(CheckSetupFileSets(folders.stored.string(), folders.fresh.string()), c.result);
        CDaventorDoc doc;
        const int written = folders.Write(doc);
        // Write gives back the same negative code when the check fails; any count is folded to 0
        // to compare with a passing case.
        EXPECT_EQ(written < 0 ? written : 0, c.result);
        // A refused file set leaves no Differences.kdf, so the check runs before anything is
        // written.
        EXPECT_EQ(fs::exists(folders.kdf), c.result == 0);
    }
}

TEST(SetupDifferences, StoredCopyTakesOverAllButWhatCouldNotGoLive)
{
    Folders folders("differences_devices");
    CDaventorDoc doc;
    AddDevices(doc);
    doc.DownloadChanges().Clear();
    // Address 9 has no device in the document.
    for (int address : {1, 5, 7, 9})
        doc.MarkAddressChanged(address, 1);
    doc.MarkSourcesChanged(1);
    ASSERT_EQ(folders.Write(doc), 2);
    // A stored file with no counterpart in the new folder.
    Write(folders.stored / "Panel0A.bin", "stale");
    const std::string oldBinary = Read(folders.stored / "Panel07.bin");
    const std::string newPanel = Read(folders.fresh / "Panel05.ini");
    const std::string newRouter = Read(folders.fresh / "Router01.ini");

    // Five files move from the new folder into the stored copy.
    EXPECT_EQ(ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string()), 5);
    EXPECT_EQ(Read(folders.stored / "Panel05.ini"), newPanel);
    // A panel image never goes live, and a live update removes nothing from the controller.
    EXPECT_EQ(Read(folders.stored / "Panel07.bin"), oldBinary);
    EXPECT_EQ(Read(folders.stored / "Panel0A.bin"), "stale");
    // Afterwards neither the differences file nor the new folder remains.
    EXPECT_FALSE(fs::exists(folders.stored / "Differences.kdf"));
    EXPECT_FALSE(fs::exists(folders.fresh));

    // The router file's live sections are the new ones; its sixth split and port configuration stay as the
    // controller has them, so they are still found as changes.
    const SetupIniText router((folders.stored / "Router01.ini").string());
    const SetupIniText wanted = SetupIniText::FromText(newRouter);
    std::string lines;
    for (const char* live : {"General", "RouterSplit1", "RouterSplit5"})
        EXPECT_EQ(CompareIniSection(lines, "x", router, wanted, live), 0) << live;
    EXPECT_EQ(CompareIniSection(lines, "x", router, wanted, "RouterSplit6"), 1);
    EXPECT_EQ(CompareIniSection(lines, "x", router, wanted, "PortConfig1"), 1);
    EXPECT_EQ(CompareIniSection(lines, "x", router, wanted, "VersionControl"), 0) << "the new stamp";

    // Flags go only with what the stored copy now holds.
    const DownloadChangeFlags& flags = doc.DownloadChanges();
    EXPECT_EQ(flags.addresses[1], 1u) << "its router file still holds unsent changes";
    EXPECT_EQ(flags.addresses[5], 0u);
    EXPECT_EQ(flags.addresses[7], 1u) << "its image was not sent";
    EXPECT_EQ(flags.addresses[9], 0u) << "nothing to send for a free address";
    EXPECT_EQ(flags.sources, 0u);
    // The sources flag and changeCount are cleared, as nothing for them stays unsent in this
    // fixture.
    EXPECT_EQ(flags.changeCount, 0);
}

TEST(SetupDifferences, HeldBackServerSectionsStayPending)
{
    Folders folders("differences_servers");
    CDaventorDoc doc;
    doc.DownloadChanges().Clear();
    doc.MarkSourcesChanged(1);
    ASSERT_EQ(folders.Write(doc), 7);
    const std::string newServer = Read(folders.fresh / "server.ini");
    const std::string newSettings = Read(folders.fresh / "settings.ini");
    // A copy of the new folder is kept because ReplaceSetupFiles moves its files away and removes
    // it.
    daventor_test::TempDir copy;
    fs::copy(folders.fresh, copy.Path() / "new");

    // Three files move.
    EXPECT_EQ(ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string()), 3);
    EXPECT_EQ(Read(folders.stored / "settings.ini"), newSettings);
    const std::string users = Read(folders.stored / "users.ini");
    // The stored users.ini keeps the controller's empty group list; the ENGINEERS group from the
    // new file is not taken.
    EXPECT_NE(users.find("Group Count=0"), std::string::npos) << "users need a full download";
    EXPECT_EQ(users.find("ENGINEERS"), std::string::npos);
    // Comparing the new files with the stored copy again finds the same held-back changes and no live one.
    EXPECT_EQ(ChangesNeedingFullDownload(doc, folders.stored.string(), (copy.Path() / "new").string()),
              (std::vector<std::string>{"tie-lines", "trigger salvos", "[OldSection] of server", "users"}));
    const SetupIniText server((folders.stored / "server.ini").string());
    const SetupIniText wanted = SetupIniText::FromText(newServer);
    std::string lines;
    for (const char* live : {"Salvos", "RouteBarring", "SourceDefinitions", "Port1"})
        EXPECT_EQ(CompareIniSection(lines, "server", server, wanted, live), 0) << live;
    // The section the new file lost is back before the version stamp.
    const std::string stored = Read(folders.stored / "server.ini");
    EXPECT_LT(stored.find("[OldSection]"), stored.find("[VersionControl]"));
    // A new section that cannot go live is not added to the stored copy.
    EXPECT_EQ(stored.find("[TriggerSalvos]"), std::string::npos);
    // No flag remains: held-back changes are found again by comparing files, not from flags.
    EXPECT_FALSE(doc.DownloadChanges().AnyChanged());
}

// What a live update does not send (a file that never goes live, or a live section without its change flag)
// stays in the stored copy as the controller has it, keeps its flag and is named; what did go is taken.
TEST(SetupDifferences, WhatWasNotSentStaysPendingAndIsNamed)
{
    struct Case
    {
        const char* name;
        const char* fixture;
        const char* file; // the file holding the change
        void (*prepare)(const fs::path& stored, const fs::path& fresh);
        void (*mark)(CDaventorDoc&);
        // The names the full-download list must hold, both now and after ReplaceSetupFiles.
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"E-series panel image of a marked panel",
         "differences_devices",
         "Panel07.bin",
         nullptr,
         [](CDaventorDoc& d) { d.MarkAddressChanged(7, 1); },
         {"E-series panel images"}},
        {"name table",
         "differences_devices",
         "ntable.bin",
         [](const fs::path& stored, const fs::path& fresh) {
             // The explicit length 5 keeps the leading zero byte, which would otherwise end the C
             // string.
             Write(stored / "ntable.bin", std::string("\0\1old", 5));
             Write(fresh / "ntable.bin", std::string("\0\1new", 5));
         },
         [](CDaventorDoc& d) { d.MarkSourcesChanged(1); },
         {"the name table"}},
        {"LCD modes and route status of an unmarked panel",
         "differences_devices",
         "Panel05.ini",
         [](const fs::path& stored, const fs::path& fresh) {
             // Route status display and LCD modes differ in a panel that is not marked; only the
             // router at 1 is.
             Write(stored / "Panel05.ini", "[General]\r\nSrceDisplay=0\r\n[PanelDefinition]\r\nLcdModes=[1,45]\r\n");
             Write(fresh / "Panel05.ini", "[General]\r\nSrceDisplay=5\r\n[PanelDefinition]\r\nLcdModes=[1,46]\r\n");
         },
         [](CDaventorDoc& d) { d.MarkAddressChanged(1, 1); },
         {"route status displays", "LCD modes"}},
        {"other keys of an unmarked panel",
         "differences_devices",
         "Panel05.ini",
         nullptr,
         [](CDaventorDoc& d) { d.MarkAddressChanged(1, 1); },
         {"[PanelDefinition] of Panel05", "[General] of Panel05"}},
        {"destination rename without its flag",
         "differences_servers",
         "server.ini",
         [](const fs::path& stored, const fs::path& fresh) {
             // Destination definitions differ while only the sources flag is set.
             Write(stored / "server.ini", Read(stored / "server.ini") + "[DestinationDefinitions]\r\nDst1=MON 1,1\r\n");
             Write(fresh / "server.ini", Read(fresh / "server.ini") + "[DestinationDefinitions]\r\nDst1=MON 9,1\r\n");
         },
         [](CDaventorDoc& d) { d.MarkSourcesChanged(1); },
         {"destination definitions"}},
        {"source rename without its flag",
         "differences_servers",
         "server.ini",
         nullptr,
         [](CDaventorDoc&) {},
         {"source definitions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders(c.fixture);
        if (c.prepare) c.prepare(folders.stored, folders.fresh);
        CDaventorDoc doc;
        AddDevices(doc);
        doc.DownloadChanges().Clear();
        c.mark(doc);
        // A copy of the flags taken before the write, to compare with what ReplaceSetupFiles
        // leaves.
        const DownloadChangeFlags marked = doc.DownloadChanges();
        std::vector<std::string> fullDownload;
        // A nonnegative result means the file sets matched.
        ASSERT_GE(folders.Write(doc, &fullDownload), 0);
        for (const std::string& name : c.named)
            EXPECT_NE(std::find(fullDownload.begin(), fullDownload.end(), name), fullDownload.end()) << name;
        // In no case may the unsent panel or destination changes reach the kdf.
        EXPECT_EQ(Lines(Read(folders.kdf), "Panel05"), 0);
        EXPECT_EQ(Lines(Read(folders.kdf), "DestinationDefinitions"), 0);
        const std::string before = Read(folders.stored / c.file);
        const std::string wanted = Read(folders.fresh / c.file);
        daventor_test::TempDir copy;
        fs::copy(folders.fresh, copy.Path() / "new");

        ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string());
        const std::string after = Read(folders.stored / c.file);
        // For server.ini each section is checked: Salvos take the new text, SourceDefinitions take
        // it only when the sources flag was set, and DestinationDefinitions keep the old text.
        if (std::string(c.file) == "server.ini") {
            // What went is taken, the rest of the file stays as it was.
            const SetupIniText server = SetupIniText::FromText(after);
            const SetupIniText old = SetupIniText::FromText(before);
            const SetupIniText fresh = SetupIniText::FromText(wanted);
            std::string lines;
            EXPECT_EQ(CompareIniSection(lines, "server", server, fresh, "Salvos"), 0);
            EXPECT_EQ(CompareIniSection(lines, "server", server, marked.sources ? fresh : old, "SourceDefinitions"), 0);
            EXPECT_EQ(CompareIniSection(lines, "server", server, old, "DestinationDefinitions"), 0);
        } else {
            // Other files are left byte for byte as before.
            EXPECT_EQ(after, before);
        }
        // Address flags come out as they went in, and the destinations flag, never set here, stays
        // 0.
        EXPECT_EQ(doc.DownloadChanges().addresses, marked.addresses);
        EXPECT_EQ(doc.DownloadChanges().destinations, 0u);
        // The next live update still finds it.
        const std::vector<std::string> again =
            ChangesNeedingFullDownload(doc, folders.stored.string(), (copy.Path() / "new").string());
        for (const std::string& name : c.named)
            EXPECT_NE(std::find(again.begin(), again.end(), name), again.end()) << name;
    }
}

TEST(SetupDifferences, ChangeFlagsStayWhenAFileCouldNotMove)
{
    Folders folders("differences_devices");
    // A folder where the stored file should be: the rename cannot replace it.
    fs::remove(folders.stored / "Panel05.ini");
    // A directory under the stored file's name, so moving the new file onto it fails.
    fs::create_directory(folders.stored / "Panel05.ini");
    CDaventorDoc doc;
    AddDevices(doc);
    doc.DownloadChanges().Clear();
    doc.MarkAddressChanged(5, 1);
    // Four text files move; the panel image was not sent and stays out.
    EXPECT_EQ(ReplaceSetupFiles(doc, folders.fresh.string(), folders.stored.string()), 4);
    // Panel 5 keeps its flag because its file did not move, and the new file stays in the new
    // folder.
    EXPECT_EQ(doc.DownloadChanges().addresses[5], 1u);
    EXPECT_TRUE(fs::exists(folders.fresh / "Panel05.ini"));
}
