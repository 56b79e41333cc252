#pragma once
// The seam through which the core asks the user something or tells them something. The application installs a
// Qt implementation; tests install a scripted one that records every text and answers as told.
//
// Texts are 8-bit Windows-1252, like every text the document holds; only the user interface converts them.

#include <optional>
#include <string>
#include <vector>

namespace fw {

enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class Icon
{
    None,
    Information,
    Warning,
    Error,
    Question
};
enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    Abort,
    Ignore
};

// The answer that commits to nothing: what a box gives when nobody can be asked.
Answer CautiousAnswer(Buttons buttons);

class Prompter
{
public:
    virtual ~Prompter() = default;
    // Shows the text with the given buttons and returns the button the user chose.
    virtual Answer Ask(const std::string& text, Buttons buttons, Icon icon) = 0;
};

// What a file dialog is asked for. The filter is written in the program's own form,
// "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||".
struct FileRequest
{
    bool save = false;
    std::string title;            // empty: the toolkit's default caption
    std::string defaultExtension; // without the dot, added to a name typed without one
    std::string initialName;      // file name (or path) proposed
    std::string initialFolder;    // empty: the toolkit's choice
    std::string filter;
    bool overwritePrompt = false; // save: ask before replacing an existing file
    bool fileMustExist = false;   // open: refuse names of files that do not exist
    bool multiSelect = false;     // open: several files
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen path (UTF-8), or nothing when the user cancelled. With multiSelect, ChooseFiles gives them all.
    virtual std::optional<std::string> ChooseFile(const FileRequest& request) = 0;
    virtual std::vector<std::string> ChooseFiles(const FileRequest& request)
    {
        auto one = ChooseFile(request);
        return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
    }
    // A folder, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initialFolder) = 0;
};

// The installed seams. Without an installed prompter, texts go to standard error and the answer is the most
// cautious one the buttons allow (Ok for Ok, Cancel, No or Abort otherwise); without a file chooser, every
// request is cancelled. Setting null goes back to that fallback; each setter gives back what was installed
// before (null for the fallback) so a temporary seam can put it back.
Prompter& GetPrompter();
Prompter* SetPrompter(Prompter* prompter);
FileChooser& GetFileChooser();
FileChooser* SetFileChooser(FileChooser* chooser);

// The folder a file or folder dialog opens in: the folder `setting` names when it is an existing folder given as
// a full path (a path of another system, such as "C:\\Helmor\\Halvicon", names none here), else the folder of the
// document at `documentPath`, else the user's home folder. The setting itself stays as the user wrote it; every
// caller that asks for a file passes its request through this, so no dialog starts wherever the toolkit last was.
std::string StartFolder(const std::string& setting, const std::string& documentPath = {});

// The everyday message box: the installed prompter's answer.
Answer MessageBox(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

// The caption every message box carries.
inline constexpr const char* kPromptCaption = "Helmor System Configuration Editor";

} // namespace fw
