/*
 * Dialog for one data table's bytes, built over a DataMapEditor it owns. The dialog mirrors the
 * editor into a list of rows, a one-based byte-number field and a value field. Each edit goes to
 * the editor first, and RebuildRowsFrom then repaints only the rows from the first one affected.
 * Add, Insert and Delete ask for a run through CNewByte, and AfterRun refreshes the byte count and
 * the Insert and Delete buttons whether or not that dialog was accepted. OK checks the
 * description's length before committing it through the editor.
 */
#include "editors/ui/DataMap.h"

#include "editors/ui/MappingControls.h"
#include "editors/ui/NewByte.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

using namespace mapping_controls;

CDataMap::CDataMap(CDaventorDoc& doc, CDataTable& table, int position, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_editor(std::make_unique<DataMapEditor>(doc, table, position))
{
    FitToScreen(this);
    setObjectName("dataMapDialog");
    setWindowTitle(fw::ToQString(m_editor->Title()));
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(DataMapEditor::kMaxDescription);
    m_byte = new CParsedEdit(this);
    m_byte->setObjectName("byteEdit");
    m_byte->SetMask(CParsedEdit::kDigits);
    m_byte->SetMaxLength(3);
    m_value = new CParsedEdit(this);
    m_value->setObjectName("valueEdit");
    m_value->SetMask(CParsedEdit::kDigits);
    m_value->SetMaxLength(3);
    form->addWidget(new QLabel(QStringLiteral("Table Description"), this), 0, 0);
    form->addWidget(m_description, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Byte"), this), 1, 0);
    form->addWidget(m_byte, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Value"), this), 1, 2);
    form->addWidget(m_value, 1, 3);
    top->addLayout(form);
    // "Byte Range" followed by one numbered heading per row byte. The heads and the list get the
    // same tab stops, so their columns line up.
    QStringList heads{QStringLiteral("Byte Range")};
    for (int i = 1; i <= DataMapEditor::kRowBytes; ++i)
        heads << QString::number(i);
    top->addWidget(ColumnHeads(this, {50, 70, 90, 110, 130, 150, 170, 190, 210, 230}, HeadLabels(heads)));
    m_rows = RowList(this, "byteList", false, {50, 70, 90, 110, 130, 150, 170, 190, 210, 230});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Bytes defined"), this));
    m_count = fw::MakeLabel(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addStretch();
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral("&Add"));
    m_insert = fw::MakePlainButton(this, "insertButton", QStringLiteral("&Insert"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("De&lete"));
    for (QPushButton* b : {add, m_insert, m_delete})
        countRow->addWidget(b);
    top->addLayout(countRow);
    top->addLayout(fw::OkCancelRow(this));

    SetLimitedText(m_description, fw::ToQString(m_editor->Description()), DataMapEditor::kMaxDescription);
    // Fills every row on opening. With no bytes, Insert and Delete start disabled, as there is no
    // byte to insert before or delete.
    RebuildRowsFrom(0);
    SetWindowTextIfChanged(m_count, QString::number(m_editor->ByteCount()));
    if (m_editor->ByteCount() > 0) {
        ShowByte(0);
    } else {
        m_insert->setEnabled(false);
        m_delete->setEnabled(false);
    }

    // The byte field uses textChanged, so values set from code (ShowByte) also reload the value
    // field. The value field uses textEdited, which fires only on user edits, so values put in by
    // code are not written back.
    connect(m_byte, &QLineEdit::textChanged, this, &CDataMap::OnByteChange);
    connect(m_value, &QLineEdit::textEdited, this, &CDataMap::OnValueEdited);
    connect(add, &QPushButton::clicked, this, &CDataMap::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CDataMap::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CDataMap::OnDelete);
}

CDataMap::~CDataMap() = default;

void CDataMap::RebuildRowsFrom(int row)
{
    // Rewrites each row from the given one (a negative row is taken as 0) through the editor's
    // last row. It then drops list items past the editor's count, so rows removed by the editor
    // vanish from the list too.
    for (int r = std::max(row, 0); r < m_editor->RowCount(); ++r)
        SetListBoxString(m_rows, r, fw::ToQString(m_editor->RowText(r)));
    while (m_rows->count() > m_editor->RowCount())
        delete m_rows->takeItem(m_rows->count() - 1);
}

int CDataMap::InsertByte(uint8_t value, int position)
{
    // The position the editor reports, rather than the one asked for, picks the first row to
    // repaint and is returned.
    const int used = m_editor->InsertByte(value, position);
    RebuildRowsFrom(DataMapEditor::RowOf(used));
    return used;
}

void CDataMap::RemoveByte(int position)
{
    // Rows are repainted only when the editor reports a removal.
    if (m_editor->RemoveByte(position)) RebuildRowsFrom(DataMapEditor::RowOf(position));
}

void CDataMap::ShowByte(int position)
{
    // Takes a zero-based position and shows it one-based: position 0 shows byte 1. The value field
    // is set only when the editor has a byte there.
    m_byte->SetValue(position + 1);
    if (const auto value = m_editor->ByteAt(position + 1)) m_value->SetValue(*value);
}

int CDataMap::ByteNumber() const
{
    return m_byte->GetValue();
}

void CDataMap::OnByteChange()
{
    // A byte number with no byte leaves the value field as it was.
    if (const auto value = m_editor->ByteAt(ByteNumber())) m_value->SetValue(*value);
}

void CDataMap::OnValueEdited()
{
    const int number = ByteNumber();
    // The byte field is one-based, so number 11 repaints from the row of position 10, and only
    // when the editor accepted the value.
    if (m_editor->SetValue(number, m_value->GetValue())) RebuildRowsFrom(DataMapEditor::RowOf(number - 1));
}

void CDataMap::AfterRun()
{
    SetWindowTextIfChanged(m_count, QString::number(m_editor->ByteCount()));
    const bool bytes = m_editor->ByteCount() > 0;
    m_insert->setEnabled(bytes);
    m_delete->setEnabled(bytes);
}

void CDataMap::OnAdd()
{
    CNewByte ask(this, 0);
    if (ask.exec() == QDialog::Accepted) {
        // The count before adding is the position of the first new byte, so repainting starts at
        // its row.
        const int from = m_editor->ByteCount();
        const int shown = m_editor->AddRun(MakeByteRun(ask.m_values));
        RebuildRowsFrom(DataMapEditor::RowOf(from));
        if (shown >= 0) ShowByte(shown);
    }
    AfterRun();
}

void CDataMap::OnInsert()
{
    // The position is read and clamped before the run dialog opens, from the byte field as it
    // stood.
    const int position = m_editor->ClampPosition(ByteNumber());
    CNewByte ask(this, 0);
    if (ask.exec() == QDialog::Accepted) {
        const int shown = m_editor->InsertRun(position, MakeByteRun(ask.m_values));
        RebuildRowsFrom(DataMapEditor::RowOf(position));
        if (shown >= 0) ShowByte(shown);
    }
    AfterRun();
}

void CDataMap::OnDelete()
{
    const int position = m_editor->ClampPosition(ByteNumber());
    CNewByte ask(this, 1);
    if (ask.exec() == QDialog::Accepted) {
        // Only the count of the requested run is used when deleting.
        m_editor->DeleteRun(position, ask.m_values.count);
        RebuildRowsFrom(DataMapEditor::RowOf(position));
        // After the delete, whatever byte now sits at the same position is shown.
        ShowByte(position);
    }
    AfterRun();
}

void CDataMap::accept()
{
    // A description over the limit keeps the dialog open and commits nothing.
    if (!CheckTextLimit(m_description, DataMapEditor::kMaxDescription)) return;
    m_editor->Commit(fw::FromQString(m_description->text()));
    QDialog::accept();
}

} // namespace editors
