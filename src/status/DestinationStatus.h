#pragma once
// The live destination status list: one row per destination of the document with the source routed to it on
// each level, filled by querying the router over the window's own controller link and kept current from the
// route change and destination value notices the router sends unasked. The window (status/ui) shows the rows
// and forwards the user's takes; everything that talks to the link lives here.
//
// Row text: a name field and eight level fields, each followed by a tab. A field may start with a marker
// character: kGreenMarker (the routed source carries a flag) or kRedMarker (on the name: the destination's
// value is nonzero). Rows are at most kMaxRowText characters.

#include "status/RouterStatusSession.h"

#include <array>
#include <string>
#include <vector>

namespace status {

inline constexpr char kGreenMarker = 1;
inline constexpr char kRedMarker = 2;
inline constexpr size_t kMaxRowText = 99;

// What the tie-line status window takes from its opener while it is open.
class ITieLineFeed
{
public:
    virtual ~ITieLineFeed() = default;
    virtual void ParseStatusReply(std::string text) = 0;
    virtual void RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination) = 0;
};

// The "%-8s\t" name field, with the red marker in front when `marked`.
std::string NameField(const std::string& name, bool marked);

class DestinationStatusList : public RouterStatusSession
{
public:
    explicit DestinationStatusList(const model::CDaventorDoc& doc);

    // Level headings, take levels ("Default"/"Engineering Level", default the levels in use) and the protect
    // flag ("ProtectRouteStatus").
    void ReadSettings();
    // FillAll fills every destination's row in document order; ReadNotices returns the rows replaced.
    // Queries one destination (index into the document) and inserts its row at `row`.
    void FillRow(int destination, int row);
    int HandleLine(const std::string& line) override;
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

    void SetTieLineFeed(ITieLineFeed* feed) { m_tieLines = feed; }
    ITieLineFeed* GetTieLineFeed() const { return m_tieLines; }

    int GetTakeLevelMask() const { return m_takeLevelMask; }
    void SetTakeLevelMask(int mask) { m_takeLevelMask = mask & 0xFF; }
    const std::vector<std::string>& Rows() const { return m_rows; }
    const std::string& LastChange() const { return m_lastChange; }
    const std::array<std::string, kLevelCount>& Headings() const { return m_headings; }
    int Value(int destination) const;

protected:
    void FillDestination(int destination) override { FillRow(destination, destination); }

private:
    std::string LevelField(int level, int destinationNumber, bool& endRow);

    int m_takeLevelMask = 0;
    std::array<int, kMaxValueDestination + 1> m_values{};
    std::vector<std::string> m_rows;
    std::string m_lastChange;
    std::array<std::string, kLevelCount> m_headings;
    ITieLineFeed* m_tieLines = nullptr;
};

} // namespace status
