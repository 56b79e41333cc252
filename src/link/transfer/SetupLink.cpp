#include "link/transfer/SetupLink.h"

#include "link/controller/ScInterface.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace links {

namespace {

// How long a memory line's acknowledgement is waited for.
constexpr int kLineAckWaitMs = 500;

bool IsAck(const std::string& reply, int length)
{
    return length >= 3 && reply == ".A\r";
}

uint8_t DecodePair(char c1, char c2)
{
    const auto a = static_cast<unsigned char>(c1);
    const auto b = static_cast<unsigned char>(c2);
    return static_cast<uint8_t>(((a - 1) * 16 + ((b - 1) % 16)) % 256);
}

} // namespace

std::string EncodeSetupLetters(const uint8_t* bytes, size_t count)
{
    std::string text;
    text.reserve(count * 2 + 2);
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<char>('A' + (bytes[i] >> 4)));
        text.push_back(static_cast<char>('A' + (bytes[i] & 0x0F)));
        sum += bytes[i];
    }
    text.push_back(static_cast<char>('A' + ((sum >> 4) & 0x0F)));
    text.push_back(static_cast<char>('A' + (sum & 0x0F)));
    return text;
}

bool DecodeMemoryReadReply(const std::string& reply, std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    if (at < reply.size() && reply[at] == '.') ++at;
    if (at < reply.size() && reply[at] == '&') ++at;
    if (reply.compare(at, 4, "BIN,") != 0) return false;
    at += 4;
    size_t end = reply.find('\r', at);
    if (end == std::string::npos) end = reply.size();
    const size_t letters = end - at;
    // At least one byte and its sum, in whole pairs.
    if (letters < 4 || letters % 2 != 0) return false;
    std::vector<uint8_t> decoded;
    decoded.reserve(letters / 2);
    for (size_t i = at; i < end; i += 2)
        decoded.push_back(DecodePair(reply[i], reply[i + 1]));
    const uint8_t sum = decoded.back();
    decoded.pop_back();
    unsigned total = 0;
    for (uint8_t byte : decoded)
        total += byte;
    if ((total & 0xFF) != sum) return false;
    bytes.insert(bytes.end(), decoded.begin(), decoded.end());
    return true;
}

void CSetupLink::Status(const char* format, ...)
{
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_status = text;
    // A transfer that failed because the line went away says so below its own words.
    if (CGenericPort* port = m_link.GetPort()) {
        const std::string lost = port->GetLostText();
        if (!lost.empty()) m_status += "\n" + lost;
    }
}

bool CSetupLink::Send(const std::string& line, const std::string& failure)
{
    if (m_link.SendString(line)) return true;
    // The link's text says why the line could not go (the line lost, the port's own reason).
    const std::string why = m_link.GetErrorText();
    m_status = why.empty() ? failure : failure + "\n" + why;
    return false;
}

int CSetupLink::ReadWithProgress(std::string& reply, int polls)
{
    reply.clear();
    CGenericPort* port = m_link.GetPort();
    if (!port) return 0;
    return port->ReadReplyWithProgress(reply, polls, m_link.GetProgress().GetProgressCtrl());
}

bool CSetupLink::MemoryDownload(const uint8_t* bytes, int size, int plainSize, bool replaceFiles)
{
    m_status.clear();
    if (!m_link.GetPort() || size < 0 || (size > 0 && !bytes)) {
        Status("Could not open connection");
        return false;
    }
    IScProgress& progress = m_link.GetProgress();
    progress.SetCaptionString("Reserving Memory");
    const int total = size;
    int remaining = total;
    int packets = 0;

    std::string reply;
    if (!Send(".&MEMRES," + std::to_string(total) + "\r", "Failed to Reserve Memory")) return false;
    if (!IsAck(reply, ReadWithProgress(reply, 1000))) {
        Status("Failed to Reserve Memory");
        return false;
    }

    progress.SetCaptionString("Downloading Data");
    progress.EnableAbort(true);
    const int payload = std::max(1, m_link.GetPacketPayload());
    while (remaining > 0) {
        const int count = std::min(payload, remaining);
        const uint8_t* chunk = bytes + (total - remaining);
        const std::string line = ".&MEMWRITE," + EncodeSetupLetters(chunk, static_cast<size_t>(count)) + "\r";
        m_link.GetPort()->Pause(5);
        m_link.FlushInput();
        char failure[48];
        std::snprintf(failure, sizeof failure, "ERROR : Packet %d Failed", packets);
        if (!Send(line, failure)) {
            progress.EnableAbort(false);
            return false;
        }
        progress.SetProgressPos(static_cast<int>(static_cast<long long>(total - remaining) * 90 / total));
        const double done = static_cast<double>(total - remaining) / total * plainSize;
        progress.SetDetailText("Downloaded %dKB of %dKB", static_cast<int>(done) / 1024, plainSize / 1024);
        const int droppedBefore = m_link.GetPort()->GetDroppedReplyCount();
        const int length = m_link.ReadReply(reply, kLineAckWaitMs);
        if (!IsAck(reply, length)) {
            progress.EnableAbort(false);
            // Without an answer the message says why none came, as far as the port can tell: a line that went
            // away says so itself, a reply too long to be read was dropped, or nothing came within the wait.
            if (length > 0 || !m_link.GetPort()->GetLostText().empty())
                Status("ERROR : Packet %d Failed", packets);
            else if (m_link.GetPort()->GetDroppedReplyCount() != droppedBefore)
                Status(
                    "ERROR : Packet %d Failed\nThe controller's reply was longer than a line may be (%d characters).",
                    packets, CReplyFraming::kMaxUnit);
            else
                Status("ERROR : Packet %d Failed\nNo acknowledgement came within %d ms.", packets, kLineAckWaitMs);
            return false;
        }
        ++packets;
        remaining -= count;
        if (progress.IsAborted()) {
            progress.EnableAbort(false);
            m_link.PollController(); // brings the controller back to reading commands
            m_status.clear();
            return false;
        }
    }

    progress.EnableAbort(false);
    progress.SetCaptionString("Decompressing Setup");
    if (!Send(replaceFiles ? ".&MEM2DIR\r" : ".&MEM2DIR,KEEPFILES\r", "ERROR : Decompression Failed to Start"))
        return false;
    int length = ReadWithProgress(reply, 1000);
    if (length < 3 || reply != ".&WAIT\r") {
        Status("ERROR : Decompression Failed to Start");
        return false;
    }
    ReadWithProgress(reply, 8000);
    if (reply != ".&MEMDELED\r") {
        Status("ERROR : Decompression Failed");
        return false;
    }
    m_link.ReadReply(reply, 30);
    progress.SetCaptionString("Download Complete");
    progress.SetProgressPos(100);
    return true;
}

bool CSetupLink::UploadBuffer(const std::string& name, std::vector<uint8_t>& bytes)
{
    m_status.clear();
    bytes.clear();
    if (!m_link.GetPort()) {
        Status("Could not open connection");
        return false;
    }
    IScProgress& progress = m_link.GetProgress();
    std::string reply;
    if (!Send(".$DIR2MEM," + name + "\r", "Error when uploading - the controller did not prepare setup " + name))
        return false;
    if (m_link.ReadReply(reply, 200) < 3 || reply != ".&WAIT\r") {
        Status("Error when uploading - the controller did not prepare setup %s", name.c_str());
        return false;
    }
    ReadWithProgress(reply, 5000);
    const std::string key = ".&BUFFERSIZE,";
    const auto at = reply.find(key);
    long long announced = 0;
    size_t i = at == std::string::npos ? reply.size() : at + key.size();
    const size_t digits = i;
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && announced <= kMaxUploadSize; ++i)
        announced = announced * 10 + (reply[i] - '0');
    if (at == std::string::npos || i == digits) {
        Status("Error when uploading - the controller did not announce the size of setup %s", name.c_str());
        return false;
    }
    if (announced <= 0 || announced > kMaxUploadSize) {
        Status("Error when uploading - the controller announced an invalid setup size");
        return false;
    }
    const int size = static_cast<int>(announced);

    progress.SetCaptionString("Uploading configuration");
    progress.SetDetailString("Uploading configuration");
    progress.SetProgressPos(0);
    std::vector<uint8_t> received;
    received.reserve(static_cast<size_t>(size) + 3);
    // Blocks are asked for until the announced size has come, and no further: a controller that ends its data
    // with a spare byte or two in the last block has them cut off. Every block must bring at least one byte, so
    // this asks at most size times.
    while (static_cast<int>(received.size()) < size) {
        const int got = static_cast<int>(received.size());
        progress.SetProgressPos(static_cast<int>(static_cast<long long>(got) * 100 / size));
        progress.SetDetailText("Uploading %dKB of %dKB", got / 1024, size / 1024);
        if (!Send(".&MEMREAD\r", "Error when uploading - Checksum did not match")) return false;
        const bool ok = m_link.ReadReply(reply, 100) > 0 && DecodeMemoryReadReply(reply, received) &&
                        static_cast<int>(received.size()) > got && static_cast<int>(received.size()) <= size + 2;
        if (!ok) {
            Status("Error when uploading - Checksum did not match");
            return false;
        }
    }
    received.resize(static_cast<size_t>(size));
    bytes.swap(received);
    return true;
}

bool CSetupLink::SendDifferences(const std::string& differencesFile)
{
    m_status.clear();
    IScProgress& progress = m_link.GetProgress();
    progress.SetCaptionString("Downloading Differences");
    m_link.FlushInput();

    std::ifstream file(differencesFile, std::ios::binary);
    std::string text;
    if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file || file.bad() || text.empty()) {
        // Covers a file that cannot be read as well: nothing was sent, so nothing may be reported as sent.
        Status("No Differences To Download");
        return false;
    }

    size_t at = 0;
    std::string reply;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // The file is written in text form: a carriage return before the line feed is not part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        progress.SetProgressPos(static_cast<int>(std::min(at, text.size()) * 100 / text.size()));
        if (line.size() <= 2) continue;
        // A line the port could not send cannot be acknowledged: the exchange ends here, saying why.
        if (!Send(line + "\r", "ERROR: Failed to send difference line")) return false;
        if (!IsAck(reply, m_link.ReadReply(reply, 1000))) {
            Status("ERROR: Failed to send difference line");
            return false;
        }
    }
    progress.SetProgressPos(100);
    return true;
}

} // namespace links
