/*
 * Writes and reads count-prefixed arrays through the archive's word, byte and string calls, with
 * one function per item type.
 */
#include "util/ArchiveArrays.h"

using namespace fw;

namespace util {

namespace {

uint16_t StoredCount(int count)
{
    // A zero or negative count writes an empty array; a count of 70000 is held at 65535.
    if (count <= 0) return 0;
    return count > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(count);
}

} // namespace

int WriteWordArray(fw::Archive& ar, const uint32_t* values, int count)
{
    const uint16_t n = StoredCount(count);
    ar.WriteWord(n);
    for (uint16_t i = 0; i < n; ++i)
        ar.WriteWord(static_cast<uint16_t>(values[i] & 0xFFFF));
    return 1;
}

int WriteByteArray(fw::Archive& ar, const uint8_t* values, int count)
{
    const uint16_t n = StoredCount(count);
    ar.WriteWord(n);
    for (uint16_t i = 0; i < n; ++i)
        ar.WriteByte(values[i]);
    return 1;
}

int WriteStringArray(fw::Archive& ar, const std::string* values, int count)
{
    const uint16_t n = StoredCount(count);
    ar.WriteWord(n);
    for (uint16_t i = 0; i < n; ++i)
        ar.WriteString(values[i]);
    return 1;
}

int ReadWordArray(fw::Archive& ar, uint32_t* values, int capacity)
{
    const int count = ar.ReadWord();
    for (int i = 0; i < count; ++i) {
        const uint16_t w = ar.ReadWord();
        // The element's high 16 bits survive: a stored 0x2345 read into 0xABCD0001 gives
        // 0xABCD2345.
        if (i < capacity) values[i] = (values[i] & 0xFFFF0000u) | w;
    }
    // The stored count can be larger than capacity, so it is not the number of elements filled.
    return count;
}

int ReadByteArray(fw::Archive& ar, uint8_t* values, int capacity)
{
    const int count = ar.ReadWord();
    for (int i = 0; i < count; ++i) {
        const uint8_t b = ar.ReadByte();
        if (i < capacity) values[i] = b;
    }
    return count;
}

int ReadStringArray(fw::Archive& ar, std::string* values, int capacity)
{
    const int count = ar.ReadWord();
    for (int i = 0; i < count; ++i) {
        std::string s = ar.ReadString();
        if (i < capacity) values[i] = std::move(s);
    }
    return count;
}

} // namespace util
