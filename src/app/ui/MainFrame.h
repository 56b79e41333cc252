#pragma once

#include "app/CommandTable.h"
#include "model/DocumentHost.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace app {
class CWinformView;
class RecordSheets;
} // namespace app
class QAction;
class QMenu;

namespace app {

// The program's one main window: the menu bar of the command table over the form view. Commands are carried out
// by handlers registered per id; a command without a handler is shown but disabled.
class CMainFrame : public QMainWindow, public model::DocumentHost
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit CMainFrame(model::CDaventorDoc& doc);
    ~CMainFrame() override;

    model::CDaventorDoc& GetDocument() const { return m_doc; }
    CWinformView& GetView() const { return *m_view; }

    void SetHandler(int id, Handler handler);
    bool HasHandler(int id) const;
    // Runs the command when it is enabled; afterwards the menu and the form's buttons follow the document.
    void RunCommand(int id);
    QAction* Action(int id) const;

    // After an editor: the form's texts and lists, its buttons and the menu follow the document again.
    void RefreshView();
    // The first template when the desktop is under 500 pixels high, else the second.
    static int ChooseTemplate(int smallScreen, int normal);

    // What the enabling rules see of the document now.
    CommandState GetCommandState() const;
    // Enables every command by the rules.
    void UpdateCommandStates();
    // Window caption: the document's title and the program's name.
    void UpdateTitle();
    // The recent-file entries shown in the File menu.
    void SetRecentFiles(const std::vector<std::string>& paths);

    // The editors of frames and special interfaces; null until they are installed.
    void SetRecordSheets(app::RecordSheets* sheets) { m_recordSheets = sheets; }
    app::RecordSheets* GetRecordSheets() const { return m_recordSheets; }

    // Called when the user asks to open a recent file (index 0..3).
    std::function<void(const std::string&)> onOpenRecent;
    // Called when the document has opened or saved a path.
    std::function<void(const std::string&)> onAddRecent;

    // DocumentHost
    void UpdateMenuStates(const model::MenuState& state) override;
    void UpdateButtonStates() override;
    void AddToRecentFileList(const std::string& path) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ContentsReplaced() override { RefreshView(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu(QMenu* menu, const std::vector<MenuItem>& items);
    // True, after saying so, when a transfer holds the document.
    bool RefuseWhileTransferRunning();
    QAction* MakeAction(int id, const std::string& text);

    model::CDaventorDoc& m_doc;
    CWinformView* m_view = nullptr;
    app::RecordSheets* m_recordSheets = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, Handler> m_handlers;
    std::vector<QAction*> m_recentActions;
    std::vector<std::string> m_recentPaths;
};

} // namespace app
