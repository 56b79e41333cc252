/*
 * Builds the New Source or New Destination window from a table editor. The editor supplies the
 * default request, the remaining capacity and the level names, and the window's fields start from
 * that request. OK reads the fields back into m_request through ReadControls. It closes only when
 * the count is an integer no greater than the capacity, leaving the result for the caller in
 * Request().
 */
#include "editors/ui/NewRowDlg.h"

#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

CNewRowDlg::CNewRowDlg(CDaventorDoc& doc, const TableEditorBase& editor, bool insert, QWidget* parent)
    : QDialog(parent), m_source(editor.IsSourceTable())
{
    FitToScreen(this);
    const char* noun = m_source ? "Source" : "Destination";
    const char* number = m_source ? "Input" : "Output";
    setObjectName(m_source ? "newSourceDialog" : "newDestinationDialog");
    setWindowTitle(QStringLiteral("New %1").arg(noun));
    m_request = editor.DefaultRequest();
    m_capacity = editor.RemainingCapacity();

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_count = new QLineEdit(QString::number(m_request.count), this);
    m_count->setObjectName("countEdit");
    form->addRow(QStringLiteral("Number to create"), m_count);
    m_name = new CParsedEdit(this);
    m_name->setObjectName("nameEdit");
    m_name->SetMask(CParsedEdit::kDigits | CParsedEdit::kLetters | CParsedEdit::kOthers);
    m_name->SetMaxLength(8);
    m_name->setText(fw::ToQString(m_request.name));
    form->addRow(QStringLiteral("%1 Name").arg(noun), m_name);
    layout->addLayout(form);

    auto* levels = new QGroupBox(QStringLiteral("Levels Enabled"), this);
    auto* grid = new QGridLayout(levels);
    // One check per level, laid out four to a row: level index 5 goes to row 1, column 1.
    for (int l = 0; l < kLevels; ++l) {
        auto* check = new QCheckBox(levels);
        check->setObjectName(QStringLiteral("levelCheck%1").arg(l + 1));
        const CLevel* level = editor.Level(l);
        const bool inUse = level && level->m_enabled;
        check->setVisible(inUse);
        // Hidden checks are still read by ReadControls, so a level the window does not show keeps
        // its setting from the default request.
        check->setChecked(m_request.levels[static_cast<size_t>(l)] != 0);
        if (inUse) check->setText(fw::ToQString(level->m_name));
        grid->addWidget(check, l / 4, l % 4);
        m_levels[static_cast<size_t>(l)] = check;
    }
    layout->addWidget(levels);

    auto* numbering = new QGroupBox(QStringLiteral("Take %1 Number from...").arg(number), this);
    auto* radios = new QVBoxLayout(numbering);
    const QString texts[3] = {QStringLiteral("Maximum %1 used").arg(number),
                              QStringLiteral("First %1 Available").arg(number),
                              QStringLiteral("Previous %1 %2").arg(noun, number)};
    const char* names[3] = {"maximumRadio", "firstFreeRadio", "previousRadio"};
    auto* group = new QButtonGroup(this);
    // The button id and array position are the radio's index, which ReadControls casts to
    // Numbering, so the order of texts and names must follow that enum.
    for (int i = 0; i < 3; ++i) {
        m_numbering[static_cast<size_t>(i)] = new QRadioButton(texts[i], numbering);
        m_numbering[static_cast<size_t>(i)]->setObjectName(names[i]);
        group->addButton(m_numbering[static_cast<size_t>(i)], i);
        radios->addWidget(m_numbering[static_cast<size_t>(i)]);
    }
    // Maximum is the starting choice whatever numbering the default request held.
    m_numbering[0]->setChecked(true);
    layout->addWidget(numbering);

    m_caution = new QLabel(QStringLiteral("CAUTION: Inserting destinations will cause the route status of all "
                                          "subsequent destinations to be incorrect."),
                           this);
    m_caution->setObjectName("cautionLabel");
    m_caution->setWordWrap(true);
    // Shown only for destinations opened by Insert when the document has panels.
    m_caution->setVisible(!m_source && insert && !doc.Panels().empty());
    layout->addWidget(m_caution);

    auto* audioRow = new QHBoxLayout;
    m_audioCaption = new QLabel(QStringLiteral("Audio"), this);
    m_audioCaption->setObjectName("audioCaption");
    m_audioCaption->hide();
    audioRow->addWidget(m_audioCaption);
    for (int l = 0; l < kLevels; ++l) {
        auto* tick = new QCheckBox(QString::number(l + 1), this);
        tick->setObjectName(QStringLiteral("audioCheck%1").arg(l + 1));
        tick->setChecked(false);
        tick->hide();
        audioRow->addWidget(tick);
        m_audio[static_cast<size_t>(l)] = tick;
    }
    layout->addLayout(audioRow);

    auto* buttons = fw::OkCancelButtons(this);
    layout->addWidget(buttons);

    // The proposed name is there to be typed over.
    m_name->setFocus();
    m_name->selectAll();
}

void CNewRowDlg::SetCount(int count)
{
    m_request.count = count;
    m_count->setText(QString::number(count));
}

bool CNewRowDlg::ReadControls()
{
    bool ok = false;
    // Spaces around the number are allowed, so " 12 " gives 12. Any other text fails toInt and
    // keeps the window open with the count field focused.
    const int count = m_count->text().trimmed().toInt(&ok);
    if (!ok) {
        fw::MessageBox("Please enter an integer.", fw::Buttons::Ok, fw::Icon::Warning);
        m_count->setFocus();
        return false;
    }
    // The request is written only once the count parsed; a failed parse leaves m_request as it
    // was.
    m_request.count = count;
    m_request.name = fw::FromQString(m_name->text());
    for (size_t l = 0; l < kLevels; ++l)
        m_request.levels[l] = m_levels[l]->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (m_numbering[static_cast<size_t>(i)]->isChecked()) m_request.numbering = static_cast<Numbering>(i);
    return true;
}

void CNewRowDlg::accept()
{
    if (!ReadControls()) return;
    // m_request already holds the new values, so Request() reflects them even when this refusal
    // keeps the window open. With a capacity of 10, a count of 12 is refused.
    if (m_request.count > m_capacity) {
        fw::MessageBox(m_source ? "Exceeded maximum number of sources that can be added"
                                : "Exceeded maximum number of destinations that can be added");
        return;
    }
    QDialog::accept();
}

} // namespace editors
