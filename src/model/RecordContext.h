#pragma once
// What a record reads of the document it is streamed with: always through the archive's context, never a global.

#include "framework/Archive.h"

namespace model {
class CDaventorDoc;
}

namespace model::records {

inline CDaventorDoc* Document(const fw::Archive& ar)
{
    return static_cast<CDaventorDoc*>(ar.Context().owner);
}
// The version E-series blocks follow: the document's load override while loading, when one is set.
int EPanelVersion(const fw::Archive& ar);
// True while the document re-reads a version-34 file on its retry road (the Kry extension is skipped).
bool IsKryRetry(const fw::Archive& ar);
// Counts of the document's tables; -1 without a document.
int DocumentSourceCount(const fw::Archive& ar);
int DocumentDestinationCount(const fw::Archive& ar);

} // namespace model::records
