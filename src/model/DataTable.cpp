/*
 * Stores a data table as its description, a byte count and the raw bytes, and names the document's
 * tables by their position.
 */
#include "model/DataTable.h"

using namespace fw;

namespace model {

void CDataTable::Serialize(fw::Archive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_description);
        ar.WriteCount(static_cast<uint32_t>(m_bytes.size()));
        ar.WriteBytes(m_bytes.data(), m_bytes.size());
        return;
    }
    // Both fields are read before either is assigned, so a read that throws leaves the table as it
    // was.
    std::string description = ar.ReadString();
    const uint32_t count = ar.ReadCount();
    m_bytes = ar.ReadByteVector(count);
    m_description = std::move(description);
}

const char* DataTableTitle(int position)
{
    switch (position) {
    case 0:
        return "Level Mapping Table";
    case 1:
        return "Destination Mapping Table";
    case 2:
        return "Source Mapping Table";
    case 3:
        return "Route Mapping Table";
    default:
        return "Data Mapping Table";
    }
}

} // namespace model
