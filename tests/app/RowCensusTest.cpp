// One of every holder of a source or destination row that the document keeps, on a middle row, through the three
// ways a table changes: the table editors with "Yes" to the remap question (everything names the same record by name
// afterwards), with "No" (what the controller is given still follows; the panels' side keeps its numbers and the
// question names each of its holders) and a names import without the row (the question counts what would name
// another record, and OK leaves nothing past a table). The table of holders is the census in ARCHITECTURE.md.
#include "app/NamesImportReferences.h"

#include "compile/csv/NamesCsv.h"
#include "editors/ControllerHolders.h"
#include "editors/RoutingTableEditor.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "support/ScriptedPrompter.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

using namespace editors;
using namespace model;

namespace {

// Three hex digits a row, from 1, as the scroll keys keep them; FFF is an empty entry.
std::string ScrollList(int row)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03X", row + 1);
    return std::string(text) + "FFF";
}

// The document of the controller's holders on `row`, with a salvo, a special route mapping and one of every
// holder on the panels' side beside them, all naming the same row of both tables.
void MakeCensus(CDaventorDoc& doc, int row)
{
    controller_holders::Make(doc, row);
    const float generation = doc.GetRouterVersion();
    CCrosspoint word(1);
    word.SetDestination(row, generation);
    word.SetSource(row, generation);
    CSalvo& salvo = *doc.AddSalvo();
    salvo.m_name = "SALVO";
    salvo.m_crosspoints = {word.GetValue()};
    CXpt& mapping = *doc.AddRouteMapping();
    mapping.m_level = 1;
    mapping.m_destination = mapping.m_source = row;
    mapping.m_description = "SRM,,,," + std::to_string(row) + "," + std::to_string(row);
    mapping.m_crosspoints = {word.GetValue()};

    CPanel& lcd = editors_test::AddPanelOf(doc, "ELCD", "TamselE", panel_type::kTamselE);
    lcd.keyType[0] = 11; // "Destination": the row in the whole value word
    lcd.keyValue[0] = row;
    lcd.keyType[1] = 10; // "Source"
    lcd.keyValue[1] = row;
    lcd.keyType[2] = 71; // "Destination Scroll"
    lcd.keyText[2] = ScrollList(row);
    lcd.keyType[3] = 72; // "Source Scroll"
    lcd.keyText[3] = ScrollList(row);
    CPanel& morvel = editors_test::AddPanelOf(doc, "EMORV", "MorvelE", panel_type::kMorvelE);
    morvel.jsMode[0] = 1;
    morvel.jsSrc[0] = morvel.jsDest[0] = row;
    morvel.displayCount = 1;
    morvel.displays[0] = {6, row, 0}; // "Implied Destination"
    morvel.previewBusType = 2;        // "Pre-defined Destination"
    morvel.previewBus = row;
    CPanel& pelwin = editors_test::AddPanelOf(doc, "PELWIN", "Pelwin", panel_type::kTevrin);
    pelwin.keyCount = 44;
    pelwin.keyType[0] = 32; // "Source Key": the row in the second value
    pelwin.keyValue2[0] = row;
    pelwin.keyType[1] = 34; // "Destination Key"
    pelwin.keyValue2[1] = row;
    pelwin.subpanelDestination[0] = row;
    pelwin.sourceScrollMin = pelwin.sourceScrollMax = row; // a step range of the row alone
    pelwin.destinationScrollMin = pelwin.destinationScrollMax = row;
    CPanel& brenik = editors_test::AddPanelOf(doc, "BRENA", "BrenikA", panel_type::kBrenikA);
    brenik.keyType[0] = 7; // "Dest/Source": the source, and the destination 22 words on
    brenik.keyValue[0] = row;
    brenik.keyValue[22] = row;
    CFrame& router = *doc.AddFrame();
    router.m_name = "RTR-1";
    router.m_localPanelType = panel_type::kIvrel;
    CPanel& local = router.m_localPanel;
    local.model = "Ivrel";
    local.subpanelDestination.fill(-1);
    local.keyType[0] = 7; // a source key, its row in the second value
    local.keyValue2[0] = row;
    local.keyType[1] = 3; // a destination key
    local.keyValue2[1] = row;
    local.sourceScrollMin = local.sourceScrollMax = row;
    local.destinationScrollMin = local.destinationScrollMax = row;

    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_portKeyType.fill(12); // "VTR Control": plain numbers
    port->m_portKeyType[0] = 0;   // "16 Sources"
    port->m_portKeyType[1] = 1;   // "16 Destinations"
    for (auto& pins : port->m_pinMap)
        pins.fill(-1);
    port->m_pinMap[0][0] = row;
    port->m_pinMap[1][0] = row;
    port->m_defaultDestination.fill(row);
    doc.AddSpecialInterface(std::move(port));
    auto tallies = std::make_unique<CFrame>();
    tallies->m_name = "TALLY";
    tallies->m_partNumber = "Galdren";
    tallies->m_localPanel.keyValue.assign(96, 0);
    tallies->m_localPanel.keyValue[0] = row + 1; // an input tally, from 1
    doc.AddSpecialInterface(std::move(tallies));
    auto expander = std::make_unique<CFrame>();
    expander->m_name = "EXP";
    expander->m_partNumber = "Cossel";
    expander->m_localPanel.keyValue.assign(160, 0);
    expander->m_localPanel.keyValue[0] = row + 1; // a source key, from 1
    expander->m_localPanel.subpanelDestination.fill(row);
    doc.AddSpecialInterface(std::move(expander));
    auto display = std::make_unique<CPanel>();
    display->name = "STATUS";
    display->model = "Tremmet";
    display->typeCode = panel_type::kTremmet;
    display->subpanelDestination.fill(-1);
    for (int w = 0; w < panel_type::kTremmetWindows; ++w)
        display->keyType[static_cast<size_t>(w)] = row; // the destination of each window
    display->keyType[panel_type::kTremmetWindows] = 1;
    doc.AddSpecialInterface(std::move(display));
}

// What each holder on the panels' side names, by name ("-" for none, "?" for a number past its table).
std::map<std::string, std::string> PanelSideNamed(const CDaventorDoc& doc)
{
    // A negative number is none.
    auto source = [&](int row) { return row < 0 ? std::string("-") : controller_holders::RowName(doc.Sources(), row); };
    auto destination = [&](int row) {
        return row < 0 ? std::string("-") : controller_holders::RowName(doc.Destinations(), row);
    };
    auto scroll = [](const std::string& text, const std::function<std::string(int)>& name) {
        std::string named;
        for (size_t j = 0; j + 3 <= text.size(); j += 3) {
            const int entry = std::stoi(text.substr(j, 3), nullptr, 16);
            if (entry > 0 && entry < 0xFFF) named += (named.empty() ? "" : ",") + name(entry - 1);
        }
        return named;
    };
    auto panel = [&](const std::string& name) -> const CPanel& {
        for (const auto& p : doc.Panels())
            if (p->name == name) return *p;
        for (const auto& record : doc.SpecialInterfaceList())
            if (const auto* p = dynamic_cast<const CPanel*>(record.get()); p && p->name == name) return *p;
        throw std::runtime_error("no panel " + name);
    };
    auto key = [&](const CPanel& p, size_t k, int type, int value, const std::function<std::string(int)>& name) {
        return p.keyType[k] == type ? name(value) : std::string("-");
    };
    std::map<std::string, std::string> named;
    const CPanel& lcd = panel("ELCD");
    named["E-series destination key"] = key(lcd, 0, 11, lcd.keyValue[0], destination);
    named["E-series source key"] = key(lcd, 1, 10, lcd.keyValue[1], source);
    named["E-series destination scroll"] = lcd.keyType[2] == 71 ? scroll(lcd.keyText[2], destination) : "-";
    named["E-series source scroll"] = lcd.keyType[3] == 72 ? scroll(lcd.keyText[3], source) : "-";
    const CPanel& morvel = panel("EMORV");
    named["E-series joystick"] = destination(morvel.jsDest[0]) + "<-" + source(morvel.jsSrc[0]);
    named["display window"] = destination(morvel.displays[0].destination);
    named["preview bus"] = morvel.previewBusType == 2 ? destination(morvel.previewBus) : "-";
    const CPanel& pelwin = panel("PELWIN");
    named["classic source key"] = key(pelwin, 0, 32, pelwin.keyValue2[0], source);
    named["classic destination key"] = key(pelwin, 1, 34, pelwin.keyValue2[1], destination);
    named["default destination"] = destination(pelwin.subpanelDestination[0]);
    for (const CPanel* p : std::initializer_list<const CPanel*>{&pelwin, &doc.Frames()[0]->m_localPanel})
        named[p == &pelwin ? "step ranges" : "local panel step ranges"] =
            source(p->sourceScrollMin) + "-" + source(p->sourceScrollMax) + ", " +
            destination(p->destinationScrollMin) + "-" + destination(p->destinationScrollMax);
    const CPanel& brenik = panel("BRENA");
    named["BrenikA key"] =
        brenik.keyType[0] == 7 ? destination(brenik.keyValue[22]) + "<-" + source(brenik.keyValue[0]) : "-";
    const CPanel& local = doc.Frames()[0]->m_localPanel;
    named["local panel source key"] = key(local, 0, 7, local.keyValue2[0], source);
    named["local panel destination key"] = key(local, 1, 3, local.keyValue2[1], destination);
    for (const auto& record : doc.SpecialInterfaceList()) {
        if (const auto* port = dynamic_cast<const CParallelPort*>(record.get())) {
            named["parallel source key"] = source(port->m_pinMap[0][0]);
            named["parallel destination key"] = destination(port->m_pinMap[1][0]);
            named["parallel default destination"] = destination(port->m_defaultDestination[0]);
        } else if (const auto* frame = dynamic_cast<const CFrame*>(record.get()); frame && frame->m_name == "TALLY") {
            named["tally"] = destination(frame->m_localPanel.keyValue[0] - 1);
        } else if (frame) {
            named["expander source key"] = source(frame->m_localPanel.keyValue[0] - 1);
            named["expander default destination"] = destination(frame->m_localPanel.subpanelDestination[0]);
        }
    }
    const CPanel& display = panel("STATUS");
    named["status display window"] = destination(display.keyType[0]);
    return named;
}

std::map<std::string, std::string> ControllerSideNamed(const CDaventorDoc& doc)
{
    std::map<std::string, std::string> named = controller_holders::Named(doc);
    auto source = [&](int row) { return controller_holders::RowName(doc.Sources(), row); };
    auto destination = [&](int row) { return controller_holders::RowName(doc.Destinations(), row); };
    const float generation = doc.GetRouterVersion();
    named["salvo"] = "-";
    for (const auto& salvo : doc.Salvos())
        for (const uint32_t word : salvo->m_crosspoints)
            named["salvo"] = destination(CCrosspoint(word).GetDestination(generation)) + "<-" +
                             source(CCrosspoint(word).GetSource(generation));
    named["special route mapping"] = "-";
    for (const auto& mapping : doc.RouteMappings()) {
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        util::ParseNameWithNumberPair(mapping->m_description, name, sourceEnd, destinationEnd);
        named["special route mapping"] = destination(mapping->m_destination) + "-" + destination(destinationEnd) +
                                         "<-" + source(mapping->m_source) + "-" + source(sourceEnd);
        for (const uint32_t word : mapping->m_crosspoints)
            named["special route mapping"] += ", " + destination(CCrosspoint(word).GetDestination(generation)) + "<-" +
                                              source(CCrosspoint(word).GetSource(generation));
    }
    return named;
}

// A change of one table in its editor: a row above deleted, a row inserted above, or the row moved down.
enum class Edit
{
    DeleteAbove,
    InsertAbove,
    Move
};

template <class Editor> int ChangeInEditor(CDaventorDoc& doc, Edit edit, int row)
{
    Editor editor(doc);
    editor.Open();
    // The first row: the row just above holds the head of the destination group on the row.
    if (edit == Edit::DeleteAbove) editor.Delete(0);
    if (edit == Edit::InsertAbove) editor.AddRows({"NEW", 1, Numbering::FirstFree, {1}}, 0, nullptr);
    if (edit == Edit::Move) editor.MoveDown(row);
    const int ok = editor.RemapAfterReorder();
    if (ok) editor.Commit();
    return ok;
}

// The subjects of the question's lines about the panels' side.
const char* const kPanelSideSubjects[] = {"Panel ELCD",   "Panel EMORV",          "Panel PELWIN",
                                          "Panel BRENA",  "Local panel of RTR-1", "Parallel interface",
                                          "Tally router", "Expander EXP",         "Status display STATUS"};

// A status display and a tally router's input tallies name destinations only.
bool HoldsSources(const std::string& subject)
{
    return subject.rfind("Status display", 0) != 0 && subject != "Tally router";
}

} // namespace

TEST(RowCensus, EveryHolderFollowsItsRecordOrIsNamedInTheQuestion)
{
    constexpr int kRow = 2; // CAM-3 and MON-3
    for (const bool sources : {true, false}) {
        for (const Edit edit : {Edit::DeleteAbove, Edit::InsertAbove, Edit::Move}) {
            for (const fw::Answer answer : {fw::Answer::Yes, fw::Answer::No}) {
                SCOPED_TRACE(std::string(sources ? "sources, " : "destinations, ") +
                             (edit == Edit::DeleteAbove   ? "a row above deleted, "
                              : edit == Edit::InsertAbove ? "a row inserted above, "
                                                          : "the row moved down, ") +
                             (answer == fw::Answer::Yes ? "Yes" : "No"));
                daventor_test::ProfileSandbox profile;
                profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
                CDaventorDoc doc;
                MakeCensus(doc, kRow);
                const auto controllerSide = ControllerSideNamed(doc);
                const auto panelSide = PanelSideNamed(doc);
                std::vector<CPanel> panels;
                for (const auto& p : doc.Panels())
                    panels.push_back(*p);

                daventor_test::ScriptedPrompter prompts;
                if (!sources && edit != Edit::InsertAbove) prompts.ExpectContaining("route status", fw::Answer::Yes);
                prompts.ExpectContaining("re-ordered", answer);
                if (answer == fw::Answer::No) prompts.ExpectContaining("These refer to", fw::Answer::Ok);
                ASSERT_EQ(sources ? ChangeInEditor<SourceTableEditor>(doc, edit, kRow)
                                  : ChangeInEditor<DestinationTableEditor>(doc, edit, kRow),
                          1);

                // What the controller is given names the same records whatever the answer.
                EXPECT_EQ(ControllerSideNamed(doc), controllerSide);
                if (answer == fw::Answer::Yes) {
                    EXPECT_EQ(PanelSideNamed(doc), panelSide);
                    EXPECT_EQ(prompts.Texts().size(), sources || edit == Edit::InsertAbove ? 1u : 2u);
                    continue;
                }
                // No: the panels' side keeps its numbers, and the question named each holder of the changed table.
                for (size_t i = 0; i < panels.size(); ++i) {
                    EXPECT_EQ(doc.Panels()[i]->keyValue, panels[i].keyValue) << panels[i].name;
                    EXPECT_EQ(doc.Panels()[i]->keyValue2, panels[i].keyValue2) << panels[i].name;
                    EXPECT_EQ(doc.Panels()[i]->keyText, panels[i].keyText) << panels[i].name;
                }
                const std::string question = prompts.Texts().back();
                for (const char* subject : kPanelSideSubjects) {
                    if (sources && !HoldsSources(subject)) continue;
                    EXPECT_NE(question.find("  " + std::string(subject)), std::string::npos)
                        << subject << " is not named in\n"
                        << question;
                }
            }
        }
    }
}

// A names import renumbers nothing: holders on the last row, whose record the file leaves out, are counted in the
// question, and after OK nothing names a row past its table.
TEST(RowCensus, ANamesImportWithoutTheRowLeavesNothingPastATable)
{
    constexpr int kRow = 4; // CAM-5 and MON-5, the last rows
    for (const bool sources : {true, false}) {
        SCOPED_TRACE(sources ? "sources" : "destinations");
        daventor_test::ProfileSandbox profile;
        CDaventorDoc doc;
        MakeCensus(doc, kRow);
        std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
        const std::string line = sources ? "SRC,CAM-3," : "DST,MON-3,";
        const size_t first = file.find(line);
        ASSERT_NE(first, std::string::npos);
        file.erase(first, file.find('\n', first) + 1 - first);

        // What the import counts for its question (which shows the first twelve lines of it).
        std::vector<std::string> counted;
        const ReferenceCounter counter = [&](CDaventorDoc& d, const TableChange& change, bool apply) {
            ReferenceHolders holders = app::NamesImportReferences(d, change, apply);
            if (!apply)
                for (const ReferenceHolder& h : holders)
                    if (h.Affected()) counted.push_back(h.subject);
            return holders;
        };
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("These refer to", fw::Answer::Ok);
        EXPECT_FALSE(compile::csv::ImportNamesText(doc, file, counter).cancelled);
        ASSERT_EQ(prompts.Texts().size(), 1u);
        for (const char* subject : kPanelSideSubjects) {
            if (sources && !HoldsSources(subject)) continue;
            EXPECT_TRUE(std::any_of(counted.begin(), counted.end(),
                                    [&](const std::string& s) { return s.rfind(subject, 0) == 0; }))
                << subject << " is not counted";
        }
        for (const auto& named : {ControllerSideNamed(doc), PanelSideNamed(doc)})
            for (const auto& [holder, name] : named)
                EXPECT_EQ(name.find('?'), std::string::npos) << holder << " names a row past its table: " << name;
    }
}
