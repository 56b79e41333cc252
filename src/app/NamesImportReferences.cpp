/*
 * Collects the reference holders that a names import must keep on their rows, by asking each
 * subsystem's collector in turn and appending its list. Every collector gets the same document,
 * change and apply flag. The plain names import covers panels, destination groups, special
 * interfaces and the controller's tables. The salvo variant covers only the panel and
 * parallel-interface salvo keys.
 */
#include "app/NamesImportReferences.h"

#include "controller/ControllerReferences.h"
#include "controller/DestinationGroups.h"
#include "frames/InterfaceReferences.h"
#include "frames/InterfaceSalvoReferences.h"
#include "panels/PanelReferences.h"
#include "panels/PanelSalvoReferences.h"

using namespace model;

namespace app {

ReferenceHolders NamesImportReferences(CDaventorDoc& doc, const TableChange& change, bool apply)
{
    ReferenceHolders holders = panels::PanelReferences(doc, change, false, apply);
    // The braced list calls its collectors left to right before the loop starts. The result is
    // therefore ordered panels, group links, interfaces, then tie-lines, crosspoint mappings and
    // controller rows. Each list is taken by value and appended.
    for (ReferenceHolders more :
         {controller::GroupLinkReferences(doc, change, apply), frames::InterfaceReferences(doc, change, false, apply)})
        holders.insert(holders.end(), more.begin(), more.end());
    // What the document keeps for the controller keeps its numbers too; nothing of it is left past a table.
    for (ReferenceHolders more :
         {TieLineReferences(doc, change, false, apply), CrosspointMappingReferences(doc, change, false, apply),
          controller::ControllerRowReferences(doc, change, false, apply)})
        holders.insert(holders.end(), more.begin(), more.end());
    return holders;
}

ReferenceHolders NamesImportSalvoReferences(CDaventorDoc& doc, const TableChange& change, bool apply)
{
    // Panel salvo holders come first, followed by the interface ones.
    ReferenceHolders holders = panels::PanelSalvoReferences(doc, change, false, apply);
    const ReferenceHolders more = frames::InterfaceSalvoReferences(doc, change, false, apply);
    holders.insert(holders.end(), more.begin(), more.end());
    return holders;
}

} // namespace app
