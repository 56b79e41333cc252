// The FTP client against a loopback server whose words are the input, cut at zero bytes: the greeting, then one
// piece per command line (a piece may hold several reply lines). After a 150 or 125 answer to RETR the next piece
// goes over the data connection and the one after it is the closing reply; STOR's data is read to its end first.
// A reply piece that does not end with a line feed is sent and the connection closed, so that no command waits
// out its budget.
#include "FuzzSupport.h"

#include "link/ftp/FtpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>

using namespace fw;
using namespace links;
using namespace model;

namespace {

int ConnectBack(const std::string& portCommand)
{
    unsigned h[4] = {}, p[2] = {};
    if (std::sscanf(portCommand.c_str(), "PORT %u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl((h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3]);
    address.sin_port = htons(static_cast<uint16_t>((p[0] << 8) | p[1]));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Reads the client's data until it closes (or a second passes without a byte).
void DrainToEnd(int fd)
{
    timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char block[4096];
    while (::recv(fd, block, sizeof block, 0) > 0) {
    }
}

void Serve(int fd, const std::vector<std::string>& pieces)
{
    size_t next = 0;
    auto say = [&]() {
        if (next >= pieces.size()) return false;
        const std::string& piece = pieces[next++];
        return fuzz::SendAll(fd, piece) && !piece.empty() && piece.back() == '\n';
    };
    if (!say()) return;
    std::string line, portCommand;
    while (fuzz::ReadUntil(fd, line, "\r\n", 3000)) {
        line.resize(line.size() - 2);
        const std::string verb = line.substr(0, 4);
        if (verb == "PORT") portCommand = line;
        const bool transfer = verb == "RETR" || verb == "STOR";
        const bool starts =
            next < pieces.size() && (pieces[next].rfind("150", 0) == 0 || pieces[next].rfind("125", 0) == 0);
        if (!say()) return;
        if (!transfer || !starts) continue;
        const int data = ConnectBack(portCommand);
        if (data < 0) continue;
        if (verb == "RETR") {
            if (next < pieces.size()) fuzz::SendAll(data, pieces[next++]);
        } else {
            DrainToEnd(data);
        }
        ::close(data);
        if (!say()) return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    static fuzz::LoopbackPeer peer;
    const std::vector<std::string> pieces = fuzz::SplitChunks(data, size, '\0');
    peer.Serve([&pieces](int fd) { Serve(fd, pieces); });
    {
        CFtpClient client;
        client.SetAcceptTimeout(300);
        client.SetReplyTimeout(300);
        client.SetTransferTimeout(1000);
        if (client.Connect("127.0.0.1", peer.Port(), "fuzz", "secret")) {
            client.ChangeDirectory("setup");
            const auto target = fuzz::Scratch() / "fetched.ini";
            client.GetFile("router10.ini", target.string(), size > 0 && (data[0] & 1));
            const char text[] = "[General]\nName=Fuzz\n";
            client.PutBuffer(text, sizeof text - 1, "panel21.ini");
            client.SendCommand("NOOP", 200);
            client.GetLastReply();
        }
        client.Close();
    }
    peer.Join();
    return 0;
}
