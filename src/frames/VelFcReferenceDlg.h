#pragma once
// The "Router Configuration" page of a Velto frame controller: its two timing planes, the default plane and the
// timing-plane exceptions (ranges of outputs on the other plane). The page works on copies and writes the
// storage on OK, as the other pages of the sheet do.

#include "frames/FramePage.h"
#include "model/AddaConfig.h"
#include "model/storages/VelFcConfigStorage.h"

#include <array>
#include <string>
#include <vector>

namespace frames {

class CVelFcReferenceDlg : public CFramePage
{
public:
    static constexpr int kVariableOffset = 16; // "Variable": the manual offset applies
    static const char* const kOffsetNames[17];

    struct Line
    {
        std::string type, value, outputs;
    };

    explicit CVelFcReferenceDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Router Configuration"; }
    bool OnKillActive() override;

    // The shown record.
    void OnPlaneSelected(int plane);
    void OnOffsetChanged(int offset);
    bool IsManualOffsetEnabled() const { return m_offset == kVariableOffset; }

    bool OnAdvancedToggled(bool on); // false when it had to stay ticked
    void OnNewException();
    void OnSelectException(int row); // -1: nothing selected
    bool OnEditorOk();
    void OnEditorCancel() { m_editorEnabled = false; }
    void OnDeleteException();
    std::vector<Line> Lines() const;
    const std::vector<model::CAddaConfig>& WorkingList() const { return m_list; }
    const std::array<model::VelFcTimingPlane, 2>& Planes() const { return m_planes; }

    // Shown values.
    int m_shownPlane = 0;
    int m_switchPoint = 0, m_reference = 0, m_offset = 0, m_manualOffset = 0;
    int m_defaultPlane = 0;
    int m_defaultException = 2;
    bool m_advanced = false;
    bool m_editorEnabled = false;
    int m_selected = -1;
    int m_outFirst = 1, m_outLast = 1;
    int m_valueItem = 0; // "Timing Plane1", "Timing Plane2"

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void TakeShown();
    void ShowPlane(int plane);
    model::CAddaConfig DefaultEntry() const;

    std::array<model::VelFcTimingPlane, 2> m_planes{};
    std::vector<model::CAddaConfig> m_list; // entry 0 is the "Defaults" entry; row r is entry r + 1
    // What the page showed when it opened, to tell the user's changes from what the storage held.
    std::array<model::VelFcTimingPlane, 2> m_loadedPlanes{};
    int m_loadedDefaultPlane = 0;
    std::vector<model::CAddaConfig> m_loadedList;
};

} // namespace frames
