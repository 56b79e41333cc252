/*
 * Helpers for classic panel records that need no page. They read key type codes from a profile
 * line and count the document's sources, destinations and enabled levels. They also write the
 * default sub-panel and joystick settings, look up key-list items by stored code, and renumber a
 * key value through a reorder map in which -1 marks a removed row. Each takes the document as a
 * pointer and treats null as a document with nothing in it.
 */
#include "panels/ClassicDefaults.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"

#include <cctype>

namespace panels {

// Example with width 3 and 3 fields: " 3, 12,-1" stores 3, 12 and -1 from types[first] on. "1234"
// with width 2 stores 12 and then stops, because '3' is not a comma. Leading spaces are skipped,
// and the last field needs no comma.
void ReadKeyUseCodes(const std::string& line, int width, int fields, std::vector<int>& types, int first)
{
    size_t pos = 0;
    for (int field = 0; field < fields; ++field) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        int used = 0;
        int sign = 1;
        if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
            sign = line[pos] == '-' ? -1 : 1;
            ++pos;
            ++used;
        }
        int value = 0;
        int digits = 0;
        while (used < width && pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
            value = value * 10 + (line[pos] - '0');
            ++pos;
            ++used;
            ++digits;
        }
        // A field without digits ends reading; fields already read stay written.
        if (digits == 0) return;
        const int slot = first + field;
        if (slot < 0 || static_cast<size_t>(slot) >= types.size()) return;
        types[static_cast<size_t>(slot)] = sign * value;
        if (field + 1 == fields) return;
        if (pos >= line.size() || line[pos] != ',') return;
        ++pos;
    }
}

bool ReadKeyUseLine(const std::string& model, const std::string& key, int width, int fields, std::vector<int>& types,
                    int first)
{
    // "EMPTY" is also the default, so a missing line looks the same as one reading "EMPTY"; a line
    // that parses to nothing still returns true.
    const std::string line = fw::Profile::Default().GetString(model, key, "EMPTY");
    if (line == "EMPTY") return false;
    ReadKeyUseCodes(line, width, fields, types, first);
    return true;
}

bool IsLevelInUse(const CDaventorDoc* doc, int n)
{
    const CLevel* level = doc && n >= 0 && n < CDaventorDoc::kLevelCount ? doc->GetLevel(n) : nullptr;
    return level && level->m_enabled;
}

int UsedLevelMask(const CDaventorDoc* doc)
{
    int mask = 0;
    for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
        if (IsLevelInUse(doc, n)) mask |= 1 << n;
    return mask;
}

int SourceCount(const CDaventorDoc* doc)
{
    return doc ? static_cast<int>(doc->Sources().size()) : 0;
}

int DestinationCount(const CDaventorDoc* doc)
{
    return doc ? static_cast<int>(doc->Destinations().size()) : 0;
}

void SetCommonPanelDefaults(CPanel& panel, const CDaventorDoc* doc)
{
    const int sources = SourceCount(doc);
    const int destinations = DestinationCount(doc);
    const int levels = UsedLevelMask(doc);
    for (int s = 0; s < 8; ++s) {
        const size_t i = static_cast<size_t>(s);
        // With 3 destinations, sub-panels 0 to 2 get destinations 0 to 2 and the rest get
        // destination 0; joystick sources follow the same rule.
        panel.subpanelDestination[i] = s < destinations ? s : 0;
        panel.subpanelLevels[i] = levels;
        panel.joystickSources[i] = s < sources ? s : 0;
    }
    panel.joystickMode = 1;
    panel.joystickLevels = 1;
    panel.joystickDestination = 0;
}

bool IsHelmorCompany()
{
    // An exact, case-sensitive comparison with the profile value.
    return fw::Profile::Default().GetString("Default", "Company", "") == "Helmor";
}

bool MapRow(const std::vector<int>& map, int value, int& mapped)
{
    if (value < 0 || static_cast<size_t>(value) >= map.size()) return false;
    mapped = map[static_cast<size_t>(value)];
    return true;
}

int ItemOfCode(const std::vector<KeyListItem>& items, int code)
{
    // Linear search in which the first item with the code wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return static_cast<int>(i);
    return -1;
}

const char* CaptionOfCode(const std::vector<KeyListItem>& items, int code)
{
    const int item = ItemOfCode(items, code);
    return item < 0 ? "" : items[static_cast<size_t>(item)].caption;
}

const char* LegendOfCode(const std::vector<KeyListItem>& items, int code)
{
    const int item = ItemOfCode(items, code);
    return item < 0 ? "" : items[static_cast<size_t>(item)].legend;
}

void RemapKeyValue(int& type, int& value, const std::vector<int>& map, bool clearType, int defaultValue)
{
    int mapped = 0;
    if (!MapRow(map, value, mapped)) return;
    // -1 in the map marks a removed row; any other entry is the row's new number.
    if (mapped == -1) {
        if (clearType) type = 0;
        value = defaultValue;
    } else {
        value = mapped;
    }
}

} // namespace panels
