/*
 * Takes over the items the form filled and keeps them in sorted order, with a delegate that paints
 * each one in its group colour. On first use, EnsureRecords copies each item into a record holding
 * its text, its code (the position it was filled at), a colour position and a colour. Sort orders
 * the records and Refill writes them back over the same item slots, storing code and colour in
 * item data roles. The selection, colour and item queries all call EnsureRecords first, and they
 * look items up by code through those roles, so lookups still work after reordering.
 */
#include "util/ui/KeyTypeCombo.h"

#include "framework/Profile.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace fw;

namespace util {

namespace {
// Data roles that carry each item's key-type code and colour; Refill writes them, so items have
// neither before the first take-over.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kColourRole = Qt::UserRole + 1;

class KeyTypeDelegate final : public QStyledItemDelegate
{
public:
    KeyTypeDelegate(CKeyTypeCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QColor colour = index.data(kColourRole).value<QColor>();
        const bool selected = option.state & QStyle::State_Selected;
        const bool colours = m_combo->ColoursOn();
        QColor back, ink;
        // When colours are on, a selected row keeps its group colour as ink on dark blue, so the
        // group stays readable while highlighted.
        if (selected) {
            back = QColor(0, 64, 128);
            ink = colours ? colour : QColor(Qt::white);
        } else {
            back = colours ? colour : QColor(Qt::white);
            ink = Qt::black;
        }
        p->fillRect(option.rect, back);
        p->setPen(ink);
        // Text is indented five pixels and top-aligned in the row.
        p->drawText(option.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    }

private:
    CKeyTypeCombo* m_combo;
};
} // namespace

QColor CKeyTypeCombo::TableColour(int position)
{
    static const QColor colours[6] = {{230, 255, 255}, {230, 255, 230}, {230, 230, 255},
                                      {255, 255, 230}, {255, 230, 230}, {255, 255, 255}};
    // Positions out of range are clamped: -3 gives the first colour and 9 gives white, position 5.
    return colours[std::clamp(position, 0, 5)];
}

CKeyTypeCombo::CKeyTypeCombo(QWidget* parent) : QComboBox(parent)
{
    fw::Profile& profile = fw::Profile::Default();
    // Both options are read once here; SetOptions replaces them later.
    m_colourOption = profile.GetInt("Default", "ComboColours", 0);
    m_sortOption = profile.GetInt("Default", "ComboSort", 0);
    setItemDelegate(new KeyTypeDelegate(this));
}

void CKeyTypeCombo::SetOptions(int colourOption, int sortOption)
{
    m_colourOption = colourOption;
    m_sortOption = sortOption;
    // Before the take-over there are no records yet; EnsureRecords will sort with whatever option
    // is set by then.
    if (m_built) {
        Sort();
        Refill();
    }
}

void CKeyTypeCombo::EnsureRecords()
{
    if (m_built) return;
    m_built = true;
    // Every item starts at position 5, white, until SetTypeColours regroups it.
    for (int i = 0; i < count(); ++i)
        m_records.push_back({itemText(i), i, 5, TableColour(5)});
    Sort();
    Refill();
}

void CKeyTypeCombo::Sort()
{
    auto text = [](const Record& r) { return r.text.toCaseFolded(); };
    std::stable_sort(m_records.begin(), m_records.end(), [&](const Record& a, const Record& b) {
        // Code 0 goes ahead of every other item, whichever option is set.
        if ((a.code == 0) != (b.code == 0)) return a.code == 0;
        switch (m_sortOption) {
        case 0:
            return a.code < b.code;
        case 1:
            if (a.colourPosition != b.colourPosition) return a.colourPosition < b.colourPosition;
            return text(a) < text(b);
        case 2:
            return text(a) < text(b);
        // With an unknown option every pair compares equal, and stable_sort then keeps the current
        // order.
        default:
            return false;
        }
    });
}

void CKeyTypeCombo::Refill()
{
    // The selected code is read before any slot is rewritten, so the same key type can be selected
    // again at its new position.
    const int selectedCode = currentIndex() >= 0 ? itemData(currentIndex(), kCodeRole).toInt() : -1;
    const QSignalBlocker block(this);
    // Slots are rewritten in place rather than cleared and refilled. The loop stops at the shorter
    // of the record list and the item list.
    for (size_t i = 0; i < m_records.size() && static_cast<int>(i) < count(); ++i) {
        const int at = static_cast<int>(i);
        setItemText(at, m_records[i].text);
        setItemData(at, m_records[i].code, kCodeRole);
        setItemData(at, m_records[i].colour, kColourRole);
    }
    // findData gives -1 when the code is gone, and selecting -1 clears the selection.
    if (selectedCode >= 0) setCurrentIndex(findData(selectedCode, kCodeRole));
    if (view()) view()->viewport()->update();
    update();
}

int CKeyTypeCombo::GetSelectedKeyType()
{
    EnsureRecords();
    return currentIndex() >= 0 ? itemData(currentIndex(), kCodeRole).toInt() : -1;
}

int CKeyTypeCombo::SelectKeyType(int code)
{
    EnsureRecords();
    const int at = findData(code, kCodeRole);
    if (at >= 0) setCurrentIndex(at);
    return at;
}

void CKeyTypeCombo::SetTypeColours(int colourKey, std::span<const int> codes)
{
    EnsureRecords();
    // For example, key 1 is found at index 2 and key 7 counts as 0, found at index 5. A negative
    // key matches nothing and stays at position 5.
    if (colourKey > 5) colourKey = 0;
    int position = 5;
    for (int p = 0; p < 6; ++p)
        if (kColourKeys[p] == colourKey) position = p;
    for (int code : codes) {
        if (code < 0) break;
        // Every record with the code is recoloured, not just the first one.
        for (Record& r : m_records)
            if (r.code == code) {
                r.colourPosition = position;
                r.colour = TableColour(position);
            }
    }
    Sort();
    Refill();
}

QColor CKeyTypeCombo::ItemColour(int position)
{
    EnsureRecords();
    // Position is a row as it stands now, after sorting, not a code; a row out of range gives an
    // invalid colour.
    return itemData(position, kColourRole).value<QColor>();
}

int CKeyTypeCombo::ItemCode(int position)
{
    EnsureRecords();
    const QVariant v = itemData(position, kCodeRole);
    return v.isValid() ? v.toInt() : -1;
}

} // namespace util
