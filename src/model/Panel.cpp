/*
 * Loads and stores a panel record and works out where its key legends fall on a printed sheet.
 * SerializeRecord handles the address and identity fields, then uses the E-panel block for types
 * that EPanelClassForType recognises and the classic layout otherwise. On load of a classic type
 * through Serialize, it may offer conversion to an E-panel. In the classic layout, the fields
 * present depend on the document's format version, and key records beyond the model's slots are
 * read and dropped. Other methods edit the panel while its address is released, remap source and
 * destination references, check LCD legend capacity and build a 12-byte block header.
 */
#include "model/Panel.h"

#include <algorithm>
#include <cstdio>

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/FrameTypes.h"
#include "model/PanelTypes.h"
#include "model/RecordContext.h"
#include "model/RecordHelpers.h"
#include "model/epanel/EPanelBlock.h"

using namespace fw;

namespace model {

namespace {

// Text lists of a panel are short; a stored count beyond this is read and dropped.
constexpr size_t kMaxPanelTextLines = 1024;

// An exact, case-sensitive match of the model name against the listed names.
bool IsOneOf(const std::string& model, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (model == n) return true;
    return false;
}

} // namespace

// Every per-key vector is sized to kKeySlots, so any index below kKeySlots that the serializer and
// the layout code use is valid.
CPanel::CPanel()
    : keyType(kKeySlots, 0), keyValue(kKeySlots, 0), keyText(kKeySlots), keyValue2(kKeySlots, 0), keyLegend(kKeySlots),
      keyLegendCustom(kKeySlots, 0)
{
}

// These are the classic types that OfferConversion asks to convert. Any other type gets only an
// information message, or no message for Drevis-MCS.
bool CPanel::CanConvertToEPanel(int type)
{
    switch (type) {
    case panel_type::kJastel:
    case panel_type::kJastelA:
    case panel_type::kCalvit:
    case panel_type::kKemrow:
    case panel_type::kOlbrin:
    case panel_type::kMorvel:
    case panel_type::kTevrin:
    case panel_type::kTevrinA:
    case panel_type::kNestra:
    case panel_type::kIvrel:
    case panel_type::kTamsel:
    case panel_type::kElbric:
    case panel_type::kFennow:
    case panel_type::kHollin:
        return true;
    default:
        return false;
    }
}

// Copies every field except optionLines, which this panel keeps. They are moved aside, the
// assignment overwrites everything, and then they are moved back.
void CPanel::CopyFrom(const CPanel& other)
{
    if (this == &other) return;
    std::vector<std::string> keep = std::move(optionLines);
    *this = other;
    optionLines = std::move(keep);
}

// The stand-alone panel record: when it is loaded with a classic type, the conversion prompt may
// follow.
void CPanel::Serialize(fw::Archive& ar)
{
    SerializeRecord(ar, true);
}

// A frame's local panel uses the same layout but never offers conversion.
void CPanel::SerializeLocalPanel(fw::Archive& ar)
{
    SerializeRecord(ar, false);
}

void CPanel::SerializeRecord(fw::Archive& ar, bool offerConversion)
{
    const int v = ar.Context().formatVersion;
    if (ar.IsStoring()) {
        // An out-of-range frame use is reset to 0 together with the type code, which changes the
        // object as well as the stream.
        if (frameUse < 0 || frameUse > frame_type::kLast) frameUse = typeCode = 0;
        // An address of -1 casts to 65535, the no-address marker that the loader turns back into
        // -1.
        ar.WriteWord(static_cast<uint16_t>(address));
    } else {
        // A panel without an address is stored as 65535; it must come back without one.
        const int stored = ar.ReadWord();
        address = stored == 0xFFFF ? -1 : stored;
    }
    model::records::Text(ar, name);
    model::records::Text(ar, description);
    model::records::Text(ar, model);
    model::records::Text(ar, statusText);
    model::records::Word(ar, frameUse);
    model::records::Word(ar, typeCode);
    // On load, an out-of-range frame use clears only the type code, so the type tests below see
    // type 0.
    if (ar.IsLoading() && (frameUse < 0 || frameUse > frame_type::kLast)) typeCode = 0;

    EPanelClass cls{};
    // A type with an E-panel class takes the E block, which ends the record. Every other type uses
    // the classic layout.
    if (EPanelClassForType(typeCode, cls)) {
        const bool lateClass = cls == EPanelClass::Lcd || cls == EPanelClass::IvrelE;
        // Files before version 29 had no E block for these types: they carry the classic layout, which a
        // reader of that version expects, so such a file stays loadable.
        const int gate = ar.IsLoading() ? model::records::EPanelVersion(ar) : v;
        // The gate is the E-panel version when loading and the document's format version when
        // storing. For example, storing an Lcd panel at version 28 writes it in classic form.
        if (!lateClass || gate >= 29) {
            SerializeEPanelBlock(*this, ar, cls);
            return;
        }
        // oldEForm marks a late-class panel that was read from the classic layout.
        if (ar.IsLoading()) oldEForm = 1;
        SerializeClassic(ar);
        return;
    }
    SerializeClassic(ar);
    // Only the stand-alone record, on load, with a classic type, may trigger the conversion
    // prompt.
    if (offerConversion && ar.IsLoading() && panel_type::IsClassic(typeCode)) OfferConversion(ar);
}

void CPanel::SerializeClassic(fw::Archive& ar)
{
    using model::records::Word;
    const int v = ar.Context().formatVersion;
    const bool storing = ar.IsStoring();

    // Joystick and serial settings.
    Word(ar, joystickMode);
    if (storing) {
        // Levels are stored one less than their count, with 0 kept as 0. For example, 3 levels
        // store 2 and read back as 3, while 0 stores 0 and reads back as 1.
        ar.WriteWord(static_cast<uint16_t>(joystickLevels == 0 ? 0 : joystickLevels - 1));
    } else {
        joystickLevels = ar.ReadWord() + 1;
    }
    Word(ar, joystickDestination);
    for (int& s : joystickSources)
        Word(ar, s);
    Word(ar, computerInterface);
    Word(ar, protocol);
    Word(ar, baudRate);
    Word(ar, stopBits);
    Word(ar, dataBits);
    Word(ar, parity);
    if (!storing && baudRate > 7) baudRate = 7;

    if (storing) {
        // Packs showBreakaway into the low byte and the route status flags into bits 8 to 11, with
        // bit 15 marking the packed form. For example, breakaway 1 with flags 5 writes 0x8501.
        ar.WriteWord(static_cast<uint16_t>((showBreakaway & 0xFF) | ((routeStatusFlags & 0x0F) << 8) | 0x8000));
    } else {
        const int w = ar.ReadWord();
        showBreakaway = w & 0xFF;
        // A word without bit 15 carries no flags, so all four are set (15).
        routeStatusFlags = (w & 0x8000) ? (w >> 8) & 0x0F : 15;
        // Files up to version 9 for the Jastel and Lurrin models get breakaway shown and all flags
        // set, whatever the word held.
        if (v <= 9 && (model == "Jastel" || model == "Lurrin")) {
            showBreakaway = 1;
            routeStatusFlags = 15;
        }
    }

    for (int& d : systemDataBytes)
        Word(ar, d);
    // For files up to version 9, the system data bytes read are replaced by the defaults.
    if (!storing && v <= 9) systemDataBytes = kDefaultSystemDataBytes;

    Word(ar, panelWord);
    for (size_t i = 0; i < 8; ++i) {
        Word(ar, subpanelLevels[i]);
        Word(ar, subpanelDestination[i]);
    }
    Word(ar, keyCount);
    // The pages walk keyCount keys over the key slots.
    if (!storing && keyCount > kKeySlots) keyCount = kKeySlots;

    // Keys: how many records the stream carries and how many the model's layout of this version allows.
    int stored = 512;
    if (v >= 20) {
        if (storing) {
            stored = 0;
            // Storing writes records only up to the last slot that holds anything. For example, if
            // slot 9 is the last non-empty slot, 10 records are written.
            for (int k = kKeySlots - 1; k >= 0; --k) {
                const auto i = static_cast<size_t>(k);
                if (keyType[i] != 0 || keyValue[i] != 0 || keyValue2[i] != 0 || !keyText[i].empty() ||
                    !keyLegend[i].empty()) {
                    stored = k + 1;
                    break;
                }
            }
            ar.WriteLong(stored);
        } else {
            // A stored count above the int range is clamped so that it stays positive.
            stored = static_cast<int>(std::min<uint32_t>(ar.ReadDword(), 0x7FFFFFFF));
        }
    }
    int limit = stored;
    // Versions up to 7 take at most 64 key records and versions up to 11 at most 256. Later
    // versions go beyond 256 only for frame use 29, or for 26 from version 21. For example, a
    // version-20 count of 400 with frame use 26 reads 256 records.
    if (v <= 7)
        limit = std::min(limit, 64);
    else if (v <= 11)
        limit = std::min(limit, 256);
    else if (!(frameUse == 29 || (v >= 21 && frameUse == 26)))
        limit = std::min(limit, 256);

    std::string scratchText, scratchLegend;
    for (int k = 0; k < limit; ++k) {
        // Records past the key slots are read and dropped so that the rest of the stream stays in step.
        const bool kept = k < kKeySlots;
        // A record that is not kept goes into locals and scratch strings, so no slot changes.
        const auto i = static_cast<size_t>(kept ? k : 0);
        int type = kept ? keyType[i] : 0, param = kept ? keyValue[i] : 0, value = kept ? keyValue2[i] : 0;
        std::string& text = kept ? keyText[i] : scratchText;
        std::string& legend = kept ? keyLegend[i] : scratchLegend;
        Word(ar, type);
        Word(ar, param);
        model::records::Text(ar, text);
        // From version 36 the second value is a word; older files hold it as a byte.
        if (v >= 36)
            Word(ar, value);
        else
            model::records::Byte(ar, value);
        model::records::Text(ar, legend);
        // Loaded integers are copied back into the slots; the strings were already read in place.
        if (kept && !storing) {
            keyType[i] = type;
            keyValue[i] = param;
            keyValue2[i] = value;
        }
    }
    // Slots beyond those read are cleared, so no key from before the load survives.
    if (!storing)
        for (int k = std::min(limit, kKeySlots); k < kKeySlots; ++k) {
            const auto i = static_cast<size_t>(k);
            keyType[i] = keyValue[i] = keyValue2[i] = 0;
            keyText[i].clear();
            keyLegend[i].clear();
        }

    for (size_t i = 0; i < 8; ++i) {
        Word(ar, previewLevels[i]);
        Word(ar, previewDestination[i]);
    }
    Word(ar, previewBus);
    Word(ar, destinationScrollMin);
    // On store, a scroll end that runs past the document's destination rows is brought onto the
    // last row before it is written.
    if (storing)
        destinationScrollMax =
            SavedStepEnd(destinationScrollMin, destinationScrollMax, model::records::DocumentDestinationCount(ar));
    Word(ar, destinationScrollMax);
    Word(ar, sourceScrollMin);
    if (storing)
        sourceScrollMax = SavedStepEnd(sourceScrollMin, sourceScrollMax, model::records::DocumentSourceCount(ar));
    Word(ar, sourceScrollMax);

    // Option lines exist from version 20. On load, a larger count still reads every line but keeps
    // only the first 1024.
    if (v >= 20) {
        if (storing) {
            ar.WriteLong(static_cast<int32_t>(optionLines.size()));
            for (const std::string& line : optionLines)
                ar.WriteString(line);
        } else {
            optionLines.clear();
            const uint32_t count = ar.ReadDword();
            for (uint32_t i = 0; i < count; ++i) {
                std::string line = ar.ReadString();
                if (optionLines.size() < kMaxPanelTextLines) optionLines.push_back(std::move(line));
            }
        }
    }
    // The LCD mode data is present from version 21, and the IP address and Ethernet flag from
    // version 27.
    if (v >= 21) {
        model::records::Long(ar, hasLcdModes);
        model::records::Text(ar, lcdModeText);
    }
    if (v >= 27) {
        model::records::Text(ar, ipAddress);
        model::records::Byte(ar, useEthernet);
    }
}

// Asks whether to convert a loaded classic panel. On Yes, it runs the document's load converter
// and replaces this panel with the result through CopyFrom, so the option lines are kept.
void CPanel::OfferConversion(fw::Archive& ar)
{
    char text[512];
    if (CanConvertToEPanel(typeCode)) {
        std::snprintf(text, sizeof text,
                      "The setup for %s at Hemlin Address %02X is not supported by this system type. Convert?",
                      model.c_str(), static_cast<unsigned>(address));
        if (ar.GetPrompter().Ask(text, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return;
        // Without a converter for this load the panel stays as it is, as after No.
        const CDaventorDoc* doc = model::records::Document(ar);
        if (!doc || !doc->GetLoadPanelConverter()) return;
        CPanel converted;
        if (doc->GetLoadPanelConverter()(*this, converted, doc))
            CopyFrom(converted);
        else
            ar.GetPrompter().Ask("Cannot import panel type with automatic conversion", fw::Buttons::Ok, fw::Icon::None);
    } else if (model != "Drevis-MCS") {
        std::snprintf(text, sizeof text, "The %s at Hemlin Address %02X cannot be converted to an E-Panel",
                      model.c_str(), static_cast<unsigned>(address));
        ar.GetPrompter().Ask(text, fw::Buttons::Ok, fw::Icon::Information);
    }
}

// For example, first 0 and last 99 with 64 rows gives 63. With rows at 0, or with first at or past
// the end, last comes back unchanged.
int SavedStepEnd(int first, int last, int rows)
{
    // The stored range is read back as it is: only an end running past the table's end is brought onto its last row.
    if (rows > 0 && first < rows && last >= rows) return rows - 1;
    return last;
}

int CPanel::Edit(CDaventorDoc* doc, const PanelEditor& edit)
{
    // Without an editor, no address is released and 0 is returned.
    if (!edit) return 0;
    // The sheet must accept the panel's own address, so it is free while the sheet runs; afterwards the
    // address the panel ends with is claimed again, whatever way the sheet ended.
    const int oldAddress = address;
    if (doc) doc->ReleaseDeviceAddress(oldAddress);
    const int code = edit(*this, doc);
    // A code of 0 restores the old address; any other code keeps the address the sheet left.
    if (code == 0) address = oldAddress;
    if (doc) doc->ClaimDeviceAddress(address);
    return code;
}

// Rewrites the source or destination indexes held by the joystick and subpanel settings through
// map. An index below oldCount becomes map[index], or defaultValue where the map holds -1, and
// other indexes stay. For example, with map {2, -1, 0} and default 5, source 1 becomes 5.
void CPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int /*newCount*/, bool /*removeFlag*/,
                       int defaultValue)
{
    auto remap = [&](int& value) {
        if (value >= 0 && value < oldCount && static_cast<size_t>(value) < map.size()) {
            const int mapped = map[static_cast<size_t>(value)];
            value = mapped == -1 ? defaultValue : mapped;
        }
    };
    // Joystick references are remapped only for modes below 3.
    if (joystickMode < 3) {
        if (isSource)
            for (int& s : joystickSources)
                remap(s);
        else
            remap(joystickDestination);
    }
    // Subpanel destinations follow destination remaps only.
    if (!isSource)
        for (int& d : subpanelDestination)
            remap(d);
}

// Moves the print position x, y past this panel's legend sheet without drawing anything. Cells are
// sized in 300-dpi units scaled to the device. Keys fill each row up to the page's right edge, and
// each row moves y down by the cell height plus two lines. E-key types use the E layout, and
// unknown models leave x and y unchanged.
void CPanel::AdvanceLegendPosition(int dpiX, int dpiY, int lineHeight, int pageLeft, int pageRight, int& x,
                                   int& y) const
{
    if (panel_type::IsKeyE(typeCode)) {
        AdvanceELegendPosition(dpiX, dpiY, lineHeight, pageLeft, pageRight, x, y, nullptr);
        return;
    }
    int cellW = 0, cellH = 0, indent = 0;
    if (IsOneOf(model, {"Jastel", "Lurrin", "Nestra", "Pelwin", "Rendal", "Sorvin", "Tevrin", "JastelA", "LurrinA"})) {
        cellW = cellH = 175;
    } else if (IsOneOf(model, {"Kemrow", "Dorrin", "Morvel", "Olbrin", "Ivrel", "IvrelE"})) {
        cellW = cellH = 152;
    } else if (model == "CalvitA") {
        cellW = 236;
        cellH = 134;
        indent = 36;
    } else if (model == "Brenik" || model == "BrenikA") {
        cellW = 203;
        cellH = 134;
    } else {
        return;
    }
    // For example, a 175 cell at 600 dpi becomes 350 device units.
    cellW = cellW * dpiX / 300;
    cellH = cellH * dpiY / 300;
    indent = indent * dpiX / 300;
    const bool brenik = model == "Brenik" || model == "BrenikA";
    const int h = lineHeight;

    y += 4 * h;
    x += cellW;
    int k = 0;
    bool firstRow = true;
    while (k < keyCount) {
        // CalvitA and Brenik (but not BrenikA) shift their first row by the indent, which is 0 for
        // Brenik.
        if (firstRow && (model == "CalvitA" || model == "Brenik")) x += indent;
        firstRow = false;
        int placed = 0;
        // A cell wider than the page still takes one key per row, so the layout always ends.
        while (k < keyCount && (placed == 0 || x < pageRight - cellW)) {
            // The Brenik models stop after 20 keys and add a 37-unit gap before the 17th key.
            if (brenik && k == 20) {
                k = keyCount;
                break;
            }
            if (brenik && k == 16) x += 37;
            x += cellW;
            ++k;
            ++placed;
        }
        y += 2 * h + cellH;
        x = pageLeft + cellW;
    }
}

// Gives the cell edge in 300-dpi units: 175 for the three large E types, 152 for the other E-key
// types, and 0 otherwise, which makes the E layout do nothing.
int CPanel::ELegendCellSize(int type)
{
    if (type == panel_type::kTevrinE || type == panel_type::kJastelE || type == panel_type::kNestraE) return 175;
    return panel_type::IsKeyE(type) ? 152 : 0;
}

// The same walk for E-key panels. It clamps keyCount to the slots, reports each key's cell
// position to place when place is given, and leaves x at the start of a fresh row.
void CPanel::AdvanceELegendPosition(int dpiX, int dpiY, int lineHeight, int pageLeft, int pageRight, int& x, int& y,
                                    const std::function<void(int key, int cellX, int cellY)>& place) const
{
    const int cell = ELegendCellSize(typeCode);
    if (cell == 0) return;
    const int w = cell * dpiX / 300, h = cell * dpiY / 300;
    y += 4 * lineHeight;
    const int keys = std::clamp(keyCount, 0, kKeySlots);
    int k = 0;
    x += w;
    for (bool firstRow = true; k < keys; firstRow = false) {
        int placed = 0;
        // A row ends when the next cell would start at or beyond pageRight - w.
        for (; k < keys && x < pageRight - w; ++k, ++placed) {
            if (place) place(k, x, y);
            x += w;
        }
        // A page too narrow for one cell from its left edge would never take the rest: the sheet ends there.
        if (placed == 0 && !firstRow) break;
        y += 2 * lineHeight + h;
        x = pageLeft + w;
    }
    x = pageLeft + w;
}

// For LCD models on generations below 8, counts the legend pages and the extra overridden legends
// against the model's room. When they reach the room, it asks whether to rectify and returns 1
// only on Yes. Other models return 1 without asking, and generation 8 and later return 0.
int CPanel::CheckLcdLegendLimit(double generation) const
{
    if (generation >= 8.0) return 0;
    int scanned = 0, room = 0, base = 0;
    if (model == "Tamsel" || model == "TamselE") {
        scanned = 256;
        room = 60;
        base = 16;
    } else if (IsOneOf(model, {"Elbric-48", "HollinE", "FennowE"})) {
        scanned = 512;
        room = 120;
        base = 48;
    } else if (IsOneOf(model, {"Garrik", "Elbric-32", "Elbric-24"})) {
        scanned = 512;
        room = 120;
        base = 32;
    } else {
        return 1;
    }
    int ones = 0, twos = 0;
    for (size_t i = 0; i < 48; ++i) {
        if (keyValue2[i] == 1)
            ++ones;
        else if (keyValue2[i] == 2)
            ++twos;
    }
    int kind1 = 16, kind2 = 0;
    // Keys of value 1 and 2 among the first 48 split the scanned pages. For example, Tamsel with
    // four value-1 keys and none of value 2 gets (256 - 16) / 4 + 1 = 61 type-14 pages.
    if (twos == 0 && ones > 0) kind1 = (scanned - base) / ones + 1;
    if (twos > 0) {
        if (ones > 0) kind1 = ((scanned - base) / 2) / ones + 1;
        kind2 = ((scanned - base) / 2) / twos + 1;
    }

    // Returns the first key of the given type and page that has a legend; that key counts as the
    // page's legend holder.
    auto findHolder = [&](int type, int page) {
        for (int k = 0; k < scanned; ++k) {
            const auto i = static_cast<size_t>(k);
            if (keyType[i] == type && keyValue[i] == page && !keyLegend[i].empty()) return k;
        }
        return -1;
    };
    int used = 0;
    std::vector<int> holder1(static_cast<size_t>(kind1), -1), holder2(static_cast<size_t>(kind2), -1);
    // Each page adds one to used, up to room, whether or not it has a holder.
    for (int p = 0; p < kind1 && used < room; ++p, ++used)
        holder1[static_cast<size_t>(p)] = findHolder(14, p);
    for (int p = 0; p < kind2 && used < room; ++p, ++used)
        holder2[static_cast<size_t>(p)] = findHolder(9, p);

    for (int k = 0; k < scanned; ++k) {
        const auto i = static_cast<size_t>(k);
        if (keyLegend[i].empty()) continue;
        const std::vector<int>* holders = keyType[i] == 14 ? &holder1 : keyType[i] == 9 ? &holder2 : nullptr;
        if (holders && keyValue[i] >= 0 && static_cast<size_t>(keyValue[i]) < holders->size()) {
            const int h = (*holders)[static_cast<size_t>(keyValue[i])];
            // A legend equal to its page holder's legend, including the holder itself, costs
            // nothing more; every other legend adds one.
            if (h >= 0 && keyLegend[static_cast<size_t>(h)] == keyLegend[i]) continue;
        }
        ++used;
    }
    // For example, room 60 with used 63 reports 4 too many.
    if (used < room) return 0;
    char text[256];
    std::snprintf(text, sizeof text,
                  "LCD panel out of resources\nThere are %d too many overriden legends used\nDo you want to rectify?",
                  used - room + 1);
    return fw::MessageBox(text, fw::Buttons::YesNo, fw::Icon::Warning) == fw::Answer::Yes ? 1 : 0;
}

// Fills the 12-byte header of a panel block: frame use and type in bytes 0 and 1, the length
// big-endian in bytes 2 to 5, and the panel's IP address in bytes 6 to 9. Byte 10 holds the flag
// combined with the Ethernet bit and byte 11 is 0. Returns 12, or -1 for a null or shorter buffer.
int CPanel::WriteBlockHeader(uint8_t* buffer, int capacity, uint32_t length, int flag) const
{
    if (!buffer || capacity < 12) return -1;
    std::array<uint8_t, 4> ip{};
    model::records::TextToIpBytes(ipAddress, ip);
    buffer[0] = static_cast<uint8_t>(frameUse);
    buffer[1] = static_cast<uint8_t>(typeCode);
    // For example, length 0x00012345 writes 00 01 23 45.
    buffer[2] = static_cast<uint8_t>(length >> 24);
    buffer[3] = static_cast<uint8_t>(length >> 16);
    buffer[4] = static_cast<uint8_t>(length >> 8);
    buffer[5] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < 4; ++i)
        buffer[6 + i] = ip[i];
    // Only the low byte of flag is kept, and bit 0 is also set whenever Ethernet is on.
    buffer[10] = static_cast<uint8_t>((flag & 0xFF) | (useEthernet != 0 ? 1 : 0));
    buffer[11] = 0;
    return 12;
}

// Group 0 gives the key index itself. Otherwise the result is area + groupSize * (group - 1) + the
// number of earlier keys with the same value. For example, value 1, group 2, size 16 and three
// earlier matches give 128 + 16 + 3 = 147.
int CPanel::GetToskKeyPosition(int keyIndex, int group, int groupSize, int keyValueOfKey) const
{
    if (group == 0) return keyIndex;
    int k = 0;
    // Earlier keys are counted only when keyIndex is below keyCount; otherwise k stays 0.
    if (keyIndex < keyCount)
        for (int i = 0; i < keyIndex && i < kKeySlots; ++i)
            if (keyValue2[static_cast<size_t>(i)] == keyValueOfKey) ++k;
    // Secondary-menu copies live from slot 1840 on, where the E-series pages and writers keep them.
    const int area = keyValueOfKey == 2 ? 1840 : 128;
    return area + groupSize * (group - 1) + k;
}

} // namespace model
