/*
 * Tests the file export and import buttons that InstallPanelFileWindows adds to PanelListDialog. A
 * panel is written to a temporary file and read back as a second record. The fixture writes the
 * catalogue profile, adds levels and names, and installs the hooks. Its destructor clears the
 * global file actions and services again. ScriptedFileChooser answers both file prompts with the
 * same path.
 */
#include "panels/ui/PanelFileWindows.h"

#include "../PanelsTestSupport.h"
#include "panels/PanelFiles.h"
#include "panels/ui/PanelWindows.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace panels;
using namespace panels_test;

namespace {

struct PanelFileWindowsTest : ::testing::Test
{
    PanelFileWindowsTest()
    {
        sandbox.WriteProfile(kCatalogue);
        AddLevels(doc, 0x0F);
        AddNames(doc, 4, 4);
        InstallPanelFileWindows();
    }
    // Resets the global hooks so later tests do not run with this test's file windows installed.
    ~PanelFileWindowsTest() override
    {
        GetPanelFileActions() = {};
        GetPanelFileServices() = {};
    }

    // Same lookup as a typed find: a missing button fails the test but still returns null.
    QPushButton* Button(QWidget& root, const char* name)
    {
        auto* button = root.findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::TempDir dir;
    CDaventorDoc doc;
};

TEST_F(PanelFileWindowsTest, ExportedPanelComesBackThroughTheImportButton)
{
    CPanel* panel = AddPanel(doc, "JastelE", 0x20, "Desk");
    panel->typeCode = 34;
    panel->frameUse = 40;
    panel->description = "Studio";
    panel->keyValue[3] = 7;
    // Serialises the record before the dialog touches it, as the reference for the round trip.
    const std::string stored = WritePanelFileBytes(doc, *panel);
    PanelListDialog dialog(doc, nullptr);
    for (const char* name : {"exportButton", "importButton", "ftpExportButton"})
        EXPECT_TRUE(Button(dialog, name)->isEnabled()) << name;

    auto* list = dialog.findChild<QListWidget*>("panelList");
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    daventor_test::ScriptedFileChooser files;
    // Two queued answers: the first for the export save prompt, the second for the import open
    // prompt.
    files.ExpectFile(dir.File("desk.pan")).ExpectFile(dir.File("desk.pan"));
    Button(dialog, "exportButton")->click();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the wait cursor is gone again
    Button(dialog, "importButton")->click();

    ASSERT_EQ(doc.Panels().size(), 2u);
    EXPECT_EQ(list->count(), 2);
    CPanel& imported = *doc.Panels().back();
    EXPECT_EQ(imported.name, "Desk");
    // The original still holds 0x20, so the import lands at 16. The address is set to 0x20 only
    // for the byte comparison, then restored.
    EXPECT_EQ(imported.address, 16);
    imported.address = 0x20;
    EXPECT_EQ(WritePanelFileBytes(doc, imported), stored);
    imported.address = 16;
    EXPECT_EQ(list->currentRow(), 0); // the new line, at address 16, is selected
}

} // namespace
