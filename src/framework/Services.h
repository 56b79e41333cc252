#pragma once
// The one set of services through which the core reaches the program around it: questions, file choices and the
// progress windows of long transfers. The program installs its set once, for the life of its window
// (fw::ServicesScope in main.cpp); tests replace single members with scripted ones. Every member has a windowless
// meaning when missing: questions go to stderr with the cautious answer, file choices are cancelled and progress
// is only counted.

#include <functional>
#include <memory>

namespace links {
class IScProgress;
}
namespace frames {
class ILudrinProgress;
}

namespace fw {

class Prompter;
class FileChooser;

// The makers of the progress windows the core opens; a missing maker, or a null result, means the windowless
// model. Filled in before it is installed and left alone while installed (link threads read it).
struct ProgressWindows
{
    // The controller link's window: stage line, bar, detail, footer and Abort.
    std::function<std::unique_ptr<links::IScProgress>()> controller;
    // The external controller's file set and transfers: caption, one line and a bar.
    std::function<std::unique_ptr<frames::ILudrinProgress>()> transfer;
};

struct Services
{
    Prompter* prompter = nullptr;
    FileChooser* fileChooser = nullptr;
    const ProgressWindows* progress = nullptr;
};

// Installs a set for its lifetime and puts back the set that was there before.
class ServicesScope
{
public:
    explicit ServicesScope(const Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Services m_previous;
};

// The installed progress windows (null: none); the exchange gives back what was installed, for tests.
const ProgressWindows* GetProgressWindows();
const ProgressWindows* ExchangeProgressWindows(const ProgressWindows* windows);

} // namespace fw
