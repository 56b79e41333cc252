/*
 * Drives the setup manager window for the Ordel controller. Open connects a CScInterface link and
 * reads the controller's setup tree. After that, each button method runs one exchange on the link
 * and leaves its outcome in m_status. m_controls holds which buttons are enabled and is recomputed
 * whenever the selection, tree or setup names change. Download, LiveUpdate and Upload build a
 * CDocumentSetup from the document with the stored stamp source and hand it to a CSetupTransfer;
 * MakeActive and Delete call the link directly for the selected tree item. Every button method
 * returns at once when no link is held.
 */
#include "controller/OrdelManagerCore.h"

#include "controller/SetupDifferences.h"
#include "controller/SetupFiles.h"
#include "controller/SetupTransfer.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

#include <utility>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

COrdelManagerCore::COrdelManagerCore(CDaventorDoc& doc, controller::setupfiles::StampSource stamps)
    : m_doc(doc), m_stamps(std::move(stamps))
{
}

COrdelManagerCore::~COrdelManagerCore() = default;

bool COrdelManagerCore::Open(const std::function<bool()>& configurePorts)
{
    // Each opening starts with activation on. m_setupDefined ends false when the document lacks
    // frames, sources or destinations and the user chose to go on.
    m_activate = true;
    m_setupDefined = true;
    if (m_doc.Frames().empty() || m_doc.Sources().empty() || m_doc.Destinations().empty()) {
        if (fw::MessageBox("There is no setup defined. Would you like\nto open the Ordel download dialog anyway?",
                           fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
            return false;
        m_setupDefined = false;
    }
    // The ports are asked about before anything is connected. When they stay unconfigured the link is still
    // connected, with a failure reported as at any opening, and the manager then closes.
    bool closing = false;
    // The port question is asked only with a setup. closing is set when the user declines, no
    // callback is given, or the callback reports failure.
    if (m_setupDefined && m_doc.ScPorts().empty()) {
        closing = fw::MessageBox("You have not configured the Ordel ports.\nThe ports must be configured before you "
                                 "can download.\nDo you want to configure them now?",
                                 fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes ||
                  !configurePorts || !configurePorts();
    }

    m_link = std::make_unique<CScInterface>(PortNotify{}, LinkDocumentInfo(m_doc));
    if (!m_link->ConnectFromProfile(true)) {
        if (!m_link->GetErrorText().empty())
            fw::MessageBox("Error: " + m_link->GetErrorText(), fw::Buttons::Ok, fw::Icon::Error);
        m_link.reset();
        return false;
    }
    // A link that did connect is dropped here, and Open reports false because the ports stayed
    // unconfigured.
    if (closing) {
        m_link.reset();
        return false;
    }
    m_setupName = m_link->GetSetupName();
    m_link->GetActiveSetup();
    // The first tree read is not shown; on failure the link's error is reported and the link
    // dropped.
    if (!RefreshTree(false)) {
        fw::MessageBox("Error: " + m_link->GetErrorText(), fw::Buttons::Ok, fw::Icon::Error);
        m_link.reset();
        return false;
    }
    m_version = "v" + m_link->GetSoftwareVersion();
    m_opened = true;
    m_controls.tree = true;
    m_controls.activateCheck = m_setupDefined;
    // Download needs a setup and a controller whose storage is not low.
    m_controls.download = m_setupDefined && !m_link->IsStorageLow();
    UpdateLiveUpdate();
    return true;
}

bool COrdelManagerCore::RefreshTree(bool show)
{
    // The selection and the buttons that need one are cleared whatever the read gives; the storage
    // status is taken even after a failed read.
    const bool ok = m_link->GetSetupTree(&m_tree, show);
    m_selected = -1;
    m_selectedName.clear();
    m_controls.makeActive = m_controls.remove = m_controls.upload = false;
    TakeTreeStatus();
    return ok;
}

void COrdelManagerCore::TakeTreeStatus()
{
    m_treeStatus = m_link->GetStorageWarning();
    // m_opened is still false during Open's first tree read, so Download stays off until Open sets
    // it.
    m_controls.download = m_opened && m_setupDefined && !m_link->IsStorageLow();
}

void COrdelManagerCore::UpdateLiveUpdate()
{
    // A document without a setup has nothing to update with, whatever the controller runs. The names must match
    // exactly: the stored copy the differences are taken against lives under the document's setup name.
    m_controls.liveUpdate = m_opened && m_setupDefined && m_setupName == m_link->GetActiveSetupName();
}

std::unique_ptr<CSetupTransfer> COrdelManagerCore::MakeTransfer(CDocumentSetup& setup)
{
    auto transfer = std::make_unique<CSetupTransfer>(*m_link, setup);
    transfer->SetSettleTime(m_settleMs);
    return transfer;
}

void COrdelManagerCore::Finish(bool ok, const std::string& failure, const std::string& success)
{
    // Success text is used as given; an empty failure text becomes a general message.
    m_status = ok ? success : failure;
    if (!ok && m_status.empty()) m_status = "The controller did not complete the command.";
    CScInterface::NoteRouteUpdatesLeftOff(m_status, m_link->RouteUpdatesLeftOff());
    UpdateLiveUpdate();
}

bool COrdelManagerCore::LineTookEveryWrite() const
{
    // After a write the line did not take, the command's exchange is over: the tree is not read again (it could
    // only stall once more), and the user has been told.
    return m_link->GetExchangeWriteFailure().empty();
}

void COrdelManagerCore::Download()
{
    if (!m_link || !m_controls.download) return;
    // The exchange and the document's transfer guard are scoped objects held for the whole
    // command.
    const CScInterface::Exchange exchange(*m_link);
    CDaventorDoc::TransferGuard busy(m_doc);
    CDocumentSetup setup(m_doc, m_stamps);
    auto transfer = MakeTransfer(setup);
    const bool ok = transfer->DownloadSetup(m_activate);
    // The setup's own error takes precedence over the transfer's in the failure message.
    const std::string failure = !setup.GetErrorText().empty() ? setup.GetErrorText() : transfer->GetErrorText();
    // A download that was done is said so, with whatever went wrong after it below.
    const std::string& after = transfer->GetErrorText();
    if (LineTookEveryWrite()) RefreshTree(true);
    // Example: a successful download whose transfer error text is "X" reports "Download
    // Complete\nX".
    Finish(ok, failure, after.empty() ? "Download Complete" : "Download Complete\n" + after);
}

void COrdelManagerCore::RunOnSelected(bool allowed, bool (CScInterface::*command)(const std::string&), const char* done)
{
    if (!m_link || !allowed) return;
    const CScInterface::Exchange exchange(*m_link);
    // The name is copied because RefreshTree clears m_selectedName before Finish builds the
    // message.
    const std::string name = m_selectedName;
    // Calls the given member of the link: for MakeActive this is ActivateSetup, and the status
    // becomes "Setup <name> is active".
    const bool ok = (m_link.get()->*command)(name);
    const std::string failure = m_link->GetErrorText();
    if (ok && LineTookEveryWrite()) RefreshTree(true);
    Finish(ok, failure, "Setup " + name + done);
}

void COrdelManagerCore::MakeActive()
{
    RunOnSelected(m_controls.makeActive, &CScInterface::ActivateSetup, " is active");
}

void COrdelManagerCore::Delete()
{
    RunOnSelected(m_controls.remove, &CScInterface::DeleteSetup, " deleted");
}

void COrdelManagerCore::LiveUpdate()
{
    if (!m_link || !m_controls.liveUpdate) return;
    const CScInterface::Exchange exchange(*m_link);
    CDaventorDoc::TransferGuard busy(m_doc);
    CDocumentSetup setup(m_doc, m_stamps);
    auto transfer = MakeTransfer(setup);
    const bool ok = transfer->SendLiveUpdate();
    std::string text = transfer->GetErrorText();
    // Precedence: the transfer's error, then the success text or the setup's error, then the
    // general message.
    if (text.empty()) text = ok ? "Live Update Complete" : setup.GetErrorText();
    if (text.empty()) text = "The controller did not complete the command.";
    CScInterface::NoteRouteUpdatesLeftOff(text, false); // it ends the message, after the changes left
    const std::vector<std::string>& pending = transfer->GetFullDownloadChanges();
    // Pending full-download changes are added only after a successful update. The separator is " "
    // when the text already ends in '.', else ". ".
    if (ok && !pending.empty()) text += (text.back() == '.' ? " " : ". ") + FullDownloadText(pending);
    CScInterface::NoteRouteUpdatesLeftOff(text, m_link->RouteUpdatesLeftOff());
    m_status = text;
    UpdateLiveUpdate();
}

void COrdelManagerCore::Upload()
{
    if (!m_link) return;
    // With nothing selected, only the status changes and the link is not used.
    if (m_selected < 0 || !m_controls.upload) {
        m_status = "No setup selected";
        UpdateLiveUpdate();
        return;
    }
    const CScInterface::Exchange exchange(*m_link);
    CDaventorDoc::TransferGuard busy(m_doc);
    CDocumentSetup setup(m_doc, m_stamps);
    auto transfer = MakeTransfer(setup);
    const bool ok = transfer->UploadSetup(m_selectedName);
    // An upload counts as done only when the transfer succeeded and left no error text.
    Finish(ok && transfer->GetErrorText().empty(), transfer->GetErrorText(), "Upload complete");
}

void COrdelManagerCore::ToggleActivate()
{
    // Only the flag changes here; Download passes it to the transfer.
    m_activate = !m_activate;
    UpdateLiveUpdate();
}

bool COrdelManagerCore::IsSetupNode(int item) const
{
    // Out-of-range items are not setups; an item that is any other item's parent is a folder; the
    // name must also pass IsSafeName.
    if (item < 0 || item >= static_cast<int>(m_tree.size())) return false;
    for (const SetupTreeItem& other : m_tree)
        if (other.parent == item) return false; // a folder of setups
    return CSetupFiles::IsSafeName(m_tree[static_cast<size_t>(item)].name);
}

void COrdelManagerCore::Select(int item)
{
    m_selected = -1;
    m_selectedName.clear();
    // Before Open completes, or for a folder or invalid item, the selection is cleared and Make
    // Active, Delete and Upload are disabled.
    const bool setup = m_opened && IsSetupNode(item);
    if (setup) {
        m_selected = item;
        m_selectedName = m_tree[static_cast<size_t>(item)].name;
    }
    m_controls.makeActive = m_controls.remove = m_controls.upload = setup;
    UpdateLiveUpdate();
}

} // namespace controller
