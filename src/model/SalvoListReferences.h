#pragma once
// What a change of the salvo list does to the references that name a salvo by its number in the list, and how they
// are kept sound. The change is a TableChange over the salvo list: to[old position] is the salvo's position after
// the change (-1 when it goes), newCount the list's length after it, and names, where the caller knows them, the
// salvos' names after it. The salvo list editor's changes renumber the references with their salvos (follow), also
// when salvos are only added at the end; the names import, whose SALVO block replaces the list, renumbers nothing
// (keep). The holders are counted for the one question of model/RowReferences, marked as holders of salvo numbers.
//
// The document's own references are here: the salvo to fire after a download and the scheduler's salvo events. The
// panels' salvo keys are counted by the panels folder, the parallel interfaces' salvo keys by the frames folder; the
// names import reaches those through a ReferenceCounter its command hands down. With apply, a reference whose salvo is
// gone (or, keeping numbers, whose place the new list no longer has) is dropped: an event goes, the salvo to fire is
// switched off. Of a number that named no salvo before the change, 0 stays as it is; one past the list keeps its
// number for the salvo to fire (the salvo list only warns of one) and moves past the grown list's end for an event, so
// that the event names none.

#include "model/RowReferences.h"

#include <string>

namespace model {

class CDaventorDoc;

// How the question names a salvo of the document's list: its name, or "Salvo 3" without one or past the list.
std::string SalvoLabel(const CDaventorDoc& doc, int position);

ReferenceHolders ScheduleSalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);
ReferenceHolders SalvoToFireReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply);

} // namespace model
