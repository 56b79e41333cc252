#include <gtest/gtest.h>

#include <memory>

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "RecordStreams.h"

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

TEST(PanelDocument, EditFreesTheAddressWhileTheSheetRuns)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    doc.OnNewDocument();
    CPanel p;
    p.address = 20;
    ASSERT_EQ(doc.ClaimDeviceAddress(20), 1);

    EXPECT_EQ(p.Edit(&doc), 0); // no sheet installed
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));

    auto& services = CPanel::GetServices();
    int answer = 0;
    services.edit = [&](CPanel& panel, CDaventorDoc* d) {
        EXPECT_TRUE(d->IsDeviceAddressFree(20));
        panel.address = 21;
        return answer;
    };
    EXPECT_EQ(p.Edit(&doc), 0); // Cancel: the old address stays the panel's and claimed
    EXPECT_EQ(p.address, 20);
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));
    EXPECT_TRUE(doc.IsDeviceAddressFree(21));

    answer = 9;
    EXPECT_EQ(p.Edit(&doc), 9);
    EXPECT_EQ(p.address, 21);
    EXPECT_TRUE(doc.IsDeviceAddressFree(20));
    EXPECT_FALSE(doc.IsDeviceAddressFree(21));
    services.edit = nullptr;
}
