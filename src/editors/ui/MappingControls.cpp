#include "editors/ui/MappingControls.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace fw;

namespace editors::mapping_controls {

namespace {
// Draws a row's tab-separated parts at fixed columns, given in dialog units (a quarter of the font's average
// character width), so that the rows line up like a table.
class TabStopDelegate : public QStyledItemDelegate
{
public:
    TabStopDelegate(std::vector<int> stops, QObject* parent) : QStyledItemDelegate(parent), m_stops(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QStringList parts = opt.text.split(QLatin1Char('\t'));
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int unit = opt.fontMetrics.averageCharWidth();
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const auto k = static_cast<size_t>(i);
            int x = 0;
            if (k > 0 && k <= m_stops.size())
                x = m_stops[k - 1] * unit / 4;
            else if (k > m_stops.size())
                x = m_stops.back() * unit / 4 + 8 * unit * static_cast<int>(k - m_stops.size());
            painter->drawText(area.adjusted(x + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        }
        painter->restore();
    }

private:
    std::vector<int> m_stops;
};

} // namespace

QListWidget* RowList(QWidget* parent, const char* name, bool multi, std::vector<int> tabStops)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    if (!tabStops.empty()) {
        const int unit = QFontMetrics(list->font()).averageCharWidth();
        list->setMinimumWidth((tabStops.back() / 4 + 12) * unit);
        list->setItemDelegate(new TabStopDelegate(std::move(tabStops), list));
    }
    return list;
}

// Column heads over a RowList: the heads in order, the first at the left edge and each next one at the next tab
// stop.
QWidget* ColumnHeads(QWidget* parent, const std::vector<int>& stops, const std::vector<QWidget*>& heads)
{
    auto* bar = new QWidget(parent);
    const int unit = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)).averageCharWidth();
    int height = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
        QWidget* head = heads[i];
        head->setParent(bar);
        const int x = i == 0 ? 0 : (i - 1 < stops.size() ? stops[i - 1] : stops.back()) * unit / 4;
        head->move(x + 4, 0);
        head->adjustSize();
        height = std::max(height, head->sizeHint().height());
    }
    bar->setFixedHeight(height);
    return bar;
}

std::vector<QWidget*> HeadLabels(const QStringList& texts)
{
    std::vector<QWidget*> heads;
    for (const QString& text : texts)
        heads.push_back(new QLabel(text));
    return heads;
}

// A limited text field that still takes a longer text it is given whole (typing cannot lengthen it further), so
// that a text stored longer is never cut without a word; OK then asks for it to be shortened.
void SetLimitedText(QLineEdit* edit, const QString& text, int limit)
{
    edit->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// The framework's refusal of a text longer than its field's limit; false after the message.
bool CheckTextLimit(QLineEdit* edit, int limit)
{
    if (edit->text().size() <= limit) return true;
    fw::MessageBox("Enter no more than " + std::to_string(limit) + " characters.", fw::Buttons::Ok, fw::Icon::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
}

std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->isSelected()) rows.push_back(k);
    return rows;
}

int RowMask(const QListWidget* list)
{
    int mask = 0;
    for (int k : SelectedRows(list))
        if (k < 8) mask |= 1 << k;
    return mask;
}

void SelectMask(QListWidget* list, int mask)
{
    for (int k = 0; k < list->count(); ++k)
        list->item(k)->setSelected(k < 8 && (mask >> k & 1));
}

// Moves a combo one item on unless it is on its last.
void StepCombo(QComboBox* combo)
{
    if (combo->currentIndex() >= 0 && combo->currentIndex() < combo->count() - 1)
        combo->setCurrentIndex(combo->currentIndex() + 1);
}

} // namespace editors::mapping_controls
