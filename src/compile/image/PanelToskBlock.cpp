// The compressed Tosk block of E-series panels.

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"

#include "compile/tosk/ECompressor.h"
#include "compile/tosk/NameTableExport.h"
#include "framework/Prompt.h"
#include "framework/Version.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

// Twelve header bytes, counted in the block length that the header carries.
constexpr int kBlockHeaderSize = 12;
constexpr int kToskBlockKind = 6;

} // namespace

// Any E-series type code gets the Tosk block instead of a classic one.
bool IsToskImagePanelType(int typeCode)
{
    return panel_type::IsESeries(typeCode);
}

// Hands the panel to the writer for its type: LCD E panels to the LCD writer, key E panels to the
// key panel writer with 1, and the Brenik family to the same writer with 0. False when the type
// has no writer, the writer is unset, or it fails.
bool WritePanelToskConfig(const PanelToskWriters& writers, CPanel& panel, CToskObject& root)
{
    const int type = panel.typeCode;
    if (panel_type::IsLcdE(type)) return writers.writeLcdConfig && writers.writeLcdConfig(panel, root);
    if (panel_type::IsKeyE(type) && !panel_type::IsBrenikFamilyE(type))
        return writers.writeKeyPanelConfig && writers.writeKeyPanelConfig(panel, root, 1);
    if (panel_type::IsBrenikFamilyE(type))
        return writers.writeKeyPanelConfig && writers.writeKeyPanelConfig(panel, root, 0);
    return false;
}

// Returns 1 when the block was written and 0 otherwise. It builds the Tosk tree, serialises it to
// text, compresses it and writes header then data. Each failure tells the user, except a block too
// big for the image, which only marks the writer overflowed so nothing partial is written.
int AppendToskImage(CDaventorDoc& doc, CPanel& panel, ImageWriter& out, const PanelToskWriters& writers)
{
    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", GetProgramFileVersion());

    if (!WritePanelToskConfig(writers, panel, root)) {
        fw::MessageBox("TOSK output not supported for panel yet.", fw::Buttons::Ok);
        return 0;
    }
    CToskTextBuffer text;
    // An injected name table writer takes precedence over the document's own export.
    const bool names =
        writers.writeNameTable ? writers.writeNameTable(doc, root) : CNameTableExport(&doc).WriteTosk(&root, &text);
    if (!names) {
        fw::MessageBox("Error creating export name table", fw::Buttons::Ok);
        return 0;
    }

    root.Write(text, 0);
    std::vector<uint8_t> compressed;
    {
        ECompressor compressor;
        compressed = compressor.CompressToBuffer(text);
    }
    if (compressed.empty()) {
        fw::MessageBox("TOSK compression failed...", fw::Buttons::Ok);
        return 0;
    }
    // Computed in 64 bits, so size plus header cannot overflow; 5000 compressed bytes give a
    // length of 5012.
    const int64_t length = static_cast<int64_t>(compressed.size()) + kBlockHeaderSize;
    // Checked against both the whole buffer and the room left at this position.
    if (length >= kImageBufferSize || length > out.Room()) {
        // Written, it would run past the end of the image: the image is too big (a block this size can never be
        // part of one).
        out.SetOverflowed();
        return 0;
    }
    std::array<uint8_t, kBlockHeaderSize> header{};
    // The header carries the total length, header included, and the Tosk block kind.
    panel.WriteBlockHeader(header.data(), kBlockHeaderSize, static_cast<uint32_t>(length), kToskBlockKind);
    out.Field("Tosk block header");
    out.Bytes(header.data(), kBlockHeaderSize);
    out.Field("compressed Tosk");
    out.Bytes(compressed.data(), static_cast<int>(compressed.size()));
    return 1;
}

} // namespace compile
