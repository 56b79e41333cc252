#pragma once
// What every fuzz target shares: a per-process scratch folder that also holds the profile and settings files (so
// no run reads or writes the user's own), a prompter that answers every question the cautious way without a
// word, a file chooser that gives one fixed path, the splitting of an input into a peer's replies, a loopback
// peer, and the sample document the seed corpus and several targets start from.
//
// A target reports a broken rule with Fail(), which aborts so that libFuzzer keeps the input.

#include "framework/Prompt.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace fuzz {

// Sets up the process once (scratch folder, profile, prompter and time zone); every target calls it first.
void Init();
// The stamp the setup files a target writes carry: written files carry the stamp of their run, and a fixed one
// keeps a run repeatable.
std::string FixedStamp();
const std::filesystem::path& Scratch();
// An empty folder Scratch()/name (whatever was there is removed first).
std::filesystem::path FreshFolder(const std::string& name);
void WriteFile(const std::filesystem::path& path, const void* data, size_t size);
std::string ReadFile(const std::filesystem::path& path);

// Aborts with the message: libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const std::string& message);

class SilentPrompter : public fw::Prompter
{
public:
    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon icon) override;
};

// Every file request is answered with the path set last; folder requests are cancelled.
class FixedChooser : public fw::FileChooser
{
public:
    std::optional<std::string> ChooseFile(const fw::FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) override;
    std::string path;
};
FixedChooser& Chooser();

// The input cut at every separator byte; the separators are dropped, an empty input gives no chunk.
std::vector<std::string> SplitChunks(const uint8_t* data, size_t size, char separator);

// A listening TCP socket on 127.0.0.1 that serves one connection at a time on its own thread.
class LoopbackPeer
{
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    int Port() const { return m_port; }
    // Accepts the next connection (waiting at most two seconds) on a thread and runs serve on it; the socket is
    // closed when serve returns.
    void Serve(std::function<void(int fd)> serve);
    // Waits until the connection served last is finished.
    void Join();

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Reads bytes until `end` has arrived (true) or the peer closed, an error or the wait ran out (false); `line`
// gets what was read.
bool ReadUntil(int fd, std::string& line, std::string_view end, int waitMs);
bool SendAll(int fd, std::string_view bytes);

// Opens the input as a KLW file into doc (through a file, as the program does); false when the open refuses it.
bool OpenInput(model::CDaventorDoc& doc, const uint8_t* data, size_t size);

// A controller system with every kind of record: levels with divisions, sources, destinations, two frames
// with port and device records, classic and E-series panels, the three kinds of special interface, a salvo, a
// route and a crosspoint mapping, a tie-line, a controller port and physical inputs. Every frame is stored with
// all its storages (some 10 KB); the compact form, for seed files, has one frame and no frame interface.
void BuildSampleDocument(model::CDaventorDoc& doc, bool compact = false);

} // namespace fuzz
