#pragma once
// The defaults of a new E-series panel record, by its type code: what the key definition page of each E model
// fills in before the record is first edited (key count, display windows, sub-panel and joystick defaults, the
// model's "KeyUse" profile lines, LCD colours). The panel list and the conversion of classic panels both start
// from these.

#include <string>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace fw {
class Profile;
}

namespace epanels {

// What the defaults read of the document the panel belongs to.
struct NewPanelTables
{
    int sourceCount = 0;
    int destinationCount = 0;
    int definedLevelMask = 0; // bit j: level j is defined and in use

    // Empty tables without a document.
    static NewPanelTables Of(const model::CDaventorDoc* doc);
};

// Fills `panel`, whose typeCode is already set, with the defaults of a new panel of `model` (also the name of
// the model's profile section). False, with the record unchanged, for a type code that is no E-series panel.
bool InitNewEPanel(const std::string& model, model::CPanel& panel, const NewPanelTables& tables,
                   const fw::Profile& profile);

} // namespace epanels
