#pragma once
// The command families of the controller protocol, shared by every window that talks to the running system.
// Each builder gives one whole command line; windows send it with CScInterface::SendString (or pass the text
// after the family prefix to SendServerCommand / SendDeviceCommand).

#include <cstdio>
#include <string>

namespace links {

// ".#" poll and notice commands: PollCommand("01") is the poll ".#01\r".
inline std::string PollCommand(const std::string& code)
{
    return ".#" + code + "\r";
}

// ".&" server commands: ServerCommand("SOFTVER") is ".&SOFTVER\r".
inline std::string ServerCommand(const std::string& text)
{
    return ".&" + text + "\r";
}

// ".$" engineering commands: EngineeringCommand("DIR2MEM,SITE") is ".$DIR2MEM,SITE\r".
inline std::string EngineeringCommand(const std::string& text)
{
    return ".$" + text + "\r";
}

// ".@" device commands with a three-digit device address: DeviceCommand(5, "REG") is ".@005,REG\r".
inline std::string DeviceCommand(int address, const std::string& text)
{
    char head[24];
    std::snprintf(head, sizeof head, ".@%03d,", address);
    return head + text + "\r";
}

} // namespace links
