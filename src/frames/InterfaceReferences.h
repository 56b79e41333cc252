#pragma once
// The special interfaces' share of a change of the source or destination table: the default destinations and the
// source and destination keys of every parallel interface, the tallies of every tally router, the keys and panel
// destinations of every Cossel expander, and the references of the interfaces kept as panel records (a Tremmet
// status display's windows, a serial panel interface's default destinations, their joysticks), counted for the
// question the table editors and the names import ask before the change, and kept sound when it is made.

#include "model/RowReferences.h"

namespace model {
class CDaventorDoc;
}

namespace frames {

// follow: the interfaces are renumbered with the table (the editors' remap); otherwise they keep their numbers. With
// apply they are renumbered, or, keeping their numbers, the references whose row the change takes away are dropped;
// either way a dropped reference takes the change's default row, as the interfaces' own renumbering gives a row that
// is gone (an expander's key, by the drop settings, is "Not Used" instead). A value that named no row before the
// change (a pin or default destination on "-0-", a tally or expander key of 0, a number past the table) is left as
// it is and not counted; an interface that keeps its numbers and loses none is left exactly as it is. A panel record
// follows the panels' rule (panels::PanelRecordReferences).
model::ReferenceHolders InterfaceReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool follow,
                                            bool apply);

} // namespace frames
