#include "framework/Profile.h"

#include "framework/Text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fw {
namespace {

// One lock for every profile file of the process: two writers in the same process must not interleave their
// read-modify-write of one file.
std::mutex& WriteLock()
{
    static std::mutex lock;
    return lock;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The file as lines without their line ends. A missing or unreadable file is an empty profile.
std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string> SectionOf(const std::string& line)
{
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(std::string_view(t).substr(1, close - 1));
}

struct KeyLine
{
    std::string key;
    std::string value;
};

// A key line of a section; comments and lines without an equals sign are no keys.
std::optional<KeyLine> KeyOf(const std::string& line)
{
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return KeyLine{Trim(std::string_view(t).substr(0, eq)), Trim(std::string_view(t).substr(eq + 1))};
}

// Index of the header line of the first section with that name.
std::optional<size_t> FindSection(const std::vector<std::string>& lines, const std::string& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionOf(lines[i]);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

// One past the last line of the section whose header is at index header.
size_t SectionEnd(const std::vector<std::string>& lines, size_t header)
{
    size_t i = header + 1;
    while (i < lines.size() && !SectionOf(lines[i]))
        ++i;
    return i;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, size_t header, const std::string& key)
{
    size_t end = SectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i) {
        auto kv = KeyOf(lines[i]);
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> Lookup(const std::filesystem::path& path, const std::string& section, const std::string& key)
{
    std::vector<std::string> lines = ReadLines(path);
    auto header = FindSection(lines, section);
    if (!header) return std::nullopt;
    auto at = FindKey(lines, *header, key);
    if (!at) return std::nullopt;
    return KeyOf(lines[*at])->value;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names that could not be read back as the same name are refused rather than written: a line break would start a
// new line, an equals sign would split the key, a bracket would end the header early.
bool ValidSection(const std::string& section)
{
    return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string::npos &&
           Trim(section) == section;
}

bool ValidKey(const std::string& key)
{
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string::npos && key[0] != '[' && key[0] != ';' &&
           Trim(key) == key;
}

// Writes the lines through a temporary file beside the target and renames it over the target, so a crash or a
// full disk never leaves a half-written profile behind. The file keeps its permissions, and a profile that is a
// link to a file elsewhere stays a link: the file it points to is replaced.
bool SaveLines(const std::filesystem::path& given, const std::vector<std::string>& lines)
{
    std::error_code ec;
    std::filesystem::path path = given;
    if (std::filesystem::is_symlink(given, ec)) {
        path = std::filesystem::weakly_canonical(given, ec);
        if (ec) return false;
    }
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string data;
    for (const auto& line : lines) {
        data += line;
        data += "\r\n";
    }
    mode_t mode = 0666; // narrowed by the umask when the file is new
    struct stat st;
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed) mode = st.st_mode & 07777;

    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(static_cast<long>(::getpid()));
    // A left-over of an earlier run is removed; whatever stands there now is never followed or reused.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok && existed) ok = ::fchmod(fd, mode) == 0;
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::filesystem::path ConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
    return {};
}

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

} // namespace

std::string Profile::TrimName(std::string_view name)
{
    return Trim(name);
}

Profile::Profile(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path Profile::DefaultPath()
{
    if (const char* env = std::getenv("DAVENTOR_PROFILE"); env && *env) return env;
    return DefaultPathIn(ConfigFolder(), ProgramFolder());
}

std::filesystem::path Profile::DefaultPathIn(const std::filesystem::path& userFolder,
                                             const std::filesystem::path& programFolder)
{
    const std::filesystem::path beside = programFolder / "Daventor.ini";
    if (userFolder.empty()) return beside;
    // An installed program cannot write beside itself, and there every user would share one profile.
    const std::filesystem::path own = userFolder / "Daventor" / "Daventor.ini";
    std::error_code ec;
    for (const std::filesystem::path& candidate : {own, userFolder / "Daventor.ini", beside})
        if (std::filesystem::exists(candidate, ec)) return candidate;
    return own;
}

Profile& Profile::Default()
{
    // The path is resolved again on every call so that a changed environment (tests) takes effect at once; one
    // instance per thread, so that resolving it never races with a read on another thread.
    thread_local Profile profile{std::filesystem::path()};
    profile.m_path = DefaultPath();
    return profile;
}

std::string Profile::GetString(const std::string& section, const std::string& key, const std::string& def) const
{
    auto value = Lookup(m_path, section, key);
    return value ? *value : def;
}

int Profile::GetInt(const std::string& section, const std::string& key, int def) const
{
    auto value = Lookup(m_path, section, key);
    return value ? ParseInt(*value, def) : def;
}

int Profile::ParseInt(std::string_view v, int def)
{
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    if (i >= v.size() || v[i] < '0' || v[i] > '9') return def;
    // Saturate rather than overflow on absurdly long numbers.
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

bool Profile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) return false;
    std::lock_guard<std::mutex> guard(WriteLock());
    std::vector<std::string> lines = ReadLines(m_path);
    const std::string keyLine = key + "=" + value;
    auto header = FindSection(lines, section);
    if (!header) {
        lines.push_back("[" + section + "]");
        lines.push_back(keyLine);
        return SaveLines(m_path, lines);
    }
    if (auto at = FindKey(lines, *header, key)) {
        lines[*at] = keyLine;
        return SaveLines(m_path, lines);
    }
    // A new key goes after the section's last non-empty line, so the blank line that separates it from the next
    // section stays where it was.
    size_t insert = SectionEnd(lines, *header);
    while (insert > *header + 1 && Trim(lines[insert - 1]).empty())
        --insert;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), keyLine);
    return SaveLines(m_path, lines);
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool Profile::HasKey(const std::string& section, const std::string& key) const
{
    return Lookup(m_path, section, key).has_value();
}

bool Profile::Delete(const std::string& section, const std::string& key)
{
    std::lock_guard<std::mutex> guard(WriteLock());
    std::vector<std::string> lines = ReadLines(m_path);
    auto header = FindSection(lines, section);
    if (!header) return true;
    if (key.empty()) {
        size_t end = SectionEnd(lines, *header);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*header),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
        auto at = FindKey(lines, *header, key);
        if (!at) return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    }
    return SaveLines(m_path, lines);
}

std::vector<std::pair<std::string, std::string>> Profile::GetSection(const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> lines = ReadLines(m_path);
    auto header = FindSection(lines, section);
    if (!header) return out;
    size_t end = SectionEnd(lines, *header);
    for (size_t i = *header + 1; i < end; ++i) {
        auto kv = KeyOf(lines[i]);
        if (!kv) continue;
        bool seen = false;
        for (const auto& [k, v] : out)
            seen = seen || SameName(k, kv->key);
        if (!seen) out.emplace_back(kv->key, kv->value);
    }
    return out;
}

std::vector<std::string> Profile::GetSectionNames() const
{
    std::vector<std::string> out;
    for (const auto& line : ReadLines(m_path)) {
        auto name = SectionOf(line);
        if (!name) continue;
        bool seen = false;
        for (const auto& n : out)
            seen = seen || SameName(n, *name);
        if (!seen) out.push_back(*name);
    }
    return out;
}

std::vector<ProfileSection> Profile::ParseSections(std::string_view text)
{
    std::vector<ProfileSection> sections;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (auto name = SectionOf(line)) {
            sections.push_back(ProfileSection{*name, {line}, {}});
            continue;
        }
        if (sections.empty()) continue;
        ProfileSection& section = sections.back();
        section.lines.push_back(line);
        if (auto kv = KeyOf(line)) {
            bool seen = false;
            for (const auto& [k, v] : section.keys)
                seen = seen || SameName(k, kv->key);
            if (!seen) section.keys.emplace_back(kv->key, kv->value);
        }
    }
    return sections;
}

bool Profile::AddMissingSections(const std::vector<const ProfileSection*>& sections)
{
    std::lock_guard<std::mutex> guard(WriteLock());
    std::vector<std::string> lines = ReadLines(m_path);
    const size_t before = lines.size();
    for (const ProfileSection* section : sections) {
        if (!ValidSection(section->name) || FindSection(lines, section->name)) continue;
        // A blank line keeps the new section apart from whatever the file ended with.
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.insert(lines.end(), section->lines.begin(), section->lines.end());
    }
    return lines.size() == before || SaveLines(m_path, lines);
}

std::string Profile::MissingSectionText(const std::string& section) const
{
    return "The section \"" + section + "\" is missing from " + PathText(m_path) + ".";
}

} // namespace fw
