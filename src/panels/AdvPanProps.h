#pragma once
// The "Other Settings" page of the classic panels (generation 8 on): the route status display flags and the
// panel's option lines (three known options and free "Extra Settings" lines), and for the LCD models a display
// mode, legend and override colours per key type, with copies of them to the document's other LCD panels.

#include "panels/LcdModes.h"
#include "panels/PanelPage.h"
#include "util/ControlRules.h"
#include "util/KeyValueLines.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace panels {

class CAdvPanProps : public CPanelPage, private util::CControlRuleTarget
{
public:
    // Controls the rules act on.
    enum : int32_t
    {
        kStatusDisplay = 1945, // "Show Source Selector Name" / "Show Physical Input Name"
        kLevelDisplay = 1946,  // "Only First Level Selected" / "First Valid Level Selected"
        kShowBreakaway = 1960,
        kShowTieLines = 1961,
        kDestCopy = 1967,
        kSrceLevels = 1968,
        kTallySalvos = 1969,
        kLcdGroup = 1953, // "Configure Display Mode by Key Type"
    };

    explicit CAdvPanProps(model::CDaventorDoc* doc) : CPanelPage(doc) {}
    const char* Caption() const override { return "Other Settings"; }
    void SaveToPanel() override;

    // "Set For All Panels": after a Yes, every panel of the document takes these route status flags at once.
    void OnSetForAllPanels();

    static constexpr int kKeyTypeCodes = 140;
    static constexpr int kMaxOtherPanels = 64;
    static constexpr int kColourFields = 6; // Off, On, Alt1, Alt1 flash, Alt2, Alt2 flash

    // The key-type section; the window writes the controls into the members first.
    void FillKeyTypeCombo();
    void OnKeyTypeChanged();
    void OnDisplayModeChanged();
    void OnCopyKeyTypeMode();
    void OnCopyKeyTypeColours();
    void OnCopyAllKeyTypes();
    static std::string GetDefaultLegend(int keyType);
    std::string GetPreviewText(int keyType) const;
    // The colour choices of a field's list (the "Off" list has no "Orange"); the item data is the list index.
    static const std::vector<std::string>& ColourChoices(int field);
    int SelectedKeyType() const;
    const LcdModeLists& Lists() const { return m_lists; }
    size_t OtherPanelCount() const { return m_others.size(); }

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

    std::vector<std::string> keyTypeItems; // the key-type list, "> " before a customised type
    int keyTypeSelection = -1;             // a row of the key-type table
    int position = 0;                      // 0 "No Ext. Text", 1 "Ext. Text at Top", 2 "Ext. Text at Bottom"
    std::string legend;
    int invert = 0;
    int autoCentre = 0;
    int legendSource = 0; // 0 "Selector Name", 1 "LCD Name"
    std::array<int, kColourFields> colourSelection{};
    bool legendControlsEnabled = false;
    bool legendSourceEnabled = false;
    bool copyModeEnabled = false;
    bool copyColoursEnabled = false;
    // The preview: label, two-line text (5 characters a line, '&' ends a short line) and mode word.
    std::string previewLabel;
    std::string previewText;
    int previewMode = 0;
    bool initialised = false;

protected:
    void OnInitDialog() override;

private:
    bool HasControl(int32_t id) const override;
    void SetControlState(int32_t id, bool visible, bool enabled, bool wholeGroup) override;

    struct OtherPanel
    {
        model::CPanel* panel;
        LcdModeLists lists{kKeyTypeCodes};
    };
    void MarkOthersChanged();

    util::CControlRules m_rules;
    LcdModeLists m_lists{kKeyTypeCodes};
    std::vector<OtherPanel> m_others;
    util::CKeyValueLines m_lines;
    std::map<int32_t, std::pair<bool, bool>> m_states; // visible, enabled
};

} // namespace panels
