// The application shell in an offscreen session: start-up, file commands through scripted dialogs and prompts,
// the splash window, the form's lists and buttons.
#include "app/CommandTable.h"
#include "app/DownloadRoad.h"
#include "app/ui/AboutBox.h"
#include "app/ui/DaventorApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WinformView.h"
#include "framework/Profile.h"
#include "framework/ui/QtPrompter.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "sim/LudrinTargetSim.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace app;
using namespace fw;
using namespace model;
using namespace util;

using daventor_test::ProfileSandbox;
using daventor_test::ScriptedFileChooser;
using daventor_test::ScriptedPrompter;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    // Checks the condition first, then runs pending events for at most 20 ms per pass. A fast
    // condition therefore ends the wait early, and the last call to done() reports a condition
    // that became true during the final pass. A condition that is never true, as in the splash
    // timing test, just makes this a timed run of the event loop.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The members are destroyed in reverse order, so `app` goes first. That way the application shuts
// down while the sandboxed profile, the scripted prompter and the file chooser it was started with
// still exist.
class AppShell : public ::testing::Test
{
protected:
    // Starts the application; prompts are answered by `prompts`.
    void Start(const QStringList& arguments = {})
    {
        // Making a new application replaces the old one through the unique_ptr. The test that
        // starts twice resets `app` first, so the first instance is gone before the profile is
        // changed.
        app = std::make_unique<CDaventorApp>();
        ASSERT_TRUE(app->InitInstance(arguments));
    }
    CDaventorDoc& Doc() { return *app->GetDocument(); }
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    // Searches all of the main frame's descendants by object name and gives null when none has
    // that name. The tests dereference the result straight away, so a renamed widget shows up as a
    // crash rather than a failed expectation.
    template <typename T> T* Find(const char* name) { return Frame().findChild<T*>(QString::fromLatin1(name)); }
    // Gives an empty list when no QListWidget has that name, because the loop condition tests
    // `list` before counting. A missing list therefore compares unequal to any expected non-empty
    // list.
    QStringList ListTexts(const char* name)
    {
        QStringList texts;
        auto* list = Find<QListWidget>(name);
        for (int i = 0; list && i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Saves a document holding one defined level and the given system name to a file; gives its path.
    std::string SaveFixture(const std::string& name, const std::string& systemName)
    {
        // Uses a document of its own, not the running application's, so writing a fixture never
        // touches what the window shows. Level 0 is enabled and named so that opening the file
        // puts exactly one entry, VIDEO, into the levels list. A failed save is recorded by
        // EXPECT_TRUE, but the path is still returned.
        CDaventorDoc doc;
        doc.OnNewDocument();
        doc.m_systemName = systemName;
        doc.GetLevel(0)->m_enabled = 1;
        doc.GetLevel(0)->m_name = "VIDEO";
        // Fixtures sit in the sandbox folder. That folder is also what File Open remembers, so the
        // open-folder test can compare the profile against sandbox.Dir().
        const std::string path = (sandbox.Dir().Path() / name).string();
        EXPECT_TRUE(doc.SaveToPath(path));
        return path;
    }

    ProfileSandbox sandbox;
    ScriptedPrompter prompts;
    ScriptedFileChooser files;
    std::unique_ptr<CDaventorApp> app;
};

} // namespace

TEST_F(AppShell, StartsWithNewDocumentAndCompletesProfile)
{
    Start();
    EXPECT_EQ(Doc().GetRouterVersion(), 10.0f);
    EXPECT_EQ(Doc().Levels().size(), 8u);
    EXPECT_EQ(Doc().DataTables().size(), 3u);
    EXPECT_EQ(Doc().Inputs().size(), 1024u);
    EXPECT_EQ(Doc().CountDefinedLevels(), 0);
    // Both the application and the fresh document report 53 when nothing in the profile says
    // otherwise. The clamping test below shows the same 53 when the profile asks for more.
    EXPECT_EQ(app->GetKlwVersion(), 53);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Untitled - Helmor System Configuration Editor")));

    // Read after start-up, the profile already holds the printout font and the option height even
    // though the sandbox wrote neither. Start-up writes these defaults, and the printing font it
    // builds has a pixel size of 12 for the stored height of -12.
    fw::Profile profile(sandbox.ProfilePath());
    EXPECT_EQ(profile.GetString("Panel Printout", "Font", ""), "Arial");
    EXPECT_EQ(profile.GetInt("Options", "Height", 0), -12);
    ASSERT_TRUE(app->GetPrintingFont().has_value());
    EXPECT_EQ(app->GetPrintingFont()->pixelSize(), 12);
    ASSERT_TRUE(app->GetButtonFont().has_value());
    EXPECT_EQ(app->GetButtonFont()->family(), QStringLiteral("Arial"));

    // Enabling of a new document: generation 10, nothing defined yet.
    EXPECT_TRUE(Frame().Action(app::cmd::FileNew)->isEnabled());
    EXPECT_TRUE(Frame().Action(app::cmd::GeneralOptions)->isEnabled());
    EXPECT_FALSE(Frame().Action(app::cmd::UserStatus)->isEnabled());
    EXPECT_FALSE(Frame().Action(app::cmd::DownloadProgrammer)->isEnabled());
    EXPECT_FALSE(Frame().Action(app::cmd::Frame)->isEnabled());
    EXPECT_TRUE(Frame().Action(app::cmd::Level)->isEnabled());
    // The recent-file action is found by its object name. With an empty recent list it shows the
    // placeholder text and is disabled, and it gets a real file name only after Save As or
    // AddToRecentFileList.
    auto* recent = Frame().findChild<QAction*>(QStringLiteral("command57616"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(recent->isEnabled());
    // Only Levels is usable on the form at first. Every other record button waits for what it
    // depends on, starting with a defined level.
    EXPECT_TRUE(Find<QPushButton>("levelsButton")->isEnabled());
    for (const char* button : {"framesButton", "sourcesButton", "destinationsButton", "panelsButton",
                               "specialInterfacesButton", "downloadButton"})
        EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
    EXPECT_EQ(Find<QLabel>("targetLabel")->text(), QStringLiteral("DAX/HARROW Systems"));
    EXPECT_EQ(Frame().centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    app->ExitInstance();
}

TEST_F(AppShell, KlwVersionFromProfileIsClamped)
{
    // The profile asks for 60, but both the application and the document report 53. The value is
    // clamped at 53 and then handed on to the document.
    sandbox.WriteProfile("[Default]\nKLW Version=60\n");
    Start();
    EXPECT_EQ(app->GetKlwVersion(), 53);
    EXPECT_EQ(Doc().GetKlwVersion(), 53);
}

TEST_F(AppShell, OpensFileNamedOnCommandLine)
{
    // The name has a space in it. It is passed as one element of the argument list, and the
    // document's path must come back unchanged.
    const std::string path = SaveFixture("site one.klw", "NORTH");
    Start({QString::fromStdString(path)});
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_EQ(Find<QLabel>("systemNameLabel")->text(), QStringLiteral("NORTH"));
    EXPECT_EQ(ListTexts("levelsList"), QStringList{QStringLiteral("VIDEO")});
    // Written as an equality, so the test holds whether or not a Frame handler is installed: the
    // button follows the handler.
    EXPECT_TRUE(Find<QPushButton>("framesButton")->isEnabled() == Frame().HasHandler(app::cmd::Frame));
    EXPECT_EQ(app->GetRecentFiles().Entries().front(), path);
}

TEST_F(AppShell, UnreadableStartupFileIsReportedAndEmptyDocumentStays)
{
    const std::string missing = (sandbox.Dir().Path() / "missing.klw").string();
    // The expectation is set before Start because the failed open is reported during InitInstance.
    // The message carries the path and the system's error text. Afterwards the empty new document
    // is left in place with its eight levels.
    prompts.Expect("Failed to open document.\n" + missing + ": No such file or directory");
    Start({QString::fromStdString(missing)});
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_EQ(Doc().Levels().size(), 8u);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(AppShell, OpensLastFileOnlyWhenAsked)
{
    const std::string path = SaveFixture("last.klw", "LAST");
    {
        fw::Profile profile(sandbox.ProfilePath());
        profile.WriteString("Recent File List", "File1", path);
    }
    Start();
    // A file in the recent list is not opened at start unless "Open Last File" is set. The reset
    // below ends this application so that the second Start reads the changed profile.
    EXPECT_EQ(Doc().GetPathName(), "");
    app.reset();

    fw::Profile(sandbox.ProfilePath()).WriteInt("Default", "Open Last File", 1);
    Start();
    EXPECT_EQ(Doc().GetPathName(), path);
}

// The first open has nothing remembered, so its dialog starts in the sandbox home folder, and the
// folder of the chosen file is saved under "Open File". The second open picks a file in "other",
// but the remembered folder stays the first one.
TEST_F(AppShell, FileOpenRemembersTheFirstFolderOnly)
{
    const std::string first = SaveFixture("a.klw", "A");
    std::filesystem::create_directories(sandbox.Dir().Path() / "other");
    const std::string second = SaveFixture("other/b.klw", "B");
    Start();

    files.ExpectFile(first);
    Frame().RunCommand(app::cmd::FileOpen);
    EXPECT_EQ(Doc().GetPathName(), first);
    fw::Profile profile(sandbox.ProfilePath());
    EXPECT_EQ(profile.GetString("File Paths", "Open File", ""), sandbox.Dir().Path().string());

    files.ExpectFile(second);
    Frame().RunCommand(app::cmd::FileOpen);
    EXPECT_EQ(Doc().GetPathName(), second);
    EXPECT_EQ(profile.GetString("File Paths", "Open File", ""), sandbox.Dir().Path().string());

    ASSERT_EQ(files.Requests().size(), 2u);
    EXPECT_EQ(files.Requests()[0].initialFolder, sandbox.Home().string());
    EXPECT_EQ(files.Requests()[1].initialFolder, sandbox.Dir().Path().string());
    // The filter is handed to the chooser as one pipe-separated string of description and pattern
    // pairs, ended by a double pipe.
    EXPECT_EQ(files.Requests()[1].filter, "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||");
    EXPECT_EQ(files.Requests()[1].defaultExtension, "klw");

    // A cancelled dialog opens nothing and changes nothing.
    files.ExpectCancel();
    Frame().RunCommand(app::cmd::FileOpen);
    EXPECT_EQ(Doc().GetPathName(), second);
}

// Each answer is checked against the document's state. Cancel keeps the edited name on New and
// keeps the window open on Exit. Yes on an Untitled document has no path to save to, so it opens
// the file dialog and writes `target` before clearing the document.
TEST_F(AppShell, SaveChangesQuestionGuardsNewAndExit)
{
    Start();
    Doc().m_systemName = "EDITED";
    Doc().SetModifiedFlag(true);

    prompts.Expect("Save changes to Untitled?", fw::Answer::Cancel);
    Frame().RunCommand(app::cmd::FileNew);
    EXPECT_EQ(Doc().m_systemName, "EDITED");

    prompts.Expect("Save changes to Untitled?", fw::Answer::Cancel);
    Frame().RunCommand(app::cmd::AppExit);
    EXPECT_TRUE(Frame().isVisible());

    // Yes saves through the file dialog first.
    const auto target = sandbox.Dir().Path() / "saved.klw";
    prompts.Expect("Save changes to Untitled?", fw::Answer::Yes);
    files.ExpectFile(target);
    Frame().RunCommand(app::cmd::FileNew);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(Doc().m_systemName, "");
    EXPECT_FALSE(Doc().IsModified());

    // The flag is set again because the Yes branch above cleared it. Without it Exit would not
    // ask, and the No expectation would be left pending.
    Doc().SetModifiedFlag(true);
    prompts.Expect("Save changes to Untitled?", fw::Answer::No);
    Frame().RunCommand(app::cmd::AppExit);
    EXPECT_FALSE(Frame().isVisible());
}

// Save As gives the title the file's stem and puts the full path first in both the in-memory
// recent list and the profile's File1 key.
TEST_F(AppShell, SaveAsUpdatesTitleAndRecentFiles)
{
    Start();
    const auto target = sandbox.Dir().Path() / "Studio.klw";
    files.ExpectFile(target);
    Frame().RunCommand(app::cmd::FileSaveAs);
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Studio")));
    EXPECT_EQ(app->GetRecentFiles().Entries().front(), target.string());
    EXPECT_EQ(fw::Profile(sandbox.ProfilePath()).GetString("Recent File List", "File1", ""), target.string());

    // The File menu offers it, and choosing it opens it again after a new document.
    auto* recent = Frame().findChild<QAction*>(QStringLiteral("command57616"));
    ASSERT_NE(recent, nullptr);
    // The recent entry shows a mnemonic number and only the file name, not the folder. Triggering
    // it after File New reopens the saved path.
    EXPECT_EQ(recent->text(), QStringLiteral("&1 Studio.klw"));
    Frame().RunCommand(app::cmd::FileNew);
    EXPECT_EQ(Doc().GetPathName(), "");
    recent->trigger();
    EXPECT_EQ(Doc().GetPathName(), target.string());
}

TEST_F(AppShell, UploadedConfigurationGivesTheWindowItsPathAndTitle)
{
    // A target holding a configuration copy, reached by its control port and FTP.
    const char* address = "127.0.0.2";
    const int ftpPort = sim::FreePortOnAll({address});
    const int controlPort = sim::FreePortOnAll({address});
    ASSERT_GT(ftpPort, 0);
    ASSERT_GT(controlPort, 0);
    daventor_test::TempDir root;
    const auto live = root.Path() / "mnt/flash/home/quorvin/config.d/live";
    std::filesystem::create_directories(live);
    std::filesystem::copy_file(SaveFixture("Copy.klw", "On the target"), live / "config.klw");
    sim::LoopbackFtpServer ftp(address, ftpPort, root.Path(), "root", "s3cret");
    ASSERT_TRUE(ftp.Ok());
    sim::SimPeer control(sim::Role::Target);
    sim::InstallLudrinTarget(control, {});
    ASSERT_TRUE(control.Listen(controlPort, address));
    sandbox.WriteProfile("[Communications]\nUse TCPIP=1\nTCPIP Master=" + std::string(address) +
                         "\nTCPIP Port=" + std::to_string(controlPort) +
                         "\nLudrin FTP Port=" + std::to_string(ftpPort) + "\nLudrin FTP Password=s3cret\n");

    Start();
    const auto uploaded = sandbox.Dir().Path() / "Uploaded.klw";
    // The upload first asks before replacing the current configuration, then asks where to save.
    // The document takes the target copy's system name and the chosen path, which also becomes the
    // window title.
    prompts.Expect("Current configuration will be lost, are you sure?", fw::Answer::Yes);
    files.ExpectFile(uploaded);
    Frame().RunCommand(app::cmd::UploadConfig);
    EXPECT_EQ(Doc().m_systemName, "On the target");
    EXPECT_EQ(Doc().GetPathName(), uploaded.string());
    EXPECT_TRUE(Frame().windowTitle().startsWith(QStringLiteral("Uploaded"))) << Frame().windowTitle().toStdString();
}

TEST_F(AppShell, SplashClosesOnKeyAndTheKeyStillArrives)
{
    Start();
    ASSERT_TRUE(app->IsSplashOpen());

    // Counts key presses reaching the list and returns false so the list still handles them.
    // Exactly one count shows that the key closing the splash was passed on, not swallowed.
    struct KeyCounter : QObject
    {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress) ++keys;
            return false;
        }
    } counter;
    auto* list = Find<QListWidget>("framesList");
    list->installEventFilter(&counter);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    EXPECT_FALSE(app->IsSplashOpen());
    EXPECT_EQ(counter.keys, 1);
    list->removeEventFilter(&counter);
}

// With a file named at start-up the picture is still up when the first question comes; the question comes out
// on top.
TEST_F(AppShell, SplashMakesWayForTheFirstQuestion)
{
    // Naming a file at start-up keeps the splash up into the first question. A real QtPrompter is
    // used here because the scripted prompter shows no window.
    Start({QString::fromStdString(SaveFixture("Named.klw", "Named"))});
    ASSERT_TRUE(app->IsSplashOpen());
    fw::QtPrompter boxes; // the program's own message boxes, not the scripted ones
    bool splashWhileAsked = true;
    // A zero-length timer fires inside the message box's own modal loop. It records whether the
    // splash is still open at that moment and rejects the box so Ask can return.
    QTimer::singleShot(0, [&] {
        splashWhileAsked = app->IsSplashOpen();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    boxes.Ask("Question", fw::Buttons::YesNo, fw::Icon::Question);
    EXPECT_FALSE(splashWhileAsked);
    EXPECT_FALSE(app->IsSplashOpen());
}

// Qt adds a display name to every window title that does not end with it; only the main window names the
// program, in a title that ends with the message boxes' caption.
TEST_F(AppShell, OnlyTheMainWindowsTitleNamesTheProgram)
{
    NameQtApplication();
    // With the display name equal to the application name, Qt finds nothing to add to dialog
    // titles. Only the main window then names the program, through the prompt caption at the end
    // of its title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "no display name for Qt to add to dialog titles";
    Start();
    EXPECT_TRUE(Frame().windowTitle().endsWith(QString::fromLatin1(fw::kPromptCaption)));
}

// A menu command that the system's generation disables says in its tool tip which generations it is for.
TEST_F(AppShell, CommandsOfOtherGenerationsNameTheirGenerations)
{
    Start();
    using namespace app::cmd;
    // All seven commands are disabled at the new document's generation 10, and each tool tip must
    // contain its generations phrase.
    const struct
    {
        int id;
        const char* generations;
    } commands[] = {{TieLines, "generation 8 and 9"},
                    {Users, "generation 8 and 9"},
                    {ScOptions, "generation 8 and 9"},
                    {Scheduler, "generation 8 and 9"},
                    {EngineeringSettings, "generation 8 and 9"},
                    {CompareRouter, "generation 7 and below"},
                    {DeviceStatus, "every generation but 10"}};
    for (const auto& command : commands) {
        QAction* action = Frame().Action(command.id);
        ASSERT_NE(action, nullptr) << command.id;
        EXPECT_FALSE(action->isEnabled()) << command.id;
        EXPECT_TRUE(action->toolTip().contains(QString::fromLatin1(command.generations)))
            << CommandText(command.id) << ": " << action->toolTip().toStdString();
    }
    EXPECT_TRUE(Frame().findChild<QMenu*>("menu6")->toolTipsVisible()) << "the System menu shows them";

    // At generation 9 TieLines is enabled and its tool tip is just the action text, which is Qt's
    // default when no tip is set. ExportLudrin now carries the generation-10 note instead.
    Doc().SetRouterVersion(9.0f);
    Frame().RefreshView();
    EXPECT_TRUE(Frame().Action(TieLines)->isEnabled());
    EXPECT_EQ(Frame().Action(TieLines)->toolTip(), Frame().Action(TieLines)->text()) << "no note where it serves";
    EXPECT_TRUE(Frame().Action(ExportLudrin)->toolTip().contains("generation 10"));
}

TEST_F(AppShell, SplashClosesAfterItsTime)
{
    Start();
    ASSERT_TRUE(app->IsSplashOpen());
    // The first wait can never succeed, so it only lets half the splash time pass, and the splash
    // must still be up. The second wait allows the full time again, so the splash must close
    // within one and a half times its duration from here.
    WaitFor([] { return false; }, CDaventorApp::kSplashMilliseconds / 2);
    EXPECT_TRUE(app->IsSplashOpen());
    EXPECT_TRUE(WaitFor([&] { return !app->IsSplashOpen(); }, CDaventorApp::kSplashMilliseconds));
}

TEST_F(AppShell, FormListsRecordsByAddress)
{
    Start();
    CDaventorDoc& doc = Doc();
    // Frames are given at addresses 5, 2, 5. The list shows 2 first and keeps FIRST before THIRD
    // at the equal address 5, so sorting by address keeps insertion order for ties.
    const struct
    {
        int address;
        const char* part;
        const char* name;
    } frames[] = {{5, "KR-64", "FIRST"}, {2, "KR-32", "SECOND"}, {5, "KR-16", "THIRD"}};
    for (const auto& f : frames) {
        CFrame* frame = doc.AddFrame();
        frame->m_linkAddress = f.address;
        frame->m_partNumber = f.part;
        frame->m_name = f.name;
    }
    for (int address : {9, 3}) {
        CPanel* panel = doc.AddPanel();
        panel->address = address;
        panel->model = "PNL";
        panel->name = "P" + std::to_string(address);
    }
    auto port = std::make_unique<CParallelPort>();
    port->m_model = "GPIO-8";
    port->m_name = std::string(140, 'x');
    doc.AddSpecialInterface(std::move(port));
    // Levels are listed by index, not by the order they were edited, so VIDEO (level 0) comes
    // before AUDIO (level 2). Level 1 has a name but is not enabled, so it is left out.
    doc.GetLevel(2)->m_enabled = 1;
    doc.GetLevel(2)->m_name = "AUDIO";
    doc.GetLevel(0)->m_enabled = 1;
    doc.GetLevel(0)->m_name = "VIDEO";
    doc.GetLevel(1)->m_name = "OFF";

    // Changing the document directly does not refresh the form. OnUpdate rebuilds every list from
    // the document.
    Frame().GetView().OnUpdate();
    EXPECT_EQ(ListTexts("framesList"), (QStringList{QStringLiteral("KR-32\tSECOND"), QStringLiteral("KR-64\tFIRST"),
                                                    QStringLiteral("KR-16\tTHIRD")}));
    EXPECT_EQ(ListTexts("panelsList"), (QStringList{QStringLiteral("PNL\tP3"), QStringLiteral("PNL\tP9")}));
    EXPECT_EQ(ListTexts("levelsList"), (QStringList{QStringLiteral("VIDEO"), QStringLiteral("AUDIO")}));
    const QStringList interfaces = ListTexts("specialInterfacesList");
    ASSERT_EQ(interfaces.size(), 1);
    // The model is padded with spaces to a fixed width before the tab, and the 140-character name
    // is cut to 127 characters.
    EXPECT_EQ(interfaces[0], QStringLiteral("GPIO-8         \t") + QString(127, QLatin1Char('x')));
}

TEST_F(AppShell, AboutBoxShowsVersionBuildAndNotice)
{
    // The about box is built without starting the application, so its texts do not depend on a
    // running instance.
    CAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Daventor"));
    EXPECT_EQ(box.BuildText(), QStringLiteral("35"));
    EXPECT_FALSE(box.VersionText().isEmpty());
    EXPECT_FALSE(box.LegalText().isEmpty());
}

namespace {

// A stub set of download roads counts Ludrin downloads and master-device polls. It refuses the
// password check and does nothing on the other roads.
class CountingRoads final : public app::DownloadRoads
{
public:
    int ludrin = 0;
    int polls = 0;
    void DownloadLudrinSetup() override { ++ludrin; }
    void DownloadKryConfig() override {}
    bool CheckPassword() override { return false; }
    int FindMasterRoutingDevice() override
    {
        ++polls;
        return 0;
    }
    void DownloadToRouter() override {}
    void RunControllerManager() override {}
};

} // namespace

TEST_F(AppShell, DownloadCommandsAppearWithTheirRoads)
{
    Start();
    EXPECT_FALSE(Frame().Action(app::cmd::DownloadRouter)->isEnabled());

    CountingRoads roads;
    app->SetDownloadRoads(&roads);
    // The router download command is enabled only while roads are installed. With Yes to the
    // question, this document goes down the Ludrin road once and never polls for a master device.
    EXPECT_TRUE(Frame().Action(app::cmd::DownloadRouter)->isEnabled());
    prompts.Expect("Download configuration to target?", fw::Answer::Yes);
    Frame().Action(app::cmd::DownloadRouter)->trigger();
    EXPECT_EQ(roads.ludrin, 1);
    EXPECT_EQ(roads.polls, 0);
    app->SetDownloadRoads(nullptr);
    EXPECT_FALSE(Frame().Action(app::cmd::DownloadRouter)->isEnabled());
}

namespace {

// A download that runs the test's steps while it holds the document, as a real transfer processes events.
class TransferringRoads final : public app::DownloadRoads
{
public:
    // `during` runs while a TransferGuard is held, so the document reports a transfer in progress
    // for all of that call. The guard ends when DownloadLudrinSetup returns.
    explicit TransferringRoads(CDaventorDoc& doc) : m_doc(doc) {}
    std::function<void()> during;
    int runs = 0;
    void DownloadLudrinSetup() override
    {
        ++runs;
        CDaventorDoc::TransferGuard busy(m_doc);
        if (during) during();
    }
    void DownloadKryConfig() override {}
    bool CheckPassword() override { return false; }
    int FindMasterRoutingDevice() override { return 0; }
    void DownloadToRouter() override {}
    void RunControllerManager() override {}

private:
    CDaventorDoc& m_doc;
};

} // namespace

// The in-memory system name "OPEN" differs from the file's "ON DISK". Any command that replaced
// the document during the transfer would show up as a changed name.
TEST_F(AppShell, FileCommandsAndSecondTransfersWaitForARunningTransfer)
{
    const std::string path = SaveFixture("Site.klw", "ON DISK");
    Start();
    Frame().AddToRecentFileList(path);
    Doc().m_systemName = "OPEN";
    TransferringRoads roads(Doc());
    app->SetDownloadRoads(&roads);
    auto* recent = Frame().findChild<QAction*>(QStringLiteral("command57616"));
    ASSERT_NE(recent, nullptr);
    auto* form = Frame().findChild<CWinformView*>();
    ASSERT_NE(form, nullptr);

    roads.during = [&] {
        // Everything that could replace or free the document, or start another transfer, is off...
        for (int id : {app::cmd::FileOpen, app::cmd::FileNew, app::cmd::AppExit, app::cmd::DownloadRouter,
                       app::cmd::UploadConfig})
            EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
        EXPECT_FALSE(recent->isEnabled());
        EXPECT_FALSE(form->isEnabled());
        // ...and asking anyway is refused with a message.
        for (int id : {app::cmd::FileOpen, app::cmd::FileNew, app::cmd::AppExit, app::cmd::DownloadRouter,
                       CWinformView::kDownloadButtonId}) {
            prompts.Expect(kTransferRunningText);
            Frame().RunCommand(id);
        }
        // QAction::trigger does nothing on a disabled action, so no prompt is expected here.
        recent->trigger(); // disabled: nothing happens
        prompts.Expect(kTransferRunningText);
        // Closing the main window is refused with the same message and returns false, so the
        // window stays visible.
        EXPECT_FALSE(Frame().close());
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(Doc().m_systemName, "OPEN");
    };
    prompts.Expect("Download configuration to target?", fw::Answer::Yes);
    Frame().RunCommand(app::cmd::DownloadRouter);
    EXPECT_EQ(roads.runs, 1);
    EXPECT_EQ(Doc().m_systemName, "OPEN");
    // No file dialog was ever opened, so none of the refused commands got as far as asking for a
    // file.
    EXPECT_TRUE(files.Requests().empty());

    // Once the transfer has ended the commands are back.
    EXPECT_FALSE(Doc().IsTransferRunning());
    EXPECT_TRUE(Frame().Action(app::cmd::FileOpen)->isEnabled());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(recent->isEnabled());
    recent->trigger();
    EXPECT_EQ(Doc().m_systemName, "ON DISK");
    app->SetDownloadRoads(nullptr);
}

TEST_F(AppShell, PanelDoubleClickStepsThroughPanelsByAddress)
{
    Start();
    // Panels are added at addresses 3, 1, 2 and listed as 1, 2, 3. Row 0 is therefore P1, and
    // stepping follows address order, not the order they were added.
    for (int address : {3, 1, 2}) {
        CPanel* panel = Doc().AddPanel();
        panel->address = address;
        panel->model = "PNL";
        panel->name = "P" + std::to_string(address);
    }
    Doc().MarkUsedDeviceAddresses();
    Frame().GetView().OnUpdate();

    std::vector<int> script;
    std::vector<std::string> edited;
    // The editor is replaced by a script that hands back one code per call. Going by the test's
    // comments, 7 is OK, 9 is next, 8 is previous and 0 cancels.
    Frame().GetView().SetPanelEditor([&](CPanel& panel, CDaventorDoc*) {
        edited.push_back(panel.name);
        int code = script.front();
        script.erase(script.begin());
        return code;
    });
    auto* list = Find<QListWidget>("panelsList");

    // A plain OK ends at once.
    script = {7};
    list->setCurrentRow(0);
    Frame().GetView().OnDblclkPanels();
    EXPECT_EQ(edited, std::vector<std::string>{"P1"});
    EXPECT_TRUE(Doc().IsModified());

    // Next, next, then OK keeps going on the same panel until the sheet is cancelled.
    edited.clear();
    // Traced: P1 gives 9 and moves to P2, P2 gives 9 and moves to P3, P3 gives 7 and P3 opens
    // again, and 0 ends the loop. That makes four edits, the last two on P3.
    script = {9, 9, 7, 0};
    list->setCurrentRow(0);
    Frame().GetView().OnDblclkPanels();
    EXPECT_EQ(edited, (std::vector<std::string>{"P1", "P2", "P3", "P3"}));

    // Previous from the first panel leaves nothing selected, which ends the loop.
    edited.clear();
    script = {8};
    list->setCurrentRow(0);
    Frame().GetView().OnDblclkPanels();
    EXPECT_EQ(edited, std::vector<std::string>{"P1"});
    // An empty script shows the editor was called exactly once, from P1.
    EXPECT_TRUE(script.empty());
}

TEST_F(AppShell, RouteStatusAtStartRunsOnceAndClosesThroughTheSavePrompt)
{
    // The profile asks for route status at start. The handler is swapped for a counter so no real
    // window opens.
    sandbox.WriteProfile("[Default]\nShow Route Status=1\n");
    Start();
    int shown = 0;
    Frame().SetHandler(app::cmd::RouteStatus, [&] { ++shown; });

    // Nothing happens while the document has no system name.
    Frame().GetView().OnUpdate();
    EXPECT_EQ(shown, 0);

    // With a system name and unsaved changes, OnUpdate runs route status once and then goes
    // through the save question. Answering Cancel leaves the program running.
    Doc().m_systemName = "NORTH";
    Doc().SetModifiedFlag(true);
    prompts.Expect("Save changes to Untitled?", fw::Answer::Cancel);
    Frame().GetView().OnUpdate();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Frame().isVisible()); // the user kept the program running

    // A later update does not run route status again, so the count stays 1.
    Frame().GetView().OnUpdate();
    EXPECT_EQ(shown, 1);
}

TEST_F(AppShell, EveryEditorAndStatusCommandReachesItsWindow)
{
    Start();
    const int commands[] = {app::cmd::Frame,
                            app::cmd::Panels,
                            app::cmd::SpecialInterfaces,
                            app::cmd::Salvos,
                            app::cmd::RouteBar,
                            app::cmd::RouteMapping,
                            app::cmd::XptMapping,
                            app::cmd::DataTable0,
                            app::cmd::DataTable1,
                            app::cmd::DataTable2,
                            app::cmd::DataTable3,
                            app::cmd::TieLines,
                            app::cmd::ScOptions,
                            app::cmd::Scheduler,
                            app::cmd::EngineeringSettings,
                            app::cmd::Users,
                            app::cmd::RouteStatus,
                            app::cmd::EngineeringPanel,
                            app::cmd::DeviceStatus,
                            app::cmd::DiagnosticsMonitoring,
                            app::cmd::PrintPanelLegends};
    // Only checks that a handler is installed for each command, without running it.
    for (int id : commands)
        EXPECT_TRUE(Frame().HasHandler(id)) << CommandText(id);
}

// The names import asks about the panels and special interfaces it does not replace, as the table editors do: a
// parallel interface's default destinations and destination keys, a tally router's tallies, a Tremmet status
// display's windows and an E-series scroll key's entries that would lie past the new table are named in the one
// question; Cancel keeps them, OK leaves none of them past the table (each interface entry takes the default row, as
// the interfaces' own renumbering gives a row that is gone, and the question says so; the scroll entry leaves its
// list).
TEST_F(AppShell, NamesImportAsksAboutParallelInterfacesAndTallyRouters)
{
    // Four destinations are defined, and the file keeps only MON-1 and MON-2. References to MON-3
    // and MON-4 (indexes 2 and 3) therefore lie past the new table.
    Start();
    CDaventorDoc& doc = Doc();
    doc.GetLevel(0)->m_enabled = 1;
    doc.AddFrame()->m_name = "RTR-1"; // the import is offered once a frame is defined
    for (int d = 1; d <= 4; ++d) {
        CDestination* row = doc.AddDestination();
        row->m_name = "MON-" + std::to_string(d);
        row->m_levelEnable[0] = 1;
    }
    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_model = "Harnick";
    port->m_defaultDestination = {3, 2, 0, 1, 0, 0, 0, 0}; // MON-4, MON-3, MON-1, MON-2, ...
    port->m_portKeyType[0] = 1;                            // "16 Destinations"
    port->m_pinMap[0].fill(-1);
    port->m_pinMap[0][0] = 3; // MON-4
    port->m_pinMap[0][1] = 1; // MON-2
    // The reference is taken before the unique_ptr is moved into the document. Moving the pointer
    // does not move the object, so the reference stays valid.
    CParallelPort& parallel = *port;
    doc.AddSpecialInterface(std::move(port));
    auto router = std::make_unique<CFrame>();
    router->m_name = "TALLY";
    router->m_partNumber = "GaldrenA";
    router->m_localPanel.keyValue.assign(96, 0);
    router->m_localPanel.keyValue[0] = 4; // input tallies, one-based: MON-4 and MON-1
    router->m_localPanel.keyValue[1] = 1;
    CFrame& tallies = *router;
    doc.AddSpecialInterface(std::move(router));
    auto status = std::make_unique<CPanel>();
    status->name = "TREM";
    status->model = "Tremmet";
    status->keyType[0] = 3; // window 1 on MON-4
    status->keyType[1] = 1; // window 2 on MON-2
    CPanel& tremmet = *status;
    doc.AddSpecialInterface(std::move(status));
    CPanel& jastel = *doc.AddPanel();
    jastel.name = "EJAST";
    jastel.model = "JastelE";
    jastel.typeCode = model::panel_type::kJastelE;
    jastel.subpanelDestination.fill(-1);
    jastel.keyType[0] = 71; // "Destination Scroll" on MON-4 and MON-2
    jastel.keyText[0] = "004002FFFFFFFFFFFFFFFFFF";
    // A copy of the port is kept so that after Cancel its default destinations and pin map can be
    // compared in full.
    const CParallelPort before = parallel;
    const std::filesystem::path file = sandbox.Dir().Write("names.csv", "DST,MON-1,0,,,,,\r\nDST,MON-2,0,,,,,\r\n");
    const std::string question =
        "These refer to destinations that are no longer in the table:\n"
        "  Panel EJAST loses 1 scroll list entry (of 2)\n"
        "  Parallel interface HARN-1: 2 panel group destinations, 1 key take the first remaining destination (of 8 "
        "panel group destinations, 2 keys)\n"
        "  Tally router TALLY: 1 input tally takes the first remaining destination (of 2)\n"
        "  Status display TREM: 1 display window takes the first remaining destination (of 12)\n"
        "\nOK removes those references or moves them as each line says; Cancel leaves the document as it was.";

    files.ExpectFile(file);
    // Cancel leaves the whole document as it was, including the four destinations, so nothing of
    // the import is applied.
    prompts.Expect(question, fw::Answer::Cancel);
    Frame().RunCommand(app::cmd::ImportNamesCsv);
    EXPECT_EQ(doc.Destinations().size(), 4u);
    EXPECT_EQ(parallel.m_defaultDestination, before.m_defaultDestination);
    EXPECT_EQ(parallel.m_pinMap, before.m_pinMap);
    EXPECT_EQ(tallies.m_localPanel.keyValue[0], 4);
    EXPECT_EQ(tremmet.keyType[0], 3);
    EXPECT_EQ(jastel.keyText[0], "004002FFFFFFFFFFFFFFFFFF");

    files.ExpectFile(file);
    // After OK a second message containing "2 Destinations" is expected. PendingCount at the end
    // shows both prompts were used up.
    prompts.Expect(question, fw::Answer::Ok).ExpectContaining("2 Destinations");
    Frame().RunCommand(app::cmd::ImportNamesCsv);
    ASSERT_EQ(doc.Destinations().size(), 2u);
    // Defaults 3 and 2 point past the two rows and take row 0, while 0 and 1 stay. That gives
    // {0,0,0,1,...}. Pin 0 moves from 3 to 0, and pin 1 stays on 1.
    EXPECT_EQ(parallel.m_defaultDestination, (std::array<int32_t, 8>{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(parallel.m_pinMap[0][0], 0);
    EXPECT_EQ(parallel.m_pinMap[0][1], 1);
    // The one-based tally 4 is gone and becomes 1, the first remaining row, while the tally
    // already on 1 stays.
    EXPECT_EQ(tallies.m_localPanel.keyValue[0], 1);
    EXPECT_EQ(tallies.m_localPanel.keyValue[1], 1);
    EXPECT_EQ(tremmet.keyType[0], 0);
    EXPECT_EQ(tremmet.keyType[1], 1);
    // The scroll entry for MON-4 leaves the list, and the entry for MON-2 moves up to the front.
    EXPECT_EQ(jastel.keyText[0], "002FFFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(prompts.PendingCount(), 0u);
}

// A SALVO block replaces the salvo list and renumbers nothing: what names a salvo by its number keeps it. Without TWO,
// the numbers of THREE and FOUR now name FOUR and FIVE, and 5 names none: the one question names each holder, Cancel
// keeps the document as it was, OK leaves nothing naming a salvo past the list (a key cleared, an event gone, firing
// switched off) and the others on their numbers.
TEST_F(AppShell, NamesImportAsksAboutWhatNamesASalvoByItsNumber)
{
    Start();
    CDaventorDoc& doc = Doc();
    doc.GetLevel(0)->m_enabled = 1;
    doc.AddFrame()->m_name = "RTR-1"; // the import is offered once a frame is defined
    doc.AddSource()->m_name = "CAM-1";
    doc.AddDestination()->m_name = "MON-1";
    // The chained assignment enables level 0 for both the one source and the one destination.
    doc.Sources()[0]->m_levelEnable[0] = doc.Destinations()[0]->m_levelEnable[0] = 1;
    // The salvo to fire counts from one: 5 names FIVE. Schedule events, panel keys and pins count
    // from zero: 2 names THREE and 4 names FIVE, as the expected question shows.
    for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"})
        doc.AddSalvo()->m_name = name;
    doc.SetSalvoToFire(5);
    for (int salvo : {2, 4})
        doc.AddScheduleEvent()->m_salvo = salvo;
    CPanel& desk = *doc.AddPanel();
    desk.name = "DESK";
    desk.model = "Kemrow";
    desk.typeCode = panel_type::kKemrow;
    desk.keyCount = 20;
    desk.keyType[0] = desk.keyType[1] = 5; // "System Salvo" on THREE and FIVE
    desk.keyValue[0] = 2;
    desk.keyValue[1] = 4;
    CPanel& edesk = *doc.AddPanel();
    edesk.name = "EDESK";
    edesk.model = "TamselE";
    edesk.typeCode = panel_type::kTamselE;
    edesk.keyType[0] = 20; // "System Salvo" on FIVE
    edesk.keyValue[0] = 4;
    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_model = "Harnick";
    port->m_portKeyType[0] = 19; // "16 Salvos"
    port->m_pinMap[0].fill(-1);
    port->m_pinMap[0][0] = 2;
    port->m_pinMap[0][1] = 4;
    CParallelPort& parallel = *port;
    doc.AddSpecialInterface(std::move(port));
    // The file keeps ONE, THREE, FOUR and FIVE as salvos 1 to 4. Each number at or past 4 from
    // zero, and 5 from one, now names nothing, and zero-based 2 now names FOUR.
    const std::filesystem::path file =
        sandbox.Dir().Write("salvos.csv", "SALVO,1,1,1,1,0,ONE,\r\nSALVO,2,1,1,1,0,THREE,\r\nSALVO,3,1,1,1,0,FOUR,\r\n"
                                          "SALVO,4,1,1,1,0,FIVE,\r\n");
    const std::string question =
        "These refer to salvos by their number in the salvo list, and those numbers will name other salvos or none:\n"
        "  Salvo to fire after download (FIVE) is switched off\n"
        "  Schedule event 1 (00:00:00:00, THREE) will fire FOUR\n"
        "  Schedule event 2 (00:00:00:00, FIVE) goes: the new salvo list has no salvo 5\n"
        "  Panel DESK loses 1 salvo key; 1 salvo key now names another salvo (of 2)\n"
        "  Panel EDESK loses 1 salvo key (of 1)\n"
        "  Parallel interface HARN-1 loses 1 salvo key; 1 salvo key now names another salvo (of 2)\n"
        "\nOK removes the references to salvos that are gone and leaves the others naming the salvos their numbers "
        "will name; Cancel leaves the document as it was.";

    files.ExpectFile(file);
    // Cancel keeps all five salvos, the salvo to fire, both events and every key and pin
    // unchanged.
    prompts.Expect(question, fw::Answer::Cancel);
    Frame().RunCommand(app::cmd::ImportNamesCsv);
    EXPECT_EQ(doc.Salvos().size(), 5u);
    EXPECT_EQ(doc.GetSalvoToFire(), 5);
    EXPECT_EQ(doc.ScheduleEvents().size(), 2u);
    EXPECT_EQ(desk.keyValue[1], 4);
    EXPECT_EQ(edesk.keyType[0], 20);
    EXPECT_EQ(parallel.m_pinMap[0][1], 4);

    files.ExpectFile(file);
    // After OK a second message containing "4 Salvos" is expected. The salvo to fire becomes 0,
    // the event on zero-based 4 is removed, and the one on 2 stays.
    prompts.Expect(question, fw::Answer::Ok).ExpectContaining("4 Salvos");
    Frame().RunCommand(app::cmd::ImportNamesCsv);
    ASSERT_EQ(doc.Salvos().size(), 4u);
    EXPECT_EQ(doc.GetSalvoToFire(), 0);
    ASSERT_EQ(doc.ScheduleEvents().size(), 1u);
    EXPECT_EQ(doc.ScheduleEvents()[0]->m_salvo, 2);
    EXPECT_EQ(desk.keyType[0], 5);
    EXPECT_EQ(desk.keyValue[0], 2);
    // The key on 4 is cleared by setting its type to 0 on both panels. The parallel pin on 4
    // becomes -1, the same value the unused pins were filled with.
    EXPECT_EQ(desk.keyType[1], 0);
    EXPECT_EQ(edesk.keyType[0], 0);
    EXPECT_EQ(parallel.m_pinMap[0][0], 2);
    EXPECT_EQ(parallel.m_pinMap[0][1], -1);
    EXPECT_EQ(prompts.PendingCount(), 0u);
}
