/*
 * Tests the system-level editors against a document that starts with eight empty level slots. The
 * level editor keeps the levels in use contiguous from level 1 and lets only in-use levels take
 * names. The external level map editor works on a copy of the document's map until Commit. The
 * input names editor manages defaults and overrides over 1024 input slots. The system version
 * state forces generation ten and writes the chosen generation to the profile. Each test sets up
 * its own levels through Use and runs beside a ProfileSandbox member.
 */
#include "editors/ExtLevelMapEditor.h"
#include "editors/InputNamesEditor.h"
#include "editors/LevelEditor.h"
#include "editors/SystemVersionState.h"

#include "editors/EditorFixture.h"
#include "framework/Profile.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace editors;

namespace {

class SystemEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Eight slots give GetLevel the indices 0 to 7; GetLevelIsBounded depends on index 8 being
        // the first one past them.
        for (int i = 0; i < 8; ++i)
            doc.AddLevel();
    }
    // Puts levels 0 to count-1 in use, named L1, L2 and so on. Use(8) fills every slot, which is
    // how the Add test makes Add return -1.
    void Use(int count)
    {
        for (int i = 0; i < count; ++i)
            editors_test::UseLevel(doc, i, "L" + std::to_string(i + 1), 1, false);
    }
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST_F(SystemEditors, GetLevelIsBounded)
{
    EXPECT_EQ(doc.GetLevel(7), doc.Levels()[7].get());
    // Index 8 is one past the eight slots, so GetLevel returns nullptr instead of indexing past
    // the vector.
    EXPECT_EQ(doc.GetLevel(8), nullptr);
}

TEST_F(SystemEditors, LevelsInUseStayContiguous)
{
    Use(3);
    LevelEditor editor(doc);
    // The row text is the label, the name padded to eight characters, and X for a level in use; a
    // level out of use shows only its label and a tab.
    EXPECT_EQ(editor.RowText(0), "Level 1\tL1      \tX\t ");
    EXPECT_EQ(editor.RowText(5), "Level 6\t");

    struct Case
    {
        int level;
        bool fields, enable;
    } cases[] = {{0, true, false}, {2, true, true}, {3, false, true}, {4, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(editor.Access(c.level).fields, c.fields) << c.level;
        EXPECT_EQ(editor.Access(c.level).enable, c.enable) << c.level;
    }
    // Neither a gap nor a level out of use before one in use can be made.
    LevelValues v = editor.Values(4);
    v.enabled = 1;
    // Enabling level 5 while level 4 is out of use would leave a gap, so Store refuses it.
    EXPECT_FALSE(editor.Store(4, v));
    v = editor.Values(1);
    v.enabled = 0;
    // Disabling level 2 while level 3 is still in use would also leave a gap. Both refusals leave
    // the count at 3 and Changed false.
    EXPECT_FALSE(editor.Store(1, v));
    EXPECT_EQ(doc.CountDefinedLevels(), 3);
    EXPECT_FALSE(editor.Changed());
}

TEST_F(SystemEditors, ALevelTakesANameOnlyWhileInUse)
{
    // Out of use, a level shows its name nowhere and Add would replace it: the next level takes none.
    Use(2);
    LevelEditor editor(doc);
    LevelValues v = editor.Values(2);
    // Storing an out-of-use level's values unchanged is accepted; only edits to its text fields or
    // its complex flag are refused.
    EXPECT_TRUE(editor.Store(2, v));
    // Member pointers try "KEY" in the name, the printed legend and the LCD legend, one field at a
    // time.
    for (auto change : {&LevelValues::name, &LevelValues::printedLegend, &LevelValues::lcdLegend}) {
        LevelValues typed = v;
        typed.*change = "KEY";
        EXPECT_FALSE(editor.Store(2, typed));
    }
    LevelValues complex = v;
    complex.complex = 1;
    EXPECT_FALSE(editor.Store(2, complex));
    EXPECT_EQ(doc.GetLevel(2)->m_name, "");
    EXPECT_FALSE(editor.Changed());

    // Taken into use, it takes the name; taken out of use, it keeps it and takes no other until it is back.
    v.enabled = 1;
    ASSERT_TRUE(editor.Store(2, v));
    v.name = "KEY";
    EXPECT_TRUE(editor.Store(2, v));
    EXPECT_EQ(editor.RowText(2), "Level 3\tKEY     \tX\t ");
    v.enabled = 0;
    EXPECT_TRUE(editor.Store(2, v));
    v.name = "OTHER";
    // While the level is out of use, its name cannot change from the KEY it kept.
    EXPECT_FALSE(editor.Store(2, v));
    // The values are read back from the editor, so v carries KEY again instead of the refused
    // OTHER.
    v = editor.Values(2);
    v.enabled = 1;
    EXPECT_TRUE(editor.Store(2, v));
    EXPECT_EQ(editor.RowText(2), "Level 3\tKEY     \tX\t ");
}

TEST_F(SystemEditors, AddTakesTheNextLevelWithProfileName)
{
    Use(3);
    LevelEditor editor(doc);
    // With three levels in use, Add takes index 3. Its default name is "Level-4", and its printed
    // legend splits that name at the dash over two CRLF lines.
    EXPECT_EQ(editor.Add(), 3);
    EXPECT_EQ(doc.GetLevel(3)->m_name, "Level-4");
    EXPECT_EQ(doc.GetLevel(3)->m_printedLegend, "Level\r\n4");
    // A "Level-5" entry under [Default] in the profile names the next added level. The underscore
    // in RGB_VID splits both legends, and the LCD legend indents each line by one space.
    profile.WriteProfile("[Default]\nLevel-5=RGB_VID\n");
    EXPECT_EQ(editor.Add(), 4);
    EXPECT_EQ(doc.GetLevel(4)->m_name, "RGB_VID");
    EXPECT_EQ(doc.GetLevel(4)->m_printedLegend, "RGB\r\nVID");
    EXPECT_EQ(doc.GetLevel(4)->m_lcdLegend, " RGB\r\n VID");
    EXPECT_TRUE(editor.Changed());
    Use(8);
    // With all eight slots in use, Add has no level to take and returns -1.
    EXPECT_EQ(editor.Add(), -1);
}

TEST_F(SystemEditors, DeleteClearsNamesButKeepsFrameReferences)
{
    Use(2);
    doc.GetLevel(1)->m_complex = 1;
    LevelEditor editor(doc);
    EXPECT_EQ(editor.Delete(1), 0);
    const CLevel& l = *doc.GetLevel(1);
    EXPECT_EQ(l.m_name, "");
    EXPECT_EQ(l.m_enabled, 0);
    EXPECT_EQ(l.m_complex, 0);
    // Delete clears the name and the flags but leaves the level's frame reference count and its
    // first reference as they were.
    EXPECT_EQ(l.m_refCount, 1);
    EXPECT_EQ(l.m_refs[0].lastSource, 16);
}

TEST_F(SystemEditors, ExternalLevelMapEditsACopyUntilCommit)
{
    Use(3);
    ExtLevelMapEditor editor(doc);
    EXPECT_EQ(editor.LevelsInUse(), (std::vector<int>{0, 1, 2}));
    for (int t = 0; t < 3; ++t) {
        editor.SetTriggered(t);
        // A level just made the triggered one lists only itself as actioned.
        EXPECT_EQ(editor.Actioned(), std::vector<int>{t});
    }
    editor.SetTriggered(0);
    editor.AddActioned({0, 2});
    EXPECT_EQ(editor.Actioned(), (std::vector<int>{0, 2}));
    // The document's map entry still holds its original value 1 until Commit.
    EXPECT_EQ(doc.m_levelMap[0], 1);
    // Level 6 is out of use: its bit may be set but it is never listed.
    editor.AddActioned({5});
    EXPECT_EQ(editor.Actioned(), (std::vector<int>{0, 2}));
    editor.RemoveActioned({0, 2});
    EXPECT_EQ(editor.Actioned(), std::vector<int>{});
    EXPECT_TRUE(editor.Commit());
    // Only the bit for level 6 remains (1 << 5 = 0x20); Commit writes it and marks the document
    // modified.
    EXPECT_EQ(doc.m_levelMap[0], 0x20);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    ExtLevelMapEditor unchanged(doc);
    // With nothing changed, Commit returns false and leaves the modified flag clear.
    EXPECT_FALSE(unchanged.Commit());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SystemEditors, InputNamesFollowTheFirstClaimingSource)
{
    Use(2);
    doc.ResetInputs();
    // A source claims an input on a level through its first division input on that level, and only
    // while that level is enabled for it.
    auto add = [&](const char* name, int level, int input) {
        CSource* s = doc.AddSource();
        s->m_name = name;
        s->m_levelEnable[static_cast<size_t>(level)] = 1;
        s->m_divisionInputs[static_cast<size_t>(level)][0] = input;
        return s;
    };
    add("FIRST", 0, 5);
    add("SECOND", 0, 5);
    add("OFFLVL", 1, 6)->m_levelEnable[1] = 0;
    // Input 1025 lies past the 1024 slots and must not be indexed.
    add("BIG", 0, 1025);
    InputNamesEditor editor(doc);
    // Input 5 takes the name of the first source that claims it, so SECOND is ignored. OFFLVL has
    // its level switched off and claims nothing.
    EXPECT_EQ(editor.DefaultName(0, 5), "FIRST");
    EXPECT_EQ(editor.DefaultName(1, 6), "");
    EXPECT_EQ(editor.ShownNames(5)[0], "FIRST");

    editor.SetOverride(5, true);
    editor.SetName(5, 0, "MINE");
    // Slots are indexed by input number minus one, so input 5 lives in slot 4.
    EXPECT_EQ(doc.Inputs()[4]->m_number, 5);
    EXPECT_EQ(editor.ShownNames(5)[0], "MINE");
    editor.SetOverride(5, false);
    // Turning the override off frees the slot's record entirely.
    EXPECT_EQ(doc.Inputs()[4], nullptr);
    editor.SetOverride(5, true);
    EXPECT_EQ(doc.Inputs()[4]->m_levelNames[0], "FIRST") << "a new override starts from the default names";
    editor.SetName(5, 0, "KEEP");

    // AllOverride keeps the existing override with KEEP and fills every empty slot, up to slot
    // 1023.
    editor.AllOverride();
    EXPECT_EQ(doc.Inputs()[4]->m_levelNames[0], "KEEP");
    EXPECT_NE(doc.Inputs()[1023], nullptr);
    editor.AllFollow();
    for (const auto& slot : doc.Inputs())
        EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(editor.Changed());
}

// A document without any input slots gets all 1024, each holding a record with its number and default names.
TEST_F(SystemEditors, InputNamesOnADocumentWithoutSlotsCreateEveryRecord)
{
    Use(1);
    CSource* source = doc.AddSource();
    source->m_name = "CAM";
    source->m_levelEnable[0] = 1;
    source->m_divisionInputs[0][0] = 5;
    ASSERT_TRUE(doc.Inputs().empty());
    InputNamesEditor editor(doc);
    // Opening the editor on a document without slots creates all 1024 records. Each record carries
    // its 1-based number, and only input 5 gets CAM's name.
    ASSERT_EQ(doc.Inputs().size(), 1024u);
    for (int n = 1; n <= 1024; ++n) {
        const CInput* record = doc.Inputs()[static_cast<size_t>(n - 1)].get();
        ASSERT_NE(record, nullptr) << n;
        EXPECT_EQ(record->m_number, n);
        EXPECT_EQ(record->m_levelNames[0], n == 5 ? "CAM" : "") << n;
    }
    EXPECT_TRUE(editor.Changed());

    // A document that has its slots keeps them as they are.
    doc.DeleteInputAt(0);
    InputNamesEditor again(doc);
    // A document that already has slots is left alone: the deleted slot stays empty and Changed
    // stays false.
    EXPECT_EQ(doc.Inputs()[0], nullptr);
    EXPECT_FALSE(again.Changed());
}

TEST_F(SystemEditors, SystemVersionOffersOnlyGenerationTen)
{
    SystemVersionState state;
    state.generation = 7.0f;
    state.choice = SystemChoice::Router;
    state.advancedFrame = 0;
    state.slave = 1;
    state.Open();
    // Open forces generation 10 and advanced frame 1 whatever the state held, and leaves the slave
    // flag as it was.
    EXPECT_EQ(state.generation, 10.0f);
    EXPECT_EQ(state.advancedFrame, 1);
    EXPECT_EQ(state.slave, 1);
    EXPECT_EQ(state.limits, "2048 Sources,\n2048 Destinations,\n16 Control Levels");
    EXPECT_TRUE(state.ChangeDefault());
    // ChangeDefault writes the generation and the advanced frame flag under the profile's Default
    // section.
    EXPECT_EQ(fw::Profile::Default().GetInt("Default", "HVersion", 0), 10);
    EXPECT_EQ(fw::Profile::Default().GetInt("Default", "Advanced Frame", 0), 1);

    struct Case
    {
        SystemChoice choice;
        int index;
        float generation;
        int written;
    } cases[] = {{SystemChoice::Router, 0, 7.0f, 7},
                 {SystemChoice::Router, 4, 3.0f, 3},
                 {SystemChoice::Router, -1, 10.0f, -1},
                 {SystemChoice::Ordel, -1, 8.0f, 8},
                 {SystemChoice::KryFcSc, -1, 9.0f, 9}};
    for (const auto& c : cases) {
        SystemVersionState s;
        s.Open();
        s.choice = c.choice;
        s.routerVersionIndex = c.index;
        s.Update();
        EXPECT_EQ(s.generation, c.generation);
        EXPECT_EQ(s.DefaultGeneration(), c.written);
    }
}

} // namespace
