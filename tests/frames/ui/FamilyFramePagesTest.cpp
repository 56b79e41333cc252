// The pages of the Velto frame controller (type 58) and the Omb router (type 60) open from the frame sheet; their
// work reaches the frame on OK only, and the Omb timing-plane grids run over the page's copy. The Kry route settings
// page offers the router modes of the shipped catalogue.
#include "frames/DeviceCatalogue.h"
#include "frames/FrameSheet.h"
#include "frames/KryDownload.h"
#include "frames/ui/FramePageWindows.h"
#include "frames/ui/FrameWindows.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root ? root->findChild<T*>(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void OnNextModal(std::function<void(QDialog&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

struct FamilyPages : ::testing::Test
{
    CFrame* AddFrame(int type, const std::string& part = "FAMILY")
    {
        if (part == "FAMILY")
            sandbox.WriteProfile("[FAMILY]\nType=" + std::to_string(type) + "\nName=Family\nInputs=32\nOutputs=32\n");
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 2;
        }
        doc.SetAdvancedFrameWord(1);
        CFrame* frame = doc.AddFrame();
        frame->m_partNumber = part;
        frame->m_typeCode = type;
        frame->m_name = "Family";
        return frame;
    }
    // Shows every tab once, as a user leafing through the sheet would.
    static void ShowTab(PageSheetDialog& dialog, const QString& caption)
    {
        for (int i = 0; i < dialog.Tabs()->count(); ++i)
            if (dialog.Tabs()->tabText(i) == caption) {
                dialog.Tabs()->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << caption.toStdString();
    }
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
};

TEST_F(FamilyPages, VeltoControllerPagesOpenAndStoreOnOk)
{
    CFrame* frame = AddFrame(58);
    for (const bool ok : {false, true}) {
        CFrameSheet sheet(&doc, "Frame");
        sheet.Build(frame, true);
        FrameSheetDialog dialog(sheet, nullptr);
        ShowTab(dialog, "Router Configuration");
        QWidget* reference = Find<QWidget>(&dialog, "velFcReferencePage");
        auto* offset = Find<QComboBox>(reference, "switchPointOffsetCombo");
        offset->setCurrentIndex(16);
        EXPECT_TRUE(Find<QLineEdit>(reference, "manualOffsetEdit")->isEnabled());
        ShowTab(dialog, "Audio Configuration");
        QWidget* audio = Find<QWidget>(&dialog, "velFcAudioPage");
        EXPECT_EQ(Find<QComboBox>(audio, "exceptionTypeCombo")->count(), 15);
        EXPECT_TRUE(Find<QPushButton>(audio, "swapReferenceButton")->isHidden());
        Find<QPushButton>(&dialog, ok ? "okButton" : "cancelButton")->click();
        if (ok) sheet.CommitPages();
        EXPECT_EQ(frame->m_veltoStorage.m_timingPlanes[0].m_switchPointOffset == 16, ok);
    }
}

TEST_F(FamilyPages, OmbPagesOpenTheGridsOverTheirCopy)
{
    CFrame* frame = AddFrame(60);
    CFrameSheet sheet(&doc, "Frame");
    sheet.Build(frame, false);
    // The two pages alone (the sheet's other pages have their own tests).
    PageSheetDialog dialog({&sheet.m_ombGeneral, &sheet.m_ombSlots}, "Frame", "ombSheet", &CreateFramePageWindow,
                           nullptr);
    ShowTab(dialog, "OMB General");
    QWidget* general = Find<QWidget>(&dialog, "ombGeneralPage");
    OnNextModal([](QDialog& grid) {
        grid.findChild<QLineEdit*>("startEdit")->setText("1");
        grid.findChild<QLineEdit*>("endEdit")->setText("32");
        grid.findChild<QComboBox*>("planeBox")->setCurrentIndex(2);
        grid.findChild<QPushButton*>("setButton")->click();
        grid.accept();
    });
    Find<QPushButton>(general, "setInputTpButton")->click();
    EXPECT_EQ(frame->m_ombStorage.m_inputTimingPlanes[0], 1) << "the grid fills the page's copy";
    EXPECT_EQ(sheet.m_ombGeneral.Working().m_inputTimingPlanes[31], 3);

    // The SNMP devices of the frame are edited in the Kry family's window, over the page's copy too.
    OnNextModal([](QDialog& devices) {
        EXPECT_EQ(devices.objectName(), "krySnmpDeviceDialog");
        devices.accept();
    });
    Find<QPushButton>(general, "addSnmpDeviceButton")->click();

    ShowTab(dialog, "OMB Slots");
    QWidget* slotPage = Find<QWidget>(&dialog, "ombSlotsPage");
    auto* grid = Find<QTableWidget>(slotPage, "slotGrid");
    EXPECT_EQ(grid->rowCount(), 17);
    grid->item(0, 0)->setText("OMB-OP-SV-32");
    EXPECT_EQ(grid->item(0, 0)->text(), "OMB-OP-SV-32");
    grid->item(0, 2)->setText("40"); // above the card's inputs: refused
    EXPECT_EQ(grid->item(0, 2)->text(), "00");
    EXPECT_EQ(Find<QComboBox>(slotPage, "frameNumberCombo")->count(), 5);

    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    for (CFramePage* page :
         {static_cast<CFramePage*>(&sheet.m_ombGeneral), static_cast<CFramePage*>(&sheet.m_ombSlots)})
        page->Commit();
    EXPECT_EQ(frame->m_ombStorage.m_inputTimingPlanes[31], 3);
    EXPECT_EQ(frame->m_ombStorage.Slot(0, 0).m_cardType, 2);
}

// A fresh profile gets the Kry mode lists with the rest of the shipped catalogue, so the route settings page of a
// new Kry frame offers every router mode. A mode whose route map the program does not have is still offered; the
// download refuses it and names the missing data.
TEST_F(FamilyPages, KryRouterModesOfAFreshProfile)
{
    fw::Profile profile(sandbox.ProfilePath());
    ASSERT_TRUE(frames::catalogue::Seed(profile));
    EXPECT_EQ(frames::catalogue::ReadList("KRYV4Modes", 200).size(), 28u);
    EXPECT_EQ(frames::catalogue::ReadList("KRYModes", 200).size(), 28u);
    EXPECT_EQ(frames::catalogue::ReadList("KRYIoFinTypes", 200), (std::vector<std::string>{"Normal BNC", "DD BNC"}));

    CFrame* frame = AddFrame(48, "KRY-SD-48");
    CFrameSheet sheet(&doc, "Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    ShowTab(dialog, "Route Settings");
    auto* modes = Find<QComboBox>(&dialog, "routerModeCombo");
    ASSERT_EQ(modes->count(), 28);
    EXPECT_EQ(modes->currentData().toInt(), 0);
    EXPECT_EQ(modes->itemText(0), "Mode 0 - 1 frame, 576 sources");
    EXPECT_EQ(modes->itemText(19), "Mode 19 - 4 frames, 2304 sources, Crolt links");
    modes->setCurrentIndex(modes->findData(1));
    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    ASSERT_EQ(frame->m_kryMapMode, 1);

    prompts.ExpectContaining("Kry router mode 1 cannot be written: Daventor does not have the hardware data it "
                             "needs:\n- the route map of router mode 1 ([RouteMap01])\nAdd it to ");
    const KryDownloadResult result = RunKryDownload(doc, *frame, {"10.0.0.1"}, false, "1.0", nullptr);
    EXPECT_FALSE(result.reachedSummary);
    EXPECT_TRUE(result.targets.empty()) << "nothing is sent";
}

} // namespace
