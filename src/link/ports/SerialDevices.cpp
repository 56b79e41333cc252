/*
 * Lists the serial devices for the user to choose from, in three groups: links under serial/by-id
 * first, each shown with the device it resolves to; then ttyUSB and ttyACM files not already
 * reached through such a link; then ttyS files whose sysfs type is nonzero. NamesStartingWith
 * gives each group sorted, and a folder that cannot be read yields no names.
 */
#include "link/ports/SerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace links {

namespace fs = std::filesystem;

namespace {

// Names in a folder that start with a prefix, sorted the way a person counts (ttyS2 before ttyS10).
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The loop stops at the first error, so a missing folder gives an empty list rather than an
    // exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Shorter names come first, then alphabetical order: ttyS2 (5 characters) sorts before
        // ttyS10 (6).
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

bool HasUart(const fs::path& sysTty, const std::string& name)
{
    std::ifstream type(sysTty / name / "type");
    int code = 0;
    // A missing or unreadable type file fails the extraction and counts as no UART.
    return type >> code && code != 0;
}

} // namespace

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceFolders& folders)
{
    std::vector<SerialDevice> devices;
    std::set<std::string> covered; // device files already reached through a stable name

    const fs::path byId = fs::path(folders.dev) / "serial" / "by-id";
    for (const std::string& name : NamesStartingWith(byId, "")) {
        const fs::path link = byId / name;
        std::error_code ec;
        // On error the link is still listed, shown as its own path alone.
        const fs::path target = fs::weakly_canonical(link, ec);
        const std::string targetText = ec ? std::string() : target.string();
        if (!targetText.empty()) covered.insert(targetText);
        devices.push_back(
            {link.string(), targetText.empty() ? link.string() : link.string() + " (" + targetText + ")"});
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"}) {
        for (const std::string& name : NamesStartingWith(folders.dev, prefix)) {
            const std::string path = (fs::path(folders.dev) / name).string();
            // A path equal to a resolved by-id target is skipped, so that adapter is listed once.
            if (!covered.count(path)) devices.push_back({path, path});
        }
    }
    for (const std::string& name : NamesStartingWith(folders.dev, "ttyS"))
        if (HasUart(folders.sysTty, name)) {
            const std::string path = (fs::path(folders.dev) / name).string();
            devices.push_back({path, path});
        }
    return devices;
}

} // namespace links
