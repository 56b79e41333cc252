/*
 * Builds the main window's form from labels, eight command buttons, a flat picture button and four
 * lists, and keeps it in step with the document. Buttons forward to the frame's RunCommand by
 * command id. Double-clicking a frame, panel or special-interface entry opens its record editor
 * and refreshes the form after a change. OnInitialUpdate does the one-time setup and then
 * refreshes; OnUpdate clears and refills every list, storing in each item a non-owning pointer to
 * its record.
 */
#include "app/ui/WinformView.h"

#include "app/FormLists.h"
#include "app/RecordEditing.h"
#include "app/ui/AppText.h"
#include "app/ui/MainFrame.h"
#include "app/ui/Pictures.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "panels/ui/PanelWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace app {

namespace {

// The item data role that holds a void* to the record an entry stands for. RecordOf casts it back
// unchecked, so each list must be read with the record type it was filled with.
constexpr int kRecordRole = Qt::UserRole;

// Entries hold "part<TAB>name": the columns line up at fixed tab stops as the form always showed them.
class TabStopDelegate : public QStyledItemDelegate
{
public:
    TabStopDelegate(QObject* parent, std::vector<int> stops) : QStyledItemDelegate(parent), m_stops(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the item's background, selection and focus with the text removed; the
        // columns are then drawn on top by hand, so the tabs never reach the style's text layout.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QStringList columns = text.split(QLatin1Char('\t'));
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = opt.rect.adjusted(4, 0, -2, 0);
        // The text area is inset 4 pixels on the left and 2 on the right. Column i starts at stop
        // i-1 (columns past the stops reuse the last one) and ends 6 pixels short of the next
        // stop; the last column runs to the right edge. With stops {140, 280}, "1234\tVIDEO" draws
        // 1234 in 0..134 and VIDEO from 140 to the edge.
        for (int i = 0; i < columns.size(); ++i) {
            int left = r.left() + (i == 0 ? 0 : m_stops[std::min<size_t>(i - 1, m_stops.size() - 1)]);
            int right = (i < static_cast<int>(m_stops.size()) && i + 1 < columns.size()) ? r.left() + m_stops[i] - 6
                                                                                         : r.right();
            painter->drawText(QRect(left, r.top(), right - left, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              columns[i]);
        }
        painter->restore();
    }

private:
    std::vector<int> m_stops;
};

template <typename T> T* RecordOf(QListWidgetItem* item)
{
    // A null item (no current row) gives null, which each double-click handler takes as nothing to
    // edit.
    return item ? static_cast<T*>(item->data(kRecordRole).value<void*>()) : nullptr;
}

} // namespace

CWinformView::CWinformView(CMainFrame& frame, CDaventorDoc& doc)
    : QWidget(&frame), m_frame(frame), m_doc(doc), m_panelEditor(panels::EditPanelInSheetWindow)
{
    setObjectName(QStringLiteral("winformView"));
    // The form is white, its labels drawn straight on it.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_levelsButton = MakeButton("levelsButton", "LEVELS", app::cmd::Level);
    m_framesButton = MakeButton("framesButton", "FRAMES", app::cmd::Frame);
    m_sourcesButton = MakeButton("sourcesButton", "SOURCES", app::cmd::Sources);
    m_destinationsButton = MakeButton("destinationsButton", "DESTINATIONS", app::cmd::Destinations);
    m_panelsButton = MakeButton("panelsButton", "PANELS", app::cmd::Panels);
    m_specialInterfacesButton =
        MakeButton("specialInterfacesButton", "SPECIAL INTERFACES", app::cmd::SpecialInterfaces);
    m_downloadButton = MakeButton("downloadButton", "DO&WNLOAD", kDownloadButtonId);
    m_commsButton = MakeButton("commsWindowButton", "Comms Window", app::cmd::PcComms);
    // MakeButton leaves every button disabled; LEVELS alone is enabled here, until
    // UpdateButtonStates sets all of them.
    m_levelsButton->setEnabled(true);

    // Flat and disabled, it only shows the picture and takes no clicks.
    m_pictureButton = new QPushButton(this);
    m_pictureButton->setObjectName(QStringLiteral("pictureButton"));
    m_pictureButton->setFlat(true);
    m_pictureButton->setEnabled(false);

    m_levelsList = MakeList("levelsList");
    m_framesList = MakeList("framesList");
    m_panelsList = MakeList("panelsList");
    m_specialInterfacesList = MakeList("specialInterfacesList");

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_systemNameLabel = label("systemNameLabel", QString());
    m_versionLabel = label("versionLabel", QString());
    m_jobLabel = label("jobLabel", QString());
    m_targetLabel = label("targetLabel", QString());
    QFont strong = m_systemNameLabel->font();
    strong.setBold(true);
    m_systemNameLabel->setFont(strong);

    // A double-click on a level runs the same command as the LEVELS button.
    connect(m_levelsList, &QListWidget::itemDoubleClicked, this, [this] { m_frame.RunCommand(app::cmd::Level); });
    connect(m_framesList, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkFrames(); });
    connect(m_panelsList, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkPanels(); });
    connect(m_specialInterfacesList, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkSpecialInterfaces(); });

    // Layout: the system's identity on top, then each section's button beside its list.
    auto* header = new QGridLayout;
    header->addWidget(label("systemCaption", QStringLiteral("System :")), 0, 0);
    header->addWidget(m_systemNameLabel, 0, 1);
    header->addWidget(label("versionCaption", QStringLiteral("Version :")), 1, 0);
    header->addWidget(m_versionLabel, 1, 1);
    header->addWidget(m_jobLabel, 2, 0, 1, 2);
    header->addWidget(label("targetCaption", QStringLiteral("Target :")), 3, 0);
    header->addWidget(m_targetLabel, 3, 1);
    header->setColumnStretch(1, 1);
    header->addWidget(m_pictureButton, 0, 2, 4, 1, Qt::AlignRight | Qt::AlignTop);

    auto* sections = new QGridLayout;
    sections->setHorizontalSpacing(12);
    sections->addWidget(m_levelsButton, 0, 0, Qt::AlignTop);
    sections->addWidget(m_levelsList, 0, 1);
    sections->addWidget(m_framesButton, 1, 0, Qt::AlignTop);
    sections->addWidget(m_framesList, 1, 1);
    // SOURCES and DESTINATIONS have no list: they stack in row 2's button column, pushed up by the
    // stretch.
    auto* tables = new QVBoxLayout;
    tables->addWidget(m_sourcesButton);
    tables->addWidget(m_destinationsButton);
    tables->addStretch();
    sections->addLayout(tables, 2, 0);
    sections->addWidget(m_panelsButton, 3, 0, Qt::AlignTop);
    sections->addWidget(m_panelsList, 3, 1);
    sections->addWidget(m_specialInterfacesButton, 4, 0, Qt::AlignTop);
    sections->addWidget(m_specialInterfacesList, 4, 1);
    sections->setColumnStretch(1, 1);
    // Spare height goes 2:2:1 to the frames, panels and special-interface rows; the levels row
    // gets none, and its height is capped in OnInitialUpdate.
    sections->setRowStretch(1, 2);
    sections->setRowStretch(3, 2);
    sections->setRowStretch(4, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(m_commsButton);
    actions->addWidget(m_downloadButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addLayout(sections, 1);
    layout->addLayout(actions);
}

QPushButton* CWinformView::MakeButton(const char* objectName, const char* text, int commandId)
{
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumWidth(150);
    button->setEnabled(false);
    // The id is captured by value, so each button runs its own command.
    connect(button, &QPushButton::clicked, this, [this, commandId] { m_frame.RunCommand(commandId); });
    return button;
}

QListWidget* CWinformView::MakeList(const char* objectName)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void CWinformView::OnInitialUpdate()
{
    if (!m_initialised) {
        // The button is never enabled; its picture keeps its colours all the same.
        QIcon picture;
        picture.addPixmap(app::MakeHelmorPicture(), QIcon::Normal);
        picture.addPixmap(app::MakeHelmorPicture(), QIcon::Disabled);
        m_pictureButton->setIcon(picture);
        // MakeHelmorPicture paints a new 180x64 pixmap on each call; the button is fixed at
        // 188x72, 8 pixels larger each way.
        m_pictureButton->setIconSize(app::MakeHelmorPicture().size());
        m_pictureButton->setFixedSize(app::MakeHelmorPicture().size() + QSize(8, 8));
        // Tab stops at 80 and 160 dialog units; a level column is 105 units wide.
        const int unit = fontMetrics().averageCharWidth();
        const std::vector<int> stops{80 * unit / 4, 160 * unit / 4};
        // Each delegate is parented to its list and is deleted with it; the levels list shows
        // plain names and gets none.
        for (QListWidget* list : {m_framesList, m_panelsList, m_specialInterfacesList})
            list->setItemDelegate(new TabStopDelegate(list, stops));
        // Levels fill top to bottom and wrap into further columns, the height cap keeping a column
        // to about four entries.
        m_levelsList->setFlow(QListView::TopToBottom);
        m_levelsList->setWrapping(true);
        m_levelsList->setResizeMode(QListView::Adjust);
        m_levelsList->setGridSize(QSize(105 * unit / 4, fontMetrics().height() + 6));
        m_levelsList->setMaximumHeight(4 * (fontMetrics().height() + 6) + 8);
        m_targetLabel->setText(QStringLiteral("DAX/HARROW Systems"));
        m_initialised = true;
    }
    OnUpdate();
}

void CWinformView::OnUpdate()
{
    m_versionText = m_doc.m_systemVersion;
    m_systemName = m_doc.m_systemName;
    m_job = m_doc.m_job;

    m_levelsList->clear();
    // Only the first eight level slots are read. A missing or disabled level leaves no entry, so
    // rows in this list are not level numbers.
    for (int i = 0; i < 8; ++i) {
        const CLevel* level = m_doc.GetLevel(i);
        if (level && level->m_enabled) m_levelsList->addItem(app::ToUi(level->m_name));
    }

    m_framesList->clear();
    {
        // OrderByAddress yields indices into the same vector, so entries follow its order of link
        // addresses while each item still points at its own frame.
        const auto& frames = m_doc.Frames();
        std::vector<int> addresses;
        for (const auto& f : frames)
            addresses.push_back(f->m_linkAddress);
        for (size_t i : app::OrderByAddress(addresses)) {
            auto* item =
                new QListWidgetItem(app::ToUi(app::FormatRecordEntry(frames[i]->m_partNumber, frames[i]->m_name)));
            // A non-owning pointer to the document's record, dropped on the next refresh when the
            // list is cleared.
            item->setData(kRecordRole, QVariant::fromValue<void*>(frames[i].get()));
            m_framesList->addItem(item);
        }
    }

    m_panelsList->clear();
    {
        const auto& panels = m_doc.Panels();
        std::vector<int> addresses;
        for (const auto& p : panels)
            addresses.push_back(p->address);
        for (size_t i : app::OrderByAddress(addresses)) {
            auto* item = new QListWidgetItem(app::ToUi(app::FormatRecordEntry(panels[i]->model, panels[i]->name)));
            item->setData(kRecordRole, QVariant::fromValue<void*>(panels[i].get()));
            m_panelsList->addItem(item);
        }
    }

    m_specialInterfacesList->clear();
    // Special interfaces stay in document order. Part and name come from whichever of panel,
    // parallel port or frame the object is; any other kind is listed with both empty.
    for (const auto& object : m_doc.SpecialInterfaceList()) {
        std::string part, name;
        if (auto* panel = dynamic_cast<const CPanel*>(object.get())) {
            part = panel->model;
            name = panel->name;
        } else if (auto* port = dynamic_cast<const CParallelPort*>(object.get())) {
            part = port->m_model;
            name = port->m_name;
        } else if (auto* frame = dynamic_cast<const CFrame*>(object.get())) {
            part = frame->m_partNumber;
            name = frame->m_name;
        }
        auto* item = new QListWidgetItem(app::ToUi(app::FormatSpecialInterfaceEntry(part, name)));
        item->setData(kRecordRole, QVariant::fromValue<void*>(object.get()));
        m_specialInterfacesList->addItem(item);
    }

    m_versionLabel->setText(app::ToUi(m_versionText));
    m_systemNameLabel->setText(app::ToUi(m_systemName));
    m_jobLabel->setText(app::ToUi(m_job));
    update();

    // Waits for a loaded system (non-empty name), then runs from the first such refresh while the
    // document still has the check pending.
    if (!m_systemName.empty() && m_doc.IsRouteStatusCheckPending()) RunRouteStatusCheck();
}

void CWinformView::RunRouteStatusCheck()
{
    // Cleared before the setting and handler are looked at, so the check is spent even when the
    // setting is not exactly 1 or no route status handler exists.
    m_doc.SetRouteStatusCheckPending(false);
    if (fw::Profile::Default().GetInt("Default", "Show Route Status", 0) != 1 ||
        !m_frame.HasHandler(app::cmd::RouteStatus))
        return;
    m_frame.RunCommand(app::cmd::RouteStatus);
    // The status window was the reason for this run: the program ends with it, through the usual close so that
    // a document the load marked modified is still offered for saving.
    m_frame.close();
}

void CWinformView::UpdateButtonStates()
{
    // A button is enabled only when its computed state allows it and the frame has a handler for
    // its command; the comms button depends on the handler alone.
    const ButtonStates b = ComputeButtonStates(m_frame.GetCommandState());
    m_frame.UpdateCommandStates();
    auto set = [this](QPushButton* button, bool state, int id) { button->setEnabled(state && m_frame.HasHandler(id)); };
    set(m_framesButton, b.frames, app::cmd::Frame);
    set(m_sourcesButton, b.sources, app::cmd::Sources);
    set(m_destinationsButton, b.destinations, app::cmd::Destinations);
    set(m_panelsButton, b.panels, app::cmd::Panels);
    set(m_specialInterfacesButton, b.specialInterfaces, app::cmd::SpecialInterfaces);
    set(m_downloadButton, b.download, kDownloadButtonId);
    set(m_levelsButton, b.levels, app::cmd::Level);
    set(m_commsButton, true, app::cmd::PcComms);
}

void CWinformView::OnDblclkPanels()
{
    // Set once the user steps to a neighbouring panel, and kept for the rest of the loop.
    bool moved = false;
    for (;;) {
        const int row = m_panelsList->currentRow();
        CPanel* panel = RecordOf<CPanel>(m_panelsList->currentItem());
        if (!panel || row < 0) return;
        // Below 7 ends without a refresh. From 7 up, the form is refreshed, the document marked
        // modified and the panel's address flagged. Then 8 steps to the row above and 9 to the row
        // below; above 9, the same panel is edited again.
        const int result = panel->Edit(&m_doc, m_panelEditor);
        if (result < 7) return;
        // The refresh rebuilds the list and drops its selection, so the next selection is worked
        // out from the row saved before editing.
        OnUpdate();
        m_doc.SetModifiedFlag(true);
        m_doc.MarkAddressChanged(panel->address, 1);
        int next = row;
        if (result == 8)
            next = row - 1;
        else if (result == 9)
            next = row + 1;
        // Stepping past either end clears the selection, and the next pass finds no item and
        // returns: from row 0, result 8 gives -1.
        if (next >= 0 && next < m_panelsList->count())
            m_panelsList->setCurrentRow(next);
        else
            m_panelsList->setCurrentRow(-1);
        moved = moved || result == 8 || result == 9;
        // A plain OK ends the editing unless the user has been stepping through the panels.
        if (result == 7 && !moved) return;
    }
}

void CWinformView::OnDblclkFrames()
{
    // Needs both a selected frame and the frame's record sheets; the form refreshes only when the
    // edit reports a change.
    CFrame* frame = RecordOf<CFrame>(m_framesList->currentItem());
    app::RecordSheets* sheets = m_frame.GetRecordSheets();
    if (!frame || !sheets) return;
    if (app::EditFrameRecord(m_doc, *frame, *sheets)) OnUpdate();
}

void CWinformView::OnDblclkSpecialInterfaces()
{
    // As for frames: both a selected entry and the record sheets are needed.
    auto* object = RecordOf<fw::Serializable>(m_specialInterfacesList->currentItem());
    app::RecordSheets* sheets = m_frame.GetRecordSheets();
    if (!object || !sheets) return;
    if (app::EditSpecialInterfaceRecord(m_doc, *object, *sheets)) OnUpdate();
}

} // namespace app
