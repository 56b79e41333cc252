/*
 * Implements the download roads by passing each road to its subsystem's runner, together with the
 * document and parent widget held here. The document is held by reference, so it must outlive this
 * object. The master-device search passes neither the document nor the parent.
 */
#include "app/ui/AppDownloadRoads.h"

#include "controller/ui/OrdelManager.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "frames/ui/KryDownloadRoad.h"
#include "framework/Prompt.h"
#include "link/ui/Password.h"
#include "link/ui/RouterMemoryCommands.h"
#include "model/DaventorDoc.h"

using namespace compile;
using namespace controller;
using namespace epanels;
using namespace frames;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace app {

void AppDownloadRoads::DownloadLudrinSetup()
{
    CLudrinTransfer(m_doc).DownloadSetup();
}

void AppDownloadRoads::DownloadKryConfig()
{
    RunKryDownloadRoad(m_doc, m_parent);
}

void AppDownloadRoads::RunControllerManager()
{
    controller::RunControllerManager(m_doc, m_parent);
}

bool AppDownloadRoads::CheckPassword()
{
    CPassword dialog(m_parent);
    dialog.SetMode(CPassword::kAsking);
    // Only an accepted password dialog counts as a pass. A rejected or closed dialog returns
    // false.
    return dialog.exec() == QDialog::Accepted;
}

int AppDownloadRoads::FindMasterRoutingDevice()
{
    return RunFindMasterRoutingDevice();
}

void AppDownloadRoads::DownloadToRouter()
{
    RunDownloadToRouter(m_doc);
}

} // namespace app
