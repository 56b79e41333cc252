#pragma once
// Data recovery: the setup files of a folder read back from the system controller become a new document.
//
// The files are those the setup writer produces (server, router, schedule and panel files). What they carry comes
// back: levels, frames (named through the device catalogue), sources, destinations, controller ports, salvos,
// trigger salvos, route barring, scheduler events, tie-lines, panels and the special interfaces of their panel
// files. Much of a configuration is not in them (second names, descriptions, users, route mappings...).
//
// Everything is read into a document of its own: the open document is never touched, so a file that fails
// half-way cannot leave it half-emptied. Only plain files listed in the folder are read; no name taken from a
// file is ever used as a path. Numbers from the files that index or size a table are bounded by it.

#include <memory>
#include <string>

namespace model {
class CDaventorDoc;
}

namespace controller {

// Asks the user first ("Upload configuration is for data recovery purposes only..."), then reads the setup
// files of `folder` into a new generation-8 document, marked modified and untitled. Null when nothing was made,
// with `error` saying why ("Aborted" when the user declined). The caller puts the document in place.
std::unique_ptr<model::CDaventorDoc> ImportUploadedSetup(const std::string& folder, std::string& error);

// One panel file of an upload ("Panel%02X.ini") into `doc`: a control panel, or the special interface the file
// describes. 1 when it was read as a control panel of a known family, 0 otherwise.
int ImportPanelFile(model::CDaventorDoc& doc, const std::string& path, int address);

} // namespace controller
