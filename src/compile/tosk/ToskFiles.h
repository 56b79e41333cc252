#pragma once
// Compressed Tosk of a panel's settings and of the name table, and the two files that carry them to the system
// controller: "Panel%02X.bin" per panel and "ntable.bin".

#include "compile/image/ControllerImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model
namespace compile {
struct PanelToskWriters;
}

namespace compile {

// Files (header and payload) must stay below the controller's image buffer.
inline constexpr int kToskFileLimit = kImageBufferSize;
inline constexpr int kPanelFileHeaderSize = 16;
inline constexpr int kPanelFileBlockKind = 14;

// The panel's settings under "Configsettings()" with the program version, compressed. Empty when the panel type
// has no Tosk form (after telling the user), when its writer is missing or failed, or when compression failed.
// The E-series settings come from the writers.
std::vector<uint8_t> BuildPanelToskImage(model::CPanel& panel, const PanelToskWriters& writers);
// The document's name table under "Configsettings()" with the program version, compressed; empty on failure.
std::vector<uint8_t> BuildNameTableToskImage(const model::CDaventorDoc& doc);

// Writes folder/"PanelXX.bin" (XX the panel's link address in upper-case hexadecimal): a 12-byte block header of
// kind 14, the payload length and the payload. False, with no file written, when the payload could not be built,
// is too large, or the file could not be written.
bool WritePanelBinFile(const std::filesystem::path& folder, model::CPanel& panel, const PanelToskWriters& writers);
// Writes folder/"ntable.bin": the payload length, then the payload. False as above.
bool WriteNameTableBinFile(const std::filesystem::path& folder, const model::CDaventorDoc& doc);

} // namespace compile
