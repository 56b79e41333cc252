/*
 * Answers a record's questions about the document it streams with, reaching it only through the
 * archive context's owner; with no document attached each answer falls back to the archive's
 * version, false or -1.
 */
#include "model/RecordContext.h"

#include "model/DaventorDoc.h"

using namespace fw;

namespace model::records {

int EPanelVersion(const fw::Archive& ar)
{
    // The override applies only while loading; storing always uses the archive's own format
    // version.
    if (ar.IsLoading())
        if (const CDaventorDoc* doc = Document(ar); doc && doc->GetLoadVersionOverride() != -1)
            return doc->GetLoadVersionOverride();
    return ar.Context().formatVersion;
}

bool IsKryRetry(const fw::Archive& ar)
{
    const CDaventorDoc* doc = Document(ar);
    return ar.IsLoading() && doc && doc->GetIgnoreErrorVersion() == 34;
}

int DocumentSourceCount(const fw::Archive& ar)
{
    const CDaventorDoc* doc = Document(ar);
    return doc ? static_cast<int>(doc->Sources().size()) : -1;
}

int DocumentDestinationCount(const fw::Archive& ar)
{
    const CDaventorDoc* doc = Document(ar);
    return doc ? static_cast<int>(doc->Destinations().size()) : -1;
}

} // namespace model::records
