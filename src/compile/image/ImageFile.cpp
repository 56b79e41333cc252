#include "compile/image/ImageFile.h"

#include "compile/SaveToFile.h"

#include "compile/image/ControllerImage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"

#include <filesystem>
#include <new>
#include <string>
#include <vector>

using namespace fw;
using namespace model;

namespace compile {

namespace {

constexpr int kSmallImageLimit = 15360;
constexpr const char* kFolderKey = "Save HEX File";

} // namespace

bool SaveImageFile(CDaventorDoc& doc, std::FILE* file, const PanelToskWriters& writers)
{
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(kImageBufferSize);
    } catch (const std::bad_alloc&) {
        fw::MessageBox("Could not allocate enough memory for temporary file", fw::Buttons::Ok);
        return false;
    }
    const int length = BuildImage(doc, buffer.data(), static_cast<int>(buffer.size()), writers);
    if (doc.GetRouterVersion() < 5.0f && length > kSmallImageLimit) {
        if (fw::MessageBox("Setup file larger than 15K bytes\nSave anyway ?", fw::Buttons::YesNo, fw::Icon::Question) !=
            fw::Answer::Yes)
            return false;
    } else if (length == -1) {
        fw::MessageBox("This configuration has too many devices defined. It will overrun the 128K NVRAM limit.\n"
                       "Please remove a device and try again.",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    if (length <= 0 || !file) return false;
    return std::fwrite(buffer.data(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

bool SaveImageFileCommand(CDaventorDoc& doc, const PanelToskWriters& writers)
{
    const SaveToFileRequest kind{kFolderKey, "hex", "Intel-Hex Files (*.hex)|*.hex||"};
    const auto chosen = ChooseSaveToFilePath(doc, kind);
    if (!chosen) return false;
    const std::filesystem::path& path = *chosen;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        fw::MessageBox("Failed to open hex file", fw::Buttons::Ok);
        return false;
    }
    RememberSaveToFileFolder(kind, path);

    bool written = SaveImageFile(doc, file, writers);
    const bool writeFailed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || writeFailed) {
        fw::MessageBox("Failed to write hex file " + fw::PathText(path), fw::Buttons::Ok, fw::Icon::Error);
        written = false;
    }
    return written;
}

} // namespace compile
