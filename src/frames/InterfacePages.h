#pragma once
// The pages of the special interfaces' property sheets: serial panel interfaces and the destination status
// display (panel records), the status display, the expander with its panel data and its controller port page,
// and the Brintel controllers (frame records). Each page reads its record when first shown, checks the device
// link address when it is left, and writes the record only in its save step after OK. The new-record defaults
// of each kind are written straight into a freshly made record before its sheet opens.

#include "frames/FramePage.h"
#include "model/PanelTypes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace model {
class CPanel;
}

namespace frames {

namespace interface_pages {
inline constexpr const char* kAddressInUse = "Hemlin Address already in use please choose another";
// True when the address may be stored; else the warning and false.
bool CheckAddressFree(const model::CDaventorDoc* doc, int address);
// The framework's length check of an edit: false (after the message) when the text is longer than `limit`.
bool CheckMaxChars(const std::string& text, size_t limit);
// Names of the document's enabled levels, in level order: the lines of every level list of these pages.
std::vector<std::string> EnabledLevelNames(const model::CDaventorDoc& doc);
// Bit i for every enabled level i of the document's eight levels.
int EnabledLevelMask(const model::CDaventorDoc& doc);
// The lowest set bit among bits 0 to 7, or -1.
int LowestLevelBit(int mask);
// The address a page opens with: the record's, or the first free one from 0 when it has none.
int OpeningAddress(const model::CDaventorDoc* doc, int recordAddress);
// The first FrameSplit's ranges and controlling level cleared, as the interfaces keep them.
void ClearFirstSplit(model::CFrame& frame);
} // namespace interface_pages

// A page of a panel-kind interface: it edits a panel record instead of a frame.
class CInterfacePage : public CFramePage
{
public:
    using CFramePage::CFramePage;
    void SetPanel(model::CPanel* panel) { m_panel = panel; }
    model::CPanel* GetPanel() const { return m_panel; }

protected:
    model::CPanel* m_panel = nullptr;
};

// "Name & Address" of the serial panel interfaces.
class CSIPanel : public CInterfacePage
{
public:
    static constexpr size_t kNameLength = 16;
    static constexpr size_t kDescriptionLength = 32;

    using CInterfacePage::CInterfacePage;
    const char* Caption() const override { return "Name & Address"; }
    bool OnKillActive() override;
    void SaveToPanel() { Commit(); }
    // Defaults of a new record of the set panel.
    void InitNewPanel();

    std::string m_name;
    std::string m_description;
    int m_address = -1;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
};

// "Main Parameters" of the destination status display: 12 windows of a destination and a level each, kept in
// words 0 to 23 of the first key table (word w the destination, word 12 + w the level as a one-bit mask).
class CDestStatus : public CInterfacePage
{
public:
    static constexpr int kWindows = model::panel_type::kTremmetWindows;
    static constexpr size_t kNameLength = 8;
    static constexpr size_t kDescriptionLength = 32;

    using CInterfacePage::CInterfacePage;
    const char* Caption() const override { return "Main Parameters"; }
    bool OnKillActive() override;
    void SaveToPanel() { Commit(); }
    void InitNewPanel();

    // The window list changed: the shown window's choices are kept and the new window shown.
    void OnWindowChanged(int window);
    const std::vector<std::string>& LevelNames() const { return m_levelNames; }
    std::vector<std::string> DestinationNames() const;

    std::string m_name;
    std::string m_description;
    int m_address = -1;
    int m_window = -1;
    int m_destination = -1; // line of the destination list
    int m_level = -1;       // line of the level list

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void KeepShownWindow();
    void ShowWindow(int window);

    // The page's own copy of the window words; the record gets them only after OK.
    std::array<int, 2 * kWindows> m_words{};
    std::vector<std::string> m_levelNames;
};

// "Main" of the status display.
class CStatusDisplay : public CFramePage
{
public:
    static constexpr size_t kNameLength = 16;
    static constexpr const char* kDisplayOptions[4] = {"16 Destinations 4 Levels", "16 Destinations 8 Levels",
                                                       "32 Destinations 4 Levels", "64 Destinations 1 Level"};

    using CFramePage::CFramePage;
    const char* Caption() const override { return "Main"; }
    bool OnKillActive() override;
    void InitNewFrame();

    // The hexadecimal form shown beside the decimal address edit: empty for a negative number, text that is
    // no number, or an address at or beyond the document's limit.
    std::string HexAddressText(const std::string& decimalText) const;

    int m_address = 0;
    std::string m_name;
    int m_lineStandard = 0; // 0 "625 Line", 1 "525 Line"
    int m_displayOption = 0;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
};

// "Main" of the expander.
class CExpander : public CFramePage
{
public:
    static constexpr size_t kDescriptionLength = 32;

    using CFramePage::CFramePage;
    const char* Caption() const override { return "Main"; }
    bool OnKillActive() override;
    void InitNewFrame();
    bool IsRsEnabled() const { return m_mode == 1; }

    int m_address = 0;
    std::string m_name;
    std::string m_description;
    int m_mode = 0;        // 0 "Hemlin", 1 "RS Mode"
    int m_rsStandard = -1; // 0 "RS232", 1 "RS422", -1 none

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
};

// "Panel Data" of the expander: 4 panels of 40 source keys, each with a destination and a set of levels, kept
// in the frame's embedded panel record.
class CSIData : public CFramePage
{
public:
    static constexpr int kPanels = 4;
    static constexpr int kKeys = 40;

    using CFramePage::CFramePage;
    const char* Caption() const override { return "Panel Data"; }
    void InitNewFrame();

    std::vector<std::string> SourceChoices() const; // "Not Used", then the source names
    std::vector<std::string> DestinationNames() const;
    const std::vector<std::string>& LevelNames() const { return m_levelNames; }

    void OnKeyChanged(int panel, int key);
    void OnSourceChanged(int panel, int choice);
    void OnLevelsChanged(int panel, const std::vector<int>& lines);
    // The source line of the panel's shown key.
    int ShownSource(int panel) const;
    // The lines of the level list that the panel's mask selects.
    std::vector<int> SelectedLevelLines(int panel) const;

    std::array<int, kPanels * kKeys> m_keys{};
    std::array<int, kPanels> m_shownKey{};
    std::array<int, kPanels> m_destination{};
    std::array<int, kPanels> m_levelMask{};

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    std::vector<std::string> m_levelNames;
};

// "Cossel For Ordel": the expander's four ports tied to controller ports of the document.
class CSIPortConfig : public CFramePage
{
public:
    static constexpr int kPorts = 4;
    static constexpr size_t kNameLength = 32;
    static constexpr size_t kDescriptionLength = 32;
    static constexpr const char* kNotUsed = "<Not Used>";

    struct Choice
    {
        std::string text;
        int port; // controller port index, -1 for "<Not Used>"
    };

    using CFramePage::CFramePage;
    const char* Caption() const override { return "Cossel For Ordel"; }
    bool OnKillActive() override;
    void InitNewFrame();

    // The lines of every port list, sorted as the list shows them.
    const std::vector<Choice>& Choices() const { return m_choices; }
    // The line that shows the port's choice.
    int ChoiceLine(int port) const;
    void SelectLine(int port, int line);
    // The text under a port's list.
    std::string InformationText(int port) const;

    int m_address = 0;
    std::string m_name;
    std::string m_description;
    std::array<int, kPorts> m_ports{-1, -1, -1, -1};

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    std::vector<Choice> m_choices;
};

// The first page of the Brintel controllers; the three kinds differ only in their texts.
class CBrintel : public CFramePage
{
public:
    static constexpr size_t kDescriptionLength = 32;

    using CFramePage::CFramePage;
    const char* Caption() const override { return "Brintel"; }
    bool OnKillActive() override;
    void InitNewFrame();

    // The text of the page's window once open, and the label of its hexadecimal address.
    virtual std::string WindowText() const { return "Brintel"; }
    virtual const char* HexLabel() const { return "Hex."; }

    int m_address = 0;
    std::string m_name;
    std::string m_description;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
};

class CBrintelA : public CBrintel
{
public:
    using CBrintel::CBrintel;
    const char* HexLabel() const override { return "Hex"; }
};

class CBrintelE : public CBrintelA
{
public:
    using CBrintelA::CBrintelA;
    std::string WindowText() const override { return "BrintelE"; }
};

} // namespace frames
