/*
 * Tests for the startup helpers in app, each building a fresh profile inside a ProfileSandbox so
 * no test sees values written by another. They check how the stored KLW version is clamped, how
 * the two printing sections get defaults on first start and are left alone afterwards, the button
 * font defaults, which document opens at startup, the recent-file list's order and size, and
 * cutting a path down to its folder.
 */
#include "app/Startup.h"

#include "framework/Profile.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace app;
using namespace fw;

using daventor_test::ProfileSandbox;

// Every stored value outside 1..53, and a missing key, reads as 53; values in range such as 14
// come back unchanged.
TEST(KlwVersion, OutOfRangeValuesBecomeNewest)
{
    const struct
    {
        const char* stored; // nullptr: key missing
        int expected;
    } cases[] = {{nullptr, 53}, {"0", 53}, {"-5", 53}, {"60", 53}, {"54", 53}, {"14", 14}, {"1", 1}, {"53", 53}};
    for (const auto& c : cases) {
        // A new sandbox for each case keeps a key written for one case from leaking into the next,
        // which the missing-key case depends on.
        ProfileSandbox sandbox;
        fw::Profile profile(sandbox.ProfilePath());
        if (c.stored) profile.WriteString("Default", "KLW Version", c.stored);
        // The streamed text names the stored value, so a failure message shows which case broke.
        EXPECT_EQ(app::ReadKlwVersion(profile), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(PrintingSections, FirstStartWritesDefaultsAndSecondStartKeepsThem)
{
    ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());

    app::FontSpec panel = app::CompletePanelPrintoutSection(profile);
    app::FontSpec printing = app::CompletePrintingOptionsSection(profile);
    EXPECT_EQ(profile.GetString("Panel Printout", "Font", ""), "Arial");
    EXPECT_EQ(profile.GetInt("Panel Printout", "Weight", 0), 500);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Height", 0), -13);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Size", 0), 100);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Inter Row Spacing", -1), 0);
    EXPECT_EQ(profile.GetString("Options", "Font", ""), "Courier");
    EXPECT_EQ(profile.GetInt("Options", "Weight", 0), 500);
    EXPECT_EQ(profile.GetInt("Options", "Height", 0), -12);
    EXPECT_EQ(profile.GetInt("Options", "Size", 0), 100);
    // The fonts of the first start already use what was just written.
    EXPECT_EQ(panel.face, "Arial");
    EXPECT_EQ(panel.height, -13);
    EXPECT_EQ(printing.face, "Courier");
    EXPECT_EQ(printing.height, -12);

    // Values the user changed since survive the next start.
    profile.WriteString("Options", "Font", "Mono");
    profile.WriteInt("Panel Printout", "Inter Row Spacing", 4);
    // Snapshot of the whole profile text; comparing it after the second start proves nothing is
    // written then, not even the same values again.
    const std::string before = sandbox.ReadProfile();
    app::CompletePanelPrintoutSection(profile);
    printing = app::CompletePrintingOptionsSection(profile);
    EXPECT_EQ(sandbox.ReadProfile(), before);
    EXPECT_EQ(printing.face, "Mono");
}

TEST(PrintingSections, OnlyMarkerValuesCountAsMissing)
{
    ProfileSandbox sandbox;
    // Inter Row Spacing 0, Height -20 and Size 250 are real values and must stay, while the
    // Options Height of 0 is the missing marker.
    sandbox.WriteProfile("[Panel Printout]\nInter Row Spacing=0\nHeight=-20\n[Options]\nHeight=0\nSize=250\n");
    fw::Profile profile(sandbox.ProfilePath());

    app::FontSpec panel = app::CompletePanelPrintoutSection(profile);
    app::FontSpec printing = app::CompletePrintingOptionsSection(profile);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Inter Row Spacing", -1), 0);
    EXPECT_EQ(panel.height, -20);
    // A stored 0 is the marker for a missing height: replaced, and used at once.
    EXPECT_EQ(profile.GetInt("Options", "Height", 0), -12);
    EXPECT_EQ(printing.height, -12);
    EXPECT_EQ(profile.GetInt("Options", "Size", 0), 250);
}

TEST(ButtonFont, DefaultsAndProfileValues)
{
    ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    // An empty profile gives Arial, height 14, weight 500.
    app::FontSpec spec = app::ReadButtonFontSpec(profile);
    EXPECT_EQ(spec.face, "Arial");
    EXPECT_EQ(spec.height, 14);
    EXPECT_EQ(spec.weight, 500);
    profile.WriteString("Default", "Button Font", "Sans");
    profile.WriteInt("Default", "Button Height", -11);
    spec = app::ReadButtonFontSpec(profile);
    EXPECT_EQ(spec.face, "Sans");
    EXPECT_EQ(spec.height, -11);
}

TEST(StartupDocument, FirstArgumentThenLastFileWhenAsked)
{
    ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    profile.WriteString("Recent File List", "File1", "/data/last.klw");

    // With Open Last File unset, no arguments means no document even though a recent file is
    // stored.
    EXPECT_EQ(app::StartupDocumentPath({}, profile), std::nullopt);
    profile.WriteInt("Default", "Open Last File", 1);
    EXPECT_EQ(app::StartupDocumentPath({}, profile), "/data/last.klw");
    // A path with spaces is one argument; anything after it does not change the file.
    EXPECT_EQ(app::StartupDocumentPath({"/data/my site.klw", "--other"}, profile), "/data/my site.klw");
    // An empty File1 counts as no last file, so nothing opens even with Open Last File set.
    profile.WriteString("Recent File List", "File1", "");
    EXPECT_EQ(app::StartupDocumentPath({}, profile), std::nullopt);
}

TEST(RecentFiles, KeepsFourNewestFirstWithoutRepeats)
{
    ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    app::RecentFileList list;
    // Trace: after a..e the list is capped at four as e d c b with a dropped; adding c again moves
    // it to the front instead of repeating it, giving c e d b.
    for (const char* p : {"/a.klw", "/b.klw", "/c.klw", "/d.klw", "/e.klw", "/c.klw"})
        list.Add(p);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/c.klw", "/e.klw", "/d.klw", "/b.klw"}));
    list.Save(profile);

    app::RecentFileList reread;
    reread.Load(profile);
    EXPECT_EQ(reread.Entries(), list.Entries());
    // Removal leaves three entries, so Save has to delete the stale File4 key and shift /d up into
    // File2.
    reread.Remove("/e.klw");
    reread.Save(profile);
    EXPECT_FALSE(profile.HasKey("Recent File List", "File4"));
    EXPECT_EQ(profile.GetString("Recent File List", "File2", ""), "/d.klw");
}

TEST(FolderOfPath, CutsBeforeLastSeparator)
{
    EXPECT_EQ(app::FolderOfPath("/home/eng/sites/a.klw"), "/home/eng/sites");
    // With no separator the whole string comes back unchanged.
    EXPECT_EQ(app::FolderOfPath("a.klw"), "a.klw");
    // A backslash also counts as a separator.
    EXPECT_EQ(app::FolderOfPath("C:\\sites\\a.klw"), "C:\\sites");
}
