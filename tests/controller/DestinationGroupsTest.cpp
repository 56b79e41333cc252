#include "controller/DestinationGroups.h"
#include "compile/csv/NamesCsv.h"
#include "model/DaventorDoc.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace controller;
using namespace fw;
using namespace model;

namespace {

std::vector<std::string> Links(int count, std::initializer_list<std::pair<int, std::string>> set)
{
    std::vector<std::string> links(static_cast<size_t>(count));
    for (const auto& [index, text] : set)
        links[static_cast<size_t>(index)] = text;
    return links;
}

} // namespace

TEST(DestinationGroupsTest, WritesHeadAndMemberRing)
{
    DestinationGroups groups;
    groups.Read(std::vector<std::string>(10), 5);
    ASSERT_TRUE(groups.MakeGroup(4));
    ASSERT_TRUE(groups.AddMember(0, 1));
    ASSERT_TRUE(groups.AddMember(0, 8));
    groups.SetIdleSource(0, 2);
    const auto links = groups.Write(10);
    EXPECT_EQ(links[4], "2,3,0|2,9,");
    EXPECT_EQ(links[1], "0,5,9|");
    EXPECT_EQ(links[8], "0,5,2|");
    EXPECT_EQ(links[0], "");

    // Read back, the same groups come out.
    DestinationGroups again;
    again.Read(links, 5);
    ASSERT_EQ(again.Groups().size(), 1u);
    EXPECT_EQ(again.Groups()[0].head, 4);
    EXPECT_EQ(again.Groups()[0].members, (std::vector<int>{1, 8}));
    EXPECT_EQ(again.Groups()[0].idleSource, 2);
    EXPECT_EQ(again.Write(10), links);
}

TEST(DestinationGroupsTest, EditingKeepsListsInStep)
{
    DestinationGroups groups;
    groups.Read(Links(6, {{0, "2,1,0|2,4,"}, {1, "0,1,4|"}, {3, "0,1,2|"}}), 3);
    EXPECT_EQ(groups.Ungrouped(), (std::vector<int>{2, 4, 5}));
    EXPECT_FALSE(groups.AddMember(0, 1)); // already a member
    EXPECT_TRUE(groups.RemoveMember(0, 0));
    EXPECT_EQ(groups.Ungrouped(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_TRUE(groups.RemoveMember(0, 0));
    // A group left without members loses its head's link.
    EXPECT_EQ(groups.Write(6), std::vector<std::string>(6));
    EXPECT_TRUE(groups.Dissolve(0));
    EXPECT_EQ(groups.Ungrouped(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    DestinationGroups limits;
    limits.Read(std::vector<std::string>(70), 1);
    for (int g = 0; g < DestinationGroups::kMaxGroups; ++g)
        ASSERT_TRUE(limits.MakeGroup(g));
    EXPECT_FALSE(limits.MakeGroup(40));
    for (int m = 0; m < DestinationGroups::kMaxMembers; ++m)
        ASSERT_TRUE(limits.AddMember(0, 32 + m));
    EXPECT_FALSE(limits.AddMember(0, 69));
}

TEST(DestinationGroupsTest, IdleSourceBeyondListBecomesLastSource)
{
    DestinationGroups groups;
    groups.Read(Links(3, {{0, "2,40,0|2,"}}), 4);
    EXPECT_EQ(groups.Groups().at(0).idleSource, 3);
}

TEST(DestinationGroupsTest, RefreshAfterReorderFollowsMaps)
{
    CDaventorDoc doc;
    const float generation = doc.GetRouterVersion();
    doc.SetRouterVersion(8.0f);
    for (int i = 0; i < 4; ++i)
        doc.AddSource();
    // Working rows after a destination reorder: old row 0 (the head) stays first, old 1 (member) moved to 7,
    // old 2 (member) was deleted.
    std::vector<std::unique_ptr<CDestination>> rows;
    std::vector<CDestination*> working;
    for (int i = 0; i < 8; ++i) {
        rows.push_back(std::make_unique<CDestination>());
        working.push_back(rows.back().get());
    }
    rows[0]->m_controllerDefinition = "2,3,0|2,3,";
    rows[7]->m_controllerDefinition = "0,1,3|";
    const std::vector<int> destinationMap{0, 7, -1};
    RefreshGroupLinks(doc, 0, destinationMap, working);
    EXPECT_EQ(rows[0]->m_controllerDefinition, "8,3,0|8,");
    EXPECT_EQ(rows[7]->m_controllerDefinition, "0,1,8|");

    // A source reorder moves the idle source: stored 3 is old index 2, now index 0.
    auto* head = doc.AddDestination();
    auto* member = doc.AddDestination();
    head->m_controllerDefinition = "2,3,0|2,";
    member->m_controllerDefinition = "0,1,2|";
    RefreshGroupLinks(doc, 1, {1, 2, 0, 3}, {});
    EXPECT_EQ(head->m_controllerDefinition, "2,1,0|2,");
    EXPECT_EQ(member->m_controllerDefinition, "0,1,2|");

    // Below generation 8 nothing is touched.
    doc.SetRouterVersion(7.0f);
    head->m_controllerDefinition = "2,3,0|2,";
    RefreshGroupLinks(doc, 1, {3, 2, 1, 0}, {});
    EXPECT_EQ(head->m_controllerDefinition, "2,3,0|2,");
    doc.SetRouterVersion(generation); // the generation is process-wide
}

// A destination's text that is no group's link (three numbers without a member list, as older controller setups carry
// in the destination's definition line; a head's text whose members name no destination) names no group: it is not
// read as one, and a write or a reorder of either table leaves it as it is. So does an idle source past the source
// table through a reorder, which the question does not count; read for the window it shows as the last source.
TEST(DestinationGroupsTest, WhatNamesNoGroupStaysAsItIs)
{
    const std::vector<std::string> stored = {"1,2,3", "3,3,0|3,", "0,2,3|", "2,9,0|9,", ""};
    DestinationGroups groups;
    groups.Read(stored, 4);
    ASSERT_EQ(groups.Groups().size(), 1u);
    EXPECT_EQ(groups.Groups()[0].head, 1);
    EXPECT_EQ(groups.Groups()[0].idleSource, 2);
    EXPECT_EQ(groups.Ungrouped(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(groups.Write(5), stored);

    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "destinations" : "sources");
        CDaventorDoc doc;
        doc.SetRouterVersion(8.0f);
        for (int i = 0; i < 4; ++i)
            doc.AddSource();
        std::vector<CDestination*> working;
        for (const char* text : {"1,2,3", "4,40,0|4,", "", "0,2,4|", "2,3,0|9,"}) {
            working.push_back(doc.AddDestination());
            working.back()->m_controllerDefinition = text;
        }
        auto links = [&] {
            std::vector<std::string> out;
            for (const CDestination* row : working)
                out.push_back(row->m_controllerDefinition);
            return out;
        };
        // Two rows swap: the first two destinations, or the first two sources.
        TableChange change;
        change.sources = kind == 1;
        change.to = kind == 0 ? std::vector<int>{1, 0, 2, 3, 4} : std::vector<int>{1, 0, 2, 3};
        change.newCount = static_cast<int>(change.to.size());
        EXPECT_TRUE(GroupLinkFollowReferences(doc, change).empty());
        if (kind == 0) std::swap(working[0], working[1]);
        RefreshGroupLinks(doc, kind, change.to, working, kind == 1 ? 4 : -1);
        EXPECT_EQ(links(), kind == 0 ? (std::vector<std::string>{"4,40,0|4,", "1,2,3", "", "0,1,4|", "2,3,0|9,"})
                                     : (std::vector<std::string>{"1,2,3", "4,40,0|4,", "", "0,2,4|", "2,3,0|9,"}));
    }
}

// A names import keeps each row's group links (the file carries none); where it takes rows away, the question names
// the groups first, Cancel keeps them, and OK leaves only links to rows the tables still hold.
TEST(DestinationGroupsTest, NamesImportKeepsGroupsWithTheirRows)
{
    daventor_test::ProfileSandbox sandbox; // the default export selection
    auto load = [] {
        auto doc = std::make_unique<CDaventorDoc>();
        doc->SetRouterVersion(8.0f);
        doc->RemoveAllLevels();
        CLevel* level = doc->AddLevel();
        level->m_name = "VIDEO";
        level->m_enabled = 1;
        level->m_refCount = 1;
        level->m_refs[0] = {1, 20, 1, 20, 'A', 0};
        std::string text = "SRC,CAM-1,1,\nSRC,CAM-2,2,\nSRC,CAM-3,3,\n";
        for (int d = 1; d <= 4; ++d)
            text += "DST,MON-" + std::to_string(d) + "," + std::to_string(d) + ",\n";
        EXPECT_EQ(compile::csv::ImportNamesText(*doc, text).errors, 0);
        // MON-1 heads MON-2 and MON-4, idle on CAM-3.
        doc->Destinations()[0]->m_controllerDefinition = "2,3,0|2,4,";
        doc->Destinations()[1]->m_controllerDefinition = "0,1,4|";
        doc->Destinations()[3]->m_controllerDefinition = "0,1,2|";
        return doc;
    };
    const auto counter = [](CDaventorDoc& d, const TableChange& change, bool apply) {
        return GroupLinkReferences(d, change, apply);
    };
    auto links = [](const CDaventorDoc& doc) {
        std::vector<std::string> out;
        for (const auto& row : doc.Destinations())
            out.push_back(row->m_controllerDefinition);
        return out;
    };
    auto drop = [](const std::string& start) {
        return [start](std::string file) {
            const size_t at = file.find(start);
            return file.erase(at, file.find('\n', at) + 1 - at);
        };
    };
    struct Case
    {
        const char* what;
        std::function<std::string(std::string)> edit;
        std::string question; // empty: nothing is asked
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"unchanged", [](std::string f) { return f; }, "", {"2,3,0|2,4,", "0,1,4|", "", "0,1,2|"}},
        {"last destination deleted",
         drop("DST,MON-4,"),
         "These refer to destinations that are no longer in the table:\n"
         "  Destination group of MON-1 loses 1 member (of 1 head, 2 members)\n"
         "\nOK removes those references; Cancel leaves the document as it was.",
         {"2,3,0|2,", "0,1,2|", ""}},
        {"idle source deleted",
         drop("SRC,CAM-3,"),
         "These refer to sources that are no longer in the table:\n"
         "  Destination group of MON-1: 1 idle source takes the last source (of 1)\n"
         "\nOK moves those references as each line says; Cancel leaves the document as it was.",
         {"2,2,0|2,4,", "0,1,4|", "", "0,1,2|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CDaventorDoc> doc = load();
        const std::vector<std::string> before = links(*doc);
        const std::string file = c.edit(compile::csv::ExportNamesText(*doc, compile::csv::ReadExportSelection()));
        daventor_test::ScriptedPrompter prompts;
        if (!c.question.empty()) {
            prompts.Expect(c.question, Answer::Cancel);
            EXPECT_TRUE(compile::csv::ImportNamesText(*doc, file, counter).cancelled);
            EXPECT_EQ(links(*doc), before);
            prompts.Expect(c.question, Answer::Ok);
        }
        const compile::csv::ImportResult r = compile::csv::ImportNamesText(*doc, file, counter);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.errors, 0) << r.log;
        EXPECT_EQ(links(*doc), c.after);
    }
}

// A change that does not touch a group gives back its texts as they were, a member past the table among them; a
// member's text whose head is past the table stays. What names no row keeps naming none when a change grows the
// destination table over it (in the editors and the names import alike): it moves past the new end.
TEST(DestinationGroupsTest, NumbersPastTheTableStayAndNameNoRow)
{
    const std::vector<std::string> stored = {"", "3,1,0|3,99,", "0,2,99|", "0,9,9|", ""};
    auto make = [&](CDaventorDoc& doc, std::vector<CDestination*>& working) {
        doc.SetRouterVersion(8.0f);
        for (int i = 0; i < 4; ++i)
            doc.AddSource();
        for (const std::string& text : stored) {
            working.push_back(doc.AddDestination());
            working.back()->m_controllerDefinition = text;
        }
    };
    auto links = [](const std::vector<CDestination*>& rows) {
        std::vector<std::string> out;
        for (const CDestination* row : rows)
            out.push_back(row->m_controllerDefinition);
        return out;
    };
    {
        SCOPED_TRACE("two sources swap");
        CDaventorDoc doc;
        std::vector<CDestination*> working;
        make(doc, working);
        TableChange change;
        change.to = {0, 2, 1, 3};
        change.newCount = 4;
        EXPECT_TRUE(GroupLinkFollowReferences(doc, change).empty());
        RefreshGroupLinks(doc, 1, change.to, working, 4);
        EXPECT_EQ(links(working), stored);
    }
    {
        SCOPED_TRACE("five destinations inserted above, in the editor");
        CDaventorDoc doc;
        std::vector<CDestination*> working;
        make(doc, working);
        TableChange change;
        change.sources = false;
        change.to = {5, 6, 7, 8, 9};
        change.newCount = 10;
        EXPECT_TRUE(GroupLinkFollowReferences(doc, change).empty());
        std::vector<CDestination*> rows(5, nullptr);
        std::vector<std::unique_ptr<CDestination>> inserted;
        for (auto& row : rows) {
            inserted.push_back(std::make_unique<CDestination>());
            row = inserted.back().get();
        }
        rows.insert(rows.end(), working.begin(), working.end());
        RefreshGroupLinks(doc, 0, change.to, rows, -1);
        EXPECT_EQ(links(rows),
                  (std::vector<std::string>{"", "", "", "", "", "", "8,1,0|8,99,", "0,7,99|", "0,14,14|", ""}));
    }
    {
        SCOPED_TRACE("a names import that adds five destinations");
        CDaventorDoc doc;
        std::vector<CDestination*> working;
        make(doc, working);
        TableChange change;
        change.sources = false;
        change.to = {0, 1, 2, 3, 4};
        change.newCount = 10;
        EXPECT_TRUE(GroupLinkReferences(doc, change, true).empty());
        EXPECT_EQ(links(working), (std::vector<std::string>{"", "3,1,0|3,99,", "0,2,99|", "0,14,14|", ""}));
    }
}

// The groups window reads the links as they are: what the user leaves alone is written back byte for byte, a member
// past the table included, and an edit rewrites the group with that member kept.
TEST(DestinationGroupsTest, AGroupLeftAloneInTheWindowKeepsItsTexts)
{
    const auto links = Links(5, {{0, "2,1,0|2,99,"}, {1, "0,1,99|"}, {2, "4,1,0|4,"}, {3, "0,3,4|"}});
    DestinationGroups groups;
    groups.Read(links, 4);
    ASSERT_EQ(groups.Groups().size(), 2u);
    EXPECT_EQ(groups.Groups()[0].members, (std::vector<int>{1, 98}));
    EXPECT_EQ(groups.Write(5), links);

    // An edit of one group rewrites it alone, its member past the table kept; put back, the texts are as read.
    groups.SetIdleSource(0, 1);
    auto edited = links;
    edited[0] = "2,2,0|2,99,";
    EXPECT_EQ(groups.Write(5), edited);
    groups.SetIdleSource(0, 0);
    EXPECT_EQ(groups.Write(5), links);
}
