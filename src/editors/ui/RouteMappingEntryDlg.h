#pragma once
// The window of one route mapping entry: what triggers it (levels, destination and source ranges, name) and
// the routes it then makes. It edits a working copy of the caller's entry; only OK writes it back.

#include "editors/RouteMappingList.h"

#include <QDialog>

#include <memory>

namespace model {
class CDaventorDoc;
class CXpt;
} // namespace model
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {

class CSpecialRouteMap : public QDialog
{
    Q_OBJECT
public:
    CSpecialRouteMap(model::CDaventorDoc& doc, model::CXpt& entry, QWidget* parent = nullptr);
    ~CSpecialRouteMap() override;
    RouteMappingEntry& Entry() { return *m_entry; }
    // After OK: whether the entry changed.
    bool Changed() const { return m_entry->Changed(); }

public slots:
    void LoadRoute();
    void OnFirstSourceChange();
    void OnLastSourceChange();
    void OnFirstDestinationChange();
    void OnLastDestinationChange();
    void OnAdd();
    void OnInsert();
    void OnApply();
    void OnDelete();
    // Select the route after (before) the selected one; the selection change loads it into the controls.
    void SelectNextRoute();
    void SelectPreviousRoute();
    void accept() override;

private:
    std::optional<uint32_t> RouteFromControls(uint32_t base) const;
    void AfterStep(int row);
    void MoveCombosOn();
    void FillRoutes(int select);
    void UpdateButtons();

    model::CDaventorDoc& m_doc;
    std::unique_ptr<RouteMappingEntry> m_entry;
    bool m_loading = false;
    QListWidget* m_triggerLevels = nullptr;
    QComboBox *m_firstSource = nullptr, *m_lastSource = nullptr;
    QComboBox *m_firstDestination = nullptr, *m_lastDestination = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_routes = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_routeLevels = nullptr;
    QComboBox* m_routeDestination = nullptr;
    QComboBox* m_routeSource = nullptr;
    QCheckBox* m_incSource = nullptr;
    QCheckBox* m_incDestination = nullptr;
    QPushButton *m_add = nullptr, *m_insert = nullptr, *m_delete = nullptr;
};

} // namespace editors
