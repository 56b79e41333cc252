#pragma once
// The small control makers the frame and interface page windows share: every control gets the object name by which
// tests and the page code find it, and hexadecimal address edits take two digits at most.

#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace frames::page_controls {

QLineEdit* Edit(QWidget* parent, const QString& name, int maxLength = 0);
QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool readOnly = false);
QLineEdit* HexEdit(QWidget* parent, const QString& name);
// A number from low to high; other keys are refused with a beep.
QLineEdit* RangeEdit(QWidget* parent, const QString& name, int low, int high);
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items = {});
QCheckBox* Check(QWidget* parent, const QString& text, const QString& name);
QRadioButton* Radio(QWidget* parent, const QString& text, const QString& name);
QPushButton* Button(QWidget* parent, const QString& text, const QString& name);
// OK and Cancel wired to the dialog's accept and reject.
QDialogButtonBox* OkCancel(QDialog* dialog);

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

} // namespace frames::page_controls
