/*
 * Edits a tally router frame: four input ports of sixteen destination tallies and four output
 * ports of eight tallies, plus link address, name, serial cells and per-port levels. OnInitDialog
 * copies the record into a working copy and fills the edited fields and name lists from it and the
 * document. The Select and Choose actions then move one port's row at a time between m_keys and
 * the working copy's table. OnOK checks the fields, writes them and the option lines into the
 * copy, and copies it back to the record. RemapTallies renumbers tallies in a record directly
 * after the document's tables are reordered.
 */
#include "frames/TallyRouter.h"

#include "frames/FrameOptions.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// Words per port row in the tally table: the sixteen input tallies followed by the eight output
// tallies.
constexpr int kRowWords = 24;
constexpr int kTableWords = kRowWords * CTallyRouter::kPorts;
constexpr const char* kAddressInUse = "Hemlin Address already in use please choose another";

size_t Index(int i)
{
    return static_cast<size_t>(i);
}

// The tally table lives in the embedded panel; a record read from an odd file may hold a shorter table.
std::vector<int>& TallyTable(CFrame& frame)
{
    // Growing the table with zeros means missing tallies read as none, and every row index used
    // below stays in range.
    auto& table = frame.m_localPanel.keyValue;
    if (table.size() < Index(kTableWords)) table.resize(Index(kTableWords), 0);
    return table;
}

// The output port type of a port is kept in the embedded panel's subpanel level slot of the same
// index.
int& OutputTypeWord(CFrame& frame, int port)
{
    return frame.m_localPanel.subpanelLevels[Index(port)];
}

// Values outside 1..initialRows, including 0 for none, pass through unchanged; value v becomes
// map[v-1] + 1, or defaultNumber + 1 when that row was removed. For example, value 3 with map[2] =
// 5 becomes 6, and with map[2] = -1 and defaultNumber 0 it becomes 1.
int RemapTally(int value, const std::vector<int>& map, int initialRows, int defaultNumber)
{
    if (value < 1 || value > initialRows || Index(value - 1) >= map.size()) return value;
    const int to = map[Index(value - 1)];
    return (to == -1 ? defaultNumber : to) + 1;
}

// Forward (1) and Mirror (3) output ports show destinations; Reverse (2) shows sources.
bool IsDestinationType(int type)
{
    return type == 1 || type == 3;
}
} // namespace

// Input tallies always name destinations, so they change only on a destination reorder; output
// tallies change on whichever reorder matches their port's type.
void RemapTallies(CFrame& frame, int kind, const std::vector<int>& map, int initialRows, int /*newRows*/,
                  int /*removeFlag*/, int defaultNumber)
{
    auto& table = TallyTable(frame);
    for (int r = 0; r < CTallyRouter::kPorts; ++r) {
        const int type = OutputTypeWord(frame, r);
        const size_t row = Index(r * kRowWords);
        if (kind == 0) {
            for (size_t j = 0; j < CTallyRouter::kInputKeys; ++j)
                table[row + j] = RemapTally(table[row + j], map, initialRows, defaultNumber);
        }
        if ((kind == 0 && IsDestinationType(type)) || (kind == 1 && type == 2)) {
            for (size_t k = 0; k < CTallyRouter::kOutputKeys; ++k) {
                int& word = table[row + CTallyRouter::kInputKeys + k];
                word = RemapTally(word, map, initialRows, defaultNumber);
            }
        }
    }
}

// --- the dialog ----------------------------------------------------------------------------------------------

CTallyRouter::CTallyRouter(CDaventorDoc* doc) : m_doc(doc), m_copy(std::make_unique<CFrame>()) {}

CTallyRouter::~CTallyRouter() = default;

void CTallyRouter::InitNewFrame()
{
    if (!m_record) return;
    CFrame& f = *m_record;
    const int destinations = m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
    const int sources = m_doc ? static_cast<int>(m_doc->Sources().size()) : 0;
    f.m_divisions[0].m_firstSource = 0;
    f.m_divisions[0].m_level = 0;
    auto& table = TallyTable(f);
    for (int r = 0; r < kPorts; ++r) {
        // Every port starts as Reverse, so its output keys hold sources.
        OutputTypeWord(f, r) = 2;
        for (int j = 0; j < kInputKeys; ++j) {
            // Tallies are numbered on across ports: port r key j takes destination 16r + j + 1
            // when it exists, else none. With 20 destinations, port 1 key 3 gets 20 and key 4 gets
            // 0.
            const int n = kInputKeys * r + j;
            table[Index(r * kRowWords + j)] = n < destinations ? n + 1 : 0;
        }
        for (int k = 0; k < kOutputKeys; ++k) {
            const int n = kOutputKeys * r + k;
            table[Index(r * kRowWords + kInputKeys + k)] = n < sources ? n + 1 : 0;
        }
    }
}

std::string CTallyRouter::Title() const
{
    return m_galdrenA ? "GaldrenA Tally Router, 64x32" : "Galdren Tally Router, 64x32 ";
}

void CTallyRouter::OnInitDialog()
{
    // Every later edit goes to the copy; the record changes only when OnOK accepts.
    if (m_record) m_copy->CopyFrom(*m_record);
    CFrame& f = *m_copy;
    m_galdrenA = f.m_partNumber == "GaldrenA";

    m_cells[0] = f.m_baudRate;
    // Data and stop bits share one cell as dataBits + 2 * stopBits; OnOK splits it back with & 1
    // and >> 1, so 1 data and 1 stop bit give 3.
    m_cells[1] = f.m_dataBits + 2 * f.m_stopBits;
    m_cells[2] = f.m_parity;
    m_cells[3] = f.m_bootSource;
    for (int i = 0; i < CFrame::kFrameSettings; ++i)
        m_cells[Index(4 + i)] = f.m_frameSettings[Index(i)];
    // The first four cells as opened are kept so OnOK can write back only the ones the user
    // changed.
    for (size_t i = 0; i < m_openedCells.size(); ++i)
        m_openedCells[i] = m_cells[i];

    m_levelLines.clear();
    // Each list starts with the none line, so line v of a list is tally v.
    m_sourceLines.assign(1, kNone);
    m_destinationLines.assign(1, kNone);
    if (m_doc) {
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
            if (const CLevel* level = m_doc->GetLevel(i); level && level->m_enabled)
                m_levelLines.push_back(level->m_name);
        for (const auto& s : m_doc->Sources())
            m_sourceLines.push_back(s ? s->m_name : std::string());
        for (const auto& d : m_doc->Destinations())
            m_destinationLines.push_back(d ? d->m_name : std::string());
    }

    m_address = f.m_linkAddress;
    if (m_address == -1 && m_doc) m_address = m_doc->FindFreeDeviceAddress(0);
    m_name = f.m_name;
    m_description = f.m_description;
    m_level = f.m_divisions[0].m_level;
    // Ports default to the frame's level; any level index option line read below overrides them.
    m_ip.fill(m_level);
    m_op.fill(m_level);
    m_header = f.m_statusHeader;
    m_inputPort = m_outputPort = 0;
    m_outputType = OutputTypeWord(f, 0);
    m_runningDestination = m_runningSource = 0;

    m_depth = 0;
    int jump = 0;
    for (int i = 0; i < f.m_optionLines.count && i < kMaxFrameOptionLines; ++i) {
        const char* line = f.m_optionLines.lines[Index(i)].c_str();
        const std::string& text = f.m_optionLines.lines[Index(i)];
        // An option line that is absent or does not parse leaves the value already set.
        if (text.find("TallyDepth") != std::string::npos) std::sscanf(line, "TallyDepth=%d\n", &m_depth);
        if (text.find("OP Level Index") != std::string::npos)
            std::sscanf(line, "OP Level Index=%d,%d,%d,%d\n", &m_op[0], &m_op[1], &m_op[2], &m_op[3]);
        if (text.find("IP Level Index") != std::string::npos)
            std::sscanf(line, "IP Level Index=%d,%d,%d,%d\n", &m_ip[0], &m_ip[1], &m_ip[2], &m_ip[3]);
        if (text.find("Level Jump") != std::string::npos) std::sscanf(line, "Level Jump=%d\n", &jump);
    }
    // A depth outside 0..32 becomes 0.
    if (m_depth < 0 || m_depth > 32) m_depth = 0;
    m_outputLevel = m_op[0];
    m_inputLevel = m_ip[0];

    // Per-port levels exist only from router version 8, and only then can a port differ from the
    // others and so start advanced.
    m_perPortLevels = m_doc && m_doc->GetRouterVersion() >= 8.0f;
    m_advanced = false;
    if (m_perPortLevels) {
        for (int i = 0; i < kPorts; ++i)
            if (m_ip[Index(i)] != m_ip[0] || m_op[Index(i)] != m_ip[0]) m_advanced = true;
    }
    // Level hopping is on only when the option line asks for it and the page is in advanced mode.
    if (!m_advanced) jump = 0;
    m_levelHopping = jump != 0;

    LoadRowInputs(0);
    LoadRowOutputs(0);
    LabelKeys(0, kKeys);
    m_selectedKey = 0;
}

int CTallyRouter::TallyCount(TallyList list) const
{
    switch (list) {
    case TallyList::InputDestinations:
    case TallyList::OutputDestinations:
        // Minus one for the leading none line, so the count equals the highest valid tally.
        return static_cast<int>(m_destinationLines.size()) - 1;
    case TallyList::OutputSources:
        return static_cast<int>(m_sourceLines.size()) - 1;
    case TallyList::None:
        break;
    }
    return 0;
}

TallyList CTallyRouter::OutputList() const
{
    if (IsDestinationType(m_outputType)) return TallyList::OutputDestinations;
    if (m_outputType == 2) return TallyList::OutputSources;
    return TallyList::None;
}

TallyList CTallyRouter::ListOfKey(int key) const
{
    if (key < 0 || key >= kKeys) return TallyList::None;
    return key < kInputKeys ? TallyList::InputDestinations : OutputList();
}

void CTallyRouter::LabelKeys(int first, int last)
{
    for (int key = first; key < last; ++key) {
        const TallyList list = ListOfKey(key);
        int& value = m_keys[Index(key)];
        // A value no longer valid for its key's list, or any value on an Unused output port,
        // becomes 0.
        if (list == TallyList::None || value < 1 || value > TallyCount(list)) value = 0;
    }
}

KeyFace CTallyRouter::FaceOfKey(int key) const
{
    KeyFace face;
    const TallyList list = ListOfKey(key);
    if (key < 0 || key >= kKeys) return face;
    // Unused keys are plain, Reverse output keys show as sources and all others as destinations.
    face.colour = list == TallyList::None            ? KeyColour::Plain
                  : list == TallyList::OutputSources ? KeyColour::Source
                                                     : KeyColour::Destination;
    const int value = m_keys[Index(key)];
    if (list == TallyList::None || value < 1 || value > TallyCount(list))
        face.text = kNone;
    else
        face.text = (list == TallyList::OutputSources ? m_sourceLines : m_destinationLines)[Index(value)];
    SplitKeyLabel(face.text);
    return face;
}

int CTallyRouter::LineOfKey(int key) const
{
    const TallyList list = ListOfKey(key);
    if (list == TallyList::None) return -1;
    const int value = m_keys[Index(key)];
    // Zero is a valid result: it is the none line at the top of the list.
    return value >= 0 && value <= TallyCount(list) ? value : -1;
}

void CTallyRouter::LoadRowInputs(int port)
{
    auto& table = TallyTable(*m_copy);
    for (int j = 0; j < kInputKeys; ++j)
        m_keys[Index(j)] = table[Index(port * kRowWords + j)];
}

void CTallyRouter::LoadRowOutputs(int port)
{
    auto& table = TallyTable(*m_copy);
    for (int k = 0; k < kOutputKeys; ++k)
        m_keys[Index(kInputKeys + k)] = table[Index(port * kRowWords + kInputKeys + k)];
}

void CTallyRouter::StoreRowInputs(int port)
{
    auto& table = TallyTable(*m_copy);
    for (int j = 0; j < kInputKeys; ++j)
        table[Index(port * kRowWords + j)] = m_keys[Index(j)];
}

void CTallyRouter::StoreRowOutputs(int port)
{
    auto& table = TallyTable(*m_copy);
    for (int k = 0; k < kOutputKeys; ++k)
        table[Index(port * kRowWords + kInputKeys + k)] = m_keys[Index(kInputKeys + k)];
}

void CTallyRouter::SelectInputPort(int port)
{
    if (port < 0 || port >= kPorts) return;
    // The old port's keys and level must be stored before m_inputPort changes, or they would be
    // written into the new port's row.
    StoreRowInputs(m_inputPort);
    m_ip[Index(m_inputPort)] = m_inputLevel;
    m_inputPort = port;
    LoadRowInputs(port);
    m_inputLevel = m_ip[Index(port)];
    LabelKeys(0, kInputKeys);
}

void CTallyRouter::SelectOutputPort(int port)
{
    if (port < 0 || port >= kPorts) return;
    StoreRowOutputs(m_outputPort);
    // The type is written back here, so a type chosen with SelectOutputType reaches the table only
    // on a port change or OK.
    OutputTypeWord(*m_copy, m_outputPort) = m_outputType;
    m_op[Index(m_outputPort)] = m_outputLevel;
    m_outputPort = port;
    m_outputType = OutputTypeWord(*m_copy, port);
    LoadRowOutputs(port);
    m_outputLevel = m_op[Index(port)];
    LabelKeys(kInputKeys, kKeys);
}

void CTallyRouter::SelectOutputType(int type)
{
    // Types run from 0 (Unused) to 3 (Mirror).
    if (type < 0 || type > 3) return;
    m_outputType = type;
    // Keys invalid for the new list are cleared at once; choosing Unused sets all eight output
    // keys to 0 even if the type is changed back.
    LabelKeys(kInputKeys, kKeys);
}

void CTallyRouter::SetAdvanced(bool advanced)
{
    m_advanced = advanced;
    // Either way all ports return to the frame's level and hopping goes off.
    m_ip.fill(m_level);
    m_op.fill(m_level);
    m_inputLevel = m_ip[Index(m_inputPort)];
    m_outputLevel = m_op[Index(m_outputPort)];
    m_levelHopping = false;
}

void CTallyRouter::SelectKey(int key)
{
    if (key >= 0 && key < kKeys) m_selectedKey = key;
}

void CTallyRouter::ChooseLine(TallyList list, int line)
{
    // Only a line from the list that serves the selected key is taken.
    if (m_selectedKey < 0 || list == TallyList::None || ListOfKey(m_selectedKey) != list) return;
    if (line < 0 || line > TallyCount(list)) return;
    m_keys[Index(m_selectedKey)] = line;
    // The running counter follows the chosen line, so a later 'S' or 'D' continues from it.
    if (list == TallyList::OutputSources)
        m_runningSource = line;
    else
        m_runningDestination = line;
}

CTallyRouter::Shortcut CTallyRouter::OnKeyPressed(int key, int code)
{
    if (key < 0 || key >= kKeys) return Shortcut::None;
    m_selectedKey = key;
    const TallyList list = ListOfKey(key);
    switch (code) {
    case 'N':
        m_keys[Index(key)] = 0;
        return Shortcut::Changed;
    case '1':
        // Asks the window to open the key's list; an Unused output key has none.
        return list == TallyList::None ? Shortcut::None : Shortcut::OpenList;
    case 'S':
    case 'D': {
        const bool sources = code == 'S';
        // 'S' works only on a Reverse output key; 'D' works on input keys and Forward or Mirror
        // output keys.
        if (sources ? list != TallyList::OutputSources : (list == TallyList::None || list == TallyList::OutputSources))
            return Shortcut::None;
        int& running = sources ? m_runningSource : m_runningDestination;
        // Past the last line the key is left as it is. With the running destination at 5, 'D' sets
        // the key to 6.
        if (running + 1 > TallyCount(list)) return Shortcut::None;
        running += 1;
        m_keys[Index(key)] = running;
        return Shortcut::Changed;
    }
    default:
        return Shortcut::None;
    }
}

bool CTallyRouter::OnOK()
{
    // Checks run in order, and the first failure keeps the dialog open with nothing written.
    if (m_description.size() > kDescriptionLength) {
        fw::MessageBox("Enter no more than " + std::to_string(kDescriptionLength) + " characters.", fw::Buttons::Ok,
                       fw::Icon::Warning);
        return false;
    }
    if (m_depth < 0 || m_depth > 2) {
        fw::MessageBox("Please enter an integer between 0 and 2.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    if (m_doc && !m_doc->IsDeviceAddressFree(m_address)) {
        fw::MessageBox(kAddressInUse, fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    // Without a record the checks still run, but nothing is stored.
    if (!m_record) return true;

    CFrame& f = *m_copy;
    // The address is claimed before it is written into the copy.
    if (m_doc) m_doc->ClaimDeviceAddress(m_address);
    f.m_name = m_name;
    f.m_description = m_description;
    f.m_linkAddress = m_address;
    f.m_secondLinkAddress = -1;
    f.m_statusHeader = m_header;
    for (int i = 0; i < CFrame::kFrameSettings; ++i)
        f.m_frameSettings[Index(i)] = m_cells[Index(4 + i)];
    // Where the first four cells can be edited, an edit is kept rather than dropped; cells left as they
    // opened leave their fields exactly as they were.
    if (m_galdrenA) {
        if (m_cells[0] != m_openedCells[0]) f.m_baudRate = m_cells[0];
        if (m_cells[1] != m_openedCells[1]) {
            f.m_dataBits = m_cells[1] & 1;
            f.m_stopBits = m_cells[1] >> 1;
        }
        if (m_cells[2] != m_openedCells[2]) f.m_parity = m_cells[2];
        if (m_cells[3] != m_openedCells[3]) f.m_bootSource = m_cells[3];
    }

    // The current rows and levels are flushed into the copy as a port change would, after clearing
    // out-of-range keys.
    LabelKeys(0, kKeys);
    OutputTypeWord(f, m_outputPort) = m_outputType;
    StoreRowInputs(m_inputPort);
    StoreRowOutputs(m_outputPort);
    m_op[Index(m_outputPort)] = m_outputLevel;
    m_ip[Index(m_inputPort)] = m_inputLevel;
    if (m_advanced) {
        // In advanced mode the frame's own level follows port 0's input level; otherwise every
        // port takes the frame's level.
        m_level = m_ip[0];
    } else {
        m_ip.fill(m_level);
        m_op.fill(m_level);
    }
    f.m_divisions[0].m_level = m_level;
    // The division's first source is port 0's first output tally.
    f.m_divisions[0].m_firstSource = TallyTable(f)[Index(kInputKeys)];

    char buffer[96];
    std::vector<std::string> lines;
    std::snprintf(buffer, sizeof buffer, "TallyDepth=%d", m_depth);
    lines.emplace_back(buffer);
    std::snprintf(buffer, sizeof buffer, "OP Level Index=%d,%d,%d,%d", m_op[0], m_op[1], m_op[2], m_op[3]);
    lines.emplace_back(buffer);
    std::snprintf(buffer, sizeof buffer, "IP Level Index=%d,%d,%d,%d", m_ip[0], m_ip[1], m_ip[2], m_ip[3]);
    lines.emplace_back(buffer);
    // Hopping is written only where per-port levels exist.
    std::snprintf(buffer, sizeof buffer, "Level Jump=%d", m_levelHopping && m_perPortLevels ? 1 : 0);
    lines.emplace_back(buffer);
    RewriteFrameOptionLines(f.m_optionLines, lines);

    m_record->CopyFrom(f);
    return true;
}

void CTallyRouter::RemapTallies(int kind, const int* map, int initialRows, int newRows, int removeFlag,
                                int defaultNumber)
{
    if (!m_record || !map || initialRows <= 0) return;
    // The first initialRows entries of map are copied, one for each old row.
    frames::RemapTallies(*m_record, kind, std::vector<int>(map, map + initialRows), initialRows, newRows, removeFlag,
                         defaultNumber);
}

} // namespace frames
