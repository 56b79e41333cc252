#pragma once
// The "Properties" page (computer interface, boot source, local panel, controller port binding, diagnostics,
// family options, reference standards and the free option lines) and the "Frame System Data" page (the sixteen
// system data bytes, with packed port types or switch timings for some families). Both edit any CFrame, so the
// frame-kind special interfaces use them too.

#include "frames/FramePage.h"
#include "model/Panel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace panels {
class CPanelSheet;
}

namespace frames {

// A dotted IPv4 address of four decimal numbers 0 to 255.
bool IsDottedIpv4(const std::string& text);

// The reference standard list: item 0 is code 16 (auto detect), item 14 code 15, any other item n code n - 1.
int StandardItemToCode(int item);
int StandardCodeToItem(int code);

// What a new frame holds of what the "Properties" page shows, so that the page opens on what is stored: an 8U
// frame with serial diagnostics on COM1, and no local panel on a frame of more than 16 inputs (the page offers
// none there). The record's own defaults are left to the files that were saved without these values.
void SetNewFrameProperties(model::CFrame& frame, int inputs);

class CFrameProperty : public CFramePage
{
public:
    enum LocalPanel
    {
        kBrenik = 0,
        kBrenikA = 1,
        kIvrel = 2,
        kNoPanel = 3
    };
    static constexpr size_t kStatusLength = 19;
    static constexpr size_t kOptionLineLength = 100;
    static const char* const kStandardNames[15];

    // "Configure" shows the local panel's key page in a sheet of its own; the window (or a test) runs it, true
    // for OK. Without a runner "Configure" opens nothing.
    using LocalPanelRunner = std::function<bool(panels::CPanelSheet& sheet)>;
    void SetLocalPanelRunner(LocalPanelRunner run) { m_runLocalPanel = std::move(run); }

    explicit CFrameProperty(model::CDaventorDoc* doc);
    const char* Caption() const override { return "Properties"; }

    bool OnKillActive() override;

    void OnMasterFrame();
    void OnBootWithSource() {}
    void OnComputerInterface();
    void OnOverride();
    void OnProtocolChanged() { ApplyProtocolDefaults(); }
    void OnBindToPort() {}
    void OnLocalPanel(int choice);
    void OnConfigure();
    void OnUseEthernet();
    void OnUseSerial();
    void OnComPortChanged(int index);
    // Leaving the diagnostics address edit: false (with the message) when it is not a dotted address.
    bool OnAddressKillFocus();
    void ApplyProtocolDefaults();
    // The "Protocols" key of the selected list item; -1 when none is selected.
    int SelectedProtocolKey() const;
    void SetupLocalPanel(bool keepKeys);

    const std::vector<std::string>& ProtocolItems() const { return m_protocolItems; }
    const std::vector<std::string>& PortItems() const { return m_portItems; }

    // What the page enables and shows, from its fields.
    bool IsPanelChoiceEnabled(int choice) const { return m_panelEnabled[static_cast<size_t>(choice)]; }
    bool IsConfigureEnabled() const
    {
        return (m_localPanel == kBrenikA || m_localPanel == kIvrel) && m_localPanel != m_shownOnlyPanel;
    }
    // Why a model choice (kBrenik to kIvrel) or "Configure" is greyed; empty while it is enabled.
    std::string PanelChoiceOffReason(int choice) const;
    std::string ConfigureOffReason() const;
    bool IsBindEnabled() const { return !m_portItems.empty(); }
    bool IsPortListEnabled() const { return m_bindToPort && !m_portItems.empty(); }
    bool IsBootEnabled() const { return m_masterFrame != 0; }
    bool IsBootSourceEnabled() const { return m_bootWithSource != 0; }
    bool IsProtocolEnabled() const { return m_computerInterface && m_partNumber != "Cossel"; }
    bool IsOverrideEnabled() const { return m_computerInterface != 0; }
    bool IsCommsEnabled() const { return m_override != 0; }
    bool IsFamilyEnabled() const { return m_kestrinFamily || m_veltoFamily; }
    bool IsMonitoringEnabled() const { return m_kestrinFamily && !m_veltoFamily; }
    bool IsVeltoOptionsEnabled() const { return m_veltoFamily; }
    bool IsOutputsEnabled() const { return m_outputsEnabled; }
    bool AreStandardLabelsEnabled() const { return m_standardLabels; }
    bool AreStandardsEnabled() const { return m_standardsEnabled; }
    const char* OutputsLabel() const { return m_standardLabels ? "Ref 2 OPs" : ""; }
    const char* FrameTypeSmall() const { return m_veltoFamily ? "4U" : "8U"; }
    const char* FrameTypeLarge() const { return m_veltoFamily ? "8U" : "16U"; }
    const char* AddressLabel() const { return m_useEthernet ? "Base IP Address" : "Diag COM Port"; }

    int m_masterFrame = 0;
    int m_bootWithSource = 0;
    int m_bootSource = 1;
    int m_computerInterface = 0;
    int m_protocol = 0; // list position; -1 no selection
    int m_override = 0;
    int m_baud = 7;
    int m_dataBits = 1;
    int m_parity = 0;
    int m_stopBits = 0;
    int m_localPanel = kNoPanel;
    std::string m_statusHeader = "Yarrel status";
    int m_bindToPort = 0;
    std::string m_boundPort; // the name the frame held when the page opened
    int m_portItem = -1;
    std::string m_diagAddress;
    int m_comPort = 0; // -1: the stored connection names no COM port (an address kept from Ethernet)
    int m_useEthernet = 0;
    int m_monitoringCard = 0;
    int m_redundantPsu = 0;
    int m_redundantControl = 0;
    int m_fieldSwitching = 0;
    int m_redundantReferences = 0;
    int m_largeFrame = 0;
    int m_reference1 = 0; // list items
    int m_reference2 = 0;
    std::string m_reference2Outputs;
    int m_autoOnline = 0;
    std::string m_freeText;
    int m_defaultStandard = 0;

    LocalPanelRunner m_runLocalPanel;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    std::string ProtocolSection(int number) const;
    void StoreCommon();
    void RewriteOptionLines();

    // Whether a flag's own line goes into the option lines: when the frame held the line, or when the user turned
    // the flag on. A flag the frame held without its line (a new frame never shown) keeps the lines as they were.
    struct LineFlag
    {
        bool hadLine = false;
        int loaded = 0;
        bool Writes(int value) const { return value != 0 && (hadLine || loaded == 0); }
    };

    std::string m_partNumber;
    LineFlag m_largeFrameLine;
    LineFlag m_ethernetLine;
    // The local panel as the page found it: what the frame stores stays stored until the user picks another.
    int m_loadedPanel = kNoPanel;
    int m_storedPanelCode = 0;
    // That panel's record, with the keys the user last left it with: each choice starts from it, so the panel
    // chosen at OK is the same whichever panels were tried on the way, and choosing the found one gives it back.
    model::CPanel m_foundLocalPanel;
    // A stored panel the page cannot offer (a Brenik on a large frame): shown greyed, never set up; -1 none.
    int m_shownOnlyPanel = -1;
    std::array<std::string, 3> m_panelOffReasons;
    // The port the list showed on opening: an unbound frame keeps its stored port name unless the user picks one.
    int m_loadedPortItem = -1;
    // The entry that stands for a bound frame's port name that no listed port has; -1 none.
    int m_keptPortItem = -1;
    // The default standard line is written for an existing frame only when it held one or the user chose again.
    bool m_hadDefaultStandard = false;
    int m_loadedReference1 = 0;
    // An existing Velto frame's "ErCount" lines: each one's place, counted in free lines before it.
    bool m_keepsAddaLines = false;
    std::vector<size_t> m_addaLinePlaces;
    std::vector<std::string> m_protocolItems;
    std::vector<int> m_protocolKeys; // per list item, its key in "Protocols" (nameless keys have no item)
    std::vector<std::string> m_portItems;
    std::array<bool, 3> m_panelEnabled{};
    bool m_kestrinFamily = false;
    bool m_veltoFamily = false;
    bool m_outputsEnabled = false;
    bool m_standardLabels = false;
    bool m_standardsEnabled = false;
};

class CFrameData : public CFramePage
{
public:
    enum Mode
    {
        kPlain,
        kPortTypes,
        kSwitchTimings
    };

    explicit CFrameData(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Frame System Data"; }

    // The page becomes the shown one: bytes and labels again from the frame.
    void OnSetActive();
    bool OnKillActive() override;
    void UpdateByteLabels();
    void OnUseDefaults();
    // The first selected port (or output) decides the shown type (or timing).
    void OnPortListChanged();
    // The chosen type (or timing) goes to every selected port.
    void OnPortTypeChanged();

    Mode GetMode() const { return m_mode; }
    bool IsByteEditable(int byte) const;
    const std::array<std::string, 16>& Labels() const { return m_labels; }
    // The byte's edit text: upper-case hexadecimal without leading zeros, empty for no value.
    std::string ByteText(int byte) const;
    void SetByteText(int byte, const std::string& text);
    const std::string& GroupTitle() const { return m_groupTitle; }
    const std::string& PortLabel() const { return m_portLabel; }
    const std::string& TypeLabel() const { return m_typeLabel; }
    const std::vector<std::string>& PortItems() const { return m_portItems; }
    const std::vector<std::string>& TypeItems() const { return m_typeItems; }

    std::array<int, 16> m_bytes{}; // 0 to 3 derived, 4 to 15 the system data words; -1 empty
    std::vector<int> m_selectedPorts;
    int m_portType = -1;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void LoadBytes();
    int Bits(int item) const;
    void SetBits(int item, int value);
    int& SoftSwitchByte(int item);
    int SoftSwitchMask(int item) const;

    Mode m_mode = kPlain;
    std::array<std::string, 16> m_labels;
    std::string m_groupTitle = "Port Configuration";
    std::string m_portLabel = "Port Number";
    std::string m_typeLabel = "Port Type";
    std::vector<std::string> m_portItems;
    std::vector<std::string> m_typeItems = {"Auto-Detect", "Pin-5 Control", "Controller", "Device"};
};

} // namespace frames
