#include "controller/NamesExport.h"

#include "controller/ServerFile.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

void ExportNamesToHalvicon(CDaventorDoc& doc, const setupfiles::StampSource& stamps)
{
    fw::FileRequest request;
    request.save = true;
    request.initialName = "Pellorn.ini";
    request.defaultExtension = "ini";
    request.filter = "Initialisation Files (*.ini)|*.ini||";
    request.overwritePrompt = true;
    request.initialFolder = fw::StartFolder(
        fw::Profile::Default().GetString("File Paths", "INI File", "C:\\Helmor\\Halvicon"), doc.GetPathName());
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;
    // Names and users only: the control program has no use for the controller's ports, and "1.00" keeps the
    // destination lines free of the numbers later controller versions read.
    WriteServerIni(doc, *chosen, "1.00", true, false, stamps);
}

} // namespace controller
