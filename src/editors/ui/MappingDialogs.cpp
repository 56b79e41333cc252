/*
 * Builds the windows of the mapping editors: two list windows (special route mapping and special
 * crosspoint mapping), the per-entry dialog each of them opens, the data mapping table window and
 * its byte-count prompt. Each window except the prompt only lays out controls and passes values to
 * and from an editor object (m_list, m_entry or m_editor), and its accept hands the result to that
 * object's Commit. An m_loading flag stops signal handlers from writing back while the code itself
 * fills controls. Signal connections are made at the end of each constructor, so the initial
 * filling fires no handler.
 */
#include "editors/ui/MappingDialogs.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace editors {

namespace {

// Used both as the description field's typing limit and for the OK check in CXptEdit::accept.
constexpr int kXptDescriptionLimit = 128;

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With auto-default off, a focused button never takes over Enter, so Enter reaches the
    // dialog's one default button (OK from OkCancel).
    b->setAutoDefault(false);
    return b;
}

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
        // Row text is split on tabs; clearing opt.text makes drawControl paint the background,
        // selection and focus without any text, so each part is drawn separately below.
        const QStringList parts = opt.text.split(QLatin1Char('\t'));
        opt.text.clear();
        const QWidget* widget = opt.widget;
        // A delegate whose option carries no widget falls back to the application style.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        // One dialog unit is a quarter of this width, so stop * unit / 4 converts stops to pixels.
        const int unit = opt.fontMetrics.averageCharWidth();
        // Saving and restoring the painter keeps this row's font and pen from leaking into the
        // next item painted.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const auto k = static_cast<size_t>(i);
            int x = 0;
            // Part 0 starts at the left edge and part k at stop k-1. With stops {50, 100} and unit
            // 8, part 1 is at 100 px and part 2 at 200 px. A part past the last stop goes 8
            // characters further for each step beyond it, so part 3 is at 264 px. RowList installs
            // the delegate only with at least one stop, so back() has an element.
            if (k > 0 && k <= m_stops.size())
                x = m_stops[k - 1] * unit / 4;
            else if (k > m_stops.size())
                x = m_stops.back() * unit / 4 + 8 * unit * static_cast<int>(k - m_stops.size());
            // The 2 px inset keeps the text off the edge of the style's text rectangle.
            painter->drawText(area.adjusted(x + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        }
        painter->restore();
    }

private:
    std::vector<int> m_stops;
};

QListWidget* RowList(QWidget* parent, const char* name, bool multi = false, std::vector<int> tabStops = {})
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // MultiSelection toggles each clicked row without needing Ctrl, which suits the level lists
    // whose selections become bit masks.
    list->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    if (!tabStops.empty()) {
        const int unit = QFontMetrics(list->font()).averageCharWidth();
        // The minimum width is the last stop in characters plus 12 characters of room for the last
        // column. For example, a last stop of 230 gives 230 / 4 = 57, so 69 characters.
        list->setMinimumWidth((tabStops.back() / 4 + 12) * unit);
        list->setItemDelegate(new TabStopDelegate(std::move(tabStops), list));
    }
    return list;
}

QComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Items are added in the given order, so a combo's index is the position in the name list; the
    // dialogs store and read these indices as values.
    for (const auto& item : items)
        combo->addItem(fw::ToQString(item));
    return combo;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, bool on)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    check->setChecked(on);
    return check;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Column heads over a RowList: the heads in order, the first at the left edge and each next one at the next tab
// stop.
QWidget* ColumnHeads(QWidget* parent, const std::vector<int>& stops, const std::vector<QWidget*>& heads)
{
    auto* bar = new QWidget(parent);
    const int unit = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)).averageCharWidth();
    int height = 0;
    // Head i (i > 0) goes to stop i-1, and heads beyond the stops all go to the last stop. With
    // stops {61, 121}, the Destination, Source and Levels heads start at 0, 61 and 121 dialog
    // units.
    for (size_t i = 0; i < heads.size(); ++i) {
        QWidget* head = heads[i];
        // The bar has no layout: the heads are reparented to it and placed by absolute position,
        // and the bar's height is set to the tallest head's height.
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
    // With limit 128 and a stored text of 140 characters, the maximum becomes 140, so all of it
    // shows and typing cannot add to it. CheckTextLimit then refuses OK until it is cut to 128.
    edit->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// The framework's refusal of a text longer than its field's limit; false after the message.
bool CheckTextLimit(QLineEdit* edit, int limit)
{
    // The length is counted in QString units.
    if (edit->text().size() <= limit) return true;
    fw::MessageBox("Enter no more than " + std::to_string(limit) + " characters.", fw::Buttons::Ok, fw::Icon::Warning);
    edit->setFocus();
    // Focus and a full selection leave the offending text ready to be retyped.
    edit->selectAll();
    return false;
}

// OK and Cancel in a row, wired to the dialog.
QHBoxLayout* OkCancel(QDialog* dialog)
{
    auto* row = new QHBoxLayout;
    auto* ok = Button(dialog, "okButton", QStringLiteral("OK"));
    // Every button made by Button has auto-default off, so OK stays the button Enter presses.
    ok->setDefault(true);
    auto* cancel = Button(dialog, "cancelButton", QStringLiteral("Cancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

std::vector<int> SelectedRows(const QListWidget* list)
{
    // Rows come back in ascending order because the loop runs from the top.
    std::vector<int> rows;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->isSelected()) rows.push_back(k);
    return rows;
}

int RowMask(const QListWidget* list)
{
    int mask = 0;
    // Only rows 0 to 7 count; for example, rows 0 and 2 selected give mask 0b101 = 5.
    for (int k : SelectedRows(list))
        if (k < 8) mask |= 1 << k;
    return mask;
}

void SelectMask(QListWidget* list, int mask)
{
    // Every row is set or cleared: mask 5 selects rows 0 and 2 and deselects all others, and rows
    // 8 and up are always deselected.
    for (int k = 0; k < list->count(); ++k)
        list->item(k)->setSelected(k < 8 && (mask >> k & 1));
}

// Moves a combo one item on unless it is on its last.
void StepCombo(QComboBox* combo)
{
    // A combo with nothing chosen (index -1) is left as it is.
    if (combo->currentIndex() >= 0 && combo->currentIndex() < combo->count() - 1)
        combo->setCurrentIndex(combo->currentIndex() + 1);
}

} // namespace

// --- Special Route Mapping: the list ---------------------------------------------------------------------------

CRouteMappingWin::CRouteMappingWin(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_list(doc)
{
    // The list window shows one row per special route entry held by m_list, and each row is opened
    // in CSpecialRouteMap for editing.
    FitToScreen(this);
    setObjectName("routeMappingDialog");
    setWindowTitle(QStringLiteral("Special Route Mapping"));
    auto* top = new QVBoxLayout(this);
    // The heads and the list share stops {50, 100, 150, 200}, so the five heads sit over the five
    // tab-separated columns of each row.
    top->addWidget(ColumnHeads(this, {50, 100, 150, 200},
                               HeadLabels({"Levels", "Destination", "Dest End", "Source", "Srce End"})));
    m_rows = RowList(this, "mappingList", false, {50, 100, 150, 200});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    m_count = Label(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Route(s)"), this));
    countRow->addStretch();
    m_incSource = Check(this, "sourceCheck", QStringLiteral("Source"), false);
    m_incDestination = Check(this, "destinationCheck", QStringLiteral("Destination"), false);
    countRow->addWidget(m_incSource);
    countRow->addWidget(m_incDestination);
    top->addLayout(countRow);
    auto* buttons = new QHBoxLayout;
    auto* add = Button(this, "newButton", QStringLiteral("&New"));
    auto* edit = Button(this, "editButton", QStringLiteral("&Edit"));
    auto* copy = Button(this, "copyButton", QStringLiteral("&Copy"));
    auto* remove = Button(this, "deleteButton", QStringLiteral("&Delete"));
    auto* exportButton = Button(this, "exportButton", QStringLiteral("Export"));
    // The Export button is laid out but stays hidden and is connected to nothing.
    exportButton->hide();
    for (QPushButton* b : {add, edit, copy, remove, exportButton})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->addLayout(OkCancel(this));

    connect(add, &QPushButton::clicked, this, &CRouteMappingWin::OnNew);
    connect(edit, &QPushButton::clicked, this, &CRouteMappingWin::OnEdit);
    // Double-clicking a row does the same as Edit.
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &CRouteMappingWin::OnEdit);
    connect(copy, &QPushButton::clicked, this, &CRouteMappingWin::OnCopy);
    connect(remove, &QPushButton::clicked, this, &CRouteMappingWin::OnDelete);

    // m_list must be opened before FillList reads its rows; -1 shows them all with none current.
    m_list.Open();
    FillList(-1);
}

void CRouteMappingWin::ShowCount()
{
    SetWindowTextIfChanged(m_count, QString::number(m_list.RowCount()));
}

void CRouteMappingWin::FillList(int select)
{
    // The whole list is rebuilt from m_list on each call; a select of -1 leaves no row current.
    m_rows->clear();
    for (int r = 0; r < m_list.RowCount(); ++r)
        m_rows->addItem(fw::ToQString(m_list.RowText(r)));
    m_rows->setCurrentRow(select);
    ShowCount();
}

void CRouteMappingWin::OnNew()
{
    // The new entry is only handed to m_list, which takes ownership, when its dialog ends with OK;
    // on Cancel the unique_ptr frees it.
    auto entry = std::make_unique<CXpt>();
    CSpecialRouteMap dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = m_list.AddNew(std::move(entry));
    // currentRow is read before FillList clears the list, so a negative AddNew result keeps the
    // earlier selection.
    FillList(row >= 0 ? row : m_rows->currentRow());
}

void CRouteMappingWin::OnEdit()
{
    const int row = m_rows->currentRow();
    CXpt* entry = m_list.RowEntry(row);
    // When RowEntry gives no entry, for example with nothing selected, no dialog opens.
    if (!entry) return;
    CSpecialRouteMap dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Edited is told whether the dialog changed anything and returns the row to select after the
    // rebuild.
    FillList(m_list.Edited(row, dialog.Changed()));
}

void CRouteMappingWin::OnCopy()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // The two checkboxes tell Copy whether to step the source and the destination of the copy. A
    // negative result keeps the copied row selected.
    const int added = m_list.Copy(row, m_incSource->isChecked(), m_incDestination->isChecked());
    FillList(added >= 0 ? added : row);
}

void CRouteMappingWin::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // Delete returns the row to select after the removal.
    FillList(m_list.Delete(row));
}

void CRouteMappingWin::accept()
{
    // A Commit that returns false keeps the window open with its list intact.
    if (m_list.Commit()) QDialog::accept();
}

// --- Special Route Mapping: one entry --------------------------------------------------------------------------

CSpecialRouteMap::CSpecialRouteMap(CDaventorDoc& doc, CXpt& entry, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_entry(std::make_unique<RouteMappingEntry>(doc, entry))
{
    FitToScreen(this);
    setObjectName("specialRouteMapDialog");
    setWindowTitle(QStringLiteral("Special Route Mapping"));
    // Both level lists are filled from the same names, so a row index means the same level in the
    // trigger and route lists, and in RowMask and SelectMask.
    const auto levels = m_entry->LevelNamesInUse();
    const auto destinations = m_entry->DestinationNames();
    const auto sources = m_entry->SourceNames();

    auto* top = new QHBoxLayout(this);
    auto* trigger = new QGridLayout;
    m_triggerLevels = RowList(this, "triggerLevelList", true);
    for (const auto& name : levels)
        m_triggerLevels->addItem(fw::ToQString(name));
    m_firstSource = Combo(this, "firstSourceCombo", sources);
    m_lastSource = Combo(this, "lastSourceCombo", sources);
    m_firstDestination = Combo(this, "firstDestinationCombo", destinations);
    m_lastDestination = Combo(this, "lastDestinationCombo", destinations);
    m_name = new QLineEdit(this);
    m_name->setObjectName("descriptionEdit");
    trigger->addWidget(new QLabel(QStringLiteral("Levels"), this), 0, 0);
    trigger->addWidget(m_triggerLevels, 1, 0, 4, 1);
    trigger->addWidget(new QLabel(QStringLiteral("First Destination"), this), 0, 1);
    trigger->addWidget(m_firstDestination, 1, 1);
    trigger->addWidget(new QLabel(QStringLiteral("Last Destination"), this), 2, 1);
    trigger->addWidget(m_lastDestination, 3, 1);
    trigger->addWidget(new QLabel(QStringLiteral("First Source"), this), 0, 2);
    trigger->addWidget(m_firstSource, 1, 2);
    trigger->addWidget(new QLabel(QStringLiteral("Last Source"), this), 2, 2);
    trigger->addWidget(m_lastSource, 3, 2);
    trigger->addWidget(new QLabel(QStringLiteral("Description"), this), 5, 0);
    trigger->addWidget(m_name, 5, 1, 1, 2);
    top->addLayout(trigger);

    auto* route = new QVBoxLayout;
    m_routeLevels = RowList(this, "routeLevelList", true);
    for (const auto& name : levels)
        m_routeLevels->addItem(fw::ToQString(name));
    m_routeDestination = Combo(this, "routeDestinationCombo", destinations);
    m_routeSource = Combo(this, "routeSourceCombo", sources);
    m_incSource = Check(this, "incrementSourceCheck", QStringLiteral("Increment Source"), false);
    m_incDestination = Check(this, "incrementDestinationCheck", QStringLiteral("Increment Destination"), true);
    m_add = Button(this, "addButton", QStringLiteral("  &Add        >>"));
    m_insert = Button(this, "insertButton", QStringLiteral("  &Insert     >>"));
    auto* apply = Button(this, "applyButton", QStringLiteral("  &Apply    >> changes >>"));
    m_delete = Button(this, "deleteButton", QStringLiteral("De&lete"));
    route->addWidget(m_routeLevels);
    route->addWidget(m_routeDestination);
    route->addWidget(m_routeSource);
    route->addWidget(m_incSource);
    route->addWidget(m_incDestination);
    for (QPushButton* b : {m_add, m_insert, apply, m_delete})
        route->addWidget(b);
    top->addLayout(route);

    auto* actioned = new QVBoxLayout;
    // Column heads only; they sort nothing.
    actioned->addWidget(ColumnHeads(this, {61, 121},
                                    {Button(this, "destinationHeader", QStringLiteral("Destination")),
                                     Button(this, "sourceHeader", QStringLiteral("Source")),
                                     Button(this, "levelsHeader", QStringLiteral("Levels"))}));
    // Destination is at 61 and Source at 121, and the stops from 127 to 169 give each further
    // tab-separated part of a row its own 7-unit column.
    m_routes = RowList(this, "routeList", false, {61, 121, 127, 134, 141, 148, 155, 162, 169});
    actioned->addWidget(m_routes, 1);
    auto* countRow = new QHBoxLayout;
    m_count = Label(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Special Route(s) (Limit 256)"), this));
    countRow->addStretch();
    actioned->addLayout(countRow);
    actioned->addLayout(OkCancel(this));
    top->addLayout(actioned, 1);

    // The values.
    m_loading = true;
    const RouteTriggerValues v = m_entry->Initial();
    m_name->setText(fw::ToQString(v.name));
    for (int k : v.levelRows)
        m_triggerLevels->item(k)->setSelected(true);
    // An index past the end of its combo is shown as no choice (-1) instead of an out-of-range
    // item.
    m_firstDestination->setCurrentIndex(v.firstDestination < m_firstDestination->count() ? v.firstDestination : -1);
    m_firstSource->setCurrentIndex(v.firstSource < m_firstSource->count() ? v.firstSource : -1);
    m_lastDestination->setCurrentIndex(v.lastDestination < m_lastDestination->count() ? v.lastDestination : -1);
    m_lastSource->setCurrentIndex(v.lastSource < m_lastSource->count() ? v.lastSource : -1);
    m_loading = false;
    // The first route is selected when there is one. LoadRoute is called directly because the
    // currentRowChanged connection is made only further down.
    FillRoutes(m_entry->RowCount() > 0 ? 0 : -1);
    if (m_entry->RowCount() > 0) {
        LoadRoute();
    } else {
        // With no routes yet, the route combos start on their first items and the first route
        // level is selected, so Add has a complete route to build.
        m_routeDestination->setCurrentIndex(m_routeDestination->count() > 0 ? 0 : -1);
        m_routeSource->setCurrentIndex(m_routeSource->count() > 0 ? 0 : -1);
        if (m_routeLevels->count() > 0) m_routeLevels->item(0)->setSelected(true);
        // The first level only stands in for a trigger that has none; a trigger's own levels stay as they are.
        if (m_triggerLevels->count() > 0 && SelectedRows(m_triggerLevels).empty())
            m_triggerLevels->item(0)->setSelected(true);
    }
    UpdateButtons();

    connect(m_routes, &QListWidget::currentRowChanged, this, &CSpecialRouteMap::LoadRoute);
    connect(m_firstSource, &QComboBox::currentIndexChanged, this, &CSpecialRouteMap::OnFirstSourceChange);
    connect(m_lastSource, &QComboBox::currentIndexChanged, this, &CSpecialRouteMap::OnLastSourceChange);
    connect(m_firstDestination, &QComboBox::currentIndexChanged, this, &CSpecialRouteMap::OnFirstDestinationChange);
    connect(m_lastDestination, &QComboBox::currentIndexChanged, this, &CSpecialRouteMap::OnLastDestinationChange);
    connect(m_add, &QPushButton::clicked, this, &CSpecialRouteMap::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CSpecialRouteMap::OnInsert);
    connect(apply, &QPushButton::clicked, this, &CSpecialRouteMap::OnApply);
    connect(m_delete, &QPushButton::clicked, this, &CSpecialRouteMap::OnDelete);
}

CSpecialRouteMap::~CSpecialRouteMap() = default;

void CSpecialRouteMap::FillRoutes(int select)
{
    // The outer m_loading value is restored afterwards, so a call made during loading stays in
    // loading. While it is set, setCurrentRow does not reach LoadRoute, so after Add, Insert,
    // Apply or Delete the route controls keep their own values instead of being reloaded from the
    // row.
    const bool loading = m_loading;
    m_loading = true;
    m_routes->clear();
    for (int r = 0; r < m_entry->RowCount(); ++r)
        m_routes->addItem(fw::ToQString(m_entry->RowText(r)));
    m_routes->setCurrentRow(select);
    m_loading = loading;
    // The count label follows every rebuild.
    SetWindowTextIfChanged(m_count, QString::number(m_entry->RowCount()));
}

void CSpecialRouteMap::UpdateButtons()
{
    const bool rows = m_entry->RowCount() > 0;
    // Add is disabled once the entry is Full, which the count label gives as 256 routes. Insert
    // also needs an existing row to insert before.
    m_add->setEnabled(!m_entry->Full());
    m_insert->setEnabled(rows && !m_entry->Full());
    m_delete->setEnabled(rows);
}

void CSpecialRouteMap::LoadRoute()
{
    const int row = m_routes->currentRow();
    // A stale or missing row, or a fill in progress, leaves the controls as they are.
    if (m_loading || row < 0 || row >= m_entry->RowCount()) return;
    // Destination and source are read from the stored word using the document's router version.
    const CCrosspoint route(m_entry->RowWord(row));
    const float generation = m_doc.GetRouterVersion();
    m_routeDestination->setCurrentIndex(route.GetDestination(generation));
    m_routeSource->setCurrentIndex(route.GetSource(generation));
    // The word's level bits select the matching route-level rows, in the same bit order RowMask
    // builds.
    SelectMask(m_routeLevels, route.GetLevels());
}

void CSpecialRouteMap::OnFirstSourceChange()
{
    // Keeps first <= last: raising the first source above the last pulls the last up to it. For
    // example, first 5 and last 3 make last 5. The setCurrentIndex call re-enters
    // OnLastSourceChange, which finds the pair ordered and stops.
    if (!m_loading && m_lastSource->currentIndex() < m_firstSource->currentIndex())
        m_lastSource->setCurrentIndex(m_firstSource->currentIndex());
}

void CSpecialRouteMap::OnLastSourceChange()
{
    // Lowering the last source below the first snaps it back to the first.
    if (!m_loading && m_lastSource->currentIndex() < m_firstSource->currentIndex())
        m_lastSource->setCurrentIndex(m_firstSource->currentIndex());
}

void CSpecialRouteMap::OnFirstDestinationChange()
{
    // Same rule as the sources, applied to the destination pair.
    if (!m_loading && m_lastDestination->currentIndex() < m_firstDestination->currentIndex())
        m_lastDestination->setCurrentIndex(m_firstDestination->currentIndex());
}

void CSpecialRouteMap::OnLastDestinationChange()
{
    // Lowering the last destination below the first snaps it back to the first.
    if (!m_loading && m_lastDestination->currentIndex() < m_firstDestination->currentIndex())
        m_lastDestination->setCurrentIndex(m_firstDestination->currentIndex());
}

std::optional<uint32_t> CSpecialRouteMap::RouteFromControls(uint32_t base) const
{
    // An empty result means no route word could be made, and the caller then changes nothing.
    return m_entry->MakeRoute(base, RowMask(m_routeLevels), m_routeDestination->currentIndex(),
                              m_routeSource->currentIndex());
}

void CSpecialRouteMap::MoveCombosOn()
{
    // After each successful Add, Insert or Apply, the checked combos step one item on, so repeated
    // Adds build consecutive routes. A combo on its last item stays there.
    if (m_incSource->isChecked()) StepCombo(m_routeSource);
    if (m_incDestination->isChecked()) StepCombo(m_routeDestination);
}

void CSpecialRouteMap::AfterStep(int row)
{
    // A negative row means the editor refused the step, so the list, combos and buttons are left
    // untouched.
    if (row < 0) return;
    FillRoutes(row);
    MoveCombosOn();
    UpdateButtons();
}

void CSpecialRouteMap::OnAdd()
{
    if (const auto word = RouteFromControls(0)) AfterStep(m_entry->Add(*word));
}

void CSpecialRouteMap::OnInsert()
{
    // The insert position is the current row, or -1 with none selected; the editor decides what
    // that means.
    if (const auto word = RouteFromControls(0)) AfterStep(m_entry->Insert(m_routes->currentRow(), *word));
}

void CSpecialRouteMap::OnApply()
{
    const int row = m_routes->currentRow();
    // Apply builds on the selected row's stored word, while Add and Insert start from 0.
    const uint32_t base = row >= 0 && row < m_entry->RowCount() ? m_entry->RowWord(row) : 0;
    if (const auto word = RouteFromControls(base)) AfterStep(m_entry->Apply(row, *word));
}

void CSpecialRouteMap::OnDelete()
{
    const int row = m_routes->currentRow();
    if (row < 0) return;
    // Delete returns the row to select. FillRoutes blocks LoadRoute, so the route controls keep
    // their values.
    FillRoutes(m_entry->Delete(row));
    UpdateButtons();
}

void CSpecialRouteMap::SelectNextRoute()
{
    const int row = m_routes->currentRow();
    // setCurrentRow fires LoadRoute through the connection, so the controls follow the new row.
    if (row >= 0 && row + 1 < m_routes->count()) m_routes->setCurrentRow(row + 1);
}

void CSpecialRouteMap::SelectPreviousRoute()
{
    const int row = m_routes->currentRow();
    if (row > 0) m_routes->setCurrentRow(row - 1);
}

void CSpecialRouteMap::accept()
{
    // OK does no checks here: the trigger controls are collected as indices and names, committed
    // to the entry, and the dialog closes.
    RouteTriggerValues v;
    v.levelRows = SelectedRows(m_triggerLevels);
    v.firstDestination = m_firstDestination->currentIndex();
    v.lastDestination = m_lastDestination->currentIndex();
    v.firstSource = m_firstSource->currentIndex();
    v.lastSource = m_lastSource->currentIndex();
    v.name = fw::FromQString(m_name->text());
    m_entry->Commit(v);
    QDialog::accept();
}

// --- Special Crosspoint Mapping: the list ----------------------------------------------------------------------

CXptDlg::CXptDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc), m_list(doc)
{
    FitToScreen(this);
    setObjectName("xptMappingDialog");
    setWindowTitle(QStringLiteral("Special Crosspoint Mapping"));
    auto* top = new QVBoxLayout(this);
    // Three heads over two stops: Level at the edge, Destination at 50 and Source at 100.
    top->addWidget(ColumnHeads(this, {50, 100}, HeadLabels({"Level", "Destination", "Source"})));
    m_rows = RowList(this, "mappingList", false, {50, 100});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    m_count = Label(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Crosspoints"), this));
    countRow->addStretch();
    // By default a copy steps its source and input but not its destination or output.
    m_incSource = Check(this, "sourceCheck", QStringLiteral("Source"), true);
    m_incInput = Check(this, "inputCheck", QStringLiteral("Input"), true);
    m_incDestination = Check(this, "destinationCheck", QStringLiteral("Destination"), false);
    m_incOutput = Check(this, "outputCheck", QStringLiteral("Output"), false);
    for (QCheckBox* c : {m_incSource, m_incInput, m_incDestination, m_incOutput})
        countRow->addWidget(c);
    top->addLayout(countRow);
    auto* buttons = new QHBoxLayout;
    auto* add = Button(this, "newButton", QStringLiteral("&New"));
    auto* edit = Button(this, "editButton", QStringLiteral("&Edit"));
    auto* copy = Button(this, "copyButton", QStringLiteral("&Copy"));
    auto* remove = Button(this, "deleteButton", QStringLiteral("&Delete"));
    auto* exportButton = Button(this, "exportButton", QStringLiteral("Export"));
    // The Export button is laid out but stays hidden and is connected to nothing.
    exportButton->hide();
    for (QPushButton* b : {add, edit, copy, remove, exportButton})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->addLayout(OkCancel(this));

    connect(add, &QPushButton::clicked, this, &CXptDlg::OnNew);
    connect(edit, &QPushButton::clicked, this, &CXptDlg::OnEdit);
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &CXptDlg::OnEdit);
    connect(copy, &QPushButton::clicked, this, &CXptDlg::OnCopy);
    connect(remove, &QPushButton::clicked, this, &CXptDlg::OnDelete);

    m_list.Open();
    FillList(-1);
}

void CXptDlg::FillList(int select)
{
    m_rows->clear();
    for (int r = 0; r < m_list.RowCount(); ++r)
        m_rows->addItem(fw::ToQString(m_list.RowText(r)));
    m_rows->setCurrentRow(select);
    SetWindowTextIfChanged(m_count, QString::number(m_list.RowCount()));
}

void CXptDlg::OnNew()
{
    auto entry = std::make_unique<CXpt>();
    CXptEdit dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = m_list.AddNew(std::move(entry));
    FillList(row >= 0 ? row : m_rows->currentRow());
}

void CXptDlg::OnEdit()
{
    const int row = m_rows->currentRow();
    CXpt* entry = m_list.RowEntry(row);
    if (!entry) return;
    CXptEdit dialog(m_doc, *entry, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillList(m_list.Edited(row, dialog.Changed()));
}

void CXptDlg::OnCopy()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // Each flag tells Copy whether to step that field in the copied entry.
    XptMappingList::CopySteps steps;
    steps.source = m_incSource->isChecked();
    steps.input = m_incInput->isChecked();
    steps.destination = m_incDestination->isChecked();
    steps.output = m_incOutput->isChecked();
    const int added = m_list.Copy(row, steps);
    FillList(added >= 0 ? added : row);
}

void CXptDlg::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    FillList(m_list.Delete(row));
}

void CXptDlg::accept()
{
    // OK commits the list and closes the window.
    m_list.Commit();
    QDialog::accept();
}

// --- Edit Crosspoint Mapping -----------------------------------------------------------------------------------

CXptEdit::CXptEdit(CDaventorDoc& doc, CXpt& entry, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_entry(std::make_unique<XptMappingEntry>(doc, entry))
{
    FitToScreen(this);
    setObjectName("xptEditDialog");
    setWindowTitle(QStringLiteral("Edit Crosspoint Mapping"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    // This limit holds for typing; SetLimitedText below may raise it to fit a longer stored
    // description.
    m_description->setMaxLength(kXptDescriptionLimit);
    m_level = Combo(this, "levelCombo", m_entry->LevelNames());
    m_destination = Combo(this, "destinationCombo", m_entry->DestinationNames());
    m_source = Combo(this, "sourceCombo", m_entry->SourceNames());
    left->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 0);
    left->addWidget(m_description, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("Level"), this), 1, 0);
    left->addWidget(m_level, 1, 1);
    left->addWidget(new QLabel(QStringLiteral("Destination"), this), 2, 0);
    left->addWidget(m_destination, 2, 1);
    left->addWidget(new QLabel(QStringLiteral("Source"), this), 3, 0);
    left->addWidget(m_source, 3, 1);
    m_address = new CHexEdit(this);
    m_address->setObjectName("addressEdit");
    // The frame address takes up to two characters in the hex field; input and output take up to
    // three digits each.
    m_address->SetMask(1);
    m_address->SetMaxLength(2);
    m_input = new CParsedEdit(this);
    m_input->setObjectName("inputEdit");
    m_input->SetMask(CParsedEdit::kDigits);
    m_input->SetMaxLength(3);
    m_output = new CParsedEdit(this);
    m_output->setObjectName("outputEdit");
    m_output->SetMask(CParsedEdit::kDigits);
    m_output->SetMaxLength(3);
    left->addWidget(new QLabel(QStringLiteral("Frame Address"), this), 4, 0);
    left->addWidget(m_address, 4, 1);
    left->addWidget(new QLabel(QStringLiteral("Output Number"), this), 5, 0);
    left->addWidget(m_output, 5, 1);
    left->addWidget(new QLabel(QStringLiteral("Input Number"), this), 6, 0);
    left->addWidget(m_input, 6, 1);
    auto* buttons = new QGridLayout;
    m_previous = Button(this, "previousButton", QStringLiteral("&Previous"));
    m_next = Button(this, "nextButton", QStringLiteral("&Next"));
    auto* add = Button(this, "addButton", QStringLiteral("&Add"));
    m_insert = Button(this, "insertButton", QStringLiteral("&Insert"));
    m_delete = Button(this, "deleteButton", QStringLiteral("De&lete"));
    auto* defaults = Button(this, "defaultButton", QStringLiteral("&Default"));
    buttons->addWidget(m_previous, 0, 0);
    buttons->addWidget(m_next, 0, 1);
    buttons->addWidget(add, 1, 0);
    buttons->addWidget(m_insert, 1, 1);
    buttons->addWidget(m_delete, 2, 0);
    buttons->addWidget(defaults, 2, 1);
    left->addLayout(buttons, 7, 0, 1, 2);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Crosspoint List"), this));
    right->addWidget(ColumnHeads(this, {30, 60}, HeadLabels({"Address", "Output", "Input"})));
    m_rows = RowList(this, "crosspointList", false, {30, 60});
    right->addWidget(m_rows, 1);
    right->addLayout(OkCancel(this));
    top->addLayout(right, 1);

    m_loading = true;
    SetLimitedText(m_description, fw::ToQString(entry.m_description), kXptDescriptionLimit);
    // A stored index outside its combo is shown as no choice.
    m_level->setCurrentIndex(entry.m_level >= 0 && entry.m_level < m_level->count() ? entry.m_level : -1);
    m_destination->setCurrentIndex(
        entry.m_destination >= 0 && entry.m_destination < m_destination->count() ? entry.m_destination : -1);
    m_source->setCurrentIndex(entry.m_source >= 0 && entry.m_source < m_source->count() ? entry.m_source : -1);
    m_loading = false;
    // The rows are built with none selected. Row 0 is then chosen and loaded by a direct call,
    // because currentRowChanged is connected only further down.
    FillRows(-1);
    if (m_entry->RowCount() > 0) {
        m_rows->setCurrentRow(0);
        LoadCrosspoint();
    } else {
        // With no crosspoints, Insert, Delete, Previous and Next are off, and the fields start at
        // address 0, input 1 and output 1 as the first values for Add.
        m_insert->setEnabled(false);
        m_delete->setEnabled(false);
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        m_loading = true;
        m_address->SetValue(0);
        m_input->SetValue(1);
        m_output->SetValue(1);
        m_loading = false;
    }

    connect(m_rows, &QListWidget::currentRowChanged, this, &CXptEdit::LoadCrosspoint);
    connect(m_previous, &QPushButton::clicked, this, &CXptEdit::OnPrevious);
    connect(m_next, &QPushButton::clicked, this, &CXptEdit::OnNext);
    connect(add, &QPushButton::clicked, this, &CXptEdit::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CXptEdit::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CXptEdit::OnDelete);
    connect(defaults, &QPushButton::clicked, this, &CXptEdit::OnDefault);
    // textEdited fires only on typing, not on SetValue, so loading a row never writes back. The
    // indices 0, 1 and 2 are the address, input and output bytes, the same order LoadCrosspoint
    // reads.
    connect(m_address, &QLineEdit::textEdited, this, [this] { OnFieldChange(0); });
    connect(m_input, &QLineEdit::textEdited, this, [this] { OnFieldChange(1); });
    connect(m_output, &QLineEdit::textEdited, this, [this] { OnFieldChange(2); });
}

CXptEdit::~CXptEdit() = default;

void CXptEdit::FillRows(int select)
{
    // The outer m_loading value is restored after the rebuild.
    const bool loading = m_loading;
    m_loading = true;
    m_rows->clear();
    for (int r = 0; r < m_entry->RowCount(); ++r)
        m_rows->addItem(fw::ToQString(XptMappingEntry::RowText(m_entry->RowWord(r))));
    m_loading = loading;
    // The row is selected through SelectCrosspointRow under m_loading, so the fields are not
    // reloaded; callers that want them reloaded call LoadCrosspoint themselves.
    if (select >= 0) SelectCrosspointRow(select, true);
}

int CXptEdit::SelectCrosspointRow(int index, bool select)
{
    int result = index;
    if (select) {
        // When selecting, an index outside the list gives -1. Without selecting, the index is
        // taken as it stands and only the buttons are set.
        if (index >= 0 && index < m_rows->count()) {
            const bool loading = m_loading;
            m_loading = true;
            m_rows->setCurrentRow(index);
            m_loading = loading;
        } else {
            result = -1;
        }
    }
    // Next is off on the last row and Previous on the first, and both are off for -1. For example,
    // with 3 rows and index 2, Next is off and Previous is on.
    m_next->setEnabled(result != -1 && result != m_rows->count() - 1);
    m_previous->setEnabled(result != -1 && result != 0);
    return result;
}

void CXptEdit::UpdateButtons()
{
    const bool rows = m_entry->RowCount() > 0;
    m_insert->setEnabled(rows);
    m_delete->setEnabled(rows);
}

void CXptEdit::LoadCrosspoint()
{
    const int row = m_rows->currentRow();
    // A stale row, no row, or a fill in progress leaves the fields alone.
    if (m_loading || row < 0 || row >= m_entry->RowCount()) return;
    const uint32_t word = m_entry->RowWord(row);
    m_loading = true;
    // The word's bytes 0, 1 and 2 fill the address, input and output fields, with m_loading set
    // around the writes.
    m_address->SetValue(CrosspointByte(word, 0));
    m_input->SetValue(CrosspointByte(word, 1));
    m_output->SetValue(CrosspointByte(word, 2));
    m_loading = false;
    // Only the Previous and Next buttons are updated here; the row is already current.
    SelectCrosspointRow(row, false);
}

void CXptEdit::OnNext()
{
    const int row = m_rows->currentRow();
    // The row change reaches LoadCrosspoint through the currentRowChanged connection.
    if (row >= 0 && row < m_rows->count() - 1) m_rows->setCurrentRow(row + 1);
}

void CXptEdit::OnPrevious()
{
    const int row = m_rows->currentRow();
    if (row > 0) m_rows->setCurrentRow(row - 1);
}

uint32_t CXptEdit::CrosspointFromFields() const
{
    // The argument order (address, input, output) matches the byte indices 0, 1 and 2 used when
    // loading and in OnFieldChange.
    return MakeCrosspointWord(m_address->GetValue(), m_input->GetValue(), m_output->GetValue());
}

void CXptEdit::OnAdd()
{
    // The row Add returns is selected without reloading, so the fields still show the crosspoint
    // just added and can be edited for the next one.
    FillRows(m_entry->Add(CrosspointFromFields()));
    UpdateButtons();
}

void CXptEdit::OnInsert()
{
    // The current row, or -1 with none, is passed as the insert position.
    FillRows(m_entry->Insert(m_rows->currentRow(), CrosspointFromFields()));
    UpdateButtons();
}

void CXptEdit::OnDelete()
{
    const int row = m_rows->currentRow();
    if (row < 0) return;
    // Delete returns the row to select. That row is loaded into the fields; with -1 (list now
    // empty) only Previous and Next are turned off.
    const int next = m_entry->Delete(row);
    FillRows(next);
    if (next >= 0)
        LoadCrosspoint();
    else
        SelectCrosspointRow(-1, false);
    UpdateButtons();
}

void CXptEdit::OnDefault()
{
    // The chosen level, destination and source are passed to Default, which returns the row to
    // show. A negative result skips the refill and reload.
    const int last = m_entry->Default(m_level->currentIndex(), m_destination->currentIndex(), m_source->currentIndex());
    if (last >= 0) {
        FillRows(last);
        LoadCrosspoint();
    }
    UpdateButtons();
}

void CXptEdit::OnFieldChange(int byteIndex)
{
    const int row = m_rows->currentRow();
    if (m_loading || row < 0) return;
    // The byte index picks the field that was typed into: 0 address, 1 input, 2 output.
    const CEntryEditBase* field = byteIndex == 0   ? static_cast<CEntryEditBase*>(m_address)
                                  : byteIndex == 1 ? static_cast<CEntryEditBase*>(m_input)
                                                   : static_cast<CEntryEditBase*>(m_output);
    // When SetByte refuses the value, the row text is left as it was.
    if (!m_entry->SetByte(row, byteIndex, field->GetValue())) return;
    const bool loading = m_loading;
    m_loading = true;
    // Only the edited row's text is rewritten, in place, so the selection and the field being
    // typed in stay as they are.
    m_rows->item(row)->setText(fw::ToQString(XptMappingEntry::RowText(m_entry->RowWord(row))));
    m_loading = loading;
}

void CXptEdit::MoveUp()
{
    const int row = m_rows->currentRow();
    // MoveUp returns the row's new position; the list is rebuilt and reselected only when the row
    // actually moved.
    const int to = m_entry->MoveUp(row);
    if (to != row) FillRows(to);
}

void CXptEdit::MoveDown()
{
    const int row = m_rows->currentRow();
    // MoveDown returns the row's new position; the list is rebuilt and reselected only when the
    // row actually moved.
    const int to = m_entry->MoveDown(row);
    if (to != row) FillRows(to);
}

void CXptEdit::accept()
{
    // A description over the limit keeps the dialog open with the field selected, and nothing is
    // committed.
    if (!CheckTextLimit(m_description, kXptDescriptionLimit)) return;
    m_entry->Commit(m_level->currentIndex(), m_destination->currentIndex(), m_source->currentIndex(),
                    fw::FromQString(m_description->text()));
    QDialog::accept();
}

// --- New Bytes -------------------------------------------------------------------------------------------------

CNewByte::CNewByte(QWidget* parent, int mode) : QDialog(parent), m_mode(mode)
{
    // Mode 1 is the delete prompt: only the byte count is editable. Any other mode asks for a new
    // run of bytes.
    FitToScreen(this);
    setObjectName("newByteDialog");
    auto* grid = new QGridLayout(this);
    m_count = new QLineEdit(this);
    m_count->setObjectName("countEdit");
    m_value = new QLineEdit(this);
    m_value->setObjectName("valueEdit");
    m_increment = Check(this, "incrementCheck", QStringLiteral("Increment value"), true);
    m_step = new QLineEdit(this);
    m_step->setObjectName("stepEdit");
    grid->addWidget(new QLabel(QStringLiteral("Number of bytes"), this), 0, 0);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Byte value"), this), 1, 0);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(m_increment, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Increment by..."), this), 3, 0);
    grid->addWidget(m_step, 3, 1);
    grid->addLayout(OkCancel(this), 4, 0, 1, 2);
    Prepare();
}

void CNewByte::Prepare()
{
    // The title and the enabled state of the value, step and increment fields follow m_mode, and
    // the fields are refilled from m_values.
    setWindowTitle(m_mode == 1 ? QStringLiteral("Delete Bytes") : QStringLiteral("New Bytes"));
    m_count->setText(QString::number(m_values.count));
    m_value->setText(QString::number(m_values.value));
    m_increment->setChecked(m_values.increment);
    m_step->setText(QString::number(m_values.step));
    const bool values = m_mode != 1;
    m_increment->setEnabled(values);
    m_value->setEnabled(values);
    m_step->setEnabled(values);
}

int CNewByte::exec()
{
    // Prepare runs again on each exec, so a dialog shown twice starts from the values its last OK
    // accepted.
    Prepare();
    return QDialog::exec();
}

void CNewByte::accept()
{
    NewByteValues v;
    v.increment = m_increment->isChecked();
    // All three fields are parsed into v; a message means that field is invalid. The first failing
    // field, in the order count, value, step, gets the message and the focus.
    const std::pair<QLineEdit*, std::optional<std::string>> checks[] = {
        {m_count, CheckNewByteCount(fw::FromQString(m_count->text()), v.count)},
        {m_value, CheckByteValue(fw::FromQString(m_value->text()), v.value)},
        {m_step, CheckByteValue(fw::FromQString(m_step->text()), v.step)},
    };
    for (const auto& [field, message] : checks) {
        if (message) {
            fw::MessageBox(*message, fw::Buttons::Ok, fw::Icon::Warning);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // m_values changes only when every check passes, so a refused OK leaves the earlier values in
    // place.
    m_values = v;
    QDialog::accept();
}

// --- Data Mapping Table ----------------------------------------------------------------------------------------

CDataMap::CDataMap(CDaventorDoc& doc, CDataTable& table, int position, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_editor(std::make_unique<DataMapEditor>(doc, table, position))
{
    FitToScreen(this);
    setObjectName("dataMapDialog");
    setWindowTitle(fw::ToQString(m_editor->Title()));
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(DataMapEditor::kMaxDescription);
    m_byte = new CParsedEdit(this);
    m_byte->setObjectName("byteEdit");
    m_byte->SetMask(CParsedEdit::kDigits);
    m_byte->SetMaxLength(3);
    m_value = new CParsedEdit(this);
    m_value->setObjectName("valueEdit");
    m_value->SetMask(CParsedEdit::kDigits);
    m_value->SetMaxLength(3);
    form->addWidget(new QLabel(QStringLiteral("Table Description"), this), 0, 0);
    form->addWidget(m_description, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Byte"), this), 1, 0);
    form->addWidget(m_byte, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Value"), this), 1, 2);
    form->addWidget(m_value, 1, 3);
    top->addLayout(form);
    QStringList heads{QStringLiteral("Byte Range")};
    for (int i = 1; i <= DataMapEditor::kRowBytes; ++i)
        heads << QString::number(i);
    // The heads and the list share the same ten stops, so "Byte Range" and the column numbers sit
    // over the row's tab-separated parts.
    top->addWidget(ColumnHeads(this, {50, 70, 90, 110, 130, 150, 170, 190, 210, 230}, HeadLabels(heads)));
    m_rows = RowList(this, "byteList", false, {50, 70, 90, 110, 130, 150, 170, 190, 210, 230});
    top->addWidget(m_rows, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Bytes defined"), this));
    m_count = Label(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addStretch();
    auto* add = Button(this, "addButton", QStringLiteral("&Add"));
    m_insert = Button(this, "insertButton", QStringLiteral("&Insert"));
    m_delete = Button(this, "deleteButton", QStringLiteral("De&lete"));
    for (QPushButton* b : {add, m_insert, m_delete})
        countRow->addWidget(b);
    top->addLayout(countRow);
    top->addLayout(OkCancel(this));

    SetLimitedText(m_description, fw::ToQString(m_editor->Description()), DataMapEditor::kMaxDescription);
    // Starting from 0 on an empty list builds every row.
    RebuildRowsFrom(0);
    SetWindowTextIfChanged(m_count, QString::number(m_editor->ByteCount()));
    if (m_editor->ByteCount() > 0) {
        // Positions are zero-based and byte numbers one-based, so position 0 shows as byte 1. The
        // value is filled directly, because the byte field's signal is connected only below.
        ShowByte(0);
    } else {
        m_insert->setEnabled(false);
        m_delete->setEnabled(false);
    }

    // The byte field reacts to any text change, including ShowByte's own SetValue, so its value is
    // looked up again. The value field reacts only to typing, so showing a value never writes it
    // back.
    connect(m_byte, &QLineEdit::textChanged, this, &CDataMap::OnByteChange);
    connect(m_value, &QLineEdit::textEdited, this, &CDataMap::OnValueEdited);
    connect(add, &QPushButton::clicked, this, &CDataMap::OnAdd);
    connect(m_insert, &QPushButton::clicked, this, &CDataMap::OnInsert);
    connect(m_delete, &QPushButton::clicked, this, &CDataMap::OnDelete);
}

CDataMap::~CDataMap() = default;

void CDataMap::RebuildRowsFrom(int row)
{
    // Rows are rewritten from the given row to the editor's last, and list rows past the editor's
    // count are then dropped. A change therefore redraws only from the first row it touched; a
    // negative start counts as 0.
    for (int r = std::max(row, 0); r < m_editor->RowCount(); ++r)
        SetListBoxString(m_rows, r, fw::ToQString(m_editor->RowText(r)));
    while (m_rows->count() > m_editor->RowCount())
        delete m_rows->takeItem(m_rows->count() - 1);
}

int CDataMap::InsertByte(uint8_t value, int position)
{
    // The editor returns the position it actually used, and rows are redrawn from the row holding
    // it.
    const int used = m_editor->InsertByte(value, position);
    RebuildRowsFrom(DataMapEditor::RowOf(used));
    return used;
}

void CDataMap::RemoveByte(int position)
{
    // Rows are redrawn only when the editor reports that it removed the byte.
    if (m_editor->RemoveByte(position)) RebuildRowsFrom(DataMapEditor::RowOf(position));
}

void CDataMap::ShowByte(int position)
{
    m_byte->SetValue(position + 1);
    // ByteAt takes the one-based number; when it has no value, the value field keeps what it
    // showed.
    if (const auto value = m_editor->ByteAt(position + 1)) m_value->SetValue(*value);
}

int CDataMap::ByteNumber() const
{
    return m_byte->GetValue();
}

void CDataMap::OnByteChange()
{
    // Typing a byte number with no byte behind it leaves the value field unchanged.
    if (const auto value = m_editor->ByteAt(ByteNumber())) m_value->SetValue(*value);
}

void CDataMap::OnValueEdited()
{
    const int number = ByteNumber();
    // Byte number n lives at zero-based position n - 1. For example, byte 1 rebuilds from
    // RowOf(0), but only when the editor accepts the value.
    if (m_editor->SetValue(number, m_value->GetValue())) RebuildRowsFrom(DataMapEditor::RowOf(number - 1));
}

void CDataMap::AfterRun()
{
    // This runs whether or not the prompt was accepted, so the count and the Insert and Delete
    // buttons always match the editor.
    SetWindowTextIfChanged(m_count, QString::number(m_editor->ByteCount()));
    const bool bytes = m_editor->ByteCount() > 0;
    m_insert->setEnabled(bytes);
    m_delete->setEnabled(bytes);
}

void CDataMap::OnAdd()
{
    CNewByte ask(this, 0);
    if (ask.exec() == QDialog::Accepted) {
        // The byte count before the run is where the run begins, so rows are redrawn from the row
        // holding its first byte.
        const int from = m_editor->ByteCount();
        const int shown = m_editor->AddRun(MakeByteRun(ask.m_values));
        RebuildRowsFrom(DataMapEditor::RowOf(from));
        if (shown >= 0) ShowByte(shown);
    }
    AfterRun();
}

void CDataMap::OnInsert()
{
    // The byte field's number, clamped by the editor, is where the new run goes and where Delete
    // starts.
    const int position = m_editor->ClampPosition(ByteNumber());
    CNewByte ask(this, 0);
    if (ask.exec() == QDialog::Accepted) {
        const int shown = m_editor->InsertRun(position, MakeByteRun(ask.m_values));
        RebuildRowsFrom(DataMapEditor::RowOf(position));
        if (shown >= 0) ShowByte(shown);
    }
    AfterRun();
}

void CDataMap::OnDelete()
{
    const int position = m_editor->ClampPosition(ByteNumber());
    CNewByte ask(this, 1);
    if (ask.exec() == QDialog::Accepted) {
        // Only the count matters for a delete, because the prompt in mode 1 leaves value and step
        // disabled.
        m_editor->DeleteRun(position, ask.m_values.count);
        RebuildRowsFrom(DataMapEditor::RowOf(position));
        // After a delete, the byte now at the same position is shown.
        ShowByte(position);
    }
    AfterRun();
}

void CDataMap::accept()
{
    // A description over the limit keeps the window open and nothing is committed.
    if (!CheckTextLimit(m_description, DataMapEditor::kMaxDescription)) return;
    m_editor->Commit(fw::FromQString(m_description->text()));
    QDialog::accept();
}

} // namespace editors
