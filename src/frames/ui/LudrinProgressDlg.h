#pragma once
// The progress windows of the external controller's file set and transfers, on the program's progress window.

#include <memory>

namespace frames {
class ILudrinProgress;
}
class QWidget;

namespace frames {

// A modeless window of the parent that shows the file set's or a target transfer's progress.
std::unique_ptr<ILudrinProgress> MakeLudrinProgressWindow(QWidget* parent);

} // namespace frames
