// The document's own rules: capacities by generation, the device address table, change flags, finds, name
// validation, the menu chain, division references and the built-in controller users.

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;
using namespace util;

namespace {

// Capacities follow generation thresholds. Names stay at 32 below 4.0 (3.99 still gives 32), then
// step to 80, 160, 240 and 480, and reach 2310 from 8.0. The device address limit stays at 64
// until 8.0, where it becomes 240.
TEST(DocumentGeneration, CapacitiesAndSystemKinds)
{
    struct Case
    {
        float g;
        int names;
        int addresses;
    };
    const Case cases[] = {{1.0f, 32, 64},  {3.99f, 32, 64}, {4.0f, 80, 64},    {5.5f, 160, 64},
                          {6.0f, 240, 64}, {7.5f, 480, 64}, {8.0f, 2310, 240}, {10.0f, 2310, 240}};
    CDaventorDoc doc;
    for (const Case& c : cases) {
        doc.SetRouterVersion(c.g);
        EXPECT_EQ(doc.GetNameTableSize(), c.names) << c.g;
        EXPECT_EQ(doc.GetDeviceAddressLimit(), c.addresses) << c.g;
        EXPECT_EQ(doc.GetRouterVersion(), c.g);
    }
    // The Kry flag set at generation 9 is reported. At 10, IsKrySystem reads 0 although the flag
    // was never cleared.
    doc.SetKrySystemFlag(1);
    doc.SetRouterVersion(9.0f);
    EXPECT_EQ(doc.IsKrySystem(), 1);
    EXPECT_FALSE(doc.IsRouterVersion10());
    doc.SetRouterVersion(10.0f);
    EXPECT_EQ(doc.IsKrySystem(), 0);
    EXPECT_TRUE(doc.IsRouterVersion10());
}

// FindFreeDeviceAddress scans from the given start up to the generation's limit, then makes a
// second pass from 0. It returns -1 when nothing is free.
TEST(DeviceAddressTable, FindClaimReleaseAndBounds)
{
    CDaventorDoc doc;
    doc.SetRouterVersion(7.0f);
    EXPECT_EQ(doc.FindFreeDeviceAddress(0), 0);
    // A successful claim returns 1.
    for (int a = 16; a < 64; ++a)
        ASSERT_EQ(doc.ClaimDeviceAddress(a), 1);
    EXPECT_EQ(doc.FindFreeDeviceAddress(16), 0) << "second pass from 0";
    for (int a = 0; a < 16; ++a)
        doc.ClaimDeviceAddress(a);
    // With all 64 addresses claimed, the result is -1 whatever the start.
    EXPECT_EQ(doc.FindFreeDeviceAddress(16), -1);
    EXPECT_EQ(doc.FindFreeDeviceAddress(0), -1);

    // Clearing the change flags first lets the check below show that failed claims mark nothing.
    doc.DownloadChanges().Clear();
    EXPECT_EQ(doc.ClaimDeviceAddress(64), 0) << "beyond the limit of generation 7";
    EXPECT_EQ(doc.ClaimDeviceAddress(-1), 0);
    EXPECT_EQ(doc.ClaimDeviceAddress(5), 0) << "already used";
    EXPECT_FALSE(doc.DownloadChanges().AnyChanged());

    // A successful release returns 1 and marks that address's change flag with 1.
    EXPECT_EQ(doc.ReleaseDeviceAddress(5), 1);
    EXPECT_EQ(doc.DownloadChanges().addresses[5], 1u);
    EXPECT_TRUE(doc.IsDeviceAddressFree(5));
    doc.DownloadChanges().Clear();
    EXPECT_EQ(doc.ReleaseDeviceAddress(5), 0) << "already free";
    EXPECT_EQ(doc.DownloadChanges().addresses[5], 0u);
    // Starting at 63, the last address, the scan wraps round and finds 5, the only free one.
    EXPECT_EQ(doc.FindFreeDeviceAddress(63), 5);

    // At the top of the table of generation 8 the scan stops at the bound.
    doc.SetRouterVersion(8.0f);
    // Generation 8 raises the limit to 240, and every one of those addresses is claimed here.
    for (int a = 0; a < 240; ++a)
        doc.ClaimDeviceAddress(a);
    EXPECT_EQ(doc.FindFreeDeviceAddress(239), -1);
    EXPECT_EQ(doc.FindFreeDeviceAddress(240), -1);
    // 240 is outside the table, so it is never reported as free.
    EXPECT_FALSE(doc.IsDeviceAddressFree(240));

    doc.MarkAddressChanged(300, 1);
    doc.MarkAddressChanged(255, 0x1FF);
    // The flag entry keeps only its low 8 bits: 0x1FF is stored as 0xFF.
    EXPECT_EQ(doc.DownloadChanges().addresses[255], 0xFFu);
}

TEST(DocumentState, GenerationAndChangeFlagsBelongToEachDocument)
{
    CDaventorDoc a;
    CDaventorDoc b;
    a.SetRouterVersion(7.0f);
    b.SetRouterVersion(10.0f);
    a.MarkSourcesChanged(1);
    a.MarkAddressChanged(5, 1);
    EXPECT_TRUE(a.DownloadChanges().AnyChanged());
    EXPECT_FALSE(b.DownloadChanges().AnyChanged()) << "another document's edits are not this one's changes";
    CDaventorDoc c; // a new document does not clear the others
    EXPECT_EQ(a.DownloadChanges().addresses[5], 1u);
    EXPECT_EQ(a.GetRouterVersion(), 7.0f);
}

// MarkUsedDeviceAddresses collects addresses from frames (both link addresses), from panels, and
// from special interfaces of each kind: panel, parallel port and frame.
TEST(DeviceAddressTable, MarkUsedCoversEveryOwner)
{
    CDaventorDoc doc;
    CFrame* f = doc.AddFrame();
    f->m_linkAddress = 1;
    f->m_secondLinkAddress = 2;
    doc.AddPanel()->address = 3;
    auto sip = std::make_unique<CPanel>();
    sip->address = 4;
    doc.AddSpecialInterface(std::move(sip));
    auto port = std::make_unique<CParallelPort>();
    port->m_linkAddress = 5;
    doc.AddSpecialInterface(std::move(port));
    auto sif = std::make_unique<CFrame>();
    sif->m_linkAddress = 6;
    sif->m_secondLinkAddress = 7;
    doc.AddSpecialInterface(std::move(sif));
    doc.MarkUsedDeviceAddresses();
    for (int a = 1; a <= 7; ++a)
        EXPECT_FALSE(doc.IsDeviceAddressFree(a)) << a;
    EXPECT_TRUE(doc.IsDeviceAddressFree(0));
    EXPECT_TRUE(doc.IsDeviceAddressFree(8));
    // The panel's address 3 and the unused address 9 both report kind 1, while the frame's second
    // link address reports 2.
    EXPECT_EQ(doc.GetAddressOwnerKind(3), 1);
    EXPECT_EQ(doc.GetAddressOwnerKind(2), 2);
    EXPECT_EQ(doc.GetAddressOwnerKind(9), 1);
}

TEST(DocumentRecords, AddRemoveAndFind)
{
    CDaventorDoc doc;
    CPanel* p = doc.AddPanel();
    CPanel stranger;
    // A panel the document does not hold returns 0 and the list is left alone; removing its own
    // panel returns 1.
    EXPECT_EQ(doc.RemovePanel(&stranger), 0);
    EXPECT_EQ(doc.RemovePanel(p), 1);
    EXPECT_TRUE(doc.Panels().empty());

    auto port = std::make_unique<CParallelPort>();
    const fw::Serializable* raw = port.get();
    doc.AddSpecialInterface(std::move(port));
    // Detaching hands ownership back to the caller. A second detach of the same pointer finds
    // nothing and returns null.
    std::unique_ptr<fw::Serializable> detached = doc.DetachSpecialInterface(raw);
    EXPECT_EQ(detached.get(), raw) << "detached, not deleted";
    EXPECT_EQ(doc.DetachSpecialInterface(raw), nullptr);

    // The six tie lines are identical except for pair 2, which holds (10+i, 20+i), so only i = 5
    // matches 15, 25.
    for (int i = 0; i < 6; ++i) {
        CTieLine* t = doc.AddTieLine();
        t->m_sourceLevel = 1;
        t->m_destinationLevel = 2;
        t->m_pairCount = 3;
        t->m_pairs[2] = {10 + i, 20 + i};
    }
    int position = 0;
    EXPECT_EQ(doc.FindTieLine(1, 2, 15, 25, position), doc.TieLines()[5].get());
    EXPECT_EQ(position, (2 << 16) | 5);
    EXPECT_EQ(doc.FindTieLine(1, 3, 15, 25, position), nullptr);
    // When no tie line matches, position is set to -1.
    EXPECT_EQ(position, -1);

    doc.AddScPort()->SetLine("A,X,4");
    doc.AddScPort()->SetLine("B,Y,7");
    // FindScPort(7) returns the port whose line ends in 7.
    EXPECT_EQ(doc.FindScPort(7), doc.ScPorts()[1].get());
    EXPECT_EQ(doc.FindScPort(5), nullptr);

    CScUser* u0 = doc.AddScUser();
    u0->m_name = "Ops";
    u0->m_id = 0x12;
    CScUser* u1 = doc.AddScUser();
    u1->m_name = "ops";
    u1->m_id = 0xFF;
    EXPECT_EQ(doc.FindScUserById(0x112, -1), u0) << "low 8 bits";
    // When 0x33 matches nobody, the second argument 0xFF finds u1, while -1 finds nothing.
    EXPECT_EQ(doc.FindScUserById(0x33, 0xFF), u1);
    EXPECT_EQ(doc.FindScUserById(0x33, -1), nullptr);
    EXPECT_EQ(doc.FindScUserByName("ops"), u1);
    EXPECT_EQ(doc.FindScUserByName(""), nullptr);
    // RemoveScUser returns the removed user's index, which is 0 here, and returns -1 when the user
    // is absent.
    EXPECT_EQ(doc.RemoveScUser(u0), 0);
    EXPECT_EQ(doc.RemoveScUser(u0), -1) << "not found is told apart from index 0";

    // ResetInputs leaves 1024 empty slots. Deleting an empty slot returns 0, and creating at 1024,
    // past the end, returns null.
    doc.ResetInputs();
    EXPECT_EQ(doc.Inputs().size(), 1024u);
    EXPECT_EQ(doc.DeleteInputAt(3), 0);
    ASSERT_NE(doc.CreateInputAt(3), nullptr);
    EXPECT_EQ(doc.CreateInputAt(1024), nullptr);
    EXPECT_EQ(doc.DeleteInputAt(3), 1);
    EXPECT_EQ(doc.Inputs()[3], nullptr);
    // Appending grows the table by one slot, to 1025.
    doc.AppendEmptyInputSlot();
    EXPECT_EQ(doc.Inputs().size(), 1025u);

    // GetLevel returns null for an index past the last level.
    EXPECT_EQ(doc.GetLevel(0), nullptr);
    doc.AddLevel();
    EXPECT_NE(doc.GetLevel(0), nullptr);
    EXPECT_EQ(doc.GetLevel(1), nullptr);
}

// The result codes are 0 valid, 1 empty, 2 longer than 8, 3 used by another record, and 4 for a
// space, %, backslash or quote. "CAM 1 TOO LONG" gives 2, so length is checked before characters.
TEST(DocumentRecords, NameValidationOrder)
{
    CDaventorDoc doc;
    CSource* a = doc.AddSource();
    a->m_name = "CAM1";
    CSource* b = doc.AddSource();
    struct Case
    {
        const char* name;
        int result;
    };
    const Case cases[] = {{"", 1},     {"CAM 2", 4}, {"ABCDEFGHI", 2}, {"CAM1", 3},          {"A%", 4},
                          {"A\\B", 4}, {"A\"B", 4},  {"ABCDEFGH", 0},  {"CAM 1 TOO LONG", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(doc.ValidateSourceName(c.name, b), c.result) << c.name;
    EXPECT_EQ(doc.ValidateSourceName("CAM1", a), 0) << "the record itself is skipped";
    EXPECT_EQ(doc.ValidateSourceName("", a), 1) << "empty even when another is unnamed";
    doc.AddDestination()->m_name = "MON";
    // Destinations are checked only against destinations, so CAM1, a source name, is accepted.
    EXPECT_EQ(doc.ValidateDestinationName("MON", nullptr), 3);
    EXPECT_EQ(doc.ValidateDestinationName("CAM1", nullptr), 0);
}

// Records each host callback so that tests can see what the document pushed.
struct RecordingHost : DocumentHost
{
    std::vector<MenuState> menus;
    int buttons = 0;
    std::vector<std::string> recent;
    void UpdateMenuStates(const MenuState& s) override { menus.push_back(s); }
    void UpdateButtonStates() override { ++buttons; }
    void AddToRecentFileList(const std::string& p) override { recent.push_back(p); }
};

TEST(DocumentMenus, EachStepEnablesTheNext)
{
    CDaventorDoc doc;
    RecordingHost host;
    doc.SetHost(&host);
    for (int i = 0; i < 8; ++i)
        doc.AddLevel();
    doc.UpdateMenuStates();
    // Eight levels exist but none is enabled, so only the first item is on.
    EXPECT_EQ(host.menus.back(), (MenuState{true, false, false, false, false}));
    doc.Levels()[3]->m_enabled = 1;
    // GetMenuState computes the state directly, without a round trip through the host.
    EXPECT_EQ(doc.GetMenuState(), (MenuState{true, true, false, false, false}));
    doc.AddSource(); // a source without a frame enables nothing more
    EXPECT_EQ(doc.GetMenuState(), (MenuState{true, true, false, false, false}));
    doc.AddFrame();
    // A frame turns on the third and fourth items together.
    EXPECT_EQ(doc.GetMenuState(), (MenuState{true, true, true, true, false}));
    doc.AddDestination();
    EXPECT_EQ(doc.GetMenuState(), (MenuState{true, true, true, true, true}));
    // Only level 3 is enabled, giving a count of 1 and a mask of 1 << 3 = 8.
    EXPECT_EQ(doc.CountDefinedLevels(), 1);
    EXPECT_EQ(doc.GetDefinedLevelMask(), 8);
}

TEST(DocumentLevels, RebuildKeepsAtMostEightRefsPerLevel)
{
    CDaventorDoc doc;
    for (int i = 0; i < 8; ++i)
        doc.AddLevel();
    doc.Levels()[1]->m_refCount = 3; // stale references go
    for (int i = 0; i < 3; ++i) {
        CFrame* f = doc.AddFrame();
        f->m_divisionCount = 4;
        for (int d = 0; d < 8; ++d) {
            // Only the first four divisions count, because divisionCount is 4. In each frame,
            // divisions 0 to 2 name level 2 and division 3 names the missing level 9, so three
            // frames give nine references.
            f->m_divisions[static_cast<size_t>(d)].m_level = d < 3 ? 2 : 9; // level 9 does not exist
            f->m_divisions[static_cast<size_t>(d)].m_firstSource = 100 * i + d;
            f->m_divisions[static_cast<size_t>(d)].m_label = 'a' + d;
        }
    }
    doc.RebuildLevelFrameRefs();
    EXPECT_EQ(doc.Levels()[1]->m_refCount, 0);
    const CLevel& level = *doc.Levels()[2];
    ASSERT_EQ(level.m_refCount, 8) << "nine divisions name level 2; the ninth is dropped";
    // References are kept in frame order, then division order. Reference 7 is frame 2, division 1:
    // first source 200 + 1 = 201, label 'a' + 1 = 'b'. Frame 2's division 2 would have been the
    // ninth.
    EXPECT_EQ(level.m_refs[0].firstSource, 0);
    EXPECT_EQ(level.m_refs[7].firstSource, 201);
    EXPECT_EQ(level.m_refs[7].frameIndex, 2);
    EXPECT_EQ(level.m_refs[7].label, 'b');
}

TEST(DocumentLevels, KryFlaggedLevel)
{
    CDaventorDoc doc;
    CFrame f;
    f.m_typeCode = 48;
    f.m_divisionCount = 2;
    f.m_divisions[1].m_level = 3;
    f.m_divisions[1].m_kind = 1;
    // The flag comes from a division on the requested level with m_kind 1. It also depends on the
    // frame's type code: 48 gives true, while 57 with the same division gives false.
    EXPECT_TRUE(doc.IsKryFrameLevelFlagged(f, 3));
    EXPECT_FALSE(doc.IsKryFrameLevelFlagged(f, 2));
    f.m_typeCode = 57;
    EXPECT_FALSE(doc.IsKryFrameLevelFlagged(f, 3));
}

std::vector<std::string> Names(const CDaventorDoc& doc)
{
    std::vector<std::string> names;
    for (const auto& u : doc.ScUsers())
        names.push_back(u->m_name);
    return names;
}

// Only the Auto port gains a protocol user, so the list holds eight built-ins, two panel users and
// one protocol user.
TEST(DefaultUsers, BuiltInsPanelsAndProtocolsAreIdempotent)
{
    CDaventorDoc doc;
    CPanel* p1 = doc.AddPanel();
    p1->address = 0x21;
    p1->name = "Desk";
    doc.AddPanel()->address = 0x05;
    doc.AddScPort()->SetLine("Auto,TSLUMD,1");
    doc.AddScPort()->SetLine("Link,HEMLIN,2");

    // The copy is refreshed alone, linked among its own records.
    const ScUserList copy = doc.RefreshedDefaultUsers();
    EXPECT_TRUE(doc.ScUsers().empty());
    ASSERT_EQ(copy.size(), 11u);
    EXPECT_EQ(copy[8]->m_name, "Panel 0x21 - Desk");
    EXPECT_EQ(copy[8]->m_parent, copy[1].get());

    doc.UpdateDefaultUsers();
    const std::vector<std::string> expected = {"Internal Control",
                                               "Panel Default",
                                               "Protocol Default",
                                               "SNMP",
                                               "Tielines",
                                               "Scheduler",
                                               "Setup Port",
                                               "System",
                                               "Panel 0x21 - Desk",
                                               "Panel 0x05 - <No Name>",
                                               "Protocol: 'Auto'  (TSL UMD)"};
    EXPECT_EQ(Names(doc), expected);

    const auto& users = doc.ScUsers();
    EXPECT_EQ(users[0]->m_id, 1) << "groups numbered from 1";
    EXPECT_EQ(users[1]->m_id, 2);
    EXPECT_EQ(users[2]->m_id, 3);
    EXPECT_EQ(users[3]->m_id, 0xF0);
    EXPECT_EQ(users[8]->m_id, 0x21);
    EXPECT_EQ(users[8]->m_group, "Panel Default");
    // The protocol user's id is 1 - 64 truncated to 8 bits, which is 193 (0xC1).
    EXPECT_EQ(users[10]->m_id, static_cast<uint8_t>(1 - 64));
    EXPECT_EQ(users[8]->m_parent, users[1].get());
    EXPECT_EQ(users[1]->m_members.size(), 2u);
    EXPECT_EQ(users[0]->m_members.size(), 5u);

    doc.UpdateDefaultUsers();
    EXPECT_EQ(Names(doc), expected) << "a second run changes nothing";
    // The second run does not append members a second time.
    EXPECT_EQ(users[1]->m_members.size(), 2u);

    // A deleted panel loses its user; a renamed one gets the new text.
    doc.RemovePanel(doc.Panels()[1].get());
    // The panel at 0x05 is gone, so its user and its membership in Panel Default are dropped.
    p1->name = "Main";
    doc.UpdateDefaultUsers();
    std::vector<std::string> after = expected;
    after[8] = "Panel 0x21 - Main";
    after.erase(after.begin() + 9);
    EXPECT_EQ(Names(doc), after);
    EXPECT_EQ(doc.ScUsers()[1]->m_members.size(), 1u);
}

} // namespace
