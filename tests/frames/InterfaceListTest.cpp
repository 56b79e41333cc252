/*
 * Tests the special-interface list dialog against a catalogue profile written into a sandbox.
 * OnInitDialog fills the available list from the "Special Interfaces" section. New, Edit, Copy,
 * Delete and Export then act on the document's special-interface records and its table of claimed
 * device addresses. The fixture puts runner lambdas in place of the real windows: they log the
 * sheet caption, the page captions and any own-window call, and return the shared answer, where
 * true stands for OK and false for Cancel. By default each sheet runs ShowAllPages so the pages
 * write back as the real sheet does; tests replace onSheet to script other user actions.
 */
#include "frames/InterfaceList.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Keys run from 0 to 12 with no gap, so all 13 are listed. NOPART has no section of its own, and
// UNKNOWN's part number differs from QUILLAN's only in case; New must refuse both. The sections
// that lack a description, Frame Use or Type show which defaults the dialog fills in.
const char* kCatalogue = "[Special Interfaces]\n"
                         "0=QUILLAN\n1=DREVIS\n2=HARNICK\n3=MORRENT\n4=GALDREN\n5=COSSEL\n6=COSSELOR\n"
                         "7=TREMMET\n8=BRINTEL\n9=BRINTELA\n10=BRINTELE\n11=UNKNOWN\n12=NOPART\n"
                         "[QUILLAN]\nPart Number=Quillan\nDescription=Serial panel\nFrame Use=61\nType=37\n"
                         "[DREVIS]\nPart Number=Drevis-MCS\nDescription=Drevis\nFrame Use=12\nType=36\n"
                         "[HARNICK]\nPart Number=Harnick\nDescription=Parallel\nFrame Use=7\nType=3\n"
                         "[MORRENT]\nPart Number=Morrent\n"
                         "[GALDREN]\nPart Number=Galdren\nDescription=Tally\nFrame Use=70\n"
                         "[COSSEL]\nPart Number=Cossel\nDescription=Expander\nFrame Use=18\n"
                         "[COSSELOR]\nPart Number=Cosselor\nDescription=Expander ports\n"
                         "[TREMMET]\nPart Number=Tremmet\nDescription=Dest status\n"
                         "[BRINTEL]\nPart Number=Brintel\nDescription=Controller\n"
                         "[BRINTELA]\nPart Number=BrintelA\nDescription=Controller A\n"
                         "[BRINTELE]\nPart Number=BrintelE\nDescription=Controller E\nFrame Use=99\n"
                         "[UNKNOWN]\nPart Number=quillan\nDescription=Wrong case\n";

struct InterfaceListTest : ::testing::Test
{
    void SetUp() override
    {
        // The profile must be written before any dialog exists, since OnInitDialog reads it.
        sandbox.WriteProfile(kCatalogue);
        // Every one of the kLevelCount levels is added, and only the first two are enabled.
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 2;
        }
        // Three sources and three destinations give the pages something to list.
        for (int i = 0; i < 3; ++i) {
            doc.AddSource()->m_name = "S" + std::to_string(i);
            doc.AddDestination()->m_name = "D" + std::to_string(i);
        }
        // Logs the caption of each sheet that is shown. pageCaptions is cleared here, so after a
        // run it holds only the pages of the last sheet. The script in onSheet then runs, and the
        // shared answer decides OK or Cancel.
        runners.sheet = [this](CInterfaceSheet& sheet) {
            captions.push_back(sheet.Caption());
            pageCaptions.clear();
            for (CFramePage* page : sheet.Pages())
                pageCaptions.push_back(page->Caption());
            if (onSheet) onSheet(sheet);
            return answer;
        };
        // Parallel port and tally records use windows of their own instead of a sheet. These
        // runners log the kind and the part number, plus " new" when the record is being created.
        runners.parallel = [this](CParallelPort& port, bool isNew) {
            ownWindows.push_back("parallel " + port.m_model + (isNew ? " new" : ""));
            return answer;
        };
        runners.tally = [this](CFrame& frame, bool isNew) {
            ownWindows.push_back("tally " + frame.m_partNumber + (isNew ? " new" : ""));
            return answer;
        };
    }

    // Every shown page is opened, left and (on OK) committed, as the sheet window does.
    static void ShowAllPages(CInterfaceSheet& sheet)
    {
        // Each page is opened before it is left, so Open loads the record first.
        for (CFramePage* page : sheet.Pages()) {
            page->Open();
            // On the panel's "Properties" page the user picks a parity.
            if (auto* properties = dynamic_cast<PanelPropertyInInterface*>(page)) properties->Inner().parity = 4;
            page->OnKillActive();
        }
    }

    // Returns the record New appended, or nullptr when the list did not grow. The list does not
    // grow when no record is made or when the sheet is cancelled.
    fw::Serializable* NewOf(CInterfaceDlg& dlg, int key)
    {
        dlg.SelectAvailable(key);
        const size_t before = doc.SpecialInterfaceList().size();
        dlg.OnNew();
        return doc.SpecialInterfaceList().size() > before ? doc.SpecialInterfaceList().back().get() : nullptr;
    }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    InterfaceRunners runners;
    // One answer is shared by all three runners and is read each time a window closes.
    bool answer = true;
    std::function<void(CInterfaceSheet&)> onSheet = ShowAllPages;
    std::vector<std::string> captions;
    std::vector<std::string> pageCaptions;
    std::vector<std::string> ownWindows;
};

// OnInitDialog reads the profile again on every call, so one dialog can be checked against several
// catalogues. A line's text is the key name, a tab and the description; MORRENT has no description
// and shows its name alone.
TEST_F(InterfaceListTest, AvailableListFollowsTheCatalogue)
{
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.AvailableLines().size(), 13u);
    EXPECT_EQ(dlg.AvailableLines()[0].text, "QUILLAN\tSerial panel");
    EXPECT_EQ(dlg.AvailableLines()[3].text, "MORRENT");
    EXPECT_EQ(dlg.Count(), 0);

    // A gap ends the list; no more than 100 types are listed.
    sandbox.WriteProfile("[Special Interfaces]\n0=A\n2=C\n");
    // Key 1 is missing, so reading stops after key 0 and C is never reached.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.AvailableLines().size(), 1u);
    std::string many = "[Special Interfaces]\n";
    for (int i = 0; i < 105; ++i)
        many += std::to_string(i) + "=T" + std::to_string(i) + "\n";
    sandbox.WriteProfile(many);
    // The 105 keys are cut to the first 100.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.AvailableLines().size(), 100u);
    sandbox.WriteProfile("");
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.AvailableLines().empty());
}

// Each case gives a catalogue key, the record kind New must make, and either the captions of its
// sheet's pages or the log line of its own window. An empty page list means the kind has no sheet.
TEST_F(InterfaceListTest, NewBuildsTheKindsRecordAndPagesFromThePartNumber)
{
    struct Case
    {
        int key;
        InterfaceRecordKind kind;
        std::vector<std::string> pages; // empty: a window of its own
        std::string ownWindow;
    };
    // The kind alone does not fix the pages. Quillan and Drevis are both panels, but only Quillan
    // gets "Properties". Brintel and BrintelA share their pages, while BrintelE gets different
    // ones.
    const std::vector<Case> cases = {
        {0, InterfaceRecordKind::Panel, {"Name & Address", "Properties"}, ""},
        {1, InterfaceRecordKind::Panel, {"Name & Address"}, ""},
        {2, InterfaceRecordKind::ParallelPort, {}, "parallel Harnick new"},
        {3, InterfaceRecordKind::Frame, {"Main", "Properties"}, ""},
        {4, InterfaceRecordKind::Frame, {}, "tally Galdren new"},
        {5, InterfaceRecordKind::Frame, {"Main", "Properties", "Panel Data"}, ""},
        {6, InterfaceRecordKind::Frame, {"Cossel For Ordel"}, ""},
        {7, InterfaceRecordKind::Panel, {"Main Parameters", "Properties"}, ""},
        {8, InterfaceRecordKind::Frame, {"Brintel", "Properties", "Port Protocol Settings"}, ""},
        {9, InterfaceRecordKind::Frame, {"Brintel", "Properties", "Port Protocol Settings"}, ""},
        {10, InterfaceRecordKind::Frame, {"Brintel", "Port Setup", "Device Binding"}, ""},
    };
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    for (const Case& c : cases) {
        pageCaptions.clear();
        ownWindows.clear();
        fw::Serializable* record = NewOf(dlg, c.key);
        ASSERT_NE(record, nullptr) << c.key;
        EXPECT_EQ(RecordKindOf(record), c.kind) << c.key;
        EXPECT_EQ(pageCaptions, c.pages) << c.key;
        EXPECT_EQ(ownWindows, c.ownWindow.empty() ? std::vector<std::string>{} : std::vector{c.ownWindow}) << c.key;
        // Each new record's line becomes the selection, which is always the last line.
        EXPECT_EQ(dlg.Selection(), dlg.Count() - 1);
    }
    EXPECT_EQ(dlg.Count(), 11);
    // A caption is the part number, a blank and the description. Keys 2 and 4 open their own
    // windows and add no caption, so captions[2] comes from key 3 (Morrent).
    EXPECT_EQ(captions.front(), "Quillan Serial panel");
    EXPECT_EQ(captions[2], "Morrent "); // no description: the caption ends with a blank

    // Neither a missing part number nor one of another case makes a record.
    EXPECT_EQ(NewOf(dlg, 11), nullptr);
    EXPECT_EQ(NewOf(dlg, 12), nullptr);
    // New with no type chosen says so and makes nothing; so does New over an empty catalogue.
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Choose an interface type from \"Interfaces Available\".");
    // A selection of -1 stands for no type chosen.
    dlg.SelectAvailable(-1);
    dlg.OnNew();
    EXPECT_EQ(dlg.Count(), 11);
    // This profile has no "Special Interfaces" section; a fresh dialog reads it and lists nothing.
    sandbox.WriteProfile("[Options]\n");
    CInterfaceDlg empty(doc, runners);
    empty.OnInitDialog();
    // The message names the profile file the dialog read.
    prompts.Expect("The device catalogue lists no special interfaces.\nThe section \"Special Interfaces\" is missing "
                   "from " +
                   sandbox.ProfilePath().string() + ".");
    empty.OnNew();
    EXPECT_EQ(doc.SpecialInterfaceList().size(), 11u);
}

// Quillan's catalogue values 61 and 37 are not taken, while Drevis's 12 and 36 are kept as they
// stand. Among the frame records, Galdren (no Type given) ends with type code 10 and BrintelE with
// 99.
TEST_F(InterfaceListTest, NewTakesFrameUseAndTypeFromTheCatalogueWithinRange)
{
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    auto* quillan = dynamic_cast<CPanel*>(NewOf(dlg, 0));
    ASSERT_NE(quillan, nullptr);
    EXPECT_EQ(quillan->frameUse, 0);
    EXPECT_EQ(quillan->typeCode, 0);
    EXPECT_EQ(quillan->description, "Serial panel");
    EXPECT_EQ(quillan->parity, 4); // the panel properties page saved after OK
    auto* drevis = dynamic_cast<CPanel*>(NewOf(dlg, 1));
    EXPECT_EQ(drevis->frameUse, 12);
    EXPECT_EQ(drevis->typeCode, 36);
    // Drevis has no "Properties" page, so ShowAllPages never sets its parity.
    EXPECT_EQ(drevis->parity, 0);
    auto* harnick = dynamic_cast<CParallelPort*>(NewOf(dlg, 2));
    EXPECT_EQ(harnick->m_frameUse, 7);
    EXPECT_EQ(harnick->m_typeCode, 3);
    auto* morrent = dynamic_cast<CFrame*>(NewOf(dlg, 3));
    EXPECT_EQ(morrent->m_description, "");
    EXPECT_EQ(dynamic_cast<CFrame*>(NewOf(dlg, 4))->m_typeCode, 10);
    EXPECT_EQ(dynamic_cast<CFrame*>(NewOf(dlg, 10))->m_typeCode, 99);
}

// Addresses 0 and 16 are taken before any record exists. A cancelled New must claim nothing and
// leave the document unmodified. After OK, the Brintel frame takes 1, the lowest free address from
// 0. The panel and the parallel port search from 16 and take 17 and 18.
TEST_F(InterfaceListTest, NewProposesAddressesByKindAndClaimsOnlyAfterOk)
{
    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(16);
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();

    answer = false;
    EXPECT_EQ(NewOf(dlg, 8), nullptr);
    EXPECT_TRUE(doc.SpecialInterfaceList().empty());
    EXPECT_TRUE(doc.IsDeviceAddressFree(1));
    EXPECT_FALSE(doc.IsModified());

    answer = true;
    auto* brintel = dynamic_cast<CFrame*>(NewOf(dlg, 8));
    EXPECT_EQ(brintel->m_linkAddress, 1);
    EXPECT_FALSE(doc.IsDeviceAddressFree(1));
    auto* quillan = dynamic_cast<CPanel*>(NewOf(dlg, 0));
    EXPECT_EQ(quillan->address, 17);
    EXPECT_FALSE(doc.IsDeviceAddressFree(17));
    auto* harnick = dynamic_cast<CParallelPort*>(NewOf(dlg, 2));
    EXPECT_EQ(harnick->m_linkAddress, 18);
    EXPECT_FALSE(doc.IsDeviceAddressFree(18));
    EXPECT_TRUE(doc.IsModified());
    // The part number is padded to 15 characters and the empty name to 20, each followed by a tab.
    // The address is shown as two hex digits.
    EXPECT_EQ(dlg.Lines()[0].text, "Brintel        \t                    \t0x01");
}

TEST_F(InterfaceListTest, EditUndoesPageWritesOnCancelAndMovesTheClaimOnOk)
{
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    auto* brintel = dynamic_cast<CFrame*>(NewOf(dlg, 8));
    // Nothing else was claimed, so the first frame address 0 was free.
    ASSERT_EQ(brintel->m_linkAddress, 0);
    ASSERT_EQ(brintel->m_redundantPsu, 0);
    brintel->m_secondLinkAddress = 40; // as a file may hold it
    // The claim is made by hand so that the address table matches the record as if it had been
    // loaded.
    doc.ClaimDeviceAddress(40);
    doc.SetModifiedFlag(false);

    // Cancel: the properties page wrote when it was left; that is undone and the address stays claimed.
    answer = false;
    // The properties page writes to the record as soon as it is left. The Brintel page's new
    // address is set but that page is never left.
    onSheet = [](CInterfaceSheet& sheet) {
        for (CFramePage* page : sheet.Pages())
            page->Open();
        sheet.m_frameProperty.m_redundantPsu = 1;
        sheet.m_frameProperty.OnKillActive();
        sheet.m_brintel.m_address = 0x30;
    };
    dlg.Select(0);
    dlg.OnEdit();
    // After Cancel the record is rolled back to what it held before the sheet ran. Both claims
    // stay as they were, and the modified flag stays clear.
    EXPECT_EQ(brintel->m_redundantPsu, 0);
    EXPECT_EQ(brintel->m_linkAddress, 0);
    EXPECT_EQ(brintel->m_secondLinkAddress, 40);
    EXPECT_FALSE(doc.IsDeviceAddressFree(0));
    EXPECT_FALSE(doc.IsDeviceAddressFree(40));
    EXPECT_FALSE(doc.IsModified());

    // OK: the page accepted its own address while the sheet ran, then moved to a free one.
    answer = true;
    bool ownAddressAccepted = false;
    // The Brintel page is left while the record still holds address 0, which this record itself
    // claims. That is accepted, and only then is the address moved to 0x30.
    onSheet = [&](CInterfaceSheet& sheet) {
        ShowAllPages(sheet);
        ownAddressAccepted = sheet.m_brintel.OnKillActive();
        sheet.m_brintel.m_address = 0x30;
        sheet.m_brintel.m_name = "Renamed";
    };
    dlg.OnEdit();
    EXPECT_TRUE(ownAddressAccepted);
    // On OK the claim moves from 0 to 0x30, so 0 is free again.
    EXPECT_EQ(brintel->m_linkAddress, 0x30);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0));
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x30));
    // The page dropped the second address, so the table gives it up too.
    EXPECT_EQ(brintel->m_secondLinkAddress, -1);
    EXPECT_TRUE(doc.IsDeviceAddressFree(40));
    EXPECT_TRUE(doc.IsModified());
    // The new name is padded to 20 characters, as in the first line.
    EXPECT_EQ(dlg.Lines()[0].text.substr(0, 24), "Brintel        \tRenamed ");
    EXPECT_EQ(dlg.Count(), 1);
    EXPECT_EQ(dlg.Selection(), 0);
}

TEST_F(InterfaceListTest, EditReachesTheWindowOfTheRecordsKind)
{
    // These records are added directly rather than through New, so no window logs " new".
    auto tally = std::make_unique<CFrame>();
    tally->m_partNumber = "GaldrenA";
    auto quillan = std::make_unique<CPanel>();
    quillan->model = "QuillanA";
    quillan->address = 20;
    auto other = std::make_unique<CPanel>();
    other->model = "Morrent"; // a frame kind's part number on a panel record
    auto port = std::make_unique<CParallelPort>();
    port->m_model = "Anything";
    doc.AddSpecialInterface(std::move(tally));
    doc.AddSpecialInterface(std::move(quillan));
    doc.AddSpecialInterface(std::move(other));
    doc.AddSpecialInterface(std::move(port));

    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    for (int line = 0; line < 4; ++line) {
        dlg.Select(line);
        dlg.OnEdit();
    }
    // The tally window is chosen for GaldrenA and the parallel window for any parallel port model.
    // The QuillanA panel gets a sheet whose caption ends in a blank, since it has no description.
    // The panel carrying Morrent opens nothing.
    EXPECT_EQ(ownWindows, (std::vector<std::string>{"tally GaldrenA", "parallel Anything"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"QuillanA "}));
    EXPECT_FALSE(HasInterfaceEditWindow(*doc.SpecialInterfaceList()[2]));
}

// Frames search for a free address from 0 and panels from 16. Every field is copied except the
// address.
TEST_F(InterfaceListTest, CopyTakesTheLowestFreeAddressOfItsKind)
{
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    auto* brintel = dynamic_cast<CFrame*>(NewOf(dlg, 8));
    brintel->m_name = "Main";
    auto* quillan = dynamic_cast<CPanel*>(NewOf(dlg, 0));
    quillan->name = "Desk";
    quillan->keyValue[5] = 11;
    ASSERT_EQ(brintel->m_linkAddress, 0);
    ASSERT_EQ(quillan->address, 16);
    doc.SetModifiedFlag(false);

    dlg.Select(0);
    dlg.OnCopy();
    auto* frameCopy = dynamic_cast<CFrame*>(doc.SpecialInterfaceList().back().get());
    EXPECT_EQ(frameCopy->m_linkAddress, 1);
    EXPECT_EQ(frameCopy->m_name, "Main");
    EXPECT_EQ(dlg.Selection(), 2);
    EXPECT_TRUE(doc.IsModified());

    dlg.Select(1);
    dlg.OnCopy();
    auto* panelCopy = dynamic_cast<CPanel*>(doc.SpecialInterfaceList().back().get());
    EXPECT_EQ(panelCopy->address, 17);
    EXPECT_EQ(panelCopy->keyValue[5], 11);
    EXPECT_FALSE(doc.IsDeviceAddressFree(17));

    // None free from 16 on: the search wraps to 0.
    for (int a = 16; a < CDaventorDoc::kMaxDeviceAddresses; ++a)
        doc.ClaimDeviceAddress(a);
    dlg.Select(1);
    dlg.OnCopy();
    EXPECT_EQ(dynamic_cast<CPanel*>(doc.SpecialInterfaceList().back().get())->address, 2);
    EXPECT_EQ(dlg.Count(), 5);
}

// The panel takes 16 and the Brintel frame takes 0, with a second address of 40 claimed by hand.
TEST_F(InterfaceListTest, DeleteFreesBothAddressesAndSelectsTheNewLastLine)
{
    CInterfaceDlg dlg(doc, runners);
    dlg.OnInitDialog();
    NewOf(dlg, 0);
    auto* brintel = dynamic_cast<CFrame*>(NewOf(dlg, 8));
    brintel->m_secondLinkAddress = 40;
    doc.ClaimDeviceAddress(40);
    doc.SetModifiedFlag(false);

    dlg.Select(1);
    // Deleting the frame frees both of its addresses. The selection moves to the new last line, 0.
    dlg.OnDelete();
    EXPECT_EQ(doc.SpecialInterfaceList().size(), 1u);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0));
    EXPECT_TRUE(doc.IsDeviceAddressFree(40));
    EXPECT_EQ(dlg.Selection(), 0);
    EXPECT_EQ(dlg.CountText(), "1");
    EXPECT_TRUE(doc.IsModified());

    dlg.OnDelete();
    EXPECT_TRUE(doc.IsDeviceAddressFree(16));
    EXPECT_EQ(dlg.Selection(), -1);
    // Deleting the last record leaves a selection of -1, and a delete then does nothing.
    dlg.OnDelete(); // nothing selected: nothing happens
    EXPECT_EQ(dlg.Count(), 0);
}

TEST_F(InterfaceListTest, ExportOnlyForTheBrintelEController)
{
    std::vector<std::string> exported;
    // The third constructor argument is called with each frame that can be exported.
    CInterfaceDlg dlg(doc, runners, [&](CFrame& frame) { exported.push_back(frame.m_partNumber); });
    dlg.OnInitDialog();
    // BrintelE's type code is changed and the record is still exported.
    dynamic_cast<CFrame*>(NewOf(dlg, 10))->m_typeCode = 55;
    NewOf(dlg, 8);
    NewOf(dlg, 0);
    dlg.Select(0);
    dlg.OnExport();
    EXPECT_EQ(exported, (std::vector<std::string>{"BrintelE"}));

    daventor_test::ScriptedPrompter prompts;
    // Brintel and the Quillan panel each get the warning and the callback is not called.
    prompts.Expect("Export not supported on this frame type!").Expect("Export not supported on this frame type!");
    dlg.Select(1);
    dlg.OnExport();
    dlg.Select(2);
    dlg.OnExport();
    EXPECT_EQ(exported.size(), 1u);
}

TEST_F(InterfaceListTest, LinesShowAnAddressOfNoneAsAllOnes)
{
    CFrame frame;
    frame.m_partNumber = "Cossel";
    frame.m_name = "Exp";
    // The frame's default link address is shown as eight hex digits, all F.
    EXPECT_EQ(CInterfaceDlg::FormatLine(frame), "Cossel         \tExp                 \t0xFFFFFFFF");
    CInterfaceDlg dlg(doc, runners);
    CLevel notAnInterface;
    // A level is not an interface record, so AddInterfaceLine refuses it and returns -1.
    EXPECT_EQ(dlg.AddInterfaceLine(&notAnInterface, -1), -1);
    EXPECT_EQ(dlg.Count(), 0);
}

} // namespace
