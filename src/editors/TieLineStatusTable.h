#pragma once
// The live tie-line status without its window: the status, clear and lock commands for one pair of a tie-line,
// the reading of the controller's status replies, and the rows the window lists (one per pair, keyed as
// CDaventorDoc::FindTieLine keys them). It only sends; whoever owns the link reads the replies and hands the
// tie-line ones to ParseStatusReply.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
namespace model {
class CTieLine;
}

namespace editors {

// ".&T<code>,[source level,destination level,output,input]<tail>\r"; the levels are indexes from 0.
std::string TieLineStatusCommand(char code, int sourceLevel, int destinationLevel, int output, int input,
                                 std::string_view tail = {});
std::string TieLineQueryCommand(const model::CTieLine& tieLine, int pair);
std::string TieLineClearCommand(const model::CTieLine& tieLine, int pair);
// Locking sends ",2"; unlocking sends ",0", the state the controller reports for a free tie-line, so that the
// button that reads "Unlock" cannot lock the pair again.
std::string TieLineLockCommand(const model::CTieLine& tieLine, int pair, bool lock);

// One status reply: "TS,[source level,destination level,output,input],[source,lock,destination,...]".
struct TieLineStatusReply
{
    // A reply can name no more destinations than a system can hold; further fields are not kept.
    static constexpr size_t kMaxDestinations = 2310;

    int sourceLevel = 0;
    int destinationLevel = 0;
    int output = 0;
    int input = 0;
    int source = 0; // 1-based; -1 idle
    int lock = 0;
    std::vector<int> destinations; // 1-based, in reply order
};

// The text after the reply's "." and "&" (or "$"). Nothing for a text that is not a "TS" reply or lacks either
// bracketed group.
std::optional<TieLineStatusReply> ParseTieLineStatusReply(std::string_view text);

struct TieLineStatusRow
{
    int key = 0; // (pair index << 16) | tie-line index
    std::string description;
    std::string source;
    std::string destinations;
    int lock = 0;
};

class TieLineStatusTable
{
public:
    static constexpr int kLevelNames = 16;

    explicit TieLineStatusTable(const model::CDaventorDoc& doc);

    // Takes the source and destination counts and the level names, as they are when the window opens.
    void TakeDocumentCounts();
    bool HasTieLines() const;
    void SetInterface(links::CScInterface* link) { m_link = link; }
    links::CScInterface* GetInterface() const { return m_link; }

    // Sends the status query of one pair; false when there is no such pair or nothing could be sent.
    bool QueryTieLineStatus(int tieLine, int pair);
    // Polls the controller; 0 without sending when that fails, else the number of queries sent.
    int QueryAllTieLines();
    // Queries every pair of the tie-lines whose destination level is in the mask (bit n: level index n). The
    // other arguments describe the route change and are not needed.
    void RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination);
    // Clear, or lock / unlock by the row's state, then ask for the new status. False when the row or its pair
    // is gone or the link refused.
    bool Clear(int row);
    bool Lock(int row);

    // Applies a reply; the index of the row it filled or added, -1 when it was not for a pair of the document.
    int ParseStatusReply(const std::string& text);

    const std::vector<TieLineStatusRow>& Rows() const { return m_rows; }
    int FindRow(int key) const;

    std::string SourceText(int source) const;
    std::string DestinationText(std::vector<int> destinations) const;
    std::string LevelName(int level) const;

private:
    const model::CTieLine* PairOf(int key, int& pair) const;
    bool Send(const std::string& command);

    const model::CDaventorDoc& m_doc;
    links::CScInterface* m_link = nullptr;
    std::array<std::string, kLevelNames> m_levelNames;
    int m_sourceCount = 0;
    int m_destinationCount = 0;
    std::vector<TieLineStatusRow> m_rows;
};

} // namespace editors
