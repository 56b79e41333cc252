#pragma once
// The "OMB General" page of an Omb router frame (type 60): the router's general settings, its four timing
// planes and the addresses of its one or two system controllers. The page edits a working copy of the frame's
// Omb storage (the timing-plane grids it opens edit the same copy) and writes it back only after OK, so Cancel
// leaves the frame as it was.

#include "frames/FramePage.h"
#include "model/Frame.h"

#include <array>
#include <functional>
#include <string>

namespace frames {

class COmbFcGeneralSetupDlg : public CFramePage
{
public:
    static constexpr int kAddresses = 16;
    static const char* const kOffsetNames[12];
    static const char* const kNetworkInformation;

    explicit COmbFcGeneralSetupDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "OMB General"; }
    bool OnKillActive() override;

    // The working copy of the frame's storage.
    model::COmbFcConfigStorage& Working() { return m_scratch.m_ombStorage; }
    const model::COmbFcConfigStorage& Working() const { return m_scratch.m_ombStorage; }
    // Runs a timing-plane grid or the SNMP device window over the working copy (the frame's SNMP devices are
    // copied too); `run` returns true when the window was closed with OK, else the copy is put back.
    void RunOnCopy(const std::function<bool(model::CFrame&)>& run);

    // Handlers.
    void OnPlaneSelected(int plane);
    void OnOffsetChanged(int item);
    void OnChassisKillFocus();
    void OnControllersKillFocus();                             // also when the page becomes active
    void OnAddressChanged(int index, const std::string& text); // 0 to 15
    void OnEnableMulticast(bool on);

    int ChassisCount() const;    // the "Number of Chassis" text as stored: 5 when it does not read, at most 5
    int ControllerCount() const; // the "Number of Vanmor" text: 2 when it does not read, at most 2
    bool IsBottomEnabled() const { return ControllerCount() == 2; }
    bool IsManual() const { return m_offsetItem == 0; }
    // Address text i (the order of the storage: IP A to D of the top and bottom controllers, then the four
    // multicast addresses of each).
    const std::string& Address(int index) const { return m_addresses[static_cast<size_t>(index)]; }

    // Shown values.
    std::string m_chassisText = "5", m_controllersText = "2";
    int m_xptRedundancy = 2, m_ipEq = 1, m_opReclocker = 0, m_opAutoBypass = 1, m_opSlewRate = 2;
    int m_shownPlane = 0;
    int m_reference = 0, m_switchPoint = 0, m_offsetItem = 0, m_manualOffset = 10;
    int m_defaultPlane = 0;
    bool m_enableMulticast = false;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void TakeShown();
    void ShowPlane(int plane);
    void Mirror();
    std::string& Text(int index) { return m_addresses[static_cast<size_t>(index)]; }

    model::CFrame m_scratch; // holds the working copies, so the grids and SNMP window can run over it as over a frame
    std::array<std::string, kAddresses> m_addresses;
};

// The first three parts of an address text ("192.168.001.010" and "192.168.1.10" alike give 192.168.1); empty when
// the text has no three numeric parts.
std::string AddressSubnet(const std::string& text);

} // namespace frames
