#pragma once
// Windows-1252 text, which every document text is, and text-mode files (a line feed is stored as CR LF).

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace fw {

// Conversions. Characters that Windows-1252 cannot hold become '?'; the five undefined bytes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D pass through as the control characters of the same value.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
std::string Utf16ToCp1252(std::u16string_view text);

// A path (UTF-8 on this system) as Windows-1252 text, for messages that name it.
std::string PathText(const std::filesystem::path& path);

// A file error for the user: the message, then on a line below the file's name and, when known, the reason
// ("message\nname: reason").
std::string FileErrorText(std::string_view message, const std::filesystem::path& path, std::string_view reason);
// The system's text for an errno value.
std::string ErrnoText(int error);

// Line ends as text mode stores them: every LF becomes CR LF (even one after a CR); and back, CR LF to LF.
std::string ToCrLf(std::string_view text);
std::string FromCrLf(std::string_view text);

// Whole-file helpers. The text forms convert line ends as the text mode of the original platform does.
bool ReadBinaryFile(const std::filesystem::path& path, std::string& out);
bool WriteBinaryFile(const std::filesystem::path& path, std::string_view data);
bool ReadTextFile(const std::filesystem::path& path, std::string& out);
bool WriteTextFile(const std::filesystem::path& path, std::string_view text);

// A file open for writing in text mode: every line feed written is stored as CR LF.
class TextFileWriter
{
public:
    TextFileWriter() = default;
    explicit TextFileWriter(const std::filesystem::path& path) { Open(path); }
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool Open(const std::filesystem::path& path, bool append = false);
    bool IsOpen() const { return m_file != nullptr; }
    bool WriteString(std::string_view text);
    // Closes the file; false when anything written failed to reach it.
    bool Close();
    bool Failed() const { return m_failed; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    std::filesystem::path m_path;
};

} // namespace fw
