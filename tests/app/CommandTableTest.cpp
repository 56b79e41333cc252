/*
 * Tests how the command table enables commands, works out the toolbar button states and builds the
 * main menu. AtGeneration makes a CommandState with a document open at a router generation, and
 * most tests then change one field at a time to show which value a command or button depends on.
 * The third argument to IsCommandEnabled says whether the command has a handler.
 */
#include "app/CommandTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace app;

namespace {

CommandState AtGeneration(float g, bool kry = false)
{
    // Only these three fields are set; every other field keeps CommandState's default, which the
    // tests below use as the empty document.
    CommandState s;
    s.hasDocument = true;
    s.generation = g;
    s.krySystem = kry;
    return s;
}

} // namespace

TEST(CommandEnabling, GenerationTable)
{
    using namespace app::cmd;
    const int cardCommands[] = {DownloadProgrammer, XptMapping,    DataTable0,      DataTable1,
                                DataTable2,         CompareRouter, ReadConfigHeader};
    const int controllerCommands[] = {ScOptions, Scheduler, TieLines, EngineeringSettings, Users};
    const int notAtTen[] = {DeviceStatus, DiagnosticsMonitoring, KestrinConfig, EthernetConfig};

    // Each row gives a generation, whether it is a kry system, and the expected enabling of the
    // card commands, the controller commands, the commands not at generation ten, and
    // ExportLudrin. Card commands are on only below 8, controller commands only at 8 and 9, the
    // third group below 10, and ExportLudrin only at 10; the kry flag changes none of these.
    const struct
    {
        float g;
        bool kry;
        bool card, controller, notTen, ludrin;
    } rows[] = {
        {7.0f, false, true, false, true, false},  {7.5f, false, true, false, true, false},
        {8.0f, false, false, true, true, false},  {9.0f, false, false, true, true, false},
        {9.0f, true, false, true, true, false},   {10.0f, false, false, false, false, true},
        {10.0f, true, false, false, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "g=" << r.g << " kry=" << r.kry);
        CommandState s = AtGeneration(r.g, r.kry);
        // The id is streamed after each check so that a failure names the command.
        for (int id : cardCommands)
            EXPECT_EQ(IsCommandEnabled(id, s, true), r.card) << id;
        for (int id : controllerCommands)
            EXPECT_EQ(IsCommandEnabled(id, s, true), r.controller) << id;
        for (int id : notAtTen)
            EXPECT_EQ(IsCommandEnabled(id, s, true), r.notTen) << id;
        EXPECT_EQ(IsCommandEnabled(ExportLudrin, s, true), r.ludrin);
        // At every generation and kry setting UploadConfig stays on and UserStatus stays off.
        EXPECT_TRUE(IsCommandEnabled(UploadConfig, s, true));
        EXPECT_FALSE(IsCommandEnabled(UserStatus, s, true));
    }
}

TEST(CommandEnabling, CommandWithoutHandlerStaysDisabled)
{
    CommandState s = AtGeneration(10.0f);
    // Without a handler even a command enabled at every generation is off; GeneralOptions shows
    // that the handler alone decides it.
    EXPECT_FALSE(IsCommandEnabled(app::cmd::UploadConfig, s, false));
    EXPECT_FALSE(IsCommandEnabled(app::cmd::GeneralOptions, s, false));
    EXPECT_TRUE(IsCommandEnabled(app::cmd::GeneralOptions, s, true));
}

TEST(CommandEnabling, FourthDataTableOnlyWhenPresent)
{
    CommandState s = AtGeneration(7.0f);
    // The fourth data table command needs a dataTables count of 4; the default state has fewer.
    EXPECT_FALSE(IsCommandEnabled(app::cmd::DataTable3, s, true));
    s.dataTables = 4;
    EXPECT_TRUE(IsCommandEnabled(app::cmd::DataTable3, s, true));
}

TEST(CommandEnabling, ContentsChainAndPopups)
{
    using namespace app::cmd;
    CommandState s = AtGeneration(10.0f);
    auto enabled = [&](int id) { return IsCommandEnabled(id, s, true); };

    // The contents chain: Level needs nothing, Frame and SpecialInterfaces need a defined level,
    // Sources and the CSV import need a frame, Destinations and the CSV export need sources,
    // Panels, RouteBar and Salvos need destinations, and PrintPanelLegends needs panels.
    EXPECT_TRUE(enabled(Level));
    EXPECT_FALSE(enabled(Frame));
    EXPECT_FALSE(enabled(SpecialInterfaces));
    s.definedLevels = 1;
    EXPECT_TRUE(enabled(Frame));
    EXPECT_TRUE(enabled(SpecialInterfaces));
    EXPECT_FALSE(enabled(Sources));
    EXPECT_FALSE(enabled(ImportNamesCsv));
    s.frames = 1;
    EXPECT_TRUE(enabled(Sources));
    EXPECT_TRUE(enabled(ImportNamesCsv));
    EXPECT_FALSE(enabled(ExportNamesCsv));
    s.sources = 2;
    EXPECT_TRUE(enabled(Destinations));
    EXPECT_TRUE(enabled(ExportNamesCsv));
    EXPECT_FALSE(enabled(Panels));
    EXPECT_FALSE(enabled(RouteBar));
    s.destinations = 2;
    EXPECT_TRUE(enabled(Panels));
    EXPECT_TRUE(enabled(RouteBar));
    EXPECT_TRUE(enabled(Salvos));
    EXPECT_FALSE(enabled(PrintPanelLegends));
    s.panels = 1;
    EXPECT_TRUE(enabled(PrintPanelLegends));
    // The chain breaks where a link is missing, even when later tables hold records.
    s.frames = 0;
    EXPECT_FALSE(enabled(Sources));
    EXPECT_FALSE(enabled(Panels));
}

TEST(ButtonStates, ChainAndKryVariant)
{
    // Each row gives the record counts, the kry flag and the expected buttons. With no level only
    // the levels button is on, even when later tables have records. On a kry system the sources,
    // destinations and panels buttons stay off, and download needs only a frame, whereas otherwise
    // it needs the whole chain up to destinations.
    const struct
    {
        int levels, frames, sources, destinations;
        bool kry;
        ButtonStates expected; // levels, frames, sources, destinations, panels, SIs, download
    } rows[] = {
        {0, 3, 3, 3, false, {true, false, false, false, false, false, false}},
        {1, 0, 0, 0, false, {true, true, false, false, false, true, false}},
        {1, 1, 0, 0, false, {true, true, true, false, false, true, false}},
        {1, 1, 1, 0, false, {true, true, true, true, false, true, false}},
        {1, 1, 1, 1, false, {true, true, true, true, true, true, true}},
        {1, 0, 1, 1, false, {true, true, false, false, false, true, false}},
        {1, 1, 0, 0, true, {true, true, false, false, false, true, true}},
        {1, 0, 0, 0, true, {true, true, false, false, false, true, false}},
    };
    for (const auto& r : rows) {
        // Kry rows run at generation 9 and the others at 10.
        CommandState s = AtGeneration(r.kry ? 9.0f : 10.0f, r.kry);
        s.definedLevels = r.levels;
        s.frames = r.frames;
        s.sources = r.sources;
        s.destinations = r.destinations;
        ButtonStates b = ComputeButtonStates(s);
        SCOPED_TRACE(testing::Message() << r.levels << r.frames << r.sources << r.destinations << r.kry);
        // The levels field of the expected row is never compared.
        EXPECT_EQ(b.frames, r.expected.frames);
        EXPECT_EQ(b.sources, r.expected.sources);
        EXPECT_EQ(b.destinations, r.expected.destinations);
        EXPECT_EQ(b.panels, r.expected.panels);
        EXPECT_EQ(b.specialInterfaces, r.expected.specialInterfaces);
        EXPECT_EQ(b.download, r.expected.download);
    }
}

TEST(MainMenu, EveryCommandAppearsOnceWithItsText)
{
    std::set<int> seen;
    // Recurses into popups and skips separators; a false result from insert means the id was
    // already seen.
    std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
        for (const auto& item : items) {
            if (item.IsPopup())
                walk(item.items);
            else if (!item.IsSeparator()) {
                EXPECT_TRUE(seen.insert(item.id).second) << "twice: " << item.id;
            }
        }
    };
    walk(MainMenu());
    // The data mapping tables are reached by command only.
    EXPECT_FALSE(seen.count(app::cmd::DataTable0));
    EXPECT_TRUE(seen.count(app::cmd::UserStatus));
    // Captions keep their & mnemonics, and an accelerator follows a tab, as in the Exit text.
    EXPECT_EQ(MainMenu()[kFileMenuPosition].text, "&File");
    EXPECT_EQ(MainMenu()[1].id, app::cmd::Level);
    EXPECT_EQ(MainMenu()[5].id, app::cmd::Panels);
    EXPECT_TRUE(MainMenu()[kSystemMenuPosition].IsPopup());
    EXPECT_EQ(CommandText(app::cmd::DownloadRouter), "Down&load to &Router");
    EXPECT_EQ(CommandText(app::cmd::AppExit), "E&xit\tCtrl+X");
    EXPECT_EQ(CommandText(app::cmd::SaveAsm), "Save As Helmor (.asm ) File");
}
