/*
 * Plays the controller's side of setup transfers on a SimPeer. MEMRES sizes a buffer, MEMWRITE
 * lines fill it, and MEM2DIR inflates and unpacks it into a named setup. DIR2MEM packs and
 * deflates a stored setup, and MEMREAD then hands it out block by block. All handlers share one
 * Shared object through a shared_ptr and take its mutex, so Store and Change see the state the
 * wire changes. Handlers run inside the peer's dispatch while it holds the peer's lock, so the
 * store's lock is always taken second.
 */
#include "sim/SetupSim.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace sim {

namespace {

// Two letters from A to P make one byte, high nibble first. The last pair is the low 8 bits of the
// sum of the earlier bytes, so "BCBC" yields 0x12 with a good sum. Odd or too-short input, or any
// other letter, returns false. Bytes are appended to `bytes`, and the loop bound keeps the
// checksum pair out of the data.
bool DecodeLetters(const std::string& letters, std::vector<uint8_t>& bytes, bool& sumOk)
{
    if (letters.size() < 2 || letters.size() % 2 != 0) return false;
    for (char c : letters)
        if (c < 'A' || c > 'P') return false;
    unsigned sum = 0;
    for (size_t i = 0; i + 2 < letters.size(); i += 2) {
        const auto byte = static_cast<uint8_t>((letters[i] - 'A') << 4 | (letters[i + 1] - 'A'));
        bytes.push_back(byte);
        sum += byte;
    }
    const size_t last = letters.size() - 2;
    const auto sent = static_cast<uint8_t>((letters[last] - 'A') << 4 | (letters[last + 1] - 'A'));
    sumOk = (sum & 0xFF) == sent;
    return true;
}

// The text of a command line from `at`, without its carriage return.
std::string Field(const std::string& line, size_t at)
{
    std::string text = at < line.size() ? line.substr(at) : std::string();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

} // namespace

// Writes the header and a NUL. Then, for each file in name order, it writes the name, a NUL, a
// 4-byte little-endian size, the bytes and a NUL, and it ends with two NULs. Header "S" with file
// "a" holding "xy" gives S 0 a 0 2 0 0 0 x y 0 0 0.
std::vector<uint8_t> SetupSim::PackFolder(const std::string& header, const SetupFolder& files)
{
    std::vector<uint8_t> out(header.begin(), header.end());
    out.push_back(0);
    for (const auto& [name, bytes] : files) {
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        const auto size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(size >> (8 * i)));
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.push_back(0);
    }
    // The first zero reads back as an empty name, which ends the list; UnpackPackage then requires
    // the second.
    out.push_back(0);
    out.push_back(0);
    return out;
}

// Walks PackFolder's layout with `at` as the cursor. A name without its NUL, a cut-short size
// field or a body running past the end gives false, and a repeated file name keeps the later
// bytes.
bool SetupSim::UnpackPackage(const std::vector<uint8_t>& plain, std::string& header, SetupFolder& files)
{
    size_t at = 0;
    auto name = [&](std::string& text) {
        auto end = std::find(plain.begin() + static_cast<long>(at), plain.end(), uint8_t{0});
        if (end == plain.end()) return false;
        text.assign(plain.begin() + static_cast<long>(at), end);
        at = static_cast<size_t>(end - plain.begin()) + 1;
        return true;
    };
    if (!name(header)) return false;
    for (;;) {
        std::string file;
        if (!name(file)) return false;
        if (file.empty()) return at < plain.size() && plain[at] == 0;
        if (plain.size() - at < 4) return false;
        uint32_t size = 0;
        for (int i = 0; i < 4; ++i)
            size |= static_cast<uint32_t>(plain[at + static_cast<size_t>(i)]) << (8 * i);
        at += 4;
        // The body and its separator must both fit; the separator byte is skipped, not checked.
        if (plain.size() - at < static_cast<size_t>(size) + 1) return false;
        files[file].assign(plain.begin() + static_cast<long>(at), plain.begin() + static_cast<long>(at + size));
        at += size + 1;
    }
}

// The plain length goes first as 4 little-endian bytes, then the level-9 zlib stream, trimmed from
// compressBound to the length compress2 reports.
std::vector<uint8_t> SetupSim::Deflate(const std::vector<uint8_t>& plain)
{
    uLongf length = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> out(4 + length);
    compress2(out.data() + 4, &length, plain.data(), static_cast<uLong>(plain.size()), 9);
    out.resize(4 + length);
    const auto size = static_cast<uint32_t>(plain.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

// The prefix sets the output size, capped at 64 MiB before anything is allocated. A prefix of 10
// 00 00 00 asks for 16 bytes, and success needs Z_OK with exactly that many bytes produced.
bool SetupSim::Inflate(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& plain)
{
    if (compressed.size() < 4) return false;
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uint32_t>(compressed[static_cast<size_t>(i)]) << (8 * i);
    if (size > 64u * 1024u * 1024u) return false;
    plain.assign(size, 0);
    uLongf length = size;
    int rc = uncompress(plain.data(), &length, compressed.data() + 4, static_cast<uLong>(compressed.size() - 4));
    return rc == Z_OK && length == size;
}

SetupSim::SetupSim(SimPeer& peer) : m_shared(std::make_shared<Shared>())
{
    auto shared = m_shared;
    peer.SetHandler(".&MEMRES,", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        // The number after the 9-character command is the limit, and memory restarts empty so a
        // new download begins from nothing.
        shared->store.reserved = std::atoi(line.c_str() + 9);
        shared->store.memory.clear();
        return Replies{".A\r"};
    });
    peer.SetHandler(".&MEMWRITE,", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        SetupStore& s = shared->store;
        std::string letters = line.substr(11);
        if (!letters.empty() && letters.back() == '\r') letters.pop_back();
        std::vector<uint8_t> bytes;
        bool sumOk = false;
        ++s.writeLines;
        // Bad letters, a wrong sum or overrunning the reservation all refuse the line, count it in
        // badSumLines and leave memory as it was. Before any MEMRES, `reserved` is -1, so every
        // line fails, since even zero bytes exceed it.
        if (!DecodeLetters(letters, bytes, sumOk) || !sumOk ||
            static_cast<int>(s.memory.size() + bytes.size()) > s.reserved) {
            ++s.badSumLines;
            return Replies{".E\r"};
        }
        s.memory.insert(s.memory.end(), bytes.begin(), bytes.end());
        return Replies{".A\r"};
    });
    peer.SetHandler(".&MEM2DIR", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        SetupStore& s = shared->store;
        std::vector<uint8_t> plain;
        std::string header;
        SetupFolder files;
        // On failure the memory is kept, for a test to inspect what arrived.
        if (!Inflate(s.memory, plain) || !UnpackPackage(plain, header, files)) return Replies{".&WAIT\r", ".E\r"};
        // KEEPFILES anywhere in the line merges the files into the setup named by the package
        // header; without it, that setup's old files are dropped first.
        s.lastKeptFiles = line.find("KEEPFILES") != std::string::npos;
        SetupFolder& target = s.setups[header];
        if (!s.lastKeptFiles) target.clear();
        for (auto& [name, bytes] : files)
            target[name] = bytes;
        s.lastUnpacked = header;
        s.memory.clear();
        return Replies{".&WAIT\r", ".&MEMDELED\r", ".&DONE\r"};
    });
    peer.SetHandler(".$DIR2MEM,", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        SetupStore& s = shared->store;
        std::string name = line.substr(10);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // A non-empty override is sent even when the name matches no stored setup.
        if (!s.uploadOverride.empty())
            s.uploadImage = s.uploadOverride;
        else {
            auto it = s.setups.find(name);
            if (it == s.setups.end()) return Replies{".E\r"};
            s.uploadImage = Deflate(PackFolder(name, it->second));
        }
        s.readPosition = 0;
        s.readRequests = 0;
        // A non-negative announcedSize replaces the image's real size in the announcement, so the
        // two can differ.
        const long long size = s.announcedSize >= 0 ? s.announcedSize : static_cast<long long>(s.uploadImage.size());
        return Replies{".&WAIT\r", ".&BUFFERSIZE," + std::to_string(size) + "\r"};
    });
    peer.SetHandler(".&MEMREAD", [shared](const std::string&, SimState&) {
        std::lock_guard guard(shared->lock);
        SetupStore& s = shared->store;
        ++s.readRequests;
        std::vector<uint8_t> block;
        // Each block holds up to readBlock bytes from readPosition: a 2500-byte image with blocks
        // of 1000 gives 1000, 1000 and 500. The inner min keeps the start inside an image shrunk
        // through Change.
        const size_t end = std::min(s.uploadImage.size(), s.readPosition + static_cast<size_t>(s.readBlock));
        block.assign(s.uploadImage.begin() + static_cast<long>(std::min(s.readPosition, s.uploadImage.size())),
                     s.uploadImage.begin() + static_cast<long>(end));
        s.readPosition = std::max(s.readPosition, end);
        if (block.empty()) block.assign(static_cast<size_t>(s.spareBytes), 0); // the end of the data
        // With spareBytes at zero, a request past the image gets no letters at all, not even a
        // sum.
        if (block.empty()) return Replies{".&BIN,\r"};
        return Replies{".&BIN," + SimPeer::EncodeLetters(block, s.badUploadSums) + "\r"};
    });
    peer.SetHandler(".&SETUP,", [shared](const std::string& line, SimState& state) {
        std::lock_guard guard(shared->lock);
        std::string name = line.substr(8);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Only a stored setup can be activated. The peer's state is set too, so its own setup
        // queries report the new name.
        if (!shared->store.setups.count(name)) return Replies{".&WAIT\r", ".&SETUPERRORS\r"};
        shared->store.activated = name;
        state.activeSetup = name;
        return Replies{".&WAIT\r", ".A\r"};
    });
    peer.SetHandler(".&GETTREE", [shared](const std::string&, SimState&) {
        std::lock_guard guard(shared->lock);
        const SetupStore& s = shared->store;
        std::string tree = s.treeOverride;
        // Setups appear as ">name<" in map order, wrapped by the folder when one is set: folder F
        // with setups A and B gives ">F>A<>B<<".
        if (tree.empty()) {
            for (const auto& [name, files] : s.setups)
                tree += ">" + name + "<";
            if (!s.treeFolder.empty()) tree = ">" + s.treeFolder + tree + "<";
        }
        return Replies{".&DIRTREE," + tree + "\r"};
    });
    peer.SetHandler(".&DELSETUP,", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        const std::string name = Field(line, 11);
        if (shared->store.setups.erase(name) == 0) return Replies{".E\r"};
        shared->store.deleted.push_back(name);
        return Replies{".A\r"};
    });
    peer.SetHandler(".&KEY,", [shared](const std::string& line, SimState&) {
        std::lock_guard guard(shared->lock);
        shared->store.pendingKeys.push_back(Field(line, 0));
        return Replies{".A\r"};
    });
    peer.SetHandler(".&COMMIT", [shared](const std::string&, SimState&) {
        std::lock_guard guard(shared->lock);
        SetupStore& s = shared->store;
        // Held keys move over in arrival order, and a commit with none held still counts.
        s.committedKeys.insert(s.committedKeys.end(), s.pendingKeys.begin(), s.pendingKeys.end());
        s.pendingKeys.clear();
        ++s.commits;
        return Replies{".A\r"};
    });
    peer.SetHandler(".&DATABASE", [shared](const std::string&, SimState&) {
        std::lock_guard guard(shared->lock);
        ++shared->store.databaseSaves;
        return Replies{".A\r"};
    });
}

SetupStore SetupSim::Store() const
{
    std::lock_guard guard(m_shared->lock);
    return m_shared->store;
}

void SetupSim::Change(const std::function<void(SetupStore&)>& change)
{
    std::lock_guard guard(m_shared->lock);
    // The callback runs under the store's lock, so it must not call into the peer, whose handlers
    // hold the peer's lock while waiting for this one.
    change(m_shared->store);
}

} // namespace sim
