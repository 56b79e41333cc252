/*
 * Chooses the file for a save-to-file command through the file chooser, proposing the document's
 * title without its extension, and records the first folder written to under the request's "File
 * Paths" key.
 */
#include "compile/SaveToFile.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;

namespace compile {

namespace {
constexpr const char* kFolderSection = "File Paths";
}

std::optional<std::filesystem::path> ChooseSaveToFilePath(const CDaventorDoc& doc, const SaveToFileRequest& request)
{
    fw::FileRequest dialog;
    dialog.save = true;
    dialog.defaultExtension = request.extension;
    dialog.filter = request.filter;
    dialog.overwritePrompt = true;
    dialog.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString(kFolderSection, request.folderKey, ""), doc.GetPathName());
    const std::string& title = doc.GetTitle();
    // Cut at the last dot: "plant.dav" gives "plant", "a.b.c" gives "a.b"; a title without a dot
    // is kept whole.
    dialog.initialName = title.substr(0, title.rfind('.'));
    const auto chosen = fw::GetFileChooser().ChooseFile(dialog);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(*chosen);
}

void RememberSaveToFileFolder(const SaveToFileRequest& request, const std::filesystem::path& path)
{
    fw::Profile& profile = fw::Profile::Default();
    // Only the first folder used is remembered.
    if (profile.GetString(kFolderSection, request.folderKey, "").empty())
        profile.WriteString(kFolderSection, request.folderKey, path.parent_path().string());
}

} // namespace compile
