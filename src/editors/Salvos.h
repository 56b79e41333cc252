#pragma once
// The system salvo list and the salvo editor without their windows.
//
// SalvoListEditor keeps working copies of the document's salvos and the salvo-to-fire choice, and writes them
// back on OK only when something changed. SalvoEditor holds one salvo's crosspoint rows together with the state
// of the controls that build them (source, destination and level choices, the increment ticks), and talks to
// the running router for the live read and the test of a salvo.

#include "model/RouteRecords.h"
#include "model/RowReferences.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}

namespace editors {

class SalvoListEditor
{
public:
    enum class FireCheck
    {
        Valid,
        OutOfRange, // refused: the edit keeps the focus
        Missing     // above the listed salvos: warned about, accepted
    };

    explicit SalvoListEditor(model::CDaventorDoc& doc);

    int RowCount() const { return static_cast<int>(m_salvos.size()); }
    int Limit() const { return m_limit; }
    std::string LimitText() const;
    std::string RowText(int row) const;
    model::CSalvo& Salvo(int row) { return *m_salvos.at(static_cast<size_t>(row)); }
    bool Changed() const { return m_changed; }

    // New and Copy ask this first: false, after telling the user, when the list is full.
    bool HasRoom() const;
    // A salvo made by New and accepted in the editor; returns its row.
    int AppendNew(std::unique_ptr<model::CSalvo> salvo);
    // After the editor closed with OK on a row's salvo.
    void EditAccepted(bool editorChanged);
    // The new row, or -1 when the list is full or the row does not exist.
    int Copy(int row);
    // The row to select afterwards, -1 when the list is empty or the row does not exist.
    int Delete(int row);

    // The salvo to fire follows its salvo through the list's changes from where it was given (the document's value,
    // or the number last typed), as every reference to a salvo does at OK: switched off when its salvo goes. A number
    // past the list keeps its number, as the list only warns of one, and -1 (an emptied field) stays so.
    bool FireEnabled() const { return m_fireEnabled; }
    int FireValue() const { return m_fireValue; }
    void SetFireEnabled(bool on);
    void SetFireValue(int value);
    // The check made when the salvo-to-fire edit loses the focus; it shows its own message.
    FireCheck CheckFireValue() const;

    // OK: false (the dialog stays) when an enabled salvo-to-fire value is out of range, or when the question that
    // names the references to deleted salvos is cancelled. Writes the document only when something changed; what
    // names a salvo by its number in the list follows it through the one step of model::FollowListChange, and a
    // reference whose salvo was deleted is dropped.
    bool Commit();

private:
    model::CDaventorDoc& m_doc;
    std::vector<std::unique_ptr<model::CSalvo>> m_salvos;
    // Per row, what tells its salvo from every other: the salvo's position in the document's list when the editor
    // opened, or a number past the document's list for one added since.
    std::vector<int> m_ids;
    int m_nextId = 0;
    // The change of the list from the rows `ids` named to the rows it has now.
    model::TableChange ChangeSince(const std::vector<int>& ids) const;
    // The references to salvos that a change of the list affects; with apply they follow it.
    model::ReferenceHolders References(const model::TableChange& change, bool apply);
    // Moves the salvo to fire with the list's change since it was given.
    void FollowFire();
    int m_limit = 32;
    bool m_changed = false;
    bool m_fireEnabled = false;
    int m_fireValue = 0;
    // The salvo to fire as it was given, and the rows of the list then.
    int m_fireGiven = 0;
    std::vector<int> m_fireGivenIds;
};

// Replies are awaited in milliseconds; the defaults are the controller's own pace.
struct SalvoLinkTimes
{
    int pollReply = 10;
    int routeReply = 50;
    int pauseBetweenRoutes = 5;
};

class SalvoEditor
{
public:
    static constexpr const char* kLevelLetters = "VABCDEFG";

    // Opens the editor on the salvo: its rows, name, description and trigger flag, and the first choices.
    SalvoEditor(model::CDaventorDoc& doc, model::CSalvo& salvo);

    // The vocabulary the controls show: the combos' names, and the levels in use (indexes, in level order) whose
    // names fill the level list.
    std::vector<std::string> SourceNames() const;
    std::vector<std::string> DestinationNames() const;
    std::vector<int> LevelsInUse() const;
    std::string LevelName(int level) const;
    int Limit() const { return m_limit; }
    std::string LimitText() const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    uint32_t Word(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    std::string RowText(int row) const { return WordText(Word(row)); }
    std::string WordText(uint32_t word) const;
    int Selected() const { return m_selected; }
    bool Changed() const { return m_changed; }
    bool InsertDeleteEnabled() const { return !m_rows.empty(); }

    // The controls' state: the combos' entries (-1 none), the level list's selection as a mask of level bits,
    // the increment ticks, and the level mask and word of the last shown, added or applied crosspoint.
    int m_sourceChoice = -1;
    int m_destinationChoice = -1;
    uint8_t m_levelChoice = 0;
    bool m_incrementSource = false;
    bool m_incrementDestination = true;
    uint8_t m_currentLevelMask = 0;
    uint32_t m_currentWord = 0;
    std::string m_name;
    std::string m_description;
    int m_trigger = 0;

    // Selects a row and shows it in the controls.
    void ShowRow(int row);
    bool Add();
    bool Insert();
    bool Apply();
    bool Delete();
    void SelectNext();
    void SelectPrevious();
    void MoveUp();
    void MoveDown();

    void SetLinkTimes(const SalvoLinkTimes& times) { m_times = times; }
    // Builds the rows from the router's present routes; false when the list was left as it was.
    bool ReadStatus();
    // Makes every route of the list on the router; `showing` is told each row as it is sent.
    void TestSalvo(const std::function<void(int row)>& showing = {});

    // OK: false (the editor stays) when the name is empty; otherwise writes the salvo.
    bool Commit();

private:
    std::optional<uint32_t> MakeWord(int source, int destination, uint8_t levels) const;
    // Puts a word into the list at `position` (-1 appends); the row it got, or -1 when it names no row.
    int AddRow(uint32_t word, int position);
    bool AtLimit() const;
    void Advance();
    // Add and Insert: the chosen source and destination on the levels at `position` (-1 appends); the levels
    // become the current ones.
    bool AddChoice(uint8_t levels, int position);
    bool LevelInUse(int level) const;
    uint8_t InUseMask() const;
    std::unique_ptr<links::CScInterface> ConnectAndPoll();
    // The source read for destination d on each level (0 none); false when an interrogation got no answer.
    bool ReadDestination(links::CScInterface& link, int destination, std::array<int, 8>& sources);

    model::CDaventorDoc& m_doc;
    model::CSalvo& m_salvo;
    float m_generation = 10.0f;
    int m_limit = 256;
    bool m_changed = false;
    int m_selected = -1;
    std::vector<uint32_t> m_rows;
    SalvoLinkTimes m_times;
};

// A controller reply to a route interrogation, ".A<level letter><destination>,<source>": the source number, or
// nothing when the reply has another form.
std::optional<long> ParseInterrogationReply(const std::string& reply);

} // namespace editors
