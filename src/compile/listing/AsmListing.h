#pragma once
// The assembler source text of the controller tables: DW header lines by label, DB table lines with a comment
// naming each field. The device blocks, the crosspoint table and the special route map are listed from a run of
// the image compiler itself (its listing notes and bytes), so the listing shows what the image holds.

#include <ctime>
#include <string>

namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
class CParallelPort;
} // namespace model
namespace compile {
struct PanelToskWriters;
}

namespace fw {
class TextFileWriter;
}

namespace compile {

struct AsmListingOptions
{
    // The time named in the head comments; 0 takes the current time.
    std::time_t createdAt = 0;
};

// The whole listing as text with LF line ends (the file stores them as CR LF). False when a working table could
// not be allocated: the user has been told and text is left empty. The document is changed only where the image
// compiler changes it (see compile/image/ImageBlocks.h); the E-series panels' blocks come from the writers.
bool BuildAsmListing(model::CDaventorDoc& doc, std::string& text, const PanelToskWriters& writers,
                     const AsmListingOptions& options = {});

// Writes the listing into the open text-mode file. Nothing is written when the listing could not be built.
bool WriteAsmFile(model::CDaventorDoc& doc, fw::TextFileWriter& file, const PanelToskWriters& writers,
                  const AsmListingOptions& options = {});

// The listing of one device block, from the same block writer as the image.
void WriteAsmBlock(model::CDaventorDoc& doc, model::CFrame& frame, int address, std::string& text);
void WriteAsmBlock(model::CDaventorDoc& doc, model::CPanel& panel, std::string& text);
void WriteAsmBlock(model::CDaventorDoc& doc, const model::CParallelPort& port, std::string& text);

// The device-use tag of a frame-use code (8 characters); codes outside the table give "".
std::string DeviceUseTag(int code);
// The panel-type name of a type code (8 characters); a code outside the table gives entry 0.
std::string PanelTypeName(int code);

// The whole save-as-assembler command: proposes the document's title, asks for the file (remembered folder
// "File Paths"/"Save ASM File"), creates it and writes the listing. False when cancelled or nothing was written.
bool SaveAsmFileCommand(model::CDaventorDoc& doc, const PanelToskWriters& writers);

} // namespace compile
