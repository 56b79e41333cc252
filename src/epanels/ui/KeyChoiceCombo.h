#pragma once
// Moves the key tables' lists into the key pages' combo boxes and back, and resolves key colours.

#include <QColor>

#include "epanels/KeyChoiceList.h"
#include "epanels/KeyFunctions.h"

class QComboBox;
class QLineEdit;

namespace epanels {

// Replaces the combo's items by the list (item data in Qt::UserRole) and applies its selection.
void ShowChoices(QComboBox* combo, const KeyChoiceList& list);
// The combo's items, item data and selection as a list; an empty list without a combo.
KeyChoiceList ReadChoices(const QComboBox* combo);
// The platform button colours stand in for the system colours.
QColor ToQColor(const KeyColour& colour, bool isText);
// No function fills a number edit; kept for the page interface.
inline int FillNumberControl(int, QLineEdit*, int)
{
    return 0;
}
// The number held by a page's number edit; 0 without one or when the text is not a number.
int ReadNumberControl(int code, const QLineEdit* edit);

} // namespace epanels
