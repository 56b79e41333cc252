#pragma once
// A property sheet of pages in tabs. A page's window is made when the page is first shown; leaving a page asks it
// first and stays on it when it refuses; OK leaves the current page the same way.

#include <QDialog>
#include <QStringList>

#include <vector>

class QHBoxLayout;
class QTabWidget;

namespace fw {

class LazySheet : public QDialog
{
    Q_OBJECT
public:
    QTabWidget* Tabs() const { return m_tabs; }
    void accept() override;

protected:
    LazySheet(const QString& caption, const QString& objectName, QWidget* parent);

    // The row under the tabs: a sheet puts its own buttons in before Start, left of OK and Cancel.
    QHBoxLayout* ButtonRow() const { return m_buttonRow; }
    // Adds OK and Cancel, a tab for each caption, and shows the first page. Called once, at the end of the
    // sheet's constructor.
    void Start(const QStringList& captions);

    // The window of a page, made the first time the page is shown; null for a page without one (its tab stays
    // empty).
    virtual QWidget* MakePage(int index, QWidget* tabs) = 0;
    // The page is shown (every time, after it was made).
    virtual void EnterPage(int index, QWidget* widget) = 0;
    // The user leaves the page (another tab, or OK); false keeps it shown.
    virtual bool LeavePage(int index, QWidget* widget) = 0;

private:
    void ShowPage(int index);
    bool Leave(int index);

    QTabWidget* m_tabs;
    QHBoxLayout* m_buttonRow;
    std::vector<QWidget*> m_widgets;
    std::vector<bool> m_made;
    int m_current = -1;
    bool m_switching = false;
};

} // namespace fw
