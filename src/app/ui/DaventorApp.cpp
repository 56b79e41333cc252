/*
 * Brings the program up and down and carries out the file commands that are not the document's.
 * InitInstance sets the socket signal, reads the profile and recent files, makes the document and
 * main window and links them both ways, registers commands, opens any start-up file, then shows
 * the splash window and makes the fonts. The splash closes on a key, a click, a dialog being
 * shown, or once the idle timer finds it older than kSplashMilliseconds. Every command that can
 * change the document ends in AfterDocumentChange, so the title, form and buttons follow it. The
 * profile is reopened from m_profilePath for each read or write, and each recent-file change is
 * saved at once and pushed to the menu.
 */
#include "app/ui/DaventorApp.h"

#include "app/CommandTable.h"
#include "app/DownloadRoad.h"
#include "app/ui/AboutBox.h"
#include "app/ui/AppText.h"
#include "app/ui/CommandWiring.h"
#include "app/ui/MainFrame.h"
#include "app/ui/Options.h"
#include "app/ui/WinformView.h"
#include "epanels/PanelConversion.h"
#include "frames/DeviceCatalogue.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/Settings.h"
#include "model/DaventorDoc.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>
#include <csignal>
#include <cstdlib>

using namespace epanels;
using namespace frames;
using namespace fw;
using namespace model;

namespace app {

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object;
// Instance returns it.
CDaventorApp* g_app = nullptr;

// The socket layer needs one process-wide setting on POSIX: a peer that closes its end must make a write fail
// instead of ending the program.
bool InitSockets()
{
    // SIG_ERR means the setting could not be made, and InitInstance then stops before anything
    // else is created.
    return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

} // namespace

std::optional<QFont> MakeFont(const FontSpec& spec)
{
    // An empty face gives no font; CreateFonts reports each such case in a message box.
    if (spec.face.empty()) return std::nullopt;
    QFont font(ToUi(spec.face));
    // The height counts pixels of the character (negative) or of the cell (positive); either way it is the
    // size the text is drawn at.
    if (spec.height != 0) font.setPixelSize(std::abs(spec.height));
    // A weight of 0 or below falls back to 400, and the result is clamped into 1..1000: 1200
    // becomes 1000 and -5 becomes 400.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight > 0 ? spec.weight : 400, 1, 1000)));
    // The description carries no style flags, so italic, underline and strike-out are always off.
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void NameQtApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Daventor"));
}

CDaventorApp::CDaventorApp()
{
    // The timer ticks every 100 ms, but it only starts at the end of InitInstance.
    g_app = this;
    m_idleTimer.setInterval(100);
    connect(&m_idleTimer, &QTimer::timeout, this, &CDaventorApp::OnIdle);
}

CDaventorApp::~CDaventorApp()
{
    // The filter is removed first so that no event reaches an object being torn down; a splash
    // already deleted through deleteLater leaves the QPointer null, so the delete does nothing.
    if (qApp) qApp->removeEventFilter(this);
    delete m_splash.data();
    // The host is detached before the frame goes, so the document cannot call into a deleted
    // window; the frame is released before the document because it holds a reference to it.
    if (m_doc) m_doc->SetHost(nullptr);
    m_frame.reset();
    m_doc.reset();
    if (g_app == this) g_app = nullptr;
}

CDaventorApp* CDaventorApp::Instance()
{
    return g_app;
}

bool CDaventorApp::InitInstance(const QStringList& arguments)
{
    if (!InitSockets()) {
        fw::MessageBox("Unable to initialise ethernet");
        return false;
    }

    m_profilePath = fw::Profile::DefaultPath();
    fw::Profile profile(m_profilePath);
    frames::catalogue::Seed(profile); // a fresh profile gets the shipped device catalogue; a site's own lists stay
    // Loaded before the frame exists so that the menu can show the list as soon as the frame is
    // built.
    m_recentFiles.Load(profile);

    m_doc = std::make_unique<CDaventorDoc>();
    m_frame = std::make_unique<CMainFrame>(*m_doc);
    // Menu states, new recent files, wait cursors and replaced contents all reach the window
    // through this host.
    m_doc->SetHost(m_frame.get());
    m_frame->onOpenRecent = [this](const std::string& path) {
        // An entry whose file has gone is dropped from the list once its failure has been reported.
        if (!OpenDocumentFile(path) && !std::filesystem::exists(path)) RemoveFromRecentFiles(path);
    };
    m_frame->onAddRecent = [this](const std::string& path) { AddToRecentFiles(path); };
    m_frame->SetRecentFiles(m_recentFiles.Entries());
    // Needs both the frame and the document; a command left without a handler stays disabled.
    RegisterCommands();

    m_klwVersion = app::ReadKlwVersion(profile);
    m_doc->SetKlwVersion(m_klwVersion);

    // File New: the main window with its form over an empty document.
    m_doc->OnNewDocument();
    m_frame->GetView().OnInitialUpdate();
    m_frame->UpdateTitle();
    m_frame->show();

    std::vector<std::string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    // A file is opened only when a path comes back from the arguments and the profile.
    if (auto path = app::StartupDocumentPath(args, profile))
        OpenDocumentFile(*path); // a file that cannot be opened is reported; the empty document stays

    // The splash is shown only for a window that is not minimised; the filter is installed on the
    // whole application, so a key or click anywhere can close the splash.
    if (!m_frame->isMinimized()) {
        m_splash = new CSplashWnd(m_frame.get());
        m_splash->show();
        m_splash->repaint();
        qApp->installEventFilter(this);
    }
    // The timer also starts when there is no splash, and OnIdle then stops it on its first tick.
    m_splashStart.start();
    m_idleTimer.start();

    m_doc->UpdateMenuStates();
    m_frame->GetView().UpdateButtonStates();
    // Fonts are made last; one that fails is reported, but start-up still succeeds.
    CreateFonts();
    return true;
}

void CDaventorApp::CreateFonts()
{
    fw::Profile profile(m_profilePath);
    m_buttonFont = app::MakeFont(app::ReadButtonFontSpec(profile));
    if (!m_buttonFont) fw::MessageBox("ERROR can't create system font");
    m_panelPrintingFont = app::MakeFont(app::CompletePanelPrintoutSection(profile));
    if (!m_panelPrintingFont) fw::MessageBox("ERROR can't create panel printing font");
    m_printingFont = app::MakeFont(app::CompletePrintingOptionsSection(profile));
    if (!m_printingFont) fw::MessageBox("ERROR can't create printing font");
}

int CDaventorApp::ExitInstance()
{
    // ExitInstance always returns 0, after the fonts are dropped and the recent list is saved.
    m_buttonFont.reset();
    m_panelPrintingFont.reset();
    m_printingFont.reset();
    fw::Profile profile(m_profilePath);
    m_recentFiles.Save(profile);
    return 0;
}

void CDaventorApp::RegisterCommands()
{
    CMainFrame& f = *m_frame;
    f.SetHandler(app::cmd::FileNew, [this] { OnFileNew(); });
    f.SetHandler(app::cmd::FileOpen, [this] { OnFileOpen(); });
    // Saving can rename the document, so the title and form are refreshed afterwards.
    f.SetHandler(app::cmd::FileSave, [this] {
        m_doc->OnFileSave();
        AfterDocumentChange();
    });
    f.SetHandler(app::cmd::FileSaveAs, [this] {
        m_doc->OnFileSaveAs();
        AfterDocumentChange();
    });
    // Exit goes through close so that closeEvent can still refuse during a transfer or a cancelled
    // save.
    f.SetHandler(app::cmd::AppExit, [this] { m_frame->close(); });
    f.SetHandler(app::cmd::AppAbout, [this] { OnAppAbout(); });
    f.SetHandler(app::cmd::GeneralOptions, [this] { OnGeneralOptions(); });
    app::WireSubsystemCommands(f, *m_doc);
}

void CDaventorApp::SetDownloadRoads(app::DownloadRoads* roads)
{
    m_downloadRoads = roads;
    // Without a frame only the pointer is kept.
    if (!m_frame) return;
    // A null pointer removes both download handlers, which disables the menu command and the
    // form's button.
    if (!roads) {
        m_frame->SetHandler(app::cmd::DownloadRouter, nullptr);
        m_frame->SetHandler(CWinformView::kDownloadButtonId, nullptr);
    } else {
        // The target is built each time a command runs, so the router version and system kind are
        // the document's values at that moment.
        auto target = [this] { return app::DownloadTarget{m_doc->GetRouterVersion(), m_doc->IsKrySystem() != 0}; };
        m_frame->SetHandler(app::cmd::DownloadRouter, [this, target] {
            app::RunDownloadCommand(target(), *m_downloadRoads, fw::Settings::Default());
        });
        m_frame->SetHandler(CWinformView::kDownloadButtonId, [this, target] {
            app::RunDownloadButton(target(), *m_downloadRoads, fw::Settings::Default());
        });
    }
    // SetHandler refreshes only the menu commands, so the form's buttons are refreshed here as
    // well.
    m_frame->GetView().UpdateButtonStates();
}

void CDaventorApp::AfterDocumentChange()
{
    m_frame->UpdateTitle();
    m_frame->GetView().OnUpdate();
    m_frame->GetView().UpdateButtonStates();
}

void CDaventorApp::OnFileNew()
{
    // False from SaveModified means the user cancelled, so the current document stays.
    if (!m_doc->SaveModified()) return;
    m_doc->OnNewDocument();
    AfterDocumentChange();
}

bool CDaventorApp::OpenDocumentFile(const std::string& path)
{
    if (!m_doc->SaveModified()) return false;
    // The document reports a file it cannot open and puts an opened one on the recent-file list itself.
    const bool opened = m_doc->OnOpenDocument(path, ConvertPanelToEPanel);
    // Runs whether or not the file opened.
    AfterDocumentChange();
    return opened;
}

void CDaventorApp::OnFileOpen()
{
    fw::Profile profile(m_profilePath);
    const std::string remembered = profile.GetString("File Paths", "Open File", "");

    fw::FileRequest request;
    request.save = false;
    request.defaultExtension = "klw";
    request.filter = "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||";
    // The first folder offered comes from the remembered folder and the current document's path.
    request.initialFolder = fw::StartFolder(remembered, m_doc->GetPathName());
    request.fileMustExist = true;
    auto chosen = fw::GetFileChooser().ChooseFile(request);
    // An empty result means the chooser was dismissed.
    if (!chosen) return;
    OpenDocumentFile(*chosen);
    // The first folder used stays the remembered one.
    if (remembered.empty()) profile.WriteString("File Paths", "Open File", app::FolderOfPath(*chosen));
}

void CDaventorApp::OnAppAbout()
{
    CAboutBox box(m_frame.get());
    box.exec();
}

void CDaventorApp::OnGeneralOptions()
{
    fw::Profile profile(m_profilePath);
    // The dialog reads and writes the profile itself.
    COptions dialog(profile, m_frame.get());
    dialog.exec();
}

void CDaventorApp::AddToRecentFiles(const std::string& path)
{
    // The list is written to the profile at once and the File menu is refreshed with it.
    m_recentFiles.Add(path);
    fw::Profile profile(m_profilePath);
    m_recentFiles.Save(profile);
    if (m_frame) m_frame->SetRecentFiles(m_recentFiles.Entries());
}

void CDaventorApp::RemoveFromRecentFiles(const std::string& path)
{
    m_recentFiles.Remove(path);
    fw::Profile profile(m_profilePath);
    m_recentFiles.Save(profile);
    if (m_frame) m_frame->SetRecentFiles(m_recentFiles.Entries());
}

void CDaventorApp::OnIdle()
{
    // A splash that is gone, either closed or never shown, stops the timer.
    if (!m_splash) {
        m_idleTimer.stop();
        return;
    }
    // With the limit at 3500 ms, a tick at 3600 ms closes the splash.
    if (m_splashStart.elapsed() > kSplashMilliseconds) CloseSplash();
}

void CDaventorApp::CloseSplash()
{
    if (m_splash) {
        m_splash->close();
        // deleteLater rather than delete, because this can run inside the event filter while an
        // event is still being delivered.
        m_splash->deleteLater();
        m_splash = nullptr;
    }
    // The filter and the timer are dropped whichever way the splash ended, so calling this more
    // than once does no harm.
    if (qApp) qApp->removeEventFilter(this);
    m_idleTimer.stop();
    // Repaints the part of the main window that the splash covered.
    if (m_frame) m_frame->update();
}

bool CDaventorApp::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing is filtered once the splash is gone.
    if (m_splash) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            CloseSplash();
            break;
        case QEvent::Show:
            // The picture stays on top of every window: a question or dialog coming up must not open under it.
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) CloseSplash();
            break;
        default:
            break;
        }
    }
    // The key or click still goes where it was going.
    return QObject::eventFilter(watched, event);
}

} // namespace app
