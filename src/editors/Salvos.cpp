/*
 * Two editors work on a document's salvos. SalvoListEditor edits copies of the salvos, each tagged
 * with a stable id, so that the salvo-to-fire number can follow its salvo through copies and
 * deletions. Its Commit reports the row changes to every reference holder through FollowListChange
 * before it replaces the document's list. SalvoEditor edits one salvo's crosspoint words, each
 * packing a source, a destination and an eight-bit level mask, through combo choices. It can also
 * fill the list from the router's route status over a serial link, or send each crosspoint as a
 * take. Nothing reaches the document or the salvo until a Commit passes its checks.
 */
#include "editors/Salvos.h"

#include "frames/InterfaceSalvoReferences.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/SalvoListReferences.h"
#include "panels/PanelSalvoReferences.h"
#include "util/StringEx.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;

namespace editors {

namespace {

void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

// True only for an explicit Yes answer.
bool AskYes(const std::string& text)
{
    return fw::MessageBox(text, fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes;
}

// A decimal field as the C library's "%d" reads it: leading white space, a sign, at least one digit. Values too
// large for a long saturate, which is far beyond any source number.
bool ScanNumber(const std::string& text, size_t& at, long& value)
{
    // The space character plus '\t' through '\r' is the set that isspace accepts in the C locale.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    // The sign is consumed even when no digit follows. On failure, at is left past the white space
    // and sign, and value is untouched.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const size_t digitsAt = at;
    long magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        const int digit = text[at++] - '0';
        // The test asks whether magnitude * 10 + digit would pass LONG_MAX without computing it. A
        // negative saturated value becomes -LONG_MAX.
        magnitude = magnitude > (LONG_MAX - digit) / 10 ? LONG_MAX : magnitude * 10 + digit;
    }
    if (at == digitsAt) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

// Accepts ".A", any level character, then "destination,source", and returns only the source. For
// ".AX12,5\r" the scan starts at index 3, reads 12, requires the comma, reads 5, and returns 5.
// The destination is parsed only to reach the comma, and text after the source is ignored.
std::optional<long> ParseInterrogationReply(const std::string& reply)
{
    if (reply.size() < 3 || reply[0] != '.' || reply[1] != 'A') return std::nullopt;
    size_t at = 3; // the level letter may be any character
    long destination = 0;
    long source = 0;
    if (!ScanNumber(reply, at, destination) || at >= reply.size() || reply[at] != ',') return std::nullopt;
    ++at;
    if (!ScanNumber(reply, at, source)) return std::nullopt;
    return source;
}

// --- salvo list ------------------------------------------------------------------------------------------------

SalvoListEditor::SalvoListEditor(CDaventorDoc& doc) : m_doc(doc)
{
    // The copies let the user edit and cancel without touching the document; each copy gets the
    // next id from m_nextId.
    for (const auto& salvo : doc.Salvos()) {
        auto copy = std::make_unique<CSalvo>();
        copy->CopyFrom(*salvo);
        m_ids.push_back(m_nextId++);
        m_salvos.push_back(std::move(copy));
    }
    m_limit = CSalvo::ListLimit(doc.GetRouterVersion());
    m_fireValue = doc.GetSalvoToFire();
    // Firing counts as enabled exactly when the document's value is positive.
    m_fireEnabled = m_fireValue > 0;
    m_fireGiven = m_fireValue;
    // The fire value and the ids at the moment it was given form the snapshot that FollowFire maps
    // through later edits.
    m_fireGivenIds = m_ids;
}

std::string SalvoListEditor::LimitText() const
{
    return "Salvo's ( Limit " + std::to_string(m_limit) + " )";
}

// Rows are numbered from 1 and fields are tab-separated. at() throws std::out_of_range for a bad
// row.
std::string SalvoListEditor::RowText(int row) const
{
    const CSalvo& salvo = *m_salvos.at(static_cast<size_t>(row));
    return std::to_string(row + 1) + "\t" + util::PadRight(salvo.m_name, 16) + "\t" +
           util::PadRight(salvo.m_description, 20);
}

bool SalvoListEditor::HasRoom() const
{
    // A document may come with more salvos than the limit allows; it gets no further ones.
    if (RowCount() >= m_limit) {
        Warn("Maximum number of Salvos defined");
        return false;
    }
    return true;
}

// There is no room check here; Copy makes it before calling. FollowFire runs after the id is
// appended, so ChangeSince sees the new row.
int SalvoListEditor::AppendNew(std::unique_ptr<CSalvo> salvo)
{
    m_changed = true;
    m_salvos.push_back(std::move(salvo));
    m_ids.push_back(m_nextId++);
    FollowFire();
    return RowCount() - 1;
}

// This only ever sets the flag; a cancelled or unchanged edit leaves an earlier change standing.
void SalvoListEditor::EditAccepted(bool editorChanged)
{
    if (editorChanged) m_changed = true;
}

int SalvoListEditor::Copy(int row)
{
    // The limit warning is shown before the row is checked, even when the row is invalid.
    if (!HasRoom() || row < 0 || row >= RowCount()) return -1;
    auto copy = std::make_unique<CSalvo>();
    copy->CopyFrom(*m_salvos[static_cast<size_t>(row)]);
    return AppendNew(std::move(copy));
}

// Returns the row to select next: the same index, or the new last row. For example, deleting row 2
// of three returns min(2, 1) = 1. Returns -1 when the row is invalid or the list is now empty.
int SalvoListEditor::Delete(int row)
{
    if (row < 0 || row >= RowCount()) return -1;
    m_changed = true;
    m_salvos.erase(m_salvos.begin() + row);
    m_ids.erase(m_ids.begin() + row);
    FollowFire();
    if (m_salvos.empty()) return -1;
    return std::min(row, RowCount() - 1);
}

// Switching on with no number picks salvo 1, which through SetFireValue also takes a fresh
// snapshot.
void SalvoListEditor::SetFireEnabled(bool on)
{
    m_fireEnabled = on;
    if (on && m_fireValue == 0) SetFireValue(1);
}

void SalvoListEditor::SetFireValue(int value)
{
    // Setting the same value keeps the older snapshot, so the number goes on following the salvo
    // it was first given for.
    if (value == m_fireValue) return;
    m_fireValue = value;
    m_fireGiven = value;
    m_fireGivenIds = m_ids;
}

// Maps each old id to its current row, or to -1 if it was deleted. For example, ids {0,1,2}
// against m_ids {0,2,5} give to = {0,-1,1} and newCount 3.
TableChange SalvoListEditor::ChangeSince(const std::vector<int>& ids) const
{
    TableChange change;
    change.to.assign(ids.size(), -1);
    for (size_t n = 0; n < ids.size(); ++n) {
        const auto at = std::find(m_ids.begin(), m_ids.end(), ids[n]);
        if (at != m_ids.end()) change.to[n] = static_cast<int>(at - m_ids.begin());
    }
    change.newCount = RowCount();
    return change;
}

void SalvoListEditor::FollowFire()
{
    // The value counts from 1; 0 (and what an emptied edit gives) fires nothing.
    const int position = m_fireGiven - 1;
    if (position < 0) return;
    const TableChange change = ChangeSince(m_fireGivenIds);
    const RowOutcome outcome = FollowRow(change, position, INT_MAX);
    // A number past the list keeps its number: the user may set it before making the salvo it fires.
    if (outcome.fate == RowFate::NoRow) {
        m_fireValue = m_fireGiven;
        return;
    }
    if (outcome.fate == RowFate::Lost) {
        // Its salvo is gone: firing is switched off rather than firing whichever salvo took its place.
        m_fireValue = 0;
        m_fireEnabled = false;
        m_fireGiven = 0;
        return;
    }
    // outcome.number is a zero-based row like position, so one is added back. m_fireGiven stays as
    // given, so each later follow starts again from the same snapshot.
    m_fireValue = outcome.number + 1;
}

SalvoListEditor::FireCheck SalvoListEditor::CheckFireValue() const
{
    // The limit is checked before existence, so a number above the limit is reported as out of
    // range even on a short list. m_fireEnabled is not consulted here.
    if (m_fireValue < 1 || m_fireValue > m_limit) {
        fw::MessageBox("Specified salvo is greater than maximum salvo. Please select a valid salvo number.");
        return FireCheck::OutOfRange;
    }
    if (m_fireValue > RowCount()) {
        fw::MessageBox("Warning: Specified salvo does not exist.");
        return FireCheck::Missing;
    }
    return FireCheck::Valid;
}

bool SalvoListEditor::Commit()
{
    // OK can be reached without the edit losing the focus (the Enter key); an out-of-range number must not
    // reach the controller either way.
    if (m_fireEnabled && (m_fireValue < 1 || m_fireValue > m_limit)) {
        fw::MessageBox("Specified salvo is greater than maximum salvo. Please select a valid salvo number.");
        return false;
    }
    // A disabled fire is stored in the document as 0.
    const int fire = m_fireEnabled ? m_fireValue : 0;
    // A change to the fire value alone is enough to rewrite the document.
    if (fire != m_doc.GetSalvoToFire()) m_changed = true;
    if (m_changed) {
        // Each salvo of the document is at its new position, or gone; new ones come after them.
        std::vector<int> documentIds(m_doc.Salvos().size());
        for (size_t n = 0; n < documentIds.size(); ++n)
            documentIds[n] = static_cast<int>(n);
        TableChange change = ChangeSince(documentIds);
        // The names are in the new order, for holders that show or store salvo names.
        for (const auto& salvo : m_salvos)
            change.names.push_back(salvo->m_name);
        // If FollowListChange returns false, nothing is written and the copies are kept, because
        // the clearing below is not reached.
        if (!FollowListChange(
                change, [&](bool apply) { return References(change, apply); }, "returns to the salvo list"))
            return false;
        m_doc.SetModifiedFlag();
        // The document's list is replaced wholesale by fresh copies in the edited order.
        m_doc.RemoveAllSalvos();
        m_doc.SetSalvoToFire(fire);
        for (const auto& salvo : m_salvos)
            m_doc.AddSalvo()->CopyFrom(*salvo);
    }
    // After a successful Commit the editor holds no rows, whether or not anything changed.
    m_salvos.clear();
    m_ids.clear();
    return true;
}

ReferenceHolders SalvoListEditor::References(const TableChange& change, bool apply)
{
    // The salvo to fire is the list's own value: it has followed its salvo already, and firing was switched off when
    // its salvo went. That is named here, unless firing was switched on again since.
    ReferenceHolders holders;
    // The salvo-to-fire holder is always gathered with apply false, so it is only named, never
    // rewritten. The other three receive the caller's apply.
    if (!m_fireEnabled) holders = SalvoToFireReferences(m_doc, change, true, false);
    for (ReferenceHolders more :
         {ScheduleSalvoReferences(m_doc, change, true, apply), panels::PanelSalvoReferences(m_doc, change, true, apply),
          frames::InterfaceSalvoReferences(m_doc, change, true, apply)})
        holders.insert(holders.end(), more.begin(), more.end());
    return holders;
}

// --- salvo editor ----------------------------------------------------------------------------------------------

SalvoEditor::SalvoEditor(CDaventorDoc& doc, CSalvo& salvo) : m_doc(doc), m_salvo(salvo)
{
    m_generation = doc.GetRouterVersion();
    // The crosspoint limit depends on the router generation, as do the bit widths that MakeWord
    // and WordText use.
    m_limit = CSalvo::CrosspointLimit(m_generation);
    m_name = salvo.m_name;
    m_description = salvo.m_description;
    m_trigger = salvo.m_firstTriggers;
    for (uint32_t word : salvo.m_crosspoints)
        AddRow(word, -1);
    if (!salvo.m_crosspoints.empty()) {
        ShowRow(0);
    } else {
        // A document without sources or destinations leaves both combos without a choice; Add then does nothing.
        m_sourceChoice = doc.Sources().empty() ? -1 : 0;
        m_destinationChoice = doc.Destinations().empty() ? -1 : 0;
        uint8_t both = 0;
        // The default levels are those in use and enabled on both the first source and the first
        // destination. For example, levels 0 and 2 in use, the source enabling 0–2 and the
        // destination enabling only 2, give 0b100.
        if (m_sourceChoice == 0 && m_destinationChoice == 0)
            for (int level = 0; level < 8; ++level)
                if (LevelInUse(level) && doc.Sources()[0]->m_levelEnable[static_cast<size_t>(level)] &&
                    doc.Destinations()[0]->m_levelEnable[static_cast<size_t>(level)])
                    both |= static_cast<uint8_t>(1u << level);
        m_levelChoice = both;
        m_currentLevelMask = both;
    }
    m_incrementSource = false;
    m_incrementDestination = true;
}

std::vector<std::string> SalvoEditor::SourceNames() const
{
    std::vector<std::string> names;
    for (const auto& source : m_doc.Sources())
        names.push_back(source->m_name);
    return names;
}

std::vector<std::string> SalvoEditor::DestinationNames() const
{
    std::vector<std::string> names;
    for (const auto& destination : m_doc.Destinations())
        names.push_back(destination->m_name);
    return names;
}

bool SalvoEditor::LevelInUse(int level) const
{
    // A level the document does not return counts as not in use.
    const CLevel* l = m_doc.GetLevel(level);
    return l && l->m_enabled;
}

// Bit n is set when level n is in use; eight levels are checked.
uint8_t SalvoEditor::InUseMask() const
{
    uint8_t mask = 0;
    for (int level = 0; level < 8; ++level)
        if (LevelInUse(level)) mask |= static_cast<uint8_t>(1u << level);
    return mask;
}

std::vector<int> SalvoEditor::LevelsInUse() const
{
    std::vector<int> levels;
    for (int level = 0; level < 8; ++level)
        if (LevelInUse(level)) levels.push_back(level);
    return levels;
}

std::string SalvoEditor::LevelName(int level) const
{
    const CLevel* l = m_doc.GetLevel(level);
    return l ? l->m_name : std::string();
}

std::string SalvoEditor::LimitText() const
{
    return "Crosspoints (Limit " + std::to_string(m_limit) + ")";
}

std::string SalvoEditor::WordText(uint32_t word) const
{
    // Names beyond the document's lists show as blank. Each of the eight level columns shows "x"
    // where the word's bit is set.
    const CCrosspoint x(word);
    const auto source = static_cast<size_t>(x.GetSource(m_generation));
    const auto destination = static_cast<size_t>(x.GetDestination(m_generation));
    const auto& sources = m_doc.Sources();
    const auto& destinations = m_doc.Destinations();
    std::string text =
        util::PadRight(source < sources.size() ? sources[source]->m_name : std::string(), 8) + "\t" +
        util::PadRight(destination < destinations.size() ? destinations[destination]->m_name : std::string(), 8) + "\t";
    for (int bit = 0; bit < 8; ++bit)
        text += (x.GetLevels() >> bit & 1) ? "x\t" : "\t";
    return text;
}

std::optional<uint32_t> SalvoEditor::MakeWord(int source, int destination, uint8_t levels) const
{
    // A negative choice means an empty combo, so no word is made.
    if (source < 0 || destination < 0) return std::nullopt;
    CCrosspoint x;
    x.SetLevels(levels);
    x.SetSource(source, m_generation);
    x.SetDestination(destination, m_generation);
    // The word holds 11-bit numbers (8-bit up to generation 6); a larger row would silently name another one.
    if (x.GetSource(m_generation) != source || x.GetDestination(m_generation) != destination) return std::nullopt;
    return x.GetValue();
}

int SalvoEditor::AddRow(uint32_t word, int position)
{
    m_changed = true;
    const CCrosspoint x(word);
    if (x.GetSource(m_generation) >= static_cast<int>(m_doc.Sources().size()) ||
        x.GetDestination(m_generation) >= static_cast<int>(m_doc.Destinations().size()))
        return -1;
    // A negative or past-the-end position appends.
    if (position < 0 || position > RowCount()) position = RowCount();
    m_rows.insert(m_rows.begin() + position, word);
    return position;
}

bool SalvoEditor::AtLimit() const
{
    return RowCount() >= m_limit;
}

void SalvoEditor::ShowRow(int row)
{
    if (row < 0 || row >= RowCount()) return;
    m_selected = row;
    m_currentWord = m_rows[static_cast<size_t>(row)];
    const CCrosspoint x(m_currentWord);
    m_destinationChoice = x.GetDestination(m_generation);
    m_sourceChoice = x.GetSource(m_generation);
    // The combo shows only in-use levels, while m_currentLevelMask keeps every bit of the word for
    // Insert to reuse.
    m_levelChoice = x.GetLevels() & InUseMask();
    m_currentLevelMask = x.GetLevels();
}

void SalvoEditor::Advance()
{
    // Each flagged choice steps by one and stays on the last entry instead of wrapping.
    if (m_incrementSource && m_sourceChoice + 1 < static_cast<int>(m_doc.Sources().size())) ++m_sourceChoice;
    if (m_incrementDestination && m_destinationChoice + 1 < static_cast<int>(m_doc.Destinations().size()))
        ++m_destinationChoice;
}

namespace {
void TooHighForAWord(float generation)
{
    // 2048 and 256 are the ranges of the 11-bit and 8-bit fields above and up to generation 6.
    Warn("Salvo crosspoints can only name sources and destinations up to " +
         std::to_string(generation > 6.0f ? 2048 : 256));
}
} // namespace

bool SalvoEditor::AddChoice(uint8_t levels, int position)
{
    if (AtLimit()) {
        Warn("Maximum number of Crosspoints for this salvo defined");
        return false;
    }
    if (m_sourceChoice < 0 || m_destinationChoice < 0) return false;
    const auto word = MakeWord(m_sourceChoice, m_destinationChoice, levels);
    if (!word) {
        TooHighForAWord(m_generation);
        return false;
    }
    m_changed = true;
    // The word is built before Advance, so the new row holds the old choices while the combos move
    // on for the next add. The combos also advance when AddRow rejects the word.
    Advance();
    m_currentLevelMask = levels;
    const int row = AddRow(*word, position);
    if (row >= 0) m_selected = row;
    return row >= 0;
}

bool SalvoEditor::Add()
{
    return AddChoice(m_levelChoice, -1);
}

bool SalvoEditor::Insert()
{
    if (m_selected < 0) return Add();
    // The new row goes in before the selected one, taking its index, and uses the level mask of
    // the last row shown or added rather than the level combo.
    return AddChoice(m_currentLevelMask, m_selected);
}

bool SalvoEditor::Apply()
{
    // No limit check is needed because the row count does not change.
    if (m_selected < 0 || m_sourceChoice < 0 || m_destinationChoice < 0) return false;
    const auto word = MakeWord(m_sourceChoice, m_destinationChoice, m_levelChoice);
    if (!word) {
        TooHighForAWord(m_generation);
        return false;
    }
    m_changed = true;
    m_currentLevelMask = m_levelChoice;
    m_currentWord = *word;
    m_rows[static_cast<size_t>(m_selected)] = *word;
    Advance();
    return true;
}

bool SalvoEditor::Delete()
{
    if (m_selected < 0 || m_selected >= RowCount()) return false;
    m_changed = true;
    const int row = m_selected;
    m_rows.erase(m_rows.begin() + row);
    m_selected = -1;
    // The selection moves to the row that took the deleted one's index, or to the new last row.
    if (!m_rows.empty()) ShowRow(std::min(row, RowCount() - 1));
    return true;
}

void SalvoEditor::SelectNext()
{
    if (m_selected + 1 < RowCount()) ShowRow(m_selected + 1);
}

void SalvoEditor::SelectPrevious()
{
    if (m_selected > 0) ShowRow(m_selected - 1);
}

void SalvoEditor::MoveUp()
{
    if (m_selected <= 0 || m_selected >= RowCount()) return;
    m_changed = true;
    // The selection follows the moved row, so repeated calls keep moving the same crosspoint.
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected - 1)]);
    --m_selected;
}

void SalvoEditor::MoveDown()
{
    if (m_selected < 0 || m_selected + 1 >= RowCount()) return;
    m_changed = true;
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected + 1)]);
    ++m_selected;
}

std::unique_ptr<CScInterface> SalvoEditor::ConnectAndPoll()
{
    auto link = std::make_unique<CScInterface>();
    if (!link->ConnectFromProfile(true)) return nullptr; // the link has told the user why
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Input is flushed before each poll so that a stale reply is not taken as the answer.
        // Success needs the reply to be exactly ".A\r".
        link->FlushInput();
        link->SendString(".#01\r");
        std::string reply;
        link->ReadReply(reply, m_times.pollReply);
        if (reply.size() >= 3 && reply == ".A\r") return link;
    }
    fw::MessageBox("Router did not respond");
    // On failure the port is closed here; on success the caller owns the link and closes it.
    link->ClosePort();
    return nullptr;
}

// Fills sources[level] with the 1-based source routed on each level the destination enables, or 0
// when there is none. For destination index 4 the command is ".I", the level's letter, then "5\r".
bool SalvoEditor::ReadDestination(CScInterface& link, int destination, std::array<int, 8>& sources)
{
    sources.fill(0);
    const CDestination& d = *m_doc.Destinations()[static_cast<size_t>(destination)];
    const auto& docSources = m_doc.Sources();
    for (int level = 0; level < 8; ++level) {
        if (!d.m_levelEnable[static_cast<size_t>(level)]) continue;
        // The first level not in use ends the read, so no higher level is asked either.
        if (!LevelInUse(level)) break;
        char command[32];
        std::snprintf(command, sizeof command, ".I%c%d\r", kLevelLetters[level], destination + 1);
        bool ended = false;
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            link.FlushInput();
            link.SendString(command);
            std::string reply;
            link.ReadReply(reply, m_times.routeReply);
            if (const auto source = ParseInterrogationReply(reply)) {
                ended = true;
                // A source outside the document, or one that does not enable this level, is left
                // as 0.
                if (*source >= 1 && *source <= static_cast<long>(docSources.size()) &&
                    docSources[static_cast<size_t>(*source - 1)]->m_levelEnable[static_cast<size_t>(level)])
                    sources[static_cast<size_t>(level)] = static_cast<int>(*source);
            } else if (reply == ".E\r") {
                ended = true;
            }
        }
        if (!ended) return false;
    }
    return true;
}

bool SalvoEditor::ReadStatus()
{
    // Confirmation is asked only when there is a list to lose.
    if (!m_rows.empty() && !AskYes("This will delete current\ncrosspoint list. Continue?")) return false;
    auto link = ConnectAndPoll();
    if (!link) return false;
    // The list is cleared only after the link is up, so a failed connect keeps the old rows.
    m_rows.clear();
    m_changed = true;
    m_selected = -1;
    const int destinations = static_cast<int>(m_doc.Destinations().size());
    for (int d = 0; d < destinations && !AtLimit(); ++d) {
        // Source 0 with no levels is a probe of whether this destination number still fits a word
        // at this generation.
        if (!MakeWord(0, d, 0)) {
            TooHighForAWord(m_generation); // the rest of the table cannot be held in this salvo
            break;
        }
        std::array<int, 8> sources{};
        if (!ReadDestination(*link, d, sources)) {
            fw::MessageBox("Salvo Read did not complete");
            break;
        }
        // One row per distinct source, in the order of the lowest level that carries it.
        for (size_t i = 0; i < 8; ++i) {
            const int s = sources[i];
            // A source already seen on a lower level is skipped. For example, sources
            // {3,0,3,5,0,0,0,0} give source 3 with mask 0b101, then source 5 with mask 0b1000,
            // stored as source indices 2 and 4.
            if (s == 0 || std::find(sources.begin(), sources.begin() + static_cast<long>(i), s) !=
                              sources.begin() + static_cast<long>(i))
                continue;
            uint8_t mask = 0;
            for (size_t j = i; j < 8; ++j)
                if (sources[j] == s) mask |= static_cast<uint8_t>(1u << j);
            // A read never takes the list past its limit, not even within one destination.
            if (AtLimit()) break;
            if (const auto word = MakeWord(s - 1, d, mask)) AddRow(*word, -1);
        }
    }
    // Rows read before a failed or stopped read are kept.
    link->ClosePort();
    if (!m_rows.empty()) ShowRow(0);
    return true;
}

void SalvoEditor::TestSalvo(const std::function<void(int row)>& showing)
{
    if (m_rows.empty()) {
        Warn("No crosspoints in list!");
        return;
    }
    if (!AskYes("This will change the route\nstatus of connected routers. Continue?")) return;
    auto link = ConnectAndPoll();
    if (!link) return;
    for (int row = 0; row < RowCount(); ++row) {
        ShowRow(row);
        // Each row is selected and reported before its take is sent.
        if (showing) showing(row);
        const CCrosspoint x(m_rows[static_cast<size_t>(row)]);
        bool answered = false;
        // A crosspoint without levels names no route to make: it is not sent as a take without levels, and the
        // user hears that it could not be made.
        if (x.GetLevels() != 0) {
            std::string command = ".S";
            for (int bit = 0; bit < 8; ++bit)
                if (x.GetLevels() >> bit & 1) command += kLevelLetters[bit];
            char numbers[32];
            // Destination, then source, 1-based and zero-padded to three digits. Destination index
            // 4 and source index 11 give "005,012\r" after ".S" and the level letters.
            std::snprintf(numbers, sizeof numbers, "%3.3d,%3.3d\r", x.GetDestination(m_generation) + 1,
                          x.GetSource(m_generation) + 1);
            command += numbers;
            for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
                link->FlushInput();
                link->SendString(command);
                std::string reply;
                link->ReadReply(reply, m_times.routeReply);
                answered =
                    reply.size() >= 3 && reply[0] == '.' && (reply[1] == 'U' || reply[1] == 'A' || reply[1] == 'E');
            }
        }
        if (!answered && !AskYes("This route could not be made\nContinue?")) break;
        // The pause comes only between routes, never after the last one.
        if (row + 1 < RowCount()) std::this_thread::sleep_for(std::chrono::milliseconds(m_times.pauseBetweenRoutes));
    }
    link->ClosePort();
}

bool SalvoEditor::Commit()
{
    // An empty name is refused before anything is written, so the salvo is left untouched.
    if (m_name.empty()) {
        fw::MessageBox("Please Enter a name to identify the Salvo");
        return false;
    }
    // Only a name or description change sets the flag here. The trigger and the rows are written
    // back on every successful commit.
    if (m_name != m_salvo.m_name || m_description != m_salvo.m_description) m_changed = true;
    m_salvo.m_name = m_name;
    m_salvo.m_description = m_description;
    m_salvo.m_firstTriggers = m_trigger;
    m_salvo.m_crosspoints = m_rows;
    return true;
}

} // namespace editors
