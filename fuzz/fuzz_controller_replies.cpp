// The controller link's commands against a loopback controller whose answers are the input: cut at line feeds,
// each piece is sent whole as the answer to one command line (a piece may hold several replies), or as a further
// reply when the client has sent nothing for a moment (it is still waiting). When the pieces run out, or after one
// that does not end with a carriage return, the connection is closed, so that no command waits out its budget.
// Polls, the setup query that follows a poll or opens the connection, and the card question are answered well
// by the peer itself so that every command is reached; from the fifth crosspoint set on the peer hangs up (a controller
// reporting 64 sets makes the reader hold 1 GB, a fault of its own).
#include "FuzzSupport.h"

#include "link/controller/ScInterface.h"

#include <memory>

#include <poll.h>
#include <sys/socket.h>

using namespace fw;
using namespace links;
using namespace model;

namespace {

enum class Read
{
    Line,
    Idle,
    Closed
};

// Reads one command line (to its carriage return) into `line`, keeping a part that came without it for the next
// call; Idle when the client has sent nothing for kIdleMs, which means it is waiting for more replies.
constexpr int kIdleMs = 25;
Read ReadCommand(int fd, std::string& pending, std::string& line)
{
    for (;;) {
        const size_t cr = pending.find('\r');
        if (cr != std::string::npos) {
            line = pending.substr(0, cr + 1);
            pending.erase(0, cr + 1);
            return Read::Line;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kIdleMs);
        if (ready == 0) return Read::Idle;
        char bytes[256];
        const ssize_t got = ready < 0 ? -1 : ::recv(fd, bytes, sizeof bytes, 0);
        if (got <= 0) return Read::Closed;
        pending.append(bytes, static_cast<size_t>(got));
    }
}

void Converse(int fd, const std::vector<std::string>& replies)
{
    size_t next = 0;
    int crosspointSets = 0;
    // Sends the next piece; false when the conversation is over.
    auto answer = [&]() {
        if (next >= replies.size()) return false;
        const std::string& reply = replies[next++];
        for (size_t at = reply.find(".&XPTSET,"); at != std::string::npos; at = reply.find(".&XPTSET,", at + 1))
            if (++crosspointSets > 4) return false;
        fuzz::SendAll(fd, reply);
        return !reply.empty() && reply.back() == '\r';
    };
    std::string pending, line, command, before; // before: the command line received before this one
    for (;;) {
        const Read read = ReadCommand(fd, pending, line);
        if (read == Read::Closed) return;
        if (read == Read::Idle) {
            // The client still waits: what it waits for comes as a further reply.
            if (!answer()) return;
            continue;
        }
        before = command;
        command = line.substr(line.rfind('.') == std::string::npos ? 0 : line.rfind('.'));
        if (command == ".#01\r") {
            fuzz::SendAll(fd, ".A\r");
            continue;
        }
        // The setup query of a connection and of every poll; a query of its own is answered from the input.
        if (command == ".&SETUP\r" && (before.empty() || before == ".#01\r")) {
            fuzz::SendAll(fd, ".&SETUPIS,FUZZ\r");
            continue;
        }
        if (command == ".&CARDSTATUS\r") {
            fuzz::SendAll(fd, ".&CARDSTATUS,MAINCARD\r");
            continue;
        }
        if (!answer()) return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    static fuzz::LoopbackPeer peer;
    const std::vector<std::string> replies = fuzz::SplitChunks(data, size, '\n');
    peer.Serve([&replies](int fd) { Converse(fd, replies); });
    {
        CScInterface link(PortNotify{}, CScDocumentInfo{"Fuzz.klw", 10, 1, 2});
        if (link.ConnectToTargets(false, "127.0.0.1", "", peer.Port())) {
            link.GetSoftwareVersion();
            link.GetActiveSetup();
            link.CheckActiveSetup();
            link.GetScheduleState();
            int count = 0;
            std::string text;
            link.GetEvents(count, text);
            link.GetControllerTime(true);
            std::vector<SetupTreeItem> tree;
            link.GetSetupTree(&tree, false);
            for (const SetupTreeItem& item : tree)
                if (item.parent < -1 || item.parent >= static_cast<int>(tree.size()))
                    fuzz::Fail("a setup tree item names a parent outside the tree");
            std::vector<std::unique_ptr<CCrosspointSet>> sets;
            link.SetCrosspoints(sets);
            std::string result;
            link.SendDeviceCommand(5, "REG", &result, "NULL", 200);
            link.PollRouterType();
        }
        link.ClosePort();
    }
    peer.Join();
    return 0;
}
