/*
 * Two dialogs for the controller's event schedule. CSchedulerDlg lists the events held by a
 * schedule session, edits them through CSCEventEdit or a swapped-in runner, and passes Start,
 * Stop, Download and sort requests to the session; accept calls Commit on the session and reject
 * calls Restore. On construction it connects a link and attaches it to the session, or attaches
 * null when the connection failed. Once the controller has answered it enables event
 * notifications, and their incoming lines feed the session. CSCEventEdit loads one event into its
 * fields and writes them back through ApplyForm, keeping the dialog open while ApplyForm refuses.
 */
#include "controller/ui/SchedulerDlg.h"

#include "controller/DocumentSetup.h"
#include "controller/ui/ControllerUserDialogs.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "link/controller/ScInterface.h"
#include "link/ui/PortNotifier.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace {

// The clock label is refreshed every 20 seconds.
constexpr int kClockMs = 20000;
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QSpinBox* TimeField(const char* name, int maximum, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(0, maximum);
    return field;
}

// Names are listed in record order, so a combo index equals the record's position; an empty list
// leaves the combo disabled.
template <class Records> void FillNames(QComboBox* combo, const Records& records)
{
    combo->clear();
    for (const auto& record : records)
        combo->addItem(fw::ToQString(record->m_name));
    combo->setEnabled(combo->count() > 0);
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

// Lowers an index to the last entry of a list (and never below the first).
int Clamp(int index, int count)
{
    // Example: index 7 with 3 entries gives 2; with an empty list the result is 0.
    return std::max(0, std::min(index, count - 1));
}

std::string Today()
{
    // Today's date in the schedule's date text, used as the start and end of a new event.
    return controller::schedule::DateText(static_cast<int64_t>(std::time(nullptr)));
}

} // namespace

// --- the event editor ------------------------------------------------------------------------------------------

CSCEventEdit::CSCEventEdit(const CDaventorDoc& doc, CScheduleEvent& event, bool isNew, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_event(event)
{
    setWindowTitle(QStringLiteral("Event"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("typeCombo"));
    m_type->addItems({QStringLiteral("Route Take"), QStringLiteral("Salvo")});
    m_first = new QComboBox(this);
    m_first->setObjectName(QStringLiteral("firstCombo"));
    m_second = new QComboBox(this);
    m_second->setObjectName(QStringLiteral("secondCombo"));
    LimitComboWidth(m_first);
    LimitComboWidth(m_second);
    m_levels = new QListWidget(this);
    m_levels->setObjectName(QStringLiteral("levelList"));
    m_levels->setSelectionMode(QAbstractItemView::MultiSelection);
    m_days = new QListWidget(this);
    m_days->setObjectName(QStringLiteral("dayList"));
    m_days->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const char* day : kDayNames)
        m_days->addItem(QString::fromLatin1(day));
    m_start = new QLineEdit(this);
    m_start->setObjectName(QStringLiteral("startDateEdit"));
    m_end = new QLineEdit(this);
    m_end->setObjectName(QStringLiteral("endDateEdit"));
    m_hours = TimeField("hoursEdit", 23, this);
    m_minutes = TimeField("minutesEdit", 59, this);
    m_seconds = TimeField("secondsEdit", 59, this);
    // Frames run from 0 to 24.
    m_frames = TimeField("framesEdit", 24, this);
    m_firstLabel = new QLabel(this);
    m_secondLabel = new QLabel(this);
    m_levelsLabel = new QLabel(this);

    auto* time = new QHBoxLayout;
    for (QSpinBox* field : {m_hours, m_minutes, m_seconds, m_frames})
        time->addWidget(field);
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), row, 0);
    grid->addWidget(m_type, row++, 1);
    grid->addWidget(m_firstLabel, row, 0);
    grid->addWidget(m_first, row++, 1);
    grid->addWidget(m_secondLabel, row, 0);
    grid->addWidget(m_second, row++, 1);
    grid->addWidget(m_levelsLabel, row, 0, Qt::AlignTop);
    grid->addWidget(m_levels, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time (hh mm ss ff)"), this), row, 0);
    grid->addLayout(time, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Date"), this), row, 0);
    grid->addWidget(m_start, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("End Date"), this), row, 0);
    grid->addWidget(m_end, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Days"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_days, row++, 1);
    auto* buttons = fw::OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // An event type of 0 is a salvo; any other type, and every new event, opens as a route take,
    // and a new event keeps the first destination and source.
    if (isNew || event.m_eventType != 0) {
        SetType(false);
        if (!isNew) {
            m_first->setCurrentIndex(Clamp(event.m_destination, m_first->count()));
            m_second->setCurrentIndex(Clamp(event.m_source, m_second->count()));
            SelectLevels(event.m_levels);
        }
    } else {
        SetType(true);
        m_first->setCurrentIndex(Clamp(event.m_salvo, m_first->count()));
    }
    if (isNew) {
        m_start->setText(fw::ToQString(Today()));
        m_end->setText(m_start->text());
    } else {
        m_hours->setValue(event.m_hours);
        m_minutes->setValue(event.m_minutes);
        m_seconds->setValue(event.m_seconds);
        m_frames->setValue(event.m_frames);
        m_start->setText(fw::ToQString(controller::schedule::DateText(event.m_startDate)));
        m_end->setText(fw::ToQString(controller::schedule::DateText(event.m_endDate)));
        // Bit n of the day mask is day n of kDayNames, with Sunday as bit 0; this runs after
        // SetType, which has just selected every day.
        for (int day = 0; day < m_days->count(); ++day)
            m_days->item(day)->setSelected((event.m_dayMask >> day) & 1);
    }
    // Choosing the type rebuilds the lists only when the type actually changes.
    connect(m_type, &QComboBox::activated, this, [this](int index) { SetType(index == 1); });
    FitToScreen(this);
}

void CSCEventEdit::SetType(bool salvo)
{
    m_type->setCurrentIndex(salvo ? 1 : 0);
    // m_built makes the first call always build; later calls with the same type keep the current
    // choices.
    if (m_built && salvo == m_salvo) return;
    m_built = true;
    m_salvo = salvo;
    m_levels->clear();
    m_second->clear();
    if (salvo) {
        FillNames(m_first, m_doc.Salvos());
        m_firstLabel->setText(QStringLiteral("Salvo"));
        m_secondLabel->clear();
        m_levelsLabel->clear();
    } else {
        FillNames(m_first, m_doc.Destinations());
        FillNames(m_second, m_doc.Sources());
        // Each entry carries its level number, so a gap among the defined levels cannot shift the mask.
        const auto& levels = m_doc.Levels();
        // Only the first eight levels can appear, and disabled ones are skipped.
        for (size_t i = 0; i < levels.size() && i < 8; ++i) {
            if (!levels[i]->m_enabled) continue;
            auto* item = new QListWidgetItem(fw::ToQString(levels[i]->m_name), m_levels);
            item->setData(Qt::UserRole, static_cast<int>(i));
            item->setSelected(true);
        }
        m_firstLabel->setText(QStringLiteral("Destination"));
        m_secondLabel->setText(QStringLiteral("Source"));
        m_levelsLabel->setText(QStringLiteral("Levels"));
    }
    m_second->setVisible(!salvo);
    m_levels->setVisible(!salvo);
    // Any type change reselects every day, just as every level is selected as it is added.
    for (int day = 0; day < m_days->count(); ++day)
        m_days->item(day)->setSelected(true);
}

void CSCEventEdit::SelectLevels(int mask)
{
    for (int i = 0; i < m_levels->count(); ++i) {
        QListWidgetItem* item = m_levels->item(i);
        // Example: enabled levels 0 and 2 with level 1 disabled give items holding 0 and 2; a mask
        // of 5 selects both.
        item->setSelected((mask >> item->data(Qt::UserRole).toInt()) & 1);
    }
}

EventForm CSCEventEdit::Form() const
{
    EventForm form;
    form.salvo = m_salvo;
    // -1 marks an empty list, and the second choice is always -1 for a salvo.
    form.first = m_first->count() > 0 ? m_first->currentIndex() : -1;
    form.second = !m_salvo && m_second->count() > 0 ? m_second->currentIndex() : -1;
    for (int i = 0; i < m_levels->count(); ++i)
        if (m_levels->item(i)->isSelected()) form.levels |= 1 << m_levels->item(i)->data(Qt::UserRole).toInt();
    form.hours = m_hours->value();
    form.minutes = m_minutes->value();
    form.seconds = m_seconds->value();
    form.frames = m_frames->value();
    form.startDate = fw::FromQString(m_start->text().trimmed());
    form.endDate = fw::FromQString(m_end->text().trimmed());
    for (int day = 0; day < m_days->count(); ++day)
        if (m_days->item(day)->isSelected()) form.days |= 1 << day;
    return form;
}

void CSCEventEdit::accept()
{
    // ApplyForm returns empty text on success; any other text is shown and the editor stays open.
    const std::string refusal = controller::schedule::ApplyForm(Form(), m_event);
    if (!refusal.empty()) {
        fw::MessageBox(refusal, fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    QDialog::accept();
}

// --- the scheduler window --------------------------------------------------------------------------------------

CSchedulerDlg::CSchedulerDlg(CDaventorDoc& doc, QWidget* parent, Connector connector)
    : QDialog(parent), m_doc(doc), m_session(doc), m_notifier(new CPortNotifier(this))
{
    setWindowTitle(QStringLiteral("Scheduler"));
    // Default editor runner: a modal CSCEventEdit on the given event, true when it closes with OK.
    m_runEditor = [this](CScheduleEvent& event, bool isNew) {
        CSCEventEdit editor(m_doc, event, isNew, this);
        return editor.exec() == QDialog::Accepted;
    };
    // Without a connector the link connects with the communication profile's settings.
    if (!connector) connector = [](CScInterface& link) { return link.ConnectFromProfile(true); };

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("scheduleList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Time"), QStringLiteral("Start Date"),
                             QStringLiteral("End Date"), QStringLiteral("Day Mask"), QStringLiteral("Type")});
    const int widths[] = {40, 70, 70, 70, 70, 90};
    for (int column = 0; column < 6; ++column)
        m_list->setColumnWidth(column, widths[column] * 3 / 2);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(false);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("clockText"));
    m_last = new QLabel(this);
    m_last->setObjectName(QStringLiteral("lastEventText"));
    m_next = new QLabel(this);
    m_next->setObjectName(QStringLiteral("nextEventsText"));
    auto* add = fw::MakePlainButton(this, "addButton", "Add");
    m_edit = fw::MakePlainButton(this, "editButton", "Edit");
    m_delete = fw::MakePlainButton(this, "deleteButton", "Delete");
    m_start = fw::MakePlainButton(this, "startButton", "Start");
    m_stop = fw::MakePlainButton(this, "stopButton", "Stop");
    m_download = fw::MakePlainButton(this, "downloadButton", "Download");
    auto* buttons = fw::OkCancelButtons(this);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {add, m_edit, m_delete, m_start, m_stop, m_download})
        side->addWidget(button);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_clock);
    layout->addLayout(middle, 1);
    layout->addWidget(m_last);
    layout->addWidget(m_next);
    layout->addWidget(buttons);
    resize(640, 460);

    connect(add, &QPushButton::clicked, this, &CSchedulerDlg::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CSchedulerDlg::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CSchedulerDlg::OnDelete);
    connect(m_start, &QPushButton::clicked, this, &CSchedulerDlg::OnStart);
    connect(m_stop, &QPushButton::clicked, this, &CSchedulerDlg::OnStop);
    connect(m_download, &QPushButton::clicked, this, &CSchedulerDlg::OnDownload);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CSchedulerDlg::OnSort);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSchedulerDlg::UpdateStatus);
    // Only end-of-line messages are acted on; other notifier messages are ignored.
    connect(m_notifier, &CPortNotifier::portMessage, this, [this](unsigned message, unsigned, int) {
        if (message == kPortLineEnd) OnLineReceived();
    });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list is filled before connecting, so it shows the events even when the connection fails.
    Refill(-1);
    m_link = std::make_unique<CScInterface>(m_notifier->Callback(), LinkDocumentInfo(doc));
    // A failed connection attaches null rather than the unconnected link.
    m_session.Attach(connector(*m_link) ? m_link.get() : nullptr);
    m_clock->setText(fw::ToQString(m_session.Clock()));
    m_session.RefreshEvents();
    QApplication::restoreOverrideCursor();

    m_timer = new QTimer(this);
    m_timer->setInterval(kClockMs);
    connect(m_timer, &QTimer::timeout, this, &CSchedulerDlg::OnTimer);
    m_timer->start();
    UpdateStatus();
    FitToScreen(this);
}

CSchedulerDlg::~CSchedulerDlg()
{
    m_timer->stop();
    // Notifications are turned off while the port is still open, before it is closed.
    Notify(false);
    if (m_link) m_link->ClosePort();
    m_link.reset();
}

void CSchedulerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Notifications start only once the dialog is on screen and the controller has answered.
    if (!m_notifying && m_session.Answered()) Notify(true);
}

void CSchedulerDlg::Notify(bool on)
{
    // Does nothing when already in the asked state, with no link, or before the controller has
    // answered, so callers need not check first.
    if (on == m_notifying || !m_link || !m_session.Answered()) return;
    m_link->SetEventNotify(on);
    m_notifying = on;
}

int CSchedulerDlg::Selected() const
{
    const auto selected = m_list->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void CSchedulerDlg::Select(int row)
{
    m_list->clearSelection();
    // A row out of range, such as -1, leaves nothing selected.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        item->setSelected(true);
        m_list->setCurrentItem(item);
    }
}

void CSchedulerDlg::Refill(int select)
{
    // Signals are blocked so clearing and refilling do not run UpdateStatus once per change.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (int i = 0; i < m_session.Count(); ++i) {
        const ScheduleRow row = m_session.ShowRow(i);
        auto* item = new QTreeWidgetItem(m_list);
        // The Item column is 1-based: the first event shows as 1.
        item->setText(0, QString::number(i + 1));
        int column = 1;
        for (const std::string* text : {&row.time, &row.startDate, &row.endDate, &row.dayMask, &row.type})
            item->setText(column++, fw::ToQString(*text));
    }
    Select(select);
}

void CSchedulerDlg::UpdateStatus()
{
    const SchedulerStatus status = m_session.Status();
    setWindowTitle(fw::ToQString(status.caption));
    m_start->setEnabled(status.start);
    m_stop->setEnabled(status.stop);
    m_download->setEnabled(status.download);
    const bool selected = Selected() >= 0;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_last->setText(fw::ToQString(m_session.LastEventLine()));
    m_next->setText(fw::ToQString(m_session.NextEventsLine()));
    // The clock and event lines are greyed while the controller has not answered.
    for (QLabel* text : {m_clock, m_last, m_next})
        text->setEnabled(m_session.Answered());
}

void CSchedulerDlg::OnAdd()
{
    const int selected = Selected();
    // With nothing selected, a blank event is edited and appended only on OK.
    if (selected < 0) {
        CScheduleEvent event;
        if (!m_runEditor(event, true)) return;
        Refill(m_session.Append(event));
    } else {
        // The copy is in the list at once; the editor changes it.
        CScheduleEvent copy = m_session.Events()[static_cast<size_t>(selected)];
        const int row = m_session.Append(copy);
        // The original row stays selected while the copy is edited.
        Refill(selected);
        // Cancel leaves the unedited duplicate in the list; OK writes the edited copy over the
        // appended row.
        if (!m_runEditor(copy, false)) return;
        m_session.Replace(row, copy);
        Refill(row);
    }
    UpdateStatus();
}

void CSchedulerDlg::OnEdit()
{
    const int selected = Selected();
    if (selected < 0) return;
    CScheduleEvent copy = m_session.Events()[static_cast<size_t>(selected)];
    // An event that no longer fits the document asks first; any answer but Yes stops here.
    if (!controller::schedule::IsValid(copy, m_doc) &&
        fw::MessageBox(controller::schedule::InvalidQuestion(copy, m_doc), fw::Buttons::YesNo, fw::Icon::Question) !=
            fw::Answer::Yes)
        return;
    // The editor works on a copy, so Cancel leaves the session untouched.
    if (!m_runEditor(copy, false)) return;
    m_session.Replace(selected, copy);
    Refill(selected);
    UpdateStatus();
}

void CSchedulerDlg::OnDelete()
{
    const int selected = Selected();
    if (selected < 0) return;
    // Delete returns the row to select afterwards.
    Refill(m_session.Delete(selected));
    UpdateStatus();
}

void CSchedulerDlg::OnStart()
{
    m_session.Start();
    UpdateStatus();
}

void CSchedulerDlg::OnStop()
{
    m_session.Stop();
    UpdateStatus();
}

void CSchedulerDlg::OnDownload()
{
    std::string message;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_session.Download(message);
    QApplication::restoreOverrideCursor();
    // The list is rebuilt after a download, keeping the selected row.
    Refill(Selected());
    // The session's message is shown either way; the icon tells success from failure.
    fw::MessageBox(message, fw::Buttons::Ok, ok ? fw::Icon::Information : fw::Icon::Error);
    UpdateStatus();
}

void CSchedulerDlg::OnSort(int column)
{
    // Column 0, the item number, does not sort; columns 1 to 5 map onto ScheduleColumn values.
    if (column <= 0 || column > 5) return;
    m_session.SortBy(static_cast<ScheduleColumn>(column));
    // Sorting reorders the rows, so the selection is dropped.
    Refill(-1);
    UpdateStatus();
}

void CSchedulerDlg::OnTimer()
{
    m_clock->setText(fw::ToQString(m_session.Clock()));
}

void CSchedulerDlg::OnLineReceived()
{
    if (!m_link) return;
    // Reads all text now available on the link, hands it to the session, then refreshes the
    // buttons and status lines.
    m_session.Notice(m_link->ReadAvailableText());
    UpdateStatus();
}

void CSchedulerDlg::accept()
{
    m_session.Commit();
    QDialog::accept();
}

void CSchedulerDlg::reject()
{
    // QDialog also calls reject for Escape and the close button, so those restore the session too.
    m_session.Restore();
    QDialog::reject();
}

void RunScheduler(CDaventorDoc& doc, QWidget* parent)
{
    CSchedulerDlg window(doc, parent);
    window.exec();
}

} // namespace controller
