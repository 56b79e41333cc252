#pragma once
// The special crosspoint mapping editors without their windows.
//
// An entry (CXpt) names one logical route (level index, destination, source) and lists the physical crosspoints
// that make it: one word each, byte 0 the frame's device link address, byte 1 the input, byte 2 the output.
//
// XptMappingList is the list window's working copy of every entry, kept in (level, destination, source) order
// and written back on OK. XptMappingEntry is the edit window's working copy of one entry's crosspoints.

#include "editors/MappingList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CXpt;
} // namespace model

namespace editors {

class XptMappingList : public MappingList
{
public:
    explicit XptMappingList(model::CDaventorDoc& doc);
    ~XptMappingList() override;

    std::string RowText(int row) const override;

    // Gives an entry its row at its sorted place, after the rows of equal (level, destination, source); -1 when
    // its destination or source is outside the tables.
    int AddMappingRow(model::CXpt* entry);

    struct CopySteps
    {
        bool source = true;
        bool input = true;
        bool destination = false;
        bool output = false;
    };
    // A copy of the row's entry one source and/or destination further (not past the last of the table), its
    // crosspoints one input and/or output further (255 wraps to 0). The new row, or -1 (the copy is dropped).
    int Copy(int row, const CopySteps& steps);

    // Writes the working copies into the document when something changed. True when it did.
    bool Commit();

private:
    const std::vector<std::unique_ptr<model::CXpt>>& DocumentEntries() const override;
    // Edited rows move to their sorted place too: the position is not looked at.
    int PlaceRow(model::CXpt* entry, int /*position*/) override { return AddMappingRow(entry); }
};

// The crosspoint word of the three fields; each value is taken modulo 256 (an empty field, -1, is 255).
uint32_t MakeCrosspointWord(int address, int input, int output);
inline int CrosspointByte(uint32_t word, int index)
{
    return static_cast<int>(word >> (8 * index) & 0xFF);
}

class XptMappingEntry
{
public:
    XptMappingEntry(model::CDaventorDoc& doc, model::CXpt& entry);

    std::vector<std::string> LevelNames() const; // all eight
    std::vector<std::string> DestinationNames() const;
    std::vector<std::string> SourceNames() const;

    int RowCount() const { return static_cast<int>(m_words.size()); }
    uint32_t RowWord(int row) const { return m_words.at(static_cast<size_t>(row)); }
    static std::string RowText(uint32_t word);
    bool Changed() const { return m_changed; }

    // A crosspoint's row (position -1 or past the end: at the end). The row.
    int AddCrosspointRow(uint32_t word, int position);

    // The controls' steps; each returns the row to select (-1: none).
    int Add(uint32_t word);
    int Insert(int selected, uint32_t word); // before the selected row; Add without one
    int Delete(int selected);
    // A field of the selected row changed: byte index 0 address, 1 input, 2 output. False without a row.
    bool SetByte(int selected, int index, int value);
    int MoveUp(int selected);
    int MoveDown(int selected);
    // The crosspoints that carry the route (level, destination, source) through the frames of the level's
    // divisions, appended. The last row added, or -1 when none was.
    int Default(int level, int destination, int source);

    // Writes the route, description and crosspoints into the entry; a negative value (no selection) keeps the
    // entry's.
    void Commit(int level, int destination, int source, const std::string& description);

private:
    model::CDaventorDoc& m_doc;
    model::CXpt& m_entry;
    std::vector<uint32_t> m_words;
    bool m_changed = false;
};

} // namespace editors
