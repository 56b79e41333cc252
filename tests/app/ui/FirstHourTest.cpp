// A new user's first hour on a fresh profile: the program starts, seeds its device catalogue, and every router
// type, panel model and special interface of that catalogue can be added through the form's buttons, the choosers
// and the sheets, answering each window as a user would.
#include "app/ui/DaventorApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WinformView.h"
#include "frames/DeviceCatalogue.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace app;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Runs `act` on the next modal dialog that opens over `below` (the modal window open now, if any), from the event
// loop of the opener's exec.
void OnNextModal(std::function<void(QDialog&)> act)
{
    QWidget* below = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    timer->setObjectName("nextModalWatch");
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, below, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == below) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

template <typename T> T* Child(QWidget& root, const char* name)
{
    T* widget = root.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void ClickOk(QDialog& dialog)
{
    Child<QPushButton>(dialog, "okButton")->click();
}

// Accepts the sheet or window that opens next.
void AcceptNextWindow(const std::string& what)
{
    OnNextModal([what](QDialog& window) {
        SCOPED_TRACE(what);
        ClickOk(window);
        if (window.isVisible()) { // a page refused: say which, and leave
            ADD_FAILURE() << what << ": the window stayed open";
            window.reject();
        }
    });
}

std::vector<std::string> ShippedList(const std::string& list)
{
    for (const fw::ProfileSection& section : fw::Profile::ParseSections(frames::catalogue::ShippedText()))
        if (section.name == list) {
            std::vector<std::string> values;
            for (const auto& [key, value] : section.keys)
                values.push_back(value);
            return values;
        }
    return {};
}

class FirstHour : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<CDaventorApp>();
        ASSERT_TRUE(app->InitInstance({}));
        // Levels, sources and destinations have their own editors and tests; the system needs a few of each.
        for (int i = 0; i < 2; ++i) {
            doc().GetLevel(i)->m_enabled = 1;
            doc().GetLevel(i)->m_name = i == 0 ? "VIDEO" : "AUDIO";
        }
        for (int i = 0; i < 4; ++i) {
            doc().AddSource()->m_name = "SRC" + std::to_string(i + 1);
            doc().AddDestination()->m_name = "DST" + std::to_string(i + 1);
        }
        UpdateButtons();
    }
    void UpdateButtons()
    {
        doc().UpdateMenuStates();
        app->GetMainFrame()->GetView().UpdateButtonStates();
    }
    void TearDown() override
    {
        // A watch whose window never opened must not act on the next test's windows.
        for (QTimer* watch : qApp->findChildren<QTimer*>("nextModalWatch", Qt::FindDirectChildrenOnly))
            delete watch;
        app->ExitInstance();
        app.reset();
    }
    CDaventorDoc& doc() { return *app->GetDocument(); }
    void Click(const char* button)
    {
        auto* pushButton = app->GetMainFrame()->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(pushButton && pushButton->isEnabled()) << button;
        pushButton->click();
    }

    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    std::unique_ptr<CDaventorApp> app;
};

TEST_F(FirstHour, EveryRouterTypeOfTheShippedCatalogueBecomesAFrame)
{
    const std::vector<std::string> parts = ShippedList("Routers");
    ASSERT_GE(parts.size(), 30u);
    OnNextModal([&](QDialog& frames) {
        for (const std::string& part : parts) {
            OnNextModal([&part](QDialog& chooser) {
                SCOPED_TRACE(part);
                Child<QCheckBox>(chooser, "currentRangeCheck")->setChecked(false);
                Child<QRadioButton>(chooser, "allRadio")->click();
                auto* list = Child<QListWidget>(chooser, "typeList");
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->text().section('\t', 0, 0).toStdString() == part) list->setCurrentRow(row);
                AcceptNextWindow(part);
                ClickOk(chooser);
            });
            Child<QPushButton>(frames, "newButton")->click();
        }
        ClickOk(frames);
    });
    Click("framesButton");

    std::set<std::string> made;
    for (const auto& frame : doc().Frames())
        made.insert(frame->m_partNumber);
    EXPECT_EQ(made, std::set<std::string>(parts.begin(), parts.end()));
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(FirstHour, EveryPanelModelOfTheShippedCatalogueBecomesAPanel)
{
    const std::vector<std::string> models = ShippedList("Panels");
    ASSERT_EQ(models.size(), 33u);
    CFrame* router = doc().AddFrame(); // panels come after a frame (the form enables them in that order)
    router->m_partNumber = "PHY-AV-59";
    router->m_typeCode = 59;
    UpdateButtons();
    // Generation 10 offers the E-series models its controller takes; the classic models belong to generation 8.
    for (float generation : {10.0f, 8.0f}) {
        doc().SetRouterVersion(generation);
        OnNextModal([&](QDialog& panels) {
            int offered = -1;
            for (int item = 0; item != offered; ++item) {
                OnNextModal([&, item](QDialog& chooser) {
                    auto* types = Child<QComboBox>(chooser, "panelTypeCombo");
                    offered = types->count();
                    if (item >= offered) {
                        chooser.reject();
                        return;
                    }
                    types->setCurrentIndex(item);
                    AcceptNextWindow(types->currentText().toStdString());
                    ClickOk(chooser);
                });
                Child<QPushButton>(panels, "newButton")->click();
            }
            ClickOk(panels);
        });
        Click("panelsButton");
    }

    std::set<std::string> made;
    for (const auto& panel : doc().Panels())
        made.insert(panel->model);
    EXPECT_EQ(made, std::set<std::string>(models.begin(), models.end()));
}

TEST_F(FirstHour, EverySpecialInterfaceKindOfTheShippedCatalogueBecomesAnInterface)
{
    const std::vector<std::string> kinds = ShippedList("Special Interfaces");
    ASSERT_EQ(kinds.size(), 16u);
    OnNextModal([&](QDialog& interfaces) {
        auto* available = Child<QListWidget>(interfaces, "availableList");
        ASSERT_EQ(available->count(), static_cast<int>(kinds.size()));
        for (int row = 0; row < available->count(); ++row) {
            available->setCurrentRow(row);
            AcceptNextWindow(available->item(row)->text().toStdString());
            Child<QPushButton>(interfaces, "newButton")->click();
        }
        ClickOk(interfaces);
    });
    Click("specialInterfacesButton");

    std::set<std::string> made;
    for (const auto& record : doc().SpecialInterfaceList()) {
        if (auto* panel = dynamic_cast<const CPanel*>(record.get())) made.insert(panel->model);
        if (auto* port = dynamic_cast<const CParallelPort*>(record.get())) made.insert(port->m_model);
        if (auto* frame = dynamic_cast<const CFrame*>(record.get())) made.insert(frame->m_partNumber);
    }
    EXPECT_EQ(made, std::set<std::string>(kinds.begin(), kinds.end()));
}

} // namespace
