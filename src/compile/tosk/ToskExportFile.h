#pragma once
// The file end of the Tosk exports: the save chooser in the exported-file folder and the write that leaves no
// half-written file behind.

#include <optional>
#include <string>

namespace model {
class CDaventorDoc;
}
namespace util {
class CToskTextBuffer;
}

namespace compile {

// Asks for a ".tosk" file to save, starting in the folder exports last went to (else the document's); nothing
// when cancelled.
std::optional<std::string> ChooseToskExportFile(const model::CDaventorDoc& doc, const std::string& initialName,
                                                const std::string& filter);

// Writes the text to the file under the document's wait cursor. A failure is told to the user, and a file
// that could not be written whole is removed.
void SaveToskExport(model::CDaventorDoc& doc, util::CToskTextBuffer& buffer, const std::string& path);

} // namespace compile
