#include "util/ui/EntryEdits.h"

#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>

using namespace fw;

namespace util {

namespace {

// The character a key stroke types, as the Windows-1252 code it would arrive as; Ctrl with a letter types the
// control character of that letter (Ctrl+V is 0x16). -1 when the key types nothing.
int TypedCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    if (key == Qt::Key_Backspace) return '\b';
    const QString text = event.text();
    if (text.isEmpty()) return -1;
    const std::string code = fw::FromQString(text.left(1));
    return code.empty() ? -1 : static_cast<uint8_t>(code[0]);
}

// The keys every edit on the desktop answers the same way. They type nothing into the field (Ctrl+A would
// otherwise read as the control character 0x01), so the character filter has nothing to say about them.
bool IsEditingKey(const QKeyEvent& event)
{
    for (QKeySequence::StandardKey key :
         {QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy})
        if (event.matches(key)) return true;
    return false;
}

// Signed decimal text as a dialog field reads it: optional blanks and sign, then digits only.
bool ReadSignedInt(const QString& text, int& value)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

CEntryEditBase::CEntryEditBase(uint16_t mask, QWidget* parent) : QLineEdit(parent), m_mask(mask) {}

bool CEntryEditBase::AttachToDlgItem(const QString& objectName, QWidget* dialog, uint16_t mask, uint16_t maxLength)
{
    m_mask = mask;
    m_maxLength = maxLength;
    if (!dialog) return false;
    QLineEdit* old = dialog->findChild<QLineEdit*>(objectName);
    if (!old || old == this) return old == this;
    QWidget* parent = old->parentWidget();
    setParent(parent);
    setObjectName(objectName);
    setGeometry(old->geometry());
    setText(old->text());
    setEnabled(old->isEnabled());
    setReadOnly(old->isReadOnly());
    setToolTip(old->toolTip());
    setFont(old->font());
    setSizePolicy(old->sizePolicy());
    setMinimumSize(old->minimumSize());
    setMaximumSize(old->maximumSize());
    if (parent && parent->layout()) {
        delete parent->layout()->replaceWidget(old, this, Qt::FindChildrenRecursively);
    }
    QWidget::setTabOrder(old, this);
    setVisible(!old->isHidden());
    delete old;
    return true;
}

void CEntryEditBase::OnBadInput()
{
    bool silence = false;
    emit badInput(this, &silence);
    if (!silence) Beep();
}

void CEntryEditBase::Beep()
{
    fw::WarningBeep();
}

bool CEntryEditBase::SetTextIfChanged(const QString& text)
{
    if (this->text() == text) return false;
    setText(text);
    return true;
}

void CEntryEditBase::PasteFiltered(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.isEmpty()) return;
    bool passes = text().size() - selectedText().size() + pasted.size() <= m_maxLength;
    // The characters as typed would arrive; only printable ones, for a pasted line break or backspace edits nothing.
    for (const char ch : fw::FromQString(pasted)) {
        const auto c = static_cast<uint8_t>(ch);
        if (!((c >= 32 && AlwaysPasses(c)) || (CharClass(c) & m_mask))) passes = false;
    }
    if (!passes) {
        OnBadInput();
        return;
    }
    insert(pasted);
}

void CEntryEditBase::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The toolkit's menu names its paste entry only by its (translated) text.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != pasteText) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] { PasteFiltered(); });
    }
    menu->popup(event->globalPos());
}

void CEntryEditBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        PasteFiltered(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CEntryEditBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_mask == 1) {
        SetValue(GetValue() + (key == Qt::Key_Up ? 1 : -1));
        event->accept();
        return;
    }
    // Keys the form acts on (default button, cancel, focus moves) are not typed characters.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        PasteFiltered();
        return;
    }
    if (IsEditingKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int code = TypedCode(*event);
    if (code < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const auto c = static_cast<uint8_t>(code);
    const bool fits = hasSelectedText() || text().size() < m_maxLength;
    if (AlwaysPasses(c) || ((CharClass(c) & m_mask) && fits)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    OnBadInput();
}

// ---- CHexEdit

uint16_t CHexEdit::CharClass(uint8_t c) const
{
    return ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) ? 1 : 0;
}

void CHexEdit::SetValue(int32_t value)
{
    if (!(m_mask & 1)) return;
    SetTextIfChanged(value < 0 ? QString() : QString::number(value, 16).toUpper());
}

int32_t CHexEdit::GetValue() const
{
    if (m_mask != 1) return 0;
    const QString t = text();
    if (t.isEmpty()) return -1;
    uint32_t value = 0;
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        int digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

// ---- CParsedEdit

uint16_t CParsedEdit::CharClass(uint8_t c) const
{
    if (c >= '0' && c <= '9') return kDigits;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kLetters;
    if (c == ' ' || c == '"' || c == '%' || c == '\\') return kSpecials;
    if (c < 32) return kControls;
    return kOthers;
}

void CParsedEdit::SetValue(int32_t value)
{
    if (!(m_mask & 1)) return;
    SetTextIfChanged(value < 0 ? QString() : QString::number(value));
}

int32_t CParsedEdit::GetValue() const
{
    if (m_mask != 1) return 0;
    const QString t = text();
    if (t.isEmpty()) return -1;
    // As a C conversion would: leading digits, 0 when there are none.
    int value = 0;
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        if (value > (INT32_MAX - 9) / 10) break; // beyond what the field serves; keep what was read
        value = value * 10 + (t[i].unicode() - '0');
    }
    return negative ? -value : value;
}

void CParsedEdit::Spin(int delta)
{
    setFocus();
    int value = 0;
    if (ReadSignedInt(text(), value) && value + static_cast<int64_t>(delta) >= 0 &&
        value + static_cast<int64_t>(delta) <= 32767)
        setText(QString::number(value + delta));
    else
        OnBadInput();
    selectAll();
}

} // namespace util
