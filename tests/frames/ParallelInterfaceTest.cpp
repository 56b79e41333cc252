/*
 * Tests the parallel-interface page, CPInterfaceDlg, against a document fixture with three enabled
 * levels, five sources, three destinations and two salvos. Each test fills a CParallelPort, opens
 * the page on it with SetPort and then OnInitDialog, and drives it through SelectPort, SelectKey,
 * ChooseLine and OnKeyPressed. It then checks the page's working key values and key faces, and
 * what SaveToPort writes back into the port. Edits stay on the page until SaveToPort, so the port
 * record is compared unchanged before that call. Further tests cover the label splitter, the port
 * use table, profile defaults, remapping after a list is reordered, and a file round trip.
 */
#include "frames/ParallelInterface.h"
#include "model/DaventorDoc.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace frames;
using namespace fw;
using namespace model;

namespace {

// Shared document and port; each test sets the port's model, uses and pin maps before opening a
// page on it.
struct ParallelInterfaceTest : ::testing::Test
{
    void SetUp() override
    {
        // Only the first three levels are enabled, which is why the page's level list holds just
        // "L1" to "L3".
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 3;
        }
        // Five sources put the source list's "-0-" line at index 5, the value a key on no source
        // is held as.
        for (int i = 0; i < 5; ++i)
            doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
        // Three destinations put the destination list's "-0-" line at index 3.
        for (int i = 0; i < 3; ++i)
            doc.AddDestination()->m_name = "DST-" + std::to_string(i + 1);
        doc.AddSalvo()->m_name = "OPEN-NEWS";
        doc.AddSalvo(); // no name: its line is "Salvo 2"
    }
    // A page opened on `port`, with the port's uses and keys set first.
    void Open(CPInterfaceDlg& page)
    {
        // The port must be set before OnInitDialog, because opening reads the port's uses and keys
        // into the page.
        page.SetPort(&port);
        page.OnInitDialog();
    }
    CDaventorDoc doc;
    CParallelPort port;
};

// Up to three characters stay on one line; a '-' or '_' splits the name and is dropped ("AB_CDEF"
// gives "AB" and the last three "DEF"); otherwise the first three go on line one and at most the
// last three of the rest on line two ("CAMERA12" gives "CAM" and "A12").
TEST(SplitKeyLabel, BreaksLongNamesIntoTwoShortLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"ABC", "ABC"},
        {"CAM-12", "CAM\r\n12"},
        {"AB-CD", "AB\r\nCD"},
        {"CAMERA12", "CAM\r\nA12"},
        {"ABCD", "ABC\r\nD"},
        {"AB_CDEF", "AB\r\nDEF"},
        {"ABCD-EF", "ABC\r\nEF"},
        {"ABC-", "ABC\r\n"},
        {"1234", "123\r\n4"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        CPInterfaceDlg::SplitKeyLabel(text);
        // Streaming the input names the failing case.
        EXPECT_EQ(text, out) << in;
    }
}

// The list of uses skips code 3, so positions 0 to 2 match their codes and later positions sit one
// below theirs (position 3 is code 4, position 18 is code 19).
TEST(PortUseTable, PositionsCodesAndKinds)
{
    EXPECT_EQ(PortUses().size(), 19u);
    EXPECT_EQ(PortUseCodeOfPosition(3), 4);
    EXPECT_EQ(PortUseCodeOfPosition(18), 19);
    EXPECT_EQ(PortUseCodeOfPosition(19), -1);
    EXPECT_EQ(PortUsePositionOfCode(3), -1);
    for (int pos = 0; pos < kPortUseCount; ++pos)
        EXPECT_EQ(PortUsePositionOfCode(PortUseCodeOfPosition(pos)), pos);
    EXPECT_STREQ(PortUses()[13].text, "2x8 Destination Lookup");

    const PortKindClassifier& kinds = GetPortUseClassifier();
    // Runs past the last code, 19, to check that codes 20 and beyond are neither source nor
    // destination kinds.
    for (int code = 0; code < 21; ++code) {
        const bool source = code == 0 || code == 2 || code == 4 || code == 5;
        const bool destination = code == 1 || code == 14 || code == 15 || code == 16;
        EXPECT_EQ(kinds.IsSourceKind(code), source) << code;
        EXPECT_EQ(kinds.IsDestinationKind(code), destination) << code;
    }
    EXPECT_EQ(PortKeyKindOfCode(12), PortKeyKind::Number);
    EXPECT_EQ(PortKeyKindOfCode(19), PortKeyKind::Salvo);
    EXPECT_EQ(PortKeyKindOfCode(3), PortKeyKind::Other);
}

TEST_F(ParallelInterfaceTest, NewPortDefaultsAndProfileUses)
{
    daventor_test::ProfileSandbox profile;
    // Each model's section lists one use code per port; "Harnick" gives only two.
    profile.WriteProfile("[Corvane]\nPortUse=1, 1, 0, 0,19, 0, 0, 0\n[Harnick]\nPortUse=12,14\n");
    // A planted value checks that InitNewPort resets every pin map to keys 0 to 15.
    port.m_pinMap[2][5] = 99;
    CPInterfaceDlg page(&doc);
    page.SetPort(&port);
    page.InitNewPort("Corvane");
    EXPECT_EQ(port.m_portKeyType, (std::array<int32_t, 8>{1, 1, 0, 0, 19, 0, 0, 0}));
    EXPECT_EQ(port.m_portPanel, (std::array<int32_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(port.m_defaultDestination, (std::array<int32_t, 8>{0, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(port.m_defaultLevel, (std::array<int32_t, 8>{15, 15, 15, 15, 15, 15, 15, 15}));
    std::array<int32_t, 16> keys{};
    std::iota(keys.begin(), keys.end(), 0);
    for (const auto& k : port.m_pinMap)
        EXPECT_EQ(k, keys);

    page.InitNewPort("Harnick"); // fewer numbers leave the rest at "16 Sources"
    EXPECT_EQ(port.m_portKeyType, (std::array<int32_t, 8>{12, 14, 0, 0, 0, 0, 0, 0}));
    page.InitNewPort("HarnickA"); // no section
    EXPECT_EQ(port.m_portKeyType, (std::array<int32_t, 8>{}));
}

// Port counts and list contents come from the model and the document: "Harnick" has 4 ports and
// "CorvaneA" 8.
TEST_F(ParallelInterfaceTest, OpeningFillsListsByModel)
{
    port.m_model = "Harnick";
    CPInterfaceDlg harnick(&doc);
    Open(harnick);
    EXPECT_EQ(harnick.PortCount(), 4);
    // Salvo lines always number 250 plus a closing "-0-": document salvos give their names or
    // "Salvo N", and the rest are "Salvo N".
    ASSERT_EQ(harnick.SalvoLines().size(), 251u);
    EXPECT_EQ(harnick.SalvoLines()[0], "OPEN-NEWS");
    EXPECT_EQ(harnick.SalvoLines()[1], "Salvo 2");
    EXPECT_EQ(harnick.SalvoLines()[249], "Salvo 250");
    EXPECT_EQ(harnick.SalvoLines()[250], "-0-");
    EXPECT_EQ(harnick.LevelLines(), (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_EQ(harnick.SourceLines().back(), "-0-");
    // Three destinations plus "-0-"; the group destination list has no "-0-" line.
    EXPECT_EQ(harnick.DestinationLines().size(), 4u);
    EXPECT_EQ(harnick.GroupDestinationLines().size(), 3u);

    port.m_model = "CorvaneA";
    CPInterfaceDlg corvane(&doc);
    Open(corvane);
    EXPECT_EQ(corvane.PortCount(), 8);
}

TEST_F(ParallelInterfaceTest, KeyFacesFollowTheUse)
{
    port.m_model = "Corvane";
    // Ports 0 to 5 take the source, destination, salvo and number uses, then use 8 and the code 3
    // that the list does not offer.
    port.m_portKeyType = {0, 1, 19, 12, 8, 3, 0, 0};
    port.m_pinMap[0] = {0, -1, 99, 4, 3};
    port.m_pinMap[1] = {2, -1};
    port.m_pinMap[2] = {0, 1, -1, 2};
    port.m_pinMap[3] = {1234, 7};
    CPInterfaceDlg page(&doc);
    Open(page);

    // Sources: a name, none, a number beyond the table (template label when opening, empty after a change).
    EXPECT_EQ(page.ShownEntry(), KeyEntry::SourceList);
    EXPECT_EQ(page.FaceOfKey(0, true).text, "SRC\r\n1");
    EXPECT_EQ(page.FaceOfKey(0, true).colour, KeyColour::Source);
    EXPECT_EQ(page.FaceOfKey(1, true).text, "-0-");
    EXPECT_EQ(page.m_keys[1], 5); // none is held as the "-0-" line
    EXPECT_EQ(page.FaceOfKey(2, true).text, "3");
    EXPECT_EQ(page.FaceOfKey(2, false).text, "");

    // Port 1's key 0 holds destination 2, which shows as "DST-3" split; its -1 key is held as the
    // destination "-0-" line, 3.
    page.SelectPort(1);
    EXPECT_EQ(page.ShownEntry(), KeyEntry::DestinationList);
    EXPECT_EQ(page.FaceOfKey(0, false).text, "DST\r\n3");
    EXPECT_EQ(page.FaceOfKey(0, false).colour, KeyColour::Destination);
    EXPECT_EQ(page.m_keys[1], 3);

    // Salvo key 3 holds 2, past the document's two salvos.
    page.SelectPort(2);
    EXPECT_EQ(page.ShownEntry(), KeyEntry::SalvoList);
    EXPECT_EQ(page.FaceOfKey(0, false).text, "OPEN\r\nNEWS");
    EXPECT_EQ(page.FaceOfKey(1, false).text, "Salv\r\no 2");
    EXPECT_EQ(page.FaceOfKey(2, false).text, "-0-");
    EXPECT_EQ(page.FaceOfKey(3, false).text, "-0-"); // beyond the document's salvos
    EXPECT_EQ(page.FaceOfKey(3, false).colour, KeyColour::Plain);

    page.SelectPort(3);
    // Number keys show the number itself, split by the same rule as names.
    EXPECT_EQ(page.ShownEntry(), KeyEntry::Number);
    EXPECT_EQ(page.FaceOfKey(0, false).text, "123\r\n4");
    EXPECT_EQ(page.FaceOfKey(1, false).text, "7");

    for (int p : {4, 5}) { // "VTR to VTR assignment" and the never-offered code 3
        page.SelectPort(p);
        EXPECT_EQ(page.ShownEntry(), KeyEntry::None);
        // With no list, the face text is the key number, "7" with the second argument true and "6"
        // with it false.
        EXPECT_EQ(page.FaceOfKey(6, true).text, "7");
        EXPECT_EQ(page.FaceOfKey(6, false).text, "6");
    }
}

// A store moves a value that lies beyond its table to "-0-"; values of uses without a table are
// left untouched.
TEST_F(ParallelInterfaceTest, StoringPortsTurnsValuesBeyondTheirTableIntoNone)
{
    port.m_model = "Corvane";
    port.m_portKeyType = {1, 19, 3, 12, 0, 0, 0, 0};
    port.m_pinMap[0] = {0, 1, 2, -1};
    port.m_pinMap[2] = {500, -7};
    port.m_pinMap[3] = {4000, -2};
    const CParallelPort before = port;
    CPInterfaceDlg page(&doc);
    Open(page);

    // Destinations to sources: the numbers stay, but only those below the source count survive a store.
    page.SelectUse(0);
    page.m_keys[1] = 4;
    page.SelectPort(1);
    // The salvo line of salvo 200 when the document holds 2 salvos.
    page.SelectKey(0);
    page.ChooseLine(199);
    EXPECT_EQ(page.m_lastSalvo, 199);
    page.ChooseLine(1);
    page.SelectKey(1);
    // Key 1 now names salvo 200 of two, so the store turns it into -1.
    page.ChooseLine(199);
    page.SelectPort(2);
    EXPECT_EQ(port.m_pinMap, before.m_pinMap); // the record waits for OK

    // 0x20 is taken and 0x21 is free, so the page's address is written to the port's link address.
    doc.ClaimDeviceAddress(0x20);
    page.m_address = 0x21;
    page.SaveToPort();
    EXPECT_EQ(port.m_portKeyType[0], 0);
    EXPECT_EQ(port.m_pinMap[0][0], 0);
    // Key 1 was set to 4 directly in m_keys before the port was switched, so switching ports keeps
    // page edits.
    EXPECT_EQ(port.m_pinMap[0][1], 4);
    EXPECT_EQ(port.m_pinMap[0][2], 2);
    EXPECT_EQ(port.m_pinMap[0][3], 3); // held "-0-" of the destination table is a source now
    // The last chosen line, 1, is stored; the 199 chosen earlier for this key does not remain.
    EXPECT_EQ(port.m_pinMap[1][0], 1);
    EXPECT_EQ(port.m_pinMap[1][1], -1);
    EXPECT_EQ(port.m_portKeyType[2], 3); // a code the list does not offer is kept
    EXPECT_EQ(port.m_pinMap[2][0], 500); // other uses keep their values
    EXPECT_EQ(port.m_pinMap[2][1], -7);
    EXPECT_EQ(port.m_pinMap[3], before.m_pinMap[3]);
    EXPECT_EQ(port.m_linkAddress, 0x21);
}

TEST_F(ParallelInterfaceTest, KeyShortcuts)
{
    port.m_portKeyType = {0, 1, 19, 12, 0, 0, 0, 0};
    CPInterfaceDlg page(&doc);
    Open(page);

    // '1' opens the source list only on a source port; other letters do nothing there.
    EXPECT_EQ(page.OnKeyPressed(0, '1'), KeyShortcut::OpenSourceList);
    EXPECT_EQ(page.OnKeyPressed(0, 'D'), KeyShortcut::None);
    EXPECT_EQ(page.OnKeyPressed(0, 'X'), KeyShortcut::None);
    // Sources 0..4 then "-0-": the running number starts at 0, so 'S' hands out 1, 2, 3, 4, "-0-".
    for (int expected : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(page.OnKeyPressed(2, 'S'), KeyShortcut::Changed);
        EXPECT_EQ(page.m_keys[2], expected);
    }
    EXPECT_EQ(page.FaceOfKey(2, false).text, "-0-");
    // At the "-0-" line 'S' has nothing further to give, and the key stays selected.
    EXPECT_EQ(page.OnKeyPressed(2, 'S'), KeyShortcut::None);
    EXPECT_EQ(page.m_keys[2], 5);
    EXPECT_EQ(page.m_selectedKey, 2);
    page.SelectKey(3);
    page.ChooseLine(1);
    EXPECT_EQ(page.OnKeyPressed(4, 'S'), KeyShortcut::Changed);
    EXPECT_EQ(page.m_keys[4], 2); // after the chosen line
    // 'N' jumps to the "-0-" line, index 5, which the selected key's entry line then reports.
    EXPECT_EQ(page.OnKeyPressed(4, 'N'), KeyShortcut::Changed);
    EXPECT_EQ(page.m_keys[4], 5);
    EXPECT_EQ(page.EntryLineOfSelectedKey(), 5);

    page.SelectPort(1);
    // On a destination port only 'D' steps through lines.
    EXPECT_EQ(page.OnKeyPressed(0, '1'), KeyShortcut::None);
    EXPECT_EQ(page.OnKeyPressed(0, 'S'), KeyShortcut::None);
    EXPECT_EQ(page.OnKeyPressed(0, 'D'), KeyShortcut::Changed);
    EXPECT_EQ(page.m_keys[0], 1);

    page.SelectPort(2);
    // On a salvo port 'S' steps, and 'N' gives 250, the salvo list's "-0-" line.
    EXPECT_EQ(page.OnKeyPressed(0, 'S'), KeyShortcut::Changed);
    EXPECT_EQ(page.m_keys[0], 1);
    EXPECT_EQ(page.OnKeyPressed(0, 'N'), KeyShortcut::Changed);
    EXPECT_EQ(page.m_keys[0], 250);

    page.SelectPort(3);
    // A number port has no "-0-" line for 'N'; numbers are set through SetNumber on the selected
    // key.
    EXPECT_EQ(page.OnKeyPressed(0, 'N'), KeyShortcut::None);
    page.SelectKey(5);
    page.SetNumber(42);
    EXPECT_EQ(page.m_keys[5], 42);
    EXPECT_EQ(page.FaceOfKey(5, false).text, "42");
}

// With no key selected, ChooseLine and SetNumber change nothing and the entry line is -1.
TEST_F(ParallelInterfaceTest, EditsNeedASelectedKey)
{
    CPInterfaceDlg page(&doc);
    Open(page);
    const auto keys = page.m_keys;
    page.ChooseLine(2);
    page.SetNumber(5);
    EXPECT_EQ(page.m_keys, keys);
    EXPECT_EQ(page.EntryLineOfSelectedKey(), -1);
}

// Default destination, level and check are kept per panel group; port 0's panel 2 picks group 2's
// values on opening.
TEST_F(ParallelInterfaceTest, PanelGroupsKeepTheirOwnSettings)
{
    port.m_portPanel[0] = 2;
    port.m_defaultDestination[2] = 1;
    port.m_defaultLevel[2] = 5;
    port.m_destinationCheck[2] = 3;
    CPInterfaceDlg page(&doc);
    Open(page);
    EXPECT_EQ(page.m_group, 2);
    EXPECT_EQ(page.m_groupDestination, 1);
    EXPECT_EQ(page.m_levelMask, 5);
    EXPECT_EQ(page.m_check, 3);

    page.m_groupDestination = 2;
    page.m_levelMask = 6;
    page.m_check = 1;
    // Switching group keeps the edits made for group 2, so the later m_check applies only to group
    // 0.
    page.SelectGroup(0);
    page.m_check = 4;
    page.SaveToPort();
    EXPECT_EQ(port.m_defaultDestination[2], 2);
    EXPECT_EQ(port.m_defaultLevel[2], 6);
    EXPECT_EQ(port.m_destinationCheck[2], 1);
    EXPECT_EQ(port.m_destinationCheck[0], 4);
}

// A key on no row holds -1, which the document's file stores as 65535 and gives back so: after the document is
// reopened the key shows "-0-" as when it was set, for sources and destinations alike, and an unchanged OK leaves the
// stored bytes as they were.
TEST_F(ParallelInterfaceTest, AKeyOnNoRowReadBackFromAFileShowsNone)
{
    daventor_test::ProfileSandbox sandbox;
    auto record = std::make_unique<CParallelPort>();
    record->m_model = "Harnick";
    record->m_portKeyType = {0, 1, 19, 12, 0, 0, 0, 0};
    // -1 in every pin marks keys on no row; only key 1 of ports 0 and 1 names a row.
    for (auto& pins : record->m_pinMap)
        pins.fill(-1);
    record->m_pinMap[0][1] = 2; // SRC3
    record->m_pinMap[1][1] = 0; // DST-1
    doc.AddSpecialInterface(std::move(record));
    const std::string path = sandbox.Dir().File("keys.klw").string();
    ASSERT_TRUE(doc.SaveToPath(path));
    CDaventorDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    auto* reopened = dynamic_cast<CParallelPort*>(opened.SpecialInterfaceList().at(0).get());
    ASSERT_NE(reopened, nullptr);
    // The file gives back 65535 rather than -1.
    ASSERT_EQ(reopened->m_pinMap[0][0], 0xFFFF);
    // Bytes of the reopened document, compared after an unchanged OK.
    const std::vector<uint8_t> before = opened.StoreToBytes();

    CPInterfaceDlg page(&opened);
    page.SetPort(reopened);
    page.OnInitDialog();
    for (const int shown : {0, 1, 2}) {
        SCOPED_TRACE(shown);
        page.SelectPort(shown);
        for (const int key : {0, 2, 15})
            EXPECT_EQ(page.FaceOfKey(key, true).text, "-0-") << key;
        // Port 2's key 1 is also on no row, so only ports 0 and 1 show a named key 1.
        if (shown < 2) {
            EXPECT_NE(page.FaceOfKey(1, true).text, "-0-");
        }
    }
    page.SelectPort(0);
    page.SelectKey(0);
    EXPECT_EQ(page.EntryLineOfSelectedKey(), 5); // the "-0-" line of the source list
    page.SaveToPort();
    EXPECT_TRUE(opened.StoreToBytes() == before);
    EXPECT_EQ(reopened->m_pinMap[0][0], 0xFFFF);
}

// A key on a number past the table names no row: OK keeps its number unless the user picks a row, and "-0-" puts
// it back.
TEST_F(ParallelInterfaceTest, AKeyPastTheTableKeepsItsNumberUntilARowIsPicked)
{
    // Keeps a number with no row through stores until a real row is chosen for the key.
    port.m_model = "Harnick";
    port.m_portKeyType = {0, 1, 19, 12, 0, 0, 0, 0};
    for (auto& pins : port.m_pinMap)
        pins.fill(-1);
    port.m_pinMap[0][1] = 40; // no source of five
    const CParallelPort before = port;
    CPInterfaceDlg page(&doc);
    Open(page);
    page.SelectPort(0);
    // Selecting the key without choosing a line must not change its stored number.
    page.SelectKey(1);
    page.SaveToPort();
    EXPECT_EQ(port.m_pinMap, before.m_pinMap);

    page.ChooseLine(2);
    // Picking "-0-" after a row restores the kept number on store.
    page.ChooseLine(5);
    page.SaveToPort();
    EXPECT_EQ(port.m_pinMap, before.m_pinMap);
    page.ChooseLine(2);
    page.SaveToPort();
    EXPECT_EQ(port.m_pinMap[0][1], 2);
}

// OnKillActive checks the address, then the name (16 characters at most), then the header (19 at
// most), prompting for the first failure and returning false.
TEST_F(ParallelInterfaceTest, LeavingChecksLengthsAndAddress)
{
    CPInterfaceDlg page(&doc);
    Open(page);
    doc.ClaimDeviceAddress(0x30);
    daventor_test::ScriptedPrompter prompts;
    page.m_address = 0x30;
    prompts.Expect("Hemlin Address already in use please choose another");
    EXPECT_FALSE(page.OnKillActive());
    page.m_address = 0x31;
    page.m_name = std::string(17, 'N');
    prompts.Expect("Enter no more than 16 characters.");
    EXPECT_FALSE(page.OnKillActive());
    page.m_name = std::string(16, 'N');
    page.m_header = std::string(20, 'H');
    prompts.Expect("Enter no more than 19 characters.");
    EXPECT_FALSE(page.OnKillActive());
    page.m_header = "Status";
    EXPECT_TRUE(page.OnKillActive());
}

TEST_F(ParallelInterfaceTest, RemapRenumbersOnlyPortsOfTheReorderedKind)
{
    // Ports 0 and 2 use destination codes 1 and 15, port 1 sources, port 3 salvos and port 4
    // numbers.
    port.m_portKeyType = {1, 0, 15, 19, 12, 0, 0, 0};
    port.m_pinMap[0] = {0, 1, 2, -1, 7};
    port.m_pinMap[1] = {0, 1, 2};
    port.m_pinMap[2] = {2, 1};
    port.m_pinMap[3] = {0, 1};
    port.m_pinMap[4] = {0, 1};
    const CParallelPort before = port;
    const int map[] = {1, -1, 0}; // destination 1 removed, 0 and 2 swap places
    CPInterfaceDlg page(&doc);
    page.SetPort(&port);
    // Remapping destinations: 0 becomes 1, removed 1 becomes the last argument 9, 2 becomes 0; -1
    // and 7, which lies outside the three-entry map, stay.
    page.RemapPorts(0, map, 3, 2, 1, 9);
    // Unused keys hold 0, the first destination, and move with it.
    EXPECT_EQ(port.m_pinMap[0], (std::array<int32_t, 16>{1, 9, 0, -1, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(port.m_pinMap[2][0], 0);
    EXPECT_EQ(port.m_pinMap[2][1], 9);
    for (size_t p : {1u, 3u, 4u})
        EXPECT_EQ(port.m_pinMap[p], before.m_pinMap[p]) << p;

    // A first argument of 1 remaps only source-kind ports, here port 1; the salvo port stays as it
    // was.
    page.RemapPorts(1, map, 3, 2, 1, 9);
    EXPECT_EQ(port.m_pinMap[1][0], 1);
    EXPECT_EQ(port.m_pinMap[1][1], 9);
    EXPECT_EQ(port.m_pinMap[1][2], 0);
    EXPECT_EQ(port.m_pinMap[3], before.m_pinMap[3]);
}

} // namespace
