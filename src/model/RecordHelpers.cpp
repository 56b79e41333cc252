/*
 * Text helpers the records share: hexadecimal fields read over a moving cursor, fixed-width device
 * list lines, and adapters onto the util versions of legend flattening and IPv4 parsing.
 */
#include "model/RecordHelpers.h"

#include <algorithm>
#include <span>

#include "util/FieldReader.h"
#include "util/Legends.h"
#include "util/NumberText.h"

using namespace fw;
using namespace util;

namespace model::records {

std::string FormatDeviceLine(const std::string& partNumber, const std::string& name, const std::string& address)
{
    constexpr size_t kMaxLine = 49;
    constexpr size_t kPartWidth = 15;
    constexpr size_t kNameWidth = 20;
    // Part number and name share what the address leaves of 47 characters (49 less two tabs). For
    // example, an 8-character address leaves 39: a 6-character part number pads to 15, and the
    // name may then use 24 but pads only to 20.
    const size_t room = kMaxLine - 2 - std::min(address.size(), kMaxLine - 2);
    std::string part = partNumber;
    if (part.size() < kPartWidth) part.resize(kPartWidth, ' ');
    if (part.size() > room) part.resize(room);
    const size_t nameRoom = room - part.size();
    std::string shown = name.substr(0, nameRoom);
    // Padding stops at the room left, so a padded name never pushes the line past 49 characters.
    if (shown.size() < kNameWidth) shown.resize(std::min(kNameWidth, nameRoom), ' ');
    return part + "\t" + shown + "\t" + address;
}

int HexTextToInt(std::string_view text)
{
    return util::HexTextToInt(text);
}

int GetNextHexField(std::string_view& cursor, int def, char sep)
{
    size_t end = cursor.find(sep);
    std::string_view field = cursor.substr(0, end);
    cursor = end == std::string_view::npos ? std::string_view{} : cursor.substr(end + 1);
    // Leading blanks are allowed before the digits; a field of blanks only counts as empty.
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    if (field.empty()) return def;
    if (field.size() > 15) field = field.substr(0, 15);
    return HexTextToInt(field);
}

std::string FlattenButtonText(std::string_view text)
{
    std::string legend(text);
    util::FlattenButtonText(legend);
    return legend;
}

bool TextToIpBytes(const std::string& text, std::array<uint8_t, 4>& bytes)
{
    return util::TextToIpBytes(text, std::span<uint8_t, 4>(bytes));
}

} // namespace model::records
