#pragma once
// The "Other Settings" page of the classic panels (generation 8 on): the route status display flags and the
// panel's option lines (three known options and free "Extra Settings" lines).
//
// The key-type display section of the LCD models is not on this page yet: the page leaves the panel's LCD mode
// list as it is.

#include "panels/PanelPage.h"
#include "util/ControlRules.h"
#include "util/KeyValueLines.h"

#include <map>
#include <string>

namespace panels {

class CAdvPanProps : public CPanelPage, private CControlRuleTarget
{
public:
    // Controls the rules act on.
    enum : int32_t
    {
        kStatusDisplay = 1945,  // "Show Source Selector Name" / "Show Physical Input Name"
        kLevelDisplay = 1946,   // "Only First Level Selected" / "First Valid Level Selected"
        kShowBreakaway = 1960,
        kShowTieLines = 1961,
        kDestCopy = 1967,
        kSrceLevels = 1968,
        kTallySalvos = 1969,
        kLcdGroup = 1953,       // "Configure Display Mode by Key Type"
    };

    explicit CAdvPanProps(CDaventorDoc* doc) : CPanelPage(doc) {}
    const char* Caption() const override { return "Other Settings"; }
    void SaveToPanel() override;

    // "Set For All Panels": after a Yes, every panel of the document takes these route status flags at once.
    void OnSetForAllPanels();

    // The route status flags the page's choices give; bits whose control is disabled come from `stored`.
    int RouteStatusFlags(int stored) const;
    bool IsControlEnabled(int32_t id) const;
    bool IsControlVisible(int32_t id) const;

    int statusDisplay = -1; // list index, -1 none
    int levelDisplay = -1;
    int showBreakaway = 0;
    int showTieLines = 0;
    int destCopy = 0;
    int srceLevels = 0;
    int tallySalvos = 0;
    std::string extraSettings; // key=value lines separated by CR LF
    bool initialised = false;

protected:
    void OnInitDialog() override;

private:
    bool HasControl(int32_t id) const override;
    void SetControlState(int32_t id, bool visible, bool enabled, bool wholeGroup) override;

    CControlRules m_rules;
    CKeyValueLines m_lines;
    std::map<int32_t, std::pair<bool, bool>> m_states; // visible, enabled
};

} // namespace panels
