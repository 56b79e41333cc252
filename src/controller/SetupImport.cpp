/*
 * Rebuilds a document from the .ini files that an upload unpacked into a folder.
 * ImportUploadedSetup asks the user to confirm, lists the folder's .ini files, requires SERVER.INI
 * among them, and hands the list to CSetupImport::Run. Run first checks the files' total size
 * against the package limit. It then loads the server, catalogue, router, panel and schedule files
 * before it touches the document. Only then does it create the levels and data tables and fill in
 * levels, frames, sources and destinations, ports, salvos, route barring, events, tie lines and
 * panels, in that order. The order matters: route barring indexes the destinations added just
 * before it, and the salvo triggers index the salvos already added.
 */
#include "controller/SetupImport.h"

#include "controller/ScheduleList.h"
#include "controller/ServerFile.h"
#include "controller/SetupFiles.h"
#include "controller/SetupImportFields.h"
#include "controller/SetupIniFile.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "util/FieldReader.h"
#include "util/Legends.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

namespace {

namespace fs = std::filesystem;
using namespace controller::setupimport;

// Shown with Yes and No buttons before anything is read; any answer but Yes ends the import with
// the error "Aborted".
constexpr const char* kQuestion = "Upload configuration is for  data recovery purposes only.\n"
                                  "The original KLW file should be used if possible.\n"
                                  "Some data such as descriptions are not recoverable.\n\n"
                                  "Do you wish to continue?";
// Set as the document's router version and passed to every crosspoint encoding, so the salvo words
// match the version the document claims.
constexpr float kGeneration = 8.0f;
// Caps on the numbered keys each reader walks: a loop stops at its cap even if the file has more
// keys. kMaxLevels also bounds the level a split or a route bar may name.
constexpr int kMaxLevels = 8;
constexpr int kMaxSplits = 8;
constexpr int kMaxPorts = 100;
constexpr int kMaxSalvos = 250;
constexpr int kMaxEvents = 100;
constexpr int kMaxTieLines = 100;
// The catalogue's "Routers" list is scanned from key 0 up to key 199 at most.
constexpr int kMaxRouterEntries = 200;
// A frame's input and output counts are 16-bit words in the document's file.
constexpr int kMaxFrameSize = 0xFFFF;
// Crosspoint words of this generation hold 11-bit source and destination numbers.
constexpr int kMaxCrosspointNumber = 2048;

// One setup file found in the folder; the list is sorted by `upper`, and every lookup compares
// against it.
struct ListedFile
{
    std::string upper; // the name in upper case, as every name is compared
    fs::path path;
};

std::string Upper(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The plain files of the folder whose names end in ".ini" (in any case), by name. Links and folders are passed
// over: only what the unpacking wrote in the folder is read.
std::vector<ListedFile> ListSetupFiles(const fs::path& folder)
{
    std::vector<ListedFile> files;
    std::error_code ec;
    // Any error from the iterator ends the listing quietly, so an unreadable folder yields an
    // empty list, which the caller reports as no readable files.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status looks at the entry itself, so a link to a file is not followed and is
        // skipped.
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !fs::is_regular_file(status)) continue;
        std::string upper = Upper(it->path().filename().string());
        // "router0a.ini" becomes "ROUTER0A.INI" and is kept; "notes.txt" or a name shorter than
        // four characters is skipped.
        if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".INI") != 0) continue;
        files.push_back({std::move(upper), it->path()});
    }
    // Sorting by upper-case name puts "ROUTERhh.INI" files in ascending address order, because
    // '0'–'9' sort before 'A'–'F'; routers and panels are therefore read in address order.
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) { return a.upper < b.upper; });
    return files;
}

// The device address of "<PREFIX>hh.INI" (two hexadecimal digits), or -1 for any other name.
int AddressOfName(const std::string& upper, const std::string& prefix)
{
    // The name must be the prefix, two characters and ".INI", so exactly six characters longer
    // than the prefix: "PANEL1F.INI" is 11 characters for the 5-character "PANEL", and its digits
    // are "1F".
    if (upper.size() != prefix.size() + 6 || upper.compare(0, prefix.size(), prefix) != 0 ||
        upper.compare(prefix.size() + 2, 4, ".INI") != 0)
        return -1;
    const char hi = upper[prefix.size()], lo = upper[prefix.size() + 1];
    if (!std::isxdigit(static_cast<unsigned char>(hi)) || !std::isxdigit(static_cast<unsigned char>(lo))) return -1;
    return HexTextToInt(upper.substr(prefix.size(), 2));
}

// Every group "[...]" of a text in turn (a group without its "]" runs to the end of the text).
template <typename Fn> void ForEachGroup(const std::string& text, Fn&& fn)
{
    // Example: "A[1,2]x[3" calls fn("1,2") and then fn("3"). Because the scan resumes at the
    // closing bracket, a '[' inside a group is part of that group and does not start a new one:
    // "[a[b]" gives "a[b".
    size_t at = 0;
    while ((at = text.find('[', at)) != std::string::npos) {
        const size_t close = text.find(']', at + 1);
        const size_t end = close == std::string::npos ? text.size() : close;
        fn(text.substr(at + 1, end - at - 1));
        at = end;
    }
}

// Builds one document from the listed files. Run loads m_server and m_catalogue and then calls the
// Read methods, which all read those two files, so they must not be called before Run has loaded
// them.
class CSetupImport
{
public:
    CSetupImport(std::vector<ListedFile> files, CDaventorDoc& doc) : m_files(std::move(files)), m_doc(doc) {}

    bool Run(std::string& error);
    // The panels left out because the catalogue has no model for their type, one line each.
    const std::vector<std::string>& LeftOutPanels() const { return m_leftOutPanels; }

private:
    // A linear search on the exact upper-case name; it returns null when the file was not listed.
    const ListedFile* FindListed(const std::string& upper) const
    {
        for (const ListedFile& file : m_files)
            if (file.upper == upper) return &file;
        return nullptr;
    }

    void ReadLevels();
    void ReadRouterFile(const CSetupIniFile& file, int address);
    void MatchRouterCatalogue(CFrame& frame);
    void ReadSourcesAndDestinations();
    void ReadPorts();
    void ReadSalvos();
    void ReadRouteBarring();
    bool ReadEvents(const CSetupIniFile& file, std::string& error);
    void ReadTieLines();

    std::vector<ListedFile> m_files;
    CDaventorDoc& m_doc;
    CSetupIniFile m_server;
    CSetupIniFile m_catalogue;
    std::vector<std::string> m_leftOutPanels;
};

void CSetupImport::ReadLevels()
{
    // Lines are "name,x,x,x,legend" under keys "1" to "8"; the first missing key ends the list, so
    // a gap hides every later level.
    for (int n = 1; n <= kMaxLevels; ++n) {
        const std::string line = m_server.GetString("ControlLevels", std::to_string(n), "");
        if (line.empty()) break;
        // Indexes levels that already exist; Run adds them before calling this.
        CLevel& level = *m_doc.Levels()[static_cast<size_t>(n - 1)];
        const char* cursor = line.c_str();
        level.m_name = GetNextCommaField(cursor);
        level.m_enabled = 1;
        level.m_refCount = 1;
        // The three fields between the name and the LCD legend are not kept.
        SkipNextField(cursor, ',');
        SkipNextField(cursor, ',');
        SkipNextField(cursor, ',');
        level.m_lcdLegend = GetNextCommaField(cursor);
    }
}

void CSetupImport::MatchRouterCatalogue(CFrame& frame)
{
    // First an entry of the type with exactly the frame's size; failing that, the first one at least as large.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kMaxRouterEntries; ++i) {
            const std::string entry = m_catalogue.GetString("Routers", std::to_string(i), "EMPTY");
            // The list ends at the first missing key, which GetString reports as the default
            // "EMPTY".
            if (entry == "EMPTY") break;
            if (m_catalogue.GetInt(entry, "Type", 0) != frame.m_typeCode) continue;
            const int inputs = m_catalogue.GetInt(entry, "Inputs", 0);
            const int outputs = m_catalogue.GetInt(entry, "Outputs", 0);
            const bool fits = pass == 0 ? inputs == frame.m_inputCount && outputs == frame.m_outputCount
                                        : inputs >= frame.m_inputCount && outputs >= frame.m_outputCount;
            if (!fits) continue;
            // The catalogue fills only a name or description the router file left empty, but the
            // part number is always the matching entry's key.
            if (frame.m_description.empty()) frame.m_description = m_catalogue.GetString(entry, "Description", "");
            if (frame.m_name.empty()) frame.m_name = m_catalogue.GetString(entry, "Name", "");
            frame.m_partNumber = entry;
            return;
        }
    }
}

void CSetupImport::ReadRouterFile(const CSetupIniFile& file, int address)
{
    CFrame& frame = *m_doc.AddFrame();
    frame.m_linkAddress = address;
    frame.m_secondLinkAddress = -1;
    m_doc.ClaimDeviceAddress(address);
    frame.m_optionLines.count = 0;

    // PollDelay is dropped and the two sizes are clamped to 0–65535. Every other key except
    // SystemData is kept verbatim as "key=value", up to kMaxFrameOptionLines lines, and later keys
    // are lost.
    for (const auto& [key, value] : file.Keys("General")) {
        if (SameText(key, "PollDelay")) continue;
        if (SameText(key, "InputSize"))
            frame.m_inputCount = std::clamp(file.GetInt("General", key, 1), 0, kMaxFrameSize);
        else if (SameText(key, "OutputSize"))
            frame.m_outputCount = std::clamp(file.GetInt("General", key, 1), 0, kMaxFrameSize);
        else if (SameText(key, "SystemData"))
            ReadSystemData(value, frame.m_frameSettings);
        else if (frame.m_optionLines.count < kMaxFrameOptionLines)
            frame.m_optionLines.lines[static_cast<size_t>(frame.m_optionLines.count++)] = key + "=" + value;
    }

    int splits = 0;
    // Sections RouterSplit1, RouterSplit2, … are read until one has no InternalRouterLevel. Name,
    // description and type come from split 1 even when that split's level is rejected below.
    for (int k = 1; k <= kMaxSplits; ++k) {
        const std::string section = "RouterSplit" + std::to_string(k);
        const int level = file.GetInt(section, "InternalRouterLevel", -1);
        if (level == -1) break;
        if (k == 1) {
            frame.m_name = file.GetString(section, "router name", "Router");
            frame.m_description = file.GetString(section, "router description", "");
            frame.m_typeCode = file.GetInt(section, "frame type", 0);
        }
        // A split can only belong to one of the eight levels; one naming another is not kept.
        if (level < 1 || level > kMaxLevels) continue;
        // `splits` counts only the kept splits, so the divisions are packed with no gaps left by
        // rejected ones.
        FrameDivision& split = frame.m_divisions[static_cast<size_t>(splits++)];
        split.m_level = level - 1;
        // Levels and kinds are 1-based in the file and stored zero-based: MappedRouterLevel 1
        // becomes kind 0.
        split.m_kind = file.GetInt(section, "MappedRouterLevel", 1) - 1;
        split.m_firstSource = file.GetInt(section, "FirstInput", 0);
        split.m_lastSource = file.GetInt(section, "LastInput", 0);
        split.m_firstDestination = file.GetInt(section, "FirstOutput", 0);
        split.m_lastDestination = file.GetInt(section, "LastOutput", 0);
        split.m_firstInput = file.GetInt(section, "FirstInputXpt", 0);
        split.m_firstOutput = file.GetInt(section, "FirstOutputXpt", 0);
        split.m_upstreamInputs = file.GetInt(section, "UpstreamInput", 0);
        split.m_upstreamOutputs = file.GetInt(section, "UpstreamOutput", 0);
        // The crosspoint range runs as long as the input range: FirstInput 1, LastInput 16 and
        // FirstInputXpt 33 give m_lastInput 48.
        split.m_lastInput = split.m_lastSource - split.m_firstSource + split.m_firstInput;
        split.m_lastOutput = split.m_lastDestination - split.m_firstDestination + split.m_firstOutput;
    }
    frame.m_divisionCount = splits;

    CPanel& panel = frame.m_localPanel;
    // Each frame gets the same local panel, a 22-key model with its keys cleared; the std::min
    // keeps the fills inside arrays that may be shorter.
    panel.model = "BrenikA";
    panel.keyCount = 22;
    panel.subpanelLevels[0] = 0;
    panel.subpanelDestination[0] = 0;
    std::fill_n(panel.keyType.begin(), std::min<size_t>(22, panel.keyType.size()), 0);
    std::fill_n(panel.keyValue.begin(), std::min<size_t>(44, panel.keyValue.size()), 0);

    // This runs after split 1 has set the type code and name, so matching uses the file's type,
    // and the catalogue only fills what the file left blank.
    MatchRouterCatalogue(frame);

    if (frame.m_typeCode == frame_type::kVelto) {
        for (auto& record : frame.m_portSettings)
            record.fill(0);
        // Blocks 1 and 2 are the serial records 0 and 1, blocks 3 to 12 the network records 10 to 19.
        for (int block = 1; block <= 12; ++block) {
            // Block 2 goes to record 1, block 3 to record 10 and block 12 to record 19; records 10
            // and above are read as network ports. The first block ReadPortConfig rejects ends the
            // reading.
            const size_t record = static_cast<size_t>(block <= 2 ? block - 1 : block + 7);
            if (!ReadPortConfig(file, "PortConfig" + std::to_string(block), record >= 10, frame.m_portSettings[record]))
                break;
        }
    }
}

void CSetupImport::ReadSourcesAndDestinations()
{
    // Each line is "name,description,n1..n8,eight fields not kept,legend". The limit is the
    // document's name-table size, and the first missing key ends each list.
    const int limit = m_doc.GetNameTableSize();
    // `table` is a pointer to member, so the same parser fills CSource::m_divisionInputs and
    // CDestination::m_divisionOutputs.
    auto read = [&](const char* section, auto add, auto table) {
        for (int n = 1; n <= limit; ++n) {
            const std::string line = m_server.GetString(section, std::to_string(n), "");
            if (line.empty()) break;
            auto* record = add();
            const char* cursor = line.c_str();
            record->m_name = GetNextCommaField(cursor);
            record->m_description = GetNextCommaField(cursor);
            for (size_t l = 0; l < 8; ++l) {
                const int value = GetNextIntField(cursor, 0, ',');
                (record->*table)[l][0] = value;
                // A level with number 0 is disabled: "CAM1,Camera,4,0,…" puts 4 in level 0 and
                // enables it, and leaves level 1 disabled.
                record->m_levelEnable[l] = value != 0 ? 1 : 0;
            }
            for (int skip = 0; skip < 8; ++skip)
                SkipNextField(cursor, ',');
            record->m_lcdLegend = GetNextCommaField(cursor);
            // The legend is split after five characters by BreakAfterFiveChars.
            BreakAfterFiveChars(record->m_lcdLegend);
        }
    };
    read(
        "SourceDefinitions", [&] { return m_doc.AddSource(); }, &CSource::m_divisionInputs);
    read(
        "DestinationDefinitions", [&] { return m_doc.AddDestination(); }, &CDestination::m_divisionOutputs);
}

void CSetupImport::ReadPorts()
{
    for (int n = 1; n <= kMaxPorts; ++n) {
        const std::string section = "Port" + std::to_string(n);
        const std::string protocol = m_server.GetString(section, "Protocol", "");
        // Port sections are read from Port1 onward until one has no Protocol.
        if (protocol.empty()) break;
        // A port with no Description is named after its section, for example "Port3".
        const std::string description = m_server.GetString(section, "Description", section);
        const int comPort = m_server.GetInt(section, "COMPort", 0);
        std::string type = m_server.GetString(section, "Type", "232");
        // The writer gives a fast-slew RS-422 line as Type=422 with FastSlew=1.
        if (type == "422" && m_server.GetInt(section, "FastSlew", 0) == 1) type = "422F";
        const std::string pinOut = m_server.GetString(section, "PinOut", "Helmor");
        const int baud = m_server.GetInt(section, "Baudrate", 38400);
        std::string parity = m_server.GetString(section, "Parity", "N");
        if (parity.empty()) parity = "N";
        const int dataBits = m_server.GetInt(section, "DataBits", 8);
        const int stopBits = m_server.GetInt(section, "StopBits", 1);
        const int handshake = m_server.GetInt(section, "Handshake", 0);
        const std::string mode = m_server.GetString(section, "Mode", "");
        const std::string address = m_server.GetString(section, "Address", "");
        const std::string port = m_server.GetString(section, "Port", "");

        // A Port key makes a network line, "description,protocol,mode,address,port". HEMLIN takes
        // only its COM port. Any other port gets the full serial line: defaults on COMPort 2 give
        // "Port1,X,2,232,Helmor,38400,N,8,1,0".
        std::string line;
        if (!port.empty())
            line = description + "," + protocol + "," + mode + "," + address + "," + port;
        else if (protocol == "HEMLIN")
            line = description + "," + protocol + "," + std::to_string(comPort);
        else
            line = description + "," + protocol + "," + std::to_string(comPort) + "," + type + "," + pinOut + "," +
                   std::to_string(baud) + "," + parity.substr(0, 1) + "," + std::to_string(dataBits) + "," +
                   std::to_string(stopBits) + "," + std::to_string(handshake);
        m_doc.AddScPort()->SetLine(line);
    }
}

void CSetupImport::ReadSalvos()
{
    // The writer gives every salvo its line at its place, an empty salvo as "N=": the list ends at the highest
    // place written, so an empty salvo keeps the ones after it at theirs.
    int last = 0;
    // Finds the highest numbered key, walking down from 250. With keys 1, 2= and 3 it finds 3 and
    // adds three salvos, the second with an empty name and no crosspoints; a key missing below the
    // highest also yields an empty salvo.
    for (int n = kMaxSalvos; n >= 1 && last == 0; --n)
        if (m_server.HasKey("Salvos", std::to_string(n))) last = n;
    for (int n = 1; n <= last; ++n) {
        const std::string line = m_server.GetString("Salvos", std::to_string(n), "");
        CSalvo& salvo = *m_doc.AddSalvo();
        const char* cursor = line.c_str();
        salvo.m_name = GetNextCommaField(cursor);
        // Each group is "[destination,levels,source,source,…]": one destination and level set
        // routed from each listed source.
        ForEachGroup(std::string(cursor), [&](const std::string& group) {
            const char* c = group.c_str();
            const int destination = GetNextIntField(c, 0, ',');
            std::string_view rest(c);
            const int mask = ParseLevelLetters(rest, ',');
            // Moves c forward by as many characters as ParseLevelLetters advanced the view.
            c += rest.data() - c;
            while (*c) {
                const int source = GetNextIntField(c, 0, ',');
                // Numbers are 1-based in the file and must fit the 11-bit range. A bad number, or
                // a group with no level letters, drops only that crosspoint; the loop goes on with
                // the next source.
                if (destination < 1 || destination > kMaxCrosspointNumber || source < 1 ||
                    source > kMaxCrosspointNumber || mask == 0)
                    continue;
                CCrosspoint xpt;
                xpt.SetLevels(static_cast<uint8_t>(mask));
                xpt.SetDestination(destination - 1, kGeneration);
                xpt.SetSource(source - 1, kGeneration);
                salvo.m_crosspoints.push_back(xpt.GetValue());
            }
        });
    }

    // The value's first field is not read as a salvo number; each number after it marks that
    // salvo. Numbers outside 1 to the count of salvos added are ignored.
    const std::string triggers = m_server.GetString("TriggerSalvos", "Salvos", "");
    const char* cursor = triggers.c_str();
    SkipNextField(cursor, ',');
    const int salvos = static_cast<int>(m_doc.Salvos().size());
    while (*cursor) {
        const int number = GetNextIntField(cursor, 0, ',');
        if (number >= 1 && number <= salvos) m_doc.Salvos()[static_cast<size_t>(number - 1)]->m_firstTriggers = 1;
    }
}

void CSetupImport::ReadRouteBarring()
{
    for (size_t d = 0; d < m_doc.Destinations().size(); ++d) {
        // Keys are 1-based destination numbers, so only destinations already added by
        // ReadSourcesAndDestinations can be barred.
        const std::string line = m_server.GetString("RouteBarring", std::to_string(static_cast<int>(d) + 1), "");
        if (line.empty()) continue;
        CDestination& destination = *m_doc.Destinations()[d];
        ForEachGroup(line, [&](const std::string& group) {
            const char* c = group.c_str();
            // Unlike the other readers, the level here is taken as zero-based: "[0,5,9]" bars
            // sources 5 and 9 on level 0. The default of -1 rejects a group with no level.
            const int level = GetNextIntField(c, -1, ',');
            while (*c) {
                const int source = GetNextIntField(c, 0, ',');
                // A destination holds barred-source lists for the eight levels only, of 16-bit numbers.
                if (source <= 0 || source > 0xFFFF || level < 0 || level >= kMaxLevels) continue;
                destination.m_routeBars[static_cast<size_t>(level)].push_back(static_cast<uint16_t>(source));
            }
        });
    }
}

bool CSetupImport::ReadEvents(const CSetupIniFile& file, std::string& error)
{
    for (int n = 1; n <= kMaxEvents; ++n) {
        const std::string line = file.GetString("Events", std::to_string(n), "");
        if (line.empty()) break;
        const char* cursor = line.c_str();
        // Each line is "start,end,day mask,hh:mm:ss:ff" followed by groups; the first missing key
        // ends the list.
        const std::string start = GetNextCommaField(cursor);
        const std::string end = GetNextCommaField(cursor);
        const int dayMask = GetNextIntField(cursor, 0, ',');
        const std::string time = GetNextCommaField(cursor);
        const std::string rest = cursor;

        const auto startDate = ReadNoonDate(start);
        const auto endDate = ReadNoonDate(end);
        // One bad date fails the whole import. Events added before it stay in the document, but
        // Run then returns false and the caller drops the document.
        if (!startDate || !endDate) {
            error = "Event " + std::to_string(n) +
                    " of the schedule file has a date that is not a real date: " + (!startDate ? start : end);
            return false;
        }
        CScheduleEvent& event = *m_doc.AddScheduleEvent();
        event.m_startDate = *startDate;
        event.m_endDate = *endDate;
        event.m_dayMask = dayMask;
        const char* t = time.c_str();
        event.m_hours = GetNextIntField(t, 0, ':');
        event.m_minutes = GetNextIntField(t, 0, ':');
        event.m_seconds = GetNextIntField(t, 0, ':');
        event.m_frames = GetNextIntField(t, 0, ':');

        // Each group overwrites the event's action, so when a line has several groups, the last
        // one wins.
        ForEachGroup(rest, [&](const std::string& group) {
            // A salvo event comes back as the salvo it fires; anything else is a route take.
            if (group.size() > 5 && Upper(group.substr(0, 5)) == "SALVO") {
                const char* s = group.c_str() + 5;
                event.m_eventType = 0;
                event.m_salvo = GetNextIntField(s, 1, ',') - 1;
                return;
            }
            std::string_view letters(group);
            event.m_eventType = 1;
            event.m_levels = ParseLevelLetters(letters, ',');
            const std::string numbers(letters);
            const char* c = numbers.c_str();
            // Destination and source are 1-based and stored zero-based; a missing number defaults
            // to 1 and so becomes 0.
            event.m_destination = GetNextIntField(c, 1, ',') - 1;
            event.m_source = GetNextIntField(c, 1, ',') - 1;
        });
    }
    return true;
}

void CSetupImport::ReadTieLines()
{
    for (int n = 1; n <= kMaxTieLines; ++n) {
        const std::string line = m_server.GetString("TieLines", std::to_string(n), "");
        if (line.empty()) break;
        CTieLine& tie = *m_doc.AddTieLine();
        const char* cursor = line.c_str();
        // Line: source level, destination level, spare, idle source, auto idle, check flag, name,
        // then "[output,input]" groups. The levels and the idle source are 1-based and stored
        // zero-based.
        tie.m_sourceLevel = GetNextIntField(cursor, 1, ',') - 1;
        tie.m_destinationLevel = GetNextIntField(cursor, 1, ',') - 1;
        tie.m_spare = GetNextIntField(cursor, 0, ',');
        tie.m_idleSource = GetNextIntField(cursor, 1, ',') - 1;
        tie.m_autoIdle = GetNextIntField(cursor, 0, ',');
        tie.m_checkSourceLevelRoute = GetNextIntField(cursor, 0, ',');
        tie.m_name = GetNextCommaField(cursor);
        tie.m_pairCount = 0;
        // The record holds 50 pairs; further groups are not kept.
        ForEachGroup(std::string(cursor), [&](const std::string& group) {
            if (tie.m_pairCount >= CTieLine::kMaxPairs) return;
            const char* c = group.c_str();
            CTieLine::Pair& pair = tie.m_pairs[static_cast<size_t>(tie.m_pairCount++)];
            pair.output = GetNextIntField(c, 0, ',');
            pair.input = GetNextIntField(c, 0, ',');
        });
    }
}

bool CSetupImport::Run(std::string& error)
{
    // The files read together stay within what one setup package may hold.
    std::uintmax_t total = 0;
    for (const ListedFile& file : m_files) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file.path, ec);
        total += ec ? 0 : size;
    }
    if (total > CSetupFiles::kMaxPlainSize) {
        error = "The setup files of the upload are too large to be read";
        return false;
    }

    // Never null here: ImportUploadedSetup returns before building an import whose list lacks
    // SERVER.INI.
    const ListedFile* server = FindListed("SERVER.INI");
    if (!m_server.Load(server->path, error)) return false;
    std::string ignored;
    m_catalogue.Load(fw::Profile::Default().Path(), ignored); // without a catalogue nothing is matched

    // Every file is read before the document is built, so an unreadable one stops the import before it starts.
    std::vector<std::pair<int, CSetupIniFile>> routers;
    for (const ListedFile& file : m_files) {
        const int address = AddressOfName(file.upper, "ROUTER");
        if (address < 0) continue;
        // The entry is added before Load, and a failed Load leaves its message in `error` for the
        // caller.
        routers.emplace_back(address, CSetupIniFile{});
        if (!routers.back().second.Load(file.path, error)) return false;
    }
    std::vector<std::pair<int, CSetupIniFile>> panels;
    for (const ListedFile& file : m_files) {
        const int address = AddressOfName(file.upper, "PANEL");
        if (address < 0) continue;
        panels.emplace_back(address, CSetupIniFile{});
        if (!panels.back().second.Load(file.path, error)) return false;
    }
    CSetupIniFile schedule;
    const ListedFile* scheduleFile = FindListed("SCHEDULE.INI");
    // The schedule file is optional; without it no events are read.
    if (scheduleFile && !schedule.Load(scheduleFile->path, error)) return false;

    // The empty levels and data tables must exist before the readers run, because ReadLevels
    // indexes the levels by number.
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
        m_doc.AddLevel();
    for (int i = 0; i < CDaventorDoc::kMinDataTables; ++i)
        m_doc.AddDataTable();
    m_doc.ResetInputs();
    m_doc.m_notes = "Uploaded for data recovery";
    m_doc.SetRouterVersion(kGeneration);

    ReadLevels();
    for (const auto& [address, file] : routers) {
        // A router file without its general section describes no frame; the other files are still read.
        if (file.Keys("General").empty()) continue;
        ReadRouterFile(file, address);
    }
    ReadSourcesAndDestinations();
    ReadPorts();
    ReadSalvos();
    ReadRouteBarring();
    // A failure here leaves a partly built document, which the caller discards.
    if (scheduleFile && !ReadEvents(schedule, error)) return false;
    ReadTieLines();
    for (const auto& [address, file] : panels)
        controller::setupimport::ImportPanelFile(m_doc, file, m_catalogue, address, &m_leftOutPanels);

    // Runs last, after every frame and level is in place.
    m_doc.RebuildLevelFrameRefs();
    return true;
}

} // namespace

std::unique_ptr<CDaventorDoc> ImportUploadedSetup(const std::string& folder, std::string& error)
{
    // Checks run in order: the user's answer, a non-empty listing, then SERVER.INI, which Run
    // relies on. Each failure returns null with `error` set.
    error.clear();
    if (fw::MessageBox(kQuestion, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) {
        error = "Aborted";
        return nullptr;
    }
    std::vector<ListedFile> files = ListSetupFiles(folder);
    if (files.empty()) {
        error = "No files were readable after upload";
        return nullptr;
    }
    if (std::none_of(files.begin(), files.end(), [](const ListedFile& f) { return f.upper == "SERVER.INI"; })) {
        error = "No server file was found in the upload";
        return nullptr;
    }

    auto doc = std::make_unique<CDaventorDoc>();
    CSetupImport import(std::move(files), *doc);
    // On failure the unique_ptr frees the partly built document, so the caller only ever gets a
    // complete import.
    if (!import.Run(error)) return nullptr;
    ReportLeftOutPanels(import.LeftOutPanels());
    // The result has no file behind it and is marked modified.
    doc->SetTitle("Untitled");
    doc->SetModifiedFlag(true);
    return doc;
}

} // namespace controller
