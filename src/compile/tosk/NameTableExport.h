#pragma once
// The names of a document's levels, sources and destinations, as panels and frame controllers show them: as
// Tosk objects under a caller's node, or as the binary name table.

#include <cstdint>

namespace model {
class CDaventorDoc;
}
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util

namespace compile {

class CNameTableExport
{
public:
    static constexpr int kNameWidth = 10;
    static constexpr uint8_t kLevelBlock = 0x66;
    static constexpr uint8_t kDestinationBlock = 0x67;
    static constexpr uint8_t kSourceBlock = 0x68;
    static constexpr uint8_t kInputBlock = 0x69;

    explicit CNameTableExport(const model::CDaventorDoc* doc) : m_doc(doc) {}

    // Adds numDestinations, numSources, numLevels, defLevelInputNumbersZero and the KnownLevels,
    // KnownDestinations and KnownSources lists under the node. False when the node or the buffer (or the
    // document) is missing.
    bool WriteTosk(util::CToskObject* node, util::CToskTextBuffer* buffer) const;

    // Writes the level, destination, source and input blocks one after the other into the block, each given the
    // room left; a block that does not fit is left out. The bytes written; 0 without a document or block, or with
    // a negative room.
    int WriteBinary(uint8_t* block, int room) const;

    // The number of levels named (the document's, at most 8).
    int LevelCount() const;

private:
    int WriteLevelBlock(uint8_t* block, int room) const;
    int WriteRecordBlock(uint8_t* block, int room, bool sources) const;
    int WriteInputBlock(uint8_t* block, int room) const;

    const model::CDaventorDoc* m_doc;
};

} // namespace compile
