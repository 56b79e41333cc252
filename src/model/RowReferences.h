#pragma once
// What a change of the source or destination table does to the references held outside it, and the one OK/Cancel
// question that names them before anything changes. The table editors and the names import both ask it: salvos,
// route bars and special route mappings are counted here, the panels' keys by the panels folder, the special
// interfaces (parallel interfaces, tally routers, panel records) by the frames folder, the destination groups by the
// controller folder.
//
// A holder either follows its rows (it is renumbered with the table, as the editors renumber salvos) or keeps its
// numbers (as the names import leaves everything it does not replace). A reference that follows is lost when its
// record is gone; one that keeps its number names whatever record the changed table holds there, and is lost when
// the change takes its row away. OK drops every lost reference, or moves it where its kind says (`takes`), so
// nothing that named a row is left pointing past a table. A change makes sound only what it makes unsound: a value
// that named no row before it (a holder's none value, a number already past its table) is left exactly as it is and
// is not counted.

#include <functional>
#include <string>
#include <vector>

namespace model {

class CDaventorDoc;

struct TableChange
{
    bool sources = true;
    // One entry per row of the table as it is now: the row that holds the same record after the change, -1 when
    // the record is gone.
    std::vector<int> to;
    int newCount = 0;
    // What a dropped panel reference becomes: the key cleared, or the value defaultNumber.
    bool clearDropped = true;
    int defaultNumber = 0;
    // The names of the changed table's rows, where the caller knows them (the names import): what hangs on a row
    // passes to the record named here.
    std::vector<std::string> names;

    int OldCount() const { return static_cast<int>(to.size()); }
    // The drop settings the editors have always used: profile "Default", "Remap Keys Remove" (1) and "Remap Keys
    // Default" (0; -1 is the last row of the changed table).
    void ReadDropSettings();
};

enum class RowFate
{
    Kept,
    Lost,
    Changed, // keeps its number, which now names another record
    NoRow    // named no row before the change: stays as it is, and is not counted
};

struct RowOutcome
{
    RowFate fate = RowFate::Kept;
    int number = 0; // what the reference holds afterwards (when not lost)
};

// What a number that named no row before the change holds after it: a negative number and one past the changed
// table stay as they are; one that a grown table would reach moves past the new end by the rows the table gained, so
// that it names no row afterwards either. A holder that cannot store the moved number takes its none value.
int NoRowNumber(const TableChange& change, int n);
// The same for a table of oldCount rows that becomes one of newCount rows.
int NoRowNumber(int n, int oldCount, int newCount);
// The same for a holder that stores at most `largest`: NoRowNumber when it fits, else `largest` when that names no row
// of the changed table either, else -1 (no number the holder can store names no row: it takes its none value).
int NoRowStored(const TableChange& change, int n, int largest);
int NoRowStored(int n, int oldCount, int newCount, int largest);
// The largest row number a crosspoint word can hold at the document's generation.
int CrosspointLargest(const CDaventorDoc& doc);
// The last end of a range whose first end named no row before the change, so that the range moves as a whole and is
// never inverted: it moves as far as its first end did (`start` to `newStart`), or to `alone`, what the end becomes by
// itself, when that lies further. An end below its start is `alone`.
int NoRowRangeEnd(int start, int newStart, int end, int alone);
// A reference to row n that follows its record. A number the table did not have before the change (negative, or at
// or past its old end) is NoRow, with NoRowNumber as its number; a record that moves beyond `largest` (what the holder
// can store) is lost.
RowOutcome FollowRow(const TableChange& change, int n, int largest);
// A reference to row n that keeps its number: lost when it named a row the changed table no longer has, NoRow (with
// NoRowNumber) when it named none before the change.
RowOutcome KeepRow(const TableChange& change, int n);
// Whether n named a row of the table before the change.
inline bool NamedRow(const TableChange& change, int n)
{
    return n >= 0 && n < change.OldCount();
}

// A range of rows first to last (rows before the change) as it follows its records: it covers the longest run of its
// records that stay next to each other (on a tie the run that holds the record nearest its start), with the inserted
// rows between them, as a new row belongs to no other record. It never takes in another record, so it never ends above
// its start and never reaches over a record another range holds. Trigger ranges and step ranges follow this one rule.
struct FollowedRange
{
    bool moved = false;                  // some record of the range is gone or on another row
    bool gone = false;                   // none of its records remains
    int start = 0, end = 0;              // its rows after the change
    int firstRecord = 0, lastRecord = 0; // the rows, before the change, of the records at its ends
    std::vector<int> left;               // the rows, before the change, of the records it no longer covers
    int inserted = 0;                    // the inserted rows it covers
};
FollowedRange FollowRange(const TableChange& change, int first, int last);
// What a followed range of rows first..last (before the change) will cover, for the question: "becomes MON-3 to
// MON-4", "keeps all its destinations, now MON-3 to MON-4", "no longer covers MON-3", "now also covers the inserted
// row"; empty when it covers the same records and no inserted row. `cut`: an end past the table stops at its last
// record. `nameOf` names a row as the table has it before the change.
std::string FollowedRangeChange(const FollowedRange& range, int first, int last, bool sources, bool cut,
                                const std::function<std::string(int)>& nameOf);
// Whether the changed table holds, after row `row`, a record the table had before the change. A range whose end lies
// past the table (it runs to the table's end) keeps that end only while none does, rows inserted after its last record
// being the table's new end; otherwise it ends at its last record.
bool RecordAfter(const TableChange& change, int row);

// What a holder counts of one kind of reference ("key", "joystick", "default destination").
struct ReferenceKind
{
    const char* unit = "";
    int lost = 0;
    int changed = 0;
    int held = 0;
    // What OK gives a lost reference of this kind in place of removing it ("the first remaining source"); empty when
    // OK removes it. Kinds of one unit are counted together where the question says what a holder has.
    std::string takes = {};
};

// One line of the question: a salvo, a destination's route bars, a special route mapping or a panel.
struct ReferenceHolder
{
    std::string subject;        // "Salvo BARS2MON", "Route bars of MON-1", "Panel DESK-1"
    bool sources = true;        // the table whose rows the counted references name
    const char* unit = "";      // what is counted: "crosspoint", "barred source", "reference"
    bool pluralSubject = false; // "Route bars ... lose"
    int lost = 0;
    int changed = 0;
    int held = 0; // references of the changed table's kind the holder has now
    // When set, the line says this of the subject in place of the counts: "goes with ...", "pass to MON-2". Its lost
    // references are removed, or, of a kind that `takes` somewhere, moved as the line says.
    std::string outcome = {};
    // When set, the line says this of the subject before its counts: "trigger D2 to D3 becomes D2".
    std::string remark = {};
    // A holder of several kinds of reference (a panel's keys, joysticks and default destinations) counts them kind
    // by kind, in the order they are to be named; the totals above are their sums. Without kinds, all are `unit`.
    std::vector<ReferenceKind> kinds{};
    // The counted references name salvos by their number in the salvo list; `sources` then means nothing.
    bool salvos = false;
    bool Affected() const { return lost > 0 || changed > 0 || !remark.empty() || !outcome.empty(); }
    // Counts one reference of `kind` (an entry of kinds) into it and into the totals.
    void Count(size_t kind, RowFate fate);
    // Sets the totals to the sums of kinds counted one by one.
    void AddUpKinds();
};
using ReferenceHolders = std::vector<ReferenceHolder>;

// Counts a holder's references kind by kind through `probe`, which adds into each kind's `into` the references that
// name a row `picked` picks: all that name a row of the table before the change, then those lost and, when numbers
// are kept, those that change meaning. False when the holder holds none.
using RowProbe = std::function<void(int ReferenceKind::*into, const std::function<bool(int)>& picked)>;
bool CountByRows(ReferenceHolder& h, const TableChange& change, bool follows, const RowProbe& probe);

// The holders of the document's salvos, route bars and special route mappings that lose or change a reference;
// with apply they are renumbered (when they follow) and their lost references dropped. The route bars of a
// destination hang on its record: a destination that follows its row takes them along, so a change of the
// destination table counts them only when rows keep their numbers, and then the caller hands each row's route bars
// to the record the row will hold (a row past the new table's end loses them); with the change's names the line
// says which record takes them.
ReferenceHolders SalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);
ReferenceHolders RouteBarReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);
// Special route mappings follow their rows (the editors) or keep their numbers (the names import); a lost crosspoint
// is dropped. Following, a trigger range covers the longest run of its records that stay next to each other (on a
// tie the run that holds the record nearest its start) and the rows inserted between them, never another record; a
// range whose records or ends change says what it will cover ("MON-2 to MON-3": names may hold "-"), and a mapping goes
// as a whole, with its line saying so, only when none of its trigger records stays. A trigger end past the table (an
// open range, as an older file or an uploaded setup holds it) stays past it only while no other record comes after the
// range's last record (RecordAfter); otherwise the range ends at its last record, and the line says so.
// Keeping numbers, a mapping whose trigger start row the change takes away goes, and a trigger end on such a row
// becomes the table's last row.
ReferenceHolders RouteMappingReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);

// What the document keeps for the controller always follows its rows in the editors (FollowRow) and keeps its numbers
// through the names import (KeepRow); either way a number that named no row before the change names none after it.
RowOutcome ControllerRow(const TableChange& change, int n, int largest, bool follow);

// Tie-lines (their idle source) and special crosspoint mappings (their trigger destination and source) follow their
// rows (the editors) or keep their numbers (the names import). A tie-line whose idle source is lost goes, as the
// tie-line editor drops one whose idle source has left the table; a mapping whose trigger row is lost goes.
ReferenceHolders TieLineReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);
ReferenceHolders CrosspointMappingReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);

// The references a higher folder keeps (the panels' keys, the destination groups, the special interfaces), handed down
// by the caller: counted for a change of the table, or with apply made sound.
using ReferenceCounter = std::function<ReferenceHolders(CDaventorDoc& doc, const TableChange& change, bool apply)>;

// What a reference lost to a change takes when it takes row `row` of the changed table: "the first remaining
// destination", "the last source", the row's name where the change knows it.
std::string RowTaken(const TableChange& change, int row);

// The question: one line a holder, at most 12 of them and then "and N more"; cancelMeans completes "Cancel ...".
// Holders of salvo numbers are named apart, after those of rows, under a heading of their own.
std::string ReferenceQuestion(const ReferenceHolders& holders, const std::string& cancelMeans);
// Asks it through the prompt seam when any holder is affected; true when OK may go on.
bool ConfirmReferenceChanges(const ReferenceHolders& holders, const std::string& cancelMeans);

// Whether the change leaves every row where it was and adds none.
bool LeavesEveryRow(const TableChange& change);
// The one step every change of a list whose rows other records name by number takes (the source and destination
// tables, the salvo list), also when rows are only added at its end: unless the change leaves every row as it was,
// `references` counts the holders (apply false) for the question, asked only when one of them is affected, and then
// makes them follow the change (apply true). False when the question was cancelled: nothing has changed then.
bool FollowListChange(const TableChange& change, const std::function<ReferenceHolders(bool apply)>& references,
                      const std::string& cancelMeans);

} // namespace model
