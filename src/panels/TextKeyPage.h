#pragma once
// What the keypads with preset-string keys, scroll keys, scroll limits and a preview bus share (the Nestra and
// Tevrin families): level-enable keys named after their level, string keys whose caption and legend follow their
// text, the preview bus and scroll limits of the panel, the texts and characters of a new panel's keys, and the
// renumbering of keys, scroll lists, limits and preview bus after a reorder. The parameter of a key lives in
// keyValue2 of its slot, its text in keyText.

#include "panels/ClassicKeyPage.h"

namespace panels {

// A string key's caption: the first four characters of its text; `character` (when not 0) on a second line.
std::string StringKeyCaption(const std::string& text, char character);
// A string key's legend: its text, without a leading '-' when the text is longer than that; `character` (when
// not 0) after a CR LF.
std::string StringKeyLegend(const std::string& text, char character);

// The preview bus value that stands for the panel's current destination; it names no row and is never renumbered.
inline constexpr int kPreviewBusCurrent = 255;

struct TextKeyLayout
{
    std::string newKeyText;            // the text of every key of a new panel
    std::vector<int> keypad;           // the keys of the digits 0 to 9
    std::pair<int, int> makerTextKeys; // the keys of "SRC-" and "DST-"
    bool previewCurrent = true;        // the preview bus offers "Current"
};

// The level a level-enable key (codes 2 to 9) names, -1 for other codes.
int LevelOfEnableCode(int code);

// The "Preview Bus" list: "None", the destinations and, where the layout offers it, "Current".
std::vector<std::string> PreviewBusItems(const std::vector<std::string>& destinations, bool withCurrent);
// The list entry a stored preview bus (0 none, n destination n - 1, kPreviewBusCurrent) shows; -1 for a value the
// list cannot show.
int PreviewBusEntry(int bus, int destinations, bool withCurrent);
// A list entry back into the stored preview bus; -1 (a value the list could not show) keeps the stored one.
void StorePreviewBus(int entry, int destinations, bool withCurrent, int& bus);
// Renumbers a preview bus after a destination reorder; a removed destination takes defaultValue, and "None",
// "Current" and a bus the map has no row for stay.
void RemapPreviewBus(int& bus, const std::vector<int>& map, int defaultValue);
// A new panel's key texts, keypad characters, preview bus and full scroll range, and the "SRC-" and "DST-" keys
// when the profile's company is "Helmor".
void InitTextKeys(model::CPanel& panel, int keys, const TextKeyLayout& layout, int sources, int destinations);

// The settings the string and scroll keypads share: parameters in keyValue2, captions of 4, the N, K, T, S and D
// shortcuts, removed rows clearing their keys, "KeyUse" lines of twenty codes from slot 0 (the last holding
// lastLineFields), no numbering of new keys and legends split at a break.
ClassicPageDescriptor TextKeyDescriptor(std::string family, std::vector<ClassicKeyType> types, int keys, int copyKind,
                                        int maxStoredCode, int lastLineFields);

class CTextKeyPage : public CClassicKeyPage
{
public:
    enum Extra
    {
        kPreviewBus = 50,
        kDestinationStepMin, // the four step combos from here
    };

    CTextKeyPage(model::CDaventorDoc* doc, const ClassicPageDescriptor& descriptor, TextKeyLayout layout);

    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue) override;
    void ShowKey(KeyButton& key) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;

    // Selection of "Preview Bus": 0 none, n destination n - 1, the entry after the destinations "Current"; -1 for
    // a stored value the list cannot show, which is then kept.
    int previewBusSelection = 0;

protected:
    void OnInitExtras() override;
    void SaveExtras() override;
    std::string LoadedCaption(KeyButton& key) override;
    std::optional<std::string> LegendFromText(const KeyButton& key, const std::string& text,
                                              bool fromCombo) const override;
    void TextChosen(KeyButton& key) override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    void NumberNewKeys(model::CPanel& panel) override;
    // Characters of a scroll list the renumbering reads.
    virtual int ScrollListChars() const { return 24; }

    int PreviewBusCount() const;

    TextKeyLayout m_layout;
};

} // namespace panels
