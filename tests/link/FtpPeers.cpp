/*
 * Runs two kinds of loopback FTP server for client tests. RealFtpServer forks a Python interpreter
 * that runs pyftpdlib, either its command-line server or the embedded script that swaps in a
 * half-file filesystem or a throttled data handler. It polls until the port accepts and stops the
 * child in its destructor. ScriptedFtpPeer listens on a kernel-chosen loopback port, and its
 * background thread takes one control connection at a time, answers commands from the FtpScript
 * and opens active-mode data connections to the port named by the latest PORT. Received lines and
 * the latest upload are kept under a mutex for the test thread, and the stop flag set by the
 * destructor is seen within one 20 ms poll.
 */
#include "FtpPeers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ftptest {

namespace {

// Binds port 0 so the kernel picks a free loopback port and reads it back with getsockname;
// returns 0 if either call fails. The socket is closed before the server binds, so the port can be
// taken in between, which is why the constructor retries.
int FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A completed loopback connect is the readiness signal; the connection is closed at once without
// reading any greeting.
bool Accepts(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Loops because send may write only part of the text. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process; on error the rest is dropped
// silently.
void SendText(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t sent = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return;
        done += static_cast<size_t>(sent);
    }
}

// The packaged server with a faulty file system or data channel; arguments: port, root, user, password and the
// behaviour ("short" or "slow").
const char* const kMisbehavingServer = R"PY(
import io, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

port, root, user, password, behaviour = sys.argv[1:6]

class ShortFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        if 'r' not in mode:
            return f
        data = f.read()
        f.close()
        short = io.BytesIO(data[:len(data) // 2])
        short.name = filename
        return short

class SlowDTP(ThrottledDTPHandler):
    write_limit = 128

class Handler(FTPHandler):
    use_sendfile = False

if behaviour == 'short':
    Handler.abstracted_fs = ShortFS
elif behaviour == 'slow':
    Handler.dtp_handler = SlowDTP
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
Handler.authorizer = authorizer
FTPServer(('127.0.0.1', int(port)), Handler).serve_forever()
)PY";

} // namespace

RealFtpServer::RealFtpServer(const std::filesystem::path& root, const std::string& user, const std::string& password,
                             FtpBehaviour behaviour)
{
    // The system interpreter carries the packaged server; a private interpreter earlier on PATH may not.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // Up to three attempts, each on a fresh port, stopping as soon as one attempt sets m_port.
    for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt) {
        int port = FreeLoopbackPort();
        std::string portText = std::to_string(port);
        std::string rootText = root.string();
        pid_t pid = fork();
        if (pid == 0) {
            // In the child, stdout and stderr go to /dev/null to keep server chatter out of test
            // output; 127 is the exit status if exec fails.
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            // The command-line server gets write permission (-w) on the root (-d) for the single
            // user; the other behaviours run the embedded script with positional arguments in the
            // order it unpacks them.
            if (behaviour == FtpBehaviour::Normal)
                execlp(python, python, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", portText.c_str(), "-w", "-d",
                       rootText.c_str(), "-u", user.c_str(), "-P", password.c_str(), static_cast<char*>(nullptr));
            else
                execlp(python, python, "-c", kMisbehavingServer, portText.c_str(), rootText.c_str(), user.c_str(),
                       password.c_str(), behaviour == FtpBehaviour::ShortRetr ? "short" : "slow",
                       static_cast<char*>(nullptr));
            _exit(127);
        }
        // A failed fork ends the constructor with m_port 0, so Ok() reports false.
        if (pid < 0) return;
        // Up to ten seconds for the interpreter to start listening.
        for (int i = 0; i < 200; ++i) {
            if (Accepts(port)) {
                m_pid = pid;
                m_port = port;
                break;
            }
            int status = 0;
            // A child that has already exited, for example because the port was taken or the
            // module is missing, ends the wait early instead of using the full ten seconds.
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            usleep(50 * 1000);
        }
        // A failed attempt is killed and reaped so no zombie is left before the next port is
        // tried.
        if (m_port == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

RealFtpServer::~RealFtpServer()
{
    // SIGTERM first, then up to 100 polls of 20 ms (two seconds) for the child to exit, and only
    // then SIGKILL with a blocking wait.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
            usleep(20 * 1000);
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
    }
}

ScriptedFtpPeer::ScriptedFtpPeer(FtpScript script) : m_script(std::move(script))
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // If any of bind, listen or getsockname fails, m_port stays 0; the serving thread is started
    // either way.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_listener, 4) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

ScriptedFtpPeer::~ScriptedFtpPeer()
{
    // The stop flag is noticed within one 20 ms poll in Run or Serve; join comes before close so
    // the thread never polls a closed listener.
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

std::vector<std::string> ScriptedFtpPeer::Lines() const
{
    // Copied under the lock because the serving thread appends while the test reads.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::string ScriptedFtpPeer::Stored() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stored;
}

void ScriptedFtpPeer::Run()
{
    // Serves one connection at a time; a second client waits in the listen backlog until Serve
    // returns for the first.
    while (!m_stop) {
        pollfd pfd{m_listener, POLLIN, 0};
        if (poll(&pfd, 1, 20) <= 0) continue;
        int control = accept(m_listener, nullptr, nullptr);
        if (control < 0) continue;
        Serve(control);
        close(control);
    }
}

int ScriptedFtpPeer::ConnectData() const
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (!m_script.dataSource.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, m_script.dataSource.c_str(), &source.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<uint16_t>(m_dataPort));
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void ScriptedFtpPeer::Serve(int control)
{
    SendText(control, m_script.greeting);
    std::string pending;
    while (!m_stop) {
        // Commands are framed by CRLF; bytes build up in pending, and each complete line is taken
        // off the front while any remainder waits for more input.
        size_t end = pending.find("\r\n");
        if (end == std::string::npos) {
            pollfd pfd{control, POLLIN, 0};
            if (poll(&pfd, 1, 20) <= 0) continue;
            char chunk[512];
            ssize_t got = recv(control, chunk, sizeof chunk, 0);
            // Zero or a negative value means the client closed or failed, which ends the session.
            if (got <= 0) return;
            pending.append(chunk, static_cast<size_t>(got));
            continue;
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lines.push_back(line);
        }
        // The verb is the text before the first space, or the whole line when there is none.
        std::string verb = line.substr(0, line.find(' '));
        if (!m_script.trickleVerb.empty() && verb == m_script.trickleVerb) {
            // Each line well within any wait for one, and never the closing line.
            const auto start = std::chrono::steady_clock::now();
            // Sends "200-" continuation lines every 50 ms for up to 30 seconds, never the final
            // "200 " line, and then drops the connection.
            while (!m_stop && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
                if (send(control, "200-still working\r\n", 19, MSG_NOSIGNAL) <= 0) return;
                usleep(50 * 1000);
            }
            return;
        }
        if (verb == "USER")
            SendText(control, m_script.userReply);
        else if (verb == "PASS")
            SendText(control, m_script.passReply);
        else if (verb == "CWD")
            SendText(control, "250 ok\r\n");
        else if (verb == "TYPE")
            SendText(control, "200 ok\r\n");
        else if (verb == "PORT") {
            int h[6] = {};
            // Skips "PORT " and parses six numbers; the port is h5*256+h6, so "PORT
            // 127,0,0,1,195,80" gives 195*256+80 = 50000.
            if (std::sscanf(line.c_str() + 5, "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5]) == 6) {
                m_dataPort = h[4] * 256 + h[5];
                SendText(control, "200 PORT ok\r\n");
            } else
                SendText(control, "501 bad PORT\r\n");
        } else if (verb == "STOR" || verb == "RETR") {
            if (m_script.refuseTransfer) {
                SendText(control, "550 not allowed\r\n");
                continue;
            }
            // The preliminary reply goes out before the data connection is opened, as a client
            // expects.
            SendText(control, m_script.transferReply);
            int data = ConnectData();
            if (data < 0) {
                SendText(control, "425 cannot open data connection\r\n");
                continue;
            }
            if (m_script.dropData) {
                // RETR sends the first half of retrContent (10 bytes gives 5); STOR reads nothing
                // before the reset.
                if (verb == "RETR") SendText(data, m_script.retrContent.substr(0, m_script.retrContent.size() / 2));
                // A reset, not an orderly close: the transfer broke.
                linger hard{1, 0};
                setsockopt(data, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                close(data);
                SendText(control, "426 connection closed; transfer aborted\r\n");
                continue;
            }
            if (verb == "RETR") {
                SendText(data, m_script.retrContent);
                close(data);
            } else {
                std::string received;
                char chunk[4096];
                // Reading stops on two seconds of silence, end of stream or an error, or after
                // 100000 chunks of 4096 bytes.
                for (int i = 0; i < 100000; ++i) {
                    pollfd pfd{data, POLLIN, 0};
                    if (poll(&pfd, 1, 2000) <= 0) break;
                    ssize_t got = recv(data, chunk, sizeof chunk, 0);
                    if (got <= 0) break;
                    received.append(chunk, static_cast<size_t>(got));
                }
                close(data);
                // Each STOR replaces m_stored, so Stored() reports only the most recent upload.
                std::lock_guard<std::mutex> guard(m_lock);
                m_stored = received;
            }
            // Sent only after the data socket is closed, so the client has seen end of data before
            // the final reply.
            SendText(control, "226 transfer complete\r\n");
        } else
            SendText(control, "502 not implemented\r\n");
    }
}

} // namespace ftptest
