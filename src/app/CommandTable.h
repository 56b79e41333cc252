#pragma once
// The main window's commands: their ids, menu texts and accelerators, the menu layout, and the rules that enable
// them. The rules are plain functions of what the document holds so they can be checked without a window.

#include <string>
#include <vector>

namespace app {

namespace cmd {
// Framework commands.
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileMru1 = 57616; // the four recent files are 57616..57619
inline constexpr int AppExit = 57665;
inline constexpr int HelpIndex = 57666;
inline constexpr int AppAbout = 57664;
// The program's own.
inline constexpr int DownloadRouter = 32772;
inline constexpr int CommsOptions = 32776;
inline constexpr int SystemVersion = 32777;
inline constexpr int Frame = 32778;
inline constexpr int Level = 32779;
inline constexpr int Sources = 32780;
inline constexpr int Destinations = 32781;
inline constexpr int Panels = 32782;
inline constexpr int SaveHex = 32784;
inline constexpr int Description = 32786;
inline constexpr int SaveAsm = 32790;
inline constexpr int DownloadProgrammer = 32792;
inline constexpr int SpecialInterfaces = 32795;
inline constexpr int RouteBar = 32796;
inline constexpr int PcComms = 32798;
inline constexpr int ExportNamesCsv = 32800;
inline constexpr int ImportNamesCsv = 32801;
inline constexpr int RouteStatus = 32802;
inline constexpr int AccelCtrlP = 32803;
inline constexpr int AccelShiftP = 32804;
inline constexpr int SaveSystemSetup = 32805;
inline constexpr int PrintingOptions = 32806;
inline constexpr int Salvos = 32807;
inline constexpr int DeviceStatus = 32808;
inline constexpr int PrintPanelLegends = 32809;
inline constexpr int XptMapping = 32811;
inline constexpr int DataTable0 = 32812;
inline constexpr int DataTable1 = 32813;
inline constexpr int DataTable2 = 32814;
inline constexpr int DataTable3 = 32816;
inline constexpr int ExportHalvicon = 32819;
inline constexpr int CompareRouter = 32820;
inline constexpr int ReadConfigHeader = 32822;
inline constexpr int EngineeringPanel = 32823;
inline constexpr int UploadConfig = 32825;
inline constexpr int GeneralOptions = 32826;
inline constexpr int AccelPageDown = 32829;
inline constexpr int AccelPageUp = 32830;
inline constexpr int ScOptions = 32831;
inline constexpr int Scheduler = 32835;
inline constexpr int TieLines = 32836;
inline constexpr int DiagnosticsMonitoring = 32837;
inline constexpr int EngineeringSettings = 32838;
inline constexpr int Users = 32839;
inline constexpr int UserStatus = 32840;
inline constexpr int KestrinConfig = 32841;
inline constexpr int RouteMapping = 32842;
inline constexpr int EthernetConfig = 32843;
inline constexpr int ExportTosk = 32846;
inline constexpr int ExportLudrin = 32847;
inline constexpr int CmdScheduler = 32848;
inline constexpr int ExtScLevelMap = 32849;
} // namespace cmd

// One entry of the menu: a command, a separator (id 0, no text), the recent-file slots (id FileMru1, expanded by
// the window) or a popup with its items.
struct MenuItem
{
    int id = 0;
    std::string text; // with "&" mnemonics; "\t" separates the shown accelerator
    std::vector<MenuItem> items;

    bool IsPopup() const { return id == 0 && !text.empty(); }
    bool IsSeparator() const { return id == 0 && text.empty(); }
};

// The menu bar, left to right. File is at position 0 and System at position 6; positions 1 to 5 are the
// Level, Frame, Sources, Destinations and Panels commands themselves.
const std::vector<MenuItem>& MainMenu();
inline constexpr int kFileMenuPosition = 0;
inline constexpr int kSystemMenuPosition = 6;

// Keys with a command but no menu item: the accelerators that reach no handler in the main window, and the data
// mapping tables that have no menu entry.
struct Accelerator
{
    int id;
    const char* keys; // in the portable key-sequence form "Ctrl+P"
};
const std::vector<Accelerator>& ExtraAccelerators();

// The menu text of a command (including its accelerator part), empty for unknown ids.
std::string CommandText(int id);

// What the enabling rules look at.
struct CommandState
{
    bool hasDocument = false;
    float generation = 10.0f;
    bool krySystem = false;
    int definedLevels = 0;
    int frames = 0;
    int sources = 0;
    int destinations = 0;
    int panels = 0;
    int dataTables = 3;
    // A download, upload or compare holds the document: every command waits until it has finished.
    bool transferRunning = false;
};

// The refusal of a command asked for while a transfer runs.
inline constexpr const char* kTransferRunningText =
    "A transfer with the system is in progress.\nPlease wait until it has finished.";

// Enabled state of a command; hasHandler says whether something in the program carries the command out (a
// command without one stays disabled, as the framework would).
bool IsCommandEnabled(int id, const CommandState& state, bool hasHandler);
// Whether a command belongs to a system generation (most belong to every one).
bool ServesGeneration(int id, float generation);
// The generations a command belongs to, as the tool tip of a command that the document's generation disables;
// empty for a command of every generation.
std::string GenerationsServed(int id);

// The form's section buttons.
struct ButtonStates
{
    bool levels = true;
    bool frames = false;
    bool sources = false;
    bool destinations = false;
    bool panels = false;
    bool specialInterfaces = false;
    bool download = false;
};
ButtonStates ComputeButtonStates(const CommandState& state);

} // namespace app
