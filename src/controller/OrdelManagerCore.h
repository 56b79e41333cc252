#pragma once
// The controller manager's rules without a window: connect to the system controller, show the document's setup
// name and the controller's software version, list the setups the controller stores with the active one marked,
// and download (optionally activating), live-update, activate, delete and read back a stored setup. Each command
// leaves a status text; the progress of every transfer shows in the link's progress window.
//
// Only a stored setup (a leaf of the tree whose name can travel in a command) can be activated, deleted or read
// back; a folder of the tree cannot. Setup names compare without regard to case, but for Live Update, which needs
// the active setup to be exactly the document's.

#include "controller/DocumentSetup.h"
#include "link/controller/ScInterface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

class COrdelManagerCore
{
public:
    // Which controls work.
    struct Controls
    {
        bool download = false;
        bool activateCheck = false;
        bool liveUpdate = false;
        bool makeActive = false;
        bool remove = false;
        bool upload = false;
        bool tree = false;
    };

    // The setup files it writes carry the stamps of `stamps` (empty: the local clock).
    explicit COrdelManagerCore(model::CDaventorDoc& doc, controller::setupfiles::StampSource stamps = {});
    ~COrdelManagerCore();
    COrdelManagerCore(const COrdelManagerCore&) = delete;
    COrdelManagerCore& operator=(const COrdelManagerCore&) = delete;

    // Asks what must be asked, connects and reads the stored setups. `configurePorts` shows the controller
    // options and gives true when they closed with OK and without a download of their own. False: the manager
    // does not open (the user has been told why).
    bool Open(const std::function<bool()>& configurePorts);

    void Download();
    void MakeActive();
    void Delete();
    void LiveUpdate();
    void Upload();
    void ToggleActivate();
    // The tree item chosen (an index into Tree(); -1 none).
    void Select(int item);

    const std::vector<links::SetupTreeItem>& Tree() const { return m_tree; }
    // A stored setup rather than a folder of the tree.
    bool IsSetupNode(int item) const;
    int SelectedItem() const { return m_selected; }
    const std::string& SelectedName() const { return m_selectedName; }

    const std::string& SetupName() const { return m_setupName; }
    const std::string& VersionText() const { return m_version; }
    const std::string& StatusText() const { return m_status; }
    const std::string& TreeStatusText() const { return m_treeStatus; }
    bool ActivateAfterDownload() const { return m_activate; }
    bool IsSetupDefined() const { return m_setupDefined; }
    const Controls& GetControls() const { return m_controls; }
    links::CScInterface* Link() { return m_link.get(); }

    // Pause after writing setup files before they are read again; tests shorten it.
    void SetSettleTime(int ms) { m_settleMs = ms; }

private:
    bool RefreshTree(bool show);
    void TakeTreeStatus();
    void UpdateLiveUpdate();
    // Make Active and Delete: the link's command on the selected setup, then the tree read again.
    void RunOnSelected(bool allowed, bool (links::CScInterface::*command)(const std::string&), const char* done);
    // The command's message; it ends saying so when route updates may still be off on the controller.
    void Finish(bool ok, const std::string& failure, const std::string& success);
    bool LineTookEveryWrite() const;
    std::unique_ptr<CSetupTransfer> MakeTransfer(CDocumentSetup& setup);

    model::CDaventorDoc& m_doc;
    controller::setupfiles::StampSource m_stamps;
    std::unique_ptr<links::CScInterface> m_link;
    std::vector<links::SetupTreeItem> m_tree;
    int m_selected = -1;
    std::string m_selectedName;
    std::string m_setupName = "<no name>";
    std::string m_version;
    std::string m_status;
    std::string m_treeStatus;
    bool m_activate = true;
    bool m_setupDefined = true;
    bool m_opened = false;
    Controls m_controls;
    int m_settleMs = 1000;
};

} // namespace controller
