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

class CScInterface;

namespace diag {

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
    CScInterface* link = nullptr; // the serial link shared by every frame; null in ethernet use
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

class CInfo
{
public:
    CInfo();
    virtual ~CInfo();
    CInfo(const CInfo&) = delete;
    CInfo& operator=(const CInfo&) = delete;

    // Derives the status from the replies (and children) and sets the image. Caller holds the block's lock.
    virtual void UpdateStatus() = 0;
    // The rows of the list for this item. Caller holds the block's lock.
    virtual std::vector<Row> Rows() const = 0;
    // The status line of the help text, empty for items that only show values.
    virtual std::string StatusLine() const;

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
    CScInterface* m_link = nullptr;          // the frame's TCP link, shared by its subtree
    std::unique_ptr<CScInterface> m_ownLink; // held by the frame item only
    std::string m_firstIp = "NOT_VALID";
    std::string m_secondIp = "NOT_VALID";
    int m_port = -1;
    int m_ethernet = 0;
    int m_demo = 0;
    int m_resetRequest = 0;
    std::string m_resetCommand;
    bool m_answered = true;

protected:
    std::string StatusLineByStatus() const;
    // Rebuilds the list rows from children: label and "OK"/"ERRORS".
    std::vector<Row> ChildStatusRows() const;
    void UpdateChildren();
    // Errors win over unavailable, unavailable over OK.
    void Raise(int status);
    int FamilyImage(int base) const;

private:
    bool Send(CInfoDoComms& block, const std::string& word, std::string* reply, const std::string& expect);

    CInfo* m_parent = nullptr;
    std::vector<std::unique_ptr<CInfo>> m_children;
};

// Aggregates: system, router, frame, fans group.
class CSuperParentInfo : public CInfo
{
public:
    std::vector<Row> Rows() const override { return ChildStatusRows(); }
};

class CSystemInfo : public CSuperParentInfo
{
public:
    CSystemInfo();
    void UpdateStatus() override;
};

class CKestrinRouterInfo : public CSuperParentInfo
{
public:
    CKestrinRouterInfo();
    void UpdateStatus() override;
};

class CKestrinFrameInfo : public CSuperParentInfo
{
public:
    CKestrinFrameInfo();
    void UpdateStatus() override;
};

class CKestrinFansInfo : public CSuperParentInfo
{
public:
    CKestrinFansInfo();
    void UpdateStatus() override;
};

class CSubInfo : public CInfo
{
};

// Card groups: one row per card.
class CParentInfo : public CSubInfo
{
public:
    enum class Rule
    {
        Controls,
        Monitor,
        Fins,
        Psus,
        Xpts
    };
    CParentInfo(Rule rule, const std::string& header, std::array<int, 2> widths, int rows, const std::string& word,
                const std::string& help);
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;

    std::array<std::string, kMaxRows> m_cardText;

private:
    bool ChildFailed(size_t row) const;
    Rule m_rule;
};

class CKestrinIpFinsInfo : public CParentInfo
{
public:
    explicit CKestrinIpFinsInfo(bool fin);
};
class CKestrinOpFinsInfo : public CParentInfo
{
public:
    CKestrinOpFinsInfo();
};
class CKestrinPsusInfo : public CParentInfo
{
public:
    CKestrinPsusInfo();
};
class CKestrinXptsInfo : public CParentInfo
{
public:
    explicit CKestrinXptsInfo(bool xpt);
};
class CKestrinRefsInfo : public CParentInfo
{
public:
    CKestrinRefsInfo();
};
class CKestrinMonInfo : public CParentInfo
{
public:
    CKestrinMonInfo();
};
class CKestrinCtrlsInfo : public CParentInfo
{
public:
    CKestrinCtrlsInfo();
};

class CMasterChildInfo : public CSubInfo
{
public:
    unsigned m_valuesPerRow = 0;
    std::array<float, 8> m_high{};
    std::array<float, 8> m_low{};
};

// Measured values compared against limits.
class CChildInfo : public CMasterChildInfo
{
public:
    enum class Rule
    {
        Volts,
        Temps,
        Fans
    };
    struct Table
    {
        const char* header;
        std::vector<int> widths;
        int rows;
        int values;
        std::vector<float> low;
        std::vector<float> high;
        const char* word;    // prefix; the row number (from 1) follows
        const char* logWord; // null: no log queries
        const char* help;
        const char* logHeader;
    };
    CChildInfo(Rule rule, const Table& table, int image);
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;

private:
    void AddLogLine(size_t row);
    Rule m_rule;
    int m_imageBase;
};

class CKestrinVoltsInfo : public CChildInfo
{
public:
    explicit CKestrinVoltsInfo(bool fiveRails);

protected:
    explicit CKestrinVoltsInfo(const Table& table);
};
class CKestrinVoltsInfoAdda : public CKestrinVoltsInfo
{
public:
    CKestrinVoltsInfoAdda();
};
class CKestrinSubTempsInfo : public CChildInfo
{
public:
    explicit CKestrinSubTempsInfo(const Table& table) : CChildInfo(Rule::Temps, table, kImageTemps) {}
};
class CKestrinXptTempsInfoSV : public CKestrinSubTempsInfo
{
public:
    explicit CKestrinXptTempsInfoSV(bool fourTemperatures);
};
class CKestrinXptTempsInfoAdda : public CKestrinSubTempsInfo
{
public:
    CKestrinXptTempsInfoAdda();
};
class CKestrinFinTempsInfo : public CKestrinSubTempsInfo
{
public:
    explicit CKestrinFinTempsInfo(bool fin);
};
class CKestrinOpFinTempsInfo : public CKestrinSubTempsInfo
{
public:
    CKestrinOpFinTempsInfo();
};
class CKestrinPsuTempsInfo : public CKestrinSubTempsInfo
{
public:
    explicit CKestrinPsuTempsInfo(bool withDiode);

protected:
    explicit CKestrinPsuTempsInfo(const Table& table) : CKestrinSubTempsInfo(table) {}
};
class CKestrinPsuTempsInfoAdda : public CKestrinPsuTempsInfo
{
public:
    CKestrinPsuTempsInfoAdda();
};
class CKestrinSubFansInfo : public CChildInfo
{
public:
    explicit CKestrinSubFansInfo(const Table& table) : CChildInfo(Rule::Fans, table, kImageFans) {}
};
class CKestrinFinFansInfo : public CKestrinSubFansInfo
{
public:
    explicit CKestrinFinFansInfo(bool fin);
};
class CKestrinXptFansInfo : public CKestrinSubFansInfo
{
public:
    CKestrinXptFansInfo();
};
class CKestrinPsuFansInfo : public CKestrinSubFansInfo
{
public:
    explicit CKestrinPsuFansInfo(bool twoFans);
};
class CKestrinCtrlFanInfo : public CKestrinSubFansInfo
{
public:
    CKestrinCtrlFanInfo();
};

// Signal and reference displays (values only).
class CValueInfo : public CMasterChildInfo
{
public:
    std::string StatusLine() const override;
};

// Per-input and per-output signals: 16 values per row, one row per half card.
class CKestrinFinSignalInfo : public CValueInfo
{
public:
    CKestrinFinSignalInfo(const std::string& prefix, const std::string& suffix, bool outputs, int valueWidth,
                          const std::string& help, const std::string& resetCommand = {});
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;

protected:
    bool m_perInput;
};

class CKestrinIpSignalInfo : public CKestrinFinSignalInfo
{
public:
    CKestrinIpSignalInfo();

protected:
    using CKestrinFinSignalInfo::CKestrinFinSignalInfo;
};
class CKestrinIpSignalInfoAdda : public CKestrinIpSignalInfo
{
public:
    CKestrinIpSignalInfoAdda();

protected:
    using CKestrinIpSignalInfo::CKestrinIpSignalInfo;
};
class CKestrinIpSignalInfoLength : public CKestrinIpSignalInfoAdda
{
public:
    CKestrinIpSignalInfoLength();
};
#define DAVENTOR_DIAG_IP_SIGNAL(Name)                                                                                  \
    class Name : public CKestrinIpSignalInfo                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        Name();                                                                                                        \
    };
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoParity)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoLock)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoUnlock)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoPro)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoLinear)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoValidity)
DAVENTOR_DIAG_IP_SIGNAL(CKestrinIpSignalInfoInvalid)
#undef DAVENTOR_DIAG_IP_SIGNAL

class CKestrinOpSignalInfo : public CKestrinFinSignalInfo
{
public:
    CKestrinOpSignalInfo();
};

class CKestrinXptSignalInfo : public CValueInfo
{
public:
    CKestrinXptSignalInfo();
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;
};

class CKestrinMonSignalInfo : public CValueInfo
{
public:
    CKestrinMonSignalInfo();
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;

protected:
    bool m_levels = false;
};
class CKestrinMonSignalInfoADDA : public CKestrinMonSignalInfo
{
public:
    CKestrinMonSignalInfoADDA();
};

class CKestrinRefInputsInfo : public CValueInfo
{
public:
    CKestrinRefInputsInfo();
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;
};
class CKestrinRefInputsInfoAdda : public CValueInfo
{
public:
    CKestrinRefInputsInfoAdda();
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;
};
class CKestrinSptsInfo : public CValueInfo
{
public:
    CKestrinSptsInfo();
    void UpdateStatus() override;
    std::vector<Row> Rows() const override;
};

// Names of reference standard codes and SPT card codes.
std::string ReferenceStandardName(int code);
std::string SptCardName(int code);

// The worker loop: poll and status passes over the whole tree until the stop flag is set.
void MonitorThreadProc(CInfoDoComms& block);
// One status pass over the whole tree on the calling thread.
void UpdateStatusOnce(CInfoDoComms& block);

} // namespace diag
