#pragma once
// Small helpers over combo boxes, list widgets and widget texts. Item data is the Qt::UserRole value of an item.

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

namespace util {

// Item data of the selected item, or def when nothing is selected.
int GetComboSelData(const QComboBox* combo, int def);
int GetListBoxSelData(const QListWidget* list, int def);
// Index of the first item holding data; -1 when none does or the combo box is missing.
int FindComboItemByData(const QComboBox* combo, int data);
// Index of the first item holding data; -1 when the list is empty or none matches.
int GetComboIndexByData(const QComboBox* combo, int data);
// Selects the first item holding data, else the first item; nothing when the list is empty.
void SelectComboItemByData(QComboBox* combo, int data);
// Replaces the combo box's items only when they differ, so an unchanged list keeps its selection. True when
// replaced.
bool SetComboItems(QComboBox* combo, const QStringList& items);
// Appends empty lines until the line exists, then sets its text when it differs; the line keeps its selection and
// item data. True when anything changed.
bool SetListBoxString(QListWidget* list, int line, const QString& text);
// Sets the widget's text only when it differs: the text of a label, line edit, button, text edit or editable
// combo box, the title of a group box, the window title of anything else. True when changed.
bool SetWindowTextIfChanged(QWidget* window, const QString& text);
// A caption shown as written on a tab, button or label: an "&" stays an ampersand instead of marking the next
// character as the mnemonic ("Name & Address" would otherwise show as "Name _Address").
QString LiteralCaption(const QString& text);

} // namespace util
