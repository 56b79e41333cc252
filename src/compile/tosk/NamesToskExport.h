#pragma once
// "Export Names to TOSK": the document's level, destination and source names, legends and numbers per level as
// one Tosk text file ("ConfigNametable()"), to a file the user chooses.

#include <string>

namespace model {
class CDaventorDoc;
}
namespace util {
class CToskTextBuffer;
}

namespace compile {

// The whole file text (marker line and tree); false when the name table could not be written.
bool BuildNamesToskText(const model::CDaventorDoc& doc, util::CToskTextBuffer& buffer);

// Asks for the file and writes it; every failure is told to the user. Nothing is said on success.
void ExportNamesToTosk(model::CDaventorDoc& doc);

} // namespace compile
