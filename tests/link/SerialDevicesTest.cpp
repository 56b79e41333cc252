// The serial devices offered for a port number, found in a made-up /dev and sysfs.
#include "link/ports/SerialDevices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace links;

using daventor_test::TempDir;

// The by-id link takes the place of ttyUSB1, the device it points to, and comes first; ttyUSB0 and
// ttyACM0 follow; ttyS ports with a UART come last in numeric order, ttyS2 before ttyS10; tty0 is
// not listed.
TEST(SerialDevices, StableNamesFirstThenUnnamedAdaptersThenPortsWithAUart)
{
    TempDir dir;
    const auto dev = dir.Path() / "dev";
    const auto sys = dir.Path() / "sys";
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "ttyS10", "ttyS2", "tty0"})
        dir.Write(std::string("dev/") + name, "");
    std::filesystem::create_directories(dev / "serial" / "by-id");
    std::filesystem::create_symlink("../../ttyUSB1", dev / "serial" / "by-id" / "usb-Maker_Adapter_A1-if00-port0");
    // The kernel makes ttyS files for ports that are not there; sysfs tells them by UART type 0.
    dir.Write("sys/ttyS0/type", "4\n");
    dir.Write("sys/ttyS1/type", "0\n");
    dir.Write("sys/ttyS2/type", "4\n");
    dir.Write("sys/ttyS10/type", "4\n");

    // The function takes the dev root and the sysfs root, so the test needs no real devices.
    const auto devices = ListSerialDevices({dev.string(), sys.string()});
    std::vector<std::string> paths, shown;
    for (const auto& device : devices) {
        paths.push_back(device.path);
        shown.push_back(device.shown);
    }
    const std::string byId = (dev / "serial" / "by-id" / "usb-Maker_Adapter_A1-if00-port0").string();
    EXPECT_EQ(paths, (std::vector<std::string>{byId, (dev / "ttyUSB0").string(), (dev / "ttyACM0").string(),
                                               (dev / "ttyS0").string(), (dev / "ttyS2").string(),
                                               (dev / "ttyS10").string()}));
    // A named entry is shown with the device it resolves to in parentheses.
    EXPECT_EQ(shown.front(), byId + " (" + (dev / "ttyUSB1").string() + ")");

    // A dev root that does not exist gives an empty list.
    EXPECT_TRUE(ListSerialDevices({(dir.Path() / "none").string(), sys.string()}).empty());
}
