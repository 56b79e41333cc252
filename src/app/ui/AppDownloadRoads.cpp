#include "app/ui/AppDownloadRoads.h"

#include "frames/ludrin/LudrinTransfer.h"
#include "frames/ui/KryDownloadRoad.h"
#include "framework/Prompt.h"
#include "link/ui/PasswordDlg.h"
#include "link/ui/RouterMemoryCommands.h"
#include "model/DaventorDoc.h"

void AppDownloadRoads::DownloadLudrinSetup()
{
    CLudrinTransfer(m_doc).DownloadSetup();
}

void AppDownloadRoads::DownloadKryConfig()
{
    RunKryDownloadRoad(m_doc, m_parent);
}

// The system controller's setup set is written by code this version does not have; saying so is better than a
// download that silently does nothing.
void AppDownloadRoads::RunControllerManager()
{
    fw::MessageBox("The master device is a system controller: downloading its setup is not available in this "
                   "version of Daventor.",
                   fw::Buttons::Ok, fw::Icon::Information);
}

bool AppDownloadRoads::CheckPassword()
{
    CPassword dialog(m_parent);
    dialog.SetMode(CPassword::kAsking);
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
