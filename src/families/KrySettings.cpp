/*
 * Backs the Kry frame settings page. It holds the names and value texts of setting types 0 to 40,
 * the kinds of exception the advanced list offers, the timing-offset presets, an IP address check,
 * and CKryPageModel. That model reads the frame's "Defaults" entries in m_audioExceptions and its
 * option lines into page values. It writes them back either wholesale (Store) or only where a
 * value differs from the snapshot Load took (StoreChanges, HasChanges), so Load must run first.
 * The page edits one of four timing planes at a time through reference, format, switchPoint and
 * manualOffset, and SaveShownPlane copies those back before planes is read.
 */
#include "families/KrySettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "families/KryTosk.h"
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

// Indexed by setting type, 0 to 40, so a type's name and its stored number stay in step.
const char* const kTypeNames[kKrySettingTypes] = {
    "Redundant Control",
    "Redundant Crosspoints",
    "PSU Bricks",
    "Monitor Card",
    "Timing Plane 1 Reference",
    "Timing Plane 1 Format",
    "Timing Plane 1 Switch Point",
    "Timing Plane 1 Offset",
    "Timing Plane 2 Reference",
    "Timing Plane 2 Format",
    "Timing Plane 2 Switch Point",
    "Timing Plane 2 Offset",
    "Timing Plane 3 Reference",
    "Timing Plane 3 Format",
    "Timing Plane 3 Switch Point",
    "Timing Plane 3 Offset",
    "Timing Plane 4 Reference",
    "Timing Plane 4 Format",
    "Timing Plane 4 Switch Point",
    "Timing Plane 4 Offset",
    "Timing Plane",
    "Input Equalisation",
    "Output Reclocking",
    "Auto Reclocker Bypass",
    "Disable 177 Mode",
    "Force Output Standard",
    "Output Slew Rate",
    "Force Fixed Output Timing Plane",
    "Force Fixed Output Reclocking",
    "Force Fixed Output Auto Bypass",
    "Force Fixed Output Disable 177",
    "Force Fixed Output Standard",
    "Force Fixed Output Slew Rate",
    "Enable High Drive",
    "Monitor Card Type",
    "Frame Monitor Outputs",
    "Input CROLT DA EQ Gain",
    "Monitoring Take Options",
    "Enable EX2 Redundancy Mode",
    "IO Card Validation On Take",
    "IP Addr Frame Type",
};

// Indexed by the stored force-output-standard value, 0 to 6.
const char* const kOutputStandards[7] = {"Off", "143", "177", "270", "360", "540", "1485"};

// The page's own option lines, by the key each begins with.
const char* const kPageKeys[] = {"GorseDevice", "TallyMode=",        "ForceIPConfig=", "BaseIPAddress=",
                                 "SubnetMask=", "BroadcastAddress=", "GatewayAddress="};

// Address text is cut to 15 characters, the length of the longest dotted IPv4 address.
constexpr size_t kAddressLength = 15;

// The value of a stored "Key=value\n" line: the text after its first "=", without the line end that the page
// itself writes (an older file may hold it, and a value must never carry it into an address field or a file).
std::string LineValue(const std::string& line, size_t limit)
{
    const size_t eq = line.find('=');
    // A line with no "=" gives an empty value.
    if (eq == std::string::npos) return {};
    std::string value = line.substr(eq + 1);
    const size_t end = value.find_first_of("\r\n");
    if (end != std::string::npos) value.resize(end);
    if (value.size() > limit) value.resize(limit);
    return value;
}

CAddaConfig Entry(int type, int value)
{
    CAddaConfig e;
    e.m_type = type;
    // The value is kept to 16 bits; for example, -1 is stored as 65535.
    e.m_value = value & 0xFFFF;
    // The Defaults name is what Load and StoreChanges use to tell page settings from user
    // exceptions.
    e.m_name = kKryDefaultsName;
    return e;
}

// The page's "Defaults" settings as (type, value) pairs in the order the page stores them.
std::vector<std::pair<int, int>> DefaultValues(const KryPageValues& v, int ipFrameType)
{
    // Types come in the order 0, 1, 2, 3, 34, then 4 to 19, 20 to 26, and 40, which makes 29
    // pairs. HasChanges and StoreChanges compare two such lists position by position, so this
    // order must not depend on the values.
    std::vector<std::pair<int, int>> values = {
        {0, v.redundantControl}, {1, v.redundantXpts}, {2, v.psuBricks}, {3, v.monitorCard}, {34, v.monitorCardType}};
    for (int plane = 0; plane < 4; ++plane) {
        const KryTimingPlane& p = v.planes[U(plane)];
        const int fields[4] = {p.reference, p.format, p.switchPoint, p.offset};
        for (int k = 0; k < 4; ++k)
            values.emplace_back(4 + 4 * plane + k, fields[k]);
    }
    const int rest[7] = {v.defaultTimingPlane, v.inputEqualisation, v.outputReclocking, v.autoBypass,
                         v.disable177,         v.forceOutputStd,    v.outputSlewRate};
    for (int k = 0; k < 7; ++k)
        values.emplace_back(20 + k, rest[k]);
    values.emplace_back(40, ipFrameType);
    return values;
}

// Takes out every line holding one of the keys and puts the new lines where the first of them was, or at the end.
void ReplaceLines(std::vector<std::string>& lines, std::initializer_list<const char*> keys,
                  const std::vector<std::string>& replacement)
{
    size_t at = lines.size();
    // Walking backwards lets each erase leave the unvisited indices unshifted, and leaves at on
    // the lowest matching index.
    for (size_t i = lines.size(); i-- > 0;) {
        bool matches = false;
        for (const char* key : keys)
            matches = matches || lines[i].find(key) != std::string::npos;
        if (!matches) continue;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        at = i;
    }
    if (at > lines.size()) at = lines.size();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(), replacement.end());
}

} // namespace

std::string KrySettingTypeName(int type)
{
    // A type outside 0 to 40 is named "Unknown".
    return type >= 0 && type < kKrySettingTypes ? kTypeNames[type] : "Unknown";
}

std::string KrySettingValueText(int type, int value)
{
    switch (type) {
    case 20:
        // The timing plane is stored 0-based and shown 1-based, so 0 reads "1".
        return std::to_string(value + 1);
    case 21:
    case 22:
    case 23:
    case 24:
        // For types 21 to 24, any nonzero value reads "On".
        return value == 0 ? "Off" : "On";
    case 25:
        return value >= 0 && value <= 6 ? kOutputStandards[value] : "Unknown";
    case 26:
        return value == 0 ? "HD" : "SD";
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
        // For types 27 to 33, only exactly 1 reads "On".
        return value == 1 ? "On" : "Off";
    case 36:
        return value == 0 ? "Brasko CROLT O/E Converter" : "Breakout Panel";
    case 37:
        return value == 0 ? "Last Take Wins" : "First Take Wins";
    case 38:
        return value == 1 ? "True" : "False";
    case 39:
        return value == 1 ? "Enable" : "Disable";
    case 40:
        // Values outside 0 to 2 fall through to the hex text below.
        if (value >= 0 && value <= 2) return value == 0 ? "KRY26" : (value == 1 ? "KRY16" : "KRY10");
        break;
    default:
        break;
    }
    char text[32];
    // Types 0 to 19, 34 and 35, and unlisted values of type 40, all end here. The text carries the
    // type number, not the value; for example, type 40 with value 5 gives "UNKNOWN(0x28)".
    std::snprintf(text, sizeof text, "UNKNOWN(0x%x)", static_cast<unsigned>(type));
    return text;
}

std::string KryRangeText(const std::vector<CRange>& ranges)
{
    // An empty range list reads "N/A".
    if (ranges.empty()) return "N/A";
    std::string text;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) text += ", ";
        const CRange& r = ranges[i];
        // A range with equal ends shows one number, and a 0-0 range adds nothing after its
        // separator. For example, {1,576} and {0,0} give "1-576, ".
        if (r.m_first != r.m_second)
            text += std::to_string(r.m_first) + "-" + std::to_string(r.m_second);
        else if (r.m_first != 0)
            text += std::to_string(r.m_first);
    }
    return text;
}

KryExceptionKind KryExceptionKindOf(int type)
{
    // Each kind lists its value names in index order, plus two flags for whether the type takes
    // input and output ranges. Types 34, 35 and 40 have no fixed names, and any other type gets a
    // default kind.
    const std::vector<std::string> offOn = {"Off", "On"};
    switch (type) {
    case 20:
        return {{"1", "2", "3", "4"}, true, true};
    case 21:
        return {offOn, true, false};
    case 22:
    case 23:
    case 24:
        return {offOn, true, true};
    case 25:
        return {{"Off", "143", "177", "270", "360", "540", "1485"}, true, true};
    case 26:
        return {{"HD", "SD"}, true, true};
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
        return {offOn, false, true};
    case 34:
    case 35:
    case 40:
        return {{}, true, true};
    case 36:
        return {{"Brasko CROLT O/E Converter", "Breakout Panel"}, true, false};
    case 37:
        return {{"Last Take Wins", "First Take Wins"}, false, false};
    case 38:
        return {{"False", "True"}, false, false};
    case 39:
        return {{"Disable", "Enable"}, false, false};
    default:
        return {};
    }
}

bool IsKryPageOptionLine(const std::string& line)
{
    // A line counts as the page's own if any key appears anywhere in it.
    for (const char* key : kPageKeys)
        if (line.find(key) != std::string::npos) return true;
    return false;
}

namespace {
struct Preset
{
    int offset;
    int reference;
    bool warns;
};
// By offset choice 1..11 ("625" .. "1080p 60Hz").
const Preset kPresets[12] = {{0, 0, false},   {352, 0, false}, {413, 1, false}, {227, 0, false},
                             {192, 1, false}, {172, 0, false}, {145, 1, false}, {144, 0, true},
                             {193, 0, true},  {112, 0, false}, {96, 1, false},  {97, 0, true}};
// These two choices also force the switch point to 0 in ApplyOffsetChoice.
constexpr int kChoice720p50 = 5;
constexpr int kChoice720p5994 = 6;
} // namespace

int KryOffsetChoiceFor(int offset)
{
    // The first preset whose offset matches wins. For example, 172 gives choice 5, and an offset
    // no preset uses gives 0.
    for (int c = 1; c < 12; ++c)
        if (kPresets[c].offset == offset) return c;
    return 0;
}

KryOffsetPreset KryOffsetPresetFor(int choice)
{
    // An out-of-range choice gives a zero preset without a warning.
    if (choice < 1 || choice > 11) return {0, 0, false};
    return {kPresets[choice].offset, kPresets[choice].reference, kPresets[choice].warns};
}

bool IsValidKryIpAddress(const std::string& text)
{
    int parts[4] = {};
    int count = 0;
    size_t i = 0;
    while (count < 4) {
        size_t digits = 0;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        parts[count++] = value;
        if (count < 4) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
    }
    if (i != text.size()) return false;
    return !(parts[0] == 255 && parts[1] == 255 && parts[2] == 255 && parts[3] == 255);
}

void CKryPageModel::FillFrameDefaults(CFrame& frame)
{
    // Defaults are added only to a frame whose list is empty, so a frame that already has entries
    // is left unchanged.
    if (!frame.m_audioExceptions.empty()) return;
    static const int kDefaults[30][2] = {{0, 1},  {1, 1},    {2, 3},  {3, 1},  {34, 0}, {35, 4},   {4, 0},  {5, 0},
                                         {6, 0},  {7, 352},  {8, 0},  {9, 1},  {10, 0}, {11, 172}, {12, 1}, {13, 0},
                                         {14, 0}, {15, 413}, {16, 1}, {17, 1}, {18, 0}, {19, 145}, {20, 0}, {21, 1},
                                         {22, 1}, {23, 0},   {24, 1}, {25, 0}, {26, 0}, {40, 0}};
    for (const auto& d : kDefaults) {
        CAddaConfig e = Entry(d[0], d[1]);
        // Each default entry covers inputs and outputs 1 to 576.
        e.m_inputRanges.push_back(CRange{1, 576, {}});
        e.m_outputRanges.push_back(CRange{1, 576, {}});
        frame.m_audioExceptions.push_back(std::move(e));
    }
    frame.m_monitoringCard = 1;
    frame.m_monitoringOption = 0;
    frame.m_monitorOutputCount = 2;
    frame.m_monitorOutput = 0;
    frame.m_kryIpFrameType = 0;
    for (auto& block : frame.m_nodeAddresses)
        for (auto& node : block)
            node.fill(0);
}

void CKryPageModel::Load(CFrame& frame)
{
    useGorse = false;
    forceIp = false;
    const FrameOptionLines& lines = frame.m_optionLines;
    for (int i = 0; i < lines.count && i < kMaxFrameOptionLines; ++i) {
        const std::string& line = lines.lines[U(i)];
        // Gorse counts as on only when the line holds no '0' anywhere. "GorseDevice=1" is on,
        // while "GorseDevice=0" and "GorseDevice=10" are off.
        if (line.find("GorseDevice") != std::string::npos) useGorse = line.find('0') == std::string::npos;
        // Forced IP is only ever switched on here, by a line holding exactly "ForceIPConfig=1";
        // the flag was cleared above.
        if (line.find("ForceIPConfig=1") != std::string::npos) forceIp = true;
        if (line.find("BaseIPAddress=") != std::string::npos) baseIp = LineValue(line, kAddressLength);
        if (line.find("SubnetMask=") != std::string::npos) subnetMask = LineValue(line, kAddressLength);
        if (line.find("BroadcastAddress=") != std::string::npos) broadcastAddress = LineValue(line, kAddressLength);
        if (line.find("GatewayAddress=") != std::string::npos) gatewayAddress = LineValue(line, kAddressLength);
    }
    exceptions.clear();
    useAdvanced = false;
    for (const CAddaConfig& e : frame.m_audioExceptions) {
        // Any entry not named Defaults is a user exception, and one such entry turns the advanced
        // view on.
        if (e.m_name != kKryDefaultsName) {
            exceptions.push_back(e);
            useAdvanced = true;
            continue;
        }
        const int v = e.m_value;
        if (e.m_type >= 4 && e.m_type <= 19) {
            // The type is split back into plane and field. For example, type 15 is plane 2,
            // offset.
            KryTimingPlane& p = planes[U((e.m_type - 4) / 4)];
            int* field[4] = {&p.reference, &p.format, &p.switchPoint, &p.offset};
            *field[(e.m_type - 4) % 4] = v;
            continue;
        }
        switch (e.m_type) {
        case 0:
            redundantControl = v;
            break;
        case 1:
            redundantXpts = v;
            break;
        case 2:
            psuBricks = v;
            break;
        case 3:
            monitorCard = v;
            break;
        case 34:
            monitorCardType = v;
            break;
        case 20:
            defaultTimingPlane = v;
            break;
        case 21:
            inputEqualisation = v;
            break;
        case 22:
            outputReclocking = v;
            break;
        case 23:
            autoBypass = v;
            break;
        case 24:
            disable177 = v;
            break;
        case 25:
            forceOutputStd = v;
            break;
        case 26:
            outputSlewRate = v;
            break;
        case 40:
            // Unlike the other types, type 40 is written straight into the frame.
            frame.m_kryIpFrameType = v;
            break;
        default:
            break;
        }
    }
    ipFrameType = frame.m_kryIpFrameType;
    shownPlane = 0;
    const KryTimingPlane& first = planes[0];
    reference = first.reference;
    format = first.format;
    switchPoint = first.switchPoint;
    manualOffset = first.offset;
    // The save step only writes plane 0's own values back. If the offset matches a preset,
    // however, the preset's reference, and for choices 5 and 6 a zero switch point, replace plane
    // 0's values. Because the snapshot below is taken afterwards, that change does not count as a
    // user edit.
    SelectTimingPlane(0);
    ComputeMonitorOutputs(frame);
    // The snapshot copies only the KryPageValues part of this model; the IP frame type is kept
    // beside it.
    m_loaded = static_cast<const KryPageValues&>(*this);
    m_loadedIpFrameType = frame.m_kryIpFrameType;
}

void CKryPageModel::SaveShownPlane()
{
    // The & 3 keeps the index within the four planes.
    KryTimingPlane& p = planes[U(shownPlane & 3)];
    p.reference = reference;
    p.format = format;
    p.switchPoint = switchPoint;
    p.offset = manualOffset;
}

bool CKryPageModel::SelectTimingPlane(int plane)
{
    if (plane < 0 || plane > 3) return false;
    SaveShownPlane();
    shownPlane = plane;
    const KryTimingPlane& p = planes[U(plane)];
    reference = p.reference;
    format = p.format;
    switchPoint = p.switchPoint;
    manualOffset = p.offset;
    // The result is whether the matched preset warns. An offset that matches no preset gives
    // choice 0 and leaves the fields as loaded.
    return ApplyOffsetChoice(KryOffsetChoiceFor(manualOffset));
}

bool CKryPageModel::ApplyOffsetChoice(int choice)
{
    // A choice outside 0 to 11 becomes 0 (manual), which returns false and changes nothing.
    offsetChoice = choice < 0 || choice > 11 ? 0 : choice;
    if (offsetChoice == 0) return false;
    const KryOffsetPreset preset = KryOffsetPresetFor(offsetChoice);
    KryTimingPlane& p = planes[U(shownPlane & 3)];
    // A preset writes both the shown fields and the plane itself, so it survives a later
    // SaveShownPlane.
    manualOffset = p.offset = preset.offset;
    reference = p.reference = preset.reference;
    if (offsetChoice == kChoice720p50 || offsetChoice == kChoice720p5994) switchPoint = p.switchPoint = 0;
    return preset.warns60Hz;
}

void CKryPageModel::ComputeMonitorOutputs(const CFrame& frame)
{
    static const int kMonitorOutputs[3] = {4, 16, 2}; // KRY_RevBorC, KRY_4MON, KRY10
    const int m =
        monitorCard == 0 ? 0 : (monitorCardType >= 0 && monitorCardType < 3 ? kMonitorOutputs[monitorCardType] : 0);
    monitorOutputs = m;
    const int size = KryFrameOutputSize(frame);
    // Only an even number of monitor outputs is subtracted. For example, a frame size of 576 with
    // card type 0 leaves 572. When the frame has no size, the frame's maximum outputs minus 16 is
    // used instead.
    realOutputs = size > 0 ? size - 2 * (m / 2) : frame.GetMaxOutputs() - 16;
}

void CKryPageModel::ApplyMonitorCard(CFrame& frame)
{
    ComputeMonitorOutputs(frame);
    // The frame counts monitor outputs in pairs; for example, 16 is stored as 8.
    frame.m_monitorOutputCount = monitorOutputs / 2;
    frame.m_monitorOutput = realOutputs;
    frame.m_monitoringOption = monitorCardType;
    frame.m_monitoringCard = monitorCard;
}

void CKryPageModel::Store(CFrame& frame)
{
    // The shown plane is saved first so that edits to it reach the stored defaults.
    SaveShownPlane();
    ApplyMonitorCard(frame);

    // Only the page's own lines are replaced; lines that other editors or the engineer wrote stay.
    std::vector<std::string> page;
    // The tally and gateway lines are always written, the Gorse line only when it is on, and the
    // four forced-address lines only while forcing.
    if (useGorse) page.push_back("GorseDevice=1\n");
    page.push_back("TallyMode=27\n");
    if (forceIp) {
        page.push_back("ForceIPConfig=1\n");
        page.push_back("BaseIPAddress=" + baseIp + "\n");
        page.push_back("SubnetMask=" + subnetMask + "\n");
        page.push_back("BroadcastAddress=" + broadcastAddress + "\n");
    }
    page.push_back("GatewayAddress=" + gatewayAddress + "\n");
    FrameOptionLines kept;
    // Slots are reserved for the page's lines. Foreign lines beyond the remaining room are
    // dropped, and the page's lines always go after the kept ones.
    const size_t room = kMaxFrameOptionLines - page.size();
    for (int i = 0; i < frame.m_optionLines.count && i < kMaxFrameOptionLines; ++i) {
        const std::string& line = frame.m_optionLines.lines[U(i)];
        if (!IsKryPageOptionLine(line) && U(kept.count) < room) kept.lines[U(kept.count++)] = line;
    }
    for (const std::string& line : page)
        kept.lines[U(kept.count++)] = line;
    frame.m_optionLines = kept;

    std::vector<CAddaConfig>& list = frame.m_audioExceptions;
    // The list is rebuilt with the page defaults first, in DefaultValues order, and then the user
    // exceptions. Entries made by Entry carry no ranges, unlike those FillFrameDefaults adds.
    list.clear();
    for (const auto& [type, value] : DefaultValues(*this, frame.m_kryIpFrameType))
        list.push_back(Entry(type, value));
    ipFrameType = frame.m_kryIpFrameType;
    for (const CAddaConfig& e : exceptions)
        list.push_back(e);
}

bool CKryPageModel::MonitorChanged() const
{
    // Only the card and its type count; the derived output numbers follow from them.
    return monitorCard != m_loaded.monitorCard || monitorCardType != m_loaded.monitorCardType;
}

bool CKryPageModel::ForcedIpChanged() const
{
    const KryPageValues& was = m_loaded;
    // The addresses are compared only while forcing is on, so editing them with forcing off is not
    // a change.
    return forceIp != was.forceIp || (forceIp && (baseIp != was.baseIp || subnetMask != was.subnetMask ||
                                                  broadcastAddress != was.broadcastAddress));
}

bool CKryPageModel::HasChanges(const CFrame& frame)
{
    // Saving the shown plane here is why HasChanges is not const: the comparison must include
    // edits to the plane on view.
    SaveShownPlane();
    const KryPageValues& was = m_loaded;
    return MonitorChanged() ||
           DefaultValues(*this, frame.m_kryIpFrameType) != DefaultValues(was, m_loadedIpFrameType) ||
           exceptions != was.exceptions || useGorse != was.useGorse || ForcedIpChanged() ||
           gatewayAddress != was.gatewayAddress;
}

void CKryPageModel::StoreChanges(CFrame& frame)
{
    SaveShownPlane();
    const KryPageValues& was = m_loaded;

    if (MonitorChanged()) ApplyMonitorCard(frame);

    // Each setting the user changed goes into the frame's "Defaults" entries of its type, where they are; the
    // rest of the list, ranges and entries the page does not show included, stays as stored.
    std::vector<CAddaConfig>& list = frame.m_audioExceptions;
    const auto now = DefaultValues(*this, frame.m_kryIpFrameType);
    const auto before = DefaultValues(was, m_loadedIpFrameType);
    for (size_t i = 0; i < now.size(); ++i) {
        // Pairs are matched by position, which holds because both lists come from DefaultValues.
        if (now[i].second == before[i].second) continue;
        const int type = now[i].first;
        bool found = false;
        size_t afterDefaults = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            // Every Defaults entry of the type is updated, duplicates included. afterDefaults ends
            // just past the last Defaults entry, so a missing type is inserted there, or at the
            // front when there are none.
            if (list[k].m_name != kKryDefaultsName) continue;
            afterDefaults = k + 1;
            if (list[k].m_type != type) continue;
            list[k].m_value = now[i].second & 0xFFFF;
            found = true;
        }
        if (!found) list.insert(list.begin() + static_cast<std::ptrdiff_t>(afterDefaults), Entry(type, now[i].second));
    }
    ipFrameType = frame.m_kryIpFrameType;
    if (exceptions != was.exceptions) {
        // Any change to the user exceptions replaces all of them, and they are appended after the
        // remaining entries.
        std::erase_if(list, [](const CAddaConfig& e) { return e.m_name != kKryDefaultsName; });
        list.insert(list.end(), exceptions.begin(), exceptions.end());
    }

    // Option lines: only the groups whose values the user changed are rewritten, in place of the lines they
    // replace; the tally mode line and any address line the frame never held are not added.
    std::vector<std::string> lines(frame.m_optionLines.lines.begin(),
                                   frame.m_optionLines.lines.begin() +
                                       std::clamp(frame.m_optionLines.count, 0, kMaxFrameOptionLines));
    if (useGorse != was.useGorse)
        ReplaceLines(lines, {"GorseDevice"},
                     useGorse ? std::vector<std::string>{"GorseDevice=1\n"} : std::vector<std::string>{});
    if (ForcedIpChanged()) {
        std::vector<std::string> forced;
        if (forceIp)
            forced = {"ForceIPConfig=1\n", "BaseIPAddress=" + baseIp + "\n", "SubnetMask=" + subnetMask + "\n",
                      "BroadcastAddress=" + broadcastAddress + "\n"};
        // Turning forcing off removes all four kinds of line.
        ReplaceLines(lines, {"ForceIPConfig=", "BaseIPAddress=", "SubnetMask=", "BroadcastAddress="}, forced);
    }
    if (gatewayAddress != was.gatewayAddress)
        ReplaceLines(lines, {"GatewayAddress="}, {"GatewayAddress=" + gatewayAddress + "\n"});
    FrameOptionLines kept;
    for (const std::string& line : lines)
        if (kept.count < kMaxFrameOptionLines) kept.lines[U(kept.count++)] = line;
    frame.m_optionLines = kept;
}

std::string CKryPageModel::CommitException(int row, int typeIndex, int valueIndex, bool inputOn, int inputFrom,
                                           int inputTo, bool outputOn, int outputFrom, int outputTo)
{
    // Equal bounds pass, so a single input or output is allowed.
    if (inputTo < inputFrom) return "The lower input range value must be less than upper.";
    if (outputTo < outputFrom) return "The lower output range value must be less than upper.";
    // Exception types are offered from 20 on, so index 0 to 20 becomes type 20 to 40.
    if (typeIndex < 0 || typeIndex > 20) return "Choose an exception type.";
    CAddaConfig e;
    e.m_type = typeIndex + 20;
    // A value index below 0 is stored as 65535.
    e.m_value = valueIndex < 0 ? 65535 : (valueIndex & 0xFFFF);
    const KryExceptionKind kind = KryExceptionKindOf(e.m_type);
    // A range is kept only when the type takes that side and the user enabled it; its bounds are
    // cut to 16 bits.
    if (kind.hasInput && inputOn) e.m_inputRanges.push_back(CRange{inputFrom & 0xFFFF, inputTo & 0xFFFF, {}});
    if (kind.hasOutput && outputOn) e.m_outputRanges.push_back(CRange{outputFrom & 0xFFFF, outputTo & 0xFFFF, {}});
    // A valid row is replaced; any other row, such as -1, appends a new exception.
    if (row >= 0 && U(row) < exceptions.size())
        exceptions[U(row)] = std::move(e);
    else
        exceptions.push_back(std::move(e));
    useAdvanced = true;
    return {};
}

void CKryPageModel::DeleteException(int row)
{
    // A row out of range deletes nothing.
    if (row >= 0 && U(row) < exceptions.size()) exceptions.erase(exceptions.begin() + row);
}

} // namespace families
