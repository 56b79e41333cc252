#include "framework/Settings.h"

#include "framework/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

// The store is a profile-format file. Each key path is one section, named as the registry key was
// ("Software\Helmor\Daventor\" followed by the caller's section text), and each value is one line that carries
// its kind:
//   Name=dword:0000000A      a 32-bit number, eight hexadecimal digits
//   Name="text"              a text; backslash, double quote and control characters are escaped (\\ \" \r \n
//                            \t \xHH) so that any text, spaces at either end included, reads back unchanged.
// Value names compare without regard to case, as registry value names do.

namespace fw {
namespace {

constexpr const char* kKeyPath = "Software\\Helmor\\Daventor\\";
constexpr const char* kNumberPrefix = "dword:";

std::string SectionName(const std::string& section)
{
    return std::string(kKeyPath) + section;
}

std::string EscapeText(const std::string& text)
{
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> UnescapeText(const std::string& stored)
{
    if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"') return std::nullopt;
    std::string out;
    const size_t end = stored.size() - 1;
    for (size_t i = 1; i < end; ++i) {
        char c = stored[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= end) return std::nullopt;
        switch (stored[i]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            if (i + 2 >= end) return std::nullopt;
            int hi = HexDigit(stored[i + 1]);
            int lo = HexDigit(stored[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<uint32_t> ParseNumber(const std::string& stored)
{
    const std::string prefix = kNumberPrefix;
    if (stored.size() != prefix.size() + 8 || stored.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = prefix.size(); i < stored.size(); ++i) {
        int d = HexDigit(stored[i]);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

// The stored form of a value, or nothing when it is missing. Profile gives the default only for a missing key, and
// no stored line can hold a line feed, so that default tells a missing value apart in one read of the file.
std::optional<std::string> ReadStored(const std::filesystem::path& path, const std::string& section,
                                      const std::string& name)
{
    const std::string missing = "\n";
    std::string stored = Profile(path).GetString(SectionName(section), name, missing);
    if (stored == missing) return std::nullopt;
    return stored;
}

// The store may hold the configuration password's hash: it is created readable by its owner only, and later
// writes keep that.
void CreatePrivately(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

} // namespace

Settings::Settings(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path Settings::DefaultPath()
{
    if (const char* env = std::getenv("DAVENTOR_SETTINGS"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Daventor" / "settings.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "Daventor" / "settings.ini";
    return std::filesystem::path("Daventor") / "settings.ini";
}

Settings& Settings::Default()
{
    // Resolved on every call so that a changed environment (tests) takes effect at once; one instance per thread,
    // so that resolving it never races with a read on another thread.
    thread_local Settings settings{std::filesystem::path()};
    settings.m_path = DefaultPath();
    return settings;
}

std::optional<uint32_t> Settings::ReadNumber(const std::string& section, const std::string& name) const
{
    auto stored = ReadStored(m_path, section, name);
    if (!stored) return std::nullopt;
    return ParseNumber(*stored);
}

std::optional<std::string> Settings::ReadText(const std::string& section, const std::string& name) const
{
    auto stored = ReadStored(m_path, section, name);
    if (!stored) return std::nullopt;
    return UnescapeText(*stored);
}

bool Settings::WriteNumber(const std::string& section, const std::string& name, uint32_t value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%08X", kNumberPrefix, value);
    CreatePrivately(m_path);
    return Profile(m_path).WriteString(SectionName(section), name, buf);
}

bool Settings::WriteText(const std::string& section, const std::string& name, const std::string& value)
{
    CreatePrivately(m_path);
    return Profile(m_path).WriteString(SectionName(section), name, EscapeText(value));
}

bool Settings::Remove(const std::string& section, const std::string& name)
{
    if (name.empty()) return false;
    return Profile(m_path).Delete(SectionName(section), name);
}

} // namespace fw
