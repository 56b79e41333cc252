/*
 * A router control panel for one destination at a time, driven over one serial link opened from
 * the profile. Connect must succeed before any call that sends. ReadSettings loads the level mask
 * and the protect setting that takes depend on. ShowDestination records the shown destination and
 * sends one interrogation per level it uses. ReadReplies feeds link text into a byte ring, and
 * HandleRingLines cuts the ring into lines, parsing each notice or answer into per-level source
 * names for the shown destination only. Takes and salvos build command lines from the checked
 * levels and are refused while routes are protected.
 */
#include "status/EngineeringPanel.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "status/DestinationStatus.h"
#include "util/Registry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {

// Pads the number to three digits, for example "SRCE-" and 7 give "SRCE-007".
std::string Numbered(const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%3.3d", prefix, number);
    return text;
}

} // namespace

EngineeringPanel::EngineeringPanel(const CDaventorDoc& doc) : m_doc(doc) {}

EngineeringPanel::~EngineeringPanel()
{
    Close();
}

bool EngineeringPanel::Connect()
{
    m_link = std::make_unique<CScInterface>();
    m_connected = m_link->ConnectFromProfile(true);
    // A failed connection drops the link, so every later call sees a null link and does nothing.
    if (!m_connected) m_link.reset();
    return m_connected;
}

bool EngineeringPanel::Poll()
{
    if (!m_link) return false;
    // Up to three tries, each flushing stale input first, so that an old ".A" cannot be taken as
    // this poll's answer.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_link->FlushInput();
        m_link->SendString(PollLine());
        std::string answer;
        m_link->ReadReply(answer, m_waits.poll);
        if (answer.size() >= 3 && answer.compare(0, 3, ".A\r") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_waits.pollGap));
    }
    fw::MessageBox("Router did not respond");
    return false;
}

void EngineeringPanel::PollRouterType()
{
    if (m_link) m_link->PollRouterType();
}

void EngineeringPanel::ReadSettings()
{
    const fw::Profile& profile = fw::Profile::Default();
    // Each bit of the mask is one level; only the low 8 bits are kept.
    m_levelMask = profile.GetInt("Default", "Engineering Level", 255) & 0xFF;
    m_storedDestination = profile.GetInt("Default", "Engineering Destination", -1);
    m_monitorName = profile.GetString("Default", "Output Monitor Name", "O/P-MON");
    m_protect = static_cast<int>(ReadRegistryDword("", "ProtectRouteStatus", 0));
    m_checked = 0;
    for (int k = 0; k < kLevelCount; ++k) {
        const CLevel* level = m_doc.GetLevel(k);
        // A level is checked only when it exists, is enabled and is set in the stored mask.
        if (level && level->m_enabled != 0 && (m_levelMask & (1 << k))) m_checked |= 1 << k;
    }
}

bool EngineeringPanel::DestinationUses(int d, int level) const
{
    const auto& list = m_doc.Destinations();
    if (d < 0 || static_cast<size_t>(d) >= list.size() || level < 0 || level >= kLevelCount) return false;
    return list[static_cast<size_t>(d)]->m_levelEnable[static_cast<size_t>(level)] != 0;
}

bool EngineeringPanel::SourceOrMonitorUses(int s, int level) const
{
    // In monitor mode the selectable entries are destinations, so s is tested as a destination
    // index.
    if (m_monitorMode) return DestinationUses(s, level);
    const auto& list = m_doc.Sources();
    if (s < 0 || static_cast<size_t>(s) >= list.size()) return false;
    return list[static_cast<size_t>(s)]->m_levelEnable[static_cast<size_t>(level)] != 0;
}

bool EngineeringPanel::IsMonitorOutput(int d) const
{
    const auto& destinations = m_doc.Destinations();
    if (d < 0 || static_cast<size_t>(d) >= destinations.size()) return false;
    const CDestination& destination = *destinations[static_cast<size_t>(d)];
    for (const auto& frame : m_doc.Frames()) {
        if (frame->m_monitoringCard == 0) continue;
        int size = 0;
        // Monitor outputs are counted down from the frame's highest output, every second one. For
        // example, with size 130 and 2 monitors the positions are 129 and 127.
        for (const FrameDivision& slot : frame->m_divisions)
            size = std::max(size, slot.m_lastOutput);
        const int monitors = std::clamp(frame->m_monitorOutputCount, 0, 4096);
        for (int k = 0; k < kLevelCount; ++k) {
            // Only the first division output of each level is tested.
            const int output = destination.m_divisionOutputs[static_cast<size_t>(k)][0];
            if (destination.m_levelEnable[static_cast<size_t>(k)] == 0 || output == 0) continue;
            for (const FrameDivision& slot : frame->m_divisions) {
                if (slot.m_level != k || output < slot.m_firstDestination || output > slot.m_lastDestination) continue;
                // The destination number is mapped to the frame's output numbering by its
                // division's offset.
                const long position = static_cast<long>(slot.m_firstOutput) - slot.m_firstDestination + output;
                for (int j = 0; j < monitors; ++j)
                    if (position == static_cast<long>(size) - 1 - 2L * j) return true;
            }
        }
    }
    return false;
}

void EngineeringPanel::ShowDestination(int d)
{
    const auto& destinations = m_doc.Destinations();
    if (d < 0 || static_cast<size_t>(d) >= destinations.size()) return;
    m_shown = d;
    // A destination is a monitor by its name or by its output position. This choice switches the
    // panel's meaning of sources to destinations.
    m_monitorMode = destinations[static_cast<size_t>(d)]->m_name == m_monitorName || IsMonitorOutput(d);
    std::string queries;
    // Interrogations for every used level go out as one send; fields of unused levels are cleared,
    // so no stale name remains.
    for (int k = 0; k < kLevelCount; ++k) {
        if (DestinationUses(d, k))
            queries += InterrogateLine(k, d + 1);
        else
            m_fields[static_cast<size_t>(k)].clear();
    }
    if (m_connected && m_link && !queries.empty()) m_link->SendString(queries);
}

std::vector<int> EngineeringPanel::PresetEntries() const
{
    std::vector<int> out;
    if (m_shown < 0) return out;
    auto shares = [this](const std::array<int32_t, 8>& levels) {
        for (int k = 0; k < kLevelCount; ++k)
            if (levels[static_cast<size_t>(k)] != 0 && DestinationUses(m_shown, k)) return true;
        return false;
    };
    if (m_monitorMode) {
        // Only destinations before the shown one are offered in monitor mode.
        for (int j = 0; j < m_shown; ++j)
            if (shares(m_doc.Destinations()[static_cast<size_t>(j)]->m_levelEnable)) out.push_back(j);
    } else {
        const auto& sources = m_doc.Sources();
        for (size_t s = 0; s < sources.size(); ++s)
            if (shares(sources[s]->m_levelEnable)) out.push_back(static_cast<int>(s));
    }
    return out;
}

bool EngineeringPanel::ReadReplies()
{
    if (!m_connected || !m_link) return false;
    bool changed = false;
    std::string line;
    // At most kLinesPerTick reads per call. FeedReplies is called first in the expression, so each
    // line is fed even after an earlier one has set changed.
    for (int count = 0; count < kLinesPerTick && m_link->ReadReply(line, m_waits.notice) > 0; ++count)
        changed = FeedReplies(line) || changed;
    return changed;
}

bool EngineeringPanel::FeedReplies(const std::string& text)
{
    for (char c : text) {
        // The indexes wrap as 8-bit counters, and one slot always stays free, so read equal to
        // write always means empty.
        if (static_cast<uint8_t>(m_write + 1) == m_read) {
            // The unfinished line already fills the ring: it can never be read whole, so it is dropped
            // rather than let the writer run over the text still to be read.
            m_read = m_write;
        }
        m_ring[m_write] = c;
        ++m_write;
    }
    return HandleRingLines();
}

bool EngineeringPanel::HandleRingLines()
{
    bool changed = false;
    while (m_read != m_write) {
        uint8_t end = m_read;
        // Lines end at a carriage return, which is not copied into the line.
        while (end != m_write && m_ring[end] != '\r')
            ++end;
        if (end == m_write) break; // keep the partial line for the next call
        std::string line;
        for (uint8_t at = m_read; at != end; ++at)
            line += m_ring[at];
        m_read = static_cast<uint8_t>(end + 1);

        // A line starts at its "." (what comes before it is noise), or with the notice letter of a notice sent
        // without one.
        size_t pos = 0;
        if (LineKind(line, pos) != 'U') {
            const size_t dot = line.find('.');
            if (dot == std::string::npos) continue;
            line.erase(0, dot);
        }
        const char kind = LineKind(line, pos);
        if (pos >= line.size() || (kind != 'U' && kind != 'A')) continue; // ".A\r" and other lines
        int mask = 0;
        while (pos < line.size() && line[pos] >= 'A' && line[pos] <= 'Z')
            mask |= LevelBit(line[pos++]);
        // After the kind come capital level letters, each adding its bit to the mask, then "n,s".
        // For example, "AB12,5" gives the bits of A and B, destination 12 and source 5. Only 10
        // characters are read for the numbers.
        const std::string numbers = line.substr(pos, 10);
        size_t next = 0;
        bool any = false;
        const int n = ReadDecimal(numbers, 0, &next, &any);
        if (!any || next >= numbers.size() || numbers[next] != ',') continue;
        const int s = ReadDecimal(numbers, next + 1, nullptr, &any);
        if (!any) continue;
        changed = ShowLevelSource(n, s, mask) || changed;
    }
    return changed;
}

bool EngineeringPanel::ShowLevelSource(int n, int s, int mask)
{
    const auto& destinations = m_doc.Destinations();
    const auto& sources = m_doc.Sources();
    const int destinationCount = static_cast<int>(destinations.size());
    // The destination number is 1-based, so it matches the shown index plus one.
    if (n <= 0 || n > destinationCount) return true; // the controls are still written back
    if (n != m_shown + 1) return false;
    // A flagged value names the same source as an unflagged one.
    s = SplitSourceValue(s).source;
    std::string text;
    const CSource* source = nullptr;
    // Source numbers outside the list still show, as "DEST-nnn" or "SRCE-nnn".
    if (m_monitorMode)
        text =
            s >= 1 && s <= destinationCount ? destinations[static_cast<size_t>(s - 1)]->m_name : Numbered("DEST-", s);
    else if (s >= 1 && s <= static_cast<int>(sources.size())) {
        source = sources[static_cast<size_t>(s - 1)].get();
        text = source->m_name;
    } else
        text = Numbered("SRCE-", s);
    const CDestination& destination = *destinations[static_cast<size_t>(n - 1)];
    for (int k = 0; k < kLevelCount; ++k) {
        if (!(mask & (1 << k))) continue;
        m_fields[static_cast<size_t>(k)] = text;
        // The I/O label is written only when the source is known.
        if (m_showIo && source)
            m_io[static_cast<size_t>(k)] =
                "O=" + std::to_string(destination.m_divisionOutputs[static_cast<size_t>(k)][0]) +
                " I=" + std::to_string(source->m_divisionInputs[static_cast<size_t>(k)][0]);
    }
    return true;
}

void EngineeringPanel::ClearIoLabels()
{
    for (auto& label : m_io)
        label.clear();
}

std::string EngineeringPanel::TakeLineFor(int s, int d) const
{
    // An empty line means no take; Take then sends nothing and returns false.
    if (m_protect != 0 || !m_connected || !m_link || s < 0) return {};
    if (d < 0 || static_cast<size_t>(d) >= m_doc.Destinations().size()) return {};
    int mask = 0;
    // Levels are taken only where the destination uses them and they are checked.
    for (int k = 0; k < kLevelCount; ++k)
        if (DestinationUses(d, k) && (m_checked & (1 << k))) mask |= 1 << k;
    return TakeLine(mask, d + 1, s + 1);
}

bool EngineeringPanel::Take(int s, int d)
{
    const std::string line = TakeLineFor(s, d);
    return !line.empty() && m_link->SendString(line);
}

bool EngineeringPanel::TakeToAll(int s)
{
    if (m_protect != 0 || !m_connected || !m_link || s < 0) return false;
    // Routes the source to destinations 1 to N on the checked levels. For example, 40 destinations
    // and source index 4 give ".M<letters>1-40,5\r".
    return m_link->SendString(".M" + LevelLetters(m_checked) + "1-" + std::to_string(m_doc.Destinations().size()) +
                              "," + std::to_string(s + 1) + "\r");
}

bool EngineeringPanel::FireSalvo(int index)
{
    if (!m_connected || !m_link || index < 0) return false;
    return m_link->SendString(FireSalvoLine(index + 1));
}

bool EngineeringPanel::FireSalvoAsTakes(int index)
{
    if (m_protect != 0 || !m_connected || !m_link) return false;
    const auto& salvos = m_doc.Salvos();
    if (index < 0 || static_cast<size_t>(index) >= salvos.size()) return false;
    const float generation = m_doc.GetRouterVersion();
    bool first = true;
    // The router version decides how each stored crosspoint word splits into destination and
    // source.
    for (uint32_t word : salvos[static_cast<size_t>(index)]->m_crosspoints) {
        // Takes are spaced 5 ms apart, with no wait before the first.
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        first = false;
        const CCrosspoint x(word);
        char numbers[40];
        // Both numbers are 1-based and three digits wide, for example "012,003\r" for destination
        // index 11 and source index 2.
        std::snprintf(numbers, sizeof numbers, "%3.3d,%3.3d\r", x.GetDestination(generation) + 1,
                      x.GetSource(generation) + 1);
        const std::string line = ".S" + LevelLetters(x.GetLevels()) + numbers;
        const int destination = x.GetDestination(generation) + 1;
        bool answered = false;
        // Each take gets up to three tries. An answer counts only if it is for this destination
        // and is a U, A or E line with at least one character after its kind.
        for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
            m_link->FlushInput();
            m_link->SendString(line);
            std::string answer;
            ReadAnswer(*m_link, m_waits.takeAnswer, answer,
                       [destination](const std::string& reply) { return AnswersTake(reply, destination); });
            size_t fields = 0;
            const char kind = LineKind(answer, fields);
            answered = answer.size() >= fields + 1 && (kind == 'U' || kind == 'A' || kind == 'E');
        }
        // The salvo stops at the first unanswered take; takes already made stay in place.
        if (!answered) {
            fw::MessageBox("Salvo did not finish");
            return false;
        }
    }
    return true;
}

void EngineeringPanel::Close()
{
    // Close is safe to call more than once, and the destructor relies on this.
    if (m_link) {
        m_link->ClosePort();
        m_link.reset();
    }
    m_connected = false;
}

} // namespace status
