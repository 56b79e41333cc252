#pragma once
// Router control cards of the Kestrin frames (type codes 38, 42 and 43): the boot line that tells a card its own
// address and the FTP host, user and password it boots from; the racks a frame is built of and the default
// configuration sent to one rack; and the network settings of a router read and set with engineering commands.
//
// The exchanges take a connected link and give back what the user is to be told, so that the window can delete
// its link before the message is shown.

#include "framework/Prompt.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CAddaConfig;
class CDaventorDoc;
class CFrame;
} // namespace model
namespace links {
class CScInterface;
}

namespace links::kestrin {

inline constexpr int kRacks = 16;
inline constexpr int kCommandPolls = 500;
using RackMask = std::array<int, kRacks>;

bool IsKestrinFrame(const model::CFrame& frame);
// Indexes (into the document's frames) of the Kestrin frames, in order; at most `limit` of them.
std::vector<int> KestrinFrameIndexes(const model::CDaventorDoc& doc, size_t limit = SIZE_MAX);

// --- boot line ---------------------------------------------------------------------------------------------
struct BootSettings
{
    std::string ftpHost;
    std::string routerAddress;
    std::string user;
    std::string password;
};
// The value after the first occurrence of `key` up to the first blank or ':' (or the end); empty without the key.
std::string GetBootField(const std::string& line, const std::string& key);
BootSettings ParseBootLine(const std::string& line);
// "fei(0,0)<host>: e=<address>[ u=<user>][ pw=<password>]", a single blank in place of "<host>: " for no host.
std::string BuildBootLine(const BootSettings& settings);
// Blanks, ':' and '=' separate the boot line's fields: a value holding one would be read back as other fields.
bool IsSafeBootField(const std::string& text);

// --- racks and the default configuration ------------------------------------------------------------------
struct LargestPorts
{
    int lastInput = 0;
    int lastOutput = 0;
};
// The largest last input and last output over all eight divisions, used or not.
LargestPorts GetLargestPorts(const model::CFrame& frame);
// Rack j + 4k for every input block j and output block k (blocks of 256 ports on a large frame, else 128).
RackMask ComputeRackMask(const model::CFrame& frame);
int CountRacks(const RackMask& mask);
std::string BuildSetConfigCommand(const model::CFrame& frame, int rack);
// "$SET525REFS,<standard>" (type 38) or "$SETADDAREF,1" (42, 43) when an option line holds "OutputStandard1=".
std::optional<std::string> BuildReferenceCommand(const model::CFrame& frame);
// "$SETADDADEFS," with the values of the first six audio exceptions; nothing with fewer than six.
std::optional<std::string> BuildAddaDefaultsCommand(const model::CFrame& frame);
// "$SETADDAEX,<decimal form>", or empty when the entry's byte form is over 200 bytes.
std::string BuildAddaExceptionCommand(const model::CAddaConfig& entry);

// What the user is told at the end of an exchange.
struct Outcome
{
    bool ok = false;
    std::string message; // empty: nothing to show
    fw::Icon icon = fw::Icon::None;
};

// --- exchanges with a card ---------------------------------------------------------------------------------
struct CardSettings
{
    bool bootRead = false; // "$IP" gave a boot line
    BootSettings boot;
    bool versionRead = false;
    std::string version;
    bool editable = false; // the card's software takes changes (any version but 1.37)
    Outcome outcome;       // the "$IP" failure message
};
CardSettings ReadCardSettings(CScInterface& link);
Outcome ApplyBootLine(CScInterface& link, const std::string& bootLine);
Outcome SendDefaultConfiguration(CScInterface& link, const model::CFrame& frame, int rack);

// --- router network settings ------------------------------------------------------------------------------
struct NetworkSettings
{
    std::string address;
    std::string mask;
    std::string gateway;
};
// Polls up to three times, `polls` ms per reply; false when the router never answered.
bool PollRouter(CScInterface& link, int polls);
// Fills what it could read; the outcome carries the warnings.
Outcome QueryNetwork(CScInterface& link, NetworkSettings& settings);
Outcome UpdateNetwork(CScInterface& link, const NetworkSettings& settings);

inline constexpr const char* kRouterSilent = "Router did not respond, check serial port connection...";
inline constexpr const char* kInvalidAddress =
    "The IP address you have entered is not valid. Please enter a valid IP address";

} // namespace links::kestrin
