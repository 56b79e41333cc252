/*
 * Tests for panel export and import files and for the E-series export forms (text, compressed and
 * binary). A panel file starts with a two-byte little-endian version word followed by the record
 * in the layout of that version. WritePanelFileBytes gives the same bytes without any dialog, and
 * the tests use it as the baseline for every round trip. The fixture gives the document levels and
 * names. Its lists use callbacks that always cancel and are initialised before use. Scripted file
 * choosers and prompters answer the dialogs and check the expected messages in order.
 */
#include "panels/PanelFiles.h"

#include "PanelsTestSupport.h"
#include "compile/image/ImageBlocks.h"
#include "compile/tosk/NameTableExport.h"
#include "panels/PanelDlg.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "util/tosk/ToskObject.h"

#include "framework/Profile.h"
#include "framework/Text.h"
#include "framework/Version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

using namespace panels;
using namespace panels_test;

namespace {

// A failed read is reported as a test failure, but the function still returns whatever was read,
// which may be nothing.
std::string ReadFile(const std::filesystem::path& path)
{
    std::string bytes;
    EXPECT_TRUE(fw::ReadBinaryFile(path, bytes)) << path;
    return bytes;
}

// The temporary stream is flushed and closed at the end of the statement; write errors are not
// checked.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A panel with something in every area the file carries.
void FillPanel(CPanel& panel, int typeCode, const std::string& model, const std::string& name)
{
    // Sets every area the file carries to non-default values, so that a field lost in the file
    // shows up as a byte difference.
    panel.typeCode = typeCode;
    panel.frameUse = 40;
    panel.model = model;
    panel.name = name;
    panel.description = "Studio " + model;
    panel.keyCount = 24;
    for (int k = 0; k < 24; ++k) {
        const auto i = static_cast<size_t>(k);
        // Key types cycle through 1, 2 and 3 across the 24 keys.
        panel.keyType[i] = 1 + k % 3;
        panel.keyValue[i] = k;
        panel.keyText[i] = "K" + std::to_string(k);
        panel.keyLegend[i] = "L" + std::to_string(k);
    }
    panel.subpanelLevels = {3, 1, 2, 0, 0, 0, 0, 1};
    panel.subpanelDestination = {1, 2, 3, 0, 0, 0, 0, 4};
    panel.joystickDestination = 2;
    panel.destinationScrollMax = 5;
    panel.sourceScrollMax = 5;
    panel.menuNames[0] = "Main";
    panel.lcdColours[3] = 7;
    panel.optionLines = {"Option=1"};
}

struct PanelFilesTest : ::testing::Test
{
    // Levels mask 0x0F and 8 by 8 names give the default document enough room for everything
    // FillPanel sets.
    PanelFilesTest()
    {
        sandbox.WriteProfile(kCatalogue);
        AddLevels(doc, 0x0F);
        AddNames(doc, 8, 8);
    }

    // Both callbacks cancel, so these lists cannot add panels themselves. OnInitDialog fills Items
    // before the list is returned.
    CPanelDlg MakeList(CDaventorDoc& d)
    {
        CPanelDlg list(
            d, [](CNewPanel&) { return false; }, [](CPanelSheet&) { return false; });
        list.OnInitDialog();
        return list;
    }

    // Exports the panel through the list's command to the named file.
    std::filesystem::path Export(CDaventorDoc& d, const CPanel* panel, const std::string& file)
    {
        // The selection is found by pointer identity. If the panel is not listed, the selection
        // keeps the list's initial value.
        CPanelDlg list = MakeList(d);
        for (size_t i = 0; i < list.Items().size(); ++i)
            if (list.Items()[i] == panel) list.selection = static_cast<int>(i);
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(dir.File(file));
        // The scripted chooser answers the save dialog with the requested path.
        OnExportPanel(list);
        return dir.File(file);
    }

    std::string Stored(const CDaventorDoc& d, const CPanel& panel) { return WritePanelFileBytes(d, panel); }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    CDaventorDoc doc;
};

// One panel type per E-series class; each must come back byte-identical after export and import.
TEST_F(PanelFilesTest, ExportThenImportGivesTheSamePanelForEveryClass)
{
    struct Case
    {
        int typeCode;
        const char* model;
    } cases[] = {{34, "JastelE"}, {28, "IvrelE"}, {29, "DorrinE"}, {24, "LcdE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CDaventorDoc source;
        AddLevels(source, 0x0F);
        AddNames(source, 8, 8);
        CPanel* panel = AddPanel(source, c.model, 0x30, "Desk 1");
        FillPanel(*panel, c.typeCode, c.model, "Desk 1");
        const std::string before = Stored(source, *panel);
        const auto path = Export(source, panel, std::string(c.model) + ".pan");
        // The export must not change the panel record it was given.
        EXPECT_EQ(Stored(source, *panel), before) << "export changed the record";

        const std::string bytes = ReadFile(path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), std::string("\x35\x00", 2)); // the document's version, 53

        CDaventorDoc target;
        AddLevels(target, 0x0F);
        AddNames(target, 8, 8);
        // The target already has a panel at 16, so the imported panel must take the next free
        // address.
        AddPanel(target, "Other", 16);
        CPanelDlg list = MakeList(target);
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(path);
        OnImportPanel(list);
        ASSERT_EQ(target.Panels().size(), 2u);
        CPanel& imported = *target.Panels().back();
        EXPECT_EQ(imported.address, 17); // the first free address from 16 up
        EXPECT_TRUE(target.IsModified());
        // After import, the list selects the imported panel.
        EXPECT_EQ(list.Items()[static_cast<size_t>(list.selection)], &imported);
        // Only the address is expected to differ, so it is copied back before the comparison.
        imported.address = panel->address;
        EXPECT_EQ(Stored(target, imported), before);
    }
}

TEST_F(PanelFilesTest, RefusedFilesChangeNothing)
{
    CPanel* panel = AddPanel(doc, "JastelE", 0x30, "Desk");
    FillPanel(*panel, 34, "JastelE", "Desk");
    const std::string good = WritePanelFileBytes(doc, *panel);
    // Builds a copy of a good file whose first two bytes hold the given version, low byte first.
    auto withVersion = [&good](int version) {
        std::string bytes = good;
        bytes[0] = static_cast<char>(version & 0xFF);
        bytes[1] = static_cast<char>(version >> 8);
        return bytes;
    };
    CPanel classic;
    FillPanel(classic, 27, "Unknown", "Odd"); // a classic type without an E-series equivalent

    struct Case
    {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"newer version", withVersion(54), "Version 54 of export file is not supported by this\nversion of Daventor"},
        {"version zero", withVersion(0), "Version 0 of export file is not supported by this\nversion of Daventor"},
        {"cut short", good.substr(0, good.size() / 2), "Failed to open document."},
        {"no version word", good.substr(0, 1), "Failed to open document."},
        {"classic without equivalent", WritePanelFileBytes(doc, classic),
         "Cannot import panel type with automatic conversion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each time so that any modification by a refused import would be detected.
        doc.SetModifiedFlag(false);
        const auto path = dir.File(std::string(c.name) + ".pan");
        WriteFile(path, c.bytes);
        CPanelDlg list = MakeList(doc);
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(path);
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(c.message);
        OnImportPanel(list);
        EXPECT_EQ(doc.Panels().size(), 1u);
        EXPECT_EQ(list.PanelCount(), 1);
        EXPECT_FALSE(doc.IsModified());
    }

    // A file that is not there, and a full list.
    CPanelDlg list = MakeList(doc);
    {
        daventor_test::ScriptedFileChooser files;
        files.ExpectFile(dir.File("missing.pan"));
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Failed to open document.");
        OnImportPanel(list);
    }
    {
        // The count is forced to the limit, and the import is refused before any file dialog; no
        // file is queued.
        list.panelCount = list.GetPanelLimit();
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Maximum number of panels defined");
        OnImportPanel(list); // no file dialog
    }
    EXPECT_EQ(doc.Panels().size(), 1u);
}

// The record layout is chosen by the version word in the file, not by the version of the document
// being imported into.
TEST_F(PanelFilesTest, VersionOfTheFileGovernsTheRecordLayout)
{
    // Written by a program at version 28, when an IvrelE panel was still stored in the classic layout; read into
    // a document of version 53, whose own layout would misread it.
    CDaventorDoc old;
    old.SetKlwVersion(28);
    AddLevels(old, 0x0F);
    AddNames(old, 8, 8);
    CPanel* panel = AddPanel(old, "IvrelE", 0x30, "Desk");
    FillPanel(*panel, 28, "IvrelE", "Desk");
    const std::string bytes = WritePanelFileBytes(old, *panel);
    // The version word is the old document's 28, stored low byte first.
    ASSERT_EQ(bytes.substr(0, 2), std::string("\x1c\x00", 2));
    WriteFile(dir.File("old.pan"), bytes);

    CPanelDlg list = MakeList(doc);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("old.pan"));
    OnImportPanel(list);
    ASSERT_EQ(doc.Panels().size(), 1u);
    CPanel& imported = *doc.Panels().back();
    EXPECT_EQ(imported.name, "Desk");
    EXPECT_EQ(imported.keyText[5], "K5");
    imported.address = panel->address;
    // Writing the imported record with the old document's version reproduces the original file
    // exactly.
    EXPECT_EQ(WritePanelFileBytes(old, imported), bytes);
}

TEST_F(PanelFilesTest, ClassicPanelArrivesConvertedWithoutAQuestion)
{
    // A classic type 3 panel; its file is imported into the same document, which still holds the
    // original at 0x20.
    CPanel* classic = AddPanel(doc, "Jastel", 0x20, "Old Desk");
    FillPanel(*classic, 3, "Jastel", "Old Desk");
    const std::string bytes = WritePanelFileBytes(doc, *classic);
    WriteFile(dir.File("old.pan"), bytes);
    // The converter turns the classic record into an E-series one; import uses its result without
    // prompting.
    const PanelConverter convert = [](const CPanel& from, CPanel& to, const CDaventorDoc*) {
        to.CopyFrom(from);
        to.typeCode = 34;
        to.model = "JastelE";
        return true;
    };
    CPanelDlg list = MakeList(doc);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("old.pan"));
    daventor_test::ScriptedPrompter prompts; // no question expected
    OnImportPanel(list, convert);
    ASSERT_EQ(doc.Panels().size(), 2u);
    const CPanel& imported = *doc.Panels().back();
    EXPECT_EQ(imported.typeCode, 34);
    EXPECT_EQ(imported.name, "Old Desk");
    // 16 is free because the original sits at 0x20.
    EXPECT_EQ(imported.address, 16);

    // A converter that fails leaves no record.
    files.ExpectFile(dir.File("old.pan"));
    prompts.Expect("Cannot import panel type with automatic conversion");
    // When the converter returns false, import warns and adds no record.
    OnImportPanel(list, [](const CPanel&, CPanel&, const CDaventorDoc*) { return false; });
    EXPECT_EQ(doc.Panels().size(), 2u);
}

// FitPanelToDocument cuts a panel's level masks and name indices down to what a smaller document
// has.
TEST_F(PanelFilesTest, ImportFitsThePanelToTheDocument)
{
    CDaventorDoc small;
    // AddNames(small, 3, 4): the results below show sources 0 to 2 and destinations 0 to 3 as
    // valid.
    AddLevels(small, 0x05); // levels 1 and 3 in use
    AddNames(small, 3, 4);
    CPanel panel;
    FillPanel(panel, 34, "JastelE", "Desk");
    panel.joystickLevels = 0xFF;
    panel.subpanelLevels = {0xFF, 0x02, 0, 0, 0, 0, 0, 0};
    panel.previewLevels = {0x07, 0, 0, 0, 0, 0, 0, 0};
    panel.joystickDestination = 4;
    panel.subpanelDestination = {3, 4, 9, 0, 0, 0, 0, 0};
    panel.previewDestination = {5, 2, 0, 0, 0, 0, 0, 0};
    panel.previewBus = 4;
    panel.destinationScrollMin = 6;
    panel.destinationScrollMax = 7;
    panel.joystickSources = {2, 3, 7, 0, 0, 0, 0, 0};
    panel.sourceScrollMin = 3;
    panel.sourceScrollMax = 9;
    // The joysticks: within what their page offers (modes 0 to 2, -1 for none), else 0; levels in use only.
    panel.jsMode = {2, 3, -1, 0, 0, 0, 0, 0};
    // Extreme int values are reset to 0 like any other out-of-range source or destination, while
    // -1 is kept.
    panel.jsSrc = {2147483647, 2, -1, -2, 3, 0, 0, 0};
    panel.jsDest = {3, 4, -1, -2147483647 - 1, 0, 0, 0, 0};
    panel.jsLevel = {0xFF, 0x04, 0, 0, 0, 0, 0, 0};
    // Level masks are ANDed with 0x05: 0xFF and 0x07 become 0x05, 0x02 becomes 0, and 0x04 stays.
    FitPanelToDocument(small, panel);
    EXPECT_EQ(panel.jsMode, (std::array<int, 8>{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel.jsSrc, (std::array<int, 8>{0, 2, -1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel.jsDest, (std::array<int, 8>{3, 0, -1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel.jsLevel, (std::array<int, 8>{0x05, 0x04, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel.joystickLevels, 0x05);
    EXPECT_EQ(panel.subpanelLevels[0], 0x05);
    EXPECT_EQ(panel.subpanelLevels[1], 0);
    EXPECT_EQ(panel.previewLevels[0], 0x05);
    // Destination 4 is out of range and becomes 0; 3 and 2 are kept, while 4, 9 and 5 become 0.
    EXPECT_EQ(panel.joystickDestination, 0);
    EXPECT_EQ(panel.subpanelDestination[0], 3);
    EXPECT_EQ(panel.subpanelDestination[1], 0);
    EXPECT_EQ(panel.subpanelDestination[2], 0);
    EXPECT_EQ(panel.previewDestination[0], 0);
    EXPECT_EQ(panel.previewDestination[1], 2);
    EXPECT_EQ(panel.previewBus, 0);
    // Scroll ranges work differently: a minimum that is out of range becomes 0, but the maximum is
    // clamped to the last valid index (7 to 3 for destinations, 9 to 2 for sources).
    EXPECT_EQ(panel.destinationScrollMin, 0);
    EXPECT_EQ(panel.destinationScrollMax, 3);
    EXPECT_EQ((std::array<int, 3>{panel.joystickSources[0], panel.joystickSources[1], panel.joystickSources[2]}),
              (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(panel.sourceScrollMin, 0);
    EXPECT_EQ(panel.sourceScrollMax, 2);
    EXPECT_EQ(panel.keyValue[23], 23); // keys are not fitted

    // A document with no names clamps both scroll maximums to 0.
    CDaventorDoc empty;
    FitPanelToDocument(empty, panel);
    EXPECT_EQ(panel.destinationScrollMax, 0);
    EXPECT_EQ(panel.sourceScrollMax, 0);
}

TEST_F(PanelFilesTest, FileNamesAndTheRememberedFolder)
{
    const std::pair<std::string, std::string> names[] = {
        {"Stu dio/A#B", "Stu-dio-"}, {"#", "-"}, {"a%b;c\\d", "a-b-c-d"}, {"Desk", "Desk"}, {"", ""}};
    for (const auto& [name, expected] : names)
        EXPECT_EQ(PanelFileName(name), expected) << name;

    CPanel* panel = AddPanel(doc, "JastelE", 0x30, "Stu dio/A#B");
    FillPanel(*panel, 34, "JastelE", "Stu dio/A#B");
    CPanelDlg list = MakeList(doc);
    list.selection = 0;
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("one.pan"));
    OnExportPanel(list);
    const fw::FileRequest first = files.Requests()[0];
    EXPECT_TRUE(first.save);
    EXPECT_TRUE(first.overwritePrompt);
    EXPECT_EQ(first.initialName, "Stu-dio-");
    EXPECT_EQ(first.defaultExtension, "pan");
    EXPECT_EQ(first.filter, "Panel Files (*.pan)|*.pan||");
    // With no folder stored yet, the dialog starts in the sandbox home, and the chosen file's
    // folder is then stored under "File Paths".
    EXPECT_EQ(first.initialFolder, sandbox.Home().string());
    fw::Profile& profile = fw::Profile::Default();
    EXPECT_EQ(profile.GetString("File Paths", "Exported File", "?"), dir.Path().string());

    // A stored folder is where the next dialog starts, and it is never replaced.
    std::filesystem::create_directory(dir.File("sub"));
    files.ExpectFile(dir.File("sub") / "two.pan");
    // The second export picks a subfolder, yet the dialog started from, and the profile still
    // holds, the first stored folder.
    OnExportPanel(list);
    EXPECT_EQ(files.Requests()[1].initialFolder, dir.Path().string());
    EXPECT_EQ(profile.GetString("File Paths", "Exported File", "?"), dir.Path().string());

    // Without a selection nothing is asked.
    list.selection = -1;
    // With no selection, export returns without opening a file dialog.
    OnExportPanel(list);
    EXPECT_EQ(files.Requests().size(), 2u);
}

TEST_F(PanelFilesTest, ExportToAFolderThatCannotTakeTheFileSaysSo)
{
    CPanel* panel = AddPanel(doc, "JastelE", 0x30, "Desk");
    FillPanel(*panel, 34, "JastelE", "Desk");
    CPanelDlg list = MakeList(doc);
    list.selection = 0;
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("no-such-folder") / "desk.pan");
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Failed to open export file");
    OnExportPanel(list);
    // A failed export does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
}

// --- E-series panel files ---------------------------------------------------------------------------------------

struct EPanelFileTest : PanelFilesTest
{
    EPanelFileTest()
    {
        // The key panel writer adds a Panel object and, when asked, a KnownDisplays object. It
        // also changes lcdColours[0]; the tests check that the stored record is still unchanged
        // after export.
        tosk.writeKeyPanelConfig = [](CPanel& panel, CToskObject& root, int withDisplays) {
            CToskObject* node = root.AddObject("Panel");
            node->AddIntAttribute("type", panel.typeCode);
            if (withDisplays) node->AddObject("KnownDisplays");
            panel.lcdColours[0] = 204; // writers may adjust the record they are given
            return true;
        };
        // The LCD writer only adds an LcdPanel object.
        tosk.writeLcdConfig = [](CPanel&, CToskObject& root) {
            root.AddObject("LcdPanel");
            return true;
        };
    }

    // Exports the selected panel with the stand-in writers and image builder.
    void ExportEPanelFile(CPanelDlg& list) { OnExportEPanelFile(list, tosk, buildImage); }

    // Writers for the text forms, set up in the constructor.
    PanelToskWriters tosk;
    PanelImageBuilder buildImage; // none: no image can be made

    // Adds a panel of the given type at 0x30 and selects index 0. This assumes the document holds
    // no other listed panel, which is why callers remove all panels before a second call.
    CPanelDlg ListWith(int typeCode)
    {
        CPanel* panel = AddPanel(doc, "Model", 0x30, "Desk 2");
        FillPanel(*panel, typeCode, "Model", "Desk 2");
        CPanelDlg list = MakeList(doc);
        list.selection = 0;
        return list;
    }
};

// The extension chooses the form, without regard to case: TOSK writes text and CTSK writes the
// compressed form. The two queued answers serve the two exports in order.
TEST_F(EPanelFileTest, ToskFormsFollowTheExtensionWithoutRegardToCase)
{
    CPanelDlg list = ListWith(29);
    const std::string before = Stored(doc, *list.Items()[0]);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("desk.TOSK")).ExpectFile(dir.File("desk.CTSK"));
    ExportEPanelFile(list);
    const fw::FileRequest request = files.Requests()[0];
    // The offered default is the binary form, and the initial name is the panel name after
    // PanelFileName.
    EXPECT_EQ(request.defaultExtension, "bin");
    EXPECT_EQ(request.initialName, "Desk-2");
    EXPECT_EQ(request.filter,
              "Panel Files (*.bin)|*.bin|Compressed TOSK (*.ctsk)|*.ctsk|Uncompressed TOSK (*.tosk)|*.tosk||");
    const std::string text = ReadFile(dir.File("desk.TOSK"));
    EXPECT_NE(text.find("Configsettings()"), std::string::npos);
    EXPECT_NE(text.find("fromDaventor = \"" + GetProgramFileVersion() + "\""), std::string::npos);
    EXPECT_NE(text.find("Panel()"), std::string::npos);
    // Type 29 is written without display windows, so its KnownDisplays object is absent.
    EXPECT_EQ(text.find("KnownDisplays"), std::string::npos); // 29 has no display windows
    EXPECT_NE(text.find("KnownDestinations"), std::string::npos);
    // The text form uses CRLF line ends.
    EXPECT_NE(text.find("\r\n"), std::string::npos);

    ExportEPanelFile(list);
    const std::string compressed = ReadFile(dir.File("desk.CTSK"));
    ASSERT_GT(compressed.size(), 4u);
    // The compressed file begins with four zero bytes.
    EXPECT_EQ(compressed.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(Stored(doc, *list.Items()[0]), before) << "export changed the record";
}

TEST_F(EPanelFileTest, KeyPanelWithDisplaysAndLcdPanel)
{
    // Type 28 is written by the key panel writer with displays; type 24 goes through the LCD
    // writer.
    for (int type : {28, 24}) {
        SCOPED_TRACE(type);
        doc.RemoveAllPanels();
        CPanelDlg list = ListWith(type);
        daventor_test::ScriptedFileChooser files;
        const auto path = dir.File("p" + std::to_string(type) + ".tosk");
        files.ExpectFile(path);
        ExportEPanelFile(list);
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.find("KnownDisplays") != std::string::npos, type == 28);
        EXPECT_EQ(text.find("LcdPanel") != std::string::npos, type == 24);
    }
}

TEST_F(EPanelFileTest, BinaryFileIsTheImageWithoutItsHeaderThenTheNameTable)
{
    // The builder writes bytes 0 to 39 at the current position, or returns -1 when fewer than 40
    // bytes are left. It also changes lcdColours[1], which must not reach the stored record.
    buildImage = [](CPanel& panel, uint8_t* buffer, int capacity, int& position) {
        if (capacity - position < 40) return -1;
        for (int i = 0; i < 40; ++i)
            buffer[position + i] = static_cast<uint8_t>(i);
        position += 40;
        panel.lcdColours[1] = 204;
        return 40;
    };
    CPanelDlg list = ListWith(34);
    const std::string before = Stored(doc, *list.Items()[0]);
    daventor_test::ScriptedFileChooser files;
    files.ExpectFile(dir.File("desk")); // no extension: the binary form
    ExportEPanelFile(list);
    const std::string bytes = ReadFile(dir.File("desk"));
    // The name table is written separately into its own buffer, to give the bytes expected at the
    // end of the file.
    std::vector<uint8_t> names(131072);
    const int nameBytes = CNameTableExport(&doc).WriteBinary(names.data(), static_cast<int>(names.size()));
    ASSERT_GT(nameBytes, 0);
    // The file drops the image's first 12 bytes: 40 - 12 = 28 image bytes, then the name table at
    // offset 28.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(40 - 12 + nameBytes));
    // The first byte in the file is the image's byte 12, which the builder set to 12.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 12);
    EXPECT_EQ(std::memcmp(bytes.data() + 28, names.data(), static_cast<size_t>(nameBytes)), 0);
    EXPECT_EQ(Stored(doc, *list.Items()[0]), before) << "export changed the record";
}

TEST_F(EPanelFileTest, RefusalsAndFailures)
{
    {
        // A classic type is refused before any file dialog; no file is queued.
        CPanelDlg list = ListWith(3); // classic: refused before the dialog
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("This type of panel does not support binary config export!");
        ExportEPanelFile(list);
    }
    doc.RemoveAllPanels();
    CPanelDlg list = ListWith(34);
    daventor_test::ScriptedFileChooser files;
    daventor_test::ScriptedPrompter prompts;
    // No image builder: nothing written.
    files.ExpectFile(dir.File("a.bin"));
    prompts.Expect("Error creating export data");
    ExportEPanelFile(list);
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.bin")));
    // A file that cannot be created.
    files.ExpectFile(dir.File("missing") / "a.tosk");
    prompts.Expect("Failed to open export file");
    ExportEPanelFile(list);
    // Cancel writes nothing and says nothing.
    files.ExpectCancel();
    ExportEPanelFile(list);
}

} // namespace
