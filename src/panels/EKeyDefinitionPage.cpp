/*
 * Maps E-series model names to their type codes and keeps the key definition page's engine matched
 * to the panel record being edited.
 */
#include "panels/EKeyDefinitionPage.h"

#include "model/Panel.h"

#include <utility>

using namespace epanels;
using namespace fw;
using namespace model;

namespace panels {

int EKeyPageTypeOfModel(const std::string& model)
{
    static const std::pair<const char*, int> kModels[] = {
        {"TamselE", 24}, {"Garrik", 25},  {"HollinE", 26}, {"FennowE", 35}, {"IvrelE", 28},  {"DorrinE", 29},
        {"KemrowE", 30}, {"OlbrinE", 31}, {"MorvelE", 32}, {"TevrinE", 33}, {"JastelE", 34}, {"NestraE", 36}};
    for (const auto& [name, type] : kModels)
        if (model == name) return type;
    return 0;
}

CEKeyDefinitionPage::CEKeyDefinitionPage(CDaventorDoc* doc, int typeCode)
    : CPanelPage(doc), m_page(std::make_unique<epanels::CEKeyPage>(doc, typeCode))
{
}

void CEKeyDefinitionPage::SetPanel(CPanel* panel)
{
    m_panel = panel;
    // The engine is rebuilt for the record's own type only when that type has a page class, the
    // class differs from the current engine's, and the engine is not yet opened. An opened engine
    // keeps its class, and the new or kept engine receives the panel either way.
    if (panel && epanels::EKeyPageClassOfType(panel->typeCode) &&
        epanels::EKeyPageClassOfType(panel->typeCode) != &m_page->PageClass() && !m_page->IsOpened())
        m_page = std::make_unique<epanels::CEKeyPage>(m_doc, panel->typeCode);
    m_page->SetPanel(panel);
}

} // namespace panels
