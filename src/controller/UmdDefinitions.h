#pragma once
// Under-monitor display definitions of a controller port (TSLUMD, PROBEL-P04, MIRROW, ENSUMD) and the tally
// logic of their lights. The definitions live as text lines among the port's settings lines:
//   MaxSlots=3                                  (frame/slot/channel mode only, first)
//   UMD5=3,88,[1,0,3,1],[5,Hello],<1,4,0,2,6>   (address form)
//   UMD1:2:3=3,8,[1,0,1,1]                      (frame:slot:channel form)

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

struct UmdDisplay
{
    enum Type
    {
        None = 0,
        DestStatus = 1,
        DestName = 2,
        LevelName = 3,
        SourceName = 4,
        StaticText = 5
    };
    enum Mode
    {
        Selector = 0,
        Lcd = 1,
        Index = 2,
        Umd8 = 3,
        Umd16 = 4,
        Physical = 5
    };
    static constexpr size_t kMaxText = 16;

    int type = DestStatus;
    int mode = Selector;
    int index = 0; // destination, source or position in the levels in use, 0-based
    int level = 0; // position in the levels in use, 0-based
    std::string text;
};

struct UmdTallyDefinition
{
    static constexpr size_t kMaxCheckList = 100;

    bool used = false;
    int lights = 0;          // bit 0/1 left/right light of the left display, bit 2/3 those of the right display
    int mainDestination = 0; // 0-based
    int level = 0;           // position in the levels in use, 0-based
    std::string checkList;   // comma-separated 1-based destination numbers
};

struct UmdDefinition
{
    enum Brightness
    {
        Full = 0,
        Medium = 1,
        Low = 2
    };
    enum Hardware
    {
        Single8 = 0,
        Dual8 = 1,
        Single16 = 2
    };

    int address = 0;
    int brightness = Full;
    int hardware = Single8;
    int frame = 1;
    int slot = 1;
    int channel = 1;
    int sortKey = 0;
    UmdDisplay left, right;
    UmdTallyDefinition tallies[4]; // left A, left B, right A, right B

    void UpdateSortKey() { sortKey = channel | (slot << 3) | (frame << 7); }
};

// The display protocols, whose ports hold UMD definitions and whose settings sheet starts with the "UMD Settings" page.
bool IsUmdProtocol(const std::string& tag);

// What the texts of the page and the tally dialog need of the document.
struct UmdNames
{
    std::vector<std::string> destinations;
    std::vector<std::string> sources;
    std::vector<std::string> levels; // names of the levels in use, in level order
    std::vector<int> levelIndexes;   // the level index (0-7) of each of them

    static UmdNames FromDocument(const model::CDaventorDoc& doc);
    // The letter of a position in the levels in use: the letter of the level it stands for.
    char LevelLetter(int position) const;
};

class UmdDefinitionList
{
public:
    static constexpr int kMaxDefinitions = 256;
    static constexpr int kMaxAddressDefinitions = 128;
    static constexpr int kMaxAddress = 127;
    static constexpr int kMaxFrame = 1000;
    static constexpr int kMaxChannel = 5;

    explicit UmdDefinitionList(bool frameSlotChannel) : m_fsc(frameSlotChannel) {}

    bool IsFrameSlotChannel() const { return m_fsc; }
    int GetMaxSlots() const { return m_maxSlots; }
    void SetMaxSlots(int count) { m_maxSlots = count == 3 ? 3 : 10; }

    // Takes a line of this list (true) or leaves it to the next page (false). A line beyond the list's capacity
    // is left in the port's lines rather than dropped.
    bool ParseLine(const std::string& line);
    // The lines of the whole list, in list order.
    std::vector<std::string> FormatLines() const;
    std::string FormatLine(const UmdDefinition& definition) const;

    std::vector<UmdDefinition>& Definitions() { return m_list; }
    const std::vector<UmdDefinition>& Definitions() const { return m_list; }

    // Address of a frame/slot/channel combination, and the combination of an address, under the max slots.
    int AddressOf(int frame, int slot, int channel) const;
    void SplitAddress(UmdDefinition& definition) const;

    // Appends a new definition with the first free address or combination after the given row (-1: none);
    // the index of the new definition, or -1 when the list is full or nothing is free.
    int Add(int selected);
    // Bubble sort by address or sort key; true when anything moved.
    bool Sort();
    int FindAddress(int address, int except) const;
    int FindCombination(int frame, int slot, int channel, int except) const;

    // The list row: "UMD-5\tDual 8\tStatus: Cam 1\tText: \"Hello\"\tT ".
    std::string RowText(const UmdDefinition& definition, const UmdNames& names) const;

    // Presets the unused tally definitions of one display before the tally dialog opens.
    static void PresetTallies(UmdDefinition& definition, bool rightDisplay);

private:
    bool m_fsc = false;
    int m_maxSlots = 10;
    std::vector<UmdDefinition> m_list;
};

// The plain-language explanation of the tally logic of one display, as the tally dialog shows it. Each
// definition is given as edited: used, whether it drives the left and the right light, main destination,
// level position and check list.
struct TallyChoice
{
    bool used = false;
    bool left = false;
    bool right = false;
    int mainDestination = 0;
    int level = 0;
    std::string checkList;
};
std::string ExplainTallies(const TallyChoice& a, const TallyChoice& b, const UmdNames& names);
// The destination numbers of a check list that lie between 1 and the count, without repeats, ascending.
std::vector<int> ReadCheckList(const std::string& text, int destinationCount);

} // namespace controller
