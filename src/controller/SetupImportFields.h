#pragma once
// Readers shared by the import of an uploaded setup and of its panel files: the fields of setup file values and
// the device catalogue. Internal to the controller folder.

#include "controller/SetupIniFile.h"
#include "model/Frame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller::setupimport {

bool SameText(const std::string& a, const char* b);

// "SystemData": the first field is passed over, then 12 hexadecimal fields (255 for a missing or empty one).
void ReadSystemData(const std::string& value, std::array<int, 12>& words);
// `count` numbers of the key's comma-separated fields, each `def` when empty or missing, plus `offset`.
void ReadIntList(const CSetupIniFile& file, const std::string& section, const std::string& key, int32_t* target,
                 int count, int def, int offset);
template <size_t N>
void ReadIntList(const CSetupIniFile& file, const std::string& section, const std::string& key,
                 std::array<int32_t, N>& target, int def, int offset)
{
    ReadIntList(file, section, key, target.data(), static_cast<int>(N), def, offset);
}

// One "[PortConfig%d]" block into a 40-byte port record, in its serial or network form; false (record unchanged)
// when the block has no protocol.
bool ReadPortConfig(const CSetupIniFile& file, const std::string& section, bool network, model::PortSetting& record);

// A "d/m/y" date (fields default 1, 1 and 2003) as 12:00:00 local time that day; nothing for a year before 1900, a
// month outside 1-12 or a day outside 1-31.
std::optional<int64_t> ReadNoonDate(const std::string& text);

// The panel file's records in the document (see controller::ImportPanelFile); `catalogue` is the profile that
// holds the device catalogue. A control panel whose type no catalogue model has is left out, and a line naming
// its address and type goes to `leftOut`.
int ImportPanelFile(model::CDaventorDoc& doc, const CSetupIniFile& file, const CSetupIniFile& catalogue, int address,
                    std::vector<std::string>* leftOut = nullptr);
// Tells the user which panels were left out (nothing when none was).
void ReportLeftOutPanels(const std::vector<std::string>& leftOut);

} // namespace controller::setupimport
