#pragma once
// The protocol test presets of the PC communications terminal: what each preset does to the row of protocol
// buttons and lists, and the bytes each button sends. Building a message is a pure function of the selections
// and the engineering level mask; the terminal sends the bytes and advances its lists.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace links::presets {

enum class Preset
{
    None, // an entry that matches no preset: no protocol buttons
    Dataman,
    HelmorStandard,
    ProbelSimple,
    EbuGeneva,
    AvsOmnibus,
    Nvision,
    NtlPathfinder,
    ProbelSwp02,
    Dmv3000,
    SonyRouter,
    Gvg10xl,
    PanasonicSmartCart,
    PesaCpuLink,
    SonyFlexicart,
    SonyDvsTally,
    GvgSms7000,
    BtsSi3000,
    StagetecNexus,
    ForwardVision,
    ProbelSwp08,
    LeitchPassthrough,
    SandarProsan,
    HelmorGorse,
    EtlGeneral,
};

// The seven protocol buttons, in the order of the window's row.
enum class Button
{
    SetXpt = 0,
    GetXpt,
    Acknowledge,
    Reset,
    Escape,
    QueryLock,
    Ack,
};
inline constexpr int kButtonCount = 7;

inline constexpr const char* kDatamanEntry = "Dataman S4 Prom Programmer";

// The preset of a protocol list entry, recognised by its exact text.
Preset PresetForEntry(const std::string& entryText);

enum class Display
{
    Unchanged,
    Text,
    Hex
};
enum class Visibility
{
    Keep,
    Show,
    Hide
};

// What applying a preset does to the controls, after the common first step (which hides both lists, both "Inc."
// boxes, Query Lock, Acknowledge, Reset, Escape and Ack).
struct Layout
{
    Display display = Display::Unchanged;
    std::array<std::optional<std::string>, kButtonCount> captions; // a caption also shows its button
    std::array<Visibility, kButtonCount> buttons{};                // Keep, or Show/Hide after the captions
    Visibility sourceList = Visibility::Keep;
    Visibility destinationList = Visibility::Keep;
    Visibility sourceInc = Visibility::Keep;
    Visibility destinationInc = Visibility::Keep;
    Visibility sourceGroup = Visibility::Keep;
    Visibility destinationGroup = Visibility::Keep;
};
Layout LayoutFor(Preset preset);

// What a message is built from. Indices count from 0; levels is the engineering level mask (bit 0 = V).
struct Selection
{
    int source = 0;
    int destination = 0;
    uint32_t levels = 0;
    std::string sourceText;      // the source list's text of entry `source` (GVG SMS 7000)
    std::string destinationText; // the destination list's text of entry `destination`
};

using Message = std::vector<uint8_t>;

// The messages a button sends, in order (most buttons send one; Probel SW-P-08 Set Xpt one per selected level).
// Empty when the button sends nothing under this preset. The Dataman Acknowledge and the Probel simple Reset are
// actions of the terminal, not messages (see below).
std::vector<Message> BuildMessages(Preset preset, Button button, const Selection& selection);

// The six crosspoints of the Probel simple Acknowledge; the terminal's Reset repeats them 2000 times, switching
// the source between 0 and 32.
Message ProbelSimpleSixTakes(int source, int destination);
inline constexpr int kProbelSimpleResetRounds = 2000;
inline constexpr int kProbelSimpleResetPauseMs = 10;

// How the lists advance after a button's message.
enum class Advance
{
    None,
    Both,           // each list whose "Inc." box is checked, unless on its last entry
    SourceBelow256, // only the source list, and only while its index is below 256
};
Advance AdvanceAfter(Preset preset, Button button);
// Whether the terminal edit takes the input focus after the button.
bool FocusTerminalAfter(Preset preset, Button button);

// The level byte of the Probel SW-P-08 messages other than Set Xpt.
int ProbelSwp08Level(uint32_t levels);
// 10 02, the bytes with every 10 doubled, 10 03.
Message ProbelSwp08Frame(const Message& body);

// The longest list text a GVG SMS 7000 message carries; longer texts are cut.
inline constexpr size_t kGvgTextLimit = 32;

} // namespace links::presets
