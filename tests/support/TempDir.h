#pragma once
// A fresh, empty folder under the system's temporary folder for one test, removed with everything in it when the
// helper goes away.

#include <filesystem>
#include <string>
#include <string_view>

namespace daventor_test {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A path inside the folder (the file need not exist).
    std::filesystem::path File(std::string_view name) const { return m_path / name; }

    // Writes bytes exactly as given (no line-end conversion), creating folders on the way; fails the test when
    // it cannot. Gives the file's path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
    // The file's bytes; fails the test and gives "" when it cannot be read.
    std::string Read(std::string_view name) const;

private:
    std::filesystem::path m_path;
};

} // namespace daventor_test
