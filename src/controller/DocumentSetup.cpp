/*
 * Writes the controller's setup folder from the document and hands it to a setup transfer.
 * WriteControllerFiles runs the whole write: it first deletes the files for every device address,
 * then writes the server file, the frames' built-in panels, the panels, the name table, the
 * special interfaces' panel files, each frame's router file or files, the settings file, and
 * finally the users and schedule files. Most steps stop the run when they fail. CDocumentSetup
 * wraps the document for the transfer: it forwards to the free functions and keeps the last error
 * text. DownloadDocumentSetup builds a CDocumentSetup and a CSetupTransfer around a link and runs
 * the download.
 */
#include "controller/DocumentSetup.h"

#include "compile/tosk/ToskFiles.h"
#include "controller/PanelIniFile.h"
#include "controller/ServerFile.h"
#include "controller/SetupDifferences.h"
#include "controller/SetupFileWriter.h"
#include "controller/SetupImport.h"
#include "controller/UsersFile.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "util/SetupFileLines.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace compile;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

using controller::setupfiles::Format;

namespace {

// Picks the special-interface devices that get a panel file. A panel qualifies when it is a Drevis
// MCS panel, a frame when it is a panel file interface or a port router, and a parallel port
// always; any other device is skipped.
bool HasPanelForm(const fw::Serializable& device)
{
    if (const auto* panel = dynamic_cast<const CPanel*>(&device))
        return frame_type::IsDrevisMcsPanel(panel->frameUse, panel->typeCode);
    if (const auto* frame = dynamic_cast<const CFrame*>(&device)) {
        return frame_type::IsPanelFileInterface(frame->m_typeCode) || frame_type::IsPortRouter(frame->m_typeCode);
    }
    return dynamic_cast<const CParallelPort*>(&device) != nullptr;
}

void WriteSystemData(fw::TextFileWriter& file, const std::array<int, CFrame::kFrameSettings>& words)
{
    // Slot 0 stays zero and the frame's settings words fill the slots after it, so the SystemData
    // line always has 13 values.
    int32_t values[13] = {0};
    for (size_t i = 0; i < words.size(); ++i)
        values[i + 1] = words[i];
    WriteKeyValueLine(file, "SystemData", values, 13, false, 16);
}

// Destination range and first crosspoint output of one split, as written for one device address.
struct SplitOutputs
{
    int first, last, firstXpt;
};

// The outputs of a split as the controller of one device address sees them; M is the first address's share.
SplitOutputs OutputsForAddress(const CFrame& frame, const FrameDivision& split, bool second, int m)
{
    // Worked case: m 16, a split with destinations 1 to 20 starting at output 1. It does not fit
    // the first address, since 20 - 1 + 1 > 16, so the first address gets 1 to 16 from output 1.
    const int fo = split.m_firstDestination, lo = split.m_lastDestination, fox = split.m_firstOutput;
    if (frame.m_secondLinkAddress == -1) return {fo, lo, fox};
    if (!second && lo - fo + fox <= m) return {fo, lo, fox};
    // A split that starts past the first address's share is moved down by that share: output 20
    // with m 16 becomes output 4.
    if (second && fox > m) return {fo, lo, fox - m};
    // A split that straddles the boundary is divided at it. One that lies wholly on the other address's side
    // comes out with its first output past its last, which the controller takes as no outputs.
    if (!second) return {fo, m - fox + fo, fox};
    // Continuing the case above, the second address gets destinations 17 to 20, starting at its
    // own output 1.
    return {m - fox + fo + 1, lo, 1};
}

} // namespace

// The result comes from FinishSetupFile, so a failure to close or stamp the file counts as a
// failure.
bool WriteSettingsIni(const CDaventorDoc& doc, const std::string& folder, const std::string& stamp)
{
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, folder + "/settings.ini")) return false;
    file.WriteString("; Ordel V1.07 General Settings\n\n");
    file.WriteString("[General]\nTimeCode=" + doc.m_controllerSettings.texts[0] + "\n");
    file.WriteString(Format("VirtualIP=%d\n", static_cast<int>(doc.m_controllerSettings.word)));
    file.WriteString("\n");
    return controller::setupfiles::FinishSetupFile(file, stamp);
}

bool WriteRouterFile(const CDaventorDoc& doc, const CFrame& frame, bool second, const std::string& folder,
                     const std::string& stamp)
{
    const int address = second ? frame.m_secondLinkAddress : frame.m_linkAddress;
    // Only the address's low byte names the file: address 0x1A3 gives RouterA3.ini.
    const std::string path = folder + Format("/Router%02X.ini", address & 0xFF);
    fw::TextFileWriter file;
    if (!controller::setupfiles::OpenSetupFile(file, path)) return false;

    const int type = frame.m_typeCode;
    // The first address carries the first m outputs and the second address carries the rest (see
    // OutputSize below).
    const int m = frame.GetMaxOutputs();
    // The clamp keeps both split loops inside m_divisions, even when the stored count is negative
    // or too large.
    const int splits = std::clamp(frame.m_divisionCount, 0, CFrame::kDivisions);

    file.WriteString("[General]\nPollDelay=10\nPollDelay=10\n");
    if (type == frame_type::kKry) file.WriteString(Format("RouterMode=%d\n", frame.m_kryMapMode));
    WriteSystemData(file, frame.m_frameSettings);
    // OwnerPort is written only when the frame is bound and its port name is found in the name
    // map; otherwise the line is left out.
    if (frame.m_bindToPort) {
        const auto port = doc.m_nameMap.find(frame.m_boundPort);
        if (port != doc.m_nameMap.end()) file.WriteString(Format("OwnerPort=%d\n", port->second));
    }
    file.WriteString(Format("InputSize=%d\n", frame.m_inputCount));
    file.WriteString(Format("OutputSize=%d\n", second ? frame.m_outputCount - m : m));
    if (type == frame_type::kAutoOnline) file.WriteString("AutoOnline=1\n");
    const bool ntsc = type == frame_type::kNtscVideo || type == frame_type::kKestrinSv;
    if (ntsc) file.WriteString("NTSC=");
    if (ntsc || frame_type::IsVeltoFamily(type)) {
        std::string list;
        for (const auto& destination : doc.Destinations()) {
            // One entry per split for every destination that has level 6 enabled. It is taken from
            // the output row of the split's level (clamped to 0..7): the row's first value, or its
            // second when the first is 0. Row {0,5} gives "5,".
            if (destination->m_levelEnable[6] == 0) continue;
            for (int s = 0; s < splits; ++s) {
                const size_t level =
                    static_cast<size_t>(std::clamp(frame.m_divisions[static_cast<size_t>(s)].m_level, 0, 7));
                const auto& row = destination->m_divisionOutputs[level];
                list += Format("%d,", row[0] != 0 ? row[0] : row[1]);
            }
        }
        file.WriteString(list + "\n");
    }
    if (frame_type::IsKestrinConverter(type) || type == frame_type::kVelto || type == frame_type::kKry) {
        int total = 0;
        std::vector<std::string> lines;
        for (const CAddaConfig& entry : frame.m_audioExceptions) {
            std::string text;
            total += entry.FormatLine(text, true);
            lines.push_back(text);
        }
        // Both the line count and the sum of FormatLine's results are cut to 16 bits. The ErData
        // keys are numbered from 1.
        file.WriteString(Format("ErCount=%d,%d\n", static_cast<int>(lines.size()) & 0xFFFF, total & 0xFFFF));
        for (size_t i = 0; i < lines.size(); ++i)
            file.WriteString(Format("ErData%d=", static_cast<int>(i) + 1) + lines[i] + "\n");
    }

    // All division slots are scanned, not just the used splits. Without a monitoring card the
    // monitors sit just past the highest output: 64 gives 65 and 66.
    int largest = 0;
    for (const FrameDivision& slot : frame.m_divisions)
        largest = std::max(largest, slot.m_lastOutput);
    int outputMonitor = largest + 1, inputMonitor = largest + 2;
    // With a monitoring card the monitors are inside the range. For a highest output of 64, a Kry
    // frame gets 60 and 61, and other types get 62 and 63.
    if (frame.m_monitoringCard) {
        outputMonitor = largest - (type == frame_type::kKry ? 4 : 2);
        inputMonitor = largest - (type == frame_type::kKry ? 3 : 1);
    }
    const bool monitors = frame_type::IsKestrin(type) || frame_type::IsVeltoFamily(type) || type == frame_type::kKry;

    for (int s = 0; s < splits; ++s) {
        const FrameDivision& split = frame.m_divisions[static_cast<size_t>(s)];
        std::string block = Format("\n[RouterSplit%d]\nport=%d\n", s + 1, 3);
        block += "router name=" + frame.m_name + "\nrouter description=" + frame.m_description + "\n";
        block += Format("frame type=%d\n", type);
        if (monitors)
            block += Format("output monitor=%d\n", outputMonitor);
        else if (type == frame_type::kVideoTwoBoard && frame.m_outputCount == 129)
            block += "output monitor=128\n";
        else if (type == frame_type::kAudioSingleBank || type == frame_type::kAudioTwoBankXover)
            block += "output monitor=64\n";
        const SplitOutputs out = OutputsForAddress(frame, split, second, m);
        // The internal and mapped levels are stored 0-based and written 1-based.
        block += Format("InternalRouterLevel=%d\nMappedRouterLevel=%d\nFirstInput=%d\nLastInput=%d\n"
                        "FirstInputXpt=%d\nFirstOutput=%d\nLastOutput=%d\nFirstOutputXpt=%d\n",
                        split.m_level + 1, split.m_kind + 1, split.m_firstSource, split.m_lastSource,
                        split.m_firstInput, out.first, out.last, out.firstXpt);
        // The input monitor follows the split's numbers, after the output monitor's block of values.
        if (monitors) block += Format("input monitor=%d\n", inputMonitor);
        // Upstream lines appear only when both upstream counts are positive.
        if (split.m_upstreamInputs > 0 && split.m_upstreamOutputs > 0)
            block += Format("UpstreamInput=%d\nUpstreamOutput=%d\n", split.m_upstreamInputs, split.m_upstreamOutputs);
        file.WriteString(block);
    }

    if (type == frame_type::kVelto) {
        // Blocks 1 and 2 are the serial records 1 and 2; blocks 3 to 12 the network records 11 to 20.
        for (int block = 1; block <= 12; ++block) {
            const bool network = block > 2;
            // Block-to-record index: blocks 1 and 2 use indexes 0 and 1, and blocks 3 to 12 use
            // indexes 10 to 19.
            const size_t record = static_cast<size_t>(network ? block + 7 : block - 1);
            file.WriteString(Format("\n[PortConfig%d]\n", block));
            controller::setupfiles::WritePortConfigLines(file, frame.m_portSettings[record], network);
        }
    }

    if (!controller::setupfiles::FinishSetupFile(file, stamp)) return false;
    // The option lines are added to the finished file by its path, after the stamp has been
    // written.
    controller::setupfiles::AddOptionLines(path, frame.m_optionLines, true);
    return true;
}

bool WriteControllerFiles(CDaventorDoc& doc, const std::string& folder, const std::string& softwareVersion,
                          std::string* error, const SetupWriteOptions& options)
{
    // The error text is set only when the caller passed a place for it. Most failures return false
    // without it.
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    const PanelFileWriters& writers = options.panelWriters;
    // An override writer from the options replaces WritePanelFiles, which otherwise gets the run's
    // stamp source.
    const auto writePanel = [&](const std::string& to, CPanel& panel, const std::string& version) {
        return writers.panel ? writers.panel(to, panel, version) : WritePanelFiles(to, panel, version, options.stamps);
    };

    // The setup carries the built-in users as they are now; writing it leaves the document's users as they are.
    const ScUserList currentUsers = doc.RefreshedDefaultUsers();

    // Files of every device address of the device link: a device removed since the last run must not leave a
    // stale file that the controller would still load.
    for (int address = 0; address < CDaventorDoc::kMaxDeviceAddresses; ++address) {
        for (const char* pattern : {"/Panel%02X.ini", "/Router%02X.ini", "/Panel%02X.bin"}) {
            std::error_code ec;
            // The error_code form means an address that has no file is not an error, and removal
            // failures are ignored.
            std::filesystem::remove(folder + Format(pattern, address), ec);
        }
    }

    // A server file failure ends the run before any other file is written.
    if (!WriteServerIni(doc, folder + "/server.ini", softwareVersion, false, true, options.stamps)) return false;
    // One stamp is shared by the special-interface, router and settings files of this run.
    const std::string stamp = controller::setupfiles::MakeStamp(options.stamps);

    for (const auto& frame : doc.Frames()) {
        // Only frames whose built-in panel is of these two types get a panel file.
        if (frame->m_localPanelType != panel_type::kBrenikA && frame->m_localPanelType != panel_type::kIvrel) continue;
        // The controller finds a frame's built-in panel at the frame's device address; that address is the
        // file's, and writing the setup leaves the document as it was.
        CPanel local = frame->m_localPanel;
        local.address = frame->m_linkAddress;
        writePanel(folder, local, softwareVersion);
    }
    for (const auto& panel : doc.Panels())
        writePanel(folder, *panel, softwareVersion);

    // This is the only step that sets the error text.
    if (!WriteNameTableBinFile(folder, doc)) return fail("Failed to write the name table file ntable.bin");

    for (const auto& device : doc.SpecialInterfaceList()) {
        if (!HasPanelForm(*device)) continue;
        // A written count of 0 stops the run. The default writer gets the same stamp as the router
        // files.
        const int written = writers.specialInterface ? writers.specialInterface(folder, *device, stamp)
                                                     : WriteSpecialInterfacePanelFile(folder, *device, stamp);
        if (written == 0) return false;
    }

    for (const auto& frame : doc.Frames()) {
        if (!WriteRouterFile(doc, *frame, false, folder, stamp)) return false;
        // The second router file is written only when the frame has a second address.
        if (frame->m_secondLinkAddress != -1 && !WriteRouterFile(doc, *frame, true, folder, stamp)) return false;
    }

    if (!WriteSettingsIni(doc, folder, stamp)) return false;

    // A setup without its users file would leave the controller with no user groups: both files must be written.
    const bool users = WriteUsersIni(currentUsers, folder, options.stamps);
    // Both results are computed before they are combined, so the schedule file is written even
    // when the users file fails.
    const bool schedule = WriteScheduleIni(doc, folder, options.stamps);
    return users && schedule;
}

bool CDocumentSetup::WriteControllerFiles(const std::string& folder, const std::string& softwareVersion)
{
    m_error.clear();
    // Each run starts with no error text and uses the built-in panel writers with this object's
    // stamps.
    return controller::WriteControllerFiles(m_doc, folder, softwareVersion, &m_error, {m_stamps, {}});
}

bool CDocumentSetup::ImportUploadedSetup(const std::string& folder, std::string& message)
{
    m_error.clear();
    // The result is carried by the message: an empty message means success. When the document
    // refuses the imported one, the message becomes "Aborted". A non-empty message is also kept as
    // the error text.
    std::unique_ptr<CDaventorDoc> imported = controller::ImportUploadedSetup(folder, message);
    if (imported && !m_doc.OpenImportedDocument(*imported)) message = "Aborted";
    if (!message.empty()) m_error = message;
    return message.empty();
}

int CDocumentSetup::WriteSetupDifferences(const std::string& storedFolder, const std::string& newFolder,
                                          const std::string& differencesFile, IProgressBar* bar,
                                          std::vector<std::string>& fullDownload)
{
    // These members forward to the free functions of the same names, adding the wrapped document
    // and, where a file is stamped, the stamps.
    return controller::WriteSetupDifferences(m_doc, storedFolder, newFolder, differencesFile, bar, &fullDownload);
}

void CDocumentSetup::ReplaceSetupFiles(const std::string& newFolder, const std::string& storedFolder)
{
    controller::ReplaceSetupFiles(m_doc, newFolder, storedFolder);
}

bool CDocumentSetup::WriteScheduleIni(const std::string& folder)
{
    return controller::WriteScheduleIni(m_doc, folder, m_stamps);
}

CScDocumentInfo LinkDocumentInfo(const CDaventorDoc& doc)
{
    CScDocumentInfo info;
    info.title = doc.GetTitle();
    info.routerVersion = static_cast<int>(doc.GetRouterVersion());
    info.salvoToFire = doc.GetSalvoToFire();
    // The salvo count is the size of the document's salvo list.
    info.salvoCount = static_cast<int>(doc.Salvos().size());
    return info;
}

bool DownloadDocumentSetup(CScInterface& link, CDaventorDoc& doc, std::string& error,
                           const controller::setupfiles::StampSource& stamps)
{
    // The guard is held for the whole download and released when the function returns.
    CDaventorDoc::TransferGuard busy(doc);
    // The setup writes with the given stamps, and the transfer drives it through the link.
    CDocumentSetup setup(doc, stamps);
    CSetupTransfer transfer(link, setup);
    const bool ok = transfer.DownloadSetup(true);
    // After a failed transfer the setup's own error text wins when there is one. Otherwise the
    // transfer's text is used, which after a success may still report what went wrong after the
    // download.
    error = ok || setup.GetErrorText().empty() ? transfer.GetErrorText() : setup.GetErrorText();
    // Passes the error text to NoteRouteUpdatesLeftOff together with whether the link left route
    // updates off.
    CScInterface::NoteRouteUpdatesLeftOff(error, link.RouteUpdatesLeftOff());
    return ok;
}

} // namespace controller
