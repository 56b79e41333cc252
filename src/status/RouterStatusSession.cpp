/*
 * Base for a live status window's session with the router. Connect creates the link, and Poll is
 * what sets the connected flag. FillAll and ReadNotices then hand each destination and each
 * received line to the subclass's FillDestination and HandleLine. Requests flush pending input and
 * filter replies through ReadAnswer, so a stale line is not taken as the answer.
 */
#include "status/RouterStatusSession.h"

#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "util/Registry.h"

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {
// A tick drains what is pending; a peer that never stops talking is read on over later ticks, so the window
// stays responsive.
constexpr int kMaxLinesPerTick = 1000;
} // namespace

bool PollRouter(CScInterface& link, int wait)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Flushing first keeps a notice that arrived earlier from being read in place of the poll
        // answer.
        link.FlushInput();
        link.SendString(PollLine());
        std::string answer;
        link.ReadReply(answer, wait);
        // Only the first three characters are compared, so a longer reply that starts with ".A\r"
        // also counts.
        if (answer.size() >= 3 && answer.compare(0, 3, ".A\r") == 0) return true;
    }
    return false;
}

RouterStatusSession::RouterStatusSession(const CDaventorDoc& doc, const StatusWaits& waits) : m_doc(doc), m_waits(waits)
{
}

RouterStatusSession::~RouterStatusSession()
{
    Close();
}

bool RouterStatusSession::Connect()
{
    m_link = std::make_unique<CScInterface>();
    if (!m_link->ConnectFromProfile(true)) {
        m_link.reset();
        m_connected = false;
        return false;
    }
    return true;
}

bool RouterStatusSession::Poll()
{
    m_connected = m_link && PollRouter(*m_link, m_waits.poll);
    // A failed poll drops the link, so a later Send or ReadNotices does nothing until Connect is
    // called again.
    if (!m_connected) Close();
    return m_connected;
}

void RouterStatusSession::ReadProtectFlag()
{
    // Any nonzero value protects, since IsProtected tests m_protect != 0.
    m_protect = static_cast<int>(ReadRegistryDword("", "ProtectRouteStatus", 0));
}

bool RouterStatusSession::FillAll(IScProgress& progress)
{
    const int count = static_cast<int>(m_doc.Destinations().size());
    if (count > 50) progress.Show();
    progress.SetCaptionString("Destination Status...");
    progress.SetDetailString("Please Wait.");
    progress.EnableAbort(true);
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        FillDestination(i);
        // The position is set before the next step, so 100 destinations end at 99; with 200, i =
        // 50 gives 25. Zero destinations skip the loop and return true.
        progress.SetProgressPos((100 * i) / count);
        if (progress.IsAborted()) {
            // An abort noticed after the last destination still counts as a full fill.
            complete = i + 1 == count;
            break;
        }
    }
    progress.EnableAbort(false);
    progress.Hide();
    return complete;
}

std::vector<int> RouterStatusSession::ReadNotices()
{
    std::vector<int> changed;
    if (!m_connected || !m_link) return changed;
    std::string line;
    // Stops at the first read that brings nothing within the notice wait, or at the cap.
    for (int count = 0; count < kMaxLinesPerTick && m_link->ReadReply(line, m_waits.notice) > 0; ++count) {
        const int at = HandleLine(line);
        if (at >= 0) changed.push_back(at);
    }
    return changed;
}

void RouterStatusSession::Close()
{
    if (m_link) {
        m_link->ClosePort();
        m_link.reset();
    }
    m_connected = false;
}

bool RouterStatusSession::Send(const std::string& line)
{
    // Checks neither protection nor the connected flag; callers use MaySend for that.
    return !line.empty() && m_link && m_link->SendString(line);
}

bool RouterStatusSession::DestinationUses(int destination, int level) const
{
    const auto& list = m_doc.Destinations();
    if (destination < 0 || static_cast<size_t>(destination) >= list.size() || level < 0 || level >= kLevelCount)
        return false;
    return list[static_cast<size_t>(destination)]->m_levelEnable[static_cast<size_t>(level)] != 0;
}

std::string RouterStatusSession::SourceName(int source) const
{
    // Source 1 is element 0. There is no bounds check, so callers must keep source within 1 to the
    // number of sources.
    return m_doc.Sources()[static_cast<size_t>(source - 1)]->m_name;
}

std::string RouterStatusSession::QueryDestinationValue(int n)
{
    std::string answer;
    // The link must exist here, as it is dereferenced without a check.
    m_link->FlushInput();
    m_link->SendString(DestinationValueLine(n));
    ReadAnswer(*m_link, m_waits.query, answer,
               [n](const std::string& reply) { return AnswersDestinationValue(reply, n); });
    return answer;
}

std::string RouterStatusSession::Interrogate(int level, int n)
{
    std::string answer;
    m_link->FlushInput();
    m_link->SendString(InterrogateLine(level, n));
    ReadAnswer(*m_link, m_waits.query, answer,
               [level, n](const std::string& reply) { return AnswersInterrogate(reply, level, n); });
    return answer;
}

} // namespace status
