/*
 * Converts between Windows-1252 bytes, UTF-8 and UTF-16, and reads and writes files whose line
 * ends are stored as CR LF. Bytes map to code points through a 32-entry table covering 0x80 to
 * 0x9F, where a zero entry means the byte stands for itself; every other byte equals its code
 * point. The reverse mapping searches the same table, so the two stay consistent. File text passes
 * through ToCrLf on the way out and FromCrLf on the way in, both for the whole-file helpers and
 * for TextFileWriter.
 */
#include "framework/Text.h"

#include <cstdio>
#include <system_error>

namespace fw {
namespace {

// Unicode code points of bytes 0x80 to 0x9F; 0 marks the bytes the code page leaves undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char c)
{
    // Index c - 0x80 is valid only inside the 0x80 to 0x9F range the condition checks first.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
    return c;
}

char CodePointToByte(char32_t cp)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are the same number as the byte, e.g. 0xE9
    // becomes byte 0xE9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp >= 0x80 && cp < 0xA0) {
        // Only the undefined bytes round-trip as themselves.
        if (kHigh[cp - 0x80] == 0) return static_cast<char>(cp);
        return '?';
    }
    // Anything above 0xFF maps back only if the table holds it; the search is linear over 32
    // entries.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
    return '?';
}

// Example: 0xE9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9, so "C3 A9".
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        AppendUtf8(out, ByteToCodePoint(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        char32_t least = 0; // smallest code point the sequence length may carry
        size_t extra = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        // A broken sequence costs only its lead byte, so that what follows it (a cut-off sequence at the end, or
        // plain characters after it) is still read.
        bool ok = i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        // An overlong form would smuggle a plain character (a slash, a quote, a line end) past a check made on
        // the UTF-8 text; it is refused like any other broken sequence.
        out.push_back(cp < least ? '?' : CodePointToByte(cp));
        i += extra + 1;
    }
    return out;
}

std::string Utf16ToCp1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A lone surrogate is not taken as a pair and goes to CodePointToByte, which has no byte
        // for it and gives '?'.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            ++i; // a surrogate pair lies outside the code page either way
            out.push_back('?');
            continue;
        }
        out.push_back(CodePointToByte(cp));
    }
    return out;
}

std::string PathText(const std::filesystem::path& path)
{
    return Utf8ToCp1252(path.string());
}

std::string FileErrorText(std::string_view message, const std::filesystem::path& path, std::string_view reason)
{
    std::string text(message);
    // The path is converted too, because the message is Windows-1252 like the rest of the
    // document's text.
    text += "\n" + PathText(path);
    if (!reason.empty()) {
        text += ": ";
        text += Utf8ToCp1252(reason);
    }
    return text;
}

std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}

std::string ToCrLf(std::string_view text)
{
    std::string out;
    // The extra sixteenth is only a guess at how many line feeds there are; the string grows as
    // needed.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

std::string FromCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR, or one at the very end, is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

bool ReadBinaryFile(const std::filesystem::path& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The output is cleared only once the file has opened, so a failed open leaves it as it was; a
    // read error returns false with whatever was read so far.
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteBinaryFile(const std::filesystem::path& path, std::string_view data)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose is checked because buffered data reaches the file only at close, and a failure there
    // would otherwise go unnoticed.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out)
{
    std::string raw;
    if (!ReadBinaryFile(path, raw)) return false;
    out = FromCrLf(raw);
    return true;
}

bool WriteTextFile(const std::filesystem::path& path, std::string_view text)
{
    return WriteBinaryFile(path, ToCrLf(text));
}

TextFileWriter::~TextFileWriter()
{
    Close();
}

bool TextFileWriter::Open(const std::filesystem::path& path, bool append)
{
    // Whatever the earlier file's close reported is lost, because m_failed is reset right after.
    Close();
    m_path = path;
    m_failed = false;
    m_file = std::fopen(path.c_str(), append ? "ab" : "wb");
    return m_file != nullptr;
}

bool TextFileWriter::WriteString(std::string_view text)
{
    if (!m_file) {
        // Writing to a writer with no open file counts as a failure, and it sticks until the next
        // Open.
        m_failed = true;
        return false;
    }
    const std::string out = ToCrLf(text);
    // m_failed never clears on success, so one short write makes every later call, and Close,
    // report failure.
    if (std::fwrite(out.data(), 1, out.size(), m_file) != out.size()) m_failed = true;
    return !m_failed;
}

bool TextFileWriter::Close()
{
    if (m_file) {
        if (std::fclose(m_file) != 0) m_failed = true;
        m_file = nullptr;
    }
    return !m_failed;
}

} // namespace fw
