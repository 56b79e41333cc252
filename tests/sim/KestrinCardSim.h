#pragma once
// A Kestrin router control card for the link tests, on top of a SimPeer in the router-card role: it answers the
// card's device commands ("$IP", "$GETVER", "$SETBOOT", the default configuration commands) and the engineering
// network commands, records what it was sent and can refuse chosen commands.
//
//     sim::SimPeer peer(sim::Role::RouterCard);
//     sim::KestrinCardSim card(peer);
//     card.Configure([](sim::KestrinCardState& s) { s.version = "1.37"; });
//     ASSERT_TRUE(peer.Listen());

#include "sim/SimPeer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct KestrinCardState
{
    std::string bootLine = "fei(0,0)10.1.1.5: e=10.1.1.20 u=boot pw=card";
    bool answerIp = true; // false: "$IP" goes unanswered
    std::string version = "1.42";
    std::string address = "10.1.1.20";
    std::string mask = "255.255.255.0";
    std::string gateway = "10.1.1.1";
    bool ampersandReplies = false; // network replies begin ".&" instead of ".$"
    bool answerPoll = true;
    std::set<std::string> refused;           // commands (without "." and arguments, e.g. "$SETADDAEX") answered ".E"
    std::vector<std::string> configCommands; // each accepted or refused configuration command, without "." and CR
};

class KestrinCardSim
{
public:
    explicit KestrinCardSim(SimPeer& peer);
    void Configure(const std::function<void(KestrinCardState&)>& change);
    KestrinCardState State() const;

private:
    struct Shared
    {
        mutable std::mutex lock;
        KestrinCardState state;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace sim
