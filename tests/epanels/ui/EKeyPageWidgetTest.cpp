/*
 * Tests drive the key-page widget built over a CEKeyPage, either by emitting its child widgets'
 * signals directly or by sending clicks and keys, and then check that the page model and the panel
 * record follow. The page model state checked is keyButtons, currentKey and shownPrimaryMenu. The
 * fixture builds a document whose levels are all enabled, with four sources and four destinations.
 * Open then binds a fresh panel to a new page and loads a widget over it. Controls are looked up
 * by object name, so a renamed control shows up as a failure naming it.
 */
#include "epanels/ui/EKeyPageWidget.h"

#include "epanels/EKeyPage.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "util/ui/ColorButton.h"
#include "util/ui/WidgetEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

using namespace epanels;

namespace {

// The check is non-fatal, so a missing control records a failure naming it and returns null.
// Callers therefore ASSERT on the pointers before using them.
template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

struct EKeyPageWidgetTest : ::testing::Test
{
    EKeyPageWidgetTest()
    {
        // Names run L1, L2 and so on, and every level is enabled, so no level is hidden from the
        // page.
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = 1;
        }
        // The names SRC1 to SRC4 and DST1 to DST4 are what the legend and display checks later
        // expect. For example, value index 3 reads back as "SRC4".
        for (int i = 0; i < 4; ++i) {
            doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
            doc.AddDestination()->m_name = "DST" + std::to_string(i + 1);
        }
    }
    // The order matters. The panel record gets its type and address before the page is bound, and
    // the page is opened before the widget is built, because Load reads the opened page into the
    // controls. Each call adds another panel and replaces both page and widget, so one test can
    // open several types in turn.
    CEKeyPage& Open(int type)
    {
        panel = doc.AddPanel();
        panel->typeCode = type;
        panel->address = 0x20;
        page = std::make_unique<CEKeyPage>(&doc, type);
        page->SetPanel(panel);
        page->InitNewPanel("Model");
        page->Open();
        widget = std::make_unique<EKeyPageWidget>(*page, nullptr);
        widget->Load();
        return *page;
    }

    // These members are declared before doc, so they are constructed before the document and
    // destroyed after it.
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CPanel* panel = nullptr;
    std::unique_ptr<CEKeyPage> page;
    std::unique_ptr<EKeyPageWidget> widget;
};

TEST_F(EKeyPageWidgetTest, KeysFunctionsAndValuesReachTheRecordOnSave)
{
    Open(29);
    auto* key0 = Find<CColorButton>(widget.get(), "key1153");
    auto* key1 = Find<CColorButton>(widget.get(), "key1155");
    auto* unbound = Find<CColorButton>(widget.get(), "key1174");
    auto* function = Find<QComboBox>(widget.get(), "functionCombo1053");
    auto* values = Find<QComboBox>(widget.get(), "valueList2512");
    auto* legend = Find<QPlainTextEdit>(widget.get(), "legendEdit1377");
    auto* custom = Find<QCheckBox>(widget.get(), "customLegendCheck2515");
    ASSERT_TRUE(key0 && key1 && unbound && function && values && legend && custom);
    // Before any key is framed, the value list is hidden and the custom-legend check is disabled.
    EXPECT_FALSE(values->isVisibleTo(widget.get()));
    EXPECT_FALSE(custom->isEnabled());

    emit key0->keyPressed(key0, 'S');
    emit key1->keyPressed(key1, 'S');
    // The colour checked here is the one KeyChoiceComboTest expects GetKeyColours to give for
    // function code 10.
    EXPECT_EQ(key1->GetBkColor(), QColor(0, 128, 128));
    emit key1->keySetFocus(key1);
    EXPECT_EQ(key1->GetPushedState(), 1);
    // Framing a key shows the value list and sets its index from the key's stored value.
    EXPECT_TRUE(values->isVisibleTo(widget.get()));
    EXPECT_EQ(values->currentIndex(), 1);
    values->setCurrentIndex(3);
    emit values->activated(3);
    // Value index 3 is the fourth source, so the legend built from it starts with that source's
    // name.
    EXPECT_EQ(page->keyButtons[1].value, 3);
    EXPECT_TRUE(legend->toPlainText().startsWith("SRC4"));

    // A button the type leaves unbound carries no key.
    emit unbound->keySetFocus(unbound);
    // Focusing a button with no key leaves the previously framed key current.
    EXPECT_EQ(page->currentKey, 1);

    function->setCurrentIndex(page->functionCombo.Count() - 1);
    emit function->activated(function->currentIndex());
    // Choosing the combo's last entry must not leave the key holding code 10.
    EXPECT_NE(page->keyButtons[1].function, 10);

    emit custom->clicked(true);
    legend->setPlainText("MY\nKEY");
    EXPECT_TRUE(page->keyButtons[1].custom);
    ASSERT_TRUE(page->OnKillActive());
    page->SaveToPanel();
    // The newline typed in the legend edit is stored in the record as CRLF.
    EXPECT_EQ(panel->keyLegend[1], "MY\r\nKEY");
    // Key 0 was set by its 'S' press and was never changed, so it saves as code 10.
    EXPECT_EQ(panel->keyType[0], 10);
}

// Each case pairs a page type with a control only that type's page carries and with the number of
// key buttons it shows. Every layout's size hint must stay within 1366 by 640.
TEST_F(EKeyPageWidgetTest, EveryPageShowsItsOwnGroupsAndFitsTheScreen)
{
    struct Case
    {
        int type;
        int shownKeys;
        const char* own;
    } cases[] = {{24, 48, "menuModeCombo2519"},           {35, 32, "primaryMenuCombo1388"},
                 {28, 29, "displaySubPanelCombo1548"},    {29, 80, "buddyEdit2756"},
                 {32, 40, "displayDestinationCombo1132"}, {33, 44, "editScrollButton2766"},
                 {34, 36, "characterEdit1248"},           {36, 47, "textEdit1247"}};
    for (const Case& c : cases) {
        Open(c.type);
        EXPECT_NE(widget->findChild<QWidget*>(c.own), nullptr) << c.type;
        int shown = 0;
        for (CColorButton* button : widget->findChildren<CColorButton*>())
            if (button->objectName().startsWith("key") && button->isVisibleTo(widget.get())) ++shown;
        EXPECT_EQ(shown, c.shownKeys) << c.type;
        const QSize size = widget->sizeHint();
        EXPECT_LE(size.width(), 1366) << c.type;
        EXPECT_LE(size.height(), 640) << c.type << " " << size.width() << "x" << size.height();
    }
}

// Choosing Take on the framed key points the display label and the display combo at the fourth
// destination, whose name in the fixture is DST4.
TEST_F(EKeyPageWidgetTest, MorvelDisplayLabelsFollowTheTakeKeys)
{
    Open(32);
    auto* key3 = Find<CColorButton>(widget.get(), "key1157");
    auto* function = Find<QComboBox>(widget.get(), "functionCombo1053");
    auto* label = Find<QLabel>(widget.get(), "displayLabel1303");
    auto* display = Find<QComboBox>(widget.get(), "displayCombo1249");
    ASSERT_TRUE(key3 && function && label && display);
    EXPECT_EQ(label->text(), "NONE");
    emit key3->keySetFocus(key3);
    const int take = function->findText("Take");
    function->setCurrentIndex(take);
    emit function->activated(take);
    EXPECT_EQ(label->text(), "DST4");
    EXPECT_EQ(display->currentIndex(), 3);
}

// The widget is shown so that real clicks and key presses reach it. processEvents lets the queued
// events run before the model is checked.
TEST_F(EKeyPageWidgetTest, KeyGroupShowsTheFramedSlotOfTheMenuOnView)
{
    Open(35);
    widget->show();
    CColorButton* key0 = widget->KeyButton(0);
    auto* function = Find<QComboBox>(widget.get(), "functionCombo1053");
    auto* values = Find<QComboBox>(widget.get(), "valueList2512");
    auto* primary = Find<QComboBox>(widget.get(), "primaryMenuCombo1388");
    ASSERT_TRUE(key0 && function && values && primary);
    // functionText looks a function code up in the page's functionCombo data and returns the combo
    // text at that index. It returns an empty string when the code is absent.
    const auto functionText = [&](int code) {
        for (int i = 0; i < page->functionCombo.Count(); ++i)
            if (page->functionCombo.data[static_cast<size_t>(i)] == code) return function->itemText(i);
        return QString();
    };
    const auto shown = [&](const char* why) {
        SCOPED_TRACE(why);
        const EKeyButton& key = page->keyButtons[0];
        EXPECT_EQ(key0->GetPushedState(), 1) << "the key stays framed";
        EXPECT_EQ(function->currentText(), functionText(key.function));
        // The value list is visible exactly when the key holds a function other than 0.
        EXPECT_EQ(values->isVisibleTo(widget.get()), key.function != 0);
        if (key.function != 0) {
            EXPECT_EQ(values->currentIndex(), key.value);
        }
    };

    Click(key0);
    QApplication::processEvents();
    SendKey(key0, Qt::Key_D, "d");
    QApplication::processEvents();
    ASSERT_EQ(page->keyButtons[0].function, keyfn::kDestination);
    shown("menu 1 holds a destination");

    // Menu 2's slot of the framed key is empty: the Key group says so, not what menu 1 holds.
    primary->setFocus();
    SendKey(primary, Qt::Key_Down);
    // The Down key on the primary menu combo moves the shown menu from 0 to 1. keyButtons[0] then
    // reflects that menu's slot.
    ASSERT_EQ(page->shownPrimaryMenu, 1);
    EXPECT_EQ(page->keyButtons[0].function, 0);
    EXPECT_EQ(function->currentText(), functionText(0));
    shown("menu 2 is empty");

    // Each menu's slot keeps its own key and shows it again.
    SendKey(key0, Qt::Key_S, "s");
    QApplication::processEvents();
    ASSERT_EQ(page->keyButtons[0].function, keyfn::kSource);
    SendKey(primary, Qt::Key_Up);
    EXPECT_EQ(page->keyButtons[0].function, keyfn::kDestination);
    shown("back on menu 1");
    SendKey(primary, Qt::Key_Down);
    EXPECT_EQ(page->keyButtons[0].function, keyfn::kSource);
    shown("menu 2 holds a source");
}

} // namespace
