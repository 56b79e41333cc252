#pragma once
// The key pages of the Jastel keypads: "Jastel"/"Lurrin" (32 keys) and "JastelA"/"LurrinA" (36 keys). Besides the
// common keys they have string keys (a preset text and, for one type, a character), scroll keys, five windows on
// keys 0 to 4 with defaults of their own, a preview bus, a scroll range, a sleep timer and a brightness.

#include "panels/TextKeyPage.h"

#include <array>

namespace panels {

class CJastelPanel : public CClassicKeyPage
{
public:
    enum Extra
    {
        kWindow = 1,
        kWindowLabel, // five labels from here
        kPreviewBus = kWindowLabel + 5,
        kDestinationMin,
        kDestinationMax,
        kSourceMin,
        kSourceMax,
        kSleepTimer,
        kBrightness,
    };
    static constexpr int kCurrent = kPreviewBusCurrent; // previewBus of the current destination

    // model: "Jastel", "Lurrin", "JastelA" or "LurrinA".
    CJastelPanel(model::CDaventorDoc* doc, const std::string& model);
    static ClassicPageDescriptor Descriptor(bool isA);
    bool IsA() const { return m_isA; }

    bool OnKillActive() override;
    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue) override;
    void OnKeySetFocus(int key) override;
    void OnDefaultDestinationChanged(int item) override;
    void ShowKey(KeyButton& key) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    void OnWindowChanged(int window);
    std::string WindowLabel(int window) const;

    int previewBusIndex = -1;
    std::string sleepText;
    int brightnessIndex = -1;

protected:
    void OnInitExtras() override;
    void FinishLoadedKey(KeyButton& key) override;
    void ChangeType(KeyButton& key, int index, bool byShortcut) override;
    void ValueChosen(KeyButton& key, ValueControl control, const std::string& text) override;
    void TextChosen(KeyButton& key) override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    void SaveExtras() override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    void NumberNewKeys(model::CPanel& panel) override;

private:
    void UpdateKeyCaption(KeyButton& key, bool withLegend);
    int& Brightness(model::CPanel& panel) const;

    bool m_isA;
    TextKeyLayout m_layout;
    bool m_lurrin; // the windows are shown and follow the "Take Preset" window keys
};

} // namespace panels
