// The key tables' lists reach a combo box with their codes as item data and come back with the user's choice.

#include "epanels/ui/KeyChoiceCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

using namespace epanels;
using namespace model;

TEST(KeyChoiceCombo, RoundTripsThroughTheWidget)
{
    KeyChoiceList offered;
    ASSERT_EQ(CKeyFunctionList(8).FillFunctionCombo(&offered), 1);
    QComboBox combo;
    combo.addItem("stale");
    // ShowChoices replaces any existing items, so "stale" is gone. It leaves no current item and
    // stores each code as UserRole data.
    ShowChoices(&combo, offered);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemData(4, Qt::UserRole).toInt(), 58);

    combo.setCurrentIndex(2);
    // ReadChoices returns the current index as selection, together with every item's text and its
    // UserRole code.
    const KeyChoiceList read = ReadChoices(&combo);
    EXPECT_EQ(read.selection, 2);
    EXPECT_EQ(read.data[static_cast<size_t>(read.selection)], 26);
    EXPECT_EQ(read.texts[2], "Source Preset");
    // A null combo gives an empty list.
    EXPECT_EQ(ReadChoices(nullptr).Count(), 0);
}

TEST(KeyChoiceCombo, ColoursAndNumberEdit)
{
    // Code 10 maps to teal. A code the table does not know falls back to the palette's button
    // colour.
    EXPECT_EQ(ToQColor(CKeyFunctionList::GetKeyColours(10, nullptr, nullptr), false), QColor(0, 128, 128));
    EXPECT_EQ(ToQColor(CKeyFunctionList::GetKeyColours(99, nullptr, nullptr), false),
              QApplication::palette().color(QPalette::Button));

    QLineEdit edit;
    // ReadNumberControl trims spaces and reads non-numeric or empty text as 0. A null control also
    // gives 0.
    const std::pair<const char*, int> numbers[] = {{" 42 ", 42}, {"x", 0}, {"", 0}};
    for (auto [text, value] : numbers) {
        edit.setText(text);
        EXPECT_EQ(ReadNumberControl(1, &edit), value) << text;
    }
    EXPECT_EQ(ReadNumberControl(1, nullptr), 0);
}
