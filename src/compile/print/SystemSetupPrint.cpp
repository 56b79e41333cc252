/*
 * Prints a routing system's setup (header, notes, frames, panels, special interfaces and source
 * and destination lists) page by page on a PrintDevice, or as plain text into a string. Printer
 * holds the layout state. Each Run composes the whole printout from the top and counts pages as
 * lines pass the bottom limit, but draws only the lines whose page equals PrintInfo::currentPage.
 * A pass with kCountingPage therefore draws nothing and reports the page count in lastPage.
 * Without a device each line is appended to the text with a line feed, and paging is skipped.
 * CPrintOptions keeps the section flags, font and colours in the profile.
 */
#include "compile/print/SystemSetupPrint.h"
#include "util/NumberText.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

using namespace fw;
using namespace model;
using namespace util;

namespace compile::print {
namespace {

const char* kOptions = "Options";
const char* kPanelPrintout = "Panel Printout";
// Indexed in step with the flag arrays in CPrintOptions::Load and Save, so the order must match
// theirs.
const char* kFlagKeys[7] = {"Print Frames",       "Print Panels",      "Print Interfaces", "Print Sources",
                            "Print Destinations", "Print Connections", "Print Notes"};

bool StartsWith(const std::string& s, const char* prefix)
{
    // rfind from position 0 can only match at the start, so this is a prefix test.
    return s.rfind(prefix, 0) == 0;
}

bool IsOneOf(const std::string& s, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* m) { return s == m; });
}

// Page composition: every page runs the whole printout, and only the lines composed for the page being printed
// reach the device.
class Printer
{
public:
    // Without a job profile, protocol names and serial settings come from the default profile.
    Printer(const CDaventorDoc& doc, const SetupPrintJob& job, PrintDevice* device, PrintInfo* info, std::string* text)
        : m_doc(doc), m_job(job), m_device(device), m_info(info), m_text(text),
          m_profile(job.profile ? *job.profile : fw::Profile::Default())
    {
    }

    void Run();

private:
    // Text starts two-thirds of an inch into the drawing rectangle: 200 device units at 300 dpi.
    int TextLeft() const { return m_left + 2 * m_device->DpiX() / 3; }
    void PrintLine(const std::string& line, bool centred = false, int indent = 0)
    {
        if (m_device) {
            // Lines on other pages are still composed so that m_y and m_page advance as they would
            // when printed.
            if (m_page == m_info->currentPage) {
                int x = TextLeft() + indent;
                // A centred line ignores indent and is centred between the rectangle's edges.
                if (centred) x = m_left + (m_right - m_left - m_device->TextWidth(line)) / 2;
                m_device->DrawText(x, m_y, line);
            }
        } else {
            *m_text += line;
        }
        PrintNewLine();
    }
    // A label and a text that may be too long for the paper: on a printer the text goes on in lines of its own
    // under its first character, broken after a blank where one falls in the line, else where the line is full.
    // A text file takes it on one line, as ever.
    void PrintWrapped(const std::string& label, const std::string& text)
    {
        // Text output never wraps, and on a printer the line is broken only when label and text
        // together are wider than the room from TextLeft to the right edge.
        if (!m_device || m_device->TextWidth(label + text) <= m_right - TextLeft()) {
            PrintLine(label + text);
            return;
        }
        const int indent = m_device->TextWidth(label);
        std::string head = label;
        size_t pos = 0;
        while (pos < text.size()) {
            // Continuation lines are indented by the label's width, so they have that much less
            // room.
            const int room = m_right - TextLeft() - (head.empty() ? indent : 0);
            size_t end = pos + 1; // at least one character a line, however narrow the paper
            // end grows while one more character still fits. Because at least one character is
            // taken, a very narrow page cannot loop forever.
            while (end < text.size() && m_device->TextWidth(head + text.substr(pos, end + 1 - pos)) <= room)
                ++end;
            if (end < text.size()) {
                // Breaks after the last blank at or before end, provided it lies past the line's
                // start; a single long word is cut where the line is full.
                const size_t blank = text.find_last_of(' ', end);
                if (blank != std::string::npos && blank > pos) end = blank + 1;
            }
            std::string piece = text.substr(pos, end - pos);
            while (!piece.empty() && piece.back() == ' ')
                piece.pop_back();
            PrintLine(head + piece, false, head.empty() ? indent : 0);
            head.clear();
            // Blanks that start the next line are skipped; an all-blank rest ends the text.
            pos = text.find_first_not_of(' ', end);
            if (pos == std::string::npos) break;
        }
    }
    void PrintNewLine()
    {
        if (!m_device) {
            *m_text += '\n';
            return;
        }
        m_y += m_lineHeight;
        // m_bottom already lies one line height above the rectangle's bottom, so a line that would
        // reach past it goes to the next page.
        if (m_y >= m_bottom) PrintNewPage();
    }
    void PrintNewPage()
    {
        if (!m_device) return;
        ++m_page;
        m_y = m_info->drawRect.top;
    }
    // Starts a new page when a block of that many lines would reach the bottom limit. A block that is already
    // at the top of a page stays there: a new page would only leave this one blank.
    void KeepTogether(int lines)
    {
        // Example: with m_y 1000, 5 lines of 50 and m_bottom 1200, 1250 reaches the limit and a
        // new page starts.
        if (m_device && m_y + lines * m_lineHeight >= m_bottom && m_y > m_info->drawRect.top) PrintNewPage();
    }
    void Select(Font f)
    {
        if (m_device) m_device->SelectFont(f);
    }
    void Heading(const char* text)
    {
        Select(Font::PanelPrinting);
        PrintLine(text, true);
        Select(Font::Printing);
        PrintNewLine();
    }

    std::string ProtocolSection(int index) const { return m_profile.GetString("Protocols", std::to_string(index), ""); }
    std::string ProtocolName(int index) const
    {
        const std::string section = ProtocolSection(index);
        // An index with no Protocols entry, or a section without a Name, prints "unknown".
        return section.empty() ? "unknown" : m_profile.GetString(section, "Name", "unknown");
    }
    bool SerialDiffersFromProtocol(int index, int baud, int stop, int data, int parity) const
    {
        const std::string s = ProtocolSection(index);
        // Defaults apply when the protocol's section or key is missing; any difference sets the
        // frame's first DIP switch to D.
        return baud != m_profile.GetInt(s, "Baud Rate", 5) || stop != m_profile.GetInt(s, "Stop Bits", 0) ||
               data != m_profile.GetInt(s, "Data Bits", 1) || parity != m_profile.GetInt(s, "Parity", 0);
    }
    // A router frame takes the maker's system EPROM or, on a Sarnik or Tolvek controller card, that card's.
    std::string EpromLine(int index) const
    {
        return FormatToString("System EPROM   : Helmor-%d or Sarnik-%d or Tolvek-%d  V%d.xx", index, index, index,
                              EpromVersion(m_doc.GetRouterVersion()));
    }
    // The EPROM of a frame-type special interface: a serial protocol other than the first has its own EPROM.
    std::string DeviceEpromLine(const std::string& eprom, int index) const
    {
        const int v = EpromVersion(m_doc.GetRouterVersion());
        // Protocol index 1 prints as "-1" with a single space before the version.
        return index > 1 ? FormatToString("System EPROM   : %s-%d  V%d.xx", eprom.c_str(), index, v)
                         : FormatToString("System EPROM   : %s-1 V%d.xx", eprom.c_str(), v);
    }

    void Header();
    void Notes();
    void Frames();
    void Panels();
    void SpecialInterfaces();
    void PanelLines(const CPanel& p, const std::string& eprom);
    template <class Record> void NameList(const std::vector<std::unique_ptr<Record>>& list, bool sources);

    const CDaventorDoc& m_doc;
    const SetupPrintJob& m_job;
    PrintDevice* m_device;
    PrintInfo* m_info;
    std::string* m_text;
    const fw::Profile& m_profile;
    int m_page = 1;
    // When a section has been printed, the source or destination list keeps itself together
    // instead of staying under the header.
    bool m_sectionPrinted = false; // anything below the heading yet
    int m_left = 0, m_y = 0, m_right = 0, m_bottom = 0, m_lineHeight = 1;
};

void Printer::Run()
{
    if (m_device) {
        m_device->SelectFont(Font::Printing);
        // A device reporting line height 0 still moves down by 1, so the page loop always
        // advances.
        m_lineHeight = std::max(1, m_device->LineHeight());
        m_left = m_info->drawRect.left;
        m_right = m_info->drawRect.right;
        m_y = m_info->drawRect.top;
        m_bottom = m_info->drawRect.bottom - m_lineHeight;
        m_device->SetTextColor(MakeRgb(0, 0, 0));
        // The centred header lines are drawn in the panel printing font; Header switches to the
        // printing font afterwards.
        m_device->SelectFont(Font::PanelPrinting);
    }
    Header();
    if (m_job.options.notes) {
        Notes();
        m_sectionPrinted = true;
    }
    if (m_job.options.frames && !m_doc.Frames().empty()) {
        Frames();
        m_sectionPrinted = true;
    }
    if (m_job.options.panels && !m_doc.Panels().empty()) {
        Panels();
        m_sectionPrinted = true;
    }
    if (m_job.options.interfaces && !m_doc.SpecialInterfaceList().empty()) {
        SpecialInterfaces();
        m_sectionPrinted = true;
    }
    if (m_job.options.sources && !m_doc.Sources().empty()) {
        NameList(m_doc.Sources(), true);
        m_sectionPrinted = true;
    }
    // Nothing follows the destinations, so m_sectionPrinted is not set here.
    if (m_job.options.destinations && !m_doc.Destinations().empty()) NameList(m_doc.Destinations(), false);
    // Only a counting pass reports the last page; an ordinary page pass leaves lastPage alone.
    if (m_device && m_info->currentPage == PrintInfo::kCountingPage) m_info->lastPage = m_page;
}

void Printer::Header()
{
    // The path without its extension: a dot in a folder name does not cut it short.
    const std::string& path = m_doc.GetPathName();
    // Example: "C:\a.b\sys.dvt" prints as "C:\a.b\sys", keeping the folders. A name without a dot
    // keeps the whole path, since substr to npos takes everything.
    const size_t nameStart = path.find_last_of("/\\");
    const size_t dot = path.find('.', nameStart == std::string::npos ? 0 : nameStart + 1);
    PrintLine(FormatToString("File Name : %s", path.substr(0, dot).c_str()), true);
    PrintLine(FormatToString("System Name : %s", m_doc.m_systemName.c_str()), true);
    PrintLine(FormatToString("Version : %s", m_doc.m_systemVersion.c_str()), true);
    PrintNewLine();
    Select(Font::Printing);
    PrintWrapped("Author : ", m_doc.m_author);
    // The router version prints with two decimals, such as "5.10".
    PrintLine(FormatToString("Router Version : %.2f", static_cast<double>(m_doc.GetRouterVersion())));
    PrintLine(FormatToString("Helmor Daventor programme V%s", m_job.programVersion.c_str()));
    PrintLine("File printed on " + StandardTimeText(m_job.printedAt));
    PrintNewLine();
}

void Printer::Notes()
{
    PrintLine("Notes :");
    const std::string& notes = m_doc.m_notes;
    size_t pos = 0;
    while (pos < notes.size()) {
        size_t end = notes.find('\n', pos);
        if (end == std::string::npos) end = notes.size();
        std::string line = notes.substr(pos, end - pos);
        // A carriage return before the line feed is dropped, so CRLF notes print as plain lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        PrintLine(line);
        // A final line feed adds no empty line: pos then equals the size and the loop ends.
        pos = end + 1;
    }
    PrintNewLine();
}

void Printer::Frames()
{
    Heading("System Routing Frames");
    for (const auto& fp : m_doc.Frames()) {
        const CFrame& f = *fp;
        const bool second = f.m_secondLinkAddress >= 0;
        // The division count is clamped to the division array, so a bad count cannot read past it.
        const int divisions = std::clamp(f.m_divisionCount, 0, CFrame::kDivisions);
        KeepTogether(divisions + (second ? 9 : 5) + (f.m_masterFrame ? 1 : 0) + (f.m_computerInterface ? 1 : 0));
        PrintLine(FormatToString("Name           : %s", f.m_name.c_str()));
        PrintLine(FormatToString("Part Number    : %s", f.m_partNumber.c_str()));
        PrintLine(FormatToString("Description    : %s", f.m_description.c_str()));
        // On the two-board types the lower board's settings come first.
        const bool lowerFirst =
            f.m_typeCode == frame_type::kVideoTwoBoard || f.m_typeCode == frame_type::kSerialTwoBoard;
        if (second) PrintLine(lowerFirst ? "Lower Board" : "Upper Board");
        std::string sw;
        // The first switch is D only for a computer-interface frame whose serial settings differ
        // from its protocol's.
        sw += f.m_computerInterface &&
                      SerialDiffersFromProtocol(f.m_protocol, f.m_baudRate, f.m_stopBits, f.m_dataBits, f.m_parity)
                  ? 'D'
                  : 'U';
        sw += f.m_computerInterface ? 'D' : 'U';
        sw += f.m_masterFrame ? 'D' : 'U';
        sw += f.m_bootWithSource ? 'D' : 'U';
        PrintLine(FormatToString("Hemlin Address : 0x%2.2X  DIP Switch : %s  Rotary Hex Switches : %2.2X",
                                 f.m_linkAddress, sw.c_str(), f.m_linkAddress));
        // A computer-interface frame on a protocol other than 0 takes EPROM index protocol + 1;
        // every other frame takes 1.
        PrintLine(EpromLine(f.m_computerInterface && f.m_protocol != 0 ? f.m_protocol + 1 : 1));
        PrintLine(f.m_masterFrame ? "Master Frame   : RAM = NVRAM (DS1230/DS1245), USER ROM = NVRAM or EPROM"
                                  : "Slave Frame    : RAM = SRAM, USER ROM = SRAM");
        if (f.m_computerInterface)
            PrintLine(FormatToString("Serial I/F     : Using %s protocol", ProtocolName(f.m_protocol).c_str()) +
                      (f.m_masterFrame && f.m_protocol == 0 ? " connect to Daventor PC" : ""));
        if (second) {
            PrintLine(lowerFirst ? "Upper Board" : "Lower Board");
            PrintLine(FormatToString("Hemlin Address : 0x%2.2X  DIP Switch : UUUU  Rotary Hex Switches : %2.2X",
                                     f.m_secondLinkAddress, f.m_secondLinkAddress));
            PrintLine(EpromLine(1));
            PrintLine("Slave Frame    : RAM = SRAM, USER ROM = SRAM");
        }
        for (int d = 0; d < divisions; ++d) {
            const FrameDivision& div = f.m_divisions[static_cast<size_t>(d)];
            // A division without a label character ends the line after the name, as the C text form would.
            if (const CLevel* level = m_doc.GetLevel(div.m_level))
                PrintLine(FormatToString("Level          : %s ", level->m_name.c_str()) +
                          std::string(div.m_label & 0xFF ? 1 : 0, static_cast<char>(div.m_label)));
        }
        PrintNewLine();
    }
}

void Printer::PanelLines(const CPanel& p, const std::string& eprom)
{
    const int a = p.address;
    // %14.14s pads or cuts the model to 14 characters so the colons line up.
    PrintLine(FormatToString("%14.14s : %s    %s", p.model.c_str(), p.name.c_str(), p.description.c_str()));
    PrintLine(FormatToString("Hemlin Address : 0x%2.2X", a));
    std::string v = "U";
    v += p.computerInterface ? 'D' : 'U';
    // Example: address 0x25 without interface gives "UUDD" (the address is 32 or more, and bit
    // 0x10 is clear) and rotary switch 5.
    v += a < 32 ? 'U' : 'D';
    v += (a & 0x10) ? 'U' : 'D';
    PrintLine(
        FormatToString("Velmet Setting             DIP Switch : %s    Rotary Hex Switch : %1.1X", v.c_str(), a & 0xF));
    PrintLine(FormatToString("Virdan Setting             DIP Switch : %s    Rotary Hex Switches : %2.2X",
                             p.computerInterface ? "UDUU" : "UUUU", a));
    // An empty EPROM text prints no line, as with special interfaces of unlisted models.
    if (!eprom.empty()) PrintLine(eprom);
    if (p.computerInterface)
        PrintLine(FormatToString("CI Module      : fitted using %s protocol", ProtocolName(p.protocol).c_str()));
}

void Printer::Panels()
{
    Heading("System Panels");
    const int v = EpromVersion(m_doc.GetRouterVersion());
    for (const auto& pp : m_doc.Panels()) {
        const CPanel& p = *pp;
        KeepTogether(p.computerInterface ? 7 : 6);
        std::string eprom = p.model;
        // These model families print the EPROM of another model.
        if (StartsWith(p.model, "Calvit") || StartsWith(p.model, "Dorrin"))
            eprom = "Kemrow";
        else if (StartsWith(p.model, "Lurrin"))
            eprom = "Jastel";
        PanelLines(p, FormatToString("System EPROM   : %s V%d.xx", eprom.c_str(), v));
        // Only the first sub-panel's destination is printed, 1-based; one out of range prints no
        // line.
        const int dest = p.subpanelDestination[0];
        if (dest >= 0 && dest < static_cast<int>(m_doc.Destinations().size()))
            PrintLine(FormatToString("Default Dest.  : %d / %s ", dest + 1,
                                     m_doc.Destinations()[static_cast<size_t>(dest)]->m_name.c_str()));
        PrintNewLine();
    }
}

void Printer::SpecialInterfaces()
{
    Heading("Special Interfaces");
    const int v = EpromVersion(m_doc.GetRouterVersion());
    for (const auto& object : m_doc.SpecialInterfaceList()) {
        // Each entry is printed according to its record type; an entry of any other type is
        // skipped without a blank line.
        if (const auto* p = dynamic_cast<const CPanel*>(object.get())) {
            KeepTogether(p->computerInterface ? 6 : 5);
            std::string eprom;
            if (p->model == "Quillan")
                eprom = FormatToString("System EPROM   : Kemrow V%d.xx", v);
            else if (IsOneOf(p->model, {"QuillanA", "Tremmet"}))
                eprom = FormatToString("System EPROM   : %s V%d.xx", p->model.c_str(), v);
            else if (IsOneOf(p->model, {"Drevis-MCS", "Drevis"}))
                eprom = "System EPROM   : " + p->model;
            PanelLines(*p, eprom);
        } else if (const auto* q = dynamic_cast<const CParallelPort*>(object.get())) {
            KeepTogether(5);
            const int a = q->m_linkAddress;
            PrintLine(
                FormatToString("%14.14s : %s    %s", q->m_model.c_str(), q->m_name.c_str(), q->m_description.c_str()));
            PrintLine(FormatToString("Hemlin Address : 0x%2.2X", a));
            PrintLine(FormatToString("WendrelA Setting            DIP Switch : %s    Rotary Hex Switches : %2.2X",
                                     q->m_computerInterface ? "UDUU" : "UUUU", a));
            PrintLine(FormatToString("Wendrel Setting             DIP Switch : %s    Rotary Hex Switch : %1.1X",
                                     a < 16 ? "UUUD" : "UUUU", a & 0xF));
            PrintLine(FormatToString("System EPROM   : Wendrel V%d.xx", v));
        } else if (const auto* f = dynamic_cast<const CFrame*>(object.get())) {
            KeepTogether(f->m_computerInterface ? 4 : 3);
            const std::string& part = f->m_partNumber;
            PrintLine(FormatToString("%14.14s : %s    %s", part.c_str(), f->m_name.c_str(), f->m_description.c_str()));
            std::string sw = "UUUU";
            // These parts print all switches U whatever their settings.
            if (!IsOneOf(part, {"Morrent", "Galdren", "GaldrenA"})) {
                sw[0] = f->m_computerInterface && SerialDiffersFromProtocol(f->m_protocol, f->m_baudRate, f->m_stopBits,
                                                                            f->m_dataBits, f->m_parity)
                            ? 'D'
                            : 'U';
                sw[1] = f->m_computerInterface || f->m_inputCount == 1 ? 'D' : 'U';
                sw[2] = f->m_masterFrame ? 'D' : 'U';
                sw[3] = f->m_bootWithSource ? 'D' : 'U';
            }
            PrintLine(FormatToString("Hemlin Address : 0x%2.2X    DIP Switch : %s    Rotary Hex Switch : %1.1X",
                                     f->m_linkAddress, sw.c_str(), f->m_linkAddress));
            const int index = f->m_computerInterface && f->m_protocol > 0 ? f->m_protocol + 1 : 1;
            if (part == "Cossel") {
                // One input: the rear-panel card, whose last three switches follow its outputs.
                const bool rear = f->m_inputCount == 1;
                PrintLine(std::string("Rear panel DIP Switches : ") +
                          (rear ? (f->m_outputCount != 0 ? "DUDU" : "DDDD") : "UUUU"));
                PrintLine(DeviceEpromLine(rear ? "CosselR" : "Cossel", index));
            } else {
                PrintLine(DeviceEpromLine(part, index));
            }
            if (f->m_computerInterface)
                PrintLine(FormatToString("Serial I/F     : Using %s protocol", ProtocolName(f->m_protocol).c_str()));
        } else {
            continue;
        }
        PrintNewLine();
    }
}

template <class Record> void Printer::NameList(const std::vector<std::unique_ptr<Record>>& list, bool sources)
{
    // The whole list starts on a new page unless it fits, or unless only the heading is above it.
    const int lines = static_cast<int>(list.size()) + 3;
    // Directly under the header the list starts in place, even if it runs onto later pages.
    if (m_sectionPrinted) KeepTogether(lines);
    Heading(sources ? "Control System Sources" : "Control System Destinations");
    std::string columns = sources ? "SOURCE : " : "DEST   : ";
    // Eight level columns of 8 characters each, blank for a level that is not found.
    for (int l = 0; l < 8; ++l) {
        const CLevel* level = m_doc.GetLevel(l);
        columns += FormatToString("%-8.8s ", level ? level->m_name.c_str() : "");
    }
    const bool connections = m_job.options.connections;
    int page = m_page;
    bool first = true;
    for (const auto& r : list) {
        // Column titles print before the first row and again at the top of each page the list runs
        // onto, since page holds the page on which the previous row was printed.
        if (connections && (first || page != m_page)) PrintLine(columns);
        first = false;
        page = m_page;
        std::string line = FormatToString("%-8.8s ", r->m_name.c_str());
        if (connections)
            for (size_t l = 0; l < 8; ++l) {
                int number = 0;
                // A disabled level, or one whose numbers are all 0, prints as blanks.
                if (r->m_levelEnable[l]) {
                    const auto& numbers = [&]() -> auto&
                    {
                        if constexpr (std::is_same_v<Record, CSource>)
                            return r->m_divisionInputs[l];
                        else
                            return r->m_divisionOutputs[l];
                    }
                    ();
                    for (int n : numbers)
                        if (n != 0) {
                            number = n;
                            break;
                        }
                }
                // Nine characters per column, matching the width of the column titles.
                line += number ? FormatToString("%3d      ", number) : std::string(9, ' ');
            }
        PrintLine(line);
    }
}

} // namespace

std::string StandardTimeText(std::time_t when)
{
    // The C library's fixed form, in English whatever the locale: "Thu Jan  1 00:00:00 1970".
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    // The time is shown in the local time zone.
    localtime_r(&when, &tm);
    // The clamps keep the name tables in range; %3d pads the day, so 1 prints as "  1".
    return FormatToString("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[std::clamp(tm.tm_wday, 0, 6)],
                          kMonths[std::clamp(tm.tm_mon, 0, 11)], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                          1900 + tm.tm_year);
}

int EpromVersion(float g)
{
    // Example: router version 5.5 gives EPROM V5; anything below 4 gives 3, and 8 or more gives 8.
    if (g < 4.0f) return 3;
    if (g < 5.0f) return 4;
    if (g < 6.0f) return 5;
    if (g < 7.0f) return 6;
    if (g < 8.0f) return 7;
    return 8;
}

CPrintOptions CPrintOptions::Load(const fw::Profile& p)
{
    CPrintOptions o;
    bool* flags[7] = {&o.frames, &o.panels, &o.interfaces, &o.sources, &o.destinations, &o.connections, &o.notes};
    // Frames, panels and interfaces print by default; sources, destinations, connections and notes
    // do not.
    const int defaults[7] = {1, 1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        *flags[i] = p.GetInt(kOptions, kFlagKeys[i], defaults[i]) != 0;
    o.fontName = p.GetString(kOptions, "Font", "Courier");
    o.fontHeight = p.GetInt(kOptions, "Height", 12);
    o.fontWeight = p.GetInt(kOptions, "Weight", 500);
    o.fontSize = p.GetInt(kOptions, "Size", 15);
    const char* rgb[3] = {" R", " G", " B"};
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 3; ++k)
            o.colours[c][k] = p.GetInt(kPanelPrintout, std::string(kColourGroups[c]) + rgb[k], 0);
    return o;
}

void CPrintOptions::Save(fw::Profile& p) const
{
    // Only flags and colours are written; the font is kept by SaveFont.
    const bool flags[7] = {frames, panels, interfaces, sources, destinations, connections, notes};
    for (int i = 0; i < 7; ++i)
        p.WriteInt(kOptions, kFlagKeys[i], flags[i] ? 1 : 0);
    const char* rgb[3] = {" R", " G", " B"};
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 3; ++k)
            p.WriteInt(kPanelPrintout, std::string(kColourGroups[c]) + rgb[k], colours[c][k]);
}

void CPrintOptions::SaveFont(fw::Profile& p) const
{
    p.WriteString(kOptions, "Font", fontName);
    p.WriteInt(kOptions, "Weight", fontWeight);
    p.WriteInt(kOptions, "Height", fontHeight);
    p.WriteInt(kOptions, "Size", fontSize);
}

void PrintSystemSetup(const CDaventorDoc& doc, const SetupPrintJob& job, PrintDevice* device, PrintInfo* info,
                      std::string* text)
{
    // A device without PrintInfo has no page to print, so nothing happens.
    if (device && !info) return;
    std::string scratch;
    // Text output goes to scratch when the caller passes no string, so Printer can always append.
    Printer(doc, job, device, info, text ? text : &scratch).Run();
}

} // namespace compile::print

#include "compile/SaveToFile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"

#include <filesystem>

namespace compile::print {

SetupPrintJob MakeCurrentJob(const std::string& programVersion)
{
    SetupPrintJob job;
    job.options = CPrintOptions::Load(fw::Profile::Default());
    job.programVersion = programVersion;
    // The print time is taken once, so every page of the job shows the same time.
    job.printedAt = std::time(nullptr);
    return job;
}

bool SaveSystemSetupCommand(const CDaventorDoc& doc, const SetupPrintJob& job)
{
    const SaveToFileRequest kind{"Save File", "txt", "Text Files (*.txt)|*.txt | All Files (*.*)|*.*||"};
    const auto chosen = ChooseSaveToFilePath(doc, kind);
    // A cancelled choice returns false without a message.
    if (!chosen) return false;
    const std::filesystem::path& path = *chosen;
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        fw::MessageBox("Failed to open setup file", fw::Buttons::Ok);
        return false;
    }
    // The folder is remembered once the file has opened, before the text is written.
    RememberSaveToFileFolder(kind, path);
    std::string text;
    // Passing no device gives the text form: one line per entry, with no paging or wrapping.
    PrintSystemSetup(doc, job, nullptr, nullptr, &text);
    file.WriteString(text);
    if (!file.Close()) {
        fw::MessageBox("Failed to open setup file", fw::Buttons::Ok);
        return false;
    }
    return true;
}

} // namespace compile::print
