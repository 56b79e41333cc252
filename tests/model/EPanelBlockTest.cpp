/*
 * Checks the stored block of E-series panels. A filled panel is written by Store at a given file
 * version and read back by Load, then compared byte for byte or field by field. Fields a version
 * predates come back at the new panel's defaults. Counts in the stream larger than the panel's
 * tables are read through, so the archive stays aligned for whatever follows, and one test builds
 * such a block by hand. Most tests make a profile sandbox because storing writes the program
 * version into the profile for most models.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordStreams.h"
#include "framework/Profile.h"
#include "framework/Version.h"
#include "model/Panel.h"
#include "model/epanel/EPanelBlock.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

namespace {

// Builds a panel with the block's fields set to values other than the defaults. Key k gets type 10
// + k % 5, value 0x2000 + k, legend "L" followed by k, and second value k % 3, for k below keys.
std::unique_ptr<CPanel> EPanel(const char* model, int type, int keys)
{
    auto p = std::make_unique<CPanel>();
    p->address = 0x40;
    p->model = model;
    p->typeCode = type;
    p->frameUse = type;
    p->ipAddress = "10.9.8.7";
    p->useEthernet = 1;
    p->keyCount = keys;
    for (int k = 0; k < keys; ++k) {
        const auto i = static_cast<size_t>(k);
        p->keyType[i] = 10 + k % 5;
        p->keyValue[i] = 0x2000 + k;
        p->keyLegend[i] = "L" + std::to_string(k);
        p->keyLegendCustom[i] = k % 2;
        p->keyText[i] = "....";
        p->keyValue2[i] = k % 3;
    }
    // Slot 1900 lies far past the key count and is filled to show whether a layout stores slots
    // beyond the count.
    p->keyLegend[1900] = "menu copy";
    p->keyType[1900] = 14;
    p->lcdColours[39] = 5;
    p->menuNames[33] = "Menu 34";
    p->secondaryMenuNames[4] = "Second 5";
    p->subpanelLevels[7] = 3;
    p->subpanelDestination[0] = 12;
    p->displayCount = 2;
    p->displays[0] = {3, 100, 2};
    p->displays[1] = {4, 200, 1};
    p->previewBusType = 2;
    p->previewBus = 33;
    p->jsMode[7] = 1;
    p->jsSrc[0] = 9;
    p->buddyPanelAddress[8] = 0x41;
    // 0 differs from the 1 that loads come back with before the breakaway field exists.
    p->showBreakaway = 0;
    return p;
}

struct EType
{
    const char* model;
    int type;
};
const EType kETypes[] = {{"TamselE", 24}, {"IvrelE", 28},  {"DorrinE", 29}, {"MorvelE", 32},
                         {"TevrinE", 33}, {"JastelE", 34}, {"NestraE", 36}};

} // namespace

// Each E-series class at the versions the block changed: read to the end and stored again to the same bytes.
TEST(EPanelBlock, RoundTripOfEveryClassAcrossVersions)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    for (const EType& e : kETypes) {
        for (int v : {12, 16, 20, 29, 31, 32, 36, 38, 44, 53}) {
            SCOPED_TRACE(std::string(e.model) + " version " + std::to_string(v));
            auto a = EPanel(e.model, e.type, 20);
            if ((e.type == 24 || e.type == 28) && v < 29) { // the classic layout of these versions ends at 256
                a->keyType[1900] = 0;
                a->keyLegend[1900].clear();
            }
            // Load must return 0, and storing the loaded panel must give the same bytes;
            // FirstDifference returns -1 when nothing differs.
            const auto bytes = Store(*a, v);
            auto b = std::make_unique<CPanel>();
            ASSERT_EQ(Load(*b, bytes, v), 0u);
            EXPECT_EQ(FirstDifference(Store(*b, v), bytes), -1);
            EXPECT_EQ(b->keyLegend[19], "L19");
            EXPECT_EQ(b->keyValue[19], 0x2000 + 19);
            // Slot 1900 and the menu names are checked only for model 24 from version 29.
            if (e.type == 24 && v >= 29) {
                EXPECT_EQ(b->keyLegend[1900], "menu copy");
                EXPECT_EQ(b->menuNames[33], "Menu 34");
            }
        }
    }
}

TEST(EPanelBlock, VersionGatesOnLoad)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    struct Case
    {
        int version;
        int buddy8;
        int breakaway;
        int jsSrc0;
        int displays;
        int previewBus;
    };
    // A BrenikE panel: buddies from 44, show breakaway from 45, joystick from 37, displays and preview from 32.
    for (const Case c : {Case{53, 0x41, 0, 9, 2, 33}, Case{44, 0x41, 1, 9, 2, 33}, Case{43, -1, 1, 9, 2, 33},
                         Case{36, -1, 1, 0, 2, 33}, Case{31, -1, 1, 0, 0, 0}}) {
        // A field absent at a version keeps the new panel's default: -1 for buddy addresses, 1 for
        // show breakaway, and 0 for the rest.
        SCOPED_TRACE(c.version);
        auto a = EPanel("DorrinE", 29, 8);
        auto b = std::make_unique<CPanel>();
        ASSERT_EQ(Load(*b, Store(*a, c.version), c.version), 0u);
        EXPECT_EQ(b->buddyPanelAddress[8], c.buddy8);
        EXPECT_EQ(b->showBreakaway, c.breakaway);
        EXPECT_EQ(b->jsSrc[0], c.jsSrc0);
        EXPECT_EQ(b->displayCount, c.displays);
        EXPECT_EQ(b->previewBus, c.previewBus);
    }
    // An IvrelE panel of version 31 has two-word display records and no text pairs.
    auto ivrel = EPanel("IvrelE", 28, 4);
    ivrel->keyText[1] = "preset";
    auto b = std::make_unique<CPanel>();
    ASSERT_EQ(Load(*b, Store(*ivrel, 31), 31), 0u);
    // The third display word comes back 0 at version 31 and is kept at 32.
    EXPECT_EQ(b->displays[1], (EPanelDisplay{4, 200, 0}));
    EXPECT_EQ(b->keyText[1], "");
    ASSERT_EQ(Load(*b, Store(*ivrel, 32), 32), 0u);
    EXPECT_EQ(b->displays[1], (EPanelDisplay{4, 200, 1}));
    EXPECT_EQ(b->keyText[1], "preset");
}

TEST(EPanelBlock, LcdPanelsCarryEverySlot)
{
    daventor_test::ProfileSandbox sandbox;
    auto a = EPanel("TamselE", 24, 16);
    a->keyValue2[20] = 2; // beyond the key count: not stored
    const auto bytes = Store(*a, 53);
    fw::Archive in(bytes);
    // Skips the address word, the four strings and the two type words to reach the network fields.
    in.ReadWord();
    for (int i = 0; i < 4; ++i)
        in.ReadString();
    in.ReadWord();
    in.ReadWord();
    EXPECT_EQ(in.ReadString(), "10.9.8.7");
    in.ReadByte();
    EXPECT_EQ(in.ReadWord(), 16);
    EXPECT_EQ(in.ReadWord(), 0);
    // After the key count of 16 and an extension length of 0, the first array's count is
    // kKeySlots, not 16.
    EXPECT_EQ(in.ReadWord(), CPanel::kKeySlots);

    auto b = std::make_unique<CPanel>();
    // Filling with 7 shows that every slot is written on load, whether stored or not.
    std::fill(b->keyValue2.begin(), b->keyValue2.end(), 7);
    ASSERT_EQ(Load(*b, bytes, 53), 0u);
    EXPECT_EQ(b->keyValue2[15], 0);
    // Slot 14 holds 14 % 3 = 2 from EPanel. Slots 16 and above were never set, yet every 7 is
    // overwritten, down to the last slot, 2399.
    EXPECT_EQ(b->keyValue2[14], 2);
    EXPECT_EQ(b->keyValue2[16], 0);
    EXPECT_EQ(b->keyValue2[2399], 0);
}

TEST(EPanelBlock, StreamCountsBeyondTheRecordAreConsumed)
{
    // A hand-built JastelE block: extension of 3 words, 2405 key types, 12 displays.
    auto build = [](int type) {
        fw::Archive ar;
        ar.WriteWord(0x40);
        for (const char* t : {"n", "d", "m", "s"})
            ar.WriteString(t);
        ar.WriteWord(static_cast<uint16_t>(type));
        ar.WriteWord(static_cast<uint16_t>(type));
        ar.WriteString("1.2.3.4");
        ar.WriteByte(1);
        // The key count 2405 exceeds the panel's slots; the load caps keyCount at kKeySlots.
        ar.WriteWord(2405);
        // The three extension words are read and dropped.
        ar.WriteWord(3);
        for (int i = 0; i < 3; ++i)
            ar.WriteWord(0xEEEE);
        for (int arrays = 0; arrays < 2; ++arrays) {
            ar.WriteWord(2405);
            for (int i = 0; i < 2405; ++i)
                ar.WriteWord(static_cast<uint16_t>(i));
        }
        ar.WriteWord(2405);
        for (int i = 0; i < 2405; ++i) {
            ar.WriteByte(1);
            ar.WriteString("L");
        }
        // Text pairs are written only for type 34.
        if (type == 34) {
            ar.WriteWord(2405);
            for (int i = 0; i < 2405; ++i) {
                ar.WriteString("T");
                ar.WriteWord(65);
            }
        }
        // Two arrays of nine words, holding i + 1; subpanelLevels[7] comes back as 8.
        for (int arrays = 0; arrays < 2; ++arrays) {
            ar.WriteWord(9);
            for (int i = 0; i < 9; ++i)
                ar.WriteWord(static_cast<uint16_t>(i + 1));
        }
        // Twelve displays exceed the table. Type 34 keeps 10 of them, while type 29 ends with a
        // display count of 0.
        ar.WriteWord(12);
        for (int i = 0; i < 12; ++i) {
            ar.WriteWord(static_cast<uint16_t>(i));
            ar.WriteWord(static_cast<uint16_t>(100 + i));
            ar.WriteWord(1);
        }
        ar.WriteWord(1);  // preview bus type
        ar.WriteLong(77); // preview bus
        for (int i = 0; i < 32; ++i)
            ar.WriteLong(i);
        // Type 29 carries nine buddy addresses 0x20 + i, so buddy 8 is 0x28, followed by one more
        // long.
        if (type == 29) {
            for (int i = 0; i < 9; ++i)
                ar.WriteLong(0x20 + i);
            ar.WriteLong(0);
        }
        // A sentinel after the block: reading it back after Serialize shows that exactly the
        // block's bytes were consumed.
        ar.WriteDword(0xFEEDBEEF);
        return ar.TakeBytes();
    };
    for (int type : {34, 29}) {
        SCOPED_TRACE(type);
        auto p = std::make_unique<CPanel>();
        fw::Archive in(build(type), Context(53));
        p->Serialize(in);
        EXPECT_EQ(in.ReadDword(), 0xFEEDBEEFu);
        EXPECT_EQ(p->keyCount, CPanel::kKeySlots);
        EXPECT_EQ(p->keyType[2399], 2399);
        EXPECT_EQ(p->subpanelLevels[7], 8);
        // Display 9's destination is 100 + 9 = 109 for both types.
        EXPECT_EQ(p->displayCount, type == 34 ? 10 : 0);
        EXPECT_EQ(p->displays[9].destination, 109);
        EXPECT_EQ(p->previewBus, 77);
        EXPECT_EQ(p->jsSrc[7], 31);
        if (type == 29) {
            EXPECT_EQ(p->buddyPanelAddress[8], 0x28);
        }
    }
}

TEST(EPanelBlock, DisplayCountsAreKeptWithinTheTableOnStore)
{
    daventor_test::ProfileSandbox sandbox;
    for (const EType& e : kETypes) {
        SCOPED_TRACE(e.model);
        auto a = EPanel(e.model, e.type, 4);
        a->displayCount = 12;
        auto b = std::make_unique<CPanel>();
        ASSERT_EQ(Load(*b, Store(*a, 53), 53), 0u);
        // With twelve displays stored, models 24, 29 and 32 reload a count of 0; the others reload
        // 10.
        const bool resets = e.type == 24 || e.type == 29 || e.type == 32;
        EXPECT_EQ(b->displayCount, resets ? 0 : 10);
    }
}

TEST(EPanelBlock, StoringRecordsTheProgramVersionExceptForNestra)
{
    daventor_test::ProfileSandbox sandbox;
    auto nestra = EPanel("NestraE", 36, 2);
    // Storing a NestraE panel leaves the version key out of the profile, while the MorvelE store
    // below writes the program's file version.
    Store(*nestra, 53);
    EXPECT_FALSE(fw::Profile::Default().HasKey("daventor version", "version"));
    auto morvel = EPanel("MorvelE", 32, 2);
    Store(*morvel, 53);
    EXPECT_EQ(fw::Profile::Default().GetString("daventor version", "version", ""), GetProgramFileVersion());
}
