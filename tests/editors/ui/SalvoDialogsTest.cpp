// The salvo list, salvo editor and route bar windows offscreen: controls mirror the editors, buttons reach them,
// and OK or Cancel decide what reaches the document.
#include "editors/ui/SalvoDialogs.h"
#include "editors/ui/SalvoCommands.h"

#include "editors/SalvoFixture.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColumnList.h"
#include "util/ui/EntryEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace editors;
using namespace salvo_test;

namespace {

void OnNextModal(std::function<void(QDialog&)> act)
{
    // The action runs from inside the modal dialog's exec() loop, which is how the test reaches a
    // window opened by a click.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Records a failure naming any child that is missing and still returns the pointer.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Click(QWidget& parent, const char* name)
{
    Find<QPushButton>(parent, name)->click();
}

class SalvoWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO"});
        // The last argument is a level mask: CAM1 is on both levels, CAM2 only on the first.
        AddSource(doc, "CAM1", 0b11);
        AddSource(doc, "CAM2", 0b01);
        AddDestination(doc, "MON1", 0b11);
        AddDestination(doc, "MON2", 0b11);
        // MON3 is on the first level only, which hides the second level control when it is
        // selected.
        AddDestination(doc, "MON3", 0b01);
        CSalvo* s = doc.AddSalvo();
        s->m_name = "MORNING";
        // Word takes a source index, a destination index and a level mask: the first word is CAM2
        // to MON3 on VIDEO, as the editor test shows.
        s->m_crosspoints = {Word(1, 2, 0b01), Word(0, 0, 0b11)};
    }
    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
};

TEST_F(SalvoWindows, SalvoListNewCopyDeleteAndOk)
{
    CSalvoDlg dialog(doc);
    auto* list = Find<QListWidget>(dialog, "salvoList");
    ASSERT_EQ(list->count(), 1);
    // The label shows the list's limit of 250 salvos.
    EXPECT_EQ(Find<QLabel>(dialog, "limitLabel")->text(), QStringLiteral("Salvo's ( Limit 250 )"));
    // Firing starts off because the document has no salvo to fire, so its field is disabled.
    EXPECT_FALSE(Find<CParsedEdit>(dialog, "fireEdit")->isEnabled());

    // New: the editor opens on an empty salvo; a name and one crosspoint, then OK.
    OnNextModal([](QDialog& editor) {
        Find<QLineEdit>(editor, "nameEdit")->setText("EVENING");
        Click(editor, "addButton");
        // OK in the editor, with the single crosspoint taken from the controls' defaults.
        Click(editor, "okButton");
    });
    Click(dialog, "newButton");
    ASSERT_EQ(list->count(), 2);
    // Rows begin with their one-based number and the salvo's name.
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("2\tEVENING")));
    EXPECT_EQ(Find<QLabel>(dialog, "countLabel")->text(), QStringLiteral("2"));

    // Cancel in the editor adds nothing.
    OnNextModal([](QDialog& editor) { Click(editor, "cancelButton"); });
    Click(dialog, "newButton");
    EXPECT_EQ(list->count(), 2);

    list->setCurrentRow(0);
    Click(dialog, "copyButton");
    ASSERT_EQ(list->count(), 3);
    // The copy is appended as salvo 3 and selected.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("3\tMORNING")));

    list->setCurrentRow(0);
    Click(dialog, "deleteButton");
    ASSERT_EQ(list->count(), 2);
    // Deleting the first salvo renumbers the others from 1.
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("1\tEVENING")));
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("2\tMORNING")));

    // Firing: ticking proposes salvo 1.
    Find<QCheckBox>(dialog, "fireCheck")->click();
    EXPECT_TRUE(Find<CParsedEdit>(dialog, "fireEdit")->isEnabled());
    // Ticking fire proposes salvo 1 when no salvo to fire was set.
    EXPECT_EQ(Find<CParsedEdit>(dialog, "fireEdit")->text(), QStringLiteral("1"));
    Find<CParsedEdit>(dialog, "fireEdit")->setText("2");

    EXPECT_EQ(doc.Salvos().size(), 1u) << "nothing reaches the document before OK";
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(doc.Salvos().size(), 2u);
    EXPECT_EQ(doc.Salvos()[0]->m_name, "EVENING");
    // EVENING's crosspoint is CAM1 to MON1 on both levels, the editor's defaults.
    EXPECT_EQ(doc.Salvos()[0]->m_crosspoints, std::vector<uint32_t>{Word(0, 0, 0b11)});
    // The number typed into the fire field is stored on OK.
    EXPECT_EQ(doc.GetSalvoToFire(), 2);
    EXPECT_TRUE(doc.IsModified());
}

// A salvo to fire past the list (2 of one salvo) keeps its number when a copy grows the list to reach it: the window
// shows it, and OK stores what it shows. An emptied field stays empty through a copy, and OK refuses it.
TEST_F(SalvoWindows, ACopyLeavesTheSalvoToFireOnItsNumber)
{
    doc.SetSalvoToFire(2);
    CSalvoDlg dialog(doc);
    auto* fire = Find<CParsedEdit>(dialog, "fireEdit");
    EXPECT_EQ(fire->text(), QStringLiteral("2"));
    dialog.findChild<QListWidget*>("salvoList")->setCurrentRow(0);
    // The field is emptied before the copy, so it has no number for the copy to keep.
    fire->setText("");
    Click(dialog, "copyButton");
    EXPECT_EQ(fire->text(), QString()) << "the field shows what OK would store";
    prompts.Expect("Specified salvo is greater than maximum salvo. Please select a valid salvo number.");
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    fire->setText("2");
    Click(dialog, "copyButton");
    EXPECT_EQ(fire->text(), QStringLiteral("2"));
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(doc.Salvos().size(), 3u);
    EXPECT_EQ(doc.GetSalvoToFire(), 2);
}

TEST_F(SalvoWindows, FireEditLeavingChecksTheNumber)
{
    doc.SetSalvoToFire(1);
    CSalvoDlg dialog(doc);
    auto* fire = Find<CParsedEdit>(dialog, "fireEdit");
    ASSERT_TRUE(fire->isEnabled());
    fire->setText("300");
    prompts.Expect("Specified salvo is greater than maximum salvo. Please select a valid salvo number.");
    // editingFinished is emitted by hand, since nothing moves focus offscreen; a number above the
    // limit of 250 is refused.
    emit fire->editingFinished();
    fire->setText("5");
    // 5 is within the limit, but no salvo has that number, so only a warning is given.
    prompts.Expect("Warning: Specified salvo does not exist.");
    emit fire->editingFinished();

    // Editing a salvo and cancelling the list leaves the document alone.
    dialog.findChild<QListWidget*>("salvoList")->setCurrentRow(0);
    OnNextModal([](QDialog& editor) {
        Find<QLineEdit>(editor, "nameEdit")->setText("RENAMED");
        Click(editor, "okButton");
    });
    Click(dialog, "editButton");
    // The list row shows the edited copy at once, but only the list's OK would write it.
    EXPECT_TRUE(dialog.findChild<QListWidget*>("salvoList")->item(0)->text().startsWith(QStringLiteral("1\tRENAMED")));
    Click(dialog, "cancelButton");
    EXPECT_EQ(doc.Salvos()[0]->m_name, "MORNING");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SalvoWindows, SalvoEditorControlsFollowTheRows)
{
    CSalvo& salvo = *doc.Salvos()[0];
    CSalvoEdit editor(doc, salvo);
    auto* list = Find<QListWidget>(editor, "crosspointList");
    auto* sources = Find<QComboBox>(editor, "sourceCombo");
    auto* destinations = Find<QComboBox>(editor, "destinationCombo");
    auto* levels = Find<QListWidget>(editor, "levelList");
    ASSERT_EQ(list->count(), 2);
    // The first crosspoint shows CAM2, MON3 and an x under the first level; the remaining level
    // columns are empty.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("CAM2    \tMON3    \tx\t\t\t\t\t\t\t\t"));
    // The editor allows up to 1728 crosspoints per salvo.
    EXPECT_EQ(Find<QLabel>(editor, "limitLabel")->text(), QStringLiteral("Crosspoints (Limit 1728)"));
    EXPECT_EQ(Find<QLabel>(editor, "countLabel")->text(), QStringLiteral("2"));
    ASSERT_EQ(levels->count(), 2);
    // Row 0 is loaded on opening: CAM2 is source index 1 and MON3 is destination index 2.
    EXPECT_EQ(sources->currentIndex(), 1);
    EXPECT_EQ(destinations->currentIndex(), 2);
    EXPECT_TRUE(levels->item(0)->isSelected());
    EXPECT_FALSE(levels->item(1)->isSelected());
    EXPECT_TRUE(Find<QCheckBox>(editor, "incrementDestinationCheck")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(editor, "incrementSourceCheck")->isChecked());

    list->setCurrentRow(1);
    EXPECT_EQ(sources->currentIndex(), 0);
    EXPECT_EQ(destinations->currentIndex(), 0);
    // Row 1 is on both levels, so loading it selects both level items.
    EXPECT_TRUE(levels->item(1)->isSelected());

    // Add from the controls: the destination moves on, the new row is selected.
    destinations->setCurrentIndex(1);
    // With VIDEO deselected the new row is on AUDIO only, so its x sits in the second level
    // column.
    levels->item(0)->setSelected(false);
    Click(editor, "addButton");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("CAM1    \tMON2    \t\tx\t\t\t\t\t\t\t"));
    // After Add the destination moves on from index 1 to 2.
    EXPECT_EQ(destinations->currentIndex(), 2);

    // Deleting every row disables Insert and Delete.
    for (int i = 0; i < 3; ++i) {
        // Row 0 is reselected each time, since a delete moves the selection.
        list->setCurrentRow(0);
        Click(editor, "deleteButton");
    }
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(Find<QPushButton>(editor, "insertButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(editor, "deleteButton")->isEnabled());

    Find<QLineEdit>(editor, "nameEdit")->clear();
    prompts.Expect("Please Enter a name to identify the Salvo");
    Click(editor, "okButton");
    // An empty name refuses OK, so the salvo keeps its two crosspoints even though every row was
    // deleted in the editor.
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(salvo.m_crosspoints.size(), 2u);
}

TEST_F(SalvoWindows, ReadStatusButtonFillsTheListFromTheRouter)
{
    Controller controller;
    // The peer gets one scripted reply for each level's query on the first destination.
    controller.peer.SetReply(".IV1", {".AV1,2\r"});
    controller.peer.SetReply(".IA1", {".AA1,1\r"});
    CSalvo salvo;
    salvo.m_name = "LIVE";
    CSalvoEdit editor(doc, salvo);
    // The timings set on the editor's link come before the read, which waits on the scripted
    // replies.
    editor.Editor().SetLinkTimes({3000, 3000, 0});
    Click(editor, "readStatusButton");
    auto* list = Find<QListWidget>(editor, "crosspointList");
    ASSERT_EQ(list->count(), 2);
    // The VIDEO reply gives CAM2 on MON1, shown as the first row and selected.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("CAM2    \tMON1    \tx\t\t\t\t\t\t\t\t"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(Find<QPushButton>(editor, "insertButton")->isEnabled());
    Click(editor, "okButton");
    // The status read gives CAM2 to MON1 on VIDEO and CAM1 to MON1 on AUDIO, one crosspoint per
    // level.
    EXPECT_EQ(salvo.m_crosspoints, (std::vector<uint32_t>{Word(1, 0, 0b01), Word(0, 0, 0b10)}));
}

TEST_F(SalvoWindows, RouteBarTableCombosAndActions)
{
    CRouteBar dialog(doc);
    auto* list = Find<QListWidget>(dialog, "tableList");
    auto* follow = Find<QComboBox>(dialog, "followCombo");
    auto* followCheck = Find<QCheckBox>(dialog, "followCheck");
    // One row per destination: MON1, MON2 and MON3.
    ASSERT_EQ(list->count(), 3);
    // The levels head the table's own columns.
    auto* header = Find<CColumnList>(dialog, "tableList")->Header();
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Destination"));
    // Column 1 heads VIDEO and column 2 heads AUDIO, after the destination column.
    EXPECT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("AUDIO"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "destinationEdit")->text(), QStringLiteral("MON1"));
    // A third level combo exists but stays hidden while only two levels are in use.
    EXPECT_FALSE(Find<QComboBox>(dialog, "levelCombo3")->isVisibleTo(&dialog)) << "level not in use";
    EXPECT_EQ(follow->count(), 3);
    EXPECT_TRUE(followCheck->isChecked());
    EXPECT_TRUE(follow->isEnabled());
    // While follow is ticked the level combos are disabled and the follow combo sets every level
    // together.
    EXPECT_FALSE(Find<QComboBox>(dialog, "levelCombo1")->isEnabled());

    // MON3 has only the first level: the second combo hides.
    list->setCurrentRow(2);
    EXPECT_FALSE(Find<QComboBox>(dialog, "levelCombo2")->isVisibleTo(&dialog));
    list->setCurrentRow(0);
    EXPECT_TRUE(Find<QComboBox>(dialog, "levelCombo2")->isVisibleTo(&dialog));

    // Follow off: one level barred on its own.
    followCheck->click();
    EXPECT_FALSE(follow->isEnabled());
    // Unticking follow also clears its selection to -1.
    EXPECT_EQ(follow->currentIndex(), -1);
    auto* audio = Find<QComboBox>(dialog, "levelCombo2");
    ASSERT_TRUE(audio->isEnabled());
    audio->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so it is emitted by hand to bar AUDIO on its own.
    emit audio->activated(1);
    // MON1 now shows CAM1 in its AUDIO column and nothing under VIDEO.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("MON1    \t\tCAM1    \t\t\t\t\t\t\t"));
    EXPECT_TRUE(Find<QPushButton>(dialog, "addButton")->isEnabled());

    // Set Table is offered only on an action.
    auto* action = Find<QComboBox>(dialog, "actionCombo");
    auto* setTable = Find<QPushButton>(dialog, "setTableButton");
    EXPECT_FALSE(setTable->isEnabled());
    action->setCurrentIndex(1); // XY - By Number
    ASSERT_TRUE(setTable->isEnabled());
    setTable->click();
    // Setting the table resets the action to 0, so Set Table is disabled again until another
    // action is chosen.
    EXPECT_EQ(action->currentIndex(), 0);
    EXPECT_FALSE(setTable->isEnabled());
    EXPECT_TRUE(list->isVisibleTo(&dialog));
    // The calculating label shows only while the table is being built, so the list is visible
    // again once Set Table returns.
    EXPECT_FALSE(Find<QLabel>(dialog, "calculatingLabel")->isVisibleTo(&dialog));
    ASSERT_EQ(list->count(), 4) << "MON1 keeps its bar and gains the by-number one";
    EXPECT_EQ(list->currentRow(), 0);

    Click(dialog, "okButton");
    // MON1's second bar comes from the by-number action, and its first bar is the one edited
    // above.
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[1], (std::vector<uint16_t>{1, 1}));
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0], (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(doc.Destinations()[2]->m_routeBars[0], (std::vector<uint16_t>{2}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SalvoWindows, EntryFunctionsOpenTheWindows)
{
    OnNextModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("salvoDialog"));
        Click(d, "cancelButton");
    });
    // RunSalvos opens the list window modally; Cancel leaves the document unchanged.
    RunSalvos(doc, nullptr);
    EXPECT_FALSE(doc.IsModified());

    OnNextModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("routeBarDialog"));
        Click(d, "okButton");
    });
    RunRouteBarTable(doc, nullptr);
    // OK in the route bar window marks the document modified even though nothing was edited in it.
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
