#pragma once
// The setup package: the files of a setup folder packed into one byte sequence and compressed with zlib, as it
// travels to and from the system controller.
//
// Plain package (integers little-endian): header text + 0 (the folder's last component, or "#" + tag), then
// per file: name + 0, 32-bit size, the bytes, one 0; then two 0 bytes. Compressed form: 32-bit plain length,
// then one zlib stream of the plain package at level 9.
//
// A package read back from a controller is untrusted: before anything is written, every name is checked (no
// path separators, no "..", nothing that is not a plain file name) and every length against the buffer, and
// the inflated size must equal the length in its header; the room it is inflated into grows with what the stream
// gives, never taken up front for the length its header claims.

#include <cstdint>
#include <string>
#include <vector>

namespace controller {

// Replace a buffer with its compressed form (plain length + zlib stream) or back. False on failure, buffer
// unchanged.
bool CompressBuffer(std::vector<uint8_t>& buffer);
bool DecompressBuffer(std::vector<uint8_t>& buffer);

class CSetupFiles
{
public:
    enum ErrorCode
    {
        kOk = 0,
        kBufferSizeMismatch = 1,
        kNoMemory = 2,
        kReadError = 3,
        kWriteError = 4,
        kWriteLength = 5,
        kCannotOpen = 6,
        kCannotCreateFolder = 7,
        kFormatError = 8,
        kCompressFailed = 9,
        kDecompressFailed = 10,
        kShortRead = 11,
        kValidateFailed = 12,
        kUnsafeName = 13,
        kTruncated = 14,
        kSizeMismatch = 15,
    };

    // The largest plain package accepted from a peer.
    static constexpr uint32_t kMaxPlainSize = 64u * 1024u * 1024u;

    CSetupFiles() = default;
    virtual ~CSetupFiles() = default;
    CSetupFiles(const CSetupFiles&) = delete;
    CSetupFiles& operator=(const CSetupFiles&) = delete;

    // Packs the plain files of `folder` that match `pattern` ("\\*.*" every file, "\\schedule.ini" one file),
    // writes the plain package beside the folder as folder + ".txt", and compresses it.
    int PackDirectory(const std::string& folder, const std::string& pattern, const char* tag = nullptr);
    // Inflates the compressed package and writes its files into parent/<header text>, each read back and
    // verified. A package that fails any check writes nothing.
    int UnpackToDirectory(const std::string& parent);
    static std::string GetErrorText(int code);

    // Takes a copy of a caller's compressed bytes (e.g. what a controller sent back).
    void Attach(const uint8_t* bytes, int size);
    const uint8_t* GetBuffer() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    int GetBufferSize() const { return static_cast<int>(m_buffer.size()); }
    bool Compress();
    bool Decompress();
    void Free();
    // A zero-filled buffer of `size` bytes keeping what fits of the old contents; 0 or kNoMemory.
    int Allocate(int size);

    // True when the file holds `bytes`, where a carriage return and line feed in the file may stand for a
    // line feed that was written.
    static bool VerifyFile(const std::string& path, const uint8_t* bytes, int length);
    bool SaveTextCopy(const std::string& folder) const;

    const std::string& GetSetupName() const { return m_setupName; }
    const std::string& GetFolder() const { return m_folder; }
    int GetFileCount() const { return m_fileCount; }
    int GetPlainSize() const { return m_plainSize; }
    int GetCompressedSize() const { return m_compressedSize; }

    // Whether a name from a package can be used as one file or folder name.
    static bool IsSafeName(const std::string& name);

private:
    int UnpackInflated(const std::string& parent);

    std::vector<uint8_t> m_buffer;
    std::string m_setupName;
    std::string m_folder;
    int m_fileCount = 0;
    int m_plainSize = 0;
    int m_compressedSize = 0;
};

} // namespace controller
