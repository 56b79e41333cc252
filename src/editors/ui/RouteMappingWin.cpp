#include "editors/ui/RouteMappingWin.h"

#include "editors/ui/MappingControls.h"
#include "editors/ui/SpecialRouteMap.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors {

using namespace mapping_controls;

CRouteMappingWin::CRouteMappingWin(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_list(doc)
{
    FitToScreen(this);
    setObjectName("routeMappingDialog");
    setWindowTitle(QStringLiteral("Special Route Mapping"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(ColumnHeads(this, {50, 100, 150, 200},
                               HeadLabels({"Levels", "Destination", "Dest End", "Source", "Srce End"})));
    m_rows = RowList(this, "mappingList", false, {50, 100, 150, 200});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    m_count = fw::MakeLabel(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Route(s)"), this));
    countRow->addStretch();
    m_incSource = fw::MakeCheck(this, "sourceCheck", QStringLiteral("Source"));
    m_incDestination = fw::MakeCheck(this, "destinationCheck", QStringLiteral("Destination"));
    countRow->addWidget(m_incSource);
    countRow->addWidget(m_incDestination);
    top->addLayout(countRow);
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

    connect(add, &QPushButton::clicked, this, &CRouteMappingWin::OnNew);
    connect(edit, &QPushButton::clicked, this, &CRouteMappingWin::OnEdit);
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &CRouteMappingWin::OnEdit);
    connect(copy, &QPushButton::clicked, this, &CRouteMappingWin::OnCopy);
    connect(remove, &QPushButton::clicked, this, &CRouteMappingWin::OnDelete);

    m_list.Open();
    FillList(-1);
}

void CRouteMappingWin::ShowCount()
{
    SetWindowTextIfChanged(m_count, QString::number(m_list.RowCount()));
}

void CRouteMappingWin::FillList(int select)
{
    m_rows->clear();
    for (int r = 0; r < m_list.RowCount(); ++r)
        m_rows->addItem(fw::ToQString(m_list.RowText(r)));
    m_rows->setCurrentRow(select);
    ShowCount();
}

void CRouteMappingWin::OnNew()
{
    auto entry = std::make_unique<CXpt>();
    CSpecialRouteMap dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = m_list.AddNew(std::move(entry));
    FillList(row >= 0 ? row : m_rows->currentRow());
}

void CRouteMappingWin::OnEdit()
{
    const int row = m_rows->currentRow();
    CXpt* entry = m_list.RowEntry(row);
    if (!entry) return;
    CSpecialRouteMap dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillList(m_list.Edited(row, dialog.Changed()));
}

void CRouteMappingWin::OnCopy()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    const int added = m_list.Copy(row, m_incSource->isChecked(), m_incDestination->isChecked());
    FillList(added >= 0 ? added : row);
}

void CRouteMappingWin::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    FillList(m_list.Delete(row));
}

void CRouteMappingWin::accept()
{
    if (m_list.Commit()) QDialog::accept();
}

} // namespace editors
