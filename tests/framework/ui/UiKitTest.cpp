// The shared window pieces: the sheet that makes its pages lazily and the record list's command buttons.
#include "framework/ui/DialogButtons.h"
#include "framework/ui/LazySheet.h"
#include "framework/ui/RecordListDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace fw;

namespace {

// Pages 0 and 2 have windows, page 1 has none; `refuse` holds the pages that will not be left.
class TestSheet : public fw::LazySheet
{
public:
    // Records each hook call in `calls`, so tests can compare the order in which LazySheet drives
    // them. Start already makes and enters page 0, as the first test shows.
    explicit TestSheet(std::set<int> refused = {})
        : LazySheet("Sheet", "testSheet", nullptr), refuse(std::move(refused))
    {
        Start({"First", "Name & Address", "Third"});
    }

    std::vector<std::string> calls;
    std::set<int> refuse;

private:
    QWidget* MakePage(int index, QWidget* tabs) override
    {
        calls.push_back("make " + std::to_string(index));
        // A page without a window. The sheet still calls EnterPage for it, with null.
        if (index == 1) return nullptr;
        auto* page = new QLabel(tabs);
        page->setObjectName(QString("page%1").arg(index));
        return page;
    }
    void EnterPage(int index, QWidget* widget) override
    {
        calls.push_back("enter " + std::to_string(index) + (widget ? "" : " empty"));
    }
    bool LeavePage(int index, QWidget*) override
    {
        calls.push_back("leave " + std::to_string(index));
        // Leaving is refused for any index in `refuse`.
        return refuse.count(index) == 0;
    }
};

using Calls = std::vector<std::string>;

TEST(LazySheet, MakesEachPageOnceWhenFirstShown)
{
    TestSheet sheet;
    EXPECT_EQ(sheet.calls, (Calls{"make 0", "enter 0"}));
    EXPECT_EQ(sheet.Tabs()->count(), 3);
    EXPECT_EQ(sheet.Tabs()->widget(0)->objectName(), "page0");
    // Captions show as written.
    EXPECT_EQ(sheet.Tabs()->tabText(1), "Name && Address");

    sheet.calls.clear();
    sheet.Tabs()->setCurrentIndex(2);
    sheet.Tabs()->setCurrentIndex(1);
    sheet.Tabs()->setCurrentIndex(2);
    // Trace of the moves. 0→2 leaves 0, then makes and enters 2. 2→1 leaves 2, then makes and
    // enters the empty page 1. 1→2 leaves 1 and enters 2 without making it again.
    EXPECT_EQ(sheet.calls,
              (Calls{"leave 0", "make 2", "enter 2", "leave 2", "make 1", "enter 1 empty", "leave 1", "enter 2"}));
    EXPECT_EQ(sheet.Tabs()->widget(2)->objectName(), "page2");
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 2);
}

TEST(LazySheet, ARefusingPageKeepsTheSheetOnIt)
{
    TestSheet sheet({0});
    sheet.calls.clear();
    sheet.Tabs()->setCurrentIndex(2);
    // The refused move is undone, and page 2 is neither made nor entered.
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
    EXPECT_EQ(sheet.calls, (Calls{"leave 0"}));

    // Accepting also asks the current page to be left. Page 0 refuses, so the sheet stays open.
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    sheet.refuse.clear();
    // With the refusal gone, the OK button accepts.
    sheet.findChild<QPushButton*>("okButton")->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST(LazySheet, OwnButtonsGoLeftOfOkAndCancel)
{
    class WalkSheet : public fw::LazySheet
    {
    public:
        WalkSheet() : LazySheet("Sheet", "walkSheet", nullptr)
        {
            // Extra buttons go into the row before Start.
            ButtonRow()->addWidget(new QPushButton("Next", this));
            // Start with no captions makes no tabs and no pages.
            Start({});
        }
        QWidget* MakePage(int, QWidget*) override { return nullptr; }
        void EnterPage(int, QWidget*) override {}
        bool LeavePage(int, QWidget*) override { return true; }
    } sheet;
    ASSERT_EQ(sheet.Tabs()->count(), 0);
    QHBoxLayout* row = nullptr;
    // Finds the horizontal layout that holds the button box.
    for (QHBoxLayout* layout : sheet.findChildren<QHBoxLayout*>())
        if (layout->indexOf(sheet.findChild<QDialogButtonBox*>()) >= 0) row = layout;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(row->itemAt(0)->widget())->text(), "Next");
    // The button box is the last item, so own buttons sit to its left.
    EXPECT_EQ(row->indexOf(sheet.findChild<QDialogButtonBox*>()), row->count() - 1);
    // With no page to leave, accept goes through.
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

class TestList : public fw::RecordListDialog
{
public:
    TestList() : RecordListDialog("Records", "testList", nullptr)
    {
        list = new QListWidget(this);
        list->addItems({"a", "b", "c"});
        ListColumn()->addWidget(list);
        // Each command runs between TakeSelection and Refresh, so here it deletes the row read
        // just before.
        AddCommand("&Delete", "deleteButton", [this] {
            calls.push_back("delete " + std::to_string(selection));
            delete list->takeItem(selection);
        });
        // A null command leaves its button disabled.
        AddCommand("Export", "exportButton", nullptr);
        AddOk();
    }
    void Refresh() override { calls.push_back("refresh"); }

    QListWidget* list;
    std::vector<std::string> calls;
    int selection = -1;

private:
    // Reads the current row before the command runs. The row is -1 when nothing is selected.
    void TakeSelection() override
    {
        selection = list->currentRow();
        calls.push_back("select " + std::to_string(selection));
    }
};

TEST(RecordListDialog, ACommandTakesTheSelectionRunsAndRefreshes)
{
    TestList dialog;
    EXPECT_EQ(dialog.windowTitle(), "Records");
    dialog.list->setCurrentRow(1);
    dialog.findChild<QPushButton*>("deleteButton")->click();
    // The order is selection first, then the command, then the refresh.
    EXPECT_EQ(dialog.calls, (Calls{"select 1", "delete 1", "refresh"}));
    EXPECT_EQ(dialog.list->count(), 2);
}

TEST(RecordListDialog, AButtonWithoutACommandIsDisabledAndOkCloses)
{
    TestList dialog;
    auto* exportButton = dialog.findChild<QPushButton*>("exportButton");
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("deleteButton")->isEnabled());
    // Even a forced click runs nothing.
    emit exportButton->clicked();
    EXPECT_TRUE(dialog.calls.empty());
    dialog.findChild<QPushButton*>("okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DialogButtons, OkAndCancelAreNamedAndWired)
{
    for (const char* name : {"okButton", "cancelButton"}) {
        // A fresh dialog for each button, because result() carries over from an earlier close.
        QDialog dialog;
        fw::OkCancelButtons(&dialog);
        dialog.findChild<QPushButton*>(name)->click();
        EXPECT_EQ(dialog.result(), std::string(name) == "okButton" ? QDialog::Accepted : QDialog::Rejected) << name;
    }
    QDialog dialog;
    (new QVBoxLayout(&dialog))->addLayout(fw::OkCancelRow(&dialog));
    auto* ok = dialog.findChild<QPushButton*>("okButton");
    // OK is the default, so Enter presses it. Auto-default is off on both buttons, so a button
    // taking focus does not become the default.
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cancelButton")->autoDefault());
}

} // namespace
