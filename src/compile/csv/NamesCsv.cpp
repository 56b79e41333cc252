#include "compile/csv/NamesCsv.h"

#include "framework/DesktopViewer.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "model/RouteMappingOverlaps.h"
#include "model/RowReferences.h"
#include "model/SalvoListReferences.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile::csv {
namespace {

// The log is opened by whatever the desktop uses for text; when that fails the user needs the file's place to
// open it by hand, and the reason.
void ReportViewerFailure(const std::filesystem::path& file, const std::string& reason)
{
    fw::MessageBox(FormatToString("Opening the file %s\n with the desktop's viewer failed:\n%s",
                                  fw::PathText(file).c_str(), reason.c_str()),
                   fw::Buttons::Ok, fw::Icon::Error);
}

int LevelCount(const CDaventorDoc& doc)
{
    return std::min<int>(8, static_cast<int>(doc.Levels().size()));
}

bool IsComplexWithFurther(const CLevel& level)
{
    return level.m_complex != 0 && level.m_refCount > 1;
}

// The printed legend as three comma-separated fields. A legend of more than three lines keeps its first three,
// so that the description always lands in its own column and the file reads back as written.
std::string PrintedLegendFields(const std::string& legend)
{
    std::string out;
    int breaks = 0;
    for (char c : legend) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            if (breaks == 2) break;
            ++breaks;
            out += ',';
        } else if (u >= ' ' && u <= 127) {
            out += c;
        }
    }
    out.append(static_cast<size_t>(3 - breaks), ',');
    return out;
}

std::string FlattenedLegend(std::string legend)
{
    FlattenButtonText(legend);
    return legend;
}

template <class Record>
void WriteNameRecord(std::string& out, const CDaventorDoc& doc, const Record& r, const char* prefix,
                     const std::array<std::array<int32_t, 8>, 8>& numbers)
{
    out += prefix;
    out += r.m_name;
    for (int l = 0; l < LevelCount(doc); ++l) {
        const CLevel& level = *doc.Levels()[static_cast<size_t>(l)];
        if (!level.m_enabled) continue;
        const bool on = r.m_levelEnable[static_cast<size_t>(l)] != 0;
        out += ',';
        if (on) out += std::to_string(numbers[static_cast<size_t>(l)][0]);
        if (IsComplexWithFurther(level))
            for (int d = 1; d < std::min(level.m_refCount, 8); ++d) {
                out += ',';
                if (on) out += std::to_string(numbers[static_cast<size_t>(l)][static_cast<size_t>(d)]);
            }
    }
    out += ',' + FlattenedLegend(r.m_lcdLegend) + ',';
    out += PrintedLegendFields(r.m_printedLegend);
    out += r.m_description;
    out += '\n';
}

void WriteHeading(std::string& out, const CDaventorDoc& doc, const char* head)
{
    out += head;
    for (int l = 0; l < LevelCount(doc); ++l) {
        const CLevel& level = *doc.Levels()[static_cast<size_t>(l)];
        if (!level.m_enabled) continue;
        out += ',' + level.m_name;
        if (IsComplexWithFurther(level)) out.append(static_cast<size_t>(std::min(level.m_refCount, 8) - 1), ',');
    }
    out += ",LCD Legend,Print Legend:Line1,:Line2,:Line3,Description\n";
}

// A special route mapping's description as the names file carries it: the name, and the trigger's source end and
// destination end, -1 where it holds none. A description without the ",,,," marker is all name and holds no ends;
// the import makes the same text again from the three (MakeMappingDescription).
struct MappingDescription
{
    std::string name;
    int sourceEnd = -1, destinationEnd = -1;
};

MappingDescription SplitMappingDescription(const std::string& description)
{
    MappingDescription d;
    ParseNameWithNumberPair(description, d.name, d.sourceEnd, d.destinationEnd);
    if (description.find(",,,,") == std::string::npos) d.name = description;
    return d;
}

std::string MakeMappingDescription(const MappingDescription& d)
{
    if (d.sourceEnd < 0 && d.destinationEnd < 0) return d.name;
    return FormatToString("%s,,,,%d,%d", d.name.c_str(), d.sourceEnd, d.destinationEnd);
}

// A trigger end the description does not hold is an empty field. Files of earlier versions wrote it as -1, which
// reads as an open end too.
std::string EndField(int end)
{
    return end < 0 ? std::string() : std::to_string(end);
}

bool IsOpenEndField(const std::string& field)
{
    return field.empty() || field == "-1";
}

// A mapping's first line after "SRM,": its trigger, its first crosspoint and its name.
std::string MappingLine(const CXpt& r, float g)
{
    const MappingDescription d = SplitMappingDescription(r.m_description);
    std::string out = FormatToString("%d,%d,%s,%d,%s,", r.m_level, r.m_destination, EndField(d.destinationEnd).c_str(),
                                     r.m_source, EndField(d.sourceEnd).c_str());
    if (!r.m_crosspoints.empty()) {
        const CCrosspoint x(r.m_crosspoints[0]);
        out += FormatToString("%d,%d,%d,", x.GetLevels(), x.GetDestination(g), x.GetSource(g)) + d.name;
    } else if (!d.name.empty()) {
        // A mapping without crosspoints keeps its name after three empty crosspoint fields.
        out += ",,," + d.name;
    }
    return out;
}

// A mapping's further crosspoint, as the export writes it after the mapping's line (without "SRM,").
std::string ContinuationLine(uint32_t word, float g)
{
    const CCrosspoint x(word);
    return FormatToString(",,,,,,%d,%d,%d", x.GetLevels(), x.GetDestination(g), x.GetSource(g));
}

// A trigger start names its row by its low 16 bits.
int StartRow(int32_t start)
{
    return static_cast<int>(static_cast<uint32_t>(start) & 0xFFFFu);
}

// ---- import ------------------------------------------------------------------------------------------------

// The comma-separated fields of a line; fields past the end of the line read as missing.
class Fields
{
public:
    Fields(const std::string& line, size_t start)
    {
        if (start > line.size()) return;
        size_t pos = start;
        for (;;) {
            const size_t comma = line.find(',', pos);
            if (comma == std::string::npos) {
                m_fields.push_back(line.substr(pos));
                m_lastEndsLine = true;
                break;
            }
            m_fields.push_back(line.substr(pos, comma - pos));
            pos = comma + 1;
        }
    }
    bool Has(size_t i) const { return i < m_fields.size(); }
    // Whether a comma follows field i.
    bool Terminated(size_t i) const { return i + 1 < m_fields.size(); }
    std::string Get(size_t i, size_t maxChars = std::string::npos) const
    {
        return Has(i) ? m_fields[i].substr(0, maxChars) : std::string();
    }
    std::optional<int> Number(size_t i) const
    {
        int value = 0;
        if (!Has(i) || !ParseDecimal(m_fields[i], value)) return std::nullopt;
        return value;
    }
    size_t Count() const { return m_fields.size(); }
    // Field i and every one after it, as the line has them.
    std::string Rest(size_t i) const
    {
        std::string out;
        for (size_t k = i; k < m_fields.size(); ++k)
            out += (k > i ? "," : "") + m_fields[k];
        return out;
    }

private:
    std::vector<std::string> m_fields;
    bool m_lastEndsLine = false;
};

const char* NameReason(int code)
{
    switch (code) {
    case 1:
        return "field was empty\n";
    case 2:
        return "is too long (limit to 8 characters)\n";
    case 3:
        return "is the same as a previous name\n";
    default:
        return "contains an invalid character\n";
    }
}

class Importer
{
public:
    Importer(CDaventorDoc& doc, const ReferenceCounter& others, const ReferenceCounter& salvoOthers)
        : m_doc(doc), m_others(others), m_salvoOthers(salvoOthers),
          m_salvoLimit(CSalvo::ListLimit(doc.GetRouterVersion())),
          m_crosspointLimit(CSalvo::CrosspointLimit(doc.GetRouterVersion()))
    {
        m_scratch.SetRouterVersion(doc.GetRouterVersion());
        m_keptSalvos.SetRouterVersion(doc.GetRouterVersion());
        doc.SetRouterVersion(doc.GetRouterVersion()); // the process-wide generation stays the document's
    }

    ImportResult Run(const std::string& text);

private:
    struct Entry
    {
        int line;
        std::string format; // "ERROR %d:\nLine %d ...": the error number and the line number
        std::string detail;
        bool numbered = true; // false: a note on the entries before it, neither numbered nor counted
    };

    void Error(const std::string& entry, const std::string& detail = {})
    {
        m_entries.push_back({m_line, entry, detail});
    }

    static constexpr size_t kNoBase = static_cast<size_t>(-1);
    static constexpr int kRouteBlockLines = 1001;
    // The document's record a name line stands for: the one of that name, else the one at the line's row when
    // the file gives that record's name nowhere (renamed); kNoBase for a new record.
    template <class Record> size_t FindBase(const std::string& given, size_t row, bool isSource) const;
    template <class Record> void NameLine(const std::string& line, bool isSource);
    // A refused name line keeps the document's record it stood for at its row, when there is one.
    template <class Record> void KeepDocumentRecord(const std::string& given, bool isSource);
    // False when the line ends its block.
    bool SpecialRouteLine(const std::string& line);
    // A mapping line refused, or one past the block's length: its crosspoint lines are refused with it.
    void RefuseMappingLine();
    // Whether the document holds a mapping of that level and those trigger starts whose destination end (or source
    // end) is `end`.
    bool DocumentHoldsTriggerEnd(int level, int destination, int source, bool destinationEnd, int end) const;
    // The index of the document's mapping that the mapping line gives back whole, as the export writes it (its trigger,
    // its first crosspoint and its name), one no earlier line gave back, the one at the mapping's own place first;
    // kNoBase when there is none.
    size_t OwnMapping(const Fields& f) const;
    // The document's mapping the file gives back as the export writes it (trigger, ends and name), the one at the
    // mapping's own place in the list first; null when there is none.
    const CXpt* GivenBackMapping(const CXpt& read, const std::string& name, int sourceEnd, int destinationEnd) const;
    // Whether the file's mappings replace the document's: every mapping line accepted and no two mappings overlapping
    // as the Special Route Mapping list's OK would refuse them, unless both are the document's own. Else the document
    // keeps its mappings as they are, and the log says so.
    void DecideMappings();
    void SalvoLine(const std::string& line);
    // The salvo list the file gives: each accepted salvo at the place its number names, the document's salvo at
    // every other place up to the list's end.
    void PlaceSalvos();
    void InputLine(const std::string& line);
    // Logs each field that is refused (not a number, or out of range); true when all three are taken.
    bool CrosspointInRange(std::optional<int> level, std::optional<int> dst, std::optional<int> src, bool oneBased,
                           bool special);
    // The table changes the file makes and what they do to the references it does not replace.
    std::vector<TableChange> Changes() const;
    ReferenceHolders References(const TableChange& change, bool apply);
    // A SALVO block replaces the salvo list: what names a salvo by its number keeps it, as rows keep theirs.
    std::optional<TableChange> SalvoChange() const;
    ReferenceHolders SalvoListHolders(const TableChange& change, bool apply) const;
    void Apply(const std::vector<TableChange>& changes);

    CDaventorDoc& m_doc;
    const ReferenceCounter& m_others;
    const ReferenceCounter& m_salvoOthers;
    CDaventorDoc m_scratch; // the records of the kinds the file holds, in file order
    ImportResult m_result;
    std::vector<Entry> m_entries;
    int m_line = 0;
    bool m_seenSources = false, m_seenDestinations = false, m_seenRoutes = false, m_seenSalvos = false;
    // The source and destination counts the document will have once the import is applied: route and salvo
    // numbers are checked against these, as a later block of the file may replace either list.
    int m_finalSources = 0, m_finalDestinations = 0;
    std::map<std::string, int> m_givenSourceNames, m_givenDestinationNames; // how many lines give each name
    std::vector<bool> m_sourceBaseTaken, m_destinationBaseTaken;
    std::map<int, std::unique_ptr<CInput>> m_inputs;
    CXpt* m_route = nullptr;
    bool m_routeRefused = false; // m_route is none because its line was refused
    // The document's mapping m_route's line gave back, and how many further crosspoint lines it has had: one that
    // gives back the document's crosspoint at that place is taken as the document holds it.
    const CXpt* m_routeOwn = nullptr;
    size_t m_routeFurther = 0;
    // The document's crosspoint word `word` of a mapping given back, with what names no row moved past the new end of
    // a table the file grows; nullopt when the file's tables take its destination or source row away.
    std::optional<uint32_t> OwnCrosspoint(uint32_t word) const;
    // A mapping line has no number of its own, so the file's mapping lines, in all its blocks, are one block: taken
    // whole or not at all. The file's line of each mapping read, whether a mapping line was refused, and the file's
    // last special route line (where the log says that the block was not taken).
    std::vector<int> m_routeLines;
    // Which of the mappings read give back one of the document's own, and which of the document's were given back.
    std::vector<bool> m_ownRoutes, m_ownRouteTaken;
    bool m_mappingLineRefused = false;
    int m_lastRouteLine = 0;
    CSalvo* m_salvo = nullptr; // the salvo a "SALVO,," line adds to; none after a refused salvo line
    bool m_salvoRefused = false;
    int m_blockLines = 0;
    // The limits of the salvo list and of a salvo at the document's generation, as the salvo editors keep them.
    const int m_salvoLimit, m_crosspointLimit;
    // A salvo's number is its place in the list, as the export writes it. A number that more than one first line
    // gives, accepted or refused, names no salvo of the file: which of them was meant cannot be told, so every such
    // line is refused and the place keeps the document's salvo.
    std::map<int, int> m_salvoNumberLines; // how many first lines give each number the list can have
    // The list reaches to the highest number of an accepted line, and to the number of first lines of the longest
    // block (m_blockSalvos: those of the current one) as far as the document's list reaches, so that a refused line
    // keeps the document's salvo at its place, the last one included, but never adds one.
    int m_highestSalvo = 0;
    int m_blockSalvos = 0;
    int m_longestSalvoBlock = 0;
    std::map<int, std::unique_ptr<CSalvo>> m_fileSalvos; // by place
    // The places of the new list that keep the document's salvo, and those salvos alone at their places in a list of
    // their own (the file's places left empty): they keep their rows' numbers, as whatever the file does not replace,
    // and are counted for the question apart from the file's salvos, which were checked against the new tables.
    std::vector<size_t> m_keptSalvoPlaces;
    CDaventorDoc m_keptSalvos;
};

ImportResult Importer::Run(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 254) line.resize(254);
        lines.push_back(std::move(line));
    }
    auto isRouteLine = [](const std::string& line) { return line.rfind("SRM,", 0) == 0; };
    auto isSalvoLine = [](const std::string& line) { return line.rfind("SALVO,", 0) == 0; };

    for (const std::string& line : lines) {
        const bool source = line.rfind("SRC", 0) == 0;
        if (source || line.rfind("DST", 0) == 0)
            ++(source ? m_givenSourceNames : m_givenDestinationNames)[Fields(line, 4).Get(0)];
    }
    for (const std::string& line : lines)
        if (isSalvoLine(line) && line.rfind("SALVO,,", 0) != 0)
            if (const auto number = Fields(line, 6).Number(0); number && *number >= 1 && *number <= m_salvoLimit)
                ++m_salvoNumberLines[*number];
    m_ownRouteTaken.assign(m_doc.RouteMappings().size(), false);
    m_sourceBaseTaken.assign(m_doc.Sources().size(), false);
    m_destinationBaseTaken.assign(m_doc.Destinations().size(), false);
    // The name lines first: they decide the lists the route and salvo lines refer to.
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        m_line = static_cast<int>(k + 1);
        if (isRouteLine(line) || isSalvoLine(line)) continue;
        if (line.rfind("SRC", 0) == 0) {
            m_seenSources = true;
            NameLine<CSource>(line, true);
        } else if (line.rfind("DST", 0) == 0) {
            m_seenDestinations = true;
            NameLine<CDestination>(line, false);
        }
    }
    m_finalSources = static_cast<int>(m_seenSources ? m_scratch.Sources().size() : m_doc.Sources().size());
    m_finalDestinations =
        static_cast<int>(m_seenDestinations ? m_scratch.Destinations().size() : m_doc.Destinations().size());

    enum class Block
    {
        None,
        Routes,
        Salvos
    } block = Block::None;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        m_line = static_cast<int>(k + 1);
        if (isRouteLine(line)) {
            if (block != Block::Routes) {
                block = Block::Routes;
                m_blockLines = 0;
                m_route = nullptr;
                m_routeRefused = false;
            }
            m_seenRoutes = true;
            m_lastRouteLine = m_line;
            if (++m_blockLines > kRouteBlockLines) {
                Error(FormatToString("ERROR %%d:\nLine %%d is past the %d lines a special route block can hold\n",
                                     kRouteBlockLines));
                if (line.rfind("SRM,,,,,,", 0) != 0) RefuseMappingLine();
                continue;
            }
            if (!SpecialRouteLine(line)) block = Block::None;
            continue;
        }
        if (isSalvoLine(line)) {
            // The limits of the list and of each salvo bound what a block gives, line by line (SalvoLine).
            if (block != Block::Salvos) {
                block = Block::Salvos;
                m_salvo = nullptr;
                m_salvoRefused = false;
                m_blockSalvos = 0;
            }
            m_seenSalvos = true;
            SalvoLine(line);
            continue;
        }
        block = Block::None;
        if (line.rfind("I/P", 0) == 0) InputLine(line);
    }

    if (m_seenRoutes) DecideMappings();
    // The log in line order, numbered from 1.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.line < b.line; });
    for (const Entry& e : m_entries) {
        if (!e.numbered) {
            m_result.log += e.format;
            continue;
        }
        ++m_result.errors;
        m_result.log += FormatToString(e.format.c_str(), m_result.errors, e.line);
        m_result.log += e.detail;
    }
    PlaceSalvos();
    // The document's salvos kept at their places, on a list of their own for the question (see m_keptSalvos).
    if (!m_keptSalvoPlaces.empty())
        for (size_t place = 0; place < m_scratch.Salvos().size(); ++place) {
            CSalvo* salvo = m_keptSalvos.AddSalvo();
            if (std::find(m_keptSalvoPlaces.begin(), m_keptSalvoPlaces.end(), place) != m_keptSalvoPlaces.end())
                salvo->CopyFrom(*m_scratch.Salvos()[place]);
        }
    const std::vector<TableChange> changes = Changes();
    ReferenceHolders holders;
    for (const TableChange& change : changes) {
        const ReferenceHolders found = References(change, false);
        holders.insert(holders.end(), found.begin(), found.end());
    }
    const std::optional<TableChange> salvoChange = SalvoChange();
    if (salvoChange) {
        const ReferenceHolders found = SalvoListHolders(*salvoChange, false);
        holders.insert(holders.end(), found.begin(), found.end());
    }
    if (!ConfirmReferenceChanges(holders, "leaves the document as it was")) {
        m_result.cancelled = true;
        return std::move(m_result);
    }
    if (salvoChange) SalvoListHolders(*salvoChange, true);
    Apply(changes);
    return std::move(m_result);
}

std::vector<TableChange> Importer::Changes() const
{
    // A row keeps its meaning when the new table holds a row of the same name at its place; the import renumbers
    // nothing, so whatever it does not replace keeps its numbers.
    auto change = [](const auto& before, const auto& after, bool sources) {
        TableChange c;
        c.sources = sources;
        c.newCount = static_cast<int>(after.size());
        for (size_t n = 0; n < before.size(); ++n)
            c.to.push_back(n < after.size() && after[n]->m_name == before[n]->m_name ? static_cast<int>(n) : -1);
        for (const auto& row : after)
            c.names.push_back(row->m_name);
        c.ReadDropSettings();
        return c;
    };
    std::vector<TableChange> changes;
    if (m_seenSources) changes.push_back(change(m_doc.Sources(), m_scratch.Sources(), true));
    if (m_seenDestinations) changes.push_back(change(m_doc.Destinations(), m_scratch.Destinations(), false));
    return changes;
}

ReferenceHolders Importer::References(const TableChange& change, bool apply)
{
    ReferenceHolders holders;
    auto add = [&](const ReferenceHolders& more) { holders.insert(holders.end(), more.begin(), more.end()); };
    add(SalvoReferences(m_seenSalvos ? m_keptSalvos : m_doc, change, false, apply));
    // The file carries no route bars: each destination row keeps its own (Apply hands them to the row's record).
    add(RouteBarReferences(m_doc, change, false, apply));
    // Mappings the file replaces were checked against the new tables; the document's, when the file's were not
    // taken, keep their rows' numbers as whatever the file does not replace.
    if (!m_seenRoutes) add(RouteMappingReferences(m_doc, change, false, apply));
    if (m_others) add(m_others(m_doc, change, apply));
    return holders;
}

std::optional<TableChange> Importer::SalvoChange() const
{
    if (!m_seenSalvos) return std::nullopt;
    // A salvo keeps its meaning when the new list holds a salvo of the same name at its place.
    const auto& before = m_doc.Salvos();
    const auto& after = m_scratch.Salvos();
    TableChange c;
    c.newCount = static_cast<int>(after.size());
    for (size_t n = 0; n < before.size(); ++n)
        c.to.push_back(n < after.size() && after[n]->m_name == before[n]->m_name ? static_cast<int>(n) : -1);
    for (const auto& salvo : after)
        c.names.push_back(salvo->m_name);
    return c;
}

ReferenceHolders Importer::SalvoListHolders(const TableChange& change, bool apply) const
{
    ReferenceHolders holders = SalvoToFireReferences(m_doc, change, false, apply);
    auto add = [&](const ReferenceHolders& more) { holders.insert(holders.end(), more.begin(), more.end()); };
    add(ScheduleSalvoReferences(m_doc, change, false, apply));
    if (m_salvoOthers) add(m_salvoOthers(m_doc, change, apply));
    return holders;
}

template <class Record> size_t Importer::FindBase(const std::string& given, size_t row, bool isSource) const
{
    const auto& records = [&]() -> const auto&
    {
        if constexpr (std::is_same_v<Record, CSource>)
            return m_doc.Sources();
        else
            return m_doc.Destinations();
    }
    ();
    const std::vector<bool>& taken = isSource ? m_sourceBaseTaken : m_destinationBaseTaken;
    const std::map<std::string, int>& named = isSource ? m_givenSourceNames : m_givenDestinationNames;
    for (size_t n = 0; n < records.size(); ++n)
        if (!taken[n] && records[n]->m_name == given) return n;
    // A renamed record is the one at its row, as long as the file does not give that record's name elsewhere.
    if (row < records.size() && !taken[row] && named.count(records[row]->m_name) == 0) return row;
    return kNoBase;
}

template <class Record> void Importer::NameLine(const std::string& line, bool isSource)
{
    auto& list = [&]() -> auto&
    {
        if constexpr (std::is_same_v<Record, CSource>)
            return m_scratch.Sources();
        else
            return m_scratch.Destinations();
    }
    ();
    const int limit = m_doc.GetNameTableSize();
    if (static_cast<int>(list.size()) >= limit) {
        if (isSource)
            Error("ERROR %d:\nLine %d contained a source name \n",
                  FormatToString("%d sources have already been defined, this line exceeds system maximum\n", limit));
        else
            Error(
                "ERROR %d:\nLine %d is a destination definition line\n",
                FormatToString("%d destinations have already been defined, this line exceeds system maximum\n", limit));
        return;
    }
    const Fields f(line, 4);
    if (!f.Terminated(0)) {
        Error(isSource ? "ERROR %d:\nLine %d premature EOL encountered before source name\n"
                       : "ERROR %d:\nLine %d premature EOL encountered\n");
        return KeepDocumentRecord<Record>(f.Get(0), isSource);
    }
    // The record the line stands for: what the file does not carry, or gives back as it was written, stays as
    // that record has it, so that reading back an unchanged export changes nothing.
    const size_t baseIndex = FindBase<Record>(f.Get(0), list.size(), isSource);
    const Record* base = nullptr;
    if (baseIndex != kNoBase) {
        if constexpr (std::is_same_v<Record, CSource>)
            base = m_doc.Sources()[baseIndex].get();
        else
            base = m_doc.Destinations()[baseIndex].get();
    }
    std::string name = f.Get(0);
    // A record keeps the name it has, even one the checks would refuse today: only a new name is checked.
    if (!base || base->m_name != name) {
        name = f.Get(0, isSource ? 20 : 9);
        const int check =
            isSource ? m_scratch.ValidateSourceName(name, nullptr) : m_scratch.ValidateDestinationName(name, nullptr);
        if (check != 0) {
            Error(isSource ? "ERROR %d:\nLine %d contained an invalid source name \n"
                           : "ERROR %d:\nLine %d contained an invalid destination name \n",
                  FormatToString("The name '%s' ", name.c_str()) + NameReason(check));
            return KeepDocumentRecord<Record>(f.Get(0), isSource);
        }
    }
    auto record = std::make_unique<Record>();
    if (base) {
        record->CopyFrom(*base);
        if constexpr (std::is_same_v<Record, CDestination>) {
            // Route bars and group links stay with the destination row (Apply), not with the record.
            record->m_routeBars = {};
            record->m_controllerDefinition.clear();
        }
    }
    record->m_name = name;
    auto& numbers = [&]() -> auto&
    {
        if constexpr (std::is_same_v<Record, CSource>)
            return record->m_divisionInputs;
        else
            return record->m_divisionOutputs;
    }
    ();
    const char* entry = isSource ? "ERROR %d:\nLine %d contained an invalid input number \n"
                                 : "ERROR %d:\nLine %d contained an invalid output number \n";
    const char* detail = isSource ? "The level '%s' division '%d' input number '%d' was outside the range %d-%d\n"
                                  : "The level '%s' division '%d' output number '%d' was outside the range %d-%d\n";
    auto first = [&](const CLevelDivisionRef& r) { return isSource ? r.firstSource : r.firstDestination; };
    auto last = [&](const CLevelDivisionRef& r) { return isSource ? r.lastSource : r.lastDestination; };
    // A number the record could not keep through a save is refused like any other it cannot take.
    auto keeps = [&](int n) { return isSource ? CSource::KeepsNumber(n) : CDestination::KeepsNumber(n); };

    // Levels that are not enabled have no column: the record keeps its settings on them. A number that is
    // dropped leaves the one the record had.
    size_t i = 1;
    for (int l = 0; l < LevelCount(m_doc); ++l) {
        const CLevel& level = *m_doc.Levels()[static_cast<size_t>(l)];
        if (!level.m_enabled) continue;
        const auto L = static_cast<size_t>(l);
        const auto& ref0 = level.m_refs[0];
        const int divisions = std::min(level.m_refCount, 8);
        if (const auto n = f.Number(i)) {
            const bool wasOn = record->m_levelEnable[L] != 0;
            if (!wasOn) record->m_levelEnable[L] = 1;
            bool stored = keeps(*n) && ((*n >= first(ref0) && *n <= last(ref0)) || *n == 0 || *n >= limit);
            if (!stored && keeps(*n) && !level.m_complex) {
                for (int d = 1; d < divisions && !stored; ++d) {
                    const auto& r = level.m_refs[static_cast<size_t>(d)];
                    stored = *n >= first(r) && *n <= last(r);
                }
            }
            if (!stored) {
                Error(entry, FormatToString(detail, level.m_name.c_str(), 1, *n, first(ref0), last(ref0)));
            } else if (!wasOn || numbers[L][0] != *n) {
                numbers[L][0] = *n;
                // A level that is not complex has one number, which every division it spans uses.
                if (!level.m_complex)
                    for (int d = 1; d < divisions; ++d)
                        numbers[L][static_cast<size_t>(d)] = *n;
            }
        } else {
            record->m_levelEnable[L] = 0;
        }
        ++i;
        if (IsComplexWithFurther(level)) {
            for (int d = 1; d < divisions; ++d, ++i) {
                if (!record->m_levelEnable[L]) continue;
                const auto& r = level.m_refs[static_cast<size_t>(d)];
                const auto n = f.Number(i);
                if (!n)
                    numbers[L][static_cast<size_t>(d)] = 0;
                else if (*n >= first(r) && *n <= last(r) && keeps(*n))
                    numbers[L][static_cast<size_t>(d)] = *n;
                else
                    Error(entry, FormatToString(detail, level.m_name.c_str(), d + 1, *n, first(r), last(r)));
            }
        }
    }

    // The legends the file gives back as the export wrote them are the record's own, which reading them afresh
    // could change (a flattened LCD legend breaks anew, a printed legend loses what the file cannot carry).
    const std::string lcdField = f.Get(i);
    if (!base || FlattenedLegend(base->m_lcdLegend) != lcdField) {
        std::string lcd = lcdField.substr(0, 10);
        if (lcd.empty()) {
            lcd = name;
            CentreNameOnTwoLines(lcd);
        } else {
            BreakAfterFiveChars(lcd);
        }
        record->m_lcdLegend = lcd;
    }
    if (f.Terminated(i)) {
        // The printed legend's three fields, then the description. A legend or description holding a comma
        // spans more fields; given back as it was, it is kept whole.
        const bool unchangedTail =
            base && f.Rest(i + 1) == PrintedLegendFields(base->m_printedLegend) + base->m_description;
        const std::string legendFields = f.Get(i + 1) + ',' + f.Get(i + 2) + ',' + f.Get(i + 3) + ',';
        if (!unchangedTail && (!base || PrintedLegendFields(base->m_printedLegend) != legendFields)) {
            std::string printed;
            // Each comma is a line break, 30 characters at most (a break counts two).
            for (size_t k = 0; k < 3; ++k) {
                const std::string part = f.Get(i + 1 + k);
                for (char c : part)
                    if (printed.size() < 30) printed += c;
                if (k < 2 && f.Terminated(i + 1 + k) && printed.size() + 2 <= 30) printed += "\r\n";
            }
            // Blank lines at the end are only the empty legend fields.
            while (printed.size() >= 2 && printed.compare(printed.size() - 2, 2, "\r\n") == 0)
                printed.resize(printed.size() - 2);
            if (printed.empty()) {
                printed = name;
                SplitNameAtBreak(printed);
            }
            record->m_printedLegend = printed;
        }
        if (!unchangedTail && f.Has(i + 4) && (!base || f.Rest(i + 4) != base->m_description))
            record->m_description = f.Get(i + 4, 50);
    } else if (!base) {
        // The line ends after the LCD legend: a new record's printed legend comes from its name.
        std::string printed = name;
        SplitNameAtBreak(printed);
        record->m_printedLegend = printed;
    }
    list.push_back(std::move(record));
    if (baseIndex != kNoBase) (isSource ? m_sourceBaseTaken : m_destinationBaseTaken)[baseIndex] = true;
    if (isSource)
        ++m_result.sources;
    else
        ++m_result.destinations;
}

template <class Record> void Importer::KeepDocumentRecord(const std::string& given, bool isSource)
{
    auto& list = [&]() -> auto&
    {
        if constexpr (std::is_same_v<Record, CSource>)
            return m_scratch.Sources();
        else
            return m_scratch.Destinations();
    }
    ();
    // The record the line would have replaced: as for an accepted line, the one of its name, else the one at its row
    // when no other line gives that record's name.
    const size_t baseIndex = FindBase<Record>(given, list.size(), isSource);
    if (baseIndex == kNoBase) return;
    auto record = std::make_unique<Record>();
    if constexpr (std::is_same_v<Record, CSource>) {
        record->CopyFrom(*m_doc.Sources()[baseIndex]);
    } else {
        record->CopyFrom(*m_doc.Destinations()[baseIndex]);
        // Route bars and group links stay with the destination row (Apply), not with the record.
        record->m_routeBars = {};
        record->m_controllerDefinition.clear();
    }
    list.push_back(std::move(record));
    (isSource ? m_sourceBaseTaken : m_destinationBaseTaken)[baseIndex] = true;
}

bool Importer::CrosspointInRange(std::optional<int> level, std::optional<int> dst, std::optional<int> src,
                                 bool oneBased, bool special)
{
    const int lo = oneBased ? 1 : 0;
    bool taken = true;
    if (!level || *level < 0 || *level > 255) {
        Error(special ? "ERROR %d:\nLine %d contained an invalid Special Route level number\n"
                      : "ERROR %d:\nLine %d contained an invalid level number\n");
        taken = false;
    }
    if (!dst || *dst < lo || *dst > m_finalDestinations - 1 + lo) {
        Error(special ? "ERROR %d:\nLine %d contained an invalid Special Route destination number\n"
                      : "ERROR %d:\nLine %d contained an invalid destination number\n");
        taken = false;
    }
    if (!src || *src < lo || *src > m_finalSources - 1 + lo) {
        Error(special ? "ERROR %d:\nLine %d contained an invalid Special Route source number\n"
                      : "ERROR %d:\nLine %d contained an invalid source number\n");
        taken = false;
    }
    return taken;
}

uint32_t MakeCrosspoint(int level, int dst, int src, float generation)
{
    CCrosspoint x;
    x.SetLevels(static_cast<uint8_t>(level));
    x.SetDestination(dst, generation);
    x.SetSource(src, generation);
    return x.GetValue();
}

bool Importer::SpecialRouteLine(const std::string& line)
{
    const float g = m_doc.GetRouterVersion();
    if (line.rfind("SRM,,,,,,", 0) == 0) {
        if (m_routeRefused) {
            Error("ERROR %d:\nLine %d was refused with its special route mapping\n");
            return true;
        }
        const Fields f(line, 9);
        const auto lv = f.Number(0), d = f.Number(1), s = f.Number(2);
        if (!m_route || !lv || !d || !s) {
            Error("ERROR %d:\nLine %d could not read a Level,Source and Destination\n");
            return true;
        }
        // Given back as the document's mapping holds it at that place, it is the document's crosspoint, whatever it
        // holds that the checks would refuse in a new one.
        const size_t k = ++m_routeFurther;
        if (m_routeOwn && k < m_routeOwn->m_crosspoints.size() &&
            line.substr(3) == ContinuationLine(m_routeOwn->m_crosspoints[k], g))
            if (const auto word = OwnCrosspoint(m_routeOwn->m_crosspoints[k])) {
                m_route->m_crosspoints.push_back(*word);
                return true;
            }
        // A further crosspoint refused is dropped, each of its refused fields logged; the mapping keeps the rest.
        if (CrosspointInRange(lv, d, s, false, true)) m_route->m_crosspoints.push_back(MakeCrosspoint(*lv, *d, *s, g));
        return true;
    }
    auto refuse = [&](const char* entry) {
        Error(entry);
        RefuseMappingLine();
        return true;
    };
    const Fields f(line, 4);
    int v[5];
    for (size_t k = 0; k < 5; ++k) {
        // A trigger end may be left open: the trigger is then its start alone.
        const bool isEnd = k == 2 || k == 4;
        const auto n = f.Number(k);
        if (isEnd && f.Has(k) && IsOpenEndField(f.Get(k))) {
            v[k] = -1;
            continue;
        }
        if (!n) return refuse("ERROR %d:\nLine %d could not read a Level,Source and Destination\n");
        v[k] = *n;
    }
    const int heldDestinations = static_cast<int>(m_doc.Destinations().size());
    const int heldSources = static_cast<int>(m_doc.Sources().size());
    // A trigger end past the table is taken when the document holds it on a mapping of that trigger, wherever that
    // mapping stands (an older file or an uploaded setup may hold one): it names no row, before the import as after it.
    const bool heldDestinationEnd = DocumentHoldsTriggerEnd(v[0], v[1], v[3], true, v[2]);
    const bool heldSourceEnd = DocumentHoldsTriggerEnd(v[0], v[1], v[3], false, v[4]);
    // The export writes a mapping without crosspoints with its three crosspoint fields empty.
    const bool noCrosspoint = f.Get(5).empty() && f.Get(6).empty() && f.Get(7).empty();
    const auto lv = f.Number(5), d = f.Number(6), s = f.Number(7);
    // A line that gives back one of the document's mappings whole is that mapping, whatever it holds that the checks
    // would refuse in a new one: what names no row of the document's tables names none after the import either. Only
    // a row the file's own tables take away from its trigger start or first crosspoint refuses it, as that would leave
    // the mapping naming another row or none; its trigger ends are the document's (see above).
    const size_t ownIndex = OwnMapping(f);
    const CXpt* own = ownIndex == kNoBase ? nullptr : m_doc.RouteMappings()[ownIndex].get();
    if (own) {
        auto gone = [](int n, int before, int after) { return n >= 0 && n < before && n >= after; };
        if (gone(StartRow(v[1]), heldDestinations, m_finalDestinations))
            return refuse("ERROR %d:\nLine %d contained an invalid destination start number\n");
        if (gone(StartRow(v[3]), heldSources, m_finalSources))
            return refuse("ERROR %d:\nLine %d contained an invalid source start number\n");
        if (d && gone(*d, heldDestinations, m_finalDestinations))
            return refuse("ERROR %d:\nLine %d contained an invalid Special Route destination number\n");
        if (s && gone(*s, heldSources, m_finalSources))
            return refuse("ERROR %d:\nLine %d contained an invalid Special Route source number\n");
    } else {
        if (v[0] < 0 || v[0] > 255) return refuse("ERROR %d:\nLine %d contained an invalid level number\n");
        if (v[1] < 0 || v[1] >= m_finalDestinations)
            return refuse("ERROR %d:\nLine %d contained an invalid destination start number\n");
        if (v[2] != -1 && (v[2] < v[1] || (v[2] >= m_finalDestinations && !heldDestinationEnd)))
            return refuse("ERROR %d:\nLine %d contained an invalid destination end number\n");
        if (v[3] < 0 || v[3] >= m_finalSources)
            return refuse("ERROR %d:\nLine %d contained an invalid source start number\n");
        if (v[4] != -1 && (v[4] < v[3] || (v[4] >= m_finalSources && !heldSourceEnd)))
            return refuse("ERROR %d:\nLine %d contained an invalid source end number\n");
        // A first crosspoint that is refused refuses its mapping line, each of its refused fields logged.
        if (!noCrosspoint && !CrosspointInRange(lv, d, s, false, true)) {
            RefuseMappingLine();
            return true;
        }
    }
    CXpt* route = m_scratch.AddRouteMapping();
    route->m_level = v[0];
    route->m_destination = v[1];
    route->m_source = v[3];
    m_routeLines.push_back(m_line);
    m_ownRoutes.push_back(own != nullptr);
    ++m_result.specialRoutes;
    // The name is the line's last field, so a comma inside it stays. Given back as the document's mapping has it,
    // with its ends, the description stays as the document holds it, in a form the three fields may not rebuild
    // ("X,,,,-1,-1").
    const std::string name = f.Has(8) ? f.Rest(8) : std::string();
    MappingDescription description{name.substr(0, 50), v[4], v[2]};
    if (heldDestinationEnd) description.destinationEnd = NoRowNumber(v[2], heldDestinations, m_finalDestinations);
    if (heldSourceEnd) description.sourceEnd = NoRowNumber(v[4], heldSources, m_finalSources);
    if (own) {
        m_ownRouteTaken[ownIndex] = true;
        // What names no row moves past the new end of a table the file grows, a trigger past the table as a whole.
        // (`end` has moved by itself already.)
        auto moveStart = [](int32_t& start, int givenEnd, int& end, int before, int after) {
            const int row = StartRow(start);
            if (row < before) return;
            const int moved = std::min(NoRowNumber(row, before, after), 0xFFFF);
            end = NoRowRangeEnd(row, moved, givenEnd, end);
            start = static_cast<int32_t>((static_cast<uint32_t>(start) & ~0xFFFFu) | static_cast<uint32_t>(moved));
        };
        moveStart(route->m_destination, v[2], description.destinationEnd, heldDestinations, m_finalDestinations);
        moveStart(route->m_source, v[4], description.sourceEnd, heldSources, m_finalSources);
    }
    const bool moved = route->m_destination != v[1] || route->m_source != v[3] || description.destinationEnd != v[2] ||
                       description.sourceEnd != v[4];
    const CXpt* givenBack =
        own && !moved ? own : GivenBackMapping(*route, name, description.sourceEnd, description.destinationEnd);
    route->m_description = givenBack ? givenBack->m_description : MakeMappingDescription(description);
    m_routeRefused = false;
    if (noCrosspoint) {
        // Such a mapping closes the block: what follows belongs to no mapping.
        m_route = nullptr;
        return false;
    }
    if (own && d && s) {
        if (const auto word = OwnCrosspoint(own->m_crosspoints[0])) route->m_crosspoints.push_back(*word);
    } else {
        route->m_crosspoints.push_back(MakeCrosspoint(*lv, *d, *s, g));
    }
    m_route = route;
    m_routeOwn = own;
    m_routeFurther = 0;
    return true;
}

std::optional<uint32_t> Importer::OwnCrosspoint(uint32_t word) const
{
    const float g = m_doc.GetRouterVersion();
    CCrosspoint x(word);
    const int d = x.GetDestination(g), s = x.GetSource(g);
    const int heldDestinations = static_cast<int>(m_doc.Destinations().size());
    const int heldSources = static_cast<int>(m_doc.Sources().size());
    if ((d < heldDestinations && d >= m_finalDestinations) || (s < heldSources && s >= m_finalSources))
        return std::nullopt;
    const int largest = CrosspointLargest(m_doc);
    const int destination = NoRowStored(d, heldDestinations, m_finalDestinations, largest);
    const int source = NoRowStored(s, heldSources, m_finalSources, largest);
    if (destination < 0 || source < 0) return std::nullopt;
    // A crosspoint that stays where it was keeps its word as stored.
    if (destination != d) x.SetDestination(destination, g);
    if (source != s) x.SetSource(source, g);
    return x.GetValue();
}

void Importer::RefuseMappingLine()
{
    m_mappingLineRefused = true;
    m_route = nullptr;
    m_routeRefused = true;
}

bool Importer::DocumentHoldsTriggerEnd(int level, int destination, int source, bool destinationEnd, int end) const
{
    return std::any_of(m_doc.RouteMappings().begin(), m_doc.RouteMappings().end(), [&](const auto& mapping) {
        if (mapping->m_level != level || mapping->m_destination != destination || mapping->m_source != source)
            return false;
        const MappingDescription held = SplitMappingDescription(mapping->m_description);
        return (destinationEnd ? held.destinationEnd : held.sourceEnd) == end;
    });
}

size_t Importer::OwnMapping(const Fields& f) const
{
    // The fields as the export writes them; an open end may read "-1", as files of earlier versions wrote it.
    auto end = [&](size_t k) { return IsOpenEndField(f.Get(k)) ? std::string() : f.Get(k); };
    const std::string given =
        f.Get(0) + ',' + f.Get(1) + ',' + end(2) + ',' + f.Get(3) + ',' + end(4) + ',' + f.Rest(5);
    const auto& held = m_doc.RouteMappings();
    auto givesBack = [&](size_t k) {
        return k < held.size() && !m_ownRouteTaken[k] && MappingLine(*held[k], m_doc.GetRouterVersion()) == given;
    };
    const size_t place = m_scratch.RouteMappings().size();
    if (givesBack(place)) return place;
    for (size_t k = 0; k < held.size(); ++k)
        if (givesBack(k)) return k;
    return kNoBase;
}

const CXpt* Importer::GivenBackMapping(const CXpt& read, const std::string& name, int sourceEnd,
                                       int destinationEnd) const
{
    auto givesBack = [&](const CXpt& mapping) {
        const MappingDescription held = SplitMappingDescription(mapping.m_description);
        return mapping.m_level == read.m_level && mapping.m_destination == read.m_destination &&
               mapping.m_source == read.m_source && held.name == name && held.sourceEnd == sourceEnd &&
               held.destinationEnd == destinationEnd;
    };
    // Two of the document's mappings may differ only in the form of their descriptions: an unchanged file gives each
    // its own.
    const auto& held = m_doc.RouteMappings();
    const size_t place = m_scratch.RouteMappings().size() - 1;
    if (place < held.size() && givesBack(*held[place])) return held[place].get();
    for (const auto& mapping : held)
        if (givesBack(*mapping)) return mapping.get();
    return nullptr;
}

void Importer::DecideMappings()
{
    bool taken = !m_mappingLineRefused && !m_routeLines.empty();
    // The document's own mappings do not refuse the file's by overlapping one another, as the document holds them so
    // already; what the file adds or changes may overlap none.
    if (taken)
        if (const auto overlap = FindRouteMappingOverlap(m_scratch.RouteMappings(), m_ownRoutes)) {
            m_entries.push_back({m_routeLines[overlap->second],
                                 FormatToString("ERROR %%d:\nLine %%d contained a special route mapping that overlaps "
                                                "the one on line %d\n",
                                                m_routeLines[overlap->first]),
                                 {}});
            taken = false;
        }
    if (taken) return;
    m_entries.push_back({m_lastRouteLine,
                         "The file's special route mappings were not imported: the document keeps its own.\n",
                         {},
                         false});
    m_seenRoutes = false;
    m_result.specialRoutes = 0;
}

void Importer::SalvoLine(const std::string& line)
{
    const float g = m_doc.GetRouterVersion();
    if (line.rfind("SALVO,,", 0) == 0) {
        if (m_salvoRefused) {
            Error("ERROR %d:\nLine %d was refused with its salvo\n");
            return;
        }
        const Fields f(line, 7);
        const auto lv = f.Number(0), d = f.Number(1), s = f.Number(2);
        if (!m_salvo || !lv || !d || !s) {
            Error("ERROR %d:\nLine %d could not read a Level,Source and Destination\n");
            return;
        }
        if (static_cast<int>(m_salvo->m_crosspoints.size()) >= m_crosspointLimit) {
            Error("ERROR %d:\nLine %d contained an invalid format\n");
            return;
        }
        if (CrosspointInRange(lv, d, s, true, false))
            m_salvo->m_crosspoints.push_back(MakeCrosspoint(*lv, *d - 1, *s - 1, g));
        return;
    }
    // Until the line is taken, its crosspoint lines are refused with it.
    m_salvo = nullptr;
    m_salvoRefused = true;
    m_longestSalvoBlock = std::max(m_longestSalvoBlock, ++m_blockSalvos);
    const Fields f(line, 6);
    const auto number = f.Number(0);
    if (!number || *number < 1 || *number > m_salvoLimit) {
        Error("ERROR %d:\nLine %d contained an invalid salvo number\n");
        return;
    }
    if (m_salvoNumberLines[*number] > 1) {
        Error(FormatToString(
            "ERROR %%d:\nLine %%d contained the salvo number %d, which the file gives more than once\n", *number));
        return;
    }
    // A salvo without crosspoints leaves its three crosspoint fields empty, as the export writes it.
    const bool noCrosspoint = f.Has(4) && f.Get(1).empty() && f.Get(2).empty() && f.Get(3).empty();
    int v[5] = {};
    for (size_t k = 0; k < 5; ++k) {
        if (noCrosspoint && k >= 1 && k <= 3) continue;
        const auto n = f.Number(k);
        if (!n) {
            Error("ERROR %d:\nLine %d could not read a Level,Source and Destination\n");
            return;
        }
        v[k] = *n;
    }
    if (!noCrosspoint && !CrosspointInRange(v[1], v[2], v[3], true, false)) return;
    if (v[4] != 0 && v[4] != 1) {
        Error("ERROR %d:\nLine %d contained an invalid trigger\n");
        return;
    }
    auto salvo = std::make_unique<CSalvo>();
    salvo->m_firstTriggers = v[4];
    salvo->m_name = f.Get(5, 50);
    salvo->m_description = f.Get(6, 50);
    if (!noCrosspoint) salvo->m_crosspoints.push_back(MakeCrosspoint(v[1], v[2] - 1, v[3] - 1, g));
    m_salvo = salvo.get();
    m_salvoRefused = false;
    m_fileSalvos[*number - 1] = std::move(salvo);
    m_highestSalvo = std::max(m_highestSalvo, *number);
    ++m_result.salvos;
}

void Importer::PlaceSalvos()
{
    // A salvo's number is its place: the places no accepted line fills keep the document's salvo, an empty one where
    // the document has none, so that no salvo moves. The document's salvos past the list's end go, as the list the
    // file gives ends there.
    const int documentSalvos = static_cast<int>(m_doc.Salvos().size());
    const int places = std::min(m_salvoLimit, std::max(m_highestSalvo, std::min(m_longestSalvoBlock, documentSalvos)));
    for (int place = 0; place < places; ++place) {
        const auto given = m_fileSalvos.find(place);
        if (given != m_fileSalvos.end()) {
            m_scratch.Salvos().push_back(std::move(given->second));
            continue;
        }
        CSalvo* salvo = m_scratch.AddSalvo();
        if (static_cast<size_t>(place) < m_doc.Salvos().size()) {
            salvo->CopyFrom(*m_doc.Salvos()[static_cast<size_t>(place)]);
            m_keptSalvoPlaces.push_back(static_cast<size_t>(place));
        }
    }
}

void Importer::InputLine(const std::string& line)
{
    const Fields f(line, 4);
    const auto number = f.Number(0);
    if (!number) {
        ++m_result.inputs; // counted, as the summary always has
        return;
    }
    if (*number < 1 || *number > 1023) {
        Error(FormatToString("ERROR %%d:\nLine %%d contained an invalid input number %d\n", *number));
        return;
    }
    auto input = std::make_unique<CInput>();
    input->m_number = *number;
    for (size_t k = 0; k < 8; ++k) {
        // The eighth name may run to the line end: the export writes no comma after it.
        const bool present = k < 7 ? f.Terminated(1 + k) : f.Has(1 + k);
        if (!present) {
            Error("ERROR %d:\nLine %d premature EOL encountered before input name\n");
            break;
        }
        input->m_levelNames[k] = f.Get(1 + k, 20);
    }
    m_inputs[*number - 1] = std::move(input);
    ++m_result.inputs;
}

void Importer::Apply(const std::vector<TableChange>& changes)
{
    for (const TableChange& change : changes)
        References(change, true);
    for (const size_t place : m_keptSalvoPlaces)
        m_scratch.Salvos()[place]->m_crosspoints = m_keptSalvos.Salvos()[place]->m_crosspoints;
    if (m_seenSources) {
        m_doc.Sources().swap(m_scratch.Sources());
        m_doc.MarkSourcesChanged(1);
    }
    if (m_seenDestinations) {
        auto& rows = m_scratch.Destinations();
        // The file carries neither route bars nor group links: each row keeps its own.
        for (size_t d = 0; d < std::min(rows.size(), m_doc.Destinations().size()); ++d) {
            rows[d]->m_routeBars = m_doc.Destinations()[d]->m_routeBars;
            rows[d]->m_controllerDefinition = m_doc.Destinations()[d]->m_controllerDefinition;
        }
        m_doc.Destinations().swap(m_scratch.Destinations());
        m_doc.MarkDestinationsChanged(1);
    }
    if (m_seenRoutes) m_doc.RouteMappings().swap(m_scratch.RouteMappings());
    if (m_seenSalvos) m_doc.Salvos().swap(m_scratch.Salvos());
    for (auto& [slot, input] : m_inputs) {
        while (static_cast<int>(m_doc.Inputs().size()) <= slot)
            m_doc.AppendEmptyInputSlot();
        if (CInput* target = m_doc.CreateInputAt(slot)) target->CopyFrom(*input);
    }
    if (!m_inputs.empty()) m_doc.MarkPhysicalInputsChanged(1);
}

std::string DefaultName(const CDaventorDoc& doc)
{
    std::filesystem::path p(doc.GetPathName());
    return p.replace_extension().string();
}

} // namespace

ExportSelection ReadExportSelection()
{
    fw::Profile& p = fw::Profile::Default();
    ExportSelection s;
    s.sources = p.GetInt("Default", "Export Sources", 1) != 0;
    s.destinations = p.GetInt("Default", "Export Destinations", 1) != 0;
    s.specialRoutes = p.GetInt("Default", "Export Special Routes", 0) != 0;
    s.inputs = p.GetInt("Default", "Export Inputs", 0) != 0;
    s.salvos = p.GetInt("Default", "Export Salvos", 0) != 0;
    return s;
}

std::string ExportNamesText(const CDaventorDoc& doc, const ExportSelection& sel)
{
    std::string out = "; Source list comma separated for export to spreadsheets or databases\n";
    if (sel.sources)
        for (size_t i = 0; i < doc.Sources().size(); ++i) {
            if (i == 0) WriteHeading(out, doc, ";SRC, Source name");
            WriteNameRecord(out, doc, *doc.Sources()[i], "SRC,", doc.Sources()[i]->m_divisionInputs);
        }
    if (sel.destinations)
        for (size_t i = 0; i < doc.Destinations().size(); ++i) {
            if (i == 0) WriteHeading(out, doc, ";DST, Dest name");
            WriteNameRecord(out, doc, *doc.Destinations()[i], "DST,", doc.Destinations()[i]->m_divisionOutputs);
        }
    const float g = doc.GetRouterVersion();
    if (sel.specialRoutes)
        for (size_t i = 0; i < doc.RouteMappings().size(); ++i) {
            if (i == 0)
                out += ";SRM, Trigger Route,,,,, Special Routes,,,,\n"
                       ";SRM, Level, Dest Start, Dest End, Srce Start, Srce End, Level, Dest, Srce, Description\n";
            const CXpt& r = *doc.RouteMappings()[i];
            out += "SRM," + MappingLine(r, g);
            for (size_t k = 1; k < r.m_crosspoints.size(); ++k)
                out += "\nSRM" + ContinuationLine(r.m_crosspoints[k], g);
            out += '\n';
        }
    if (sel.inputs) {
        bool first = true;
        for (const auto& input : doc.Inputs()) {
            if (!input) continue;
            if (first) out += ";I/P, number, Level 1, Level 2, Level 3, Level 4, Level 5, Level 6, Level 7, Level 8\n";
            first = false;
            out += "I/P," + std::to_string(input->m_number);
            for (const auto& n : input->m_levelNames)
                out += ',' + n;
            out += '\n';
        }
    }
    if (sel.salvos)
        for (size_t i = 0; i < doc.Salvos().size(); ++i) {
            if (i == 0) out += ";SALVO, Number, Level, Dest, Srce, First Trig, Name, Description\n";
            const CSalvo& s = *doc.Salvos()[i];
            // The first line names the salvo, with its first crosspoint or, when it has none, three empty fields.
            out += FormatToString("SALVO,%d,", static_cast<int>(i + 1));
            for (size_t k = 0; k < std::max<size_t>(s.m_crosspoints.size(), 1); ++k) {
                if (k > 0) out += "SALVO,,";
                if (k < s.m_crosspoints.size()) {
                    const CCrosspoint x(s.m_crosspoints[k]);
                    out += FormatToString("%d,%d,%d", x.GetLevels(), x.GetDestination(g) + 1, x.GetSource(g) + 1);
                } else {
                    out += ",,";
                }
                if (k == 0)
                    out += FormatToString(",%d,", s.m_firstTriggers ? 1 : 0) + ReplaceCommasWithDots(s.m_name) + ',' +
                           ReplaceCommasWithDots(s.m_description);
                out += '\n';
            }
        }
    out += "\n\n";
    return out;
}

ImportResult ImportNamesText(CDaventorDoc& doc, const std::string& text, const ReferenceCounter& others,
                             const ReferenceCounter& salvoOthers)
{
    Importer importer(doc, others, salvoOthers);
    return importer.Run(text);
}

void ExportNamesCsv(CDaventorDoc& doc)
{
    fw::FileRequest req;
    req.save = true;
    req.defaultExtension = "csv";
    req.filter = "Comma Sep. Files (*.csv)|*.csv||";
    req.overwritePrompt = true;
    req.initialName = DefaultName(doc);
    req.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString("File Paths", "Save CSV File", ""), doc.GetPathName());
    const auto path = fw::GetFileChooser().ChooseFile(req);
    if (!path) return;
    fw::TextFileWriter file;
    if (!file.Open(*path)) {
        fw::MessageBox("Failed to open csv file");
        return;
    }
    file.WriteString(ExportNamesText(doc, ReadExportSelection()));
    if (!file.Close()) fw::MessageBox("Failed to open csv file");
}

void ImportNamesCsv(CDaventorDoc& doc, const std::function<std::string(const std::string&)>& viewer,
                    const ReferenceCounter& others, const ReferenceCounter& salvoOthers)
{
    fw::FileRequest req;
    req.defaultExtension = "csv";
    req.filter = "Comma Sep. Files (*.csv)|*.csv| All Files (*.*)|*.*||";
    req.initialName = DefaultName(doc);
    req.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString("File Paths", "Save CSV File", ""), doc.GetPathName());
    req.fileMustExist = true;
    const auto path = fw::GetFileChooser().ChooseFile(req);
    if (!path) return;
    std::string text;
    if (!fw::ReadBinaryFile(*path, text)) {
        fw::MessageBox("Failed to open csv file");
        return;
    }
    const std::filesystem::path logPath = std::filesystem::path(*path).parent_path() / "import.log";
    fw::TextFileWriter log;
    if (!log.Open(logPath)) {
        fw::MessageBox(FormatToString("Failed to open file \n%s", fw::PathText(logPath).c_str()));
        return;
    }
    const ImportResult r = ImportNamesText(doc, text, others, salvoOthers);
    log.WriteString(r.log);
    log.Close();
    if (r.cancelled) return;
    doc.SetModifiedFlag(true);
    if (r.errors > 0) {
        const auto answer = fw::MessageBox(
            FormatToString("%d Errors occured during the import of the file\ndo you wish to view the log file\n",
                           r.errors),
            fw::Buttons::YesNo, fw::Icon::Question);
        if (answer == fw::Answer::Yes) {
            const std::string failure = viewer ? viewer(logPath.string()) : fw::OpenWithDefaultViewer(logPath.string());
            if (!failure.empty()) ReportViewerFailure(logPath, failure);
        }
        return;
    }
    fw::MessageBox(FormatToString("%d Sources, %d Destinations \n%d Salvos\n%d Physical Inputs imported\n%d Special "
                                  "Routes Mappings\n",
                                  r.sources, r.destinations, r.salvos, r.inputs, r.specialRoutes),
                   fw::Buttons::Ok, fw::Icon::Information);
}

} // namespace compile::csv
