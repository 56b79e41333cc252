/*
 * Runs the tie-line editor as a modal dialog and marks the document modified only when it closes
 * with OK.
 */
#include "editors/ui/TieLineCommands.h"

#include "editors/ui/TieLineDlg.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;

namespace editors {

void RunTieLineEditor(CDaventorDoc& doc, QWidget* parent)
{
    CTieLineDlg dialog(doc, parent);
    if (dialog.exec() == QDialog::Accepted) doc.SetModifiedFlag();
}

} // namespace editors
