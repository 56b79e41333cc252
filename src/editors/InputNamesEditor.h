#pragma once
// The physical input names without their window: the default name of every input on every level (the name of
// the first source that claims the input there) and the switch between following that name and overriding it.
// Changes reach the document's input slots at once; a record exists exactly for an overridden input.

#include <array>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CInput;
} // namespace model

namespace editors {

class InputNamesEditor
{
public:
    static constexpr int kInputs = 1024;

    explicit InputNamesEditor(model::CDaventorDoc& doc);

    std::string DefaultName(int level, int input) const; // input 1..1024
    std::array<std::string, 8> DefaultNames(int input) const;
    // The names a row shows: the override's, or the default ones.
    std::array<std::string, 8> ShownNames(int input) const;
    model::CInput* Record(int input) const;
    bool IsOverridden(int input) const { return Record(input) != nullptr; }
    // Follow deletes the input's record; Override creates one holding the default names (an existing one stays).
    void SetOverride(int input, bool overridden);
    void SetName(int input, int level, const std::string& name);
    void AllFollow();
    void AllOverride();
    bool Changed() const { return m_changed; }

private:
    model::CDaventorDoc& m_doc;
    std::array<std::vector<int>, 8> m_defaultSource; // [level][input - 1] -> source index or -1
    bool m_changed = false;
};

} // namespace editors
