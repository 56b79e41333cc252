/*
 * Qt widget tests for the frame sheet's page windows, plus one test of the page input controls.
 * The fixture writes a small catalogue profile into a sandbox, gives the document its levels with
 * only the first two enabled, sets the advanced frame word and adds one frame. Each test then sets
 * the frame's part and type, builds a CFrameSheet and wraps it in a FrameSheetDialog or a
 * PageSheetDialog of chosen pages. It drives the widgets by object name and, after OK, calls
 * CommitPages to check what reached the frame. Page edits reach the frame only through that
 * commit. Windows opened modally are handled by a zero-delay timer that fires once their event
 * loop runs.
 */
#include "frames/ui/FramePageWindows.h"
#include "families/KryData.h"
#include "families/KryModes.h"
#include "families/ui/DualGridCtrl.h"
#include "frames/FrameSheet.h"
#include "frames/ui/FrameWindows.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/RefusedInput.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/WidgetEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Each part section gives a Type, Name, Inputs and Outputs for a frame whose part number matches
// it: GEN-96 is the large frame and GEN-16 the small one. CONV-ADDA has no Name. The protocol's
// ByteLabels entry is what labels data byte 4 "Speed", and its Name gives the "Alpha" seen in the
// port page's protocol combo.
const char* kCatalogue = "[Protocols]\n0=PROTO-A\n"
                         "[PROTO-A]\nName=Alpha\nByteLabels=4:Speed\n"
                         "[Defined Protocols]\nGroup1=0,1\n"
                         "[GEN-96]\nType=10\nName=General\nInputs=96\nOutputs=64\n"
                         "[GEN-16]\nType=10\nName=Small\nInputs=16\nOutputs=16\n"
                         "[DAX-SV-57]\nType=57\nName=Harrow\nInputs=64\nOutputs=64\n"
                         "[VEL-47]\nType=47\nName=Velto\nInputs=32\nOutputs=32\n"
                         "[CONV-ADDA]\nType=42\nInputs=16\nOutputs=16\n";

// Returns null and records a non-fatal failure naming the widget when either the root is null or
// no child has that name. A missing page therefore makes each later lookup under it fail by name,
// since the lookup never dereferences a null root.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root ? root->findChild<T*>(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct FramePageWindowsTest : ::testing::Test
{
    // The profile must be written before any sheet is built, because the sheets read their part
    // data from it.
    void SetUp() override
    {
        sandbox.WriteProfile(kCatalogue);
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            // Only levels 1 and 2 are enabled; the level combos of the main page are expected to
            // offer exactly those two.
            level->m_enabled = i < 2;
        }
        // A word of 1 selects the advanced main page and its "Physical Frame / Control System"
        // layout. Tests that set 0 get the legacy page and its "Level Allocation" group.
        doc.SetAdvancedFrameWord(1);
        // The document owns this one frame for the whole test. NewFrame changes only its part and
        // type, so anything an earlier step committed stays on it.
        frame = doc.AddFrame();
    }
    void NewFrame(const char* part, int type)
    {
        frame->m_partNumber = part;
        frame->m_typeCode = type;
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
};

TEST_F(FramePageWindowsTest, AdvancedSheetDividesTheFrameAndCarriesEveryPage)
{
    // With split index 2 there are three divisions. 96 inputs give 32 per division. 64 outputs
    // give 21 per division, so the third starts at 2 × 21 + 1 = 43.
    NewFrame("GEN-96", 10);
    CFrameSheet sheet(&doc, "New Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    EXPECT_EQ(dialog.Tabs()->tabText(2), "Frame System Data");

    QWidget* main = Find<QWidget>(&dialog, "advancedMainPage");
    EXPECT_EQ(Find<QLineEdit>(main, "nameEdit")->text(), "General");
    Find<QComboBox>(main, "splitCountCombo")->setCurrentIndex(2);
    EXPECT_EQ(Find<QLineEdit>(main, "inputMaxEdit1")->text(), "32");
    EXPECT_EQ(Find<QLineEdit>(main, "outputMinEdit3")->text(), "43");
    EXPECT_FALSE(Find<QLineEdit>(main, "inputMinEdit3")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(main, "inputMinEdit4")->isHidden());
    EXPECT_TRUE(Find<QComboBox>(main, "kindCombo1")->isHidden()); // no level kinds for this type
    EXPECT_EQ(Find<QComboBox>(main, "levelCombo2")->count(), 2);

    dialog.Tabs()->setCurrentIndex(1);
    QWidget* properties = Find<QWidget>(&dialog, "propertiesPage");
    EXPECT_TRUE(Find<QRadioButton>(properties, "noPanelRadio")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(properties, "brenikRadio")->isEnabled()); // no destinations yet
    EXPECT_FALSE(Find<QWidget>(properties, "useEthernetRadio")->isEnabled()); // not a family with diagnostics
    auto* boot = Find<QCheckBox>(properties, "bootWithSourceCheck");
    EXPECT_FALSE(boot->isEnabled());
    // Boot-with-source is enabled only for a master frame, and its source field only once boot is
    // checked.
    Find<QCheckBox>(properties, "masterFrameCheck")->click();
    EXPECT_TRUE(boot->isEnabled());
    boot->click();
    EXPECT_TRUE(Find<QLineEdit>(properties, "bootSourceEdit")->isEnabled());

    dialog.Tabs()->setCurrentIndex(2);
    QWidget* data = Find<QWidget>(&dialog, "frameDataPage");
    EXPECT_EQ(Find<QLineEdit>(data, "byteEdit3")->text(), "1");
    EXPECT_FALSE(Find<QLineEdit>(data, "byteEdit3")->isEnabled());
    EXPECT_EQ(Find<QLabel>(data, "byteLabel4")->text(), "Speed");
    // The test expects this byte 4 value to land in m_frameSettings[0] after the commit.
    Find<QLineEdit>(data, "byteEdit4")->setText("7");

    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    EXPECT_EQ(frame->m_name, "General");
    EXPECT_EQ(frame->m_divisionCount, 3);
    EXPECT_EQ(frame->m_divisions[2].m_firstOutput, 43);
    EXPECT_EQ(frame->m_masterFrame, 1);
    EXPECT_EQ(frame->m_bootWithSource, 1);
    EXPECT_EQ(frame->m_frameSettings[0], 7);
    // Committing the frame claims device address 0 in the document.
    EXPECT_FALSE(doc.IsDeviceAddressFree(0));
}

// However tall the sheet, the heads of a frame's division rows stay just over their own fields.
TEST_F(FramePageWindowsTest, DivisionHeadsSitJustOverTheirFields)
{
    // One layout case: the part and type to build, the advanced word, the title of the group box
    // that holds the rows, and each head text paired with the object name of the field it should
    // sit over.
    struct Case
    {
        const char* part;
        int type;
        int advanced;
        const char* group;
        std::vector<std::pair<QString, const char*>> heads;
    } cases[] = {
        {"GEN-96",
         10,
         1,
         "Physical Frame / Control System",
         {{"Letter", "letterEdit1"},
          {"In Size", "inputSizeEdit1"},
          {"Src Max", "sourceMaxEdit1"},
          {"Level", "levelCombo1"}}},
        {"DAX-SV-57",
         57,
         1,
         "Physical Frame / Control System",
         {{"Name", "splitNameEdit1"},
          {"Input Size", "inputSizeEdit1"},
          {"Destination Max", "destinationMaxEdit1"},
          {"Control Level", "controlLevelCombo1"}}},
        {"GEN-96",
         10,
         0,
         "Level Allocation",
         {{"Name", "letterEdit1"}, {"Output From", "outputFromEdit1"}, {"Input To", "inputToEdit1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.group);
        doc.SetAdvancedFrameWord(c.advanced);
        NewFrame(c.part, c.type);
        CFrameSheet sheet(&doc, "New Frame");
        sheet.Build(frame, true);
        FrameSheetDialog dialog(sheet, nullptr);
        // The dialog is sized and shown, and events are processed, so the layouts run and
        // geometries are real before they are measured.
        dialog.resize(1366, 740);
        dialog.show();
        QApplication::processEvents();
        QGroupBox* group = nullptr;
        // When several group boxes share the title, the last one found is used.
        for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
            if (box->title() == c.group) group = box;
        ASSERT_NE(group, nullptr);
        for (const auto& [text, fieldName] : c.heads) {
            QLabel* head = nullptr;
            // Only direct children are searched, so a label with the same text inside a nested
            // widget is not taken for the head.
            for (QLabel* label : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->text() == text) head = label;
            auto* field = Find<QWidget>(group, fieldName);
            ASSERT_TRUE(head && field) << text.toStdString();
            ASSERT_TRUE(field->isVisible()) << fieldName;
            const QRect h = head->geometry();
            const QRect f = field->geometry();
            // The head and the field must overlap horizontally, each starting at or left of the
            // other's right edge.
            EXPECT_TRUE(h.left() <= f.right() && f.left() <= h.right()) << fieldName << " is not under its head";
            // Where the head's text is drawn, not its label's cell: the lowest row of pixels the text touches.
            const QImage shot = head->grab().toImage();
            // The top-left pixel of the label's grab is taken as its background, so any other
            // colour counts as text.
            const QRgb background = shot.pixel(0, 0);
            int textBottom = -1;
            // Rows are scanned from the bottom up and the scan stops at the first row holding a
            // non-background pixel. Adding h.top() turns that row into the parent's coordinates.
            for (int y = shot.height() - 1; y >= 0 && textBottom < 0; --y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != background) {
                        textBottom = h.top() + y;
                        break;
                    }
            ASSERT_GE(textBottom, 0) << text.toStdString();
            EXPECT_GE(f.top(), textBottom) << fieldName;
            // For a text bottom of 100, the field's top must lie from 100 to 112.
            EXPECT_LE(f.top() - textBottom, 12) << fieldName << " floats below its head";
        }
        // Each case is closed before the next one builds a fresh sheet over the same frame.
        dialog.reject();
    }
}

// The local panel shows what the frame stores, and every greyed choice says why.
TEST_F(FramePageWindowsTest, LocalPanelShowsTheStoredPanelAndGreyedChoicesSayWhy)
{
    // Sends a tooltip help event at (3,3) and reads the text only if a tooltip is shown, otherwise
    // an empty string. It hides the tooltip afterwards so the next call cannot read a stale one.
    const auto tip = [](QWidget* widget) {
        const QPoint at(3, 3);
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    };
    // Shows the dialog and selects tab 1 before looking up the properties page.
    const auto openProperties = [](FrameSheetDialog& dialog) {
        dialog.show();
        dialog.Tabs()->setCurrentIndex(1);
        QApplication::processEvents();
        return Find<QWidget>(&dialog, "propertiesPage");
    };

    {
        SCOPED_TRACE("no destinations yet");
        NewFrame("GEN-16", 10);
        CFrameSheet sheet(&doc, "New Frame");
        sheet.Build(frame, true);
        FrameSheetDialog dialog(sheet, nullptr);
        QWidget* page = openProperties(dialog);
        for (const char* name : {"brenikRadio", "brenikARadio", "ivrelRadio", "configureButton"}) {
            auto* control = Find<QWidget>(page, name);
            EXPECT_FALSE(control->isEnabled()) << name;
            EXPECT_TRUE(tip(control).startsWith("No destinations are defined yet")) << name;
        }
        EXPECT_EQ(Find<QWidget>(page, "noPanelRadio")->toolTip(), "");
        dialog.reject();
    }

    // One destination is enough to enable the panel choices refused above.
    doc.AddDestination()->m_name = "MON";
    {
        SCOPED_TRACE("a small frame offers the Brenik models");
        CFrameSheet sheet(&doc, "New Frame");
        sheet.Build(frame, true);
        FrameSheetDialog dialog(sheet, nullptr);
        QWidget* page = openProperties(dialog);
        auto* configure = Find<QPushButton>(page, "configureButton");
        EXPECT_FALSE(configure->isEnabled());
        EXPECT_EQ(tip(configure),
                  "Only a BrenikA or Ivrel local panel has keys to configure: choose one of them first.");
        EXPECT_EQ(tip(Find<QWidget>(page, "ivrelRadio")),
                  "This frame type takes only a Brenik or BrenikA local panel.");
        Click(Find<QRadioButton>(page, "brenikARadio"));
        EXPECT_TRUE(configure->isEnabled());
        EXPECT_EQ(configure->toolTip(), "");
        dialog.reject();
    }

    // A large frame that holds a BrenikA: shown greyed as stored, kept through OK, removed by choosing None.
    NewFrame("GEN-96", 10);
    {
        // An unchanged OK commits the GEN-96 part data, giving the frame its 96 inputs. The "more
        // than 16 inputs" rule checked below reads that stored count.
        CFrameSheet sheet(&doc, "New Frame");
        sheet.Build(frame, true);
        FrameSheetDialog dialog(sheet, nullptr);
        Find<QPushButton>(&dialog, "okButton")->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        sheet.CommitPages();
    }
    ASSERT_EQ(frame->m_inputCount, 96);
    // The stored panel is set directly on the frame, without the pages, as a frame loaded with it
    // would hold it.
    frame->m_localPanelType = panel_type::kBrenikA;
    frame->m_localPanel.model = "BrenikA";
    frame->m_localPanel.name = "Desk";
    // The first pass keeps the panel, so the second pass opens on the same stored BrenikA before
    // removing it.
    for (bool removeIt : {false, true}) {
        SCOPED_TRACE(removeIt ? "None chosen" : "unchanged OK");
        // As the frame list does before an edit, the frame's own addresses are free for its pages to claim.
        doc.ReleaseDeviceAddress(frame->m_linkAddress);
        doc.ReleaseDeviceAddress(frame->m_secondLinkAddress);
        CFrameSheet sheet(&doc, "Edit Frame");
        sheet.Build(frame, false);
        FrameSheetDialog dialog(sheet, nullptr);
        QWidget* page = openProperties(dialog);
        auto* stored = Find<QRadioButton>(page, "brenikARadio");
        auto* none = Find<QRadioButton>(page, "noPanelRadio");
        EXPECT_TRUE(stored->isChecked());
        EXPECT_FALSE(stored->isEnabled());
        EXPECT_EQ(tip(stored), "A frame of more than 16 inputs takes no Brenik or BrenikA local panel. The one stored "
                               "is kept; choose None to remove it.");
        EXPECT_FALSE(none->isChecked());
        EXPECT_TRUE(none->isEnabled());
        auto* configure = Find<QPushButton>(page, "configureButton");
        EXPECT_FALSE(configure->isEnabled());
        EXPECT_EQ(tip(configure), tip(stored));
        if (removeIt) Click(none);
        Find<QPushButton>(&dialog, "okButton")->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        sheet.CommitPages();
        EXPECT_EQ(frame->m_localPanelType, removeIt ? panel_type::kLocalNone : panel_type::kBrenikA);
        // The stored panel's name survives both passes, since choosing None only changes the type.
        EXPECT_EQ(frame->m_localPanel.name, "Desk") << "the stored panel is not set up again";
    }
}

TEST_F(FramePageWindowsTest, VeltoPortPageShowsEthernetSettingsAndRefusesABadPortNumber)
{
    NewFrame("VEL-47", 47);
    CFrameSheet sheet(&doc, "New Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    // The VEL-47 frame gets four tabs; tab 2 is its port and protocol page.
    ASSERT_EQ(dialog.Tabs()->count(), 4);
    dialog.Tabs()->setCurrentIndex(2);
    QWidget* ports = Find<QWidget>(&dialog, "portProtocolPage");
    EXPECT_EQ(Find<QComboBox>(ports, "protocolCombo")->currentText(), "-1  Alpha");
    EXPECT_FALSE(Find<QWidget>(ports, "serialGroup")->isHidden());

    Find<QComboBox>(ports, "portIndexCombo")->setCurrentIndex(2); // Ethernet1
    EXPECT_TRUE(Find<QWidget>(ports, "serialGroup")->isHidden());
    EXPECT_EQ(Find<QLineEdit>(ports, "portNumberEdit")->text(), "23");
    EXPECT_FALSE(Find<QLineEdit>(ports, "ipAddressEdit")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(ports, "maxConnsCombo")->isHidden());
    EXPECT_FALSE(Find<QLineEdit>(ports, "extraEdit0")->isHidden());

    Find<QComboBox>(ports, "modeCombo")->setCurrentIndex(0); // Client
    EXPECT_TRUE(Find<QLineEdit>(ports, "ipAddressEdit")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>(ports, "maxConnsCombo")->isHidden());

    auto* number = Find<QLineEdit>(ports, "portNumberEdit");
    // 24 is outside 1000–9999 and is neither 23 nor 25. The prompter lives only for the block, so
    // exactly that refusal is expected here.
    number->setText("24");
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Valid Velto Ethernet Port Numbers must be between 1000 & 9999, 23 or 25");
        emit number->editingFinished();
    }
    // 2000 is inside the allowed range, so it is accepted without a prompt.
    number->setText("2000");
    emit number->editingFinished();
    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    const PortSetting& ethernet1 = frame->m_portSettings[10];
    // The port number is stored low byte first: 2000 is 0x07D0, so byte 2 holds 208 and byte 3
    // holds 7.
    EXPECT_EQ(ethernet1[2] | (ethernet1[3] << 8), 2000);
    EXPECT_EQ(ethernet1[4], 0);
}

TEST_F(FramePageWindowsTest, AudioPageAddsAnExceptionForAnInputRange)
{
    NewFrame("VEL-47", 47);
    CFrameSheet sheet(&doc, "New Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    dialog.Tabs()->setCurrentIndex(3);
    QWidget* audio = Find<QWidget>(&dialog, "veltoAudioPage");
    EXPECT_EQ(Find<QComboBox>(audio, "softSwitchCombo")->currentText(), "10.7mS Med");
    EXPECT_TRUE(Find<QWidget>(audio, "advancedArea")->isHidden());
    Find<QCheckBox>(audio, "advancedCheck")->click();
    EXPECT_FALSE(Find<QWidget>(audio, "advancedArea")->isHidden());
    EXPECT_FALSE(Find<QWidget>(audio, "exceptionEditor")->isEnabled());
    Find<QPushButton>(audio, "newExceptionButton")->click();
    EXPECT_TRUE(Find<QWidget>(audio, "exceptionEditor")->isEnabled());
    Find<QComboBox>(audio, "exceptionTypeCombo")->setCurrentIndex(12); // "IP Left Phase Rev"
    // This exception type takes an input range only, so the output range row is hidden.
    EXPECT_TRUE(Find<QLineEdit>(audio, "outputFirstEdit")->parentWidget()->isHidden());
    Find<QLineEdit>(audio, "inputFirstEdit")->setText("8");
    Find<QLineEdit>(audio, "inputLastEdit")->setText("12");
    Find<QComboBox>(audio, "valueCombo")->setCurrentIndex(1);
    Find<QPushButton>(audio, "editorOkButton")->click();
    auto* list = Find<QTreeWidget>(audio, "exceptionList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "IP L Phase Rev");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Yes");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "8-12");

    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    // The list shows one row, yet the frame ends with 24 exceptions, the new one last. Its stored
    // type is 23 although combo index 12 was chosen, so the stored type is not the combo index.
    ASSERT_EQ(frame->m_audioExceptions.size(), 24u);
    EXPECT_EQ(frame->m_audioExceptions.back().m_type, 23);
}

TEST_F(FramePageWindowsTest, ConverterPageWritesItsSettingsWhenOkIsPressedOnIt)
{
    NewFrame("CONV-ADDA", 42);
    CFrameSheet sheet(&doc, "New Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    // The converter page is tab 3, and it is the current tab when OK is clicked.
    ASSERT_EQ(dialog.Tabs()->count(), 4);
    dialog.Tabs()->setCurrentIndex(3);
    QWidget* adda = Find<QWidget>(&dialog, "addaPage");
    // For a non-editable combo this selects the item whose text matches, if there is one.
    Find<QComboBox>(adda, "monitorCombo3")->setCurrentText("-10dB");
    Find<QCheckBox>(adda, "resetShuffleCheck")->setChecked(true);
    Find<QCheckBox>(adda, "advancedCheck")->click();
    Find<QPushButton>(adda, "newExceptionButton")->click();
    Find<QComboBox>(adda, "exceptionTypeCombo")->setCurrentIndex(1); // output rate
    EXPECT_TRUE(Find<QLineEdit>(adda, "inputFirstEdit")->parentWidget()->isHidden());
    Find<QLineEdit>(adda, "outputFirstEdit")->setText("9");
    Find<QLineEdit>(adda, "outputLastEdit")->setText("16");
    Find<QPushButton>(adda, "editorOkButton")->click();
    ASSERT_EQ(Find<QTreeWidget>(adda, "exceptionList")->topLevelItemCount(), 1);

    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    const auto& list = frame->m_audioExceptions;
    ASSERT_EQ(list.size(), 14u);
    EXPECT_EQ(list[9].m_value, 235);
    EXPECT_EQ(list[12].m_type, 9);
    // The new output-rate exception is appended last, with its output range starting at 9.
    EXPECT_EQ(list[13].m_outputRanges.at(0).m_first, 9);
}

TEST_F(FramePageWindowsTest, LegacyMainPageOffersLevelCountsByPartCount)
{
    doc.SetAdvancedFrameWord(0);
    NewFrame("GEN-96", 10);
    CFrameSheet sheet(&doc, "New Frame");
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    QWidget* main = Find<QWidget>(&dialog, "legacyMainPage");
    auto* levels = Find<QComboBox>(main, "levelCountCombo");
    // The level count combo stays hidden while the frame is one part and appears once there are
    // several.
    EXPECT_TRUE(levels->isHidden());
    Find<QComboBox>(main, "splitCountCombo")->setCurrentIndex(2);
    EXPECT_FALSE(levels->isHidden());
    EXPECT_EQ(levels->count(), 3);
    // 96 inputs split into three parts of 32, so the second part ends at 64.
    EXPECT_EQ(Find<QLineEdit>(main, "inputToEdit2")->text(), "64");
    EXPECT_TRUE(Find<QComboBox>(main, "levelCombo2")->isHidden());
    // Index 1 reveals the second level combo but not the third.
    levels->setCurrentIndex(1);
    EXPECT_FALSE(Find<QComboBox>(main, "levelCombo2")->isHidden());
    EXPECT_TRUE(Find<QComboBox>(main, "levelCombo3")->isHidden());
}

} // namespace

// Each refused key must beep once, counted against the beep count read first so that earlier beeps
// don't matter.
TEST(PageControls, RefusedTypingBeeps)
{
    QWidget page;
    QLineEdit* hex = frames::page_controls::HexEdit(&page, "hexEdit");
    QLineEdit* number = frames::page_controls::NumberEdit(&page, "numberEdit");
    auto type = [](QLineEdit* edit, const QString& text) {
        for (QChar c : text) {
            // The key code is the upper-case character, which matches Qt's key values for letters
            // and digits; the event text is the character as typed.
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    };
    const int before = fw::WarningBeepCount();
    // G is refused, F is accepted, and 3 is refused as a third digit: three beeps with the 'a'
    // typed below.
    type(hex, "1G"); // not a hexadecimal digit
    type(hex, "F3"); // the third digit is over the length
    EXPECT_EQ(hex->text(), "1F");
    type(number, "12a");
    EXPECT_EQ(number->text(), "12");
    EXPECT_EQ(fw::WarningBeepCount(), before + 3);
}

namespace {

TEST_F(FramePageWindowsTest, KryFrameSheetOpensItsKryPages)
{
    NewFrame("KRY-ROUTER", 48);
    frame->m_name = "KRY";
    frame->m_linkAddress = 0x40;
    // The frame is given a full size so its pages open on existing data rather than on a new
    // frame.
    frame->m_inputCount = frame->m_outputCount = 576;
    frame->m_divisions[0].m_lastOutput = 576;
    frame->m_optionLines.count = 1;
    frame->m_optionLines.lines[0] = "Custom=1";
    CFrameSheet sheet(&doc, "Frame Properties");
    sheet.Build(frame, false);
    {
        // The whole sheet's dialog is scoped, so it is destroyed before the page-only dialog is
        // built over the same sheet.
        FrameSheetDialog whole(sheet, nullptr);
        ASSERT_EQ(whole.Tabs()->count(), 4);
        EXPECT_EQ(whole.Tabs()->tabText(1), "KRY Router Configuration");
        EXPECT_EQ(whole.Tabs()->tabText(2), "Route Settings");
        EXPECT_EQ(whole.Tabs()->tabText(3), "KRY Crolt LUMO Mapping");
    }
    // An existing frame's settings are left as they are while no page is shown; this one has none yet.
    EXPECT_TRUE(frame->m_audioExceptions.empty());
    // Fills the frame's defaults itself, which gives it the 30 exceptions checked below.
    CKryPageModel::FillFrameDefaults(*frame);

    // The Kry pages in a sheet of their own, so that the main page's checks stay out of this test.
    PageSheetDialog dialog({&sheet.m_kry, &sheet.m_krySlot, &sheet.m_kryCroltLumo}, "KRY", "krySheet",
                           &CreateFramePageWindow, nullptr);
    QWidget* kry = Find<QWidget>(&dialog, "kryConfigPage");
    ASSERT_NE(kry, nullptr);
    // This is the setting whose stored entry, entry 2, is checked after the commit.
    Find<QComboBox>(kry, "psuBricksCombo")->setCurrentIndex(1);
    dialog.Tabs()->setCurrentIndex(1);
    // Leaving the configuration page writes nothing yet.
    ASSERT_EQ(frame->m_audioExceptions.size(), 30u);
    EXPECT_EQ(frame->m_audioExceptions[2].m_value, 3);
    EXPECT_EQ(Find<QTreeWidget>(&dialog, "outputTree")->topLevelItemCount(), 1);
    dialog.Tabs()->setCurrentIndex(2);
    Find<QWidget>(&dialog, "kryCroltLumoPage");
    // Accepting directly closes the dialog as OK does, without clicking a button.
    dialog.accept();
    sheet.CommitPages();
    // OK stored the changed setting in its entry, ranges and all, and wrote no option line the frame did not have.
    ASSERT_EQ(frame->m_audioExceptions.size(), 30u);
    // The new choice replaced only the value of entry 2, keeping its type and its one input range.
    EXPECT_EQ(frame->m_audioExceptions[2].m_type, 2);
    EXPECT_EQ(frame->m_audioExceptions[2].m_value, 1);
    EXPECT_EQ(frame->m_audioExceptions[2].m_inputRanges.size(), 1u);
    // The option lines are left as the frame had them, one custom line and no added ones.
    EXPECT_EQ(frame->m_optionLines.count, 1);
    EXPECT_EQ(frame->m_optionLines.lines[0], "Custom=1");
}

// The configuration page shows the route map of the frame's mode in a dual grid view: source blocks across,
// destination blocks and their levels down.
TEST_F(FramePageWindowsTest, KryConfigPageShowsTheRouteMapOfTheFramesMode)
{
    NewFrame("KRY-ROUTER", 48);
    frame->m_kryMapMode = 0;
    CFrameSheet sheet(&doc, "Frame Properties");
    sheet.Build(frame, false);
    PageSheetDialog dialog({&sheet.m_kry}, "KRY", "krySheet", &CreateFramePageWindow, nullptr);
    auto* show = Find<QPushButton>(&dialog, "routerMapButton");
    ASSERT_NE(show, nullptr);

    bool opened = false;
    // Runs once the map window's modal loop has started inside the click below. 'opened' proves it
    // ran, since an ASSERT inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [&opened] {
        auto* map = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(map, nullptr);
        opened = true;
        EXPECT_EQ(map->windowTitle(), "KRY Router Map - Mode 0");
        auto* view = map->findChild<CDualGridView*>();
        auto* grid = map->findChild<CDualGridCtrl*>("Grid");
        ASSERT_TRUE(view && grid);
        // The control id is the code that CellClicked reports back.
        EXPECT_EQ(grid->ControlId(), 1125);
        std::string rowLabel;
        std::string columnLabel;
        // Blocks are 288 wide: column 11 spans sources 2016–2303 and row 7 spans destinations
        // 1440–1727.
        ASSERT_TRUE(grid->Model().GetCellLabels(7, 11, rowLabel, columnLabel));
        EXPECT_EQ(rowLabel, "Destinations 1440-1727 level 1");
        EXPECT_EQ(columnLabel, "Sources 2016-2303");
        // Column 8, row 0 has no labels, so the call returns false.
        EXPECT_FALSE(grid->Model().GetCellLabels(8, 0, rowLabel, columnLabel));
        // Mode 0 routes source block 1 to destination block 1 on level 1, and nothing to destination block 2.
        char symbol = 0;
        EXPECT_TRUE(grid->Model().GetCellSymbol(1, 3, symbol));
        EXPECT_EQ(symbol, 'X');
        EXPECT_TRUE(grid->Model().GetCellSymbol(0, 4, symbol));
        EXPECT_EQ(symbol, '\0');

        const DualGridLayout& l = grid->Layout();
        // The centre of the cell at column 1, row 3, in the grid's layout coordinates.
        const QPoint point(l.CellLeft(1) + l.cell / 2, l.CellTop(3) + l.cell / 2);
        std::vector<std::array<int, 3>> clicks;
        QObject::connect(grid, &CDualGridCtrl::CellClicked, [&clicks](int code, int column, int row) {
            clicks.push_back({code, column, row});
        });
        QWidget* viewport = grid->viewport();
        const QPointF global = viewport->mapToGlobal(QPointF(point));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(point), global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &right);
        // Only the left press emits CellClicked, with the control id, column and row; the right
        // press adds nothing.
        EXPECT_EQ(clicks, (std::vector<std::array<int, 3>>{{1125, 1, 3}}));

        // A tooltip at the same cell joins its row label and column label with " - ".
        QHelpEvent help(QEvent::ToolTip, point, global.toPoint());
        QApplication::sendEvent(viewport, &help);
        EXPECT_EQ(QToolTip::text(), "Destinations 288-575 level 1 - Sources 288-575");
        EXPECT_EQ(grid->ToolTipAt(QPoint(2, 2)), "") << "the corner is no cell";

        // The window fits the smallest screen and the grid follows the view when it is resized.
        EXPECT_LE(map->frameGeometry().width(), 1366);
        EXPECT_LE(map->frameGeometry().height(), 768);
        // The window is shrunk below the grid's height so that a vertical scroll bar is needed.
        map->resize(300, 250);
        QApplication::processEvents();
        EXPECT_EQ(grid->geometry(), view->rect());
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        // The scroll range is the grid's full height minus the height that shows, so the last row
        // can reach the bottom.
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), l.totalHeight - viewport->height());
        // Rejecting ends the modal loop, which lets the click below return.
        map->reject();
    });
    show->click();
    EXPECT_TRUE(opened);
    // Showing the map does not change the frame's mode.
    EXPECT_EQ(frame->m_kryMapMode, 0);

    // A mode whose route map Daventor is not given says what is missing and opens nothing.
    frame->m_kryMapMode = 15;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(KryModeMissingData(15, LoadKryHardwareData(KryHardwareDataPath())));
    show->click();
}

} // namespace
