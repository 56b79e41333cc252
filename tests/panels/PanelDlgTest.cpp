/*
 * Tests for the panel list dialog: how panels are ordered and formatted, the panel limit, and the
 * new, copy, delete and edit commands. The fixture builds each CPanelDlg over one document with
 * three callbacks in place of the real windows: a "New Panel" chooser, a property sheet runner and
 * a per-panel editor. Each callback records what it was shown (chooser labels, sheet caption,
 * edited panel names), so a test can check both the document and what the user would have seen.
 * The catalogue profile is written into the sandbox when the fixture is constructed, before any
 * test body runs.
 */
#include "panels/PanelDlg.h"

#include "PanelsTestSupport.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

// Fixture shared by every list test. Each test gets a fresh sandbox, document and set of recorded
// values.
struct PanelListTest : ::testing::Test
{
    // The catalogue supplies the panel models, descriptions and labels that the chooser and the
    // new-panel path read.
    PanelListTest() { sandbox.WriteProfile(kCatalogue); }

    // The list with a chooser that picks `choice` (a "New Panel" item index; -1 cancels) and a sheet runner that
    // answers `sheetOk`, opening every page first when `openPages`.
    CPanelDlg MakeList(int choice = 0, bool sheetOk = true, bool openPages = false)
    {
        // The third callback is the per-panel editor. It returns end code 0 when editScript is
        // empty and otherwise replays the next scripted step through NextEdit.
        return CPanelDlg(
            doc,
            [this, choice](CNewPanel& chooser) {
                // The chooser's items only exist after OnInitDialog. Labels are captured before
                // the cancel check, so a cancelled chooser still reports what it offered.
                chooser.OnInitDialog();
                chooserLabels.clear();
                for (const auto& item : chooser.items)
                    chooserLabels.push_back(item.label);
                // Returning false is how the chooser reports Cancel to the list.
                if (choice < 0) return false;
                // Picks the item the same way a selection change in the window would, before the
                // chooser reports OK.
                chooser.OnSelChangeType(choice);
                return true;
            },
            [this, sheetOk, openPages](CPanelSheet& sheet) {
                // The caption is taken before any page opens, so it reflects what the list set up
                // for the sheet.
                lastCaption = sheet.Caption();
                // Opening every page runs each page's own setup, as a user clicking through the
                // tabs would.
                if (openPages)
                    for (const auto& page : sheet.Pages())
                        page->Open();
                return sheetOk;
            },
            [this](CPanel& panel) { return editScript.empty() ? 0 : NextEdit(panel); });
    }

    // Replays one scripted edit: it removes the front pair, records the panel's name, and applies
    // the new address only for a non-zero end code. Code 0 leaves the panel as it was. The edit
    // test drives codes 8 and 9, which its comment describes as asking for the previous and the
    // next panel.
    int NextEdit(CPanel& panel)
    {
        auto [address, code] = editScript.front();
        editScript.erase(editScript.begin());
        edited.push_back(panel.name);
        if (code != 0) panel.address = address;
        return code;
    }

    // Declared first, so the sandbox is constructed before the document and destroyed after it.
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    std::vector<std::string> chooserLabels;
    std::string lastCaption;
    std::vector<std::pair<int, int>> editScript; // (new address, end code) per edit
    // Names of panels in the order the editor callback received them.
    std::vector<std::string> edited;
};

// Panel names in the list's displayed order.
std::vector<std::string> Names(const CPanelDlg& list)
{
    std::vector<std::string> names;
    for (const CPanel* p : list.Items())
        names.push_back(p->name);
    return names;
}

// Two panels share address 0x20, and C is added before D. The expected A (0x10), B (0x11), C, D
// shows a sort by address that keeps insertion order among equal addresses.
TEST_F(PanelListTest, ListsByAddressKeepingInsertionOrderForEqualAddresses)
{
    AddPanel(doc, "Jastel", 0x20, "C");
    AddPanel(doc, "Jastel", 0x10, "A");
    AddPanel(doc, "Jastel", 0x20, "D");
    AddPanel(doc, "Jastel", 0x11, "B");
    CPanelDlg list = MakeList();
    list.OnInitDialog();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(list.PanelCount(), 4);
}

// The first line shows the padded, tab-separated layout with an upper-case hex address.
TEST_F(PanelListTest, LineFormatAndCutToFortyNineCharacters)
{
    CPanel panel;
    panel.model = "Jastel";
    panel.name = "Studio 1";
    panel.address = 0x1A;
    EXPECT_EQ(CPanelDlg::FormatLine(panel), "Jastel         \tStudio 1            \t0x1A");
    // A 40-character name and a 21-character model: the model keeps its full 21 characters and
    // tab, and "\t0x1A" keeps the last 5. That leaves 49 - 22 - 5 = 22 characters for the name, so
    // the cut falls on the name field.
    panel.name = std::string(40, 'n');
    panel.model = "LongModelName-Variant";
    const std::string line = CPanelDlg::FormatLine(panel);
    EXPECT_EQ(line.size(), 49u);
    EXPECT_EQ(line.substr(line.size() - 5), "\t0x1A");
    EXPECT_EQ(line.substr(0, 22), "LongModelName-Variant\t");
    // An address of -1 is printed as its 32-bit unsigned hex form.
    panel.address = -1;
    EXPECT_EQ(CPanelDlg::FormatLine(panel).substr(CPanelDlg::FormatLine(panel).size() - 10), "0xFFFFFFFF");
}

// Router version 7.0 gives a limit of 64. The document holds 66 panels, but P64 and P65 (addresses
// 0 and 1 again) are not listed.
TEST_F(PanelListTest, LimitCountsListedPanelsAndRefusesNewAndCopy)
{
    doc.SetRouterVersion(7.0f);
    for (int i = 0; i < 66; ++i)
        AddPanel(doc, "Jastel", i % 64, "P" + std::to_string(i));
    CPanelDlg list = MakeList();
    list.OnInitDialog();
    ASSERT_EQ(list.PanelCount(), 64);
    // P63 is listed last, so the list takes the document's first 64 panels and then sorts them.
    // Sorting all 66 first and cutting would have ended at P31.
    EXPECT_EQ(list.Items().back()->name, "P63");
    list.selection = 0;
    daventor_test::ScriptedPrompter prompts;
    // The two commands use differently capitalised messages, and they are expected in order: New
    // first, then Copy.
    prompts.Expect("Maximum number of panels defined").Expect("Maximum number of Panels defined");
    list.OnNewPanel();
    list.OnCopyPanel();
    EXPECT_EQ(doc.Panels().size(), 66u);
    EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Warning);
}

// Address 16 is already claimed, so the new panel takes 17, the next free address.
TEST_F(PanelListTest, NewPanelFillsTheRecordFromItsModelAndClaimsTheFirstFreeAddress)
{
    doc.SetRouterVersion(8.0f);
    doc.ClaimDeviceAddress(16);
    // Chooser item 0, sheet OK, and every page opened before the sheet closes.
    CPanelDlg list = MakeList(0, true, true);
    list.OnInitDialog();
    list.OnNewPanel();
    ASSERT_EQ(doc.Panels().size(), 1u);
    const CPanel& p = *doc.Panels()[0];
    EXPECT_EQ(p.model, "Jastel");
    EXPECT_EQ(p.description, "Jastel panel");
    // The catalogue gives Frame Use 70, which is out of range, so the record keeps 0.
    EXPECT_EQ(p.frameUse, 0) << "Frame Use 70 is out of range";
    EXPECT_EQ(p.typeCode, 3);
    EXPECT_EQ(p.address, 17);
    EXPECT_FALSE(doc.IsDeviceAddressFree(17));
    EXPECT_EQ(lastCaption, "Jastel Jastel panel");
    EXPECT_EQ(list.selection, 0);
    EXPECT_EQ(list.PanelCount(), 1);
    EXPECT_TRUE(doc.IsModified());
    // A chooser label is the section name followed by the model's Description; item 2's section
    // has no Description.
    EXPECT_EQ(chooserLabels[0], "JASTEL-SECTION Jastel panel");
    EXPECT_EQ(chooserLabels[2], "KEMROW-SECTION") << "no Description: the section name alone";
}

// Each failure path must undo everything: no record in the document, no listed panel and address
// 16 still free.
TEST_F(PanelListTest, EveryFailedNewLeavesNoRecordAndNoClaim)
{
    struct Case
    {
        const char* what;
        int choice;
        bool sheetOk;
    };
    const Case cases[] = {
        {"chooser cancelled", -1, true},
        {"part number no sheet knows", 5, true},
        {"sheet cancelled", 0, false},
    };
    doc.SetRouterVersion(8.0f);
    for (const Case& c : cases) {
        // Choice 5 picks a part number that no sheet recognises.
        CPanelDlg list = MakeList(c.choice, c.sheetOk);
        list.OnInitDialog();
        list.OnNewPanel();
        EXPECT_TRUE(doc.Panels().empty()) << c.what;
        EXPECT_EQ(list.PanelCount(), 0) << c.what;
        EXPECT_TRUE(doc.IsDeviceAddressFree(16)) << c.what;
    }
    // An empty catalogue: OK in "New Panel" leaves no model, and the chooser says why before it closes.
    sandbox.WriteProfile("[Default]\n");
    // OnInitDialog is not called here. With an empty catalogue, OnNewPanel still adds nothing.
    CPanelDlg list = MakeList(0, true);
    list.OnNewPanel();
    EXPECT_TRUE(doc.Panels().empty());
    CNewPanel chooser(doc);
    chooser.OnInitDialog();
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("The device catalogue lists no panel models for this system type.\nThe section \"Panels\" is "
                   "missing from " +
                   sandbox.ProfilePath().string() + ".");
    // OK on a chooser with no models is refused after a warning that names the profile file.
    EXPECT_FALSE(chooser.OnOK());
}

TEST_F(PanelListTest, GenerationTenOffersTheSupportedPanelsButFillsFromTheFirstModelOfThatType)
{
    // Adds a [BrintelE] section with three Supported Panel entries: a bare code, one whose code
    // does not parse, and one with a code that no model has.
    sandbox.WriteProfile(std::string(kCatalogue) + "[BrintelE]\nSupported Panel0=6\nSupported Panel2=a:b:Twin Brenik\n"
                                                   "Supported Panel3=99:Missing\n");
    // "a:b" does not parse: code -1. The model choice is by type, so type 6 always gives the first model.
    CNewPanel chooser(doc);
    chooser.OnInitDialog();
    ASSERT_EQ(chooser.items.size(), 3u);
    // An entry with a code but no label is shown as "Panel Type" plus the code.
    EXPECT_EQ(chooser.items[0].label, "Panel Type 6");
    EXPECT_EQ(chooser.items[1].label, "Twin Brenik");
    EXPECT_EQ(chooser.items[1].typeCode, -1);
    EXPECT_EQ(chooser.modelIndex, 1);

    // Item 0 is type 6, and the record is filled from Brenik, the first model of that type.
    CPanelDlg list = MakeList(0);
    list.OnNewPanel();
    ASSERT_EQ(doc.Panels().size(), 1u);
    EXPECT_EQ(doc.Panels()[0]->model, "Brenik");

    // Item 2 holds code 99, which matches no model.
    CPanelDlg missing = MakeList(2);
    missing.OnNewPanel();
    EXPECT_EQ(doc.Panels().size(), 1u) << "a code no model has creates nothing";
}

TEST_F(PanelListTest, CopyKeepsEverythingButTheAddressAndMovesDefaultDestinationsOnlyForItsModels)
{
    // Two names and four names of the second kind, so the copy's shifted destinations stay within
    // this small name table.
    AddNames(doc, 2, 4);
    CPanel* brenik = AddPanel(doc, "Brenik", 16, "Studio");
    brenik->subpanelDestination = {3, 0, 2, 1, 3, 3, 3, 3};
    brenik->keyType[5] = 42;
    brenik->optionLines = {"DestCopy=1"};
    CPanel* jastel = AddPanel(doc, "Jastel", 20, "Desk");
    jastel->subpanelDestination = {0, 1, 0, 0, 0, 0, 0, 0};

    CPanelDlg list = MakeList();
    list.OnInitDialog();
    // With incrementDestination set, the copy's destinations are moved on by one.
    list.incrementDestination = 1;
    list.selection = 0;
    list.OnCopyPanel();
    ASSERT_EQ(doc.Panels().size(), 3u);
    const CPanel& copy = *doc.Panels()[2];
    EXPECT_EQ(copy.address, 17);
    EXPECT_FALSE(doc.IsDeviceAddressFree(17));
    EXPECT_EQ(copy.name, "Studio");
    EXPECT_EQ(copy.keyType[5], 42);
    EXPECT_EQ(copy.optionLines, brenik->optionLines);
    // Worked example for the Brenik copy: {3,0,2,1,...} becomes {3,1,3,2,...}. Each 0, 1 and 2
    // rises by one, and every 3 stays 3.
    EXPECT_EQ(copy.subpanelDestination, (std::array<int, 8>{3, 1, 3, 2, 3, 3, 3, 3}));
    EXPECT_EQ(copy.joystickDestination, 3);
    // The copy sits at 17, between the original at 16 and Desk at 20, so it is listed at index 1
    // and selected there.
    EXPECT_EQ(list.selection, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Studio", "Studio", "Desk"}));

    // Index 2 is the Jastel panel; its copy keeps its destinations unchanged.
    list.selection = 2;
    list.OnCopyPanel();
    EXPECT_EQ(doc.Panels()[3]->subpanelDestination, jastel->subpanelDestination);
    EXPECT_TRUE(doc.IsModified());
}

// Deleting releases the panel's address, and the selection moves back by one so something stays
// selected while panels remain.
TEST_F(PanelListTest, DeleteReleasesTheAddressAndKeepsASelection)
{
    AddPanel(doc, "Jastel", 16, "A");
    AddPanel(doc, "Jastel", 17, "B");
    CPanelDlg list = MakeList();
    list.OnInitDialog();
    list.selection = 1;
    list.OnDeletePanel();
    EXPECT_TRUE(doc.IsDeviceAddressFree(17));
    EXPECT_EQ(list.selection, 0);
    EXPECT_EQ(Names(list), std::vector<std::string>{"A"});
    list.OnDeletePanel();
    // The last panel has gone, so the selection drops to -1.
    EXPECT_EQ(list.selection, -1);
    EXPECT_TRUE(doc.Panels().empty());
    list.OnDeletePanel(); // no selection: nothing
    EXPECT_EQ(list.PanelCount(), 0);
}

// Editing re-sorts the list after each step and then moves to a neighbour, counted from the edited
// panel's new position.
TEST_F(PanelListTest, EditWalksToTheNeighbourAfterReSortingAndStopsOnCancel)
{
    AddPanel(doc, "Jastel", 16, "A");
    AddPanel(doc, "Jastel", 17, "B");
    AddPanel(doc, "Jastel", 18, "C");
    CPanelDlg list = MakeList();
    list.OnInitDialog();
    list.selection = 0;
    // A moves to 0x30 and asks for the previous panel (now C), C asks for the next (A again), A is cancelled.
    editScript = {{0x30, 8}, {18, 9}, {0, 0}};
    // Trace: A moves to 0x30, so the order becomes B, C, A and A is at index 2. Code 8 moves back
    // to C. C keeps 18, and code 9 moves on to A, which ends the walk with code 0.
    list.OnEditPanel();
    EXPECT_EQ(edited, (std::vector<std::string>{"A", "C", "A"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(list.selection, 2);
    EXPECT_TRUE(doc.IsModified());

    // Walking past the end stops.
    edited.clear();
    // A is already last, so code 9 has no next panel and the walk stops after one edit.
    editScript = {{0x30, 9}};
    list.OnEditPanel();
    EXPECT_EQ(edited, std::vector<std::string>{"A"});
    EXPECT_EQ(list.selection, 2);
}

} // namespace
