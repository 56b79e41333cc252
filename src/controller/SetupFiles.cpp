#include "controller/SetupFiles.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace controller {

namespace fs = std::filesystem;

namespace {

void PutLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The last component of a folder path, whichever separator it was written with.
std::string LastComponent(const std::string& folder)
{
    auto cut = folder.find_last_of("/\\");
    return cut == std::string::npos ? folder : folder.substr(cut + 1);
}

// Directory-search patterns as the controller tools write them: "*" and "?" wildcards, letters compared without
// case, and "*.*" for every name.
bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    if (pattern == "*.*" || pattern == "*") return true;
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                                            std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

struct Entry
{
    std::string name;
    uint64_t size;
};

std::vector<Entry> ListFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (!MatchesPattern(name, pattern)) continue;
        uint64_t size = it->file_size(typeError);
        if (typeError) continue;
        entries.push_back({name, size});
    }
    // A stable order, so the same folder always makes the same package.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

struct PackedFile
{
    std::string name;
    size_t offset; // of the file's bytes in the plain package
    uint32_t size;
};

} // namespace

bool CompressBuffer(std::vector<uint8_t>& buffer)
{
    if (buffer.size() > 0xFFFFFFFFu) return false;
    uLongf capacity = compressBound(static_cast<uLong>(buffer.size()));
    std::vector<uint8_t> out;
    try {
        out.resize(4 + capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (compress2(out.data() + 4, &capacity, buffer.data(), static_cast<uLong>(buffer.size()), 9) != Z_OK) {
        std::fputs("deflate should report Z_STREAM_END\n", stderr);
        return false;
    }
    out.resize(4 + capacity);
    const auto plain = static_cast<uint32_t>(buffer.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(plain >> (8 * i));
    buffer.swap(out);
    return true;
}

namespace {

// Inflates a compressed package in place: kOk, kDecompressFailed for a broken stream, or kSizeMismatch when the
// stream does not inflate to exactly the length in its header (or that length is beyond what we accept).
int InflatePackage(std::vector<uint8_t>& buffer)
{
    if (buffer.size() < 4) return CSetupFiles::kDecompressFailed;
    const uint32_t plain = GetLe32(buffer.data());
    if (plain > CSetupFiles::kMaxPlainSize) return CSetupFiles::kSizeMismatch;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return CSetupFiles::kDecompressFailed;
    stream.next_in = buffer.data() + 4;
    stream.avail_in = static_cast<uInt>(buffer.size() - 4);
    // The header's length is only a peer's word: the output grows as the stream fills it, up to that length, so
    // a package costs what it holds and a short one that claims much costs little. The first room is sixteen times
    // the stream (setup text inflates to less), so that a package of the usual kind takes its room once; a room
    // filled grows to what the whole stream gives if the rest inflates as what came so far did.
    const uint64_t streamLength = buffer.size() - 4;
    const uint64_t firstRoom = std::max<uint64_t>(64 * 1024, 16 * streamLength);
    std::vector<uint8_t> out;
    uint8_t spare = 0;
    bool spareGiven = false;
    bool longer = false;
    int result = Z_OK;
    try {
        for (;;) {
            if (stream.avail_out == 0) {
                const size_t done = out.size();
                if (done < plain) {
                    const uint64_t read = std::max<uint64_t>(stream.total_in, 1);
                    const uint64_t expected = done * streamLength / read;
                    const auto room = static_cast<size_t>(
                        std::min<uint64_t>(plain, std::max({firstRoom, uint64_t{2} * done, expected + expected / 8})));
                    out.reserve(room); // exactly: never more than the header's length
                    out.resize(room);
                    stream.next_out = out.data() + done;
                    stream.avail_out = static_cast<uInt>(room - done);
                } else if (!spareGiven) {
                    // The declared length is full: one more byte tells a longer stream from one that ends here.
                    stream.next_out = &spare;
                    stream.avail_out = 1;
                    spareGiven = true;
                } else {
                    longer = true;
                    break;
                }
            }
            result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK) break;
        }
    } catch (const std::bad_alloc&) {
        inflateEnd(&stream);
        return CSetupFiles::kNoMemory;
    }
    const uLong produced = stream.total_out;
    const bool ended = inflateEnd(&stream) == Z_OK;
    if (result == Z_STREAM_END && produced == plain && ended) {
        buffer.swap(out);
        return CSetupFiles::kOk;
    }
    if (longer || (result == Z_STREAM_END && produced != plain)) return CSetupFiles::kSizeMismatch;
    return CSetupFiles::kDecompressFailed;
}

} // namespace

bool DecompressBuffer(std::vector<uint8_t>& buffer)
{
    return InflatePackage(buffer) == CSetupFiles::kOk;
}

std::string CSetupFiles::GetErrorText(int code)
{
    switch (code) {
    case kBufferSizeMismatch:
        return "Buffer size mismatch";
    case kNoMemory:
        return "Not enough memory";
    case kReadError:
        return "Error reading file(s)";
    case kWriteError:
        return "Error writing file(s)";
    case kWriteLength:
        return "Write length error";
    case kCannotOpen:
        return "Can't create/open file";
    case kCannotCreateFolder:
        return "Can't create directory";
    case kFormatError:
        return "Packet format error";
    case kCompressFailed:
        return "Failed to Compress";
    case kDecompressFailed:
        return "Failed to Decompress";
    case kValidateFailed:
        return "File Failed Validate";
    case kUnsafeName:
        return "Setup package holds an unsafe file name";
    case kTruncated:
        return "Setup package is truncated";
    case kSizeMismatch:
        return "Setup package size does not match its header";
    default:
        return "Unknown SetupFiles Error Code";
    }
}

bool CSetupFiles::IsSafeName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

void CSetupFiles::Free()
{
    std::vector<uint8_t>().swap(m_buffer);
    m_fileCount = 0;
    m_plainSize = 0;
    m_compressedSize = 0;
}

int CSetupFiles::Allocate(int size)
{
    if (size < 0) return kNoMemory;
    try {
        std::vector<uint8_t> fresh(static_cast<size_t>(size), 0);
        std::copy_n(m_buffer.begin(), std::min(m_buffer.size(), fresh.size()), fresh.begin());
        m_buffer.swap(fresh);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kOk;
}

void CSetupFiles::Attach(const uint8_t* bytes, int size)
{
    Free();
    if (bytes && size > 0) m_buffer.assign(bytes, bytes + size);
}

bool CSetupFiles::Compress()
{
    if (!CompressBuffer(m_buffer)) {
        Free();
        return false;
    }
    return true;
}

bool CSetupFiles::Decompress()
{
    if (!DecompressBuffer(m_buffer)) {
        Free();
        return false;
    }
    return true;
}

bool CSetupFiles::SaveTextCopy(const std::string& folder) const
{
    std::ofstream file(folder + ".txt", std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(m_buffer.data()), static_cast<std::streamsize>(m_buffer.size()));
    return static_cast<bool>(file);
}

int CSetupFiles::PackDirectory(const std::string& folder, const std::string& pattern, const char* tag)
{
    Free();
    m_folder = folder;
    std::string filePattern = pattern;
    while (!filePattern.empty() && (filePattern.front() == '\\' || filePattern.front() == '/'))
        filePattern.erase(0, 1);

    const std::vector<Entry> entries = ListFiles(folder, filePattern);
    const std::string header = tag ? std::string("#") + tag : LastComponent(folder);
    uint64_t total = header.size() + 3;
    for (const Entry& entry : entries)
        total += entry.name.size() + entry.size + 6;
    if (total > 0x7FFFFFFFu) return kNoMemory;

    std::vector<uint8_t> plain;
    try {
        plain.reserve(static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    plain.insert(plain.end(), header.begin(), header.end());
    plain.push_back(0);
    m_setupName = header.substr(0, 8);

    for (const Entry& entry : entries) {
        plain.insert(plain.end(), entry.name.begin(), entry.name.end());
        plain.push_back(0);
        PutLe32(plain, static_cast<uint32_t>(entry.size));
        std::ifstream file(fs::path(folder) / entry.name, std::ios::binary);
        if (!file) return kCannotOpen;
        const size_t at = plain.size();
        plain.resize(at + static_cast<size_t>(entry.size));
        file.read(reinterpret_cast<char*>(plain.data() + at), static_cast<std::streamsize>(entry.size));
        if (file.bad()) return kReadError;
        if (static_cast<uint64_t>(file.gcount()) != entry.size) return kShortRead;
        if (file.peek() != std::char_traits<char>::eof())
            return kBufferSizeMismatch; // the file grew since the folder was listed
        plain.push_back(0);
    }
    plain.push_back(0);
    plain.push_back(0);

    m_buffer.swap(plain);
    SaveTextCopy(folder); // a convenience for the engineer; its failure does not stop the download
    if (m_buffer.size() != total) return kBufferSizeMismatch;

    const int files = static_cast<int>(entries.size());
    const int plainSize = static_cast<int>(m_buffer.size());
    if (!Compress()) return kCompressFailed;
    m_fileCount = files;
    m_plainSize = plainSize;
    m_compressedSize = static_cast<int>(m_buffer.size());
    return kOk;
}

namespace {

// Writes the package's files into the staging folder, reads each back, then moves them into the setup folder.
int WriteStaged(const std::vector<uint8_t>& b, const fs::path& staging, const fs::path& folder,
                const std::vector<PackedFile>& files)
{
    for (const PackedFile& file : files) {
        const fs::path path = staging / file.name;
        // A name the package repeats replaces its earlier file, as writing over it would.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0)
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return CSetupFiles::kCannotOpen;
        bool written = true;
        for (size_t done = 0; written && done < file.size;) {
            const ssize_t n = ::write(fd, b.data() + file.offset + done, file.size - done);
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) done += static_cast<size_t>(n);
        }
        if (::close(fd) != 0 || !written) return CSetupFiles::kWriteError;
        if (!CSetupFiles::VerifyFile(path.string(), b.data() + file.offset, static_cast<int>(file.size)))
            return CSetupFiles::kValidateFailed;
    }
    // A folder standing where a file goes cannot be replaced; found before anything is moved.
    for (const PackedFile& file : files) {
        struct stat st;
        if (::lstat((folder / file.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return CSetupFiles::kCannotOpen;
    }
    // Renaming replaces whatever had the name, a link included, and never follows it.
    for (const PackedFile& file : files)
        if (::rename((staging / file.name).c_str(), (folder / file.name).c_str()) != 0 && errno != ENOENT)
            return CSetupFiles::kWriteError;
    return CSetupFiles::kOk;
}

} // namespace

int CSetupFiles::UnpackToDirectory(const std::string& parent)
{
    const int code = UnpackInflated(parent);
    // Nothing of a package that was refused stays in memory to be used later.
    if (code != kOk) Free();
    return code;
}

int CSetupFiles::UnpackInflated(const std::string& parent)
{
    if (int code = InflatePackage(m_buffer); code != kOk) {
        Free();
        return code;
    }

    // Walk the whole package before anything is written: a bad package leaves the disk as it was.
    const std::vector<uint8_t>& b = m_buffer;
    const size_t size = b.size();
    size_t at = 0;
    auto readName = [&](std::string& name) {
        const auto* start = b.data() + at;
        const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, size - at));
        if (!nul) return false;
        name.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
        at += name.size() + 1;
        return true;
    };
    std::string header;
    if (size == 0 || !readName(header)) return kTruncated;
    if (!IsSafeName(header)) return kUnsafeName;

    std::vector<PackedFile> files;
    for (;;) {
        if (at >= size) return kTruncated;
        std::string name;
        if (!readName(name)) return kTruncated;
        if (name.empty()) break;
        if (!IsSafeName(name)) return kUnsafeName;
        if (size - at < 4) return kTruncated;
        const uint32_t length = GetLe32(b.data() + at);
        at += 4;
        if (size - at < static_cast<uint64_t>(length) + 1) return kTruncated;
        files.push_back({name, at, length});
        at += static_cast<size_t>(length) + 1;
    }
    if (at >= size) return kTruncated;
    if (b[at] != 0) return kFormatError;

    m_setupName = header.substr(0, 8);
    const fs::path folder = fs::path(parent) / header;
    m_folder = folder.string();
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return kCannotCreateFolder;

    // The files are written into a fresh folder of our own first, so that nothing already in the setup folder
    // (a link to a file elsewhere, say) is ever written through, and the setup folder changes only once every
    // file has been written and read back.
    std::string stagingPattern = (folder / ".unpack.XXXXXX").string();
    if (!::mkdtemp(stagingPattern.data())) return kCannotCreateFolder;
    const fs::path staging = stagingPattern;
    const int code = WriteStaged(b, staging, folder, files);
    fs::remove_all(staging, error); // a link among the left-overs is removed, never followed
    return code;
}

bool CSetupFiles::VerifyFile(const std::string& path, const uint8_t* bytes, int length)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return length == 0;
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Read as text: a carriage return before a line feed comes back as the line feed alone.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);

    int consumed = 0;
    for (char c : text) {
        if (consumed >= length) break;
        const auto read = static_cast<uint8_t>(c);
        if (read == bytes[consumed])
            ++consumed;
        else if (consumed + 1 < length && bytes[consumed + 1] == '\n' && read == '\n')
            consumed += 2;
        else
            break;
    }
    return consumed == length;
}

} // namespace controller
