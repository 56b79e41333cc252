/*
 * Splits one shared list of settings lines among the pages of a settings sheet. LoadLines moves
 * each non-empty line that a page's ParseLine accepts into that page's claimed list and leaves the
 * rest, in order, in the shared list. Later the page either restores its claimed lines unchanged
 * or writes new ones. CPortStdCon accepts every line: known keys go into its fields and all other
 * lines into extra lines, which StoreLines writes back after its fixed keys.
 */
#include "controller/PortSettings.h"

#include "util/FieldReader.h"

using namespace util;

namespace controller {

// Each call starts with an empty claim list; a null list only resets the page.
void CPortProp::LoadLines(std::vector<std::string>* shared)
{
    m_shared = shared;
    m_claimed.clear();
    if (!shared) return;
    std::vector<std::string> left;
    // ParseLine sees each line before it is moved out; the remaining lines then replace the shared
    // list.
    for (std::string& line : *shared) {
        if (!line.empty() && ParseLine(line))
            m_claimed.push_back(std::move(line));
        else
            left.push_back(std::move(line));
    }
    *shared = std::move(left);
}

void CPortProp::RestoreLines()
{
    // Relies on the list pointer kept by LoadLines still being valid.
    if (!m_shared) return;
    m_shared->insert(m_shared->end(), m_claimed.begin(), m_claimed.end());
}

// The key is the exact text before the first '=', with no trimming. If a key appears twice, the
// last value wins. Lines without '=' and unknown keys go to the extra lines, so the result is
// always 1.
int CPortStdCon::ParseLine(const std::string& line)
{
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        struct IntKey
        {
            const char* key;
            int* value;
        };
        const IntKey ints[] = {{"RefreshRate", &m_refreshRate},
                               {"RefreshStart", &m_refreshStart},
                               {"RefreshEnd", &m_refreshEnd},
                               {"SourceOffset", &m_sourceOffset},
                               {"DestinationOffset", &m_destinationOffset},
                               {"ProtocolControl", &m_protocolControl}};
        for (const IntKey& k : ints)
            if (key == k.key) {
                *k.value = DecimalTextToInt(value);
                return 1;
            }
        if (key == "RefreshBitmap") {
            m_refreshBitmap = value;
            return 1;
        }
        if (key == "LevelMap") {
            m_levelMap = value;
            return 1;
        }
    }
    m_extraLines.push_back(line);
    return 1;
}

void CPortStdCon::StoreLines(int ok)
{
    // If the page was never shown or the sheet was cancelled, the original lines go back
    // unchanged.
    if (!IsInitialised() || !ok) {
        RestoreLines();
        return;
    }
    if (!m_shared) return;
    std::vector<std::string>& out = *m_shared;
    // The eight fixed keys are always written in this order, followed by the non-empty extra
    // lines.
    out.push_back("RefreshRate=" + std::to_string(m_refreshRate));
    out.push_back("RefreshStart=" + std::to_string(m_refreshStart));
    out.push_back("RefreshEnd=" + std::to_string(m_refreshEnd));
    out.push_back("RefreshBitmap=" + m_refreshBitmap);
    out.push_back("SourceOffset=" + std::to_string(m_sourceOffset));
    out.push_back("DestinationOffset=" + std::to_string(m_destinationOffset));
    out.push_back("LevelMap=" + m_levelMap);
    out.push_back("ProtocolControl=" + std::to_string(m_protocolControl));
    for (const std::string& line : m_extraLines)
        if (!line.empty()) out.push_back(line);
}

void CPortStdCon::LimitRange(int destinationCount)
{
    // An end of kLastDestination is left as it is. With a count of 100, start 10 and end 150, the
    // end becomes 99; with start 120 it then rises to 120.
    if (m_refreshEnd != kLastDestination && m_refreshEnd >= destinationCount) m_refreshEnd = destinationCount - 1;
    if (m_refreshEnd < m_refreshStart) m_refreshEnd = m_refreshStart;
}

} // namespace controller
