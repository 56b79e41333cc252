// The program: one application object over Qt's event loop, with the Qt message boxes and file dialogs installed
// as the program's prompt seams.
#include "app/ui/AppDownloadRoads.h"
#include "app/ui/DaventorApp.h"
#include "app/ui/MainFrame.h"
#include "link/ui/ScProgressDlg.h"
#include "framework/Prompt.h"
#include "framework/ui/QtFileChooser.h"
#include "framework/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Daventor"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(fw::kPromptCaption));

    fw::QtPrompter prompter;
    fw::QtFileChooser chooser;
    fw::SetPrompter(&prompter);
    fw::SetFileChooser(&chooser);

    int result = 0;
    {
        CDaventorApp app;
        const bool started = app.InitInstance(QApplication::arguments().mid(1));
        if (started) {
            CScProgressDlg::InstallFactory(app.GetMainFrame());
            AppDownloadRoads roads(*app.GetDocument(), app.GetMainFrame());
            app.SetDownloadRoads(&roads);
            prompter.SetParent(app.GetMainFrame());
            chooser.SetParent(app.GetMainFrame());
            result = QApplication::exec();
            app.ExitInstance();
        }
        prompter.SetParent(nullptr);
        chooser.SetParent(nullptr);
    }
    fw::SetPrompter(nullptr);
    fw::SetFileChooser(nullptr);
    return result;
}
