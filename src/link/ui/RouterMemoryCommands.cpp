/*
 * Wraps the router memory operations for the windows. Each command hands them waits whose pump
 * processes pending window events, so the windows keep redrawing and answering while a reply is
 * awaited.
 */
#include "link/ui/RouterMemoryCommands.h"

#include "framework/Prompt.h"
#include "link/download/RouterDownload.h"
#include "link/download/RouterMemoryRead.h"
#include "model/DaventorDoc.h"

#include <QApplication>

using namespace fw;
using namespace model;

namespace links {

RouterLinkWaits WindowRouterLinkWaits()
{
    RouterLinkWaits waits;
    waits.pump = [] { QApplication::processEvents(QEventLoop::AllEvents); };
    return waits;
}

int RunFindMasterRoutingDevice()
{
    // The master search is passed straight through and gets no window waits.
    return FindMasterRoutingDevice();
}

void RunDownloadToRouter(CDaventorDoc& doc)
{
    DownloadToRouter(doc, WindowRouterLinkWaits());
}

void RunCompareRouterCommand(CDaventorDoc& doc)
{
    CompareRouterConfiguration(doc, WindowRouterLinkWaits());
}

void RunReadConfigurationHeaderCommand(CDaventorDoc& doc)
{
    // The guard keeps the document marked busy for the whole read and releases it on return.
    CDaventorDoc::TransferGuard busy(doc);
    ReadConfigurationHeader(WindowRouterLinkWaits());
}

void RunDownloadToProgrammerCommand(CDaventorDoc& doc)
{
    // Any answer but OK leaves without starting the download.
    if (fw::MessageBox("Connect Programmer to Comms port\nand configure to recieve Intel-Hex file\nthen press O.K.",
                       fw::Buttons::OkCancel) != fw::Answer::Ok)
        return;
    DownloadToProgrammer(doc, WindowRouterLinkWaits());
}

} // namespace links
