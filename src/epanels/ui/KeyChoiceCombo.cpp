/*
 * Moves key choice lists into combo boxes and back. Each item's data is kept in Qt::UserRole, the
 * role addItem stores it under, so ReadChoices can recover the texts, data and selection. The
 * other helpers turn key colours and number-edit text into Qt and int values.
 */
#include "epanels/ui/KeyChoiceCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

using namespace model;

namespace epanels {

void ShowChoices(QComboBox* combo, const KeyChoiceList& list)
{
    if (!combo) return;
    combo->clear();
    for (int i = 0; i < list.Count(); ++i)
        combo->addItem(QString::fromStdString(list.texts[static_cast<size_t>(i)]), list.data[static_cast<size_t>(i)]);
    combo->setCurrentIndex(list.selection);
}

KeyChoiceList ReadChoices(const QComboBox* combo)
{
    KeyChoiceList list;
    if (!combo) return list;
    for (int i = 0; i < combo->count(); ++i)
        list.Add(combo->itemText(i).toStdString(), combo->itemData(i, Qt::UserRole).toInt());
    list.selection = combo->currentIndex();
    return list;
}

QColor ToQColor(const KeyColour& colour, bool isText)
{
    // A system colour ignores r, g and b and takes the application palette's button or button-text
    // colour instead.
    if (colour.system) return QApplication::palette().color(isText ? QPalette::ButtonText : QPalette::Button);
    return QColor(colour.r, colour.g, colour.b);
}

int ReadNumberControl(int, const QLineEdit* edit)
{
    if (!edit) return 0;
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace epanels
