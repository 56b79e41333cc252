#pragma once
// The binary configuration image of one E-series panel: a 12-byte header and the blocks 'd' (keys and legends),
// 'e' (sub-panels), 'j' (displays) and 'k' (preview bus). Numbers are big-endian except the LCD legend
// references. The layout follows the panel type: BrenikE family and MorvelE; JastelE, NestraE, TevrinE and
// IvrelE (whose key limit is always 29); the LCD panels.

#include <cstdint>

namespace model {
class CPanel;
}

namespace epanels {

// The largest image of any type.
inline constexpr int kEPanelImageMaxBytes = 8118;

// Writes the image at buffer[position] and advances position past it; gives the image length, or -1 (nothing
// written) when the room left is too small. An LCD panel's colour 11 of 3 becomes 204 in the record itself.
int BuildBinaryImage(model::CPanel& panel, uint8_t* buffer, int capacity, int& position);

} // namespace epanels
