// Windows and controls that must not grow with the data they show.
#include "util/ui/ScreenFit.h"
#include "support/ui/ShownPart.h"
#include "util/ui/ColumnList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace util;

namespace {

} // namespace

TEST(ScreenFit, OversizedContentsScrollAndTheClosingRowStaysInView)
{
    // This size is the limit the dialog must stay within.
    const QSize screen = AvailableWindowSize(nullptr);
    // Both kinds of closing row are tried: a QDialogButtonBox and a plain row of buttons laid out
    // by hand. Each must end up outside the scroll area.
    for (bool buttonBox : {false, true}) {
        QDialog dialog;
        // FitToScreen is called before any layout exists, so its effect must come when the dialog
        // is shown, not at this call.
        FitToScreen(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        auto* huge = new QLabel(QStringLiteral("contents"), &dialog);
        huge->setObjectName("huge");
        // Three screens wide and two high, so the dialog cannot fit without scrolling.
        huge->setMinimumSize(screen.width() * 3, screen.height() * 2);
        layout->addWidget(huge);
        QPushButton* ok = nullptr;
        if (buttonBox) {
            auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            ok = box->button(QDialogButtonBox::Ok);
            layout->addWidget(box);
        } else {
            auto* row = new QHBoxLayout;
            ok = new QPushButton(QStringLiteral("OK"), &dialog);
            row->addStretch();
            row->addWidget(ok);
            row->addWidget(new QPushButton(QStringLiteral("&Cancel"), &dialog));
            layout->addLayout(row);
        }
        dialog.show();
        QApplication::processEvents();

        EXPECT_LE(dialog.width(), screen.width());
        EXPECT_LE(dialog.height(), screen.height());
        auto* scroll = dialog.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->isVisible());
        EXPECT_TRUE(scroll->isAncestorOf(huge)) << "the contents scroll";
        EXPECT_FALSE(scroll->isAncestorOf(ok)) << "the closing row does not";
        // ShownPart is the part of the button visible inside the dialog. An equal size means no
        // edge is cut off.
        EXPECT_EQ(daventor_test::ShownPart(ok, &dialog).size(), ok->size());
        EXPECT_EQ(huge->objectName(), QStringLiteral("huge"));

        // Shown again: nothing is wrapped twice.
        dialog.hide();
        dialog.show();
        // A second show must reuse the scroll area it made before rather than add another.
        EXPECT_EQ(dialog.findChildren<QScrollArea*>().size(), 1);
    }
}

TEST(ScreenFit, SmallWindowsAreLeftAsTheyAre)
{
    QDialog dialog;
    FitToScreen(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Name"), &dialog));
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok, &dialog));
    dialog.show();
    QApplication::processEvents();
    // A dialog that fits gets no scroll area at all.
    EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
}

// A window that was small when shown and grows afterwards (a sheet's page made when first shown): it keeps its
// frame on the screen, its contents scroll, and OK and Cancel stay in view.
TEST(ScreenFit, ContentsThatGrowWhileShownScrollAndTheWindowStaysOnTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The first size is twice the screen height and must scroll. The second fits in half the
    // screen and must be shown whole.
    for (const QSize grown :
         {QSize(200, available.height() * 2), QSize(available.width() / 2, available.height() / 2)}) {
        QDialog dialog;
        FitToScreen(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        auto* page = new QLabel(QStringLiteral("page"), &dialog);
        layout->addWidget(page);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(buttons);
        dialog.show();
        QApplication::processEvents();
        ASSERT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
        // Placed at mid-height, any growth taller than half the screen would run off the bottom
        // unless the window is moved or limited.
        dialog.move(available.left() + 40, available.top() + available.height() / 2);
        QApplication::processEvents();

        // The page grows only after the window is shown, which is the case this test covers.
        page->setMinimumSize(grown);
        QApplication::processEvents();

        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height() << " for " << grown.height();
        // Every button in the box, OK and Cancel alike, must be shown whole.
        for (QAbstractButton* button : buttons->buttons())
            EXPECT_EQ(daventor_test::ShownPart(button, &dialog).size(), button->size()) << button->text().toStdString();
        if (grown.height() > available.height()) {
            auto* scroll = dialog.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(scroll->isAncestorOf(page));
            EXPECT_TRUE(page->isVisible());
        } else
            EXPECT_GE(page->height(), grown.height()) << "what fits is shown whole";
    }
}

TEST(ScreenFit, NamesDoNotWidenCombosOrLabels)
{
    // 255 copies of a wide letter, far wider than any window the screen could hold.
    const QString name(255, QLatin1Char('W'));
    QDialog dialog;
    FitToScreen(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->addItems({QStringLiteral("A"), name});
    auto* small = new QComboBox(&dialog);
    small->addItems({QStringLiteral("1"), QStringLiteral("2")});
    auto* label = new QLabel(name, &dialog);
    layout->addWidget(combo);
    layout->addWidget(small);
    layout->addWidget(label);
    // Measured before show, so the width can be compared after FitToScreen has acted.
    const int smallWidth = small->sizeHint().width();
    dialog.show();
    QApplication::processEvents();

    const int chars = combo->fontMetrics().averageCharWidth();
    // Both size hints of the combo holding the long item stay under 40 average characters.
    EXPECT_LT(combo->sizeHint().width(), chars * 40);
    EXPECT_LT(combo->minimumSizeHint().width(), chars * 40);
    EXPECT_EQ(combo->itemText(1), name) << "the items stay whole";
    EXPECT_EQ(small->sizeHint().width(), smallWidth) << "short items keep their own width";
    // The label's text is cut to under 70 characters, and the whole name moves to its tooltip.
    EXPECT_LT(label->text().size(), 70);
    EXPECT_EQ(label->toolTip(), name);
    // The dialog stays under a third of the name's full width, so the label did not widen it.
    EXPECT_LT(dialog.width(), label->fontMetrics().horizontalAdvance(name) / 3);

    // A text within the limit of 10 is left as it is and the tooltip is cleared, so no tooltip
    // from the earlier long name remains.
    SetElidedText(label, QStringLiteral("VIDEO"), 10);
    EXPECT_EQ(label->text(), QStringLiteral("VIDEO"));
    EXPECT_EQ(label->toolTip(), QString());
}

TEST(ColumnList, FieldsLandInTheirColumnsUnderHeadings)
{
    CColumnList list(
        {{QStringLiteral("Part Number"), 16}, {QStringLiteral("Name"), 21}, {QStringLiteral("Address"), 10}});
    ASSERT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(list.Header()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Address"));
    // Fields are split at tabs, and the padding spaces at the end of each field are trimmed.
    const QString row = QStringLiteral("DAX-SV-CTRL    \tTwo                 \t0x02");
    EXPECT_EQ(CColumnList::Field(row, 0, 3), QStringLiteral("DAX-SV-CTRL"));
    EXPECT_EQ(CColumnList::Field(row, 2, 3), QStringLiteral("0x02"));
    // More fields than columns: the last column shows the rest; fewer: empty columns.
    EXPECT_EQ(CColumnList::Field(QStringLiteral("a\tb\tc\td"), 2, 3), QStringLiteral("c d"));
    EXPECT_EQ(CColumnList::Field(QStringLiteral("a"), 1, 3), QString());

    // A 255-character row does not widen the list.
    const int before = list.sizeHint().width();
    list.addItem(QString(255, QLatin1Char('W')) + QStringLiteral("\tname\t0x01"));
    EXPECT_EQ(list.sizeHint().width(), before);
    list.resize(400, 200);
    list.show();
    QApplication::processEvents();
    EXPECT_TRUE(list.Header()->isVisible());
    // The header sits directly above the viewport, with no gap or overlap between them.
    EXPECT_EQ(list.Header()->geometry().bottom() + 1, list.viewport()->geometry().top());
}
