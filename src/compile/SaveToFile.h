#pragma once
// The save-to-file commands (image file, assembler listing, setup text) share one way of choosing their file:
// the document's title without its extension is proposed, and the first folder a file was written to is
// remembered under "File Paths" for the next time.

#include <filesystem>
#include <optional>
#include <string>

namespace model {
class CDaventorDoc;
}

namespace compile {

struct SaveToFileRequest
{
    std::string folderKey; // the "File Paths" key that remembers the folder
    std::string extension; // without the dot
    std::string filter;    // "Name (*.ext)|*.ext||"
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::filesystem::path> ChooseSaveToFilePath(const model::CDaventorDoc& doc,
                                                          const SaveToFileRequest& request);

// Called once the chosen file could be opened: remembers its folder while none is remembered yet.
void RememberSaveToFileFolder(const SaveToFileRequest& request, const std::filesystem::path& path);

} // namespace compile
