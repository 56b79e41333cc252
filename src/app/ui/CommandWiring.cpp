/*
 * Connects the main window's command ids to handlers in the subsystems. Every handler captures the
 * frame and the document by reference, so both must outlive the handlers. Commands that open an
 * editor or a controller dialog call RefreshView afterwards, so the form, its buttons and the menu
 * follow any table change. Output, export and print commands do not refresh. The frame's record
 * sheets are also set here to one shared adapter, unless the frame already has record sheets.
 */
#include "app/ui/CommandWiring.h"

#include "app/CommandTable.h"
#include "app/NamesImportReferences.h"
#include "app/RecordEditing.h"
#include "app/ui/MainFrame.h"
#include "compile/csv/NamesCsv.h"
#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageFile.h"
#include "compile/listing/AsmListing.h"
#include "compile/print/SystemSetupPrint.h"
#include "compile/tosk/NamesToskExport.h"
#include "compile/ui/PrintDialogs.h"
#include "compile/ui/QtPrintDevice.h"
#include "controller/DocumentSetup.h"
#include "controller/NamesExport.h"
#include "controller/ui/CmdSchDlg.h"
#include "controller/ui/ControllerUserDialogs.h"
#include "controller/ui/SCConfig.h"
#include "editors/ui/EditorCommands.h"
#include "editors/ui/MappingCommands.h"
#include "editors/ui/SalvoCommands.h"
#include "editors/ui/TieLineCommands.h"
#include "epanels/EPanelImage.h"
#include "epanels/EPanelTosk.h"
#include "epanels/PanelConversion.h"
#include "frames/InterfaceList.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "frames/ui/FramePageWidgets.h"
#include "frames/ui/FrameWindows.h"
#include "frames/ui/InterfaceWindows.h"
#include "framework/Profile.h"
#include "framework/Version.h"
#include "link/transfer/UploadCommand.h"
#include "link/ui/CommsParameters.h"
#include "link/ui/KestrinDlgs.h"
#include "link/ui/PCComms.h"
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

using namespace compile;
using namespace controller;
using namespace epanels;
using namespace frames;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace app {

namespace {
// The form's double-click on a frame or a special interface opens its sheet.
class FrameRecordSheets final : public RecordSheets
{
public:
    // Only the frame decides whether it has a sheet; the document argument is not used.
    bool HasFrameSheet(const CFrame& frame, const CDaventorDoc&) const override { return HasFrameEditSheet(frame); }
    bool HasSpecialInterfaceSheet(const fw::Serializable& record, const CDaventorDoc& doc) const override
    {
        return frames::HasSpecialInterfaceSheet(record, doc);
    }
    // The sheet sits over whichever main window is active: one adapter serves every window.
    bool EditFrame(CFrame& frame, CDaventorDoc& doc) override
    {
        // If no window is active, activeWindow returns null and the sheet opens without a parent.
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
    frame.SetHandler(app::cmd::SaveHex, [&doc] { SaveImageFileCommand(doc, EPanelToskWriters()); });
    frame.SetHandler(app::cmd::SaveAsm, [&doc] { SaveAsmFileCommand(doc, EPanelToskWriters()); });

    // Names exchanged with spreadsheets.
    frame.SetHandler(app::cmd::ExportNamesCsv, [&doc] { compile::csv::ExportNamesCsv(doc); });
    frame.SetHandler(app::cmd::ExportHalvicon, [&doc] { controller::ExportNamesToHalvicon(doc); });
    frame.SetHandler(app::cmd::ExportTosk, [&doc] { ExportNamesToTosk(doc); });
    frame.SetHandler(app::cmd::ImportNamesCsv, [&frame, &doc] {
        // The reference collectors are passed in, so the rows that other tables point at keep
        // their numbers through the import. The refresh then shows the new names.
        compile::csv::ImportNamesCsv(doc, {}, app::NamesImportReferences, app::NamesImportSalvoReferences);
        frame.RefreshView();
    });

    // Printing: the setup printout, its text form, and the panel legend sheets.
    frame.SetHandler(app::cmd::SaveSystemSetup, [&doc] {
        compile::print::SaveSystemSetupCommand(doc, compile::print::MakeCurrentJob(GetProgramFileVersion()));
    });
    frame.SetHandler(app::cmd::FilePrint, [&frame, &doc] {
        // Printing and preview each build a new request from the document's current state, tagged
        // with the program's file version.
        compile::print::PrintWithDialog(compile::print::MakeRequest(doc, GetProgramFileVersion()), &frame);
    });
    frame.SetHandler(app::cmd::FilePrintPreview, [&frame, &doc] {
        compile::print::ShowPreview(compile::print::MakeRequest(doc, GetProgramFileVersion()), &frame);
    });
    frame.SetHandler(app::cmd::PrintingOptions, [&frame] {
        compile::print::CPrintOptionsDlg dialog(fw::Profile::Default(), &frame);
        dialog.exec();
    });
    frame.SetHandler(app::cmd::PrintPanelLegends, [&frame, &doc] {
        // One modeless list per main window; it is hidden, not destroyed, on Close.
        auto* dialog = frame.findChild<compile::print::CPrintPanelDlg*>(QStringLiteral("printPanelDlg"));
        if (!dialog) {
            // A plain pointer is captured because the callback outlives this handler call. The
            // frame is the dialog's parent, so the dialog goes away when the frame does.
            CMainFrame* owner = &frame;
            dialog = new compile::print::CPrintPanelDlg(
                [owner, &doc](std::vector<const CPanel*> panels, bool preview) {
                    auto request = compile::print::MakeRequest(doc, GetProgramFileVersion(), std::move(panels));
                    if (preview)
                        compile::print::ShowPreview(request, owner);
                    else
                        compile::print::PrintWithDialog(request, owner);
                },
                &frame);
            dialog->setObjectName(QStringLiteral("printPanelDlg"));
        }
        // The list is refilled every time, so panels added since the list was last shown appear in
        // it.
        dialog->FillPanelList(doc);
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
        } else {
            dialog->show();
        }
    });

    // Router card memory: compare, header read and the device programmer.
    frame.SetHandler(app::cmd::CompareRouter, [&doc] { RunCompareRouterCommand(doc); });
    frame.SetHandler(app::cmd::ReadConfigHeader, [&doc] { RunReadConfigurationHeaderCommand(doc); });
    frame.SetHandler(app::cmd::DownloadProgrammer, [&doc] { RunDownloadToProgrammerCommand(doc); });

    // The PC communications terminal.
    frame.SetHandler(app::cmd::PcComms, [&frame, &doc] {
        CPCComms terminal(doc, &frame);
        // The terminal is modal. Its programmer download runs the same command as the menu item.
        terminal.SetProgrammerDownload([&doc] { RunDownloadToProgrammerCommand(doc); });
        terminal.exec();
    });

    // Options.
    frame.SetHandler(app::cmd::CommsOptions, [&frame] {
        CCommsParameters dialog(fw::Profile::Default(), &frame);
        dialog.exec();
    });

    // Router card network settings.
    frame.SetHandler(app::cmd::EthernetConfig, [&frame] {
        CIPConfig dialog(std::string(), &frame);
        dialog.exec();
    });
    frame.SetHandler(app::cmd::KestrinConfig, [&frame, &doc] {
        CKestrinIPAddress dialog(doc, &frame);
        // The dialog is shown only when SelectRouterFrame returns true.
        if (dialog.SelectRouterFrame()) dialog.exec();
    });

    // Editors: after a dialog that changes the tables, frame.RefreshView() brings the form, its buttons and the
    // menu up to date; CMainFrame::ChooseTemplate gives the small-screen choice of a dialog.
    CMainFrame* f = &frame;
    // edit turns a (document, parent) runner into a handler that runs the runner and then
    // refreshes the form. Runners that need a template choice or the version string are wired by
    // hand below.
    auto edit = [f, &doc](void (*run)(CDaventorDoc&, QWidget*)) {
        return [f, &doc, run] {
            run(doc, f);
            f->RefreshView();
        };
    };
    frame.SetHandler(app::cmd::Level, edit(&editors::RunLevelEditor));
    frame.SetHandler(app::cmd::ExtScLevelMap, edit(&editors::RunExternalLevelMap));
    frame.SetHandler(app::cmd::Description, edit(&editors::RunSystemDescription));
    frame.SetHandler(app::cmd::SystemVersion, edit(&editors::RunSystemVersion));
    frame.SetHandler(app::cmd::Sources, [f, &doc] {
        // The source and destination editors take an extra template choice from ChooseTemplate, so
        // they cannot use edit.
        editors::RunSourceEditor(doc, f, CMainFrame::ChooseTemplate(193, 108));
        f->RefreshView();
    });
    frame.SetHandler(app::cmd::Frame, [f, &doc] {
        RunFrameListDialog(doc, f, GetProgramFileVersion());
        f->RefreshView();
    });
    if (!frame.GetRecordSheets()) {
        // A function-local static lives for the rest of the program, so the pointer handed to each
        // frame stays valid. It is installed only when the frame has no record sheets yet, so one
        // set earlier is kept.
        static FrameRecordSheets frameSheets;
        frame.SetRecordSheets(&frameSheets);
    }
    frame.SetHandler(app::cmd::Salvos, edit(&editors::RunSalvos));
    frame.SetHandler(app::cmd::RouteBar, edit(&editors::RunRouteBarTable));
    frame.SetHandler(app::cmd::RouteMapping, edit(&editors::RunRouteMapping));
    frame.SetHandler(app::cmd::XptMapping, edit(&editors::RunXptMapping));
    frame.SetHandler(app::cmd::DataTable0, edit(&editors::RunDataTable0));
    frame.SetHandler(app::cmd::DataTable1, edit(&editors::RunDataTable1));
    frame.SetHandler(app::cmd::DataTable2, edit(&editors::RunDataTable2));
    frame.SetHandler(app::cmd::DataTable3, edit(&editors::RunDataTable3));
    frame.SetHandler(app::cmd::TieLines, edit(&editors::RunTieLineEditor));
    frame.SetHandler(app::cmd::Panels, edit(&panels::RunPanelListDialog));
    frame.SetHandler(app::cmd::SpecialInterfaces, [f, &doc] {
        RunSpecialInterfaceDialog(doc, f);
        f->RefreshView();
    });
    frame.SetHandler(app::cmd::Destinations, [f, &doc] {
        editors::RunDestinationEditor(doc, f, CMainFrame::ChooseTemplate(194, 152));
        f->RefreshView();
    });

    // The external controller's files: the scheduler timings, the export to a folder and the upload of the
    // document copy. (The generation-10 download goes through the download roads: DownloadRoads::DownloadLudrinSetup
    // runs CLudrinTransfer(doc).DownloadSetup().)
    frame.SetHandler(app::cmd::ScOptions, [f, &doc] {
        controller::RunControllerOptions(doc, f);
        f->RefreshView();
    });

    frame.SetHandler(app::cmd::Users, edit(&controller::RunControllerUsers));
    frame.SetHandler(app::cmd::Scheduler, edit(&controller::RunScheduler));
    frame.SetHandler(app::cmd::EngineeringSettings, edit(&controller::RunEngineeringSettings));
    frame.SetHandler(app::cmd::UserStatus, edit(&controller::RunLiveUserStatus));

    // The running system's status windows; each owns its link while it is open.
    frame.SetHandler(app::cmd::RouteStatus, edit(&status::RunDestinationStatus));
    frame.SetHandler(app::cmd::EngineeringPanel, edit(&status::RunEngineeringPanel));
    frame.SetHandler(app::cmd::DeviceStatus, edit(&status::RunDeviceStatus));
    frame.SetHandler(app::cmd::DiagnosticsMonitoring, edit(&status::RunDiagnosticsMonitoring));

    frame.SetHandler(app::cmd::CmdScheduler, [f, &doc] {
        CCmdSchDlg dialog(doc, f);
        dialog.exec();
        f->RefreshView();
    });
    // A new transfer object is made for each export. No refresh follows.
    frame.SetHandler(app::cmd::ExportLudrin, [&doc] { CLudrinTransfer(doc).ExportToFolder(); });
    frame.SetHandler(app::cmd::UploadConfig, [f, &doc] {
        // UploadConfiguration gets a callback that makes a new transfer object for each path it
        // uploads. The form is refreshed once the upload has finished.
        UploadConfiguration(doc, [&doc](const std::string& path) { return CLudrinTransfer(doc).UploadConfig(path); });
        f->RefreshView();
    });
}

} // namespace app
