#pragma once
// The program's per-user registry values ("ProtectConfiguration", "ProtectRouteStatus", "Password"), kept in the
// settings store under the program's key followed by a section text (every caller passes an empty section, so
// the values sit directly under the program's key). Failures are silent: readers fall back to their defaults,
// writers do nothing.

#include <cstdint>
#include <string>

namespace util {

// The stored number; when it is missing (or stored as text, or the store cannot be read) the default is written
// back and returned.
uint32_t ReadRegistryDword(const std::string& section, const std::string& name, uint32_t def);
// Stores the value and gives it back.
uint32_t WriteRegistryDword(const std::string& section, const std::string& name, uint32_t value);
// The stored text, or the default when it is missing; nothing is written. The whole stored text is returned: a
// value cut at a fixed buffer (or dropped for being longer than one) would turn a stored password into another.
std::string ReadRegistryString(const std::string& section, const std::string& name, const std::string& def);
// Stores the text and gives it back.
std::string WriteRegistryString(const std::string& section, const std::string& name, const std::string& text);

} // namespace util
