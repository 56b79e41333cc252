#pragma once
// The tie-line editor without its window. The dialog edits one row per output/input pair; OK groups rows with
// equal settings into the document's tie-line records, each holding up to CTieLine::kMaxPairs pairs.

#include "model/RouteRecords.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace editors {

// What the editing controls hold. A level or idle source of -1 means the control has no selection; storing
// then keeps what the row held.
struct TieLineControls
{
    int sourceLevel = -1;      // level index (the level combo's item data)
    int destinationLevel = -1; // level index
    int idleSource = -1;       // 0-based source index (the idle source combo's position)
    int autoIdle = 0;
    int checkRoute = 0;
    std::string idleTime;
    std::string output; // edit text
    std::string input;  // edit text
};

class TieLineEditor
{
public:
    static constexpr int kIdleTimeChars = 8;
    static constexpr int kNumberChars = 6;

    explicit TieLineEditor(model::CDaventorDoc& doc);

    // Checks the document and loads one row per stored pair. False when the dialog must close at once: too few
    // levels or no source (each explained), or the user cancelled over an idle source that no longer exists.
    bool Open();

    // Levels in use, in order; the level combos list them with their index as item data.
    std::vector<int> LevelsInUse() const;
    std::string LevelName(int level) const;
    std::vector<std::string> SourceNames() const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const model::CTieLine& Row(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    // The list columns: source level, output, destination level, input, idle source, idle time.
    std::array<std::string, 6> RowTexts(int row) const;
    // What the controls show for a row.
    TieLineControls ControlsFor(int row) const;

    // Stores the controls into the row (the row then holds one pair and state word 0).
    void Store(int row, const TieLineControls& controls);
    // Each returns the row to select (-1: none).
    int Add();
    int Copy(int row);
    int Delete(int row);

    // Pairs (row, earlier row), 0-based, of rows with the same five settings that share the output or the input.
    std::vector<std::pair<int, int>> FindDuplicates() const;
    // Asks about each duplicate; false (nothing stored) when the user wants to go back to the dialog.
    bool ConfirmDuplicates() const;
    // Rebuilds the document's tie-lines from the rows.
    void Commit();

private:
    static bool SameSettings(const model::CTieLine& a, const model::CTieLine& b);

    model::CDaventorDoc& m_doc;
    std::vector<model::CTieLine> m_rows;
};

} // namespace editors
