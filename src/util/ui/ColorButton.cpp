/*
 * Paints key buttons by hand, with a flat fill, a caption and either a bevelled or a pressed
 * frame. It turns focus, key strokes and mouse presses into signals posted through zero-delay
 * timers. The pressed frame shows while SetPushedState holds a nonzero state or Qt's own down
 * state is set. The one-line flag that SetText records picks the caption's vertical alignment.
 * CColEdit draws its text bold and top-centred on black.
 */
#include "util/ui/ColorButton.h"

#include "framework/ui/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

using namespace fw;

namespace util {

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent)
{
    m_bkColour = QApplication::palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
}

void CColorButton::SetPushedState(int32_t state)
{
    m_pushed = state;
    setDown(state != 0);
    update();
}

void CColorButton::SetText(const std::string& caption)
{
    // A caption with no line break is centred vertically when painted; one with a break is drawn
    // from the top.
    m_singleLine = caption.find('\n') == std::string::npos;
    setText(fw::ToQString(caption));
}

std::string CColorButton::TwoLineCaption(const std::string& legend)
{
    std::string lines[2];
    int line = 0;
    int firstCopied = -1; // characters copied when the first non-blank was met
    for (char c : legend) {
        const bool breaks = c == '\n' || c == '-' || c == '_';
        if (c == '\n' || c == '\r' || c == '-' || c == '_') {
            if (breaks && line == 0) line = 1;
            continue;
        }
        if (line == 0 && firstCopied < 0 && c != ' ') firstCopied = static_cast<int>(lines[0].size());
        lines[line].push_back(c);
        if (line == 0 && static_cast<int>(lines[0].size()) == firstCopied + 5) line = 1;
    }
    for (std::string& l : lines) {
        const size_t start = l.find_first_not_of(" \t\r\n");
        l = start == std::string::npos ? std::string() : l.substr(start);
        char buffer[32];
        // The precision cuts a line to seven characters, the width of three pads a shorter one on
        // the left, and the two trailing spaces pad the right: "AB" becomes " AB  ".
        std::snprintf(buffer, sizeof buffer, "%3.7s  ", l.c_str());
        l = std::string(buffer).substr(0, 7);
    }
    std::string second = lines[1];
    // An all-blank second line becomes empty here (find_last_not_of gives npos, and npos + 1 wraps
    // to zero), so the caption stays one line.
    second.erase(second.find_last_not_of(" \t\r\n") + 1);
    return second.empty() ? lines[0] : lines[0] + "\n" + lines[1];
}

void CColorButton::SetTwoLineCaption(const std::string& legend)
{
    SetText(TwoLineCaption(legend));
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_bkColour);
    p.setPen(m_textColour);
    const QRect textRect = r.adjusted(1, 1, 1, -1);
    p.drawText(textRect, Qt::AlignHCenter | (m_singleLine ? Qt::AlignVCenter : Qt::AlignTop), text());

    // A one-pixel pen draws a QRect one pixel wider and taller than the rect, so the frame is
    // shrunk to stay inside the widget.
    const QRect frame = r.adjusted(0, 0, -1, -1);
    if (m_pushed || isDown()) {
        p.setPen(Qt::black);
        p.drawRect(frame);
        p.setPen(QColor(255, 0, 0));
        p.drawRect(frame.adjusted(1, 1, -1, -1));
    } else {
        p.setPen(Qt::white);
        p.drawRect(frame);
        const QRect in1 = frame.adjusted(1, 1, -1, -1);
        p.setPen(Qt::black);
        p.drawLine(in1.bottomLeft(), in1.bottomRight());
        p.drawLine(in1.topRight(), in1.bottomRight());
        const QRect in2 = in1.adjusted(1, 1, -1, -1);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(in2.bottomLeft(), in2.bottomRight());
        p.drawLine(in2.topRight(), in2.bottomRight());
    }
}

void CColorButton::Post(void (CColorButton::*signal)(CColorButton*))
{
    // The zero delay sends the signal from the event loop after the current handler returns; with
    // this as the context, the call is dropped if the button is destroyed first.
    QTimer::singleShot(0, this, [this, signal] { emit(this->*signal)(this); });
}

void CColorButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    Post(&CColorButton::keySetFocus);
}

void CColorButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    static constexpr int kKeys[] = {Qt::Key_1, Qt::Key_D, Qt::Key_E, Qt::Key_K, Qt::Key_L, Qt::Key_M,
                                    Qt::Key_N, Qt::Key_P, Qt::Key_S, Qt::Key_T, Qt::Key_U};
    // Keypad keys go to QPushButton; Qt's codes for digits and letters equal their ASCII codes, so
    // keyPressed carries '1', 'D' and so on.
    if (!(event->modifiers() & Qt::KeypadModifier) &&
        std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys)) {
        event->accept();
        QTimer::singleShot(0, this, [this, key] { emit keyPressed(this, key); });
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    switch (event->button()) {
    case Qt::LeftButton:
        Post(&CColorButton::keySetFocus);
        break;
    case Qt::MiddleButton:
        Post(&CColorButton::middlePressed);
        break;
    case Qt::RightButton:
        Post(&CColorButton::rightPressed);
        break;
    default:
        break;
    }
}

void CColorButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mouseDoubleClickEvent(event);
        return;
    }
    // The double click is the key's own gesture; the button does not also see it as a press.
    event->accept();
    QTimer::singleShot(0, this, [this] { emit keyPressed(this, kDoubleClickCode); });
}

CColEdit::CColEdit(QWidget* parent) : QLineEdit(parent)
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(16);
    m_font.setBold(true);
    m_fontMade = true;
}

void CColEdit::paintEvent(QPaintEvent* event)
{
    if (!m_fontMade) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    // Only the text is drawn, five pixels below the top; no frame is painted.
    p.fillRect(rect(), Qt::black);
    p.setFont(m_font);
    p.setPen(m_textColour);
    p.drawText(rect().adjusted(0, 5, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace util
