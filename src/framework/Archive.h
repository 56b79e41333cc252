#pragma once
// The byte-exact object archive of the KLW format: little-endian numbers, the three text-length forms, counts
// with the 0xFFFF escape, and object references whose classes and objects share one index counter from 1.
//
// One Archive either stores (into its own byte buffer) or loads (from a byte buffer it was given). Reading past
// the end, an unknown class name or a wrong schema raises ArchiveError with its kind; nothing reads outside the
// buffer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Prompter;

class ArchiveError : public std::runtime_error
{
public:
    enum class Kind
    {
        EndOfFile,    // a read past the end of the data
        UnknownClass, // a class name that no registered class bears
        BadSchema,    // a registered class with another schema number
        BadFormat,    // a tag or value that the format does not allow
        Aborted,      // a loader gave up on purpose (its message has been shown already)
    };
    ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

class Archive;

// A record that the archive can create by class name and stream.
class Serializable
{
public:
    virtual ~Serializable() = default;
    virtual const char* ClassName() const = 0;
    virtual uint16_t Schema() const { return 1; }
    virtual void Serialize(Archive& ar) = 0;
};

// Name-to-factory table of the classes an archive may create while loading.
class ClassRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Serializable>()>;
    void Register(const std::string& name, uint16_t schema, Factory factory);
    template <class T> void Register(uint16_t schema = 1)
    {
        Register(T().ClassName(), schema, [] { return std::unique_ptr<Serializable>(new T()); });
    }
    struct Entry
    {
        std::string name;
        uint16_t schema = 1;
        Factory factory;
    };
    const Entry* Find(std::string_view name) const;

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

// What records need to know while they are streamed: the direction is the archive's; the format version is the
// file's while loading and the version being written while storing.
struct ArchiveContext
{
    int formatVersion = 0;
    double generation = 10.0;               // the system generation records depend on
    Prompter* prompter = nullptr;           // questions asked while loading; null: the installed prompter
    const ClassRegistry* classes = nullptr; // required for ReadObject
    void* owner = nullptr;                  // the object being archived (the document), for records that consult it
};

class Archive
{
public:
    enum class Mode
    {
        Store,
        Load
    };

    // A storing archive writing into its own buffer.
    explicit Archive(ArchiveContext context = {});
    // A loading archive reading the given bytes.
    Archive(std::vector<uint8_t> data, ArchiveContext context = {});

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }
    ArchiveContext& Context() { return m_context; }
    const ArchiveContext& Context() const { return m_context; }
    Prompter& GetPrompter() const;

    // Stored bytes (storing) or the whole input (loading).
    const std::vector<uint8_t>& Bytes() const { return m_data; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_data); }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_data.size(); }

    // Numbers.
    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteDword(uint32_t v);
    void WriteLong(int32_t v) { WriteDword(static_cast<uint32_t>(v)); }
    void WriteInt64(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteTime(int64_t secondsSinceEpoch) { WriteInt64(secondsSinceEpoch); }
    void WriteBytes(const void* data, size_t size);

    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDword();
    int32_t ReadLong() { return static_cast<int32_t>(ReadDword()); }
    int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    int64_t ReadTime() { return ReadInt64(); }
    void ReadBytes(void* data, size_t size);
    std::vector<uint8_t> ReadByteVector(size_t size);
    void Skip(size_t size);

    // Texts: 8-bit characters with the one-byte, 0xFF+WORD or 0xFF+0xFFFF+DWORD length. A 16-bit-character text
    // (0xFF 0xFFFE marker) is read and converted to Windows-1252; it is never written.
    void WriteString(std::string_view text);
    std::string ReadString();

    // Element counts: WORD, or WORD 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    // Object references. Writing a null pointer writes the null tag. Reading gives null for the null tag; a class
    // not registered raises UnknownClass, another schema BadSchema. The program never stores one object twice, so
    // a back-reference to an object already read is a BadFormat error.
    void WriteObject(const Serializable* object);
    std::unique_ptr<Serializable> ReadObject();
    template <class T> std::unique_ptr<T> ReadObjectAs()
    {
        std::unique_ptr<Serializable> object = ReadObject();
        if (!object) return nullptr;
        if (!dynamic_cast<T*>(object.get()))
            throw ArchiveError(ArchiveError::Kind::BadFormat, std::string("unexpected class ") + object->ClassName());
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Object arrays: the count, then every element as an object reference. On reading, elements beyond
    // `capacity` are read and dropped so the rest of the file stays in step: each is read into one scratch object
    // of its class, so a long array costs the time of reading it, not of building every record. A null element
    // is a BadFormat error unless the array is one whose slots may be empty.
    enum class NullSlots
    {
        Refused,
        Allowed
    };
    template <class T> void WriteObjectArray(const std::vector<std::unique_ptr<T>>& items)
    {
        WriteCount(static_cast<uint32_t>(items.size()));
        for (const auto& item : items)
            WriteObject(item.get());
    }
    template <class T>
    void ReadObjectArray(std::vector<std::unique_ptr<T>>& items, size_t capacity = SIZE_MAX,
                         NullSlots nulls = NullSlots::Refused)
    {
        items.clear();
        ScratchObjects scratch;
        const uint32_t count = ReadCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (items.size() < capacity) {
                std::unique_ptr<T> item = ReadObjectAs<T>();
                if (!item && nulls == NullSlots::Refused)
                    throw ArchiveError(ArchiveError::Kind::BadFormat, "Unexpected file format.");
                items.push_back(std::move(item));
                continue;
            }
            Serializable* dropped = ReadDroppedObject(scratch);
            if (dropped ? !dynamic_cast<T*>(dropped) : nulls == NullSlots::Refused)
                throw ArchiveError(ArchiveError::Kind::BadFormat, "Unexpected file format.");
        }
    }

private:
    using ScratchObjects = std::map<const ClassRegistry::Entry*, std::unique_ptr<Serializable>>;
    // The class of the next object reference, registering a new one; null for the null tag.
    const ClassRegistry::Entry* ReadObjectClass();
    // The next object read into the scratch object of its class; null for the null tag.
    Serializable* ReadDroppedObject(ScratchObjects& scratch);
    void Need(size_t size) const;
    void WriteClassTag(const Serializable& object);

    Mode m_mode;
    ArchiveContext m_context;
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
    uint32_t m_mapCount = 1; // shared index counter of classes and objects; 0 is the null tag
    std::map<std::string, uint32_t, std::less<>> m_storedClasses;
    std::vector<const ClassRegistry::Entry*> m_loadedIndex; // index -> class entry (null for objects)
};

} // namespace fw
