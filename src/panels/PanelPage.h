#pragma once
// What every page of a panel property sheet offers the sheet: the record it edits, a first-shown
// initialisation, the checks when the page is shown again and when it is left, and a save that runs only after
// OK and only for a page that was shown. The widgets of a page drive one of these; the logic stays testable
// without them.

#include <string>

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace panels {

class CPanelPage
{
public:
    explicit CPanelPage(model::CDaventorDoc* doc) : m_doc(doc) {}
    virtual ~CPanelPage() = default;
    CPanelPage(const CPanelPage&) = delete;
    CPanelPage& operator=(const CPanelPage&) = delete;

    virtual const char* Caption() const = 0;

    // Remembers the record (a key page's target panel); nothing is read until the page is first shown.
    virtual void SetPanel(model::CPanel* panel) { m_panel = panel; }
    model::CPanel* GetPanel() const { return m_panel; }
    model::CDaventorDoc* GetDocument() const { return m_doc; }

    // A new panel: the key page fills the record from the model's profile section. Other pages do nothing.
    virtual void InitNewPanel(const std::string& section) { (void)section; }

    // Runs once, when the page is first shown. Later calls do nothing.
    void Open()
    {
        if (m_opened) return;
        m_opened = true;
        OnInitDialog();
    }
    bool IsOpened() const { return m_opened; }

    // Each time the page becomes the current one (after Open on the first time).
    virtual void OnSetActive() {}
    // False keeps the sheet on this page.
    virtual bool OnKillActive() { return true; }
    // After OK; a page whose window was never made writes nothing.
    virtual void SaveToPanel() = 0;

protected:
    virtual void OnInitDialog() = 0;

    model::CDaventorDoc* m_doc;
    model::CPanel* m_panel = nullptr;
    bool m_opened = false;
};

} // namespace panels
