#pragma once
// The "System Frames" list: the document's router frames sorted by device address, and the commands that make,
// edit, copy, delete and export them. The type chooser and the sheets are run through callbacks so that the
// windows (or a test) decide how they are shown; the document stays consistent on every road.

#include "frames/DeviceCatalogue.h"
#include "frames/FrameSheet.h"

#include <functional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model

namespace frames {

class CFrameDlg
{
public:
    using RunChooser = std::function<bool(CFrameList&)>; // true for OK
    using RunSheet = std::function<bool(CFrameSheet&)>;  // true for OK

    struct Line
    {
        std::string text;
        model::CFrame* frame;
    };

    CFrameDlg(model::CDaventorDoc& doc, RunChooser chooser, RunSheet sheet);

    void OnInitDialog();
    int AddFrameToList(model::CFrame* frame);
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnExport();
    // OK: false (with the message) when the count does not fit its two characters.
    bool OnOK();

    void Select(int line) { m_selection = line; }
    int Selection() const { return m_selection; }
    const std::vector<Line>& Lines() const { return m_lines; }
    int Count() const { return m_count; }
    const std::string& CountText() const { return m_countText; }

    // Stamped into exported files.
    std::string m_programVersion = "1.00";

    static std::string FormatLine(const model::CFrame& frame);

private:
    void SetCount(int count);
    void RunEdit(model::CFrame* frame);

    model::CDaventorDoc& m_doc;
    RunChooser m_runChooser;
    RunSheet m_runSheet;
    std::vector<Line> m_lines;
    int m_selection = -1;
    int m_count = 0;
    std::string m_countText = "0";
};

} // namespace frames
