/*
 * Shows the live status of the document's tie-lines, kept by a TieLineStatusTable that also sends
 * every command over the link lent with SetInterface. Prepare takes the document's counts and
 * sends the first queries. Each reply the opener passes to ParseStatusReply updates one table row,
 * and the window then creates or refreshes the matching list line and its lock icon. Lock and
 * Clear act on the table row at the selected list position. UpdateButtons keeps their state in
 * step with the selection and with each reply.
 */
#include "editors/ui/TieLineStatusDlg.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace editors {

namespace {

QPixmap BlankImage()
{
    // 16 by 16 to match the list's icon size; the blank image gives unlocked rows the same indent
    // as locked ones.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return p;
}

QPixmap PadlockImage()
{
    QPixmap p = BlankImage();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half circle.
    painter.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16); // shackle
    // The two legs run down from the arc's ends at mid-height (y 5.5) into the top of the body at
    // y 7.5.
    painter.drawLine(QPointF(4, 5.5), QPointF(4, 8));
    painter.drawLine(QPointF(12, 5.5), QPointF(12, 8));
    painter.setPen(QPen(QColor(90, 70, 0), 1));
    painter.setBrush(QColor(220, 170, 30));
    painter.drawRect(QRectF(2.5, 7.5, 11, 7.5)); // body
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 40, 0));
    painter.drawRect(QRectF(7, 10, 2, 3)); // keyhole
    return p;
}

} // namespace

CTieLineStatusDlg::CTieLineStatusDlg(const CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_table(doc)
{
    FitToScreen(this);
    setObjectName("tieLineStatusDialog");
    setWindowTitle(QStringLiteral("Tie-Line Status"));
    auto* top = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("tieLineStatusList");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels(
        {QStringLiteral("Tie-Line Description"), QStringLiteral("Source"), QStringLiteral("Destinations")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 60);
    m_list->setColumnWidth(2, 280);
    m_list->setIconSize(QSize(16, 16));
    top->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_lock = new QPushButton(QStringLiteral("&Lock"), this);
    m_lock->setObjectName("lockButton");
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    m_clear->setObjectName("clearButton");
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    // Lock and Clear are not auto-default, so Enter goes to OK even when one of them has focus.
    for (QPushButton* b : {m_lock, m_clear})
        b->setAutoDefault(false);
    // Both stay disabled until UpdateButtons sees a selected row.
    m_lock->setEnabled(false);
    m_clear->setEnabled(false);
    buttons->addWidget(m_lock);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    top->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CTieLineStatusDlg::UpdateButtons);
    connect(m_lock, &QPushButton::clicked, this, &CTieLineStatusDlg::OnLock);
    connect(m_clear, &QPushButton::clicked, this, &CTieLineStatusDlg::OnClear);
    connect(ok, &QPushButton::clicked, this, &CTieLineStatusDlg::accept);
}

CTieLineStatusDlg::~CTieLineStatusDlg() = default;

// The link is only handed on to the table; the result is always 1.
int CTieLineStatusDlg::SetInterface(CScInterface* link)
{
    m_table.SetInterface(link);
    return 1;
}

bool CTieLineStatusDlg::Prepare()
{
    // The counts are taken from the document before the tie-line test. Without tie-lines a message
    // is shown and exec returns Rejected without opening.
    m_table.TakeDocumentCounts();
    if (!m_table.HasTieLines()) {
        fw::MessageBox("There are no tie-lines defined in this configuration.");
        return false;
    }
    // Queries are sent before the window shows; the list fills only as replies arrive through
    // ParseStatusReply.
    QueryAllTieLines();
    m_images = {QIcon(BlankImage()), QIcon(PadlockImage())};
    return true;
}

int CTieLineStatusDlg::exec()
{
    if (!Prepare()) return QDialog::Rejected;
    return QDialog::exec();
}

void CTieLineStatusDlg::RequeryTieLinesOnLevels(int flagIndex, int source, int levelMask, int destination)
{
    m_table.RequeryTieLinesOnLevels(flagIndex, source, levelMask, destination);
}

void CTieLineStatusDlg::QueryTieLineStatus(int tieLine, int pair)
{
    m_table.QueryTieLineStatus(tieLine, pair);
}

int CTieLineStatusDlg::QueryAllTieLines()
{
    return m_table.QueryAllTieLines();
}

void CTieLineStatusDlg::ParseStatusReply(std::string text)
{
    const int row = m_table.ParseStatusReply(text);
    // A negative row means the table ignored the text, so the list is left unchanged.
    if (row < 0) return;
    const TieLineStatusRow& r = m_table.Rows()[static_cast<size_t>(row)];
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    // A missing item is appended at the end, and its description and key are set only then; later
    // replies for the row update only the source, destinations and icon.
    if (!item) {
        item = new QTreeWidgetItem(m_list);
        item->setText(0, fw::ToQString(r.description));
        item->setData(0, Qt::UserRole, r.key);
    }
    item->setText(1, fw::ToQString(r.source));
    item->setText(2, fw::ToQString(r.destinations));
    // Icon 1 is the padlock for a locked row; icon 0 is the blank one.
    item->setIcon(0, m_images[r.lock != 0 ? 1 : 0]);
    // Run again so the button text follows a change of lock state on the selected row.
    UpdateButtons();
}

void CTieLineStatusDlg::UpdateButtons()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    const int row = chosen.isEmpty() ? -1 : m_list->indexOfTopLevelItem(chosen.front());
    // No selection, or a list line without a table row, disables both buttons and shows (Lock).
    if (row < 0 || static_cast<size_t>(row) >= m_table.Rows().size()) {
        m_lock->setEnabled(false);
        m_lock->setText(QStringLiteral("(Lock)"));
        m_clear->setEnabled(false);
    } else {
        const bool locked = m_table.Rows()[static_cast<size_t>(row)].lock != 0;
        m_lock->setEnabled(true);
        // A locked row offers Unlock and cannot be cleared.
        m_lock->setText(locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
        m_clear->setEnabled(!locked);
    }
    m_list->setFocus();
}

void CTieLineStatusDlg::OnClear()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    // The list position is used as the table row; the list itself changes only when a reply comes
    // through ParseStatusReply.
    if (!chosen.isEmpty()) m_table.Clear(m_list->indexOfTopLevelItem(chosen.front()));
}

void CTieLineStatusDlg::OnLock()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    // The same call is made whether the button reads Lock or Unlock.
    if (!chosen.isEmpty()) m_table.Lock(m_list->indexOfTopLevelItem(chosen.front()));
}

} // namespace editors
