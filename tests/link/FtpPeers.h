#pragma once
// Two FTP servers for the client's tests, both on loopback only:
// - RealFtpServer runs the Debian-packaged Python FTP server on a free port with a temporary root, waits until it
//   accepts and kills it when it goes away; it can be made to misbehave the way faulty servers do (deliver half
//   of a file and still say 226, or trickle data);
// - ScriptedFtpPeer is a one-connection-at-a-time server of our own for the replies a real server will not give
//   (nameless logins, 230 straight after USER, refusals, 125, dropped or foreign data connections).

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace ftptest {

enum class FtpBehaviour
{
    Normal,
    ShortRetr, // RETR delivers the first half of the file, closes the data connection in order and says 226
    SlowData,  // data connections trickle at a couple of hundred bytes a second
};

class RealFtpServer
{
public:
    // Starts the server serving `root` with one writable user; Ok() tells whether it came up.
    RealFtpServer(const std::filesystem::path& root, const std::string& user, const std::string& password,
                  FtpBehaviour behaviour = FtpBehaviour::Normal);
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;
    bool Ok() const { return m_port > 0; }
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

struct FtpScript
{
    std::string greeting = "220 ready\r\n";
    std::string userReply = "331 password please\r\n";
    std::string passReply = "230 logged in\r\n";
    std::string transferReply = "150 opening data connection\r\n";
    bool refuseTransfer = false; // STOR and RETR answered with 550, no data connection
    bool dropData = false;       // the data connection is closed before the file was sent; 426 follows
    std::string dataSource;      // an address to connect the data connection from (empty: 127.0.0.1)
    std::string retrContent;     // what RETR delivers
    std::string trickleVerb;     // answered by a multi-line reply whose lines keep coming and never end
};

class ScriptedFtpPeer
{
public:
    explicit ScriptedFtpPeer(FtpScript script);
    ~ScriptedFtpPeer();
    ScriptedFtpPeer(const ScriptedFtpPeer&) = delete;
    ScriptedFtpPeer& operator=(const ScriptedFtpPeer&) = delete;
    int Port() const { return m_port; }
    // Every command line received, without its line end.
    std::vector<std::string> Lines() const;
    // What the last STOR delivered.
    std::string Stored() const;

private:
    void Run();
    void Serve(int control);
    int ConnectData() const;

    FtpScript m_script;
    int m_listener = -1;
    int m_port = 0;
    int m_dataPort = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::string m_stored;
    std::thread m_thread;
};

} // namespace ftptest
