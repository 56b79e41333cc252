#include "panels/PanelSalvoReferences.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"
#include "panels/PanelReferences.h"
#include "util/NumberText.h"

#include <algorithm>
#include <climits>
#include <functional>

using namespace model;
using namespace util;

namespace panels {

namespace {

// An E-series "System Salvo" key keeps its salvo in the low byte of its value.
constexpr int kESalvoKey = 20;
constexpr int kESalvoBits = 0xFF;

struct SalvoKey
{
    int* type;
    int* value;
    int mask; // the bits of the value that hold the salvo (-1: all of them)
    int Salvo() const { return *value & mask; }
};

std::vector<SalvoKey> SalvoKeys(CPanel& panel)
{
    std::vector<SalvoKey> keys;
    if (panel_type::IsESeries(panel.typeCode)) {
        const size_t slots = std::min(panel.keyType.size(), panel.keyValue.size());
        for (size_t k = 0; k < slots; ++k)
            if (panel.keyType[k] == kESalvoKey) keys.push_back({&panel.keyType[k], &panel.keyValue[k], kESalvoBits});
        return keys;
    }
    // The model's key page knows which of its codes fire a salvo and where it keeps the salvo.
    std::unique_ptr<CClassicKeyPage> page = MakeClassicKeyPage(nullptr, panel.model);
    if (!page) return keys;
    page->SetPanel(&panel);
    const bool second = page->Descriptor().valueInValue2;
    for (const int slot : page->SalvoKeySlots()) {
        const size_t s = static_cast<size_t>(slot);
        keys.push_back({&panel.keyType[s], second ? &panel.keyValue2[s] : &panel.keyValue[s], -1});
    }
    return keys;
}

void Visit(CPanel& panel, std::string subject, const TableChange& change, bool follow, bool apply,
           ReferenceHolders& holders)
{
    const std::vector<SalvoKey> keys = SalvoKeys(panel);
    ReferenceHolder h{std::move(subject), true, "salvo key"};
    h.salvos = true;
    h.kinds = {{"salvo key"}};
    auto probe = [&](int ReferenceKind::*into, const std::function<bool(int)>& picked) {
        // A negative value names no salvo.
        for (const SalvoKey& key : keys)
            if (key.Salvo() >= 0 && picked(key.Salvo())) ++(h.kinds[0].*into);
    };
    const bool holds = CountByRows(h, change, follow, probe);
    // The key pages offer every salvo number the combo lists, made or not, so a key past the list was set there on
    // purpose: it keeps its number through every change and names the salvo the list comes to hold there.
    if (apply)
        for (const SalvoKey& key : keys) {
            const int salvo = key.Salvo();
            if (salvo < 0 || !NamedRow(change, salvo)) continue;
            const int largest = key.mask < 0 ? INT_MAX : key.mask;
            const RowOutcome outcome = follow ? FollowRow(change, salvo, largest) : KeepRow(change, salvo);
            if (outcome.fate == RowFate::Lost || outcome.number > largest) {
                *key.type = 0;
                *key.value = 0;
            } else if (outcome.number != salvo) {
                *key.value = (*key.value & ~key.mask) | outcome.number;
            }
        }
    if (holds && h.Affected()) holders.push_back(std::move(h));
}

} // namespace

ReferenceHolders PanelSalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    for (size_t i = 0; i < doc.Panels().size(); ++i) {
        CPanel& panel = *doc.Panels()[i];
        std::string subject = PanelSubject(panel, i);
        Visit(panel, std::move(subject), change, follow, apply, holders);
    }
    for (auto& frame : doc.Frames())
        if (frame->m_localPanelType == panel_type::kBrenikA || frame->m_localPanelType == panel_type::kIvrel)
            Visit(frame->m_localPanel, "Local panel of " + frame->m_name, change, follow, apply, holders);
    return holders;
}

} // namespace panels
