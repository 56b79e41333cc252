#pragma once
// The profile section "Communications": how the program reaches the running system. Every port, link and
// transfer reads it at each use; the communication options dialog writes it.
//
// Keys (profile section "Communications"), with their defaults when absent:
//   "Port"                  serial port index 0..63 (COM number minus 1)                       1 (COM2)
//   "Baud Rate"             index 0..12 into BaudRateTable                                     7 (38400) where a
//                           port opens from the profile; the options dialog shows 5 (9600)
//   "Data Bits"             0: 7 data bits, 1: 8 data bits                                     1
//   "Parity"                index 0..3 into ParityLetters                                      0
//   "Stop Bits"             0: one stop bit, otherwise two                                     0
//   "Save Download"         0/1: keep the downloaded router image as a file                    0
//   "Send Differences"      0/1: offer to send only the differences of a router download       0
//   "Allow Online Changes"  0/1: on-line change notices instead of a warm start                0
//   "Extended Address"      0/1: extended (124K) setup addressing                              0
//   "TCPIP Master"          first TCP/IP target                                                ""
//   "TCPIP Slave"           second TCP/IP target (the controller link's fall-back)             ""
//   "TCPIP Target 3"        third target                                                       ""
//   "TCPIP Target 4"        fourth target                                                      ""
//   "TCPIP Port"            TCP port of the targets                                            23 for the link,
//                                                                                              3737 for the
//                                                                                              external controller
//   "Use TCPIP"             0: serial link, 1: TCP/IP link                                     0
//   "TimeStampChar", "TimeStampDelta", "LimitLogLength", "Standard": the PC terminal's own     0, -1, 0, 25
//   "Device COM<n>"         the device file that stands for port COM<n> on this system         /dev/ttyS<n-1>
//                           (for example "Device COM1=/dev/ttyUSB0")
//   "Ludrin FTP Port"       FTP port of the generation-10 frame controllers                    21
//   "Ludrin FTP User"       their FTP login name (for the target types that need a login)      root
//   "Kry FTP Port"          FTP port of the Kry frame controllers                              21
//   "Kry FTP User"          their FTP login name                                               ""
//
// The FTP password of the frame controllers is a secret: it is kept in the settings store, which only its owner
// can read, under "Ludrin FTP Password", never in the profile. A password that an older profile still holds in
// clear under the same key is read until a new one is set, which removes that copy. The Kry frame controllers'
// password is kept the same way under "Kry FTP Password" (empty when not set).

#include <array>
#include <string>

namespace fw {
class Profile;
}

namespace links {

namespace comms {

inline constexpr const char* kSection = "Communications";

inline constexpr const char* kPort = "Port";
inline constexpr const char* kBaudRate = "Baud Rate";
inline constexpr const char* kDataBits = "Data Bits";
inline constexpr const char* kParity = "Parity";
inline constexpr const char* kStopBits = "Stop Bits";
inline constexpr const char* kSaveDownload = "Save Download";
inline constexpr const char* kSendDifferences = "Send Differences";
inline constexpr const char* kAllowOnlineChanges = "Allow Online Changes";
inline constexpr const char* kExtendedAddress = "Extended Address";
inline constexpr const char* kTcpipMaster = "TCPIP Master";
inline constexpr const char* kTcpipSlave = "TCPIP Slave";
inline constexpr const char* kTcpipTarget3 = "TCPIP Target 3";
inline constexpr const char* kTcpipTarget4 = "TCPIP Target 4";
inline constexpr const char* kTcpipPort = "TCPIP Port";
inline constexpr const char* kUseTcpip = "Use TCPIP";
inline constexpr const char* kTimeStampChar = "TimeStampChar";
inline constexpr const char* kTimeStampDelta = "TimeStampDelta";
inline constexpr const char* kLimitLogLength = "LimitLogLength";
inline constexpr const char* kStandard = "Standard";

inline constexpr const char* kLudrinFtpPort = "Ludrin FTP Port";
inline constexpr const char* kLudrinFtpUser = "Ludrin FTP User";
inline constexpr const char* kLudrinFtpPassword = "Ludrin FTP Password";
inline constexpr const char* kKryFtpPort = "Kry FTP Port";
inline constexpr const char* kKryFtpUser = "Kry FTP User";
inline constexpr const char* kKryFtpPassword = "Kry FTP Password";

inline constexpr int kDefaultPort = 1;
inline constexpr int kDefaultBaudIndexForPorts = 7;
inline constexpr int kDefaultBaudIndexForDialog = 5;
inline constexpr int kDefaultDataBits = 1;
inline constexpr int kDefaultParity = 0;
inline constexpr int kDefaultStopBits = 0;
inline constexpr int kDefaultTcpipPortForLink = 23;
inline constexpr int kDefaultTcpipPortForExternalController = 3737;
inline constexpr int kDefaultTimeStampChar = 0;
inline constexpr int kDefaultTimeStampDelta = -1;
inline constexpr int kDefaultLimitLogLength = 0;
inline constexpr int kDefaultStandard = 25;
inline constexpr int kDefaultLudrinFtpPort = 21;
inline constexpr const char* kDefaultLudrinFtpUser = "root";
inline constexpr const char* kDefaultLudrinFtpPassword = "helmor";

struct FtpLogin
{
    std::string user;
    std::string password;
    int port = kDefaultLudrinFtpPort;
};
// The frame controllers' FTP login as it is stored now.
FtpLogin ReadLudrinFtpLogin(const fw::Profile& profile);
// The Kry frame controllers' FTP login.
FtpLogin ReadKryFtpLogin(const fw::Profile& profile);
// Keeps a new FTP password in the settings store and then removes a clear copy from the profile. False when the
// store could not be written; the password in use is then unchanged.
bool StoreLudrinFtpPassword(fw::Profile& profile, const std::string& password);

// The profile key naming the device file of COM<n>, e.g. "Device COM3".
std::string DeviceKeyForPort(int comNumber);
// The device file of COM<n>: the profile's "Device COM<n>" value, else /dev/ttyS<n-1>.
std::string DevicePathForPort(int comNumber);
std::string DevicePathForPort(const fw::Profile& profile, int comNumber);

// Rate and letter for a stored index; an index outside the table falls back to the given default index, so the
// tables are never read outside their bounds.
int BaudRateForIndex(int index, int defaultIndex = kDefaultBaudIndexForPorts);
char ParityLetterForIndex(int index);

} // namespace comms

inline constexpr std::array<int, 13> BaudRateTable = {300,   600,   1200,  2400,   4800,   9600,  19200,
                                                      38400, 56000, 57600, 115200, 128000, 256000};
inline constexpr std::array<char, 4> ParityLetters = {'n', 'o', 'e', 'm'};

// True when "Communications"/"Use TCPIP" is non-zero.
bool IsTcpipSelected();
// How many of "TCPIP Master", "TCPIP Slave", "TCPIP Target 3" and "TCPIP Target 4" hold a text.
int GetTcpipTargetCount();
// The n-th non-empty target of those four keys (counted from 0), empty when there is none.
std::string GetTcpipTarget(int n);

} // namespace links
