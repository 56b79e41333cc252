/*
 * Holds the router configuration document: its record lists, the device address table, the
 * download change flags and the rules that depend on the generation, and moves it to and from KLW
 * files. Loading runs Serialize on a separate staging document. Its guarded blocks can arm a retry
 * value for a second open of the same file. Only a complete load is handed over by
 * TakeContentsFrom, after padding, panel removal, address marking and level references are remade.
 * Saving serializes to bytes, writes them to a temporary file created exclusively and renames it
 * over the target.
 */
#include "model/DaventorDoc.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/KlwClasses.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/PortProtocols.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace fw;
using namespace util;

namespace model {

namespace {

// Pairs of description and pattern, separated by '|' and ended by "||", passed to the save dialog
// as its filter.
const char* const kFilter = "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||";
// Shown after a load that succeeded on a retry. The document is then marked modified, so the user
// is asked to save it.
const char* const kLoadSuccess = "Load success!\nFile should be re-saved!";
const char* const kFailedOpen = "Failed to open document.";
const char* const kFailedSave = "Failed to save document.";

// The list owns the new record. The returned pointer stays valid while the record stays in the
// list, because growing the vector moves only the owning pointers.
template <class T> T* Append(std::vector<std::unique_ptr<T>>& items)
{
    items.push_back(std::make_unique<T>());
    return items.back().get();
}

// Removes a record by identity and destroys it; returns 1, or 0 when the record is not in the
// list.
template <class T> int RemoveOne(std::vector<std::unique_ptr<T>>& items, const T* record)
{
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& p) { return p.get() == record; });
    if (it == items.end()) return 0;
    items.erase(it);
    return 1;
}

// Formats into a 160-byte buffer; snprintf cuts longer text short.
std::string Format(const char* format, int value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Load errors that carry no message of their own become the framework's.
[[noreturn]] void AbandonLoad(const std::string& message = kFailedOpen)
{
    // OnOpenDocument treats the Aborted kind as a load that has already chosen its message; an
    // empty message means the user has been told already.
    throw fw::ArchiveError(fw::ArchiveError::Kind::Aborted, message);
}

} // namespace

// The length up to and including the last nonzero entry: {0, 3, 0, 5, 0} gives 4, and all zeros
// give 0.
int CountToLastNonZero(const int32_t* values, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (values[i] != 0) n = i + 1;
    return n;
}

// The same rule for strings: {"", "A", ""} gives 2.
int CountToLastNonEmpty(const std::string* texts, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (!texts[i].empty()) n = i + 1;
    return n;
}

int CompareInts(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Writes exactly width characters and no terminator, cutting longer text and padding shorter text
// with spaces: "CAM1" at width 8 gives "CAM1    ".
void CopyPaddedName(char* field, const std::string& text, int width)
{
    for (int i = 0; i < width; ++i)
        field[i] = static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : ' ';
}

// The returned pointer reaches into holder and lasts only while holder is not resized.
char* GetTextBuffer(std::string& holder, int& length)
{
    length = static_cast<int>(holder.size());
    return holder.data();
}

// --- construction ------------------------------------------------------------------------------------------

CDaventorDoc::CDaventorDoc() = default;

// A document that a file is loaded into before it replaces the real one; it leaves the process-wide change
// flags alone.
CDaventorDoc::CDaventorDoc(StagingTag) {}

CDaventorDoc::~CDaventorDoc() = default;

// Any version outside 1..kKlwVersionMax, 0 included, becomes kKlwVersionMax.
void CDaventorDoc::SetKlwVersion(int version)
{
    m_klwVersion = (version < 1 || version > kKlwVersionMax) ? kKlwVersionMax : version;
}

void CDaventorDoc::SetPathName(const std::string& path)
{
    m_pathName = path;
    // The title is the file name without its folder or extension: "/cfg/studio.klw" gives
    // "studio".
    m_title = fw::PathText(std::filesystem::path(path).stem());
}

void CDaventorDoc::SetRouterVersion(float generation)
{
    m_routerVersion = generation;
}

// --- generation rules --------------------------------------------------------------------------------------

int CDaventorDoc::GetNameTableSize() const
{
    const float g = m_routerVersion;
    // Each generation band below 8 has its own table size: 5.5 gives 160, and 8.0 and above give
    // kMaxNames.
    if (g < 4.0f) return 32;
    if (g < 5.0f) return 80;
    if (g < 6.0f) return 160;
    if (g < 7.0f) return 240;
    if (g < 8.0f) return 480;
    return kMaxNames;
}

int CDaventorDoc::GetDeviceAddressLimit() const
{
    // Generations below 8 have 64 addresses; generation 8 and later use the full table.
    return m_routerVersion < 8.0f ? 64 : kMaxDeviceAddresses;
}

int32_t CDaventorDoc::IsKrySystem() const
{
    // The comparison is exact: only generation 9.0 reports the stored flag, so the same stored
    // value reads as 0 at 10.0.
    return m_routerVersion == 9.0f ? m_krySystem : 0;
}

// --- change flags ------------------------------------------------------------------------------------------

void CDaventorDoc::MarkAddressChanged(int address, int mark)
{
    // Addresses outside 0..255 are ignored, and only the mark's low 8 bits are kept.
    if (address >= 0 && address <= 255)
        m_downloadChanges.addresses[static_cast<size_t>(address)] = static_cast<uint32_t>(mark) & 0xFF;
}
void CDaventorDoc::MarkSourcesChanged(int flag)
{
    // Each flag takes the value given rather than being combined with the old one, so passing 0
    // clears it.
    m_downloadChanges.sources = static_cast<uint32_t>(flag);
}
void CDaventorDoc::MarkDestinationsChanged(int flag)
{
    m_downloadChanges.destinations = static_cast<uint32_t>(flag);
}
void CDaventorDoc::MarkControlLevelsChanged(int flag)
{
    m_downloadChanges.controlLevels = static_cast<uint32_t>(flag);
}
void CDaventorDoc::MarkPhysicalInputsChanged(int flag)
{
    m_downloadChanges.physicalInputs = static_cast<uint32_t>(flag);
}

// --- device address table ----------------------------------------------------------------------------------

int CDaventorDoc::FindFreeDeviceAddress(int start) const
{
    // Searches from start up to the limit for an entry not marked 1. If none is found and start
    // was not 0, it searches again from 0. With limit 64, start 60, and addresses 60-63 and 0
    // taken, it returns 1. A start outside the table, or a full table, gives -1.
    const int limit = GetDeviceAddressLimit();
    if (start < 0 || start >= limit) return -1;
    // The bound is tested before the mark so the scan never reads past the table.
    int a = start;
    while (a < limit && m_deviceAddresses[static_cast<size_t>(a)] == 1)
        ++a;
    if (a == limit && start != 0) {
        a = 0;
        while (a < limit && m_deviceAddresses[static_cast<size_t>(a)] == 1)
            ++a;
    }
    return a < limit ? a : -1;
}

int CDaventorDoc::ClaimDeviceAddress(int address)
{
    // Returns 0 and changes nothing for an address outside the current limit or one already
    // marked; otherwise it marks the address and flags it for download.
    if (address < 0 || address >= GetDeviceAddressLimit() || m_deviceAddresses[static_cast<size_t>(address)]) return 0;
    m_deviceAddresses[static_cast<size_t>(address)] = 1;
    MarkAddressChanged(address, 1);
    return 1;
}

int CDaventorDoc::ReleaseDeviceAddress(int address)
{
    // The mirror of ClaimDeviceAddress: only a marked address inside the limit is released and
    // flagged.
    if (address < 0 || address >= GetDeviceAddressLimit() || !m_deviceAddresses[static_cast<size_t>(address)]) return 0;
    m_deviceAddresses[static_cast<size_t>(address)] = 0;
    MarkAddressChanged(address, 1);
    return 1;
}

bool CDaventorDoc::IsDeviceAddressFree(int address) const
{
    return address >= 0 && address < GetDeviceAddressLimit() && !m_deviceAddresses[static_cast<size_t>(address)];
}

void CDaventorDoc::MarkUsedDeviceAddresses()
{
    // Only sets marks. A second record on an address already claimed, or an address past the
    // limit, is refused by ClaimDeviceAddress without notice.
    for (const auto& frame : m_frames) {
        ClaimDeviceAddress(frame->m_linkAddress);
        ClaimDeviceAddress(frame->m_secondLinkAddress);
    }
    for (const auto& panel : m_panels)
        ClaimDeviceAddress(panel->address);
    for (const auto& object : m_specialInterfaces) {
        // The special interfaces form a mixed list, told apart by dynamic_cast; objects of any
        // other class claim no address.
        if (auto* panel = dynamic_cast<const CPanel*>(object.get())) {
            ClaimDeviceAddress(panel->address);
        } else if (auto* port = dynamic_cast<const CParallelPort*>(object.get())) {
            ClaimDeviceAddress(port->m_linkAddress);
        } else if (auto* frame = dynamic_cast<const CFrame*>(object.get())) {
            ClaimDeviceAddress(frame->m_linkAddress);
            ClaimDeviceAddress(frame->m_secondLinkAddress);
        }
    }
}

// --- records -----------------------------------------------------------------------------------------------

CFrame* CDaventorDoc::AddFrame()
{
    return Append(m_frames);
}
CLevel* CDaventorDoc::AddLevel()
{
    return Append(m_levels);
}
CSource* CDaventorDoc::AddSource()
{
    return Append(m_sources);
}
CDestination* CDaventorDoc::AddDestination()
{
    return Append(m_destinations);
}
CPanel* CDaventorDoc::AddPanel()
{
    return Append(m_panels);
}
void CDaventorDoc::AddSpecialInterface(std::unique_ptr<fw::Serializable> object)
{
    // A null object is dropped rather than stored.
    if (object) m_specialInterfaces.push_back(std::move(object));
}
CSalvo* CDaventorDoc::AddSalvo()
{
    return Append(m_salvos);
}
CXpt* CDaventorDoc::AddCrosspointMapping()
{
    return Append(m_crosspointMappings);
}
CXpt* CDaventorDoc::AddRouteMapping()
{
    return Append(m_routeMappings);
}
CDataTable* CDaventorDoc::AddDataTable()
{
    return Append(m_dataTables);
}
CScheduleEvent* CDaventorDoc::AddScheduleEvent()
{
    return Append(m_scheduleEvents);
}
CTieLine* CDaventorDoc::AddTieLine()
{
    return Append(m_tieLines);
}
CScPort* CDaventorDoc::AddScPort()
{
    return Append(m_scPorts);
}
CScUser* CDaventorDoc::AddScUser()
{
    return Append(m_scUsers);
}

int CDaventorDoc::RemoveFrame(const CFrame* frame)
{
    return RemoveOne(m_frames, frame);
}
int CDaventorDoc::RemovePanel(const CPanel* panel)
{
    return RemoveOne(m_panels, panel);
}

// Returns the removed user's former index, or -1 when the user is not in the list.
int CDaventorDoc::RemoveScUser(const CScUser* user)
{
    for (size_t i = 0; i < m_scUsers.size(); ++i) {
        if (m_scUsers[i].get() == user) {
            // Nothing may keep pointing at the removed user.
            for (auto& other : m_scUsers) {
                if (other->m_parent == user) other->m_parent = nullptr;
                // The members lists hold non-const pointers, so the const pointer is cast only to
                // compare and erase it.
                std::erase(other->m_members, const_cast<CScUser*>(user));
            }
            m_scUsers.erase(m_scUsers.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Ownership passes to the caller. An object not in the list gives null and leaves the list
// unchanged.
std::unique_ptr<fw::Serializable> CDaventorDoc::DetachSpecialInterface(const fw::Serializable* object)
{
    auto it = std::find_if(m_specialInterfaces.begin(), m_specialInterfaces.end(),
                           [&](const auto& p) { return p.get() == object; });
    if (it == m_specialInterfaces.end()) return nullptr;
    std::unique_ptr<fw::Serializable> taken = std::move(*it);
    m_specialInterfaces.erase(it);
    return taken;
}

void CDaventorDoc::RemoveAllFrames()
{
    m_frames.clear();
}
void CDaventorDoc::RemoveAllLevels()
{
    m_levels.clear();
}
void CDaventorDoc::RemoveAllSources()
{
    m_sources.clear();
}
void CDaventorDoc::RemoveAllDestinations()
{
    m_destinations.clear();
}
void CDaventorDoc::RemoveAllPanels()
{
    m_panels.clear();
}
void CDaventorDoc::RemoveAllSpecialInterfaces()
{
    m_specialInterfaces.clear();
}
void CDaventorDoc::RemoveAllSalvos()
{
    m_salvos.clear();
}
void CDaventorDoc::RemoveAllCrosspointMappings()
{
    m_crosspointMappings.clear();
}
void CDaventorDoc::RemoveAllRouteMappings()
{
    m_routeMappings.clear();
}
void CDaventorDoc::RemoveAllDataTables()
{
    m_dataTables.clear();
}
void CDaventorDoc::RemoveAllScheduleEvents()
{
    m_scheduleEvents.clear();
}
void CDaventorDoc::RemoveAllTieLines()
{
    m_tieLines.clear();
}
void CDaventorDoc::RemoveAllScPorts()
{
    m_scPorts.clear();
}
void CDaventorDoc::RemoveAllScUsers()
{
    m_scUsers.clear();
}
void CDaventorDoc::RemoveAllInputs()
{
    // Leaves no slots at all, unlike ResetInputs; PadAfterOpen or ResetInputs refill them.
    m_inputs.clear();
}

CInput* CDaventorDoc::CreateInputAt(int index)
{
    // Only an existing slot can be filled: the list does not grow, and any input already in the
    // slot is destroyed.
    if (index < 0 || static_cast<size_t>(index) >= m_inputs.size()) return nullptr;
    m_inputs[static_cast<size_t>(index)] = std::make_unique<CInput>();
    return m_inputs[static_cast<size_t>(index)].get();
}

int CDaventorDoc::DeleteInputAt(int index)
{
    // An empty or missing slot gives 0. Deleting an input leaves its slot in place, so later
    // indexes do not shift.
    if (index < 0 || static_cast<size_t>(index) >= m_inputs.size() || !m_inputs[static_cast<size_t>(index)]) return 0;
    m_inputs[static_cast<size_t>(index)].reset();
    return 1;
}

void CDaventorDoc::AppendEmptyInputSlot()
{
    m_inputs.emplace_back();
}

void CDaventorDoc::ResetInputs()
{
    m_inputs.clear();
    // kInputSlots empty slots, each ready for CreateInputAt.
    m_inputs.resize(kInputSlots);
}

CLevel* CDaventorDoc::GetLevel(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_levels.size()) return nullptr;
    return m_levels[static_cast<size_t>(index)].get();
}

CTieLine* CDaventorDoc::FindTieLine(int word1, int word2, int first, int second, int& position) const
{
    for (size_t i = 0; i < m_tieLines.size(); ++i) {
        const CTieLine& t = *m_tieLines[i];
        // word1 and word2 must equal the tie line's source and destination levels before its pairs
        // are searched.
        if (t.m_sourceLevel != word1 || t.m_destinationLevel != word2) continue;
        const int pair = t.FindPair(first, second);
        if (pair >= 0) {
            position = (pair << 16) | static_cast<int>(i & 0xFFFF);
            return m_tieLines[i].get();
        }
    }
    // With no match, position is set to -1.
    position = -1;
    return nullptr;
}

CScPort* CDaventorDoc::FindScPort(int number) const
{
    // Returns the first port whose third field equals number; ports with no third field read as 0.
    for (const auto& port : m_scPorts)
        if (port->GetPortIndex() == number) return port.get();
    return nullptr;
}

CScUser* CDaventorDoc::FindScUserById(int id, int fallback) const
{
    return model::FindScUserById(m_scUsers, id, fallback);
}

CScUser* CDaventorDoc::FindScUserByName(const std::string& name) const
{
    return model::FindScUserByName(m_scUsers, name);
}

int CDaventorDoc::CountDefinedLevels() const
{
    int n = 0;
    // Counts the levels whose enabled field is nonzero.
    for (const auto& level : m_levels)
        n += level->m_enabled != 0;
    return n;
}

int CDaventorDoc::GetDefinedLevelMask() const
{
    int mask = 0;
    // Bit i stands for level i, for the first eight levels only: with levels 0 and 2 enabled the
    // mask is 5.
    for (size_t i = 0; i < m_levels.size() && i < 8; ++i)
        if (m_levels[i]->m_enabled) mask |= 1 << i;
    return mask;
}

void CDaventorDoc::RebuildLevelFrameRefs()
{
    // The references are rebuilt from scratch: cleared first, then refilled from every frame
    // division in frame order.
    for (size_t i = 0; i < m_levels.size() && i < kLevelCount; ++i)
        m_levels[i]->ClearDivisionRefs();
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const CFrame& frame = *m_frames[i];
        // A division count outside 0..kDivisions is clamped, so the division array is never read
        // past its end.
        const int divisions = std::clamp(frame.m_divisionCount, 0, CFrame::kDivisions);
        for (int d = 0; d < divisions; ++d) {
            const FrameDivision& div = frame.m_divisions[static_cast<size_t>(d)];
            const int k = div.m_level;
            // Divisions that name no existing level are skipped.
            if (k < 0 || static_cast<size_t>(k) >= m_levels.size()) continue;
            CLevel& level = *m_levels[static_cast<size_t>(k)];
            // A level keeps at most kMaxRefs references; further divisions on it are dropped.
            if (level.m_refCount >= CLevel::kMaxRefs) continue;
            CLevelDivisionRef& ref = level.m_refs[static_cast<size_t>(level.m_refCount++)];
            ref.firstSource = div.m_firstSource;
            ref.lastSource = div.m_lastSource;
            ref.firstDestination = div.m_firstDestination;
            ref.lastDestination = div.m_lastDestination;
            ref.label = static_cast<uint8_t>(div.m_label);
            // frameIndex is the frame's position in m_frames, and it is valid until frames are
            // added or removed.
            ref.frameIndex = static_cast<int32_t>(i);
        }
    }
}

MenuState CDaventorDoc::GetMenuState() const
{
    MenuState state;
    // Each menu needs the one before it plus its own records. With levels enabled and frames
    // present but no sources, frame and sources are on, and destinations and panels are off.
    state.frame = CountDefinedLevels() > 0;
    state.sources = state.frame && !m_frames.empty();
    state.destinations = state.sources && !m_sources.empty();
    state.panels = state.destinations && !m_destinations.empty();
    return state;
}

void CDaventorDoc::UpdateMenuStates()
{
    // Without a host, nothing is told.
    if (m_host) m_host->UpdateMenuStates(GetMenuState());
}

CDaventorDoc::TransferGuard::TransferGuard(CDaventorDoc& doc) : m_doc(doc)
{
    // The transfer count stays raised for the guard's lifetime, and the host's menus are refreshed
    // both on entry and on exit.
    ++m_doc.m_transfers;
    m_doc.UpdateMenuStates();
}

CDaventorDoc::TransferGuard::~TransferGuard()
{
    --m_doc.m_transfers;
    m_doc.UpdateMenuStates();
}

namespace {
struct BuiltInUser
{
    const char* parent;
    const char* name;
    uint32_t flags;
    int32_t number;
    uint8_t id;
};
// Rows whose flags include kFlagGroup (0x01), which are the first three, are groups; the rest sit
// under "Internal Control".
const BuiltInUser kBuiltInUsers[] = {
    {"", "Internal Control", 0x15, 100, 0},
    {"", "Panel Default", 0x05, 50, 0},
    {"", "Protocol Default", 0x05, 50, 0},
    {"Internal Control", "SNMP", 0x10, -1, 0xF0},
    {"Internal Control", "Tielines", 0x10, -1, 0xFA},
    {"Internal Control", "Scheduler", 0x10, -1, 0xFC},
    {"Internal Control", "Setup Port", 0x14, -1, 0xC0},
    {"Internal Control", "System", 0x14, -1, 0xFF},
};

// The refresh itself, on the document's users or on a copy of them.
void RefreshDefaultUsers(ScUserList& users, const std::vector<std::unique_ptr<CPanel>>& panels,
                         const std::vector<std::unique_ptr<CScPort>>& ports)
{
    // Appends an empty user and returns a pointer to it; the list owns the user.
    auto addUser = [&users] { return users.emplace_back(std::make_unique<CScUser>()).get(); };

    // 1-2: the built-in users, refreshed or added.
    bool present[std::size(kBuiltInUsers)] = {};
    for (auto& user : users) {
        for (size_t b = 0; b < std::size(kBuiltInUsers); ++b) {
            // Matching is by name: every user with a built-in name gets the table's flags, number
            // and id, while its group text stays as stored.
            if (user->m_name == kBuiltInUsers[b].name) {
                user->m_flags = kBuiltInUsers[b].flags;
                user->m_priority = kBuiltInUsers[b].number;
                user->m_id = kBuiltInUsers[b].id;
                present[b] = true;
            }
        }
    }
    // Built-in names that no user carries are appended with their table values.
    for (size_t b = 0; b < std::size(kBuiltInUsers); ++b) {
        if (present[b]) continue;
        CScUser* user = addUser();
        user->m_group = kBuiltInUsers[b].parent;
        user->m_name = kBuiltInUsers[b].name;
        user->m_flags = kBuiltInUsers[b].flags;
        user->m_priority = kBuiltInUsers[b].number;
        user->m_id = kBuiltInUsers[b].id;
    }

    // The run-time links are rebuilt below; none may dangle while users are removed.
    for (auto& user : users) {
        user->m_members.clear();
        user->m_parent = nullptr;
    }
    // A name counts as a group only if some user carrying kFlagGroup has it.
    auto isGroupName = [&](const std::string& name) {
        return std::any_of(users.begin(), users.end(),
                           [&](const auto& u) { return (u->m_flags & CScUser::kFlagGroup) && u->m_name == name; });
    };

    // 3-4: panel users.
    std::erase_if(users, [&](const std::unique_ptr<CScUser>& user) {
        if (!(user->m_flags & CScUser::kFlagPanel)) return false;
        const bool hasPanel =
            std::any_of(panels.begin(), panels.end(), [&](const auto& p) { return p->address == user->m_priority; });
        // A panel user stays only while a panel has the address held in its m_priority and its
        // group names a group, so a user whose panel was deleted is removed.
        return !(hasPanel && isGroupName(user->m_group));
    });
    for (const auto& panel : panels) {
        char text[300];
        // Panel address 26 with no name gives "Panel 0x1A - <No Name>"; text past 299 characters
        // is cut.
        std::snprintf(text, sizeof text, "Panel 0x%02X - %s", static_cast<unsigned>(panel->address),
                      panel->name.empty() ? "<No Name>" : panel->name.c_str());
        auto it = std::find_if(users.begin(), users.end(), [&](const auto& u) {
            return (u->m_flags & CScUser::kFlagPanel) && u->m_priority == panel->address;
        });
        // Only the first panel user with that address is renamed. A panel without a user gets a
        // new one under "Panel Default".
        if (it != users.end()) {
            (*it)->m_name = text;
        } else {
            CScUser* user = addUser();
            user->m_group = "Panel Default";
            user->m_name = text;
            user->m_flags = CScUser::kFlagPanel;
            user->m_priority = panel->address;
        }
    }

    // 5-6: protocol users, numbered by controller port position from 1.
    std::erase_if(users, [&](const std::unique_ptr<CScUser>& user) {
        if (!(user->m_flags & CScUser::kFlagProtocol)) return false;
        // m_priority holds a port position counted from 1. With two ports, a value of 3 points
        // past them and 0 points before them, and either user is removed. A user whose port's
        // protocol is HEMLIN is removed too.
        const int64_t position = static_cast<int64_t>(user->m_priority) - 1;
        return !(position >= 0 && position < static_cast<int64_t>(ports.size()) &&
                 ports[static_cast<size_t>(position)]->GetProtocol() != "HEMLIN");
    });
    // HEMLIN ports get no user. Other ports rename their existing user or get a new one under
    // "Protocol Default".
    for (size_t p = 0; p < ports.size(); ++p) {
        const CScPort& port = *ports[p];
        const int number = static_cast<int>(p) + 1;
        const std::string tag = port.GetProtocol();
        const std::string label = GetPortProtocolLabel(tag);
        // A port named "Desk" gives "Protocol: 'Desk'  (", then its label, then ")", with two
        // spaces before the parenthesis.
        const std::string text = "Protocol: '" + port.m_name + "'  (" + label + ")";
        auto it = std::find_if(users.begin(), users.end(), [&](const auto& u) {
            return (u->m_flags & CScUser::kFlagProtocol) && u->m_priority == number;
        });
        if (it != users.end()) {
            (*it)->m_name = text;
        } else if (tag != "HEMLIN") {
            CScUser* user = addUser();
            user->m_group = "Protocol Default";
            user->m_name = text;
            user->m_flags = CScUser::kFlagProtocol;
            user->m_priority = number;
        }
    }

    // 7-8: ids and the group tree.
    for (auto& user : users) {
        // Panel users take the low 8 bits of their address as id. Protocol users take their number
        // less 64, cut to 8 bits, so number 1 gives 0xC1. All other users keep their id.
        if (user->m_flags & CScUser::kFlagGroup)
            user->m_id = 0;
        else if (user->m_flags & CScUser::kFlagPanel)
            user->m_id = static_cast<uint8_t>(user->m_priority);
        else if (user->m_flags & CScUser::kFlagProtocol)
            user->m_id = static_cast<uint8_t>(user->m_priority - 64);
    }
    // Groups are numbered 1, 2, 3 in list order, replacing the 0 set above. Each user's parent is
    // the first user bearing its group name, and the user joins that parent's members in list
    // order. An empty group name gives no parent.
    uint8_t groupId = 0;
    for (auto& user : users) {
        user->m_parent = FindScUserByName(users, user->m_group);
        if (user->m_parent) user->m_parent->m_members.push_back(user.get());
        if (user->m_flags & CScUser::kFlagGroup) user->m_id = ++groupId;
    }
}

} // namespace

void CDaventorDoc::UpdateDefaultUsers()
{
    // Works on the document's own users, so their run-time links are rebuilt as well.
    RefreshDefaultUsers(m_scUsers, m_panels, m_scPorts);
}

ScUserList CDaventorDoc::RefreshedDefaultUsers() const
{
    // Works on copies, so the document's users and their links stay untouched. CopyFrom leaves the
    // links out, and the refresh rebuilds them.
    ScUserList users;
    users.reserve(m_scUsers.size());
    for (const auto& user : m_scUsers)
        users.emplace_back(std::make_unique<CScUser>())->CopyFrom(*user);
    RefreshDefaultUsers(users, m_panels, m_scPorts);
    return users;
}

namespace {
template <class Record>
int ValidateName(const std::string& name, const Record* self, const std::vector<std::unique_ptr<Record>>& all)
{
    // Codes: 1 empty, 2 longer than 8 characters, 3 another record has the same name, 4 contains a
    // percent sign, space, backslash or double quote, 0 valid. The tests run in that order, so
    // "CAM 1" gives 4 but a nine-character name with a space gives 2.
    if (name.empty()) return 1;
    if (name.size() > 8) return 2;
    // The record being renamed is skipped, so keeping its own name does not count as a duplicate.
    for (const auto& other : all)
        if (other.get() != self && other->m_name == name) return 3;
    if (name.find_first_of("% \\\"") != std::string::npos) return 4;
    return 0;
}
} // namespace

int CDaventorDoc::ValidateSourceName(const std::string& name, const CSource* source) const
{
    return ValidateName(name, source, m_sources);
}

int CDaventorDoc::ValidateDestinationName(const std::string& name, const CDestination* destination) const
{
    return ValidateName(name, destination, m_destinations);
}

bool CDaventorDoc::IsKryFrameLevelFlagged(const CFrame& frame, int level) const
{
    // Only Kry frames can be flagged; the division count is clamped as in RebuildLevelFrameRefs.
    if (frame.m_typeCode != frame_type::kKry) return false;
    const int divisions = std::clamp(frame.m_divisionCount, 0, CFrame::kDivisions);
    for (int d = 0; d < divisions; ++d) {
        const FrameDivision& div = frame.m_divisions[static_cast<size_t>(d)];
        if (div.m_level == level && div.m_kind == 1) // the division's eleventh word
            return true;
    }
    return false;
}

int CDaventorDoc::GetAddressOwnerKind(int address) const
{
    // Returns 1 for a panel's address and 2 for a frame's first or second link address. Panels are
    // checked first, so an address used by both gives 1; an address used by neither also gives 1.
    if (std::any_of(m_panels.begin(), m_panels.end(), [&](const auto& p) { return p->address == address; })) return 1;
    if (std::any_of(m_frames.begin(), m_frames.end(),
                    [&](const auto& f) { return f->m_linkAddress == address || f->m_secondLinkAddress == address; }))
        return 2;
    return 1;
}

// --- KLW stream --------------------------------------------------------------------------------------------

fw::ArchiveContext CDaventorDoc::MakeContext(int formatVersion)
{
    // The class registry lets the archive create records by class name. The owner field lets
    // records reach this document while they are read or written.
    fw::ArchiveContext context;
    context.formatVersion = formatVersion;
    context.generation = m_routerVersion;
    context.classes = &KlwClasses();
    context.owner = this;
    return context;
}

void CDaventorDoc::Serialize(fw::Archive& ar)
{
    if (ar.IsStoring()) {
        // The format version comes from the context, which MakeContext sets from m_klwVersion.
        // Each later block is written only for the versions whose reader expects it.
        const int v = ar.Context().formatVersion;
        ar.Context().owner = this;
        ar.Context().generation = m_routerVersion;
        ar.WriteWord(static_cast<uint16_t>(v));
        for (const std::string* t : {&m_systemName, &m_systemVersion, &m_author, &m_notes})
            ar.WriteString(*t);
        // The job text exists in version 14 and in versions above 16, matching the reader's test.
        if (v == 14 || v > 16) ar.WriteString(m_job);
        ar.WriteFloat(m_routerVersion);
        if (v > 12) ar.WriteWord(static_cast<uint16_t>(m_advancedFrame));
        ar.WriteObjectArray(m_frames);
        ar.WriteObjectArray(m_levels);
        ar.WriteObjectArray(m_sources);
        ar.WriteObjectArray(m_destinations);
        ar.WriteObjectArray(m_panels);
        if (v > 1) ar.WriteObjectArray(m_specialInterfaces);
        if (v > 5) ar.WriteObjectArray(m_salvos);
        if (v > 6) {
            ar.WriteObjectArray(m_crosspointMappings);
            ar.WriteObjectArray(m_dataTables);
        }
        if (v > 13) ar.WriteObjectArray(m_inputs);
        if (v > 14) ar.WriteObjectArray(m_scheduleEvents);
        if (v > 15) ar.WriteObjectArray(m_tieLines);
        if (v > 14) {
            ar.WriteLong(m_controllerSettings.present);
            if (m_controllerSettings.present) {
                ar.WriteObjectArray(m_scPorts);
                for (const auto& t : m_controllerSettings.texts)
                    ar.WriteString(t);
                if (v > 28) ar.WriteDword(m_controllerSettings.word);
            }
        }
        if (v > 17) {
            // A user count comes before the array; the reader reads it and discards it.
            ar.WriteDword(static_cast<uint32_t>(m_scUsers.size()));
            ar.WriteObjectArray(m_scUsers);
        }
        if (v > 23) ar.WriteLong(m_salvoToFire);
        if (v > 25) ar.WriteObjectArray(m_routeMappings);
        if (v > 35) ar.WriteLong(m_krySystem);
        if (v > 40) {
            for (int32_t t : {m_schedulerSettings.EarlyTime, m_schedulerSettings.LateTime,
                              m_schedulerSettings.ProcessDelay, m_schedulerSettings.TimeChangeWindow})
                ar.WriteLong(t);
        }
        if (v > 42)
            for (uint16_t m : m_levelMap)
                ar.WriteWord(m);
        // Storing, like loading, ends by setting generation 10.0. The generation rules then give
        // kMaxNames names and kMaxDeviceAddresses addresses, and IsKrySystem gives 0.
        SetRouterVersion(10.0f);
        return;
    }

    // Messages during loading go through the archive's prompter, with only an OK button.
    fw::Prompter& prompter = ar.GetPrompter();
    auto say = [&](const std::string& text) { prompter.Ask(text, fw::Buttons::Ok, fw::Icon::None); };
    ar.Context().owner = this;

    // 1. The version word; records read theirs from the context.
    const int f = ar.ReadWord();
    // Kept so the opener can tell, after a failure, whether the file claimed a version past
    // kKlwVersionMax.
    m_fileVersion = f;
    ar.Context().formatVersion = f;
    if (f > kKlwVersionMax) // the opener adds the file's name to this message
        AbandonLoad(Format("Version %d of KLW file is not supported by this\nversion of Daventor", f));

    // 2-5.
    m_systemName = ar.ReadString();
    m_systemVersion = ar.ReadString();
    m_author = ar.ReadString();
    m_notes = ar.ReadString();
    if (f == 14 || f > 16) m_job = ar.ReadString();
    SetRouterVersion(ar.ReadFloat());
    // Records read after this point see the file's generation in the context.
    ar.Context().generation = m_routerVersion;
    // Files before version 13 have no advanced-frame word, and the field gets 0.
    m_advancedFrame = f > 12 ? ar.ReadWord() : 0;

    // First guarded block: frames and levels.
    try {
        ar.ReadObjectArray(m_frames, kMaxDeviceAddresses);
        ar.ReadObjectArray(m_levels, kLevelCount);
    } catch (const std::exception&) {
        // A version 34 file that fails here arms m_ignoreErrorVersion with 34, which
        // OnOpenDocument hands to the next open of the same path; files of other versions clear
        // it.
        if (f == 34) {
            say("Could not load KLW file (version 34).\nPlease try again 'File->Open' to try and load ignoring "
                "error.");
            m_ignoreErrorVersion = 34;
        } else {
            m_ignoreErrorVersion = -1;
        }
        m_loadFailed = 1;
        AbandonLoad();
    }
    // On that second open, a clean read of this block tells the user of success, marks the
    // document modified and disarms the value.
    if (f == 34 && m_ignoreErrorVersion == 34) {
        say(kLoadSuccess);
        SetModifiedFlag();
        m_ignoreErrorVersion = -1;
    }

    // Sources and destinations are read outside the guards. A failure here ends the load with its
    // own error kind, which OnOpenDocument reports.
    ar.ReadObjectArray(m_sources, kMaxNames);
    ar.ReadObjectArray(m_destinations, kMaxNames);

    // Second guarded block: panels and items 7 to 17.
    try {
        ar.ReadObjectArray(m_panels, kMaxDeviceAddresses);
        if (f > 1) ar.ReadObjectArray(m_specialInterfaces, kMaxDeviceAddresses);
        if (f > 5) ar.ReadObjectArray(m_salvos);
        if (f > 6) {
            ar.ReadObjectArray(m_crosspointMappings);
            ar.ReadObjectArray(m_dataTables);
        }
        // Input slots may be stored empty.
        if (f > 14) ar.ReadObjectArray(m_inputs, kInputSlots, fw::Archive::NullSlots::Allowed);
        if (f > 14) ar.ReadObjectArray(m_scheduleEvents);
        if (f > 15) ar.ReadObjectArray(m_tieLines);
        if (f > 15) {
            m_controllerSettings.present = ar.ReadLong();
            if (m_controllerSettings.present) {
                ar.ReadObjectArray(m_scPorts);
                for (auto& t : m_controllerSettings.texts)
                    t = ar.ReadString();
                if (f > 28) m_controllerSettings.word = ar.ReadDword();
            }
        }
        if (f > 17) {
            ar.ReadDword(); // the user count repeats the array's own
            ar.ReadObjectArray(m_scUsers, kMaxScUsers);
        }
        if (f > 23) m_salvoToFire = ar.ReadLong();
        if (f > 25) {
            // Level 3 in such a file becomes 1 << 3 = 8; the & 31 keeps the shift inside 32 bits.
            ar.ReadObjectArray(m_routeMappings);
            // Files 26 to 30 kept a level number where later ones keep the level bit.
            if (f >= 26 && f <= 30)
                for (auto& mapping : m_routeMappings)
                    mapping->m_level = static_cast<int32_t>(1u << (static_cast<uint32_t>(mapping->m_level) & 31));
        }
    } catch (const std::exception&) {
        // A version 32 file that fails here arms m_loadVersionOverride with 31 for the next open
        // of the same path.
        if (f == 32) {
            say("Could not load KLW file (version 32).\nPlease try again 'File->Open' to try and load as older "
                "KLW version.");
            m_loadVersionOverride = 31;
            m_loadFailed = 1;
            // What follows the block cannot be found again: the load fails as a whole, reported by the message
            // above alone.
            AbandonLoad(std::string());
        }
        // Files of other versions clear the override and fail with the default message.
        m_loadVersionOverride = -1;
        m_loadFailed = 1;
        AbandonLoad();
    }
    // The override is set only when a retried open brought it in; a clean read then counts as
    // success and asks for a re-save.
    if (m_loadVersionOverride != -1) {
        say(kLoadSuccess);
        SetModifiedFlag();
        m_loadVersionOverride = -1;
    }

    // Third guarded block: the Kry system flag.
    if (f > 35) {
        try {
            // On a retried open armed with 36, the flag is not read at all.
            if (m_ignoreErrorVersion != 36) m_krySystem = ar.ReadLong();
        } catch (const std::exception&) {
            if (f == 36) {
                say("Could not load KLW file (version 36).\nPlease try again 'File->Open' to try and load ignoring "
                    "error.");
                m_ignoreErrorVersion = 36;
            } else {
                m_ignoreErrorVersion = -1;
            }
            m_loadFailed = 1;
            AbandonLoad();
        }
        // As with version 34: a retried open that gets past this point reports success, marks the
        // document modified and disarms the value.
        if (f == 36 && m_ignoreErrorVersion == 36) {
            say(kLoadSuccess);
            SetModifiedFlag();
            m_ignoreErrorVersion = -1;
        }
    }

    if (f > 40) {
        // Files past version 40 carry the four scheduler times; older files keep the values
        // already set.
        m_schedulerSettings.EarlyTime = ar.ReadLong();
        m_schedulerSettings.LateTime = ar.ReadLong();
        m_schedulerSettings.ProcessDelay = ar.ReadLong();
        m_schedulerSettings.TimeChangeWindow = ar.ReadLong();
    }
    // Versions past 42 carry one word per entry of m_levelMap, so the map's size fixes the count.
    if (f > 42)
        for (auto& m : m_levelMap)
            m = ar.ReadWord();

    // Whatever generation the file held, the document ends at 10.0; the file's value governed only
    // how the file was read.
    SetRouterVersion(10.0f);
}

std::vector<uint8_t> CDaventorDoc::StoreToBytes()
{
    // The stored form is chosen by m_klwVersion, not by the version the file was read in.
    fw::Archive ar(MakeContext(m_klwVersion));
    Serialize(ar);
    return ar.TakeBytes();
}

// --- lifecycle ---------------------------------------------------------------------------------------------

void CDaventorDoc::DeleteContents()
{
    // Empties every record list, the input slots included, and the address table, but keeps the
    // header texts, generation and settings; callers refill what they need.
    RemoveAllFrames();
    RemoveAllSources();
    RemoveAllDestinations();
    RemoveAllLevels();
    RemoveAllPanels();
    RemoveAllSpecialInterfaces();
    RemoveAllSalvos();
    RemoveAllCrosspointMappings();
    RemoveAllDataTables();
    RemoveAllInputs();
    RemoveAllScheduleEvents();
    RemoveAllTieLines();
    RemoveAllScPorts();
    RemoveAllScUsers();
    RemoveAllRouteMappings();
    m_salvoToFire = 0;
    m_keyShortcutCounters.clear();
    ClearDeviceAddresses();
}

bool CDaventorDoc::OnNewDocument()
{
    // A new document has kLevelCount levels, kMinDataTables data tables and kInputSlots empty
    // input slots. Its header texts come from the profile's "Default" section, and the version
    // text defaults to "1.00".
    DeleteContents();
    m_pathName.clear();
    m_title = "Untitled";
    m_modified = false;

    m_downloadChanges.Clear();
    m_controllerSettings.present = 0;
    m_salvoToFire = 0;
    for (int i = 0; i < kLevelCount; ++i)
        AddLevel();
    for (int i = 0; i < kMinDataTables; ++i)
        AddDataTable();
    ResetInputs();

    fw::Profile& profile = fw::Profile::Default();
    m_systemName = profile.GetString("Default", "System Name", "");
    m_systemVersion = profile.GetString("Default", "Version", "1.00");
    m_author = profile.GetString("Default", "Author", "");
    m_notes = profile.GetString("Default", "Notes", "");
    m_job = profile.GetString("Default", "Job", "");

    SetRouterVersion(10.0f);
    // New documents start at generation 10.0, with advanced frame word 1 and the default scheduler
    // times.
    m_advancedFrame = 1;
    m_schedulerSettings = CSchedulerSettings{};
    UpdateMenuStates();
    if (m_host) m_host->UpdateButtonStates();
    m_krySystem = 0;
    return true;
}

void CDaventorDoc::TakeContentsFrom(CDaventorDoc& other)
{
    // Takes the other document's header, settings and records. Path, title, modified flag, host,
    // KLW version and retry values stay this document's own.
    DeleteContents();
    m_systemName = std::move(other.m_systemName);
    m_systemVersion = std::move(other.m_systemVersion);
    m_author = std::move(other.m_author);
    m_notes = std::move(other.m_notes);
    m_job = std::move(other.m_job);
    m_schedulerSettings = other.m_schedulerSettings;
    m_levelMap = other.m_levelMap;
    m_controllerSettings = std::move(other.m_controllerSettings);
    m_routerVersion = other.m_routerVersion;
    m_krySystem = other.m_krySystem;
    m_fileVersion = other.m_fileVersion;
    m_advancedFrame = other.m_advancedFrame;
    m_salvoToFire = other.m_salvoToFire;
    // Records move as owning pointers, so raw links between them, such as user parents and
    // members, stay valid.
    m_tieLines = std::move(other.m_tieLines);
    m_scPorts = std::move(other.m_scPorts);
    m_scUsers = std::move(other.m_scUsers);
    m_scheduleEvents = std::move(other.m_scheduleEvents);
    m_frames = std::move(other.m_frames);
    m_levels = std::move(other.m_levels);
    m_sources = std::move(other.m_sources);
    m_destinations = std::move(other.m_destinations);
    m_panels = std::move(other.m_panels);
    m_specialInterfaces = std::move(other.m_specialInterfaces);
    m_salvos = std::move(other.m_salvos);
    m_crosspointMappings = std::move(other.m_crosspointMappings);
    m_dataTables = std::move(other.m_dataTables);
    m_inputs = std::move(other.m_inputs);
    m_routeMappings = std::move(other.m_routeMappings);
    m_deviceAddresses = other.m_deviceAddresses;
    // Reapplies the taken generation through the setter.
    SetRouterVersion(m_routerVersion);
}

bool CDaventorDoc::OpenImportedDocument(CDaventorDoc& imported)
{
    // The user may cancel saving the current document; then false is returned and nothing changes.
    if (!SaveModified()) return false;
    TakeContentsFrom(imported);
    m_pathName.clear();
    m_title = "Untitled";
    // An imported document has no path and counts as modified, so the next save asks for a file
    // name.
    m_modified = true;
    m_downloadChanges.SetSections();
    UpdateMenuStates();
    if (m_host) {
        m_host->UpdateButtonStates();
        m_host->ContentsReplaced();
    }
    return true;
}

bool CDaventorDoc::OnOpenDocument(const std::string& path, const PanelConverter& convert)
{
    // Cleared so that the flag reports only this open.
    m_loadFailed = 0;
    std::string bytes;
    // errno is reset so that a read failure that sets no errno gets no detail text.
    errno = 0;
    if (!fw::ReadBinaryFile(path, bytes)) {
        fw::MessageBox(fw::FileErrorText(kFailedOpen, path, errno ? fw::ErrnoText(errno) : std::string()),
                       fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }

    // The file is read into this separate document, so a failure leaves the open document
    // untouched.
    CDaventorDoc staging{StagingTag{}};
    staging.m_loadPanelConverter = convert;
    // The staging document starts from this document's KLW version and generation.
    staging.m_klwVersion = m_klwVersion;
    staging.m_routerVersion = m_routerVersion;
    // A retry value armed by a failed load applies to a second open of that file only.
    if (path == m_retryPath) {
        staging.m_loadVersionOverride = m_loadVersionOverride;
        staging.m_ignoreErrorVersion = m_ignoreErrorVersion;
    }

    bool ok = false;
    std::string message;
    // A file that breaks the format is most often no KLW document at all; what the reader met is told with it.
    const char* const kNotKlw = "not a KLW document, or a damaged one";
    try {
        // Serialize replaces the context's version 0 with the file's version word before any
        // record is read.
        fw::Archive ar(std::vector<uint8_t>(bytes.begin(), bytes.end()), staging.MakeContext(0));
        staging.Serialize(ar);
        ok = true;
    } catch (const fw::ArchiveError& e) {
        switch (e.GetKind()) {
        case fw::ArchiveError::Kind::Aborted:
            if (*e.what() == '\0') break; // the loader has told the user already
            // The loader's own message, such as the unsupported-version text, is shown with a
            // detail that depends on whether the file claimed a version past kKlwVersionMax.
            message = fw::FileErrorText(e.what(), path,
                                        staging.m_fileVersion > kKlwVersionMax
                                            ? "not a KLW document, or one written by a later version of Daventor"
                                            : kNotKlw);
            break;
        case fw::ArchiveError::Kind::BadSchema:
            message = fw::PathText(path) + " contains an incorrect schema.";
            break;
        default: {
            const std::string detail = e.what();
            // Other archive errors show a generic text, with the reader's own detail appended when
            // it says more: "Unexpected end of file." ends the text with "a damaged one
            // (Unexpected end of file.)".
            message =
                fw::FileErrorText("Unexpected file format.", path,
                                  detail == "Unexpected file format." ? std::string(kNotKlw)
                                                                      : std::string(kNotKlw) + " (" + detail + ")");
            break;
        }
        }
    } catch (const std::exception&) {
        // Any other exception gets the generic open failure.
        message = fw::FileErrorText(kFailedOpen, path, kNotKlw);
    }

    // The retry values are copied back whether or not the load succeeded. m_retryPath names the
    // file only while a value is armed, so a clean open, or an open of another file, disarms them.
    m_loadVersionOverride = staging.m_loadVersionOverride;
    m_ignoreErrorVersion = staging.m_ignoreErrorVersion;
    m_retryPath = (m_loadVersionOverride != -1 || m_ignoreErrorVersion != -1) ? path : std::string();

    // A guarded block that failed has set m_loadFailed, even when its exception ended with an
    // empty message and nothing more is shown.
    if (!ok || staging.m_loadFailed) {
        m_loadFailed = 1;
        if (!message.empty()) fw::MessageBox(message, fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }

    // The open steps run on the staging document, so whatever they meet in the file the open document is not
    // touched before the new contents are complete. The padding and the levels' division references are remade
    // from what was loaded, whatever the file held: a file written from a document that never had them made
    // saves back differently after its first open (and identically from then on). That is intended; a
    // save-open-save difference elsewhere is a load fault.
    staging.PadAfterOpen();
    staging.RemoveOpenedPanels();
    staging.MarkUsedDeviceAddresses();
    staging.RebuildLevelFrameRefs();

    // Only now is the open document replaced.
    TakeContentsFrom(staging);
    SetPathName(path);
    m_modified = staging.m_modified; // a load by a retry road asks for a re-save
    if (m_host) m_host->AddToRecentFileList(path);

    m_downloadChanges.SetSections();
    UpdateMenuStates();
    if (m_host) m_host->UpdateButtonStates();
    return true;
}

void CDaventorDoc::PadAfterOpen()
{
    // Only grows the lists: a file with more levels, tables or slots keeps them all.
    while (m_levels.size() < kLevelCount)
        AddLevel();
    while (m_dataTables.size() < kMinDataTables)
        AddDataTable();
    while (m_inputs.size() < kInputSlots)
        AppendEmptyInputSlot();
}

void CDaventorDoc::RemoveOpenedPanels()
{
    // A single panel with a nonzero oldEForm removes every panel, not only that one.
    if (std::any_of(m_panels.begin(), m_panels.end(), [](const auto& p) { return p->oldEForm != 0; })) {
        fw::MessageBox("Contains invalid TarnetE config - Please remove using old Daventor before opening in this "
                       "version!");
        RemoveAllPanels();
    }
    const size_t before = m_panels.size();
    // Classic-type panels are then removed, and the second message appears only if any were.
    std::erase_if(m_panels, [](const auto& p) { return panel_type::IsClassic(p->typeCode); });
    if (m_panels.size() != before)
        fw::MessageBox(
            "Either the original config file contained old style panel configurations that cannot be converted or "
            "you clicked 'No' when prompted to perform the conversion automatically on a panel or panels. To "
            "retrieve unconverted panels, either re-open the original config file (click File->New first) and "
            "click 'Yes' when prompted, or export the panel layouts required using the old Daventor->Panel "
            "Dialog->Export and then import them into this version using Panel Dialog->Import. Ensure that this "
            "new version of the config file is saved with a different filename otherwise your original config "
            "could be lost and any unconverted panel layouts with it.");
}

bool CDaventorDoc::WriteFileSafely(const std::string& path, std::string& reason)
{
    namespace fs = std::filesystem;
    // The bytes are made before any file is touched, so an error while storing creates no
    // temporary file.
    const std::vector<uint8_t> bytes = StoreToBytes();
    // Written beside the target and renamed over it, so a failed save never harms the file already there. The
    // temporary name is created exclusively: nothing else of that name is ever overwritten.
    const fs::path target(path);
    std::random_device rd;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // Names look like "show.klw.tmp482913": the target's name, ".tmp" and a random number
        // below 1000000.
        temp = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is retried; any other error ends the save at once.
        if (fd < 0 && errno != EEXIST) {
            reason = fw::ErrnoText(errno);
            return false;
        }
    }
    if (fd < 0) {
        // Sixteen clashes in a row are reported as the file already existing.
        reason = fw::ErrnoText(EEXIST);
        return false;
    }
    // The first failure's errno is the reason told to the user.
    int error = 0;
    size_t done = 0;
    while (!error && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a write of zero bytes counts as an I/O error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    // The data are flushed to disk before the target is replaced; a flush or close failure counts
    // like a write failure.
    if (::fsync(fd) != 0 && !error) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    std::error_code ec;
    if (!error) {
        // The rename stays inside one folder and replaces the target in one step; if it fails, the
        // old file is left as it was.
        fs::rename(temp, target, ec);
        if (ec) error = ec.value();
    }
    if (error) {
        reason = fw::ErrnoText(error);
        // The temporary file is removed on any failure, and an error while removing it is ignored.
        fs::remove(temp, ec);
    }
    return !error;
}

bool CDaventorDoc::DoSave(const std::string& path, bool replace)
{
    std::string newName = path;
    if (newName.empty()) {
        newName = m_pathName;
        if (newName.empty() && replace) {
            // With no path given and no file yet, the suggested name is the title's first 8
            // characters, cut at the first space, '#', '%', ';', '/' or '\': "My Show" gives "My".
            newName = m_title.substr(0, 8);
            const size_t cut = newName.find_first_of(" #%;/\\");
            if (cut != std::string::npos) newName.resize(cut);
        }
    }
    if (path.empty()) {
        fw::Profile& profile = fw::Profile::Default();
        // The save folder is written to the profile only when none is stored, so the first folder
        // chosen stays the default.
        const std::string folder = profile.GetString("File Paths", "Save File", "");
        fw::FileRequest request;
        request.save = true;
        request.defaultExtension = "klw";
        request.initialName = newName;
        request.initialFolder = fw::StartFolder(folder, m_pathName);
        request.filter = kFilter;
        request.overwritePrompt = true;
        std::optional<std::string> chosen = fw::GetFileChooser().ChooseFile(request);
        if (!chosen) return false;
        newName = *chosen;
        if (folder.empty())
            profile.WriteString("File Paths", "Save File", std::filesystem::path(newName).parent_path().string());
    }

    if (m_host) m_host->BeginWaitCursor();
    std::string reason;
    const bool ok = WriteFileSafely(newName, reason);
    if (m_host) m_host->EndWaitCursor();
    if (!ok) {
        fw::MessageBox(fw::FileErrorText(kFailedSave, newName, reason), fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    if (replace) {
        // Replacing adopts the new path, clears the modified flag and lists the file as recent.
        // SaveToPath writes a copy and changes none of these.
        SetPathName(newName);
        m_modified = false;
        if (m_host) m_host->AddToRecentFileList(newName);
    }
    return true;
}

bool CDaventorDoc::OnFileSave()
{
    // A named file that can be both read and written is saved in place without a dialog;
    // otherwise, as for a read-only file or an unnamed document, the save dialog opens.
    if (!m_pathName.empty() && ::access(m_pathName.c_str(), R_OK | W_OK) == 0) return DoSave(m_pathName, true);
    return DoSave(std::string(), true);
}

bool CDaventorDoc::OnFileSaveAs()
{
    return DoSave(std::string(), true);
}

bool CDaventorDoc::SaveToPath(const std::string& path)
{
    if (path.empty()) return false;
    return DoSave(path, false);
}

bool CDaventorDoc::SaveModified()
{
    if (!m_modified) return true;
    // An unmodified document needs no question. The prompt names the file, else the title, else
    // "Untitled".
    std::string name = !m_pathName.empty() ? fw::PathText(m_pathName) : m_title;
    if (name.empty()) name = "Untitled";
    // Yes returns the save's result, so cancelling the save dialog also cancels; No returns true
    // without saving.
    switch (fw::MessageBox("Save changes to " + name + "?", fw::Buttons::YesNoCancel, fw::Icon::Question)) {
    case fw::Answer::Cancel:
        return false;
    case fw::Answer::Yes:
        return OnFileSave();
    default:
        return true;
    }
}

} // namespace model
