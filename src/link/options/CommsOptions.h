#pragma once
// What the communication options dialog edits: the profile section "Communications" (all but the terminal's
// keys) and the two protection values of the settings store. See link/options/CommsProfile.h for the keys.

#include <string>

namespace fw {
class Profile;
}

namespace links {

struct CommsOptions
{
    int useTcpip = 0;  // 0 serial, 1 TCP/IP
    int baudIndex = 5; // the dialog shows 9600 when the profile holds no rate
    int dataBits = 1;
    int parity = 0;
    int port = 1;
    int stopBits = 0;
    int saveDownload = 0;
    int sendDifferences = 0;
    int allowOnlineChanges = 0;
    int extendedAddress = 0;
    std::string master;
    std::string slave;
    std::string target3;
    std::string target4;
    int tcpipPort = 23;
    // The frame controllers' FTP login. The password is never read back into the options: a new one is given
    // here to be stored, empty leaves the stored one as it is.
    std::string ftpUser = "root";
    int ftpPort = 21;
    std::string newFtpPassword;
    int protectConfiguration = 0;
    int protectRouteStatus = 0;
};

inline constexpr const char* kProtectConfiguration = "ProtectConfiguration";
inline constexpr const char* kProtectRouteStatus = "ProtectRouteStatus";

// Reads the profile keys with the dialog's defaults, and the two protection values (a missing value is written
// back as 0).
CommsOptions LoadCommsOptions(fw::Profile& profile);
// Writes the profile keys in the dialog's order and returns how many writes failed; then the two protection
// values (not counted).
int SaveCommsOptions(fw::Profile& profile, const CommsOptions& options);
// Stores a new FTP password when the options carry one; false when it could not be stored.
bool SaveFtpPassword(fw::Profile& profile, const CommsOptions& options);

// An FTP port the dialog accepts: 1 to 65535.
bool IsValidFtpPort(int port);

// A TCP port the dialog accepts: 1 to 99999.
bool IsValidTcpipPort(int port);
// The master address check of the dialog: a dotted IPv4 address that converts to neither 0 nor all ones.
bool IsValidMasterAddress(const std::string& address);
// The platform's dotted IPv4 conversion: false for an empty text, a text it refuses, and 255.255.255.255 (which
// the conversion cannot tell from a failure).
bool IsValidDottedAddress(const std::string& address);

} // namespace links
