#pragma once
// The small control makers the frame and interface page windows share: every control gets the object name by which
// tests and the page code find it, and hexadecimal address edits take two digits at most.

#include <QStringList>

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

namespace page_controls {

QLineEdit* Edit(QWidget* parent, const QString& name, int maxLength = 0);
QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool readOnly = false);
QLineEdit* HexEdit(QWidget* parent, const QString& name);
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items = {});
QCheckBox* Check(QWidget* parent, const QString& text, const QString& name);
QRadioButton* Radio(QWidget* parent, const QString& text, const QString& name);
QPushButton* Button(QWidget* parent, const QString& text, const QString& name);
// OK and Cancel wired to the dialog's accept and reject.
QDialogButtonBox* OkCancel(QDialog* dialog);

// Two upper-case hexadecimal digits; empty for a negative value.
QString Hex(int value);
// The edit's hexadecimal value; `empty` when it holds none.
int FromHex(const QLineEdit* edit, int empty = -1);
int Number(const QLineEdit* edit);
QStringList ToList(const std::vector<std::string>& texts);

} // namespace page_controls
