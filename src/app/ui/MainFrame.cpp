/*
 * The main window builds its menu bar and extra shortcuts from the command table, giving each
 * command id a QAction whose trigger calls RunCommand. Handlers are kept in a separate map filled
 * by SetHandler. UpdateCommandStates recomputes every action's enabled state and tooltip from a
 * snapshot of the document and from whether the command has a handler; it runs after each handler
 * change, each command and each popup opening. The document calls back through the DocumentHost
 * overrides. While a transfer runs, commands, recent files, the form and closing the window are
 * all refused.
 */
#include "app/ui/MainFrame.h"

#include "app/ui/AppText.h"
#include "app/ui/WinformView.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

using namespace fw;
using namespace model;

namespace app {

CMainFrame::CMainFrame(CDaventorDoc& doc) : m_doc(doc)
{
    setObjectName(QStringLiteral("mainFrame"));
    for (const MenuItem& item : MainMenu()) {
        if (item.IsPopup()) {
            QMenu* menu = menuBar()->addMenu(QString::fromStdString(item.text));
            // The popup's action has just been added, so the first popup is named menu0, the
            // second menu1.
            menu->setObjectName(QString::fromStdString("menu" + std::to_string(menuBar()->actions().size() - 1)));
            menu->setToolTipsVisible(true); // the recent files' paths, the generations of a disabled command
            BuildMenu(menu, item.items);
            // Enabling follows the document each time a popup opens.
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        } else {
            menuBar()->addAction(MakeAction(item.id, item.text));
        }
    }
    // These shortcuts get actions with no text, added to the window so that they work without any
    // menu entry.
    for (const Accelerator& key : ExtraAccelerators()) {
        QAction* action = MakeAction(key.id, std::string());
        action->setShortcut(QKeySequence(QString::fromLatin1(key.keys)));
        addAction(action);
    }
    // The data-table commands get actions with no menu entry, so they can still be found, enabled
    // and triggered by id.
    for (int id : {app::cmd::DataTable0, app::cmd::DataTable1, app::cmd::DataTable2, app::cmd::DataTable3})
        addAction(MakeAction(id, std::string()));

    m_view = new CWinformView(*this, doc);
    setCentralWidget(m_view);
    resize(900, 680);
    // m_view must exist before this, because the command update it triggers through the view
    // enables or disables the form.
    SetRecentFiles({});
    UpdateTitle();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(int id, const std::string& text)
{
    QString caption = QString::fromStdString(text);
    QString shortcut;
    // Text "Open\tCtrl+O" gives the caption "Open" and the shortcut "Ctrl+O".
    if (int tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    auto* action = new QAction(caption, this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions[id] = action;
    return action;
}

void CMainFrame::BuildMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            QMenu* sub = menu->addMenu(QString::fromStdString(item.text));
            sub->setToolTipsVisible(true);
            BuildMenu(sub, item.items);
            connect(sub, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        } else if (item.id == app::cmd::FileMru1) {
            // The FileMru1 entry expands into four hidden actions numbered FileMru1 to FileMru1+3;
            // they are kept out of m_actions, so the command rules never touch them, and
            // SetRecentFiles fills them in.
            for (int i = 0; i < 4; ++i) {
                auto* action = new QAction(this);
                action->setObjectName(QStringLiteral("command%1").arg(app::cmd::FileMru1 + i));
                action->setVisible(false);
                connect(action, &QAction::triggered, this, [this, i] {
                    if (RefuseWhileTransferRunning()) return;
                    // A slot past the end of the current list does nothing.
                    if (i < static_cast<int>(m_recentPaths.size()) && onOpenRecent) onOpenRecent(m_recentPaths[i]);
                });
                menu->addAction(action);
                m_recentActions.push_back(action);
            }
        } else {
            menu->addAction(MakeAction(item.id, item.text));
        }
    }
}

void CMainFrame::SetHandler(int id, Handler handler)
{
    // An empty handler removes the entry, which disables the command on the update below.
    if (handler)
        m_handlers[id] = std::move(handler);
    else
        m_handlers.erase(id);
    UpdateCommandStates();
}

bool CMainFrame::HasHandler(int id) const
{
    return m_handlers.count(id) != 0;
}

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

CommandState CMainFrame::GetCommandState() const
{
    CommandState s;
    // The window always has its one document.
    s.hasDocument = true;
    s.generation = m_doc.GetRouterVersion();
    s.krySystem = m_doc.IsKrySystem() != 0;
    s.definedLevels = m_doc.CountDefinedLevels();
    s.frames = static_cast<int>(m_doc.Frames().size());
    s.sources = static_cast<int>(m_doc.Sources().size());
    s.destinations = static_cast<int>(m_doc.Destinations().size());
    s.panels = static_cast<int>(m_doc.Panels().size());
    s.dataTables = static_cast<int>(m_doc.DataTables().size());
    s.transferRunning = m_doc.IsTransferRunning();
    return s;
}

void CMainFrame::UpdateCommandStates()
{
    const CommandState state = GetCommandState();
    for (auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id, state, HasHandler(id)));
        // A command the generation rules out says which generations it is for.
        action->setToolTip(ServesGeneration(id, state.generation) ? QString()
                                                                  : QString::fromStdString(GenerationsServed(id)));
    }
    // While a transfer runs the form and the recent files wait with the commands.
    for (size_t i = 0; i < m_recentActions.size(); ++i)
        m_recentActions[i]->setEnabled(!state.transferRunning && i < m_recentPaths.size());
    if (m_view) m_view->setEnabled(!state.transferRunning);
}

bool CMainFrame::RefuseWhileTransferRunning()
{
    if (!m_doc.IsTransferRunning()) return false;
    fw::MessageBox(kTransferRunningText, fw::Buttons::Ok, fw::Icon::Information);
    return true;
}

void CMainFrame::RunCommand(int id)
{
    auto it = m_handlers.find(id);
    // An id without a handler does nothing.
    if (it == m_handlers.end()) return;
    if (RefuseWhileTransferRunning()) return;
    // The rules are checked again against the document as it is now; the form's download button
    // skips this check but still needs a handler and no running transfer.
    if (id != CWinformView::kDownloadButtonId && !IsCommandEnabled(id, GetCommandState(), true)) return;
    Handler handler = it->second; // the handler may replace itself
    handler();
    // The handler may have changed the document, so the enabling is recomputed.
    UpdateCommandStates();
}

void CMainFrame::RefreshView()
{
    // A command may have put another file into the document (an upload does): the title follows it.
    UpdateTitle();
    m_view->OnUpdate();
    m_view->UpdateButtonStates();
    UpdateCommandStates();
}

int CMainFrame::ChooseTemplate(int smallScreen, int normal)
{
    QScreen* s = QGuiApplication::primaryScreen();
    // A 480-pixel-high screen picks smallScreen; no primary screen picks normal.
    return (s && s->geometry().height() < 500) ? smallScreen : normal;
}

void CMainFrame::UpdateTitle()
{
    QString title = app::ToUi(m_doc.GetTitle());
    // An empty title gives "Untitled - " followed by the prompt caption.
    if (title.isEmpty()) title = QStringLiteral("Untitled");
    setWindowTitle(title + QStringLiteral(" - ") + QString::fromLatin1(fw::kPromptCaption));
}

void CMainFrame::SetRecentFiles(const std::vector<std::string>& paths)
{
    m_recentPaths = paths;
    for (size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* action = m_recentActions[i];
        if (i < paths.size()) {
            // The second path gives "&2" plus the file name, so its digit works as the menu
            // accelerator; the full path goes in the tooltip.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(app::PathToUi(paths[i])).fileName()));
            action->setToolTip(app::PathToUi(paths[i]));
            action->setEnabled(true);
            action->setVisible(true);
        } else if (i == 0) {
            // An empty list still shows where recent files will appear.
            action->setText(QStringLiteral("Recent File"));
            action->setEnabled(false);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

void CMainFrame::UpdateMenuStates(const MenuState&)
{
    // The same chain is part of the command rules; recomputing keeps one source of truth.
    UpdateCommandStates();
}

void CMainFrame::UpdateButtonStates()
{
    m_view->UpdateButtonStates();
}

void CMainFrame::AddToRecentFileList(const std::string& path)
{
    // The application keeps the list; it hears of new entries through its own hook.
    if (onAddRecent) onAddRecent(path);
}

void CMainFrame::BeginWaitCursor()
{
    // Qt stacks override cursors, so each call here needs one matching EndWaitCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The window stays open while a transfer runs or when the user cancels the save offer.
    if (RefuseWhileTransferRunning() || !m_doc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Each time the window is shown, it is centred in the available area of its screen.
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace app
