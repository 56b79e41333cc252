#include "panels/ui/ClassicKeyPageWidget.h"

#include "../PanelsTestSupport.h"
#include "panels/PanelSheet.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace panels;
using namespace panels_test;

namespace {

// Each model of these families opens its key page from the panel sheet; Cancel leaves the record as it was and
// OK writes what was typed.
TEST(ClassicFamilyPagesWindowTest, EachModelOpensItsKeyPageFromTheSheet)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    AddLevels(doc, 0b0101);
    AddNames(doc, 4, 3);
    const char* models[] = {"Elbric-32", "Elbric-24", "Elbric-48", "Morvel", "Nestra",
                            "Olbrin",    "Tevrin",    "Pelwin",    "Rendal", "Sorvin"};
    int address = 0x20;
    for (const char* model : models) {
        CPanel* panel = AddPanel(doc, model, address++, "Before");
        panel->keyCount = 40;
        panel->keyType[1] = 13;
        for (bool ok : {false, true}) {
            // The record's own edit road: its address is free while the sheet runs.
            const PanelEditor editor = [&](CPanel& edited, CDaventorDoc* editedDoc) {
                return EditPanelWithSheet(edited, editedDoc, [&](CPanelSheet& sheet) {
                    PanelSheetDialog dialog(sheet, nullptr);
                    auto* keys = dynamic_cast<ClassicKeyPageWidget*>(dialog.Tabs()->widget(0));
                    EXPECT_NE(keys, nullptr) << model;
                    EXPECT_EQ(dialog.Tabs()->tabText(0), "Key Definition") << model;
                    if (!keys) return false;
                    const QSize size = dialog.sizeHint();
                    EXPECT_LE(size.width(), 1366) << model;
                    EXPECT_LE(size.height(), 768) << model;
                    auto* name = keys->findChild<QLineEdit*>("nameEdit");
                    EXPECT_NE(name, nullptr) << model;
                    if (name) name->setText("After");
                    auto* key0 = keys->findChild<CColorButton*>("key0");
                    if (key0) emit key0->keyPressed(key0, 'N');
                    if (ok)
                        dialog.accept();
                    else
                        dialog.reject();
                    return dialog.result() == QDialog::Accepted;
                });
            };
            const int end = panel->Edit(&doc, editor);
            EXPECT_EQ(end, ok ? CPanelSheet::kEndOk : 0) << model;
            EXPECT_EQ(panel->name, ok ? "After" : "Before") << model;
            EXPECT_FALSE(doc.IsDeviceAddressFree(panel->address)) << model;
        }
    }
}

} // namespace
