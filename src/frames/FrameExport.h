#pragma once
// Writing one frame's configuration as a Tosk file for its controller (Kry routers, Velto frame controllers and
// Omb routers). The family writers are called directly.

#include <string>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util

namespace frames {

using FrameToskWriter = bool (*)(util::CToskObject* root, util::CToskTextBuffer* buffer, model::CFrame* frame);

// The Kry (type 48) and Velto frame-controller (type 58) exports; the user picks the file. Nothing in the
// document changes.
void ExportKryFrame(model::CDaventorDoc& doc, model::CFrame& frame, const std::string& programVersion);
void ExportVeltoFcFrame(model::CDaventorDoc& doc, model::CFrame& frame, const std::string& programVersion);
// An Omb router frame (type 60): its frame controller's tree with the system controllers and the route map.
void ExportOmbFcFrame(model::CDaventorDoc& doc, model::CFrame& frame, const std::string& programVersion);

} // namespace frames
