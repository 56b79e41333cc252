#include "frames/ludrin/LudrinTarget.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Services.h"
#include "link/controller/ScInterface.h"
#include "link/ftp/FtpClient.h"
#include "link/options/CommsProfile.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

using namespace fw;
using namespace links;

namespace frames {

namespace {

// Counts the bar without showing anything, so the road runs the same with or without a window.
class SilentProgress final : public ILudrinProgress
{
public:
    void Open(const std::string&, const std::string&) override { m_percent = 0; }
    void SetPercent(int percent) override { m_percent = percent > 100 ? 100 : percent; }
    int GetPercent() const override { return m_percent; }
    void Close() override {}

private:
    int m_percent = 0;
};

const std::array<LudrinTargetType, 8> kTargetTable = {{
    {"BrintelE", "/cf2", false},
    {"VEL-FC", "/cf2", false},
    {"KRY-SC", "", false},
    {"DAXHRW", "/mnt/flash/home/quorvin/config.d/live", true},
    {"Vanmor-OMB", "/m0", false},
    {"Vanmor-KRY", "/m0", false},
    {"Vanmor", "/m0", false},
    {"Vanmor-PROXY", "/m0", false},
}};

// Logs in with the row's login. The password is passed on; it is never written anywhere.
bool ConnectFtp(CFtpClient& ftp, const std::string& address, const LudrinTargetType& row,
                const links::comms::FtpLogin& login)
{
    if (!row.needsLogin) return ftp.Connect(address, login.port, nullptr, nullptr);
    return ftp.Connect(address, login.port, login.user.c_str(), login.password.c_str());
}

// A server's reply shown to the user: one line of printable text, not too long to read.
std::string Printable(const std::string& text)
{
    constexpr size_t kLongest = 200;
    std::string out;
    for (char c : text.substr(0, kLongest))
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out;
}

std::string BaseName(const std::string& path)
{
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The non-empty parts of a reply split at every comma.
std::vector<std::string> SplitReply(const std::string& reply)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= reply.size()) {
        size_t comma = reply.find(',', start);
        if (comma == std::string::npos) comma = reply.size();
        if (comma > start) parts.push_back(reply.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

std::string WithoutCr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Digits only; anything else in a version part ends the number, as an unsigned text conversion does.
unsigned ParseUnsigned(const std::string& text)
{
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

} // namespace

std::unique_ptr<ILudrinProgress> MakeLudrinProgress()
{
    if (const fw::ProgressWindows* windows = fw::GetProgressWindows(); windows && windows->transfer)
        if (auto made = windows->transfer()) return made;
    return std::make_unique<SilentProgress>();
}

const std::array<LudrinTargetType, 8>& LudrinTargetTable()
{
    return kTargetTable;
}

std::string CLudrinTarget::AboutTarget(const std::string& text) const
{
    return m_address.empty() ? text : text + "\nTarget: " + m_address;
}

void CLudrinTarget::Fail(const std::string& text) const
{
    fw::MessageBox(AboutTarget(text), fw::Buttons::Ok);
}

void CLudrinTarget::FailFtpConnect(const CFtpClient& ftp, int port) const
{
    std::string text = AboutTarget("Error: Could not connect to target (FTP)");
    // A target that answered and refused the login needs another login, not a network check.
    if (!ftp.GetLoginRefusal().empty())
        text += "\nThe target refused the FTP login: " + Printable(ftp.GetLoginRefusal());
    else // a wrong port looks just like a missing server: say which one was tried and where it is set
        text += "\nFTP Port: " + std::to_string(port) + " (set in Options > Communications)";
    fw::MessageBox(text, fw::Buttons::Ok);
}

// Sends the question four times (always all four) and gives the last reply that begins with the key. The link's
// progress window stays up with its Abort button while the target is asked.
bool CLudrinTarget::AskFourTimes(CScInterface& link, const std::string& command, const std::string& key, int polls,
                                 const std::function<bool(const std::string&)>& take)
{
    IScProgress& progress = link.GetProgress();
    progress.SetDetailText("Waiting for target %s", m_address.c_str());
    progress.Show();
    progress.EnableAbort(true);
    bool ok = false;
    for (int attempt = 0; attempt < 4 && !m_aborted; ++attempt) {
        link.FlushInput();
        link.SendString(command);
        std::string reply;
        while (!(m_aborted = progress.IsAborted()) && link.ReadReply(reply, polls) > 0) {
            if (reply.rfind(key, 0) == 0) {
                if (take(reply)) ok = true;
                break;
            }
        }
    }
    progress.EnableAbort(false);
    progress.Hide();
    return ok && !m_aborted;
}

const LudrinTargetType* CLudrinTarget::FindTargetType(const std::string& typeName)
{
    for (const LudrinTargetType& row : kTargetTable)
        if (typeName == row.typeName) return &row;
    return nullptr;
}

bool CLudrinTarget::RunFtpSession(const LudrinTargetType& row, const char* caption, bool steps, const FtpWork& work)
{
    if (m_address.empty()) {
        Fail("Error: Invalid IP address");
        return false;
    }
    m_aborted = false;
    auto progress = MakeLudrinProgress();
    progress->Open(caption, "Please wait...");
    progress->AllowAbort();
    CFtpClient ftp;
    auto fail = [&](const char* text) {
        if (ftp.IsConnected()) ftp.Close();
        progress->Close();
        if (text) Fail(text);
        return false;
    };
    auto step = [&](int percent) {
        if (steps) progress->SetPercent(percent);
    };
    const links::comms::FtpLogin login = links::comms::ReadLudrinFtpLogin(fw::Profile::Default());
    if (!ConnectFtp(ftp, m_address, row, login)) {
        if (!(m_aborted = progress->IsAborted())) FailFtpConnect(ftp, login.port);
        return fail(nullptr);
    }
    if ((m_aborted = progress->IsAborted())) return fail(nullptr);
    step(20);
    if (!ftp.ChangeDirectory(row.directory)) {
        fail(nullptr);
        // The folder is fixed by the target's type: naming it tells a wrong type from a target set up otherwise.
        const std::string directory = *row.directory ? row.directory : "(none)";
        fw::MessageBox(AboutTarget("Error: Could not access target directory (FTP)") + "\nDirectory: " + directory,
                       fw::Buttons::Ok);
        return false;
    }
    step(40);
    // Every file goes in binary type: the panel images and the document copy are not text, and a text-mode
    // transfer would change their line-end bytes.
    if (!ftp.SendCommand("TYPE I", 200)) return fail("Error: Could not switch to binary mode (FTP)");
    step(50);
    const char* failure = nullptr;
    if (!work(ftp, *progress, failure)) return fail(failure);
    ftp.Close();
    progress->Close();
    return true;
}

bool CLudrinTarget::SendFiles(const LudrinTargetType& row, const std::vector<std::string>& files)
{
    return RunFtpSession(
        row, "Sending files to target", false, [&](CFtpClient& ftp, ILudrinProgress& progress, const char*& failure) {
            const int count = static_cast<int>(files.size());
            for (int i = 0; i < count; ++i) {
                if ((m_aborted = progress.IsAborted())) return false;
                const std::string& file = files[static_cast<size_t>(i)];
                std::error_code error;
                if (std::filesystem::file_size(file, error) == 0 && !error) {
                    // Stored, it would wipe the target's file of that name; it is left out, as an
                    // empty panel image is.
                    fw::MessageBox("The file " + BaseName(file) + " is empty; it was left out.", fw::Buttons::Ok);
                    progress.SetPercent((i + 1) * 100 / count);
                    continue;
                }
                if (!ftp.PutFile(file, BaseName(file))) {
                    failure = "Error: Could not copy file to target directory (FTP)";
                    return false;
                }
                progress.SetPercent((i + 1) * 100 / count);
            }
            return true;
        });
}

bool CLudrinTarget::GetFile(const LudrinTargetType& row, const std::string& remoteName, const std::string& localPath,
                            bool binary)
{
    return RunFtpSession(row, "Uploading file from target", true,
                         [&](CFtpClient& ftp, ILudrinProgress& progress, const char*& failure) {
                             if (!ftp.GetFile(remoteName, localPath, binary)) {
                                 failure = "Error: Could not upload file";
                                 return false;
                             }
                             progress.SetPercent(100);
                             return true;
                         });
}

std::unique_ptr<CScInterface> CLudrinTarget::OpenControlPort()
{
    m_aborted = false;
    if (!IsTcpipSelected()) {
        Fail("Error: Select 'Use Ethernet Communications' in System->Communications");
        return nullptr;
    }
    const int port = fw::Profile::Default().GetInt(links::comms::kSection, links::comms::kTcpipPort,
                                                   links::comms::kDefaultTcpipPortForExternalController);
    if (m_address.empty()) {
        Fail("Error: No Ip Address entered");
        return nullptr;
    }
    auto link = std::make_unique<CScInterface>();
    if (!link->ConnectToAddress(m_address, port)) {
        link->ClosePort();
        m_aborted = link->WasCancelled();
        if (!m_aborted) Fail("Couldn't open TCP Connection with the Target specified");
        return nullptr;
    }
    return link;
}

bool CLudrinTarget::RequestReconfigure()
{
    auto link = OpenControlPort();
    if (!link) return false;
    const bool answered = AskFourTimes(*link, ".#01\r", ".A\r", 250, [](const std::string&) { return true; });
    if (!answered) {
        link->ClosePort();
        if (!m_aborted) Fail("Error: Could not contact target to request reconfigure");
        return false;
    }
    link->SendString(".&RECONFIGURE\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    link->ClosePort();
    return true;
}

bool CLudrinTarget::QuerySystem(std::string& type, unsigned& version1, unsigned& version2, unsigned& version3)
{
    auto link = OpenControlPort();
    if (!link) return false;
    const bool typed = AskFourTimes(*link, ".&SYSTEMTYPE\r", ".&SYSTEMTYPE", 100, [&type](const std::string& r) {
        const auto parts = SplitReply(r);
        if (parts.size() < 2) return false;
        type = WithoutCr(parts[1]);
        return true;
    });
    if (!typed) {
        link->ClosePort();
        if (!m_aborted) Fail("Error: Could not retrieve target type");
        return false;
    }
    const bool versioned = AskFourTimes(*link, ".&SYSTEMVER\r", ".&SYSTEMVER", 100, [&](const std::string& r) {
        const auto parts = SplitReply(r);
        if (parts.size() < 4) return false;
        version1 = ParseUnsigned(parts[1]);
        version2 = ParseUnsigned(parts[2]);
        version3 = ParseUnsigned(WithoutCr(parts[3]));
        return true;
    });
    link->ClosePort();
    if (!versioned) {
        if (!m_aborted) Fail("Error: Could not retrieve target version");
        return false;
    }
    return true;
}

} // namespace frames
