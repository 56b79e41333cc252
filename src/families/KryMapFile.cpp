#include "families/KryMapFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "util/NumberText.h"

namespace {

// Profile strings of the map file are read as the short fixed buffer the format was written for.
std::string ReadMapString(const fw::Profile& file, const char* section, const char* key)
{
    std::string value = file.GetString(section, key, "");
    if (value.size() > 99) value.resize(99);
    return value;
}

std::string DefaultMapText()
{
    std::string text;
    auto line = [&](const std::string& s) { text += s + "\r\n"; };
    line("[General]");
    line("CroltTop=None");
    line("Redundancy=Shared");
    line("CroltBottom=None");
    line("DDCardPosition=topORbottom");
    for (const char* xpt : {"[XPT01]", "[XPT02]", "[XPT03]"}) {
        line(xpt);
        line("Inputs=576");
        line("Outputs=288");
    }
    for (int n = 1; n <= 1728; ++n) {
        // M, MF0, MF1, MF2, R, RF0, RF1, RF2
        int v[8] = {};
        if (n <= 288)
            v[0] = 1, v[1] = n, v[2] = n, v[4] = 2, v[5] = n;
        else if (n <= 576)
            v[0] = 3, v[1] = n, v[2] = n, v[4] = 2, v[5] = n - 288;
        else if (n <= 864)
            v[0] = 2, v[2] = n - 576;
        else if (n <= 1152)
            v[0] = 2, v[2] = n - 864;
        static const char* const keys[8] = {"M", "MF0", "MF1", "MF2", "R", "RF0", "RF1", "RF2"};
        line("[D" + std::to_string(n) + "]");
        for (int k = 0; k < 8; ++k)
            line(std::string(keys[k]) + "=" + std::to_string(v[k]));
    }
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::filesystem::path KryMapFilePath(int mode)
{
    char name[32];
    std::snprintf(name, sizeof name, "Map%02x.ini", static_cast<unsigned>(mode) & 0xFFu);
    return fw::Profile::DefaultPath().parent_path() / name;
}

bool EnsureKryMapFile(const std::filesystem::path& path)
{
    const int existing = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (existing >= 0) {
        ::close(existing);
        return true;
    }
    if (fw::MessageBox("Map file for the selected router mode is missing. Do you want to use default one?",
                       fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, DefaultMapText());
    const bool closed = ::close(fd) == 0;
    // A half-written default would be taken as a complete map next time; it is removed so the question comes again.
    if (!written || !closed) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

void ReadKryMapFileSummary(int mode, int& frameCount, bool& croltUsed)
{
    const fw::Profile file(KryMapFilePath(mode));
    frameCount = 1;
    croltUsed = false;
    const std::string count = ReadMapString(file, "General", "SubFrameCount");
    if (!count.empty()) frameCount = ParseNumberOr(count, 0, 10);
    croltUsed =
        ReadMapString(file, "General", "CroltTop") == "Used" || ReadMapString(file, "General", "CroltBottom") == "Used";
}
