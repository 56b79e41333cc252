#pragma once
// The progress window that every controller link owns: a stage line, a progress bar, a two-line detail text,
// a footer and an Abort button that long transfers poll. The link talks to it through this interface so that
// it runs without any window; the program's services make the real window.

#include "link/ports/PortNotify.h"

#include <functional>
#include <memory>
#include <string>

namespace links {

class IScProgress
{
public:
    virtual ~IScProgress() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Clears the aborted flag and allows or forbids aborting.
    virtual void EnableAbort(bool allowed) = 0;
    // The aborted flag; the Escape key held at the moment of the call counts as a press of Abort.
    virtual bool IsAborted() = 0;
    virtual void SetProgressPos(int position) = 0;
    virtual void SetCaptionString(const std::string& text) = 0;
    virtual void SetDetailString(const std::string& text) = 0;
    virtual void SetFooterString(const std::string& text) = 0;
    virtual IProgressBar* GetProgressCtrl() = 0;

    // printf-style forms; the format is always the program's own text, never received text. At most 511
    // characters are kept.
    void SetCaptionText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetDetailText(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The window's state and abort rules, without a window: what the link uses when no window factory is
// installed, and the base of the real window.
class CScProgressModel : public IScProgress, private IProgressBar
{
public:
    void Show() override;
    void Hide() override;
    bool IsShown() const override { return m_shown; }
    void EnableAbort(bool allowed) override;
    bool IsAborted() override;
    void SetProgressPos(int position) override;
    void SetCaptionString(const std::string& text) override;
    void SetDetailString(const std::string& text) override;
    void SetFooterString(const std::string& text) override;
    IProgressBar* GetProgressCtrl() override { return this; }

    // The Abort button: only while aborting is allowed; it then forbids further aborts and sets the flag.
    void OnAbort();

    bool IsAbortAllowed() const { return m_abortAllowed; }
    int GetProgressPos() const { return m_position; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetDetail() const { return m_detail; }
    const std::string& GetFooter() const { return m_footer; }

protected:
    // Pushes the texts and the bar into the window and lets it repaint.
    virtual void Refresh() {}
    virtual void ShowWindow(bool /*show*/) {}
    virtual bool IsEscapeHeld() { return false; }
    virtual void EnableAbortButton(bool /*enabled*/) {}

private:
    void SetPos(int position) override { SetProgressPos(position); }

    bool m_shown = false;
    bool m_aborted = false;
    bool m_abortAllowed = false;
    int m_position = 0;
    std::string m_caption;
    std::string m_detail;
    std::string m_footer;
};

// The window of the program's progress windows (fw::Services), or the windowless model without one.
std::unique_ptr<IScProgress> CreateScProgress();

} // namespace links
