#pragma once
// The coloured key buttons of the panel key pages, and the large green-on-black text field of the status
// windows.
//
// A key button tells its page what happened through four signals, delivered from the event loop after the
// button's own handling has finished (a page may rebuild its buttons in answer).

#include <QColor>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace util {

class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    // The code a double click reports through keyPressed.
    static constexpr int kDoubleClickCode = 0x104D;

    explicit CColorButton(QWidget* parent = nullptr);

    void SetBkColor(QColor colour) { m_bkColour = colour; }
    QColor GetBkColor() const { return m_bkColour; }
    void SetTextColor(QColor colour) { m_textColour = colour; }
    QColor GetTextColor() const { return m_textColour; }
    void SetPushedState(int32_t state);
    int32_t GetPushedState() const { return m_pushed; }
    // Sets the caption (Windows-1252) and whether it is one line.
    virtual void SetText(const std::string& caption);
    bool IsSingleLine() const { return m_singleLine; }
    // A caption of at most two 7-character lines from a key legend.
    void SetTwoLineCaption(const std::string& legend);
    static std::string TwoLineCaption(const std::string& legend);

    // The key the button stands for, its scroll list (a hex-triplet list) and the pages' own fields.
    int32_t m_keyFunction = 0;
    int32_t m_keyNumber = 0;
    std::string m_scrollList;
    int32_t m_ownerValue1 = 0;
    std::string m_ownerText;
    int32_t m_ownerValue2 = 0;

signals:
    void keySetFocus(CColorButton* button);
    // code: the key's letter or digit code ('D', '1', ...) or kDoubleClickCode.
    void keyPressed(CColorButton* button, int code);
    void middlePressed(CColorButton* button);
    void rightPressed(CColorButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Post(void (CColorButton::*signal)(CColorButton*));

    int32_t m_pushed = 0;
    QColor m_bkColour;
    QColor m_textColour{0, 0, 0};
    bool m_singleLine = true;
};

class CColEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CColEdit(QWidget* parent = nullptr);
    void SetTextColor(QColor colour)
    {
        m_textColour = colour;
        update();
    }
    QColor GetTextColor() const { return m_textColour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    bool m_fontMade = false;
    QColor m_textColour{0, 192, 0};
};

} // namespace util
