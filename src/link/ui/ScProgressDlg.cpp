#include "link/ui/ScProgressDlg.h"

#include "framework/Text.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace fw;
using namespace util;

namespace links {

namespace {
QString FromText(const std::string& text)
{
    return QString::fromStdString(fw::Cp1252ToUtf8(text));
}
} // namespace

CScProgressDlg::CScProgressDlg(QWidget* centreOn)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint), m_centreOn(centreOn)
{
    FitToScreen(this);
    setObjectName("scProgressDlg");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_stage = new QLabel(this);
    m_stage->setObjectName("stageText");
    m_stage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progressBar");
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_detail = new QLabel(this);
    m_detail->setObjectName("detailText");
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setMinimumHeight(2 * m_detail->fontMetrics().lineSpacing());
    m_footer = new QLabel(this);
    m_footer->setObjectName("footerText");
    m_footer->setAlignment(Qt::AlignCenter);
    m_abort = new QPushButton(tr("Abort"), this);
    m_abort->setObjectName("abortButton");
    m_abort->setAutoDefault(false);
    layout->addWidget(m_stage);
    layout->addWidget(m_bar);
    layout->addWidget(m_detail);
    layout->addWidget(m_footer);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
    connect(m_abort, &QPushButton::clicked, this, [this] { OnAbort(); });
    EnableAbort(false);
}

CScProgressDlg::~CScProgressDlg() = default;

void CScProgressDlg::Drain()
{
    // A nested drain would let a second transfer start inside this one's update.
    if (m_draining) return;
    m_draining = true;
    QApplication::processEvents(QEventLoop::AllEvents);
    m_draining = false;
}

void CScProgressDlg::Refresh()
{
    m_stage->setText(FromText(GetCaption()));
    m_detail->setText(FromText(GetDetail()));
    m_footer->setText(FromText(GetFooter()));
    m_bar->setValue(GetProgressPos());
    Drain();
}

void CScProgressDlg::ShowWindow(bool show)
{
    if (!show) {
        hide();
        return;
    }
    adjustSize();
    if (m_centreOn) move(m_centreOn->geometry().center() - rect().center());
    // Under a modal window (the controller manager) a plain window takes no clicks: the Abort button would be
    // out of reach. Modal on top of it, the window takes them; elsewhere it leaves the program usable.
    if (!isVisible()) setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    QDialog::show();
}

bool CScProgressDlg::IsEscapeHeld()
{
    // A pressed Escape arrives as a key event; taking the waiting events delivers it to keyPressEvent.
    Drain();
    return false;
}

void CScProgressDlg::EnableAbortButton(bool enabled)
{
    m_abort->setEnabled(enabled);
}

void CScProgressDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        OnAbort();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace links
