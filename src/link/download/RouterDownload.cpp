/*
 * Downloads a compiled configuration image to a router card, and can compare it with the copy
 * saved after the last download to make on-line changes instead of a warm start. Run connects and
 * polls with ".#01", builds and size-checks the image, weighs the differences, opens the transfer
 * with ".#56", checks the protocol version and extended addressing, then sends the image by memory
 * blocks or, when they are refused, by 8-byte records. It finishes with ".#12" for a warm start or
 * with change notices, offers the salvo, and may save the new copy. End closes the port on the
 * early exits, sending ".#67" first when told to.
 */
#include "link/download/RouterDownload.h"

#include "compile/image/ControllerImage.h"
#include "epanels/EPanelTosk.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/download/RouterMemoryDownload.h"
#include "link/options/CommsProfile.h"
#include "model/DaventorDoc.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace links {

namespace {

constexpr int kDeviceAddresses = 64;
// Every header word ReadImageLayout reads lies inside these 178 bytes: the last device word sits
// at 50 + 2*63 = 176 and uses bytes 176 and 177.
constexpr uint32_t kHeaderSize = 178;
constexpr int kNameEntry = 17;
constexpr int kMnemonicEntry = 10;

int CommsInt(const char* key)
{
    return fw::Profile::Default().GetInt(links::comms::kSection, key, 0);
}

// Little-endian: bytes 0x34 then 0x12 give 0x1234. The caller must keep at + 1 inside the image.
uint16_t Word(const uint8_t* image, uint32_t at)
{
    return static_cast<uint16_t>(image[at] | (image[at + 1] << 8));
}

// The first offset at or after `floor` whose low 16 bits are `stored`.
uint32_t Unwrap(uint16_t stored, uint32_t floor)
{
    // The header keeps only the low 16 bits of an offset, so the offset is rebuilt on the
    // assumption that it lies above the previous one. Floor 0x1ABCD with stored 0x0100 gives
    // 0x10100, which is below the floor, so 0x20100 is returned; stored 0xC000 gives 0x1C000,
    // which is kept.
    uint32_t value = (floor & ~0xFFFFu) | stored;
    if (value < floor) value += 0x10000;
    return value;
}

std::string BinFolder(const char* def)
{
    return fw::Profile::Default().GetString("File Paths", "Save BIN File", def);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name. A separator is added only when the folder lacks one, so
    // "C:" and "x.bin" give "C:/x.bin".
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

bool ReadAck(CScInterface& link, int polls)
{
    return ReadAcknowledge(link, polls);
}

} // namespace

ImageLayout ReadImageLayout(const uint8_t* image, uint32_t length)
{
    ImageLayout layout;
    // A buffer shorter than the header returns the layout as it was constructed.
    if (length < kHeaderSize) return layout;
    uint32_t floor = kHeaderSize;
    // The name table is unwrapped first, then the mnemonic table when its word is nonzero. Each
    // result becomes the floor of the next, so the chain depends on the tables being laid out in
    // this order.
    layout.nameTable = Unwrap(Word(image, 6), floor);
    floor = layout.nameTable;
    if (const uint16_t m = Word(image, 24); m != 0) {
        layout.mnemonicTable = Unwrap(m, floor);
        floor = layout.mnemonicTable;
    }
    // Device blocks are written in address order after the tables, the crosspoint table last.
    for (int j = 0; j < kDeviceAddresses; ++j) {
        const uint16_t p = Word(image, 50 + 2 * static_cast<uint32_t>(j));
        if (p == 0) continue;
        layout.devices[j] = Unwrap(p, floor);
        floor = layout.devices[j];
    }
    // The crosspoint table is unwrapped against the last device block found, so it lies at or
    // after every device block.
    layout.crosspointTable = Unwrap(Word(image, 4), floor);
    return layout;
}

ImageDifferences FindImageDifferences(const std::vector<uint8_t>& oldImage, const uint8_t* image, uint32_t length,
                                      int nameTableSize)
{
    ImageDifferences d;
    // A negative table size counts as 0 entries.
    const size_t n = static_cast<size_t>(std::max(nameTableSize, 0));
    d.devices.assign(kDeviceAddresses, false);
    d.destinations.assign(n, false);
    d.sources.assign(n, false);
    d.destinationMnemonics.assign(n, false);
    d.sourceMnemonics.assign(n, false);
    // A short image, a short copy, or any change in the 178 header bytes (which hold all the table
    // offsets) is major at once, with no per-item counts.
    if (length < kHeaderSize || oldImage.size() < kHeaderSize ||
        !std::equal(image, image + kHeaderSize, oldImage.begin())) {
        d.major = true;
        return d;
    }
    // Equal ranges in both images; bytes the old copy lacks are changes, bytes past the new buffer are not ours
    // to read, so a table reaching that far is a major difference.
    bool outside = false;
    // The sum is done in 64 bits so that at + count cannot wrap. A range the old copy does not
    // fully hold counts as changed; a range past the new buffer sets `outside`.
    auto same = [&](uint32_t at, uint32_t count) {
        if (static_cast<uint64_t>(at) + count > kImageBufferSize) {
            outside = true;
            return false;
        }
        if (static_cast<uint64_t>(at) + count > oldImage.size()) return false;
        return std::equal(image + at, image + at + count, oldImage.begin() + at);
    };
    const ImageLayout layout = ReadImageLayout(image, length);
    for (int j = 0; j < kDeviceAddresses; ++j) {
        const uint32_t p = layout.devices[j];
        if (p == 0) continue;
        // A device block runs to the nearest higher device block, or to the crosspoint table, and
        // is compared through that end byte inclusive. For blocks at 0x300 and 0x380 with the
        // table at 0x500, the first block compares 0x81 bytes.
        uint32_t end = layout.crosspointTable;
        for (uint32_t q : layout.devices)
            if (q > p && q < end) end = q;
        if (end < p) end = p;
        if (!same(p, end - p + 1)) {
            d.devices[static_cast<size_t>(j)] = true;
            ++d.deviceCount;
        }
    }
    // Compares n consecutive entries of `size` bytes each, flags every one that differs, and
    // returns the offset just past the last entry.
    auto entries = [&](uint32_t at, uint32_t size, std::vector<bool>& flags, int& count) {
        for (size_t i = 0; i < n; ++i, at += size)
            if (!same(at, size)) {
                flags[i] = true;
                ++count;
            }
        return at;
    };
    // Skips 73 bytes of the name table. With n = 3 and the table at 0x1000, destinations start at
    // 0x1049, 0x105A and 0x106B. Sources begin one byte past their end, at 0x107D.
    uint32_t at = layout.nameTable + 8 * 9 + 1;
    at = entries(at, kNameEntry, d.destinations, d.destinationCount);
    entries(at + 1, kNameEntry, d.sources, d.sourceCount);
    if (layout.mnemonicTable != 0) {
        // Mnemonic entries are laid out the same way, with an 81-byte lead and 10-byte entries.
        // They are compared only when the image has a mnemonic table.
        at = layout.mnemonicTable + 8 * 10 + 1;
        at = entries(at, kMnemonicEntry, d.destinationMnemonics, d.destinationMnemonicCount);
        entries(at + 1, kMnemonicEntry, d.sourceMnemonics, d.sourceMnemonicCount);
    }
    // A comparison that would reach past the image buffer turns the whole result major, whatever
    // the counts say.
    if (outside) d.major = true;
    return d;
}

int FindMasterRoutingDevice(PortNotify owner)
{
    // 0 means the type is unknown. The box then shows the link's status text, and the port is
    // closed on every path.
    CScInterface link(owner);
    int type = 0;
    if (link.ConnectFromProfile(true)) type = link.PollRouterType();
    if (type == 0)
        fw::MessageBox("\nMaster Routing Device could not be determined:\n" + link.GetErrorText(), fw::Buttons::Ok);
    link.ClosePort();
    return type;
}

std::string BinCopyName(const std::string& title)
{
    // Only the last dot is replaced: "a.b.klw" gives "a.b.bin", and a title with no dot gains
    // ".bin".
    const size_t dot = title.rfind('.');
    return (dot == std::string::npos ? title : title.substr(0, dot)) + ".bin";
}

namespace {

std::optional<std::string> AskBinFolder(const std::string& name)
{
    fw::FileRequest request;
    request.save = true;
    request.initialName = name;
    request.initialFolder = fw::StartFolder(BinFolder(""));
    request.defaultExtension = "bin";
    request.filter = "Binary Files (*.bin)||";
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return std::nullopt;
    const size_t slash = chosen->find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : chosen->substr(0, slash);
    // The folder is stored so that SaveBinCopy stops asking. A chosen path with no separator
    // stores an empty folder, so the next save asks again.
    fw::Profile::Default().WriteString("File Paths", "Save BIN File", folder);
    return folder;
}

bool WriteCopy(const std::string& path, const uint8_t* image, int length)
{
    // Beside the target first, so a failed write never destroys the previous copy.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(image), length);
        // A failed flush removes the partial temporary file. The rename then puts the finished
        // file in place of the target.
        if (!out.flush()) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

// Asks for a folder only when the profile has none. After a failed write it offers a single retry
// in a newly chosen folder. False when the user cancels or the second write fails too.
bool SaveBinCopy(const std::string& title, const uint8_t* image, int length)
{
    const std::string name = BinCopyName(title);
    std::string folder = BinFolder("");
    if (folder.empty()) {
        auto chosen = AskBinFolder(name);
        if (!chosen) return false;
        folder = *chosen;
    }
    std::string path = JoinPath(folder, name);
    if (WriteCopy(path, image, length)) return true;
    if (fw::MessageBox("Failed to open binary download file\n" + path +
                           "\nDo you wish to change the path? (Or uncheck 'Send Differences' in Options > "
                           "Communications).",
                       fw::Buttons::YesNo) != fw::Answer::Yes)
        return false;
    auto chosen = AskBinFolder(name);
    if (!chosen) return false;
    path = JoinPath(*chosen, name);
    if (WriteCopy(path, image, length)) return true;
    fw::MessageBox("Failed to open binary download file\n" + path);
    return false;
}

CRouterDownload::CRouterDownload(RouterDownloadJob job, RouterLinkWaits waits, PortNotify owner)
    : m_job(std::move(job)), m_waits(std::move(waits)), m_owner(std::move(owner))
{
}

void CRouterDownload::End(CScInterface& link, bool cancelDownload)
{
    if (cancelDownload) link.SendString(".#67\r");
    link.ClosePort();
}

// False only when the user stops; End has already closed the port. Small differences clear
// m_warmStart for on-line changes. Four changes or fewer go ahead without asking, for example 2
// sources and 1 mnemonic. More than four ask: Yes means on-line, No means warm start, Cancel ends
// the download.
bool CRouterDownload::Differences(CScInterface& link)
{
    link.GetProgress().SetCaptionString("Calculating Differences");
    m_diff = FindImageDifferences(m_old, m_image.data(), m_length, m_job.nameTableSize);
    if (!m_diff.major) {
        m_warmStart = false;
        if (m_diff.Total() > 4) {
            std::string text;
            char line[64];
            auto add = [&](int count, const char* form) {
                if (count == 0) return;
                std::snprintf(line, sizeof line, form, count);
                text += line;
            };
            add(m_diff.deviceCount, "%d Panels Changed\n");
            add(m_diff.sourceCount, "%d Sources Changed\n");
            add(m_diff.destinationCount, "%d Destinations Changed\n");
            add(m_diff.sourceMnemonicCount, "%d Source Mnemonics Changed\n");
            add(m_diff.destinationMnemonicCount, "%d Destination Mnemonics Changed\n");
            text += "\nMake on-line changes (Yes)\nor reset routing system (No)\nor cancel download (Cancel)";
            const fw::Answer answer = fw::MessageBox(text, fw::Buttons::YesNoCancel, fw::Icon::Question);
            if (answer == fw::Answer::Cancel) {
                End(link, true);
                return false;
            }
            if (answer == fw::Answer::No) m_warmStart = true;
        }
        return true;
    }
    // Major differences always mean a warm start; the only choice left is whether to go on.
    m_warmStart = true;
    if (fw::MessageBox("Major differences found in configuration\nwhich require the routing system to be warm "
                       "started\nDo you wish to continue?",
                       fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) {
        End(link, false);
        return false;
    }
    return true;
}

int CRouterDownload::LegacyRecords(CScInterface& link)
{
    IScProgress& progress = link.GetProgress();
    progress.SetCaptionText("Downloading Configuration to Router (%2.2dK)", static_cast<int>(m_length / 1024));
    progress.SetFooterString("Please Wait.. ( Press Esc to Quit )");
    progress.SetProgressPos(0);
    // The shortest acceptable echo: ".A", 4 hex digits of offset, eight ",xx" fields and "\r" make
    // 2 + 4 + 24 + 1 = 31 characters, or 32 with 5 offset digits.
    const size_t minimum = m_extended ? 32 : 31;
    std::string reply;
    // Drains up to 1000 pending replies so that an old line is not taken as a record's echo.
    for (int i = 0; i < 1000 && link.ReadReply(reply, m_waits.drainLegacy) > 0; ++i) {
    }
    progress.EnableAbort(true);
    int shown = -1;
    int result = 1;
    for (uint32_t offset = 0; offset < m_length && result == 1; offset += 8) {
        // Computed in 64 bits: offset 0x8000 of 0x10000 shows 50. The window is touched only when
        // the percent changes.
        const int percent = static_cast<int>(static_cast<uint64_t>(offset) * 100 / m_length);
        if (percent != shown) {
            shown = percent;
            progress.SetDetailText("%d%%", percent);
            progress.SetProgressPos(percent);
        }
        const uint8_t* record = m_image.data() + offset;
        if (m_useDifferences && !m_warmStart) {
            // The copy only tells what the crosspoint table lost; every record is still sent, since the router
            // may no longer hold what the copy says it does.
            for (uint32_t i = 0; i < 8; ++i) {
                const uint32_t at = offset + i;
                if (at >= m_old.size() || m_old[at] != record[i]) {
                    // Scanning stops at the first byte that differs from the copy. Only a
                    // difference at or past the crosspoint table switches to a warm start.
                    if (at >= m_crosspointStart) m_warmStart = true;
                    break;
                }
            }
        }
        char line[64];
        // For offset 0x1A8 the line starts ".!01a8" (or ".!001a8" when extended), then has eight
        // ",xx" bytes and "\r", at most 32 characters. Bytes past m_length come from the rest of
        // the buffer.
        int used =
            std::snprintf(line, sizeof line, m_extended ? ".!%05lx" : ".!%04lx", static_cast<unsigned long>(offset));
        for (int i = 0; i < 8; ++i)
            used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), ",%02x", record[i]);
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "\r");
        std::string echo = line;
        // The expected echo is the same line with '!' replaced by 'A'.
        echo[1] = 'A';
        bool done = false;
        // Each record is sent at most 4 times. Only an exact echo counts, and the detail line
        // shows the attempt number from the second try.
        for (int attempt = 1; attempt <= 4 && !done; ++attempt) {
            if (attempt > 1) progress.SetDetailText("Comms. retries = %d", attempt);
            link.SendString(line);
            done = link.ReadReply(reply, m_waits.ack) >= static_cast<int>(minimum) && reply == echo;
        }
        m_waits.Pump();
        // Checked after every record: an abort gives -1, an unechoed record gives 0, and either
        // one stops the loop. 1 means every record went through.
        if (progress.IsAborted())
            result = -1;
        else if (!done)
            result = 0;
    }
    // Switched off so that Escape after the transfer is not read as an abort.
    progress.EnableAbort(false);
    return result;
}

void CRouterDownload::Notices(CScInterface& link)
{
    link.FlushInput();
    char line[32];
    // A notice that is not acknowledged sends ".#12" and stops all later notices, including the
    // closing ".#67".
    auto notice = [&](const char* form, int value, int polls) {
        std::snprintf(line, sizeof line, form, value);
        link.SendString(line);
        if (ReadAck(link, polls)) return true;
        link.SendString(".#12\r");
        return false;
    };
    for (int j = 0; j < kDeviceAddresses; ++j)
        if (m_diff.devices[static_cast<size_t>(j)] && !notice(".#44,%02x\r", j, m_waits.notice)) return;
    for (size_t i = 0; i < static_cast<size_t>(std::max(m_job.nameTableSize, 0)); ++i) {
        // Entries are numbered from 1, so index 4 is sent as ".#40,005". Devices go in hex, for
        // example address 10 as ".#44,0a".
        const int entry = static_cast<int>(i) + 1;
        if (m_diff.sources[i] && !notice(".#40,%03d\r", entry, m_waits.notice)) return;
        if (m_diff.destinations[i] && !notice(".#41,%03d\r", entry, m_waits.notice)) return;
        if (m_diff.sourceMnemonics[i] && !notice(".#42,%03d\r", entry, m_waits.noticeShort)) return;
        if (m_diff.destinationMnemonics[i] && !notice(".#43,%03d\r", entry, m_waits.notice)) return;
    }
    link.SendString(".#67\r");
    if (!ReadAck(link, m_waits.notice)) link.SendString(".#12\r");
}

void CRouterDownload::Run()
{
    const int extendedSetting = CommsInt(links::comms::kExtendedAddress);
    // Only 1 turns extended addressing on, and only 0 brings the 64K question, so any other value
    // does neither.
    m_extended = extendedSetting == 1;
    // The buffer is zero-filled at full size because records and comparisons may read past the
    // built length.
    m_image.assign(kImageBufferSize, 0);

    m_useDifferences = false;
    // The copy is looked for in the profile folder, or "C:" when none is set. No leaves
    // m_useDifferences false; Cancel returns before connecting.
    if (CommsInt(links::comms::kSendDifferences) == 1) {
        std::ifstream in(JoinPath(BinFolder("C:"), BinCopyName(m_job.document.title)), std::ios::binary);
        if (in) {
            const fw::Answer answer = fw::MessageBox("Download To Router\n\nSend Differences only?",
                                                     fw::Buttons::YesNoCancel, fw::Icon::Question);
            if (answer == fw::Answer::Cancel) return;
            if (answer == fw::Answer::Yes) {
                // Bounded: a copy is never larger than an image buffer.
                m_old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                if (m_old.size() > static_cast<size_t>(kImageBufferSize)) m_old.resize(kImageBufferSize);
                m_useDifferences = true;
            }
        }
    }

    CScInterface link(m_owner, m_job.document);
    DownloadSleep(m_waits.settle);
    if (!link.ConnectFromProfile(true)) {
        link.ClosePort();
        return;
    }
    DownloadSleep(m_waits.settle);
    std::string reply;
    // Discards up to 1000 lines sent around the connect, pausing 1 ms between reads.
    for (int i = 0; i < 1000 && link.ReadReply(reply, m_waits.drain) > 0; ++i)
        DownloadSleep(1);
    DownloadSleep(m_waits.settle);

    bool polled = false;
    // Up to 3 polls, each after a flush, so that a stale line is not taken as the acknowledgement.
    for (int attempt = 0; attempt < 3 && !polled; ++attempt) {
        link.FlushInput();
        link.SendString(".#01\r");
        polled = ReadAck(link, m_waits.ack);
    }
    if (!polled) {
        fw::MessageBox("Router did not respond");
        End(link, false);
        return;
    }

    IScProgress& progress = link.GetProgress();
    progress.Show();
    progress.SetCaptionString("Assembling configuration in progress");
    progress.SetProgressPos(0);
    // The build returns the image length, -1 when there are too many devices, or 0 or less on
    // failure; no build function counts as 0.
    const int built = m_job.build ? m_job.build(m_image) : 0;
    // The branches exclude each other: a generation-4 image of 70000 bytes accepted at the 15K
    // question is never asked the 64K question.
    if (m_job.generation < 5.0f && built > 15360) {
        if (fw::MessageBox("Setup file larger than 15K bytes\nDownload anyway ?", fw::Buttons::YesNo,
                           fw::Icon::Question) != fw::Answer::Yes)
            return End(link, false);
    } else if (built == -1) {
        fw::MessageBox("This configuration has too many Hemlin devices defined\n. It will overrun the 128K NVRAM "
                       "limit.\nPlease remove one or more devices and try again.",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return End(link, false);
    } else if (built <= 0) {
        return End(link, false); // the compile has already said what failed
    } else if (built > 65536 && extendedSetting == 0) {
        if (fw::MessageBox("Setup file is larger than 64K bytes\nDownload anyway ?", fw::Buttons::YesNo,
                           fw::Icon::Question) != fw::Answer::Yes)
            return End(link, false);
    }
    // Also ends a build longer than the image buffer, which none of the questions above catches.
    if (built <= 0 || built > kImageBufferSize) return End(link, false); // a 15K answer never sends nothing
    m_length = static_cast<uint32_t>(built);
    // LegacyRecords compares against this offset to decide when a changed record forces a warm
    // start.
    m_crosspointStart = ReadImageLayout(m_image.data(), m_length).crosspointTable;

    // Warm start is the default; only Differences can clear it.
    m_warmStart = true;
    if (m_useDifferences && m_job.generation >= 4.0f && CommsInt(links::comms::kAllowOnlineChanges) == 1) {
        if (!Differences(link)) return;
    }

    link.FlushInput();
    // Asks again for as long as the user says Yes; No ends the download with ".#67".
    for (;;) {
        link.SendString(".#56\r");
        if (ReadAck(link, m_waits.ack)) break;
        if (fw::MessageBox("Router did not respond.\nRetry?", fw::Buttons::YesNo, fw::Icon::Question) !=
            fw::Answer::Yes)
            return End(link, true);
        link.FlushInput();
    }

    if (!m_warmStart) {
        link.SendString(".#00\r");
        const int got = link.ReadReply(reply, m_waits.ack);
        // A reply shorter than 9 characters counts as old. Otherwise a reply such as ".A105..."
        // parses to 105, which is below 106, so it is old too. A longer reply that does not start
        // with ".A" passes.
        bool old = got < 9;
        if (!old && reply.rfind(".A", 0) == 0) old = std::atoi(reply.c_str() + 2) < 106;
        if (old) {
            m_warmStart = true;
            if (fw::MessageBox("Router Device is NOT using Helmor Protocol V1.06 or later\nRouting system will be "
                               "warm started\nDo you wish to continue?",
                               fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
                return End(link, true);
        }
    }

    if (m_extended) {
        link.SendString(".#2\r");
        // When the router refuses, the download goes on with 4-digit record offsets.
        if (!ReadAck(link, m_waits.ack)) {
            if (fw::MessageBox("Could not use extended addressing mode\nConfigurations of 64K or larger will not "
                               "work\nDo you wish to continue?",
                               fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
                return End(link, true);
            m_extended = false;
        }
    }

    CRouterMemoryDownload blocks(m_waits);
    bool sent = false;
    bool legacy = true;
    // A block download that fails with the port gone has already been reported. One that fails
    // with the port still open falls back to records, and the progress window is shown again.
    if (blocks.PollMemoryMode(2, &link)) {
        progress.Hide();
        if (blocks.Download(&link, m_image.data(), m_length)) {
            sent = true;
            legacy = false;
        } else if (!link.GetPort()) {
            return; // failed and reported
        } else {
            progress.Show(); // refused: the whole image again by records
        }
    }
    if (!sent) {
        const int result = LegacyRecords(link);
        if (result != 1) {
            progress.Hide();
            fw::MessageBox(result < 0 ? "Router configuration aborted by user"
                                      : "Router configuration process did not finish");
            return End(link, true);
        }
    }

    // A warm start sends ".#12"; otherwise each changed item gets its notice.
    if (m_warmStart)
        link.SendString(".#12\r");
    else
        Notices(link);
    if (legacy) progress.Hide();
    fw::MessageBox("Router configuration finished", fw::Buttons::Ok, fw::Icon::Information);
    // The salvo is offered while the port is still open, after the finished box.
    link.FireSalvoAfterDownload();
    link.ClosePort();
    // The copy is written after the port closes, from the built length, so the next download can
    // compare against exactly what was sent.
    if (CommsInt(links::comms::kSaveDownload) == 1) SaveBinCopy(m_job.document.title, m_image.data(), built);
}

void DownloadToRouter(CDaventorDoc& doc, RouterLinkWaits waits, PortNotify owner)
{
    CDaventorDoc::TransferGuard busy(doc);
    RouterDownloadJob job;
    job.document.title = doc.GetTitle();
    job.document.routerVersion = static_cast<int>(doc.GetRouterVersion());
    job.document.salvoToFire = doc.GetSalvoToFire();
    job.document.salvoCount = static_cast<int>(doc.Salvos().size());
    job.generation = doc.GetRouterVersion();
    job.nameTableSize = doc.GetNameTableSize();
    // The lambda captures doc by reference. That holds because Run finishes before this function
    // returns, with the guard held the whole time.
    job.build = [&doc](std::vector<uint8_t>& buffer) { return BuildImage(doc, buffer, EPanelToskWriters()); };
    CRouterDownload(std::move(job), std::move(waits), std::move(owner)).Run();
}

} // namespace links
