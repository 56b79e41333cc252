// The LCD legend's typing limit, the wait cursor of the destination OK and the hidden audio ticks of the new-row
// dialogs.

#include "editors/ui/LcdLegendEdit.h"
#include "editors/ui/NewRowDlg.h"
#include "editors/ui/TableEditorDlg.h"

#include "editors/EditorFixture.h"
#include "framework/Prompt.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/EntryEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

using namespace editors;

namespace {

template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Types the text key by key; '\n' is the Return key and '\b' Backspace.
void Type(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(&widget, &press);
        } else if (c == QLatin1Char('\b')) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(&widget, &press);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&widget, &press);
        }
    }
}

// Answers like the scripted prompter and notes whether a wait cursor was up while each box was shown.
class CursorWatchingPrompter final : public fw::Prompter
{
public:
    CursorWatchingPrompter() : m_previous(fw::SetPrompter(this)) {}
    ~CursorWatchingPrompter() override { fw::SetPrompter(m_previous); }
    CursorWatchingPrompter(const CursorWatchingPrompter&) = delete;
    CursorWatchingPrompter& operator=(const CursorWatchingPrompter&) = delete;

    fw::Answer Ask(const std::string& text, fw::Buttons buttons, fw::Icon icon) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        waitShown.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        return m_inner.Ask(text, buttons, icon);
    }
    daventor_test::ScriptedPrompter& Script() { return m_inner; }

    std::vector<bool> waitShown;

private:
    daventor_test::ScriptedPrompter m_inner; // installs itself first; this prompter then takes its place
    fw::Prompter* m_previous;
};

class EditorDetails : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editors_test::MakeLevels(doc);
        for (int i = 0; i < 2; ++i) {
            editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), i + 1);
            editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i + 1), i + 1);
        }
    }
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST(LcdLegendEdit, TypingStopsAtFiveCharactersPerLine)
{
    struct Case
    {
        const char* start;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"", "ABCDEFG", "ABCDE"},
        {"", "A \"%\\Z", "A \"%\\"},        // blank, quote, percent and backslash are all typeable
        {"", "CAM\nONE1234", "CAM\nONE12"}, // each line has its own limit
        {"", "ABCDE\bXY", "ABCDX"},         // room made by Backspace can be used again
        {"ABCDEFGH", "I", "ABCDEFGH"},      // a stored longer line is kept, not grown
    };
    for (const Case& c : cases) {
        CLcdLegendEdit edit;
        edit.setPlainText(QString::fromLatin1(c.start));
        edit.moveCursor(QTextCursor::End);
        Type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.toPlainText(), QString::fromLatin1(c.shown)) << c.typed;
    }

    // A full line takes a character in place of a selection.
    CLcdLegendEdit edit;
    edit.setPlainText(QStringLiteral("ABCDE\nVWXYZ"));
    edit.moveCursor(QTextCursor::Start);
    edit.moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
    Type(edit, QStringLiteral("Q"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("QBCDE\nVWXYZ"));
}

TEST(LcdLegendEdit, PasteKeepsTheSameLimit)
{
    CLcdLegendEdit edit;
    edit.setPlainText(QStringLiteral("AB"));
    edit.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("CDEFG\r\n1234567"));
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ABCDE\n12345"));
}

TEST_F(EditorDetails, LcdTextTypedInTheEditorReachesTheRow)
{
    CDestinationDlg dialog(doc);
    auto* lcd = Find<CLcdLegendEdit>(dialog, "lcdEdit");
    lcd->clear();
    Type(*lcd, QStringLiteral("STUDIO\nONE"));
    EXPECT_EQ(dialog.Editor().LcdLegend(0), "STUDI\r\nONE");
    Find<QPushButton>(dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.Destinations()[0]->m_lcdLegend, "STUDI\r\nONE");
}

TEST_F(EditorDetails, DestinationOkShowsAWaitCursorAndRestoresItOnEveryPath)
{
    // Stays open: a number out of its range.
    {
        CDestinationDlg dialog(doc);
        Find<QLineEdit>(dialog, "numberEdit1_1")->setText("40");
        dialog.OnOutputChange();
        CursorWatchingPrompter prompts;
        prompts.Script().Expect("Output outside defined range");
        Find<QPushButton>(dialog, "okButton")->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(prompts.waitShown, std::vector<bool>{true});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Stays open without any message: a refused name.
    {
        CDestinationDlg dialog(doc);
        Find<CParsedEdit>(dialog, "nameEdit")->setText("D2");
        dialog.OnNameChange();
        Find<QPushButton>(dialog, "okButton")->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Ends: the duplicate scan asks under the wait cursor, and the cursor is back once OK is done.
    {
        doc.Destinations()[1]->m_divisionOutputs[0].fill(1);
        CDestinationDlg dialog(doc);
        CursorWatchingPrompter prompts;
        prompts.Script().ExpectContaining("has the same o/p as 'D2'", fw::Answer::Yes);
        Find<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(prompts.waitShown, std::vector<bool>{true});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The source editor's OK keeps the normal cursor.
    {
        CSourceDlg dialog(doc);
        Find<QLineEdit>(dialog, "numberEdit1_1")->setText("40");
        dialog.OnOutputChange();
        CursorWatchingPrompter prompts;
        prompts.Script().Expect("Input outside defined range");
        Find<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(prompts.waitShown, std::vector<bool>{false});
    }
}

TEST_F(EditorDetails, NewRowDialogsKeepTheirAudioTicksHiddenAndClear)
{
    DestinationTableEditor destinations(doc);
    destinations.Open();
    SourceTableEditor sources(doc);
    sources.Open();
    CNewDest newDest(doc, destinations, true);
    CNewSrce newSrce(doc, sources);
    for (QDialog* dialog : {static_cast<QDialog*>(&newDest), static_cast<QDialog*>(&newSrce)}) {
        dialog->show();
        EXPECT_FALSE(Find<QLabel>(*dialog, "audioCaption")->isVisible());
        for (int l = 1; l <= 8; ++l) {
            auto* tick = Find<QCheckBox>(*dialog, QStringLiteral("audioCheck%1").arg(l).toLatin1().constData());
            EXPECT_FALSE(tick->isVisible()) << l;
            EXPECT_FALSE(tick->isChecked()) << l;
        }
        EXPECT_TRUE(Find<QCheckBox>(*dialog, "levelCheck1")->isVisible()) << "level ticks of levels in use show";
        dialog->hide();
    }
}

} // namespace
