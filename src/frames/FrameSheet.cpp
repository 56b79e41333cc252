/*
 * Fills one frame's property sheet with the page objects it owns, choosing pages by the frame's
 * type code and part number, and commits them after OK. Build and BuildFormEdit both go through
 * BuildPages, which empties the page list, gives each chosen page the frame (and its new-frame
 * flag where the page has one) and hands family frames to BuildFamilyPages. The order in which
 * pages are pushed is the order they are shown and committed. CommitPages works on the list and
 * the new flag left by the last build, so a build must come first.
 */
#include "frames/FrameSheet.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"

#include <initializer_list>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

CFrameSheet::CFrameSheet(CDaventorDoc* doc, std::string caption)
    : m_physicalRouter(doc), m_daxHarrowRouter(doc), m_helmorRouter(doc), m_ports(doc), m_devices(doc),
      m_legacyMain(doc), m_advancedMain(doc), m_properties(doc), m_velEthernet(doc), m_veltoAudio(doc),
      m_velFcSetup(doc), m_velFcReference(doc), m_velFcAudio(doc), m_ombGeneral(doc), m_ombSlots(doc), m_data(doc),
      m_adda(doc), m_kry(doc), m_krySlot(doc), m_kryCroltLumo(doc), m_doc(doc), m_caption(std::move(caption))
{
}

void CFrameSheet::Build(CFrame* frame, bool isNew)
{
    // New is passed twice: a new Dax Harrow frame gets the whole router page, while an existing
    // one edited from the list gets the Helmor identity page only.
    BuildPages(frame, isNew, isNew);
}

void CFrameSheet::BuildFormEdit(CFrame* frame)
{
    // The form's edit is never new, so the port and device tables are kept, yet it still wants the
    // whole router page.
    BuildPages(frame, false, true);
}

void CFrameSheet::BuildPages(CFrame* frame, bool isNew, bool wholeRouterPage)
{
    m_frame = frame;
    m_isNew = isNew;
    // Cleared before the null check, so a null frame leaves an empty sheet that commits nothing.
    m_pages.clear();
    if (!frame) return;
    if (frame->m_typeCode == frame_type::kPhysicalRouter) {
        m_physicalRouter.m_newFrame = isNew ? 1 : 0;
        m_physicalRouter.SetFrame(frame);
        m_pages.push_back(&m_physicalRouter);
    } else if (frame->m_typeCode == frame_type::kDaxHarrow) {
        // The Helmor router page is the default; the whole router page takes its place only when
        // asked for.
        CFramePage* main = &m_helmorRouter;
        if (wholeRouterPage) {
            m_daxHarrowRouter.m_newFrame = isNew ? 1 : 0;
            main = &m_daxHarrowRouter;
        }
        main->SetFrame(frame);
        m_pages.push_back(main);
        m_ports.SetFrame(frame);
        m_devices.SetFrame(frame);
        // The devices page reads the ports page, so the link is made while both are being added.
        m_devices.SetPortsPage(&m_ports);
        // Only a new frame gets empty tables; an edit keeps the stored ones.
        if (isNew) {
            m_ports.ResetPorts();
            m_devices.ResetDevices();
        }
        m_pages.push_back(&m_ports);
        m_pages.push_back(&m_devices);
    } else {
        BuildFamilyPages(frame, isNew);
    }
}

void CFrameSheet::BuildFamilyPages(CFrame* frame, bool isNew)
{
    const int type = frame->m_typeCode;
    const std::string& part = frame->m_partNumber;
    const bool thirdParty = part == "3rd Party Port Router";
    const bool nonHelmor = part == "Non-Helmor Router";

    CFrameMainPage* main = &m_legacyMain;
    // The advanced main page replaces the legacy one whenever the document's advanced frame word
    // is non-zero; both get the same chooser through SetChooser.
    if (m_doc && m_doc->GetAdvancedFrameWord() != 0) main = &m_advancedMain;
    main->m_newFrame = isNew ? 1 : 0;
    main->SetFrame(frame);
    m_pages.push_back(main);
    // Third party port routers and Kry frames get no "Properties" page.
    if (!thirdParty && type != frame_type::kKry) {
        m_properties.m_newFrame = isNew ? 1 : 0;
        m_properties.SetFrame(frame);
        m_pages.push_back(&m_properties);
    }
    if (type == frame_type::kVelto) {
        m_velEthernet.m_newFrame = isNew ? 1 : 0;
        m_velEthernet.SetFrame(frame);
        m_pages.push_back(&m_velEthernet);
        m_veltoAudio.m_newFrame = isNew ? 1 : 0;
        m_veltoAudio.SetFrame(frame);
        m_pages.push_back(&m_veltoAudio);
    }
    if (type == frame_type::kVeltoController) {
        for (CFramePage* page : std::initializer_list<CFramePage*>{&m_velFcSetup, &m_velFcReference, &m_velFcAudio}) {
            page->m_newFrame = isNew ? 1 : 0;
            page->SetFrame(frame);
            m_pages.push_back(page);
        }
    }
    if (type == frame_type::kOmbController) {
        // The slot page reads the chassis count and the controllers' addresses from the general page.
        m_ombGeneral.SetFrame(frame);
        m_ombSlots.SetFrame(frame);
        m_ombSlots.SetGeneralPage(&m_ombGeneral);
        m_pages.push_back(&m_ombGeneral);
        m_pages.push_back(&m_ombSlots);
    }
    // The system data page is left out for non-Helmor and third party routers, for Velto and Kry
    // frames and for any port router type.
    if (!nonHelmor && !thirdParty && type != frame_type::kVelto && type != frame_type::kKry &&
        !frame_type::IsPortRouter(type)) {
        m_data.SetFrame(frame);
        m_pages.push_back(&m_data);
    }
    // Any part number containing "ADDA" anywhere, for example "XADDA2", gets the ADDA page.
    if (part.find("ADDA") != std::string::npos) {
        m_adda.SetFrame(frame);
        m_pages.push_back(&m_adda);
    }
    if (type == frame_type::kKry) {
        m_kry.m_newFrame = isNew ? 1 : 0;
        m_kry.SetKryFrame(frame);
        m_pages.push_back(&m_kry);
        // The route settings and the Crolt-Lumo choices belong to the same frame record; they follow its
        // configuration page so that they can be edited at all.
        m_krySlot.SetFrame(frame);
        m_pages.push_back(&m_krySlot);
        m_kryCroltLumo.SetFrame(frame);
        m_pages.push_back(&m_kryCroltLumo);
    }
}

void CFrameSheet::SetChooser(const CFrameMainPage::RunChooser& chooser)
{
    // Both main pages get the chooser, since which one a frame shows depends on the document at
    // build time.
    m_legacyMain.m_runChooser = chooser;
    m_advancedMain.m_runChooser = chooser;
}

void CFrameSheet::CommitPages()
{
    for (CFramePage* page : m_pages) {
        // A new frame holds what each of its pages shows, the pages the user never looked at too: opening it
        // later and leaving it unchanged must find nothing to change. A page that refuses its own values is left
        // as it was.
        if (m_isNew && !page->IsInitialised()) {
            // Opening and then leaving the page loads the frame into its fields as if the user had
            // shown it; when OnKillActive refuses, continue skips that page's Commit and the frame
            // keeps what it held.
            page->Open();
            if (!page->OnKillActive()) continue;
        }
        page->Commit();
    }
}

} // namespace frames
