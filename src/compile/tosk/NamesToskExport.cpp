#include "compile/tosk/NamesToskExport.h"

#include <filesystem>
#include <system_error>

#include "compile/tosk/NameTableExport.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

bool BuildNamesToskText(const CDaventorDoc& doc, CToskTextBuffer& buffer)
{
    CToskObject root;
    root.SetName("ConfigNametable()");
    if (!CNameTableExport(&doc).WriteTosk(&root, &buffer)) return false;
    root.Write(buffer, 0);
    return true;
}

void ExportNamesToTosk(CDaventorDoc& doc)
{
    fw::FileRequest request;
    request.save = true;
    // The extension the filter shows, so that a name typed without one is found by the filter again.
    request.defaultExtension = "tosk";
    request.initialName = "Nametable";
    request.filter = "TOSK Nametable (*.tosk)|*.tosk||";
    request.overwritePrompt = true;
    request.initialFolder = fw::Profile::Default().GetString("File Paths", "Exported File", "");
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;

    CToskTextBuffer buffer;
    if (!BuildNamesToskText(doc, buffer)) {
        fw::MessageBox("Error creating export name table");
        return;
    }
    const std::filesystem::path path(*chosen);
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        fw::MessageBox("Failed to open export file");
        return;
    }
    if (doc.GetHost()) doc.GetHost()->BeginWaitCursor();
    const bool written = buffer.WriteToFile(&file) && file.Close();
    if (doc.GetHost()) doc.GetHost()->EndWaitCursor();
    if (!written) {
        file.Close();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        fw::MessageBox("Save failed!");
    }
}
