#pragma once
// The "Port Definition" page of the parallel interfaces ("Harnick", "HarnickA": 4 ports; "Corvane", "CorvaneA":
// 8 ports): each port drives 16 contact keys whose values depend on the port's use, and up to 8 panel groups
// carry a destination, a set of levels and a destination check. The page edits a working copy of the record;
// the window in frames/ui drives it.

#include "model/ParallelPort.h"

#include <array>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace frames {

// The "Port Type" list: list position -> stored use code. Code 3 is never offered.
struct PortUse
{
    const char* text;
    int code;
};
inline constexpr int kPortUseCount = 19;
const std::array<PortUse, kPortUseCount>& PortUses();
int PortUseCodeOfPosition(int position); // -1 for a position outside the list
int PortUsePositionOfCode(int code);     // -1 for a code the list does not offer
bool IsSourcePortUse(int code);          // 0, 2, 4, 5
bool IsDestinationPortUse(int code);     // 1, 14, 15, 16
bool IsNumberPortUse(int code);          // 12
bool IsSalvoPortUse(int code);           // 19

// What the keys of a port hold, by its use code.
enum class PortKeyKind
{
    Source,
    Destination,
    Salvo,
    Number,
    Other
};
PortKeyKind PortKeyKindOfCode(int code);

// The use codes whose keys hold source or destination numbers, for the table editors' renumbering.
const model::PortKindClassifier& GetPortUseClassifier();

// How a key button is drawn: plain keeps the button colours; the others are white text on teal (sources) or
// on green (destinations).
enum class KeyColour
{
    Plain,
    Source,
    Destination
};

struct KeyFace
{
    std::string text;
    KeyColour colour = KeyColour::Plain;
};

// Which entry control edits the keys of the shown port.
enum class KeyEntry
{
    None,
    SourceList,
    DestinationList,
    SalvoList,
    Number
};

// What a key shortcut asks of the window.
enum class KeyShortcut
{
    None,
    OpenSourceList,
    Changed
};

class CPInterfaceDlg
{
public:
    static constexpr int kKeys = 16;
    static constexpr int kSalvoLines = 250;
    static constexpr size_t kNameLength = 16;
    static constexpr size_t kDescriptionLength = 32;
    static constexpr size_t kHeaderLength = 19;

    explicit CPInterfaceDlg(model::CDaventorDoc* doc);

    void SetPort(model::CParallelPort* port) { m_record = port; }
    model::CParallelPort* GetPort() const { return m_record; }

    // New-record defaults, written into the record; "PortUse" of the part number's profile section may set
    // the ports' use codes.
    void InitNewPort(const std::string& partNumber);
    // Takes the working copy and fills the lists; shows port 1.
    void OnInitDialog();
    // False (after the message) keeps the page open.
    bool OnKillActive();
    // After OK: the edited values into the working copy, then the copy into the record.
    void SaveToPort();

    // Renumbers the record's source or destination keys after a table re-order (kind 1 sources, 0
    // destinations; map[old row] = new row or -1; a removed row takes defaultNumber).
    void RemapPorts(int kind, const int* map, int initialRows, int newRows, int removeFlag, int defaultNumber);

    // A key caption of up to two short lines: "CAM-12" -> "CAM\r\n12", "CAMERA12" -> "CAM\r\nA12".
    static void SplitKeyLabel(std::string& text);

    // Lists of the page.
    int PortCount() const { return m_portCount; }
    const std::vector<std::string>& SalvoLines() const { return m_salvoLines; }              // 250 + "-0-"
    const std::vector<std::string>& LevelLines() const { return m_levelLines; }              // enabled levels
    const std::vector<std::string>& GroupDestinationLines() const { return m_destinations; } // names only
    const std::vector<std::string>& DestinationLines() const { return m_destinationLines; }  // + "-0-"
    const std::vector<std::string>& SourceLines() const { return m_sourceLines; }            // + "-0-"
    int SourceCount() const { return static_cast<int>(m_sourceLines.size()) - 1; }
    int DestinationCount() const { return static_cast<int>(m_destinationLines.size()) - 1; }
    int SalvoCount() const { return m_salvoCount; }

    // The kind of keys of the shown use and the control that edits them.
    PortKeyKind ShownKind() const;
    KeyEntry ShownEntry() const;
    // The caption and colours of a key. `opening`: as drawn when the page opens, else after a change of port
    // or use.
    KeyFace FaceOfKey(int key, bool opening) const;
    // The line of the entry list that shows the selected key's value (-1 for none or for other entry kinds).
    int EntryLineOfSelectedKey() const;

    // User actions.
    void SelectPort(int port);
    void SelectUse(int position);
    void SelectGroup(int group);
    void SelectKey(int key);
    // A line chosen in the entry list of the shown use; nothing without a selected key.
    void ChooseLine(int line);
    // A new value in the number edit; nothing without a selected key.
    void SetNumber(int number);
    // A key code reported by key `key` ('1', 'N', 'S', 'D', ...).
    KeyShortcut OnKeyPressed(int key, int code);

    // Edited values; the window writes them before the actions above and reads them after.
    std::string m_name;
    std::string m_description;
    std::string m_header;
    int m_address = -1;
    int m_port = 0;  // shown port
    int m_panel = 0; // its panel number
    int m_use = 0;   // its use, as a list position (-1 for a use the list does not offer)
    int m_group = 0; // shown panel group
    int m_groupDestination = 0;
    int m_check = 0;
    int m_levelMask = 0; // selected positions of the level list
    std::array<int, kKeys> m_keys{};
    int m_selectedKey = -1;
    int m_lastSource = 0;
    int m_lastDestination = 0;
    int m_lastSalvo = 0;

    const model::CParallelPort& WorkingCopy() const { return m_copy; }

private:
    void StorePort();
    void LoadPort(int port);
    void StoreGroup();
    void LoadGroup(int group);
    int CountOfKind(PortKeyKind kind) const;
    int ShownCode() const;

    model::CDaventorDoc* m_doc;
    model::CParallelPort* m_record = nullptr;
    model::CParallelPort m_copy;
    int m_portCount = 4;
    int m_salvoCount = 0;
    std::vector<std::string> m_salvoLines;
    std::vector<std::string> m_levelLines;
    std::vector<std::string> m_destinations;
    std::vector<std::string> m_destinationLines;
    std::vector<std::string> m_sourceLines;
};

} // namespace frames
