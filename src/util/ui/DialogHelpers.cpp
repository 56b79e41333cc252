/*
 * Wraps combo boxes, list widgets and text-bearing widgets so callers can find items by their
 * Qt::UserRole data and change texts only when they differ. The data lookups go through HoldsData,
 * and each setter reports whether it changed anything.
 */
#include "util/ui/DialogHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace util {

namespace {

bool HoldsData(const QVariant& v, int data)
{
    // An item with no data fails the conversion, so it never matches, not even data 0.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok && n == data;
}

} // namespace

int GetComboSelData(const QComboBox* combo, int def)
{
    if (!combo || combo->currentIndex() < 0) return def;
    // An item that holds no number reads as 0 here, not as def.
    return combo->itemData(combo->currentIndex(), Qt::UserRole).toInt();
}

int GetListBoxSelData(const QListWidget* list, int def)
{
    if (!list) return def;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return def;
    // With several items selected, only the first one in selectedItems counts.
    return selected.first()->data(Qt::UserRole).toInt();
}

int FindComboItemByData(const QComboBox* combo, int data)
{
    if (!combo) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (HoldsData(combo->itemData(i, Qt::UserRole), data)) return i;
    return -1;
}

int GetComboIndexByData(const QComboBox* combo, int data)
{
    return FindComboItemByData(combo, data);
}

void SelectComboItemByData(QComboBox* combo, int data)
{
    if (!combo || combo->count() == 0) return;
    const int index = FindComboItemByData(combo, data);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

bool SetComboItems(QComboBox* combo, const QStringList& items)
{
    QStringList shown;
    // Only the texts are compared, not item data; combo must not be null.
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    if (shown == items) return false;
    combo->clear();
    combo->addItems(items);
    return true;
}

bool SetListBoxString(QListWidget* list, int line, const QString& text)
{
    if (!list || line < 0) return false;
    bool changed = false;
    while (list->count() <= line) {
        list->addItem(QString());
        changed = true;
    }
    QListWidgetItem* item = list->item(line);
    if (item->text() != text) {
        // Changing the text in place keeps the line's selection and data, which a delete and insert would lose.
        item->setText(text);
        changed = true;
    }
    return changed;
}

bool SetWindowTextIfChanged(QWidget* window, const QString& text)
{
    if (!window) return false;
    // Takes the current text and a setter; the setter runs only when the text differs, and the
    // result says whether it ran.
    auto update = [&](const QString& current, auto set) {
        if (current == text) return false;
        set();
        return true;
    };
    if (auto* w = qobject_cast<QLabel*>(window)) return update(w->text(), [&] { w->setText(text); });
    if (auto* w = qobject_cast<QLineEdit*>(window)) return update(w->text(), [&] { w->setText(text); });
    if (auto* w = qobject_cast<QAbstractButton*>(window)) return update(w->text(), [&] { w->setText(text); });
    if (auto* w = qobject_cast<QGroupBox*>(window)) return update(w->title(), [&] { w->setTitle(text); });
    if (auto* w = qobject_cast<QPlainTextEdit*>(window))
        return update(w->toPlainText(), [&] { w->setPlainText(text); });
    if (auto* w = qobject_cast<QTextEdit*>(window)) return update(w->toPlainText(), [&] { w->setPlainText(text); });
    // A combo box that is not editable falls through to the window title.
    if (auto* w = qobject_cast<QComboBox*>(window); w && w->isEditable())
        return update(w->currentText(), [&] { w->setEditText(text); });
    return update(window->windowTitle(), [&] { window->setWindowTitle(text); });
}

QString LiteralCaption(const QString& text)
{
    QString escaped = text;
    // Each "&" becomes "&&", which the widgets show as a single ampersand: "A&B" gives "A&&B".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

} // namespace util
