#pragma once
// The "System Panels" list and the "New Panel" model choice. The list works on the document directly: every
// New, Edit, Copy and Delete takes effect at once and marks the document modified. The windows and sheets it
// opens are reached through callbacks, so the logic runs without widgets.

#include "panels/PanelSheet.h"

#include <functional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace panels {

// The model choice of "New Panel".
class CNewPanel
{
public:
    struct Item
    {
        std::string label;
        int typeCode;
        // The item's own "Panels" entry; -1 for an item known by its type alone (the supported panels). Models
        // of one family share their type, so the entry, not the type, says which of them was chosen.
        int panelIndex = -1;
    };

    explicit CNewPanel(const model::CDaventorDoc& doc) : m_doc(doc) {}
    // Fills the list (the "BrintelE" supported panels at generation 10, else the "Panels" models) and selects
    // the first item.
    void OnInitDialog();
    void OnSelChangeType(int index);
    // OK: true when the choice names a model of the catalogue; otherwise says why nothing can be made.
    bool OnOK() const;
    // The first entry of "Panels" whose model section has that "Type"; -1 as soon as an entry is missing.
    static int FindPanelIndexByType(int type);

    std::vector<Item> items;
    int selection = -1;
    int modelIndex = -1;

private:
    const model::CDaventorDoc& m_doc;
};

class CPanelDlg;

class CPanelDlg
{
public:
    // Runs "New Panel"; true for OK (the chooser's modelIndex then names the model).
    using RunChooser = std::function<bool(CNewPanel&)>;
    // Edits an existing panel; the sheet's end code (CPanel::Edit by default).
    using EditPanel = std::function<int(model::CPanel&)>;

    CPanelDlg(model::CDaventorDoc& doc, RunChooser chooser, SheetRunner runSheet, EditPanel edit = {});

    void OnInitDialog();
    void OnNewPanel();
    void OnEditPanel();
    void OnCopyPanel();
    void OnDeletePanel();

    // Places the panel's line by address (after those with an equal address); its index.
    int InsertPanel(model::CPanel* panel);
    // The list line of a panel: model, name and address in columns separated by tabs.
    static std::string FormatLine(const model::CPanel& panel);

    const std::vector<model::CPanel*>& Items() const { return m_items; }
    std::string Line(int index) const;
    int PanelCount() const { return panelCount; }
    int GetPanelLimit() const;
    model::CDaventorDoc& Document() { return m_doc; }

    int selection = -1;
    int incrementDestination = 0;
    int panelCount = 0;

private:
    void RemoveItem(int index);

    model::CDaventorDoc& m_doc;
    RunChooser m_chooser;
    SheetRunner m_runSheet;
    EditPanel m_edit;
    std::vector<model::CPanel*> m_items;
};

} // namespace panels
