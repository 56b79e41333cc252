/*
 * Keeps each line of a legend within kLineWidth characters. Key presses and pastes both measure
 * the cursor's line with LineLengthAfterTyping before a printable character goes in. A character
 * that would not fit is refused with a warning beep. Text set directly, without typing or pasting,
 * is not checked.
 */
#include "editors/ui/LcdLegendEdit.h"

#include "framework/ui/RefusedInput.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

using namespace fw;

namespace editors {

CLcdLegendEdit::CLcdLegendEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves focus instead of typing a tab character, and with no wrapping each stored line
    // stays one visible line.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

int CLcdLegendEdit::LineLengthAfterTyping() const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    const int before = cursor.selectionStart() - first.position();
    // A block's length counts its trailing separator, hence the -1. For example, line "ABCDE" with
    // the cursor after "AB" gives 2 + 3 + 1 = 6, which is over a width of 5.
    const int after = last.position() + last.length() - 1 - cursor.selectionEnd();
    return before + after + 1;
}

void CLcdLegendEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only a single printable character without Ctrl, Alt or Meta is measured; Enter, Backspace
    // and shortcuts always pass through.
    const bool typesCharacter = text.size() == 1 && text.at(0).isPrint() &&
                                !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typesCharacter && LineLengthAfterTyping() > kLineWidth) {
        fw::WarningBeep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CLcdLegendEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) return;
    // Pasted text goes in as if typed, so no line of the display grows past its width.
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    bool refused = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            cursor.insertBlock();
            continue;
        }
        if (!c.isPrint()) continue;
        // LineLengthAfterTyping reads the widget's own cursor, so the local cursor is handed over
        // before each check.
        setTextCursor(cursor);
        if (LineLengthAfterTyping() > kLineWidth) {
            // The loop carries on after a refusal, because a later newline starts a fresh line
            // that can take characters again.
            refused = true;
            continue;
        }
        cursor.insertText(QString(c));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    if (refused) fw::WarningBeep();
}

} // namespace editors
