#pragma once
// A described list of byte values sent to the system controller with its tables (level, destination, source and
// route mapping).

#include "framework/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace model {

class CDataTable : public fw::Serializable
{
public:
    const char* ClassName() const override { return "CDataTable"; }
    void Serialize(fw::Archive& ar) override;
    void CopyFrom(const CDataTable& other) { *this = other; }

    std::string m_description;
    std::vector<uint8_t> m_bytes;
};

// The title of the table at a position of the document's data tables ("Data Mapping Table" past the fourth).
const char* DataTableTitle(int position);

} // namespace model
