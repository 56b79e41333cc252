/*
 * Each tab starts out holding an empty placeholder widget. The first time a tab is shown, the
 * widget from MakePage replaces the placeholder at the same index. m_made records which pages have
 * been made and m_widgets holds what they returned, which may be null. m_current is the shown
 * index. Switching tabs first asks LeavePage of the current page, and a refusal switches straight
 * back. During that switch and during the tab swap, m_switching is set so the currentChanged
 * signals they raise are ignored.
 */
#include "framework/ui/LazySheet.h"

#include "framework/ui/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fw {

LazySheet::LazySheet(const QString& caption, const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pageTabs");
    // The whole row of tabs is always shown: a sheet is as wide as its tabs, so no page hides behind a scroll
    // button.
    m_tabs->setUsesScrollButtons(false);
    layout->addWidget(m_tabs);
    m_buttonRow = new QHBoxLayout;
    layout->addLayout(m_buttonRow);
}

void LazySheet::Start(const QStringList& captions)
{
    // If the sheet has already added its own buttons, a stretch goes between them and OK/Cancel.
    if (m_buttonRow->count() > 0) m_buttonRow->addStretch();
    m_buttonRow->addWidget(OkCancelButtons(this));
    // Captions are shown as written: an "&" in "Name & Address" is an ampersand, not a mnemonic.
    for (QString caption : captions) {
        m_tabs->addTab(new QWidget(m_tabs), caption.replace('&', "&&"));
        m_widgets.push_back(nullptr);
        m_made.push_back(false);
    }
    // The first page is shown before the signal is connected, so nothing is asked to leave.
    // m_current is still -1 at that point in any case.
    if (!m_widgets.empty()) ShowPage(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // This ignores the signals raised by ShowPage's own remove and insert, and by the switch
        // back below.
        if (m_switching || index == m_current) return;
        if (!Leave(m_current)) {
            m_switching = true;
            m_tabs->setCurrentIndex(m_current);
            m_switching = false;
            return;
        }
        ShowPage(index);
    });
}

void LazySheet::ShowPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_widgets.size())) return;
    const auto at = static_cast<size_t>(index);
    // The page is marked as made before MakePage runs. A page that returns null is therefore never
    // asked again, and its placeholder stays in the tab.
    if (!m_made[at]) {
        m_made[at] = true;
        QWidget* widget = MakePage(index, m_tabs);
        m_widgets[at] = widget;
        if (widget) {
            // Removing the current tab moves the selection and emits currentChanged. The guard
            // stops that from running Leave, and setCurrentIndex then selects the new page again.
            m_switching = true;
            const QString caption = m_tabs->tabText(index);
            QWidget* placeholder = m_tabs->widget(index);
            m_tabs->removeTab(index);
            delete placeholder;
            m_tabs->insertTab(index, widget, caption);
            m_tabs->setCurrentIndex(index);
            m_switching = false;
        }
    }
    // This runs on every visit, not only the first, and passes null for a page without a window.
    EnterPage(index, m_widgets[at]);
    m_current = index;
}

bool LazySheet::Leave(int index)
{
    // With nothing shown yet (-1) or an index out of range, leaving is always allowed.
    if (index < 0 || index >= static_cast<int>(m_widgets.size())) return true;
    return LeavePage(index, m_widgets[static_cast<size_t>(index)]);
}

void LazySheet::accept()
{
    // OK does nothing while the current page refuses to be left.
    if (!Leave(m_current)) return;
    QDialog::accept();
}

} // namespace fw
