#pragma once
// The key page of the Kemrow keypads: "Kemrow" (40 keys), "Dorrin" (20) and "CalvitA" (17, one row) share one key
// design, each key serving the panel as a whole or one of the sub-panels 1 to 8.

#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"

namespace panels {

class CKemrowPanel : public CClassicKeyPage
{
public:
    static constexpr int kKind = model::panel_type::kKemrow;
    CKemrowPanel(model::CDaventorDoc* doc, const std::string& model);
    static ClassicPageDescriptor Descriptor(const std::string& model);

protected:
    void SaveExtras() override;
};

} // namespace panels
