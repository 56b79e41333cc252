#pragma once
// A small routing document for the salvo and route bar tests (levels VIDEO and AUDIO in use, named sources and
// destinations with chosen levels) and a simulated controller that the profile points the link at.

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace salvo_test {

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

// levels: bit n set = the row has level n.
inline model::CSource* AddSource(model::CDaventorDoc& doc, const std::string& name, int levels = 3)
{
    model::CSource* s = doc.AddSource();
    s->m_name = name;
    for (int l = 0; l < 8; ++l)
        s->m_levelEnable[static_cast<size_t>(l)] = (levels >> l) & 1;
    return s;
}

inline model::CDestination* AddDestination(model::CDaventorDoc& doc, const std::string& name, int levels = 3)
{
    model::CDestination* d = doc.AddDestination();
    d->m_name = name;
    for (int l = 0; l < 8; ++l)
        d->m_levelEnable[static_cast<size_t>(l)] = (levels >> l) & 1;
    return d;
}

// A crosspoint word of generation 10: 0-based source and destination.
inline uint32_t Word(int source, int destination, uint8_t levels)
{
    model::CCrosspoint x;
    x.SetLevels(levels);
    x.SetSource(source, 10.0f);
    x.SetDestination(destination, 10.0f);
    return x.GetValue();
}

// The controller the editors' links connect to, through the profile's TCP settings.
struct Controller
{
    Controller()
    {
        EXPECT_TRUE(peer.Listen());
        fw::Profile& profile = fw::Profile::Default();
        profile.WriteInt("Communications", "Use TCPIP", 1);
        profile.WriteString("Communications", "TCPIP Master", "127.0.0.1");
        profile.WriteInt("Communications", "TCPIP Port", peer.Port());
    }
    sim::SimPeer peer{sim::Role::Controller};
};

} // namespace salvo_test
