#pragma once
// The main page of a physical router or Dax Harrow frame: identity, device link address and up to eight splits
// of the crosspoint matrix; and the identity-only page used when a Dax Harrow frame is edited.

#include "frames/FramePage.h"

#include <array>
#include <string>
#include <vector>

namespace frames {

struct RouterSplitRow
{
    int inStart = 0, inEnd = 0, outStart = 0, outEnd = 0;
    int inSize = 1, outSize = 1;
    int srcStart = 0, srcEnd = 0, dstStart = 0, dstEnd = 0;
    int controlLevel = 0; // position in the list of levels in use; -1 none
    int frameLevel = 0;
    std::string name; // at most one character
};

class CLudrinRouter : public CFramePage
{
public:
    static constexpr int kRows = 8;
    static constexpr size_t kNameLength = 16;
    static constexpr size_t kDescriptionLength = 48;

    explicit CLudrinRouter(model::CDaventorDoc* doc);
    const char* Caption() const override { return "Main"; }

    virtual int GetLevelCount() const;
    virtual std::string GetLevelName(int index) const;

    // The user typed in the name: a type change keeps it.
    void OnNameChanged(const std::string& name);
    // Sub-divide combo: 0 = one part ... 7 = eight parts.
    void OnSplitCountChanged(int index);
    void AutoDivide();
    // Focus left an input-side (or output-side) edit of the row.
    void AdjustInputSide(int row);
    void AdjustOutputSide(int row);
    bool OnKillActive() override;

    bool IsRowShown(int row) const { return row == 0 || m_splitIndex >= row; }
    const std::vector<std::string>& ControlLevelNames() const { return m_controlLevelNames; }
    std::vector<std::string> FrameLevelNames() const;

    std::string m_name;
    std::string m_description;
    int m_address = 0;
    std::string m_partNumber;
    int m_typeCode = 0;
    std::array<RouterSplitRow, kRows> m_rows;
    int m_splitIndex = 0;
    int m_automatic = 1;
    int m_inputs = -1;
    int m_outputs = -1;
    int m_levelCount = 0;
    int m_usesAddress = 1;
    int m_nameEntered = 0;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void LoadTypeDefaults();

    std::vector<std::string> m_controlLevelNames;
};

class CHelmorPhysicalRouter : public CLudrinRouter
{
public:
    using CLudrinRouter::CLudrinRouter;
    int GetLevelCount() const override { return 8; }
    std::string GetLevelName(int index) const override;
};

class CDaxHarrowRouter : public CLudrinRouter
{
public:
    using CLudrinRouter::CLudrinRouter;
    int GetLevelCount() const override { return 4; }
    std::string GetLevelName(int index) const override;
};

// Identity only: name, description and address; the splits stay as they are.
class CHelmorRouter : public CFramePage
{
public:
    explicit CHelmorRouter(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Main"; }

    void OnNameChanged(const std::string& name);
    bool OnKillActive() override;

    std::string m_name;
    std::string m_description;
    int m_address = 0;
    std::string m_partNumber;
    int m_typeCode = 0;
    int m_usesAddress = 1;
    int m_nameEntered = 0;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    void LoadTypeDefaults();
};

// The address check shared by the router pages: true when the address may be kept; else warns and proposes
// the first free address.
bool CheckRouterPageAddress(model::CDaventorDoc* doc, int usesAddress, int& address);

} // namespace frames
