#include "app/ui/AppDownloadRoads.h"

#include "controller/ui/OrdelManagerDlg.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "framework/Prompt.h"
#include "link/ui/PasswordDlg.h"
#include "link/ui/RouterMemoryCommands.h"
#include "model/DaventorDoc.h"

void AppDownloadRoads::DownloadLudrinSetup()
{
    CLudrinTransfer(m_doc).DownloadSetup();
}

// The Kry routers' files are written by code this version does not have; saying so is better than a download that
// silently does nothing.
void AppDownloadRoads::DownloadKryConfig()
{
    fw::MessageBox("Downloading to Kry routers is not available in this version of Daventor.", fw::Buttons::Ok,
                   fw::Icon::Information);
}

void AppDownloadRoads::RunControllerManager()
{
    controller::RunControllerManager(m_doc, m_parent);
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
