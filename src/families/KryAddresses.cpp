/*
 * Reads, shows and fills a Kry router's address tables. CKryCardAddressModel::Load copies a
 * frame's four blocks of node addresses into a working copy, placing each position through
 * KryPositionIndex. Store writes them back through the same mapping, so grid edits made in between
 * (CellText, SetCell, SetRange, all indexed by working-copy entry) reach the matching frame
 * position. CKrySnmpDeviceModel does the same for 32 device rows, filling in display defaults on
 * Load and communities on Store. Typed numbers and addresses go through KryReadNumber and
 * KryParseIp before anything changes.
 */
#include "families/KryAddresses.h"

#include <cstdio>

#include "families/KrySettings.h"
#include "framework/Profile.h"
#include "model/Frame.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

size_t U(int i)
{
    return static_cast<size_t>(i);
}

const char* const kInvalidIp = "The IP address you have entered is not valid. Please enter a valid IP address";
const char* const kBadFrom = "Enter valid 'From' number";
const char* const kBadTo = "Enter valid 'To; number";
const char* const kNoRoom = "Not enough ip addresses, Change count or base ip address";

const uint8_t kKry10Map[74] = {32, 33, 34, 35, 36, 37, 38, 39, 0,  1,  2,  3,   4,   5,   6,   7,   16, 17, 18,
                               19, 20, 21, 22, 23, 48, 49, 50, 51, 52, 53, 54,  55,  40,  41,  42,  43, 44, 45,
                               46, 47, 8,  9,  10, 11, 12, 13, 14, 15, 24, 25,  26,  27,  28,  29,  30, 31, 56,
                               57, 58, 59, 60, 61, 62, 63, 96, 97, 98, 99, 100, 101, 104, 105, 112, 113};

void AddRows(std::vector<std::string>& labels, int count, const char* kind)
{
    for (int i = 0; i < count; ++i) {
        char text[32];
        // Numbering continues from the labels already added, so layout 2 yields "(01) INPUT" to
        // "(10) INPUT" and then "(11) OUTPUT" onwards.
        std::snprintf(text, sizeof text, "(%02d) %s", static_cast<int>(labels.size()) + 1, kind);
        labels.emplace_back(text);
    }
}

} // namespace

int KryReadNumber(const std::string& text)
{
    const size_t b = text.find_first_not_of(" \t");
    const size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return -1;
    const std::string digits = text.substr(b, e - b + 1);
    // Only plain digits count: "-5", "1a" and "" give -1, while " 12 " gives 12. The six-digit
    // limit keeps std::stoi within int range.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

KryCardLayout KryCardLayoutFor(int frameType)
{
    KryCardLayout layout;
    auto& l = layout.rowLabels;
    switch (frameType) {
    // The row counts add up to 74 here, 42 for layout 1 and 25 for layout 2; any other frame type
    // gives no frames and no rows.
    case 0:
        layout.frames = 4;
        AddRows(l, 8, "OUTPUT");
        AddRows(l, 16, "INPUT");
        AddRows(l, 16, "OUTPUT");
        AddRows(l, 16, "INPUT");
        AddRows(l, 8, "OUTPUT");
        AddRows(l, 6, "XPT");
        AddRows(l, 2, "MONITOR");
        AddRows(l, 2, "FC");
        break;
    case 1:
        layout.frames = 1;
        AddRows(l, 8, "OUTPUT");
        AddRows(l, 16, "INPUT");
        AddRows(l, 8, "OUTPUT");
        AddRows(l, 6, "XPT");
        AddRows(l, 2, "MONITOR");
        AddRows(l, 2, "FC");
        break;
    case 2:
        layout.frames = 1;
        AddRows(l, 10, "INPUT");
        AddRows(l, 10, "OUTPUT");
        AddRows(l, 3, "XPT");
        AddRows(l, 2, "FC");
        break;
    default:
        break;
    }
    return layout;
}

int KryPositionIndex(int frameType, int position)
{
    if (position < 0 || position >= CKryCardAddressModel::kPositions) return -1;
    // Only layout 2 moves positions, through the kKry10Map table; every other layout uses the
    // position itself as the index.
    return frameType == 2 ? kKry10Map[position] : position;
}

std::string KryIpText(const std::array<uint8_t, 4>& a)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return text;
}

bool KryParseIp(const std::string& text, std::array<uint8_t, 4>& address)
{
    // The text must pass IsValidKryIpAddress before sscanf reads it, and sscanf must still find
    // all four parts.
    if (!IsValidKryIpAddress(text)) return false;
    unsigned p[4] = {};
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &p[0], &p[1], &p[2], &p[3]) != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        address[i] = static_cast<uint8_t>(p[i]);
    return true;
}

void CKryCardAddressModel::Load(const CFrame& frame, int frameType)
{
    m_frameType = frameType;
    // Entries that no position maps to are left at zero rather than keeping data from an earlier
    // Load.
    for (auto& block : m_copy)
        for (auto& a : block)
            a.fill(0);
    for (int f = 0; f < 4; ++f)
        for (int p = 0; p < kPositions; ++p)
            m_copy[U(f)][U(KryPositionIndex(frameType, p))] = frame.m_nodeAddresses[U(f)][U(p)];
}

void CKryCardAddressModel::Store(CFrame& frame) const
{
    // Uses the layout recorded by Load, so Store reads from the same entries that Load filled.
    for (int f = 0; f < 4; ++f)
        for (int p = 0; p < kPositions; ++p)
            frame.m_nodeAddresses[U(f)][U(p)] = m_copy[U(f)][U(KryPositionIndex(m_frameType, p))];
}

std::string CKryCardAddressModel::CellText(int row, int column) const
{
    if (row < 1 || row > kBlockRoom || column < 1 || column > 4) return {};
    return KryIpText(m_copy[U(column - 1)][U(row - 1)]);
}

bool CKryCardAddressModel::SetCell(int row, int column, const std::string& text)
{
    std::array<uint8_t, 4> a{};
    if (row < 1 || row > kPositions || column < 1 || column > 4 || !KryParseIp(text, a)) return false;
    // Row 3 of column 2 writes working-copy entry [1][2]; Store then sends it to whichever frame
    // position maps there.
    m_copy[U(column - 1)][U(row - 1)] = a;
    return true;
}

std::string CKryCardAddressModel::SetRange(const std::string& frameText, const std::string& fromText,
                                           const std::string& toText, const std::string& baseIp)
{
    std::array<uint8_t, 4> base{};
    if (!KryParseIp(baseIp, base)) return kInvalidIp;
    const int frame = KryReadNumber(frameText);
    const int from = KryReadNumber(fromText);
    const int to = KryReadNumber(toText);
    if (frame < 1 || frame > 4) return "Enter valid frame number";
    if (from < 1 || from > kPositions) return kBadFrom;
    if (to < 1 || to > kPositions) return kBadTo;
    if (to - from + 1 > 255 - base[3]) return kNoRoom;
    for (int k = from; k <= to; ++k) {
        std::array<uint8_t, 4> a = base;
        a[3] = static_cast<uint8_t>(base[3] + (k - from));
        m_copy[U(frame - 1)][U(k - 1)] = a;
    }
    return {};
}

std::vector<std::string> KryFrameControllerAddresses(const CFrame& frame)
{
    std::vector<std::string> out;
    // Indexes 72 and 73 are the 0-based places of positions 73 and 74, read from the first two
    // blocks only.
    for (int f = 0; f < 2; ++f)
        for (int p : {72, 73}) {
            const auto& a = frame.m_nodeAddresses[U(f)][U(p)];
            if (a[0] || a[1] || a[2] || a[3]) out.push_back(KryIpText(a));
        }
    return out;
}

std::string KryDeviceCommunity(bool write, int row)
{
    std::string text = fw::Profile::Default().GetString(
        "SNMP", write ? "Device Write Community" : "Device Read Community", write ? "ghelmin/a%d" : "tarnow/a%d");
    // The setting is a pattern, not a printf format: only "%d" means anything in it.
    const size_t at = text.find("%d");
    // Only the first "%d" is replaced: the pattern "x%d" with row 7 gives "x7".
    if (at != std::string::npos) text.replace(at, 2, std::to_string(row));
    return text;
}

void CKrySnmpDeviceModel::Load(const CFrame& frame)
{
    for (int r = 0; r < kRows; ++r) {
        const SnmpDeviceEntry& d = frame.m_snmpStorage.m_devices[U(r)];
        char name[32];
        std::snprintf(name, sizeof name, "SNMP Device (%02d)", r + 1);
        rows[U(r)] = {d.m_cardType.empty() ? name : d.m_cardType, d.m_cardIpAddM.empty() ? "0.0.0.0" : d.m_cardIpAddM,
                      d.m_cardIpAddR.empty() ? "0.0.0.0" : d.m_cardIpAddR};
    }
}

void CKrySnmpDeviceModel::Store(CFrame& frame) const
{
    for (int r = 0; r < kRows; ++r) {
        SnmpDeviceEntry& d = frame.m_snmpStorage.m_devices[U(r)];
        d.m_cardType = rows[U(r)].description;
        d.m_cardIpAddM = rows[U(r)].network1;
        d.m_cardIpAddR = rows[U(r)].network2;
        if (d.m_rCommunity.empty()) d.m_rCommunity = KryDeviceCommunity(false, r + 1);
        if (d.m_wCommunity.empty()) d.m_wCommunity = KryDeviceCommunity(true, r + 1);
    }
}

std::string CKrySnmpDeviceModel::SetRange(const std::string& fromText, const std::string& toText,
                                          const std::string& baseIp, int network)
{
    std::array<uint8_t, 4> base{};
    if (!KryParseIp(baseIp, base)) return kInvalidIp;
    const int from = KryReadNumber(fromText);
    const int to = KryReadNumber(toText);
    // The grid has 32 device rows: a number beyond them names no device.
    if (from < 1 || from > kRows) return kBadFrom;
    if (to < 1 || to > kRows) return kBadTo;
    if (to - from + 1 > 255 - base[3]) return kNoRoom;
    // A network value of 1 fills network2; every other value fills network1.
    for (int r = from; r <= to; ++r) {
        std::array<uint8_t, 4> a = base;
        a[3] = static_cast<uint8_t>(base[3] + (r - from));
        (network == 1 ? rows[U(r - 1)].network2 : rows[U(r - 1)].network1) = KryIpText(a);
    }
    return {};
}

} // namespace families
