#pragma once
// Edit fields that refuse what their field cannot hold: CHexEdit for hexadecimal values, CParsedEdit for
// decimal numbers and names built from chosen character classes (with an optional up-down spin).
//
// Either is placed in a form directly (promoted in Designer) or takes over a plain QLineEdit of a finished form
// with AttachToDlgItem. A refused character or spin step runs the bad-input report: the badInput signal, whose
// receiver may ask for silence; otherwise the warning beep sounds. The desktop's editing keys (select all, undo,
// redo, cut, copy) work as in any edit; a paste, by key, menu or middle button, is taken only when its text could
// have been typed.

#include <QClipboard>
#include <QLineEdit>

#include <cstdint>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;

namespace util {

class CEntryEditBase : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEntryEditBase(uint16_t mask, QWidget* parent = nullptr);

    // Stores mask and length, then takes the place of the form's QLineEdit of that object name (its position,
    // size, layout slot, text and state). False, and nothing changes, when the form has no such field.
    bool AttachToDlgItem(const QString& objectName, QWidget* dialog, uint16_t mask, uint16_t maxLength);
    void SetMask(uint16_t mask) { m_mask = mask; }
    uint16_t GetMask() const { return m_mask; }
    void SetMaxLength(uint16_t length) { m_maxLength = length; }
    uint16_t GetMaxLength() const { return m_maxLength; }

    virtual void OnBadInput();
    virtual bool SetTextIfChanged(const QString& text);
    virtual void SetValue(int32_t value) = 0;
    virtual int32_t GetValue() const = 0;

    // The class bit of a Windows-1252 character code.
    virtual uint16_t CharClass(uint8_t c) const = 0;

    // Inserts the clipboard's text when every character of it passes the filter and the result fits; otherwise
    // runs the bad-input report and leaves the text alone.
    void PasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);

signals:
    // Set *silence to keep the beep from sounding.
    void badInput(CEntryEditBase* edit, bool* silence);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The bad-input beep; a seam for tests.
    virtual void Beep();
    // Characters that pass whatever the mask says.
    virtual bool AlwaysPasses(uint8_t c) const = 0;

    uint16_t m_mask;
    uint16_t m_maxLength = 0xFFFF;
};

class CHexEdit : public CEntryEditBase
{
    Q_OBJECT
public:
    explicit CHexEdit(QWidget* parent = nullptr) : CEntryEditBase(1, parent) {}

    // Upper-case hexadecimal (only with mask bit 0); a negative value empties the field.
    void SetValue(int32_t value) override;
    // Only with the mask exactly 1 (else 0): -1 for an empty field, else the leading hexadecimal digits.
    int32_t GetValue() const override;
    uint16_t CharClass(uint8_t c) const override;

protected:
    bool AlwaysPasses(uint8_t c) const override { return c == '\b' || c == '.'; }
};

class CParsedEdit : public CEntryEditBase
{
    Q_OBJECT
public:
    enum : uint16_t
    {
        kDigits = 1,
        kLetters = 2,
        kSpecials = 4,
        kOthers = 8,
        kControls = 16
    };

    explicit CParsedEdit(QWidget* parent = nullptr) : CEntryEditBase(0, parent) {}

    // Decimal (only with mask bit 0); a negative value empties the field.
    void SetValue(int32_t value) override;
    // Only with the mask exactly 1 (else 0): -1 for an empty field, else the text's decimal value.
    int32_t GetValue() const override;
    uint16_t CharClass(uint8_t c) const override;

public slots:
    // A step of the up-down spin whose buddy this field is: +1 up, -1 down. The result must lie in 0..32767.
    void Spin(int delta);

protected:
    bool AlwaysPasses(uint8_t c) const override { return c == '\b' || c == '\n' || c == '\r'; }
};

} // namespace util
