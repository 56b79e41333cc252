#include "frames/FrameExport.h"

#include "compile/tosk/NameTableExport.h"
#include "families/KryTosk.h"
#include "families/OmbFcTosk.h"
#include "families/VelFcTosk.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <filesystem>
#include <system_error>

namespace {

void Say(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::None);
}

void Export(CDaventorDoc& doc, CFrame& frame, const std::string& version, const char* defaultName,
            FrameToskWriter writer, const char* failure, bool withNames)
{
    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = "tosk";
    request.initialName = defaultName;
    request.filter = "Tosk Files (*.tosk)|*.tosk||";
    request.overwritePrompt = true;
    request.initialFolder = fw::Profile::Default().GetString("File Paths", "Exported File", "");
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;

    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", version);
    if (!doc.m_systemName.empty()) root.AddTextAttribute("systemName", doc.m_systemName);
    CToskTextBuffer buffer;
    if (!writer || !writer(&root, &buffer, &frame)) {
        Say(failure);
        return;
    }
    if (withNames && !CNameTableExport(&doc).WriteTosk(&root, &buffer)) {
        Say("Error creating export name table");
        return;
    }
    root.Write(buffer, 0);

    const std::filesystem::path path = std::filesystem::path(*chosen);
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        Say("Failed to open export file");
        return;
    }
    if (doc.GetHost()) doc.GetHost()->BeginWaitCursor();
    const bool written = buffer.WriteToFile(&file) && file.Close();
    if (doc.GetHost()) doc.GetHost()->EndWaitCursor();
    if (!written) {
        // A half-written file is not left behind as if it were an export.
        file.Close();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        Say("Save failed!");
    }
}
} // namespace

void ExportKryFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion)
{
    Export(doc, frame, programVersion, "FrameConfig", &BuildKryRouterTosk, "Error creating export name table", true);
}

void ExportVeltoFcFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion)
{
    Export(doc, frame, programVersion, "VeltoConfig", &WriteVelFcTosk, "Error generating VELTOFC TOSK", false);
}

void ExportOmbFcFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion)
{
    Export(doc, frame, programVersion, "OmbConfig", &WriteOmbFcSystemTosk, "Error generating OMB TOSK", false);
}
