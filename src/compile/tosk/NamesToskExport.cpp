/*
 * Builds the name table as a Tosk tree rooted at a ConfigNametable() object and writes it out,
 * into a buffer or, once the user picks a file, to that file.
 */
#include "compile/tosk/NamesToskExport.h"

#include "compile/tosk/NameTableExport.h"
#include "compile/tosk/ToskExportFile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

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
    const auto chosen = ChooseToskExportFile(doc, "Nametable", "TOSK Nametable (*.tosk)|*.tosk||");
    // Cancelling the choice ends the export without a message.
    if (!chosen) return;

    CToskTextBuffer buffer;
    if (!BuildNamesToskText(doc, buffer)) {
        fw::MessageBox("Error creating export name table");
        return;
    }
    SaveToskExport(doc, buffer, *chosen);
}

} // namespace compile
