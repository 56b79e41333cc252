/*
 * A system status window showing one list row per destination, as tab-separated fields under level
 * headings. A custom list box paints the rows itself and colours fields that begin with a green or
 * red marker character. CDisplayStatus wraps a core that connects, polls, fills the rows and reads
 * change notices. OnInitDialog fills the list once, and a 50 ms timer then rewrites only the rows
 * the core reports as replaced. A double-click floats a source chooser beside the row, and picking
 * from it asks the core to take that source. While the tie-line window is open, a forwarder passes
 * it the replies the core reads.
 */
#include "status/ui/DisplayStatus.h"

#include "editors/ui/TieLineStatusDlg.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "link/ui/ScProgressDlg.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {

// Pixel offsets of the level columns. Heading labels sit 8 px past them, and SetColumnOffsets puts
// them in columns 1 onward, so column 0 stays at 0.
constexpr int kLevelOffsets[kLevelCount] = {70, 136, 202, 269, 335, 401, 467, 533};

// Routes all painting to the list's DrawItem with the item's text, so colours and tab fields are
// handled in one place.
class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(COwnerDrawListBox* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // An invalid index paints only the background.
        m_list->DrawItem(*painter, option.rect, selected, index.isValid() ? index.data().toString() : QString());
    }

private:
    COwnerDrawListBox* m_list;
};

// Hands the tie-line window what the list reads for it while it is open.
class TieLineForward : public ITieLineFeed
{
public:
    // Holds a reference, so it may be used only while that dialog lives; OnTieLineStatus keeps
    // both on its stack.
    explicit TieLineForward(editors::CTieLineStatusDlg& dlg) : m_dlg(dlg) {}
    void ParseStatusReply(std::string text) override { m_dlg.ParseStatusReply(std::move(text)); }
    void RequeryTieLinesOnLevels(int flag, int source, int mask, int destination) override
    {
        m_dlg.RequeryTieLinesOnLevels(flag, source, mask, destination);
    }

private:
    editors::CTieLineStatusDlg& m_dlg;
};

} // namespace

bool UseCompactLayout()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Compact when the primary screen's usable height is under 500 px. With no primary screen, the
    // answer is false.
    return screen && screen->availableGeometry().height() < 500;
}

// --- COwnerDrawListBox --------------------------------------------------------------------------------------

COwnerDrawListBox::COwnerDrawListBox(QWidget* parent) : QListWidget(parent)
{
    // Default offsets, 20 px apart, until SetColumnOffsets replaces them.
    for (int i = 0; i < kColumns; ++i)
        m_offsets[static_cast<size_t>(i)] = 20 * i;
    setItemDelegate(new OwnerDrawDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void COwnerDrawListBox::SetColumnOffsets(const int* offsets, int n)
{
    // offsets[i] goes to column i+1. Values beyond the last column are dropped, and column 0 is
    // never changed.
    for (int i = 0; i < n && i + 1 < kColumns; ++i)
        m_offsets[static_cast<size_t>(i + 1)] = offsets[i];
}

int COwnerDrawListBox::ColumnOffset(int column) const
{
    // An out-of-range column draws at offset 0.
    return column >= 0 && column < kColumns ? m_offsets[static_cast<size_t>(column)] : 0;
}

void COwnerDrawListBox::DrawItem(QPainter& painter, const QRect& rect, bool selected, const QString& text) const
{
    painter.save();
    // Selected rows are white on black; an unselected green field is dark green, and a selected
    // one is light green.
    painter.fillRect(rect, selected ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const QStringList fields = text.split(QLatin1Char('\t'));
    const int baseline = rect.top() + painter.fontMetrics().ascent();
    for (int j = 0; j < fields.size() && j < kColumns; ++j) {
        QString field = fields[j];
        QColor colour = selected ? QColor(255, 255, 255) : QColor(0, 0, 0);
        // The marker character only picks the colour and is removed before drawing; fields that
        // end up empty are skipped.
        if (!field.isEmpty() && field[0] == QChar(kGreenMarker)) {
            colour = selected ? QColor(187, 255, 187) : QColor(0, 136, 0);
            field.remove(0, 1);
        } else if (!field.isEmpty() && field[0] == QChar(kRedMarker)) {
            colour = selected ? QColor(255, 187, 187) : QColor(255, 0, 0);
            field.remove(0, 1);
        }
        if (field.isEmpty()) continue;
        painter.setPen(colour);
        // Each field is drawn 5 px past its column offset, on a baseline one font ascent below the
        // row's top.
        painter.drawText(rect.left() + ColumnOffset(j) + 5, baseline, field);
    }
    painter.restore();
}

// --- CDisplayStatus -----------------------------------------------------------------------------------------

CDisplayStatus::CDisplayStatus(const CDaventorDoc& doc, bool compact, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_core(doc), m_compact(compact)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("System Status"));
    setObjectName(QStringLiteral("destinationStatus"));
    auto* layout = new QVBoxLayout(this);

    // Labels are placed absolutely, at kLevelOffsets plus 8, so they line up with the painted
    // columns.
    auto* headings = new QWidget(this);
    headings->setFixedHeight(20);
    for (int k = 0; k < kLevelCount; ++k) {
        auto* label = new QLabel(QStringLiteral("Level %1").arg(k + 1), headings);
        label->setObjectName(QStringLiteral("levelHeading%1").arg(k + 1));
        label->move(kLevelOffsets[k] + 8, 2);
        label->setFixedWidth(64);
        m_headings[static_cast<size_t>(k)] = label;
    }
    layout->addWidget(headings);

    m_list = new COwnerDrawListBox(this);
    m_list->setObjectName(QStringLiteral("destinationList"));
    m_list->setMinimumSize(620, compact ? 200 : 360);
    layout->addWidget(m_list, 1);

    layout->addWidget(new QLabel(QStringLiteral("Last Crosspoint Change"), this));
    m_lastChange = new QPlainTextEdit(this);
    m_lastChange->setObjectName(QStringLiteral("lastChangeEdit"));
    m_lastChange->setReadOnly(true);
    m_lastChange->setLineWrapMode(QPlainTextEdit::NoWrap);
    // One text line tall plus 12 px of frame.
    m_lastChange->setFixedHeight(m_lastChange->fontMetrics().height() + 12);
    // A 66 px tab stop matches the 66-67 px spacing of kLevelOffsets, so the last-change text
    // lines up with the level columns.
    m_lastChange->setTabStopDistance(66);
    layout->addWidget(m_lastChange);

    auto* buttons = new QHBoxLayout;
    m_highlightBox = new QCheckBox(QStringLiteral("Highlight last changed destination "), this);
    m_highlightBox->setObjectName(QStringLiteral("highlightCheck"));
    buttons->addWidget(m_highlightBox);
    buttons->addStretch(1);
    // Only the full layout has the tie-line button. Otherwise m_tieLineButton stays null, which
    // OnInitDialog checks.
    if (!compact) {
        m_tieLineButton = new QPushButton(QStringLiteral("Tie-Line Status"), this);
        m_tieLineButton->setObjectName(QStringLiteral("tieLineButton"));
        buttons->addWidget(m_tieLineButton);
        connect(m_tieLineButton, &QPushButton::clicked, this, &CDisplayStatus::OnTieLineStatus);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The source chooser floats over the list while the user picks a source.
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName(QStringLiteral("sourceChooser"));
    m_chooser->setMinimumWidth(140);
    m_chooser->hide();
    // The filter lets the floating chooser hide itself when it loses focus.
    m_chooser->installEventFilter(this);
    connect(m_chooser, &QComboBox::activated, this, &CDisplayStatus::OnSourceChosen);

    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDisplayStatus::OnDestinationDoubleClick);
    connect(m_highlightBox, &QCheckBox::clicked, this, &CDisplayStatus::OnHighlightClicked);
    // Started only by OnInitDialog, and only when the core connected.
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &CDisplayStatus::OnTimer);
}

CDisplayStatus::~CDisplayStatus()
{
    OnDestroy();
}

bool CDisplayStatus::OnInitDialog()
{
    m_initialised = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Offsets must be set before rows are drawn.
    m_list->SetColumnOffsets(kLevelOffsets, kLevelCount);

    // Without a link the window still shows the document: its level names as headings and a row of names per
    // destination, as after a router that does not answer.
    const bool linked = m_core.Connect();
    // Polls only with a link. Settings are read and the rows filled either way.
    if (linked) m_core.Poll();
    m_core.ReadSettings();
    {
        // Scoped, so the progress window closes as soon as FillAll returns.
        CScProgressDlg progress(this);
        m_core.FillAll(progress);
    }
    for (const std::string& row : m_core.Rows())
        m_list->addItem(fw::ToQString(row));

    // The chooser starts with every document source, each keyed by its index.
    m_chooser->clear();
    const auto& sources = m_doc.Sources();
    for (size_t s = 0; s < sources.size(); ++s)
        m_chooser->addItem(fw::ToQString(sources[s]->m_name), static_cast<int>(s));

    for (int k = 0; k < kLevelCount; ++k)
        m_headings[static_cast<size_t>(k)]->setText(fw::ToQString(m_core.Headings()[static_cast<size_t>(k)]));
    m_highlightBox->setChecked(m_highlight != 0);
    if (m_list->count() > 0) m_list->setCurrentRow(0);

    // The tool tips say why router controls are off. The chooser's tip depends only on protection.
    const QString offReason = fw::ToQString(RouterControlsOffReason(m_core.IsConnected(), false));
    if (m_tieLineButton) {
        m_tieLineButton->setEnabled(m_core.IsConnected());
        m_tieLineButton->setToolTip(offReason);
    }
    m_list->setToolTip(offReason);
    m_chooser->setToolTip(fw::ToQString(RouterControlsOffReason(true, m_core.IsProtected())));

    if (linked) m_timer.start();
    QApplication::restoreOverrideCursor();
    // A link that opened but no longer counts as connected after the poll means the router did not
    // respond. The return value still reports the link opened.
    if (linked && !m_core.IsConnected()) fw::MessageBox("Router did not respond");
    return linked;
}

int CDisplayStatus::exec()
{
    // Initialisation runs only once, and its result is ignored.
    if (!m_initialised) OnInitDialog();
    return QDialog::exec();
}

void CDisplayStatus::done(int result)
{
    OnDestroy();
    QDialog::done(result);
}

void CDisplayStatus::OnDestroy()
{
    m_timer.stop();
    // The tie-line feed is detached before the core closes.
    m_core.SetTieLineFeed(nullptr);
    m_core.Close();
}

void CDisplayStatus::OnTimer()
{
    if (!m_core.IsConnected()) return;
    // ReadNotices yields the indices of rows the core has rewritten since the last read.
    ApplyReplacedRows(m_core.ReadNotices());
}

void CDisplayStatus::ApplyReplacedRows(const std::vector<int>& rows)
{
    if (rows.empty()) return;
    // Keeps the scroll position and pauses repainting for the whole batch of row changes.
    const int top = m_list->verticalScrollBar()->value();
    m_list->setUpdatesEnabled(false);
    int last = -1;
    for (int row : rows) {
        QListWidgetItem* item = m_list->item(row);
        // Rows with no list item, or beyond the core's rows, are skipped.
        if (!item || static_cast<size_t>(row) >= m_core.Rows().size()) continue;
        item->setText(fw::ToQString(m_core.Rows()[static_cast<size_t>(row)]));
        last = row;
    }
    QString change = fw::ToQString(m_core.LastChange());
    // The plain text box cannot colour, so both marker characters are stripped.
    change.remove(QChar(kGreenMarker)).remove(QChar(kRedMarker));
    m_lastChange->setPlainText(change);
    if (last >= 0) {
        // With highlight on, the last rewritten row is selected and scrolled into view; otherwise
        // the earlier scroll position is restored.
        if (m_highlight) {
            m_list->setCurrentRow(last);
            m_list->scrollToItem(m_list->item(last));
        } else
            m_list->verticalScrollBar()->setValue(top);
    }
    m_list->setUpdatesEnabled(true);
}

void CDisplayStatus::OnDestinationDoubleClick()
{
    if (!m_core.IsConnected()) return; // nothing could be taken; the list's tool tip says why
    // Remembers the chooser's current source index, or 0 when nothing is selected.
    const int remembered = m_chooser->currentIndex() >= 0 ? m_chooser->currentData().toInt() : 0;
    const int row = m_list->currentRow();
    m_chooser->clear();
    // Refills the chooser with the sources the core offers for this row. It reselects the
    // remembered source, else the first entry, else none.
    for (int s : m_core.ChooserSources(row))
        m_chooser->addItem(fw::ToQString(m_doc.Sources()[static_cast<size_t>(s)]->m_name), s);
    const int found = m_chooser->findData(remembered);
    m_chooser->setCurrentIndex(found >= 0 ? found : (m_chooser->count() > 0 ? 0 : -1));

    QListWidgetItem* item = row >= 0 ? m_list->item(row) : nullptr;
    if (item) {
        const QRect rect = m_list->visualItemRect(item);
        const QPoint topLeft = m_list->viewport()->mapTo(this, rect.topLeft());
        const QPoint topRight = m_list->viewport()->mapTo(this, rect.topRight());
        // Places the chooser 40 px right of the row, in dialog coordinates, but inside the dialog:
        // with a width of 700 and a chooser of 140, an x of 720 becomes 560.
        int x = topRight.x() + 40;
        const int width = m_chooser->sizeHint().width();
        if (x + width > this->width()) x = std::max(0, this->width() - width);
        m_chooser->move(x, topLeft.y());
        m_chooser->raise();
    }
    m_chooser->show();
    m_chooser->setFocus();
}

void CDisplayStatus::OnSourceChosen(int index)
{
    // While protected, nothing is taken and the chooser stays open.
    if (m_core.IsProtected()) return; // the chooser stays until it loses the focus
    const int row = m_list->currentRow();
    // Takes a source only with a connection, a current row and a valid index. The chooser hides in
    // every case that gets this far.
    if (m_core.IsConnected() && row >= 0 && index >= 0) m_core.Take(row, m_chooser->itemData(index).toInt());
    m_chooser->hide();
}

void CDisplayStatus::OnChooserKillFocus()
{
    m_chooser->hide();
}

bool CDisplayStatus::eventFilter(QObject* watched, QEvent* event)
{
    // A focus loss caused by the chooser's own drop-down popup must not hide it.
    if (watched == m_chooser && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        OnChooserKillFocus();
    return QDialog::eventFilter(watched, event);
}

void CDisplayStatus::OnHighlightClicked()
{
    m_highlight = m_highlightBox->isChecked() ? 1 : 0;
}

void CDisplayStatus::OnTieLineStatus()
{
    // m_tieLineOpen guards against opening a second tie-line window while this one's modal loop
    // runs.
    if (!m_core.IsConnected() || m_tieLineOpen) return;
    editors::CTieLineStatusDlg dlg(m_doc);
    TieLineForward forward(dlg);
    m_tieLineOpen = true;
    // The feed is set before exec and cleared after it, so the core never calls into the forwarder
    // or dialog once they are gone.
    m_core.SetTieLineFeed(&forward);
    dlg.SetInterface(m_core.Link());
    dlg.exec();
    m_core.SetTieLineFeed(nullptr);
    m_tieLineOpen = false;
}

} // namespace status
