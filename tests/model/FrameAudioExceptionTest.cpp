/*
 * Checks how a frame turns its option lines into audio exception entries and writes them back.
 * ReadAddaExceptions starts at the given line index, takes an ErCount line and the ErData lines
 * after it into m_audioExceptions, blanks the lines it used and moves the index past them.
 * CAddaConfig::FormatLine writes an entry either in the byte form that the reader accepts or in
 * decimal. The last test checks option-line lookup with Find.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/AddaConfig.h"
#include "model/Frame.h"

using namespace fw;
using namespace model;
using namespace util;

namespace {

// Appends each line at the current count and then raises the count, so the list holds exactly the
// given lines, in order.
std::unique_ptr<CFrame> FrameWithLines(std::initializer_list<const char*> lines)
{
    auto f = std::make_unique<CFrame>();
    for (const char* l : lines)
        f->m_optionLines.lines[static_cast<size_t>(f->m_optionLines.count++)] = l;
    return f;
}

} // namespace

TEST(FrameAudioExceptions, ReadsTheExampleEntry)
{
    auto f = FrameWithLines({"AutoOnline=1", "ErCount=1,0", "ErData1=0,7,4,0,0,3,ff,0,1,0,0", "Other=2"});
    // Reading starts at index 1, the ErCount line. After the ErCount and ErData1 lines are taken,
    // the index stops at 3, the unrelated line, which stays as it was.
    int index = 1;
    f->ReadAddaExceptions(index);
    EXPECT_EQ(index, 3);
    ASSERT_EQ(f->m_audioExceptions.size(), 1u);
    const CAddaConfig& e = f->m_audioExceptions[0];
    EXPECT_EQ(e.m_name, "Defaults");
    EXPECT_EQ(e.m_type, 7);
    // Fields 3 and 4 of the entry are the high and low byte of the value in hex: 4,0 gives 0x0400
    // = 1024.
    EXPECT_EQ(e.m_value, 1024);
    EXPECT_EQ(e.m_levelText, "0.0");
    ASSERT_EQ(e.m_inputRanges.size(), 1u);
    // The 3 after the fixed fields counts the range bytes that follow. ff,0,1 is one range: 0xff
    // and 0 are the low bytes, and 1 packs their high nibbles, giving 0x1ff = 511 and 0.
    EXPECT_EQ(e.m_inputRanges[0].m_first, 511);
    EXPECT_EQ(e.m_inputRanges[0].m_second, 0);
    EXPECT_TRUE(e.m_outputRanges.empty());
    EXPECT_EQ(f->m_optionLines.lines[1], "");
    EXPECT_EQ(f->m_optionLines.lines[2], "");
    EXPECT_EQ(f->m_optionLines.lines[3], "Other=2");
}

TEST(FrameAudioExceptions, NamesPositionsAndMalformedLines)
{
    auto f =
        FrameWithLines({"ErCount=5,1", "ErData1=0,1,0,5,0,0,0,0", "ErData2=0,8,2,0,0,0,0,0", "ErData24=0,2,0,1,0,0,0,0",
                        "ErData0=0,3,0,0,0,0,0,0", "ErData99999=0,3,0,0,0,0,0,0", "ErData=broken", "ErData3=0,0"});
    f->m_audioExceptions.resize(9); // entry 1 empties the list first
    int index = 0;
    f->ReadAddaExceptions(index);
    EXPECT_EQ(index, 6); // five entry lines consumed; the malformed one is left where it was
    EXPECT_EQ(f->m_optionLines.lines[6], "ErData=broken");
    // ErData24 is the highest entry number kept, so the list grows to 24 entries. The lines
    // numbered 0 and 99999 are consumed without adding any.
    ASSERT_EQ(f->m_audioExceptions.size(), 24u);
    EXPECT_EQ(f->m_audioExceptions[1].m_name, "Defaults");
    EXPECT_EQ(f->m_audioExceptions[1].m_levelText, "-6.0");
    EXPECT_EQ(f->m_audioExceptions[23].m_name, "");
    EXPECT_EQ(f->m_audioExceptions[23].m_value, 1);
    EXPECT_EQ(f->m_audioExceptions[5].m_type, 0); // the gap stays empty

    // A count that is not a number stops the read at once: nothing is consumed and the index stays
    // on the ErCount line.
    auto g = FrameWithLines({"ErCount=two", "ErData1=0,7"});
    index = 0;
    g->ReadAddaExceptions(index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(g->m_optionLines.lines[0], "ErCount=two");
    EXPECT_EQ(g->m_optionLines.lines[1], "ErData1=0,7");

    // Empty fields leave the numbers as they were.
    auto h = FrameWithLines({"ErCount=1,0", "ErData1=,,0,9"});
    h->m_audioExceptions.resize(1);
    index = 0;
    h->ReadAddaExceptions(index);
    EXPECT_EQ(h->m_audioExceptions[0].m_type, 0);
    // The fields 0,9 still parse into the value 9 when the fields before them are empty.
    EXPECT_EQ(h->m_audioExceptions[0].m_value, 9);
}

TEST(FrameAudioExceptions, ByteAndDecimalForms)
{
    CAddaConfig e;
    e.m_type = 7;
    e.m_value = 1024;
    std::string text;
    EXPECT_EQ(e.FormatLine(text, true), 8);
    EXPECT_EQ(text, "0,7,4,0,0,0,0,0");

    e.m_inputRanges = {{0x123, 0x456, ""}};
    e.m_outputRanges = {{1, 2, ""}, {3, 4, ""}};
    // Each range adds three bytes, and each range list starts with its byte count. So one input
    // range and two output ranges give 8 + 3 + 6 fields.
    EXPECT_EQ(e.FormatLine(text, true), 8 + 3 + 6);
    // 0x123 and 0x456 pack as the low bytes 23 and 56, then 41, which holds the high nibble of the
    // second above that of the first. The outputs follow as 1,2,0 and 3,4,0.
    EXPECT_EQ(text, "0,7,4,0,0,3,23,56,41,0,6,1,2,0,3,4,0");
    EXPECT_EQ(e.FormatLine(text, false), 17);
    // The decimal form lists type and value, then each range list as its count of numbers followed
    // by the numbers: 2, then 291 and 1110 (0x123 and 0x456); 4, then 1,2,3,4.
    EXPECT_EQ(text, "7,1024,2,291,1110,4,1,2,3,4");

    // The byte form reads back into the same entry.
    CFrame f;
    f.m_optionLines.count = 2;
    f.m_optionLines.lines[0] = "ErCount=1,0";
    e.FormatLine(text, true);
    f.m_optionLines.lines[1] = "ErData1=" + text;
    int index = 0;
    f.ReadAddaExceptions(index);
    ASSERT_EQ(f.m_audioExceptions.size(), 1u);
    EXPECT_EQ(f.m_audioExceptions[0].m_inputRanges, e.m_inputRanges);
    EXPECT_EQ(f.m_audioExceptions[0].m_outputRanges, e.m_outputRanges);
}

TEST(FrameOptionLineList, FindIsASubstringTestOverTheLinesInUse)
{
    CFrame f;
    f.m_optionLines.count = 2;
    f.m_optionLines.lines[0] = "Kestrin:RED_PSU=1";
    f.m_optionLines.lines[1] = "RedPSU=1";
    f.m_optionLines.lines[2] = "TallyDepth=3";
    EXPECT_EQ(f.m_optionLines.Find("RED_PSU"), 0);
    EXPECT_EQ(f.m_optionLines.Find("PSU"), 0);
    EXPECT_EQ(f.m_optionLines.Find("RedPSU"), 1);
    EXPECT_EQ(f.m_optionLines.Find("TallyDepth"), -1);
}
