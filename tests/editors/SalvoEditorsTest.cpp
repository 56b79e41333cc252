// The salvo list (limits, copies, deletes, the salvo to fire, write-back) and the salvo editor's rows and
// controls without a router.
#include "editors/Salvos.h"

#include "SalvoFixture.h"
#include "SalvoHolders.h"
#include "controller/UsersFile.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>

using namespace fw;
using namespace links;
using namespace model;

using namespace editors;
using namespace salvo_test;

namespace {

class SalvoListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO"});
        for (const char* name : {"ONE", "TWO", "THREE"}) {
            CSalvo* s = doc.AddSalvo();
            s->m_name = name;
            s->m_description = std::string(name) + " desc";
        }
    }
    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
};

TEST_F(SalvoListTest, LimitFromProfileAndGeneration)
{
    struct Case
    {
        const char* profileText;
        float generation;
        int limit;
    } cases[] = {
        {"", 7.0f, 32}, {"[Default]\nMaximum Salvos=64\n", 7.9f, 64}, {"[Default]\nMaximum Salvos=64\n", 8.0f, 250}};
    for (const Case& c : cases) {
        profile.WriteProfile(c.profileText);
        doc.SetRouterVersion(c.generation);
        SalvoListEditor list(doc);
        EXPECT_EQ(list.Limit(), c.limit) << c.generation;
        EXPECT_EQ(list.LimitText(), "Salvo's ( Limit " + std::to_string(c.limit) + " )");
    }
}

TEST_F(SalvoListTest, AListAtOrAboveTheLimitTakesNoMore)
{
    profile.WriteProfile("[Default]\nMaximum Salvos=2\n");
    doc.SetRouterVersion(7.0f);
    SalvoListEditor list(doc);
    EXPECT_EQ(list.RowCount(), 3) << "a document with more salvos than the limit lists them all";
    prompts.Expect("Maximum number of Salvos defined").Expect("Maximum number of Salvos defined");
    EXPECT_FALSE(list.HasRoom());
    EXPECT_EQ(list.Copy(0), -1);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Warning);
}

TEST_F(SalvoListTest, RowsCopyAndDeleteRenumber)
{
    SalvoListEditor list(doc);
    EXPECT_EQ(list.RowText(0), "1\tONE             \tONE desc            ");
    EXPECT_EQ(list.Copy(0), 3);
    EXPECT_EQ(list.Salvo(3).m_name, "ONE") << "a copy keeps the name";
    EXPECT_EQ(list.Delete(1), 1);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowText(1).substr(0, 7), "2\tTHREE");
    EXPECT_EQ(list.Delete(2), 1) << "deleting the last row selects the new last";
    ASSERT_TRUE(list.Commit());
    ASSERT_EQ(doc.Salvos().size(), 2u);
    EXPECT_EQ(doc.Salvos()[1]->m_name, "THREE");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SalvoListTest, SalvoToFireFollowsItsSalvo)
{
    // Firing the third: deleting the first moves it to 2. Firing the second: deleting it switches firing off
    // rather than firing whichever salvo takes its place, and OK says so first.
    struct Case
    {
        int fire;
        int deleteRow;
        int stored;
    } cases[] = {{3, 0, 2}, {2, 1, 0}, {1, 2, 1}};
    for (const Case& c : cases) {
        doc.RemoveAllSalvos();
        for (const char* name : {"ONE", "TWO", "THREE"})
            doc.AddSalvo()->m_name = name;
        doc.SetSalvoToFire(c.fire);
        SalvoListEditor list(doc);
        EXPECT_TRUE(list.FireEnabled());
        list.Delete(c.deleteRow);
        EXPECT_EQ(list.FireEnabled(), c.stored != 0);
        if (c.stored == 0)
            prompts.Expect("These refer to salvos that are no longer in the salvo list:\n"
                           "  Salvo to fire after download (TWO) is switched off\n"
                           "\nOK removes those references; Cancel returns to the salvo list.");
        ASSERT_TRUE(list.Commit());
        EXPECT_EQ(doc.GetSalvoToFire(), c.stored) << c.fire << " " << c.deleteRow;
    }
}

TEST_F(SalvoListTest, OkWithoutChangeLeavesTheDocument)
{
    doc.SetSalvoToFire(2);
    const CSalvo* first = doc.Salvos()[0].get();
    SalvoListEditor list(doc);
    list.EditAccepted(false);
    ASSERT_TRUE(list.Commit());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Salvos()[0].get(), first);

    // Unticking the fire check stores 0.
    SalvoListEditor untick(doc);
    untick.SetFireEnabled(false);
    ASSERT_TRUE(untick.Commit());
    EXPECT_EQ(doc.GetSalvoToFire(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Salvos().size(), 3u);
}

// The holders of salvo numbers of SalvoHolders.h on THREE and FOUR.
class SalvoHolderTest : public SalvoListTest
{
protected:
    void SetUp() override
    {
        SalvoListTest::SetUp();
        salvo_holders::Make(doc);
    }

    std::map<std::string, std::string> Named() const { return salvo_holders::Named(doc); }
};

// Deleting ONE (above every holder) and FOUR (the second holder's own salvo): the question names each holder that
// loses its salvo; Cancel returns to the list with the document as it was; OK leaves every other holder on THREE by
// its new number and drops the lost ones (a key cleared, an event gone, firing switched off).
TEST_F(SalvoHolderTest, ReferencesFollowTheirSalvosAndTheLostAreAskedAboutAndDropped)
{
    std::map<std::string, std::string> before = Named();
    EXPECT_EQ(before["Kemrow key 1"], "FOUR");
    EXPECT_EQ(before["event at 1"], "THREE");
    EXPECT_EQ(before["fire"], "FOUR");
    const std::string question = "These refer to salvos that are no longer in the salvo list:\n"
                                 "  Salvo to fire after download (FOUR) is switched off\n"
                                 "  Schedule event 2 (02:00:00:00, FOUR) goes with its salvo\n"
                                 "  Panel DESK loses 1 salvo key (of 2)\n"
                                 "  Panel JAS loses 1 salvo key (of 2)\n"
                                 "  Panel LCD loses 1 salvo key (of 2)\n"
                                 "  Panel EDESK loses 1 salvo key (of 2)\n"
                                 "  Local panel of RTR-1 loses 1 salvo key (of 2)\n"
                                 "  Parallel interface HARN-1 loses 1 salvo key (of 2)\n"
                                 "\nOK removes those references; Cancel returns to the salvo list.";

    SalvoListEditor list(doc);
    list.Delete(3); // FOUR
    list.Delete(0); // ONE
    prompts.Expect(question, fw::Answer::Cancel);
    EXPECT_FALSE(list.Commit());
    EXPECT_EQ(doc.Salvos().size(), 5u);
    EXPECT_EQ(Named(), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(list.RowCount(), 3) << "the list stays as edited";

    prompts.Expect(question, fw::Answer::Ok);
    ASSERT_TRUE(list.Commit());
    ASSERT_EQ(doc.Salvos().size(), 3u);
    std::map<std::string, std::string> expected = before;
    for (auto& [holder, salvo] : expected)
        if (salvo == "FOUR") salvo = holder.find(" key ") != std::string::npos ? "unused 0" : ""; // cleared keys
    expected.erase("event at 2");
    EXPECT_EQ(Named(), expected);
    EXPECT_EQ(doc.ScheduleEvents().size(), 2u);
    EXPECT_EQ(controller::GetActionText(*doc.ScheduleEvents()[0]), "[SALVO2]") << "schedule.ini names THREE";
    EXPECT_EQ(doc.GetSalvoToFire(), 0);
}

// Deleting only ONE takes every holder along without a question; OK without a change asks nothing and changes
// nothing.
TEST_F(SalvoHolderTest, DeletingAboveAsksNothingAndOkWithoutChangeLeavesThemAlone)
{
    const std::map<std::string, std::string> before = Named();
    SalvoListEditor unchanged(doc);
    ASSERT_TRUE(unchanged.Commit());
    EXPECT_EQ(Named(), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Panels()[0]->keyValue[0], 2);

    SalvoListEditor list(doc);
    list.Delete(0);
    ASSERT_TRUE(list.Commit());
    EXPECT_EQ(Named(), before);
    EXPECT_EQ(doc.Panels()[0]->keyValue[0], 1);
    EXPECT_EQ(doc.GetSalvoToFire(), 3);
    EXPECT_TRUE(prompts.Texts().empty());
}

// A "16 Salvos" key on no salvo is -1, which the document's file stores as 65535 and gives back so: either way it is
// no salvo key, neither counted nor changed.
TEST_F(SalvoHolderTest, AnEmptySalvoKeyReadBackFromTheFileIsNoKey)
{
    auto& port = dynamic_cast<CParallelPort&>(*doc.SpecialInterfaceList()[0]);
    std::array<int32_t, 16> expected;
    expected.fill(0xFFFF); // the empty keys as the file gives them back
    expected[0] = 2;
    expected[1] = 3;
    expected[2] = 4; // a third key, on FIVE
    port.m_pinMap[1] = expected;

    SalvoListEditor list(doc);
    list.Delete(3); // FOUR
    prompts.ExpectContaining("\n  Parallel interface HARN-1 loses 1 salvo key (of 3)\n", fw::Answer::Ok);
    ASSERT_TRUE(list.Commit());
    expected[1] = -1;
    expected[2] = 3;
    EXPECT_EQ(port.m_pinMap[1], expected);
}

// Beside the holders on THREE and FOUR, one of each on 5, just past the list of five, and the parallel interface's
// none values. Salvos added at the end (a copy and a new one) move no salvo: nothing is asked and the holders on THREE
// and FOUR stay. Salvo keys and the salvo to fire were set past the list on purpose, so they keep their numbers and
// come to name the salvos added there; a schedule event (whose editor offers only made salvos) and a "16 Salvos" pin
// (which stores a number at or past the salvo count as none) are moved past the new end by the two salvos gained, so
// that they name no salvo. Put back (a copy deleted again), left unchanged, or with a salvo deleted, nothing past the
// list moves.
TEST_F(SalvoHolderTest, SalvosAddedAtTheEndComeToBeNamedByKeysSetPastTheList)
{
    for (CPanel* panel : {doc.Panels()[0].get(), doc.Panels()[1].get(), doc.Panels()[2].get(), doc.Panels()[3].get(),
                          &doc.Frames()[0]->m_localPanel}) {
        const bool second = panel->model == "Jastel" || panel->model == "Ivrel";
        panel->keyType[3] = panel->keyType[0];
        (second ? panel->keyValue2 : panel->keyValue)[3] = panel_type::IsESeries(panel->typeCode) ? 0x305 : 5;
    }
    CScheduleEvent& past = *doc.AddScheduleEvent();
    past.m_salvo = 5;
    past.m_hours = 5;
    auto& port = dynamic_cast<CParallelPort&>(*doc.SpecialInterfaceList()[0]);
    port.m_pinMap[1][2] = 5;
    port.m_pinMap[1][3] = 0xFFFF; // "-0-" as the file gives it back
    doc.SetSalvoToFire(6);
    // Every number past the list, by holder.
    auto pastNumbers = [&] {
        std::vector<int> numbers;
        for (const CPanel* panel : {doc.Panels()[0].get(), doc.Panels()[1].get(), doc.Panels()[2].get(),
                                    doc.Panels()[3].get(), &doc.Frames()[0]->m_localPanel}) {
            const bool second = panel->model == "Jastel" || panel->model == "Ivrel";
            numbers.push_back(panel->keyType[3] == panel->keyType[0] ? (second ? panel->keyValue2 : panel->keyValue)[3]
                                                                     : -2);
        }
        numbers.push_back(doc.ScheduleEvents().back()->m_hours == 5 ? doc.ScheduleEvents().back()->m_salvo : -2);
        numbers.push_back(port.m_pinMap[1][2]);
        numbers.push_back(doc.GetSalvoToFire());
        return numbers;
    };
    const std::map<std::string, std::string> before = Named();
    const std::array<int32_t, 16> pins = port.m_pinMap[1];
    const std::vector<int> set = {5, 5, 5, 0x305, 5, 5, 5, 6};

    SalvoListEditor unchanged(doc);
    ASSERT_TRUE(unchanged.Commit());
    SalvoListEditor putBack(doc);
    putBack.Delete(putBack.Copy(0));
    EXPECT_EQ(putBack.FireValue(), 6);
    ASSERT_TRUE(putBack.Commit());
    EXPECT_EQ(pastNumbers(), set);
    EXPECT_EQ(port.m_pinMap[1], pins);

    SalvoListEditor list(doc);
    list.Copy(0);
    EXPECT_EQ(list.FireValue(), 6) << "the window shows the salvo to fire where it was set";
    auto added = std::make_unique<CSalvo>();
    added->m_name = "NEW";
    list.AppendNew(std::move(added));
    EXPECT_EQ(list.FireValue(), 6);
    ASSERT_TRUE(list.Commit());
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
    ASSERT_EQ(doc.Salvos().size(), 7u);
    EXPECT_EQ(pastNumbers(), (std::vector<int>{5, 5, 5, 0x305, 5, 7, 7, 6}))
        << "the keys and the salvo to fire now name the copy; the event and the pin still name none";
    EXPECT_EQ(doc.Salvos()[5]->m_name, doc.Salvos()[0]->m_name);
    EXPECT_EQ(doc.Salvos()[6]->m_name, "NEW");
    std::array<int32_t, 16> moved = pins;
    moved[2] = 7;
    EXPECT_EQ(port.m_pinMap[1], moved) << "\"-0-\" stays";
    std::map<std::string, std::string> firing = before;
    firing["fire"] = "ONE"; // the copy's name
    EXPECT_EQ(Named(), firing);

    // Deleting NEW keeps them on the copy; deleting the copy as well takes them with their salvo, asked about.
    SalvoListEditor back(doc);
    back.Delete(6);
    EXPECT_EQ(back.FireValue(), 6);
    back.Delete(5);
    EXPECT_EQ(back.FireValue(), 0);
    prompts.ExpectContaining("\n  Panel DESK loses 1 salvo key (of 3)\n", fw::Answer::Ok);
    ASSERT_TRUE(back.Commit());
    EXPECT_EQ(pastNumbers(), (std::vector<int>{-2, -2, -2, -2, -2, 7, 7, 0}))
        << "the keys and the salvo to fire named the deleted salvos, and the question said so";
}

// The salvo to fire past the list keeps its number as the list grows, also where the list's limit is near, and comes
// to fire the salvo made there; one typed in the window keeps its number too, and an emptied field stays empty.
TEST_F(SalvoListTest, SalvoToFirePastTheListKeepsItsNumberAsTheListGrows)
{
    doc.SetRouterVersion(7.0f);
    struct Case
    {
        int salvos;
        int fire; // from 1
        int added;
    } cases[] = {{3, 4, 1}, {3, 5, 1}, {3, 6, 2}, {3, 4, 3}, {30, 31, 1}, {30, 31, 2}, {30, 32, 2}};
    for (const Case& c : cases) {
        doc.RemoveAllSalvos();
        for (int n = 0; n < c.salvos; ++n)
            doc.AddSalvo()->m_name = "S" + std::to_string(n + 1);
        doc.SetSalvoToFire(c.fire);
        SalvoListEditor list(doc);
        for (int n = 0; n < c.added; ++n)
            list.Copy(0);
        EXPECT_EQ(list.FireValue(), c.fire) << c.salvos << " " << c.fire << " " << c.added;
        EXPECT_TRUE(list.FireEnabled());
        ASSERT_TRUE(list.Commit());
        EXPECT_EQ(doc.GetSalvoToFire(), c.fire);
    }
    // Typed as 5 past a list of three: copies and a deletion leave it on 5.
    doc.RemoveAllSalvos();
    for (int n = 0; n < 3; ++n)
        doc.AddSalvo()->m_name = "S" + std::to_string(n + 1);
    SalvoListEditor list(doc);
    list.SetFireEnabled(true);
    list.SetFireValue(5);
    list.Copy(0);
    EXPECT_EQ(list.FireValue(), 5);
    list.Copy(0);
    EXPECT_EQ(list.FireValue(), 5);
    list.Delete(0);
    EXPECT_EQ(list.FireValue(), 5);
    // An emptied field gives -1, which New and Copy leave as it is: OK refuses it.
    list.SetFireValue(-1);
    list.Copy(0);
    EXPECT_EQ(list.FireValue(), -1);
    EXPECT_TRUE(prompts.Texts().empty());
    prompts.Expect("Specified salvo is greater than maximum salvo. Please select a valid salvo number.");
    EXPECT_FALSE(list.Commit());
}

TEST_F(SalvoListTest, SalvoToFireChecks)
{
    doc.SetRouterVersion(7.0f); // limit 32
    SalvoListEditor list(doc);
    EXPECT_EQ(list.FireValue(), 0);
    list.SetFireEnabled(true);
    EXPECT_EQ(list.FireValue(), 1) << "ticking with no salvo chosen proposes the first";

    const std::string outOfRange = "Specified salvo is greater than maximum salvo. Please select a valid salvo number.";
    struct Case
    {
        int value;
        SalvoListEditor::FireCheck result;
        const char* text;
    } cases[] = {{0, SalvoListEditor::FireCheck::OutOfRange, outOfRange.c_str()},
                 {-1, SalvoListEditor::FireCheck::OutOfRange, outOfRange.c_str()},
                 {33, SalvoListEditor::FireCheck::OutOfRange, outOfRange.c_str()},
                 {4, SalvoListEditor::FireCheck::Missing, "Warning: Specified salvo does not exist."},
                 {3, SalvoListEditor::FireCheck::Valid, nullptr}};
    for (const Case& c : cases) {
        if (c.text) prompts.Expect(c.text);
        list.SetFireValue(c.value);
        EXPECT_EQ(list.CheckFireValue(), c.result) << c.value;
    }

    // OK refuses an out-of-range number even when the edit never lost the focus.
    list.SetFireValue(40);
    prompts.Expect(outOfRange);
    EXPECT_FALSE(list.Commit());
    EXPECT_FALSE(doc.IsModified());
    list.SetFireValue(4);
    EXPECT_TRUE(list.Commit());
    EXPECT_EQ(doc.GetSalvoToFire(), 4);
}

// --- salvo editor ----------------------------------------------------------------------------------------------

class SalvoEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO", "TC"});
        AddSource(doc, "CAM1", 0b011);
        AddSource(doc, "CAM2", 0b111);
        AddDestination(doc, "MON1", 0b101);
        AddDestination(doc, "MON2", 0b111);
        AddDestination(doc, "MON3", 0b111);
    }
    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CSalvo salvo;
};

TEST_F(SalvoEditorTest, OpeningAnEmptySalvo)
{
    SalvoEditor editor(doc, salvo);
    EXPECT_FALSE(editor.Changed());
    EXPECT_EQ(editor.LimitText(), "Crosspoints (Limit 1728)");
    EXPECT_EQ(editor.m_sourceChoice, 0);
    EXPECT_EQ(editor.m_destinationChoice, 0);
    EXPECT_EQ(editor.m_levelChoice, 0b001) << "the levels both the first source and the first destination have";
    EXPECT_EQ(editor.m_currentLevelMask, 0b001);
    EXPECT_FALSE(editor.InsertDeleteEnabled());
    EXPECT_FALSE(editor.m_incrementSource);
    EXPECT_TRUE(editor.m_incrementDestination);
    EXPECT_EQ(editor.LevelsInUse(), (std::vector<int>{0, 1, 2}));

    doc.SetRouterVersion(7.5f);
    SalvoEditor older(doc, salvo);
    EXPECT_EQ(older.Limit(), 256);

    // Without sources there is nothing to choose, and Add does nothing.
    CDaventorDoc empty;
    UseLevels(empty, {"VIDEO"});
    SalvoEditor bare(empty, salvo);
    EXPECT_EQ(bare.m_sourceChoice, -1);
    EXPECT_FALSE(bare.Add());
    EXPECT_EQ(bare.RowCount(), 0);
}

TEST_F(SalvoEditorTest, OpeningASalvoWithCrosspointsShowsTheFirstAndDropsStrayRows)
{
    salvo.m_crosspoints = {Word(1, 2, 0b110), Word(5, 0, 1), Word(0, 1, 1)};
    SalvoEditor editor(doc, salvo);
    EXPECT_TRUE(editor.Changed()) << "rows added while opening count as a change";
    ASSERT_EQ(editor.RowCount(), 2) << "a word naming source 6 of 2 gets no row";
    EXPECT_EQ(editor.RowText(0), "CAM2    \tMON3    \t\tx\tx\t\t\t\t\t\t");
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_EQ(editor.m_sourceChoice, 1);
    EXPECT_EQ(editor.m_destinationChoice, 2);
    EXPECT_EQ(editor.m_levelChoice, 0b110);
    EXPECT_TRUE(editor.InsertDeleteEnabled());
}

TEST_F(SalvoEditorTest, AddInsertApplyDelete)
{
    SalvoEditor editor(doc, salvo);
    editor.m_levelChoice = 0b011;
    ASSERT_TRUE(editor.Add());
    ASSERT_TRUE(editor.Add());
    ASSERT_TRUE(editor.Add());
    ASSERT_TRUE(editor.Add());
    ASSERT_EQ(editor.RowCount(), 4);
    // The destination advanced after each Add and stays on the last one.
    EXPECT_EQ(CCrosspoint(editor.Word(1)).GetDestination(10.0f), 1);
    EXPECT_EQ(CCrosspoint(editor.Word(3)).GetDestination(10.0f), 2);
    EXPECT_EQ(editor.Selected(), 3);
    EXPECT_EQ(editor.m_currentLevelMask, 0b011);

    // Insert ignores a changed level list: it takes the levels of the last added crosspoint.
    editor.ShowRow(1);
    editor.m_levelChoice = 0b100;
    editor.m_sourceChoice = 1;
    ASSERT_TRUE(editor.Insert());
    EXPECT_EQ(editor.Selected(), 1);
    EXPECT_EQ(editor.Word(1), Word(1, 1, 0b011));
    EXPECT_EQ(editor.m_destinationChoice, 2) << "increments apply";

    // Apply rewrites the selected row from the controls, level list included.
    editor.m_levelChoice = 0b100;
    editor.m_destinationChoice = 0;
    ASSERT_TRUE(editor.Apply());
    EXPECT_EQ(editor.Word(1), Word(1, 0, 0b100));
    EXPECT_EQ(editor.m_currentLevelMask, 0b100);

    editor.ShowRow(4);
    ASSERT_TRUE(editor.Delete());
    EXPECT_EQ(editor.Selected(), 3) << "deleting the last row selects the new last";
    for (int i = 0; i < 4; ++i) {
        editor.ShowRow(0);
        editor.Delete();
    }
    EXPECT_EQ(editor.RowCount(), 0);
    EXPECT_FALSE(editor.InsertDeleteEnabled());
}

TEST_F(SalvoEditorTest, RowMovesAndStepping)
{
    salvo.m_crosspoints = {Word(0, 0, 1), Word(1, 1, 1), Word(0, 2, 1)};
    SalvoEditor editor(doc, salvo);
    editor.MoveUp(); // at the top: nothing
    EXPECT_EQ(editor.Word(0), Word(0, 0, 1));
    editor.MoveDown();
    EXPECT_EQ(editor.Word(1), Word(0, 0, 1));
    EXPECT_EQ(editor.Selected(), 1);
    editor.SelectNext();
    editor.MoveDown(); // at the end: nothing
    EXPECT_EQ(editor.Word(2), Word(0, 2, 1));
    editor.SelectPrevious();
    EXPECT_EQ(editor.Selected(), 1);
}

TEST_F(SalvoEditorTest, FullListRefusesAddAndInsert)
{
    doc.SetRouterVersion(7.0f);
    CCrosspoint x;
    x.SetLevels(1);
    salvo.m_crosspoints.assign(256, x.GetValue());
    SalvoEditor editor(doc, salvo);
    ASSERT_EQ(editor.RowCount(), 256);
    prompts.Expect("Maximum number of Crosspoints for this salvo defined")
        .Expect("Maximum number of Crosspoints for this salvo defined");
    EXPECT_FALSE(editor.Add());
    EXPECT_FALSE(editor.Insert());
    EXPECT_EQ(editor.RowCount(), 256);
}

TEST_F(SalvoEditorTest, NumbersTheWordCannotHoldAreRefused)
{
    while (doc.Destinations().size() < 2050)
        AddDestination(doc, "D" + std::to_string(doc.Destinations().size()));
    SalvoEditor editor(doc, salvo);
    editor.m_destinationChoice = 2048; // would come back as destination 0
    prompts.ExpectContaining("up to 2048");
    EXPECT_FALSE(editor.Add());
    EXPECT_EQ(editor.RowCount(), 0);
    editor.m_destinationChoice = 2047;
    EXPECT_TRUE(editor.Add());
    EXPECT_EQ(CCrosspoint(editor.Word(0)).GetDestination(10.0f), 2047);
}

TEST_F(SalvoEditorTest, OkNeedsANameAndWritesTheSalvo)
{
    salvo.m_name = "OLD";
    SalvoEditor editor(doc, salvo);
    editor.m_name.clear();
    prompts.Expect("Please Enter a name to identify the Salvo");
    EXPECT_FALSE(editor.Commit());
    EXPECT_EQ(salvo.m_name, "OLD");

    EXPECT_FALSE(editor.Changed());
    editor.m_name = "NEW";
    editor.m_description = "evening";
    editor.m_trigger = 1;
    editor.m_levelChoice = 1;
    editor.Add();
    ASSERT_TRUE(editor.Commit());
    EXPECT_TRUE(editor.Changed());
    EXPECT_EQ(salvo.m_name, "NEW");
    EXPECT_EQ(salvo.m_description, "evening");
    EXPECT_EQ(salvo.m_firstTriggers, 1);
    EXPECT_EQ(salvo.m_crosspoints, std::vector<uint32_t>{Word(0, 0, 1)});

    SalvoEditor renamed(doc, salvo);
    renamed.m_name = "OTHER";
    (void)renamed.Commit();
    EXPECT_TRUE(renamed.Changed()) << "a new name alone is a change";
}

TEST(InterrogationReply, Forms)
{
    const std::pair<const char*, long> good[] = {{".AV12,7\r", 7},
                                                 {".AA1, 3\r", 3},
                                                 {".AV1,-2\r", -2},
                                                 {".AV1,32771\r", 32771},
                                                 {".AV1,99999999999999999999\r", LONG_MAX}};
    for (const auto& [reply, source] : good)
        EXPECT_EQ(ParseInterrogationReply(reply), source) << reply;
    for (const char* reply : {"", ".E\r", ".A\r", ".AV\r", ".AV12\r", ".AV12 ,3\r", ".AVx,3\r", ".UV1,2\r", ".AV1,\r"})
        EXPECT_EQ(ParseInterrogationReply(reply), std::nullopt) << reply;
}

} // namespace
