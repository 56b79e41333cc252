/*
 * Each warning beep is counted in an atomic counter before it sounds, so tests can observe beeps
 * that make no noise.
 */
#include "framework/ui/RefusedInput.h"

#include <QApplication>
#include <QLineEdit>

#include <atomic>

namespace fw {
namespace {
std::atomic<int> g_beeps{0};
} // namespace

void WarningBeep()
{
    ++g_beeps;
    QApplication::beep();
}

int WarningBeepCount()
{
    return g_beeps.load();
}

QLineEdit* BeepOnRefusedInput(QLineEdit* edit)
{
    // A null edit is returned untouched.
    if (edit) QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { WarningBeep(); });
    return edit;
}

} // namespace fw
