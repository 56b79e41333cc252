/*
 * Keeps owned copies of a document's entries in m_copies, and in m_rows, in row order, pointers to
 * those copies that have a row; the subclass's PlaceRow decides whether and where an entry gets
 * one. Open builds both. AddNew, Edited, Delete and KeepCopy change them and mark the list
 * changed. WriteBack replaces the document's entries with every copy, including those without a
 * row.
 */
#include "editors/MappingList.h"

#include "model/DaventorDoc.h"

#include <algorithm>

using namespace fw;
using namespace model;

namespace editors {

MappingList::MappingList(CDaventorDoc& doc) : m_doc(doc) {}

MappingList::~MappingList() = default;

void MappingList::Open()
{
    // Clearing first lets Open run again without duplicating copies or rows.
    m_copies.clear();
    m_rows.clear();
    m_changed = false;
    for (const auto& entry : DocumentEntries()) {
        auto copy = std::make_unique<CXpt>();
        copy->CopyFrom(*entry);
        m_copies.push_back(std::move(copy));
        PlaceRow(m_copies.back().get(), -1);
    }
}

CXpt* MappingList::RowEntry(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int MappingList::AddNew(std::unique_ptr<CXpt> entry)
{
    m_changed = true;
    m_copies.push_back(std::move(entry));
    return PlaceRow(m_copies.back().get(), -1);
}

int MappingList::Edited(int row, bool entryChanged)
{
    CXpt* entry = RowEntry(row);
    if (!entry) return -1;
    if (entryChanged) m_changed = true;
    // The row is erased before PlaceRow so the entry is never listed twice; if PlaceRow refuses
    // it, the entry stays in m_copies without a row.
    m_rows.erase(m_rows.begin() + row);
    return PlaceRow(entry, row);
}

int MappingList::Delete(int row)
{
    CXpt* entry = RowEntry(row);
    if (!entry) return -1;
    m_changed = true;
    m_rows.erase(m_rows.begin() + row);
    // The copy is destroyed only after its pointer has left m_rows.
    std::erase_if(m_copies, [entry](const std::unique_ptr<CXpt>& c) { return c.get() == entry; });
    if (m_rows.empty()) return -1;
    // With three rows, deleting row 2 leaves two, so min(2, 1) selects row 1.
    return std::min(row, RowCount() - 1);
}

std::unique_ptr<CXpt> MappingList::SteppedCopy(int row, bool source, bool destination)
{
    const CXpt* from = RowEntry(row);
    if (!from) return nullptr;
    m_changed = true;
    auto copy = std::make_unique<CXpt>();
    copy->CopyFrom(*from);
    if (source && copy->m_source < static_cast<int>(m_doc.Sources().size()) - 1) ++copy->m_source;
    if (destination && copy->m_destination < static_cast<int>(m_doc.Destinations().size()) - 1) ++copy->m_destination;
    return copy;
}

int MappingList::KeepCopy(std::unique_ptr<CXpt> copy)
{
    m_copies.push_back(std::move(copy));
    const int added = PlaceRow(m_copies.back().get(), -1);
    // The copy was appended last, so pop_back drops exactly it.
    if (added < 0) m_copies.pop_back();
    return added;
}

void MappingList::WriteBack(void (CDaventorDoc::*removeAll)(), CXpt* (CDaventorDoc::*add)())
{
    m_doc.SetModifiedFlag();
    (m_doc.*removeAll)();
    for (const auto& copy : m_copies)
        (m_doc.*add)()->CopyFrom(*copy);
}

} // namespace editors
