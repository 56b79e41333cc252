/*
 * Implements the salvo list, salvo edit and route bar dialogs as views over SalvoListEditor,
 * SalvoEditor and RouteBarEditor, which hold all the state. Each constructor builds the layout and
 * fills the widgets from its editor, and connects most signals after that first fill. A handler
 * copies widget state into the editor, calls one editor operation, then redraws the list and
 * controls from the editor. A per-dialog m_updating flag mutes the list's selection signal while
 * the dialog itself redraws. The anonymous helpers give lists a fixed-pitch font and bring a list
 * to a given row count while touching as little as possible.
 */
#include "editors/ui/SalvoDialogs.h"

#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WaitCursor.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColumnList.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace editors {

namespace {

// Eight level columns side by side must fit the screen whatever the level names.
constexpr int kLevelColumnChars = 10;

// The font is taken by value, so the caller's font is unchanged. The copy asks for a monospace
// family with a typewriter style hint, so every character has the same width and row texts line up
// by character position.
QFont FixedFont(QFont font)
{
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The new list is owned by `parent` through Qt's object tree and uses the fixed-pitch font.
QListWidget* List(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(FixedFont(list->font()));
    return list;
}

// Sets every row's text, adding or removing rows so the list has `count`; only changed texts are touched.
template <class TextOf> void SyncRows(QListWidget* list, int count, TextOf textOf)
{
    // Trims surplus items from the end first, so the loop below only updates or appends. For
    // example, with 5 items and count 3, items 4 and 3 are deleted and rows 0 to 2 are compared;
    // with count 6, rows 0 to 4 are compared and row 5 is appended.
    while (list->count() > count)
        delete list->takeItem(list->count() - 1);
    for (int row = 0; row < count; ++row) {
        const QString text = fw::ToQString(textOf(row));
        if (row < list->count()) {
            // An item's text is set only when it differs, which avoids needless item-change
            // notifications and repaints.
            if (list->item(row)->text() != text) list->item(row)->setText(text);
        } else {
            list->addItem(text);
        }
    }
}

} // namespace

// --- Edit System Salvo -----------------------------------------------------------------------------------------

CSalvoEdit::CSalvoEdit(CDaventorDoc& doc, CSalvo& salvo, QWidget* parent) : QDialog(parent), m_editor(doc, salvo)
{
    FitToScreen(this);
    setObjectName("salvoEditDialog");
    setWindowTitle(QStringLiteral("Edit System Salvo"));
    auto* top = new QVBoxLayout(this);

    auto* names = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(16);
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(128);
    m_trigger = new QCheckBox(QStringLiteral("First Crosspoint Triggers Salvo"), this);
    m_trigger->setObjectName("triggerCheck");
    names->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    names->addWidget(m_name, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    names->addWidget(m_description, 1, 1);
    names->addWidget(m_trigger, 2, 1);
    top->addLayout(names);

    // The limit text comes once from the editor; the count label beside it is rewritten by every
    // RefreshList.
    auto* limit = new QLabel(fw::ToQString(m_editor.LimitText()), this);
    limit->setObjectName("limitLabel");
    m_count = new QLabel(this);
    m_count->setObjectName("countLabel");
    auto* counts = new QHBoxLayout;
    counts->addWidget(limit);
    counts->addWidget(m_count);
    counts->addStretch(1);
    top->addLayout(counts);
    m_list = List(this, "crosspointList");
    top->addWidget(m_list, 1);

    auto* choice = new QGridLayout;
    m_sources = new QComboBox(this);
    m_sources->setObjectName("sourceCombo");
    m_destinations = new QComboBox(this);
    m_destinations->setObjectName("destinationCombo");
    // A combo's index is its position in the editor's name list, and ReadControls stores that
    // index back as the choice, so the combo order must match the editor's order.
    for (const auto& name : m_editor.SourceNames())
        m_sources->addItem(fw::ToQString(name));
    for (const auto& name : m_editor.DestinationNames())
        m_destinations->addItem(fw::ToQString(name));
    LimitComboWidth(m_sources);
    LimitComboWidth(m_destinations);
    m_levels = new QListWidget(this);
    m_levels->setObjectName("levelList");
    m_levels->setSelectionMode(QAbstractItemView::MultiSelection);
    // Only levels in use get a row. Each row keeps its level number in UserRole because row
    // position and level number can differ, and ReadControls and ShowControls both go by that
    // number.
    for (int level : m_editor.LevelsInUse()) {
        auto* item = new QListWidgetItem(fw::ToQString(m_editor.LevelName(level)), m_levels);
        item->setData(Qt::UserRole, level);
    }
    m_levels->setMaximumHeight(120);
    m_incrementSource = new QCheckBox(QStringLiteral("Increment Source"), this);
    m_incrementSource->setObjectName("incrementSourceCheck");
    m_incrementDestination = new QCheckBox(QStringLiteral("Increment Destination"), this);
    m_incrementDestination->setObjectName("incrementDestinationCheck");
    choice->addWidget(new QLabel(QStringLiteral("Source"), this), 0, 0);
    choice->addWidget(m_sources, 1, 0);
    choice->addWidget(m_incrementSource, 2, 0);
    choice->addWidget(new QLabel(QStringLiteral("Destination"), this), 0, 1);
    choice->addWidget(m_destinations, 1, 1);
    choice->addWidget(m_incrementDestination, 2, 1);
    choice->addWidget(new QLabel(QStringLiteral("Levels"), this), 0, 2);
    choice->addWidget(m_levels, 1, 2, 3, 1);
    top->addLayout(choice);

    auto* buttons = new QHBoxLayout;
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral("&Add"));
    m_insert = fw::MakePlainButton(this, "insertButton", QStringLiteral("&Insert"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("De&lete"));
    auto* apply = fw::MakePlainButton(this, "applyButton", QStringLiteral("Apply changes"));
    auto* read = fw::MakePlainButton(this, "readStatusButton", QStringLiteral("Read Status"));
    auto* test = fw::MakePlainButton(this, "testSalvoButton", QStringLiteral("Test Salvo"));
    for (QPushButton* b : {add, m_insert, m_delete, apply, read, test})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->addLayout(fw::OkCancelRow(this));

    // The name, description and trigger are loaded here once; only accept reads them back.
    m_name->setText(fw::ToQString(m_editor.m_name));
    m_description->setText(fw::ToQString(m_editor.m_description));
    m_trigger->setChecked(m_editor.m_trigger != 0);
    RefreshList();
    ShowControls();

    // Connected after the first fill, so the initial setCurrentRow in RefreshList cannot reach
    // OnSelectRow, even apart from the m_updating guard.
    connect(m_list, &QListWidget::currentRowChanged, this, &CSalvoEdit::OnSelectRow);
    connect(add, &QPushButton::clicked, this, &CSalvoEdit::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CSalvoEdit::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CSalvoEdit::OnDelete);
    connect(apply, &QPushButton::clicked, this, &CSalvoEdit::OnApply);
    connect(read, &QPushButton::clicked, this, &CSalvoEdit::OnReadStatus);
    connect(test, &QPushButton::clicked, this, &CSalvoEdit::OnTestSalvo);
}

void CSalvoEdit::ReadControls()
{
    // Combo indexes go straight into the editor; an empty combo gives -1.
    m_editor.m_sourceChoice = m_sources->currentIndex();
    m_editor.m_destinationChoice = m_destinations->currentIndex();
    // Builds a mask with bit n set for each selected level n. For example, selecting levels 0 and
    // 2 gives 1 | 4 = 5. The cast keeps only the low eight bits.
    uint8_t mask = 0;
    for (int i = 0; i < m_levels->count(); ++i)
        if (m_levels->item(i)->isSelected())
            mask |= static_cast<uint8_t>(1u << m_levels->item(i)->data(Qt::UserRole).toInt());
    m_editor.m_levelChoice = mask;
    m_editor.m_incrementSource = m_incrementSource->isChecked();
    m_editor.m_incrementDestination = m_incrementDestination->isChecked();
}

void CSalvoEdit::ShowControls()
{
    // OnSelectRow returns early while m_updating is set, the same guard RefreshList uses.
    m_updating = true;
    m_sources->setCurrentIndex(m_editor.m_sourceChoice);
    m_destinations->setCurrentIndex(m_editor.m_destinationChoice);
    for (int i = 0; i < m_levels->count(); ++i) {
        const int level = m_levels->item(i)->data(Qt::UserRole).toInt();
        // The reverse of ReadControls. Since >> binds tighter than &, this tests bit `level` of
        // the mask; with mask 5, levels 0 and 2 end up selected and all others deselected.
        m_levels->item(i)->setSelected((m_editor.m_levelChoice >> level & 1) != 0);
    }
    m_incrementSource->setChecked(m_editor.m_incrementSource);
    m_incrementDestination->setChecked(m_editor.m_incrementDestination);
    // Insert and Delete share one enable rule from the editor.
    m_insert->setEnabled(m_editor.InsertDeleteEnabled());
    m_delete->setEnabled(m_editor.InsertDeleteEnabled());
    m_updating = false;
}

void CSalvoEdit::RefreshList()
{
    m_updating = true;
    // Rewrites only the row texts that changed, then stores each row's Word from the editor as
    // qulonglong item data.
    SyncRows(m_list, m_editor.RowCount(), [this](int row) { return m_editor.RowText(row); });
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setData(Qt::UserRole, static_cast<qulonglong>(m_editor.Word(row)));
    // setCurrentRow(-1) clears the current row when the editor has none. Scrolling runs only for a
    // real row, because item(-1) is null.
    m_list->setCurrentRow(m_editor.Selected());
    if (m_editor.Selected() >= 0) m_list->scrollToItem(m_list->item(m_editor.Selected()));
    m_count->setText(QString::number(m_editor.RowCount()));
    m_updating = false;
}

// ReadControls first, so the editor holds the choices currently shown when ShowRow loads the newly
// chosen row; ShowControls then displays what ShowRow left.
void CSalvoEdit::OnSelectRow()
{
    // Skips the current-row changes that RefreshList causes itself.
    if (m_updating) return;
    ReadControls();
    m_editor.ShowRow(m_list->currentRow());
    ShowControls();
}

// Every button handler follows the same order: read the controls so the editor acts on what is
// shown, run one editor operation, then redraw the list and controls, because the operation can
// change rows, the selection and the choices.
void CSalvoEdit::OnAdd()
{
    ReadControls();
    m_editor.Add();
    RefreshList();
    ShowControls();
}

void CSalvoEdit::OnInsert()
{
    ReadControls();
    m_editor.Insert();
    RefreshList();
    ShowControls();
}

void CSalvoEdit::OnApply()
{
    ReadControls();
    m_editor.Apply();
    RefreshList();
    ShowControls();
}

void CSalvoEdit::OnDelete()
{
    ReadControls();
    m_editor.Delete();
    RefreshList();
    ShowControls();
}

void CSalvoEdit::OnReadStatus()
{
    ReadControls();
    {
        // The wait cursor lives only for this block, so it is restored before the redraw.
        const fw::WaitCursor wait;
        m_editor.ReadStatus();
    }
    RefreshList();
    ShowControls();
}

void CSalvoEdit::OnTestSalvo()
{
    ReadControls();
    // The callback runs during the test, and its int argument is unused. It redraws after each
    // step and processes pending events except user input, so the window repaints while clicks and
    // keys wait until the test returns.
    m_editor.TestSalvo([this](int) {
        RefreshList();
        ShowControls();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // A final redraw shows the state the test ends in.
    RefreshList();
    ShowControls();
}

void CSalvoEdit::accept()
{
    // The name, description and trigger go into the editor only here, just before Commit.
    m_editor.m_name = fw::FromQString(m_name->text());
    m_editor.m_description = fw::FromQString(m_description->text());
    m_editor.m_trigger = m_trigger->isChecked() ? 1 : 0;
    // A refused commit keeps the dialog open and puts focus on the name; nothing is written back.
    if (!m_editor.Commit()) {
        m_name->setFocus();
        return;
    }
    QDialog::accept();
}

// --- System Salvos ---------------------------------------------------------------------------------------------

CSalvoDlg::CSalvoDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_editor(doc)
{
    FitToScreen(this);
    setObjectName("salvoDialog");
    setWindowTitle(QStringLiteral("System Salvos"));
    auto* top = new QVBoxLayout(this);
    auto* heads = new QHBoxLayout;
    auto* limit = new QLabel(fw::ToQString(m_editor.LimitText()), this);
    limit->setObjectName("limitLabel");
    m_count = new QLabel(this);
    m_count->setObjectName("countLabel");
    heads->addWidget(limit);
    heads->addWidget(m_count);
    heads->addStretch(1);
    top->addLayout(heads);
    auto* middle = new QHBoxLayout;
    m_list = List(this, "salvoList");
    middle->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    auto* add = fw::MakePlainButton(this, "newButton", QStringLiteral("&New"));
    auto* edit = fw::MakePlainButton(this, "editButton", QStringLiteral("&Edit"));
    auto* copy = fw::MakePlainButton(this, "copyButton", QStringLiteral("&Copy"));
    auto* remove = fw::MakePlainButton(this, "deleteButton", QStringLiteral("&Delete"));
    for (QPushButton* b : {add, edit, copy, remove})
        side->addWidget(b);
    side->addStretch(1);
    middle->addLayout(side);
    top->addLayout(middle, 1);

    auto* fire = new QHBoxLayout;
    m_fireCheck = new QCheckBox(QStringLiteral("Enable Firing Salvo After Download"), this);
    m_fireCheck->setObjectName("fireCheck");
    // The fire edit takes digits only, up to five characters.
    m_fireEdit = new CParsedEdit(this);
    m_fireEdit->setObjectName("fireEdit");
    m_fireEdit->SetMask(CParsedEdit::kDigits);
    m_fireEdit->SetMaxLength(5);
    fire->addWidget(m_fireCheck);
    fire->addWidget(new QLabel(QStringLiteral("Salvo To Fire"), this));
    fire->addWidget(m_fireEdit);
    top->addLayout(fire);
    top->addLayout(fw::OkCancelRow(this));

    // The list starts empty, so a refresh from row 0 adds every row.
    RefreshRows(0);
    ShowFire();

    connect(add, &QPushButton::clicked, this, &CSalvoDlg::OnNew);
    connect(edit, &QPushButton::clicked, this, &CSalvoDlg::OnEdit);
    // Double-clicking a row does the same as Edit.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSalvoDlg::OnEdit);
    connect(copy, &QPushButton::clicked, this, &CSalvoDlg::OnCopy);
    connect(remove, &QPushButton::clicked, this, &CSalvoDlg::OnDelete);
    // clicked fires only on user action, not on the setChecked in ShowFire.
    connect(m_fireCheck, &QCheckBox::clicked, this, &CSalvoDlg::OnFireCheck);
    connect(m_fireEdit, &QLineEdit::editingFinished, this, &CSalvoDlg::OnFireEditDone);
}

// Trims surplus items, then rewrites every row from `from` on and appends missing ones; rows
// before `from` are left as they are. For example, after deleting row 2 of 5, RefreshRows(2) drops
// the last item and rewrites rows 2 and 3 with their new texts.
void CSalvoDlg::RefreshRows(int from)
{
    while (m_list->count() > m_editor.RowCount())
        delete m_list->takeItem(m_list->count() - 1);
    // A negative `from` is treated as 0.
    for (int row = std::max(from, 0); row < m_editor.RowCount(); ++row) {
        const QString text = fw::ToQString(m_editor.RowText(row));
        if (row < m_list->count())
            m_list->item(row)->setText(text);
        else
            m_list->addItem(text);
    }
    // The count label follows the editor's row count, not the list's.
    m_count->setText(QString::number(m_editor.RowCount()));
}

void CSalvoDlg::ShowFire()
{
    m_fireCheck->setChecked(m_editor.FireEnabled());
    // An emptied field stays empty: OK refuses it while firing is on, as it did before the list changed.
    m_fireEdit->setText(m_editor.FireValue() < 0 ? QString() : QString::number(m_editor.FireValue()));
    // The edit is enabled only while firing is on; OnFireEditDone skips the check while it is
    // disabled.
    m_fireEdit->setEnabled(m_editor.FireEnabled());
}

void CSalvoDlg::ReadFire()
{
    m_editor.SetFireValue(m_fireEdit->GetValue()); // -1 for an empty field: out of range
}

void CSalvoDlg::OnNew()
{
    // Without room nothing opens. The new salvo lives in a unique_ptr and goes to the editor only
    // after OK, so cancelling destroys it.
    if (!m_editor.HasRoom()) return;
    auto salvo = std::make_unique<CSalvo>();
    CSalvoEdit editor(m_doc, *salvo, this);
    if (editor.exec() != QDialog::Accepted) return;
    // The salvo to fire moves with the list (a number past it stays past it), from the number the edit shows.
    ReadFire();
    // AppendNew returns the new salvo's row; the rows are refreshed from there, and that row is
    // selected.
    const int row = m_editor.AppendNew(std::move(salvo));
    RefreshRows(row);
    m_list->setCurrentRow(row);
    ShowFire();
}

void CSalvoDlg::OnEdit()
{
    const int row = m_list->currentRow();
    if (row < 0) return;
    // The edit dialog works directly on the salvo held by the editor; EditAccepted is told whether
    // that salvo was changed.
    CSalvoEdit editor(m_doc, m_editor.Salvo(row), this);
    if (editor.exec() != QDialog::Accepted) return;
    m_editor.EditAccepted(editor.Changed());
    // Refreshes from the edited row, whose text may have changed, and selects it again.
    RefreshRows(row);
    m_list->setCurrentRow(row);
}

void CSalvoDlg::OnCopy()
{
    const int row = m_list->currentRow();
    if (!m_editor.HasRoom() || row < 0) return;
    // The fire edit is read first, as in OnNew, so the editor starts from the number shown.
    ReadFire();
    const int added = m_editor.Copy(row);
    // A negative result means nothing was added, and the list is left as it is.
    if (added < 0) return;
    RefreshRows(added);
    m_list->setCurrentRow(added);
    ShowFire();
}

void CSalvoDlg::OnDelete()
{
    const int row = m_list->currentRow();
    if (row < 0) return;
    ReadFire();
    // Delete returns the row to select next. The rows are refreshed from the deleted position,
    // since every later row has moved up by one.
    const int next = m_editor.Delete(row);
    RefreshRows(row);
    m_list->setCurrentRow(next);
    ShowFire();
}

void CSalvoDlg::OnFireCheck()
{
    // The typed number is stored before the flag changes, so switching firing off and on keeps it.
    ReadFire();
    m_editor.SetFireEnabled(m_fireCheck->isChecked());
    ShowFire();
}

void CSalvoDlg::OnFireEditDone()
{
    // editingFinished fires on Return and also when focus leaves the edit. The check is skipped
    // while one is already running or while the edit is disabled.
    if (m_checking || !m_fireEdit->isEnabled()) return;
    m_checking = true;
    ReadFire();
    // Only an out-of-range value pulls focus back to the edit; any other result leaves focus where
    // the user put it.
    if (m_editor.CheckFireValue() == SalvoListEditor::FireCheck::OutOfRange) m_fireEdit->setFocus();
    m_checking = false;
}

void CSalvoDlg::accept()
{
    // The edit's current text counts even if editingFinished has not fired; a refused commit keeps
    // the dialog open with focus on the fire edit.
    ReadFire();
    if (!m_editor.Commit()) {
        m_fireEdit->setFocus();
        return;
    }
    QDialog::accept();
}

// --- Route Bar Table -------------------------------------------------------------------------------------------

CRouteBar::CRouteBar(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_editor(doc)
{
    FitToScreen(this);
    setObjectName("routeBarDialog");
    setWindowTitle(QStringLiteral("Route Bar Table"));
    auto* top = new QVBoxLayout(this);

    // The levels head their columns of the table; a long level name is cut in its heading, never widening it.
    std::vector<ListColumn> columns{{QStringLiteral("Destination"), 10}};
    // One heading for each of the eight levels, whether or not the level is in use, after the
    // Destination column.
    for (int level = 0; level < 8; ++level)
        columns.push_back({fw::ToQString(m_editor.LevelName(level)), 10});
    m_list = new CColumnList(columns, this);
    m_list->setObjectName("tableList");
    m_list->setFont(FixedFont(m_list->font()));
    top->addWidget(m_list, 1);
    m_calculating = new QLabel(QStringLiteral("Calculating Route Bars..."), this);
    m_calculating->setObjectName("calculatingLabel");
    m_calculating->hide();
    top->addWidget(m_calculating);

    // The follow combo and all eight level combos get the same entry list, so an entry index from
    // the editor (LevelEntry, FollowEntry) means the same in each.
    const std::vector<std::string> entries = m_editor.ComboEntries();
    auto fill = [&](QComboBox* combo) {
        for (const auto& entry : entries)
            combo->addItem(fw::ToQString(entry));
    };

    auto* selected = new QHBoxLayout;
    m_destination = new QLineEdit(this);
    m_destination->setObjectName("destinationEdit");
    // Read-only: it shows the selected row's destination, which ShowControls sets.
    m_destination->setReadOnly(true);
    m_followCheck = new QCheckBox(QStringLiteral("All Levels Follow"), this);
    m_followCheck->setObjectName("followCheck");
    m_follow = new QComboBox(this);
    m_follow->setObjectName("followCombo");
    fill(m_follow);
    LimitComboWidth(m_follow);
    selected->addWidget(m_destination);
    selected->addWidget(m_followCheck);
    selected->addWidget(m_follow);
    top->addLayout(selected);

    // The combos of the levels in use share the group's width; a layout spreads them evenly.
    auto* barred = new QGroupBox(QStringLiteral("Barred Sources"), this);
    auto* grid = new QGridLayout(barred);
    // All eight labels and combos are created, and those for levels not in use are hidden, so both
    // arrays always hold eight valid pointers.
    for (int level = 0; level < 8; ++level) {
        auto* label = new QLabel(barred);
        SetElidedText(label, fw::ToQString(m_editor.LevelName(level)), kLevelColumnChars);
        label->setObjectName(QStringLiteral("levelLabel%1").arg(level + 1));
        auto* combo = new QComboBox(barred);
        combo->setObjectName(QStringLiteral("levelCombo%1").arg(level + 1));
        fill(combo);
        LimitComboWidth(combo, kLevelColumnChars);
        grid->addWidget(label, 0, level);
        grid->addWidget(combo, 1, level);
        label->setVisible(m_editor.LevelInUse(level));
        combo->setVisible(m_editor.LevelInUse(level));
        m_levelLabels[static_cast<size_t>(level)] = label;
        m_levelCombos[static_cast<size_t>(level)] = combo;
        // activated fires only on user choice, so the setCurrentIndex calls in ShowControls do not
        // call back. The lambda captures the level for the slot.
        connect(combo, &QComboBox::activated, this, [this, level](int entry) { OnLevelChoice(level, entry); });
    }
    top->addWidget(barred);

    auto* buttons = new QHBoxLayout;
    m_previous = fw::MakePlainButton(this, "previousButton", QStringLiteral("&Previous"));
    m_next = fw::MakePlainButton(this, "nextButton", QStringLiteral("&Next"));
    m_add = fw::MakePlainButton(this, "addButton", QStringLiteral("Add"));
    m_remove = fw::MakePlainButton(this, "removeButton", QStringLiteral("Remove"));
    m_action = new QComboBox(this);
    m_action->setObjectName("actionCombo");
    // Each item carries the editor's action code as data. Index 0 is the placeholder, for which
    // Set Table stays disabled.
    m_action->addItem(QStringLiteral("- select action -"), RouteBarEditor::kSelectAction);
    m_action->addItem(QStringLiteral("XY - By Number"), RouteBarEditor::kByNumber);
    m_action->addItem(QStringLiteral("XY - By Name"), RouteBarEditor::kByName);
    m_action->addItem(QStringLiteral("Clear Table"), RouteBarEditor::kClearTable);
    m_setTable = fw::MakePlainButton(this, "setTableButton", QStringLiteral("Set Table"));
    m_setTable->setEnabled(false);
    for (QWidget* w :
         {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_add),
          static_cast<QWidget*>(m_remove), static_cast<QWidget*>(m_action), static_cast<QWidget*>(m_setTable)})
        buttons->addWidget(w);
    top->addLayout(buttons);
    top->addLayout(fw::OkCancelRow(this));

    RefreshList();
    ShowControls();
    // Previous and Next are enabled here once, from the initial row count; no later handler
    // changes them.
    const bool rows = m_editor.RowCount() > 0;
    m_previous->setEnabled(rows);
    m_next->setEnabled(rows);

    connect(m_list, &QListWidget::currentRowChanged, this, &CRouteBar::OnSelectRow);
    connect(m_follow, &QComboBox::activated, this, &CRouteBar::OnFollowChoice);
    connect(m_followCheck, &QCheckBox::clicked, this, &CRouteBar::OnFollowCheck);
    connect(m_previous, &QPushButton::clicked, this, &CRouteBar::OnPrevious);
    connect(m_next, &QPushButton::clicked, this, &CRouteBar::OnNext);
    connect(m_add, &QPushButton::clicked, this, &CRouteBar::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CRouteBar::OnRemove);
    // This also fires when OnSetTable resets the combo to the placeholder, which disables Set
    // Table.
    connect(m_action, &QComboBox::currentIndexChanged, this, &CRouteBar::OnActionChange);
    connect(m_setTable, &QPushButton::clicked, this, &CRouteBar::OnSetTable);
}

void CRouteBar::RefreshList()
{
    m_updating = true;
    SyncRows(m_list, m_editor.RowCount(), [this](int row) { return m_editor.RowText(row); });
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setData(Qt::UserRole, m_editor.RowData(row));
    m_list->setCurrentRow(m_editor.Selected());
    if (m_editor.Selected() >= 0) m_list->scrollToItem(m_list->item(m_editor.Selected()));
    m_updating = false;
}

void CRouteBar::ShowControls()
{
    m_updating = true;
    // With no row selected, the destination is blanked and the combos keep their visibility, while
    // their indexes and enabled states still follow the editor.
    const bool any = m_editor.Selected() >= 0;
    m_destination->setText(any ? fw::ToQString(m_editor.DestinationName()) : QString());
    for (int level = 0; level < 8; ++level) {
        QComboBox* combo = m_levelCombos[static_cast<size_t>(level)];
        if (any) combo->setVisible(m_editor.LevelShown(level));
        combo->setCurrentIndex(m_editor.LevelEntry(level));
        // With Follow on, the level combos and labels are disabled and only the follow combo is
        // enabled, and the other way round with it off.
        combo->setEnabled(!m_editor.Follow());
        m_levelLabels[static_cast<size_t>(level)]->setEnabled(!m_editor.Follow());
    }
    m_followCheck->setChecked(m_editor.Follow());
    m_follow->setCurrentIndex(m_editor.FollowEntry());
    m_follow->setEnabled(m_editor.Follow());
    m_add->setEnabled(m_editor.AddEnabled());
    m_remove->setEnabled(m_editor.RemoveEnabled());
    m_updating = false;
}

void CRouteBar::OnSelectRow()
{
    // Skips the current-row changes that RefreshList causes itself.
    if (m_updating) return;
    m_editor.Select(m_list->currentRow());
    ShowControls();
}

void CRouteBar::OnLevelChoice(int level, int entry)
{
    // A level choice can change row texts, so the list is redrawn before the controls.
    m_editor.ChooseLevel(level, entry);
    RefreshList();
    ShowControls();
}

void CRouteBar::OnFollowChoice(int entry)
{
    m_editor.ChooseFollow(entry);
    RefreshList();
    ShowControls();
}

void CRouteBar::OnFollowCheck(bool on)
{
    // Only the controls are redrawn here; the list is not.
    m_editor.SetFollow(on);
    ShowControls();
}

void CRouteBar::OnPrevious()
{
    m_editor.Previous();
    RefreshList();
    ShowControls();
}

void CRouteBar::OnNext()
{
    m_editor.Next();
    RefreshList();
    ShowControls();
}

void CRouteBar::OnAdd()
{
    m_editor.Add();
    RefreshList();
    ShowControls();
}

void CRouteBar::OnRemove()
{
    m_editor.Remove();
    RefreshList();
    ShowControls();
}

void CRouteBar::OnActionChange()
{
    // Enabled for any real action, disabled for the placeholder at index 0.
    m_setTable->setEnabled(m_action->currentIndex() > 0);
}

void CRouteBar::OnSetTable()
{
    // The editor's action code is taken from the item data, not from the index.
    const int action = m_action->currentData().toInt();
    // Whether or not the action is confirmed, the combo returns to the placeholder afterwards and
    // Set Table is disabled.
    if (m_editor.ConfirmAction(action)) {
        {
            const fw::WaitCursor wait;
            // The list is hidden and the calculating label shown. Pending non-input events are
            // then processed so the label paints before PerformAction holds the event loop.
            m_list->hide();
            m_calculating->show();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_editor.PerformAction(action);
            m_calculating->hide();
            m_list->show();
        }
        RefreshList();
        ShowControls();
    }
    m_action->setCurrentIndex(0);
    m_setTable->setEnabled(false);
}

void CRouteBar::accept()
{
    m_editor.Commit();
    QDialog::accept();
}

} // namespace editors
