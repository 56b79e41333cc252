/*
 * Window that lists the document's special route mappings. It builds on MappingListWindow, which
 * receives the list object and a description of the dialog (object name, title, numbers, column
 * headings and a count label). The base calls back into EditEntry and CopyRow for its per-row
 * actions. Two checkboxes set which parts a copy increments, and accept closes the window only
 * once the list commits.
 */
#include "editors/ui/RouteMappingWin.h"

#include "editors/ui/MappingControls.h"
#include "editors/ui/RouteMappingEntryDlg.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace fw;
using namespace model;

namespace editors {

// Base classes are built before members, so m_list is not yet constructed when it is handed to
// MappingListWindow; nothing there may use it until this body runs.
CRouteMappingWin::CRouteMappingWin(CDaventorDoc& doc, QWidget* parent)
    : MappingListWindow(doc, m_list,
                        {"routeMappingDialog",
                         QStringLiteral("Special Route Mapping"),
                         {50, 100, 150, 200},
                         {"Levels", "Destination", "Dest End", "Source", "Srce End"},
                         QStringLiteral("Route(s)")},
                        parent),
      m_list(doc)
{
    m_incSource = fw::MakeCheck(this, "sourceCheck", QStringLiteral("Source"));
    m_incDestination = fw::MakeCheck(this, "destinationCheck", QStringLiteral("Destination"));
    // The checkboxes sit in the base's count row, and CopyRow reads them at each copy rather than
    // storing their state.
    CountRow()->addWidget(m_incSource);
    CountRow()->addWidget(m_incDestination);
    // Loaded last, once m_list and the checkboxes exist.
    LoadList();
}

bool CRouteMappingWin::EditEntry(CXpt& entry, bool& changed)
{
    CSpecialRouteMap dialog(m_doc, entry, this);
    // Returns false on cancel and leaves `changed` as it was; the flag is set only on acceptance.
    if (dialog.exec() != QDialog::Accepted) return false;
    changed = dialog.Changed();
    return true;
}

int CRouteMappingWin::CopyRow(int row)
{
    // Returns the index that the list's Copy reports for the row it added.
    return m_list.Copy(row, m_incSource->isChecked(), m_incDestination->isChecked());
}

void CRouteMappingWin::accept()
{
    // A refused commit keeps the window open.
    if (m_list.Commit()) QDialog::accept();
}

} // namespace editors
