#pragma once
// A rule table that shows, hides, enables and disables a dialog's controls from one current value. Each rule
// names a control, the effects to apply and the values (a comma-separated list) they apply for; a rule whose
// condition does not hold shows and enables its control.

#include <cstdint>
#include <string>

namespace util {

// Effect flags of a rule; when several are set they are applied in this order, so the last one wins.
inline constexpr uint32_t kRuleShowEnable = 0x1;
inline constexpr uint32_t kRuleShowDisable = 0x2;
inline constexpr uint32_t kRuleHideDisable = 0x4;
// The effects apply to the control and to the rest of its group.
inline constexpr uint32_t kRuleWholeGroup = 0x8;

struct ControlRule
{
    int32_t controlId;
    uint32_t effects;
    uint32_t sense;     // 0: apply the effects when the value is in the list; 1: when it is not
    const char* values; // comma-separated; an item's text ends at its first '*', at most 30 characters count
};

// What the rules act on: a dialog's controls found by id. The widget side lives in util/ui.
class CControlRuleTarget
{
public:
    virtual ~CControlRuleTarget() = default;
    virtual bool HasControl(int32_t id) const = 0;
    // Sets the control's (and, with wholeGroup, every following control of its group's) visibility and enabled
    // state, showing before anything else.
    virtual void SetControlState(int32_t id, bool visible, bool enabled, bool wholeGroup) = 0;
};

class CControlRules
{
public:
    // Stores the dialog, the value (as decimal text) and the table, then applies every rule in table order. A
    // rule whose control the dialog does not have is skipped. The table must outlive later queries.
    void Apply(CControlRuleTarget* dialog, int value, const ControlRule* rules, int count);

    // True when the first rule for the id gives a result with show-and-enable set; false without a rule.
    bool IsControlEnabled(int32_t id) const;
    template <class T> T Choose(int32_t id, T first, T second) const { return IsControlEnabled(id) ? first : second; }
    bool ChooseBool(int32_t id, bool first, bool second) const { return Choose(id, first, second); }

    // The effects rule i gives for the current value.
    uint32_t Evaluate(int index) const;
    const std::string& Value() const { return m_value; }

private:
    CControlRuleTarget* m_dialog = nullptr;
    const ControlRule* m_rules = nullptr;
    int m_count = 0;
    std::string m_value;
};

} // namespace util
