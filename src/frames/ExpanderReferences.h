#pragma once
// The panel expanders' share of a change of the source or destination table: the source keys and the default
// destinations of the four panels an expander drives, counted for the question the table editors and the names import
// ask before the change, and kept sound when it is made.

#include "model/RowReferences.h"

namespace model {
class CDaventorDoc;
}

namespace frames {

// follow: the expanders are renumbered with the table (the editors' remap); otherwise they keep their numbers. With
// apply they are renumbered, or, keeping their numbers, the references past the changed table are dropped: a dropped
// key becomes "Not Used" (or the change's default source), a dropped default destination the change's default row.
model::ReferenceHolders ExpanderReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool follow,
                                           bool apply);

} // namespace frames
