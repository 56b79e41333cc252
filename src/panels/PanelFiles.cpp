/*
 * Implements the panel file commands of the System Panels list. Export serialises a copy of the
 * selected panel after a version word and writes it beside the target before renaming over it.
 * Import reads the whole file, adds a panel to the document, reads the record in the file's own
 * version with a prompter that answers everything silently, and removes that panel again on any
 * read, version or conversion failure. Classic panel types are accepted only after conversion to
 * their E-series form; a kept panel gets a free address, a list line and references fitted to the
 * document. E-series export chooses plain Tosk, compressed Tosk or the binary image by the chosen
 * file's extension.
 */
#include "panels/PanelFiles.h"

#include "compile/image/ImageBlocks.h"
#include "compile/tosk/ECompressor.h"
#include "compile/tosk/NameTableExport.h"
#include "framework/Archive.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "framework/Version.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RoutingRecords.h"
#include "panels/PanelDlg.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// One stored folder is shared by import and every export dialog.
constexpr const char* kPathsSection = "File Paths";
constexpr const char* kExportedFileKey = "Exported File";
constexpr const char* kPanelFilter = "Panel Files (*.pan)|*.pan||";
constexpr const char* kEPanelFilter =
    "Panel Files (*.bin)|*.bin|Compressed TOSK (*.ctsk)|*.ctsk|Uncompressed TOSK (*.tosk)|*.tosk||";
constexpr const char* kFailedOpenExport = "Failed to open export file";
constexpr const char* kSaveFailed = "Save failed!";
// The document's own reports of a failed open and save.
constexpr const char* kDocumentFailedOpen = "Failed to open document.";
constexpr const char* kDocumentFailedSave = "Failed to save document.";
// The image and the name table after it must fit together within this buffer.
constexpr int kWorkBufferBytes = 131072;
// Leading bytes of a built image that the ".bin" file leaves out.
constexpr int kImageHeaderBytes = 12;

// Answers every question a record asks while it is read from a panel file with the cautious answer, silently:
// the import converts classic panels itself and does not ask.
class SilentPrompter final : public fw::Prompter
{
public:
    // Ok questions get Ok, yes/no questions No, abort/retry/ignore Abort, anything else Cancel.
    fw::Answer Ask(const std::string&, fw::Buttons buttons, fw::Icon) override
    {
        switch (buttons) {
        case fw::Buttons::Ok:
            return fw::Answer::Ok;
        case fw::Buttons::YesNo:
        case fw::Buttons::YesNoCancel:
            return fw::Answer::No;
        case fw::Buttons::AbortRetryIgnore:
            return fw::Answer::Abort;
        default:
            return fw::Answer::Cancel;
        }
    }
};

class WaitCursor
{
public:
    // A null host shows no cursor; the destructor ends the wait on every return path.
    explicit WaitCursor(const CDaventorDoc& doc) : m_host(doc.GetHost())
    {
        if (m_host) m_host->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (m_host) m_host->EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DocumentHost* m_host;
};

enum class WriteResult
{
    Ok,
    OpenFailed,
    WriteFailed
};

// Writes beside the target and renames over it, so a failed write leaves neither a cut file nor a lost one.
// text: line feeds become CR LF, as in every text file the program writes.
WriteResult WriteFileSafely(const std::string& path, const std::string& data, bool text)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temp = target;
    // The temporary sits in the target's folder, e.g. "a.pan" writes "a.pan.tmp~", so the rename
    // only replaces the name.
    temp += ".tmp~";
    std::error_code ec;
    if (text) {
        fw::TextFileWriter file;
        if (!file.Open(temp)) return WriteResult::OpenFailed;
        const bool written = file.WriteString(data);
        // Close is checked even after a failed write, and both must succeed; the partial temporary
        // is deleted.
        if (!file.Close() || !written) {
            fs::remove(temp, ec);
            return WriteResult::WriteFailed;
        }
    } else {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return WriteResult::OpenFailed;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing before the state check makes a failure while flushing count as a failed write.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return WriteResult::WriteFailed;
        }
    }
    // rename replaces an existing target; on failure the temporary is deleted and the target is
    // left as it was.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Ok;
}

std::string FolderOf(const std::string& path)
{
    // A bare file name gives an empty folder.
    return std::filesystem::path(path).parent_path().string();
}

CPanel* SelectedPanel(CPanelDlg& dlg)
{
    const auto& items = dlg.Items();
    if (dlg.selection < 0 || static_cast<size_t>(dlg.selection) >= items.size()) return nullptr;
    return items[static_cast<size_t>(dlg.selection)];
}

// A whole copy of a record, so writers that adjust the record as they go leave the document's as it is.
std::unique_ptr<CPanel> CopyOf(const CPanel& panel)
{
    auto copy = std::make_unique<CPanel>();
    copy->CopyFrom(panel);
    // The option lines are copied separately from CopyFrom, as the list's copy command does.
    copy->optionLines = panel.optionLines;
    return copy;
}

// The save dialog of the export commands; the chosen path, with the folder remembered as the commands do.
std::optional<std::string> ChooseExportPath(const CDaventorDoc& doc, const CPanel& panel, const std::string& extension,
                                            const std::string& filter)
{
    fw::Profile& profile = fw::Profile::Default();
    const std::string folder = profile.GetString(kPathsSection, kExportedFileKey, "");
    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = extension;
    // Names are Windows-1252 text; the dialog takes a path.
    request.initialName = fw::Cp1252ToUtf8(PanelFileName(panel.name));
    // Starts in the stored folder, or one derived from the document's path when none is stored.
    request.initialFolder = fw::StartFolder(folder, doc.GetPathName());
    request.filter = filter;
    request.overwritePrompt = true;
    std::optional<std::string> path = fw::GetFileChooser().ChooseFile(request);
    // A folder once stored is the user's choice and stays.
    if (path && folder.empty()) profile.WriteString(kPathsSection, kExportedFileKey, FolderOf(*path));
    return path;
}

std::string LowerExtension(const std::string& path)
{
    // Keeps the dot and lowercases only ASCII letters, e.g. "X.TOSK" gives ".tosk".
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

std::string PanelFileName(const std::string& panelName)
{
    // Names shorter than 8 characters are kept whole, e.g. "Desk A" becomes "Desk-A".
    std::string name = panelName.substr(0, 8);
    for (char& c : name)
        if (c == ' ' || c == '#' || c == '%' || c == ';' || c == '/' || c == '\\') c = '-';
    return name;
}

// --- panel export file ------------------------------------------------------------------------------------------

std::string WritePanelFileBytes(const CDaventorDoc& doc, const CPanel& panel)
{
    const int version = doc.GetKlwVersion();
    fw::ArchiveContext context;
    context.formatVersion = version;
    // Written with the document's format version, which the reader later takes from the word at
    // the head.
    context.generation = doc.GetRouterVersion();
    // The document gives the bounds the record is stored within, as when the document is saved.
    context.owner = const_cast<CDaventorDoc*>(&doc);
    fw::Archive ar(context);
    ar.WriteWord(static_cast<uint16_t>(version));
    // Serialised from a copy so the document's record is never altered by the writer.
    CopyOf(panel)->Serialize(ar);
    const std::vector<uint8_t>& bytes = ar.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

int ReadPanelFileBytes(const std::string& bytes, CPanel& panel)
{
    // Too short to hold the version word: -1 with nothing read.
    if (bytes.size() < 2) return -1;
    // The word is read low byte first.
    const int version = static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8);
    // Versions outside 1..kKlwVersionMax are returned unread so the caller can report them.
    if (version < 1 || version > CDaventorDoc::kKlwVersionMax) return version;
    // The record is read in the layout of the version it was written with, which the word at its head names
    // (the open document's own version may be another).
    SilentPrompter silent;
    fw::ArchiveContext context;
    context.formatVersion = version;
    context.prompter = &silent;
    // The record starts after the two-byte word; no owner or generation is set for reading.
    fw::Archive ar(std::vector<uint8_t>(bytes.begin() + 2, bytes.end()), context);
    panel.Serialize(ar);
    return version;
}

void FitPanelToDocument(const CDaventorDoc& doc, CPanel& panel)
{
    // Bit i is set for each of the first 8 levels that is enabled, e.g. levels 0 and 2 enabled
    // give 5; the panel's level masks are cut to those bits.
    int levelMask = 0;
    const auto& levels = doc.Levels();
    for (size_t i = 0; i < levels.size() && i < 8; ++i)
        if (levels[i]->m_enabled == 1) levelMask |= 1 << i;
    const int destinations = static_cast<int>(doc.Destinations().size());
    const int sources = static_cast<int>(doc.Sources().size());

    panel.joystickLevels &= levelMask;
    for (int& level : panel.subpanelLevels)
        level &= levelMask;
    for (int& level : panel.previewLevels)
        level &= levelMask;

    auto fitDestination = [destinations](int& value) {
        // A destination number beyond the document's becomes 0.
        if (value >= destinations) value = 0;
    };
    fitDestination(panel.joystickDestination);
    for (int& destination : panel.subpanelDestination)
        fitDestination(destination);
    for (int& destination : panel.previewDestination)
        fitDestination(destination);
    fitDestination(panel.previewBus);
    fitDestination(panel.destinationScrollMin);
    // In a document without destinations (or sources) the maximum stays 0: -1 would be stored as 65535.
    if (panel.destinationScrollMax >= destinations) panel.destinationScrollMax = std::max(destinations - 1, 0);

    for (int& source : panel.joystickSources)
        if (source >= sources) source = 0;
    if (panel.sourceScrollMin >= sources) panel.sourceScrollMin = 0;
    if (panel.sourceScrollMax >= sources) panel.sourceScrollMax = std::max(sources - 1, 0);

    // The E-series joysticks take what their page offers: a mode of its list, a source and a destination of this
    // document (or none, -1) and levels in use. A file's numbers beyond those are not this document's to keep.
    for (size_t j = 0; j < panel.jsMode.size(); ++j) {
        // Modes outside 0..2 become 0; source and destination numbers below -1 or beyond the
        // document's become 0, while -1 (none) is kept.
        if (panel.jsMode[j] < 0 || panel.jsMode[j] > 2) panel.jsMode[j] = 0;
        if (panel.jsSrc[j] < -1 || panel.jsSrc[j] >= sources) panel.jsSrc[j] = 0;
        if (panel.jsDest[j] < -1 || panel.jsDest[j] >= destinations) panel.jsDest[j] = 0;
        panel.jsLevel[j] &= levelMask;
    }
}

void OnExportPanel(CPanelDlg& dlg)
{
    const CPanel* panel = SelectedPanel(dlg);
    if (!panel) return;
    const std::optional<std::string> path = ChooseExportPath(dlg.Document(), *panel, "pan", kPanelFilter);
    if (!path) return;
    WaitCursor wait(dlg.Document());
    std::string bytes;
    try {
        // A serialisation error is reported as the document's save failure and nothing is written.
        bytes = WritePanelFileBytes(dlg.Document(), *panel);
    } catch (const std::exception&) {
        fw::MessageBox(kDocumentFailedSave, fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    switch (WriteFileSafely(*path, bytes, false)) {
    case WriteResult::Ok:
        break;
    case WriteResult::OpenFailed:
        fw::MessageBox(kFailedOpenExport, fw::Buttons::Ok);
        break;
    case WriteResult::WriteFailed:
        fw::MessageBox(kDocumentFailedSave, fw::Buttons::Ok, fw::Icon::Error);
        break;
    }
}

void OnImportPanel(CPanelDlg& dlg, const PanelConverter& convert)
{
    // The limit is checked before any file is chosen.
    if (dlg.PanelCount() >= dlg.GetPanelLimit()) {
        fw::MessageBox("Maximum number of panels defined", fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    fw::Profile& profile = fw::Profile::Default();
    const std::string folder = profile.GetString(kPathsSection, kExportedFileKey, "c:\\temp");
    fw::FileRequest request;
    request.defaultExtension = "pan";
    request.initialFolder = fw::StartFolder(folder, dlg.Document().GetPathName());
    request.filter = kPanelFilter;
    request.fileMustExist = true;
    const std::optional<std::string> path = fw::GetFileChooser().ChooseFile(request);
    if (!path) return;

    std::string bytes;
    // A failed read stops before any panel is added.
    if (!fw::ReadBinaryFile(*path, bytes)) {
        fw::MessageBox(kDocumentFailedOpen, fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    if (folder.empty()) profile.WriteString(kPathsSection, kExportedFileKey, FolderOf(*path));

    CDaventorDoc& doc = dlg.Document();
    // The panel is in the document while it is read; every failing path below removes it.
    CPanel* panel = doc.AddPanel();
    int version = -1;
    {
        WaitCursor wait(doc);
        try {
            // -1 covers both a file too short for a version word and a record the archive could
            // not read.
            version = ReadPanelFileBytes(bytes, *panel);
        } catch (const std::exception&) {
            version = -1;
        }
    }
    if (version == -1) {
        doc.RemovePanel(panel);
        fw::MessageBox(kDocumentFailedOpen, fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    // Version 0 names no layout a document was ever written in: refused like a version from a newer program.
    if (version < 1 || version > CDaventorDoc::kKlwVersionMax) {
        char text[128];
        std::snprintf(text, sizeof text, "Version %d of export file is not supported by this\nversion of Daventor",
                      version);
        doc.RemovePanel(panel);
        fw::MessageBox(text, fw::Buttons::Ok);
        return;
    }

    // A classic type is kept only when it can be converted, a converter is given and conversion
    // succeeds without throwing.
    if (panel_type::IsClassic(panel->typeCode)) {
        bool converted = false;
        if (CPanel::CanConvertToEPanel(panel->typeCode) && convert) {
            try {
                CPanel target;
                if (convert(*panel, target, &doc)) {
                    // The document's panel object stays; only its contents are replaced by the
                    // converted form.
                    panel->CopyFrom(target);
                    converted = true;
                }
            } catch (const std::exception&) {
                converted = false;
            }
        }
        if (!converted) {
            doc.RemovePanel(panel);
            fw::MessageBox("Cannot import panel type with automatic conversion", fw::Buttons::Ok);
            return;
        }
    }

    // The file's address is not kept: the panel takes a free one before it is listed.
    panel->address = doc.FindFreeDeviceAddress(16);
    const int index = dlg.InsertPanel(panel);
    FitPanelToDocument(doc, *panel);
    doc.SetModifiedFlag(true);
    doc.ClaimDeviceAddress(panel->address);
    dlg.selection = index;
}

// --- E-series panel files ---------------------------------------------------------------------------------------

bool WriteEPanelTosk(const CDaventorDoc& doc, const CPanel& record, const std::string& path, bool compressed,
                     const PanelToskWriters& writers)
{
    // Works on a copy so the writers cannot change the document's record.
    std::unique_ptr<CPanel> panel = CopyOf(record);
    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", GetProgramFileVersion());
    if (!WritePanelToskConfig(writers, *panel, root)) {
        fw::MessageBox("Error creating export data", fw::Buttons::Ok);
        return false;
    }
    CToskTextBuffer text;
    // A given name table writer replaces the default Tosk name table export.
    const bool names =
        writers.writeNameTable ? writers.writeNameTable(doc, root) : CNameTableExport(&doc).WriteTosk(&root, &text);
    if (!names) {
        fw::MessageBox("Error creating export name table", fw::Buttons::Ok);
        return false;
    }
    root.Write(text, 0);

    WaitCursor wait(doc);
    // The compressed file is written by the compressor straight to the path, without the
    // temporary-and-rename step.
    if (compressed) {
        ECompressor compressor;
        if (!compressor.CompressToFile(text, path)) {
            fw::MessageBox("TOSK compression failed...", fw::Buttons::Ok);
            return false;
        }
        return true;
    }
    switch (WriteFileSafely(path, text.GetText(), true)) {
    case WriteResult::Ok:
        return true;
    case WriteResult::OpenFailed:
        fw::MessageBox(kFailedOpenExport, fw::Buttons::Ok);
        return false;
    case WriteResult::WriteFailed:
        fw::MessageBox(kSaveFailed, fw::Buttons::Ok);
        return false;
    }
    return false;
}

bool WriteEPanelBinary(const CDaventorDoc& doc, const CPanel& record, const std::string& path,
                       const PanelImageBuilder& build)
{
    // Zero-filled; with nothrow a failed allocation gives a message instead of an exception.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kWorkBufferBytes]());
    if (!buffer) {
        fw::MessageBox("Failed to allocate memory for export", fw::Buttons::Ok);
        return false;
    }
    std::unique_ptr<CPanel> panel = CopyOf(record);
    int position = 0;
    // Without a builder position stays 0 and the check below reports the error.
    if (build) build(*panel, buffer.get(), kWorkBufferBytes, position);
    // An image must at least hold its header, which the file leaves out.
    if (position <= kImageHeaderBytes || position > kWorkBufferBytes) {
        fw::MessageBox("Error creating export data", fw::Buttons::Ok);
        return false;
    }
    // The name table is written right after the image; its length, or 0 or less on failure.
    const int names = CNameTableExport(&doc).WriteBinary(buffer.get() + position, kWorkBufferBytes - position);
    if (names <= 0 || names > kWorkBufferBytes - position) {
        fw::MessageBox("Error creating export name table", fw::Buttons::Ok);
        return false;
    }
    WaitCursor wait(doc);
    // Skips the header, e.g. an image ending at 500 with a 200-byte table gives 688 bytes.
    const std::string bytes(reinterpret_cast<const char*>(buffer.get()) + kImageHeaderBytes,
                            static_cast<size_t>(position + names - kImageHeaderBytes));
    switch (WriteFileSafely(path, bytes, false)) {
    case WriteResult::Ok:
        return true;
    case WriteResult::OpenFailed:
        fw::MessageBox(kFailedOpenExport, fw::Buttons::Ok);
        return false;
    case WriteResult::WriteFailed:
        fw::MessageBox(kSaveFailed, fw::Buttons::Ok);
        return false;
    }
    return false;
}

void OnExportEPanelFile(CPanelDlg& dlg, const PanelToskWriters& writers, const PanelImageBuilder& buildImage)
{
    const CPanel* panel = SelectedPanel(dlg);
    if (!panel) return;
    // Only E-series types are offered any of these files.
    if (!panel_type::IsESeries(panel->typeCode)) {
        fw::MessageBox("This type of panel does not support binary config export!", fw::Buttons::Ok);
        return;
    }
    const std::optional<std::string> path = ChooseExportPath(dlg.Document(), *panel, "bin", kEPanelFilter);
    if (!path) return;
    // ".tosk" and ".ctsk" choose Tosk output; any other extension, or none, writes the binary
    // image.
    const std::string extension = LowerExtension(*path);
    if (extension == ".tosk")
        WriteEPanelTosk(dlg.Document(), *panel, *path, false, writers);
    else if (extension == ".ctsk")
        WriteEPanelTosk(dlg.Document(), *panel, *path, true, writers);
    else
        WriteEPanelBinary(dlg.Document(), *panel, *path, buildImage);
}

} // namespace panels
