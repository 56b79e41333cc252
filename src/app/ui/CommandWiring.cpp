#include "app/ui/CommandWiring.h"

#include "app/CommandTable.h"
#include "app/ui/MainFrame.h"
#include "compile/image/ImageFile.h"
#include "model/DaventorDoc.h"

void WireSubsystemCommands(CMainFrame& frame, CDaventorDoc& doc)
{
    // Output files.
    frame.SetHandler(cmd::SaveHex, [&doc] { SaveImageFileCommand(doc); });

    // Editors: after a dialog that changes the tables, call frame.RefreshView() so the form, its buttons and
    // the menu follow the document; CMainFrame::ChooseTemplate gives the small-screen choice of a dialog.
}
