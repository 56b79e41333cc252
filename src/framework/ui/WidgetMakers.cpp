/*
 * Each maker creates a Qt control owned by the given parent, sets its object name through Named,
 * and applies the text or items. The control is returned for the caller to place in a layout.
 * SetReadOnly changes both the editing state and the Base colour of the edit's palette.
 */
#include "framework/ui/WidgetMakers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace fw {

namespace {
template <class Widget> Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
} // namespace

QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = Named(new QLineEdit(parent), name);
    // Zero or a negative value leaves Qt's default maximum length in place.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text)
{
    return Named(new QCheckBox(text, parent), name);
}

QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& text)
{
    return Named(new QRadioButton(text, parent), name);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text)
{
    return Named(new QPushButton(text, parent), name);
}

QPushButton* MakePlainButton(QWidget* parent, const QString& name, const QString& text)
{
    QPushButton* button = MakeButton(parent, name, text);
    // With auto-default off, the button never becomes the one Enter presses when it has focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text)
{
    return Named(new QLabel(text, parent), name);
}

QListWidget* MakeList(QWidget* parent, const QString& name)
{
    return Named(new QListWidget(parent), name);
}

void SetReadOnly(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    // The application's standard palette for this widget gives back the usual Base colour, even
    // after an earlier read-only call replaced it in the edit's own palette.
    const QPalette standard = QApplication::palette(edit);
    // All three colour groups are set so the look holds when the window is inactive or the edit is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base,
                         readOnly ? palette.color(group, QPalette::Window) : standard.color(group, QPalette::Base));
    edit->setPalette(palette);
}

} // namespace fw
