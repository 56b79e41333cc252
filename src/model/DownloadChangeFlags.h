#pragma once
// What changed in a document since its last controller download; the document holds it, the controller
// differences writer reads and clears it.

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

    void Clear() { *this = DownloadChangeFlags{}; }
    void SetSections() { sources = destinations = controlLevels = physicalInputs = 1; }
    // Number of changed addresses plus set section flags.
    int ChangeCount() const;
    bool AnyChanged() const { return ChangeCount() != 0; }
};

} // namespace model
