#include "frames/FrameSheet.h"

#include "model/Frame.h"

CFrameSheet::CFrameSheet(CDaventorDoc* doc, std::string caption)
    : m_physicalRouter(doc), m_daxHarrowRouter(doc), m_helmorRouter(doc), m_ports(doc), m_devices(doc),
      m_caption(std::move(caption))
{
}

void CFrameSheet::Build(CFrame* frame, bool isNew)
{
    m_frame = frame;
    m_pages.clear();
    if (!frame) return;
    // Pages of the other frame families are built elsewhere; a frame of such a type gets the pages that exist.
    if (frame->m_typeCode == 59) {
        m_physicalRouter.m_newFrame = isNew ? 1 : 0;
        m_physicalRouter.SetFrame(frame);
        m_pages.push_back(&m_physicalRouter);
    } else if (frame->m_typeCode == 57) {
        CFramePage* main = &m_helmorRouter;
        if (isNew) {
            m_daxHarrowRouter.m_newFrame = 1;
            main = &m_daxHarrowRouter;
        }
        main->SetFrame(frame);
        m_pages.push_back(main);
        m_ports.SetFrame(frame);
        m_devices.SetFrame(frame);
        m_devices.SetPortsPage(&m_ports);
        if (isNew) {
            m_ports.ResetPorts();
            m_devices.ResetDevices();
        }
        m_pages.push_back(&m_ports);
        m_pages.push_back(&m_devices);
    }
}

void CFrameSheet::CommitPages()
{
    for (CFramePage* page : m_pages)
        page->Commit();
}
