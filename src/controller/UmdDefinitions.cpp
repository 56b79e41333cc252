/*
 * Reads and writes the UMD definition lines of a display port, keeps the definition list ordered
 * and its addresses unique, and builds the texts the settings page and the tally dialog show.
 * ParseLine turns one settings line into a UmdDefinition: an address or frame:slot:channel,
 * brightness and hardware codes, one or two bracketed display groups and up to four
 * angle-bracketed tally groups. FormatLine writes the same fields back in the list's own form.
 * Add, Sort and the Find methods pick free addresses and order the rows by address or sort key.
 * UmdNames supplies the document's destination, source and level names for RowText and for the
 * tally explanations that Analyse and ExplainLight build.
 */
#include "controller/UmdDefinitions.h"

#include "model/DaventorDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace fw;
using namespace model;

namespace controller {

namespace {

// A leading decimal number of a field (spaces skipped), else the default.
int FieldNumber(const std::string& field, int fallback)
{
    const char* text = field.c_str();
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first non-digit, so "2,6" reads as 2; a field
    // with no digits at all, including an empty one, gets the fallback.
    const long value = std::strtol(text, &end, 10);
    if (end == text) return fallback;
    // The value is clamped to ±1,000,000 before it is narrowed to int, so a huge number in a line
    // cannot overflow.
    return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

// Splits at commas into at most maxFields fields. The last field keeps the remaining text with its
// commas, and an empty text still yields one empty field. Example: "1,4,0,2,6" with maxFields 4
// gives "1", "4", "0" and "2,6".
std::vector<std::string> SplitFields(const std::string& text, size_t maxFields)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() + 1 < maxFields) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

// Reads one "[...]" display group from pos on; a missing group leaves the reading defaults.
void ReadDisplay(const std::string& rest, size_t& pos, UmdDisplay& display)
{
    // The display is reset first, so a line without this group gets destination status on
    // selector, destination 0, level 1, and nothing left over from an earlier line.
    display = UmdDisplay{};
    display.type = UmdDisplay::DestStatus;
    display.mode = UmdDisplay::Selector;
    display.index = 0;
    display.level = 1;
    // The search starts at pos, which the previous group left just past its ']', so a second call
    // reads the next group; when no '[' is found, pos stays unchanged.
    const size_t open = rest.find('[', pos);
    if (open == std::string::npos) return;
    size_t close = rest.find(']', open + 1);
    if (close == std::string::npos) close = rest.size();
    const std::string body = rest.substr(open + 1, close - open - 1);
    pos = std::min(close + 1, rest.size());
    // Only the type is read at first, because static text may itself hold commas and must not be
    // split further; everything after its first comma is the text, cut to 16 characters.
    auto first = SplitFields(body, 2);
    display.type = FieldNumber(first[0], 1);
    if (display.type == UmdDisplay::StaticText) {
        display.text = first.size() > 1 ? first[1].substr(0, UmdDisplay::kMaxText) : std::string();
        return;
    }
    auto fields = SplitFields(body, 4);
    display.mode = fields.size() > 1 ? FieldNumber(fields[1], 0) : 0;
    // The line holds 1-based numbers and the index is stored 0-based, so "[1,0,3,1]" gives
    // destination index 2; the level is kept as read.
    display.index = (fields.size() > 2 ? FieldNumber(fields[2], 1) : 1) - 1;
    display.level = fields.size() > 3 ? FieldNumber(fields[3], 1) : 1;
}

std::string FormatDisplay(const UmdDisplay& display, size_t textLimit)
{
    char buffer[96];
    // The reverse of ReadDisplay: static text is written as it is, cut to textLimit, and the other
    // types are written with the index turned back to 1-based.
    if (display.type == UmdDisplay::StaticText) return ",[5," + display.text.substr(0, textLimit) + "]";
    std::snprintf(buffer, sizeof buffer, ",[%d,%d,%d,%d]", display.type, display.mode, display.index + 1,
                  display.level);
    return buffer;
}

const char* HardwareText(int hardware)
{
    switch (hardware) {
    case UmdDefinition::Dual8:
        return "Dual 8";
    case UmdDefinition::Single16:
        return "Single 16";
    default:
        return "Single 8";
    }
}

} // namespace

bool IsUmdProtocol(const std::string& tag)
{
    return tag == "TSLUMD" || tag == "PROBEL-P04" || tag == "MIRROW" || tag == "ENSUMD";
}

UmdNames UmdNames::FromDocument(const CDaventorDoc& doc)
{
    UmdNames names;
    for (const auto& destination : doc.Destinations())
        names.destinations.push_back(destination->m_name);
    for (const auto& source : doc.Sources())
        names.sources.push_back(source->m_name);
    // Only enabled levels among the first kLevelCount are listed. levelIndexes records each one's
    // real level index, so a position in these lists maps back to the document's level.
    for (int i = 0; i < static_cast<int>(doc.Levels().size()) && i < CDaventorDoc::kLevelCount; ++i) {
        if (doc.Levels()[static_cast<size_t>(i)]->m_enabled) {
            names.levels.push_back(doc.Levels()[static_cast<size_t>(i)]->m_name);
            names.levelIndexes.push_back(i);
        }
    }
    return names;
}

char UmdNames::LevelLetter(int position) const
{
    static const char kLetters[] = "VABCDEFGHIJKLMNOPQ";
    // A position beyond the levels in use is taken as a level index itself. Example: with levels 0
    // and 2 enabled, position 1 maps to index 2 and gives 'B'; an index below 0 or of 18 or more
    // gives '?'.
    int index = position;
    if (position >= 0 && position < static_cast<int>(levelIndexes.size()))
        index = levelIndexes[static_cast<size_t>(position)];
    if (index < 0 || index >= static_cast<int>(sizeof kLetters) - 1) return '?';
    return kLetters[index];
}

int UmdDefinitionList::AddressOf(int frame, int slot, int channel) const
{
    // Numbers the combinations from 0, channel first, with five channels per slot and maxSlots
    // slots per frame. Example with 10 slots: 1:1:1 gives 0, and 1:2:3 gives (2 + 0) * 5 + 3 - 6 =
    // 7.
    return (slot + (frame - 1) * m_maxSlots) * 5 + channel - 6;
}

void UmdDefinitionList::SplitAddress(UmdDefinition& definition) const
{
    // The reverse of AddressOf under the same max slots: address 7 with 10 slots gives channel 3,
    // slot 2, frame 1.
    definition.channel = definition.address % 5 + 1;
    definition.slot = (definition.address / 5) % m_maxSlots + 1;
    definition.frame = definition.address / 5 / m_maxSlots + 1;
}

bool UmdDefinitionList::ParseLine(const std::string& line)
{
    int number = 0, frame = 0, slot = 0, channel = 0, consumed = -1;
    // A MaxSlots line only sets the slot count (3, or 10 for any other value) and adds no
    // definition. The frame:slot:channel lines after it are addressed under that count.
    if (std::sscanf(line.c_str(), "MaxSlots=%d", &number) == 1) {
        SetMaxSlots(number);
        return true;
    }
    UmdDefinition definition;
    // Both forms are accepted whatever the list's mode. %n does not count in sscanf's result, so
    // consumed > 0 is what shows that the '=' was matched; the address form fails here at the
    // missing ':' and falls through.
    if (std::sscanf(line.c_str(), "UMD%d:%d:%d=%n", &frame, &slot, &channel, &consumed) == 3 && consumed > 0) {
        definition.frame = frame;
        definition.slot = slot;
        definition.channel = channel;
        definition.address = AddressOf(frame, slot, channel);
    } else if (consumed = -1; std::sscanf(line.c_str(), "UMD%d=%n", &number, &consumed) == 1 && consumed > 0) {
        definition.address = number;
        SplitAddress(definition);
    } else {
        return false;
    }
    if (static_cast<int>(m_list.size()) >= kMaxDefinitions)
        return false; // stays among the port's lines instead of being lost
    // An address outside 0 to kMaxAddress becomes 0. The frame, slot and channel read from the
    // line are kept, and the sort key comes from them.
    if (definition.address < 0 || definition.address > kMaxAddress) definition.address = 0;
    definition.UpdateSortKey();

    // rest starts just after '='. Its first two fields are the brightness and hardware codes; the
    // display and tally groups are found in it by their brackets.
    const std::string rest = line.substr(static_cast<size_t>(consumed));
    const auto head = SplitFields(rest, 3);
    const int brightness = FieldNumber(head[0], 3);
    const int hardware = head.size() > 1 ? FieldNumber(head[1], 8) : 8;
    // Brightness codes 1 and 2 mean low and medium; any other value, or a missing field (default
    // 3), means full. Hardware codes 16 and 88 select single 16 and dual 8; anything else selects
    // single 8.
    definition.brightness = brightness == 1   ? UmdDefinition::Low
                            : brightness == 2 ? UmdDefinition::Medium
                                              : UmdDefinition::Full;
    definition.hardware = hardware == 16   ? UmdDefinition::Single16
                          : hardware == 88 ? UmdDefinition::Dual8
                                           : UmdDefinition::Single8;

    size_t pos = 0;
    ReadDisplay(rest, pos, definition.left);
    // A second display group is read only for dual 8 hardware. Otherwise the right display keeps
    // its default values, and the tally search starts just after the left group.
    if (definition.hardware == UmdDefinition::Dual8) ReadDisplay(rest, pos, definition.right);

    for (auto& tally : definition.tallies)
        tally = UmdTallyDefinition{};
    for (;;) {
        const size_t open = rest.find('<', pos);
        if (open == std::string::npos) break;
        size_t close = rest.find('>', open + 1);
        if (close == std::string::npos) close = rest.size();
        const std::string body = rest.substr(open + 1, close - open - 1);
        pos = std::min(close + 1, rest.size());
        const auto fields = SplitFields(body, 4);
        const int lights = FieldNumber(fields[0], 0);
        // A group whose lights use bit 0 or 1 belongs to the left display and fills tally slot 0
        // or 1; any other group, including one with no lights, goes to slot 2 or 3. Example:
        // "<1,4,0,2,6>" fills slot 0 with lights 1, main destination 3, level 0 and check list
        // "2,6".
        const int first = (lights & 3) ? 0 : 2;
        UmdTallyDefinition* target = nullptr;
        for (int i = first; i < first + 2 && !target; ++i)
            if (!definition.tallies[i].used) target = &definition.tallies[i];
        // When both slots of that display are taken, further groups for it are dropped.
        if (!target) continue;
        target->used = true;
        target->lights = lights;
        target->mainDestination = (fields.size() > 1 ? FieldNumber(fields[1], 1) : 1) - 1;
        target->level = fields.size() > 2 ? FieldNumber(fields[2], 0) : 0;
        target->checkList = fields.size() > 3 ? fields[3].substr(0, UmdTallyDefinition::kMaxCheckList) : "";
    }
    m_list.push_back(definition);
    return true;
}

std::string UmdDefinitionList::FormatLine(const UmdDefinition& d) const
{
    static const int kBrightnessCodes[] = {3, 2, 1};
    static const int kHardwareCodes[] = {8, 88, 16};
    // The enum values index the code tables, the reverse of ParseLine: full, medium and low write
    // 3, 2 and 1, and single 8, dual 8 and single 16 write 8, 88 and 16. Out-of-range values are
    // clamped into the table.
    const int brightness = kBrightnessCodes[std::clamp(d.brightness, 0, 2)];
    const int hardware = kHardwareCodes[std::clamp(d.hardware, 0, 2)];
    char buffer[96];
    if (m_fsc)
        std::snprintf(buffer, sizeof buffer, "UMD%d:%d:%d=%d,%d", d.frame, d.slot, d.channel, brightness, hardware);
    else
        std::snprintf(buffer, sizeof buffer, "UMD%d=%d,%d", d.address, brightness, hardware);
    std::string line = buffer;
    const bool dual = d.hardware == UmdDefinition::Dual8;
    // The left display's static text is cut to 16 characters for single 16 and to 8 otherwise; the
    // right display of a dual 8 keeps up to kMaxText.
    line += FormatDisplay(d.left, d.hardware == UmdDefinition::Single16 ? 16 : 8);
    if (dual) line += FormatDisplay(d.right, UmdDisplay::kMaxText);
    // Only the first two tally slots are written unless the hardware is dual 8, and a slot that is
    // unused or has no lights is left out. The check list follows a comma even when it is empty,
    // and reads back as an empty list.
    for (int i = 0; i < (dual ? 4 : 2); ++i) {
        const auto& tally = d.tallies[i];
        if (!tally.used || tally.lights == 0) continue;
        std::snprintf(buffer, sizeof buffer, ",<%d,%d,%d,", tally.lights, tally.mainDestination + 1, tally.level);
        line += buffer + tally.checkList + ">";
    }
    return line;
}

std::vector<std::string> UmdDefinitionList::FormatLines() const
{
    std::vector<std::string> lines;
    // In frame:slot:channel mode the MaxSlots line goes first, so ParseLine knows the slot count
    // before it derives the addresses of the lines after it.
    if (m_fsc) lines.push_back("MaxSlots=" + std::to_string(m_maxSlots));
    for (const auto& definition : m_list)
        lines.push_back(FormatLine(definition));
    return lines;
}

int UmdDefinitionList::FindAddress(int address, int except) const
{
    // Linear search. except names one row to skip, so an edited row can be checked against the
    // others; -1 skips none. Returns the first matching row, or -1.
    for (int i = 0; i < static_cast<int>(m_list.size()); ++i)
        if (i != except && m_list[static_cast<size_t>(i)].address == address) return i;
    return -1;
}

int UmdDefinitionList::FindCombination(int frame, int slot, int channel, int except) const
{
    for (int i = 0; i < static_cast<int>(m_list.size()); ++i) {
        const auto& d = m_list[static_cast<size_t>(i)];
        if (i != except && d.frame == frame && d.slot == slot && d.channel == channel) return i;
    }
    return -1;
}

int UmdDefinitionList::Add(int selected)
{
    UmdDefinition definition;
    const int count = static_cast<int>(m_list.size());
    if (m_fsc) {
        if (count >= kMaxDefinitions) return -1;
        int frame = 1, slot = 1, channel = 1;
        if (selected >= 0 && selected < count) {
            const auto& from = m_list[static_cast<size_t>(selected)];
            frame = from.frame;
            slot = from.slot;
            channel = from.channel;
        }
        // The search starts at the selected row's combination, or at 1:1:1 with no selection, and
        // steps channel, then slot, then frame until a free one turns up. Example: with 1:1:5
        // selected and 1:2:1 taken, 1:2:2 comes next.
        const int base = std::max(selected, 0);
        for (int steps = 0; FindCombination(frame, slot, channel, -1) >= 0; ++steps) {
            if (++channel > kMaxChannel) {
                channel = 1;
                if (++slot > m_maxSlots) {
                    slot = 1;
                    ++frame;
                }
            }
            // The search gives up past kMaxFrame, or once the selected row's index plus the steps
            // taken reaches 257.
            if (frame > kMaxFrame || base + steps + 1 > 257) return -1;
        }
        definition.frame = frame;
        definition.slot = slot;
        definition.channel = channel;
        definition.address = AddressOf(frame, slot, channel);
    } else {
        // Address mode ignores the selection and takes the lowest address from 0 up that no row
        // holds.
        if (count >= kMaxAddressDefinitions) return -1;
        int address = 0;
        while (address <= kMaxAddress && FindAddress(address, -1) >= 0)
            ++address;
        if (address > kMaxAddress) return -1;
        definition.address = address;
        SplitAddress(definition);
    }
    definition.UpdateSortKey();
    m_list.push_back(definition);
    Sort();
    // Sorting can move the new row, so its index is looked up again afterwards by its combination
    // or address.
    return m_fsc ? FindCombination(definition.frame, definition.slot, definition.channel, -1)
                 : FindAddress(definition.address, -1);
}

bool UmdDefinitionList::Sort()
{
    bool movedAny = false;
    // The sort key packs channel into bits 0-2, slot into bits 3-6 and frame from bit 7. So 1:2:3
    // gives 3 | 16 | 128 = 147, and rows order by frame, then slot, then channel.
    auto key = [&](const UmdDefinition& d) { return m_fsc ? d.sortKey : d.address; };
    for (size_t pass = 0; pass + 1 < m_list.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i + 1 < m_list.size() - pass; ++i) {
            // Only a strictly greater key swaps, so rows with equal keys keep their order; a pass
            // without a swap ends the sort early.
            if (key(m_list[i]) > key(m_list[i + 1])) {
                std::swap(m_list[i], m_list[i + 1]);
                moved = true;
            }
        }
        movedAny |= moved;
        if (!moved) break;
    }
    return movedAny;
}

std::string UmdDefinitionList::RowText(const UmdDefinition& d, const UmdNames& names) const
{
    // An index outside the list is shown as its 1-based number in the given format, so index 3
    // gives 'DST-4'.
    auto nameOr = [](const std::vector<std::string>& list, int index, const char* format) {
        if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, index + 1);
        return std::string(buffer);
    };
    auto displayText = [&](const UmdDisplay& display) -> std::string {
        switch (display.type) {
        case UmdDisplay::None:
            return "None";
        case UmdDisplay::DestStatus:
            return "Status: " + nameOr(names.destinations, display.index, "'DST-%d'");
        case UmdDisplay::DestName:
            return "Destination: " + nameOr(names.destinations, display.index, "'DST-%d'");
        case UmdDisplay::LevelName: {
            // A level index outside 0 to 15 is shown as 0. When the levels in use have no name at
            // that position, the letter is taken straight from the index, not through
            // levelIndexes.
            const int index = display.index < 0 || display.index > 15 ? 0 : display.index;
            if (index < static_cast<int>(names.levels.size()))
                return "Level: " + names.levels[static_cast<size_t>(index)];
            return std::string("Level: ") + "VABCDEFGHIJKLMNOP"[index];
        }
        case UmdDisplay::SourceName:
            return "Source: " + nameOr(names.sources, display.index, "'SRC-%d'");
        case UmdDisplay::StaticText:
            return "Text: \"" + display.text + "\"";
        default:
            return "";
        }
    };
    char address[48];
    if (m_fsc)
        std::snprintf(address, sizeof address, "%d:%d:%d", d.frame, d.slot, d.channel);
    else
        std::snprintf(address, sizeof address, "%d", d.address);
    // The tally marks look only at the first slot of each display's pair: slot 0 for the left
    // display and slot 2 for the right.
    const char leftMark = d.tallies[0].used ? 'T' : ' ';
    const char rightMark = d.tallies[2].used ? 'T' : ' ';
    std::string row = std::string("UMD-") + address + "\t" + HardwareText(d.hardware) + "\t" + displayText(d.left);
    // A dual 8 row adds the right display and both marks; other rows leave the right display's
    // column empty and show only the left mark.
    if (d.hardware == UmdDefinition::Dual8) return row + "\t" + displayText(d.right) + "\t" + leftMark + rightMark;
    return row + "\t\t" + leftMark;
}

void UmdDefinitionList::PresetTallies(UmdDefinition& d, bool rightDisplay)
{
    // The left display's pair is slots 0 and 1 with lights 1 and 2; the right display's pair is
    // slots 2 and 3 with lights 4 and 8. In either pair the first slot takes its main destination
    // and level from the left display and the second slot from the right. Slots already in use are
    // left as they are.
    UmdTallyDefinition* pair = &d.tallies[rightDisplay ? 2 : 0];
    const int lights[2] = {rightDisplay ? 4 : 1, rightDisplay ? 8 : 2};
    const UmdDisplay* from[2] = {&d.left, &d.right};
    for (int i = 0; i < 2; ++i) {
        if (pair[i].used) continue;
        pair[i].lights = lights[i];
        pair[i].mainDestination = from[i]->index;
        pair[i].level = from[i]->level;
        pair[i].checkList.clear();
    }
}

std::vector<int> ReadCheckList(const std::string& text, int destinationCount)
{
    std::vector<int> numbers;
    // maxFields is one more than the text's length, which is more than the number of commas it can
    // hold, so every comma splits.
    for (const auto& field : SplitFields(text, text.size() + 1)) {
        const int number = FieldNumber(field, 0);
        // Fields that are not numbers read as 0 and are dropped, like numbers above the
        // destination count. Example with 10 destinations: "6,2,x,2,99" gives 2 and 6.
        if (number >= 1 && number <= destinationCount) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

namespace {

enum class Result
{
    AlwaysOn,
    Invalid,
    Valid
};
const char kNoValid[] = "No valid destinations have been specified.\r\n";

Result Analyse(const std::string& list, int main, int level, const UmdNames& names, std::string& text)
{
    const auto numbers = ReadCheckList(list, static_cast<int>(names.destinations.size()));
    // main is 0-based and the check list is 1-based, hence main + 1. A main destination listed in
    // its own check list makes the light always on, ahead of every other case.
    if (std::find(numbers.begin(), numbers.end(), main + 1) != numbers.end()) {
        text = "is ALWAYS ON as it specifies the same destination\r\nin the check list as is specified for the Main "
               "Destination.\r\n";
        return Result::AlwaysOn;
    }
    if (numbers.empty()) {
        text = kNoValid;
        return Result::Invalid;
    }
    // A main destination without a name is shown as its 1-based number.
    const std::string mainName = main >= 0 && main < static_cast<int>(names.destinations.size())
                                     ? names.destinations[static_cast<size_t>(main)]
                                     : "DST-" + std::to_string(main + 1);
    text = "The source routed to '" + mainName + "' on '" + names.LevelLetter(level) + "' is also routed to\r\n";
    if (numbers.size() == 1) {
        text += "destination " + std::to_string(numbers[0]) + "\r\n";
    } else {
        std::string joined;
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The numbers are joined with commas, and the last one with " or ": {2, 5, 7} gives
            // "destinations 2,5 or 7".
            if (i > 0) joined += i + 1 == numbers.size() ? " or " : ",";
            joined += std::to_string(numbers[i]);
        }
        text += "destinations " + joined + "\r\n";
    }
    return Result::Valid;
}

std::string ExplainLight(const TallyChoice& a, const TallyChoice& b, bool right, const UmdNames& names)
{
    const bool aTakes = a.used && (right ? a.right : a.left);
    // b counts only when a is used too, and each of them counts only when it drives the light
    // asked for.
    const bool bTakes = a.used && b.used && (right ? b.right : b.left);
    if (!aTakes && !bTakes) return "is always OFF.\r\n";
    std::string aText, bText;
    Result aResult = Result::Invalid, bResult = Result::Invalid;
    // Two definitions on the same main destination and level are explained as one merged check
    // list; bResult then stays invalid.
    if (aTakes && bTakes && a.mainDestination == b.mainDestination && a.level == b.level) {
        aResult = Analyse(a.checkList + "," + b.checkList, a.mainDestination, a.level, names, aText);
    } else {
        if (aTakes) aResult = Analyse(a.checkList, a.mainDestination, a.level, names, aText);
        if (bTakes) bResult = Analyse(b.checkList, b.mainDestination, b.level, names, bText);
    }
    // An always-on result wins, a's before b's. Two valid results are joined with OR, and when
    // neither is valid the light is always off.
    if (aResult == Result::AlwaysOn) return aText;
    if (bResult == Result::AlwaysOn) return bText;
    if (aResult == Result::Valid && bResult == Result::Valid) return "is ON if...\r\n" + aText + "OR " + bText;
    if (aResult == Result::Valid) return "is ON if...\r\n" + aText;
    if (bResult == Result::Valid) return "is ON if...\r\n" + bText;
    return std::string("is ALWAYS OFF as...\r\n") + kNoValid;
}

} // namespace

std::string ExplainTallies(const TallyChoice& a, const TallyChoice& b, const UmdNames& names)
{
    // Explains the left light, then the right light of one display, each from both of its tally
    // definitions.
    return "Left Tally Light " + ExplainLight(a, b, false, names) + "Right Tally Light " +
           ExplainLight(a, b, true, names);
}

} // namespace controller
