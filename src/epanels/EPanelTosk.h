#pragma once
// The Tosk form of an E-series panel's settings: the key panels' menus, sub-panels, displays, joystick, preview
// bus, buddy panels and break-away flag, and the LCD panels' 34 menus with their keys and colours. The callers make
// the root, add the name table when they need it and write, compress or embed the tree.

namespace model {
class CPanel;
}
namespace util {
class CToskObject;
}
namespace compile {
struct PanelToskWriters;
}

namespace epanels {

// Types 28-34 and 36; withDisplays adds "KnownDisplays". Returns true.
bool WriteKeyPanelToskConfig(model::CPanel& panel, util::CToskObject& node, int withDisplays);

class CEPanelLcd
{
public:
    // Types 24, 25, 26, 35 (and 27 from the external controller's export). A colour 11 of 3 becomes 204 in the
    // record itself. Returns true.
    static bool WriteToskConfig(model::CPanel& panel, util::CToskObject& node);
};

// Both writers as the set the panel Tosk images and files of compile take (the name table is the export's own).
const compile::PanelToskWriters& EPanelToskWriters();

} // namespace epanels
