#pragma once
// The controller's server file: tie-lines, salvos, route mappings, control levels, source and destination
// definitions, physical inputs, route barring, ports and (for the names export) users.

#include "controller/SetupFileWriter.h"

#include <string>
#include <string_view>

namespace model {
class CDaventorDoc;
}

namespace controller {

// Writes the server file; with ports it also refills the document's port-name map (port name -> number of its
// "[Port%d]" section). True when the file was written and its stamp read back.
bool WriteServerIni(model::CDaventorDoc& doc, const std::string& path, const std::string& softwareVersion, bool users,
                    bool ports, const controller::setupfiles::StampSource& stamps = {});

// The level mask of the letters "V" (bit 0) and "A" to "G" (bits 1 to 7) at the cursor; reading stops at the
// separator (which is passed) or at any other character (which is not).
int ParseLevelLetters(std::string_view& cursor, char separator);
// "V", "A" ... "G" for the set bits 0 to 7, in bit order.
std::string LevelLetters(int mask);

} // namespace controller
