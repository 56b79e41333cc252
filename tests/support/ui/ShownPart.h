#pragma once

#include <QRect>

class QWidget;

namespace daventor_test {

// The part of a control that its window shows, clipped by every parent on the way: a button pushed below the
// visible area by a grown page shows less than its own size.
QRect ShownPart(QWidget* control, QWidget* window);

} // namespace daventor_test
