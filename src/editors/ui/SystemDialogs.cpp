/*
 * Implements four system dialogs. CLevelDlg and CExtSCLevMap mirror editor objects from the core:
 * handlers copy widgets into the editor and redraw from it. CSysEdit keeps its texts in members;
 * exec shows whatever those members hold, and OK copies back only the texts the user changed.
 * CSysVersionDlg records each control change in its state object, which also computes the limits
 * text it shows.
 */
#include "editors/ui/SystemDialogs.h"

#include "editors/ui/TableEditorDlg.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColumnList.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

// --- System Levels --------------------------------------------------------------------------------------------

CLevelDlg::CLevelDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_editor(doc)
{
    FitToScreen(this);
    setObjectName("levelDialog");
    setWindowTitle(QStringLiteral("System Levels"));
    auto* top = new QHBoxLayout(this);
    // One row per level, with columns for number, name and the two flags.
    m_list = new CColumnList({{"Level", 8}, {"Name", 10}, {"Enabled", 8}, {"Complex", 8}}, this);
    m_list->setObjectName("levelList");
    top->addWidget(m_list, 1);
    auto* form = new QFormLayout;
    m_name = new CParsedEdit(this);
    m_name->setObjectName("nameEdit");
    // The name takes digits, letters and other characters, up to eight.
    m_name->SetMask(CParsedEdit::kDigits | CParsedEdit::kLetters | CParsedEdit::kOthers);
    m_name->SetMaxLength(8);
    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setObjectName("enabledCheck");
    m_complex = new QCheckBox(QStringLiteral("Complex"), this);
    m_complex->setObjectName("complexCheck");
    m_autoAssign = new QCheckBox(QStringLiteral("Auto-assignment"), this);
    m_autoAssign->setObjectName("autoAssignCheck");
    // Auto-assignment starts on, so typing a name fills the legends unless the user turns it off.
    m_autoAssign->setChecked(true);
    m_printed = new QPlainTextEdit(this);
    m_printed->setObjectName("printedEdit");
    m_printed->setTabChangesFocus(true);
    m_lcd = new QPlainTextEdit(this);
    m_lcd->setObjectName("lcdEdit");
    m_lcd->setTabChangesFocus(true);
    m_printed->setFixedHeight(48);
    m_lcd->setFixedHeight(48);
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(m_enabled);
    form->addRow(m_complex);
    form->addRow(QStringLiteral("Printed"), m_printed);
    form->addRow(QStringLiteral("LCD button"), m_lcd);
    form->addRow(m_autoAssign);
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral("&Add"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("&Delete"));
    auto* ok = fw::MakePlainButton(this, "okButton", QStringLiteral("OK"));
    ok->setDefault(true);
    form->addRow(add, m_delete);
    form->addRow(ok);
    top->addLayout(form);

    // Every level gets a row, in use or not, so a row index is always the level number.
    for (int l = 0; l < LevelEditor::kLevels; ++l)
        m_list->addItem(fw::ToQString(m_editor.RowText(l)));
    // Connected before setCurrentRow(0) below, so selecting row 0 fills the form through
    // OnSelectLevel.
    connect(m_list, &QListWidget::currentRowChanged, this, &CLevelDlg::OnSelectLevel);
    connect(m_enabled, &QCheckBox::clicked, this, &CLevelDlg::StoreCurrentLevel);
    connect(m_complex, &QCheckBox::clicked, this, &CLevelDlg::StoreCurrentLevel);
    // textEdited fires only for user edits, not for the setText in ShowValues.
    connect(m_name, &QLineEdit::textEdited, this, &CLevelDlg::OnNameChange);
    // textChanged also fires on setPlainText, which is why OnLegendChange checks m_loading.
    connect(m_printed, &QPlainTextEdit::textChanged, this, &CLevelDlg::OnLegendChange);
    connect(m_lcd, &QPlainTextEdit::textChanged, this, &CLevelDlg::OnLegendChange);
    connect(add, &QPushButton::clicked, this, &CLevelDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CLevelDlg::OnDelete);
    // Plain OK button wired straight to accept; there is no Cancel.
    connect(ok, &QPushButton::clicked, this, &CLevelDlg::accept);
    m_list->setCurrentRow(0);
}

void CLevelDlg::ShowValues(const LevelValues& v)
{
    // m_loading mutes the change handlers while the form is set from code.
    m_loading = true;
    m_name->setText(fw::ToQString(v.name));
    m_enabled->setChecked(v.enabled != 0);
    m_complex->setChecked(v.complex != 0);
    m_printed->setPlainText(LegendToEdit(v.printedLegend));
    m_lcd->setPlainText(LegendToEdit(v.lcdLegend));
    m_loading = false;
}

LevelValues CLevelDlg::ReadValues() const
{
    LevelValues v;
    v.name = fw::FromQString(m_name->text());
    v.enabled = m_enabled->isChecked() ? 1 : 0;
    v.complex = m_complex->isChecked() ? 1 : 0;
    v.printedLegend = LegendFromEdit(m_printed->toPlainText());
    v.lcdLegend = LegendFromEdit(m_lcd->toPlainText());
    return v;
}

void CLevelDlg::RefreshRow(int level)
{
    // A level without a row is ignored.
    if (auto* item = m_list->item(level)) item->setText(fw::ToQString(m_editor.RowText(level)));
}

void CLevelDlg::ShowAccess(int level)
{
    // `fields` controls the name, Complex and both legends, and `enable` controls the Enabled box;
    // Delete needs both.
    const LevelAccess access = m_editor.Access(level);
    for (QWidget* w : {static_cast<QWidget*>(m_complex), static_cast<QWidget*>(m_name),
                       static_cast<QWidget*>(m_printed), static_cast<QWidget*>(m_lcd)})
        w->setEnabled(access.fields);
    m_enabled->setEnabled(access.enable);
    m_delete->setEnabled(access.fields && access.enable);
}

void CLevelDlg::OnSelectLevel()
{
    // Selection changes made while the form is loading are ignored.
    if (m_loading) return;
    const int level = m_list->currentRow();
    if (level < 0) return;
    ShowAccess(level);
    ShowValues(m_editor.Values(level));
}

void CLevelDlg::StoreCurrentLevel()
{
    const int level = m_list->currentRow();
    if (m_loading || level < 0) return;
    // When the editor refuses the values, the form is reloaded from what the editor kept, so it
    // never shows values that were not stored.
    if (!m_editor.Store(level, ReadValues())) ShowValues(m_editor.Values(level));
    // Taken into use, the level takes a name; out of use, it takes none until it is in use again.
    ShowAccess(level);
    RefreshRow(level);
}

void CLevelDlg::OnNameChange()
{
    if (m_loading || m_list->currentRow() < 0) return;
    // With auto-assignment on, legends are derived from the values just read and shown before
    // storing. ShowValues writes the name back as it was read.
    if (m_autoAssign->isChecked()) {
        LevelValues v = ReadValues();
        LevelEditor::AssignLegends(v);
        ShowValues(v);
    }
    StoreCurrentLevel();
}

void CLevelDlg::OnLegendChange()
{
    const int level = m_list->currentRow();
    if (m_loading || level < 0) return;
    // Starts from the stored values and replaces only the two legends, so a legend edit stores
    // nothing else from the form.
    LevelValues v = m_editor.Values(level);
    v.printedLegend = LegendFromEdit(m_printed->toPlainText());
    v.lcdLegend = LegendFromEdit(m_lcd->toPlainText());
    m_editor.Store(level, v);
}

void CLevelDlg::OnAdd()
{
    // Add returns -1 when no level can be added, and nothing changes.
    const int level = m_editor.Add();
    if (level < 0) return;
    RefreshRow(level);
    m_list->setCurrentRow(level);
    // Called directly because setCurrentRow emits no change when the row is already current, and
    // the form must show the new level either way.
    OnSelectLevel();
    // The proposed name is there to be typed over.
    m_name->setFocus();
    m_name->selectAll();
}

void CLevelDlg::OnDelete()
{
    const int level = m_list->currentRow();
    if (level < 0) return;
    // Delete returns the row to select next; OnSelectLevel is then called directly for the same
    // reason as in OnAdd.
    const int next = m_editor.Delete(level);
    RefreshRow(level);
    m_list->setCurrentRow(next);
    OnSelectLevel();
}

// --- External-SC Level Map ------------------------------------------------------------------------------------

CExtSCLevMap::CExtSCLevMap(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_editor(doc)
{
    FitToScreen(this);
    setObjectName("extLevelMapDialog");
    setWindowTitle(QStringLiteral("External-SC Level Map"));
    auto* grid = new QGridLayout(this);
    m_triggered = new QComboBox(this);
    m_triggered->setObjectName("triggeredCombo");
    m_levels = new QListWidget(this);
    m_levels->setObjectName("levelsList");
    m_levels->setSelectionMode(QAbstractItemView::MultiSelection);
    m_actioned = new QListWidget(this);
    m_actioned->setObjectName("actionedList");
    m_actioned->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* add = fw::MakePlainButton(this, "addButton", QStringLiteral(">>"));
    auto* remove = fw::MakePlainButton(this, "deleteButton", QStringLiteral("Delete"));
    auto* buttons = fw::OkCancelButtons(this);
    grid->addWidget(new QLabel(QStringLiteral("Triggered Level"), this), 0, 0);
    grid->addWidget(m_triggered, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Levels"), this), 2, 0);
    grid->addWidget(m_levels, 3, 0);
    grid->addWidget(add, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Actioned Levels"), this), 2, 2);
    grid->addWidget(m_actioned, 3, 2);
    grid->addWidget(remove, 4, 2);
    grid->addWidget(buttons, 5, 0, 1, 3);

    // The levels list and the triggered combo both hold the levels in use in the editor's order;
    // the combo keeps each level number as item data.
    for (int level : m_editor.LevelsInUse()) {
        const QString name = fw::ToQString(m_editor.LevelName(level));
        m_levels->addItem(name);
        m_triggered->addItem(name, level);
    }
    m_triggered->setCurrentIndex(m_triggered->count() > 0 ? 0 : -1);
    // The signal is connected only afterwards, so the first setCurrentIndex does not reach
    // OnTriggeredChange and the editor is set here directly.
    m_editor.SetTriggered(0);
    RefillActioned();
    connect(m_triggered, &QComboBox::currentIndexChanged, this, &CExtSCLevMap::OnTriggeredChange);
    connect(add, &QPushButton::clicked, this, &CExtSCLevMap::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CExtSCLevMap::OnDelete);
}

void CExtSCLevMap::RefillActioned()
{
    // Rebuilt from scratch each time, and each item keeps its level number as data.
    m_actioned->clear();
    for (int level : m_editor.Actioned()) {
        auto* item = new QListWidgetItem(fw::ToQString(m_editor.LevelName(level)), m_actioned);
        item->setData(Qt::UserRole, level);
    }
}

void CExtSCLevMap::OnTriggeredChange()
{
    const QVariant entry = m_triggered->currentData();
    // Without a current item, currentData is invalid and 0 is used.
    m_editor.SetTriggered(entry.isValid() ? entry.toInt() : 0);
    RefillActioned();
}

void CExtSCLevMap::OnAdd()
{
    // Row k of the levels list is level k + 1: the levels in use are always the first ones.
    std::vector<int> levels;
    for (int k = 0; k < m_levels->count(); ++k)
        if (m_levels->item(k)->isSelected()) levels.push_back(k);
    m_editor.AddActioned(levels);
    RefillActioned();
}

void CExtSCLevMap::OnDelete()
{
    std::vector<int> levels;
    // Actioned items carry their level numbers, so removal goes by number, not by row.
    for (auto* item : m_actioned->selectedItems())
        levels.push_back(item->data(Qt::UserRole).toInt());
    m_editor.RemoveActioned(levels);
    RefillActioned();
}

void CExtSCLevMap::accept()
{
    m_editor.Commit();
    QDialog::accept();
}

// --- System Parameters ----------------------------------------------------------------------------------------

CSysEdit::CSysEdit(QWidget* parent) : QDialog(parent)
{
    FitToScreen(this);
    setObjectName("systemDescriptionDialog");
    setWindowTitle(QStringLiteral("System Parameters"));
    auto* form = new QFormLayout(this);
    // Makes a named line edit owned by the dialog and adds it as a labelled form row.
    auto line = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    m_nameEdit = line("nameEdit", QStringLiteral("System Name"));
    m_versionEdit = line("versionEdit", QStringLiteral("Version"));
    // The version is limited to six characters.
    m_versionEdit->setMaxLength(6);
    m_authorEdit = line("authorEdit", QStringLiteral("Author"));
    m_jobEdit = line("jobEdit", QStringLiteral("Job Number"));
    // Only the version has a length of its own; the document holds the other texts at any length, and an edit's
    // default limit would cut them.
    for (QLineEdit* edit : {m_nameEdit, m_authorEdit, m_jobEdit})
        edit->setMaxLength(std::numeric_limits<int>::max());
    m_notesEdit = new QPlainTextEdit(this);
    m_notesEdit->setObjectName("notesEdit");
    m_notesEdit->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Notes"), m_notesEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    form->addRow(buttons);
    // OK copies changed texts into the members before accepting; Cancel leaves the members as they
    // were.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        TakeTexts();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &CSysEdit::reject);
}

void CSysEdit::TakeTexts()
{
    // An edit shows a text as it can (the version's first 6 characters, line ends and characters as the edit
    // holds them); only a text the user changed is read back from it, so an unchanged OK keeps the file's text.
    const auto line = [this](std::string& text, size_t field, const QLineEdit* edit) {
        // For example, if the file's version has eight characters, the edit shows the first six.
        // If the user does not touch it, the edit text equals m_shown[1] and the member keeps all
        // eight.
        if (edit->text() != m_shown[field]) text = fw::FromQString(edit->text());
    };
    line(m_name, 0, m_nameEdit);
    line(m_version, 1, m_versionEdit);
    line(m_author, 2, m_authorEdit);
    line(m_job, 3, m_jobEdit);
    // Notes are converted back with LegendFromEdit, and only when they differ from what was shown.
    if (m_notesEdit->toPlainText() != m_shown[4]) m_notes = LegendFromEdit(m_notesEdit->toPlainText());
}

int CSysEdit::exec()
{
    // The edits are refilled from the members on every run.
    m_nameEdit->setText(fw::ToQString(m_name));
    m_versionEdit->setText(fw::ToQString(m_version));
    m_authorEdit->setText(fw::ToQString(m_author));
    m_jobEdit->setText(fw::ToQString(m_job));
    m_notesEdit->setPlainText(LegendToEdit(m_notes));
    // Records what the edits show after any cutting or conversion, taken from the widgets
    // themselves, so TakeTexts compares like with like.
    m_shown = {m_nameEdit->text(), m_versionEdit->text(), m_authorEdit->text(), m_jobEdit->text(),
               m_notesEdit->toPlainText()};
    return QDialog::exec();
}

// --- System Version Configuration -----------------------------------------------------------------------------

CSysVersionDlg::CSysVersionDlg(QWidget* parent) : QDialog(parent)
{
    FitToScreen(this);
    setObjectName("systemVersionDialog");
    setWindowTitle(QStringLiteral("System Version Configuration "));
    auto* grid = new QGridLayout(this);
    const char* names[4] = {"routerRadio", "ordelRadio", "kryRadio", "brintelERadio"};
    const char* texts[4] = {"Router/BrintelA", "Ordel", "Kry-FC-SC", "BrintelE"};
    // The button index matches the SystemChoice values, since OnUpdateControls casts the index of
    // the checked button.
    for (int i = 0; i < 4; ++i) {
        m_choices[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(texts[i]), this);
        m_choices[static_cast<size_t>(i)]->setObjectName(names[i]);
        grid->addWidget(m_choices[static_cast<size_t>(i)], i, 0);
        connect(m_choices[static_cast<size_t>(i)], &QRadioButton::clicked, this, &CSysVersionDlg::OnUpdateControls);
    }
    m_slave = new QCheckBox(QStringLiteral("Slave"), this);
    m_slave->setObjectName("slaveCheck");
    m_advanced = new QCheckBox(QStringLiteral("Advanced Frame"), this);
    m_advanced->setObjectName("advancedFrameCheck");
    m_routerLabel = new QLabel(QStringLiteral("Router Version"), this);
    m_routerLabel->setObjectName("routerVersionLabel");
    m_routerVersion = new QComboBox(this);
    m_routerVersion->setObjectName("routerVersionCombo");
    for (const char* v : kRouterVersions)
        m_routerVersion->addItem(QString::fromLatin1(v));
    // No router version is chosen at first, so routerVersionIndex reads -1 until the user picks
    // one.
    m_routerVersion->setCurrentIndex(-1);
    m_limits = new QLabel(this);
    m_limits->setObjectName("limitsLabel");
    auto* changeDefault = fw::MakePlainButton(this, "changeDefaultButton", QStringLiteral("Change Default"));
    auto* buttons = fw::OkCancelButtons(this);
    grid->addWidget(m_slave, 4, 0);
    grid->addWidget(m_advanced, 5, 0);
    grid->addWidget(m_routerLabel, 0, 1);
    grid->addWidget(m_routerVersion, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Configuration Limits:"), this), 2, 1);
    grid->addWidget(m_limits, 3, 1, 2, 1);
    grid->addWidget(changeDefault, 5, 1);
    grid->addWidget(buttons, 6, 0, 1, 2);
    connect(m_routerVersion, &QComboBox::activated, this, &CSysVersionDlg::OnUpdateControls);
    // Slave only updates the state, while Advanced Frame also reruns the update so the limits
    // follow.
    connect(m_slave, &QCheckBox::clicked, this, [this](bool on) { m_state.slave = on ? 1 : 0; });
    connect(m_advanced, &QCheckBox::clicked, this, [this](bool on) {
        m_state.advancedFrame = on ? 1 : 0;
        OnUpdateControls();
    });
    connect(changeDefault, &QPushButton::clicked, this, &CSysVersionDlg::OnChangeDefault);
}

void CSysVersionDlg::Prepare()
{
    // Open reloads the state each time the dialog runs; the checkboxes are then set from it.
    m_state.Open();
    // Only the generation-10 controller is offered.
    for (int i = 0; i < 3; ++i)
        m_choices[static_cast<size_t>(i)]->hide();
    m_choices[3]->show();
    // The button is checked before OnUpdateControls, so the state takes choice index 3.
    m_choices[3]->setChecked(true);
    m_slave->setChecked(m_state.slave != 0);
    m_advanced->setChecked(m_state.advancedFrame != 0);
    OnUpdateControls();
}

int CSysVersionDlg::exec()
{
    Prepare();
    return QDialog::exec();
}

void CSysVersionDlg::OnUpdateControls()
{
    // Radio buttons under one parent are exclusive, so at most one is checked; with none checked,
    // the choice stays as it was.
    for (int i = 0; i < 4; ++i)
        if (m_choices[static_cast<size_t>(i)]->isChecked()) m_state.choice = static_cast<SystemChoice>(i);
    // This is -1 while no version is chosen.
    m_state.routerVersionIndex = m_routerVersion->currentIndex();
    // Update recomputes the limits and can change advancedFrame, so the checkbox is synced again
    // below.
    m_state.Update();
    const bool router = m_state.choice == SystemChoice::Router;
    m_routerVersion->setVisible(router);
    m_routerLabel->setVisible(router);
    // Advanced Frame is offered only for the router choice with version index 0, 1 or 2.
    m_advanced->setVisible(router && m_state.routerVersionIndex >= 0 && m_state.routerVersionIndex <= 2);
    m_slave->setVisible(m_state.choice == SystemChoice::KryFcSc);
    m_advanced->setChecked(m_state.advancedFrame != 0);
    m_limits->setText(QString::fromLatin1(m_state.limits.c_str()));
}

void CSysVersionDlg::OnChangeDefault()
{
    // Syncs the state with the controls before trying to write the default.
    OnUpdateControls();
    // The router choice without a version has no generation to write; say so instead of writing a guess.
    if (!m_state.ChangeDefault()) fw::MessageBox("Select a router version first.", fw::Buttons::Ok, fw::Icon::Warning);
}

} // namespace editors
