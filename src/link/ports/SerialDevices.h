#pragma once
// The serial devices present on this computer, for the user to choose which one a port number ("COM<n>") means.
//
// USB adapters are listed by their stable names under /dev/serial/by-id (the name stays when the adapter is
// plugged into another socket, where /dev/ttyUSB0 may become /dev/ttyUSB1); adapters without such a name, then
// the on-board ports /dev/ttyS<n> that have a UART behind them (the kernel creates more ttyS files than there
// are ports; the others have UART type 0 in sysfs).

#include <string>
#include <vector>

namespace links {

struct SerialDevice
{
    std::string path;  // what the profile stores
    std::string shown; // what the user sees: the path, with the device it leads to when it is a link
};

struct SerialDeviceFolders
{
    std::string dev = "/dev";
    std::string sysTty = "/sys/class/tty";
};

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceFolders& folders = {});

} // namespace links
