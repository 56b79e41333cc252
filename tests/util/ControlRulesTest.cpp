/*
 * Tests CControlRules against a fake dialog. Apply takes a value, a rule table and its length, and
 * a target. For each rule it checks whether the value is in the rule's comma-separated list,
 * reversed when the sense is 1, and sends the rule's effects to SetControlState for controls the
 * target has. The enabled state it records is then read back through IsControlEnabled, Choose,
 * ChooseBool and Evaluate.
 */
#include "util/ControlRules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace util;

namespace {

// Records every state change, so the order of the effects can be checked as well as where they end.
class FakeDialog : public CControlRuleTarget
{
public:
    struct Change
    {
        int32_t id;
        bool visible;
        bool enabled;
        bool group;
        // The defaulted comparison lets the expected change lists be compared as whole vectors.
        bool operator==(const Change&) const = default;
    };
    explicit FakeDialog(std::vector<int32_t> ids) : m_ids(std::move(ids)) {}
    // A linear search; only the listed ids count as present.
    bool HasControl(int32_t id) const override
    {
        for (int32_t i : m_ids)
            if (i == id) return true;
        return false;
    }
    void SetControlState(int32_t id, bool visible, bool enabled, bool group) override
    {
        changes.push_back({id, visible, enabled, group});
    }
    std::vector<Change> changes;

private:
    std::vector<int32_t> m_ids;
};

TEST(ControlRulesTest, HideForListedValues)
{
    // Each rule holds a control id, effect flags, a sense and a value list. The value 13 is not a
    // match even though its digits appear in the list, because whole items are compared.
    const ControlRule rules[] = {{100, kRuleHideDisable, 0, "1,3"}};
    const std::pair<int, FakeDialog::Change> cases[] = {
        {1, {100, false, false, false}},
        {2, {100, true, true, false}},
        {3, {100, false, false, false}},
        {13, {100, true, true, false}},
    };
    for (const auto& [value, expected] : cases) {
        FakeDialog dialog({100});
        CControlRules r;
        r.Apply(&dialog, value, rules, 1);
        // Every Apply makes exactly one change for the rule; an unmatched hide rule shows and
        // enables the control.
        EXPECT_EQ(dialog.changes, std::vector<FakeDialog::Change>{expected}) << value;
        EXPECT_EQ(r.IsControlEnabled(100), expected.enabled) << value;
    }
}

TEST(ControlRulesTest, ValueListItems)
{
    struct Case
    {
        const char* list;
        int value;
        bool matched;
    };
    // "*" starts a note that runs to the next comma. A leading space makes an item fail to match,
    // and empty items are skipped. A 33-digit item matches nothing, not even 1234567890.
    const Case cases[] = {
        {"5", 5, true},
        {"4,5,6", 6, true},
        {"5*note,7", 5, true},
        {"5*note,7", 7, true},
        {"55", 5, false},
        {" 5", 5, false},
        {"", 5, false},
        {",,5,", 5, true},
        {"-1,0", -1, true},
        {"1*,2", 2, true},
        {"123456789012345678901234567890123", 1234567890, false},
    };
    for (const auto& c : cases) {
        const ControlRule rules[] = {{1, kRuleShowDisable, 0, c.list}};
        CControlRules r;
        FakeDialog dialog({1});
        r.Apply(&dialog, c.value, rules, 1);
        // Evaluate gives the effect of rule 0 for the last value: its flags when it matched,
        // otherwise kRuleShowEnable.
        EXPECT_EQ(r.Evaluate(0), c.matched ? kRuleShowDisable : kRuleShowEnable) << c.list << " / " << c.value;
    }
}

TEST(ControlRulesTest, SenseOneAppliesWhenTheValueIsNotListed)
{
    const ControlRule rules[] = {{7, kRuleShowDisable, 1, "0"}};
    CControlRules r;
    FakeDialog dialog({7});
    // With sense 1 the listed value 0 does not apply the rule, so the control stays enabled; the
    // unlisted 2 disables it.
    r.Apply(&dialog, 0, rules, 1);
    EXPECT_TRUE(r.IsControlEnabled(7));
    r.Apply(&dialog, 2, rules, 1);
    EXPECT_FALSE(r.IsControlEnabled(7));
    // For a disabled control, Choose and ChooseBool give their third argument.
    EXPECT_EQ(r.Choose(7, 10, 20), 20);
    EXPECT_TRUE(r.ChooseBool(7, false, true));
    EXPECT_EQ(dialog.changes.back(), (FakeDialog::Change{7, true, false, false}));
}

TEST(ControlRulesTest, SeveralEffectsApplyInOrderAndMissingControlsAreSkipped)
{
    const ControlRule rules[] = {
        {1, kRuleShowEnable | kRuleHideDisable | kRuleWholeGroup, 0, "9"},
        {2, kRuleHideDisable, 0, "9"}, // not in the dialog
        {3, 0, 0, "9"},                // matched, no effect at all
        {1, kRuleShowDisable, 0, "9"}, // later rule for the same control
    };
    FakeDialog dialog({1, 3});
    CControlRules r;
    r.Apply(&dialog, 9, rules, 4);
    // The first rule's two flags give two changes, both marked as group changes. Control 2 is
    // absent and gets none, control 3's empty effect gets none, and the later rule for control 1
    // adds a third change.
    EXPECT_EQ(dialog.changes, (std::vector<FakeDialog::Change>{
                                  {1, true, true, true}, {1, false, false, true}, {1, true, false, false}}));
    // Only the first rule of a control decides whether it is enabled.
    EXPECT_TRUE(r.IsControlEnabled(1));
    EXPECT_FALSE(r.IsControlEnabled(3));
    // Ids that no rule names, such as 42, count as disabled.
    EXPECT_FALSE(r.IsControlEnabled(2)); // a rule decides even when its control is missing
    EXPECT_FALSE(r.IsControlEnabled(42));
}

TEST(ControlRulesTest, GroupHiddenByARuleComesBackWhenTheRuleStopsApplying)
{
    const ControlRule rules[] = {{5, kRuleHideDisable | kRuleWholeGroup, 0, "1"}};
    FakeDialog dialog({5});
    CControlRules r;
    r.Apply(&dialog, 1, rules, 1);
    r.Apply(&dialog, 2, rules, 1);
    // When the value stops matching, the hidden group is shown and enabled again as a group.
    EXPECT_EQ(dialog.changes, (std::vector<FakeDialog::Change>{{5, false, false, true}, {5, true, true, true}}));
}

TEST(ControlRulesTest, NoTableOrNoDialog)
{
    CControlRules r;
    EXPECT_FALSE(r.IsControlEnabled(1));
    const ControlRule rules[] = {{1, kRuleHideDisable, 0, "1"}};
    r.Apply(nullptr, 1, rules, 1);
    // With no dialog, Apply still stores the value as text and still works out enabled states.
    EXPECT_EQ(r.Value(), "1");
    EXPECT_EQ(r.Choose(1, 'a', 'b'), 'b');
    FakeDialog dialog({1});
    r.Apply(&dialog, 1, nullptr, 3);
    // A null table with a nonzero count changes nothing.
    EXPECT_TRUE(dialog.changes.empty());
    EXPECT_FALSE(r.IsControlEnabled(1));
}

} // namespace
