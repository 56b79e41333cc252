#include "app/ui/CommandWiring.h"

#include "app/CommandTable.h"
#include "app/ui/MainFrame.h"
#include "compile/csv/NamesCsv.h"
#include "compile/tosk/NamesToskExport.h"
#include "compile/image/ImageFile.h"
#include "compile/print/SystemSetupPrint.h"
#include "compile/ui/PrintDialogs.h"
#include "compile/ui/QtPrintDevice.h"
#include "compile/listing/AsmListing.h"
#include "app/RecordEditing.h"
#include "framework/Version.h"
#include "compile/image/ImageBlocks.h"
#include "controller/NamesExport.h"
#include "controller/SetupWriter.h"
#include "controller/ui/ControllerUserDialogs.h"
#include "controller/ui/CmdSchDlg.h"
#include "controller/ui/ControllerOptionsDlg.h"
#include "epanels/EPanelImage.h"
#include "epanels/EPanelTosk.h"
#include "epanels/PanelConversion.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "link/transfer/UploadCommand.h"
#include "editors/ui/EditorCommands.h"
#include "editors/ui/MappingCommands.h"
#include "editors/ui/SalvoCommands.h"
#include "editors/ui/TieLineCommands.h"
#include "frames/ui/FrameWindows.h"
#include "frames/InterfaceList.h"
#include "frames/ui/FramePageWidgets.h"
#include "frames/ui/InterfaceWindows.h"
#include "framework/Profile.h"
#include "link/ui/CommsParametersDlg.h"
#include "link/ui/KestrinDlgs.h"
#include "link/ui/PCCommsDlg.h"
#include "link/ui/RouterMemoryCommands.h"
#include "model/DaventorDoc.h"
#include "panels/ClassicKeyPage.h"
#include "panels/PanelFiles.h"
#include "panels/ui/PanelWindows.h"
#include "status/ui/DeviceStatusCommands.h"
#include "status/ui/DeviceStatusDlg.h"
#include "status/ui/DiagnosticsCommands.h"
#include "status/ui/StatusCommands.h"

#include <QApplication>

#include <memory>

namespace {
// The form's double-click on a frame or a special interface opens its sheet.
class FrameRecordSheets final : public RecordSheets
{
public:
    bool HasFrameSheet(const CFrame& frame, const CDaventorDoc&) const override { return HasFrameEditSheet(frame); }
    bool HasSpecialInterfaceSheet(const fw::Serializable& record, const CDaventorDoc& doc) const override
    {
        return ::HasSpecialInterfaceSheet(record, doc);
    }
    // The sheet sits over whichever main window is active: one adapter serves every window.
    bool EditFrame(CFrame& frame, CDaventorDoc& doc) override
    {
        return EditFrameWithSheet(doc, frame, QApplication::activeWindow());
    }
    bool EditSpecialInterface(fw::Serializable& record, CDaventorDoc& doc) override
    {
        return EditSpecialInterfaceWithSheet(record, doc, QApplication::activeWindow());
    }
};
} // namespace

void WireSubsystemCommands(CMainFrame& frame, CDaventorDoc& doc)
{
    // Output files.
    frame.SetHandler(cmd::SaveHex, [&doc] { SaveImageFileCommand(doc, EPanelToskWriters()); });
    frame.SetHandler(cmd::SaveAsm, [&doc] { SaveAsmFileCommand(doc, EPanelToskWriters()); });

    // Names exchanged with spreadsheets.
    frame.SetHandler(cmd::ExportNamesCsv, [&doc] { csv::ExportNamesCsv(doc); });
    frame.SetHandler(cmd::ExportHalvicon, [&doc] { controller::ExportNamesToHalvicon(doc); });
    frame.SetHandler(cmd::ExportTosk, [&doc] { ExportNamesToTosk(doc); });
    frame.SetHandler(cmd::ImportNamesCsv, [&frame, &doc] {
        csv::ImportNamesCsv(doc);
        frame.RefreshView();
    });

    // Printing: the setup printout, its text form, and the panel legend sheets.
    frame.SetHandler(cmd::SaveSystemSetup, [&doc] {
        print::SaveSystemSetupCommand(doc, print::MakeCurrentJob(GetProgramFileVersion()));
    });
    frame.SetHandler(cmd::FilePrint, [&frame, &doc] {
        print::PrintWithDialog(print::MakeRequest(doc, GetProgramFileVersion()), &frame);
    });
    frame.SetHandler(cmd::FilePrintPreview, [&frame, &doc] {
        print::ShowPreview(print::MakeRequest(doc, GetProgramFileVersion()), &frame);
    });
    frame.SetHandler(cmd::PrintingOptions, [&frame] {
        print::CPrintOptionsDlg dialog(fw::Profile::Default(), &frame);
        dialog.exec();
    });
    frame.SetHandler(cmd::PrintPanelLegends, [&frame, &doc] {
        // One modeless list per main window; it is hidden, not destroyed, on Close.
        auto* dialog = frame.findChild<print::CPrintPanelDlg*>(QStringLiteral("printPanelDlg"));
        if (!dialog) {
            CMainFrame* owner = &frame;
            dialog = new print::CPrintPanelDlg(
                [owner, &doc](std::vector<const CPanel*> panels, bool preview) {
                    auto request = print::MakeRequest(doc, GetProgramFileVersion(), std::move(panels));
                    if (preview)
                        print::ShowPreview(request, owner);
                    else
                        print::PrintWithDialog(request, owner);
                },
                &frame);
            dialog->setObjectName(QStringLiteral("printPanelDlg"));
        }
        dialog->FillPanelList(doc);
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
        } else {
            dialog->show();
        }
    });

    // Router card memory: compare, header read and the device programmer.
    frame.SetHandler(cmd::CompareRouter, [&doc] { RunCompareRouterCommand(doc); });
    frame.SetHandler(cmd::ReadConfigHeader, [&doc] { RunReadConfigurationHeaderCommand(doc); });
    frame.SetHandler(cmd::DownloadProgrammer, [&doc] { RunDownloadToProgrammerCommand(doc); });

    // The PC communications terminal.
    frame.SetHandler(cmd::PcComms, [&frame, &doc] {
        CPCComms terminal(doc, &frame);
        terminal.SetProgrammerDownload([&doc] { RunDownloadToProgrammerCommand(doc); });
        terminal.exec();
    });

    // Options.
    frame.SetHandler(cmd::CommsOptions, [&frame] {
        CCommsParameters dialog(fw::Profile::Default(), &frame);
        dialog.exec();
    });

    // Router card network settings.
    frame.SetHandler(cmd::EthernetConfig, [&frame] {
        CIPConfig dialog(std::string(), &frame);
        dialog.exec();
    });
    frame.SetHandler(cmd::KestrinConfig, [&frame, &doc] {
        CKestrinIPAddress dialog(doc, &frame);
        if (dialog.SelectRouterFrame()) dialog.exec();
    });

    // Editors: after a dialog that changes the tables, frame.RefreshView() brings the form, its buttons and the
    // menu up to date; CMainFrame::ChooseTemplate gives the small-screen choice of a dialog.
    CMainFrame* f = &frame;
    auto edit = [f, &doc](void (*run)(CDaventorDoc&, QWidget*)) {
        return [f, &doc, run] {
            run(doc, f);
            f->RefreshView();
        };
    };
    frame.SetHandler(cmd::Level, edit(&editors::RunLevelEditor));
    frame.SetHandler(cmd::ExtScLevelMap, edit(&editors::RunExternalLevelMap));
    frame.SetHandler(cmd::Description, edit(&editors::RunSystemDescription));
    frame.SetHandler(cmd::SystemVersion, edit(&editors::RunSystemVersion));
    frame.SetHandler(cmd::Sources, [f, &doc] {
        editors::RunSourceEditor(doc, f, CMainFrame::ChooseTemplate(193, 108));
        f->RefreshView();
    });
    frame.SetHandler(cmd::Frame, [f, &doc] {
        RunFrameListDialog(doc, f, GetProgramFileVersion());
        f->RefreshView();
    });
    if (!frame.GetRecordSheets()) {
        static FrameRecordSheets frameSheets;
        frame.SetRecordSheets(&frameSheets);
    }
    frame.SetHandler(cmd::Salvos, edit(&editors::RunSalvos));
    frame.SetHandler(cmd::RouteBar, edit(&editors::RunRouteBarTable));
    frame.SetHandler(cmd::RouteMapping, edit(&editors::RunRouteMapping));
    frame.SetHandler(cmd::XptMapping, edit(&editors::RunXptMapping));
    frame.SetHandler(cmd::DataTable0, edit(&editors::RunDataTable0));
    frame.SetHandler(cmd::DataTable1, edit(&editors::RunDataTable1));
    frame.SetHandler(cmd::DataTable2, edit(&editors::RunDataTable2));
    frame.SetHandler(cmd::DataTable3, edit(&editors::RunDataTable3));
    frame.SetHandler(cmd::TieLines, edit(&editors::RunTieLineEditor));
    frame.SetHandler(cmd::Panels, edit(&panels::RunPanelListDialog));
    frame.SetHandler(cmd::SpecialInterfaces, [f, &doc] {
        RunSpecialInterfaceDialog(doc, f);
        f->RefreshView();
    });
    frame.SetHandler(cmd::Destinations, [f, &doc] {
        editors::RunDestinationEditor(doc, f, CMainFrame::ChooseTemplate(194, 152));
        f->RefreshView();
    });

    // The external controller's files: the scheduler timings, the export to a folder and the upload of the
    // document copy. (The generation-10 download goes through the download roads: DownloadRoads::DownloadLudrinSetup
    // runs CLudrinTransfer(doc).DownloadSetup().)
    frame.SetHandler(cmd::ScOptions, [f, &doc] {
        controller::RunControllerOptions(doc, f);
        f->RefreshView();
    });

    frame.SetHandler(cmd::Users, edit(&controller::RunControllerUsers));
    frame.SetHandler(cmd::Scheduler, edit(&controller::RunScheduler));
    frame.SetHandler(cmd::EngineeringSettings, edit(&controller::RunEngineeringSettings));
    frame.SetHandler(cmd::UserStatus, edit(&controller::RunLiveUserStatus));

    // The running system's status windows; each owns its link while it is open.
    frame.SetHandler(cmd::RouteStatus, edit(&status::RunDestinationStatus));
    frame.SetHandler(cmd::EngineeringPanel, edit(&status::RunEngineeringPanel));
    frame.SetHandler(cmd::DeviceStatus, edit(&status::RunDeviceStatus));
    frame.SetHandler(cmd::DiagnosticsMonitoring, edit(&status::RunDiagnosticsMonitoring));

    frame.SetHandler(cmd::CmdScheduler, [f, &doc] {
        CCmdSchDlg dialog(doc, f);
        dialog.exec();
        f->RefreshView();
    });
    frame.SetHandler(cmd::ExportLudrin, [&doc] { CLudrinTransfer(doc).ExportToFolder(); });
    frame.SetHandler(cmd::UploadConfig, [f, &doc] {
        UploadConfiguration(doc, [&doc](const std::string& path) { return CLudrinTransfer(doc).UploadConfig(path); });
        f->RefreshView();
    });
}
