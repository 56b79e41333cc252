/*
 * Keeps a scratch frame whose Omb and SNMP storage copy the edited frame's when the page opens.
 * The shown controls are filled from that copy, and SaveToFrame writes them back into it before
 * committing all of it but the slots to the frame. Only one of the four timing planes is shown at
 * a time, so TakeShown must store the shown values before the plane changes or the page is saved,
 * and ShowPlane loads the next. The sixteen address texts are held apart from the storage and
 * copied in and out through StoredText. While two controllers are set, the bottom controller's
 * multicast texts are kept as a crosswise copy of the top's.
 */
#include "frames/OmbFcGeneralSetupDlg.h"

#include "framework/Prompt.h"
#include "util/NumberText.h"

#include <cstdio>
#include <sstream>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// Padded all-zero text used to blank an address box.
const char* const kUnset = "000.000.000.000";

// One offset-box item: the offset it sets, the reference it selects and whether it brings the 60
// Hz warning.
struct OffsetStandard
{
    int offset;
    int reference; // 0: 50 Hz, 1: 59.94 Hz
    bool sixty;
};
// Items 1 to 11 of the offset box.
const OffsetStandard kStandards[12] = {{0, 0, false},   {352, 0, false}, {413, 1, false}, {227, 0, false},
                                       {192, 1, false}, {172, 0, false}, {145, 1, false}, {144, 0, true},
                                       {193, 0, true},  {112, 0, false}, {96, 1, false},  {97, 0, true}};

// Returns the first standard item with this offset, or 0 (Manual) when none matches. Item 0's
// entry is never matched, so an offset of 0 also shows as Manual; 352 gives item 1 ("625").
int ItemOfOffset(int offset)
{
    for (int i = 1; i < 12; ++i)
        if (kStandards[i].offset == offset) return i;
    return 0;
}

std::string* ControllerText(OmbController& c, int which)
{
    // The order of the `which` index: IP A to D, then multicast control redundant, control main,
    // I/O redundant and I/O main.
    std::string* texts[8] = {&c.m_networkA,
                             &c.m_networkB,
                             &c.m_network1,
                             &c.m_network2,
                             &c.m_multicastControlRed,
                             &c.m_multicastControlMain,
                             &c.m_multicastIoRed,
                             &c.m_multicastIoMain};
    return texts[which];
}

// Address text i of the storage: 0-3 top IP A-D, 4-7 bottom IP A-D, 8-11 top multicast, 12-15 bottom multicast.
std::string& StoredText(COmbFcConfigStorage& s, int i)
{
    // i/4 alternates top and bottom for each block of four, and i/8 picks the IP or multicast
    // block. So i = 6 is the bottom controller's IP C (m_network1), and i = 13 is the bottom's
    // multicast control main.
    const int controller = (i / 4) % 2;
    const int which = (i / 8) * 4 + i % 4;
    return *ControllerText(s.m_controllers[static_cast<size_t>(controller)], which);
}
} // namespace

const char* const COmbFcGeneralSetupDlg::kOffsetNames[12] = {
    "Manual",       "625",       "525",        "1080i 50Hz", "1080i 59.94Hz", "720p 50Hz",
    "720p 59.94Hz", "720p 60Hz", "1080i 60Hz", "1080p 50Hz", "1080p 59.94Hz", "1080p 60Hz"};

const char* const COmbFcGeneralSetupDlg::kNetworkInformation =
    "Each Vanmor system controller has four Ethernet ports:\n"
    "IP A: control port for configurations, crosspoint and panel connections and automation over IP (Helmor "
    "protocol only).\n"
    "IP B: SNMP control.\n"
    "IP C: interlink (remote) address.\n"
    "IP D: talks to the Omb frame controller.\n\n"
    "Each Ethernet port must be on its own subnet. The first TARVIK frame controller shares its subnet with the "
    "cards' Network 1 addresses and the top Vanmor's D port; the second shares its subnet with the cards' "
    "Network 2 addresses and the bottom Vanmor's D port.\n\n"
    "Example addresses:\n"
    "            Top Vanmor       Bottom Vanmor\n"
    "IP A      192.168.010.010   192.168.010.011\n"
    "IP B      192.168.020.010   192.168.020.011\n"
    "IP C      192.168.030.010   192.168.040.011\n"
    "IP D      192.168.040.010   192.168.030.011\n\n"
    "The Vanmor controllers take four multicast group addresses: two for the control network and two for the I/O "
    "network (main and redundant). The top card's control main is the bottom card's control redundant, and "
    "likewise for the I/O network.";

std::string AddressSubnet(const std::string& text)
{
    std::istringstream in(text);
    std::string part, subnet;
    // Only the first three parts are read; the fourth is not checked.
    for (int i = 0; i < 3; ++i) {
        if (!std::getline(in, part, '.')) return {};
        int value = 0;
        if (!ParseDecimal(part, value) || value < 0 || value > 255) return {};
        subnet += (i ? "." : "") + std::to_string(value);
    }
    return subnet;
}

void COmbFcGeneralSetupDlg::OnInitDialog()
{
    if (!m_frame) return;
    COmbFcConfigStorage& s = Working();
    // Copies the whole storage, slots included, so the timing-plane grids run over the same copy.
    s = m_frame->m_ombStorage;
    m_scratch.m_snmpStorage = m_frame->m_snmpStorage;
    m_chassisText = std::to_string(s.m_subFrameCount);
    m_controllersText = std::to_string(s.m_sysConCount);
    m_xptRedundancy = s.m_xptRedundancy;
    m_ipEq = s.m_ipEq;
    m_opReclocker = s.m_opReclocker;
    m_opAutoBypass = s.m_opAutoBypass;
    m_opSlewRate = s.m_opSlewRate;
    m_defaultPlane = s.m_defTimingPlane;
    // Multicast is bit 0 of the controller option.
    m_enableMulticast = (s.m_controllerOption & 1) != 0;
    for (int i = 0; i < kAddresses; ++i)
        Text(i) = StoredText(s, i);
    ShowPlane(0);
}

void COmbFcGeneralSetupDlg::TakeShown()
{
    OmbTimingPlane& p = Working().m_timingPlanes[static_cast<size_t>(m_shownPlane)];
    p.m_ref = m_reference;
    p.m_switchPoint = m_switchPoint;
    // Manual takes the typed offset; any other item replaces it with the standard's offset.
    p.m_offset = IsManual() ? m_manualOffset : kStandards[m_offsetItem].offset;
}

void COmbFcGeneralSetupDlg::ShowPlane(int plane)
{
    // An out-of-range plane falls back to 0.
    m_shownPlane = plane >= 0 && plane < 4 ? plane : 0;
    const OmbTimingPlane& p = Working().m_timingPlanes[static_cast<size_t>(m_shownPlane)];
    m_reference = p.m_ref;
    m_switchPoint = p.m_switchPoint;
    // The stored offset becomes the manual value even when a standard matches, so switching to
    // Manual starts from it.
    m_manualOffset = p.m_offset;
    m_offsetItem = ItemOfOffset(p.m_offset);
}

void COmbFcGeneralSetupDlg::OnPlaneSelected(int plane)
{
    // The shown plane must be stored before the next is loaded, or its edits would be lost.
    TakeShown();
    ShowPlane(plane);
}

void COmbFcGeneralSetupDlg::OnOffsetChanged(int item)
{
    if (item < 0 || item >= 12) return;
    m_offsetItem = item;
    // Choosing Manual keeps the current offset, reference and switch point.
    if (item == 0) return;
    const OffsetStandard& standard = kStandards[item];
    m_manualOffset = standard.offset;
    m_reference = standard.reference;
    if (item == 5 || item == 6) m_switchPoint = 0; // the 720p standards switch on the frame
    // Item 7 (720p 60Hz) sets offset 144 with reference 0 and shows this warning.
    if (standard.sixty)
        fw::MessageBox("50 & 60 Hz References cannot be used simultaneously!\n60P VI switching is not guaranteed to "
                       "be deterministic.",
                       fw::Buttons::Ok, fw::Icon::Warning);
}

int COmbFcGeneralSetupDlg::ChassisCount() const
{
    int value = 0;
    // Unreadable text counts as 5, and so does any larger value; only OnChassisKillFocus corrects
    // the text itself.
    if (!ParseDecimal(m_chassisText, value)) return 5;
    return value > 5 ? 5 : value;
}

int COmbFcGeneralSetupDlg::ControllerCount() const
{
    int value = 0;
    if (!ParseDecimal(m_controllersText, value)) return 2;
    return value > 2 ? 2 : value;
}

void COmbFcGeneralSetupDlg::OnChassisKillFocus()
{
    int value = 0;
    // Only a readable value above 5 is rewritten; unreadable text stays as it is.
    if (ParseDecimal(m_chassisText, value) && value > 5) m_chassisText = "5";
}

void COmbFcGeneralSetupDlg::OnControllersKillFocus()
{
    int value = 0;
    if (ParseDecimal(m_controllersText, value) && value > 2) m_controllersText = "2";
    if (ControllerCount() == 2) {
        Mirror();
    } else {
        // With one controller the bottom multicast boxes are blanked.
        for (int i = 12; i < 16; ++i)
            Text(i) = kUnset;
    }
}

void COmbFcGeneralSetupDlg::Mirror()
{
    // The bottom card's control main is the top's control redundant and so on, crosswise for both networks.
    Text(13) = Text(8);
    // Top control redundant (8) thus becomes the bottom's control main (13), and top control main
    // (9) the bottom's control redundant (12).
    Text(12) = Text(9);
    Text(15) = Text(10);
    Text(14) = Text(11);
}

void COmbFcGeneralSetupDlg::OnAddressChanged(int index, const std::string& text)
{
    if (index < 0 || index >= 12) return; // the bottom multicast addresses are never typed
    Text(index) = text;
    // Any change to a top multicast address re-copies all four.
    if (index >= 8 && ControllerCount() == 2) Mirror();
}

void COmbFcGeneralSetupDlg::OnEnableMulticast(bool on)
{
    m_enableMulticast = on;
    if (on) return;
    // Turning multicast off blanks all eight texts; turning it back on does not restore them.
    for (int i = 8; i < 16; ++i)
        Text(i) = kUnset;
}

void COmbFcGeneralSetupDlg::RunOnCopy(const std::function<bool(CFrame&)>& run)
{
    // The window edits m_scratch directly, so snapshots are taken first; a false result restores
    // both.
    COmbFcConfigStorage before = Working();
    CSnmpConfigStorage devices = m_scratch.m_snmpStorage;
    if (run(m_scratch)) return;
    Working() = before;
    m_scratch.m_snmpStorage = devices;
}

bool COmbFcGeneralSetupDlg::OnKillActive()
{
    if (!m_initialised) return true;
    TakeShown();
    OnChassisKillFocus();
    // The cross-subnet rule applies only with two controllers; two unreadable addresses both give
    // empty subnets and pass.
    if (ControllerCount() != 2) return true;
    // Top IP C with bottom IP D, top IP D with bottom IP C.
    if (AddressSubnet(Text(2)) != AddressSubnet(Text(7))) {
        fw::MessageBox("The Top Vanmor Network 1 Subnet must match the Bottom Vanmor Network 2 Subnet");
        return false;
    }
    if (AddressSubnet(Text(3)) != AddressSubnet(Text(6))) {
        fw::MessageBox("The Top Vanmor Network 2 Subnet must match the Bottom Vanmor Network 1 Subnet");
        return false;
    }
    return true;
}

void COmbFcGeneralSetupDlg::SaveToFrame()
{
    if (!m_frame) return;
    // TakeShown comes first so the shown plane's edits reach the storage.
    TakeShown();
    COmbFcConfigStorage& s = Working();
    s.m_subFrameCount = ChassisCount();
    s.m_sysConCount = ControllerCount();
    s.m_xptRedundancy = m_xptRedundancy;
    s.m_ipEq = m_ipEq;
    s.m_opReclocker = m_opReclocker;
    s.m_opAutoBypass = m_opAutoBypass;
    s.m_opSlewRate = m_opSlewRate;
    s.m_defTimingPlane = m_defaultPlane;
    // Other option bits are kept: option 6 with multicast on becomes 7.
    s.m_controllerOption = (s.m_controllerOption & ~1) | (m_enableMulticast ? 1 : 0);
    for (int i = 0; i < kAddresses; ++i)
        StoredText(s, i) = Text(i);
    // The slots belong to the slot page, which commits after this one.
    const auto slots = m_frame->m_ombStorage.m_slots;
    m_frame->m_ombStorage = s;
    m_frame->m_ombStorage.m_slots = slots;
    // SNMP devices edited through RunOnCopy are committed too.
    m_frame->m_snmpStorage = m_scratch.m_snmpStorage;
}

} // namespace frames
