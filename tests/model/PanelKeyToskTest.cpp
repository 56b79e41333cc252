/*
 * Checks the free functions that turn a panel's key settings into Tosk objects: the key function
 * names, the split of a packed key value, the colour and hex helpers, and the three key writers.
 * Each writer appends child objects to a CToskObject node. The cases read the result back through
 * the records_test helpers Child, ChildCount and Attr, which find children by full name such as
 * "Btn(1)". The E-panel writer also changes the panel it is given, so the checks on p.keyText come
 * after the writes.
 */
#include <gtest/gtest.h>

#include "RecordStreams.h"
#include "model/Panel.h"
#include "model/PanelKeyTosk.h"

using namespace fw;
using namespace model;
using namespace util;

using namespace records_test;

TEST(PanelKeyTosk, NamesValuesAndColours)
{
    std::string name;
    // Codes 0, 3 and 143 all name "Not Used". The output monitors do not follow code order: 53 is
    // monitor 1, while 136 to 142 are monitors 2 to 8.
    for (auto [code, expected] :
         std::initializer_list<std::pair<int, const char*>>{{1, "Panel Lock"},
                                                            {34, "Add String/Character"},
                                                            {61, "Clear + Add Category String or Add Character"},
                                                            {53, "Output Monitor 1"},
                                                            {136, "Output Monitor 2"},
                                                            {142, "Output Monitor 8"},
                                                            {0, "Not Used"},
                                                            {3, "Not Used"},
                                                            {143, "Not Used"}}) {
        KeyFunctionName(code, name);
        EXPECT_EQ(name, expected) << code;
    }
    struct Split
    {
        int function, packed, value, sub;
    };
    // The same kind of word splits differently by function code. For 10 and 140 the value takes
    // the low 13 bits and sub the top 3: 0x4005 gives 5 and 2, and 0xFFFF gives 0x1FFF and 7. For
    // 12 the split is by byte, so 0x0A05 gives 5 and 10.
    for (const Split c : {Split{10, 0x4005, 5, 2}, Split{47, 0x2B, 4, 3}, Split{99, 7, 7, 0}, Split{12, 0x0A05, 5, 10},
                          Split{72, 0x0F03, 3, 7}, Split{29, 0x1FF, 0, 0xFF}, Split{140, 0xFFFF, 0x1FFF, 7}}) {
        // Both outputs start at -1, so a path that left one unset would fail the check.
        int value = -1, sub = -1;
        SplitKeyFunctionValue(c.function, c.packed, value, sub);
        EXPECT_EQ(value, c.value) << c.function;
        EXPECT_EQ(sub, c.sub) << c.function;
    }
    EXPECT_EQ(KeyColourIndex(0xCC), 7);
    EXPECT_EQ(KeyColourIndex(0x10), 0);
    EXPECT_EQ(KeyColourIndex(0x13F), 12);
    // The dash adds no digit, so "0a-F" reads as 0xAF. With a count of 2, only the "12" of "123"
    // is read.
    EXPECT_EQ(HexDigitsToInt("0a-F", 4), 0xAF);
    EXPECT_EQ(HexDigitsToInt("123", 2), 0x12);

    CToskObject node;
    // Keys 13 and 40 add no child at all. Key 6 adds "Clr(18)" holding 7, the index KeyColourIndex
    // gives for 0xCC.
    WriteToskKeyColour(&node, 13, 0xCC);
    WriteToskKeyColour(&node, 40, 0xCC);
    EXPECT_EQ(ChildCount(&node), 0);
    WriteToskKeyColour(&node, 6, 0xCC);
    ASSERT_NE(Child(&node, "Clr(18)"), nullptr);
    EXPECT_EQ(Attr(Child(&node, "Clr(18)"), "cV")->GetValue(), 7);
}

TEST(PanelKeyTosk, EPanelKeys)
{
    CPanel p;
    // Key 0 has function 72, and its text is read in three-digit hex groups. "003" and "00A"
    // become scroll sources 3 and 10, while the "FFF" between them leaves no SrcScroll(2).
    // keyValue2 'Q' becomes the bL legend.
    p.keyType[0] = 72;
    p.keyValue[0] = 0x0203;
    p.keyText[0] = "003FFF00A";
    p.keyValue2[0] = 'Q';
    p.keyType[1] = 34;
    p.keyText[1] = "....";
    p.keyValue2[1] = '.';
    p.keyValue[1] = 0x05;
    p.keyType[2] = 33;
    p.keyText[2] = "NEWS";
    // Key 3 has function 0 and writes nothing, which is why four writes leave three children.
    p.keyType[3] = 0;
    CToskObject node;
    for (int k = 0; k < 4; ++k)
        WriteToskEPanelKey(p, &node, k);
    EXPECT_EQ(ChildCount(&node), 3);

    CToskObject* scroll = Child(&node, "Btn(1)");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(Attr(scroll, "bT")->GetText(), "Src Scroll Key");
    EXPECT_EQ(Attr(scroll, "bV")->GetKind(), CToskAttribute::kInteger);
    EXPECT_EQ(Attr(scroll, "bV")->GetValue(), 4);
    EXPECT_EQ(Attr(scroll, "bL")->GetText(), "Q");
    EXPECT_EQ(Attr(scroll, "sPI")->GetValue(), 2);
    EXPECT_EQ(Attr(Child(scroll, "SrcScroll(1)"), "sSrc")->GetValue(), 3);
    EXPECT_EQ(Child(scroll, "SrcScroll(2)"), nullptr);
    EXPECT_EQ(Attr(Child(scroll, "SrcScroll(3)"), "sSrc")->GetValue(), 10);

    CToskObject* add = Child(&node, "Btn(2)");
    // The writer put a space before the panel's own "...." text for the add-string key and wrote
    // that text as bV. This key gets no bL legend.
    EXPECT_EQ(p.keyText[1], " ....");
    EXPECT_EQ(Attr(add, "bV")->GetText(), " ....");
    EXPECT_EQ(Attr(add, "bL"), nullptr);
    EXPECT_EQ(Attr(add, "bP")->GetValue(), 1);
    EXPECT_EQ(Attr(Child(&node, "Btn(3)"), "bV")->GetText(), "NEWS");
}

TEST(PanelKeyTosk, ClassicKeysInGroups)
{
    CPanel p;
    p.keyCount = 4;
    p.keyValue2[2] = 1;
    p.keyType[129] = 10; // group 2 copy of key 2 with group size 1 (mode 1 area from 128)
    p.keyValue[129] = 0x2004;
    p.keyLegend[129] = "CAM\r\n2,b";
    p.keyLegendCustom[129] = 1;
    CToskObject node;
    WriteToskPanelKey(p, &node, 0, 0, 0, 1); // "Not Used" in the first group is still written
    WriteToskPanelKey(p, &node, 1, 2, 2, 1); // "Not Used" without a legend elsewhere is not
    // Key 2 in group 2 with size 1 is read from slot 129, not slot 2, and becomes Btn(3). In its
    // legend "CAM\r\n2,b", the \r and the \n each turn into a space and the comma into a dot.
    WriteToskPanelKey(p, &node, 2, 2, 1, 1);
    EXPECT_EQ(ChildCount(&node), 2);
    CToskObject* first = Child(&node, "Btn(1)");
    EXPECT_EQ(Attr(first, "bT")->GetText(), "Not Used");
    EXPECT_EQ(Attr(first, "bV")->GetValue(), 1);
    EXPECT_EQ(Attr(first, "bP")->GetValue(), 0);
    ASSERT_NE(Attr(first, "sPI"), nullptr);
    CToskObject* copy = Child(&node, "Btn(3)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Attr(copy, "bT")->GetText(), "Source");
    EXPECT_EQ(Attr(copy, "bV")->GetValue(), 5);
    EXPECT_EQ(Attr(copy, "bL")->GetText(), "CAM  2.b");
    EXPECT_EQ(Attr(copy, "bP"), nullptr);
    EXPECT_EQ(Attr(copy, "sPI")->GetValue(), 1);
}
