/*
 * Pushes an image into a router card's memory in blocks of at most 500 bytes and then proves it,
 * all through a controller link that the caller has already opened. Download first repeats a
 * ".#56" handshake until the router acknowledges it. It then drives a five-state loop for each
 * block: a size request, the raw bytes, and a write command naming the offset and the 8-bit
 * checksum. It ends by comparing the router's length-and-hash report with the hash computed here.
 * PollMemoryMode is a separate probe of whether the router takes block mode with a given code.
 * Every reported failure goes through Fail, which shows the text, sends ".#67" and closes the
 * port.
 */
#include "link/download/RouterMemoryDownload.h"

#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace fw;

namespace links {

// Zero or negative delays return at once.
void DownloadSleep(int ms)
{
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

// A time-out or any read shorter than three characters counts as no reply; the shortest
// acknowledgement, ".A\r", is exactly three.
bool IsReply(int length)
{
    return length >= 3;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

CRouterMemoryDownload::CRouterMemoryDownload(RouterLinkWaits waits)
    : m_completionText("Download Completed"), m_failureText("Download Failed"), m_abortText("Download Aborted"),
      m_waits(std::move(waits))
{
}

// Two's complement of the byte sum, so bytes plus checksum total zero modulo 256. For example,
// 0x10 and 0x20 sum to 0x30 and give 0xD0, and a zero sum gives 0x100, which the cast wraps to 0.
uint8_t CRouterMemoryDownload::BlockChecksum(const uint8_t* bytes, uint16_t length)
{
    uint8_t sum = 0;
    for (uint16_t i = 0; i < length; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(0x100 - sum);
}

// Starts at 5381, and for each byte multiplies by 33 and adds the byte, wrapping modulo 2^32; the
// router's verification reply must carry this same value.
uint32_t CRouterMemoryDownload::ImageHash(const uint8_t* bytes, uint32_t length)
{
    uint32_t h = 5381;
    for (uint32_t i = 0; i < length; ++i)
        h = h * 33u + bytes[i];
    return h;
}

void CRouterMemoryDownload::SendCancel(CScInterface* link)
{
    if (link) link->SendString(".*X\r");
}

// Only silence earns a second try: a poll reply other than ".A\r" ends with 0 without sending the
// code. On ".A\r" the code goes out as two hex digits (code 5 gives ".*C,05\r"), and only a second
// ".A\r" yields 1. Input is flushed before each poll and at the end, so stale replies do not reach
// the next exchange.
int CRouterMemoryDownload::PollMemoryMode(uint8_t code, CScInterface* link)
{
    if (!link) return 0;
    int result = 0;
    std::string reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        link->FlushInput();
        link->SendString(".*A\r");
        if (!IsReply(link->ReadReply(reply, m_waits.pollReply))) {
            m_waits.Pump();
            continue;
        }
        if (reply == ".A\r") {
            char command[16];
            std::snprintf(command, sizeof command, ".*C,%02x\r", code);
            link->SendString(command);
            result = IsReply(link->ReadReply(reply, m_waits.pollReply)) && reply == ".A\r" ? 1 : 0;
        }
        break;
    }
    link->FlushInput();
    return result;
}

// Always returns 0, so callers return its result directly; closing the port here is what lets
// callers tell a reported failure from a silent refusal.
int CRouterMemoryDownload::Fail(CScInterface& link, const std::string& text, int icon)
{
    fw::MessageBox(text, fw::Buttons::Ok, static_cast<fw::Icon>(icon));
    link.SendString(".#67\r");
    link.ClosePort();
    return 0;
}

int CRouterMemoryDownload::Download(CScInterface* link, const uint8_t* image, uint32_t length)
{
    // An empty image succeeds without touching the port; a null link or image fails with no
    // report.
    if (length == 0) return 1;
    if (!link || !image) return 0;

    const uint32_t hash = ImageHash(image, length);
    std::unique_ptr<IScProgress> progress = CreateScProgress();
    progress->Show();
    progress->SetProgressPos(0);

    std::string reply;
    for (;;) {
        link->SendString(".#56\r");
        if (IsReply(link->ReadReply(reply, m_waits.pollReply)) && reply == ".A\r") break;
        if (fw::MessageBox("Router did not respond, Retry ?", fw::Buttons::RetryCancel, fw::Icon::Question) !=
            fw::Answer::Retry) {
            progress.reset();
            return Fail(*link, m_failureText, static_cast<int>(fw::Icon::Error));
        }
    }

    progress->SetCaptionText("Downloading Configuration to Router (%2.2dK)", static_cast<int>(length / 1024));
    progress->SetFooterString("Please Wait.. ( Hold Esc to Quit )");
    progress->EnableAbort(true);

    uint32_t remaining = length;
    uint32_t offset = 0;
    uint32_t blockLength = std::min<uint32_t>(length, kBlockSize);
    uint8_t block[1024];
    uint8_t checksum = 0;
    // States: 1 request a block, 2 await acceptance, 3 send the bytes, 4 await the data
    // acknowledgement, 5 await the write confirmation; each pass of the loop handles one state.
    int state = 1;
    int refusals = 0;
    // Time-outs in a row while a block is outstanding. Only silence counts: a router that answers, even if only
    // to say it is still busy writing, is alive and is waited for as long as it takes.
    int stalls = 0;
    bool aborted = false;
    bool stalled = false;

    while (remaining != 0) {
        progress->SetDetailString("");
        // Widened to 64 bits so the product cannot overflow: a 1200-byte image shows 0, 41 and 83
        // percent before its three blocks.
        progress->SetProgressPos(static_cast<int>(static_cast<uint64_t>(length - remaining) * 100 / length));
        // More than kRefusalLimit ".ER" replies in a row return 0 with nothing reported and the
        // port left open.
        if (refusals > kRefusalLimit) return 0;
        m_waits.Pump();
        if (progress->IsAborted()) {
            aborted = true;
            break;
        }
        if (stalls > m_waits.stallLimit) {
            stalled = true;
            break;
        }
        switch (state) {
        case 1: {
            char command[16];
            std::snprintf(command, sizeof command, ".*R%04x\r", static_cast<unsigned>(blockLength));
            link->SendString(command);
            state = 2;
            break;
        }
        // Silence still moves on to sending the bytes, and ".ER" asks again for the same block.
        // Any other reply leaves the state unchanged, so the next pass reads again.
        case 2:
            if (!IsReply(link->ReadReply(reply, m_waits.blockReply)))
                state = 3;
            else if (StartsWith(reply, ".AR")) {
                refusals = 0;
                state = 3;
            } else if (StartsWith(reply, ".ER")) {
                ++refusals;
                state = 1;
            }
            break;
        case 3:
            std::memcpy(block, image + offset, blockLength);
            checksum = BlockChecksum(block, static_cast<uint16_t>(blockLength));
            if (!link->SendBytes(block, static_cast<int>(blockLength))) {
                // A block the port could not send is never acknowledged: the download ends here, saying why.
                const std::string why = link->GetErrorText();
                progress.reset();
                return Fail(*link, why.empty() ? m_failureText : m_failureText + "\n" + why,
                            static_cast<int>(fw::Icon::Error));
            }
            state = 4;
            break;
        // ".AD" commits the block by its offset in five hex digits and its checksum. ".AR" and
        // ".*Y" keep waiting, and any other reply restarts the block from its request.
        case 4:
            if (!IsReply(link->ReadReply(reply, m_waits.blockReply))) {
                SendCancel(link);
                ++stalls;
                break;
            }
            stalls = 0;
            if (StartsWith(reply, ".AD")) {
                char command[24];
                std::snprintf(command, sizeof command, ".*W%05lx,%02x\r", static_cast<unsigned long>(offset), checksum);
                link->SendString(command);
                state = 5;
            } else if (!StartsWith(reply, ".AR") && !StartsWith(reply, ".*Y"))
                state = 1;
            break;
        // Only ".AW" advances the offset and sizes the next block to what remains, so the last
        // block of 1200 bytes is 200. ".*Y" keeps waiting, and anything else re-sends the same
        // block.
        case 5:
            if (!IsReply(link->ReadReply(reply, m_waits.blockReply))) {
                SendCancel(link);
                ++stalls;
                break;
            }
            stalls = 0;
            if (StartsWith(reply, ".AW")) {
                remaining -= blockLength;
                offset += blockLength;
                blockLength = std::min<uint32_t>(remaining, kBlockSize);
                state = 1;
            } else if (!StartsWith(reply, ".*Y"))
                state = 1;
            break;
        }
    }
    if (refusals > kRefusalLimit) return 0;
    progress->SetDetailString("");
    progress->SetProgressPos(100);
    progress->SetFooterString("Please Wait.. Closing connection");

    if (aborted) {
        progress.reset();
        return Fail(*link, m_abortText, static_cast<int>(fw::Icon::Warning));
    }
    if (stalled) {
        // A router that never answers an outstanding block would otherwise keep us waiting for ever.
        progress.reset();
        return Fail(*link, m_failureText, static_cast<int>(fw::Icon::Error));
    }

    DownloadSleep(m_waits.verifyDelay);
    char expected[32];
    // The length and the hash taken before the transfer, in lower-case hex, which must match the
    // reply character for character.
    std::snprintf(expected, sizeof expected, ".*Z,%05x,%08x\r", static_cast<unsigned>(length), hash);
    // Retried only while the reply is missing or does not start with ".*Z"; a ".*Z" reply with
    // other values stops at once as a checksum failure.
    for (int attempt = 0; attempt < 4; ++attempt) {
        char command[16];
        std::snprintf(command, sizeof command, ".*Z%05lx\r", static_cast<unsigned long>(length));
        link->SendString(command);
        if (IsReply(link->ReadReply(reply, m_waits.blockReply)) && StartsWith(reply, ".*Z")) {
            if (reply == expected) return 1;
            break;
        }
    }
    progress.reset();
    return Fail(*link, "Checksum verification failed, please try again", static_cast<int>(fw::Icon::Error));
}

} // namespace links
