/*
 * Edits a working copy of the document's level map: eight 16-bit words where bit j of word t marks
 * level j as actioned when level t is triggered. The constructor copies the words, SetTriggered
 * picks the word that Actioned, AddActioned and RemoveActioned act on, and Commit copies back only
 * the words that differ.
 */
#include "editors/ExtLevelMapEditor.h"

#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;

namespace editors {

ExtLevelMapEditor::ExtLevelMapEditor(CDaventorDoc& doc) : m_doc(doc), m_words(doc.m_levelMap) {}

bool ExtLevelMapEditor::InUse(int level) const
{
    const CLevel* l = m_doc.GetLevel(level);
    return l && l->m_enabled;
}

std::vector<int> ExtLevelMapEditor::LevelsInUse() const
{
    std::vector<int> levels;
    for (int i = 0; i < 8; ++i)
        if (InUse(i)) levels.push_back(i);
    return levels;
}

std::string ExtLevelMapEditor::LevelName(int level) const
{
    const CLevel* l = m_doc.GetLevel(level);
    return l ? l->m_name : std::string();
}

std::vector<int> ExtLevelMapEditor::Actioned() const
{
    std::vector<int> levels;
    for (int j = 0; j < 8; ++j)
        if ((m_words[static_cast<size_t>(m_triggered)] >> j & 1) && InUse(j)) levels.push_back(j);
    return levels;
}

void ExtLevelMapEditor::AddActioned(const std::vector<int>& levels)
{
    for (int k : levels)
        if (k >= 0 && k < 8) m_words[static_cast<size_t>(m_triggered)] |= static_cast<uint16_t>(1u << k);
}

void ExtLevelMapEditor::RemoveActioned(const std::vector<int>& levels)
{
    for (int k : levels)
        if (k >= 0 && k < 8) m_words[static_cast<size_t>(m_triggered)] &= static_cast<uint16_t>(~(1u << k));
}

bool ExtLevelMapEditor::Commit()
{
    bool changed = false;
    for (size_t t = 0; t < 8; ++t)
        if (m_doc.m_levelMap[t] != m_words[t]) {
            m_doc.m_levelMap[t] = m_words[t];
            changed = true;
        }
    if (changed) m_doc.SetModifiedFlag();
    return changed;
}

} // namespace editors
