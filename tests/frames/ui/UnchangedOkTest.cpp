// A frame made by New and then edited without a change is what New stored: every router type of the shipped
// catalogue and every special interface kept as a frame record, made by its list's New, saved, opened again with
// Edit, every page shown, closed with OK and saved: the document's bytes are the same, and a second OK changes
// nothing either.
#include "frames/DeviceCatalogue.h"
#include "frames/FrameDlg.h"
#include "frames/FrameSheet.h"
#include "frames/InterfaceList.h"
#include "frames/ui/FrameWindows.h"
#include "frames/ui/InterfaceWindows.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace frames;
using namespace fw;
using namespace model;

namespace {

// Answers every question with its most cautious button and keeps the texts.
class CautiousPrompter final : public fw::Prompter
{
public:
    CautiousPrompter() : m_previous(fw::SetPrompter(this)) {}
    ~CautiousPrompter() override { fw::SetPrompter(m_previous); }
    CautiousPrompter(const CautiousPrompter&) = delete;
    CautiousPrompter& operator=(const CautiousPrompter&) = delete;

    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon) override
    {
        asked += text + "\n";
        return fw::CautiousAnswer(buttons);
    }
    std::string asked;

private:
    fw::Prompter* m_previous;
};

// Shows the sheet; with allPages the user looks at every page in turn. Then OK.
bool RunSheet(fw::LazySheet& sheet, bool allPages)
{
    sheet.show();
    QApplication::processEvents();
    if (allPages)
        for (int page = 0; page < sheet.Tabs()->count(); ++page) {
            sheet.Tabs()->setCurrentIndex(page);
            QApplication::processEvents();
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

    // A document as a user builds it: eight levels, sixteen sources and destinations.
    static std::unique_ptr<CDaventorDoc> MakeDocument()
    {
        auto doc = std::make_unique<CDaventorDoc>();
        doc->OnNewDocument();
        for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
            CLevel* level = doc->GetLevel(l);
            level->m_enabled = 1;
            level->m_name = "LEVEL" + std::to_string(l + 1);
        }
        for (int i = 0; i < 16; ++i) {
            CSource* source = doc->AddSource();
            source->m_name = "SRC" + std::to_string(i + 1);
            source->m_levelEnable.fill(1);
            CDestination* destination = doc->AddDestination();
            destination->m_name = "DST" + std::to_string(i + 1);
            destination->m_levelEnable.fill(1);
        }
        return doc;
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
        auto doc = MakeDocument();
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
        ASSERT_EQ(doc->Frames().size(), 1u) << prompts.asked;
        EXPECT_EQ(prompts.asked, ""); // the pages New filled in without showing them had nothing to ask
        const std::vector<uint8_t> made = doc->StoreToBytes();
        allPages = true;
        list.OnEdit();
        const std::vector<uint8_t> edited = doc->StoreToBytes();
        EXPECT_EQ(Difference(made, edited), "none") << prompts.asked;
        list.OnEdit();
        EXPECT_EQ(Difference(edited, doc->StoreToBytes()), "none") << "second OK; " << prompts.asked;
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
        auto doc = MakeDocument();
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
        ASSERT_EQ(doc->SpecialInterfaceList().size(), 1u) << prompts.asked;
        EXPECT_EQ(prompts.asked, "");
        const std::vector<uint8_t> made = doc->StoreToBytes();
        allPages = true;
        list.OnEdit();
        const std::vector<uint8_t> edited = doc->StoreToBytes();
        EXPECT_EQ(Difference(made, edited), "none") << prompts.asked;
        list.OnEdit();
        EXPECT_EQ(Difference(edited, doc->StoreToBytes()), "none") << "second OK; " << prompts.asked;
        ++checked;
    }
    EXPECT_GE(checked, 4);
}
