/*
 * Maps a panel model to the pages of its property sheet, makes those pages and saves them back
 * into the panel record. PagesForModel takes the first table row that lists the model, drops Other
 * Settings below generation 8, and may append it for an edit. Build then makes one page per kind
 * through MakePage and binds each to the panel. It keeps m_pages and m_kinds as parallel vectors,
 * so Page looks a page up by its kind. EditPanelWithSheet puts these steps together: build, run
 * through the caller's runner, and on OK save every page and return the end code.
 */
#include "panels/PanelSheet.h"

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "panels/AdvPanProps.h"
#include "panels/ClassicKeyPage.h"
#include "panels/EJoystick.h"
#include "panels/EKeyDefinitionPage.h"
#include "panels/LcdProperty.h"
#include "panels/PanelProperty.h"

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// One row of the model table: every model it lists gets the same pages in the same order.
struct ModelRow
{
    std::vector<std::string> models;
    std::vector<PageKind> pages; // Other Settings is dropped below generation 8
    bool otherSettingsOnEdit;    // the sheet of an existing panel adds Other Settings (generation 8 on)
};

using K = PageKind;

// In test order: the first row holding the model wins.
const std::vector<ModelRow>& ModelRows()
{
    // Built once, on the first call; the order of rows matters only if a model appears in more
    // than one row.
    static const std::vector<ModelRow> rows = {
        {{"Kemrow", "Dorrin", "CalvitA"}, {K::Key, K::Properties}, true},
        {{"Jastel", "Lurrin"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"JastelA", "LurrinA"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"Tevrin", "Pelwin", "Rendal", "Sorvin"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"Morvel"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"Brenik"}, {K::Key, K::Properties}, false},
        {{"Nestra"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"Tamsel"}, {K::Key, K::Properties, K::LcdProperties, K::OtherSettings}, false},
        {{"TamselE", "Garrik", "HollinE", "FennowE"}, {K::Key, K::LcdProperties, K::Joystick}, false},
        {{"BrenikA"}, {K::Key, K::Properties}, false},
        {{"Olbrin"}, {K::Key, K::Properties, K::OtherSettings}, false},
        {{"Elbric-32", "Elbric-24"}, {K::Key, K::Properties, K::LcdProperties, K::OtherSettings}, false},
        {{"Elbric-48"}, {K::Key, K::Properties, K::LcdProperties, K::OtherSettings}, false},
        {{"Ivrel"}, {K::Key, K::Properties}, true},
        {{"IvrelE"}, {K::Key, K::Joystick}, false},
        {{"MorvelE"}, {K::Key, K::Joystick}, false},
        {{"TevrinE"}, {K::Key, K::Joystick}, false},
        {{"JastelE"}, {K::Key, K::Joystick}, false},
        {{"NestraE"}, {K::Key, K::Joystick}, false},
        {{"DorrinE", "KemrowE", "OlbrinE"}, {K::Key, K::Joystick}, false},
    };
    return rows;
}

// The key page is looked for in turn: the sheet's own maker, then an E-series key page when the
// model has a non-zero E key page type, then the classic page, which may be null. An unknown kind
// also yields null, and callers skip null pages.
std::unique_ptr<CPanelPage> MakePage(PageKind kind, CDaventorDoc* doc, const std::string& model,
                                     const KeyPageMaker& keyPage)
{
    if (kind == PageKind::Key) {
        if (keyPage) return keyPage(doc, model);
        if (const int type = EKeyPageTypeOfModel(model)) return std::make_unique<CEKeyDefinitionPage>(doc, type);
        return MakeClassicKeyPage(doc, model);
    }
    switch (kind) {
    case PageKind::Properties:
        return std::make_unique<CPanelProperty>(doc);
    case PageKind::Joystick:
        return std::make_unique<CEJoystick>(doc);
    case PageKind::LcdProperties:
        return std::make_unique<CLCDProperty>(doc);
    case PageKind::OtherSettings:
        return std::make_unique<CAdvPanProps>(doc);
    default:
        return nullptr;
    }
}

} // namespace

// For example, "Kemrow" at generation 8.0 with forEdit gives Key, Properties, OtherSettings; at
// 7.5 it gives Key, Properties. "Jastel" at 7.5 gives Key, Properties, since its own Other
// Settings is filtered out.
std::vector<PageKind> PagesForModel(const std::string& model, bool forEdit, double generation)
{
    for (const ModelRow& row : ModelRows()) {
        bool match = false;
        for (const std::string& m : row.models)
            match = match || m == model;
        if (!match) continue;
        std::vector<PageKind> pages;
        for (PageKind kind : row.pages)
            if (kind != PageKind::OtherSettings || generation >= 8.0) pages.push_back(kind);
        // The edit-only Other Settings always goes last, after the row's own pages.
        if (forEdit && row.otherSettingsOnEdit && generation >= 8.0) pages.push_back(PageKind::OtherSettings);
        return pages;
    }
    return {};
}

// The caption names the description rather than the panel's name: the list already shows the name, and the
// description tells which variant of the model the sheet edits.
std::string SheetCaption(const CPanel& panel)
{
    return panel.model + " " + panel.description;
}

// The panel being edited shares `address`, so it enables neither button itself. Without a document
// both buttons stay disabled.
CPanelSheet::CPanelSheet(CDaventorDoc* doc, std::string caption, int address, bool walkButtons, KeyPageMaker keyPage)
    : m_doc(doc), m_caption(std::move(caption)), m_walkButtons(walkButtons), m_keyPageMaker(std::move(keyPage))
{
    if (!doc) return;
    for (const auto& panel : doc->Panels()) {
        if (panel->address < address) prevEnabled = 1;
        if (panel->address > address) nextEnabled = 1;
    }
}

CPanelSheet::~CPanelSheet() = default;

// Clearing first lets a second Build replace the pages rather than add to them. Without a document
// the generation is 0, so no Other Settings page is made.
bool CPanelSheet::Build(CPanel& panel, bool forEdit, const std::string& section)
{
    m_pages.clear();
    m_kinds.clear();
    const double generation = m_doc ? m_doc->GetRouterVersion() : 0.0;
    const std::vector<PageKind> kinds = PagesForModel(panel.model, forEdit, generation);
    if (kinds.empty()) return false;
    for (PageKind kind : kinds) {
        std::unique_ptr<CPanelPage> page = MakePage(kind, m_doc, panel.model, m_keyPageMaker);
        // A kind whose page cannot be made is left out of both vectors, which keeps them parallel.
        if (!page) continue;
        page->SetPanel(&panel);
        m_pages.push_back(std::move(page));
        m_kinds.push_back(kind);
    }
    // The new panel's defaults are filled in only after every page holds the panel.
    if (!forEdit)
        if (CPanelPage* key = Page(PageKind::Key)) key->InitNewPanel(section);
    return true;
}

// Ignores the model table, so it also works for models that have no row there.
bool CPanelSheet::BuildKeyPage(CPanel& panel)
{
    m_pages.clear();
    m_kinds.clear();
    std::unique_ptr<CPanelPage> page = MakePage(PageKind::Key, m_doc, panel.model, m_keyPageMaker);
    if (!page) return false;
    page->SetPanel(&panel);
    m_pages.push_back(std::move(page));
    m_kinds.push_back(PageKind::Key);
    return true;
}

// Returns the first page of that kind, found through the parallel kinds vector.
CPanelPage* CPanelSheet::Page(PageKind kind) const
{
    for (size_t i = 0; i < m_kinds.size(); ++i)
        if (m_kinds[i] == kind) return m_pages[i].get();
    return nullptr;
}

void CPanelSheet::SaveToPanel()
{
    for (const auto& page : m_pages)
        page->SaveToPanel();
}

int EditPanelWithSheet(CPanel& panel, CDaventorDoc* doc, const SheetRunner& run, const KeyPageMaker& keyPage)
{
    CPanelSheet sheet(doc, SheetCaption(panel), panel.address, true, keyPage);
    // With no runner the sheet is built but never shown, and the result is 0.
    if (!sheet.Build(panel, true) || !run) return 0;
    if (!run(sheet)) return 0;
    sheet.SaveToPanel();
    // This is 7 unless a walk button set 8 or 9 while the sheet ran.
    return sheet.endCode;
}

} // namespace panels
