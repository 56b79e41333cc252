#pragma once
// Makers of the common controls. Every one takes the parent first and the object name (by which tests and the
// window's own code find the control) second, then what the control shows.

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace fw {

// maxLength 0 leaves the edit unlimited.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength = 0);
QComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items = {});
QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text);
QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& text);
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
// A button Enter never presses (it is not auto-default), for windows where Enter in a field means OK.
QPushButton* MakePlainButton(QWidget* parent, const QString& name, const QString& text);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {});
// Makes an edit read-only or editable again, and look it: a read-only edit is drawn on the window's colour, so it
// is never taken for a field that takes typing (its text can still be selected and copied).
void SetReadOnly(QLineEdit* edit, bool readOnly = true);
QListWidget* MakeList(QWidget* parent, const QString& name);

} // namespace fw
