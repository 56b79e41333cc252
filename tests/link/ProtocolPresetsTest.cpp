// The bytes each protocol test button sends, the button layouts and the list advance rules.
#include "link/terminal/ProtocolPresets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace links;

using namespace links::presets;

namespace {

// Writes each byte as two uppercase hex digits separated by single blanks, and joins messages with
// " | ". For example, messages {0x10, 0x06} and {0x83} give "10 06 | 83". An empty message list
// gives an empty string.
std::string HexOf(const std::vector<Message>& messages)
{
    std::string text;
    for (const Message& m : messages) {
        if (!text.empty()) text += " | ";
        for (size_t i = 0; i < m.size(); ++i) {
            char byte[4];
            // Four chars fit " XX" plus the terminator. The first byte of each message is written
            // without its leading blank.
            std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", m[i]);
            text += byte;
        }
    }
    return text;
}

std::string HexOf(const std::string& text)
{
    // Wraps the text as a single message, so readable ASCII expectations are compared in the same
    // hex form as binary ones.
    return HexOf(std::vector<Message>{Message(text.begin(), text.end())});
}

// One table row: the preset and button pressed, the selection it is built from, and the expected
// output.
struct Case
{
    const char* name;
    Preset preset;
    Button button;
    int source;
    int destination;
    uint32_t levels;
    std::string expected; // hexadecimal bytes, messages separated by " | "
};

} // namespace

TEST(ProtocolPresets, MessagesAreTheProtocolsBytes)
{
    // Rows cover ordinary values and the edges: indices of 100 or more, destination 1500, level
    // masks with none, one or several bits, hidden buttons, and the None preset, which must all
    // give an empty string.
    const Case cases[] = {
        {"Helmor Set, L=5, first destination, twelfth source", Preset::HelmorStandard, Button::SetXpt, 11, 0, 5,
         HexOf(".SVB001,012\r")},
        {"Helmor Get takes the lowest level", Preset::HelmorStandard, Button::GetXpt, 11, 0, 5, HexOf(".IV001\r")},
        {"Helmor Get without levels", Preset::HelmorStandard, Button::GetXpt, 0, 4, 0, HexOf(".I005\r")},
        {"Helmor destination 1500 has four digits", Preset::HelmorStandard, Button::SetXpt, 0, 1500, 0x80,
         HexOf(".SG1501,001\r")},
        {"Helmor poll", Preset::HelmorStandard, Button::Acknowledge, 0, 0, 0, HexOf(".#01\r")},
        {"Helmor reset", Preset::HelmorStandard, Button::Reset, 0, 0, 0, HexOf(".#12\r")},
        {"Dataman flood fill", Preset::Dataman, Button::SetXpt, 0, 0, 0, HexOf("FI\r")},
        {"Dataman escape", Preset::Dataman, Button::Escape, 0, 0, 0, "1B"},
        {"Dataman download is no message", Preset::Dataman, Button::Acknowledge, 0, 0, 0, ""},
        {"Probel simple take", Preset::ProbelSimple, Button::SetXpt, 7, 3, 0, "83 07"},
        {"Probel simple status", Preset::ProbelSimple, Button::GetXpt, 7, 0x83, 0, "03"},
        {"Probel simple six takes", Preset::ProbelSimple, Button::Acknowledge, 2, 0, 0,
         "80 02 81 02 82 02 83 02 84 02 85 02"},
        {"EBU take", Preset::EbuGeneva, Button::SetXpt, 200, 37, 0, "80 12 04 05 02 48 01 19"},
        {"EBU status", Preset::EbuGeneva, Button::GetXpt, 200, 37, 0, "80 14 05 02 01 63"},
        {"AVS window", Preset::AvsOmnibus, Button::Escape, 4, 1, 0, "8C 02 20 41 42 43 44 45 46 47 48 00 05"},
        {"Nvision take", Preset::Nvision, Button::SetXpt, 299, 3, 0, "FF FE 02 00 00 05 50 01 2C 00 04 86"},
        {"NTL take video", Preset::NtlPathfinder, Button::SetXpt, 5, 42, 0, "2A 01 52 42 34 32 2C 30 35 3A 3A 2E"},
        {"NTL indices of 100 or more keep two digits", Preset::NtlPathfinder, Button::SetXpt, 105, 142, 0,
         "2A 01 52 42 34 32 2C 30 35 3A 3A 2E"},
        {"SW-P-02 take", Preset::ProbelSwp02, Button::SetXpt, 300, 200, 0, "FF 02 12 48 2C 78"},
        {"SW-P-02 status", Preset::ProbelSwp02, Button::GetXpt, 300, 200, 0, "FF 01 10 48 27"},
        {"DMV preset 5", Preset::Dmv3000, Button::SetXpt, 0, 0, 0, HexOf("\\000:SER;FAV=05_\r")},
        {"Sony status, small form", Preset::SonyRouter, Button::Acknowledge, 3, 9, 0, "02 06 31 01 01 71 10 44 02"},
        {"Sony status, byte form", Preset::SonyRouter, Button::Acknowledge, 100, 256, 0, "02 06 31 01 01 72 65 01 EF"},
        {"Sony status, wide form", Preset::SonyRouter, Button::Acknowledge, 300, 5, 0,
         "02 08 31 01 01 76 01 06 10 2D 0B"},
        {"GVG 10XL take", Preset::Gvg10xl, Button::SetXpt, 3, 0, 0, "02 30 30 33 33"},
        {"Pesa S2-D1", Preset::PesaCpuLink, Button::SetXpt, 0, 0, 0, HexOf("H0010026;\r\n")},
        {"Sony Flexicart", Preset::SonyFlexicart, Button::SetXpt, 4, 6, 0, "02 06 31 01 01 22 05 07 99"},
        {"GVG SMS poll", Preset::GvgSms7000, Button::SetXpt, 0, 0, 0, "01 4E 30 42 4B 46 35 04"},
        {"GVG SMS take TJ", Preset::GvgSms7000, Button::GetXpt, 0x2A, 0x1F, 0,
         "01 4E 30 54 4A 09 31 46 09 31 09 32 41 09 30 30 30 30 30 30 30 46 09 30 36 04"},
        {"GVG SMS take TI", Preset::GvgSms7000, Button::Escape, 0x2A, 0x1F, 0,
         "01 4E 30 54 49 09 31 46 09 32 41 09 30 09 41 37 04"},
        {"BTS take, destination 1500 leaves the digits", Preset::BtsSi3000, Button::SetXpt, 7, 1500, 0,
         "5A 53 3F 30 30 30 30 37 31 32 33 34 35 36 37 0D 0A"},
        {"Stagetec escapes FE and FF", Preset::StagetecNexus, Button::SetXpt, 0xFD, 0xFE, 0,
         "00 0A 21 00 00 FE 00 FE 01 DF FF"},
        {"SW-P-08 take without levels sends nothing", Preset::ProbelSwp08, Button::SetXpt, 5, 16, 0, ""},
        {"SW-P-08 take on two levels doubles every 10", Preset::ProbelSwp08, Button::SetXpt, 5, 16, 3,
         "10 02 02 00 00 10 10 05 05 E4 10 03 | 10 02 02 01 00 10 10 05 05 E3 10 03"},
        {"SW-P-08 status on level C", Preset::ProbelSwp08, Button::GetXpt, 0x123, 0x210, 4,
         "10 02 01 02 40 10 10 04 A9 10 03"},
        {"SW-P-08 one source name", Preset::ProbelSwp08, Button::Reset, 0x123, 0x210, 4,
         "10 02 65 02 01 01 23 05 6F 10 03"},
        {"SW-P-08 one destination name", Preset::ProbelSwp08, Button::Escape, 0x123, 0x210, 4,
         "10 02 67 02 01 02 10 10 05 7F 10 03"},
        {"SW-P-08 source names", Preset::ProbelSwp08, Button::Acknowledge, 0, 0, 4, "10 02 64 02 01 03 96 10 03"},
        {"SW-P-08 ack is unframed", Preset::ProbelSwp08, Button::Ack, 0, 0, 4, "10 06"},
        {"Leitch take", Preset::LeitchPassthrough, Button::Acknowledge, 0x3C, 0x2B, 0,
         "40 20 58 3A 30 31 32 33 2F 32 42 2C 33 43 0D 0A"},
        {"Leitch take above 255 sends the low byte", Preset::LeitchPassthrough, Button::Acknowledge, 0x13C, 0x7AB, 0,
         "40 20 58 3A 30 31 32 33 2F 41 42 2C 33 43 0D 0A"},
        {"Sandar take", Preset::SandarProsan, Button::SetXpt, 11, 0, 0, "02 4D 30 30 31 3A 30 31 32 41 42 03"},
        {"Gorse set", Preset::HelmorGorse, Button::SetXpt, 130, 120, 0, "FF 03 10 01 78 02 0E"},
        {"Gorse write register", Preset::HelmorGorse, Button::Escape, 130, 120, 0, "FF 06 30 01 01 01 01 78 02 34"},
        {"ETL status", Preset::EtlGeneral, Button::SetXpt, 4, 0, 0,
         HexOf("{BASTATUS,05,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,O,F,O,O}?")},
        {"ETL source above 16", Preset::EtlGeneral, Button::SetXpt, 20, 0, 0,
         HexOf("{BASTATUS,00,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,O,F,O,O}:")},
        {"hidden button of a preset", Preset::EbuGeneva, Button::Reset, 0, 0, 0, ""},
        {"unknown entry", Preset::None, Button::SetXpt, 0, 0, 0, ""},
    };
    // Only source, destination and levels are set here; the list texts keep their defaults.
    for (const Case& c : cases) {
        Selection s;
        s.source = c.source;
        s.destination = c.destination;
        s.levels = c.levels;
        // Comparing hex strings means a failure prints the whole byte sequence, and the row name
        // identifies which case broke.
        EXPECT_EQ(HexOf(BuildMessages(c.preset, c.button, s)), c.expected) << c.name;
    }
}

TEST(ProtocolPresets, LongMessagesAreWhole)
{
    // Source 130 and destination 120 are shared by both long messages below.
    Selection s;
    s.source = 130;
    s.destination = 120;
    auto gorse = BuildMessages(Preset::HelmorGorse, Button::Reset, s);
    ASSERT_EQ(gorse.size(), 1u);
    // This message is too long for a table row, so its length and sample bytes are checked
    // instead. Byte 4 is 120 & 0x7F = 120, byte 66 is (120 + 31) & 0x7F = 151 & 0x7F = 23, and the
    // last byte is 0x03.
    ASSERT_EQ(gorse[0].size(), 69u);
    EXPECT_EQ(gorse[0][4], 120 & 0x7F);
    EXPECT_EQ(gorse[0][66], (120 + 31) & 0x7F);
    EXPECT_EQ(gorse[0][68], 0x03);

    // With the same selection, this preset's SetXpt gives one 67-byte message.
    auto etl = BuildMessages(Preset::EtlGeneral, Button::SetXpt, s);
    ASSERT_EQ(etl.size(), 1u);
    EXPECT_EQ(etl[0].size(), 67u);
}

TEST(ProtocolPresets, GvgCarriesListTextsCutToTheLimit)
{
    Selection s;
    s.destinationText = "DST-2";
    s.sourceText = "CAM1";
    // The expected bytes carry both list texts as ASCII, each between 0x09 separators.
    EXPECT_EQ(HexOf(BuildMessages(Preset::GvgSms7000, Button::Acknowledge, s)),
              "01 4E 30 44 51 09 44 53 54 2D 32 09 31 09 4E 09 4E 09 43 41 4D 31 09 30 30 30 30 30 30 30 46 09 09 46 "
              "36 04");

    // A 500-character source text must be cut to exactly kGvgTextLimit characters. There must be
    // no run of limit + 1 'X's but a run of limit 'X's must remain, and the closing 0x04 must
    // still end the message.
    s.sourceText = std::string(500, 'X');
    auto reset = BuildMessages(Preset::GvgSms7000, Button::Reset, s);
    ASSERT_EQ(reset.size(), 1u);
    const std::string text(reset[0].begin(), reset[0].end());
    EXPECT_EQ(text.find(std::string(kGvgTextLimit + 1, 'X')), std::string::npos);
    EXPECT_NE(text.find(std::string(kGvgTextLimit, 'X')), std::string::npos);
    EXPECT_EQ(reset[0].back(), 0x04);
}

TEST(ProtocolPresets, EntriesLayoutsAndAdvanceRules)
{
    // Entry texts must match exactly, including the two blanks after the number; one blank or a
    // different number gives None.
    EXPECT_EQ(PresetForEntry("-1  Helmor standard"), Preset::HelmorStandard);
    EXPECT_EQ(PresetForEntry("Dataman S4 Prom Programmer"), Preset::Dataman);
    EXPECT_EQ(PresetForEntry("-1 Helmor standard"), Preset::None); // one blank is another entry
    EXPECT_EQ(PresetForEntry("-2  Helmor standard"), Preset::None);

    // Captions and button visibilities are indexed by the Button value cast to size_t.
    const Layout swp08 = LayoutFor(Preset::ProbelSwp08);
    EXPECT_EQ(swp08.display, Display::Hex);
    EXPECT_EQ(swp08.captions[static_cast<size_t>(Button::Ack)], "Ack");
    EXPECT_EQ(swp08.destinationGroup, Visibility::Show);

    const Layout etl = LayoutFor(Preset::EtlGeneral);
    EXPECT_EQ(etl.display, Display::Unchanged);
    EXPECT_EQ(etl.destinationGroup, Visibility::Hide);
    EXPECT_EQ(etl.sourceList, Visibility::Show);
    EXPECT_EQ(etl.destinationList, Visibility::Keep);
    EXPECT_EQ(etl.buttons[static_cast<size_t>(Button::GetXpt)], Visibility::Hide);

    // The None preset hides SetXpt and gives it no caption at all, not an empty one.
    const Layout none = LayoutFor(Preset::None);
    EXPECT_EQ(none.buttons[static_cast<size_t>(Button::SetXpt)], Visibility::Hide);
    EXPECT_FALSE(none.captions[static_cast<size_t>(Button::SetXpt)].has_value());

    // The advance rule is set per preset and button, so the same button can advance both lists for
    // one preset and neither for another.
    EXPECT_EQ(AdvanceAfter(Preset::Dataman, Button::SetXpt), Advance::Both);
    EXPECT_EQ(AdvanceAfter(Preset::HelmorStandard, Button::Acknowledge), Advance::None);
    EXPECT_EQ(AdvanceAfter(Preset::SonyRouter, Button::Acknowledge), Advance::Both);
    EXPECT_EQ(AdvanceAfter(Preset::GvgSms7000, Button::QueryLock), Advance::Both);
    EXPECT_EQ(AdvanceAfter(Preset::ProbelSwp08, Button::QueryLock), Advance::None);
    EXPECT_EQ(AdvanceAfter(Preset::ProbelSwp08, Button::Ack), Advance::None);
    EXPECT_EQ(AdvanceAfter(Preset::AvsOmnibus, Button::Escape), Advance::SourceBelow256);
    EXPECT_EQ(AdvanceAfter(Preset::ProbelSimple, Button::Reset), Advance::None);
    EXPECT_TRUE(FocusTerminalAfter(Preset::Dmv3000, Button::GetXpt));
    EXPECT_FALSE(FocusTerminalAfter(Preset::Dmv3000, Button::Acknowledge));
}

namespace {

// These helpers turn enums into words for the golden text; any value not named falls through to
// the last word.
std::string Text(Display display)
{
    return display == Display::Text ? "text" : display == Display::Hex ? "hex" : "unchanged";
}

std::string Text(Visibility visibility)
{
    return visibility == Visibility::Show ? "show" : visibility == Visibility::Hide ? "hide" : "keep";
}

std::string Text(Advance advance)
{
    return advance == Advance::Both ? "both" : advance == Advance::SourceBelow256 ? "source<256" : "none";
}

// Every preset's layout, and every button's bytes, advance and focus for a spread of selections (small and large
// indices, no/one/several levels, short and over-long list texts).
std::string DescribeEveryPreset()
{
    // Five selections: all zero, small indices with levels, a single high level bit, indices past
    // 255 with a 40-character text, and index 1500 with a 33-character text.
    const Selection selections[] = {
        {0, 0, 0, "", ""},
        {11, 3, 0x05, "SRC 12", "DST 4"},
        {15, 15, 0x80, "A", "B"},
        {130, 255, 0x1F, std::string(40, 'S'), "DEST"},
        {1500, 300, 0xFF, "s", std::string(33, 'D')},
    };
    std::ostringstream out;
    // Walks the enum as integers from None to EtlGeneral inclusive. Every preset is described only
    // if the values stay contiguous with those two at the ends.
    for (int p = static_cast<int>(Preset::None); p <= static_cast<int>(Preset::EtlGeneral); ++p) {
        const Preset preset = static_cast<Preset>(p);
        const Layout l = LayoutFor(preset);
        out << "preset " << p << ": display " << Text(l.display) << ", lists " << Text(l.sourceList) << "/"
            << Text(l.destinationList) << ", inc " << Text(l.sourceInc) << "/" << Text(l.destinationInc) << ", groups "
            << Text(l.sourceGroup) << "/" << Text(l.destinationGroup) << "\n";
        for (int b = 0; b < kButtonCount; ++b) {
            const Button button = static_cast<Button>(b);
            // An absent caption prints as "-", and a present one prints in quotes. The focus flag
            // prints as 0 or 1 because bool is streamed without boolalpha.
            out << "  button " << b << ": caption "
                << (l.captions[static_cast<size_t>(b)] ? "\"" + *l.captions[static_cast<size_t>(b)] + "\"" : "-")
                << ", " << Text(l.buttons[static_cast<size_t>(b)]) << ", advance " << Text(AdvanceAfter(preset, button))
                << ", focus " << FocusTerminalAfter(preset, button) << "\n";
            for (const Selection& s : selections) {
                const std::string bytes = HexOf(BuildMessages(preset, button, s));
                // An empty message list is shown as "(nothing)" so it stays visible as its own
                // line in the golden file.
                out << "    " << (bytes.empty() ? "(nothing)" : bytes) << "\n";
            }
        }
    }
    return out.str();
}

} // namespace

TEST(ProtocolPresets, EveryPresetMatchesTheGoldenDescription)
{
    // The golden file lives under the test-data directory given by the build's macro.
    const std::filesystem::path golden =
        std::filesystem::path(DAVENTOR_TEST_DATA) / "link" / "protocol_presets" / "every_preset.txt";
    const std::string actual = DescribeEveryPreset();
    // When the update variable is set, the current output is written over the golden file first,
    // so the comparison that follows passes and the file is regenerated.
    if (std::getenv("DAVENTOR_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        // Binary mode keeps the "\n" line ends exactly as produced on every platform.
        std::ofstream(golden, std::ios::binary) << actual;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // Compares the whole description at once. If the golden file is missing, the expected text is
    // empty, so the test fails.
    EXPECT_EQ(actual, expected.str());
}
