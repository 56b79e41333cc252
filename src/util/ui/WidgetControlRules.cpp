/*
 * Sets whether numbered controls are shown and enabled. A control is found first in the registered
 * map and otherwise by the id property among the root's descendants. Optionally the change also
 * covers the siblings that follow it, up to the next one marked as a group start.
 */
#include "util/ui/WidgetControlRules.h"

#include <QVariant>

namespace util {

namespace {

void SetState(QWidget* w, bool visible, bool enabled)
{
    // Shown first, so a control that ends up visible is never briefly enabled while hidden.
    if (visible) w->setVisible(true);
    w->setEnabled(enabled);
    if (!visible) w->setVisible(false);
}

} // namespace

QWidget* CWidgetControlTarget::Find(int32_t id) const
{
    // A registered entry whose widget no longer exists falls through to the property search.
    if (auto it = m_widgets.find(id); it != m_widgets.end() && it->second) return it->second.data();
    if (!m_root) return nullptr;
    // The search is recursive, and the first widget with the id wins if several share it.
    for (QWidget* w : m_root->findChildren<QWidget*>()) {
        const QVariant v = w->property(kControlIdProperty);
        if (v.isValid() && v.toInt() == id) return w;
    }
    return nullptr;
}

void CWidgetControlTarget::SetControlState(int32_t id, bool visible, bool enabled, bool wholeGroup)
{
    QWidget* control = Find(id);
    if (!control) return;
    SetState(control, visible, enabled);
    // Siblings follow in the parent's child order. Non-widgets and windows are skipped. With
    // children L, A (the control), B, C (a group start) and D, only A and B change.
    if (!wholeGroup || !control->parentWidget()) return;
    bool after = false;
    for (QObject* child : control->parentWidget()->children()) {
        if (child == control) {
            after = true;
            continue;
        }
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!after || !sibling || sibling->isWindow()) continue;
        if (IsGroupStart(sibling)) break;
        SetState(sibling, visible, enabled);
    }
}

void CWidgetControlTarget::SetGroupStart(QWidget* widget, bool start)
{
    if (widget) widget->setProperty(kGroupStartProperty, start);
}

bool CWidgetControlTarget::IsGroupStart(const QWidget* widget)
{
    // An unset property reads as false.
    return widget && widget->property(kGroupStartProperty).toBool();
}

} // namespace util
