#pragma once
// The controls the frame and interface page windows share beyond the framework's makers: number, range and
// hexadecimal edits (two digits at most) that beep on a refused key, and the exception editor's wiring.

#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace frames::page_controls {

QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool readOnly = false);
QLineEdit* HexEdit(QWidget* parent, const QString& name);
// A number from low to high; other keys are refused with a beep.
QLineEdit* RangeEdit(QWidget* parent, const QString& name, int low, int high);

// The buttons and the list of an exception editor (audio, converter and timing-plane pages): each runs the page's
// handler through `act`, which stores the window into the page before and shows the page after.
template <class Page, class Act>
void ConnectExceptionEditor(QWidget* owner, Page& page, QTreeWidget* list, QPushButton* add, QPushButton* remove,
                            QPushButton* ok, QPushButton* cancel, Act act)
{
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, owner, act([list, &page] {
                         const auto items = list->selectedItems();
                         page.OnSelectException(items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first()));
                     }));
    QObject::connect(add, &QPushButton::clicked, owner, act([&page] { page.OnNewException(); }));
    QObject::connect(remove, &QPushButton::clicked, owner, act([&page] { page.OnDeleteException(); }));
    QObject::connect(ok, &QPushButton::clicked, owner, act([&page] { page.OnEditorOk(); }));
    QObject::connect(cancel, &QPushButton::clicked, owner, act([&page] { page.OnEditorCancel(); }));
}

// Two upper-case hexadecimal digits; empty for a negative value.
QString Hex(int value);
// The edit's hexadecimal value; `empty` when it holds none.
int FromHex(const QLineEdit* edit, int empty = -1);
int Number(const QLineEdit* edit);
QStringList ToList(const std::vector<std::string>& texts);
// Replaces the combo's items only when they differ (the user's open list stays put), then selects `current`
// (nothing when it is out of range).
void SetItems(QComboBox* combo, const std::vector<std::string>& texts, int current);
// A refused edit gets the focus back once the event that left it is over.
void Refocus(QWidget* widget);
// The choices of a frame's split count: "No" split up to "Eight parts".
const QStringList& SplitTexts();
// A grid of rows under a first row of heads, once its rows are in: the heads sit at the foot of their cells and
// any height beyond the rows' own goes below the last row, so however many rows are hidden and however tall the
// page, the heads stay just over their columns' fields.
void KeepRowsUnderHeads(QGridLayout* grid);

} // namespace frames::page_controls
