/*
 * Applies a rule table to a dialog through CControlRuleTarget and keeps the table and the value so
 * later queries can evaluate the rules again. Apply turns the integer into decimal text, InList
 * compares that text with a rule's list item by item, and Evaluate picks either the rule's effects
 * or show-and-enable.
 */
#include "util/ControlRules.h"

#include <string_view>

namespace util {

namespace {

constexpr size_t kItemChars = 30;

bool InList(const char* list, const std::string& value)
{
    if (!list) return false;
    const char* p = list;
    while (*p) {
        const char* start = p;
        while (*p && *p != ',' && *p != '*')
            ++p;
        // An item ends at ',' or '*', and only its first 30 characters count. In the list
        // "1,2*x,10" the value "2" matches, while "x" is never an item.
        const std::string_view item = std::string_view(start, static_cast<size_t>(p - start)).substr(0, kItemChars);
        while (*p && *p != ',')
            ++p;
        if (item == value) return true;
        if (*p == ',') ++p;
    }
    return false;
}

} // namespace

void CControlRules::Apply(CControlRuleTarget* dialog, int value, const ControlRule* rules, int count)
{
    m_dialog = dialog;
    m_value = std::to_string(value);
    m_rules = rules;
    // A null table counts as empty, whatever count says.
    m_count = rules ? count : 0;
    if (!m_dialog) return;
    for (int i = 0; i < m_count; ++i) {
        const ControlRule& rule = m_rules[i];
        if (!m_dialog->HasControl(rule.controlId)) continue;
        const uint32_t result = Evaluate(i);
        const bool group = (result & kRuleWholeGroup) != 0;
        if (result & kRuleShowEnable) m_dialog->SetControlState(rule.controlId, true, true, group);
        if (result & kRuleShowDisable) m_dialog->SetControlState(rule.controlId, true, false, group);
        if (result & kRuleHideDisable) m_dialog->SetControlState(rule.controlId, false, false, group);
    }
}

uint32_t CControlRules::Evaluate(int index) const
{
    if (index < 0 || index >= m_count) return kRuleShowEnable;
    const ControlRule& rule = m_rules[index];
    const bool matched = InList(rule.values, m_value);
    // With a sense other than 0 or 1 neither test holds, so such a rule always gives
    // show-and-enable.
    if ((matched && rule.sense == 0) || (!matched && rule.sense == 1)) return rule.effects;
    // A rule that does not apply shows and enables what it would otherwise change: its whole group too, or a group
    // it once hid would stay hidden after the value moved on.
    return kRuleShowEnable | (rule.effects & kRuleWholeGroup);
}

bool CControlRules::IsControlEnabled(int32_t id) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_rules[i].controlId == id) return (Evaluate(i) & kRuleShowEnable) != 0;
    return false;
}

} // namespace util
