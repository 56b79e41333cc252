#pragma once
// Writing one frame's configuration as a Tosk file for its controller (Kry routers, Velto frame controllers and
// Omb routers). The family writers are called directly.

#include <string>

class CDaventorDoc;
class CFrame;
class CToskObject;
class CToskTextBuffer;

using FrameToskWriter = bool (*)(CToskObject* root, CToskTextBuffer* buffer, CFrame* frame);

// The Kry (type 48) and Velto frame-controller (type 58) exports; the user picks the file. Nothing in the
// document changes.
void ExportKryFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion);
void ExportVeltoFcFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion);
// An Omb router frame (type 60): its frame controller's tree with the system controllers and the route map.
void ExportOmbFcFrame(CDaventorDoc& doc, CFrame& frame, const std::string& programVersion);
