#include "app/ui/CommandWiring.h"

#include "app/CommandTable.h"
#include "app/ui/MainFrame.h"
#include "compile/image/ImageFile.h"
#include "compile/listing/AsmListing.h"
#include "app/RecordEditing.h"
#include "app/Version.h"
#include "editors/ui/EditorCommands.h"
#include "frames/ui/FrameWindows.h"
#include "framework/Profile.h"
#include "link/ui/CommsParametersDlg.h"
#include "link/ui/KestrinDlgs.h"
#include "model/DaventorDoc.h"

#include <QApplication>

namespace {
// The form's double-click on a frame opens the frame's sheet; special interfaces have no sheet here yet.
class FrameRecordSheets final : public RecordSheets
{
public:
    bool HasFrameSheet(const CFrame& frame, const CDaventorDoc&) const override { return HasFrameEditSheet(frame); }
    bool HasSpecialInterfaceSheet(const fw::Serializable&, const CDaventorDoc&) const override { return false; }
    // The sheet sits over whichever main window is active: one adapter serves every window.
    bool EditFrame(CFrame& frame, CDaventorDoc& doc) override
    {
        return EditFrameWithSheet(doc, frame, QApplication::activeWindow());
    }
    bool EditSpecialInterface(fw::Serializable&, CDaventorDoc&) override { return false; }
};
} // namespace

void WireSubsystemCommands(CMainFrame& frame, CDaventorDoc& doc)
{
    // Output files.
    frame.SetHandler(cmd::SaveHex, [&doc] { SaveImageFileCommand(doc); });
    frame.SetHandler(cmd::SaveAsm, [&doc] { SaveAsmFileCommand(doc); });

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
    frame.SetHandler(cmd::Destinations, [f, &doc] {
        editors::RunDestinationEditor(doc, f, CMainFrame::ChooseTemplate(194, 152));
        f->RefreshView();
    });
}
