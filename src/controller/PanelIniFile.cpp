/*
 * Writes the setup file "PanelNN.ini" for a control panel, or passes an E-series panel to the
 * binary key image writer, and writes the same kind of file for special interfaces: qualifying
 * panels, port routers, parallel ports and interfaces kept in frame records. Each writer builds
 * "[General]" and "[PanelDefinition]" text and opens the file through the setup-file helpers. It
 * then writes the text and finishes the file with a stamp, returning 0 as soon as opening or
 * finishing fails. Ordinary panels take their key lines either from the LCD key sections or from
 * ClassicKeyLines. Their option lines are written into "General" through a profile on the path,
 * and only after FinishSetupFile has succeeded.
 */
#include "controller/PanelIniFile.h"

#include "compile/tosk/ToskFiles.h"
#include "controller/LcdKeySections.h"
#include "controller/SetupFileWriter.h"
#include "epanels/EPanelTosk.h"
#include "framework/Profile.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "panels/LcdModes.h"
#include "util/KeyValueLines.h"
#include "util/SetupFileLines.h"

#include <algorithm>
#include <cstdlib>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace controller {

using controller::setupfiles::Format;

namespace {

// Linear search of the listed codes; an empty list gives false.
bool IsOneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Bounds-checked read: a negative or too-large index gives a default T (0 or an empty string), so
// short key tables read as empty slots.
template <typename T> T At(const std::vector<T>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : T{};
}

// A scroll key's list: short strings are character codes, 18 or 24 characters are groups of three hexadecimal
// digits.
std::string ScrollList(const std::string& text)
{
    // Every value is followed by a comma; for example "AB" gives "65,66,". Lengths from 19 to 23,
    // and above 24, give an empty list.
    std::string list;
    if (text.size() < 18) {
        for (unsigned char c : text)
            list += Format("%d,", c);
    } else if (text.size() == 18 || text.size() == 24) {
        // 18 characters make six groups and 24 make eight. A group outside 1..2047 is dropped, and
        // that includes any group strtol cannot read, which yields 0.
        for (size_t i = 0; i < text.size(); i += 3) {
            const int value = static_cast<int>(std::strtol(text.substr(i, 3).c_str(), nullptr, 16));
            if (value >= 1 && value <= 2047) list += Format("%d,", value);
        }
    }
    return list;
}

// Every line this builds starts with "\n", so it continues the caller's last line, which has no
// newline of its own.
std::string ClassicKeyLines(const CPanel& p, int type)
{
    int virtualButtons = 0;
    // The count is one past the highest slot with a non-zero key type; for example, if only slots
    // 2 and 5 are set the count is 6, and if none are set it is 0.
    for (int k = CPanel::kKeySlots - 1; k >= 0; --k)
        if (At(p.keyType, k) != 0) {
            virtualButtons = k + 1;
            break;
        }
    std::string text = Format("\nvirtual buttons=%d\nvirtual max=%d", virtualButtons, CPanel::kKeySlots);
    if (IsOneOf(type, {panel_type::kNestra, panel_type::kTevrin, panel_type::kTevrinA, panel_type::kJastel,
                       panel_type::kJastelA, panel_type::kIvrel})) {
        // The scroll ranges are stored zero-based and written one-based.
        text += Format("\ndestination scroll=%d,%d\nsource scroll=%d,%d", p.destinationScrollMin + 1,
                       p.destinationScrollMax + 1, p.sourceScrollMin + 1, p.sourceScrollMax + 1);
        // Ivrel gets the scroll ranges but no preview bus line.
        if (type != panel_type::kIvrel) text += Format("\npreview bus=%d", p.previewBus);
        if (type == panel_type::kJastelA)
            text += Format("\nsleep time=%d\nbrightness=%d", p.showBreakaway, At(p.keyValue, 0));
    }
    if (type == panel_type::kMorvel) {
        text += "\npreview dests=";
        // These two arrays are read at indexes 0..7 without At, so each must hold at least eight
        // entries; destinations are written one-based and levels as stored.
        for (size_t i = 0; i < 8; ++i)
            text += Format(i ? ",%d" : "%d", p.previewDestination[i] + 1);
        text += "\npreview levels=";
        for (size_t i = 0; i < 8; ++i)
            text += Format(i ? ",%d" : "%d", p.previewLevels[i]);
    }
    // The last argument is false for Tevrin, Nestra, TevrinA and Ivrel, and true for every other
    // type.
    text += KeyUseAndNumberLines(
        p, virtualButtons,
        !IsOneOf(type, {panel_type::kTevrin, panel_type::kNestra, panel_type::kTevrinA, panel_type::kIvrel}));
    if (IsOneOf(type, {panel_type::kTevrin, panel_type::kNestra, panel_type::kTevrinA, panel_type::kJastel,
                       panel_type::kLurrin, panel_type::kJastelA, panel_type::kLurrinA, panel_type::kIvrel})) {
        // Ivrel always uses 31 keys; other types use keyCount, clamped to 0..kKeySlots.
        const int n = std::clamp(type == panel_type::kIvrel ? 31 : p.keyCount, 0, CPanel::kKeySlots);
        if (type != panel_type::kIvrel) {
            text += "\nkey string1=";
            for (int k = 0; k < n; ++k) {
                const std::string s = At(p.keyText, k);
                // Labels of 1 to 8 characters are written as they are, and empty or longer ones
                // become eight dashes. A new "key stringN=" line starts after every fifth key
                // unless that key was the last; with n=12, string1 holds keys 0–4, string2 keys
                // 5–9 and string3 keys 10–11.
                text += s.size() >= 1 && s.size() <= 8 ? s + "," : std::string("--------,");
                if ((k + 1) % 5 == 0 && k + 1 < n) text += Format("\nkey string%d=", (k + 1) / 5 + 1);
            }
        }
        text += "\nkey char1=";
        for (int k = 0; k < n; ++k) {
            const int c = At(p.keyValue2, k);
            // Codes 48..122 are written as the character itself and any other code as "&" and its
            // decimal value, twenty to a "key charN=" line.
            text += c >= 48 && c <= 122 ? Format("%c,", c) : Format("&%d,", c);
            if ((k + 1) % 20 == 0 && k + 1 < n) text += Format("\nkey char%d=", (k + 1) / 20 + 1);
        }
        // The key type code that marks a scroll key differs by model; types other than Nestra,
        // Tevrin and TevrinA use 35 for source and 34 for destination.
        const int sourceScroll = type == panel_type::kNestra                                     ? 34
                                 : (type == panel_type::kTevrin || type == panel_type::kTevrinA) ? 38
                                                                                                 : 35;
        const int destinationScroll = type == panel_type::kNestra                                     ? 33
                                      : (type == panel_type::kTevrin || type == panel_type::kTevrinA) ? 37
                                                                                                      : 34;
        // Source and destination lists are numbered separately from 1, in key order.
        int number = 0;
        for (int k = 0; k < n; ++k)
            if (At(p.keyType, k) == sourceScroll)
                text += Format("\nSource scroll list%d=", ++number) + ScrollList(At(p.keyText, k));
        number = 0;
        for (int k = 0; k < n; ++k)
            if (At(p.keyType, k) == destinationScroll)
                text += Format("\nDestination scroll list%d=", ++number) + ScrollList(At(p.keyText, k));
        text += "\n";
    }
    return text;
}

// The definition of the interfaces kept in frame records: the status display (5), the tally routers (10, 33) and
// the panel expander (18).
void WriteFrameInterfaceDefinition(fw::TextFileWriter& file, const CFrame& frame)
{
    const int type = frame.m_typeCode;
    const std::string identity = "panel name=" + frame.m_name + "\npanel description=" + frame.m_description + "\n";
    if (type == frame_type::kPanelExpander) {
        // Mode, line standard and the four port choices share the frame's setting words.
        file.WriteString(Format("\n[PanelDefinition]\nframe type=%d\n", type) + identity);
        // Besides choosing the mode words, the same four frame fields are also written as raw
        // numbers on the "ports" line.
        file.WriteString(Format("mode=%s\nrs mode=%s\nports=%d,%d,%d,%d\n", frame.m_inputCount == 0 ? "HEMLIN" : "RS",
                                frame.m_outputCount == 0 ? "RS232" : "RS422", frame.m_inputCount, frame.m_outputCount,
                                frame.m_protocol, frame.m_stopBits));
        return;
    }
    if (type == frame_type::kStatusDisplay) {
        // A status display always gets port 1, panel type 19, view mode 0 and default destinations
        // 1 to 64.
        file.WriteString(Format("\n[PanelDefinition]\nport=%d\n", 1) + identity +
                         Format("frame type=%d\npanel type=19\n", type));
        std::string destinations = "default destinations=";
        for (int d = 1; d <= 64; ++d)
            destinations += Format(d == 1 ? "%d" : ",%d", d);
        file.WriteString(destinations + "\nview mode=0\n");
        return;
    }
    // Tally routers: the tally table lives in the embedded panel, 24 words a port (16 input tallies, then 8
    // output tallies), the output port types in its first four sub-panel level words.
    file.WriteString(Format("\n[PanelDefinition]\nframe type=%d\n", type) + identity);
    // Word 0 stays 0 and the frame settings fill the words from 1 onward, so they must number at
    // most twelve; the line is written in hex.
    int32_t system[13] = {0};
    std::copy(frame.m_frameSettings.begin(), frame.m_frameSettings.end(), system + 1);
    WriteKeyValueLine(file, "SystemData", system, 13, false, 16);
    file.WriteString(Format("level index=%d\n", frame.m_divisions[0].m_level));
    int32_t outputTypes[4];
    for (size_t i = 0; i < 4; ++i)
        outputTypes[i] = frame.m_localPanel.subpanelLevels[i];
    WriteKeyValueLine(file, "output port type", outputTypes, 4, false, 10);
    const std::vector<int>& table = frame.m_localPanel.keyValue;
    // Port p reads its input tallies from words p*24..p*24+15; for port index 2 that is words
    // 48–63, and its output tallies are 64–71. Words past the table read as 0.
    for (int port = 0; port < 4; ++port) {
        int32_t inputs[16];
        for (int i = 0; i < 16; ++i)
            inputs[i] = At(table, port * 24 + i);
        WriteKeyValueLine(file, Format("input key map%d", port + 1), inputs, 16, false, 10);
    }
    for (int port = 0; port < 4; ++port) {
        int32_t outputs[8];
        for (int i = 0; i < 8; ++i)
            outputs[i] = At(table, port * 24 + 16 + i);
        WriteKeyValueLine(file, Format("output key map%d", port + 1), outputs, 8, false, 10);
    }
}

} // namespace

bool IsLcdPanelType(int type)
{
    return panel_type::IsClassicLcd(type);
}

// Returns 1 on success and 0 if opening, finishing or the E-series image write fails.
int WritePanelFiles(const std::string& folder, CPanel& panel, const std::string& softwareVersion,
                    const controller::setupfiles::StampSource& stamps)
{
    const int type = panel.typeCode;
    // An E-series panel gets no ini file at all; only the binary image is written.
    if (panel_type::IsESeries(type)) return WritePanelBinFile(folder, panel, EPanelToskWriters()) ? 1 : 0;
    const bool lcd = IsLcdPanelType(type);

    // The file is named from the low address byte in two hex digits; address 0x1A5 gives
    // "PanelA5.ini".
    const std::string path = folder + Format("/Panel%02X.ini", panel.address & 0xFF);
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, path)) return 0;
    // The stamp is made before the write and checked when the file is finished.
    const std::string stamp = controller::setupfiles::MakeStamp(stamps);

    // Any profile value other than "0" counts as physical, and a missing entry defaults to "1".
    const bool physical = fw::Profile::Default().GetString("Ordel", "Use Physical", "1") != "0";
    std::string text = Format("[General]\nReportDelay=100\nPollDelay=0\nSrceDisplay=%d\nUsePhysical=%d\n\n\n",
                              panel.routeStatusFlags, physical ? 1 : 0);
    text += "[PanelDefinition]\nport=1\npanel name=" + panel.name + "\npanel description=" + panel.description +
            Format("\nframe type=%d\npanel type=%d\n", panel.frameUse, type);
    if (lcd) {
        const std::string modes = panels::GetLcdModesText(&panel);
        if (!modes.empty()) text += "LcdModes=" + modes + "\n";
    }
    // Ivrel reports two more buttons than its key count.
    text += Format("buttons=%d\n", panel.keyCount + (type == panel_type::kIvrel ? 2 : 0));
    if (IsOneOf(type, {panel_type::kOlbrin, panel_type::kKemrow, panel_type::kCalvit}))
        text += Format("break away=%d\n", panel.showBreakaway);
    const auto& l = panel.subpanelLevels;
    const auto& d = panel.subpanelDestination;
    const auto& s = panel.joystickSources;
    // Each of these arrays is read at indexes 0..7. Destinations and joystick sources are written
    // one-based; levels are written as stored.
    text += Format("default levels=%d,%d,%d,%d,%d,%d,%d,%d\n", l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    text += Format("default destinations=%d,%d,%d,%d,%d,%d,%d,%d\n", d[0] + 1, d[1] + 1, d[2] + 1, d[3] + 1, d[4] + 1,
                   d[5] + 1, d[6] + 1, d[7] + 1);
    text += Format("joystick mode=%d\njoystick level=%d\njoystick destination=%d\n", panel.joystickMode,
                   panel.joystickLevels, panel.joystickDestination + 1);
    text += Format("joystick sources=%d,%d,%d,%d,%d,%d,%d,%d", s[0] + 1, s[1] + 1, s[2] + 1, s[3] + 1, s[4] + 1,
                   s[5] + 1, s[6] + 1, s[7] + 1);
    // The LCD sections get their closing newline here, while the classic lines bring their own.
    if (lcd)
        text += LcdKeySections(panel, softwareVersion) + "\n";
    else
        text += ClassicKeyLines(panel, type);
    text += "\n";
    file.WriteString(text);
    if (!controller::setupfiles::FinishSetupFile(file, stamp)) return 0;

    fw::Profile profile(path);
    // Each option line is split into key and value; a line that does not split is skipped.
    for (std::string line : panel.optionLines) {
        std::string key, value;
        if (SplitKeyValue(line, key, value)) profile.WriteString("General", key, value);
    }
    return 1;
}

// The checks run in a fixed order: a panel counts only if it is a Drevis MCS panel, a port-router
// frame comes before a parallel port, and frames with a panel file interface come last. Any other
// device returns -1 without touching a file.
int WriteSpecialInterfacePanelFile(const std::string& folder, fw::Serializable& device, const std::string& stamp)
{
    auto* panel = dynamic_cast<CPanel*>(&device);
    auto* frame = dynamic_cast<CFrame*>(&device);
    auto* port = dynamic_cast<CParallelPort*>(&device);
    int address = -1;
    if (panel && frame_type::IsDrevisMcsPanel(panel->frameUse, panel->typeCode))
        address = panel->address;
    else if (frame && frame_type::IsPortRouter(frame->m_typeCode))
        address = frame->m_linkAddress;
    else if (port)
        address = port->m_linkAddress;
    else if (frame && frame_type::IsPanelFileInterface(frame->m_typeCode))
        address = frame->m_linkAddress;
    else
        return -1;

    const std::string path = folder + Format("/Panel%02X.ini", address & 0xFF);
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, path)) return 0;
    file.WriteString("[General]\nReportDelay=100\nPollDelay=0\n");
    // The branch taken follows the same order as the address choice above.
    if (panel) {
        file.WriteString("\n[PanelDefinition]\npanel name=" + panel->name +
                         "\npanel description=" + panel->description +
                         Format("\nframe type=%d\npanel type=%d\n", panel->frameUse, panel->typeCode));
    } else if (frame && frame_type::IsPortRouter(frame->m_typeCode)) {
        file.WriteString(
            Format("\n[PanelDefinition]\nframe type=%d\npanel type=%d\n", frame->m_typeCode, frame->m_typeCode) +
            "panel name=" + frame->m_name + "\npanel description=" + frame->m_description + "\n");
        // Blocks are numbered from 1, and the flag passed is true only for blocks above 10.
        for (int block = 1; block <= CFrame::kPortSettings; ++block) {
            file.WriteString(Format("[PortConfig%d]\n", block));
            controller::setupfiles::WritePortConfigLines(file, frame->m_portSettings[static_cast<size_t>(block - 1)],
                                                         block > 10);
        }
    } else if (frame) {
        // Only frames that IsPanelFileInterface accepted reach this branch.
        WriteFrameInterfaceDefinition(file, *frame);
    } else {
        file.WriteString("\n[PanelDefinition]\npanel name=" + port->m_name +
                         "\npanel description=" + port->m_description +
                         Format("\nframe type=%d\npanel type=%d\n", port->m_frameUse, port->m_typeCode));
        // As for tally routers, word 0 stays 0, the system data fill the words from 1 onward, and
        // the line is written in hex.
        int32_t system[13] = {0};
        std::copy(port->m_systemData.begin(), port->m_systemData.end(), system + 1);
        WriteKeyValueLine(file, "SystemData", system, 13, false, 16);
        WriteKeyValueLine(file, "panel num", port->m_portPanel.data(), 8, false, 10);
        WriteKeyValueLine(file, "port type", port->m_portKeyType.data(), 8, false, 10);
        WriteKeyValueLine(file, "dest check", port->m_destinationCheck.data(), 8, false, 10);
        WriteKeyValueLine(file, "default levels", port->m_defaultLevel.data(), 8, false, 10);
        // The fourth argument is true only for the default destinations and the pin maps.
        WriteKeyValueLine(file, "default destinations", port->m_defaultDestination.data(), 8, true, 10);
        for (int map = 0; map < 8; ++map)
            WriteKeyValueLine(file, Format("port key map%d", map + 1), port->m_pinMap[static_cast<size_t>(map)].data(),
                              16, true, 10);
    }
    file.WriteString("\n");
    // The stamp used is the one the caller passes in for the whole run.
    if (!controller::setupfiles::FinishSetupFile(file, stamp)) return 0;
    // The tally routers' own settings join section "General" without replacing what the file already says.
    if (frame && frame_type::IsTallyRouter(frame->m_typeCode))
        controller::setupfiles::AddOptionLines(path, frame->m_optionLines, false, true);
    return 1;
}

} // namespace controller
