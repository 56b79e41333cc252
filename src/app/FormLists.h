#pragma once
// How the form lists its records.

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// The order in which records with these (first) device link addresses are listed: by address, records with equal
// addresses in document order. Returns indexes into the given list.
std::vector<std::size_t> OrderByAddress(const std::vector<int>& addresses);

// A record's entry in the frames or panels list: part number or model, a tab, name.
std::string FormatRecordEntry(const std::string& part, const std::string& name);

// A special interface's entry: part number and name in fixed columns ("%-15s\t%-20s"), the name cut at 127
// characters.
std::string FormatSpecialInterfaceEntry(const std::string& part, const std::string& name);

} // namespace app
