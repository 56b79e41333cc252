/*
 * Streams CPanel records through the archive at chosen format versions and checks the panel rules
 * around them: key record counts, head-field defaults, the conversion question, copying, key
 * remapping, the block header, Tosk key positions, the LCD legend limit and the legend layout.
 * Store and Load come from RecordStreams.h. Load returns the bytes left unread, so each
 * ASSERT_EQ(..., 0u) checks that a load consumed exactly the stream. Every question a load asks is
 * answered by a ScriptedPrompter, which is given each expected text and answer up front.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordStreams.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

namespace {

// Builds a panel at address 0x21 with a distinct value in each field the stream carries. Keys sit
// at 0, 63, 255 and 300, so each key-count limit of the layouts cuts somewhere visible.
std::unique_ptr<CPanel> ClassicPanel(const char* model, int type, int frameUse)
{
    auto p = std::make_unique<CPanel>();
    p->address = 0x21;
    p->name = "Desk";
    p->model = model;
    p->typeCode = type;
    p->frameUse = frameUse;
    p->joystickMode = 2;
    p->joystickLevels = 3;
    p->joystickSources = {1, 2, 3, 4, 5, 6, 7, 8};
    p->showBreakaway = 5;
    p->routeStatusFlags = 6;
    p->systemDataBytes[5] = 9;
    p->subpanelDestination[7] = 44;
    p->keyCount = 40;
    p->keyType[0] = 10;
    p->keyValue[0] = 300;
    p->keyText[0] = "CAM1";
    p->keyValue2[0] = 2;
    p->keyLegend[0] = "Camera";
    p->keyType[63] = 11;
    p->keyType[255] = 12;
    p->keyType[300] = 13;
    p->keyLegend[300] = "far";
    p->previewDestination[1] = 4;
    p->previewBus = 255;
    p->sourceScrollMax = 40;
    p->optionLines = {"a=1", "b=2"};
    p->hasLcdModes = 1;
    p->lcdModeText = "modes";
    p->ipAddress = "10.0.0.7";
    p->useEthernet = 1;
    return p;
}

// A classic panel stream written field by field, with `keys` key records and recognisable trailing fields.
std::vector<uint8_t> HandBuiltClassic(int version, int frameUse, uint32_t keys)
{
    // Writes the fields in stream order without going through CPanel::Serialize, so a load shows
    // where each value lands. The order is the address word 0x30, four strings with the model
    // "Kemrow", the frame use, then type 0.
    fw::Archive ar;
    ar.WriteWord(0x30);
    for (const char* t : {"Hand", "", "Kemrow", "Yarrel status"})
        ar.WriteString(t);
    ar.WriteWord(static_cast<uint16_t>(frameUse));
    ar.WriteWord(0); // type 0: no conversion question
    // Seventeen zero words (1 + 1 + 1 + 8 + 6) fill the stream between the type and the packed
    // word below.
    for (int i = 0; i < 1 + 1 + 1 + 8 + 6; ++i)
        ar.WriteWord(0);
    // The 3 in bits 8 and up of this word is what the load is expected to return as
    // routeStatusFlags.
    ar.WriteWord(0x8000 | (3 << 8) | 1);
    for (int i = 0; i < 12; ++i)
        ar.WriteWord(255);
    ar.WriteWord(1);
    for (int i = 0; i < 16; ++i)
        ar.WriteWord(0);
    ar.WriteWord(3000); // key count of the model: more than there are slots
    // From version 20, the key records are preceded by their own 32-bit count.
    if (version >= 20) ar.WriteDword(keys);
    for (uint32_t k = 0; k < keys; ++k) {
        ar.WriteWord(static_cast<uint16_t>(k % 100 + 1));
        ar.WriteWord(static_cast<uint16_t>(k));
        ar.WriteString("K" + std::to_string(k));
        // The fourth field of each key record widens from a byte to a word at version 36.
        if (version >= 36)
            ar.WriteWord(1);
        else
            ar.WriteByte(1);
        ar.WriteString("");
    }
    // Twenty-one words of 7 follow the keys. The previewBus and sourceScrollMax checks read them
    // back, which shows the load stayed in step after the keys.
    for (int i = 0; i < 16 + 5; ++i)
        ar.WriteWord(7);
    // The trailing fields depend on the version: the option list from 20, the 9 that loads as
    // hasLcdModes from 21, and the IP string with its byte from 27.
    if (version >= 20) {
        ar.WriteDword(1);
        ar.WriteString("tail=1");
    }
    if (version >= 21) {
        ar.WriteDword(9);
        ar.WriteString("lcd");
    }
    if (version >= 27) {
        ar.WriteString("10.1.1.1");
        ar.WriteByte(1);
    }
    return ar.TakeBytes();
}

} // namespace

// One panel of each classic family at the versions the layout changed: read to the end and stored again to the
// same bytes; the conversion question comes with every convertible type and is answered No.
TEST(PanelRecord, ClassicRoundTripAcrossVersions)
{
    struct Family
    {
        const char* model;
        int type;
        int frameUse;
        bool convertible;
    };
    const Family families[] = {{"Brenik", 1, 1, false},  {"BrenikA", 4, 4, false}, {"Jastel", 3, 3, true},
                               {"Kemrow", 8, 8, true},   {"Morvel", 9, 9, true},   {"Tevrin", 11, 11, true},
                               {"Nestra", 12, 12, true}, {"Tamsel", 14, 29, true}, {"Elbric-32", 17, 26, true},
                               {"Olbrin", 16, 16, true}, {"Ivrel", 23, 23, true},  {"Drevis-MCS", 27, 27, false}};
    // Each family is stored at versions 12, 16, 20, 36, 38 and 53. Convertible families get the
    // Convert question, answered No. Drevis-MCS is asked nothing, and each other family gets the
    // cannot-be-converted notice.
    for (const Family& f : families) {
        for (int v : {12, 16, 20, 36, 38, 53}) {
            SCOPED_TRACE(std::string(f.model) + " version " + std::to_string(v));
            daventor_test::ScriptedPrompter prompts;
            if (f.convertible)
                prompts.Expect(std::string("The setup for ") + f.model +
                                   " at Hemlin Address 21 is not supported by this system type. Convert?",
                               fw::Answer::No);
            else if (std::string(f.model) != "Drevis-MCS")
                prompts.Expect(std::string("The ") + f.model +
                               " at Hemlin Address 21 cannot be converted to an E-Panel");
            auto a = ClassicPanel(f.model, f.type, f.frameUse);
            // Key 300 is expected to survive only with frame use 29, or with frame use 26 from
            // version 21 on.
            const bool farKeys = f.frameUse == 29 || (f.frameUse == 26 && v >= 21);
            if (!farKeys) { // keys the layout cannot carry would change the stored key count on the way back
                a->keyType[300] = 0;
                a->keyLegend[300].clear();
            }
            const auto bytes = Store(*a, v);
            auto b = std::make_unique<CPanel>();
            ASSERT_EQ(Load(*b, bytes, v), 0u);
            // Storing the loaded panel again must give the first stream byte for byte. -1 means
            // neither a differing byte nor a length mismatch.
            EXPECT_EQ(FirstDifference(Store(*b, v), bytes), -1);
            EXPECT_EQ(b->keyText[0], "CAM1");
            EXPECT_EQ(b->keyValue2[0], 2);
            EXPECT_EQ(b->joystickLevels, 3);
            EXPECT_EQ(b->keyType[300], farKeys ? 13 : 0);
            // Option lines appear from version 20 and the IP address from 27, so older versions
            // load them empty.
            EXPECT_EQ(b->optionLines.size(), v >= 20 ? 2u : 0u);
            EXPECT_EQ(b->ipAddress, v >= 27 ? "10.0.0.7" : "");
        }
    }
}

TEST(PanelRecord, KeyRecordCounts)
{
    daventor_test::ScriptedPrompter prompts;
    // Version 19 always carries 512 records (frame use 29 keeps all of them).
    auto a = ClassicPanel("Kemrow", 0, 29);
    // Slot 511 is the last of the 512 records version 19 carries. Slot 600 lies past them, so it
    // loads as 0.
    a->keyType[511] = 4;
    a->keyType[600] = 4;
    auto b = std::make_unique<CPanel>();
    ASSERT_EQ(Load(*b, Store(*a, 19), 19), 0u);
    EXPECT_EQ(b->keyType[511], 4);
    EXPECT_EQ(b->keyType[600], 0);

    // From 20 on: 1 + the last used key, 0 without keys.
    CPanel empty;
    // An empty panel at version 20 stores a count of 0, and loading that still empties slot 5 of
    // c.
    auto bytes = Store(empty, 20);
    CPanel c;
    c.keyType[5] = 9; // cleared: slots past the stored count are emptied
    ASSERT_EQ(Load(c, bytes, 20), 0u);
    EXPECT_EQ(c.keyType[5], 0);
    auto withKeys = ClassicPanel("Kemrow", 0, 29);
    withKeys->keyLegend[700] = "x";
    // A legend alone on key 700 makes it a used key, so the stream grows to carry records up to
    // it.
    EXPECT_GT(Store(*withKeys, 20).size(), Store(*ClassicPanel("Kemrow", 0, 29), 20).size());

    // Versions up to 7 keep 64 keys, up to 11 keep 256.
    auto d = std::make_unique<CPanel>();
    ASSERT_EQ(Load(*d, Store(*a, 7), 7), 0u);
    EXPECT_EQ(d->keyType[63], 11);
    EXPECT_EQ(d->keyType[255], 0);
    ASSERT_EQ(Load(*d, Store(*a, 11), 11), 0u);
    EXPECT_EQ(d->keyType[255], 12);
    EXPECT_EQ(d->keyType[300], 0);
}

TEST(PanelRecord, KeyCountBeyondTheSlotsLoadsBoundedAndInStep)
{
    daventor_test::ScriptedPrompter prompts;
    for (int v : {20, 36, 53}) {
        SCOPED_TRACE(v);
        CPanel p;
        // The 2410 records go past the slots. The load keeps kKeySlots keys and reads the rest
        // through, so keyText[2399] still holds "K2399", the later fields arrive in step, and no
        // bytes are left over.
        ASSERT_EQ(Load(p, HandBuiltClassic(v, 29, 2410), v), 0u);
        EXPECT_EQ(p.keyCount, CPanel::kKeySlots);
        EXPECT_EQ(p.keyText[2399], "K2399");
        EXPECT_EQ(p.keyType[2399], 2399 % 100 + 1);
        EXPECT_EQ(p.previewBus, 7);
        EXPECT_EQ(p.sourceScrollMax, 7);
        EXPECT_EQ(p.optionLines, std::vector<std::string>{"tail=1"});
        EXPECT_EQ(p.hasLcdModes, v >= 21 ? 9 : 0);
        EXPECT_EQ(p.useEthernet, v >= 27 ? 1 : 0);
        EXPECT_EQ(p.address, 0x30);
        EXPECT_EQ(p.routeStatusFlags, 3);
    }
}

TEST(PanelRecord, HeadAndSettingsRules)
{
    daventor_test::ScriptedPrompter prompts;
    // Joystick level 0 is stored as 0 and comes back as 1; no address stays no address.
    auto a = ClassicPanel("Kemrow", 0, 8);
    a->joystickLevels = 0;
    a->address = -1;
    // A baud rate of 12 is expected back as 7.
    a->baudRate = 12;
    auto b = std::make_unique<CPanel>();
    ASSERT_EQ(Load(*b, Store(*a, 53), 53), 0u);
    EXPECT_EQ(b->joystickLevels, 1);
    EXPECT_EQ(b->address, -1);
    EXPECT_EQ(b->baudRate, 7);

    // A frame use outside 0 to 60 stores type 0.
    a->frameUse = 70;
    a->typeCode = 9;
    ASSERT_EQ(Load(*b, Store(*a, 53), 53), 0u);
    EXPECT_EQ(b->frameUse, 0);
    EXPECT_EQ(b->typeCode, 0);

    // Old Jastel streams take sleep 1, display 15 and the default system data.
    auto j = ClassicPanel("Jastel", 0, 3);
    // At version 9, showBreakaway, routeStatusFlags and systemDataBytes load as 1, 15 and a
    // default CPanel's bytes. At version 10, the stored 5 and 6 come back.
    ASSERT_EQ(Load(*b, Store(*j, 9), 9), 0u);
    EXPECT_EQ(b->showBreakaway, 1);
    EXPECT_EQ(b->routeStatusFlags, 15);
    EXPECT_EQ(b->systemDataBytes, CPanel().systemDataBytes);
    ASSERT_EQ(Load(*b, Store(*j, 10), 10), 0u);
    EXPECT_EQ(b->showBreakaway, 5);
    EXPECT_EQ(b->routeStatusFlags, 6);
}

TEST(PanelRecord, LateEPanelsOfOldVersionsUseTheClassicLayout)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    // Each of these type codes, stored at version 28 with frame use 24, loads with oldEForm 1 and
    // keeps key 3 and both option lines. The same panel stored at version 29 loads with oldEForm
    // 0.
    for (int type : {24, 25, 26, 35, 28}) {
        SCOPED_TRACE(type);
        auto a = ClassicPanel("TamselE", type, 24);
        a->keyType[3] = 14;
        const auto bytes = Store(*a, 28);
        auto b = std::make_unique<CPanel>();
        ASSERT_EQ(Load(*b, bytes, 28), 0u);
        EXPECT_EQ(b->oldEForm, 1);
        EXPECT_EQ(b->keyType[3], 14);
        EXPECT_EQ(b->optionLines.size(), 2u);
        auto c = std::make_unique<CPanel>();
        ASSERT_EQ(Load(*c, Store(*a, 29), 29), 0u);
        EXPECT_EQ(c->oldEForm, 0);
    }
}

TEST(PanelRecord, ConversionQuestion)
{
    auto stream = Store(*ClassicPanel("Jastel", 3, 3), 53);
    const std::string question =
        "The setup for Jastel at Hemlin Address 21 is not supported by this system type. Convert?";
    // Loaded as the document loads it, with the converter of the load in progress.
    CDaventorDoc doc;
    auto load = [&](CPanel& p) {
        // The context carries version 53, generation 10.0 and the document as owner, and through
        // that owner the load reaches the converter set on doc.
        fw::Archive ar(stream, records_test::Context(53, 10.0, &doc));
        p.Serialize(ar);
    };
    {
        // Yes without a converter keeps the classic panel.
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(question, fw::Answer::Yes);
        CPanel p;
        load(p);
        EXPECT_EQ(p.typeCode, 3);
    }
    // The loaded panel takes the new type and model from the converter. It does not take the
    // converter's option lines: the two lines from the stream remain.
    doc.SetLoadPanelConverter([](const CPanel& from, CPanel& to, const CDaventorDoc*) {
        to.typeCode = 34;
        to.model = "JastelE";
        to.address = from.address;
        to.optionLines = {"not copied"};
        return true;
    });
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(question, fw::Answer::Yes);
        CPanel p;
        load(p);
        EXPECT_EQ(p.typeCode, 34);
        EXPECT_EQ(p.model, "JastelE");
        EXPECT_EQ(p.optionLines.size(), 2u);
    }
    // A converter that returns false makes the load show a second message, and the panel keeps the
    // classic type 3.
    doc.SetLoadPanelConverter([](const CPanel&, CPanel&, const CDaventorDoc*) { return false; });
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(question, fw::Answer::Yes).Expect("Cannot import panel type with automatic conversion");
        CPanel p;
        load(p);
        EXPECT_EQ(p.typeCode, 3);
    }
}

TEST(PanelRecord, CopyFromTakesEverythingButTheTextList)
{
    auto a = ClassicPanel("Kemrow", 8, 8);
    a->displayCount = 3;
    a->displays[2] = {4, 5, 6};
    a->menuNames[33] = "Last";
    a->buddyPanelAddress[8] = 7;
    a->keyLegendCustom[2399] = 1;
    CPanel b;
    b.optionLines = {"mine"};
    // CopyFrom brings over the address, displays, menu names, buddy addresses, custom legend flags
    // and keys from a, but b keeps its own optionLines.
    b.CopyFrom(*a);
    EXPECT_EQ(b.optionLines, std::vector<std::string>{"mine"});
    EXPECT_EQ(b.address, 0x21);
    EXPECT_EQ(b.displays[2], (EPanelDisplay{4, 5, 6}));
    EXPECT_EQ(b.menuNames[33], "Last");
    EXPECT_EQ(b.buddyPanelAddress[8], 7);
    EXPECT_EQ(b.keyLegendCustom[2399], 1);
    EXPECT_EQ(b.keyText[0], "CAM1");
}

TEST(PanelRecord, RemapKeys)
{
    // The map's index is the old position and its value the new one: 0 goes to 2, 1 is removed, 2
    // goes to 0 and 3 goes to 1.
    const std::vector<int> map = {2, -1, 0, 1};
    CPanel p;
    p.model = "Unknown";
    p.joystickMode = 4;
    p.joystickDestination = 1;
    p.subpanelDestination = {0, 1, 2, 3, 4, -1, 0, 0};
    // Subpanel destinations 0 to 3 become 2, 9, 0 and 1, with the removed 1 taking the last
    // argument 9. The entry 4 lies outside the map and -1 means none, so both stay.
    p.RemapKeys(false, map, 4, 3, true, 9);
    EXPECT_EQ(p.joystickDestination, 1); // binary joystick modes keep their destination
    EXPECT_EQ(p.subpanelDestination, (std::array<int, 8>{2, 9, 0, 1, 4, -1, 2, 2}));

    p.joystickMode = 1;
    p.joystickSources = {0, 1, 2, 3, 4, -1, 3, 0};
    // With true as the first argument and joystick mode 1, the joystick sources are remapped the
    // same way, so 3 becomes 1 and 0 becomes 2.
    p.RemapKeys(true, map, 4, 3, true, 9);
    EXPECT_EQ(p.joystickSources, (std::array<int, 8>{2, 9, 0, 1, 4, -1, 1, 2}));
}

TEST(PanelRecord, BlockHeader)
{
    CPanel p;
    p.frameUse = 29;
    p.typeCode = 33;
    p.ipAddress = "192.168.0.5";
    uint8_t buf[12] = {};
    // An 11-byte buffer is too short for the 12-byte header, so -1 is returned.
    EXPECT_EQ(p.WriteBlockHeader(buf, 11, 5, 6), -1);
    // The header is the frame use, the type code, the 32-bit value high byte first, the four IP
    // octets, then the last argument and a zero byte. The return value is the 12 bytes written.
    EXPECT_EQ(p.WriteBlockHeader(buf, 12, 0x01020304, 6), 12);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 12), (std::vector<uint8_t>{29, 33, 1, 2, 3, 4, 192, 168, 0, 5, 6, 0}));
    p.useEthernet = 1;
    p.ipAddress = "bad";
    // With Ethernet on and an IP that does not parse, the octets are written as zeros, and the
    // byte passed as 14 comes out as 15.
    p.WriteBlockHeader(buf, 12, 0, 14);
    EXPECT_EQ(std::vector<uint8_t>(buf + 6, buf + 12), (std::vector<uint8_t>{0, 0, 0, 0, 15, 0}));
}

TEST(PanelRecord, ToskKeyPosition)
{
    // Group 0 gives the key number unchanged, while the other groups land at slots from 128 up,
    // depending on keyValue2, group and size. Key 7 lies past keyCount 6 and still gets a
    // position.
    CPanel p;
    p.keyCount = 6;
    p.keyValue2 = std::vector<int>(CPanel::kKeySlots, 0);
    p.keyValue2[0] = 1;
    p.keyValue2[1] = 2;
    p.keyValue2[2] = 1;
    p.keyValue2[4] = 2;
    struct Case
    {
        int key, group, size, value, expected;
    };
    for (const Case c : {Case{4, 0, 3, 2, 4}, Case{2, 1, 2, 1, 129}, Case{2, 3, 2, 1, 133}, Case{4, 2, 2, 2, 1843},
                         Case{7, 2, 2, 1, 130}}) {
        EXPECT_EQ(p.GetToskKeyPosition(c.key, c.group, c.size, c.value), c.expected) << c.key << "/" << c.group;
    }
}

TEST(PanelRecord, LcdLegendLimit)
{
    CPanel p;
    p.model = "Tamsel";
    EXPECT_EQ(p.CheckLcdLegendLimit(8.0), 0);
    CPanel other;
    other.model = "Kemrow";
    // A Kemrow at 7.0 returns 1 with no legends and no prompt expected.
    EXPECT_EQ(other.CheckLcdLegendLimit(7.0), 1);
    // 16 menu pages plus 44 legends fill the room of 60 exactly; the page-holding legend counts once.
    p.keyType[0] = 14;
    p.keyValue[0] = 0;
    p.keyLegend[0] = "Menu";
    p.keyType[20] = 14;
    p.keyValue[20] = 0;
    p.keyLegend[20] = "Menu";
    for (int k = 100; k < 143; ++k)
        p.keyLegend[static_cast<size_t>(k)] = "L";
    EXPECT_EQ(p.CheckLcdLegendLimit(7.0), 0);
    // One more legend goes one over the room: answering Yes returns 1, while at two over,
    // answering No returns 0.
    p.keyLegend[143] = "L";
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("LCD panel out of resources\nThere are 1 too many overriden legends used\nDo you want to "
                       "rectify?",
                       fw::Answer::Yes);
        EXPECT_EQ(p.CheckLcdLegendLimit(7.0), 1);
    }
    p.keyLegend[144] = "L";
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("There are 2 too many", fw::Answer::No);
    EXPECT_EQ(p.CheckLcdLegendLimit(7.0), 0);
}

TEST(PanelRecord, LegendLayoutAlwaysEnds)
{
    CPanel p;
    p.model = "Jastel";
    p.keyCount = 10;
    int x = 0, y = 0;
    // Ten keys in rows of four need three rows, the last holding two, which leaves x one cell in.
    p.AdvanceLegendPosition(300, 300, 10, 0, 1000, x, y);
    // Five 175-unit cells fit before 1000 - 175: rows of 4 keys, 3 rows.
    EXPECT_EQ(y, 40 + 3 * (20 + 175));
    EXPECT_EQ(x, 175);

    x = y = 0;
    p.AdvanceLegendPosition(300, 300, 10, 0, 100, x, y); // cells wider than the page
    EXPECT_EQ(y, 40 + 10 * (20 + 175));

    // Key E-series panels: cells by type code; a page ten cells wide takes eight a row.
    CPanel e;
    e.typeCode = 33;
    e.model = "TevrinE";
    e.keyCount = 20;
    x = y = 0;
    e.AdvanceLegendPosition(300, 300, 10, 0, 1750, x, y);
    EXPECT_EQ(y, 40 + 3 * (20 + 175));
    EXPECT_EQ(x, 175);
    x = y = 0;
    // At 96 units the cells are 56, and a 560-unit page is again ten cells wide, so the layout is
    // the same three rows.
    e.AdvanceLegendPosition(96, 96, 10, 0, 560, x, y);
    EXPECT_EQ(y, 40 + 3 * (20 + 56));
    // A page with no room for a cell ends the sheet instead of adding empty rows for ever.
    x = y = 0;
    e.AdvanceLegendPosition(300, 300, 10, 0, 300, x, y);
    EXPECT_EQ(y, 40 + (20 + 175));
    // Type code 28 uses 152-unit cells, so a 1520-unit page is ten cells wide.
    e.typeCode = 28;
    x = y = 0;
    e.AdvanceLegendPosition(300, 300, 10, 0, 1520, x, y);
    EXPECT_EQ(y, 40 + 3 * (20 + 152));

    CPanel none;
    // A model with no layout leaves x and y as they were.
    none.model = "Garrik";
    x = y = 5;
    none.AdvanceLegendPosition(300, 300, 10, 0, 1000, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}
