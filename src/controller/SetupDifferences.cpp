#include "controller/SetupDifferences.h"

#include "framework/Text.h"
#include "link/ports/PortNotify.h"
#include "model/DaventorDoc.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

using namespace fw;
using namespace links;
using namespace model;

namespace controller {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampSection = "VersionControl";
constexpr const char* kDifferencesName = "Differences.kdf";
constexpr int kLivePorts = 10;
constexpr int kLiveRouterSplits = 5;

bool SameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const std::string* FindValue(const fw::ProfileSection* section, const std::string& key)
{
    if (!section) return nullptr;
    for (const auto& [name, value] : section->keys)
        if (SameName(name, key)) return &value;
    return nullptr;
}

// The text files of the set that the comparison knows.
enum class FileKind
{
    None,
    Server,
    Settings,
    Router,
    Panel,
    Users
};

struct SetupFileName
{
    FileKind kind = FileKind::None;
    int number = -1; // router and panel files: the device address
};

// "<prefix>XX<extension>" with one or two hexadecimal digits: the number, else -1.
int NumberedName(const std::string& name, const char* prefix, const char* extension)
{
    const size_t length = std::char_traits<char>::length(prefix);
    const size_t tail = std::char_traits<char>::length(extension);
    if (name.size() <= length + tail || strncasecmp(name.c_str(), prefix, length) != 0 ||
        !SameName(name.substr(name.size() - tail), extension))
        return -1;
    const std::string digits = name.substr(length, name.size() - length - tail);
    if (digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return -1;
    return static_cast<int>(std::stoul(digits, nullptr, 16));
}

SetupFileName ClassifyFile(const std::string& name)
{
    if (SameName(name, "server.ini")) return {FileKind::Server, -1};
    if (SameName(name, "settings.ini")) return {FileKind::Settings, -1};
    if (SameName(name, "users.ini")) return {FileKind::Users, -1};
    if (const int n = NumberedName(name, "router", ".ini"); n >= 0) return {FileKind::Router, n};
    if (const int n = NumberedName(name, "panel", ".ini"); n >= 0) return {FileKind::Panel, n};
    return {};
}

// The device address a file of the set belongs to (router and panel files, the binary panel images), else -1.
int AddressOfFile(const std::string& name)
{
    const SetupFileName file = ClassifyFile(name);
    if (file.kind == FileKind::Router || file.kind == FileKind::Panel) return file.number;
    return NumberedName(name, "panel", ".bin");
}

using FileKey = std::pair<FileKind, int>;

// The known text files of a folder, by kind and number, with their names on disk.
std::map<FileKey, std::string> KeyFiles(const std::string& folder)
{
    std::map<FileKey, std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        const SetupFileName file = ClassifyFile(name);
        if (file.kind != FileKind::None)
            files.emplace(FileKey{file.kind, file.number}, name); // a second spelling of one name is left out
    }
    return files;
}

// Every plain file of a folder, by its name in lower case.
std::map<std::string, std::string> PlainFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        files.emplace(Lower(name), name);
    }
    return files;
}

std::string PathOf(const std::map<FileKey, std::string>& files, const std::string& folder, const FileKey& key)
{
    const auto it = files.find(key);
    return it == files.end() ? std::string() : folder + "/" + it->second;
}

std::string FileTag(FileKind kind, int number)
{
    char tag[16];
    switch (kind) {
    case FileKind::Server:
        return "server";
    case FileKind::Settings:
        return "settings";
    case FileKind::Router:
        std::snprintf(tag, sizeof tag, "Router%02X", number & 0xFF);
        return tag;
    case FileKind::Panel:
        std::snprintf(tag, sizeof tag, "Panel%02X", number & 0xFF);
        return tag;
    case FileKind::Users:
        return "users";
    case FileKind::None:
        break;
    }
    return {};
}

bool IsNumberedSection(const std::string& name, const char* prefix, int first, int last)
{
    for (int n = first; n <= last; ++n)
        if (SameName(name, prefix + std::to_string(n))) return true;
    return false;
}

// Sections whose keys the controller takes while it runs.
bool IsLiveSection(FileKind kind, const std::string& name)
{
    switch (kind) {
    case FileKind::Server:
        for (const char* live : {"Salvos", "RouteBarring", "ControlLevels", "SourceDefinitions",
                                 "DestinationDefinitions", "PhysicalInputs"})
            if (SameName(name, live)) return true;
        return IsNumberedSection(name, "Port", 1, kLivePorts);
    case FileKind::Settings:
        return SameName(name, "General");
    case FileKind::Router:
        return SameName(name, "General") || IsNumberedSection(name, "RouterSplit", 1, kLiveRouterSplits);
    case FileKind::Panel:
        return SameName(name, "PanelDefinition") || SameName(name, "General");
    case FileKind::Users:
    case FileKind::None:
        break;
    }
    return false;
}

bool StartsWith(const std::string& name, const char* prefix)
{
    return strncasecmp(name.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

std::string DescribeFullDownloadChange(FileKind kind, int number, const std::string& section)
{
    if (kind == FileKind::Users) return "users";
    static const std::pair<const char*, const char*> known[] = {{"TieLines", "tie-lines"},
                                                                {"TriggerSalvos", "trigger salvos"},
                                                                {"SpecialRouteMapping", "special route mappings"},
                                                                {"UserDefinitions", "user definitions"}};
    for (const auto& [name, text] : known)
        if (SameName(section, name)) return text;
    if (StartsWith(section, "RouterSplit")) return "router splits 6 and above";
    if (StartsWith(section, "PortConfig")) return "port configuration";
    if (kind == FileKind::Server && StartsWith(section, "Port")) return "controller ports 11 and above";
    return "[" + section + "] of " + FileTag(kind, number);
}

// The sections of either file that cannot go live and differ between them, by name in lower case.
std::set<std::string> UnsentChanges(FileKind kind, const SetupIniText& stored, const SetupIniText& fresh,
                                    std::vector<std::string>* names = nullptr)
{
    std::set<std::string> changed;
    std::set<std::string> seen;
    std::string scratch;
    for (const SetupIniText* file : {&fresh, &stored}) {
        for (const auto& section : file->Sections()) {
            const std::string key = Lower(section.name);
            if (SameName(section.name, kStampSection) || IsLiveSection(kind, section.name) || !seen.insert(key).second)
                continue;
            if (CompareIniSection(scratch, {}, stored, fresh, section.name) == 0) continue;
            changed.insert(key);
            if (names) names->push_back(section.name);
        }
    }
    return changed;
}

// A text file cut at its section headers: the lines before the first header, then one block per section.
struct Block
{
    std::optional<std::string> name;
    std::string text;
};

std::optional<std::string> HeaderName(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    const std::string trimmed = fw::Profile::TrimName(line);
    if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
    const size_t close = trimmed.find(']');
    if (close == std::string::npos) return std::nullopt;
    return fw::Profile::TrimName(std::string_view(trimmed).substr(1, close - 1));
}

std::vector<Block> SplitBlocks(const std::string& text)
{
    std::vector<Block> blocks(1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        if (auto name = HeaderName(line))
            blocks.push_back({std::move(name), line});
        else
            blocks.back().text += line;
    }
    return blocks;
}

std::string EndedLine(std::string text)
{
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    return text;
}

// The new file with every unsent section as the stored file has it (or without it, when the stored file has
// none); the new file itself when nothing is held back.
std::string KeepUnsentSections(FileKind kind, const std::string& storedText, const std::string& newText)
{
    const std::set<std::string> keep =
        UnsentChanges(kind, SetupIniText::FromText(storedText), SetupIniText::FromText(newText));
    if (keep.empty()) return newText;

    const std::vector<Block> stored = SplitBlocks(storedText);
    const std::vector<Block> fresh = SplitBlocks(newText);
    auto held = [&keep](const Block& block) { return block.name && keep.count(Lower(*block.name)) != 0; };
    auto storedBlock = [&stored](const std::string& name) -> const Block* {
        for (const Block& block : stored)
            if (block.name && SameName(*block.name, name)) return &block;
        return nullptr;
    };
    // Held sections the new file lost go back in before its version stamp.
    std::vector<const Block*> lost;
    std::set<std::string> taken;
    for (const Block& block : stored) {
        if (!held(block) || !taken.insert(Lower(*block.name)).second) continue;
        const bool inNew = std::any_of(fresh.begin(), fresh.end(), [&block](const Block& other) {
            return other.name && SameName(*other.name, *block.name);
        });
        if (!inNew) lost.push_back(&block);
    }

    std::string result;
    std::set<std::string> written;
    auto writeLost = [&result, &lost] {
        for (const Block* block : lost)
            result += EndedLine(block->text);
        lost.clear();
    };
    for (const Block& block : fresh) {
        if (block.name && SameName(*block.name, kStampSection)) writeLost();
        if (!held(block)) {
            result += block.text;
            continue;
        }
        if (!written.insert(Lower(*block.name)).second) continue;
        if (const Block* old = storedBlock(*block.name)) result += EndedLine(old->text);
    }
    writeLost();
    return result;
}

} // namespace

SetupIniText::SetupIniText(const std::string& path)
{
    std::string text;
    if (fw::ReadBinaryFile(path, text)) m_sections = fw::Profile::ParseSections(text);
}

SetupIniText SetupIniText::FromText(std::string_view text)
{
    SetupIniText file;
    file.m_sections = fw::Profile::ParseSections(text);
    return file;
}

const fw::ProfileSection* SetupIniText::Find(const std::string& section) const
{
    for (const auto& candidate : m_sections)
        if (SameName(candidate.name, section)) return &candidate;
    return nullptr;
}

int CompareIniSection(std::string& out, const std::string& tag, const SetupIniText& stored, const SetupIniText& fresh,
                      const std::string& section)
{
    const fw::ProfileSection* oldKeys = stored.Find(section);
    const fw::ProfileSection* newKeys = fresh.Find(section);
    const std::string prefix = ".&KEY," + tag + "," + section + ",";
    int count = 0;
    if (newKeys) {
        for (const auto& [key, value] : newKeys->keys) {
            const std::string* old = FindValue(oldKeys, key);
            if (value != (old ? *old : std::string())) {
                out += prefix + key + "=" + value + "\r\n";
                ++count;
            }
        }
    }
    if (oldKeys) {
        // A key the new file still has was settled above, emptied or not: one line clears it. Only keys it lost
        // remain.
        for (const auto& [key, value] : oldKeys->keys) {
            if (!value.empty() && !FindValue(newKeys, key)) {
                out += prefix + key + "=\r\n";
                ++count;
            }
        }
    }
    return count;
}

int CheckSetupFileSets(const std::string& storedFolder, const std::string& newFolder)
{
    auto numbers = [](const std::map<FileKey, std::string>& files, FileKind kind) {
        std::set<int> found;
        for (const auto& [key, name] : files)
            if (key.first == kind) found.insert(key.second);
        return found;
    };
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    const std::set<int> storedRouters = numbers(stored, FileKind::Router);
    const std::set<int> newRouters = numbers(fresh, FileKind::Router);
    if (storedRouters.size() != newRouters.size()) return -1;
    const std::set<int> storedPanels = numbers(stored, FileKind::Panel);
    const std::set<int> newPanels = numbers(fresh, FileKind::Panel);
    if (storedPanels.size() != newPanels.size()) return -2;
    if (storedRouters != newRouters || storedPanels != newPanels) return -3;
    return 0;
}

int WriteSetupDifferences(CDaventorDoc& doc, const std::string& storedFolder, const std::string& newFolder,
                          const std::string& differencesFile, IProgressBar* bar, std::vector<std::string>* fullDownload)
{
    std::error_code error;
    fs::remove(differencesFile, error);
    if (fullDownload) fullDownload->clear();
    if (const int check = CheckSetupFileSets(storedFolder, newFolder); check != 0) return check;

    DownloadChangeFlags& flags = doc.DownloadChanges();
    int steps = 2;
    for (uint32_t flag : {flags.sources, flags.destinations, flags.controlLevels, flags.physicalInputs})
        steps += flag != 0;
    steps += static_cast<int>(
        std::count_if(flags.addresses.begin(), flags.addresses.end(), [](uint32_t a) { return a != 0; }));
    int step = 0;
    auto advance = [&] {
        ++step;
        if (bar) bar->SetPos(std::min(100, step * 100 / steps));
    };
    if (bar) bar->SetPos(0);

    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    std::string text;
    int count = 0;
    // The named sections of one file, in that order.
    auto compare = [&](FileKind kind, int number, std::initializer_list<const char*> sections) {
        const FileKey key{kind, number};
        const SetupIniText oldFile(PathOf(stored, storedFolder, key));
        const SetupIniText newFile(PathOf(fresh, newFolder, key));
        const std::string tag = FileTag(kind, number);
        for (const char* section : sections)
            count += CompareIniSection(text, tag, oldFile, newFile, section);
    };

    {
        const FileKey server{FileKind::Server, -1};
        const SetupIniText oldFile(PathOf(stored, storedFolder, server));
        const SetupIniText newFile(PathOf(fresh, newFolder, server));
        auto section = [&](const std::string& name, bool counted) {
            count += CompareIniSection(text, "server", oldFile, newFile, name);
            if (counted) advance();
        };
        section("Salvos", true);
        section("RouteBarring", true);
        if (flags.controlLevels) section("ControlLevels", true);
        if (flags.sources) section("SourceDefinitions", true);
        if (flags.destinations) section("DestinationDefinitions", true);
        if (flags.physicalInputs || flags.sources) section("PhysicalInputs", true);
        for (int port = 1; port <= kLivePorts; ++port)
            section("Port" + std::to_string(port), false);
    }
    flags.changeCount = count;

    compare(FileKind::Settings, -1, {"General"});
    for (int address = 0; address < static_cast<int>(flags.addresses.size()); ++address) {
        if (!flags.addresses[static_cast<size_t>(address)]) continue;
        if (doc.GetAddressOwnerKind(address) == 2)
            compare(FileKind::Router, address,
                    {"RouterSplit5", "RouterSplit4", "RouterSplit3", "RouterSplit2", "RouterSplit1", "General"});
        compare(FileKind::Panel, address, {"PanelDefinition", "General"});
        advance();
    }

    text += ".&COMMIT\r\n.&DATABASE\r\n";
    if (!fw::WriteBinaryFile(differencesFile, text)) return -4;
    if (fullDownload) *fullDownload = ChangesNeedingFullDownload(storedFolder, newFolder);
    if (bar) bar->SetPos(100);
    return count;
}

std::vector<std::string> ChangesNeedingFullDownload(const std::string& storedFolder, const std::string& newFolder)
{
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    std::set<FileKey> files;
    for (const auto* set : {&stored, &fresh})
        for (const auto& [key, name] : *set)
            files.insert(key);

    std::vector<std::string> changes;
    for (const FileKey& key : files) {
        std::vector<std::string> sections;
        UnsentChanges(key.first, SetupIniText(PathOf(stored, storedFolder, key)),
                      SetupIniText(PathOf(fresh, newFolder, key)), &sections);
        for (const std::string& section : sections) {
            std::string change = DescribeFullDownloadChange(key.first, key.second, section);
            if (std::find(changes.begin(), changes.end(), change) == changes.end())
                changes.push_back(std::move(change));
        }
    }
    return changes;
}

std::string FullDownloadText(const std::vector<std::string>& changes)
{
    std::string text = "These changes need a full download:";
    for (size_t i = 0; i < changes.size(); ++i)
        text += (i == 0 ? " " : ", ") + changes[i];
    return text;
}

int ReplaceSetupFiles(CDaventorDoc& doc, const std::string& newFolder, const std::string& storedFolder)
{
    std::error_code error;
    if (!fs::is_directory(storedFolder, error)) return 0;
    const auto stored = PlainFiles(storedFolder);
    const auto fresh = PlainFiles(newFolder);

    // Per device address (and -1 for the rest): whether the stored copy now holds everything the new files say.
    std::map<int, bool> settled;
    bool serverMoved = false;
    int moved = 0;
    for (const auto& [key, name] : fresh) {
        const fs::path from = fs::path(newFolder) / name;
        if (key == Lower(kDifferencesName)) {
            fs::remove(from, error);
            continue;
        }
        const auto old = stored.find(key);
        const fs::path to = fs::path(storedFolder) / name;
        const SetupFileName file = ClassifyFile(name);
        bool complete = true;
        bool take = true;
        if (file.kind != FileKind::None) {
            std::string newText;
            std::string storedText;
            fw::ReadBinaryFile(from, newText);
            if (old != stored.end()) fw::ReadBinaryFile(fs::path(storedFolder) / old->second, storedText);
            const std::string kept = KeepUnsentSections(file.kind, storedText, newText);
            complete = kept == newText;
            // Without a stored copy there is nothing to keep: the file stays away until a full download.
            if (!complete && old == stored.end())
                take = false;
            else if (!complete && !fw::WriteBinaryFile(from, kept))
                take = false;
        }
        bool ok = false;
        if (take) {
            // Renaming over the stored file replaces it in one step: a failure leaves the stored copy whole.
            fs::rename(from, to, error);
            ok = !error;
            if (ok) {
                ++moved;
                if (old != stored.end() && old->second != name) fs::remove(fs::path(storedFolder) / old->second, error);
            }
        } else {
            fs::remove(from, error);
        }
        if (file.kind == FileKind::Server) serverMoved = ok;
        const int address = AddressOfFile(name);
        auto& state = settled.try_emplace(address, true).first->second;
        state = state && ok && complete;
    }
    // What the new set no longer has is not on the controller either.
    for (const auto& [key, name] : stored)
        if (fresh.count(key) == 0 || key == Lower(kDifferencesName)) fs::remove(fs::path(storedFolder) / name, error);
    fs::remove(newFolder, error); // only when every file left it

    DownloadChangeFlags& flags = doc.DownloadChanges();
    if (serverMoved) flags.sources = flags.destinations = flags.controlLevels = flags.physicalInputs = 0;
    for (size_t address = 0; address < flags.addresses.size(); ++address) {
        const auto it = settled.find(static_cast<int>(address));
        if (it == settled.end() || it->second) flags.addresses[address] = 0;
    }
    flags.changeCount = 0;
    return moved;
}

} // namespace controller
