#pragma once
// A small FTP client for copying configuration files to and from frame controllers. Active mode only: for each
// transfer the client listens on a port of the control connection's local address, announces it with PORT and
// lets the server connect. Every wait is bounded; the server's replies are untrusted and only their codes are
// used. Nothing here logs or shows the login password.

#include <chrono>
#include <cstdint>
#include <string>

namespace links {

// An FTP server kept in memory, for tests and fuzzing: the client's reading and parsing of replies are the same,
// only the connections are not sockets. A read that finds nothing asks the server once more and then ends at
// once, as if its whole wait had passed.
class IFtpMemoryServer
{
public:
    virtual ~IFtpMemoryServer() = default;
    // What the server says after the client sent `line` (with its line end), or, with null, when the client finds
    // nothing to read. Appends to `says`; false when the server closes the control connection after that.
    virtual bool Control(const std::string* line, std::string& says) = 0;
    // A transfer's data connection, as the client would accept it; false when the server does not connect. For a
    // retrieve the server gives the file's bytes in `bytes` and closes the connection after them.
    virtual bool OpenData(std::string& bytes) = 0;
    // A store's bytes, once the client has sent them all.
    virtual void Stored(const std::string& bytes) = 0;
};

class CFtpClient
{
public:
    static constexpr int kReplyBufferSize = 1024;
    static constexpr int kDefaultPort = 21;

    CFtpClient();
    ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    // Dotted IPv4 address only (no name lookup). A null user sends "USER" alone, a null password "PASS" alone.
    // The login succeeds only on 230 (directly after USER, or after PASS).
    bool Connect(const std::string& address, int port, const char* user, const char* password);
    // The same login with a server in memory (not owned; it must outlive the connection).
    bool ConnectInMemory(IFtpMemoryServer& server, const char* user, const char* password);
    // Sends command + CR LF; true when the reply code equals `expected`.
    bool SendCommand(const std::string& command, int expected);
    bool ChangeDirectory(const std::string& path);
    // Stores a memory block. An empty block is refused before anything is sent: storing nothing would wipe the
    // file of that name on the target. When the server can tell the stored size (SIZE, in binary type) it must
    // be the block's.
    bool PutBuffer(const void* bytes, long long length, const std::string& remoteName);
    // Stores a local file, read whole and untranslated; an empty file is refused as an empty block is.
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    // Fetches a file. The local file is replaced only when the whole transfer succeeded: the connection was
    // closed in order, the server said 226 and, where the server tells the size (SIZE, or the byte count of its
    // 150 reply), that many bytes came. Text mode writes each line feed as carriage return and line feed.
    bool GetFile(const std::string& remoteName, const std::string& localPath, bool binary);
    // The result of closing the control connection, -1 when it was not open.
    int Close();

    bool IsConnected() const { return m_control >= 0 || m_memory != nullptr; }
    // The last reply line received (without its line end).
    std::string GetLastReply() const;
    // After a failed Connect: the server's reply when it answered the login with a refusal, so that a wrong
    // login can be told from a server that cannot be reached; empty otherwise.
    const std::string& GetLoginRefusal() const { return m_loginRefusal; }
    // The local address of the control connection in network order, known after a login.
    uint32_t GetLocalAddress() const { return m_localAddress; }

    // Budgets in milliseconds; tests shorten them. The time-outs bound each wait for data, the deadlines the
    // whole of a reply (all its lines, or all the replies of a login) and the whole of a transfer, so that a
    // server that trickles keeps us no longer than that.
    void SetAcceptTimeout(int ms) { m_acceptTimeoutMs = ms; }
    void SetReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    void SetTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    void SetReplyDeadline(int ms) { m_replyDeadlineMs = ms; }
    void SetTransferDeadline(int ms) { m_transferDeadlineMs = ms; }

    // "PORT h1,h2,h3,h4,p1,p2" for an address in network order and a port.
    static std::string FormatPortCommand(uint32_t addressNetworkOrder, int port);

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Bytes of the control connection: their count, 0 when none came yet, kSilent when none came in the whole
    // wait, -1 when the connection is closed.
    static constexpr int kSilent = -2;
    int ReceiveWithWait(char* bytes, int size, int waitMs);
    bool Login(const char* user, const char* password);
    int ReadLine(int idleLimitMs, TimePoint deadline);
    int ReadReplyCode(int idleLimitMs);
    int ReadReplyCode(int idleLimitMs, TimePoint deadline);
    // Reads replies until none comes within the idle limit; false when the connection is lost or the server is
    // still talking at the reply deadline.
    bool DrainReplies(int idleLimitMs);
    // The size the server reports for a file (SIZE), or -1.
    long long RemoteSize(const std::string& remoteName);
    TimePoint TransferDeadline() const;
    bool SendLine(const std::string& line);
    bool OpenDataListener(int& port);
    void CloseDataListener();
    int AcceptDataConnection();
    // Opens a transfer; `announced` receives the byte count of the server's 150 reply (-1 when it has none).
    bool StartTransfer(const std::string& command, int& data, long long* announced = nullptr);
    void CloseControl();

    int m_control = -1;
    IFtpMemoryServer* m_memory = nullptr;
    std::string m_memoryInbox;    // what the server in memory said and the client has not read
    bool m_memoryClosing = false; // it closes the control connection once that is read
    std::string m_memoryData;     // a retrieve's bytes from the server in memory
    char m_reply[kReplyBufferSize] = {};
    int m_replyLength = 0;
    int m_listener = -1;
    uint32_t m_localAddress = 0;
    uint32_t m_peerAddress = 0;
    std::string m_pending; // received control bytes not yet taken as a line
    std::string m_loginRefusal;
    bool m_binaryType = false; // "TYPE I" was accepted on this login
    int m_acceptTimeoutMs = 2000;
    int m_replyTimeoutMs = 3000;
    int m_transferTimeoutMs = 120000;
    int m_replyDeadlineMs = 30000;
    int m_transferDeadlineMs = 600000;
};

class CFtpTransfer
{
public:
    // True when "Communications"/"Use TCPIP" is set; otherwise tells the user to select it.
    static bool CheckUseTcpip();
    // Connects with an empty user and password, stores the block in binary type under the remote name, and
    // reports failures in message boxes. An empty block is refused without connecting.
    static bool SendBuffer(const std::string& address, const std::string& remoteName, const void* bytes,
                           long long length, int port = CFtpClient::kDefaultPort);
};

} // namespace links
