// The Omb router frame's "OMB General" and "OMB Slots" pages over a working copy of its storage.
#include "frames/OmbFcFrameSetupDlg.h"
#include "frames/OmbFcGeneralSetupDlg.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// A document with one frame, shown through both pages. The slots page is linked to the general
// page, so its multicast addresses follow the general page. Open loads working copies, which reach
// the frame's storage only through Commit.
struct OmbPages : ::testing::Test
{
    void SetUp() override
    {
        frame = doc.AddFrame();
        frame->m_typeCode = 60;
        general.SetFrame(frame);
        slots.SetFrame(frame);
        slots.SetGeneralPage(&general);
        general.Open();
        slots.Open();
    }
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
    // Declared after doc, so the pages are built after the document they point to and destroyed
    // before it.
    COmbFcGeneralSetupDlg general{&doc};
    COmbFcFrameSetupDlg slots{&doc};
};

TEST_F(OmbPages, CountsAreCappedWhenTheEditIsLeft)
{
    general.m_chassisText = "7";
    general.OnChassisKillFocus();
    // A chassis count above 5 is capped at 5 when the edit loses focus, and 0 is kept.
    EXPECT_EQ(general.m_chassisText, "5");
    general.m_chassisText = "0";
    general.OnChassisKillFocus();
    EXPECT_EQ(general.m_chassisText, "0");
    general.m_controllersText = "4";
    general.OnControllersKillFocus();
    EXPECT_EQ(general.m_controllersText, "2");
    general.m_controllersText = "x";
    // Text that is not a number still counts as 2 controllers.
    EXPECT_EQ(general.ControllerCount(), 2);
}

TEST_F(OmbPages, OffsetStandardsSetOffsetAndReference)
{
    // Choosing a standard sets both the offset and the reference and leaves manual mode.
    general.OnOffsetChanged(10); // 1080p 59.94Hz
    EXPECT_EQ(general.m_manualOffset, 96);
    EXPECT_EQ(general.m_reference, 1);
    EXPECT_FALSE(general.IsManual());
    prompts.Expect("50 & 60 Hz References cannot be used simultaneously!\n60P VI switching is not guaranteed to be "
                   "deterministic.");
    // Going from standard 10 to 11 flips the reference from 1 to 0, and the user is warned about
    // mixed 50 and 60 Hz references.
    general.OnOffsetChanged(11); // 1080p 60Hz
    EXPECT_EQ(general.m_manualOffset, 97);
    EXPECT_EQ(general.m_reference, 0);
    general.m_switchPoint = 1;
    general.OnOffsetChanged(6); // 720p 59.94Hz switches on the frame
    // Standard 6 forces the switch point back to 0.
    EXPECT_EQ(general.m_switchPoint, 0);
    // Entry 0 is manual, where the offset is typed in.
    general.OnOffsetChanged(0);
    EXPECT_TRUE(general.IsManual());
}

TEST_F(OmbPages, PlanesKeepTheirValuesAndTheFrameChangesOnlyOnCommit)
{
    const auto before = frame->m_ombStorage.m_timingPlanes;
    EXPECT_EQ(general.m_offsetItem, 1); // 352: "625"
    general.OnPlaneSelected(2);
    EXPECT_EQ(general.m_offsetItem, 2); // 413: "525"
    EXPECT_EQ(general.m_reference, 1);
    general.OnOffsetChanged(0);
    general.m_manualOffset = 500;
    general.OnPlaneSelected(0);
    general.OnPlaneSelected(2);
    // Each plane keeps its own working values, so returning to plane 2 shows its manual offset
    // again.
    EXPECT_EQ(general.m_manualOffset, 500);
    EXPECT_TRUE(general.IsManual());
    // Selecting and editing planes does not touch the frame until Commit.
    EXPECT_EQ(frame->m_ombStorage.m_timingPlanes, before);
    general.Commit();
    EXPECT_EQ(frame->m_ombStorage.m_timingPlanes[2].m_offset, 500);
    // Commit writes the edited offset and leaves the plane's format as it was.
    EXPECT_EQ(frame->m_ombStorage.m_timingPlanes[2].m_format, before[2].m_format);
}

TEST_F(OmbPages, MulticastMirrorsAndClears)
{
    general.OnEnableMulticast(true);
    general.OnAddressChanged(8, "239.001.001.001");  // top control redundant
    general.OnAddressChanged(9, "239.001.001.002");  // top control main
    general.OnAddressChanged(10, "239.002.001.001"); // top I/O redundant
    general.OnAddressChanged(11, "239.002.001.002"); // top I/O main
    // Each top address is mirrored into the next block with the pair swapped: 8 to 13, 9 to 12, 10
    // to 15, 11 to 14. The slots page reads the I/O pair.
    EXPECT_EQ(general.Address(13), "239.001.001.001");
    EXPECT_EQ(general.Address(12), "239.001.001.002");
    EXPECT_EQ(general.Address(15), "239.002.001.001");
    EXPECT_EQ(general.Address(14), "239.002.001.002");
    EXPECT_EQ(slots.MulticastMain(), "239.002.001.002");
    EXPECT_EQ(slots.MulticastRedundant(), "239.002.001.001");
    general.m_controllersText = "1";
    general.OnControllersKillFocus();
    // Dropping to one controller clears the mirrored address 13 and the slots page's redundant
    // address.
    EXPECT_EQ(general.Address(13), "000.000.000.000");
    EXPECT_EQ(slots.MulticastRedundant(), "");
    general.OnEnableMulticast(false);
    // Turning multicast off clears the remaining addresses and the slots page's main address.
    EXPECT_EQ(general.Address(9), "000.000.000.000");
    EXPECT_EQ(slots.MulticastMain(), "");
    general.Commit();
    EXPECT_EQ(frame->m_ombStorage.m_sysConCount, 1);
    EXPECT_EQ(frame->m_ombStorage.m_controllers[0].m_multicastControlMain, "000.000.000.000");
}

TEST_F(OmbPages, SubnetsOfTwoControllersMustCross)
{
    general.OnAddressChanged(2, "192.168.030.010"); // top IP C
    general.OnAddressChanged(3, "192.168.040.010"); // top IP D
    general.OnAddressChanged(6, "192.168.040.011"); // bottom IP C
    general.OnAddressChanged(7, "192.168.031.011"); // bottom IP D
    prompts.Expect("The Top Vanmor Network 1 Subnet must match the Bottom Vanmor Network 2 Subnet");
    // Top IP C (subnet 030) must match bottom IP D (subnet 031), so leaving the page is refused.
    EXPECT_FALSE(general.OnKillActive());
    // Written without leading zeros, 30 matches 030, so subnets are compared as numbers, not as
    // text.
    general.OnAddressChanged(7, "192.168.30.11");
    EXPECT_TRUE(general.OnKillActive());
    general.m_controllersText = "1";
    general.OnAddressChanged(7, "10.0.0.1");
    // With one controller the bottom controller is not checked.
    EXPECT_TRUE(general.OnKillActive()) << "one controller: no test";
}

TEST_F(OmbPages, RangeFillChecksAddressesAndCounts)
{
    struct Case
    {
        const char *from, *to, *start;
        const char* message;
    };
    // Refused in turn: From 0; To 18, past the slots; a start of .253, which would need .253 to
    // .255 for three slots; and an address with three parts.
    const Case refused[] = {
        {"0", "5", "10.0.0.1", "Enter valid 'From' number"},
        {"3", "18", "10.0.0.1", "Enter valid 'To; number"},
        {"3", "5", "10.0.0.253", "Not enough ip addresses, Change count or base ip address"},
        {"3", "5", "10.0.0", "The IP address you have entered is not valid. Please enter a valid IP address"},
    };
    slots.m_useAddressM = true;
    for (const Case& c : refused) {
        slots.m_fromText = c.from;
        slots.m_toText = c.to;
        slots.m_addressMText = c.start;
        prompts.Expect(c.message);
        EXPECT_FALSE(slots.OnSet()) << c.message;
    }
    slots.m_fromText = "3";
    slots.m_toText = "5";
    slots.m_addressMText = "10.0.0.250";
    slots.m_useCard = true;
    slots.OnCardChosen(1); // OMB-IP-SV-32
    slots.m_useInputs = true;
    // 40 exceeds what the chosen card takes, so 0 inputs are stored.
    slots.m_inputsText = "40"; // more than the card takes: 0
    ASSERT_TRUE(slots.OnSet());
    for (int s = 2; s <= 4; ++s) {
        EXPECT_EQ(slots.Slot(0, s).m_cardType, 1);
        EXPECT_EQ(slots.Slot(0, s).m_cardInputs, 0);
        EXPECT_EQ(slots.Slot(0, s).m_cardIpAddM, "10.0.0." + std::to_string(248 + s));
    }
    // Index 5, just past the range, is untouched.
    EXPECT_EQ(slots.Slot(0, 5).m_cardType, 0);

    // Frame controllers go in slots 16 and 17 only.
    slots.m_useAddressM = slots.m_useInputs = false;
    slots.OnCardChosen(COmbFcFrameSetupDlg::kTarvik);
    slots.m_fromText = "15";
    slots.m_toText = "17";
    prompts.Expect("Enter valid 'To' number: TARVIK_FC slots are 16 17");
    EXPECT_FALSE(slots.OnSet());
    slots.m_fromText = "16";
    ASSERT_TRUE(slots.OnSet());
    EXPECT_EQ(slots.Slot(0, 16).m_cardType, COmbFcFrameSetupDlg::kTarvik);
    // Set changes only the slots page's working copy.
    EXPECT_EQ(frame->m_ombStorage.Slot(0, 16).m_cardType, 0) << "the storage changes only on commit";
}

TEST_F(OmbPages, GridEditsAreChecked)
{
    EXPECT_TRUE(slots.EditCell(1, 1, "OMB-EXT-IP"));
    // Column 1 names the card. Row 1 is index 0, and the name maps to card type 4.
    EXPECT_EQ(slots.Slot(0, 0).m_cardType, 4);
    // Column 3 is the input count: 40 is refused and 32 is taken.
    EXPECT_FALSE(slots.EditCell(1, 3, "40"));
    EXPECT_TRUE(slots.EditCell(1, 3, "32"));
    EXPECT_EQ(slots.CellText(1, 3), "32");
    EXPECT_FALSE(slots.EditCell(1, 1, "OMB-NOTHING"));
    // Row 0 is the header and cannot be edited.
    EXPECT_FALSE(slots.EditCell(0, 1, "OMB-EXT-IP"));
    prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
    EXPECT_FALSE(slots.EditCell(1, 5, "10.0.0.300"));
    EXPECT_TRUE(slots.EditCell(1, 6, "10.0.1.5"));
    // The slot column shows two digits, and an empty cell in column 2 shows "0000".
    EXPECT_EQ(slots.CellText(1, 0), "01");
    EXPECT_EQ(slots.CellText(1, 2), "0000");
}

TEST_F(OmbPages, LeavingTheSlotsAsksAboutForeignSubnetsAndFrameControllers)
{
    general.OnAddressChanged(3, "192.168.040.010"); // top IP D: network 1
    ASSERT_TRUE(slots.EditCell(2, 1, "OMB-IP-SV-32"));
    // Network 1 subnet 41 differs from the top controller's subnet 40.
    ASSERT_TRUE(slots.EditCell(2, 5, "192.168.41.20"));
    prompts.Expect("Frame 1: The Network 1 IP address for Card in slot 2 \nis on a different subnet to that specified "
                   "by the Top Vanmor\nChange values?",
                   fw::Answer::Yes);
    // Answering Yes keeps the user on the page to change values.
    EXPECT_FALSE(slots.OnKillActive());
    ASSERT_TRUE(slots.EditCell(2, 5, "192.168.40.20"));
    ASSERT_TRUE(slots.EditCell(16, 1, "TARVIK-FC"));
    ASSERT_TRUE(slots.EditCell(17, 1, "TARVIK-FC"));
    ASSERT_TRUE(slots.EditCell(16, 5, "192.168.40.30"));
    // Slot 17 has a frame controller but no Network 2 address. Answering No accepts this and lets
    // the page be left.
    prompts.Expect("A Frame Controller in Slot 17 must have a Network 2 IP Address\nChange Values?", fw::Answer::No);
    EXPECT_TRUE(slots.OnKillActive());
    slots.Commit();
    EXPECT_EQ(frame->m_ombStorage.Slot(0, 16).m_cardType, COmbFcFrameSetupDlg::kTarvik);
}

} // namespace
