#pragma once
// The live destination status list: one row per destination of the document with the source routed to it on
// each level, filled by querying the router over the window's own controller link and kept current from the
// route change and destination value notices the router sends unasked. The window (status/ui) shows the rows
// and forwards the user's takes; everything that talks to the link lives here.
//
// Row text: a name field and eight level fields, each followed by a tab. A field may start with a marker
// character: kGreenMarker (the routed source carries a flag) or kRedMarker (on the name: the destination's
// value is nonzero). Rows are at most kMaxRowText characters.

#include "status/RouterLines.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CDaventorDoc;
class CScInterface;
class IScProgress;

namespace status {

inline constexpr char kGreenMarker = 1;
inline constexpr char kRedMarker = 2;
inline constexpr size_t kMaxRowText = 99;

// Waits in milliseconds. The windows use the defaults; tests on a loaded machine give the waits that normally
// succeed more room.
struct StatusWaits
{
    int poll = 10;   // each of the three poll answers
    int query = 200; // each destination value and interrogate answer while filling
    int notice = 1;  // each line read while draining notices
};

// What the tie-line status window takes from its opener while it is open.
class ITieLineFeed
{
public:
    virtual ~ITieLineFeed() = default;
    virtual void ParseStatusReply(std::string text) = 0;
    virtual void RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination) = 0;
};

// Three polls (".#01\r", answer exactly ".A\r"), input discarded before each; true when one was answered.
bool PollRouter(CScInterface& link, int wait);
// The "%-8s\t" name field, with the red marker in front when `marked`.
std::string NameField(const std::string& name, bool marked);

class DestinationStatusList
{
public:
    explicit DestinationStatusList(const CDaventorDoc& doc);
    ~DestinationStatusList();
    DestinationStatusList(const DestinationStatusList&) = delete;
    DestinationStatusList& operator=(const DestinationStatusList&) = delete;

    void SetWaits(const StatusWaits& waits) { m_waits = waits; }

    // Creates the link and connects it from the profile, reporting failures. False (no link) when that fails.
    bool Connect();
    // Polls the router; after three failures the link is closed and deleted. Returns the connected flag.
    bool Poll();
    // Level headings, take levels ("Default"/"Engineering Level", default the levels in use) and the protect
    // flag ("ProtectRouteStatus").
    void ReadSettings();
    // Fills every destination's row in document order, with the progress window shown above 50 destinations;
    // stops early (returning false) when the user aborts it.
    bool FillAll(IScProgress& progress);
    // Queries one destination (index into the document) and inserts its row at `row`.
    void FillRow(int destination, int row);
    // Reads every pending line and dispatches it; returns the rows replaced, in order.
    std::vector<int> ReadNotices();
    // Dispatches one received line; the row replaced, or -1.
    int HandleLine(const std::string& line);
    // value -5: apply the destination value table entry of destination d to its red marker; otherwise a route
    // change of destination d to the source value on the levels of the mask. The row replaced, or -1.
    int UpdateRow(int d, int value, int mask);

    // The sources offered for a row: those sharing at least one level with its destination.
    std::vector<int> ChooserSources(int row) const;
    // The take line for a row and a source index, or empty when nothing may be sent (protected, not connected,
    // no such row or source).
    std::string TakeLineFor(int row, int source) const;
    // Sends the take; true when it was sent. No answer is read: the route change notice updates the row.
    bool Take(int row, int source);

    // Closes the link's port and deletes the link.
    void Close();

    void SetTieLineFeed(ITieLineFeed* feed) { m_tieLines = feed; }
    ITieLineFeed* GetTieLineFeed() const { return m_tieLines; }

    bool IsConnected() const { return m_connected; }
    bool IsProtected() const { return m_protect != 0; }
    void SetProtected(bool on) { m_protect = on ? 1 : 0; }
    int GetTakeLevelMask() const { return m_takeLevelMask; }
    void SetTakeLevelMask(int mask) { m_takeLevelMask = mask & 0xFF; }
    CScInterface* Link() { return m_link.get(); }
    const std::vector<std::string>& Rows() const { return m_rows; }
    const std::string& LastChange() const { return m_lastChange; }
    const std::array<std::string, kLevelCount>& Headings() const { return m_headings; }
    int Value(int destination) const;

private:
    std::string LevelField(int level, int destinationNumber, bool& endRow);
    bool DestinationUses(int destination, int level) const;
    std::string SourceName(int source) const;

    const CDaventorDoc& m_doc;
    std::unique_ptr<CScInterface> m_link;
    bool m_connected = false;
    int m_takeLevelMask = 0;
    int m_protect = 0;
    StatusWaits m_waits;
    std::array<int, kMaxValueDestination + 1> m_values{};
    std::vector<std::string> m_rows;
    std::string m_lastChange;
    std::array<std::string, kLevelCount> m_headings;
    ITieLineFeed* m_tieLines = nullptr;
};

} // namespace status
