/*
 * Works out, per level and input, which source's name an input shows by default, and edits the
 * document's input slots, where an input is overridden exactly when its slot holds a record. The
 * constructor builds the default-source table once, so later source changes are not reflected;
 * SetOverride, SetName and the All calls change the document directly and set the changed flag.
 */
#include "editors/InputNamesEditor.h"

#include "model/DaventorDoc.h"

#include <algorithm>

using namespace fw;
using namespace model;

namespace editors {

InputNamesEditor::InputNamesEditor(CDaventorDoc& doc) : m_doc(doc)
{
    for (auto& table : m_defaultSource)
        table.assign(kInputs, -1);
    const auto& sources = doc.Sources();
    // Sources are walked in document order and an entry is set only while still -1, so the first
    // source claiming an input wins: if sources 0 and 3 both put input 5 on level 2, entry [2][4]
    // holds 0.
    for (size_t s = 0; s < sources.size(); ++s) {
        for (int l = 0; l < 8; ++l) {
            const CLevel* level = doc.GetLevel(l);
            if (!level || !level->m_enabled || !sources[s]->m_levelEnable[static_cast<size_t>(l)]) continue;
            // Only divisions up to the level's reference count, and at most eight, are read; input
            // numbers outside 1..1024 are skipped.
            for (int d = 0; d < std::min<int>(level->m_refCount, 8); ++d) {
                const int w = sources[s]->m_divisionInputs[static_cast<size_t>(l)][static_cast<size_t>(d)];
                if (w >= 1 && w <= kInputs && m_defaultSource[static_cast<size_t>(l)][static_cast<size_t>(w - 1)] < 0)
                    m_defaultSource[static_cast<size_t>(l)][static_cast<size_t>(w - 1)] = static_cast<int>(s);
            }
        }
    }
    // A document without any slots gets all 1024, each holding a record with its default names.
    if (doc.Inputs().empty()) {
        doc.ResetInputs();
        // Creating these records sets the changed flag, so Changed() is already true after
        // construction on such a document.
        for (int n = 1; n <= kInputs; ++n)
            SetOverride(n, true);
    }
}

std::string InputNamesEditor::DefaultName(int level, int input) const
{
    if (level < 0 || level >= 8 || input < 1 || input > kInputs) return {};
    const int s = m_defaultSource[static_cast<size_t>(level)][static_cast<size_t>(input - 1)];
    return s < 0 ? std::string() : m_doc.Sources()[static_cast<size_t>(s)]->m_name;
}

std::array<std::string, 8> InputNamesEditor::DefaultNames(int input) const
{
    std::array<std::string, 8> names;
    for (int l = 0; l < 8; ++l)
        names[static_cast<size_t>(l)] = DefaultName(l, input);
    return names;
}

std::array<std::string, 8> InputNamesEditor::ShownNames(int input) const
{
    if (const CInput* record = Record(input)) return record->m_levelNames;
    return DefaultNames(input);
}

CInput* InputNamesEditor::Record(int input) const
{
    const auto& slots = m_doc.Inputs();
    // A slot past the vector's end, or an empty one, gives null, which the editor reads as
    // following the default.
    if (input < 1 || static_cast<size_t>(input) > slots.size()) return nullptr;
    return slots[static_cast<size_t>(input - 1)].get();
}

void InputNamesEditor::SetOverride(int input, bool overridden)
{
    if (input < 1 || input > kInputs) return;
    if (!overridden) {
        if (Record(input)) {
            m_doc.DeleteInputAt(input - 1);
            m_changed = true;
        }
        return;
    }
    if (Record(input)) return;
    // When CreateInputAt gives no record, the input stays following and nothing counts as changed.
    if (CInput* record = m_doc.CreateInputAt(input - 1)) {
        record->m_number = input;
        record->m_levelNames = DefaultNames(input);
        m_changed = true;
    }
}

void InputNamesEditor::SetName(int input, int level, const std::string& name)
{
    CInput* record = Record(input);
    // Only an overridden input takes names, and writing the same name again is not a change.
    if (!record || level < 0 || level >= 8 || record->m_levelNames[static_cast<size_t>(level)] == name) return;
    record->m_levelNames[static_cast<size_t>(level)] = name;
    m_changed = true;
}

void InputNamesEditor::AllFollow()
{
    for (int n = 1; n <= kInputs; ++n)
        SetOverride(n, false);
}

void InputNamesEditor::AllOverride()
{
    for (int n = 1; n <= kInputs; ++n)
        SetOverride(n, true);
}

} // namespace editors
