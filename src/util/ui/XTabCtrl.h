#pragma once
// Tabs that can be disabled and that colour the tab under the mouse. Each tab shows one page window (a sibling
// of the tab bar, placed at the page origin); a disabled tab cannot become current.

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QTabBar>

#include <vector>

namespace util {

class CXTabCtrl : public QTabBar
{
    Q_OBJECT
public:
    explicit CXTabCtrl(QWidget* parent = nullptr);

    void SetImageList(std::vector<QIcon> images) { m_images = std::move(images); }
    // Adds a tab at the end showing `page`; only the first page is shown at first.
    void AddTab(QWidget* page, const QString& caption, int image = -1);
    void EnableTab(int index, bool enable);
    bool IsTabEnabled(int index) const;
    // True when the tab is (now) current; false for a disabled or missing tab.
    bool SelectTab(int index);
    void DeleteItem(int index);
    void DeleteAllItems();
    void SetPageOrigin(int x, int y) { m_origin = QPoint(x, y); }
    QPoint GetPageOrigin() const { return m_origin; }
    // The page origin becomes (4, 28 x rows of tabs) and every page moves there.
    void RepositionPages();
    QWidget* GetPage(int index) const;

    void SetSelectedColor(QColor c);
    void SetNormalColor(QColor c);
    void SetDisabledColor(QColor c);
    void SetMouseOverColor(QColor c);
    // The colour the tab's caption is drawn in now.
    QColor TabColour(int index) const;
    int HoveredTab() const { return m_hovered; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnCurrentChanged(int index);
    void RefreshColours();

    std::vector<int> m_enabled;
    std::vector<QPointer<QWidget>> m_pages;
    int m_previous = -1;
    QPoint m_origin{4, 28};
    QColor m_selectedColour, m_disabledColour, m_normalColour, m_hoverColour;
    bool m_hoverSet = false, m_normalSet = false, m_disabledSet = false, m_selectedSet = false;
    int m_hovered = -1;
    bool m_adding = false;
    std::vector<QIcon> m_images;
};

} // namespace util
