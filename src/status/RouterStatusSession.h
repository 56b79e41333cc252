#pragma once
// What the live destination status windows share: one window's conversation with the running router over its
// own controller link. It connects from the profile, polls, fills every destination of the document (with the
// progress window above 50 destinations), drains the notices the router sends unasked, and guards what the
// window may send with the connection and the protect flag ("ProtectRouteStatus"). A view (the status list, the
// grid) says what one destination's fill and one notice line do to its own state.

#include "status/RouterLines.h"

#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
class IScProgress;
} // namespace links

namespace status {

// Waits in milliseconds. The windows use the defaults; tests on a loaded machine give the waits that normally
// succeed more room.
struct StatusWaits
{
    int poll = 10;   // each of the three poll answers
    int query = 200; // each destination value and interrogate answer while filling
    int notice = 1;  // each line read while draining notices
};

// Three polls (".#01\r", answer exactly ".A\r"), input discarded before each; true when one was answered.
bool PollRouter(links::CScInterface& link, int wait);

class RouterStatusSession
{
public:
    RouterStatusSession(const model::CDaventorDoc& doc, const StatusWaits& waits);
    virtual ~RouterStatusSession();
    RouterStatusSession(const RouterStatusSession&) = delete;
    RouterStatusSession& operator=(const RouterStatusSession&) = delete;

    void SetWaits(const StatusWaits& waits) { m_waits = waits; }

    // Creates the link and connects it from the profile, reporting failures. False (no link) when that fails.
    bool Connect();
    // Polls the router; after three failures the link is closed and deleted. Returns the connected flag.
    bool Poll();
    void ReadProtectFlag();
    // Fills every destination in document order; stops early (returning false) when the user aborts.
    bool FillAll(links::IScProgress& progress);
    // Reads every pending line and dispatches it; returns what HandleLine reported changed, in order.
    std::vector<int> ReadNotices();
    // Dispatches one received line; the index of the row or cell it changed, or -1.
    virtual int HandleLine(const std::string& line) = 0;
    // Closes the link's port and deletes the link.
    void Close();

    bool IsConnected() const { return m_connected; }
    bool IsProtected() const { return m_protect != 0; }
    void SetProtected(bool on) { m_protect = on ? 1 : 0; }
    links::CScInterface* Link() { return m_link.get(); }

protected:
    // Queries destination `destination` (index into the document) for one step of FillAll.
    virtual void FillDestination(int destination) = 0;

    // Connected, with a link, and not protected.
    bool MaySend() const { return m_protect == 0 && m_connected && m_link; }
    // Sends a take line; false for an empty one.
    bool Send(const std::string& line);
    bool DestinationUses(int destination, int level) const;
    // The name of 1-based source `source`, which must be one of the document's.
    std::string SourceName(int source) const;
    // The answer to the destination value query of 1-based destination `n` (empty when none came).
    std::string QueryDestinationValue(int n);
    // The answer to the interrogate of `level` for 1-based destination `n` (empty when none came).
    std::string Interrogate(int level, int n);

    const model::CDaventorDoc& m_doc;
    std::unique_ptr<links::CScInterface> m_link;
    bool m_connected = false;
    int m_protect = 0;
    StatusWaits m_waits;
};

} // namespace status
