#pragma once
// The settings lines of a controller port or TCP/IP connection, shared among the pages of its settings sheet.
// Each page claims the lines it understands from one working list before the sheet is shown, and puts its lines
// back afterwards: rebuilt from its values when the sheet closed with OK and the page was shown, else unchanged.

#include <string>
#include <vector>

namespace controller {

class CPortProp
{
public:
    virtual ~CPortProp() = default;

    // Takes the page's lines out of the shared list; empty lines and lines the page refuses stay there.
    void LoadLines(std::vector<std::string>* shared);
    // Appends the claimed lines, unchanged and in their order, to the shared list.
    void RestoreLines();

    // Nonzero when the page takes the line for itself.
    virtual int ParseLine(const std::string& line) = 0;
    // Puts the page's lines back into the shared list.
    virtual void StoreLines(int ok) = 0;

    bool IsInitialised() const { return m_initialised != 0; }
    void SetInitialised() { m_initialised = 1; }
    const std::vector<std::string>& ClaimedLines() const { return m_claimed; }

protected:
    std::vector<std::string>* m_shared = nullptr;
    std::vector<std::string> m_claimed;
    int m_initialised = 0;
};

// The "Common Settings" of every protocol that has settings: refresh messages, remapping and the controlling
// protocol flag, plus free extra lines.
class CPortStdCon : public CPortProp
{
public:
    static constexpr int kLastDestination = 9999;
    static constexpr int kMaxRefreshRate = 32000;
    static constexpr int kMaxOffset = 1024;
    static constexpr size_t kMaxTextChars = 100;
    static constexpr size_t kMaxExtraLineChars = 1000;

    int ParseLine(const std::string& line) override;
    void StoreLines(int ok) override;

    // The range limited to the destinations there are (count of them): an end beyond the last destination
    // becomes the last one, an end below the start becomes the start.
    void LimitRange(int destinationCount);

    int m_refreshRate = 0;
    int m_refreshStart = 0;
    int m_refreshEnd = kLastDestination;
    std::string m_refreshBitmap = "VABCDEFG";
    int m_sourceOffset = 0;
    int m_destinationOffset = 0;
    std::string m_levelMap;
    int m_protocolControl = 0;
    std::vector<std::string> m_extraLines;
    int m_enableProtocolControl = 0;
};

} // namespace controller
