#pragma once
// The controls the mapping editors' windows share: lists whose tab-separated rows line up in columns, the column
// heads over them, limited text fields and the level masks of multi-selection lists.

#include <QStringList>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace editors::mapping_controls {

// A list in the fixed font; tab stops are in dialog units (a quarter of the font's average character width).
QListWidget* RowList(QWidget* parent, const char* name, bool multi = false, std::vector<int> tabStops = {});
// Column heads over a RowList: the heads in order, the first at the left edge and each next one at the next tab
// stop.
QWidget* ColumnHeads(QWidget* parent, const std::vector<int>& stops, const std::vector<QWidget*>& heads);
std::vector<QWidget*> HeadLabels(const QStringList& texts);
// A limited text field that still takes a longer text it is given whole (typing cannot lengthen it further), so
// that a text stored longer is never cut without a word; OK then asks for it to be shortened.
void SetLimitedText(QLineEdit* edit, const QString& text, int limit);
// The framework's refusal of a text longer than its field's limit; false after the message.
bool CheckTextLimit(QLineEdit* edit, int limit);
std::vector<int> SelectedRows(const QListWidget* list);
// The selected rows among the first eight as a bit mask, and back.
int RowMask(const QListWidget* list);
void SelectMask(QListWidget* list, int mask);
// Moves a combo one item on unless it is on its last.
void StepCombo(QComboBox* combo);

} // namespace editors::mapping_controls
