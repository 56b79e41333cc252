/*
 * CResizingDialog keeps a list of anchored controls, each with a pointer and a name. On every
 * resize after the first one since show, it shifts or stretches them by the change in the dialog's
 * size. The first show makes the designed size the minimum and restores any saved size; hiding
 * writes the size back and resets for the next show. CScrollDialog handles its own scroll bars:
 * each resize scrolls back to the origin, works out the ranges from how far the dialog is below
 * its first-shown size, and moves the child widgets by hand whenever a bar changes.
 */
#include "util/ui/ResizingDialogs.h"

#include "framework/Profile.h"
#include "util/ui/ScreenFit.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

using namespace fw;

namespace util {

CResizingDialog::CResizingDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
    FitToScreen(this);
    setSizeGripEnabled(true);
}

void CResizingDialog::SetControlAnchor(QWidget* control, unsigned flags)
{
    // Flags of zero add nothing. The name is kept so that resizeEvent can look up a control whose
    // pointer has gone null.
    if (flags != 0) m_anchors.push_back({control, control ? control->objectName() : QString(), flags});
}

void CResizingDialog::SetControlAnchor(const QString& objectName, unsigned flags)
{
    // The control may not exist yet; resizeEvent looks it up by name while the pointer is null.
    if (flags != 0) m_anchors.push_back({findChild<QWidget*>(objectName), objectName, flags});
}

std::string CResizingDialog::GetProfileSection() const
{
    char buffer[16];
    // For example, template id 500 gives the section "1f4".
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(m_templateId));
    return buffer;
}

void CResizingDialog::showEvent(QShowEvent* event)
{
    // This runs once per showing, because hideEvent clears the flag.
    if (!m_initialised) {
        m_initialised = true;
        setMinimumSize(size()); // the designed size is the smallest the border may be dragged to
        if (m_saveSize) {
            fw::Profile& profile = fw::Profile::Default();
            const int cx = profile.GetInt(GetProfileSection(), "CX", 0);
            const int cy = profile.GetInt(GetProfileSection(), "CY", 0);
            // A zero in either entry means no size was saved; a saved size below the minimum is
            // raised to it.
            if (cx != 0 && cy != 0) resize(std::max(cx, minimumWidth()), std::max(cy, minimumHeight()));
        }
    }
    QDialog::showEvent(event);
}

void CResizingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // While minimised, neither the controls nor the remembered size change, so restoring is
    // measured against the size from before.
    if (isMinimized()) return;
    const QSize now = event->size();
    // The first resize after show only records a baseline, because hide clears it. For example,
    // going from 400x300 to 460x320 gives dx 60 and dy 20, so a 100-wide kStretchWidth control
    // becomes 160 wide and a kMoveDown control drops 20 pixels.
    if (m_lastSize.isValid() && !m_lastSize.isEmpty()) {
        m_sized = true;
        const int dx = now.width() - m_lastSize.width();
        const int dy = now.height() - m_lastSize.height();
        for (AnchorEntry& a : m_anchors) {
            if (!a.control && !a.name.isEmpty()) a.control = findChild<QWidget*>(a.name);
            if (!a.control) continue;
            QRect r = a.control->geometry();
            // On each axis, stretching takes precedence over moving when both flags are set.
            if (a.flags & kStretchWidth)
                r.setRight(r.right() + dx);
            else if (a.flags & kMoveRight)
                r.translate(dx, 0);
            if (a.flags & kStretchHeight)
                r.setBottom(r.bottom() + dy);
            else if (a.flags & kMoveDown)
                r.translate(0, dy);
            a.control->setGeometry(r);
        }
    }
    m_lastSize = now;
}

void CResizingDialog::hideEvent(QHideEvent* event)
{
    // The size is saved only when a resize happened after show, so showing and hiding alone leave
    // the profile as it was.
    if (m_saveSize && m_sized && m_lastSize.isValid() && !m_lastSize.isEmpty()) {
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteInt(GetProfileSection(), "CX", width());
        profile.WriteInt(GetProfileSection(), "CY", height());
    }
    // Clearing these lets the next show apply the minimum and saved size again, and makes the next
    // resize record a fresh baseline.
    m_initialised = false;
    m_lastSize = QSize();
    m_sized = false;
    QDialog::hideEvent(event);
}

// ---- CScrollDialog

CScrollDialog::CScrollDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
    FitToScreen(this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->setObjectName(QStringLiteral("horizontalScrollBar"));
    m_vBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_hBar->hide();
    m_vBar->hide();
    m_hBar->setSingleStep(1);
    // The horizontal page is 8 units, 64 pixels; the vertical page step is set from the range in
    // UpdateScrollRanges.
    m_hBar->setPageStep(8);
    m_vBar->setSingleStep(1);
    connect(m_hBar, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v, m_vPos); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(m_hPos, v); });
}

void CScrollDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_ready) {
        m_hPos = m_vPos = 0;
        // m_ready is never cleared, so this size is taken at the first show only and serves as the
        // full content size from then on.
        m_startSize = size();
        m_ready = true;
    }
}

void CScrollDialog::ScrollTo(int hPos, int vPos)
{
    // Guards against reentry: setValue below emits valueChanged, which would call ScrollTo again.
    if (m_moving) return;
    hPos = std::clamp(hPos, 0, m_hMax);
    vPos = std::clamp(vPos, 0, m_vMax);
    // Children move against the scroll: going from horizontal position 0 to 2 moves each child 16
    // pixels left.
    const int dx = -(hPos - m_hPos) * kUnitX;
    const int dy = -(vPos - m_vPos) * kUnitY;
    m_hPos = hPos;
    m_vPos = vPos;
    if (dx || dy) {
        for (QObject* child : children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Every direct child widget moves, hidden ones included, except the two bars and
            // separate windows.
            if (w && w != m_hBar && w != m_vBar && !w->isWindow()) w->move(w->pos() + QPoint(dx, dy));
        }
    }
    m_moving = true;
    m_hBar->setValue(m_hPos);
    m_vBar->setValue(m_vPos);
    m_moving = false;
}

void CScrollDialog::ResetScrollPosition()
{
    ScrollTo(0, 0);
}

void CScrollDialog::UpdateScrollRanges()
{
    // Counts in whole units: a start width of 400 and a current width of 375 give 25/8 = 3. When
    // the dialog is wider than at start the range goes negative, and the maximum is clamped to 0.
    m_hRange = (m_startSize.width() - width()) / kUnitX;
    m_vRange = (m_startSize.height() - height()) / kUnitY;
    m_hMax = std::max(m_hRange, 0);
    m_vMax = std::max(m_vRange, 0);
    // Raised so that setRange clamping a bar's value cannot scroll before the positions have been
    // adjusted.
    m_moving = true;
    m_hBar->setRange(0, m_hMax);
    m_vBar->setRange(0, m_vMax);
    m_vBar->setPageStep(std::max(m_vRange, 1));
    m_moving = false;
    // Pulls the positions inside the new maxima, moving the children to match.
    ScrollTo(std::min(m_hPos, m_hMax), std::min(m_vPos, m_vMax));
    PlaceBars();
}

void CScrollDialog::PlaceBars()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_hBar->setVisible(m_hMax > 0);
    m_vBar->setVisible(m_vMax > 0);
    // When both bars show, each one stops short of the corner square so they do not overlap.
    m_hBar->setGeometry(0, height() - extent, width() - (m_vMax > 0 ? extent : 0), extent);
    m_vBar->setGeometry(width() - extent, 0, extent, height() - (m_hMax > 0 ? extent : 0));
    // Raised so that moved children are never stacked over the bars.
    m_hBar->raise();
    m_vBar->raise();
}

void CScrollDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_ready) {
        // Scrolls back to the origin first, so the children are at their designed places before
        // the new ranges are worked out.
        ResetScrollPosition();
        UpdateScrollRanges();
    }
}

} // namespace util
