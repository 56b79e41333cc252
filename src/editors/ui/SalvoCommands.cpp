#include "editors/ui/SalvoCommands.h"

#include "editors/ui/SalvoDialogs.h"

namespace editors {

void RunSalvos(CDaventorDoc& doc, QWidget* parent)
{
    CSalvoDlg dialog(doc, parent);
    dialog.exec();
}

void RunRouteBarTable(CDaventorDoc& doc, QWidget* parent)
{
    CRouteBar dialog(doc, parent);
    dialog.exec();
}

} // namespace editors
