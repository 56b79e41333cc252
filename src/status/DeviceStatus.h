#pragma once
// The state of every device on the Hemlin device link, as read through the system's master: device states,
// versions, error masks and error registers, their texts, the tree of devices with its state images, the
// details and summary lines, and the error log with its daily log file. The window draws what this holds.
//
// Every reply is untrusted: it must match its pattern and name the address asked for, every number taken
// from it is range-checked before it indexes anything, and no reply text is ever used as a format.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace status {

struct HemlinDeviceRecord
{
    std::string model; // model text: part number, panel or interface model, "Ordel"
    std::string name;
    int stateByte = 2; // last state the device reported
    int previousStateByte = 2;
    int kind = 0xFFFF; // kind below
    int errorCount = 0;
    int previousErrorCount = 0;
    int reportMode = 0; // ReportMode
    bool inTree = false;

    // Read from the device.
    int deviceState = 0; // 0 never reported, 1 on-line, 2 off-line, 3 master
    int previousDeviceState = 0;
    int typeByte = 0;
    int versionMajor = 0;
    int versionMinor = 0;
    uint32_t errorMask = 0;
    uint32_t previousErrorMask = 0;
    std::array<int, 32> registers{};
    std::array<int, 32> previousRegisters{};
};

class DeviceStatus
{
public:
    static constexpr int kAddresses = 256;
    static constexpr int kController = 0xFF;
    static constexpr int kSystemItem = 0xFFFE;
    static constexpr int kRoutersItem = 0xFFFD;
    static constexpr int kPanelsItem = 0xFFFC;
    static constexpr int kInterfacesItem = 0xFFFB;
    static constexpr int kMaxLogLines = 2000;
    static constexpr int kDetailLines = 44;
    static constexpr int kMaxLogText = 1024;

    enum Kind
    {
        kRouter = 1,
        kPanel = 2,
        kInterface = 3,
        kSystemController = 4,
        kNone = 0xFFFF
    };
    enum ReportMode
    {
        kInclude = 0,
        kIgnore = 1,
        kDowngrade = 2
    };

    // One exchange try: send the command and read one reply within the wait; the reply (empty when nothing
    // arrived).
    using Transport = std::function<std::string(const std::string& command, int waitMs)>;
    // Asked after three failed tries; true to retry, false to close the window.
    using RetryQuestion = std::function<bool()>;

    explicit DeviceStatus(model::CDaventorDoc& doc);

    void SetTransport(Transport transport) { m_transport = std::move(transport); }
    void SetRetryQuestion(RetryQuestion question) { m_retry = std::move(question); }
    // Called with each caption text while an exchange retries.
    void SetCaptionSink(std::function<void(const std::string&)> sink) { m_caption = std::move(sink); }
    // Called with each line added to the log.
    void SetLogSink(std::function<void(const std::string&)> sink) { m_logSink = std::move(sink); }
    void SetExchangeWait(int ms) { m_waitMs = ms; }

    // --- configuration and tree --------------------------------------------------------------------------
    void BuildConfigured();
    bool IsConfigured(int address) const;
    // Fills the records from the document and lays out the tree; false when the document has no device.
    bool BuildTree();
    // The children of a tree item (device addresses, or for the system item the controller and the category
    // item data present), in tree order.
    std::vector<int> Children(int itemData) const;
    std::string ItemText(int itemData) const;
    bool HasItem(int itemData) const;

    // --- device commands ---------------------------------------------------------------------------------
    // The reply of one command, retried three times; empty when nothing arrived or communication is off.
    std::string Exchange(const std::string& command);
    bool ReadDeviceState(int address);
    void ReadDeviceVersion(int address, bool second);
    void ReadErrorMask(int address);
    void ReadErrorRegister(int address, int n);
    int ReadRegisterWord(int address, int reg);
    void ClearErrors(int address);
    int LogErrorChanges(int address);
    void NoteDeviceState(int address);

    // The opening scan: master answer, then every configured device in full.
    void ScanAll();
    void ScanAddress(int address);
    void PollDevice(int address, bool second);
    // One timer step; the address polled, or -1 when none.
    int PollNext();

    // --- images ------------------------------------------------------------------------------------------
    // Updates the stored images of a device, its category and the system item.
    void UpdateTreeItem(int address);
    int ItemImage(int itemData) const;
    void ApplyReportMode(int itemData, int mode);

    // --- texts -------------------------------------------------------------------------------------------
    std::string ErrorText(int address, int reg, int value) const;
    std::string GeneralAlarmText(int address, int value) const;
    static std::string StatusName(int state);
    std::string DeviceLabel(int address) const;
    static std::string PanelTypeName(int typeByte);
    static std::string DeviceTypeTag(int index);

    // Details of a device or the summary of a group into the details lines and caption.
    void ShowDetails(int address);
    void ShowSummary(int itemData);
    int ShowTemperatures(int address, int firstLine);
    const std::vector<std::string>& DetailLines() const { return m_details; }
    const std::string& DetailCaption() const { return m_detailCaption; }

    // --- log -----------------------------------------------------------------------------------------------
    void Log(const std::string& text);
    const std::deque<std::string>& LogLines() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // Reads the log folder from the profile, creating it (and asking for another when that fails); true when
    // a folder is set.
    bool PrepareLogFolder();
    const std::string& LogFolder() const { return m_logFolder; }
    void SetLogToFile(bool on) { m_logToFile = on; }
    bool LogToFile() const { return m_logToFile; }
    void SetOpening(bool on) { m_opening = on; }
    std::string LogFilePath() const;

    // The report of an item and its children, as lines.
    void WriteReport(std::vector<std::string>& lines, int itemData);

    // --- state -------------------------------------------------------------------------------------------
    HemlinDeviceRecord& Record(int address) { return m_records[static_cast<size_t>(address & 0xFF)]; }
    const HemlinDeviceRecord& Record(int address) const { return m_records[static_cast<size_t>(address & 0xFF)]; }
    bool CommunicationOn() const { return m_comms; }
    bool CloseRequested() const { return m_closeRequested; }
    int MasterAddress() const { return m_masterAddress; }
    int MasterVersion() const { return m_masterVersion; }
    bool MasterAnswered() const { return m_masterAnswer; }
    bool IsGeneration8() const;
    int AddressLimit() const;

private:
    void SetDetail(size_t line, const std::string& text);
    void UpdateCategory(int kind);
    void UpdateSystem();
    static int CategoryOf(int kind);
    void AddReport(std::vector<std::string>& lines, int itemData);

    model::CDaventorDoc& m_doc;
    std::array<HemlinDeviceRecord, kAddresses> m_records{};
    std::array<bool, kAddresses> m_configured{};
    std::vector<int> m_categories; // category item data present, in tree order
    std::array<std::vector<int>, 3> m_members;
    std::array<int, 3> m_categoryImages{5, 36, 41};
    int m_systemImage = 3;
    Transport m_transport;
    RetryQuestion m_retry;
    std::function<void(const std::string&)> m_caption;
    std::function<void(const std::string&)> m_logSink;
    int m_waitMs = 150;
    bool m_comms = true;
    bool m_closeRequested = false;
    bool m_opening = true;
    bool m_logToFile = false;
    int m_masterAddress = -1;
    int m_masterVersion = 0;
    bool m_masterAnswer = false;
    std::string m_logFolder;
    std::deque<std::string> m_log;
    std::vector<std::string> m_details = std::vector<std::string>(kDetailLines);
    std::string m_detailCaption = "(no unit selected)";
};

} // namespace status
