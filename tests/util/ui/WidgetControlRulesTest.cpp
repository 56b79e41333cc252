/*
 * Tests for CWidgetControlTarget and CControlRules. CWidgetControlTarget finds a dialog's widgets
 * by id, through kControlIdProperty or an explicit Map. It treats each widget marked by
 * SetGroupStart as the start of a group that runs to the next mark. CControlRules applies a table
 * of rules for one value, hiding, showing or disabling the named controls. The Form fixture builds
 * three groups whose boundaries are set by those marks.
 */
#include "util/ui/WidgetControlRules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace util;

namespace {

// A dialog with three groups: [label, edit, check] [label2, edit2] [other].
class Form
{
public:
    Form()
    {
        auto* layout = new QHBoxLayout(&dialog); // a layout is a child that is no widget
        label = new QLabel("Port", &dialog);
        edit = new QLineEdit(&dialog);
        check = new QCheckBox(&dialog);
        label2 = new QLabel("Baud", &dialog);
        edit2 = new QLineEdit(&dialog);
        other = new QLineEdit(&dialog);
        // Widgets are created and added in the same order, so the order of groups follows the
        // list.
        for (QWidget* w : std::initializer_list<QWidget*>{label, edit, check, label2, edit2, other})
            layout->addWidget(w);
        CWidgetControlTarget::SetGroupStart(label);
        CWidgetControlTarget::SetGroupStart(label2);
        CWidgetControlTarget::SetGroupStart(other);
        label->setProperty(kControlIdProperty, 1000);
        edit2->setProperty(kControlIdProperty, 1001);
        dialog.show();
    }

    QList<QWidget*> FirstGroup() const { return {label, edit, check}; }

    QWidget dialog;
    QLabel* label;
    QLineEdit* edit;
    QCheckBox* check;
    QLabel* label2;
    QLineEdit* edit2;
    QLineEdit* other;
};

TEST(WidgetControlRulesTest, ControlsFoundByPropertyOrMap)
{
    Form f;
    CWidgetControlTarget target(&f.dialog);
    // Map gives an id to a widget that carries no id property.
    target.Map(2000, f.other);
    EXPECT_EQ(target.Find(1000), f.label);
    EXPECT_EQ(target.Find(1001), f.edit2);
    EXPECT_EQ(target.Find(2000), f.other);
    EXPECT_EQ(target.Find(3), nullptr);
    // A mapped widget that is gone is no control.
    auto* temp = new QLabel(&f.dialog);
    target.Map(4, temp);
    // The id stays mapped after the widget is deleted, yet HasControl must be false.
    delete temp;
    EXPECT_FALSE(target.HasControl(4));
}

TEST(WidgetControlRulesTest, GroupRunsToTheNextGroupStart)
{
    Form f;
    CWidgetControlTarget target(&f.dialog);
    CControlRules rules;
    const ControlRule table[] = {
        {1000, kRuleHideDisable | kRuleWholeGroup, 0, "1"},
        {1001, kRuleShowDisable, 0, "1,2"},
        {77, kRuleHideDisable, 0, "1"}, // no such control
    };

    // Value 1 is in both lists. Control 1000 and, through kRuleWholeGroup, the rest of its group
    // up to label2 are hidden and disabled. Control 1001 stays shown but is disabled. The rule for
    // 77 finds no control and does nothing.
    rules.Apply(&target, 1, table, 3);
    for (QWidget* w : f.FirstGroup()) {
        EXPECT_TRUE(w->isHidden());
        EXPECT_FALSE(w->isEnabled());
    }
    EXPECT_FALSE(f.label2->isHidden());
    EXPECT_TRUE(f.label2->isEnabled());
    EXPECT_FALSE(f.edit2->isHidden());
    EXPECT_FALSE(f.edit2->isEnabled());
    EXPECT_FALSE(f.other->isHidden());

    // The value moves on: the whole group comes back.
    rules.Apply(&target, 3, table, 3);
    for (QWidget* w : f.FirstGroup() + QList<QWidget*>{f.edit2}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST(WidgetControlRulesTest, GroupFromTheMiddleAndAtTheEnd)
{
    Form f;
    CWidgetControlTarget target(&f.dialog);
    target.Map(5, f.edit);
    target.Map(6, f.other);
    // Starting from edit, in the middle of the first group, the group runs forward to the next
    // start. The check changes with it; the label before it and label2 after it do not.
    target.SetControlState(5, true, false, true);
    EXPECT_TRUE(f.label->isEnabled());
    EXPECT_FALSE(f.edit->isEnabled());
    EXPECT_FALSE(f.check->isEnabled());
    EXPECT_TRUE(f.label2->isEnabled());

    // other is the last group start, so its group ends at the dialog's last child. edit2 before it
    // is left alone.
    target.SetControlState(6, false, false, true);
    EXPECT_TRUE(f.other->isHidden());
    EXPECT_FALSE(f.edit2->isHidden());
}

} // namespace
