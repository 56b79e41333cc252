#pragma once
// The "Key Definition" page of an E-series model in its panel's property sheet: the sheet's page life around the
// E-series key page engine, which holds the working copy and every rule.

#include "epanels/EKeyPage.h"
#include "panels/PanelPage.h"

#include <memory>
#include <string>

namespace panels {

// The E-series type code of a model that has an E-series key page, 0 for any other model.
int EKeyPageTypeOfModel(const std::string& model);

class CEKeyDefinitionPage : public CPanelPage
{
public:
    CEKeyDefinitionPage(model::CDaventorDoc* doc, int typeCode);
    const char* Caption() const override { return "Key Definition"; }
    // The record's own E-series type chooses the page class when it differs from the model's.
    void SetPanel(model::CPanel* panel) override;
    void InitNewPanel(const std::string& section) override { m_page->InitNewPanel(section); }
    bool OnKillActive() override { return m_page->OnKillActive(); }
    void SaveToPanel() override { m_page->SaveToPanel(); }
    epanels::CEKeyPage& Page() { return *m_page; }

protected:
    void OnInitDialog() override { m_page->Open(); }

private:
    std::unique_ptr<epanels::CEKeyPage> m_page;
};

} // namespace panels
