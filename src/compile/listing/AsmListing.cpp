/*
 * Produces an assembler-source text listing of the controller image. A Listing first compiles the
 * whole image into an oversized buffer with a RecordingSink attached. It then writes the head
 * comments, the header word table, and the name, barring, data, salvo and mnemonic tables from the
 * document, and then each device block through WriteAsmBlock. Last come the crosspoint table and
 * the special route map, rebuilt from the field notes and bytes the sink recorded. BarringFlags
 * must run before HeaderWords and BarringTables, which both read the flags it sets.
 * BuildAsmListing leaves the text empty on any failure, out-of-memory included.
 */
#include "compile/listing/AsmListing.h"

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "compile/listing/ListingSink.h"

#include "framework/Prompt.h"
#include "framework/Text.h"
#include "framework/Version.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "util/Legends.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

using compile::listing::Append;

namespace {

// Only link addresses 0 to 63 are mapped, so a device at any other address gets neither a header
// word nor a block in the listing.
constexpr int kDeviceAddresses = 64;
// Listed in every level column of the last source row of the name table when that row is a
// placeholder.
constexpr int kIdle = 254;

// Which device stands at each link address below 64, by kind; a later record replaces an earlier one.
struct DeviceMaps
{
    // Each entry is an index into the document's frame, panel or special interface list, or -1
    // when nothing stands at that address.
    std::array<int, kDeviceAddresses> frames{};
    std::array<int, kDeviceAddresses> panels{};
    std::array<int, kDeviceAddresses> specials{};

    // A frame is entered at its second link address as well, unless that address is -1. Because
    // later records overwrite earlier ones, two panels at address 5 leave only the second in the
    // map. A special interface that is none of the three handled types is not entered.
    explicit DeviceMaps(const CDaventorDoc& doc)
    {
        frames.fill(-1);
        panels.fill(-1);
        specials.fill(-1);
        auto enter = [](std::array<int, kDeviceAddresses>& map, int address, size_t index) {
            if (address >= 0 && address < kDeviceAddresses) map[static_cast<size_t>(address)] = static_cast<int>(index);
        };
        const auto& frameList = doc.Frames();
        for (size_t i = 0; i < frameList.size(); ++i) {
            enter(frames, frameList[i]->m_linkAddress, i);
            if (frameList[i]->m_secondLinkAddress != -1) enter(frames, frameList[i]->m_secondLinkAddress, i);
        }
        const auto& panelList = doc.Panels();
        for (size_t i = 0; i < panelList.size(); ++i)
            enter(panels, panelList[i]->address, i);
        const auto& specialList = doc.SpecialInterfaceList();
        for (size_t i = 0; i < specialList.size(); ++i) {
            const fw::Serializable* object = specialList[i].get();
            if (auto* p = dynamic_cast<const CPanel*>(object))
                enter(specials, p->address, i);
            else if (auto* pp = dynamic_cast<const CParallelPort*>(object))
                enter(specials, pp->m_linkAddress, i);
            else if (auto* f = dynamic_cast<const CFrame*>(object))
                enter(specials, f->m_linkAddress, i);
        }
    }
};

// The ctime form: "Mon Dec 14 06:51:37 2026\n".
std::string TimeText(std::time_t when)
{
    // localtime_r is the POSIX call; the day of month is space padded by %2d, as in the ctime
    // form.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&when, &local);
    std::string text;
    // The % 7 and % 12 keep the array indexes in range whatever the broken-down time holds.
    Append(text, "%s %s %2d %02d:%02d:%02d %d\n", days[local.tm_wday % 7], months[local.tm_mon % 12], local.tm_mday,
           local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

class Listing
{
public:
    // m_old (generation below 4) selects the short layout: 6-character names, 4 level names and 5
    // level columns. m_names is the name table size that every name, barring and mnemonic table is
    // sized to.
    Listing(CDaventorDoc& doc, std::string& text, const PanelToskWriters& writers, const AsmListingOptions& options)
        : m_doc(doc), m_text(text), m_writers(writers), m_options(options), m_generation(doc.GetRouterVersion()),
          m_old(m_generation < 4.0f), m_names(doc.GetNameTableSize()),
          m_dsts(static_cast<int>(doc.Destinations().size())), m_srcs(static_cast<int>(doc.Sources().size())),
          m_maps(doc)
    {
    }

    bool Run();

private:
    // Unchecked: callers must keep d below m_dsts.
    const CDestination& Dst(int d) const { return *m_doc.Destinations()[static_cast<size_t>(d)]; }
    const CSource& Src(int s) const { return *m_doc.Sources()[static_cast<size_t>(s)]; }
    std::string LevelName(int l) const
    {
        const CLevel* level = m_doc.GetLevel(l);
        return level ? level->m_name : std::string();
    }
    // An out-of-range index gives an empty name. Note numbers come from text recorded by the
    // compile, so they are not trusted to be in range.
    std::string DstName(int d) const { return d >= 0 && d < m_dsts ? Dst(d).m_name : std::string(); }
    std::string SrcName(int s) const { return s >= 0 && s < m_srcs ? Src(s).m_name : std::string(); }
    // The level's first route bar, or 0 when the level is disabled on this destination or it has
    // no bars.
    int FirstBar(const CDestination& d, int l) const
    {
        const auto& bars = d.m_routeBars[static_cast<size_t>(l)];
        return d.m_levelEnable[static_cast<size_t>(l)] != 0 && !bars.empty() ? bars.front() : 0;
    }
    // Both HeaderWords and MnemonicTable ask this, so the MTAB header word and the MTAB table
    // always appear together. It is true only at generation 5 and above, with at least one panel
    // of frame use 26 or 29.
    bool MnemonicsWanted() const
    {
        if (m_generation < 5.0f) return false;
        for (const auto& panel : m_doc.Panels())
            if (panel->frameUse == 26 || panel->frameUse == 29) return true;
        return false;
    }
    // Gives null for an index past the list or for a table with no bytes. Such a table gets a zero
    // header word and no DATA block.
    const CDataTable* DataTable(int t) const
    {
        const auto& tables = m_doc.DataTables();
        return static_cast<size_t>(t) < tables.size() && !tables[static_cast<size_t>(t)]->m_bytes.empty()
                   ? tables[static_cast<size_t>(t)].get()
                   : nullptr;
    }

    void HeadComments();
    void BarringFlags();
    void HeaderWords();
    void SystemStrings();
    void NameTable();
    void NameRows(bool destinations);
    void BarringTables();
    void DataTables();
    void Salvos();
    void MnemonicTable();
    void Devices();
    void CrosspointTable();
    void SpecialRouteMap();

    CDaventorDoc& m_doc;
    std::string& m_text;
    const PanelToskWriters& m_writers;
    AsmListingOptions m_options;
    float m_generation;
    bool m_old;
    int m_names;
    int m_dsts;
    int m_srcs;
    DeviceMaps m_maps;
    std::array<bool, CDaventorDoc::kLevelCount> m_barring{};
    // Holds four times the image buffer size so an image past its working limit can still be
    // compiled and listed this far.
    std::vector<uint8_t> m_image;
    int m_imageEnd = 0;
    // Carries the source number from a "computed" note to the "triple" notes that follow it.
    int m_pendingSource = 0;
    // False when the compile stopped at the working limit; CrosspointTable then flags the table as
    // incomplete.
    bool m_complete = true;
    compile::listing::RecordingSink m_sink;
};

// A nonzero createdAt fixes the stamp, so two runs on the same document give the same text;
// otherwise the current time is used.
void Listing::HeadComments()
{
    const std::string version = GetProgramFileVersion();
    Append(m_text, "; ASM file created by Helmor Daventor programme V%s\n", version.c_str());
    const std::time_t when = m_options.createdAt != 0 ? m_options.createdAt : std::time(nullptr);
    // TimeText ends in a newline; the extra one below leaves a blank line.
    Append(m_text, "; File created on %s", TimeText(when).c_str());
    m_text += "\n";
    Append(m_text, "; SYSTEM NAME : %s\n; VERSION :     %s\n", m_doc.m_systemName.c_str(),
           m_doc.m_systemVersion.c_str());
    Append(m_text, "; AUTHOR :      %s \n", m_doc.m_author.c_str());
    m_text += "; SYSTEM NOTES :\n; ";
    const std::string& notes = m_doc.m_notes;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes keep the edit control's CR LF; the CR is left out so the file does not get CR CR LF.
        if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') continue;
        // Each line feed starts a new comment line with "; ". A carriage return not followed by a
        // line feed is kept as it is.
        if (notes[i] == '\n')
            m_text += "\n; ";
        else
            m_text += notes[i];
    }
    m_text += "\n; ROUTER VERSION:";
    // The router generation is printed with two decimals, for example 7.00.
    Append(m_text, "%.2f\n\n", static_cast<double>(m_generation));

    m_text += "; Frames defined\n";
    for (const auto& frame : m_doc.Frames())
        Append(m_text, "; %s\n", frame->m_partNumber.c_str());
    m_text += "\n; Panels defined\n";
    for (const auto& panel : m_doc.Panels())
        Append(m_text, "; %s\n", panel->model.c_str());
    m_text += "\n; Special interfaces defined\n";
    // Special interfaces of any other type are left out of this list.
    for (const auto& object : m_doc.SpecialInterfaceList()) {
        if (auto* p = dynamic_cast<const CPanel*>(object.get()))
            Append(m_text, "; %s\n", p->model.c_str());
        else if (auto* pp = dynamic_cast<const CParallelPort*>(object.get()))
            Append(m_text, "; %s\n", pp->m_model.c_str());
        else if (auto* f = dynamic_cast<const CFrame*>(object.get()))
            Append(m_text, "; %s\n", f->m_partNumber.c_str());
    }
    m_text += "\n";
}

// For each enabled level, the flag is set when any destination has a nonzero first bar on it; the
// inner loop stops at the first hit. Below generation 4 every flag stays false, so no LEVnBAR
// words or tables are listed.
void Listing::BarringFlags()
{
    if (m_old) return;
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        if (!level || level->m_enabled == 0) continue;
        for (int d = 0; d < m_dsts && !m_barring[static_cast<size_t>(l)]; ++d)
            m_barring[static_cast<size_t>(l)] = FirstBar(Dst(d), l) != 0;
    }
}

// The DW lines follow the image's header order. Check word, table type, XTAB and NTAB come first,
// then eight level barring words, the mnemonic word, the extended salvo word, three data tables,
// seven salvos and sixty-four device words. An absent item is listed as DW 0, so the count of
// words never changes.
void Listing::HeaderWords()
{
    m_text += "\n";
    m_text += "DW    CHECK     ;ROM CHECK WORD\n";
    m_text += "DW    TTYPE     ;TABLE TYPE AND VERSION\n";
    m_text += "DW    XTAB      ;XPT TABLE\n";
    m_text += "DW    NTAB      ;NAME TABLE\n";
    for (int l = 1; l <= 8; ++l) {
        if (m_barring[static_cast<size_t>(l - 1)])
            Append(m_text, "DW    LEV%dBAR   ;LEVEL %d BARRING\n", l, l);
        else
            m_text += "DW    0         ;\n";
    }
    m_text += MnemonicsWanted() ? "DW    MTAB      ;MNEMONIC TABLE\n" : "DW    0         ;SPARE\n";
    const int salvos = static_cast<int>(m_doc.Salvos().size());
    // With 10 salvos this reads "SALVO 08-10"; the salvos from the eighth on are listed under
    // E-SALVOS.
    if (salvos > 7)
        Append(m_text, "DW    E-SALVOS  ;SALVO %02d-%02d\n", 8, salvos);
    else
        m_text += "DW    0         ;SPARE\n";
    for (int t = 1; t <= 3; ++t) {
        if (const CDataTable* table = DataTable(t - 1))
            Append(m_text, "DW    DATA0%d    ; %s MAPPING TABLE\n", t, table->m_description.c_str());
        else
            m_text += "DW    0         ;\n";
    }
    for (int j = 1; j <= 7; ++j) {
        // With 3 salvos, SALVO01 to SALVO03 are named and 04 to 07 are zero.
        if (salvos >= j)
            Append(m_text, "DW    SALVO%02d   ;SALVO-%02d\n", j, j);
        else
            Append(m_text, "DW    0         ;SALVO-%02d\n", j);
    }
    const auto& frames = m_doc.Frames();
    const auto& panels = m_doc.Panels();
    const auto& specials = m_doc.SpecialInterfaceList();
    auto frameLine = [&](int a, const CFrame& f) {
        Append(m_text, "DW    FRM%02X     ;%02X %s %s\n", a, a, f.m_name.c_str(), f.m_description.c_str());
    };
    auto panelLine = [&](int a, const CPanel& p) {
        Append(m_text, "DW    PAN%02X     ;%02X %s %s\n", a, a, p.name.c_str(), p.description.c_str());
    };
    // One word per address: a frame wins over a panel, and a panel over a special interface,
    // mirroring the order DeviceMaps has no rule for.
    for (int a = 0; a < kDeviceAddresses; ++a) {
        const size_t at = static_cast<size_t>(a);
        if (m_maps.frames[at] >= 0) {
            frameLine(a, *frames[static_cast<size_t>(m_maps.frames[at])]);
        } else if (m_maps.panels[at] >= 0) {
            panelLine(a, *panels[static_cast<size_t>(m_maps.panels[at])]);
        } else if (m_maps.specials[at] >= 0) {
            const fw::Serializable* object = specials[static_cast<size_t>(m_maps.specials[at])].get();
            if (auto* p = dynamic_cast<const CPanel*>(object))
                panelLine(a, *p);
            else if (auto* pp = dynamic_cast<const CParallelPort*>(object))
                Append(m_text, "DW    INT%02X     ;%02X %s %s\n", a, a, pp->m_name.c_str(), pp->m_description.c_str());
            else if (auto* f = dynamic_cast<const CFrame*>(object))
                frameLine(a, *f);
        } else {
            Append(m_text, "DW    0         ;%02X\n", a);
        }
    }
    m_text += "\n";
}

void Listing::SystemStrings()
{
    m_text += ";TABLE TYPE AND VERSION\n";
    // The quote characters are passed through %c so the format string needs no escaped quotes.
    Append(m_text, "TTYPE:  DB %c%s %s %s %s%c \n", '"', m_doc.m_systemName.c_str(), m_doc.m_systemVersion.c_str(),
           m_doc.m_author.c_str(), m_doc.GetTitle().c_str(), '"');
    m_text += "\n\n";
}

// Lists one row per name table entry. Entries the document has come first, then placeholders up to
// m_names, so the table length always matches the image's. The column lambda puts a comma after
// every column except the one with index 7.
void Listing::NameRows(bool destinations)
{
    const int columns = m_old ? 5 : 8;
    const int count = destinations ? m_dsts : m_srcs;
    auto column = [&](int l, int value) {
        Append(m_text, "%3d", value);
        if (l != 7) m_text += ",";
    };
    const int listed = std::min(count, m_names);
    for (int i = 0; i < listed; ++i) {
        const std::string& name = destinations ? Dst(i).m_name : Src(i).m_name;
        const auto& enable = destinations ? Dst(i).m_levelEnable : Src(i).m_levelEnable;
        const auto& values = destinations ? Dst(i).m_divisionOutputs : Src(i).m_divisionInputs;
        Append(m_text, m_old ? "DB %c%-6.6s%c, " : "DB %c%-8.8s%c, ", '"', name.c_str(), '"');
        for (int l = 0; l < columns; ++l) {
            int value = 0;
            const CLevel* level = m_doc.GetLevel(l);
            // A column holds the first nonzero division value among the level's references, with
            // refCount clamped to 0..kMaxRefs. It is 0 when the level is missing or disabled on
            // this entry.
            if (enable[static_cast<size_t>(l)] != 0 && level) {
                const int refs = std::clamp(level->m_refCount, 0, CLevel::kMaxRefs);
                for (int k = 0; k < refs && value == 0; ++k)
                    value = values[static_cast<size_t>(l)][static_cast<size_t>(k)];
            }
            column(l, value);
        }
        Append(m_text, " ;%s\n", destinations ? Dst(i).m_description.c_str() : Src(i).m_description.c_str());
    }
    // Placeholder rows: destinations list 0 in every column, while sources list their own number.
    // Only the last source row becomes the idle row with 254, and only if it is a placeholder.
    // With 64 names and 60 sources, rows "SRC061" to "SRC063" carry 61 to 63, and row 64 is idle.
    for (int i = listed; i < m_names; ++i) {
        const bool idle = !destinations && i == m_names - 1;
        if (idle)
            Append(m_text, m_old ? "DB %c-IDLE-%c, " : "DB %c--IDLE--%c, ", '"', '"');
        else
            Append(m_text, m_old ? "DB %c%s%-3.3d%c, " : "DB %c%s%-3.3d  %c, ", '"', destinations ? "DST" : "SRC",
                   i + 1, '"');
        for (int l = 0; l < columns; ++l)
            column(l, destinations ? 0 : idle ? kIdle : i < 254 ? i + 1 : 0);
        m_text += " ;\n";
    }
    m_text += "DB  0FFH\n\n";
}

// Level names come first: four in the old layout, eight otherwise, each padded or cut to the name
// width.
void Listing::NameTable()
{
    m_text += "NTAB:\n; LEVEL NAMES\n";
    for (int l = 0; l < (m_old ? 4 : 8); ++l)
        Append(m_text, m_old ? "DB %c%-6.6s%c \n" : "DB %c%-8.8s%c \n", '"', LevelName(l).c_str(), '"');
    m_text += "DB  0FFH\n\n";
    const char* columns = m_old ? ";   -NAME-    L1  L2  L3  L4\n" : ";   -NAME-      L1  L2  L3  L4  L5  L6  L7  L8\n";
    m_text += "; DEST SELECT NAMES\n";
    m_text += columns;
    NameRows(true);
    m_text += "; SRCE SELECT NAMES\n";
    m_text += columns;
    NameRows(false);
}

// Each enabled table has m_names / 16 rows of sixteen first bars, so any remainder past a multiple
// of 16 is not listed. Destinations past m_dsts show 0. With 40 names, the rows cover 1-16 and
// 17-32.
void Listing::BarringTables()
{
    for (int l = 1; l <= 8; ++l) {
        if (!m_barring[static_cast<size_t>(l - 1)]) continue;
        Append(m_text, "LEV%dBAR: ;LEVEL %d BARRING TABLE\n", l, l);
        for (int r = 0; r < m_names / 16; ++r) {
            m_text += "DB ";
            for (int i = 16 * r; i < 16 * r + 16; ++i)
                Append(m_text, "%2.2d,", i < m_dsts ? FirstBar(Dst(i), l - 1) : 0);
            Append(m_text, " ;%2d-%2d\n", 16 * r + 1, 16 * r + 16);
        }
        m_text += "\n";
    }
}

// Sixteen bytes go on each DB line. The sixteenth byte, or the table's last, closes the line with
// its range. A 20-byte table gives lines for 1-16 and 17-20.
void Listing::DataTables()
{
    for (int t = 1; t <= 3; ++t) {
        const CDataTable* table = DataTable(t - 1);
        if (!table) continue;
        Append(m_text, "DATA0%d: ;%s Mapping table\n", t, table->m_description.c_str());
        const int count = static_cast<int>(table->m_bytes.size());
        for (int k = 0; k < count; ++k) {
            if (k % 16 == 0) m_text += "DB ";
            const int byte = table->m_bytes[static_cast<size_t>(k)];
            if (k % 16 == 15 || k == count - 1)
                Append(m_text, "%3.3d ;%2d-%2d\n", byte, 16 * (k / 16) + 1, k + 1);
            else
                Append(m_text, "%3.3d,", byte);
        }
        m_text += "\n";
    }
}

// Salvos 1 to 7 get their own labels. The eighth opens E-SALVOS with a count of the salvos past
// the seventh, and later salvos follow it with no label. Each crosspoint is listed as levels,
// destination + 1 and source + 1, five to a DB line, and each salvo ends with DB 000.
void Listing::Salvos()
{
    const auto& salvos = m_doc.Salvos();
    for (size_t i = 0; i < salvos.size(); ++i) {
        const CSalvo& salvo = *salvos[i];
        const int s = static_cast<int>(i) + 1;
        Append(m_text, ";SYSTEM SALVO %d, %s\n", s, salvo.m_name.c_str());
        Append(m_text, ";                %s\n", salvo.m_description.c_str());
        if (s <= 7)
            Append(m_text, "SALVO%02d:\n", s);
        else if (s == 8)
            Append(m_text, "E-SALVOS:\nDB %2d\n", static_cast<int>(salvos.size()) - 7);
        size_t n = 0;
        for (uint32_t w : salvo.m_crosspoints) {
            const CCrosspoint x(w);
            if (n % 5 == 0) m_text += "DB ";
            Append(m_text, "%3.3d,%3.3d,%3.3d, ", x.GetLevels(), x.GetDestination(m_generation) + 1,
                   x.GetSource(m_generation) + 1);
            if (++n % 5 == 0) m_text += "\n";
        }
        if (n % 5 != 0) m_text += "\n";
        m_text += "DB 000\n\n";
    }
}

// Every level in kLevelCount gets a mnemonic, not just eight. Destination and source rows are
// padded with " DST  nnn " or " SRC  nnn " placeholders up to the name table size.
void Listing::MnemonicTable()
{
    if (!MnemonicsWanted()) return;
    auto legend = [&](std::string text) {
        FlattenButtonText(text);
        Append(m_text, "DB %c%-10.10s%c\n", '"', text.c_str(), '"');
    };
    m_text += "MTAB:\n; LEVEL MNEMONICS\n";
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        legend(level ? level->m_lcdLegend : std::string());
    }
    m_text += "DB  0FFH\n\n; DESTINATION MNEMONICS\n";
    for (int i = 0; i < std::min(m_dsts, m_names); ++i)
        legend(Dst(i).m_lcdLegend);
    for (int i = m_dsts; i < m_names; ++i)
        Append(m_text, "DB %c DST  %-3.3d %c\n", '"', i + 1, '"');
    m_text += "DB  0FFH\n\n; SOURCE MNEMONICS\n";
    for (int i = 0; i < std::min(m_srcs, m_names); ++i)
        legend(Src(i).m_lcdLegend);
    for (int i = m_srcs; i < m_names; ++i)
        Append(m_text, "DB %c SRC  %-3.3d %c\n", '"', i + 1, '"');
    m_text += "DB  0FFH\n\n";
}

// Frames come first, then panels, then special interfaces, each in address order; frame blocks are
// also given their link address.
void Listing::Devices()
{
    auto& frames = m_doc.Frames();
    auto& panels = m_doc.Panels();
    auto& specials = m_doc.SpecialInterfaceList();
    for (int a = 0; a < kDeviceAddresses; ++a)
        if (m_maps.frames[static_cast<size_t>(a)] >= 0)
            WriteAsmBlock(m_doc, *frames[static_cast<size_t>(m_maps.frames[static_cast<size_t>(a)])], a, m_text);
    for (int a = 0; a < kDeviceAddresses; ++a)
        if (m_maps.panels[static_cast<size_t>(a)] >= 0)
            WriteAsmBlock(m_doc, *panels[static_cast<size_t>(m_maps.panels[static_cast<size_t>(a)])], m_text);
    for (int a = 0; a < kDeviceAddresses; ++a) {
        const int index = m_maps.specials[static_cast<size_t>(a)];
        if (index < 0) continue;
        fw::Serializable* object = specials[static_cast<size_t>(index)].get();
        if (auto* p = dynamic_cast<CPanel*>(object))
            WriteAsmBlock(m_doc, *p, m_text);
        else if (auto* pp = dynamic_cast<CParallelPort*>(object))
            WriteAsmBlock(m_doc, *pp, m_text);
        else if (auto* f = dynamic_cast<CFrame*>(object))
            WriteAsmBlock(m_doc, *f, a, m_text);
    }
}

// The numbers of a listing note ("dest 300" gives {300}).
std::vector<int> NoteNumbers(const std::string& note)
{
    std::vector<int> numbers;
    const char* p = note.c_str();
    while (*p) {
        if (*p == '-' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            // strtol reads the signed decimal here and end points past it; "mapping 4 2" gives {4,
            // 2}.
            numbers.push_back(static_cast<int>(std::strtol(p, &end, 10)));
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // rfind from position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// Walks the fields the compile recorded under XTAB. The note's leading word selects the DB line,
// and NoteNumbers supplies its numbers. A "phase" note changes the format: below phase 3 a
// destination number is two digits and levels are unnamed, while from phase 3 destinations take
// three digits and levels show their names.
void Listing::CrosspointTable()
{
    m_text += "XTAB:                  ;XTAB START\n";
    // The table is listed from the image compile, which stops at the image's working limit.
    if (!m_complete) m_text += "; IMAGE PAST ITS WORKING LIMIT: CROSSPOINT TABLE NOT COMPLETE\n";
    int phase = 1;
    bool firstWordOfEntry = false;
    // m_imageEnd bounds the pieces to the bytes actually compiled.
    for (const compile::listing::Piece& piece : m_sink.Fields(m_image.data(), m_imageEnd, "XTAB")) {
        const std::string& note = piece.name;
        const std::vector<int> n = NoteNumbers(note);
        if (StartsWith(note, "phase ")) {
            phase = n.empty() ? 1 : n[0];
        } else if (StartsWith(note, "level ") && !n.empty()) {
            if (phase < 3)
                Append(m_text, "DB  0F1H, %2.2d           ;LEVEL %d\n", n[0], n[0] + 1);
            else
                Append(m_text, "DB  0F1H, %2.2d           ;LEVEL %d : %s\n", n[0], n[0] + 1, LevelName(n[0]).c_str());
        } else if (StartsWith(note, "dest ") && !n.empty()) {
            if (phase < 3)
                Append(m_text, "DB  0F2H, %2.2d           ; DEST %2d : %s\n", n[0], n[0] + 1, DstName(n[0]).c_str());
            else
                Append(m_text, "DB  0F2H, %3.3d          ; DEST %2d : %s\n", n[0], n[0] + 1, DstName(n[0]).c_str());
        } else if (StartsWith(note, "not routed ") && !n.empty()) {
            // The source name is shown below phase 3, or when the note carries a second number.
            if (phase < 3 || n.size() > 1)
                Append(m_text, "DB  0F3H, 090H,  0,  0 ;  SRCE %2d : %s\n", n[0] + 1, SrcName(n[0]).c_str());
            else
                Append(m_text, "DB  0F3H, 090H,  0,  0 ;  SRCE %2d\n", n[0] + 1);
        } else if (StartsWith(note, "mapping ") && n.size() >= 2) {
            const auto& mappings = m_doc.CrosspointMappings();
            const std::string description = static_cast<size_t>(n[1]) < mappings.size()
                                                ? mappings[static_cast<size_t>(n[1])]->m_description
                                                : std::string();
            // The entry's bytes: the entry marker, then three bytes per word as the image holds them.
            const auto& b = piece.bytes;
            // Starting after the marker byte, each whole group of three bytes is one line; a
            // trailing group shorter than three is not listed.
            for (size_t k = 1; k + 2 < b.size(); k += 3) {
                if (k == 1)
                    Append(m_text,
                           phase < 3 ? "DB  0F3H, %3.3XH,%3d,%3d ;  SRCE %d  %s\n"
                                     : "DB  0F3H, %3.3XH,%3d,%3d ;  SRCE %d %s\n",
                           b[k], b[k + 1], b[k + 2], n[0] + 1, description.c_str());
                else
                    Append(m_text, "DB        %3.3XH,%3d,%3d\n", b[k], b[k + 1], b[k + 2]);
            }
        } else if (StartsWith(note, "computed ") && !n.empty()) {
            // A "computed" note opens an entry for source n[0]: the next triple gets the 0F3H
            // marker and the source name, and later triples are continuation lines.
            m_pendingSource = n[0];
            firstWordOfEntry = true;
        } else if (StartsWith(note, "triple ") && n.size() >= 3) {
            if (firstWordOfEntry)
                Append(m_text, "DB  0F3H, %3.3XH,%3d,%3d ;  SRCE %2d : %s\n", n[0], n[1], n[2], m_pendingSource + 1,
                       SrcName(m_pendingSource).c_str());
            else
                Append(m_text, "DB        %3.3XH,%3d,%3d\n", n[0], n[1], n[2]);
            firstWordOfEntry = false;
        }
    }
    m_text += "DB  0FFH               ;XTAB END\n";
}

// Walks the fields recorded under SRM. Mapping lines are taken from the document's route mapping
// crosspoints, not from the image bytes, and their destination and source are printed without the
// + 1 that Salvos adds.
void Listing::SpecialRouteMap()
{
    m_text += "\n******** SPECIAL ROUTE MAPPING ********\n\n";
    m_text += "Special Route Map:                  ;START\n";
    const auto& mappings = m_doc.RouteMappings();
    for (const compile::listing::Piece& piece : m_sink.Fields(m_image.data(), m_imageEnd, "SRM")) {
        const std::string& note = piece.name;
        const std::vector<int> n = NoteNumbers(note);
        if (StartsWith(note, "level ") && !n.empty()) {
            Append(m_text, "DB  0F1H, %2.2d           ;LEVEL %d : %s\n", n[0], n[0] + 1, LevelName(n[0]).c_str());
        } else if (StartsWith(note, "dest ") && !n.empty()) {
            Append(m_text, "DB  0F2H, %3.3d          ; DEST %2d : %s\n", n[0], n[0] + 1, DstName(n[0]).c_str());
        } else if (StartsWith(note, "not routed ") && !n.empty()) {
            Append(m_text, "DB  0F3H, 090H,  0,  0 ;  SRCE %2d : %s\n", n[0] + 1, SrcName(n[0]).c_str());
        } else if (StartsWith(note, "mapping ") && n.size() >= 2 && static_cast<size_t>(n[1]) < mappings.size()) {
            const CXpt& m = *mappings[static_cast<size_t>(n[1])];
            Append(m_text, "DB  0F3H, %d, :\t\t\t;SRCE %d:%s Title:%s\n", n[0], n[0] + 1, SrcName(n[0]).c_str(),
                   m.m_description.c_str());
            bool first = true;
            for (uint32_t w : m.m_crosspoints) {
                const CCrosspoint x(w);
                Append(m_text, first ? "DB\t%3d,%3d,%3d \n" : "DB\t%3d,%3d,%3d\n", x.GetLevels(),
                       x.GetDestination(m_generation), x.GetSource(m_generation));
                first = false;
            }
        }
    }
    m_text += "DB  0FFH               ;SPECIAL ROUTE MAP END\n\n";
}

bool Listing::Run()
{
    // The compiler's own run gives the crosspoint table and the special route map with their notes. A buffer
    // larger than the image's lets an image past its working limit still be listed as far as it was compiled.
    m_image.assign(static_cast<size_t>(kImageBufferSize) * 4, 0);
    // A length of 0 means the compile failed and has told the user. A negative length means it
    // stopped past the working limit, so the listing runs to the end the sink recorded and the
    // crosspoint table is marked incomplete.
    const int length = BuildImage(m_doc, m_image.data(), static_cast<int>(m_image.size()), m_writers, &m_sink);
    if (length == 0) return false; // the compiler has told the user
    m_imageEnd = length > 0 ? length : m_sink.End();
    m_complete = length > 0;
    // The device listings compile each block again in the listing's own order; the document is left as the
    // image compile left it.
    const uint32_t advancedFrame = m_doc.GetAdvancedFrameWord();

    HeadComments();
    BarringFlags();
    HeaderWords();
    SystemStrings();
    NameTable();
    BarringTables();
    DataTables();
    Salvos();
    MnemonicTable();
    Devices();
    // Restored after the device blocks have been compiled again, before the image-based tables are
    // listed.
    m_doc.SetAdvancedFrameWord(advancedFrame);
    CrosspointTable();
    SpecialRouteMap();
    return true;
}

} // namespace

// The text is cleared before building and again on any failure, so a false return always leaves it
// empty. Out-of-memory is caught here, the text's storage is released and the user is told.
bool BuildAsmListing(CDaventorDoc& doc, std::string& text, const PanelToskWriters& writers,
                     const AsmListingOptions& options)
{
    text.clear();
    try {
        Listing listing(doc, text, writers, options);
        if (listing.Run()) return true;
        text.clear();
        return false;
    } catch (const std::bad_alloc&) {
        text.clear();
        text.shrink_to_fit();
        fw::MessageBox("Not enough available memory, free some and try again!", fw::Buttons::Ok);
        return false;
    }
}

// The whole listing is built in memory first and written in one call; false when either the build
// or the write fails.
bool WriteAsmFile(CDaventorDoc& doc, fw::TextFileWriter& file, const PanelToskWriters& writers,
                  const AsmListingOptions& options)
{
    std::string text;
    if (!BuildAsmListing(doc, text, writers, options)) return false;
    return file.WriteString(text);
}

} // namespace compile
