#include "editors/ui/XptDlg.h"

#include "editors/ui/MappingControls.h"
#include "editors/ui/XptEdit.h"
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

CXptDlg::CXptDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_list(doc)
{
    FitToScreen(this);
    setObjectName("xptMappingDialog");
    setWindowTitle(QStringLiteral("Special Crosspoint Mapping"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(ColumnHeads(this, {50, 100}, HeadLabels({"Level", "Destination", "Source"})));
    m_rows = RowList(this, "mappingList", false, {50, 100});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    m_count = fw::MakeLabel(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Crosspoints"), this));
    countRow->addStretch();
    m_incSource = fw::MakeCheck(this, "sourceCheck", QStringLiteral("Source"));
    m_incSource->setChecked(true);
    m_incInput = fw::MakeCheck(this, "inputCheck", QStringLiteral("Input"));
    m_incInput->setChecked(true);
    m_incDestination = fw::MakeCheck(this, "destinationCheck", QStringLiteral("Destination"));
    m_incOutput = fw::MakeCheck(this, "outputCheck", QStringLiteral("Output"));
    for (QCheckBox* c : {m_incSource, m_incInput, m_incDestination, m_incOutput})
        countRow->addWidget(c);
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

    connect(add, &QPushButton::clicked, this, &CXptDlg::OnNew);
    connect(edit, &QPushButton::clicked, this, &CXptDlg::OnEdit);
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &CXptDlg::OnEdit);
    connect(copy, &QPushButton::clicked, this, &CXptDlg::OnCopy);
    connect(remove, &QPushButton::clicked, this, &CXptDlg::OnDelete);

    m_list.Open();
    FillList(-1);
}

void CXptDlg::FillList(int select)
{
    m_rows->clear();
    for (int r = 0; r < m_list.RowCount(); ++r)
        m_rows->addItem(fw::ToQString(m_list.RowText(r)));
    m_rows->setCurrentRow(select);
    SetWindowTextIfChanged(m_count, QString::number(m_list.RowCount()));
}

void CXptDlg::OnNew()
{
    auto entry = std::make_unique<CXpt>();
    CXptEdit dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = m_list.AddNew(std::move(entry));
    FillList(row >= 0 ? row : m_rows->currentRow());
}

void CXptDlg::OnEdit()
{
    const int row = m_rows->currentRow();
    CXpt* entry = m_list.RowEntry(row);
    if (!entry) return;
    CXptEdit dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillList(m_list.Edited(row, dialog.Changed()));
}

void CXptDlg::OnCopy()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    XptMappingList::CopySteps steps;
    steps.source = m_incSource->isChecked();
    steps.input = m_incInput->isChecked();
    steps.destination = m_incDestination->isChecked();
    steps.output = m_incOutput->isChecked();
    const int added = m_list.Copy(row, steps);
    FillList(added >= 0 ? added : row);
}

void CXptDlg::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    FillList(m_list.Delete(row));
}

void CXptDlg::accept()
{
    m_list.Commit();
    QDialog::accept();
}

} // namespace editors
