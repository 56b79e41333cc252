#pragma once
// What the controller options window decides: which modules and ports the controller has (asked live or taken
// from the facts stored with the document), the rows of its ports list, the port reset and saving the ports and
// hardware facts into the document.

#include "controller/ControllerPorts.h"

#include <array>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}

namespace controller {

// The five texts of the document's controller settings, by position.
enum ControllerSettingText
{
    kTimecodeModeText = 0,   // "OFF", "SYSTEMCLOCK", "VITC" or "LTC"
    kTimecodeModuleText = 1, // "NO", "SYSTEMCLOCK" or "FITTED"
    kUartListText = 2,       // comma-separated UART numbers
    kMemoryUsageText = 3,
    kDiskUsageText = 4,
};

class CScConfigCore
{
public:
    static constexpr int kSlots = 11;
    enum SlotType
    {
        kSlotEmpty = 0,
        kSlotOnBoard = 1,
        kSlotPellor = 2,
        kSlotTimecode = 3,
        kSlotFaulty = 5
    };
    enum TimecodeState
    {
        kTimecodeNone = 0,
        kTimecodeSystemClock = 1,
        kTimecodeFitted = 2
    };
    static constexpr int kQueryWait = 500;

    struct PortRow
    {
        std::string text; // tab-separated columns
        int data = 0;     // port index, or TCP slot with CScPortTable::kTcpFlag
    };
    struct PortList
    {
        std::vector<PortRow> rows;
        int configured = 0;
        int available = 0;
        int tcpUsed = 0;
        bool addEnabled = false;
        std::string groupText;
    };

    // Defines the controller's fixed ports and reads the document's port lines.
    explicit CScConfigCore(model::CDaventorDoc& doc);

    CScPortTable& Table() { return m_table; }
    const CScPortTable& Table() const { return m_table; }
    model::CDaventorDoc& Document() { return m_doc; }

    // Live queries of a connected controller.
    void QueryVersions(links::CScInterface& link);
    void QueryUsage(links::CScInterface& link);
    // Marks the fitted ports, classifies the slots and reads the timecode module, from the controller when a
    // link is given, else from the stored facts (document, then profile). False when the controller did not
    // answer the UART query.
    bool AnalyseHardware(links::CScInterface* link);

    std::vector<std::string> HardwareLines() const;
    // Entries of the scheduler list, the one to select, and whether the list can be changed.
    std::vector<std::string> SchedulerChoices() const;
    int SchedulerSelection() const;
    bool SchedulerEnabled() const { return m_timecodeState != kTimecodeNone; }

    PortList BuildPortList() const;
    // Every port unconfigured and every connection dropped, then each fitted port except the setup port
    // configured with the defaults of its kind.
    void ResetPorts(int setupPort);
    // Writes the ports and hardware facts into the document; false (nothing written) when the user refuses
    // to drop ports that the controller does not have.
    bool Save(int schedulerIndex, bool virtualIp);

    // "free,total" of the drive query as a usage text; empty when the total is not above 0.
    static std::string DiskUsageText(const std::string& reply);

    int GetSlotType(int slot) const { return m_slotTypes[static_cast<size_t>(slot)]; }
    int GetSlotPortCount(int slot) const { return m_slotPorts[static_cast<size_t>(slot)]; }
    int GetTimecodeState() const { return m_timecodeState; }
    const std::string& GetSoftwareVersion() const { return m_softwareVersion; }
    const std::string& GetHardwareVersion() const { return m_hardwareVersion; }
    const std::string& GetMemoryUsage() const { return m_memoryUsage; }
    const std::string& GetDiskUsage() const { return m_diskUsage; }

private:
    bool QueryUarts(links::CScInterface* link);
    void QueryTimecodeModule(links::CScInterface* link);
    static int SlotOfPort(int index);

    model::CDaventorDoc& m_doc;
    CScPortTable m_table;
    std::string m_softwareVersion;
    std::string m_hardwareVersion;
    std::string m_memoryUsage;
    std::string m_diskUsage;
    std::string m_uartList;
    std::array<int, kSlots> m_slotTypes{};
    std::array<int, kSlots> m_slotPorts{};
    int m_timecodeState = kTimecodeNone;
};

} // namespace controller
