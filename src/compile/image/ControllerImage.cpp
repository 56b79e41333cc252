/*
 * Compiles the document into a controller image in a caller's buffer: a header of two-byte words
 * at fixed offsets, each set by Pointer to the position of a table written after the header, then
 * the tables themselves. Run writes them in a fixed order: header, system strings, name table,
 * barring tables, special route map, data tables, salvos, mnemonic table, one block per device
 * address, the crosspoint table, then an end byte and padding. MappingIndex is shared by
 * SpecialRouteMap and CrosspointTable; each one resets and fills it, reads it and clears it again.
 * The result is the image length, -1 when the buffer or working limit is passed, or 0 when a panel
 * block failed or memory ran out (the user has been told).
 */
#include "compile/image/ControllerImage.h"

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// Marker and entry bytes written into the special route map and crosspoint table; each level or
// destination marker is followed by its number.
constexpr uint8_t kLevelMarker = 0xF1;
constexpr uint8_t kDestinationMarker = 0xF2;
constexpr uint8_t kEntry = 0xF3;
constexpr uint8_t kRouteMapLevel = 0xF4;
// Output and input numbers equal to kIdle are written as they are instead of being offset; the
// name table's last source entry is filled with it.
constexpr int kIdle = 254;
// One header word per address, at offset 50 + 2 * address, so address 63 uses word 176.
constexpr int kDeviceAddresses = 64;
// Run turns this into 0, not -1, so the caller makes no image and reports no overflow.
constexpr int kBlockFailed = -2; // DeviceBlocks: a panel's block could not be made (the user has been told)

// Which mapping (by array index) a level, destination and source has. Sized from the document's own counts; a
// mapping naming a level, destination or source outside them has no place and is left out. Sparse, because a
// real document maps a handful of the millions of possible crosspoints.
class MappingIndex
{
public:
    // One map per level and destination, laid out level-major (slot = level * destinations +
    // destination), each keyed by source; Reset also drops every earlier entry.
    void Reset(int destinations, int sources)
    {
        m_destinations = destinations;
        m_sources = sources;
        m_slots.clear();
        m_slots.resize(static_cast<size_t>(CDaventorDoc::kLevelCount) * static_cast<size_t>(destinations));
    }
    // Entries out of range are dropped silently; a later mapping with the same level, destination
    // and source overwrites the earlier one, so the highest array index wins.
    void Set(int level, int destination, int source, int mapping)
    {
        if (level < 0 || level >= CDaventorDoc::kLevelCount || destination < 0 || destination >= m_destinations ||
            source < 0 || source >= m_sources)
            return;
        Slot(level, destination)[source] = mapping;
    }
    // Takes level and destination as given, without the range check Set makes; callers pass a
    // level below kLevelCount and a destination below the count given to Reset.
    std::map<int, int>& Slot(int level, int destination)
    {
        return m_slots[static_cast<size_t>(level) * static_cast<size_t>(m_destinations) +
                       static_cast<size_t>(destination)];
    }
    // -1 when the slot holds no mapping for that source.
    int Find(int level, int destination, int source)
    {
        const auto& slot = Slot(level, destination);
        const auto it = slot.find(source);
        return it == slot.end() ? -1 : it->second;
    }
    // Frees every slot; Slot must not be used again until the next Reset.
    void Clear() { m_slots.clear(); }

private:
    int m_destinations = 0;
    int m_sources = 0;
    std::vector<std::map<int, int>> m_slots;
};

// True when the non-zero values among the first count are all the same number.
bool IsUniform(const std::array<int, 8>& values, int count)
{
    // Zeros are skipped, so {0, 5, 0, 5} is uniform, {3, 0, 5} is not, and all zeros count as
    // uniform.
    int seen = 0;
    for (int k = 0; k < count; ++k) {
        const int v = values[static_cast<size_t>(k)];
        if (v == 0) continue;
        if (seen != 0 && v != seen) return false;
        seen = v;
    }
    return true;
}

// The constructor copies each level once, so the phases do not look the level up again.
struct LevelInfo
{
    const CLevel* level = nullptr;
    int refs = 0; // division references in use, at most 8
    bool enabled = false;
};

class Compiler
{
public:
    // m_names is the name table size; entries past the document's destination or source counts get
    // generated names.
    Compiler(CDaventorDoc& doc, ImageWriter& out, const PanelToskWriters& writers)
        : m_doc(doc), m_out(out), m_writers(writers), m_generation(doc.GetRouterVersion()),
          m_names(doc.GetNameTableSize()), m_dsts(static_cast<int>(doc.Destinations().size())),
          m_srcs(static_cast<int>(doc.Sources().size()))
    {
        for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
            LevelInfo& info = m_levels[static_cast<size_t>(l)];
            info.level = doc.GetLevel(l);
            if (info.level) {
                // Clamped so every loop over refs stays inside the level's reference array,
                // whatever the stored count holds.
                info.refs = std::clamp(info.level->m_refCount, 0, CLevel::kMaxRefs);
                info.enabled = info.level->m_enabled != 0;
            }
        }
        // -1 marks a frame whose output count has not been read yet (see MaxOutputs).
        m_maxOutputs.assign(doc.Frames().size(), -1);
    }

    int Run();

private:
    // Below generation 4: 6-character names, four named levels, five level bytes, and no barring
    // tables or salvos.
    bool Old() const { return m_generation < 4.0f; }
    // Puts the current write position into the header word at offset, then opens a listing table;
    // it must come right before the table's first byte.
    void Pointer(int offset, const std::string& label)
    {
        m_out.PutHeaderWord(offset, m_out.Position(), label);
        m_out.Table(label);
    }
    // The working limit is stricter than the buffer capacity; the phases stop at it between
    // entries.
    bool PastLimit() const { return m_out.Overflowed() || m_out.Position() > kImageWorkingLimit; }
    // A note for an attached listing of what the next bytes stand for, with the numbers in full where the image
    // keeps only their low byte ("dest 300", "mapping 4 12", "triple 5 300 17").
    template <typename... Args> void Note(const char* format, Args... args)
    {
        // Without a sink nothing is formatted, so notes cost nothing in a plain compile.
        if (!m_out.Sink()) return;
        char text[64];
        // Text longer than 63 characters is cut by snprintf.
        std::snprintf(text, sizeof text, format, args...);
        m_out.Field(text);
    }

    void Header();
    void SystemStrings();
    void NameTable();
    void NameEntry(const std::string& name, const std::array<int32_t, 8>& enable,
                   const std::array<std::array<int32_t, 8>, 8>& values);
    void BarringTables();
    void SpecialRouteMap();
    void DataTables();
    void Salvos();
    void MnemonicTable();
    int DeviceBlocks();
    void CrosspointTable();
    void CrosspointPhase1();
    void CrosspointPhase2();
    void CrosspointPhase3();

    void NotRouted()
    {
        const uint8_t entry[4] = {kEntry, 0x90, 0x00, 0x00};
        m_out.Bytes(entry, 4);
    }
    void MappingEntry(const CXpt& m);
    void MappingNote(int source, int mapping)
    {
        Note(m_doc.CrosspointMappings()[static_cast<size_t>(mapping)]->m_crosspoints.empty() ? "not routed %d %d"
                                                                                             : "mapping %d %d",
             source, mapping);
    }
    // A level or destination marker and its number, noted in the listing.
    void Marker(const char* note, int marker, int number)
    {
        Note(note, number);
        m_out.Byte(marker);
        m_out.Byte(number);
    }
    void WriteMapping(int source, int mapping)
    {
        MappingNote(source, mapping);
        MappingEntry(*m_doc.CrosspointMappings()[static_cast<size_t>(mapping)]);
    }
    // The crosspoint mapping of the level, destination and source, when the index holds one: written in place of
    // the crosspoints and taken out of the index so that the last phase does not place it again.
    bool PlaceIndexedMapping(int level, int destination, int source)
    {
        const int mi = m_index.Find(level, destination, source);
        if (mi < 0) return false;
        WriteMapping(source, mi);
        m_index.Slot(level, destination).erase(source);
        return true;
    }
    void Triple(int address, int output, int input)
    {
        m_out.Byte(address);
        m_out.Byte(output);
        m_out.Byte(input);
    }

    const CDestination& Dst(int d) const { return *m_doc.Destinations()[static_cast<size_t>(d)]; }
    const CSource& Src(int s) const { return *m_doc.Sources()[static_cast<size_t>(s)]; }
    int O(int d, int l, int k) const
    {
        return Dst(d).m_divisionOutputs[static_cast<size_t>(l)][static_cast<size_t>(k)];
    }
    int I(int s, int l, int k) const { return Src(s).m_divisionInputs[static_cast<size_t>(l)][static_cast<size_t>(k)]; }
    bool DstOn(int d, int l) const { return Dst(d).m_levelEnable[static_cast<size_t>(l)] != 0; }
    bool SrcOn(int s, int l) const { return Src(s).m_levelEnable[static_cast<size_t>(l)] != 0; }
    const CLevelDivisionRef& Ref(int l, int k) const
    {
        return m_levels[static_cast<size_t>(l)].level->m_refs[static_cast<size_t>(k)];
    }
    // The frame of division reference k of level l; null when the reference names no frame.
    const CFrame* RefFrame(int l, int k) const
    {
        const int index = Ref(l, k).frameIndex;
        const auto& frames = m_doc.Frames();
        return index >= 0 && static_cast<size_t>(index) < frames.size() ? frames[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    }
    // Once per frame and compile: a two-address frame reads it from the profile file.
    int MaxOutputs(size_t frameIndex)
    {
        int& m = m_maxOutputs[frameIndex];
        if (m < 0) m = m_doc.Frames()[frameIndex]->GetMaxOutputs();
        return m;
    }
    int RefMaxOutputs(int l, int k) { return MaxOutputs(static_cast<size_t>(Ref(l, k).frameIndex)); }
    int LastSourceOn(int l) const
    {
        for (int s = m_srcs - 1; s >= 0; --s)
            if (SrcOn(s, l)) return s;
        return -1;
    }

    CDaventorDoc& m_doc;
    ImageWriter& m_out;
    const PanelToskWriters& m_writers;
    float m_generation;
    int m_names;
    int m_dsts;
    int m_srcs;
    std::array<LevelInfo, CDaventorDoc::kLevelCount> m_levels;
    std::vector<int> m_maxOutputs;
    MappingIndex m_index;
};

void Compiler::Header()
{
    // Bytes 0x55, 0xAA read as a little-endian word give 0xAA55, the value the sink is told; the
    // rest of the header is zero, so every pointer not set later stays 0.
    m_out.Table("header");
    m_out.Byte(0x55);
    m_out.Byte(0xAA);
    m_out.Fill(0, kImageHeaderSize - 2);
    if (m_out.Sink()) m_out.Sink()->OnHeaderWord(0, "CHECK", 0xAA55);
}

void Compiler::SystemStrings()
{
    // Header word 2; five strings in a fixed order, each ended by byte 13, the list ended by 0.
    Pointer(2, "TTYPE");
    const std::string* texts[] = {&m_doc.m_systemName, &m_doc.m_systemVersion, &m_doc.m_author, &m_doc.GetTitle(),
                                  &m_doc.m_job};
    for (const std::string* text : texts) {
        m_out.Chars(*text);
        m_out.Byte(13);
    }
    m_out.Byte(0);
}

void Compiler::NameEntry(const std::string& name, const std::array<int32_t, 8>& enable,
                         const std::array<std::array<int32_t, 8>, 8>& values)
{
    // Name field of 6 or 8 characters, then a 0 byte.
    m_out.TextField(name, Old() ? 6 : 8);
    m_out.Byte(0);
    // Below generation 4 five level bytes follow, though only four levels are named.
    const int levelBytes = Old() ? 5 : 8;
    for (int l = 0; l < levelBytes; ++l) {
        // Per level, the first non-zero value among the level's references, or 0 when the entry is
        // not enabled on that level; enable on, refs 3 and values {0, 7, 9} give 7.
        int value = 0;
        if (enable[static_cast<size_t>(l)] != 0)
            for (int k = 0; k < m_levels[static_cast<size_t>(l)].refs; ++k) {
                const int v = values[static_cast<size_t>(l)][static_cast<size_t>(k)];
                if (v != 0) {
                    value = v;
                    break;
                }
            }
        m_out.Byte(value);
    }
}

void Compiler::NameTable()
{
    // Header word 6; level names, then destination names, then source names, each list ended by
    // 0xFF.
    Pointer(6, "NTAB");
    const int width = Old() ? 6 : 8;
    const int levelBytes = Old() ? 5 : 8;
    m_out.Field("level names");
    for (int l = 0; l < (Old() ? 4 : 8); ++l) {
        const CLevel* level = m_levels[static_cast<size_t>(l)].level;
        m_out.TextField(level ? level->m_name : std::string(), width);
        m_out.Byte(0);
    }
    m_out.Byte(0xFF);

    m_out.Field("destination names");
    char fill[32];
    // Always m_names entries, whatever the document holds.
    for (int i = 0; i < m_names; ++i) {
        if (i < m_dsts) {
            const CDestination& d = Dst(i);
            NameEntry(d.m_name, d.m_levelEnable, d.m_divisionOutputs);
        } else {
            // Precision 3 pads with zeros: entry index 4 gives "DST005", and from generation 4 two
            // spaces widen it to 8 characters; level bytes are all zero.
            std::snprintf(fill, sizeof fill, Old() ? "DST%-3.3d" : "DST%-3.3d  ", i + 1);
            m_out.TextField(fill, width);
            m_out.Byte(0);
            m_out.Fill(0, levelBytes);
        }
    }
    m_out.Byte(0xFF);

    m_out.Field("source names");
    // When there are fewer sources than m_names, the final entry is the idle one, and entries
    // between the last source and it are fillers.
    for (int i = 0; i < m_names; ++i) {
        if (i < m_srcs) {
            const CSource& s = Src(i);
            NameEntry(s.m_name, s.m_levelEnable, s.m_divisionInputs);
        } else if (i == m_names - 1) {
            m_out.TextField(Old() ? "-IDLE-" : "--IDLE--", width);
            m_out.Byte(0);
            m_out.Fill(kIdle, levelBytes);
        } else {
            // A filler source carries its own number (index + 1) as every level byte; the uint8_t
            // cast wraps numbers above 255.
            std::snprintf(fill, sizeof fill, Old() ? "SRC%-3.3d" : "SRC%-3.3d  ", i + 1);
            m_out.TextField(fill, width);
            m_out.Byte(0);
            m_out.Fill(static_cast<uint8_t>(i + 1), levelBytes);
        }
    }
    m_out.Byte(0xFF);
}

void Compiler::BarringTables()
{
    // A level gets a table only when it is enabled and some destination enabled on it has a
    // non-zero first route bar; otherwise its header word stays 0.
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        if (!m_levels[static_cast<size_t>(l)].enabled) continue;
        auto firstBar = [&](const CDestination& d) -> int {
            const auto& bars = d.m_routeBars[static_cast<size_t>(l)];
            return d.m_levelEnable[static_cast<size_t>(l)] != 0 && !bars.empty() ? bars.front() : 0;
        };
        bool wanted = false;
        for (int d = 0; d < m_dsts && !wanted; ++d)
            wanted = firstBar(Dst(d)) != 0;
        if (!wanted) continue;
        // Level l uses header word 8 + 2 * l, so level 0 is at 8 and level 3 at 14.
        Pointer(8 + 2 * l, "LEV" + std::to_string(l + 1) + "BAR");
        // One byte per name-table entry: the destination's first bar, or 0 for filler entries.
        for (int i = 0; i < m_names; ++i)
            m_out.Byte(i < m_dsts ? firstBar(Dst(i)) : 0);
    }
}

void Compiler::SpecialRouteMap()
{
    // Header word 28.
    Pointer(28, "SRM");
    const auto& mappings = m_doc.RouteMappings();
    m_index.Reset(m_dsts, m_srcs);
    for (size_t mi = 0; mi < mappings.size(); ++mi) {
        const CXpt& m = *mappings[mi];
        // The mapping's level field is a bit mask, so one mapping is entered on every level whose
        // bit is set: 0x5 enters it on levels 0 and 2.
        for (int l = 0; l < CDaventorDoc::kLevelCount; ++l)
            if ((m.m_level & 0xFFFF) & (1 << l))
                m_index.Set(l, m.m_destination & 0xFFFF, m.m_source & 0xFFFF, static_cast<int>(mi));
    }
    // The level marker is written only before its first destination with mappings; levels without
    // any write nothing.
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        bool levelStarted = false;
        for (int d = 0; d < m_dsts; ++d) {
            const auto& slot = m_index.Slot(l, d);
            if (slot.empty()) continue;
            if (!levelStarted) {
                Marker("level %d", kRouteMapLevel, l);
                levelStarted = true;
            }
            Marker("dest %d", kDestinationMarker, d);
            bool firstSource = true;
            // std::map iterates in ascending source order, so sources come out sorted.
            for (const auto& [s, mi] : slot) {
                const CXpt& m = *mappings[static_cast<size_t>(mi)];
                std::string name;
                int p1 = -1, p2 = -1;
                // A description with a number pair supplies the numbers used below; -1 means the
                // pair is absent.
                ParseNameWithNumberPair(m.m_description, name, p1, p2);
                if (firstSource) {
                    // Written once per destination, before its first entry: the pair's second
                    // number, else the destination index.
                    m_out.Byte(p2 == -1 ? d : p2);
                    firstSource = false;
                }
                Note(m.m_crosspoints.empty() ? "not routed %d %d" : "mapping %d %d", s, mi);
                m_out.Byte(kEntry);
                // An empty crosspoint list gives the entry byte and four fixed bytes with no
                // source byte.
                if (m.m_crosspoints.empty()) {
                    const uint8_t none[4] = {0xA0, 0, 0, 0};
                    m_out.Bytes(none, 4);
                    continue;
                }
                // Source, then the pair's first number or the source, then three bytes per
                // crosspoint decoded at the document's generation.
                m_out.Byte(s);
                m_out.Byte(p1 == -1 ? s : p1);
                for (uint32_t w : m.m_crosspoints) {
                    const CCrosspoint x(w);
                    m_out.Byte(x.GetLevels());
                    m_out.Byte(x.GetDestination(m_generation));
                    m_out.Byte(x.GetSource(m_generation));
                }
            }
        }
    }
    m_out.Byte(0xFF);
    // The index is reset again by CrosspointTable, so nothing from the route mappings carries
    // over.
    m_index.Clear();
}

void Compiler::DataTables()
{
    const auto& tables = m_doc.DataTables();
    // At most the first three tables, at header words 30, 32 and 34; an empty table keeps its word
    // at 0.
    for (size_t t = 0; t < 3 && t < tables.size(); ++t) {
        const auto& bytes = tables[t]->m_bytes;
        if (bytes.empty()) continue;
        Pointer(30 + 2 * static_cast<int>(t), "DATA0" + std::to_string(t + 1));
        m_out.Bytes(bytes.data(), static_cast<int>(bytes.size()));
    }
}

void Compiler::Salvos()
{
    const auto& salvos = m_doc.Salvos();
    char label[32];
    // The first seven salvos get header words 36 to 48, which ends just before the device
    // addresses' words.
    for (size_t i = 0; i < salvos.size(); ++i) {
        std::snprintf(label, sizeof label, "SALVO%02zu", i + 1);
        if (i < 7) {
            Pointer(36 + 2 * static_cast<int>(i), label);
        } else {
            // From the eighth salvo on, header word 26 points to one count byte of the extra
            // salvos, and they follow back to back; 10 salvos give count 3, then salvos 8 to 10.
            if (i == 7) {
                Pointer(26, "E-SALVOS");
                m_out.Byte(static_cast<int>(salvos.size() - 7));
            }
            m_out.Table(label);
        }
        for (uint32_t w : salvos[i]->m_crosspoints) {
            const CCrosspoint x(w);
            m_out.Byte(x.GetLevels());
            // Destination and source are written one higher than CCrosspoint gives them, unlike
            // the special route map; each salvo ends with 0.
            m_out.Byte(x.GetDestination(m_generation) + 1);
            m_out.Byte(x.GetSource(m_generation) + 1);
        }
        m_out.Byte(0);
    }
}

void Compiler::MnemonicTable()
{
    // Header word 24; 10-character legends for every level, then destinations, then sources, each
    // group ended by 0xFF.
    Pointer(24, "MTAB");
    auto legend = [&](std::string text) {
        FlattenButtonText(text);
        m_out.TextField(text, 10);
    };
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        const CLevel* level = m_levels[static_cast<size_t>(l)].level;
        legend(level ? level->m_lcdLegend : std::string());
    }
    m_out.Byte(0xFF);
    char fill[32];
    for (int i = 0; i < m_names; ++i) {
        if (i < m_dsts) {
            legend(Dst(i).m_lcdLegend);
        } else {
            // Fillers are exactly 10 characters, for example " DST  005 ".
            std::snprintf(fill, sizeof fill, " DST  %3.3d ", i + 1);
            m_out.TextField(fill, 10);
        }
    }
    m_out.Byte(0xFF);
    for (int i = 0; i < m_names; ++i) {
        if (i < m_srcs) {
            legend(Src(i).m_lcdLegend);
        } else {
            std::snprintf(fill, sizeof fill, " SRC  %3.3d ", i + 1);
            m_out.TextField(fill, 10);
        }
    }
    m_out.Byte(0xFF);
}

int Compiler::DeviceBlocks()
{
    // Address to list index, -1 for none; an address outside 0 to 63 is not entered, and a later
    // item at the same address replaces the earlier one.
    std::array<int, kDeviceAddresses> frames, panels, specials;
    frames.fill(-1);
    panels.fill(-1);
    specials.fill(-1);
    auto enter = [](std::array<int, kDeviceAddresses>& map, int address, int index) {
        if (address >= 0 && address < kDeviceAddresses) map[static_cast<size_t>(address)] = index;
    };
    const auto& frameList = m_doc.Frames();
    for (size_t i = 0; i < frameList.size(); ++i) {
        enter(frames, frameList[i]->m_linkAddress, static_cast<int>(i));
        // A frame with a second link address is entered at both addresses, so its block is written
        // twice, once under each address's header word.
        if (frameList[i]->m_secondLinkAddress != -1)
            enter(frames, frameList[i]->m_secondLinkAddress, static_cast<int>(i));
    }
    const auto& panelList = m_doc.Panels();
    for (size_t i = 0; i < panelList.size(); ++i)
        enter(panels, panelList[i]->address, static_cast<int>(i));
    const auto& specialList = m_doc.SpecialInterfaceList();
    for (size_t i = 0; i < specialList.size(); ++i) {
        // Only panels, parallel ports and frames are recognised; other interface objects get no
        // block.
        fw::Serializable* object = specialList[i].get();
        if (auto* p = dynamic_cast<CPanel*>(object))
            enter(specials, p->address, static_cast<int>(i));
        else if (auto* pp = dynamic_cast<CParallelPort*>(object))
            enter(specials, pp->m_linkAddress, static_cast<int>(i));
        else if (auto* f = dynamic_cast<CFrame*>(object))
            enter(specials, f->m_linkAddress, static_cast<int>(i));
    }

    char label[8];
    // False when an E-series panel's block could not be made: its header word already points here, at whatever
    // would follow, so no image may be made from this run.
    auto writePanel = [&](CPanel& panel, int address) {
        // Panels other than E-series types are appended without a result check.
        if (!IsToskImagePanelType(panel.typeCode)) {
            AppendImageBlock(m_doc, panel, m_out);
            return true;
        }
        // A non-zero result counts as success; so does overflow, which the loop's check after the
        // block then turns into -1.
        if (AppendToskImage(m_doc, panel, m_out, m_writers) != 0 || m_out.Overflowed()) return true;
        char text[400];
        std::snprintf(text, sizeof text,
                      "The %s panel \"%s\" at Hemlin Address %02X could not be compiled.\n"
                      "No configuration was made: nothing is written or sent.",
                      panel.model.c_str(), panel.name.c_str(), static_cast<unsigned>(address));
        fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Error);
        return false;
    };
    // At each address frames take precedence over panels and panels over special interfaces, so an
    // address listed twice gets only one block.
    for (int a = 0; a < kDeviceAddresses; ++a) {
        // Checked before each block, so the image can run past the limit by at most one block.
        if (m_out.Position() > kImageWorkingLimit) return -1;
        const size_t at = static_cast<size_t>(a);
        const int headerOffset = 50 + 2 * a;
        if (frames[at] >= 0) {
            std::snprintf(label, sizeof label, "FRM%02X", a);
            Pointer(headerOffset, label);
            AppendImageBlock(m_doc, *frameList[static_cast<size_t>(frames[at])], m_out, a);
        } else if (panels[at] >= 0) {
            std::snprintf(label, sizeof label, "PAN%02X", a);
            Pointer(headerOffset, label);
            if (!writePanel(*panelList[static_cast<size_t>(panels[at])], a)) return kBlockFailed;
        } else if (specials[at] >= 0) {
            std::snprintf(label, sizeof label, "INT%02X", a);
            Pointer(headerOffset, label);
            fw::Serializable* object = specialList[static_cast<size_t>(specials[at])].get();
            if (auto* p = dynamic_cast<CPanel*>(object)) {
                if (!writePanel(*p, a)) return kBlockFailed;
            } else if (auto* pp = dynamic_cast<CParallelPort*>(object))
                AppendImageBlock(m_doc, *pp, m_out);
            else if (auto* f = dynamic_cast<CFrame*>(object))
                AppendImageBlock(m_doc, *f, m_out, a);
        }
        if (m_out.Overflowed()) return -1;
    }
    return 0;
}

void Compiler::MappingEntry(const CXpt& m)
{
    // A mapping without crosspoints becomes the not-routed entry.
    if (m.m_crosspoints.empty()) {
        NotRouted();
        return;
    }
    m_out.Byte(kEntry);
    for (uint32_t w : m.m_crosspoints) {
        // The word's third byte is written before its second, each lowered by one unless it is
        // kIdle: 0x00050301 gives bytes 01, 04, 02.
        const int b0 = w & 0xFF, b1 = (w >> 8) & 0xFF, b2 = (w >> 16) & 0xFF;
        m_out.Byte(b0);
        m_out.Byte(b2 == kIdle ? kIdle : b2 - 1);
        m_out.Byte(b1 == kIdle ? kIdle : b1 - 1);
    }
}

// Levels spread over several frames: a destination needs entries when some source reaches it through
// divisions that number it differently.
void Compiler::CrosspointPhase1()
{
    // Advanced frames turn off the spread test below, so simple levels are left out of this phase
    // entirely.
    const bool advanced = m_doc.GetAdvancedFrameWord() != 0;
    for (int l = 0; l < CDaventorDoc::kLevelCount && !PastLimit(); ++l) {
        const LevelInfo& info = m_levels[static_cast<size_t>(l)];
        const int c = info.refs;
        // Levels with one reference or none are left to phase 2 and phase 3.
        if (c <= 1) continue;
        // A simple level takes part only when some referenced frame carries it on a division past
        // its first.
        if (info.level->m_complex == 0) {
            if (advanced) continue;
            bool spread = false;
            for (int k = 0; k < c && !spread; ++k) {
                const CFrame* f = RefFrame(l, k);
                if (!f || f->m_divisionCount <= 1) continue;
                for (int j = 1; j < std::min(f->m_divisionCount, CFrame::kDivisions) && !spread; ++j)
                    spread = f->m_divisions[static_cast<size_t>(j)].m_level == l;
            }
            if (!spread) continue;
        }
        // The inputs of the sources defined on the level, for the search below, grouped by which divisions
        // carry a non-zero input: a source meets a destination with more than one pair only through two
        // divisions where both are non-zero. A source whose non-zero inputs are all one number meets a destination
        // whose non-zero outputs are all one number with a single pair, so for such destinations only the other
        // sources need looking at.
        using Inputs = std::vector<std::array<int, 8>>;
        // Grouped by mask of non-zero divisions, at most 8 bits; a source with fewer than two
        // non-zero inputs is left out, since it meets any destination through one division at
        // most.
        std::array<Inputs, 256> inputs, mixedInputs;
        for (int s = 0; s < m_srcs; ++s)
            if (SrcOn(s, l)) {
                std::array<int, 8> in{};
                int mask = 0;
                for (int k = 0; k < c; ++k) {
                    in[static_cast<size_t>(k)] = I(s, l, k);
                    if (in[static_cast<size_t>(k)] != 0) mask |= 1 << k;
                }
                if (CountSetBits(static_cast<uint32_t>(mask)) < 2) continue;
                inputs[static_cast<size_t>(mask)].push_back(in);
                if (!IsUniform(in, c)) mixedInputs[static_cast<size_t>(mask)].push_back(in);
            }
        bool levelMarked = false;
        for (int d = 0; d < m_dsts && !PastLimit(); ++d) {
            if (!DstOn(d, l)) continue;
            std::array<int, 8> o{};
            int outputMask = 0;
            for (int k = 0; k < c; ++k) {
                o[static_cast<size_t>(k)] = O(d, l, k);
                if (o[static_cast<size_t>(k)] != 0) outputMask |= 1 << k;
            }
            bool needed = false;
            // For a uniform destination only mixed sources are searched, following the comment
            // above.
            const auto& groups = IsUniform(o, c) ? mixedInputs : inputs;
            // Masks start at 3 because every smaller mask has fewer than two bits; groups sharing
            // fewer than two divisions with the destination are skipped.
            for (int mask = 3; mask < 256 && !needed; ++mask) {
                if (groups[static_cast<size_t>(mask)].empty() ||
                    CountSetBits(static_cast<uint32_t>(mask & outputMask)) < 2)
                    continue;
                for (const auto& in : groups[static_cast<size_t>(mask)]) {
                    // Needed when two shared divisions give different (output, input) pairs:
                    // outputs {5, 5} with inputs {2, 3} give (5, 2) and (5, 3).
                    int firstO = 0, firstI = 0;
                    bool seen = false;
                    for (int k = 0; k < c && !needed; ++k) {
                        const int ok = o[static_cast<size_t>(k)], ik = in[static_cast<size_t>(k)];
                        if (ok == 0 || ik == 0) continue;
                        if (!seen) {
                            firstO = ok;
                            firstI = ik;
                            seen = true;
                        } else if (ok != firstO || ik != firstI) {
                            needed = true;
                        }
                    }
                    if (needed) break;
                }
            }
            if (!needed) continue;
            if (!levelMarked) {
                Marker("level %d", kLevelMarker, l);
                levelMarked = true;
            }
            Marker("dest %d", kDestinationMarker, d);
            // Source 0 always gets an entry, even when it is off the level; other sources get one
            // only when on.
            for (int s = 0; s < m_srcs && !m_out.Overflowed(); ++s) {
                const bool on = SrcOn(s, l);
                if (s != 0 && !on) continue;
                // An indexed mapping replaces the computed entry and is erased, so phase 3 will
                // not write it again.
                if (PlaceIndexedMapping(l, d, s)) continue;
                if (!on) {
                    Note("not routed %d", s);
                    NotRouted();
                    continue;
                }
                int triples[CLevel::kMaxRefs][3];
                int n = 0;
                // One triple per division where output and input are both non-zero, below m_names,
                // and the reference names a frame.
                for (int k = 0; k < c; ++k) {
                    const int ov = o[static_cast<size_t>(k)], iv = I(s, l, k);
                    if (ov == 0 || iv == 0 || ov >= m_names || iv >= m_names) continue;
                    const CFrame* f = RefFrame(l, k);
                    if (!f) continue;
                    const int m = RefMaxOutputs(l, k);
                    const CLevelDivisionRef& ref = Ref(l, k);
                    const bool single = f->m_divisionCount == 1;
                    // The second address serves outputs past the frame's max outputs; a
                    // multi-division frame compares the raw output, a single-division one the
                    // output relative to the reference's first destination.
                    const bool second =
                        f->m_secondLinkAddress != -1 && ((f->m_divisionCount > 1 && ov > m) ||
                                                         (f->m_divisionCount <= 1 && ov - ref.firstDestination >= m));
                    // Single-division frames count from the reference's first destination and
                    // source; others count from 1. Multi-division, max 32, output 40 and input 3
                    // give the second address, output 7 and input 2.
                    int outByte = single ? ov - ref.firstDestination : ov - 1;
                    if (second) outByte -= m;
                    const int inByte = single ? iv - ref.firstSource : iv - 1;
                    triples[n][0] = second ? f->m_secondLinkAddress : f->m_linkAddress;
                    triples[n][1] = ov == kIdle ? kIdle : outByte;
                    triples[n][2] = iv == kIdle ? kIdle : inByte;
                    ++n;
                }
                // No division produced a triple, so the source is written as not routed.
                if (n == 0) {
                    Note("not routed %d", s);
                    NotRouted();
                    continue;
                }
                Note("computed %d", s);
                m_out.Byte(kEntry);
                for (int t = 0; t < n; ++t) {
                    Note("triple %d %d %d", triples[t][0], triples[t][1], triples[t][2]);
                    Triple(triples[t][0], triples[t][1], triples[t][2]);
                }
            }
        }
    }
}

// Levels served by one frame each (the frames' later divisions), only without advanced frames.
void Compiler::CrosspointPhase2()
{
    // With advanced frames this phase writes nothing.
    if (m_doc.GetAdvancedFrameWord() != 0) return;
    // A level with no enabled source having a non-zero first input gets no destination entries
    // here.
    std::array<bool, CDaventorDoc::kLevelCount> anyInput{};
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l)
        for (int s = 0; s < m_srcs && !anyInput[static_cast<size_t>(l)]; ++s)
            anyInput[static_cast<size_t>(l)] = SrcOn(s, l) && I(s, l, 0) != 0;

    for (size_t fi = 0; fi < m_doc.Frames().size(); ++fi) {
        if (PastLimit()) break;
        const CFrame& f = *m_doc.Frames()[fi];
        const int divisions = std::clamp(f.m_divisionCount, 0, CFrame::kDivisions);
        const int m = MaxOutputs(fi);
        bool secondSkipped = false;
        // Division 0 is taken only on a two-bank audio frame with more than one division;
        // otherwise the scan starts at 1.
        for (int j = (f.m_typeCode == frame_type::kAudioTwoBank && divisions > 1) ? 0 : 1;
             j < divisions && !PastLimit(); ++j) {
            const FrameDivision& division = f.m_divisions[static_cast<size_t>(j)];
            // On a frame with a second link address, the first division starting past max outputs
            // is skipped, and only that one.
            if (f.m_secondLinkAddress != -1 && !secondSkipped && division.m_firstDestination > m) {
                secondSkipped = true;
                continue;
            }
            const int l = division.m_level;
            // Levels with more than one reference belong to phase 1; the level marker is written
            // even when no destination follows.
            if (l < 0 || l >= CDaventorDoc::kLevelCount || m_levels[static_cast<size_t>(l)].refs > 1) continue;
            Marker("level %d", kLevelMarker, l);
            for (int d = 0; d < m_dsts && !PastLimit(); ++d) {
                if (!DstOn(d, l)) continue;
                const int ov = O(d, l, 0);
                if (ov == 0 || !anyInput[static_cast<size_t>(l)]) continue;
                Marker("dest %d", kDestinationMarker, d);
                for (int s = 0; s < m_srcs && !m_out.Overflowed(); ++s) {
                    const bool on = SrcOn(s, l);
                    if (s != 0 && !on) continue;
                    if (PlaceIndexedMapping(l, d, s)) continue;
                    const int iv = on ? I(s, l, 0) : 0;
                    if (!on || iv == 0) {
                        Note("not routed %d", s);
                        NotRouted();
                        continue;
                    }
                    // Output past max outputs goes to the second address: max 32 and output 33
                    // give output byte 0; numbers here always count from 1, not from the
                    // reference.
                    const bool second = f.m_secondLinkAddress != -1 && ov > m;
                    Note("computed %d", s);
                    Note("triple %d %d %d", second ? f.m_secondLinkAddress : f.m_linkAddress,
                         ov == kIdle ? kIdle : ov - 1 - (second ? m : 0), iv == kIdle ? kIdle : iv - 1);
                    m_out.Byte(kEntry);
                    Triple(second ? f.m_secondLinkAddress : f.m_linkAddress,
                           ov == kIdle ? kIdle : ov - 1 - (second ? m : 0), iv == kIdle ? kIdle : iv - 1);
                }
            }
        }
    }
}

// Crosspoint mappings the first two phases did not place.
void Compiler::CrosspointPhase3()
{
    // The index now holds only mappings phases 1 and 2 did not place.
    for (int l = 0; l < CDaventorDoc::kLevelCount && !PastLimit(); ++l) {
        const LevelInfo& info = m_levels[static_cast<size_t>(l)];
        const int lastOn = LastSourceOn(l);
        bool levelMarked = false;
        for (int d = 0; d < m_dsts && !PastLimit(); ++d) {
            auto& slot = m_index.Slot(l, d);
            if (slot.empty()) continue;
            if (!levelMarked) {
                Marker("level %d", kLevelMarker, l);
                levelMarked = true;
            }
            Marker("dest %d", kDestinationMarker, d);
            // Entries run up to the larger of the last mapped source and the last source on the
            // level, so sources between them are computed or written as not routed.
            const int last = std::max(slot.rbegin()->first, lastOn);
            const bool dstOn = DstOn(d, l);
            for (int s = 0; s <= last && !m_out.Overflowed(); ++s) {
                const auto it = slot.find(s);
                if (it != slot.end()) {
                    WriteMapping(s, it->second);
                    continue;
                }
                int found = -1;
                // Uses the first reference where output and input are both non-zero and a frame
                // exists, and only when the level is enabled and both ends are on it.
                if (info.enabled && dstOn && SrcOn(s, l))
                    for (int k = 0; k < info.refs && found < 0; ++k)
                        if (O(d, l, k) != 0 && I(s, l, k) != 0 && RefFrame(l, k)) found = k;
                if (found < 0) {
                    Note("not routed %d", s);
                    NotRouted();
                    continue;
                }
                const CFrame* f = RefFrame(l, found);
                const CLevelDivisionRef& ref = Ref(l, found);
                const int m = RefMaxOutputs(l, found);
                const int ov = O(d, l, found), iv = I(s, l, found);
                // Counts from the reference's first destination; first destination 1, max 16 and
                // output 20 give the second address and output byte 3.
                const bool second = f->m_secondLinkAddress != -1 && ov - ref.firstDestination >= m;
                Note("computed %d", s);
                Note("triple %d %d %d", second ? f->m_secondLinkAddress : f->m_linkAddress,
                     ov == kIdle ? kIdle : ov - ref.firstDestination - (second ? m : 0),
                     iv == kIdle ? kIdle : iv - ref.firstSource);
                m_out.Byte(kEntry);
                Triple(second ? f->m_secondLinkAddress : f->m_linkAddress,
                       ov == kIdle ? kIdle : ov - ref.firstDestination - (second ? m : 0),
                       iv == kIdle ? kIdle : iv - ref.firstSource);
            }
        }
    }
}

void Compiler::CrosspointTable()
{
    // Header word 4; here the level field is a single level number, not a mask, and a level out of
    // range drops the mapping.
    Pointer(4, "XTAB");
    const auto& mappings = m_doc.CrosspointMappings();
    m_index.Reset(m_dsts, m_srcs);
    for (size_t mi = 0; mi < mappings.size(); ++mi) {
        const CXpt& m = *mappings[mi];
        m_index.Set(m.m_level & 0xFFFF, m.m_destination & 0xFFFF, m.m_source & 0xFFFF, static_cast<int>(mi));
    }
    // The order matters: phases 1 and 2 erase what they place, so phase 3 writes only the rest.
    m_out.Field("phase 1");
    CrosspointPhase1();
    m_out.Field("phase 2");
    CrosspointPhase2();
    m_out.Field("phase 3");
    CrosspointPhase3();
    m_index.Clear();
}

int Compiler::Run()
{
    Header();
    SystemStrings();
    NameTable();
    if (!Old()) BarringTables();
    SpecialRouteMap();
    DataTables();
    if (!Old()) Salvos();
    // Only from generation 5, and only when some panel's frame use is 26 or 29.
    if (m_generation >= 5.0f) {
        bool wanted = false;
        for (const auto& panel : m_doc.Panels())
            wanted = wanted || panel->frameUse == 26 || panel->frameUse == 29;
        if (wanted) MnemonicTable();
    }
    if (m_out.Overflowed()) return -1;
    // A failed panel block returns 0; other failures return -1.
    if (const int devices = DeviceBlocks(); devices < 0) return devices == kBlockFailed ? 0 : -1;
    CrosspointTable();
    // Reaching the working limit exactly also counts as failure here.
    if (m_out.Overflowed() || m_out.Position() >= kImageWorkingLimit) return -1;
    m_out.Table("end");
    m_out.Byte(0xFF);
    // After the end byte, 0xFF pads to a multiple of 8: an end byte at position 1020 brings the
    // position to 1021, and three more bytes bring it to 1024.
    while (m_out.Position() % 8 != 0)
        m_out.Byte(0xFF);
    return m_out.Overflowed() ? -1 : m_out.Position();
}

} // namespace

int BuildImage(CDaventorDoc& doc, uint8_t* buffer, int capacity, const PanelToskWriters& writers, ImageSink* sink)
{
    // The writer is bounded by capacity and reports overflow instead of writing past it.
    ImageWriter out(buffer, capacity, sink);
    // Running out of memory while compiling gives 0 with a message, the same result as a failed
    // panel block.
    try {
        Compiler compiler(doc, out, writers);
        return compiler.Run();
    } catch (const std::bad_alloc&) {
        fw::MessageBox("Not enough available memory, free some and try again!", fw::Buttons::Ok);
        return 0;
    }
}

int BuildImage(CDaventorDoc& doc, std::vector<uint8_t>& buffer, const PanelToskWriters& writers, ImageSink* sink)
{
    try {
        // The buffer is resized to kImageBufferSize zero bytes; if that allocation fails, 0 is
        // returned before any compiling.
        buffer.assign(kImageBufferSize, 0);
    } catch (const std::bad_alloc&) {
        fw::MessageBox("Not enough available memory, free some and try again!", fw::Buttons::Ok);
        return 0;
    }
    return BuildImage(doc, buffer.data(), static_cast<int>(buffer.size()), writers, sink);
}

} // namespace compile
