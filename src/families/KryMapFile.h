#pragma once
// The per-mode Kry map file "Map%02x.ini" beside the program's profile: which crosspoint feeds serve each
// destination's main and redundant paths, which Crolt link blocks are in use and how many frames the mode has.

#include <filesystem>

namespace model {
class CFrame;
}
namespace util {
class CToskObject;
}

namespace families {

// "Map%02x.ini" of the mode (two lower-case hexadecimal digits) in the folder of the program's profile file.
std::filesystem::path KryMapFilePath(int mode);

// True when the file can be opened for reading and writing, or when the user accepted the default map and it was
// written completely; false otherwise.
bool EnsureKryMapFile(const std::filesystem::path& path);

// The mode's frame count ("SubFrameCount", 1 when empty or missing) and whether the top or bottom Crolt block is
// "Used". A missing file reads as all keys missing.
void ReadKryMapFileSummary(int mode, int& frameCount, bool& croltUsed);

// Writes a Kry router tree for the frame from its mode's map file (falling back to "Map.ini" beside it, which the
// user may have written as the default map). Stores the file's "SubFrameCount" as the frame's sub-frame count.
// False, after telling the user, when no map file can be had.
bool WriteKryRouterToskFromMapFile(util::CToskObject& node, model::CFrame& frame);

// Writes that tree, under "Configsettings()", to a Tosk file the user chooses (the route settings page offers it
// beside the router mode whose map file it reads). Failures are told to the user.
void ExportKryMapFileTosk(model::CFrame& frame);

} // namespace families
