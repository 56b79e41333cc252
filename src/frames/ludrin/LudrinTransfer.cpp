/*
 * Writes the configuration file set from the document into a folder, and runs the user's commands
 * that send the set to the controllers, activate them, export it, or fetch the document copy back.
 * CreateFiles empties the written and failed lists, then each Write... method appends its path to
 * m_files on success or to m_failed through Failed. DownloadSetup sends nothing unless m_failed
 * stayed empty. Tree files are built as a CToskObject tree, turned into a text buffer and written
 * to disk, and a partly written file is removed. Targets are reached through CLudrinTarget in two
 * passes: first the type query and the send, then the reconfigure request.
 */
#include "frames/ludrin/LudrinTransfer.h"

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "frames/ludrin/LudrinTarget.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "framework/Version.h"
#include "link/options/CommsProfile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace frames {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderSection = "File Paths";
constexpr const char* kFolderKey = "BrintelE Folder";
constexpr const char* kExportKey = "Exported File";
// The fixed capacity of one panel image, 262144 bytes (256 KiB); an image that does not fit
// overflows the ImageWriter and is left out of the set.
constexpr int kPanelImageBuffer = 262144;

// Adds '/' unless the text is empty or already ends in either separator: "C:\\out" becomes
// "C:\\out/", and "" stays "", so an empty result still means no folder.
std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

std::string ProgramVersion()
{
    return GetProgramFileVersion();
}

} // namespace

std::string LudrinFileName(const char* stem, int address, const char* extension)
{
    char name[64];
    // Only the low byte of the address is kept, as two lowercase hex digits: stem "panel", address
    // 26 and "bin" give "panel1a.bin", and address 300 (0x12C) gives "panel2c.bin".
    std::snprintf(name, sizeof name, "%s%02x.%s", stem, static_cast<unsigned>(address) & 0xFFu, extension);
    return name;
}

void CLudrinTransfer::Failed(const std::string& path)
{
    m_failed.push_back(path);
}

// Turns the whole tree into a text buffer before the file is opened. Returns false when opening,
// writing or closing fails, and removes the file in the last two cases; recording the failure is
// left to the caller.
bool CLudrinTransfer::WriteTreeFile(const CToskObject& root, const std::string& path)
{
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    fw::TextFileWriter file;
    if (!file.Open(path)) return false;
    const bool written = buffer.WriteToFile(&file);
    // Close runs even after a failed write, so the file is released before it is removed.
    const bool closed = file.Close();
    if (!written || !closed) {
        std::error_code ignored;
        fs::remove(path, ignored); // an abandoned file must not pass for a written one
        return false;
    }
    return true;
}

// --- the file set -----------------------------------------------------------------------------------------------

std::string CLudrinTransfer::GetTransferFolder()
{
    fw::Profile& profile = fw::Profile::Default();
    // Repeats until the stored setting names an absolute folder that exists or can be made. Each
    // bad setting shows a message and a folder chooser, and the chosen folder is stored and
    // checked again on the next pass; a cancelled or empty choice returns empty.
    for (;;) {
        std::string folder = profile.GetString(kFolderSection, kFolderKey, "");
        // A path of another system ("C:\\...") or a relative one would be made wherever the program was started.
        if (fs::path(folder).is_absolute()) {
            folder = WithSeparator(folder);
            std::error_code error;
            // create_directory makes only the last level, so a missing parent leaves is_directory
            // false and the user is asked again; the error code keeps both calls from throwing.
            fs::create_directory(folder, error);
            if (fs::is_directory(folder, error)) return folder;
        }
        fw::MessageBox("No valid temporary output path set!\nChoose a folder now, or set it in Options > General, "
                       "\"Save Ludrin Download Files To...\".",
                       fw::Buttons::Ok);
        auto chosen = fw::GetFileChooser().ChooseFolder("", fw::StartFolder(folder, m_doc.GetPathName()));
        if (!chosen) return {};
        std::string text = *chosen;
        // Trailing separators are trimmed before the folder is stored, but one character always
        // stays, so a root "/" survives; WithSeparator adds a separator back on the next pass.
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
            text.pop_back();
        if (text.empty()) return {};
        profile.WriteString(kFolderSection, kFolderKey, text);
    }
}

bool CLudrinTransfer::CreateFiles(const std::string& folderIn)
{
    const std::string folder = WithSeparator(folderIn);
    auto progress = MakeLudrinProgress();
    progress->Open("Creating configuration files", "Please wait...");
    const int records =
        static_cast<int>(m_doc.Frames().size() + m_doc.Panels().size() + m_doc.SpecialInterfaceList().size());
    // Every record, plus four more, gets an equal share of the bar. With 10 frames, 5 panels and 3
    // special records the step is 100/22 = 4. From 97 records on, 100/(records+4) would be 0, so
    // the step is held at 1 and SetPercent clips at 100.
    int step = 100 / (records + 4);
    if (step < 1) step = 1;
    auto advance = [&] { progress->SetPercent(progress->GetPercent() + step); };

    // Both lists are emptied so that GetFiles and GetFailedFiles describe this run only; a frame
    // or panel that yields no file adds to neither list.
    m_files.clear();
    m_failed.clear();
    // Both names files come from the same writer; false and true choose between the two name sets.
    WriteNamesFile(folder, "sysnames.tosk", false);
    advance();
    WriteNamesFile(folder, "disnames.tosk", true);
    advance();
    // Null entries write nothing but still advance the bar, so the steps add up the same way.
    for (const auto& frame : m_doc.Frames()) {
        if (frame) WriteFrameFiles(folder, *frame);
        advance();
    }
    for (const auto& panel : m_doc.Panels()) {
        if (panel) WritePanelFile(folder, *panel);
        advance();
    }
    for (const auto& record : m_doc.SpecialInterfaceList()) {
        // A panel record goes through WritePanelFile. A frame record of the Ludrin type gets only
        // a system file, and other frames go through WriteFrameFiles; records of neither kind only
        // move the bar.
        if (auto* panel = dynamic_cast<CPanel*>(record.get())) {
            WritePanelFile(folder, *panel);
        } else if (auto* frame = dynamic_cast<CFrame*>(record.get())) {
            if (frame->m_typeCode == frame_type::kLudrin)
                WriteSystemFile(folder, *frame);
            else
                WriteFrameFiles(folder, *frame);
        }
        advance();
    }
    // Saved last, so the copy carries what writing the port objects changed in the document.
    const std::string copy = folder + "config.klw";
    // A failed save counts like any other missing file, so the set is reported as incomplete.
    if (m_doc.SaveToPath(copy))
        m_files.push_back(copy);
    else
        Failed(copy);
    progress->SetPercent(100);
    progress->Close();

    if (m_failed.empty()) return true;
    std::string text = "The configuration could not be completed; these files were not written:";
    for (const std::string& path : m_failed)
        text += "\n" + path;
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Error);
    return false;
}

bool CLudrinTransfer::WriteFrameFiles(const std::string& folder, CFrame& frame)
{
    // A DaxHarrow frame gets both a system file and a router file, and a physical router only a
    // router file. The result tells only whether the type has files; write failures are recorded
    // through m_failed.
    if (frame.m_typeCode == frame_type::kDaxHarrow) {
        WriteSystemFile(folder, frame);
        WriteRouterFile(folder, frame);
        return true;
    }
    if (frame.m_typeCode == frame_type::kPhysicalRouter) {
        WriteRouterFile(folder, frame);
        return true;
    }
    return false;
}

bool CLudrinTransfer::WriteSystemFile(const std::string& folder, CFrame& frame)
{
    // The file name comes from the frame's link address, for example address 5 gives
    // "system05.tosk".
    const std::string path = WithSeparator(folder) + LudrinFileName("system", frame.m_linkAddress, "tosk");
    CToskObject root;
    root.SetName("ConfigSettings()");
    CToskTextBuffer scratch;
    BuildSystemTree(frame, &root, &scratch);
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    fw::TextFileWriter file;
    // Failure to open shows its own message and is recorded, so CreateFiles lists the path again
    // in its summary.
    if (!file.Open(path)) {
        fw::MessageBox("Failed to create main output file", fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    const bool written = buffer.WriteToFile(&file);
    // Close is evaluated before written is checked, so the file is always closed before it may be
    // removed.
    if (!file.Close() || !written) {
        std::error_code ignored;
        fs::remove(path, ignored);
        fw::MessageBox("Save of main output file failed!", fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    m_files.push_back(path);
    return true;
}

bool CLudrinTransfer::WriteRouterFile(const std::string& folder, const CFrame& frame)
{
    // The type check is repeated here, so a direct call with any other frame type writes nothing
    // and records no failure.
    if (frame.m_typeCode != frame_type::kDaxHarrow && frame.m_typeCode != frame_type::kPhysicalRouter) return false;
    const std::string path = WithSeparator(folder) + LudrinFileName("router", frame.m_linkAddress, "tosk");
    CToskObject root;
    root.SetName("Configsettings()");
    // Stamps the program's file version into the tree.
    root.AddTextAttribute("fromDaventor", ProgramVersion());
    CToskRouterIoWriter writer(m_doc);
    writer.WriteDestOutputs(&root, frame);
    writer.WriteSourceInputs(&root, frame);
    if (!WriteTreeFile(root, path)) {
        Failed(path);
        return false;
    }
    m_files.push_back(path);
    return true;
}

bool CLudrinTransfer::WriteNamesFile(const std::string& folder, const std::string& fileName, bool displayNames)
{
    const std::string path = WithSeparator(folder) + fileName;
    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", ProgramVersion());
    CLudrinNameWriter names(m_doc);
    names.WriteCounts(&root);
    names.WriteLevels(&root, displayNames);
    names.WriteDestinations(&root, displayNames);
    names.WriteSources(&root, displayNames);
    if (!WriteTreeFile(root, path)) {
        Failed(path);
        return false;
    }
    m_files.push_back(path);
    return true;
}

bool CLudrinTransfer::WritePanelFile(const std::string& folder, CPanel& panel)
{
    // Panels outside the E-series block produce no file and no failure. Ethernet panels get a
    // binary image named panelNN.bin, and the others get a tosk file with the same stem.
    if (!panel_type::IsInESeriesBlock(panel.typeCode)) return false;
    if (panel.useEthernet)
        return WritePanelImageFile(panel, WithSeparator(folder) + LudrinFileName("panel", panel.address, "bin"));
    return WritePanelToskFile(panel, WithSeparator(folder) + LudrinFileName("panel", panel.address, "tosk"));
}

bool CLudrinTransfer::WritePanelToskFile(CPanel& panel, const std::string& path)
{
    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", ProgramVersion());
    const int type = panel.typeCode;
    bool built = false;
    // The writer is chosen by panel type: LCD E types and kUnnamed27 use the LCD writer, the
    // Brenik family uses the key-panel writer with 0, and every other type uses it with 1. An
    // empty writer function counts as a failure.
    if (panel_type::IsLcdE(type) || type == panel_type::kUnnamed27)
        built = m_writers.writeLcdConfig && m_writers.writeLcdConfig(panel, root);
    else if (panel_type::IsBrenikFamilyE(type))
        built = m_writers.writeKeyPanelConfig && m_writers.writeKeyPanelConfig(panel, root, 0);
    else
        built = m_writers.writeKeyPanelConfig && m_writers.writeKeyPanelConfig(panel, root, 1);
    if (!built || !WriteTreeFile(root, path)) {
        Failed(path);
        return false;
    }
    m_files.push_back(path);
    return true;
}

bool CLudrinTransfer::WritePanelImageFile(CPanel& panel, const std::string& path)
{
    // A nothrow allocation, so a shortage shows a message and is recorded instead of throwing.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kPanelImageBuffer]);
    if (!buffer) {
        fw::MessageBox("Could not allocate enough memory for temporary file", fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    ImageWriter out(buffer.get(), kPanelImageBuffer);
    AppendToskImage(m_doc, panel, out, m_writers);
    // The writer's position after the append is the image length; a length of zero or less, or an
    // overflow past kPanelImageBuffer, leaves the file out.
    const int length = out.Position();
    if (length <= 0 || out.Overflowed()) {
        // An empty image would pass for the panel's configuration on the target.
        fw::MessageBox("The panel image of " + fs::path(path).filename().string() +
                           " could not be made; the file was left out.",
                       fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        fw::MessageBox("Failed to create file", fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    file.write(reinterpret_cast<const char*>(buffer.get()), length);
    // The stream is checked after close, so errors in writing or in the final flush both remove
    // the partial file.
    file.close();
    if (!file) {
        std::error_code ignored;
        fs::remove(path, ignored);
        fw::MessageBox("Saving file failed!", fw::Buttons::Ok);
        Failed(path);
        return false;
    }
    m_files.push_back(path);
    return true;
}

// --- commands ---------------------------------------------------------------------------------------------------

namespace {

// Names the targets that hold the new files but still run the old configuration, so that none of them is
// forgotten when the command ends early.
void ReportUnactivated(const std::vector<std::string>& targets)
{
    if (targets.empty()) return;
    std::string text = "These targets hold the new configuration files but were not activated; reset them to "
                       "activate:";
    for (const std::string& address : targets)
        text += "\n" + address;
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

} // namespace

void CLudrinTransfer::DownloadSetup()
{
    // The guard lives until the command returns, on every early return as well.
    CDaventorDoc::TransferGuard busy(m_doc);
    const std::string folder = GetTransferFolder();
    if (folder.empty()) {
        fw::MessageBox("Invalid path selected!", fw::Buttons::Ok);
        return;
    }
    if (!CreateFiles(folder)) return; // a partial set is never sent
    if (GetTcpipTargetCount() == 0) {
        fw::MessageBox("Error: No Ip Address entered", fw::Buttons::Ok);
        return;
    }

    // The targets that received the new files and have not yet been activated.
    std::vector<std::string> unactivated;
    auto endEarly = [&unactivated] { ReportUnactivated(unactivated); };
    CLudrinTarget target;
    // The target count is read again on each pass, and an empty address ends the list. A failed
    // query can fall back to the "DAXHRW" row if the user agrees; an abort, a refusal or an
    // unsupported type ends the command and names the targets that already hold files.
    for (int i = 0; i < GetTcpipTargetCount(); ++i) {
        const std::string address = GetTcpipTarget(i);
        if (address.empty()) break;
        target.SetAddress(address);
        std::string type;
        unsigned v1 = 0, v2 = 0, v3 = 0;
        if (!target.QuerySystem(type, v1, v2, v3)) {
            if (target.WasAborted()) return endEarly();
            if (fw::MessageBox(target.AboutTarget("Target details not known - use defaults?"), fw::Buttons::YesNo,
                               fw::Icon::Question) != fw::Answer::Yes)
                return endEarly();
            type = "DAXHRW";
        }
        const LudrinTargetType* row = CLudrinTarget::FindTargetType(type);
        if (!row) {
            fw::MessageBox(target.AboutTarget("Error: Target device not supported"), fw::Buttons::Ok);
            return endEarly();
        }
        // An address joins the unactivated list only after SendFiles has stored every file on that
        // target.
        if (!target.SendFiles(*row, m_files)) return endEarly();
        unactivated.push_back(address);
        // The question is asked only after the first target. If the user answers No, sending
        // stops, but the activation pass below still visits every listed target.
        if (i == 0 && GetTcpipTargetCount() > 1 &&
            fw::MessageBox("Download to additional controllers as well?", fw::Buttons::YesNo, fw::Icon::Question) !=
                fw::Answer::Yes)
            break;
    }

    // Every listed target is asked, also those the user left out of the send.
    bool allActivated = true;
    for (int i = 0; i < GetTcpipTargetCount(); ++i) {
        const std::string address = GetTcpipTarget(i);
        if (address.empty()) break;
        target.SetAddress(address);
        if (target.RequestReconfigure()) {
            // std::erase removes every copy of the address, so an address listed twice also leaves
            // the list in one step.
            std::erase(unactivated, address);
            continue;
        }
        if (target.WasAborted()) return endEarly();
        fw::MessageBox(target.AboutTarget("Config activation failed, reset FC to activate."), fw::Buttons::Ok);
        allActivated = false;
    }
    // When any activation failed, the closing report names only the targets that received files
    // and are still unactivated; targets that were never sent appear only in their own failure
    // messages.
    if (allActivated)
        fw::MessageBox("System setup complete.", fw::Buttons::Ok, fw::Icon::Information);
    else
        ReportUnactivated(unactivated);
}

void CLudrinTransfer::ExportToFolder()
{
    // The file set is written with a progress window that keeps the windows running.
    CDaventorDoc::TransferGuard busy(m_doc);
    auto chosen = fw::GetFileChooser().ChooseFolder("", fw::StartFolder("", m_doc.GetPathName()));
    // A cancelled or empty choice writes nothing. The result of CreateFiles is not used, because
    // CreateFiles already names any unwritten files itself.
    if (!chosen) return;
    std::string folder = *chosen;
    if (folder.empty()) return;
    CreateFiles(WithSeparator(folder));
}

bool CLudrinTransfer::UploadConfig(const std::string& localPath)
{
    CDaventorDoc::TransferGuard busy(m_doc);
    CLudrinTarget target;
    // The address comes from the TCPIP master setting, not from the download target list.
    target.SetAddress(fw::Profile::Default().GetString(links::comms::kSection, links::comms::kTcpipMaster, ""));
    std::string type;
    unsigned v1 = 0, v2 = 0, v3 = 0;
    if (!target.QuerySystem(type, v1, v2, v3)) return false;
    const LudrinTargetType* row = CLudrinTarget::FindTargetType(type);
    if (!row) {
        fw::MessageBox("Error: Target device not supported", fw::Buttons::Ok);
        return false;
    }
    // Fetches the document copy that CreateFiles stored as config.klw, in binary mode, into
    // localPath.
    return target.GetFile(*row, "config.klw", localPath, true);
}

void CLudrinTransfer::ExportSystemTosk(CFrame& frame)
{
    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = "tosk";
    request.initialName = "system";
    request.filter = "TOSK Config (*.tosk)|*.tosk||";
    request.overwritePrompt = true;
    // The chooser starts from the "Exported File" setting, resolved against the document's path.
    request.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString(kFolderSection, kExportKey, ""), m_doc.GetPathName());
    auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;
    CToskObject root;
    root.SetName("ConfigSettings()");
    CToskTextBuffer scratch;
    BuildSystemTree(frame, &root, &scratch);
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    fw::TextFileWriter file;
    if (!file.Open(*chosen)) {
        fw::MessageBox("Failed to open export file", fw::Buttons::Ok);
        return;
    }
    const bool written = buffer.WriteToFile(&file);
    // As in WriteSystemFile, the file is closed before the write result decides whether it is
    // removed.
    if (!file.Close() || !written) {
        std::error_code ignored;
        fs::remove(*chosen, ignored);
        fw::MessageBox("Save failed!", fw::Buttons::Ok);
        return;
    }
    fw::MessageBox("System export complete.", fw::Buttons::Ok, fw::Icon::Information);
}

} // namespace frames
