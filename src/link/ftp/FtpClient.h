#pragma once
// A small FTP client for copying configuration files to and from frame controllers. Active mode only: for each
// transfer the client listens on a port of the control connection's local address, announces it with PORT and
// lets the server connect. Every wait is bounded; the server's replies are untrusted and only their codes are
// used. Nothing here logs or shows the login password.

#include <cstdint>
#include <string>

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
    // Sends command + CR LF; true when the reply code equals `expected`.
    bool SendCommand(const std::string& command, int expected);
    bool ChangeDirectory(const std::string& path);
    // Stores a memory block (an empty block stores an empty file).
    bool PutBuffer(const void* bytes, long long length, const std::string& remoteName);
    // Stores a local file, read whole and untranslated.
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    // Fetches a file. The local file is replaced only when the whole transfer succeeded; text mode writes each
    // line feed as carriage return and line feed.
    bool GetFile(const std::string& remoteName, const std::string& localPath, bool binary);
    // The result of closing the control connection, -1 when it was not open.
    int Close();

    bool IsConnected() const { return m_control >= 0; }
    // The last reply line received (without its line end).
    std::string GetLastReply() const;
    // After a failed Connect: the server's reply when it answered the login with a refusal, so that a wrong
    // login can be told from a server that cannot be reached; empty otherwise.
    const std::string& GetLoginRefusal() const { return m_loginRefusal; }
    // The local address of the control connection in network order, known after a login.
    uint32_t GetLocalAddress() const { return m_localAddress; }

    // Budgets in milliseconds; tests shorten them.
    void SetAcceptTimeout(int ms) { m_acceptTimeoutMs = ms; }
    void SetReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    void SetTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

    // "PORT h1,h2,h3,h4,p1,p2" for an address in network order and a port.
    static std::string FormatPortCommand(uint32_t addressNetworkOrder, int port);

private:
    int ReceiveWithWait(char* bytes, int size, int waitMs);
    int ReadLine(int idleLimitMs);
    int ReadReplyCode(int idleLimitMs);
    bool SendLine(const std::string& line);
    bool OpenDataListener(int& port);
    void CloseDataListener();
    int AcceptDataConnection();
    bool StartTransfer(const std::string& command, int& data);
    void CloseControl();

    int m_control = -1;
    char m_reply[kReplyBufferSize] = {};
    int m_replyLength = 0;
    int m_listener = -1;
    uint32_t m_localAddress = 0;
    uint32_t m_peerAddress = 0;
    std::string m_pending; // received control bytes not yet taken as a line
    std::string m_loginRefusal;
    int m_acceptTimeoutMs = 2000;
    int m_replyTimeoutMs = 3000;
    int m_transferTimeoutMs = 120000;
};

class CFtpTransfer
{
public:
    // True when "Communications"/"Use TCPIP" is set; otherwise tells the user to select it.
    static bool CheckUseTcpip();
    // Connects with an empty user and password, stores the block under the remote name, and reports failures in
    // message boxes.
    static bool SendBuffer(const std::string& address, const std::string& remoteName, const void* bytes,
                           long long length, int port = CFtpClient::kDefaultPort);
};
