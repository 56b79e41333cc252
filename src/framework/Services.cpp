#include "framework/Services.h"

#include "framework/Prompt.h"

#include <atomic>

using namespace frames;
using namespace links;

namespace fw {
namespace {
// Link threads open progress windows too, while tests swap them on the main thread.
std::atomic<const ProgressWindows*> g_progress{nullptr};
} // namespace

ServicesScope::ServicesScope(const Services& services)
{
    m_previous.prompter = SetPrompter(services.prompter);
    m_previous.fileChooser = SetFileChooser(services.fileChooser);
    m_previous.progress = ExchangeProgressWindows(services.progress);
}

ServicesScope::~ServicesScope()
{
    SetPrompter(m_previous.prompter);
    SetFileChooser(m_previous.fileChooser);
    ExchangeProgressWindows(m_previous.progress);
}

const ProgressWindows* GetProgressWindows()
{
    return g_progress.load();
}

const ProgressWindows* ExchangeProgressWindows(const ProgressWindows* windows)
{
    return g_progress.exchange(windows);
}

} // namespace fw
