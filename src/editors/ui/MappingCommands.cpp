/*
 * Opens each mapping editor as a modal dialog over the given document. The four data-table
 * commands are fixed positions passed to RunDataTable, which checks the position against the
 * document's table list before opening anything.
 */
#include "editors/ui/MappingCommands.h"

#include "editors/ui/DataMap.h"
#include "editors/ui/RouteMappingWin.h"
#include "editors/ui/XptDlg.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

void RunRouteMapping(CDaventorDoc& doc, QWidget* parent)
{
    CRouteMappingWin dialog(doc, parent);
    dialog.exec();
}

void RunXptMapping(CDaventorDoc& doc, QWidget* parent)
{
    CXptDlg dialog(doc, parent);
    dialog.exec();
}

bool RunDataTable(CDaventorDoc& doc, QWidget* parent, int position)
{
    // A document opened from a file without the route mapping table holds only three.
    if (position < 0 || static_cast<size_t>(position) >= doc.DataTables().size()) {
        // Any position outside the list, including a negative one, shows the message and opens no
        // dialog.
        fw::MessageBox(kNoDataTableMessage, fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    CDataMap dialog(doc, *doc.DataTables()[static_cast<size_t>(position)], position, parent);
    dialog.exec();
    return true;
}

void RunDataTable0(CDaventorDoc& doc, QWidget* parent)
{
    // The wrappers ignore RunDataTable's result.
    RunDataTable(doc, parent, 0);
}
void RunDataTable1(CDaventorDoc& doc, QWidget* parent)
{
    RunDataTable(doc, parent, 1);
}
void RunDataTable2(CDaventorDoc& doc, QWidget* parent)
{
    RunDataTable(doc, parent, 2);
}
void RunDataTable3(CDaventorDoc& doc, QWidget* parent)
{
    RunDataTable(doc, parent, 3);
}

} // namespace editors
