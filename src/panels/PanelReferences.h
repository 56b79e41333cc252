#pragma once
// The panels' share of a change of the source or destination table: the keys, step ranges, sub-panel default
// destinations and preview bus of every panel of the document (and its joystick when it routes; of an E-series
// panel its joysticks and display windows) and of each frame's keyed local panel (BrenikA, Ivrel; a frame holds
// no E-series local panel) that name a row, counted kind by kind for the question the table editors and the names
// import ask before the change, and kept sound when the change is made.

#include "model/RowReferences.h"

namespace model {
class CDaventorDoc;
}

namespace panels {

// panelsFollow: the panels, local panels included, are renumbered with the table (the editors' remap), so that
// each shows the same sources and destinations afterwards; otherwise they keep their numbers. With apply the
// panels are renumbered or left, and their references that are lost are dropped as the change says (a renumbered
// panel's other settings follow too).
model::ReferenceHolders PanelReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool panelsFollow,
                                        bool apply);

} // namespace panels
