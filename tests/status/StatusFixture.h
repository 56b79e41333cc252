#pragma once
// A small routed system for the status window tests: levels VIDEO, AUDIO and KEY in use, named sources and
// destinations with chosen levels, and a simulated router that the profile points every link at and that
// answers interrogations and destination value queries from tables the test fills.

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "sim/SimPeer.h"
#include "status/DestinationStatus.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace status_test {

inline void UseLevels(model::CDaventorDoc& doc, std::initializer_list<const char*> names)
{
    while (doc.Levels().size() < 8)
        doc.AddLevel();
    int level = 0;
    for (const char* name : names) {
        doc.GetLevel(level)->m_enabled = 1;
        doc.GetLevel(level)->m_name = name;
        ++level;
    }
}

template <typename Record> void SetLevels(Record& r, int levels)
{
    for (int l = 0; l < 8; ++l)
        r.m_levelEnable[static_cast<size_t>(l)] = (levels >> l) & 1;
}

inline model::CSource* AddSource(model::CDaventorDoc& doc, const std::string& name, int levels)
{
    model::CSource* s = doc.AddSource();
    s->m_name = name;
    SetLevels(*s, levels);
    return s;
}

inline model::CDestination* AddDestination(model::CDaventorDoc& doc, const std::string& name, int levels)
{
    model::CDestination* d = doc.AddDestination();
    d->m_name = name;
    SetLevels(*d, levels);
    return d;
}

// The router: answers are looked up by the exact command line; unknown interrogations get ".E\r" and unknown
// value queries ".BA<d>,0\r".
class Router
{
public:
    Router()
    {
        EXPECT_TRUE(peer.Listen());
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteInt("Communications", "Use TCPIP", 1);
        profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
        profile.WriteInt("Communications", "TCPIP Port", peer.Port());
        peer.SetHandler(".I", [this](const std::string& line, sim::SimState&) {
            std::lock_guard lock(m_lock);
            const auto it = answers.find(line);
            return sim::Replies{it == answers.end() ? ".E\r" : it->second};
        });
        peer.SetHandler(".BI", [this](const std::string& line, sim::SimState&) {
            std::lock_guard lock(m_lock);
            const auto it = answers.find(line);
            return sim::Replies{it == answers.end() ? ".BA" + line.substr(3, line.size() - 4) + ",0\r" : it->second};
        });
        peer.SetHandler(".S", [](const std::string&, sim::SimState&) { return sim::Replies{}; });
        peer.SetHandler(".M", [](const std::string&, sim::SimState&) { return sim::Replies{}; });
    }
    // The peer's thread reads the answers: it stops before they go.
    ~Router() { peer.Stop(); }
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    void Answer(const std::string& command, const std::string& reply)
    {
        std::lock_guard lock(m_lock);
        answers[command] = reply;
    }
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : peer.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    sim::SimPeer peer{sim::Role::Controller};

private:
    std::mutex m_lock;
    std::map<std::string, std::string> answers;
};

// Waits that normally succeed get room on a loaded machine.
inline constexpr status::StatusWaits kPatient{2000, 2000, 300};

} // namespace status_test
