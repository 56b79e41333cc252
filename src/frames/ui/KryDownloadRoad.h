#pragma once
// The Kry download as the user runs it: the target list, a progress window and the road of frames/KryDownload.h.

class CDaventorDoc;
class QWidget;

// True when the road reached its summary.
bool RunKryDownloadRoad(CDaventorDoc& doc, QWidget* parent);
