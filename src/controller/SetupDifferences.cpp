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
#include <set>
#include <system_error>

using namespace fw;
using namespace links;
using namespace model;

namespace controller {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampSection = "VersionControl";

bool SameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

const std::string* FindValue(const fw::ProfileSection* section, const std::string& key)
{
    if (!section) return nullptr;
    for (const auto& [name, value] : section->keys)
        if (SameName(name, key)) return &value;
    return nullptr;
}

// The kinds of file that travel as keys, with the sections the controller wants first.
enum class FileKind
{
    None,
    Server,
    Settings,
    Router,
    Panel
};

struct SetupFileName
{
    FileKind kind = FileKind::None;
    int number = -1; // router and panel files: the device address
};

SetupFileName ClassifyFile(const std::string& name)
{
    if (SameName(name, "server.ini")) return {FileKind::Server, -1};
    if (SameName(name, "settings.ini")) return {FileKind::Settings, -1};
    for (auto [prefix, kind] : {std::pair{"router", FileKind::Router}, std::pair{"panel", FileKind::Panel}}) {
        const size_t length = std::char_traits<char>::length(prefix);
        if (name.size() <= length + 4 || strncasecmp(name.c_str(), prefix, length) != 0 ||
            !SameName(name.substr(name.size() - 4), ".ini"))
            continue;
        const std::string digits = name.substr(length, name.size() - length - 4);
        if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(),
                                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return {};
        return {kind, static_cast<int>(std::stoul(digits, nullptr, 16))};
    }
    return {};
}

// The setup files of a folder that travel as keys, by kind and number, with their names on disk.
std::map<std::pair<FileKind, int>, std::string> KeyFiles(const std::string& folder)
{
    std::map<std::pair<FileKind, int>, std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        const SetupFileName file = ClassifyFile(name);
        if (file.kind != FileKind::None)
            files.emplace(std::pair{file.kind, file.number}, name); // a second spelling of one name is left out
    }
    return files;
}

std::vector<std::string> LeadingSections(FileKind kind)
{
    switch (kind) {
    case FileKind::Server: {
        std::vector<std::string> sections{
            "Salvos", "RouteBarring", "ControlLevels", "SourceDefinitions", "DestinationDefinitions", "PhysicalInputs"};
        for (int port = 1; port <= 10; ++port)
            sections.push_back("Port" + std::to_string(port));
        return sections;
    }
    case FileKind::Settings:
        return {"General"};
    case FileKind::Router:
        return {"RouterSplit5", "RouterSplit4", "RouterSplit3", "RouterSplit2", "RouterSplit1", "General"};
    case FileKind::Panel:
        return {"PanelDefinition", "General"};
    case FileKind::None:
        break;
    }
    return {};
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
    case FileKind::None:
        break;
    }
    return {};
}

// Every section of both files once, the leading ones first in their order, then the new file's, then those only
// the stored file still has; never the version stamp, which differs on every write.
std::vector<std::string> SectionsToCompare(FileKind kind, const SetupIniText& stored, const SetupIniText& fresh)
{
    std::vector<std::string> sections;
    auto add = [&sections](const std::string& name) {
        if (SameName(name, kStampSection)) return;
        for (const std::string& known : sections)
            if (SameName(known, name)) return;
        sections.push_back(name);
    };
    for (const std::string& name : LeadingSections(kind))
        add(name);
    for (const auto& section : fresh.Sections())
        add(section.name);
    for (const auto& section : stored.Sections())
        add(section.name);
    return sections;
}

int CompareFile(std::string& out, FileKind kind, int number, const std::string& storedPath, const std::string& newPath)
{
    const SetupIniText stored(storedPath);
    const SetupIniText fresh(newPath);
    const std::string tag = FileTag(kind, number);
    int count = 0;
    for (const std::string& section : SectionsToCompare(kind, stored, fresh))
        count += CompareIniSection(out, tag, stored, fresh, section);
    return count;
}

std::set<int> Numbers(const std::map<std::pair<FileKind, int>, std::string>& files, FileKind kind)
{
    std::set<int> numbers;
    for (const auto& [key, name] : files)
        if (key.first == kind) numbers.insert(key.second);
    return numbers;
}

} // namespace

SetupIniText::SetupIniText(const std::string& path)
{
    std::string text;
    if (fw::ReadBinaryFile(path, text)) m_sections = fw::Profile::ParseSections(text);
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
        // A key the new file still has was settled above, emptied or not; only keys it lost remain.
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
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    const std::set<int> storedRouters = Numbers(stored, FileKind::Router);
    const std::set<int> newRouters = Numbers(fresh, FileKind::Router);
    if (storedRouters.size() != newRouters.size()) return -1;
    const std::set<int> storedPanels = Numbers(stored, FileKind::Panel);
    const std::set<int> newPanels = Numbers(fresh, FileKind::Panel);
    if (storedPanels.size() != newPanels.size()) return -2;
    if (storedRouters != newRouters || storedPanels != newPanels) return -3;
    return 0;
}

int WriteSetupDifferences(const std::string& storedFolder, const std::string& newFolder,
                          const std::string& differencesFile, IProgressBar* bar)
{
    std::error_code error;
    fs::remove(differencesFile, error);
    if (const int check = CheckSetupFileSets(storedFolder, newFolder); check != 0) return check;
    if (bar) bar->SetPos(0);

    // The file set check has made both folders hold the same router and panel numbers.
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    std::set<std::pair<FileKind, int>> files;
    for (const auto& [key, name] : fresh)
        files.insert(key);
    for (const auto& [key, name] : stored)
        files.insert(key);
    for (FileKind always : {FileKind::Server, FileKind::Settings})
        files.insert({always, -1});
    // Per device address the router file comes before the panel file of the same number.
    std::vector<std::pair<FileKind, int>> order(files.begin(), files.end());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const bool aDevice = a.first == FileKind::Router || a.first == FileKind::Panel;
        const bool bDevice = b.first == FileKind::Router || b.first == FileKind::Panel;
        if (aDevice != bDevice) return !aDevice;
        if (!aDevice) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return a.first < b.first;
    });

    std::string text;
    int count = 0;
    int done = 0;
    for (const auto& key : order) {
        auto pathIn = [&key](const std::map<std::pair<FileKind, int>, std::string>& names, const std::string& folder) {
            const auto it = names.find(key);
            return it == names.end() ? std::string() : folder + "/" + it->second;
        };
        count += CompareFile(text, key.first, key.second, pathIn(stored, storedFolder), pathIn(fresh, newFolder));
        if (bar) bar->SetPos(static_cast<int>(++done * 100 / order.size()));
    }
    text += ".&COMMIT\r\n.&DATABASE\r\n";
    if (!fw::WriteBinaryFile(differencesFile, text)) return -4;
    return count;
}

int ReplaceSetupFiles(CDaventorDoc& doc, const std::string& newFolder, const std::string& storedFolder)
{
    std::error_code error;
    if (!fs::is_directory(storedFolder, error)) return 0;
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    int moved = 0;
    bool all = true;
    for (const auto& [key, name] : fresh) {
        // Renaming over the stored file replaces it in one step: a failure leaves the stored copy whole.
        fs::rename(fs::path(newFolder) / name, fs::path(storedFolder) / name, error);
        if (error) {
            all = false;
            continue;
        }
        ++moved;
        const auto old = stored.find(key);
        if (old != stored.end() && old->second != name) fs::remove(fs::path(storedFolder) / old->second, error);
    }
    if (all) {
        fs::remove_all(newFolder, error);
        doc.DownloadChanges().Clear();
    }
    return moved;
}

} // namespace controller
