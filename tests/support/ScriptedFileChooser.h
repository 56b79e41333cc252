#pragma once
// A file chooser for tests: it installs itself for its lifetime, answers file and folder requests from a queue,
// and records every request. A request nobody expected, a file request where a folder was expected (or the other
// way round), several paths for a single-file request, or answers still waiting at the end fail the running test.
//
//     daventor_test::ScriptedFileChooser files;
//     files.ExpectFile(dir.File("Site.klw")).ExpectCancel();
//     ... code under test ...
//     EXPECT_EQ(files.Requests()[0].filter, "Config Files (*.klw)|*.klw||");

#include "framework/Prompt.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace daventor_test {

class ScriptedFileChooser final : public fw::FileChooser
{
public:
    struct FolderRequest
    {
        std::string title;
        std::string initialFolder;
    };

    ScriptedFileChooser();
    ~ScriptedFileChooser() override;
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    // The next file request (open or save) chooses this path.
    ScriptedFileChooser& ExpectFile(const std::filesystem::path& path);
    // The next multi-file request chooses these paths.
    ScriptedFileChooser& ExpectFiles(const std::vector<std::filesystem::path>& paths);
    // The next file request is cancelled.
    ScriptedFileChooser& ExpectCancel();
    // The next folder request chooses this folder, or (nothing) is cancelled.
    ScriptedFileChooser& ExpectFolder(std::optional<std::filesystem::path> folder);

    std::optional<std::string> ChooseFile(const fw::FileRequest& request) override;
    std::vector<std::string> ChooseFiles(const fw::FileRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) override;

    // Every file request so far (ChooseFile and ChooseFiles), and every folder request.
    std::vector<fw::FileRequest> Requests() const;
    std::vector<FolderRequest> FolderRequests() const;
    size_t PendingCount() const;

private:
    struct Expectation
    {
        bool folder = false;
        std::vector<std::string> paths; // empty: cancelled
    };
    std::optional<Expectation> Next(bool folder, const std::string& what);

    mutable std::mutex m_mutex;
    std::deque<Expectation> m_expected;
    std::vector<fw::FileRequest> m_requests;
    std::vector<FolderRequest> m_folderRequests;
    fw::FileChooser* m_previous = nullptr;
};

} // namespace daventor_test
