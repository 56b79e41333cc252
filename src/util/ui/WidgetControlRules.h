#pragma once
// The widget side of the control rules. A control id maps to a widget either explicitly (Map) or through the
// integer dynamic property "controlId" of a widget under the root (set it in Designer or in code). A group is the
// Qt form of a dialog group: a widget whose boolean dynamic property "groupStart" is true starts a group, and the
// group runs on through the following sibling widgets (their parent's child order) up to, not including, the next
// widget that starts a group.

#include "util/ControlRules.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace util {

inline constexpr const char* kControlIdProperty = "controlId";
inline constexpr const char* kGroupStartProperty = "groupStart";

class CWidgetControlTarget : public CControlRuleTarget
{
public:
    explicit CWidgetControlTarget(QWidget* root = nullptr) : m_root(root) {}

    void Map(int32_t id, QWidget* widget) { m_widgets[id] = widget; }
    QWidget* Find(int32_t id) const;

    bool HasControl(int32_t id) const override { return Find(id) != nullptr; }
    void SetControlState(int32_t id, bool visible, bool enabled, bool wholeGroup) override;

    // Marks a widget as the start of a group.
    static void SetGroupStart(QWidget* widget, bool start = true);
    static bool IsGroupStart(const QWidget* widget);

private:
    QPointer<QWidget> m_root;
    std::map<int32_t, QPointer<QWidget>> m_widgets;
};

} // namespace util
