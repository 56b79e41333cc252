#pragma once
// The source and destination table editors without their windows: the working copy, its list lines, the name
// and number checks, the proposals for new numbers, the row operations with the order each row had when the
// editor opened, the renumbering of every reference after a re-order, and the write-back into the document.
//
// One template serves both tables; the differences (texts, which range of a level division applies, the route
// status questions, the duplicate number scan) come from TableTraits.

#include "model/DaventorDoc.h"
#include "model/RowReferences.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CFrame;
}

namespace editors {

inline constexpr int kLevels = 8;
inline constexpr int kShownDivisions = 5; // the editors show and edit divisions 1 to 5 of a level

// Numbers of one row as the controls show them: [level][division 0..4]; a negative number is an empty edit.
using ShownNumbers = std::array<std::array<int, kShownDivisions>, kLevels>;

template <class Record> struct TableTraits;

template <> struct TableTraits<model::CDestination>
{
    static constexpr int kKind = 0;
    static std::array<std::array<int32_t, 8>, 8>& Numbers(model::CDestination& r) { return r.m_divisionOutputs; }
    static const std::array<std::array<int32_t, 8>, 8>& Numbers(const model::CDestination& r)
    {
        return r.m_divisionOutputs;
    }
    static int First(const model::CLevelDivisionRef& d) { return d.firstDestination; }
    static int Last(const model::CLevelDivisionRef& d) { return d.lastDestination; }
    static std::vector<std::unique_ptr<model::CDestination>>& DocRows(model::CDaventorDoc& doc)
    {
        return doc.Destinations();
    }
    static model::CDestination* DocAdd(model::CDaventorDoc& doc) { return doc.AddDestination(); }
    static void DocRemoveAll(model::CDaventorDoc& doc) { doc.RemoveAllDestinations(); }
    static constexpr const char* kDuplicateName = "Duplicate Destination names not permitted";
    static constexpr const char* kLeaveRange = "Level %d division %d Output\noutside defined range\n%d to %d";
    static constexpr const char* kOkRange = "Output outside defined range";
    static constexpr const char* kTableFull = "Maximum number of destinations defined";
    static constexpr const char* kExceeded = "Exceeded maximum number of destinations that can be added";
    static constexpr const char* kNamePrefix = "DST-";
    static constexpr const char* kReorderQuestion =
        "The destination table has been re-ordered.\nWould you like to remap panel destination buttons to preserve "
        "their order?\n(Answering Yes is recommended as this will NOT change the look of your control panels)";
};

template <> struct TableTraits<model::CSource>
{
    static constexpr int kKind = 1;
    static std::array<std::array<int32_t, 8>, 8>& Numbers(model::CSource& r) { return r.m_divisionInputs; }
    static const std::array<std::array<int32_t, 8>, 8>& Numbers(const model::CSource& r) { return r.m_divisionInputs; }
    static int First(const model::CLevelDivisionRef& d) { return d.firstSource; }
    static int Last(const model::CLevelDivisionRef& d) { return d.lastSource; }
    static std::vector<std::unique_ptr<model::CSource>>& DocRows(model::CDaventorDoc& doc) { return doc.Sources(); }
    static model::CSource* DocAdd(model::CDaventorDoc& doc) { return doc.AddSource(); }
    static void DocRemoveAll(model::CDaventorDoc& doc) { doc.RemoveAllSources(); }
    static constexpr const char* kDuplicateName = "Duplicate source names not permitted";
    static constexpr const char* kLeaveRange = "Level %d division %d Input\noutside defined range\n%d to %d";
    static constexpr const char* kOkRange = "Input outside defined range";
    static constexpr const char* kTableFull = "Maximum number of sources defined";
    static constexpr const char* kExceeded = "Exceeded maximum number of sources that can be added";
    static constexpr const char* kNamePrefix = "SRC-";
    static constexpr const char* kReorderQuestion =
        "The source table has been re-ordered.\nWould you like to remap panel source buttons to preserve their "
        "order?\n(Answering Yes is recommended as this will NOT change the look of your control panels)";
};

// How new rows take their numbers.
enum class Numbering
{
    FromMaximum = 0,
    FirstFree = 1,
    FromPrevious = 2
};

// What the new-row dialog hands to the editor.
struct NewRowRequest
{
    std::string name;
    int count = 1;
    Numbering numbering = Numbering::FromMaximum;
    std::array<int, kLevels> levels{};
};

// Trailing digits + 1, padded to their old width; without digits "1" is appended. The prefix is cut so that the
// result keeps within maxLength.
std::string IncrementName(const std::string& name, int maxLength = 8);
bool EndsWithDigits(const std::string& name);

// Which row operations the document's panels lock while the editor is open.
struct RowLocks
{
    bool insert = false, remove = false, removeAll = false, move = false;
};

// What the editor windows see of either table, row by row.
class TableEditorBase
{
public:
    virtual ~TableEditorBase() = default;
    virtual bool IsSourceTable() const = 0;
    virtual void Open() = 0;
    virtual void Commit() = 0;
    virtual int RowCount() const = 0;
    virtual int Capacity() const = 0;
    virtual RowLocks Locks() const = 0;
    virtual bool ShowsExtraButton() const = 0;
    virtual const model::CLevel* Level(int level) const = 0;
    virtual int ShownDivisionCount(int level) const = 0;
    virtual int DivisionFirst(int level, int division) const = 0;
    virtual int DivisionLast(int level, int division) const = 0;
    virtual char DivisionLabel(int level, int division) const = 0;
    virtual std::array<int, 8> ProposeForTick(int level, int row) const = 0;
    virtual void CheckNumberOnLeave(int level, int division, int number) const = 0;
    virtual bool CheckShownRanges(const std::array<int, kLevels>& ticks, ShownNumbers& numbers) const = 0;
    virtual void CheckDuplicateOutputs(const std::function<void(int)>& selectRow) const = 0;
    virtual bool Delete(int row) = 0;
    virtual void DeleteAll() = 0;
    virtual bool MoveUp(int row) = 0;
    virtual bool MoveDown(int row) = 0;
    virtual int AddRows(NewRowRequest request, int insertAt, const std::function<bool(NewRowRequest&)>& reprompt) = 0;
    virtual NewRowRequest DefaultRequest() const = 0;
    virtual bool IsReordered() const = 0;
    virtual int RemapAfterReorder() = 0;

    // Row access by index.
    virtual std::string RowLine(int row) const = 0;
    virtual int ValidateRowName(const std::string& name, int row, bool showMessage) const = 0;
    virtual void LoadRow(int row, std::array<int, kLevels>& ticks, ShownNumbers& numbers) const = 0;
    virtual void SaveRow(int row, const std::array<int, kLevels>& ticks, const ShownNumbers& numbers) = 0;
    virtual std::string& Name(int row) = 0;
    virtual std::string& Description(int row) = 0;
    virtual std::string& PrintedLegend(int row) = 0;
    virtual std::string& LcdLegend(int row) = 0;
    int RemainingCapacity() const { return Capacity() - RowCount(); }
};

template <class Record> class RoutingTableEditor final : public TableEditorBase
{
public:
    using Traits = TableTraits<Record>;
    static constexpr bool kIsSource = Traits::kKind == 1;

    explicit RoutingTableEditor(model::CDaventorDoc& doc);

    // Copies the document's rows into the working copy and reads the profile settings.
    void Open() override;
    // Replaces the document's rows with the working copy.
    void Commit() override;

    model::CDaventorDoc& Document() const { return m_doc; }
    bool IsSourceTable() const override { return kIsSource; }
    std::string RowLine(int row) const override { return ListLine(Row(row)); }
    int ValidateRowName(const std::string& name, int row, bool showMessage) const override
    {
        return ValidateName(name, row >= 0 && row < RowCount() ? &Row(row) : nullptr, showMessage);
    }
    void LoadRow(int row, std::array<int, kLevels>& ticks, ShownNumbers& numbers) const override
    {
        LoadShown(Row(row), ticks, numbers);
    }
    void SaveRow(int row, const std::array<int, kLevels>& ticks, const ShownNumbers& numbers) override
    {
        SaveShown(Row(row), ticks, numbers);
    }
    std::string& Name(int row) override { return Row(row).m_name; }
    std::string& Description(int row) override { return Row(row).m_description; }
    std::string& PrintedLegend(int row) override { return Row(row).m_printedLegend; }
    std::string& LcdLegend(int row) override { return Row(row).m_lcdLegend; }
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    Record& Row(int row) { return *m_rows.at(static_cast<size_t>(row)); }
    const Record& Row(int row) const { return *m_rows.at(static_cast<size_t>(row)); }
    int Capacity() const override { return m_doc.GetNameTableSize(); }
    int InitialRowCount() const { return m_initialRows; }
    // The row number each row had at opening, or the number given to it when it was added.
    const std::vector<int>& OrderTable() const { return m_order; }
    int RowCounter() const { return m_rowCounter; }
    RowLocks Locks() const override { return m_locks; }
    // Groups... and Input Names... are offered at generations 8 and 9 only.
    bool ShowsExtraButton() const override;

    // --- level facts ---
    const model::CLevel* Level(int level) const override { return m_doc.GetLevel(level); }
    // Division edits a ticked level shows: 1 (or its division count, at most 5, when Complex); 0 without divisions.
    int ShownDivisionCount(int level) const override;
    int DivisionFirst(int level, int division) const override;
    int DivisionLast(int level, int division) const override;
    char DivisionLabel(int level, int division) const override;

    // The list line of a record: name in 8 columns, then per level its numbers and a tab.
    std::string ListLine(const Record& record) const;

    // Numbers proposed when level is ticked on row `row`: per division 0..7. The row's own numbers count only
    // when its stored flag for the level was already set.
    std::array<int, 8> ProposeForTick(int level, int row) const override;

    // Shows the record's values to the controls' form and back.
    void LoadShown(const Record& record, std::array<int, kLevels>& ticks, ShownNumbers& numbers) const;
    void SaveShown(Record& record, const std::array<int, kLevels>& ticks, const ShownNumbers& numbers) const;

    // 1 when the name is refused (empty, too long, a duplicate of another row, a forbidden character).
    int ValidateName(const std::string& name, const Record* self, bool showMessage) const;
    // Warns when a number left in an edit lies outside its division (0, empty and numbers at or above the name
    // table size are never reported).
    void CheckNumberOnLeave(int level, int division, int number) const override;
    // OK-time range check of the shown numbers: out-of-range numbers become 0; false (after a warning) when any did.
    bool CheckShownRanges(const std::array<int, kLevels>& ticks, ShownNumbers& numbers) const override;
    // Destinations: pairs of rows sharing a counted output on a level both have; selectRow shows the first row of
    // a pair before the question. Ends on No.
    void CheckDuplicateOutputs(const std::function<void(int)>& selectRow) const override;
    bool IsCountedNumber(int number) const;

    // --- row operations; each returns false when it did nothing ---
    // The route-status question for destinations with panels, asked once per opening.
    bool ConfirmDelete();
    bool ConfirmMove();
    bool Delete(int row) override;
    void DeleteAll() override;
    bool MoveUp(int row) override;
    bool MoveDown(int row) override;
    // Adds (insertAt < 0) or inserts rows above insertAt from the request; reprompt is asked again for a refused
    // name (it may edit the request; false ends the operation). Returns the index of the last row created, or
    // -1 when none was.
    int AddRows(NewRowRequest request, int insertAt, const std::function<bool(NewRowRequest&)>& reprompt) override;
    // The record a new row gets from the request (name, levels, numbers by the numbering rule).
    void FillRecord(Record& record, const NewRowRequest& request) const;

    // The new-row dialog's opening values.
    NewRowRequest DefaultRequest() const override;
    // --- renumbering ---
    bool IsReordered() const override;
    // Old row number -> new position (-1 for a row that is gone); one entry per row the editor opened with.
    std::vector<int> BuildRemapTable() const;
    // What OK would drop from or change in salvos, route bars, special route mappings, panels, parallel interfaces,
    // tally routers and what the document keeps for the controller with the rows as they are now (the document's
    // panels and special interfaces renumbered with them when remapPanels).
    model::ReferenceHolders LostOnAccept(bool remapPanels = false) const;
    // 1 when OK may go on, 0 when the user cancelled.
    int RemapAfterReorder() override;

private:
    int FindRow(const Record* record) const;
    int MaxUsed(int level, int division, const Record* exclude) const;
    void NumberFromMaximum(Record& record) const;
    void NumberFromFirstFree(Record& record) const;
    void NumberFromPrevious(Record& record) const;
    model::TableChange Change() const;
    // Counts, or applies, what the change does to the references outside the table.
    model::ReferenceHolders References(const model::TableChange& change, bool remapPanels, bool apply) const;
    // The share of what the document keeps for the controller, which always follows its records.
    model::ReferenceHolders ControllerSideReferences(const model::TableChange& change, bool apply) const;

    model::CDaventorDoc& m_doc;
    std::vector<std::unique_ptr<Record>> m_rows;
    std::vector<int> m_order;
    int m_rowCounter = 0;
    int m_initialRows = 0;
    bool m_deleteWarned = false;
    bool m_moveWarned = false;
    int m_allowPanelRemap = 0;
    RowLocks m_locks;
};

using DestinationTableEditor = RoutingTableEditor<model::CDestination>;
using SourceTableEditor = RoutingTableEditor<model::CSource>;

extern template class RoutingTableEditor<model::CDestination>;
extern template class RoutingTableEditor<model::CSource>;

} // namespace editors
