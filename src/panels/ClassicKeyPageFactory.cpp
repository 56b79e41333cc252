// Which key page each classic model gets, and the renumbering of a classic panel's keys through it.

#include "panels/BrenikPanel.h"
#include "panels/ClassicKeyPage.h"
#include "panels/ElbricPanel.h"
#include "panels/IvrelPanel.h"
#include "panels/JastelPanel.h"
#include "panels/KemrowPanel.h"
#include "panels/MorvelPanel.h"
#include "panels/NestraPanel.h"
#include "panels/OlbrinPanel.h"
#include "panels/TamselPanel.h"
#include "panels/TevrinPanel.h"
#include "panels/TextKeyPage.h"

#include "model/Panel.h"
#include "model/PanelTypes.h"

using namespace fw;
using namespace model;

namespace panels {

std::unique_ptr<CClassicKeyPage> MakeClassicKeyPage(CDaventorDoc* doc, const std::string& model)
{
    if (model == "Tamsel") return std::make_unique<CTamselPanel>(doc, 0);
    if (auto elbric = CElbricPanel::ForModel(doc, model)) return elbric;
    if (model == "Morvel") return std::make_unique<CMorvelPanel>(doc);
    if (model == "Nestra") return std::make_unique<CNestraPanel>(doc);
    if (model == "Olbrin") return std::make_unique<COlbrinPanel>(doc);
    if (model == "Tevrin" || model == "Pelwin" || model == "Rendal" || model == "Sorvin")
        return std::make_unique<CTevrinPanel>(doc);
    if (model == "Brenik") return std::make_unique<CBrenikPanel>(doc);
    if (model == "BrenikA") return std::make_unique<CBrenikAPanel>(doc);
    if (model == "Ivrel") return std::make_unique<CIvrelPanel>(doc);
    if (model == "Jastel" || model == "Lurrin" || model == "JastelA" || model == "LurrinA")
        return std::make_unique<CJastelPanel>(doc, model);
    if (model == "Kemrow" || model == "Dorrin" || model == "CalvitA") return std::make_unique<CKemrowPanel>(doc, model);
    return nullptr;
}

bool RemapClassicPanelKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                           bool clearType, int defaultValue)
{
    // E-series records (TamselE and the other E models) keep packed value words that the classic pages would
    // read as table rows; they are not renumbered here.
    std::unique_ptr<CClassicKeyPage> page = MakeClassicKeyPage(nullptr, panel.model);
    if (!page) return false;
    page->SetPanel(&panel);
    page->RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    return true;
}

namespace {

// A Tremmet status display has no key page: its windows name destinations in its first key slots (a window always
// shows one, so a window whose row goes takes the default row), and its step range and preview word are a Tevrin's,
// as its image block is.
void RemapStatusDisplay(CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                        int defaultValue)
{
    if (isSource) {
        RemapScrollRange(panel.sourceScrollMin, panel.sourceScrollMax, map, oldCount, newCount);
        return;
    }
    for (size_t w = 0; w < static_cast<size_t>(panel_type::kTremmetWindows); ++w) {
        int& row = panel.keyType[w];
        if (row < 0 || static_cast<size_t>(row) >= map.size()) continue;
        const int mapped = map[static_cast<size_t>(row)];
        row = mapped < 0 ? defaultValue : mapped;
    }
    RemapScrollRange(panel.destinationScrollMin, panel.destinationScrollMax, map, oldCount, newCount);
    RemapPreviewBus(panel.previewBus, map, defaultValue);
}

} // namespace

void RemapPanelKeys(CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                    bool clearType, int defaultValue)
{
    // The record's own words take the map's every entry, the moves past the old table of numbers that named no row
    // included.
    panel.RemapKeys(isSource, map, static_cast<int>(map.size()), newCount, clearType, defaultValue);
    // A QuillanA has no key page; its preview destinations go into its image block as a Morvel's do.
    if (panel.model == "QuillanA" && !isSource) RemapPreviewDestinations(panel, map, defaultValue);
    if (panel.model == "Tremmet") {
        RemapStatusDisplay(panel, isSource, map, oldCount, newCount, defaultValue);
        return;
    }
    // Every model with a key page renumbers its keys through it (the Pelwin, Rendal and Sorvin on the Tevrin page
    // too), so that a panel shows the same sources and destinations; Brenik keys name no row.
    RemapClassicPanelKeys(panel, isSource, map, oldCount, newCount, clearType, defaultValue);
}

} // namespace panels
