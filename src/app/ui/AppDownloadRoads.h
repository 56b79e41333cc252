#pragma once
// The download roads the program offers: the external controller's file set at generation 10, the router
// master's memory download at the router-card generations, and the system controller's manager.

#include "app/DownloadRoad.h"

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace app {

class AppDownloadRoads final : public DownloadRoads
{
public:
    AppDownloadRoads(model::CDaventorDoc& doc, QWidget* parent) : m_doc(doc), m_parent(parent) {}

    void DownloadLudrinSetup() override;
    void DownloadKryConfig() override;
    bool CheckPassword() override;
    int FindMasterRoutingDevice() override;
    void DownloadToRouter() override;
    void RunControllerManager() override;

private:
    model::CDaventorDoc& m_doc;
    QWidget* m_parent;
};

} // namespace app
