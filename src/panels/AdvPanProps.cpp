/*
 * Loads the panel's route status bits, option lines and per-key-type LCD mode lists into public
 * members for the window to edit. SaveToPanel writes them back. Control rules, evaluated with the
 * panel's frame use, record each control's visible and enabled state in m_states, and a disabled
 * control leaves its route status bit as stored. Key-type editing works on m_lists at the selected
 * code: OnKeyTypeChanged unpacks the mode word and colour mask into members, and
 * OnDisplayModeChanged packs them back and refreshes the preview and copy buttons. The copy
 * actions write at once to the document's other classic LCD or E-series panels (other than
 * kNestraE) and mark them changed.
 */
#include "panels/AdvPanProps.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "panels/KeyTypes.h"

#include <iterator>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Evaluated once with the panel's frame use. Rows that never apply keep their controls usable.
const ControlRule kOtherSettingsRules[] = {
    {1955, kRuleHideDisable, 1, "26,29"},
    {CAdvPanProps::kStatusDisplay, kRuleShowDisable, 1, "6,26,29"},
    {CAdvPanProps::kLevelDisplay, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kShowBreakaway, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kShowTieLines, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kSrceLevels, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kTallySalvos, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kDestCopy, kRuleShowDisable, 1, "6"},
    {CAdvPanProps::kLcdGroup, kRuleHideDisable | kRuleWholeGroup, 1, "26,29"},
};

} // namespace

// Every id is reported present except 1955, the id of the first rule.
bool CAdvPanProps::HasControl(int32_t id) const
{
    return id != 1955; // not on this page
}

// The whole-group argument is ignored, and a later call for the same id overwrites the earlier
// state.
void CAdvPanProps::SetControlState(int32_t id, bool visible, bool enabled, bool)
{
    m_states[id] = {visible, enabled};
}

bool CAdvPanProps::IsControlEnabled(int32_t id) const
{
    // An id no rule has set counts as enabled, just as IsControlVisible counts it visible.
    auto it = m_states.find(id);
    return it == m_states.end() || it->second.second;
}

bool CAdvPanProps::IsControlVisible(int32_t id) const
{
    auto it = m_states.find(id);
    return it == m_states.end() || it->second.first;
}

void CAdvPanProps::OnInitDialog()
{
    // Without a panel nothing is loaded and initialised stays false, so SaveToPanel writes
    // nothing.
    if (!m_panel) return;
    initialised = true;
    // States from an earlier opening are dropped before the rules set them again.
    m_states.clear();
    m_rules.Apply(this, m_panel->frameUse, kOtherSettingsRules, static_cast<int>(std::size(kOtherSettingsRules)));
    const int flags = m_panel->routeStatusFlags;
    // A disabled list shows -1 (no choice) and a disabled box 0; RouteStatusFlags then keeps the
    // stored bit. For example, flags 0b1010 with all enabled gives statusDisplay 0, levelDisplay
    // 1, showTieLines 0, showBreakaway 1.
    statusDisplay = IsControlEnabled(kStatusDisplay) ? (flags & 1) : -1;
    levelDisplay = IsControlEnabled(kLevelDisplay) ? ((flags >> 1) & 1) : -1;
    showTieLines = IsControlEnabled(kShowTieLines) ? ((flags >> 2) & 1) : 0;
    showBreakaway = IsControlEnabled(kShowBreakaway) ? ((flags >> 3) & 1) : 0;

    // The three known options are read with a default of false, and TakeText then supplies the
    // Extra Settings text.
    m_lines = CKeyValueLines();
    m_lines.CopyFrom(m_panel->optionLines);
    bool flag = false;
    m_lines.GetBool("DestCopy", flag, false);
    destCopy = flag;
    m_lines.GetBool("SrceLevels", flag, false);
    srceLevels = flag;
    m_lines.GetBool("TallySalvos", flag, false);
    tallySalvos = flag;
    extraSettings = m_lines.TakeText();

    // The page's own panel is skipped, other panels are kept only if their type qualifies, and
    // collection stops at kMaxOtherPanels (64).
    m_others.clear();
    if (m_doc) {
        for (const auto& other : m_doc->Panels()) {
            if (other.get() == m_panel) continue;
            const int type = other->typeCode;
            if (!panel_type::IsClassicLcd(type) && !(panel_type::IsESeries(type) && type != panel_type::kNestraE))
                continue;
            if (m_others.size() >= static_cast<size_t>(kMaxOtherPanels)) break;
            m_others.push_back({other.get()});
            LoadLcdModes(other.get(), m_others.back().lists);
        }
    }
    previewLabel.clear();
    previewText.clear();
    LoadLcdModes(m_panel, m_lists);
    // Colours are zeroed here and then filled from the selected key type by OnKeyTypeChanged.
    colourSelection.fill(0);
    FillKeyTypeCombo();
    OnKeyTypeChanged();
}

namespace {

// Bit offsets of the six 4-bit colour fields in a mask: field 0 uses bits 0-3, field 1 bits 8-11,
// field 2 bits 16-19, up to field 5 at bits 28-31.
constexpr int kColourShifts[CAdvPanProps::kColourFields] = {0, 8, 16, 20, 24, 28};

} // namespace

// The Off field gets the first 8 names (indexes 0-7) and the other fields get all 9.
const std::vector<std::string>& CAdvPanProps::ColourChoices(int field)
{
    static const std::vector<std::string> all = {"-use default-", "Dark Green", "Dark Red",   "Dark Orange", "Green",
                                                 "Green Orange",  "Red",        "Red Orange", "Orange"};
    static const std::vector<std::string> off(all.begin(), all.end() - 1);
    return field == 0 ? off : all;
}

int CAdvPanProps::SelectedKeyType() const
{
    // No selection counts as row 0.
    return KeyTypeCodeOfRow(keyTypeSelection < 0 ? 0 : keyTypeSelection);
}

void CAdvPanProps::FillKeyTypeCombo()
{
    // The selection survives the refill, and a row is marked "> " when its mode word or colour
    // mask is nonzero.
    const int remembered = keyTypeSelection < 0 ? 0 : keyTypeSelection;
    keyTypeItems.clear();
    for (int row = 0; row < kKeyTypeRows; ++row) {
        const size_t code = static_cast<size_t>(KeyTypeCodeOfRow(row));
        const bool customised = m_lists.modes[code] != 0 || m_lists.masks[code] != 0;
        keyTypeItems.push_back((customised ? "> " : "") + std::string(KeyTypeTable(row).name));
    }
    keyTypeSelection = remembered;
}

void CAdvPanProps::OnKeyTypeChanged()
{
    const size_t t = static_cast<size_t>(SelectedKeyType());
    int& mode = m_lists.modes[t];
    // Bit 0 gives position 1, otherwise bit 1 gives position 2; a nonzero mode with neither bit is
    // reset to 0. Example: mode 0x2045 gives position 1, invert 1, autoCentre 1 and legend source
    // 1 from bits 13-15.
    position = (mode & 1) ? 1 : ((mode & 2) ? 2 : 0);
    if (mode != 0 && position == 0) mode = 0;
    invert = (mode >> 2) & 1;
    autoCentre = (mode >> 6) & 1;
    const int source = (mode >> 13) & 7;
    // Source values 2-7 leave legendSource as it was.
    if (source <= 1) legendSource = source;
    legend = m_lists.names[t];
    for (int f = 0; f < kColourFields; ++f) {
        const int value = static_cast<int>((m_lists.masks[t] >> kColourShifts[f]) & 0xF);
        // A value beyond the field's list falls back to 0, "-use default-"; for example, Off value
        // 8 becomes 0.
        colourSelection[static_cast<size_t>(f)] = value < static_cast<int>(ColourChoices(f).size()) ? value : 0;
    }
    OnDisplayModeChanged();
}

void CAdvPanProps::OnDisplayModeChanged()
{
    const int t = SelectedKeyType();
    const size_t k = static_cast<size_t>(t);
    const int oldMode = m_lists.modes[k];
    const uint32_t oldColours = m_lists.masks[k];

    // No position clears the legend options, and a type that was uncustomised and now gets a
    // position starts with invert and auto-centre on.
    if (position == 0) {
        autoCentre = 0;
        invert = 0;
        legend.clear();
    } else if (oldMode == 0) {
        invert = 1;
        autoCentre = 1;
    }
    legendControlsEnabled = position != 0;
    // For example, position 2 with invert and auto-centre gives 4 + 2 + 0x40 = 0x46.
    int mode = (invert ? 4 : 0) + position + (autoCentre ? 0x40 : 0);
    const std::string defaultLegend = GetDefaultLegend(t);
    // The legend text is at most 5 characters and never carries the list's delimiters.
    legend = CleanLcdModeName(legend).substr(0, 5);
    previewLabel = legend.empty() ? defaultLegend : legend;
    // Types whose default legend is "LABEL" never carry legend source bits.
    const bool sourceOffered = defaultLegend != "LABEL";
    // Without a position the key type is not customised at all: no legend source either.
    if (sourceOffered && position != 0) mode |= (legendSource & 7) << 13;
    m_lists.modes[k] = mode;
    m_lists.names[k] = legend;
    // Choosing the legend source is offered only while no legend text overrides it.
    legendSourceEnabled =
        position != 0 && IsControlEnabled(kLcdGroup) && IsControlVisible(kLcdGroup) && sourceOffered && legend.empty();
    previewMode = mode;
    previewText = GetPreviewText(t);

    uint32_t colours = 0;
    for (int f = 0; f < kColourFields; ++f)
        colours |= static_cast<uint32_t>(colourSelection[static_cast<size_t>(f)] & 0xF) << kColourShifts[f];
    m_lists.masks[k] = colours;

    copyModeEnabled = false;
    copyColoursEnabled = false;
    // Each copy button is enabled when at least one other panel differs from this one at the
    // selected type.
    for (const OtherPanel& other : m_others) {
        if (other.lists.modes[k] != mode || other.lists.names[k] != legend) copyModeEnabled = true;
        if (other.lists.masks[k] != colours) copyColoursEnabled = true;
    }
    // The combo is refilled when a type becomes customised or uncustomised, or its colours change,
    // so the "> " markers stay right.
    if ((oldMode == 0) != (mode == 0) || oldColours != colours) FillKeyTypeCombo();
}

std::string CAdvPanProps::GetDefaultLegend(int keyType)
{
    switch (keyType) {
    case 17:
    case 18:
    case 54:
    case 55:
    case 56:
    case 76:
        return "DEST";
    case 41:
        return "LEVEL";
    default:
        return "LABEL";
    }
}

// The '&' marks where a short preview line ends. For the status key types, any statusDisplay other
// than 0 (including -1) picks the physical IP text.
std::string CAdvPanProps::GetPreviewText(int keyType) const
{
    switch (keyType) {
    case 1:
        return "PANEL&LOCK";
    case 3:
        return "&TAKE&SNAP";
    case 4:
        return "&PLAY&SNAP";
    case 5:
        return "INDEX&MODE";
    case 13:
    case 75:
    case 85:
    case 95:
    case 105:
    case 115:
    case 125:
    case 135:
        return "&TAKE&LOCK";
    case 17:
    case 18:
    case 41:
    case 54:
    case 55:
    case 76:
        return statusDisplay != 0 ? "PHYSC& IP " : " SRC &NAME";
    case 20:
        return "SALVO&NAME";
    case 22:
        return "&~&ENAB   ";
    case 27:
        return "LEARN&MODE";
    case 31:
        return " PRE  SET ";
    case 35:
        return "CLEAR     ";
    case 37:
        return "&BACKSPACE";
    case 42:
        return "TRACE&DEST";
    case 47:
        return "PREV.DEST ";
    case 48:
        return "NEXT DEST ";
    case 49:
    case 51:
        return "PREV.SRCE ";
    case 50:
    case 52:
        return "NEXT.SRCE ";
    default:
        if (IsSourceKeyType(keyType, false)) return " SRC &NAME";
        if (IsDestinationKeyType(keyType, false)) return "&DEST&NAME";
        if (IsLevelKeyType(keyType, false)) return "LEVEL&NAME";
        return " LCD &TEXT";
    }
}

void CAdvPanProps::MarkOthersChanged()
{
    // The other panels change at once, whatever becomes of this sheet: the document must know, and so must the
    // next live update, which sends a panel's file only when its address is marked.
    if (!m_doc || m_others.empty()) return;
    m_doc->SetModifiedFlag(true);
    for (const OtherPanel& other : m_others)
        m_doc->MarkAddressChanged(other.panel->address, 1);
}

void CAdvPanProps::OnCopyKeyTypeMode()
{
    const size_t t = static_cast<size_t>(SelectedKeyType());
    for (OtherPanel& other : m_others) {
        // Each panel's lists are reloaded first, so only the selected type's mode and legend are
        // replaced before storing.
        LoadLcdModes(other.panel, other.lists);
        other.lists.modes[t] = m_lists.modes[t];
        other.lists.names[t] = m_lists.names[t];
        StoreLcdModes(other.panel, other.lists);
    }
    MarkOthersChanged();
    OnDisplayModeChanged();
}

void CAdvPanProps::OnCopyKeyTypeColours()
{
    const size_t t = static_cast<size_t>(SelectedKeyType());
    for (OtherPanel& other : m_others) {
        // As in the mode copy, only the selected type's mask is replaced in freshly loaded lists.
        LoadLcdModes(other.panel, other.lists);
        other.lists.masks[t] = m_lists.masks[t];
        StoreLcdModes(other.panel, other.lists);
    }
    MarkOthersChanged();
    OnDisplayModeChanged();
}

void CAdvPanProps::OnCopyAllKeyTypes()
{
    if (fw::MessageBox("This will copy the settings for all key types to all other panels.\nThis operation cannot "
                       "be undone, Do you wish to continue?",
                       fw::Buttons::YesNo) == fw::Answer::Yes) {
        for (OtherPanel& other : m_others) {
            // The whole set of lists is stored, and the cached copy is updated so the copy buttons
            // compare against it. The display refreshes whatever the answer.
            StoreLcdModes(other.panel, m_lists);
            other.lists = m_lists;
        }
        MarkOthersChanged();
    }
    OnDisplayModeChanged();
}

// A choice the rules disable shows nothing and cannot be made, so the panel keeps what it had there.
int CAdvPanProps::RouteStatusFlags(int stored) const
{
    // For example, with stored 0b0101, kStatusDisplay disabled, levelDisplay 1, showTieLines 0 and
    // showBreakaway 1, the bits are 1 | 2 | 0 | 8 = 11.
    auto bit = [&](int32_t control, int n, bool on) {
        return IsControlEnabled(control) ? (on ? 1 << n : 0) : (stored & (1 << n));
    };
    return bit(kStatusDisplay, 0, statusDisplay == 1) | bit(kLevelDisplay, 1, levelDisplay == 1) |
           bit(kShowTieLines, 2, showTieLines != 0) | bit(kShowBreakaway, 3, showBreakaway != 0);
}

void CAdvPanProps::OnSetForAllPanels()
{
    if (!m_doc) return;
    if (fw::MessageBox("Are you sure you wish to set all panels to use these settings", fw::Buttons::YesNo) !=
        fw::Answer::Yes)
        return;
    for (const auto& panel : m_doc->Panels()) {
        panel->routeStatusFlags = RouteStatusFlags(panel->routeStatusFlags);
        // Each panel's address is marked so the next live update sends its file.
        m_doc->MarkAddressChanged(panel->address, 1);
    }
    if (m_panel) {
        m_panel->routeStatusFlags = RouteStatusFlags(m_panel->routeStatusFlags);
        m_doc->MarkAddressChanged(m_panel->address, 1);
    }
    // The panels change now, whatever becomes of this sheet; a live update sends the files of marked addresses.
    m_doc->SetModifiedFlag(true);
}

void CAdvPanProps::SaveToPanel()
{
    // Nothing is written unless OnInitDialog loaded a panel.
    if (!initialised || !m_panel) return;
    m_panel->routeStatusFlags = RouteStatusFlags(m_panel->routeStatusFlags);
    // Only options that are set are written here.
    if (destCopy) m_lines.SetBool("DestCopy", true);
    if (srceLevels) m_lines.SetBool("SrceLevels", true);
    if (tallySalvos) m_lines.SetBool("TallySalvos", true);
    m_lines.AddLines(extraSettings);
    m_lines.AppendTo(m_panel->optionLines);
    StoreLcdModes(m_panel, m_lists);
    // The flag records that the panel now has stored LCD mode lists.
    m_panel->hasLcdModes = 1;
}

} // namespace panels
