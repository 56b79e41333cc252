// The KLW file of the whole document: round trips, the write and read gates of older versions, conversions,
// refused and broken files, the retry roads, and the new, open and save steps.

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/KlwClasses.h"
#include "model/Panel.h"

#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace fw;
using namespace model;
using namespace util;

namespace {

using daventor_test::ProfileSandbox;
using daventor_test::ScriptedFileChooser;
using daventor_test::ScriptedPrompter;

// The generic open failure. Other breaks report Unexpected file format. instead, and every case
// reporting this text also sets GetLoadFailed.
const char* const kFailedOpen = "Failed to open document.";

// Copies the bytes into a string so they can be written to a file or searched with find.
std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Equal files, or where they first differ (the files are too long to print).
::testing::AssertionResult SameBytes(const std::string& a, const std::string& b)
{
    // The four-iterator mismatch stops at the end of the shorter file. So a file that is a prefix
    // of the other is reported as different, with both sizes, rather than as equal.
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (diff.first == a.end() && diff.second == b.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << (diff.first - a.begin());
}

// A document holding every kind of record, at generation 10.
void Fill(CDaventorDoc& doc)
{
    // OnNewDocument comes first because it creates the default levels and data tables that
    // Levels()[1] and DataTables()[1] below index into.
    doc.OnNewDocument();
    doc.m_systemName = "Studio";
    doc.m_author = "me";
    doc.m_job = "J1";
    doc.SetKrySystemFlag(1);
    doc.SetSalvoToFire(3);
    doc.m_schedulerSettings = {1, 2, 3, 4};
    doc.m_levelMap[7] = 0x8001;
    doc.m_controllerSettings.present = 1;
    doc.m_controllerSettings.texts = {"a", "b", "c", "d", "e"};
    doc.m_controllerSettings.word = 77;

    CFrame* frame = doc.AddFrame();
    frame->m_typeCode = 57;
    frame->m_linkAddress = 9;
    frame->m_name = "Harrow";
    // Division 0 of this frame names level 1, the level enabled below. After the rebuild, level 1
    // counts one reference, which an opened file must show again.
    frame->m_divisions[0].m_level = 1;
    doc.Levels()[1]->m_name = "VIDEO";
    doc.Levels()[1]->m_enabled = 1;
    CSource* s = doc.AddSource();
    s->m_name = "CAM1";
    s->m_divisionInputs[1][0] = 12;
    CDestination* d = doc.AddDestination();
    d->m_name = "MON1";
    d->m_routeBars[0] = {1, 2};
    d->m_controllerDefinition = "1,2,3";
    CPanel* panel = doc.AddPanel();
    panel->address = 0x21;
    panel->name = "Desk";
    // One special interface of each kind, at addresses 0x30 to 0x32. The mixed array must keep
    // each element's class, and each address must stay claimed after open.
    auto sip = std::make_unique<CParallelPort>();
    sip->m_linkAddress = 0x30;
    doc.AddSpecialInterface(std::move(sip));
    auto sif = std::make_unique<CFrame>();
    sif->m_typeCode = 59;
    sif->m_linkAddress = 0x31;
    doc.AddSpecialInterface(std::move(sif));
    auto sipanel = std::make_unique<CPanel>();
    sipanel->address = 0x32;
    doc.AddSpecialInterface(std::move(sipanel));
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "S1";
    salvo->m_crosspoints = {0x01020301};
    salvo->m_firstTriggers = 1;
    doc.AddCrosspointMapping()->m_description = "xm";
    doc.DataTables()[1]->m_bytes = {1, 2, 3};
    // Only input slot 5 is filled. The other slots stay null, and the input slots are the one
    // array where a file may hold empty elements.
    doc.CreateInputAt(5)->m_levelNames[0] = "IN5";
    CScheduleEvent* e = doc.AddScheduleEvent();
    e->m_startDate = 1700000000;
    CTieLine* t = doc.AddTieLine();
    t->m_name = "TL";
    t->m_pairCount = 1;
    t->m_pairs[0] = {4, 5};
    doc.AddScPort()->SetLine("P1,RS,1");
    CScUser* u = doc.AddScUser();
    u->m_name = "Ops";
    u->m_sourceBar[7] = 1;
    CXpt* route = doc.AddRouteMapping();
    route->m_level = 4;
    // Level 4 here feeds the route-mapping level conversion that versions up to 30 apply on
    // reading.
    route->m_crosspoints = {0x00010204};
    doc.RebuildLevelFrameRefs(); // as the frame editors leave it
}

class KlwFile : public ::testing::Test
{
protected:
    std::filesystem::path Save(CDaventorDoc& doc, const std::string& name, int version = 53)
    {
        // The version is set before saving, so the same document can be written at a different
        // format by each call.
        doc.SetKlwVersion(version);
        const std::filesystem::path path = sandbox.Dir().File(name);
        EXPECT_TRUE(doc.SaveToPath(path.string()));
        return path;
    }
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return sandbox.Dir().Write(name, Bytes(bytes));
    }
    // A document already holding a file, to show what a failed open leaves alone.
    void OpenPrevious(CDaventorDoc& doc)
    {
        CDaventorDoc source;
        source.OnNewDocument();
        source.m_systemName = "Previous";
        const auto path = Save(source, "previous.klw");
        ASSERT_TRUE(doc.OnOpenDocument(path.string()));
        // Path, bytes and generation are recorded so that ExpectPreviousKept can show a failed
        // open changed none of them.
        previousPath = path.string();
        previousBytes = sandbox.Dir().Read("previous.klw");
        previousGeneration = doc.GetRouterVersion();
    }
    void ExpectPreviousKept(const CDaventorDoc& doc)
    {
        // Besides the name, these checks cover what an open would reset: path, title, modified
        // flag, the default array sizes of a new document (8 levels, 1024 input slots), the file
        // on disk and the router generation.
        EXPECT_EQ(doc.m_systemName, "Previous");
        EXPECT_EQ(doc.GetPathName(), previousPath);
        EXPECT_EQ(doc.GetTitle(), "previous");
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.Levels().size(), 8u);
        EXPECT_EQ(doc.Inputs().size(), 1024u);
        EXPECT_TRUE(SameBytes(sandbox.Dir().Read("previous.klw"), previousBytes));
        EXPECT_EQ(doc.GetRouterVersion(), previousGeneration);
    }

    ProfileSandbox sandbox;
    ScriptedPrompter prompts;
    std::string previousPath;
    std::string previousBytes;
    float previousGeneration = 0.0f;
};

TEST_F(KlwFile, Version53RoundTripIsByteIdentical)
{
    CDaventorDoc doc;
    Fill(doc);
    const auto first = Save(doc, "a.klw");

    CDaventorDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(first.string()));
    EXPECT_EQ(loaded.GetFileVersion(), 53);
    EXPECT_EQ(loaded.GetTitle(), "a");
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(loaded.m_job, "J1");
    EXPECT_EQ(loaded.GetKrySystemFlag(), 1);
    EXPECT_EQ(loaded.m_schedulerSettings.TimeChangeWindow, 4);
    EXPECT_EQ(loaded.m_levelMap[7], 0x8001);
    EXPECT_EQ(loaded.ScPorts().size(), 1u);
    EXPECT_EQ(loaded.m_controllerSettings.word, 77u);
    EXPECT_EQ(loaded.SpecialInterfaceList().size(), 3u);
    // Element 1 of the special interfaces comes back as a CFrame, because the class name stored
    // with each record decides the type that is read.
    EXPECT_NE(dynamic_cast<CFrame*>(loaded.SpecialInterfaceList()[1].get()), nullptr);
    ASSERT_NE(loaded.Inputs()[5], nullptr);
    EXPECT_EQ(loaded.Inputs()[5]->m_levelNames[0], "IN5");
    EXPECT_EQ(loaded.RouteMappings()[0]->m_level, 4) << "no conversion above version 30";
    EXPECT_EQ(loaded.Levels()[1]->m_refCount, 1) << "references rebuilt after open";
    // The frame at 9, the panel at 0x21 and the three interfaces all claim their addresses again
    // after open.
    for (int a : {9, 0x21, 0x30, 0x31, 0x32})
        EXPECT_FALSE(loaded.IsDeviceAddressFree(a)) << a;
    // Opening a file marks the sources as changed for download.
    EXPECT_TRUE(loaded.DownloadChanges().sources);

    // Saving what was loaded must give back the first file byte for byte.
    const auto second = Save(loaded, "b.klw");
    EXPECT_TRUE(SameBytes(sandbox.Dir().Read("a.klw"), sandbox.Dir().Read("b.klw")));
}

TEST_F(KlwFile, GenerationReadIsReplacedByTen)
{
    CDaventorDoc doc;
    Fill(doc);
    doc.SetRouterVersion(7.0f);
    // Storing sets the generation to 10 even when the document held 7, and opening sets 10
    // whatever the reader held before.
    std::vector<uint8_t> bytes = doc.StoreToBytes();
    EXPECT_EQ(doc.GetRouterVersion(), 10.0f) << "storing ends at generation 10";
    const auto path = Write("g7.klw", bytes);
    CDaventorDoc loaded;
    loaded.SetRouterVersion(5.0f);
    ASSERT_TRUE(loaded.OnOpenDocument(path.string()));
    EXPECT_EQ(loaded.GetRouterVersion(), 10.0f);
}

TEST_F(KlwFile, OlderVersionsFollowTheirGates)
{
    CDaventorDoc doc;
    Fill(doc);

    // 12: no job, no advanced frame word.
    {
        CDaventorDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(Save(doc, "v12.klw", 12).string()));
        EXPECT_EQ(loaded.m_job, "");
        EXPECT_EQ(loaded.GetAdvancedFrameWord(), 0u);
        EXPECT_EQ(loaded.Salvos().size(), 1u);
        // Version 12 carries no first-trigger field, so the salvo comes back with 0.
        EXPECT_EQ(loaded.Salvos()[0]->m_firstTriggers, 0);
        EXPECT_EQ(loaded.DataTables()[1]->m_bytes.size(), 3u);
        // The input slots keep the 1024 slots of a new document, although this version does not
        // carry them.
        EXPECT_EQ(loaded.Inputs().size(), 1024u);
    }
    // 14: the job and the inputs are written; reading keeps the job and skips the inputs.
    {
        CDaventorDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(Save(doc, "v14.klw", 14).string()));
        EXPECT_EQ(loaded.m_job, "J1");
        EXPECT_EQ(loaded.GetAdvancedFrameWord(), 1u);
        ASSERT_EQ(loaded.Inputs().size(), 1024u);
        // Slot 5 was written, but the version-14 reader skips the inputs, so the slot stays null.
        EXPECT_EQ(loaded.Inputs()[5], nullptr);
    }
    // 15: no job; the controller settings are written and skipped on reading.
    {
        CDaventorDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(Save(doc, "v15.klw", 15).string()));
        EXPECT_EQ(loaded.m_job, "");
        ASSERT_NE(loaded.Inputs()[5], nullptr);
        EXPECT_EQ(loaded.ScheduleEvents().size(), 1u);
        // Controller ports and tie-lines are absent at 15, and the controller settings are
        // skipped, so present stays 0.
        EXPECT_TRUE(loaded.ScPorts().empty());
        EXPECT_EQ(loaded.m_controllerSettings.present, 0);
        EXPECT_TRUE(loaded.TieLines().empty());
    }
    // 16 to 30: tie-lines, users from 18, salvo to fire from 24, route mappings from 26 with their level
    // numbers converted up to 30.
    for (int v = 16; v <= 31; ++v) {
        CDaventorDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(Save(doc, "v" + std::to_string(v) + ".klw", v).string())) << v;
        EXPECT_EQ(loaded.TieLines().size(), 1u) << v;
        EXPECT_EQ(loaded.ScPorts().size(), 1u) << v;
        // The controller word is read only from version 29.
        EXPECT_EQ(loaded.m_controllerSettings.word, v > 28 ? 77u : 0u) << v;
        EXPECT_EQ(loaded.ScUsers().size(), v > 17 ? 1u : 0u) << v;
        EXPECT_EQ(loaded.GetSalvoToFire(), v > 23 ? 3 : 0) << v;
        if (v > 25) {
            ASSERT_EQ(loaded.RouteMappings().size(), 1u) << v;
            // Up to version 30 the stored level 4 is read as a bit, 1 << 4 = 16; from 31 it is
            // kept as 4.
            EXPECT_EQ(loaded.RouteMappings()[0]->m_level, v <= 30 ? 1 << 4 : 4) << v;
        } else {
            EXPECT_TRUE(loaded.RouteMappings().empty()) << v;
        }
        // None of these versions reads back the Kry flag that Fill set.
        EXPECT_EQ(loaded.GetKrySystemFlag(), 0) << v;
    }
}

// Version 26 by hand: every array empty but one route mapping whose level word is 3.
TEST_F(KlwFile, HandBuiltVersion26RouteMappingConvertsItsLevel)
{
    fw::Archive ar;
    // The fields follow the order the version-26 reader expects; one extra or missing word would
    // shift everything after it.
    ar.WriteWord(26);
    for (int i = 0; i < 5; ++i)
        ar.WriteString(""); // four texts and the job
    ar.WriteFloat(10.0f);
    ar.WriteWord(1);
    for (int i = 0; i < 12; ++i)
        ar.WriteCount(0); // frames .. panels, interfaces, salvos, mappings, tables, inputs, events, tie-lines
    ar.WriteDword(0);     // no controller settings
    ar.WriteDword(0);     // users
    ar.WriteCount(0);
    ar.WriteDword(0); // salvo to fire
    ar.WriteCount(1);
    // 0xFFFF announces a new class. It is followed by schema word 1, the name length 4 and the
    // class name, then the object's own fields.
    ar.WriteWord(0xFFFF);
    ar.WriteWord(1);
    ar.WriteWord(4);
    ar.WriteBytes("CXpt", 4);
    // Level 3 is stored here and comes back as 1 << 3 = 8, because version 26 is within the
    // conversion range.
    ar.WriteWord(3);
    ar.WriteWord(0);
    ar.WriteWord(0);
    ar.WriteString("route");
    ar.WriteCount(0);
    ar.WriteDword(0xDEADBEEF); // trailing bytes are ignored

    CDaventorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("v26.klw", ar.Bytes()).string()));
    ASSERT_EQ(doc.RouteMappings().size(), 1u);
    EXPECT_EQ(doc.RouteMappings()[0]->m_level, 8);
    EXPECT_EQ(doc.RouteMappings()[0]->m_description, "route");
    // Empty level and table arrays in the file still leave the 8 default levels and 3 data tables
    // of a new document.
    EXPECT_EQ(doc.Levels().size(), 8u);
    EXPECT_EQ(doc.DataTables().size(), 3u);
}

TEST_F(KlwFile, Version54IsRefusedAndThePreviousDocumentKept)
{
    CDaventorDoc doc;
    OpenPrevious(doc);
    doc.SetRouterVersion(10.0f);
    fw::Archive ar;
    ar.WriteWord(54);
    ar.WriteString("Newer");
    const auto path = Write("v54.klw", ar.Bytes());
    prompts.Expect("Version 54 of KLW file is not supported by this\nversion of Daventor\n" + path.string() +
                   ": not a KLW document, or one written by a later version of Daventor");
    // A refused version fails the open and keeps the document and file opened before.
    EXPECT_FALSE(doc.OnOpenDocument(path.string()));
    ExpectPreviousKept(doc);
}

// Where a file breaks decides the message; none of them harms the open document or its file.
TEST_F(KlwFile, TruncatedAndForeignFilesFailTheOpen)
{
    CDaventorDoc full;
    Fill(full);
    full.RemoveAllPanels(); // so that the panels array is empty and the test below can name its position
    full.SetKlwVersion(53);
    const std::vector<uint8_t> good = full.StoreToBytes();
    const std::string text = Bytes(good);
    // at() finds the first occurrence of a marker, so each marker must first appear where the test
    // means to break the file.
    auto at = [&](const std::string& what) {
        const size_t p = text.find(what);
        EXPECT_NE(p, std::string::npos) << what;
        return p;
    };

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // cut(n) keeps the first n bytes, so the read ends inside the array that holds the marker.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    // rename overwrites a class name with one of the same length, so every length in the file
    // stays valid and only the class lookup fails.
    auto rename = [&](const std::string& from, const std::string& to) {
        std::vector<uint8_t> b = good;
        std::copy(to.begin(), to.end(), b.begin() + static_cast<long>(at(from)));
        return b;
    };
    const size_t end = good.size();
    // Breaks in the texts, the sources, the scheduler and the level map report Unexpected file
    // format.; the others report the generic failure. The last three cases count back from the end
    // of the file into its closing fields.
    const Case cases[] = {
        {"empty", {}, "Unexpected file format."},
        {"in the texts", cut(5), "Unexpected file format."},
        {"in the frames", cut(at("Harrow")), kFailedOpen},
        {"in the levels", cut(at("VIDEO")), kFailedOpen},
        {"foreign level class", rename("CLevel", "CLevex"), kFailedOpen},
        {"in the sources", cut(at("CAM1")), "Unexpected file format."},
        {"foreign source class", rename("CSource", "CSourcX"), "Unexpected file format."},
        {"in the interfaces", cut(at("CParallelPort") + 4), kFailedOpen},
        {"foreign salvo class", rename("CSalvo", "CSalvX"), kFailedOpen},
        {"in the route mappings", cut(at("CXpt") + 200), kFailedOpen},
        {"at the Kry flag", cut(end - 16 - 16 - 2), kFailedOpen},
        {"in the scheduler", cut(end - 16 - 4), "Unexpected file format."},
        {"in the level map", cut(end - 1), "Unexpected file format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDaventorDoc doc;
        // Each case opens on top of a previously opened document, so the failed open has something
        // to leave alone.
        OpenPrevious(doc);
        const auto path = Write("broken.klw", c.bytes);
        prompts.ExpectContaining(std::string(c.message) + "\n" + path.string() +
                                 ": not a KLW document, or a damaged one");
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        ExpectPreviousKept(doc);
        // The load-failed flag is required only where the message is the generic one.
        EXPECT_TRUE(doc.GetLoadFailed() || std::string(c.message) != kFailedOpen);
    }

    // A schema other than 1 names the file.
    std::vector<uint8_t> schema = good;
    const size_t name = at("CSource");
    // The schema word sits ahead of the two-byte name length, four bytes before the class name.
    // Setting its low byte to 2 turns schema 1 into 2.
    schema[name - 4] = 2;
    CDaventorDoc doc;
    OpenPrevious(doc);
    const auto path = Write("schema.klw", schema);
    prompts.Expect(path.string() + " contains an incorrect schema.");
    EXPECT_FALSE(doc.OnOpenDocument(path.string()));
    ExpectPreviousKept(doc);
}

// File errors keep their texts and name the file and the system's reason on a line below.
TEST_F(KlwFile, FileErrorsNameTheFileAndTheReason)
{
    CDaventorDoc doc;
    Fill(doc);
    const auto nowhere = sandbox.Dir().Path() / "no such folder" / "site.klw";
    // Saving into a folder that does not exist fails, with the system's reason on the second line.
    prompts.Expect("Failed to save document.\n" + nowhere.string() + ": No such file or directory");
    EXPECT_FALSE(doc.SaveToPath(nowhere.string()));

    const auto missing = sandbox.Dir().Path() / "missing.klw";
    prompts.Expect("Failed to open document.\n" + missing.string() + ": No such file or directory");
    EXPECT_FALSE(doc.OnOpenDocument(missing.string()));

    // A text file: its first two bytes read as a version far above the last one.
    sandbox.Dir().Write("notes.txt", "Hello, this is no configuration.\n");
    const auto text = sandbox.Dir().Path() / "notes.txt";
    // 'H' (0x48) and 'e' (0x65), read as a little-endian word, give 0x6548 = 25928.
    prompts.Expect("Version 25928 of KLW file is not supported by this\nversion of Daventor\n" + text.string() +
                   ": not a KLW document, or one written by a later version of Daventor");
    EXPECT_FALSE(doc.OnOpenDocument(text.string()));
    EXPECT_EQ(doc.m_systemName, "Studio") << "the open document stays";
}

// A version-36 file without its Kry flag fails once; a second open of the same file skips the flag.
// Only the physical input slots may be empty. A null element in any other array refuses the file, and the
// open document stays exactly as it was.
TEST_F(KlwFile, NullElementOutsideTheInputSlotsRefusesTheFile)
{
    // Puts the null first, so the reader meets it at the first record of that array.
    auto nullFirst = [](auto& items) { items.insert(items.begin(), nullptr); };
    struct Case
    {
        const char* name;
        std::function<void(CDaventorDoc&)> empty;
        const char* message;
    };
    const Case cases[] = {
        {"frame", [&](CDaventorDoc& d) { nullFirst(d.Frames()); }, kFailedOpen},
        {"level", [&](CDaventorDoc& d) { nullFirst(d.Levels()); }, kFailedOpen},
        {"source", [&](CDaventorDoc& d) { nullFirst(d.Sources()); }, "Unexpected file format."},
        {"destination", [&](CDaventorDoc& d) { nullFirst(d.Destinations()); }, "Unexpected file format."},
        {"panel", [&](CDaventorDoc& d) { nullFirst(d.Panels()); }, kFailedOpen},
        {"special interface", [&](CDaventorDoc& d) { nullFirst(d.SpecialInterfaceList()); }, kFailedOpen},
        {"salvo", [&](CDaventorDoc& d) { nullFirst(d.Salvos()); }, kFailedOpen},
        {"crosspoint mapping", [&](CDaventorDoc& d) { nullFirst(d.CrosspointMappings()); }, kFailedOpen},
        {"data table", [&](CDaventorDoc& d) { nullFirst(d.DataTables()); }, kFailedOpen},
        {"schedule event", [&](CDaventorDoc& d) { nullFirst(d.ScheduleEvents()); }, kFailedOpen},
        {"tie-line", [&](CDaventorDoc& d) { nullFirst(d.TieLines()); }, kFailedOpen},
        {"controller port", [&](CDaventorDoc& d) { nullFirst(d.ScPorts()); }, kFailedOpen},
        {"user", [&](CDaventorDoc& d) { d.ScUsers().push_back(nullptr); }, kFailedOpen},
        {"route mapping", [&](CDaventorDoc& d) { nullFirst(d.RouteMappings()); }, kFailedOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDaventorDoc source;
        Fill(source);
        // The null goes into a full document, so every other array still holds its record and only
        // the null makes the file fail.
        c.empty(source);
        source.SetKlwVersion(53);
        const auto path = Write("null.klw", source.StoreToBytes());

        CDaventorDoc doc;
        OpenPrevious(doc);
        doc.AddFrame()->m_name = "Unsaved"; // the open document, not only its file, must survive
        doc.RebuildLevelFrameRefs();
        doc.SetModifiedFlag(false);
        // The stored bytes from before and after the failed open are compared. That covers every
        // array, not only the fields checked next.
        const std::vector<uint8_t> before = doc.StoreToBytes();
        prompts.ExpectContaining(c.message);
        EXPECT_FALSE(doc.OnOpenDocument(path.string()));
        EXPECT_EQ(doc.StoreToBytes(), before);
        ASSERT_EQ(doc.Frames().size(), 1u);
        EXPECT_EQ(doc.Frames()[0]->m_name, "Unsaved");
        ExpectPreviousKept(doc);
    }

    // The input slots keep their empty ones.
    CDaventorDoc source;
    Fill(source);
    CDaventorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Save(source, "inputs.klw").string()));
    // Slot 0 was never filled and reads back as null without the file being refused.
    EXPECT_EQ(doc.Inputs()[0], nullptr);
    EXPECT_NE(doc.Inputs()[5], nullptr);
}

// A file whose frames, panels or controller users array holds `count` copies of `record`, every other array
// empty: version 1 for frames and panels, 18 (the first with users) for users. A frame, a panel or a user takes
// a few dozen bytes there and kilobytes in memory.
enum class Many
{
    Frames,
    Panels,
    Users
};
std::vector<uint8_t> ManyRecordsFile(fw::Serializable& record, Many array, uint32_t count)
{
    const int version = array == Many::Users ? 18 : 1;
    // The record is serialized once, with the chosen version in its context, and the same field
    // bytes are repeated for every object.
    fw::ArchiveContext context;
    context.formatVersion = version;
    fw::Archive fields(context);
    record.Serialize(fields);
    const std::string name = record.ClassName();

    fw::Archive ar;
    ar.WriteWord(static_cast<uint16_t>(version));
    // The job string joins the header above version 16, and the word after the generation above
    // version 12.
    for (int i = 0; i < (version > 16 ? 5 : 4); ++i)
        ar.WriteString(""); // four texts and the job
    ar.WriteFloat(10.0f);
    if (version > 12) ar.WriteWord(1);
    auto objects = [&](bool these) {
        ar.WriteCount(these ? count : 0);
        for (uint32_t i = 0; these && i < count; ++i) {
            if (i == 0) {
                ar.WriteWord(0xFFFF); // the class, then the object
                ar.WriteWord(1);
                ar.WriteWord(static_cast<uint16_t>(name.size()));
                ar.WriteBytes(name.data(), name.size());
            } else {
                ar.WriteWord(0x8001); // another object of class 1
            }
            ar.WriteBytes(fields.Bytes().data(), fields.Bytes().size());
        }
    };
    // The arrays are written in file order. Only the chosen one gets count records; each of the
    // others is written as an empty count.
    objects(array == Many::Frames);
    for (int i = 0; i < 3; ++i)
        objects(false); // levels, sources, destinations
    objects(array == Many::Panels);
    if (version > 17) {
        for (int i = 0; i < 7; ++i)
            objects(false); // interfaces, salvos, mappings, tables, inputs, events, tie-lines
        ar.WriteDword(0);   // no controller settings
        // A dword holding the count comes before the users array, which then writes its own count
        // as well.
        ar.WriteDword(count);
        objects(array == Many::Users);
    }
    return ar.TakeBytes();
}

// A file cannot hold more frames or panels than a system has device addresses, nor more controller users than
// a controller has: the surplus is read and dropped, so a small file can never fill the memory.
TEST_F(KlwFile, RecordsBeyondWhatASystemHoldsAreDropped)
{
    CFrame frame;
    frame.m_name = "F";
    CPanel panel;
    panel.name = "P";
    CScUser user;
    user.m_name = "U";
    // Both counts are over the limit. Even 240 is beyond it, since each round expects exactly
    // kMaxDeviceAddresses frames and panels.
    const size_t addresses = CDaventorDoc::kMaxDeviceAddresses;
    for (uint32_t count : {20000u, 240u}) {
        SCOPED_TRACE(count);
        CDaventorDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write("frames.klw", ManyRecordsFile(frame, Many::Frames, count)).string()));
        ASSERT_EQ(doc.Frames().size(), addresses);
        // The last frame kept is a whole record, so dropping starts only after the limit is
        // reached.
        EXPECT_EQ(doc.Frames().back()->m_name, "F");
        EXPECT_EQ(doc.Levels().size(), 8u) << "the arrays after the frames are read in step";

        // Opening the panels file replaces the frames read before, so the Frames array is empty.
        ASSERT_TRUE(doc.OnOpenDocument(Write("panels.klw", ManyRecordsFile(panel, Many::Panels, count)).string()));
        EXPECT_TRUE(doc.Frames().empty());
        ASSERT_EQ(doc.Panels().size(), addresses);
        EXPECT_EQ(doc.Panels().back()->name, "P");

        ASSERT_TRUE(doc.OnOpenDocument(Write("users.klw", ManyRecordsFile(user, Many::Users, count)).string()));
        // Users are capped at kMaxScUsers, or fewer when the file holds fewer.
        ASSERT_EQ(doc.ScUsers().size(), std::min<size_t>(count, CDaventorDoc::kMaxScUsers));
        EXPECT_EQ(doc.ScUsers().back()->m_name, "U");
    }
}

TEST_F(KlwFile, Version36RetryAppliesToTheSameFileOnly)
{
    CDaventorDoc source;
    Fill(source);
    source.SetKlwVersion(36);
    std::vector<uint8_t> bytes = source.StoreToBytes();
    // Dropping the last four bytes removes the version-36 Kry flag at the end of the file.
    std::vector<uint8_t> withoutFlag(bytes.begin(), bytes.end() - 4);
    const auto broken = Write("broken36.klw", withoutFlag);
    const auto other = Write("other36.klw", bytes);

    CDaventorDoc doc;
    // The first failure shows the retry hint, then the generic failure, and arms the ignore-error
    // version with 36.
    prompts
        .Expect("Could not load KLW file (version 36).\nPlease try again 'File->Open' to try and load ignoring "
                "error.")
        .ExpectContaining(kFailedOpen);
    EXPECT_FALSE(doc.OnOpenDocument(broken.string()));
    EXPECT_EQ(doc.GetIgnoreErrorVersion(), 36);

    // Another file is read in full: its Kry flag is not skipped.
    ASSERT_TRUE(doc.OnOpenDocument(other.string()));
    EXPECT_EQ(doc.GetKrySystemFlag(), 1);
    EXPECT_FALSE(doc.IsModified());

    // The armed value belonged to the broken file; it was dropped by opening another one.
    prompts
        .Expect("Could not load KLW file (version 36).\nPlease try again 'File->Open' to try and load ignoring "
                "error.")
        .ExpectContaining(kFailedOpen);
    EXPECT_FALSE(doc.OnOpenDocument(broken.string()));
    prompts.Expect("Load success!\nFile should be re-saved!");
    // Only a repeat open of the same broken file, with 36 armed, skips the missing flag. It
    // succeeds, marks the document modified so it gets saved again, and disarms the version.
    ASSERT_TRUE(doc.OnOpenDocument(broken.string()));
    EXPECT_TRUE(doc.IsModified());
    // The skipped flag leaves the Kry system flag at 0.
    EXPECT_EQ(doc.GetKrySystemFlag(), 0);
    EXPECT_EQ(doc.GetIgnoreErrorVersion(), -1);
    // Records read before the missing flag, such as the salvo, are all present.
    EXPECT_EQ(doc.Salvos().size(), 1u);
}

// A version-34 file broken in its frames arms the Kry-less frame reader for itself only: another file with a Kry
// frame opened next is read in full.
TEST_F(KlwFile, Version34RetryDoesNotReachOtherFiles)
{
    CDaventorDoc source;
    Fill(source);
    CFrame* kry = source.AddFrame();
    kry->m_typeCode = 48;
    kry->m_name = "KryFrame";
    kry->m_kryMapMode = 7;
    kry->m_krySlots[0][3].m_cardType = 5;
    source.SetKlwVersion(34);
    const std::vector<uint8_t> bytes = source.StoreToBytes();
    const std::string text = Bytes(bytes);
    const auto broken =
        Write("broken34.klw", {bytes.begin(), bytes.begin() + static_cast<long>(text.find("KryFrame"))});
    const auto good = Write("good34.klw", bytes);
    const char* const message =
        "Could not load KLW file (version 34).\nPlease try again 'File->Open' to try and load ignoring error.";

    CDaventorDoc doc;
    prompts.Expect(message).ExpectContaining(kFailedOpen);
    EXPECT_FALSE(doc.OnOpenDocument(broken.string()));
    EXPECT_EQ(doc.GetIgnoreErrorVersion(), 34);

    // The good file opened next goes through the full frame reader, so its Kry map mode and slot
    // survive, and the armed version is cleared.
    ASSERT_TRUE(doc.OnOpenDocument(good.string()));
    ASSERT_EQ(doc.Frames().size(), 2u);
    EXPECT_EQ(doc.Frames()[1]->m_kryMapMode, 7);
    EXPECT_EQ(doc.Frames()[1]->m_krySlots[0][3].m_cardType, 5);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetIgnoreErrorVersion(), -1);

    // The broken file itself: armed again by its own failure, and still failing on the second open.
    prompts.Expect(message).ExpectContaining(kFailedOpen).Expect(message).ExpectContaining(kFailedOpen);
    EXPECT_FALSE(doc.OnOpenDocument(broken.string()));
    EXPECT_FALSE(doc.OnOpenDocument(broken.string()));
    EXPECT_EQ(doc.Frames()[1]->m_kryMapMode, 7) << "the open document is untouched";
}

TEST_F(KlwFile, Version32PanelFailureArmsTheOlderReaders)
{
    CDaventorDoc source;
    Fill(source);
    source.SetKlwVersion(32);
    std::vector<uint8_t> bytes = source.StoreToBytes();
    const std::string text = Bytes(bytes);
    // The file is cut before the panel's name, so the version-32 read breaks inside the panels.
    std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + static_cast<long>(text.find("Desk")));
    CDaventorDoc doc;
    OpenPrevious(doc);
    // The version message is the whole report: no second box follows it.
    prompts.Expect("Could not load KLW file (version 32).\nPlease try again 'File->Open' to try and load as older "
                   "KLW version.");
    EXPECT_FALSE(doc.OnOpenDocument(Write("v32.klw", broken).string()));
    // This failure arms a load-version override of 31 rather than an ignore-error version,
    // matching the message's offer to load as an older version.
    EXPECT_EQ(doc.GetLoadVersionOverride(), 31);
    ExpectPreviousKept(doc);
}

TEST_F(KlwFile, NewDocumentTakesTheProfileDefaults)
{
    // The system name and job defaults come from the Default section of the profile.
    sandbox.WriteProfile("[Default]\nSystem Name=Main Hall\nJob=42\n");
    CDaventorDoc doc;
    // A new document replaces the generation set here with 10.
    doc.SetRouterVersion(3.0f);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_systemName, "Main Hall");
    // The system version has no profile entry and takes 1.00.
    EXPECT_EQ(doc.m_systemVersion, "1.00");
    EXPECT_EQ(doc.m_job, "42");
    EXPECT_EQ(doc.GetRouterVersion(), 10.0f);
    EXPECT_EQ(doc.GetAdvancedFrameWord(), 1u);
    EXPECT_EQ(doc.Levels().size(), 8u);
    EXPECT_EQ(doc.DataTables().size(), 3u);
    EXPECT_EQ(doc.Inputs().size(), 1024u);
    EXPECT_EQ(doc.m_schedulerSettings.ProcessDelay, 160);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(KlwFile, OpenRemovesClassicPanels)
{
    CDaventorDoc source;
    source.OnNewDocument();
    // A panel of type 0 stays. Type 5 is removed after two prompts, and its address 0x10 becomes
    // free again.
    source.AddPanel()->typeCode = 0;
    CPanel* classic = source.AddPanel();
    classic->typeCode = 5;
    classic->address = 0x10;
    const auto path = Save(source, "panels.klw");

    CDaventorDoc doc;
    prompts
        .ExpectContaining("cannot be converted") // no conversion is installed in this test
        .ExpectContaining("Either the original config file contained old style panel configurations");
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    ASSERT_EQ(doc.Panels().size(), 1u);
    EXPECT_EQ(doc.Panels()[0]->typeCode, 0);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x10)) << "a removed panel claims no address";
}

// An LCD E-series panel in a file older than its block comes back in the old form: every panel goes.
TEST_F(KlwFile, OpenRemovesAllPanelsBesideAnOldEForm)
{
    CDaventorDoc source;
    source.OnNewDocument();
    source.AddPanel()->typeCode = 0;
    CPanel* lcd = source.AddPanel();
    lcd->typeCode = 24;
    lcd->address = 0x11;
    // Saved at version 28, older than the block that carries this LCD panel's newer form, so the
    // panel reads back in its old form.
    const auto path = Save(source, "olde.klw", 28);

    CDaventorDoc doc;
    prompts.Expect("Contains invalid TarnetE config - Please remove using old Daventor before opening in this "
                   "version!");
    // The open still succeeds after the prompt, but every panel is removed, the type-0 one too.
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    EXPECT_TRUE(doc.Panels().empty());
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x11));
}

TEST_F(KlwFile, SaveAsProposesTheTitleAndRemembersTheFolder)
{
    ScriptedFileChooser files;
    CDaventorDoc doc;
    doc.OnNewDocument();
    // An untitled document has no path, so each OnFileSave opens the chooser, and cancelling it
    // returns false.
    doc.SetModifiedFlag();

    struct Case
    {
        const char* title;
        const char* proposed;
    };
    // The proposed name is the title up to the first '#' or space, cut to eight characters.
    for (const Case c : {Case{"Studio#2", "Studio"}, Case{"ABCDEFGHIJKL", "ABCDEFGH"}, Case{"On Air", "On"}}) {
        doc.SetTitle(c.title);
        files.ExpectCancel();
        EXPECT_FALSE(doc.OnFileSave());
        EXPECT_EQ(files.Requests().back().initialName, c.proposed);
    }
    const fw::FileRequest request = files.Requests().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, "klw");
    EXPECT_EQ(request.filter, "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.initialFolder, sandbox.Home().string()); // no folder yet: the home folder

    const auto target = sandbox.Dir().File("sub/Studio.klw");
    std::filesystem::create_directories(target.parent_path());
    files.ExpectFile(target);
    // The chosen file becomes the document's path and title, the modified flag is cleared, and its
    // folder is stored under File Paths / Save File.
    EXPECT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(doc.GetPathName(), target.string());
    EXPECT_EQ(doc.GetTitle(), "Studio");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save File", ""), target.parent_path().string());

    // The remembered folder is offered next time and not replaced.
    files.ExpectFile(sandbox.Dir().File("Other.klw"));
    EXPECT_TRUE(doc.OnFileSaveAs());
    EXPECT_EQ(files.Requests().back().initialFolder, target.parent_path().string());
    EXPECT_EQ(fw::Profile::Default().GetString("File Paths", "Save File", ""), target.parent_path().string());
}

// Counts the host calls, so the test can see which document actions reach the menus, the buttons
// and the recent-file list.
struct RecordingHost : DocumentHost
{
    int menus = 0;
    int buttons = 0;
    std::vector<std::string> recent;
    void UpdateMenuStates(const MenuState&) override { ++menus; }
    void UpdateButtonStates() override { ++buttons; }
    void AddToRecentFileList(const std::string& p) override { recent.push_back(p); }
};

TEST_F(KlwFile, SaveToPathLeavesTheDocumentAlone)
{
    CDaventorDoc doc;
    Fill(doc);
    RecordingHost host;
    doc.SetHost(&host);
    const auto mine = Save(doc, "mine.klw");
    // SaveToPath adds no recent file. The open afterwards adds one and updates menus and buttons
    // once each.
    EXPECT_TRUE(host.recent.empty());
    ASSERT_TRUE(doc.OnOpenDocument(mine.string()));
    EXPECT_EQ(host.recent, std::vector<std::string>{mine.string()});
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(host.buttons, 1);
    doc.SetModifiedFlag();
    const auto copy = sandbox.Dir().File("config.klw");
    // Saving a copy keeps the open document's path, title and modified flag.
    ASSERT_TRUE(doc.SaveToPath(copy.string()));
    EXPECT_EQ(doc.GetPathName(), mine.string());
    EXPECT_EQ(doc.GetTitle(), "mine");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(host.recent.size(), 1u) << "a copy is no recent file";
}

TEST_F(KlwFile, FailedSaveKeepsWhatIsThere)
{
    CDaventorDoc doc;
    Fill(doc);
    // The target is a folder: nothing can be renamed over it, and the temporary file must not stay behind.
    const auto target = sandbox.Dir().File("site.klw");
    // Writing a file inside site.klw makes the save target a folder.
    sandbox.Dir().Write("site.klw/keep.txt", "kept");
    prompts.Expect("Failed to save document.\n" + target.string() + ": Is a directory");
    EXPECT_FALSE(doc.SaveToPath(target.string()));
    EXPECT_EQ(sandbox.Dir().Read("site.klw/keep.txt"), "kept");
    // Only the site.klw folder and the home folder remain, so no temporary file is left after the
    // failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.Dir().Path()), {}), 2); // and the home folder

    // A save over an existing file replaces it whole.
    const auto file = Save(doc, "real.klw");
    doc.m_systemName = "Changed";
    // Saving over an existing file succeeds, and the reopened file shows the new name.
    ASSERT_TRUE(doc.SaveToPath(file.string()));
    CDaventorDoc back;
    ASSERT_TRUE(back.OnOpenDocument(file.string()));
    EXPECT_EQ(back.m_systemName, "Changed");
}

TEST_F(KlwFile, SaveOfAFileThatCannotBeWrittenAsksForANewName)
{
    ScriptedFileChooser files;
    CDaventorDoc doc;
    Fill(doc);
    const auto path = Save(doc, "ro.klw");
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    ::chmod(path.c_str(), 0444);
    if (::access(path.c_str(), W_OK) == 0)
        std::filesystem::remove(path); // rights that ignore permissions: a vanished file asks the same way
    files.ExpectCancel();
    EXPECT_FALSE(doc.OnFileSave());
    EXPECT_EQ(files.Requests().size(), 1u);
    // The chooser proposes the full current path as the name.
    EXPECT_EQ(files.Requests()[0].initialName, path.string());
}

TEST_F(KlwFile, SaveModifiedAsks)
{
    ScriptedFileChooser files;
    CDaventorDoc doc;
    doc.OnNewDocument();
    // An unmodified document returns true without asking.
    EXPECT_TRUE(doc.SaveModified()) << "nothing to ask";
    doc.SetModifiedFlag();
    prompts.Expect("Save changes to Untitled?", fw::Answer::Cancel);
    // Cancel stops the pending action; No lets it go on without saving.
    EXPECT_FALSE(doc.SaveModified());
    prompts.Expect("Save changes to Untitled?", fw::Answer::No);
    EXPECT_TRUE(doc.SaveModified());
    prompts.Expect("Save changes to Untitled?", fw::Answer::Yes);
    files.ExpectCancel();
    EXPECT_FALSE(doc.SaveModified()) << "a cancelled save stops the pending action";
    const auto path = sandbox.Dir().File("x.klw");
    files.ExpectFile(path);
    prompts.Expect("Save changes to Untitled?", fw::Answer::Yes);
    // Yes with a chosen file saves, clears the modified flag and gives the document a path.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    // Once the document has a path, the prompt names that path instead of Untitled.
    prompts.Expect("Save changes to " + path.string() + "?", fw::Answer::Yes);
    EXPECT_TRUE(doc.SaveModified());
}

} // namespace
