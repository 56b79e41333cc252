/*
 * Shared helpers for the fuzz targets. Init gives the process its own scratch folder and points
 * the profile, settings and config variables into it. It also sets the time zone to UTC and
 * installs a prompter and a file chooser that answer without a person. Scratch, FreshFolder and
 * OpenInput build their paths from that folder, which stays empty until Init has run, so Init must
 * come first. The other helpers write and read files, split inputs into chunks, run a
 * one-connection loopback server on a thread and build a small sample document. Fail reports a
 * broken rule and aborts.
 */
#include "FuzzSupport.h"

#include "framework/Archive.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/KlwClasses.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

using namespace fw;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// This path stays empty until Init succeeds.
fs::path g_scratch;

void RemoveScratch()
{
    std::error_code ignored;
    // The empty check keeps an exit before Init from removing anything. Errors are ignored.
    if (!g_scratch.empty()) fs::remove_all(g_scratch, ignored);
}

} // namespace

void Init()
{
    // The static flag makes every call after the first do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used when it is set and not empty. Otherwise /tmp is used.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/daventor-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX inside pattern itself, which is why pattern then holds the real
    // folder.
    if (!::mkdtemp(pattern.data())) Fail("cannot create the scratch folder " + pattern);
    g_scratch = pattern;
    // The folder is removed when the process exits normally.
    std::atexit(RemoveScratch);
    ::setenv("DAVENTOR_PROFILE", (g_scratch / "Daventor.ini").c_str(), 1);
    ::setenv("DAVENTOR_SETTINGS", (g_scratch / "settings.ini").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_scratch / "config").c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The prompter is static because the framework keeps a pointer to it after Init returns.
    static SilentPrompter prompter;
    fw::SetPrompter(&prompter);
    fw::SetFileChooser(&Chooser());
}

std::string FixedStamp()
{
    // A constant stamp keeps output that contains a time stamp identical from run to run.
    return "12:00:00 - Monday, December 14, 2026";
}

const fs::path& Scratch()
{
    return g_scratch;
}

fs::path FreshFolder(const std::string& name)
{
    const fs::path folder = g_scratch / name;
    std::error_code ignored;
    // The folder is removed and recreated, so nothing left by an earlier input survives.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

void WriteFile(const fs::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream is checked after the write, and any failure aborts through Fail.
    if (!out) Fail("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const std::string& message)
{
    std::fprintf(stderr, "fuzz rule broken: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

fw::Answer SilentPrompter::Ask(const std::string&, fw::Buttons buttons, fw::Icon)
{
    return fw::CautiousAnswer(buttons);
}

std::optional<std::string> FixedChooser::ChooseFile(const fw::FileRequest&)
{
    // An empty path stands for the user cancelling.
    if (path.empty()) return std::nullopt;
    return path;
}

std::optional<std::string> FixedChooser::ChooseFolder(const std::string&, const std::string&)
{
    // Folder requests are always cancelled.
    return std::nullopt;
}

FixedChooser& Chooser()
{
    static FixedChooser chooser;
    return chooser;
}

// Splits at every separator, keeping empty pieces. "a,,b" with ',' gives "a", "", "b", and a
// trailing separator adds an empty last chunk. Empty input gives no chunks at all.
std::vector<std::string> SplitChunks(const uint8_t* data, size_t size, char separator)
{
    std::vector<std::string> chunks;
    if (size == 0) return chunks;
    std::string chunk;
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<char>(data[i]) == separator) {
            // The moved-from string is cleared before it is reused.
            chunks.push_back(std::move(chunk));
            chunk.clear();
        } else
            chunk.push_back(static_cast<char>(data[i]));
    }
    chunks.push_back(std::move(chunk));
    return chunks;
}

// --- loopback peer -----------------------------------------------------------------------------------------

LoopbackPeer::LoopbackPeer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) Fail("socket");
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Port 0 in the zeroed address lets the kernel choose a free port, which getsockname then
    // reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 4) != 0)
        Fail("cannot listen on the loopback address");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer()
{
    // The thread is joined before the listener closes, so the thread never polls a closed
    // descriptor.
    Join();
    if (m_listener >= 0) ::close(m_listener);
}

void LoopbackPeer::Serve(std::function<void(int fd)> serve)
{
    // Any earlier thread is joined first, because assigning to a joinable std::thread would
    // terminate the program.
    Join();
    m_thread = std::thread([this, serve = std::move(serve)] {
        pollfd waiting{m_listener, POLLIN, 0};
        // The thread waits two seconds for one connection. If none comes, it ends without calling
        // serve.
        if (::poll(&waiting, 1, 2000) <= 0) return;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // The descriptor is closed after serve returns, so serve must not close it itself.
        serve(fd);
        ::close(fd);
    });
}

void LoopbackPeer::Join()
{
    if (m_thread.joinable()) m_thread.join();
}

// Reads one byte at a time until line ends with end. It returns false on timeout, on error or when
// the peer closes. Whatever bytes arrived are left in line.
bool ReadUntil(int fd, std::string& line, std::string_view end, int waitMs)
{
    line.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // The check comes before the first read, so an empty end returns true at once.
        if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
        char byte = 0;
        // A return of 0, meaning the peer closed, and an error both end the read with false.
        if (::recv(fd, &byte, 1, 0) != 1) return false;
        line.push_back(byte);
    }
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer give an error return instead of raising SIGPIPE.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        // After a partial send, the next send continues from the bytes not yet sent.
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool OpenInput(CDaventorDoc& doc, const uint8_t* data, size_t size)
{
    // Every input overwrites the same file in the scratch folder.
    const fs::path path = g_scratch / "input.klw";
    WriteFile(path, data, size);
    return doc.OnOpenDocument(path.string());
}

// --- sample document ---------------------------------------------------------------------------------------

void BuildSampleDocument(CDaventorDoc& doc, bool compact)
{
    // Starts from a new document. compact leaves out the second frame and the system frame
    // interface.
    doc.OnNewDocument();
    doc.m_systemName = "Fuzz Site";
    doc.m_author = "Seed";
    doc.m_notes = "Two frames, three panels.";
    const char* levelNames[] = {"VIDEO", "AUD1", "AUD2"};
    for (size_t i = 0; i < doc.Levels().size(); ++i) {
        CLevel& level = *doc.Levels()[i];
        // The first three levels get the given names and are enabled. Levels from the fourth on
        // are named "L4", "L5" and so on, and are disabled.
        level.m_name = i < 3 ? levelNames[i] : "L" + std::to_string(i + 1);
        level.m_enabled = i < 3 ? 1 : 0;
    }
    CFrame* harrow = doc.AddFrame();
    harrow->m_typeCode = 57;
    harrow->m_linkAddress = 0x10;
    harrow->m_name = "Harrow";
    harrow->m_divisionCount = 2;
    harrow->m_divisions[0] = FrameDivision{1, 16, 1, 16, 0, 'V', 1, 16, 1, 16, 0, 0, 0};
    harrow->m_divisions[1] = FrameDivision{1, 16, 17, 32, 1, 'A', 1, 16, 1, 16, 1, 0, 0};
    LudrinPort& tcp = harrow->m_ludrinStorage.m_ports[2];
    tcp.m_interface = 17;
    tcp.m_protocol = 4;
    tcp.m_ipPort = 5000;
    tcp.m_serverIp = {10, 0, 0, 9};
    harrow->m_ludrinStorage.m_devices[4].m_deviceAddress = 0x11;
    if (!compact) {
        CFrame* router = doc.AddFrame();
        router->m_typeCode = 59;
        router->m_linkAddress = 0x11;
        router->m_name = "Audio";
        router->m_divisionCount = 1;
        router->m_divisions[0] = FrameDivision{1, 16, 1, 16, 2, 'B', 17, 32, 17, 32, 0, 0, 0};
    }

    const char* sources[] = {"CAM1", "CAM2", "VTR", "GFX"};
    for (int i = 0; i < 4; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = sources[i];
        s->m_printedLegend = "TOP\r\nLOW";
        s->m_lcdLegend = "CAM  \r\n" + std::to_string(i);
        // Every source is on level 0. All but CAM2 (i = 1) are on level 1, and only GFX (i = 3) is
        // on level 2.
        s->m_levelEnable = {1, i != 1, i == 3, 0, 0, 0, 0, 0};
        s->m_divisionInputs[0][0] = i + 1;
        s->m_divisionInputs[1][0] = i + 1;
    }
    const char* destinations[] = {"MON1", "MON2", "TX"};
    for (int i = 0; i < 3; ++i) {
        CDestination* d = doc.AddDestination();
        d->m_name = destinations[i];
        d->m_description = "out " + std::to_string(i);
        // Every destination is on levels 0 and 1, and only TX is also on level 2.
        d->m_levelEnable = {1, 1, i == 2, 0, 0, 0, 0, 0};
        d->m_divisionOutputs[0][0] = i + 1;
        d->m_divisionOutputs[1][0] = i + 1;
    }

    CPanel* keys = doc.AddPanel(); // E-series key panel on the network
    keys->name = "Desk";
    keys->address = 0x21;
    keys->typeCode = 29;
    keys->useEthernet = 1;
    keys->ipAddress = "10.0.0.5";
    CPanel* classic = doc.AddPanel(); // a classic panel
    classic->name = "Rack";
    classic->address = 0x22;
    classic->typeCode = 3;
    if (!compact) {
        auto system = std::make_unique<CFrame>();
        system->m_typeCode = 55;
        system->m_linkAddress = 0x30;
        doc.AddSpecialInterface(std::move(system));
    }
    doc.AddSpecialInterface(std::make_unique<CParallelPort>());
    auto remote = std::make_unique<CPanel>();
    remote->address = 0x31;
    doc.AddSpecialInterface(std::move(remote));

    // The generation is read first because SetDestination and SetSource both take it.
    const float g = doc.GetRouterVersion();
    CCrosspoint x;
    x.SetLevels(1);
    x.SetDestination(1, g);
    x.SetSource(2, g);
    CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "Morning";
    salvo->m_description = "daily";
    salvo->m_firstTriggers = 1;
    // The same crosspoint value is used by the salvo, the route mapping and the crosspoint
    // mapping.
    salvo->m_crosspoints = {x.GetValue()};
    CXpt* route = doc.AddRouteMapping();
    route->m_level = 3;
    route->m_destination = 0;
    route->m_source = 1;
    route->m_crosspoints = {x.GetValue(), x.GetValue()};
    route->m_description = "Swap,,,,2,1";
    CXpt* mapping = doc.AddCrosspointMapping();
    mapping->m_level = 1;
    mapping->m_destination = 1;
    mapping->m_source = 2;
    mapping->m_crosspoints = {x.GetValue()};
    CTieLine* tie = doc.AddTieLine();
    tie->m_name = "TL1";
    tie->m_sourceLevel = 0;
    tie->m_destinationLevel = 1;
    tie->m_pairCount = 1;
    tie->m_pairs[0] = {3, 4};
    doc.AddScPort()->SetLine("PANELS,TSL,1,38400");
    CInput* input = doc.CreateInputAt(4);
    // CreateInputAt can return null, so the input is filled only when one was created.
    if (input) {
        input->m_number = 5;
        input->m_levelNames = {"a", "b", "", "", "", "", "", ""};
    }
    // The level-to-frame references are rebuilt last, once every frame and level is in place.
    doc.RebuildLevelFrameRefs();
}

} // namespace fuzz
