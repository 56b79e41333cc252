/*
 * Edits one route mapping entry through a RouteMappingEntry working copy. The left side sets the
 * trigger: levels, first and last destination and source, and description. The middle composes one
 * route word from levels, destination and source, and the right lists the entry's route words.
 * Add, Insert, Apply and Delete go to the working copy, which returns the row to select; the list
 * is then rebuilt and the buttons re-enabled. m_loading keeps LoadRoute and the range slots idle
 * while code fills controls. OK collects the trigger controls and commits them to the working
 * copy.
 */
#include "editors/ui/RouteMappingEntryDlg.h"

#include "editors/ui/MappingControls.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

using namespace mapping_controls;

CSpecialRouteMap::CSpecialRouteMap(CDaventorDoc& doc, CXpt& entry, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_entry(std::make_unique<RouteMappingEntry>(doc, entry))
{
    FitToScreen(this);
    setObjectName("routeMapEntryDialog");
    setWindowTitle(QStringLiteral("Special Route Mapping"));
    // The same name lists feed both the trigger and the route controls, so a combo index means the
    // same destination or source in either.
    const auto levels = m_entry->LevelNamesInUse();
    const auto destinations = m_entry->DestinationNames();
    const auto sources = m_entry->SourceNames();

    auto* top = new QHBoxLayout(this);
    auto* trigger = new QGridLayout;
    m_triggerLevels = RowList(this, "triggerLevelList", true);
    for (const auto& name : levels)
        m_triggerLevels->addItem(fw::ToQString(name));
    m_firstSource = fw::MakeCombo(this, "firstSourceCombo", fw::ToQStringList(sources));
    m_lastSource = fw::MakeCombo(this, "lastSourceCombo", fw::ToQStringList(sources));
    m_firstDestination = fw::MakeCombo(this, "firstDestinationCombo", fw::ToQStringList(destinations));
    m_lastDestination = fw::MakeCombo(this, "lastDestinationCombo", fw::ToQStringList(destinations));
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
    m_routeDestination = fw::MakeCombo(this, "routeDestinationCombo", fw::ToQStringList(destinations));
    m_routeSource = fw::MakeCombo(this, "routeSourceCombo", fw::ToQStringList(sources));
    m_incSource = fw::MakeCheck(this, "incrementSourceCheck", QStringLiteral("Increment Source"));
    m_incDestination = fw::MakeCheck(this, "incrementDestinationCheck", QStringLiteral("Increment Destination"));
    // Destination stepping starts ticked, so repeated Add moves down the destinations.
    m_incDestination->setChecked(true);
    m_add = fw::MakePlainButton(this, "addButton", QStringLiteral("  &Add        >>"));
    m_insert = fw::MakePlainButton(this, "insertButton", QStringLiteral("  &Insert     >>"));
    auto* apply = fw::MakePlainButton(this, "applyButton", QStringLiteral("  &Apply    >> changes >>"));
    m_delete = fw::MakePlainButton(this, "deleteButton", QStringLiteral("De&lete"));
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
                                    {fw::MakePlainButton(this, "destinationHeader", QStringLiteral("Destination")),
                                     fw::MakePlainButton(this, "sourceHeader", QStringLiteral("Source")),
                                     fw::MakePlainButton(this, "levelsHeader", QStringLiteral("Levels"))}));
    // The first two stops match the column heads; the rest lay out the text after the Levels head.
    m_routes = RowList(this, "routeList", false, {61, 121, 127, 134, 141, 148, 155, 162, 169});
    actioned->addWidget(m_routes, 1);
    auto* countRow = new QHBoxLayout;
    m_count = fw::MakeLabel(this, "countLabel", QStringLiteral("0"));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Special Route(s) (Limit 256)"), this));
    countRow->addStretch();
    actioned->addLayout(countRow);
    actioned->addLayout(fw::OkCancelRow(this));
    top->addLayout(actioned, 1);

    // The entry's trigger as it stands.
    m_loading = true;
    // Set while the saved trigger is shown so LoadRoute stays idle.
    const RouteTriggerValues v = m_entry->Initial();
    m_name->setText(fw::ToQString(v.name));
    for (int k : v.levelRows)
        m_triggerLevels->item(k)->setSelected(true);
    // A saved index past the end of the current names selects nothing: with 32 destinations, a
    // stored 40 leaves the combo at -1.
    m_firstDestination->setCurrentIndex(v.firstDestination < m_firstDestination->count() ? v.firstDestination : -1);
    m_firstSource->setCurrentIndex(v.firstSource < m_firstSource->count() ? v.firstSource : -1);
    m_lastDestination->setCurrentIndex(v.lastDestination < m_lastDestination->count() ? v.lastDestination : -1);
    m_lastSource->setCurrentIndex(v.lastSource < m_lastSource->count() ? v.lastSource : -1);
    m_loading = false;
    // FillRoutes sets the current row with LoadRoute blocked, so the first route is loaded
    // explicitly just below.
    FillRoutes(m_entry->RowCount() > 0 ? 0 : -1);
    if (m_entry->RowCount() > 0) {
        LoadRoute();
    } else {
        // With no routes, the route controls start on the first destination, source and level when
        // there are any.
        m_routeDestination->setCurrentIndex(m_routeDestination->count() > 0 ? 0 : -1);
        m_routeSource->setCurrentIndex(m_routeSource->count() > 0 ? 0 : -1);
        if (m_routeLevels->count() > 0) m_routeLevels->item(0)->setSelected(true);
        // The first level only stands in for a trigger that has none; a trigger's own levels stay as they are.
        if (m_triggerLevels->count() > 0 && SelectedRows(m_triggerLevels).empty())
            m_triggerLevels->item(0)->setSelected(true);
    }
    UpdateButtons();

    // Connected only after the initial state is set, so none of the filling above fires these
    // slots.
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
    // Saves and restores the flag so a caller that already holds it does not see it cleared early.
    const bool loading = m_loading;
    m_loading = true;
    m_routes->clear();
    for (int r = 0; r < m_entry->RowCount(); ++r)
        m_routes->addItem(fw::ToQString(m_entry->RowText(r)));
    // Setting the row here does not load that route into the controls, which keeps the composed
    // route there for AfterStep to step on.
    m_routes->setCurrentRow(select);
    m_loading = loading;
    SetWindowTextIfChanged(m_count, QString::number(m_entry->RowCount()));
}

void CSpecialRouteMap::UpdateButtons()
{
    const bool rows = m_entry->RowCount() > 0;
    // Add needs room; Insert needs room and a row to insert at; Delete needs a row.
    m_add->setEnabled(!m_entry->Full());
    m_insert->setEnabled(rows && !m_entry->Full());
    m_delete->setEnabled(rows);
}

void CSpecialRouteMap::LoadRoute()
{
    const int row = m_routes->currentRow();
    // Ignored during code-driven filling, with no selection, or for a row the entry no longer has.
    if (m_loading || row < 0 || row >= m_entry->RowCount()) return;
    const CCrosspoint route(m_entry->RowWord(row));
    // The document's router version decides how the route word splits into destination, source and
    // levels.
    const float generation = m_doc.GetRouterVersion();
    m_routeDestination->setCurrentIndex(route.GetDestination(generation));
    m_routeSource->setCurrentIndex(route.GetSource(generation));
    SelectMask(m_routeLevels, route.GetLevels());
}

void CSpecialRouteMap::OnFirstSourceChange()
{
    // Keeps last at or above first: choosing first 5 with last 3 moves last to 5.
    if (!m_loading && m_lastSource->currentIndex() < m_firstSource->currentIndex())
        m_lastSource->setCurrentIndex(m_firstSource->currentIndex());
}

void CSpecialRouteMap::OnLastSourceChange()
{
    // A last below first is pulled back up to first, so lowering last cannot go under the range's
    // start.
    if (!m_loading && m_lastSource->currentIndex() < m_firstSource->currentIndex())
        m_lastSource->setCurrentIndex(m_firstSource->currentIndex());
}

void CSpecialRouteMap::OnFirstDestinationChange()
{
    if (!m_loading && m_lastDestination->currentIndex() < m_firstDestination->currentIndex())
        m_lastDestination->setCurrentIndex(m_firstDestination->currentIndex());
}

void CSpecialRouteMap::OnLastDestinationChange()
{
    if (!m_loading && m_lastDestination->currentIndex() < m_firstDestination->currentIndex())
        m_lastDestination->setCurrentIndex(m_firstDestination->currentIndex());
}

std::optional<uint32_t> CSpecialRouteMap::RouteFromControls(uint32_t base) const
{
    // MakeRoute builds the word on base from the selected levels, destination and source. An empty
    // result stops Add, Insert and Apply.
    return m_entry->MakeRoute(base, RowMask(m_routeLevels), m_routeDestination->currentIndex(),
                              m_routeSource->currentIndex());
}

void CSpecialRouteMap::MoveCombosOn()
{
    // Each ticked check steps its combo once, preparing the next route after a successful step.
    if (m_incSource->isChecked()) StepCombo(m_routeSource);
    if (m_incDestination->isChecked()) StepCombo(m_routeDestination);
}

void CSpecialRouteMap::AfterStep(int row)
{
    // A negative row means the working copy refused the step; the list, combos and buttons stay as
    // they are.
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
    // Insert uses the current row as its position.
    if (const auto word = RouteFromControls(0)) AfterStep(m_entry->Insert(m_routes->currentRow(), *word));
}

void CSpecialRouteMap::OnApply()
{
    const int row = m_routes->currentRow();
    // Apply starts from the selected row's stored word, or from 0 without a valid row.
    const uint32_t base = row >= 0 && row < m_entry->RowCount() ? m_entry->RowWord(row) : 0;
    if (const auto word = RouteFromControls(base)) AfterStep(m_entry->Apply(row, *word));
}

void CSpecialRouteMap::OnDelete()
{
    const int row = m_routes->currentRow();
    if (row < 0) return;
    // Delete returns the row to select; unlike the other actions, the combos are not stepped.
    FillRoutes(m_entry->Delete(row));
    UpdateButtons();
}

void CSpecialRouteMap::SelectNextRoute()
{
    const int row = m_routes->currentRow();
    // Stops at the last row; the selection change reaches LoadRoute through the currentRowChanged
    // connection.
    if (row >= 0 && row + 1 < m_routes->count()) m_routes->setCurrentRow(row + 1);
}

void CSpecialRouteMap::SelectPreviousRoute()
{
    const int row = m_routes->currentRow();
    if (row > 0) m_routes->setCurrentRow(row - 1);
}

void CSpecialRouteMap::accept()
{
    RouteTriggerValues v;
    // The trigger is read from the controls as they stand; a combo with nothing selected passes
    // -1.
    v.levelRows = SelectedRows(m_triggerLevels);
    v.firstDestination = m_firstDestination->currentIndex();
    v.lastDestination = m_lastDestination->currentIndex();
    v.firstSource = m_firstSource->currentIndex();
    v.lastSource = m_lastSource->currentIndex();
    v.name = fw::FromQString(m_name->text());
    // Only the working copy is written here; Changed() reports the outcome to the caller.
    m_entry->Commit(v);
    QDialog::accept();
}

} // namespace editors
