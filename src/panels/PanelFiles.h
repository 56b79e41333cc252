#pragma once
// The panel file commands of the "System Panels" list: the panel export file (".pan": the format version word,
// then the record as the document stores it), its import into a new panel of the open document, and the E-series
// panel files (".bin" image with the name table, ".tosk" plain and ".ctsk" compressed Tosk tree).

#include "compile/image/ImageBlocks.h"
#include "epanels/EPanelImage.h"
#include "epanels/EPanelTosk.h"
#include "epanels/PanelConversion.h"
#include "model/Panel.h"

#include <cstdint>
#include <functional>
#include <string>

namespace model {
class CDaventorDoc;
}

namespace panels {

class CPanelDlg;

// The binary image of an E-series panel written at buffer[position] (advancing position); the image length, 0 or
// less when none was written. Without one the binary export reports that no image could be made.
using PanelImageBuilder = std::function<int(model::CPanel&, uint8_t* buffer, int capacity, int& position)>;

// The default file name of a panel's files: the first 8 characters of its name, each space, '#', '%', ';', '/'
// and backslash turned into '-'.
std::string PanelFileName(const std::string& panelName);

// The ".pan" file of a panel: the bytes a file holds and the reading of them. ReadPanelFile gives the version word
// (or -1 when the file is too short to hold one) and reads the record with that version; it throws the archive's
// errors for a record that the bytes cannot hold.
std::string WritePanelFileBytes(const model::CDaventorDoc& doc, const model::CPanel& panel);
int ReadPanelFileBytes(const std::string& bytes, model::CPanel& panel);

// Brings an imported panel's levels, destinations and sources within the document's.
void FitPanelToDocument(const model::CDaventorDoc& doc, model::CPanel& panel);

// The list's commands. The wait cursor is the document host's. A classic panel is imported in its E-series form
// made by convert; the E-series files are made by the Tosk writers and the image builder. Each defaults to the
// E-series panels' own.
void OnExportPanel(CPanelDlg& dlg);
void OnImportPanel(CPanelDlg& dlg, const model::PanelConverter& convert = epanels::ConvertPanelToEPanel);
void OnExportEPanelFile(CPanelDlg& dlg, const compile::PanelToskWriters& writers = epanels::EPanelToskWriters(),
                        const PanelImageBuilder& buildImage = epanels::BuildBinaryImage);

// The Tosk tree of an E-series panel with the document's name table, written plain or compressed. False after a
// message (nothing written).
bool WriteEPanelTosk(const model::CDaventorDoc& doc, const model::CPanel& panel, const std::string& path,
                     bool compressed, const compile::PanelToskWriters& writers = epanels::EPanelToskWriters());
// The ".bin" form: image without its 12-byte header, then the binary name table. False after a message.
bool WriteEPanelBinary(const model::CDaventorDoc& doc, const model::CPanel& panel, const std::string& path,
                       const PanelImageBuilder& buildImage = epanels::BuildBinaryImage);

} // namespace panels
