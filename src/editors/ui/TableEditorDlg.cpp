/*
 * Edits the source or destination routing table through a TableEditorBase working copy: a list of
 * row lines on top, and below it the selected row's name, description, printed and LCD legends,
 * and a tick plus division numbers for each level. The constructor opens the editor, builds the
 * controls, labels the levels and shows the first row. Each user edit is written straight into the
 * editor's working row, and the row's list line is refreshed. m_loading is raised whenever the
 * code itself fills controls, so their change signals do not write back. OK runs the editor's
 * checks in order and then calls Commit; the two subclasses only choose which editor to pass in.
 */
#include "editors/ui/TableEditorDlg.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "editors/RoutingTableEditor.h"
#include "editors/ui/InputDlg.h"
#include "editors/ui/LcdLegendEdit.h"
#include "editors/ui/NewRowDlg.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WaitCursor.h"
#include "util/Legends.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace controller;
using namespace fw;
using namespace model;
using namespace util;

namespace editors {

// Stored legends break lines with CRLF and QPlainTextEdit uses LF, so "AB\r\nCD" is shown as
// "AB\nCD".
QString LegendToEdit(const std::string& text)
{
    QString q = fw::ToQString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

// Any CRLF is first collapsed to LF so that the second replace cannot produce "\r\r\n":
// "A\r\nB\nC" becomes "A\nB\nC" and then "A\r\nB\r\nC".
std::string LegendFromEdit(const QString& text)
{
    QString q = text;
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fw::FromQString(q);
}

namespace {

// The width handed to SetElidedText for level names, both in the column headers and beside each
// level's tick box.
constexpr int kLevelNameChars = 10;

} // namespace

// Open runs before Build, and Build already asks the editor whether it holds sources. m_loading
// stays up while the level labels are set, and is lowered before FillList so that selecting row 0
// reaches OnSelChange.
CTableEditorDlg::CTableEditorDlg(CDaventorDoc& doc, std::unique_ptr<TableEditorBase> editor, int templateId,
                                 QWidget* parent)
    : QDialog(parent), m_doc(doc), m_editor(std::move(editor))
{
    FitToScreen(this);
    m_editor->Open();
    Build(templateId);
    m_loading = true;
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = m_editor->Level(l);
        const QString name = level ? fw::ToQString(level->m_name) : QString();
        // Eight level columns side by side: a name longer than a level name should be is cut, not widening them.
        SetElidedText(m_levelNames[static_cast<size_t>(l)], name, kLevelNameChars);
        SetElidedText(m_headers[static_cast<size_t>(l)], name, kLevelNameChars);
        for (int d = 0; d < kShownDivisions; ++d) {
            const char label = m_editor->DivisionLabel(l, d);
            m_divisionLabels[static_cast<size_t>(l)][static_cast<size_t>(d)]->setText(
                label ? fw::ToQString(std::string(1, label)) : QString());
        }
        // A level's tick can change only when the document has that level and it is enabled; a
        // missing level leaves a blank name and a disabled tick.
        m_levelChecks[static_cast<size_t>(l)]->setEnabled(level && level->m_enabled);
    }
    m_loading = false;
    FillList(m_editor->RowCount() > 0 ? 0 : -1);
    m_rowNumber->setText(QStringLiteral("1"));
    if (m_editor->RowCount() > 0)
        ShowRow(0);
    else
        ClearShown();
    // The extra button shows only when the editor asks for it and Build did not mark it "absent"
    // for this form.
    m_extra->setVisible(m_editor->ShowsExtraButton() && !m_extra->property("absent").toBool());
    UpdateEnables();
    // ClearShown writes "0" for an empty table, and this line sets the shown row number back to
    // "1".
    if (m_editor->RowCount() == 0) m_rowNumber->setText(QStringLiteral("1"));
}

CTableEditorDlg::~CTableEditorDlg() = default;

// templateId 193 or 194 selects the small form: it gets the longer "Auto-assignment" caption,
// hides Delete All and Cancel, and for destinations also drops Groups.
void CTableEditorDlg::Build(int templateId)
{
    const bool source = m_editor->IsSourceTable();
    const bool small = templateId == 193 || templateId == 194;
    setObjectName(source ? "sourceDialog" : "destinationDialog");
    setWindowTitle(source ? QStringLiteral("Source Definition") : QStringLiteral("Destination Definition"));

    auto* top = new QVBoxLayout(this);
    auto* headerRow = new QHBoxLayout;
    auto* nameHeader = new QLabel(QStringLiteral("Name"), this);
    nameHeader->setObjectName("nameHeader");
    headerRow->addWidget(nameHeader);
    for (int l = 0; l < kLevels; ++l) {
        auto* h = new QLabel(this);
        h->setObjectName(QStringLiteral("levelHeader%1").arg(l + 1));
        headerRow->addWidget(h);
        m_headers[static_cast<size_t>(l)] = h;
    }
    top->addLayout(headerRow);
    m_list = new QListWidget(this);
    m_list->setObjectName(source ? "sourceList" : "destinationList");
    // Uniform item sizes and a fixed-width font keep each row line's characters at the same width
    // from one line to the next.
    m_list->setUniformItemSizes(true);
    QFont mono = m_list->font();
    mono.setFamily(QStringLiteral("monospace"));
    m_list->setFont(mono);
    top->addWidget(m_list, 1);

    auto* current =
        new QGroupBox(source ? QStringLiteral("Current Source ") : QStringLiteral("Current Destination"), this);
    auto* grid = new QGridLayout(current);
    m_name = new CParsedEdit(current);
    m_name->setObjectName("nameEdit");
    // Row names take digits, letters and the other characters the mask allows, up to 8 characters.
    m_name->SetMask(CParsedEdit::kDigits | CParsedEdit::kLetters | CParsedEdit::kOthers);
    m_name->SetMaxLength(8);
    m_description = new QLineEdit(current);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(32);
    m_printed = new QPlainTextEdit(current);
    m_printed->setObjectName("printedEdit");
    m_printed->setTabChangesFocus(true);
    m_lcd = new CLcdLegendEdit(current);
    m_lcd->setObjectName("lcdEdit");
    m_autoAssign = new QCheckBox(small ? QStringLiteral("Auto-assignment") : QStringLiteral("Auto-assign"), current);
    m_autoAssign->setObjectName("autoAssignCheck");
    m_autoAssign->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Name"), current), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Description"), current), 0, 2);
    grid->addWidget(m_description, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Printed"), current), 1, 0);
    grid->addWidget(m_printed, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("LCD button"), current), 1, 2);
    grid->addWidget(m_lcd, 1, 3);
    grid->addWidget(m_autoAssign, 1, 4);
    m_printed->setFixedHeight(48);
    m_lcd->setFixedHeight(48);
    // Each level gets grid row 2 + l, holding its tick, its name and kShownDivisions label/edit
    // pairs. Which pairs are visible is decided later by ShowDivisionEdits.
    for (int l = 0; l < kLevels; ++l) {
        const size_t li = static_cast<size_t>(l);
        const int row = 2 + l;
        // The "&" makes the level's digit an Alt mnemonic for its tick box.
        m_levelChecks[li] = new QCheckBox(QStringLiteral("&%1").arg(l + 1), current);
        m_levelChecks[li]->setObjectName(QStringLiteral("levelCheck%1").arg(l + 1));
        m_levelNames[li] = new QLabel(current);
        m_levelNames[li]->setObjectName(QStringLiteral("levelName%1").arg(l + 1));
        grid->addWidget(m_levelChecks[li], row, 0);
        grid->addWidget(m_levelNames[li], row, 1);
        auto* numbers = new QHBoxLayout;
        for (int d = 0; d < kShownDivisions; ++d) {
            const size_t di = static_cast<size_t>(d);
            auto* label = new QLabel(current);
            label->setObjectName(QStringLiteral("divisionLabel%1_%2").arg(l + 1).arg(d + 1));
            auto* edit = new CParsedEdit(current);
            edit->setObjectName(QStringLiteral("numberEdit%1_%2").arg(l + 1).arg(d + 1));
            // Division numbers are digits only, at most 4 long. The event filter lets a focus-out
            // check the number, and textEdited fires only on user typing, not on SetValue.
            edit->SetMask(CParsedEdit::kDigits);
            edit->SetMaxLength(4);
            edit->setMaximumWidth(60);
            edit->installEventFilter(this);
            numbers->addWidget(label);
            numbers->addWidget(edit);
            m_divisionLabels[li][di] = label;
            m_numberEdits[li][di] = edit;
            connect(edit, &QLineEdit::textEdited, this, &CTableEditorDlg::OnOutputChange);
        }
        grid->addLayout(numbers, row, 2, 1, 4);
        // The lambda captures the level index, so one slot serves all the tick boxes.
        connect(m_levelChecks[li], &QCheckBox::clicked, this, [this, l] { OnLevelCheck(l); });
    }
    top->addWidget(current);

    auto* counts = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName("countLabel");
    m_rowNumber = new QLineEdit(this);
    m_rowNumber->setObjectName("rowNumberEdit");
    m_rowNumber->setReadOnly(true);
    counts->addWidget(
        new QLabel(source ? QStringLiteral("Sources defined") : QStringLiteral("Destinations defined"), this));
    counts->addWidget(m_count);
    counts->addWidget(m_rowNumber);
    top->addLayout(counts);

    auto* buttons = new QHBoxLayout;
    // Every button is built without autoDefault, so Enter in an edit does not press whichever
    // button last had focus; only OK is made the default.
    auto make = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_add = make("addButton", QStringLiteral("&Add"));
    m_insert = make("insertButton", QStringLiteral("&Insert"));
    m_delete = make("deleteButton", QStringLiteral("De&lete"));
    m_deleteAll = make("deleteAllButton", QStringLiteral("Delete All"));
    m_up = make("upButton", QStringLiteral("&Up"));
    m_down = make("downButton", QStringLiteral("&Down"));
    m_next = make("nextButton", QStringLiteral("&Next"));
    m_previous = make("previousButton", QStringLiteral("&Previous"));
    m_extra = make(source ? "inputNamesButton" : "groupsButton",
                   source ? QStringLiteral("Input Names") : QStringLiteral("Groups..."));
    m_ok = make("okButton", QStringLiteral("&OK"));
    m_cancel = make("cancelButton", QStringLiteral("Cancel"));
    m_ok->setDefault(true);
    top->addLayout(buttons);
    if (small) {
        m_deleteAll->hide();
        m_cancel->hide();
    }
    // A hidden Delete All stays out of reach; the small destination form has no Groups... either.
    m_deleteAll->setProperty("absent", small);
    if (small && !source) m_extra->setProperty("absent", true);

    m_name->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, &CTableEditorDlg::OnSelChange);
    connect(m_name, &QLineEdit::textEdited, this, &CTableEditorDlg::OnNameChange);
    connect(m_description, &QLineEdit::textEdited, this, &CTableEditorDlg::OnDescriptionChange);
    // textChanged also fires on setPlainText, unlike textEdited, which is why OnLegendChange and
    // OnNameChange depend on m_loading.
    connect(m_printed, &QPlainTextEdit::textChanged, this, &CTableEditorDlg::OnLegendChange);
    connect(m_lcd, &QPlainTextEdit::textChanged, this, &CTableEditorDlg::OnLegendChange);
    connect(m_add, &QPushButton::clicked, this, &CTableEditorDlg::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CTableEditorDlg::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CTableEditorDlg::OnDelete);
    connect(m_deleteAll, &QPushButton::clicked, this, &CTableEditorDlg::OnDeleteAll);
    connect(m_up, &QPushButton::clicked, this, &CTableEditorDlg::OnUp);
    connect(m_down, &QPushButton::clicked, this, &CTableEditorDlg::OnDown);
    connect(m_next, &QPushButton::clicked, this, &CTableEditorDlg::OnNext);
    connect(m_previous, &QPushButton::clicked, this, &CTableEditorDlg::OnPrevious);
    connect(m_extra, &QPushButton::clicked, this, &CTableEditorDlg::OnExtraButton);
    connect(m_ok, &QPushButton::clicked, this, &CTableEditorDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CTableEditorDlg::reject);
}

// Returns -1 when the list has no selection, or when its row lies beyond the editor's row count,
// so callers can test row < 0 before indexing the editor.
int CTableEditorDlg::CurrentRow() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < m_editor->RowCount() ? row : -1;
}

// setCurrentRow emits currentRowChanged, so unless m_loading is up, the row is also shown through
// OnSelChange.
void CTableEditorDlg::SelectRow(int row)
{
    m_list->setCurrentRow(row);
    if (row >= 0) m_list->scrollToItem(m_list->item(row));
}

// clear() and addItems change the current row, and m_loading keeps those signals from showing rows
// mid-refill. The selection is made after m_loading is lowered so that the chosen row is shown. An
// out-of-range select leaves nothing selected.
void CTableEditorDlg::FillList(int select)
{
    m_loading = true;
    m_list->clear();
    QStringList lines;
    lines.reserve(m_editor->RowCount());
    for (int r = 0; r < m_editor->RowCount(); ++r)
        lines << fw::ToQString(m_editor->RowLine(r));
    m_list->addItems(lines);
    m_count->setText(QString::number(m_editor->RowCount()));
    m_loading = false;
    if (select >= 0 && select < m_editor->RowCount()) SelectRow(select);
}

// LoadRow fills m_ticks and m_numbers for the row. Setting the texts under m_loading keeps the
// legend textChanged signals from writing the half-loaded controls back into the row.
void CTableEditorDlg::ShowRow(int row)
{
    if (row < 0) return;
    m_loading = true;
    m_name->setText(fw::ToQString(m_editor->Name(row)));
    m_description->setText(fw::ToQString(m_editor->Description(row)));
    m_printed->setPlainText(LegendToEdit(m_editor->PrintedLegend(row)));
    m_lcd->setPlainText(LegendToEdit(m_editor->LcdLegend(row)));
    m_editor->LoadRow(row, m_ticks, m_numbers);
    for (int l = 0; l < kLevels; ++l)
        m_levelChecks[static_cast<size_t>(l)]->setChecked(m_ticks[static_cast<size_t>(l)] != 0);
    m_rowNumber->setText(QString::number(row + 1));
    ShowNumbers();
    ShowDivisionEdits();
    m_loading = false;
}

void CTableEditorDlg::ShowNumbers()
{
    for (size_t l = 0; l < kLevels; ++l)
        for (size_t d = 0; d < kShownDivisions; ++d)
            m_numberEdits[l][d]->SetValue(m_numbers[l][d]);
}

// An unticked level shows no division edits. A ticked level whose ShownDivisionCount is 2 shows
// pairs 0 and 1 and hides the rest.
void CTableEditorDlg::ShowDivisionEdits()
{
    for (int l = 0; l < kLevels; ++l) {
        const int shown = m_ticks[static_cast<size_t>(l)] ? m_editor->ShownDivisionCount(l) : 0;
        for (int d = 0; d < kShownDivisions; ++d) {
            m_numberEdits[static_cast<size_t>(l)][static_cast<size_t>(d)]->setVisible(d < shown);
            m_divisionLabels[static_cast<size_t>(l)][static_cast<size_t>(d)]->setVisible(d < shown);
        }
    }
}

// SaveRow and the range checks take m_ticks and m_numbers, not the controls, so this copy must
// come first whenever the shown values are to be saved or checked.
void CTableEditorDlg::ReadShown()
{
    for (size_t l = 0; l < kLevels; ++l) {
        m_ticks[l] = m_levelChecks[l]->isChecked() ? 1 : 0;
        for (size_t d = 0; d < kShownDivisions; ++d)
            m_numbers[l][d] = m_numberEdits[l][d]->GetValue();
    }
}

// Writes every shown field of the selected row; with no selection it does nothing.
void CTableEditorDlg::SaveCurrent()
{
    const int row = CurrentRow();
    if (row < 0) return;
    m_editor->Name(row) = fw::FromQString(m_name->text());
    m_editor->Description(row) = fw::FromQString(m_description->text());
    m_editor->PrintedLegend(row) = LegendFromEdit(m_printed->toPlainText());
    m_editor->LcdLegend(row) = LegendFromEdit(m_lcd->toPlainText());
    m_editor->SaveRow(row, m_ticks, m_numbers);
}

// The arrays are zeroed too, so the tick boxes, the number edits and the hidden division edits all
// agree on an empty row.
void CTableEditorDlg::ClearShown()
{
    m_loading = true;
    m_name->clear();
    m_description->clear();
    m_printed->clear();
    m_lcd->clear();
    m_ticks = {};
    m_numbers = {};
    for (auto* check : m_levelChecks)
        check->setChecked(false);
    ShowNumbers();
    ShowDivisionEdits();
    m_rowNumber->setText(QStringLiteral("0"));
    m_loading = false;
}

// Add and OK are never disabled here. Insert, Delete, Delete All, Up and Down need at least one
// row and must not be locked by the editor's RowLocks.
void CTableEditorDlg::UpdateEnables()
{
    const bool rows = m_editor->RowCount() > 0;
    const RowLocks locks = m_editor->Locks();
    // A button the panels lock says which option locks it.
    const auto lockable = [](QPushButton* button, bool enabled, bool locked) {
        button->setEnabled(enabled && !locked);
        button->setToolTip(enabled && locked
                               ? QStringLiteral("Locked while panels are defined: \"Lock name table order when "
                                                "panels defined\" is on (Options > General).")
                               : QString());
    };
    lockable(m_insert, rows, locks.insert);
    lockable(m_delete, rows, locks.remove);
    lockable(m_deleteAll, rows && !m_deleteAll->property("absent").toBool(), locks.removeAll);
    lockable(m_up, rows, locks.move);
    lockable(m_down, rows, locks.move);
    m_previous->setEnabled(rows);
    m_next->setEnabled(rows);
    m_name->setEnabled(rows);
    m_description->setEnabled(rows);
    // Once OnExtraButton sets m_groupsRefused, Groups stays disabled whatever the row count.
    m_extra->setEnabled(!m_groupsRefused && !m_extra->property("absent").toBool());
}

void CTableEditorDlg::OnSelChange()
{
    if (m_loading) return;
    ShowRow(CurrentRow());
}

// Any user edit reads and saves the whole shown row and then rewrites that row's list line, so the
// list always reflects the working row.
void CTableEditorDlg::OnOutputChange()
{
    if (m_loading) return;
    const int row = CurrentRow();
    if (row < 0) return;
    ReadShown();
    SaveCurrent();
    m_list->item(row)->setText(fw::ToQString(m_editor->RowLine(row)));
}

// With auto-assign on, both legends come from the name: the printed one split by SplitNameAtBreak,
// the LCD one centred on two lines. m_loading stops OnLegendChange from saving them early, and
// OnOutputChange then saves the name and both legends together.
void CTableEditorDlg::OnNameChange()
{
    if (m_loading || CurrentRow() < 0) return;
    if (m_autoAssign->isChecked()) {
        std::string printed = fw::FromQString(m_name->text());
        std::string lcd = printed;
        SplitNameAtBreak(printed);
        CentreNameOnTwoLines(lcd);
        m_loading = true;
        m_printed->setPlainText(LegendToEdit(printed));
        m_lcd->setPlainText(LegendToEdit(lcd));
        m_loading = false;
    }
    OnOutputChange();
}

// A true result from ValidateRowName pulls focus back to the name edit.
void CTableEditorDlg::OnNameKillFocus()
{
    const int row = CurrentRow();
    if (m_editor->ValidateRowName(fw::FromQString(m_name->text()), row, true)) m_name->setFocus();
}

void CTableEditorDlg::CheckOutputOnKillFocus(int level, int division)
{
    m_editor->CheckNumberOnLeave(level, division,
                                 m_numberEdits[static_cast<size_t>(level)][static_cast<size_t>(division)]->GetValue());
}

// Only a focus-out while the dialog is visible triggers checks, so closing or hiding the dialog
// does not validate. The event is still passed on to QDialog.
bool CTableEditorDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == m_name && m_name->isEnabled()) OnNameKillFocus();
        for (int l = 0; l < kLevels; ++l)
            for (int d = 0; d < kShownDivisions; ++d)
                if (watched == m_numberEdits[static_cast<size_t>(l)][static_cast<size_t>(d)])
                    CheckOutputOnKillFocus(l, d);
    }
    return QDialog::eventFilter(watched, event);
}

// Only the stored description changes; the list line is left as it was.
void CTableEditorDlg::OnDescriptionChange()
{
    const int row = CurrentRow();
    if (!m_loading && row >= 0) m_editor->Description(row) = fw::FromQString(m_description->text());
}

void CTableEditorDlg::OnLegendChange()
{
    const int row = CurrentRow();
    if (m_loading || row < 0) return;
    m_editor->PrintedLegend(row) = LegendFromEdit(m_printed->toPlainText());
    m_editor->LcdLegend(row) = LegendFromEdit(m_lcd->toPlainText());
}

// ReadShown runs first, so m_ticks already holds the new tick state. Ticking fills only the empty
// or non-positive numbers among the level's first min(m_refCount, kShownDivisions) divisions with
// the editor's proposal. For example, numbers {5, 0} with proposal {7, 8} become {5, 8}. Unticking
// zeros all of them.
void CTableEditorDlg::OnLevelCheck(int level)
{
    ReadShown();
    const size_t l = static_cast<size_t>(level);
    if (m_ticks[l]) {
        const auto proposal = m_editor->ProposeForTick(level, CurrentRow());
        const CLevel* lv = m_editor->Level(level);
        const int divisions = lv ? std::min<int>(lv->m_refCount, kShownDivisions) : 0;
        for (int d = 0; d < divisions; ++d)
            if (m_numbers[l][static_cast<size_t>(d)] <= 0)
                m_numbers[l][static_cast<size_t>(d)] = proposal[static_cast<size_t>(d)];
    } else {
        m_numbers[l].fill(0);
    }
    m_loading = true;
    ShowNumbers();
    ShowDivisionEdits();
    m_loading = false;
    OnOutputChange();
}

// Insert needs a selected row and places rows at it, while Add passes -1. reprompt lets AddRows
// ask again through a fresh CNewRowDlg, with the count cut to that dialog's capacity; a cancel
// returns false. AddRows returns the last row added, or a negative value when none was added, in
// which case the previous selection is kept.
void CTableEditorDlg::AddOrInsert(bool insert)
{
    const int selected = CurrentRow();
    if (insert && selected < 0) return;
    const bool source = m_editor->IsSourceTable();
    if (m_editor->RowCount() >= m_editor->Capacity()) {
        fw::MessageBox(source ? "Maximum number of sources defined" : "Maximum number of destinations defined",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    CNewRowDlg dialog(m_doc, *m_editor, insert, this);
    if (dialog.exec() != QDialog::Accepted) return;
    auto reprompt = [this, insert](NewRowRequest& request) {
        CNewRowDlg again(m_doc, *m_editor, insert, this);
        again.SetCount(std::min(request.count, again.Capacity()));
        if (again.exec() != QDialog::Accepted) return false;
        request = again.Request();
        return true;
    };
    const int last = m_editor->AddRows(dialog.Request(), insert ? selected : -1, reprompt);
    FillList(last >= 0 ? last : selected);
    if (last >= 0) ShowRow(last);
    UpdateEnables();
}

void CTableEditorDlg::OnAdd()
{
    AddOrInsert(false);
}

void CTableEditorDlg::OnInsert()
{
    AddOrInsert(true);
}

// takeItem hands the item back to the caller, so it must be deleted here. m_loading stops the
// removal's currentRowChanged from showing a shifted row. Deleting index 4 of 5 rows selects
// min(4, 3) = 3.
void CTableEditorDlg::OnDelete()
{
    const int row = CurrentRow();
    if (row >= 0 && m_editor->Delete(row)) {
        m_loading = true;
        delete m_list->takeItem(row);
        m_loading = false;
        m_count->setText(QString::number(m_editor->RowCount()));
        if (m_editor->RowCount() > 0) {
            const int next = std::min(row, m_editor->RowCount() - 1);
            SelectRow(next);
            ShowRow(next);
        }
    }
    // Also runs when the delete was refused or no row was selected, and clears the controls
    // whenever the table ends up empty.
    if (m_editor->RowCount() == 0) ClearShown();
    UpdateEnables();
}

void CTableEditorDlg::OnDeleteAll()
{
    m_editor->DeleteAll();
    FillList(-1);
    ClearShown();
    UpdateEnables();
}

// The list's selection is not rebuilt; moving the selection to the new position also shows that
// row.
void CTableEditorDlg::ShowMoved(int from, int to)
{
    // Only the two lines that swapped places change; a full table keeps its list.
    m_loading = true;
    m_list->item(from)->setText(fw::ToQString(m_editor->RowLine(from)));
    m_list->item(to)->setText(fw::ToQString(m_editor->RowLine(to)));
    m_loading = false;
    SelectRow(to);
    ShowRow(to);
}

void CTableEditorDlg::OnUp()
{
    const int row = CurrentRow();
    if (row > 0 && m_editor->MoveUp(row)) ShowMoved(row, row - 1);
}

void CTableEditorDlg::OnDown()
{
    const int row = CurrentRow();
    if (row >= 0 && m_editor->MoveDown(row)) ShowMoved(row, row + 1);
}

// Selecting all in the focused line edit lets typing replace its contents on the new row, as with
// Previous.
void CTableEditorDlg::OnNext()
{
    const int row = CurrentRow();
    if (row >= 0 && row + 1 < m_editor->RowCount()) {
        SelectRow(row + 1);
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
    }
}

void CTableEditorDlg::OnPrevious()
{
    const int row = CurrentRow();
    if (row > 0) {
        SelectRow(row - 1);
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
    }
}

// For sources, the input names dialog runs and the physical inputs are marked changed after it
// closes, whether or not anything was changed.
void CTableEditorDlg::OnExtraButton()
{
    if (m_editor->IsSourceTable()) {
        CInputDlg dialog(m_doc, nullptr);
        dialog.exec();
        m_doc.MarkPhysicalInputsChanged(1);
        // The names are written into the document as they are typed; the save prompt must know of them.
        if (dialog.Changed()) m_doc.SetModifiedFlag();
        return;
    }
    // Groups are refused while the editor reports a re-ordered table, and the button is then
    // disabled.
    if (m_editor->IsReordered()) {
        fw::MessageBox("The destination table has been re-ordered.\nGroups cannot be edited until the changes have "
                       "been accepted.");
        m_groupsRefused = true;
        UpdateEnables();
        return;
    }
    // The controller's destination groups over the editor's working rows, in their current order.
    auto* destinations = dynamic_cast<RoutingTableEditor<CDestination>*>(m_editor.get());
    if (!destinations) return;
    std::vector<CDestination*> rows;
    for (int i = 0; i < destinations->RowCount(); ++i)
        rows.push_back(&destinations->Row(i));
    controller::RunDestinationGroups(m_doc, rows, this);
}

// The checks run in order: the row name, then the shown number ranges, then duplicate outputs when
// the profile's "Check Duplicate Outputs" setting is not 0 (1 when unset), then RemapAfterReorder,
// and only then Commit. A failure at any step returns with the dialog still open.
void CTableEditorDlg::accept()
{
    // The destination OK can scan every pair of rows; the cursor says so until OK ends, whichever way it ends.
    const fw::WaitCursor wait(!m_editor->IsSourceTable());
    ReadShown();
    const int row = CurrentRow();
    if (row >= 0) {
        if (m_editor->ValidateRowName(fw::FromQString(m_name->text()), row, false)) {
            m_name->setFocus();
            return;
        }
        // When the ranges fail, the numbers are redisplayed as CheckShownRanges left them, saved
        // into the row, and the row's line is refreshed before returning.
        if (!m_editor->CheckShownRanges(m_ticks, m_numbers)) {
            m_loading = true;
            ShowNumbers();
            m_loading = false;
            SaveCurrent();
            m_list->item(row)->setText(fw::ToQString(m_editor->RowLine(row)));
            return;
        }
    }
    if (!m_editor->IsSourceTable() && fw::Profile::Default().GetInt("Default", "Check Duplicate Outputs", 1) != 0)
        m_editor->CheckDuplicateOutputs([this](int r) {
            SelectRow(r);
            ShowRow(r);
        });
    if (!m_editor->RemapAfterReorder()) return;
    m_editor->Commit();
    QDialog::accept();
}

// Supplies a DestinationTableEditor over the document as the base dialog's editor.
CDestinationDlg::CDestinationDlg(CDaventorDoc& doc, int templateId, QWidget* parent)
    : CTableEditorDlg(doc, std::make_unique<DestinationTableEditor>(doc), templateId, parent)
{
}

// Supplies a SourceTableEditor over the document as the base dialog's editor.
CSourceDlg::CSourceDlg(CDaventorDoc& doc, int templateId, QWidget* parent)
    : CTableEditorDlg(doc, std::make_unique<SourceTableEditor>(doc), templateId, parent)
{
}

} // namespace editors
