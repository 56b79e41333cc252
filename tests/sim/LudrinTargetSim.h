#pragma once
// A generation-10 target for the tests: its control port on a SimPeer (".&SYSTEMTYPE", ".&SYSTEMVER", ".#01",
// ".&RECONFIGURE") with the ways a target can fail, and its FTP side as the Debian-packaged Python FTP server bound
// to one loopback address, so that two or three targets can share one port number on 127.0.0.2, 127.0.0.3 ...

#include "sim/SimPeer.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sim {

enum class LudrinFault
{
    None,
    NoType,           // ".&SYSTEMTYPE" goes unanswered
    TypeWithoutComma, // ".&SYSTEMTYPE" is answered without the type part
    ShortVersion,     // ".&SYSTEMVER" is answered with three parts only
    NoPollAnswer,     // ".#01" goes unanswered
};

struct LudrinTargetSetup
{
    std::string type = "DAXHRW";
    std::string version = "2,7,13";
    LudrinFault fault = LudrinFault::None;
};

// Installs the control-port answers on a peer of role Target.
void InstallLudrinTarget(SimPeer& peer, const LudrinTargetSetup& setup);

// The packaged FTP server on address:port serving `root` with one writable user. Ok() tells whether it came up.
class LoopbackFtpServer
{
public:
    LoopbackFtpServer(const std::string& address, int port, const std::filesystem::path& root, const std::string& user,
                      const std::string& password);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;
    bool Ok() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// A TCP port number that is free on every one of the given loopback addresses at the moment of asking.
int FreePortOnAll(const std::vector<std::string>& addresses);

} // namespace sim
