#pragma once
// Small text and stream helpers the records share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Archive.h"

namespace model::records {

// Value of the leading hexadecimal digits (either case); 0 when there are none.
int HexTextToInt(std::string_view text);
// The next field up to `sep` as hexadecimal, `def` when the field is empty; the cursor moves past the separator.
int GetNextHexField(std::string_view& cursor, int def, char sep = ',');
// One display line of a legend typed over several lines (CR pads to 5, controls and high bytes dropped,
// '"' to '\'', commas to full stops).
std::string FlattenButtonText(std::string_view text);
// A line of the frame, panel and special interface lists: part number (padded to 15), name (padded to 20) and
// address, tab-separated, in at most 49 characters. When part number and name do not fit, the name is cut
// (then the part number): the address is never cut, as it is what tells two devices of one type apart.
std::string FormatDeviceLine(const std::string& partNumber, const std::string& name, const std::string& address);
// The four octets of a dotted IPv4 address; false (and zeros) when empty or invalid.
bool TextToIpBytes(const std::string& text, std::array<uint8_t, 4>& bytes);

// 16-bit fields of 32-bit members: the low 16 bits stored, zero-extended on load.
inline void Word(fw::Archive& ar, int& value)
{
    if (ar.IsStoring())
        ar.WriteWord(static_cast<uint16_t>(value));
    else
        value = ar.ReadWord();
}
inline void Long(fw::Archive& ar, int& value)
{
    if (ar.IsStoring())
        ar.WriteLong(value);
    else
        value = ar.ReadLong();
}
inline void Byte(fw::Archive& ar, int& value)
{
    if (ar.IsStoring())
        ar.WriteByte(static_cast<uint8_t>(value));
    else
        value = ar.ReadByte();
}
inline void Byte(fw::Archive& ar, uint8_t& value)
{
    if (ar.IsStoring())
        ar.WriteByte(value);
    else
        value = ar.ReadByte();
}
inline void Text(fw::Archive& ar, std::string& value)
{
    if (ar.IsStoring())
        ar.WriteString(value);
    else
        value = ar.ReadString();
}

} // namespace model::records
