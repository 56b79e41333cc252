#include "controller/SetupTransfer.h"

#include "link/controller/ScInterface.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

using namespace links;

namespace controller {

namespace fs = std::filesystem;

namespace {

// `line` below what `message` says.
void AddLine(std::string& message, const std::string& line)
{
    message += (message.empty() ? "" : "\n") + line;
}

// Takes out of `message` every line that `said` already says (a reason a later line gives again).
void DropLinesSaidIn(std::string& message, const std::string& said)
{
    std::string kept;
    for (size_t start = 0; start < message.size();) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        const std::string line = message.substr(start, end - start);
        if (line.empty() || said.find(line) == std::string::npos) AddLine(kept, line);
        start = end + 1;
    }
    message = kept;
}

} // namespace

CSetupTransfer::CSetupTransfer(CScInterface& link, ISetupDocument& document)
    : m_link(link), m_document(document), m_transfer(link)
{
}

std::string CSetupTransfer::SetupFolder() const
{
    return m_link.GetSetupDirectoryText() + m_link.GetSetupName();
}

std::string CSetupTransfer::DifferencesFolder() const
{
    return SetupFolder() + "/Differences";
}

std::string CSetupTransfer::DifferencesFile() const
{
    return DifferencesFolder() + "/Differences.kdf";
}

std::string CSetupTransfer::UploadFolder() const
{
    return m_link.GetSetupDirectoryText() + "Upload";
}

std::string CSetupTransfer::ScheduleFolder() const
{
    return m_link.GetSetupDirectoryText() + m_link.GetActiveSetupName();
}

std::string CSetupTransfer::StagingFolder(const std::string& name) const
{
    // Setup names are upper case: the lower-case folder is never a setup's own.
    return m_link.GetSetupDirectoryText() + ".download/" + name;
}

void CSetupTransfer::StoreStagedFiles(const std::string& staged, const std::string& stored, bool wholeSet)
{
    std::error_code error;
    if (!CreateFolder(stored)) return;
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(staged, error))
        if (entry.is_regular_file(error)) names.insert(entry.path().filename().string());
    // Each file replaces its stored copy in one step: a failure leaves that copy whole. A copy left behind only
    // makes the next live update send more than it must, never less.
    for (const std::string& name : names) {
        std::error_code moved;
        fs::rename(fs::path(staged) / name, fs::path(stored) / name, moved);
    }
    if (!wholeSet) return;
    std::vector<fs::path> gone;
    for (const fs::directory_entry& entry : fs::directory_iterator(stored, error))
        if (entry.is_regular_file(error) && names.count(entry.path().filename().string()) == 0)
            gone.push_back(entry.path());
    for (const fs::path& path : gone)
        fs::remove(path, error);
    fs::rename(staged + ".txt", stored + ".txt", error);
}

void CSetupTransfer::DropStaging(const std::string& staged)
{
    std::error_code error;
    fs::remove_all(staged, error);
    fs::remove(staged + ".txt", error);
    fs::remove(fs::path(staged).parent_path(), error); // only when nothing else waits there
}

CSetupTransfer::Start CSetupTransfer::StartExchange(bool clearFooter, bool setupFolder)
{
    m_status.clear();
    if (!m_link.IsOpen() || !m_link.GetPort()) {
        m_status = "Could not open connection";
        return Start::NoConnection;
    }
    IScProgress& progress = m_link.GetProgress();
    progress.Show();
    if (clearFooter) progress.SetFooterString("");
    if (!m_link.PollController()) {
        m_status = m_link.GetErrorText();
        progress.Hide();
        return Start::NoAnswer;
    }
    if (setupFolder) EnsureSetupDirectory();
    // A step the line did not take ends the exchange, but for its clean-up; the port's reason is the message.
    bool lineTook = m_link.SetRouteUpdates(false) || !m_link.LastWriteFailed();
    if (lineTook) lineTook = !m_link.GetSoftwareVersion().empty() || !m_link.LastWriteFailed();
    if (!lineTook) {
        m_status = m_link.GetErrorText();
        EndExchange();
        return Start::LineFailed;
    }
    return Start::Started;
}

void CSetupTransfer::EndExchange()
{
    // Route updates go on again also after a failed step, a write the line did not take included: a line that
    // stalled for a moment takes this one, and the controller is not left without route updates.
    const bool restored = m_link.RestoreRouteUpdates();
    NameWriteFailure();
    if (!m_status.empty()) CScInterface::NoteRouteUpdatesLeftOff(m_status, !restored);
    m_link.GetProgress().Hide();
}

void CSetupTransfer::NameWriteFailure()
{
    // Whatever step the line stopped taking data at, the message says why, once.
    const std::string& why = m_link.GetExchangeWriteFailure();
    if (!m_status.empty() && !why.empty() && m_status.find(why) == std::string::npos) m_status += "\n" + why;
}

void CSetupTransfer::EnsureSetupDirectory()
{
    const std::string& folder = m_link.GetSetupDirectoryText();
    // A link made for a generation-10 document has not looked its folder up yet.
    if (folder.empty() || folder == "DEFPATH") m_link.SetupDirectory();
}

bool CSetupTransfer::CreateFolder(const std::string& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

void CSetupTransfer::Settle() const
{
    // The writers' files are given a moment to reach the disk before they are packed or compared.
    if (m_settleMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_settleMs));
}

bool CSetupTransfer::PackFolder(const std::string& folder, const std::string& pattern)
{
    IScProgress& progress = m_link.GetProgress();
    int code = m_files.PackDirectory(folder, pattern);
    if (code != CSetupFiles::kOk) {
        m_status = CSetupFiles::GetErrorText(code);
        return false;
    }
    if (m_files.GetFileCount() == 0) {
        m_status = "Failed to create temporary files";
        return false;
    }
    if (m_files.GetCompressedSize() == 0) return false;
    progress.SetDetailText("Setup File Size: %dKb", m_files.GetPlainSize() / 1024);
    return true;
}

bool CSetupTransfer::CreateSetupFiles()
{
    m_status.clear();
    m_link.GetProgress().SetCaptionString("Creating Setup Files");
    const std::string folder = StagingFolder(m_link.GetSetupName());
    // The staging folder starts empty, so that the package holds this run's files and no others.
    DropStaging(folder);
    if (m_link.GetSetupName().empty() || !CreateFolder(folder)) {
        m_status = "Failed to create directory...";
        return false;
    }
    if (!m_document.WriteControllerFiles(folder, m_link.GetStoredSoftwareVersion())) {
        m_status = "Failed to create setup files";
        return false;
    }
    Settle();
    return PackFolder(folder, "\\*.*");
}

bool CSetupTransfer::MemoryDownload(bool replaceFiles)
{
    bool ok =
        m_transfer.MemoryDownload(m_files.GetBuffer(), m_files.GetBufferSize(), m_files.GetPlainSize(), replaceFiles);
    m_status = m_transfer.GetErrorText();
    return ok;
}

bool CSetupTransfer::DownloadSetup(bool activate)
{
    const CScInterface::Exchange exchange(m_link);
    if (StartExchange(true, true) != Start::Started) return false;

    bool result = false;
    std::string salvoNotFired;
    const std::string staged = StagingFolder(m_link.GetSetupName());
    const bool downloaded = CreateSetupFiles() && MemoryDownload(true);
    // Only a setup the controller has unpacked becomes the stored copy, whatever follows it: the next live
    // update compares with what the controller holds.
    if (downloaded) StoreStagedFiles(staged, SetupFolder(), true);
    DropStaging(staged);
    if (downloaded) {
        result = true;
        if (activate) {
            result = m_link.ActivateSetup(m_link.GetSetupName());
            if (!result) m_status = m_link.GetErrorText();
        }
        // The salvo follows an activation that went out, whatever its clean-up met afterwards (a line that stalled
        // for a moment takes the salvo); after an activation the line did not take, none is offered.
        if (!activate || m_link.ActivationWentOut()) m_link.FireSalvoAfterDownload(&salvoNotFired);
    }
    // A salvo that was not fired is said below the download's outcome. After a failure it goes in before the
    // clean-up, which then names the line's reason only once and ends the message. A download that was done is
    // said by the caller; this message then holds only what went wrong after it: the salvo, and a connection lost
    // since.
    if (!result && !salvoNotFired.empty()) {
        // One fault, one line: the reason the salvo's line gives (a line lost, a stall) is not said before it
        // as well, and whether route updates may still be off is the clean-up's to say, last.
        DropLinesSaidIn(m_status, salvoNotFired);
        CScInterface::NoteRouteUpdatesLeftOff(m_status, false);
        AddLine(m_status, salvoNotFired);
    }
    EndExchange();
    if (result) {
        m_status = salvoNotFired;
        CGenericPort* port = m_link.GetPort();
        const std::string lost = port ? port->GetLostText() : std::string();
        if (!lost.empty() && m_status.find(lost) == std::string::npos) AddLine(m_status, lost);
        if (!m_status.empty()) CScInterface::NoteRouteUpdatesLeftOff(m_status, m_link.RouteUpdatesLeftOff());
    }
    return result;
}

bool CSetupTransfer::UploadSetup(const std::string& name)
{
    const CScInterface::Exchange exchange(m_link);
    if (StartExchange(false, true) != Start::Started) return false;
    IScProgress& progress = m_link.GetProgress();
    progress.SetProgressPos(0);
    progress.SetCaptionString("Requesting compressed configuration");

    bool result = false;
    std::vector<uint8_t> bytes;
    if (!CSetupFiles::IsSafeName(name))
        m_status = "Error when uploading - invalid setup name";
    else if (!m_transfer.UploadBuffer(name, bytes))
        m_status = m_transfer.GetErrorText();
    else {
        progress.SetCaptionString("Decompressing setup to local disk");
        CSetupFiles package;
        package.Attach(bytes.data(), static_cast<int>(bytes.size()));
        // A setup read back lands in a folder of its own, emptied first: it never mixes with the stored copy
        // of a download, nor with files of an earlier read-back.
        const std::string parent = UploadFolder();
        std::error_code error;
        fs::remove_all(parent, error);
        int code = CreateFolder(parent) ? package.UnpackToDirectory(parent) : CSetupFiles::kCannotCreateFolder;
        if (code != CSetupFiles::kOk)
            m_status = "Error when uploading - " + CSetupFiles::GetErrorText(code);
        else {
            progress.SetCaptionString("Upload complete");
            std::string message;
            if (!m_document.ImportUploadedSetup(package.GetFolder(), message)) m_status = message;
            result = true;
        }
    }
    EndExchange();
    return result;
}

int CSetupTransfer::WriteDifferences()
{
    m_status.clear();
    m_fullDownload.clear();
    IScProgress& progress = m_link.GetProgress();
    progress.SetCaptionString("Comparing With Downloaded Setup");
    // Emptied first: a file left by an update that did not go through is not this document's.
    std::error_code error;
    if (!m_link.GetSetupName().empty()) fs::remove_all(DifferencesFolder(), error);
    if (m_link.GetSetupName().empty() || !CreateFolder(DifferencesFolder())) {
        m_status = "Failed to create directory...";
        return -5;
    }
    if (!m_document.WriteControllerFiles(DifferencesFolder(), m_link.GetStoredSoftwareVersion())) {
        m_status = "Failed to create setup files";
        return -4;
    }
    Settle();
    return m_document.WriteSetupDifferences(SetupFolder(), DifferencesFolder(), DifferencesFile(),
                                            progress.GetProgressCtrl(), m_fullDownload);
}

bool CSetupTransfer::SendDifferences()
{
    bool ok = m_transfer.SendDifferences(DifferencesFile());
    m_status = m_transfer.GetErrorText();
    return ok;
}

bool CSetupTransfer::SendLiveUpdate()
{
    m_fullDownload.clear();
    const CScInterface::Exchange exchange(m_link);
    if (StartExchange(false, false) != Start::Started) return false;

    bool result = false;
    const int n = WriteDifferences();
    if (n < 0) {
        static const char* const texts[] = {
            "Can't update when routers have been added/deleted",    "Can't update when panels have been added/deleted",
            "Can't update when device addresses have been changed", "Can't create differences file (write protected?)",
            "Can't create differences directory (invalid path)",
        };
        m_status = n >= -5 ? texts[-n - 1] : "Failed to create setup files";
    } else if (n == 0) {
        // Nothing to send is no failure; only the schedule may have changed.
        result = true;
        if (!DownloadSchedule()) m_status = "No Differences To Send";
    } else if (n <= kMaxLiveDifferences) {
        if (SendDifferences()) {
            if (m_link.CommitServer()) {
                result = true;
                m_document.ReplaceSetupFiles(DifferencesFolder(), SetupFolder());
                DownloadSchedule();
            } else
                m_status = m_link.GetErrorText();
        }
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "Too Many Differences For Live Update (%d)", n);
        m_status = text;
    }
    EndExchange();
    return result;
}

bool CSetupTransfer::DownloadSchedule()
{
    const CScInterface::Exchange exchange(m_link);
    m_status.clear();
    IScProgress& progress = m_link.GetProgress();
    progress.Show();
    // Whatever stops the download, the progress window does not stay behind its message, and the message names
    // a write the line did not take.
    struct AtEnd
    {
        CSetupTransfer& transfer;
        IScProgress& progress;
        ~AtEnd()
        {
            transfer.NameWriteFailure();
            progress.Hide();
        }
    } atEnd{*this, progress};
    // Without it the schedule's folder would be made under the working folder.
    EnsureSetupDirectory();
    if (!m_link.IsOpen() || !m_link.GetPort() || !m_link.PollController()) {
        m_status = "Ordel is not ready.";
        return false;
    }
    const std::string state = m_link.GetScheduleState();
    if (state == "UNKNOWN" || state == "OFF") return false;
    // The active setup's name comes from the controller and becomes a folder here. The schedule waits beside
    // the stored setup until the controller has it.
    const bool safe = CSetupFiles::IsSafeName(m_link.GetActiveSetupName());
    const std::string folder = safe ? StagingFolder(m_link.GetActiveSetupName()) : std::string();
    struct Staging
    {
        const std::string& folder;
        ~Staging()
        {
            if (!folder.empty()) DropStaging(folder);
        }
    } staging{folder};
    if (safe) DropStaging(folder);
    if (!safe || !CreateFolder(folder) || !m_document.WriteScheduleIni(folder)) {
        m_status = "Unable to create schedule.ini file";
        return false;
    }
    if (!PackFolder(folder, "\\schedule.ini")) return false;
    if (!MemoryDownload(false)) {
        m_status = "Download failed";
        return false;
    }
    StoreStagedFiles(folder, ScheduleFolder(), false);
    if (!m_link.ReloadSchedule()) {
        m_status = "Ordel reported that download was successful but reloading the schedule failed.\n"
                   "Timecode mode must be turned on.";
        return false;
    }
    return true;
}

} // namespace controller
