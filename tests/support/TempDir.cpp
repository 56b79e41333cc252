/*
 * Creates a unique temporary folder with mkdtemp and removes it with all its contents when the
 * TempDir is destroyed. Write and Read move raw bytes under that folder and report failures
 * through gtest.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace daventor_test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "daventor-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern becomes the real path. Failure
    // throws, because a constructor cannot return an error.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const
{
    const std::filesystem::path path = File(name);
    std::error_code ec;
    // An error here is ignored; a parent that could not be made shows up as the write failure
    // checked below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes before the stream state is checked, so flush errors count too.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
    return path;
}

std::string TempDir::Read(std::string_view name) const
{
    const std::filesystem::path path = File(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace daventor_test
