#pragma once
// "Ordel Configuration Options": the controller's fitted modules, its ports and TCP/IP connections, and the
// timecode scheduler mode. OK writes the ports and the hardware facts into the document; Download also sends the
// whole setup to the controller.

#include "controller/ScConfigCore.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace controller {

// The controller options command. Returns true when the dialog closed with OK; `downloaded` (when given) tells
// whether a Download succeeded while it was open.
bool RunControllerOptions(model::CDaventorDoc& doc, QWidget* parent, bool* downloaded);
void RunControllerOptions(model::CDaventorDoc& doc, QWidget* parent);

class CSCConfig : public QDialog
{
    Q_OBJECT
public:
    CSCConfig(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CSCConfig() override;

    // Takes the link (null or not connected: no controller) and reads the hardware; false when the user chose
    // not to go on with a controller that cannot tell its ports.
    bool Initialise(std::unique_ptr<links::CScInterface> link);

    bool WasDownloaded() const { return m_downloaded; }
    CScConfigCore& Core() { return m_core; }

    // Runs the port editor over the table; true for OK. Tests replace it.
    using EditorRunner = std::function<bool(CScPortTable& table, int editIndex)>;
    void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }
    // Sends the document's whole setup over the link and activates it (DownloadDocumentSetup); false with the
    // error text when it fails. Tests replace it.
    using SetupSender = std::function<bool(links::CScInterface& link, model::CDaventorDoc& doc, std::string& error)>;
    void SetSetupSender(SetupSender sender) { m_sendSetup = std::move(sender); }

    void accept() override;
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnResetPorts();
    void OnDownload();
    void RefreshPorts();

private:
    bool Save();
    int SelectedData() const;

    model::CDaventorDoc& m_doc;
    CScConfigCore m_core;
    std::unique_ptr<links::CScInterface> m_link;
    bool m_connected = false;
    bool m_answered = false;
    bool m_downloaded = false;
    EditorRunner m_runEditor;
    SetupSender m_sendSetup;

    QListWidget* m_hardware;
    QTreeWidget* m_ports;
    QGroupBox* m_portsGroup;
    QComboBox* m_scheduler;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QPushButton* m_reset;
    QPushButton* m_download;
    QCheckBox* m_virtualIp;
};

} // namespace controller
