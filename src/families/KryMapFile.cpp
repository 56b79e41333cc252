/*
 * Finds, creates and reads the per-mode Kry map file. It is an INI profile: its [General] section
 * holds the sub-frame count, the redundancy and the Crolt blocks, and its [D<n>] sections hold
 * each destination's main and redundant crosspoint values and feeds. EnsureKryMapFile can write a
 * built-in default map once the user agrees, and ReadKryMapFileSummary reads only the general
 * keys. WriteKryRouterToskFromMapFile loads the whole file once into MapFileText and fills a Tosk
 * tree with cards, crosspoint sizes, per-destination routes, settings and network attributes taken
 * from the frame's option lines. ExportKryMapFileTosk asks for a target file, builds that tree
 * under a root and writes it out.
 */
#include "families/KryMapFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "families/KryTosk.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/Frame.h"
#include "util/NumberText.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// Profile strings of the map file are read as the short fixed buffer the format was written for.
std::string ReadMapString(const fw::Profile& file, const char* section, const char* key)
{
    std::string value = file.GetString(section, key, "");
    // A value longer than 99 characters is cut to 99, the same cap MapFileText::Get applies, so
    // both readers see the same text.
    if (value.size() > 99) value.resize(99);
    return value;
}

// Builds the default map with CRLF line ends: three crosspoint sections of 576 inputs and 288
// outputs, then 1728 destination sections. No SubFrameCount is written, so readers of this text
// fall back to their defaults.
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
        // Destinations 1-288 get M=1, MF0=MF1=n, R=2 and RF0=n. Destinations 289-576 get M=3,
        // MF0=MF1=n, R=2 and RF0=n-288. Destinations 577-1152 get M=2, with MF1 counting from 1 in
        // each block of 288. Everything above that stays zero, and a zero feed later reads as no
        // route. For example, D300 is M=3, MF0=300, MF1=300, R=2, RF0=12.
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

// Writes the whole string, resuming after partial writes and retrying writes interrupted by a
// signal. Any other error, or a write of zero bytes, gives false.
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
    // Only the low eight bits of the mode are used, as two lower-case hex digits: mode 27 gives
    // "Map1b.ini", 256 gives "Map00.ini" and -1 gives "Mapff.ini".
    std::snprintf(name, sizeof name, "Map%02x.ini", static_cast<unsigned>(mode) & 0xFFu);
    return fw::Profile::DefaultPath().parent_path() / name;
}

bool EnsureKryMapFile(const std::filesystem::path& path)
{
    // A successful read-write open is the existence test. A file that exists but cannot be written
    // therefore counts as missing and leads to the question below.
    const int existing = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (existing >= 0) {
        ::close(existing);
        return true;
    }
    if (fw::MessageBox("Map file for the selected router mode is missing. Do you want to use default one?",
                       fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
        return false;
    // O_EXCL makes creation fail rather than overwrite when something already sits at the path,
    // such as a read-only file that failed the test above. That case returns false without another
    // message.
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
    // These defaults are set first, so a missing file or missing keys leave frameCount at 1 and
    // croltUsed false.
    frameCount = 1;
    croltUsed = false;
    const std::string count = ReadMapString(file, "General", "SubFrameCount");
    // A non-empty value is parsed in base 10, with 0 passed to ParseNumberOr as the fallback.
    if (!count.empty()) frameCount = ParseNumberOr(count, 0, 10);
    // Only the exact, case-sensitive text "Used" counts. CroltMiddle is not consulted here,
    // although the route writer does consult it.
    croltUsed =
        ReadMapString(file, "General", "CroltTop") == "Used" || ReadMapString(file, "General", "CroltBottom") == "Used";
}

namespace {

// The map file read once: 1728 destination sections would otherwise each be a pass over the whole file.
class MapFileText
{
public:
    // Section names are trimmed and lower-cased. When a name occurs twice, only the first
    // section's keys are kept. A file that cannot be opened gives no sections, so every lookup
    // returns its default.
    explicit MapFileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (fw::ProfileSection& s : fw::Profile::ParseSections(text.str())) {
            const std::string name = Lower(fw::Profile::TrimName(s.name));
            if (!m_sections.count(name)) m_sections.emplace(name, std::move(s.keys));
        }
    }
    // Section and key are matched case-insensitively, and keys are scanned in file order, so the
    // first match wins. Found values are cut to 99 characters like ReadMapString. A missing
    // section or key returns def, while a key that is present but empty returns empty text.
    std::string Get(const std::string& section, const std::string& key, const std::string& def = "") const
    {
        const auto it = m_sections.find(Lower(section));
        if (it == m_sections.end()) return def;
        const std::string k = Lower(key);
        for (const auto& [name, value] : it->second)
            if (Lower(fw::Profile::TrimName(name)) == k) return value.substr(0, 99);
        return def;
    }
    // A missing or empty value gives def. Any other text is parsed in base 10 with def as the
    // fallback, so a missing XPT section yields 0 sizes.
    int Number(const std::string& section, const std::string& key, int def = 0) const
    {
        const std::string text = Get(section, key);
        return text.empty() ? def : ParseNumberOr(text, def, 10);
    }

private:
    static std::string Lower(std::string s)
    {
        // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
        // values, which it does not accept.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // Keyed by trimmed, lower-cased section name. Each entry keeps that section's key/value pairs
    // in file order so Get can scan them.
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> m_sections;
};

// The same read-write open test that EnsureKryMapFile uses. The descriptor is closed at once.
bool CanOpenForUpdate(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string Route(int m, int r, int mf, int rf)
{
    // Each of the four values is followed by a comma, so Route(1, 130, 5, 5) gives "1,130,5,5,".
    return std::to_string(m) + "," + std::to_string(r) + "," + std::to_string(mf) + "," + std::to_string(rf) + ",";
}

// The first blank-free word after the "=" of an option line.
std::string FirstWord(const std::string& line)
{
    // A line without "=", or with only blanks after it, gives empty text. "Key=  abc def" gives
    // "abc".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return {};
    const size_t b = line.find_first_not_of(" \t\r\n", eq + 1);
    if (b == std::string::npos) return {};
    const size_t e = line.find_first_of(" \t\r\n", b);
    return line.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

} // namespace

bool WriteKryRouterToskFromMapFile(CToskObject& node, CFrame& frame)
{
    // All child nodes are created up front, so they appear in this order in the tree even when
    // some stay empty.
    CToskObject* kry = node.AddObject("KnownFrames")->AddObject("KRY");
    CToskObject* routerConfig = kry->AddObject("RouterConfig");
    CToskObject* network = kry->AddObject("NetworkSettings");
    CToskObject* defaults = kry->AddObject("KnownDefaults");
    CToskObject* timingPlanes = kry->AddObject("KnownTimingPlanes");
    CToskObject* exceptions = kry->AddObject("KnownExceptions");
    CToskObject* cards = kry->AddObject("KnownCards");
    CToskObject* routeMap = kry->AddObject("KnownRouteMap");
    CToskObject* monitoring = kry->AddObject("KnownMonitoringDests");

    std::filesystem::path mapPath = KryMapFilePath(frame.m_kryMapMode);
    // When the mode's own file cannot be opened for update, "Map.ini" in the same folder is used
    // instead. That file is created from the default text if the user agrees.
    if (!CanOpenForUpdate(mapPath)) {
        mapPath = mapPath.parent_path() / "Map.ini";
        if (!EnsureKryMapFile(mapPath)) {
            fw::MessageBox("Failed to load map file.", fw::Buttons::Ok);
            return false;
        }
    }
    const MapFileText map(mapPath);
    // A missing SubFrameCount reads as "1". Clamping keeps a negative or oversized count from
    // indexing past m_krySlots in the loops below, and the clamped value is what the frame keeps.
    const std::string countText = map.Get("General", "SubFrameCount", "1");
    // The record holds four sub-frames at most.
    frame.m_krySubFrameCount = std::clamp(ParseNumberOr(countText, 0, 10), 0, CFrame::kKrySubFrames);
    const int frames = frame.m_krySubFrameCount;

    // Each sub-frame gets its network nodes, one OutputCard per slot whose Outputs is that slot's
    // m_mode, and three XptCard nodes.
    for (int g = 0; g < frames; ++g) {
        CToskObject* sub = cards->AddIndexedObject("SubFrame", g + 1);
        WriteKryNetNodes(*sub, frame, g);
        for (int c = 0; c < CFrame::kKrySlots; ++c) {
            CToskObject* card = sub->AddIndexedObject("OutputCard", c + 1);
            card->AddIntAttribute("Inputs", 0);
            card->AddIntAttribute("Outputs", frame.m_krySlots[static_cast<size_t>(g)][static_cast<size_t>(c)].m_mode);
        }
        for (int c = 1; c <= 3; ++c) {
            char section[16];
            // Crosspoint sections are numbered across sub-frames in hex: sub-frame 0 reads
            // XPT01-XPT03, sub-frame 1 reads XPT04-XPT06, and the last card of sub-frame 3 reads
            // "XPT0c".
            std::snprintf(section, sizeof section, "XPT%02x", static_cast<unsigned>(3 * g + c));
            CToskObject* xpt = sub->AddIndexedObject("XptCard", c);
            xpt->AddIntAttribute("Inputs", map.Number(section, "Inputs"));
            xpt->AddIntAttribute("Outputs", map.Number(section, "Outputs"));
        }
    }

    const std::string redundancy = map.Get("General", "Redundancy");
    const bool shared = redundancy == "Shared";
    // Redundant paths are read only when Redundancy is exactly "Shared" or "UnShared". Any other
    // value, including a missing key, writes main paths only.
    const bool redundant = shared || redundancy == "UnShared";

    // Holds one DST object per destination number, so "route", "routeEI" and Crolt routes that
    // reach the same number all land on one object. dests[d] starts as null on first access, and
    // objects are created in order of first use.
    std::map<int, CToskObject*> dests;
    auto dst = [&](int d) {
        CToskObject*& object = dests[d];
        if (!object) object = routeMap->AddIndexedObject("DST", d);
        return object;
    };
    // Formats a key pattern with the slot's feed number: key("MF%d", 2) gives "MF2".
    auto key = [](const char* pattern, int f) {
        char text[16];
        std::snprintf(text, sizeof text, pattern, f);
        return std::string(text);
    };
    // d numbers the first 18 outputs of each slot, and e = d + 576 numbers the second 18. Both
    // advance for every k, even skipped ones, so each slot owns a fixed block: the second slot of
    // sub-frame 0 covers D19-D36 and D595-D612.
    int d = 1;
    int e = 577;
    for (int g = 0; g < frames; ++g)
        for (int j = 0; j < CFrame::kKrySlots; ++j) {
            const KrySlot& card = frame.m_krySlots[static_cast<size_t>(g)][static_cast<size_t>(j)];
            // The partner is the slot 16 positions away in the same sub-frame. It matters only for
            // dropping shared redundancy next to a slot whose m_third is 1.
            const KrySlot& partner =
                frame.m_krySlots[static_cast<size_t>(g)][static_cast<size_t>(j < 16 ? j + 16 : j - 16)];
            // n is the slot's output count, and f picks which MF/RF key is read. An n of 0 writes
            // nothing for the slot, and an n above 18 also reads the e destination.
            const int n = card.m_mode;
            const int f = card.m_third;
            for (int k = 1; k <= 18; ++k, ++d, ++e) {
                if (k > n) continue;
                const std::string sd = "D" + std::to_string(d);
                // Reads one main/redundant pair for destination sd. A feed key is read only for a
                // nonzero value, and a zero feed drops that value. Under Shared redundancy, the
                // redundant value gets bit 0x80 (2 becomes 130) unless this card or its partner
                // has m_third 1, in which case it is dropped.
                auto path = [&](const char* m, const char* mfKey, const char* r, const char* rfKey, int& mv, int& rv,
                                int& mf, int& rf) {
                    mv = map.Number(sd, m);
                    mf = mv ? map.Number(sd, key(mfKey, f)) : 0;
                    if (mf == 0) mv = 0;
                    rv = rf = 0;
                    if (!redundant) return;
                    rv = map.Number(sd, r);
                    rf = rv ? map.Number(sd, key(rfKey, f)) : 0;
                    if (rf == 0) rv = 0;
                    if (shared && rv) {
                        if (card.m_third == 1 || partner.m_third == 1)
                            rv = rf = 0;
                        else
                            rv |= 0x80;
                    }
                };
                int m = 0, r = 0, mf = 0, rf = 0, m1 = 0, r1 = 0, m1f = 0, r1f = 0;
                path("M", "MF%d", "R", "RF%d", m, r, mf, rf);
                // M1/R1 and their feeds give a second route, written as "routeEI". The default map
                // has no M1 or R1 keys, so it never yields one.
                path("M1", "M1F%d", "R1", "R1F%d", m1, r1, m1f, r1f);
                if (m || r) dst(d)->AddTextAttribute("route", Route(m, r, mf, rf));
                if (m1 || r1) dst(d)->AddTextAttribute("routeEI", Route(m1, r1, m1f, r1f));
                // The upper destination reads only M and R with their feeds. It never gets
                // redundancy handling or a routeEI.
                if (n > 18) {
                    const std::string se = "D" + std::to_string(e);
                    int dm = map.Number(se, "M");
                    int dmf = dm ? map.Number(se, key("MF%d", f)) : 0;
                    if (dmf == 0) dm = 0;
                    int dr = map.Number(se, "R");
                    int drf = dr ? map.Number(se, key("RF%d", f)) : 0;
                    if (drf == 0) dr = 0;
                    if (dm || dr) dst(e)->AddTextAttribute("route", Route(dm, dr, dmf, drf));
                }
            }
        }

    // Each Crolt block marked "Used" adds the 288 destinations starting at its StartOp value, or
    // at its default when that key is missing. CroltTop without CroltTopStartOp covers
    // D1153-D1440. Only the MF0/RF0 feeds are read here.
    static const char* const kBlocks[3] = {"CroltTop", "CroltMiddle", "CroltBottom"};
    static const int kStartDefaults[3] = {1153, 1729, 1441};
    static const int kCodeWords[3] = {4, 8, 6};
    for (int b = 0; b < 3; ++b) {
        if (map.Get("General", kBlocks[b]) != "Used") continue;
        const std::string startText = map.Get("General", std::string(kBlocks[b]) + "StartOp");
        const int start = startText.empty() ? kStartDefaults[b] : ParseNumberOr(startText, 0, 10);
        for (int n = start; n < start + 288; ++n) {
            const std::string sd = "D" + std::to_string(n);
            int m = map.Number(sd, "M");
            int r = map.Number(sd, "R");
            const int mf = map.Number(sd, "MF0");
            const int rf = map.Number(sd, "RF0");
            if (mf == 0) m = 0;
            if (rf == 0) r = 0;
            if (!m && !r) continue;
            // Only a single sub-frame with m_kryMapFlag set renumbers through MapPortNumber, using
            // the block's code word. Otherwise the destination keeps its map number n.
            const bool mapped = frames == 1 && frame.m_kryMapFlag != 0;
            const int x = mapped ? frame.MapPortNumber(n, start, kCodeWords[b]) : n;
            dst(x)->AddTextAttribute("route", Route(m, r, mf, rf));
        }
    }

    // The planes array is filled below, with one TimingPlane node for each of the four planes.
    KryToskSettingNodes settings{routerConfig, defaults, exceptions, {}};
    timingPlanes->AddIntAttribute("timingPlanes", 4);
    for (int p = 0; p < 4; ++p)
        settings.planes[static_cast<size_t>(p)] = timingPlanes->AddIndexedObject("TimingPlane", p + 1);
    const int outputSize = KryFrameOutputSize(frame);
    routerConfig->AddIntAttribute("OutputSize", outputSize);
    routerConfig->AddIntAttribute("InputSize", frame.m_inputCount);
    WriteKryMonitoringDests(*monitoring, frame, outputSize);
    // The exception counter starts at 1 and is passed by reference, so WriteKrySettings continues
    // numbering from there.
    int exception = 1;
    WriteKrySettings(settings, frame, exception);

    bool force = false;
    static const std::pair<const char*, const char*> kNetwork[4] = {{"BaseIPAddress=", "baseCardIp"},
                                                                    {"SubnetMask=", "cardSubnet"},
                                                                    {"BroadcastAddress=", "cardBroadcast"},
                                                                    {"GatewayAddress=", "cardGateway"}};
    // The loop is bounded by both the stored count and kMaxFrameOptionLines. Every line is checked
    // for all four keys as substrings, and one "ForceIPConfig=1" anywhere keeps the flag set.
    for (int i = 0; i < frame.m_optionLines.count && i < kMaxFrameOptionLines; ++i) {
        const std::string& line = frame.m_optionLines.lines[static_cast<size_t>(i)];
        if (line.find("ForceIPConfig=1") != std::string::npos) force = true;
        for (const auto& [lineKey, attribute] : kNetwork)
            if (line.find(lineKey) != std::string::npos) network->AddTextAttribute(attribute, FirstWord(line));
    }
    network->AddIntAttribute("forceIpViaGorse", force ? 1 : 0);
    return true;
}

void ExportKryMapFileTosk(CFrame& frame)
{
    // A cancelled chooser returns silently. A failed tree build returns after its own message.
    fw::FileRequest request;
    request.save = true;
    request.defaultExtension = "tosk";
    request.initialName = "FrameConfig";
    request.initialFolder = fw::StartFolder("");
    request.filter = "Tosk Files (*.tosk)|*.tosk||";
    request.overwritePrompt = true;
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;
    CToskObject root;
    root.SetName("Configsettings()");
    if (!WriteKryRouterToskFromMapFile(root, frame)) return;
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    const std::filesystem::path path(*chosen);
    fw::TextFileWriter file;
    if (!file.Open(path)) {
        fw::MessageBox("Failed to open export file");
        return;
    }
    // If writing or closing fails, the file is closed and the partial export is removed so no
    // truncated file stays behind. Errors from remove are ignored through the error_code.
    if (!buffer.WriteToFile(&file) || !file.Close()) {
        file.Close();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        fw::MessageBox("Save failed!");
    }
}

} // namespace families
