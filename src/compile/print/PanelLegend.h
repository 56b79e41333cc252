#pragma once
// Key legend sheets of classic control panels: a heading, then rows of key boxes at the model's key size with
// crop marks, each key's legend centred in its box in the colour of the key's function.

#include "compile/print/PrintDevice.h"

#include <array>
#include <string>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model
namespace fw {
class Profile;
}

namespace compile::print {

// What a sheet takes from profile "Panel Printout".
struct LegendSettings
{
    // Default, Source, Destination, Level, Lock.
    std::array<uint32_t, 5> colours{};
    int interRowSpacing = 0;

    static LegendSettings Load(const fw::Profile& profile);
};

enum LegendColour
{
    kDefaultColour,
    kSourceColour,
    kDestinationColour,
    kLevelColour,
    kLockColour
};

// Key size of a model in 1/300 inch; false for a model that prints no sheet.
struct KeySize
{
    int width = 0, height = 0, mark = 0, indent = 0;
};
bool GetKeySize(const std::string& model, KeySize& size);

// The text a key prints (control characters and bytes above 127 dropped, lines split at line feeds) and its
// colour index.
std::string LegendText(const model::CPanel& panel, const model::CDaventorDoc& doc, int key, LegendColour& colour);

// The sheet of an E-series key panel (types 28 to 34 and 36): a cell of the key cap's size per key with cut
// marks, its legend (or, on the name models, the name of what an unnamed key selects) centred in it.
void PrintEPanelLegends(const model::CPanel& panel, const model::CDaventorDoc& doc, const LegendSettings& settings,
                        PrintDevice& device, const Rect& drawRect, Rect& position);

// Draws the panel's sheet from position.left/top; gives back in position the left edge of the drawing rectangle
// (drawRect) and the top of the next free row, exactly as CPanel::AdvanceLegendPosition advances it.
void PrintLegend(const model::CPanel& panel, const model::CDaventorDoc& doc, const LegendSettings& settings,
                 PrintDevice& device, const Rect& drawRect, Rect& position);

} // namespace compile::print
