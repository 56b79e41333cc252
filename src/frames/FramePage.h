#pragma once
// What every page of a frame or interface sheet offers its builder: the record it edits, the new-record flag,
// a first-shown initialisation, a check when the page is left, and a commit that runs only after OK and only
// for a page that was shown. The widgets of a page drive one of these; the logic stays testable without them.

#include <string>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model

namespace frames {

class CFramePage
{
public:
    explicit CFramePage(model::CDaventorDoc* doc) : m_doc(doc) {}
    virtual ~CFramePage() = default;
    CFramePage(const CFramePage&) = delete;
    CFramePage& operator=(const CFramePage&) = delete;

    virtual const char* Caption() const = 0;

    // Remembers the record; nothing is read until the page is first shown.
    void SetFrame(model::CFrame* frame) { m_frame = frame; }
    model::CFrame* GetFrame() const { return m_frame; }
    model::CDaventorDoc* GetDocument() const { return m_doc; }

    // Runs once, when the page is first shown. Later calls do nothing.
    void Open()
    {
        if (m_initialised) return;
        OnInitDialog();
        m_initialised = true;
    }
    bool IsInitialised() const { return m_initialised; }

    // False keeps the sheet on this page.
    virtual bool OnKillActive() { return true; }
    // After OK; a page that was never shown writes nothing.
    void Commit()
    {
        if (m_initialised) SaveToFrame();
    }

    int m_newFrame = 0;

protected:
    virtual void OnInitDialog() = 0;
    virtual void SaveToFrame() = 0;

    model::CDaventorDoc* m_doc;
    model::CFrame* m_frame = nullptr;
    bool m_initialised = false;
};

// Copies the identity a page shows (name, description, part number, type code) into the frame it edits.
template <class Page, class Frame> void WriteFrameIdentity(const Page& page, Frame& frame)
{
    frame.m_name = page.m_name;
    frame.m_description = page.m_description;
    frame.m_partNumber = page.m_partNumber;
    frame.m_typeCode = page.m_typeCode;
}

} // namespace frames
