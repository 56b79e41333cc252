#pragma once
// The special interfaces' share of a change of the salvo list (model/SalvoListReferences): the keys of the parallel
// interfaces' "16 Salvos" ports, counted for the question the salvo list and the names import ask before the change,
// and kept sound when it is made.

#include "model/RowReferences.h"

namespace model {
class CDaventorDoc;
}

namespace frames {

// follow: the keys are renumbered with their salvos (the salvo list); otherwise they keep their numbers (the names
// import). With apply a key whose salvo is gone, or whose place the changed list no longer has when numbers are kept,
// is left on no salvo, as the page leaves a key on "-0-"; a key that named no salvo before the change stays as it is.
model::ReferenceHolders InterfaceSalvoReferences(model::CDaventorDoc& doc, const model::TableChange& change,
                                                 bool follow, bool apply);

} // namespace frames
