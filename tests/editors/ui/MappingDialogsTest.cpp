/*
 * Drives the route mapping, crosspoint mapping and data table dialogs offscreen against a small
 * document, and checks that their controls, buttons and counts agree with each other. OnNextModal
 * schedules a callback that runs once a modal dialog's event loop has started, so a test queues
 * the actions for a nested window before calling the method that opens it. Find and Text look up
 * child widgets by object name and record a failure, without stopping the test, when a widget is
 * missing. Each test then checks that the document changes only when the outer dialog is accepted,
 * and that refused input keeps the dialog open.
 */
#include "editors/ui/DataMap.h"
#include "editors/ui/MappingCommands.h"
#include "editors/ui/NewByte.h"
#include "editors/ui/RouteMappingEntryDlg.h"
#include "editors/ui/RouteMappingWin.h"
#include "editors/ui/XptDlg.h"
#include "editors/ui/XptEdit.h"

#include "editors/EditorFixture.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/EntryEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
    // A zero-delay timer fires only after control returns to an event loop, which here is the loop
    // that exec() of the dialog under test starts.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT inside the lambda returns only from the lambda, so a missing dialog fails the
        // test without running the action.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

template <class W> W* Find(QWidget& parent, const char* name)
{
    // findChild searches recursively, so widgets nested in layouts or group boxes are found by
    // object name alone.
    W* w = parent.findChild<W*>(name);
    // EXPECT rather than ASSERT, because a void-returning gtest ASSERT cannot be used in a
    // function that returns a value; the name is streamed so the failure says which child was
    // missing.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

bool Enabled(QWidget& parent, const char* name)
{
    return Find<QPushButton>(parent, name)->isEnabled();
}

QString Text(QWidget& parent, const char* name)
{
    // Count and value displays may be either a QLabel or a QLineEdit, so a label with the name is
    // tried first and the line edit lookup is the fallback.
    if (auto* label = parent.findChild<QLabel*>(name)) return label->text();
    return Find<QLineEdit>(parent, name)->text();
}

class MappingDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Levels are created before the rows so that each added destination and source can refer
        // to them.
        editors_test::MakeLevels(doc);
        for (int i = 0; i < 6; ++i) {
            // Names are one-based (D1 to D6, S1 to S6) and so are the numbers passed, while combo
            // indexes are zero-based: index 2 shows D3.
            editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), i + 1);
            editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i + 1), i + 1);
        }
    }
    // The sandbox is declared before the document so that it is constructed first and destroyed
    // last.
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

// --- special route mapping -------------------------------------------------------------------------------------

TEST_F(MappingDialogs, NewRouteMappingThroughBothWindows)
{
    CRouteMappingWin dialog(doc);
    // Export is hidden in this window, so only its visibility to the dialog is checked, not its
    // on-screen state.
    EXPECT_FALSE(Find<QPushButton>(dialog, "exportButton")->isVisibleTo(&dialog));
    OnNextModal([](QDialog& entry) {
        auto* triggerLevels = Find<QListWidget>(entry, "triggerLevelList");
        // Only the levels that the rows use are offered as trigger levels, and a new entry starts
        // with the first one selected.
        ASSERT_EQ(triggerLevels->count(), 2) << "the levels in use";
        EXPECT_TRUE(triggerLevels->item(0)->isSelected());
        EXPECT_FALSE(Enabled(entry, "insertButton"));
        EXPECT_FALSE(Enabled(entry, "deleteButton"));
        EXPECT_FALSE(Find<QCheckBox>(entry, "incrementSourceCheck")->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(entry, "incrementDestinationCheck")->isChecked());

        // The last of a range never stays before its first.
        auto* first = Find<QComboBox>(entry, "firstDestinationCombo");
        auto* last = Find<QComboBox>(entry, "lastDestinationCombo");
        first->setCurrentIndex(2);
        // Moving the first destination to index 2 pulls the last one up to 2 with it.
        EXPECT_EQ(last->currentIndex(), 2);
        last->setCurrentIndex(1);
        // Choosing index 1 for the last destination, below the first, is pushed back up to 2.
        EXPECT_EQ(last->currentIndex(), 2);
        last->setCurrentIndex(4);
        Find<QComboBox>(entry, "lastSourceCombo")->setCurrentIndex(1);
        Find<QLineEdit>(entry, "descriptionEdit")->setText("Cams");

        // Add moves the destination combo on; the routes are listed with their levels.
        Find<QComboBox>(entry, "routeSourceCombo")->setCurrentIndex(3);
        Find<QPushButton>(entry, "addButton")->click();
        // Two clicks add two routes: the first uses destination index 0, then the combo steps to
        // 1, so the second row is D2 and the combo ends on index 2.
        Find<QPushButton>(entry, "addButton")->click();
        auto* routes = Find<QListWidget>(entry, "routeList");
        ASSERT_EQ(routes->count(), 2);
        EXPECT_EQ(routes->item(1)->text(), QStringLiteral("D2\tS4\tV\t\t\t\t\t\t\t\t"));
        EXPECT_EQ(Find<QComboBox>(entry, "routeDestinationCombo")->currentIndex(), 2);
        // countLabel is looked up by name in the entry dialog; the mapping window also has a
        // countLabel, checked later for the list of mappings.
        EXPECT_EQ(Text(entry, "countLabel"), QStringLiteral("2"));
        EXPECT_TRUE(Enabled(entry, "insertButton"));

        // Selecting a route loads it into the controls; Delete lowers the count.
        routes->setCurrentRow(0);
        EXPECT_EQ(Find<QComboBox>(entry, "routeDestinationCombo")->currentIndex(), 0);
        Find<QPushButton>(entry, "deleteButton")->click();
        EXPECT_EQ(Text(entry, "countLabel"), QStringLiteral("1"));
        entry.accept();
    });
    // OnNew opens the modal entry dialog, so the action queued above runs inside this call.
    dialog.OnNew();
    auto* list = Find<QListWidget>(dialog, "mappingList");
    ASSERT_EQ(list->count(), 1);
    // The row reads level V, first and last destination (indexes 2 and 4, D3 and D5), then first
    // and last source (indexes 0 and 1, S1 and S2), each padded to eight characters.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("V-------\tD3      \tD5      \tS1      \tS2      "));
    EXPECT_EQ(Text(dialog, "countLabel"), QStringLiteral("1"));
    // The mapping window works on its own copy until accepted, so the document stays empty here.
    EXPECT_TRUE(doc.RouteMappings().empty()) << "only OK writes";

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(doc.RouteMappings().size(), 1u);
    const CXpt& written = *doc.RouteMappings()[0];
    EXPECT_EQ(written.m_level, 1);
    EXPECT_EQ(written.m_destination, 2);
    // The range ends go after the description as last source, then last destination: source index
    // 1 and destination index 4 give ",,,,1,4".
    EXPECT_EQ(written.m_description, "Cams,,,,1,4");
    // Of the two routes added, one was deleted before OK, so one crosspoint is stored.
    EXPECT_EQ(written.m_crosspoints.size(), 1u);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MappingDialogs, CrossingTriggersKeepTheListOpen)
{
    // No end of either lies in both ranges of the other, yet they share routes on level V.
    CXpt* wide = doc.AddRouteMapping();
    wide->m_level = 1;
    wide->m_source = 2;
    // First source index 2 with last source 3 gives S3 to S4; the last destination index 5 with
    // the default first of 0 covers D1 to D6.
    wide->m_description = "wide,,,,3,5"; // destinations 1-6, sources 3-4
    CXpt* tall = doc.AddRouteMapping();
    tall->m_level = 3;
    tall->m_destination = 2;
    tall->m_description = "tall,,,,5,3"; // destinations 3-4, sources 1-6

    CRouteMappingWin dialog(doc);
    daventor_test::ScriptedPrompter prompts;
    // The prompter expects exactly this message when OK finds the overlap; accept() is then
    // refused.
    prompts.Expect(kOverlapMessage);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.RouteMappings().size(), 2u);
    // A refused OK writes nothing, so the document is neither changed nor marked modified.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MappingDialogs, RouteEntryKeepsItsTriggerLevelsAndHoldsTheLimit)
{
    CXpt entry;
    // Bit 1 alone selects the second trigger level and leaves the first one off.
    entry.m_level = 0b10;
    CSpecialRouteMap empty(doc, entry);
    auto* levels = Find<QListWidget>(empty, "triggerLevelList");
    EXPECT_FALSE(levels->item(0)->isSelected()) << "an entry's own trigger levels are not widened";
    EXPECT_TRUE(levels->item(1)->isSelected());
    empty.accept();
    // Accepting writes the selection back, and the first level's bit stays clear.
    EXPECT_FALSE(entry.m_level & 1);

    // Apply without a selected route adds one; at the limit Add and Insert are off until a route goes.
    entry.m_crosspoints.assign(kMaxActionedRoutes - 1, 0x00000101u);
    CSpecialRouteMap full(doc, entry);
    Find<QListWidget>(full, "routeList")->setCurrentRow(-1);
    // With no row selected, Apply appends the routes from the controls instead of replacing a row.
    full.OnApply();
    EXPECT_EQ(Text(full, "countLabel"), QString::number(kMaxActionedRoutes));
    EXPECT_FALSE(Enabled(full, "addButton"));
    EXPECT_FALSE(Enabled(full, "insertButton"));
    full.OnAdd();
    // At the limit OnAdd adds nothing, even when called directly rather than through the disabled
    // button.
    EXPECT_EQ(full.Entry().RowCount(), kMaxActionedRoutes);
    full.OnDelete();
    EXPECT_TRUE(Enabled(full, "addButton"));
    EXPECT_TRUE(Enabled(full, "insertButton"));
}

TEST_F(MappingDialogs, RouteEntryStepsThroughItsRoutes)
{
    CXpt entry;
    entry.m_level = 1;
    entry.m_crosspoints = {0x00000101u, 0x00020301u, 0x00040502u};
    CSpecialRouteMap dialog(doc, entry);
    auto* routes = Find<QListWidget>(dialog, "routeList");
    auto* destination = Find<QComboBox>(dialog, "routeDestinationCombo");
    auto* source = Find<QComboBox>(dialog, "routeSourceCombo");
    // Crosspoint words are decoded by router version, so the expected combo indexes are decoded
    // with the same version the document reports.
    const float generation = doc.GetRouterVersion();
    auto expectLoaded = [&](int row) {
        EXPECT_EQ(routes->currentRow(), row);
        // A loaded route must show that crosspoint's destination and source as combo indexes.
        const CCrosspoint route(entry.m_crosspoints[static_cast<size_t>(row)]);
        EXPECT_EQ(destination->currentIndex(), route.GetDestination(generation)) << row;
        EXPECT_EQ(source->currentIndex(), route.GetSource(generation)) << row;
    };
    expectLoaded(0);
    // Stepping back from row 0 keeps row 0 loaded rather than wrapping round.
    dialog.SelectPreviousRoute(); // nothing before the first
    expectLoaded(0);
    dialog.SelectNextRoute();
    expectLoaded(1);
    dialog.SelectNextRoute();
    // Stepping past row 2, the last of three, keeps row 2.
    dialog.SelectNextRoute(); // nothing after the last
    expectLoaded(2);
    dialog.SelectPreviousRoute();
    expectLoaded(1);
}

// --- special crosspoint mapping --------------------------------------------------------------------------------

TEST_F(MappingDialogs, ChangingOnlyTheLevelReachesTheDocument)
{
    CXpt* e = doc.AddCrosspointMapping();
    e->m_destination = 1;
    // The crosspoint word is a fixed value whose rendering is checked below through the edit
    // dialog.
    e->m_crosspoints = {0x00050312u};
    CXptDlg dialog(doc);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "sourceCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "inputCheck")->isChecked());
    auto* list = Find<QListWidget>(dialog, "mappingList");
    ASSERT_EQ(list->count(), 1);
    // With m_level left at its default the row shows VIDEO, and destination 1 shows D2 because the
    // rows' names are one-based.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("VIDEO   \tD2      \tS1      "));
    list->setCurrentRow(0);
    OnNextModal([](QDialog& edit) {
        // The edit dialog opens on the first crosspoint row and loads it into the address field.
        EXPECT_EQ(Find<QListWidget>(edit, "crosspointList")->item(0)->text(), QStringLiteral("12\t5\t3"));
        EXPECT_EQ(Text(edit, "addressEdit"), QStringLiteral("12"));
        // Only the level changes; the crosspoints are left as they were.
        Find<QComboBox>(edit, "levelCombo")->setCurrentIndex(1);
        edit.accept();
    });
    // OnEdit opens the modal edit on the selected row, which is why row 0 is selected first.
    dialog.OnEdit();
    // The mapping list row is rebuilt from the edited copy straight away, before the outer OK.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("AUDIO   \tD2      \tS1      "));
    dialog.accept();
    // Index 1 of the level combo is stored as level 1, AUDIO, once the outer dialog is accepted.
    EXPECT_EQ(doc.CrosspointMappings()[0]->m_level, 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MappingDialogs, CrosspointRowsFollowTheFieldsAndButtons)
{
    CXpt entry;
    {
        // Scoped so that this editor over the empty entry is destroyed before the second one is
        // built on the same entry.
        CXptEdit fresh(doc, entry);
        EXPECT_FALSE(Enabled(fresh, "insertButton"));
        EXPECT_FALSE(Enabled(fresh, "previousButton"));
        EXPECT_FALSE(Enabled(fresh, "nextButton"));
        // An empty entry fills the fields with defaults: address 0, input 1 and output 1.
        EXPECT_EQ(Text(fresh, "addressEdit"), QStringLiteral("0"));
        EXPECT_EQ(Text(fresh, "inputEdit"), QStringLiteral("1"));
        EXPECT_EQ(Text(fresh, "outputEdit"), QStringLiteral("1"));
    }
    entry.m_crosspoints = {0x010101u, 0x020202u, 0x030303u};
    CXptEdit edit(doc, entry);
    auto* rows = Find<QListWidget>(edit, "crosspointList");
    // With rows present the first one is selected on opening, so Previous starts disabled.
    EXPECT_EQ(rows->currentRow(), 0);
    EXPECT_FALSE(Enabled(edit, "previousButton"));
    EXPECT_TRUE(Enabled(edit, "nextButton"));
    Find<QPushButton>(edit, "nextButton")->click();
    EXPECT_EQ(rows->currentRow(), 1);
    EXPECT_TRUE(Enabled(edit, "previousButton"));

    // Typing in a field rewrites the selected row's byte.
    auto* output = Find<CParsedEdit>(edit, "outputEdit");
    output->setText("40");
    // setText does not emit textEdited, so the signal is emitted by hand as if the user had typed.
    emit output->textEdited(QStringLiteral("40"));
    // Row 1 now shows output 40 between its unchanged address and input fields.
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral("2 \t40\t2"));

    Find<QPushButton>(edit, "deleteButton")->click();
    EXPECT_EQ(rows->count(), 2);
    // Deleting row 1 of three keeps the current row at 1, which now holds the former third row.
    EXPECT_EQ(rows->currentRow(), 1);
    EXPECT_EQ(Text(edit, "addressEdit"), QStringLiteral("3")) << "the third is selected and loaded";
    EXPECT_FALSE(Enabled(edit, "nextButton"));
    edit.accept();
    EXPECT_TRUE(edit.Changed());
    // Only the deleted middle word is gone; the output of 40 typed into that row does not reach
    // the entry.
    EXPECT_EQ(entry.m_crosspoints, (std::vector<uint32_t>{0x010101u, 0x030303u}));
}

// --- data mapping tables ---------------------------------------------------------------------------------------

TEST_F(MappingDialogs, DataTableAddAndDeleteRuns)
{
    CDataTable& table = *doc.AddDataTable();
    // With a third argument of 0 the window is titled as a level mapping table.
    CDataMap dialog(doc, table, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Level Mapping Table"));
    EXPECT_FALSE(Enabled(dialog, "insertButton"));
    EXPECT_FALSE(Enabled(dialog, "deleteButton"));

    OnNextModal([](QDialog& ask) {
        EXPECT_EQ(ask.windowTitle(), QStringLiteral("New Bytes"));
        Find<QLineEdit>(ask, "countEdit")->setText("12");
        // 250 is the first value and each byte adds the step of 3 modulo 256: 250, 253, 0, 3, and
        // so on.
        Find<QLineEdit>(ask, "valueEdit")->setText("250");
        Find<QLineEdit>(ask, "stepEdit")->setText("3");
        ask.accept();
    });
    dialog.OnAdd();
    auto* rows = Find<QListWidget>(dialog, "byteList");
    ASSERT_EQ(rows->count(), 2);
    // Each row covers ten bytes. Byte 11 is 250 + 10 × 3 = 280, and 280 − 256 gives 24; byte 12 is
    // 27.
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral(" 11- 20\t24\t27\t"));
    EXPECT_EQ(Text(dialog, "countLabel"), QStringLiteral("12"));
    // After the run the last byte added, byte 12, is named in byteEdit and its value, 27, is
    // loaded.
    EXPECT_EQ(Text(dialog, "byteEdit"), QStringLiteral("12"));
    EXPECT_EQ(Text(dialog, "valueEdit"), QStringLiteral("27"));
    EXPECT_TRUE(Enabled(dialog, "deleteButton"));

    // Typing a value changes the named byte and its row.
    auto* byte = Find<CParsedEdit>(dialog, "byteEdit");
    byte->setText("3");
    // Naming byte 3 loads its value, 250 + 2 × 3 = 256, which wraps to 0.
    EXPECT_EQ(Text(dialog, "valueEdit"), QStringLiteral("0"));
    auto* value = Find<CParsedEdit>(dialog, "valueEdit");
    value->setText("9");
    emit value->textEdited(QStringLiteral("9"));
    // Row 0 now holds 250, 253 and the typed 9 as its third byte.
    EXPECT_TRUE(rows->item(0)->text().startsWith(QStringLiteral("  1- 10\t250\t253\t9 \t")));

    // Deleting the only byte of the last row removes that row; deleting every byte empties the list.
    byte->setText("11");
    OnNextModal([](QDialog& ask) {
        EXPECT_EQ(ask.windowTitle(), QStringLiteral("Delete Bytes"));
        // Deleting takes only a count, so the value field of the shared prompt is disabled.
        EXPECT_FALSE(Find<QLineEdit>(ask, "valueEdit")->isEnabled());
        Find<QLineEdit>(ask, "countEdit")->setText("1");
        ask.accept();
    });
    dialog.OnDelete();
    // Byte 11 is deleted, so row 1 starts with the former byte 12, 27.
    EXPECT_EQ(rows->item(1)->text(), QStringLiteral(" 11- 20\t27\t"));
    // Accepting the prompt unchanged still deletes a byte, and with it the last byte of row 1 and
    // the row itself.
    OnNextModal([](QDialog& ask) { ask.accept(); });
    dialog.OnDelete();
    EXPECT_EQ(rows->count(), 1);
    byte->setText("1");
    OnNextModal([](QDialog& ask) {
        // A count past the end deletes up to the last byte and no further, emptying the table from
        // byte 1.
        Find<QLineEdit>(ask, "countEdit")->setText("99");
        ask.accept();
    });
    dialog.OnDelete();
    EXPECT_EQ(rows->count(), 0);
    EXPECT_EQ(Text(dialog, "countLabel"), QStringLiteral("0"));
    EXPECT_FALSE(Enabled(dialog, "insertButton"));
    EXPECT_FALSE(Enabled(dialog, "deleteButton"));
    // The dialog writes its edits straight to the table, which is why it is empty before OK.
    EXPECT_TRUE(table.m_bytes.empty());
    dialog.accept();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MappingDialogs, DataTableInsertAndDescription)
{
    CDataTable& table = *doc.AddDataTable();
    table.m_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    {
        CDataMap dialog(doc, table, 2);
        // On an existing table, byte 1 is named first with its value loaded.
        EXPECT_EQ(Text(dialog, "byteEdit"), QStringLiteral("1"));
        EXPECT_EQ(Text(dialog, "valueEdit"), QStringLiteral("1"));
        Find<CParsedEdit>(dialog, "byteEdit")->setText("5");
        OnNextModal([](QDialog& ask) {
            Find<QLineEdit>(ask, "countEdit")->setText("3");
            // With increment off every inserted byte gets the prompt's value, which is left at 0.
            Find<QCheckBox>(ask, "incrementCheck")->setChecked(false);
            ask.accept();
        });
        dialog.OnInsert();
        // The three zeros go in before byte 5, moving the old bytes 5 to 10 along by three.
        EXPECT_EQ(dialog.Editor().Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 10}));
        // Byte 7 is the last of the inserted bytes, 5 + 3 − 1.
        EXPECT_EQ(Text(dialog, "byteEdit"), QStringLiteral("7"));
        // Thirteen bytes take two rows of ten.
        EXPECT_EQ(Find<QListWidget>(dialog, "byteList")->count(), 2);
        // Cancel drops the edits; the checks after the block depend on this.
        dialog.reject();
    }
    EXPECT_EQ(table.m_bytes.size(), 10u) << "Cancel leaves the table";
    EXPECT_FALSE(doc.IsModified());

    CDataMap described(doc, table, 2);
    Find<QLineEdit>(described, "descriptionEdit")->setText("sources");
    described.accept();
    EXPECT_EQ(table.m_description, "sources");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MappingDialogs, AStoredDescriptionPastTheLimitIsNotCut)
{
    CDataTable& table = *doc.AddDataTable();
    table.m_description = std::string(70, 'x');
    CDataMap dialog(doc, table, 0);
    auto* description = Find<QLineEdit>(dialog, "descriptionEdit");
    // A stored description longer than 64 characters is loaded whole, not cut to fit.
    EXPECT_EQ(description->text().size(), 70);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Enter no more than 64 characters.");
    dialog.accept();
    // OK is refused while the field holds more than 64 characters, and the table keeps its old
    // text.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table.m_description.size(), 70u);
    description->setText(QString(64, QLatin1Char('y')));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(table.m_description, std::string(64, 'y'));
}

TEST_F(MappingDialogs, NewBytesRefusesBadNumbersAndStaysOpen)
{
    daventor_test::ScriptedPrompter prompts;
    // With a null parent and 0 the dialog asks for new bytes, with every field enabled.
    CNewByte ask(nullptr, 0);
    Find<QLineEdit>(ask, "countEdit")->setText("two");
    prompts.Expect("Please enter an integer.");
    ask.accept();
    // The prompt names the failure, and the dialog stays open for the value to be corrected.
    EXPECT_NE(ask.result(), QDialog::Accepted);
    Find<QLineEdit>(ask, "countEdit")->setText("2");
    Find<QLineEdit>(ask, "stepEdit")->setText("300");
    // Count is checked before step: with a valid count, a step of 300 is refused next.
    prompts.Expect("Please enter an integer between 0 and 255.");
    ask.accept();
    EXPECT_NE(ask.result(), QDialog::Accepted);
    Find<QLineEdit>(ask, "stepEdit")->setText("255");
    ask.accept();
    EXPECT_EQ(ask.result(), QDialog::Accepted);
    // Only an accepted dialog fills m_values, with the parsed count and step.
    EXPECT_EQ(ask.m_values.count, 2);
    EXPECT_EQ(ask.m_values.step, 255);
}

TEST_F(MappingDialogs, ATablePositionTheDocumentLacksIsRefused)
{
    for (int i = 0; i < 3; ++i)
        doc.AddDataTable();
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kNoDataTableMessage);
    // RunDataTable reports failure through the prompter before opening any window.
    EXPECT_FALSE(RunDataTable(doc, nullptr, 3));
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
