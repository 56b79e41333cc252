/*
 * Inline helpers that build key and mouse events and deliver them synchronously with
 * QApplication::sendEvent. Each handler has run before the helper returns, so a test can check the
 * result on the next line.
 */
#pragma once
// Synthetic input for the offscreen widget tests (the Qt test library is not linked).

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Sends a press, then a release, with the same key, text and modifiers.
inline void SendKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void TypeText(QWidget* w, const QString& text)
{
    // Each character is sent with its upper-case code as the key and the character itself as the
    // text.
    for (QChar c : text)
        SendKey(w, c.toUpper().unicode(), QString(c));
}

inline void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos = {5, 5},
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A release reports no buttons still held. A press or move reports the given button as held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position is mapped from the widget, so handlers reading either position agree.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint pos = {5, 5},
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseButtonPress, button, pos, mods);
    SendMouse(w, QEvent::MouseButtonRelease, button, pos, mods);
}
