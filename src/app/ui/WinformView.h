#pragma once

#include "app/CommandTable.h"
#include "model/Panel.h"

#include <QWidget>
#include <string>
#include <utility>

namespace model {
class CDaventorDoc;
}
namespace app {
class CMainFrame;
}
class QLabel;
class QListWidget;
class QPushButton;

namespace app {

// The main window's form: the open configuration at a glance (system name, version, job, the defined levels,
// frames, panels and special interfaces) with the section buttons that open the editors.
class CWinformView : public QWidget
{
    Q_OBJECT
public:
    // The form's own command: the DO&WNLOAD button (menu commands are the frame's).
    static constexpr int kDownloadButtonId = 1483;

    CWinformView(CMainFrame& frame, model::CDaventorDoc& doc);

    model::CDaventorDoc& GetDocument() const { return m_doc; }

    // First call binds and lays out the form; later calls only refresh.
    void OnInitialUpdate();
    // Refills the texts and lists from the document.
    void OnUpdate();
    // Enables the section buttons along the chain levels -> frames -> sources -> destinations -> panels.
    void UpdateButtonStates();

    void OnDblclkPanels();
    // The editor a double-click on a panel opens: the panel's sheet window unless a test replaces it.
    void SetPanelEditor(model::PanelEditor editor) { m_panelEditor = std::move(editor); }
    void OnDblclkFrames();
    void OnDblclkSpecialInterfaces();

    // Whether the start-up route status check is still due (once per run, at the first update with a system
    // name).

private:
    QPushButton* MakeButton(const char* objectName, const char* text, int commandId);
    QListWidget* MakeList(const char* objectName);
    void RunRouteStatusCheck();

    CMainFrame& m_frame;
    model::CDaventorDoc& m_doc;
    model::PanelEditor m_panelEditor;
    bool m_initialised = false;

    QPushButton* m_levelsButton;
    QPushButton* m_framesButton;
    QPushButton* m_sourcesButton;
    QPushButton* m_destinationsButton;
    QPushButton* m_panelsButton;
    QPushButton* m_specialInterfacesButton;
    QPushButton* m_downloadButton;
    QPushButton* m_commsButton;
    QPushButton* m_pictureButton;
    QListWidget* m_levelsList;
    QListWidget* m_framesList;
    QListWidget* m_panelsList;
    QListWidget* m_specialInterfacesList;
    QLabel* m_systemNameLabel;
    QLabel* m_versionLabel;
    QLabel* m_jobLabel;
    QLabel* m_targetLabel;

    std::string m_versionText;
    std::string m_systemName;
    std::string m_job;
};

} // namespace app
