/*
 * Checks the system-setup printout and the panel-legend drawing against exact text and exact
 * geometry. RecordingDevice logs every DrawText and DrawLine with fixed metrics, so expected
 * positions can be worked out by hand: 10 units a character, 50 a line in the printing font and 40
 * in any other. PrintSystemSetup is driven in two ways. Given only a string, it writes the whole
 * printout as text. Given a device and a PrintInfo, it draws just the page named by currentPage,
 * after a kCountingPage pass has set lastPage. Legend tests pass a page rectangle and a position
 * rectangle whose top the call advances, and compare that top with CPanel::AdvanceLegendPosition.
 */
#include "compile/print/PanelLegend.h"
#include "compile/print/SystemSetupPrint.h"

#include "framework/Profile.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Every call, in order; fixed metrics so that geometry is exact.
class RecordingDevice final : public compile::print::PrintDevice
{
public:
    // One DrawText call, kept with the colour from the latest SetTextColor so tests can check
    // legend colours.
    struct Text
    {
        int x, y;
        std::string text;
        uint32_t colour;
    };
    struct Line
    {
        int x1, y1, x2, y2;
    };
    // Both axes report the same dpi; the legend tests show cell sizes scaling with it, 175 at 300
    // and 56 at 96.
    int DpiX() const override { return dpi; }
    int DpiY() const override { return dpi; }
    void SelectFont(compile::print::Font f) override { m_font = f; }
    // Setup lines use the printing font's 50; legend key text is measured at 40, so a two-line
    // legend is 80 high.
    int LineHeight() const override { return m_font == compile::print::Font::Printing ? 50 : 40; }
    // Every byte is 10 wide, so "CAM" measures 30 and a 1000-wide area holds 100 characters.
    int TextWidth(const std::string& t) const override { return 10 * static_cast<int>(t.size()); }
    void DrawText(int x, int y, const std::string& t) override { texts.push_back({x, y, t, m_colour}); }
    void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
    void SetTextColor(uint32_t rgb) override { m_colour = rgb; }

    // Public so tests read the calls in drawing order; index 0 is the first text drawn.
    std::vector<Text> texts;
    std::vector<Line> lines;
    // Only the low-resolution legend check changes it, to 96.
    int dpi = 300;

private:
    // Starts in the printing font, so text drawn before any SelectFont is 50 high.
    compile::print::Font m_font = compile::print::Font::Printing;
    uint32_t m_colour = 0;
};

// Fills a document with one of each setup item so the golden text covers every section: one level,
// a master frame with two divisions, a panel, a parallel port, and two sources and two
// destinations.
void FillSetupDoc(CDaventorDoc& doc)
{
    doc.SetPathName("/tmp/site.v2/Studio.B.klw"); // the dot of a folder does not cut the name
    doc.m_systemName = "STUDIO";
    doc.m_systemVersion = "2";
    doc.m_author = "Engineer";
    doc.m_notes = "first line\r\nsecond line";
    doc.SetRouterVersion(7.0f);
    doc.RemoveAllLevels();
    CLevel* v = doc.AddLevel();
    v->m_name = "VIDEO";
    v->m_enabled = 1;
    CFrame* f = doc.AddFrame();
    f->m_name = "MAIN";
    f->m_partNumber = "HX-100";
    f->m_description = "Main router";
    f->m_linkAddress = 0x12;
    f->m_secondLinkAddress = 0x13;
    f->m_typeCode = 8;
    f->m_masterFrame = 1;
    f->m_computerInterface = 1;
    f->m_protocol = 0;
    f->m_divisionCount = 2;
    f->m_divisions[0].m_level = 0;
    f->m_divisions[0].m_label = 'A';
    f->m_divisions[1].m_level = 0;
    f->m_divisions[1].m_label = 0; // no label character: nothing after the name's blank
    CPanel* p = doc.AddPanel();
    p->model = "Jastel";
    p->name = "DESK";
    p->description = "Desk panel";
    p->address = 0x25;
    p->subpanelDestination[0] = 0;
    auto port = std::make_unique<CParallelPort>();
    port->m_model = "Wendrel";
    port->m_name = "GPI";
    port->m_linkAddress = 3;
    doc.AddSpecialInterface(std::move(port));
    for (int i = 0; i < 2; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = "SRC" + std::to_string(i);
        // Source 0 is off on the level and source 1 on, so both states reach the printout.
        s->m_levelEnable[0] = i;
        s->m_divisionInputs[0][0] = 5;
        CDestination* d = doc.AddDestination();
        d->m_name = "DST" + std::to_string(i);
        d->m_levelEnable[0] = 1;
        d->m_divisionOutputs[0][1] = 7; // the first non-zero division number
    }
}

// Turns on the four sections that an empty profile leaves off, and fixes the program version and
// print time so the output does not depend on the clock. The job keeps a pointer to the profile,
// so the profile must outlive the job.
compile::print::SetupPrintJob MakeJob(const fw::Profile& profile)
{
    compile::print::SetupPrintJob job;
    job.options.sources = job.options.destinations = job.options.connections = job.options.notes = true;
    job.programVersion = "2.10";
    job.printedAt = 0;
    job.profile = &profile;
    return job;
}

// The special-interface section of a document whose only device is the one given.
std::string InterfaceBlock(std::unique_ptr<fw::Serializable> device, const fw::Profile& profile)
{
    CDaventorDoc doc;
    // The expected EPROM lines in the interface cases end in "V7.xx" with this router version.
    doc.SetRouterVersion(7.0f);
    doc.AddSpecialInterface(std::move(device));
    compile::print::SetupPrintJob job = MakeJob(profile);
    // Turns off the sections MakeJob enabled, except connections, so less text precedes the
    // interface section.
    job.options.sources = job.options.destinations = job.options.notes = false;
    std::string text;
    compile::print::PrintSystemSetup(doc, job, nullptr, nullptr, &text);
    // The heading plus its blank line is 20 characters, "Special Interfaces" being 18, so the
    // block starts right after it; without the heading the whole text is returned and the failed
    // comparison shows it.
    const size_t start = text.find("Special Interfaces\n\n");
    return start == std::string::npos ? text : text.substr(start + 20);
}

// Builds a frame-type interface whose part number, address and input and output counts select
// which printed form the cases get.
std::unique_ptr<CFrame> InterfaceFrame(const char* part, int address, int inputs, int outputs)
{
    auto f = std::make_unique<CFrame>();
    f->m_partNumber = part;
    f->m_name = "IF";
    f->m_description = "desc";
    f->m_linkAddress = address;
    f->m_inputCount = inputs;
    f->m_outputCount = outputs;
    f->m_baudRate = 5; // the protocol's own settings: the first switch stays up
    return f;
}

// A panel-type interface at address 0x21 with no description, so its first printed line ends in
// the separator's spaces.
std::unique_ptr<CPanel> InterfacePanel(const char* model)
{
    auto p = std::make_unique<CPanel>();
    p->model = model;
    p->name = "IF";
    p->address = 0x21;
    return p;
}

} // namespace

TEST(SystemSetupPrint, TextFileMatchesGolden)
{
    // Pins the time zone so the time printed from printedAt 0 is the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    daventor_test::TempDir dir;
    // Protocol 0 is the frame's m_protocol; it is listed under [Protocols] with its own section
    // giving a name and a baud rate.
    const auto ini = dir.Write("p.ini", "[Protocols]\r\n0=Host\r\n[Host]\r\nName=Daventor Host\r\nBaud Rate=5\r\n");
    fw::Profile profile(ini);
    CDaventorDoc doc;
    FillSetupDoc(doc);
    std::string text;
    compile::print::PrintSystemSetup(doc, MakeJob(profile), nullptr, nullptr, &text);

    const std::string goldenPath = std::string(DAVENTOR_TEST_DATA) + "/compile/setup_printout/expected.txt";
    // With DAVENTOR_WRITE_GOLDEN set, the current output replaces the expected file before the
    // comparison, which is how the golden text is regenerated.
    if (std::getenv("DAVENTOR_WRITE_GOLDEN")) fw::WriteTextFile(goldenPath, text);
    std::string golden;
    ASSERT_TRUE(fw::ReadTextFile(goldenPath, golden));
    EXPECT_EQ(text, golden);
}

TEST(SystemSetupPrint, SpecialInterfaceForms)
{
    daventor_test::TempDir dir;
    // Only protocol 2 is named, for the serial case; its Name value is what the "Using ...
    // protocol" line prints.
    fw::Profile profile(dir.Write("p.ini", "[Protocols]\r\n2=Tally\r\n[Tally]\r\nName=Tally Link\r\n"));
    // Every panel case shares these address and switch lines, as each panel comes from
    // InterfacePanel at 0x21.
    const std::string panelSwitches = "Hemlin Address : 0x21\n"
                                      "Velmet Setting             DIP Switch : UUDD    Rotary Hex Switch : 1\n"
                                      "Virdan Setting             DIP Switch : UUUU    Rotary Hex Switches : 21\n";
    struct Case
    {
        const char* what;
        std::unique_ptr<fw::Serializable> device;
        std::string expected;
    };
    // One input selects the rear-panel Cossel form, whose rear switch line changes with the output
    // count (8 and 0 give different patterns); 16 inputs give the plain Cossel form.
    auto cosselRear = InterfaceFrame("Cossel", 0x05, 1, 8);
    auto cosselRearNoOutputs = InterfaceFrame("Cossel", 0x05, 1, 0);
    auto cossel = InterfaceFrame("Cossel", 0x05, 16, 16);
    // Being a master frame does not change the switch pattern.
    auto morrent = InterfaceFrame("Morrent", 0x06, 1, 0);
    morrent->m_masterFrame = 1;
    // A computer interface on protocol 2 adds the serial line, and its EPROM name ends in 3.
    auto serial = InterfaceFrame("Tarlen", 0x23, 4, 4);
    serial->m_computerInterface = 1;
    serial->m_protocol = 2;
    serial->m_bootWithSource = 1;
    Case cases[] = {
        {"rear-panel Cossel with outputs", std::move(cosselRear),
         "        Cossel : IF    desc\n"
         "Hemlin Address : 0x05    DIP Switch : UDUU    Rotary Hex Switch : 5\n"
         "Rear panel DIP Switches : DUDU\n"
         "System EPROM   : CosselR-1 V7.xx\n\n"},
        {"rear-panel Cossel without outputs", std::move(cosselRearNoOutputs),
         "        Cossel : IF    desc\n"
         "Hemlin Address : 0x05    DIP Switch : UDUU    Rotary Hex Switch : 5\n"
         "Rear panel DIP Switches : DDDD\n"
         "System EPROM   : CosselR-1 V7.xx\n\n"},
        {"Cossel", std::move(cossel),
         "        Cossel : IF    desc\n"
         "Hemlin Address : 0x05    DIP Switch : UUUU    Rotary Hex Switch : 5\n"
         "Rear panel DIP Switches : UUUU\n"
         "System EPROM   : Cossel-1 V7.xx\n\n"},
        {"Morrent switches stay up", std::move(morrent),
         "       Morrent : IF    desc\n"
         "Hemlin Address : 0x06    DIP Switch : UUUU    Rotary Hex Switch : 6\n"
         "System EPROM   : Morrent-1 V7.xx\n\n"},
        {"serial interface on the third protocol", std::move(serial),
         "        Tarlen : IF    desc\n"
         "Hemlin Address : 0x23    DIP Switch : UDUD    Rotary Hex Switch : 23\n"
         "System EPROM   : Tarlen-3  V7.xx\n"
         "Serial I/F     : Using Tally Link protocol\n\n"},
        {"Quillan", InterfacePanel("Quillan"),
         "       Quillan : IF    \n" + panelSwitches + "System EPROM   : Kemrow V7.xx\n\n"},
        {"Tremmet", InterfacePanel("Tremmet"),
         "       Tremmet : IF    \n" + panelSwitches + "System EPROM   : Tremmet V7.xx\n\n"},
        {"Drevis", InterfacePanel("Drevis-MCS"),
         "    Drevis-MCS : IF    \n" + panelSwitches + "System EPROM   : Drevis-MCS\n\n"},
        {"other panel models print no EPROM", InterfacePanel("Tamsel"),
         "        Tamsel : IF    \n" + panelSwitches + "\n"},
    };
    // Each device is moved out of its case once, into a fresh document.
    for (Case& c : cases)
        EXPECT_EQ(InterfaceBlock(std::move(c.device), profile), c.expected) << c.what;
}

TEST(SystemSetupPrint, NameListsStartANewPageOnlyBelowEarlierSections)
{
    daventor_test::TempDir dir;
    fw::Profile profile(dir.Write("p.ini", ""));
    CDaventorDoc doc;
    doc.RemoveAllLevels();
    // With no levels, forty bare names make a list longer than what is left of page 1.
    for (int i = 0; i < 40; ++i)
        doc.AddSource()->m_name = "S" + std::to_string(i);
    compile::print::SetupPrintJob job = MakeJob(profile);
    job.options.notes = job.options.destinations = false;
    compile::print::PrintInfo info;
    info.drawRect = {0, 0, 2400, 1500}; // 29 lines of 50 a page

    // Draws pages 1 to 3, each on a fresh device from its own copy of info, and returns the first
    // page whose texts include the sources heading, or 0 if none does.
    auto pageOfSources = [&] {
        for (int page = 1; page <= 3; ++page) {
            RecordingDevice dev;
            compile::print::PrintInfo one = info;
            one.currentPage = page;
            compile::print::PrintSystemSetup(doc, job, &dev, &one, nullptr);
            for (const auto& t : dev.texts)
                if (t.text == "Control System Sources") return page;
        }
        return 0;
    };
    // Only the heading above: the list follows it although it does not fit.
    EXPECT_EQ(pageOfSources(), 1);
    // Below the notes the list that does not fit starts on the next page.
    doc.m_notes = "a note";
    // Text and option are set together so a notes section is printed above the list.
    job.options.notes = true;
    EXPECT_EQ(pageOfSources(), 2);
}

// A long author text goes on under itself within the paper; the text file keeps it on one line.
TEST(SystemSetupPrint, LongAuthorWrapsWithinThePaper)
{
    daventor_test::TempDir dir;
    fw::Profile profile(dir.Write("p.ini", ""));
    std::string words;
    // Thirty words plus "end" make 323 characters with spaces; the unbroken case is 200 characters
    // with no space to break at.
    for (int i = 0; i < 30; ++i)
        words += "Engineer" + std::to_string(i) + " ";
    words += "end";
    const std::string unbroken(200, 'W');
    for (const std::string& author : {words, unbroken, std::string("Short Name")}) {
        SCOPED_TRACE(author.substr(0, 20));
        CDaventorDoc doc;
        doc.m_author = author;
        compile::print::SetupPrintJob job = MakeJob(profile);
        compile::print::PrintInfo info;
        info.drawRect = {0, 0, 1000, 3000}; // text from x 200: 80 characters of 10 a line
        RecordingDevice dev;
        compile::print::PrintSystemSetup(doc, job, &dev, &info, nullptr);

        // rfind from position 0 matches only at the front, so this finds the first text starting
        // with "Author : ".
        size_t first = 0;
        while (first < dev.texts.size() && dev.texts[first].text.rfind("Author : ", 0) != 0)
            ++first;
        ASSERT_LT(first, dev.texts.size());
        // Drops the 9-character label; continuation pieces start 90 to the right of it, under the
        // author's first character.
        std::string joined = dev.texts[first].text.substr(9);
        size_t next = first + 1;
        // The pieces end at the next field line, the one starting with "Router Version".
        for (; next < dev.texts.size() && dev.texts[next].text.rfind("Router Version", 0) != 0; ++next) {
            const auto& piece = dev.texts[next];
            EXPECT_EQ(piece.x, 200 + 90) << "under the author's first character";
            EXPECT_EQ(piece.y, dev.texts[next - 1].y + 50);
            // A break at a word drops the space, so it is put back; the unbroken text is cut
            // mid-run and joined as is.
            joined += (author == unbroken ? "" : " ") + piece.text;
        }
        ASSERT_LT(next, dev.texts.size());
        EXPECT_EQ(dev.texts[next].y, dev.texts[next - 1].y + 50) << "the next line follows the last piece";
        for (size_t i = first; i < next; ++i)
            EXPECT_LE(dev.texts[i].x + 10 * static_cast<int>(dev.texts[i].text.size()), 1000) << dev.texts[i].text;
        EXPECT_EQ(joined, author);
        // Each line holds 71 author characters, 710 units from x 290. The 200 W's need 71 + 71 +
        // 58, three pieces, and the 323-character word text needs five. "Short Name" with its
        // label is 19 characters and stays on one line.
        EXPECT_EQ(next - first, author.size() + 9 <= 80 ? 1u : author == unbroken ? 3u : 5u);

        std::string text;
        // The text output is not bound by the paper width.
        compile::print::PrintSystemSetup(doc, job, nullptr, nullptr, &text);
        EXPECT_NE(text.find("\nAuthor : " + author + "\n"), std::string::npos);
    }
}

TEST(SystemSetupPrint, PagesAreComposedAndOnlyTheCurrentOneDrawn)
{
    daventor_test::TempDir dir;
    fw::Profile profile(dir.Write("p.ini", ""));
    CDaventorDoc doc;
    FillSetupDoc(doc);
    // Sixty more names push the printout past two pages.
    for (int i = 0; i < 60; ++i)
        doc.AddSource()->m_name = "MORE" + std::to_string(i);
    compile::print::PrintInfo info;
    info.drawRect = {100, 100, 2400, 1600}; // 30 lines of 50 a page
    // The counting pass draws nothing and leaves the page count in info.lastPage.
    info.currentPage = compile::print::PrintInfo::kCountingPage;
    RecordingDevice counting;
    compile::print::PrintSystemSetup(doc, MakeJob(profile), &counting, &info, nullptr);
    EXPECT_TRUE(counting.texts.empty());
    EXPECT_GE(info.lastPage, 3);

    std::string text;
    compile::print::PrintSystemSetup(doc, MakeJob(profile), nullptr, nullptr, &text);
    size_t drawn = 0;
    // Each page is drawn alone from a copy of the counted info; each text must lie inside the draw
    // rectangle vertically, its 50-high line ending above 1600.
    for (int page = 1; page <= info.lastPage; ++page) {
        RecordingDevice dev;
        compile::print::PrintInfo one = info;
        one.currentPage = page;
        compile::print::PrintSystemSetup(doc, MakeJob(profile), &dev, &one, nullptr);
        EXPECT_FALSE(dev.texts.empty()) << page;
        for (const auto& t : dev.texts) {
            EXPECT_GE(t.y, 100);
            EXPECT_LT(t.y + 50, 1600);
        }
        drawn += dev.texts.size();
    }
    // Every non-empty text line is drawn on exactly one page (the column line repeats on later pages).
    size_t textLines = 0;
    // Counts newlines that follow a non-newline, that is non-empty lines; pos > 0 keeps the check
    // from reading before the string.
    for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; ++pos)
        if (pos > 0 && text[pos - 1] != '\n') ++textLines;
    // Drawn texts may exceed the text lines by at most one a page, for the repeated column line.
    EXPECT_GE(drawn, textLines);
    EXPECT_LE(drawn, textLines + static_cast<size_t>(info.lastPage));
}

TEST(PanelLegend, JastelGeometryCropMarksAndCentredText)
{
    CDaventorDoc doc;
    CPanel panel;
    panel.model = "Jastel";
    panel.name = "DESK";
    panel.address = 0x2a;
    panel.keyCount = 3;
    panel.keyType = {0, 0, 0};
    panel.keyValue = {0, 0, 0};
    // Three keys: a two-line legend, an empty one and one holding a non-ASCII byte.
    panel.keyLegend = {"CAM\n1", "", "VT\xE9R"};
    RecordingDevice dev;
    compile::print::LegendSettings settings;
    const compile::print::Rect page{0, 0, 2400, 3000};
    // pos is advanced by the call; page only bounds the drawing.
    compile::print::Rect pos{0, 100, 2400, 3000};
    compile::print::PrintLegend(panel, doc, settings, dev, page, pos);

    ASSERT_GE(dev.texts.size(), 3u);
    // Title, panel line and a third line sit 50 apart from pos.top 100, so the key row starts at
    // 300.
    EXPECT_EQ(dev.texts[0].text, "Jastel PANEL LEGENDS");
    EXPECT_EQ(dev.texts[1].text, "NAME : DESK, HEMLIN ADDRESS : 0x2a");
    EXPECT_EQ(dev.texts[1].y, 150);
    EXPECT_EQ(dev.texts[2].y, 200);
    // Row top T = 100 + 4 * 50; key 0 at x = 175, two lines of 40 centred in 175: (175 - 80) / 2.
    EXPECT_EQ(dev.texts[3].text, "CAM");
    // "CAM" is 30 wide: 175 + 72 = 247.
    EXPECT_EQ(dev.texts[3].x, 175 + (175 - 30) / 2);
    EXPECT_EQ(dev.texts[3].y, 300 + 47);
    EXPECT_EQ(dev.texts[4].y, 300 + 47 + 40);
    EXPECT_EQ(dev.texts.back().text, "VTR"); // non-ASCII dropped
    EXPECT_EQ(dev.texts.back().x, 175 + 2 * 175 + (175 - 30) / 2);
    // Row start marks and the corner marks of the first box (mark length 7).
    ASSERT_GE(dev.lines.size(), 2u);
    EXPECT_EQ(dev.lines[0].x1, 175);
    EXPECT_EQ(dev.lines[0].y1, 300);
    // The first mark starts at the row's left edge and runs 7 upward, from 300 to 293.
    EXPECT_EQ(dev.lines[0].y2, 293);
    // Two row marks plus six per key, whether the key has text or not.
    EXPECT_EQ(dev.lines.size(), 2u + 3u * 6u);
    // One row: next free row at T + 2 Lh + H, the same as the record's own advance.
    EXPECT_EQ(pos.top, 300 + 100 + 175);
    int ax = 0, ay = 100;
    // Starting from ay 100, with row top 300, line height 50 and width 2400, the record's own
    // advance must land on the top the drawing left, so both layouts agree.
    panel.AdvanceLegendPosition(300, 300, 50, 0, 2400, ax, ay);
    EXPECT_EQ(pos.top, ay);
}

TEST(PanelLegend, NamesColoursBrenikLimitsAndUnknownModels)
{
    daventor_test::TempDir dir;
    // Colour components under [Panel Printout] are read by name; the out-of-range ones exercise
    // the black result.
    fw::Profile profile(dir.Write("p.ini", "[Panel Printout]\r\nSource R=200\r\nSource G=10\r\nSource B=0\r\n"
                                           "Destination R=300\r\nDestination G=1\r\nDestination B=1\r\n"
                                           "Level R=10\r\nLevel G=-1\r\nLevel B=10\r\n"
                                           "Lock R=0\r\nLock G=0\r\nLock B=-100\r\n"));
    const compile::print::LegendSettings settings = compile::print::LegendSettings::Load(profile);
    EXPECT_EQ(settings.colours[compile::print::kSourceColour], compile::print::MakeRgb(200, 10, 0));
    EXPECT_EQ(settings.colours[compile::print::kDestinationColour], 0u); // a component above 255: black
    EXPECT_EQ(settings.colours[compile::print::kLevelColour], 0u);       // a negative one counts as above 255
    EXPECT_EQ(settings.colours[compile::print::kLockColour], 0u);

    CDaventorDoc doc;
    doc.AddSource()->m_printedLegend = "SRC\nONE";
    CPanel kemrow;
    kemrow.model = "Kemrow";
    kemrow.keyCount = 2;
    // Key type 7 shows a source's printed legend and type 3 a destination's, each in its own
    // colour.
    kemrow.keyType = {7, 3};
    kemrow.keyValue = {0, 5}; // destination 5 does not exist: empty text
    kemrow.keyLegend = {"", ""};
    compile::print::LegendColour colour;
    EXPECT_EQ(compile::print::LegendText(kemrow, doc, 0, colour), "SRC\nONE");
    EXPECT_EQ(colour, compile::print::kSourceColour);
    // The colour is still the destination's when the text is empty.
    EXPECT_EQ(compile::print::LegendText(kemrow, doc, 1, colour), "");
    EXPECT_EQ(colour, compile::print::kDestinationColour);

    CPanel brenik;
    brenik.model = "Brenik";
    brenik.keyCount = 40;
    // Forty one-letter keys, so each drawn key text is "K" and is 10 wide.
    brenik.keyLegend.assign(40, "K");
    brenik.keyType.assign(40, 0);
    brenik.keyValue.assign(40, 0);
    RecordingDevice dev;
    compile::print::Rect pos{0, 0, 10000, 10000};
    compile::print::PrintLegend(brenik, doc, settings, dev, {0, 0, 10000, 10000}, pos);
    // Three heading texts plus 20 keys.
    ASSERT_EQ(dev.texts.size(), 3u + 20u); // keys 1 to 20 only
    const int W = 203;
    // Keys are 203 wide here, so "K" is centred at 203 + 96.
    EXPECT_EQ(dev.texts[3].x, W + (W - 10) / 2);
    EXPECT_EQ(dev.texts[3 + 16].x - dev.texts[3 + 15].x, W + 37); // the wider gap after key 16

    // A model with no legend form draws nothing and leaves the position rectangle as it was.
    CPanel other;
    other.model = "Unknown";
    other.keyCount = 5;
    RecordingDevice none;
    compile::print::Rect keep{10, 20, 100, 200};
    compile::print::PrintLegend(other, doc, settings, none, {0, 0, 100, 200}, keep);
    EXPECT_TRUE(none.texts.empty());
    EXPECT_EQ(keep.top, 20);
    EXPECT_EQ(keep.left, 10);
}

TEST(PanelLegend, EPanelCellsMarksAndRowsAtTwoResolutions)
{
    CDaventorDoc doc;
    CPanel panel;
    panel.model = "TevrinE";
    panel.typeCode = 33;
    panel.keyCount = 20;
    // Only two keys have text; the other 18 still get cells and marks.
    panel.keyLegend[0] = "AB\nCD";
    panel.keyLegend[1] = "CAM-1";
    compile::print::LegendSettings settings;
    // Key 0's text is expected in this default colour.
    settings.colours[compile::print::kDefaultColour] = compile::print::MakeRgb(1, 2, 3);

    RecordingDevice dev;
    const compile::print::Rect page{0, 0, 1750, 3000}; // ten cells wide: eight a row
    compile::print::Rect pos{0, 100, 1750, 3000};
    compile::print::PrintEPanelLegends(panel, doc, settings, dev, page, pos);
    EXPECT_EQ(dev.texts[0].text, "TevrinE PANEL LEGENDS");
    // First cell at (175, 300): a two-line legend centred as a block of 80 in 175.
    ASSERT_GE(dev.texts.size(), 7u);
    EXPECT_EQ(dev.texts[3].text, "AB");
    EXPECT_EQ(dev.texts[3].y, 300 + 47);
    EXPECT_EQ(dev.texts[4].y, 300 + 47 + 40);
    EXPECT_EQ(dev.texts[3].colour, compile::print::MakeRgb(1, 2, 3));
    EXPECT_EQ(dev.texts[5].text, "CAM"); // broken at the dash
    EXPECT_EQ(dev.texts[6].text, "1");
    // "CAM-1" is only 50 wide, yet it is split at the dash; each part is centred on its own, with
    // "CAM" in the second cell at 350 + 72.
    EXPECT_EQ(dev.texts[5].x, 350 + (175 - 30) / 2);
    // Eight marks of 7 a cell, every key with or without text.
    ASSERT_EQ(dev.lines.size(), 20u * 8u);
    // Marks are 7 long: the first runs leftward from the cell corner, 175 to 168, and the second
    // runs upward to 293.
    EXPECT_EQ(dev.lines[0].x1, 175);
    EXPECT_EQ(dev.lines[0].x2, 168);
    EXPECT_EQ(dev.lines[1].y2, 293);
    // Key 8 starts the second row one cell in from the page edge.
    EXPECT_EQ(dev.lines[8 * 8].x1, 175);
    // Rows are 100 plus the cell's 175 apart.
    EXPECT_EQ(dev.lines[8 * 8].y1, 300 + 100 + 175);
    // Twenty keys at eight a row make three rows: 300 + 3 × 275 = 1125.
    EXPECT_EQ(pos.top, 300 + 3 * (100 + 175));
    EXPECT_EQ(pos.left, 0);
    int ax = 0, ay = 100;
    panel.AdvanceLegendPosition(300, 300, 50, 0, 1750, ax, ay);
    EXPECT_EQ(ay, pos.top);

    RecordingDevice low;
    // At 96 dpi cells scale to 175 × 96 / 300 = 56 and marks to 7 × 96 / 300 = 2.24, drawn as 2,
    // so 560 is again ten cells wide.
    low.dpi = 96;
    compile::print::Rect lowPos{0, 100, 560, 3000};
    compile::print::PrintEPanelLegends(panel, doc, settings, low, {0, 0, 560, 3000}, lowPos);
    EXPECT_EQ(low.lines[0].x1, 56);
    EXPECT_EQ(low.lines[0].x2, 54);
    EXPECT_EQ(low.lines[8 * 8].y1, 300 + 100 + 56);

    // No room for a single cell: the sheet ends.
    RecordingDevice narrow;
    compile::print::Rect narrowPos{0, 100, 300, 3000};
    compile::print::PrintEPanelLegends(panel, doc, settings, narrow, {0, 0, 300, 3000}, narrowPos);
    EXPECT_TRUE(narrow.lines.empty());
}

TEST(PanelLegend, EPanelDefaultNamesAndColours)
{
    CDaventorDoc doc;
    for (int i = 0; i < 4; ++i)
        doc.AddSource()->m_printedLegend = "S" + std::to_string(i);
    CPanel panel;
    panel.model = "IvrelE";
    panel.typeCode = 28;
    panel.keyCount = 3;
    // Type 10 names a source through the key value.
    panel.keyType[0] = panel.keyType[1] = panel.keyType[2] = 10;
    panel.keyValue[0] = 3;
    panel.keyValue[1] = 3 | (2 << 13); // on sub-panel 3: still source 3
    panel.keyValue[2] = 9;             // beyond the sources: no text, marks still drawn
    compile::print::LegendSettings settings;
    settings.colours[compile::print::kSourceColour] = compile::print::MakeRgb(0, 0, 200);
    RecordingDevice dev;
    compile::print::Rect pos{0, 0, 3000, 3000};
    // PrintLegend draws these E-panel keys as cells with eight marks each.
    compile::print::PrintLegend(panel, doc, settings, dev, {0, 0, 3000, 3000}, pos);
    // Three headings and one text per key, the empty one included.
    ASSERT_EQ(dev.texts.size(), 3u + 3u);
    EXPECT_EQ(dev.texts[5].text, "");
    EXPECT_EQ(dev.texts[3].text, "S3");
    EXPECT_EQ(dev.texts[4].text, "S3");
    EXPECT_EQ(dev.texts[3].colour, compile::print::MakeRgb(0, 0, 200));
    EXPECT_EQ(dev.lines.size(), 3u * 8u);
}

TEST(PrintOptions, ProfileRoundTripWithDefaults)
{
    daventor_test::TempDir dir;
    fw::Profile profile(dir.Write("p.ini", ""));
    // An empty profile gives the defaults: frames, panels and interfaces on, the other sections
    // off, and the Courier font.
    compile::print::CPrintOptions o = compile::print::CPrintOptions::Load(profile);
    EXPECT_TRUE(o.frames && o.panels && o.interfaces);
    EXPECT_FALSE(o.sources || o.destinations || o.connections || o.notes);
    EXPECT_EQ(o.fontName, "Courier");
    o.notes = true;
    o.frames = false;
    // colours is indexed by colour, then by component; component 2 is saved as "Lock B".
    o.colours[compile::print::kLockColour][2] = 77;
    o.Save(profile);
    // Save writes the options under [Options] and the colour components under [Panel Printout],
    // the section LegendSettings::Load reads.
    EXPECT_EQ(profile.GetInt("Options", "Print Notes", 0), 1);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Lock B", 0), 77);
    const compile::print::CPrintOptions back = compile::print::CPrintOptions::Load(profile);
    EXPECT_TRUE(back.notes);
    EXPECT_FALSE(back.frames);
    EXPECT_EQ(back.colours[compile::print::kLockColour][2], 77);
}
