#pragma once
// "Ordel Configuration Manager": the document's setup and the setups the system controller stores, with
// Download, Live Update, Make Active, Delete and Upload. A thin view over COrdelManagerCore.

#include "controller/OrdelManagerCore.h"

#include <QDialog>

#include <functional>

namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace controller {

// The manager of the download road: opens it (asking first what must be asked) and runs it modally.
void RunControllerManager(model::CDaventorDoc& doc, QWidget* parent);

class COrdelManager : public QDialog
{
    Q_OBJECT
public:
    explicit COrdelManager(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~COrdelManager() override;

    // The opening steps; false when the manager is not to be shown.
    bool Initialise();

    // Shows the controller options; true when they closed with OK and without a download. Tests replace it.
    using PortConfigurer = std::function<bool()>;
    void SetPortConfigurer(PortConfigurer configure) { m_configurePorts = std::move(configure); }

    COrdelManagerCore& Core() { return m_core; }

    void OnDownload();
    void OnMakeActive();
    void OnDelete();
    void OnLiveUpdate();
    void OnUpload();
    void OnActivateToggled();
    void OnSelChanged();

private:
    // Pushes the core's texts, tree and control states into the window.
    void Refresh();
    void FillTree();

    COrdelManagerCore m_core;
    PortConfigurer m_configurePorts;

    QLabel* m_setupName;
    QLabel* m_size;
    QLabel* m_version;
    QLabel* m_status;
    QLabel* m_treeStatus;
    QPushButton* m_download;
    QCheckBox* m_activate;
    QPushButton* m_liveUpdate;
    QTreeWidget* m_tree;
    QPushButton* m_makeActive;
    QPushButton* m_delete;
    QPushButton* m_upload;
    QPushButton* m_close;
    bool m_filling = false;
};

} // namespace controller
