/*
 * Tests the name table's export in Tosk text form and in binary block form, the Panel and ntable
 * files that wrap compressed Tosk text, and the names Tosk export command. The fixture builds a
 * small document whose odd entries show each conversion rule: a missing level and source, legends
 * holding CR LF, quotes and commas, a long legend, and a level name past the level count. The
 * expected text and byte blocks are written out by hand from that document. ToskFilesTest adds
 * panel writers that each add one fixed attribute, so panel files can be made and checked here.
 */
#include "compile/image/ImageBlocks.h"
#include "compile/tosk/ECompressor.h"
#include "compile/tosk/NameTableExport.h"
#include "compile/tosk/NamesToskExport.h"
#include "compile/tosk/ToskFiles.h"
#include "framework/Version.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

namespace {

using Bytes = std::vector<uint8_t>;

// Three levels (the last one missing), two destinations and three sources (the second missing), and two
// physical inputs: enough to show every rule of both forms.
class NameTableTest : public ::testing::Test
{
protected:
    // Levels().emplace_back() and Sources().emplace_back() append entries with no record, which
    // both forms must write as empty: an empty Level(3) and Src(2) in the text, and blank names
    // with zero numbers in the binary blocks.
    void SetUp() override
    {
        CLevel* video = m_doc.AddLevel();
        video->m_name = "VIDEO";
        video->m_lcdLegend = "VIDEO";
        CLevel* audio = m_doc.AddLevel();
        audio->m_name = "AUDIO";
        // CR LF in a legend becomes two spaces in both forms, so this reads "AUD  L+R"; the same
        // rule turns "MON\r\n1" into "MON  1".
        audio->m_lcdLegend = "AUD\r\nL+R";
        m_doc.Levels().emplace_back();

        CDestination* monitor = m_doc.AddDestination();
        monitor->m_name = "MON 1";
        monitor->m_lcdLegend = "MON\r\n1";
        monitor->m_levelEnable = {1, 1, 0};
        monitor->m_divisionOutputs[0][0] = 5;
        monitor->m_divisionOutputs[1][0] = 0; // enabled, but no number: left out of the Tosk form
        CDestination* programme = m_doc.AddDestination();
        programme->m_name = "PGM";
        programme->m_lcdLegend = "PGM";
        programme->m_levelEnable = {0, 1, 1};
        programme->m_divisionOutputs[0][0] = 7; // disabled: 0 in the binary form
        programme->m_divisionOutputs[1][0] = 300;
        programme->m_divisionOutputs[2][0] = 2;
        programme->m_divisionOutputs[2][1] = 9; // only the first division counts

        CSource* camera = m_doc.AddSource();
        // A double quote is written as an apostrophe and a comma as a dot, giving "CAM 'A'" and
        // "CAM  1.2".
        camera->m_name = "CAM \"A\"";
        camera->m_lcdLegend = "CAM\r\n1,2";
        camera->m_levelEnable[0] = 1;
        camera->m_divisionInputs[0][0] = 12;
        m_doc.Sources().emplace_back();
        CSource* longer = m_doc.AddSource();
        longer->m_name = "LONGNAME";
        longer->m_lcdLegend = "ABCDEFGHIJKL";

        // Inputs sit at slots 0 and 5 with the numbers 3 and 9. A binary entry pairs the number
        // with a level index, so LEFT on level 1 of input 3 becomes 0x03 0x01.
        m_doc.ResetInputs();
        CInput* first = m_doc.CreateInputAt(0);
        first->m_number = 3;
        first->m_levelNames[1] = "LEFT";
        first->m_levelNames[5] = "BEYOND"; // past the level count
        CInput* second = m_doc.CreateInputAt(5);
        second->m_number = 9;
        second->m_levelNames[0] = "CH1";
        second->m_levelNames[2] = "X\"Y";
    }

    CDaventorDoc m_doc;
};

// A level, destination or source gets a legend attribute only when its flattened legend differs
// from its name, so VIDEO and PGM get none. dLev and sLev list, from 1, only enabled levels with a
// non-zero first-division number, so MON 1 gives only i1 = 5. The text keeps all twelve legend
// characters, which the binary form cuts to ten.
const char* const kNameTableLines = "\tnumDestinations = 2\n"
                                    "\tnumSources = 3\n"
                                    "\tnumLevels = 3\n"
                                    "\tdefLevelInputNumbersZero = 1\n"
                                    "\tobj KnownLevels() {\n"
                                    "\t\tobj Level(1) {\n"
                                    "\t\t\tlN = \"VIDEO\"\n"
                                    "\t\t } \n"
                                    "\t\tobj Level(2) {\n"
                                    "\t\t\tlN = \"AUDIO\"\n"
                                    "\t\t\tlLeg = \"AUD  L+R\"\n"
                                    "\t\t } \n"
                                    "\t\tobj Level(3) {\n"
                                    "\t\t } \n"
                                    "\t } \n"
                                    "\tobj KnownDestinations() {\n"
                                    "\t\tobj Dst(1) {\n"
                                    "\t\t\tdN = \"MON 1\"\n"
                                    "\t\t\tdLeg = \"MON  1\"\n"
                                    "\t\t\tobj dLev() {\n"
                                    "\t\t\t\ti1 = 5\n"
                                    "\t\t\t } \n"
                                    "\t\t } \n"
                                    "\t\tobj Dst(2) {\n"
                                    "\t\t\tdN = \"PGM\"\n"
                                    "\t\t\tobj dLev() {\n"
                                    "\t\t\t\ti2 = 300\n"
                                    "\t\t\t\ti3 = 2\n"
                                    "\t\t\t } \n"
                                    "\t\t } \n"
                                    "\t } \n"
                                    "\tobj KnownSources() {\n"
                                    "\t\tobj Src(1) {\n"
                                    "\t\t\tsN = \"CAM 'A'\"\n"
                                    "\t\t\tsLeg = \"CAM  1.2\"\n"
                                    "\t\t\tobj sLev() {\n"
                                    "\t\t\t\ti1 = 12\n"
                                    "\t\t\t } \n"
                                    "\t\t } \n"
                                    "\t\tobj Src(2) {\n"
                                    "\t\t } \n"
                                    "\t\tobj Src(3) {\n"
                                    "\t\t\tsN = \"LONGNAME\"\n"
                                    "\t\t\tsLeg = \"ABCDEFGHIJKL\"\n"
                                    "\t\t\tobj sLev() {\n"
                                    "\t\t\t } \n"
                                    "\t\t } \n"
                                    "\t } \n";

// The buffer already holds this line before anything is written, as the first expectation in
// ToskFormUnderTheGivenNode shows.
const std::string kMarker = "################# DUMMY ###################\n";

void Append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
}

// Names are padded with spaces or cut to 10 bytes, the width byte each block states, so
// "ABCDEFGHIJKL" becomes "ABCDEFGHIJ".
void AppendName(Bytes& out, const std::string& name)
{
    std::string field = name;
    field.resize(10, ' ');
    out.insert(out.end(), field.begin(), field.end());
}

// Block 0x66 with a big-endian length that counts the bytes after that field: 2 for the count 3, 1
// for the width 10 and 3 * 10 for the names gives 33, or 36 bytes in all. The missing level is ten
// blanks.
Bytes LevelBlock()
{
    Bytes b;
    Append(b, {0x66, 0x00, 33, 0x00, 0x03, 10});
    AppendName(b, "VIDEO");
    AppendName(b, "AUD  L+R");
    AppendName(b, "");
    return b;
}

// Block 0x67: count, width 10, level count 3, then for each destination a name and one big-endian
// output per level. That gives 2 + 1 + 1 + 2 * 16 = 36, or 39 bytes in all. MON 1's enabled level
// with no number and PGM's disabled level both give 0, and 300 is 0x01 0x2C.
Bytes DestinationBlock()
{
    Bytes b;
    Append(b, {0x67, 0x00, 36, 0x00, 0x02, 10, 3});
    AppendName(b, "MON  1");
    Append(b, {0x00, 0x05, 0x00, 0x00, 0x00, 0x00});
    AppendName(b, "PGM");
    Append(b, {0x00, 0x00, 0x01, 0x2C, 0x00, 0x02});
    return b;
}

// Block 0x68 has the destination block's shape with three entries: 4 + 3 * 16 = 52, or 55 bytes in
// all. The missing source and LONGNAME, which has no level enabled, give zeros.
Bytes SourceBlock()
{
    Bytes b;
    Append(b, {0x68, 0x00, 52, 0x00, 0x03, 10, 3});
    AppendName(b, "CAM  1.2");
    Append(b, {0x00, 0x0C, 0x00, 0x00, 0x00, 0x00});
    AppendName(b, "");
    Append(b, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    AppendName(b, "ABCDEFGHIJ");
    Append(b, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    return b;
}

// Block 0x69: a big-endian length (1 + 13 per entry, under 256 here), width 10, then for each
// entry a 0, the input number, the level index and the name. Three entries make 43 bytes, and X"Y
// becomes X'Y.
Bytes InputBlock(int entries)
{
    Bytes b;
    Append(b, {0x69, 0x00, 1 + 13 * entries, 10});
    const std::pair<int, std::string> all[] = {{0x0301, "LEFT"}, {0x0900, "CH1"}, {0x0902, "X'Y"}};
    for (int k = 0; k < entries; ++k) {
        Append(b, {0x00, all[k].first >> 8, all[k].first & 0xFF});
        AppendName(b, all[k].second);
    }
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// WriteTosk adds the attributes under root and only checks the buffer. The text appears once
// root.Write renders the node at indent 0, with " } " closing each object. A null root, buffer or
// document makes WriteTosk return false.
TEST_F(NameTableTest, ToskFormUnderTheGivenNode)
{
    CToskObject root;
    root.SetName("ConfigNametable()");
    CToskTextBuffer text;
    const CNameTableExport exporter(&m_doc);
    ASSERT_TRUE(exporter.WriteTosk(&root, &text));
    EXPECT_EQ(text.GetText(), kMarker) << "the buffer is only checked, not written";
    root.Write(text, 0);
    EXPECT_EQ(text.GetText(), kMarker + "obj ConfigNametable() {\n" + kNameTableLines + " } \n");

    EXPECT_FALSE(exporter.WriteTosk(nullptr, &text));
    EXPECT_FALSE(exporter.WriteTosk(&root, nullptr));
    EXPECT_FALSE(CNameTableExport(nullptr).WriteTosk(&root, &text));
}

TEST_F(NameTableTest, BinaryLayoutAndRoom)
{
    struct Case
    {
        int room;
        Bytes expected;
    };
    // The four blocks take 36 + 39 + 55 + 43 = 173 bytes, and the input block takes whole entries,
    // so 172 leaves room for two of them (30 bytes). With 74, 38 bytes remain after the level
    // block: too few for the destinations (39) or the sources (55), but enough for two inputs. 4
    // bytes give the input header alone, and 3 give nothing.
    const Case cases[] = {
        {173, Concat({LevelBlock(), DestinationBlock(), SourceBlock(), InputBlock(3)})},
        {200, Concat({LevelBlock(), DestinationBlock(), SourceBlock(), InputBlock(3)})},
        // The input block stops before an entry that would not fit.
        {172, Concat({LevelBlock(), DestinationBlock(), SourceBlock(), InputBlock(2)})},
        // One byte short for the destinations: that block is left out, the later ones are tried with the room.
        {36 + 38, Concat({LevelBlock(), InputBlock(2)})},
        {35, InputBlock(2)},
        {4, InputBlock(0)},
        {3, {}},
        {0, {}},
    };
    const CNameTableExport exporter(&m_doc);
    for (const Case& c : cases) {
        // Filled with 0xEE so that the byte after the reported length shows nothing was written
        // past it.
        Bytes block(256, 0xEE);
        const int written = exporter.WriteBinary(block.data(), c.room);
        ASSERT_EQ(written, static_cast<int>(c.expected.size())) << "room " << c.room;
        EXPECT_EQ(Bytes(block.begin(), block.begin() + written), c.expected) << "room " << c.room;
        EXPECT_EQ(block[static_cast<std::size_t>(written)], 0xEE) << "room " << c.room;
    }
    uint8_t block[8];
    // A negative room, a null buffer and a null document each write nothing and return 0.
    EXPECT_EQ(exporter.WriteBinary(block, -1), 0);
    EXPECT_EQ(exporter.WriteBinary(nullptr, 100), 0);
    EXPECT_EQ(CNameTableExport(nullptr).WriteBinary(block, 8), 0);
}

TEST(NameTableLimits, InputBlockStaysWithinItsLengthField)
{
    // 1024 inputs named on 8 levels would need 106500 bytes; the 16-bit length field cannot say so.
    CDaventorDoc doc;
    for (int i = 0; i < 8; ++i)
        doc.AddLevel();
    doc.ResetInputs();
    for (int i = 0; i < 1024; ++i) {
        CInput* input = doc.CreateInputAt(i);
        input->m_number = i + 1;
        input->m_levelNames.fill("IN");
    }
    std::vector<uint8_t> block(200000);
    const int written = CNameTableExport(&doc).WriteBinary(block.data(), static_cast<int>(block.size()));
    // Level block (86 bytes), empty destination and source blocks (7 each), then the input block.
    const int inputStart = 86 + 7 + 7;
    ASSERT_EQ(block[inputStart], 0x69);
    const int inputLength = written - inputStart;
    // The 16-bit length counts the bytes after the id and after itself, hence + 3.
    EXPECT_EQ((block[inputStart + 1] << 8 | block[inputStart + 2]) + 3, inputLength);
    // The largest whole count of 13-byte entries whose length field fits 16 bits: (0xFFFF + 3 - 4)
    // / 13 = 5041 entries, 4 + 65533 = 65537 bytes, and a length field of 0xFFFE.
    EXPECT_EQ(inputLength, 4 + 13 * ((0xFFFF + 3 - 4) / 13));
}

// Panel settings writers as the E-series panels provide them, here a stand-in that adds one attribute.
class ToskFilesTest : public NameTableTest
{
protected:
    // Each writer adds an attribute and returns m_writerWorks, so a test can make the panel file
    // fail at the writer; the key panel writer also adds m_bulk when it is set, to grow the
    // payload.
    void SetUp() override
    {
        NameTableTest::SetUp();
        m_writers.writeLcdConfig = [this](CPanel&, CToskObject& root) {
            root.AddTextAttribute("panel", "lcd");
            return m_writerWorks;
        };
        m_writers.writeKeyPanelConfig = [this](CPanel&, CToskObject& root, int knownDisplays) {
            root.AddIntAttribute("knownDisplays", knownDisplays);
            if (!m_bulk.empty()) root.AddTextAttribute("bulk", m_bulk);
            return m_writerWorks;
        };
        // Address 0x2A names the file Panel2A.bin, and the IP address appears as bytes 6 to 9 of
        // its header.
        m_panel.address = 0x2A;
        m_panel.frameUse = 30;
        m_panel.typeCode = 30;
        m_panel.ipAddress = "10.1.2.3";
        m_panel.useEthernet = 1;
    }

    // Decompresses into 1 MiB; a result of 0 or less fails the test and yields an empty string
    // instead of a resize to a negative size.
    static std::string Expand(const Bytes& payload)
    {
        ECompressor compressor;
        std::string text(1 << 20, '\0');
        const int n = compressor.Decompress(reinterpret_cast<uint8_t*>(text.data()), static_cast<int>(text.size()),
                                            payload.data(), static_cast<int>(payload.size()));
        EXPECT_GT(n, 0);
        text.resize(static_cast<std::size_t>(std::max(n, 0)));
        return text;
    }

    PanelToskWriters m_writers;
    CPanel m_panel;
    bool m_writerWorks = true;
    std::string m_bulk;
    daventor_test::TempDir m_folder;
};

TEST_F(ToskFilesTest, PanelFileHeaderAndPayload)
{
    ASSERT_TRUE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
    const std::string raw = m_folder.Read("Panel2A.bin");
    const Bytes file(raw.begin(), raw.end());
    ASSERT_GT(file.size(), 16u);
    const uint32_t total = static_cast<uint32_t>(file.size());
    const uint32_t payload = total - 16;
    // The header is 30 and 30, the big-endian file size, the IP address, the flag byte 0x0F, a 0,
    // then the big-endian payload size, which is the file size less these 16 bytes.
    const Bytes header{30,
                       30,
                       static_cast<uint8_t>(total >> 24),
                       static_cast<uint8_t>(total >> 16),
                       static_cast<uint8_t>(total >> 8),
                       static_cast<uint8_t>(total),
                       10,
                       1,
                       2,
                       3,
                       0x0F,
                       0,
                       static_cast<uint8_t>(payload >> 24),
                       static_cast<uint8_t>(payload >> 16),
                       static_cast<uint8_t>(payload >> 8),
                       static_cast<uint8_t>(payload)};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), header);
    // Type 30 yields the key panel writer's knownDisplays = 0; the LCD writer's panel attribute
    // does not appear.
    EXPECT_EQ(Expand(Bytes(file.begin() + 16, file.end())), kMarker + "obj Configsettings() {\n\tfromDaventor = \"" +
                                                                GetProgramFileVersion() +
                                                                "\"\n\tknownDisplays = 0\n } \n");

    // Without the network flag byte 10 is 14; key panels with displays list them.
    m_panel.useEthernet = 0;
    m_panel.typeCode = 33;
    m_panel.address = 5;
    ASSERT_TRUE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
    // Address 5 is written as two hex digits, giving Panel05.bin.
    const std::string second = m_folder.Read("Panel05.bin");
    EXPECT_EQ(static_cast<uint8_t>(second[10]), 0x0E);
    EXPECT_EQ(Expand(Bytes(second.begin() + 16, second.end())),
              kMarker + "obj Configsettings() {\n\tfromDaventor = \"" + GetProgramFileVersion() +
                  "\"\n\tknownDisplays = 1\n } \n");
}

TEST_F(ToskFilesTest, PanelsWithoutAFileWriteNothing)
{
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("TOSK output not supported for panel yet.");
        // Types 27 and 37 have no panel file; each is reported once and returns false.
        m_panel.typeCode = 27;
        EXPECT_FALSE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
        prompts.Expect("TOSK output not supported for panel yet.");
        m_panel.typeCode = 37;
        EXPECT_FALSE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
    }
    // A writer that fails, and a payload too large for the controller, are refused without a word.
    daventor_test::ScriptedPrompter silent;
    m_panel.typeCode = 24;
    m_writerWorks = false;
    EXPECT_FALSE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
    m_writerWorks = true;
    m_panel.typeCode = 30;
    // Seed 3 keeps the bulk text the same on every run.
    std::mt19937 random(3);
    for (int i = 0; i < 150000; ++i)
        m_bulk.push_back(static_cast<char>(' ' + random() % 94));
    EXPECT_FALSE(WritePanelBinFile(m_folder.Path(), m_panel, m_writers));
    // No refused panel leaves a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(ToskFilesTest, NameTableFileExpandsToTheNameTable)
{
    ASSERT_TRUE(WriteNameTableBinFile(m_folder.Path(), m_doc));
    const std::string raw = m_folder.Read("ntable.bin");
    ASSERT_GT(raw.size(), 4u);
    const Bytes file(raw.begin(), raw.end());
    // The first four bytes give the compressed payload size, big-endian, and the file is exactly
    // that size plus 4.
    const uint32_t payload = (uint32_t{file[0]} << 24) | (uint32_t{file[1]} << 16) | (uint32_t{file[2]} << 8) | file[3];
    EXPECT_EQ(payload + 4, file.size());
    EXPECT_EQ(Expand(Bytes(file.begin() + 4, file.end())), kMarker + "obj Configsettings() {\n\tfromDaventor = \"" +
                                                               GetProgramFileVersion() + "\"\n" + kNameTableLines +
                                                               " } \n");

    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(WriteNameTableBinFile(m_folder.Path() / "missing", m_doc));
}

} // namespace

namespace {

// A cancelled chooser writes nothing and prompts nothing. The chosen file is then compared whole
// with the stored golden, and an unopenable path gives one prompt.
TEST_F(NameTableTest, NamesExportGoldenAndFailures)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedFileChooser files;
    daventor_test::ScriptedPrompter prompts;
    files.ExpectCancel();
    ExportNamesToTosk(m_doc); // cancelled: nothing written, nothing said

    const std::filesystem::path path = sandbox.Dir().Path() / "names.tosk";
    files.ExpectFile(path);
    ExportNamesToTosk(m_doc);
    EXPECT_EQ(files.Requests().back().defaultExtension, "tosk");
    EXPECT_EQ(files.Requests().back().filter, "TOSK Nametable (*.tosk)|*.tosk||");
    EXPECT_EQ(files.Requests().back().initialName, "Nametable");
    EXPECT_EQ(files.Requests().back().initialFolder, sandbox.Home().string()); // never the root
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::filesystem::path golden =
        std::filesystem::path(DAVENTOR_TEST_DATA) / "compile" / "names_tosk" / "Nametable.tosk";
    // With DAVENTOR_UPDATE_GOLDEN set, the golden is rewritten from this export before the
    // comparison, which then matches by construction.
    if (std::getenv("DAVENTOR_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << text.str();
    }
    std::ifstream expected(golden, std::ios::binary);
    std::stringstream expectedText;
    expectedText << expected.rdbuf();
    EXPECT_EQ(text.str(), expectedText.str());

    // The sandbox folder has no "missing" subfolder, so opening the export file fails.
    files.ExpectFile(sandbox.Dir().Path() / "missing" / "names.tosk");
    prompts.Expect("Failed to open export file");
    ExportNamesToTosk(m_doc);
}

} // namespace
