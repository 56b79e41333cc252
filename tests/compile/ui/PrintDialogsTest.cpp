#include "compile/ui/PrintDialogs.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

TEST(PrintDialogs, OptionsOkWritesFlagsAndColoursAndChangeWritesTheFont)
{
    daventor_test::ProfileSandbox sandbox;
    fw::Profile& profile = fw::Profile::Default();
    print::CPrintOptionsDlg dlg(profile);
    dlg.findChild<QCheckBox*>("notesCheck")->setChecked(true);
    dlg.findChild<QCheckBox*>("framesCheck")->setChecked(false);
    dlg.findChild<QSpinBox*>("lockBEdit")->setValue(200);
    dlg.chooseFont = [](QFont& f) {
        f = QFont("Monospace");
        f.setPointSize(11);
        return true;
    };
    dlg.findChild<QPushButton*>("changeFontButton")->click();
    EXPECT_EQ(profile.GetInt("Options", "Size", 0), 110); // written at once, before OK
    dlg.accept();
    EXPECT_EQ(profile.GetInt("Options", "Print Notes", 0), 1);
    EXPECT_EQ(profile.GetInt("Options", "Print Frames", 1), 0);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Lock B", 0), 200);
}

TEST(PrintDialogs, PanelListIsOrderedByAddressAndHandsOverTheSelection)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    const int addresses[] = {0x30, 0x05, 0x12};
    for (int a : addresses) {
        CPanel* p = doc.AddPanel();
        p->model = "Jastel";
        p->name = "P" + std::to_string(a);
        p->address = a;
    }
    CFrame* f = doc.AddFrame();
    f->m_localPanelType = 4;
    f->m_localPanel.model = "Kemrow";
    std::vector<const CPanel*> printed;
    bool previewed = false;
    print::CPrintPanelDlg dlg([&](std::vector<const CPanel*> panels, bool preview) {
        printed = std::move(panels);
        previewed = preview;
    });
    dlg.FillPanelList(doc);
    auto* list = dlg.findChild<QListWidget*>("panelList");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Jastel         \tP5                  \t0x05");
    EXPECT_TRUE(list->item(3)->text().endsWith("\tLocal Panel"));

    dlg.findChild<QPushButton*>("printButton")->click();
    EXPECT_TRUE(printed.empty()); // nothing selected: nothing happens
    list->item(2)->setSelected(true);
    list->item(3)->setSelected(true);
    dlg.findChild<QPushButton*>("previewButton")->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], doc.Panels()[0].get()); // address 0x30 sorts last of the panels
    EXPECT_EQ(printed[1], &f->m_localPanel);
    EXPECT_TRUE(previewed);
}
