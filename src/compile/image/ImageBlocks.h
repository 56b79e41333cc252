#pragma once
// The device blocks of the controller image: one per device link address, for a router frame, a control panel
// (classic byte block or compressed Tosk block) or a parallel-port special interface. Each writer appends at
// the writer's position and advances it; a block that would not fit leaves the writer overflowed.
//
// The writers change the document where the controller tables have always done so: a frame block at generation
// 7 sets the document's advanced-frame word, and scroll ranges that pass the source or destination count are
// lowered in the record.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
class CParallelPort;
} // namespace model
namespace util {
class CToskObject;
}
namespace compile {
class ImageWriter;
}

namespace compile {

// --- frames -----------------------------------------------------------------------------------------------------
// The block of the frame for the link address being compiled (a two-address frame gets one block per address).
void AppendImageBlock(model::CDaventorDoc& doc, model::CFrame& frame, ImageWriter& out, int address);
// Status display header (19), 0, name (16), '@', the address as "%02x", 0: 40 bytes.
void AppendIdentTrailer(const model::CFrame& frame, ImageWriter& out, int address);
// 'P', 'N', at most 100 characters of the part number, 0.
void AppendPartNumber(const model::CFrame& frame, ImageWriter& out);
int GetOutputMonitor(const model::CFrame& frame);
int GetInputMonitor(const model::CFrame& frame);
// The four standard bytes and the 2-bit-per-output standard map of the frame's option lines.
void ReadStandards(const model::CFrame& frame, std::array<uint8_t, 4>& standards, std::array<uint8_t, 64>& map);

// --- panels -----------------------------------------------------------------------------------------------------
// The classic block; its layout follows the model string (compared exactly).
void AppendImageBlock(model::CDaventorDoc& doc, model::CPanel& panel, ImageWriter& out);
// What the Tosk forms of a panel need from the E-series panels and the name-table export. The E-series folder
// holds the real set (EPanelToskWriters()); callers above it pass that set down, tests pass stand-ins. A missing
// writer is reported like a writer that failed.
struct PanelToskWriters
{
    // The settings of an LCD E-series panel (types 24, 25, 26, 35) under the root.
    std::function<bool(model::CPanel&, util::CToskObject& root)> writeLcdConfig;
    // The settings of a key E-series panel; knownDisplays 1 adds the "KnownDisplays" list.
    std::function<bool(model::CPanel&, util::CToskObject& root, int knownDisplays)> writeKeyPanelConfig;
    // The document's name table under the root; without one, the name-table export's own Tosk form.
    std::function<bool(const model::CDaventorDoc&, util::CToskObject& root)> writeNameTable;
};

// The compressed Tosk block of an E-series panel: 1 when written, 0 when none was (nothing written). A block
// that does not fit the room left is not written and marks the writer overflowed.
int AppendToskImage(model::CDaventorDoc& doc, model::CPanel& panel, ImageWriter& out, const PanelToskWriters& writers);
// The type codes whose block is the compressed Tosk block.
bool IsToskImagePanelType(int typeCode);
// The settings of a panel of those types under the root, by its writer (LCD panels; key panels 29-31 without
// "KnownDisplays", the others with it). False for any other type, or when the writer is missing or failed.
bool WritePanelToskConfig(const PanelToskWriters& writers, model::CPanel& panel, util::CToskObject& root);
// Whether a key of this type keeps its legend as a hex-triplet list, stored as one byte per triplet, on a panel of
// this model (compared exactly).
bool IsHexDataKeyType(const std::string& model, int keyType);

// --- special interfaces -----------------------------------------------------------------------------------------
void AppendImageBlock(const model::CDaventorDoc& doc, const model::CParallelPort& port, ImageWriter& out);

} // namespace compile
