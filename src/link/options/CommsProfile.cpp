/*
 * Turns the "Communications" profile values into what ports and links use: device paths, baud
 * rates, parity letters, FTP logins and the TCP/IP targets. Most functions read
 * fw::Profile::Default() on each call, so a value the options dialog writes is seen at the next
 * use. FTP passwords are looked up in the settings store first.
 */
#include "link/options/CommsProfile.h"

#include "framework/Profile.h"
#include "framework/Settings.h"

using namespace fw;

namespace links {

namespace comms {

std::string DeviceKeyForPort(int comNumber)
{
    return "Device COM" + std::to_string(comNumber);
}

std::string DevicePathForPort(int comNumber)
{
    return DevicePathForPort(fw::Profile::Default(), comNumber);
}

std::string DevicePathForPort(const fw::Profile& profile, int comNumber)
{
    // Example: COM3 gives the key "Device COM3" and the fallback /dev/ttyS2.
    const std::string fallback = "/dev/ttyS" + std::to_string(comNumber - 1);
    return profile.GetString(kSection, DeviceKeyForPort(comNumber), fallback);
}

int BaudRateForIndex(int index, int defaultIndex)
{
    const int size = static_cast<int>(BaudRateTable.size());
    // An index outside 0..12 takes defaultIndex, and a bad defaultIndex takes 7. For example,
    // index 20 with default 5 gives 9600.
    if (index < 0 || index >= size)
        index = (defaultIndex >= 0 && defaultIndex < size) ? defaultIndex : kDefaultBaudIndexForPorts;
    return BaudRateTable[static_cast<size_t>(index)];
}

char ParityLetterForIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(ParityLetters.size())) index = kDefaultParity;
    return ParityLetters[static_cast<size_t>(index)];
}

FtpLogin ReadLudrinFtpLogin(const fw::Profile& profile)
{
    FtpLogin login;
    login.user = profile.GetString(kSection, kLudrinFtpUser, kDefaultLudrinFtpUser);
    login.port = profile.GetInt(kSection, kLudrinFtpPort, kDefaultLudrinFtpPort);
    // A stored value wins even when it is empty. Only when the store holds none is the profile's
    // clear copy used, and after that the built-in default.
    if (auto stored = fw::Settings::Default().ReadText("", kLudrinFtpPassword))
        login.password = *stored;
    else
        login.password = profile.GetString(kSection, kLudrinFtpPassword, kDefaultLudrinFtpPassword);
    return login;
}

FtpLogin ReadKryFtpLogin(const fw::Profile& profile)
{
    FtpLogin login;
    login.user = profile.GetString(kSection, kKryFtpUser, "");
    // The port falls back to the Ludrin default, 21. Unlike the Ludrin login, the password has no
    // profile fallback.
    login.port = profile.GetInt(kSection, kKryFtpPort, kDefaultLudrinFtpPort);
    login.password = fw::Settings::Default().ReadText("", kKryFtpPassword).value_or("");
    return login;
}

bool StoreLudrinFtpPassword(fw::Profile& profile, const std::string& password)
{
    if (!fw::Settings::Default().WriteText("", kLudrinFtpPassword, password)) return false;
    // Runs only after the store write succeeded, so a failed write leaves the old clear copy
    // readable.
    if (profile.HasKey(kSection, kLudrinFtpPassword)) profile.Delete(kSection, kLudrinFtpPassword);
    return true;
}

} // namespace comms

namespace {
// Fixes the order in which targets are counted: master, slave, target 3, then target 4.
constexpr const char* kTargetKeys[] = {links::comms::kTcpipMaster, links::comms::kTcpipSlave,
                                       links::comms::kTcpipTarget3, links::comms::kTcpipTarget4};
}

bool IsTcpipSelected()
{
    return fw::Profile::Default().GetInt(links::comms::kSection, links::comms::kUseTcpip, 0) != 0;
}

int GetTcpipTargetCount()
{
    int count = 0;
    for (const char* key : kTargetKeys)
        if (!fw::Profile::Default().GetString(links::comms::kSection, key, "").empty()) ++count;
    return count;
}

std::string GetTcpipTarget(int n)
{
    if (n < 0) return {};
    int count = 0;
    for (const char* key : kTargetKeys) {
        std::string value = fw::Profile::Default().GetString(links::comms::kSection, key, "");
        // Empty keys are skipped. With an empty master and a slave of "a", target 0 is "a".
        if (value.empty()) continue;
        if (count == n) return value;
        ++count;
    }
    return {};
}

} // namespace links
