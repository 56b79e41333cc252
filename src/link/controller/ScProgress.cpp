/*
 * Formats the printf-style caption and detail texts for any progress window and holds the
 * windowless model's state: the shown flag, a bar position clamped to 0..100, texts cut to 511
 * characters, and the abort rules. Each setter stores its value and then calls Refresh, which a
 * real window overrides to repaint. IsAborted turns a held Escape key into OnAbort, so the key
 * counts only while aborting is allowed. CreateScProgress uses the framework's factory when one
 * gives a window, and the model otherwise.
 */
#include "link/controller/ScProgress.h"

#include "framework/Services.h"
#include "util/NumberText.h"

#include <cstdarg>
#include <cstdio>

using namespace frames;
using namespace fw;
using namespace util;

namespace links {

void IScProgress::SetCaptionText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatToStringV(format, args);
    va_end(args);
    SetCaptionString(text);
}

void IScProgress::SetDetailText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatToStringV(format, args);
    va_end(args);
    SetDetailString(text);
}

void CScProgressModel::Show()
{
    m_shown = true;
    ShowWindow(true);
    Refresh();
}

void CScProgressModel::Hide()
{
    m_shown = false;
    ShowWindow(false);
}

void CScProgressModel::EnableAbort(bool allowed)
{
    // Clearing the flag here keeps an abort left over from an earlier transfer from stopping the
    // next one that enables aborting.
    m_aborted = false;
    m_abortAllowed = allowed;
    EnableAbortButton(allowed);
}

void CScProgressModel::OnAbort()
{
    if (!m_abortAllowed) return;
    // The order matters: EnableAbort clears m_aborted, so the flag is set only after aborts are
    // switched off. A second press or held Escape then returns early.
    EnableAbort(false);
    m_aborted = true;
}

bool CScProgressModel::IsAborted()
{
    if (IsEscapeHeld()) OnAbort();
    return m_aborted;
}

void CScProgressModel::SetProgressPos(int position)
{
    // Clamped both ways: -5 is stored as 0 and 130 as 100.
    m_position = position < 0 ? 0 : (position > 100 ? 100 : position);
    Refresh();
}

void CScProgressModel::SetCaptionString(const std::string& text)
{
    m_caption = text.substr(0, 511);
    Refresh();
}

void CScProgressModel::SetDetailString(const std::string& text)
{
    m_detail = text.substr(0, 511);
    Refresh();
}

void CScProgressModel::SetFooterString(const std::string& text)
{
    m_footer = text.substr(0, 511);
    Refresh();
}

std::unique_ptr<IScProgress> CreateScProgress()
{
    // A factory that is installed but returns null still falls through to the model.
    if (const fw::ProgressWindows* windows = fw::GetProgressWindows(); windows && windows->controller)
        if (auto made = windows->controller()) return made;
    return std::make_unique<CScProgressModel>();
}

} // namespace links
