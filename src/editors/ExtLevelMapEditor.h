#pragma once
// The external controller level map editor without its window: a working copy of the document's eight words
// (word t: the levels actioned when level t is triggered), written back on OK only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace editors {

class ExtLevelMapEditor
{
public:
    explicit ExtLevelMapEditor(model::CDaventorDoc& doc);

    // Levels in use, in order (the combo and the "Levels" list).
    std::vector<int> LevelsInUse() const;
    std::string LevelName(int level) const;
    void SetTriggered(int level) { m_triggered = (level >= 0 && level < 8) ? level : 0; }
    int Triggered() const { return m_triggered; }
    // Actioned levels of the triggered one that are in use, in level order.
    std::vector<int> Actioned() const;
    // Adds the levels (indexes); those already actioned stay as they are.
    void AddActioned(const std::vector<int>& levels);
    void RemoveActioned(const std::vector<int>& levels);
    uint16_t Word(int level) const { return m_words.at(static_cast<size_t>(level)); }
    // Writes the words that differ; sets the modified flag when any did. True when something changed.
    bool Commit();

private:
    bool InUse(int level) const;
    model::CDaventorDoc& m_doc;
    std::array<uint16_t, 8> m_words{};
    int m_triggered = 0;
};

} // namespace editors
