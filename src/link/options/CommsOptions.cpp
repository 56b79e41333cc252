/*
 * Moves the communication options dialog's values between a CommsOptions and their stores.
 * LoadCommsOptions reads the profile keys and two settings-store values, and SaveCommsOptions
 * writes them back and counts the failed profile writes. SaveFtpPassword stores a new FTP password
 * separately from the other values, so it can be called or skipped on its own. The remaining
 * functions are the dialog's input checks, built on inet_addr.
 */
#include "link/options/CommsOptions.h"

#include "framework/Profile.h"
#include "link/options/CommsProfile.h"
#include "util/Registry.h"

#include <arpa/inet.h>

using namespace fw;
using namespace util;

namespace links {

CommsOptions LoadCommsOptions(fw::Profile& profile)
{
    using namespace links::comms;
    CommsOptions o;
    o.port = profile.GetInt(kSection, kPort, kDefaultPort);
    // This fallback differs from the one CGenericPort::Open uses. A profile without a rate opens
    // ports at 38400, while the dialog shows 9600 until it is saved.
    o.baudIndex = profile.GetInt(kSection, kBaudRate, kDefaultBaudIndexForDialog);
    o.dataBits = profile.GetInt(kSection, kDataBits, kDefaultDataBits);
    o.parity = profile.GetInt(kSection, kParity, kDefaultParity);
    o.stopBits = profile.GetInt(kSection, kStopBits, kDefaultStopBits);
    o.saveDownload = profile.GetInt(kSection, kSaveDownload, 0);
    o.sendDifferences = profile.GetInt(kSection, kSendDifferences, 0);
    o.allowOnlineChanges = profile.GetInt(kSection, kAllowOnlineChanges, 0);
    o.extendedAddress = profile.GetInt(kSection, kExtendedAddress, 0);
    o.master = profile.GetString(kSection, kTcpipMaster, "");
    o.slave = profile.GetString(kSection, kTcpipSlave, "");
    o.target3 = profile.GetString(kSection, kTcpipTarget3, "");
    o.target4 = profile.GetString(kSection, kTcpipTarget4, "");
    o.tcpipPort = profile.GetInt(kSection, kTcpipPort, kDefaultTcpipPortForLink);
    o.useTcpip = profile.GetInt(kSection, kUseTcpip, 0);
    // Only the user and port are taken from the login. Its password is dropped, so the options
    // never carry the current one.
    const FtpLogin login = ReadLudrinFtpLogin(profile);
    o.ftpUser = login.user;
    o.ftpPort = login.port;
    // Read with an empty key path and 0 when absent. The unsigned value is cast to int for the
    // dialog.
    o.protectConfiguration = static_cast<int>(ReadRegistryDword("", kProtectConfiguration, 0));
    o.protectRouteStatus = static_cast<int>(ReadRegistryDword("", kProtectRouteStatus, 0));
    return o;
}

int SaveCommsOptions(fw::Profile& profile, const CommsOptions& o)
{
    using namespace links::comms;
    int failures = 0;
    // Each lambda adds 1 to failures when its write returns false, and writing carries on after a
    // failure. For example, two failed keys give 2.
    auto writeInt = [&](const char* key, int value) { failures += profile.WriteInt(kSection, key, value) ? 0 : 1; };
    auto writeText = [&](const char* key, const std::string& value) {
        failures += profile.WriteString(kSection, key, value) ? 0 : 1;
    };
    writeInt(kPort, o.port);
    writeInt(kBaudRate, o.baudIndex);
    writeInt(kDataBits, o.dataBits);
    writeInt(kParity, o.parity);
    writeInt(kStopBits, o.stopBits);
    writeInt(kSaveDownload, o.saveDownload);
    writeInt(kSendDifferences, o.sendDifferences);
    writeInt(kAllowOnlineChanges, o.allowOnlineChanges);
    writeInt(kExtendedAddress, o.extendedAddress);
    writeText(kTcpipMaster, o.master);
    writeText(kTcpipSlave, o.slave);
    writeText(kTcpipTarget3, o.target3);
    writeText(kTcpipTarget4, o.target4);
    writeInt(kTcpipPort, o.tcpipPort);
    writeInt(kUseTcpip, o.useTcpip);
    writeText(kLudrinFtpUser, o.ftpUser);
    writeInt(kLudrinFtpPort, o.ftpPort);
    // A negative int wraps on this cast, so -1 is stored as 4294967295. These two writes never
    // change failures.
    WriteRegistryDword("", kProtectConfiguration, static_cast<uint32_t>(o.protectConfiguration));
    WriteRegistryDword("", kProtectRouteStatus, static_cast<uint32_t>(o.protectRouteStatus));
    return failures;
}

bool SaveFtpPassword(fw::Profile& profile, const CommsOptions& o)
{
    // Short-circuits: an empty newFtpPassword returns true without touching the store, so the
    // stored password stays.
    return o.newFtpPassword.empty() || links::comms::StoreLudrinFtpPassword(profile, o.newFtpPassword);
}

bool IsValidFtpPort(int port)
{
    return port >= 1 && port <= 65535;
}

bool IsValidTcpipPort(int port)
{
    return port >= 1 && port <= 99999;
}

bool IsValidDottedAddress(const std::string& address)
{
    if (address.empty()) return false;
    return ::inet_addr(address.c_str()) != INADDR_NONE;
}

bool IsValidMasterAddress(const std::string& address)
{
    const in_addr_t value = ::inet_addr(address.c_str());
    return value != INADDR_NONE && value != 0;
}

} // namespace links
