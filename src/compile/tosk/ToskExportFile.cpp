#include "compile/tosk/ToskExportFile.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "util/tosk/ToskTextBuffer.h"

#include <filesystem>
#include <system_error>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

std::optional<std::string> ChooseToskExportFile(const CDaventorDoc& doc, const std::string& initialName,
                                                const std::string& filter)
{
    fw::FileRequest request;
    request.save = true;
    // The extension the filter shows, so that a name typed without one is found by the filter again.
    request.defaultExtension = "tosk";
    request.initialName = initialName;
    request.filter = filter;
    request.overwritePrompt = true;
    request.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString("File Paths", "Exported File", ""), doc.GetPathName());
    return fw::GetFileChooser().ChooseFile(request);
}

void SaveToskExport(CDaventorDoc& doc, CToskTextBuffer& buffer, const std::string& path)
{
    const std::filesystem::path filePath(path);
    fw::TextFileWriter file;
    if (!file.Open(filePath)) {
        fw::MessageBox("Failed to open export file");
        return;
    }
    if (doc.GetHost()) doc.GetHost()->BeginWaitCursor();
    const bool written = buffer.WriteToFile(&file) && file.Close();
    if (doc.GetHost()) doc.GetHost()->EndWaitCursor();
    if (!written) {
        // A half-written file is not left behind as if it were an export.
        file.Close();
        std::error_code ec;
        std::filesystem::remove(filePath, ec);
        fw::MessageBox("Save failed!");
    }
}

} // namespace compile
