// The controller link's commands against a controller kept in memory whose answers are the input: cut at line
// feeds, each piece is delivered whole as the answer to one command line (a piece may hold several replies), or as a
// further reply when the client finds nothing to read (it is still waiting). When the pieces run out, or after one
// that does not end with a carriage return, the line hangs up, so that no command waits out its budget. The link's
// own readers (the port's framing, the commands' parsing) are the ones a serial or TCP link uses; only the line is
// in memory, so an input costs no time on a socket. Polls, the setup query that follows a poll, and the card
// question are answered well by the peer itself so that every command is reached; from the fifth crosspoint line on
// the peer hangs up (a controller reporting 64 whole sets makes the reader hold 256 MB, a fault of its own). The
// same pieces are then the crosspoint reply of a second link that asks for the sets first thing.
#include "FuzzSupport.h"

#include "link/controller/ScInterface.h"

#include <memory>

using namespace fw;
using namespace links;
using namespace model;

namespace {

class Controller
{
public:
    explicit Controller(const std::vector<std::string>& replies) : m_replies(replies) {}

    bool operator()(CSerialPort& port, const std::string* written)
    {
        if (!written) return Answer(port); // the client waits: what it waits for comes as a further reply
        m_pending += *written;
        for (size_t cr = m_pending.find('\r'); cr != std::string::npos; cr = m_pending.find('\r')) {
            const std::string line = m_pending.substr(0, cr + 1);
            m_pending.erase(0, cr + 1);
            const std::string before = m_command; // the command line received before this one
            m_command = line.substr(line.rfind('.') == std::string::npos ? 0 : line.rfind('.'));
            if (m_command == ".#01\r") Say(port, ".A\r");
            // The setup query of every poll; a query of its own is answered from the input.
            else if (m_command == ".&SETUP\r" && (before.empty() || before == ".#01\r"))
                Say(port, ".&SETUPIS,FUZZ\r");
            else if (m_command == ".&CARDSTATUS\r")
                Say(port, ".&CARDSTATUS,MAINCARD\r");
            else
                Answer(port);
        }
        return true;
    }

private:
    static void Say(CSerialPort& port, const std::string& bytes)
    {
        port.Deliver(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Delivers the next piece; hangs up when the conversation is over.
    bool Answer(CSerialPort& port)
    {
        if (port.IsLineLost()) return false;
        if (m_next >= m_replies.size()) {
            port.HangUp();
            return false;
        }
        const std::string& reply = m_replies[m_next++];
        for (size_t at = reply.find(".&XPTSET,"); at != std::string::npos; at = reply.find(".&XPTSET,", at + 1))
            if (++m_crosspointSets > 4) {
                port.HangUp();
                return false;
            }
        Say(port, reply);
        if (reply.empty() || reply.back() != '\r') port.HangUp();
        return true;
    }

    const std::vector<std::string>& m_replies;
    size_t m_next = 0;
    int m_crosspointSets = 0;
    std::string m_pending;
    std::string m_command;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const std::vector<std::string> replies = fuzz::SplitChunks(data, size, '\n');
    {
        CScInterface link(PortNotify{}, CScDocumentInfo{"Fuzz.klw", 10, 1, 2});
        if (link.ConnectInMemory(Controller(replies))) {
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
    {
        // The crosspoint window asks first thing: every piece is a further line of the crosspoint reply. (In the
        // conversation above a poll's reads of what is left over take pieces the later commands would have had.)
        CScInterface link(PortNotify{}, CScDocumentInfo{"Fuzz.klw", 10, 1, 2});
        if (link.ConnectInMemory(Controller(replies))) {
            std::vector<std::unique_ptr<CCrosspointSet>> sets;
            link.SetCrosspoints(sets);
            for (const auto& set : sets)
                if (set->StoredCells() > static_cast<size_t>(CCrosspointSet::kSize) * CCrosspointSet::kSize)
                    fuzz::Fail("a crosspoint set holds more cells than the grid");
        }
        link.ClosePort();
    }
    return 0;
}
