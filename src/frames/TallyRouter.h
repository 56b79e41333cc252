#pragma once
// The tally router ("Galdren", "GaldrenA"): 4 input tally ports of 16 tallies and 4 output tally ports of 8,
// kept in a frame record. Row r of the tally table is 24 words of the embedded panel's second key table (16
// input tallies, then 8 output tallies); the output port types are the embedded panel's first 4 window level
// masks. Tallies are one-based: 0 is none, v names the destination (or, on a "Reverse" output port, the
// source) v - 1. The dialog logic edits a working copy; the window in frames/ui drives it.

#include "frames/ParallelInterface.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model

namespace frames {

enum class TallyOutputType
{
    Unused = 0,
    Forward = 1,
    Reverse = 2,
    Mirror = 3
};

// Which list a tally key is chosen from.
enum class TallyList
{
    None,
    InputDestinations,
    OutputDestinations,
    OutputSources
};

// Renumbers a tally router's tallies after a table re-order (kind 0 destinations, 1 sources; map[old row] =
// new row or -1; a removed row takes defaultNumber). The signature the table editors' renumbering takes.
void RemapTallies(model::CFrame& frame, int kind, const std::vector<int>& map, int initialRows, int newRows,
                  int removeFlag, int defaultNumber);

class CTallyRouter
{
public:
    static constexpr int kInputKeys = 16;
    static constexpr int kOutputKeys = 8;
    static constexpr int kKeys = kInputKeys + kOutputKeys;
    static constexpr int kPorts = 4;
    static constexpr int kCells = 16;
    static constexpr size_t kDescriptionLength = 32;
    static constexpr const char* kNone = "-O-";

    explicit CTallyRouter(model::CDaventorDoc* doc);
    ~CTallyRouter();

    void SetFrame(model::CFrame* frame) { m_record = frame; }
    model::CFrame* GetFrame() const { return m_record; }

    // New-record defaults, written into the record.
    void InitNewFrame();
    void OnInitDialog();
    // Validates and stores; false (after the message) keeps the dialog open.
    bool OnOK();
    void RemapTallies(int kind, const int* map, int initialRows, int newRows, int removeFlag, int defaultNumber);
    static void SplitKeyLabel(std::string& text) { CPInterfaceDlg::SplitKeyLabel(text); }

    // What the window shows.
    std::string Title() const;
    bool CellsZeroToThreeEnabled() const { return m_galdrenA; }
    bool PerPortLevelsAvailable() const { return m_perPortLevels; } // router version 8 and later
    const std::vector<std::string>& LevelLines() const { return m_levelLines; }
    const std::vector<std::string>& SourceLines() const { return m_sourceLines; }           // "-O-" + names
    const std::vector<std::string>& DestinationLines() const { return m_destinationLines; } // "-O-" + names
    TallyList OutputList() const;
    TallyList ListOfKey(int key) const;
    KeyFace FaceOfKey(int key) const;
    // The line of the key's list that shows its value (-1 for none).
    int LineOfKey(int key) const;

    // User actions.
    void SelectInputPort(int port);
    void SelectOutputPort(int port);
    void SelectOutputType(int type);
    void SetAdvanced(bool advanced);
    void SelectKey(int key);
    // A line chosen in one of the three tally lists; applies only when the list serves the selected key.
    void ChooseLine(TallyList list, int line);
    // 'N', '1', 'S', 'D' on key `key`; OpenList asks the window to open ListOfKey(key).
    enum class Shortcut
    {
        None,
        OpenList,
        Changed
    };
    Shortcut OnKeyPressed(int key, int code);

    // Edited values; the window writes them before the actions above and reads them after.
    int m_address = -1;
    std::string m_name;
    std::string m_description;
    std::string m_header;
    int m_level = 0;
    int m_inputPort = 0;
    int m_inputLevel = 0;
    int m_outputPort = 0;
    int m_outputType = 2;
    int m_outputLevel = 0;
    int m_depth = 0;
    bool m_advanced = false;
    bool m_levelHopping = false;
    std::array<int, kPorts> m_ip{};
    std::array<int, kPorts> m_op{};
    std::array<int, kKeys> m_keys{};
    std::array<int, kCells> m_cells{};
    int m_selectedKey = -1;
    int m_runningDestination = 0;
    int m_runningSource = 0;

    const model::CFrame& WorkingCopy() const { return *m_copy; }

private:
    void LabelKeys(int first, int last); // values out of range become 0
    void LoadRowInputs(int port);
    void LoadRowOutputs(int port);
    void StoreRowInputs(int port);
    void StoreRowOutputs(int port);
    int TallyCount(TallyList list) const;

    model::CDaventorDoc* m_doc;
    model::CFrame* m_record = nullptr;
    std::unique_ptr<model::CFrame> m_copy;
    bool m_galdrenA = false;
    bool m_perPortLevels = false;
    std::array<int, 4> m_openedCells{};
    std::vector<std::string> m_levelLines;
    std::vector<std::string> m_sourceLines;
    std::vector<std::string> m_destinationLines;
};

} // namespace frames
