/*
 * Tests the diagnostics items, the building of their tree from a document, and the polling of that
 * tree over a link. The item tests fill m_replies and m_logReplies by hand, call UpdateStatus, and
 * read back m_status, m_image and the cells from Rows(). The tree tests add frames to a
 * CDaventorDoc through TreeFixture and inspect the CInfo tree that BuildTree puts in a DiagTree.
 * The poll tests add a SimPeer on loopback and point the built Ethernet frame at it. Each answers
 * ".$IC" and ".#01" before polling, then checks which lines reach the peer and which replies are
 * kept.
 */
#include "status/Diagnostics.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "sim/SimPeer.h"
#include "status/DiagnosticsTree.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status::diag;

namespace {

// Returns a copy of one table row. at() throws on a row past the end, so a wrong row count fails
// the test instead of reading out of bounds.
std::vector<std::string> Cells(const CInfo& item, size_t row)
{
    return item.Rows().at(row);
}

// Builds an item with its row count already set, ready to hand to AddChild, which takes ownership.
std::unique_ptr<CInfo> Item(NodeKind kind, int rows)
{
    auto item = std::make_unique<CInfo>(kind);
    item->SetRows(rows);
    return item;
}

} // namespace

TEST(DiagnosticsItems, EveryKindIsConsistentWithItsColumnsAndWords)
{
    const auto& kinds = NodeKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const NodeKindInfo& k = kinds[i];
        SCOPED_TRACE(k.header);
        // Walks the whole kind table; the index check catches an entry out of order, because the
        // loop builds each item from the kind stored in its entry.
        ASSERT_EQ(static_cast<size_t>(k.kind), i); // the table is indexed by kind

        CInfo item(k.kind);
        // The column count is the number of commas in the header plus one, and it bounds the width
        // and row-size checks below.
        const size_t columns = static_cast<size_t>(std::count(item.m_header.begin(), item.m_header.end(), ',')) + 1;
        for (size_t c = 0; c < columns; ++c)
            EXPECT_GT(item.m_widths[c], 0) << "column " << c;
        for (unsigned q = 0; q < item.m_queryCount; ++q)
            EXPECT_GT(item.m_queries[q].size(), 1u) << "query " << q;
        for (unsigned q = 0; q < item.m_logQueryCount; ++q)
            EXPECT_GT(item.m_logQueries[q].size(), 1u) << "log query " << q;
        EXPECT_FALSE(item.m_help.empty());
        EXPECT_EQ(item.m_help.find("%s"), std::string::npos);

        // Unanswered: every value shows "-", and only the value displays have no status of their own.
        item.UpdateStatus();
        const bool aggregate = k.behaviour == Behaviour::Aggregate;
        // Relies on the Behaviour ordering: every value from InputSignals upward is a display
        // without a status of its own, so it stays kStatusNone when unanswered.
        const bool valueDisplay = k.behaviour >= Behaviour::InputSignals;
        if (!aggregate) {
            EXPECT_EQ(item.m_status, valueDisplay ? kStatusNone : kStatusUnavailable);
        }
        for (const Row& row : item.Rows()) {
            EXPECT_EQ(row.size(), columns);
            EXPECT_EQ(row.back(), "-");
        }

        // The demo never shows an item as unavailable.
        CInfo demo(k.kind);
        demo.m_demo = 1;
        demo.UpdateStatus();
        EXPECT_NE(demo.m_status, kStatusUnavailable);
    }
}

TEST(DiagnosticsItems, VoltsRailNotFittedIsNotAFault)
{
    CInfo volts(NodeKind::Volts5Rails);
    volts.SetRows(1);
    // The third reading is 255, which marks a rail as not fitted. It shows "-" in both its value
    // and its verdict cells, and leaves the status OK.
    volts.m_replies[0] = "3.80,3.50,255,12.0,12.0";
    volts.UpdateStatus();
    EXPECT_EQ(volts.m_status, kStatusOk);
    EXPECT_EQ(volts.m_image, kImageVolts);
    EXPECT_EQ(Cells(volts, 0), (Row{"1", " 3.8", "OK", " 3.5", "OK", "-", "-", "  12", "OK", "  12", "OK"}));

    // With 3.96 on the first rail, cell 2 reads HIGH and m_failed[0] is set, while 3.80 passed.
    // The 65535 on the third rail does not stop the error from showing.
    volts.m_replies[0] = "3.96,3.50,65535,12.0,12.0";
    volts.UpdateStatus();
    EXPECT_EQ(volts.m_status, kStatusErrors);
    EXPECT_EQ(Cells(volts, 0)[2], "HIGH");
    EXPECT_EQ(volts.m_failed[0], 1);
}

TEST(DiagnosticsItems, SlowFanKeepsItsSpeed)
{
    CInfo fans(NodeKind::FinFans);
    fans.SetRows(2);
    fans.m_replies[0] = "1500";
    fans.m_replies[1] = "20000"; // out of range: no data
    // A log reply is written into m_log under a "Fan Log:" heading as the row number followed by
    // right-aligned, tab-separated values.
    fans.m_logReplies[0] = "1400,3";
    fans.UpdateStatus();
    EXPECT_EQ(fans.m_status, kStatusErrors);
    EXPECT_EQ(Cells(fans, 0), (Row{"1", "1500", "LOW"}));
    EXPECT_EQ(Cells(fans, 1), (Row{"2", "-", "-"}));
    // An item with errors takes the image one past its base image.
    EXPECT_EQ(fans.m_image, kImageFans + 1);
    EXPECT_NE(fans.m_log.find("Fan Log:"), std::string::npos);
    EXPECT_NE(fans.m_log.find("1\t   1400\t      3\t\r\n"), std::string::npos);
}

TEST(DiagnosticsItems, MeasuredErrorIsNotHiddenByALaterMissingRow)
{
    CInfo temps(NodeKind::OutputFinTemps);
    temps.SetRows(4);
    // Clears every reply so that rows 3 and 4 hold empty strings, the same as a row that was never
    // answered.
    temps.m_replies = {};
    temps.m_replies[0] = "30";
    temps.m_replies[1] = "61"; // over 60
    temps.UpdateStatus();      // rows 3 and 4 never answered
    EXPECT_EQ(temps.m_status, kStatusErrors);
    EXPECT_EQ(Cells(temps, 1), (Row{"2", "  61", "HIGH"}));
    EXPECT_EQ(Cells(temps, 2), (Row{"3", "-", "-"}));

    temps.m_replies[1] = "40";
    temps.UpdateStatus();
    // Once no row fails, the unanswered rows make the item unavailable, and its image moves three
    // past the base image.
    EXPECT_EQ(temps.m_status, kStatusUnavailable);
    EXPECT_EQ(temps.m_image, kImageTemps + 3);
}

TEST(DiagnosticsItems, CardGroupReplies)
{
    struct Case
    {
        const char* reply;
        const char* text;
        int status;
    };
    const Case cases[] = {
        {"OK", "OK", kStatusOk},          {"OK,5", "FAULTS XPT1 XPT3 ", kStatusErrors},
        {"OK,0", "OK", kStatusOk}, // a card with no faulty crosspoint is healthy
        {"BAD CARD", "-", kStatusErrors}, {"", "-", kStatusUnavailable},
    };
    for (const Case& c : cases) {
        CInfo xpts(NodeKind::Xpts);
        xpts.SetRows(1);
        xpts.m_replies[0] = c.reply;
        xpts.UpdateStatus();
        EXPECT_EQ(Cells(xpts, 0), (Row{"1", c.text})) << c.reply;
        EXPECT_EQ(xpts.m_status, c.status) << c.reply;
    }
}

TEST(DiagnosticsItems, ChildFailureMarksOnlyItsOwnCardRow)
{
    CInfo fins(NodeKind::InputFins);
    fins.SetRows(2);
    fins.m_replies[0] = fins.m_replies[1] = "OK";
    CInfo* temps = fins.AddChild(Item(NodeKind::FinTemps, 2), "Temps", 33);
    temps->m_replies[0] = "30,30";
    // The 70 in the second row's reply fails that card's temperatures, so only fins row 2 reads
    // FAILED.
    temps->m_replies[1] = "30,70";
    CInfo* signals = fins.AddChild(Item(NodeKind::InputCarrier, 4), "Signals", 35);
    signals->m_failed.fill(1); // value displays never count
    fins.UpdateStatus();
    EXPECT_EQ(fins.m_status, kStatusErrors);
    EXPECT_EQ(Cells(fins, 0), (Row{"1", "OK"}));
    EXPECT_EQ(Cells(fins, 1), (Row{"2", "FAILED"}));
}

TEST(DiagnosticsItems, AggregatesLetErrorsWinOverUnavailable)
{
    // Builds Router, Frame and ControlCards by hand with the images 13 and 33 passed to AddChild.
    // This shows how an error deep in one branch reaches the top while a sibling branch is
    // unavailable.
    auto router = std::make_unique<CInfo>(NodeKind::Router);
    CInfo* a = router->AddChild(std::make_unique<CInfo>(NodeKind::Frame), "A", 13);
    CInfo* b = router->AddChild(std::make_unique<CInfo>(NodeKind::Frame), "B", 13);
    auto* ctrlA = a->AddChild(Item(NodeKind::ControlCards, 1), "Ctrl Cards", 33);
    auto* ctrlB = b->AddChild(Item(NodeKind::ControlCards, 1), "Ctrl Cards", 33);
    a->m_replies[0] = "A";
    b->m_replies[0] = ""; // frame B never acknowledged its poll
    ctrlB->m_replies[0] = "OK";

    ctrlA->m_replies[0] = "FAULT";
    // Frame A reports an error through its control card. Frame B is unavailable, yet the router's
    // status is still Errors.
    router->UpdateStatus();
    EXPECT_EQ(b->m_status, kStatusUnavailable);
    EXPECT_EQ(b->m_image, 13);
    EXPECT_EQ(router->m_status, kStatusErrors);
    EXPECT_EQ(router->Rows(), (std::vector<Row>{{"A", "ERRORS"}, {"B", "ERRORS"}}));

    ctrlA->m_replies[0] = "OK";
    // With A healthy, the unavailable frame B decides the router's status, and the router's image
    // becomes 3.
    router->UpdateStatus();
    EXPECT_EQ(a->m_status, kStatusOk);
    EXPECT_EQ(router->m_status, kStatusUnavailable);
    EXPECT_EQ(router->m_image, 3);
}

TEST(DiagnosticsItems, SignalDisplays)
{
    CInfo carrier(NodeKind::InputCarrier);
    carrier.SetRows(2);
    // The third value is 255, which shows as "-". The other values are shown as they arrive, and
    // each row covers 16 signals, so row 1 is "1->16" and row 2 is "17->32".
    carrier.m_replies[0] = "1,0,255,1,1,1,1,1,1,1,1,1,1,1,1,1";
    carrier.UpdateStatus();
    EXPECT_EQ(carrier.m_status, kStatusNone);
    Row expected{"1->16", "1", "0", "-"};
    expected.insert(expected.end(), 13, "1");
    EXPECT_EQ(Cells(carrier, 0), expected);
    EXPECT_EQ(Cells(carrier, 1)[0], "17->32");
    EXPECT_EQ(Cells(carrier, 1)[1], "-");
    EXPECT_EQ(carrier.HelpText(), carrier.m_help);

    CInfo refs(NodeKind::RefStandards);
    // Each reply is a standard code followed by a lock value. The test shows 255 as "No Lock", 0
    // as "625", and code 12 as an unknown standard.
    refs.m_replies[0] = "3,255";
    refs.m_replies[1] = "12,0";
    refs.UpdateStatus();
    EXPECT_EQ(Cells(refs, 0), (Row{"1", "1080p", "No Lock"}));
    EXPECT_EQ(Cells(refs, 1), (Row{"2", "Unknown", "625"}));
    EXPECT_EQ(refs.m_image, kImageSignal);

    CInfo spts(NodeKind::Spts);
    spts.m_replies[0] = "4,210";
    // The second value is shown divided by 100 with two decimals, so 105 reads "1.05". An
    // unrecognised code shows UNKNOWN plus its number, and 255 shows "-".
    spts.m_replies[1] = "19,105";
    spts.m_replies[2] = "7,255";
    spts.UpdateStatus();
    EXPECT_EQ(Cells(spts, 0), (Row{"1", "HD Reference (Gostrin)", "2.10"}));
    EXPECT_EQ(Cells(spts, 1), (Row{"2", "UNKNOWN", "1.05"})); // never "1.5"
    EXPECT_EQ(Cells(spts, 2), (Row{"3", "UNKNOWN7", "-"}));
    EXPECT_EQ(Cells(spts, 3), (Row{"4", "-", "-"}));

    CInfo standards(NodeKind::XptStandards);
    standards.SetRows(1);
    // In this row 65534 shows "?", 65533 shows "NS" and 65535 shows "-". Only the first five cells
    // are compared.
    standards.m_replies[0] = "270,65534,65533,65535";
    standards.UpdateStatus();
    const Row row = Cells(standards, 0);
    EXPECT_EQ(Row(row.begin(), row.begin() + 5), (Row{"1->16", "270", "?", "NS", "-"}));
}

TEST(DiagnosticsItems, EdhCountsGrowthSinceOpenAndDoubleClickRestarts)
{
    CInfo mon(NodeKind::MonitorStandards);
    auto edh = [&](const char* reply) {
        mon.m_replies[0] = reply;
        mon.UpdateStatus();
        return Cells(mon, 0)[2];
    };
    // The first reply sets the baseline error count to 40. A later 45 is growth since the window
    // opened, so the verdict stays FAIL even when the count stops rising.
    EXPECT_EQ(edh("270,40"), "OK");
    EXPECT_EQ(edh("270,45"), "FAIL");
    EXPECT_EQ(edh("270,45"), "FAIL");
    // A double-click takes the latest count, 45, as the new baseline. The cell reads OK at once,
    // and only a rise to 46 fails it again.
    mon.OnListDoubleClick();
    EXPECT_EQ(Cells(mon, 0)[2], "OK");
    EXPECT_EQ(edh("270,45"), "OK");
    EXPECT_EQ(edh("270,46"), "FAIL");
    // An unusable standard code of 65533 blanks the EDH verdict to "-".
    EXPECT_EQ(edh("65533,46"), "-");
}

// ------------------------------------------------------------------------------------------------------------
// Tree building

namespace {

struct TreeFixture : ::testing::Test
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;

    // Creates a frame with a single division of the given size. Each option line is stored with a
    // trailing newline, and the count is advanced by one per option. The frame is owned by the
    // document, and the returned pointer is valid for as long as the document keeps it.
    CFrame* AddFrame(int type, int address, int inputs, int outputs, std::vector<std::string> options = {},
                     const std::string& part = "KESTRIN", const std::string& connection = "COM1")
    {
        auto frame = std::make_unique<CFrame>();
        frame->m_typeCode = type;
        frame->m_linkAddress = address;
        frame->m_partNumber = part;
        frame->m_connection = connection;
        frame->m_divisions[0].m_lastInput = inputs;
        frame->m_divisions[0].m_lastOutput = outputs;
        for (const std::string& o : options)
            frame->m_optionLines.lines[static_cast<size_t>(frame->m_optionLines.count++)] = o + "\n";
        doc.Frames().push_back(std::move(frame));
        return doc.Frames().back().get();
    }

    // Returns the first child with that label, or nullptr when there is none.
    static const CInfo* Child(const CInfo& parent, const std::string& label)
    {
        for (auto& c : parent.Children())
            if (c->m_label == label) return c.get();
        return nullptr;
    }
    static std::vector<std::string> Labels(const CInfo& parent)
    {
        std::vector<std::string> out;
        for (auto& c : parent.Children())
            out.push_back(c->m_label);
        return out;
    }
};

} // namespace

TEST_F(TreeFixture, OneKestrinFrame)
{
    AddFrame(38, 0x21, 128, 128);
    AddFrame(12, 0x22, 128, 128); // not a diagnostics frame
    DiagTree tree;
    // The frame of type 12 produces no router, so only the frame at 0x21 shows up. Its serial
    // connection string becomes the comms address.
    ASSERT_TRUE(BuildTree(doc, kAllFrames, tree));
    EXPECT_FALSE(tree.ethernet);
    EXPECT_EQ(tree.commsAddress, "COM1");
    ASSERT_EQ(Labels(*tree.root), (std::vector<std::string>{"Kestrin-SV Router (0x21)"}));
    const CInfo& router = *tree.root->Children()[0];
    ASSERT_EQ(Labels(router), (std::vector<std::string>{"Frame @ 0x21"}));
    const CInfo& frame = *router.Children()[0];
    EXPECT_EQ(Labels(frame),
              (std::vector<std::string>{"Ctrl Cards", "Fans", "Ip Fins", "Op Fins", "PSUs", "Xpts", "Reference"}));
    // 128 inputs give 4 fin rows and 8 signal rows: 32 inputs per fin row and 16 per signal row.
    EXPECT_EQ(Child(frame, "Ip Fins")->m_rows, 4u);
    EXPECT_EQ(Child(frame, "Op Fins")->m_rows, 4u);
    EXPECT_EQ(Child(*Child(frame, "Ip Fins"), "Signals")->m_rows, 8u);
    EXPECT_EQ(Child(*Child(frame, "Op Fins"), "Signals")->m_rows, 8u);
    EXPECT_EQ(Child(frame, "PSUs")->m_rows, 1u);
    // A frame polled over a serial port still carries port 5001.
    EXPECT_EQ(frame.m_port, 5001);
}

TEST_F(TreeFixture, LargeFrameSplitsIntoBlocksAndLaterFramesStay)
{
    AddFrame(38, 0x05, 320, 256);
    AddFrame(46, 0x30, 64, 64, {}, "VELTO");
    DiagTree tree;
    ASSERT_TRUE(BuildTree(doc, kAllFrames, tree));
    ASSERT_EQ(tree.root->Children().size(), 2u); // the frame after the split one is shown too
    const CInfo& router = *tree.root->Children()[0];
    // A frame of 320 inputs by 256 outputs is split into six blocks addressed from 0x10. Address
    // 0x13 is skipped, and each block becomes its own frame node.
    EXPECT_EQ(Labels(router), (std::vector<std::string>{"Frame @ 0x10", "Frame @ 0x11", "Frame @ 0x12", "Frame @ 0x14",
                                                        "Frame @ 0x15", "Frame @ 0x16"}));
    EXPECT_EQ(Child(*router.Children()[2], "Ip Fins")->m_rows, 2u); // 64 inputs in block 2
    EXPECT_EQ(router.Children()[2]->m_deviceAddress, 0x12);
    EXPECT_EQ(tree.root->Children()[1]->m_label, "Velto Router (0x30)");
    EXPECT_EQ(tree.root->Children()[1]->Children()[0]->m_port, 23);

    int in = 0, out = 0;
    // Block 6 of that frame holds 64 inputs and 128 outputs. Block 3 does not exist, so the call
    // returns false.
    EXPECT_TRUE(GetFrameBlockSize(6, 320, 256, false, in, out));
    EXPECT_EQ(in, 64);
    EXPECT_EQ(out, 128);
    EXPECT_FALSE(GetFrameBlockSize(3, 320, 256, false, in, out));
}

TEST_F(TreeFixture, ConverterAndHalfSizeFrames)
{
    // The part number selects the ADDA label and the list of audio fin children, and 66 inputs
    // give 2 fin rows.
    AddFrame(38, 0x01, 66, 64, {}, "KESTRIN ADDA 64");
    DiagTree tree;
    ASSERT_TRUE(BuildTree(doc, kAllFrames, tree));
    const CInfo& frame = *tree.root->Children()[0]->Children()[0];
    EXPECT_EQ(tree.root->Children()[0]->m_label, "Kestrin-ADDA Router (0x01)");
    const CInfo& fins = *Child(frame, "Ip Fins");
    EXPECT_EQ(fins.m_rows, 2u);
    EXPECT_EQ(Labels(fins),
              (std::vector<std::string>{"Temps", "Lock", "Rates", "Data Length", "Professional", "Linear PCM",
                                        "Validity Flag", "Invalid Count", "Parity Errors", "Unlock Count"}));
    // An unlock counter shows "000" before any reply.
    EXPECT_EQ(Child(fins, "Unlock Count")->Rows()[0][1], "000");

    // A frame of type 43 is laid out at half its declared size, 128 by 128.
    FrameLayout half = GetFrameLayout(*AddFrame(43, 0x02, 256, 256));
    EXPECT_EQ(half.inputs, 128);
    EXPECT_EQ(half.outputs, 128);
}

TEST_F(TreeFixture, SixteenUWithoutRedundantPsusAsksPsusOneAndThree)
{
    AddFrame(38, 0x01, 256, 256, {"Kestrin:16U=1"});
    DiagTree tree;
    ASSERT_TRUE(BuildTree(doc, kAllFrames, tree));
    const CInfo& psus = *Child(*tree.root->Children()[0]->Children()[0], "PSUs");
    EXPECT_EQ(psus.m_rows, 2u);
    // With the 16U option and no redundant supplies, the second PSU row asks supply 3, and so do
    // its Fans, fan-log and Volts queries.
    EXPECT_EQ(psus.m_queries[1], "$PI3");
    EXPECT_EQ(Child(psus, "Fans")->m_queries[1], "$PF3");
    EXPECT_EQ(Child(psus, "Fans")->m_logQueries[1], "$PFL3");
    EXPECT_EQ(Child(psus, "Volts")->m_queries[1], "$PV3");
}

TEST_F(TreeFixture, MixedMethodsAreRefused)
{
    AddFrame(38, 0x01, 64, 64, {}, "KESTRIN", "COM1");
    AddFrame(38, 0x02, 64, 64, {}, "KESTRIN", "COM2");
    DiagTree tree;
    // BuildTree still returns true when frames use different connections. It sets mixedMethods and
    // leaves the root empty so that nothing is polled.
    EXPECT_TRUE(BuildTree(doc, kAllFrames, tree));
    EXPECT_TRUE(tree.mixedMethods);
    EXPECT_TRUE(tree.root->Children().empty());

    doc.Frames().clear();
    AddFrame(38, 0x01, 64, 64, {"Kestrin:Ethernet Diagnostics=1"}, "KESTRIN", "10.0.0.1");
    AddFrame(38, 0x02, 64, 64, {"Kestrin:Ethernet Diagnostics=1"}, "KESTRIN", "10.0.0.1");
    // Reuses the same DiagTree. Two Ethernet frames at one IP address are also treated as mixed.
    EXPECT_TRUE(BuildTree(doc, kAllFrames, tree));
    EXPECT_TRUE(tree.mixedMethods);
}

TEST_F(TreeFixture, OneFrameKeepsItsOwnMethod)
{
    AddFrame(38, 0x01, 64, 64, {}, "KESTRIN", "COM1");
    AddFrame(38, 0x02, 64, 64, {"Kestrin:Ethernet Diagnostics=1"}, "KESTRIN", "10.0.0.8");
    DiagTree tree;
    // Asking for one address uses only that frame's connection, so the mix of methods in the
    // document does not matter here.
    ASSERT_TRUE(BuildTree(doc, 0x01, tree));
    EXPECT_FALSE(tree.ethernet); // a serial frame is polled on its serial port
    ASSERT_TRUE(BuildTree(doc, 0x02, tree));
    EXPECT_TRUE(tree.ethernet);
    const CInfo& frame = *tree.root->Children()[0]->Children()[0];
    EXPECT_EQ(frame.m_firstIp, "10.0.0.8");
    // The second IP address is the first one with its last number plus one.
    EXPECT_EQ(frame.m_secondIp, "10.0.0.9");
    EXPECT_NE(frame.m_link, nullptr);
    // Children share the frame's link, so one connection serves the whole frame subtree.
    EXPECT_EQ(frame.Children()[0]->m_link, frame.m_link);
}

TEST_F(TreeFixture, DemoTreeOnlyWhenAccepted)
{
    daventor_test::ScriptedPrompter prompts;
    // With no router defined, a prompt offers the demo tree. Answering No makes BuildTree fail.
    prompts.ExpectContaining("No Kestrin router is defined", fw::Answer::No);
    DiagTree tree;
    EXPECT_FALSE(BuildTree(doc, kAllFrames, tree));

    prompts.ExpectContaining("No Kestrin router is defined", fw::Answer::Yes);
    // After a Yes answer, the unknown address still yields the demo tree, marked noComms.
    ASSERT_TRUE(BuildTree(doc, 0x44, tree)); // no frame has that address
    EXPECT_TRUE(tree.noComms);
    const CInfo& router = *tree.root->Children()[0];
    EXPECT_EQ(router.m_label, "Kestrin-SV Demo Router (0x10)");
    const CInfo& frame = *router.Children()[0];
    EXPECT_EQ(frame.m_label, "Frame @ 0x00");
    EXPECT_NE(Child(frame, "Monitor"), nullptr);
    EXPECT_EQ(Child(frame, "Ctrl Cards")->m_rows, 2u);

    CInfoDoComms block;
    block.root = tree.root.get();
    // A single status pass over the demo tree uses its built-in replies and needs no link. The
    // frame reports errors from some child even though its control cards are healthy.
    UpdateStatusOnce(block);
    EXPECT_EQ(Child(frame, "Ctrl Cards")->m_status, kStatusOk);
    EXPECT_EQ(frame.m_status, kStatusErrors);
    const CInfo& temps = *Child(*Child(frame, "Xpts"), "Temps");
    EXPECT_EQ(temps.m_status, kStatusOk);
    EXPECT_NE(temps.m_log.find("Xpt Temperature Log:"), std::string::npos);
}

// ------------------------------------------------------------------------------------------------------------
// Polling over the link

namespace {

struct PollFixture : TreeFixture
{
    sim::SimPeer peer;
    DiagTree tree;
    CInfoDoComms block;

    CInfo* BuildEthernetFrame()
    {
        EXPECT_TRUE(peer.Listen());
        CFrame* f = AddFrame(38, 0x01, 64, 64, {"Kestrin:Ethernet Diagnostics=1"}, "KESTRIN", "127.0.0.1");
        (void)f;
        EXPECT_TRUE(BuildTree(doc, kAllFrames, tree));
        CInfo* frame = tree.root->Children()[0]->Children()[0].get();
        // Redirects the frame to the peer's port on loopback, because the tree gives it its
        // configured address and port.
        frame->m_port = peer.Port();
        frame->m_secondIp = "127.0.0.1";
        block.root = tree.root.get();
        return frame;
    }

    void Answer(const std::string& word, const std::string& values)
    {
        // Replies echo the query word followed by a comma and the values. For example,
        // Answer("$CIP", "OK") answers ".$CIP\r" with ".$CIP,OK\r".
        peer.SetReply("." + word + "\r", {"." + word + "," + values + "\r"});
    }
};

} // namespace

TEST_F(PollFixture, PollsFrameAndOnlyTheRowsInUse)
{
    CInfo* frame = BuildEthernetFrame();
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    peer.SetReply(".#01\r", {".A\r"});
    CInfo* ctrl = frame->Children()[0].get();
    // Two queries are defined but only one row is in use, so only the first query goes out and
    // ".$CIS" is never sent.
    ctrl->m_queryCount = 2;
    ctrl->SetRows(1);
    Answer("$CIP", "OK");

    ASSERT_TRUE(frame->Poll(block, false));
    ASSERT_TRUE(ctrl->Poll(block, false));
    EXPECT_EQ(frame->m_replies[0], "A");
    EXPECT_EQ(ctrl->m_replies[0], "OK");
    EXPECT_EQ(peer.CountLines(".$CIS"), 0);
    UpdateStatusOnce(block);
    EXPECT_EQ(ctrl->m_status, kStatusOk);
}

TEST_F(PollFixture, SilentFrameResetsItsSubtree)
{
    CInfo* frame = BuildEthernetFrame();
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    // ".E" means the frame refused its poll. Its own reply and every child's reply are cleared,
    // and the children are not queried.
    peer.SetReply(".#01\r", {".E\r"});
    CInfo* ctrl = frame->Children()[0].get();
    ctrl->m_replies[0] = "OK"; // from an earlier cycle

    ASSERT_TRUE(frame->Poll(block, true));
    EXPECT_EQ(frame->m_replies[0], "");
    EXPECT_EQ(ctrl->m_replies[0], "");
    EXPECT_EQ(peer.CountLines(".$CIP"), 0);
    UpdateStatusOnce(block);
    EXPECT_EQ(frame->m_status, kStatusUnavailable);
    EXPECT_EQ(frame->m_image, kImageFrame + 3);
}

TEST_F(PollFixture, TimeoutKeepsEarlierAndOlderReplies)
{
    CInfo* frame = BuildEthernetFrame();
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    peer.SetReply(".#01\r", {".A\r"});
    ASSERT_TRUE(frame->Poll(block, false));
    CInfo* fins = frame->Children()[2].get(); // "Ip Fins", 2 rows
    ASSERT_EQ(fins->m_label, "Ip Fins");
    fins->m_replies[1] = "OLD";
    Answer("$II1", "OK");
    // The unanswered second query still returns true. Row 1 takes the new reply and row 2 keeps
    // its old one, so a timeout does not blank earlier data.
    ASSERT_TRUE(fins->Poll(block, false)); // "$II2" gets no answer
    EXPECT_EQ(fins->m_replies[0], "OK");
    EXPECT_EQ(fins->m_replies[1], "OLD");
}

TEST_F(PollFixture, CounterResetIsSentOnceBeforeTheQueries)
{
    CInfo* frame = BuildEthernetFrame();
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    peer.SetReply(".#01\r", {".A\r"});
    ASSERT_TRUE(frame->Poll(block, false));
    CInfo unlock(NodeKind::InputUnlockCount);
    unlock.m_ethernet = 1;
    unlock.m_link = frame->m_link;
    unlock.SetRows(1);
    peer.SetReply(".$RSTUC\r", {".$RSTUC,\r"});
    Answer("$IU1A", "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // The double-click queues a counter reset. It goes out once on the next poll, ahead of the
    // query, and is not repeated on the poll after that.
    unlock.OnListDoubleClick();
    ASSERT_TRUE(unlock.Poll(block, false));
    ASSERT_TRUE(unlock.Poll(block, false));
    EXPECT_EQ(peer.CountLines(".$RSTUC"), 1);
    const auto lines = peer.Lines();
    const auto reset = std::find(lines.begin(), lines.end(), ".$RSTUC\r");
    const auto query = std::find(lines.begin(), lines.end(), ".$IU1A\r");
    EXPECT_LT(reset - lines.begin(), query - lines.begin());
}

TEST_F(PollFixture, WorkerStopsAndFinishes)
{
    BuildEthernetFrame();
    peer.SetReply(".$IC\r", {".$IC,1\r"});
    peer.SetReply(".#01\r", {".A\r"});
    std::atomic<int> finished{0};
    block.onFinished = [&] { ++finished; };
    std::thread worker([&] { MonitorThreadProc(block); });
    // Waits up to 10 s for three lines, which proves that the worker is polling. Setting stop then
    // ends the loop, and onFinished runs exactly once.
    ASSERT_TRUE(peer.WaitForLines(3, 10000));
    block.stop = true;
    worker.join();
    EXPECT_TRUE(block.finished);
    EXPECT_EQ(finished, 1);
}
