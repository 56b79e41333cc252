// Every page of every sheet the shipped device catalogue leads to, shown as a user would reach it: the sheet is
// open and the user switches to the page. The sheet's frame stays on a 1366x768 screen and OK and Cancel stay in
// view, whichever page is shown. (ctest gives this program a 1366x768 offscreen screen.)
#include "frames/DeviceCatalogue.h"
#include "frames/FrameSheet.h"
#include "frames/InterfaceList.h"
#include "frames/ui/FrameWindows.h"
#include "frames/ui/InterfaceWindows.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RoutingRecords.h"
#include "panels/PanelSheet.h"
#include "panels/ui/PanelWindows.h"
#include "support/ProfileSandbox.h"
#include "support/SheetTestKit.h"
#include "support/ui/ShownPart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace frames;
using namespace fw;
using namespace model;
using namespace panels;

namespace {

using daventor_test::CautiousPrompter;

// The room a window manager takes for a window's title bar and borders, at most.
const QSize kFrameAllowance(16, 48);

// Shows the sheet, switches to each of its pages in turn and reports where the sheet left the screen, hid its
// closing buttons or cut a page or a tab.
void WalkPages(fw::LazySheet& sheet, const std::string& what, CautiousPrompter& prompts)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    sheet.show();
    QApplication::processEvents();
    for (int page = 0; page < sheet.Tabs()->count(); ++page) {
        const std::string where = what + " \"" + sheet.Tabs()->tabText(page).toStdString() + "\"";
        sheet.Tabs()->setCurrentIndex(page);
        QApplication::processEvents();
        ASSERT_EQ(sheet.Tabs()->currentIndex(), page) << where << " could not be reached: " << prompts.Take();
        const QRect frame = sheet.frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << where << ": the sheet is " << frame.width() << "x" << frame.height()
                                            << " at " << frame.x() << "," << frame.y();
        // The page has the room it asks for, unless the screen has none left; every tab of the row is whole.
        const QWidget* shown = sheet.Tabs()->currentWidget();
        const QSize hint = shown->sizeHint();
        EXPECT_TRUE(shown->width() >= hint.width() || frame.width() >= screen.width() - kFrameAllowance.width())
            << where << ": the page is " << shown->width() << " wide of the " << hint.width()
            << " it asks for, the sheet " << frame.width() << " wide";
        EXPECT_TRUE(shown->height() >= hint.height() || frame.height() >= screen.height() - kFrameAllowance.height())
            << where << ": the page is " << shown->height() << " high of the " << hint.height()
            << " it asks for, the sheet " << frame.height() << " high";
        const QTabBar* tabs = sheet.Tabs()->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab)
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab)))
                << where << ": tab \"" << tabs->tabText(tab).toStdString() << "\" is cut";
        for (const char* name : {"okButton", "cancelButton"}) {
            auto* button = sheet.findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << where << " " << name;
            EXPECT_TRUE(button->isVisibleTo(&sheet) &&
                        daventor_test::ShownPart(button, &sheet).size() == button->size())
                << where << ": " << name << " is out of view";
        }
    }
    sheet.reject();
}

class SheetPagesFit : public ::testing::Test
{
protected:
    SheetPagesFit()
    {
        fw::Profile profile(sandbox.ProfilePath());
        catalogue::Seed(profile);
    }

    daventor_test::ProfileSandbox sandbox;
    CautiousPrompter prompts;
};

} // namespace

TEST_F(SheetPagesFit, EveryFrameTypesSheetKeepsItsButtonsOnTheScreen)
{
    const std::vector<std::string> types = catalogue::ReadList("Routers", 250);
    ASSERT_GT(types.size(), 30u);
    int sheets = 0;
    for (const std::string& type : types) {
        const int typeCode = catalogue::ReadInt(type, "Type", -1);
        if (!IsValidFrameTypeCode(typeCode)) continue;
        // A new frame of the type, then the frame its New sheet made, edited.
        auto doc = daventor_test::MakeTourDocument();
        CFrame* frame = doc->AddFrame();
        frame->m_partNumber = type;
        frame->m_typeCode = typeCode;
        frame->m_linkAddress = 1;
        {
            CFrameSheet sheet(doc.get(), "New Frame");
            sheet.Build(frame, true);
            FrameSheetDialog dialog(sheet, nullptr);
            WalkPages(dialog, type + " new", prompts);
            sheet.CommitPages();
        }
        // As the frame list's Edit: the frame's own addresses are free while its sheet runs.
        doc->ReleaseDeviceAddress(frame->m_linkAddress);
        doc->ReleaseDeviceAddress(frame->m_secondLinkAddress);
        CFrameSheet sheet(doc.get(), "Edit Frame");
        sheet.Build(frame, false);
        FrameSheetDialog dialog(sheet, nullptr);
        WalkPages(dialog, type + " edit", prompts);
        sheets += 2;
    }
    EXPECT_GT(sheets, 60);
}

TEST_F(SheetPagesFit, EveryPanelModelsSheetKeepsItsButtonsOnTheScreen)
{
    const std::vector<std::string> models = catalogue::ReadList("Panels", 250);
    ASSERT_GT(models.size(), 30u);
    int sheets = 0;
    for (const std::string& section : models) {
        auto doc = daventor_test::MakeTourDocument();
        CPanel* panel = doc->AddPanel();
        panel->model = catalogue::ReadText(section, "Part Number", section);
        panel->typeCode = catalogue::ReadInt(section, "Type", 0);
        panel->name = "PANEL";
        panel->address = 0x20;
        CPanelSheet sheet(doc.get(), SheetCaption(*panel), panel->address, true);
        if (!sheet.Build(*panel, true)) continue;
        PanelSheetDialog dialog(sheet, nullptr);
        WalkPages(dialog, panel->model, prompts);
        ++sheets;
    }
    EXPECT_GT(sheets, 30);
}

TEST_F(SheetPagesFit, EveryInterfaceKindsSheetKeepsItsButtonsOnTheScreen)
{
    const std::vector<std::string> kinds = catalogue::ReadList("Special Interfaces", 250);
    ASSERT_GT(kinds.size(), 10u);
    int sheets = 0;
    for (const std::string& section : kinds) {
        const std::string part = catalogue::ReadText(section, "Part Number", section);
        const InterfaceRow row = FindInterfaceRow(part);
        for (const bool isNew : {true, false}) {
            auto doc = daventor_test::MakeTourDocument();
            std::unique_ptr<fw::Serializable> record;
            switch (RecordKindOfRow(row)) {
            case InterfaceRecordKind::Panel: {
                auto panel = std::make_unique<CPanel>();
                panel->model = part;
                panel->typeCode = catalogue::ReadInt(section, "Type", 0);
                panel->address = doc->FindFreeDeviceAddress(16);
                record = std::move(panel);
                break;
            }
            case InterfaceRecordKind::ParallelPort: {
                auto port = std::make_unique<CParallelPort>();
                port->m_model = part;
                port->m_linkAddress = doc->FindFreeDeviceAddress(16);
                record = std::move(port);
                break;
            }
            case InterfaceRecordKind::Frame: {
                auto frame = std::make_unique<CFrame>();
                frame->m_partNumber = part;
                frame->m_typeCode = catalogue::ReadInt(section, "Frame Use", 0);
                frame->m_linkAddress = doc->FindFreeDeviceAddress(0);
                record = std::move(frame);
                break;
            }
            case InterfaceRecordKind::None:
                break;
            }
            if (!record) continue;
            fw::Serializable* held = record.get();
            doc->AddSpecialInterface(std::move(record));
            CInterfaceSheet sheet(doc.get(), part);
            if (!sheet.Build(row, held, isNew)) continue; // a kind with a window of its own
            InterfaceSheetDialog dialog(sheet, nullptr);
            WalkPages(dialog, part + (isNew ? " new" : " edit"), prompts);
            ++sheets;
        }
    }
    EXPECT_GT(sheets, 15);
}
