/*
 * Builds the shared list window for a mapping list: column heads, a row list, a count line,
 * New/Edit/Copy/Delete buttons and OK/Cancel. Each button becomes a call on MappingList followed
 * by a full refill of the rows. Subclasses supply EditEntry and CopyRow. Each action that reaches
 * the list ends in FillList with the row the list call returned, so the rows and the count mirror
 * MappingList after the step. The rows stay empty until LoadList opens the list.
 */
#include "editors/ui/MappingListWindow.h"

#include "editors/MappingList.h"
#include "editors/ui/MappingControls.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

using namespace mapping_controls;

MappingListWindow::MappingListWindow(CDaventorDoc& doc, MappingList& list, const Look& look, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_list(list)
{
    FitToScreen(this);
    setObjectName(look.objectName);
    setWindowTitle(look.title);
    auto* top = new QVBoxLayout(this);
    top->addWidget(ColumnHeads(this, look.tabStops, HeadLabels(look.heads)));
    // The row list gets the same tab stops as the column heads above it.
    m_rows = RowList(this, "mappingList", false, look.tabStops);
    top->addWidget(m_rows, 1);
    m_countRow = new QHBoxLayout;
    m_count = fw::MakeLabel(this, "countLabel", QStringLiteral("0"));
    m_countRow->addWidget(m_count);
    m_countRow->addWidget(new QLabel(look.countCaption, this));
    m_countRow->addStretch();
    top->addLayout(m_countRow);
    auto* buttons = new QHBoxLayout;
    auto* add = fw::MakePlainButton(this, "newButton", QStringLiteral("&New"));
    auto* edit = fw::MakePlainButton(this, "editButton", QStringLiteral("&Edit"));
    auto* copy = fw::MakePlainButton(this, "copyButton", QStringLiteral("&Copy"));
    auto* remove = fw::MakePlainButton(this, "deleteButton", QStringLiteral("&Delete"));
    auto* exportButton = fw::MakePlainButton(this, "exportButton", QStringLiteral("Export"));
    exportButton->hide();
    for (QPushButton* b : {add, edit, copy, remove, exportButton})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->addLayout(fw::OkCancelRow(this));

    connect(add, &QPushButton::clicked, this, &MappingListWindow::OnNew);
    connect(edit, &QPushButton::clicked, this, &MappingListWindow::OnEdit);
    // A double click on a row runs the same path as the Edit button, acting on the current row.
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &MappingListWindow::OnEdit);
    connect(copy, &QPushButton::clicked, this, &MappingListWindow::OnCopy);
    connect(remove, &QPushButton::clicked, this, &MappingListWindow::OnDelete);
}

void MappingListWindow::LoadList()
{
    // Opens the list before any row is read; FillList(-1) then shows every row with none selected.
    m_list.Open();
    FillList(-1);
}

void MappingListWindow::FillList(int select)
{
    m_rows->clear();
    for (int r = 0; r < m_list.RowCount(); ++r)
        m_rows->addItem(fw::ToQString(m_list.RowText(r)));
    // A select of -1 leaves no row current, as after LoadList.
    m_rows->setCurrentRow(select);
    SetWindowTextIfChanged(m_count, QString::number(m_list.RowCount()));
}

void MappingListWindow::OnNew()
{
    auto entry = std::make_unique<CXpt>();
    bool changed = false;
    // A cancelled edit returns here and the unique_ptr frees the new entry, so nothing reaches the
    // list.
    if (!EditEntry(*entry, changed)) return;
    const int row = m_list.AddNew(std::move(entry));
    // When AddNew gives a negative row, the selection goes back to the row that was current before
    // the refill; the argument is read before FillList clears the rows.
    FillList(row >= 0 ? row : m_rows->currentRow());
}

void MappingListWindow::OnEdit()
{
    const int row = m_rows->currentRow();
    CXpt* entry = m_list.RowEntry(row);
    if (!entry) return;
    bool changed = false;
    if (!EditEntry(*entry, changed)) return;
    // Edited receives whether OK changed the entry and returns the row to select after the refill.
    FillList(m_list.Edited(row, changed));
}

void MappingListWindow::OnCopy()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    const int added = CopyRow(row);
    // If CopyRow gives -1, the source row stays selected.
    FillList(added >= 0 ? added : row);
}

void MappingListWindow::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // Delete returns the row to select once the row is gone.
    FillList(m_list.Delete(row));
}

} // namespace editors
