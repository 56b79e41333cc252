/*
 * Tests for the panel property sheet: which pages each model gets by name, generation and road
 * (new or edit), how the previous/next buttons follow panel addresses, and how the sheet saves its
 * pages. A sheet is built by Build or by EditPanelWithSheet, which runs a callback over it and
 * saves only the pages that were opened. Pages save in sheet order, so a later page's save
 * overwrites what an earlier one wrote. The joystick page lists only the levels in use and maps
 * them back to their slots.
 */
#include "panels/PanelSheet.h"
#include "panels/EJoystick.h"
#include "panels/PanelProperty.h"

#include "PanelsTestSupport.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

using K = PageKind;

TEST(PanelSheetPages, ByModelGenerationAndRoad)
{
    struct Case
    {
        const char* model;
        bool forEdit;
        double generation;
        std::vector<PageKind> pages;
    };
    // The model name must match exactly: lowercase "jastel" gets no pages, and neither does
    // "Drevis-MCS". Generation 8 adds OtherSettings for Ivrel, and the edit road adds it for
    // Kemrow.
    const Case cases[] = {
        {"Jastel", false, 7.0, {K::Key, K::Properties}},
        {"Lurrin", false, 8.0, {K::Key, K::Properties, K::OtherSettings}},
        {"Tamsel", false, 10.0, {K::Key, K::Properties, K::LcdProperties, K::OtherSettings}},
        {"Elbric-24", false, 7.0, {K::Key, K::Properties, K::LcdProperties}},
        {"HollinE", false, 10.0, {K::Key, K::LcdProperties, K::Joystick}},
        {"KemrowE", true, 10.0, {K::Key, K::Joystick}},
        {"Kemrow", false, 10.0, {K::Key, K::Properties}},
        {"Kemrow", true, 10.0, {K::Key, K::Properties, K::OtherSettings}},
        {"Ivrel", true, 7.0, {K::Key, K::Properties}},
        {"Ivrel", true, 8.0, {K::Key, K::Properties, K::OtherSettings}},
        {"jastel", false, 10.0, {}},
        {"Drevis-MCS", true, 10.0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagesForModel(c.model, c.forEdit, c.generation), c.pages) << c.model << " " << c.generation;
}

TEST(PanelSheetWalk, ButtonsEnabledOnlyByStrictlyLowerOrHigherAddresses)
{
    CDaventorDoc doc;
    AddPanel(doc, "Jastel", 0x20);
    // Two panels share address 0x20, so neither button is enabled: only a strictly lower or higher
    // address counts.
    AddPanel(doc, "Jastel", 0x20);
    CPanelSheet same(&doc, "x", 0x20, true);
    EXPECT_EQ(same.prevEnabled, 0);
    EXPECT_EQ(same.nextEnabled, 0);
    AddPanel(doc, "Jastel", 0x21);
    CPanelSheet higher(&doc, "x", 0x20, true);
    EXPECT_EQ(higher.prevEnabled, 0);
    EXPECT_EQ(higher.nextEnabled, 1);
    // The end code starts at 7 and PressPrev sets it to 8.
    EXPECT_EQ(higher.endCode, 7);
    higher.PressPrev();
    EXPECT_EQ(higher.endCode, 8);
}

// A key page that records what the sheet asks of it.
struct RecordingKeyPage : CPanelPage
{
    RecordingKeyPage(CDaventorDoc* doc, std::vector<std::string>& log) : CPanelPage(doc), m_log(log) {}
    const char* Caption() const override { return "Key Definition"; }
    void InitNewPanel(const std::string& section) override { m_log.push_back("init " + section); }
    void OnInitDialog() override { m_log.push_back("open"); }
    void SaveToPanel() override
    {
        // A page that was never opened neither logs nor writes, as the sheet expects of any page
        // it did not show.
        if (!IsOpened()) return;
        m_log.push_back("save");
        m_panel->joystickMode = 5; // the key page's whole-record copy comes first
    }
    std::vector<std::string>& m_log;
};

struct PanelSheetEdit : ::testing::Test
{
    // The catalogue is written into the sandboxed profile before any sheet is built, so sheets see
    // its models.
    PanelSheetEdit() { sandbox.WriteProfile(kCatalogue); }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    std::vector<std::string> log;
    // The sheet calls this maker to create its key page; capturing this sends every page's calls
    // to the fixture's log.
    KeyPageMaker recordingKeyPage = [this](CDaventorDoc* d, const std::string&) {
        return std::make_unique<RecordingKeyPage>(d, log);
    };
};

TEST_F(PanelSheetEdit, KeyPageComesFirstAndIsInitialisedForANewPanel)
{
    doc.SetRouterVersion(7.0f);
    CPanel panel;
    panel.model = "Jastel";
    CPanelSheet sheet(&doc, SheetCaption(panel), -1, false, recordingKeyPage);
    // A new panel (-1, false) has InitNewPanel called on its key page with the catalogue section.
    ASSERT_TRUE(sheet.Build(panel, false, "JASTEL-SECTION"));
    ASSERT_EQ(sheet.Kinds(), (std::vector<PageKind>{K::Key, K::Properties}));
    EXPECT_EQ(log, std::vector<std::string>{"init JASTEL-SECTION"});
    for (const auto& page : sheet.Pages())
        page->Open();
    auto* props = dynamic_cast<CPanelProperty*>(sheet.Page(K::Properties));
    ASSERT_NE(props, nullptr);
    props->joystickMode = 2;
    // The key page writes 5 first and Properties then writes 2, so 2 shows that Properties comes
    // last.
    sheet.SaveToPanel();
    EXPECT_EQ(panel.joystickMode, 2) << "Properties saves after the key page";
}

TEST_F(PanelSheetEdit, EditSavesOnlyShownPagesAndCancelWritesNothing)
{
    AddNames(doc, 3, 3);
    CPanel panel;
    panel.model = "Jastel";
    panel.joystickMode = 1;
    panel.systemDataBytes[3] = 0x42;

    int code = EditPanelWithSheet(
        panel, &doc,
        [](CPanelSheet& sheet) {
            sheet.Pages()[1]->Open(); // Properties only
            auto* props = dynamic_cast<CPanelProperty*>(sheet.Pages()[1].get());
            props->joystickMode = 3;
            sheet.PressNext();
            return true;
        },
        recordingKeyPage);
    // Only Properties was opened, so PressNext ends with code 9 and writes joystickMode 3 without
    // touching the key page.
    EXPECT_EQ(code, 9);
    EXPECT_EQ(panel.joystickMode, 3);
    EXPECT_TRUE(log.empty()) << "the key page was never shown";

    code = EditPanelWithSheet(
        panel, &doc,
        [](CPanelSheet& sheet) {
            for (const auto& page : sheet.Pages())
                page->Open();
            dynamic_cast<CPanelProperty*>(sheet.Pages()[1].get())->joystickMode = 0;
            return false;
        },
        recordingKeyPage);
    // A callback returning false ends with 0 and writes nothing, so the 0 typed on Properties is
    // lost.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(panel.joystickMode, 3);

    // Never shown at all: untouched, even with values the page would rewrite.
    code = EditPanelWithSheet(
        panel, &doc, [](CPanelSheet&) { return true; }, recordingKeyPage);
    // With no page opened, code 7 leaves every byte as it was.
    EXPECT_EQ(code, 7);
    EXPECT_EQ(panel.systemDataBytes[3], 0x42);

    panel.model = "Drevis-MCS";
    EXPECT_EQ(EditPanelWithSheet(
                  panel, &doc, [](CPanelSheet&) { return true; }, recordingKeyPage),
              0);
}

TEST(JoystickPage, LevelBitsFollowLevelSlotsAndUnshownPageKeepsTheMappings)
{
    CDaventorDoc doc;
    // Slots 0, 1 and 3 are in use, so the page lists three levels and remembers their slots.
    AddLevels(doc, 0b1011); // slots 0, 1 and 3
    AddNames(doc, 4, 4);
    CPanel panel;
    panel.jsMode = {1, 2, 0, 0, 0, 0, 0, 1};
    panel.jsSrc = {3, 9, 0, 0, 0, 0, 0, 2};
    panel.jsLevel = {0b1000, 0b0100, 0, 0, 0, 0, 0, 0};

    CEJoystick unshown(&doc);
    unshown.SetPanel(&panel);
    unshown.SaveToPanel();
    // A page that was never opened saves nothing, so jsSrc keeps its values.
    EXPECT_EQ(panel.jsSrc[1], 9);

    CEJoystick page(&doc);
    page.SetPanel(&panel);
    page.Open();
    EXPECT_EQ(page.levelNames, (std::vector<std::string>{"L1", "L2", "L4"}));
    EXPECT_EQ(page.levelSlots, (std::vector<int>{0, 1, 3}));
    // The window chooses the third listed level (slot 3) and the first for mapping 2; the unlisted slot 2 stays.
    page.levelMask[0] = MergeLevelMask(page.levelMask[0], page.levelSlots, 1 << 3);
    page.levelMask[1] = MergeLevelMask(page.levelMask[1], page.levelSlots, 1 << 0);
    page.mappingDestination[7] = 3;
    page.SaveToPanel();
    EXPECT_EQ(panel.jsLevel[0], 0b1000);
    // Mapping 2 held slot 2 (0b0100), which is not listed, so merging slot 0 gives 0b0101.
    EXPECT_EQ(panel.jsLevel[1], 0b0101);
    EXPECT_EQ(panel.jsSrc[1], 9) << "a source beyond the table is kept";
    EXPECT_EQ(panel.jsDest[7], 3);
    // jsMode[7] is kept at 1 when only its destination changes.
    EXPECT_EQ(panel.jsMode[7], 1);
}

} // namespace
