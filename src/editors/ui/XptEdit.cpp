/*
 * Edits one crosspoint mapping. The constructor wraps the entry in an XptMappingEntry and builds
 * three parts: combos for level, destination and source, three edits for a crosspoint's address,
 * input and output bytes, and a list with one line per crosspoint word. Selecting a row copies its
 * word into the edits, and typing into an edit writes that byte back into the selected row. The
 * buttons add, insert, delete, step through and regenerate rows through the entry. m_loading is
 * raised whenever the code itself changes widgets, so the signals this causes do not write back.
 */
#include "editors/ui/XptEdit.h"

#include "editors/ui/MappingControls.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

using namespace mapping_controls;

namespace {
// The description limit in characters, used both as the edit's maximum length and for the check
// made in accept.
constexpr int kXptDescriptionLimit = 128;
} // namespace

CXptEdit::CXptEdit(CDaventorDoc& doc, CXpt& entry, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_entry(std::make_unique<XptMappingEntry>(doc, entry))
{
    FitToScreen(this);
    setObjectName("xptEditDialog");
    setWindowTitle(QStringLiteral("Edit Crosspoint Mapping"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(kXptDescriptionLimit);
    m_level = fw::MakeCombo(this, "levelCombo", fw::ToQStringList(m_entry->LevelNames()));
    m_destination = fw::MakeCombo(this, "destinationCombo", fw::ToQStringList(m_entry->DestinationNames()));
    m_source = fw::MakeCombo(this, "sourceCombo", fw::ToQStringList(m_entry->SourceNames()));
    left->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 0);
    left->addWidget(m_description, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("Level"), this), 1, 0);
    left->addWidget(m_level, 1, 1);
    left->addWidget(new QLabel(QStringLiteral("Destination"), this), 2, 0);
    left->addWidget(m_destination, 2, 1);
    left->addWidget(new QLabel(QStringLiteral("Source"), this), 3, 0);
    left->addWidget(m_source, 3, 1);
    // The frame address is a hex edit of at most two characters; input and output are digit-only
    // edits of at most three characters.
    m_address = new CHexEdit(this);
    m_address->setObjectName("addressEdit");
    m_address->SetMask(1);
    m_address->SetMaxLength(2);
    m_input = new CParsedEdit(this);
    m_input->setObjectName("inputEdit");
    m_input->SetMask(CParsedEdit::kDigits);
    m_input->SetMaxLength(3);
    m_output = new CParsedEdit(this);
    m_output->setObjectName("outputEdit");
    m_output->SetMask(CParsedEdit::kDigits);
    m_output->SetMaxLength(3);
    left->addWidget(new QLabel(QStringLiteral("Frame Address"), this), 4, 0);
    left->addWidget(m_address, 4, 1);
    left->addWidget(new QLabel(QStringLiteral("Output Number"), this), 5, 0);
    left->addWidget(m_output, 5, 1);
    left->addWidget(new QLabel(QStringLiteral("Input Number"), this), 6, 0);
    left->addWidget(m_input, 6, 1);
    auto* buttons = new QGridLayout;
    m_previous = fw::MakePlainButton(this, "previousButton", QStringLiteral("&Previous"));
    m_next = fw::MakePlainButton(this, "nextButton", QStringLiteral("&Next"));
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral("&Add"));
    m_insert = fw::MakePlainButton(this, "insertButton", QStringLiteral("&Insert"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("De&lete"));
    auto* defaults = fw::MakePlainButton(this, "defaultButton", QStringLiteral("&Default"));
    buttons->addWidget(m_previous, 0, 0);
    buttons->addWidget(m_next, 0, 1);
    buttons->addWidget(add, 1, 0);
    buttons->addWidget(m_insert, 1, 1);
    buttons->addWidget(m_delete, 2, 0);
    buttons->addWidget(defaults, 2, 1);
    left->addLayout(buttons, 7, 0, 1, 2);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Crosspoint List"), this));
    // The heads and the row list share the widths {30, 60} so their columns line up.
    right->addWidget(ColumnHeads(this, {30, 60}, HeadLabels({"Address", "Output", "Input"})));
    m_rows = RowList(this, "crosspointList", false, {30, 60});
    right->addWidget(m_rows, 1);
    right->addLayout(fw::OkCancelRow(this));
    top->addLayout(right, 1);

    // Stored values are copied in under the guard. An index outside a combo becomes -1 and leaves
    // that combo blank instead of pointing at a wrong item; for example, level 5 with four level
    // names shows no level.
    m_loading = true;
    SetLimitedText(m_description, fw::ToQString(entry.m_description), kXptDescriptionLimit);
    m_level->setCurrentIndex(entry.m_level >= 0 && entry.m_level < m_level->count() ? entry.m_level : -1);
    m_destination->setCurrentIndex(
        entry.m_destination >= 0 && entry.m_destination < m_destination->count() ? entry.m_destination : -1);
    m_source->setCurrentIndex(entry.m_source >= 0 && entry.m_source < m_source->count() ? entry.m_source : -1);
    m_loading = false;
    // FillRows(-1) lists the rows without selecting one. The signals are not connected yet, so the
    // first row is selected and then loaded explicitly.
    FillRows(-1);
    if (m_entry->RowCount() > 0) {
        m_rows->setCurrentRow(0);
        LoadCrosspoint();
    } else {
        // With no rows there is nothing to insert before, delete or step to, so those buttons are
        // disabled. The edits are seeded with address 0, input 1 and output 1, which gives Add a
        // starting crosspoint.
        m_insert->setEnabled(false);
        m_delete->setEnabled(false);
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        m_loading = true;
        m_address->SetValue(0);
        m_input->SetValue(1);
        m_output->SetValue(1);
        m_loading = false;
    }

    // The connections are made only after the initial loading, so none of the setup above fires
    // these slots.
    connect(m_rows, &QListWidget::currentRowChanged, this, &CXptEdit::LoadCrosspoint);
    connect(m_previous, &QPushButton::clicked, this, &CXptEdit::OnPrevious);
    connect(m_next, &QPushButton::clicked, this, &CXptEdit::OnNext);
    connect(add, &QPushButton::clicked, this, &CXptEdit::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CXptEdit::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CXptEdit::OnDelete);
    connect(defaults, &QPushButton::clicked, this, &CXptEdit::OnDefault);
    // textEdited fires only on typing, not on SetValue. The number passed is the byte index within
    // the crosspoint word: 0 for the address, 1 for the input, 2 for the output.
    connect(m_address, &QLineEdit::textEdited, this, [this] { OnFieldChange(0); });
    connect(m_input, &QLineEdit::textEdited, this, [this] { OnFieldChange(1); });
    connect(m_output, &QLineEdit::textEdited, this, [this] { OnFieldChange(2); });
}

CXptEdit::~CXptEdit() = default;

void CXptEdit::FillRows(int select)
{
    // The previous guard is saved and restored rather than cleared, so a call nested inside
    // another guarded section keeps that section's guard. The currentRowChanged signals from clear
    // and addItem are then ignored by LoadCrosspoint.
    const bool loading = m_loading;
    m_loading = true;
    m_rows->clear();
    for (int r = 0; r < m_entry->RowCount(); ++r)
        m_rows->addItem(fw::ToQString(XptMappingEntry::RowText(m_entry->RowWord(r))));
    m_loading = loading;
    // A negative select leaves the list with no selection and does not touch Previous or Next.
    if (select >= 0) SelectCrosspointRow(select, true);
}

int CXptEdit::SelectCrosspointRow(int index, bool select)
{
    // Example with 5 rows: index 4 selects the last row, disables Next and enables Previous, while
    // index 7 returns -1 and disables both. With select false the index is taken as given and only
    // the buttons change.
    int result = index;
    if (select) {
        if (index >= 0 && index < m_rows->count()) {
            const bool loading = m_loading;
            m_loading = true;
            // Guarded, so selecting does not reload the edits; callers that want the fields
            // refreshed call LoadCrosspoint afterwards.
            m_rows->setCurrentRow(index);
            m_loading = loading;
        } else {
            result = -1;
        }
    }
    m_next->setEnabled(result != -1 && result != m_rows->count() - 1);
    m_previous->setEnabled(result != -1 && result != 0);
    return result;
}

void CXptEdit::UpdateButtons()
{
    // Insert and Delete need an existing row; Add is never disabled here.
    const bool rows = m_entry->RowCount() > 0;
    m_insert->setEnabled(rows);
    m_delete->setEnabled(rows);
}

void CXptEdit::LoadCrosspoint()
{
    const int row = m_rows->currentRow();
    // Skips changes made under the guard and the -1 row that Qt reports for an empty or cleared
    // list.
    if (m_loading || row < 0 || row >= m_entry->RowCount()) return;
    const uint32_t word = m_entry->RowWord(row);
    m_loading = true;
    // Byte 1 fills the input edit and byte 2 the output edit, the same indexes that OnFieldChange
    // passes to SetByte.
    m_address->SetValue(CrosspointByte(word, 0));
    m_input->SetValue(CrosspointByte(word, 1));
    m_output->SetValue(CrosspointByte(word, 2));
    m_loading = false;
    // The row is already current, so only Previous and Next are updated.
    SelectCrosspointRow(row, false);
}

void CXptEdit::OnNext()
{
    const int row = m_rows->currentRow();
    // Changing the current row emits currentRowChanged, and LoadCrosspoint then shows the new
    // row's bytes.
    if (row >= 0 && row < m_rows->count() - 1) m_rows->setCurrentRow(row + 1);
}

void CXptEdit::OnPrevious()
{
    const int row = m_rows->currentRow();
    if (row > 0) m_rows->setCurrentRow(row - 1);
}

uint32_t CXptEdit::CrosspointFromFields() const
{
    // Packs the three edits in the order that MakeCrosspointWord takes them: address, input,
    // output.
    return MakeCrosspointWord(m_address->GetValue(), m_input->GetValue(), m_output->GetValue());
}

void CXptEdit::OnAdd()
{
    // Add returns the new row's index and FillRows selects it under the guard, so the edits keep
    // the values just added.
    FillRows(m_entry->Add(CrosspointFromFields()));
    UpdateButtons();
}

void CXptEdit::OnInsert()
{
    // The new word goes in at the current row; the index Insert returns is selected in the same
    // way as for Add.
    FillRows(m_entry->Insert(m_rows->currentRow(), CrosspointFromFields()));
    UpdateButtons();
}

void CXptEdit::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // Delete returns the row to select after the removal, or a negative value; in the negative
    // case SelectCrosspointRow(-1, false) disables both step buttons.
    const int next = m_entry->Delete(row);
    FillRows(next);
    if (next >= 0)
        LoadCrosspoint();
    else
        SelectCrosspointRow(-1, false);
    UpdateButtons();
}

void CXptEdit::OnDefault()
{
    // Default gets the three combo indexes, each -1 when blank, and returns the row to show. When
    // that row is negative, the list is left as it was.
    const int last = m_entry->Default(m_level->currentIndex(), m_destination->currentIndex(), m_source->currentIndex());
    if (last >= 0) {
        FillRows(last);
        LoadCrosspoint();
    }
    UpdateButtons();
}

void CXptEdit::OnFieldChange(int byteIndex)
{
    const int row = m_rows->currentRow();
    // With no selected row, typed values are not stored and only feed the next Add or Insert.
    if (m_loading || row < 0) return;
    const CEntryEditBase* field = byteIndex == 0   ? static_cast<CEntryEditBase*>(m_address)
                                  : byteIndex == 1 ? static_cast<CEntryEditBase*>(m_input)
                                                   : static_cast<CEntryEditBase*>(m_output);
    // When SetByte reports no change, the list text is left as it is.
    if (!m_entry->SetByte(row, byteIndex, field->GetValue())) return;
    const bool loading = m_loading;
    m_loading = true;
    // Only this row's text is rewritten, so the selection and the focus in the edit stay where
    // they are.
    m_rows->item(row)->setText(fw::ToQString(XptMappingEntry::RowText(m_entry->RowWord(row))));
    m_loading = loading;
}

void CXptEdit::MoveUp()
{
    const int row = m_rows->currentRow();
    const int to = m_entry->MoveUp(row);
    // MoveUp returns the row's new index, which equals the old one when nothing moved; only a real
    // move relists and reselects.
    if (to != row) FillRows(to);
}

void CXptEdit::MoveDown()
{
    const int row = m_rows->currentRow();
    const int to = m_entry->MoveDown(row);
    if (to != row) FillRows(to);
}

void CXptEdit::accept()
{
    // A description over the limit keeps the dialog open and commits nothing.
    if (!CheckTextLimit(m_description, kXptDescriptionLimit)) return;
    // Level, destination, source and description are read from the widgets only here, so a
    // cancelled dialog never passes them to Commit.
    m_entry->Commit(m_level->currentIndex(), m_destination->currentIndex(), m_source->currentIndex(),
                    fw::FromQString(m_description->text()));
    QDialog::accept();
}

} // namespace editors
