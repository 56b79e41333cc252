/*
 * Defines the frame record: its defaults, its reading and writing in the KLW archive, and helpers
 * for its outputs, card addresses and port remapping. Serialize is one sequence that both writes
 * and reads, in a fixed order. Each field is there only from a given format version and, for many,
 * only for given type codes. Serialize hands the divisions, port settings and Kry extension to its
 * helpers in that order. Option lines loaded from the file can later be parsed by
 * ReadAddaExceptions into the audio exception list.
 */
#include "model/Frame.h"

#include "model/FrameTypes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "framework/Profile.h"
#include "model/RecordContext.h"
#include "model/RecordHelpers.h"

using namespace fw;
using namespace util;

namespace model {

namespace {

// MapPortNumber looks up a position within a 32-port block in one of these tables: code 1 uses
// kMapA, code 2 uses kMapB. Each table holds every number from 0 to 31 exactly once, so a remapped
// port stays inside its own block.
constexpr int kMapA[32] = {8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31,
                           0, 16, 1, 17, 2,  18, 3,  19, 4,  20, 5,  21, 6,  22, 7,  23};
constexpr int kMapB[32] = {17, 16, 19, 18, 21, 20, 23, 22, 25, 24, 27, 26, 28, 29, 30, 31,
                           1,  0,  3,  2,  5,  4,  7,  6,  9,  8,  11, 10, 12, 13, 14, 15};

// A 16-bit address field in which 65535 stands for "none".
void Address(fw::Archive& ar, int& value)
{
    // On store, -1 becomes 0xFFFF through the 16-bit cast, so "none" reads back as -1.
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(value));
    } else {
        const int stored = ar.ReadWord();
        value = stored == 0xFFFF ? -1 : stored;
    }
}

} // namespace

// Ports 0 to 9 start with bytes 0 to 2 set to 1, 7 and 1. Ports 10 onward keep a 16-bit number in
// bytes 2 and 3, low byte first, and set bytes 4 and 16 to 1 and 10. Only port 10 has byte 0 set,
// with number 23. Every later port p has 3990 + p, so port 11 holds 4001 = 0x0FA1, stored as 0xA1
// then 0x0F.
CFrame::CFrame()
{
    for (int p = 0; p < 10; ++p) {
        PortSetting& s = m_portSettings[static_cast<size_t>(p)];
        s[0] = 1;
        s[1] = 7;
        s[2] = 1;
    }
    for (int p = 10; p < kPortSettings; ++p) {
        PortSetting& s = m_portSettings[static_cast<size_t>(p)];
        const int tcpPort = p == 10 ? 23 : 3990 + p;
        s[0] = p == 10 ? 1 : 0;
        s[2] = static_cast<uint8_t>(tcpPort & 0xFF);
        s[3] = static_cast<uint8_t>(tcpPort >> 8);
        s[4] = 1;
        s[16] = 10;
    }
}

// A mode outside the table is treated as mode 5. Mode 19 gives 4 frames, while mode 99 falls back
// to mode 5 and gives 2.
int CFrame::KryModeFrameCount(int mode)
{
    static constexpr std::array<int, kKryModeCount> kFrames = {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,
                                                               1, 1, 2, 2, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1};
    if (mode < 0 || mode >= kKryModeCount) mode = 5;
    return kFrames[static_cast<size_t>(mode)];
}

void CFrame::CopyFrom(const CFrame& other)
{
    if (this != &other) *this = other;
}

// Zeroes every division's ranges and levels, then leaves a single division on level 0 covering the
// whole frame. With 64 inputs and 32 outputs it gets sources and inputs 1 to 64, and destinations
// and outputs 1 to 32.
void CFrame::ResetDivisions()
{
    for (FrameDivision& d : m_divisions) {
        d.m_firstSource = d.m_lastSource = d.m_firstDestination = d.m_lastDestination = 0;
        d.m_level = 0;
        d.m_firstInput = d.m_lastInput = d.m_firstOutput = d.m_lastOutput = 0;
    }
    m_divisionCount = 1;
    FrameDivision& d = m_divisions[0];
    d.m_firstSource = 1;
    d.m_lastSource = m_inputCount;
    d.m_firstDestination = 1;
    d.m_lastDestination = m_outputCount;
    d.m_level = 0;
    d.m_firstInput = 1;
    d.m_lastInput = m_inputCount;
    d.m_firstOutput = 1;
    d.m_lastOutput = m_outputCount;
}

// Storing and loading run through this same code, so a field added here needs the same version and
// type test on both sides, or every later field goes out of step. The type code is read early
// because later fields depend on it.
void CFrame::Serialize(fw::Archive& ar)
{
    using model::records::Long;
    using model::records::Text;
    using model::records::Word;
    const int v = ar.Context().formatVersion;
    const bool storing = ar.IsStoring();
    // Generation 10 must match exactly, and it gates the Kry storage blocks below.
    const bool generation10 = ar.Context().generation == 10.0;

    Address(ar, m_linkAddress);
    Address(ar, m_secondLinkAddress);
    Text(ar, m_name);
    Text(ar, m_description);
    Text(ar, m_partNumber);
    Text(ar, m_statusHeader);
    Word(ar, m_typeCode);
    Word(ar, m_inputCount);
    Word(ar, m_outputCount);
    Word(ar, m_divisionCount);
    // Everything that walks the divisions trusts this count.
    if (!storing && m_divisionCount > kDivisions) m_divisionCount = kDivisions;
    // Files older than version 52 leave m_nullSource at its current value.
    if (v >= 52) Long(ar, m_nullSource);

    SerializeDivisions(ar, v);

    Word(ar, m_protocol);
    Word(ar, m_baudRate);
    Word(ar, m_stopBits);
    Word(ar, m_dataBits);
    Word(ar, m_parity);
    Word(ar, m_masterFrame);
    Word(ar, m_computerInterface);
    Word(ar, m_bootSource);
    Word(ar, m_bootWithSource);
    // A loaded baud rate above 7 is brought down to 7.
    if (!storing && m_baudRate > 7) m_baudRate = 7;

    if (v >= 5) {
        for (int& s : m_frameSettings)
            Word(ar, s);
    } else if (!storing) {
        // Files older than version 5 get settings 255, 0, 0, 0. The words after those four become
        // 255, or 0 for a kVideoTwoBoard frame.
        m_frameSettings = {255, 0, 0, 0};
        for (size_t i = 4; i < m_frameSettings.size(); ++i)
            m_frameSettings[i] = m_typeCode == frame_type::kVideoTwoBoard ? 0 : 255;
    }

    if (v >= 9) {
        Word(ar, m_localPanelType);
        m_localPanel.SerializeLocalPanel(ar);
    }

    if (v >= 16) {
        Long(ar, m_bindToPort);
        Text(ar, m_boundPort);
        if (storing) {
            // The written count is clamped to the list's size so that it matches the number of
            // strings written after it.
            const int count = std::clamp(m_optionLines.count, 0, kMaxFrameOptionLines);
            ar.WriteLong(count);
            for (int i = 0; i < count; ++i)
                ar.WriteString(m_optionLines.lines[static_cast<size_t>(i)]);
        } else {
            // Every stored line is read, even past the list's capacity, so that the archive stays
            // in step with the fields after the list.
            const uint32_t count = ar.ReadDword();
            for (uint32_t i = 0; i < count; ++i) {
                // Lines past the last one the list holds each replace that last line in turn.
                const size_t slot = std::min<uint32_t>(i, kMaxFrameOptionLines - 1);
                m_optionLines.lines[slot] = ar.ReadString();
            }
            m_optionLines.count = static_cast<int>(std::min<uint32_t>(count, kMaxFrameOptionLines));
        }
    }

    if (v >= 19) {
        // The type code chooses which member fills this long: m_fieldSwitching for kVelto,
        // m_monitoringCard for every other type.
        Long(ar, m_typeCode == frame_type::kVelto ? m_fieldSwitching : m_monitoringCard);
        if (v >= 47) {
            Long(ar, m_monitorOutputCount);
            Long(ar, m_monitoringOption);
            Long(ar, m_monitorOutput);
        } else if (!storing && m_typeCode == frame_type::kKry) {
            m_monitorOutputCount = 2;
            m_monitoringOption = 0;
            m_monitorOutput = GetMaxOutputs() - 4;
        }
        Long(ar, m_redundantPsu);
        Long(ar, m_redundantControl);
        Long(ar, m_largeFrame);
        Text(ar, m_connection);
        Long(ar, m_useEthernet);
        SerializeAddaList(ar, m_audioExceptions);
    }

    if (v >= 23) SerializePortSettings(ar, v);

    // For kLudrin, its storage sits right after the port settings. For kKry, the Kry extension
    // follows instead.
    if (m_typeCode == frame_type::kLudrin) m_ludrinStorage.Serialize(ar);

    if (m_typeCode == frame_type::kKry) SerializeKry(ar, v);

    // Version 39 and older files of these two types get their divisions rebuilt as a single
    // division on load.
    if (!storing && v <= 39 && (m_typeCode == frame_type::kDaxHarrow || m_typeCode == frame_type::kVeltoController))
        ResetDivisions();

    // The storage blocks follow the type code. Kry has Ludrin storage only for version 34 and
    // generation 10, and it is reset otherwise on load. Kry has SNMP storage only for generation
    // 10 and version 49. The OMB controller has SNMP storage from version 49 in either generation.
    switch (m_typeCode) {
    case frame_type::kKry:
        if (v >= 34 && generation10)
            m_ludrinStorage.Serialize(ar);
        else if (!storing)
            m_ludrinStorage.ResetAll();
        if (generation10 && v >= 49) m_snmpStorage.Serialize(ar);
        break;
    case frame_type::kDaxHarrow:
        m_ludrinStorage.Serialize(ar);
        break;
    case frame_type::kVeltoController:
        m_ludrinStorage.Serialize(ar);
        if (v >= 38) m_veltoStorage.Serialize(ar);
        break;
    case frame_type::kOmbController:
        m_ludrinStorage.Serialize(ar);
        m_ombStorage.Serialize(ar);
        if (v >= 49) m_snmpStorage.Serialize(ar);
        break;
    default:
        break;
    }

    // From version 53, a Kry frame writes one byte per output priority.
    if (m_typeCode == frame_type::kKry && v >= 53)
        for (int& p : m_outputPriorities)
            model::records::Byte(ar, p);
}

void CFrame::SerializeDivisions(fw::Archive& ar, int v)
{
    using model::records::Word;
    // The number of division records comes from the version alone: 5 up to version 42, 7 up to 45,
    // then 8. Divisions beyond that number are left untouched.
    const int n = v <= 42 ? 5 : (v <= 45 ? 7 : 8);
    for (int i = 0; i < n; ++i) {
        FrameDivision& d = m_divisions[static_cast<size_t>(i)];
        Word(ar, d.m_firstSource);
        Word(ar, d.m_lastSource);
        Word(ar, d.m_firstDestination);
        Word(ar, d.m_lastDestination);
        Word(ar, d.m_level);
        // The label is written as a sign-extended byte and read back from the low byte as signed.
        // So -1 is stored as 0xFFFF and reads back as -1.
        if (ar.IsStoring())
            ar.WriteWord(static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(d.m_label))));
        else
            d.m_label = static_cast<int8_t>(ar.ReadWord() & 0xFF);
        if (v >= 13) {
            Word(ar, d.m_firstInput);
            Word(ar, d.m_lastInput);
            Word(ar, d.m_firstOutput);
            Word(ar, d.m_lastOutput);
            Word(ar, d.m_kind);
            Word(ar, d.m_upstreamInputs);
            Word(ar, d.m_upstreamOutputs);
        } else if (ar.IsLoading()) {
            d.m_kind = d.m_upstreamInputs = d.m_upstreamOutputs = 0;
            d.m_firstInput = d.m_firstSource;
            d.m_lastInput = d.m_lastSource;
            d.m_firstOutput = d.m_firstDestination;
            d.m_lastOutput = d.m_lastDestination;
            // A source range that runs past the input count is renumbered from 1 with the same
            // length. With 32 inputs, sources 33 to 48 become inputs 1 to 16.
            if (d.m_lastSource > m_inputCount) {
                d.m_firstInput = 1;
                d.m_lastInput = d.m_lastSource - d.m_firstSource + 1;
            }
            if (d.m_lastDestination > m_outputCount) {
                d.m_firstOutput = 1;
                d.m_lastOutput = d.m_lastDestination - d.m_firstDestination + 1;
            }
        }
    }
}

void CFrame::SerializePortSettings(fw::Archive& ar, int v)
{
    // From version 32, port routers write every byte of every port setting. Other types write only
    // the bytes listed below: ports 2 to 9 are not written at all, and unlisted bytes keep their
    // values.
    if (frame_type::IsPortRouter(m_typeCode) && v >= 32) {
        for (PortSetting& s : m_portSettings)
            for (uint8_t& b : s)
                model::records::Byte(ar, b);
        return;
    }
    auto tail = [&](PortSetting& s) {
        for (size_t b = 20; b <= 36; ++b)
            model::records::Byte(ar, s[b]);
    };
    for (size_t p = 0; p < 2; ++p) {
        PortSetting& s = m_portSettings[p];
        for (size_t b = 0; b <= 4; ++b)
            model::records::Byte(ar, s[b]);
        tail(s);
    }
    for (size_t p = 10; p < static_cast<size_t>(kPortSettings); ++p) {
        PortSetting& s = m_portSettings[p];
        model::records::Byte(ar, s[0]);
        model::records::Byte(ar, s[2]); // the 16-bit port number, low byte first
        model::records::Byte(ar, s[3]);
        model::records::Byte(ar, s[4]);
        for (size_t b = 8; b <= 16; ++b)
            model::records::Byte(ar, s[b]);
        tail(s);
    }
}

void CFrame::SerializeKry(fw::Archive& ar, int v)
{
    // The retry road of a version-34 file that failed to load reads it without the Kry extension.
    if (model::records::IsKryRetry(ar)) return;
    // Each slot is three bytes: mode, card type, third.
    auto slots = [&](std::array<KrySlot, kKrySlots>& list) {
        for (KrySlot& s : list) {
            model::records::Byte(ar, s.m_mode);
            model::records::Byte(ar, s.m_cardType);
            model::records::Byte(ar, s.m_third);
        }
    };
    // Version 34 holds the first slot list and map mode. From version 35 these are followed by the
    // per-sub-frame block, which holds slot list 0 and the map mode again; on load the later copy
    // is what remains.
    if (v >= 34) {
        slots(m_krySlots[0]);
        model::records::Byte(ar, m_kryMapMode);
    }
    // Sub-frame blocks cover 2 frames up to version 49 and 4 frames after it.
    const int m = v <= 49 ? 2 : 4;
    if (v >= 35) {
        for (int f = 0; f < m; ++f) {
            model::records::Byte(ar, m_subFrameAddresses[static_cast<size_t>(f)]);
            slots(m_krySlots[static_cast<size_t>(f)]);
        }
        model::records::Byte(ar, m_kryMapMode);
        // The loaded map mode sets the sub-frame count, and this call also clears m_kryMapFlag.
        if (ar.IsLoading()) m_krySubFrameCount = GetMapModeFrameCount(m_kryMapMode);
    }
    // Node address bytes are present from version 36.
    if (v >= 36)
        for (int f = 0; f < m; ++f)
            for (auto& node : m_nodeAddresses[static_cast<size_t>(f)])
                for (uint8_t& b : node)
                    model::records::Byte(ar, b);
}

// With no second link address (-1), this is the frame's output count. Otherwise the value comes
// from the profile section named by the part number. When that value is missing, it becomes 16 for
// up to 32 inputs or 32 above that, and is written back so that later calls read it.
int CFrame::GetMaxOutputs() const
{
    if (m_secondLinkAddress == -1) return m_outputCount;
    fw::Profile& profile = fw::Profile::Default();
    int max = profile.GetInt(m_partNumber, "Max Outputs", -1);
    if (max == -1) {
        max = m_inputCount <= 32 ? 16 : 32;
        profile.WriteInt(m_partNumber, "Max Outputs", max);
    }
    return max;
}

std::string CFrame::GetCardIpAddress(int card, int flag)
{
    if (m_connection == "COM1" || m_connection == "COM2" || m_connection == "COM3" || m_connection == "COM4")
        return m_connection;
    std::array<uint8_t, 4> ip{};
    if (!model::records::TextToIpBytes(m_connection, ip)) {
        m_connection = kDefaultConnection;
        model::records::TextToIpBytes(m_connection, ip);
    }
    ip[3] = static_cast<uint8_t>(ip[3] + 2u * static_cast<unsigned>(card) + (flag == 0 ? 1u : 0u));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    return buf;
}

int CFrame::MapPortNumber(int port, int base, int index) const
{
    const int d = port - base;
    if (d < 0) return port; // below the first mapped port nothing is remapped
    // Each settings word holds five 3-bit codes, one per 32-port block, so block 5 moves to word
    // index + 1. For port 45 with base 1 and index 0: d is 44 and block is 1, so the code is (word
    // 0 >> 3) & 7. Code 2 then gives 1 + 32 + kMapB[12] = 61.
    const int block = d >> 5;
    const int word = index + block / 5;
    // A negative index, or a block past the last settings word, leaves the port unchanged, as do
    // codes other than 1 and 2.
    if (index < 0 || word >= kFrameSettings) return port;
    const int code = (m_frameSettings[static_cast<size_t>(word)] >> (3 * (block % 5))) & 7;
    if (code == 1) return base + 32 * block + kMapA[d % 32];
    if (code == 2) return base + 32 * block + kMapB[d % 32];
    return port;
}

int CFrame::GetMapModeFrameCount(int mode)
{
    m_kryMapFlag = 0;
    return KryModeFrameCount(mode);
}

std::string CFrame::FormatShortText(const char* format, ...)
{
    // The five-byte buffer keeps at most four characters, so "%d" with 12345 gives "1234".
    char buf[5];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

namespace {

// "ErData%d=%s": the entry number and the value text (the first run without blanks after the '=').
bool ParseErData(const std::string& line, int& number, std::string& value)
{
    static const std::string kPrefix = "ErData";
    if (line.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    int n = 0;
    // %d skips leading blanks and takes a sign. The loop below rejects any other character before
    // the '='. "ErData 7 =  0A0B x" gives 7 and the value "0A0B".
    if (std::sscanf(line.c_str() + kPrefix.size(), "%d", &n) != 1) return false;
    const size_t eq = line.find('=', kPrefix.size());
    if (eq == std::string::npos) return false;
    // Only blanks, a sign and digits may stand between the prefix and the '='.
    for (size_t i = kPrefix.size(); i < eq; ++i) {
        const char c = line[i];
        if (!(c == ' ' || c == '\t' || c == '+' || c == '-' || (c >= '0' && c <= '9'))) return false;
    }
    size_t start = eq + 1;
    while (start < line.size() &&
           (line[start] == ' ' || line[start] == '\t' || line[start] == '\r' || line[start] == '\n'))
        ++start;
    size_t end = start;
    while (end < line.size() && !(line[end] == ' ' || line[end] == '\t' || line[end] == '\r' || line[end] == '\n'))
        ++end;
    // A line with nothing after the '=' is rejected.
    if (end == start) return false;
    number = n;
    value = line.substr(start, end - start);
    return true;
}

void ReadRanges(std::string_view& cursor, std::vector<CRange>& ranges)
{
    const int hi = model::records::GetNextHexField(cursor, 0xFFFF);
    const int lo = model::records::GetNextHexField(cursor, 0xFFFF);
    int count = 0;
    // The count of fields, three per range, comes from two hex fields masked to a byte each. A
    // missing field makes the count 0, which empties the list.
    if (hi != 0xFFFF && lo != 0xFFFF) count = ((hi & 0xFF) << 8) | (lo & 0xFF);
    if (count == 0) {
        ranges.clear();
        return;
    }
    // A count that is not a multiple of 3 returns with the list and the remaining cursor as they
    // are.
    if (count % 3 != 0) return;
    // For a multiple of 3 this is count / 3, so a count of 6 gives 2 ranges.
    const int n = (count - 1) / 3 + 1;
    ranges.resize(std::min(static_cast<size_t>(n), kMaxAddaRanges));
    for (int i = 0; i < n; ++i) {
        const int f1 = model::records::GetNextHexField(cursor, 0xFFFF);
        const int f2 = model::records::GetNextHexField(cursor, 0xFFFF);
        const int f3 = model::records::GetNextHexField(cursor, 0xFFFF);
        // All three fields are read for every range, but positions past kMaxAddaRanges are not
        // stored.
        if (static_cast<size_t>(i) >= kMaxAddaRanges) continue;
        if (static_cast<size_t>(i) >= ranges.size()) ranges.resize(static_cast<size_t>(i) + 1);
        CRange& r = ranges[static_cast<size_t>(i)];
        // The third field supplies the high bits: its low nibble for the first value and its high
        // nibble for the second. With fields 0x10, 0x20 and 0x21 this gives 272 and 544. A missing
        // field leaves its value as it was.
        if (f1 != 0xFFFF && f3 != 0xFFFF) r.m_first = f1 + (f3 & 0x0F) * 256;
        if (f2 != 0xFFFF && f3 != 0xFFFF) r.m_second = f2 + ((f3 & 0xF0) >> 4) * 256;
    }
}

} // namespace

void CFrame::ReadAddaExceptions(int& lineIndex)
{
    auto line = [&](int i) -> std::string* {
        return i >= 0 && i < kMaxFrameOptionLines ? &m_optionLines.lines[static_cast<size_t>(i)] : nullptr;
    };
    std::string* head = line(lineIndex);
    int count = 0, second = 0;
    // The header needs both numbers. Each consumed line is cleared and lineIndex moves past it, so
    // a later parse of the option lines does not see it again.
    if (!head || std::sscanf(head->c_str(), "ErCount=%d,%d", &count, &second) != 2) return;
    head->clear();
    ++lineIndex;

    std::string name;
    for (int e = 0; e < count; ++e) {
        std::string* current = line(lineIndex);
        // Reading stops at the first line without "ErData", or at the end of the list.
        if (!current || current->find("ErData") == std::string::npos) break;
        int n = 0;
        std::string value;
        // A line that fails to parse is neither cleared nor passed, yet still uses up one of the
        // count.
        if (!ParseErData(*current, n, value)) continue;
        current->clear();
        ++lineIndex;

        // Entry 1 starts a fresh list and names it and the entries after it "Defaults". Entry 24
        // clears the name for entries from there on.
        if (n == 1) {
            m_audioExceptions.clear();
            name = "Defaults";
        } else if (n == 24) {
            name.clear();
        }
        // Entry numbers come from outside: one that names no list position is consumed and not stored.
        if (n < 1 || static_cast<size_t>(n) > kMaxAddaEntries) continue;
        if (m_audioExceptions.size() < static_cast<size_t>(n)) m_audioExceptions.resize(static_cast<size_t>(n));
        CAddaConfig& entry = m_audioExceptions[static_cast<size_t>(n - 1)];
        entry.m_name = name;

        std::string_view cursor = value;
        auto pair = [&](int& target) {
            const int hi = model::records::GetNextHexField(cursor, 0xFFFF);
            const int lo = model::records::GetNextHexField(cursor, 0xFFFF);
            if (hi != 0xFFFF && lo != 0xFFFF) target = ((hi & 0xFF) << 8) | (lo & 0xFF);
        };
        // Each value holds, in order, a type pair, a value pair, the input ranges and the output
        // ranges. A pair is two byte-sized hex fields joined high byte first.
        pair(entry.m_type);
        pair(entry.m_value);
        ReadRanges(cursor, entry.m_inputRanges);
        ReadRanges(cursor, entry.m_outputRanges);
        if (CAddaConfig::IsGainType(entry.m_type)) entry.m_levelText = CAddaConfig::GainText(entry.m_value);
    }
}

} // namespace model
