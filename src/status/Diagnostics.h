#pragma once
// The records of the diagnostics monitoring tree: every node of the tree owns one record that knows its query
// words, keeps the frame's replies and the values read from them, derives a status and an image, and lists
// itself as rows of text. The tree itself is the records' own child lists, so the core needs no widget.
//
// Threads: the worker polls and runs status passes; the window reads records to show them. Both take the
// block's lock around every read or write of record data; the lock is never held while a link waits.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace links {
class CScInterface;
}

namespace status::diag {

enum InfoStatus : int
{
    kStatusOk = 0,
    kStatusErrors = 1,
    kStatusNone = 3,
    kStatusUnavailable = 0xFFFF
};

inline constexpr float kNoData = 65535.0f;
inline constexpr int kMaxRows = 30;
inline constexpr int kMaxValues = 30;
inline constexpr int kMaxLogQueries = 16;
inline constexpr int kReplyWait = 500; // ms per reply

// Image numbers of the window's image list: a family of four per kind, base + 0 OK, + 1 errors, + 3 unavailable.
inline constexpr int kImageSystem = 0;
inline constexpr int kImageRouter = 8;
inline constexpr int kImageFrame = 10;
inline constexpr int kImageTemps = 15;
inline constexpr int kImageFans = 20;
inline constexpr int kImageVolts = 25;
inline constexpr int kImageCards = 30;
inline constexpr int kImageSignal = 35;

using Row = std::vector<std::string>;

// What a record needs of the window's list: columns and rows of text.
class IDiagList
{
public:
    virtual ~IDiagList() = default;
    virtual void SetColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) = 0;
    virtual int RowCount() const = 0;
    virtual Row GetRow(int row) const = 0;
    virtual void SetRow(int row, const Row& cells) = 0; // replaces or appends the row
};

class CInfo;

// The worker's parameter block, shared by the window and the worker.
struct CInfoDoComms
{
    CInfo* root = nullptr;
    links::CScInterface* link = nullptr; // the serial link shared by every frame; null in ethernet use
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> redisplay{false};
    bool noComms = false;
    std::mutex lock;
    // Called without the lock after every reply; returning false ends the poll.
    std::function<bool()> onReply;
    // Called once when the worker has ended.
    std::function<void()> onFinished;
};

// Every kind of item the tree can hold. Each has one row of the kind table below.
enum class NodeKind
{
    // Aggregates: one row per child item.
    System,
    Router,
    Frame,
    Fans,
    // Card groups: one row per card.
    InputFins,
    InputCards,
    OutputFins,
    Psus,
    Xpts,
    XptCards,
    RefCards,
    MonitorCard,
    ControlCards,
    // Measured values compared against limits.
    Volts3Rails,
    Volts5Rails,
    VoltsConverter,
    XptTemps,
    XptTemps4,
    XptTempsConverter,
    FinTemps,
    CardTemps,
    OutputFinTemps,
    PsuTemps,
    PsuTempsDiode,
    PsuTempsConverter,
    FinFans,
    CardFans,
    XptFans,
    PsuFans,
    PsuFans2,
    ControlFan,
    // Signal and reference displays (values only).
    InputCarrier,
    InputRate,
    InputDataLength,
    InputParity,
    InputLock,
    InputUnlockCount,
    InputProfessional,
    InputLinearPcm,
    InputValidity,
    InputInvalidCount,
    OutputCarrier,
    XptStandards,
    MonitorStandards,
    MonitorLevels,
    RefStandards,
    RefLock,
    Spts
};

// How an item derives its status and the rows of its list.
enum class Behaviour
{
    Aggregate, // system and router: errors win over unavailable, unavailable over OK
    Frame,     // the children's status, unavailable while the frame does not answer "#01"
    FansGroup, // the children's status
    Controls,  // cards answering "OK"; the children do not count
    Monitor,   // a card answering "OK"; any other reply is unavailable
    Cards,     // cards answering "OK"; failed rows of contributing children count
    Xpts,      // crosspoint cards: "OK" and an optional fault mask
    Volts,     // measured values against limits
    Temps,     //
    Fans,      //
    // Value displays from here on: they show values and derive no status of their own.
    InputSignals,   // 16 values per half card
    OutputSignals,  //
    XptStandards,   // 16 signal standards per half card
    MonitorSignals, // standard and EDH count per monitoring output
    MonitorLevels,  // left and right level per monitoring output
    RefStandards,   // input and output standard per reference input
    RefLock,        // audio and video reference lock
    Spts            // card code and version per SPT slot
};

// How an item's query words are made from its kind's words.
enum class Words
{
    None,
    Numbered,  // word (and log word) followed by the row number from 1
    Fixed,     // word (and log word): the rows' words, separated by commas
    HalfCards, // word, card number from 1, "A" or "B" for the half card, suffix
    SptSlots   // word, card number from 1, "A" to "E" for the slot
};

struct NodeKindInfo
{
    NodeKind kind = NodeKind::System;
    Behaviour behaviour = Behaviour::Aggregate;
    const char* header = "";
    std::array<int, 20> widths{};
    int rows = 0;   // rows asked for at construction; the tree may show fewer
    int values = 0; // values per row
    std::array<float, 8> low{};
    std::array<float, 8> high{};
    Words words = Words::None;
    const char* word = nullptr;
    const char* logWord = nullptr; // null: no log queries
    const char* suffix = nullptr;
    const char* help = nullptr;
    const char* helpFill = nullptr; // replaces every "%s" of the help text
    const char* logHeader = nullptr;
    int image = 0;     // shown before the first status pass
    int imageBase = 0; // the kind's family of four images
    const char* resetCommand = nullptr;
};

// The table of node kinds, one row per kind in the order of NodeKind.
const std::vector<NodeKindInfo>& NodeKinds();
const NodeKindInfo& KindInfo(NodeKind kind);

// One item of the tree: its kind's row of the table says what it asks, how it reads the replies and how it lists
// them.
class CInfo
{
public:
    explicit CInfo(NodeKind kind);
    ~CInfo();
    CInfo(const CInfo&) = delete;
    CInfo& operator=(const CInfo&) = delete;

    NodeKind Kind() const { return m_kind; }

    // Derives the status from the replies (and children) and sets the image. Caller holds the block's lock.
    void UpdateStatus();
    // The rows of the list for this item. Caller holds the block's lock.
    std::vector<Row> Rows() const;
    // The status line of the help text, empty for items that only show values.
    std::string StatusLine() const;

    // Shows the item in the list, rewriting only rows whose cells changed.
    void Display(IDiagList& list, bool rebuildColumns) const;
    // Help text, status line and log text as the help box shows them.
    std::string HelpText() const { return m_help + StatusLine() + m_log; }

    // Sends this item's queries (and its subtree's) on the calling thread. False when polling is to end.
    bool Poll(CInfoDoComms& block, bool recurse);
    void ResetValues();
    void ResetSubtree(CInfoDoComms& block);
    // A double-click on the item's list.
    void OnListDoubleClick();

    CInfo* AddChild(std::unique_ptr<CInfo> child, const std::string& label, int image);
    const std::vector<std::unique_ptr<CInfo>>& Children() const { return m_children; }
    CInfo* Parent() const { return m_parent; }
    // Applies to this item and every item below it.
    void ForEach(const std::function<void(CInfo&)>& fn);

    // Probe and reconnection of the frame's own TCP link.
    bool ProbeEthernetLink();
    bool ReconnectEthernet();

    // Sets the row count, bounded by what an item holds.
    void SetRows(int rows);

    std::string m_label;
    int m_image = 0;
    unsigned m_rows = 0;
    int m_status = kStatusUnavailable;
    std::string m_header;
    std::array<int, 20> m_widths{};
    int m_deviceAddress = 0;
    std::array<std::array<float, kMaxValues>, kMaxRows> m_values{};
    std::array<int, kMaxRows> m_failed{};
    int m_contributes = 0;
    unsigned m_queryCount = 0;
    std::array<std::string, kMaxRows> m_queries;
    std::array<std::string, kMaxRows> m_replies;
    unsigned m_logQueryCount = 0;
    std::array<std::string, kMaxLogQueries> m_logQueries;
    std::array<std::string, kMaxLogQueries> m_logReplies;
    std::string m_help;
    std::string m_log;
    std::string m_logHeader;
    links::CScInterface* m_link = nullptr;          // the frame's TCP link, shared by its subtree
    std::unique_ptr<links::CScInterface> m_ownLink; // held by the frame item only
    std::string m_firstIp = "NOT_VALID";
    std::string m_secondIp = "NOT_VALID";
    int m_port = -1;
    int m_ethernet = 0;
    int m_demo = 0;
    int m_resetRequest = 0;
    std::string m_resetCommand;
    bool m_answered = true;
    // Card groups: the text of each card ("OK" or its faults).
    std::array<std::string, kMaxRows> m_cardText;
    // Measured values: the values per row and their limits.
    unsigned m_valuesPerRow = 0;
    std::array<float, 8> m_high{};
    std::array<float, 8> m_low{};

private:
    std::string StatusLineByStatus() const;
    // Rows from children: label and "OK"/"ERRORS".
    std::vector<Row> ChildStatusRows() const;
    void UpdateChildren();
    // Errors win over unavailable, unavailable over OK.
    void Raise(int status);
    int FamilyImage(int base) const;
    bool Send(CInfoDoComms& block, const std::string& word, std::string* reply, const std::string& expect);

    void UpdateCards();
    bool ChildFailed(size_t row) const;
    std::vector<Row> CardRows() const;
    void UpdateMeasured();
    void AddLogLine(size_t row);
    std::vector<Row> MeasuredRows() const;
    void UpdateSignals();
    std::vector<Row> SignalRows() const;
    void UpdateXptStandards();
    std::vector<Row> XptStandardRows() const;
    void UpdateMonitor();
    std::vector<Row> MonitorRows() const;
    void UpdateReferences();
    std::vector<Row> ReferenceRows() const;
    void UpdateSpts();
    std::vector<Row> SptRows() const;

    NodeKind m_kind;
    Behaviour m_behaviour;
    int m_imageBase;
    CInfo* m_parent = nullptr;
    std::vector<std::unique_ptr<CInfo>> m_children;
};

// Names of reference standard codes and SPT card codes.
std::string ReferenceStandardName(int code);
std::string SptCardName(int code);

// The worker loop: poll and status passes over the whole tree until the stop flag is set.
void MonitorThreadProc(CInfoDoComms& block);
// One status pass over the whole tree on the calling thread.
void UpdateStatusOnce(CInfoDoComms& block);

} // namespace status::diag
