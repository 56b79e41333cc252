/*
 * Drives the destination, source, level, new-row, external level map, system and input-name
 * dialogs as a user would, and checks what reaches the document and when. Each EditorDialogs test
 * starts from the levels MakeLevels builds and three destinations D1 to D3, numbered 1 to 3. A
 * click or Run call that opens a modal blocks until it closes, so OnNextModal must be queued
 * before that call; its action then runs inside the modal's own event loop. Expected prompts are
 * set on a ScriptedPrompter before the action that raises them.
 */
#include "editors/ui/EditorCommands.h"
#include "editors/ui/InputDlg.h"
#include "editors/ui/NewRowDlg.h"
#include "editors/ui/SystemDialogs.h"
#include "editors/ui/TableEditorDlg.h"

#include "editors/EditorFixture.h"
#include "model/DownloadChangeFlags.h"
#include "model/Panel.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/EntryEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace fw;
using namespace model;
using namespace util;

using namespace editors;

namespace {

// Runs `act` on the next modal dialog once its event loop is running.
void OnNextModal(std::function<void(QDialog&)> act)
{
    // A zero-delay timer fires once control reaches an event loop; when the next call opens a
    // modal, that loop is the modal's exec loop, so the active modal widget is the new dialog.
    QTimer::singleShot(0, [act = std::move(act)] {
        // qobject_cast gives null when no modal is up or it is not a QDialog; the assertion then
        // leaves only this lambda, not the test.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Uses EXPECT rather than ASSERT, so a missing child is reported by its object name and the test
// goes on; the null pointer is still returned.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A button that opens a modal does not return from click() until that modal closes.
void Click(QWidget& parent, const char* name)
{
    Find<QPushButton>(parent, name)->click();
}

class EditorDialogs : public ::testing::Test
{
protected:
    // Three destination rows named D1 to D3, each given i + 1 as its number.
    void SetUp() override
    {
        editors_test::MakeLevels(doc);
        for (int i = 0; i < 3; ++i)
            editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), i + 1);
    }
    // Members are built in declaration order, so the profile sandbox exists before the document is
    // made.
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST_F(EditorDialogs, DestinationSessionEditsACopyUntilOk)
{
    CDestinationDlg dialog(doc);
    auto* list = Find<QListWidget>(dialog, "destinationList");
    ASSERT_EQ(list->count(), 3);
    // The name padded to eight characters, then the number 1, then empty tab-separated columns.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("D1      \t1\t\t\t\t\t\t\t\t"));
    EXPECT_EQ(Find<QLabel>(dialog, "countLabel")->text(), QStringLiteral("3"));
    EXPECT_EQ(Find<QLabel>(dialog, "levelHeader2")->text(), QStringLiteral("AUDIO"));
    EXPECT_FALSE(Find<QPushButton>(dialog, "groupsButton")->isVisibleTo(&dialog)) << "generation 10";

    // Renaming with auto-assign rewrites the legends and the list line follows.
    auto* name = Find<CParsedEdit>(dialog, "nameEdit");
    name->setText("CAM_ONE");
    // The change handler is called directly after setText; the underscore in CAM_ONE splits the
    // printed legend into the lines CAM and ONE.
    dialog.OnNameChange();
    EXPECT_EQ(list->item(0)->text().left(8), QStringLiteral("CAM_ONE "));
    EXPECT_EQ(Find<QPlainTextEdit>(dialog, "printedEdit")->toPlainText(), QStringLiteral("CAM\nONE"));

    // Ticking the Complex level proposes the first number of each of its three divisions.
    auto* tick = Find<QCheckBox>(dialog, "levelCheck2");
    tick->click();
    // The three divisions get 1, 17 and 33, each 16 above the one before; the level has no fourth
    // division, so that edit stays hidden.
    EXPECT_EQ(Find<QLineEdit>(dialog, "numberEdit2_1")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "numberEdit2_3")->text(), QStringLiteral("33"));
    EXPECT_FALSE(Find<QLineEdit>(dialog, "numberEdit2_4")->isVisibleTo(&dialog));
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("1,17,33")));

    // Add two rows through the new-row dialog, move the last up, delete the first.
    OnNextModal([](QDialog& d) {
        // Two rows named NEW are appended as NEW1 and NEW2 after the three existing rows, and the
        // last one becomes current.
        Find<QLineEdit>(d, "countEdit")->setText("2");
        Find<QLineEdit>(d, "nameEdit")->setText("NEW");
        Click(d, "okButton");
    });
    Click(dialog, "addButton");
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentRow(), 4);
    EXPECT_TRUE(list->item(4)->text().startsWith(QStringLiteral("NEW2")));
    Click(dialog, "upButton");
    EXPECT_TRUE(list->item(3)->text().startsWith(QStringLiteral("NEW2")));
    list->setCurrentRow(0);
    Click(dialog, "deleteButton");
    EXPECT_EQ(list->count(), 4);
    // Deleting row 0 leaves row 0 current, shown one-based as 1.
    EXPECT_EQ(Find<QLineEdit>(dialog, "rowNumberEdit")->text(), QStringLiteral("1"));

    EXPECT_EQ(doc.Destinations().size(), 3u) << "nothing reaches the document before OK";
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Trace: D1 (renamed CAM_ONE) was deleted, leaving D2, D3, NEW2, NEW1, so NEW2 lands at index
    // 2 and NEW1 at index 3.
    ASSERT_EQ(doc.Destinations().size(), 4u);
    EXPECT_EQ(doc.Destinations()[2]->m_name, "NEW2");
    EXPECT_EQ(doc.Destinations()[3]->m_name, "NEW1");
}

TEST_F(EditorDialogs, CancelAndDeleteAllLeaveTheDocument)
{
    CDestinationDlg dialog(doc);
    // With no rows, the row editing controls are disabled and the row number reads 0.
    Click(dialog, "deleteAllButton");
    EXPECT_EQ(Find<QListWidget>(dialog, "destinationList")->count(), 0);
    EXPECT_FALSE(Find<QPushButton>(dialog, "deleteButton")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dialog, "nameEdit")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "rowNumberEdit")->text(), QStringLiteral("0"));
    Click(dialog, "cancelButton");
    EXPECT_EQ(doc.Destinations().size(), 3u);
}

TEST_F(EditorDialogs, OkStaysOpenOnBadNameOrRange)
{
    CDestinationDlg dialog(doc);
    auto* name = Find<CParsedEdit>(dialog, "nameEdit");
    // D2 is already taken; OK refuses it without raising any prompt.
    name->setText("D2");
    dialog.OnNameChange();
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    name->setText("D1");
    dialog.OnNameChange();
    auto* number = Find<QLineEdit>(dialog, "numberEdit1_1");
    number->setText("40");
    dialog.OnOutputChange();
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Output outside defined range");
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // After the range refusal the edit is reset to 0, while the document still holds the original
    // output 1.
    EXPECT_EQ(number->text(), QStringLiteral("0"));
    EXPECT_EQ(doc.Destinations()[0]->m_divisionOutputs[0][0], 1);
}

TEST_F(EditorDialogs, DuplicateOutputScanOnOkFollowsItsSetting)
{
    // Every level-1 division output of D2 becomes 1, matching D1's output 1, so the duplicate scan
    // has a clash to report.
    doc.Destinations()[1]->m_divisionOutputs[0].fill(1);
    {
        // With the profile setting at 0 the scan is skipped, so no prompt is scripted.
        profile.WriteProfile("[Default]\nCheck Duplicate Outputs=0\n");
        CDestinationDlg dialog(doc);
        Click(dialog, "okButton"); // no prompt expected
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // An empty profile leaves the scan on; answering No only stops the scan, and OK still accepts.
    profile.WriteProfile("");
    CDestinationDlg dialog(doc);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("D1 level 1 division 1 o/p 1 has the same o/p as 'D2'\nContinue output check?", fw::Answer::No);
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the scan never stops OK";
}

TEST_F(EditorDialogs, LeavingTheNameChecksIt)
{
    CDestinationDlg dialog(doc);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Duplicate Destination names not permitted");
    Find<CParsedEdit>(dialog, "nameEdit")->setText("D3");
    dialog.OnNameKillFocus();
    // The indices (0, 0) are zero-based, while the message counts level and division from 1; the
    // range 1 to 16 rejects 17.
    prompts.Expect("Level 1 division 1 Output\noutside defined range\n1 to 16");
    Find<QLineEdit>(dialog, "numberEdit1_1")->setText("17");
    dialog.CheckOutputOnKillFocus(0, 0);
}

TEST_F(EditorDialogs, GroupsRefusedAfterAReorderAndInputNamesMarkTheDownload)
{
    // Version 8 shows the groups button, which the default generation 10 hides.
    doc.SetRouterVersion(8.0f);
    int opened = 0;
    {
        CDestinationDlg dialog(doc);
        auto* groups = Find<QPushButton>(dialog, "groupsButton");
        EXPECT_TRUE(groups->isVisibleTo(&dialog));
        OnNextModal([&](QDialog& d) {
            ++opened;
            d.reject();
        });
        groups->click();
        EXPECT_EQ(opened, 1);
        Find<QListWidget>(dialog, "destinationList")->setCurrentRow(1);
        // Moving row 1 up reorders the table, so the next groups click is refused with a prompt
        // and the button is disabled; opened stays 1.
        Click(dialog, "upButton");
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("The destination table has been re-ordered.\nGroups cannot be edited until the changes have "
                       "been accepted.");
        groups->click();
        EXPECT_FALSE(groups->isEnabled());
        EXPECT_EQ(opened, 1);
    }

    // The download flags are cleared first, so physicalInputs counts only what the input names
    // dialog marks.
    doc.DownloadChanges().Clear();
    doc.ResetInputs(); // slots present: opening the input names creates no records
    CSourceDlg sources(doc);
    OnNextModal([](QDialog& d) { Click(d, "okButton"); });
    Click(sources, "inputNamesButton");
    EXPECT_EQ(doc.DownloadChanges().physicalInputs, 1u);
    // Accepting the input names marks the download even with no override, yet leaves the document
    // unmodified.
    EXPECT_FALSE(doc.IsModified()) << "nothing was overridden";
}

TEST_F(EditorDialogs, NewRowDialogCautionAndCapacity)
{
    // With a panel present, the caution label shows only for insert; DST-4 is proposed because
    // three destinations exist.
    doc.AddPanel();
    DestinationTableEditor editor(doc);
    editor.Open();
    for (bool insert : {false, true}) {
        CNewDest dialog(doc, editor, insert);
        EXPECT_EQ(Find<QLabel>(dialog, "cautionLabel")->isVisibleTo(&dialog), insert);
        EXPECT_EQ(Find<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("DST-4"));
        EXPECT_TRUE(Find<QCheckBox>(dialog, "levelCheck2")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(dialog, "levelCheck3")->isVisibleTo(&dialog));
    }
    CNewDest dialog(doc, editor, false);
    // One more than the remaining capacity is refused; a non-integer count is refused with its own
    // prompt.
    Find<QLineEdit>(dialog, "countEdit")->setText(QString::number(editor.RemainingCapacity() + 1));
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Exceeded maximum number of destinations that can be added");
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    prompts.Expect("Please enter an integer.");
    Find<QLineEdit>(dialog, "countEdit")->setText("two");
    Click(dialog, "okButton");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// With panels defined and the lock option on (its default), the buttons that would reorder the names are
// disabled and name the option in both editors, Delete All included; without panels they carry no such note.
TEST_F(EditorDialogs, ButtonsLockedByPanelsNameTheLockOption)
{
    editors_test::AddRow(doc, doc.Sources(), "S1", 1);
    const auto lockNote = [](QPushButton* button) { return button->toolTip().contains("Lock name table order"); };
    for (const bool panels : {false, true}) {
        // The panel is added only on the second pass, so the first pass checks the editors with no
        // panels.
        if (panels) doc.AddPanel();
        CSourceDlg sources(doc);
        CDestinationDlg destinations(doc);
        for (QDialog* dialog : {static_cast<QDialog*>(&sources), static_cast<QDialog*>(&destinations)})
            for (const char* name : {"insertButton", "deleteButton", "deleteAllButton", "upButton", "downButton"}) {
                auto* button = Find<QPushButton>(*dialog, name);
                EXPECT_EQ(button->isEnabled(), !panels) << dialog->objectName().toStdString() << " " << name;
                EXPECT_EQ(lockNote(button), panels) << dialog->objectName().toStdString() << " " << name;
            }
    }
}

// OK after Delete All tells which salvos lose crosspoints; Cancel keeps the editor open and the document as it was.
TEST_F(EditorDialogs, SourceOkTellsLostSalvoCrosspointsAndCancelStays)
{
    editors_test::AddRow(doc, doc.Sources(), "BARS", 1);
    editors_test::AddRow(doc, doc.Sources(), "CAM1", 2);
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "BARS2MON";
    // Each of the three crosspoints takes source 0 to a different destination, so removing that
    // source affects all three.
    for (int d : {0, 1, 2}) {
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(d, 10.0f);
        x.SetSource(0, 10.0f);
        salvo->m_crosspoints.push_back(x.GetValue());
    }
    CSourceDlg dialog(doc);
    // Delete All then sixteen new rows replace both original sources before OK.
    Click(dialog, "deleteAllButton");
    OnNextModal([](QDialog& d) {
        Find<QLineEdit>(d, "countEdit")->setText("16");
        Click(d, "okButton");
    });
    Click(dialog, "addButton");
    ASSERT_EQ(Find<QListWidget>(dialog, "sourceList")->count(), 16);

    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("  Salvo BARS2MON loses 3 crosspoints (of 3)\n", fw::Answer::Cancel);
    Click(dialog, "okButton");
    // Cancel on the warning keeps the dialog open with its 16 rows, while the document keeps its 2
    // sources and 3 crosspoints.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Find<QListWidget>(dialog, "sourceList")->count(), 16);
    EXPECT_EQ(doc.Sources().size(), 2u);
    EXPECT_EQ(salvo->m_crosspoints.size(), 3u);

    prompts.ExpectContaining("  Salvo BARS2MON loses 3 crosspoints (of 3)\n", fw::Answer::Ok);
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.Sources().size(), 16u);
    EXPECT_TRUE(salvo->m_crosspoints.empty());
}

// Types the text into whatever has the dialog's focus, as the keyboard would.
void TypeIntoFocus(QWidget& dialog, const QString& text)
{
    for (const QChar c : text) {
        // The focus widget is looked up again for every character, in case a key moves the focus.
        QWidget* focus = dialog.focusWidget();
        ASSERT_NE(focus, nullptr);
        // For letters, the upper-case Unicode value equals the Qt key code (Key_A is 0x41).
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus, &press);
    }
}

TEST_F(EditorDialogs, AProposedNameIsTypedOver)
{
    SourceTableEditor sources(doc);
    sources.Open();
    CNewSrce newSource(doc, sources);
    newSource.show();
    QApplication::processEvents();
    auto* name = Find<QLineEdit>(newSource, "nameEdit");
    EXPECT_EQ(newSource.focusWidget(), name);
    // The proposed name SRC-1 starts selected and focused, so the first key typed replaces it.
    EXPECT_EQ(name->selectedText(), QStringLiteral("SRC-1"));
    TypeIntoFocus(newSource, "CAM");
    EXPECT_EQ(name->text(), QStringLiteral("CAM"));

    CLevelDlg levels(doc);
    levels.show();
    QApplication::processEvents();
    Click(levels, "addButton");
    EXPECT_EQ(levels.focusWidget(), Find<QLineEdit>(levels, "nameEdit"));
    TypeIntoFocus(levels, "KEY");
    EXPECT_EQ(Find<QLineEdit>(levels, "nameEdit")->text(), QStringLiteral("KEY"));
}

TEST_F(EditorDialogs, TableFullRefusesAdd)
{
    // Version 3 with 29 more rows gives 32 destinations (i runs from 3 to 31), enough for Add to
    // report the table full.
    doc.SetRouterVersion(3.0f);
    for (int i = 3; i < 32; ++i)
        editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), 1);
    CDestinationDlg dialog(doc);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Maximum number of destinations defined");
    Click(dialog, "addButton");
}

TEST_F(EditorDialogs, SourceEditorInputNamesButtonByGeneration)
{
    for (float generation : {7.0f, 8.0f, 9.0f, 10.0f}) {
        doc.SetRouterVersion(generation);
        CSourceDlg dialog(doc);
        // The input names button shows only for versions 8 and 9 among the four tried.
        EXPECT_EQ(Find<QPushButton>(dialog, "inputNamesButton")->isVisibleTo(&dialog),
                  generation == 8.0f || generation == 9.0f)
            << generation;
    }
}

TEST_F(EditorDialogs, LevelDialogKeepsLevelsContiguous)
{
    CLevelDlg dialog(doc);
    auto* list = Find<QListWidget>(dialog, "levelList");
    // Rows 0 and 1 are in use: row 2, the first level out of use, can be enabled, row 3 cannot be
    // named, and row 0 can be neither disabled nor deleted.
    list->setCurrentRow(2);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "enabledCheck")->isEnabled());
    list->setCurrentRow(3);
    EXPECT_FALSE(Find<QLineEdit>(dialog, "nameEdit")->isEnabled());
    list->setCurrentRow(0);
    EXPECT_FALSE(Find<QCheckBox>(dialog, "enabledCheck")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, "deleteButton")->isEnabled());

    // Add takes the first level out of use, index 2, and names it Level-3.
    Click(dialog, "addButton");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(doc.GetLevel(2)->m_name, "Level-3");
    auto* name = Find<CParsedEdit>(dialog, "nameEdit");
    name->setText("KEY_FILL");
    dialog.OnNameChange();
    EXPECT_EQ(doc.GetLevel(2)->m_name, "KEY_FILL");
    // The underscore becomes a line break in the printed legend, stored with CRLF.
    EXPECT_EQ(doc.GetLevel(2)->m_printedLegend, "KEY\r\nFILL");
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("Level 3\tKEY_FILL")));
    Click(dialog, "deleteButton");
    // Delete only marks the level out of use and moves the selection back to the level before it.
    EXPECT_EQ(doc.GetLevel(2)->m_enabled, 0);
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(EditorDialogs, ALevelOutOfUseTakesANameOnceItIsEnabled)
{
    // Levels 1 and 2 are in use: level 3 can be taken into use, and named once it is.
    CLevelDlg dialog(doc);
    auto* list = Find<QListWidget>(dialog, "levelList");
    auto* name = Find<CParsedEdit>(dialog, "nameEdit");
    auto* enabled = Find<QCheckBox>(dialog, "enabledCheck");
    const char* const fields[] = {"nameEdit", "printedEdit", "lcdEdit", "complexCheck"};
    auto fieldsEnabled = [&] {
        std::string states;
        for (const char* field : fields)
            states += Find<QWidget>(dialog, field)->isEnabled() ? '1' : '0';
        return states;
    };
    list->setCurrentRow(2);
    // The flags follow the order of fields: name, printed, LCD, complex.
    EXPECT_EQ(fieldsEnabled(), "0000");
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dialog, "deleteButton")->isEnabled());

    enabled->click();
    EXPECT_EQ(doc.GetLevel(2)->m_enabled, 1);
    EXPECT_EQ(fieldsEnabled(), "1111");
    name->setText("KEY");
    dialog.OnNameChange();
    EXPECT_EQ(doc.GetLevel(2)->m_name, "KEY");
    EXPECT_TRUE(list->item(2)->text().startsWith(QStringLiteral("Level 3\tKEY")));

    // Out of use again, it keeps its name, greyed until it is back in use.
    enabled->click();
    EXPECT_EQ(doc.GetLevel(2)->m_enabled, 0);
    EXPECT_EQ(fieldsEnabled(), "0000");
    EXPECT_EQ(name->text(), QStringLiteral("KEY"));
    EXPECT_EQ(doc.GetLevel(2)->m_name, "KEY");
}

TEST_F(EditorDialogs, LevelChangesMarkTheDocumentHoweverTheDialogCloses)
{
    OnNextModal([](QDialog& d) {
        // The added level counts as a change even though the dialog is closed with Escape; closing
        // with no edit leaves the document unmodified.
        Click(d, "addButton");
        d.reject(); // Escape
    });
    RunLevelEditor(doc, nullptr);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    OnNextModal([](QDialog& d) { d.reject(); });
    RunLevelEditor(doc, nullptr);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(EditorDialogs, ExternalLevelMapAddsAndRemovesActionedLevels)
{
    CExtSCLevMap dialog(doc);
    auto* actioned = Find<QListWidget>(dialog, "actionedList");
    ASSERT_EQ(actioned->count(), 1);
    Find<QListWidget>(dialog, "levelsList")->item(1)->setSelected(true);
    Click(dialog, "addButton");
    EXPECT_EQ(actioned->count(), 2);
    actioned->item(0)->setSelected(true);
    Click(dialog, "deleteButton");
    ASSERT_EQ(actioned->count(), 1);
    EXPECT_EQ(actioned->item(0)->text(), QStringLiteral("AUDIO"));
    // The map holds its old value until OK; AUDIO is level 2 (see levelHeader2 above), so OK
    // writes 2.
    EXPECT_EQ(doc.m_levelMap[0], 1);
    Click(dialog, "okButton");
    EXPECT_EQ(doc.m_levelMap[0], 2);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(EditorDialogs, SystemVersionForcesGenerationTen)
{
    // From version 7 with frame word 0, OK sets version 10 and frame word 1; the router radio and
    // version combo stay hidden.
    doc.SetRouterVersion(7.0f);
    doc.SetAdvancedFrameWord(0);
    OnNextModal([](QDialog& d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "brintelERadio")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(d, "routerRadio")->isVisibleTo(&d));
        EXPECT_FALSE(Find<QComboBox>(d, "routerVersionCombo")->isVisibleTo(&d));
        EXPECT_EQ(Find<QLabel>(d, "limitsLabel")->text(),
                  QStringLiteral("2048 Sources,\n2048 Destinations,\n16 Control Levels"));
        Click(d, "okButton");
    });
    RunSystemVersion(doc, nullptr);
    EXPECT_EQ(doc.GetRouterVersion(), 10.0f);
    EXPECT_EQ(doc.GetAdvancedFrameWord(), 1u);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // Cancel on the description writes nothing and leaves the document unmodified.
    OnNextModal([](QDialog& d) { Click(d, "cancelButton"); });
    RunSystemDescription(doc, nullptr);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(EditorDialogs, SystemDescriptionCopiesTextsBackOnOk)
{
    doc.m_systemName = "OLD";
    OnNextModal([](QDialog& d) {
        auto* version = Find<QLineEdit>(d, "versionEdit");
        EXPECT_EQ(version->maxLength(), 6);
        EXPECT_EQ(Find<QLineEdit>(d, "nameEdit")->text(), QStringLiteral("OLD"));
        Find<QLineEdit>(d, "nameEdit")->setText("STUDIO");
        Find<QPlainTextEdit>(d, "notesEdit")->setPlainText("systemmode=sc\nmore");
        Click(d, "okButton");
    });
    RunSystemDescription(doc, nullptr);
    EXPECT_EQ(doc.m_systemName, "STUDIO");
    // The notes come back with their line breaks stored as CRLF.
    EXPECT_EQ(doc.m_notes, "systemmode=sc\r\nmore");
    EXPECT_TRUE(doc.IsModified());
}

// The texts go back as the document held them unless the user changed them: no edit's length limit cuts a long
// author or job text, and an unchanged version longer than its edit's 6 characters stays whole.
TEST_F(EditorDialogs, SystemDescriptionKeepsWhatTheUserLeftAlone)
{
    // 40,000 characters is longer than the edits are expected to hold, so the test shows whether
    // unchanged text is cut.
    const std::string longText(40000, 'a');
    struct Case
    {
        const char* what;
        std::function<void(QDialog&)> edit;
        std::string name, version, author, job, notes;
    };
    const std::string notes = "mode=1\nline two\rthree\r\n";
    const Case cases[] = {
        {"unchanged", [](QDialog&) {}, longText, "1.2.3.4", longText + "b", longText + "c", notes},
        {"author edited",
         [](QDialog& d) {
             auto* author = Find<QLineEdit>(d, "authorEdit");
             author->setText(author->text() + "!");
             Find<QLineEdit>(d, "versionEdit")->setText("2.0.0.0");
         },
         longText, "2.0.0.", longText + "b!", longText + "c", notes},
    };
    for (const Case& c : cases) {
        CDaventorDoc system;
        system.m_systemName = longText;
        system.m_systemVersion = "1.2.3.4";
        system.m_author = longText + "b";
        system.m_job = longText + "c";
        system.m_notes = notes;
        // c is captured by reference; RunSystemDescription runs the action before this iteration
        // ends, so c is still alive when it does.
        OnNextModal([&c](QDialog& d) {
            c.edit(d);
            Click(d, "okButton");
        });
        RunSystemDescription(system, nullptr);
        // Compared as flags with their lengths: a failure must not print 40,000 characters.
        const auto same = [&c](const char* field, const std::string& got, const std::string& want) {
            EXPECT_TRUE(got == want) << c.what << ": " << field << " holds " << got.size() << " characters, "
                                     << want.size() << " expected";
        };
        same("name", system.m_systemName, c.name);
        same("author", system.m_author, c.author);
        same("job", system.m_job, c.job);
        EXPECT_EQ(system.m_systemVersion, c.version) << c.what;
        EXPECT_EQ(system.m_notes, c.notes) << c.what;
    }
}

TEST_F(EditorDialogs, TabLeavesMultiLineFields)
{
    // A tab typed into a legend or the notes would be stored and printed; Tab moves on instead.
    auto pressTab = [](QDialog& dialog, const char* name) {
        dialog.show();
        // Showing and activating the dialog lets setFocus take effect, and processEvents delivers
        // the focus change before the key is sent.
        QApplication::setActiveWindow(&dialog);
        auto* edit = Find<QPlainTextEdit>(dialog, name);
        edit->setFocus();
        QApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(edit->toPlainText(), QString()) << name;
        EXPECT_FALSE(edit->hasFocus()) << name;
        dialog.hide();
    };
    CSysEdit description;
    pressTab(description, "notesEdit");
    CLevelDlg levels(doc);
    pressTab(levels, "printedEdit");
    pressTab(levels, "lcdEdit");
    CDestinationDlg destinations(doc);
    pressTab(destinations, "printedEdit");
    pressTab(destinations, "lcdEdit");
}

TEST_F(EditorDialogs, InputNamesFollowAndOverride)
{
    doc.ResetInputs();
    CSource* s = doc.AddSource();
    s->m_name = "CAM1";
    s->m_levelEnable[0] = 1;
    // CAM1 uses input 1 on level 1, so the dialog opens on input 1 and its level-1 name follows
    // the source.
    s->m_divisionInputs[0][0] = 1;
    CInputDlg dialog(doc);
    EXPECT_EQ(dialog.CurrentInput(), 1);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "followRadio")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dialog, "nameEdit1")->text(), QStringLiteral("CAM1"));
    EXPECT_FALSE(Find<QLineEdit>(dialog, "nameEdit1")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(dialog, "nameEdit3")->isVisibleTo(&dialog)) << "level out of use";

    Find<QRadioButton>(dialog, "overrideRadio")->click();
    // Choosing override creates the input's record, which OnNameChange(0) then writes the typed
    // name into.
    ASSERT_NE(doc.Inputs()[0], nullptr);
    auto* edit = Find<QLineEdit>(dialog, "nameEdit1");
    EXPECT_TRUE(edit->isEnabled());
    edit->setText("MINE");
    dialog.OnNameChange(0);
    EXPECT_EQ(doc.Inputs()[0]->m_levelNames[0], "MINE");

    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("to their defaults", fw::Answer::Yes);
    Click(dialog, "allFollowButton");
    // Answering Yes to All Follow removes the record, so the name edit shows the source name again
    // and the dialog reports a change.
    EXPECT_EQ(doc.Inputs()[0], nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("CAM1"));
    EXPECT_TRUE(dialog.Changed());
}

} // namespace
