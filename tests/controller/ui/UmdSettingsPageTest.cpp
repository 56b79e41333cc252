// The "UMD Settings" page of a display protocol's port, offscreen.

#include "controller/ui/ControllerUserDialogs.h"
#include "controller/ui/TslDefinePage.h"

#include "model/DaventorDoc.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace model;

using namespace controller;

namespace {

// Looks up a child widget by object name, reporting a missing one as a non-fatal failure and
// returning null.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class UmdSettingsPageTest : public ::testing::Test
{
protected:
    // Six destinations and two enabled levels give the UMD definitions names to show.
    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i)
            m_doc.AddDestination()->m_name = "DST" + std::to_string(i);
        for (int i = 0; i < 2; ++i) {
            CLevel* level = m_doc.AddLevel();
            level->m_name = "LEVEL" + std::to_string(i);
            level->m_enabled = 1;
        }
    }
    // setText alone does not emit editingFinished. Emitting it by hand stands in for the user
    // finishing the edit, which is when the page checks the value.
    void Enter(QLineEdit* edit, const char* text)
    {
        edit->setText(QString::fromLatin1(text));
        emit edit->editingFinished();
    }

    CDaventorDoc m_doc;
    daventor_test::ScriptedPrompter m_prompts;
};

} // namespace

TEST_F(UmdSettingsPageTest, AddressModeShowsChecksAndWritesLines)
{
    std::vector<std::string> lines{"UMD5=3,88,[1,0,3,1],[5,Hello],<1,4,0,2,6>", "RefreshRate=5"};
    CTslDefinePage page("TSLUMD", m_doc);
    // LoadLines takes the UMD lines out of the vector and leaves the others in place. StoreLines
    // later appends them after the remaining lines.
    page.Prop().LoadLines(&lines);
    EXPECT_EQ(lines, std::vector<std::string>{"RefreshRate=5"});
    page.InitPage();
    auto* list = Find<QListWidget>(page, "umdList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "UMD-5\tDual 8\tStatus: DST3\tText: \"Hello\"\tT ");
    // This protocol addresses displays by a single number, so the slot field stays hidden. The
    // frame-slot-channel protocol below shows it.
    EXPECT_FALSE(Find<QLineEdit>(page, "slotEdit")->isVisibleTo(&page));
    EXPECT_TRUE(Find<QComboBox>(page, "rightTypeCombo")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(page, "rightTalliesButton")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(page, "rightTextEdit")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(page, "leftTextEdit")->isEnabled());
    QStringList modes;
    auto* mode = Find<QComboBox>(page, "leftModeCombo");
    for (int i = 0; i < mode->count(); ++i)
        modes << mode->itemText(i);
    EXPECT_EQ(modes, (QStringList{"Selector", "LCD", "Physical", "Index", "UMD 8"}));

    auto* address = Find<QLineEdit>(page, "addressEdit");
    // Both prompts are queued in order. 200 is outside 0 to 127 and "x" is not a number, so both
    // entries are refused and the definition keeps address 5.
    m_prompts.Expect("Address 200 is not valid.\nPlease choose another between 0 and 127\n")
        .Expect("Address is not valid");
    Enter(address, "200");
    Enter(address, "x");
    EXPECT_EQ(page.List().Definitions()[0].address, 5);

    // The added definition takes address 0 and sorts ahead of address 5 as index 0. Entering 5 is
    // refused as a duplicate. Entering 9 re-sorts the list to 5 and 9, and the selection follows
    // the definition to index 1.
    Find<QPushButton>(page, "addButton")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(page.Selected(), 0);
    EXPECT_EQ(page.List().Definitions()[0].address, 0);
    m_prompts.Expect("Address 5 is already defined.\nPlease choose another between 0 and 127\n");
    Enter(address, "5");
    Enter(address, "9");
    EXPECT_EQ(page.List().Definitions()[1].address, 9);
    EXPECT_EQ(page.Selected(), 1);

    // The level name type offers neither Index nor Physical.
    auto* type = Find<QComboBox>(page, "leftTypeCombo");
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the page
    // rebuild the mode list for the new type.
    type->setCurrentIndex(UmdDisplay::LevelName);
    emit type->activated(UmdDisplay::LevelName);
    modes.clear();
    for (int i = 0; i < mode->count(); ++i)
        modes << mode->itemText(i);
    EXPECT_EQ(modes, (QStringList{"Selector", "LCD", "UMD 8"}));

    // The edited definition is applied before storing, so its new line follows the untouched one
    // in address order.
    EXPECT_TRUE(page.ApplyPage());
    page.Prop().StoreLines(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"RefreshRate=5", "UMD5=3,88,[1,0,3,1],[5,Hello],<1,4,0,2,6>",
                                               "UMD9=3,8,[3,0,1,0]"}));
}

TEST_F(UmdSettingsPageTest, FrameSlotChannelChecksAreNotRepeated)
{
    std::vector<std::string> lines{"MaxSlots=3", "UMD7=3,8", "UMD1:1:1=3,8"};
    CTslDefinePage page("ENSUMD", m_doc);
    page.Prop().LoadLines(&lines);
    page.InitPage();
    EXPECT_TRUE(Find<QLineEdit>(page, "slotEdit")->isVisibleTo(&page));
    EXPECT_FALSE(Find<QPushButton>(page, "leftTalliesButton")->isEnabled());
    // Selects the second loaded definition for editing. It is one of two, so the other
    // definition's ID combination is what a duplicate check can collide with.
    page.SelectDefinition(1);
    auto* frame = Find<QLineEdit>(page, "addressEdit");
    auto* slot = Find<QLineEdit>(page, "slotEdit");
    m_prompts.Expect("Frame Number 0 is not valid.\nPlease choose another between 1 and 1000\n")
        .Expect("The ID Combination of Frame 1, Slot 1 and Channel 1 is already defined.\nPlease choose another.\n");
    // Entering 0 twice prompts only once, because a value already refused is not checked again.
    Enter(frame, "0");
    Enter(frame, "0");
    Enter(frame, "1");
    // The slot is changed without finishing its edit. The channel entry that follows is checked
    // against frame 1, slot 1, channel 1, which is already in use.
    slot->setText("1");
    Enter(Find<QLineEdit>(page, "channelEdit"), "1");
    Enter(Find<QLineEdit>(page, "channelEdit"), "4");
    EXPECT_EQ(page.List().Definitions()[page.Selected()].channel, 4);

    page.Prop().StoreLines(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"MaxSlots=3", "UMD1:1:1=3,8,[1,0,1,1]", "UMD1:1:4=3,8,[1,0,1,1]"}));
}

TEST_F(UmdSettingsPageTest, PageNeverShownPutsLinesBackAndSheetShowsPage)
{
    std::vector<std::string> lines{"UMD5=3,8,[2,0,1,1]", "UMD3=3,8"};
    {
        CTslDefinePage page("MIRROW", m_doc);
        page.Prop().LoadLines(&lines);
        EXPECT_TRUE(lines.empty());
        page.Prop().StoreLines(1);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"UMD5=3,8,[2,0,1,1]", "UMD3=3,8"}));

    // The sheet is built from the restored lines, and the UMD page is its first tab.
    CPortSettingsSheet sheet(m_doc, "TSL UMD", "TSLUMD", lines);
    auto* tabs = sheet.Tabs();
    ASSERT_GE(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "UMD Settings");
}
