#pragma once
// The key page of the Olbrin keypad: 80 keys that act on the panel, on sub-panel 1 or on sub-panels 2 to 8, each
// sub-panel with its own default destination and levels; the "Sub-Panel" selector shows while any key acts on
// sub-panels 2 to 8. Key buttons hold the item of the page's key-type list; the record holds its code. Code 58,
// a source key the list has no item for, keeps a type of its own past the listed ones.

#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"

namespace panels {

class COlbrinPanel : public CClassicKeyPage
{
public:
    static constexpr int kKeys = 80;
    static constexpr int kKind = model::panel_type::kOlbrin;

    explicit COlbrinPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& OlbrinDescriptor();
};

} // namespace panels
