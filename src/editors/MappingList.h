#pragma once
// The working copy both special mapping list windows edit: copies of the document's entries and the rows that
// show them. An entry whose destination or source is outside the tables gets no row but is kept, so that a table
// that shrank loses nothing on OK. Where a row goes, what it shows and how the copies go back are each list's own.

#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CXpt;
} // namespace model

namespace editors {

class MappingList
{
public:
    virtual ~MappingList();
    MappingList(const MappingList&) = delete;
    MappingList& operator=(const MappingList&) = delete;

    // Copies every document entry and gives each its row.
    void Open();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    model::CXpt* RowEntry(int row) const;
    virtual std::string RowText(int row) const = 0;
    const std::vector<std::unique_ptr<model::CXpt>>& Copies() const { return m_copies; }
    bool Changed() const { return m_changed; }

    // A new entry after its window's OK: kept even without a row. The row, or -1.
    int AddNew(std::unique_ptr<model::CXpt> entry);
    // After the entry window edited the row's entry: the row is placed again. The row, or -1.
    int Edited(int row, bool entryChanged);
    // Removes the row and its entry; the row now selected (same position or the new last), -1 when none is left.
    int Delete(int row);

protected:
    explicit MappingList(model::CDaventorDoc& doc);

    // The document's entries this list copies.
    virtual const std::vector<std::unique_ptr<model::CXpt>>& DocumentEntries() const = 0;
    // Gives an entry of the working copies its row, near position (-1: no wish); -1 when it gets none.
    virtual int PlaceRow(model::CXpt* entry, int position) = 0;

    // A copy of the row's entry with its first source and/or destination one further (not past the last of the
    // table); null without a row. Marks the list changed.
    std::unique_ptr<model::CXpt> SteppedCopy(int row, bool source, bool destination);
    // Appends the copy and gives it its row; it is dropped again when it gets none. The new row, or -1.
    int KeepCopy(std::unique_ptr<model::CXpt> copy);
    // Replaces the document's entries with the working copies and marks the document modified.
    void WriteBack(void (model::CDaventorDoc::*removeAll)(), model::CXpt* (model::CDaventorDoc::*add)());

    model::CDaventorDoc& m_doc;
    std::vector<std::unique_ptr<model::CXpt>> m_copies;
    std::vector<model::CXpt*> m_rows;
    bool m_changed = false;
};

} // namespace editors
