// The readers of what devices and routers answer: the device status scan and polls (every reply taken from the
// input), the destination status and engineering panel notices, the router line readers, the card's boot line
// and the controller's memory-read replies. The first byte picks the system generation; the rest is cut into
// replies at line feeds.
#include "FuzzSupport.h"

#include "link/cards/KestrinCard.h"
#include "link/transfer/SetupLink.h"
#include "model/DaventorDoc.h"
#include "status/DestinationStatus.h"
#include "status/DeviceStatus.h"
#include "status/EngineeringPanel.h"
#include "status/RouterLines.h"

using namespace fw;
using namespace links;
using namespace model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    if (size < 1) return 0;
    static const float kGenerations[] = {7.0f, 8.0f, 10.0f};
    const std::vector<std::string> replies = fuzz::SplitChunks(data + 1, size - 1, '\n');

    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    doc.SetRouterVersion(kGenerations[data[0] % 3]);

    size_t next = 0;
    status::DeviceStatus devices(doc);
    devices.SetTransport(
        [&](const std::string&, int) { return next < replies.size() ? replies[next++] : std::string(); });
    devices.SetRetryQuestion([] { return false; });
    devices.SetExchangeWait(0);
    devices.BuildTree();
    devices.ScanAll();
    for (int i = 0; i < 8 && !devices.CloseRequested(); ++i)
        devices.PollNext();
    std::vector<std::string> report;
    for (int address : {0x10, 0x11, 0x21, 0x22, 0x30, 0x31, status::DeviceStatus::kController})
        devices.ShowDetails(address);
    for (int item : {status::DeviceStatus::kSystemItem, status::DeviceStatus::kRoutersItem,
                     status::DeviceStatus::kPanelsItem, status::DeviceStatus::kInterfacesItem}) {
        devices.ShowSummary(item);
        devices.WriteReport(report, item);
    }

    status::DestinationStatusList destinations(doc);
    status::EngineeringPanel engineering(doc);
    for (const std::string& reply : replies) {
        destinations.HandleLine(reply);
        engineering.FeedReplies(reply + "\r");
        char letter = 0;
        int destination = 0, value = 0;
        status::ReadInterrogateAnswer(reply, letter, destination, value);
        size_t at = 0;
        status::ReadNoticeLetters(reply, at);
        links::kestrin::ParseBootLine(reply);
        std::vector<uint8_t> bytes;
        DecodeMemoryReadReply(reply, bytes);
    }
    return 0;
}
