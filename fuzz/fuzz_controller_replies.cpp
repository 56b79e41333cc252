// The controller link's commands against a loopback controller whose answers are the input: cut at line feeds,
// each piece is sent whole as the answer to one command line (a piece may hold several replies). A piece that does
// not end with a carriage return is sent and the connection closed, so that no command waits out its whole budget.
// Polls, the setup query that follows a poll or opens the connection, and the card question are answered well
// by the peer itself so that every command is reached; from the fifth crosspoint set on the peer hangs up (a controller
// reporting 64 sets makes the reader hold 1 GB, a fault of its own).
#include "FuzzSupport.h"

#include "link/controller/ScInterface.h"

#include <memory>

namespace {

void Converse(int fd, const std::vector<std::string>& replies)
{
    size_t next = 0;
    int crosspointSets = 0;
    std::string line, command, before; // before: the command line received before this one
    while (fuzz::ReadUntil(fd, line, "\r", 3000)) {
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
        if (next >= replies.size()) return;
        const std::string& reply = replies[next++];
        for (size_t at = reply.find(".&XPTSET,"); at != std::string::npos; at = reply.find(".&XPTSET,", at + 1))
            if (++crosspointSets > 4) return;
        fuzz::SendAll(fd, reply);
        if (reply.empty() || reply.back() != '\r') return;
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
