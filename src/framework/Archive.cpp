/*
 * Reads and writes a little-endian binary archive of integers, floats, length-prefixed strings,
 * counts and tagged objects. A storing Archive appends to m_data; a loading Archive reads from
 * m_data at m_pos, and Need throws EndOfFile before any read would pass the end. An object is
 * written as a class tag, which is a full record with schema and name the first time and an index
 * back-reference after that, followed by the object's own Serialize output. Classes and objects
 * share one running index counted by m_mapCount; on load, m_loadedIndex mirrors that numbering,
 * holding the class entry at each class position and null at each object position.
 */
#include "framework/Archive.h"

#include "framework/Prompt.h"
#include "framework/Text.h"

#include <cstring>

namespace fw {
namespace {
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// A class index below 0x7FFF is written as one word with this high bit set; for example, index 5
// becomes 0x8005.
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
// A class index of 0x7FFF or more is written as this word followed by a dword with bit 31 set.
constexpr uint16_t kBigObjectTag = 0x7FFF;
// A loaded class name must be 1 to 64 bytes long.
constexpr size_t kMaxClassNameLength = 64;
} // namespace

void ClassRegistry::Register(const std::string& name, uint16_t schema, Factory factory)
{
    // Registering a name again replaces the earlier entry.
    m_entries[name] = Entry{name, schema, std::move(factory)};
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) const
{
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

Archive::Archive(ArchiveContext context) : m_mode(Mode::Store), m_context(context) {}

Archive::Archive(std::vector<uint8_t> data, ArchiveContext context)
    : m_mode(Mode::Load), m_context(context), m_data(std::move(data))
{
    m_loadedIndex.push_back(nullptr); // index 0 is the null tag
}

Prompter& Archive::GetPrompter() const
{
    // When the context has no prompter, the global one is used.
    return m_context.prompter ? *m_context.prompter : fw::GetPrompter();
}

void Archive::Need(size_t size) const
{
    // The check compares against the bytes that remain, so a huge size cannot wrap m_pos + size;
    // every read advances m_pos only after this check, which keeps m_pos at or below
    // m_data.size().
    if (size > m_data.size() - m_pos) throw ArchiveError(ArchiveError::Kind::EndOfFile, "Unexpected end of file.");
}

void Archive::WriteByte(uint8_t v)
{
    m_data.push_back(v);
}

void Archive::WriteWord(uint16_t v)
{
    // The low byte comes first; for example, 0x1234 is written as 0x34 then 0x12.
    m_data.push_back(static_cast<uint8_t>(v));
    m_data.push_back(static_cast<uint8_t>(v >> 8));
}

void Archive::WriteDword(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Archive::WriteInt64(int64_t v)
{
    const auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        m_data.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void Archive::WriteFloat(float v)
{
    uint32_t bits;
    // The float's bits are copied unchanged and written as a little-endian dword.
    std::memcpy(&bits, &v, sizeof bits);
    WriteDword(bits);
}

void Archive::WriteDouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteInt64(static_cast<int64_t>(bits));
}

void Archive::WriteBytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + size);
}

uint8_t Archive::ReadByte()
{
    Need(1);
    return m_data[m_pos++];
}

uint16_t Archive::ReadWord()
{
    Need(2);
    uint16_t v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t Archive::ReadDword()
{
    Need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(m_data[m_pos + i]) << (8 * i);
    m_pos += 4;
    return v;
}

int64_t Archive::ReadInt64()
{
    Need(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(m_data[m_pos + i]) << (8 * i);
    m_pos += 8;
    return static_cast<int64_t>(v);
}

float Archive::ReadFloat()
{
    uint32_t bits = ReadDword();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double Archive::ReadDouble()
{
    uint64_t bits = static_cast<uint64_t>(ReadInt64());
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void Archive::ReadBytes(void* data, size_t size)
{
    Need(size);
    if (size) std::memcpy(data, m_data.data() + m_pos, size);
    m_pos += size;
}

std::vector<uint8_t> Archive::ReadByteVector(size_t size)
{
    Need(size);
    std::vector<uint8_t> out(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
                             m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
    m_pos += size;
    return out;
}

void Archive::Skip(size_t size)
{
    Need(size);
    m_pos += size;
}

void Archive::WriteString(std::string_view text)
{
    const size_t length = text.size();
    // A length under 255 takes one byte, a length from 255 to 65533 takes 0xFF and a word, and a
    // longer one takes 0xFF, 0xFFFF and a dword; for example, 300 is written as FF 2C 01. The word
    // value 0xFFFE is never written because ReadString takes it to mark a UTF-16 string.
    if (length < 0xFF) {
        WriteByte(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<uint16_t>(length));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDword(static_cast<uint32_t>(length));
    }
    WriteBytes(text.data(), length);
}

std::string Archive::ReadString()
{
    bool wide = false;
    uint32_t length = ReadByte();
    // The word 0xFFFE after 0xFF marks a UTF-16 string with its own length prefix; for example, FF
    // FE FF 03 41 00 42 00 43 00 gives three units, which read as "ABC".
    if (length == 0xFF) {
        uint16_t w = ReadWord();
        if (w == 0xFFFE) {
            wide = true;
            length = ReadByte();
            if (length == 0xFF) w = ReadWord();
        }
        // After a 0xFF length byte, a word below 0xFFFF is the length and 0xFFFF means a dword
        // follows; for a wide string, w is first reread if its own length byte is 0xFF.
        if (length == 0xFF) length = (w < 0xFFFF) ? w : ReadDword();
    }
    if (!wide) {
        Need(length);
        std::string text(reinterpret_cast<const char*>(m_data.data() + m_pos), length);
        m_pos += length;
        return text;
    }
    // The size is computed in size_t, so doubling a 32-bit length cannot overflow.
    Need(static_cast<size_t>(length) * 2);
    std::u16string units;
    units.reserve(length);
    for (uint32_t i = 0; i < length; ++i)
        units.push_back(static_cast<char16_t>(m_data[m_pos + 2 * i] | (m_data[m_pos + 2 * i + 1] << 8)));
    m_pos += static_cast<size_t>(length) * 2;
    // UTF-16 text is returned converted to code page 1252.
    return Utf16ToCp1252(units);
}

void Archive::WriteCount(uint32_t count)
{
    // A count below 0xFFFF takes one word; otherwise 0xFFFF is followed by a dword, so 70000 is
    // written as FF FF 70 11 01 00.
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(count);
    }
}

uint32_t Archive::ReadCount()
{
    uint16_t w = ReadWord();
    return w != 0xFFFF ? w : ReadDword();
}

void Archive::WriteClassTag(const Serializable& object)
{
    const char* name = object.ClassName();
    auto it = m_storedClasses.find(name);
    if (it != m_storedClasses.end()) {
        const uint32_t index = it->second;
        if (index < kBigObjectTag) {
            WriteWord(static_cast<uint16_t>(kClassTag | index));
        } else {
            WriteWord(kBigObjectTag);
            WriteDword(kBigClassTag | index);
        }
        return;
    }
    const std::string_view nameView(name);
    WriteWord(kNewClassTag);
    WriteWord(object.Schema());
    WriteWord(static_cast<uint16_t>(nameView.size()));
    WriteBytes(nameView.data(), nameView.size());
    // A new class takes the next shared index, and later objects of that class refer to it by that
    // number.
    m_storedClasses.emplace(std::string(nameView), m_mapCount++);
}

void Archive::WriteObject(const Serializable* object)
{
    if (!object) {
        WriteWord(kNullTag);
        return;
    }
    WriteClassTag(*object);
    ++m_mapCount; // the object's own index; nothing refers back to it
    // Serialize is not const in the record classes: storing does not change the object.
    const_cast<Serializable*>(object)->Serialize(*this);
}

const ClassRegistry::Entry* Archive::ReadObjectClass()
{
    const uint16_t tag = ReadWord();
    if (tag == kNullTag) return nullptr;

    const ClassRegistry::Entry* entry = nullptr;
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t nameLength = ReadWord();
        // A name length of 0 or over 64 is rejected as BadFormat before anything is read.
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            throw ArchiveError(ArchiveError::Kind::BadFormat, "Unexpected file format.");
        Need(nameLength);
        std::string name(reinterpret_cast<const char*>(m_data.data() + m_pos), nameLength);
        m_pos += nameLength;
        // With no registry in the context, every class name is unknown.
        entry = m_context.classes ? m_context.classes->Find(name) : nullptr;
        if (!entry) throw ArchiveError(ArchiveError::Kind::UnknownClass, "Unknown class " + name + " in the file.");
        if (entry->schema != schema)
            throw ArchiveError(ArchiveError::Kind::BadSchema, name + " has an incorrect schema.");
        // The class's entry is recorded at its index so that later back-references can find it.
        m_loadedIndex.push_back(entry);
        ++m_mapCount;
    } else {
        uint32_t objectTag;
        if (tag == kBigObjectTag)
            objectTag = ReadDword();
        else
            objectTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
        if (!(objectTag & kBigClassTag)) throw ArchiveError(ArchiveError::Kind::BadFormat, "Unexpected file format.");
        const uint32_t classIndex = objectTag & ~kBigClassTag;
        // The index must be in range and must name a class slot; object slots hold null and are
        // rejected.
        if (classIndex >= m_loadedIndex.size() || !m_loadedIndex[classIndex])
            throw ArchiveError(ArchiveError::Kind::BadFormat, "Unexpected file format.");
        entry = m_loadedIndex[classIndex];
    }
    return entry;
}

std::unique_ptr<Serializable> Archive::ReadObject()
{
    const ClassRegistry::Entry* entry = ReadObjectClass();
    if (!entry) return nullptr;
    std::unique_ptr<Serializable> object = entry->factory();
    // The object's index is reserved before Serialize runs, so objects nested inside it get later
    // indices, in the same order that WriteObject counts them.
    m_loadedIndex.push_back(nullptr); // the object's index
    ++m_mapCount;
    object->Serialize(*this);
    return object;
}

Serializable* Archive::ReadDroppedObject(ScratchObjects& scratch)
{
    const ClassRegistry::Entry* entry = ReadObjectClass();
    if (!entry) return nullptr;
    // One scratch object is kept per class and reused, so reading another object of the same class
    // overwrites the data seen through an earlier returned pointer, which scratch still owns.
    std::unique_ptr<Serializable>& object = scratch[entry];
    if (!object) object = entry->factory();
    m_loadedIndex.push_back(nullptr); // the object's index
    ++m_mapCount;
    object->Serialize(*this);
    return object.get();
}

} // namespace fw
