/*
 * Tests the Kry editing models that sit between the dialogs and the frame record. They cover
 * controller card addresses, SNMP devices, output priorities, per-slot route settings, mode
 * choices read from the profile, and Crolt/Lumo labels and packing. Each model Loads from a
 * CFrame, is edited, and Stores back. The SetRange calls return an empty string on success, or
 * otherwise the message to show. The profile-reading checks run in a sandbox so that profile and
 * map files can be written per test.
 */
#include <gtest/gtest.h>

#include "families/KryAddresses.h"
#include "families/KryRouteSettings.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/TempDir.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

TEST(KryCardAddresses, RangeFillGivesTheDownloadTargets)
{
    CFrame frame;
    CKryCardAddressModel model;
    model.Load(frame, 0);
    EXPECT_EQ(model.CellText(1, 1), "0.0.0.0");
    EXPECT_TRUE(KryFrameControllerAddresses(frame).empty());
    EXPECT_EQ(model.SetRange("2", "73", "74", "10.0.0.1"), "");
    EXPECT_EQ(model.SetRange("1", "74", "74", "10.0.0.9"), "");
    model.Store(frame);
    EXPECT_EQ(KryFrameControllerAddresses(frame), (std::vector<std::string>{"10.0.0.9", "10.0.0.1", "10.0.0.2"}));
}

TEST(KryCardAddresses, RangeFillChecks)
{
    CKryCardAddressModel model;
    model.Load(CFrame{}, 0);
    struct Case
    {
        const char *frame, *from, *to, *base, *message;
    };
    for (Case c : {Case{"1", "1", "10", "10.0.0.250", "Not enough ip addresses, Change count or base ip address"},
                   {"1", "1", "2", "10.0.0",
                    "The IP address you have entered is not valid. Please enter a valid IP "
                    "address"},
                   {"5", "1", "2", "10.0.0.1", "Enter valid frame number"},
                   {"1", "x", "2", "10.0.0.1", "Enter valid 'From' number"},
                   {"1", "1", "75", "10.0.0.1", "Enter valid 'To; number"},
                   {"1", "5", "3", "10.0.0.1", ""}})
        EXPECT_EQ(model.SetRange(c.frame, c.from, c.to, c.base), c.message) << c.from << "-" << c.to;
    EXPECT_EQ(model.CellText(5, 1), "0.0.0.0");
    // A single-cell edit is refused when an octet is above 255.
    EXPECT_FALSE(model.SetCell(1, 1, "300.1.1.1"));
    EXPECT_TRUE(model.SetCell(1, 1, "1.2.3.4"));
    EXPECT_EQ(model.CellText(1, 1), "1.2.3.4");
}

TEST(KryCardAddresses, TheSmallLayoutKeepsEveryBlockApart)
{
    CFrame frame;
    for (int f = 0; f < 4; ++f)
        for (int p = 0; p < 74; ++p)
            frame.m_nodeAddresses[static_cast<size_t>(f)][static_cast<size_t>(p)] = {10, static_cast<uint8_t>(f), 0,
                                                                                     static_cast<uint8_t>(p)};
    const CFrame before = frame;
    CKryCardAddressModel model;
    model.Load(frame, 2);
    // Row 1 of the KRY10 layout is working index 0, which position 8 maps to.
    EXPECT_EQ(model.CellText(1, 1), "10.0.0.8");
    model.Store(frame);
    EXPECT_EQ(frame.m_nodeAddresses, before.m_nodeAddresses);
    EXPECT_EQ(KryCardLayoutFor(2).rowLabels.back(), "(25) FC");
    EXPECT_EQ(KryCardLayoutFor(1).rowLabels.size(), 42u);
    EXPECT_EQ(KryCardLayoutFor(7).frames, 0);
}

TEST(KrySnmpDevices, NewDevicesTakeTheSettingsAndOldOnesKeepTheirs)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame;
    frame.m_snmpStorage.m_devices[1].m_rCommunity = "site-read";
    frame.m_snmpStorage.m_devices[1].m_wCommunity = "site-write";
    CKrySnmpDeviceModel model;
    model.Load(frame);
    // Row descriptions number the devices from 01, so index 6 reads "SNMP Device (07)". Unset
    // addresses show as 0.0.0.0.
    EXPECT_EQ(model.rows[6].description, "SNMP Device (07)");
    EXPECT_EQ(model.rows[6].network1, "0.0.0.0");
    EXPECT_EQ(model.SetRange("1", "3", "10.9.0.1", 1), "");
    EXPECT_EQ(model.SetRange("30", "33", "10.9.0.1", 0), "Enter valid 'To; number");
    model.Store(frame);
    const auto& d = frame.m_snmpStorage.m_devices;
    // A device with no communities gets the defaults when stored. Device index 1 keeps the
    // communities set before.
    EXPECT_EQ(d[6].m_rCommunity, "tarnow/a7");
    EXPECT_EQ(d[6].m_wCommunity, "ghelmin/a7");
    EXPECT_EQ(d[1].m_rCommunity, "site-read");
    EXPECT_EQ(d[2].m_cardIpAddR, "10.9.0.3");
    EXPECT_EQ(d[6].m_cardType, "SNMP Device (07)");
    sandbox.WriteProfile("[SNMP]\nDevice Read Community=r-%d-%s\n");
    // The profile template's %d takes the device number, and the %s is left as written.
    EXPECT_EQ(KryDeviceCommunity(false, 3), "r-3-%s");
}

TEST(KryPriorities, SetAndCells)
{
    CKryPriorityModel model;
    // Priorities run from 1 to 1728. Filling the whole range sets every value, and 0 or 1729 is
    // refused.
    EXPECT_EQ(model.SetRange("1", "1728", 1), "");
    for (int v : model.values)
        EXPECT_EQ(v, 1);
    EXPECT_EQ(model.SetRange("0", "5", 0), "Enter valid 'From' number");
    EXPECT_EQ(model.SetRange("5", "1729", 0), "Enter valid 'To; number");
    // A reversed range gives no message and leaves the values as they were.
    EXPECT_EQ(model.SetRange("9", "5", 0), "");
    EXPECT_EQ(model.values[6], 1);
    // The number 7 reads back as 1, and text that is not a number reads as 0.
    EXPECT_EQ(CKryPriorityModel::CellValue("7"), 1);
    EXPECT_EQ(CKryPriorityModel::CellValue("x"), 0);
}

TEST(KryRouteSettings, SelectedSlots)
{
    CFrame frame;
    frame.m_krySlots[0][0].m_mode = 18;
    frame.m_krySlots[0][1].m_mode = 36;
    CKryRouteSettingsModel model;
    model.Load(frame);
    // The two slots hold different values, so there is no common value and the result is -1. After
    // Apply, both slots report 16.
    EXPECT_EQ(model.CommonValue({0, 1}, CKryRouteSettingsModel::kOutputs), -1);
    model.Apply({0, 1}, CKryRouteSettingsModel::kOutputs, 16);
    EXPECT_EQ(model.CommonValue({0, 1}, CKryRouteSettingsModel::kOutputs), 16);
    model.Apply({0}, CKryRouteSettingsModel::kRedundancy, -1);
    EXPECT_EQ(model.outputSlots[0][0].m_cardType, 0);
    model.SetMode(19);
    EXPECT_EQ(model.frameCount, 4);
    ASSERT_TRUE(model.Store(frame));
    // The outputs value is stored in each slot's m_mode field, and SetMode's value in the frame's
    // map mode.
    EXPECT_EQ(frame.m_krySlots[0][1].m_mode, 16);
    EXPECT_EQ(frame.m_kryMapMode, 19);
}

TEST(KryRouteSettings, ModeChoices)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile("[KRYModes]\n0=One frame\n1=No map\n2=EMPTY\n[KRYV4Modes]\n0=Mode 0\n1=Mode 1 Not Supported\n"
                         "2=Mode 2\n");
    sandbox.Dir().Write("Map00.ini", "[General]\n");
    // Without a map, the choices come from [KRYV4Modes], and the entry marked "Not Supported" is
    // dropped, leaving modes 0 and 2.
    const auto v4 = KryModeChoices(false);
    ASSERT_EQ(v4.size(), 2u);
    EXPECT_EQ(v4[1].data, 2);
    // With a map, only mode 0 has a map file written, and only it is offered.
    const auto mapped = KryModeChoices(true);
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].text, "One frame");
    EXPECT_EQ(KryFinTypeChoices(false).size(), 2u);
}

TEST(KryCroltLumo, LabelsAndPacking)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame;
    CKryCroltLumoModel model;
    model.Load(frame, 3);
    EXPECT_EQ(model.Label(0, 0), "Not Used");
    sandbox.Dir().Write("Map03.ini", "[General]\r\nCroltTop=Used\r\nCroltTopStartOp=1153\r\nCroltBottom=None\r\n");
    model.Load(frame, 3);
    // Connectors are labelled in steps of 32 outputs from the start output. Connector 9 starts at
    // 1153 + 8 * 32 = 1409.
    EXPECT_EQ(model.Label(0, 0), "Crolt Conn1 - 1153-1184");
    EXPECT_EQ(model.Label(0, 8), "Crolt Conn9 - 1409-1440");
    EXPECT_EQ(model.Label(2, 0), "Not Used");
    model.groups[0].choices[0] = 1;
    model.groups[0].choices[5] = 1;
    frame.m_kryCroltLumoWords[2] = 0x1234; // the bottom group's, not in use
    model.Store(frame);
    // Choice 0 lands in word 0 and choice 5 lands in word 1. The group not in use leaves word 2
    // untouched.
    EXPECT_EQ(frame.m_kryCroltLumoWords[0], 1u);
    EXPECT_EQ(frame.m_kryCroltLumoWords[1], 1u);
    EXPECT_EQ(frame.m_kryCroltLumoWords[2], 0x1234u);
    // Setting bits at shift 3 is read back as choice 1. A value of 7 there is above 2 and reads as
    // 0.
    frame.m_kryCroltLumoWords[0] = 7u << 3; // a stored value above 2 reads as 0
    EXPECT_EQ(CKryCroltLumoModel::Unpack(frame.m_kryCroltLumoWords, 0, 1), 0);
}

} // namespace
