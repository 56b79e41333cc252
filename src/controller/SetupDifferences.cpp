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

// The files of the set that the comparison knows: the text files, then the binary ones and the schedule.
enum class FileKind
{
    None,
    Server,
    Settings,
    Router,
    Panel,
    Users,
    PanelImage, // "Panel%02X.bin" of an E-series panel
    NameTable,  // "ntable.bin"
    Schedule
};

// Files the comparison reads section by section.
bool IsTextKind(FileKind kind)
{
    return kind == FileKind::Server || kind == FileKind::Settings || kind == FileKind::Router ||
           kind == FileKind::Panel || kind == FileKind::Users;
}

// Files the controller only takes with a full download, compared byte by byte.
bool IsBinaryKind(FileKind kind)
{
    return kind == FileKind::PanelImage || kind == FileKind::NameTable;
}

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
    if (SameName(name, "ntable.bin")) return {FileKind::NameTable, -1};
    if (SameName(name, "schedule.ini")) return {FileKind::Schedule, -1};
    if (const int n = NumberedName(name, "router", ".ini"); n >= 0) return {FileKind::Router, n};
    if (const int n = NumberedName(name, "panel", ".ini"); n >= 0) return {FileKind::Panel, n};
    if (const int n = NumberedName(name, "panel", ".bin"); n >= 0) return {FileKind::PanelImage, n};
    return {};
}

// The device address a file of the set belongs to (router and panel files, the binary panel images), else -1.
int AddressOfFile(const std::string& name)
{
    const SetupFileName file = ClassifyFile(name);
    return file.kind == FileKind::Router || file.kind == FileKind::Panel || file.kind == FileKind::PanelImage
               ? file.number
               : -1;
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

// Whether two files hold the same bytes; a missing file (an empty path) matches nothing.
bool SameBytes(const std::string& first, const std::string& second)
{
    std::string a;
    std::string b;
    return !first.empty() && !second.empty() && fw::ReadBinaryFile(first, a) && fw::ReadBinaryFile(second, b) && a == b;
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
    case FileKind::PanelImage:
    case FileKind::NameTable:
    case FileKind::Schedule:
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
    default:
        break;
    }
    return false;
}

bool AddressMarked(const DownloadChangeFlags& flags, int address)
{
    return address >= 0 && address < static_cast<int>(flags.addresses.size()) &&
           flags.addresses[static_cast<size_t>(address)] != 0;
}

// The sections a live update compares and sends of one file, in the order they go: the live sections the change
// flags mark. Whatever else differs stays with the stored copy until a full download.
std::vector<std::string> SentSections(const CDaventorDoc& doc, FileKind kind, int number)
{
    const DownloadChangeFlags& flags = doc.DownloadChanges();
    std::vector<std::string> sections;
    switch (kind) {
    case FileKind::Server:
        sections = {"Salvos", "RouteBarring"};
        if (flags.controlLevels) sections.emplace_back("ControlLevels");
        if (flags.sources) sections.emplace_back("SourceDefinitions");
        if (flags.destinations) sections.emplace_back("DestinationDefinitions");
        if (flags.physicalInputs || flags.sources) sections.emplace_back("PhysicalInputs");
        for (int port = 1; port <= kLivePorts; ++port)
            sections.push_back("Port" + std::to_string(port));
        break;
    case FileKind::Settings:
        sections = {"General"};
        break;
    case FileKind::Router:
        // Only the first address of a frame has its router file compared.
        if (AddressMarked(flags, number) && doc.GetAddressOwnerKind(number) == 2)
            sections = {"RouterSplit5", "RouterSplit4", "RouterSplit3", "RouterSplit2", "RouterSplit1", "General"};
        break;
    case FileKind::Panel:
        if (AddressMarked(flags, number)) sections = {"PanelDefinition", "General"};
        break;
    default:
        break;
    }
    return sections;
}

bool Contains(const std::vector<std::string>& sections, const std::string& name)
{
    return std::any_of(sections.begin(), sections.end(),
                       [&name](const std::string& section) { return SameName(section, name); });
}

bool StartsWith(const std::string& name, const char* prefix)
{
    return strncasecmp(name.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

// Calls `changed` with each key of a section whose value differs between the stored and the new file: the keys
// of the new file in order, then the keys only the stored file has (when they held a value).
template <typename Changed>
void ForEachChangedKey(const SetupIniText& stored, const SetupIniText& fresh, const std::string& section,
                       Changed changed)
{
    const fw::ProfileSection* oldKeys = stored.Find(section);
    const fw::ProfileSection* newKeys = fresh.Find(section);
    if (newKeys) {
        for (const auto& [key, value] : newKeys->keys) {
            const std::string* old = FindValue(oldKeys, key);
            if (value != (old ? *old : std::string())) changed(key, value);
        }
    }
    if (oldKeys) {
        // A key the new file still has was settled above, emptied or not: one line clears it. Only keys it lost
        // remain.
        for (const auto& [key, value] : oldKeys->keys)
            if (!value.empty() && !FindValue(newKeys, key)) changed(key, std::string());
    }
}

// A live section that went unsent because its change flag was not set: what the user knows it by.
void DescribeUnmarkedChange(FileKind kind, int number, const std::string& section, const SetupIniText& stored,
                            const SetupIniText& fresh, std::vector<std::string>& out)
{
    static const std::pair<const char*, const char*> groups[] = {{"ControlLevels", "control levels"},
                                                                 {"SourceDefinitions", "source definitions"},
                                                                 {"DestinationDefinitions", "destination definitions"},
                                                                 {"PhysicalInputs", "physical inputs"}};
    if (kind == FileKind::Server) {
        for (const auto& [name, text] : groups)
            if (SameName(section, name)) {
                out.emplace_back(text);
                return;
            }
    }
    static const std::pair<const char*, const char*> panelKeys[] = {{"LcdModes", "LCD modes"},
                                                                    {"SrceDisplay", "route status displays"}};
    const std::string whole = "[" + section + "] of " + FileTag(kind, number);
    ForEachChangedKey(stored, fresh, section, [&](const std::string& key, const std::string&) {
        std::string text = whole;
        if (kind == FileKind::Panel)
            for (const auto& [name, known] : panelKeys)
                if (SameName(key, name)) text = known;
        out.push_back(text);
    });
}

// A section that cannot go live: what the user knows it by.
std::string DescribeHeldSection(FileKind kind, int number, const std::string& section)
{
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

void DescribeFullDownloadChange(FileKind kind, int number, const std::string& section, const SetupIniText& stored,
                                const SetupIniText& fresh, std::vector<std::string>& out)
{
    if (kind == FileKind::Users) {
        out.emplace_back("users");
        return;
    }
    if (IsLiveSection(kind, section)) {
        DescribeUnmarkedChange(kind, number, section, stored, fresh, out);
        return;
    }
    out.push_back(DescribeHeldSection(kind, number, section));
}

// The sections of either file that a live update does not send (`sent` names those it does) and differ between
// them, by name in lower case.
std::set<std::string> UnsentChanges(const std::vector<std::string>& sent, const SetupIniText& stored,
                                    const SetupIniText& fresh, std::vector<std::string>* names = nullptr)
{
    std::set<std::string> changed;
    std::set<std::string> seen;
    std::string scratch;
    for (const SetupIniText* file : {&fresh, &stored}) {
        for (const auto& section : file->Sections()) {
            const std::string key = Lower(section.name);
            if (SameName(section.name, kStampSection) || Contains(sent, section.name) || !seen.insert(key).second)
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
std::string KeepUnsentSections(const std::vector<std::string>& sent, const std::string& storedText,
                               const std::string& newText)
{
    const std::set<std::string> keep =
        UnsentChanges(sent, SetupIniText::FromText(storedText), SetupIniText::FromText(newText));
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
    const std::string prefix = ".&KEY," + tag + "," + section + ",";
    int count = 0;
    ForEachChangedKey(stored, fresh, section, [&](const std::string& key, const std::string& value) {
        out += prefix + key + "=" + value + "\r\n";
        ++count;
    });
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
    // The sections of one file that go live; `counted`, when given, says which of them move the bar.
    auto compare = [&](FileKind kind, int number, bool (*counted)(const std::string&)) {
        const std::vector<std::string> sections = SentSections(doc, kind, number);
        if (sections.empty()) return;
        const FileKey key{kind, number};
        const SetupIniText oldFile(PathOf(stored, storedFolder, key));
        const SetupIniText newFile(PathOf(fresh, newFolder, key));
        const std::string tag = FileTag(kind, number);
        for (const std::string& section : sections) {
            count += CompareIniSection(text, tag, oldFile, newFile, section);
            if (counted && counted(section)) advance();
        }
    };

    compare(FileKind::Server, -1, [](const std::string& section) { return !StartsWith(section, "Port"); });
    flags.changeCount = count;

    compare(FileKind::Settings, -1, nullptr);
    for (int address = 0; address < static_cast<int>(flags.addresses.size()); ++address) {
        if (!flags.addresses[static_cast<size_t>(address)]) continue;
        compare(FileKind::Router, address, nullptr);
        compare(FileKind::Panel, address, nullptr);
        advance();
    }

    text += ".&COMMIT\r\n.&DATABASE\r\n";
    if (!fw::WriteBinaryFile(differencesFile, text)) return -4;
    if (fullDownload) *fullDownload = ChangesNeedingFullDownload(doc, storedFolder, newFolder);
    if (bar) bar->SetPos(100);
    return count;
}

std::vector<std::string> ChangesNeedingFullDownload(const CDaventorDoc& doc, const std::string& storedFolder,
                                                    const std::string& newFolder)
{
    const auto stored = KeyFiles(storedFolder);
    const auto fresh = KeyFiles(newFolder);
    std::set<FileKey> files;
    for (const auto* set : {&stored, &fresh})
        for (const auto& [key, name] : *set)
            files.insert(key);

    std::vector<std::string> found;
    for (const auto& [kind, number] : files) {
        const std::string oldPath = PathOf(stored, storedFolder, {kind, number});
        const std::string newPath = PathOf(fresh, newFolder, {kind, number});
        if (IsBinaryKind(kind)) {
            if (!SameBytes(oldPath, newPath))
                found.emplace_back(kind == FileKind::NameTable ? "the name table" : "E-series panel images");
            continue;
        }
        if (!IsTextKind(kind)) continue;
        const SetupIniText oldFile(oldPath);
        const SetupIniText newFile(newPath);
        std::vector<std::string> sections;
        UnsentChanges(SentSections(doc, kind, number), oldFile, newFile, &sections);
        for (const std::string& section : sections)
            DescribeFullDownloadChange(kind, number, section, oldFile, newFile, found);
    }
    std::vector<std::string> changes;
    for (std::string& change : found)
        if (std::find(changes.begin(), changes.end(), change) == changes.end()) changes.push_back(std::move(change));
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
        const std::string oldPath =
            old == stored.end() ? std::string() : (fs::path(storedFolder) / old->second).string();
        bool complete = true;
        bool take = true;
        if (IsBinaryKind(file.kind)) {
            // Panel images and the name table never go live: the stored copy keeps what the controller has.
            complete = take = SameBytes(oldPath, from.string());
        } else if (IsTextKind(file.kind)) {
            std::string newText;
            std::string storedText;
            fw::ReadBinaryFile(from, newText);
            if (!oldPath.empty()) fw::ReadBinaryFile(oldPath, storedText);
            const std::string kept = KeepUnsentSections(SentSections(doc, file.kind, file.number), storedText, newText);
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
    // A live update removes nothing from the controller: a file the new set no longer has (the image of a panel
    // deleted since) stays until a full download.
    for (const auto& [key, name] : stored) {
        if (key == Lower(kDifferencesName))
            fs::remove(fs::path(storedFolder) / name, error);
        else if (fresh.count(key) == 0)
            settled[AddressOfFile(name)] = false;
    }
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
