#pragma once
// The LCD button text of a destination or source: one short line per row of the button's display. Every
// printable character is accepted (blanks, quotes, % and backslashes included), but typing and pasting stop at
// the display's width on each line; text that arrives from the record is shown as stored.

#include <QPlainTextEdit>

class QKeyEvent;
class QMimeData;

namespace editors {

class CLcdLegendEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLineWidth = 5;

    explicit CLcdLegendEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Length of the cursor's line once the selection is replaced by one more character.
    int LineLengthAfterTyping() const;
};

} // namespace editors
