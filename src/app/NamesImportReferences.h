#pragma once
// What the names import does not replace and the folders above it keep: the panels' keys, the destination groups,
// the special interfaces' rows and what the document keeps for the controller (tie-lines, crosspoint mappings, the
// users' bars, the scheduler's events, the ports' settings lines). The import's command hands this counter down; the
// rows keep their numbers through the import, and the question names those that would change meaning or whose row the
// import takes away.

#include "model/RowReferences.h"

namespace app {

model::ReferenceHolders NamesImportReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool apply);

// The same for a change of the salvo list (a SALVO block replaces it): the panels' and the parallel interfaces' salvo
// keys keep their numbers.
model::ReferenceHolders NamesImportSalvoReferences(model::CDaventorDoc& doc, const model::TableChange& change,
                                                   bool apply);

} // namespace app
