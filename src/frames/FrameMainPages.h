#pragma once
// The "Main" page of a router frame of the families that are not edited by the router pages: the legacy page
// (one numbering per part) for documents without the advanced-frame word, and the advanced page (physical frame
// numbering beside the control-system numbering, level kinds and cascades) for every other document.

#include "frames/FramePage.h"
#include "model/FrameTypes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace frames {
class CFrameList;
}

namespace frames {

// What both main pages share: identity, one or two device addresses, the part count and the address checks.
class CFrameMainPage : public CFramePage
{
public:
    static constexpr int kParts = 8;
    static constexpr size_t kNameLength = 16;

    // Runs the frame type chooser for "Change Frame"; true for OK. Without one the type cannot be changed.
    using RunChooser = std::function<bool(CFrameList&)>;

    explicit CFrameMainPage(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Main"; }

    // The user typed in the name: a type change keeps it from now on.
    void OnNameChanged(const std::string& name);
    // "Change Frame": picks another catalogue type and loads its defaults. True when the type changed.
    bool OnChangeFrame();
    // The names of the document's levels in use, in level order: the entries of every control level list.
    const std::vector<std::string>& LevelNames() const { return m_levelNames; }
    bool IsSecondAddressShown() const { return m_addressCount == 2; }

    std::string m_name;
    std::string m_description;
    std::string m_partNumber;
    int m_typeCode = 0;
    int m_addressCount = 1;
    int m_address = 0;
    int m_secondAddress = -1;
    int m_inputs = -1;
    int m_outputs = -1;
    int m_splitIndex = 0; // S: the frame has S+1 parts
    int m_nameLocked = 0;
    RunChooser m_runChooser;

protected:
    virtual void LoadTypeDefaults() = 0;
    // Steps shared by both pages when they open: level names, addresses, part number.
    void OpenCommon();
    // The catalogue identity of the part number; the name only while it is not locked.
    void ReadCatalogueIdentity();
    // The first free address while `held` counts as used for a moment.
    int FindFreeBeside(int held) const;
    // The address checks of a page being left; false (with the message shown) when one failed.
    bool CheckAddress();
    bool CheckSecondAddress();
    // Claims the page's addresses and copies the identity into the frame.
    void CommitIdentity();
    // Whether a part's ranges fit the frame: outputs from 1, and neither side wider than the frame's.
    bool PartFits(int outFirst, int outLast, int inFirst, int inLast) const
    {
        return outFirst >= 1 && outLast >= 1 && outLast - outFirst < m_outputs && inLast - inFirst < m_inputs;
    }
    // The level row checks of a page being left: part 1 and every part up to index `last` need a level (levelOf a
    // part index; -1 none), then the ranges must be valid. False (with the message shown) when one failed.
    static bool CheckPartLevels(const std::function<int(int)>& levelOf, int last, bool rangesValid);
    // The frame defaults of a newly chosen type (level and option words, audio exception lists).
    void ApplyFrameWordDefaults();
    void ApplyAddaDefaults();

    std::vector<std::string> m_levelNames;
};

// The legacy main page: per part an input range, an output range, a control level and a letter; the parts
// after the chosen level count follow part 1's level.
class CNewFrame : public CFrameMainPage
{
public:
    struct Part
    {
        int inFrom = 0, inTo = 0, outFrom = 0, outTo = 0;
        int level = 0; // position in LevelNames(); -1 none
        std::string letter;
    };

    explicit CNewFrame(model::CDaventorDoc* doc);

    void OnSplitCountChanged(int index);
    void OnLevelCountChanged(int index);
    void RecomputeSplits();
    bool OnKillActive() override;
    bool ValidateRanges() const;

    // Entries of the level count list ("One level" ... "Five levels") allowed by the part count.
    std::vector<std::string> LevelCountEntries() const;
    bool IsLevelCountShown() const { return m_splitIndex >= 1; }
    bool IsPartShown(int part) const { return part == 0 || m_splitIndex >= part; }
    bool IsLevelListShown(int part) const { return part == 0 || m_levelCount >= part; }

    std::array<Part, kParts> m_parts;
    int m_levelCount = 0; // L: the first L+1 parts have levels of their own

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
    void LoadTypeDefaults() override;

private:
    void UpdateSplitRows();
};

// The advanced main page.
class CAFramDlg : public CFrameMainPage
{
public:
    static constexpr size_t kDescriptionLength = 48;

    struct Part
    {
        int kind = 0; // position in the part's level kind list
        std::string letter;
        int inSize = 0, outSize = 0;
        int inMin = 0, inMax = 0, outMin = 0, outMax = 0;
        int level = 0; // position in LevelNames(); -1 none
        int srcMin = 0, srcMax = 0, dstMin = 0, dstMax = 0;
        int downstream = 0;
        int upIn = 0, upOut = 0;
    };

    explicit CAFramDlg(model::CDaventorDoc* doc);

    void OnSplitCountChanged(int index);
    void OnAutomaticChanged(int on) { m_automatic = on; }
    void OnCascadeFrame();
    void OnDownstream(int part);
    void OnNullSource();
    void OnInputKillFocus(int part);
    void OnOutputKillFocus(int part);
    void RecomputeSplits();
    void FillLevelKindCombos();
    bool ValidateRanges() const;
    bool OnKillActive() override;

    const std::vector<std::string>& KindNames(int part) const { return m_kindNames[static_cast<size_t>(part)]; }
    bool IsPartShown(int part) const { return part == 0 || m_splitIndex >= part; }
    bool IsKindShown(int part) const { return IsPartShown(part) && m_levelKinds != 0; }
    bool IsDownstreamShown(int part) const { return IsPartShown(part) && m_cascade != 0; }
    bool IsUpstreamShown(int part) const
    {
        return IsDownstreamShown(part) && m_parts[static_cast<size_t>(part)].downstream != 0;
    }
    bool IsNullSourceBoxShown() const { return m_typeCode == model::frame_type::kPhysicalRouter; }
    bool IsNullSourceShown() const { return IsNullSourceBoxShown() && m_nullSourceBox != 0; }

    std::array<Part, kParts> m_parts;
    int m_levelKinds = 0; // the catalogue "Levels" of the part number
    int m_automatic = 1;
    int m_cascade = 0;
    int m_nullSourceBox = 0;
    int m_nullSource = -1;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;
    void LoadTypeDefaults() override;

private:
    std::array<std::vector<std::string>, kParts> m_kindNames;
};

} // namespace frames
