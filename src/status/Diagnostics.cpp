#include "status/Diagnostics.h"
#include "util/NumberText.h"

#include "link/controller/ScInterface.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace diag {

namespace {

std::string IntText(long long value)
{
    return std::to_string(value);
}

bool IsNoData(float v)
{
    return v == kNoData;
}

// Demo values come from the same 0..32767 range as the frames' demo tables.
int DemoRandom()
{
    static thread_local std::mt19937 engine(12345);
    return static_cast<int>(engine() % 32768u);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<std::string> SplitHeader(const std::string& header)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t comma = header.find(',', at);
        out.push_back(header.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

std::string Numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// ------------------------------------------------------------------------------------------------------------
// CInfo

CInfo::CInfo()
{
    ResetValues();
}

CInfo::~CInfo() = default;

void CInfo::ResetValues()
{
    m_status = kStatusUnavailable;
    m_logQueryCount = 0;
    for (auto& r : m_replies)
        r.clear();
    m_failed.fill(1);
    for (auto& row : m_values)
        row.fill(kNoData);
}

void CInfo::SetRows(int rows)
{
    m_rows = static_cast<unsigned>(std::clamp(rows, 0, kMaxRows));
}

CInfo* CInfo::AddChild(std::unique_ptr<CInfo> child, const std::string& label, int image)
{
    child->m_parent = this;
    child->m_label = label;
    if (image != -1) child->m_image = image;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void CInfo::ForEach(const std::function<void(CInfo&)>& fn)
{
    fn(*this);
    for (auto& c : m_children)
        c->ForEach(fn);
}

std::string CInfo::StatusLineByStatus() const
{
    switch (m_status) {
    case kStatusErrors:
        return "Current Status: ERRORS\r\n\r\n";
    case kStatusOk:
        return "Current Status: OK\r\n\r\n";
    case kStatusNone:
        return {};
    default:
        return "Current Status: NO INFO\r\n\r\n";
    }
}

std::string CInfo::StatusLine() const
{
    return StatusLineByStatus();
}

void CInfo::Display(IDiagList& list, bool rebuildColumns) const
{
    if (rebuildColumns) {
        std::vector<int> widths(m_widths.begin(), m_widths.end());
        list.SetColumns(SplitHeader(m_header), widths);
    }
    const std::vector<Row> rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        if (row >= list.RowCount() || list.GetRow(row) != rows[r]) list.SetRow(row, rows[r]);
    }
}

std::vector<Row> CInfo::ChildStatusRows() const
{
    std::vector<Row> rows;
    for (const auto& c : m_children)
        rows.push_back({c->m_label, c->m_status == kStatusOk ? "OK" : "ERRORS"});
    return rows;
}

void CInfo::UpdateChildren()
{
    for (auto& c : m_children)
        c->UpdateStatus();
}

void CInfo::Raise(int status)
{
    if (status == kStatusErrors)
        m_status = kStatusErrors;
    else if (status == kStatusUnavailable && m_status != kStatusErrors)
        m_status = kStatusUnavailable;
}

int CInfo::FamilyImage(int base) const
{
    if (m_status == kStatusOk) return base;
    if (m_status == kStatusErrors) return base + 1;
    return base + 3;
}

void CInfo::OnListDoubleClick()
{
    if (m_queries[0] == "$MS1") {
        m_values[0][1] = 0;
        m_values[1][1] = 0;
    }
    if (m_queries[0] == "$IU1A" || m_queries[0] == "$II1A" || m_queries[0] == "$IP1A") m_resetRequest = 1;
}

// ------------------------------------------------------------------------------------------------------------
// Polling

bool CInfo::Send(CInfoDoComms& block, const std::string& word, std::string* reply, const std::string& expect)
{
    CScInterface* link = m_ethernet ? m_link : block.link;
    if (!link) return false;
    const int address = m_ethernet ? CScInterface::kNoAddress : m_deviceAddress;
    return link->SendDeviceCommand(address, word, reply, expect, kReplyWait);
}

bool CInfo::ProbeEthernetLink()
{
    if (!m_link) return false;
    std::string text;
    for (int i = 0; i < 100 && m_link->ReadReply(text, 1) > 0; ++i)
        Pause(5);
    std::string reply;
    return m_link->SendDeviceCommand(CScInterface::kNoAddress, "$IC", &reply, "NULL", kReplyWait) && reply != "0";
}

bool CInfo::ReconnectEthernet()
{
    if (!m_link) return false;
    // Failures are not shown here: this runs on the worker once per cycle while a frame stays unreachable, and
    // a message box would hold up every other frame. The frame shows as unavailable instead.
    if (m_link->ConnectToTargets(false, m_firstIp, "", m_port) && ProbeEthernetLink()) return true;
    if (m_link->ConnectToTargets(false, m_secondIp, "", m_port) && ProbeEthernetLink()) return true;
    return false;
}

bool CInfo::Poll(CInfoDoComms& block, bool recurse)
{
    const bool hasQueries = m_queryCount > 0 && m_rows > 0;
    CScInterface* link = m_ethernet ? m_link : block.link;
    if (hasQueries && !link) return true;

    bool reset = false;
    {
        std::lock_guard guard(block.lock);
        reset = m_resetRequest && (m_queries[0] == "$IU1A" || m_queries[0] == "$II1A" || m_queries[0] == "$IP1A");
        if (reset) m_resetRequest = 0;
    }
    if (reset) {
        std::string ignored;
        Send(block, m_resetCommand, &ignored, "NULL");
    }

    const unsigned count = std::min(m_rows, m_queryCount);
    for (unsigned i = 0; i < count; ++i) {
        Pause(1);
        if (block.stop) return false;
        if (i == 0) {
            std::lock_guard guard(block.lock);
            m_answered = false;
        }
        std::string reply;
        bool answered = false;
        if (m_queries[i] == "#01") {
            bool usable = true;
            if (m_ethernet) usable = ProbeEthernetLink() || ReconnectEthernet();
            if (usable) answered = Send(block, "#01", &reply, "A");
            if (!answered && m_ethernet && ReconnectEthernet()) answered = Send(block, "#01", &reply, "A");
            std::lock_guard guard(block.lock);
            m_replies[i] = answered ? "A" : "";
            m_answered = answered; // an unanswered frame poll does not end the item's poll
        } else {
            if (!Send(block, m_queries[i], &reply, "NULL")) return true; // ends this item and its subtree
            std::lock_guard guard(block.lock);
            m_replies[i] = reply;
            m_answered = true;
        }
        if (block.onReply && !block.onReply()) return false;
    }

    if (m_answered) {
        const unsigned logs = std::min({m_logQueryCount, m_rows, static_cast<unsigned>(kMaxLogQueries)});
        for (unsigned i = 0; i < logs; ++i) {
            Pause(1);
            if (block.stop) return false;
            std::string reply;
            if (!Send(block, m_logQueries[i], &reply, "NULL")) return true;
            {
                std::lock_guard guard(block.lock);
                m_logReplies[i] = reply;
            }
            if (block.onReply && !block.onReply()) return false;
        }
    }

    if (recurse) {
        for (auto& c : m_children) {
            if (m_answered) {
                if (!c->Poll(block, true)) return false;
            } else {
                c->ResetSubtree(block);
            }
            if (block.stop) return false;
        }
    }
    return true;
}

void CInfo::ResetSubtree(CInfoDoComms& block)
{
    {
        std::lock_guard guard(block.lock);
        m_status = kStatusUnavailable;
        for (auto& r : m_replies)
            r.clear();
        m_failed.fill(1);
        for (auto& row : m_values)
            row.fill(kNoData);
    }
    for (auto& c : m_children) {
        if (block.stop) return;
        c->ResetSubtree(block);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Aggregates

CSystemInfo::CSystemInfo()
{
    m_header = "Device,Status";
    m_widths[0] = 150;
    m_widths[1] = 150;
    m_firstIp = "NO_COMMS";
    m_help = "Helmor System: Overall view of entire system.\r\n\r\n\tGrey = Status Unavailable - No response from "
             "any device.\r\n\tRed = Errors - One or more errors in the routing system.\r\n\tGreen = All OK - No "
             "errors reported. \r\n\r\n";
}

void CSystemInfo::UpdateStatus()
{
    UpdateChildren();
    m_status = kStatusOk;
    for (auto& c : Children())
        Raise(c->m_status);
    m_image = m_status == kStatusOk ? 0 : m_status == kStatusErrors ? 1 : 3;
}

CKestrinRouterInfo::CKestrinRouterInfo()
{
    ResetValues();
    m_header = "Frame,Status";
    m_widths[0] = 90;
    m_widths[1] = 150;
    m_firstIp = "NO_COMMS";
    m_help = "Router: Overall view of entire router (may include multiple frames).\r\n\r\n\tGrey = Status Unavailable "
             "- No response from any frame in this router.\r\n\tRed = Errors - One or more errors in one or more "
             "frames in this router.\r\n\tGreen = All OK - No errors reported in any frames in this router. "
             "\r\n\r\n";
}

void CKestrinRouterInfo::UpdateStatus()
{
    UpdateChildren();
    m_status = kStatusOk;
    for (auto& c : Children())
        Raise(c->m_status);
    m_image = m_status == kStatusOk ? 0 : m_status == kStatusErrors ? 1 : 3;
}

CKestrinFrameInfo::CKestrinFrameInfo()
{
    ResetValues();
    m_header = "Parameter,Status";
    m_widths[0] = 100;
    m_widths[1] = 150;
    m_rows = 1;
    m_queryCount = 1;
    m_queries[0] = "#01";
    m_help = "Frame: Overall view of a frame.\r\n\r\n\tGrey = Status Unavailable - No response from this frame.\r\n\t"
             "Red = Errors - One or more errors in this frame.\r\n\tGreen = All OK - No errors reported in this "
             "frame. \r\n\r\n";
}

namespace {
int GroupStatus(const std::vector<std::unique_ptr<CInfo>>& children)
{
    int status = kStatusUnavailable;
    for (auto& c : children) {
        if (c->m_status == kStatusErrors)
            status = kStatusErrors;
        else if (c->m_status == kStatusOk && status != kStatusErrors)
            status = kStatusOk;
    }
    return status;
}
} // namespace

void CKestrinFrameInfo::UpdateStatus()
{
    UpdateChildren();
    m_status = GroupStatus(Children());
    if (m_replies[0] != "A") m_status = kStatusUnavailable;
    if (m_demo) m_status = kStatusErrors;
    m_image = FamilyImage(kImageFrame);
}

CKestrinFansInfo::CKestrinFansInfo()
{
    ResetValues();
    m_header = "Item,Status";
    m_widths[0] = 35;
    m_widths[1] = 150;
    m_help = "Fans: Overall view of fans in this frame (excluding PSU fans).\r\n\r\n\tGrey = Status Unavailable - No "
             "response from any fans in this frame.\r\n\tRed = Errors - One or more failed/slow fans in this "
             "frame.\r\n\tGreen = All OK - All fans OK in this frame. \r\n\r\n";
}

void CKestrinFansInfo::UpdateStatus()
{
    UpdateChildren();
    m_status = m_demo ? kStatusErrors : GroupStatus(Children());
    m_image = FamilyImage(kImageFans);
}

// ------------------------------------------------------------------------------------------------------------
// Card groups

CParentInfo::CParentInfo(Rule rule, const std::string& header, std::array<int, 2> widths, int rows,
                         const std::string& word, const std::string& help)
    : m_rule(rule)
{
    ResetValues();
    m_cardText.fill("OK");
    m_header = header;
    m_widths[0] = widths[0];
    m_widths[1] = widths[1];
    SetRows(rows);
    m_queryCount = m_rows;
    for (int i = 0; i < rows && i < kMaxRows; ++i)
        m_queries[static_cast<size_t>(i)] = Numbered(word.c_str(), i + 1);
    m_help = help;
    m_image = kImageCards + 3;
}

bool CParentInfo::ChildFailed(size_t row) const
{
    for (auto& c : Children())
        if (c->m_contributes && c->m_failed[row]) return true;
    return false;
}

void CParentInfo::UpdateStatus()
{
    if (m_rule != Rule::Controls) UpdateChildren();
    m_status = kStatusOk;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_demo) {
            m_values[r][0] = 0;
            m_cardText[r] = "OK";
            continue;
        }
        const std::string& reply = m_replies[r];
        m_cardText[r] = "OK";
        auto fail = [&](int status) {
            m_values[r][0] = kNoData;
            m_failed[r] = 1;
            Raise(status);
        };
        if (m_rule == Rule::Monitor) {
            if (reply != "OK")
                fail(kStatusUnavailable);
            else
                m_values[r][0] = 0;
            continue;
        }
        if (reply.empty()) {
            fail(kStatusUnavailable);
            continue;
        }
        if (m_rule == Rule::Xpts) {
            if (reply.compare(0, 2, "OK") != 0) {
                fail(kStatusErrors);
                continue;
            }
            m_values[r][0] = 0;
            if (reply.size() > 2 && reply[2] == ',') {
                const char* cursor = reply.c_str() + 3;
                const int bits = GetNextIntField(cursor, 0, ',');
                // "OK,0" reports a card with no faulty crosspoint: it is a healthy card, not an error.
                if (bits != 0) {
                    m_values[r][0] = 1;
                    Raise(kStatusErrors);
                    std::string text = "FAULTS ";
                    for (int b = 0; b < 4; ++b)
                        if (bits & (1 << b)) text += "XPT" + std::to_string(b + 1) + " ";
                    m_cardText[r] = text;
                }
            }
        } else if (reply != "OK") {
            fail(kStatusErrors);
            continue;
        } else {
            m_values[r][0] = 0;
        }
        if (m_rule != Rule::Controls && ChildFailed(r)) {
            m_failed[r] = 1;
            Raise(kStatusErrors);
        }
    }
    if (m_demo) m_status = kStatusOk;
    m_image = FamilyImage(kImageCards);
}

std::vector<Row> CParentInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        std::string text;
        if (IsNoData(m_values[r][0]))
            text = "-";
        else if (m_failed[r] == 1)
            text = "FAILED";
        else if (ChildFailed(r))
            text = "ERROR";
        else
            text = m_cardText[r];
        rows.push_back({IntText(static_cast<long long>(r) + 1), text});
    }
    return rows;
}

namespace {
std::string Fill(std::string text, const std::string& what)
{
    return ReplaceAll(std::move(text), "%s", what);
}
} // namespace

CKestrinIpFinsInfo::CKestrinIpFinsInfo(bool fin)
    : CParentInfo(Rule::Fins, fin ? "Input Fin,Status" : "Input Card, Status", {65, 150}, 8, "$II",
                  Fill("Input %ss: Overall view of input %ss in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
                       "response from any input %s in this frame.\r\n\tRed = Errors - One or more failed/over "
                       "temperature input %ss in this frame.\r\n\tGreen = All OK - All input %ss OK in this frame. "
                       "\r\n\r\n",
                       fin ? "fin" : "card"))
{
}

CKestrinOpFinsInfo::CKestrinOpFinsInfo()
    : CParentInfo(Rule::Fins, "Output Fin,Status", {65, 150}, 8, "$OI",
                  "Output Fins: Overall view of output fins in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
                  "response from any output fins in this frame.\r\n\tRed = Errors - One or more failed output fins "
                  "in this frame.\r\n\tGreen = All OK - All output fins OK in this frame. \r\n\r\n")
{
}

CKestrinPsusInfo::CKestrinPsusInfo()
    : CParentInfo(Rule::Psus, "PSU,Status", {35, 150}, 4, "$PI",
                  "PSUs: Overall view of PSUs in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from "
                  "any PSUs in this frame.\r\n\tRed = Errors - One or more failed/errored PSUs in this frame.\r\n\t"
                  "Green = All OK - All PSUs OK in this frame. \r\n\r\n")
{
}

CKestrinXptsInfo::CKestrinXptsInfo(bool xpt)
    : CParentInfo(Rule::Xpts, xpt ? "Xpt,Status" : "Xpt Card,Status", {55, 150}, 8, "$XI",
                  Fill("%s: Overall view of xpts in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from "
                       "any xpt in this frame.\r\n\tRed = Errors - One or more failed/over temperature xpts in this "
                       "frame.\r\n\tGreen = All OK - All xpts OK in this frame. \r\n\r\n",
                       xpt ? "Xpts" : "Xpt Cards"))
{
}

CKestrinRefsInfo::CKestrinRefsInfo()
    : CParentInfo(Rule::Controls, "Ref Card,Status", {55, 150}, 2, "$RI",
                  "Reference Cards: Overall view of reference cards in this frame.\r\n\r\n\tGrey = Status "
                  "Unavailable.\r\n\tRed = Errors.\r\n\tGreen = All OK. \r\n\r\n")
{
}

CKestrinMonInfo::CKestrinMonInfo()
    : CParentInfo(Rule::Monitor, "Monitor,Status", {55, 150}, 1, "$MI",
                  "Monitor Card: Status of monitoring card in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
                  "response from the monitoring card in this frame.\r\n\tRed = Errors - The monitoring card has "
                  "failed in this frame.\r\n\tGreen = All OK - Monitoring card OK in this frame. \r\n\r\n")
{
    m_queries[0] = "$MI";
}

CKestrinCtrlsInfo::CKestrinCtrlsInfo()
    : CParentInfo(Rule::Controls, "Ctrl,Status", {45, 150}, 2, "$CI",
                  "Control Cards: Status of control cards in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
                  "response from either control card.\r\n\tRed = Errors - One or more failed control cards in this "
                  "frame.\r\n\tGreen = All OK - Control card(s) OK in this frame. \r\n\r\n")
{
    m_queries[0] = "$CIP";
    m_queries[1] = "$CIS";
}

// ------------------------------------------------------------------------------------------------------------
// Measured values

CChildInfo::CChildInfo(Rule rule, const Table& table, int image) : m_rule(rule), m_imageBase(image)
{
    ResetValues();
    m_contributes = 1;
    m_header = table.header;
    for (size_t i = 0; i < table.widths.size() && i < m_widths.size(); ++i)
        m_widths[i] = table.widths[i];
    SetRows(table.rows);
    m_queryCount = m_rows;
    m_valuesPerRow = static_cast<unsigned>(std::clamp(table.values, 0, 8));
    m_low.fill(0);
    m_high.fill(kNoData);
    for (size_t i = 0; i < table.low.size() && i < 8; ++i)
        m_low[i] = table.low[i];
    for (size_t i = 0; i < table.high.size() && i < 8; ++i)
        m_high[i] = table.high[i];
    for (unsigned i = 0; i < m_rows; ++i) {
        m_queries[i] = Numbered(table.word, static_cast<int>(i) + 1);
        if (table.logWord && i < kMaxLogQueries) m_logQueries[i] = Numbered(table.logWord, static_cast<int>(i) + 1);
    }
    m_logQueryCount = table.logWord ? std::min(m_rows, static_cast<unsigned>(kMaxLogQueries)) : 0;
    m_help = table.help ? table.help : "";
    m_logHeader = table.logHeader ? table.logHeader : "";
    m_image = image + 3;
}

void CChildInfo::AddLogLine(size_t row)
{
    if (m_logReplies[0].empty() || row >= kMaxLogQueries) return;
    if (row == 0) m_log = m_logHeader;
    std::string line = std::to_string(row + 1) + "\t";
    const char* cursor = m_logReplies[row].c_str();
    for (unsigned v = 0; v < 2 * m_valuesPerRow; ++v)
        line += FormatToString("   %4g\t", GetNextFloatField(cursor, 0, ','));
    m_log += line + "\r\n";
}

void CChildInfo::UpdateStatus()
{
    m_status = kStatusOk;
    if (m_demo) {
        for (size_t r = 0; r < m_rows; ++r) {
            m_failed[r] = 0;
            std::string log = std::to_string(r + 1) + "\t";
            for (size_t v = 0; v < m_valuesPerRow; ++v) {
                float value = 0;
                if (m_rule == Rule::Volts) {
                    // Whole steps of the demo generator, in hundredths of a volt.
                    const int hundredths = DemoRandom() / 3300;
                    const float step = static_cast<float>(hundredths) / 100.0f;
                    value = step + (v == 0 ? 5.3f : v == 1 ? 12.62f : 4.92f);
                } else if (m_rule == Rule::Temps) {
                    const int degrees = 33 + DemoRandom() / 6000;
                    value = static_cast<float>(degrees);
                    log += FormatToString("   %4g\t", value) + FormatToString("   %4g\t", 0.0);
                } else {
                    const int rpm = 5100 + DemoRandom() / 100;
                    value = static_cast<float>(rpm);
                    log += FormatToString("   %4g\t", v == 0 ? value : 0) + FormatToString("   %4g\t", 0.0);
                }
                m_values[r][v] = value;
            }
            if (m_rule != Rule::Volts) {
                if (r == 0) m_log = m_logHeader;
                m_log += log + "\r\n";
            }
        }
        m_image = m_imageBase;
        return;
    }
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        const std::string& reply = m_replies[r];
        const char* cursor = reply.c_str();
        for (size_t v = 0; v < m_valuesPerRow; ++v) {
            if (reply.empty()) {
                if (m_rule != Rule::Fans) m_values[r][v] = kNoData;
                m_failed[r] = 1;
                Raise(kStatusUnavailable);
                continue;
            }
            float value = GetNextFloatField(cursor, 0, ',');
            switch (m_rule) {
            case Rule::Volts:
                if (value == 255) {
                    m_values[r][v] = kNoData; // rail not fitted
                } else if (IsNoData(value)) {
                    m_values[r][v] = kNoData;
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                } else {
                    m_values[r][v] = value;
                    if (value < m_low[v] || value > m_high[v]) {
                        m_failed[r] = 1;
                        Raise(kStatusErrors);
                    }
                }
                break;
            case Rule::Temps:
                m_values[r][v] = value;
                if (IsNoData(value) || value > m_high[v]) {
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                }
                break;
            case Rule::Fans:
                if (value < 0 || value > 10000) value = kNoData;
                // A slow fan keeps its measured speed: the list shows it with "LOW".
                m_values[r][v] = value;
                if (IsNoData(value) || value < m_low[v]) {
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                }
                break;
            }
        }
        AddLogLine(r);
    }
    m_image = FamilyImage(m_imageBase);
}

std::vector<Row> CChildInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{IntText(static_cast<long long>(r) + 1)};
        for (size_t v = 0; v < m_valuesPerRow; ++v) {
            const float value = m_values[r][v];
            if (IsNoData(value)) {
                row.push_back("-");
                row.push_back("-");
                continue;
            }
            row.push_back(FormatToString("%4g", value));
            row.push_back(value > m_high[v] ? "HIGH" : value < m_low[v] ? "LOW" : "OK");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

const char* const kVoltsHelp =
    "Voltage levels of PSUs in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU in this "
    "frame.\r\n\tRed = Errors - One or more out of range voltage levels in this frame.\r\n\tGreen = All OK - All "
    "voltages OK in this frame. \r\n\r\n";
const char* const kXptTempsHelp =
    "Xpt temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any xpt in this "
    "frame.\r\n\tRed = Errors - One or more over temperature xpts in this frame.\r\n\tGreen = All OK - All xpt "
    "temperatures OK in this frame. \r\n\r\n";
const char* const kPsuTempsHelp =
    "PSU temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU in this "
    "frame.\r\n\tRed = Errors - One or more over temperature PSUs in this frame.\r\n\tGreen = All OK - All PSUs OK "
    "in this frame. \r\n\r\n";
const char* const kPsuTempsLog =
    "PSU Temperature Log:\r\n\r\nPSU\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\t"
    "Temp\tTemps\tTemp\tTemps\r\n";
const char* const kXpt4Log = "Xpt Temperature Log:\r\n\r\nXpt\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                             "Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\r\n";

const std::vector<int> kVoltWidths{35, 55, 60, 55, 59, 55, 59, 55, 59, 55, 59};

CChildInfo::Table VoltsTable(bool five)
{
    if (five)
        return {"PSU,3V3,Status,3V3 Mbr,Status,12V,Status,+12V Mbr,Status,-12V,Status",
                kVoltWidths,
                4,
                5,
                {3.75f, 3.4f, 12, 11.5f, 11.5f},
                {3.95f, 3.6f, 13, 12.5f, 12.5f},
                "$PV",
                nullptr,
                kVoltsHelp,
                nullptr};
    return {"PSU,5V Rail,Status,12V Rail,Status,Mbr Rail,Status",
            kVoltWidths,
            4,
            3,
            {5.0f, 12.4f, 4.9f},
            {5.6f, 13.25f, 5.1f},
            "$PV",
            nullptr,
            kVoltsHelp,
            nullptr};
}

std::string FinText(const char* text, bool fin)
{
    return Fill(text, fin ? "fin" : "card");
}

} // namespace

CKestrinVoltsInfo::CKestrinVoltsInfo(bool fiveRails) : CChildInfo(Rule::Volts, VoltsTable(fiveRails), kImageVolts) {}
CKestrinVoltsInfo::CKestrinVoltsInfo(const Table& table) : CChildInfo(Rule::Volts, table, kImageVolts) {}

CKestrinVoltsInfoAdda::CKestrinVoltsInfoAdda()
    : CKestrinVoltsInfo(Table{"PSU,5V,Status,12V,Status,Mbr,Status,-12V,Status,8V,Status,-8V,Status,3V3,Status",
                              {34, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42},
                              4,
                              7,
                              {5.0f, 12.4f, 4.9f, 12.4f, 7.9f, 7.9f, 3.24f},
                              {5.6f, 13.25f, 5.1f, 13.25f, 8.6f, 8.6f, 3.36f},
                              "$PVA",
                              nullptr,
                              kVoltsHelp,
                              nullptr})
{
}

CKestrinXptTempsInfoSV::CKestrinXptTempsInfoSV(bool four)
    : CKestrinSubTempsInfo(
          four ? Table{"Xpt,FS Temp,FS Status,RS Temp,RS Status,Frnt Temp,Front Status,Rear Temp,Rear Status",
                       {32, 65, 70, 65, 70, 65, 70, 65, 70},
                       8,
                       4,
                       {},
                       {50, 50, 50, 50},
                       "$XT",
                       "$XTL",
                       kXptTempsHelp,
                       nullptr}
               : Table{"Xpt,Temp,Status",
                       {32, 65, 70},
                       8,
                       1,
                       {},
                       {65},
                       "$XT",
                       "$XTL",
                       kXptTempsHelp,
                       "Xpt Temperature Log:\r\n\r\nXpt\tMaximum\tNo. Over\r\n\tTemp\tTemps\r\n"})
{
    if (four)
        m_logHeader = std::string(kXpt4Log) + "\tFront Simm\tFront Simm\tRear Simm\tRear Simm\tFront Xpt\tFront "
                                              "Xpt\tRear Xpt\tRear Xpt\r\n";
}

CKestrinXptTempsInfoAdda::CKestrinXptTempsInfoAdda()
    : CKestrinSubTempsInfo(Table{"Xpt,Reg Temp,Reg Status,Duct Temp,Duct Status,Fr Xpt Temp,Fr Xpt Status,Rr Xpt "
                                 "Temp,Rr Xpt Status",
                                 {32, 65, 70, 65, 70, 72, 75, 72, 75},
                                 8,
                                 4,
                                 {},
                                 {50, 50, 50, 50},
                                 "$XT",
                                 "$XTL",
                                 kXptTempsHelp,
                                 nullptr})
{
    m_logHeader = std::string(kXpt4Log) + "\tRegulator\tRegulator \tRear Duct\tRear Duct\tFront Xpt\tFront "
                                          "Xpt\tRear Xpt\tRear Xpt\r\n";
}

CKestrinFinTempsInfo::CKestrinFinTempsInfo(bool fin)
    : CKestrinSubTempsInfo(Table{fin ? "Fin,Upper Temp,Upper Status,Lower Temp,Lower Status"
                                     : "Card,Left Temp,Left Status,Right Temp,Right Status",
                                 {42, 75, 80, 75, 80},
                                 8,
                                 2,
                                 {},
                                 {fin ? 60.0f : 65.0f, fin ? 60.0f : 65.0f},
                                 "$IT",
                                 "$ITL",
                                 nullptr,
                                 nullptr})
{
    m_help = FinText("Input %s temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from "
                     "any input %s in this frame.\r\n\tRed = Errors - One or more over temperature input %ss in this "
                     "frame.\r\n\tGreen = All OK - All input %s temperatures OK in this frame. \r\n\r\n",
                     fin);
    m_logHeader = fin ? "Input Fin Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\tMaximum\tNo. Over\r\n\tTemp\t"
                        "Temps\tTemp\tTemps\r\n\tUpper\tUpper\tLower\tLower\r\n"
                      : "Input Card Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\tMaximum\tNo. Over\r\n\tTemp\t"
                        "Temps\tTemp\tTemps\r\n\tLeft \tLeft \tRight\tRight\r\n";
}

CKestrinOpFinTempsInfo::CKestrinOpFinTempsInfo()
    : CKestrinSubTempsInfo(Table{"Fin,Temp,Status",
                                 {32, 75, 80},
                                 8,
                                 1,
                                 {},
                                 {60},
                                 "$OT",
                                 "$OTL",
                                 "Output fin temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
                                 "response from any output fin in this frame.\r\n\tRed = Errors - One or more over "
                                 "temperature output fins in this frame.\r\n\tGreen = All OK - All output fin "
                                 "temperatures OK in this frame. \r\n\r\n",
                                 "Output Fin Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\r\n\tTemp\tTemps\r\n"})
{
}

CKestrinPsuTempsInfo::CKestrinPsuTempsInfo(bool withDiode)
    : CKestrinSubTempsInfo(withDiode ? Table{"PSU,In Temp,In Status,Out Temp,Out Status,Diode Temp,Diode Status",
                                             {35, 72, 77, 72, 77, 72, 77},
                                             4,
                                             3,
                                             {},
                                             {45, 55, 100},
                                             "$PT",
                                             "$PTL",
                                             kPsuTempsHelp,
                                             nullptr}
                                     : Table{"PSU,Intake Temp,Intake Status,Exhaust Temp,Exhaust Status",
                                             {35, 80, 85, 80, 85},
                                             4,
                                             2,
                                             {},
                                             {35, 50},
                                             "$PT",
                                             "$PTL",
                                             kPsuTempsHelp,
                                             nullptr})
{
    m_logHeader = std::string(kPsuTempsLog) + (withDiode ? "\tIn Amb\tIn Amb\tOut Amb\tOut Amb\tDiode\tDiode\r\n"
                                                         : "\tIn Amb\tIn Amb\tOut Amb\tOut Amb\r\n");
}

CKestrinPsuTempsInfoAdda::CKestrinPsuTempsInfoAdda()
    : CKestrinPsuTempsInfo(Table{"PSU,In Temp,In Status,Out Temp,Out Status",
                                 {35, 72, 77, 72, 77},
                                 4,
                                 2,
                                 {},
                                 {45, 55},
                                 "$PTA",
                                 "$PTLA",
                                 kPsuTempsHelp,
                                 "PSU Temperature Log:\r\n\r\nPSU\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                                 "Over\r\n\tTemp\tTemps\tTemp\tTemps\r\n\tIn Amb\tIn Amb\tOut Amb\tOut Amb\r\n"})
{
}

CKestrinFinFansInfo::CKestrinFinFansInfo(bool fin)
    : CKestrinSubFansInfo(Table{fin ? "Fin,RPM,Status" : "Fan,RPM,Status",
                                {32, 60, 45},
                                4,
                                1,
                                {fin ? 3100.0f : 2000.0f},
                                {},
                                "$IF",
                                "$IFL",
                                "Fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any "
                                "fin fan in this frame.\r\n\tRed = Errors - One or more failed/slow fin fans in this "
                                "frame.\r\n\tGreen = All OK - All fin fans OK in this frame. \r\n\r\n",
                                "Fan Log:\r\n\r\nFin\tMinimum\tNo. Under\r\n\trpm\trpm\r\n"})
{
}

CKestrinXptFansInfo::CKestrinXptFansInfo()
    : CKestrinSubFansInfo(Table{"Xpt,Front RPM,Front Status,Rear RPM,Rear Status",
                                {32, 68, 70, 68, 70},
                                4,
                                2,
                                {2100, 2100},
                                {},
                                "$XF",
                                "$XFL",
                                "Xpt fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from "
                                "any xpt fan in this frame.\r\n\tRed = Errors - One or more failed/slow xpt fans in "
                                "this frame.\r\n\tGreen = All OK - All xpt fans OK in this frame. \r\n\r\n",
                                "Xpt Fan Log:\r\n\r\nXpt\tMinimum\tNo. Under\tMinimum\tNo. Under\r\n\trpm\trpm\trpm\t"
                                "rpm\r\n\tFront\tFront\tRear\tRear\r\n"})
{
}

CKestrinPsuFansInfo::CKestrinPsuFansInfo(bool twoFans)
    : CKestrinSubFansInfo(
          Table{twoFans ? "PSU,Top RPM,Status,Low RPM,Status" : "PSU,RPM,Status",
                twoFans ? std::vector<int>{35, 60, 45, 60, 45} : std::vector<int>{35, 60, 45},
                4,
                twoFans ? 2 : 1,
                twoFans ? std::vector<float>{2000, 2000} : std::vector<float>{3100},
                {},
                "$PF",
                "$PFL",
                "PSU fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU fan in "
                "this frame.\r\n\tRed = Errors - One or more failed/slow PSU fans in this frame.\r\n\tGreen = All OK "
                "- All PSU fans OK in this frame. \r\n\r\n",
                "Psu Fan Log:\r\n\r\nPsu\tMinimum\tNo. Under\r\n\trpm\trpm\r\n"})
{
}

CKestrinCtrlFanInfo::CKestrinCtrlFanInfo()
    : CKestrinSubFansInfo(Table{"Fan,Front RPM,Front Status,Rear RPM,Rear Status",
                                {32, 66, 73, 66, 73},
                                1,
                                2,
                                {3100, 3100},
                                {},
                                "$CF",
                                "$CFL",
                                "Control fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response "
                                "from either control fan in this frame.\r\n\tRed = Errors - One or more failed/slow "
                                "control fans in this frame.\r\n\tGreen = All OK - Both control fans OK in this "
                                "frame. \r\n\r\n",
                                "Ctrl Fan Log:\r\n\r\nCtrl\tMinimum\tNo. Under\tMinimum\tNo. Under\r\n\trpm\trpm\t"
                                "rpm\trpm\r\n\tFront\tFront\tRear\tRear\r\n"})
{
    // A single control fan row answers to the bare words.
    m_queries[0] = "$CF";
    m_logQueries[0] = "$CFL";
}

// ------------------------------------------------------------------------------------------------------------
// Signals and references

std::string CValueInfo::StatusLine() const
{
    // The standard displays (third character "S" of the first word) show values only; the others report the
    // status they were given.
    if (m_queries[0].size() >= 3 && m_queries[0][2] == 'S') return {};
    return StatusLineByStatus();
}

namespace {
std::string StandardText(float value)
{
    if (IsNoData(value)) return "-";
    if (value == 65534) return "?";
    if (value == 65533) return "NS";
    return FormatToString("%3g", value);
}
std::string HalfCardLabel(size_t r)
{
    return std::to_string(16 * r + 1) + "->" + std::to_string(16 * r + 16);
}
void ReadRow(std::array<float, kMaxValues>& values, const std::string& reply, size_t count)
{
    const char* cursor = reply.c_str();
    for (size_t v = 0; v < count && v < values.size(); ++v)
        values[v] = GetNextFloatField(cursor, 0, ',');
}
} // namespace

CKestrinFinSignalInfo::CKestrinFinSignalInfo(const std::string& prefix, const std::string& suffix, bool outputs,
                                             int valueWidth, const std::string& help, const std::string& resetCommand)
    : m_perInput(!outputs)
{
    ResetValues();
    m_header =
        outputs ? "Outputs,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16" : "Inputs,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
    m_widths[0] = 58;
    for (size_t i = 1; i <= 16; ++i)
        m_widths[i] = valueWidth;
    m_rows = 16;
    m_queryCount = 16;
    m_valuesPerRow = 16;
    for (size_t r = 0; r < 16; ++r)
        m_queries[r] = prefix + std::to_string(r / 2 + 1) + (r % 2 == 0 ? "A" : "B") + suffix;
    m_help = help;
    m_resetCommand = resetCommand;
    m_image = kImageSignal;
}

void CKestrinFinSignalInfo::UpdateStatus()
{
    if (m_demo) {
        m_status = kStatusOk;
        for (size_t r = 0; r < m_rows; ++r) {
            m_failed[r] = 0;
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = m_perInput ? 50.0f : 63.0f;
        }
        return;
    }
    m_status = kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_replies[r].empty()) {
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = kNoData;
            continue;
        }
        ReadRow(m_values[r], m_replies[r], 16);
        if (m_perInput)
            for (size_t v = 0; v < 16; ++v)
                if (m_values[r][v] == 255) m_values[r][v] = kNoData;
    }
}

std::vector<Row> CKestrinFinSignalInfo::Rows() const
{
    const std::string& word = m_queries[0];
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{HalfCardLabel(r)};
        for (size_t v = 0; v < 16; ++v) {
            const float value = m_values[r][v];
            if (IsNoData(value) || value == 255)
                row.push_back("-");
            else if (value == 65532)
                row.push_back("S");
            else if (word == "$IS1AA")
                row.push_back(FormatToString("%04.01f", value));
            else if (word == "$ID1A")
                row.push_back(FormatToString("%02.00f", value));
            else if (word == "$IU1A" || word == "$II1A" || word == "$IP1A")
                row.push_back(FormatToString("%03.00f", value));
            else
                row.push_back(value == 0 ? "0" : "1");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CKestrinIpSignalInfo::CKestrinIpSignalInfo()
    : CKestrinFinSignalInfo("$IS", "", false, 32,
                            "Input carrier detect - A '1' denotes signal present, a '0' no signal.\r\n\r\n")
{
}
CKestrinIpSignalInfoAdda::CKestrinIpSignalInfoAdda() : CKestrinIpSignalInfo("$IS", "A", false, 34, "Input Rate.") {}
CKestrinIpSignalInfoLength::CKestrinIpSignalInfoLength()
    : CKestrinIpSignalInfoAdda("$ID", "", false, 34, "Input Data Length.")
{
}
CKestrinIpSignalInfoParity::CKestrinIpSignalInfoParity()
    : CKestrinIpSignalInfo("$IP", "", false, 34, "Input Parity (1 = Error, 0 = OK).", "$RSTPC")
{
}
CKestrinIpSignalInfoLock::CKestrinIpSignalInfoLock()
    : CKestrinIpSignalInfo("$IL", "", false, 34, "Input Lock (1 = In Lock, 0 = Unlocked).")
{
}
CKestrinIpSignalInfoUnlock::CKestrinIpSignalInfoUnlock()
    : CKestrinIpSignalInfo("$IU", "", false, 34, "Input Unlock Count.", "$RSTUC")
{
}
CKestrinIpSignalInfoPro::CKestrinIpSignalInfoPro()
    : CKestrinIpSignalInfo("$IT", "", false, 34, "Input Signal Type (1=Profesional, 0 = Consumer).")
{
}
CKestrinIpSignalInfoLinear::CKestrinIpSignalInfoLinear() : CKestrinIpSignalInfo("$IN", "", false, 34, "Linear PCM.") {}
CKestrinIpSignalInfoValidity::CKestrinIpSignalInfoValidity()
    : CKestrinIpSignalInfo("$IV", "", false, 34, "Input Validity (1 = Error, 0 = OK).")
{
}
CKestrinIpSignalInfoInvalid::CKestrinIpSignalInfoInvalid()
    : CKestrinIpSignalInfo("$II", "", false, 34, "Input Invalid Count.", "$RSTIC")
{
}
CKestrinOpSignalInfo::CKestrinOpSignalInfo()
    : CKestrinFinSignalInfo("$OS", "", true, 32,
                            "Output carrier detect - A '1' denotes signal present, a '0' no signal.\r\n\r\n")
{
}

CKestrinXptSignalInfo::CKestrinXptSignalInfo()
{
    ResetValues();
    m_header = "Outputs,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
    m_widths[0] = 58;
    for (size_t i = 1; i <= 16; ++i)
        m_widths[i] = 32;
    m_rows = m_queryCount = m_valuesPerRow = 16;
    for (size_t r = 0; r < 16; ++r)
        m_queries[r] = "$XS" + std::to_string(r / 2 + 1) + (r % 2 == 0 ? "A" : "B");
    m_help = "Signal standards for each xpt output.\r\n\r\n";
    m_image = kImageSignal;
}

void CKestrinXptSignalInfo::UpdateStatus()
{
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        for (size_t v = 0; v < 16 && m_demo; ++v)
            m_values[r][v] = DemoRandom() > 20000 ? 270.0f : DemoRandom() < 10000 ? 360.0f : 143.0f;
        if (m_demo) continue;
        if (m_replies[r].empty())
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = kNoData;
        else
            ReadRow(m_values[r], m_replies[r], 16);
    }
}

std::vector<Row> CKestrinXptSignalInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{HalfCardLabel(r)};
        for (size_t v = 0; v < 16; ++v)
            row.push_back(StandardText(m_values[r][v]));
        rows.push_back(std::move(row));
    }
    return rows;
}

CKestrinMonSignalInfo::CKestrinMonSignalInfo()
{
    ResetValues();
    m_header = "Output,Video Standard,EDH";
    m_widths[0] = 50;
    m_widths[1] = 90;
    m_widths[2] = 40;
    m_rows = m_queryCount = m_valuesPerRow = 2;
    m_queries[0] = "$MS1";
    m_queries[1] = "$MS2";
    m_help = "Monitoring Output signal standards and EDH status.\r\n\r\n";
    m_image = kImageSignal;
}

CKestrinMonSignalInfoADDA::CKestrinMonSignalInfoADDA()
{
    m_levels = true;
    m_header = "Output,Left Level,Right Level";
    m_widths[2] = 90;
    m_queries[0] = "$AML1";
    m_queries[1] = "$AML2";
    m_help = "Monitoring Output levels.\r\n\r\n";
}

void CKestrinMonSignalInfo::UpdateStatus()
{
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        auto& values = m_values[r];
        if (m_demo) {
            values[0] = values[1] = 0;
            continue;
        }
        if (m_replies[r].empty()) {
            for (size_t v = 0; v < 16; ++v)
                values[v] = kNoData;
            continue;
        }
        const char* cursor = m_replies[r].c_str();
        values[0] = GetNextFloatField(cursor, 0, ',');
        const float reading = GetNextFloatField(cursor, 0, ',');
        if (m_levels) {
            values[1] = reading;
            continue;
        }
        // The EDH column counts errors since the window opened (or since the last double-click); the frame's
        // counter only ever grows, so the shown count is the growth of the raw counter. No remembered counter
        // yet (0, or no data after a missed reply) starts counting from this reading.
        float& remembered = values[2];
        if (remembered == 0 || IsNoData(remembered) || IsNoData(values[1])) {
            remembered = reading;
            values[1] = 0;
        } else {
            values[1] += reading - remembered;
            remembered = reading;
        }
    }
}

std::vector<Row> CKestrinMonSignalInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        const auto& values = m_values[r];
        Row row{std::to_string(r + 1)};
        if (m_levels) {
            for (size_t v = 0; v < 2; ++v)
                row.push_back(IsNoData(values[v]) ? "-" : FormatToString("%3g", values[v]));
        } else {
            const std::string standard = StandardText(values[0]);
            row.push_back(standard);
            if (standard == "-" || standard == "?" || standard == "NS")
                row.push_back("-");
            else
                row.push_back(values[1] != 0 ? "FAIL" : "OK");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ReferenceStandardName(int code)
{
    static const char* const kNames[] = {"625", "525", "1080i", "1080p", "1080i", "1080p", "1080i", "1080p", "720"};
    if (code >= 0 && code < 9) return kNames[code];
    return "Unknown";
}

std::string SptCardName(int code)
{
    switch (code) {
    case 2:
        return "SD Reference (Fandrel)";
    case 4:
        return "HD Reference (Gostrin)";
    case 16:
        return "SD Reclocker (Hulvar)";
    case 17:
        return "HD Reclocker (Hulvar)";
    default:
        break;
    }
    if (code >= 0 && code < 16) return "UNKNOWN" + std::to_string(code);
    return "UNKNOWN";
}

CKestrinRefInputsInfo::CKestrinRefInputsInfo()
{
    ResetValues();
    m_header = "Ref Input,Input Std,Output Std";
    m_widths[0] = 58;
    m_widths[1] = 70;
    m_widths[2] = 70;
    m_rows = m_queryCount = m_valuesPerRow = 2;
    m_queries[0] = "$RS1";
    m_queries[1] = "$RS2";
    m_help = "Reference video standards.\r\n\r\n";
    m_image = kImageSignal;
}

void CKestrinRefInputsInfo::UpdateStatus()
{
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_demo)
            m_values[r][0] = m_values[r][1] = 1;
        else if (m_replies[r].empty())
            m_values[r][0] = m_values[r][1] = kNoData;
        else
            ReadRow(m_values[r], m_replies[r], 2);
    }
    m_image = kImageSignal;
}

std::vector<Row> CKestrinRefInputsInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{std::to_string(r + 1)};
        for (size_t v = 0; v < 2; ++v) {
            const float value = m_values[r][v];
            row.push_back(IsNoData(value) ? "-"
                          : value == 255  ? "No Lock"
                                          : ReferenceStandardName(static_cast<int>(value)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

CKestrinRefInputsInfoAdda::CKestrinRefInputsInfoAdda()
{
    ResetValues();
    m_header = "Audio Input,Video Input";
    m_widths[0] = 100;
    m_widths[1] = 100;
    m_rows = m_queryCount = 1;
    m_valuesPerRow = 2;
    m_queries[0] = "$RSA";
    m_help = "Reference Input Lock Status.\r\n\r\n";
    m_image = kImageSignal;
}

void CKestrinRefInputsInfoAdda::UpdateStatus()
{
    m_status = m_demo ? kStatusOk : kStatusNone;
    m_failed[0] = 0;
    if (m_demo)
        m_values[0][0] = m_values[0][1] = 1;
    else if (m_replies[0].empty())
        m_values[0][0] = m_values[0][1] = kNoData;
    else
        ReadRow(m_values[0], m_replies[0], 2);
    m_image = kImageSignal;
}

std::vector<Row> CKestrinRefInputsInfoAdda::Rows() const
{
    Row row;
    for (size_t v = 0; v < 2; ++v) {
        const float value = m_values[0][v];
        row.push_back(IsNoData(value) ? "-" : value == 0 ? "No Lock" : "Locked");
    }
    return {row};
}

CKestrinSptsInfo::CKestrinSptsInfo()
{
    ResetValues();
    m_header = "Spt,Description,Version";
    m_widths[0] = 58;
    m_widths[1] = 180;
    m_widths[2] = 60;
    m_rows = m_queryCount = 20;
    m_valuesPerRow = 2;
    for (size_t i = 0; i < 20; ++i)
        m_queries[i] = "$SI" + std::to_string(i / 5 + 1) + static_cast<char>('A' + i % 5);
    m_help = "SPTs fitted.\r\n\r\n";
    m_image = kImageSignal;
}

void CKestrinSptsInfo::UpdateStatus()
{
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_demo)
            m_values[r].fill(1);
        else if (m_replies[r].empty())
            m_values[r].fill(kNoData);
        else
            ReadRow(m_values[r], m_replies[r], 2);
    }
}

std::vector<Row> CKestrinSptsInfo::Rows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        const float code = m_values[r][0];
        const float version = m_values[r][1];
        std::string versionText = "-";
        if (!IsNoData(version) && version != 255 && version >= 0) {
            // Two decimal places: 105 is version 1.05, never 1.5.
            const int v = static_cast<int>(version);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
            versionText = buf;
        }
        rows.push_back({std::to_string(r + 1),
                        IsNoData(code) || code == 255 ? "-" : SptCardName(static_cast<int>(code)), versionText});
    }
    return rows;
}

// ------------------------------------------------------------------------------------------------------------
// Worker

void UpdateStatusOnce(CInfoDoComms& block)
{
    std::lock_guard guard(block.lock);
    if (block.root) block.root->UpdateStatus();
}

void MonitorThreadProc(CInfoDoComms& block)
{
    while (block.root && !block.stop) {
        if (!block.noComms) block.root->Poll(block, true);
        if (block.stop) break;
        UpdateStatusOnce(block);
    }
    block.finished = true;
    if (block.onFinished) block.onFinished();
}

} // namespace diag
