#pragma once
// The image file: the binary controller image kept byte for byte in a file (the "Save As Intel Hex File"
// command writes this raw image, not hex records).

#include <cstdio>

namespace model {
class CDaventorDoc;
}
namespace compile {
struct PanelToskWriters;
}

namespace compile {

// Compiles the document and writes the image into the open file (binary, so the bytes reach the file
// unchanged). Below generation 5 an image above 15K is questioned first. True when the image was written; false
// when nothing was (answered No, too many devices, the compile failed, no memory) or the write failed; every
// case has been told to the user. The E-series panels' blocks come from the writers.
bool SaveImageFile(model::CDaventorDoc& doc, std::FILE* file, const PanelToskWriters& writers);

// The whole command: proposes the document's title, asks for the file (remembered folder "File Paths"/"Save HEX
// File"), compiles the image and only then creates the file and writes it. False when cancelled or when nothing
// could be written; a failed compile leaves the chosen file untouched.
bool SaveImageFileCommand(model::CDaventorDoc& doc, const PanelToskWriters& writers);

} // namespace compile
