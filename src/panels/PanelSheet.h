#pragma once
// The property sheet of one panel: which pages a panel model gets, in which order they are shown and saved,
// and the walk to the neighbouring panel ("Prev.&z Panel" / "Ne&xt Panel"). The widgets of the sheet are made
// by whoever runs it (a window, or a test that drives the pages directly).
//
// The E-series and classic models get their key page from this folder; a sheet may be given its own key page
// maker instead. A model without a key page gets its sheet without one.

#include "panels/PanelPage.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace panels {

enum class PageKind
{
    Key,
    Properties,
    LcdProperties,
    OtherSettings,
    Joystick
};

// Makes the key definition page of one model in place of the folder's own. It is given the model string so that
// one maker can serve a family (for "Elbric-24" the page must know that the panel has 24 keys). A null result
// means the model has no key page.
using KeyPageMaker = std::function<std::unique_ptr<CPanelPage>(model::CDaventorDoc* doc, const std::string& model)>;

// The pages of a model's sheet, in sheet order; empty when the model is none the sheets know. forEdit: the
// sheet of an existing panel, where the Ivrel, Kemrow, Dorrin and CalvitA sheets also carry Other Settings.
// Other Settings is only added from generation 8.
std::vector<PageKind> PagesForModel(const std::string& model, bool forEdit, double generation);

// The caption of a panel's sheet: model, a space and description.
std::string SheetCaption(const model::CPanel& panel);

class CPanelSheet
{
public:
    static constexpr int kEndOk = 7;
    static constexpr int kEndPrev = 8;
    static constexpr int kEndNext = 9;

    // walkButtons: the sheet of an existing panel, with "Prev.&z Panel" and "Ne&xt Panel"; each is enabled
    // when some panel of the document has an address strictly below (above) `address`.
    // keyPage, when given, makes this sheet's key page instead of the folder's own pages.
    CPanelSheet(model::CDaventorDoc* doc, std::string caption, int address, bool walkButtons,
                KeyPageMaker keyPage = {});
    ~CPanelSheet();

    // Makes the model's pages and gives them the record; a new panel's key page then fills the record from
    // `section`. False, and no pages, when the model is none the sheets know.
    bool Build(model::CPanel& panel, bool forEdit, const std::string& section = {});
    // The key page of the panel's model alone (a frame's local panel); false when the model has none.
    bool BuildKeyPage(model::CPanel& panel);
    // After OK: each page's SaveToPanel in sheet order (the key page first).
    void SaveToPanel();

    // The walk buttons: the sheet then closes as on OK.
    void PressPrev() { endCode = kEndPrev; }
    void PressNext() { endCode = kEndNext; }

    const std::string& Caption() const { return m_caption; }
    const std::vector<std::unique_ptr<CPanelPage>>& Pages() const { return m_pages; }
    const std::vector<PageKind>& Kinds() const { return m_kinds; }
    // The page of a kind, null when the sheet has none.
    CPanelPage* Page(PageKind kind) const;
    bool HasWalkButtons() const { return m_walkButtons; }

    int endCode = kEndOk;
    int prevEnabled = 0;
    int nextEnabled = 0;

private:
    model::CDaventorDoc* m_doc;
    std::string m_caption;
    bool m_walkButtons;
    KeyPageMaker m_keyPageMaker;
    std::vector<std::unique_ptr<CPanelPage>> m_pages;
    std::vector<PageKind> m_kinds;
};

// Shows a sheet; true for OK (or a walk button), false for Cancel.
using SheetRunner = std::function<bool(CPanelSheet&)>;

// The edit of an existing panel that CPanel::Edit hands to: builds the sheet of the panel's model, runs it and on
// OK saves the pages; the sheet's end code (7, 8 or 9), 0 after Cancel or for a model without a sheet. The
// address table is the caller's (CPanel::Edit) business. keyPage, when given, makes the sheet's key page.
int EditPanelWithSheet(model::CPanel& panel, model::CDaventorDoc* doc, const SheetRunner& run,
                       const KeyPageMaker& keyPage = {});

} // namespace panels
