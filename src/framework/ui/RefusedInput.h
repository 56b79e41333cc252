#pragma once
// Entry fields that refuse a typed character say so with the standard warning beep, whether the refusal comes
// from our own filtered edits or from a validator or length limit on a plain line edit.

class QLineEdit;

namespace fw {

// Sounds the warning beep.
void WarningBeep();
// Warning beeps sounded since the program started; the offscreen platform used by the tests makes no sound.
int WarningBeepCount();

// A keystroke that the edit's validator or maximum length refuses sounds the warning beep. Returns the edit.
QLineEdit* BeepOnRefusedInput(QLineEdit* edit);

} // namespace fw
