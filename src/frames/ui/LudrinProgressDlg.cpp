/*
 * Adapts the program's progress dialog to the ILudrinProgress interface. Each Open replaces any
 * existing window with a fresh modeless one under the parent. SetPercent caps and shows the
 * percent, and IsAborted pumps events so an Abort click is noticed. Both pointers are QPointer, so
 * a window or parent destroyed elsewhere reads as null. The destructor closes whatever window is
 * left.
 */
#include "frames/ui/LudrinProgressDlg.h"

#include "frames/ludrin/LudrinTarget.h"
#include "util/ui/ProgressDlg.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

using namespace links;
using namespace util;

namespace frames {

namespace {

class LudrinProgressWindow final : public ILudrinProgress
{
public:
    explicit LudrinProgressWindow(QWidget* parent) : m_parent(parent) {}
    ~LudrinProgressWindow() override { Close(); }

    void Open(const std::string& caption, const std::string& line) override
    {
        Close();
        m_percent = 0;
        m_window = new CProgressDlg();
        m_window->CreateModeless(m_parent);
        m_window->SetTitle(caption);
        m_window->SetMessage(line);
        m_window->SetPercent(0);
        m_window->show();
        QApplication::processEvents();
    }
    void SetPercent(int percent) override
    {
        // Values above 100 are capped, so 130 shows as 100; values of 100 or less pass through
        // unchanged.
        m_percent = percent > 100 ? 100 : percent;
        if (m_window) {
            m_window->SetPercent(static_cast<uint32_t>(m_percent));
            QApplication::processEvents();
        }
    }
    // The percent is kept even when there is no window, so GetPercent still answers after Close.
    int GetPercent() const override { return m_percent; }
    void AllowAbort() override
    {
        // The window's own cancel button becomes the Abort of the transfer's waits.
        if (auto* abort = m_window ? m_window->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr) {
            abort->setText(QStringLiteral("Abort"));
            abort->show();
            QApplication::processEvents();
        }
    }
    bool IsAborted() override
    {
        if (!m_window) return false;
        QApplication::processEvents(); // a click on Abort waits in the queue
        // m_window is tested again because the events just processed may have destroyed the
        // window.
        return m_window && m_window->IsCancelled();
    }
    void Close() override
    {
        if (m_window) {
            m_window->close();
            // data() gives the raw pointer to delete. Once the object is gone the QPointer reads
            // null, so a second Close does nothing.
            delete m_window.data();
        }
    }

private:
    QPointer<QWidget> m_parent;
    QPointer<CProgressDlg> m_window;
    int m_percent = 0;
};

} // namespace

std::unique_ptr<ILudrinProgress> MakeLudrinProgressWindow(QWidget* parent)
{
    return std::make_unique<LudrinProgressWindow>(parent);
}

} // namespace frames
