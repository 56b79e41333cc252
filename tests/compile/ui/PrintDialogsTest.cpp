/*
 * Drives the print options dialog, the panel list dialog and the placement helper by finding their
 * widgets by object name and clicking them, then reads the results back from the default profile
 * or from the callback. Each dialog's chooseFont member stands in for the interactive font dialog:
 * it gets the starting font, may change it, and returning true accepts it. CPrintPanelDlg hands
 * the selected panels and a preview flag to the callback it was built with. A preview counts as
 * showing while a QPrintPreviewDialog named "printPreview" is a direct child of the owner window.
 */
#include "compile/ui/PrintDialogs.h"
#include "compile/ui/QtPrintDevice.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "support/ProfileSandbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

using namespace compile;
using namespace fw;
using namespace model;
using namespace util;

TEST(PrintDialogs, OptionsOkWritesFlagsAndColoursAndChangeWritesTheFont)
{
    // Created first so every Profile::Default() read and write in the test happens while it is
    // alive.
    daventor_test::ProfileSandbox sandbox;
    fw::Profile& profile = fw::Profile::Default();
    compile::print::CPrintOptionsDlg dlg(profile);
    dlg.findChild<QCheckBox*>("notesCheck")->setChecked(true);
    dlg.findChild<QCheckBox*>("framesCheck")->setChecked(false);
    dlg.findChild<QSpinBox*>("lockBEdit")->setValue(200);
    dlg.chooseFont = [](QFont& f) {
        f = QFont("Monospace");
        f.setPointSize(11);
        return true;
    };
    dlg.findChild<QPushButton*>("changeFontButton")->click();
    // Font sizes are stored in tenths of a point, so 11 points reads back as 110. The value is
    // already there before accept() runs.
    EXPECT_EQ(profile.GetInt("Options", "Size", 0), 110); // written at once, before OK
    dlg.accept();
    // Each GetInt default is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(profile.GetInt("Options", "Print Notes", 0), 1);
    EXPECT_EQ(profile.GetInt("Options", "Print Frames", 1), 0);
    EXPECT_EQ(profile.GetInt("Panel Printout", "Lock B", 0), 200);
}

TEST(PrintDialogs, PanelListIsOrderedByAddressAndHandsOverTheSelection)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    // The addresses are added out of order. The list sorts them as 0x05, 0x12, 0x30, so
    // Panels()[0] (0x30) becomes the third row.
    const int addresses[] = {0x30, 0x05, 0x12};
    for (int a : addresses) {
        CPanel* p = doc.AddPanel();
        p->model = "Jastel";
        p->name = "P" + std::to_string(a);
        p->address = a;
    }
    // The frame's local panel adds a fourth row, after the document's panels, ending in "Local
    // Panel".
    CFrame* f = doc.AddFrame();
    f->m_localPanelType = 4;
    f->m_localPanel.model = "Kemrow";
    std::vector<const CPanel*> printed;
    bool previewed = false;
    compile::print::CPrintPanelDlg dlg([&](std::vector<const CPanel*> panels, bool preview) {
        printed = std::move(panels);
        previewed = preview;
    });
    dlg.FillPanelList(doc);
    auto* list = dlg.findChild<QListWidget*>("panelList");
    ASSERT_EQ(list->count(), 4);
    // Columns are tab-separated and padded: the model to 15 characters ("Jastel" plus 9 spaces),
    // the name to 20 ("P5" plus 18), and the address as two hex digits.
    EXPECT_EQ(list->item(0)->text().toStdString(), "Jastel         \tP5                  \t0x05");
    EXPECT_TRUE(list->item(3)->text().endsWith("\tLocal Panel"));

    dlg.findChild<QPushButton*>("printButton")->click();
    EXPECT_TRUE(printed.empty()); // nothing selected: nothing happens
    // Rows 2 and 3 are panel 0x30 and the local panel, handed over in list order.
    list->item(2)->setSelected(true);
    list->item(3)->setSelected(true);
    dlg.findChild<QPushButton*>("previewButton")->click();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], doc.Panels()[0].get()); // address 0x30 sorts last of the panels
    EXPECT_EQ(printed[1], &f->m_localPanel);
    EXPECT_TRUE(previewed);
}

TEST(PrintDialogs, PlaceBesideViewPrefersRightThenLeftThenTheDesktopEdge)
{
    // PlaceBesideView returns a new x, or nullopt when the dialog does not overlap the view. In
    // the left case the view spans 300..900, and a 200-wide dialog would end at 1100 on the right,
    // so it goes to 300 - 200 = 100. In the last case neither 1200 nor -200 fits, so it goes to
    // 1000 - 300 = 700.
    const QRect desktop(0, 0, 1000, 800);
    struct Case
    {
        const char* what;
        QRect dialog, view;
        std::optional<int> x;
    } cases[] = {
        {"clear of the view: stays", {700, 100, 200, 300}, {0, 0, 600, 500}, std::nullopt},
        {"touching the view's right edge: stays", {600, 100, 200, 300}, {0, 0, 600, 500}, std::nullopt},
        {"room on the right", {100, 100, 200, 300}, {0, 0, 600, 500}, 600},
        {"no room on the right: left of the view", {500, 100, 200, 300}, {300, 0, 600, 500}, 100},
        {"no room either side: against the desktop's right edge", {100, 100, 300, 300}, {100, 0, 800, 500}, 700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compile::print::PlaceBesideView(c.dialog, c.view, desktop), c.x) << c.what;
}

namespace {

QPrintPreviewDialog* ShowingPreview(QWidget& owner)
{
    // Direct children only, so a preview parented anywhere else is not found. Returns null when no
    // preview is showing.
    return owner.findChild<QPrintPreviewDialog*>("printPreview", Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(PrintDialogs, PreviewIsReplacedRestartedAfterALegendFontChangeAndClosedWithTheList)
{
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    for (int a : {0x05, 0x06}) {
        CPanel* p = doc.AddPanel();
        p->model = "Jastel";
        p->address = a;
        p->keyCount = 2;
        p->keyLegend = {"CAM", "VTR"};
        p->keyType = {0, 0};
        p->keyValue = {0, 0};
    }
    QMainWindow owner;
    owner.setCentralWidget(new QWidget);
    owner.setGeometry(0, 0, 400, 300);
    owner.show();
    int handedOver = 0;
    // The callback previews the way the application does, through ShowPreview parented to the
    // owner, so the dialog's own preview handling can be checked.
    compile::print::CPrintPanelDlg dlg(
        [&](std::vector<const CPanel*> panels, bool preview) {
            handedOver = static_cast<int>(panels.size());
            if (preview)
                compile::print::ShowPreview(compile::print::MakeRequest(doc, "1.00", std::move(panels)), &owner);
        },
        &owner);
    dlg.FillPanelList(doc);
    dlg.setGeometry(50, 60, 200, 150);
    dlg.show();
    // Recorded so the later move can be checked as purely horizontal.
    const int frameTop = dlg.frameGeometry().y();
    auto* list = dlg.findChild<QListWidget*>("panelList");
    auto* previewButton = dlg.findChild<QPushButton*>("previewButton");

    // The legend font dialog starts from "Height" -13, screen pixels; the choice goes back as pixels and as
    // tenths of a point. A font change without a preview starts none.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    double offered = 0;
    dlg.chooseFont = [&](QFont& f) {
        offered = f.pointSizeF();
        f.setPointSize(12);
        return true;
    };
    dlg.findChild<QPushButton*>("legendFontButton")->click();
    // -13 pixels is offered as 13 * 72 / dpi points; at 96 dpi that is 9.75. Choosing 12 points
    // stores Size 120 and Height -lround(12 * 96 / 72) = -16.
    EXPECT_NEAR(offered, 13 * 72.0 / dpi, 0.01);
    EXPECT_EQ(fw::Profile::Default().GetInt("Panel Printout", "Size", 0), 120);
    EXPECT_EQ(fw::Profile::Default().GetInt("Panel Printout", "Height", 0), -std::lround(12 * dpi / 72.0));
    // No preview was showing, so the font change has none to restart.
    EXPECT_FALSE(compile::print::IsPreviewShowing(&owner));

    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    previewButton->click();
    QPointer<QPrintPreviewDialog> first = ShowingPreview(owner);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The list moved just right of the view, at its own height.
    const QRect view = compile::print::ViewRect(&owner);
    EXPECT_EQ(dlg.frameGeometry().x(), view.x() + view.width());
    EXPECT_EQ(dlg.frameGeometry().y(), frameTop);

    // A second preview replaces the first.
    previewButton->click();
    QPointer<QPrintPreviewDialog> second = ShowingPreview(owner);
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    // The replaced preview may already be gone, leaving the QPointer null, or it may only be
    // hidden; either passes.
    EXPECT_FALSE(first && first->isVisible());

    // The preview keeps its own copies of the panels: removing one from the document and restarting the
    // preview with a new legend font draws what was chosen, and the list no longer hands the removed one over.
    doc.RemovePanel(doc.Panels()[0].get());
    dlg.chooseFont = [](QFont& f) {
        f.setPointSize(14);
        return true;
    };
    dlg.findChild<QPushButton*>("legendFontButton")->click();
    EXPECT_EQ(fw::Profile::Default().GetInt("Panel Printout", "Size", 0), 140);
    QPointer<QPrintPreviewDialog> restarted = ShowingPreview(owner);
    ASSERT_TRUE(restarted);
    EXPECT_NE(restarted.data(), second.data());
    // The -1 proves the callback ran. Two rows were selected, but only one panel is still in the
    // document.
    handedOver = -1;
    previewButton->click();
    EXPECT_EQ(handedOver, 1);

    // Closing the list hides it and closes the preview; the cancel road does the same.
    dlg.findChild<QPushButton*>("closeButton")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(compile::print::IsPreviewShowing(&owner));
    dlg.show();
    previewButton->click();
    ASSERT_TRUE(compile::print::IsPreviewShowing(&owner));
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(compile::print::IsPreviewShowing(&owner));
    // Flushing deferred deletes destroys the replaced and closed previews, which nulls the
    // QPointer and leaves no "printPreview" child behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(ShowingPreview(owner));
}
