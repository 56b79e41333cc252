#pragma once
// What changed in a document since its last controller download; the editors mark it through the document, the
// controller differences writer reads it to choose what a live update compares, and clears what it sent.

#include <array>
#include <cstdint>

namespace model {

struct DownloadChangeFlags
{
    std::array<uint32_t, 256> addresses{}; // per device link address: low byte of the mark, 0 = unchanged
    uint32_t sources = 0;
    uint32_t destinations = 0;
    uint32_t controlLevels = 0;
    uint32_t physicalInputs = 0;
    // Key lines of server.ini in the last differences written.
    int32_t changeCount = 0;

    void Clear() { *this = DownloadChangeFlags{}; }
    void SetSections() { sources = destinations = controlLevels = physicalInputs = 1; }
    // Any address or section marked.
    bool AnyChanged() const;
};

} // namespace model
