/*
 * Reads and writes the document's eight level records through Get, which gives null outside 0..7.
 * Access derives what may be edited from the levels before and after the chosen one, Store checks
 * each write against it, and Add and Delete are Store calls with proposed or blank values, so all
 * three keep the run of levels in use contiguous.
 */
#include "editors/LevelEditor.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "util/Legends.h"

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

CLevel* LevelEditor::Get(int level) const
{
    return level >= 0 && level < kLevels ? m_doc.GetLevel(level) : nullptr;
}

std::string LevelEditor::RowText(int level) const
{
    std::string text = "Level " + std::to_string(level + 1) + "\t";
    const CLevel* l = Get(level);
    if (l && l->m_enabled) {
        std::string name = l->m_name;
        // Short names are padded to eight columns; longer names are kept whole.
        if (name.size() < 8) name.append(8 - name.size(), ' ');
        text += name + "\tX\t" + (l->m_complex ? 'X' : ' ');
    }
    return text;
}

LevelAccess LevelEditor::Access(int level) const
{
    LevelAccess access;
    // Example with levels 0 and 1 in use: level 2 gets enable true and fields false, level 1 may
    // be taken out of use, and level 0 may not because level 1 after it is in use.
    for (int i = 0; i < level; ++i)
        if (const CLevel* l = Get(i); l && !l->m_enabled) access.fields = access.enable = false;
    for (int i = level + 1; i < kLevels; ++i)
        if (const CLevel* l = Get(i); l && l->m_enabled) access.enable = false;
    if (const CLevel* l = Get(level); l && !l->m_enabled) access.fields = false;
    return access;
}

LevelValues LevelEditor::Values(int level) const
{
    LevelValues v;
    if (const CLevel* l = Get(level)) {
        v.name = l->m_name;
        v.printedLegend = l->m_printedLegend;
        v.lcdLegend = l->m_lcdLegend;
        v.enabled = l->m_enabled;
        v.complex = l->m_complex;
    }
    return v;
}

bool LevelEditor::Store(int level, const LevelValues& values)
{
    CLevel* l = Get(level);
    if (!l) return false;
    const LevelAccess access = Access(level);
    const bool same = l->m_name == values.name && l->m_printedLegend == values.printedLegend &&
                      l->m_lcdLegend == values.lcdLegend && l->m_enabled == (values.enabled ? 1 : 0) &&
                      l->m_complex == (values.complex ? 1 : 0);
    // Taking a level into use or out of use brings its values (Add's proposal, Delete's blanks); otherwise only
    // a level in use takes them.
    const bool inUseChanges = (values.enabled != 0) != (l->m_enabled != 0);
    // An in-use change needs enable; any other write needs fields unless it changes nothing, so
    // blank values for a level that is already blank still pass.
    if (inUseChanges ? !access.enable : !access.fields && !same) return false;
    l->m_name = values.name;
    l->m_printedLegend = values.printedLegend;
    l->m_lcdLegend = values.lcdLegend;
    l->m_enabled = values.enabled ? 1 : 0;
    l->m_complex = values.complex ? 1 : 0;
    // A write that changes nothing leaves the flag as it was.
    m_changed = m_changed || !same;
    return true;
}

void LevelEditor::AssignLegends(LevelValues& values)
{
    values.printedLegend = values.name;
    SplitNameAtBreak(values.printedLegend);
    values.lcdLegend = values.name;
    CentreNameOnTwoLines(values.lcdLegend);
}

int LevelEditor::Add()
{
    int level = -1;
    // The first level out of use has every earlier level in use, so Store accepts taking it into
    // use.
    for (int i = 0; i < kLevels && level < 0; ++i)
        if (const CLevel* l = Get(i); l && !l->m_enabled) level = i;
    if (level < 0) return -1;
    LevelValues v;
    v.name = "Level-" + std::to_string(level + 1);
    // The profile's Default section may give a name under the key "Level-n"; an empty string keeps
    // the proposal.
    const std::string configured = fw::Profile::Default().GetString("Default", v.name, "");
    if (!configured.empty()) v.name = configured;
    AssignLegends(v);
    v.enabled = 1;
    v.complex = 0;
    return Store(level, v) ? level : -1;
}

int LevelEditor::Delete(int level)
{
    if (!Get(level)) return level;
    // LevelValues{} has enabled 0 and empty names, so for a level in use this takes it out of use;
    // on success the row above is selected next, while level 0 stays at 0.
    if (Store(level, LevelValues{})) return level > 0 ? level - 1 : level;
    return level;
}

} // namespace editors
