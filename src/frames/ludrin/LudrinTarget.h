#pragma once
// One frame controller of the external controller system, reached at an IPv4 address: FTP for the
// configuration files (into a directory fixed by the controller's type) and the controller text-line protocol
// on the control port, to learn the controller's type and version and to have it reload its configuration.
//
// Settings (profile section "Communications"):
//   "TCPIP Port"            control port of the targets                      3737
//   "Ludrin FTP Port"       FTP port of the targets                          21
//   "Ludrin FTP User"       login of the targets whose type needs one        root
//   "Ludrin FTP Password"   its password (never logged or shown)             the long-standing factory word
// "Use TCPIP" must be set for any control-port question.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CScInterface;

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

namespace ludrin {
inline constexpr const char* kFtpPortKey = "Ludrin FTP Port";
inline constexpr const char* kFtpUserKey = "Ludrin FTP User";
inline constexpr const char* kFtpPasswordKey = "Ludrin FTP Password";
inline constexpr int kDefaultFtpPort = 21;
inline constexpr const char* kDefaultFtpUser = "root";
inline constexpr const char* kDefaultFtpPassword = "helmor";
} // namespace ludrin

const std::array<LudrinTargetType, 8>& LudrinTargetTable();

class CLudrinTarget
{
public:
    void SetAddress(const std::string& address) { m_address = address; }
    const std::string& GetAddress() const { return m_address; }

    // The first row whose type name equals the text exactly, or null.
    static const LudrinTargetType* FindTargetType(const std::string& typeName);

    // Stores every file of the list under its base name; true when all were stored.
    bool SendFiles(const LudrinTargetType& row, const std::vector<std::string>& files);
    // Fetches one file into the local path; true on success.
    bool GetFile(const LudrinTargetType& row, const std::string& remoteName, const std::string& localPath,
                 bool binary);
    // True when the target answered the poll and the reconfigure command was sent.
    bool RequestReconfigure();
    // True when both the type and the version were read.
    bool QuerySystem(std::string& type, unsigned& version1, unsigned& version2, unsigned& version3);

private:
    std::unique_ptr<CScInterface> OpenControlPort();

    std::string m_address;
};
