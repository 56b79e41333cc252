#pragma once
// The names and users of the document for the sibling control program, in its server settings file.

#include "controller/SetupFileWriter.h"

namespace model {
class CDaventorDoc;
}

namespace controller {

// Asks where to write "Pellorn.ini" (the profile's "File Paths"/"INI File" folder first) and writes the server
// file there with the user definitions and without the port sections. Cancel writes nothing; a file that cannot
// be written has been reported to the user. The file carries the stamp of `stamps` (empty: the local clock).
void ExportNamesToHalvicon(model::CDaventorDoc& doc, const setupfiles::StampSource& stamps = {});

} // namespace controller
