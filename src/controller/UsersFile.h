#pragma once
// The controller's users file (groups, their bars, which group each user id belongs to) and schedule file.

#include "controller/SetupFileWriter.h"
#include "model/ControllerRecords.h"

#include <string>

namespace model {
class CDaventorDoc;
class CScheduleEvent;
} // namespace model

namespace controller {

// The users file of these users (the setup writer's copy of the document's, with the built-in ones brought up
// to date), or of the document's users as they are.
bool WriteUsersIni(const model::ScUserList& users, const std::string& folder,
                   const controller::setupfiles::StampSource& stamps = {});
bool WriteUsersIni(const model::CDaventorDoc& doc, const std::string& folder,
                   const controller::setupfiles::StampSource& stamps = {});
bool WriteScheduleIni(const model::CDaventorDoc& doc, const std::string& folder,
                      const controller::setupfiles::StampSource& stamps = {});

// "%02d:%02d:%02d:%02d" of the event's hours, minutes, seconds and frames.
std::string GetTimeText(const model::CScheduleEvent& event);
// "[SALVO%d]" or "[<letters><destination>,<source>]" (numbers from 1).
std::string GetActionText(const model::CScheduleEvent& event);

} // namespace controller
