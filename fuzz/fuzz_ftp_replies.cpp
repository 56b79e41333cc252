// The FTP client against a server kept in memory whose words are the input, cut at zero bytes: the greeting, then
// one piece per command line (a piece may hold several reply lines). After a 150 or 125 answer to RETR the next
// piece comes over the data connection and the one after it is the closing reply; STOR's data is taken whole first.
// A reply piece that does not end with a line feed is said and the connection closed. The client's reading and
// parsing of replies are the ones it uses on sockets; only the connections are in memory, so an input costs no
// time on a socket.
#include "FuzzSupport.h"

#include "link/ftp/FtpClient.h"

using namespace fw;
using namespace links;
using namespace model;

namespace {

class Server : public IFtpMemoryServer
{
public:
    explicit Server(const std::vector<std::string>& pieces) : m_pieces(pieces) {}

    bool Control(const std::string* line, std::string& says) override
    {
        if (!line) {
            // The client reads: the greeting first, and after a transfer its closing reply.
            if (!m_greeted) {
                m_greeted = true;
                return Say(says);
            }
            if (m_closingDue) {
                m_closingDue = false;
                return Say(says);
            }
            return true;
        }
        const std::string verb = line->substr(0, 4);
        const bool transfer = verb == "RETR" || verb == "STOR";
        const bool starts = m_next < m_pieces.size() &&
                            (m_pieces[m_next].rfind("150", 0) == 0 || m_pieces[m_next].rfind("125", 0) == 0);
        m_transfer = transfer && starts ? verb : std::string();
        return Say(says);
    }

    bool OpenData(std::string& bytes) override
    {
        if (m_transfer.empty()) return false;
        if (m_transfer == "RETR" && m_next < m_pieces.size()) bytes = m_pieces[m_next++];
        m_transfer.clear();
        m_closingDue = true;
        return true;
    }

    void Stored(const std::string&) override { m_closingDue = true; }

private:
    // Says the next piece; false when the conversation is over after it.
    bool Say(std::string& says)
    {
        if (m_next >= m_pieces.size()) return false;
        const std::string& piece = m_pieces[m_next++];
        says += piece;
        return !piece.empty() && piece.back() == '\n';
    }

    const std::vector<std::string>& m_pieces;
    size_t m_next = 0;
    bool m_greeted = false;
    bool m_closingDue = false;
    std::string m_transfer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const std::vector<std::string> pieces = fuzz::SplitChunks(data, size, '\0');
    Server server(pieces);
    {
        CFtpClient client;
        if (client.ConnectInMemory(server, "fuzz", "secret")) {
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
    return 0;
}
