// Frame blocks of the controller image.

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// Compares the router version for exact equality with 7.0f, so only a version stored as exactly 7
// counts. AppendImageBlock uses this test to decide whether it overwrites the document's advanced
// frame word and whether a multi-division frame is treated as split.
bool IsGeneration7(const CDaventorDoc& doc)
{
    return doc.GetRouterVersion() == 7.0f;
}

// Clamps the stored count to 0..kDivisions so loops over divisions never index past m_divisions. A
// negative count yields no divisions, and a count above kDivisions is cut to kDivisions.
int DivisionCount(const CFrame& frame)
{
    return std::clamp(frame.m_divisionCount, 0, CFrame::kDivisions);
}

// Does no bounds check. Callers pass either 0 or an index below DivisionCount.
const FrameDivision& Division(const CFrame& frame, int j)
{
    return frame.m_divisions[static_cast<size_t>(j)];
}

// Local panel type "none" (37) is compiled as a Brenik local panel; the record keeps 37.
int CompiledLocalPanelType(const CFrame& frame)
{
    return frame.m_localPanelType == panel_type::kLocalNone ? panel_type::kBrenik : frame.m_localPanelType;
}

// Reads keyValue, not keyValue2. Any index outside the vector yields 0, so callers can write fixed
// counts of keys (160, 64, 44) whatever size the panel's vectors have.
int KeyParameter(const CPanel& panel, int index)
{
    return index >= 0 && static_cast<size_t>(index) < panel.keyValue.size() ? panel.keyValue[static_cast<size_t>(index)]
                                                                            : 0;
}
int KeyType(const CPanel& panel, int index)
{
    return index >= 0 && static_cast<size_t>(index) < panel.keyType.size() ? panel.keyType[static_cast<size_t>(index)]
                                                                           : 0;
}
// Reads keyValue2, whereas KeyParameter reads keyValue. Out-of-range indexes give 0, as in the
// other key readers.
int KeyValue(const CPanel& panel, int index)
{
    return index >= 0 && static_cast<size_t>(index) < panel.keyValue2.size()
               ? panel.keyValue2[static_cast<size_t>(index)]
               : 0;
}
// Out-of-range indexes give an empty legend, which TextField then writes into its fixed width.
std::string KeyLegend(const CPanel& panel, int index)
{
    return index >= 0 && static_cast<size_t>(index) < panel.keyText.size() ? panel.keyText[static_cast<size_t>(index)]
                                                                           : std::string();
}

// Baud rate, stop bits x 2 + data bits, parity, byte 3 as given, then the 12 frame settings words.
void WriteSystemData(const CFrame& frame, ImageWriter& out, int byte3)
{
    // The second byte packs stop and data bits. For example, 1 stop bit and 8 data bits give 1*2+8
    // = 10. Each entry of m_frameSettings is then written as one byte, in order.
    out.Field("system data bytes");
    out.Byte(frame.m_baudRate);
    out.Byte(frame.m_stopBits * 2 + frame.m_dataBits);
    out.Byte(frame.m_parity);
    out.Byte(byte3);
    for (int w : frame.m_frameSettings)
        out.Byte(w);
}

// Always writes exactly five bytes: a level or marker byte, a destination range and a source
// range. Levels are written one-based, so level 0 is written as 1.
void WriteLevelHeader(const CDaventorDoc& doc, const CFrame& frame, ImageWriter& out, int address, int maxOutputs)
{
    out.Field("level header");
    const FrameDivision& d0 = Division(frame, 0);
    const bool advanced = doc.GetAdvancedFrameWord() != 0;
    if (advanced) {
        out.Byte(0xFF);
        out.Byte(d0.m_firstDestination);
        out.Byte(d0.m_lastDestination);
        out.Byte(d0.m_firstSource);
        out.Byte(d0.m_lastSource);
        return;
    }
    // True only for the block being built for the frame's second link address. An address equal to
    // both the first and second link addresses counts as the first.
    const bool second =
        frame.m_secondLinkAddress != -1 && address != frame.m_linkAddress && address == frame.m_secondLinkAddress;
    // Division 0 has more destinations than one address serves, so its destinations are split at
    // maxOutputs. For example, destinations 1..48 with maxOutputs 32 give 1..32 in the first block
    // and 33..48 in the second. Both blocks carry the full source range.
    if (frame.m_secondLinkAddress != -1 && d0.m_lastDestination - d0.m_firstDestination + 1 > maxOutputs) {
        out.Byte(d0.m_level + 1);
        if (!second) {
            out.Byte(d0.m_firstDestination);
            out.Byte(d0.m_firstDestination + maxOutputs - 1);
        } else {
            out.Byte(d0.m_firstDestination + maxOutputs);
            out.Byte(d0.m_lastDestination);
        }
        out.Byte(d0.m_firstSource);
        out.Byte(d0.m_lastSource);
        return;
    }
    // For the second address when division 0 fits: the header describes the first later division
    // whose first destination lies beyond maxOutputs, with the first source written as 1. If no
    // division qualifies, the fixed five bytes {0,1,1,1,1} are written instead.
    if (frame.m_secondLinkAddress != -1 && second) {
        for (int j = 1; j < DivisionCount(frame); ++j) {
            const FrameDivision& dj = Division(frame, j);
            if (dj.m_firstDestination > maxOutputs) {
                out.Byte(dj.m_level + 1);
                out.Byte(dj.m_firstDestination);
                out.Byte(dj.m_lastDestination);
                out.Byte(1);
                out.Byte(dj.m_lastSource);
                return;
            }
        }
        const uint8_t none[5] = {0, 1, 1, 1, 1};
        out.Bytes(none, 5);
        return;
    }
    // Covers single-address frames and the first address of a two-address frame whose division 0
    // fits.
    out.Byte(d0.m_level + 1);
    out.Byte(d0.m_firstDestination);
    out.Byte(d0.m_lastDestination);
    out.Byte(d0.m_firstSource);
    out.Byte(d0.m_lastSource);
}

// Builds one 14-byte entry: the one-based level, kind, destination range, first output, source
// range, first input, the two upstream counts and four zero bytes. Every value is narrowed to 8
// bits, so values above 255 wrap.
void WriteDivisionEntry(ImageWriter& out, const FrameDivision& d, int firstDestination, int lastDestination,
                        int firstOutput)
{
    const uint8_t entry[14] = {static_cast<uint8_t>(d.m_level + 1),
                               static_cast<uint8_t>(d.m_kind),
                               static_cast<uint8_t>(firstDestination),
                               static_cast<uint8_t>(lastDestination),
                               static_cast<uint8_t>(firstOutput),
                               static_cast<uint8_t>(d.m_firstSource),
                               static_cast<uint8_t>(d.m_lastSource),
                               static_cast<uint8_t>(d.m_firstInput),
                               static_cast<uint8_t>(d.m_upstreamInputs),
                               static_cast<uint8_t>(d.m_upstreamOutputs),
                               0,
                               0,
                               0,
                               0};
    out.Bytes(entry, 14);
}

// 8 places of 14 bytes; a two-address frame keeps in each block the part of every division its address serves.
void WriteDivisionList(const CFrame& frame, ImageWriter& out, int address, int maxOutputs)
{
    out.Field("division list");
    const bool twoAddresses = frame.m_secondLinkAddress != -1;
    const bool atSecond = twoAddresses && address != frame.m_linkAddress && address == frame.m_secondLinkAddress;
    int written = 0;
    for (int j = 0; j < DivisionCount(frame); ++j) {
        const FrameDivision& d = Division(frame, j);
        if (!twoAddresses) {
            WriteDivisionEntry(out, d, d.m_firstDestination, d.m_lastDestination, d.m_firstOutput);
            ++written;
            continue;
        }
        // x is the division's first output and n its destination count. The cases decide which
        // address serves the division. For example, with maxOutputs 32, firstOutput 25 and
        // destinations 1..16, the end output 40 exceeds 32 while 25 does not. The first address
        // then gets destinations 1..8 (32-25+1) at output 25, and the second gets 9..16 at output
        // 1.
        const int x = d.m_firstOutput;
        const int n = d.m_lastDestination - d.m_firstDestination + 1;
        if (x + n - 1 <= maxOutputs) {
            if (!atSecond) {
                WriteDivisionEntry(out, d, d.m_firstDestination, d.m_lastDestination, x);
                ++written;
            }
        } else if (x > maxOutputs) {
            // The division lies wholly past maxOutputs, so only the second address lists it, with
            // outputs renumbered from x - maxOutputs.
            if (atSecond) {
                WriteDivisionEntry(out, d, d.m_firstDestination, d.m_lastDestination, x - maxOutputs);
                ++written;
            }
        } else if (!atSecond) {
            WriteDivisionEntry(out, d, d.m_firstDestination, maxOutputs - x + d.m_firstDestination, x);
            ++written;
        } else {
            WriteDivisionEntry(out, d, maxOutputs - x + d.m_firstDestination + 1, d.m_lastDestination, 1);
            ++written;
        }
    }
    // written never exceeds DivisionCount, which is at most kDivisions. The padding therefore
    // keeps the list at exactly kDivisions*14 bytes.
    out.Fill(0, 14 * (CFrame::kDivisions - written));
}

// Each port takes 30 bytes either way. Ports below 10 write p[0], p[1..4] and eight zeros. Ports
// 10 and up write p[0], then p[3], p[2], p[4] in that order, then p[8..16]. Both then write
// p[20..35] and p[36].
void WritePortSetting(ImageWriter& out, const PortSetting& p, int port)
{
    out.Byte(p[0]);
    if (port < 10) {
        out.Bytes(&p[1], 4);
        out.Fill(0, 8);
    } else {
        out.Byte(p[3]);
        out.Byte(p[2]);
        out.Byte(p[4]);
        out.Bytes(&p[8], 9);
    }
    out.Bytes(&p[20], 16);
    out.Byte(p[36]);
}

// Kinds 12..22 are written straight into the stream in exception order, ahead of the two tables.
// Every other kind sets bits in per-channel words: table a for inputs and table b for outputs, 128
// channels each. Later exceptions overwrite earlier ones on the same bits.
void WriteAdda(const CFrame& frame, ImageWriter& out)
{
    out.Field("ADDA");
    std::array<uint32_t, 128> a{}, b{};
    uint8_t m1 = 0, m2 = 0;
    // Clears the masked field, then inserts the value cut to the mask. For example, shift 30, mask
    // 3 and value 5 store 5&3 = 1, setting bit 30 and clearing bit 31.
    auto setBits = [](uint32_t& word, int shift, uint32_t mask, int value) {
        word = (word & ~(mask << shift)) | ((static_cast<uint32_t>(value) & mask) << shift);
    };
    for (const CAddaConfig& e : frame.m_audioExceptions) {
        const int kind = e.m_type;
        const int value = e.m_value;
        if (kind >= 12 && kind <= 22) {
            if (kind == 12 || kind == 13) {
                out.Field("ADDA delay");
                out.BigEndian16(value);
            } else if (kind == 14) {
                out.Field("ADDA clock rate");
                out.Byte(value);
            } else {
                // Kinds 15..22 map to bits 0..7 of the two card masks. Only a value with bit 1
                // clear takes effect: it sets the bit in m1 and copies value bit 0 into m2. For
                // example, kind 17 with value 1 sets bit 2 in both masks, while value 2 leaves
                // both unchanged. The masks are written only when kind 22 arrives, so exceptions
                // after it are not included.
                const int bit = kind - 15;
                if ((value & 2) == 0) {
                    m1 = static_cast<uint8_t>(m1 | (1 << bit));
                    m2 = static_cast<uint8_t>((m2 & ~(1 << bit)) | ((value & 1) << bit));
                }
                if (kind == 22) {
                    out.Field("ADDA cards");
                    out.Byte(m1);
                    out.Byte(m2);
                }
            }
            continue;
        }
        // A "Defaults" exception covers all 128 channels. Otherwise only the first range is used,
        // converted from one-based to zero-based, and kinds 9..11 take output ranges. With no
        // range, last stays -1 and no channel changes.
        int first = 0, last = -1;
        if (e.m_name == "Defaults") {
            first = 0;
            last = 127;
        } else {
            const auto& ranges = (kind == 9 || kind == 10 || kind == 11) ? e.m_outputRanges : e.m_inputRanges;
            if (!ranges.empty()) {
                first = ranges.front().m_first - 1;
                last = ranges.front().m_second - 1;
            }
        }
        first = std::max(first, 0);
        last = std::min(last, 127);
        for (int c = first; c <= last; ++c) {
            uint32_t& wa = a[static_cast<size_t>(c)];
            uint32_t& wb = b[static_cast<size_t>(c)];
            // Input words: kind 0 sets bits 30-31, kinds 1..6 set single bits 29..24, kind 7 sets
            // bits 12-23 and kind 8 sets bits 0-11. Output words: kind 9 sets bits 24-28, kind 10
            // sets 12-23, kind 11 sets 0-11, kind 23 sets bit 30 and kind 24 sets bit 29. Any
            // other kind changes nothing.
            if (kind == 0)
                setBits(wa, 30, 3, value);
            else if (kind >= 1 && kind <= 6)
                setBits(wa, 30 - kind, 1, value);
            else if (kind == 7)
                setBits(wa, 12, 0xFFF, value);
            else if (kind == 8)
                setBits(wa, 0, 0xFFF, value);
            else if (kind == 9)
                setBits(wb, 24, 0x1F, value);
            else if (kind == 10)
                setBits(wb, 12, 0xFFF, value);
            else if (kind == 11)
                setBits(wb, 0, 0xFFF, value);
            else if (kind == 23)
                setBits(wb, 30, 1, value);
            else if (kind == 24)
                setBits(wb, 29, 1, value);
        }
    }
    // Each table is 128 little-endian 32-bit words, 512 bytes each.
    out.Field("ADDA inputs");
    for (uint32_t w : a)
        out.LittleEndian32(w);
    out.Field("ADDA outputs");
    for (uint32_t w : b)
        out.LittleEndian32(w);
}

// Subpanel destinations and scroll bounds are written one-based.
void WriteIvrelLocalPanel(CDaventorDoc& doc, CFrame& frame, ImageWriter& out)
{
    CPanel& p = frame.m_localPanel;
    out.Field("Ivrel local panel");
    for (int i = 0; i < 8; ++i)
        out.Byte(p.subpanelLevels[static_cast<size_t>(i)]);
    for (int i = 0; i < 8; ++i)
        out.Byte(p.subpanelDestination[static_cast<size_t>(i)] + 1);
    for (int i = 0; i < 31; ++i)
        out.Byte(KeyType(p, i));
    for (int i = 0; i < 31; ++i)
        out.TextField(KeyLegend(p, i), 8);
    for (int i = 0; i < 31; ++i)
        out.Byte(KeyValue(p, i));
    const int destinations = static_cast<int>(doc.Destinations().size());
    const int sources = static_cast<int>(doc.Sources().size());
    // Updates the document's own panel before writing, so the stored scroll maxima and the written
    // bytes always agree.
    p.destinationScrollMax = SavedStepEnd(p.destinationScrollMin, p.destinationScrollMax, destinations);
    p.sourceScrollMax = SavedStepEnd(p.sourceScrollMin, p.sourceScrollMax, sources);
    out.Byte(p.destinationScrollMin + 1);
    out.Byte(p.destinationScrollMax + 1);
    out.Byte(p.sourceScrollMin + 1);
    out.Byte(p.sourceScrollMax + 1);
}

// Position of a standards key in an option line. The audio keys contain the video keys, so a video key found
// right after "Audio" belongs to the audio key and is not taken.
size_t FindStandardKey(std::string_view line, std::string_view key, bool video)
{
    // The at >= 5 test keeps substr inside the line. For example, in "AudioDefaultStandard=2,
    // DefaultStandard=1" the first hit for DefaultStandard follows "Audio", so the search moves on
    // to the second one.
    size_t at = line.find(key);
    while (video && at != std::string_view::npos && at >= 5 && line.substr(at - 5, 5) == "Audio")
        at = line.find(key, at + 1);
    return at;
}

} // namespace

int GetOutputMonitor(const CFrame& frame)
{
    // Scans all kDivisions entries, not just the counted divisions. For a Velto-family frame whose
    // largest last output is 64, this gives 62.
    int largest = 0;
    for (const FrameDivision& d : frame.m_divisions)
        largest = std::max(largest, d.m_lastOutput);
    if (frame_type::IsVeltoFamily(frame.m_typeCode)) return largest - 2;
    if (frame.m_typeCode == frame_type::kKry && frame.m_monitoringCard) return largest - 4;
    // Frames of other types, and Kry frames without a monitoring card, get the fixed value 0x80.
    return 0x80;
}

int GetInputMonitor(const CFrame& frame)
{
    int largest = 0;
    for (const FrameDivision& d : frame.m_divisions)
        largest = std::max(largest, d.m_lastOutput);
    // Always one above GetOutputMonitor's result for the same frame, including the fallback 0x81.
    if (frame_type::IsVeltoFamily(frame.m_typeCode)) return largest - 1;
    if (frame.m_typeCode == frame_type::kKry && frame.m_monitoringCard) return largest - 3;
    return 0x81;
}

void ReadStandards(const CFrame& frame, std::array<uint8_t, 4>& standards, std::array<uint8_t, 64>& map)
{
    standards.fill(0);
    map.fill(0);
    static constexpr std::string_view kKeys[4] = {"DefaultStandard", "OutputStandard", "AudioDefaultStandard",
                                                  "AudioOutputStandard"};
    // k 0 and 2 are the video and audio defaults, and k 1 and 2 are their output lists; only the
    // video keys (k < 2) need the "Audio" check. A later matching line overwrites an earlier
    // value. A line where no number follows the key stops the search for that key altogether.
    const int count = std::clamp(frame.m_optionLines.count, 0, kMaxFrameOptionLines);
    for (int k = 0; k < 4; ++k) {
        const std::string_view key = kKeys[k];
        for (int li = 0; li < count; ++li) {
            const std::string& line = frame.m_optionLines.lines[static_cast<size_t>(li)];
            const size_t at = FindStandardKey(line, key, k < 2);
            if (at == std::string::npos) continue;
            const char* cursor = line.c_str() + at + key.size();
            if (k == 0 || k == 2) {
                if (!SkipToNextNumber(cursor, 100)) break;
                standards[static_cast<size_t>(k)] = static_cast<uint8_t>(GetNextIntField(cursor, 0, ','));
                continue;
            }
            // Output keys carry a standard read up to '=', then a comma-separated output list.
            // Each output 1..256 ORs a two-bit code into the map: 1 for video, 3 for audio. Four
            // outputs share a byte, and output 1 occupies bits 7-6. For example, output 6 goes to
            // byte 1, bits 5-4. Out-of-range numbers are skipped.
            const int v = GetNextIntField(cursor, 0, '=');
            if (!SkipToNextNumber(cursor, 100)) break;
            const int code = k == 1 ? 1 : 3;
            while (cursor && *cursor) {
                const char* before = cursor;
                const int o = GetNextIntField(cursor, 0, ',');
                if (o >= 1 && o <= 256) {
                    const int bit = 6 - 2 * ((o - 1) % 4);
                    map[static_cast<size_t>((o - 1) / 4)] |= static_cast<uint8_t>(code << bit);
                }
                // Stops when a field read does not move the cursor, so malformed text cannot loop
                // forever.
                if (cursor == before) break;
            }
            standards[static_cast<size_t>(k)] = static_cast<uint8_t>(v);
        }
    }
}

void AppendIdentTrailer(const CFrame& frame, ImageWriter& out, int address)
{
    out.Field("identification");
    out.TextField(frame.m_statusHeader, 19);
    out.Byte(0);
    out.TextField(frame.m_name, 16);
    out.Byte('@');
    char digits[8];
    // Only the address's low byte is shown, as two lowercase hex digits; for example, 0x1A3 gives
    // "a3".
    std::snprintf(digits, sizeof digits, "%02x", address & 0xFF);
    out.Chars(digits);
    out.Byte(0);
}

void AppendPartNumber(const CFrame& frame, ImageWriter& out)
{
    out.Field("part number");
    out.Chars("PN");
    // At most 100 characters of the part number follow "PN", and a zero byte ends the text.
    out.Chars(std::string_view(frame.m_partNumber).substr(0, 100));
    out.Byte(0);
}

// Builds one frame's device block. Panel expanders and tally routers have short layouts and return
// early. Every other type gets a five-byte level header, then a standards or local-panel section
// chosen by type, then system data, identification, the optional 5154 panel area, the division
// list, port settings, ADDA, Kry sub-frames and finally the part number.
void AppendImageBlock(CDaventorDoc& doc, CFrame& frame, ImageWriter& out, int address)
{
    const int type = frame.m_typeCode;
    out.Field("frame type");
    out.Byte(type);
    // The last frame compiled leaves its value for the crosspoint table.
    if (IsGeneration7(doc)) doc.SetAdvancedFrameWord(frame.m_divisionCount > 1 ? 1 : 0);
    // Read after the possible update, so a generation-7 document uses this frame's value. Other
    // versions keep whatever the document already holds.
    const bool advanced = doc.GetAdvancedFrameWord() != 0;
    const bool wideKeys = doc.GetRouterVersion() >= 7.0f;
    const CPanel& panel = frame.m_localPanel;
    const FrameDivision& d0 = Division(frame, 0);

    // Panel-expander block: the local panel type, 4 subpanel levels, 4 one-based destinations and
    // 160 key numbers. Missing keys are written as 0.
    if (type == frame_type::kPanelExpander) {
        out.Field("local panel");
        out.Byte(CompiledLocalPanelType(frame));
        for (int i = 0; i < 4; ++i)
            out.Byte(panel.subpanelLevels[static_cast<size_t>(i)]);
        for (int i = 0; i < 4; ++i)
            out.Byte(panel.subpanelDestination[static_cast<size_t>(i)] + 1);
        out.Field("key numbers 1-160");
        for (int i = 0; i < 160; ++i)
            out.Byte(KeyParameter(panel, i));
        WriteSystemData(frame, out, frame.m_bootSource);
        AppendIdentTrailer(frame, out, address);
        AppendPartNumber(frame, out);
        return;
    }

    if (type == frame_type::kTallyRouter) {
        out.Byte(0x00);
        // One bit per level for levels 0..7; for example, level 2 gives 0x04. Other levels give 0.
        out.Byte(d0.m_level >= 0 && d0.m_level < 8 ? 1 << d0.m_level : 0);
        // The version is looked up in the profile section named by the part number, and defaults
        // to "4.00" when absent.
        const std::string version = fw::Profile::Default().GetString(frame.m_partNumber, "Version", "4.00");
        if (version == "4.00") {
            out.Byte(d0.m_firstSource + 1);
            out.Fill(0xFF, 8);
            for (int i = 4; i < 12; ++i)
                out.Byte(frame.m_frameSettings[static_cast<size_t>(i)]);
        } else {
            out.Field("key parameters");
            // Keys sit in rows of 24. Columns 0..15 of all four rows come first, then the subpanel
            // levels, then columns 16..23. For example, row 1 contributes keys 24..39, and later
            // 40..47.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 16; ++c)
                    out.Wide(KeyParameter(panel, r * 24 + c), wideKeys);
            for (int i = 0; i < 4; ++i)
                out.Byte(panel.subpanelLevels[static_cast<size_t>(i)]);
            for (int r = 0; r < 4; ++r)
                for (int c = 16; c < 24; ++c)
                    out.Wide(KeyParameter(panel, r * 24 + c), wideKeys);
            WriteSystemData(frame, out, frame.m_bootSource);
        }
        AppendIdentTrailer(frame, out, address);
        AppendPartNumber(frame, out);
        return;
    }

    const int maxOutputs = frame.GetMaxOutputs();
    // A split generation-7 frame writes 0 where the Brenik and generic layouts would put the panel
    // type.
    const bool splitGeneration7 = IsGeneration7(doc) && frame.m_divisionCount > 1;
    const int localPanel = CompiledLocalPanelType(frame);
    const bool is5154 = frame_type::IsLocalPanelFrame(type);
    WriteLevelHeader(doc, frame, out, address, maxOutputs);

    if (frame_type::IsVeltoFamily(type)) {
        out.Field("standards");
        // Velto-family frames write 0x25, the four standards and the 64-byte output map, padded
        // with 70 zero bytes when not advanced. Advanced frames instead get one extra zero byte
        // after the options.
        out.Byte(0x25);
        std::array<uint8_t, 4> standards;
        std::array<uint8_t, 64> map;
        ReadStandards(frame, standards, map);
        out.Bytes(standards.data(), 4);
        out.Bytes(map.data(), 64);
        if (!advanced) out.Fill(0, 70);
        out.Field("frame options");
        out.Byte(frame.m_bootSource);
        out.Byte(4);
        out.Byte(GetOutputMonitor(frame));
        out.Byte(GetInputMonitor(frame));
        out.Byte(frame.m_fieldSwitching);
        out.Byte(frame.m_redundantControl);
        out.Byte(frame.m_redundantPsu);
        out.Byte(frame.m_redundantReferences);
        out.Byte(frame.m_largeFrame);
        out.Byte(frame.m_useEthernet);
        if (advanced) out.Byte(0x00);
    } else if (is5154) {
        out.Field("local panel");
        out.Byte(localPanel);
        out.Byte(frame.m_bootSource);
    } else if (localPanel == panel_type::kBrenik && !advanced) {
        out.Field("local panel");
        const int mask = doc.GetDefinedLevelMask() & 0x0F;
        const int definedLevels = doc.CountDefinedLevels();
        const uint8_t head[7] = {1, static_cast<uint8_t>(mask), 2, 1, 1, 1, 1};
        out.Bytes(head, 7);
        for (int i = 0; i < 4; ++i)
            out.Byte(i < definedLevels ? mask : 0);
        const int destinations = static_cast<int>(doc.Destinations().size());
        const int sources = static_cast<int>(doc.Sources().size());
        for (int rep = 0; rep < 4; ++rep)
            for (int i = 0; i < 16; ++i)
                out.Byte(i < destinations ? 1 : 0);
        for (int rep = 0; rep < 4; ++rep)
            for (int i = 0; i < 16; ++i)
                out.Byte(i < sources ? 1 : 0);
        out.Byte(frame.m_bootSource);
        out.Fill(0, 9);
    } else if (localPanel == panel_type::kBrenik) {
        out.Field("local panel");
        out.Byte(splitGeneration7 ? 0 : 4);
        out.Byte(1);
        out.Byte(1);
        out.Fill(0, 66);
        out.Byte(frame.m_bootSource);
        out.Fill(0, 10);
    } else {
        out.Field("local panel");
        out.Byte(splitGeneration7 ? 0 : localPanel);
        out.Byte(panel.subpanelLevels[0]);
        out.Byte(panel.subpanelDestination[0] + 1);
        for (int i = 0; i < 22; ++i)
            out.Byte(KeyType(panel, i));
        // Parameter i is gated by the key type of i % 22, so parameters i and i+22 share key type
        // i. Parameters are stored plus one, and are 0 when that key has no type.
        for (int i = 0; i < 44; ++i)
            out.Byte(KeyType(panel, i % 22) != 0 ? KeyParameter(panel, i) + 1 : 0);
        out.Byte(frame.m_bootSource);
        out.Fill(0, 10);
    }

    // Unlike WriteSystemData, this writes the protocol plus one as the fourth byte, then only
    // settings 0..3 before the type-specific tail.
    out.Field("system data bytes");
    out.Byte(frame.m_baudRate);
    out.Byte(frame.m_stopBits * 2 + frame.m_dataBits);
    out.Byte(frame.m_parity);
    out.Byte(frame.m_protocol + 1);
    for (int i = 0; i < 4; ++i)
        out.Byte(frame.m_frameSettings[static_cast<size_t>(i)]);
    if (type == frame_type::kStatusDisplay) {
        out.Byte(frame.m_outputCount);
        out.Fill(0xFF, 3);
        // Flags byte: 0x18, plus 1 for a single input, ORed with 0xC0 when there are outputs. For
        // example, 1 input and 2 outputs give 0xD9.
        out.Byte((0x18 + (frame.m_inputCount == 1 ? 1 : 0)) | (frame.m_outputCount != 0 ? 0xC0 : 0));
        out.Byte(0x20);
        out.Byte(0x7F);
        out.Byte(0x67);
    } else {
        for (int i = 4; i < 12; ++i)
            out.Byte(frame.m_frameSettings[static_cast<size_t>(i)]);
    }

    AppendIdentTrailer(frame, out, address);

    // 5154 frames get 26 zero bytes followed by the Ivrel panel data, or by 330 zero bytes for any
    // other panel type.
    if (is5154) {
        out.Fill(0, 26);
        if (localPanel == panel_type::kIvrel)
            WriteIvrelLocalPanel(doc, frame, out);
        else
            out.Fill(0, 330);
    }

    // A full division list is written only for advanced documents; otherwise the single byte 0xFF
    // stands in its place.
    if (advanced) {
        WriteDivisionList(frame, out, address, maxOutputs);
    } else {
        out.Field("division list");
        out.Byte(0xFF);
    }

    if (frame_type::IsPortRouter(type)) out.Byte(0x0A);
    if (frame_type::IsVeltoFamily(type) || frame_type::IsPortRouter(type)) {
        out.Field("port settings");
        for (int port = 0; port < CFrame::kPortSettings; ++port) {
            // Velto-family frames omit ports 2..9. Port routers write all ports, preceded by the
            // 0x0A byte written just above.
            if (frame_type::IsVeltoFamily(type) && port >= 2 && port < 10) continue;
            WritePortSetting(out, frame.m_portSettings[static_cast<size_t>(port)], port);
        }
    }
    // Only the exact Velto type writes ADDA data, and only when it has exceptions.
    if (type == frame_type::kVelto && !frame.m_audioExceptions.empty()) WriteAdda(frame, out);
    if (type == frame_type::kKry) {
        out.Field("Kry sub-frames");
        // Each sub-frame writes three bytes per slot, followed by that sub-frame's address. The
        // map mode byte follows all sub-frames.
        for (int g = 0; g < CFrame::kKrySubFrames; ++g) {
            for (const KrySlot& slot : frame.m_krySlots[static_cast<size_t>(g)]) {
                out.Byte(slot.m_mode);
                out.Byte(slot.m_cardType);
                out.Byte(slot.m_third);
            }
            out.Byte(frame.m_subFrameAddresses[static_cast<size_t>(g)]);
        }
        out.Byte(frame.m_kryMapMode);
    }
    AppendPartNumber(frame, out);
}

} // namespace compile
