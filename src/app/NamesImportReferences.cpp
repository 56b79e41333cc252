#include "app/NamesImportReferences.h"

#include "controller/DestinationGroups.h"
#include "frames/InterfaceReferences.h"
#include "panels/PanelReferences.h"

using namespace model;

namespace app {

ReferenceHolders NamesImportReferences(CDaventorDoc& doc, const TableChange& change, bool apply)
{
    ReferenceHolders holders = panels::PanelReferences(doc, change, false, apply);
    for (ReferenceHolders more :
         {controller::GroupLinkReferences(doc, change, apply), frames::InterfaceReferences(doc, change, false, apply)})
        holders.insert(holders.end(), more.begin(), more.end());
    return holders;
}

} // namespace app
