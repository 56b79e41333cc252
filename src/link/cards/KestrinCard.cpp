/*
 * Builds and sends configuration for Kestrin frames over a CScInterface link, and reads and writes
 * the card's boot line and the router's network settings. Card commands take the form "$NAME,args"
 * and count as accepted when the reply is "A". Router commands are raw strings such as
 * ".$KEY,value\r", sent after PollRouter gets an answer. Each step returns an Outcome of success
 * flag, message and icon for the caller to show. SendDefaultConfiguration sends its commands in a
 * fixed order and stops at the first one refused.
 */
#include "link/cards/KestrinCard.h"

#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"

#include <algorithm>
#include <cctype>

using namespace fw;
using namespace model;
using namespace util;

namespace links::kestrin {
namespace {

// Only an exact "A" reply counts. A command that was sent but got any other reply fails.
bool Accepted(CScInterface& link, const std::string& command)
{
    std::string result;
    return link.SendDeviceCommand(CScInterface::kNoAddress, command, &result, "", kCommandPolls) && result == "A";
}

// This is a ceiling division: 300 ports in blocks of 128 gives (300 + 127) / 128 = 3. Zero or
// negative ports give 0.
int BlocksOf(int ports, int block)
{
    return ports <= 0 ? 0 : (ports + block - 1) / block;
}

bool HasOptionLine(const CFrame& frame, const char* text)
{
    return frame.m_optionLines.Find(text) >= 0;
}

Outcome Done(bool ok, std::string message, fw::Icon icon)
{
    return Outcome{ok, std::move(message), icon};
}

} // namespace

bool IsKestrinFrame(const CFrame& frame)
{
    return frame_type::IsKestrin(frame.m_typeCode);
}

// Frame positions are returned in document order, skipping null entries, and at most limit of
// them.
std::vector<int> KestrinFrameIndexes(const CDaventorDoc& doc, size_t limit)
{
    std::vector<int> indexes;
    const auto& frames = doc.Frames();
    for (size_t i = 0; i < frames.size() && indexes.size() < limit; ++i)
        if (frames[i] && IsKestrinFrame(*frames[i])) indexes.push_back(static_cast<int>(i));
    return indexes;
}

std::string GetBootField(const std::string& line, const std::string& key)
{
    const auto at = line.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    const auto end = line.find_first_of(" :", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

BootSettings ParseBootLine(const std::string& line)
{
    BootSettings s;
    s.routerAddress = GetBootField(line, "e=");
    // The host follows "fei(0,0)" directly and ends at the ':' that BuildBootLine writes after it.
    s.ftpHost = GetBootField(line, "fei(0,0)");
    s.user = GetBootField(line, "u=");
    s.password = GetBootField(line, "pw=");
    return s;
}

std::string BuildBootLine(const BootSettings& s)
{
    std::string line = "fei(0,0)";
    // An empty host is written as a single space. That space ends the host field straight away, so
    // ParseBootLine reads the host back as empty.
    line += s.ftpHost.empty() ? std::string(" ") : s.ftpHost + ": ";
    line += "e=" + s.routerAddress;
    // Empty user and password fields are left out, and ParseBootLine reads a missing key as empty.
    if (!s.user.empty()) line += " u=" + s.user;
    if (!s.password.empty()) line += " pw=" + s.password;
    return line;
}

bool IsSafeBootField(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Space, ':' and '=' are the characters that end or introduce fields in the boot line, so
        // a value containing one would not parse back as it was written.
        return c == ' ' || c == ':' || c == '=' || std::iscntrl(static_cast<unsigned char>(c));
    });
}

LargestPorts GetLargestPorts(const CFrame& frame)
{
    LargestPorts largest;
    bool first = true;
    // Takes the largest last input and last output across all divisions. A frame without divisions
    // gives a default-constructed LargestPorts.
    for (const FrameDivision& d : frame.m_divisions) {
        largest.lastInput = first ? d.m_lastInput : std::max(largest.lastInput, d.m_lastInput);
        largest.lastOutput = first ? d.m_lastOutput : std::max(largest.lastOutput, d.m_lastOutput);
        first = false;
    }
    return largest;
}

RackMask ComputeRackMask(const CFrame& frame)
{
    const LargestPorts largest = GetLargestPorts(frame);
    // A monitoring card takes two outputs, and a converter frame takes two inputs, out of the
    // counted ports.
    int outputs = largest.lastOutput - (frame.m_monitoringCard ? 2 : 0);
    int inputs = largest.lastInput - (frame_type::IsKestrinConverter(frame.m_typeCode) ? 2 : 0);
    // The mono type halves both counts after those subtractions.
    if (frame.m_typeCode == frame_type::kKestrinMono) {
        inputs /= 2;
        outputs /= 2;
    }
    const int block = frame.m_largeFrame ? 256 : 128;
    const int inputBlocks = std::min(BlocksOf(inputs, block), kRacks);
    const int outputBlocks = std::min(BlocksOf(outputs, block), kRacks);
    RackMask mask{};
    // Mask slot j + 4 * k is set for each input block j and output block k, for slots below
    // kRacks. For example, 300 inputs and 200 outputs in 128-port blocks give 3 by 2 blocks,
    // setting slots 0, 1, 2, 4, 5 and 6.
    for (int j = 0; j < inputBlocks; ++j)
        for (int k = 0; k < outputBlocks; ++k)
            if (j + 4 * k < kRacks) mask[static_cast<size_t>(j + 4 * k)] = 1;
    return mask;
}

int CountRacks(const RackMask& mask)
{
    return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](int flag) { return flag != 0; }));
}

std::string BuildSetConfigCommand(const CFrame& frame, int rack)
{
    const LargestPorts largest = GetLargestPorts(frame);
    // Both monitor fields stay at 4095 unless the frame has a monitoring card, or the command is
    // for rack 0.
    int monitor1 = 4095;
    int monitor2 = 4095;
    if (frame.m_monitoringCard) {
        // With a monitoring card, the monitors are the last two outputs. Without one, rack 0 gets
        // the two outputs just past the last.
        monitor1 = largest.lastOutput - 2;
        monitor2 = largest.lastOutput - 1;
    } else if (rack == 0) {
        monitor1 = largest.lastOutput + 1;
        monitor2 = largest.lastOutput + 2;
    }
    const bool pinout = HasOptionLine(frame, "HO:HELMORPINOUT=1") || HasOptionLine(frame, "HO:CONSECUTIVE=1");
    auto flag = [](int value) { return value ? std::string("1") : std::string("0"); };
    auto num = [](int value) { return std::to_string(value); };
    // The field order is: type, rack, large flag, last input, last output, the two monitors, the
    // last two inputs, the two redundancy flags, and the pinout flag.
    return "$SETCONFIG," + num(frame.m_typeCode) + "," + num(rack) + "," + flag(frame.m_largeFrame) + "," +
           num(largest.lastInput) + "," + num(largest.lastOutput) + "," + num(monitor1) + "," + num(monitor2) + "," +
           num(largest.lastInput - 2) + "," + num(largest.lastInput - 1) + "," + flag(frame.m_redundantPsu) + "," +
           flag(frame.m_redundantControl) + "," + flag(pinout);
}

std::optional<std::string> BuildReferenceCommand(const CFrame& frame)
{
    // The exact key with its '=': a line of OutputStandard10 is another output's standard.
    static const std::string kKey = "OutputStandard1=";
    const int index = frame.m_optionLines.Find(kKey);
    if (index < 0) return std::nullopt;
    // Every type except the SV frame sends a fixed reference command once the key is present. The
    // SV frame sends the value from the option line.
    if (frame.m_typeCode != frame_type::kKestrinSv) return std::string("$SETADDAREF,1");
    const std::string& line = frame.m_optionLines.lines[static_cast<size_t>(index)];
    // The value runs from after the '=' to the first whitespace. "OutputStandard1=X1 rest" gives
    // "$SET525REFS,X1".
    const auto start = line.find(kKey) + kKey.size();
    auto end = start;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
        ++end;
    return "$SET525REFS," + line.substr(start, end - start);
}

std::optional<std::string> BuildAddaDefaultsCommand(const CFrame& frame)
{
    // The first six audio exceptions are the defaults; with fewer than six there is no command.
    // Each value is followed by a comma, including the last one.
    if (frame.m_audioExceptions.size() < 6) return std::nullopt;
    std::string command = "$SETADDADEFS,";
    for (size_t i = 0; i < 6; ++i)
        command += std::to_string(frame.m_audioExceptions[i].m_value) + ",";
    return command;
}

std::string BuildAddaExceptionCommand(const CAddaConfig& entry)
{
    std::string text;
    // When FormatLine returns more than 200, the result is an empty string, and
    // SendDefaultConfiguration skips that entry.
    if (entry.FormatLine(text, false) > 200) return {};
    return "$SETADDAEX," + text;
}

CardSettings ReadCardSettings(CScInterface& link)
{
    CardSettings card;
    std::string result;
    // Failing to send "$IP" sets the serial-port message. A reply of "E" leaves the boot line
    // unread but sets no message here.
    if (!link.SendDeviceCommand(CScInterface::kNoAddress, "$IP", &result, "", kCommandPolls))
        card.outcome =
            Done(false, "Please ensure the PC's serial port is connected to the Kestrin control cards front port.",
                 fw::Icon::Warning);
    else if (result != "E") {
        card.bootRead = true;
        card.boot = ParseBootLine(result);
    }
    // The version is read even when "$IP" failed, and only a version of exactly "1.37" makes the
    // settings read-only.
    if (link.SendDeviceCommand(CScInterface::kNoAddress, "$GETVER", &result, "$VER,", kCommandPolls)) {
        card.versionRead = true;
        card.version = result;
        card.editable = result != "1.37";
    }
    // Success depends only on whether the boot line was read, and the version result does not
    // affect it.
    card.outcome.ok = card.bootRead;
    return card;
}

Outcome ApplyBootLine(CScInterface& link, const std::string& bootLine)
{
    std::string result;
    if (link.SendDeviceCommand(CScInterface::kNoAddress, "$SETBOOT," + bootLine, &result, "A", kCommandPolls))
        return Done(true, "Ethernet configuration changed.", fw::Icon::Information);
    return Done(false, "Ethernet configuration change failed.", fw::Icon::Warning);
}

Outcome SendDefaultConfiguration(CScInterface& link, const CFrame& frame, int rack)
{
    // Each step runs only if the one before was accepted. The order is configuration, reference,
    // converter defaults and exceptions, then activation.
    if (!Accepted(link, BuildSetConfigCommand(frame, rack)))
        return Done(false, "Default router configuration failed", fw::Icon::Warning);
    if (auto reference = BuildReferenceCommand(frame); reference && !Accepted(link, *reference))
        return Done(false,
                    frame.m_typeCode == frame_type::kKestrinSv ? "Failed to set 525 reference outputs"
                                                               : "Failed to set ADDA multi-rack reference to video",
                    fw::Icon::Warning);
    if (frame_type::IsKestrinConverter(frame.m_typeCode)) {
        bool ok = true;
        if (auto defaults = BuildAddaDefaultsCommand(frame)) ok = Accepted(link, *defaults);
        // Entries from the seventh on are sent one by one as exceptions, stopping at the first
        // refusal.
        for (size_t i = 6; ok && i < frame.m_audioExceptions.size(); ++i) {
            const std::string command = BuildAddaExceptionCommand(frame.m_audioExceptions[i]);
            if (!command.empty()) ok = Accepted(link, command);
        }
        if (!ok) return Done(false, "Failed to set ADDA default configuration", fw::Icon::Warning);
    }
    // Activation is sent for every frame type, not only converters.
    if (!Accepted(link, "$ACTIVATEER"))
        return Done(false, "Failed activate ADDA configuration changes", fw::Icon::Warning);
    return Done(true, "Router configuration complete.", fw::Icon::Information);
}

bool PollRouter(CScInterface& link, int polls)
{
    // Up to three tries. Each try first flushes pending input so that stale bytes are not read as
    // the reply, and only an exact ".A\r" counts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        link.FlushInput();
        if (!link.SendString(".#01\r")) continue;
        std::string reply;
        if (link.ReadReply(reply, polls) >= 3 && reply == ".A\r") return true;
    }
    return false;
}

Outcome QueryNetwork(CScInterface& link, NetworkSettings& settings)
{
    if (!PollRouter(link, 100)) return Done(false, kRouterSilent, fw::Icon::Warning);
    struct Query
    {
        const char* key;
        std::string* value;
    };
    const Query queries[] = {
        {"LOCALTCPIP", &settings.address}, {"TCPNETMASK", &settings.mask}, {"TCPGATE", &settings.gateway}};
    bool failed = false;
    // A failed key does not stop the others. Values that did read are stored even when the overall
    // result is a failure.
    for (const Query& q : queries) {
        const std::string key = q.key;
        std::string reply;
        if (!link.SendString(".$" + key + "\r") || link.ReadReply(reply, kCommandPolls) <= 0) {
            failed = true;
            continue;
        }
        const std::string dollar = ".$" + key + ",";
        const std::string amp = ".&" + key + ",";
        // The reply may start ".$KEY," or ".&KEY,". Both prefixes have the same length, so the
        // value always starts at dollar.size().
        if (reply.rfind(dollar, 0) != 0 && reply.rfind(amp, 0) != 0) {
            failed = true;
            continue;
        }
        std::string value = reply.substr(dollar.size());
        if (!value.empty() && value.back() == '\r') value.pop_back();
        *q.value = value;
    }
    if (failed)
        return Done(false, "Could not read valid router network config, check serial port connection...",
                    fw::Icon::Warning);
    return Done(true, {}, fw::Icon::None);
}

Outcome UpdateNetwork(CScInterface& link, const NetworkSettings& settings)
{
    if (!PollRouter(link, 10)) return Done(false, kRouterSilent, fw::Icon::Warning);
    const std::string commands[] = {".$LOCALTCPIP," + settings.address + "\r", ".$TCPNETMASK," + settings.mask + "\r",
                                    ".$TCPGATE," + settings.gateway + "\r"};
    bool failed = false;
    // All three commands are sent even after one fails, and the reply is read even when sending
    // failed.
    for (const std::string& command : commands) {
        std::string reply;
        const bool sent = link.SendString(command);
        link.ReadReply(reply, kCommandPolls);
        // The router may answer ".&" where the command said ".$".
        const bool good =
            sent && (reply == command || (reply.size() >= 2 && reply.compare(2, std::string::npos, command, 2) == 0));
        failed = failed || !good;
    }
    if (failed)
        return Done(false, "Could not update router network config, check serial port connection...",
                    fw::Icon::Warning);
    return Done(true, "Update Success\r\nRestart router for new settings to take effect.", fw::Icon::Information);
}

} // namespace links::kestrin
