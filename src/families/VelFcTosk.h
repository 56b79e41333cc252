#pragma once
// The Tosk configuration tree of a Velto frame controller: chassis, references, timing planes and their
// exceptions, the channel numbers of the eight card slots, the destination map and the audio settings.

#include "model/storages/VelFcChannelNumbers.h"

#include <string>

namespace model {
class CFrame;
}
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util
namespace model {
class CVelFcConfigStorage;
}

namespace families {

const char* VelFcCardTypeName(int code);
const char* VelFcReferenceStdName(int code);
const char* VelFcFrameSizeName(int code);
// The exception type names 0 to 15; "unknown" for any other type.
const char* VelFcExceptionTypeName(int type);

// Why the storage cannot be written (a channel count outside 0 to 128, an exception type outside 0 to 15), or
// the empty text when it can.
std::string VelFcStorageProblem(const model::CVelFcConfigStorage& storage);

// Adds "KnownVeltoConfig" under root. False, with nothing added, when VelFcStorageProblem finds a fault. The
// buffer is not used; the frame is not changed.
bool WriteVelFcTosk(util::CToskObject* root, util::CToskTextBuffer* buffer, model::CFrame* frame);

} // namespace families
