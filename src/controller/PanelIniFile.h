#pragma once
// The panel file of a control panel on the controller's device link ("Panel%02X.ini"), or the binary key image
// of an E-series panel.

#include <functional>
#include <string>

class CPanel;

// The LCD panel models (types 14, 17, 18 and 19) carry their mode list and key sections, which the panels
// subsystem builds; the program installs these at start-up.
struct LcdPanelSections
{
    // The panel's LCD mode list text ("" when it has none).
    std::function<std::string(const CPanel& panel)> modesText;
    // The key sections of an LCD panel, written after the joystick line.
    std::function<std::string(const CPanel& panel, const std::string& softwareVersion)> keySections;
};
void SetLcdPanelSections(LcdPanelSections sections);
bool HasLcdPanelSections();
bool IsLcdPanelType(int type);

// 1 when the file was written and its stamp read back (or the E-series image was written), 0 otherwise.
int WritePanelFiles(const std::string& folder, CPanel& panel, const std::string& softwareVersion);

namespace fw {
class Serializable;
}
// The panel file of a special interface (numbered by its device link address), carrying the run's stamp: 1
// written, 0 failed (the user has been told, or `error` says why), -1 when the interface has no panel file.
int WriteSpecialInterfacePanelFile(const std::string& folder, fw::Serializable& device, const std::string& stamp,
                                   std::string* error = nullptr);
