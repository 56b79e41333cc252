/*
 * Keeps one prompter and one file chooser for the whole process behind atomic pointers, falling
 * back to a prompter that prints to stderr and gives the cautious answer and a chooser that
 * cancels every request. MessageBox always goes through GetPrompter, so installing a prompter
 * redirects every box at once. StartFolder picks the folder a dialog opens in, accepting a
 * candidate only when it is an absolute path to an existing folder.
 */
#include "framework/Prompt.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fw {
namespace {

class StderrPrompter final : public Prompter
{
public:
    // The icon is ignored; only the text reaches stderr.
    Answer Ask(const std::string& text, Buttons buttons, Icon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return CautiousAnswer(buttons);
    }
};

class CancellingChooser final : public FileChooser
{
public:
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

StderrPrompter g_stderrPrompter;
CancellingChooser g_cancellingChooser;
// Link threads ask questions too, while tests swap the seams on the main thread.
std::atomic<Prompter*> g_prompter{nullptr};
std::atomic<FileChooser*> g_chooser{nullptr};

} // namespace

// With a cancel choice offered, Cancel is preferred over No, so a YesNoCancel box that nobody
// answers neither proceeds nor takes the No branch.
Answer CautiousAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::RetryCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    // Reached only for a value outside the listed buttons, such as one made by a cast.
    return Answer::Cancel;
}

Prompter& GetPrompter()
{
    // Loaded on every call, so a seam swapped on the main thread is seen by link threads at their
    // next question; the pointed-to object is not owned here and must outlive its installation.
    Prompter* p = g_prompter.load();
    return p ? *p : g_stderrPrompter;
}
Prompter* SetPrompter(Prompter* prompter)
{
    // The exchange hands back the previous pointer in one step, which is what ServicesScope
    // restores.
    return g_prompter.exchange(prompter);
}
FileChooser& GetFileChooser()
{
    FileChooser* c = g_chooser.load();
    return c ? *c : g_cancellingChooser;
}
FileChooser* SetFileChooser(FileChooser* chooser)
{
    return g_chooser.exchange(chooser);
}

namespace {

bool IsUsableFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error_code overload turns a missing or unreadable folder into false instead of an
    // exception; a path like "C:\x" is relative here and is refused.
    return !folder.empty() && folder.is_absolute() && std::filesystem::is_directory(folder, error);
}

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && IsUsableFolder(home)) return home;
    // Link threads ask for files too: the reentrant lookup.
    passwd entry{};
    passwd* found = nullptr;
    // If 16384 bytes cannot hold the entry, the call returns nonzero and the home folder comes out
    // empty.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        IsUsableFolder(found->pw_dir))
        return found->pw_dir;
    // An empty result makes StartFolder return "", leaving the start folder to the toolkit.
    return {};
}

} // namespace

std::string StartFolder(const std::string& setting, const std::string& documentPath)
{
    if (IsUsableFolder(setting)) return setting;
    if (!documentPath.empty()) {
        // "/a/b/doc.klw" gives "/a/b"; a bare file name has an empty parent and is refused.
        const std::filesystem::path folder = std::filesystem::path(documentPath).parent_path();
        if (IsUsableFolder(folder)) return folder.string();
    }
    return HomeFolder().string();
}

Answer MessageBox(const std::string& text, Buttons buttons, Icon icon)
{
    return GetPrompter().Ask(text, buttons, icon);
}

} // namespace fw
