#pragma once
// What the audio pages of frames and frame controllers share: a stored list whose first entries are the page's own
// settings and whose rest are exceptions that give a range of inputs or outputs another value, with the editor of
// one exception (its type, ranges and value) and the list's lines. A page says how many entries come before the
// exceptions, which ranges a type uses, and how its types and values read.

#include "frames/FramePage.h"
#include "model/AddaConfig.h"

#include <string>
#include <vector>

namespace frames {

class CAudioExceptionPage : public CFramePage
{
public:
    struct Line
    {
        std::string type, value, inputs, outputs;
    };

    using CFramePage::CFramePage;

    // The exceptions' lines, in list order.
    std::vector<Line> Lines() const;
    int ExceptionCount() const { return static_cast<int>(m_list.size()) - FirstException(); }

    bool OnAdvancedToggled(bool on);  // false when it had to stay ticked
    void OnSelectException(int line); // -1: nothing selected
    void OnNewException();
    void OnDeleteException();
    virtual bool OnEditorOk() = 0;
    void OnEditorCancel() { m_editorEnabled = 0; }

    virtual bool IsInputRangeShown() const = 0;
    virtual bool IsOutputRangeShown() const = 0;

    int m_advanced = 0;
    int m_editorEnabled = 0;
    int m_editing = 0;
    int m_selected = -1;
    int m_inFirst = 1, m_inLast = 1, m_outFirst = 1, m_outLast = 1;
    int m_valueItem = 0;

    // "UNKNOWN(0x..)" of a value no list names.
    static std::string UnknownText(int value);
    // The item `value` of `values`, else UnknownText.
    static std::string ItemText(const std::vector<std::string>& values, int value);

protected:
    // How many of the list's entries are the page's own settings, before the exceptions.
    virtual int FirstException() const = 0;
    // Sets the editor's type and value from a stored exception (its ranges are already set).
    virtual void EditException(const model::CAddaConfig& entry) = 0;
    // Sets the editor to a new exception of the first type.
    virtual void OnFirstType() = 0;
    virtual std::string TypeName(const model::CAddaConfig& entry) const = 0;
    virtual std::string ValueName(const model::CAddaConfig& entry) const = 0;

    // Warns about a range whose ends are the wrong way round; false when one is.
    bool CheckRanges() const;
    // Gives `entry` the shown ranges and stores it in place of the one edited, or after the others.
    void StoreException(model::CAddaConfig entry);

    std::vector<model::CAddaConfig> m_list;
};

} // namespace frames
