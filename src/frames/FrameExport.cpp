/*
 * Builds a Tosk export file for one frame and saves it where the user chooses. Export asks for the
 * file first. It then makes a root object named "Configsettings()" carrying the program version
 * and, when set, the system name, and hands the root and a text buffer to a family writer. Only
 * then does it write the root into the buffer and save. The three public entry points differ only
 * in the default file name, the writer, the failure text and whether the name table is added. The
 * Kry export is the only one that adds it.
 */
#include "frames/FrameExport.h"

#include "compile/tosk/NameTableExport.h"
#include "compile/tosk/ToskExportFile.h"
#include "families/KryTosk.h"
#include "families/OmbFcTosk.h"
#include "families/VelFcTosk.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace compile;
using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

void Say(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::None);
}

void Export(CDaventorDoc& doc, CFrame& frame, const std::string& version, const char* defaultName,
            FrameToskWriter writer, const char* failure, bool withNames)
{
    // The file is chosen before anything is built. A cancelled choice returns here with nothing
    // written and no message.
    const auto chosen = ChooseToskExportFile(doc, defaultName, "Tosk Files (*.tosk)|*.tosk||");
    if (!chosen) return;

    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", version);
    if (!doc.m_systemName.empty()) root.AddTextAttribute("systemName", doc.m_systemName);
    CToskTextBuffer buffer;
    // A null writer counts as a failure. On any failure the caller's text is shown and nothing is
    // saved.
    if (!writer || !writer(&root, &buffer, &frame)) {
        Say(failure);
        return;
    }
    // The name table goes into the same root and buffer as the frame's own tree.
    if (withNames && !CNameTableExport(&doc).WriteTosk(&root, &buffer)) {
        Say("Error creating export name table");
        return;
    }
    // The root is written into the buffer only after the writer and the name-table step have both
    // succeeded.
    root.Write(buffer, 0);

    SaveToskExport(doc, buffer, *chosen);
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

} // namespace frames
