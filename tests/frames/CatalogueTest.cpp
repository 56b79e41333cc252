/*
 * Tests CFrameList, the router type chooser, whose lines come from a catalogue profile written
 * into a sandbox. The file also tests the valid range of frame type codes and the option line
 * store, which has a fixed size. OnInitDialog derives m_filter from m_selectedPartNumber and fills
 * the list. OnFilterChanged refills it from m_filter and m_onlyCurrentRange, and OnSelChange
 * records the chosen part. OnOK accepts only when a type shown under the current filter is
 * selected.
 */
#include "frames/DeviceCatalogue.h"
#include "frames/FrameOptions.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Collects the part numbers of the shown lines in list order, so a whole fill can be compared in
// one check.
std::vector<std::string> Parts(const CFrameList& list)
{
    std::vector<std::string> parts;
    for (const auto& line : list.Lines())
        parts.push_back(line.partNumber);
    return parts;
}

TEST(FrameTypeChooser, EveryRouterTypeIsOfferedOnTheFirstFillAndOnEveryRefill)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile(frames_test::kCatalogue);
    CFrameList list;
    list.OnInitDialog();
    EXPECT_EQ(list.m_filter, CFrameList::kFilterAll);
    // Keys after the first missing one ("5") are never read; the legacy type is hidden.
    const std::vector<std::string> current{"HR-SV-64", "DAX-SV-CTRL", "DAX-SD-ONLY", "DAX-RR-RELAY"};
    EXPECT_EQ(Parts(list), current);
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.m_selectedPartNumber, "HR-SV-64");
    // A line's text is the part number, a tab, then the catalogue description.
    EXPECT_EQ(list.Lines()[0].text, "HR-SV-64\tPhysical 64x32");
    EXPECT_EQ(list.Lines()[2].text, "DAX-SD-ONLY"); // no description: the part number alone

    // A refill under the same filter must give the same list and keep the same selection as the
    // first fill.
    list.OnFilterChanged(); // "All" clicked: the physical router stays (it once vanished on any click)
    EXPECT_EQ(Parts(list), current);
    EXPECT_EQ(list.Selection(), 0);

    // m_onlyCurrentRange is left at its default up to here, and the legacy part is hidden under
    // that default. Clearing it shows the legacy part in its catalogue position, third.
    list.m_onlyCurrentRange = false;
    list.OnFilterChanged();
    EXPECT_EQ(Parts(list),
              (std::vector<std::string>{"HR-SV-64", "DAX-SV-CTRL", "OLD-SV-DAX", "DAX-SD-ONLY", "DAX-RR-RELAY"}));
}

TEST(FrameTypeChooser, FilterFollowsCurrentPartNumberAndCountsEveryTagOfItsRange)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile(frames_test::kCatalogue);
    CFrameList relay;
    relay.m_selectedPartNumber = "DAX-RR-RELAY";
    relay.OnInitDialog();
    // The filter is derived from the preselected part: the relay part gives filter 5 and shows
    // only itself.
    EXPECT_EQ(relay.m_filter, 5);
    EXPECT_EQ(Parts(relay), (std::vector<std::string>{"DAX-RR-RELAY"}));
    EXPECT_EQ(relay.m_shownPartNumber, "DAX-RR-RELAY");

    CFrameList serial;
    serial.m_selectedPartNumber = "DAX-SV-CTRL";
    serial.OnInitDialog();
    EXPECT_EQ(serial.m_filter, 1);
    const std::vector<std::string> serialRange{"HR-SV-64", "DAX-SV-CTRL", "DAX-SD-ONLY"};
    EXPECT_EQ(Parts(serial), serialRange) << "\"-SD-\" counts on the first fill as on a refill";
    EXPECT_EQ(serial.Selection(), 1);
    serial.OnFilterChanged();
    EXPECT_EQ(Parts(serial), serialRange);
    EXPECT_EQ(serial.Selection(), 1);
    serial.OnSelChange(2);
    EXPECT_EQ(serial.m_selectedPartNumber, "DAX-SD-ONLY");

    CFrameList sd;
    sd.m_selectedPartNumber = "DAX-SD-ONLY";
    sd.OnInitDialog();
    EXPECT_EQ(sd.m_filter, 1);
}

TEST(FrameTypeChooser, EmptyCatalogueOrNoChoiceIsToldAtOk)
{
    daventor_test::ProfileSandbox sandbox;
    // No profile is written yet, so the list is empty and reading a key from an empty section
    // gives the default -1, which is not a valid code.
    CFrameList list;
    list.OnInitDialog();
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_EQ(list.m_selectedPartNumber, "");
    EXPECT_FALSE(IsValidFrameTypeCode(frames::catalogue::ReadInt("", "Type", -1)));

    daventor_test::ScriptedPrompter prompts;
    // The refusal names the profile path, so the expected text is built from the sandbox's path.
    prompts.Expect("The device catalogue lists no router types.\nThe section \"Routers\" is missing from " +
                   sandbox.ProfilePath().string() + ".");
    EXPECT_FALSE(list.OnOK());

    sandbox.WriteProfile(frames_test::kCatalogue);
    list.m_filter = 5;
    list.m_onlyCurrentRange = true;
    list.OnFilterChanged();
    ASSERT_EQ(list.Lines().size(), 1u);
    // One line is shown but nothing was selected, so OnOK asks for a choice.
    prompts.Expect("Choose a router type from the list.");
    EXPECT_FALSE(list.OnOK());
    // The only type left is legacy, so the current-range filter shows nothing. Naming that part
    // directly still does not get past OnOK.
    sandbox.WriteProfile("[Routers]\n0=OLD\n[OLD]\nType=57\nLegacy=1\n");
    list.OnFilterChanged();
    prompts.ExpectContaining("No router type is listed under this filter.");
    EXPECT_FALSE(list.OnOK());
    list.m_selectedPartNumber = "OLD";
    prompts.ExpectContaining("No router type is listed under this filter.");
    EXPECT_FALSE(list.OnOK()) << "a type the list does not show is not taken";
    list.m_filter = CFrameList::kFilterAll;
    list.m_onlyCurrentRange = false;
    list.OnFilterChanged();
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.m_shownPartNumber, "OLD");
    EXPECT_TRUE(list.OnOK());
}

TEST(FrameTypeCodes, ValidRange)
{
    // Valid codes run from 1 to 60 inclusive, so 0, 61 and -1 fail.
    for (auto [code, valid] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {60, true}, {61, false}, {-1, false}})
        EXPECT_EQ(IsValidFrameTypeCode(code), valid) << code;
}

TEST(FrameOptionLines, RewriteRefusesMoreThanTheSlotsAndKeepsTheList)
{
    FrameOptionLines lines;
    // The rewrite replaces the lines and sets count. FindFrameOptionInt reads the integer after
    // the key's "=".
    ASSERT_TRUE(RewriteFrameOptionLines(lines, {"AutoOnline=1", "DefaultStandard=16"}));
    EXPECT_EQ(lines.count, 2);
    int standard = 0;
    ASSERT_TRUE(FindFrameOptionInt(lines, "DefaultStandard", standard));
    EXPECT_EQ(standard, 16);
    // Standard 16 has a name and 13 has none, which is shown as an empty string.
    EXPECT_EQ(GetFrameStandardName(standard), "Auto Detect");
    EXPECT_EQ(GetFrameStandardName(13), "");

    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("at most 300 option lines");
    // 301 lines exceed the 300 slots. The rewrite refuses them with a prompt and leaves the
    // earlier two lines and their count as they were.
    const std::vector<std::string> tooMany(301, "X=1");
    EXPECT_FALSE(RewriteFrameOptionLines(lines, tooMany));
    EXPECT_EQ(lines.count, 2);
    EXPECT_EQ(lines.lines[0], "AutoOnline=1");

    const std::vector<std::string> full(300, "X=1");
    // Exactly 300 lines fit, after which no slot is left for an append.
    ASSERT_TRUE(RewriteFrameOptionLines(lines, full));
    EXPECT_FALSE(AppendFrameOptionLine(lines, "Y=2"));
    EXPECT_EQ(lines.count, 300);
}

} // namespace
