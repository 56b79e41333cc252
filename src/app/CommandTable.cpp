/*
 * Builds the main menu tree and decides, from a CommandState snapshot, which commands and form
 * buttons are enabled. Cmd, Sep and Popup make the three kinds of MenuItem, which IsPopup and
 * IsSeparator tell apart by id and text. BuildMainMenu nests them, and MainMenu keeps the result
 * in a function-local static, so CommandText's recursive search always walks the same tree.
 * GenerationsOf sorts a command into a generation group; ServesGeneration turns that group into a
 * test on the document's generation, and GenerationsServed turns it into a tool-tip text.
 * IsCommandEnabled applies the handler/transfer, generation and content rules in that order, and
 * ComputeButtonStates follows the same section chain for the buttons.
 */
#include "app/CommandTable.h"

namespace app {

namespace {

MenuItem Cmd(int id, const char* text)
{
    return MenuItem{id, text, {}};
}
// Id 0 with empty text is exactly what IsSeparator tests.
MenuItem Sep()
{
    return MenuItem{};
}
// Id 0 with non-empty text is what makes IsPopup true, so a popup given empty text would read as a
// separator.
MenuItem Popup(const char* text, std::vector<MenuItem> items)
{
    return MenuItem{0, text, std::move(items)};
}

// The top-level order is the bar order that kFileMenuPosition (0) and kSystemMenuPosition (6) rely
// on: File, then Level through Panels at 1 to 5, then System. An entry inserted before System
// moves it.
std::vector<MenuItem> BuildMainMenu()
{
    using namespace app::cmd;
    return {
        Popup("&File", {Cmd(FileNew, "&New\tCtrl+N"),
                        Cmd(FileOpen, "&Open...\tCtrl+O"),
                        Cmd(FileSave, "&Save\tCtrl+S"),
                        Cmd(FileSaveAs, "Save &As..."),
                        Sep(),
                        Cmd(SaveHex, "Save As Intel &Hex File"),
                        Cmd(SaveAsm, "Save As Helmor (.asm ) File"),
                        Cmd(SaveSystemSetup, "&Save System Setup"),
                        Sep(),
                        Cmd(ExportNamesCsv, "&Export Names to ASCII File"),
                        Cmd(ImportNamesCsv, "&Import Names from ASCII File"),
                        Cmd(ExportHalvicon, "Export Names to Halvicon"),
                        Cmd(ExportTosk, "Export Names to Tosk"),
                        Cmd(ExportLudrin, "Export Ludrin system config"),
                        Sep(),
                        Cmd(FilePrint, "&Print System Setup"),
                        Cmd(FilePrintPreview, "Print System Setup Preview"),
                        Cmd(PrintPanelLegends, "Print Panel Legends"),
                        Sep(),
                        Cmd(FileMru1, "Recent File"),
                        Sep(),
                        Cmd(AppExit, "E&xit\tCtrl+X")}),
        Cmd(Level, "&Level"),
        Cmd(Frame, "F&rame"),
        Cmd(Sources, "&Sources"),
        Cmd(Destinations, "&Destinations"),
        Cmd(Panels, "&Panels"),
        Popup("S&ystem", {Cmd(Description, "&Description"), Cmd(SystemVersion, "System &Version"),
                          Cmd(SpecialInterfaces, "Special &Interfaces"), Sep(), Cmd(RouteBar, "Route &Bar Table"),
                          Cmd(Salvos, "&Salvos"), Cmd(XptMapping, "Special Crosspoint &Mapping"),
                          Cmd(RouteMapping, "Special Route Mapping"), Cmd(ExtScLevelMap, "External-SC Level Map"),
                          Cmd(TieLines, "Tie-Lines"), Sep(),
                          Popup("SC Configuration",
                                {Cmd(ScOptions, "Options"), Cmd(Scheduler, "Scheduler"),
                                 Cmd(CmdScheduler, "Cmd Scheduler Settings"), Cmd(Users, "Users"),
                                 Cmd(UserStatus, "User Status"), Cmd(EngineeringSettings, "Engineering Settings")})}),
        Popup("&Comms",
              {Cmd(PcComms, "PC &Comms. Window"), Sep(), Cmd(DownloadRouter, "Down&load to &Router"),
               Cmd(DownloadProgrammer, "Download to &Programmer"), Cmd(UploadConfig, "&Upload Configuration"), Sep(),
               Cmd(CompareRouter, "Compare Router Configuration"), Cmd(ReadConfigHeader, "Read Configuration Header"),
               Sep(), Cmd(EthernetConfig, "Ethernet Configuration"), Cmd(KestrinConfig, "Kestrin Configuration")}),
        Popup("S&tatus",
              {Cmd(RouteStatus, "Router Destination Status"), Cmd(DeviceStatus, "Hemlin Device Status"),
               Cmd(EngineeringPanel, "&Engineering Panel"), Cmd(DiagnosticsMonitoring, "Diagnostics Monitoring")}),
        Popup("&Options", {Cmd(CommsOptions, "&Communications"), Cmd(PrintingOptions, "&Printing"),
                           Cmd(GeneralOptions, "&General")}),
        Popup("&Help", {Cmd(HelpIndex, "&Index"), Sep(), Cmd(AppAbout, "&About Daventor...")}),
    };
}

// Depth-first: a match at this level wins before any popup's children are searched, and nested
// popups such as SC Configuration are reached by recursion. Popups and separators share id 0, so a
// search for 0 returns the File popup.
const MenuItem* FindItem(const std::vector<MenuItem>& items, int id)
{
    for (const auto& item : items) {
        if (item.id == id) return &item;
        if (item.IsPopup())
            if (const MenuItem* found = FindItem(item.items, id)) return found;
    }
    return nullptr;
}

} // namespace

// Built on the first call only; the static outlives every caller, so pointers FindItem hands out
// into it stay valid.
const std::vector<MenuItem>& MainMenu()
{
    static const std::vector<MenuItem> menu = BuildMainMenu();
    return menu;
}

// These ids are not in the menu tree, so CommandText returns empty text for them.
const std::vector<Accelerator>& ExtraAccelerators()
{
    static const std::vector<Accelerator> keys = {
        {app::cmd::AccelCtrlP, "Ctrl+P"},
        {app::cmd::AccelShiftP, "Shift+P"},
        {app::cmd::AccelPageDown, "PgDown"},
        {app::cmd::AccelPageUp, "PgUp"},
    };
    return keys;
}

// The text keeps its mnemonics and accelerator part, e.g. FileNew gives "&New\tCtrl+N".
std::string CommandText(int id)
{
    const MenuItem* item = FindItem(MainMenu(), id);
    return item ? item->text : std::string();
}

namespace {

// The generations a command belongs to.
enum class Generations
{
    All,
    RouterCard,       // below the system controller
    SystemController, // 8 and 9
    AllButLudrin,     // every one but 10
    Ludrin,           // 10
};

// Only the listed ids get a restricted group; every other id, unknown ones included, falls to All.
Generations GenerationsOf(int id)
{
    using namespace app::cmd;
    switch (id) {
    case DownloadProgrammer:
    case XptMapping:
    case CompareRouter:
    case ReadConfigHeader:
    case DataTable0:
    case DataTable1:
    case DataTable2:
    case DataTable3:
        return Generations::RouterCard;
    case ScOptions:
    case Scheduler:
    case TieLines:
    case EngineeringSettings:
    case Users:
        return Generations::SystemController;
    case DeviceStatus:
    case DiagnosticsMonitoring:
    case KestrinConfig:
    case EthernetConfig:
        return Generations::AllButLudrin;
    case ExportLudrin:
        return Generations::Ludrin;
    default:
        return Generations::All;
    }
}

} // namespace

// Exact float comparisons on the generation: 9.0 passes SystemController (9 >= 8 and 9 < 10) and
// fails RouterCard, while 7.5 passes RouterCard. The All case leaves the switch and returns true.
bool ServesGeneration(int id, float g)
{
    switch (GenerationsOf(id)) {
    case Generations::RouterCard:
        return g < 8.0f;
    case Generations::SystemController:
        return g >= 8.0f && g < 10.0f;
    case Generations::AllButLudrin:
        return g != 10.0f;
    case Generations::Ludrin:
        return g == 10.0f;
    case Generations::All:
        break;
    }
    return true;
}

// The texts follow ServesGeneration's ranges; All yields the empty string.
std::string GenerationsServed(int id)
{
    switch (GenerationsOf(id)) {
    case Generations::RouterCard:
        return "For systems of generation 7 and below";
    case Generations::SystemController:
        return "For systems of generation 8 and 9";
    case Generations::AllButLudrin:
        return "For systems of every generation but 10";
    case Generations::Ludrin:
        return "For systems of generation 10";
    case Generations::All:
        break;
    }
    return {};
}

bool IsCommandEnabled(int id, const CommandState& s, bool hasHandler)
{
    using namespace app::cmd;
    // Checked first, so a missing handler or a running transfer disables every command,
    // UploadConfig included.
    if (!hasHandler || s.transferRunning) return false;
    // Router-card commands belong to the generations below the system controller, the controller's settings to
    // 8 and 9, the Ludrin export to 10.
    if (!ServesGeneration(id, s.generation)) return false;
    // Only commands that passed the generation test reach here; the data table commands are
    // RouterCard, so under the default generation 10 they are already off.
    switch (id) {
    // A data table command is only offered for a table the document holds; only three are guaranteed.
    case DataTable0:
        // With the default dataTables of 3, tables 0 to 2 are enabled and DataTable3 needs a
        // fourth table.
        return s.dataTables > 0;
    case DataTable1:
        return s.dataTables > 1;
    case DataTable2:
        return s.dataTables > 2;
    case DataTable3:
        return s.dataTables > 3;
    case UploadConfig:
        return true;
    case UserStatus:
        return false;
    // The section chain: each table needs the one before it.
    case Level:
        return true;
    case Frame:
        // Each section needs every count before it: Panels needs levels, frames, sources and
        // destinations, but not panels.
        return s.definedLevels > 0;
    case Sources:
        return s.definedLevels > 0 && s.frames > 0;
    case Destinations:
        return s.definedLevels > 0 && s.frames > 0 && s.sources > 0;
    case Panels:
        return s.definedLevels > 0 && s.frames > 0 && s.sources > 0 && s.destinations > 0;
    // File and System popups, by contents.
    case ImportNamesCsv:
        // Without a document the counts are not consulted and these commands stay enabled.
        return !s.hasDocument || s.frames > 0;
    case ExportNamesCsv:
        return !s.hasDocument || s.sources > 0;
    case PrintPanelLegends:
        return !s.hasDocument || s.panels > 0;
    case RouteBar:
    case Salvos:
        return !s.hasDocument || (s.sources > 0 && s.destinations > 0);
    case SpecialInterfaces:
        return !s.hasDocument || s.definedLevels > 0;
    default:
        return true;
    }
}

ButtonStates ComputeButtonStates(const CommandState& s)
{
    ButtonStates b;
    // Levels stays on from its default; with no defined levels every other button stays off.
    if (s.definedLevels == 0) return b;
    b.frames = true;
    b.specialInterfaces = true;
    // A Kry system only gets frames, special interfaces and download (once a frame exists);
    // sources, destinations and panels stay off.
    if (s.krySystem) {
        b.download = s.frames > 0;
        return b;
    }
    // Each button needs the previous button plus its own count, and download follows the panels
    // button without needing any panel. Example: definedLevels 2, frames 1, sources 0 turns on
    // frames, special interfaces and sources, while destinations, panels and download stay off.
    b.sources = s.frames > 0;
    b.destinations = b.sources && s.sources > 0;
    b.panels = b.destinations && s.destinations > 0;
    b.download = b.panels;
    return b;
}

} // namespace app
