#pragma once
// Count-prefixed arrays in an archive: a plain 16-bit count (never escaped), then the items. Readers read every
// stored item so the archive stays in step, keep those that fit the caller's capacity and give the stored count.

#include "framework/Archive.h"

#include <cstdint>
#include <string>

namespace util {

// Each writes the count, then count items, and returns 1. A count past 0xFFFF cannot be stored in the 16-bit
// prefix; only the first 0xFFFF items are written so the count always matches what follows.
int WriteWordArray(fw::Archive& ar, const uint32_t* values, int count); // the low 16 bits of each element
int WriteByteArray(fw::Archive& ar, const uint8_t* values, int count);
int WriteStringArray(fw::Archive& ar, const std::string* values, int count);

// Each reads the count and all its items, stores at most capacity of them and returns the count. A word is
// stored in the low 16 bits of its element; the high 16 bits keep what they held.
int ReadWordArray(fw::Archive& ar, uint32_t* values, int capacity);
int ReadByteArray(fw::Archive& ar, uint8_t* values, int capacity);
int ReadStringArray(fw::Archive& ar, std::string* values, int capacity);

} // namespace util
