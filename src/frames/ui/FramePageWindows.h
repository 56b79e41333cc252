#pragma once
// The windows of the main, properties, system data and port protocol pages of the frame families that the
// router pages do not edit, one class to a file; this maker picks the one a page needs. Special interfaces stored
// as frame records use the same windows.

#include "frames/ui/FramePageWidgets.h"

namespace frames {

// The window of a main, properties, data, port protocol or audio configuration page; null for any other page.
FramePageWidget* CreateFramePageWindow(CFramePage& page, QWidget* parent);

} // namespace frames
