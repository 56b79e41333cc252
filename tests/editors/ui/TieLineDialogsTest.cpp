// The tie-line configuration dialog and the live tie-line status window, offscreen.
#include "editors/ui/TieLineCommands.h"
#include "editors/ui/TieLineDlg.h"
#include "editors/ui/TieLineStatusDlg.h"

#include "editors/EditorFixture.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace fw;
using namespace links;
using namespace model;

using namespace editors;

namespace {

// Looks the child widget up by object name and records a non-fatal failure that names it when it
// is absent. The null pointer is still returned, so a later dereference in the same test is what
// stops it.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Gathers the text of every column of one top-level row, in column order, so a whole row can be
// compared in one assertion. The row must exist, because the item is dereferenced without a check.
QStringList RowTexts(QTreeWidget* list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

// setText does not emit textEdited, since that signal is meant for user edits. Emitting it here
// drives the handlers connected to typing, just as a keystroke would.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// Fixture: MakeLevels sets up the levels, the UseLevel call on level 2 gives a third level in use
// named "KEY", and the document gets sources CAM1, CAM2 and VTR and destinations D1 to D4.
class TieLineDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editors_test::MakeLevels(doc);
        editors_test::UseLevel(doc, 2, "KEY", 1, false);
        for (const char* name : {"CAM1", "CAM2", "VTR"})
            doc.AddSource()->m_name = name;
        for (int d = 1; d <= 4; ++d)
            doc.AddDestination()->m_name = "D" + std::to_string(d);
    }

    // Appends a tie-line from level 0 to the given destination level and copies each pair into
    // m_pairs by index. The idle source is 1, which the dialog shows as CAM2 because sources count
    // from zero.
    CTieLine* AddTieLine(int destinationLevel, std::vector<CTieLine::Pair> pairs)
    {
        CTieLine* t = doc.AddTieLine();
        t->m_sourceLevel = 0;
        t->m_destinationLevel = destinationLevel;
        t->m_idleSource = 1;
        t->m_name = "06:00";
        t->m_pairCount = static_cast<int32_t>(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
            t->m_pairs[i] = pairs[i];
        return t;
    }

    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

// Row 1 holds pair {6,8} of the tie-line from VIDEO (level 0) to AUDIO (level 1), with idle source
// CAM2. The group title numbers items from 1 while rows number from 0, so the first row is "Item
// 1".
TEST_F(TieLineDialogs, ConfigurationEditsRowsAndStoresOnOk)
{
    AddTieLine(1, {{5, 7}, {6, 8}});
    CTieLineDlg dialog(doc);
    ASSERT_TRUE(dialog.Prepare());
    auto* list = Find<QTreeWidget>(dialog, "tieLineList");
    auto* group = Find<QGroupBox>(dialog, "settingsGroup");
    auto* output = Find<QLineEdit>(dialog, "outputEdit");
    auto* destination = Find<QComboBox>(dialog, "destinationLevelCombo");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"VIDEO", "6", "AUDIO", "8", "CAM2", "06:00"}));
    EXPECT_EQ(group->title(), QStringLiteral("Selected Tie-Line Settings (Item 1)"));
    EXPECT_EQ(destination->count(), 3) << "the levels in use";
    EXPECT_EQ(destination->currentText(), QStringLiteral("AUDIO"));
    EXPECT_EQ(Find<QComboBox>(dialog, "idleSourceCombo")->currentText(), QStringLiteral("CAM2"));

    // Clicking a row selects it and shows its settings; an edit is stored into the row at once.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(group->title(), QStringLiteral("Selected Tie-Line Settings (Item 2)"));
    EXPECT_EQ(output->text(), QStringLiteral("6"));
    list->clearSelection(); // a click on empty space keeps the row selected
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_EQ(dialog.SelectedRow(), 1);
    // Text that is not a number is stored into the row as 0 at once, without waiting for OK.
    TypeInto(output, "abc");
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("0"));
    destination->setCurrentIndex(2);
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("KEY"));
    // Puts output 6 back on this row. Once the copy below pushes it down to row 2, it becomes the
    // KEY tie-line whose first output is checked after OK.
    TypeInto(output, "6");

    // Copy inserts after the selected row with the next output and input.
    list->setCurrentItem(list->topLevelItem(0));
    // The copy of row 0 ({5,7}) goes in at row 1 with output 6 and input 8, and the former row 1
    // moves down to row 2.
    Find<QPushButton>(dialog, "copyButton")->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"VIDEO", "6", "AUDIO", "8", "CAM2", "06:00"}));
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("KEY"));

    // On OK the three rows become two tie-lines. Rows 0 and 1 share both levels and end up in one
    // tie-line with two pairs. Row 2, with destination KEY (level 2), forms its own tie-line with
    // output 6.
    Find<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(doc.TieLines().size(), 2u);
    EXPECT_EQ(doc.TieLines()[0]->m_pairCount, 2);
    EXPECT_EQ(doc.TieLines()[1]->m_destinationLevel, 2);
    EXPECT_EQ(doc.TieLines()[1]->m_pairs[0].output, 6);
}

// With no rows there is nothing to show or copy, so only Add is usable. Add selects the new row
// and fills it with defaults: both check boxes ticked and idle time "12:00". Deleting the only row
// returns to no selection (-1) and disables the settings again.
TEST_F(TieLineDialogs, EmptyTableDisablesTheSettingsUntilAdd)
{
    CTieLineDlg dialog(doc);
    ASSERT_TRUE(dialog.Prepare());
    auto* group = Find<QGroupBox>(dialog, "settingsGroup");
    EXPECT_EQ(group->title(), QStringLiteral("Selected Tie-Line Settings (No Selection)"));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, "copyButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, "deleteButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(dialog, "addButton")->isEnabled());

    Find<QPushButton>(dialog, "addButton")->click();
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(group->title(), QStringLiteral("Selected Tie-Line Settings (Item 1)"));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "autoIdleCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "checkRouteCheck")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dialog, "idleTimeEdit")->text(), QStringLiteral("12:00"));

    Find<QPushButton>(dialog, "deleteButton")->click();
    EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(dialog.SelectedRow(), -1);
}

// The added row is given output 5, idle source 1 and both boxes unticked, which makes it match
// item 1, so OK asks about a duplicate. Answering No keeps the dialog open and leaves the document
// alone. Answering Yes accepts, and the document still holds one tie-line with one pair.
TEST_F(TieLineDialogs, DuplicateAnsweredNoKeepsTheDialogOpen)
{
    AddTieLine(1, {{5, 7}});
    CTieLineDlg dialog(doc);
    ASSERT_TRUE(dialog.Prepare());
    Find<QPushButton>(dialog, "addButton")->click();
    TypeInto(Find<QLineEdit>(dialog, "outputEdit"), "5");
    Find<QComboBox>(dialog, "idleSourceCombo")->setCurrentIndex(1);
    Find<QCheckBox>(dialog, "autoIdleCheck")->setChecked(false);
    Find<QCheckBox>(dialog, "checkRouteCheck")->setChecked(false);

    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("Item 2 is the same as Item 1", fw::Answer::No);
    Find<QPushButton>(dialog, "okButton")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.TieLines()[0]->m_pairCount, 1);

    prompts.ExpectContaining("Item 2 is the same as Item 1", fw::Answer::Yes);
    Find<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(doc.TieLines().size(), 1u);
    EXPECT_EQ(doc.TieLines()[0]->m_pairCount, 1);
}

// With levels 1 and 2 disabled, the command refuses with a prompt and never marks the document
// modified.
TEST_F(TieLineDialogs, CommandRefusesOrEditsThroughTheDialog)
{
    doc.GetLevel(1)->m_enabled = 0;
    doc.GetLevel(2)->m_enabled = 0;
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("2 or more levels defined");
        RunTieLineEditor(doc, nullptr);
        EXPECT_FALSE(doc.IsModified());
    }
    doc.GetLevel(1)->m_enabled = 1;
    for (bool ok : {false, true}) {
        // The zero-delay timer is queued before RunTieLineEditor blocks, so it fires inside the
        // modal dialog's event loop, where activeModalWidget finds the dialog. ASSERT_NE here only
        // returns from the lambda. Cancel must leave the document unmodified, and OK must store
        // the added row as one tie-line.
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Find<QPushButton>(*dialog, "addButton")->click();
            Find<QPushButton>(*dialog, ok ? "okButton" : "cancelButton")->click();
        });
        RunTieLineEditor(doc, nullptr);
        EXPECT_EQ(doc.TieLines().size(), ok ? 1u : 0u);
        EXPECT_EQ(doc.IsModified(), ok);
    }
}

// Adds two tie-lines holding three pairs in total, starts a simulated controller and connects the
// link to it over loopback. ClearLines drops the traffic from connecting, so the checks see only
// what the window sends.
class TieLineStatusWindow : public TieLineDialogs
{
protected:
    void SetUp() override
    {
        TieLineDialogs::SetUp();
        AddTieLine(1, {{5, 7}, {6, 8}});
        AddTieLine(2, {{9, 3}});
        ASSERT_TRUE(sim.Listen());
        ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", sim.Port()));
        sim.ClearLines();
    }

    // rfind with position 0 tests for a prefix, which keeps only the tie-line commands starting
    // ".&T".
    std::vector<std::string> StatusLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : sim.Lines())
            if (line.rfind(".&T", 0) == 0) lines.push_back(line);
        return lines;
    }

    sim::SimPeer sim{sim::Role::Controller};
    CScInterface link;
};

// Prepare sends one ".&TS" query per pair, carrying the tie-line's two levels and the pair, for
// example [0,1,5,7]. Waiting for five lines covers these three queries plus the other traffic the
// window sends.
TEST_F(TieLineStatusWindow, RowsFollowRepliesAndButtonsFollowTheLock)
{
    CTieLineStatusDlg window(doc);
    EXPECT_EQ(window.SetInterface(&link), 1);
    ASSERT_TRUE(window.Prepare());
    ASSERT_TRUE(sim.WaitForLines(5, 5000));
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TS,[0,1,5,7]\r", ".&TS,[0,1,6,8]\r", ".&TS,[0,2,9,3]\r"}));

    auto* list = Find<QTreeWidget>(window, "tieLineStatusList");
    auto* lock = Find<QPushButton>(window, "lockButton");
    auto* clear = Find<QPushButton>(window, "clearButton");
    EXPECT_EQ(list->topLevelItemCount(), 0) << "rows appear as the replies come back";

    // Rows are added in reply order, so the reply for the level-2 tie-line becomes row 0. A reply
    // that does not start with "TS" adds no row.
    window.ParseStatusReply("TS,[0,2,9,3],[3,0,4,1]\r");
    window.ParseStatusReply("TS,[0,1,5,7],[-1,1]\r");
    window.ParseStatusReply("SOFTVER,V2.10\r");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(RowTexts(list, 0), (QStringList{"VIDEO : 9  ->  KEY : 3", "VTR", "D1, D4"}));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("<IDLE>"));
    EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).cacheKey() != list->topLevelItem(1)->icon(0).cacheKey());

    // The lock button follows the selected row. With no selection it is disabled and reads
    // "(Lock)". Row 0 offers "Lock" and enables Clear. The idle row 1 offers "Unlock" and disables
    // Clear.
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_EQ(lock->text(), QStringLiteral("(Lock)"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->text(), QStringLiteral("Lock"));
    EXPECT_TRUE(clear->isEnabled());
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(lock->text(), QStringLiteral("Unlock"));
    EXPECT_FALSE(clear->isEnabled());

    sim.ClearLines();
    // Unlocking row 1 sends ".&TL" with 0, and clearing row 0 sends ".&TC". Each command is
    // followed by a fresh ".&TS" query for the same pair, so the row is refreshed from the reply.
    lock->click();
    list->setCurrentItem(list->topLevelItem(0));
    clear->click();
    ASSERT_TRUE(sim.WaitForLines(4, 5000));
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TL,[0,1,5,7],0\r", ".&TS,[0,1,5,7]\r", ".&TC,[0,2,9,3]\r",
                                                       ".&TS,[0,2,9,3]\r"}));

    // A route change on level 3 asks again for the tie-line ending there only.
    sim.ClearLines();
    // The mask 1 << 2 sets only bit 2, level 3, which is the destination level of the second
    // tie-line only.
    window.RequeryTieLinesOnLevels(0, 1, 1 << 2, 2);
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TS,[0,2,9,3]\r"}));
}

// With no tie-lines, exec shows the message and returns Rejected. With the simulator silent to the
// ".#01" exchange, Prepare sends no status queries and the list stays empty.
TEST_F(TieLineStatusWindow, OpeningWithoutTieLinesOrPollLeavesItQuiet)
{
    {
        CDaventorDoc empty;
        editors_test::MakeLevels(empty);
        CTieLineStatusDlg window(empty);
        window.SetInterface(&link);
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("There are no tie-lines defined in this configuration.");
        EXPECT_EQ(window.exec(), QDialog::Rejected);
    }
    sim.SetFault(sim::Fault::Silent, ".#01");
    CTieLineStatusDlg window(doc);
    window.SetInterface(&link);
    ASSERT_TRUE(window.Prepare());
    EXPECT_TRUE(StatusLines().empty());
    EXPECT_EQ(Find<QTreeWidget>(window, "tieLineStatusList")->topLevelItemCount(), 0);
}

} // namespace
