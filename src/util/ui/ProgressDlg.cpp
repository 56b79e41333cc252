/*
 * Paints the percentage bar and runs the progress window that owns it. The owner sets a range and
 * reports values with SetProgress, which turns each value into a rounded percent and hands it
 * through SetPercent to the bar. Text changes go through PushTexts, which repaints the labels at
 * once while the window is modeless and shown. The state goes from Running to Done when 100 is
 * reached, or to Cancelled through reject; the owner reads it with GetState or IsCancelled.
 */
#include "util/ui/ProgressDlg.h"

#include "framework/ui/QtText.h"
#include "util/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

using namespace fw;

namespace util {

CProgressBar::CProgressBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressBar"));
    setMinimumSize(200, 20);
}

void CProgressBar::SetPos(uint32_t value)
{
    // update only queues a paint, so when repaint is immediate the bar also paints before this
    // returns.
    m_value = std::min(value, m_maximum);
    update();
    if (m_immediate && isVisible()) repaint();
}

QString CProgressBar::Text() const
{
    // A zero maximum counts as 1, so there is no division by zero. The product is taken in 64
    // bits, so value times 100 cannot wrap: 50 of 200 gives " 25%".
    const uint32_t maximum = m_maximum ? m_maximum : 1;
    const uint32_t value = std::min(m_value, maximum);
    return QString::asprintf("%3d%%", static_cast<int>(static_cast<uint64_t>(value) * 100 / maximum));
}

void CProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect outer = rect();
    p.setPen(Qt::black);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const uint32_t maximum = m_maximum ? m_maximum : 1;
    const uint32_t value = std::min(m_value, maximum);
    // For example, with an inner width of 198 and 25 of 100, the split lies 49 pixels from the
    // inner left edge.
    const int split = inner.left() + static_cast<int>(static_cast<uint64_t>(inner.width()) * value / maximum);

    const QString text = Text();
    const QFontMetrics fm(font());
    // The figure is centred in the inner rectangle, then nudged one pixel right and down.
    const int tx = inner.left() + (inner.width() - fm.horizontalAdvance(text)) / 2 + 1;
    const int ty = inner.top() + (inner.height() - fm.height()) / 2 + 1;
    const QRect textRect(tx, ty, fm.horizontalAdvance(text), fm.height());

    // Each half paints the figure in the other half's colour, so it reads across the edge.
    const QRect left(inner.left(), inner.top(), split - inner.left(), inner.height());
    const QRect right(split, inner.top(), inner.right() + 1 - split, inner.height());
    // With the default colours, the filled left part is blue with a white figure and the rest is
    // white with a blue figure.
    for (const auto& [part, fill, ink] :
         {std::tuple{right, m_colourB, m_colourA}, std::tuple{left, m_colourA, m_colourB}}) {
        // At 0% the left part is empty, and at 100% the right part is.
        if (part.isEmpty()) continue;
        p.save();
        p.setClipRect(part);
        p.fillRect(part, fill);
        p.setPen(ink);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
        p.restore();
    }
}

CProgressDlg::CProgressDlg(const char* title, const char* message, const char* status)
    : m_message(message ? message : ""), m_status(status ? status : ""), m_title(title ? title : "")
{
    // Sets up screen fitting, which acts when the window is shown, after the children below exist.
    FitToScreen(this);
    QFont f(QStringLiteral("Arial"), 9);
    setFont(f);
    m_messageLabel = new QLabel(QStringLiteral("Progress Message"), this);
    m_messageLabel->setObjectName(QStringLiteral("messageText"));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_statusLabel = new QLabel(QStringLiteral("Status"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusText"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_bar = new CProgressBar(this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The button stays hidden, but Escape still reaches reject through QDialog.
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The bar counts in percent, so each percent is also the bar's position.
    m_bar->SetMaximum(100);
    // Replaces the placeholder label texts with the ones passed in.
    PushTexts();
    setWindowTitle(fw::ToQString(m_title));
}

bool CProgressDlg::CreateModeless(QWidget* parent)
{
    m_modeless = true;
    // setParent replaces the window flags, so Qt::Dialog is passed again to keep the window a
    // separate top-level window over its parent.
    setParent(parent, windowFlags() | Qt::Dialog);
    setModal(false);
    m_bar->SetImmediateRepaint(true);
    return true;
}

void CProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the window on the primary screen on every show, after the base handler has run.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CProgressDlg::PushTexts()
{
    m_messageLabel->setText(fw::ToQString(m_message));
    m_statusLabel->setText(fw::ToQString(m_status));
    if (m_modeless && isVisible()) {
        m_messageLabel->repaint();
        m_statusLabel->repaint();
    }
}

void CProgressDlg::SetTitle(const std::string& text)
{
    m_title = text;
    setWindowTitle(fw::ToQString(text));
}

void CProgressDlg::SetMessage(const std::string& text)
{
    m_message = text;
    PushTexts();
}

void CProgressDlg::SetDetail(const std::string& text)
{
    m_status = text;
    PushTexts();
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

void CProgressDlg::SetPercent(uint32_t percent)
{
    const int clipped = static_cast<int>(std::min<uint32_t>(percent, 100));
    // A repeated percent returns at once, with no repaint.
    if (clipped == m_percent) return;
    m_bar->SetPos(static_cast<uint32_t>(clipped));
    m_percent = clipped;
    // Nothing sets the state back to Running, so a lower percent reported later leaves it Done.
    if (clipped == 100) m_state = Done;
}

bool CProgressDlg::SetProgress(int value)
{
    if (value < m_lower || value > m_upper) return false;
    // Measured from the lower end; an empty range is complete as soon as its one value is reached.
    int percent = 100;
    if (m_upper > m_lower) {
        // The differences are taken in 64 bits, so a range as wide as all of int cannot overflow.
        // For example, range 0..300 and value 50 gives 16.67 plus 0.5, floored to 17.
        const float ratio = static_cast<float>(static_cast<int64_t>(value) - m_lower) /
                            static_cast<float>(static_cast<int64_t>(m_upper) - m_lower);
        percent = static_cast<int>(std::floor(ratio * 100.0f + 0.5f));
    }
    if (percent == m_percent) return false;
    SetPercent(static_cast<uint32_t>(percent));
    return true;
}

void CProgressDlg::reject()
{
    // The base reject is never called, so the dialog neither hides nor emits finished; cancelling
    // only changes the state.
    m_state = Cancelled;
}

} // namespace util
