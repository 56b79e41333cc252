#pragma once
// Read-only checks of a router card's memory and the device programmer output: the compare of the compiled
// image with what the router holds, the read of the configuration header text, and the image as Intel hex
// records on the serial port.

#include "link/download/DownloadWaits.h"
#include "link/download/RouterDownload.h"

#include <cstdint>
#include <string>

namespace links {
class CSerialPort;
}

namespace links {

// Opens the serial port the profile names ("Port", "Baud Rate", "Parity", "Data Bits", "Stop Bits") and starts
// its monitor thread. False when it did not open; nothing is reported.
bool OpenProfileSerialPort(CSerialPort& port);

// Compiles the image and reads the router's memory back 8 bytes at a time, stopping at the first difference.
void CompareRouterConfiguration(const RouterDownloadJob& job, RouterLinkWaits waits = {}, PortNotify owner = {});
void CompareRouterConfiguration(model::CDaventorDoc& doc, RouterLinkWaits waits = {}, PortNotify owner = {});

// Reads the header text stored at the start of the router's image and shows it.
void ReadConfigurationHeader(RouterLinkWaits waits = {});

// Intel hex records of the image, upper-case, CR LF ended, 16 data bytes each, with an extended linear
// address record before each 64K segment above the first, and the end record.
std::string FormatIntelHex(const uint8_t* image, uint32_t length);

// 1 when the whole image and the end record were handed to the port, 0 otherwise.
int DownloadToProgrammer(const RouterDownloadJob& job, RouterLinkWaits waits = {});
int DownloadToProgrammer(model::CDaventorDoc& doc, RouterLinkWaits waits = {});

} // namespace links
