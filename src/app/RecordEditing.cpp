/*
 * Runs a record's modal edit sheet inside the document's device-address bookkeeping. Before the
 * sheet opens, the record's addresses are released. If the sheet is cancelled they are claimed
 * back, so the document's claimed set ends as it began. When the frame sheet is accepted, its
 * pages do the claiming. For a special interface, this code claims the address it reads back after
 * the sheet closes. A record without a sheet is returned untouched with false.
 */
#include "app/RecordEditing.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

using namespace fw;
using namespace model;
using namespace util;

namespace app {

namespace {

bool HasSingleAddress(const CFrame& frame)
{
    return frame_type::IsExternalController(frame.m_typeCode);
}

} // namespace

bool EditFrameRecord(CDaventorDoc& doc, CFrame& frame, RecordSheets& sheets)
{
    if (!sheets.HasFrameSheet(frame, doc)) return false;

    // The copy is taken before anything is released. On cancel it restores every field the sheet's
    // pages may have changed.
    CFrame copy;
    copy.CopyFrom(frame);
    // The count is decided from the type before the sheet runs. Release and reclaim therefore
    // handle the same one or two addresses.
    const bool single = HasSingleAddress(frame);
    doc.ReleaseDeviceAddress(frame.m_linkAddress);
    if (!single) doc.ReleaseDeviceAddress(frame.m_secondLinkAddress);

    if (!sheets.EditFrame(frame, doc)) {
        // Pages store (and claim) only on OK, so the addresses chosen in a cancelled sheet were never taken.
        frame.CopyFrom(copy);
        doc.ClaimDeviceAddress(frame.m_linkAddress);
        if (!single) doc.ClaimDeviceAddress(frame.m_secondLinkAddress);
        return false;
    }

    // Both the old and the new first link address are marked, which marks the same address twice
    // when it did not change. The second link address is not marked here.
    doc.MarkAddressChanged(copy.m_linkAddress, 1);
    doc.SetModifiedFlag(true);
    doc.MarkAddressChanged(frame.m_linkAddress, 1);
    doc.RebuildLevelFrameRefs();
    return true;
}

int SpecialInterfaceAddress(const fw::Serializable& object)
{
    // The casts are tried in this order. An object that is none of the three yields -1, which the
    // editor then releases and reclaims like any other address.
    if (auto* panel = dynamic_cast<const CPanel*>(&object)) return panel->address;
    if (auto* port = dynamic_cast<const CParallelPort*>(&object)) return port->m_linkAddress;
    if (auto* frame = dynamic_cast<const CFrame*>(&object)) return frame->m_linkAddress;
    return -1;
}

bool EditSpecialInterfaceRecord(CDaventorDoc& doc, fw::Serializable& object, RecordSheets& sheets)
{
    if (!sheets.HasSpecialInterfaceSheet(object, doc)) return false;

    const int oldAddress = SpecialInterfaceAddress(object);
    doc.ReleaseDeviceAddress(oldAddress);
    if (!sheets.EditSpecialInterface(object, doc)) {
        doc.ClaimDeviceAddress(oldAddress);
        return false;
    }
    doc.SetModifiedFlag(true);
    // The address is read again after the sheet closes, so a changed address is the one that gets
    // claimed.
    doc.ClaimDeviceAddress(SpecialInterfaceAddress(object));
    return true;
}

} // namespace app
