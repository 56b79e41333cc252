// The device listings: each variant's lines carry the values its block holds.

#include "ImageTestSupport.h"

#include "compile/listing/AsmListing.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

using namespace image_test;

namespace {

// Counts every occurrence of part, overlapping ones included, because each search restarts one
// character after the last match: Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Builds a frame whose fixed settings the expected lines below are written against. Link address
// 0x1A gives the label FRM1A, "; LOCATION :26" and "@1A" after the name. The type 18 and type 10
// cases list baud, bits, parity and boot source as 006H,003H,002H,009H.
CFrame& NewFrame(DocFixture& f, int type)
{
    CFrame& frame = *f.doc->AddFrame();
    frame.m_typeCode = type;
    frame.m_linkAddress = 0x1A;
    frame.m_name = "ROUTER";
    frame.m_statusHeader = "STATUS";
    frame.m_description = "Rack 1";
    frame.m_inputCount = frame.m_outputCount = 16;
    frame.m_baudRate = 6;
    frame.m_stopBits = 1;
    frame.m_dataBits = 1;
    frame.m_parity = 2;
    frame.m_protocol = 4;
    frame.m_bootSource = 9;
    // Division 0 sits on level 2, with destinations 3 to 18 and sources 1 to 16. The generic and
    // type 52 cases list this as "03,03,18,01,16", the level shown one up.
    FrameDivision& d0 = frame.m_divisions[0];
    d0.m_level = 2;
    d0.m_firstSource = 1;
    d0.m_lastSource = 16;
    d0.m_firstDestination = 3;
    d0.m_lastDestination = 18;
    return frame;
}

// Builds a panel that the panel cases list against. Address 0x21 gives the label PAN21 and "@21",
// and frameUse 3 gives DEVUSE03. Levels 1 to 8 are listed as they stand, while destinations 10 to
// 17 are listed one up, from 11 to 18.
CPanel& NewPanel(DocFixture& f, const std::string& model, int type)
{
    CPanel& p = *f.doc->AddPanel();
    p.model = model;
    p.typeCode = type;
    p.frameUse = 3;
    p.address = 0x21;
    p.name = "DESK";
    p.statusText = "HDR";
    p.description = "Desk";
    p.subpanelLevels = {1, 2, 3, 4, 5, 6, 7, 8};
    p.subpanelDestination = {10, 11, 12, 13, 14, 15, 16, 17};
    return p;
}

// Each case sets the generation for a fresh DocFixture and builds one listing through list, which
// gets the fixture so the device belongs to that document. Every entry of lines must occur
// somewhere in the text as one unbroken piece, and no entry of absent may occur.
struct Case
{
    const char* name;
    float generation;
    std::function<std::string(DocFixture&)> list;
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};
};

// An input range is added only when first is non-zero, so Adda(8, 0x1ABC, "Defaults") carries no
// range.
CAddaConfig Adda(int type, int value, std::string name, int first = 0, int second = 0)
{
    CAddaConfig e;
    e.m_type = type;
    e.m_value = value;
    e.m_name = std::move(name);
    if (first) e.m_inputRanges.push_back({first, second, ""});
    return e;
}

// The address is passed apart from the frame so that a two-address frame can be listed once for
// each of its addresses, as the last test does.
std::string ListFrame(DocFixture& f, CFrame& frame, int address)
{
    std::string text;
    WriteAsmBlock(*f.doc, frame, address, text);
    return text;
}

std::string ListPanel(DocFixture& f, CPanel& panel)
{
    std::string text;
    WriteAsmBlock(*f.doc, panel, text);
    return text;
}

} // namespace

TEST(DeviceListing, Variants)
{
    // Expected strings are matched with find, so a case checks selected runs of the listing rather
    // than the whole text. Several runs join a few lines, which pins down their order and spacing.
    const std::vector<Case> cases = {
        {"type 18",
         6.0f,
         [](DocFixture& f) {
             CFrame& frame = NewFrame(f, 18);
             // The four levels are listed as "01, 02, 03, 04", and keyValue[0] = 7 opens the
             // SOURCE MAPPING row.
             frame.m_localPanel.subpanelLevels = {1, 2, 3, 4};
             frame.m_localPanel.keyValue[0] = 7;
             return ListFrame(f, frame, 0x1A);
         },
         {"; LOCATION    :26\n; DESCRIPTION :Rack 1\nFRM1A:\nDB  DEVUSE18        ;FRAME USE\n"
          "DB  DUMB            ;PANEL TYPE\nDB  01, 02, 03, 04  ;DEFAULT LEVELS\n",
          "DB  07, 00, 00, 00, 00, 00, 00, 00, 00, 00 ;SOURCE MAPPING\n",
          "DB  006H,003H,002H,009H       ;BAUD,BITS,PARITY,DIP-4-INPUT\n"
          "DB  \"STATUS             \"     ;STATUS DISPLAY HEADER\n"
          "DB  \"ROUTER          @1A\"     ;PANEL NAME\n\n"},
         {"CI-DST", "\n\n\n"}},
        {"type 10 tally rows, two-byte keys whole",
         7.0f,
         [](DocFixture& f) {
             // Unlike the short form case below, this one adds a profile section for the part and
             // runs at generation 7. Its listing drops the SOURCE START byte and lists tally rows.
             f.sandbox.WriteProfile("[PART]\nVersion=3.10\n");
             CFrame& frame = NewFrame(f, 10);
             frame.m_partNumber = "PART";
             // Two-byte values are listed whole: 0x123 as 291 in the second slot of the first
             // INPUT TALLIES row, and 0x201 as 513 at the head of the second OUTPUT TALLIES row.
             frame.m_localPanel.keyValue[1] = 0x123;
             frame.m_localPanel.keyValue[24 + 16] = 0x201; // row 1, key 17
             // These four levels appear as the OUTPUT TALLY PORT TYPE row "05,06,07,08,".
             frame.m_localPanel.subpanelLevels = {5, 6, 7, 8};
             return ListFrame(f, frame, 0x1A);
         },
         {"DB  NULL            ;PANEL TYPE\nDB  04              ;LEVEL TO FOLLOW\n"
          "DB  00,291,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES\n",
          "DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES\n"
          "DB  05,06,07,08,              ;OUTPUT TALLY PORT TYPE\n"
          "DB  00,00,00,00,00,00,00,00,  ;OUTPUT TALLIES\nDB  513,00,00,00,00,00,00,00,  ;OUTPUT TALLIES\n",
          "DB  006H,003H,002H,009H       ;BAUD,BITS,PARITY,DIP-4-INPUT\n"
          "DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE\n"
          "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\n"
          "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\nDB  \"STATUS"},
         {"CI-DST"}},
        {"type 10 short form",
         6.0f,
         [](DocFixture& f) { return ListFrame(f, NewFrame(f, 10), 0x1A); },
         {"DB  NULL            ;PANEL TYPE\nDB  04,02           ;LEVEL TO FOLLOW, SOURCE START\n"
          "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\n"}},
        {"generic frame, BrenikA local panel",
         6.0f,
         [](DocFixture& f) {
             CFrame& frame = NewFrame(f, 20);
             // Local panel type 4 is listed as BrenikA. Level 2 stays 02, while destination 6 is
             // listed as 07 and key value 10 as 11, both one up. Key type 5 stays 05 in the second
             // KEY USE slot.
             frame.m_localPanelType = 4;
             frame.m_localPanel.subpanelLevels[0] = 2;
             frame.m_localPanel.subpanelDestination[0] = 6;
             frame.m_localPanel.keyType[1] = 5;
             frame.m_localPanel.keyValue[1] = 10;
             return ListFrame(f, frame, 0x1A);
         },
         {"DB  03,03,18,01,16  ;LEVEL,DEST RANGE, SRCE RANGE\nDB  BrenikA        ;PANEL TYPE\n"
          "DB  02              ;DEFAULT LEVEL\nDB  07              ;DEFAULT DEST\n"
          "DB  00,05,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;KEY USE\n"
          "DB  00,11,00,",
          "DB  09,00,00                  ;SPARE\n", "DB  006H,003H,002H,005H       ;BAUD,BITS,PARITY,DIP-4-INPUT\n"}},
        {"type 46 standards",
         6.0f,
         [](DocFixture& f) { return ListFrame(f, NewFrame(f, 46), 0x1A); },
         {"DB  NO_PANEL        ;PANEL TYPE\n", "REF_OUT1-4,REF_OUT5-8,REF_OUT9-12,REF_OUT13-16\n",
          "REF_OUT241-244,REF_OUT245-248,REF_OUT249-252,REF_OUT253-256\n",
          "DB  09                        ;INPUT ON BOOT\nDB  04,"}},
        {"Brenik panel",
         6.0f,
         [](DocFixture& f) {
             CPanel& p = NewPanel(f, "Brenik", 1);
             // With these values the header lists DEFAULT LEVEL 01 and LOCK TYPE 02. LEVEL GROUPS
             // and DEST ENABLES each start with 01.
             p.keyValue[16 + 1] = 1; // level 1 on
             p.keyValue[1] = 0x10;   // key 2: destination flag
             p.keyValue[21] = 1;     // lock type 2
             return ListPanel(f, p);
         },
         {"PAN21:\nDB  DEVUSE03                  ;PANEL USE\nDB  0,0,0,0,0                 ;NOT USED\n"
          "DB  Brenik                    ;PANEL TYPE\nDB  01, 02                    ;DEFAULT LEVEL, LOCK TYPE\n"
          "DB  11,00,00,00,              ;DEFAULT DESTS\nDB  01,00,00,00,              ;LEVEL GROUPS\n"
          "DB  01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES\n"
          "DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES\n"}},
        {"Kemrow panel, wide values in full",
         7.0f,
         [](DocFixture& f) {
             // At generation 7 wide numbers are not cut to a byte. Destination 299 is listed one
             // up as 300, key value 0x1FF as 512, and joystick destination 0x104 (260) as 261.
             CPanel& p = NewPanel(f, "Kemrow", 8);
             p.subpanelDestination[0] = 299;
             p.keyType[0] = 4;
             p.keyValue[0] = 0x1FF;
             p.joystickMode = 2;
             p.joystickDestination = 0x104;
             return ListPanel(f, p);
         },
         {"DB  01,02,03,04,05,06,07,08,  ;DEFAULT LEVEL\nDB  300,12,13,14,15,16,17,18,  ;DEFAULT DEST\n", "DB  04,00,",
          "DB  512,00,", "DB  02,00,261                  ;JOYSTICK TYPE, LEVEL, DEST\n"}},
        {"Kemrow panel below generation 7, numbers not cut to a byte",
         6.0f,
         [](DocFixture& f) {
             // The same values at generation 6 still list as 300 and 512.
             CPanel& p = NewPanel(f, "Kemrow", 8);
             p.subpanelDestination[0] = 299;
             p.keyType[0] = 4;
             p.keyValue[0] = 0x1FF;
             return ListPanel(f, p);
         },
         {"DB  300,12,13,14,15,16,17,18,  ;DEFAULT DEST\n\n", "DB  512,00,"}},
        {"parallel interface below generation 7, numbers not cut to a byte",
         6.0f,
         [](DocFixture& f) {
             // The parallel interface follows the same one-up rule: 299 becomes 300 and 256
             // becomes 257. Entries left at zero show as 01.
             CParallelPort port;
             port.m_linkAddress = 7;
             port.m_defaultDestination[0] = 299;
             port.m_pinMap[1][0] = 256;
             std::string text;
             WriteAsmBlock(*f.doc, port, text);
             return text;
         },
         {"DB  300,01,01,01,01,01,01,01,  ;DEFAULT DEST\n", "DB  257,01,"}},
        {"Jastel key groups, a hex-triplet legend as its numbers",
         6.0f,
         [](DocFixture& f) {
             // The first three digits of "12301", read as hex, give 0x123, which is listed as 291.
             // keyValue2 'A' is listed as the character 'A', while '\n' is listed as its decimal
             // code 010.
             CPanel& p = NewPanel(f, "Jastel", 3);
             p.keyType[6] = 34;
             p.keyText[6] = "12301"; // shown whole (the block keeps 0x23); a last group of two digits is not used
             p.keyType[7] = 2;
             p.keyText[7] = "CAM";
             p.keyValue2[7] = 'A';
             p.keyValue2[8] = '\n';
             return ListPanel(f, p);
         },
         {"DB  01,02,03,04,05,           ;DEFAULT LEVEL\nDB  11,12,13,14,15,           ;DEFAULT DEST\n\n"
          "DB  00,00,00,00,00,00,        ;KEY USE\nDB  34,02,00,\nDB  00,00,00,\nDB  00,00,00,00,00,\n",
          "DB  291,'CAM   ','      ', ;NAME FOR FIRST PRESS\nDB  '      ','      ','      ',\n"
          "DB  '      ','      ','      ','      ','      ',\n",
          "DB  000, 'A', 010,            ;NUMBER FOR SECOND PRESS\n",
          "DB  000, 000, 000, 000, 000, \n\nDB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX\n"
          "DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n"}},
        {"Ivrel panel, 29 keys in two rows, key numbers one up",
         6.0f,
         [](DocFixture& f) {
             // Thirty keys are given types here, but only 29 are listed, 15 in the first row and
             // 14 in the second. Key numbers are shown one up: 4 becomes 05, 1 becomes 02, and
             // zeros become 01.
             CPanel& p = NewPanel(f, "Ivrel", 23);
             p.keyType[0] = 20;
             p.keyValue2[0] = 4;
             p.keyType[28] = 21;
             p.keyValue2[28] = 1;
             p.keyType[29] = 7; // a display window, not a key
             return ListPanel(f, p);
         },
         {"DB  11,12,13,14,15,16,17,18,  ;DEFAULT DEST\n\n"
          "DB  20,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 00,\t\t;KEY TYPES\n"
          "DB  00,00,00,00, 00,00,00,00, 00,00,00,00,      00, 21,\n\n"
          "DB  05,01,01,01, 01,01,01,01, 01,01,01,01,  01, 01, 01,\t\t;KEY NUMBERS\n"
          "DB  01,01,01,01, 01,01,01,01, 01,01,01,01,      01, 02,\n\n"}},
        {"frame type 52 with an Ivrel local panel",
         6.0f,
         [](DocFixture& f) {
             // As a frame's local panel, the same Ivrel layout lists key numbers as they stand: 3
             // as 03, 6 as 06 and zeros as 00. destinationScrollMin 1 opens DEST MIN/MAX as 02.
             CFrame& frame = NewFrame(f, 52);
             frame.m_localPanelType = 23;
             CPanel& p = frame.m_localPanel;
             p.subpanelLevels = {1, 2, 3, 4, 5, 6, 7, 8};
             p.keyType[0] = 9;
             p.keyValue2[0] = 3;
             p.keyValue2[28] = 6;
             p.destinationScrollMin = 1;
             return ListFrame(f, frame, 0x1A);
         },
         {"DB  03,03,18,01,16  ;LEVEL,DEST RANGE, SRCE RANGE\nDB  01,02,03,04,05,06,07,08,  ;DEFAULT LEVEL\n"
          "DB  01,01,01,01,01,01,01,01,  ;DEFAULT DEST\n\n"
          "DB  09,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 00,\t\t;KEY TYPES\n",
          "DB  03,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 00,\t\t;KEY NUMBERS\n"
          "DB  00,00,00,00, 00,00,00,00, 00,00,00,00,      00, 06,\n\n"
          "DB  02,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX\n"
          "DB  006H,003H,002H,005H       ;BAUD,BITS,PARITY,DIP-4-INPUT\n"},
         {"PANEL TYPE, INPUT ON BOOT"}},
        {"frame type 47 audio section",
         6.0f,
         [](DocFixture& f) {
             // Audio values are listed in lower-case hex: 0x1234 as "1234" and 0x10 as "10". The
             // Defaults value 0x1ABC shows as "abc" on the input lines. Input and output lines
             // both stop at 128.
             CFrame& frame = NewFrame(f, 47);
             frame.m_audioExceptions = {Adda(8, 0x1ABC, "Defaults"),
                                        Adda(12, 0x1234, ""),
                                        Adda(13, 0x10, ""),
                                        Adda(14, 5, ""),
                                        Adda(15, 1, ""),
                                        Adda(16, 2, ""),
                                        Adda(22, 0, ""),
                                        Adda(3, 1, "y", 128, 200)};
             return ListFrame(f, frame, 0x1A);
         },
         {"DB  0a\t\t\t      ;INSTANCES\n",
          "DB  00\t\t\t      ;CONTROLLING\nDB  1234,10\t\t      ;VAR_DELAY REFX\nDB  05\t\t      ;CLOCK_RATE\n"
          "DB  81,01\t\t      ;SLOT_USED, CARD TYPE\nDB  00, 000, abc\t\t      ;AUDIO I/P-1\n",
          "DB  08, 000, abc\t\t      ;AUDIO I/P-128\nDB  00, 000, 000\t\t      ;AUDIO O/P-1\n",
          "DB  00, 000, 000\t\t      ;AUDIO O/P-128\n"},
         {"AUDIO I/P-129"}},
        {"Tamsel with LCD legends: eight levels and destinations, one with two bytes",
         7.0f,
         [](DocFixture& f) {
             // frameUse 26 at generation 7 takes the LCD form, with all eight levels and
             // destinations in three digits and 299 listed as 300.
             CPanel& p = NewPanel(f, "Tamsel", 14);
             p.frameUse = 26;
             p.subpanelDestination[0] = 299;
             return ListPanel(f, p);
         },
         {"DB  001,002,003,004,005,006,007,008,  ;DEFAULT LEVEL (if Tolmer system version, then default levels "
          "'6-8' are default level '5'\nDB  300,012,013,014,015,016,017,018,  ;DEFAULT DEST\n"
          "DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE\n"},
         {";DEFAULT DEST 5-8"}},
        {"Tamsel without LCD legends: first level and destination, key texts",
         6.0f,
         [](DocFixture& f) {
             CPanel& p = NewPanel(f, "Tamsel", 14);
             // Index 16 is the first key of the second row, and its text is padded to eight
             // characters.
             p.keyLegend[16] = "CAM 1"; // key 17: the second row
             return ListPanel(f, p);
         },
         {"DB  001                       ;DEFAULT LEVEL\nDB  011                       ;DEFAULT DEST\n",
          "'        ', ;KEY TEXT\nDB  'CAM 1   ','        ',"},
         {"LCD", "Tolmer"}},
        {"Garrik key references as low and high byte",
         6.0f,
         [](DocFixture& f) {
             CPanel& p = NewPanel(f, "Garrik", 17);
             // Index 299 is key 300, which is 0x12C, so it is listed as low byte 044 followed by
             // high byte 001.
             p.keyLegend[299] = "KEY300";
             return ListPanel(f, p);
         },
         {"'KEY300    ',", "DB  000,000,000,000,000,000,000,000,000,000,000,000,044,001,000,000,"}},
        {"model of no family: use, type and the tail",
         6.0f,
         [](DocFixture& f) { return ListPanel(f, NewPanel(f, "TamselE", 24)); },
         {"PAN21:\nDB  DEVUSE03                  ;PANEL USE\nDB                            ;PANEL TYPE\n"
          "DB  \"HDR                \"     ;STATUS DISPLAY HEADER\n"}},
        {"long name listed whole",
         6.0f,
         [](DocFixture& f) {
             CPanel& p = NewPanel(f, "Kemrow", 8);
             p.name = "ABCDEFGHIJKLMNOPQRST";
             return ListPanel(f, p);
         },
         {"DB  \"ABCDEFGHIJKLMNOPQRST@21\"     ;PANEL NAME\n\n"}},
    };
    // Each case gets its own fixture, so devices added by one case never reach the next.
    // SCOPED_TRACE names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture f(c.generation);
        const std::string text = c.list(f);
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << "unexpected:\n" << part << "\nin:\n" << text;
    }
}

// The type 49 frame lists ten ports, each with a serial settings line, a network line, a spare
// line and a controlling line. Setting [0][0] = 3 shows as "DB  03,", and setting [10][8] = 192
// shows as "c0", the first IP address byte.
TEST(DeviceListing, PortFrameListsEveryPort)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 49);
    frame.m_portSettings[0][0] = 3;
    frame.m_portSettings[10][8] = 192;
    std::string text;
    WriteAsmBlock(*f.doc, frame, 0x1A, text);
    EXPECT_EQ(Count(text, ";PROTOCOL, BAUD, DATA BITS, STOP BITS\n"), 10u);
    EXPECT_EQ(Count(text, ";PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER\n"), 10u);
    // Serial ports show their settings in three lines; only network ports list their extras.
    EXPECT_EQ(Count(text, ";SPAREx5\n"), 10u);
    EXPECT_EQ(Count(text, ";CONTROLLING\n"), 10u);
    EXPECT_NE(text.find("DB  03,"), std::string::npos);
    EXPECT_NE(text.find("DB  c0,00,00,00\t\t      ;IP ADDRESS 1 B1,2,3,4\n"), std::string::npos) << text;
}

// The label and the "@" suffix after the name follow the address handed to WriteAsmBlock, so one
// frame gives FRM1A and FRM1B.
TEST(DeviceListing, TwoAddressFrameIsListedPerAddress)
{
    DocFixture f(6.0f);
    CFrame& frame = NewFrame(f, 20);
    frame.m_secondLinkAddress = 0x1B;
    const std::string first = ListFrame(f, frame, 0x1A);
    const std::string second = ListFrame(f, frame, 0x1B);
    EXPECT_NE(first.find("FRM1A:\n"), std::string::npos);
    EXPECT_NE(first.find("@1A\""), std::string::npos);
    EXPECT_NE(second.find("FRM1B:\n"), std::string::npos);
    EXPECT_NE(second.find("@1B\""), std::string::npos);
}
