/*
 * Stands in for the program's file chooser. The constructor installs it through SetFileChooser and
 * keeps the previous chooser, which the destructor restores before reporting any unused
 * expectations. ExpectFile, ExpectFiles, ExpectCancel and ExpectFolder push answers onto a
 * first-in, first-out queue. Each Choose call records its request, takes the next answer through
 * Next, and returns its paths. One mutex guards the queue and both request logs, so requests may
 * come from any thread.
 */
#include "support/ScriptedFileChooser.h"

#include <gtest/gtest.h>

using namespace fw;

namespace daventor_test {

ScriptedFileChooser::ScriptedFileChooser() : m_previous(fw::SetFileChooser(this)) {}

ScriptedFileChooser::~ScriptedFileChooser()
{
    // The previous chooser goes back first, so later file requests never reach a chooser that is
    // being destroyed.
    fw::SetFileChooser(m_previous);
    std::lock_guard lock(m_mutex);
    for (const Expectation& e : m_expected) {
        ADD_FAILURE() << "Expected " << (e.folder ? "folder" : "file") << " request never made (would answer "
                      << (e.paths.empty() ? std::string("cancel") : e.paths.front()) << ")";
    }
}

ScriptedFileChooser& ScriptedFileChooser::ExpectFile(const std::filesystem::path& path)
{
    std::lock_guard lock(m_mutex);
    m_expected.push_back({false, {path.string()}});
    return *this;
}

ScriptedFileChooser& ScriptedFileChooser::ExpectFiles(const std::vector<std::filesystem::path>& paths)
{
    std::lock_guard lock(m_mutex);
    // The expectation counts as a file request; an empty path list makes ChooseFiles answer with
    // no files.
    Expectation e;
    for (const auto& p : paths)
        e.paths.push_back(p.string());
    m_expected.push_back(std::move(e));
    return *this;
}

ScriptedFileChooser& ScriptedFileChooser::ExpectCancel()
{
    std::lock_guard lock(m_mutex);
    m_expected.push_back({false, {}});
    return *this;
}

ScriptedFileChooser& ScriptedFileChooser::ExpectFolder(std::optional<std::filesystem::path> folder)
{
    std::lock_guard lock(m_mutex);
    Expectation e{true, {}};
    if (folder) e.paths.push_back(folder->string());
    m_expected.push_back(std::move(e));
    return *this;
}

// Callers hold the mutex. The expectation is popped before its kind is checked, so a mismatch uses
// it up. With a queue of [folder], a file request fails the test and leaves the queue empty.
std::optional<ScriptedFileChooser::Expectation> ScriptedFileChooser::Next(bool folder, const std::string& what)
{
    if (m_expected.empty()) {
        ADD_FAILURE() << "Unexpected " << (folder ? "folder" : "file") << " request: " << what;
        return std::nullopt;
    }
    Expectation e = m_expected.front();
    m_expected.pop_front();
    if (e.folder != folder) {
        ADD_FAILURE() << "Expected a " << (e.folder ? "folder" : "file") << " request, got a "
                      << (folder ? "folder" : "file") << " request: " << what;
        return std::nullopt;
    }
    return e;
}

std::optional<std::string> ScriptedFileChooser::ChooseFile(const fw::FileRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    // The request is described by its title, or by its filter when it has no title.
    auto e = Next(false, request.title.empty() ? request.filter : request.title);
    if (!e || e->paths.empty()) return std::nullopt;
    // After reporting the failure it still answers with the first path.
    if (e->paths.size() > 1) ADD_FAILURE() << "Several files scripted for a single-file request: " << request.title;
    return e->paths.front();
}

std::vector<std::string> ScriptedFileChooser::ChooseFiles(const fw::FileRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    auto e = Next(false, request.title.empty() ? request.filter : request.title);
    // A cancel gives an empty list, and an ExpectFile answer gives one path.
    if (!e) return {};
    return e->paths;
}

std::optional<std::string> ScriptedFileChooser::ChooseFolder(const std::string& title, const std::string& initialFolder)
{
    std::lock_guard lock(m_mutex);
    // The folder request is logged even when no answer is queued for it.
    m_folderRequests.push_back({title, initialFolder});
    auto e = Next(true, title);
    if (!e || e->paths.empty()) return std::nullopt;
    return e->paths.front();
}

std::vector<fw::FileRequest> ScriptedFileChooser::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<ScriptedFileChooser::FolderRequest> ScriptedFileChooser::FolderRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_folderRequests;
}

size_t ScriptedFileChooser::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_expected.size();
}

} // namespace daventor_test
