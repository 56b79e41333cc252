#pragma once
// The property sheet of one frame: which pages a frame type gets, in which order they are shown and committed.
// Every page object is built whatever the type; only the added ones are shown. The widgets of the sheet are
// made by whoever runs it (a window, or a test that drives the pages directly).

#include "frames/AddaPro.h"
#include "frames/FrameMainPages.h"
#include "frames/FramePortPages.h"
#include "frames/FramePropertyPages.h"
#include "frames/KryPages.h"
#include "frames/LudrinDevices.h"
#include "frames/LudrinPorts.h"
#include "frames/OmbFcFrameSetupDlg.h"
#include "frames/OmbFcGeneralSetupDlg.h"
#include "frames/RouterPages.h"
#include "frames/VelFcFrameSetupDlg.h"
#include "frames/VelFcReferenceDlg.h"
#include "frames/VeltoAudioPage.h"

#include <string>
#include <vector>

namespace frames {

class CFrameSheet
{
public:
    CFrameSheet(model::CDaventorDoc* doc, std::string caption);

    // Adds the pages of the frame's type and gives them the frame; on New the new-frame flags are set first
    // and the port and device tables of the frame are reset. The frame list's Edit gives a Dax Harrow frame its
    // identity page only.
    void Build(model::CFrame* frame, bool isNew);
    // The sheet of the form's double-click: as the list's Edit, except that a Dax Harrow frame gets the whole
    // router page (splits, levels, sizes).
    void BuildFormEdit(model::CFrame* frame);
    // After OK: the added pages' commits in their fixed order. On New the pages that were never shown are opened
    // and left first, so that the new frame is what an unchanged OK on them would leave.
    void CommitPages();

    const std::string& Caption() const { return m_caption; }
    const std::vector<CFramePage*>& Pages() const { return m_pages; }
    model::CFrame* Frame() const { return m_frame; }

    CHelmorPhysicalRouter m_physicalRouter;
    CDaxHarrowRouter m_daxHarrowRouter;
    CHelmorRouter m_helmorRouter;
    CLudrinPortsDlg m_ports;
    CLudrinDevicesDlg m_devices;
    CNewFrame m_legacyMain;
    CAFramDlg m_advancedMain;
    CFrameProperty m_properties;
    CFrameVelEthernet m_velEthernet;
    CVelDADialog m_veltoAudio;
    CVelFcFrameSetupDlg m_velFcSetup;
    CVelFcReferenceDlg m_velFcReference;
    CVelFcAudioDlg m_velFcAudio;
    COmbFcGeneralSetupDlg m_ombGeneral;
    COmbFcFrameSetupDlg m_ombSlots;
    CFrameData m_data;
    CAddaPro m_adda;
    CKRY m_kry;
    CKRYSlot m_krySlot;
    CKryCroltLumo m_kryCroltLumo;

    // The chooser the main pages run for "Change Frame".
    void SetChooser(const CFrameMainPage::RunChooser& chooser);

private:
    void BuildPages(model::CFrame* frame, bool isNew, bool wholeRouterPage);
    void BuildFamilyPages(model::CFrame* frame, bool isNew);

    model::CDaventorDoc* m_doc;
    std::string m_caption;
    model::CFrame* m_frame = nullptr;
    bool m_isNew = false;
    std::vector<CFramePage*> m_pages;
};

} // namespace frames
