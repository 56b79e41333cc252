#pragma once
// Keeping windows on the screen whatever the document holds.
//
// FitToScreen makes a window cap itself to the available area of its screen each time it is shown, and again
// whenever its contents grow while it is shown (a sheet's page made when first shown); when its contents need
// more room than that, they move into a scroll area and the row of closing buttons (OK, Cancel, Close or a
// button box, the last row of the window's layout) stays below it, always in view. A window that grows is moved
// back onto its screen.
//
// The other helpers stop single controls from growing with data: a combo box of document names sizes to a
// number of characters instead of its longest item, and a label showing a name elides it.

#include <QSize>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;

namespace util {

// Characters a name control is sized for when the name itself may be anything up to 255 characters.
inline constexpr int kNameFieldChars = 20;

void FitToScreen(QWidget* window);
// Grows the window (never shrinks it) to the size its contents ask for, as far as its screen allows: a sheet
// calls it whenever it shows a page, so a page made after the sheet took its size gets its room too. A window not
// shown yet takes that size when it is shown.
void GrowToContents(QWidget* window);
// OK, Cancel, Close or "Close ..." (mnemonics aside): the buttons that end a window and must stay in view.
bool IsClosingButton(const QAbstractButton& button);
// The largest size a window's frame may have on the screen it shows on (the screen's available area).
QSize AvailableWindowSize(const QWidget* window);

// The combo box takes the width of `chars` characters whatever its items; the open list still shows them whole.
void LimitComboWidth(QComboBox* combo, int chars = kNameFieldChars);
// Shows at most `chars` characters of the text, ending in an ellipsis when cut; the whole text is the tool tip.
void SetElidedText(QLabel* label, const QString& text, int chars = kNameFieldChars);

} // namespace util
