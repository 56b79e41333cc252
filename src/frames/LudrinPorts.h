#pragma once
// The port table of the external controller system on a frame: the "Port Setup" page, which edits a copy of the
// 80 port records, and the "Port Settings" dialog for one port.

#include "frames/FramePage.h"
#include "model/storages/LudrinConfigStorage.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace frames {

// Whether a frame of the type may use the interface (0, a free entry, always may).
bool IsLudrinInterfaceAllowed(int typeCode, int interfaceCode);

class CLudrinPortSetupDlg
{
public:
    static constexpr int kMaxOffered = 50;

    struct Choice
    {
        std::string text;
        int value;
    };

    // The record to edit; the caller fills it and the offered interfaces, then runs the dialog.
    model::LudrinPort m_record;
    void AddInterface(int code);
    const std::vector<int>& OfferedInterfaces() const { return m_offered; }

    // Opening: fills the controls from the record.
    void OnInitDialog();
    void SelectInterface(int index);
    void SelectProtocol(int index); // the protocol update with reset
    void SetClient(bool client);    // the client update with reset
    void OnDefault();
    // Reads and checks the controls and writes the record; false (with the message) keeps the dialog open.
    bool OnOK();

    int CurrentInterface() const;
    int CurrentProtocol() const;

    // Control values.
    int m_interfaceIndex = -1;
    std::vector<Choice> m_protocols;
    int m_protocolIndex = -1;
    static const std::vector<Choice>& BaudChoices();
    static const std::vector<Choice>& ParityChoices();
    static const std::vector<Choice>& DataBitChoices();
    static const std::vector<Choice>& StopBitChoices();
    int m_baudIndex = 1, m_parityIndex = 0, m_dataBitsIndex = 1, m_stopBitsIndex = 0;
    int m_standard = 0;
    int m_port = 23;
    bool m_isClient = false;
    std::string m_address;
    int m_sourceOffset = 0, m_destinationOffset = 0;
    int m_validStart = 1, m_validStop = 2048;
    std::string m_validLevels = "VABCDEFG";
    bool m_controlling = false;
    std::string m_controllingLevels = "VABCDEFG";
    bool m_updatesAsTakes = false;
    bool m_periodicPoll = false;
    int m_pollInterval = 1000;
    bool m_periodicInterrogate = false;
    int m_interrogateInterval = 1000;
    bool m_interrogateOnConnection = false;

    // What is shown and enabled.
    bool m_serialShown = false, m_portShown = false, m_clientShown = false, m_addressShown = false;
    bool m_settingsEnabled = false, m_controllingEnabled = false, m_controllingLevelsEnabled = false;
    bool m_updatesEnabled = false, m_defaultEnabled = false;
    bool m_pollEnabled = false, m_interrogateEnabled = false;
    std::string m_pollLabel = "Periodic Poll";
    std::string m_addressLabel = "Server IP";

private:
    void OnInterfaceChange();
    void ProtocolUpdate(bool reset);
    void ClientUpdate(bool reset);

    std::vector<int> m_offered;
};

class CLudrinPortsDlg : public CFramePage
{
public:
    static constexpr int kPorts = model::CLudrinConfigStorage::kPortCount;
    using RunSetup = std::function<bool(CLudrinPortSetupDlg&)>; // true for OK

    struct Line
    {
        std::string text; // interface, protocol and settings, tab-separated
        int index;        // record index
    };

    explicit CLudrinPortsDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Port Setup"; }

    // For a new frame: the frame's stored table back to its defaults.
    void ResetPorts();
    // After OK: the page's copy into the frame, when the page was shown.
    void StorePorts() { Commit(); }

    void Refresh();
    void OnAdd(const RunSetup& run);
    void OnEdit(const RunSetup& run);
    void OnRemove();
    void Select(int line) { m_selection = line; }

    const std::vector<Line>& Lines() const { return m_lines; }
    int Selection() const { return m_selection; }
    int UsedCount() const { return static_cast<int>(m_lines.size()); }
    bool AddEnabled() const { return UsedCount() < kPorts; }
    bool EditEnabled() const { return m_selection >= 0; }
    std::string GroupText() const;
    bool IsOpened() const { return m_initialised; }
    const std::array<model::LudrinPort, kPorts>& Ports() const { return m_ports; }

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    int TypeCode() const;

    std::array<model::LudrinPort, kPorts> m_ports{};
    std::vector<Line> m_lines;
    int m_selection = -1;
};

} // namespace frames
