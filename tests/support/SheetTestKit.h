#pragma once
// What the sheet tests share: a prompter that answers every question with its most cautious button and keeps the
// texts (to tell why a page could not be left or what New asked), and a document as a user's first tour leaves it.
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"

#include <memory>
#include <string>
#include <utility>

namespace daventor_test {

class CautiousPrompter final : public fw::Prompter
{
public:
    CautiousPrompter() : m_previous(fw::SetPrompter(this)) {}
    ~CautiousPrompter() override { fw::SetPrompter(m_previous); }
    CautiousPrompter(const CautiousPrompter&) = delete;
    CautiousPrompter& operator=(const CautiousPrompter&) = delete;

    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon) override
    {
        m_asked += text + "\n";
        return fw::CautiousAnswer(buttons);
    }
    const std::string& Asked() const { return m_asked; }
    std::string Take() { return std::exchange(m_asked, {}); }

private:
    fw::Prompter* m_previous;
    std::string m_asked;
};

// Eight levels, sixteen sources and destinations, every level in use by each.
inline std::unique_ptr<model::CDaventorDoc> MakeTourDocument()
{
    auto doc = std::make_unique<model::CDaventorDoc>();
    doc->OnNewDocument();
    for (int l = 0; l < model::CDaventorDoc::kLevelCount; ++l) {
        model::CLevel* level = doc->GetLevel(l);
        level->m_enabled = 1;
        level->m_name = "LEVEL" + std::to_string(l + 1);
    }
    for (int i = 0; i < 16; ++i) {
        model::CSource* source = doc->AddSource();
        source->m_name = "SRC" + std::to_string(i + 1);
        source->m_levelEnable.fill(1);
        model::CDestination* destination = doc->AddDestination();
        destination->m_name = "DST" + std::to_string(i + 1);
        destination->m_levelEnable.fill(1);
    }
    return doc;
}

} // namespace daventor_test
