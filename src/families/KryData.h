#pragma once
// The router hardware data that the Kry modes need beyond their own tables: the route map rows of each mode and
// the five Crolt wiring tables. Only mode 0's route map ships with the program; everything else comes from the
// data file "KryData.ini" beside the program's profile, and a mode whose data is not there is refused rather
// than written with guessed numbers.
//
// File format (profile syntax):
//   [RouteMap0f]                    the route map of mode 15 (two lower-case hexadecimal digits)
//   0,1,2=577,865                   source block, level, destination block = first path, second path
//   [CroltTable1]                   tables 1, 2, 3, 4 (selected by link table numbers 4 and 5) and 6
//   Entries=12,1,2,...              288 comma-separated positions, a permutation of 1 to 288
// A route map section that is present makes the mode's route data known; entries it does not list stay unset.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "families/KryMap.h"

namespace families {

// The route map of a mode in storage order [source block][level][destination block].
using KryRouteRows =
    std::array<std::array<std::array<KryPathPair, CKryMap::kDestBlocks>, CKryMap::kLevels>, CKryMap::kSourceBlocks>;
using KryCroltWiring = std::array<uint16_t, CKryMap::kBlockSize>;

inline constexpr int kKryRouteModes = 28;
inline constexpr int kKryCroltTableSlots = 5;

struct KryHardwareData
{
    std::array<std::optional<KryRouteRows>, kKryRouteModes> routeMaps;
    std::array<std::optional<KryCroltWiring>, kKryCroltTableSlots> croltTables;
    // Why a section that is present could not be taken, by mode and by table slot (empty when it was taken).
    std::array<std::string, kKryRouteModes> routeMapProblems;
    std::array<std::string, kKryCroltTableSlots> croltTableProblems;
};

// "KryData.ini" in the folder of the program's profile file.
std::filesystem::path KryHardwareDataPath();
// Reads the data file; a missing file gives no data.
KryHardwareData LoadKryHardwareData(const std::filesystem::path& path);

// The table slot (0 to 4) that a link's wiring table number selects, or -1 (numbers 1, 2, 3 and 6 one each, 4 and
// 5 the same one).
int KryCroltTableSlot(int number);
// The name of a slot's section, "CroltTable1" .. "CroltTable6".
std::string KryCroltTableSection(int slot);
std::string KryRouteMapSection(int mode);

} // namespace families
