#pragma once
// The key page of the Nestra keypad: 47 keys with a numeric keypad, string and scroll keys, one entry of default
// parameters, a preview bus (with "Current") and scroll limits. Key buttons hold the item of the page's list.

#include "model/PanelTypes.h"
#include "panels/TextKeyPage.h"

namespace panels {

class CNestraPanel : public CTextKeyPage
{
public:
    static constexpr int kKeys = 47;
    static constexpr int kKind = model::panel_type::kNestra;

    explicit CNestraPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& NestraDescriptor();
    // The items 0 to 29, which the Tevrin keypad's list shares.
    static std::vector<ClassicKeyType> CommonTypes();
};

} // namespace panels
