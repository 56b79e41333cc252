/*
 * Simulates a card on a SimPeer by registering one reply handler per command, all capturing one
 * shared, mutex-guarded state. Tests change that state with Configure and read a copy with State,
 * under the same lock. Set commands store their argument text or are refused with ".E". Query
 * commands answer from whatever the state holds at that moment.
 */
#include "sim/KestrinCardSim.h"

namespace sim {

KestrinCardSim::KestrinCardSim(SimPeer& peer) : m_shared(std::make_shared<Shared>())
{
    // The handlers capture this shared pointer rather than this, so the state they use stays alive
    // as long as the peer keeps them.
    auto shared = m_shared;
    // Strips the leading "." and one trailing CR, so ".$SETBOOT,x\r" becomes "$SETBOOT,x".
    auto body = [](const std::string& line) {
        std::string text = line.substr(1);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    };
    peer.SetHandler(".#01", [shared](const std::string&, SimState&) {
        std::lock_guard lock(shared->lock);
        return shared->state.answerPoll ? Replies{".A\r"} : Replies{};
    });
    peer.SetHandler(".$IP", [shared](const std::string&, SimState&) {
        std::lock_guard lock(shared->lock);
        return shared->state.answerIp ? Replies{"." + shared->state.bootLine + "\r"} : Replies{};
    });
    peer.SetHandler(".$GETVER", [shared](const std::string&, SimState&) {
        std::lock_guard lock(shared->lock);
        return Replies{".$VER," + shared->state.version + "\r"};
    });
    peer.SetHandler(".$SETBOOT,", [shared, body](const std::string& line, SimState&) {
        std::lock_guard lock(shared->lock);
        // A refused command leaves bootLine unchanged, so a later "$IP" still answers the old
        // line.
        if (shared->state.refused.count("$SETBOOT")) return Replies{".E\r"};
        // Everything after "$SETBOOT," becomes the line that "$IP" answers with.
        shared->state.bootLine = body(line).substr(std::string("$SETBOOT,").size());
        return Replies{".A\r"};
    });
    for (const char* command :
         {"$SETCONFIG", "$SET525REFS", "$SETADDAREF", "$SETADDADEFS", "$SETADDAEX", "$ACTIVATEER"}) {
        const std::string name = command;
        peer.SetHandler("." + name, [shared, body, name](const std::string& line, SimState&) {
            std::lock_guard lock(shared->lock);
            // The body is recorded before the refusal check, so refused commands appear in
            // configCommands too.
            shared->state.configCommands.push_back(body(line));
            return Replies{shared->state.refused.count(name) ? ".E\r" : ".A\r"};
        });
    }
    // Pairs each network command with a pointer to the state field it reads and writes, so one
    // loop serves all three.
    struct NetworkKey
    {
        const char* key;
        std::string KestrinCardState::*field;
    };
    for (NetworkKey n :
         {NetworkKey{"LOCALTCPIP", &KestrinCardState::address}, NetworkKey{"TCPNETMASK", &KestrinCardState::mask},
          NetworkKey{"TCPGATE", &KestrinCardState::gateway}}) {
        const std::string key = n.key;
        auto field = n.field;
        peer.SetHandler(".$" + key, [shared, key, field](const std::string&, SimState&) {
            std::lock_guard lock(shared->lock);
            const char* lead = shared->state.ampersandReplies ? ".&" : ".$";
            return Replies{lead + key + "," + shared->state.*field + "\r"};
        });
        peer.SetHandler(".$" + key + ",", [shared, key, field, body](const std::string& line, SimState&) {
            std::lock_guard lock(shared->lock);
            if (shared->state.refused.count("$" + key)) return Replies{".E\r"};
            shared->state.*field = body(line).substr(key.size() + 2);
            // Echoes the line as received, CR included, with "$" turned into "&" when
            // ampersandReplies is set.
            std::string echo = line;
            if (shared->state.ampersandReplies) echo[1] = '&';
            return Replies{echo};
        });
    }
}

// The callback runs under the state lock, so it must not call State or Configure.
void KestrinCardSim::Configure(const std::function<void(KestrinCardState&)>& change)
{
    std::lock_guard lock(m_shared->lock);
    change(m_shared->state);
}

KestrinCardState KestrinCardSim::State() const
{
    std::lock_guard lock(m_shared->lock);
    return m_shared->state;
}

} // namespace sim
