#include "frames/InterfaceReferences.h"
#include "frames/InterfaceSalvoReferences.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace model;

namespace {

// A change of the source table counts and drops only what names sources: a parallel interface's source keys (not
// its destination keys or default destinations), a tally router's "Reverse" output tallies (not its input
// tallies) and a serial panel interface's joystick sources (not a Tremmet status display's windows, which name
// destinations). Keeping their numbers, the entries past the new table take the default row; the others stay.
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
    auto status = std::make_unique<CPanel>();
    status->model = "Tremmet";
    status->address = 0x22;
    status->keyType[0] = 1; // window 1 on a destination
    status->keyType[1] = 2;
    CPanel& tremmet = *status;
    doc.AddSpecialInterface(std::move(status));
    auto serial = std::make_unique<CPanel>();
    serial->model = "QuillanA";
    serial->name = "QUIL";
    serial->joystickMode = 1; // "Momentary": it routes its sources
    serial->joystickSources = {2, 1, 0, 0, 0, 0, 0, 0};
    CPanel& quillan = *serial;
    doc.AddSpecialInterface(std::move(serial));

    TableChange change;
    change.to = {0, -1, -1}; // S1 stays, S2 takes another name, S3 goes
    change.newCount = 2;
    const ReferenceHolders counted = frames::InterfaceReferences(doc, change, false, false);
    ASSERT_EQ(counted.size(), 3u);
    EXPECT_EQ(counted[0].subject, "Parallel interface HARN-1");
    EXPECT_EQ((std::array<int, 3>{counted[0].held, counted[0].lost, counted[0].changed}),
              (std::array<int, 3>{2, 1, 1}));
    EXPECT_EQ(counted[1].subject, "Tally router at address 21");
    EXPECT_EQ((std::array<int, 3>{counted[1].held, counted[1].lost, counted[1].changed}),
              (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(counted[2].subject, "Serial panel interface QUIL");
    EXPECT_EQ((std::array<int, 3>{counted[2].held, counted[2].lost, counted[2].changed}),
              (std::array<int, 3>{8, 1, 1}));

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
    EXPECT_EQ(quillan.joystickSources, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tremmet.keyType[0], 1);
    EXPECT_EQ(tremmet.keyType[1], 2);

    // The Tremmet's twelve windows are asked about when the destinations change, under the name of its kind; one past
    // the new table takes the default row, as every window shows a destination.
    change.sources = false;
    change.to = {0, -1, 1};
    change.newCount = 2;
    change.defaultNumber = 0;
    const ReferenceHolders windows = frames::InterfaceReferences(doc, change, false, false);
    const auto display = std::find_if(windows.begin(), windows.end(), [](const ReferenceHolder& h) {
        return h.subject == "Status display at address 22";
    });
    ASSERT_NE(display, windows.end());
    const std::string question = ReferenceQuestion({*display}, "goes back");
    EXPECT_NE(question.find("\n  Status display at address 22: 1 display window takes the first remaining destination; "
                            "1 display window now names another destination (of 12)\n"),
              std::string::npos)
        << question;
    frames::InterfaceReferences(doc, change, false, true);
    EXPECT_EQ(tremmet.keyType[0], 1);
    EXPECT_EQ(tremmet.keyType[1], 0);
}

// A Cossel expander's panels hold their keys as sources plus one (0 "Not Used") and each panel's destination. With
// the panels' renumbering they follow their rows; keeping their numbers, what would lie past the table is dropped.
// Either way a dropped key is "Not Used" and a dropped panel destination takes the default row, as the question
// says.
TEST(InterfaceReferences, ExpanderKeysAndPanelDestinationsFollowOrAreDropped)
{
    struct Case
    {
        bool sources, follow;
        const char* line;
        std::array<int, 3> after; // keys 1 to 3 of panel 1, or the destinations of panels 1 to 3
    };
    const Case cases[] = {
        {true, true, "  Expander EXP-1 loses 1 key (of 3)\n", {2, 3, 0}},
        {true, false, "  Expander EXP-1 loses 1 key; 2 keys now name other sources (of 3)\n", {3, 0, 1}},
        {false,
         true,
         "  Expander EXP-1: 1 panel destination takes the first remaining destination (of 3)\n",
         {1, 2, 0}},
        {false,
         false,
         "  Expander EXP-1: 1 panel destination takes the first remaining destination; 2 panel destinations now name "
         "other destinations (of 3)\n",
         {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + (c.follow ? ", follow" : ""));
        CDaventorDoc doc;
        auto expander = std::make_unique<CFrame>();
        expander->m_partNumber = "Cossel";
        expander->m_name = "EXP-1";
        CPanel& panels = expander->m_localPanel;
        panels.keyValue[0] = 3;                                 // S3
        panels.keyValue[1] = 4;                                 // S4, past the end once a row goes
        panels.keyValue[2] = 1;                                 // S1, the row that goes
        panels.keyValue[40] = 0;                                // panel 2's first key: "Not Used"
        panels.subpanelDestination = {2, 3, 0, -1, 0, 0, 0, 0}; // panel 4 without one
        const CPanel before = panels;
        doc.AddSpecialInterface(std::move(expander));

        TableChange change;
        change.sources = c.sources;
        change.to = {-1, 0, 1, 2}; // the first row goes
        change.newCount = 3;
        const ReferenceHolders counted = frames::InterfaceReferences(doc, change, c.follow, false);
        const std::string question = ReferenceQuestion(counted, "goes back");
        EXPECT_NE(question.find("\n" + std::string(c.line)), std::string::npos) << question;

        frames::InterfaceReferences(doc, change, c.follow, true);
        const std::array<int, 3> after =
            c.sources ? std::array<int, 3>{panels.keyValue[0], panels.keyValue[1], panels.keyValue[2]}
                      : std::array<int, 3>{panels.subpanelDestination[0], panels.subpanelDestination[1],
                                           panels.subpanelDestination[2]};
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(panels.keyValue[40], 0);
        EXPECT_EQ(panels.subpanelDestination[3], -1);
        // The other table's references stay.
        if (c.sources)
            EXPECT_EQ(panels.subpanelDestination, before.subpanelDestination);
        else
            EXPECT_EQ(panels.keyValue, before.keyValue);
    }
}

// A number past the old table that the grown table would reach moves past its new end by the rows the table gained,
// with the interfaces' renumbering (Yes) or keeping their numbers (No), and is not counted: on 7 destinations a
// parallel interface key holding 7 ("-0-") holds 8 once a destination is inserted above the first, while the key on
// the last destination follows it (Yes) or keeps its number (No). None values (-1, and 65535 as a file gives it back)
// stay as they are; so do a tally router's, an expander's and a status display's numbers past the table, moved alike.
TEST(InterfaceReferences, NumbersPastTheTableNameNoRowWhenTheTableGrows)
{
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "Yes" : "No");
        CDaventorDoc doc;
        for (int i = 0; i < 7; ++i)
            doc.AddDestination()->m_name = std::string(1, static_cast<char>('T' + i)); // T .. Z
        auto port = std::make_unique<CParallelPort>();
        port->m_name = "HARN-1";
        port->m_portKeyType.fill(12);
        port->m_portKeyType[0] = 1; // "16 Destinations"
        for (auto& pins : port->m_pinMap)
            pins.fill(-1);
        port->m_pinMap[0][0] = 6; // Z
        port->m_pinMap[0][1] = 7; // "-0-"
        port->m_pinMap[0][3] = 0xFFFF;
        port->m_defaultDestination.fill(-1);
        port->m_defaultDestination[0] = 7;
        CParallelPort& parallel = *port;
        doc.AddSpecialInterface(std::move(port));
        auto router = std::make_unique<CFrame>();
        router->m_partNumber = "Galdren";
        router->m_localPanel.keyValue.assign(96, 0);
        router->m_localPanel.keyValue[0] = 8; // an input tally past the table (row + 1)
        CFrame& tallies = *router;
        doc.AddSpecialInterface(std::move(router));
        auto expander = std::make_unique<CFrame>();
        expander->m_partNumber = "Cossel";
        expander->m_localPanel.subpanelDestination = {7, -1, 9, -1, -1, -1, -1, -1};
        CFrame& cossel = *expander;
        doc.AddSpecialInterface(std::move(expander));
        auto status = std::make_unique<CPanel>();
        status->model = "Tremmet";
        for (int w = 0; w < 12; ++w)
            status->keyType[static_cast<size_t>(w)] = 7; // its windows past the table
        status->previewBus = 8;                          // row + 1
        status->destinationScrollMin = 7;
        status->destinationScrollMax = 7;
        CPanel& tremmet = *status;
        doc.AddSpecialInterface(std::move(status));

        TableChange change;
        change.sources = false;
        change.to = {1, 2, 3, 4, 5, 6, 7};
        change.newCount = 8;
        const ReferenceHolders counted = frames::InterfaceReferences(doc, change, follow, false);
        if (follow) {
            EXPECT_TRUE(counted.empty()) << ReferenceQuestion(counted, "goes back");
        } else {
            ASSERT_EQ(counted.size(), 1u) << ReferenceQuestion(counted, "goes back");
            EXPECT_EQ((std::array<int, 3>{counted[0].held, counted[0].lost, counted[0].changed}),
                      (std::array<int, 3>{1, 0, 1}));
        }
        frames::InterfaceReferences(doc, change, follow, true);
        EXPECT_EQ(parallel.m_pinMap[0][0], follow ? 7 : 6);
        EXPECT_EQ(parallel.m_pinMap[0][1], 8);
        EXPECT_EQ(parallel.m_pinMap[0][2], -1);
        EXPECT_EQ(parallel.m_pinMap[0][3], 0xFFFF);
        EXPECT_EQ(parallel.m_defaultDestination[0], 8);
        EXPECT_EQ(parallel.m_defaultDestination[1], -1);
        EXPECT_EQ(tallies.m_localPanel.keyValue[0], 9);
        EXPECT_EQ(tallies.m_localPanel.keyValue[1], 0);
        EXPECT_EQ(cossel.m_localPanel.subpanelDestination[0], 8);
        EXPECT_EQ(cossel.m_localPanel.subpanelDestination[1], -1);
        EXPECT_EQ(cossel.m_localPanel.subpanelDestination[2], 9); // out of reach
        EXPECT_EQ(tremmet.keyType[0], 8);
        EXPECT_EQ(tremmet.previewBus, 9);
        EXPECT_EQ(std::make_pair(tremmet.destinationScrollMin, tremmet.destinationScrollMax), std::make_pair(8, 8));
    }
}

// The "16 Salvos" keys name salvos by their place in the list: a key past the list that a grown list would reach
// moves past its new end; none values stay, and nothing of it is counted.
TEST(InterfaceReferences, SalvoKeysPastTheListNameNoSalvoWhenTheListGrows)
{
    CDaventorDoc doc;
    auto port = std::make_unique<CParallelPort>();
    port->m_portKeyType[0] = 19; // "16 Salvos"
    port->m_pinMap[0].fill(-1);
    port->m_pinMap[0][0] = 12; // past a list of 10
    port->m_pinMap[0][1] = 3;
    port->m_pinMap[0][2] = 0xFFFF;
    CParallelPort& parallel = *port;
    doc.AddSpecialInterface(std::move(port));
    TableChange change;
    change.to = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    change.newCount = 15;
    EXPECT_TRUE(frames::InterfaceSalvoReferences(doc, change, false, false).empty());
    frames::InterfaceSalvoReferences(doc, change, false, true);
    EXPECT_EQ(parallel.m_pinMap[0][0], 17);
    EXPECT_EQ(parallel.m_pinMap[0][1], 3);
    EXPECT_EQ(parallel.m_pinMap[0][2], 0xFFFF);
    EXPECT_EQ(parallel.m_pinMap[0][3], -1);
}

} // namespace
