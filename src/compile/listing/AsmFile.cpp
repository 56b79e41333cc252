#include "compile/listing/AsmListing.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"

#include <filesystem>
#include <string>

namespace {

constexpr const char* kFolderSection = "File Paths";
constexpr const char* kFolderKey = "Save ASM File";

} // namespace

bool SaveAsmFileCommand(CDaventorDoc& doc)
{
    fw::Profile& profile = fw::Profile::Default();
    const std::string folder = profile.GetString(kFolderSection, kFolderKey, "");

    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = "asm";
    request.filter = "Helmor Files (*.asm)|*.asm||";
    request.overwritePrompt = true;
    request.initialFolder = folder;
    const std::string& title = doc.GetTitle();
    const size_t dot = title.rfind('.');
    request.initialName = dot == std::string::npos ? title : title.substr(0, dot);

    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return false;
    const std::filesystem::path path(*chosen);
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        fw::MessageBox("Failed to open asm file", fw::Buttons::Ok);
        return false;
    }
    // Only the first folder used is remembered.
    if (folder.empty()) profile.WriteString(kFolderSection, kFolderKey, path.parent_path().string());

    bool written = WriteAsmFile(doc, file);
    if (!file.Close() && written) {
        fw::MessageBox("Failed to write asm file " + fw::PathText(path), fw::Buttons::Ok, fw::Icon::Error);
        written = false;
    }
    return written;
}
