#include "framework/Prompt.h"

#include <cstdio>

namespace fw {
namespace {

class StderrPrompter final : public Prompter
{
public:
    Answer Ask(const std::string& text, Buttons buttons, Icon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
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
        return Answer::Cancel;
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
Prompter* g_prompter = nullptr;
FileChooser* g_chooser = nullptr;

} // namespace

Prompter& GetPrompter() { return g_prompter ? *g_prompter : g_stderrPrompter; }
void SetPrompter(Prompter* prompter) { g_prompter = prompter; }
FileChooser& GetFileChooser() { return g_chooser ? *g_chooser : g_cancellingChooser; }
void SetFileChooser(FileChooser* chooser) { g_chooser = chooser; }

Answer MessageBox(const std::string& text, Buttons buttons, Icon icon) { return GetPrompter().Ask(text, buttons, icon); }

} // namespace fw
