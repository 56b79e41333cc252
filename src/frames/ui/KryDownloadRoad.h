#pragma once
// The Kry download as the user runs it: the target list, a progress window and the road of frames/KryDownload.h.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace frames {

// True when the road reached its summary.
bool RunKryDownloadRoad(model::CDaventorDoc& doc, QWidget* parent);

} // namespace frames
