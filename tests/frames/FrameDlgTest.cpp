/*
 * Tests CFrameDlg, the frame list over a CDaventorDoc, and the CFrameSheet page sets it builds for
 * each frame type. The dialog is given two callbacks: a chooser run on a CFrameList for New, and a
 * sheet runner that plays the user's session with the pages and returns OK or Cancel. New, Edit
 * and Copy build a sheet and run it. On OK the pages are committed to the frame, device addresses
 * are claimed and the list is resorted. On Cancel the document's stored bytes, its free address
 * table and its modified flag must match what they were before. Delete and Export act on the
 * selected line.
 */
#include "frames/FrameDlg.h"
#include "frames/FrameExport.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "util/tosk/ToskObject.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Snapshots which device addresses are free. Comparing two snapshots shows whether claims and
// releases were undone.
std::vector<bool> AddressTable(const CDaventorDoc& doc)
{
    std::vector<bool> free;
    for (int a = 0; a < CDaventorDoc::kMaxDeviceAddresses; ++a)
        free.push_back(doc.IsDeviceAddressFree(a));
    return free;
}

CFrameDlg::RunChooser Pick(const std::string& part)
{
    // Fills the list, then selects the line whose part matches. If no line matches, the selection
    // stays as OnInitDialog left it. The chooser always answers OK.
    return [part](CFrameList& list) {
        list.OnInitDialog();
        for (size_t i = 0; i < list.Lines().size(); ++i)
            if (list.Lines()[i].partNumber == part) list.OnSelChange(static_cast<int>(i));
        return true;
    };
}

// Shows every page (so each writes what it writes when left) and ends with OK or Cancel.
CFrameDlg::RunSheet VisitAll(bool ok, std::function<void(CFrameSheet&)> edit = {}, std::string* captions = nullptr)
{
    // Every page is opened before the edit so the edit sees loaded values. Every page is then
    // left, and a refusal from any page ends the session as Cancel. Captions are collected in page
    // order.
    return [=](CFrameSheet& sheet) {
        for (CFramePage* page : sheet.Pages()) {
            page->Open();
            if (captions) *captions += std::string(page->Caption()) + ";";
        }
        if (edit) edit(sheet);
        for (CFramePage* page : sheet.Pages())
            if (!page->OnKillActive()) return false;
        return ok;
    };
}

struct FrameDlgTest : ::testing::Test
{
    void SetUp() override
    {
        // The fixture holds three frames in insertion order: "Five" (type 59) at 0x05, the Dax
        // Harrow frame "Two" (type 57) at 0x02 with port 0 and device 0 filled, and "Dup" at 0x05
        // again. The modified flag is cleared so that each test sees only its own changes.
        sandbox.WriteProfile(frames_test::kCatalogue);
        frames_test::AddLevels(doc, 2);
        frames_test::AddFrame(doc, 59, 0x05, "Five");
        CFrame* dax = frames_test::AddFrame(doc, 57, 0x02, "Two", "DAX-SV-CTRL");
        dax->m_ludrinStorage.m_ports[0].m_interface = 17;
        dax->m_ludrinStorage.m_ports[0].m_protocol = 4;
        dax->m_ludrinStorage.m_devices[0] = LudrinDevice{0x05, 0, -1, {0, 0, 0, 0}, 4};
        frames_test::AddFrame(doc, 59, 0x05, "Dup");
        doc.SetModifiedFlag(false);
    }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(FrameDlgTest, ListIsSortedByAddressWithEqualAddressesInOrder)
{
    CFrameDlg dlg(doc, {}, {});
    dlg.OnInitDialog();
    // Lines sort by address ascending, and the two 0x05 frames keep their insertion order.
    ASSERT_EQ(dlg.Lines().size(), 3u);
    EXPECT_EQ(dlg.Lines()[0].frame->m_name, "Two");
    EXPECT_EQ(dlg.Lines()[1].frame->m_name, "Five");
    EXPECT_EQ(dlg.Lines()[2].frame->m_name, "Dup");
    EXPECT_EQ(dlg.CountText(), "3");
    EXPECT_EQ(dlg.Lines()[0].text, "DAX-SV-CTRL    \tTwo                 \t0x02");
    CFrame two;
    two.m_partNumber = "P";
    two.m_name = "N";
    two.m_linkAddress = 0x1A;
    two.m_secondLinkAddress = 0x1B;
    // The part is padded to 15 and the name to 20 before the addresses, so 15+1+20+1+9 gives 46
    // characters.
    EXPECT_EQ(CFrameDlg::FormatLine(two), "P              \tN                   \t0x1A,0x1B");
    // Long part numbers and names give way; the addresses stay whole.
    two.m_partNumber = "DAX-SV-CONTROLLER-EXTENDED";
    two.m_name = "Studio Two Main Router Frame";
    // The line is capped at 49 characters, and the name is cut to make room: 26+1+12+1+9 = 49.
    EXPECT_EQ(CFrameDlg::FormatLine(two), "DAX-SV-CONTROLLER-EXTENDED\tStudio Two M\t0x1A,0x1B");
    two.m_partNumber = std::string(255, 'P');
    const std::string line = CFrameDlg::FormatLine(two);
    EXPECT_EQ(line.substr(line.size() - 10), "\t0x1A,0x1B");
    EXPECT_EQ(line.size(), 49u);
}

TEST_F(FrameDlgTest, NewPhysicalRouterIsCommittedSortedAndClaimed)
{
    // Addresses 0 and 1 are claimed and 2 belongs to "Two", so the new frame takes 3, the lowest
    // free address.
    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(1);
    std::string captions;
    CFrameDlg dlg(doc, Pick("HR-SV-64"), VisitAll(true, {}, &captions));
    dlg.OnInitDialog();
    dlg.OnNew();
    // A physical router gets only the main page. Its type code, default name and 64-input first
    // division come from the chosen part.
    EXPECT_EQ(captions, "Main;");
    ASSERT_EQ(doc.Frames().size(), 4u);
    const CFrame& made = *doc.Frames().back();
    EXPECT_EQ(made.m_typeCode, 59);
    EXPECT_EQ(made.m_linkAddress, 3); // 2 is the Dax Harrow frame's
    EXPECT_EQ(made.m_name, "Router");
    EXPECT_EQ(made.m_divisions[0].m_lastInput, 64);
    EXPECT_FALSE(doc.IsDeviceAddressFree(3));
    EXPECT_EQ(dlg.Selection(), 1);
    EXPECT_EQ(dlg.Lines()[1].frame, &made);
    EXPECT_EQ(dlg.CountText(), "4");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FrameDlgTest, NewDaxHarrowShowsItsThreePagesWithResetTables)
{
    std::string captions;
    CFrameDlg dlg(doc, Pick("DAX-SV-CTRL"),
                  VisitAll(
                      true,
                      [](CFrameSheet& sheet) {
                          // The port table on a new frame's sheet starts empty, even though the
                          // existing Dax Harrow frame has port 0 filled.
                          EXPECT_EQ(sheet.m_ports.UsedCount(), 0);
                          EXPECT_EQ(sheet.Caption(), "New Frame");
                      },
                      &captions));
    dlg.OnInitDialog();
    dlg.OnNew();
    EXPECT_EQ(captions, "Main;Port Setup;Device Binding;");
    EXPECT_EQ(doc.Frames().back()->m_typeCode, 57);
    EXPECT_EQ(doc.Frames().back()->m_name, "Harrow");
}

TEST_F(FrameDlgTest, EveryCancelledNewLeavesTheDocumentAsItWas)
{
    const auto bytes = doc.StoreToBytes();
    const auto table = AddressTable(doc);
    // The four ways a New can end without a frame: the chooser is cancelled, an unknown part gives
    // type -1, or the sheet is cancelled after its pages wrote, for each page set.
    const std::vector<std::pair<CFrameDlg::RunChooser, CFrameDlg::RunSheet>> roads = {
        {[](CFrameList&) { return false; }, VisitAll(true)}, // chooser cancelled
        {[](CFrameList& list) {
             list.m_selectedPartNumber = "NO-SUCH-TYPE"; // no section: type -1
             return true;
         },
         VisitAll(true)},
        {Pick("HR-SV-64"), VisitAll(false)}, // sheet cancelled after the pages wrote
        {Pick("DAX-SV-CTRL"), VisitAll(false)},
    };
    for (const auto& [chooser, sheet] : roads) {
        CFrameDlg dlg(doc, chooser, sheet);
        dlg.OnInitDialog();
        dlg.OnNew();
        EXPECT_EQ(doc.Frames().size(), 3u);
        EXPECT_EQ(dlg.Lines().size(), 3u);
        EXPECT_EQ(doc.StoreToBytes(), bytes);
        EXPECT_EQ(AddressTable(doc), table);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(FrameDlgTest, CancelledEditRestoresFrameAndAddressesByteForByte)
{
    const auto bytes = doc.StoreToBytes();
    const auto table = AddressTable(doc);
    for (int line : {0, 1}) {
        CFrameDlg dlg(doc, {}, VisitAll(false, [](CFrameSheet& sheet) {
                          // Every kind of change the pages can make before Cancel.
                          sheet.m_physicalRouter.m_name = "Changed";
                          sheet.m_physicalRouter.m_address = 0x40;
                          sheet.m_helmorRouter.m_name = "Changed";
                          sheet.m_ports.Select(0);
                          sheet.m_ports.OnRemove();
                          sheet.m_devices.Select(0);
                          sheet.m_devices.OnRemove();
                      }));
        dlg.OnInitDialog();
        dlg.Select(line);
        dlg.OnEdit();
        EXPECT_EQ(doc.StoreToBytes(), bytes) << line;
        EXPECT_EQ(AddressTable(doc), table) << line;
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(FrameDlgTest, EditDaxHarrowUsesIdentityPageAndStoresTablesOnOk)
{
    std::string captions;
    CFrameDlg dlg(doc, {},
                  VisitAll(
                      true,
                      [](CFrameSheet& sheet) {
                          EXPECT_EQ(sheet.Caption(), "Edit Frame");
                          sheet.m_helmorRouter.m_address = 0x30;
                          sheet.m_ports.Select(0);
                          sheet.m_ports.OnRemove();
                      },
                      &captions));
    dlg.OnInitDialog();
    dlg.Select(0);
    dlg.OnEdit();
    EXPECT_EQ(captions, "Main;Port Setup;Device Binding;");
    CFrame* dax = dlg.Lines()[2].frame; // moved to its new sorted place, after the two 0x05 frames
    EXPECT_EQ(dax->m_name, "Two");
    EXPECT_EQ(dlg.Selection(), 2);
    EXPECT_EQ(dlg.Count(), 3);
    EXPECT_EQ(dax->m_linkAddress, 0x30);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x02));
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x30));
    // Removing port 0 clears its interface, while the device table keeps what it held.
    EXPECT_EQ(dax->m_ludrinStorage.m_ports[0].m_interface, 0);
    EXPECT_EQ(dax->m_ludrinStorage.m_devices[0].m_deviceAddress, 0x05);
    EXPECT_TRUE(doc.IsModified());
}

// The pages each frame type gets. The form's double-click and the list's Edit build the same sheet, except that
// the double-click gives a Dax Harrow frame the whole router page (splits, levels, sizes) where Edit gives it the
// identity page.
TEST_F(FrameDlgTest, EditSheetsCarryThePagesOfTheFrameType)
{
    using Pages = std::function<std::vector<CFramePage*>(CFrameSheet&)>;
    // The expected pages are built from the sheet under test because they are its members,
    // compared by address.
    struct Case
    {
        int type;
        const char* part;
        Pages formPages;
    };
    const Case cases[] = {
        {59, "HR-SV-64", [](CFrameSheet& s) { return std::vector<CFramePage*>{&s.m_physicalRouter}; }},
        {57, "DAX-SV-CTRL",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_daxHarrowRouter, &s.m_ports, &s.m_devices};
         }},
        {1, "PLAIN",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties, &s.m_data};
         }},
        {47, "VELTO",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties, &s.m_velEthernet, &s.m_veltoAudio};
         }},
        {48, "KRY",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_kry, &s.m_krySlot, &s.m_kryCroltLumo};
         }},
        {49, "NO-DATA",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties};
         }},
        {1, "3rd Party Port Router", [](CFrameSheet& s) { return std::vector<CFramePage*>{&s.m_legacyMain}; }},
        {1, "Non-Helmor Router",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties};
         }},
        {60, "OMB",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties, &s.m_ombGeneral, &s.m_ombSlots,
                                             &s.m_data};
         }},
        {58, "VELTO-FC",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain,     &s.m_properties, &s.m_velFcSetup,
                                             &s.m_velFcReference, &s.m_velFcAudio, &s.m_data};
         }},
        {1, "SV-ADDA-8",
         [](CFrameSheet& s) {
             return std::vector<CFramePage*>{&s.m_legacyMain, &s.m_properties, &s.m_data, &s.m_adda};
         }},
    };
    // Each case uses 0x40 and then releases it and removes the frame, so the next case can claim
    // it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        CFrame* frame = frames_test::AddFrame(doc, c.type, 0x40, "X", c.part);
        CFrameSheet form(&doc, "Edit Frame");
        form.BuildFormEdit(frame);
        EXPECT_EQ(form.Pages(), c.formPages(form));
        // A form edit marks the Dax router page as belonging to an existing frame.
        EXPECT_EQ(form.m_daxHarrowRouter.m_newFrame, 0);

        CFrameSheet list(&doc, "Edit Frame");
        list.Build(frame, false);
        std::vector<CFramePage*> expected = c.formPages(list);
        // Only for type 57 does the list's Edit put the identity page in place of the first page.
        if (c.type == 57) expected[0] = &list.m_helmorRouter;
        EXPECT_EQ(list.Pages(), expected);
        doc.ReleaseDeviceAddress(0x40);
        doc.RemoveFrame(frame);
    }

    // With the document's advanced frame word set the main page is the advanced one.
    doc.SetAdvancedFrameWord(1);
    CFrame* frame = frames_test::AddFrame(doc, 1, 0x40, "X", "PLAIN");
    CFrameSheet form(&doc, "Edit Frame");
    form.BuildFormEdit(frame);
    ASSERT_FALSE(form.Pages().empty());
    EXPECT_EQ(form.Pages()[0], &form.m_advancedMain);
}

// The form's double-click on a Dax Harrow frame edits its splits: they reach the frame after OK.
TEST_F(FrameDlgTest, FormEditOfDaxHarrowStoresTheRouterPage)
{
    // Index 1 in insertion order is "Two". Its address is released before the build, and the last
    // check shows the commit claims it again.
    CFrame* dax = doc.Frames()[1].get();
    dax->m_inputCount = 256;
    dax->m_outputCount = 256;
    CFrameSheet sheet(&doc, "Edit Frame");
    doc.ReleaseDeviceAddress(dax->m_linkAddress);
    sheet.BuildFormEdit(dax);
    for (CFramePage* page : sheet.Pages())
        page->Open();
    EXPECT_EQ(sheet.m_daxHarrowRouter.m_name, "Two") << "an existing frame keeps its name";
    // With 256 inputs, one more split gives two divisions of 128, so the second starts at input
    // 129.
    sheet.m_daxHarrowRouter.OnSplitCountChanged(1);
    for (CFramePage* page : sheet.Pages())
        ASSERT_TRUE(page->OnKillActive());
    sheet.CommitPages();
    EXPECT_EQ(dax->m_divisionCount, 2);
    EXPECT_EQ(dax->m_divisions[1].m_firstInput, 129);
    EXPECT_EQ(dax->m_name, "Two");
    EXPECT_EQ(dax->m_ludrinStorage.m_ports[0].m_interface, 17) << "the port and device pages stored what they held";
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x02));
}

TEST_F(FrameDlgTest, EditOfATypeWithoutPagesKeepsItsAddressesClaimed)
{
    CFrame* velto = frames_test::AddFrame(doc, 47, 0x10, "Velto", "VEL");
    velto->m_secondLinkAddress = 0x11;
    doc.ClaimDeviceAddress(0x11);
    CFrameDlg dlg(doc, {}, [](CFrameSheet& sheet) { return sheet.Pages().empty(); });
    dlg.OnInitDialog();
    dlg.Select(3);
    dlg.OnEdit();
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x10));
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x11));
}

TEST_F(FrameDlgTest, CopyTakesFreeAddressesAndCancelKeepsTheCopy)
{
    doc.ClaimDeviceAddress(0);
    // The runner cancels, yet the copy stays, and its name and port table match the original.
    CFrameDlg dlg(doc, {}, VisitAll(false));
    dlg.OnInitDialog();
    dlg.Select(0); // the Dax Harrow frame
    dlg.OnCopy();
    ASSERT_EQ(doc.Frames().size(), 4u);
    const CFrame& copy = *doc.Frames().back();
    // Address 0 is claimed, so the copy of "Two" takes 1, the lowest free address.
    EXPECT_EQ(copy.m_linkAddress, 1);
    EXPECT_EQ(copy.m_name, "Two");
    EXPECT_EQ(copy.m_ludrinStorage.m_ports, doc.Frames()[1]->m_ludrinStorage.m_ports);
    EXPECT_FALSE(doc.IsDeviceAddressFree(1));
    EXPECT_EQ(dlg.Count(), 4);
    EXPECT_TRUE(doc.IsModified());

    // A two-address frame's copy gets two different free addresses.
    CFrame* twin = frames_test::AddFrame(doc, 47, 0x10, "Twin", "VEL");
    twin->m_secondLinkAddress = 0x11;
    doc.ClaimDeviceAddress(0x11);
    CFrameDlg again(doc, {}, VisitAll(false));
    again.OnInitDialog();
    again.Select(4);
    ASSERT_EQ(again.Lines()[4].frame, twin);
    again.OnCopy();
    const CFrame& second = *doc.Frames().back();
    // With 0, 1, 2, 5, 0x10 and 0x11 taken, the two free addresses found are 3 and 4.
    EXPECT_EQ(second.m_linkAddress, 3);
    EXPECT_EQ(second.m_secondLinkAddress, 4);
}

// The copy's division references go with it: the file is saved as it was before the copy, also when the level
// entries that no reference uses carry frame indexes of their own (the one the copy takes for a while among them).
TEST_F(FrameDlgTest, ACopyCancelledAndDeletedLeavesTheDocumentAsItWas)
{
    for (const bool unusedIndexes : {false, true}) {
        SCOPED_TRACE(unusedIndexes ? "unused entries with frame indexes" : "unused entries without");
        // Entries from m_refCount up to kMaxRefs are unused and get 37+i, so entry 3 holds 40. The
        // document is saved and reopened so that the comparison starts from loaded bytes.
        doc.RebuildLevelFrameRefs();
        for (const auto& level : doc.Levels())
            for (int i = level->m_refCount; i < CLevel::kMaxRefs; ++i)
                level->m_refs[static_cast<size_t>(i)].frameIndex = unusedIndexes ? 37 + i : 0;
        const std::string path = sandbox.Dir().File("levels.klw").string();
        ASSERT_TRUE(doc.SaveToPath(path));
        CDaventorDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path));
        ASSERT_EQ(opened.GetLevel(0)->m_refs[3].frameIndex, unusedIndexes ? 40 : 0);
        const std::vector<uint8_t> before = opened.StoreToBytes();

        CFrameDlg dlg(opened, {}, VisitAll(false));
        dlg.OnInitDialog();
        dlg.Select(1);
        dlg.OnCopy();
        ASSERT_EQ(opened.Frames().size(), 4u);
        ASSERT_EQ(opened.GetLevel(0)->m_refCount, 4);
        // The copy becomes the fourth frame and takes unused entry 3, index 3. Deleting it must
        // put back 40 or 0.
        EXPECT_EQ(opened.GetLevel(0)->m_refs[3].frameIndex, 3) << "the copy's reference";
        dlg.OnDelete();
        ASSERT_EQ(opened.Frames().size(), 3u);
        EXPECT_EQ(opened.GetLevel(0)->m_refs[3].frameIndex, unusedIndexes ? 40 : 0);
        EXPECT_TRUE(opened.StoreToBytes() == before);
    }
}

TEST_F(FrameDlgTest, DeleteReleasesAddressesAndMovesSelection)
{
    CFrameDlg dlg(doc, {}, {});
    dlg.OnInitDialog();
    dlg.Select(2);
    dlg.OnDelete();
    // Deleting the last line moves the selection to the line before it.
    EXPECT_EQ(dlg.Selection(), 1);
    EXPECT_EQ(dlg.CountText(), "2");
    dlg.Select(0);
    dlg.OnDelete();
    // "Dup" is already gone, so this frees 0x02. 0x05 is freed only once "Five" is deleted as
    // well.
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x02));
    dlg.OnDelete();
    EXPECT_EQ(dlg.Selection(), -1);
    EXPECT_EQ(dlg.CountText(), "0");
    EXPECT_TRUE(doc.Frames().empty());
    EXPECT_TRUE(doc.IsDeviceAddressFree(0x05));
    dlg.OnDelete(); // nothing selected: nothing happens
}

TEST_F(FrameDlgTest, NewType47GetsTheDefaultStandardLine)
{
    // A type-47 part listed nowhere in the chooser still becomes a frame when chosen.
    sandbox.WriteProfile("[VEL-47]\nType=47\n");
    CFrameDlg dlg(
        doc,
        [](CFrameList& list) {
            list.m_selectedPartNumber = "VEL-47";
            return true;
        },
        [](CFrameSheet&) { return true; });
    dlg.OnInitDialog();
    dlg.OnNew();
    ASSERT_EQ(doc.Frames().size(), 4u);
    const CFrame& made = *doc.Frames().back();
    EXPECT_EQ(made.m_optionLines.count, 1);
    EXPECT_EQ(made.m_optionLines.lines[0], "DefaultStandard=16");
}

TEST_F(FrameDlgTest, OkRefusesACountOfThreeCharacters)
{
    // 97 more frames make 100, and the count text "100" has three characters, so OnOK refuses.
    for (int i = 0; i < 97; ++i)
        doc.AddFrame()->m_linkAddress = -1;
    CFrameDlg dlg(doc, {}, {});
    dlg.OnInitDialog();
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Enter no more than 2 characters.");
    EXPECT_FALSE(dlg.OnOK());
}

TEST_F(FrameDlgTest, ExportWritesTheFamilyTreeOrReportsWhyNot)
{
    CFrame* kry = frames_test::AddFrame(doc, 48, 0x40, "Kry", "KRY-ROUTER");
    CFrame* velto = frames_test::AddFrame(doc, 58, 0x41, "VeltoFc", "VELTO-FC");
    CFrameDlg dlg(doc, {}, {});
    dlg.m_programVersion = "2.5";
    dlg.OnInitDialog();
    daventor_test::ScriptedPrompter prompts;
    daventor_test::ScriptedFileChooser files;

    dlg.Select(0);
    prompts.Expect("Export not supported");
    dlg.OnExport();

    dlg.Select(3);
    ASSERT_EQ(dlg.Lines()[3].frame, kry);
    files.ExpectCancel();
    dlg.OnExport(); // cancelled: nothing written, nothing said

    // The export must leave the document's stored bytes unchanged. The file starts with the fixed
    // header and carries the version and system name set above.
    const auto path = sandbox.Dir().Path() / "out.tosk";
    files.ExpectFile(path);
    doc.m_systemName = "Studio";
    const auto bytes = doc.StoreToBytes();
    dlg.OnExport();
    EXPECT_EQ(files.Requests().back().initialName, "FrameConfig");
    EXPECT_EQ(files.Requests().back().filter, "Tosk Files (*.tosk)|*.tosk||");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    EXPECT_EQ(file.rfind("################# DUMMY ###################\r\nobj Configsettings() {\r\n", 0), 0u) << file;
    EXPECT_NE(file.find("fromDaventor = \"2.5\""), std::string::npos);
    EXPECT_NE(file.find("systemName = \"Studio\""), std::string::npos);
    EXPECT_NE(file.find("\t\tobj KRY() {"), std::string::npos);
    EXPECT_NE(file.find("KnownLevels"), std::string::npos);
    EXPECT_EQ(doc.StoreToBytes(), bytes);

    // A storage the family's writer refuses (a slot with more channels than a card has) writes nothing.
    velto->m_veltoStorage.m_inputSlots[0].m_count = 129;
    dlg.Select(4);
    files.ExpectFile(sandbox.Dir().Path() / "velto.tosk");
    prompts.Expect("Error generating VELTOFC TOSK");
    dlg.OnExport();
    EXPECT_FALSE(std::filesystem::exists(sandbox.Dir().Path() / "velto.tosk"));

    // An Omb router writes its frame controller's tree with the system controllers and route map.
    CFrame* omb = frames_test::AddFrame(doc, 60, 0x42, "Omb", "OMB-ROUTER");
    CFrameDlg withOmb(doc, {}, {});
    withOmb.m_programVersion = "2.5";
    withOmb.OnInitDialog();
    int line = -1;
    for (size_t i = 0; i < withOmb.Lines().size(); ++i)
        if (withOmb.Lines()[i].frame == omb) line = static_cast<int>(i);
    ASSERT_GE(line, 0);
    withOmb.Select(line);
    const auto ombPath = sandbox.Dir().Path() / "omb.tosk";
    files.ExpectFile(ombPath);
    // The route map check makes mode 9 a refusal, after which no file exists at the chosen path.
    const auto before = doc.StoreToBytes();
    withOmb.OnExport();
    EXPECT_EQ(files.Requests().back().initialName, "OmbConfig");
    std::ifstream ombIn(ombPath, std::ios::binary);
    std::stringstream ombText;
    ombText << ombIn.rdbuf();
    EXPECT_NE(ombText.str().find("OMB"), std::string::npos) << ombText.str().substr(0, 400);
    EXPECT_EQ(doc.StoreToBytes(), before);
    omb->m_kryMapMode = 9; // no route map type: refused, nothing written
    files.ExpectFile(sandbox.Dir().Path() / "omb2.tosk");
    prompts.Expect("Error generating OMB TOSK");
    withOmb.OnExport();
    EXPECT_FALSE(std::filesystem::exists(sandbox.Dir().Path() / "omb2.tosk"));
}

} // namespace
