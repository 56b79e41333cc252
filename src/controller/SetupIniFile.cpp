/*
 * Reads a setup file into memory after a size check and splits it into sections with the
 * framework's profile parser. Lower-case indexes are built for section and key names so that every
 * lookup ignores case. Each lookup goes through Find, which returns a pointer into the stored
 * keys; the getters differ only in what they make of that pointer. Parse clears before filling, so
 * a second Load or Parse replaces the earlier content.
 */
#include "controller/SetupIniFile.h"

#include "framework/Profile.h"

#include <cctype>
#include <fstream>

using namespace fw;

namespace controller {

namespace {

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 within the range tolower accepts.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool CSetupIniFile::Load(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    // The size is checked before any read, so a file over 16 MiB is never loaded.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "Cannot read " + path.filename().string();
        return false;
    }
    if (size > kMaxFileSize) {
        error = path.filename().string() + " is too large to be a setup file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot read " + path.filename().string();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parse(text);
    return true;
}

void CSetupIniFile::Parse(const std::string& text)
{
    m_sections.clear();
    m_index.clear();
    for (fw::ProfileSection& parsed : fw::Profile::ParseSections(text)) {
        // The first section of a name is the one read; later ones are ignored.
        if (!m_index.emplace(Lower(parsed.name), m_sections.size()).second) continue;
        Section section;
        section.keys = std::move(parsed.keys);
        for (std::size_t i = 0; i < section.keys.size(); ++i)
            section.index.emplace(Lower(section.keys[i].first), i);
        m_sections.push_back(std::move(section));
    }
}

const std::string* CSetupIniFile::Find(const std::string& section, const std::string& key) const
{
    const auto s = m_index.find(Lower(section));
    if (s == m_index.end()) return nullptr;
    const Section& found = m_sections[s->second];
    const auto k = found.index.find(Lower(key));
    // The pointer stays valid only until the next Parse clears the sections.
    return k == found.index.end() ? nullptr : &found.keys[k->second].second;
}

std::string CSetupIniFile::GetString(const std::string& section, const std::string& key, const std::string& def) const
{
    const std::string* value = Find(section, key);
    return value ? *value : def;
}

int CSetupIniFile::GetInt(const std::string& section, const std::string& key, int def) const
{
    const std::string* value = Find(section, key);
    return value ? fw::Profile::ParseInt(*value, def) : def;
}

bool CSetupIniFile::HasKey(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

const std::vector<std::pair<std::string, std::string>>& CSetupIniFile::Keys(const std::string& section) const
{
    // A static empty list lets a missing section still return a reference that outlives the call.
    static const std::vector<std::pair<std::string, std::string>> kNone;
    const auto s = m_index.find(Lower(section));
    return s == m_index.end() ? kNone : m_sections[s->second].keys;
}

} // namespace controller
