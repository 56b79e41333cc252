/*
 * Dialog for the names each physical input shows on the eight levels. An InputNamesEditor holds
 * the names and each input's follow or override state. A table lists every input's shown names,
 * and selecting a row loads that input into the "Current Input" group, where Override enables the
 * name fields and Follow restores the defaults. m_loading is raised around code that fills the
 * fields, and OnNameChange returns while it is set. Next and Previous move the selection and
 * reload the current input.
 */
#include "editors/ui/InputDlg.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

CInputDlg::CInputDlg(CDaventorDoc& doc, QWidget* parent) : CResizingDialog(201, parent), m_doc(doc), m_editor(doc)
{
    setObjectName("inputDialog");
    setWindowTitle(QStringLiteral("Physical Input / Panel Display Names"));
    auto* top = new QVBoxLayout(this);
    m_table = new QTableWidget(InputNamesEditor::kInputs, 9, this);
    m_table->setObjectName("inputList");
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(true);
    m_table->verticalHeader()->hide();
    // Widths are in multiples of an 'X' width: 6 for the input column, 11 for a named level, and 1
    // for an unnamed one. An unnamed level is therefore nearly hidden, though its header reads
    // "LEVEL n".
    const int unit = QFontMetrics(m_table->font()).horizontalAdvance(QLatin1Char('X'));
    QStringList headers{QStringLiteral("Input")};
    m_table->setColumnWidth(0, 6 * unit);
    for (int l = 0; l < 8; ++l) {
        const CLevel* level = doc.GetLevel(l);
        const bool named = level && !level->m_name.empty();
        headers << (named ? fw::ToQString(level->m_name) : QStringLiteral("LEVEL %1").arg(l + 1));
        m_table->setColumnWidth(l + 1, (named ? 11 : 1) * unit);
    }
    m_table->setHorizontalHeaderLabels(headers);
    top->addWidget(m_table, 1);

    auto* current = new QGroupBox(QStringLiteral("Current Input"), this);
    current->setObjectName("currentInputGroup");
    auto* grid = new QGridLayout(current);
    m_inputNumber = new QLineEdit(current);
    m_inputNumber->setObjectName("inputNumberEdit");
    m_inputNumber->setEnabled(false);
    m_follow = new QRadioButton(QStringLiteral("&Follow"), current);
    m_follow->setObjectName("followRadio");
    m_override = new QRadioButton(QStringLiteral("O&verride"), current);
    m_override->setObjectName("overrideRadio");
    auto* group = new QButtonGroup(this);
    group->addButton(m_follow);
    group->addButton(m_override);
    m_allFollow = new QPushButton(QStringLiteral("All->"), current);
    m_allFollow->setObjectName("allFollowButton");
    m_allOverride = new QPushButton(QStringLiteral("All->"), current);
    m_allOverride->setObjectName("allOverrideButton");
    grid->addWidget(m_inputNumber, 0, 0);
    grid->addWidget(m_follow, 0, 1);
    grid->addWidget(m_allFollow, 0, 2);
    grid->addWidget(m_override, 1, 1);
    grid->addWidget(m_allOverride, 1, 2);
    top->addWidget(current);

    auto* names = new QGroupBox(QStringLiteral("Source name"), this);
    names->setObjectName("sourceNameGroup");
    auto* nameGrid = new QGridLayout(names);
    for (int l = 0; l < 8; ++l) {
        const CLevel* level = doc.GetLevel(l);
        m_captions[static_cast<size_t>(l)] = new QLabel(level ? fw::ToQString(level->m_name) : QString(), names);
        m_captions[static_cast<size_t>(l)]->setObjectName(QStringLiteral("levelCaption%1").arg(l + 1));
        m_names[static_cast<size_t>(l)] = new QLineEdit(names);
        m_names[static_cast<size_t>(l)]->setObjectName(QStringLiteral("nameEdit%1").arg(l + 1));
        // Name fields of missing or disabled levels stay hidden, and EnableNames skips them too.
        m_names[static_cast<size_t>(l)]->setVisible(level && level->m_enabled);
        // Two rows of four caption and field pairs: level index 4 sits in row 1, columns 0 and 1.
        nameGrid->addWidget(m_captions[static_cast<size_t>(l)], l / 4, (l % 4) * 2);
        nameGrid->addWidget(m_names[static_cast<size_t>(l)], l / 4, (l % 4) * 2 + 1);
        connect(m_names[static_cast<size_t>(l)], &QLineEdit::textEdited, this, [this, l] { OnNameChange(l); });
    }
    top->addWidget(names);

    auto* buttons = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("&Previous"), this);
    previous->setObjectName("previousButton");
    auto* next = new QPushButton(QStringLiteral("&Next"), this);
    next->setObjectName("nextButton");
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("okButton");
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addStretch();
    buttons->addWidget(ok);
    top->addLayout(buttons);
    SetControlAnchor(m_table, 4 | 8);
    SetControlAnchor(ok, 1 | 2);

    m_loading = true;
    // Column 0 holds the one-based input number; columns 1–8 hold the shown names.
    for (int n = 1; n <= InputNamesEditor::kInputs; ++n) {
        m_table->setItem(n - 1, 0, new QTableWidgetItem(QString::number(n)));
        ShowRow(n);
    }
    m_loading = false;

    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CInputDlg::LoadCurrentInput);
    connect(m_follow, &QRadioButton::clicked, this, &CInputDlg::OnFollowOverride);
    connect(m_override, &QRadioButton::clicked, this, &CInputDlg::OnFollowOverride);
    connect(m_allFollow, &QPushButton::clicked, this, &CInputDlg::OnAllFollow);
    connect(m_allOverride, &QPushButton::clicked, this, &CInputDlg::OnAllOverride);
    connect(next, &QPushButton::clicked, this, &CInputDlg::OnNext);
    connect(previous, &QPushButton::clicked, this, &CInputDlg::OnPrevious);
    connect(ok, &QPushButton::clicked, this, &CInputDlg::accept);
    // With no current row, OnNext selects row 0, so the dialog opens on input 1.
    OnNext();
}

void CInputDlg::ShowRow(int input)
{
    const auto names = m_editor.ShownNames(input);
    for (int l = 0; l < 8; ++l) {
        auto* item = m_table->item(input - 1, l + 1);
        // A missing cell is created on first use, so ShowRow also serves rows not yet filled.
        if (!item) m_table->setItem(input - 1, l + 1, item = new QTableWidgetItem);
        item->setText(fw::ToQString(names[static_cast<size_t>(l)]));
    }
}

void CInputDlg::EnableNames(bool overridden)
{
    for (int l = 0; l < 8; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        if (level && level->m_enabled) m_names[static_cast<size_t>(l)]->setEnabled(overridden);
    }
}

void CInputDlg::LoadCurrentInput()
{
    const int row = m_table->currentRow();
    // With no current row the group keeps what it showed. m_current is one-based.
    if (row < 0) return;
    m_current = row + 1;
    m_table->scrollToItem(m_table->item(row, 0));
    const bool overridden = m_editor.IsOverridden(m_current);
    const auto names = m_editor.ShownNames(m_current);
    m_loading = true;
    m_inputNumber->setText(QString::number(m_current));
    (overridden ? m_override : m_follow)->setChecked(true);
    for (size_t l = 0; l < 8; ++l)
        m_names[l]->setText(fw::ToQString(names[l]));
    m_loading = false;
    EnableNames(overridden);
}

void CInputDlg::OnNameChange(int level)
{
    if (m_loading) return;
    const std::string name = fw::FromQString(m_names[static_cast<size_t>(level)]->text());
    // The table cell follows every keystroke, but the editor stores the name only while Override
    // is checked.
    m_table->item(m_current - 1, level + 1)->setText(fw::ToQString(name));
    if (m_override->isChecked()) m_editor.SetName(m_current, level, name);
}

void CInputDlg::OnFollowOverride()
{
    const bool overridden = m_override->isChecked();
    m_editor.SetOverride(m_current, overridden);
    // Going back to Follow replaces the fields and the row with the defaults. Going to Override
    // keeps the shown names as the starting text.
    if (!overridden) {
        const auto names = m_editor.DefaultNames(m_current);
        m_loading = true;
        for (size_t l = 0; l < 8; ++l)
            m_names[l]->setText(fw::ToQString(names[l]));
        m_loading = false;
        ShowRow(m_current);
    }
    EnableNames(overridden);
}

void CInputDlg::OnAllFollow()
{
    if (fw::MessageBox("Warning: This will change all physical input definitions\nto their defaults. Changes CANNOT "
                       "be undone! Continue?",
                       fw::Buttons::YesNo, fw::Icon::Warning) != fw::Answer::Yes)
        return;
    m_editor.AllFollow();
    m_loading = true;
    // Every row is repainted after AllFollow. AllOverride below repaints no rows and only reloads
    // the current input.
    for (int n = 1; n <= InputNamesEditor::kInputs; ++n)
        ShowRow(n);
    m_loading = false;
    LoadCurrentInput();
    m_table->setFocus();
}

void CInputDlg::OnAllOverride()
{
    if (fw::MessageBox("Warning: This will change all physical input definitions\nto be overridden. Changes CANNOT "
                       "be undone! Continue?",
                       fw::Buttons::YesNo, fw::Icon::Warning) != fw::Answer::Yes)
        return;
    m_editor.AllOverride();
    LoadCurrentInput();
    m_table->setFocus();
}

void CInputDlg::OnNext()
{
    const int row = m_table->currentRow();
    const int next = row < 0 ? 0 : row + 1;
    // On the last row the selection stays and the current input is only reloaded.
    if (next < InputNamesEditor::kInputs) m_table->selectRow(next);
    LoadCurrentInput();
    // The text is selected only when the first name field has focus, so typing replaces it.
    if (focusWidget() == m_names[0]) m_names[0]->selectAll();
}

void CInputDlg::OnPrevious()
{
    const int row = m_table->currentRow();
    // Previous stops at row 0.
    const int previous = row <= 0 ? 0 : row - 1;
    m_table->selectRow(previous);
    LoadCurrentInput();
    // Whichever line edit has focus gets its text selected.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
}

} // namespace editors
