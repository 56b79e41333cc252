/*
 * Holds the state behind a controller configuration. It keeps a port table filled from the
 * document at construction, plus version, usage and UART text. That text comes from the link when
 * there is one, else from the document's saved controller settings, else from the profile.
 * AnalyseHardware must run before HardwareLines, SchedulerChoices and SchedulerSelection, because
 * it sets the slot and timecode states they read. Save confirms the deletion of unavailable ports
 * with the user, then copies the table and settings into the document.
 */
#include "controller/ScConfigCore.h"
#include "util/NumberText.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace {
constexpr const char* kSection = "Ordel";

// Returns a reference, so callers assign straight into the document.
std::string& SettingText(CDaventorDoc& doc, ControllerSettingText which)
{
    return doc.m_controllerSettings.texts[static_cast<size_t>(which)];
}

} // namespace

// The controller ports are defined before the document's ports are read into the table.
CScConfigCore::CScConfigCore(CDaventorDoc& doc) : m_doc(doc)
{
    m_table.DefineControllerPorts();
    m_table.ReadDocumentPorts(doc);
}

void CScConfigCore::QueryVersions(CScInterface& link)
{
    // Cleared first so text from an earlier query does not linger.
    m_softwareVersion.clear();
    m_hardwareVersion.clear();
    link.SendServerCommand("SOFTVER", &m_softwareVersion, "", kQueryWait);
    link.SendServerCommand("HARDVER", &m_hardwareVersion, "", kQueryWait);
}

std::string CScConfigCore::DiskUsageText(const std::string& reply)
{
    const char* cursor = reply.c_str();
    // The reply reads "free,total", with defaults of 0 and 100 for missing fields. "30,120" gives
    // 90*100/120 = 75, written as "75%".
    const long long freeSpace = GetNextIntField(cursor, 0, ',');
    const long long total = GetNextIntField(cursor, 100, ',');
    // A drive that reports no size has no meaningful usage; the division below needs a positive total.
    if (total <= 0) return {};
    // The clamp caps a full drive at 99%.
    const long long used = std::clamp((total - freeSpace) * 100 / total, 0LL, 99LL);
    return FormatToString("%d%%", static_cast<int>(used));
}

void CScConfigCore::QueryUsage(CScInterface& link)
{
    std::string reply;
    link.SendServerCommand("HARDWARE,MEMORYPC", &m_memoryUsage, "", kQueryWait);
    link.SendServerCommand("HARDWARE,DRIVE,C:\\", &reply, "", kQueryWait);
    m_diskUsage = DiskUsageText(reply);
}

bool CScConfigCore::QueryUarts(CScInterface* link)
{
    std::string list;
    if (link) {
        // A failed link query returns false with no state changed.
        if (!link->SendServerCommand("HARDWARE,UARTS", &list, "", kQueryWait)) return false;
    } else if (m_doc.m_controllerSettings.present) {
        list = SettingText(m_doc, kUartListText);
    } else {
        // The fallback order is link, then the document's saved settings, then the profile, which
        // defaults to "1,2,3,4,5,6".
        list = fw::Profile::Default().GetString(kSection, "Uarts", "1,2,3,4,5,6");
    }
    const char* cursor = list.c_str();
    // Each positive number marks that port present; the loop stops when the field reader makes no
    // progress.
    while (*cursor) {
        const char* before = cursor;
        const int uart = GetNextIntField(cursor, 0, ',');
        if (uart > 0) m_table.MarkPortPresent(uart, m_doc.GetRouterVersion());
        if (cursor == before) break;
    }
    // Whatever its source, the list is written back to both the document and the profile.
    m_uartList = list;
    SettingText(m_doc, kUartListText) = list;
    fw::Profile::Default().WriteString(kSection, "Uarts", list);
    return true;
}

// Maps a port index to its module slot; port 20 gives slot 5. Indexes above 34 give -1, and no
// port maps to slot 4, which QueryTimecodeModule may mark as the timecode module.
int CScConfigCore::SlotOfPort(int index)
{
    if (index <= 6) return 0;
    if (index <= 10) return 1;
    if (index <= 14) return 2;
    if (index <= 18) return 3;
    if (index <= 21) return 5;
    if (index <= 24) return 6;
    if (index <= 27) return 7;
    if (index <= 30) return 8;
    if (index <= 32) return 9;
    if (index <= 34) return 10;
    return -1;
}

void CScConfigCore::QueryTimecodeModule(CScInterface* link)
{
    std::string text;
    if (link) {
        // A failed query counts as "NO", and a reply of "0" means the system clock.
        if (!link->SendServerCommand("HARDWARE,TIMECODEMODULE", &text, "", kQueryWait))
            text = "NO";
        else if (text == "0")
            text = "SYSTEMCLOCK";
    } else if (m_doc.m_controllerSettings.present) {
        text = SettingText(m_doc, kTimecodeModuleText);
    } else {
        text = fw::Profile::Default().GetString(kSection, "Timecode Module", "NO");
    }
    if (text == "SYSTEMCLOCK") {
        m_timecodeState = kTimecodeSystemClock;
    } else if (text == "FITTED" || text == "YES" || text == "1") {
        m_timecodeState = kTimecodeFitted;
        m_slotTypes[4] = kSlotTimecode;
        text = "FITTED";
    } else {
        m_timecodeState = kTimecodeNone;
        text = "NO";
    }
    SettingText(m_doc, kTimecodeModuleText) = text;
    fw::Profile::Default().WriteString(kSection, "Timecode Module", text);
}

bool CScConfigCore::AnalyseHardware(CScInterface* link)
{
    if (!QueryUarts(link)) return false;
    // The slots are reset before counting. QueryTimecodeModule runs after the reset because it may
    // set slot 4.
    m_slotTypes.fill(kSlotEmpty);
    m_slotPorts.fill(0);
    for (int i = m_table.GetLowestIndex(); i <= m_table.GetHighestIndex(); ++i) {
        const int slot = SlotOfPort(i);
        if (slot >= 0 && m_table.IsPortDefined(i) && m_table.IsPortPresent(i)) ++m_slotPorts[static_cast<size_t>(slot)];
    }
    // For router version 8, slot 0 is on-board only with exactly six ports. Other slots need 4
    // ports for slots 1–3, 3 for slots 4–8 and 2 for later slots; slot 5 with two ports is faulty.
    // Other versions mark only slot 0, as on-board.
    if (m_doc.GetRouterVersion() == 8.0f) {
        m_slotTypes[0] = m_slotPorts[0] == 6 ? kSlotOnBoard : kSlotFaulty;
        for (int s = 1; s < kSlots; ++s) {
            const int full = s <= 3 ? 4 : s <= 8 ? 3 : 2;
            const int n = m_slotPorts[static_cast<size_t>(s)];
            m_slotTypes[static_cast<size_t>(s)] = n >= full ? kSlotPellor : n > 0 ? kSlotFaulty : kSlotEmpty;
        }
    } else {
        m_slotTypes[0] = kSlotOnBoard;
    }
    QueryTimecodeModule(link);
    return true;
}

std::vector<std::string> CScConfigCore::HardwareLines() const
{
    std::vector<std::string> lines;
    const float generation = m_doc.GetRouterVersion();
    if (generation == 8.0f) {
        // The version and usage lines appear only for version 8, and only when both halves are
        // known.
        if (!m_softwareVersion.empty() && !m_hardwareVersion.empty())
            lines.push_back("Software = V" + m_softwareVersion + ",     Hardware = V" + m_hardwareVersion);
        if (!m_memoryUsage.empty() && !m_diskUsage.empty())
            lines.push_back("Memory Usage = " + m_memoryUsage + ",     Disk Usage = " + m_diskUsage);
    }
    for (int s = 0; s < kSlots; ++s) {
        switch (m_slotTypes[static_cast<size_t>(s)]) {
        case kSlotOnBoard:
            lines.push_back(generation == 9.0f ? "Onboard Serial and Hemlin Ports (4 Serial, 4 Hemlin)"
                                               : "Onboard Serial and Hemlin Ports (4 Serial, 2 Hemlin)");
            break;
        case kSlotPellor:
            lines.push_back(FormatToString(s <= 4   ? "Pellor Module in Slot %d (1 Serial, 3 Hemlin)"
                                           : s <= 8 ? "Pellor Module in Slot %d (1 Serial, 2 Hemlin)"
                                                    : "Pellor Module in Slot %d (1 Serial, 1 Hemlin)",
                                           s));
            break;
        case kSlotTimecode:
            lines.push_back(FormatToString("Time Code Module in Slot %d", s));
            break;
        case kSlotFaulty:
            lines.push_back(FormatToString("Faulty Module in Slot %d", s));
            break;
        default:
            break;
        }
    }
    return lines;
}

std::vector<std::string> CScConfigCore::SchedulerChoices() const
{
    // The position of each choice matches SchedulerSelection and the mode table in Save.
    switch (m_timecodeState) {
    case kTimecodeSystemClock:
        return {"Disabled", "Enabled Using System Clock"};
    case kTimecodeFitted:
        return {"Disabled", "Enabled Using System Clock", "Enabled Using VITC", "Enabled Using LTC"};
    default:
        return {"Disabled"};
    }
}

int CScConfigCore::SchedulerSelection() const
{
    const std::string& mode = m_doc.m_controllerSettings.texts[kTimecodeModeText];
    // A saved mode that the current timecode state cannot offer falls back to 0, which is
    // Disabled.
    if (m_timecodeState == kTimecodeSystemClock) return mode == "SYSTEMCLOCK" ? 1 : 0;
    if (m_timecodeState == kTimecodeFitted) {
        if (mode == "SYSTEMCLOCK") return 1;
        if (mode == "VITC") return 2;
        if (mode == "LTC") return 3;
    }
    return 0;
}

CScConfigCore::PortList CScConfigCore::BuildPortList() const
{
    PortList list;
    for (int i = m_table.GetLowestIndex(); i <= m_table.GetHighestIndex(); ++i) {
        const ScPortRecord* p = m_table.Port(i);
        if (!p || !p->defined) continue;
        // "Available" counts defined, present ports other than port 1; "configured" counts the
        // serial rows listed.
        if (p->present && i != 1) ++list.available;
        if (!p->configured) continue;
        ++list.configured;
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "%s\t%s\t%s\t%d,%s,%d,%d\t%s", p->shortName.c_str(), p->name.c_str(),
                      p->protocolLabel.c_str(), p->baud, p->parity.c_str(), p->dataBits, p->stopBits,
                      controller::GetPortLineListName(p->line, p->fastSlew).c_str());
        std::string text = buffer;
        if (p->line == 1) text += " (" + controller::GetPortPinoutName(p->pinout) + ")";
        // Each row carries its port index, or for TCP/IP its slot combined with kTcpFlag.
        list.rows.push_back({text, i});
    }
    for (int s = 0; s < CScPortTable::kTcpSlots; ++s) {
        const ScTcpConnection* c = m_table.Tcp(s);
        if (!c->used) continue;
        ++list.tcpUsed;
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "ETH\t%s\t%s\t%s,%d\t%s", c->name.c_str(), c->protocolLabel.c_str(),
                      c->server ? "Server" : "Client", c->tcpPort, c->server ? "" : c->address.c_str());
        list.rows.push_back({buffer, s | CScPortTable::kTcpFlag});
    }
    // Adding stays enabled while a serial port or a TCP/IP slot is still free.
    list.addEnabled = list.configured < list.available || list.tcpUsed < CScPortTable::kTcpSlots;
    char group[160];
    std::snprintf(group, sizeof group, "Ordel Ports    ( %d / %d Serial, %d / %d TCP/IP Ports Defined )",
                  list.configured, list.available, list.tcpUsed, CScPortTable::kTcpSlots);
    list.groupText = group;
    return list;
}

void CScConfigCore::ResetPorts(int setupPort)
{
    // Every configured flag and every TCP/IP slot is cleared first. Then each defined, present
    // port with a UART address, except setupPort, gets the fixed defaults below.
    for (int i = 1; i < CScPortTable::kPortSlots; ++i)
        m_table.Port(i)->configured = 0;
    for (int s = 0; s < CScPortTable::kTcpSlots; ++s)
        m_table.Tcp(s)->used = 0;
    for (int i = m_table.GetLowestIndex(); i <= m_table.GetHighestIndex(); ++i) {
        ScPortRecord* p = m_table.Port(i);
        if (!p || i == setupPort || !p->defined || !p->present || p->uartAddress == 0) continue;
        p->configured = 1;
        p->baud = 38400;
        p->parity = "None";
        p->pinout = 0;
        p->fastSlew = 0;
        p->dataBits = 8;
        p->stopBits = 1;
        if (p->kind == ScPortRecord::kSerial) {
            p->protocolTag = "HELMOR";
            p->line = 1;
        } else {
            p->protocolTag = "HEMLIN";
            p->line = 3;
        }
        p->protocolLabel = controller::GetPortProtocolLabel(p->protocolTag);
    }
}

bool CScConfigCore::Save(int schedulerIndex, bool virtualIp)
{
    // If the user declines, false is returned and the document is left untouched.
    if (m_table.CountUnavailablePorts() > 0 &&
        fw::MessageBox("Ports have been defined that are not available on the Ordel.\nThese ports will be deleted if "
                       "you continue.\nContinue Anyway?",
                       fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
        return false;
    // The document changes only once the user has let the save go ahead.
    m_doc.SetModifiedFlag(true);
    m_table.WriteDocumentPorts(m_doc);
    static const char* const kModes[] = {"OFF", "SYSTEMCLOCK", "VITC", "LTC"};
    // A scheduler index outside 0..3 is saved as "OFF".
    SettingText(m_doc, kTimecodeModeText) = kModes[schedulerIndex >= 0 && schedulerIndex < 4 ? schedulerIndex : 0];
    m_doc.m_controllerSettings.word = virtualIp ? 1 : 0;
    SettingText(m_doc, kMemoryUsageText) = m_memoryUsage;
    SettingText(m_doc, kDiskUsageText) = m_diskUsage;
    // Marking the settings present makes later queries without a link read these texts instead of
    // the profile.
    m_doc.m_controllerSettings.present = 1;
    return true;
}

} // namespace controller
