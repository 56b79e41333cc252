#pragma once
// "Scheduler": the document's timed route takes and salvo firings, with the running controller's clock, its
// scheduler's state and its last and next events; Start, Stop and the download of the schedule. "Event" edits
// one event.

#include "controller/Scheduler.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace model {
class CDaventorDoc;
}
namespace links {
class CPortNotifier;
class CScInterface;
} // namespace links
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace controller {

class CSCEventEdit : public QDialog
{
    Q_OBJECT
public:
    // `event` is the caller's working copy; OK fills it.
    CSCEventEdit(const model::CDaventorDoc& doc, model::CScheduleEvent& event, bool isNew, QWidget* parent = nullptr);

    void accept() override;
    // Switches between "Route Take" (false) and "Salvo" (true), rebuilding the lists when the type changes.
    void SetType(bool salvo);
    // The fields as they stand.
    EventForm Form() const;

private:
    void SelectLevels(int mask);

    const model::CDaventorDoc& m_doc;
    model::CScheduleEvent& m_event;
    bool m_salvo = false;
    bool m_built = false;
    QComboBox* m_type;
    QComboBox* m_first;
    QComboBox* m_second;
    QListWidget* m_levels;
    QListWidget* m_days;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QSpinBox* m_hours;
    QSpinBox* m_minutes;
    QSpinBox* m_seconds;
    QSpinBox* m_frames;
    QLabel* m_firstLabel;
    QLabel* m_secondLabel;
    QLabel* m_levelsLabel;
};

class CSchedulerDlg : public QDialog
{
    Q_OBJECT
public:
    // Connects the window's link; without one it is connected from the communication profile (failures
    // reported).
    using Connector = std::function<bool(links::CScInterface&)>;
    // Runs the event editor on an event; true on OK.
    using EditorRunner = std::function<bool(model::CScheduleEvent& event, bool isNew)>;

    explicit CSchedulerDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr, Connector connector = {});
    ~CSchedulerDlg() override;

    void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }
    ScheduleSession& Session() { return m_session; }
    QTreeWidget* List() const { return m_list; }
    // The selected row, -1 for none.
    int Selected() const;
    void Select(int row);

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnStart();
    void OnStop();
    void OnDownload();
    void OnSort(int column);
    // The 20-second clock.
    void OnTimer();
    // A line the controller sent unasked (serial links tell of them).
    void OnLineReceived();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refill(int select);
    void UpdateStatus();
    void Notify(bool on);

    model::CDaventorDoc& m_doc;
    ScheduleSession m_session;
    EditorRunner m_runEditor;
    // Declared before the link: it must outlive the link's port thread.
    links::CPortNotifier* m_notifier;
    std::unique_ptr<links::CScInterface> m_link;
    bool m_notifying = false;
    QTreeWidget* m_list;
    QLabel* m_clock;
    QLabel* m_last;
    QLabel* m_next;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_download;
    QTimer* m_timer;
};

} // namespace controller
