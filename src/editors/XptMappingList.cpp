/*
 * Keeps the crosspoint-mapping list's working rows in (level, destination, source) order. It
 * formats each row as padded, tab-separated names, makes stepped copies whose crosspoint words
 * move on by one input or output, and writes everything back into the document through the base
 * class's WriteBack. XptMappingEntry loads one entry's crosspoint words into a vector when it is
 * built. Its edit steps change that vector, set m_changed and return the row to select. Commit
 * copies the words back into the entry, together with any route field or description that changed.
 * Default builds words from the level's division references and the frames those references name.
 */
#include "editors/XptMappingList.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

namespace {

// Pads with spaces up to width but never truncates. "VT1" at width 8 gains five spaces, while a
// ten-character name stays ten characters, so the columns line up only for names of up to eight
// characters.
std::string PadRight(const std::string& text, size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The rows' sort key. Tuple comparison orders by level, then destination, then source, so (1, 4,
// 2) sorts before (1, 5, 0).
auto Key(const CXpt& e)
{
    return std::tuple(e.m_level, e.m_destination, e.m_source);
}

// Collects each element's m_name in table order, so an index into the returned list equals the
// destination or source index stored in entries.
std::vector<std::string> Names(const auto& rows)
{
    std::vector<std::string> names;
    for (const auto& r : rows)
        names.push_back(r->m_name);
    return names;
}

} // namespace

// --- the list --------------------------------------------------------------------------------------------------

XptMappingList::XptMappingList(CDaventorDoc& doc) : MappingList(doc) {}

XptMappingList::~XptMappingList() = default;

const std::vector<std::unique_ptr<CXpt>>& XptMappingList::DocumentEntries() const
{
    return m_doc.CrosspointMappings();
}

std::string XptMappingList::RowText(int row) const
{
    const CXpt* entry = RowEntry(row);
    if (!entry) return {};
    // An entry whose level has no CLevel gets an empty first column.
    const CLevel* level = m_doc.GetLevel(entry->m_level);
    return PadRight(level ? level->m_name : std::string(), 8) + "\t" +
           PadRight(m_doc.Destinations()[static_cast<size_t>(entry->m_destination)]->m_name, 8) + "\t" +
           PadRight(m_doc.Sources()[static_cast<size_t>(entry->m_source)]->m_name, 8);
}

int XptMappingList::AddMappingRow(CXpt* entry)
{
    // Refuses null entries and entries whose destination or source index lies outside the
    // document's tables. The level is not checked here.
    if (!entry || entry->m_destination < 0 || entry->m_source < 0 ||
        entry->m_destination >= static_cast<int>(m_doc.Destinations().size()) ||
        entry->m_source >= static_cast<int>(m_doc.Sources().size()))
        return -1;
    // upper_bound finds the first row with a greater key, so a new entry goes after rows with an
    // equal key. Inserting (0,2,3) among rows keyed (0,2,3), (0,2,3), (0,3,0) puts it at index 2,
    // which is the value returned.
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), entry,
                                        [](const CXpt* a, const CXpt* b) { return Key(*a) < Key(*b); });
    const auto inserted = m_rows.insert(place, entry);
    return static_cast<int>(inserted - m_rows.begin());
}

int XptMappingList::Copy(int row, const CopySteps& steps)
{
    // SteppedCopy from the base class gives the stepped copy or nothing. With nothing, -1 is
    // returned before any word is touched.
    auto copy = SteppedCopy(row, steps.source, steps.destination);
    if (!copy) return -1;
    for (uint32_t& word : copy->m_crosspoints) {
        // Each step rewrites only its own byte and wraps inside it, so 0xFF becomes 0x00 with no
        // carry into the next byte. For example, word 0x0A1B05 with the input step becomes
        // 0x0A1C05. The address byte is never stepped.
        if (steps.input) word = (word & ~0xFF00u) | (((word >> 8) + 1) & 0xFF) << 8;
        if (steps.output) word = (word & ~0xFF0000u) | (((word >> 16) + 1) & 0xFF) << 16;
    }
    return KeepCopy(std::move(copy));
}

bool XptMappingList::Commit()
{
    // Without a change nothing is written, and false tells the caller nothing was committed.
    if (!m_changed) return false;
    // WriteBack is handed the document's remove-all and add members for crosspoint mappings.
    WriteBack(&CDaventorDoc::RemoveAllCrosspointMappings, &CDaventorDoc::AddCrosspointMapping);
    return true;
}

// --- one entry -------------------------------------------------------------------------------------------------

uint32_t MakeCrosspointWord(int address, int input, int output)
{
    // Address goes in bits 0–7, input in 8–15 and output in 16–23, each masked to one byte.
    // Address 3, input 12 and output 40 give 0x280C03, and -1 becomes 0xFF.
    return (static_cast<uint32_t>(address) & 0xFF) | (static_cast<uint32_t>(input) & 0xFF) << 8 |
           (static_cast<uint32_t>(output) & 0xFF) << 16;
}

XptMappingEntry::XptMappingEntry(CDaventorDoc& doc, CXpt& entry) : m_doc(doc), m_entry(entry)
{
    // Appends each of the entry's words in order. AddCrosspointRow leaves m_changed alone, so
    // loading does not count as a change.
    for (uint32_t word : entry.m_crosspoints)
        AddCrosspointRow(word, -1);
}

std::vector<std::string> XptMappingEntry::LevelNames() const
{
    std::vector<std::string> names;
    // One name per level index, empty where the level is missing, so a combo box index equals the
    // level index.
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        names.push_back(level ? level->m_name : std::string());
    }
    return names;
}

std::vector<std::string> XptMappingEntry::DestinationNames() const
{
    return Names(m_doc.Destinations());
}

std::vector<std::string> XptMappingEntry::SourceNames() const
{
    return Names(m_doc.Sources());
}

std::string XptMappingEntry::RowText(uint32_t word)
{
    char text[32];
    // Columns are address (hex, left-aligned in two characters), then output (byte 2), then input
    // (byte 1). Word 0x280C03 shows "3 \t40\t12".
    std::snprintf(text, sizeof text, "%-2x\t%d\t%d", CrosspointByte(word, 0), CrosspointByte(word, 2),
                  CrosspointByte(word, 1));
    return text;
}

int XptMappingEntry::AddCrosspointRow(uint32_t word, int position)
{
    // Any position outside 0..RowCount, including -1, appends; RowCount itself also appends.
    if (position < 0 || position > RowCount()) position = RowCount();
    m_words.insert(m_words.begin() + position, word);
    return position;
}

int XptMappingEntry::Add(uint32_t word)
{
    m_changed = true;
    return AddCrosspointRow(word, -1);
}

int XptMappingEntry::Insert(int selected, uint32_t word)
{
    // Without a valid selection the word is appended, as Add does.
    if (selected < 0 || selected >= RowCount()) return Add(word);
    m_changed = true;
    return AddCrosspointRow(word, selected);
}

int XptMappingEntry::Delete(int selected)
{
    if (selected < 0 || selected >= RowCount()) return -1;
    m_changed = true;
    m_words.erase(m_words.begin() + selected);
    // Selects the row now standing where the deleted one was, or the new last row. Deleting row 4
    // of 5 selects row 3, and -1 is returned once the list is empty.
    if (m_words.empty()) return -1;
    return std::min(selected, RowCount() - 1);
}

bool XptMappingEntry::SetByte(int selected, int index, int value)
{
    // Only bytes 0–2 can be set; the top byte is never touched.
    if (selected < 0 || selected >= RowCount() || index < 0 || index > 2) return false;
    m_changed = true;
    uint32_t& word = m_words[static_cast<size_t>(selected)];
    const int shift = 8 * index;
    // Clears the byte's eight bits and ORs in the value modulo 256, so index 2 with value 300
    // stores 44 in bits 16–23.
    word = (word & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) & 0xFF) << shift;
    return true;
}

int XptMappingEntry::MoveUp(int selected)
{
    // The first row, or a selection out of range, stays put and m_changed is left alone. Otherwise
    // the returned index follows the moved row.
    if (selected <= 0 || selected >= RowCount()) return selected;
    m_changed = true;
    std::swap(m_words[static_cast<size_t>(selected)], m_words[static_cast<size_t>(selected - 1)]);
    return selected - 1;
}

int XptMappingEntry::MoveDown(int selected)
{
    // The last row, or a selection out of range, stays put and m_changed is left alone.
    if (selected < 0 || selected >= RowCount() - 1) return selected;
    m_changed = true;
    std::swap(m_words[static_cast<size_t>(selected)], m_words[static_cast<size_t>(selected + 1)]);
    return selected + 1;
}

int XptMappingEntry::Default(int level, int destination, int source)
{
    const CLevel* l = m_doc.GetLevel(level);
    if (!l || !l->m_enabled || destination < 0 || source < 0 ||
        destination >= static_cast<int>(m_doc.Destinations().size()) ||
        source >= static_cast<int>(m_doc.Sources().size()))
        return -1;
    const CDestination& d = *m_doc.Destinations()[static_cast<size_t>(destination)];
    const CSource& s = *m_doc.Sources()[static_cast<size_t>(source)];
    const auto li = static_cast<size_t>(level);
    // The destination and the source must both be enabled on the level, else nothing is appended.
    if (!d.m_levelEnable[li] || !s.m_levelEnable[li]) return -1;
    int last = -1;
    // The reference count is clamped to 0..kMaxRefs, so a count out of range cannot read past
    // m_refs.
    const int slots = std::clamp(l->m_refCount, 0, CLevel::kMaxRefs);
    for (int i = 0; i < slots; ++i) {
        const CLevelDivisionRef& ref = l->m_refs[static_cast<size_t>(i)];
        // A complex level reads division numbers per reference slot; any other level uses division
        // 0 for every slot.
        const auto numbers = static_cast<size_t>(l->m_complex ? i : 0);
        const int input = s.m_divisionInputs[li][numbers] & 0xFF;
        const int output = d.m_divisionOutputs[li][numbers] & 0xFF;
        if (ref.frameIndex < 0 || ref.frameIndex >= static_cast<int>(m_doc.Frames().size())) continue;
        // A zero input or output, or one outside the reference's first..last range, skips that
        // reference. So does a frame index outside the frame table.
        if (input == 0 || output == 0 || output < ref.firstDestination || output > ref.lastDestination ||
            input < ref.firstSource || input > ref.lastSource)
            continue;
        // A frame with a second device link address answers for the outputs past its first card's share.
        const CFrame& frame = *m_doc.Frames()[static_cast<size_t>(ref.frameIndex)];
        // A second address of -1 means the frame has none. With first destination 1 and 32 maximum
        // outputs, output 33 uses the second address and output 32 the first.
        const bool second = frame.m_secondLinkAddress != -1 && output - ref.firstDestination >= frame.GetMaxOutputs();
        const int address = (second ? frame.m_secondLinkAddress : frame.m_linkAddress) & 0xFF;
        // Each matching reference appends one word through Add, which sets m_changed; last keeps
        // the row of the latest word.
        last = Add(MakeCrosspointWord(address, input, output));
    }
    return last;
}

void XptMappingEntry::Commit(int level, int destination, int source, const std::string& description)
{
    // A negative value or an equal one leaves the field and m_changed as they are.
    auto set = [this](int32_t& field, int value) {
        if (value >= 0 && field != value) {
            field = value;
            m_changed = true;
        }
    };
    set(m_entry.m_level, level);
    set(m_entry.m_destination, destination);
    set(m_entry.m_source, source);
    if (m_entry.m_description != description) {
        m_entry.m_description = description;
        m_changed = true;
    }
    // The words are copied back unconditionally. Whether anything changed is already in m_changed
    // from the edit steps.
    m_entry.m_crosspoints = m_words;
}

} // namespace editors
