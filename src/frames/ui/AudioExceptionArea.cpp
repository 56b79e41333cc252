/*
 * Builds the exception area: a list of current exceptions with New and Delete buttons, beside an
 * editor holding the type box, the input and output range rows, the value box, and OK and Cancel.
 * Load copies a CAudioExceptionPage's lines, selection, editor state and ranges into these
 * widgets. Store writes only the four range edits back, and the buttons' handlers are attached
 * later by Connect.
 */
#include "frames/ui/AudioExceptionArea.h"

#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

namespace {
// One row of a first and a last number, 1 to 1024.
QWidget* RangeRow(QWidget* parent, const QString& label, const QString& names, QLineEdit*& first, QLineEdit*& last)
{
    // first and last are returned through the reference parameters, which is how the constructor
    // fills m_inFirst, m_inLast, m_outFirst and m_outLast.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Object names are the given prefix plus FirstEdit or LastEdit, such as inputFirstEdit.
    first = RangeEdit(row, names + "FirstEdit", 1, 1024);
    last = RangeEdit(row, names + "LastEdit", 1, 1024);
    layout->addWidget(new QLabel(label, row));
    layout->addWidget(first);
    layout->addWidget(last);
    return row;
}
} // namespace

AudioExceptionArea::AudioExceptionArea(const QString& title, const QString& editorTitle, const QStringList& types,
                                       QWidget* parent)
    : QGroupBox(title, parent)
{
    setObjectName("advancedArea");
    auto* a = new QHBoxLayout(this);
    auto* current = new QGroupBox("Current Exceptions", this);
    auto* c = new QVBoxLayout(current);
    m_list = new QTreeWidget(current);
    m_list->setObjectName("exceptionList");
    m_list->setHeaderLabels({"Type", "Value", "Ip Range", "Op Range"});
    m_list->setRootIsDecorated(false);
    m_add = fw::MakeButton(current, "newExceptionButton", "New Exception");
    m_delete = fw::MakeButton(current, "deleteExceptionButton", "Delete Exception");
    c->addWidget(m_list);
    c->addWidget(m_add);
    c->addWidget(m_delete);
    a->addWidget(current);

    // m_editor is a QWidget either way, so the code below does not depend on which kind it is.
    m_editor = editorTitle.isEmpty() ? new QWidget(this) : new QGroupBox(editorTitle, this);
    m_editor->setObjectName("exceptionEditor");
    auto* e = new QFormLayout(m_editor);
    m_type = fw::MakeCombo(m_editor, "exceptionTypeCombo", types);
    m_inputRow = RangeRow(m_editor, "Inputs", "input", m_inFirst, m_inLast);
    m_outputRow = RangeRow(m_editor, "Outputs", "output", m_outFirst, m_outLast);
    m_value = fw::MakeCombo(m_editor, "valueCombo");
    // The value box gets its own layout, kept in m_valueRow, rather than being added to the form
    // directly.
    m_valueRow = new QHBoxLayout;
    m_valueRow->addWidget(m_value);
    m_ok = fw::MakeButton(m_editor, "editorOkButton", "OK");
    m_cancel = fw::MakeButton(m_editor, "editorCancelButton", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    e->addRow("Exception Type", m_type);
    e->addRow(m_inputRow);
    e->addRow(m_outputRow);
    e->addRow("Value", m_valueRow);
    e->addRow(buttons);
    a->addWidget(m_editor);
}

void AudioExceptionArea::Load(const CAudioExceptionPage& page, int typeIndex)
{
    // The whole area is hidden unless the page's advanced flag is set.
    setVisible(page.m_advanced != 0);
    m_list->clear();
    for (const auto& line : page.Lines())
        new QTreeWidgetItem(m_list, {fw::ToQString(line.type), fw::ToQString(line.value), fw::ToQString(line.inputs),
                                     fw::ToQString(line.outputs)});
    // The range check keeps a -1 or stale selection from reaching topLevelItem, which returns null
    // past the end.
    if (page.m_selected >= 0 && page.m_selected < m_list->topLevelItemCount())
        m_list->topLevelItem(page.m_selected)->setSelected(true);
    m_delete->setEnabled(page.m_selected >= 0);
    m_editor->setEnabled(page.m_editorEnabled != 0);
    // setCurrentIndex emits currentIndexChanged, so an owner that connected the type box sees this
    // change too.
    m_type->setCurrentIndex(typeIndex);
    m_inFirst->setText(QString::number(page.m_inFirst));
    m_inLast->setText(QString::number(page.m_inLast));
    m_outFirst->setText(QString::number(page.m_outFirst));
    m_outLast->setText(QString::number(page.m_outLast));
    m_inputRow->setVisible(page.IsInputRangeShown());
    m_outputRow->setVisible(page.IsOutputRangeShown());
}

void AudioExceptionArea::Store(CAudioExceptionPage& page) const
{
    page.m_inFirst = Number(m_inFirst);
    page.m_inLast = Number(m_inLast);
    page.m_outFirst = Number(m_outFirst);
    page.m_outLast = Number(m_outLast);
}

} // namespace frames
