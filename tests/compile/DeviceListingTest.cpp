// The device listings: each variant's lines carry the values its block holds.

#include "ImageTestSupport.h"

#include "compile/listing/AsmListing.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace image_test;

namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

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
    FrameDivision& d0 = frame.m_divisions[0];
    d0.m_level = 2;
    d0.m_firstSource = 1;
    d0.m_lastSource = 16;
    d0.m_firstDestination = 3;
    d0.m_lastDestination = 18;
    return frame;
}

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

struct Case
{
    const char* name;
    float generation;
    std::function<std::string(DocFixture&)> list;
    std::vector<std::string> lines;
};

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
    const std::vector<Case> cases = {
        {"type 18",
         6.0f,
         [](DocFixture& f) {
             CFrame& frame = NewFrame(f, 18);
             frame.m_localPanel.subpanelLevels = {1, 2, 3, 4};
             frame.m_localPanel.keyValue[0] = 7;
             return ListFrame(f, frame, 0x1A);
         },
         {"; LOCATION    :26\n; DESCRIPTION :Rack 1\nFRM1A:\nDB  DEVUSE18        ;FRAME USE\n"
          "DB  DUMB            ;PANEL TYPE\nDB  01, 02, 03, 04  ;DEFAULT LEVELS\n",
          "DB  07, 00, 00, 00, 00, 00, 00, 00, 00, 00 ;SOURCE MAPPING\n",
          "DB  006H,003H,002H,009H       ;BAUD,BITS,PARITY,DIP-4-INPUT\n",
          "DB  \"STATUS             \"     ;STATUS DISPLAY HEADER\nDB  \"ROUTER          @1A\"     ;PANEL NAME\n"}},
        {"type 10 short form",
         6.0f,
         [](DocFixture& f) { return ListFrame(f, NewFrame(f, 10), 0x1A); },
         {"DB  NULL            ;PANEL TYPE\nDB  04,02           ;LEVEL TO FOLLOW, SOURCE START\n"
          "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\n"}},
        {"generic frame, BrenikA local panel",
         6.0f,
         [](DocFixture& f) {
             CFrame& frame = NewFrame(f, 20);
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
        {"long name listed whole",
         6.0f,
         [](DocFixture& f) {
             CPanel& p = NewPanel(f, "Kemrow", 8);
             p.name = "ABCDEFGHIJKLMNOPQRST";
             return ListPanel(f, p);
         },
         {"DB  \"ABCDEFGHIJKLMNOPQRST@21\"     ;PANEL NAME\n\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocFixture f(c.generation);
        const std::string text = c.list(f);
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << text;
    }
}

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
