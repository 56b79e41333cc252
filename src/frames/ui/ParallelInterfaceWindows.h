#pragma once
// The parallel interface window and the tally router window, opened from the special interface list.

class QWidget;
class CDaventorDoc;
class CFrame;
class CParallelPort;

// Each edits a working copy of the record and writes it back only on OK. True for OK.
bool EditParallelInterface(CDaventorDoc& doc, CParallelPort& record, bool isNew, QWidget* parent);
bool EditTallyRouter(CDaventorDoc& doc, CFrame& record, bool isNew, QWidget* parent);
