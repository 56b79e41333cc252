/*
 * Each entry point builds its dialog on the stack over the given document and parent, runs it
 * modally and ignores exec's result.
 */
#include "editors/ui/SalvoCommands.h"

#include "editors/ui/SalvoDialogs.h"

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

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
