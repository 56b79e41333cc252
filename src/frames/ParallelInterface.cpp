/*
 * Maps the Port Type list to stored use codes and sorts those codes into key kinds. It then runs
 * the port definition page over a working copy of a parallel-port record. OnInitDialog copies the
 * record and builds the source, destination and salvo lists, each ending in a "-0-" line. LoadPort
 * and StorePort move one port's sixteen keys between m_keys and the copy; LoadGroup and StoreGroup
 * do the same for one panel group. Each Select call stores the shown port or group before loading
 * another. SaveToPort flushes what is shown and copies the working copy into the record.
 */
#include "frames/ParallelInterface.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// A row's position is its line in the Port Type list, and code is what the record stores. Code 3
// is skipped, so from position 3 on the two differ: position 4, "2x8 Sources", stores code 5.
constexpr std::array<PortUse, kPortUseCount> kPortUses{{
    {"16 Sources", 0},
    {"16 Destinations", 1},
    {"16 Tally Sources", 2},
    {"Joystick Multi - Source", 4},
    {"2x8 Sources", 5},
    {"8 Bit Binary Multi-dest. Selection ( Act. high )", 6},
    {"8 Bit Binary Multi-dest. Selection ( Act. low )", 7},
    {"VTR to VTR assignment", 8},
    {"8 Bit Binary Multi-level Selection ( Act. high )", 9},
    {"8 Bit Binary Multi-level Selection ( Act. low )", 10},
    {"Joystick Multi - Destinations", 11},
    {"VTR Control", 12},
    {"Lock", 13},
    {"2x8 Destination Lookup", 14},
    {"Tally Destination Level", 15},
    {"Copy Destinations Source", 16},
    {"8 Bit Binary Multi-dest. Tally ( Act. high )", 17},
    {"8 Bit Binary Multi-dest. Tally ( Act. low )", 18},
    {"16 Salvos", 19},
}};

// This is the last line of the source, destination and salvo lists; a key that selects it names no
// row.
constexpr const char* kNone = "-0-";
// A key on no row or salvo holds -1, which the document's file stores as 65535 and gives back so.
constexpr int kStoredNone = 0xFFFF;

// LoadPort and StorePort use this test to treat a freshly set -1 and a file's 65535 alike.
bool IsNone(int value)
{
    return value == -1 || value == kStoredNone;
}
constexpr const char* kAddressInUse = "Hemlin Address already in use please choose another";

// Hands the free source and destination tests to the record's RemapPorts through the
// PortKindClassifier interface.
class UseClassifier final : public PortKindClassifier
{
public:
    bool IsSourceKind(int useCode) const override { return IsSourcePortUse(useCode); }
    bool IsDestinationKind(int useCode) const override { return IsDestinationPortUse(useCode); }
};

// A text of exactly the limit passes; a longer one shows the warning and returns false.
bool CheckLength(const std::string& text, size_t limit)
{
    if (text.size() <= limit) return true;
    fw::MessageBox("Enter no more than " + std::to_string(limit) + " characters.", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

size_t Index(int i)
{
    return static_cast<size_t>(i);
}

// Only these two part names give eight ports; any other model, an empty one included, gets four.
bool IsEightPortModel(const std::string& part)
{
    return part == "Corvane" || part == "CorvaneA";
}
} // namespace

const std::array<PortUse, kPortUseCount>& PortUses()
{
    return kPortUses;
}

int PortUseCodeOfPosition(int position)
{
    // Any position outside the table, including -1, gives -1, so callers can fall back to a stored
    // code.
    return position >= 0 && position < kPortUseCount ? kPortUses[Index(position)].code : -1;
}

// Linear search; code 3, or any code missing from the table, gives -1, and m_use then holds that
// -1.
int PortUsePositionOfCode(int code)
{
    for (int i = 0; i < kPortUseCount; ++i)
        if (kPortUses[Index(i)].code == code) return i;
    return -1;
}

bool IsSourcePortUse(int code)
{
    return code == 0 || code == 2 || code == 4 || code == 5;
}

bool IsDestinationPortUse(int code)
{
    return code == 1 || code == 14 || code == 15 || code == 16;
}

bool IsNumberPortUse(int code)
{
    return code == 12;
}

bool IsSalvoPortUse(int code)
{
    return code == 19;
}

// The four code sets do not overlap, so the order of the tests does not matter. Codes 3, 6 to 11,
// 13, 17 and 18 come out as Other.
PortKeyKind PortKeyKindOfCode(int code)
{
    if (IsSourcePortUse(code)) return PortKeyKind::Source;
    if (IsDestinationPortUse(code)) return PortKeyKind::Destination;
    if (IsSalvoPortUse(code)) return PortKeyKind::Salvo;
    if (IsNumberPortUse(code)) return PortKeyKind::Number;
    return PortKeyKind::Other;
}

const PortKindClassifier& GetPortUseClassifier()
{
    // A function-local static, built on the first call, so every caller shares one instance.
    static const UseClassifier classifier;
    return classifier;
}

// --- the page ------------------------------------------------------------------------------------------------

CPInterfaceDlg::CPInterfaceDlg(CDaventorDoc* doc) : m_doc(doc) {}

// Writes straight into the record, not the working copy. It must therefore run before OnInitDialog
// copies the record, or the page will not show these defaults.
void CPInterfaceDlg::InitNewPort(const std::string& partNumber)
{
    if (!m_record) return;
    CParallelPort& p = *m_record;
    const int destinations = m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
    for (int g = 0; g < 8; ++g) {
        // Group g defaults to destination g while the document has that many destinations, else to
        // destination 0. With 3 destinations, groups 0 to 2 get 0 to 2 and groups 3 to 7 get 0.
        p.m_defaultDestination[Index(g)] = g < destinations ? g : 0;
        p.m_defaultLevel[Index(g)] = 15;
        p.m_destinationCheck[Index(g)] = 0;
    }
    for (int port = 0; port < 8; ++port) {
        p.m_portKeyType[Index(port)] = 0;
        p.m_portPanel[Index(port)] = port;
    }
    // The profile value is a comma list of up to eight codes of at most two digits each. sscanf
    // returns how many it matched, so "0,1,12" sets ports 1 to 3 and leaves ports 4 to 8 at 0. A
    // list that goes bad part way sets only its leading ports.
    const std::string uses = fw::Profile::Default().GetString(partNumber, "PortUse", "EMPTY");
    if (uses != "EMPTY") {
        int codes[8];
        const int read = std::sscanf(uses.c_str(), "%2d,%2d,%2d,%2d,%2d,%2d,%2d,%2d", &codes[0], &codes[1], &codes[2],
                                     &codes[3], &codes[4], &codes[5], &codes[6], &codes[7]);
        for (int i = 0; i < read; ++i)
            p.m_portKeyType[Index(i)] = codes[i];
    }
    // Key k of every port starts out holding k.
    for (auto& keys : p.m_pinMap)
        for (int k = 0; k < kKeys; ++k)
            keys[Index(k)] = k;
}

void CPInterfaceDlg::OnInitDialog()
{
    // Without a record, m_copy is left as it was.
    if (m_record) m_copy = *m_record;
    m_portCount = IsEightPortModel(m_copy.m_model) ? 8 : 4;

    m_salvoLines.clear();
    m_salvoCount = 0;
    if (m_doc) {
        const auto& salvos = m_doc->Salvos();
        m_salvoCount = static_cast<int>(salvos.size());
        // There are always 250 salvo lines, whatever the document holds. A named salvo shows its
        // name, and missing or unnamed ones read "Salvo k". m_salvoCount keeps the document's real
        // count, and that count limits which keys show a name.
        for (int k = 1; k <= kSalvoLines; ++k) {
            const size_t i = Index(k - 1);
            if (i < salvos.size() && salvos[i] && !salvos[i]->m_name.empty())
                m_salvoLines.push_back(salvos[i]->m_name);
            else
                m_salvoLines.push_back("Salvo " + std::to_string(k));
        }
    } else {
        for (int k = 1; k <= kSalvoLines; ++k)
            m_salvoLines.push_back("Salvo " + std::to_string(k));
    }
    m_salvoLines.push_back(kNone);

    m_levelLines.clear();
    m_destinations.clear();
    m_sourceLines.clear();
    if (m_doc) {
        // Only enabled levels get a line, so a line's position in m_levelLines need not equal its
        // level index.
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
            if (const CLevel* level = m_doc->GetLevel(i); level && level->m_enabled)
                m_levelLines.push_back(level->m_name);
        // A null source or destination still takes an empty line, which keeps each line position
        // equal to its table row.
        for (const auto& d : m_doc->Destinations())
            m_destinations.push_back(d ? d->m_name : std::string());
        for (const auto& s : m_doc->Sources())
            m_sourceLines.push_back(s ? s->m_name : std::string());
    }
    // m_destinations stays without "-0-" for the group destination box, while the key lists get
    // the line. SourceCount and DestinationCount subtract one to allow for it.
    m_destinationLines = m_destinations;
    m_destinationLines.push_back(kNone);
    m_sourceLines.push_back(kNone);

    m_name = m_copy.m_name;
    m_description = m_copy.m_description;
    m_header = m_copy.m_statusHeader;
    m_address = m_copy.m_linkAddress;
    m_lastSource = m_lastDestination = m_lastSalvo = 0;
    m_selectedKey = -1;
    LoadPort(0);
    // The group shown first is port 1's panel number, or group 0 when that number is outside 0 to
    // 7.
    const int group = m_copy.m_portPanel[0];
    LoadGroup(group >= 0 && group < 8 ? group : 0);
}

int CPInterfaceDlg::ShownCode() const
{
    const int code = PortUseCodeOfPosition(m_use);
    // An m_use of -1, meaning the list lacks the code, falls back to the port's stored code, so
    // such a port keeps its use.
    return code >= 0 ? code : m_copy.m_portKeyType[Index(m_port)];
}

PortKeyKind CPInterfaceDlg::ShownKind() const
{
    return PortKeyKindOfCode(ShownCode());
}

KeyEntry CPInterfaceDlg::ShownEntry() const
{
    switch (ShownKind()) {
    case PortKeyKind::Source:
        return KeyEntry::SourceList;
    case PortKeyKind::Destination:
        return KeyEntry::DestinationList;
    case PortKeyKind::Salvo:
        return KeyEntry::SalvoList;
    case PortKeyKind::Number:
        return KeyEntry::Number;
    case PortKeyKind::Other:
        break;
    }
    return KeyEntry::None;
}

// The counts leave out the "-0-" line, so for sources and destinations the count is also the
// position of that line.
int CPInterfaceDlg::CountOfKind(PortKeyKind kind) const
{
    switch (kind) {
    case PortKeyKind::Source:
        return SourceCount();
    case PortKeyKind::Destination:
        return DestinationCount();
    case PortKeyKind::Salvo:
        return m_salvoCount;
    default:
        return 0;
    }
}

KeyFace CPInterfaceDlg::FaceOfKey(int key, bool opening) const
{
    KeyFace face;
    if (key < 0 || key >= kKeys) return face;
    const int value = m_keys[Index(key)];
    const PortKeyKind kind = ShownKind();
    const std::string templateLabel = std::to_string(key + 1);
    switch (kind) {
    case PortKeyKind::Source:
    case PortKeyKind::Destination: {
        const bool source = kind == PortKeyKind::Source;
        face.colour = source ? KeyColour::Source : KeyColour::Destination;
        const int count = CountOfKind(kind);
        const auto& names = source ? m_sourceLines : m_destinationLines;
        // A value equal to the count is the "-0-" line. With 10 sources, key 2 holding 10 shows
        // "-0-"; holding 12, it shows "3" when opening and is blank otherwise.
        if (value < 0 || value == count)
            face.text = kNone;
        else if (value < count)
            face.text = names[Index(value)];
        else
            face.text = opening ? templateLabel : std::string();
        // Only real names are split over two lines; "-0-" and key-number captions stay whole.
        if (value >= 0 && value < count) SplitKeyLabel(face.text);
        break;
    }
    case PortKeyKind::Salvo:
        // Salvo values at or past the document's count show "-0-", even though the list has 250
        // named lines.
        if (value < 0 || value >= m_salvoCount) {
            face.text = kNone;
        } else {
            face.text = m_salvoLines[Index(value)];
            WrapNameToWidth(face.text, 4);
        }
        break;
    case PortKeyKind::Number:
        face.text = std::to_string(value);
        SplitKeyLabel(face.text);
        break;
    case PortKeyKind::Other:
        // Other keys show their one-based number when opening and their zero-based number after a
        // change of port or use.
        face.text = opening ? templateLabel : std::to_string(key);
        break;
    }
    return face;
}

int CPInterfaceDlg::EntryLineOfSelectedKey() const
{
    if (m_selectedKey < 0) return -1;
    const int value = m_keys[Index(m_selectedKey)];
    int lines = 0;
    switch (ShownEntry()) {
    case KeyEntry::SourceList:
        lines = static_cast<int>(m_sourceLines.size());
        break;
    case KeyEntry::DestinationList:
        lines = static_cast<int>(m_destinationLines.size());
        break;
    case KeyEntry::SalvoList:
        lines = static_cast<int>(m_salvoLines.size());
        break;
    default:
        return -1;
    }
    // "-0-" is the last list line, so a key holding it selects that line; values outside the list
    // give -1.
    return value >= 0 && value < lines ? value : -1;
}

void CPInterfaceDlg::StorePort()
{
    const size_t p = Index(m_port);
    const int code = ShownCode();
    m_copy.m_portPanel[p] = m_panel;
    m_copy.m_portKeyType[p] = code;
    const PortKeyKind kind = PortKeyKindOfCode(code);
    // Only list kinds are range-checked; a number key keeps any value.
    const bool counted = kind == PortKeyKind::Source || kind == PortKeyKind::Destination || kind == PortKeyKind::Salvo;
    const int count = CountOfKind(kind);
    for (int k = 0; k < kKeys; ++k) {
        int value = m_keys[Index(k)];
        // A key that held none, or a number past the table, keeps it as it was held (65535 as read from a file
        // included) while it shows no row: both name none.
        const int held = m_copy.m_pinMap[p][Index(k)];
        // With 10 sources, choosing "-0-" (value 10) over a held 3 stores -1, while a held 65535
        // is kept. Salvo keys are checked against m_salvoCount, not against the 251 list lines.
        if (counted && value >= count) value = IsNone(held) || held >= count ? held : -1;
        m_copy.m_pinMap[p][Index(k)] = value;
    }
}

void CPInterfaceDlg::LoadPort(int port)
{
    // A port outside the model's count falls back to port 0.
    m_port = port >= 0 && port < m_portCount ? port : 0;
    const size_t p = Index(m_port);
    m_panel = m_copy.m_portPanel[p];
    // A code the list lacks gives -1 here, and ShownCode then keeps using the stored code.
    m_use = PortUsePositionOfCode(m_copy.m_portKeyType[p]);
    const PortKeyKind kind = ShownKind();
    for (int k = 0; k < kKeys; ++k) {
        int value = m_copy.m_pinMap[p][Index(k)];
        // "None" is held as the position of the "-0-" line so that the lists select it, as read from a file too.
        if (IsNone(value) && (kind == PortKeyKind::Source || kind == PortKeyKind::Destination))
            value = CountOfKind(kind);
        // Salvo and number keys take the stored value as it is; a stored -1 salvo still shows
        // "-0-" through FaceOfKey's range test.
        m_keys[Index(k)] = value;
    }
}

void CPInterfaceDlg::StoreGroup()
{
    const size_t g = Index(m_group);
    m_copy.m_destinationCheck[g] = m_check;
    m_copy.m_defaultDestination[g] = m_groupDestination;
    // Only the low 8 bits of the level selection are kept, for both store and load.
    m_copy.m_defaultLevel[g] = m_levelMask & 0xFF;
}

void CPInterfaceDlg::LoadGroup(int group)
{
    m_group = group >= 0 && group < 8 ? group : 0;
    const size_t g = Index(m_group);
    m_check = m_copy.m_destinationCheck[g];
    m_groupDestination = m_copy.m_defaultDestination[g];
    m_levelMask = m_copy.m_defaultLevel[g] & 0xFF;
}

void CPInterfaceDlg::SelectPort(int port)
{
    if (port < 0 || port >= m_portCount) return;
    // Storing before loading keeps the shown port's edits. A port out of range is ignored and
    // nothing is stored.
    StorePort();
    LoadPort(port);
}

void CPInterfaceDlg::SelectUse(int position)
{
    if (position < 0 || position >= kPortUseCount) return;
    // This changes only how the keys are read. The port's stored code changes when StorePort runs,
    // on a port change or in SaveToPort, and key values are not converted.
    m_use = position;
}

void CPInterfaceDlg::SelectGroup(int group)
{
    if (group < 0 || group >= 8) return;
    // As with ports, the shown group is stored before another is loaded.
    StoreGroup();
    LoadGroup(group);
}

void CPInterfaceDlg::SelectKey(int key)
{
    if (key >= 0 && key < kKeys) m_selectedKey = key;
}

// Each list also remembers its chosen line, so the 'S' and 'D' shortcuts step on from it.
void CPInterfaceDlg::ChooseLine(int line)
{
    if (m_selectedKey < 0 || line < 0) return;
    switch (ShownEntry()) {
    case KeyEntry::SourceList:
        if (line >= static_cast<int>(m_sourceLines.size())) return;
        m_lastSource = line;
        break;
    case KeyEntry::DestinationList:
        if (line >= static_cast<int>(m_destinationLines.size())) return;
        m_lastDestination = line;
        break;
    case KeyEntry::SalvoList:
        if (line >= static_cast<int>(m_salvoLines.size())) return;
        m_lastSalvo = line;
        break;
    default:
        return;
    }
    m_keys[Index(m_selectedKey)] = line;
}

void CPInterfaceDlg::SetNumber(int number)
{
    if (m_selectedKey < 0 || ShownEntry() != KeyEntry::Number) return;
    // Any integer is accepted, with no range check.
    m_keys[Index(m_selectedKey)] = number;
}

KeyShortcut CPInterfaceDlg::OnKeyPressed(int key, int code)
{
    if (key < 0 || key >= kKeys) return KeyShortcut::None;
    // Pressing a key selects it first, so every shortcut acts on that key.
    m_selectedKey = key;
    const KeyEntry entry = ShownEntry();
    const bool list =
        entry == KeyEntry::SourceList || entry == KeyEntry::DestinationList || entry == KeyEntry::SalvoList;
    const int lines = entry == KeyEntry::SourceList        ? static_cast<int>(m_sourceLines.size())
                      : entry == KeyEntry::DestinationList ? static_cast<int>(m_destinationLines.size())
                      : entry == KeyEntry::SalvoList       ? static_cast<int>(m_salvoLines.size())
                                                           : 0;
    switch (code) {
    case '1':
        // '1' only asks the window to open the source list and changes nothing.
        return entry == KeyEntry::SourceList ? KeyShortcut::OpenSourceList : KeyShortcut::None;
    case 'N':
        if (!list) return KeyShortcut::None;
        // 'N' puts the key on the list's last line, "-0-".
        m_keys[Index(key)] = lines - 1;
        return KeyShortcut::Changed;
    case 'S':
    case 'D': {
        int* last = nullptr;
        if (code == 'S' && entry == KeyEntry::SourceList) last = &m_lastSource;
        if (code == 'S' && entry == KeyEntry::SalvoList) last = &m_lastSalvo;
        if (code == 'D' && entry == KeyEntry::DestinationList) last = &m_lastDestination;
        // 'S' steps the source or salvo list and 'D' the destination list. With 4 sources there
        // are 5 lines: from m_lastSource 3 the key moves to 4, "-0-", and from 4 it returns None.
        if (!last || *last + 1 >= lines) return KeyShortcut::None;
        *last += 1;
        m_keys[Index(key)] = *last;
        return KeyShortcut::Changed;
    }
    default:
        return KeyShortcut::None;
    }
}

bool CPInterfaceDlg::OnKillActive()
{
    // The checks run in order and stop at the first failure, so only one message shows.
    if (!CheckLength(m_name, kNameLength) || !CheckLength(m_description, kDescriptionLength) ||
        !CheckLength(m_header, kHeaderLength))
        return false;
    if (m_doc && !m_doc->IsDeviceAddressFree(m_address)) {
        fw::MessageBox(kAddressInUse, fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    return true;
}

void CPInterfaceDlg::SaveToPort()
{
    m_copy.m_name = m_name;
    m_copy.m_description = m_description;
    m_copy.m_linkAddress = m_address;
    // StoreGroup and StorePort flush only the shown group and port; the others were stored when
    // the selection moved away.
    StoreGroup();
    m_copy.m_statusHeader = m_header;
    StorePort();
    if (m_record) m_record->CopyFrom(m_copy);
}

void CPInterfaceDlg::RemapPorts(int kind, const int* map, int initialRows, int newRows, int removeFlag,
                                int defaultNumber)
{
    // Nothing happens without a record or a map. The record renumbers, and the classifier tells it
    // which ports' keys hold rows.
    if (!m_record || !map) return;
    m_record->RemapPorts(kind, map, initialRows, newRows, removeFlag, defaultNumber, GetPortUseClassifier());
}

void CPInterfaceDlg::SplitKeyLabel(std::string& text)
{
    const size_t length = text.size();
    if (length <= 3) return;
    // A third character of '-' or '_' ends the first line after two characters. "VT-1" gives "VT"
    // and "1", and "AB_CDE" gives "AB" and "CDE". Middle characters of longer names are dropped.
    const std::string first = text.substr(0, text[2] == '-' || text[2] == '_' ? 2 : 3);
    size_t take = length >= 7 ? 3 : length - 3;
    std::string second = text.substr(length - take);
    if (!second.empty() && (second[0] == '-' || second[0] == '_')) second.erase(0, 1);
    text = first + "\r\n" + second;
}

} // namespace frames
