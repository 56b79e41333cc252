// Classic panels turned into their E-series models, and the defaults of new E-series panels they start from.

#include "epanels/PanelConversion.h"
#include "epanels/EPanelDefaults.h"

#include "framework/Archive.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RouteRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace epanels;
using namespace fw;
using namespace model;

namespace {

using epanels::NewPanelTables;

// Builds a classic panel of the given type and key count with distinct values in its identity,
// network and sub-panel fields. The conversion tests can then tell which of these reach the
// E-series record and which are dropped.
std::unique_ptr<CPanel> Classic(int type, int keyCount)
{
    auto p = std::make_unique<CPanel>();
    p->typeCode = type;
    p->keyCount = keyCount;
    p->model = "Classic";
    p->address = 0x21;
    p->name = "Studio 4";
    p->description = "Desk";
    p->statusText = "status";
    p->frameUse = 5;
    p->ipAddress = "10.0.0.9";
    p->useEthernet = 1;
    // Levels count up from 0x10 while destinations count down from 7, so a copy that shifted or
    // reversed the eight entries would fail the whole-array comparisons in the Jastel test.
    for (int i = 0; i < 8; ++i) {
        p->subpanelLevels[i] = 0x10 + i;
        p->subpanelDestination[i] = 7 - i;
    }
    return p;
}

// Each test gets its own profile sandbox. The tests that call WriteProfile expect the conversion
// and the new-panel defaults to read those sections through fw::Profile::Default().
class PanelConversion : public ::testing::Test
{
protected:
    daventor_test::ProfileSandbox m_sandbox;
};

TEST_F(PanelConversion, TypeMapGivesModelAndLcdFlag)
{
    struct Case
    {
        int classic;
        int eType;
        const char* model;
        bool lcd;
    };
    // Each row pairs a classic type with its E type, model name and LCD flag. Types 1, 27, 28 and
    // 0 have no E model and map to type 0 with an empty name.
    const Case cases[] = {{3, 34, "JastelE", false},  {21, 34, "JastelE", false}, {6, 29, "DorrinE", false},
                          {8, 30, "KemrowE", false},  {16, 31, "OlbrinE", false}, {9, 32, "MorvelE", false},
                          {11, 33, "TevrinE", false}, {20, 33, "TevrinE", false}, {12, 36, "NestraE", false},
                          {23, 28, "IvrelE", false},  {14, 24, "TamselE", true},  {17, 25, "Garrik", true},
                          {18, 35, "FennowE", true},  {19, 26, "HollinE", true},  {1, 0, "", false},
                          {27, 0, "", false},         {28, 0, "", false},         {0, 0, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic);
        // The flag starts as the opposite of the expected answer, so the check below passes only
        // if ClassicToEType writes it for every type, the unmapped ones included.
        bool lcd = !c.lcd;
        EXPECT_EQ(epanels::ClassicToEType(c.classic, lcd), c.eType);
        EXPECT_EQ(lcd, c.lcd);
        EXPECT_EQ(epanels::EModelForClassicType(c.classic), c.model);
        // A type can convert exactly when the map gives a non-zero E type, so both checks follow
        // the eType column.
        EXPECT_EQ(CanConvertToEPanel(c.classic), c.eType != 0);
        // The record's own check agrees with the type map.
        EXPECT_EQ(CPanel::CanConvertToEPanel(c.classic), c.eType != 0);
    }
    // Type 27 counts as classic although it has no E model. Types 24 and 28 are not classic: they
    // are the E types that TamselE and IvrelE take in the map above.
    EXPECT_TRUE(IsClassicPanelType(1));
    EXPECT_TRUE(IsClassicPanelType(23));
    EXPECT_TRUE(IsClassicPanelType(27));
    EXPECT_FALSE(IsClassicPanelType(0));
    EXPECT_FALSE(IsClassicPanelType(24));
    EXPECT_FALSE(IsClassicPanelType(28));
}

// MapClassicKeyFunction looks a classic key code up in its type's table and gives the E function,
// with the base value to which the key's own value is later added. A code past the table, an
// unlisted row, a negative code or a type with no table gives 0 for both.
TEST_F(PanelConversion, KeyFunctionTables)
{
    struct Case
    {
        int type, code, function, value;
    };
    const Case cases[] = {
        {9, 28, 20, 0},      // MorvelE last row
        {9, 29, 0, 0},       // beyond the last row
        {9, 60, 0, 0},       //
        {9, 4, 0, 0},        // a row not listed
        {3, 114, 10, 8192},  // source of sub-panel 1
        {21, 136, 13, 768},  // JastelE last row
        {11, 35, 20, 0},     // TevrinE
        {12, 29, 36, 0},     // NestraE shares the TevrinE rows up to 29
        {12, 31, 0, 0},      // ... but not beyond
        {12, 35, 10, 0},     //
        {12, 38, 22, 0},     //
        {12, 39, 0, 0},      //
        {16, 57, 10, 57344}, // BrenikFamilyE
        {23, 73, 13, 257},   // IvrelE
        {19, 136, 136, 0},   // LCD
        {17, 135, 13, 1792}, //
        {6, -1, 0, 0},       // a negative code from a file
        {1, 5, 0, 0},        // no table for the type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ":" << c.code);
        // Both outputs start at -1, so the zero rows prove that the function writes them rather
        // than leaving them.
        int function = -1;
        int value = -1;
        epanels::MapClassicKeyFunction(c.type, c.code, function, value);
        EXPECT_EQ(function, c.function);
        EXPECT_EQ(value, c.value);
    }
}

// AddKeyValue adds the classic key value to the table's base, e.g. type 9 function 10 gives 8192 +
// 5 = 8197. Functions 43, 44 and 59 take no value on the types listed and stay 0, though 43 on
// type 3 takes it (0 + 4). Type 1 adds nothing.
TEST_F(PanelConversion, KeyValuesAreCarriedExceptIntoKeysThatTakeNone)
{
    struct Case
    {
        int type, function, start, classic, expected;
    };
    const Case cases[] =
        {
            {9, 10, 8192, 5, 8197}, {23, 13, 257, 2, 259}, {14, 10, 16384, 3, 16387}, {3, 12, 1, 6, 7},
            {9, 43, 0, 5, 0},       {6, 44, 0, 5, 0},      {14, 43, 0, 3, 0},         {19, 44, 0, 3, 0},
            {3, 59, 0, 7, 0},       {11, 59, 0, 7, 0},     {3, 43, 0, 4, 4},          {1, 10, 0, 5, 0},
            {9, 10, 0, -1, 0xFFFF}, // a value word is 16 bits whatever the file holds
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ":" << c.function);
        // In the last row the base 0 plus the classic value -1 comes out as 0xFFFF (65535), the
        // sum kept to its low 16 bits.
        int value = c.start;
        epanels::AddKeyValue(c.type, c.function, value, c.classic);
        EXPECT_EQ(value, c.expected);
    }
}

// ClassicKeyPosition gives the E position of classic key k. Most keys keep their place, but type 3
// sends key 5 to 11, key 6 to 5 and key 11 to 10. Type 21 makes the same move of key 5, yet keeps
// key 12 where type 3 moves it to 13.
TEST_F(PanelConversion, KeyPositionsAndTexts)
{
    struct Case
    {
        int type, k, p;
    };
    const Case cases[] = {{3, 4, 4},    {3, 5, 11},   {3, 6, 5},    {3, 11, 10},  {3, 12, 13}, {3, 31, 35},
                          {3, 32, 32},  {21, 5, 11},  {21, 12, 12}, {21, 35, 35}, {12, 8, 8},  {12, 9, 11},
                          {12, 10, 9},  {12, 13, 10}, {12, 14, 14}, {11, 1, 4},   {11, 3, 1},  {20, 11, 11},
                          {20, 12, 12}, {6, 5, 5},    {14, 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(epanels::ClassicKeyPosition(c.type, c.k), c.p) << c.type << ":" << c.k;

    // Each text here that holds five dashes in a row becomes "....", even when other characters
    // come first. Four dashes and ordinary text pass unchanged.
    EXPECT_EQ(epanels::ConvertKeyText("--------"), "....");
    EXPECT_EQ(epanels::ConvertKeyText("AB-----"), "....");
    EXPECT_EQ(epanels::ConvertKeyText("----"), "----");
    EXPECT_EQ(epanels::ConvertKeyText("VT1"), "VT1");
}

TEST_F(PanelConversion, TypeWithoutEquivalentLeavesTargetUntouched)
{
    // Types 1 and 27 have no E model, so the conversion reports failure, and the name, type and
    // key 3 set beforehand survive.
    for (int type : {1, 27}) {
        auto classic = Classic(type, 10);
        CPanel target;
        target.name = "keep";
        target.keyType[3] = 9;
        EXPECT_FALSE(ConvertPanelToEPanel(*classic, target));
        EXPECT_EQ(target.name, "keep");
        EXPECT_EQ(target.typeCode, 0);
        EXPECT_EQ(target.keyType[3], 9);
    }
}

TEST_F(PanelConversion, KeyCountsBeyondTheSlotsAreBounded)
{
    // The stored key count is clamped into 0 to kKeySlots: -7 gives 0, while 2400 and 9999 give
    // kKeySlots.
    for (int count : {-7, 2400, 9999}) {
        SCOPED_TRACE(count);
        auto classic = Classic(19, count);
        // Every slot holds a menu key for menu k with legend "M", so key 33 names the last menu. A
        // count clamped to 0 reads no key, and that name stays empty.
        for (int k = 0; k < CPanel::kKeySlots; ++k) {
            classic->keyType[k] = 14;
            classic->keyValue[k] = k;
            classic->keyValue2[k] = 1;
            classic->keyLegend[k] = "M";
        }
        CPanel target;
        ASSERT_TRUE(ConvertPanelToEPanel(*classic, target));
        EXPECT_EQ(target.keyCount, std::clamp(count, 0, CPanel::kKeySlots));
        EXPECT_EQ(target.menuNames[33], count > 0 ? "M" : "");
    }
}

TEST_F(PanelConversion, JastelKeepsItsKeyCountAndMovesKeys)
{
    auto classic = Classic(3, 32);
    for (int k = 0; k < 32; ++k) {
        classic->keyType[k] = 114; // source of sub-panel 1
        classic->keyValue[k] = k;
        classic->keyText[k] = "T" + std::to_string(k);
        classic->keyValue2[k] = 'a';
        classic->keyLegend[k] = "legend";
    }
    classic->keyText[5] = "--------";
    // Code 1 maps to function 59, which takes no value, so key 6's classic value 9 is dropped and
    // position 5 ends with 0.
    classic->keyType[6] = 1; // Destination Mode: takes no value
    classic->keyValue[6] = 9;

    CPanel target;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, target));
    EXPECT_EQ(target.typeCode, 34);
    EXPECT_EQ(target.model, "JastelE");
    // The 32 classic keys spread over 36 E positions, so the key count grows to 36 and four
    // positions stay unused.
    EXPECT_EQ(target.keyCount, 36);
    EXPECT_EQ(target.address, 0x21);
    EXPECT_EQ(target.name, "Studio 4");
    EXPECT_EQ(target.description, "Desk");
    EXPECT_EQ(target.statusText, "status");
    EXPECT_EQ(target.frameUse, 5);
    EXPECT_EQ(target.subpanelLevels, classic->subpanelLevels);
    EXPECT_EQ(target.subpanelDestination, classic->subpanelDestination);
    // The network settings are not carried: the E record starts with an empty IP address and
    // Ethernet off.
    EXPECT_EQ(target.ipAddress, "");
    EXPECT_EQ(target.useEthernet, 0);

    // Key 5 lands on position 11, and the gaps of the E layout stay empty.
    EXPECT_EQ(target.keyType[11], 10);
    // Code 114 gives function 10 with base 8192, plus key 5's value: 8197. Its dashed text becomes
    // "...." and its legend is cleared, while keyValue2 carries over as it was.
    EXPECT_EQ(target.keyValue[11], 8192 + 5);
    EXPECT_EQ(target.keyText[11], "....");
    EXPECT_EQ(target.keyLegend[11], "");
    EXPECT_EQ(target.keyValue2[11], 'a');
    EXPECT_EQ(target.keyType[5], 59);
    EXPECT_EQ(target.keyValue[5], 0);
    EXPECT_EQ(target.keyText[5], "T6");
    EXPECT_EQ(target.keyValue[35], 8192 + 31);
    // No classic key lands on these positions (key 12 goes to 13), so they keep type 0 and
    // keyValue2 0.
    for (int gap : {12, 18, 24, 30}) {
        EXPECT_EQ(target.keyType[gap], 0) << gap;
        EXPECT_EQ(target.keyValue2[gap], 0) << gap;
    }
    // The JastelE displays come from the model's defaults.
    EXPECT_EQ(target.displayCount, 7);
    EXPECT_EQ(target.displays[5].mode, 2);
    EXPECT_EQ(target.displays[6].mode, 4);
}

TEST_F(PanelConversion, TevrinTransposesItsFirstTwelveKeys)
{
    // Code 32 maps to function 10 with base 0, so each value is the classic key number and shows
    // where that key went. Key 1 is found at position 4 and key 3 at 1, while 11 and 43 stay put.
    auto classic = Classic(11, 44);
    for (int k = 0; k < 44; ++k) {
        classic->keyType[k] = 32; // source
        classic->keyValue[k] = k;
    }
    CDaventorDoc doc;
    // The document passed as third argument has three destinations. Display 2 takes destination 2,
    // while display 3 finds no fourth and keeps 0.
    for (int i = 0; i < 3; ++i)
        doc.AddDestination();
    CPanel target;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, target, &doc));
    EXPECT_EQ(target.keyCount, 44);
    EXPECT_EQ(target.keyValue[4], 1);
    EXPECT_EQ(target.keyValue[1], 3);
    EXPECT_EQ(target.keyValue[11], 11);
    EXPECT_EQ(target.keyValue[43], 43);
    EXPECT_EQ(target.keyType[43], 10);
    // Display destinations of the new panel follow the document's destinations.
    EXPECT_EQ(target.displays[2].destination, 2);
    EXPECT_EQ(target.displays[3].destination, 0);
    EXPECT_EQ(target.displays[8].mode, 4);
}

TEST_F(PanelConversion, LcdMenusPagesAndNames)
{
    // A 16-key classic LCD panel: keys 0 and 1 change with the menu; keys 2 to 4 are menu keys.
    auto classic = Classic(14, 16);
    // Mode 1 in keyValue2 makes keys 0 and 1 primary-menu keys. The conversion keeps those modes
    // and leaves menu key 2 static (0).
    classic->keyValue2[0] = 1;
    classic->keyValue2[1] = 1;
    const struct
    {
        int key, menu;
        const char* legend;
    } menuKeys[] = {{2, 1, "NEWS"}, {3, 1, "SPORT"}, {4, 2, ""}, {5, -3, "BAD"}, {6, 40, "FAR"}};
    for (const auto& m : menuKeys) {
        classic->keyType[m.key] = 14;
        classic->keyValue[m.key] = m.menu;
        classic->keyLegend[m.key] = m.legend;
    }
    classic->keyType[7] = 10;
    classic->keyValue[7] = 4;
    classic->keyLegend[7] = "CAM";
    // Menu pages after the keys: two slots per page.
    classic->keyType[16] = 73; // source of sub-panel 1
    classic->keyValue[16] = 2;
    classic->keyType[19] = 14;
    classic->keyValue[19] = 3;
    classic->keyLegend[19] = "MUSIC";
    // A page the E panel has no room for: it would land in the secondary-menu area.
    classic->keyType[16 + 1584] = 10;
    classic->keyValue[16 + 1584] = 1;

    CPanel target;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, target));
    EXPECT_EQ(target.typeCode, 24);
    EXPECT_EQ(target.keyCount, 16);
    EXPECT_EQ(target.keyValue2[0], 1);
    EXPECT_EQ(target.keyValue2[1], 1);
    EXPECT_EQ(target.keyValue2[2], 0);
    EXPECT_EQ(target.keyType[2], 14);
    EXPECT_EQ(target.keyValue[2], 1);
    EXPECT_EQ(target.keyLegend[2], "NEWS");
    EXPECT_EQ(target.keyLegendCustom[2], 1);
    EXPECT_EQ(target.keyLegendCustom[4], 0);
    // The first key of a menu names it; menu numbers outside the 34 menus name nothing.
    EXPECT_EQ(target.menuNames[1], "NEWS");
    EXPECT_EQ(target.menuNames[2], "");
    EXPECT_EQ(target.menuNames[3], "MUSIC");
    EXPECT_EQ(target.keyLegend[5], "BAD");
    for (size_t i = 0; i < target.menuNames.size(); ++i)
        if (i != 1 && i != 3) {
            EXPECT_EQ(target.menuNames[i], "") << i;
        }
    // Other keys keep no legend on an LCD panel; their text is the model's.
    EXPECT_EQ(target.keyType[7], 10);
    EXPECT_EQ(target.keyLegend[7], "");
    // Menu pages move to slot 128 on and stop at the end of the primary-menu area.
    EXPECT_EQ(target.keyType[128], 10);
    // Page slot 16 moves to 128, and code 73 on type 14 gives function 10 with base 8192, plus 2.
    EXPECT_EQ(target.keyValue[128], 8192 + 2);
    EXPECT_EQ(target.keyType[131], 14);
    EXPECT_EQ(target.keyLegend[131], "MUSIC");
    EXPECT_EQ(target.keyType[128 + 1584], 0);
    // ASSERT_EQ stops at the first filled slot, so a misplaced page is reported once instead of
    // for each of the 336 slots.
    for (int s = 1712; s < 2048; ++s)
        ASSERT_EQ(target.keyType[s], 0) << s;
}

TEST_F(PanelConversion, LcdColoursOfTheClassicPanelAreKept)
{
    // The profile sets only Take, which lands in entry 11 as 12. Entries 0 and 20 keep the
    // defaults 51 and 164.
    m_sandbox.WriteProfile("[LCD Colours]\nTake=12\n");
    auto classic = Classic(19, 48);
    CPanel fresh;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, fresh));
    EXPECT_EQ(fresh.lcdColours[11], 12); // never set on the classic panel: the profile's defaults
    EXPECT_EQ(fresh.lcdColours[0], 51);
    EXPECT_EQ(fresh.lcdColours[20], 164);

    // Slots 200 to 219 of keyValue2 hold the classic panel's twenty colours. The conversion copies
    // them to lcdColours 0 to 19 and leaves entry 20 on its default.
    for (int k = 0; k < 20; ++k)
        classic->keyValue2[200 + k] = 200 + k;
    CPanel kept;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, kept));
    EXPECT_EQ(kept.lcdColours[0], 200);
    EXPECT_EQ(kept.lcdColours[19], 219);
    EXPECT_EQ(kept.lcdColours[20], 164);

    // With 68 in slot 203 the stored colours are not copied, and entry 0 falls back to the default
    // 51.
    classic->keyValue2[203] = 68; // the RGB colour list: its codes mean other colours
    CPanel rgb;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, rgb));
    EXPECT_EQ(rgb.lcdColours[0], 51);
}

TEST_F(PanelConversion, IvrelTakesSecondValuesAndDisplayWindows)
{
    auto classic = Classic(23, 31);
    classic->keyType[0] = 60; // source of sub-panel 1
    classic->keyValue[0] = 7;
    classic->keyValue2[0] = 3;
    classic->keyText[0] = "-----X";
    // Keys 29 and 30 hold the classic display-window settings. From them the panel gets two
    // windows, the first with mode 5 and destination 6.
    classic->keyType[29] = 6;
    classic->keyValue2[29] = 4;
    classic->keyType[30] = 9;
    classic->keyValue2[30] = 5;

    CPanel target;
    ASSERT_TRUE(ConvertPanelToEPanel(*classic, target));
    EXPECT_EQ(target.typeCode, 28);
    EXPECT_EQ(target.keyType[0], 10);
    // On IvrelE the value added to the base 8192 is keyValue2 (3), not keyValue (7). keyValue2
    // stays 3 on the E key.
    EXPECT_EQ(target.keyValue[0], 8192 + 3);
    EXPECT_EQ(target.keyValue2[0], 3);
    EXPECT_EQ(target.keyText[0], "....");
    EXPECT_EQ(target.displayCount, 2);
    EXPECT_EQ(target.displays[0].mode, 5);
    EXPECT_EQ(target.displays[0].destination, 6);
    // Out-of-range window settings leave the model's defaults.
    EXPECT_EQ(target.displays[1].mode, 0);
    EXPECT_EQ(target.displays[1].destination, 0);
}

TEST_F(PanelConversion, ServesAsTheLoadConverter)
{
    CDaventorDoc doc;
    // The document stores ConvertPanelToEPanel as its load converter and hands it back as a
    // PanelConverter. That converter takes the classic record, the target and a document pointer,
    // here null.
    doc.SetLoadPanelConverter(ConvertPanelToEPanel);
    const PanelConverter& convert = doc.GetLoadPanelConverter();
    auto classic = Classic(8, 40);
    // Code 7 on type 8 gives function 10 with base 0, so the value 3 passes through.
    classic->keyType[0] = 7;
    classic->keyValue[0] = 3;
    CPanel target;
    ASSERT_TRUE(convert(*classic, target, nullptr));
    EXPECT_EQ(target.model, "KemrowE");
    EXPECT_EQ(target.keyType[0], 10);
    EXPECT_EQ(target.keyValue[0], 3);
    CPanel untouched;
    // The stored converter also reports failure for type 2, which has no E model.
    EXPECT_FALSE(convert(*Classic(2, 4), untouched, nullptr));
}

// A document holding a classic panel its system no longer supports: loading offers the conversion, and the
// converted record is a whole E-series panel that saves and loads again as one.
TEST_F(PanelConversion, LoadingConvertsAndTheResultStreamsAsAnEPanel)
{
    auto classic = Classic(11, 44);
    classic->model = "Tevrin";
    // Key 3 holds a source with value 6 and a dashed text. Tevrin moves key 3 to position 1, which
    // is where the loaded record is checked.
    classic->keyType[3] = 32;
    classic->keyValue[3] = 6;
    classic->keyText[3] = "-----";
    // Streamed as the document streams it, with the converter of the load in progress.
    CDaventorDoc doc;
    doc.SetLoadPanelConverter(ConvertPanelToEPanel);
    // Store returns the bytes, while Load parses the given bytes and returns an empty vector. Both
    // use format 53, generation 10.0 and the document as owner, so the load sees the converter set
    // above.
    auto stream = [&doc](CPanel& panel, fw::Archive::Mode mode, std::vector<uint8_t> bytes = {}) {
        fw::ArchiveContext context;
        context.formatVersion = 53;
        context.generation = 10.0;
        context.owner = &doc;
        if (mode == fw::Archive::Mode::Store) {
            fw::Archive ar(context);
            panel.Serialize(ar);
            return ar.TakeBytes();
        }
        fw::Archive ar(std::move(bytes), context);
        panel.Serialize(ar);
        // A load that leaves bytes unread fails here, so the record must read exactly what was
        // stored, even when converted.
        EXPECT_EQ(ar.Remaining(), 0u);
        return std::vector<uint8_t>{};
    };
    const auto bytes = stream(*classic, fw::Archive::Mode::Store);

    CPanel loaded;
    {
        daventor_test::ScriptedPrompter prompts;
        // The question names the classic model and the address 0x21, shown as 21.
        prompts.Expect("The setup for Tevrin at Hemlin Address 21 is not supported by this system type. Convert?",
                       fw::Answer::Yes);
        stream(loaded, fw::Archive::Mode::Load, bytes);
    }
    EXPECT_EQ(loaded.typeCode, 33);
    EXPECT_EQ(loaded.model, "TevrinE");
    EXPECT_EQ(loaded.keyType[1], 10);
    EXPECT_EQ(loaded.keyValue[1], 6);
    EXPECT_EQ(loaded.keyText[1], "....");

    CPanel again;
    {
        daventor_test::ScriptedPrompter prompts; // an E-series panel asks nothing
        // The converted record is stored and loaded again, and it keeps type 33, the name and key
        // 1. Its nine displays still have display 8 in mode 4.
        stream(again, fw::Archive::Mode::Load, stream(loaded, fw::Archive::Mode::Store));
    }
    EXPECT_EQ(again.typeCode, 33);
    EXPECT_EQ(again.name, "Studio 4");
    EXPECT_EQ(again.keyType[1], 10);
    EXPECT_EQ(again.keyValue[1], 6);
    EXPECT_EQ(again.displayCount, 9);
    EXPECT_EQ(again.displays[8].mode, 4);
}

TEST_F(PanelConversion, NewPanelDefaultsFromTheModelSection)
{
    // KeyUse gives one entry per key from key 0, each either a function alone or a function=value
    // pair. KeyUse16 and KeyUse32 start at keys 16 and 32, and EMPTY leaves its block as it is.
    m_sandbox.WriteProfile("[MorvelE]\nKeyUse=29,29,29,29,29,29,29,29,26=3,26=4\n"
                           "[HollinE]\nKeyUse=14,14,10,10=9,12,11\n"
                           "[NestraE]\nKeyUse32= 0,0,0,0,34,34,34 \nKeyUse=0,0,0,0,0,0,0,0,0,0,0,0,34,12=1,12=5\n"
                           "[DorrinE]\nKeyUse=10=3,10=4,11=1,11=5,12=0,12=1,0,0,0,0,0,0,0,0,0,0,29,20=5\n"
                           "KeyUse16=EMPTY\n");
    // The expectations treat these tables as four sources, five destinations and a level mask with
    // bits 0 and 2 set. An entry naming a source, destination or level outside them leaves its key
    // empty.
    const NewPanelTables tables{4, 5, 0b101};
    const fw::Profile& profile = fw::Profile::Default();

    CPanel morvel;
    morvel.typeCode = 32;
    ASSERT_TRUE(epanels::InitNewEPanel("MorvelE", morvel, tables, profile));
    EXPECT_EQ(morvel.keyCount, 40);
    EXPECT_EQ(morvel.displays[4].destination, 4);
    EXPECT_EQ(morvel.displays[5].destination, 0);
    EXPECT_EQ(morvel.displays[7].mode, 6);
    // The Takes fill destinations in turn, so the sixth finds none and key 5 stays empty. Likewise
    // 26=3 is source 3 of four (0 to 3), while 26=4 is out of range.
    EXPECT_EQ(morvel.keyType[4], 29);
    EXPECT_EQ(morvel.keyType[5], 0); // a sixth Take with five destinations
    EXPECT_EQ(morvel.keyType[8], 26);
    EXPECT_EQ(morvel.keyType[9], 0); // source 4 of four
    EXPECT_EQ(morvel.jsSrc[3], 3);
    EXPECT_EQ(morvel.jsSrc[4], 0);
    EXPECT_EQ(morvel.subpanelLevels[7], 0b101);
    EXPECT_EQ(morvel.showBreakaway, 1);

    CPanel hollin;
    hollin.typeCode = 26;
    ASSERT_TRUE(epanels::InitNewEPanel("HollinE", hollin, tables, profile));
    EXPECT_EQ(hollin.keyCount, 48);
    // The two bare 14 entries get values 0 and 1, the pair 10=9 gets 9, and the others get 0.
    const int values[] = {0, 1, 0, 9, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(hollin.keyValue[k], values[k]) << k;
    EXPECT_EQ(hollin.keyValue2[2047], 1);
    EXPECT_EQ(hollin.lcdColours[11], 204);
    EXPECT_EQ(hollin.lcdColours[32], 0);

    CPanel nestra;
    nestra.typeCode = 36;
    ASSERT_TRUE(epanels::InitNewEPanel("NestraE", nestra, tables, profile));
    // KeyUse32 is read despite its surrounding spaces, and its 34 entries at keys 36 and 38 get
    // keyValue2 '1' and '3'. The 34 at key 12 gets '.' and the text "....".
    EXPECT_EQ(nestra.keyValue2[36], '1');
    EXPECT_EQ(nestra.keyValue2[38], '3');
    EXPECT_EQ(nestra.keyValue2[12], '.');
    EXPECT_EQ(nestra.keyText[12], "....");
    // 12=1 and 12=5 name levels whose bits are clear in 0b101.
    EXPECT_EQ(nestra.keyType[13], 0); // level 1 is not defined
    EXPECT_EQ(nestra.keyType[14], 0); // nor level 5
    EXPECT_EQ(nestra.displays[1].mode, 10);

    CPanel dorrin;
    dorrin.typeCode = 29;
    ASSERT_TRUE(epanels::InitNewEPanel("DorrinE", dorrin, tables, profile));
    EXPECT_EQ(dorrin.keyCount, 20);
    // Against the tables, source 3 is kept and 4 dropped, destination 1 kept and 5 dropped, and
    // level 0 kept and 1 dropped.
    const int types[] = {10, 0, 11, 0, 12, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dorrin.keyType[k], types[k]) << k;
    // A line of 18 parts runs on into the next block, which "EMPTY" leaves as it is.
    EXPECT_EQ(dorrin.keyType[17], 20);
    // Key 17, the line's eighteenth part, keeps function 20 with value 5.
    EXPECT_EQ(dorrin.keyValue[17], 5);

    CPanel classic;
    classic.typeCode = 3;
    classic.keyCount = 7;
    // A classic type is refused: InitNewEPanel returns false and leaves the key count at 7.
    EXPECT_FALSE(epanels::InitNewEPanel("Jastel", classic, tables, profile));
    EXPECT_EQ(classic.keyCount, 7);
}

} // namespace
