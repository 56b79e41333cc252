/*
 * Drives the special-interface windows: the list dialog that makes and edits interfaces by
 * double-click, and the sheets for status displays, expanders, BrintelE frames and Tremmet panels.
 * Modal sheets are reached through OnNextModal, which is queued before the call that opens the
 * sheet and runs its checks inside the sheet's event loop. Sheets built directly are shown in a
 * dialog and committed with CommitPages after OK, while EditSpecialInterfaceWithSheet returns
 * whether OK was pressed and applies the edit itself.
 */
#include "frames/ui/InterfaceWindows.h"
#include "frames/InterfaceList.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Three special interfaces in list order, each with a part number and description; only BRINTELE
// carries a Frame Use, matching the type code its test gives the frame.
const char* kCatalogue = "[Special Interfaces]\n0=MORRENT\n1=COSSEL\n2=BRINTELE\n"
                         "[MORRENT]\nPart Number=Morrent\nDescription=Status display\n"
                         "[COSSEL]\nPart Number=Cossel\nDescription=Expander\n"
                         "[BRINTELE]\nPart Number=BrintelE\nDescription=Controller\nFrame Use=55\n";

template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Runs `act` on the next modal dialog once its event loop is running.
void OnNextModal(std::function<void(QDialog&)> act)
{
    // A zero-delay timer runs once control reaches an event loop, which is the modal's own loop
    // after exec starts; act is moved into the lambda so it outlives this call.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

struct InterfaceWindowsTest : ::testing::Test
{
    // The catalogue is written before any dialog reads it, and only two levels are enabled, which
    // is why levelList1 offers two rows.
    void SetUp() override
    {
        sandbox.WriteProfile(kCatalogue);
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 2;
        }
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(InterfaceWindowsTest, DoubleClickOnATypeMakesTheInterfaceThroughItsSheet)
{
    InterfaceListDialog dialog(doc, nullptr);
    auto* available = Find<QListWidget>(&dialog, "availableList");
    // Each available row shows the section name and description separated by a tab.
    ASSERT_EQ(available->count(), 3);
    EXPECT_EQ(available->item(0)->text(), "MORRENT\tStatus display");
    available->setCurrentRow(0);

    OnNextModal([](QDialog& sheet) {
        // The sheet title joins the part number and the description.
        EXPECT_EQ(sheet.windowTitle(), "Morrent Status display");
        auto* address = Find<QLineEdit>(&sheet, "addressEdit");
        EXPECT_EQ(address->text(), "0");
        // setText fires the address edit's change signal, so the hex edit follows at once: 20 is
        // 0x14.
        address->setText("20");
        EXPECT_EQ(Find<QLineEdit>(&sheet, "hexAddressEdit")->text(), "14");
        Find<QLineEdit>(&sheet, "nameEdit")->setText("Gallery");
        Find<QRadioButton>(&sheet, "line525Radio")->setChecked(true);
        Find<QComboBox>(&sheet, "displayOptionCombo")->setCurrentIndex(2);
        Find<QPushButton>(&sheet, "okButton")->click();
    });
    // Emitting the signal acts as a double-click; the queued checks run and press OK before emit
    // returns.
    emit available->itemDoubleClicked(available->item(0));

    ASSERT_EQ(doc.SpecialInterfaceList().size(), 1u);
    auto* frame = dynamic_cast<CFrame*>(doc.SpecialInterfaceList()[0].get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_linkAddress, 20);
    EXPECT_EQ(frame->m_name, "Gallery");
    EXPECT_EQ(frame->m_inputCount, 1);
    EXPECT_EQ(frame->m_outputCount, 2);
    // OK claims address 20 for the new interface, and the defined list selects the new row.
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));
    auto* defined = Find<QListWidget>(&dialog, "definedList");
    ASSERT_EQ(defined->count(), 1);
    EXPECT_EQ(defined->currentRow(), 0);
    EXPECT_EQ(Find<QLabel>(&dialog, "countLabel")->text(), "1");

    // A double-click on the defined interface edits it; Cancel leaves it as it was.
    OnNextModal([](QDialog& sheet) {
        EXPECT_EQ(Find<QLineEdit>(&sheet, "addressEdit")->text(), "20");
        Find<QLineEdit>(&sheet, "nameEdit")->setText("Changed");
        Find<QPushButton>(&sheet, "cancelButton")->click();
    });
    emit defined->itemDoubleClicked(defined->item(0));
    // Cancel leaves the name as it was and address 20 still claimed.
    EXPECT_EQ(frame->m_name, "Gallery");
    EXPECT_FALSE(doc.IsDeviceAddressFree(20));
}

TEST_F(InterfaceWindowsTest, StatusDisplaysGreyedConfigureSaysWhy)
{
    InterfaceListDialog dialog(doc, nullptr);
    auto* available = Find<QListWidget>(&dialog, "availableList");
    available->setCurrentRow(0);
    QString reason;
    bool enabled = true;
    OnNextModal([&](QDialog& sheet) {
        // The Properties page is found by its tab text, and events are processed so it lays out
        // before the button is read.
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Properties") tabs->setCurrentIndex(i);
        QApplication::processEvents();
        auto* configure = Find<QPushButton>(&sheet, "configureButton");
        enabled = configure->isEnabled();
        // A synthesized tooltip event asks the disabled button for its tooltip; the fixture
        // defines no destinations, which is the reason expected.
        QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), configure->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(configure, &help);
        reason = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        Find<QPushButton>(&sheet, "cancelButton")->click();
    });
    emit available->itemDoubleClicked(available->item(0));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(reason.startsWith("No destinations are defined yet")) << reason.toStdString();
}

TEST_F(InterfaceWindowsTest, ExpanderRsStandardWaitsForRsMode)
{
    CFrame* frame = new CFrame;
    frame->m_partNumber = "Cossel";
    doc.AddSpecialInterface(std::unique_ptr<fw::Serializable>(frame));
    CInterfaceSheet sheet(&doc, "Cossel Expander");
    // A new expander starts in Hemlin mode with RS232 and RS422 both unchecked and disabled.
    ASSERT_TRUE(sheet.Build(InterfaceRow::Expander, frame, true));
    InterfaceSheetDialog dialog(sheet, nullptr);
    auto* rs232 = Find<QRadioButton>(&dialog, "rs232Radio");
    auto* rs422 = Find<QRadioButton>(&dialog, "rs422Radio");
    EXPECT_FALSE(rs232->isChecked() || rs422->isChecked());
    EXPECT_FALSE(rs232->isEnabled() || rs422->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "hemlinRadio")->isChecked());

    // Choosing RS mode enables both standards.
    Find<QRadioButton>(&dialog, "rsModeRadio")->click();
    EXPECT_TRUE(rs232->isEnabled() && rs422->isEnabled());
    rs422->click();
    dialog.Tabs()->setCurrentIndex(2); // past the frame properties page
    EXPECT_EQ(dialog.Tabs()->tabText(dialog.Tabs()->currentIndex()), "Panel Data");
    // Both enabled levels are offered and preselected; deselecting the second leaves only the
    // first for the subpanel.
    ASSERT_EQ(Find<QListWidget>(&dialog, "levelList1")->count(), 2);
    EXPECT_EQ(Find<QListWidget>(&dialog, "levelList1")->selectedItems().size(), 2);
    Find<QListWidget>(&dialog, "levelList1")->item(1)->setSelected(false);
    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    sheet.CommitPages();
    // After OK and CommitPages the expander has one input and one output, and subpanel 0 holds 1.
    EXPECT_EQ(frame->m_inputCount, 1);
    EXPECT_EQ(frame->m_outputCount, 1);
    EXPECT_EQ(frame->m_localPanel.subpanelLevels[0], 1);
}

TEST_F(InterfaceWindowsTest, BrintelESheetStaysOpenOnAnAddressInUse)
{
    CFrame* frame = new CFrame;
    frame->m_partNumber = "BrintelE";
    frame->m_typeCode = 55;
    frame->m_linkAddress = 3;
    doc.AddSpecialInterface(std::unique_ptr<fw::Serializable>(frame));
    doc.ClaimDeviceAddress(3);
    // With 0x12 claimed, typing 12 into the hex address edit collides.
    doc.ClaimDeviceAddress(0x12); // a panel's

    OnNextModal([](QDialog& sheet) {
        auto* tabs = Find<QTabWidget>(&sheet, "pageTabs");
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(Find<QWidget>(&sheet, "brintelPage")->windowTitle(), "BrintelE");
        EXPECT_EQ(Find<QLineEdit>(&sheet, "addressEdit")->text(), "03"); // its own address is accepted
        Find<QLineEdit>(&sheet, "addressEdit")->setText("12");
        {
            daventor_test::ScriptedPrompter prompts;
            prompts.Expect("Hemlin Address already in use please choose another");
            // An address in use raises the prompt and keeps the sheet open with the typed text
            // kept.
            Find<QPushButton>(&sheet, "okButton")->click();
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_EQ(Find<QLineEdit>(&sheet, "addressEdit")->text(), "12");
        }
        Find<QLineEdit>(&sheet, "addressEdit")->setText("13");
        Find<QPushButton>(&sheet, "okButton")->click();
    });
    // Releasing the frame's own address first lets the sheet show 03 and accept it; on OK the new
    // address 0x13 is written and claimed.
    doc.ReleaseDeviceAddress(3); // as the form does before the sheet
    EXPECT_TRUE(HasSpecialInterfaceSheet(*frame, doc));
    EXPECT_TRUE(EditSpecialInterfaceWithSheet(*frame, doc, nullptr));
    EXPECT_EQ(frame->m_linkAddress, 0x13);
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x13));
}

TEST_F(InterfaceWindowsTest, TremmetWindowChoicesStayOutOfTheRecordUntilOk)
{
    // Three destinations give the destination combo entries to choose from.
    for (int i = 0; i < 3; ++i)
        doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
    auto* panel = new CPanel;
    panel->model = "Tremmet";
    panel->address = 0x21;
    // keyType holds twelve window entries followed by twelve more at offset 12; window w's pair is
    // w and 12 + w, starting at 0 and 1.
    for (int w = 0; w < 12; ++w) {
        panel->keyType[static_cast<size_t>(w)] = 0;
        panel->keyType[static_cast<size_t>(12 + w)] = 1;
    }
    doc.AddSpecialInterface(std::unique_ptr<fw::Serializable>(panel));

    bool ok = false;
    // The same script runs twice, pressing Cancel or OK by the ok flag captured by reference;
    // choices made for window 1 must not show on window 0.
    auto edit = [&] {
        OnNextModal([&ok](QDialog& sheet) {
            auto* window = Find<QComboBox>(&sheet, "windowCombo");
            EXPECT_EQ(window->count(), 12);
            window->setCurrentIndex(1);
            Find<QComboBox>(&sheet, "destinationCombo")->setCurrentIndex(2);
            Find<QComboBox>(&sheet, "levelCombo")->setCurrentIndex(1);
            window->setCurrentIndex(0);
            EXPECT_EQ(Find<QComboBox>(&sheet, "destinationCombo")->currentIndex(), 0);
            Find<QPushButton>(&sheet, ok ? "okButton" : "cancelButton")->click();
        });
        return EditSpecialInterfaceWithSheet(*panel, doc, nullptr);
    };
    // Cancel leaves both entries of window 1 as they were.
    EXPECT_FALSE(edit());
    EXPECT_EQ(panel->keyType[1], 0);
    EXPECT_EQ(panel->keyType[13], 1);
    ok = true;
    // OK writes the choices for window 1 into both of its entries, each now 2.
    EXPECT_TRUE(edit());
    EXPECT_EQ(panel->keyType[1], 2);
    EXPECT_EQ(panel->keyType[13], 2);
}

} // namespace
