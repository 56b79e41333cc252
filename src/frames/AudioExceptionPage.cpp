/*
 * Holds the exception list logic shared by audio pages. Lines, selection, delete and store all
 * count exceptions from zero and add FirstException to reach the stored entry. The derived page
 * supplies the names, which ranges are shown, and how the editor's type and value are set.
 * OnSelectException or OnNewException fills the editor's range and value members; the derived
 * OnEditorOk then checks and stores them through CheckRanges and StoreException.
 */
#include "frames/AudioExceptionPage.h"

#include "framework/Prompt.h"

#include <cstdio>

using namespace fw;
using namespace model;

namespace frames {

namespace {
void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}
} // namespace

std::string CAudioExceptionPage::UnknownText(int value)
{
    char text[32];
    // The value is printed as unsigned, so with a 32-bit int the value -1 reads
    // UNKNOWN(0xffffffff).
    std::snprintf(text, sizeof text, "UNKNOWN(0x%x)", static_cast<unsigned>(value));
    return text;
}

std::string CAudioExceptionPage::ItemText(const std::vector<std::string>& values, int value)
{
    if (value >= 0 && value < static_cast<int>(values.size())) return values[static_cast<size_t>(value)];
    return UnknownText(value);
}

std::vector<CAudioExceptionPage::Line> CAudioExceptionPage::Lines() const
{
    std::vector<Line> lines;
    for (size_t i = static_cast<size_t>(FirstException()); i < m_list.size(); ++i) {
        const CAddaConfig& e = m_list[i];
        lines.push_back(Line{TypeName(e), ValueName(e), RangesText(e.m_inputRanges), RangesText(e.m_outputRanges)});
    }
    return lines;
}

bool CAudioExceptionPage::OnAdvancedToggled(bool on)
{
    if (on) {
        m_advanced = 1;
        return true;
    }
    // Advanced cannot be turned off while exceptions exist; it is set back on, and false tells the
    // caller the box stays ticked.
    if (ExceptionCount() > 0) {
        Warn("Advanced settings are currently in use. Please delete these before deselecting advanced.");
        m_advanced = 1;
        return false;
    }
    m_advanced = 0;
    return true;
}

void CAudioExceptionPage::OnSelectException(int line)
{
    if (line < 0 || line >= ExceptionCount()) {
        m_selected = -1;
        m_editorEnabled = 0;
        return;
    }
    m_selected = line;
    m_editorEnabled = 1;
    const CAddaConfig& e = m_list[static_cast<size_t>(FirstException() + line)];
    // Only the first range of each kind is loaded into the editor; a missing range shows as 1-1.
    m_inFirst = e.m_inputRanges.empty() ? 1 : e.m_inputRanges[0].m_first;
    m_inLast = e.m_inputRanges.empty() ? 1 : e.m_inputRanges[0].m_second;
    m_outFirst = e.m_outputRanges.empty() ? 1 : e.m_outputRanges[0].m_first;
    m_outLast = e.m_outputRanges.empty() ? 1 : e.m_outputRanges[0].m_second;
    EditException(e);
    m_editing = 1;
}

void CAudioExceptionPage::OnNewException()
{
    m_selected = -1;
    m_editorEnabled = 1;
    m_inFirst = m_inLast = m_outFirst = m_outLast = 1;
    OnFirstType();
    m_editing = 0;
}

void CAudioExceptionPage::OnDeleteException()
{
    if (m_selected < 0 || m_selected >= ExceptionCount()) return;
    // The selection counts exceptions only, so it is offset past the page's own setting entries.
    m_list.erase(m_list.begin() + FirstException() + m_selected);
    m_selected = -1;
    m_editorEnabled = 0;
}

bool CAudioExceptionPage::CheckRanges() const
{
    // Equal ends pass, so a single channel such as 5-5 is accepted; a range that is not shown is
    // not checked.
    if (IsInputRangeShown() && m_inFirst > m_inLast) {
        Warn("The lower input range value must be less than upper.");
        return false;
    }
    if (IsOutputRangeShown() && m_outFirst > m_outLast) {
        Warn("The lower output range value must be less than upper.");
        return false;
    }
    return true;
}

void CAudioExceptionPage::StoreException(CAddaConfig entry)
{
    if (IsInputRangeShown()) entry.m_inputRanges.push_back(CRange{m_inFirst, m_inLast, {}});
    if (IsOutputRangeShown()) entry.m_outputRanges.push_back(CRange{m_outFirst, m_outLast, {}});
    // When editing, the entry replaces the selected exception; otherwise it is appended. Either
    // way the editor closes.
    if (m_editing) {
        if (m_selected >= 0 && m_selected < ExceptionCount())
            m_list[static_cast<size_t>(FirstException() + m_selected)] = entry;
    } else {
        m_list.push_back(entry);
    }
    m_editorEnabled = 0;
}

} // namespace frames
