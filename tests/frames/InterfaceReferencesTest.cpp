#include "frames/InterfaceReferences.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/ParallelPort.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// A change of the source table counts and drops only what names sources: a parallel interface's source keys (not
// its destination keys or default destinations) and a tally router's "Reverse" output tallies (not its input
// tallies). Keeping their numbers, the entries past the new table take the default row; the others stay.
TEST(InterfaceReferences, SourceChangeTouchesOnlySourceEntries)
{
    CDaventorDoc doc;
    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_portKeyType.fill(12); // "VTR Control": plain numbers
    port->m_portKeyType[0] = 0;   // "16 Sources"
    port->m_portKeyType[1] = 1;   // "16 Destinations"
    for (auto& pins : port->m_pinMap)
        pins.fill(-1);
    port->m_pinMap[0][0] = 2; // S3
    port->m_pinMap[0][1] = 1; // S2
    port->m_pinMap[1][0] = 2; // a destination
    port->m_pinMap[2][0] = 7; // a number
    port->m_defaultDestination.fill(2);
    CParallelPort& parallel = *port;
    doc.AddSpecialInterface(std::move(port));
    auto router = std::make_unique<CFrame>();
    router->m_partNumber = "Galdren";
    router->m_linkAddress = 0x21;
    router->m_localPanel.keyValue.assign(96, 0);
    router->m_localPanel.subpanelLevels[0] = 2; // the first output port is "Reverse": its tallies are sources
    router->m_localPanel.keyValue[0] = 3;       // an input tally: destination 3
    router->m_localPanel.keyValue[16] = 3;      // an output tally: S3
    CFrame& tallies = *router;
    doc.AddSpecialInterface(std::move(router));
    // A frame that is no tally router is no holder, whatever its embedded panel holds.
    auto other = std::make_unique<CFrame>();
    other->m_localPanel.keyValue.assign(96, 3);
    doc.AddSpecialInterface(std::move(other));

    TableChange change;
    change.to = {0, -1, -1}; // S1 stays, S2 takes another name, S3 goes
    change.newCount = 2;
    const ReferenceHolders counted = frames::InterfaceReferences(doc, change, false, false);
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].subject, "Parallel interface HARN-1");
    EXPECT_EQ((std::array<int, 3>{counted[0].held, counted[0].lost, counted[0].changed}),
              (std::array<int, 3>{2, 1, 1}));
    EXPECT_EQ(counted[1].subject, "Tally router at address 21");
    EXPECT_EQ((std::array<int, 3>{counted[1].held, counted[1].lost, counted[1].changed}),
              (std::array<int, 3>{1, 1, 0}));

    const CParallelPort before = parallel;
    change.defaultNumber = 1;
    frames::InterfaceReferences(doc, change, false, true);
    EXPECT_EQ(parallel.m_pinMap[0][0], 1);
    EXPECT_EQ(parallel.m_pinMap[0][1], 1);
    EXPECT_EQ(parallel.m_pinMap[1], before.m_pinMap[1]);
    EXPECT_EQ(parallel.m_pinMap[2], before.m_pinMap[2]);
    EXPECT_EQ(parallel.m_defaultDestination, before.m_defaultDestination);
    EXPECT_EQ(tallies.m_localPanel.keyValue[0], 3);
    EXPECT_EQ(tallies.m_localPanel.keyValue[16], 2); // the default row, one-based
}

} // namespace
