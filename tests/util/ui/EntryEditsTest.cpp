/*
 * Tests the filtered entry fields CHexEdit and CParsedEdit: which typed and pasted characters they
 * accept, their length limits, their values, arrow keys and spinning, and attaching to a form
 * field. Counting wraps a field so that Beep only counts and every badInput report is counted,
 * which lets each test see exactly how many inputs were refused. One test shows that a plain
 * QLineEdit with fw::BeepOnRefusedInput and the filtered fields share one warning-beep counter.
 */
#include "util/ui/EntryEdits.h"

#include "WidgetEvents.h"
#include "framework/ui/RefusedInput.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QRegularExpressionValidator>

#include <gtest/gtest.h>

using namespace fw;
using namespace util;

namespace {

// Adds counters to any entry-field class; it works only with bases that emit
// CEntryEditBase::badInput and have a virtual Beep.
template <class Base> class Counting : public Base
{
public:
    int beeps = 0;
    int reports = 0;
    Counting()
    {
        // Connected in the constructor, so it counts every report, including ones a later receiver
        // silences.
        QObject::connect(this, &CEntryEditBase::badInput, [this](CEntryEditBase*, bool*) { ++reports; });
    }

protected:
    // Counts instead of sounding, so the tests can check how many refusals beeped.
    void Beep() override { ++beeps; }
};

} // namespace

TEST(CHexEdit, TypingHonoursClassLengthAndSelection)
{
    Counting<CHexEdit> edit;
    edit.SetMaxLength(2);
    TypeText(&edit, "1F");
    EXPECT_EQ(edit.text(), "1F");
    EXPECT_EQ(edit.beeps, 0);
    // A third character is over the limit of 2, so it is refused with a beep.
    TypeText(&edit, "2"); // too long
    EXPECT_EQ(edit.text(), "1F");
    EXPECT_EQ(edit.beeps, 1);
    edit.selectAll();
    TypeText(&edit, "a"); // a selection is replaced even at the limit
    EXPECT_EQ(edit.text(), "a");
    // "G" is not a hexadecimal digit, so it is refused.
    TypeText(&edit, "G");
    EXPECT_EQ(edit.text(), "a");
    EXPECT_EQ(edit.beeps, 2);
    TypeText(&edit, ".."); // the full stop always passes, even past the length
    EXPECT_EQ(edit.text(), "a..");
    // Backspace is an editing key: it is taken and does not beep.
    SendKey(&edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "a.");
    EXPECT_EQ(edit.beeps, 2);
    SendKey(&edit, Qt::Key_W, "\x17", Qt::ControlModifier); // a control character no edit key stands for
    EXPECT_EQ(edit.beeps, 3);

    // A receiver of the report may ask for silence.
    QObject::connect(&edit, &CEntryEditBase::badInput, [](CEntryEditBase*, bool* silence) { *silence = true; });
    TypeText(&edit, "Z");
    // Four reports in all, for "2", "G", Ctrl+W and "Z"; the silenced "Z" left the beep count at
    // 3.
    EXPECT_EQ(edit.reports, 4);
    EXPECT_EQ(edit.beeps, 3);
}

TEST(EntryEdits, DesktopEditingKeysWorkAndAPasteMustBeTypable)
{
    // Uses the platform's first binding for the standard key, so the test holds whatever the
    // desktop's shortcuts are.
    auto press = [](QWidget* w, QKeySequence::StandardKey key) {
        const QKeyCombination combination = QKeySequence::keyBindings(key).value(0)[0];
        SendKey(w, combination.key(), {}, combination.keyboardModifiers());
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    Counting<CParsedEdit> edit;
    edit.SetMask(CParsedEdit::kDigits | CParsedEdit::kLetters | CParsedEdit::kOthers);
    edit.SetMaxLength(8);
    // setText and the cursor move are not typing, so they cannot be refused.
    edit.setText("SRC-1");
    edit.setCursorPosition(5);

    press(&edit, QKeySequence::SelectAll);
    EXPECT_EQ(edit.selectedText(), "SRC-1");
    press(&edit, QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), "SRC-1");
    press(&edit, QKeySequence::Cut);
    EXPECT_EQ(edit.text(), "");
    press(&edit, QKeySequence::Undo);
    EXPECT_EQ(edit.text(), "SRC-1");
    press(&edit, QKeySequence::Redo);
    EXPECT_EQ(edit.text(), "");
    // Select all, copy, cut, undo and redo all work without a single beep.
    EXPECT_EQ(edit.beeps, 0);

    // A paste goes in when it could have been typed, and is refused whole when it could not.
    struct Case
    {
        QString clipboard;
        QString expected;
        int beeps;
    };
    // "12345" after "CAM7" would make 9 characters, over the limit of 8; "1234" fits exactly; an
    // empty clipboard inserts nothing and is not refused.
    const Case cases[] = {
        {"CAM7", "CAM7", 0},     {"A B", "CAM7", 1}, // a blank
        {"1\n2", "CAM7", 2},                         // a line break
        {"12345", "CAM7", 3},                        // past 8 characters
        {"1234", "CAM71234", 3}, {"", "CAM71234", 3},
    };
    for (const Case& c : cases) {
        clipboard->setText(c.clipboard);
        press(&edit, QKeySequence::Paste);
        EXPECT_EQ(edit.text(), c.expected) << c.clipboard.toStdString();
        EXPECT_EQ(edit.beeps, c.beeps) << c.clipboard.toStdString();
    }

    // The edit menu's paste is the same filtered paste.
    edit.selectAll();
    clipboard->setText("x%");
    // Sending the event builds the standard context menu as a child of the edit, where findChild
    // can reach it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &menuEvent);
    auto* menu = edit.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&Paste")) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(edit.text(), "CAM71234");
    EXPECT_EQ(edit.beeps, 4);
    clipboard->setText("DST-2");
    paste->trigger();
    // The selection from the earlier selectAll was still in place, so the paste replaced all the
    // text.
    EXPECT_EQ(edit.text(), "DST-2");
    menu->close();

    // Select all in a hexadecimal field too.
    Counting<CHexEdit> hex;
    hex.setText("1F");
    press(&hex, QKeySequence::SelectAll);
    EXPECT_EQ(hex.selectedText(), "1F");
    EXPECT_EQ(hex.beeps, 0);
}

TEST(CParsedEdit, RefusedTypingBeeps)
{
    struct Case
    {
        uint16_t mask;
        uint16_t length;
        QString typed;
        QString expected;
    };
    // Worked examples: with mask 1 and length 4, "a" and "b" are refused and "5" is over the
    // length, which gives 3 beeps (7 typed minus 4 kept); with mask 11, the blank and "%" are
    // refused because they need the bit that mask 15 adds.
    const Case cases[] = {
        {1, 4, "12a3b45", "1234"},      {2, 8, "ab1 C\"", "abC"},
        {15, 5, "A \"%\\x", "A \"%\\"}, {8, 8, QString::fromUtf8("é-1+"), QString::fromUtf8("é-+")},
        {11, 8, "a b%1", "ab1"},
    };
    for (const Case& c : cases) {
        Counting<CParsedEdit> edit;
        edit.SetMask(c.mask);
        edit.SetMaxLength(c.length);
        TypeText(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed.toStdString();
        // One report and one beep per refused character.
        EXPECT_EQ(edit.beeps, c.typed.size() - c.expected.size()) << c.typed.toStdString();
        EXPECT_EQ(edit.reports, edit.beeps);
    }
    Counting<CParsedEdit> edit;
    edit.SetMask(1);
    edit.setText("12");
    edit.selectAll();
    // Control characters that are no editing key are refused (the editing keys work: see above).
    SendKey(&edit, Qt::Key_B, "\x02", Qt::ControlModifier);
    SendKey(&edit, Qt::Key_W, "\x17", Qt::ControlModifier);
    // The selection stayed and the text is intact, so neither control character replaced it.
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(edit.beeps, 2);
}

TEST(EntryEdits, ValidatorAndLengthRefusalsBeep)
{
    QLineEdit edit;
    edit.setMaxLength(3);
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &edit));
    // Makes the validator's and maxLength's refusals sound the shared warning beep.
    fw::BeepOnRefusedInput(&edit);
    const int before = fw::WarningBeepCount();
    // Only the "x" fails the validator, so the count rises by one.
    TypeText(&edit, "1x2");
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(fw::WarningBeepCount(), before + 1);
    TypeText(&edit, "34"); // the fourth character is over the length
    EXPECT_EQ(edit.text(), "123");
    EXPECT_EQ(fw::WarningBeepCount(), before + 2);

    // The filtered edits sound the same beep.
    CHexEdit hex;
    TypeText(&hex, "G");
    EXPECT_EQ(fw::WarningBeepCount(), before + 3);
}

TEST(EntryEdits, ValuesAndArrowKeys)
{
    CHexEdit hex;
    CParsedEdit dec;
    dec.SetMask(1);
    // Values are shown in upper-case hexadecimal and in plain decimal.
    hex.SetValue(255);
    dec.SetValue(255);
    EXPECT_EQ(hex.text(), "FF");
    EXPECT_EQ(dec.text(), "255");
    EXPECT_EQ(hex.GetValue(), 255);
    EXPECT_EQ(dec.GetValue(), 255);
    // -1 empties the field, and an empty field reads back as -1.
    hex.SetValue(-1);
    dec.SetValue(-1);
    EXPECT_EQ(hex.text(), "");
    EXPECT_EQ(dec.text(), "");
    EXPECT_EQ(hex.GetValue(), -1);
    EXPECT_EQ(dec.GetValue(), -1);

    hex.setText("1fz9");
    EXPECT_EQ(hex.GetValue(), 0x1F); // stops at the first other character

    // Up adds one: 0x1F becomes 0x20, written "20".
    SendKey(&hex, Qt::Key_Up);
    EXPECT_EQ(hex.text(), "20");
    hex.setText("0");
    // Down from 0 gives the empty field, that is -1; a further Down stays empty, and Up brings
    // back "0".
    SendKey(&hex, Qt::Key_Down);
    EXPECT_EQ(hex.text(), "");
    SendKey(&hex, Qt::Key_Down);
    EXPECT_EQ(hex.text(), "");
    SendKey(&hex, Qt::Key_Up);
    EXPECT_EQ(hex.text(), "0");

    // Without value masks the value operations do nothing.
    CParsedEdit names;
    names.SetMask(14); // letters, specials, others: no digits
    names.setText("abc");
    // Mask 14 has no digits, so SetValue leaves the text alone and GetValue reads 0.
    names.SetValue(5);
    EXPECT_EQ(names.text(), "abc");
    EXPECT_EQ(names.GetValue(), 0);
    // With the hexadecimal field's mask set to 3, reading the value also gives 0.
    hex.SetMask(3);
    hex.setText("A");
    EXPECT_EQ(hex.GetValue(), 0);
}

TEST(CParsedEdit, SpinStaysWithin0To32767)
{
    Counting<CParsedEdit> edit;
    edit.SetMask(1);
    edit.setText("32766");
    // Spinning stops at 32767 and 0; each refused step beeps and leaves the text selected.
    edit.Spin(+1);
    EXPECT_EQ(edit.text(), "32767");
    edit.Spin(+1);
    EXPECT_EQ(edit.text(), "32767");
    EXPECT_EQ(edit.beeps, 1); // the spin reports, unlike typing
    EXPECT_EQ(edit.selectedText(), "32767");
    edit.setText("0");
    edit.Spin(-1);
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.beeps, 2);
    edit.setText("x");
    // Text that is not a number is not changed by a spin, and the spin beeps.
    edit.Spin(+1);
    EXPECT_EQ(edit.text(), "x");
    EXPECT_EQ(edit.beeps, 3);
}

TEST(EntryEdits, AttachTakesTheFormFieldsPlace)
{
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* old = new QLineEdit(QStringLiteral("1A"), &form);
    old->setObjectName("addressEdit");
    old->setEnabled(false);
    layout->addWidget(old);

    CHexEdit edit;
    // An object name that no child has returns false and changes nothing.
    EXPECT_FALSE(edit.AttachToDlgItem("missing", &form, 1, 2));
    // The edit takes the named field's place in the layout along with its name, text and enabled
    // state; the old field is gone, and the last argument, 3, becomes the maximum length.
    ASSERT_TRUE(edit.AttachToDlgItem("addressEdit", &form, 1, 3));
    EXPECT_EQ(form.findChild<QLineEdit*>("addressEdit"), &edit);
    EXPECT_EQ(form.findChildren<QLineEdit*>().size(), 1);
    EXPECT_EQ(layout->indexOf(&edit), 0);
    EXPECT_EQ(edit.text(), "1A");
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.GetMaxLength(), 3);
    edit.setParent(nullptr); // the member edit outlives the form in this test
}
