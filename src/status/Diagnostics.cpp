/*
 * Builds and runs a tree of diagnostic items (CInfo) for the frames of a routing system. Each item
 * is set up from one row of a per-kind table, which gives its list columns, help text, limits and
 * the query words it sends. MonitorThreadProc walks the tree depth-first through a shared
 * CInfoDoComms block: Poll stores each reply under the block's lock, then UpdateStatus dispatches
 * on the item's behaviour to turn replies into values, failed flags, a status and an image. Rows
 * and Display turn those values into list rows. When an item's queries go unanswered, its subtree
 * is reset to unavailable instead of polled, and demo items take values from a fixed-seed
 * generator.
 */
#include "status/Diagnostics.h"
#include "util/NumberText.h"

#include "link/controller/ScInterface.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

using namespace links;
using namespace util;

namespace status::diag {

namespace {

std::string IntText(long long value)
{
    return std::to_string(value);
}

// Tests for the no-data sentinel by exact equality, with no tolerance; every "-" cell and
// unavailable check in this file goes through it.
bool IsNoData(float v)
{
    return v == kNoData;
}

// Demo values come from the same 0..32767 range as the frames' demo tables.
int DemoRandom()
{
    // The fixed seed gives the same demo sequence on every run, and thread_local gives each thread
    // its own engine, so two threads never share generator state.
    static thread_local std::mt19937 engine(12345);
    // The modulo keeps results in 0..32767; the demo formulas below divide this range, so their
    // bounds follow from 32767.
    return static_cast<int>(engine() % 32768u);
}

void Pause(int ms)
{
    // Blocks only the calling thread; Poll uses it between queries, so a full tree walk takes at
    // least one millisecond per query sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Splits on every comma and keeps empty fields: "Device,Status" gives {"Device","Status"}, "a,,b"
// gives three fields, and an empty string gives one empty field, never an empty vector.
std::vector<std::string> SplitHeader(const std::string& header)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t comma = header.find(',', at);
        // When no comma is left, npos as the length takes the rest of the text, so the last field
        // is always pushed before the loop ends.
        out.push_back(header.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

std::string Numbered(const char* prefix, int n)
{
    // Builds a per-row query word, e.g. prefix "$XT" and n 3 give "$XT3".
    return prefix + std::to_string(n);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not scanned again and cannot loop forever; e.g. "Input %ss" with "fin" gives "Input fins".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// ------------------------------------------------------------------------------------------------------------
// The kinds of item

namespace {

// A missing limit is stored as the no-data sentinel; fan kinds use it for their high limits, and
// UpdateMeasured checks fans only against their low limits.
constexpr float kNoLimit = kNoData;

// Column 0 (the half-card label) is 58 wide, columns 1..16 take valueWidth, and the remaining
// three entries stay zero from the aggregate initialiser.
constexpr std::array<int, 20> SignalWidths(int valueWidth)
{
    // Only element 0 is given; the rest are value-initialised to zero before the loop fills 1..16.
    std::array<int, 20> widths{58};
    for (size_t i = 1; i <= 16; ++i)
        widths[i] = valueWidth;
    return widths;
}

// Sixteen numbered columns, one per signal of a half card, after the row label column.
const char* const kInputsHeader = "Inputs,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
const char* const kOutputsHeader = "Outputs,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
// Eleven widths are given and the rest of the twenty stay zero; the three-rail kind uses seven
// columns of it and the five-rail kind all eleven.
constexpr std::array<int, 20> kVoltWidths{35, 55, 60, 55, 59, 55, 59, 55, 59, 55, 59};

// The %s marks are filled by ReplaceAll with the kind's helpFill word ("fin" or "card"), never by
// a printf-style formatter, so "input %ss" becomes "input fins" or "input cards".
const char* const kInputFinsHelp =
    "Input %ss: Overall view of input %ss in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any "
    "input %s in this frame.\r\n\tRed = Errors - One or more failed/over temperature input %ss in this frame.\r\n\t"
    "Green = All OK - All input %ss OK in this frame. \r\n\r\n";
// Shared by the two crosspoint kinds; its single %s is replaced with "Xpts" or "Xpt Cards".
const char* const kXptsHelp =
    "%s: Overall view of xpts in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any xpt in this "
    "frame.\r\n\tRed = Errors - One or more failed/over temperature xpts in this frame.\r\n\tGreen = All OK - All "
    "xpts OK in this frame. \r\n\r\n";
const char* const kVoltsHelp =
    "Voltage levels of PSUs in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU in this "
    "frame.\r\n\tRed = Errors - One or more out of range voltage levels in this frame.\r\n\tGreen = All OK - All "
    "voltages OK in this frame. \r\n\r\n";
const char* const kXptTempsHelp =
    "Xpt temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any xpt in this "
    "frame.\r\n\tRed = Errors - One or more over temperature xpts in this frame.\r\n\tGreen = All OK - All xpt "
    "temperatures OK in this frame. \r\n\r\n";
// Filled the same way as the input fin help, with "fin" or "card" for the two temperature kinds
// that use it.
const char* const kFinTempsHelp =
    "Input %s temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any input %s in this "
    "frame.\r\n\tRed = Errors - One or more over temperature input %ss in this frame.\r\n\tGreen = All OK - All "
    "input %s temperatures OK in this frame. \r\n\r\n";
const char* const kPsuTempsHelp =
    "PSU temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU in this "
    "frame.\r\n\tRed = Errors - One or more over temperature PSUs in this frame.\r\n\tGreen = All OK - All PSUs OK "
    "in this frame. \r\n\r\n";
const char* const kFinFansHelp =
    "Fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any fin fan in this frame.\r\n\t"
    "Red = Errors - One or more failed/slow fin fans in this frame.\r\n\tGreen = All OK - All fin fans OK in this "
    "frame. \r\n\r\n";
// Shared by the fin and card fan kinds; its tab-separated columns line up with the fields
// AddLogLine appends, two per measured value.
const char* const kFinFansLog = "Fan Log:\r\n\r\nFin\tMinimum\tNo. Under\r\n\trpm\trpm\r\n";
const char* const kPsuFansHelp =
    "PSU fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any PSU fan in this "
    "frame.\r\n\tRed = Errors - One or more failed/slow PSU fans in this frame.\r\n\tGreen = All OK - All PSU fans "
    "OK in this frame. \r\n\r\n";
// Shared by both PSU fan kinds, with the same column layout as the fin fan log.
const char* const kPsuFansLog = "Psu Fan Log:\r\n\r\nPsu\tMinimum\tNo. Under\r\n\trpm\trpm\r\n";

// One row per NodeKind, in its order.
const std::vector<NodeKindInfo> kNodeKinds = {
    {.kind = NodeKind::System,
     .behaviour = Behaviour::Aggregate,
     .header = "Device,Status",
     .widths = {150, 150},
     .help = "Helmor System: Overall view of entire system.\r\n\r\n\tGrey = Status Unavailable - No response from "
             "any device.\r\n\tRed = Errors - One or more errors in the routing system.\r\n\tGreen = All OK - No "
             "errors reported. \r\n\r\n",
     .imageBase = kImageSystem},
    {.kind = NodeKind::Router,
     .behaviour = Behaviour::Aggregate,
     .header = "Frame,Status",
     .widths = {90, 150},
     .help = "Router: Overall view of entire router (may include multiple frames).\r\n\r\n\tGrey = Status "
             "Unavailable - No response from any frame in this router.\r\n\tRed = Errors - One or more errors in one "
             "or more frames in this router.\r\n\tGreen = All OK - No errors reported in any frames in this router. "
             "\r\n\r\n",
     .imageBase = kImageSystem},
    {.kind = NodeKind::Frame,
     .behaviour = Behaviour::Frame,
     .header = "Parameter,Status",
     .widths = {100, 150},
     .rows = 1,
     .words = Words::Fixed,
     .word = "#01",
     .help = "Frame: Overall view of a frame.\r\n\r\n\tGrey = Status Unavailable - No response from this frame.\r\n\t"
             "Red = Errors - One or more errors in this frame.\r\n\tGreen = All OK - No errors reported in this "
             "frame. \r\n\r\n",
     .imageBase = kImageFrame},
    {.kind = NodeKind::Fans,
     .behaviour = Behaviour::FansGroup,
     .header = "Item,Status",
     .widths = {35, 150},
     .help = "Fans: Overall view of fans in this frame (excluding PSU fans).\r\n\r\n\tGrey = Status Unavailable - No "
             "response from any fans in this frame.\r\n\tRed = Errors - One or more failed/slow fans in this "
             "frame.\r\n\tGreen = All OK - All fans OK in this frame. \r\n\r\n",
     .imageBase = kImageFans},

    {.kind = NodeKind::InputFins,
     .behaviour = Behaviour::Cards,
     .header = "Input Fin,Status",
     .widths = {65, 150},
     .rows = 8,
     .words = Words::Numbered,
     .word = "$II",
     .help = kInputFinsHelp,
     .helpFill = "fin",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::InputCards,
     .behaviour = Behaviour::Cards,
     .header = "Input Card, Status",
     .widths = {65, 150},
     .rows = 8,
     .words = Words::Numbered,
     .word = "$II",
     .help = kInputFinsHelp,
     .helpFill = "card",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::OutputFins,
     .behaviour = Behaviour::Cards,
     .header = "Output Fin,Status",
     .widths = {65, 150},
     .rows = 8,
     .words = Words::Numbered,
     .word = "$OI",
     .help = "Output Fins: Overall view of output fins in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
             "response from any output fins in this frame.\r\n\tRed = Errors - One or more failed output fins in "
             "this frame.\r\n\tGreen = All OK - All output fins OK in this frame. \r\n\r\n",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::Psus,
     .behaviour = Behaviour::Cards,
     .header = "PSU,Status",
     .widths = {35, 150},
     .rows = 4,
     .words = Words::Numbered,
     .word = "$PI",
     .help = "PSUs: Overall view of PSUs in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any "
             "PSUs in this frame.\r\n\tRed = Errors - One or more failed/errored PSUs in this frame.\r\n\tGreen = All "
             "OK - All PSUs OK in this frame. \r\n\r\n",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::Xpts,
     .behaviour = Behaviour::Xpts,
     .header = "Xpt,Status",
     .widths = {55, 150},
     .rows = 8,
     .words = Words::Numbered,
     .word = "$XI",
     .help = kXptsHelp,
     .helpFill = "Xpts",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::XptCards,
     .behaviour = Behaviour::Xpts,
     .header = "Xpt Card,Status",
     .widths = {55, 150},
     .rows = 8,
     .words = Words::Numbered,
     .word = "$XI",
     .help = kXptsHelp,
     .helpFill = "Xpt Cards",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::RefCards,
     .behaviour = Behaviour::Controls,
     .header = "Ref Card,Status",
     .widths = {55, 150},
     .rows = 2,
     .words = Words::Numbered,
     .word = "$RI",
     .help = "Reference Cards: Overall view of reference cards in this frame.\r\n\r\n\tGrey = Status "
             "Unavailable.\r\n\tRed = Errors.\r\n\tGreen = All OK. \r\n\r\n",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::MonitorCard,
     .behaviour = Behaviour::Monitor,
     .header = "Monitor,Status",
     .widths = {55, 150},
     .rows = 1,
     .words = Words::Fixed,
     .word = "$MI",
     .help = "Monitor Card: Status of monitoring card in this frame.\r\n\r\n\tGrey = Status Unavailable - No "
             "response from the monitoring card in this frame.\r\n\tRed = Errors - The monitoring card has failed in "
             "this frame.\r\n\tGreen = All OK - Monitoring card OK in this frame. \r\n\r\n",
     .image = kImageCards + 3,
     .imageBase = kImageCards},
    {.kind = NodeKind::ControlCards,
     .behaviour = Behaviour::Controls,
     .header = "Ctrl,Status",
     .widths = {45, 150},
     .rows = 2,
     .words = Words::Fixed,
     .word = "$CIP,$CIS",
     .help = "Control Cards: Status of control cards in this frame.\r\n\r\n\tGrey = Status Unavailable - No response "
             "from either control card.\r\n\tRed = Errors - One or more failed control cards in this frame.\r\n\t"
             "Green = All OK - Control card(s) OK in this frame. \r\n\r\n",
     .image = kImageCards + 3,
     .imageBase = kImageCards},

    {.kind = NodeKind::Volts3Rails,
     .behaviour = Behaviour::Volts,
     .header = "PSU,5V Rail,Status,12V Rail,Status,Mbr Rail,Status",
     .widths = kVoltWidths,
     .rows = 4,
     .values = 3,
     .low = {5.0f, 12.4f, 4.9f},
     .high = {5.6f, 13.25f, 5.1f},
     .words = Words::Numbered,
     .word = "$PV",
     .help = kVoltsHelp,
     .image = kImageVolts + 3,
     .imageBase = kImageVolts},
    {.kind = NodeKind::Volts5Rails,
     .behaviour = Behaviour::Volts,
     .header = "PSU,3V3,Status,3V3 Mbr,Status,12V,Status,+12V Mbr,Status,-12V,Status",
     .widths = kVoltWidths,
     .rows = 4,
     .values = 5,
     .low = {3.75f, 3.4f, 12, 11.5f, 11.5f},
     .high = {3.95f, 3.6f, 13, 12.5f, 12.5f},
     .words = Words::Numbered,
     .word = "$PV",
     .help = kVoltsHelp,
     .image = kImageVolts + 3,
     .imageBase = kImageVolts},
    {.kind = NodeKind::VoltsConverter,
     .behaviour = Behaviour::Volts,
     .header = "PSU,5V,Status,12V,Status,Mbr,Status,-12V,Status,8V,Status,-8V,Status,3V3,Status",
     .widths = {34, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42, 40, 42},
     .rows = 4,
     .values = 7,
     .low = {5.0f, 12.4f, 4.9f, 12.4f, 7.9f, 7.9f, 3.24f},
     .high = {5.6f, 13.25f, 5.1f, 13.25f, 8.6f, 8.6f, 3.36f},
     .words = Words::Numbered,
     .word = "$PVA",
     .help = kVoltsHelp,
     .image = kImageVolts + 3,
     .imageBase = kImageVolts},

    {.kind = NodeKind::XptTemps,
     .behaviour = Behaviour::Temps,
     .header = "Xpt,Temp,Status",
     .widths = {32, 65, 70},
     .rows = 8,
     .values = 1,
     .high = {65},
     .words = Words::Numbered,
     .word = "$XT",
     .logWord = "$XTL",
     .help = kXptTempsHelp,
     .logHeader = "Xpt Temperature Log:\r\n\r\nXpt\tMaximum\tNo. Over\r\n\tTemp\tTemps\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::XptTemps4,
     .behaviour = Behaviour::Temps,
     .header = "Xpt,FS Temp,FS Status,RS Temp,RS Status,Frnt Temp,Front Status,Rear Temp,Rear Status",
     .widths = {32, 65, 70, 65, 70, 65, 70, 65, 70},
     .rows = 8,
     .values = 4,
     .high = {50, 50, 50, 50},
     .words = Words::Numbered,
     .word = "$XT",
     .logWord = "$XTL",
     .help = kXptTempsHelp,
     .logHeader = "Xpt Temperature Log:\r\n\r\nXpt\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                  "Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\r\n\tFront "
                  "Simm\tFront Simm\tRear Simm\tRear Simm\tFront Xpt\tFront Xpt\tRear Xpt\tRear Xpt\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::XptTempsConverter,
     .behaviour = Behaviour::Temps,
     .header = "Xpt,Reg Temp,Reg Status,Duct Temp,Duct Status,Fr Xpt Temp,Fr Xpt Status,Rr Xpt Temp,Rr Xpt Status",
     .widths = {32, 65, 70, 65, 70, 72, 75, 72, 75},
     .rows = 8,
     .values = 4,
     .high = {50, 50, 50, 50},
     .words = Words::Numbered,
     .word = "$XT",
     .logWord = "$XTL",
     .help = kXptTempsHelp,
     .logHeader = "Xpt Temperature Log:\r\n\r\nXpt\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                  "Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\r\n\tRegulator\t"
                  "Regulator \tRear Duct\tRear Duct\tFront Xpt\tFront Xpt\tRear Xpt\tRear Xpt\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::FinTemps,
     .behaviour = Behaviour::Temps,
     .header = "Fin,Upper Temp,Upper Status,Lower Temp,Lower Status",
     .widths = {42, 75, 80, 75, 80},
     .rows = 8,
     .values = 2,
     .high = {60, 60},
     .words = Words::Numbered,
     .word = "$IT",
     .logWord = "$ITL",
     .help = kFinTempsHelp,
     .helpFill = "fin",
     .logHeader = "Input Fin Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\t"
                  "Temp\tTemps\r\n\tUpper\tUpper\tLower\tLower\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::CardTemps,
     .behaviour = Behaviour::Temps,
     .header = "Card,Left Temp,Left Status,Right Temp,Right Status",
     .widths = {42, 75, 80, 75, 80},
     .rows = 8,
     .values = 2,
     .high = {65, 65},
     .words = Words::Numbered,
     .word = "$IT",
     .logWord = "$ITL",
     .help = kFinTempsHelp,
     .helpFill = "card",
     .logHeader = "Input Card Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\tMaximum\tNo. Over\r\n\tTemp\tTemps\t"
                  "Temp\tTemps\r\n\tLeft \tLeft \tRight\tRight\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::OutputFinTemps,
     .behaviour = Behaviour::Temps,
     .header = "Fin,Temp,Status",
     .widths = {32, 75, 80},
     .rows = 8,
     .values = 1,
     .high = {60},
     .words = Words::Numbered,
     .word = "$OT",
     .logWord = "$OTL",
     .help = "Output fin temperatures in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any "
             "output fin in this frame.\r\n\tRed = Errors - One or more over temperature output fins in this "
             "frame.\r\n\tGreen = All OK - All output fin temperatures OK in this frame. \r\n\r\n",
     .logHeader = "Output Fin Temperature Log:\r\n\r\nFin\tMaximum\tNo. Over\r\n\tTemp\tTemps\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::PsuTemps,
     .behaviour = Behaviour::Temps,
     .header = "PSU,Intake Temp,Intake Status,Exhaust Temp,Exhaust Status",
     .widths = {35, 80, 85, 80, 85},
     .rows = 4,
     .values = 2,
     .high = {35, 50},
     .words = Words::Numbered,
     .word = "$PT",
     .logWord = "$PTL",
     .help = kPsuTempsHelp,
     .logHeader = "PSU Temperature Log:\r\n\r\nPSU\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                  "Over\r\n\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\r\n\tIn Amb\tIn Amb\tOut Amb\tOut Amb\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::PsuTempsDiode,
     .behaviour = Behaviour::Temps,
     .header = "PSU,In Temp,In Status,Out Temp,Out Status,Diode Temp,Diode Status",
     .widths = {35, 72, 77, 72, 77, 72, 77},
     .rows = 4,
     .values = 3,
     .high = {45, 55, 100},
     .words = Words::Numbered,
     .word = "$PT",
     .logWord = "$PTL",
     .help = kPsuTempsHelp,
     .logHeader = "PSU Temperature Log:\r\n\r\nPSU\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                  "Over\r\n\tTemp\tTemps\tTemp\tTemps\tTemp\tTemps\r\n\tIn Amb\tIn Amb\tOut Amb\tOut "
                  "Amb\tDiode\tDiode\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},
    {.kind = NodeKind::PsuTempsConverter,
     .behaviour = Behaviour::Temps,
     .header = "PSU,In Temp,In Status,Out Temp,Out Status",
     .widths = {35, 72, 77, 72, 77},
     .rows = 4,
     .values = 2,
     .high = {45, 55},
     .words = Words::Numbered,
     .word = "$PTA",
     .logWord = "$PTLA",
     .help = kPsuTempsHelp,
     .logHeader = "PSU Temperature Log:\r\n\r\nPSU\tMaximum\tNo. Over\tMaximum\tNo. Over\tMaximum\tNo. "
                  "Over\r\n\tTemp\tTemps\tTemp\tTemps\r\n\tIn Amb\tIn Amb\tOut Amb\tOut Amb\r\n",
     .image = kImageTemps + 3,
     .imageBase = kImageTemps},

    {.kind = NodeKind::FinFans,
     .behaviour = Behaviour::Fans,
     .header = "Fin,RPM,Status",
     .widths = {32, 60, 45},
     .rows = 4,
     .values = 1,
     .low = {3100},
     .high = {kNoLimit},
     .words = Words::Numbered,
     .word = "$IF",
     .logWord = "$IFL",
     .help = kFinFansHelp,
     .logHeader = kFinFansLog,
     .image = kImageFans + 3,
     .imageBase = kImageFans},
    {.kind = NodeKind::CardFans,
     .behaviour = Behaviour::Fans,
     .header = "Fan,RPM,Status",
     .widths = {32, 60, 45},
     .rows = 4,
     .values = 1,
     .low = {2000},
     .high = {kNoLimit},
     .words = Words::Numbered,
     .word = "$IF",
     .logWord = "$IFL",
     .help = kFinFansHelp,
     .logHeader = kFinFansLog,
     .image = kImageFans + 3,
     .imageBase = kImageFans},
    {.kind = NodeKind::XptFans,
     .behaviour = Behaviour::Fans,
     .header = "Xpt,Front RPM,Front Status,Rear RPM,Rear Status",
     .widths = {32, 68, 70, 68, 70},
     .rows = 4,
     .values = 2,
     .low = {2100, 2100},
     .high = {kNoLimit, kNoLimit},
     .words = Words::Numbered,
     .word = "$XF",
     .logWord = "$XFL",
     .help = "Xpt fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from any xpt fan in "
             "this frame.\r\n\tRed = Errors - One or more failed/slow xpt fans in this frame.\r\n\tGreen = All OK - "
             "All xpt fans OK in this frame. \r\n\r\n",
     .logHeader = "Xpt Fan Log:\r\n\r\nXpt\tMinimum\tNo. Under\tMinimum\tNo. Under\r\n\trpm\trpm\trpm\trpm\r\n\t"
                  "Front\tFront\tRear\tRear\r\n",
     .image = kImageFans + 3,
     .imageBase = kImageFans},
    {.kind = NodeKind::PsuFans,
     .behaviour = Behaviour::Fans,
     .header = "PSU,RPM,Status",
     .widths = {35, 60, 45},
     .rows = 4,
     .values = 1,
     .low = {3100},
     .high = {kNoLimit},
     .words = Words::Numbered,
     .word = "$PF",
     .logWord = "$PFL",
     .help = kPsuFansHelp,
     .logHeader = kPsuFansLog,
     .image = kImageFans + 3,
     .imageBase = kImageFans},
    {.kind = NodeKind::PsuFans2,
     .behaviour = Behaviour::Fans,
     .header = "PSU,Top RPM,Status,Low RPM,Status",
     .widths = {35, 60, 45, 60, 45},
     .rows = 4,
     .values = 2,
     .low = {2000, 2000},
     .high = {kNoLimit, kNoLimit},
     .words = Words::Numbered,
     .word = "$PF",
     .logWord = "$PFL",
     .help = kPsuFansHelp,
     .logHeader = kPsuFansLog,
     .image = kImageFans + 3,
     .imageBase = kImageFans},
    {.kind = NodeKind::ControlFan,
     .behaviour = Behaviour::Fans,
     .header = "Fan,Front RPM,Front Status,Rear RPM,Rear Status",
     .widths = {32, 66, 73, 66, 73},
     .rows = 1,
     .values = 2,
     .low = {3100, 3100},
     .high = {kNoLimit, kNoLimit},
     .words = Words::Fixed, // a single control fan row answers to the bare words
     .word = "$CF",
     .logWord = "$CFL",
     .help = "Control fan speeds in this frame.\r\n\r\n\tGrey = Status Unavailable - No response from either control "
             "fan in this frame.\r\n\tRed = Errors - One or more failed/slow control fans in this frame.\r\n\tGreen = "
             "All OK - Both control fans OK in this frame. \r\n\r\n",
     .logHeader = "Ctrl Fan Log:\r\n\r\nCtrl\tMinimum\tNo. Under\tMinimum\tNo. Under\r\n\trpm\trpm\trpm\trpm\r\n\t"
                  "Front\tFront\tRear\tRear\r\n",
     .image = kImageFans + 3,
     .imageBase = kImageFans},

    {.kind = NodeKind::InputCarrier,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(32),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IS",
     .help = "Input carrier detect - A '1' denotes signal present, a '0' no signal.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputRate,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IS",
     .suffix = "A",
     .help = "Input Rate.",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputDataLength,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$ID",
     .help = "Input Data Length.",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputParity,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IP",
     .help = "Input Parity (1 = Error, 0 = OK).",
     .image = kImageSignal,
     .imageBase = kImageSignal,
     .resetCommand = "$RSTPC"},
    {.kind = NodeKind::InputLock,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IL",
     .help = "Input Lock (1 = In Lock, 0 = Unlocked).",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputUnlockCount,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IU",
     .help = "Input Unlock Count.",
     .image = kImageSignal,
     .imageBase = kImageSignal,
     .resetCommand = "$RSTUC"},
    {.kind = NodeKind::InputProfessional,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IT",
     .help = "Input Signal Type (1=Profesional, 0 = Consumer).",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputLinearPcm,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IN",
     .help = "Linear PCM.",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputValidity,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$IV",
     .help = "Input Validity (1 = Error, 0 = OK).",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::InputInvalidCount,
     .behaviour = Behaviour::InputSignals,
     .header = kInputsHeader,
     .widths = SignalWidths(34),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$II",
     .help = "Input Invalid Count.",
     .image = kImageSignal,
     .imageBase = kImageSignal,
     .resetCommand = "$RSTIC"},
    {.kind = NodeKind::OutputCarrier,
     .behaviour = Behaviour::OutputSignals,
     .header = kOutputsHeader,
     .widths = SignalWidths(32),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$OS",
     .help = "Output carrier detect - A '1' denotes signal present, a '0' no signal.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::XptStandards,
     .behaviour = Behaviour::XptStandards,
     .header = kOutputsHeader,
     .widths = SignalWidths(32),
     .rows = 16,
     .values = 16,
     .words = Words::HalfCards,
     .word = "$XS",
     .help = "Signal standards for each xpt output.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::MonitorStandards,
     .behaviour = Behaviour::MonitorSignals,
     .header = "Output,Video Standard,EDH",
     .widths = {50, 90, 40},
     .rows = 2,
     .values = 2,
     .words = Words::Fixed,
     .word = "$MS1,$MS2",
     .help = "Monitoring Output signal standards and EDH status.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::MonitorLevels,
     .behaviour = Behaviour::MonitorLevels,
     .header = "Output,Left Level,Right Level",
     .widths = {50, 90, 90},
     .rows = 2,
     .values = 2,
     .words = Words::Fixed,
     .word = "$AML1,$AML2",
     .help = "Monitoring Output levels.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::RefStandards,
     .behaviour = Behaviour::RefStandards,
     .header = "Ref Input,Input Std,Output Std",
     .widths = {58, 70, 70},
     .rows = 2,
     .values = 2,
     .words = Words::Fixed,
     .word = "$RS1,$RS2",
     .help = "Reference video standards.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::RefLock,
     .behaviour = Behaviour::RefLock,
     .header = "Audio Input,Video Input",
     .widths = {100, 100},
     .rows = 1,
     .values = 2,
     .words = Words::Fixed,
     .word = "$RSA",
     .help = "Reference Input Lock Status.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
    {.kind = NodeKind::Spts,
     .behaviour = Behaviour::Spts,
     .header = "Spt,Description,Version",
     .widths = {58, 180, 60},
     .rows = 20,
     .values = 2,
     .words = Words::SptSlots,
     .word = "$SI",
     .help = "SPTs fitted.\r\n\r\n",
     .image = kImageSignal,
     .imageBase = kImageSignal},
};

// Only these three behaviours get limits and set m_contributes, so only they can fail a row of
// their parent card group through ChildFailed.
bool IsMeasured(Behaviour b)
{
    return b == Behaviour::Volts || b == Behaviour::Temps || b == Behaviour::Fans;
}

std::vector<std::string> SplitWords(const char* words)
{
    // A null word pointer gives no words; "$CIP,$CIS" gives two, one per control card row.
    return words ? SplitHeader(words) : std::vector<std::string>{};
}

} // namespace

// Exposes the whole kind table, whose rows must stay in NodeKind order for KindInfo to find the
// right one.
const std::vector<NodeKindInfo>& NodeKinds()
{
    return kNodeKinds;
}

const NodeKindInfo& KindInfo(NodeKind kind)
{
    // Indexes the table by the enum's numeric value, so a row out of order silently gives another
    // kind's settings; at() throws std::out_of_range for a value past the end.
    return kNodeKinds.at(static_cast<size_t>(kind));
}

// Copies the kind's settings, then builds one query word per row. The limits are set before the
// queries, so a measured item is fully configured before its first poll.
CInfo::CInfo(NodeKind kind) : m_kind(kind)
{
    const NodeKindInfo& k = KindInfo(kind);
    m_behaviour = k.behaviour;
    m_imageBase = k.imageBase;
    // Every item starts unavailable, with each row failed and no data, until its first poll; this
    // also zeroes m_logQueryCount, which is set again further down.
    ResetValues();
    // Card texts default to "OK"; UpdateCards overwrites a slot only when the crosspoint fault
    // bits are non-zero.
    m_cardText.fill("OK");
    m_header = k.header;
    m_widths = k.widths;
    m_image = k.image;
    m_help = k.help ? k.help : "";
    // The %s fill happens here, on a copy, so the table's help text is never changed.
    if (k.helpFill) m_help = ReplaceAll(m_help, "%s", k.helpFill);
    m_logHeader = k.logHeader ? k.logHeader : "";
    m_resetCommand = k.resetCommand ? k.resetCommand : "";
    // Aggregate items start with the text NO_COMMS in m_firstIp, the first address
    // ReconnectEthernet tries.
    if (m_behaviour == Behaviour::Aggregate) m_firstIp = "NO_COMMS";

    // Rows are clamped to 0..kMaxRows before any loop below uses m_rows as the bound of the query
    // arrays.
    SetRows(k.rows);
    // Measured kinds are clamped to eight values per row, so the two copies below read at most
    // eight limit entries from the table.
    if (IsMeasured(m_behaviour)) {
        m_contributes = 1;
        m_valuesPerRow = static_cast<unsigned>(std::clamp(k.values, 0, 8));
        // Limits the table leaves out default to low 0 and high as the sentinel; e.g. XptTemps
        // gives only high {65}, so its low stays 0.
        m_low.fill(0);
        m_high.fill(kNoData);
        std::copy_n(k.low.begin(), m_valuesPerRow, m_low.begin());
        std::copy_n(k.high.begin(), m_valuesPerRow, m_high.begin());
    } else {
        m_valuesPerRow = static_cast<unsigned>(std::clamp(k.values, 0, kMaxValues));
    }

    // Log queries exist only for kinds with a logWord, and number min(rows, kMaxLogQueries); e.g.
    // eight xpt temperature rows give eight "$XTL" words if the cap allows.
    const unsigned logs = k.logWord ? std::min(m_rows, static_cast<unsigned>(kMaxLogQueries)) : 0;
    // Each row gets one query unless the kind sends none; a Fixed list shorter than the row count
    // leaves the later queries as empty strings.
    m_queryCount = k.words == Words::None ? 0 : m_rows;
    m_logQueryCount = logs;
    switch (k.words) {
    case Words::None:
        break;
    // Numbered words count from 1: "$XT" over eight rows gives "$XT1" to "$XT8".
    case Words::Numbered:
        for (unsigned i = 0; i < m_rows; ++i)
            m_queries[i] = Numbered(k.word, static_cast<int>(i) + 1);
        for (unsigned i = 0; i < logs; ++i)
            m_logQueries[i] = Numbered(k.logWord, static_cast<int>(i) + 1);
        break;
    // The comma list is copied in order, one word per row: "$CIP,$CIS" gives the two control card
    // rows, and "$CF" gives the single control fan row.
    case Words::Fixed: {
        const std::vector<std::string> words = SplitWords(k.word);
        const std::vector<std::string> logWords = SplitWords(k.logWord);
        std::copy_n(words.begin(), std::min<size_t>(words.size(), m_rows), m_queries.begin());
        std::copy_n(logWords.begin(), std::min<size_t>(logWords.size(), logs), m_logQueries.begin());
        break;
    }
    // Two rows per card, A then B: sixteen rows of "$IS" give "$IS1A", "$IS1B" through "$IS8B",
    // and the rate kind's suffix "A" gives "$IS1AA", which SignalRows checks for.
    case Words::HalfCards:
        for (unsigned r = 0; r < m_rows; ++r)
            m_queries[r] = k.word + std::to_string(r / 2 + 1) + (r % 2 == 0 ? "A" : "B") + (k.suffix ? k.suffix : "");
        break;
    // Five slots per card, lettered A to E: row 0 is "$SI1A", row 4 "$SI1E", row 5 "$SI2A" and row
    // 19 "$SI4E".
    case Words::SptSlots:
        for (unsigned i = 0; i < m_rows; ++i)
            m_queries[i] = k.word + std::to_string(i / 5 + 1) + static_cast<char>('A' + i % 5);
        break;
    }
}

// ------------------------------------------------------------------------------------------------------------
// CInfo

CInfo::~CInfo() = default;

// Puts the item back to its never-polled state; the log replies are left as they were.
void CInfo::ResetValues()
{
    m_status = kStatusUnavailable;
    m_logQueryCount = 0;
    for (auto& r : m_replies)
        r.clear();
    m_failed.fill(1);
    for (auto& row : m_values)
        row.fill(kNoData);
}

void CInfo::SetRows(int rows)
{
    // Negative counts become 0 and large ones kMaxRows, so the fixed-size per-row arrays are never
    // indexed past their end.
    m_rows = static_cast<unsigned>(std::clamp(rows, 0, kMaxRows));
}

// Takes ownership of the child. The returned pointer stays valid while the parent holds it, since
// growing the vector moves only the unique_ptr and not the item. An image of -1 keeps the kind's
// default image.
CInfo* CInfo::AddChild(std::unique_ptr<CInfo> child, const std::string& label, int image)
{
    child->m_parent = this;
    child->m_label = label;
    if (image != -1) child->m_image = image;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

// Visits in pre-order, each item before its children.
void CInfo::ForEach(const std::function<void(CInfo&)>& fn)
{
    fn(*this);
    for (auto& c : m_children)
        c->ForEach(fn);
}

std::string CInfo::StatusLineByStatus() const
{
    // Unavailable and any other status not listed fall to "NO INFO"; kStatusNone, used by the
    // value-only displays, gives no status line at all.
    switch (m_status) {
    case kStatusErrors:
        return "Current Status: ERRORS\r\n\r\n";
    case kStatusOk:
        return "Current Status: OK\r\n\r\n";
    case kStatusNone:
        return {};
    default:
        return "Current Status: NO INFO\r\n\r\n";
    }
}

void CInfo::Display(IDiagList& list, bool rebuildColumns) const
{
    // Columns are rebuilt only on request, so a periodic refresh keeps the list's columns and
    // widths.
    if (rebuildColumns) {
        std::vector<int> widths(m_widths.begin(), m_widths.end());
        list.SetColumns(SplitHeader(m_header), widths);
    }
    const std::vector<Row> rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        // A row is written only when it is new or its text changed, so a refresh with unchanged
        // values writes nothing.
        if (row >= list.RowCount() || list.GetRow(row) != rows[r]) list.SetRow(row, rows[r]);
    }
}

std::vector<Row> CInfo::ChildStatusRows() const
{
    std::vector<Row> rows;
    for (const auto& c : m_children)
        rows.push_back({c->m_label, c->m_status == kStatusOk ? "OK" : "ERRORS"});
    return rows;
}

void CInfo::UpdateChildren()
{
    for (auto& c : m_children)
        c->UpdateStatus();
}

// Status only ever rises, from OK to unavailable to errors. For example, OK then
// Raise(unavailable) gives unavailable, Raise(errors) then gives errors, and a later
// Raise(unavailable) keeps errors. Raise(OK) changes nothing.
void CInfo::Raise(int status)
{
    if (status == kStatusErrors)
        m_status = kStatusErrors;
    else if (status == kStatusUnavailable && m_status != kStatusErrors)
        m_status = kStatusUnavailable;
}

// OK maps to base, errors to base+1, and every other status to base+3; that is why the table's
// starting images are base+3, the unavailable image.
int CInfo::FamilyImage(int base) const
{
    if (m_status == kStatusOk) return base;
    if (m_status == kStatusErrors) return base + 1;
    return base + 3;
}

void CInfo::OnListDoubleClick()
{
    // On the monitor standards display this zeroes both rows' shown EDH counts while keeping the
    // remembered raw counters, so UpdateMonitor counts again from zero.
    if (m_queries[0] == "$MS1") {
        m_values[0][1] = 0;
        m_values[1][1] = 0;
    }
    // On the three counter displays this only sets a request; the next Poll sends the kind's reset
    // command and clears it.
    if (m_queries[0] == "$IU1A" || m_queries[0] == "$II1A" || m_queries[0] == "$IP1A") m_resetRequest = 1;
}

// ------------------------------------------------------------------------------------------------------------
// Polling

bool CInfo::Send(CInfoDoComms& block, const std::string& word, std::string* reply, const std::string& expect)
{
    // Ethernet items use their own link with no device address; the others share the block's link
    // and are addressed by m_deviceAddress. With no link the call returns false without sending.
    CScInterface* link = m_ethernet ? m_link : block.link;
    if (!link) return false;
    const int address = m_ethernet ? CScInterface::kNoAddress : m_deviceAddress;
    return link->SendDeviceCommand(address, word, reply, expect, kReplyWait);
}

bool CInfo::ProbeEthernetLink()
{
    if (!m_link) return false;
    std::string text;
    // Drains up to 100 pending replies, 5 ms apart, so a late answer to an earlier command is not
    // taken as the answer to the probe.
    for (int i = 0; i < 100 && m_link->ReadReply(text, 1) > 0; ++i)
        Pause(5);
    std::string reply;
    // The link counts as usable only when "$IC" answers and the reply is not "0".
    return m_link->SendDeviceCommand(CScInterface::kNoAddress, "$IC", &reply, "NULL", kReplyWait) && reply != "0";
}

bool CInfo::ReconnectEthernet()
{
    if (!m_link) return false;
    // Failures are not shown here: this runs on the worker once per cycle while a frame stays unreachable, and
    // a message box would hold up every other frame. The frame shows as unavailable instead.
    if (m_link->ConnectToTargets(false, m_firstIp, "", m_port) && ProbeEthernetLink()) return true;
    // The second address is tried only when the first fails to connect or fails the probe; each
    // must pass both steps.
    if (m_link->ConnectToTargets(false, m_secondIp, "", m_port) && ProbeEthernetLink()) return true;
    return false;
}

// Sends this item's queries, then its log queries, then recurses. Returning false (stop requested
// or onReply refused) ends the whole walk, while true lets the caller go on to the next sibling.
bool CInfo::Poll(CInfoDoComms& block, bool recurse)
{
    // Items without queries, such as aggregates, skip straight to their children.
    const bool hasQueries = m_queryCount > 0 && m_rows > 0;
    CScInterface* link = m_ethernet ? m_link : block.link;
    // A queried item with no link returns true without polling, so its replies and its subtree
    // keep their last values.
    if (hasQueries && !link) return true;

    bool reset = false;
    {
        // The request is read and cleared under the block's lock, so each double-click sends the
        // reset command at most once.
        std::lock_guard guard(block.lock);
        reset = m_resetRequest && (m_queries[0] == "$IU1A" || m_queries[0] == "$II1A" || m_queries[0] == "$IP1A");
        if (reset) m_resetRequest = 0;
    }
    if (reset) {
        std::string ignored;
        Send(block, m_resetCommand, &ignored, "NULL");
    }

    // Bounded by both counts, so an item with fewer query words than rows sends only the words it
    // has.
    const unsigned count = std::min(m_rows, m_queryCount);
    for (unsigned i = 0; i < count; ++i) {
        Pause(1);
        // Stop is checked before every send, so a stop request waits at most for the exchange
        // already in progress.
        if (block.stop) return false;
        // m_answered is cleared at the first query, so it reflects this cycle only and not a reply
        // from an earlier one.
        if (i == 0) {
            std::lock_guard guard(block.lock);
            m_answered = false;
        }
        std::string reply;
        bool answered = false;
        // The frame query is the one retried: on Ethernet the link is probed (or reconnected)
        // first, and a failed send gets one more reconnect and retry. The stored reply is "A" on
        // success, which is what the frame's status checks.
        if (m_queries[i] == "#01") {
            bool usable = true;
            if (m_ethernet) usable = ProbeEthernetLink() || ReconnectEthernet();
            if (usable) answered = Send(block, "#01", &reply, "A");
            if (!answered && m_ethernet && ReconnectEthernet()) answered = Send(block, "#01", &reply, "A");
            std::lock_guard guard(block.lock);
            m_replies[i] = answered ? "A" : "";
            m_answered = answered; // an unanswered frame poll does not end the item's poll
        } else {
            if (!Send(block, m_queries[i], &reply, "NULL")) return true; // ends this item and its subtree
            std::lock_guard guard(block.lock);
            m_replies[i] = reply;
            m_answered = true;
        }
        // The onReply callback runs after each stored reply; returning false ends the whole walk.
        if (block.onReply && !block.onReply()) return false;
    }

    // Log queries are sent only when the item answered this cycle, and their count is clamped
    // again to the row count and the log array size.
    if (m_answered) {
        const unsigned logs = std::min({m_logQueryCount, m_rows, static_cast<unsigned>(kMaxLogQueries)});
        for (unsigned i = 0; i < logs; ++i) {
            Pause(1);
            if (block.stop) return false;
            std::string reply;
            if (!Send(block, m_logQueries[i], &reply, "NULL")) return true;
            {
                std::lock_guard guard(block.lock);
                m_logReplies[i] = reply;
            }
            if (block.onReply && !block.onReply()) return false;
        }
    }

    // Children are polled only when this item answered; otherwise each child subtree is reset, so
    // a frame that stops answering shows unavailable all the way down instead of stale values.
    if (recurse) {
        for (auto& c : m_children) {
            if (m_answered) {
                if (!c->Poll(block, true)) return false;
            } else {
                c->ResetSubtree(block);
            }
            if (block.stop) return false;
        }
    }
    return true;
}

// Clears the same state as ResetValues but under the block's lock, because the display may read it
// at the same time; m_logQueryCount is kept, so log queries resume once the item answers again.
void CInfo::ResetSubtree(CInfoDoComms& block)
{
    {
        std::lock_guard guard(block.lock);
        m_status = kStatusUnavailable;
        for (auto& r : m_replies)
            r.clear();
        m_failed.fill(1);
        for (auto& row : m_values)
            row.fill(kNoData);
    }
    for (auto& c : m_children) {
        // Stop is checked between children, so a long reset can be cut short.
        if (block.stop) return;
        c->ResetSubtree(block);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Status and rows

namespace {

// Starts unavailable: any error wins, otherwise one OK child is enough for OK, and no children or
// only unavailable ones give unavailable. For example, children {OK, unavailable} give OK here,
// while an aggregate's Raise over the same children gives unavailable.
int GroupStatus(const std::vector<std::unique_ptr<CInfo>>& children)
{
    int status = kStatusUnavailable;
    for (auto& c : children) {
        if (c->m_status == kStatusErrors)
            status = kStatusErrors;
        else if (c->m_status == kStatusOk && status != kStatusErrors)
            status = kStatusOk;
    }
    return status;
}

std::string StandardText(float value)
{
    // Missing values show as "-", two reserved codes have fixed texts, and any other value is
    // printed with %3g, e.g. 270 gives "270".
    if (IsNoData(value)) return "-";
    if (value == 65534) return "?";
    if (value == 65533) return "NS";
    return FormatToString("%3g", value);
}

std::string HalfCardLabel(size_t r)
{
    // Row r covers signals 16r+1 to 16r+16: row 0 is "1->16" and row 15 is "241->256".
    return std::to_string(16 * r + 1) + "->" + std::to_string(16 * r + 16);
}

// Reads up to count comma-separated fields from the start of the reply, never past the end of the
// values array.
void ReadRow(std::array<float, kMaxValues>& values, const std::string& reply, size_t count)
{
    const char* cursor = reply.c_str();
    for (size_t v = 0; v < count && v < values.size(); ++v)
        values[v] = GetNextFloatField(cursor, 0, ',');
}

} // namespace

// Each behaviour computes its own status and image. Groups update their children first, so a
// parent's status is always built from statuses computed in the same pass.
void CInfo::UpdateStatus()
{
    switch (m_behaviour) {
    case Behaviour::Aggregate:
        // The status starts at OK and is only raised by the children, so one unavailable child
        // makes the whole aggregate unavailable unless another child has errors.
        UpdateChildren();
        m_status = kStatusOk;
        for (auto& c : Children())
            Raise(c->m_status);
        m_image = FamilyImage(m_imageBase);
        return;
    case Behaviour::Frame:
        UpdateChildren();
        m_status = GroupStatus(Children());
        // A frame that did not answer "#01" this cycle is unavailable whatever its children
        // report; demo frames always show errors.
        if (m_replies[0] != "A") m_status = kStatusUnavailable;
        if (m_demo) m_status = kStatusErrors;
        m_image = FamilyImage(m_imageBase);
        return;
    case Behaviour::FansGroup:
        UpdateChildren();
        // Demo fan groups always show errors; otherwise the group takes GroupStatus over its
        // children.
        m_status = m_demo ? kStatusErrors : GroupStatus(Children());
        m_image = FamilyImage(m_imageBase);
        return;
    case Behaviour::Controls:
    case Behaviour::Monitor:
    case Behaviour::Cards:
    case Behaviour::Xpts:
        // These behaviours all judge one card reply per row; UpdateCards tells them apart by
        // behaviour.
        UpdateCards();
        return;
    case Behaviour::Volts:
    case Behaviour::Temps:
    case Behaviour::Fans:
        UpdateMeasured();
        return;
    case Behaviour::InputSignals:
    case Behaviour::OutputSignals:
        UpdateSignals();
        return;
    case Behaviour::XptStandards:
        UpdateXptStandards();
        return;
    case Behaviour::MonitorSignals:
    case Behaviour::MonitorLevels:
        UpdateMonitor();
        return;
    case Behaviour::RefStandards:
    case Behaviour::RefLock:
        UpdateReferences();
        return;
    case Behaviour::Spts:
        UpdateSpts();
        return;
    }
}

std::vector<Row> CInfo::Rows() const
{
    // Must list the same behaviours as UpdateStatus, so that the rows always match the values the
    // update just wrote.
    switch (m_behaviour) {
    case Behaviour::Aggregate:
    case Behaviour::Frame:
    case Behaviour::FansGroup:
        return ChildStatusRows();
    case Behaviour::Controls:
    case Behaviour::Monitor:
    case Behaviour::Cards:
    case Behaviour::Xpts:
        return CardRows();
    case Behaviour::Volts:
    case Behaviour::Temps:
    case Behaviour::Fans:
        return MeasuredRows();
    case Behaviour::InputSignals:
    case Behaviour::OutputSignals:
        return SignalRows();
    case Behaviour::XptStandards:
        return XptStandardRows();
    case Behaviour::MonitorSignals:
    case Behaviour::MonitorLevels:
        return MonitorRows();
    case Behaviour::RefStandards:
    case Behaviour::RefLock:
        return ReferenceRows();
    case Behaviour::Spts:
        return SptRows();
    }
    return {};
}

std::string CInfo::StatusLine() const
{
    // Depends on the declaration order of Behaviour: every behaviour before InputSignals is a
    // status-bearing item.
    if (m_behaviour < Behaviour::InputSignals) return StatusLineByStatus();
    // The standard displays (third character "S" of the first word) show values only; the other value displays
    // report the status they were given.
    if (m_queries[0].size() >= 3 && m_queries[0][2] == 'S') return {};
    return StatusLineByStatus();
}

// Card groups

bool CInfo::ChildFailed(size_t row) const
{
    // Row r of a card group fails when row r of any contributing (measured) child failed; for
    // example a card group's row 3 fails when row 3 of a measured child below it failed.
    for (auto& c : Children())
        if (c->m_contributes && c->m_failed[row]) return true;
    return false;
}

// Turns one reply per row into an OK, failed or no-data cell. The status starts at OK and is
// raised by each failing row.
void CInfo::UpdateCards()
{
    // Control card groups neither update their children nor take child failures into their own
    // rows.
    if (m_behaviour != Behaviour::Controls) UpdateChildren();
    m_status = kStatusOk;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        // Demo rows are always OK with value 0, and the status is forced to OK after the loop.
        if (m_demo) {
            m_values[r][0] = 0;
            m_cardText[r] = "OK";
            continue;
        }
        const std::string& reply = m_replies[r];
        m_cardText[r] = "OK";
        // Marks the row as no data and failed, then raises the group status to the given level.
        auto fail = [&](int status) {
            m_values[r][0] = kNoData;
            m_failed[r] = 1;
            Raise(status);
        };
        // For the monitor card, any reply other than exactly "OK", an empty one included, counts
        // as unavailable rather than as errors.
        if (m_behaviour == Behaviour::Monitor) {
            if (reply != "OK")
                fail(kStatusUnavailable);
            else
                m_values[r][0] = 0;
            continue;
        }
        // An empty reply means no answer this cycle, so the row is unavailable, not in error.
        if (reply.empty()) {
            fail(kStatusUnavailable);
            continue;
        }
        // A crosspoint reply must start with "OK" and may carry ",bits", where bits 0 to 3 name
        // faulty crosspoints. For example "OK,5" sets bits 0 and 2, giving the text "FAULTS XPT1
        // XPT3 ", value 1 and errors, while the row itself is not marked failed.
        if (m_behaviour == Behaviour::Xpts) {
            if (reply.compare(0, 2, "OK") != 0) {
                fail(kStatusErrors);
                continue;
            }
            m_values[r][0] = 0;
            if (reply.size() > 2 && reply[2] == ',') {
                const char* cursor = reply.c_str() + 3;
                const int bits = GetNextIntField(cursor, 0, ',');
                // "OK,0" reports a card with no faulty crosspoint: it is a healthy card, not an error.
                if (bits != 0) {
                    m_values[r][0] = 1;
                    Raise(kStatusErrors);
                    std::string text = "FAULTS ";
                    for (int b = 0; b < 4; ++b)
                        if (bits & (1 << b)) text += "XPT" + std::to_string(b + 1) + " ";
                    m_cardText[r] = text;
                }
            }
        } else if (reply != "OK") {
            fail(kStatusErrors);
            continue;
        } else {
            m_values[r][0] = 0;
        }
        // A card that answered OK still fails when a contributing child failed the same row.
        if (m_behaviour != Behaviour::Controls && ChildFailed(r)) {
            m_failed[r] = 1;
            Raise(kStatusErrors);
        }
    }
    if (m_demo) m_status = kStatusOk;
    // The image is taken from the final status, after every row has had its chance to raise it.
    m_image = FamilyImage(m_imageBase);
}

std::vector<Row> CInfo::CardRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        std::string text;
        // Checks in order: no data gives "-", a failed row gives "FAILED", a failed child row
        // gives "ERROR", and otherwise the card text is shown.
        if (IsNoData(m_values[r][0]))
            text = "-";
        else if (m_failed[r] == 1)
            text = "FAILED";
        else if (ChildFailed(r))
            text = "ERROR";
        else
            text = m_cardText[r];
        rows.push_back({IntText(static_cast<long long>(r) + 1), text});
    }
    return rows;
}

// Measured values

void CInfo::AddLogLine(size_t row)
{
    // Nothing is added when the first log reply is empty or the row is past the log query array.
    if (m_logReplies[0].empty() || row >= kMaxLogQueries) return;
    // Row 0 starts again from the header, so the log is rebuilt on every update instead of
    // growing.
    if (row == 0) m_log = m_logHeader;
    std::string line = std::to_string(row + 1) + "\t";
    const char* cursor = m_logReplies[row].c_str();
    // Two fields per measured value, the maximum or minimum and its count as the log headers name
    // them; e.g. four xpt temperatures give eight fields, each printed as "   %4g" and a tab.
    for (unsigned v = 0; v < 2 * m_valuesPerRow; ++v)
        line += FormatToString("   %4g\t", GetNextFloatField(cursor, 0, ','));
    m_log += line + "\r\n";
}

void CInfo::UpdateMeasured()
{
    m_status = kStatusOk;
    // Demo values stay near normal: volts are 5.3, 12.62 or 4.92 plus a whole-hundredths step of
    // 0.00 to 0.09 (32767/3300 truncates to 9); temperatures are 33 to 38; fans run 5100 to 5427
    // rpm. Volts add no log lines.
    if (m_demo) {
        for (size_t r = 0; r < m_rows; ++r) {
            m_failed[r] = 0;
            std::string log = std::to_string(r + 1) + "\t";
            for (size_t v = 0; v < m_valuesPerRow; ++v) {
                float value = 0;
                if (m_behaviour == Behaviour::Volts) {
                    // Whole steps of the demo generator, in hundredths of a volt.
                    const int hundredths = DemoRandom() / 3300;
                    const float step = static_cast<float>(hundredths) / 100.0f;
                    // The third base value is used for every rail from the third on.
                    value = step + (v == 0 ? 5.3f : v == 1 ? 12.62f : 4.92f);
                } else if (m_behaviour == Behaviour::Temps) {
                    const int degrees = 33 + DemoRandom() / 6000;
                    value = static_cast<float>(degrees);
                    log += FormatToString("   %4g\t", value) + FormatToString("   %4g\t", 0.0);
                } else {
                    const int rpm = 5100 + DemoRandom() / 100;
                    value = static_cast<float>(rpm);
                    log += FormatToString("   %4g\t", v == 0 ? value : 0) + FormatToString("   %4g\t", 0.0);
                }
                m_values[r][v] = value;
            }
            if (m_behaviour != Behaviour::Volts) {
                if (r == 0) m_log = m_logHeader;
                m_log += log + "\r\n";
            }
        }
        // Demo leaves the status at OK, so the image is the OK image, base itself.
        m_image = m_imageBase;
        return;
    }
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        const std::string& reply = m_replies[r];
        const char* cursor = reply.c_str();
        for (size_t v = 0; v < m_valuesPerRow; ++v) {
            // An empty reply fails every value of the row as unavailable; fan values keep their
            // previous reading, while the others become no data.
            if (reply.empty()) {
                if (m_behaviour != Behaviour::Fans) m_values[r][v] = kNoData;
                m_failed[r] = 1;
                Raise(kStatusUnavailable);
                continue;
            }
            float value = GetNextFloatField(cursor, 0, ',');
            if (m_behaviour == Behaviour::Volts) {
                if (value == 255) {
                    m_values[r][v] = kNoData; // rail not fitted
                } else if (IsNoData(value)) {
                    m_values[r][v] = kNoData;
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                } else {
                    m_values[r][v] = value;
                    // Both limits are inclusive: a 3V3 reading of 3.95 passes on the five-rail
                    // kind, but 3.97 fails the row and raises errors.
                    if (value < m_low[v] || value > m_high[v]) {
                        m_failed[r] = 1;
                        Raise(kStatusErrors);
                    }
                }
            } else if (m_behaviour == Behaviour::Temps) {
                // Temperatures are stored even when over the limit, so the list can show the
                // reading with "HIGH"; e.g. 66 on the 65-degree xpt kind raises errors.
                m_values[r][v] = value;
                if (IsNoData(value) || value > m_high[v]) {
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                }
            } else {
                // Readings outside 0..10000 rpm become no data and count as errors; e.g. 2050 rpm
                // passes the card fan low of 2000 but fails a fin fan's 3100.
                if (value < 0 || value > 10000) value = kNoData;
                // A slow fan keeps its measured speed: the list shows it with "LOW".
                m_values[r][v] = value;
                if (IsNoData(value) || value < m_low[v]) {
                    m_failed[r] = 1;
                    Raise(kStatusErrors);
                }
            }
        }
        // The log line is built after the row's values, from the matching log reply.
        AddLogLine(r);
    }
    m_image = FamilyImage(m_imageBase);
}

std::vector<Row> CInfo::MeasuredRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{IntText(static_cast<long long>(r) + 1)};
        // Each value fills two cells, the reading and "HIGH", "LOW" or "OK"; a missing value gives
        // "-" in both.
        for (size_t v = 0; v < m_valuesPerRow; ++v) {
            const float value = m_values[r][v];
            if (IsNoData(value)) {
                row.push_back("-");
                row.push_back("-");
                continue;
            }
            row.push_back(FormatToString("%4g", value));
            row.push_back(value > m_high[v] ? "HIGH" : value < m_low[v] ? "LOW" : "OK");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Signals and references

void CInfo::UpdateSignals()
{
    // The input displays treat 255 as no data; the output display keeps 255, which SignalRows
    // shows as "-" anyway.
    const bool perInput = m_behaviour == Behaviour::InputSignals;
    if (m_demo) {
        m_status = kStatusOk;
        for (size_t r = 0; r < m_rows; ++r) {
            m_failed[r] = 0;
            // Demo fills every cell with one constant, 50 for inputs and 63 for outputs.
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = perInput ? 50.0f : 63.0f;
        }
        return;
    }
    // Signal displays report no status: kStatusNone gives them no status line and they never fail
    // a parent row.
    m_status = kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        // An empty reply blanks the whole row to no data instead of keeping the last values.
        if (m_replies[r].empty()) {
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = kNoData;
            continue;
        }
        ReadRow(m_values[r], m_replies[r], 16);
        if (perInput)
            for (size_t v = 0; v < 16; ++v)
                if (m_values[r][v] == 255) m_values[r][v] = kNoData;
    }
}

std::vector<Row> CInfo::SignalRows() const
{
    // The cell format is chosen by the display's first query word: the rate display ("$IS1AA")
    // shows one decimal, e.g. 5.5 as "05.5"; data length shows two digits; the three counters show
    // three zero-padded digits, e.g. 7 as "007"; everything else shows "1" for any non-zero value
    // and "0" for zero.
    const std::string& word = m_queries[0];
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{HalfCardLabel(r)};
        for (size_t v = 0; v < 16; ++v) {
            const float value = m_values[r][v];
            if (IsNoData(value) || value == 255)
                row.push_back("-");
            else if (value == 65532)
                row.push_back("S");
            else if (word == "$IS1AA")
                row.push_back(FormatToString("%04.01f", value));
            else if (word == "$ID1A")
                row.push_back(FormatToString("%02.00f", value));
            else if (word == "$IU1A" || word == "$II1A" || word == "$IP1A")
                row.push_back(FormatToString("%03.00f", value));
            else
                row.push_back(value == 0 ? "0" : "1");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CInfo::UpdateXptStandards()
{
    // Demo cells draw a fresh random number for each comparison, so each cell gets one of three
    // standard codes independently.
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        for (size_t v = 0; v < 16 && m_demo; ++v)
            m_values[r][v] = DemoRandom() > 20000 ? 270.0f : DemoRandom() < 10000 ? 360.0f : 143.0f;
        if (m_demo) continue;
        // An empty reply blanks the row; otherwise sixteen fields are read, one per output.
        if (m_replies[r].empty())
            for (size_t v = 0; v < 16; ++v)
                m_values[r][v] = kNoData;
        else
            ReadRow(m_values[r], m_replies[r], 16);
    }
}

std::vector<Row> CInfo::XptStandardRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row{HalfCardLabel(r)};
        for (size_t v = 0; v < 16; ++v)
            row.push_back(StandardText(m_values[r][v]));
        rows.push_back(std::move(row));
    }
    return rows;
}

void CInfo::UpdateMonitor()
{
    // Monitor rows report no status outside demo, so they add no status line.
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        auto& values = m_values[r];
        if (m_demo) {
            values[0] = values[1] = 0;
            continue;
        }
        // A missed reply clears all sixteen values, the remembered raw counter included, so the
        // next reply starts counting again from zero.
        if (m_replies[r].empty()) {
            for (size_t v = 0; v < 16; ++v)
                values[v] = kNoData;
            continue;
        }
        const char* cursor = m_replies[r].c_str();
        // The first field is the standard (or the left level); the second is read before the
        // branch because both displays need it.
        values[0] = GetNextFloatField(cursor, 0, ',');
        const float reading = GetNextFloatField(cursor, 0, ',');
        if (m_behaviour == Behaviour::MonitorLevels) {
            values[1] = reading;
            continue;
        }
        // The EDH column counts errors since the window opened (or since the last double-click); the frame's
        // counter only ever grows, so the shown count is the growth of the raw counter. No remembered counter
        // yet (0, or no data after a missed reply) starts counting from this reading.
        float& remembered = values[2];
        if (remembered == 0 || IsNoData(remembered) || IsNoData(values[1])) {
            remembered = reading;
            values[1] = 0;
        } else {
            // The shown count grows by each rise of the raw counter: remembered 0 and reading 40
            // store 40 and show 0, then a reading of 43 shows 3, and a reading of 50 shows 10.
            values[1] += reading - remembered;
            remembered = reading;
        }
    }
}

std::vector<Row> CInfo::MonitorRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        const auto& values = m_values[r];
        Row row{std::to_string(r + 1)};
        // Levels print both values with %3g; the standards display shows the EDH column as "-"
        // when the standard itself has no usable value, and otherwise "FAIL" for any counted
        // error.
        if (m_behaviour == Behaviour::MonitorLevels) {
            for (size_t v = 0; v < 2; ++v)
                row.push_back(IsNoData(values[v]) ? "-" : FormatToString("%3g", values[v]));
        } else {
            const std::string standard = StandardText(values[0]);
            row.push_back(standard);
            if (standard == "-" || standard == "?" || standard == "NS")
                row.push_back("-");
            else
                row.push_back(values[1] != 0 ? "FAIL" : "OK");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CInfo::UpdateReferences()
{
    // Reference rows report no status outside demo; demo rows read as locked, with code 1 in both
    // columns.
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_demo)
            m_values[r][0] = m_values[r][1] = 1;
        else if (m_replies[r].empty())
            m_values[r][0] = m_values[r][1] = kNoData;
        else
            ReadRow(m_values[r], m_replies[r], 2);
    }
    // The image is always the signal image, whatever the values are.
    m_image = kImageSignal;
}

std::vector<Row> CInfo::ReferenceRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        Row row;
        // The lock display has no row label: its columns are the audio and video references.
        if (m_behaviour == Behaviour::RefStandards) row.push_back(std::to_string(r + 1));
        for (size_t v = 0; v < 2; ++v) {
            const float value = m_values[r][v];
            // On the lock display 0 is "No Lock" and any other value "Locked"; on the standards
            // display 255 is "No Lock" and other codes go through ReferenceStandardName.
            if (IsNoData(value))
                row.push_back("-");
            else if (m_behaviour == Behaviour::RefLock)
                row.push_back(value == 0 ? "No Lock" : "Locked");
            else
                row.push_back(value == 255 ? "No Lock" : ReferenceStandardName(static_cast<int>(value)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CInfo::UpdateSpts()
{
    // Each slot reads two fields, card code then version; demo fills every value with 1.
    m_status = m_demo ? kStatusOk : kStatusNone;
    for (size_t r = 0; r < m_rows; ++r) {
        m_failed[r] = 0;
        if (m_demo)
            m_values[r].fill(1);
        else if (m_replies[r].empty())
            m_values[r].fill(kNoData);
        else
            ReadRow(m_values[r], m_replies[r], 2);
    }
}

std::vector<Row> CInfo::SptRows() const
{
    std::vector<Row> rows;
    for (size_t r = 0; r < m_rows; ++r) {
        const float code = m_values[r][0];
        const float version = m_values[r][1];
        std::string versionText = "-";
        // Versions that are missing, 255 or negative show "-"; otherwise the value is split into
        // whole and hundredths parts, e.g. 230 gives "2.30".
        if (!IsNoData(version) && version != 255 && version >= 0) {
            // Two decimal places: 105 is version 1.05, never 1.5.
            const int v = static_cast<int>(version);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
            versionText = buf;
        }
        rows.push_back({std::to_string(r + 1),
                        IsNoData(code) || code == 255 ? "-" : SptCardName(static_cast<int>(code)), versionText});
    }
    return rows;
}

std::string ReferenceStandardName(int code)
{
    static const char* const kNames[] = {"625", "525", "1080i", "1080p", "1080i", "1080p", "1080i", "1080p", "720"};
    // Only codes 0 to 8 have names; any other code, negative ones included, gives "Unknown".
    if (code >= 0 && code < 9) return kNames[code];
    return "Unknown";
}

std::string SptCardName(int code)
{
    // Four codes have fixed names; other codes from 0 to 15 give "UNKNOWN" with the number, e.g. 3
    // gives "UNKNOWN3", and anything else, such as 20, gives plain "UNKNOWN".
    switch (code) {
    case 2:
        return "SD Reference (Fandrel)";
    case 4:
        return "HD Reference (Gostrin)";
    case 16:
        return "SD Reclocker (Hulvar)";
    case 17:
        return "HD Reclocker (Hulvar)";
    default:
        break;
    }
    if (code >= 0 && code < 16) return "UNKNOWN" + std::to_string(code);
    return "UNKNOWN";
}

// ------------------------------------------------------------------------------------------------------------
// Worker

void UpdateStatusOnce(CInfoDoComms& block)
{
    // The status pass holds the same lock that Poll takes when storing replies, so it never reads
    // a reply that is only half written.
    std::lock_guard guard(block.lock);
    if (block.root) block.root->UpdateStatus();
}

void MonitorThreadProc(CInfoDoComms& block)
{
    // Each cycle polls the whole tree (unless noComms is set) and then recomputes every status;
    // the loop ends when the root is gone or stop is set.
    while (block.root && !block.stop) {
        // The Poll result is not checked here; a walk cut short by onReply still leads to a status
        // pass unless stop is set.
        if (!block.noComms) block.root->Poll(block, true);
        if (block.stop) break;
        UpdateStatusOnce(block);
    }
    // finished is set before onFinished runs, so the callback already sees the worker as done.
    block.finished = true;
    if (block.onFinished) block.onFinished();
}

} // namespace status::diag
