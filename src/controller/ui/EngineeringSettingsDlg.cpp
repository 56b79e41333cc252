/*
 * Implements the engineering terminal to the system controller and the two choosers it opens.
 * CSCComms gets a link from its connector when it is built and loads the controller's settings
 * into its check boxes and edits. It then polls the link every 50 ms, feeding each received
 * character through ShowCharacter into the EngineeringTerminal model and the CScCommsEdit view.
 * Buttons build command strings, some through the controller::eng helpers, and SendCommand types
 * each one character by character, showing and sending it followed by a carriage return. Opening
 * the comms options or crosspoint window closes the link first and reconnects afterwards without
 * rereading settings.
 */
#include "controller/ui/EngineeringSettingsDlg.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "link/ui/CommsParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;

namespace controller {

namespace {

} // namespace

CScLogTypes::CScLogTypes(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ordel Logging Settings"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("logTypeList"));
    // MultiSelection lets clicks toggle items independently. Nothing is preselected, so
    // SelectedMask starts at 0.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Each item stores its record type number, and both masks use that number as a bit index.
    for (const LogRecordType& type : LogRecordTypes()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(type.name), m_list);
        item->setData(Qt::UserRole, type.type);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(fw::OkCancelButtons(this));
}

uint32_t CScLogTypes::ListedMask() const
{
    uint32_t mask = 0;
    for (int i = 0; i < m_list->count(); ++i)
        mask |= 1u << m_list->item(i)->data(Qt::UserRole).toInt();
    return mask;
}

uint32_t CScLogTypes::SelectedMask() const
{
    uint32_t mask = 0;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected()) mask |= 1u << m_list->item(i)->data(Qt::UserRole).toInt();
    return mask;
}

CPerThreadLogging::CPerThreadLogging(const std::vector<std::string>& threads, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Per Thread Logging"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("threadList"));
    for (const std::string& name : threads)
        m_list->addItem(fw::ToQString(name));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(fw::OkCancelButtons(this));
}

std::string CPerThreadLogging::Chosen() const
{
    const auto selected = m_list->selectedItems();
    // Only the first selected item is used. The list keeps QListWidget's default single selection,
    // so there is at most one.
    return selected.isEmpty() ? std::string() : fw::FromQString(selected.first()->text());
}

CScCommsEdit::CScCommsEdit(CSCComms& owner) : QPlainTextEdit(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("terminal"));
    setReadOnly(true); // characters reach the text only through the owner, which also sends them
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::StrongFocus);
}

void CScCommsEdit::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter both go out as a carriage return, the same line end SendCommand appends.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_owner.ShowCharacter('\r', true);
        return;
    }
    const std::string text = fw::FromQString(event->text());
    // Only a single printable character (0x20 and up) is shown and sent. Control keys, empty text
    // and text longer than one byte go to the default handler.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x20) {
        m_owner.ShowCharacter(text[0], true);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

CSCComms::CSCComms(QWidget* parent, Connector connector) : QDialog(parent), m_connect(std::move(connector))
{
    setWindowTitle(QStringLiteral("Ordel Engineering Settings"));
    // An empty connector falls back to CScXptDlg::ConnectFromProfile. The same m_connect is later
    // handed to the crosspoint window.
    if (!m_connect) m_connect = &CScXptDlg::ConnectFromProfile;
    m_timer = new QTimer(this);
    // The timer starts only once Connect has a link.
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &CSCComms::OnTimer);
    // The edit must exist before the Connect(true) call at the end of the constructor, which
    // clears it.
    m_edit = new CScCommsEdit(*this);

    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Return in one of the line edits does not press one of these
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    auto check = [this](const char* text, const char* name) {
        auto* b = new QCheckBox(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    auto* acknowledge = button("&Acknowledge", "acknowledgeButton");
    m_routers = check("&Routers On", "routersCheck");
    m_updates = check(".U &Updates", "updatesCheck");
    auto* unlock = button("Remove Locks", "removeLocksButton");
    m_dos = check("&DOS", "dosCheck");
    auto* setupName = button("< Setup Name", "setupNameButton");
    m_setupName = edit("setupNameEdit", 8);
    auto* perThread = button("Per Thread Logging...", "perThreadButton");
    auto* threadInfo = button("Thread Info", "threadInfoButton");
    m_logHere = check("Log To Port", "logToPortCheck");
    auto* setLogging = button("Set Logging...", "setLoggingButton");
    auto* clearLog = button("Clear Log", "clearLogButton");
    auto* getLog = button("Get Log", "getLogButton");
    auto* visualAck = button("Visual Ack", "visualAckButton");
    m_local = edit("localEdit", 15);
    m_remote = edit("remoteEdit", 15);
    m_trap = edit("trapEdit", 15);
    auto* local = button("Local", "localButton");
    auto* remote = button("Remote", "remoteButton");
    auto* trap = button("SNMP Traps", "trapButton");
    auto* clear = button("Cl&ear", "clearButton");
    auto* options = button("Comms &Options", "commsOptionsButton");
    auto* xpt = button("&Xpt Status", "xptStatusButton");
    auto* close = button("&Close Window", "closeButton");

    auto* addresses = new QGroupBox(QStringLiteral("TCP/IP Addresses (requires reboot)"), this);
    auto* addressGrid = new QGridLayout(addresses);
    addressGrid->addWidget(local, 0, 0);
    addressGrid->addWidget(m_local, 0, 1);
    addressGrid->addWidget(remote, 1, 0);
    addressGrid->addWidget(m_remote, 1, 1);
    addressGrid->addWidget(trap, 2, 0);
    addressGrid->addWidget(m_trap, 2, 1);

    auto* side = new QGridLayout;
    int row = 0;
    side->addWidget(acknowledge, row, 0);
    side->addWidget(visualAck, row++, 1);
    side->addWidget(m_routers, row, 0);
    side->addWidget(m_updates, row++, 1);
    side->addWidget(unlock, row, 0);
    side->addWidget(m_dos, row++, 1);
    side->addWidget(setupName, row, 0);
    side->addWidget(m_setupName, row++, 1);
    side->addWidget(perThread, row, 0);
    side->addWidget(threadInfo, row++, 1);
    side->addWidget(m_logHere, row, 0);
    side->addWidget(setLogging, row++, 1);
    side->addWidget(clearLog, row, 0);
    side->addWidget(getLog, row++, 1);
    side->addWidget(addresses, row++, 0, 1, 2);
    side->addWidget(clear, row, 0);
    side->addWidget(options, row++, 1);
    side->addWidget(xpt, row, 0);
    side->addWidget(close, row++, 1);
    // Stretching the row after the last one keeps the controls packed at the top.
    side->setRowStretch(row, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(side);
    resize(900, 600);

    connect(acknowledge, &QPushButton::clicked, this, [this] { SendCommand(".#01"); });
    // clicked, unlike toggled, fires only on user clicks. So the setChecked calls in Connect send
    // no command, and the command follows the new box state.
    connect(m_routers, &QCheckBox::clicked, this,
            [this](bool on) { SendCommand(controller::eng::Switch("ROUTERS", on)); });
    connect(m_updates, &QCheckBox::clicked, this,
            [this](bool on) { SendCommand(controller::eng::Switch("UPDATES", on)); });
    connect(m_dos, &QCheckBox::clicked, this, [this](bool on) { SendCommand(controller::eng::Dos(on)); });
    connect(m_logHere, &QCheckBox::clicked, this,
            [this](bool on) { SendCommand(controller::eng::Switch("LOGHERE", on)); });
    connect(unlock, &QPushButton::clicked, this, [this] {
        // Unlocking everything is sent only after the user confirms with OK.
        if (fw::MessageBox(controller::eng::kUnlockQuestion, fw::Buttons::OkCancel, fw::Icon::Question) ==
            fw::Answer::Ok)
            SendCommand(".$UNLOCKALL");
    });
    connect(setupName, &QPushButton::clicked, this, [this] {
        // There is nothing to read without a link, and a read that returns nothing leaves the edit
        // unchanged.
        if (!m_link) return;
        if (auto name = controller::eng::ReadSetupName(*m_link)) m_setupName->setText(fw::ToQString(*name));
    });
    connect(perThread, &QPushButton::clicked, this, [this] {
        // Both thread choosers list the threads read at the first connect, because Connect(false)
        // does not reread them.
        CPerThreadLogging chooser(m_values.threads, this);
        if (chooser.exec() == QDialog::Accepted) ApplyThreadLogging(chooser.Chosen());
    });
    connect(threadInfo, &QPushButton::clicked, this, [this] {
        CPerThreadLogging chooser(m_values.threads, this);
        if (chooser.exec() == QDialog::Accepted) ApplyThreadInfo(chooser.Chosen());
    });
    connect(setLogging, &QPushButton::clicked, this, [this] {
        CScLogTypes chooser(this);
        if (chooser.exec() == QDialog::Accepted) ApplyLogTypes(chooser.ListedMask(), chooser.SelectedMask());
    });
    connect(clearLog, &QPushButton::clicked, this, [this] { SendCommand(".$CLEARLOG"); });
    connect(getLog, &QPushButton::clicked, this, [this] { SendCommand(".$GETLOG"); });
    connect(visualAck, &QPushButton::clicked, this, [this] { SendCommand(".$VISUALACK"); });
    connect(local, &QPushButton::clicked, this, [this] { SendAddress("LOCALTCPIP", m_local); });
    connect(remote, &QPushButton::clicked, this, [this] { SendAddress("REMOTETCPIP", m_remote); });
    connect(trap, &QPushButton::clicked, this, [this] { SendAddress("TRAPTCPIP", m_trap); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // The model is cleared along with the view, so a later full redraw from the terminal
        // cannot bring the old text back.
        m_terminal.Clear();
        m_edit->clear();
    });
    connect(options, &QPushButton::clicked, this, [this] {
        RunNested([this] {
            CCommsParameters dialog(fw::Profile::Default(), this);
            dialog.exec();
        });
    });
    connect(xpt, &QPushButton::clicked, this, [this] {
        RunNested([this] {
            // The crosspoint window receives this window's connector, so it connects the same way.
            CScXptDlg dialog(this, m_connect);
            dialog.exec();
        });
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Connect runs last, after every widget it fills exists.
    Connect(true);
}

CSCComms::~CSCComms()
{
    // The timer is stopped and the port closed before the members are destroyed.
    Disconnect();
}

void CSCComms::Connect(bool readSettings)
{
    // The wait cursor covers the connector call and the settings read, both of which talk to the
    // controller.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_link = m_connect();
    // When the connection fails, the link is null, the controls keep their contents and the timer
    // stays stopped. Characters typed after that are shown but not sent.
    if (m_link && readSettings) {
        m_values = controller::eng::ReadSettings(*m_link);
        m_terminal.Clear();
        m_edit->clear();
        m_routers->setChecked(m_values.routers);
        m_updates->setChecked(m_values.updates);
        m_local->setText(fw::ToQString(m_values.localAddress));
        m_remote->setText(fw::ToQString(m_values.remoteAddress));
        m_trap->setText(fw::ToQString(m_values.trapAddress));
        m_setupName->setText(fw::ToQString(m_values.setupName));
    }
    QApplication::restoreOverrideCursor();
    if (m_link) m_timer->start();
}

void CSCComms::Disconnect()
{
    m_timer->stop();
    // Without a link this returns early, so a call after a failed connect only stops the timer.
    if (!m_link) return;
    m_link->ClosePort();
    m_link.reset();
}

template <class Nested> void CSCComms::RunNested(Nested run)
{
    // The nested windows make their own links; ours is closed while they are open.
    Disconnect();
    run();
    // Reconnects without reading settings, so the controls and the terminal keep what they showed.
    Connect(false);
}

void CSCComms::ShowCharacter(char c, bool send)
{
    // Sending happens before the line-feed check, so an outgoing '\n' is still sent even though it
    // is not shown.
    if (send && m_link) m_link->SendBytes(&c, 1);
    if (c == '\n') return; // line ends are carriage returns; a following line feed adds nothing
    // When Append returns true, the whole view is replaced from the terminal's text, with carriage
    // returns turned into newlines. Otherwise only this one character is added at the end.
    if (m_terminal.Append(c)) {
        QString text = fw::ToQString(m_terminal.Text());
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        m_edit->setPlainText(text);
    } else {
        m_edit->moveCursor(QTextCursor::End);
        m_edit->insertPlainText(c == '\r' ? QStringLiteral("\n") : fw::ToQString(std::string(1, c)));
    }
    // Keeps the view scrolled to the newest text.
    m_edit->moveCursor(QTextCursor::End);
}

void CSCComms::SendCommand(const std::string& command)
{
    // For example, ".$GETLOG" shows and sends its 8 characters and then '\r', 9 in all.
    for (char c : command)
        ShowCharacter(c, true);
    ShowCharacter('\r', true);
}

void CSCComms::OnTimer()
{
    if (!m_link) return;
    // Each ReadReply call that returns more than 0 adds its text. The loop stops at the first call
    // that returns 0 or less, or after 200 calls, and anything left waits for the next tick.
    std::string text;
    // Bounded so a chattering controller cannot freeze the window.
    for (int lines = 0; lines < 200 && m_link->ReadReply(text, 1) > 0; ++lines)
        for (char c : text)
            ShowCharacter(c, false);
}

void CSCComms::SendAddress(const char* word, QLineEdit* edit)
{
    // When eng::Address rejects the text it returns no command, and the error box is shown instead
    // of sending anything.
    const auto command = controller::eng::Address(word, fw::FromQString(edit->text()));
    if (!command) {
        fw::MessageBox(controller::eng::kInvalidAddress, fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    SendCommand(*command);
}

void CSCComms::ApplyLogTypes(uint32_t listed, uint32_t selected)
{
    // LogPort can report through logHere that logging to the port is on. The check box is then
    // ticked, but it is never unticked here.
    bool logHere = false;
    for (const std::string& command : controller::eng::LogPort(listed, selected, logHere))
        SendCommand(command);
    if (logHere) m_logHere->setChecked(true);
}

void CSCComms::ApplyThreadLogging(const std::string& name)
{
    // Sends only when ThreadLogging builds a command from the name; Chosen gives an empty name
    // when nothing was selected.
    if (auto command = controller::eng::ThreadLogging(name)) SendCommand(*command);
}

void CSCComms::ApplyThreadInfo(const std::string& name)
{
    if (auto command = controller::eng::ThreadInfo(name)) SendCommand(*command);
}

void RunEngineeringSettings(CDaventorDoc&, QWidget* parent)
{
    // Any answer but Yes ends here before a connection is made. The document argument is not used.
    if (fw::MessageBox(controller::eng::kOffAirQuestion, fw::Buttons::YesNo, fw::Icon::Error) != fw::Answer::Yes)
        return;
    // The window connects in its constructor and disconnects in its destructor, so the link lasts
    // only as long as exec.
    CSCComms window(parent);
    window.exec();
}

} // namespace controller
