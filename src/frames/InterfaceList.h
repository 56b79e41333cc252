#pragma once
// The "Special Interfaces" list: the interface types the catalogue offers, the document's special interfaces,
// and the commands that make, edit, copy, delete and export them. Which record and which pages an interface
// gets follows from its part number (the kind table). Sheets and the two windows of their own (parallel
// interface, tally router) are run through callbacks, so the windows or a test decide how they are shown.

#include "frames/FramePage.h"
#include "frames/FramePortPages.h"
#include "frames/FramePropertyPages.h"
#include "frames/InterfacePages.h"
#include "frames/LudrinDevices.h"
#include "frames/LudrinPorts.h"
#include "panels/PanelProperty.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Serializable;
}
namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
class CParallelPort;
} // namespace model

namespace frames {

enum class InterfaceRecordKind
{
    None,
    Panel,
    ParallelPort,
    Frame
};

// The rows of the kind table, in its order.
enum class InterfaceRow
{
    None = -1,
    SerialPanel,   // "Quillan", "QuillanA", "Drevis-MCS"
    Parallel,      // "Harnick", "Corvane", "HarnickA", "CorvaneA"
    StatusDisplay, // "Morrent"
    TallyRouter,   // "Galdren", "GaldrenA"
    Expander,      // "Cossel"
    ExpanderPorts, // "Cosselor"
    DestStatus,    // "Tremmet"
    Brintel,       // "Brintel"
    BrintelA,      // "BrintelA"
    BrintelE,      // "BrintelE"
};

// The first row whose part numbers hold this one exactly; None when no row does.
InterfaceRow FindInterfaceRow(const std::string& partNumber);
InterfaceRecordKind RecordKindOfRow(InterfaceRow row);
InterfaceRecordKind RecordKindOf(const fw::Serializable* record);
// The row an existing record is edited by: its part number, among the rows of its record kind.
InterfaceRow RowOfRecord(const fw::Serializable* record);
std::string PartNumberOf(const fw::Serializable& record);
std::string DescriptionOf(const fw::Serializable& record);
std::string NameOf(const fw::Serializable& record);
int AddressOf(const fw::Serializable& record);
void SetAddressOf(fw::Serializable& record, int address);
// A new record of the same kind holding every setting of this one; null for an object of another kind.
std::unique_ptr<fw::Serializable> CloneInterfaceRecord(const fw::Serializable& record);
// Puts every setting of `from` back into `to` (both of one kind).
void RestoreInterfaceRecord(fw::Serializable& to, const fw::Serializable& from);

// A page of the panel editors (Caption, SetPanel, Open, OnSetActive, OnKillActive, SaveToPanel) as a page of an
// interface sheet.
template <class Page> class CPanelPageAdapter : public CInterfacePage
{
public:
    CPanelPageAdapter(model::CDaventorDoc* doc, model::CPanel* panel) : CInterfacePage(doc), m_page(doc)
    {
        SetPanel(panel);
        m_page.SetPanel(panel);
    }
    const char* Caption() const override { return m_page.Caption(); }
    bool OnKillActive() override { return m_page.OnKillActive(); }
    Page& Inner() { return m_page; }

protected:
    void OnInitDialog() override
    {
        m_page.Open();
        m_page.OnSetActive();
    }
    void SaveToFrame() override { m_page.SaveToPanel(); }

private:
    Page m_page;
};
// Serial panel interfaces carry the panel editor's "Properties" page.
using PanelPropertyInInterface = CPanelPageAdapter<panels::CPanelProperty>;

// The property sheet of one special interface.
class CInterfaceSheet
{
public:
    CInterfaceSheet(model::CDaventorDoc* doc, std::string caption);

    // Adds the row's pages and gives them the record; on New the row's new-record preparation runs first.
    // False for a row without a sheet (the parallel interface and tally router have windows of their own).
    bool Build(InterfaceRow row, fw::Serializable* record, bool isNew);
    // After OK: every added page stores its values, in the order the pages were added.
    void CommitPages();

    const std::string& Caption() const { return m_caption; }
    const std::vector<CFramePage*>& Pages() const { return m_pages; }

    CSIPanel m_siPanel;
    CDestStatus m_destStatus;
    CStatusDisplay m_statusDisplay;
    CExpander m_expander;
    CSIData m_siData;
    CSIPortConfig m_portConfig;
    CBrintel m_brintel;
    CBrintelA m_brintelA;
    CBrintelE m_brintelE;
    CLudrinPortsDlg m_ports;
    CLudrinDevicesDlg m_devices;
    CFrameProperty m_frameProperty;
    CFrameEthernet m_frameEthernet;
    std::unique_ptr<CFramePage> m_panelProperty;

private:
    void AddFramePage(CFramePage& page, model::CFrame* frame);
    void AddPanelPage(CInterfacePage& page, model::CPanel* panel);
    void AddPanelProperties(model::CPanel* panel);

    model::CDaventorDoc* m_doc;
    std::string m_caption;
    std::vector<CFramePage*> m_pages;
};

// How the windows of an interface are run. Each returns true for OK. The parallel interface and tally router
// windows edit the record themselves (new-record defaults included when isNew) and write it only on OK.
struct InterfaceRunners
{
    std::function<bool(CInterfaceSheet&)> sheet;
    std::function<bool(model::CParallelPort&, bool isNew)> parallel;
    std::function<bool(model::CFrame&, bool isNew)> tally;
};

// Whether the record has an edit window at all.
bool HasInterfaceEditWindow(const fw::Serializable& record);
// Runs the edit window of a record that already belongs to the document. What the pages wrote while the window
// was open is undone on Cancel. The caller releases and claims the record's address; a second address that the
// pages gave up is released here. 1 OK, 0 Cancel, -1 none.
int RunInterfaceEdit(model::CDaventorDoc& doc, fw::Serializable& record, const InterfaceRunners& runners);

class CInterfaceDlg
{
public:
    using ExportSystem = std::function<void(model::CFrame&)>;

    struct AvailableLine
    {
        std::string text;
        int key; // the catalogue key number
    };
    struct Line
    {
        std::string text;
        fw::Serializable* record;
    };

    // exporter: the single-system export of a BrintelE interface; null exports through the Ludrin transfer.
    CInterfaceDlg(model::CDaventorDoc& doc, InterfaceRunners runners, ExportSystem exporter = nullptr);

    void OnInitDialog();
    // Inserts the record's line at index (-1 appends); -1 for an object of another kind.
    int AddInterfaceLine(fw::Serializable* record, int index);
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnExport();
    bool OnOK() { return true; }

    void SelectAvailable(int line) { m_availableSelection = line; }
    void Select(int line) { m_selection = line; }
    int AvailableSelection() const { return m_availableSelection; }
    int Selection() const { return m_selection; }
    const std::vector<AvailableLine>& AvailableLines() const { return m_available; }
    const std::vector<Line>& Lines() const { return m_lines; }
    int Count() const { return m_count; }
    const std::string& CountText() const { return m_countText; }

    static std::string FormatLine(const fw::Serializable& record);

private:
    void SetCount(int count);
    fw::Serializable* SelectedRecord() const;

    model::CDaventorDoc& m_doc;
    InterfaceRunners m_runners;
    ExportSystem m_exporter;
    std::vector<AvailableLine> m_available;
    std::vector<Line> m_lines;
    int m_availableSelection = -1;
    int m_selection = -1;
    int m_count = 0;
    std::string m_countText = "0";
};

} // namespace frames
