/*
 * Asks the user for a save path, opens the file there, remembers the folder once the open
 * succeeds, and writes the whole assembler listing through WriteAsmFile.
 */
#include "compile/SaveToFile.h"
#include "compile/listing/AsmListing.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"

#include <filesystem>
#include <string>

using namespace fw;
using namespace model;

namespace compile {

namespace {

constexpr const char* kFolderKey = "Save ASM File";

} // namespace

// Returns true only when a path was chosen, the file opened, the listing was written and the file
// closed. A cancelled dialog returns false with no message.
bool SaveAsmFileCommand(CDaventorDoc& doc, const PanelToskWriters& writers)
{
    const SaveToFileRequest kind{kFolderKey, "asm", "Helmor Files (*.asm)|*.asm||"};
    const auto chosen = ChooseSaveToFilePath(doc, kind);
    if (!chosen) return false;
    const std::filesystem::path& path = *chosen;
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        fw::MessageBox("Failed to open asm file", fw::Buttons::Ok);
        return false;
    }
    // This runs only after a successful open, so a folder that could not be written to is not
    // remembered for the next save.
    RememberSaveToFileFolder(kind, path);

    bool written = WriteAsmFile(doc, file, writers);
    // Close is called even when writing failed. The close-failure message is shown only when
    // writing had succeeded, so a failed write does not also get this message.
    if (!file.Close() && written) {
        fw::MessageBox("Failed to write asm file " + fw::PathText(path), fw::Buttons::Ok, fw::Icon::Error);
        written = false;
    }
    return written;
}

} // namespace compile
