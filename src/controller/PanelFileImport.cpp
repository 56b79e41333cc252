// The panel files of an uploaded setup back into panels and special interfaces.
#include "controller/LcdKeySections.h"
#include "controller/SetupImport.h"
#include "controller/SetupImportFields.h"

#include "compile/listing/AsmListing.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "util/FieldReader.h"
#include "util/Legends.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace controller::setupimport {

namespace {

constexpr const char* kDefinition = "PanelDefinition";
constexpr int kSlots = CPanel::kKeySlots;
// A table of 2400 entries written 16 or 20 to a line takes up to 150 lines, a legend list 240: the numbered
// lines are read up to the first missing one, and never more than one a table entry.
constexpr int kMaxNumberedLines = CPanel::kKeySlots;
constexpr int kMaxPanelEntries = 100;

bool InSlots(int index)
{
    return index >= 0 && index < kSlots;
}

template <typename T> T& Slot(std::vector<T>& table, int index)
{
    return table[static_cast<size_t>(index)];
}

// The "<key>%d" lines of the panel definition from 1 on, up to the first empty or missing one.
template <typename Fn> void ForEachNumberedLine(const CSetupIniFile& file, const std::string& key, Fn&& fn)
{
    for (int n = 1; n <= kMaxNumberedLines; ++n) {
        const std::string line = file.GetString(kDefinition, key + std::to_string(n), "");
        if (line.empty()) break;
        fn(line);
    }
}

// Each comma-separated field of a line (a comma at the end starts no further field).
template <typename Fn> void ForEachField(const std::string& line, Fn&& fn)
{
    const char* cursor = line.c_str();
    while (*cursor)
        fn(GetNextCommaField(cursor));
}

// Numbers into a key table from its first entry on, across the numbered lines, stopping at the table's end. A
// field "+s+n+t" is a run of n values s, s + t, s + 2t ...; `plainDefault` is the value of an empty field.
void ReadNumberTable(const CSetupIniFile& file, const std::string& key, std::vector<int>& table, int plainDefault,
                     int offset, bool sixteenBits)
{
    int position = 0;
    auto put = [&](long long value) {
        if (position >= kSlots) return;
        int v = static_cast<int>(value + offset);
        if (sixteenBits) v &= 0xFFFF;
        Slot(table, position++) = v;
    };
    ForEachNumberedLine(file, key, [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            if (!field.empty() && field[0] == '+' && field.size() <= 20) {
                const char* c = field.c_str() + 1;
                const int start = GetNextIntField(c, 0, '+');
                const int count = GetNextIntField(c, 1, '+');
                const int step = GetNextIntField(c, 0, '+');
                for (int i = 0; i < count && position < kSlots; ++i)
                    put(static_cast<long long>(start) + static_cast<long long>(step) * i);
                return;
            }
            const char* c = field.c_str();
            put(GetNextIntField(c, plainDefault, ','));
        });
    });
}

void ReadPanelKeyTables(CPanel& panel, const CSetupIniFile& file)
{
    if (panel.typeCode == panel_type::kCalvit || panel.typeCode == panel_type::kKemrow ||
        panel.typeCode == panel_type::kOlbrin)
        panel.showBreakaway = file.GetInt(kDefinition, "break away", 0);
    ReadNumberTable(file, "key use", panel.keyType, 0, 0, false);
    ReadNumberTable(file, "key number", panel.keyValue, 1, -1, true);
}

void ReadPanelKeyTexts(CPanel& panel, const CSetupIniFile& file)
{
    int position = 0;
    ForEachNumberedLine(file, "key string", [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            if (position < kSlots) Slot(panel.keyText, position++) = field;
        });
    });
    position = 0;
    ForEachNumberedLine(file, "key legend", [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            if (position >= kSlots) return;
            std::string legend = field;
            BreakAfterFiveChars(legend);
            Slot(panel.keyLegend, position++) = legend;
        });
    });
    position = 0;
    ForEachNumberedLine(file, "key char", [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            if (position >= kSlots) return;
            int value = 0;
            if (!field.empty() && field[0] == '&') {
                const char* c = field.c_str() + 1;
                value = GetNextIntField(c, 0, ',');
            } else if (!field.empty()) {
                value = static_cast<unsigned char>(field[0]);
            }
            Slot(panel.keyValue2, position++) = value;
        });
    });
}

int ColourCode(int value)
{
    static constexpr int kCodes[] = {0, 3, 12, 15, 51, 63, 204, 207, 255};
    return value >= 1 && value <= 8 ? kCodes[value] : 0;
}

// The legends of the plain form that software before "1.16" reads, when the file has them: the legend list pairs
// with the "legend key" numbers, each the slot + 1 of the key whose own legend the entry is, or 0 for none. The
// list holds first the menu page names, each taken from a key that opens its page, then every key's legend in slot
// order, up to 2400 entries; so each entry goes straight to its key, and the page names need no reading of their
// own. The list is read from a copy: its entries share their positions with the keys they name.
bool ReadPlainLegends(CPanel& panel, const CSetupIniFile& file)
{
    if (file.GetString(kDefinition, "legend key1", "").empty()) return false;
    const std::vector<std::string> listed =
        std::exchange(panel.keyLegend, std::vector<std::string>(static_cast<size_t>(kSlots)));
    int m = 0;
    ForEachNumberedLine(file, "legend key", [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            if (static_cast<size_t>(m) >= listed.size()) return;
            const char* c = field.c_str();
            const int v = GetNextIntField(c, 0, ',');
            if (InSlots(v - 1)) Slot(panel.keyLegend, v - 1) = listed[static_cast<size_t>(m)];
            ++m;
        });
    });
    return true;
}

// The legends of the packed form: the legend list becomes the returned work list, and the "legmap" lines give each
// key its legend from it. A work entry that the map used is marked "XX".
std::vector<std::string> TakeMappedLegends(CPanel& panel, const CSetupIniFile& file)
{
    std::vector<std::string> work =
        std::exchange(panel.keyLegend, std::vector<std::string>(static_cast<size_t>(kSlots)));
    work.resize(static_cast<size_t>(kSlots));
    ForEachNumberedLine(file, "legmap", [&](const std::string& line) {
        const char* c = line.c_str();
        while (*c) {
            const int b = GetNextIntField(c, 0, ',');
            while (*c && *c != 'X' && *c != 'x') {
                const int l = GetNextIntField(c, 1, ',');
                if (InSlots(b - 1) && InSlots(l)) Slot(panel.keyLegend, l) = Slot(work, b - 1);
            }
            if (InSlots(b - 1)) Slot(work, b - 1) = "XX" + Slot(work, b - 1);
            SkipNextField(c, ',');
        }
    });
    return work;
}

// The menu keys of an LCD panel and the legends of its menu pages. Every position taken from the file is checked
// against the 2400 entries of the tables; one outside them is passed over.
void ReadPanelMenuKeys(CPanel& panel, const CSetupIniFile& file)
{
    const int keys = std::clamp(panel.keyCount, 0, kSlots);
    int position = 0;
    ForEachNumberedLine(file, "menu keys", [&](const std::string& line) {
        ForEachField(line, [&](const std::string& field) {
            const char* c = field.c_str();
            if (position < kSlots) Slot(panel.keyValue2, position++) = GetNextIntField(c, 0, ',');
        });
    });
    {
        const std::string colours = file.GetString(kDefinition, "key colours", "");
        const char* c = colours.c_str();
        for (int i = 0; i < 30; ++i)
            Slot(panel.keyValue2, 200 + i) = ColourCode(GetNextIntField(c, 0, ','));
    }
    int menuKeys = 0;
    for (int k = 0; k < keys; ++k)
        if (Slot(panel.keyValue2, k) == 1) ++menuKeys;

    const bool plain = ReadPlainLegends(panel, file);
    std::vector<std::string> work = plain ? std::vector<std::string>() : TakeMappedLegends(panel, file);

    const int virtualMax = std::clamp(file.GetInt(kDefinition, "virtual max", 0), keys, kSlots);
    const int s = keys + (virtualMax - keys) / 2;
    const int t = keys + (kSlots - keys) / 2;
    const int n = kSlots - t;
    for (std::vector<int>* table : {&panel.keyType, &panel.keyValue}) {
        std::copy_backward(table->begin() + s, table->begin() + s + n, table->begin() + t + n);
        std::fill(table->begin() + s, table->begin() + t, 0);
    }

    // The legends take their keys' places before the page keys are named, so that a key of the sub-menu area that
    // opens a page is named where it now stands. The whole sub-menu area moves, as the key uses did: the writer
    // grows it to hold its last key, so it may run well past its first 100 slots.
    {
        std::vector<std::string> placed(static_cast<size_t>(kSlots));
        for (int i = 0; i < s; ++i)
            Slot(placed, i) = Slot(panel.keyLegend, i);
        for (int i = 0; i < n && t + i < kSlots && s + i < kSlots; ++i)
            Slot(placed, t + i) = Slot(panel.keyLegend, s + i);
        panel.keyLegend = std::move(placed);
    }

    // The plain form named every key in its own place above.
    if (plain) return;

    // The list names the primary pages 0 to P first and the sub-menu pages after them, P counted as the writer
    // counts it.
    int highestOpened = 0;
    for (int k = 0; k < kSlots; ++k)
        if (Slot(panel.keyType, k) == 14) highestOpened = std::max(highestOpened, Slot(panel.keyValue, k));
    const int subMenuNames = PackedLcdLastPrimaryPage(s - keys, menuKeys, highestOpened) + 1;

    // A key that opens a page has no legend in the map when its legend was the page's name or when it had none:
    // the file cannot tell the two apart. The first key that opens each page takes the name; the others keep what
    // the map gave them.
    std::vector<bool> menuMarked(static_cast<size_t>(kSlots)), pageMarked(static_cast<size_t>(kSlots));
    auto name = [&](int k, std::vector<bool>& marked, int page, int listed) {
        if (marked[static_cast<size_t>(page)]) return;
        marked[static_cast<size_t>(page)] = true;
        Slot(panel.keyLegend, k) = Slot(work, listed);
    };
    for (int k = 0; k < kSlots; ++k) {
        const int use = Slot(panel.keyType, k);
        const int r = Slot(panel.keyValue, k);
        if (use == 14 && InSlots(r))
            name(k, menuMarked, r, r);
        else if (use == 9 && InSlots(r) && InSlots(subMenuNames + r))
            name(k, pageMarked, r, subMenuNames + r);
    }
}

// The name of the first "Special Interfaces" catalogue entry for a device kind, or "".
std::string InterfacePart(const CSetupIniFile& catalogue, int frameType, int panelType)
{
    for (int i = 0; i < kMaxPanelEntries; ++i) {
        const std::string entry = catalogue.GetString("Special Interfaces", std::to_string(i), "");
        if (entry.empty()) break;
        if (catalogue.GetInt(entry, "Frame Use", -1) == frameType &&
            (panelType < 0 || catalogue.GetInt(entry, "Type", -1) == panelType))
            return entry;
    }
    return "";
}

// The special interface a panel file describes, in place of the provisional panel; nothing for a kind that has
// no special interface.
void ImportSpecialInterfaceFile(CDaventorDoc& doc, CPanel* provisional, const CSetupIniFile& file,
                                const CSetupIniFile& catalogue)
{
    const int frameType = file.GetInt(kDefinition, "frame type", 0);
    const int panelType = file.GetInt(kDefinition, "panel type", 0);
    const std::string name = provisional->name;
    const std::string description = provisional->description;
    const int address = provisional->address;
    auto orDefault = [](const std::string& text, const char* fallback) {
        return text.empty() ? std::string(fallback) : text;
    };

    if (frame_type::IsDrevisMcsPanel(frameType, panelType)) {
        auto panel = std::make_unique<CPanel>();
        panel->frameUse = frameType;
        panel->typeCode = panelType;
        panel->address = address;
        panel->description = description;
        panel->model = "Drevis-MCS";
        panel->name = orDefault(name, "Drevis");
        doc.AddSpecialInterface(std::move(panel));
    } else if (frameType == 0 && (panelType == panel_type::kHarnick || panelType == panel_type::kCorvane)) {
        auto port = std::make_unique<CParallelPort>();
        port->m_frameUse = frameType;
        port->m_typeCode = panelType;
        port->m_linkAddress = address;
        port->m_description = description;
        port->m_model = panelType == panel_type::kHarnick ? "Harnick" : "Corvane";
        port->m_name = orDefault(name, port->m_model.c_str());
        if (file.HasKey(kDefinition, "SystemData"))
            ReadSystemData(file.GetString(kDefinition, "SystemData", ""), port->m_systemData);
        ReadIntList(file, kDefinition, "panel num", port->m_portPanel, 8, 0);
        ReadIntList(file, kDefinition, "port type", port->m_portKeyType, 8, 0);
        ReadIntList(file, kDefinition, "dest check", port->m_destinationCheck, 8, 0);
        ReadIntList(file, kDefinition, "default levels", port->m_defaultLevel, 8, 0);
        ReadIntList(file, kDefinition, "default destinations", port->m_defaultDestination, 8, -1);
        for (size_t map = 0; map < port->m_pinMap.size(); ++map)
            ReadIntList(file, kDefinition, "port key map" + std::to_string(map + 1), port->m_pinMap[map], 16, -1);
        doc.AddSpecialInterface(std::move(port));
    } else if (frameType == frame_type::kPanelExpander && panelType == panel_type::kNone) {
        auto frame = std::make_unique<CFrame>();
        frame->m_typeCode = frame_type::kPanelExpander;
        frame->m_linkAddress = address;
        frame->m_description = description;
        frame->m_partNumber = "Cosselor";
        frame->m_name = orDefault(name, "Cosselor");
        // The four port settings; without a "ports" line the two modes stand for the first two.
        std::array<int32_t, 4> words{file.GetString(kDefinition, "mode", "HEMLIN") == "HEMLIN" ? 0 : 1,
                                     file.GetString(kDefinition, "rs mode", "RS232") == "RS232" ? 0 : 1, 0, 0};
        if (file.HasKey(kDefinition, "ports")) ReadIntList(file, kDefinition, "ports", words, 0, 0);
        frame->m_inputCount = words[0];
        frame->m_outputCount = words[1];
        frame->m_protocol = words[2];
        frame->m_stopBits = words[3];
        doc.AddSpecialInterface(std::move(frame));
    } else if (frame_type::IsPortRouter(frameType) || frameType == frame_type::kStatusDisplay ||
               frame_type::IsTallyRouter(frameType)) {
        // Interfaces held as frame records come back as frames of their own kind.
        auto frame = std::make_unique<CFrame>();
        frame->m_typeCode = frameType;
        frame->m_linkAddress = address;
        frame->m_name = name;
        frame->m_description = description;
        frame->m_partNumber = InterfacePart(catalogue, frameType, -1);
        if (frame_type::IsPortRouter(frameType)) {
            for (int block = 1; block <= CFrame::kPortSettings; ++block)
                ReadPortConfig(file, "PortConfig" + std::to_string(block), block > 10,
                               frame->m_portSettings[static_cast<size_t>(block - 1)]);
        }
        if (frame_type::IsTallyRouter(frameType)) {
            if (file.HasKey(kDefinition, "SystemData"))
                ReadSystemData(file.GetString(kDefinition, "SystemData", ""), frame->m_frameSettings);
            frame->m_divisions[0].m_level = file.GetInt(kDefinition, "level index", 0);
        }
        doc.AddSpecialInterface(std::move(frame));
    }
    doc.RemovePanel(provisional);
}

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Some models carry the type of their family's own model. A panel file holds only the type and the key count, so
// such a model is taken only where the key count tells it from the family's model (a CalvitA's 17 keys against a
// Dorrin's 20); an Elbric-24 comes back as an Elbric-32, a Pelwin, Rendal or Sorvin as a Tevrin.
bool TellsFamilyModelApart(const std::string& entry, int panelType, int frameType, int keyCount)
{
    if (panelType == panel_type::kCalvit && frameType == 0 && entry == "Dorrin") return keyCount != 17;
    return entry != "Elbric-24" && entry != "Pelwin" && entry != "Rendal" && entry != "Sorvin";
}

// The model the panel type table gives a code, when the catalogue offers a panel of that name: the codes of an
// earlier catalogue (13, 18, 20, 27) are not the type of any model the catalogue now has. "" otherwise.
std::string ModelOfTypeName(const CSetupIniFile& catalogue, int panelType)
{
    if (panelType <= panel_type::kNone || panelType >= panel_type::kCount) return "";
    std::string name = compile::PanelTypeName(panelType);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return "";
    for (int i = 0; i < kMaxPanelEntries; ++i) {
        const std::string entry = catalogue.GetString("Panels", std::to_string(i), "EMPTY");
        if (entry == "EMPTY") break;
        if (SameText(entry, name.c_str())) return catalogue.GetString(entry, "Part Number", "");
    }
    return "";
}

bool CatalogueHasPanels(const CSetupIniFile& catalogue)
{
    return catalogue.GetString("Panels", "0", "EMPTY") != "EMPTY";
}

} // namespace

int ImportPanelFile(CDaventorDoc& doc, const CSetupIniFile& file, const CSetupIniFile& catalogue, int address,
                    std::vector<std::string>* leftOut)
{
    const int frameType = file.GetInt(kDefinition, "frame type", 0);
    const int panelType = file.GetInt(kDefinition, "panel type", 0);
    CPanel* panel = doc.AddPanel();
    if (!panel) return 0;
    panel->frameUse = frameType;
    panel->typeCode = panelType;
    panel->address = address;
    const bool claimed = doc.ClaimDeviceAddress(address) != 0;
    // The writer counts the two extra keys of an Ivrel panel in its button count.
    panel->keyCount =
        std::clamp(file.GetInt(kDefinition, "buttons", 17) - (panelType == panel_type::kIvrel ? 2 : 0), 0, kSlots);

    // The first pass takes the model the file tells apart from the others of its family; a catalogue that gives
    // such a model a type of its own is still served by the second.
    for (const bool byFamily : {true, false}) {
        bool found = false;
        for (int i = 0; i < kMaxPanelEntries && !found; ++i) {
            const std::string entry = catalogue.GetString("Panels", std::to_string(i), "EMPTY");
            if (entry == "EMPTY") break;
            if (catalogue.GetInt(entry, "Frame Use", -1) != frameType ||
                catalogue.GetInt(entry, "Type", -1) != panelType)
                continue;
            if (panelType == panel_type::kCalvit && frameType == 0 && panel->keyCount != 17 && entry == "CalvitA")
                continue;
            if (byFamily && !TellsFamilyModelApart(entry, panelType, frameType, panel->keyCount)) continue;
            panel->model = catalogue.GetString(entry, "Part Number", "");
            if (panel->description.empty()) panel->description = catalogue.GetString(panel->model, "Description", "");
            found = true;
        }
        if (found) break;
    }

    if (file.Keys(kDefinition).empty()) return 0;

    for (const auto& [key, value] : file.Keys("General")) {
        if (SameText(key, "PollDelay") || SameText(key, "ReportDelay")) continue;
        if (SameText(key, "SystemData"))
            ReadSystemData(value, panel->systemDataBytes);
        else
            panel->optionLines.push_back(key + "=" + value);
    }
    panel->name = file.GetString(kDefinition, "panel name", "name");
    panel->description = file.GetString(kDefinition, "panel description", "defdescr");

    if (IsOneOf(frameType, {0, 6, 17, 26, 29})) {
        if (IsOneOf(panelType, {2, 7, 10, 33})) {
            ImportSpecialInterfaceFile(doc, panel, file, catalogue);
            return 0;
        }
        if (panel->model.empty()) panel->model = ModelOfTypeName(catalogue, panelType);
        // A panel without a model has no key pages to edit it and no model to compile it by: it is left out and
        // the user told, unless there is no catalogue at all (then no panel could have a model).
        if (panel->model.empty() && CatalogueHasPanels(catalogue)) {
            doc.RemovePanel(panel);
            if (claimed) doc.ReleaseDeviceAddress(address);
            if (leftOut) {
                char line[64];
                std::snprintf(line, sizeof line, "Hemlin Address %02X, panel type %d", address & 0xFF, panelType);
                leftOut->push_back(line);
            }
            return 0;
        }
        auto pair = [&](const char* key, int& first, int& second) {
            std::array<int32_t, 2> values{};
            ReadIntList(file, kDefinition, key, values, 1, -1);
            first = values[0];
            second = values[1];
        };
        pair("destination scroll", panel->destinationScrollMin, panel->destinationScrollMax);
        pair("source scroll", panel->sourceScrollMin, panel->sourceScrollMax);
        panel->joystickMode = file.GetInt(kDefinition, "joystick mode", 0);
        panel->joystickLevels = file.GetInt(kDefinition, "joystick level", 0);
        panel->joystickDestination = file.GetInt(kDefinition, "joystick destination", 1) - 1;
        panel->previewBus = file.GetInt(kDefinition, "preview bus", 0);
        auto list = [&](const char* key, std::array<int, 8>& target, int def, int offset) {
            std::array<int32_t, 8> values{};
            ReadIntList(file, kDefinition, key, values, def, offset);
            std::copy(values.begin(), values.end(), target.begin());
        };
        list("default levels", panel->subpanelLevels, 0, 0);
        list("preview levels", panel->previewLevels, 0, 0);
        list("joystick sources", panel->joystickSources, 1, -1);
        list("default destinations", panel->subpanelDestination, 1, -1);
        list("preview dests", panel->previewDestination, 1, -1);

        ReadPanelKeyTables(*panel, file);
        if (frameType != 0) ReadPanelKeyTexts(*panel, file);
        if (IsOneOf(frameType, {17, 26, 29})) ReadPanelMenuKeys(*panel, file);
        return 1;
    }
    if (IsOneOf(frameType, {18, 35, 5, 10, 33, 49, 50})) ImportSpecialInterfaceFile(doc, panel, file, catalogue);
    return 0;
}

void ReportLeftOutPanels(const std::vector<std::string>& leftOut)
{
    if (leftOut.empty()) return;
    std::string text = "The device catalogue has no model for the panel type of these panels; they were left out:";
    for (const std::string& line : leftOut)
        text += "\n" + line;
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

} // namespace controller::setupimport

namespace controller {

int ImportPanelFile(CDaventorDoc& doc, const std::string& path, int address)
{
    CSetupIniFile file, catalogue;
    std::string error;
    if (!file.Load(path, error)) return 0;
    catalogue.Load(fw::Profile::Default().Path(), error);
    std::vector<std::string> leftOut;
    const int result = controller::setupimport::ImportPanelFile(doc, file, catalogue, address, &leftOut);
    controller::setupimport::ReportLeftOutPanels(leftOut);
    return result;
}

} // namespace controller
