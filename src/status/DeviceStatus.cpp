/*
 * Keeps a per-address status table for the devices on a Hemlin link, builds it from the document's
 * frames, panels and special interfaces, and fills it by sending text commands through a transport
 * callback and parsing the replies. BuildConfigured must run before BuildTree and before any read,
 * because every read, tree entry and label checks the configured set. ScanAll and PollNext drive
 * the reads of state, version, error mask and error registers. Those readings feed the tree images
 * (UpdateTreeItem, then UpdateCategory, then UpdateSystem), the change log, and the detail lines
 * that ShowDetails, ShowSummary and WriteReport produce. Exchange retries each command and, once
 * it gives up, turns comms off until the retry prompt turns them back on.
 */
#include "status/DeviceStatus.h"

#include "compile/listing/AsmListing.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "util/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace status {

namespace {

// Exchange shows this caption again after a retry succeeds or after it gives up, and appends the
// timeout notice to it while it retries.
constexpr const char* kCaption = "System Hemlin Device Status";

// The printf format attribute lets GCC and Clang check each call's arguments against its format
// string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Log lines are cut to the length the log keeps.
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatToStringV(format, args);
    va_end(args);
    // Every text built here is bounded, not only log lines. Log truncates again, so text passed to
    // it from other sources is bounded as well.
    if (text.size() > static_cast<size_t>(DeviceStatus::kMaxLogText)) text.resize(DeviceStatus::kMaxLogText);
    return text;
}

// A small reader over one reply, in the manner of the patterns the devices answer with. Numbers are bounded
// in digits so that no reply can overflow them.
class Reader
{
public:
    // The reader keeps only a reference, so the string must outlive it. Every caller first stores
    // the reply in a local const and then builds the reader.
    explicit Reader(const std::string& text) : m_text(text) {}
    // The position advances over each matched character and is never rewound on a mismatch.
    // Callers chain the reads with && and abandon the reader at the first false.
    bool Literal(const char* literal)
    {
        for (const char* c = literal; *c; ++c, ++m_at)
            if (m_at >= m_text.size() || m_text[m_at] != *c) return false;
        return true;
    }
    // Reads upper- or lower-case hex digits up to maxDigits and stops at the first other
    // character. For example, "1aZ" gives 26 and leaves Z unread. It returns false only when no
    // digit was read, with value left at 0.
    bool Hex(long& value, size_t maxDigits = 8)
    {
        size_t digits = 0;
        value = 0;
        while (m_at < m_text.size() && digits < maxDigits && std::isxdigit(static_cast<unsigned char>(m_text[m_at]))) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_at])));
            value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
            ++m_at;
            ++digits;
        }
        return digits > 0;
    }
    // Nine digits give at most 999999999, which fits even a 32-bit long.
    bool Decimal(long& value, size_t maxDigits = 9)
    {
        size_t digits = 0;
        value = 0;
        while (m_at < m_text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            value = value * 10 + (m_text[m_at] - '0');
            ++m_at;
            ++digits;
        }
        return digits > 0;
    }
    // Takes any single character, such as the letter in register and error-mask replies.
    bool Char(char& c)
    {
        if (m_at >= m_text.size()) return false;
        c = m_text[m_at++];
        return true;
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

struct RegisterReply
{
    long address = 0;
    char letter = 0;
    long reg = 0;
    long value = 0;
};

// Expects ".A<addr>,<letter>SE<reg>=<value>", with the value limited to 4 hex digits. Text after
// the value, such as the closing "\r", is ignored. For example, ".A1F,RSE03=00A5" gives address
// 0x1F, letter 'R', register 3 and value 0xA5.
bool ParseRegisterReply(const std::string& reply, RegisterReply& r)
{
    Reader in(reply);
    return in.Literal(".A") && in.Hex(r.address) && in.Literal(",") && in.Char(r.letter) && in.Literal("SE") &&
           in.Hex(r.reg) && in.Literal("=") && in.Hex(r.value, 4);
}

// Device images by kind: all right, off-line, downgraded, ignored, errors.
constexpr int kDeviceImages[4][5] = {{5, 6, 7, 8, 9}, {36, 37, 38, 39, 40}, {41, 42, 43, 44, 42}, {46, 47, 48, 49, 47}};
// Category images: all right, off-line, downgraded, errors; and the image each starts with.
constexpr int kCategoryImages[3][4] = {{5, 6, 7, 9}, {36, 37, 38, 40}, {41, 42, 43, 45}};
constexpr int kCategoryStart[3] = {8, 39, 44};
// The category index is the device kind minus one (see CategoryOf and BuildTree's add), so these
// arrays are indexed the same way as kinds.
constexpr int kCategoryData[3] = {DeviceStatus::kRoutersItem, DeviceStatus::kPanelsItem, DeviceStatus::kInterfacesItem};
constexpr const char* kCategoryNames[3] = {"Routers", "Panels", "Interfaces"};

// Guards every index into the record and configured arrays. Negative link addresses, such as -1
// for an unused second link, fail this test.
bool InRange(int address)
{
    return address >= 0 && address < DeviceStatus::kAddresses;
}

} // namespace

DeviceStatus::DeviceStatus(CDaventorDoc& doc) : m_doc(doc)
{
    // Exchange calls this after three timeouts. Answering Retry keeps comms on, and any other
    // answer makes Exchange request the window to close.
    m_retry = [] {
        return fw::MessageBox("Unable to communicate with master. Please check master is running and comms link "
                              "is OK. Retry?",
                              fw::Buttons::RetryCancel, fw::Icon::Question) == fw::Answer::Retry;
    };
}

bool DeviceStatus::IsGeneration8() const
{
    // From generation 8 on, the system controller counts as a configured device and acts as the
    // master in ScanAll.
    return m_doc.GetRouterVersion() >= 8.0f;
}

int DeviceStatus::AddressLimit() const
{
    // The upper bound used by PollNext to wrap around and by UpdateCategory to scan addresses.
    return m_doc.GetDeviceAddressLimit();
}

// --- configuration and tree ------------------------------------------------------------------------------------

void DeviceStatus::BuildConfigured()
{
    // The set is cleared first so that addresses removed from the document drop out.
    m_configured.fill(false);
    auto mark = [this](int address) {
        if (InRange(address)) m_configured[static_cast<size_t>(address)] = true;
    };
    for (const auto& panel : m_doc.Panels())
        mark(panel->address);
    for (const auto& frame : m_doc.Frames()) {
        mark(frame->m_linkAddress);
        mark(frame->m_secondLinkAddress);
    }
    for (const auto& record : m_doc.SpecialInterfaceList()) {
        // The special interface list holds mixed record types. dynamic_cast picks the address
        // field for each one, and records of any other type are skipped.
        if (auto* panel = dynamic_cast<const CPanel*>(record.get()))
            mark(panel->address);
        else if (auto* port = dynamic_cast<const CParallelPort*>(record.get()))
            mark(port->m_linkAddress);
        else if (auto* frame = dynamic_cast<const CFrame*>(record.get()))
            mark(frame->m_linkAddress);
    }
    // No document record exists for the controller, so it is marked here on generation 8 only.
    if (IsGeneration8()) m_configured[kController] = true;
}

bool DeviceStatus::IsConfigured(int address) const
{
    return InRange(address) && m_configured[static_cast<size_t>(address)];
}

bool DeviceStatus::BuildTree()
{
    // Only the tree fields are reset here. Type, version, errors and registers survive until
    // ScanAll clears them.
    for (HemlinDeviceRecord& r : m_records) {
        r.model.clear();
        r.name.clear();
        r.stateByte = 2;
        r.kind = kNone;
        r.reportMode = kInclude;
        r.inTree = false;
    }
    m_categories.clear();
    for (auto& members : m_members)
        members.clear();
    // These are the start images until the first UpdateSystem or UpdateCategory call.
    m_systemImage = 3;
    for (int c = 0; c < 3; ++c)
        m_categoryImages[static_cast<size_t>(c)] = kCategoryStart[c];

    if (IsConfigured(kController)) {
        HemlinDeviceRecord& r = Record(kController);
        r.model = "Ordel";
        r.name = "System Controller";
        r.kind = kSystemController;
        r.inTree = true;
    }
    bool present[3] = {false, false, false};
    auto add = [&](int category, int address, const std::string& model, const std::string& name) {
        // The category is marked before the range check, so a category can appear in the tree with
        // no members.
        present[category] = true;
        if (!InRange(address)) return;
        HemlinDeviceRecord& r = Record(address);
        r.model = model;
        r.name = name;
        r.stateByte = 2;
        // The kind is the category plus one, the inverse of CategoryOf. When two records share an
        // address, the later add overwrites the model, name and kind, so the last record wins.
        r.kind = category + 1;
        r.inTree = true;
        m_members[static_cast<size_t>(category)].push_back(address);
    };
    for (const auto& frame : m_doc.Frames()) {
        add(0, frame->m_linkAddress, frame->m_partNumber, frame->m_name);
        // -1 marks a frame without a second link.
        if (frame->m_secondLinkAddress != -1) add(0, frame->m_secondLinkAddress, frame->m_partNumber, frame->m_name);
    }
    for (const auto& panel : m_doc.Panels())
        add(1, panel->address, panel->model, panel->name);
    for (const auto& record : m_doc.SpecialInterfaceList()) {
        if (auto* panel = dynamic_cast<const CPanel*>(record.get()))
            add(2, panel->address, panel->model, panel->name);
        else if (auto* port = dynamic_cast<const CParallelPort*>(record.get()))
            add(2, port->m_linkAddress, port->m_model, port->m_name);
        else if (auto* frame = dynamic_cast<const CFrame*>(record.get()))
            add(2, frame->m_linkAddress, frame->m_partNumber, frame->m_name);
    }
    for (int c = 0; c < 3; ++c) {
        auto& members = m_members[static_cast<size_t>(c)];
        std::sort(members.begin(), members.end());
        // Sorting and removing duplicates keep an address once per category, even when two records
        // of the same category share it.
        members.erase(std::unique(members.begin(), members.end()), members.end());
        // Categories are appended in the order Routers, Panels, Interfaces, and only when at least
        // one record of that category was seen.
        if (present[c]) m_categories.push_back(kCategoryData[c]);
    }
    for (int a = 0; a < kAddresses; ++a) {
        HemlinDeviceRecord& r = Record(a);
        // Syncing the previous state byte means the first image update sees no state change.
        if (r.kind >= kRouter && r.kind <= kSystemController) r.previousStateByte = r.stateByte;
    }
    return !m_categories.empty();
}

std::vector<int> DeviceStatus::Children(int itemData) const
{
    // The system item's children are the controller, if configured, followed by the present
    // categories. A present category's children are its sorted member addresses. Any other item
    // has none. ApplyReportMode and AddReport walk the tree through this method.
    if (itemData == kSystemItem) {
        std::vector<int> children;
        if (IsConfigured(kController)) children.push_back(kController);
        children.insert(children.end(), m_categories.begin(), m_categories.end());
        return children;
    }
    for (int c = 0; c < 3; ++c)
        if (itemData == kCategoryData[c] && HasItem(itemData)) return m_members[static_cast<size_t>(c)];
    return {};
}

bool DeviceStatus::HasItem(int itemData) const
{
    if (itemData == kSystemItem) return true;
    if (itemData >= kInterfacesItem && itemData <= kRoutersItem)
        return std::find(m_categories.begin(), m_categories.end(), itemData) != m_categories.end();
    // A device belongs to the tree only after BuildTree has added it.
    return InRange(itemData) && Record(itemData).inTree;
}

std::string DeviceStatus::ItemText(int itemData) const
{
    if (itemData == kSystemItem) return "Helmor System";
    for (int c = 0; c < 3; ++c)
        if (itemData == kCategoryData[c]) return kCategoryNames[c];
    if (itemData == kController) return "Ordel";
    if (!InRange(itemData)) return {};
    // For example, a device with model M and name N at 0x1F shows "M : N (0x1F)".
    return Record(itemData).model + " : " + DeviceLabel(itemData);
}

// --- device commands -------------------------------------------------------------------------------------------

std::string DeviceStatus::Exchange(const std::string& command)
{
    // With comms off or no transport, nothing is sent. After a failure every later read becomes a
    // no-op until m_comms is set again.
    if (!m_comms || !m_transport) return {};
    // An empty reply counts as a timeout, and up to three attempts are made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string reply = m_transport(command, m_waitMs);
        if (!reply.empty()) {
            // The plain caption is restored only if a timeout caption was shown before.
            if (attempt > 0 && m_caption) m_caption(kCaption);
            return reply;
        }
        if (m_caption) m_caption(std::string(kCaption) + " - Comms Timeout: Retrying. Please Wait...");
    }
    if (m_caption) m_caption(kCaption);
    m_comms = false;
    // Even when the user chooses Retry, this call still returns empty. Only later exchanges use
    // the restored link.
    if (m_retry && m_retry())
        m_comms = true;
    else
        m_closeRequested = true;
    return {};
}

bool DeviceStatus::ReadDeviceState(int address)
{
    // Only configured addresses are asked.
    if (!IsConfigured(address)) return false;
    HemlinDeviceRecord& r = Record(address);
    // This command sends the address without zero padding, unlike the other commands. For example,
    // address 0x0A sends ".#45,A\r".
    const std::string reply = Exchange(Format(".#45,%X\r", address));
    Reader in(reply);
    long echoed = 0, value = 0;
    // The reply must echo the address and carry a state from 0 to 3. Otherwise stateByte keeps its
    // last value, which is 2 after BuildTree.
    if (in.Literal(".A") && in.Hex(echoed) && in.Literal(",") && in.Hex(value) && echoed == address && value >= 0 &&
        value <= 3)
        r.stateByte = static_cast<int>(value);
    // State 1 is on-line and state 3 is master, which also records the master address. State 2
    // (off-line) succeeds only for a device that BuildTree gave a model. State 0 or any other
    // value returns false and leaves deviceState as it was.
    switch (r.stateByte) {
    case 1:
        r.deviceState = 1;
        return true;
    case 3:
        r.deviceState = 3;
        m_masterAddress = address;
        return true;
    case 2:
        if (r.model.empty()) {
            r.deviceState = 0;
            return false;
        }
        r.deviceState = 2;
        return true;
    default:
        return false;
    }
}

void DeviceStatus::ReadDeviceVersion(int address, bool second)
{
    if (!InRange(address)) return;
    HemlinDeviceRecord& r = Record(address);
    // The second flag picks command 51 instead of 50. Only ScanAll's path through PollDevice sets
    // it.
    const std::string reply = Exchange(Format(second ? ".#51,%02X\r" : ".#50,%02X\r", address));
    Reader in(reply);
    long echoed = 0, type = 0, major = 0, minor = 0;
    // Expects ".A<addr>,T<type>,V<major>.<minor>" in decimal. For example, ".A1F,T47,V2.05" gives
    // type 47 and version 2.5.
    if (!(in.Literal(".A") && in.Hex(echoed) && in.Literal(",T") && in.Decimal(type) && in.Literal(",V") &&
          in.Decimal(major) && in.Literal(".") && in.Decimal(minor)))
        return;
    // A reply that fails any check leaves type and version at 0, so PollDevice and PollNext ask
    // again on their next pass.
    if (echoed != address || type < 0 || type > 255 || major < 1 || major > 9 || minor < 0 || minor > 99) return;
    r.typeByte = static_cast<int>(type);
    r.versionMajor = static_cast<int>(major);
    r.versionMinor = static_cast<int>(minor);
    if (r.deviceState == 3) {
        // The master version is forced to 8 whenever the controller is configured.
        m_masterVersion = IsConfigured(kController) ? 8 : r.versionMajor;
        m_masterAddress = address;
    }
}

void DeviceStatus::ReadErrorMask(int address)
{
    if (!InRange(address)) return;
    HemlinDeviceRecord& r = Record(address);
    // Devices with no known state are not asked.
    if (r.deviceState == 0) return;
    const std::string reply = Exchange(Format(".#46,%02X\r", address));
    Reader in(reply);
    long echoed = 0, high = 0, low = 0;
    char letter = 0;
    // Expects ".A<2 hex addr>,<letter>GE<2 hex high><4 hex low>". Masking with 0x5FFFF keeps bits
    // 0 to 16 and bit 18. For example, high 0x07 and low 0x0003 give 0x70003, masked to 0x50003.
    // On a failed parse the previous mask stays.
    if (in.Literal(".A") && in.Hex(echoed, 2) && in.Literal(",") && in.Char(letter) && in.Literal("GE") &&
        in.Hex(high, 2) && in.Hex(low, 4) && echoed == address)
        r.errorMask = ((static_cast<uint32_t>(high) << 16) | static_cast<uint32_t>(low)) & 0x5FFFFu;
}

void DeviceStatus::ReadErrorRegister(int address, int n)
{
    if (!InRange(address)) return;
    HemlinDeviceRecord& r = Record(address);
    // The register number is one more than the bit index that NthSetBitIndex returns. For example,
    // bit 16 gives register 17, the poll time-out count in ErrorText. Results outside 1 to 32 skip
    // the read.
    const int reg = NthSetBitIndex(r.errorMask, n) + 1;
    if (reg < 1 || reg > 32) return;
    const std::string reply = Exchange(Format(".#47,%02X,%02X\r", address, reg));
    RegisterReply parsed;
    if (!ParseRegisterReply(reply, parsed)) return;
    // Only the low byte of the echoed address and register is compared, and the letter must be 'R'
    // or 'L'.
    if ((parsed.address & 0xFF) != address || (parsed.reg & 0xFF) != reg) return;
    if (parsed.letter != 'R' && parsed.letter != 'L') return;
    r.registers[static_cast<size_t>(reg - 1)] = static_cast<int>(parsed.value & 0xFFFF);
}

int DeviceStatus::ReadRegisterWord(int address, int reg)
{
    // Every failure returns 0. ShowTemperatures' range checks treat a 0 as no reading.
    if (!InRange(address)) return 0;
    const std::string reply = Exchange(Format(".#47,%02X,%02X\r", address, reg & 0xFF));
    RegisterReply parsed;
    if (!ParseRegisterReply(reply, parsed)) return 0;
    if ((parsed.address & 0xFF) != address || (parsed.reg & 0xFF) != (reg & 0xFF)) return 0;
    return static_cast<int>(parsed.value & 0xFFFF);
}

void DeviceStatus::ClearErrors(int address)
{
    if (!IsConfigured(address) || Record(address).deviceState == 0) return;
    // Only the exact reply ".A\r" counts as acknowledged. After it, the device is polled again so
    // the cleared errors are logged as stopped.
    if (Exchange(Format(".#48,%X\r", address)) != ".A\r") return;
    PollDevice(address, false);
    NoteDeviceState(address);
}

int DeviceStatus::LogErrorChanges(int address)
{
    HemlinDeviceRecord& r = Record(address);
    // XOR leaves the bits that changed since the last call. For example, a previous mask of 0x1
    // and a new mask of 0x4 give 0x5. Bit 2 is logged as "reports", bit 0 as "stopped reporting"
    // with its old register value, and the method returns 2.
    const uint32_t changed = r.errorMask ^ r.previousErrorMask;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(changed & (1u << bit))) continue;
        const size_t k = static_cast<size_t>(bit);
        if (r.errorMask & (1u << bit))
            Log(">> " + DeviceLabel(address) + " reports " + ErrorText(address, bit + 1, r.registers[k]));
        else
            Log("<< " + DeviceLabel(address) + " stopped reporting " +
                ErrorText(address, bit + 1, r.previousRegisters[k]));
        // Saved register values change only for bits that changed, so a stopped error is described
        // by its last reported value.
        r.previousRegisters[k] = r.registers[k];
    }
    r.previousErrorMask = r.errorMask;
    return std::popcount(changed);
}

void DeviceStatus::NoteDeviceState(int address)
{
    HemlinDeviceRecord& r = Record(address);
    // Leaving any state other than on-line is logged only when the state differs from the last one
    // noted and the master did not answer ScanAll's request.
    if (r.deviceState != 1 && r.deviceState != r.previousDeviceState && !m_masterAnswer)
        Log(DeviceLabel(address) + " fell offline");
    r.previousDeviceState = r.deviceState;
}

// --- scanning and polling --------------------------------------------------------------------------------------

void DeviceStatus::ScanAll()
{
    Log("Starting scan of all devices::");
    // Without generation 8, the master is the link address of the last frame flagged as master. If
    // no frame is flagged, address 0 is used.
    int master = 0;
    if (IsGeneration8())
        master = kController;
    else
        for (const auto& frame : m_doc.Frames())
            if (frame->m_masterFrame != 0) master = frame->m_linkAddress;
    const std::string reply = Exchange(Format(".#50,%02X\r", master & 0xFF));
    // Any reply that starts with ".A" counts as the master answering. It decides whether off-line
    // changes are logged and how summaries show unknown values.
    m_masterAnswer = reply.rfind(".A", 0) == 0;
    for (int a = 0; a < kAddresses; ++a) {
        HemlinDeviceRecord& r = Record(a);
        r.typeByte = 0;
        r.versionMajor = r.versionMinor = 0;
        r.errorMask = r.previousErrorMask = 0;
        r.deviceState = 0;
        // Clearing the previous masks makes every error currently reported log as new during the
        // scan.
        r.registers.fill(0);
        ScanAddress(a);
    }
    Log("");
    Log("Devices:");
    Log("");
    Log("All addresses scanned.");
    Log("");
}

void DeviceStatus::ScanAddress(int address)
{
    if (!IsConfigured(address)) return;
    PollDevice(address, true);
    NoteDeviceState(address);
}

void DeviceStatus::PollDevice(int address, bool second)
{
    if (!IsConfigured(address)) return;
    HemlinDeviceRecord& r = Record(address);
    // A device that reports no state counts no errors: its image then shows it off-line (or in error).
    int count = 0;
    if (ReadDeviceState(address)) {
        // The version is asked only while it is still unknown.
        if (r.typeByte == 0 || r.versionMajor == 0) ReadDeviceVersion(address, second);
        ReadErrorMask(address);
        // Registers are zeroed first so that bits no longer set leave no stale values in the
        // details.
        r.registers.fill(0);
        count = std::popcount(r.errorMask);
        for (int n = 1; n <= count; ++n)
            ReadErrorRegister(address, n);
        LogErrorChanges(address);
    }
    r.previousStateByte = r.stateByte;
    // The previous count is set equal to the new one, so the next image update starts with no
    // count change.
    r.errorCount = r.previousErrorCount = count;
    UpdateTreeItem(address);
}

int DeviceStatus::PollNext()
{
    // The poll position is kept in the document, so each call continues round-robin from where the
    // last call stopped.
    const int start = m_doc.GetStatusPollPosition();
    int p = start + 1;
    if (p > 255) p = 0;
    // Every configured device is polled, also one that was silent when the window opened, so that a device
    // switched on later is seen.
    for (int guard = 0; !IsConfigured(p); ++guard) {
        if (p == start || guard > kAddresses) {
            m_doc.SetStatusPollPosition(p);
            return -1;
        }
        // At the address limit the position wraps to 0. On generation 8 it jumps to the controller
        // instead and polls it directly. For example, with a limit of 64, p = 63 moves to
        // kController.
        if (p >= AddressLimit() - 1) {
            if (IsGeneration8()) {
                p = kController;
                break;
            }
            p = 0;
        } else
            ++p;
    }
    m_doc.SetStatusPollPosition(p);
    HemlinDeviceRecord& r = Record(p);
    // After a failed state read the stored position is moved past p, and p is still returned.
    if (!ReadDeviceState(p)) {
        m_doc.SetStatusPollPosition(p + 1 > 255 ? 0 : p + 1);
        return p;
    }
    if (r.typeByte == 0 || r.versionMajor == 0) ReadDeviceVersion(p, false);
    ReadErrorMask(p);
    r.errorCount = std::popcount(r.errorMask);
    for (int n = 1; n <= r.errorCount; ++n)
        ReadErrorRegister(p, n);
    // Images are refreshed only when some error bit changed, and the offline note is made after
    // that.
    if (LogErrorChanges(p) > 0) UpdateTreeItem(p);
    NoteDeviceState(p);
    return p;
}

// --- images ----------------------------------------------------------------------------------------------------

int DeviceStatus::CategoryOf(int kind)
{
    // Routers, panels and interfaces map to categories 0 to 2. The controller and unset kinds give
    // -1.
    return kind >= kRouter && kind <= kInterface ? kind - 1 : -1;
}

int DeviceStatus::ItemImage(int itemData) const
{
    if (itemData == kSystemItem) return m_systemImage;
    for (int c = 0; c < 3; ++c)
        if (itemData == kCategoryData[c]) return m_categoryImages[static_cast<size_t>(c)];
    if (!InRange(itemData)) return 0;
    const HemlinDeviceRecord& r = Record(itemData);
    if (r.kind < kRouter || r.kind > kSystemController) return 0;
    // Until its first image update a device shows the image it starts with.
    if (!r.inTree) return 0;
    // The row is chosen by kind minus one, with the controller in the fourth row.
    const int* images = kDeviceImages[r.kind - 1];
    // Checks run in a fixed order: ignored first, then healthy (no errors and on-line or master),
    // then downgraded, then off-line for routers and panels only, and finally errors. For example,
    // an off-line interface with no errors and mode include gets kDeviceImages[2][4], which is 42.
    if (r.reportMode == kIgnore) return images[3];
    if (r.errorCount == 0 && (r.stateByte == 1 || r.stateByte == 3)) return images[0];
    if (r.reportMode == kDowngrade) return images[2];
    if (r.stateByte == 2 && (r.kind == kRouter || r.kind == kPanel)) return images[1];
    return images[4];
}

void DeviceStatus::UpdateCategory(int kind)
{
    const int c = CategoryOf(kind);
    if (c < 0) return;
    // Records the category's worst finding for the image lookup.
    int finding = 0; // 0 all right, 1 off-line, 2 downgraded, 3 errors
    for (int a = 0; a < AddressLimit() && a < kAddresses; ++a) {
        const HemlinDeviceRecord& r = Record(a);
        // Skips other kinds, ignored devices, and devices with no errors that are not off-line.
        if (r.kind != kind || r.reportMode == kIgnore || (r.errorCount == 0 && r.stateByte != 2)) continue;
        if (r.reportMode == kDowngrade)
            finding = 2;
        else if (r.stateByte == 2) {
            // An off-line device ends the scan at once, so it outranks everything else. Between
            // downgraded and errors, the last matching address decides.
            finding = 1;
            break;
        } else
            finding = 3;
    }
    m_categoryImages[static_cast<size_t>(c)] = kCategoryImages[c][finding];
}

void DeviceStatus::UpdateSystem()
{
    std::vector<int> images;
    for (int c = 0; c < 3; ++c)
        images.push_back(HasItem(kCategoryData[c]) ? m_categoryImages[static_cast<size_t>(c)] : kCategoryImages[c][0]);
    // 46 is the controller row's all-right entry, used when the controller is not in the tree.
    images.push_back(HasItem(kController) ? ItemImage(kController) : 46);
    auto any = [&images](std::initializer_list<int> set) {
        return std::any_of(images.begin(), images.end(),
                           [set](int i) { return std::find(set.begin(), set.end(), i) != set.end(); });
    };
    // The sets are the off-line, downgraded and error entries of the image tables. Precedence is
    // off-line, then downgraded, then errors, and otherwise 0.
    if (any({6, 37, 42, 47}))
        m_systemImage = 1;
    else if (any({7, 38, 43, 48}))
        m_systemImage = 2;
    else if (any({9, 40, 45}))
        m_systemImage = 4;
    else
        m_systemImage = 0;
}

void DeviceStatus::UpdateTreeItem(int address)
{
    // Items outside the tree are left alone, including configured addresses that BuildTree
    // rejected.
    if (!HasItem(address)) return;
    HemlinDeviceRecord& r = Record(address);
    UpdateCategory(r.kind);
    r.previousErrorCount = r.errorCount;
    r.previousStateByte = r.stateByte;
    UpdateSystem();
}

void DeviceStatus::ApplyReportMode(int itemData, int mode)
{
    // Modes outside kInclude to kDowngrade are ignored.
    if (mode < kInclude || mode > kDowngrade) return;
    if (InRange(itemData)) {
        if (!IsConfigured(itemData)) return;
        Record(itemData).reportMode = mode;
        UpdateTreeItem(itemData);
        return;
    }
    // For the system item, the controller is set directly and each category passes the mode to its
    // members. For a category, its members are set directly.
    for (int child : Children(itemData)) {
        if (InRange(child))
            ApplyReportMode(child, mode);
        else
            for (int grandchild : Children(child))
                ApplyReportMode(grandchild, mode);
    }
}

// --- texts -----------------------------------------------------------------------------------------------------

std::string DeviceStatus::ErrorText(int address, int reg, int value) const
{
    // Only the low 16 bits are shown, and a non-zero value picks the "Error" wording. Registers 12
    // to 16 and above 20 use the generic text. For example, register 13 with value 0x12 gives
    // "Error Number 13 = 0012".
    value &= 0xFFFF;
    const bool set = value != 0;
    switch (reg) {
    case 1:
        return Format("Error: Code Assertion (0x%04X)", value);
    case 2:
        return Format(set ? "Error: Wrong Panel Type (%d)" : "Information: Panel Type Ok (%d)", value);
    case 3:
        return Format(set ? "Error: Fan Failure (0x%04X)" : "Information: Fans OK (0x%04X)", value);
    case 4:
        return Format(set ? "Error: Protocol Error (%d)" : "Information: Protocol OK (%d)", value);
    case 5:
        return Format(set ? "Error: Hemlin Errors (%d)" : "Information: No Hemlin Errors (%d)", value);
    case 6:
        return Format(set ? "Error: Xpt Temperature (0x%04X)" : "Information: Xpt Temperature (0x%04X)", value);
    case 7:
        return Format("Error: Tolvek Temperature (0x%04X)", value);
    case 8:
        return Format("Error: PSU Temperature (0x%04X)", value);
    case 9:
        return set ? Format("Error: Fin Status (0x%04x)", value) : "Information: Fin Status (0x0000)";
    case 10:
        return set ? Format("Error: Hardware Status (0x%04x)", value) : "Information: Hardware Status (0x0000)";
    case 11:
        return GeneralAlarmText(address, value);
    case 17:
        return set ? Format("Error: Poll Time Outs (%d)", value) : "Information: No Poll Time Outs";
    case 18:
        return set ? "Error: Non Responsive" : "Information: Device Responsive";
    case 19:
        return set ? Format("Error: Dropped Offline (%d)", value) : "Information: Has Not Dropped Offline!";
    case 20:
        return Format("Brought Online (%d)", value);
    default:
        return Format("Error Number %d = %04X", reg, value);
    }
}

std::string DeviceStatus::GeneralAlarmText(int address, int value) const
{
    static constexpr const char* kBits[16] = {"DCLOW",  "PSU1VOLT", "PSU2VOLT", "PSU1TEMP", "PSU2TEMP", "CFAN",
                                              "PSUFAN", "DOOR",     "SOFT",     "HARD",     "WDOG",     "MEMLOW",
                                              "HANDLE", "RESV13",   "RESV14",   "RESV15"};
    value &= 0xFFFF;
    // Alarm bit names are given only for the system controller. For example, value 0x0081 gives
    // "General Alarm : DCLOW,DOOR".
    if (!InRange(address) || Record(address).kind != kSystemController)
        return Format("Error Type %d : 0x%04X", 11, value);
    std::string names;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(value & (1 << bit))) continue;
        if (!names.empty()) names += ",";
        names += kBits[bit];
    }
    return names.empty() ? "General Alarm : no details" : "General Alarm : " + names;
}

std::string DeviceStatus::StatusName(int state)
{
    // State 0 gives an empty name, so the detail line reads "Status: ".
    switch (state) {
    case 0:
        return {};
    case 1:
        return "ON-LINE";
    case 2:
        return "OFF-LINE";
    case 3:
        return "MASTER";
    case 4:
        return "UNKNOWN";
    default:
        return "BAD";
    }
}

std::string DeviceStatus::DeviceLabel(int address) const
{
    // Unconfigured addresses are masked to 16 bits for the label.
    if (!IsConfigured(address)) return Format("Unknown Device 0x%02X", address & 0xFFFF);
    const HemlinDeviceRecord& r = Record(address);
    if (!r.name.empty()) return r.name + Format(" (0x%02X)", address);
    switch (r.kind) {
    case kRouter:
        return Format("Router 0x%02X", address);
    case kPanel:
        return Format("Panel 0x%02X", address);
    case kInterface:
        return Format("Interface 0x%02X", address);
    case kSystemController:
        return "Ordel";
    default:
        return Format("Unknown Device 0x%02X", address);
    }
}

std::string DeviceStatus::PanelTypeName(int typeByte)
{
    // Bit 7 only marks the panel form of the type byte (see ShowDetails), so only the low 7 bits
    // select the name.
    const int code = typeByte & 0x7F;
    if (code == 0x11) return "Elbric-32";
    if (code == 0x12) return "Elbric-24";
    // The panel model table names codes 0 to 23 (padded to 8 characters); the rest have no name.
    if (code > panel_type::kIvrel) return {};
    std::string name = compile::PanelTypeName(code);
    // Trailing spaces from the padded table names are trimmed.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string DeviceStatus::DeviceTypeTag(int index)
{
    // Our own tags for the 57 named device type codes of the device link; the rest have none.
    if (index < 0 || index > 56) return {};
    // For example, index 47 gives "PCB47".
    return Format("PCB%02d", index);
}

// --- details and summary ---------------------------------------------------------------------------------------

void DeviceStatus::SetDetail(size_t line, const std::string& text)
{
    // Lines beyond the detail array are dropped, and a line is written only when its text changes.
    if (line < m_details.size() && m_details[line] != text) m_details[line] = text;
}

int DeviceStatus::ShowTemperatures(int address, int firstLine)
{
    if (!InRange(address)) return 0;
    const HemlinDeviceRecord& r = Record(address);
    // Temperatures are read only from on-line or master devices that are not panels and whose type
    // byte has bit 7 clear.
    if ((r.stateByte != 1 && r.stateByte != 3) || r.kind == kPanel || (r.typeByte & 0x80)) return 0;
    size_t line = static_cast<size_t>(firstLine);
    const int tolvek = ReadRegisterWord(address, 25);
    // Accepting only 3 to 139 means a 0 from a failed read shows no line.
    if (tolvek >= 3 && tolvek <= 139) SetDetail(line++, Format("Tolvek Temperature (Celcius): %d", tolvek));
    const int psu = ReadRegisterWord(address, 26);
    for (int k = 0; k < 2; ++k) {
        // The PSU register holds one temperature per byte, PSU 1 in the low byte. For example,
        // 0x2A28 gives PSU 1 at 40 and PSU 2 at 42.
        const int t = (psu >> (8 * k)) & 0xFF;
        if (t >= 3 && t <= 139) SetDetail(line++, Format("PSU %d Temperature (Celcius): %d", k + 1, t));
    }
    const int xpt = ReadRegisterWord(address, 27);
    for (int k = 0; k < 4; ++k) {
        // Each nibble is a crossing-point temperature in tens of degrees, and only 2 to 13 (20 to
        // 130) are shown. For example, 0x0053 gives XPT 1 at 30 and XPT 2 at 50.
        const int field = (xpt >> (4 * k)) & 0xF;
        if (field >= 2 && field <= 13) SetDetail(line++, Format("XPT %d Temperature (Celcius): %d", k + 1, field * 10));
    }
    // Returns the number of lines written, so the error lines in ShowDetails follow straight after
    // them.
    return static_cast<int>(line) - firstLine;
}

void DeviceStatus::ShowDetails(int address)
{
    if (!InRange(address)) return;
    const HemlinDeviceRecord& r = Record(address);
    if (!r.name.empty())
        m_detailCaption = "Details for " + r.name + Format(" at 0x%02X", address);
    else if (r.kind == kRouter)
        m_detailCaption = Format("Details for Router at 0x%02X", address);
    else if (r.kind == kPanel)
        m_detailCaption = Format("Details for Panel at 0x%02X", address);
    else
        m_detailCaption = Format("Details for Device at 0x%02X", address);
    SetDetail(0, "Status: " + StatusName(r.deviceState));
    SetDetail(1, "Setup Type: " + r.model);
    if (address == kController) {
        SetDetail(2, "Hardware Type: Ordel");
        SetDetail(3, r.versionMajor == 0 ? "Version: Unknown"
                                         : Format("Version: v%d.%02d", r.versionMajor, r.versionMinor));
    } else if (r.deviceState == 1 || (r.deviceState == 3 && m_masterAnswer)) {
        if (r.typeByte == 0)
            SetDetail(2, "Type: Unknown");
        else if (r.typeByte & 0x80)
            SetDetail(2, "Panel Type: " + PanelTypeName(r.typeByte));
        else
            SetDetail(2, "PCB Type: " + DeviceTypeTag(r.typeByte & 0x7F));
        // Non-panel type 47 writes its version with 'A' as separator, for example v2A05, and all
        // other types use v2.05.
        const char separator = (r.typeByte & 0x80) == 0 && (r.typeByte & 0x7F) == 47 ? 'A' : '.';
        SetDetail(3, r.versionMajor == 0 ? "Version: Unknown"
                                         : Format("Version: v%d%c%02d", r.versionMajor, separator, r.versionMinor));
    } else {
        SetDetail(2, "Type: N/A");
        SetDetail(3, "Version: N/A");
    }
    int line = 4 + ShowTemperatures(address, 4);
    for (int reg = 1; reg <= 31; ++reg) {
        const int value = r.registers[static_cast<size_t>(reg - 1)];
        if (value != 0) SetDetail(static_cast<size_t>(line++), ErrorText(address, reg, value));
    }
    for (; line < kDetailLines; ++line)
        SetDetail(static_cast<size_t>(line), "");
    UpdateTreeItem(address);
}

void DeviceStatus::ShowSummary(int itemData)
{
    if (itemData == kSystemItem) {
        m_detailCaption = "Details for Master";
        if (IsConfigured(kController)) {
            SetDetail(0, "Master Address: Ordel (0xFF)");
            const HemlinDeviceRecord& c = Record(kController);
            SetDetail(1, Format("Master Version: v%d.%02d", c.versionMajor, c.versionMinor));
        } else {
            // The master address comes from a state-3 reply, and m_masterVersion comes from
            // ReadDeviceVersion on that device.
            if (m_masterAddress >= 0)
                SetDetail(0, Format("Master Address: 0x%02X", m_masterAddress));
            else if (m_masterAnswer)
                SetDetail(0, "Master Address: Unknown");
            if (m_masterVersion != 0)
                SetDetail(1, Format("Master Version: %d", m_masterVersion));
            else if (m_masterAnswer)
                SetDetail(1, "Master Version: Unknown");
        }
        // An image of 0 is the all-right result of UpdateSystem.
        if (m_systemImage == 0)
            SetDetail(2, "Overall System Status: All OK");
        else if (m_masterAnswer)
            SetDetail(2, "Overall System Status: -Errors-");
    } else {
        int c = -1;
        for (int k = 0; k < 3; ++k)
            if (itemData == kCategoryData[k]) c = k;
        if (c >= 0) {
            const std::string name = kCategoryNames[c];
            m_detailCaption = "Details for " + name;
            // A category is all right only when its image is still the all-right entry.
            SetDetail(0, name + (m_categoryImages[static_cast<size_t>(c)] == kCategoryImages[c][0] ? ": All OK"
                                                                                                   : ": -Errors-"));
        } else {
            m_detailCaption = "General Information";
            SetDetail(0, "");
        }
        SetDetail(1, "");
        SetDetail(2, "");
    }
    for (size_t line = 3; line < 37; ++line)
        SetDetail(line, "");
}

// --- log -------------------------------------------------------------------------------------------------------

std::string DeviceStatus::LogFilePath() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // One file per day, named day, month, year in DDMMYYYY form.
    return m_logFolder + Format("%02d%02d%04d.log", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

void DeviceStatus::Log(const std::string& text)
{
    // Nothing is logged while m_opening is set.
    if (m_opening) return;
    const std::string line = text.substr(0, kMaxLogText);
    m_log.push_back(line);
    // Keeps at most kMaxLogLines lines and drops the oldest first.
    while (m_log.size() > static_cast<size_t>(kMaxLogLines))
        m_log.pop_front();
    if (m_logSink) m_logSink(line);
    if (!m_logToFile || m_logFolder.empty()) return;
    // The file is opened, appended to and closed for each line, with the local time in front. If
    // it cannot be opened, the line goes to memory and the sink only.
    if (std::FILE* file = std::fopen(LogFilePath().c_str(), "a+")) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::fprintf(file, "%02d:%02d:%02d\t%s\n", local.tm_hour, local.tm_min, local.tm_sec, line.c_str());
        std::fclose(file);
    }
}

bool DeviceStatus::PrepareLogFolder()
{
    fw::Profile& profile = fw::Profile::Default();
    // An empty profile path means no log folder, and the method returns false.
    std::string folder = profile.GetString("File Paths", "Save Diagnostics Log", "");
    m_logFolder.clear();
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The chooser is offered only when the folder cannot be created and is not already a
    // directory.
    if (error && !std::filesystem::is_directory(folder, error)) {
        if (fw::MessageBox("Failed to find path for Diagnostics Log\n" + folder + "\nDo you wish to change the path?",
                           fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes) {
            fw::FileRequest request;
            request.save = true;
            request.defaultExtension = "log";
            request.initialName = folder;
            request.initialFolder = fw::StartFolder(folder, m_doc.GetPathName());
            request.filter = "Log Files (*.log)||";
            if (auto chosen = fw::GetFileChooser().ChooseFile(request)) {
                const size_t cut = chosen->find_last_of("/\\");
                // The chosen file's folder is kept and written back to the profile. If the user
                // declines or cancels, the folder read from the profile stays.
                folder = cut == std::string::npos ? std::string() : chosen->substr(0, cut);
                profile.WriteString("File Paths", "Save Diagnostics Log", folder);
            }
        }
    }
    // The trailing slash lets LogFilePath append the file name directly. The method returns true
    // even when the folder could not be made.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    m_logFolder = folder;
    return true;
}

// --- report ----------------------------------------------------------------------------------------------------

void DeviceStatus::AddReport(std::vector<std::string>& lines, int itemData)
{
    // Each item first fills the detail lines through ShowSummary or ShowDetails, then copies them,
    // so a report also refreshes the detail view.
    if (itemData == kSystemItem) {
        ShowSummary(itemData);
        lines.push_back("SYSTEM");
    } else if (itemData == kRoutersItem || itemData == kPanelsItem || itemData == kInterfacesItem) {
        ShowSummary(itemData);
        lines.push_back(itemData == kRoutersItem ? "\nROUTERS" : itemData == kPanelsItem ? "\nPANELS" : "\nINTERFACES");
    } else if (IsConfigured(itemData)) {
        ShowDetails(itemData);
        lines.push_back("Device '" + Record(itemData).name + Format("' at 0x%02X", itemData));
    } else {
        ShowSummary(itemData);
        lines.push_back(Format("Master Device at 0x%02X", itemData & 0xFFFF));
    }
    for (const std::string& line : m_details) {
        // Copying stops at the first empty line, so lines after a blank one are left out.
        if (line.empty()) break;
        lines.push_back(line);
    }
    // Recursion through Children gives a depth-first report: system, controller, then each
    // category followed by its members.
    for (int child : Children(itemData))
        AddReport(lines, child);
}

void DeviceStatus::WriteReport(std::vector<std::string>& lines, int itemData)
{
    // A separator is added before each report so that repeated reports in one list stay apart.
    lines.push_back("------------------------");
    AddReport(lines, itemData);
}

} // namespace status
