/*
 * Compiles the document's controller image into a heap buffer and writes its raw bytes to a file,
 * either one the caller has already opened or one chosen through the save dialog. Both entry
 * points go through CompileForFile, which sizes the buffer, calls BuildImage and turns a refused
 * size or a device overrun into a length of 0, after telling the user why. WriteImage then writes
 * nothing for a zero length or a null file.
 */
#include "compile/image/ImageFile.h"

#include "compile/SaveToFile.h"

#include "compile/image/ControllerImage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

using namespace fw;
using namespace model;

namespace compile {

namespace {

// 15 × 1024 bytes, the "15K" named in the size question.
constexpr int kSmallImageLimit = 15360;
constexpr const char* kFolderKey = "Save HEX File";

} // namespace

namespace {

// Compiles the image into the buffer, asking and telling what the file's road asks and tells: its length, or 0
// when nothing may be written.
int CompileForFile(CDaventorDoc& doc, std::vector<uint8_t>& buffer, const PanelToskWriters& writers)
{
    try {
        buffer.resize(kImageBufferSize);
    } catch (const std::bad_alloc&) {
        fw::MessageBox("Could not allocate enough memory for temporary file", fw::Buttons::Ok);
        return 0;
    }
    const int length = BuildImage(doc, buffer.data(), static_cast<int>(buffer.size()), writers);
    // The -1 overrun result is not above the limit, so on an old router it still falls through to
    // the overrun check.
    if (doc.GetRouterVersion() < 5.0f && length > kSmallImageLimit) {
        if (fw::MessageBox("Setup file larger than 15K bytes\nSave anyway ?", fw::Buttons::YesNo, fw::Icon::Question) !=
            fw::Answer::Yes)
            return 0;
    } else if (length == -1) {
        fw::MessageBox("This configuration has too many devices defined. It will overrun the 128K NVRAM limit.\n"
                       "Please remove a device and try again.",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return 0;
    }
    // Any other negative result becomes 0 here, so callers see "nothing to write" without a
    // message.
    return std::max(length, 0);
}

bool WriteImage(const std::vector<uint8_t>& buffer, int length, std::FILE* file)
{
    // A length of 0 from CompileForFile lands here and writes nothing.
    if (length <= 0 || !file) return false;
    // True only when fwrite reports every byte as written.
    return std::fwrite(buffer.data(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

} // namespace

bool SaveImageFile(CDaventorDoc& doc, std::FILE* file, const PanelToskWriters& writers)
{
    std::vector<uint8_t> buffer;
    const int length = CompileForFile(doc, buffer, writers);
    return WriteImage(buffer, length, file);
}

bool SaveImageFileCommand(CDaventorDoc& doc, const PanelToskWriters& writers)
{
    const SaveToFileRequest kind{kFolderKey, "hex", "Intel-Hex Files (*.hex)|*.hex||"};
    const auto chosen = ChooseSaveToFilePath(doc, kind);
    if (!chosen) return false;
    const std::filesystem::path& path = *chosen;
    // The image is compiled before the file is created: a compile that fails leaves a file already there as it
    // was.
    std::vector<uint8_t> buffer;
    const int length = CompileForFile(doc, buffer, writers);
    if (length <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        fw::MessageBox("Failed to open hex file", fw::Buttons::Ok);
        return false;
    }
    // The folder is remembered only once the file has actually been opened.
    RememberSaveToFileFolder(kind, path);

    bool written = WriteImage(buffer, length, file);
    // The error flag is read before fclose, since the stream cannot be queried afterwards. fclose
    // can also fail on its own while flushing buffered bytes.
    const bool writeFailed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || writeFailed) {
        fw::MessageBox("Failed to write hex file " + fw::PathText(path), fw::Buttons::Ok, fw::Icon::Error);
        written = false;
    }
    return written;
}

} // namespace compile
