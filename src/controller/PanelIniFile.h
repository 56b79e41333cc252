#pragma once
// The panel file of a control panel on the controller's device link ("Panel%02X.ini"), or the binary key image
// of an E-series panel.

#include "controller/SetupFileWriter.h"

#include <string>

namespace model {
class CPanel;
}

namespace fw {
class Serializable;
}

namespace controller {

// The LCD panel models (types 14, 17, 18 and 19), whose files carry their mode list and key sections.
bool IsLcdPanelType(int type);

// 1 when the file was written and its stamp read back (or the E-series image was written), 0 otherwise.
int WritePanelFiles(const std::string& folder, model::CPanel& panel, const std::string& softwareVersion,
                    const controller::setupfiles::StampSource& stamps = {});

// The panel file of a special interface (numbered by its device link address), carrying the run's stamp: 1
// written, 0 failed (the user has been told), -1 when the interface has no panel file.
int WriteSpecialInterfacePanelFile(const std::string& folder, fw::Serializable& device, const std::string& stamp);

} // namespace controller
