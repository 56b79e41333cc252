#pragma once
// Whole-setup transfers with the system controller: write the document's setup files, pack and compress them and
// download them (optionally activating the setup), read a stored setup back, send only the differences while the
// controller runs, and send the schedule on its own.
//
// The link must be connected by the caller; each operation shows the link's progress window while it runs,
// switches route updates off and on again around its work (on again also when a step failed), and leaves its
// failure text in GetErrorText(). Each is one exchange of the link: a write the line does not take ends it but for
// the clean-up, and is boxed once.

#include "controller/SetupFiles.h"
#include "link/transfer/SetupLink.h"

#include <string>
#include <vector>

namespace links {
class CScInterface;
class IProgressBar;
} // namespace links

namespace controller {

// What a setup transfer needs of the document: the setup file writers and the import of a read-back setup.
class ISetupDocument
{
public:
    virtual ~ISetupDocument() = default;
    virtual bool WriteControllerFiles(const std::string& folder, const std::string& softwareVersion) = 0;
    // Reads an uploaded setup folder back into the document; on failure `message` says why.
    virtual bool ImportUploadedSetup(const std::string& folder, std::string& message) = 0;
    // Lines written to the differences file, or -1 routers, -2 panels added or deleted, -3 addresses changed,
    // -4 the file not written. `fullDownload` receives the changes that cannot go live.
    virtual int WriteSetupDifferences(const std::string& storedFolder, const std::string& newFolder,
                                      const std::string& differencesFile, links::IProgressBar* bar,
                                      std::vector<std::string>& fullDownload) = 0;
    // After a live update: the new files become the stored setup, but for what could not go live.
    virtual void ReplaceSetupFiles(const std::string& newFolder, const std::string& storedFolder) = 0;
    virtual bool WriteScheduleIni(const std::string& folder) = 0;
};

class CSetupTransfer
{
public:
    static constexpr int kMaxLiveDifferences = 199;

    CSetupTransfer(links::CScInterface& link, ISetupDocument& document);

    // After a download that was done, GetErrorText() holds what went wrong after it, for the caller to say below
    // its own words: a salvo that was not fired, a connection lost since; empty when nothing did.
    // The stored setup folder holds the files of the last download that went through: a download's files are
    // written to a staging folder and replace their stored copies only once the controller has unpacked them.
    bool DownloadSetup(bool activate);
    // Writes and packs the setup files in the staging folder.
    bool CreateSetupFiles();
    bool MemoryDownload(bool replaceFiles);
    bool UploadSetup(const std::string& name);
    int WriteDifferences();
    bool SendDifferences();
    // True when the controller holds the document's live changes afterwards (also when there were none).
    bool SendLiveUpdate();
    bool DownloadSchedule();

    const std::string& GetErrorText() const { return m_status; }
    // The changes the last comparison found that only a full download carries.
    const std::vector<std::string>& GetFullDownloadChanges() const { return m_fullDownload; }
    CSetupFiles& GetSetupFiles() { return m_files; }

    // Folders of the link's setup directory and setup name.
    std::string SetupFolder() const;
    std::string DifferencesFolder() const;
    std::string DifferencesFile() const;
    std::string ScheduleFolder() const;
    // Where the files of a download to the setup `name` wait until the controller has them. Its last component is
    // the setup name, which the package carries.
    std::string StagingFolder(const std::string& name) const;
    // Where a setup read back from the controller is unpacked (into a folder named by its header).
    std::string UploadFolder() const;

    // Pause after writing setup files before they are read again (milliseconds); tests shorten it.
    void SetSettleTime(int ms) { m_settleMs = ms; }

private:
    // How the start of an exchange with the controller went.
    enum class Start
    {
        NoConnection,
        NoAnswer,
        LineFailed, // past the poll, a step the line did not take; the clean-up has run
        Started,
    };
    // The start every exchange shares: the connection checked, the progress window up, the controller polled,
    // route updates held off and the software version read. When it does not start, the status says why and the
    // window is down again. clearFooter: the window's footer is emptied first; setupFolder: the link's setup
    // folder is looked up before route updates are held.
    Start StartExchange(bool clearFooter, bool setupFolder);
    // Route updates back on (also after a failed step) and the progress window down. The message names a write
    // the line did not take, and ends saying that route updates may still be off when the clean-up could not go.
    void EndExchange();
    // A failure message gets the reason of a write the line did not take in this exchange, unless it has it.
    void NameWriteFailure();
    void EnsureSetupDirectory();
    bool CreateFolder(const std::string& folder);
    bool PackFolder(const std::string& folder, const std::string& pattern);
    // Moves the staged files over their stored copies, each in one step. wholeSet: the staged files are a whole
    // setup, and a stored file the set no longer has is removed with it (the package's text copy follows).
    void StoreStagedFiles(const std::string& staged, const std::string& stored, bool wholeSet);
    static void DropStaging(const std::string& staged);
    void Settle() const;

    links::CScInterface& m_link;
    ISetupDocument& m_document;
    CSetupFiles m_files;
    links::CSetupLink m_transfer;
    std::string m_status;
    std::vector<std::string> m_fullDownload;
    int m_settleMs = 1000;
};

} // namespace controller
