#pragma once
// The binary controller image: the table set a router card or system controller executes, compiled from the
// document in one pass. A fixed header of little-endian 16-bit pointers (stored modulo 65536) addresses the
// system strings, name table, barring tables, special route map, data tables, salvos, mnemonic table, one device
// block per link address and, last, the crosspoint table.

#include <cstdint>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace compile {
class ImageSink;
struct PanelToskWriters;
} // namespace compile

namespace compile {

inline constexpr int kImageBufferSize = 0x1F000;  // 126,976: what a caller's buffer must hold
inline constexpr int kImageWorkingLimit = 126000; // no device block or crosspoint entry starts past this
inline constexpr int kImageHeaderSize = 178;

// Compiles the document into buffer from offset 0. Returns the image length (a multiple of 8); -1 when the
// image passes the working limit or would not fit the buffer; 0 when a working table could not be allocated or
// an E-series panel's block could not be made (the user has been told which panel): nothing of it may be used. The
// buffer's contents are undefined after -1 or 0. The document is changed where its block writers change it (see
// compile/image/ImageBlocks.h). A sink, when given, is told every table, field, header word and byte as it is written.
// The E-series panels' blocks come from the writers.
int BuildImage(model::CDaventorDoc& doc, uint8_t* buffer, int capacity, const PanelToskWriters& writers,
               ImageSink* sink = nullptr);
// The same into a buffer of kImageBufferSize bytes (resized as needed).
int BuildImage(model::CDaventorDoc& doc, std::vector<uint8_t>& buffer, const PanelToskWriters& writers,
               ImageSink* sink = nullptr);

} // namespace compile
