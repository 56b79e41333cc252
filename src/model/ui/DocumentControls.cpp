/*
 * Provides three editing widgets over a CDaventorDoc. A combo box lists sources, destinations or
 * levels with a grey numbered label beside each name, and a dialog edits a button's scroll list as
 * a string of three-digit hex numbers. A tree of users and groups lets a user be moved to another
 * group by dragging. The drag runs from mouse press through move to release or Escape, holds the
 * mouse grabbed while it lasts, and announces each completed move with the userRefiled signal.
 */
#include "model/ui/DocumentControls.h"

#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WaitCursor.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColorButton.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

using namespace fw;
using namespace util;

namespace model {

namespace {

class MultiComboDelegate final : public QStyledItemDelegate
{
public:
    explicit MultiComboDelegate(CMultiCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    // Paints each row itself: the background is grey when the combo is disabled, dark blue when
    // selected and otherwise white; then comes the combo's ItemLabel right-aligned in light grey,
    // then the item text left-aligned.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool disabled = !m_combo->isEnabled();
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, disabled ? QColor(204, 204, 204) : selected ? QColor(0, 64, 128) : QColor(Qt::white));
        p->setPen(disabled ? QColor(187, 187, 187) : QColor(204, 204, 204));
        p->drawText(option.rect.adjusted(0, 1, -5, 1), Qt::AlignRight | Qt::AlignTop, m_combo->ItemLabel(index.row()));
        p->setPen(disabled ? QColor(170, 170, 170) : selected ? QColor(Qt::white) : QColor(Qt::black));
        p->drawText(option.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }

private:
    CMultiCombo* m_combo;
};

} // namespace

// ---- CMultiCombo

CMultiCombo::CMultiCombo(const CDaventorDoc* document, QWidget* parent) : QComboBox(parent), m_document(document)
{
    // The delegate is parented to the combo, so Qt deletes it with the combo.
    setItemDelegate(new MultiComboDelegate(this));
}

// Rebuilds the items for the requested kind and always returns 1.
int CMultiCombo::SetContent(int kind, bool keepSelection)
{
    // Asking for the kind already shown changes nothing, even if the document's names have changed
    // since.
    if (kind == m_kind) return 1;
    const WaitCursor wait;
    const int previous = currentIndex();
    clear();
    m_kind = kind;
    if (m_document && kind == kSources) {
        // Item data is the 1-based entry number, and a missing entry still takes a row with an
        // empty name so the numbers stay aligned.
        int number = 1;
        for (const auto& s : m_document->Sources())
            addItem(fw::ToQString(s ? s->m_name : std::string()), number++);
    } else if (m_document && kind == kDestinations) {
        int number = 1;
        for (const auto& d : m_document->Destinations())
            addItem(fw::ToQString(d ? d->m_name : std::string()), number++);
    } else if (m_document && kind == kLevels) {
        const auto& levels = m_document->Levels();
        // Only the first 8 levels are looked at and only enabled ones are listed, with their
        // 0-based index as data, so rows may skip numbers.
        for (size_t i = 0; i < levels.size() && i < 8; ++i)
            if (levels[i] && levels[i]->m_enabled) addItem(fw::ToQString(levels[i]->m_name), static_cast<int>(i));
    } else {
        // A null document or any other kind leaves the combo empty.
        m_kind = kNothing;
    }
    // The previous row is kept only when asked and still in range; otherwise the first row is
    // chosen, or none when the combo is empty.
    setCurrentIndex(keepSelection && previous >= 0 && previous < count() ? previous : (count() ? 0 : -1));
    return 1;
}

// Builds the label from the item's data, not its row: entry 5 shows SRC-005 or DST-005, and level
// index 0 shows V and index 1 shows A.
QString CMultiCombo::ItemLabel(int position) const
{
    const QVariant v = itemData(position);
    if (!v.isValid()) return {};
    const int entry = v.toInt();
    switch (m_kind) {
    case kSources:
        return QString::asprintf("SRC-%03d", entry);
    case kDestinations:
        return QString::asprintf("DST-%03d", entry);
    case kLevels:
        // Level indexes outside 0..7 show X.
        return QString(entry >= 0 && entry <= 7 ? QChar("VABCDEFGHIJKLMNOPQR"[entry]) : QChar('X'));
    default:
        return {};
    }
}

// ---- CScrollList

CScrollList::CScrollList(const CDaventorDoc& document, QWidget* parent) : QDialog(parent), m_document(document)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Edit Scroll Button"));
    m_heading = new QLabel(QStringLiteral("Source List"), this);
    m_heading->setObjectName(QStringLiteral("listHeading"));
    m_all = new QListWidget(this);
    m_all->setObjectName(QStringLiteral("allList"));
    m_all->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_scroll = new QListWidget(this);
    m_scroll->setObjectName(QStringLiteral("scrollList"));
    m_scroll->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = new QPushButton(QStringLiteral("-->"), this);
    add->setObjectName(QStringLiteral("addButton"));
    auto* remove = new QPushButton(QStringLiteral("<--"), this);
    remove->setObjectName(QStringLiteral("removeButton"));
    auto* clearButton = new QPushButton(QStringLiteral("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    auto* buttons = fw::OkCancelButtons(this);
    connect(add, &QPushButton::clicked, this, &CScrollList::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CScrollList::OnRemove);
    connect(clearButton, &QPushButton::clicked, this, &CScrollList::OnClear);

    // The lists span rows 1 to 4, with the three buttons between them in column 1 and OK/Cancel
    // across the bottom row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_heading, 0, 0);
    grid->addWidget(m_all, 1, 0, 4, 1);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(clearButton, 3, 1);
    grid->addWidget(m_scroll, 1, 2, 4, 1);
    grid->addWidget(buttons, 5, 0, 1, 3);
}

int CScrollList::NameCount() const
{
    // The mode flag chooses the document table, so counts and names follow sources or
    // destinations.
    return static_cast<int>(m_sources ? m_document.Sources().size() : m_document.Destinations().size());
}

std::string CScrollList::NameOf(int number) const
{
    // Numbers are 1-based; 0, numbers past the table and missing entries give an empty name.
    if (number < 1 || number > NameCount()) return {};
    const size_t i = static_cast<size_t>(number - 1);
    if (m_sources) return m_document.Sources()[i] ? m_document.Sources()[i]->m_name : std::string();
    return m_document.Destinations()[i] ? m_document.Destinations()[i]->m_name : std::string();
}

void CScrollList::AddEntry(int number)
{
    auto* item = new QListWidgetItem(fw::ToQString(NameOf(number)), m_scroll);
    item->setData(Qt::UserRole, number);
}

void CScrollList::showEvent(QShowEvent* event)
{
    // The lists are filled on the first show only, so later shows keep them as edited.
    if (!m_initialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CScrollList::OnInitDialog()
{
    m_initialised = true;
    m_all->clear();
    m_scroll->clear();
    if (!m_sources) m_heading->setText(QStringLiteral("Destination List"));
    for (int n = 1; n <= NameCount(); ++n) {
        auto* item = new QListWidgetItem(fw::ToQString(NameOf(n)), m_all);
        item->setData(Qt::UserRole, n);
    }
    // Without a button there is nothing to load, and the scroll list starts empty.
    if (!m_button) return;
    const std::string& text = m_button->m_scrollList;
    const std::string unused = m_sources ? "SRC-255" : "DST-255";
    // A length of 6 or 8 is taken as the older form, whose entries skip 0, numbers past the table
    // and entries whose name is the unused marker.
    if (text.size() == 6 || text.size() == 8) {
        // The older form: one number per character.
        for (char c : text) {
            const int n = static_cast<uint8_t>(c);
            if (n == 0 || n > NameCount() || NameOf(n) == unused) continue;
            AddEntry(n);
        }
        return;
    }
    // The current form is three hex digits per entry, read from at most 18 characters (6 entries)
    // in the short variant and 24 (8 entries) otherwise; e.g. "00AFFF" gives entry 10 and then an
    // empty marker.
    const size_t limit = std::min<size_t>(text.size(), m_short ? 18 : 24);
    for (size_t i = 0; i + 3 <= limit; i += 3) {
        int n = 0;
        bool ok = true;
        for (size_t k = i; k < i + 3; ++k) {
            const char c = text[k];
            const int digit = (c >= '0' && c <= '9')   ? c - '0'
                              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                       : -1;
            if (digit < 0) {
                ok = false;
                break;
            }
            n = n * 16 + digit;
        }
        // The first triple with a non-hex character ends the parse; 0, 0xFFF and numbers past the
        // table are skipped.
        if (!ok) break;
        if (n == 0 || n == 0xFFF || n > NameCount()) continue;
        AddEntry(n);
    }
}

// Copies at most 8 selected names per click, in list order, adding them only while the scroll list
// is below Capacity(); the same number may be added more than once.
void CScrollList::OnAdd()
{
    int taken = 0;
    for (int i = 0; i < m_all->count() && taken < 8; ++i) {
        QListWidgetItem* item = m_all->item(i);
        if (!item->isSelected()) continue;
        ++taken;
        if (m_scroll->count() < Capacity()) AddEntry(item->data(Qt::UserRole).toInt());
    }
}

void CScrollList::OnRemove()
{
    int taken = 0;
    // The index moves on only when an item stays, because takeItem shifts the later items up.
    for (int i = 0; i < m_scroll->count() && taken < 8;) {
        if (m_scroll->item(i)->isSelected()) {
            delete m_scroll->takeItem(i);
            ++taken;
        } else {
            ++i;
        }
    }
}

void CScrollList::OnClear()
{
    m_scroll->clear();
}

// Writes each entry as three upper-case hex digits of its low 12 bits and pads with FFF up to
// Capacity(), so entries 5 and 12 give "00500C" followed by FFF for every remaining place.
void CScrollList::accept()
{
    if (m_button) {
        std::string text;
        int entries = 0;
        for (int i = 0; i < m_scroll->count() && entries < Capacity(); ++i, ++entries) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%03X", m_scroll->item(i)->data(Qt::UserRole).toInt() & 0xFFF);
            text += buffer;
        }
        for (; entries < Capacity(); ++entries)
            text += "FFF";
        m_button->m_scrollList = text;
    }
    QDialog::accept();
}

// ---- CDragDropTree

CDragDropTree::CDragDropTree(QWidget* parent) : CTreeCtrlEx(parent) {}

CScUser* CDragDropTree::UserOf(const QTreeWidgetItem* item)
{
    // The item data holds the user pointer stored by SetUserItem.
    return reinterpret_cast<CScUser*>(GetItemData(item));
}

// Users without a group go at the top level; a grouped user goes under the first top-level item
// whose text matches the group name, so deeper nested groups are not found.
QTreeWidgetItem* CDragDropTree::InsertUser(CScUser* user)
{
    if (!user) return nullptr;
    QTreeWidgetItem* parent = nullptr;
    bool placed = user->m_group.empty();
    if (!placed) {
        const QString group = fw::ToQString(user->m_group);
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (topLevelItem(i)->text(0) == group) {
                parent = topLevelItem(i);
                placed = true;
                break;
            }
    }
    CTreeItemRef item = InsertItem(user->m_name, -1, parent, nullptr);
    // When no matching group exists, the item is still inserted at the top level but gets no user
    // pointer or icon.
    if (placed) {
        SetUserItem(item, user);
        if (parent) expandItem(parent);
    }
    return item;
}

void CDragDropTree::SetUserItem(QTreeWidgetItem* item, CScUser* user)
{
    if (!item || !user) return;
    SetItemData(item, reinterpret_cast<uintptr_t>(user));
    const uint32_t f = user->m_flags;
    // The icon is chosen by the first flag that matches, in the order group (0), kImageA (2) and
    // protected (3), with 1 for a plain user.
    const int image = (f & kGroup) ? 0 : (f & kImageA) ? 2 : (f & kProtected) ? 3 : 1;
    SetItemImage(item, image, image);
}

bool CDragDropTree::BeginDrag(QTreeWidgetItem* item)
{
    CScUser* user = UserOf(item);
    // Items without a user or with kNoDrag, and groups while groups may not be dragged, cannot
    // start a drag.
    if (!user || (user->m_flags & kNoDrag)) return false;
    if (!m_groupsDraggable && (user->m_flags & kGroup)) return false;
    m_dragging = true;
    m_dragItem = item;
    m_dropTarget = nullptr;
    // Grabbing the mouse keeps move and release events coming when the pointer leaves the
    // viewport, which lets DragMove scroll at the edges.
    viewport()->grabMouse();
    return true;
}

void CDragDropTree::SetDropTarget(QTreeWidgetItem* item)
{
    // Clears the old target's highlight before the new one is set.
    if (m_dropTarget && m_dropTarget != item) m_dropTarget->setData(0, Qt::BackgroundRole, QVariant());
    m_dropTarget = item;
    if (item) item->setData(0, Qt::BackgroundRole, palette().color(QPalette::Highlight));
}

void CDragDropTree::DragMove(QPoint pos)
{
    if (!m_dragging) return;
    // Near the edges the list runs on by one item of the first visible level per move.
    QTreeWidgetItem* first = GetFirstVisibleItem();
    if (first && pos.y() >= viewport()->height()) {
        // Below the viewport the view scrolls so the next sibling of the first visible item is at
        // the top; above it, the previous sibling or else the first item.
        if (QTreeWidgetItem* next = GetNextSiblingItem(first)) scrollToItem(next, QAbstractItemView::PositionAtTop);
    } else if (first && pos.y() < 0) {
        QTreeWidgetItem* prev = GetPrevSiblingItem(first);
        scrollToItem(prev ? prev : topLevelItem(0), QAbstractItemView::PositionAtTop);
    }
    QTreeWidgetItem* over = itemAt(pos);
    if (!over) return;
    auto isGroup = [](QTreeWidgetItem* i) {
        CScUser* u = UserOf(i);
        return u && (u->m_flags & kGroup);
    };
    // Hovering a member targets its group, and the dragged item's own group is the source.
    QTreeWidgetItem* target = isGroup(over) ? over : over->parent();
    QTreeWidgetItem* source = isGroup(m_dragItem) ? m_dragItem : m_dragItem->parent();
    CScUser* targetUser = UserOf(target);
    CScUser* dragged = UserOf(m_dragItem);
    // A drop is refused where there is no group, onto the group the item is already in, or onto a
    // protected group by an unprotected user; isGroup(target) ensures targetUser is not null
    // before its flags are read.
    const bool refused = !target || !isGroup(target) || target == source ||
                         ((targetUser->m_flags & kProtected) && !(dragged->m_flags & kProtected));
    if (refused) {
        SetDropTarget(nullptr);
        viewport()->setCursor(Qt::ForbiddenCursor);
        return;
    }
    SetDropTarget(target);
    viewport()->setCursor(Qt::ArrowCursor);
}

void CDragDropTree::EndDrag()
{
    m_dragging = false;
    viewport()->releaseMouse();
    viewport()->unsetCursor();
}

void CDragDropTree::DragDrop()
{
    if (!m_dragging) return;
    // Drag state and highlight are cleared before any check, so every return below leaves the tree
    // out of drag mode.
    EndDrag();
    QTreeWidgetItem* target = m_dropTarget;
    QTreeWidgetItem* dragged = m_dragItem;
    SetDropTarget(nullptr);
    m_dragItem = nullptr;
    if (!target) return;
    for (QTreeWidgetItem* at = target; at; at = at->parent())
        if (at == dragged) return; // never into itself or below itself
    CScUser* targetUser = UserOf(target);
    CScUser* user = UserOf(dragged);
    // kNoDrop is checked only here, so such a group is highlighted during the move but refuses the
    // drop.
    if (!targetUser || !user || !(targetUser->m_flags & kGroup) || (targetUser->m_flags & kNoDrop)) return;
    expandItem(target);
    const std::string previousGroup = user->m_group;
    user->m_group = targetUser->m_name;
    // InsertUser makes a new item from the changed group name; the old item is deleted once its
    // children have moved across.
    QTreeWidgetItem* moved = InsertUser(user);
    if (moved && moved->parent() != target) {
        // The group found by name is not the one dropped on (a nested group); put it where it was dropped.
        if (moved->parent())
            moved->parent()->takeChild(moved->parent()->indexOfChild(moved));
        else
            takeTopLevelItem(indexOfTopLevelItem(moved));
        target->addChild(moved);
        SetUserItem(moved, user);
    }
    // A dragged group takes its members along.
    if (moved) moved->addChildren(dragged->takeChildren());
    delete dragged;
    // Emitted only after a completed move, with the group name the user had before.
    emit userRefiled(user, targetUser, previousGroup);
}

void CDragDropTree::DragCancel()
{
    if (!m_dragging) return;
    EndDrag();
    SetDropTarget(nullptr);
    m_dragItem = nullptr;
}

void CDragDropTree::mousePressEvent(QMouseEvent* event)
{
    // Only a left press can start a drag.
    m_pressItem = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    m_pressPoint = event->position().toPoint();
    CTreeCtrlEx::mousePressEvent(event);
}

void CDragDropTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        DragMove(pos);
        return;
    }
    // A drag starts once the pointer moves more than the platform's drag distance with the left
    // button held; the press item is cleared first, so each press tries only once.
    if (m_pressItem && (event->buttons() & Qt::LeftButton) &&
        (pos - m_pressPoint).manhattanLength() > QApplication::startDragDistance()) {
        QTreeWidgetItem* item = m_pressItem;
        m_pressItem = nullptr;
        if (BeginDrag(item)) {
            DragMove(pos);
            return;
        }
    }
    CTreeCtrlEx::mouseMoveEvent(event);
}

void CDragDropTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressItem = nullptr;
    // A left release during a drag performs the drop, and the base class does not see it.
    if (m_dragging && event->button() == Qt::LeftButton) {
        DragDrop();
        return;
    }
    CTreeCtrlEx::mouseReleaseEvent(event);
}

void CDragDropTree::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the drag without moving anything.
    if (m_dragging && event->key() == Qt::Key_Escape) {
        DragCancel();
        event->accept();
        return;
    }
    CTreeCtrlEx::keyPressEvent(event);
}

} // namespace model
