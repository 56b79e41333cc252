/*
 * Writes a panel record as a tree of Tosk objects, covering menus, buttons, sub-panels, displays,
 * joystick, preview bus, buddy panels and breakaway. There are two writers, one for key panels and
 * one for LCD panels; EPanelToskWriters hands them out as a table. Both writers share the
 * sub-panel, joystick and preview-bus helpers. Each menu's buttons object is checked for emptiness
 * before the menu that holds it.
 */
#include "epanels/EPanelTosk.h"

#include "compile/image/ImageBlocks.h"
#include "model/Panel.h"
#include "model/PanelKeyTosk.h"
#include "model/RecordHelpers.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>
#include <climits>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace epanels {

namespace {

int KeyCount(const CPanel& panel)
{
    // The key arrays hold kKeySlots entries whatever count a record claims.
    return std::clamp(panel.keyCount, 0, static_cast<int>(panel.keyValue2.size()));
}

void WriteSubpanels(const CPanel& panel, CToskObject& node)
{
    CToskObject* subpanels = node.AddObject("KnownSubpanels");
    for (int i = 0; i < 8; ++i) {
        CToskObject* s = subpanels->AddIndexedObject("Subpanel", i + 1);
        // Destinations are written counted from 1; levels are written as they are.
        s->AddIntAttribute("defDest", panel.subpanelDestination[static_cast<size_t>(i)] + 1);
        s->AddIntAttribute("defLvl", panel.subpanelLevels[static_cast<size_t>(i)]);
    }
}

// A 0-based number counted from 1. A document may carry any 32-bit number here; the largest stays as it is
// rather than overflow.
int CountedFromOne(int value)
{
    // INT_MAX is written unchanged.
    return value < INT_MAX ? value + 1 : value;
}

void WriteJoystick(const CPanel& panel, CToskObject& node)
{
    CToskObject* joystick = node.AddObject("JoyStick");
    for (size_t i = 0; i < 8; ++i) {
        CToskObject* m = joystick->AddIndexedObject("jsMapping", static_cast<int>(i) + 1);
        m->AddIntAttribute("jsDest", CountedFromOne(panel.jsDest[i]));
        m->AddIntAttribute("jsSrc", CountedFromOne(panel.jsSrc[i]));
        m->AddIntAttribute("jsLevel", panel.jsLevel[i]);
        m->AddIntAttribute("jsMode", panel.jsMode[i]);
    }
}

void WritePreviewBus(const CPanel& panel, CToskObject& node)
{
    CToskObject* preview = node.AddObject("KnownPreviewBus");
    preview->AddIntAttribute("previewBusType", panel.previewBusType);
    preview->AddIntAttribute("previewBus", panel.previewBus);
}

} // namespace

// Key panels have one menu holding every key. The menu is removed again when it ends up with no
// buttons. The result is always true.
bool WriteKeyPanelToskConfig(CPanel& panel, CToskObject& node, int withDisplays)
{
    CToskObject* menus = node.AddObject("KnownMenus");
    CToskObject* menu = menus->AddIndexedObject("Menu", 1);
    CToskObject* buttons = menu->AddObject("MenuButtons");
    for (int k = 0; k < KeyCount(panel); ++k)
        WriteToskEPanelKey(panel, buttons, k);
    DeleteEmptyToskObject(buttons);
    // Checked after its buttons object, so a menu whose buttons were removed can go too.
    DeleteEmptyToskObject(menu);

    WriteSubpanels(panel, node);

    // The display count is clamped to the array, so a bad count never reads past it.
    if (withDisplays) {
        CToskObject* displays = node.AddObject("KnownDisplays");
        const int count = std::clamp(panel.displayCount, 0, CPanel::kMaxDisplays);
        for (int i = 0; i < count; ++i) {
            const EPanelDisplay& d = panel.displays[static_cast<size_t>(i)];
            CToskObject* display = displays->AddIndexedObject("Display", i + 1);
            display->AddIntAttribute("disDest", d.destination + 1);
            display->AddIntAttribute("disLvl", d.level);
            display->AddIntAttribute("disType", d.mode);
        }
    }

    WriteJoystick(panel, node);
    WritePreviewBus(panel, node);

    CToskObject* buddies = node.AddObject("KnownBuddyPanels");
    // Buddy addresses of zero or below are skipped, so only real addresses appear.
    for (int address : panel.buddyPanelAddress)
        if (address > 0) buddies->AddIntAttribute("hemlinAddress", address);

    node.AddObject("KnownBreakaway")->AddIntAttribute("showBreakaway", panel.showBreakaway);
    return true;
}

bool CEPanelLcd::WriteToskConfig(CPanel& panel, CToskObject& node)
{
    const int keys = KeyCount(panel);
    int k1 = 0;
    int k2 = 0;
    for (int k = 0; k < keys; ++k) {
        if (panel.keyValue2[static_cast<size_t>(k)] == 1)
            ++k1;
        else if (panel.keyValue2[static_cast<size_t>(k)] == 2)
            ++k2;
    }
    // Uses the same menu caps as the LCD image. For example, 100 primary-menu keys limit primary
    // keys to menus 1 to 16.
    const int primaryMenus = k1 == 0 ? 34 : std::min(1584 / k1 + 1, 34);
    const int secondaryMenus = k2 == 0 ? 5 : std::min(208 / k2 + 1, 5);
    if (panel.lcdColours[11] == 3) panel.lcdColours[11] = 204;

    CToskObject* menus = node.AddObject("KnownMenus");
    // All 34 menus are created, and the empty ones are removed afterwards.
    for (int m = 0; m < 34; ++m) {
        CToskObject* menu = menus->AddIndexedObject("Menu", m + 1);
        if (!panel.menuNames[static_cast<size_t>(m)].empty())
            menu->AddTextAttribute("menuName",
                                   model::records::FlattenButtonText(panel.menuNames[static_cast<size_t>(m)]));
        // Only the first 5 menus can carry a secondary name.
        if (m < 5 && !panel.secondaryMenuNames[static_cast<size_t>(m)].empty())
            menu->AddTextAttribute("secMenuName",
                                   model::records::FlattenButtonText(panel.secondaryMenuNames[static_cast<size_t>(m)]));
        CToskObject* buttons = menu->AddObject("MenuButtons");
        for (int k = 0; k < keys; ++k) {
            const int mode = panel.keyValue2[static_cast<size_t>(k)];
            // Menu 1 carries every key with its own mode. Later menus carry only keys of the
            // matching mode, together with the count of keys sharing that mode.
            if (m == 0)
                WriteToskPanelKey(panel, buttons, k, 0, mode, 0);
            else if (mode == 1 && m < primaryMenus)
                WriteToskPanelKey(panel, buttons, k, m, 1, k1);
            else if (mode == 2 && m < secondaryMenus)
                WriteToskPanelKey(panel, buttons, k, m, 2, k2);
        }
        DeleteEmptyToskObject(buttons);
        DeleteEmptyToskObject(menu);
    }

    CToskObject* colours = node.AddObject("KnownColours");
    // Writes 40 colours: the 20 from the profile, then the fixed ones.
    for (int i = 0; i < 40; ++i)
        WriteToskKeyColour(colours, i, panel.lcdColours[static_cast<size_t>(i)]);

    WriteSubpanels(panel, node);
    WriteJoystick(panel, node);
    WritePreviewBus(panel, node);
    // Unlike the key-panel writer, this writes no displays, buddy panels or breakaway entry.
    return true;
}

const PanelToskWriters& EPanelToskWriters()
{
    // Built once on first use. The LCD writer comes first, then the key-panel writer, and the last
    // entry is left null.
    static const PanelToskWriters writers{&CEPanelLcd::WriteToskConfig, &WriteKeyPanelToskConfig, nullptr};
    return writers;
}

} // namespace epanels
