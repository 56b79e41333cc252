/*
 * Offers a generation-10 target's control-port answers with chosen faults, a search for one TCP
 * port number that can be bound on several addresses, and an owner object for a Python FTP server
 * child process. The server object counts as up (m_pid set) only once its port accepts a
 * connection. Its destructor stops and reaps the child.
 */
#include "sim/LudrinTargetSim.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sim {

namespace {

// Returns a bound socket that is not listening, or -1. Port 0 lets the kernel choose.
int BindTo(const std::string& address, int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Makes one connect attempt. It is true only if something is listening there now.
bool Accepts(const std::string& address, int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

void InstallLudrinTarget(SimPeer& peer, const LudrinTargetSetup& setup)
{
    // setup is captured by value, so the handlers do not depend on the caller's struct staying
    // alive.
    peer.SetHandler(".&SYSTEMTYPE", [setup](const std::string&, SimState&) {
        // An empty reply list means the command goes unanswered.
        if (setup.fault == LudrinFault::NoType) return Replies{};
        if (setup.fault == LudrinFault::TypeWithoutComma) return Replies{".&SYSTEMTYPE\r"};
        return Replies{".&SYSTEMTYPE," + setup.type + "\r"};
    });
    peer.SetHandler(".&SYSTEMVER", [setup](const std::string&, SimState&) {
        // The reply is fixed and ignores setup.version.
        if (setup.fault == LudrinFault::ShortVersion) return Replies{".&SYSTEMVER,2,7\r"};
        return Replies{".&SYSTEMVER," + setup.version + "\r"};
    });
    peer.SetHandler(".&RECONFIGURE", [](const std::string&, SimState&) { return Replies{}; });
    // The missing poll answer is made through a peer fault rather than a handler.
    if (setup.fault == LudrinFault::NoPollAnswer) peer.SetFault(Fault::Silent, ".#01");
}

// The kernel picks a port on the first address, then that number is tried on the rest. Up to 50
// picks are tried. An empty list yields a port on 127.0.0.1. The result is 0 if every pick fails
// or the first bind fails.
int FreePortOnAll(const std::vector<std::string>& addresses)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        int first = BindTo(addresses.empty() ? "127.0.0.1" : addresses[0], 0);
        if (first < 0) return 0;
        sockaddr_in a{};
        socklen_t size = sizeof a;
        ::getsockname(first, reinterpret_cast<sockaddr*>(&a), &size);
        const int port = ntohs(a.sin_port);
        bool all = true;
        std::vector<int> held{first};
        for (size_t i = 1; i < addresses.size() && all; ++i) {
            int fd = BindTo(addresses[i], port);
            if (fd < 0)
                all = false;
            else
                held.push_back(fd);
        }
        // All sockets are closed even on success, so the port is only known to be free at this
        // moment.
        for (int fd : held)
            ::close(fd);
        if (all) return port;
    }
    return 0;
}

LoopbackFtpServer::LoopbackFtpServer(const std::string& address, int port, const std::filesystem::path& root,
                                     const std::string& user, const std::string& password)
{
    in_addr check{};
    if (::inet_pton(AF_INET, address.c_str(), &check) != 1 || (ntohl(check.s_addr) >> 24) != 127)
        return; // loopback only
    // The system interpreter carries the packaged server; a private interpreter earlier on PATH may not.
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string portText = std::to_string(port);
    const std::string rootText = root.string();
    pid_t pid = ::fork();
    // In the child, output is silenced, then pyftpdlib is run. _exit(127) ends the child if exec
    // fails, without running the parent's atexit handlers.
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execlp(python, python, "-m", "pyftpdlib", "-i", address.c_str(), "-p", portText.c_str(), "-w", "-d",
                 rootText.c_str(), "-u", user.c_str(), "-P", password.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return;
    // Up to ten seconds for the interpreter to start listening.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(address, port)) {
            m_pid = pid;
            return;
        }
        int status = 0;
        // If the child has already exited (for example, the module is missing or the port is
        // taken), it is reaped and Ok() stays false.
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        ::usleep(50 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Asks the server to stop, waits up to 100 × 20 ms = 2 s, then kills it and waits so no child
// process is left behind.
LoopbackFtpServer::~LoopbackFtpServer()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
            ::usleep(20 * 1000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace sim
