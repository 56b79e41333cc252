// A frame made by New and then edited without a change is what New stored: every router type of the shipped
// catalogue and every special interface kept as a frame record, made by its list's New, saved, opened again with
// Edit, every page shown, closed with OK and saved: the document's bytes are the same, and a second OK changes
// nothing either. A frame that an earlier version saved, holding less than New stores now, is kept the same way,
// and what the user does change on its pages is all that is written.
#include "families/KryModes.h"
#include "families/KrySettings.h"
#include "families/KryTosk.h"
#include "frames/DeviceCatalogue.h"
#include "frames/FrameDlg.h"
#include "frames/FramePropertyPages.h"
#include "frames/FrameSheet.h"
#include "frames/InterfaceList.h"
#include "frames/ui/FrameWindows.h"
#include "frames/ui/InterfaceWindows.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/SheetTestKit.h"
#include "util/tosk/ToskObject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace frames;
using namespace fw;
using namespace model;

namespace {

using daventor_test::CautiousPrompter;

// Shows the sheet; with allPages the user looks at every page in turn, doing what `edit` does on each. Then OK.
bool RunSheet(fw::LazySheet& sheet, bool allPages, const std::function<void(QWidget&)>& edit = {})
{
    sheet.show();
    QApplication::processEvents();
    if (allPages)
        for (int page = 0; page < sheet.Tabs()->count(); ++page) {
            sheet.Tabs()->setCurrentIndex(page);
            QApplication::processEvents();
            if (edit) edit(sheet);
        }
    sheet.accept();
    return sheet.result() == QDialog::Accepted;
}

// Where two saved documents first differ, for the failure message.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size()) return "none";
    return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

class UnchangedOk : public ::testing::Test
{
protected:
    UnchangedOk()
    {
        fw::Profile profile(sandbox.ProfilePath());
        catalogue::Seed(profile);
    }

    // After New: the pages New filled in without showing them had nothing to ask, and an Edit with every page
    // shown and OK keeps the document's bytes, a second one too.
    void ExpectKeptByUnchangedEdits(CDaventorDoc& doc, const std::function<void()>& editAllPages)
    {
        EXPECT_EQ(prompts.Asked(), "");
        const std::vector<uint8_t> made = doc.StoreToBytes();
        editAllPages();
        const std::vector<uint8_t> edited = doc.StoreToBytes();
        EXPECT_EQ(Difference(made, edited), "none") << prompts.Asked();
        editAllPages();
        EXPECT_EQ(Difference(edited, doc.StoreToBytes()), "none") << "second OK; " << prompts.Asked();
    }

    // A frame of the type made by New, turned into what `earlier` makes of it and saved at `path`: the bytes
    // saved, none when New made no frame or the save failed.
    std::vector<uint8_t> SaveNewFrame(const std::filesystem::path& path, const std::string& type,
                                      const std::function<void(CDaventorDoc&, CFrame&)>& earlier)
    {
        auto doc = daventor_test::MakeTourDocument();
        CFrameDlg list(
            *doc,
            [&type](CFrameList& chooser) {
                chooser.m_selectedPartNumber = type;
                return true;
            },
            [](CFrameSheet& sheet) {
                FrameSheetDialog dialog(sheet, nullptr);
                return RunSheet(dialog, false);
            });
        list.OnInitDialog();
        list.OnNew();
        if (doc->Frames().size() != 1u) {
            ADD_FAILURE() << "New made no frame of " << type << ": " << prompts.Asked();
            return {};
        }
        if (earlier) earlier(*doc, *doc->Frames().front());
        if (!doc->SaveToPath(path.string())) return {};
        return doc->StoreToBytes();
    }

    daventor_test::ProfileSandbox sandbox;
    CautiousPrompter prompts;
};

} // namespace

TEST_F(UnchangedOk, EveryRouterTypeMadeByNewIsKeptByAnUnchangedEdit)
{
    const std::vector<std::string> types = catalogue::ReadList("Routers", 250);
    ASSERT_GT(types.size(), 14u);
    int checked = 0;
    for (const std::string& type : types) {
        if (!IsValidFrameTypeCode(catalogue::ReadInt(type, "Type", -1))) continue;
        SCOPED_TRACE(type);
        auto doc = daventor_test::MakeTourDocument();
        bool allPages = false;
        CFrameDlg list(
            *doc,
            [&type](CFrameList& chooser) {
                chooser.m_selectedPartNumber = type;
                return true;
            },
            [&allPages](CFrameSheet& sheet) {
                FrameSheetDialog dialog(sheet, nullptr);
                return RunSheet(dialog, allPages);
            });
        list.OnInitDialog();
        list.OnNew();
        ASSERT_EQ(doc->Frames().size(), 1u) << prompts.Asked();
        ExpectKeptByUnchangedEdits(*doc, [&] {
            allPages = true;
            list.OnEdit();
        });
        ++checked;
    }
    EXPECT_GT(checked, 14);
}

TEST_F(UnchangedOk, EveryFrameKindInterfaceMadeByNewIsKeptByAnUnchangedEdit)
{
    const std::vector<std::string> kinds = catalogue::ReadList("Special Interfaces", 250);
    int checked = 0;
    for (size_t key = 0; key < kinds.size(); ++key) {
        const std::string part = catalogue::ReadText(kinds[key], "Part Number", kinds[key]);
        const InterfaceRow row = FindInterfaceRow(part);
        if (RecordKindOfRow(row) != InterfaceRecordKind::Frame || row == InterfaceRow::TallyRouter) continue;
        SCOPED_TRACE(part);
        auto doc = daventor_test::MakeTourDocument();
        bool allPages = false;
        InterfaceRunners runners;
        runners.sheet = [&allPages](CInterfaceSheet& sheet) {
            InterfaceSheetDialog dialog(sheet, nullptr);
            return RunSheet(dialog, allPages);
        };
        CInterfaceDlg list(*doc, runners);
        list.OnInitDialog();
        list.SelectAvailable(static_cast<int>(key));
        list.OnNew();
        ASSERT_EQ(doc->SpecialInterfaceList().size(), 1u) << prompts.Asked();
        ExpectKeptByUnchangedEdits(*doc, [&] {
            allPages = true;
            list.OnEdit();
        });
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

namespace {

// On the "Port Protocol Settings" page of a shown sheet: the ports at `ports` picked in "Port Index" in turn, then
// with baud >= 0 that baud picked for the port shown last.
void PickPorts(QWidget& sheet, const std::vector<int>& ports, int baud)
{
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == "Port Protocol Settings") tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    auto* index = sheet.findChild<QComboBox*>("portIndexCombo");
    ASSERT_NE(index, nullptr);
    for (const int port : ports)
        index->setCurrentIndex(port);
    if (baud >= 0) sheet.findChild<QComboBox*>("baudCombo")->setCurrentIndex(baud);
}

} // namespace

// The Hemlin ports of a Brintel show the Hemlin link protocol whatever their records hold; looking at them (in the
// sheet of New or of a later Edit) and OK store nothing, while a setting the user changes is stored.
TEST_F(UnchangedOk, LookingAtABrintelsPortsStoresNothing)
{
    struct Case
    {
        const char* what;
        std::vector<int> ports; // picked in "Port Index"
        int baud;               // Serial-1's baud picked after them; -1 none
    };
    const std::vector<Case> cases = {
        {"Hemlin1", {1}, -1},
        {"Hemlin2", {3}, -1},
        {"Hemlin-5", {7}, -1},
        {"every port", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, -1},
        {"the Hemlin ports, then Serial-1's baud", {1, 3, 7, 0}, 5},
    };
    const std::vector<std::string> kinds = catalogue::ReadList("Special Interfaces", 250);
    for (const char* part : {"Brintel", "BrintelA"}) {
        SCOPED_TRACE(part);
        int key = -1;
        for (size_t k = 0; k < kinds.size(); ++k)
            if (catalogue::ReadText(kinds[k], "Part Number", kinds[k]) == part) key = static_cast<int>(k);
        ASSERT_GE(key, 0);
        // A document with the interface made by New; `look` runs on the sheets of New and then of one Edit.
        auto made = [&](const Case* newLook, const Case* editLook) {
            auto doc = daventor_test::MakeTourDocument();
            const Case* look = newLook;
            InterfaceRunners runners;
            runners.sheet = [&look](CInterfaceSheet& sheet) {
                InterfaceSheetDialog dialog(sheet, nullptr);
                dialog.show();
                QApplication::processEvents();
                if (look) PickPorts(dialog, look->ports, look->baud);
                dialog.accept();
                return dialog.result() == QDialog::Accepted;
            };
            CInterfaceDlg list(*doc, runners);
            list.OnInitDialog();
            list.SelectAvailable(key);
            list.OnNew();
            EXPECT_EQ(doc->SpecialInterfaceList().size(), 1u);
            if (editLook) {
                look = editLook;
                list.Select(0);
                list.OnEdit();
            }
            return doc;
        };
        const std::vector<uint8_t> unlooked = made(nullptr, nullptr)->StoreToBytes();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<uint8_t> expected = unlooked;
            if (c.baud >= 0) {
                auto changed = made(nullptr, nullptr);
                auto* frame = dynamic_cast<CFrame*>(changed->SpecialInterfaceList().front().get());
                ASSERT_NE(frame, nullptr);
                ASSERT_NE(frame->m_portSettings[0][1], c.baud);
                frame->m_portSettings[0][1] = static_cast<uint8_t>(c.baud);
                expected = changed->StoreToBytes();
            }
            EXPECT_EQ(Difference(expected, made(&c, nullptr)->StoreToBytes()), "none") << "in the sheet of New";
            EXPECT_EQ(Difference(expected, made(nullptr, &c)->StoreToBytes()), "none") << "in an Edit";
        }
    }
    EXPECT_EQ(prompts.Asked(), "");
}

namespace {

std::vector<std::string> OptionLines(const CFrame& frame)
{
    return {frame.m_optionLines.lines.begin(), frame.m_optionLines.lines.begin() + frame.m_optionLines.count};
}

void SetOptionLines(CFrame& frame, const std::vector<std::string>& lines)
{
    frame.m_optionLines = FrameOptionLines{};
    for (const std::string& line : lines)
        frame.m_optionLines.lines[static_cast<size_t>(frame.m_optionLines.count++)] = line;
}

// A Kry frame as an earlier version left it when its configuration page was never shown: the settings are the
// defaults New gives (with their ranges and the frame monitor outputs entry), the option lines are the frame's
// own, without the tally mode or any address the page would write.
void AsEarlierKry(CFrame& frame, int mode, const std::vector<std::string>& lines)
{
    frame.m_kryMapMode = mode;
    frame.m_krySubFrameCount = families::GetKryModeFrameCount(mode);
    SetOptionLines(frame, lines);
    frame.m_audioExceptions.clear();
    families::CKryPageModel::FillFrameDefaults(frame);
}

// What a frame holds of its monitor card: the choice, the card type, half the monitor outputs, the real outputs.
std::array<int, 4> MonitorCard(const CFrame& frame)
{
    return {frame.m_monitoringCard, frame.m_monitoringOption, frame.m_monitorOutputCount, frame.m_monitorOutput};
}

// A frame record's monitor card values as a record that never had one holds them.
void WithoutMonitorCard(CFrame& frame)
{
    const CFrame record;
    frame.m_monitoringCard = record.m_monitoringCard;
    frame.m_monitoringOption = record.m_monitoringOption;
    frame.m_monitorOutputCount = record.m_monitorOutputCount;
    frame.m_monitorOutput = record.m_monitorOutput;
}

// The monitoring destinations the Kry Tosk writer names for the frame.
int KryMonitoringDestinations(const CFrame& frame)
{
    util::CToskObject node;
    families::WriteKryMonitoringDests(node, frame, families::KryFrameOutputSize(frame));
    int count = 0;
    for (const util::CToskObject* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        ++count;
    return count;
}

// The "ErCount" block a setup upload leaves in a frame's option lines for these entries.
std::vector<std::string> ErCountLines(const std::vector<CAddaConfig>& entries)
{
    std::vector<std::string> lines;
    int total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string text;
        total += entries[i].FormatLine(text, true);
        lines.push_back("ErData" + std::to_string(i + 1) + "=" + text);
    }
    lines.insert(lines.begin(), "ErCount=" + std::to_string(entries.size()) + "," + std::to_string(total));
    return lines;
}

CAddaConfig AudioEntry(int type, int value, const char* name = "Defaults")
{
    CAddaConfig e;
    e.m_type = type;
    e.m_value = value;
    e.m_name = name;
    if (CAddaConfig::IsGainType(type)) e.m_levelText = CAddaConfig::GainText(value);
    return e;
}

} // namespace

// Each frame is made by New, turned into what an earlier version saved, saved and opened again; then Edit, every
// page shown, OK, saved: the bytes are the same. With an edit, only what the user changed is written.
TEST_F(UnchangedOk, FramesSavedEarlierKeepTheirBytesAndTakeOnlyTheUsersChanges)
{
    struct Case
    {
        const char* what;
        const char* type;
        std::function<void(CFrame&)> earlier;
        std::function<void(QWidget&)> edit;                                   // what the user changes on the pages
        std::function<void(const CFrame& before, const CFrame& after)> check; // after the edit
    };
    auto editKry = [](QWidget& sheet) {
        if (auto* psu = sheet.findChild<QComboBox*>("psuBricksCombo")) psu->setCurrentIndex(2);
        if (auto* gateway = sheet.findChild<QLineEdit*>("gatewayEdit")) gateway->setText("10.1.1.1");
    };
    auto checkKry = [](const CFrame& before, const CFrame& after) {
        std::vector<std::string> lines = OptionLines(before);
        lines.push_back("GatewayAddress=10.1.1.1\n");
        EXPECT_EQ(OptionLines(after), lines) << "the changed address and nothing else";
        ASSERT_EQ(after.m_audioExceptions.size(), before.m_audioExceptions.size());
        for (size_t i = 0; i < after.m_audioExceptions.size(); ++i) {
            const CAddaConfig& e = after.m_audioExceptions[i];
            CAddaConfig expected = before.m_audioExceptions[i];
            if (expected.m_type == 2 && expected.m_name == "Defaults") expected.m_value = 2;
            EXPECT_EQ(e, expected) << "entry " << i;
        }
    };
    CFrame madeByNew; // the last Kry frame New made, before an earlier version's values replaced its own
    const std::vector<Case> cases = {
        {"Kry, mode 0, none of the page's lines", "KRY-SD-48", [](CFrame& f) { AsEarlierKry(f, 0, {}); }, editKry,
         checkKry},
        {"Kry, mode 5 (two frames), a Gorse line set off, a gateway of its own, another line", "KRY-SD-48",
         [](CFrame& f) {
             AsEarlierKry(f, 5, {"Custom=1", "GorseDevice=0\n", "GatewayAddress=10.0.0.1\n"});
             CAddaConfig exception;
             exception.m_type = 37;
             exception.m_value = 1;
             f.m_audioExceptions.push_back(exception);
         },
         [](QWidget& sheet) {
             if (auto* gorse = sheet.findChild<QCheckBox*>("gorseCheck")) gorse->setChecked(true);
         },
         [](const CFrame& before, const CFrame& after) {
             EXPECT_EQ(OptionLines(after),
                       (std::vector<std::string>{"Custom=1", "GorseDevice=1\n", "GatewayAddress=10.0.0.1\n"}));
             EXPECT_TRUE(after.m_audioExceptions == before.m_audioExceptions) << "the settings list is kept";
         }},
        {"Kry, no settings at all, no monitor card, card addresses of its own", "KRY-SD-48",
         [&madeByNew](CFrame& f) {
             madeByNew = f;
             AsEarlierKry(f, 0, {"Custom=1"});
             f.m_audioExceptions.clear();
             WithoutMonitorCard(f);
             f.m_nodeAddresses[0][0] = {10, 0, 0, 7};
         },
         [](QWidget& sheet) {
             if (auto* psu = sheet.findChild<QComboBox*>("psuBricksCombo")) psu->setCurrentIndex(2);
         },
         [&madeByNew](const CFrame& before, const CFrame& after) {
             EXPECT_EQ(OptionLines(after), OptionLines(before));
             // The settings it showed, with the one changed, so that it opens again on what the user saw.
             CFrame shown;
             families::CKryPageModel::FillFrameDefaults(shown);
             std::vector<CAddaConfig> expected = shown.m_audioExceptions;
             for (CAddaConfig& e : expected)
                 if (e.m_type == 2) e.m_value = 2;
             EXPECT_EQ(after.m_audioExceptions, expected);
             // The monitor card those settings name is the frame's, as on a frame New made with them: the Tosk
             // file names its monitoring destinations and the image counts its monitor outputs.
             EXPECT_EQ(MonitorCard(after), MonitorCard(madeByNew));
             EXPECT_EQ(KryMonitoringDestinations(after), KryMonitoringDestinations(madeByNew));
             EXPECT_GT(KryMonitoringDestinations(after), 0);
             EXPECT_EQ(after.m_nodeAddresses, before.m_nodeAddresses);
         }},
        // What the automatic division leaves in the splits past the count after the count went up and down again.
        {"Physical router: splits past the count as a count change left them", "PHY-AV-59",
         [](CFrame& f) {
             f.m_divisionCount = 1;
             for (size_t k = 1; k < f.m_divisions.size(); ++k) {
                 FrameDivision& d = f.m_divisions[k];
                 d.m_firstInput = d.m_lastInput = d.m_firstOutput = d.m_lastOutput = 0;
                 d.m_firstSource = d.m_lastSource = d.m_firstDestination = d.m_lastDestination = 1;
             }
         },
         [](QWidget& sheet) {
             if (auto* name = sheet.findChild<QLineEdit*>("nameEdit")) name->setText("Studio");
         },
         [](const CFrame& before, const CFrame& after) {
             EXPECT_EQ(after.m_name, "Studio");
             EXPECT_EQ(after.m_divisionCount, 1);
             EXPECT_EQ(after.m_divisions, before.m_divisions);
         }},
        {"Velto frame controller: a storage as first saved, references of its own", "VELFC-XV-58",
         [](CFrame& f) {
             f.m_veltoStorage = CVelFcConfigStorage{};
             f.m_veltoStorage.m_defaultRef = 1;
             f.m_veltoStorage.m_references[1] = VelFcReference{2, 100};
             f.m_veltoStorage.m_tpExceptions.clear();
         },
         [](QWidget& sheet) {
             if (auto* mute = sheet.findChild<QCheckBox*>("autoMuteCheck")) mute->setChecked(false);
         },
         [](const CFrame& before, const CFrame& after) {
             const CVelFcConfigStorage& was = before.m_veltoStorage;
             const CVelFcConfigStorage& is = after.m_veltoStorage;
             ASSERT_EQ(is.m_audioExceptions.size(), 13u) << "no defaults added beside the changed one";
             for (size_t i = 0; i < is.m_audioExceptions.size(); ++i)
                 EXPECT_EQ(is.m_audioExceptions[i].m_value, i == 6 ? 0 : was.m_audioExceptions[i].m_value) << i;
             EXPECT_EQ(is.m_tpExceptions, was.m_tpExceptions);
             EXPECT_EQ(is.m_defaultRef, 1);
             EXPECT_EQ(is.m_references, was.m_references);
         }},
        {"Velto: a short audio list of its own with an exception, no option lines", "VEL-XV-47",
         [](CFrame& f) {
             f.m_audioExceptions.resize(13);
             f.m_audioExceptions[0].m_value = 2;
             CAddaConfig exception = AudioEntry(7, 512, "");
             exception.m_inputRanges = {CRange{1, 4, {}}};
             f.m_audioExceptions.push_back(exception);
             SetOptionLines(f, {});
         },
         [](QWidget& sheet) {
             if (auto* mute = sheet.findChild<QCheckBox*>("autoMuteCheck")) mute->setChecked(false);
         },
         [](const CFrame& before, const CFrame& after) {
             EXPECT_EQ(OptionLines(after), OptionLines(before)) << "no default standard line added";
             ASSERT_EQ(after.m_audioExceptions.size(), before.m_audioExceptions.size()) << "no defaults filled in";
             for (size_t i = 0; i < after.m_audioExceptions.size(); ++i) {
                 CAddaConfig expected = before.m_audioExceptions[i];
                 if (i == 6) expected.m_value = 0;
                 EXPECT_EQ(after.m_audioExceptions[i], expected) << "entry " << i;
             }
         }},
        {"Velto: ErCount lines of an uploaded setup among other lines, an empty list", "VEL-XV-47",
         [](CFrame& f) {
             f.m_audioExceptions.clear();
             std::vector<std::string> lines{"Custom=1"};
             for (const std::string& line : ErCountLines({AudioEntry(0, 1), AudioEntry(6, 0), AudioEntry(9, 3)}))
                 lines.push_back(line);
             lines.emplace_back("Other=2");
             lines.emplace_back("DefaultStandard=5");
             SetOptionLines(f, lines);
         },
         [](QWidget& sheet) {
             if (auto* mute = sheet.findChild<QCheckBox*>("autoMuteCheck")) mute->setChecked(true);
         },
         [](const CFrame&, const CFrame& after) {
             // The lines the page showed become the frame's list, as the router is told it, with the change.
             EXPECT_EQ(OptionLines(after), (std::vector<std::string>{"Custom=1", "Other=2", "DefaultStandard=5"}));
             EXPECT_EQ(after.m_audioExceptions,
                       (std::vector<CAddaConfig>{AudioEntry(0, 1), AudioEntry(6, 1), AudioEntry(9, 3)}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = sandbox.Dir().File("earlier.klw");
        ASSERT_FALSE(SaveNewFrame(path, c.type, [&c](CDaventorDoc&, CFrame& f) { c.earlier(f); }).empty());
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(edit ? "edited" : "unchanged");
            CDaventorDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.string()));
            ASSERT_EQ(doc.Frames().size(), 1u);
            const CFrame before = *doc.Frames().front();
            const std::vector<uint8_t> saved = doc.StoreToBytes();
            CFrameDlg list(
                doc, [](CFrameList&) { return false; },
                [&](CFrameSheet& sheet) {
                    FrameSheetDialog dialog(sheet, nullptr);
                    return RunSheet(dialog, true, edit ? c.edit : std::function<void(QWidget&)>{});
                });
            list.OnInitDialog();
            list.Select(0);
            list.OnEdit();
            if (edit) {
                c.check(before, *doc.Frames().front());
            } else {
                EXPECT_EQ(Difference(saved, doc.StoreToBytes()), "none") << prompts.Asked();
            }
        }
    }
}

namespace {

// What the frame list's Edit leaves of the document saved at `path` when the user opens the page with caption `page`
// and does what `act` does (given the page's tab; false when it closed the sheet itself), then presses OK.
std::vector<uint8_t> EditOnPage(const std::filesystem::path& path, const char* page,
                                const std::function<bool(FrameSheetDialog&, int)>& act)
{
    CDaventorDoc doc;
    if (!doc.OnOpenDocument(path.string())) return {};
    CFrameDlg list(
        doc, [](CFrameList&) { return false; },
        [&](CFrameSheet& frameSheet) {
            FrameSheetDialog sheet(frameSheet, nullptr);
            sheet.show();
            QApplication::processEvents();
            int at = -1;
            for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
                if (sheet.Tabs()->tabText(tab) == page) at = tab;
            if (at < 0) return false;
            sheet.Tabs()->setCurrentIndex(at);
            QApplication::processEvents();
            if (!act(sheet, at)) return false;
            sheet.accept();
            return sheet.result() == QDialog::Accepted;
        });
    list.OnInitDialog();
    list.Select(0);
    list.OnEdit();
    return doc.StoreToBytes();
}

// Looks at another page than the one at tab `at`, then at that one again.
void LeaveAndComeBack(FrameSheetDialog& sheet, int at)
{
    sheet.Tabs()->setCurrentIndex(at == 0 ? 1 : 0);
    QApplication::processEvents();
    sheet.Tabs()->setCurrentIndex(at);
    QApplication::processEvents();
}

// What the frame list's Edit leaves of the document saved at `path` when the user, on the page with caption `page`,
// sets each of `values` in turn (`set` makes value 0 what the page opened on), looking at another page between
// two of them, and then presses OK.
std::vector<uint8_t> EditAndSave(const std::filesystem::path& path, const char* page,
                                 const std::function<void(QWidget&, int)>& set, const std::vector<int>& values)
{
    return EditOnPage(path, page, [&](FrameSheetDialog& sheet, int at) {
        for (size_t step = 0; step < values.size(); ++step) {
            if (step > 0) LeaveAndComeBack(sheet, at);
            set(sheet, values[step]);
        }
        return true;
    });
}

// The document saved at `path` with its frame changed by `change`, as the expected result of an edit.
std::vector<uint8_t> SavedWith(const std::filesystem::path& path, const std::function<void(CFrame&)>& change)
{
    CDaventorDoc doc;
    if (!doc.OnOpenDocument(path.string()) || doc.Frames().empty()) return {};
    change(*doc.Frames().front());
    return doc.StoreToBytes();
}

std::function<void(QWidget&, int)> PickItem(const char* combo, std::vector<int> items)
{
    return [combo, items](QWidget& sheet, int value) {
        auto* box = sheet.findChild<QComboBox*>(combo);
        ASSERT_NE(box, nullptr) << combo;
        const int item = items[static_cast<size_t>(value)];
        ASSERT_LT(item, box->count()) << combo;
        box->setCurrentIndex(item);
    };
}

CAddaConfig* DefaultsEntry(std::vector<CAddaConfig>& list, int type)
{
    for (CAddaConfig& e : list)
        if (e.m_name == "Defaults" && e.m_type == type) return &e;
    return nullptr;
}

} // namespace

// Every page that writes only what the user changed stores what it shows at OK, whatever way the user took there:
// the page looked at and left as it was, or a value changed, another page looked at and the value put back, leaves
// the saved document as it was; a value changed, another page looked at and a third value chosen stores what
// choosing the third value at once stores; and a value chosen stores that value and nothing else.
TEST_F(UnchangedOk, APageStoresWhatItShowsAtOkWhateverTheWayThere)
{
    struct Case
    {
        const char* what;
        const char* type;
        std::function<void(CDaventorDoc&, CFrame&)> earlier;
        const char* page;
        std::function<void(QWidget&, int)> set;   // value 0 is what the page opens on
        std::function<void(CFrame&, int)> stored; // the saved frame with only value 1 or 2 taken
    };
    const std::vector<std::string> gateways{"192.168.0.255", "10.9.9.9", "10.8.8.8"};
    const std::vector<std::string> ports{"Desk A", "Desk B", "Desk C"};
    // The document's router control ports, and the frame bound or not to the port it names.
    auto holdingPort = [&ports](int bind, std::string name) {
        return [&ports, bind, name](CDaventorDoc& doc, CFrame& f) {
            doc.m_controllerSettings.present = 1;
            for (size_t i = 0; i < ports.size(); ++i) {
                auto port = std::make_unique<CScPort>();
                port->SetLine(ports[i] + ",HEMLIN," + std::to_string(i + 2));
                doc.ScPorts().push_back(std::move(port));
            }
            f.m_bindToPort = bind;
            f.m_boundPort = name;
        };
    };
    auto earlierKry = [](CDaventorDoc&, CFrame& f) { AsEarlierKry(f, 0, {"Custom=1"}); };
    CFrame newKry; // a Kry frame as New made it, before an earlier version's values replaced its own
    const std::vector<Case> cases = {
        {"Kry, redundant crosspoints", "KRY-SD-48", earlierKry, "KRY Router Configuration",
         PickItem("redundantXptsCombo", {1, 2, 0}),
         [](CFrame& f, int v) {
             DefaultsEntry(f.m_audioExceptions, 1)->m_value = std::vector<int>{1, 2, 0}[v];
         }},
        {"Kry, gateway address", "KRY-SD-48", earlierKry, "KRY Router Configuration",
         [&gateways](QWidget& sheet, int v) {
             sheet.findChild<QLineEdit*>("gatewayEdit")->setText(QString::fromStdString(gateways[v]));
         },
         [&gateways](CFrame& f, int v) {
             SetOptionLines(f, {"Custom=1", "GatewayAddress=" + gateways[v] + "\n"});
         }},
        {"Kry, monitor card type", "KRY-SD-48", earlierKry, "KRY Router Configuration",
         PickItem("monitorTypeCombo", {0, 1, 2}), nullptr},
        // The list it showed (a new frame's defaults) is taken whole, so that the frame opens again on it.
        {"Kry without settings or a monitor card, PSU bricks", "KRY-SD-48",
         [&newKry](CDaventorDoc&, CFrame& f) {
             newKry = f;
             AsEarlierKry(f, 0, {"Custom=1"});
             f.m_audioExceptions.clear();
             WithoutMonitorCard(f);
         },
         "KRY Router Configuration", PickItem("psuBricksCombo", {3, 1, 2}),
         [&newKry](CFrame& f, int v) {
             CFrame shown;
             families::CKryPageModel::FillFrameDefaults(shown);
             f.m_audioExceptions = shown.m_audioExceptions;
             DefaultsEntry(f.m_audioExceptions, 2)->m_value = std::vector<int>{3, 1, 2}[v];
             f.m_monitoringCard = newKry.m_monitoringCard;
             f.m_monitoringOption = newKry.m_monitoringOption;
             f.m_monitorOutputCount = newKry.m_monitorOutputCount;
             f.m_monitorOutput = newKry.m_monitorOutput;
         }},
        {"Velto, soft switch rate",
         "VEL-XV-47",
         {},
         "Audio Configuration",
         PickItem("softSwitchCombo", {10, 5, 7}),
         [](CFrame& f, int v) {
             DefaultsEntry(f.m_audioExceptions, 9)->m_value = std::vector<int>{10, 5, 7}[v];
         }},
        {"Velto with the ErCount lines of an uploaded setup, soft switch rate", "VEL-XV-47",
         [](CDaventorDoc&, CFrame& f) {
             f.m_audioExceptions.clear();
             std::vector<std::string> lines{"Custom=1"};
             for (const std::string& line : ErCountLines({AudioEntry(0, 1), AudioEntry(9, 3)}))
                 lines.push_back(line);
             lines.emplace_back("DefaultStandard=5");
             SetOptionLines(f, lines);
         },
         "Audio Configuration", PickItem("softSwitchCombo", {3, 5, 7}),
         [](CFrame& f, int v) {
             SetOptionLines(f, {"Custom=1", "DefaultStandard=5"});
             f.m_audioExceptions = {AudioEntry(0, 1), AudioEntry(9, std::vector<int>{3, 5, 7}[v])};
         }},
        {"Velto frame controller, soft switch rate",
         "VELFC-XV-58",
         {},
         "Audio Configuration",
         PickItem("softSwitchCombo", {10, 5, 7}),
         [](CFrame& f, int v) {
             DefaultsEntry(f.m_veltoStorage.m_audioExceptions, 9)->m_value = std::vector<int>{10, 5, 7}[v];
         }},
        {"Velto frame controller, input slot 1 card", "VELFC-XV-58",
         [](CDaventorDoc&, CFrame& f) {
             f.m_veltoStorage.m_inputSlots[0].m_cardType = 1;
             f.m_veltoStorage.m_inputSlots[0].m_count = 16;
         },
         "Frame Setup", PickItem("inputSlot1Box", {1, 2, 4}),
         [](CFrame& f, int v) {
             f.m_veltoStorage.m_inputSlots[0].m_cardType = std::vector<int>{1, 3, 5}[v];
             f.m_veltoStorage.m_inputSlots[0].m_count = std::vector<int>{16, 64, 64}[v];
         }},
        // An unbound frame's port name is kept unless the user picks another port.
        {"Properties, the port of an unbound frame", "AVR-AV-02", holdingPort(0, "Old Desk"), "Properties",
         [](QWidget& sheet, int v) {
             auto* bind = sheet.findChild<QCheckBox*>("bindToPortCheck");
             bind->setChecked(true);
             sheet.findChild<QComboBox*>("boundPortCombo")->setCurrentIndex(v);
             bind->setChecked(false);
         },
         [&ports](CFrame& f, int v) { f.m_boundPort = ports[static_cast<size_t>(v)]; }},
        // A bound frame's port name that no port has is shown last, as such, and kept until the user picks a port.
        {"Properties, a bound frame's port that is not among the ports", "AVR-AV-02", holdingPort(1, "Desk"),
         "Properties", PickItem("boundPortCombo", {3, 1, 2}),
         [&ports](CFrame& f, int v) { f.m_boundPort = ports[static_cast<size_t>(v)]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = sandbox.Dir().File("earlier.klw");
        const std::vector<uint8_t> saved = SaveNewFrame(path, c.type, c.earlier);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(Difference(saved, EditAndSave(path, c.page, c.set, {})), "none") << "unchanged";
        EXPECT_EQ(Difference(saved, EditAndSave(path, c.page, c.set, {1, 0})), "none") << "put back";
        const std::vector<uint8_t> third = EditAndSave(path, c.page, c.set, {2});
        EXPECT_NE(Difference(saved, third), "none") << "the third value is stored";
        EXPECT_EQ(Difference(third, EditAndSave(path, c.page, c.set, {1, 2})), "none") << "changed twice";
        if (c.stored) {
            EXPECT_EQ(
                Difference(SavedWith(path, [&c](CFrame& f) { c.stored(f, 1); }), EditAndSave(path, c.page, c.set, {1})),
                "none")
                << "changed once";
            EXPECT_EQ(Difference(SavedWith(path, [&c](CFrame& f) { c.stored(f, 2); }), third), "none")
                << "the third value at once";
        }
    }
    EXPECT_EQ(prompts.Asked(), "");
}

namespace {

// The frame with `choice` set as its local panel as the Properties page sets it up; with ownKey its first key then
// takes a legend the panel's defaults do not give.
void HoldLocalPanel(CDaventorDoc& doc, CFrame& frame, int choice, bool ownKey)
{
    CFrameProperty page(&doc);
    page.SetFrame(&frame);
    page.Open();
    page.OnLocalPanel(choice);
    page.Commit();
    if (ownKey) frame.m_localPanel.keyLegend.at(0) = "OWN";
}

// Runs `act` on the next modal dialog once its event loop is running.
void OnNextModal(std::function<void(QDialog&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// What the frame list's Edit leaves of the document saved at `path` when the user, on the Properties page, takes
// `steps`: a local panel radio clicked by name, "configure" (the shown key of the panel's key page given a legend,
// OK), "leave" (another page looked at) or "cancel" (the sheet closed with Cancel); then OK.
std::vector<uint8_t> PickLocalPanels(const std::filesystem::path& path, const std::vector<std::string>& steps)
{
    return EditOnPage(path, "Properties", [&](FrameSheetDialog& sheet, int at) {
        for (const std::string& step : steps) {
            if (step == "leave") {
                LeaveAndComeBack(sheet, at);
                continue;
            }
            if (step == "cancel") {
                sheet.reject();
                return false;
            }
            const bool configure = step == "configure";
            auto* button = sheet.findChild<QAbstractButton*>(configure ? "configureButton" : step.c_str());
            if (!button || !button->isEnabled()) {
                ADD_FAILURE() << step << " is not there to click";
                return false;
            }
            if (configure)
                OnNextModal([](QDialog& keys) {
                    auto* legend = keys.findChild<QPlainTextEdit*>("legendEdit");
                    ASSERT_NE(legend, nullptr);
                    legend->setPlainText("CONF");
                    keys.findChild<QAbstractButton*>("okButton")->click();
                });
            button->click();
            QApplication::processEvents();
        }
        return true;
    });
}

} // namespace

// The local panel a frame stores at OK is the one chosen then, whatever panels were tried on the way: the panel
// the frame held, chosen again, comes back with its keys (also after another was configured), and one chosen anew
// holds its model's new keys, as when chosen at once.
TEST_F(UnchangedOk, TheLocalPanelStoredIsTheOneChosenAtOkWhateverWasTriedBefore)
{
    struct Case
    {
        const char* what;
        const char* type;
        int held; // with keys of its own, unless none
        std::vector<std::string> steps;
        std::function<void(CDaventorDoc&, CFrame&)> stored; // the saved frame as the steps leave it; none: unchanged
    };
    auto storedAs = [](int choice) {
        return [choice](CDaventorDoc& doc, CFrame& f) { HoldLocalPanel(doc, f, choice, false); };
    };
    const int ivrel = CFrameProperty::kIvrel;
    const int brenik = CFrameProperty::kBrenik;
    const int brenikA = CFrameProperty::kBrenikA;
    const int none = CFrameProperty::kNoPanel;
    const std::vector<Case> cases = {
        {"Ivrel, None, Ivrel again", "AAP-AA-53", ivrel, {"noPanelRadio", "leave", "ivrelRadio"}, nullptr},
        {"Ivrel, None", "AAP-AA-53", ivrel, {"noPanelRadio"}, storedAs(none)},
        {"none, Ivrel configured, None again", "AAP-AA-53", none, {"ivrelRadio", "configure", "noPanelRadio"}, nullptr},
        {"none, Ivrel configured, Cancel", "AAP-AA-53", none, {"ivrelRadio", "configure", "cancel"}, nullptr},
        {"none, Ivrel", "AAP-AA-53", none, {"ivrelRadio"}, storedAs(ivrel)},
        {"none, Ivrel, None, Ivrel", "AAP-AA-53", none, {"ivrelRadio", "noPanelRadio", "ivrelRadio"}, storedAs(ivrel)},
        {"BrenikA, Brenik, BrenikA again", "AAR-AA-04", brenikA, {"brenikRadio", "brenikARadio"}, nullptr},
        {"BrenikA clicked again", "AAR-AA-04", brenikA, {"brenikARadio"}, nullptr},
        {"Brenik, BrenikA configured, Brenik again",
         "AAR-AA-04",
         brenik,
         {"brenikARadio", "configure", "brenikRadio"},
         nullptr},
        {"Brenik, BrenikA configured, None",
         "AAR-AA-04",
         brenik,
         {"brenikARadio", "configure", "noPanelRadio"},
         storedAs(none)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = sandbox.Dir().File("earlier.klw");
        const std::vector<uint8_t> saved = SaveNewFrame(path, c.type, [&c](CDaventorDoc& doc, CFrame& f) {
            if (c.held != CFrameProperty::kNoPanel) HoldLocalPanel(doc, f, c.held, true);
        });
        ASSERT_FALSE(saved.empty());
        const std::vector<uint8_t> edited = PickLocalPanels(path, c.steps);
        if (!c.stored) {
            EXPECT_EQ(Difference(saved, edited), "none");
            continue;
        }
        CDaventorDoc expected;
        ASSERT_TRUE(expected.OnOpenDocument(path.string()));
        c.stored(expected, *expected.Frames().front());
        EXPECT_EQ(Difference(expected.StoreToBytes(), edited), "none");
        EXPECT_NE(Difference(saved, edited), "none");
    }
    EXPECT_EQ(prompts.Asked(), "");
}
