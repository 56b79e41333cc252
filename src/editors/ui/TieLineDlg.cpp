/*
 * Edits the document's tie-lines through a TieLineEditor that holds the working rows. The list
 * shows six texts per row, and the settings group shows the controls of the selected row. Prepare
 * opens the editor and fills the combos, list and selection before the modal loop starts. Each
 * user change to a control is stored into the selected row at once and its list line is redrawn.
 * The flag m_filling mutes those handlers whenever the code itself sets controls or list items.
 * The list must stay row for row with the editor, so add, copy and delete each redraw the lines
 * they change.
 */
#include "editors/ui/TieLineDlg.h"

#include "framework/ui/QtText.h"
#include "framework/ui/WaitCursor.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

CTieLineDlg::CTieLineDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_editor(doc)
{
    FitToScreen(this);
    setObjectName("tieLineDialog");
    setWindowTitle(QStringLiteral("Tie-Line Configuration"));
    auto* top = new QVBoxLayout(this);

    m_list = new QTreeWidget(this);
    m_list->setObjectName("tieLineList");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("Source L"), QStringLiteral("Output"), QStringLiteral("Dest L"),
                             QStringLiteral("Input"), QStringLiteral("Idle Srce"), QStringLiteral("TimeOut")});
    // The six widths go with the six header labels in order; DisplayRow also writes exactly six
    // columns.
    const int widths[6] = {80, 45, 80, 45, 80, 70};
    for (int c = 0; c < 6; ++c)
        m_list->setColumnWidth(c, widths[c]);
    top->addWidget(m_list, 1);

    m_settings = new QGroupBox(QStringLiteral("Selected Tie-Line Settings (No Selection)"), this);
    m_settings->setObjectName("settingsGroup");
    auto* grid = new QGridLayout(m_settings);
    m_sourceLevel = fw::MakeCombo(m_settings, "sourceLevelCombo");
    m_destinationLevel = fw::MakeCombo(m_settings, "destinationLevelCombo");
    m_idleSource = fw::MakeCombo(m_settings, "idleSourceCombo");
    m_output = fw::MakeEdit(m_settings, "outputEdit", TieLineEditor::kNumberChars);
    m_input = fw::MakeEdit(m_settings, "inputEdit", TieLineEditor::kNumberChars);
    m_idleTime = fw::MakeEdit(m_settings, "idleTimeEdit", TieLineEditor::kIdleTimeChars);
    m_autoIdle = new QCheckBox(QStringLiteral("Auto Idl&e"), m_settings);
    m_autoIdle->setObjectName("autoIdleCheck");
    m_checkRoute = new QCheckBox(QStringLiteral("Check Source Level &Route"), m_settings);
    m_checkRoute->setObjectName("checkRouteCheck");
    grid->addWidget(new QLabel(QStringLiteral("Source Level"), m_settings), 0, 0);
    grid->addWidget(m_sourceLevel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Physical Output"), m_settings), 0, 2);
    grid->addWidget(m_output, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Destination Level"), m_settings), 1, 0);
    grid->addWidget(m_destinationLevel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Physical Input"), m_settings), 1, 2);
    grid->addWidget(m_input, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Idle Source"), m_settings), 2, 0);
    grid->addWidget(m_idleSource, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Idle Time"), m_settings), 2, 2);
    grid->addWidget(m_idleTime, 2, 3);
    grid->addWidget(m_autoIdle, 3, 0, 1, 2);
    grid->addWidget(m_checkRoute, 3, 2, 1, 2);
    top->addWidget(m_settings);

    auto* buttons = new QHBoxLayout;
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral("&Add"));
    m_copy = fw::MakePlainButton(this, "copyButton", QStringLiteral("&Copy"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("&Delete"));
    auto* ok = fw::MakePlainButton(this, "okButton", QStringLiteral("OK"));
    auto* cancel = fw::MakePlainButton(this, "cancelButton", QStringLiteral("Cancel"));
    // OK is the default button, so Enter in an edit closes through accept and its checks.
    ok->setDefault(true);
    for (QPushButton* b : {add, m_copy, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    // The initial control values, shown while no row is selected.
    m_output->setText(QStringLiteral("1"));
    m_input->setText(QStringLiteral("1"));
    m_idleTime->setText(QStringLiteral("12:00"));

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CTieLineDlg::OnListSelectionChanged);
    // Only the source level has its own handler, which also shows the row again; the other combos
    // and checks store directly.
    connect(m_sourceLevel, &QComboBox::currentIndexChanged, this, &CTieLineDlg::OnSourceLevelChanged);
    connect(m_destinationLevel, &QComboBox::currentIndexChanged, this, &CTieLineDlg::OnControlChanged);
    connect(m_idleSource, &QComboBox::currentIndexChanged, this, &CTieLineDlg::OnControlChanged);
    connect(m_autoIdle, &QCheckBox::toggled, this, &CTieLineDlg::OnControlChanged);
    connect(m_checkRoute, &QCheckBox::toggled, this, &CTieLineDlg::OnControlChanged);
    // textEdited fires for typing only, not for setText, so ShowRow filling these edits does not
    // store them back; the combos and checks also signal on changes made by code, which m_filling
    // guards.
    for (QLineEdit* e : {m_output, m_input, m_idleTime})
        connect(e, &QLineEdit::textEdited, this, &CTieLineDlg::OnControlChanged);
    connect(add, &QPushButton::clicked, this, &CTieLineDlg::OnAdd);
    connect(m_copy, &QPushButton::clicked, this, &CTieLineDlg::OnCopy);
    connect(m_delete, &QPushButton::clicked, this, &CTieLineDlg::OnDelete);
    connect(ok, &QPushButton::clicked, this, &CTieLineDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTieLineDlg::reject);
}

CTieLineDlg::~CTieLineDlg() = default;

bool CTieLineDlg::Prepare()
{
    // The wait cursor is held for the whole opening and released on return, including the early
    // false return.
    const fw::WaitCursor wait;
    // m_filling mutes currentIndexChanged while a combo is cleared and refilled; the source level
    // combo is filled once before Open and again after it.
    m_filling = true;
    FillLevelCombo(m_sourceLevel);
    m_filling = false;
    // When the editor cannot open, the dialog is not shown and exec returns Rejected.
    if (!m_editor.Open()) return false;
    m_filling = true;
    m_idleSource->clear();
    for (const std::string& name : m_editor.SourceNames())
        m_idleSource->addItem(fw::ToQString(name));
    m_autoIdle->setChecked(false);
    m_checkRoute->setChecked(false);
    FillLevelCombo(m_sourceLevel);
    FillLevelCombo(m_destinationLevel);
    m_filling = false;
    DisplayAllRows();
    // On an empty table this leaves no selection and disables the list and settings.
    SelectRow(0);
    return true;
}

int CTieLineDlg::exec()
{
    if (!Prepare()) return QDialog::Rejected;
    return QDialog::exec();
}

// Each item's text is the level name and its data the level number; ReadControls reads the number
// back from the data, not from the position.
void CTieLineDlg::FillLevelCombo(QComboBox* combo)
{
    combo->clear();
    for (int level : m_editor.LevelsInUse())
        combo->addItem(fw::ToQString(m_editor.LevelName(level)), level);
}

// An existing item is overwritten, otherwise a new one is appended at the end, so a row past the
// end may be shown only when it is exactly the next one.
void CTieLineDlg::DisplayRow(int row)
{
    const auto texts = m_editor.RowTexts(row);
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item) item = new QTreeWidgetItem(m_list);
    for (int c = 0; c < 6; ++c)
        item->setText(c, fw::ToQString(texts[static_cast<size_t>(c)]));
}

// Brings the list to the editor's row count: surplus items are removed from the end, then each row
// is rewritten in order, which appends any missing ones. Example: 5 items and 3 rows removes items
// 4 and 5 and rewrites 0 to 2.
void CTieLineDlg::DisplayAllRows()
{
    m_filling = true;
    while (m_list->topLevelItemCount() > m_editor.RowCount())
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    for (int r = 0; r < m_editor.RowCount(); ++r)
        DisplayRow(r);
    m_filling = false;
}

void CTieLineDlg::SelectRow(int row)
{
    // The row is clamped to the last row: with 3 rows, SelectRow(5) selects row 2. With no rows,
    // or any negative row, nothing is selected and the list, Copy, Delete and settings are
    // disabled.
    row = std::min(row, m_editor.RowCount() - 1);
    const bool any = row >= 0;
    m_filling = true;
    if (any) {
        m_list->setCurrentItem(m_list->topLevelItem(row));
        m_list->topLevelItem(row)->setSelected(true);
        m_settings->setTitle(QStringLiteral("Selected Tie-Line Settings (Item %1)").arg(row + 1));
    } else {
        m_list->clearSelection();
        m_settings->setTitle(QStringLiteral("Selected Tie-Line Settings (No Selection)"));
    }
    m_filling = false;
    // -1 marks no selection; StoreSelected and the handlers test it.
    m_selected = any ? row : -1;
    // Add, OK and Cancel stay usable with an empty table.
    for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_copy), static_cast<QWidget*>(m_delete),
                       static_cast<QWidget*>(m_settings)})
        w->setEnabled(any);
    if (any) ShowRow(row);
}

void CTieLineDlg::ShowRow(int row)
{
    const TieLineControls c = m_editor.ControlsFor(row);
    m_filling = true;
    // The levels in use are levels 1..N, so a level's index is its position in the combo.
    m_sourceLevel->setCurrentIndex(c.sourceLevel < m_sourceLevel->count() ? c.sourceLevel : -1);
    m_destinationLevel->setCurrentIndex(c.destinationLevel < m_destinationLevel->count() ? c.destinationLevel : -1);
    m_idleSource->setCurrentIndex(c.idleSource < m_idleSource->count() ? c.idleSource : -1);
    m_autoIdle->setChecked(c.autoIdle != 0);
    m_checkRoute->setChecked(c.checkRoute != 0);
    m_idleTime->setText(fw::ToQString(c.idleTime));
    m_output->setText(fw::ToQString(c.output));
    m_input->setText(fw::ToQString(c.input));
    m_filling = false;
}

TieLineControls CTieLineDlg::ReadControls() const
{
    TieLineControls c;
    // A combo with no current item gives -1. The idle source is kept as its position in the combo,
    // and the levels as the level numbers held in the item data.
    c.sourceLevel = m_sourceLevel->currentIndex() >= 0 ? m_sourceLevel->currentData().toInt() : -1;
    c.destinationLevel = m_destinationLevel->currentIndex() >= 0 ? m_destinationLevel->currentData().toInt() : -1;
    c.idleSource = m_idleSource->currentIndex();
    c.autoIdle = m_autoIdle->isChecked() ? 1 : 0;
    c.checkRoute = m_checkRoute->isChecked() ? 1 : 0;
    c.idleTime = fw::FromQString(m_idleTime->text());
    c.output = fw::FromQString(m_output->text());
    c.input = fw::FromQString(m_input->text());
    return c;
}

void CTieLineDlg::StoreSelected()
{
    // Does nothing with no selection, or when the index is no longer below the editor's row count.
    if (m_selected < 0 || m_selected >= m_editor.RowCount()) return;
    m_editor.Store(m_selected, ReadControls());
    m_filling = true;
    // The line is redrawn from the editor's texts, so it shows what Store kept, not what was
    // typed.
    DisplayRow(m_selected);
    m_filling = false;
}

void CTieLineDlg::OnControlChanged()
{
    if (!m_filling) StoreSelected();
}

void CTieLineDlg::OnSourceLevelChanged()
{
    // After storing, the row is shown again from the editor, so the controls show the settings the
    // editor keeps with the new source level.
    if (m_filling || m_selected < 0) return;
    StoreSelected();
    ShowRow(m_selected);
}

void CTieLineDlg::OnListSelectionChanged()
{
    if (m_filling) return;
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    const int row = chosen.isEmpty() ? -1 : m_list->indexOfTopLevelItem(chosen.front());
    if (row < 0 || row == m_selected) {
        // A click on empty space keeps the selected row.
        if (m_selected >= 0) SelectRow(m_selected);
        return;
    }
    // The old row is stored before SelectRow, because SelectRow moves m_selected and overwrites
    // the controls with the new row.
    StoreSelected();
    SelectRow(row);
}

void CTieLineDlg::OnAdd()
{
    // Pending edits go into the current row before the new row is added.
    StoreSelected();
    const int row = m_editor.Add();
    m_filling = true;
    // DisplayRow appends the new item at the end of the list.
    DisplayRow(row);
    m_filling = false;
    SelectRow(row);
}

void CTieLineDlg::OnCopy()
{
    if (m_selected < 0) return;
    StoreSelected();
    const int row = m_editor.Copy(m_selected);
    m_filling = true;
    // The copy may sit in the middle, so an empty item is inserted at its index first; DisplayRow
    // then fills it instead of appending, which keeps list and editor rows aligned.
    m_list->insertTopLevelItem(row, new QTreeWidgetItem);
    DisplayRow(row);
    m_filling = false;
    SelectRow(row);
}

void CTieLineDlg::OnDelete()
{
    if (m_selected < 0) return;
    // Delete returns the row to select next. The whole list is redrawn because later rows move up,
    // and SelectRow clamps, so deleting the last row selects the new last one, or nothing.
    const int row = m_editor.Delete(m_selected);
    DisplayAllRows();
    SelectRow(row);
}

void CTieLineDlg::accept()
{
    // The selected row is stored first, so the last edit takes part in the duplicate check and the
    // commit.
    StoreSelected();
    // When ConfirmDuplicates refuses, the dialog stays open and nothing is written to the
    // document.
    if (!m_editor.ConfirmDuplicates()) return;
    m_editor.Commit();
    QDialog::accept();
}

} // namespace editors
