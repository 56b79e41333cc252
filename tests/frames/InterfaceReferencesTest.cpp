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

// An expander's keys hold sources one-based (0 "Not Used") and its four panels' default destinations are rows: they
// follow their records (Yes) or keep their numbers (No, a names import) and are counted either way. A lost key
// becomes "Not Used" or the default source, a lost destination the default row; the sub-panel words the expander does
// not have, and an expander port configuration, are no holders.
TEST(InterfaceReferences, ExpanderKeysAndDestinationsFollowOrKeepTheirNumbers)
{
    struct Case
    {
        bool sources, follow, clearDropped;
        std::array<int, 3> counts; // held, lost, changed
        std::array<int, 4> after;  // keys 0, 1 and 41, or the four destinations
    };
    // Row 0 of four goes; rows 1 to 3 become rows 0 to 2. The default row is 2.
    const Case cases[] = {
        {true, true, true, {3, 1, 0}, {1, 3, 0, 0}},  {true, true, false, {3, 1, 0}, {1, 3, 3, 0}},
        {true, false, true, {3, 1, 2}, {2, 0, 1, 0}}, {true, false, false, {3, 1, 2}, {2, 3, 1, 0}},
        {false, true, true, {4, 2, 0}, {0, 2, 2, 2}}, {false, false, true, {4, 1, 3}, {1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + (c.follow ? ", follow" : ", keep") +
                     (c.clearDropped ? ", cleared" : ", default"));
        CDaventorDoc doc;
        auto expander = std::make_unique<CFrame>();
        expander->m_partNumber = "Cossel";
        expander->m_name = "EXP-1";
        CPanel& panel = expander->m_localPanel;
        panel.keyValue[0] = 2;  // S2
        panel.keyValue[1] = 4;  // S4
        panel.keyValue[41] = 1; // S1, the second panel's second key
        panel.subpanelDestination = {1, 3, 0, 0, 5, 5, 5, 5};
        const CPanel before = panel;
        doc.AddSpecialInterface(std::move(expander));
        auto ports = std::make_unique<CFrame>();
        ports->m_partNumber = "Cosselor";
        ports->m_localPanel.keyValue[0] = 1;
        doc.AddSpecialInterface(std::move(ports));

        TableChange change;
        change.sources = c.sources;
        change.to = {-1, 0, 1, 2};
        change.newCount = 3;
        change.clearDropped = c.clearDropped;
        change.defaultNumber = 2;
        const ReferenceHolders counted = frames::InterfaceReferences(doc, change, c.follow, false);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].subject, "Expander EXP-1");
        ASSERT_EQ(counted[0].kinds.size(), 1u);
        EXPECT_STREQ(counted[0].kinds[0].unit, c.sources ? "source key" : "default destination");
        EXPECT_EQ((std::array<int, 3>{counted[0].held, counted[0].lost, counted[0].changed}), c.counts);
        EXPECT_EQ(panel.keyValue, before.keyValue);
        EXPECT_EQ(panel.subpanelDestination, before.subpanelDestination);

        frames::InterfaceReferences(doc, change, c.follow, true);
        if (c.sources) {
            EXPECT_EQ((std::array<int, 4>{panel.keyValue[0], panel.keyValue[1], panel.keyValue[41], panel.keyValue[2]}),
                      c.after);
            EXPECT_EQ(panel.subpanelDestination, before.subpanelDestination);
        } else {
            EXPECT_EQ((std::array<int, 4>{panel.subpanelDestination[0], panel.subpanelDestination[1],
                                          panel.subpanelDestination[2], panel.subpanelDestination[3]}),
                      c.after);
            EXPECT_EQ(panel.subpanelDestination[4], 5);
            EXPECT_EQ(panel.keyValue, before.keyValue);
        }
        // Made sound, nothing is left to count past the table.
        for (const ReferenceHolder& h : frames::InterfaceReferences(doc, change, false, false))
            EXPECT_EQ(h.lost, 0);
    }
}

} // namespace
