/*
 * Stands in for the program's message boxes. The constructor installs it through SetPrompter and
 * the destructor restores the previous prompter, then fails the test for each expectation still
 * queued. Ask logs every prompt, then checks it against the front of the queue (exact text,
 * contained text or any text) and against the box's buttons. Any failure is reported through
 * gtest, never thrown. The name helpers only feed these messages, and a mutex guards the queue and
 * the log.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;

namespace daventor_test {

// "?" covers values outside the listed enumerators.
const char* AnswerName(fw::Answer answer)
{
    switch (answer) {
    case fw::Answer::Ok:
        return "Ok";
    case fw::Answer::Cancel:
        return "Cancel";
    case fw::Answer::Yes:
        return "Yes";
    case fw::Answer::No:
        return "No";
    case fw::Answer::Retry:
        return "Retry";
    case fw::Answer::Abort:
        return "Abort";
    case fw::Answer::Ignore:
        return "Ignore";
    }
    return "?";
}

const char* ButtonsName(fw::Buttons buttons)
{
    switch (buttons) {
    case fw::Buttons::Ok:
        return "Ok";
    case fw::Buttons::OkCancel:
        return "OkCancel";
    case fw::Buttons::YesNo:
        return "YesNo";
    case fw::Buttons::YesNoCancel:
        return "YesNoCancel";
    case fw::Buttons::RetryCancel:
        return "RetryCancel";
    case fw::Buttons::AbortRetryIgnore:
        return "AbortRetryIgnore";
    }
    return "?";
}

// Lists the answers each button set can give; for example YesNo allows Yes and No but not Ok.
// Unknown button sets allow nothing.
bool ScriptedPrompter::ButtonsAllow(fw::Buttons buttons, fw::Answer answer)
{
    using A = fw::Answer;
    switch (buttons) {
    case fw::Buttons::Ok:
        return answer == A::Ok;
    case fw::Buttons::OkCancel:
        return answer == A::Ok || answer == A::Cancel;
    case fw::Buttons::YesNo:
        return answer == A::Yes || answer == A::No;
    case fw::Buttons::YesNoCancel:
        return answer == A::Yes || answer == A::No || answer == A::Cancel;
    case fw::Buttons::RetryCancel:
        return answer == A::Retry || answer == A::Cancel;
    case fw::Buttons::AbortRetryIgnore:
        return answer == A::Abort || answer == A::Retry || answer == A::Ignore;
    }
    return false;
}

ScriptedPrompter::ScriptedPrompter() : m_previous(fw::SetPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    // The previous prompter is restored before leftovers are reported.
    fw::SetPrompter(m_previous);
    std::lock_guard lock(m_mutex);
    for (const Expectation& e : m_expected) {
        ADD_FAILURE() << "Expected prompt never asked: "
                      << (e.match == Match::Any ? std::string("(any text)") : "\"" + e.text + "\"") << " (would answer "
                      << AnswerName(e.answer) << ")";
    }
}

ScriptedPrompter& ScriptedPrompter::Expect(std::string text, fw::Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_expected.push_back({Match::Exact, std::move(text), answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectContaining(std::string part, fw::Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_expected.push_back({Match::Contains, std::move(part), answer});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectAny(fw::Answer answer)
{
    std::lock_guard lock(m_mutex);
    // The empty text is never compared, because Match::Any skips the text check.
    m_expected.push_back({Match::Any, {}, answer});
    return *this;
}

fw::Answer ScriptedPrompter::Ask(const std::string& text, fw::Buttons buttons, fw::Icon icon)
{
    std::lock_guard lock(m_mutex);
    // Logged before any check, so Prompts and Texts include unexpected prompts too.
    m_asked.push_back({text, buttons, icon});
    if (m_expected.empty()) {
        ADD_FAILURE() << "Unexpected prompt (" << ButtonsName(buttons) << "): \"" << text << "\"";
        // With nothing scripted, the answer comes from CautiousAnswer for these buttons.
        return fw::CautiousAnswer(buttons); // unscripted: the program's own fallback
    }
    // Copied, because the front is popped on the next line.
    const Expectation e = m_expected.front();
    m_expected.pop_front();
    // A text mismatch is reported, but the scripted answer is still given when the buttons allow
    // it.
    if (e.match == Match::Exact && text != e.text)
        ADD_FAILURE() << "Prompt text mismatch.\n  expected: \"" << e.text << "\"\n  actual:   \"" << text << "\"";
    else if (e.match == Match::Contains && text.find(e.text) == std::string::npos)
        ADD_FAILURE() << "Prompt text does not contain \"" << e.text << "\":\n  actual: \"" << text << "\"";
    // Checked after the text, so one prompt can report both failures; the answer then falls back
    // to CautiousAnswer.
    if (!ButtonsAllow(buttons, e.answer)) {
        ADD_FAILURE() << "Scripted answer " << AnswerName(e.answer) << " is not a button of this "
                      << ButtonsName(buttons) << " prompt: \"" << text << "\"";
        return fw::CautiousAnswer(buttons); // unscripted: the program's own fallback
    }
    return e.answer;
}

std::vector<ScriptedPrompter::Prompt> ScriptedPrompter::Prompts() const
{
    std::lock_guard lock(m_mutex);
    return m_asked;
}

// Only the texts of the logged prompts, in order.
std::vector<std::string> ScriptedPrompter::Texts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const Prompt& p : m_asked)
        texts.push_back(p.text);
    return texts;
}

size_t ScriptedPrompter::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_expected.size();
}

} // namespace daventor_test
