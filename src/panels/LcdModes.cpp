/*
 * Converts the LCD mode list between its vectors and the text kept in a panel record or in the
 * profile. The text is a comma-separated run of items "[number,hex mode,name]", each optionally
 * followed by a hex mask; FormatLcdModes writes this text and ParseLcdModes reads it back. Reading
 * and storing use the panel's own text when the panel has one; otherwise they use the profile's
 * LcdModes keys, where a long list may continue over several keys.
 */
#include "panels/LcdModes.h"

#include "framework/Profile.h"
#include "model/Panel.h"

#include <cstdio>

using namespace fw;
using namespace model;

namespace panels {

namespace {

// Profile keys run from LcdModes1 to LcdModes99.
constexpr int kMaxProfileKeys = 99;
// At most this many characters of one bracket, and of one name, are read.
constexpr size_t kMaxBracket = 20;

std::string ProfileKey(int n)
{
    return "LcdModes" + std::to_string(n);
}

// Reads hex digits up to the first other character: "1F" gives 31, "3G" gives 3 and an empty
// string gives 0.
uint32_t ParseHex(const std::string& text)
{
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

std::string CleanLcdModeName(const std::string& name)
{
    std::string clean;
    for (char c : name)
        if (c != ',' && c != '[' && c != ']') clean += c;
    return clean;
}

std::string FormatLcdModes(const LcdModeLists& lists)
{
    std::string text;
    char item[96];
    for (int i = 0; i < lists.Count(); ++i) {
        const size_t k = static_cast<size_t>(i);
        const int mode = lists.modes[k] & 0xFFFF;
        const uint32_t mask = lists.masks[k];
        // Entries with neither a code nor a mask are left out of the text.
        if (mode == 0 && mask == 0) continue;
        if (!text.empty()) text += ",";
        // A name with a delimiter would split the item when the list is read back.
        const std::string name = CleanLcdModeName(lists.names[k]);
        if (mode != 0 && !name.empty())
            std::snprintf(item, sizeof item, "[%d,%X,%s]", i, mode, name.c_str());
        else if (mode != 0)
            std::snprintf(item, sizeof item, "[%d,%X]", i, mode);
        else
            std::snprintf(item, sizeof item, "[%d]", i);
        text += item;
        // The mask follows the closing bracket directly: number 3, mode 0x1A, name "News" and mask
        // 0xFF become "[3,1A,News]FF".
        if (mask != 0) {
            std::snprintf(item, sizeof item, "%X", mask);
            text += item;
        }
    }
    return text;
}

std::string GetLcdModesText(const CPanel* panel)
{
    if (panel && panel->hasLcdModes) return panel->lcdModeText;
    fw::Profile& profile = fw::Profile::Default();
    std::string text = profile.GetString("Ordel", ProfileKey(1), "");
    // An empty first key means there is no list, whatever the later keys hold.
    if (text.empty()) return text;
    for (int n = 2; n <= kMaxProfileKeys; ++n) {
        const std::string more = profile.GetString("Ordel", ProfileKey(n), "");
        if (more.empty()) break;
        text += "," + more;
    }
    return text;
}

int StoreLcdModes(CPanel* panel, const LcdModeLists& lists)
{
    const std::string text = FormatLcdModes(lists);
    if (panel) {
        panel->hasLcdModes = 1;
        panel->lcdModeText = text;
        return 1;
    }
    fw::Profile& profile = fw::Profile::Default();
    // Empties the old keys up to the first empty one, so the continuations of a longer earlier
    // list are not appended on the next read. The whole text then goes into LcdModes1 alone.
    for (int n = 1; n <= kMaxProfileKeys; ++n) {
        if (profile.GetString("Ordel", ProfileKey(n), "").empty()) break;
        profile.WriteString("Ordel", ProfileKey(n), "");
    }
    profile.WriteString("Ordel", ProfileKey(1), text);
    return 1;
}

void ParseLcdModes(const std::string& text, LcdModeLists& lists)
{
    size_t pos = 0;
    while ((pos = text.find('[', pos)) != std::string::npos) {
        ++pos;
        size_t close = text.find(']', pos);
        if (close == std::string::npos) close = text.size();
        const std::string bracket = text.substr(pos, std::min(close - pos, kMaxBracket));
        pos = close == text.size() ? close : close + 1;

        std::string fields[3];
        int count = 0;
        size_t start = 0;
        while (count < 3) {
            // Only the first two commas split the bracket; the name keeps the rest.
            const size_t comma = count < 2 ? bracket.find(',', start) : std::string::npos;
            fields[count++] = bracket.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        int number = 0;
        bool digits = false;
        for (char c : fields[0]) {
            if (c < '0' || c > '9') break;
            number = number * 10 + (c - '0');
            digits = true;
            if (number > 100000) break;
        }
        uint32_t mask = 0;
        // The mask is the text after the bracket up to the next comma. A comma right after the
        // bracket means there is no mask.
        if (pos < text.size() && text[pos] != ',') {
            const size_t comma = text.find(',', pos);
            mask = ParseHex(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        }
        // Items with no leading digits, with number 0, or with a number past the lists are
        // skipped. Example: "[3,1A,News]FF,[5]" sets entry 3 to mode 0x1A, name News and mask
        // 0xFF, and sets entry 5 to all zero.
        if (!digits || number < 1 || number >= lists.Count()) continue;
        const size_t k = static_cast<size_t>(number);
        lists.modes[k] = count > 1 ? static_cast<int>(ParseHex(fields[1]) & 0xFFFF) : 0;
        lists.names[k] = count > 2 ? fields[2].substr(0, kMaxBracket) : std::string();
        lists.masks[k] = mask;
    }
}

int LoadLcdModes(const CPanel* panel, LcdModeLists& lists)
{
    const int count = lists.Count();
    // Resets every entry first while keeping the size, so entries missing from the text end up
    // zero.
    lists = LcdModeLists(count);
    ParseLcdModes(GetLcdModesText(panel), lists);
    return 1;
}

} // namespace panels
