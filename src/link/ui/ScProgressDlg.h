#pragma once
// The controller link's progress window: stage line, progress bar, two-line detail text, footer and an Abort
// button. Transfers run on the user-interface thread, so every update lets the window repaint and take the
// Abort click (or the Escape key) before the transfer goes on.

#include "link/controller/ScProgress.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace links {

class CScProgressDlg : public QDialog, public CScProgressModel
{
    Q_OBJECT
public:
    // The window stays unowned by Qt (the link owns it); `centreOn` only places it.
    explicit CScProgressDlg(QWidget* centreOn = nullptr);
    ~CScProgressDlg() override;

protected:
    void Refresh() override;
    void ShowWindow(bool show) override;
    bool IsEscapeHeld() override;
    void EnableAbortButton(bool enabled) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {} // Escape aborts a transfer; it never closes the window

private:
    void Drain();

    QPointer<QWidget> m_centreOn;
    QProgressBar* m_bar;
    QLabel* m_stage;
    QLabel* m_detail;
    QLabel* m_footer;
    QPushButton* m_abort;
    bool m_draining = false;
};

} // namespace links
