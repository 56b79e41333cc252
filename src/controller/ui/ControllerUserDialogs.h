#pragma once
// Entry points of the controller's user, tally, UMD, destination group, engineering and scheduler windows.

#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CDestination;
} // namespace model
class QWidget;
namespace controller {
struct UmdTallyDefinition;
}

namespace controller {

// "Users": the controller's user groups; OK replaces the document's users.
void RunControllerUsers(model::CDaventorDoc& doc, QWidget* parent);

// "User Status": which user made each route on the running controller (connects from the profile).
void RunLiveUserStatus(model::CDaventorDoc& doc, QWidget* parent);

// "Engineering Settings": asks whether the controller is off-air, then the engineering window (connects from the
// profile).
void RunEngineeringSettings(model::CDaventorDoc& doc, QWidget* parent);

// "Scheduler": the document's timed events and the running controller's scheduler (connects from the profile);
// OK replaces the document's events.
void RunScheduler(model::CDaventorDoc& doc, QWidget* parent);

// "Destination Groups" over the destination editor's working rows (in their current order); OK writes the group
// links of those rows. The sources are the document's. Returns true on OK.
bool RunDestinationGroups(model::CDaventorDoc& doc, const std::vector<model::CDestination*>& destinations,
                          QWidget* parent);

// "Tallies": the two tally definitions of one UMD display (rightDisplay: lights in bits 2 and 3). Returns true
// on OK.
bool RunTallies(model::CDaventorDoc& doc, UmdTallyDefinition& a, UmdTallyDefinition& b, bool rightDisplay,
                QWidget* parent);

} // namespace controller
