/*
 * Tests helpers that find and select QComboBox and QListWidget items by their integer data, set a
 * list row's text, set a widget's text only when it differs, and double the ampersands in
 * captions. Each helper is tried first on null or empty widgets, where it returns the given
 * default or -1 and changes nothing, and then on filled widgets.
 */
#include "util/ui/DialogHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace util;

namespace {

// Items are added in order, so each item's index is its position in the list.
void Fill(QComboBox& combo, std::initializer_list<std::pair<const char*, QVariant>> items)
{
    for (const auto& [text, data] : items)
        combo.addItem(text, data);
}

TEST(DialogHelpersTest, ComboItemData)
{
    QComboBox combo;
    // With nothing selected, the caller's default comes back unchanged.
    EXPECT_EQ(GetComboSelData(&combo, -7), -7);
    EXPECT_EQ(FindComboItemByData(&combo, 1), -1);
    EXPECT_EQ(GetComboIndexByData(&combo, 1), -1);
    SelectComboItemByData(&combo, 1); // empty: nothing happens
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(FindComboItemByData(nullptr, 1), -1);
    EXPECT_EQ(GetComboSelData(nullptr, 3), 3);

    // Data stored as another numeric type still matches; an item without data matches nothing.
    Fill(combo, {{"none", QVariant()}, {"nine", 9}, {"twenty", QVariant(qulonglong(20))}, {"nine again", 9}});
    // The first match wins: index 1, although index 3 carries the same 9.
    EXPECT_EQ(FindComboItemByData(&combo, 9), 1);
    // Found by its qulonglong data, so the match compares values, not variant types.
    EXPECT_EQ(GetComboIndexByData(&combo, 20), 2);
    EXPECT_EQ(FindComboItemByData(&combo, 0), -1);

    SelectComboItemByData(&combo, 20);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(GetComboSelData(&combo, -1), 20);
    // Unknown data does not leave the old choice in place: the combo falls back to index 0.
    SelectComboItemByData(&combo, 555);
    EXPECT_EQ(combo.currentIndex(), 0);

    // Without a current item, GetComboSelData returns the default again.
    combo.setCurrentIndex(-1);
    EXPECT_EQ(GetComboSelData(&combo, -1), -1);
}

TEST(DialogHelpersTest, ListBoxSelectionData)
{
    QListWidget list;
    // The data is read from the selected row's Qt::UserRole.
    EXPECT_EQ(GetListBoxSelData(&list, -1), -1);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QListWidgetItem(QString::number(i), &list);
        item->setData(Qt::UserRole, 100 + i);
    }
    // Rows exist but none is selected, so the default comes back.
    EXPECT_EQ(GetListBoxSelData(&list, -1), -1);
    list.setCurrentRow(2);
    EXPECT_EQ(GetListBoxSelData(&list, -1), 102);
    // The current row may remain, but without a selected item the default is returned.
    list.clearSelection();
    EXPECT_EQ(GetListBoxSelData(&list, -1), -1);
}

TEST(DialogHelpersTest, SetListBoxString)
{
    QListWidget list;
    // A row past the end grows the list with empty rows up to that index.
    EXPECT_TRUE(SetListBoxString(&list, 2, "third"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "");
    EXPECT_EQ(list.item(2)->text(), "third");

    list.item(1)->setData(Qt::UserRole, 42);
    list.setCurrentRow(1);
    // The same text again counts as no change and returns false.
    EXPECT_FALSE(SetListBoxString(&list, 2, "third"));
    // The text is changed in place: row, selection and user data survive, and no row is added.
    EXPECT_TRUE(SetListBoxString(&list, 1, "second"));
    EXPECT_EQ(list.item(1)->text(), "second");
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.item(1)->isSelected());
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), 42);
    EXPECT_EQ(list.count(), 3);

    // A negative index and a null list are both refused.
    EXPECT_FALSE(SetListBoxString(&list, -1, "x"));
    EXPECT_FALSE(SetListBoxString(nullptr, 0, "x"));
}

TEST(DialogHelpersTest, SetWindowTextIfChanged)
{
    QWidget window;
    auto* label = new QLabel("a", &window);
    auto* edit = new QLineEdit("a", &window);
    auto* button = new QPushButton("a", &window);
    auto* group = new QGroupBox("a", &window);
    auto* editable = new QComboBox(&window);
    editable->setEditable(true);
    editable->setEditText("a");
    window.setWindowTitle("a");

    // Returns false and touches nothing when the text already matches, and true after it sets a
    // different text.
    EXPECT_FALSE(SetWindowTextIfChanged(&window, "a"));
    EXPECT_TRUE(SetWindowTextIfChanged(&window, "b"));
    EXPECT_EQ(window.windowTitle(), "b");

    // For a label the text compared and set is the label's own text, not a window title.
    EXPECT_FALSE(SetWindowTextIfChanged(label, "a"));
    EXPECT_TRUE(SetWindowTextIfChanged(label, "b"));
    EXPECT_EQ(label->text(), "b");

    int edits = 0;
    QObject::connect(edit, &QLineEdit::textChanged, [&] { ++edits; });
    EXPECT_FALSE(SetWindowTextIfChanged(edit, "a"));
    EXPECT_TRUE(SetWindowTextIfChanged(edit, "b"));
    // Only the real change emitted textChanged, so an unchanged call does not set the text again.
    EXPECT_EQ(edits, 1);

    // Buttons take their text, group boxes their title, and editable combos their edit text.
    EXPECT_TRUE(SetWindowTextIfChanged(button, "b"));
    EXPECT_EQ(button->text(), "b");
    EXPECT_TRUE(SetWindowTextIfChanged(group, "b"));
    EXPECT_EQ(group->title(), "b");
    EXPECT_TRUE(SetWindowTextIfChanged(editable, "b"));
    EXPECT_EQ(editable->currentText(), "b");
    EXPECT_FALSE(SetWindowTextIfChanged(nullptr, "b"));
}

TEST(DialogHelpers, LiteralCaptionKeepsAmpersands)
{
    // A tab caption "Name & Address" would otherwise underline the space and hide the ampersand.
    EXPECT_EQ(LiteralCaption(QStringLiteral("Name & Address")), QStringLiteral("Name && Address"));
    // Text without an ampersand comes back unchanged.
    EXPECT_EQ(LiteralCaption(QStringLiteral("Ports")), QStringLiteral("Ports"));
}

} // namespace
