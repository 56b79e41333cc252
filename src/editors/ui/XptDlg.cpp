/*
 * Hosts the list window of crosspoint mappings. The base MappingListWindow is given an
 * XptMappingList, the window settings and the column heads, and it calls back into EditEntry to
 * edit one entry and CopyRow to copy a row. Four check boxes in the count row decide which parts
 * of a crosspoint a copy steps. accept commits the list before the dialog closes.
 */
#include "editors/ui/XptDlg.h"

#include "editors/ui/MappingControls.h"
#include "editors/ui/XptEdit.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

CXptDlg::CXptDlg(CDaventorDoc& doc, QWidget* parent)
    : MappingListWindow(doc, m_list,
                        {"xptMappingDialog",
                         QStringLiteral("Special Crosspoint Mapping"),
                         {50, 100},
                         {"Level", "Destination", "Source"},
                         QStringLiteral("Crosspoints")},
                        parent),
      m_list(doc)
{
    m_incSource = fw::MakeCheck(this, "sourceCheck", QStringLiteral("Source"));
    // Source and Input start checked, while Destination and Output start unchecked, so a copy
    // steps only source and input until the user changes these boxes.
    m_incSource->setChecked(true);
    m_incInput = fw::MakeCheck(this, "inputCheck", QStringLiteral("Input"));
    m_incInput->setChecked(true);
    m_incDestination = fw::MakeCheck(this, "destinationCheck", QStringLiteral("Destination"));
    m_incOutput = fw::MakeCheck(this, "outputCheck", QStringLiteral("Output"));
    for (QCheckBox* c : {m_incSource, m_incInput, m_incDestination, m_incOutput})
        CountRow()->addWidget(c);
    LoadList();
}

bool CXptDlg::EditEntry(CXpt& entry, bool& changed)
{
    CXptEdit dialog(m_doc, entry, this);
    // A cancelled edit returns false and leaves changed untouched; only an accepted dialog reports
    // its own change flag back to the caller.
    if (dialog.exec() != QDialog::Accepted) return false;
    changed = dialog.Changed();
    return true;
}

int CXptDlg::CopyRow(int row)
{
    // The boxes are read at the moment of each copy, so toggling them between copies changes what
    // the next Copy does; the row index Copy returns goes back to the base unchanged.
    XptMappingList::CopySteps steps;
    steps.source = m_incSource->isChecked();
    steps.input = m_incInput->isChecked();
    steps.destination = m_incDestination->isChecked();
    steps.output = m_incOutput->isChecked();
    return m_list.Copy(row, steps);
}

void CXptDlg::accept()
{
    // Commit runs before QDialog::accept so the list is written before acceptance is reported;
    // this override is not reached on reject.
    m_list.Commit();
    QDialog::accept();
}

} // namespace editors
