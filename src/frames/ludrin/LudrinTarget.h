#pragma once
// One frame controller of the external controller system, reached at an IPv4 address: FTP for the
// configuration files (into a directory fixed by the controller's type) and the controller text-line protocol
// on the control port, to learn the controller's type and version and to have it reload its configuration.
//
// Settings: "Communications"/"TCPIP Port", the control port of the targets (default 3737), and the targets' FTP
// login (link/options/CommsProfile.h). "Use TCPIP" must be set for any control-port question.
//
// Every message about one target names it on a line below the message's own text, so that with several frame
// controllers the engineer knows which one to look at. Every wait can be aborted from the progress window; an
// aborted operation reports nothing itself and says so through WasAborted().

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace links {
class CFtpClient;
class CScInterface;
} // namespace links

namespace frames {

// A modeless progress window: caption, one text line and a bar. The core runs without one; the program's
// services make the real window.
class ILudrinProgress
{
public:
    virtual ~ILudrinProgress() = default;
    virtual void Open(const std::string& caption, const std::string& line) = 0;
    virtual void SetPercent(int percent) = 0; // clipped at 100
    virtual int GetPercent() const = 0;
    virtual void Close() = 0;
    // Offers the Abort button (for operations that stop on it).
    virtual void AllowAbort() {}
    // True once the user asked to abort (the window's Abort button or Escape).
    virtual bool IsAborted() { return false; }
};
// The window of the program's progress windows (fw::Services); without one progress is only counted.
std::unique_ptr<ILudrinProgress> MakeLudrinProgress();

// What the program knows of one target type.
struct LudrinTargetType
{
    const char* typeName;
    const char* directory;
    bool needsLogin; // the login of the profile settings; without one the client logs in with no name
};

const std::array<LudrinTargetType, 8>& LudrinTargetTable();

class CLudrinTarget
{
public:
    void SetAddress(const std::string& address)
    {
        m_address = address;
        m_aborted = false;
    }
    const std::string& GetAddress() const { return m_address; }

    // The first row whose type name equals the text exactly, or null.
    static const LudrinTargetType* FindTargetType(const std::string& typeName);

    // Stores every file of the list under its base name; true when all were stored.
    bool SendFiles(const LudrinTargetType& row, const std::vector<std::string>& files);
    // Fetches one file into the local path; true on success.
    bool GetFile(const LudrinTargetType& row, const std::string& remoteName, const std::string& localPath, bool binary);
    // True when the target answered the poll and the reconfigure command was sent.
    bool RequestReconfigure();
    // True when both the type and the version were read.
    bool QuerySystem(std::string& type, unsigned& version1, unsigned& version2, unsigned& version3);
    // True when the last operation ended because the user aborted it.
    bool WasAborted() const { return m_aborted; }
    // A message about this target: the text, then the target's address on a line of its own.
    std::string AboutTarget(const std::string& text) const;

private:
    std::unique_ptr<links::CScInterface> OpenControlPort();
    bool AskFourTimes(links::CScInterface& link, const std::string& command, const std::string& key, int polls,
                      const std::function<bool(const std::string&)>& take);
    void Fail(const std::string& text) const;
    // port: the FTP port that was tried.
    void FailFtpConnect(const links::CFtpClient& ftp, int port) const;
    // An FTP session in the target's directory, in binary type, under a progress window the user may abort.
    // steps: the window moves through 20, 40 and 50 percent on the way in. work does the transfers; on false it
    // leaves failure the message to show, or null when there is none (an abort).
    using FtpWork = std::function<bool(links::CFtpClient& ftp, ILudrinProgress& progress, const char*& failure)>;
    bool RunFtpSession(const LudrinTargetType& row, const char* caption, bool steps, const FtpWork& work);

    std::string m_address;
    bool m_aborted = false;
};

} // namespace frames
