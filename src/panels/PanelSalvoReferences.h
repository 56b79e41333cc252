#pragma once
// The panels' share of a change of the salvo list (model/SalvoListReferences): the salvo keys of every panel of the
// document and of each frame's keyed local panel (the classic models' keys of the salvo class, the E-series "System
// Salvo" keys), counted for the question the salvo list and the names import ask before the change, and kept sound
// when it is made.

#include "model/RowReferences.h"

namespace model {
class CDaventorDoc;
}

namespace panels {

// follow: the keys are renumbered with their salvos (the salvo list); otherwise they keep their numbers (the names
// import). With apply a key whose salvo is gone, or whose place the changed list no longer has when numbers are kept,
// is cleared rather than left to fire whichever salvo comes to stand there; a key past the list before the change
// keeps its number, to fire the salvo the list comes to hold there. A panel that loses none keeps its keys as they are.
model::ReferenceHolders PanelSalvoReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool follow,
                                             bool apply);

} // namespace panels
