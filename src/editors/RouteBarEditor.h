#pragma once
// The route bar table without its window: working copies of every destination's route bars, the table rows,
// the state of the barred-source combos for the selected row, the automatic fills and the clean-up.
//
// Route bar k of a destination is entry k of its eight per-level lists (value: barred source number, 1-based,
// 0 none); the editor keeps the eight lists of a destination at one length.

#include "model/RoutingRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace editors {

class RouteBarEditor
{
public:
    // The actions of the action combo, by their item data.
    enum Action : int
    {
        kSelectAction = 0,
        kByNumber = 1,
        kByName = 3,
        kClearTable = 4
    };

    explicit RouteBarEditor(model::CDaventorDoc& doc);

    std::string LevelName(int level) const;
    bool LevelInUse(int level) const;
    bool GenerationFlag() const { return m_generationFlag; }
    // Entry 0 "None", then every source name: entry n stands for source number n.
    std::vector<std::string> ComboEntries() const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    std::string RowText(int row) const;
    int RowBar(int row) const { return m_rows.at(static_cast<size_t>(row)).bar; }
    int RowDestination(int row) const { return m_rows.at(static_cast<size_t>(row)).destination; }
    // The list's item data: route bar index in the high word, destination index in the low word.
    uint32_t RowData(int row) const;
    int Selected() const { return m_selected; }

    // Selects a row and shows it: the state below follows.
    void Select(int row);
    void Previous();
    void Next();
    bool AddEnabled() const { return m_addEnabled; }
    bool RemoveEnabled() const { return m_removeEnabled; }
    const std::string& DestinationName() const { return m_destinationName; }
    bool LevelShown(int level) const { return m_levelShown.at(static_cast<size_t>(level)); }
    // A combo's entry; -1 when it selects nothing.
    int LevelEntry(int level) const { return m_levelEntry.at(static_cast<size_t>(level)); }
    bool Follow() const { return m_follow; }
    int FollowEntry() const { return m_followEntry; }

    // A choice in a level combo or the follow combo stores the selected row.
    void ChooseLevel(int level, int entry);
    void ChooseFollow(int entry);
    // The "All Levels Follow" tick.
    void SetFollow(bool on);

    void Add();
    void Remove();
    // Set Table: the question (below generation 8), then the action. ConfirmAction is false for no action or when
    // the user declines; RunAction asks and performs, false when nothing was done.
    bool ConfirmAction(int action) const;
    void PerformAction(int action);
    bool RunAction(int action);
    void CleanUp();
    // OK: cleans up and writes every destination's route bars back; the document is marked modified.
    void Commit();

    const model::CDestination& Working(int destination) const { return m_working.at(static_cast<size_t>(destination)); }
    int BarCount(int destination) const;

private:
    struct Row
    {
        int bar;
        int destination;
    };
    void BuildRows();
    int LastRowOf(int destination) const;
    void Store();
    // Gives the destination a new route bar and returns its index. `reuseEmpty`: from generation 8 on, an
    // empty last route bar is taken rather than dropping the earlier ones.
    int AddBar(int destination, bool reuseEmpty);
    void FillBar(int destination, int source);
    void RemoveBar(int destination, int bar);
    bool BarHasSource(const model::CDestination& d, int bar) const;

    model::CDaventorDoc& m_doc;
    std::vector<model::CDestination> m_working;
    std::array<std::string, 8> m_levelNames;
    std::array<bool, 8> m_levelInUse{};
    bool m_generationFlag = false;
    std::vector<Row> m_rows;
    int m_selected = -1;

    bool m_addEnabled = false;
    bool m_removeEnabled = false;
    std::string m_destinationName;
    std::array<bool, 8> m_levelShown{};
    std::array<int, 8> m_levelEntry{-1, -1, -1, -1, -1, -1, -1, -1};
    bool m_follow = true;
    int m_followEntry = -1;
};

} // namespace editors
