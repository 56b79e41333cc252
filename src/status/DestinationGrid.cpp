#include "status/DestinationGrid.h"

#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "util/Registry.h"

namespace status {

namespace {
constexpr int kMaxLinesPerTick = 1000;
}

DestinationGrid::DestinationGrid(const CDaventorDoc& doc, bool takeLayout)
    : m_doc(doc), m_cells(static_cast<size_t>(takeLayout ? kTakeCells : kDisplayCells))
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i].button = "DST-" + std::to_string(i + 1);
}

DestinationGrid::~DestinationGrid()
{
    Close();
}

bool DestinationGrid::Connect()
{
    m_link = std::make_unique<CScInterface>();
    if (!m_link->ConnectFromProfile(true)) {
        m_link.reset();
        m_connected = false;
        return false;
    }
    return true;
}

bool DestinationGrid::Poll()
{
    m_connected = m_link && PollRouter(*m_link, m_waits.poll);
    if (!m_connected) Close();
    return m_connected;
}

void DestinationGrid::ReadProtectFlag()
{
    m_protect = static_cast<int>(ReadRegistryDword("", "ProtectRouteStatus", 0));
}

bool DestinationGrid::DestinationUses(int destination, int level) const
{
    const auto& list = m_doc.Destinations();
    if (destination < 0 || static_cast<size_t>(destination) >= list.size() || level < 0 || level >= kLevelCount)
        return false;
    return list[static_cast<size_t>(destination)]->m_levelEnable[static_cast<size_t>(level)] != 0;
}

bool DestinationGrid::FillAll(IScProgress& progress)
{
    const auto& list = m_doc.Destinations();
    const int count = static_cast<int>(list.size());
    if (count > 50) progress.Show();
    progress.SetCaptionString("Destination Status...");
    progress.SetDetailString("Please Wait.");
    progress.EnableAbort(true);
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        if (i < CellCount()) m_cells[static_cast<size_t>(i)].button = list[static_cast<size_t>(i)]->m_name;
        FillCell(i);
        progress.SetProgressPos((100 * i) / count);
        if (progress.IsAborted()) {
            complete = i + 1 == count;
            break;
        }
    }
    progress.EnableAbort(false);
    progress.Hide();
    return complete;
}

void DestinationGrid::FillCell(int i)
{
    if (!m_connected || !m_link) return;
    const int n = i + 1;
    std::string answer;
    m_link->FlushInput();
    m_link->SendString(DestinationValueLine(n));
    // Read and not shown here.
    ReadAnswer(*m_link, m_waits.query, answer,
               [n](const std::string& reply) { return AnswersDestinationValue(reply, n); });
    const int sources = static_cast<int>(m_doc.Sources().size());
    for (int k = 0; k < kLevelCount; ++k) {
        if (!DestinationUses(i, k)) continue;
        m_link->FlushInput();
        m_link->SendString(InterrogateLine(k, n));
        ReadAnswer(*m_link, m_waits.query, answer,
                   [k, n](const std::string& reply) { return AnswersInterrogate(reply, k, n); });
        char letter = 0;
        int destination = 0, value = 0;
        if (answer.size() < 11 || ReadInterrogateAnswer(answer, letter, destination, value) != 3) continue;
        const SourceValue split = SplitSourceValue(value);
        if (split.source >= 1 && split.source <= sources && i < CellCount())
            m_cells[static_cast<size_t>(i)].source = m_doc.Sources()[static_cast<size_t>(split.source - 1)]->m_name;
    }
}

std::vector<int> DestinationGrid::ReadNotices()
{
    std::vector<int> changed;
    if (!m_connected || !m_link) return changed;
    std::string line;
    for (int count = 0; count < kMaxLinesPerTick && m_link->ReadReply(line, m_waits.notice) > 0; ++count) {
        const int cell = HandleLine(line);
        if (cell >= 0) changed.push_back(cell);
    }
    return changed;
}

int DestinationGrid::HandleLine(const std::string& line)
{
    size_t pos = 0;
    if (LineKind(line, pos) != 'U') return -1;
    ReadNoticeLetters(line, pos); // the levels do not matter to a cell
    int d = 0, value = 0;
    ReadTwoFields(line, pos, d, value);
    if (d < 1 || d > CellCount()) return -1;
    // The flag bits mark how the source was routed, not which source it is: a flagged route still shows its
    // source, as the fill does.
    const int s = SplitSourceValue(value).source;
    const int sources = static_cast<int>(m_doc.Sources().size());
    m_cells[static_cast<size_t>(d - 1)].source =
        s >= 1 && s <= sources ? m_doc.Sources()[static_cast<size_t>(s - 1)]->m_name : "----";
    return d - 1;
}

std::string DestinationGrid::TakeLineFor(int source, int destination) const
{
    if (m_protect != 0 || !m_connected || !m_link) return {};
    if (source < 0 || static_cast<size_t>(source) >= m_doc.Sources().size()) return {};
    if (destination < 0 || static_cast<size_t>(destination) >= m_doc.Destinations().size()) return {};
    int mask = 0;
    for (int k = 0; k < kLevelCount; ++k)
        if (DestinationUses(destination, k)) mask |= 1 << k;
    return TakeLine(mask, destination + 1, source + 1);
}

bool DestinationGrid::Take(int source, int destination)
{
    const std::string line = TakeLineFor(source, destination);
    return !line.empty() && m_link->SendString(line);
}

bool DestinationGrid::Fire(int index)
{
    if (m_protect != 0 || !m_connected || !m_link) return false;
    if (index >= 0) m_link->SendString(FireSalvoLine(index + 1));
    return true;
}

void DestinationGrid::Close()
{
    if (m_link) {
        m_link->ClosePort();
        m_link.reset();
    }
    m_connected = false;
}

} // namespace status
