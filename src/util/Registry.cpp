/*
 * Reads and writes numbers and text by section and name in the default fw::Settings store. Each
 * write returns the value it stored, so one call can store a value and pass it on.
 */
#include "util/Registry.h"

#include "framework/Settings.h"

using namespace fw;

namespace util {

uint32_t ReadRegistryDword(const std::string& section, const std::string& name, uint32_t def)
{
    if (auto value = fw::Settings::Default().ReadNumber(section, name)) return *value;
    // A missing number is written with its default, so the next read finds it stored.
    return WriteRegistryDword(section, name, def);
}

uint32_t WriteRegistryDword(const std::string& section, const std::string& name, uint32_t value)
{
    fw::Settings::Default().WriteNumber(section, name, value);
    return value;
}

std::string ReadRegistryString(const std::string& section, const std::string& name, const std::string& def)
{
    if (auto text = fw::Settings::Default().ReadText(section, name)) return *text;
    // A missing text returns def without storing it, unlike the number reader.
    return def;
}

std::string WriteRegistryString(const std::string& section, const std::string& name, const std::string& text)
{
    fw::Settings::Default().WriteText(section, name, text);
    return text;
}

} // namespace util
