#include "panels/ui/ClassicKeyPageWidget.h"

#include "../PanelsTestSupport.h"
#include "panels/ElbricKeyPage.h"
#include "panels/KeyTypes.h"
#include "panels/PanelSheet.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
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
            CPanel::GetServices().edit = [&](CPanel& edited, CDaventorDoc* editedDoc) {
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
            const int end = panel->Edit(&doc);
            EXPECT_EQ(end, ok ? CPanelSheet::kEndOk : 0) << model;
            EXPECT_EQ(panel->name, ok ? "After" : "Before") << model;
            EXPECT_FALSE(doc.IsDeviceAddressFree(panel->address)) << model;
        }
    }
    CPanel::GetServices().edit = nullptr;
}

// The Elbric-24 window lays its keys out in its own rows, and a key's shortcut or right click drops the
// secondary menu and end-stop lists.
TEST(ClassicFamilyPagesWindowTest, Elbric24KeysAndTheirOwnValueLists)
{
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    AddLevels(doc, 0b0101);
    AddNames(doc, 4, 3);
    CPanel* panel = AddPanel(doc, "Elbric-24", 0x20, "Desk");
    panel->keyCount = 32;
    panel->keyValue2[0] = kLcdSecondaryMode;
    panel->keyType[1] = 9;
    panel->keyType[2] = 47;
    doc.ReleaseDeviceAddress(0x20);
    std::unique_ptr<CElbricPanel> page = CElbricPanel::ForModel(&doc, "Elbric-24");
    page->SetPanel(panel);
    page->Open();
    ClassicKeyPageWidget widget(*page, nullptr);
    widget.Load();
    widget.show();

    auto cell = [&](int key) {
        auto* button = widget.findChild<CColorButton*>(QString("key%1").arg(key));
        auto* grid = button ? qobject_cast<QGridLayout*>(button->parentWidget()->layout()) : nullptr;
        int row = -1, column = -1, rows = 0, columns = 0;
        if (grid) grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        return std::make_pair(row, column);
    };
    EXPECT_EQ(cell(8), std::make_pair(0, 9));
    EXPECT_EQ(cell(10), std::make_pair(1, 0));
    EXPECT_EQ(cell(31), std::make_pair(2, 14));

    struct Case
    {
        int key;
        bool rightClick;
        const char* list;
    };
    for (const Case& c : {Case{1, false, "secondaryMenuValueCombo"}, Case{2, true, "endStopCombo"}}) {
        auto* key = widget.findChild<CColorButton*>(QString("key%1").arg(c.key));
        auto* list = widget.findChild<QComboBox*>(c.list);
        ASSERT_TRUE(key && list) << c.list;
        emit key->keySetFocus(key);
        if (c.rightClick)
            emit key->rightPressed(key);
        else
            emit key->keyPressed(key, '1');
        EXPECT_TRUE(list->view()->isVisible()) << c.list;
        list->hidePopup();
    }
    EXPECT_EQ(widget.findChild<QComboBox*>("endStopCombo")->itemText(0), "No End Stop");
}

} // namespace
