#pragma once
// A prompter for tests: it installs itself for its lifetime, answers each message box from a queue of expected
// texts, and records everything it was asked. A prompt nobody expected, a text that does not match the next
// expectation, an answer the box's buttons cannot give, or expectations still waiting when it goes away fail the
// running test.
//
//     daventor_test::ScriptedPrompter prompts;
//     prompts.Expect("Save changes to Site.klw?", fw::Answer::No)
//            .ExpectContaining("could not be opened");
//     ... code under test ...
//     EXPECT_EQ(prompts.Texts().size(), 2u);

#include "framework/Prompt.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace daventor_test {

class ScriptedPrompter final : public fw::Prompter
{
public:
    struct Prompt
    {
        std::string text;
        fw::Buttons buttons;
        fw::Icon icon;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // The next prompt's text must equal `text` exactly.
    ScriptedPrompter& Expect(std::string text, fw::Answer answer = fw::Answer::Ok);
    // The next prompt's text must contain `part`.
    ScriptedPrompter& ExpectContaining(std::string part, fw::Answer answer = fw::Answer::Ok);
    // The next prompt may say anything.
    ScriptedPrompter& ExpectAny(fw::Answer answer = fw::Answer::Ok);

    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon icon) override;

    // Every prompt asked so far, in order.
    std::vector<Prompt> Prompts() const;
    std::vector<std::string> Texts() const;
    size_t PendingCount() const;

    // Whether the answer is one of the buttons' (an Ok box can only answer Ok, and so on).
    static bool ButtonsAllow(fw::Buttons buttons, fw::Answer answer);

private:
    enum class Match
    {
        Exact,
        Contains,
        Any
    };
    struct Expectation
    {
        Match match;
        std::string text;
        fw::Answer answer;
    };

    mutable std::mutex m_mutex;
    std::deque<Expectation> m_expected;
    std::vector<Prompt> m_asked;
    fw::Prompter* m_previous = nullptr;
};

const char* AnswerName(fw::Answer answer);
const char* ButtonsName(fw::Buttons buttons);

} // namespace daventor_test
