#pragma once
// "Ordel Engineering Settings": a live terminal to the system controller with the buttons that send its
// engineering commands, its network addresses, logging and per-thread diagnostics, and the way to the crosspoint
// status window. Its two choosers pick log record types and a controller thread.

#include "controller/EngineeringSettings.h"
#include "controller/ui/ScXptDlg.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <memory>

namespace links {
class CScInterface;
}
class QCheckBox;
class QLineEdit;
class QListWidget;
class QTimer;

namespace controller {

// "Ordel Logging Settings": the log record types, none selected at first.
class CScLogTypes : public QDialog
{
    Q_OBJECT
public:
    explicit CScLogTypes(QWidget* parent = nullptr);
    uint32_t ListedMask() const;
    uint32_t SelectedMask() const;
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};

// "Per Thread Logging": one of the controller's threads.
class CPerThreadLogging : public QDialog
{
    Q_OBJECT
public:
    CPerThreadLogging(const std::vector<std::string>& threads, QWidget* parent = nullptr);
    // The chosen name, empty when no line was selected.
    std::string Chosen() const;
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};

class CSCComms;

// The terminal: typed characters are shown and sent to the controller.
class CScCommsEdit : public QPlainTextEdit
{
public:
    explicit CScCommsEdit(CSCComms& owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSCComms& m_owner;
};

class CSCComms : public QDialog
{
    Q_OBJECT
public:
    using Connector = CScXptDlg::Connector;
    // Without a connector the link is connected from the communication profile. Connects and reads the
    // controller's settings at once.
    explicit CSCComms(QWidget* parent = nullptr, Connector connector = {});
    ~CSCComms() override;

    // Shows one character in the terminal, sending it to the controller too when asked.
    void ShowCharacter(char c, bool send);
    // Types a command and its carriage return into the terminal (so it is shown and sent).
    void SendCommand(const std::string& command);
    // Drains what the controller sent into the terminal.
    void OnTimer();
    bool IsConnected() const { return m_link != nullptr; }
    const EngineeringTerminal& Terminal() const { return m_terminal; }
    const std::vector<std::string>& Threads() const { return m_values.threads; }

    // What the choosers' OK gives, applied (the buttons run the choosers and call these).
    void ApplyLogTypes(uint32_t listed, uint32_t selected);
    void ApplyThreadLogging(const std::string& name);
    void ApplyThreadInfo(const std::string& name);

private:
    void Connect(bool readSettings);
    void Disconnect();
    void SendAddress(const char* word, QLineEdit* edit);
    template <class Nested> void RunNested(Nested run);

    Connector m_connect;
    std::unique_ptr<links::CScInterface> m_link;
    EngineeringValues m_values;
    EngineeringTerminal m_terminal;
    CScCommsEdit* m_edit;
    QTimer* m_timer;
    QCheckBox* m_routers;
    QCheckBox* m_updates;
    QCheckBox* m_dos;
    QCheckBox* m_logHere;
    QLineEdit* m_local;
    QLineEdit* m_remote;
    QLineEdit* m_trap;
    QLineEdit* m_setupName;
};

} // namespace controller
