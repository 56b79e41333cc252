#pragma once
// Routing names as comma-separated text for spreadsheets and databases: sources, destinations, special route
// mappings, physical inputs and salvos, written and read back one record a line.
//
// The import is tolerant: a refused record is logged and the document's record it would have replaced stays at its
// place, an out-of-range number is dropped while the rest of its line is used, and the first line of a kind replaces
// that kind. The whole file is read into a scratch copy first and the document takes it in one step, so a file that
// cannot be read changes nothing.

#include "model/RowReferences.h"

#include <functional>
#include <string>

namespace compile::csv {

struct ExportSelection
{
    bool sources = true;
    bool destinations = true;
    bool specialRoutes = false;
    bool inputs = false;
    bool salvos = false;
};

// The selection from profile "Default" ("Export Sources" 1, "Export Destinations" 1, the rest 0).
ExportSelection ReadExportSelection();

// The file's text with LF line ends (the caller writes it in text mode).
std::string ExportNamesText(const model::CDaventorDoc& doc, const ExportSelection& selection);

struct ImportResult
{
    int errors = 0;
    std::string log; // the numbered entries, LF line ends
    int sources = 0, destinations = 0, salvos = 0, inputs = 0, specialRoutes = 0;
    bool cancelled = false; // the user kept the document as it was
};

// Reads the text (LF or CR LF line ends) and replaces the kinds the file holds with the records it accepted.
// Route and salvo numbers are checked against the source and destination lists as the import leaves them.
// When a replaced table would leave a reference the file does not replace (a salvo, route bar, special route
// mapping, or what `others` counts: the panels' keys, the destination groups, the special interfaces) naming another
// row or none, one question names them first; Cancel changes nothing, OK drops the references to rows the new tables
// no longer have (a number that named no row before stays as it is).
// A SALVO block replaces the salvo list the same way: the salvo to fire, the scheduler's salvo events and what
// `salvoOthers` counts for a change of the salvo list (the panels' and the parallel interfaces' salvo keys) keep their
// numbers, and the same question names those that would name another salvo or none; OK drops the ones whose place the
// new list no longer has.
//
// A salvo's number is its place in the list, as the export writes it, and the new list reaches to the highest number
// a salvo line gives that the list can have. An accepted salvo line fills the place its number names. A refused one
// (its number not a place the list can have or given before, or a field refused) fills none and refuses the crosspoint
// lines that follow it; every place no accepted line fills keeps the document's salvo there as it is (its rows keep
// their numbers, as whatever the file does not replace), and an empty salvo (no name, no crosspoints) where the
// document's list is shorter: a refused salvo line numbered past the document's own list leaves an empty salvo at its
// place. So no salvo changes place, and a block given twice adds none. The list takes no more salvos, and a salvo no
// more crosspoints, than the salvo editors allow at the document's generation.
//
// Each special route mapping line stands for the document's mapping at the same place: refused, it keeps that mapping
// with its name and crosspoints, and its crosspoint lines are refused with it; given back as written, the mapping's
// description and a trigger end past the table stay as the document holds them. A refused source or destination line
// keeps the document's record it stood for (of its name, else at its row) at its row.
ImportResult ImportNamesText(model::CDaventorDoc& doc, const std::string& text,
                             const model::ReferenceCounter& others = {},
                             const model::ReferenceCounter& salvoOthers = {});

// The commands: file dialogs, the log file "import.log" beside the chosen file, and the reports.
void ExportNamesCsv(model::CDaventorDoc& doc);
// viewer opens the log (argument: its path) and gives the reason it could not, empty when it did. Empty: the
// desktop's default viewer (fw::OpenWithDefaultViewer). others, salvoOthers: as for ImportNamesText.
void ImportNamesCsv(model::CDaventorDoc& doc, const std::function<std::string(const std::string&)>& viewer = {},
                    const model::ReferenceCounter& others = {}, const model::ReferenceCounter& salvoOthers = {});

} // namespace compile::csv
