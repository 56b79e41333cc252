/*
 * A tab bar that keeps, in vectors parallel to the tab indices, an enabled flag and a page widget
 * for each tab, shows only the current tab's page, and colours each caption by its state. AddTab
 * and DeleteItem keep m_enabled and m_pages in step with QTabBar's own tabs, and raise m_adding so
 * that the currentChanged signals QTabBar emits while adding or removing skip the page swap.
 * OnCurrentChanged does the swap, using m_previous to know which page to hide, and sends a
 * disabled tab back to m_previous. Each change of enabling, selection, hover or colour ends in
 * RefreshColours, which asks TabColour for every caption.
 */
#include "util/ui/XTabCtrl.h"

#include <QMouseEvent>

namespace util {

CXTabCtrl::CXTabCtrl(QWidget* parent) : QTabBar(parent)
{
    setMouseTracking(true);
    connect(this, &QTabBar::currentChanged, this, &CXTabCtrl::OnCurrentChanged);
}

void CXTabCtrl::AddTab(QWidget* page, const QString& caption, int image)
{
    // addTab can emit currentChanged when the first tab becomes current; the flag makes
    // OnCurrentChanged ignore it, and the page's visibility is set by hand below instead.
    m_adding = true;
    // The flag and page go in before addTab so that the vectors already cover the new index if a
    // signal arrives during it.
    m_enabled.push_back(1);
    m_pages.emplace_back(page);
    // A negative or out-of-range image gives an empty icon: image 3 with two icons set shows no
    // icon.
    const QIcon icon =
        image >= 0 && static_cast<size_t>(image) < m_images.size() ? m_images[static_cast<size_t>(image)] : QIcon();
    const int index = addTab(icon, caption);
    m_adding = false;
    if (page) {
        page->move(m_origin);
        page->setVisible(index == 0);
    }
    // The swap was skipped for the first tab, so m_previous is set here; otherwise the next
    // selection would have no page to hide.
    if (index == 0) m_previous = 0;
    RepositionPages();
    RefreshColours();
}

void CXTabCtrl::EnableTab(int index, bool enable)
{
    if (index < 0 || static_cast<size_t>(index) >= m_enabled.size()) return;
    const int value = enable ? 1 : 0;
    // Disabling the current tab does not move the selection; it only changes how the caption is
    // drawn.
    if (m_enabled[static_cast<size_t>(index)] == value) return;
    m_enabled[static_cast<size_t>(index)] = value;
    RefreshColours();
}

bool CXTabCtrl::IsTabEnabled(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_enabled.size() && m_enabled[static_cast<size_t>(index)] != 0;
}

QWidget* CXTabCtrl::GetPage(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_pages.size() ? m_pages[static_cast<size_t>(index)].data()
                                                                     : nullptr;
}

bool CXTabCtrl::SelectTab(int index)
{
    // Asking for the tab that is already current succeeds without setCurrentIndex, so no signal is
    // emitted.
    if (index == currentIndex() && index >= 0) return true;
    if (!IsTabEnabled(index)) return false;
    setCurrentIndex(index); // OnCurrentChanged swaps the pages
    return true;
}

void CXTabCtrl::OnCurrentChanged(int index)
{
    if (m_adding || index < 0) return;
    if (!IsTabEnabled(index)) {
        // A disabled tab never stays current: back to the one before.
        const QSignalBlocker block(this);
        setCurrentIndex(m_previous);
        RefreshColours();
        return;
    }
    if (QWidget* old = GetPage(m_previous); old && m_previous != index) old->hide();
    if (QWidget* page = GetPage(index)) page->show();
    m_previous = index;
    RefreshColours();
}

void CXTabCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= count()) return;
    // removeTab can move the current index and emit; the swap is skipped, and m_previous is read
    // again below so that the next swap hides the page of the tab that is current now.
    m_adding = true;
    removeTab(index);
    m_adding = false;
    m_enabled.erase(m_enabled.begin() + index);
    m_pages.erase(m_pages.begin() + index);
    m_previous = currentIndex();
    // A hovered index at or past the new count is cleared; e.g. hovering tab 2 of three and
    // deleting it leaves m_hovered at -1.
    if (m_hovered >= count()) m_hovered = -1;
    RefreshColours();
}

void CXTabCtrl::DeleteAllItems()
{
    // Deleting from the back keeps the indices of the remaining tabs valid on each pass.
    while (count() > 0)
        DeleteItem(count() - 1);
}

void CXTabCtrl::RepositionPages()
{
    // Tabs here never wrap: one row.
    m_origin = QPoint(4, 28 * 1);
    for (const auto& page : m_pages)
        if (page) page->move(m_origin);
}

void CXTabCtrl::SetSelectedColor(QColor c)
{
    m_selectedColour = c;
    m_selectedSet = true;
    RefreshColours();
}

void CXTabCtrl::SetNormalColor(QColor c)
{
    m_normalColour = c;
    m_normalSet = true;
    RefreshColours();
}

void CXTabCtrl::SetDisabledColor(QColor c)
{
    m_disabledColour = c;
    m_disabledSet = true;
    RefreshColours();
}

void CXTabCtrl::SetMouseOverColor(QColor c)
{
    m_hoverColour = c;
    m_hoverSet = true;
    RefreshColours();
}

QColor CXTabCtrl::TabColour(int index) const
{
    // Disabled beats selected, and selected beats hover; each falls back to the palette's button
    // text colour unless its own colour has been set.
    if (!IsTabEnabled(index))
        return m_disabledSet ? m_disabledColour : palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (index == currentIndex()) return m_selectedSet ? m_selectedColour : palette().color(QPalette::ButtonText);
    // Hover colouring applies only once a hover colour has been set; there is no palette fallback
    // for it.
    if (m_hoverSet && index == m_hovered) return m_hoverColour;
    return m_normalSet ? m_normalColour : palette().color(QPalette::ButtonText);
}

void CXTabCtrl::RefreshColours()
{
    for (int i = 0; i < count(); ++i)
        setTabTextColor(i, TabColour(i));
}

void CXTabCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_hoverSet) {
        // tabAt gives -1 off any tab, and a disabled tab under the mouse also counts as none, so
        // it never takes the hover colour.
        const int under = tabAt(event->position().toPoint());
        const int hovered = IsTabEnabled(under) ? under : -1;
        if (hovered != m_hovered) {
            m_hovered = hovered;
            RefreshColours();
        }
    }
    QTabBar::mouseMoveEvent(event);
}

void CXTabCtrl::leaveEvent(QEvent* event)
{
    // Leaving the bar clears the hover so that no caption keeps the hover colour.
    if (m_hovered != -1) {
        m_hovered = -1;
        RefreshColours();
    }
    QTabBar::leaveEvent(event);
}

} // namespace util
