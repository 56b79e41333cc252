// Every E-series model's sheet carries its key page, which edits the panel through the sheet's life.

#include "panels/EKeyDefinitionPage.h"

#include "PanelsTestSupport.h"
#include "panels/PanelSheet.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace epanels;
using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

TEST(EKeyDefinitionPage, EveryEModelsSheetOpensItsKeyPageAndSavesIt)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    AddLevels(doc, 0xFF);
    AddNames(doc, 4, 4);
    const std::pair<const char*, const char*> models[] = {
        {"TamselE", "CEPanelLcd"},     {"Garrik", "CEPanelLcd"},      {"HollinE", "CEPanelLcd"},
        {"FennowE", "CEPanelLcd"},     {"IvrelE", "CIvrelE"},         {"DorrinE", "CBrenikFamilyE"},
        {"KemrowE", "CBrenikFamilyE"}, {"OlbrinE", "CBrenikFamilyE"}, {"MorvelE", "CMorvelE"},
        {"TevrinE", "CTevrinE"},       {"JastelE", "CJastelE"},       {"NestraE", "CNestraE"}};
    int address = 0x10;
    for (auto [model, pageClass] : models) {
        CPanel* panel = AddPanel(doc, model, address++);
        panel->typeCode = EKeyPageTypeOfModel(model);
        CPanelSheet maker(&doc, model, panel->address, false);
        ASSERT_TRUE(maker.Build(*panel, false, model)) << model;
        ASSERT_GT(panel->keyCount, 0) << model; // the new panel's defaults

        // The panel's address is handed back to the document for the whole edit and claimed again
        // once the sheet has closed, whatever the edit returned.
        doc.ReleaseDeviceAddress(panel->address);
        // The callback returns the key page's OnKillActive result. The test then expects the sheet
        // to end with kEndOk and the edited name and key type to reach the panel.
        const int end = EditPanelWithSheet(*panel, &doc, [&](CPanelSheet& sheet) {
            auto* keys = dynamic_cast<CEKeyDefinitionPage*>(sheet.Page(PageKind::Key));
            EXPECT_NE(keys, nullptr) << model;
            if (!keys) return false;
            keys->Open();
            EXPECT_STREQ(keys->Page().PageClass().className, pageClass);
            // Pressing 'K' on key 0 is expected to leave key 0 with type 1, which is checked after
            // the sheet closes.
            keys->Page().OnKeyPressed(0, 'K');
            keys->Page().name = "EDITED";
            return keys->OnKillActive();
        });
        doc.ClaimDeviceAddress(panel->address);
        EXPECT_EQ(end, CPanelSheet::kEndOk) << model;
        EXPECT_EQ(panel->name, "EDITED") << model;
        EXPECT_EQ(panel->keyType[0], 1) << model;
    }
    // The lookup returns 0 for Tamsel, unlike TamselE.
    EXPECT_EQ(EKeyPageTypeOfModel("Tamsel"), 0);
}

} // namespace
