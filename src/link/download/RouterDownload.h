#pragma once
// The download road of a system whose master routing device is a router card: compile, optionally compare with
// the copy kept from the previous download, send by blocks (or 8-byte records when the router has no block
// mode), then tell the router what changed so it can take it on line, or ask it to warm start.

#include "link/controller/ScInterface.h"
#include "link/download/DownloadWaits.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace links {

// What one download needs of the document.
struct RouterDownloadJob
{
    CScDocumentInfo document; // title, salvo to fire
    float generation = 6.0f;
    int nameTableSize = 0; // N entries in each name and mnemonic list
    // Compiles the image into the buffer: its length, -1 too large, 0 failed (the user has been told why).
    std::function<int(std::vector<uint8_t>&)> build;
};

// What the differences with the old copy found.
struct ImageDifferences
{
    bool major = false;
    std::vector<bool> devices;               // 64 device addresses
    std::vector<bool> destinations, sources; // name entries, N each
    std::vector<bool> destinationMnemonics, sourceMnemonics;
    int deviceCount = 0, destinationCount = 0, sourceCount = 0, destinationMnemonicCount = 0, sourceMnemonicCount = 0;
    int Total() const
    {
        return deviceCount + destinationCount + sourceCount + destinationMnemonicCount + sourceMnemonicCount;
    }
};

// Header pointers are stored modulo 65536; sections follow each other in a known order, so each pointer is
// taken as the first offset at or after the previous section that matches it (sections are never 64K apart
// except the crosspoint table, which comes last).
struct ImageLayout
{
    uint32_t nameTable = 0;
    uint32_t mnemonicTable = 0; // 0: none
    uint32_t crosspointTable = 0;
    uint32_t devices[64] = {}; // 0: no block
};
ImageLayout ReadImageLayout(const uint8_t* image, uint32_t length);

// Compares the new image with the old copy. The old copy may be shorter or damaged: what it lacks is a change.
ImageDifferences FindImageDifferences(const std::vector<uint8_t>& oldImage, const uint8_t* image, uint32_t length,
                                      int nameTableSize);

// 1 router, 2 system controller, 0 unknown (reported).
int FindMasterRoutingDevice(PortNotify owner = {});

// The copy's file name: the title up to its last "." plus ".bin".
std::string BinCopyName(const std::string& title);
// Saves the image as the copy for the next comparison, asking for a folder when none is set.
bool SaveBinCopy(const std::string& title, const uint8_t* image, int length);

class CRouterDownload
{
public:
    explicit CRouterDownload(RouterDownloadJob job, RouterLinkWaits waits = {}, PortNotify owner = {});
    void Run();

private:
    bool Differences(CScInterface& link);
    // 1 done, 0 failed, -1 aborted.
    int LegacyRecords(CScInterface& link);
    void Notices(CScInterface& link);
    void End(CScInterface& link, bool cancelDownload);

    RouterDownloadJob m_job;
    RouterLinkWaits m_waits;
    PortNotify m_owner;
    std::vector<uint8_t> m_image;
    uint32_t m_length = 0;
    std::vector<uint8_t> m_old;
    bool m_haveOld = false;
    bool m_useDifferences = false;
    bool m_extended = false;
    bool m_warmStart = true;
    uint32_t m_crosspointStart = 0;
    ImageDifferences m_diff;
};

// The menu command and the download button's router road for a document.
void DownloadToRouter(model::CDaventorDoc& doc, RouterLinkWaits waits = {}, PortNotify owner = {});

} // namespace links
