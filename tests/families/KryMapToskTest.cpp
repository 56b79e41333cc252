/*
 * Tests WriteKryRouterToskFromMapFile, which turns a frame's map file into a tree of Tosk objects;
 * each test checks the tree's text form. MapFrame gives a frame of type 48 in map mode 1, with
 * every slot of frame 0 set to mode 18 and one gateway option line. The tests cover writing the
 * default map after the user agrees, refusing it, and a hand-written map file with a Crolt block.
 */
#include <gtest/gtest.h>

#include "families/KryMapFile.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

const char* const kAskDefault = "Map file for the selected router mode is missing. Do you want to use default one?";

std::string Tree(const CToskObject& root)
{
    CToskTextBuffer buffer;
    // Writing starts at depth 0, and the expected strings below depend on one tab per nesting
    // level.
    root.Write(buffer, 0);
    return buffer.GetText();
}

CFrame MapFrame()
{
    CFrame frame;
    frame.m_typeCode = 48;
    frame.m_kryMapMode = 1;
    for (auto& card : frame.m_krySlots[0])
        card.m_mode = 18;
    frame.m_optionLines.count = 1;
    // The text after the address checks that only the address reaches cardGateway.
    frame.m_optionLines.lines[0] = "GatewayAddress=10.0.0.1 spare\n";
    return frame;
}

TEST(KryMapTosk, DefaultMapWrittenThenRead)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kAskDefault, fw::Answer::Yes);
    CFrame frame = MapFrame();
    CToskObject root;
    root.SetName("Configsettings()");
    // ASSERT stops the test on failure, since every check after it reads the tree.
    ASSERT_TRUE(WriteKryRouterToskFromMapFile(root, frame));
    // Loading the default map sets the frame's subframe count to 1.
    EXPECT_EQ(frame.m_krySubFrameCount, 1);
    const std::string text = Tree(root);
    // Shared redundancy marks the redundant path of a card whose partner is not a DD card.
    EXPECT_NE(text.find("obj DST(1) {\n\t\t\t\t\troute = \"1,130,1,1,\"\n"), std::string::npos);
    // The route carries the default map's values for destination 300: M 3, MF0 300 and RF0 12.
    EXPECT_NE(text.find("obj DST(300) {\n\t\t\t\t\troute = \"3,130,300,12,\"\n"), std::string::npos);
    EXPECT_NE(text.find("obj XptCard(3) {\n\t\t\t\t\t\tInputs = 576\n\t\t\t\t\t\tOutputs = 288\n"), std::string::npos);
    EXPECT_NE(text.find("cardGateway = \"10.0.0.1\""), std::string::npos);
    EXPECT_EQ(text.find("DST(577)"), std::string::npos); // no DD cards, no second outputs

    // The written default serves the next run without a question; a DD partner clears the redundant path.
    frame.m_krySlots[0][16].m_third = 1;
    CToskObject again;
    ASSERT_TRUE(WriteKryRouterToskFromMapFile(again, frame));
    // With the DD partner set, destination 1 gets 0 in the second and fourth fields.
    EXPECT_NE(Tree(again).find("route = \"1,0,1,0,\""), std::string::npos);
}

TEST(KryMapTosk, RefusedDefaultLoadsNothing)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // After No, a second message reports the load failure, so both prompts are scripted in order.
    prompts.Expect(kAskDefault, fw::Answer::No).Expect("Failed to load map file.");
    CFrame frame = MapFrame();
    CToskObject root;
    EXPECT_FALSE(WriteKryRouterToskFromMapFile(root, frame));
}

TEST(KryMapTosk, ModeFileAndItsCroltBlock)
{
    daventor_test::ProfileSandbox sandbox;
    // The file name uses mode 1, matching MapFrame's map mode, so this file is found and no
    // question is asked.
    sandbox.Dir().Write("Map01.ini", "[General]\r\nSubFrameCount=\r\nCroltTop=Used\r\nRedundancy=None\r\n"
                                     "[D1153]\r\nM=4\r\nMF0=7\r\n[D1440]\r\nM=5\r\nMF0=0\r\n");
    int count = 0;
    bool crolt = false;
    ReadKryMapFileSummary(1, count, crolt);
    // An empty SubFrameCount still gives one frame in the summary.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(crolt);
    CFrame frame = MapFrame();
    CToskObject root;
    ASSERT_TRUE(WriteKryRouterToskFromMapFile(root, frame));
    const std::string text = Tree(root);
    EXPECT_NE(text.find("obj DST(1153) {\n\t\t\t\t\troute = \"4,0,7,0,\"\n"), std::string::npos);
    // Destination 1440 has a section in the file but does not appear in the tree.
    EXPECT_EQ(text.find("DST(1440)"), std::string::npos);
    // With this file the frame's subframe count becomes 0, unlike the 1 the default map gives.
    EXPECT_EQ(frame.m_krySubFrameCount, 0);
}

} // namespace
