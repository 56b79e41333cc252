// The device catalogue that ships with the program: what it holds, how start-up seeds it into a profile, and the
// frame type chooser over it.
#include "families/KryMap.h"
#include "families/KryModes.h"
#include "families/KryRouteSettings.h"
#include "frames/DeviceCatalogue.h"
#include "frames/InterfaceList.h"
#include "framework/Profile.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;

namespace {

std::map<std::string, fw::ProfileSection> Shipped()
{
    std::map<std::string, fw::ProfileSection> sections;
    for (fw::ProfileSection& section : fw::Profile::ParseSections(frames::catalogue::ShippedText()))
        sections.emplace(section.name, std::move(section));
    return sections;
}

std::string Value(const fw::ProfileSection& section, const std::string& key)
{
    for (const auto& [k, v] : section.keys)
        if (k == key) return v;
    return "EMPTY";
}

std::vector<std::string> ListOf(const fw::ProfileSection& list)
{
    std::vector<std::string> values;
    for (size_t i = 0; i < list.keys.size(); ++i) {
        EXPECT_EQ(list.keys[i].first, std::to_string(i)) << list.name << ": keys run from 0 without a gap";
        values.push_back(list.keys[i].second);
    }
    return values;
}

TEST(ShippedCatalogue, HoldsEveryRouterTypePanelModelInterfaceKindAndTerminalProtocol)
{
    const auto sections = Shipped();

    // Router types: every frame type code the program gives a meaning to, each with a range tag.
    std::set<int> codes;
    for (const std::string& part : ListOf(sections.at("Routers"))) {
        ASSERT_TRUE(sections.count(part)) << part;
        const int type = std::stoi(Value(sections.at(part), "Type"));
        EXPECT_TRUE(IsValidFrameTypeCode(type)) << part;
        codes.insert(type);
        const bool fixed = part == "Non-Helmor Router" || part == "3rd Party Port Router";
        EXPECT_EQ(ChooserFilterFromPartNumber(part) != CFrameList::kFilterAll, !fixed) << part;
        EXPECT_LE(Value(sections.at(part), "Name").size(), 16u) << part;
    }
    for (int code : {2,  4,  8,  13, 14, 15, 16, 19, 20, 23, 27, 31, 32, 34, 36, 37, 38,
                     42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 60})
        EXPECT_TRUE(codes.count(code)) << code;

    // Panel models: every model string of the new-panel table, named by its own section, each with the type its
    // family has in the panel type table. A model the table does not name shares its family's type (the chooser
    // knows a model by its entry), and no model takes the type the table gives to another model.
    const std::map<std::string, int> models{
        {"Brenik", 1},   {"Jastel", 3},   {"BrenikA", 4},  {"Lurrin", 5},     {"Dorrin", 6},     {"CalvitA", 6},
        {"Kemrow", 8},   {"Morvel", 9},   {"Tevrin", 11},  {"Pelwin", 11},    {"Rendal", 11},    {"Sorvin", 11},
        {"Nestra", 12},  {"Tamsel", 14},  {"Olbrin", 16},  {"Elbric-32", 17}, {"Elbric-24", 17}, {"Elbric-48", 19},
        {"JastelA", 21}, {"LurrinA", 22}, {"Ivrel", 23},   {"TamselE", 24},   {"Garrik", 25},    {"HollinE", 26},
        {"IvrelE", 28},  {"DorrinE", 29}, {"KemrowE", 30}, {"OlbrinE", 31},   {"MorvelE", 32},   {"TevrinE", 33},
        {"JastelE", 34}, {"FennowE", 35}, {"NestraE", 36}};
    std::map<std::string, int> listed;
    for (const std::string& model : ListOf(sections.at("Panels"))) {
        EXPECT_EQ(Value(sections.at(model), "Part Number"), model);
        listed[model] = std::stoi(Value(sections.at(model), "Type"));
    }
    EXPECT_EQ(listed, models);
    // Generation 10 offers the E-series models (type 24 and up), by "code:label".
    std::set<int> supported;
    for (const auto& [key, value] : sections.at("BrintelE").keys)
        if (key.rfind("Supported Panel", 0) == 0) supported.insert(std::stoi(value.substr(0, value.find(':'))));
    EXPECT_EQ(supported, (std::set<int>{24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36}));

    // Special interfaces: every kind the interface list can make, and nothing it cannot.
    std::set<InterfaceRow> rows;
    for (const std::string& kind : ListOf(sections.at("Special Interfaces"))) {
        const std::string part = Value(sections.at(kind), "Part Number");
        EXPECT_NE(FindInterfaceRow(part), InterfaceRow::None) << kind;
        rows.insert(FindInterfaceRow(part));
        EXPECT_LT(std::stoi(Value(sections.at(kind), "Frame Use")), 61) << kind;
    }
    EXPECT_EQ(rows.size(), 10u);

    // Protocols: the numbers the terminal's presets know, each at its number; nameless numbers in between.
    const std::vector<std::string> protocols = ListOf(sections.at("Protocols"));
    for (const auto& [number, name] : std::map<int, std::string>{{1, "Helmor standard"},
                                                                 {3, "Probel simple"},
                                                                 {48, "Probel SW-P-08 P->H"},
                                                                 {63, "ETL General Distributive H->E"}}) {
        ASSERT_GE(protocols.size(), static_cast<size_t>(number));
        EXPECT_EQ(Value(sections.at(protocols[number - 1]), "Name"), name);
    }
    EXPECT_EQ(sections.count("Unassigned"), 0u) << "a gap has no name, so no list offers it";
    for (const char* group : {"Group1", "Group2", "Standard"})
        EXPECT_NE(Value(sections.at("Defined Protocols"), group), "EMPTY") << group;
}

TEST(ShippedCatalogue, SeedsAFreshProfileOnceAndLeavesASitesOwnListsAlone)
{
    daventor_test::ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    const auto sections = Shipped();
    EXPECT_EQ(frames::catalogue::ReadList("Routers", 250), ListOf(sections.at("Routers")));
    EXPECT_EQ(frames::catalogue::ReadList("Panels", 100), ListOf(sections.at("Panels")));
    EXPECT_EQ(frames::catalogue::ReadInt("VEL-XV-47", "Type", -1), 47);
    EXPECT_EQ(frames::catalogue::ReadText("Defined Protocols", "Default", ""), "Standard");
    const std::string seeded = sandbox.ReadProfile();
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    EXPECT_EQ(sandbox.ReadProfile(), seeded) << "a second start-up writes nothing";

    // A site's own router list, one of its panel sections and its settings stay exactly as they are; the lists it
    // lacks are seeded, but no shipped type section joins the site's own list.
    const std::string site = "[Options]\nFont=Mono\n\n[Routers]\n0=SITE-AV-1\n\n[SITE-AV-1]\nType=59\n\n"
                             "[Tamsel]\nType=14\nDescription=Our Tamsel\n";
    sandbox.WriteProfile(site);
    const std::string before = sandbox.ReadProfile();
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    const std::string after = sandbox.ReadProfile();
    EXPECT_EQ(after.substr(0, before.size()), before) << "nothing of the site's profile changes";
    EXPECT_EQ(frames::catalogue::ReadList("Routers", 250), std::vector<std::string>{"SITE-AV-1"});
    EXPECT_FALSE(profile.HasKey("PHY-AV-59", "Type"));
    EXPECT_EQ(frames::catalogue::ReadText("Tamsel", "Description", ""), "Our Tamsel");
    EXPECT_EQ(frames::catalogue::ReadInt("Jastel", "Type", -1), 3);
    EXPECT_FALSE(frames::catalogue::ReadList("Special Interfaces", 100).empty());
}

// Every range tag of the shipped catalogue, through both fills of the chooser.
TEST(ShippedCatalogue, ChooserOffersEveryRouterTypeUnderItsFilter)
{
    daventor_test::ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    const std::vector<std::string> all = frames::catalogue::ReadList("Routers", 250);

    std::set<std::string> offered;
    for (int filter = 0; filter < 6; ++filter) {
        SCOPED_TRACE(CFrameList::kFilterLabels[filter]);
        std::vector<std::string> expected;
        for (const std::string& part : all) // an audio converter belongs to both audio ranges
            if (ChooserFilterFromPartNumber(part) == filter ||
                (filter == 3 && part.find("-ADDA-") != std::string::npos))
                expected.push_back(part);
        ASSERT_FALSE(expected.empty());

        CFrameList chooser; // opened on a frame of this range
        chooser.m_onlyCurrentRange = false;
        chooser.m_selectedPartNumber = expected.back();
        chooser.OnInitDialog();
        EXPECT_EQ(chooser.m_filter, filter);
        std::vector<std::string> first;
        for (const auto& line : chooser.Lines())
            first.push_back(line.partNumber);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(chooser.m_selectedPartNumber, expected.back());

        CFrameList clicked; // a new frame, the filter clicked
        clicked.m_onlyCurrentRange = false;
        clicked.OnInitDialog();
        clicked.m_filter = filter;
        clicked.OnFilterChanged();
        std::vector<std::string> refill;
        for (const auto& line : clicked.Lines())
            refill.push_back(line.partNumber);
        EXPECT_EQ(refill, expected);
        offered.insert(refill.begin(), refill.end());
    }
    EXPECT_EQ(offered.size() + 2, all.size()) << "all but the two untagged part numbers have a range";
    EXPECT_TRUE(offered.count("PHY-AV-59"));
    for (const char* relay : {"RSD-RS-34", "RLY-RR-37", "PRT-PR-49"})
        EXPECT_TRUE(offered.count(relay)) << relay;

    CFrameList current; // the range box hides the older types, and "All" shows the rest
    current.OnInitDialog();
    EXPECT_EQ(current.Lines().size(), all.size() - 4);
}

// The Kry router modes: both mode lists name every mode at its number, and each name says what the mode's own
// object is (frames, sources, Crolt links, DD cards), so a user picks the mode the router is built as.
TEST(ShippedCatalogue, NamesEveryKryRouterModeAsItsMapHasIt)
{
    const auto sections = Shipped();
    const std::vector<std::string> names = ListOf(sections.at("KRYV4Modes"));
    EXPECT_EQ(ListOf(sections.at("KRYModes")), names);
    ASSERT_EQ(names.size(), static_cast<size_t>(kKryModeCount));
    for (int mode = 0; mode < kKryModeCount; ++mode) {
        CKryMap& map = GetKryMapForMode(mode);
        map.Build();
        int sources = 0;
        for (int f = 0; f < 4; ++f) {
            const KryPathPair range = map.GetSourceRange(f);
            if (range.second != kKryUnset) sources = std::max(sources, range.second + 1);
        }
        bool crolt = false;
        KryCroltLink link;
        for (int c = 0; c < 6; ++c)
            for (int v = 0; v < 2; ++v)
                crolt = map.GetCroltLink(c, v, link) || crolt;
        const int frameCount = GetKryModeFrameCount(mode);
        std::string expected = "Mode " + std::to_string(mode) + " - " + std::to_string(frameCount) +
                               (frameCount == 1 ? " frame, " : " frames, ") + std::to_string(sources) + " sources";
        if (crolt) expected += ", Crolt links";
        if (map.HasDdCardOption()) expected += ", DD output cards";
        EXPECT_EQ(names[static_cast<size_t>(mode)], expected);
    }
    EXPECT_EQ(ListOf(sections.at("KRYIoFinTypes")), (std::vector<std::string>{"Normal BNC", "DD BNC"}));

    // Seeded into a fresh profile, every mode is offered by number; a site's own list stays its own.
    {
        daventor_test::ProfileSandbox sandbox;
        fw::Profile profile(sandbox.ProfilePath());
        ASSERT_TRUE(frames::catalogue::Seed(profile));
        const std::vector<KryChoice> offered = KryModeChoices(false);
        ASSERT_EQ(offered.size(), names.size());
        for (size_t i = 0; i < offered.size(); ++i)
            EXPECT_EQ(offered[i].data, static_cast<int>(i));
        EXPECT_EQ(KryFinTypeChoices(true).size(), 2u);
    }
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile("[KRYV4Modes]\n0=Our mode\n");
    fw::Profile profile(sandbox.ProfilePath());
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    ASSERT_EQ(KryModeChoices(false).size(), 1u);
    EXPECT_EQ(KryModeChoices(false)[0].text, "Our mode");
}

} // namespace
