// The program: one application object over Qt's event loop, with the Qt message boxes, file dialogs and progress
// windows installed as the core's services.
#include "app/ui/AppDownloadRoads.h"
#include "app/ui/DaventorApp.h"
#include "app/ui/MainFrame.h"
#include "frames/ludrin/LudrinTarget.h"
#include "frames/ui/LudrinProgressDlg.h"
#include "framework/Services.h"
#include "framework/ui/QtFileChooser.h"
#include "framework/ui/QtPrompter.h"
#include "link/ui/ScProgressDlg.h"

#include <QApplication>
#include <QPointer>

using namespace app;
using namespace frames;
using namespace fw;
using namespace links;
using namespace model;

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    NameQtApplication();

    fw::QtPrompter prompter;
    fw::QtFileChooser chooser;
    // The progress windows are placed over the main window once it exists.
    QPointer<QWidget> owner;
    fw::ProgressWindows progress;
    progress.controller = [&owner] { return std::make_unique<CScProgressDlg>(owner.data()); };
    progress.transfer = [&owner] { return MakeLudrinProgressWindow(owner.data()); };
    const fw::ServicesScope services({&prompter, &chooser, &progress});

    int result = 0;
    {
        CDaventorApp app;
        const bool started = app.InitInstance(QApplication::arguments().mid(1));
        if (started) {
            app::AppDownloadRoads roads(*app.GetDocument(), app.GetMainFrame());
            app.SetDownloadRoads(&roads);
            prompter.SetParent(app.GetMainFrame());
            chooser.SetParent(app.GetMainFrame());
            owner = app.GetMainFrame();
            result = QApplication::exec();
            app.ExitInstance();
        }
        prompter.SetParent(nullptr);
        chooser.SetParent(nullptr);
        owner = nullptr;
    }
    return result;
}
