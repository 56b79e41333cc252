#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "RecordStreams.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

TEST(PanelDocument, StoringKeepsIndexesBelowTheDocumentsTables)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < 30; ++i)
        doc.AddSource();
    for (int i = 0; i < 5; ++i)
        doc.AddDestination();
    CPanel p;
    p.sourceScrollMax = 40;
    p.destinationScrollMax = 4;
    p.destinationScrollMin = 40; // only the two indexes are kept in range
    fw::Archive out(Context(53, 10.0, &doc));
    p.Serialize(out);
    CPanel back;
    EXPECT_EQ(Load(back, out.TakeBytes(), 53), 0u);
    EXPECT_EQ(back.sourceScrollMax, 29);
    EXPECT_EQ(back.destinationScrollMax, 4);
    EXPECT_EQ(back.destinationScrollMin, 40);

    CDaventorDoc empty; // no destinations: nothing to keep the index below
    empty.OnNewDocument();
    p.destinationScrollMax = 9;
    fw::Archive out2(Context(53, 10.0, &empty));
    p.Serialize(out2);
    EXPECT_EQ(Load(back, out2.TakeBytes(), 53), 0u);
    EXPECT_EQ(back.destinationScrollMax, 9);
}

// A step range is saved as it is read back: one that runs from a row of the table to past its end is saved ending on
// the last row, one both of whose ends lie past the table names no row and is saved as held, never inverted. Saving
// again what was read changes nothing.
TEST(PanelDocument, AStepRangePastTheTableIsSavedAsHeld)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    doc.OnNewDocument();
    for (int i = 0; i < 24; ++i)
        doc.AddSource();
    struct Case
    {
        std::pair<int, int> held, read;
    };
    const Case cases[] = {
        {{25, 25}, {25, 25}},                       // both past the table
        {{24, 30}, {24, 30}}, {{2, 25}, {2, 23}},   // to the table's end
        {{2, 23}, {2, 23}},   {{30, 26}, {30, 26}}, // stored inverted past the table: kept as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held.first << ".." << c.held.second);
        CPanel p;
        p.sourceScrollMin = c.held.first;
        p.sourceScrollMax = c.held.second;
        fw::Archive out(Context(53, 10.0, &doc));
        p.Serialize(out);
        const std::vector<uint8_t> saved = out.TakeBytes();
        CPanel back;
        EXPECT_EQ(Load(back, saved, 53), 0u);
        EXPECT_EQ(std::make_pair(back.sourceScrollMin, back.sourceScrollMax), c.read);
        fw::Archive again(Context(53, 10.0, &doc));
        back.Serialize(again);
        EXPECT_EQ(again.TakeBytes(), saved);
    }
}

TEST(PanelDocument, EditFreesTheAddressWhileTheSheetRuns)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    doc.OnNewDocument();
    CPanel p;
    p.address = 20;
    ASSERT_EQ(doc.ClaimDeviceAddress(20), 1);

    EXPECT_EQ(p.Edit(&doc, {}), 0); // no sheet
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));

    int answer = 0;
    const PanelEditor sheet = [&](CPanel& panel, CDaventorDoc* d) {
        EXPECT_TRUE(d->IsDeviceAddressFree(20));
        panel.address = 21;
        return answer;
    };
    EXPECT_EQ(p.Edit(&doc, sheet), 0); // Cancel: the old address stays the panel's and claimed
    EXPECT_EQ(p.address, 20);
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));
    EXPECT_TRUE(doc.IsDeviceAddressFree(21));

    answer = 9;
    EXPECT_EQ(p.Edit(&doc, sheet), 9);
    EXPECT_EQ(p.address, 21);
    EXPECT_TRUE(doc.IsDeviceAddressFree(20));
    EXPECT_FALSE(doc.IsDeviceAddressFree(21));
}

#include "model/Frame.h"

// Frames of every storage kind and E-series panels of every class, through a whole document file and back.
TEST(PanelDocument, WholeDocumentRoundTripOfFramesAndEPanels)
{
    daventor_test::ProfileSandbox sandbox;
    for (int v : {20, 36, 53}) {
        SCOPED_TRACE(v);
        CDaventorDoc doc;
        doc.OnNewDocument();
        doc.SetKlwVersion(v);
        int address = 1;
        for (int type : {48, 55, 57, 58, 59, 60}) {
            CFrame* f = doc.AddFrame();
            f->m_typeCode = type;
            f->m_linkAddress = address++;
            f->m_inputCount = 16;
            f->m_outputCount = 16;
            f->m_name = "F" + std::to_string(type);
            f->m_ludrinStorage.m_ports[1].m_baudRate = 9600;
            f->m_veltoStorage.m_frameType = 1;
            f->m_ombStorage.m_xptRedundancy = 0;
            f->m_snmpStorage.m_frameCount = 1;
            f->m_outputPriorities[0] = 2;
        }
        for (int type : {24, 28, 29, 32, 33, 34, 36}) {
            if ((type == 24 || type == 28) && v < 29)
                continue; // such files held these panels in the old form, which an open removes
            CPanel* p = doc.AddPanel();
            p->address = address++;
            p->typeCode = p->frameUse = type;
            p->keyCount = 4;
            p->keyType[3] = 10;
            p->keyLegend[3] = "K3";
            p->jsMode[1] = 1;
        }
        const std::string path = sandbox.Dir().File("doc" + std::to_string(v) + ".klw").string();
        ASSERT_TRUE(doc.SaveToPath(path));
        CDaventorDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(path));
        ASSERT_EQ(loaded.Frames().size(), doc.Frames().size());
        for (size_t i = 0; i < doc.Frames().size(); ++i) {
            CFrame& back = *loaded.Frames()[i];
            if ((back.m_typeCode == 57 || back.m_typeCode == 58) && v <= 39) {
                EXPECT_EQ(back.m_divisions[0].m_lastInput, 16); // whole-frame division of older files
                back.m_divisions = doc.Frames()[i]->m_divisions;
            }
            EXPECT_EQ(FirstDifference(Store(back, v), Store(*doc.Frames()[i], v)), -1) << i;
        }
        ASSERT_EQ(loaded.Panels().size(), doc.Panels().size());
        for (size_t i = 0; i < doc.Panels().size(); ++i) {
            EXPECT_EQ(loaded.Panels()[i]->keyLegend[3], "K3");
            EXPECT_EQ(FirstDifference(Store(*loaded.Panels()[i], v), Store(*doc.Panels()[i], v)), -1) << i;
        }
    }
}

// A frame's local panel has no device address and nothing the E-series conversion could stand in for: an open
// asks only about the panels on the device link and leaves the local panel's keys as they were saved.
TEST(PanelDocument, OpenLeavesAFramesLocalPanelAlone)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    doc.OnNewDocument();
    CFrame* frame = doc.AddFrame();
    frame->m_linkAddress = 2;
    frame->m_inputCount = frame->m_outputCount = 16;
    frame->m_localPanelType = 23;
    CPanel& local = frame->m_localPanel;
    local.model = "Ivrel";
    local.typeCode = local.frameUse = 23;
    local.address = -1;
    local.description = "Local Panel";
    local.keyCount = 32;
    local.keyType[0] = 2; // a source key
    local.keyValue[0] = 5;
    local.keyType[1] = 3; // a destination key
    local.keyValue[1] = 7;
    local.keyType[2] = 42;
    local.keyValue2[2] = 3;
    CPanel* onLink = doc.AddPanel();
    onLink->model = "Jastel";
    onLink->typeCode = onLink->frameUse = 3;
    onLink->address = 0x21;
    const std::string path = sandbox.Dir().File("local.klw").string();
    ASSERT_TRUE(doc.SaveToPath(path));

    int conversions = 0;
    const PanelConverter convert = [&](const CPanel& from, CPanel& to, const CDaventorDoc*) {
        ++conversions;
        to.model = from.model + "E";
        to.typeCode = 28;
        return true;
    };
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("The setup for Jastel at Hemlin Address 21 is not supported by this system type. Convert?",
                   fw::Answer::Yes);
    CDaventorDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(path, convert));
    EXPECT_EQ(conversions, 1) << "only the panel on the device link";
    ASSERT_EQ(loaded.Panels().size(), 1u);
    EXPECT_EQ(loaded.Panels()[0]->model, "JastelE");
    ASSERT_EQ(loaded.Frames().size(), 1u);
    const CFrame& back = *loaded.Frames()[0];
    EXPECT_EQ(back.m_localPanel.model, "Ivrel");
    EXPECT_EQ(back.m_localPanel.typeCode, 23);
    EXPECT_EQ(FirstDifference(Store(*loaded.Frames()[0], 53), Store(*frame, 53)), -1);
}
