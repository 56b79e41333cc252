#pragma once

#include "app/Startup.h"
#include "app/ui/AboutBox.h"

#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace model {
class CDaventorDoc;
}
namespace app {
class CMainFrame;
class DownloadRoads;
} // namespace app

namespace app {

// The application object: brings the program up (profile, recent files, the document with its main window and
// form, the file named at start-up, the splash window, the fonts) and down, and owns the file commands that are
// not the document's.
class CDaventorApp : public QObject
{
    Q_OBJECT
public:
    CDaventorApp();
    ~CDaventorApp() override;

    // The running application object (null before one is made).
    static CDaventorApp* Instance();

    // Start-up; false when the program cannot run. arguments: the command line without the program's name.
    bool InitInstance(const QStringList& arguments);
    // Releases the fonts and stores the recent-file list.
    int ExitInstance();

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    void OnGeneralOptions();
    // Opens a document after offering to save the current one; false when it was not opened.
    bool OpenDocumentFile(const std::string& path);

    // The download roads of the link and transfer code; the download commands are offered once they are set.
    void SetDownloadRoads(app::DownloadRoads* roads);

    model::CDaventorDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    int GetKlwVersion() const { return m_klwVersion; }
    const std::filesystem::path& GetProfilePath() const { return m_profilePath; }
    const app::RecentFileList& GetRecentFiles() const { return m_recentFiles; }

    // The fonts made at start-up; an empty optional when the font could not be made.
    const std::optional<QFont>& GetButtonFont() const { return m_buttonFont; }
    const std::optional<QFont>& GetPanelPrintingFont() const { return m_panelPrintingFont; }
    const std::optional<QFont>& GetPrintingFont() const { return m_printingFont; }

    bool IsSplashOpen() const { return m_splash != nullptr; }
    // How long the splash window stays while the program is idle.
    static constexpr int kSplashMilliseconds = 3500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void CreateFonts();
    void OnIdle();
    void CloseSplash();
    void AddToRecentFiles(const std::string& path);
    void RemoveFromRecentFiles(const std::string& path);
    void AfterDocumentChange();

    std::filesystem::path m_profilePath;
    app::RecentFileList m_recentFiles;
    int m_klwVersion = app::kMaxKlwVersion;
    std::unique_ptr<model::CDaventorDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    QPointer<CSplashWnd> m_splash;
    QElapsedTimer m_splashStart;
    QTimer m_idleTimer;
    std::optional<QFont> m_buttonFont;
    std::optional<QFont> m_panelPrintingFont;
    std::optional<QFont> m_printingFont;
    app::DownloadRoads* m_downloadRoads = nullptr;
};

// The font a description makes; nothing when it cannot be made.
std::optional<QFont> MakeFont(const FontSpec& spec);

// Names the program for Qt, once, before any window is made. Only the main window's title names the program (it
// ends in the message boxes' caption); Qt would add a display name to every other title, so none is set.
void NameQtApplication();

} // namespace app
