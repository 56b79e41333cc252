#pragma once
// The engineering panel: a one-destination router control panel on the running system. It shows the source
// routed to the chosen destination on each of its levels, takes a preset source to it on the checked levels,
// takes a source to every destination at once and fires salvos, as one command or as a sequence of takes.
// Output-monitor destinations take other destinations as their presets. Answers and route change notices are
// read from the link on a timer and collected in a small ring, line by line.

#include "status/RouterLines.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}

namespace status {

class EngineeringPanel
{
public:
    static constexpr int kRingSize = 256;
    static constexpr int kLinesPerTick = 35;
    static constexpr int kTakeAllLockTicks = 40;

    struct Waits
    {
        int poll = 50;       // each poll answer
        int pollGap = 100;   // after a failed poll
        int takeAnswer = 50; // each answer to a salvo crosspoint sent as a take
        int notice = 1;      // each line read on a tick
    };

    explicit EngineeringPanel(const model::CDaventorDoc& doc);
    ~EngineeringPanel();
    EngineeringPanel(const EngineeringPanel&) = delete;
    EngineeringPanel& operator=(const EngineeringPanel&) = delete;

    void SetWaits(const Waits& waits) { m_waits = waits; }

    // Connects from the profile (failures reported by the link); the result is the connected flag.
    bool Connect();
    // Three polls; after three failures "Router did not respond" is shown and the link is still used.
    bool Poll();
    // Asks the controller for its type (the answer does not change the panel).
    void PollRouterType();
    // "Engineering Level" (default 255), "Output Monitor Name" (default "O/P-MON"), "Engineering Destination"
    // (default -1), the protect flag.
    void ReadSettings();

    int GetLevelMask() const { return m_levelMask; }
    // The checked level boxes (bit k = level k + 1).
    void SetCheckedLevels(int mask) { m_checked = mask & 0xFF; }
    int GetCheckedLevels() const { return m_checked; }
    int GetStoredDestination() const { return m_storedDestination; }
    const std::string& GetMonitorName() const { return m_monitorName; }
    bool IsConnected() const { return m_connected; }
    bool IsProtected() const { return m_protect != 0; }
    void SetProtected(bool on) { m_protect = on ? 1 : 0; }
    void SetShowIoNumbers(bool on) { m_showIo = on; }
    links::CScInterface* Link() { return m_link.get(); }

    // True when destination d is one of a frame's monitor outputs.
    bool IsMonitorOutput(int d) const;
    // Shows destination d: decides monitor mode, sends the interrogations of its levels in one write and
    // clears the fields of the levels it does not use. Nothing for an index outside the destinations.
    void ShowDestination(int d);
    bool IsMonitorMode() const { return m_monitorMode; }
    int GetShownDestination() const { return m_shown; }
    // The preset entries for the shown destination: sources sharing a level with it, or in monitor mode the
    // destinations before it sharing a level with it. Indexes into the document's lists.
    std::vector<int> PresetEntries() const;

    // Reads up to kLinesPerTick lines and feeds them; true when a level field or I/O label changed.
    bool ReadReplies();
    // Appends received text to the ring and handles every complete line in it; true when something changed.
    bool FeedReplies(const std::string& text);
    // A level report for destination n: source (or in monitor mode destination) s on the levels of the mask.
    bool ShowLevelSource(int n, int s, int mask);
    const std::string& LevelField(int k) const { return m_fields[static_cast<size_t>(k)]; }
    const std::string& IoLabel(int k) const { return m_io[static_cast<size_t>(k)]; }
    void ClearIoLabels();

    // The take line for source (or monitor destination) s to destination d on the checked levels it uses;
    // empty when nothing may be sent.
    std::string TakeLineFor(int s, int d) const;
    bool Take(int s, int d);
    bool TakeToAll(int s);
    // Sends ".F<n>"; false when not connected.
    bool FireSalvo(int index);
    // Sends the salvo's crosspoints one by one as takes, each answered within the take wait (3 tries); false
    // (after "Salvo did not finish") when one stays unanswered. Takes are forbidden when protected.
    bool FireSalvoAsTakes(int index);

    void Close();

private:
    bool DestinationUses(int d, int level) const;
    bool SourceOrMonitorUses(int s, int level) const;
    bool HandleRingLines();

    const model::CDaventorDoc& m_doc;
    std::unique_ptr<links::CScInterface> m_link;
    bool m_connected = false;
    int m_protect = 0;
    int m_levelMask = 255;
    int m_checked = 0;
    int m_storedDestination = -1;
    std::string m_monitorName = "O/P-MON";
    bool m_monitorMode = false;
    bool m_showIo = false;
    int m_shown = -1;
    Waits m_waits;
    std::array<char, kRingSize> m_ring{};
    uint8_t m_write = 0;
    uint8_t m_read = 0;
    std::array<std::string, kLevelCount> m_fields;
    std::array<std::string, kLevelCount> m_io;
};

} // namespace status
