/*
 * Finds a control's visible rectangle in the window's coordinates by clipping it through each
 * parent in turn.
 */
#include "support/ui/ShownPart.h"

#include <QWidget>

namespace daventor_test {

QRect ShownPart(QWidget* control, QWidget* window)
{
    QRect shown = control->rect();
    for (QWidget* w = control; w != window && w->parentWidget(); w = w->parentWidget())
        shown = shown.translated(w->pos()).intersected(w->parentWidget()->rect());
    return shown;
}

} // namespace daventor_test
