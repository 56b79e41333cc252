/*
 * Reads back, compares and exports router configuration images over the serial settings kept in
 * the communications profile. The compare compiles the document's image, asks the router for it
 * eight bytes at a time, and checks each reply against the exact text the router should echo,
 * stopping at the first difference. The header reader fetches record 0 to find a 16-bit address
 * and then reads the zero-terminated text stored there. The programmer download turns the image
 * into Intel HEX and writes it one record at a time. The document overloads run the job-based
 * versions inside the document's transfer guard.
 */
#include "link/download/RouterMemoryRead.h"

#include "compile/image/ControllerImage.h"
#include "epanels/EPanelTosk.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "link/options/CommsProfile.h"
#include "link/ports/SerialPort.h"
#include "model/DaventorDoc.h"

#include <cstdio>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace links {

namespace {

int CommsInt(const char* key, int def)
{
    return fw::Profile::Default().GetInt(links::comms::kSection, key, def);
}

constexpr const char* kExtendedQuestion =
    "Could not use extended addressing mode\nConfigurations of 64K or larger will not work\nDo you wish to continue?";
constexpr const char* kTooManyDevices = "This configuration has too many devices defined. It will overrun the 128K "
                                        "NVRAM limit.\nPlease remove a device and try again.";

// Lower-case hex, four digits or five when extended: 0x1A8 gives ".?01a8\r" or ".?001a8\r".
std::string ReadCommand(uint32_t address, bool extended)
{
    char text[16];
    std::snprintf(text, sizeof text, extended ? ".?%05lx\r" : ".?%04lx\r", static_cast<unsigned long>(address));
    return text;
}

// The 8 bytes of a memory read reply for the address, or false when it is not one.
bool ParseReadReply(const std::string& reply, uint32_t address, bool extended, uint8_t bytes[8])
{
    // All nine fields must convert and the echoed address must equal the one asked for, so a reply
    // for another address is refused.
    unsigned values[9];
    const int matched = std::sscanf(
        reply.c_str(),
        extended ? ".A%05x,%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x" : ".A%04x,%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x",
        &values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8]);
    if (matched != 9 || values[0] != address) return false;
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(values[i + 1]);
    return true;
}

} // namespace

bool OpenProfileSerialPort(CSerialPort& port)
{
    // The stored port index is one below the number given to OpenPort. Out-of-range baud and
    // parity indexes fall back to entries 7 and 0. A data-bits setting of 1 means 8 bits and
    // anything else 7; a stop-bits setting of 0 means 1 bit and anything else 2.
    const int portIndex = CommsInt(links::comms::kPort, links::comms::kDefaultPort);
    int rateIndex = CommsInt(links::comms::kBaudRate, links::comms::kDefaultBaudIndexForPorts);
    if (rateIndex < 0 || rateIndex >= static_cast<int>(BaudRateTable.size())) rateIndex = 7;
    int parityIndex = CommsInt(links::comms::kParity, links::comms::kDefaultParity);
    if (parityIndex < 0 || parityIndex >= static_cast<int>(ParityLetters.size())) parityIndex = 0;
    const int dataBits = CommsInt(links::comms::kDataBits, links::comms::kDefaultDataBits) == 1 ? 8 : 7;
    const int stopBits = CommsInt(links::comms::kStopBits, links::comms::kDefaultStopBits) == 0 ? 1 : 2;
    if (!port.OpenPort(portIndex + 1, BaudRateTable[static_cast<size_t>(rateIndex)],
                       ParityLetters[static_cast<size_t>(parityIndex)], dataBits, stopBits, 0, 1, 512))
        return false;
    return port.StartMonitoring();
}

void CompareRouterConfiguration(const RouterDownloadJob& job, RouterLinkWaits waits, PortNotify owner)
{
    bool extended = CommsInt(links::comms::kExtendedAddress, 0) == 1;
    // Eight spare zero bytes let the last record read image[address + 7] inside the buffer when
    // the length is not a multiple of 8; bytes past the compiled length compare as zero.
    std::vector<uint8_t> image(kImageBufferSize + 8, 0);
    CScInterface link(owner, job.document);
    if (!link.ConnectFromProfile(true)) {
        link.ClosePort();
        return;
    }
    std::string reply;
    bool polled = false;
    // Up to three polls; a router that never answers is reported, but the compare still goes on.
    for (int attempt = 0; attempt < 3 && !polled; ++attempt) {
        link.FlushInput();
        link.SendString(".#01\r");
        polled = link.ReadReply(reply, waits.ack) > 0 && reply.compare(0, 3, ".A\r") == 0;
    }
    if (!polled) fw::MessageBox("Router did not respond");

    auto progress = CreateScProgress();
    progress->Show();
    progress->SetCaptionString("Assembling configuration in progress");
    progress->SetProgressPos(0);
    const int length = job.build ? job.build(image) : 0;
    bool askExtended = extended;
    // The compile has already said what failed; a second message would only hide that.
    if (length == 0) return;
    // These checks form a chain: an old-generation image over 15360 bytes is only asked about, and
    // the negative-length and 64K checks run only when that first test fails.
    if (job.generation < 5.0f && length > 15360) {
        if (fw::MessageBox("Setup file larger than 15K bytes\nCompare anyway ?", fw::Buttons::YesNo,
                           fw::Icon::Question) != fw::Answer::Yes)
            return;
    } else if (length < 0) {
        fw::MessageBox(kTooManyDevices, fw::Buttons::Ok, fw::Icon::Warning);
        return;
    } else if (length > 65536 && !extended) {
        if (fw::MessageBox("Setup file is larger than 64K bytes\nCompare anyway ?", fw::Buttons::YesNo,
                           fw::Icon::Question) != fw::Answer::Yes)
            return;
        askExtended = false;
    }
    // Every path reaches this guard, so a negative length under an old generation, or one larger
    // than the buffer, ends here without a message.
    if (length <= 0 || length > kImageBufferSize) return;
    // ".#2\r" asks for extended addressing; without an acknowledgement the user may go on with
    // four-digit addresses, which stop short of 64K.
    if (askExtended) {
        link.SendString(".#2\r");
        if (!ReadAcknowledge(link, waits.ack)) {
            if (fw::MessageBox(kExtendedQuestion, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return;
            extended = false;
        }
    }
    progress->SetCaptionString("Comparison of configuration in progress");
    progress->SetFooterString("Please Wait.. ( Press Esc to Quit )");
    progress->EnableAbort(true);
    // Shortest full reply: ".A", four address digits, eight ",xx" fields and "\r" make 2+4+24+1 =
    // 31 characters, or 32 with a fifth digit.
    const size_t minimum = extended ? 32 : 31;

    enum
    {
        Matched,
        Unfinished,
        Aborted
    } outcome = Matched;
    for (uint32_t address = 0; address < static_cast<uint32_t>(length); address += 8) {
        progress->SetDetailString("");
        bool answered = false;
        // Five tries per record. A reply too short to hold eight bytes counts as no answer, and
        // five such replies end the compare as unfinished.
        for (int attempt = 1; attempt <= 5 && !answered; ++attempt) {
            if (attempt > 1) progress->SetDetailText("Comms. retries = %d", attempt);
            link.SendString(ReadCommand(address, extended));
            answered = link.ReadReply(reply, waits.ack) >= static_cast<int>(minimum);
        }
        if (!answered) {
            outcome = Unfinished;
            break;
        }
        // The router echoes the command with "A" in place of "?": anything else is a difference.
        std::string expected = ReadCommand(address, extended);
        expected.pop_back();
        expected[1] = 'A';
        for (uint32_t i = 0; i < 8; ++i) {
            char field[4];
            std::snprintf(field, sizeof field, ",%02x", image[address + i]);
            expected += field;
        }
        // The first difference ends the compare with its address, and no closing message follows.
        if (reply != expected + "\r") {
            progress.reset();
            char text[80];
            std::snprintf(text, sizeof text, "Router comparison failed!\nCompare failed at %04X\n", address);
            fw::MessageBox(text);
            return;
        }
        progress->SetProgressPos(
            static_cast<int>(static_cast<uint64_t>(address) * 100 / static_cast<uint32_t>(length)));
        waits.Pump();
        // Abort is checked only after a record has matched, so the record in progress always
        // finishes.
        if (progress->IsAborted()) {
            outcome = Aborted;
            break;
        }
    }
    progress.reset();
    if (outcome == Matched)
        fw::MessageBox("Router comparison finished\nRouter has same configuration as current setup", fw::Buttons::Ok,
                       fw::Icon::Information);
    else if (outcome == Unfinished)
        fw::MessageBox("Router comparison process did not finish");
}

void ReadConfigurationHeader(RouterLinkWaits waits)
{
    bool extended = CommsInt(links::comms::kExtendedAddress, 0) == 1;
    CSerialPort port{PortNotify{}};
    port.m_terminator = '\r';
    OpenProfileSerialPort(port); // unopened: the reads below simply go unanswered
    std::string reply;
    if (extended) {
        port.WriteString(".#2\r");
        // A negative headerRead falls back to 10 for this acknowledgement, and to 31 or 32 for
        // record reads.
        if (!(port.ReadReplyWithin(reply, waits.headerRead < 0 ? 10 : waits.headerRead) > 0 && reply == ".A\r")) {
            if (fw::MessageBox(kExtendedQuestion, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return;
            extended = false;
        }
    }
    const int minimum = extended ? 32 : 31;
    const int wait = waits.headerRead < 0 ? minimum : waits.headerRead;
    // One record: a few tries, since an unanswered record would otherwise be asked for without end.
    auto read = [&](uint32_t address, uint8_t bytes[8]) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const std::string command = ReadCommand(address, extended);
            port.WriteBytes(command.data(), static_cast<int>(command.size()));
            // Only a reply long enough, and parsing for this very address, counts; after four
            // misses the caller reports and stops.
            if (port.ReadReplyWithin(reply, wait) >= minimum && ParseReadReply(reply, address, extended, bytes))
                return true;
        }
        return false;
    };
    uint8_t first[8];
    if (!read(0, first)) {
        fw::MessageBox("Router header read did not finish");
        return;
    }
    // Bytes 2 and 3 of record 0 hold the text address low byte first: 0x34 then 0x12 give 0x1234.
    const uint32_t textAddress = static_cast<uint32_t>(first[2] | (first[3] << 8));
    char text[256] = {};
    bool finished = false;
    // Reads whole records until one holds a zero byte, up to 256 bytes; the last byte is forced to
    // zero so unterminated text still ends inside the buffer.
    for (uint32_t index = 0; index < 256 && !finished; index += 8) {
        uint8_t bytes[8];
        if (!read(textAddress + index, bytes)) {
            fw::MessageBox("Router header read did not finish");
            return;
        }
        for (uint32_t i = 0; i < 8; ++i) {
            text[index + i] = static_cast<char>(bytes[i]);
            if (bytes[i] == 0) finished = true;
        }
    }
    text[255] = 0;
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Information);
}

std::string FormatIntelHex(const uint8_t* image, uint32_t length)
{
    std::string out;
    char field[8];
    // Count, 16-bit address high byte first, type, data, then the two's complement of the sum of
    // all of these.
    auto record = [&](uint8_t count, uint16_t address, uint8_t type, const uint8_t* data) {
        uint8_t sum = static_cast<uint8_t>(count + (address >> 8) + (address & 0xFF) + type);
        std::snprintf(field, sizeof field, ":%02X", count);
        out += field;
        std::snprintf(field, sizeof field, "%04X%02X", address, type);
        out += field;
        for (uint8_t i = 0; i < count; ++i) {
            std::snprintf(field, sizeof field, "%02X", data[i]);
            out += field;
            sum = static_cast<uint8_t>(sum + data[i]);
        }
        std::snprintf(field, sizeof field, "%02X\r\n", static_cast<uint8_t>(0x100 - sum));
        out += field;
    };
    for (uint32_t offset = 0; offset < length;) {
        // Addresses above 64K need their upper half stated before the first record of each segment.
        if (offset != 0 && (offset & 0xFFFF) == 0) {
            const uint8_t upper[2] = {static_cast<uint8_t>(offset >> 24), static_cast<uint8_t>(offset >> 16)};
            record(2, 0, 4, upper);
        }
        // Sixteen bytes per record, fewer in the last: a 20-byte image gives records of 16 and 4.
        const uint32_t count = std::min<uint32_t>(16, length - offset);
        record(static_cast<uint8_t>(count), static_cast<uint16_t>(offset & 0xFFFF), 0, image + offset);
        offset += count;
    }
    // End-of-file record, written even for an empty image.
    out += ":00000001FF\r\n";
    return out;
}

int DownloadToProgrammer(const RouterDownloadJob& job, RouterLinkWaits waits)
{
    // The port is opened before the compile, so a port that fails to open returns 0 with nothing
    // compiled and no message.
    std::vector<uint8_t> image(kImageBufferSize, 0);
    CSerialPort port{PortNotify{}};
    if (!OpenProfileSerialPort(port)) return 0;
    auto progress = CreateScProgress();
    progress->Show();
    progress->SetCaptionString("Downloading to programmer in progress");
    progress->SetFooterString("Please Wait..");
    progress->SetProgressPos(0);
    const int length = job.build ? job.build(image) : 0;
    if (length == 0) return 0;
    if (job.generation < 5.0f && length > 15360) {
        if (fw::MessageBox("Setup file larger than 15K bytes\nDownload anyway ?", fw::Buttons::YesNo,
                           fw::Icon::Question) != fw::Answer::Yes)
            return 0;
    } else if (length < 0) {
        fw::MessageBox(kTooManyDevices, fw::Buttons::Ok, fw::Icon::Warning);
        return 0;
    }
    if (length <= 0 || length > kImageBufferSize) return 0;
    // One record per write: the port takes at most its buffer size at a time.
    const std::string hex = FormatIntelHex(image.data(), static_cast<uint32_t>(length));
    // Every record ends in "\r\n", so the search always finds the line's end; progress counts
    // characters written.
    for (size_t at = 0; at < hex.size();) {
        const size_t end = hex.find('\n', at) + 1;
        if (!port.WriteBytes(hex.data() + at, static_cast<int>(end - at))) return 0;
        at = end;
        progress->SetProgressPos(static_cast<int>(at * 100 / hex.size()));
        waits.Pump();
    }
    return 1;
}

namespace {

// The compile callback holds the document by reference, so the job must not outlive it.
// routerVersion takes the version truncated to an integer, while generation keeps it whole.
RouterDownloadJob JobFor(CDaventorDoc& doc)
{
    RouterDownloadJob job;
    job.document.title = doc.GetTitle();
    job.document.routerVersion = static_cast<int>(doc.GetRouterVersion());
    job.generation = doc.GetRouterVersion();
    job.nameTableSize = doc.GetNameTableSize();
    job.build = [&doc](std::vector<uint8_t>& buffer) { return BuildImage(doc, buffer, EPanelToskWriters()); };
    return job;
}

} // namespace

void CompareRouterConfiguration(CDaventorDoc& doc, RouterLinkWaits waits, PortNotify owner)
{
    // The guard is held across the whole compare, compile included.
    CDaventorDoc::TransferGuard busy(doc);
    CompareRouterConfiguration(JobFor(doc), std::move(waits), std::move(owner));
}

int DownloadToProgrammer(CDaventorDoc& doc, RouterLinkWaits waits)
{
    CDaventorDoc::TransferGuard busy(doc);
    return DownloadToProgrammer(JobFor(doc), std::move(waits));
}

} // namespace links
