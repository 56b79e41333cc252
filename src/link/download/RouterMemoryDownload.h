#pragma once
// Block transfer of a controller image into a router card's memory: 500-byte blocks with an 8-bit checksum each,
// proven at the end by the djb2 hash the router computes over what it stored.

#include "link/download/DownloadWaits.h"

#include <cstdint>
#include <string>

namespace links {
class CScInterface;
}

namespace links {

class CRouterMemoryDownload
{
public:
    static constexpr int kBlockSize = 500;
    static constexpr int kRefusalLimit = 5; // a sixth ".ER" in a row is a refusal of block mode

    explicit CRouterMemoryDownload(RouterLinkWaits waits = {});

    // 1 when the router accepted block mode with the given code, else 0.
    int PollMemoryMode(uint8_t code, CScInterface* link);
    // 1 when the router confirmed the whole image. 0 either failed (reported, ".#67" sent, port closed) or
    // refused (nothing reported, port still open): the caller tells them apart by the link's port.
    int Download(CScInterface* link, const uint8_t* image, uint32_t length);
    void SendCancel(CScInterface* link);

    static uint8_t BlockChecksum(const uint8_t* bytes, uint16_t length);
    static uint32_t ImageHash(const uint8_t* bytes, uint32_t length);

    const std::string& GetCompletionText() const { return m_completionText; }

private:
    int Fail(CScInterface& link, const std::string& text, int icon);

    std::string m_completionText;
    std::string m_failureText;
    std::string m_abortText;
    RouterLinkWaits m_waits;
};

} // namespace links
