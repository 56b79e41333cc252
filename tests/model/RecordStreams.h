#pragma once
// Streaming one record through the archive the way the document does, for the record tests.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "util/tosk/ToskObject.h"

namespace records_test {

inline fw::ArchiveContext Context(int version, double generation = 10.0, void* owner = nullptr)
{
    fw::ArchiveContext c;
    c.formatVersion = version;
    c.generation = generation;
    c.owner = owner;
    return c;
}

template <class T> std::vector<uint8_t> Store(T& record, int version, double generation = 10.0)
{
    fw::Archive ar(Context(version, generation));
    record.Serialize(ar);
    return ar.TakeBytes();
}

// Loads the bytes into the record and returns how many bytes were left unread.
template <class T> size_t Load(T& record, std::vector<uint8_t> bytes, int version, double generation = 10.0)
{
    fw::Archive ar(std::move(bytes), Context(version, generation));
    record.Serialize(ar);
    return ar.Remaining();
}

// Index of the first byte where the two streams differ, -1 when they are equal.
inline long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// A child of a Tosk object by its full name ("Btn(1)"), or null.
inline util::CToskObject* Child(const util::CToskObject* parent, const std::string& name)
{
    for (util::CToskObject* c = parent->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->GetName() == name) return c;
    return nullptr;
}

inline int ChildCount(const util::CToskObject* parent)
{
    int n = 0;
    for (util::CToskObject* c = parent->GetFirstChild(); c; c = c->GetNextSibling())
        ++n;
    return n;
}

inline const util::CToskAttribute* Attr(const util::CToskObject* object, const std::string& name)
{
    for (const auto& a : object->GetAttributes())
        if (a->GetName() == name) return a.get();
    return nullptr;
}

} // namespace records_test
