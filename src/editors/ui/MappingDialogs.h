#pragma once
// The mapping editors' windows: "Special Route Mapping" (list and entry), "Special Crosspoint Mapping" with
// "Edit Crosspoint Mapping", "Data Mapping Table" with "New Bytes". Each works on the editor of its folder's core
// and receives the document (and what it edits) from its caller.

#include "editors/DataMap.h"
#include "editors/RouteMapping.h"
#include "editors/XptMapping.h"

#include <QDialog>
#include <memory>

class CDaventorDoc;
class CDataTable;
class CHexEdit;
class CParsedEdit;
class CXpt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {

// --- special route mapping -------------------------------------------------------------------------------------

class CRouteMappingWin : public QDialog
{
    Q_OBJECT
public:
    explicit CRouteMappingWin(CDaventorDoc& doc, QWidget* parent = nullptr);
    RouteMappingList& List() { return m_list; }

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void accept() override;

private:
    void FillList(int select);
    void ShowCount();

    CDaventorDoc& m_doc;
    RouteMappingList m_list;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_incSource = nullptr;
    QCheckBox* m_incDestination = nullptr;
};

class CSpecialRouteMap : public QDialog
{
    Q_OBJECT
public:
    CSpecialRouteMap(CDaventorDoc& doc, CXpt& entry, QWidget* parent = nullptr);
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
    // Steps no control invokes: the route after / before the selected one.
    void SelectNextRoute();
    void SelectPreviousRoute();
    void accept() override;

private:
    std::optional<uint32_t> RouteFromControls(uint32_t base) const;
    void AfterStep(int row);
    void MoveCombosOn();
    void FillRoutes(int select);
    void UpdateButtons();

    CDaventorDoc& m_doc;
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

// --- special crosspoint mapping --------------------------------------------------------------------------------

class CXptDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CXptDlg(CDaventorDoc& doc, QWidget* parent = nullptr);
    XptMappingList& List() { return m_list; }

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void accept() override;

private:
    void FillList(int select);

    CDaventorDoc& m_doc;
    XptMappingList m_list;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox *m_incSource = nullptr, *m_incInput = nullptr, *m_incDestination = nullptr, *m_incOutput = nullptr;
};

class CXptEdit : public QDialog
{
    Q_OBJECT
public:
    CXptEdit(CDaventorDoc& doc, CXpt& entry, QWidget* parent = nullptr);
    ~CXptEdit() override;
    XptMappingEntry& Entry() { return *m_entry; }
    bool Changed() const { return m_entry->Changed(); }

    // Selects the row (select true) and sets Next and Previous; the row, or -1 when it does not exist.
    int SelectCrosspointRow(int index, bool select);

public slots:
    void LoadCrosspoint();
    void OnNext();
    void OnPrevious();
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnDefault();
    void OnFieldChange(int byteIndex);
    // Steps no control invokes: the selected crosspoint one row up / down.
    void MoveUp();
    void MoveDown();
    void accept() override;

private:
    uint32_t CrosspointFromFields() const;
    void FillRows(int select);
    void UpdateButtons();

    CDaventorDoc& m_doc;
    std::unique_ptr<XptMappingEntry> m_entry;
    bool m_loading = false;
    QLineEdit* m_description = nullptr;
    QComboBox *m_level = nullptr, *m_destination = nullptr, *m_source = nullptr;
    QListWidget* m_rows = nullptr;
    CHexEdit* m_address = nullptr;
    CParsedEdit *m_input = nullptr, *m_output = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr, *m_insert = nullptr, *m_delete = nullptr;
};

// --- data mapping tables ---------------------------------------------------------------------------------------

class CNewByte : public QDialog
{
    Q_OBJECT
public:
    // mode 0: new bytes, 1: delete bytes.
    explicit CNewByte(QWidget* parent = nullptr, int mode = 0);
    // Read after OK.
    NewByteValues m_values;
    int m_mode = 0;
    int exec() override;
    // Shows the values in the fields; public so a test can drive the window without a modal loop.
    void Prepare();
    void accept() override;

private:
    QLineEdit *m_count = nullptr, *m_value = nullptr, *m_step = nullptr;
    QCheckBox* m_increment = nullptr;
};

class CDataMap : public QDialog
{
    Q_OBJECT
public:
    // position: the table's place among the document's data tables (it gives the title).
    CDataMap(CDaventorDoc& doc, CDataTable& table, int position, QWidget* parent = nullptr);
    ~CDataMap() override;
    DataMapEditor& Editor() { return *m_editor; }
    bool Changed() const { return m_editor->Changed(); }

    int InsertByte(uint8_t value, int position);
    void RemoveByte(int position);
    void ShowByte(int position);

public slots:
    void OnByteChange();
    void OnValueEdited();
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void accept() override;

private:
    void RebuildRowsFrom(int row);
    void AfterRun();
    int ByteNumber() const;

    CDaventorDoc& m_doc;
    std::unique_ptr<DataMapEditor> m_editor;
    QLineEdit* m_description = nullptr;
    CParsedEdit *m_byte = nullptr, *m_value = nullptr;
    QListWidget* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QPushButton *m_insert = nullptr, *m_delete = nullptr;
};

} // namespace editors
