/*
 * Tests that editing a frame or special-interface record through a RecordSheets sheet frees the
 * record's device address while the sheet is open. On Cancel the record and its claimed addresses
 * are restored and the document stays unmodified; on OK the sheet's new address is kept, the old
 * one released and the document marked modified. AddressSheet records what the sheet saw and plays
 * the user's choice. Fixture builds a new document with one frame on addresses 4 and 5.
 */
#include "app/RecordEditing.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace app;
using namespace fw;
using namespace model;
using namespace util;

using daventor_test::ProfileSandbox;

namespace {

// A sheet that moves the record to another address, as a user changing the address field would, and ends
// with the given button.
class AddressSheet final : public app::RecordSheets
{
public:
    bool hasSheet = true;
    bool ok = false;
    int newAddress = 0;
    int shown = 0;
    // Set by each Edit call from the document's state at that moment, so a test can check the
    // record's own address was released before the sheet ran.
    bool addressFreeWhileOpen = false;

    bool HasFrameSheet(const CFrame&, const CDaventorDoc&) const override { return hasSheet; }
    bool HasSpecialInterfaceSheet(const fw::Serializable&, const CDaventorDoc&) const override { return hasSheet; }
    bool EditFrame(CFrame& frame, CDaventorDoc& doc) override
    {
        ++shown;
        addressFreeWhileOpen = doc.IsDeviceAddressFree(frame.m_linkAddress);
        if (ok) {
            // The page's store step claims the chosen address.
            doc.ClaimDeviceAddress(newAddress);
            frame.m_linkAddress = newAddress;
            frame.m_name = "RENAMED";
        }
        return ok;
    }
    bool EditSpecialInterface(fw::Serializable& object, CDaventorDoc& doc) override
    {
        ++shown;
        auto& panel = dynamic_cast<CPanel&>(object);
        addressFreeWhileOpen = doc.IsDeviceAddressFree(panel.address);
        // No ClaimDeviceAddress here, unlike EditFrame, yet the accepted case expects 20 claimed
        // afterwards, so that claim has to come from EditSpecialInterfaceRecord.
        if (ok) panel.address = newAddress;
        return ok;
    }
};

struct Fixture
{
    ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;

    Fixture()
    {
        doc.OnNewDocument();
        frame = doc.AddFrame();
        frame->m_typeCode = 1;
        frame->m_linkAddress = 4;
        frame->m_secondLinkAddress = 5;
        frame->m_name = "MAIN";
        // Marks 4 and 5 as used; without this the free checks would see no claimed addresses at
        // all.
        doc.MarkUsedDeviceAddresses();
    }
};

} // namespace

TEST(EditFrame, CancelRestoresFrameAndReclaimsItsAddresses)
{
    Fixture f;
    AddressSheet sheet;
    sheet.newAddress = 9;
    f.frame->m_name = "MAIN";
    EXPECT_FALSE(app::EditFrameRecord(f.doc, *f.frame, sheet));
    EXPECT_TRUE(sheet.addressFreeWhileOpen);
    EXPECT_EQ(f.frame->m_linkAddress, 4);
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(4));
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(5));
    // The cancelled sheet returns before claiming 9, so 9 must still be free.
    EXPECT_TRUE(f.doc.IsDeviceAddressFree(9));
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(EditFrame, OkKeepsTheNewAddressAndMarksTheDocument)
{
    Fixture f;
    AddressSheet sheet;
    sheet.ok = true;
    sheet.newAddress = 9;
    EXPECT_TRUE(app::EditFrameRecord(f.doc, *f.frame, sheet));
    EXPECT_EQ(f.frame->m_name, "RENAMED");
    // Moving the frame to 9 must release its old address 4.
    EXPECT_TRUE(f.doc.IsDeviceAddressFree(4));
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(9));
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(EditSpecialInterface, WithoutASheetNothingIsReleased)
{
    Fixture f;
    auto panel = std::make_unique<CPanel>();
    panel->address = 12;
    panel->model = "Unknown";
    CPanel* p = panel.get();
    f.doc.AddSpecialInterface(std::move(panel));
    f.doc.MarkUsedDeviceAddresses();

    AddressSheet none;
    none.hasSheet = false;
    EXPECT_FALSE(app::EditSpecialInterfaceRecord(f.doc, *p, none));
    // HasSpecialInterfaceSheet returned false, so the edit returns false without showing anything
    // or releasing 12.
    EXPECT_EQ(none.shown, 0);
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(12));

    AddressSheet cancelled;
    EXPECT_FALSE(app::EditSpecialInterfaceRecord(f.doc, *p, cancelled));
    EXPECT_TRUE(cancelled.addressFreeWhileOpen);
    // 12 was freed while the sheet was open, and Cancel must claim it again.
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(12));

    AddressSheet accepted;
    accepted.ok = true;
    accepted.newAddress = 20;
    EXPECT_TRUE(app::EditSpecialInterfaceRecord(f.doc, *p, accepted));
    EXPECT_TRUE(f.doc.IsDeviceAddressFree(12));
    EXPECT_FALSE(f.doc.IsDeviceAddressFree(20));
    EXPECT_TRUE(f.doc.IsModified());
}
