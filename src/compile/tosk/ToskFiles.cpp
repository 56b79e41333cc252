/*
 * Builds the compressed Tosk images of a panel's settings and of the document's name table, and
 * writes them as the controller's files. Each image starts from a root named "Configsettings()"
 * that carries the program version, is filled by the panel writers or the name-table export, and
 * is then written out as text and compressed. An empty vector means failure at every step, so the
 * file writers stop on it before building headers or touching the folder.
 */
#include "compile/tosk/ToskFiles.h"

#include "compile/image/ImageBlocks.h"
#include "compile/tosk/ECompressor.h"
#include "compile/tosk/NameTableExport.h"
#include "framework/Prompt.h"
#include "framework/Version.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

namespace {

void StartRoot(CToskObject& root)
{
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", GetProgramFileVersion());
}

// The root is written into a text buffer at depth 0, and that text is compressed. Whatever the
// compressor returns, including an empty result, is handed back as it is.
std::vector<uint8_t> Compress(const CToskObject& root)
{
    CToskTextBuffer text;
    root.Write(text, 0);
    ECompressor compressor;
    return compressor.CompressToBuffer(text);
}

// Big-endian, most significant byte first: 0x00012345 becomes 00 01 23 45.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

} // namespace

std::vector<uint8_t> BuildPanelToskImage(CPanel& panel, const PanelToskWriters& writers)
{
    if (!IsToskImagePanelType(panel.typeCode)) {
        fw::MessageBox("TOSK output not supported for panel yet.", fw::Buttons::Ok);
        return {};
    }
    CToskObject root;
    StartRoot(root);
    if (!WritePanelToskConfig(writers, panel, root)) return {};
    return Compress(root);
}

std::vector<uint8_t> BuildNameTableToskImage(const CDaventorDoc& doc)
{
    CToskObject root;
    StartRoot(root);
    // The export also writes text, but only what it adds under the root is used here.
    CToskTextBuffer unused;
    if (!CNameTableExport(&doc).WriteTosk(&root, &unused)) return {};
    return Compress(root);
}

bool WritePanelBinFile(const std::filesystem::path& folder, CPanel& panel, const PanelToskWriters& writers)
{
    const std::vector<uint8_t> payload = BuildPanelToskImage(panel, writers);
    if (payload.empty()) return false;
    // The file is the 12-byte block header, a 4-byte payload length and the payload. A 1000-byte
    // payload gives 1016, which must stay below kToskFileLimit.
    const std::size_t total = payload.size() + kPanelFileHeaderSize;
    if (total >= static_cast<std::size_t>(kToskFileLimit)) return false;
    std::vector<uint8_t> file(12);
    // The block header fills the first 12 bytes, with the whole file length and block kind 14. Any
    // other returned count is treated as failure.
    if (panel.WriteBlockHeader(file.data(), 12, static_cast<uint32_t>(total), kPanelFileBlockKind) != 12) return false;
    Put32(file, static_cast<uint32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());

    char name[32];
    // The address gives two upper-case hex digits, so 0x0A is written as "Panel0A.bin".
    std::snprintf(name, sizeof name, "Panel%02X.bin", static_cast<unsigned>(panel.address));
    return ReplaceFileWith(folder / name, file.data(), file.size());
}

bool WriteNameTableBinFile(const std::filesystem::path& folder, const CDaventorDoc& doc)
{
    const std::vector<uint8_t> payload = BuildNameTableToskImage(doc);
    // The 4 is the length word that comes before the payload.
    if (payload.empty() || payload.size() + 4 >= static_cast<std::size_t>(kToskFileLimit)) return false;
    std::vector<uint8_t> file;
    Put32(file, static_cast<uint32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return ReplaceFileWith(folder / "ntable.bin", file.data(), file.size());
}

} // namespace compile
