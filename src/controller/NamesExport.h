#pragma once
// The names and users of the document for the sibling control program, in its server settings file.

class CDaventorDoc;

namespace controller {

// Asks where to write "Pellorn.ini" (the profile's "File Paths"/"INI File" folder first) and writes the server
// file there with the user definitions and without the port sections. Cancel writes nothing; a file that cannot
// be written has been reported to the user.
void ExportNamesToHalvicon(CDaventorDoc& doc);

} // namespace controller
