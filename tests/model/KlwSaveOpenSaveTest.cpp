// Save, open and save again. What a file holds beyond the frames' own records (the levels' division references,
// the padding of levels, data tables and input slots) is remade by every open, so a document that never went
// through the editors changes once on its first open and from then on saves back to the same bytes; a document
// as the editors leave it saves back to its own bytes at once.

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace fw;
using namespace model;
using namespace util;

namespace {

::testing::AssertionResult SameBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (diff.first == a.end() && diff.second == b.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << (diff.first - a.begin());
}

// Two controller frames, one with two divisions on different levels, port and device records in the controller
// storage, panels (one by IP) and the three kinds of special interface: the shape of a controller system's file.
void BuildControllerSystem(CDaventorDoc& doc)
{
    while (doc.Levels().size() < CDaventorDoc::kLevelCount)
        doc.AddLevel();
    for (size_t i = 0; i < doc.Levels().size(); ++i) {
        doc.Levels()[i]->m_name = "L" + std::to_string(i + 1);
        doc.Levels()[i]->m_enabled = i < 3 ? 1 : 0;
    }
    CFrame* harrow = doc.AddFrame();
    harrow->m_typeCode = 57;
    harrow->m_linkAddress = 0x10;
    harrow->m_name = "Harrow";
    harrow->m_divisionCount = 2;
    harrow->m_divisions[0] = FrameDivision{1, 64, 1, 32, 0, 'V', 1, 64, 1, 32, 0, 0, 0};
    harrow->m_divisions[1] = FrameDivision{1, 64, 33, 64, 2, 'B', 1, 64, 1, 32, 1, 0, 0};
    LudrinPort& tcp = harrow->m_ludrinStorage.m_ports[2];
    tcp.m_interface = 17;
    tcp.m_protocol = 4;
    tcp.m_ipPort = 5000;
    tcp.m_serverIp = {10, 0, 0, 9};
    harrow->m_ludrinStorage.m_devices[4].m_deviceAddress = 0x11;
    CFrame* router = doc.AddFrame();
    router->m_typeCode = 59;
    router->m_linkAddress = 0x11;
    router->m_divisionCount = 1;
    router->m_divisions[0] = FrameDivision{1, 16, 1, 16, 2, 'A', 17, 32, 17, 32, 0, 0, 0};
    doc.AddSource()->m_name = "CAM1";
    doc.AddDestination()->m_name = "MON1";
    CPanel* keys = doc.AddPanel();
    keys->address = 0x21;
    keys->typeCode = 29;
    keys->useEthernet = 1;
    keys->ipAddress = "10.0.0.5";
    auto system = std::make_unique<CFrame>();
    system->m_typeCode = 55;
    system->m_linkAddress = 0x30;
    doc.AddSpecialInterface(std::move(system));
    doc.AddSpecialInterface(std::make_unique<CParallelPort>());
    auto remote = std::make_unique<CPanel>();
    remote->address = 0x31;
    doc.AddSpecialInterface(std::move(remote));
}

class KlwSaveOpenSave : public ::testing::Test
{
protected:
    // Saves the document to a file and opens that file in `opened`.
    void SaveAndOpen(CDaventorDoc& doc, CDaventorDoc& opened, const std::string& name)
    {
        const auto path = sandbox.Dir().File(name);
        ASSERT_TRUE(doc.SaveToPath(path.string()));
        ASSERT_TRUE(opened.OnOpenDocument(path.string()));
    }
    daventor_test::ProfileSandbox sandbox;
};

TEST_F(KlwSaveOpenSave, DocumentAsTheEditorsLeaveItComesBackByteForByte)
{
    CDaventorDoc doc;
    doc.OnNewDocument(); // levels, data tables and input slots as a new document has them
    BuildControllerSystem(doc);
    doc.RebuildLevelFrameRefs();
    CDaventorDoc opened;
    SaveAndOpen(doc, opened, "edited.klw");
    EXPECT_TRUE(SameBytes(opened.StoreToBytes(), doc.StoreToBytes()));
}

TEST_F(KlwSaveOpenSave, OpenRemakesDivisionReferencesAndThenSavesBackUnchanged)
{
    CDaventorDoc doc;
    BuildControllerSystem(doc);
    // A reference no frame gives, as a file written before a frame was deleted may hold.
    doc.Levels()[5]->m_refCount = 1;
    doc.Levels()[5]->m_refs[0] = {1, 8, 1, 8, 'X', 7};

    CDaventorDoc first;
    SaveAndOpen(doc, first, "first.klw");
    // Level 0 from the controller's first division; level 2 from its second and the router's, in frame order.
    EXPECT_EQ(first.Levels()[0]->m_refCount, 1);
    EXPECT_EQ(first.Levels()[0]->m_refs[0].label, 'V');
    ASSERT_EQ(first.Levels()[2]->m_refCount, 2);
    EXPECT_EQ(first.Levels()[2]->m_refs[0].firstDestination, 33);
    EXPECT_EQ(first.Levels()[2]->m_refs[1].frameIndex, 1);
    EXPECT_EQ(first.Levels()[2]->m_refs[1].lastSource, 16);
    EXPECT_EQ(first.Levels()[5]->m_refCount, 0);
    EXPECT_EQ(first.DataTables().size(), static_cast<size_t>(CDaventorDoc::kMinDataTables));
    EXPECT_FALSE(SameBytes(first.StoreToBytes(), doc.StoreToBytes()));

    CDaventorDoc second;
    SaveAndOpen(first, second, "second.klw");
    EXPECT_TRUE(SameBytes(second.StoreToBytes(), first.StoreToBytes()));
    const std::string file = sandbox.Dir().Read("second.klw");
    EXPECT_TRUE(SameBytes(second.StoreToBytes(), std::vector<uint8_t>(file.begin(), file.end())));
}

} // namespace
