#pragma once
// The byte moves of a setup transfer over the controller link: a compressed setup written into the
// controller's memory in letter-encoded lines with an 8-bit sum and unpacked there, a stored setup read back in
// the same encoding, and a differences file sent line by line. What the bytes mean (the setup package) is the
// controller configuration's business; this layer only moves them.
//
// Every failure leaves a text in GetErrorText() and returns false. Every wait is bounded, and the controller's
// replies are checked before their bytes are used.

#include <cstdint>
#include <string>
#include <vector>

namespace links {
class CScInterface;
}

namespace links {

// Bytes as two letters each ("A" + high nibble, "A" + low nibble) followed by their 8-bit sum in the same form.
std::string EncodeSetupLetters(const uint8_t* bytes, size_t count);

// One memory-read reply (".&BIN,<pairs><sum pair>", the "." and "&" optional): appends its bytes and gives true
// when the last pair is the sum of the others.
bool DecodeMemoryReadReply(const std::string& reply, std::vector<uint8_t>& bytes);

class CSetupLink
{
public:
    // The largest setup the controller may announce for a read-back.
    static constexpr int kMaxUploadSize = 64 * 1024 * 1024;

    explicit CSetupLink(CScInterface& link) : m_link(link) {}

    // Reserves memory, writes the bytes in lines of the link's packet payload and has the controller unpack them
    // (replacing its files, or keeping them). `plainSize` is only for the progress text.
    bool MemoryDownload(const uint8_t* bytes, int size, int plainSize, bool replaceFiles);
    // Asks for the stored setup `name` and reads it back; gives the announced number of bytes.
    bool UploadBuffer(const std::string& name, std::vector<uint8_t>& bytes);
    // Sends every line longer than 2 characters of the differences file, each acknowledged.
    bool SendDifferences(const std::string& differencesFile);

    const std::string& GetErrorText() const { return m_status; }
    void SetErrorText(const std::string& text) { m_status = text; }

private:
    // Sends one line; when it cannot go, the status is `failure` with the reason below it.
    bool Send(const std::string& line, const std::string& failure);
    int ReadWithProgress(std::string& reply, int polls);
    void Status(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CScInterface& m_link;
    std::string m_status;
};

} // namespace links
