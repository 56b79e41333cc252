/*
 * Checks UserStatusTable, which keeps one entry per destination filled from INF replies (sources,
 * users and extra values per level), rebuilds lookup tables by source and by destination, and
 * builds route requests. Two tests run a SimPeer controller over CScInterface. They check the
 * query lines sent, that silence ends a read, and that only the asked destination's reply counts
 * as its answer.
 */
#include "controller/UserStatusTable.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace links;

TEST(UserStatusTest, InfLinesFillEntriesAndBuildRouteTables)
{
    // The table holds 20 destinations; wire numbers are one-based, so destination 12 fills
    // Entry(11).
    UserStatusTable status(20);
    // Level A of destination 12: source word 0x1005 (source 5, tag 1) by user 0x21; level B the same route.
    EXPECT_TRUE(status.ParseReply(".$INF,S,12,0,4101,4101,0,0,0,0,0\r").inf);
    // A reply starting with & is read too; user fields are hex, so FF and empty fields give 255
    // and 21 gives 0x21.
    EXPECT_TRUE(status.ParseReply("&INF,U,12,FF,21,21,,,,,\r").inf);
    EXPECT_TRUE(status.ParseReply(".$INF,L,12,1,2,3,4,5,6,7,8\r").inf);
    EXPECT_EQ(status.Entry(11).users[0], 255);
    EXPECT_EQ(status.Entry(11).users[1], 0x21);
    EXPECT_EQ(status.Entry(11).users[3], 255);
    EXPECT_EQ(status.Entry(11).extra[7], 8u);
    // Levels of a destination that share a source are merged: word 4101 is 0x1005, source 5 with
    // tag 1, so BySource(4) gets one pack with level bits 1 and 2 (0x6, letters AB) and tag bit 1.
    status.RebuildTables();
    ASSERT_EQ(status.BySource(4).size(), 1u);
    const CPack& pack = status.BySource(4)[0];
    EXPECT_EQ(pack.destination, 11);
    EXPECT_EQ(pack.user, 0x21);
    EXPECT_EQ(pack.levelMask, 0x6u);
    EXPECT_EQ(pack.tagMask, 1u);
    EXPECT_EQ(LevelLetters(pack.levelMask), "AB");
    ASSERT_EQ(status.ByDestination(11).size(), 1u);
    EXPECT_EQ(status.ByDestination(11)[0].source, 4);

    // Destination numbers the table has no room for are ignored.
    EXPECT_FALSE(status.ParseReply(".$INF,S,1729,1,1,1,1,1,1,1,1\r").inf);
    EXPECT_FALSE(status.ParseReply(".$INF,S,0,1\r").inf);
    EXPECT_FALSE(status.ParseReply(".$INF,S,99999999999,1\r").inf);
}

TEST(UserStatusTest, NoticesAndRequests)
{
    UserStatusTable status(20);
    // A change notice reports the destination it names; .BA5 is not one, so it reports 0.
    EXPECT_EQ(status.ParseReply(".UVAB7,3\r").changedDestination, 7);
    EXPECT_EQ(status.ParseReply("UC12,1\r").changedDestination, 12);
    EXPECT_EQ(status.ParseReply(".BA5\r").changedDestination, 0);

    // Set To Source: one request per distinct destination, levels merged.
    std::vector<CPack> routes{{4, 2, 1, 0x1, 0}, {4, 2, 2, 0x2, 0}, {4, 6, 1, 0x4, 0}};
    // Destination 2 on level bits 0 and 1 merges into "VA3,9", with destination and source written
    // one-based (2 to 3, 8 to 9); destination 6 on bit 2 gives "B7,9".
    const auto set = UserStatusTable::SetToSource(routes, 8);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(FormatRequest(set[0]), "VA3,9");
    EXPECT_EQ(FormatRequest(set[1]), "B7,9");

    // Copy From Dest.: the chosen destination's source on each level, where it has one.
    status.ParseReply(".$INF,S,10,11,0,12,0,0,0,0,0\r");
    // Wire destination 10 (index 9) has source 11 on level 0, none on level 1 and 12 on level 2,
    // so destination 2 gets only a V request and destination 6 gets B with 12.
    const auto copied = status.CopyFromDestination(routes, 9);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(FormatRequest(copied[0]), "V3,11");
    EXPECT_EQ(FormatRequest(copied[1]), "B7,12");
}

TEST(UserStatusTest, ReadsDestinationsFromController)
{
    sim::SimPeer peer(sim::Role::Controller);
    // Answers S, U and L queries for any destination but 3, whose silence makes ReadDestination
    // return false.
    peer.SetHandler(".$INF,", [](const std::string& line, sim::SimState&) {
        const char kind = line[6];
        const std::string destination = line.substr(8, line.size() - 9);
        if (destination == "3") return sim::Replies{}; // silence ends the read
        if (kind == 'S') return sim::Replies{".$INF,S," + destination + ",2,0,0,0,0,0,0,0\r"};
        if (kind == 'U') return sim::Replies{".$INF,U," + destination + ",A,,,,,,,\r"};
        return sim::Replies{".$INF,L," + destination + ",0,0,0,0,0,0,0,0\r"};
    });
    ASSERT_TRUE(peer.Listen());
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", peer.Port()));
    // Lines sent while connecting are dropped, so the checks below see only queries and requests.
    peer.ClearLines();

    UserStatusTable status(5);
    EXPECT_TRUE(status.ReadDestination(link, 1));
    EXPECT_TRUE(status.ReadDestination(link, 2));
    EXPECT_FALSE(status.ReadDestination(link, 3));
    EXPECT_EQ(status.Entry(1).sources[0], 2u);
    EXPECT_EQ(status.Entry(1).users[0], 0x0A);

    // Each request goes out as a .$UCPY line, and Requery asks again for destination 4's users.
    UserStatusTable::SendRequests(link, {{9, 3, 0x3}});
    UserStatusTable::Requery(link, 4);
    ASSERT_TRUE(peer.WaitForLines(10, 5000));
    const auto lines = peer.Lines();
    // A destination is queried S, U, then L, so the third line is the L query for destination 1.
    EXPECT_EQ(lines[0], ".$INF,S,1\r");
    EXPECT_EQ(lines[2], ".$INF,L,1\r");
    EXPECT_EQ(peer.CountLines(".$UCPY,VA3,9\r"), 1);
    EXPECT_EQ(peer.CountLines(".$INF,U,4\r"), 1);
}

TEST(UserStatusTest, OnlyTheAskedDestinationAnswersAQuery)
{
    // A controller that answers destination 4 with destination 14's line: that line is kept for 14, but 4 has
    // no answer.
    sim::SimPeer peer(sim::Role::Controller);
    peer.SetHandler(".$INF,", [](const std::string& line, sim::SimState&) {
        const std::string kind = line.substr(6, 1);
        std::string destination = line.substr(8, line.size() - 9);
        if (destination == "4") destination = "14";
        return sim::Replies{".$INF," + kind + "," + destination + ",7,0,0,0,0,0,0,0\r"};
    });
    ASSERT_TRUE(peer.Listen());
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", peer.Port()));
    UserStatusTable status(20);
    EXPECT_TRUE(status.ReadDestination(link, 1));
    // The reply for 14 is stored in Entry(13), but it does not count as the answer for 4, whose
    // entry stays 0.
    EXPECT_FALSE(status.ReadDestination(link, 4));
    EXPECT_EQ(status.Entry(13).sources[0], 7u);
    EXPECT_EQ(status.Entry(3).sources[0], 0u);

    // A reply answers a query only if both the kind letter and the whole destination number match,
    // so 123 does not answer 12.
    EXPECT_TRUE(UserStatusTable::AnswersQuery(".$INF,U,12,FF\r", 'U', 12));
    EXPECT_FALSE(UserStatusTable::AnswersQuery(".$INF,U,123,FF\r", 'U', 12));
    EXPECT_FALSE(UserStatusTable::AnswersQuery(".$INF,S,12,FF\r", 'U', 12));
}
