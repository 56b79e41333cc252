/*
 * Builds the small controls and conversions that the frame and interface pages share. The number,
 * range and hex edits each get a validator owned by the edit and beep when a key is refused. Hex
 * and FromHex convert between ints and two-digit hex text, with negative values and empty text as
 * the "no value" case. The remaining helpers fill combos, restore focus and lay out headed grids.
 */
#include "frames/ui/PageControls.h"

#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "framework/ui/WidgetMakers.h"
#include "util/ui/DialogHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

using namespace fw;
using namespace util;

namespace frames::page_controls {

QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool readOnly)
{
    auto* edit = fw::MakeEdit(parent, name);
    // Accepts whole numbers from -99999 to 999999; keys outside that pattern are refused with a
    // beep.
    edit->setValidator(new QIntValidator(-99999, 999999, edit));
    fw::BeepOnRefusedInput(edit);
    if (readOnly) fw::SetReadOnly(edit);
    return edit;
}

QLineEdit* HexEdit(QWidget* parent, const QString& name)
{
    auto* edit = fw::MakeEdit(parent, name, 2);
    // Allows zero to two hex digits in either case, so an empty field is valid and FromHex reads
    // it as its `empty` value.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

QString Hex(int value)
{
    // The field width of 2 is a minimum, not a maximum: 10 gives "0A", 255 gives "FF", and 300
    // gives "12C".
    return value < 0 ? QString() : QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

int FromHex(const QLineEdit* edit, int empty)
{
    bool ok = false;
    // Text that does not parse in base 16, including empty text, fails the conversion and returns
    // `empty`.
    const int value = edit->text().toInt(&ok, 16);
    return ok ? value : empty;
}

QLineEdit* RangeEdit(QWidget* parent, const QString& name, int low, int high)
{
    QLineEdit* edit = fw::MakeEdit(parent, name);
    edit->setValidator(new QIntValidator(low, high, edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

int Number(const QLineEdit* edit)
{
    // Unparsable or empty text gives 0.
    return edit->text().toInt();
}

QStringList ToList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const auto& text : texts)
        list << fw::ToQString(text);
    return list;
}

void SetItems(QComboBox* combo, const std::vector<std::string>& texts, int current)
{
    SetComboItems(combo, fw::ToQStringList(texts));
    // A `current` at or beyond the item count clears the selection; for example, 5 on a four-item
    // combo selects nothing.
    combo->setCurrentIndex(current < combo->count() ? current : -1);
}

void Refocus(QWidget* widget)
{
    // With a zero delay the focus is set only after the current event has been handled. Because
    // the widget is the context object, Qt drops the call if the widget is destroyed first.
    QTimer::singleShot(0, widget, [widget] { widget->setFocus(); });
}

const QStringList& SplitTexts()
{
    // Index i stands for i + 1 parts, with index 0 meaning no split, so the list has eight entries
    // for up to eight parts.
    static const QStringList texts = {"No",         "Two parts", "Three parts", "Four parts",
                                      "Five parts", "Six parts", "Seven parts", "Eight parts"};
    return texts;
}

void KeepRowsUnderHeads(QGridLayout* grid)
{
    for (int column = 0; column < grid->columnCount(); ++column)
        if (QLayoutItem* head = grid->itemAtPosition(0, column); head && head->widget())
            grid->setAlignment(head->widget(), Qt::AlignLeft | Qt::AlignBottom);
    // The stretch goes on the row just past the last one, so extra height collects below the rows
    // instead of spreading between them.
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace frames::page_controls
