#pragma once
// Routing names as comma-separated text for spreadsheets and databases: sources, destinations, special route
// mappings, physical inputs and salvos, written and read back one record a line.
//
// The import is tolerant: a refused record is logged and the document's record it would have replaced stays at its
// place (special route mappings, which have no place of their own, are taken as a whole or not at all), an
// out-of-range number is dropped while the rest of its line is used, and the first line of a kind replaces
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
// of an accepted salvo line, or to the number of salvo lines (first lines) of the file's longest SALVO block, counted
// no further than the document's own list, when that is larger. An accepted salvo line fills the place its number
// names. A refused one (its number not a place the list can have or one that more than one first line gives, or a
// field refused) fills none and refuses the crosspoint lines that follow it; every place no accepted line fills keeps
// the document's salvo there as it is (its rows keep their numbers, as whatever the file does not replace), and an
// empty salvo (no name, no crosspoints) where the document's list is shorter. So no salvo changes place, a refused
// line, the last one included, keeps the document's salvo but adds none, and a salvo or block given twice keeps the
// document's. The list takes no more salvos, and a salvo no more crosspoints, than the salvo editors allow at the
// document's generation.
//
// Special route mapping lines have no number of their own: the file's mapping lines, in all its blocks, replace the
// document's mappings only when every one is accepted (its trigger and its first crosspoint) and no two of them overlap
// as the Special Route Mapping list's OK would refuse them (model::FindRouteMappingOverlap), unless both are the
// document's own. Otherwise the document keeps its mappings as they are, and the log names each refused line and says
// that the file's mappings were not imported. A further crosspoint line that is refused is dropped alone. A mapping
// line that gives back one of the document's mappings whole (every field and its first crosspoint) is that mapping,
// whatever it holds: only a trigger start or first crosspoint on a row the file's tables take away refuses it. A
// trigger end past the table is taken when the document holds a mapping of that level and those trigger starts with
// that end; given back as written, a mapping's description stays as the document holds it. A refused source or
// destination line keeps the document's record it stood for (of its name, else at its row) at its row.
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
