#pragma once
// The key pages of the 22-key Brenik keypads. The Brenik page edits a fixed layout (key 0 toggles the source mode,
// keys 1 to 16 are source/destination pairs enabled per side, keys 17 to 20 enable levels, key 21 is a lock); the
// BrenikA page (also a frame's local panel) gives each key one of eight types, a Dest/Source key holding a source
// and, in slot 22 + k, a destination.

#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"

namespace panels {

// A name of at most 3 characters, else its first character and its last two.
std::string AbbreviateName(const std::string& name);
// Two lines: the first 3 characters (2 before a '-' or '_') and the rest or the last 3 (see the page).
std::string FormatShortCaption(const std::string& name);

class CBrenikPanel : public CClassicKeyPage
{
public:
    static constexpr int kKind = model::panel_type::kBrenik;
    static constexpr int kKeys = 22;
    enum Extra
    {
        kSourceEnabled = 1,
        kDestinationEnabled,
        kLevelEnabled,
    };
    explicit CBrenikPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& BrenikDescriptor();

    void OnKeyTypeChanged(int index) override { (void)index; } // the layout is fixed
    void OnKeyValueChanged(ValueControl control, int item) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    int ItemOfValue(ValueControl control, int value) const override;
    // Caption and full text of pair n with the given sides.
    void PairTexts(int n, bool source, bool destination, std::string& caption, std::string& full) const;

protected:
    void FinishLoadedKey(KeyButton& key) override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    void NumberNewKeys(model::CPanel& panel) override;

private:
    void SetSide(int bit, bool on);
};

class CBrenikAPanel : public CClassicKeyPage
{
public:
    static constexpr int kKind = model::panel_type::kBrenikA;
    static constexpr int kKeys = 22;
    static constexpr int kSecondSlot = 22; // key k keeps its second value in keyValue[22 + k]
    explicit CBrenikAPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& BrenikADescriptor();

    void PasteParkedKey() override;
    // Source and Destination keys, and both halves of a Dest/Source key: its source on a change of the source table,
    // its destination (slot 22 + k) on one of the destination table.
    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue) override;
    // The caption (short names) and legend (full names) of a Dest/Source key.
    void DestSourceTexts(int source, int destination, std::string& caption, std::string& legend) const;

protected:
    void OnInitExtras() override;
    void LoadKey(KeyButton& key, int slot) override;
    void FinishLoadedKey(KeyButton& key) override;
    std::optional<std::string> LegendFromText(const KeyButton& key, const std::string& text,
                                              bool fromCombo) const override;
    std::string CaptionFromText(const KeyButton& key, const std::string& text) const override;
    void ChangeType(KeyButton& key, int index, bool byShortcut) override;
    void ValueChosen(KeyButton& key, ValueControl control, const std::string& text) override;
    void ShowKey(KeyButton& key) override;
    void SaveExtras() override;
    void NumberNewKeys(model::CPanel& panel) override;
    // The controller is sent all 22 keys, whatever count the record keeps.
    int RemapSlotCount() const override { return kKeys; }
};

} // namespace panels
