#pragma once
// The system levels editor without its window. It writes every change into the document's level records at
// once and keeps the levels in use contiguous from level 1: a level can be taken into use only after the levels
// before it, and taken out of use only when no later level is in use. A level takes a name, legends and Complex
// only while it is in use: out of use it shows its name nowhere and Add gives it a proposed one, so a name typed
// for it then would be lost.

#include <string>

namespace model {
class CDaventorDoc;
class CLevel;
} // namespace model

namespace editors {

// What the editing controls may do for the selected level.
struct LevelAccess
{
    bool fields = true; // name, legends, Complex: the level is in use
    bool enable = true; // "Enabled" (and "Delete" for a level in use)
};

// The values the dialog shows for one level.
struct LevelValues
{
    std::string name;
    std::string printedLegend;
    std::string lcdLegend;
    int enabled = 0;
    int complex = 0;
};

class LevelEditor
{
public:
    explicit LevelEditor(model::CDaventorDoc& doc) : m_doc(doc) {}

    static constexpr int kLevels = 8;

    // "Level n\t", and for a level in use its name in 8 columns, a tab and "X" (Complex) or a blank.
    std::string RowText(int level) const;
    LevelAccess Access(int level) const;
    LevelValues Values(int level) const;
    // Writes the values into the level; refuses (false) a change of the in-use flag that would break the
    // contiguous run of levels in use, and a change of the other values of a level that stays out of use.
    bool Store(int level, const LevelValues& values);
    // The legends a name gives with auto-assignment.
    static void AssignLegends(LevelValues& values);
    // Takes the first level out of use into use ("Level-n", or the profile's text for that key); -1 when all
    // eight are in use.
    int Add();
    // Clears the level's names and flags (its frame references stay); returns the row to select next.
    int Delete(int level);
    // Whether anything was written since the editor was made.
    bool Changed() const { return m_changed; }

private:
    model::CLevel* Get(int level) const;
    model::CDaventorDoc& m_doc;
    bool m_changed = false;
};

} // namespace editors
