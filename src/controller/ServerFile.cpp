/*
 * Writes the controller's setup file from the document. Sections are written in a fixed order: tie
 * lines, salvos, trigger salvos, special route mappings, control levels, source definitions,
 * physical inputs, destination definitions, route barring, then the ports and the users when asked
 * for. Crosspoints are decoded with the document's router version, and level masks are written as
 * letters. WritePorts numbers the sections of serial, special-interface and TCP ports in one count
 * and fills the document's port-name map with those numbers. Each port's own settings lines are
 * collected and added to the file through a Profile only after FinishSetupFile has succeeded.
 */
#include "controller/ServerFile.h"

#include "controller/SetupFileWriter.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <strings.h>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

using controller::setupfiles::Format;

namespace {

// Index 0 is V and indexes 1 to 7 are A to G, matching the bit order of a level mask.
constexpr const char* kLetters = "VABCDEFG";
// Only input numbers 1 to 1024 are tracked as claimed; inputs 4000 and 4001 are written separately
// at the end of the physical inputs section.
constexpr int kPhysicalInputs = 1024;

// Works on a copy, so the record's legend is left as stored.
std::string Flat(const std::string& text)
{
    std::string copy = text;
    FlattenButtonText(copy);
    return copy;
}

// Comma-separated fields of a port line (at most 400 characters a field).
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        // For the last field the comma is npos, so comma - start wraps to a huge value and the 400
        // cap takes the rest of the line. An empty line gives one empty field, and ",," gives
        // empty fields between the commas.
        fields.push_back(line.substr(start, std::min<size_t>(comma - start, 400)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

// A missing field reads as empty, so short port lines are tolerated.
std::string Field(const std::vector<std::string>& fields, size_t i)
{
    return i < fields.size() ? fields[i] : std::string();
}

bool IsTcpProtocol(const std::string& protocol)
{
    // The protocol field counts as TCP when it starts with "TCPIP:" in any letter case.
    return strncasecmp(protocol.c_str(), "TCPIP:", 6) == 0;
}

std::string LevelRules(const CDaventorDoc& doc, const CFrame& frame, int level)
{
    // Clamped to the array size, so a bad count cannot read past the stored lines.
    const int count = std::clamp(frame.m_optionLines.count, 0, kMaxFrameOptionLines);
    for (int i = 0; i < count; ++i) {
        const std::string& line = frame.m_optionLines.lines[static_cast<size_t>(i)];
        // The first option line starting with "Rules" wins. Its text from the seventh character
        // on, after the word and one separator, is used without line ends.
        if (line.compare(0, 5, "Rules") == 0) {
            std::string rules = line.size() > 6 ? line.substr(6) : std::string();
            while (!rules.empty() && (rules.back() == '\n' || rules.back() == '\r'))
                rules.pop_back();
            return rules;
        }
    }
    switch (frame.m_typeCode) {
    case 12:
    case 34:
        return "1,0,1,0,1,0";
    case 36:
        return "1,0,1,1,1,0";
    case 9:
        return "0,0,0,1,1,0";
    case 21:
        return "0,1,0,0,1,0";
    default:
        break;
    }
    if (frame.m_typeCode == frame_type::kKry && doc.IsKryFrameLevelFlagged(frame, level)) return "0,0,0,0,0,2";
    // Six empty rule fields when neither the frame's options, its type nor its level flag gives
    // rules.
    return ",,,,,";
}

// The level fields of a source or destination line.
template <typename Record, typename Table> std::string LevelFields(const Record& record, const Table& table)
{
    // The name, an empty field, then one field per level. A level field is empty for a disabled
    // level, and otherwise holds the first nonzero of the level's first two table values. Nine
    // empty fields and the flattened legend follow.
    std::string text = Format("%s,", ReplaceCommasWithDots(record.m_name).c_str());
    for (size_t l = 0; l < 8; ++l) {
        text += ",";
        if (record.m_levelEnable[l] == 0) continue;
        if (table[l][0] != 0)
            text += Format("%d", table[l][0]);
        else if (table[l][1] != 0)
            text += Format("%d", table[l][1]);
    }
    text += ",,,,,,,,,";
    text += Flat(record.m_lcdLegend);
    return text;
}

void WriteControlLevels(fw::TextFileWriter& file, const CDaventorDoc& doc)
{
    file.WriteString("[ControlLevels]\n");
    const auto& sources = doc.Sources();
    // At most eight levels are written, and a disabled level leaves a gap in the numbering.
    const int levels = std::min<int>(static_cast<int>(doc.Levels().size()), 8);
    for (int l = 0; l < levels; ++l) {
        const CLevel& level = *doc.Levels()[static_cast<size_t>(l)];
        if (level.m_enabled == 0) continue;
        const int frameIndex = level.m_refs[0].frameIndex;
        // When no source qualifies, n stays at the number of sources.
        int n = static_cast<int>(sources.size());
        std::string rules = ",,,,,";
        if (frameIndex >= 0 && frameIndex < static_cast<int>(doc.Frames().size())) {
            for (size_t s = 0; s < sources.size(); ++s) {
                // Takes the 1-based number of the first source on this level whose first division
                // input is 4000, the number given to the idle input line below.
                if (sources[s]->m_levelEnable[static_cast<size_t>(l)] != 0 &&
                    sources[s]->m_divisionInputs[static_cast<size_t>(l)][0] == 4000) {
                    n = static_cast<int>(s) + 1;
                    break;
                }
            }
            rules = LevelRules(doc, *doc.Frames()[static_cast<size_t>(frameIndex)], l);
        }
        // For example level 1 named "Video" gives "1=Video,0,<n>,,<legend>,,<rules>", with commas
        // in the name turned into dots.
        file.WriteString(Format("%d=%s,0,%d,,%s,,%s\n", l + 1, ReplaceCommasWithDots(level.m_name).c_str(), n,
                                Flat(level.m_lcdLegend).c_str(), rules.c_str()));
    }
    file.WriteString("\n\n");
}

void WritePhysicalInputs(fw::TextFileWriter& file, const CDaventorDoc& doc)
{
    file.WriteString("[PhysicalInputs]\n");
    // One row per input number 0 to 1024 and one column per level; -1 means no source uses that
    // input on that level.
    std::vector<std::array<int, 8>> claimed(kPhysicalInputs + 1);
    for (auto& row : claimed)
        row.fill(-1);
    int highest = 1;
    const int levels = std::min<int>(static_cast<int>(doc.Levels().size()), 8);
    for (size_t s = 0; s < doc.Sources().size(); ++s) {
        const CSource& source = *doc.Sources()[s];
        for (int l = 0; l < levels; ++l) {
            const CLevel& level = *doc.Levels()[static_cast<size_t>(l)];
            if (level.m_enabled == 0 || source.m_levelEnable[static_cast<size_t>(l)] == 0) continue;
            const int slots = std::clamp(level.m_refCount, 0, 8);
            for (int k = 0; k < slots; ++k) {
                const int input = source.m_divisionInputs[static_cast<size_t>(l)][static_cast<size_t>(k)];
                if (input < 1 || input > kPhysicalInputs) continue;
                int& owner = claimed[static_cast<size_t>(input)][static_cast<size_t>(l)];
                // The first source using an input on a level keeps it. For example, if sources 0
                // and 2 both use input 7 on level 1, source 0's name is written.
                if (owner < 0) owner = static_cast<int>(s);
                highest = std::max(highest, input);
            }
        }
    }
    // Lines run from 1 to the highest claimed input, but never beyond the document's input list.
    const int last = std::min<int>(highest, static_cast<int>(doc.Inputs().size()));
    for (int n = 1; n <= last; ++n) {
        const CInput* record = doc.Inputs()[static_cast<size_t>(n - 1)].get();
        std::string line = Format("%d=", n);
        for (size_t l = 0; l < 8; ++l) {
            if (l) line += ",";
            // A stored input record's level names take precedence over the names of sources that
            // claim the input.
            if (record) {
                line += ReplaceCommasWithDots(record->m_levelNames[l]);
            } else if (claimed[static_cast<size_t>(n)][l] >= 0) {
                line += ReplaceCommasWithDots(
                    doc.Sources()[static_cast<size_t>(claimed[static_cast<size_t>(n)][l])]->m_name);
            }
        }
        file.WriteString(line + "\n");
    }
    const fw::Profile& profile = fw::Profile::Default();
    // The idle and clear lines can be overridden in the profile; the defaults give eight level
    // names followed by empty fields.
    const std::string idle =
        profile.GetString("Ordel", "IdleInput", "IDLE,IDLE,IDLE,IDLE,IDLE,IDLE,IDLE,IDLE,,,,,,,,,");
    const std::string clear = profile.GetString("Ordel", "ClearUser", "CLR,CLR,CLR,CLR,CLR,CLR,CLR,CLR,,,,,,,,,");
    file.WriteString(Format("%d=%s\n%d=%s\n\n", 4000, idle.c_str(), 4001, clear.c_str()));
}

// Port sections; fills the port-name map and collects the settings entries added after the stamp check.
void WritePorts(fw::TextFileWriter& file, CDaventorDoc& doc, std::vector<std::string>& entries)
{
    // Cleared first, so the map holds only the ports written by this call.
    doc.m_nameMap.clear();
    int section = 0;
    auto start = [&](const CScPort& port, const char* fallback) {
        ++section;
        // Ports with the same name, including unnamed ones, share a key, and the later section
        // number wins.
        doc.m_nameMap[port.m_name] = section;
        for (const std::string& line : port.m_settingsLines)
            entries.push_back(Format("Port%d,%s", section, line.c_str()));
        // An unnamed port is called after the previous section's number; for example the third
        // section becomes "Port2".
        const std::string name = port.m_name.empty() ? Format("%s%d", fallback, section - 1) : port.m_name;
        return name;
    };
    auto optional = [&](const char* key, const std::string& value) {
        if (!value.empty()) file.WriteString(Format("\n%s=%s", key, value.c_str()));
    };

    std::vector<const CScPort*> ports;
    for (const auto& port : doc.ScPorts())
        if (port->GetPortIndex() < 49) ports.push_back(port.get());

    for (const CScPort* port : ports) {
        const auto f = SplitFields(port->GetLine());
        if (IsTcpProtocol(Field(f, 1))) continue;
        // A port without a protocol or COM port cannot be configured; it is left out without losing the ports
        // after it.
        if (Field(f, 1).empty() || Field(f, 2).empty()) continue;
        const std::string name = start(*port, "Port");
        file.WriteString(Format("\n[Port%d]\nDescription=%s\nProtocol=%s\nCOMPort=%s", section, name.c_str(),
                                Field(f, 1).c_str(), Field(f, 2).c_str()));
        // "422F" is written as type 422 with fast slew switched on.
        if (Field(f, 3) == "422F")
            file.WriteString("\nType=422\nFastSlew=1");
        else
            optional("Type", Field(f, 3));
        optional("PinOut", Field(f, 4));
        optional("Baudrate", Field(f, 5));
        optional("Parity", Field(f, 6));
        optional("DataBits", Field(f, 7));
        optional("StopBits", Field(f, 8));
        optional("Handshake", Field(f, 9));
        file.WriteString("\n");
    }
    file.WriteString("\n");

    for (const auto& object : doc.SpecialInterfaceList()) {
        const auto* frame = dynamic_cast<const CFrame*>(object.get());
        // Only frames whose part number is exactly "Cosselor" are written here.
        if (!frame || frame->m_partNumber != "Cosselor") continue;
        // The four port indexes are read from these four frame fields, and their ports are written
        // as COM ports 2 to 5.
        const int indexes[4] = {frame->m_inputCount, frame->m_outputCount, frame->m_protocol, frame->m_stopBits};
        for (int i = 0; i < 4; ++i) {
            const CScPort* port = doc.FindScPort(indexes[i]);
            if (!port || port->GetPortIndex() >= 49) continue;
            const auto f = SplitFields(port->GetLine());
            // A port without a protocol ends this frame's ports; the frame's later ports are not
            // written.
            if (Field(f, 1).empty()) break;
            const std::string name = start(*port, "SIPort");
            // The fallback name carries this section's own number.
            const std::string shown = port->m_name.empty() ? Format("SIPort%d", section) : name;
            // The remote address is the low byte of the frame's link address, as two hex digits.
            file.WriteString(Format("\n[Port%d]\nRemoteAddress=%02X\nDescription=%s\nProtocol=%s\nCOMPort=%d", section,
                                    frame->m_linkAddress & 0xFF, shown.c_str(), Field(f, 1).c_str(), i + 2));
            optional("Baudrate", Field(f, 5));
            optional("Parity", Field(f, 6));
            optional("DataBits", Field(f, 7));
            optional("StopBits", Field(f, 8));
            optional("Handshake", Field(f, 9));
            file.WriteString("\n");
        }
    }

    // TCP ports come last, so their section numbers follow every serial and special-interface
    // port.
    for (const CScPort* port : ports) {
        const auto f = SplitFields(port->GetLine());
        if (!IsTcpProtocol(Field(f, 1))) continue;
        const std::string name = start(*port, "Port");
        file.WriteString(Format("\n[Port%d]\nDescription=%s\nProtocol=%s\nMode=%s\nAddress=%s\nPort=%s\n", section,
                                name.c_str(), Field(f, 1).c_str(), Field(f, 2).c_str(), Field(f, 3).c_str(),
                                Field(f, 4).c_str()));
    }
}

void AddPortEntries(const std::string& path, const std::vector<std::string>& entries)
{
    // Opens the finished file itself, so each entry lands in its port's section of the written
    // file.
    fw::Profile profile(path);
    for (const std::string& entry : entries) {
        const size_t comma = entry.find(',');
        if (comma == std::string::npos) continue;
        // An entry is "<section>,<key>=<value>". The section is cut to 30 characters and the
        // trimmed key to 100, and entries without a comma, an equals sign, a section or a key are
        // skipped.
        const std::string section = entry.substr(0, std::min<size_t>(comma, 30));
        const std::string rest = entry.substr(comma + 1);
        const size_t equals = rest.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = fw::Profile::TrimName(std::string_view(rest).substr(0, std::min<size_t>(equals, 100)));
        std::string value = rest.substr(equals + 1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        if (section.empty() || key.empty()) continue;
        profile.WriteString(section, key, value);
    }
}

} // namespace

std::string LevelLetters(int mask)
{
    std::string letters;
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit)) letters += kLetters[bit];
    return letters;
}

// Reads level letters from the front of `cursor` and advances it. The separator is consumed and
// ends the read; any other character ends it without being consumed. For example "VAC,5" with ','
// gives 0x0B and leaves "5". Lowercase letters are not accepted.
int ParseLevelLetters(std::string_view& cursor, char separator)
{
    int mask = 0;
    while (!cursor.empty()) {
        const char c = cursor.front();
        if (c == separator) {
            cursor.remove_prefix(1);
            break;
        }
        if (c == 'V')
            mask |= 1;
        else if (c >= 'A' && c <= 'G')
            mask |= 1 << (c - 'A' + 1);
        else
            break;
        cursor.remove_prefix(1);
    }
    return mask;
}

bool WriteServerIni(CDaventorDoc& doc, const std::string& path, const std::string& softwareVersion, bool users,
                    bool ports, const controller::setupfiles::StampSource& stamps)
{
    fw::TextFileWriter file;
    // Returns false before writing anything when the file cannot be opened.
    if (!controller::setupfiles::OpenSetupFile(file, path)) return false;
    // The stamp is made before the file's contents are written.
    const std::string stamp = controller::setupfiles::MakeStamp(stamps);
    const float generation = doc.GetRouterVersion();

    file.WriteString("; Ordel V1.07 Server.ini file\n\n");

    file.WriteString("[TieLines]\n");
    int number = 0;
    for (const auto& tie : doc.TieLines()) {
        // Levels and the idle source are written 1-based. The name is written as stored and can
        // hold commas.
        std::string line =
            Format("%d=%d,%d,%d,%d,%d,%d,", ++number, tie->m_sourceLevel + 1, tie->m_destinationLevel + 1, tie->m_spare,
                   tie->m_idleSource + 1, tie->m_autoIdle, tie->m_checkSourceLevelRoute);
        line += tie->m_name;
        // The pair count is clamped to the pair array, so a bad count cannot read past it.
        const int pairs = std::clamp(tie->m_pairCount, 0, CTieLine::kMaxPairs);
        for (int p = 0; p < pairs; ++p)
            line += Format(",[%d,%d]", tie->m_pairs[static_cast<size_t>(p)].output,
                           tie->m_pairs[static_cast<size_t>(p)].input);
        file.WriteString(line + "\n");
    }
    file.WriteString("\n");

    file.WriteString("[Salvos]\n");
    number = 0;
    std::vector<int> triggers;
    for (const auto& salvo : doc.Salvos()) {
        ++number;
        // Salvo numbers are 1-based. For example, triggers on salvos 2 and 5 write "Salvos=2,2,5",
        // the count followed by the numbers.
        if (salvo->m_firstTriggers) triggers.push_back(number);
        std::string line = Format("%d=", number) + ReplaceCommasWithDots(salvo->m_name);
        for (uint32_t word : salvo->m_crosspoints) {
            const CCrosspoint xpt(word);
            // Each crosspoint is written as "[destination,levels,source]", for example "[3,VA,1]".
            line += Format(",[%d,%s,%d]", xpt.GetDestination(generation) + 1, LevelLetters(xpt.GetLevels()).c_str(),
                           xpt.GetSource(generation) + 1);
        }
        file.WriteString(line + "\n");
    }
    file.WriteString("\n\n");

    if (!triggers.empty()) {
        std::string line = Format("[TriggerSalvos]\nSalvos=%d", static_cast<int>(triggers.size()));
        for (int t : triggers)
            line += Format(",%d", t);
        file.WriteString(line + "\n\n");
    }

    if (!doc.RouteMappings().empty()) {
        file.WriteString("[SpecialRouteMapping]\n");
        number = 0;
        for (const auto& mapping : doc.RouteMappings()) {
            const int a = (mapping->m_destination & 0xFFFF) + 1;
            const int d = (mapping->m_source & 0xFFFF) + 1;
            std::string name;
            int first = -1, second = -1;
            ParseNameWithNumberPair(mapping->m_description, name, first, second);
            // The second number of each pair comes from the description's number pair when it has
            // one, else from the first number plus one. For example destination 4 and source 9
            // with no pair give "[5,6][10,11]".
            const int b = second != -1 ? second + 1 : a + 1;
            const int e = first != -1 ? first + 1 : d + 1;
            // One line is written for each level set in the mapping, and each crosspoint is
            // expanded into one entry per level it uses.
            for (int j = 0; j < 8; ++j) {
                if (!(mapping->m_level & (1 << j))) continue;
                std::string line = Format("%d=%c,[%d,%d][%d,%d]", ++number, kLetters[j], a, b, d, e);
                for (uint32_t word : mapping->m_crosspoints) {
                    const CCrosspoint xpt(word);
                    for (int k = 0; k < 8; ++k)
                        if (xpt.GetLevels() & (1 << k))
                            line += Format(",[%d,%c,%d]", xpt.GetDestination(generation) + 1, kLetters[k],
                                           xpt.GetSource(generation) + 1);
                }
                file.WriteString(line + "\n");
            }
        }
    }
    // The blank line is written even when there are no mappings.
    file.WriteString("\n");

    WriteControlLevels(file, doc);

    file.WriteString("[SourceDefinitions]\n");
    number = 0;
    for (const auto& source : doc.Sources())
        file.WriteString(Format("%d=", ++number) + LevelFields(*source, source->m_divisionInputs) + "\n");
    file.WriteString("\n\n");

    WritePhysicalInputs(file, doc);

    // Plain text comparison, as the controller's version texts are ordered.
    const bool extraNumbers = softwareVersion >= "1.16c" && softwareVersion < "1.20";
    file.WriteString("[DestinationDefinitions]\n");
    number = 0;
    for (const auto& destination : doc.Destinations()) {
        std::string line = Format("%d=", ++number) + LevelFields(*destination, destination->m_divisionOutputs);
        if (extraNumbers) {
            int values[3] = {0, 0, 0};
            std::string_view rest = destination->m_controllerDefinition;
            for (int i = 0; i < 3 && !rest.empty(); ++i) {
                const size_t comma = rest.find(',');
                // atoi reads a missing or non-numeric value as 0. For example a definition "2,7"
                // adds ",2,7,0".
                values[i] = std::atoi(std::string(rest.substr(0, comma)).c_str());
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            line += Format(",%d,%d,%d", values[0], values[1], values[2]);
        }
        file.WriteString(line + "\n");
    }
    file.WriteString("\n\n");

    file.WriteString("[RouteBarring]\n");
    number = 0;
    for (const auto& destination : doc.Destinations()) {
        ++number;
        std::string line;
        for (size_t j = 0; j < 8; ++j) {
            if (destination->m_routeBars[j].empty()) continue;
            // Levels are numbered from 0 in this section. For example, sources 3 and 4 barred on
            // the first level give "[0,3,4],".
            line += Format("[%d", static_cast<int>(j));
            for (uint16_t source : destination->m_routeBars[j])
                line += Format(",%d", source);
            line += "],";
        }
        // Destinations without bars write no line, but the destination number still advances.
        if (!line.empty()) file.WriteString(Format("%d=", number) + line + "\n");
    }

    std::vector<std::string> entries;
    if (ports) WritePorts(file, doc, entries);

    if (users) {
        // The file carries the built-in users as they are now; the document keeps its own until it is edited.
        file.WriteString("\n[UserDefinitions]\n");
        number = 0;
        for (const auto& user : doc.RefreshedDefaultUsers())
            file.WriteString(Format("%d=", ++number) + user->m_name + "," + user->m_group +
                             Format(",%d,%d,%d\n", user->m_id, static_cast<int>(user->m_flags), user->m_priority));
    }

    file.WriteString("\n");
    // On failure the collected port entries are not added.
    if (!controller::setupfiles::FinishSetupFile(file, stamp)) return false;
    // Runs only after the file is finished, so the port entries are added to the completed file.
    AddPortEntries(path, entries);
    return true;
}

} // namespace controller
