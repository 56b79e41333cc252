// Every dialog and window that the main window's commands open fits a 1366x768 screen with its closing buttons
// in view, on a document filled to the brim and on one whose every name is 255 characters long. (ctest gives
// this program a 1366x768 offscreen screen; on a smaller one the windows fit that screen, which is stricter.)
#include "app/CommandTable.h"
#include "app/ui/DaventorApp.h"
#include "app/ui/MainFrame.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ui/ShownPart.h"
#include "util/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace app;
using namespace fw;
using namespace model;
using namespace util;

using daventor_test::ProfileSandbox;

namespace {

constexpr QSize kSmallScreen(1366, 768);

// Answers every question with its most cautious button and cancels every file dialog (the fallback seams), so
// each command stops at its first window.
struct Seams
{
    Seams() : prompter(fw::SetPrompter(nullptr)), chooser(fw::SetFileChooser(nullptr)) {}
    ~Seams()
    {
        fw::SetPrompter(prompter);
        fw::SetFileChooser(chooser);
    }
    fw::Prompter* prompter;
    fw::FileChooser* chooser;
};

std::string Name(const std::string& base, int index, int length)
{
    std::string name = base + std::to_string(index);
    if (length > static_cast<int>(name.size())) name += std::string(static_cast<size_t>(length) - name.size(), 'W');
    return name;
}

// A document with every table in use: all levels, a thousand sources and destinations with salvos, mappings,
// tie-lines, frames, panels, special interfaces and controller records. nameLength 0 keeps names short.
void FillDocument(CDaventorDoc& doc, int nameLength)
{
    const int n = nameLength > 0 ? nameLength : 8;
    for (int l = 0; l < 8; ++l) {
        CLevel* level = doc.GetLevel(l);
        level->m_enabled = 1;
        level->m_name = Name("LEV", l, n);
        level->m_printedLegend = Name("P", l, n);
        level->m_lcdLegend = Name("L", l, n);
        level->m_refCount = 1;
        level->m_refs[0] = {1, 1000, 1, 1000, 'a', 0};
    }
    for (int i = 0; i < 1000; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = Name("SRC", i, n);
        s->m_description = Name("source ", i, n);
        s->m_printedLegend = Name("P", i, n);
        s->m_lcdLegend = Name("L", i, n);
        s->m_levelEnable.fill(1);
        for (auto& inputs : s->m_divisionInputs)
            inputs.fill(i + 1);
        CDestination* d = doc.AddDestination();
        d->m_name = Name("DST", i, n);
        d->m_description = Name("destination ", i, n);
        d->m_levelEnable.fill(1);
        for (auto& outputs : d->m_divisionOutputs)
            outputs.fill(i + 1);
    }
    for (int i = 0; i < 100; ++i) {
        CSalvo* salvo = doc.AddSalvo();
        salvo->m_name = Name("SAL", i, n);
        salvo->m_description = Name("salvo ", i, n);
        CXpt* route = doc.AddRouteMapping();
        route->m_level = 0xFF;
        route->m_destination = i;
        route->m_source = i;
        route->m_description = Name("route ", i, n);
        CXpt* xpt = doc.AddCrosspointMapping();
        xpt->m_destination = i;
        xpt->m_source = i;
        xpt->m_description = Name("xpt ", i, n);
    }
    for (int i = 0; i < 20; ++i) {
        CTieLine* tie = doc.AddTieLine();
        tie->m_name = Name("TIE", i, n);
        tie->m_destinationLevel = 1;
    }
    for (int i = 0; i < 16; ++i) {
        CFrame* frame = doc.AddFrame();
        frame->m_name = Name("FRAME", i, n);
        frame->m_partNumber = Name("PART", i, n);
        frame->m_description = Name("frame ", i, n);
        frame->m_linkAddress = 0x10 + i;
        CPanel* panel = doc.AddPanel();
        panel->name = Name("PANEL", i, n);
        panel->model = Name("MODEL", i, n);
        panel->description = Name("panel ", i, n);
        auto port = std::make_unique<CParallelPort>();
        port->m_name = Name("PORT", i, n);
        port->m_model = Name("PARALLEL", i, n);
        port->m_description = Name("port ", i, n);
        doc.AddSpecialInterface(std::move(port));
        CScUser* user = doc.AddScUser();
        user->m_name = Name("USER", i, n);
        user->m_group = Name("GROUP", i, n);
    }
    for (int i = 0; i < 64; ++i)
        if (CInput* input = doc.CreateInputAt(i))
            for (int l = 0; l < 8; ++l)
                input->m_levelNames[static_cast<size_t>(l)] = Name("IN", i, n);
    doc.m_systemName = Name("SYSTEM", 1, n);
    doc.m_systemVersion = Name("VERSION", 1, n);
    doc.m_author = Name("AUTHOR", 1, n);
    doc.m_job = Name("JOB", 1, n);
    doc.m_notes = Name("NOTES", 1, n);
}

struct Problem
{
    std::string where;
    std::string what;
};

class WindowInspector
{
public:
    WindowInspector()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void SetCommand(std::string command) { m_command = std::move(command); }
    const std::vector<Problem>& Problems() const { return m_problems; }
    int Inspected() const { return m_inspected; }

    // Inspects and closes every window other than the main window that is open now.
    void CloseOthers(QWidget* main)
    {
        for (int round = 0; round < 5; ++round) {
            bool any = false;
            // Inspecting one window runs the event loop, which may delete a later one (the start-up picture
            // closes itself on a timer), so the list is held through guarded pointers.
            std::vector<QPointer<QWidget>> windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                windows.emplace_back(w);
            for (QWidget* w : windows) {
                if (w == nullptr || w == main || !w->isVisible() || w->isHidden()) continue;
                any = true;
                Handle(w);
            }
            if (!any) return;
            QApplication::processEvents();
        }
    }

private:
    void Poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) Handle(modal);
    }

    void Handle(QWidget* window)
    {
        if (window->inherits("app::CSplashWnd")) { // the start-up picture closes by itself
            window->close();
            return;
        }
        if (m_seen.insert(window).second) {
            // A later window may be made at the same address.
            QObject::connect(window, &QObject::destroyed, &m_timer, [this, window] { m_seen.erase(window); });
            Inspect(window);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
            return;
        }
        // Still open after Cancel (a question answered No): close it without asking again.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->done(QDialog::Rejected);
        else
            window->hide();
    }

    void Inspect(QWidget* window)
    {
        ++m_inspected;
        QApplication::processEvents();
        const std::string where =
            m_command + ": " + window->metaObject()->className() + " \"" + window->windowTitle().toStdString() + "\"";
        const QSize limit = kSmallScreen;
        const QRect frame = window->frameGeometry();
        if (frame.width() > limit.width() || frame.height() > limit.height())
            m_problems.push_back({where, "is " + std::to_string(frame.width()) + "x" + std::to_string(frame.height())});
        int closing = 0;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!IsClosingButton(*button) || !button->isVisibleTo(window)) continue;
            ++closing;
            if (daventor_test::ShownPart(button, window).size() != button->size())
                m_problems.push_back({where, button->text().toStdString() + " is out of view"});
        }
        // Qt's print preview is closed from its title bar.
        if (closing == 0 && !qobject_cast<QPrintPreviewDialog*>(window))
            m_problems.push_back({where, "shows no OK, Cancel or Close"});
    }

    QTimer m_timer;
    std::string m_command;
    std::set<QWidget*> m_seen;
    std::vector<Problem> m_problems;
    int m_inspected = 0;
};

void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& ids)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup())
            CollectCommands(item.items, ids);
        else if (item.id != 0)
            ids.push_back(item.id);
    }
}

class AllWindowsFit : public ::testing::TestWithParam<int>
{
protected:
    ProfileSandbox sandbox;
    Seams seams;
};

} // namespace

TEST_P(AllWindowsFit, EveryCommandWindowFitsTheScreen)
{
    // No serial line behind the ports: commands that talk to the system fail at once instead of waiting.
    sandbox.WriteProfile("[Communications]\nDevice COM1=/nonexistent/tty\n");
    CDaventorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CDaventorDoc& doc = *app.GetDocument();
    CMainFrame& frame = *app.GetMainFrame();
    FillDocument(doc, GetParam());

    std::vector<int> commands;
    CollectCommands(MainMenu(), commands);
    for (const Accelerator& key : ExtraAccelerators())
        commands.push_back(key.id);
    // Leaving, help in a browser and the recent files are not windows of ours.
    const std::set<int> skipped = {app::cmd::AppExit, app::cmd::HelpIndex, app::cmd::FileMru1, app::cmd::FileNew,
                                   app::cmd::FileOpen};

    WindowInspector inspector;
    // Each generation offers its own commands.
    for (float generation : {7.0f, 9.0f, 10.0f}) {
        doc.SetRouterVersion(generation);
        frame.RefreshView();
        for (int id : commands) {
            if (skipped.count(id)) continue;
            inspector.SetCommand(std::to_string(generation) + " " + CommandText(id) + " (" + std::to_string(id) + ")");
            frame.RunCommand(id);
            inspector.CloseOthers(&frame);
        }
    }
    for (const Problem& problem : inspector.Problems())
        ADD_FAILURE() << problem.where << " " << problem.what;
    EXPECT_GT(inspector.Inspected(), 30);
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Documents, AllWindowsFit, ::testing::Values(0, 255),
                         [](const auto& test) { return test.param ? "LongNames" : "FullDocument"; });
