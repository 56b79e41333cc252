#pragma once
// The controller's share of a change of the source or destination table: the user groups' barring tables, the
// scheduler's route events and the rows named in the ports' settings lines. The document keeps them for the
// controller, so in the table editors they always follow their records; the names import keeps their numbers. What
// is lost goes as each holder's own rules would have it, and the question says so:
//   - a bar on a row that is gone is lifted;
//   - a route event whose destination or source is gone goes;
//   - a UMD display whose row is gone shows nothing, a tally whose main destination is gone goes, and a check list
//     leaves out a row that is gone;
//   - a refresh range covers only records it covered before: the run of them that stays together from its first
//     remaining one (through "Last Destination" when it ended there); with none left it takes the whole table.
// Each rewrite touches only the numbers it changes: every other byte of a settings line stays as stored.

#include "model/RowReferences.h"

#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

model::ReferenceHolders ControllerRowReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool follow,
                                                bool apply);

// The rows one port's settings lines name after the change (tag: the port's protocol). Lines that name no row of
// the changed table are returned as they are; the holders counted are added to `holders` under `port`.
std::vector<std::string> PortLinesAfter(const std::vector<std::string>& lines, const std::string& tag,
                                        const std::string& port, const model::CDaventorDoc& doc,
                                        const model::TableChange& change, bool follow,
                                        model::ReferenceHolders& holders);

} // namespace controller
