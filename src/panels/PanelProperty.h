#pragma once
// The "Properties" page of a classic panel: the joystick port, the computer interface with its serial protocol
// and communication settings, the sixteen system data bytes and the device and panel type numbers. The page holds
// the state of its controls; its window shows that state and hands user changes back through the handlers.

#include "panels/PanelPage.h"

#include <array>
#include <string>
#include <vector>

namespace panels {

class CPanelProperty : public CPanelPage
{
public:
    static constexpr int kDataBytes = 16;

    explicit CPanelProperty(model::CDaventorDoc* doc) : CPanelPage(doc) {}
    const char* Caption() const override { return "Properties"; }

    void OnSetActive() override;
    bool OnKillActive() override;
    void SaveToPanel() override;

    // Handlers; the window writes the controls' state into the members first.
    void OnModeChanged();
    void OnComputerInterface();
    void OnOverrideDefault();
    void OnProtocolChanged();
    void OnCommsChanged();
    void OnUseDefaults();
    void FillProtocols(bool listAllClicked);

    // The types whose data byte 3 is the record's show-breakaway (sleep) value rather than the protocol.
    static bool IsDataByte3Special(int typeCode);

    // --- control state ----------------------------------------------------------------------------------------
    // Level list: the in-use level slots' first names; item k stands for the level slot in levelSlots[k].
    std::vector<std::string> levelNames;
    std::vector<int> levelSlots;
    std::vector<std::string> destinationNames;
    std::vector<std::string> sourceNames;

    int joystickMode = -1;
    int joystickLevelMask = 1; // bit n = level slot n
    int joystickDestination = -1;
    std::array<int, 8> joystickSources{-1, -1, -1, -1, -1, -1, -1, -1};
    int computerInterface = 0;
    int overrideDefault = 0;
    int listAll = 0;
    int baudRate = 7;
    int dataBits = 1;
    int parity = 0;
    int stopBits = 0;
    int protocol = 0;
    std::string deviceType = "0"; // integer fields as typed
    std::string panelType = "0";
    std::array<int, kDataBytes> dataBytes{}; // -1 = empty field
    std::array<std::string, kDataBytes> byteLabels;

    // Protocol list: texts and the protocol number of each item; the selected item (-1 none).
    std::vector<std::string> protocolItems;
    std::vector<int> protocolCodes;
    int protocolSelection = -1;
    std::string allowedProtocols;

    // Enabled states of the controls.
    bool joystickListsEnabled = false;
    bool computerInterfaceEnabled = true;
    bool protocolControlsEnabled = false; // protocol label and list, "List All", "Override default"
    bool protocolListEnabled = true;      // the list itself (disabled when empty)
    bool commsEnabled = false;            // baud rate, data bits, parity, stop bits with their labels
    bool typeEditsEnabled = false;        // "Device Type" and "Panel Type"

    bool initialised = false;

protected:
    void OnInitDialog() override;

private:
    void TakeSelectedProtocol();
    void ShowByteLabels();
    void ShowCommsBytes();
    std::string ProtocolSection(int number) const;
};

} // namespace panels
